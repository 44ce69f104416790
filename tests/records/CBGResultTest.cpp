#include "records/RecordsFixture.h"

#include "lookups/LookupValues.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "records/frmCBGResult.h"
#include "results/ResultsTab.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStartDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kSlip = QStringLiteral("CBG-009001");

/// DRUMMOND's glucose charge CBG-009001, with a signature that gives the
/// reason `reason` when the dialog asks for one.
class CBGResultTest : public RecordsTest
{
protected:
    /// `onDisk`: the database in a file, which a second station opens too.
    explicit CBGResultTest(bool onDisk = false) : RecordsTest(onDisk)
    {
        signAs(QStringLiteral("10457"), reason);
    }

    void storeResult(const QString &status)
    {
        db.insert(QStringLiteral("STATION..tbGlucoseResult"),
                  QVariantMap{{QStringLiteral("IDNo"), patient.IdNum}, {QStringLiteral("RefNo"), kSlip},
                              {QStringLiteral("Result"), QStringLiteral("7.1")}, {QStringLiteral("Unit"), QStringLiteral("mmol/L")},
                              {QStringLiteral("NormalVal"), QStringLiteral("3.9 - 6.1")},
                              {QStringLiteral("PerformedBy"), QStringLiteral("MORGAN, DAVID")},
                              {QStringLiteral("ValidatedBy"), QStringLiteral("PRESCOTT, HELEN MARIE")},
                              {QStringLiteral("DatePerformed"), QDateTime(QDate(2026, 12, 11), QTime(6, 5))},
                              {QStringLiteral("DateValidated"), QDateTime(QDate(2026, 12, 11), QTime(7, 30))},
                              {QStringLiteral("ResultStatus"), status}});
    }

    /// The charge's row: "result|unit|normal|remarks|performer|validator|status|performed|validated", or "".
    QString stored()
    {
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbGlucoseResult"), QStringLiteral("IDNo = ? AND RefNo = ?"),
                                           {patient.IdNum, kSlip});
        if (rows.eof())
            return {};
        QStringList fields;
        for (const char *column : {"Result", "Unit", "NormalVal", "Remarks", "PerformedBy", "ValidatedBy", "ResultStatus"})
            fields << rows.text(QLatin1String(column));
        for (const char *column : {"DatePerformed", "DateValidated"})
            fields << lookups::toDateTime(rows.field(QLatin1String(column))).toString(QStringLiteral("MM/dd/yyyy hh:mm"));
        return fields.join(u'|');
    }

    void open(const std::function<void(frmCBGResult &)> &act, const std::function<void()> &expect = {})
    {
        script.onModal(QStringLiteral("frmCBGResult"), [&](QDialog &form) { act(static_cast<frmCBGResult &>(form)); });
        if (expect)
            expect();
        frmCBGResult &entry = ui::form<frmCBGResult>();
        entry.setCharge(patient, kSlip);
        ui::showModal(entry);
    }

    QString reason = QStringLiteral("WRONG PATIENT'S STRIP");
};

TEST_F(CBGResultTest, ANewChargeOpensEmptyAtTheServersTime)
{
    open([&](frmCBGResult &entry) {
        EXPECT_EQ(entry.windowTitle(), QStringLiteral("CBG Result  Entry - DRUMMOND, ALASTAIR IAN(CBG-009001)"));
        EXPECT_TRUE(entry.txtResult->text().isEmpty());
        EXPECT_TRUE(entry.txtUnit->text().isEmpty());
        EXPECT_EQ(entry.cboValidatedBy->currentIndex(), -1);
        EXPECT_GE(entry.cboValidatedBy->findText(QStringLiteral("HARPER, ELLEN GRACE")), 0);
        EXPECT_EQ(entry.dtpDValidated->Value().date(), QDate(2026, 12, 12));
        EXPECT_EQ(entry.dtpTPerformed->Value().time(), QTime(10, 0));
        entry.cmdClose->click();
        EXPECT_TRUE(ui::isLoaded<frmCBGResult>()) << "No keeps the form";
        entry.cmdClose->click();
    }, [&] { script.answer(ui::vbNo).answer(ui::vbYes); });
    // Nothing typed: the question does not claim that anything is lost.
    EXPECT_EQ(script.messages(),
              (QStringList(2, QStringLiteral("No unsaved data will be lost. Would you like to close CBG Result Entry?"))));
}

