// The workspace's "Schedule Operation" tab: the operating rooms' day view,
// the month it may show, the doctor and procedure searches, and the request
// for an operation schedule: its refusals, the values of the call and the
// row it writes, and the clearances that belong to one patient only.

#include "support/FaultAtStatement.h"
#include "support/SaveFaults.h"
#include "support/StoredText.h"
#include "support/ServerClock.h"
#include "support/Signature.h"
#include "workspace/WorkspaceFixture.h"
#include "support/LeaveWays.h"

#include "components/clsCodeSearch.h"
#include "components/frmCodeSearch.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DayView.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmOthers.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>

using modOpenPatient::Outcome;

namespace {

// Bases are built in the order they are named, so putting the clock in a base that comes first has
// it set up before WorkspaceTest is built and taken down after it is gone. As a plain member of
// the fixture it would come after WorkspaceTest.
struct ClockFirst
{
    ServerClock serverClock;
};

// Named once because the registration in captureSaves() and the removal in the destructor must
// agree on it.
const QString kSaveProcedure = QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule");
/// The nurse who signs the requests.
const QString kSigningNurse = QStringLiteral("10457");

/// The surgical ward on Saturday 12 December 2026 at 10 AM (server and
/// workspace alike), the operating room's day laid out from the demo rooms
/// with bookings of the test's own, and the code search on the test's
/// database.
class ScheduleTabTest : protected ClockFirst, public WorkspaceTest
{
protected:
    ScheduleTabTest()
    {
        // Both clocks must agree, since the tab takes its first date and start time from the
        // server and the save compares the start with it.
        serverClock.set(modStart::ServerDate);
        // The search is shared through modStart and is given a pointer to this fixture's
        // connection, so the destructor drops it before the database goes.
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        // Clears the demo bookings, so that the day view can be compared as a whole list. What
        // remains is one booking on 12 December, one on the 20th for the test that changes the
        // day, and one that is not shown.
        db.exec(QStringLiteral("DELETE FROM SCHEDULE..tbORSchedule"));
        book(QStringLiteral("OR2"), QStringLiteral("2026-12-12 09:00:00"), 90, QStringLiteral("APPENDECTOMY - DR. BRANDT"),
             QStringLiteral("EM"));
        book(QStringLiteral("OR1"), QStringLiteral("2026-12-20 08:00:00"), 60, QStringLiteral("THYROIDECTOMY"),
             QStringLiteral("EL"));
        // A booking without its length has no place in the day.
        book(QStringLiteral("OR3"), QStringLiteral("2026-12-12 13:00:00"), QVariant(), QStringLiteral("NO LENGTH"),
             QStringLiteral("MN"));
    }
    ~ScheduleTabTest() override
    {
        db::unregisterStandInProcedure(kSaveProcedure);
        modStart::CodeSearch.reset();
    }

    // length is a QVariant so that a booking can be stored without one, by passing an empty
    // QVariant.
    void book(const QString &room, const QString &start, const QVariant &length, const QString &text,
              const QString &category)
    {
        db.insert(QStringLiteral("SCHEDULE..tbORSchedule"),
                  QVariantMap{{QStringLiteral("RoomID"), room},
                              {QStringLiteral("StartTime"), start},
                              {QStringLiteral("Length"), length},
                              {QStringLiteral("Description"), text},
                              {QStringLiteral("CategoryID"), category},
                              {QStringLiteral("Status"), QString()}});
    }

    /// Opens the patient, selects the schedule tab (its first load), runs
    /// `inside` and closes the workspace.
    void inSchedule(const QString &idNum, const QString &hospNum, std::function<void(frmFinal &)> inside)
    {
        // Asks for the load again at each opening, as several tests open the workspace more than
        // once and the tab must not go by what it loaded before.
        modStart::NeedLoadORSchedule = true;
        // The handler has to be in place before open(), which returns only when the workspace has
        // closed. inside is captured by value, so it lives as long as the handler does.
        expectWorkspace([inside](frmFinal &w) {
            w.tabSSTab1->setTab(frmFinal::TabSchedule);
            ASSERT_EQ(w.tabSSTab1->Tab(), frmFinal::TabSchedule);
            inside(w);
            // What a case typed and left is no nurse's work: the workspace
            // goes unasked (its question has its own test).
            if (w.isVisible())
                testsupport::closeUnasked(w);
        });
        ASSERT_EQ(open(idNum, hospNum), Outcome::Closed);
    }
    void inSchedule(std::function<void(frmFinal &)> inside) { inSchedule(kPatient, kHospNum, std::move(inside)); }

