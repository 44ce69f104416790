// The missing admission data written back over another station's work: the
// form sends the diet code and the diagnoses it read with her entries, so a
// diet ordered or a diagnosis charted at another station between her
// opening and her Save refuses the save, nothing of hers stored, she is
// told, her typing kept; asked, she is shown what is stored now. Nobody
// else writing the patient's rows, her save goes through.

#include "workspace/WardOrdersFixture.h"

#include "platform/db/ConnectionSettings.h"
#include "platform/ui/LeaveGuard.h"
#include "support/FaultSeam.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "workspace/frmCheckData.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kCheckDataPatient = QStringLiteral("2610594");
const QString kCheckDataDiagnosis = QStringLiteral("OSTEOARTHRITIS, LEFT KNEE, FOR TOTAL KNEE REPLACEMENT");
const QString kCheckDataComplaint = QStringLiteral("KNEE PAIN");

class CheckDataTwoStationsTest : public WardOrdersTest
{
protected:
    explicit CheckDataTwoStationsTest(bool onDisk = false) : WardOrdersTest(onDisk) {}
    db::Recordset history()
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), QStringLiteral("IDNum = ?"), {kCheckDataPatient});
    }
    QString diet()
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {kCheckDataPatient})
            .text(QStringLiteral("DietID"));
    }
};

