// Two nurses, one patient: the discharge windows never store over what
// another station changed between her opening and her Save. Each row opens
// a window as the nurse, types, has the other station write on its own
// connection, then saves: the other station's rows stay, she is told what
// changed (by whom and when, where the rows record it), her typing stays on
// the screen and nothing of hers is written. Where nobody else wrote, her
// save goes through.

#include "discharge/DischargeFixture.h"
#include "support/Signature.h"

#include "components/ICDCodeSearch.h"
#include "discharge/CaseRateFeeList.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/DischargeSheet.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmEditDiagnosis.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "discharge/frmHCPTemplate.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"
#include "support/FaultSeam.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <ostream>

namespace {

// Picks how a row opens its window, which control saves it, what saveOver scripts for the boxes
// and which field is read back. HomeCarePlan is no form of its own but a tab of the plain sheet.
// TornReadTest names only CaseRateOrder, PlainOrder and DiagnosisEditor and sends every other
// value to the plain sheet, so a Torn row for another window needs a branch there first.
enum class Window { CaseRateOrder, PlainOrder, Sheet, SheetV3, SheetNew, HomeCarePlan, PlanTemplate, DiagnosisEditor };

/// The words she is told when another station changed what her window read:
/// who and when, where the rows record it, and what is stored now of what
/// changed, beside her entries.
QString changed(const QString &subject, const QString &by, const QString &storedNow)
{
    // The text is compared whole, so a change of wording, blank or line break in the windows has
    // to be made here too. `by` is joined straight on and brings its own leading blank and
    // brackets, as in " (12/12/2026 9:15 AM)"; it is empty where the rows record neither who nor
    // when. An empty `storedNow` drops the heading "Stored now:" along with its lines.
    return subject + QStringLiteral(" was changed at another station since this window read it") + by
           + QStringLiteral(". Nothing was saved; your entries are still on the screen.")
           + (storedNow.isEmpty() ? QString() : QStringLiteral("\r\n\r\nStored now:\r\n") + storedNow)
           + QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it.");
}

// What the case-rate order says when the stored status has become F or P. The parameterized test
// also compares `told` with this text to decide whether the order's second button must be
// disabled.
const QString kProcessed = QStringLiteral("Sorry, transaction will not proceed. Discharge notice was already processed. "
                                          "Please contact the Billing department.");
// The plain order's shorter wording for the same two statuses; a stored lower-case 'p' counts as
// P. Neither this text nor the other two fixed ones contains "another station", so a search for
// those words alone does not find them.
const QString kPlainProcessed = QStringLiteral("Discharge notice was already processed. Please contact the Billing department.");
// Both orders use this one wording for a stored status of R.
const QString kRevoked =
    QStringLiteral("Discharge order was already revoked. Nothing was saved; your entries are still on the screen.");

// One row of the table. The rows are filled by position, so the order of the fields is part of the
// table. `told` steers the run as well as the checks: empty or not decides which boxes saveOver
// expects and whether the typed text, the open window and the log count are checked.
struct Case
{
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char *name;
    Window window;
    /// What the other station writes between her opening and her Save
    /// (the admission number bound where the statement asks); none for a
    /// control row.
    const char *otherWrites;
    /// What she is told at her Save; empty: her save goes through.
    QString told;
    /// A value her Save would replace, read back after it...
    const char *storedQuestion;
    /// ...as the other station left it, or as she typed it.
    QString stored;
};

// GoogleTest finds this overload through the type's own namespace and prints the row by its name;
// without it a failure would show the struct as raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Gives each test a patient whose order, fee, codes, checklist, sheet and plan template are
// already stored, and two connections to that one database file. Her windows work on
// `db.connection()`, the other nurse writes on `other`, so the two meet only in the stored rows.
// saveOver holds the common course of a save: the other station's write, then her signature and
// the scripted answers, then the click.
class TwoStationsBase : public DischargeTest
{
protected:
    static inline const QString kOtherNurse = QStringLiteral("10457");
    // Typed into whichever field a row's window offers. The tables below spell the same words out
    // in their expected values, so the two must be changed together.
    static inline const QString kHerRemarks = QStringLiteral("TYPED AT THIS STATION");