    /// The texts the day view shows, as "room@time: text".
    static QStringList dayView(frmFinal &w)
    {
        QStringList shown;
        QAbstractItemModel &model = *w.scheduleTab->Schedule1->model();
        // Goes through the slots by time first and then by room, so bookings at the same hour come
        // in the order of the rooms. Empty slots are skipped, and a day without bookings gives an
        // empty list.
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                const QString text = model.index(row, column).data().toString();
                if (!text.isEmpty())
                    shown << model.headerData(column, Qt::Horizontal).toString() + u'@' +
                                 model.headerData(row, Qt::Vertical).toString() + QStringLiteral(": ") + text;
            }
        }
        return shown;
    }

    /// The next code search picks the first row listed for `text`.
    void pickInSearch(const QString &text)
    {
        // Must be queued before the click that opens the search. text is captured by value because
        // this function has returned by the time the list opens.
        script.onModal(QStringLiteral("frmCodeSearch"), [text](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            search.Search(text);
            search.cmdSelect->click();
        });
    }

    /// A request that passes every check: procedure and surgeon searched,
    /// two days ahead at 1 PM.
    void fillRequest(frmFinal &w)
    {
        // Each pick is queued just before the click that uses it, so the three searches cannot
        // take one another's text. The result is OR001, D0102 and D0109, for 12/14/2026 1:00:00
        // PM.
        pickInSearch(QStringLiteral("APPENDECTOMY"));
        w.scheduleTab->cmdProcedure->click();
        pickInSearch(QStringLiteral("BRANDT"));
        w.scheduleTab->cmdSurgeon->click();
        pickInSearch(QStringLiteral("IBARRA"));
        w.scheduleTab->cmdAnesthesiologist->click();
        w.scheduleTab->dtpSchedule[0]->setValue(QDate(2026, 12, 14));
        w.scheduleTab->cboStartTime->setEditText(QStringLiteral("1:00:00 PM"));
    }

    /// Captures the arguments of the save in place of the stand-in's row.
    void captureSaves()
    {
        // While this is registered, the save reaches no table: tests that capture must look at
        // saves, one entry a call, and not count rows in the request table.
        db::registerStandInProcedure(
            kSaveProcedure,
            [this](db::StandInSession &, const QVariantList &arguments) {
                saves << arguments;
                return db::Recordset();
            },
            29);
    }

    /// The message boxes shown since the script's record was last cleared.
    QList<ui::ShownDialog> boxes() const
    {
        // The script's record also holds modal forms, such as the code search, so the messages are
        // picked out by kind. Unlike messages(), the result keeps the icon, title and buttons.
        QList<ui::ShownDialog> shown;
        for (const ui::ShownDialog &dialog : script.shown()) {
            if (dialog.kind == ui::DialogKind::Message)
                shown << dialog;
        }
        return shown;
    }

    // Makes numbers and texts comparable in one list. A null value becomes an empty text, so the
    // comparison does not tell null from empty.
    static QStringList texts(const QVariantList &values)
    {
        QStringList list;
        for (const QVariant &value : values)
            list << value.toString();
        return list;
    }

    static inline const QString kPatient = QStringLiteral("2610439");
    static inline const QString kHospNum = QStringLiteral("00334801");
    QList<QVariantList> saves;
    // Signs as this nurse in the tests of this fixture, unless a test sets up a signature of its
    // own over it.
    testsupport::Signature signature{modUserChecks::Signer{kSigningNurse, {}, {}}};
};

