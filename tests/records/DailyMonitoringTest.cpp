#include "records/RecordsFixture.h"
#include "support/FaultAtStatement.h"
#include "support/LeaveWays.h"
#include "support/CellLeaveWays.h"
#include "support/OpeningFaults.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/WindowWork.h"
#include "records/SupervisorSheet.h"
#include "records/frmDailyMonitoring.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using SupervisorSheet::ActivityCounts;

TEST(SupervisorSheetValue, PacksAndReadsBack)
{
    struct Case
    {
        const char *name;
        QList<ActivityCounts> rows;
        const char *packed;
    };
    const Case cases[] = {
        {"two activities, counts missing", {{"WARD ROUNDS", {"2", "", "1"}}, {"CODE BLUE", {"", "", ""}}},
         "WARD ROUNDS:2::1:|CODE BLUE::::|"},
        {"decimal counts and an apostrophe", {{"PATIENT'S FALLS", {"1.5", "0", "12"}}}, "PATIENT'S FALLS:1.5:0:12:|"},
        {"no activity", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<ActivityCounts> withBlank = c.rows;
        withBlank << ActivityCounts{QStringLiteral("  "), {"9", "", ""}}; // the sheet's empty last row
        EXPECT_EQ(SupervisorSheet::pack(withBlank), QLatin1String(c.packed));
        EXPECT_EQ(SupervisorSheet::unpack(QLatin1String(c.packed)), c.rows);
    }
    // Stored texts the sheet must still show: a row without ":" stays an
    // empty row, fields beyond the counts are dropped, a text without "|"
    // holds no row.
    EXPECT_EQ(SupervisorSheet::unpack(QStringLiteral("OLD ROW|A:1:2:3:4:5:|")),
              (QList<ActivityCounts>{ActivityCounts{}, ActivityCounts{"A", {"1", "2", "3"}}}));
    EXPECT_TRUE(SupervisorSheet::unpack(QStringLiteral("A:1:2:3:")).isEmpty());
    // A total adds each count whole; a row with a stored count that is no
    // number as it stands shows no total rather than a sum of its front.
    EXPECT_EQ(SupervisorSheet::totalText({"2", "", "1.5"}), QStringLiteral("3.5"));
    EXPECT_EQ(SupervisorSheet::totalText({"12000", "0.25", " 2. "}), QStringLiteral("12002.25"));
    for (const char *stored : {"1,5", "1,500", "3x", "1.2.3", "-1", "."})
        EXPECT_EQ(SupervisorSheet::totalText({"2", QString::fromLatin1(stored), ""}), QString()) << stored;
}

/// The sheet of 12/12/2026 with the demo hospital's five active activities.
class DailyMonitoringTest : public RecordsTest
{
protected:
    QStringList gridRows(const frmDailyMonitoring &sheet)
    {
        QStringList rows;
        const ui::FlexGrid &grid = *sheet.grdActivities;
        for (int r = 1; r < grid.Rows(); ++r)
            rows << QStringList{grid.TextMatrix(r, 1), grid.TextMatrix(r, 2), grid.TextMatrix(r, 3), grid.TextMatrix(r, 4),
                                grid.TextMatrix(r, 5)}
                        .join(u'|');
        return rows;
    }

    /// The stored record of a date: "value / supervisors / user", or "".
    QString stored(const QDate &date = QDate(2026, 12, 12))
    {
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbSupervisorActivities"), QStringLiteral("Date = ?"),
                                           {QDateTime(date, QTime(0, 0))});
        if (rows.recordCount() != 1)
            return rows.isEmpty() ? QString() : QStringLiteral("%1 records").arg(rows.recordCount());
        return rows.text(QStringLiteral("Value")) + QStringLiteral(" / ") + rows.text(QStringLiteral("SupervisorShift1")) + u',' +
               rows.text(QStringLiteral("SupervisorShift2")) + u',' + rows.text(QStringLiteral("SupervisorShift3")) +
               QStringLiteral(" / ") + rows.text(QStringLiteral("UserID"));
    }

    void open(const std::function<void(frmDailyMonitoring &)> &act, const std::function<void()> &expect = {})
    {
        script.onModal(QStringLiteral("frmDailyMonitoring"), [&](QDialog &form) {
            act(static_cast<frmDailyMonitoring &>(form));
            closeUnasked(form);
        });
        if (expect)
            expect();
        ui::showModal(ui::form<frmDailyMonitoring>());
    }

    /// Types `text` into the count cell and confirms it with Enter.
    static void typeCount(frmDailyMonitoring &sheet, int row, int col, const QString &text)
    {
        sheet.grdActivities->setRow(row);
        sheet.grdActivities->setCol(col);
        sheet.grdActivities_EnterCell();
        sheet.txtEntry->selectAll();
        QTest::keyClicks(sheet.txtEntry, text);
        QTest::keyClick(sheet.txtEntry, Qt::Key_Return);
    }
};

