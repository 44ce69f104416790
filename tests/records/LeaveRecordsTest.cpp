/*
 * Drives the records windows as a nurse would and checks when leaving one asks about unsaved
 * typing. A table built by the fixture describes each window through small callables that open it,
 * find its close button and type into it, and the sweep test runs each row through the ways of
 * leaving listed for it. The callable that types hands back a reader, so the test can compare what
 * was typed before and after a refused leave. Answers to message boxes are queued on the fixture's
 * script before the action that raises the box, and the messages shown pile up there until
 * cleared. The remaining tests cover saving before leaving, changing the sheet's date and
 * cancelling the compliance dialog.
 */
#include "records/RecordsFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "records/frmAddCodeBlue.h"
#include "records/frmCBGResult.h"
#include "records/frmCodeBlue.h"
#include "records/frmDocCompliance.h"
#include "records/frmDoctors.h"
#include "records/frmDailyMonitoring.h"
#include "records/frmFluid.h"
#include "records/frmHAMA.h"
#include "records/frmHtWt.h"
#include "records/frmLevelCare.h"
#include "records/frmMedQuantity.h"
#include "records/frmMedicationRecord.h"
#include "records/frmNursePreopChecklist.h"
#include "records/frmPreAnesthetic.h"
#include "records/frmPrecautions.h"
#include "records/frmSurgicalTreatment.h"
#include "records/SupervisorSheet.h"
#include "records/frmVitalsSignsRemarks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The default question of a RecordWindow. Messages are compared as whole strings, so the two
// spaces after the full stop matter.
const QString kQuestion = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
// Asked by the glucose entry once something is typed; the confirmation below takes its place while
// nothing is.
const QString kCbgQuestion = QStringLiteral("Unsaved data will be lost. Would you like to continue?");
const QString kCbgConfirmation = QStringLiteral("No unsaved data will be lost. Would you like to close CBG Result Entry?");
// The line breaks are carriage return and line feed pairs, and the comparison is exact, so a bare
// line feed would not match.
const QString kLevelCareQuestion = QStringLiteral("Unsaved changes will be lost.\r\n\r\nWould you like to close this window?");

/// How a nurse leaves a window.
enum class Way { Close, Escape, WindowX };

// Names the way in the failure trace of the sweep, where one window fails or passes separately for
// each way.
const char *wayName(Way way)
{
    // There is no default case, so a value added to Way has to be given its own name here; until
    // then it falls through to the empty string below.
    switch (way) {
    case Way::Close:
        return "Close";
    case Way::Escape:
        return "Escape";
    case Way::WindowX:
        return "the window's X";
    }
    // Reached only by a value outside the cases above; it keeps every path returning a valid
    // string, which matters because the caller appends the result to a std::string.
    return "";
}

/// A records window: how it opens for DRUMMOND, its own Close button, what
/// a nurse types into it (answering the box that reads it back), and the
/// ways it can be left while it holds that typing.
struct RecordWindow
{
    // Shown in the failure trace, so two rows for the same form need different names to be told
    // apart.
    const char *name;
    // Takes the base fixture because LeaveRecordsTest is not declared yet at this point; the
    // callables cast it back down. It has to return a form that is already shown.
    std::function<ui::Form &(RecordsTest &)> open;
    // Looked up from the form each time rather than stored, since the sweep opens the window
    // afresh for each way and a kept pointer would belong to an earlier opening.
    std::function<QAbstractButton *(ui::Form &)> closeButton;
    /// Types the entry; answers what it typed as it now reads.
    std::function<std::function<QString()>(ui::Form &)> type;
    // Rows that give no list are tried all three ways. A window that asks or waits by its own rule
    // at Close and Escape narrows this to the X, because the sweep expects an untouched window
    // without a confirmation to leave silently.
    std::vector<Way> ways{Way::Close, Way::Escape, Way::WindowX};
    /// The window's own question where it has one.
    QString question = kQuestion;
    /// What a window that confirms every leave asks at Close and Escape when
    /// nothing would be lost (answered Yes); empty for the others.
    QString confirmation = {};
};