// Close always asks; only typed work is called lost, and Enter keeps it.
TEST_F(CBGResultTest, CloseSaysUnsavedDataIsLostOnlyOverTypedWork)
{
    struct Case
    {
        const char *name;
        bool typed;
        int answer; // 0: Enter on the box
        bool leaves;
        const char *question;
    };
    const char *const lost = "Unsaved data will be lost. Would you like to continue?";
    const char *const nothing = "No unsaved data will be lost. Would you like to close CBG Result Entry?";
    const Case cases[] = {
        {"typed, Enter", true, 0, false, lost},
        {"typed, No", true, ui::vbNo, false, lost},
        {"typed, Yes", true, ui::vbYes, true, lost},
        {"untyped, Yes", false, ui::vbYes, true, nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        bool leaves = false;
        open([&](frmCBGResult &entry) {
            if (c.typed)
                QTest::keyClicks(entry.txtResult, QStringLiteral("6.4"));
            if (c.answer)
                script.answer(c.answer);
            else
                script.pressOnBox(Qt::Key_Return);
            entry.cmdClose->click();
            leaves = !ui::isLoaded<frmCBGResult>();
            if (!leaves) {
                EXPECT_EQ(entry.txtResult->text(), QStringLiteral("6.4"));
                const ui::LeaveGuard::Unasked unasked;
                ui::Forms::Unload(&entry);
            }
        });
        EXPECT_EQ(leaves, c.leaves);
        EXPECT_EQ(script.messages(), QStringList{QLatin1String(c.question)});
        EXPECT_EQ(stored(), QString());
    }
}

// Save, validate and delete: what is asked, what is told and the row the
// database keeps.
TEST_F(CBGResultTest, SaveValidateAndDeleteAsTheNurseSigns)
{
    enum Action { Save, Validate, Delete };
    struct Case
    {
        const char *name;
        const char *status; // a result stored before, "" none, "-" no row
        Action action;
        bool validator;
        bool signs;
        int validations;
        const char *message;
        const char *row;
        const char *log;
    };
    const Case cases[] = {
        // A result nobody validated names no validator and no time of
        // validation, also one chosen in the list and sent with the save.
        {"save a new result", "-", Save, false, true, 1, "Result successfully saved.",
         "5.5|mg/dL|70 - 110|PATIENT'S LUNCH LATE|O'NEIL, RUTH||S|12/12/2026 10:00|", ""},
        {"save a new result with a validator chosen", "-", Save, true, true, 1, "Result successfully saved.",
         "5.5|mg/dL|70 - 110|PATIENT'S LUNCH LATE|O'NEIL, RUTH||S|12/12/2026 10:00|", ""},
        // A changed value no longer reads as validated, nor keeps the
        // validator and the time of the earlier validation, though the form
        // sent them and the procedure keeps them.
        {"save again a validated result", "V", Save, false, true, 1, "Result successfully saved.",
         "5.5|mg/dL|70 - 110|PATIENT'S LUNCH LATE|O'NEIL, RUTH||S|12/11/2026 06:05|", ""},
        {"validate without a validator", "-", Validate, false, true, 0, "Please provide validator", "", ""},
        {"validate", "", Validate, true, true, 1, "Result successfully validated.",
         "5.5|mg/dL|70 - 110|PATIENT'S LUNCH LATE|O'NEIL, RUTH|HARPER, ELLEN GRACE|V|12/11/2026 06:05|12/11/2026 07:30", ""},
        {"save unsigned", "", Save, false, false, 1, "", "7.1|mmol/L|3.9 - 6.1||MORGAN, DAVID|PRESCOTT, HELEN MARIE||12/11/2026 06:05|12/11/2026 07:30", ""},
        {"delete", "V", Delete, false, true, 1, "Result successfully deleted.", "", "DELETE RESULT: WRONG PATIENT'S STRIP (CBG-009001)"},
        {"delete a charge without a result", "-", Delete, false, true, 1, "Result successfully deleted.", "",
         "DELETE RESULT: WRONG PATIENT'S STRIP (CBG-009001)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbGlucoseResult"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        if (QLatin1String(c.status) != QLatin1String("-"))
            storeResult(QLatin1String(c.status));
        signAs(c.signs ? QStringLiteral("10457") : QString(), reason);
        script.clearShown();
        bool closed = false;
        open([&](frmCBGResult &entry) {
            if (c.action != Delete) {
                entry.txtResult->setText(QStringLiteral("5.5"));
                entry.txtUnit->setText(QStringLiteral("mg/dL"));
                entry.txtNormalValues->setText(QStringLiteral("70 - 110"));
                entry.txtRemarks->setPlainText(QStringLiteral("PATIENT'S LUNCH LATE"));
                entry.txtPerformedBy->setText(QStringLiteral("O'NEIL, RUTH"));
                if (c.validator)
                    entry.cboValidatedBy->setCurrentText(QStringLiteral("HARPER, ELLEN GRACE"));
                else if (QLatin1String(c.status) == QLatin1String("-")) {
                    EXPECT_EQ(entry.cboValidatedBy->currentText(), QString());
                }
            }
            (c.action == Save ? entry.cmdSave : c.action == Validate ? entry.cmdValidate : entry.cmdDelete)->click();
            closed = !ui::isLoaded<frmCBGResult>();
            // A refused step keeps the typed result: the case puts it away unasked.
            if (!closed) {
                const ui::LeaveGuard::Unasked unasked;
                ui::Forms::Unload(&entry);
            }
        }, [&] {
            if (*c.message)
                script.answer(ui::vbOK);
        });
        EXPECT_EQ(validations(), c.validations);
        // Only the delete asks the reason.
        EXPECT_EQ(signature->cancellations(), QList<bool>(c.validations, c.action == Delete));
        EXPECT_EQ(script.messages(), *c.message ? QStringList{QLatin1String(c.message)} : QStringList{});
        EXPECT_EQ(closed, *c.message && validations() > 0);
        EXPECT_EQ(stored(), QLatin1String(c.row));
        EXPECT_EQ(logLines(), *c.log ? QStringList{QLatin1String(c.log)} : QStringList{});
    }
}

// A result the window showed and that another station deleted meanwhile
// (or a deletion kept whose answer was lost): Delete writes nothing, not
// even a log line, and says so; the window closes, as the result is gone.
TEST_F(CBGResultTest, DeletingAResultAlreadyGoneWritesNothingAndSaysSo)
{
    storeResult(QStringLiteral("S"));
    bool closed = false;
    open([&](frmCBGResult &entry) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbGlucoseResult"));
        entry.cmdDelete->click();
        closed = !ui::isLoaded<frmCBGResult>();
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("This CBG result has already been deleted. Nothing was changed.")});
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(closed);
}

TEST_F(CBGResultTest, AStoredResultOpensAsStored)
{
    storeResult(QStringLiteral("V"));
    open([&](frmCBGResult &entry) {
        EXPECT_EQ(entry.txtResult->text(), QStringLiteral("7.1"));
        EXPECT_EQ(entry.txtNormalValues->text(), QStringLiteral("3.9 - 6.1"));
        EXPECT_EQ(entry.txtPerformedBy->text(), QStringLiteral("MORGAN, DAVID"));
        EXPECT_EQ(entry.cboValidatedBy->currentText(), QStringLiteral("PRESCOTT, HELEN MARIE"));
        EXPECT_EQ(entry.dtpDValidated->Value().date(), QDate(2026, 12, 11));
        EXPECT_EQ(entry.dtpTValidated->Value().time(), QTime(7, 30));
        EXPECT_TRUE(entry.cmdSave->isEnabled() && entry.cmdValidate->isEnabled() && entry.cmdDelete->isEnabled());
        ui::Forms::Unload(&entry);
    });
}

// The list tells who performed the test, as the nurse typed it; validating
// names the validator in its own column and keeps who encoded the result.
TEST_F(CBGResultTest, ValidatingKeepsThePerformerAndTheEncoder)
{
    open([&](frmCBGResult &entry) {
        entry.txtResult->setText(QStringLiteral("5.5"));
        entry.txtPerformedBy->setText(QStringLiteral("O'NEIL, RUTH"));
        entry.cmdSave->click();
    }, [&] { script.answer(ui::vbOK); });
    signAs(QStringLiteral("10233"), reason);
    open([&](frmCBGResult &entry) {
        entry.cboValidatedBy->setCurrentText(QStringLiteral("HARPER, ELLEN GRACE"));
        entry.cmdValidate->click();
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Result successfully saved."),
                                              QStringLiteral("Result successfully validated.")}));

    ResultsTab tab;
    tab.setPatient(patient);
    tab.LoadCBGResults();
    int row = 1;
    while (row < tab.mshCBG->Rows() && tab.mshCBG->TextMatrix(row, 1) != kSlip)
        ++row;
    ASSERT_LT(row, tab.mshCBG->Rows());
    EXPECT_EQ(tab.mshCBG->TextMatrix(0, 7).trimmed(), QStringLiteral("Performed By"));
    EXPECT_EQ(tab.mshCBG->TextMatrix(row, 7), QStringLiteral("O'NEIL, RUTH"));
    EXPECT_EQ(tab.mshCBG->TextMatrix(row, 10), QStringLiteral("HARPER, ELLEN GRACE"));
    const db::Recordset stored = db.rows(QStringLiteral("STATION..tbGlucoseResult"), QStringLiteral("IDNo = ? AND RefNo = ?"),
                                         {patient.IdNum, kSlip});
    EXPECT_EQ(stored.text(QStringLiteral("EncodedBy")), QStringLiteral("10457"));
    EXPECT_EQ(stored.text(QStringLiteral("ResultStatus")), QStringLiteral("V"));
}