TEST_F(DailyMonitoringTest, ANewDateListsTheActivitiesAndCountsAreTypedInPlace)
{
    open([&](frmDailyMonitoring &sheet) {
        EXPECT_EQ(sheet.dtpDate->Value().date(), QDate(2026, 12, 12));
        EXPECT_EQ(gridRows(sheet), (QStringList{"WARD ROUNDS||||0", "PATIENTS FOR TRANSFER TO ICU||||0", "CODE BLUE ATTENDED||||0",
                                                "INCIDENT REPORTS RECEIVED||||0", "STAFF ON SICK LEAVE||||0", "||||"}));
        EXPECT_EQ(sheet.grdActivities->CellBackColor(6, 3), QColor(192, 192, 255));
        // A second point is refused where it stands and nothing typed after
        // it joins: the box keeps 1.5, marked, and Enter takes nothing into
        // the cell until the nurse mends the box.
        typeCount(sheet, 1, 4, QStringLiteral("1.5.2"));
        EXPECT_EQ(sheet.txtEntry->text(), QStringLiteral("1.5"));
        EXPECT_TRUE(ui::numberFieldOf(*sheet.txtEntry)->isMarked());
        const QLabel *words = sheet.findChild<QLabel *>(QStringLiteral("numberWords"));
        ASSERT_NE(words, nullptr);
        EXPECT_TRUE(words->isVisible());
        EXPECT_EQ(words->text(),
                  QStringLiteral("Please enter the 10PM-6AM count of WARD ROUNDS as a count from 0 to 9,999 with at most one decimal."));
        EXPECT_EQ(sheet.grdActivities->Row(), 1);
        EXPECT_EQ(sheet.grdActivities->Col(), 4);
        EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 4), QString());
        EXPECT_TRUE(script.messages().isEmpty());
        // Mended, Enter in the last shift moves to the next row's first.
        QTest::keyClick(sheet.txtEntry, Qt::Key_Backspace);
        QTest::keyClicks(sheet.txtEntry, QStringLiteral("5"));
        QTest::keyClick(sheet.txtEntry, Qt::Key_Return);
        EXPECT_EQ(sheet.grdActivities->Row(), 2);
        EXPECT_EQ(sheet.grdActivities->Col(), 2);
        typeCount(sheet, 1, 2, QStringLiteral("3"));
        // Down takes what was typed, as Enter does, and moves: nothing typed
        // is dropped unseen. So does a click on another cell; a count the
        // box refused (marked red) leaves its cell as it was.
        QTest::keyClicks(sheet.txtEntry, QStringLiteral("7"));
        QTest::keyClick(sheet.txtEntry, Qt::Key_Down);
        EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 3), QStringLiteral("7"));
        EXPECT_EQ(sheet.grdActivities->Row(), 2);
        sheet.txtEntry->selectAll();
        QTest::keyClicks(sheet.txtEntry, QStringLiteral("2"));
        sheet.grdActivities->setRow(3);
        EXPECT_EQ(sheet.grdActivities->TextMatrix(2, 3), QStringLiteral("2"));
        EXPECT_EQ(sheet.grdActivities->TextMatrix(2, 5), QStringLiteral("2"));
        sheet.grdActivities_EnterCell();
        QTest::keyClicks(sheet.txtEntry, QStringLiteral("1.2.3"));
        sheet.grdActivities->setCol(4);
        EXPECT_EQ(sheet.grdActivities->TextMatrix(3, 3), QString());
        // Enter on the last activity's last shift leads to the empty row,
        // where no box is laid.
        typeCount(sheet, 5, 4, QStringLiteral("2"));
        EXPECT_FALSE(sheet.txtEntry->isVisible());
        EXPECT_EQ(gridRows(sheet).first(), QStringLiteral("WARD ROUNDS|3|7|1.5|11.5"));
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    });
}