// Holds the helpers that open, leave and inspect a window, and the table the sweep test runs
// through.
class LeaveRecordsTest : public RecordsTest
{
protected:
    // Opens form F without a modal loop, so the test body keeps control and can type, leave and
    // look at the window in turn. The form is owned elsewhere: the caller gets a reference that
    // must not be used once the window has been deleted.
    template <class F>
    F &shown(const std::function<void(F &)> &prepare = {})
    {
        // The same accessor the program uses for its forms, so a window left over from an earlier
        // step must be gone before a fresh one is wanted.
        F &form = ui::form<F>();
        // An empty std::function tests false, so forms that need no patient can be opened with no
        // argument. Preparation comes before show() so that the patient or charge is already set
        // when the form is first displayed.
        if (prepare)
            prepare(form);
        form.show();
        // Lets the show and any queued start-up work finish before the first key or click arrives.
        QCoreApplication::processEvents();
        return form;
    }

    // Performs one way of leaving and returns after pending events have run. The button is used
    // only for Way::Close, so it plays no part in rows limited to the X. Any box the leave raises
    // is answered from the script, so the answer must be queued before this call.
    static void leaveBy(ui::Form &form, QAbstractButton *close, Way way)
    {
        switch (way) {
        case Way::Close:
            close->click();
            break;
        case Way::Escape:
            // The key goes to the form itself, not to the box that was typed in, so the form's own
            // handling of Escape is what gets tested.
            QTest::keyClick(&form, Qt::Key_Escape);
            break;
        case Way::WindowX:
            // QWidget::close() sends the same close event as the title bar's X, which lets the
            // form refuse it.
            form.close();
            break;
        }
        // Work the leave has queued runs here, so that isOpen afterwards sees the settled state.
        QCoreApplication::processEvents();
    }

    // Takes a QPointer because the form may have been destroyed by the leave; a plain pointer
    // would dangle.
    static bool isOpen(const QPointer<ui::Form> &form)
    {
        // The order matters: QPointer turns null when its object is destroyed, and that test must
        // come before the form is touched. A form that still exists but is hidden or being
        // unloaded counts as left.
        return form && form->isVisible() && !ui::Forms::isUnloading(form.data());
    }