TEST_F(ScheduleTabTest, TheDayViewShowsTheDaysBookingsAndTheirDetails)
{
    inSchedule([&](frmFinal &w) {
        EXPECT_EQ(w.scheduleTab->MonthView1->selectedDate(), QDate(2026, 12, 12));
        EXPECT_EQ(w.scheduleTab->Schedule1->Rooms(), QStringList({"OR 1 - MAIN", "OR 2 - ORTHO", "OR 3 - MINOR"}));
        EXPECT_EQ(w.scheduleTab->Schedule1->DayLength(), 720);
        EXPECT_EQ(w.scheduleTab->Schedule1->TimeIncrement(), 30);
        // One entry out of three bookings: THYROIDECTOMY belongs to the 20th, and the booking in
        // OR 3 has no length.
        EXPECT_EQ(dayView(w), QStringList({"OR 2 - ORTHO@9:00 AM: APPENDECTOMY - DR. BRANDT"}));
        EXPECT_FALSE(w.scheduleTab->pictSchedule->isVisible());

        // A free slot opens nothing; a booking fills the details.
        emit w.scheduleTab->Schedule1->clicked(w.scheduleTab->Schedule1->model()->index(0, 0));
        EXPECT_FALSE(w.scheduleTab->pictSchedule->isVisible());
        // Row 4 is the 9:00 AM slot and column 1 is OR 2, the place of the seeded booking. The
        // signal is emitted directly, so the test needs no mouse position.
        emit w.scheduleTab->Schedule1->clicked(w.scheduleTab->Schedule1->model()->index(4, 1));
        EXPECT_TRUE(w.scheduleTab->pictSchedule->isVisible());
        EXPECT_EQ(w.scheduleTab->txtScheduleRoom[2]->text(), "OR 2 - ORTHO");
        EXPECT_EQ(w.scheduleTab->txtDuration[5]->toPlainText(), "12/12/2026");
        EXPECT_EQ(w.scheduleTab->txtDuration[2]->toPlainText(), "12/12/2026 9:00:00 AM");
        EXPECT_EQ(w.scheduleTab->txtDuration[3]->toPlainText(), "90");
        EXPECT_EQ(w.scheduleTab->txtDuration[4]->toPlainText(), "APPENDECTOMY - DR. BRANDT");
        w.scheduleTab->cmdSaveSchedule[2]->click();
        EXPECT_FALSE(w.scheduleTab->pictSchedule->isVisible());

        // The request starts at the server's date and hour.
        EXPECT_EQ(w.scheduleTab->dtpSchedule[0]->Value().date(), QDate(2026, 12, 12));
        // Not earlier than the server's moment: an hour before is refused.
        EXPECT_EQ(w.scheduleTab->dtpSchedule[0]->MinDateTime(), modStart::ServerDate);
        EXPECT_EQ(modStart::ServerDate.date(), QDate(2026, 12, 12));
        // setValue returns false for a refused moment and keeps the old one: 9:00 AM leaves 10:00
        // AM in place, while 11:00 AM is taken.
        EXPECT_FALSE(w.scheduleTab->dtpSchedule[0]->setValue(modStart::ServerDate.addSecs(-3600)));
        EXPECT_EQ(w.scheduleTab->dtpSchedule[0]->Value(), modStart::ServerDate);
        EXPECT_TRUE(w.scheduleTab->dtpSchedule[0]->setValue(modStart::ServerDate.addSecs(3600)));
        // Still the server's hour, although the date picker has just been moved to 11:00 AM; the
        // two are separate controls.
        EXPECT_EQ(w.scheduleTab->cboStartTime->currentText(), "10:00:00 AM");
        EXPECT_EQ(w.scheduleTab->cboStartTime->count(), 26);
        EXPECT_EQ(w.scheduleTab->cboStartTime->itemText(11), "12:00:00 PM");
    });
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(ScheduleTabTest, OnlyTheServersMonthCanBeShown)
{
    struct Case
    {
        const char *name;
        QDate picked;
        QString message;
        QDate shownAfter;
        QStringList bookings;
    };
    // The year counts along with the month. 20 December 2025 has the right month number and is
    // still refused as past, and January 2027 is refused as next although 1 is less than 12.
    const QList<Case> cases{
        {"last month", QDate(2026, 11, 30), "Can't view last month's schedule.", QDate(2026, 12, 12),
         {"OR 2 - ORTHO@9:00 AM: APPENDECTOMY - DR. BRANDT"}},
        {"the same month a year before", QDate(2025, 12, 20), "Can't view last month's schedule.", QDate(2026, 12, 12),
         {"OR 2 - ORTHO@9:00 AM: APPENDECTOMY - DR. BRANDT"}},
        {"next January", QDate(2027, 1, 4), "Can't view next month's schedule.", QDate(2026, 12, 12),
         {"OR 2 - ORTHO@9:00 AM: APPENDECTOMY - DR. BRANDT"}},
        {"another day of the month", QDate(2026, 12, 20), QString(), QDate(2026, 12, 20),
         {"OR 1 - MAIN@8:00 AM: THYROIDECTOMY"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        inSchedule([&](frmFinal &w) {
            // Gives the request something unsaved, so that an accepted day has a reason to ask and
            // a refused one has something to keep.
            w.scheduleTab->txtScheduleRemarks->setPlainText(QStringLiteral("TYPED BEFORE THE PICK"));
            // setSelectedDate does not emit clicked, so the signal is sent separately; that click
            // is what the tab answers to. On a refusal the tab has to set the calendar back to 12
            // December itself.
            w.scheduleTab->MonthView1->setSelectedDate(c.picked);
            // Another day of the month starts a new request: the one typed
            // is asked about first.
            script.answer(c.message.isEmpty() ? ui::vbYes : ui::vbOK);
            emit w.scheduleTab->MonthView1->clicked(c.picked);
            EXPECT_EQ(w.scheduleTab->MonthView1->selectedDate(), c.shownAfter);
            EXPECT_EQ(dayView(w), c.bookings);
            // An accepted day empties the request being typed.
            EXPECT_EQ(w.scheduleTab->txtScheduleRemarks->toPlainText().isEmpty(), c.message.isEmpty());
        });
        if (c.message.isEmpty()) {
            ASSERT_EQ(boxes().size(), 1);
            EXPECT_EQ(boxes()[0].text, QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
        } else {
            ASSERT_EQ(boxes().size(), 1);
            EXPECT_EQ(boxes()[0].text, c.message);
            EXPECT_EQ(boxes()[0].icon, ui::vbInformation);
            EXPECT_EQ(boxes()[0].title, "Notification");
        }
    }
}

TEST_F(ScheduleTabTest, SearchesFillTheCodeAndTheName)
{
    inSchedule([&](frmFinal &w) {
        pickInSearch(QStringLiteral("BRANDT"));
        w.scheduleTab->cmdCoSurgeon2->click();
        // Boxes come in pairs, code then name: 0 and 1 for the surgeon, 4 and 5 for the second
        // co-surgeon.
        EXPECT_EQ(w.scheduleTab->txtSurgeon[4]->text(), "D0102");
        EXPECT_EQ(w.scheduleTab->txtSurgeon[5]->text(), "BRANDT, OLIVER");

        // Typed names are upper-cased, and Enter searches from them.
        QTest::keyClicks(w.scheduleTab->txtSurgeon[1], QStringLiteral("fon"));
        EXPECT_EQ(w.scheduleTab->txtSurgeon[1]->text(), "FON");
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            EXPECT_EQ(search.txtSearch->text(), "FON");
            search.cmdSelect->click();
        });
        // The handler is queued first, since Enter opens the search and does not return until it
        // closes.
        QTest::keyClick(w.scheduleTab->txtSurgeon[1], Qt::Key_Return);
        EXPECT_EQ(w.scheduleTab->txtSurgeon[0]->text(), "D0106");
        EXPECT_EQ(w.scheduleTab->txtSurgeon[1]->text(), "FONTAINE, GREGORY");

        // A search the nurse leaves changes nothing.
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            static_cast<frmCodeSearch &>(list).cmdCancel->click();
        });
        w.scheduleTab->cmdSurgeon->click();
        EXPECT_EQ(w.scheduleTab->txtSurgeon[0]->text(), "D0106");
        // Enter in a code box searches nothing.
        QTest::keyClick(w.scheduleTab->txtSurgeon[2], Qt::Key_Return);
        // No search handler is queued for either key, so nothing is there to answer a list that
        // opened.
        QTest::keyClick(w.scheduleTab->txtAnesthesiologist[0], Qt::Key_Return);

        // The operating room's procedures, by the typed start.
        w.scheduleTab->txtOperation[1]->setText(QStringLiteral("HERN"));
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            EXPECT_EQ(search.Rows().recordCount(), 1);
            search.cmdSelect->click();
        });
        QTest::keyClick(w.scheduleTab->txtOperation[1], Qt::Key_Return);
        EXPECT_EQ(w.scheduleTab->txtOperation[0]->text(), "OR003");
        EXPECT_EQ(w.scheduleTab->txtOperation[1]->text(), "HERNIORRHAPHY, INGUINAL");

        // Typed freely, the procedure is not searched.
        setting(QStringLiteral("ORScheduleProcedureFreeTyping"), QStringLiteral("1"));
        // The setting is written while the tab is open, so it has to be read when Enter is
        // pressed. With no handler queued, a search would go unanswered.
        QTest::keyClick(w.scheduleTab->txtOperation[1], Qt::Key_Return);
    });
}