// "Result Date" in the list is when the result it shows was recorded: a
// validation of that same result leaves it, a new value moves it.
TEST_F(CBGResultTest, TheResultDateIsWhenTheResultWasRecorded)
{
    const auto enter = [&](const QTime &at, const char *result, bool validate) {
        serverClock.set(QDateTime(QDate(2026, 12, 12), at));
        open([&](frmCBGResult &entry) {
            entry.txtResult->setText(QLatin1String(result));
            entry.txtPerformedBy->setText(QStringLiteral("O'NEIL, RUTH"));
            if (validate) {
                entry.cboValidatedBy->setCurrentText(QStringLiteral("HARPER, ELLEN GRACE"));
                entry.cmdValidate->click();
            } else {
                entry.cmdSave->click();
            }
        }, [&] { script.answer(ui::vbOK); });
        ResultsTab tab;
        tab.setPatient(patient);
        tab.LoadCBGResults();
        for (int row = 1; row < tab.mshCBG->Rows(); ++row) {
            if (tab.mshCBG->TextMatrix(row, 1) == kSlip) {
                EXPECT_EQ(tab.mshCBG->TextMatrix(0, 9).trimmed(), QStringLiteral("Result Date"));
                return tab.mshCBG->TextMatrix(row, 9);
            }
        }
        return QStringLiteral("(not listed)");
    };
    EXPECT_EQ(enter(QTime(10, 0), "5.5", false), QStringLiteral("12/12/2026 10:00:00 AM")) << "saved";
    EXPECT_EQ(enter(QTime(11, 30), "5.5", true), QStringLiteral("12/12/2026 10:00:00 AM")) << "the same result validated";
    EXPECT_EQ(enter(QTime(12, 15), "6.2", true), QStringLiteral("12/12/2026 12:15:00 PM")) << "a new value validated";
    EXPECT_EQ(enter(QTime(13, 0), "6.2", false), QStringLiteral("12/12/2026 1:00:00 PM")) << "saved again";
}