// A count is a number up to 9,999 with at most one decimal, typed or pasted
// alike: a key that is no part of one (a letter, a sign, a second point, a
// digit too many) is refused where it stands, nothing typed after it joins,
// and Enter takes nothing into the cell while the box is marked; a paste that
// is no count is refused whole. The stored sheet always reads back and its
// total is the counts'.
TEST_F(DailyMonitoringTest, ACountTakesAFewDigitsAndOneDecimalTypedOrPasted)
{
    struct Case
    {
        bool pasted;
        const char *input;
        const char *box; // what the box shows
        bool taken;      // Enter puts it into the cell
    };
    const Case cases[] = {
        {false, "a1.2.3x99999999999999999999", "", false},
        {false, "1.2.3x9999", "1.2", false},
        {false, "1.5", "1.5", true},
        {false, "123456", "1234", false},
        {false, "12.55", "12.5", false},
        {false, "0.5", "0.5", true},
        {false, "0", "0", true},
        {false, "-2", "", false},
        {true, "1.23999999999999999999", "", false},
        {true, "99999", "", false},
        {true, "2:|X", "", false},
        {true, "1.5.1", "", false},
        {true, "abc", "", false},
        {true, "9999.5", "", false},
        {true, "9999", "9999", true},
        {true, "12.5", "12.5", true},
    };
    open([&](frmDailyMonitoring &sheet) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.pasted ? "pasted " : "typed ") + c.input);
            sheet.grdActivities->setTextMatrix(1, 2, QString());
            sheet.grdActivities->setRow(1);
            sheet.grdActivities->setCol(2);
            sheet.grdActivities_EnterCell();
            EXPECT_EQ(testsupport::enterNumber(sheet.txtEntry, QLatin1String(c.input), c.pasted), QLatin1String(c.box));
            EXPECT_EQ(ui::numberFieldOf(*sheet.txtEntry)->isMarked(), !c.taken);
            QTest::keyClick(sheet.txtEntry, Qt::Key_Return);
            EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 2), QLatin1String(c.taken ? c.box : ""));
            EXPECT_EQ(sheet.grdActivities->Col(), c.taken ? 3 : 2);
            if (c.taken) {
                EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 5), QLatin1String(c.box));
            }
        }
    });
    EXPECT_TRUE(script.messages().isEmpty());
}