TEST_F(ScheduleTabTest, TheSaveRefusesWhatIsMissingInOrder)
{
    struct Case
    {
        const char *name;
        std::function<void(frmFinal &)> prepare;
        QString message;
        int icon;
    };
    const auto procedureOnly = [this](frmFinal &w) {
        pickInSearch(QStringLiteral("APPENDECTOMY"));
        w.scheduleTab->cmdProcedure->click();
    };
    const auto procedureAndSurgeon = [this, procedureOnly](frmFinal &w) {
        procedureOnly(w);
        pickInSearch(QStringLiteral("BRANDT"));
        w.scheduleTab->cmdSurgeon->click();
    };
    const QString invalidStart = QStringLiteral("You have entered an invalid Starting Time for the operation.");
    // From the procedure to the start time, a case fills in what the earlier cases were refused
    // for, so the message shown belongs to the first thing still missing.
    const QList<Case> cases{
        {"nothing entered", [](frmFinal &) {}, "Please enter operation procedure.", ui::vbCritical},
        {"a procedure typed, not searched",
         [](frmFinal &w) { w.scheduleTab->txtOperation[1]->setText(QStringLiteral("APPENDECTOMY")); },
         "Please enter operation procedure.", ui::vbCritical},
        {"free typing: five characters",
         [this](frmFinal &w) {
             setting(QStringLiteral("ORScheduleProcedureFreeTyping"), QStringLiteral("1"));
             // Nine characters are typed and five count once the blanks around the word are
             // dropped; BIOPSY in the next case has six and gets through to the surgeon check.
             w.scheduleTab->txtOperation[1]->setText(QStringLiteral("  LYSIS  "));
         },
         "Please enter operation procedure.", ui::vbCritical},
        {"free typing: six characters pass on to the surgeon",
         [this](frmFinal &w) {
             setting(QStringLiteral("ORScheduleProcedureFreeTyping"), QStringLiteral("1"));
             w.scheduleTab->txtOperation[1]->setText(QStringLiteral("BIOPSY"));
         },
         "Please enter surgeon.", ui::vbCritical},
        {"a surgeon typed, not searched",
         [procedureOnly](frmFinal &w) {
             procedureOnly(w);
             // Only the name box is filled. The code in box 0 stays empty, and it is the code that
             // shows a surgeon was searched.
             w.scheduleTab->txtSurgeon[1]->setText(QStringLiteral("BRANDT, OLIVER"));
         },
         "Please enter surgeon.", ui::vbCritical},
        {"no clearance surgeon where one is asked",
         [this, procedureAndSurgeon](frmFinal &w) {
             setting(QStringLiteral("NurseSchedClrSurgeon"), QStringLiteral("1"));
             procedureAndSurgeon(w);
             w.scheduleTab->dtpSchedule[0]->setValue(QDate(2026, 12, 14));
         },
         "Please enter clearance surgeon.", ui::vbCritical},
        {"a start already past",
         [procedureAndSurgeon](frmFinal &w) {
             procedureAndSurgeon(w);
             // The request stays on 12 December, where the server stands at 10:00 AM, so 9:00 AM
             // is an hour late.
             w.scheduleTab->cboStartTime->setEditText(QStringLiteral("9:00:00 AM"));
         },
         invalidStart, ui::vbCritical},
        {"the hour now is already past",
         [this, procedureAndSurgeon](frmFinal &w) {
             procedureAndSurgeon(w);
             // The box still says 10:00:00 AM from the opening while the server has moved on to
             // 10:20, so the start is compared with the server's clock at the time of the save.
             serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 20)));
         },
         invalidStart, ui::vbCritical},
        {"a start that is no time",
         [procedureAndSurgeon](frmFinal &w) {
             procedureAndSurgeon(w);
             w.scheduleTab->dtpSchedule[0]->setValue(QDate(2026, 12, 14));
             // The date lies ahead, so what is refused is the text itself. Words such as on call
             // pm are accepted in the next test, which means free text is not let through in
             // general.
             w.scheduleTab->cboStartTime->setEditText(QStringLiteral("AFTER LUNCH"));
         },
         invalidStart, ui::vbCritical},
        {"a patient the operating room has cleared",
         [this, procedureAndSurgeon](frmFinal &w) {
             procedureAndSurgeon(w);
             // Written after the workspace has opened, so the clearance has to be looked up at the
             // save.
             db.insert(QStringLiteral("STATION..tbNurseClearance"),
                         QVariantMap{{QStringLiteral("IDNum"), kPatient},
                                     {QStringLiteral("RevenueID"), QStringLiteral("OR")},
                                     {QStringLiteral("ClearDate"), QStringLiteral("2026-12-11 16:00:00")}});
         },
         "Patient is already cleared by (Operating Room Department). If you have requests to make, please notify "
         "the Billing staff immediately for further instructions.",
         ui::vbInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases leave settings, clearances and a moved clock behind, and these could refuse
        // the next case for the wrong reason.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field IN ('ORScheduleProcedureFreeTyping', "
                               "'NurseSchedClrSurgeon')"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseClearance"));
        serverClock.set(modStart::ServerDate);
        script.clearShown();
        const int showings = signature.showings();
        inSchedule([&](frmFinal &w) {
            c.prepare(w);
            const QString procedure = w.scheduleTab->txtOperation[1]->text();
            const QString surgeon = w.scheduleTab->txtSurgeon[1]->text();
            const QString start = w.scheduleTab->cboStartTime->currentText();
            // Drops what the opening and the searches recorded, so that the one box counted below
            // comes from the save.
            script.clearShown();
            script.answer(ui::vbOK);
            w.scheduleTab->cmdSaveSchedule[0]->click();
            ASSERT_EQ(boxes().size(), 1);
            EXPECT_EQ(boxes()[0].text, c.message);
            EXPECT_EQ(boxes()[0].icon, c.icon);
            EXPECT_EQ(boxes()[0].title, "Notification");
            // Nothing the nurse entered is lost.
            EXPECT_EQ(w.scheduleTab->txtOperation[1]->text(), procedure);
            EXPECT_EQ(w.scheduleTab->txtSurgeon[1]->text(), surgeon);
            EXPECT_EQ(w.scheduleTab->cboStartTime->currentText(), start);
        });
        // An unchanged count shows that the nurse is not asked to sign a request that is refused.
        EXPECT_EQ(signature.showings(), showings);
        EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbORScheduleRequest")), 0);
    }
}

