// Every discharge window that takes typing leaves the same way: with typed
// work not yet saved, each way out (its Close, Escape, the window's X, a
// step that puts the window's work away) asks the window's question, No
// keeps the window and the typing, Yes leaves; untouched, or once saved,
// nothing is asked.

#include "discharge/DischargeFixture.h"

#include "components/ICDCodeSearch.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/DischargeOrderFrame.h"
#include "discharge/DischargeSheet.h"
#include "discharge/DischargeSheetStore.h"
#include "discharge/DischargeWorklist.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDCRInstructionMedicationSheetNew.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmDischargePaidPx.h"
#include "discharge/frmEditDiagnosis.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "discharge/frmHCPTemplate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <vector>

namespace dischargeLeaveQuestionTest {

const QString kSheetQuestion = QStringLiteral("Are you sure to close the window? Unsaved data will be lost.");
// Both texts are compared word for word with the messages the windows show, so a change of wording
// or spacing, such as the two spaces after "entry.", has to be made here and in the window alike.
const QString kEntryQuestion = QStringLiteral("You have unsaved entry.  Do you wish to exit?");

/// One way out of a window.
struct Way
{
    // Goes into the failure trace beside the window's name, to tell which way out broke.
    const char *name;
    // Has to work both on a window with typing and on an untouched one: asksEachWay runs it twice
    // on the first, for No and then Yes, and once on the second. A tabbed window may show a
    // different page in the two cases.
    std::function<void(QDialog &)> leave;
};

/// A window of the table: how it opens, what the nurse types there and
/// whether it is still there, and the ways out it has.
struct Window
{
    // Starts with the form's name as the script knows it. Anything after the first space is only
    // for the reader of a failure, which lets two entries share one form.
    const char *name;
    QString question;
    // Sets what the window needs beforehand and then shows it modally. It runs afresh for each
    // showing, twice for each way out, so whatever it does has to stand being repeated.
    std::function<void()> open;
    std::function<void(QDialog &)> type;
    // Asked after the answer No. In windows with tabs it also checks the page, since typing that
    // survives on a page no longer shown is not what the nurse left.
    std::function<bool(QDialog &)> kept;
    std::vector<Way> ways;
};

// The cast is not checked at run time: the caller must name the class the dialog really has, or a
// base of it. In the table that holds because a window's functions only ever receive the form its
// own entry opened.
template <class Form>
Form &as(QDialog &dialog)
{
    return static_cast<Form &>(dialog);
}

// QWidget::close() sends the dialog a close event, as the title bar's X does, so a window that
// refuses the event stays open here too.
const Way kX{"the window's X", [](QDialog &window) { window.close(); }};

// The box is looked up when the way is taken, not when the table is built: at that time the dialog
// is not open yet, and each showing hands in its own dialog.
Way escapeIn(const char *name, std::function<QWidget *(QDialog &)> box)
{
    return {name, [box](QDialog &window) { QTest::keyClick(box(window), Qt::Key_Escape); }};
}

/// Escape with the focus in a grid, which does there what it does
/// elsewhere in the window.
Way escapeInGrid(const char *name, std::function<ui::FlexGrid *(QDialog &)> grid)
{
    return {name, [grid](QDialog &window) {
                ui::FlexGrid *list = grid(window);
                EXPECT_TRUE(list->isVisible()) << "the grid is where the nurse can reach it";
                list->setFocus();
                // The key goes to the grid's inner view, the widget that has the keyboard when a
                // nurse works in the grid. Sent to the dialog itself, it would pass the grid by
                // and prove nothing about it.
                QTest::keyClick(list->view(), Qt::Key_Escape);
            }};
}

class LeaveQuestionTest : public DischargeTest
{
protected:
    LeaveQuestionTest()
    {
        // The patient is due for discharge and billing printed the order:
        // the sheet lists her and the discharge window lets her go.
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "P"}, {"NoticeDate", "2026-12-12 08:00:00"}});
        // The ICD lookup is shared through modStart, not owned by a form, so it has to be in place
        // and joined to the test's database before a window that uses it opens.
        modStart::ICDSearch = std::make_shared<ICDCodeSearch>();
        modStart::ICDSearch->setActiveConnection(&db.connection());
    }
    ~LeaveQuestionTest() override
    {
        // These values belong to modStart and outlive the test object. Entries of the table and
        // the tests below set them, so they are put back here, or the next test would start with
        // this one's client and case rate choices.
        modStart::ICDSearch.reset();
        modStart::ClientName.clear();
        modStart::DOrderCaseRate = false;
        modStart::UseICDNurseDischarge = false;
    }

    /// Opens the window; `inside` works it while it is shown; answers
    /// whether it was still open when `inside` ended.
    bool with(const Window &window, const std::function<void(QDialog &)> &inside)
    {
        bool open = false;
        // Tells "never opened" from "opened and left". `open` stays false in both cases, so
        // without this check a window that failed to appear would pass as one that was left.
        bool shown = false;
        const QString name = window.name;
        // Registered before window.open(), because the modal showing runs the handler and open()
        // returns only after it. That is also why the handler may hold references to the locals of
        // this method.
        script.onModal(formName(window), [&](QDialog &form) {
            // A QPointer turns null when its dialog is destroyed, so putAway can tell whether
            // there is still a window to deal with.
            const QPointer<QDialog> alive(&form);
            shown = true;
            inside(form);
            // Read before putAway, so that tidying up cannot change the answer.
            open = form.isVisible();
            putAway(alive);
        });
        window.open();
        EXPECT_TRUE(shown) << window.name;
        return open;
    }

    // Takes the text up to the first space: "frmDischargeComm (a patient opened from the list)"
    // gives "frmDischargeComm", and "frmHBPS", with no space, is returned whole.
    static QString formName(const Window &window) { return QString::fromLatin1(window.name).section(u' ', 0, 0); }

    // Shows the window twice for each way out. The first showing types, leaves with No, then
    // leaves again with Yes without retyping, so the second question also proves that No did not
    // mark the work as saved. The second showing leaves without typing.
    void asksEachWay(const Window &window)
    {
        for (const Way &way : window.ways) {
            SCOPED_TRACE(testing::Message() << window.name << ", " << way.name);
            // Messages pile up in the script, so they are cleared before each showing; otherwise
            // the exact comparison below would count those of the way before.
            script.clearShown();
            bool keptAfterNo = false;
            const bool openAfterYes = with(window, [&](QDialog &form) {
                window.type(form);
                // The answer is given ahead of the step that asks, because the message box is
                // modal and needs its reply while leave() is still running.
                script.answer(ui::vbNo);
                way.leave(form);
                keptAfterNo = form.isVisible() && window.kept(form);
                script.answer(ui::vbYes);
                way.leave(form);
            });
            EXPECT_TRUE(keptAfterNo) << "No keeps the window and the typing";
            EXPECT_FALSE(openAfterYes) << "Yes leaves";
            // Exactly two questions, one for No and one for Yes. A third would mean that one way
            // out asks twice, for instance once in the button and again in the close event.
            EXPECT_EQ(script.messages(), (QStringList{window.question, window.question}));
            // The checks above do not stop the test when they fail, and last() must not be called
            // on an empty list.
            if (!script.shown().isEmpty()) {
                EXPECT_EQ(script.shown().last().buttons, ui::vbYesNo);
            }

            script.clearShown();
            // No answer is lined up here, since none should be needed; the check on messages below
            // catches a window that asks all the same.
            const bool openUntouched = with(window, [&](QDialog &form) { way.leave(form); });
            EXPECT_FALSE(openUntouched) << "untouched, it leaves at once";
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        }
    }

    // Builds the table only; nothing opens until asksEachWay calls an entry's functions. Several
    // of them capture `this`, so the table must not outlive the test object. A new window that
    // takes typing is covered by adding its entry here.
    std::vector<Window> windows()
    {
        using Sheet = frmDCRInstructionMedicationSheetBase;
        const auto openSheet = [this] { discharge::ShowDischargeSheet(patient(), true); };
        const auto openSheetFromList = [] { discharge::ShowDischargeSheet(std::nullopt, true); };
        // Finds the patient by the ID in column 1, starting below row 0, makes that row current
        // and calls the double-click handler directly, which opens the current row. Should the ID
        // be listed more than once, the last such row is used.
        const auto openFromList = [](QDialog &dialog) {
            Sheet &sheet = as<Sheet>(dialog);
            for (int r = 1; r < sheet.mshFlexDcrList->Rows(); ++r)
                if (sheet.mshFlexDcrList->TextMatrix(r, 1) == kIdNum)
                    sheet.mshFlexDcrList->setRow(r);
            sheet.mshFlexDcrList_DblClick();
        };
        return {
            {"frmDCRInstructionMedicationSheet (the sheet)", kSheetQuestion, openSheet,
             [](QDialog &w) { as<Sheet>(w).txtDCRInstructions->setPlainText(QStringLiteral("Rest at home.")); },
             [](QDialog &w) { return as<Sheet>(w).txtDCRInstructions->toPlainText() == QLatin1String("Rest at home."); },
             {{"Close", [](QDialog &w) { as<Sheet>(w).lblExit[0]->Click(); }},
              escapeIn("Escape", [](QDialog &w) { return as<Sheet>(w).txtCheckUp; }),
              kX}},
            {"frmDCRInstructionMedicationSheet (its home care plan)", kSheetQuestion, openSheet,
             [](QDialog &w) {
                 // The plan is on tab 2 and is typed there, while the entry above types into the
                 // sheet itself. Both share one form and one question, so each kind of typing has
                 // to raise it alone.
                 as<Sheet>(w).tabDcr->setTab(2);
                 as<Sheet>(w).txtGuardian->setText(QStringLiteral("REYES, MARIO"));
             },
             [](QDialog &w) { return as<Sheet>(w).txtGuardian->text() == QLatin1String("REYES, MARIO"); },
             {{"the plan's Close", [](QDialog &w) { as<Sheet>(w).lblHomeCare[0]->Click(); }},
              escapeIn("Escape", [](QDialog &w) { return as<Sheet>(w).txtGuardian; }),
              kX}},
            {"frmDCRInstructionMedicationSheetNew (from the list)", kSheetQuestion,
             [this, openSheetFromList] {
                 // Set before the sheet is shown, since this setting decides that the New form
                 // appears, the one the entry's name waits for.
                 setting(QStringLiteral("NewDischargeMedication"), true);
                 openSheetFromList();
             },
             [openFromList](QDialog &w) {
                 openFromList(w);
                 as<frmDCRInstructionMedicationSheetNew>(w).txtDiet->setText(QStringLiteral("LOW SALT"));
             },
             [](QDialog &w) {
                 auto &sheet = as<frmDCRInstructionMedicationSheetNew>(w);
                 // The page counts as well as the text: after No, the sheet must be back on tab 1
                 // and not on the list with the typing hidden behind it.
                 return sheet.tabDcr->Tab() == 1 && sheet.txtDiet->text() == QLatin1String("LOW SALT");
             },
             {{"the list tab", [](QDialog &w) {
                   auto &sheet = as<frmDCRInstructionMedicationSheetNew>(w);
                   // With typing, No puts the tab back to 1 and the window is not closed; Yes lets
                   // it reach 0 and close() follows, which must not ask again. Untouched, the
                   // sheet is already on tab 0, so this changes nothing and the window closes at
                   // once.
                   sheet.tabDcr->setTab(0);
                   // Put away, the sheet is left as the list shows it.
                   if (sheet.tabDcr->Tab() == 0)
                       w.close();
               }},
              {"Close", [](QDialog &w) {
                   auto &sheet = as<frmDCRInstructionMedicationSheetNew>(w);
                   sheet.lblExit[0]->Click();
               }}}},
            {"frmHBPS", kEntryQuestion, [this] { ui::showModal(orderFor<frmHBPS>()); },
             [](QDialog &w) { QTest::keyClicks(as<frmHBPS>(w).txtRemarks, QStringLiteral("for dialysis")); },
             [](QDialog &w) { return as<frmHBPS>(w).txtRemarks->toPlainText().contains(QLatin1String("DIALYSIS")); },
             {{"Close", [](QDialog &w) { as<frmHBPS>(w).Command1[2]->click(); }},
              escapeIn("Escape", [](QDialog &w) { return as<frmHBPS>(w).txtRemarks; }),
              kX}},
            {"frmHBPSCaseRate", kEntryQuestion,
             [this] {
                 // Both flags go up before the form is fetched and shown; the destructor of the
                 // test lowers them again.
                 modStart::DOrderCaseRate = true;
                 modStart::UseICDNurseDischarge = true;
                 ui::showModal(orderFor<frmHBPSCaseRate>());
             },
             [](QDialog &w) { as<frmHBPSCaseRate>(w).txtRemarks->setPlainText(QStringLiteral("FOR DIALYSIS")); },
             [](QDialog &w) { return as<frmHBPSCaseRate>(w).txtRemarks->toPlainText() == QLatin1String("FOR DIALYSIS"); },
             {{"Close", [](QDialog &w) { as<frmHBPSCaseRate>(w).Command1[2]->click(); }},
              {"Escape", [](QDialog &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
              escapeInGrid("Escape in the ICD grid", [](QDialog &w) { return as<frmHBPSCaseRate>(w).mshflxICD; }),
              kX}},
            {"frmDischargeMenu", kEntryQuestion,
             [this] {
                 modStart::ClientName = QStringLiteral("JEQ");
                 frmDischargeMenu &menu = ui::form<frmDischargeMenu>();
                 // The patient is set before the modal showing, because showModal does not return
                 // until the window is left.
                 menu.setPatient(patient());
                 ui::showModal(menu);
             },
             [](QDialog &w) {
                 auto &menu = as<frmDischargeMenu>(w);
                 menu.optDisposition[0]->click();
                 menu.txtFinalDiagnosis->setPlainText(QStringLiteral("PNEUMONIA, RESOLVED"));
             },
             [](QDialog &w) {
                 auto &menu = as<frmDischargeMenu>(w);
                 // Both the choice and the text must survive No; a window that kept the diagnosis
                 // but cleared the disposition would fail.
                 return menu.optDisposition[0]->isChecked()
                        && menu.txtFinalDiagnosis->toPlainText() == QLatin1String("PNEUMONIA, RESOLVED");
             },
             {{"Close", [](QDialog &w) { as<frmDischargeMenu>(w).cmdOptions[1]->click(); }},
              escapeIn("Escape", [](QDialog &w) { return as<frmDischargeMenu>(w).txtFinalDiagnosis; }),
              kX}},
            {"frmEditDiagnosis", kEntryQuestion,
             [this] {
                 modStart::DOrderCaseRate = true;
                 modStart::UseICDNurseDischarge = true;
                 frmEditDiagnosis &editor = ui::form<frmEditDiagnosis>();
                 editor.setPatient(patient());
                 ui::showModal(editor);
             },
             [](QDialog &w) {
                 auto &editor = as<frmEditDiagnosis>(w);
                 // Goes the way a nurse does: pick the ICD cell of row 1, click to bring up the
                 // entry box, type the code and press Return. Text left in the box would not yet
                 // be in the grid, which is where the check below looks.
                 editor.mshflxICD->setRow(1);
                 editor.mshflxICD->setCol(dischargeOrder::DiagnosisGrid::kICD);
                 editor.mshflxICD_Click();
                 editor.txtDiagEntry->setText(QStringLiteral("J18.9"));
                 int key = Qt::Key_Return;
                 editor.txtDiagEntry_KeyDown(key, 0);
             },
             [](QDialog &w) {
                 return as<frmEditDiagnosis>(w).mshflxICD->TextMatrix(1, dischargeOrder::DiagnosisGrid::kICD)
                        == QLatin1String("J18.9");
             },
             {{"Close", [](QDialog &w) { as<frmEditDiagnosis>(w).Command1[1]->click(); }},
              {"Escape", [](QDialog &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
              escapeInGrid("Escape in the diagnosis grid", [](QDialog &w) { return as<frmEditDiagnosis>(w).mshflxICD; }),
              kX}},
            worklist("frmDischargeComm (a patient opened from the list)",
                     [] { ui::showModal(ui::form<frmDischargeComm>()); }),
            worklist("frmDischargePaidPx (a patient opened from the list)",
                     [this] {
                         // The paid notice puts the patient on this list, so it is stored before
                         // the window opens. With five ways out and two showings of each, this
                         // insert runs ten times in one pass of the table.
                         db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
                                   QVariantMap{{"NoticeType", "PP"}, {"StationID", "3MW"}, {"IDNum", kIdNum},
                                               {"HospNum", kHospNum}, {"Description", "BILL PAID"},
                                               {"NoticeDate", "2026-12-12 09:20:00"}});
                         ui::showModal(ui::form<frmDischargePaidPx>());
                     }),
            {"frmHCPTemplate", kEntryQuestion, [] { ui::showModal(ui::form<frmHCPTemplate>()); },
             [](QDialog &w) {
                 auto &templates = as<frmHCPTemplate>(w);
                 // A line is typed only after Add has begun a template. An untouched showing skips
                 // this step as well, so there it leaves from the plain list.
                 templates.btnAdd->click();
                 templates.txtHCPLine[0]->setText(QStringLiteral("ASTHMA - CHILD"));
             },
             [](QDialog &w) { return as<frmHCPTemplate>(w).txtHCPLine[0]->text() == QLatin1String("ASTHMA - CHILD"); },
             {escapeIn("Escape", [](QDialog &w) { return as<frmHCPTemplate>(w).txtHCPLine[0]; }),
              escapeInGrid("Escape in the template list", [](QDialog &w) { return as<frmHCPTemplate>(w).MSHFlexBuild; }),
              kX}},
        };
    }

    /// A discharge worklist with a patient opened from it and a final
    /// diagnosis typed: its Close, Escape, X and the list's tab ask.
    Window worklist(const char *name, std::function<void()> open)
    {
        // The inner function takes `open` by value, because the parameter is gone by the time the
        // table is used. Both worklists are handled through their common base, DischargeWorklist,
        // so they must keep the same controls.
        return {name, kEntryQuestion,
                [open] {
                    modStart::IsAllowNurseToDischarge = true;
                    open();
                },
                [](QDialog &w) {
                    auto &list = as<DischargeWorklist>(w);
                    // The patient is opened first, which brings up tab 1; the final diagnosis
                    // typed next belongs to that patient.
                    pickListed(list);
                    list.txtFinalDiagnosis->setPlainText(QStringLiteral("PNEUMONIA, RESOLVED"));
                },
                [](QDialog &w) {
                    auto &list = as<DischargeWorklist>(w);
                    return list.tabDcr->Tab() == 1 && list.txtFinalDiagnosis->toPlainText() == QLatin1String("PNEUMONIA, RESOLVED");
                },
                {{"Close", [](QDialog &w) {
                      // Untouched, the window shows its list, whose way out is the ×.
                      auto &list = as<DischargeWorklist>(w);
                      (list.tabDcr->Tab() == 1 ? list.lblExit[0] : list.imgLegend)->click();
                  }},
                 {"the ×", [](QDialog &w) { as<DischargeWorklist>(w).imgLegend->click(); }},
                 escapeIn("Escape", [](QDialog &w) { return as<DischargeWorklist>(w).txtFinalDiagnosis; }),
                 kX,
                 {"the list tab", [](QDialog &w) {
                      auto &list = as<DischargeWorklist>(w);
                      // Works as for the New sheet: No returns to tab 1 and leaves the window
                      // open, Yes ends on tab 0 and closes without a further question.
                      list.tabDcr->setTab(0);
                      // Shown afresh, the list is left as it shows.
                      if (list.tabDcr->Tab() == 0)
                          w.close();
                  }}}};
    }

    template <class Order>
    Order &orderFor()
    {
        // Returns the form with its patient set but not yet shown, ready to be passed to
        // showModal. It fits order forms that have setPatient.
        Order &order = ui::form<Order>();
        order.setPatient(patient());
        return order;
    }
};

TEST_F(LeaveQuestionTest, EveryWayOutAsksOnlyWhenTypedWorkWouldBeLost)
{
    // One test goes through the whole table. Its checks do not stop at a failure, so a broken
    // window does not hide the ones after it, and the trace names the window and the way out.
    for (const Window &window : windows())
        asksEachWay(window);
}

// What a save stored is nothing to lose: the plan saved as a draft leaves
// the sheet at once, and the sheet's own typing, which the plan's save did
// not store, still asks.
TEST_F(LeaveQuestionTest, ASavedPlanLeavesWithoutAQuestionButTheSheetsOwnTypingStillAsks)
{
    using Sheet = frmDCRInstructionMedicationSheetBase;
    // `then`: the answer to a question after the save's message.
    const auto savePlan = [this](Sheet &sheet, std::optional<int> then = {}) {
        // Fills in the guardian, signs as the nurse and saves with the plan's button 2. The
        // answers are lined up before the click in the order the messages come: OK for
        // "successfully saved", then, where given, the reply to the closing question.
        sheet.tabDcr->setTab(2);
        sheet.txtGuardian->setText(QStringLiteral("REYES, MARIO"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        if (then)
            script.answer(*then);
        sheet.lblHomeCare[2]->Click();
    };
    // Starts as true so that the check below fails if the handler never runs.
    bool open = true;
    script.onModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&](QDialog &form) {
        const QPointer<QDialog> alive(&form);
        savePlan(as<Sheet>(form));
        open = form.isVisible();
        putAway(alive);
    });
    discharge::ShowDischargeSheet(patient(), true);
    EXPECT_FALSE(open);
    // The save's own message and nothing else: a closing question after it would make the list
    // longer and fail here.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Home care plan successfully saved.")});

    script.clearShown();
    script.onModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&](QDialog &form) {
        const QPointer<QDialog> alive(&form);
        // Typed before the plan is saved, so the save finds other work on the sheet that it does
        // not store. The click then shows two messages, and No to the second keeps the sheet open.
        as<Sheet>(form).txtDCRInstructions->setPlainText(QStringLiteral("Rest at home."));
        savePlan(as<Sheet>(form), ui::vbNo);
        open = form.isVisible();
        putAway(alive);
    });
    discharge::ShowDischargeSheet(patient(), true);
    EXPECT_TRUE(open) << "No keeps the sheet's typing";
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Home care plan successfully saved."), kSheetQuestion}));
    const std::optional<dischargeSheet::HomeCarePlan> stored = dischargeSheet::loadHomeCarePlan(kIdNum);
    // Stops the test here when no plan was stored, since the next line reads through the optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->GuardianName, QStringLiteral("REYES, MARIO"));
}