/// Types or pastes `text` as the nurse does; a digit of another script is
/// typed as the key that brings it.
void enterCount(QLineEdit *box, const QString &text, bool pasted)
{
    testsupport::enterNumber(box, QString(), false);
    if (pasted) {
        testsupport::enterNumber(box, text, true);
        return;
    }
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// A count left open in the box at Save, typed or pasted, over an empty
// count or over a stored one: the count the box shows complete is the one
// stored (blanks around it read away), and anything the box refused stops
// the save on that box in its words, before the signature, with nothing
// written: never the part of it that stood before the refused key.
TEST_F(DailyMonitoringTest, ACountLeftOpenAtSaveIsSavedAsShownOrStopsTheSave)
{
    const QString storedSheet = QStringLiteral("WARD ROUNDS:3:::|");
    const QString refusal =
        QStringLiteral("Please enter the %1 count of WARD ROUNDS as a count from 0 to 9,999 with at most one decimal.");
    struct Case
    {
        const char *input;
        const char *saved; // the count stored; null: the save stops on the box
    };
    const Case cases[] = {
        {"12,000", nullptr}, {"1,500.50", nullptr}, {"799.99", nullptr},   {"1.5", "1.5"},
        {"0.125", nullptr},  {"1/2", nullptr},      {".5", ".5"},          {"-1", nullptr},
        {"1e5", nullptr},    {"12abc", nullptr},    {"12345678901234567890", nullptr},
        {"\u0661\u0662", nullptr}, {"\uFF11\uFF12", nullptr},  {" 12 ", "12"},
    };
    for (const bool pasted : {false, true}) {
        for (const int col : {2, 3}) { // over the stored 3, over an empty count
            for (const Case &c : cases) {
                const QString input = QString::fromUtf8(c.input);
                SCOPED_TRACE(std::string(pasted ? "pasted " : "typed ") + c.input + (col == 2 ? " over 3" : " over blank"));
                db.exec(QStringLiteral("DELETE FROM STATION..tbSupervisorActivities"));
                db.insert(QStringLiteral("STATION..tbSupervisorActivities"),
                          QVariantMap{{QStringLiteral("Value"), storedSheet},
                                      {QStringLiteral("Date"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))}});
                const QString before = stored();
                const int signedBefore = validations();
                script.clearShown();
                open([&](frmDailyMonitoring &sheet) {
                    sheet.grdActivities->setRow(1);
                    sheet.grdActivities->setCol(col);
                    sheet.grdActivities_EnterCell();
                    enterCount(sheet.txtEntry, input, pasted);
                    sheet.cmdSave->click();
                    if (!c.saved) {
                        // The nurse is on the box she is told to mend.
                        EXPECT_TRUE(sheet.txtEntry->isVisible());
                        EXPECT_EQ(sheet.grdActivities->Col(), col);
                    }
                }, [&] { script.answer(ui::vbOK); });
                if (c.saved) {
                    const QString counts = col == 2 ? QStringLiteral("%1::").arg(QLatin1String(c.saved))
                                                    : QStringLiteral("3:%1:").arg(QLatin1String(c.saved));
                    EXPECT_EQ(stored(), QStringLiteral("WARD ROUNDS:%1:| / ,, / 10457").arg(counts));
                    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Successfully saved activity record.")});
                } else {
                    EXPECT_EQ(stored(), before);
                    EXPECT_EQ(validations(), signedBefore);
                    EXPECT_EQ(script.messages(), QStringList{refusal.arg(QLatin1String(col == 2 ? "6AM-2PM" : "2PM-10PM"))});
                }
            }
        }
    }
}

// A count that got past the box (set by code, or stored before the box
// held it) is refused at the save with a message naming its shift and
// activity, before the signature: nothing is written, Save/Print prints
// nothing, and the box lies over the count to mend it.
TEST_F(DailyMonitoringTest, SaveRefusesACountThatIsNoneOfTheSheets)
{
    db.insert(QStringLiteral("STATION..tbSupervisorActivities"),
              QVariantMap{{QStringLiteral("Value"), QStringLiteral("WARD ROUNDS:1:::|")},
                          {QStringLiteral("Date"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))}});
    const QString before = stored();
    struct Case
    {
        int col;
        const char *count;
        const char *message;
    };
    const Case cases[] = {
        {3, "1.23999999999999999999",
         "Please enter the 2PM-10PM count of WARD ROUNDS as a count from 0 to 9,999 with at most one decimal."},
        {2, "ab2x", "Please enter the 6AM-2PM count of WARD ROUNDS as a count from 0 to 9,999 with at most one decimal."},
        {4, "10000", "Please enter the 10PM-6AM count of WARD ROUNDS as a count from 0 to 9,999 with at most one decimal."},
        {4, "1.5.1", "Please enter the 10PM-6AM count of WARD ROUNDS as a count from 0 to 9,999 with at most one decimal."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        script.clearShown();
        open([&](frmDailyMonitoring &sheet) {
            sheet.grdActivities->setTextMatrix(1, c.col, QLatin1String(c.count));
            sheet.cmdSave->click();
            sheet.cmdPrint->click();
            EXPECT_EQ(sheet.grdActivities->Row(), 1);
            EXPECT_EQ(sheet.grdActivities->Col(), c.col);
            EXPECT_TRUE(sheet.txtEntry->isVisible());
            EXPECT_EQ(sheet.txtEntry->text(), QLatin1String(c.count));
        }, [&] { script.answer(ui::vbOK).answer(ui::vbOK); });
        EXPECT_EQ(script.messages(), (QStringList{QLatin1String(c.message), QLatin1String(c.message)}));
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(validations(), 0);
        for (const ui::ShownDialog &dialog : script.shown())
            EXPECT_NE(dialog.formName, QStringLiteral("frmReportViewer"));
    }
}