TEST_F(ScheduleTabTest, TheRequestGoesWithItsValuesInOrder)
{
    struct Case
    {
        const char *name;
        bool clearanceSurgeon;
        QString startTime;
        QString start;        // arguments 1 and 3
        QString nonClockTime; // argument 27
    };
    // A start that reads as a clock time is joined to the date just as typed, so 1:30 pm keeps its
    // small letters. The other accepted entries send the date at 00:00:00 and travel in argument
    // 27.
    const QList<Case> cases{
        {"a clock time", false, "1:00:00 PM", "12/14/2026 1:00:00 PM", ""},
        {"a typed clock time as it stands", false, "1:30 pm", "12/14/2026 1:30 pm", ""},
        {"on call, typed in lower case", false, "on call pm", "12/14/2026 00:00:00", "on call pm"},
        {"an emergency from the list", false, "Emergency!", "12/14/2026 00:00:00", "Emergency!"},
        {"with the clearance surgeon", true, "1:00:00 PM", "12/14/2026 1:00:00 PM", ""},
    };
    captureSaves();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'NurseSchedClrSurgeon'"));
        if (c.clearanceSurgeon)
            setting(QStringLiteral("NurseSchedClrSurgeon"), QStringLiteral("1"));
        saves.clear();
        script.clearShown();
        inSchedule([&](frmFinal &w) {
            fillRequest(w);
            pickInSearch(QStringLiteral("FONTAINE"));
            w.scheduleTab->cmdCoSurgeon1->click();
            pickInSearch(QStringLiteral("KOVAC"));
            w.scheduleTab->cmdCoSurgeon3->click();
            w.scheduleTab->cboStartTime->setEditText(c.startTime);
            w.scheduleTab->txtScheduleRemarks->setPlainText(QStringLiteral("NPO AFTER MIDNIGHT"));
            // Queued before the tick, which opens this form. The search for the clearance surgeon
            // is queued inside, right before its own button, because it opens from this form.
            script.onModal(QStringLiteral("frmOthers"), [this, &c](QDialog &form) {
                auto &others = static_cast<frmOthers &>(form);
                // An option is sent as its index plus one, with 0 for a group left alone: opt1[1]
                // becomes the 2 in argument 20, opt4[0] the 1 in argument 23, and the untouched
                // opt2 the 0 in argument 21.
                others.opt1[1]->click();
                others.opt4[0]->click();
                others.txtBO->setPlainText(QStringLiteral("CLEARED"));
                if (c.clearanceSurgeon) {
                    pickInSearch(QStringLiteral("JESSOP"));
                    others.cmdSurgeon->click();
                } else {
                    others.opt3[0]->click();
                    others.txtBlood->setPlainText(QStringLiteral("2 UNITS ON HOLD"));
                }
                others.cmdExit->click();
            });
            w.scheduleTab->chkClearance->click();
            EXPECT_TRUE(w.scheduleTab->chkClearance->isChecked());
            script.answer(ui::vbOK);
            w.scheduleTab->cmdSaveSchedule[0]->click();

            // Saved, told, and the request frame is empty again.
            EXPECT_EQ(script.messages().last(), "Request for schedule of operation saved.");
            EXPECT_TRUE(w.scheduleTab->txtOperation[1]->text().isEmpty());
            EXPECT_TRUE(w.scheduleTab->txtSurgeon[0]->text().isEmpty());
            EXPECT_TRUE(w.scheduleTab->txtScheduleRemarks->toPlainText().isEmpty());
            EXPECT_FALSE(w.scheduleTab->chkClearance->isChecked());
        });
        ASSERT_EQ(saves.size(), 1);
        // The values are compared by position. Co-surgeons 1 and 3 are given and 2 is left out, so
        // D0106 must stand in place 15 and D0111 in place 19 with blanks between them, and a value
        // that slipped by one would show.
        QStringList expected{c.start,
                             "Patient Name :DRUMMOND, ALASTAIR IAN Procedure :APPENDECTOMY "
                                 "Surgeon:BRANDT, OLIVER Anesthesiologist :IBARRA, LUCIA ",
                             c.start,
                             kPatient,
                             kSigningNurse,
                             "OR001",
                             "D0102",
                             "D0109",
                             kHospNum,
                             "4SW",
                             "NPO AFTER MIDNIGHT",
                             "",
                             "",
                             "",
                             "D0106",
                             "",
                             "",
                             "",
                             "D0111",
                             "2",
                             "0",
                             c.clearanceSurgeon ? "0" : "1",
                             "1",
                             c.clearanceSurgeon ? "" : "2 UNITS ON HOLD",
                             "CLEARED",
                             "APPENDECTOMY",
                             c.nonClockTime};
        // The clearance surgeon adds arguments 28 and 29. Without the setting the call ends at 27,
        // so the list compares the length as well as the values.
        if (c.clearanceSurgeon)
            expected << "" << "D0110";
        EXPECT_EQ(texts(saves[0]), expected);
    }
}

