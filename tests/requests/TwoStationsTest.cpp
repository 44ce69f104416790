// The requests' windows whose Save writes back over what they read, each
// against another station's write on its own connection between her opening
// and her Save: she is told, her typing stays, nothing of hers is stored;
// nobody else writing, her save goes through.

#include "pharmacy/PharmacyFixture.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmCathlabSched.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kShowNow = QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it.");
/// The words she is told when another station changed the request she
/// edits: what is stored now of what changed, beside her entries.
QString requestChanged(const QString &storedNow)
{
    return QStringLiteral("The schedule request was changed at another station since this window read it. Nothing was "
                          "saved; your entries are still on the screen.\r\n\r\nStored now:\r\n")
           + storedNow + kShowNow;
}
// A request deleted meanwhile is told as deleted, with nothing stored now.
const QString kRequestDeleted = QStringLiteral("The schedule request was deleted at another station since this window read "
                                               "it. Nothing was saved; your entries are still on the screen.")
                                + kShowNow;
const QString kUpdated = QStringLiteral("Successfully updated schedule request.");
const QString kNoLongerPending = QStringLiteral("This request is no longer pending.");

class RequestsTwoStationsTest : public PharmacyTest
{
protected:
    RequestsTwoStationsTest() : PharmacyTest(true) { other.open(db::ConnectionSettings::sqlite(db.filePath())); }

    /// A waiting cath-lab request of the station for the patient.
    int request()
    {
        db.insert(QStringLiteral("SCHEDULE..tbCLSchedule"),
                  QVariantMap{{"idNum", kIdNum}, {"ScheduleDate", "2026-12-15"}, {"StartTime", "09:30:00"},
                              {"ProcedureName", "CORONARY ANGIOGRAPHY"}, {"Remarks", "NPO"}, {"RecordStatus", "P"},
                              {"StationID", "3MW"}, {"RequestedBy", kNurse}, {"RequestDate", "2026-12-11 08:00:00"}});
        return db.rows(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("1 = 1 ORDER BY ScheduleID DESC"))
            .field(QStringLiteral("ScheduleID"))
            .toInt();
    }
    QString storedRequest(int key)
    {
        const db::Recordset row = db.rows(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("ScheduleID = ?"), {key});
        if (row.eof())
            return QStringLiteral("(none)");
        return row.text(QStringLiteral("ProcedureName")) + u'|' + row.text(QStringLiteral("Remarks")) + u'|'
               + row.text(QStringLiteral("StartTime")) + u'|' + row.text(QStringLiteral("RecordStatus"));
    }
    int logLines() { return db.count(QStringLiteral("STATION..tbStationLogs"), "1 = 1", {}); }

    /// The schedule entry with the waiting request in edit and her new
    /// procedure typed over it.
    frmCathlabSched &editRequest()
    {
        frmCathlabSched &form = ui::form<frmCathlabSched>();
        form.load();
        clickCell(form.grdPending, 1);
        form.cmdEdit->click();
        EXPECT_EQ(form.txtOperation[1]->text(), QStringLiteral("CORONARY ANGIOGRAPHY"));
        form.txtOperation[1]->setText(QStringLiteral("PCI OF THE LAD"));
        return form;
    }

    db::Connection other;
};