    TwoStationsBase() : DischargeTest(true)
    {
        // These switches are static and outlive a single test, so each one is set here for every
        // test instead of being left at what an earlier test chose.
        switchOnCaseRateOrder(true);
        modStart::isClearFinalDiag = false;
        modStart::RequireNurseMedicalFee = false;
        modStart::RequireCaseRateTag = false;
        modStart::IsAllowBillingCheckListEntry = true;
        // The search object is shared through modStart but works on this test's own connection, so
        // the destructor has to let go of it again.
        modStart::ICDSearch = std::make_shared<ICDCodeSearch>();
        modStart::ICDSearch->setActiveConnection(&db.connection());

        // The order as saved before either nurse opened it: its notice, a
        // doctor's fee, a coded diagnosis and a done checklist item.
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "S"}, {"Remarks", "AS FIRST SAVED"},
                              {"FinalDiagnosis", "COMMUNITY ACQUIRED PNEUMONIA"}, {"NoticeDate", "2026-12-12 08:00:00"}});
        // The only fee stored at the start. It fills the first line of the first case rate's
        // doctors, which is where TornReadTest reads the amount back after changing PF.
        db.insert(QStringLiteral("STATION..tbNurseProfFees"),
                  QVariantMap{{"IDNum", kIdNum}, {"DoctorID", "D0101"}, {"DoctorName", "ASHCROFT, MIRIAM"}, {"PF", 4500.0},
                              {"OrderNumber", 1}, {"CaseType", "1"}});
        // The same code goes into the patient's diagnoses and, in the next line, into the ICD/RVS
        // list. The final-diagnosis rows change one or count the other, so both have to be there
        // before the editor opens.
        storeDiagnoses({"J18.9"});
        db.insert(QStringLiteral("STATION..tbPxICDRVS"), QVariantMap{{"IDNUM", kIdNum}, {"ICD", "J18.9"}, {"CASETYPE", "1"}});
        // Two items exist but only item 1 is ticked below. Item 2 is left open so that the other
        // station has something to tick.
        for (const int item : {1, 2})
            db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
                      QVariantMap{{"ItemNo", item}, {"Description", item == 1 ? "PHILHEALTH FORMS" : "ID BAND"}, {"Pending", "0"}});
        db.insert(QStringLiteral("STATION..tbNurse_BillingCheckList"),
                  QVariantMap{{"IDNum", kIdNum}, {"ItemNo", 1}, {"UserID", kNurse}, {"TransDate", "2026-12-12 08:00:00"}});
        // The sheet written earlier, and the station's plan template.
        db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
                  QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"Medications", "AMOXICILLIN 500 MG"},
                              {"CheckUpTo", "DR. CRUZ"}, {"CheckUpInOn", "1 WEEK"}, {"UserID", kNurse}, {"UpdatedBy", kNurse}});
        // The template is found again by its description, HEART FAILURE, and changed by its code,
        // 901. ActivityLevel is the column her typing in txtHCPText[1] ends up in.
        db.insert(QStringLiteral("STATION..tbHCPInterpretation"),
                  QVariantMap{{"Code", 901}, {"Description", "HEART FAILURE"}, {"ActivityLevel", "REST"}, {"Status", 1},
                              {"StationID", "3MW"}, {"UserID", kNurse}, {"TransDate", "2026-12-12 08:00:00"}});
        // Opened on the file behind `db`, so that both connections see the same rows.
        other.open(db::ConnectionSettings::sqlite(db.filePath()));
    }
    // A derived destructor runs before the base fixture's members go, so the search object is
    // dropped while the connection it was given still exists.
    ~TwoStationsBase() override { modStart::ICDSearch.reset(); }

    // Runs one statement as the other station. The admission number is bound only when the text
    // holds a question mark, and just one value is passed, so a statement may have one placeholder
    // at most; the template's statements go by Code and have none.
    void otherStationWrites(const char *statement)
    {
        const QString sql = QString::fromLatin1(statement);
        other.execute(sql, sql.contains(u'?') ? QVariantList{kIdNum} : QVariantList{});
    }

    // Reads the first column of the first row as text, on her connection. A question about several
    // rows or columns must therefore fold them into one value, as `group_concat` and `||` do: two
    // fees come back as "D0101:4500.0,D0106:3000.0". The placeholder rule is that of
    // otherStationWrites.
    QString storedNow(const char *question)
    {
        const QString sql = QString::fromLatin1(question);
        return db.connection()
            .query(sql, sql.contains(u'?') ? QVariantList{kIdNum} : QVariantList{})
            .value(0, 0)
            .toString();
    }

    // Counts the whole log table, not one patient's lines, so the figure means something only when
    // compared with an earlier count in the same test.
    int logLines() { return db.count(QStringLiteral("STATION..tbStationLogs"), "1 = 1", {}); }

    /// Her Save, the other station writing just before it: answers what
    /// the window still shows of her typing.
    QString saveOver(const Case &c, const std::function<void()> &save, const std::function<QString()> &typing)
    {
        // By now her window has read its rows and holds her typing, so this write falls exactly
        // between her opening and her Save. It is null in the control rows, and in TornReadTest,
        // where the write was already made while the window opened.
        if (c.otherWrites)
            otherStationWrites(c.otherWrites);
        // Forgets the boxes shown so far, so that the callers' checks on `messages()` see only
        // what this save brings up.
        script.clearShown();
        signAs(kNurse);
        // The editor asks before its signature.
        if (c.window == Window::DiagnosisEditor)
            script.answer(ui::vbYes);
        // Only emptiness matters here, not the text. A save that goes through ends in a custom
        // message form for the case-rate order, in an OK box for the plain order, the sheets and
        // the home care plan, and in nothing for the template and the diagnosis editor. A refusal
        // brings one Yes/No box instead.
        if (c.told.isEmpty()) {
            // What each window says of a save kept.
            if (c.window == Window::CaseRateOrder)
                script.onModal(QStringLiteral("frmCustomMessage"), [](QDialog &) {});
            else if (c.window != Window::PlanTemplate && c.window != Window::DiagnosisEditor)
                script.answer(ui::vbOK);
        } else {
            // Enter takes No, the default: her entries stay.
            script.pressOnBox(Qt::Key_Return);
        }
        save();
        // Holds for a refused save as well as a kept one: a transaction left open could keep its
        // locks on the file and block the other connection.
        EXPECT_FALSE(db.connection().inTransaction());
        // Read only now, after the click and the answered boxes, so that it shows whether a
        // refusal left her typing alone.
        return typing();
    }

    // Separate from her connection also for TornReadTest: the statement tap sits on hers, so
    // writes made here from inside the tap are not counted as statements of the opening.
    db::Connection other;
};

// The TEST_F tests below use this class too. They have no parameter, so they must not call
// GetParam.
class TwoStationsTest : public TwoStationsBase, public ::testing::WithParamInterface<Case>
{
};