TEST_F(ScheduleTabTest, ApostrophesLandAsTyped)
{
    // The doubled apostrophe is SQL's way of writing one inside a literal; the stored name is
    // O'NEIL.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'O''NEIL' WHERE HospNum = ?"), {kHospNum});
    inSchedule([&](frmFinal &w) {
        setting(QStringLiteral("ORScheduleProcedureFreeTyping"), QStringLiteral("1"));
        fillRequest(w);
        // fillRequest() leaves the code OR001 of the procedure it picked. It is cleared so that
        // the typed procedure goes without a code, which free typing allows.
        w.scheduleTab->txtOperation[0]->clear();
        w.scheduleTab->txtOperation[1]->setText(QStringLiteral("SURGEON'S KNOT REPAIR"));
        w.scheduleTab->txtScheduleRemarks->setPlainText(QStringLiteral("PATIENT'S CONSENT SIGNED"));
        script.answer(ui::vbOK);
        w.scheduleTab->cmdSaveSchedule[0]->click();
    });
    EXPECT_EQ(script.messages().last(), "Request for schedule of operation saved.");
    db::Recordset row = db.rows(QStringLiteral("SCHEDULE..tbORScheduleRequest"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_TRUE(row.text("Summary").startsWith("Patient Name :O'NEIL, "));
    EXPECT_TRUE(row.text("Summary").contains("Procedure :SURGEON'S KNOT REPAIR "));
    EXPECT_EQ(row.text("ProcedureName"), "SURGEON'S KNOT REPAIR");
    EXPECT_EQ(row.text("ProcedureID"), "");
    EXPECT_EQ(row.text("Remarks"), "PATIENT'S CONSENT SIGNED");
    EXPECT_EQ(testsupport::storedText(row.field("ScheduleDate")), "2026-12-14 13:00:00");
    EXPECT_EQ(row.text("IDNum"), kPatient);
    EXPECT_EQ(row.text("UserID"), kSigningNurse);
    EXPECT_EQ(row.text("StationID"), "4SW");
}

// The request chosen as a deadlock's victim: undone whole inside its own
// transaction and sent once more, it is stored once and told saved.
TEST_F(ScheduleTabTest, ADeadlockedRequestIsSentOnceMoreAndStoredOnce)
{
    inSchedule([&](frmFinal &w) {
        fillRequest(w);
        script.answer(ui::vbOK);
        // Set up after fillRequest(), so that the statements it watches start with the save. It
        // picks out the insert by its text and is gone at the end of the block.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("INSERT INTO \"SCHEDULE.tbORScheduleRequest\""),
                                            db::FaultKind::Deadlock);
        w.scheduleTab->cmdSaveSchedule[0]->click();
        // One deadlock and no second one: the repeated insert has to get through, and the single
        // row counted at the end shows that the first attempt left nothing behind.
        EXPECT_EQ(fault.met(), 1);
        // Run again as a whole transaction, not as the one statement.
        EXPECT_EQ(fault.texts().filter(QRegularExpression(QStringLiteral("^BEGIN"))).size(), 2)
            << fault.texts().join(u'\n').toStdString();
    });
    EXPECT_EQ(script.messages().last(), "Request for schedule of operation saved.");
    EXPECT_EQ(db.rows(QStringLiteral("SCHEDULE..tbORScheduleRequest")).recordCount(), 1);
}

TEST_F(ScheduleTabTest, AnAbandonedValidationAsksWhetherToGoOn)
{
    const QString question =
        QStringLiteral("Selected charge(s) will not be saved. \r\nAre you sure you want to request schedule?");

    // Yes: the validation again, then the save.
    std::optional<testsupport::Signature> signing;
    // The answers are used in turn: nullopt is a signature box left without signing, and the
    // second is the nurse signing after she said Yes to going on.
    signing.emplace(std::initializer_list<testsupport::Signature::Answer>{std::nullopt,
                                                                          modUserChecks::Signer{kSigningNurse, {}, {}}});
    inSchedule([&](frmFinal &w) {
        fillRequest(w);
        script.clearShown();
        script.answer(ui::vbYes).answer(ui::vbOK);
        w.scheduleTab->cmdSaveSchedule[0]->click();
    });
    ASSERT_EQ(script.messages(), QStringList({question, "Request for schedule of operation saved."}));
    EXPECT_EQ(boxes()[0].icon, ui::vbQuestion);
    EXPECT_EQ(boxes()[0].buttons, ui::vbYesNo);
    EXPECT_EQ(boxes()[0].title, "Confirmation");
    EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbORScheduleRequest")), 1);

    // No: nothing written, nothing lost.
    signing.reset();
    // A lone nullopt means she leaves the signature again; after No there is no second request for
    // it.
    signing.emplace(std::nullopt);
    inSchedule([&](frmFinal &w) {
        fillRequest(w);
        script.clearShown();
        script.answer(ui::vbNo);
        w.scheduleTab->cmdSaveSchedule[0]->click();
        EXPECT_EQ(script.messages(), QStringList({question}));
        EXPECT_EQ(w.scheduleTab->txtOperation[0]->text(), "OR001");
    });
    // Still the one row from the first half, which shares this database.
    EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbORScheduleRequest")), 1);
}

TEST_F(ScheduleTabTest, ClearancesStayWithTheirPatient)
{
    setting(QStringLiteral("NurseSchedClrSurgeon"), QStringLiteral("1"));
    // The first patient's clearances and clearance surgeon, entered and
    // neither saved nor unticked.
    inSchedule([&](frmFinal &w) {
        script.onModal(QStringLiteral("frmOthers"), [this](QDialog &form) {
            auto &others = static_cast<frmOthers &>(form);
            others.opt1[0]->click();
            others.opt2[1]->click();
            others.txtBO->setPlainText(QStringLiteral("FOR THE FIRST PATIENT"));
            pickInSearch(QStringLiteral("JESSOP"));
            others.cmdSurgeon->click();
            others.cmdExit->click();
        });
        w.scheduleTab->chkClearance->click();
        // Without this check the rest could pass with nothing to carry over.
        ASSERT_EQ(w.scheduleTab->GivenClearances().surgeon, "D0110");
    });

    // The next patient starts without them: the clearance surgeon is asked
    // for again, and nothing of the first patient's goes.
    inSchedule(QStringLiteral("2610424"), QStringLiteral("00383957"), [&](frmFinal &w) {
        EXPECT_FALSE(w.scheduleTab->chkClearance->isChecked());
        EXPECT_EQ(w.scheduleTab->GivenClearances().con, 0);
        EXPECT_EQ(w.scheduleTab->GivenClearances().bo, 0);
        EXPECT_TRUE(w.scheduleTab->GivenClearances().boRemarks.isEmpty());
        // Completes the request except for the clearance surgeon, so that the refusal can only
        // mean that D0110 did not come over from the first patient.
        fillRequest(w);
        script.clearShown();
        script.answer(ui::vbOK);
        w.scheduleTab->cmdSaveSchedule[0]->click();
        EXPECT_EQ(script.messages(), QStringList({"Please enter clearance surgeon."}));
    });
    EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbORScheduleRequest")), 0);

    // Unticking forgets the clearances but keeps the clearance surgeon, and
    // what goes is what the ticked box holds.
    inSchedule(QStringLiteral("2610424"), QStringLiteral("00383957"), [&](frmFinal &w) {
        script.onModal(QStringLiteral("frmOthers"), [this](QDialog &form) {
            auto &others = static_cast<frmOthers &>(form);
            others.opt3[1]->click();
            pickInSearch(QStringLiteral("JESSOP"));
            others.cmdSurgeon->click();
            others.cmdExit->click();
        });
        w.scheduleTab->chkClearance->click();
        // The first click ticks the box and opens the form, the second unticks it and opens
        // nothing, as no handler is queued for it. opt3[1] would have given 2 for the blood
        // clearance, and 0 is what is left.
        w.scheduleTab->chkClearance->click();
        EXPECT_EQ(w.scheduleTab->GivenClearances().blood, 0);
        EXPECT_EQ(w.scheduleTab->GivenClearances().surgeon, "D0110");
        fillRequest(w);
        script.answer(ui::vbOK);
        w.scheduleTab->cmdSaveSchedule[0]->click();
    });
    db::Recordset row = db.rows(QStringLiteral("SCHEDULE..tbORScheduleRequest"));
    // One row in all, since the earlier request was refused. The surgeon is stored although the
    // clearances beside it are 0.
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("IDNum"), "2610424");
    EXPECT_EQ(row.field("CONClearance").toInt(), 0);
    EXPECT_EQ(row.field("BOClearance").toInt(), 0);
    EXPECT_EQ(row.field("BloodClearance").toInt(), 0);
    EXPECT_EQ(row.text("BORemarks"), "");
    EXPECT_EQ(row.text("ClearanceSurgeonID"), "D0110");
}