/// A second station on the same database, for what it writes between her
/// opening the result and her Save.
class CBGResultTwoStationsTest : public CBGResultTest
{
protected:
    CBGResultTwoStationsTest() : CBGResultTest(true) { other.open(db::ConnectionSettings::sqlite(db.filePath())); }

    db::Connection other;
};

// Another station enters, corrects or validates the charge's result between
// her opening it and her Save (or Validate): she is told who changed it, her
// typing stays in the boxes, the other station's result stays stored, and
// nothing is logged; nobody else writing, her Save goes through.
TEST_F(CBGResultTwoStationsTest, ASaveOverAResultChangedAtAnotherStationIsRefusedAndHerTypingKept)
{
    const QString otherResult = QStringLiteral("9.9|mmol/L|3.9 - 6.1||MORGAN, DAVID|PRESCOTT, HELEN MARIE|%1|12/11/2026 06:05|12/11/2026 07:30");
    struct Case
    {
        const char *name;
        const char *storedAtOpening; ///< the result's status at her opening, "" for none stored
        const char *otherWrites;     ///< "" when nobody else writes
        bool validates;              ///< her click: Validate, else Save
        QString told;                ///< "" when her save goes through
        QString storedAfter;
    };
    // Who changed it by name, and what is stored now beside her entries.
    const auto refusal = [](const QString &storedNow) {
        return QStringLiteral("The CBG result was changed at another station since this window read it (by HARPER, ELLEN, "
                              "12/18/2026 9:15 AM). Nothing was saved; your entries are still on the screen.\r\n\r\n"
                              "Stored now:\r\n")
               + storedNow
               + QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it.");
    };
    const Case cases[] = {
        {"a result entered at another station", "",
         "INSERT INTO STATION..tbGlucoseResult (IDNo, RefNo, Result, Unit, NormalVal, PerformedBy, ValidatedBy, DatePerformed, "
         "DateValidated, ResultStatus, EncodedBy, ResultDate) VALUES ('%1', 'CBG-009001', '9.9', 'mmol/L', '3.9 - 6.1', "
         "'MORGAN, DAVID', 'PRESCOTT, HELEN MARIE', '2026-12-11 06:05:00', '2026-12-11 07:30:00', 'S', '10231', "
         "'2026-12-18 09:15:00')",
         false,
         refusal(QStringLiteral("Added: Result: 9.9; Unit: mmol/L; NormalVal: 3.9 - 6.1; PerformedBy: MORGAN, DAVID; "
                                "ValidatedBy: PRESCOTT, HELEN MARIE; DatePerformed: 12/11/2026 6:05 AM; "
                                "DateValidated: 12/11/2026 7:30 AM; ResultStatus: S")),
         otherResult.arg(QStringLiteral("S"))},
        {"a result corrected at another station", "S",
         "UPDATE STATION..tbGlucoseResult SET Result = '9.9', EncodedBy = '10231', ResultDate = '2026-12-18 09:15:00'", false,
         refusal(QStringLiteral("Result: 9.9")), otherResult.arg(QStringLiteral("S"))},
        {"a result validated at another station", "S",
         "UPDATE STATION..tbGlucoseResult SET Result = '9.9', ResultStatus = 'V', EncodedBy = '10231', "
         "ResultDate = '2026-12-18 09:15:00'",
         true, refusal(QStringLiteral("Result: 9.9; ResultStatus: V")), otherResult.arg(QStringLiteral("V"))},
        {"nobody else wrote", "S", "", false, {},
         QStringLiteral("5.5|mmol/L|3.9 - 6.1||MORGAN, DAVID||S|12/11/2026 06:05|")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbGlucoseResult"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        if (*c.storedAtOpening)
            storeResult(QLatin1String(c.storedAtOpening));
        script.clearShown();
        const bool refused = !c.told.isEmpty();
        open([&](frmCBGResult &entry) {
            entry.txtResult->setText(QStringLiteral("5.5"));
            if (refused)
                other.execute(QString::fromLatin1(c.otherWrites).arg(patient.IdNum));
            script.answer(refused ? ui::vbNo : ui::vbOK);
            (c.validates ? entry.cmdValidate : entry.cmdSave)->click();
            if (refused) {
                EXPECT_TRUE(ui::isLoaded<frmCBGResult>()) << "the window stays with her typing";
                EXPECT_EQ(entry.txtResult->text(), QStringLiteral("5.5"));
                entry.markClean();
                ui::Forms::Unload(&entry);
            }
        });
        EXPECT_EQ(script.messages(), refused ? QStringList{c.told} : QStringList{QStringLiteral("Result successfully saved.")});
        EXPECT_EQ(stored(), c.storedAfter);
        EXPECT_TRUE(logLines().isEmpty());
    }
}

} // namespace
