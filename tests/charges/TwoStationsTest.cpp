// The charges' windows whose Save writes back over what they read, each
// against another station's write on its own connection between her opening
// and her Save: she is told, her typing stays, nothing of hers is stored;
// nobody else writing, her save goes through.

#include "ChargesFixture.h"

#include "charges/frmMarkupSettings.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kShowNow = QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it.");
/// The words she is told when another station changed the type she edits:
/// what is stored now of what changed, beside her entries.
QString changed(const QString &storedNow)
{
    return QStringLiteral("The mark-up type was changed at another station since this window read it. Nothing was saved; "
                          "your entries are still on the screen.\r\n\r\nStored now:\r\n")
           + storedNow + kShowNow;
}
// A type deleted meanwhile is told as deleted, with nothing stored now.
const QString kDeleted = QStringLiteral("The mark-up type was deleted at another station since this window read it. Nothing "
                                        "was saved; your entries are still on the screen.")
                         + kShowNow;
const QString kSure = QStringLiteral("Are you sure you want to save this entry?");
const QString kSaved = QStringLiteral("Mark up successfully saved.");

class ChargesTwoStationsTest : public ChargesTest
{
protected:
    ChargesTwoStationsTest() : ChargesTest(true) { other.open(db::ConnectionSettings::sqlite(db.filePath())); }

    QString stored(const QString &code)
    {
        const db::Recordset row = db.connection().query(
            QStringLiteral("SELECT MarkUp, Description, Status, Operation FROM STATION..tbNurseMarkUp WHERE MarkupID = ?"),
            {code});
        if (row.eof())
            return QStringLiteral("(none)");
        return QString::number(row.field(QStringLiteral("MarkUp")).toDouble()) + u'|' + row.text(QStringLiteral("Description"))
               + u'|' + row.text(QStringLiteral("Status")) + u'|' + row.text(QStringLiteral("Operation"));
    }
    int logLines() { return db.count(QStringLiteral("STATION..tbStationLogs"), "1 = 1", {}); }

    db::Connection other;
};