// One body serves every row. The branch for the window opens it, types, saves through saveOver and
// notes the typing and whether the window is still open; the checks on messages, log and stored
// value follow in common. For FeeChanged she types 7,000 over a stored 4500, the other station
// stores 9000, she is told "PF: 9000", her screen still shows 7,000 and the table still holds
// 9000.0.
TEST_P(TwoStationsTest, HerSaveNeverStoresOverAnotherStationsChange)
{
    const Case &c = GetParam();
    // Counted before the window opens, so a refused row also fails if merely opening the window
    // writes a log line.
    const int logsBefore = logLines();
    QString typedAtSave;
    // Starts as false, so a refused row fails if the script for its window was never run.
    bool stillOpen = false;
    switch (c.window) {
    case Window::CaseRateOrder:
        openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
            order.txtRemarks->setPlainText(kHerRemarks);
            // Her fee differs from the stored 4500, so a save that wrongly went through would show
            // in the fee table as well as in the remarks.
            order.fees(order.flxCaseRate1Dr).put(1, {QStringLiteral("D0101"), QStringLiteral("ASHCROFT, MIRIAM"),
                                                     QStringLiteral("7,000"), {}, {}, {}});
            // Remarks and amount are joined into one text, "TYPED AT THIS STATION|7,000", so that
            // losing either one fails the comparison after the window has closed.
            typedAtSave = saveOver(c, [&] { order.Command1[0]->click(); }, [&] {
                return order.txtRemarks->toPlainText() + u'|' + order.fees(order.flxCaseRate1Dr).lines().at(0).amount;
            });
            // Has to be asked inside the callback, while the window is still the test's to look
            // at.
            stillOpen = order.isVisible();
            if (c.told == kProcessed)
                EXPECT_FALSE(order.Command1[1]->isEnabled()) << "the order now stands as billing has it";
        });
        // Checked for refused rows only; where her save goes through, the stored value at the end
        // is the proof.
        if (!c.told.isEmpty())
            EXPECT_EQ(typedAtSave, kHerRemarks + QStringLiteral("|7,000"));
        break;
    case Window::PlainOrder:
        openForPatient<frmHBPS>([&](frmHBPS &order) {
            order.txtRemarks->setPlainText(kHerRemarks);
            typedAtSave = saveOver(c, [&] { order.Command1[0]->click(); }, [&] { return order.txtRemarks->toPlainText(); });
            stillOpen = order.isVisible();
        });
        if (!c.told.isEmpty())
            EXPECT_EQ(typedAtSave, kHerRemarks);
        break;
    case Window::Sheet:
    case Window::SheetV3:
    case Window::SheetNew:
    case Window::HomeCarePlan: {
        // Both settings are written each time, false included, so the form that opens depends on
        // this row alone. With both false the plain sheet opens, which is what Sheet and
        // HomeCarePlan need.
        const bool v3 = c.window == Window::SheetV3;
        const bool newSheet = c.window == Window::SheetNew;
        setting(QStringLiteral("NewDischargeMedicationV3"), v3);
        setting(QStringLiteral("NewDischargeMedication"), newSheet);
        // The script is matched by the form's name, so it must follow the settings: SheetV3 waits
        // for frmDCRInstructionMedicationSheetV3, SheetNew for
        // frmDCRInstructionMedicationSheetNew.
        const QString name = QStringLiteral("frmDCRInstructionMedicationSheet")
                             + (v3 ? QStringLiteral("V3") : newSheet ? QStringLiteral("New") : QString());
        // Registered before the sheet is shown, because showing it is modal: the steps inside run
        // while ShowDischargeSheet is still waiting.
        script.onModal(name, [&](QDialog &form) {
            // A save that goes through may close and delete the form. The guarded pointer turns
            // null then, and `stillOpen` asks it before touching the form.
            const QPointer<QDialog> alive(&form);
            auto &sheet = static_cast<frmDCRInstructionMedicationSheetBase &>(form);
            if (c.window == Window::HomeCarePlan) {
                // The home care plan has its own tab, its own field and its own save label,
                // lblHomeCare[2]; the instructions are saved with lblExit[2].
                sheet.tabDcr->setTab(2);
                sheet.txtGuardian->setText(kHerRemarks);
                typedAtSave = saveOver(c, [&] { sheet.lblHomeCare[2]->Click(); }, [&] { return sheet.txtGuardian->text(); });
            } else {
                sheet.txtDCRInstructions->setPlainText(kHerRemarks);
                typedAtSave = saveOver(c, [&] { sheet.lblExit[2]->Click(); },
                                       [&] { return sheet.txtDCRInstructions->toPlainText(); });
            }
            stillOpen = alive && sheet.isVisible();
            // After a refusal the dialog is still up, and the modal call that showed it cannot
            // return until it is put away.
            putAway(alive);
        });
        // The second argument is false for version 3 alone; the plain sheet, the New sheet and the
        // home care plan pass true.
        discharge::ShowDischargeSheet(patient(), !v3);
        if (!c.told.isEmpty())
            EXPECT_EQ(typedAtSave, kHerRemarks);
        break;
    }
    case Window::DiagnosisEditor: {
        frmEditDiagnosis &editor = ui::form<frmEditDiagnosis>();
        editor.setPatient(patient());
        script.onModal(QStringLiteral("frmEditDiagnosis"), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            auto &open = static_cast<frmEditDiagnosis &>(form);
            // Her change: the code's tag taken off.
            const auto typed = [&] { return open.mshflxICD->TextMatrix(1, 0); };
            // The grid cell is compared with its own text from just before the save, not with
            // kHerRemarks, and in the control row as well, so this check stands here and not
            // behind `told` as in the other branches.
            const QString before = typed();
            typedAtSave = saveOver(c, [&] { open.Command1[0]->click(); }, typed);
            EXPECT_EQ(typedAtSave, before);
            stillOpen = alive && open.isVisible();
            putAway(alive);
        });
        ui::showModal(editor);
        break;
    }
    case Window::PlanTemplate:
        script.onModal(QStringLiteral("frmHCPTemplate"), [&](QDialog &dialog) {
            auto &form = static_cast<frmHCPTemplate &>(dialog);
            // Row 0 is the heading. The template is looked up by its description in column 2, so
            // the test does not depend on where the list sorts it.
            for (int r = 1; r < form.MSHFlexBuild->Rows(); ++r)
                if (form.MSHFlexBuild->TextMatrix(r, 2) == QLatin1String("HEART FAILURE"))
                    form.MSHFlexBuild->setRow(r);
            // The order matters: select the row, run the click handler that takes it up, switch to
            // editing, and only then type. Typing sooner would be overwritten or refused by the
            // form's own loading.
            form.MSHFlexBuild_Click();
            form.btnEdit->click();
            form.txtHCPText[1]->setPlainText(kHerRemarks);
            typedAtSave = saveOver(c, [&] { form.btnSave->click(); }, [&] { return form.txtHCP(1); });
            stillOpen = form.isVisible();
            putAway(form);
        });
        ui::showModal(ui::form<frmHCPTemplate>());
        if (!c.told.isEmpty())
            EXPECT_EQ(typedAtSave, kHerRemarks);
        break;
    }
    // A control row may end with no box or with the window's own notice of a kept save, but that
    // first box must not speak of another station.
    if (c.told.isEmpty()) {
        EXPECT_TRUE(script.messages().isEmpty() || !script.messages().first().contains(QLatin1String("another station")))
            << script.messages().join(u'|').toStdString();
    } else {
        // Stops here if nothing was shown, since `last()` may not be called on an empty list. The
        // last box is compared because the diagnosis editor puts its own question before the
        // refusal.
        ASSERT_FALSE(script.messages().isEmpty());
        EXPECT_EQ(script.messages().last(), c.told);
        EXPECT_TRUE(stillOpen) << "the click ended at the refusal, the window open";
        EXPECT_EQ(logLines(), logsBefore) << "nothing logged of a save not made";
    }
    // Asked of every row. After a refusal the answer is the other station's value; in a control
    // row it is mostly her own typing, which proves the save really wrote.
    EXPECT_EQ(storedNow(c.storedQuestion), c.stored);
}