// The list of room transfer notices may move the patient, so the discharge
// window shows the admission afresh after it: over typed work, the list
// opens only once the nurse agrees to lose it.
TEST_F(LeaveQuestionTest, TheRoomTransferListAsksBeforeTheWindowIsShownAfresh)
{
    modStart::ClientName = QStringLiteral("JEQ");
    const QString stored = QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA");
    bool keptAfterNo = false;
    int listsShown = 0;
    QString afterList;
    script.onModal(QStringLiteral("frmDischargeMenu"), [&](QDialog &form) {
        auto &menu = as<frmDischargeMenu>(form);
        menu.txtFinalDiagnosis->setPlainText(QStringLiteral("PNEUMONIA, RESOLVED"));
        // No handler for the list is registered yet; it is added only after No, when the list is
        // expected to open.
        script.answer(ui::vbNo);
        menu.cmdRoomRequest_Click();
        keptAfterNo = listsShown == 0 && menu.txtFinalDiagnosis->toPlainText() == QLatin1String("PNEUMONIA, RESOLVED");
        script.answer(ui::vbYes);
        script.onModal(QStringLiteral("frmProcessNotification"), [&](QDialog &) { ++listsShown; });
        menu.cmdRoomRequest_Click();
        // Read right after the list closes, while the window is still up. It must hold the stored
        // diagnosis, not the typed one, which shows that the admission was loaded again.
        afterList = menu.txtFinalDiagnosis->toPlainText();

        // Shown afresh, it holds nothing to lose: the list opens unasked.
        script.onModal(QStringLiteral("frmProcessNotification"), [&](QDialog &) { ++listsShown; });
        // Third call, with no answer lined up. The list is expected again, so its handler was
        // registered a second time, and the total of two questions below proves that this call
        // asked nothing.
        menu.cmdRoomRequest_Click();
        putAway(form);
    });
    frmDischargeMenu &menu = ui::form<frmDischargeMenu>();
    menu.setPatient(patient());
    ui::showModal(menu);

    EXPECT_TRUE(keptAfterNo) << "No keeps the typing and opens no list";
    // One list after Yes and one after the unasked call; the call answered with No adds none.
    EXPECT_EQ(listsShown, 2);
    EXPECT_EQ(afterList, stored) << "Yes: the window shows the admission as stored";
    EXPECT_EQ(script.messages(), (QStringList{kEntryQuestion, kEntryQuestion}));
}

} // namespace dischargeLeaveQuestionTest