// Her Update of a waiting cath-lab request, the other station writing the
// same request (or another) between her Edit and her Update.
TEST_F(RequestsTwoStationsTest, AScheduleRequestChangedAtAnotherStationIsNotUpdatedOver)
{
    const struct
    {
        const char *name;
        const char *otherWrites; ///< on the other station's connection, ?1 the request's key; none: nobody else wrote
        QString told;
        QString storedAfter;
    } cases[] = {
        {"procedure changed", "UPDATE SCHEDULE..tbCLSchedule SET ProcedureName = 'PCI OF THE RCA', RecordStatus = 'U' "
                              "WHERE ScheduleID = ?",
         requestChanged(QStringLiteral("ProcedureName: PCI OF THE RCA")), QStringLiteral("PCI OF THE RCA|NPO|09:30:00|U")},
        {"remarks changed", "UPDATE SCHEDULE..tbCLSchedule SET Remarks = 'FASTING FROM MIDNIGHT' WHERE ScheduleID = ?",
         requestChanged(QStringLiteral("Remarks: FASTING FROM MIDNIGHT")),
         QStringLiteral("CORONARY ANGIOGRAPHY|FASTING FROM MIDNIGHT|09:30:00|P")},
        {"time moved", "UPDATE SCHEDULE..tbCLSchedule SET StartTime = '13:00:00' WHERE ScheduleID = ?",
         requestChanged(QStringLiteral("StartTime: 13:00:00")), QStringLiteral("CORONARY ANGIOGRAPHY|NPO|13:00:00|P")},
        {"deleted", "DELETE FROM SCHEDULE..tbCLSchedule WHERE ScheduleID = ?", kRequestDeleted, QStringLiteral("(none)")},
        // The cath lab's confirmation is the procedure's own check, in its words.
        {"confirmed by the cath lab", "UPDATE SCHEDULE..tbCLSchedule SET RecordStatus = 'C' WHERE ScheduleID = ?",
         kNoLongerPending, QStringLiteral("CORONARY ANGIOGRAPHY|NPO|09:30:00|C")},
        {"another request changed", "UPDATE SCHEDULE..tbCLSchedule SET Remarks = 'X' WHERE ScheduleID <> ?", kUpdated,
         QStringLiteral("PCI OF THE LAD|NPO|09:30:00|U")},
        {"nobody else wrote", nullptr, kUpdated, QStringLiteral("PCI OF THE LAD|NPO|09:30:00|U")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM SCHEDULE..tbCLSchedule"));
        const int key = request();
        const int logsBefore = logLines();
        frmCathlabSched &form = editRequest();
        if (c.otherWrites)
            other.execute(db::Sql(QString::fromLatin1(c.otherWrites), {key}));
        script.clearShown();
        signs();
        const bool refused = c.told.endsWith(kShowNow);
        if (refused)
            script.pressOnBox(Qt::Key_Return); // Enter takes No: her entries stay
        else
            script.answer(ui::vbOK);
        form.cmdSaveReq->click();
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(script.messages(), QStringList{c.told});
        EXPECT_EQ(storedRequest(key), c.storedAfter);
        EXPECT_EQ(logLines(), logsBefore);
        if (refused) {
            EXPECT_EQ(form.txtOperation[1]->text(), QStringLiteral("PCI OF THE LAD")) << "her typing stays";
            EXPECT_EQ(form.cmdSaveReq->text(), QStringLiteral("&Update")) << "still in edit";
        } else {
            EXPECT_EQ(form.cmdSaveReq->text(), QStringLiteral("&Save"));
        }
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        signings.clear();
    }
}

// Yes shows the request as stored now, still in edit; her next Update goes
// over what she sees, and a new request after it checks nothing of it.
TEST_F(RequestsTwoStationsTest, YesShowsTheStoredRequestAndHerNextUpdateGoesOverIt)
{
    const int key = request();
    frmCathlabSched &form = editRequest();
    other.execute(db::Sql(QStringLiteral("UPDATE SCHEDULE..tbCLSchedule SET Remarks = 'FASTING' WHERE ScheduleID = ?"), {key}));
    signs();
    script.answer(ui::vbYes);
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages(), QStringList{requestChanged(QStringLiteral("Remarks: FASTING"))});
    EXPECT_EQ(form.txtRemarks->toPlainText(), QStringLiteral("FASTING")) << "Yes shows what is stored now";
    EXPECT_EQ(form.txtOperation[1]->text(), QStringLiteral("CORONARY ANGIOGRAPHY"));
    EXPECT_EQ(form.cmdSaveReq->text(), QStringLiteral("&Update"));

    form.txtOperation[1]->setText(QStringLiteral("PCI OF THE LAD"));
    script.clearShown();
    signs();
    script.answer(ui::vbOK);
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages(), QStringList{kUpdated});
    EXPECT_EQ(storedRequest(key), QStringLiteral("PCI OF THE LAD|FASTING|09:30:00|U"));

    // Her update kept, the same request changed again elsewhere: a new
    // request of hers goes through.
    other.execute(db::Sql(QStringLiteral("UPDATE SCHEDULE..tbCLSchedule SET Remarks = 'AGAIN' WHERE ScheduleID = ?"), {key}));
    form.txtID->setText(kIdNum);
    form.txtOperation[1]->setText(QStringLiteral("RIGHT HEART CATHETERIZATION"));
    script.clearShown();
    signs();
    script.answer(ui::vbOK);
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Successfully saved schedule request.")});
    EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbCLSchedule"), "ProcedureName = 'RIGHT HEART CATHETERIZATION'", {}), 1);
    EXPECT_EQ(storedRequest(key), QStringLiteral("PCI OF THE LAD|AGAIN|09:30:00|U"));
}

} // namespace