// Refused, she asks to see what is stored now: the order shows the other
// station's save, and her Save over what she now sees goes through; so does
// a save after her own reset of the fee lists, which deleted what was read.
TEST_F(TwoStationsTest, YesShowsWhatIsStoredAndHerNextSaveStartsFromIt)
{
    openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
        order.txtRemarks->setPlainText(kHerRemarks);
        otherStationWrites("UPDATE STATION..tbNurseDischargeNotice SET Remarks = 'AS B SAVED', "
                           "NoticeDate = '2026-12-12 09:15:00' WHERE IDNum = ?");
        signAs(kNurse);
        // This Yes answers the refusal's question whether to show what is stored now. saveOver
        // presses Enter there and gets No, so this is the path on which her typing is given up.
        script.answer(ui::vbYes);
        order.Command1[0]->click();
        EXPECT_EQ(order.txtRemarks->toPlainText(), QStringLiteral("AS B SAVED")) << "Yes shows what is stored now";
        // Leaves only this callback when it fails; the rest of the test still runs.
        ASSERT_TRUE(order.isVisible());

        // Differs from both her first text and the other station's, so the stored value at the end
        // can come only from this second save, which must be compared with the rows shown after
        // the Yes.
        order.txtRemarks->setPlainText(QStringLiteral("AS B SAVED, SEEN"));
        signAs(kNurse);
        script.onModal(QStringLiteral("frmCustomMessage"), [](QDialog &) {});
        order.Command1[0]->click();
    });
    EXPECT_EQ(storedNow("SELECT Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), QStringLiteral("AS B SAVED, SEEN"));

    // Her reset deletes the stored fee lists: her next save stores over
    // that, not over the lists first read.
    openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
        // Two answers in the order the boxes come: Yes to the reset, then OK to the notice after
        // it.
        script.answer(ui::vbYes).answer(ui::vbOK);
        order.cmdResetDoctors->click();
        // Makes sure the reset reached the database. Otherwise the save below would not be
        // starting from an emptied list, and the test would prove nothing about it.
        ASSERT_EQ(storedNow("SELECT count(*) FROM STATION..tbNurseProfFees WHERE IDNum = ?"), QStringLiteral("0"));
        order.fees(order.flxCaseRate1Dr).put(1, {QStringLiteral("D0101"), QStringLiteral("ASHCROFT, MIRIAM"),
                                                 QStringLiteral("6,000"), {}, {}, {}});
        // Drops the two boxes of the reset, so the check below looks at the save alone.
        script.clearShown();
        signAs(kNurse);
        script.onModal(QStringLiteral("frmCustomMessage"), [](QDialog &) {});
        order.Command1[0]->click();
        EXPECT_FALSE(script.messages().join(u'|').contains(QLatin1String("another station")))
            << script.messages().join(u'|').toStdString();
    });
    // One fee and not two: the 4500 she reset has not come back beside the new 6000.
    EXPECT_EQ(storedNow("SELECT group_concat(DoctorID || ':' || PF) FROM STATION..tbNurseProfFees WHERE IDNum = ?"),
              QStringLiteral("D0101:6000.0"));
}

// Her reset of the fee lists deletes only the list she saw: a doctor another
// station added since stays, she is told, and the reset writes nothing.
TEST_F(TwoStationsTest, TheFeeResetLeavesAFeeAddedAtAnotherStation)
{
    // Taken before the opening, to be compared once the reset has been refused.
    const int logsBefore = logLines();
    openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
        otherStationWrites("INSERT INTO STATION..tbNurseProfFees (IDNum, DoctorID, DoctorName, PF, OrderNumber, CaseType) "
                           "VALUES (?, 'D0106', 'BALDWIN, PETER', 3000, 1, '')");
        script.clearShown();
        // Yes to the reset; Enter at the refusal keeps the lists on the screen.
        script.answer(ui::vbYes);
        // Used after the Yes above: the first box asks about the reset, the second is the refusal.
        script.pressOnBox(Qt::Key_Return);
        order.cmdResetDoctors->click();
        EXPECT_FALSE(db.connection().inTransaction());
        ASSERT_FALSE(script.messages().isEmpty());
        // The fee rows record neither who nor when, so that part is empty. The added fee's
        // CaseType was stored as an empty text and is left out of the list of values.
        EXPECT_EQ(script.messages().last(),
                  changed(QStringLiteral("The discharge order's fee list"), {},
                          QStringLiteral("Added: DoctorID: D0106; DoctorName: BALDWIN, PETER; PF: 3000; OrderNumber: 1")));
        EXPECT_EQ(logLines(), logsBefore) << "no log line of a reset not made";
    });
    // Her own 4500 must be there as well as the added 3000: the reset is refused as a whole, not
    // merely held back from the row she had not seen.
    EXPECT_EQ(storedNow("SELECT group_concat(DoctorID || ':' || PF) FROM STATION..tbNurseProfFees WHERE IDNum = ?"),
              QStringLiteral("D0101:4500.0,D0106:3000.0"));
}

// The plain order's Save and Send, once signed: the server's clock with the
// order as stored now in one trip, then the save as one batch.
TEST_F(TwoStationsTest, ThePlainOrdersSaveAndSendAreOneBatchEach)
{
    // Button 0 saves, button 1 sends. Both run on the same order, Save first, so the final status
    // F comes from the second round, which opens on what the first one stored.
    for (const int button : {0, 1}) {
        SCOPED_TRACE(button);
        quint64 signedAt = 0;
        quint64 endedAt = 0;
        // The fixture's signature is replaced by one that notes the trip count at the moment she
        // signs, which keeps the trips of opening the order out of the sum.
        signature.reset();
        signature.emplace([&](bool) {
            signedAt = db.connection().roundTrips();
            return testsupport::Signature::signerOf(kNurse);
        });
        openForPatient<frmHBPS>([&](frmHBPS &order) {
            order.txtRemarks->setPlainText(kHerRemarks);
            // Send asks a question that has to be answered Yes, and its trips are read after the
            // click. Save is read while its OK box is up, so that anything the window fetches once
            // the box is closed is not counted.
            if (button == 1)
                script.answer(ui::vbYes);
            else
                script.answerAsNurse({.box = [&](const ui::ShownDialog &) {
                    endedAt = db.connection().roundTrips();
                    return int(ui::vbOK);
                }});
            order.Command1[button]->click();
            if (button == 1)
                endedAt = db.connection().roundTrips();
        });
        // Zero would mean the signature was never asked for, and the difference below would count
        // from the start of the connection.
        ASSERT_GT(signedAt, 0u);
        // If she signs at trip 7, the save must be finished at trip 9: one trip to read, one to
        // write.
        EXPECT_EQ(endedAt - signedAt, 2u);
    }
    EXPECT_EQ(storedNow("SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"),
              QStringLiteral("F|TYPED AT THIS STATION"));
}