TEST_F(CheckDataTwoStationsTest, AnotherStationsDietOrDiagnosisSinceHerOpeningIsKeptAndSheIsTold)
{
    modStart::InstallErrorReporter();
    struct Case
    {
        const char *name;
        const char *subject;              // nullptr: nobody else wrote her rows, the save goes through
        const char *storedNow;            // what she is told is stored now of what changed
        std::function<void()> otherStation;
        bool showStored = false;          // Yes to "Show what is stored now?"
        QString dietAfter;
        QString complaintAfter;           // what the history holds afterwards
    };
    const QList<Case> cases{
        {"a new diet ordered at another station", "The patient's diet", "DietID: D03; Diet: LOW SALT, LOW FAT DIET",
         [this] { db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'D03' WHERE IDNum = ?"), {kCheckDataPatient}); },
         false, QStringLiteral("D03"), QString()},
        {"the chief complaint charted at another station", "The patient's admission history", "ChiefComplaint: FELL AT HOME",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ChiefComplaint = 'FELL AT HOME' WHERE IDNum = ?"),
                     {kCheckDataPatient});
         },
         false, QStringLiteral("D01"), QStringLiteral("FELL AT HOME")},
        {"the admitting diagnosis corrected at another station, what is stored shown", "The patient's admission history",
         "ADMDiagnosis: SEPTIC ARTHRITIS",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = 'SEPTIC ARTHRITIS' WHERE IDNum = ?"),
                     {kCheckDataPatient});
         },
         true, QStringLiteral("D01"), QString()},
        {"another patient's diet ordered meanwhile", nullptr, nullptr,
         [this] { db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'D03' WHERE IDNum <> ?"), {kCheckDataPatient}); },
         false, QStringLiteral("D01"), kCheckDataComplaint},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The patient's rows as the demo ships them, before each case.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'D01'"));
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = ?, ChiefComplaint = NULL "
                               "WHERE IDNum = ?"),
                {kCheckDataDiagnosis, kCheckDataPatient});
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs WHERE Idnum = ?"), {kCheckDataPatient});
        workspaceOf(kCheckDataPatient, QStringLiteral("00315504"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
        script.clearShown();
        bool stillOpen = false;
        QStringList boxes;
        script.onModal(QStringLiteral("frmCheckData"), [&](QDialog &opened) {
            auto &form = static_cast<frmCheckData &>(opened);
            form.txtEntry[1]->setPlainText(kCheckDataComplaint);
            c.otherStation();
            if (c.subject)
                script.answer(c.showStored ? ui::vbYes : ui::vbNo);
            form.cmdOption[0]->click();
            stillOpen = ui::isLoaded<frmCheckData>();
            if (stillOpen) {
                boxes = QStringList{form.txtEntry[0]->toPlainText(), form.txtEntry[1]->toPlainText(), form.txtDiet[1]->text()};
                const ui::LeaveGuard::Unasked unasked;
                opened.close();
            }
        });
        frmCheckData::open({QStringLiteral("10457"), {}, {}});
        ui::unload<frmCheckData>();

        const db::Recordset stored = history();
        EXPECT_EQ(diet(), c.dietAfter);
        EXPECT_EQ(stored.text(QStringLiteral("ChiefComplaint")), c.complaintAfter);
        if (!c.subject) {
            EXPECT_EQ(script.messages(), QStringList());
            EXPECT_FALSE(stillOpen);
            EXPECT_EQ(stationLog(kCheckDataPatient), QStringList{QStringLiteral("frmCheckData: D01|") + kCheckDataDiagnosis + u'|' + kCheckDataComplaint});
            continue;
        }
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_EQ(script.messages().front(),
                  QLatin1String(c.subject)
                      + QStringLiteral(" was changed at another station since this window read it. Nothing was saved; your "
                                       "entries are still on the screen.\r\n\r\nStored now:\r\n")
                      + QLatin1String(c.storedNow)
                      + QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it."));
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(stationLog(kCheckDataPatient), QStringList());
        if (c.showStored)
            EXPECT_EQ(boxes, (QStringList{QStringLiteral("SEPTIC ARTHRITIS"), QString(), QStringLiteral("D01")}));
        else
            EXPECT_EQ(boxes, (QStringList{kCheckDataDiagnosis, kCheckDataComplaint, QStringLiteral("D01")}));
    }
}

/// The same form with another station on a connection of its own.
class CheckDataOpeningTest : public CheckDataTwoStationsTest
{
protected:
    CheckDataOpeningTest() : CheckDataTwoStationsTest(true) { other.open(db::ConnectionSettings::sqlite(db.filePath())); }
    db::Connection other;
};

// The admitting diagnosis corrected at another station between any two
// statements of her opening is never saved over: the boxes show the very
// rows her Save goes over, so it carries the correction as she saw it, or
// is refused and tells her.
TEST_F(CheckDataOpeningTest, ADiagnosisCorrectedAnywhereInHerOpeningIsNeverSavedOver)
{
    modStart::InstallErrorReporter();
    workspaceOf(kCheckDataPatient, QStringLiteral("00315504"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    const auto open = [&](bool save) {
        script.onModal(QStringLiteral("frmCheckData"), [&](QDialog &opened) {
            auto &form = static_cast<frmCheckData &>(opened);
            if (save) {
                form.txtEntry[1]->setPlainText(kCheckDataComplaint);
                form.cmdOption[0]->click();
            }
            if (ui::isLoaded<frmCheckData>()) {
                const ui::LeaveGuard::Unasked unasked;
                opened.close();
            }
        });
        frmCheckData::open({QStringLiteral("10457"), {}, {}});
        ui::unload<frmCheckData>();
    };
    int statements = 0;
    {
        db::SentStatements sent(db.connection());
        open(false);
        statements = int(sent.texts().size());
    }
    ASSERT_GT(statements, 0);
    script.answerAsNurse({});
    for (int k = 1; k <= statements; ++k) {
        SCOPED_TRACE(k);
        const QString corrected = QStringLiteral("SEPTIC ARTHRITIS %1").arg(k);
        int seen = 0;
        db::setStatementTap(db.connection(), [&](const QString &) {
            if (++seen == k)
                other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = ? WHERE IDNum = ?"),
                              {corrected, kCheckDataPatient});
        });
        open(true);
        db::setStatementTap(db.connection(), nullptr);
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(history().text(QStringLiteral("ADMDiagnosis")), corrected) << "the other station's correction stands";
    }
}

} // namespace