    // Builds the table. Each callable casts the fixture or form it receives without a check, so a
    // row must pair an opener with callables written for that same form, and the table may only be
    // used with a LeaveRecordsTest.
    std::vector<RecordWindow> windows()
    {
        // Types real key strokes into a line edit, so validators and key handling take part, and
        // returns a reader for the box. The reader holds the bare pointer and is valid only while
        // the form lives. Callables that use this helper capture it by value, because it is a
        // local that ends when windows() returns.
        const auto typeInto = [](QLineEdit *box, const char *text) {
            box->setFocus();
            QTest::keyClicks(box, QString::fromLatin1(text));
            return std::function<QString()>([box] { return box->text(); });
        };
        // Rows are filled by position: name, open, closeButton, type, ways, question,
        // confirmation. Trailing fields left out take their defaults, so a row with its own
        // question has to spell out its ways first, even when they are all three.
        return {
            {"medication record",
             [](RecordsTest &t) -> ui::Form & {
                 // The cast holds because the sweep passes its own fixture. The inner callable may
                 // capture it by reference since shown() runs it before returning.
                 return static_cast<LeaveRecordsTest &>(t).shown<frmMedicationRecord>(
                     [&t](frmMedicationRecord &f) { f.setPatient(static_cast<LeaveRecordsTest &>(t).patient); });
             },
             [](ui::Form &f) { return static_cast<frmMedicationRecord &>(f).cmdClose; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmMedicationRecord &>(f).txtOralDrugsDetails[1], "1 TAB"); }},
            {"pre-operative checklist",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmNursePreopChecklist>(
                     [&t](frmNursePreopChecklist &f) { f.pstrIDNum = static_cast<LeaveRecordsTest &>(t).patient.IdNum; });
             },
             [](ui::Form &f) { return static_cast<frmNursePreopChecklist &>(f).Command1[0]; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmNursePreopChecklist &>(f).txtOperation, "APPENDECTOMY"); }},
            {"pre-anesthetic evaluation",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmPreAnesthetic>(
                     [&t](frmPreAnesthetic &f) { f.setIdNum(static_cast<LeaveRecordsTest &>(t).patient.IdNum); });
             },
             [](ui::Form &f) { return static_cast<frmPreAnesthetic &>(f).Command1[0]; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmPreAnesthetic &>(f).txtOperation, "HERNIORRHAPHY"); }},
            {"against medical advice",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmHAMA>(
                     [&t](frmHAMA &f) { f.IdNum = static_cast<LeaveRecordsTest &>(t).patient.IdNum; });
             },
             [](ui::Form &f) { return static_cast<frmHAMA &>(f).cmdButton[1]; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmHAMA &>(f).txtReasonHAMA, "FINANCIAL"); }},
            {"surgical consent",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmSurgicalTreatment>(
                     [&t](frmSurgicalTreatment &f) { f.IdNum = static_cast<LeaveRecordsTest &>(t).patient.IdNum; });
             },
             [](ui::Form &f) { return static_cast<frmSurgicalTreatment &>(f).cmdButton[1]; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmSurgicalTreatment &>(f).txtException, "SPINAL"); }},
            {"fluid intake and output",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmFluid>(
                     [&t](frmFluid &f) { f.IdNum = static_cast<LeaveRecordsTest &>(t).patient.IdNum; });
             },
             [](ui::Form &f) { return static_cast<frmFluid &>(f).Command1[0]; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmFluid &>(f).txtOral[1], "250"); }},
            {"supervisor's sheet, a supervisor named",
             [](RecordsTest &t) -> ui::Form & { return static_cast<LeaveRecordsTest &>(t).shown<frmDailyMonitoring>(); },
             [](ui::Form &f) { return static_cast<frmDailyMonitoring &>(f).cmdClose; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmDailyMonitoring &>(f).txtSupervisor[0], "REYES"); }},
            {"supervisor's sheet, a count committed with Enter",
             [](RecordsTest &t) -> ui::Form & { return static_cast<LeaveRecordsTest &>(t).shown<frmDailyMonitoring>(); },
             [](ui::Form &f) { return static_cast<frmDailyMonitoring &>(f).cmdClose; },
             [](ui::Form &f) {
                 // Here the typing passes through the entry box into the grid: the current cell is
                 // chosen first, the digit goes into the box, and Enter moves it to row 1, column
                 // 2. The reader therefore looks at the cell, not the box.
                 auto &sheet = static_cast<frmDailyMonitoring &>(f);
                 sheet.grdActivities->setRow(1);
                 sheet.grdActivities->setCol(2);
                 QTest::keyClicks(sheet.txtEntry, QStringLiteral("3"));
                 QTest::keyClick(sheet.txtEntry, Qt::Key_Return);
                 return std::function<QString()>([&sheet] { return sheet.grdActivities->TextMatrix(1, 2); });
             }},
            // While the panel is open, Close and Escape wait (the log's own
            // rule); its X asks.
            {"code blue log, a new event in the panel",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmCodeBlue>(
                     [&t](frmCodeBlue &f) { f.setPatient(static_cast<LeaveRecordsTest &>(t).patient); });
             },
             [](ui::Form &f) { return static_cast<frmCodeBlue &>(f).cmdClose; },
             [](ui::Form &f) {
                 // The panel has to be opened with New before the remark can be typed. The reader
                 // follows the remark, so a leave refused with No must also leave the panel's text
                 // alone.
                 auto &log = static_cast<frmCodeBlue &>(f);
                 log.cmdNew->click();
                 QTest::keyClicks(log.txtRemarks, QStringLiteral("CPR STARTED"));
                 return std::function<QString()>([&log] { return log.txtRemarks->toPlainText(); });
             },
             {Way::WindowX}},
            {"height and weight",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmHtWt>([&t](frmHtWt &f) {
                     f.Patient = static_cast<LeaveRecordsTest &>(t).patient;
                     // Needed only to open the entry; the row reads back the weight typed, not
                     // these values.
                     f.HeaderHeight = QStringLiteral("170");
                     f.HeaderWeight = QStringLiteral("70");
                 });
             },
             [](ui::Form &f) { return static_cast<frmHtWt &>(f).cmdOption[1]; },
             [](ui::Form &f) {
                 QLineEdit *weight = static_cast<frmHtWt &>(f).txtHeight[0];
                 // The box opens with a weight already in it. Selecting it makes the typed 72
                 // replace that text; otherwise the digits would be joined to it.
                 weight->selectAll();
                 QTest::keyClicks(weight, QStringLiteral("72"));
                 return std::function<QString()>([weight] { return weight->text(); });
             }},
            {"precautions, edited",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmPrecautions>(
                     [&t](frmPrecautions &f) { f.Patient = static_cast<LeaveRecordsTest &>(t).patient; });
             },
             [](ui::Form &f) { return static_cast<frmPrecautions &>(f).cmdBtn[0]; },
             [](ui::Form &f) {
                 auto &form = static_cast<frmPrecautions &>(f);
                 // Editing is started with this button before any key is sent; Close is the other
                 // button of the same array, index 0.
                 form.cmdBtn[1]->click();
                 QTest::keyClicks(form.txtPrecautions, QStringLiteral("CONTACT"));
                 return std::function<QString()>([&form] { return form.txtPrecautions->toPlainText(); });
             }},
            {"code blue event dialog",
             [](RecordsTest &t) -> ui::Form & { return static_cast<LeaveRecordsTest &>(t).shown<frmAddCodeBlue>(); },
             [](ui::Form &f) { return static_cast<frmAddCodeBlue &>(f).cmdSave[1]; },
             [](ui::Form &f) {
                 auto &entry = static_cast<frmAddCodeBlue &>(f);
                 QTest::keyClicks(entry.txtRemarks, QStringLiteral("REVIVED AFTER 2 CYCLES"));
                 return std::function<QString()>([&entry] { return entry.txtRemarks->toPlainText(); });
             }},
            {"vital-sign remarks",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmVitalsSignsRemarks>();
             },
             [](ui::Form &f) { return static_cast<frmVitalsSignsRemarks &>(f).cmdCancel; },
             [](ui::Form &f) {
                 auto &remarks = static_cast<frmVitalsSignsRemarks &>(f);
                 QTest::keyClicks(remarks.txtVitalRemarks, QStringLiteral("AFTER MEALS"));
                 return std::function<QString()>([&remarks] { return remarks.txtVitalRemarks->toPlainText(); });
             }},
            {"advanced quantity entry",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmMedQuantity>([&t](frmMedQuantity &f) {
                     f.IdNum = static_cast<LeaveRecordsTest &>(t).patient.IdNum;
                     f.DrugID = QStringLiteral("PH-OMEP40");
                 });
             },
             [](ui::Form &f) { return static_cast<frmMedQuantity &>(f).cmdClose; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmMedQuantity &>(f).txtUnit, "ML"); }},
            // Its Cancel (and Escape, which presses it) asks even untouched,
            // in the dialog's words; its X asks only over a typed note.
            {"doctor's order compliance",
             [](RecordsTest &t) -> ui::Form & {
                 // Only the X is listed for this window. An untouched Cancel asks here, while the
                 // sweep expects silence from a row without a confirmation; Cancel over a typed
                 // note has its own test further down.
                 return static_cast<LeaveRecordsTest &>(t).shown<frmDocCompliance>(
                     [](frmDocCompliance &f) { f.TransNum = QStringLiteral("999"); });
             },
             [](ui::Form &f) { return static_cast<frmDocCompliance &>(f).cmdInput[0]; },
             [](ui::Form &f) {
                 auto &compliance = static_cast<frmDocCompliance &>(f);
                 QTest::keyClicks(compliance.txtNurseCompliance, QStringLiteral("GIVEN"));
                 return std::function<QString()>([&compliance] { return compliance.txtNurseCompliance->toPlainText(); });
             },
             {Way::WindowX},
             QStringLiteral("Are you sure you want to leave Doc Orders?")},
            {"the patient's doctors",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmDoctors>([&t](frmDoctors &f) {
                     f.SMSMode = false;
                     f.IdNum = static_cast<LeaveRecordsTest &>(t).patient.IdNum;
                 });
             },
             [](ui::Form &f) { return static_cast<frmDoctors &>(f).cmdOption[1]; },
             [](ui::Form &f) {
                 QLineEdit *code = static_cast<frmDoctors &>(f).txtDoctor[2];
                 code->setFocus();
                 QTest::keyClicks(code, QStringLiteral("D0101"));
                 return std::function<QString()>([code] { return code->text(); });
             }},
            // Its Close (and Escape, which presses it) confirms every leave;
            // over a typed result it asks that once, and so does its X.
            {"glucose result entry, a result",
             [](RecordsTest &t) -> ui::Form & {
                 // The same form appears in two rows, one typing only a result and one only a
                 // remark, so each field is shown to count as unsaved work by itself.
                 return static_cast<LeaveRecordsTest &>(t).shown<frmCBGResult>([&t](frmCBGResult &f) {
                     f.setCharge(static_cast<LeaveRecordsTest &>(t).patient, QStringLiteral("CBG-009001"));
                 });
             },
             [](ui::Form &f) { return static_cast<frmCBGResult &>(f).cmdClose; },
             [typeInto](ui::Form &f) { return typeInto(static_cast<frmCBGResult &>(f).txtResult, "7.4"); },
             {Way::Close, Way::Escape, Way::WindowX},
             kCbgQuestion,
             kCbgConfirmation},
            {"glucose result entry, a remark",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmCBGResult>([&t](frmCBGResult &f) {
                     f.setCharge(static_cast<LeaveRecordsTest &>(t).patient, QStringLiteral("CBG-009001"));
                 });
             },
             [](ui::Form &f) { return static_cast<frmCBGResult &>(f).cmdClose; },
             [](ui::Form &f) {
                 // The result box stays empty here, so the question can come only from the remark.
                 auto &entry = static_cast<frmCBGResult &>(f);
                 entry.txtRemarks->setFocus();
                 QTest::keyClicks(entry.txtRemarks, QStringLiteral("BEFORE BREAKFAST"));
                 return std::function<QString()>([&entry] { return entry.txtRemarks->toPlainText(); });
             },
             {Way::Close, Way::Escape, Way::WindowX},
             kCbgQuestion,
             kCbgConfirmation},
            {"level of care, a new entry's shift and level",
             [](RecordsTest &t) -> ui::Form & {
                 return static_cast<LeaveRecordsTest &>(t).shown<frmLevelCare>(
                     [&t](frmLevelCare &f) { f.setPatient(static_cast<LeaveRecordsTest &>(t).patient); });
             },
             [](ui::Form &f) { return static_cast<frmLevelCare &>(f).Close; },
             [](ui::Form &f) {
                 auto &care = static_cast<frmLevelCare &>(f);
                 // Picks the last shift in the list. With an empty list the index would be -1 and
                 // the text empty, which the sweep's check for non-empty typing would catch.
                 care.cboShift->setCurrentIndex(care.cboShift->count() - 1);
                 care.optLevel[2]->click();
                 return std::function<QString()>([&care] {
                     // Folds two choices into one string: the shift's text while the level is
                     // still chosen, otherwise empty. Losing either one after a No changes the
                     // string and fails the comparison.
                     return care.optLevel[2]->isChecked() ? care.cboShift->currentText() : QString();
                 });
             },
             {Way::Close, Way::Escape, Way::WindowX},
             kLevelCareQuestion},
        };
    }
};