// Values stored loosely (a status in lower case, trailing blanks, a whole
// number stored as 4500.0 or as text, a stamp with milliseconds, null and
// empty texts) as one nurse alone opens and saves: nothing refuses her.
TEST_F(TwoStationsTest, LooseStoredValuesRefuseNothingWhenNobodyElseWrote)
{
    // These changes are made before any window opens, so they are part of what she reads and not a
    // second station's write. A comparison of raw text against a tidied value would take the
    // trailing blanks, the milliseconds or the null for a change.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 's ', Remarks = 'AS FIRST SAVED  ', "
                           "Procedures = '', MedicalFees = NULL, NoticeDate = '2026-12-12 08:00:00.123', "
                           "OrderedDate = '2026-12-12 07:59:59.997' WHERE IDNum = ?"),
            {kIdNum});
    db.exec(QStringLiteral("UPDATE STATION..tbNurseProfFees SET PF = '4500', DoctorName = 'ashcroft, miriam  ' WHERE IDNum = ?"),
            {kIdNum});
    // The user number is her own with a blank after it.
    db.exec(QStringLiteral("UPDATE STATION..tbNurse_BillingCheckList SET TransDate = '2026-12-12 08:00:00.450', "
                           "UserID = '10231 ' WHERE IDNum = ?"),
            {kIdNum});
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET CheckUpInOn = '', UpdatedDate = "
                           "'2026-12-12 08:00:00.003' WHERE IDNum = ?"),
            {kIdNum});
    // The windows run one after another on the same rows, so the plain order also opens what the
    // case-rate order has just stored.
    for (const Window window : {Window::CaseRateOrder, Window::PlainOrder, Window::Sheet}) {
        SCOPED_TRACE(int(window));
        // Nothing is written by the other station and nothing is to be told, so saveOver scripts a
        // save that goes through. The last two values only fill the row; saveOver does not read
        // them.
        const Case alone{"alone", window, nullptr, {}, "SELECT 1", QStringLiteral("1")};
        if (window == Window::Sheet) {
            script.onModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&](QDialog &form) {
                const QPointer<QDialog> alive(&form);
                auto &sheet = static_cast<frmDCRInstructionMedicationSheetBase &>(form);
                sheet.txtDCRInstructions->setPlainText(kHerRemarks);
                saveOver(alone, [&] { sheet.lblExit[2]->Click(); }, [] { return QString(); });
                putAway(alive);
            });
            discharge::ShowDischargeSheet(patient(), true);
        } else if (window == Window::CaseRateOrder) {
            openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
                order.txtRemarks->setPlainText(kHerRemarks);
                saveOver(alone, [&] { order.Command1[0]->click(); }, [] { return QString(); });
            });
        } else {
            openForPatient<frmHBPS>([&](frmHBPS &order) {
                order.txtRemarks->setPlainText(kHerRemarks);
                saveOver(alone, [&] { order.Command1[0]->click(); }, [] { return QString(); });
            });
        }
        // saveOver cleared the earlier boxes, so these are the ones from this window's save.
        // "already" catches the processed and revoked refusals, which do not mention another
        // station.
        const QString told = script.messages().join(u'|');
        EXPECT_FALSE(told.contains(QLatin1String("another station")) || told.contains(QLatin1String("already")))
            << told.toStdString();
    }
    EXPECT_EQ(storedNow("SELECT Instructions FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"), kHerRemarks);
    EXPECT_EQ(storedNow("SELECT Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), kHerRemarks);
}

// Another station's write landing at each statement of the window's
// opening (the torn read) and just after it: the window shows what that
// station stored and her Save, holding what she was shown, goes through
// over it; or it shows what stood before, and her Save is refused. Never
// shown one state and held another.
enum class Shown { Remarks, Fee, CheckListItem2, Instructions, FirstCode };

// Says which window to open, from which statement on to count, and which value the other station
// changes. The table counted from need not be the table written: the fee and checklist rows count
// from the notice, so their writes can also fall before the window has reached the fees or the
// checklist.
struct Torn
{
    const char *name;
    Window window;
    /// A table the opening's trip names: the statements are counted from
    /// the first that names it.
    const char *counted;
    // Chooses both the write in writeOf and the field read back from the window, so it must be one
    // the chosen window shows.
    Shown shown;
};

void PrintTo(const Torn &c, std::ostream *os)
{
    *os << c.name;
}

// Adds to the two stations the means to write at a chosen point of the opening: writeOf changes
// one value and answers how the window would show it, and checkListStatus reads a checklist item
// back in the same form.
class TornReadTest : public TwoStationsBase, public ::testing::WithParamInterface<Torn>
{
protected:
    /// The other station's write of round `k`, and what the window then shows.
    QString writeOf(Shown shown, int k)
    {
        // Each round must store something other than what the round before left. Otherwise a
        // window showing the old value could not be told from one showing the new.
        switch (shown) {
        case Shown::Remarks:
            // The round number goes into the text and, padded to two digits, into the minute:
            // round 7 stores "AS B SAVED 7" at 09:07:00.
            other.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET Remarks = ?, NoticeDate = ? WHERE IDNum = ?"),
                          {QStringLiteral("AS B SAVED %1").arg(k), QStringLiteral("2026-12-12 09:%1:00").arg(k % 60, 2, 10, QLatin1Char('0')),
                           kIdNum});
            return QStringLiteral("AS B SAVED %1").arg(k);
        case Shown::Fee:
            // Answered without a thousands comma, as in "9007"; the test takes the comma out of
            // the grid's "9,007" before comparing.
            other.execute(QStringLiteral("UPDATE STATION..tbNurseProfFees SET PF = ? WHERE IDNum = ?"), {9000 + k, kIdNum});
            return QString::number(9000 + k);
        case Shown::CheckListItem2:
            // Item 2 starts unticked, so odd rounds tick it and even rounds take the tick away.
            // The answers "2" and "0" are the two statuses the grid shows for it. This works
            // because the loop ends at the first round that writes nothing, so no round is
            // skipped.
            if (k % 2 == 1) {
                other.execute(QStringLiteral("INSERT INTO STATION..tbNurse_BillingCheckList (IDNum, ItemNo, UserID, TransDate) "
                                             "VALUES (?, 2, '10457', '2026-12-12 09:15:00')"),
                              {kIdNum});
                return QStringLiteral("2");
            }
            other.execute(QStringLiteral("DELETE FROM STATION..tbNurse_BillingCheckList WHERE IDNum = ? AND ItemNo = 2"), {kIdNum});
            return QStringLiteral("0");
        case Shown::Instructions:
            other.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET Instructions = ?, UpdatedBy = '10457', "
                                         "UpdatedDate = ? WHERE IDNum = ?"),
                          {QStringLiteral("AS B WROTE %1").arg(k), QStringLiteral("2026-12-12 09:%1:00").arg(k % 60, 2, 10, QLatin1Char('0')),
                           kIdNum});
            return QStringLiteral("AS B WROTE %1").arg(k);
        case Shown::FirstCode: {
            // The stored code starts as J18.9, so round 1 must write the other one, and the two
            // then take turns.
            const QString code = k % 2 == 1 ? QStringLiteral("N20.1") : QStringLiteral("J18.9");
            other.execute(QStringLiteral("UPDATE PATIENT_DATA..TBPATIENTDIAGNOSIS SET DIAGNOSISID = ? WHERE IDNUM = ?"),
                          {code, kIdNum});
            return code;
        }
        }
        // Each value of Shown has returned above. An empty answer would be taken by the test as no
        // write at all and would end its loop.
        return {};
    }

    // Looks the item up by its number in column 3 and answers its status from column 4, skipping
    // the heading row. A missing item gives a text that matches neither "0" nor "2", so it cannot
    // pass for having seen the write.
    static QString checkListStatus(const ui::FlexGrid &grid, int item)
    {
        for (int row = 1; row < grid.Rows(); ++row)
            if (grid.TextMatrix(row, 3).trimmed() == QString::number(item))
                return grid.TextMatrix(row, 4).trimmed();
        return QStringLiteral("(no item)");
    }
};