TEST_F(DailyMonitoringTest, SaveReplacesTheDatesRecordAndASavedDateShowsItsOwnRows)
{
    db.insert(QStringLiteral("STATION..tbSupervisorActivities"),
              QVariantMap{{QStringLiteral("Value"), QStringLiteral("OLD ACTIVITY:1:1:1:|")},
                          {QStringLiteral("Date"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))},
                          {QStringLiteral("SupervisorShift1"), QStringLiteral("PRESCOTT")}});
    open([&](frmDailyMonitoring &sheet) {
        // The saved sheet, though its activity is no longer built.
        EXPECT_EQ(gridRows(sheet), (QStringList{"OLD ACTIVITY|1|1|1|3", "||||"}));
        EXPECT_EQ(sheet.txtSupervisor[0]->text(), QStringLiteral("PRESCOTT"));
        typeCount(sheet, 1, 3, QStringLiteral("2.5"));
        sheet.txtSupervisor[1]->setText(QStringLiteral("O'HARA"));
        sheet.cmdSave->click();
        sheet.cmdSave->click();
    }, [&] { script.answer(ui::vbOK).answer(ui::vbOK); });
    EXPECT_EQ(stored(), QStringLiteral("OLD ACTIVITY:1:2.5:1:| / PRESCOTT,O'HARA, / 10457"));
    EXPECT_EQ(script.messages().last(), QStringLiteral("Successfully saved activity record."));
}

// A sheet stored with a count the box would not take (2.25) shows it as
// stored and saves again: only a count the nurse changes is held to the rule.
TEST_F(DailyMonitoringTest, AStoredCountOfAnotherKindDoesNotBlockTheSave)
{
    db.insert(QStringLiteral("STATION..tbSupervisorActivities"),
              QVariantMap{{QStringLiteral("Value"), QStringLiteral("WARD ROUNDS:2.25:::|")},
                          {QStringLiteral("Date"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))}});
    open([&](frmDailyMonitoring &sheet) {
        EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 2), QStringLiteral("2.25"));
        typeCount(sheet, 1, 3, QStringLiteral("1"));
        sheet.cmdSave->click();
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Successfully saved activity record.")});
    EXPECT_EQ(stored(), QStringLiteral("WARD ROUNDS:2.25:1::| / ,, / 10457"));
}

// A save failing at its insert keeps the stored record, and Save/Print then
// prints nothing; an abandoned signature writes and prints nothing either.
TEST_F(DailyMonitoringTest, AFailedOrUnsignedSaveLeavesTheRecordAndPrintsNothing)
{
    db.insert(QStringLiteral("STATION..tbSupervisorActivities"),
              QVariantMap{{QStringLiteral("Value"), QStringLiteral("WARD ROUNDS:1:::|")},
                          {QStringLiteral("Date"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))}});
    const QString before = stored();
    failInsertsInto(QStringLiteral("STATION..tbSupervisorActivities"));
    open([&](frmDailyMonitoring &sheet) {
        typeCount(sheet, 1, 2, QStringLiteral("5"));
        sheet.cmdPrint->click();
        EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 2), QStringLiteral("5")) << "the typed count stays";
        signAs({});
        sheet.cmdPrint->click();
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(stored(), before);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().first().contains(QStringLiteral("the disk is full")));
    for (const ui::ShownDialog &dialog : script.shown())
        EXPECT_NE(dialog.formName, QStringLiteral("frmReportViewer"));
}