// Every records window that takes typing leaves through the one question:
// untouched it goes at once; typed, each way out asks, No keeps the window
// and what was typed, Yes leaves it.
TEST_F(LeaveRecordsTest, TypedWorkIsAskedAboutEveryWayOut)
{
    // Each pair of window and way gets two openings: one left untouched, then one typed into,
    // refused with No and finally left with Yes.
    for (const RecordWindow &window : windows()) {
        for (const Way way : window.ways) {
            SCOPED_TRACE(std::string(window.name) + ", " + wayName(way));
            // Messages of the previous pair would otherwise be counted in this one.
            script.clearShown();
            {
                // A window that confirms every leave asks its confirmation
                // at Close and Escape, never at its X.
                const bool confirms = !window.confirmation.isEmpty() && way != Way::WindowX;
                // Held in a QPointer because the leave below may delete the form, and isOpen has
                // to be able to ask about it afterwards.
                QPointer<ui::Form> form = &window.open(*this);
                // Queued only where a box is expected; an answer left unused could be taken by a
                // later question.
                if (confirms)
                    script.answer(ui::vbYes);
                leaveBy(*form, window.closeButton(*form), way);
                EXPECT_FALSE(isOpen(form)) << "untouched, it leaves at once";
                // An exact list, so a second box or an unexpected one fails as well as a missing
                // one.
                EXPECT_EQ(script.messages(), confirms ? QStringList{window.confirmation} : QStringList{})
                    << "nothing to lose, nothing asked";
                script.clearShown();
            }
            // Qt does not run deleteLater deletions from processEvents called in a test body, so
            // they are forced here. A form waiting for deletion is then gone before the same type
            // is opened again below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QPointer<ui::Form> form = &window.open(*this);
            // The reader is called once now and once after the refused leave; it must not be
            // called after the Yes, when its widget may be gone.
            const std::function<QString()> typed = window.type(*form);
            const QString before = typed();
            // If the keys had not reached the box, comparing empty with empty would pass and prove
            // nothing.
            ASSERT_FALSE(before.isEmpty());

            script.answer(ui::vbNo);
            leaveBy(*form, window.closeButton(*form), way);
            // An assertion that stops the test, because the lines below dereference the form and
            // read its widget.
            ASSERT_TRUE(isOpen(form)) << "No keeps the window";
            EXPECT_EQ(typed(), before) << "and what was typed";
            // Exactly one question, and the window's own: a confirming window must not add its
            // confirmation when there is typing to lose.
            EXPECT_EQ(script.messages(), QStringList{window.question});

            script.answer(ui::vbYes);
            leaveBy(*form, window.closeButton(*form), way);
            EXPECT_FALSE(isOpen(form)) << "Yes leaves";
            // The list was not cleared after the No, so two entries mean one question per attempt.
            // A window that asked twice on its way out would show three.
            EXPECT_EQ(script.messages(), (QStringList{window.question, window.question}));
            // Clears the form away before the next way opens the same type.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A window just saved has nothing to lose: it leaves without the question.
// The fluid sheet saves one shift at a time, so another shift's typing is
// still asked about.
TEST_F(LeaveRecordsTest, JustSavedLeavesUnasked)
{
    {
        // Scoped so that the reference is out of reach before the deferred deletion after the
        // block.
        auto &sheet = shown<frmDailyMonitoring>();
        sheet.txtSupervisor[0]->setText(QStringLiteral("REYES, ANA"));
        // Answers the box that the save shows.
        script.answer(ui::vbOK);
        sheet.cmdSave->click();
        // Drops the save's message, so the check below sees only what Close asks.
        script.clearShown();
        sheet.cmdClose->click();
        EXPECT_TRUE(script.messages().isEmpty());
        EXPECT_FALSE(sheet.isVisible());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        auto &fluid = shown<frmFluid>([this](frmFluid &f) { f.IdNum = patient.IdNum; });
        // Two shifts are filled but only the first is saved at first, so the sheet is partly saved
        // when Close is pressed.
        fluid.txtOral[0]->setText(QStringLiteral("300"));
        fluid.txtOral[1]->setText(QStringLiteral("250"));
        script.answer(ui::vbOK);
        fluid.cmdSave[0]->click();
        script.clearShown();
        // No keeps the sheet open, which the second half needs in order to save the other shift.
        script.answer(ui::vbNo);
        fluid.Command1[0]->click();
        EXPECT_EQ(script.messages(), QStringList{kQuestion}) << "the second shift is not saved";
        ASSERT_TRUE(fluid.isVisible());
        script.answer(ui::vbOK);
        // With shift 0 already saved, this leaves nothing unsaved, and the same Close button now
        // goes without asking.
        fluid.cmdSave[1]->click();
        script.clearShown();
        fluid.Command1[0]->click();
        EXPECT_TRUE(script.messages().isEmpty());
        EXPECT_FALSE(fluid.isVisible());
    }
}

// Another date replaces the sheet shown: typed counts are asked about
// first, and No keeps them with their date.
TEST_F(LeaveRecordsTest, AnotherDateAsksBeforeTheTypingGoes)
{
    auto &sheet = shown<frmDailyMonitoring>();
    // Read from the sheet's own picker instead of the clock, so both comparisons below rest on the
    // date the sheet really opened with.
    const QDate today = sheet.dtpDate->Value().date();
    sheet.txtSupervisor[1]->setText(QStringLiteral("SANTOS, LEA"));
    script.answer(ui::vbNo);
    // Setting the value raises the question at once. After No the picker must go back by itself,
    // or the typed name would stand under yesterday's date.
    sheet.dtpDate->setValue(QDateTime(today.addDays(-1), QTime(0, 0)));
    EXPECT_EQ(script.messages(), QStringList{kQuestion});
    EXPECT_EQ(sheet.dtpDate->Value().date(), today);
    EXPECT_EQ(sheet.txtSupervisor[1]->text(), QStringLiteral("SANTOS, LEA"));
    script.answer(ui::vbYes);
    // The same change again, now accepted: the sheet moves to the previous day and the name typed
    // for the first date is not carried over.
    sheet.dtpDate->setValue(QDateTime(today.addDays(-1), QTime(0, 0)));
    EXPECT_EQ(sheet.dtpDate->Value().date(), today.addDays(-1));
    EXPECT_TRUE(sheet.txtSupervisor[1]->text().isEmpty());
}

} // namespace

namespace {

// A count typed in the sheet's box and not committed with Enter is the
// supervisor's work: Save puts it in its cell and writes it, and what was
// saved is then nothing to lose.
TEST_F(LeaveRecordsTest, SaveTakesTheCountStillInTheBox)
{
    // The count follows one path through the test: entry box, grid cell, row total, stored text,
    // and back out through unpack.
    auto &sheet = shown<frmDailyMonitoring>();
    sheet.grdActivities->setRow(1);
    sheet.grdActivities->setCol(2);
    QTest::keyClicks(sheet.txtEntry, QStringLiteral("4"));
    // Visibility is asked relative to the grid, so the check is about the entry box being open
    // over it.
    ASSERT_TRUE(sheet.txtEntry->isVisibleTo(sheet.grdActivities));
    // Proves the starting point: without this, a box that commits on each key would make the test
    // pass for the wrong reason.
    ASSERT_TRUE(sheet.grdActivities->TextMatrix(1, 2).isEmpty()) << "not committed with Enter";
    script.answer(ui::vbOK);
    sheet.cmdSave->click();
    EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 2), QStringLiteral("4"));
    // The only count in the row is 4, so its total in column 5 is 4 as well. The text is trimmed
    // because only the number matters here, not any padding around it.
    EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 5).trimmed(), QStringLiteral("4")) << "and counted in its total";
    // Read without a condition, so the first row of the table is taken as the one just saved.
    const db::Recordset stored = db.rows(QStringLiteral("STATION..tbSupervisorActivities"));
    ASSERT_FALSE(stored.eof());
    // The counts are stored packed in a single text; unpacking with the program's own function
    // ties the test to the stored meaning rather than to the format.
    const QList<SupervisorSheet::ActivityCounts> rows = SupervisorSheet::unpack(stored.text(QStringLiteral("Value")));
    ASSERT_FALSE(rows.isEmpty());
    // Grid row 1 is the first activity and column 2 its first count, hence index 0 in both.
    EXPECT_EQ(rows.first().counts[0], QStringLiteral("4"));
    script.clearShown();
    sheet.cmdClose->click();
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_FALSE(sheet.isVisible());
}

// The compliance dialog's Cancel over a typed note asks its own question
// once; No keeps the note.
TEST_F(LeaveRecordsTest, ComplianceCancelAsksOnceOverATypedNote)
{
    // Covers the way out that the sweep leaves aside for this dialog.
    auto &compliance = shown<frmDocCompliance>([](frmDocCompliance &f) { f.TransNum = QStringLiteral("999"); });
    QTest::keyClicks(compliance.txtNurseCompliance, QStringLiteral("GIVEN"));
    script.answer(ui::vbNo);
    compliance.cmdInput[0]->click();
    // One message only: the unsaved-typing question must not follow the dialog's own.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure you want to leave Doc Orders?")});
    EXPECT_TRUE(compliance.isVisible());
    EXPECT_EQ(compliance.txtNurseCompliance->toPlainText(), QStringLiteral("GIVEN"));
    script.answer(ui::vbYes);
    compliance.cmdInput[0]->click();
    // The first question is still in the list, so two in total means the second Cancel asked once.
    EXPECT_EQ(script.messages().size(), 2);
    EXPECT_FALSE(compliance.isVisible());
}

} // namespace