// Round k lets the other station write at the k-th statement of the opening. Take the fee row,
// round 3: the stored fee goes from 9002 to 9003. If the window shows 9003, it read the fees after
// the write and her save must go through; if it shows 9002, it read them before and her save must
// be refused. A window that shows one and holds the other fails either way.
TEST_P(TornReadTest, WhatSheIsShownIsWhatHerSaveHolds)
{
    const Torn &c = GetParam();
    int seenDuringTheRead = 0;
    int heldUnseen = 0;
    // Forty is only an upper limit; the loop leaves as soon as an opening has fewer than k
    // statements.
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        // Stays empty until the write has been made, which is how the rest of the round knows
        // whether it happened.
        QString written;
        bool counting = false;
        int sent = 0;
        // Counting starts with the first statement that names the table and then stays on,
        // whatever the later ones name. That first statement is number 1, so round 1 writes there.
        // `sent` passes k once, so there is one write in a round.
        db::setStatementTap(db.connection(), [&](const QString &text) {
            counting = counting || text.contains(QLatin1String(c.counted), Qt::CaseInsensitive);
            if (counting && ++sent == k)
                written = writeOf(c.shown, k);
        });
        QString shown;
        const auto saveShown = [&](const std::function<void()> &save) {
            // The tap comes off before the save, so that the save's own statements cannot reach k
            // and set off a write that belongs to the opening.
            db::setStatementTap(db.connection(), nullptr);
            if (written.isEmpty())
                return;
            // Shown what stood before the write, she is to be refused.
            const Case alone{c.name, c.window, nullptr, shown == written ? QString() : QStringLiteral("refused"), "SELECT 1",
                             QStringLiteral("1")};
            // The branches below must fill `shown` before they call this, because it decides
            // whether a refusal or a kept save is scripted. The word "refused" is not compared
            // with anything; it only makes `told` non-empty.
            saveOver(alone, save, [] { return QString(); });
        };
        switch (c.window) {
        case Window::CaseRateOrder:
            openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
                // What is read must have the form writeOf answers in: the fee without its comma,
                // the remarks as they stand, or the status of checklist item 2.
                shown = c.shown == Shown::Fee ? QString(order.fees(order.flxCaseRate1Dr).lines().at(0).amount).remove(u',')
                        : c.shown == Shown::Remarks ? order.txtRemarks->toPlainText()
                                                    : checkListStatus(*order.mshFlexCheckList, 2);
                saveShown([&] { order.Command1[0]->click(); });
            });
            break;
        case Window::PlainOrder:
            openForPatient<frmHBPS>([&](frmHBPS &order) {
                shown = c.shown == Shown::Remarks ? order.txtRemarks->toPlainText() : checkListStatus(*order.mshFlexCheckList, 2);
                saveShown([&] { order.Command1[0]->click(); });
            });
            break;
        case Window::DiagnosisEditor: {
            frmEditDiagnosis &editor = ui::form<frmEditDiagnosis>();
            editor.setPatient(patient());
            script.onModal(QStringLiteral("frmEditDiagnosis"), [&](QDialog &form) {
                const QPointer<QDialog> alive(&form);
                auto &open = static_cast<frmEditDiagnosis &>(form);
                // The first data row's code, trimmed, to compare with the code writeOf stored.
                shown = open.mshflxICD->TextMatrix(1, dischargeOrder::DiagnosisGrid::kICD).trimmed();
                saveShown([&] { open.Command1[0]->click(); });
                putAway(alive);
            });
            ui::showModal(editor);
            break;
        }
        // Serves the plain sheet, the one remaining window in the table, and reads its
        // instructions.
        default:
            script.onModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&](QDialog &form) {
                const QPointer<QDialog> alive(&form);
                auto &sheet = static_cast<frmDCRInstructionMedicationSheetBase &>(form);
                shown = sheet.txtDCRInstructions->toPlainText();
                saveShown([&] { sheet.lblExit[2]->Click(); });
                putAway(alive);
            });
            discharge::ShowDischargeSheet(patient(), true);
            break;
        }
        // The tap holds references to this round's variables. saveShown takes it off too, but only
        // if the window's callback was reached, so it is taken off here in any case before those
        // variables go.
        db::setStatementTap(db.connection(), nullptr);
        if (written.isEmpty())
            break; // the opening sent fewer statements
        const QString told = script.messages().join(u'|');
        const bool refused = told.contains(QLatin1String("another station"));
        seenDuringTheRead += shown == written ? 1 : 0;
        // Two ways to fail: refused although she was shown the new value, or let through although
        // she was shown the old one. The loop goes on after a failure, so one run lists every
        // statement at which the opening is torn.
        if (refused != (shown != written)) {
            ++heldUnseen;
            ADD_FAILURE() << "shown " << shown.toStdString() << " after writing " << written.toStdString()
                          << "; told: " << told.toStdString();
        }
    }
    // Guards against a test that proves nothing: at least three rounds must have written early
    // enough for the window to show it.
    EXPECT_GT(seenDuringTheRead, 2) << "the other station wrote at several statements of the opening";
    EXPECT_EQ(heldUnseen, 0);
}