TEST_F(DailyMonitoringTest, ResetRemovesTheDatesRecordAndLogsIt)
{
    db.insert(QStringLiteral("STATION..tbSupervisorActivities"),
              QVariantMap{{QStringLiteral("Value"), QStringLiteral("OLD ACTIVITY:1:1:1:|")},
                          {QStringLiteral("Date"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))},
                          {QStringLiteral("SupervisorShift1"), QStringLiteral("PRESCOTT")}});
    open([&](frmDailyMonitoring &sheet) {
        sheet.cmdReset->click();
        EXPECT_EQ(gridRows(sheet).size(), 6) << "the built activities again";
        EXPECT_TRUE(sheet.txtSupervisor[0]->text().isEmpty());
    }, [&] { script.answer(ui::vbYes).answer(ui::vbOK); });
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(script.messages().last(), QStringLiteral("Records for 12/12/2026 was reset."));
    const db::Recordset logs = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("UserID = ?"), {QStringLiteral("10457")});
    ASSERT_EQ(logs.recordCount(), 1);
    EXPECT_EQ(logs.text(QStringLiteral("Remarks")), QStringLiteral("RESET SUPERVISOR ACTIVITY: 12/12/2026"));
    EXPECT_EQ(logs.text(QStringLiteral("Idnum")), QString());
}

// Reset's own question speaks of the records saved for the date; counts and
// names typed and not saved (a count still open in its box among them) are
// asked about first, Enter and No keeping them; over nothing typed only the
// reset's question shows. What Enter kept is what Save writes.
TEST_F(DailyMonitoringTest, ResetAsksBeforeTypedCountsGoAndWhatIsKeptIsSaved)
{
    const QString question =
        QStringLiteral("The counts and supervisors entered and not saved will be cleared. Do you want to continue?");
    const testsupport::LeaveCase<frmDailyMonitoring> typedSheet{
        .open = [&](const std::function<void(frmDailyMonitoring &)> &step) { open(step); },
        .type =
            [](frmDailyMonitoring &sheet) {
                typeCount(sheet, 1, 2, QStringLiteral("3"));
                sheet.txtSupervisor[0]->setText(QStringLiteral("PRESCOTT"));
                // A count typed in the open box and not entered.
                sheet.grdActivities->setRow(2);
                sheet.grdActivities->setCol(2);
                sheet.grdActivities_EnterCell();
                QTest::keyClicks(sheet.txtEntry, QStringLiteral("4"));
            },
        .typingKept =
            [](frmDailyMonitoring &sheet) {
                return sheet.grdActivities->TextMatrix(1, 2) == QLatin1String("3") &&
                       sheet.txtSupervisor[0]->text() == QLatin1String("PRESCOTT") && sheet.txtEntry->isVisible() &&
                       sheet.txtEntry->text() == QLatin1String("4");
            },
        .question = ui::unsavedEntryQuestion(),
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmDailyMonitoring>(
        script, typedSheet,
        {{"Reset",
          [this](frmDailyMonitoring &sheet) {
              // Over nothing typed the reset's own question is refused.
              if (!sheet.hasUnsavedWork())
                  script.answer(ui::vbNo);
              sheet.cmdReset->click();
          },
          question, {}, [this](frmDailyMonitoring &) { script.answer(ui::vbYes).answer(ui::vbOK); }}});
    EXPECT_EQ(script.pending(), 0);

    open([&](frmDailyMonitoring &sheet) {
        typedSheet.type(sheet);
        script.pressOnBox(Qt::Key_Return);
        sheet.cmdReset->click();
        script.answer(ui::vbOK);
        sheet.cmdSave->click();
    });
    EXPECT_EQ(stored(), QStringLiteral("WARD ROUNDS:3:::|PATIENTS FOR TRANSFER TO ICU:4:::|CODE BLUE ATTENDED::::|"
                                       "INCIDENT REPORTS RECEIVED::::|STAFF ON SICK LEAVE::::| / PRESCOTT,, / 10457"));
}

} // namespace