// The mark-up type she edits (001, as the demo holds it: 0.3, SCHEDULED
// HOLIDAY SERVICE, active, "*"), with her new mark-up 0.35 typed in the box.
TEST_F(ChargesTwoStationsTest, AMarkUpTypeChangedAtAnotherStationIsNotSavedOver)
{
    const struct
    {
        const char *name;
        const char *otherWrites; ///< on the other station's connection; none: nobody else wrote
        QStringList told;
        QString storedAfter;
    } cases[] = {
        {"mark-up changed", "UPDATE STATION..tbNurseMarkUp SET MarkUp = 0.4 WHERE MarkupID = '001'",
         {kSure, changed(QStringLiteral("MarkUp: 0.4"))},
         QStringLiteral("0.4|SCHEDULED HOLIDAY SERVICE|A|*")},
        {"description changed",
         "UPDATE STATION..tbNurseMarkUp SET Description = 'HOLIDAY SERVICE' WHERE MarkupID = '001'",
         {kSure, changed(QStringLiteral("Description: HOLIDAY SERVICE"))},
         QStringLiteral("0.3|HOLIDAY SERVICE|A|*")},
        {"made inactive", "UPDATE STATION..tbNurseMarkUp SET Status = 'I' WHERE MarkupID = '001'",
         {kSure, changed(QStringLiteral("Status: I"))},
         QStringLiteral("0.3|SCHEDULED HOLIDAY SERVICE|I|*")},
        {"operation changed", "UPDATE STATION..tbNurseMarkUp SET Operation = '+' WHERE MarkupID = '001'",
         {kSure, changed(QStringLiteral("Operation: +"))},
         QStringLiteral("0.3|SCHEDULED HOLIDAY SERVICE|A|+")},
        {"deleted", "DELETE FROM STATION..tbNurseMarkUp WHERE MarkupID = '001'", {kSure, kDeleted},
         QStringLiteral("(none)")},
        {"another type changed", "UPDATE STATION..tbNurseMarkUp SET MarkUp = 0.9 WHERE MarkupID = '002'", {kSure, kSaved},
         QStringLiteral("0.35|SCHEDULED HOLIDAY SERVICE|A|*")},
        {"nobody else wrote", nullptr, {kSure, kSaved}, QStringLiteral("0.35|SCHEDULED HOLIDAY SERVICE|A|*")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMarkUp WHERE MarkupID = '001'"));
        db.exec(QStringLiteral("INSERT INTO STATION..tbNurseMarkUp (MarkupID, MarkUp, Description, Status, Operation) "
                               "VALUES ('001', 0.3, 'SCHEDULED HOLIDAY SERVICE', 'A', '*')"));
        const int logsBefore = logLines();
        frmMarkupSettings &form = ui::form<frmMarkupSettings>();
        form.show();
        QCoreApplication::processEvents();
        form.grdListing->setRow(1);
        form.cmdEdit->click();
        ASSERT_EQ(form.txtDesc->text(), QStringLiteral("SCHEDULED HOLIDAY SERVICE"));
        form.txtMarkup->setText(QStringLiteral("0.35"));
        if (c.otherWrites)
            other.execute(QString::fromLatin1(c.otherWrites));
        script.clearShown();
        script.answer(ui::vbYes);
        if (c.told.last() == kSaved)
            script.answer(ui::vbOK);
        else
            script.pressOnBox(Qt::Key_Return); // Enter takes No: her entries stay
        form.cmdSave->click();
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(script.messages(), c.told);
        EXPECT_EQ(stored(QStringLiteral("001")), c.storedAfter);
        EXPECT_EQ(logLines(), logsBefore);
        if (c.told.last() != kSaved) {
            EXPECT_EQ(form.txtMarkup->text(), QStringLiteral("0.35")) << "her typing stays";
            EXPECT_TRUE(form.cmdSave->isEnabled()) << "still editing";
            EXPECT_EQ(form.txtCode->text(), QStringLiteral("001"));
        } else {
            EXPECT_FALSE(form.txtDesc->isEnabled()) << "back to browsing";
        }
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }
}

// A type another program stored with its codes in small letters or with
// blanks after them is the type the server holds: her edit shows it active
// with its operation, and her Save of a new mark-up keeps them.
TEST_F(ChargesTwoStationsTest, AMarkUpTypeStoredWithLooseCodesIsSavedAsShown)
{
    const struct
    {
        const char *name;
        const char *status;
        const char *operation;
        QString storedAfter;
    } cases[] = {
        {"as the program stores them", "A", "*", QStringLiteral("0.35|SCHEDULED HOLIDAY SERVICE|A|*")},
        {"in small letters", "a", "+", QStringLiteral("0.35|SCHEDULED HOLIDAY SERVICE|A|+")},
        {"with blanks after them", "A  ", "*  ", QStringLiteral("0.35|SCHEDULED HOLIDAY SERVICE|A|*")},
        {"inactive, in small letters", "i ", "+ ", QStringLiteral("0.35|SCHEDULED HOLIDAY SERVICE|I|+")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMarkUp WHERE MarkupID = '001'"));
        db.exec(QStringLiteral("INSERT INTO STATION..tbNurseMarkUp (MarkupID, MarkUp, Description, Status, Operation) "
                               "VALUES ('001', 0.3, 'SCHEDULED HOLIDAY SERVICE', ?, ?)"),
                {QLatin1String(c.status), QLatin1String(c.operation)});
        frmMarkupSettings &form = ui::form<frmMarkupSettings>();
        form.show();
        QCoreApplication::processEvents();
        form.grdListing->setRow(1);
        form.cmdEdit->click();
        form.txtMarkup->setText(QStringLiteral("0.35"));
        script.clearShown();
        script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), (QStringList{kSure, kSaved}));
        EXPECT_EQ(stored(QStringLiteral("001")), c.storedAfter);
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Yes shows the type as stored now, still open for her edit; her next Save
// goes over what she sees.
TEST_F(ChargesTwoStationsTest, YesShowsTheStoredTypeAndHerNextSaveGoesOverIt)
{
    frmMarkupSettings &form = ui::form<frmMarkupSettings>();
    form.show();
    QCoreApplication::processEvents();
    form.grdListing->setRow(1);
    form.cmdEdit->click();
    form.txtMarkup->setText(QStringLiteral("0.35"));
    other.execute(QStringLiteral("UPDATE STATION..tbNurseMarkUp SET Description = 'HOLIDAY SERVICE' WHERE MarkupID = '001'"));
    script.answer(ui::vbYes).answer(ui::vbYes);
    form.cmdSave->click();
    EXPECT_EQ(script.messages(), (QStringList{kSure, changed(QStringLiteral("Description: HOLIDAY SERVICE"))}));
    EXPECT_EQ(form.txtDesc->text(), QStringLiteral("HOLIDAY SERVICE")) << "Yes shows what is stored now";
    EXPECT_EQ(form.txtMarkup->text(), QStringLiteral("0.3"));
    EXPECT_TRUE(form.txtDesc->isEnabled() && form.cmdSave->isEnabled()) << "still open for her edit";

    form.txtMarkup->setText(QStringLiteral("0.35"));
    script.clearShown();
    script.answer(ui::vbYes).answer(ui::vbOK);
    form.cmdSave->click();
    EXPECT_EQ(script.messages(), (QStringList{kSure, kSaved}));
    EXPECT_EQ(stored(QStringLiteral("001")), QStringLiteral("0.35|HOLIDAY SERVICE|A|*"));
}

} // namespace