// The diagnosis editor and the sheet count from the table they show; the rows for the two orders
// all count from the notice.
INSTANTIATE_TEST_SUITE_P(
    Discharge, TornReadTest,
    ::testing::Values(Torn{"CaseRateOrderNotice", Window::CaseRateOrder, "tbNurseDischargeNotice", Shown::Remarks},
                      Torn{"CaseRateOrderFees", Window::CaseRateOrder, "tbNurseDischargeNotice", Shown::Fee},
                      Torn{"CaseRateOrderCheckList", Window::CaseRateOrder, "tbNurseDischargeNotice", Shown::CheckListItem2},
                      Torn{"PlainOrderNotice", Window::PlainOrder, "tbNurseDischargeNotice", Shown::Remarks},
                      Torn{"Sheet", Window::Sheet, "tbNurseDischargeInstructions", Shown::Instructions},
                      Torn{"FinalDiagnosisEditor", Window::DiagnosisEditor, "TBPATIENTDIAGNOSIS", Shown::FirstCode}),
    [](const ::testing::TestParamInfo<Torn> &info) { return std::string(info.param.name); });

// For rows that store user 10457 and the stamp 2026-12-12 09:15:00. The user number is shown as a
// name, the month comes first and the hour loses its zero. The leading blank belongs to it, since
// changed() adds none.
const QString kAt = QStringLiteral(" (by MORGAN, DAVID, 12/12/2026 9:15 AM)");