#include "platform/report/ReportOutput.h"
#include "startup/modStartReports.h"
#include "support/ReportFixture.h"

#include <QTemporaryDir>

namespace {

TEST_F(DailyMonitoringTest, SaveAndPrintShowsTheSheetJustSaved)
{
    QTemporaryDir dir;
    QString text, activity, total;
    open([&](frmDailyMonitoring &sheet) {
        typeCount(sheet, 1, 2, QStringLiteral("4"));
        typeCount(sheet, 1, 3, QStringLiteral("2.5"));
        typeCount(sheet, 3, 4, QStringLiteral("1"));
        sheet.txtSupervisor[0]->setText(QStringLiteral("PRESCOTT"));
        activity = sheet.grdActivities->TextMatrix(1, 1).trimmed();
        total = sheet.grdActivities->TextMatrix(1, 5).trimmed();
        sheet.cmdPrint->click();
    }, [&] {
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Nurse Supervisor Daily Monitoring Sheet"));
            const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
            report::writePdf(*modStart::Report, pdf);
            text = pdfText(pdf);
        });
    });
    for (const char *expected : {"WARD ROUNDS", "CODE BLUE ATTENDED", "STAFF ON SICK LEAVE", "PRESCOTT", "TOTAL"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // Each row's total as the sheet shows it, and who prepared the sheet.
    ASSERT_EQ(total, QStringLiteral("6.5"));
    QString line;
    for (const QString &printed : text.split(u'\n'))
        if (printed.contains(activity))
            line = printed.simplified();
    EXPECT_TRUE(line.endsWith(QStringLiteral("4 2.5 6.5"))) << line.toStdString();
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Prepared by: (10457) MORGAN, DAVID LEE"))) << text.toStdString();
}

// A count stored by another program that is no number as it stands (1,5)
// is shown and saved as stored; its row has no total, on the screen and on
// the printed sheet alike, rather than a total of the 1 before its comma.
TEST_F(DailyMonitoringTest, ARowWithACountThatIsNoNumberHasNoTotalOnScreenOrPaper)
{
    db.insert(QStringLiteral("STATION..tbSupervisorActivities"),
              QVariantMap{{QStringLiteral("Value"), QStringLiteral("WARD ROUNDS:1,5:2::|CODE BLUE ATTENDED:1.5:2::|")},
                          {QStringLiteral("Date"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))}});
    QTemporaryDir dir;
    QString text;
    open([&](frmDailyMonitoring &sheet) {
        EXPECT_EQ(gridRows(sheet), (QStringList{"WARD ROUNDS|1,5|2||", "CODE BLUE ATTENDED|1.5|2||3.5", "||||"}));
        sheet.cmdPrint->click();
    }, [&] {
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
            report::writePdf(*modStart::Report, pdf);
            text = pdfText(pdf);
        });
    });
    EXPECT_EQ(stored(), QStringLiteral("WARD ROUNDS:1,5:2::|CODE BLUE ATTENDED:1.5:2::| / ,, / 10457"));
    QStringList lines;
    for (const QString &printed : text.split(u'\n')) {
        if (printed.contains(QLatin1String("WARD ROUNDS")) || printed.contains(QLatin1String("CODE BLUE")))
            lines << printed.simplified();
    }
    EXPECT_EQ(lines, (QStringList{"WARD ROUNDS 1,5 2", "CODE BLUE ATTENDED 1.5 2 3.5"})) << text.toStdString();
}