// A request for an operation schedule while the database fails under it:
// the fault sweep of support/SaveFaults.h through the tab's Save. The request
// is stored once and told saved, or nothing is stored, the nurse is told so
// and her request stays in the frame for Save.
TEST_F(ScheduleTabTest, EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce)
{
    // What escapes the Save is told as the running program tells it.
    modStart::InstallErrorReporter();
    inSchedule([&](frmFinal &w) {
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Operation schedule request");
        // Sets the boxes directly and runs no search, so no search dialog opens while filling. It
        // puts the full request back each time, because a save that went through has emptied the
        // frame.
        kind.fill = [&] {
            w.scheduleTab->txtOperation[0]->setText(QStringLiteral("OR001"));
            w.scheduleTab->txtOperation[1]->setText(QStringLiteral("APPENDECTOMY"));
            w.scheduleTab->txtSurgeon[0]->setText(QStringLiteral("D0102"));
            w.scheduleTab->txtSurgeon[1]->setText(QStringLiteral("BRANDT, OLIVER"));
            w.scheduleTab->dtpSchedule[0]->setValue(QDate(2026, 12, 14));
            w.scheduleTab->cboStartTime->setEditText(QStringLiteral("1:00:00 PM"));
        };
        kind.clickSave = [&] { w.scheduleTab->cmdSaveSchedule[0]->click(); };
        kind.written = [&] { return db.count(QStringLiteral("SCHEDULE..tbORScheduleRequest")); };
        // The code box tells the two ends apart: a saved request clears it, an unsaved one must
        // leave OR001.
        kind.typingKept = [&] { return w.scheduleTab->txtOperation[0]->text() == QLatin1String("OR001"); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    });
}

} // namespace