// Each window has a row in which nobody else writes, without which a window that refused every
// save would pass. The other rows change one thing each. Their `by` follows what the tables
// record: user and time for the checklist, sheets, plan and template, the time alone for the
// notice, nothing for the fee and ICD/RVS lists. The take-home medicine and return appointment
// rows expect no stored values in the message. A fee reads 9000 in the message but 9000.0 in the
// query.
INSTANTIATE_TEST_SUITE_P(
    Discharge, TwoStationsTest,
    ::testing::Values(
        // The case-rate order: its notice, fee list, codes and checklist.
        Case{"OrderSavedAgain", Window::CaseRateOrder,
             "UPDATE STATION..tbNurseDischargeNotice SET Remarks = 'AS B SAVED', NoticeDate = '2026-12-12 09:15:00' "
             "WHERE IDNum = ?",
             changed(QStringLiteral("The discharge order"), QStringLiteral(" (12/12/2026 9:15 AM)"),
                     QStringLiteral("Remarks: AS B SAVED")),
             "SELECT Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?", QStringLiteral("AS B SAVED")},
        Case{"OrderSentToBilling", Window::CaseRateOrder,
             "UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'F' WHERE IDNum = ?", kProcessed,
             "SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("F|AS FIRST SAVED")},
        Case{"OrderPrintedByBilling", Window::CaseRateOrder,
             "UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'P' WHERE IDNum = ?", kProcessed,
             "SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("P|AS FIRST SAVED")},
        Case{"FeeChanged", Window::CaseRateOrder, "UPDATE STATION..tbNurseProfFees SET PF = 9000 WHERE IDNum = ?",
             changed(QStringLiteral("The discharge order's fee list"), {}, QStringLiteral("PF: 9000")),
             "SELECT group_concat(DoctorID || ':' || PF) FROM STATION..tbNurseProfFees WHERE IDNum = ?",
             QStringLiteral("D0101:9000.0")},
        Case{"DoctorAdded", Window::CaseRateOrder,
             "INSERT INTO STATION..tbNurseProfFees (IDNum, DoctorID, DoctorName, PF, OrderNumber, CaseType) "
             "VALUES (?, 'D0106', 'BALDWIN, PETER', 3000, 1, '')",
             changed(QStringLiteral("The discharge order's fee list"), {},
                     QStringLiteral("Added: DoctorID: D0106; DoctorName: BALDWIN, PETER; PF: 3000; OrderNumber: 1")),
             "SELECT group_concat(DoctorID || ':' || PF) FROM STATION..tbNurseProfFees WHERE IDNum = ?",
             QStringLiteral("D0101:4500.0,D0106:3000.0")},
        Case{"CodesChanged", Window::CaseRateOrder, "UPDATE STATION..tbPxICDRVS SET CASETYPE = '2' WHERE IDNUM = ?",
             changed(QStringLiteral("The final diagnosis ICD/RVS list"), {}, QStringLiteral("CASETYPE: 2")),
             "SELECT CASETYPE FROM STATION..tbPxICDRVS WHERE IDNUM = ?", QStringLiteral("2")},
        Case{"ChecklistTicked", Window::CaseRateOrder,
             "INSERT INTO STATION..tbNurse_BillingCheckList (IDNum, ItemNo, UserID, TransDate) "
             "VALUES (?, 2, '10457', '2026-12-12 09:15:00')",
             changed(QStringLiteral("The billing checklist"), kAt, QStringLiteral("Added: ItemNo: 2")),
             "SELECT group_concat(ItemNo || ':' || UserID) FROM STATION..tbNurse_BillingCheckList WHERE IDNum = ?",
             QStringLiteral("1:10231,2:10457")},
        Case{"OrderNobodyElseTouched", Window::CaseRateOrder, nullptr, {},
             "SELECT Remarks || '|' || RecordStatus FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("TYPED AT THIS STATION|S")},
        // The plain order: its notice.
        Case{"OrderRevokedMeanwhile", Window::CaseRateOrder,
             "UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'R' WHERE IDNum = ?", kRevoked,
             "SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("R|AS FIRST SAVED")},
        Case{"PlainOrderSentMeanwhile", Window::PlainOrder,
             "UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'F', NoticeDate = '2026-12-12 09:15:00' "
             "WHERE IDNum = ?",
             kPlainProcessed, "SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("F|AS FIRST SAVED")},
        Case{"PlainOrderPrintedMeanwhile", Window::PlainOrder,
             "UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'p' WHERE IDNum = ?", kPlainProcessed,
             "SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("p|AS FIRST SAVED")},
        Case{"PlainOrderRevokedMeanwhile", Window::PlainOrder,
             "UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'R' WHERE IDNum = ?", kRevoked,
             "SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("R|AS FIRST SAVED")},
        Case{"PlainOrderSavedAgain", Window::PlainOrder,
             "UPDATE STATION..tbNurseDischargeNotice SET Remarks = 'AS B SAVED', NoticeDate = '2026-12-12 09:15:00' "
             "WHERE IDNum = ?",
             changed(QStringLiteral("The discharge order"), QStringLiteral(" (12/12/2026 9:15 AM)"),
                     QStringLiteral("Remarks: AS B SAVED")),
             "SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("S|AS B SAVED")},
        Case{"PlainOrderNobodyElseTouched", Window::PlainOrder, nullptr, {},
             "SELECT RecordStatus || '|' || Remarks FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?",
             QStringLiteral("S|TYPED AT THIS STATION")},
        // The discharge-instruction sheet: her printed instruction is what
        // the record keeps.
        Case{"SheetChanged", Window::Sheet,
             "UPDATE STATION..tbNurseDischargeInstructions SET Instructions = 'AS B WROTE', UpdatedBy = '10457', "
             "UpdatedDate = '2026-12-12 09:15:00' WHERE IDNum = ?",
             changed(QStringLiteral("The discharge instructions sheet"), kAt, QStringLiteral("Instructions: AS B WROTE")),
             "SELECT Instructions FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?", QStringLiteral("AS B WROTE")},
        Case{"SheetNobodyElseTouched", Window::Sheet, nullptr, {},
             "SELECT Instructions FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?",
             QStringLiteral("TYPED AT THIS STATION")},
        // Version 3 keeps the take-home medicines in lines of their own,
        // the New sheet its return appointments too.
        Case{"TakeHomeMedicinesChanged", Window::SheetV3,
             "INSERT INTO STATION..tbNurseDischargeMedications (IDNum, Drug, UserID, Transdate) "
             "VALUES (?, 'CEFUROXIME 500 MG TAB', '10457', '2026-12-12 09:15:00')",
             changed(QStringLiteral("The take-home medicine list"), kAt, QString()),
             "SELECT group_concat(Drug) FROM STATION..tbNurseDischargeMedications WHERE IDNum = ?",
             QStringLiteral("CEFUROXIME 500 MG TAB")},
        Case{"SheetV3NobodyElseTouched", Window::SheetV3, nullptr, {},
             "SELECT Instructions FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?",
             QStringLiteral("TYPED AT THIS STATION")},
        Case{"ReturnAppointmentAdded", Window::SheetNew,
             "INSERT INTO STATION..tbNurseDischargeReturnAppointment (Idnum, Doctor, UserID, Transdate) "
             "VALUES (?, 'LIM, ROSA', '10457', '2026-12-12 09:15:00')",
             changed(QStringLiteral("The return appointment list"), kAt, QString()),
             "SELECT group_concat(Doctor) FROM STATION..tbNurseDischargeReturnAppointment WHERE Idnum = ?",
             QStringLiteral("LIM, ROSA")},
        Case{"SheetNewNobodyElseTouched", Window::SheetNew, nullptr, {},
             "SELECT Instructions FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?",
             QStringLiteral("TYPED AT THIS STATION")},
        // The home care plan.
        Case{"HomeCarePlanSavedMeanwhile", Window::HomeCarePlan,
             "INSERT INTO STATION..tbNurseHomeCarePlan (IDNum, GuardianName, UserID, TransDate) "
             "VALUES (?, 'PEDRO REYES', '10457', '2026-12-12 09:15:00')",
             changed(QStringLiteral("The home care plan"), kAt,
                     QStringLiteral("Added: GuardianName: PEDRO REYES")),
             "SELECT GuardianName FROM STATION..tbNurseHomeCarePlan WHERE IDNum = ?", QStringLiteral("PEDRO REYES")},
        Case{"HomeCarePlanNobodyElseTouched", Window::HomeCarePlan, nullptr, {},
             "SELECT GuardianName FROM STATION..tbNurseHomeCarePlan WHERE IDNum = ?", QStringLiteral("TYPED AT THIS STATION")},
        // The final-diagnosis editor.
        Case{"FinalDiagnosisCodesChanged", Window::DiagnosisEditor,
             "UPDATE STATION..tbPxICDRVS SET CASETYPE = '2', ICDDescription = 'AS B SETTLED' WHERE IDNUM = ?",
             changed(QStringLiteral("The final diagnosis ICD/RVS list"), {},
                     QStringLiteral("CASETYPE: 2; ICDDescription: AS B SETTLED")),
             "SELECT CASETYPE || '|' || ICDDescription FROM STATION..tbPxICDRVS WHERE IDNUM = ?", QStringLiteral("2|AS B SETTLED")},
        Case{"FinalDiagnosisNobodyElseTouched", Window::DiagnosisEditor, nullptr, {},
             "SELECT count(*) FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ? AND DIAGNOSISID = 'J18.9'", QStringLiteral("1")},
        // The station's home care plan template.
        Case{"TemplateChanged", Window::PlanTemplate,
             "UPDATE STATION..tbHCPInterpretation SET ActivityLevel = 'AS B WROTE', UserID = '10457', "
             "TransDate = '2026-12-12 09:15:00' WHERE Code = 901",
             changed(QStringLiteral("The home care plan template"), kAt, QStringLiteral("ActivityLevel: AS B WROTE")),
             "SELECT ActivityLevel FROM STATION..tbHCPInterpretation WHERE Code = 901", QStringLiteral("AS B WROTE")},
        Case{"TemplateNobodyElseTouched", Window::PlanTemplate, nullptr, {},
             "SELECT ActivityLevel FROM STATION..tbHCPInterpretation WHERE Code = 901",
             QStringLiteral("TYPED AT THIS STATION")}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