// The sheet is read whole or it does not save: Save replaces the date's
// stored record with the sheet shown. A date whose sheet the database did
// not give keeps Save and Save and Print shut and says so; the date's
// record stays as stored, and the next date read whole opens them again.
class DailyMonitoringReadWholeTest : public DailyMonitoringTest
{
protected:
    DailyMonitoringReadWholeTest()
    {
        for (const QDate &date : {QDate(2026, 12, 11), QDate(2026, 12, 12)})
            db.insert(QStringLiteral("STATION..tbSupervisorActivities"),
                      QVariantMap{{QStringLiteral("Value"), QStringLiteral("WARD ROUNDS:1:2:3:|")},
                                  {QStringLiteral("Date"), QDateTime(date, QTime(0, 0))},
                                  {QStringLiteral("SupervisorShift1"), QStringLiteral("PRESCOTT")}});
        db.connection().runNative(QStringLiteral("CREATE TABLE \"sheets_written\" (\"what\" TEXT)"));
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"sheet_written\" AFTER INSERT ON \"STATION.tbSupervisorActivities\" "
                                                 "BEGIN INSERT INTO \"sheets_written\" VALUES ('sheet'); END"));
    }
    int sheetsWritten()
    {
        return db.connection().query(QStringLiteral("SELECT count(*) FROM sheets_written")).value(0, 0).toInt();
    }
};

TEST_F(DailyMonitoringReadWholeTest, ADateNotReadKeepsSaveShutAndItsRecordStored)
{
    const QString kept = stored(QDate(2026, 12, 11));
    script.answerAsNurse({});
    open([&](frmDailyMonitoring &sheet) {
        EXPECT_TRUE(sheet.cmdSave->isEnabled());
        {
            testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("tbSupervisorActivities"), db::FaultKind::LockTimeout);
            sheet.dtpDate->setValue(QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
            EXPECT_EQ(fault.met(), 1);
        }
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The database is busy"))) << told[0].toStdString();
        EXPECT_EQ(told[1], ui::notReadWholeText());
        EXPECT_FALSE(sheet.cmdSave->isEnabled());
        EXPECT_FALSE(sheet.cmdPrint->isEnabled());
        EXPECT_FALSE(sheet.cmdSave_Click());
        EXPECT_EQ(script.messages().last(), ui::notReadWholeText());
        // The next date read whole opens them again.
        sheet.dtpDate->setValue(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
        EXPECT_TRUE(sheet.cmdSave->isEnabled());
        EXPECT_TRUE(sheet.cmdPrint->isEnabled());
    });
    EXPECT_EQ(stored(QDate(2026, 12, 11)), kept);
    EXPECT_EQ(sheetsWritten(), 0);
}

// Every statement of the sheet's opening, each fault in turn, then her Save:
// the date's stored record is never replaced by a sheet not read.
TEST_F(DailyMonitoringReadWholeTest, EachFaultAtEachStatementOfTheOpeningLosesNoStoredSheet)
{
    frmDailyMonitoring *open = nullptr;
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("Daily monitoring sheet");
    kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
        nurse.onModal(QStringLiteral("frmDailyMonitoring"), [&](QDialog &form) {
            open = &static_cast<frmDailyMonitoring &>(form);
            inside();
            closeUnasked(form);
        });
        ui::showModal(ui::form<frmDailyMonitoring>());
        open = nullptr;
    };
    kind.saveOpen = [&] { return open->cmdSave->isEnabled(); };
    kind.clickSave = [&] { open->cmdSave->click(); };
    // The sheet and its supervisors; the user who saved it last changes with
    // every save.
    kind.stored = [&] { return QStringList{stored(QDate(2026, 12, 12)).section(QStringLiteral(" / "), 0, 1)}; };
    kind.written = [&] { return sheetsWritten(); };
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace

namespace {

// A count typed and left without Enter, by a click on another cell, Down or
// a scroll of the sheet, goes into its cell as Enter takes it, the row's
// total with it.
TEST_F(DailyMonitoringTest, ACountLeftOpenIsTakenWhateverLeavesItsCell)
{
    testsupport::NumberCellCase sheet{"the daily monitoring sheet",
                                      [&](const auto &step) {
                                          open([&](frmDailyMonitoring &form) {
                                              form.grdActivities->setRow(1);
                                              form.grdActivities->setCol(2);
                                              form.grdActivities_EnterCell();
                                              step(*form.grdActivities, *form.txtEntry);
                                          });
                                      },
                                      1, 2, 4, QStringLiteral("4"), QStringLiteral("4")};
    sheet.tabStays = false;
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, {sheet});
}

} // namespace
