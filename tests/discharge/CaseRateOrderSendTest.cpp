// Saving, sending and revoking the case-rate discharge order: the send's and
// the save's checks in their order (each refusal writes nothing), one send
// with every row it writes, a save over a sent order, a write failing at any
// of its statements, and the revoke with and without the data kept.

#include "discharge/DischargeFixture.h"
#include "support/FaultAtStatement.h"
#include "support/ReportFixture.h"
#include "support/SaveAgainAfterDoubt.h"
#include "support/SaveFaults.h"
#include "support/StoredText.h"

#include "components/ICDCodeSearch.h"
#include "components/QuorbisClasses.h"
#include "discharge/CaseRateTag.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/frmHBPSCaseRate.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmCustomMessage.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "support/Signature.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace caseRateOrderSend_test {

using caseRateTag::Tag;
using Grid = dischargeOrder::DiagnosisGrid;

// Serves as the box text to match and as a marker. The sweep's answer function picks this box out
// by comparing the whole string, and the table of passing checks uses it to say that no check
// spoke. A change of wording in the window has to be made here too.
const QString kSendQuestion =
    QStringLiteral("Are you sure you want to send final discharge order to the Billing department?");

// Opens the real window, puts values straight into its grids and then presses its buttons.
// Answers, signers and handlers for modal forms are queued before the click, because the click
// runs the whole dialogue before it returns. What was said is read back through shown(), and what
// was written through the database.
class CaseRateOrderSendTest : public DischargeTest
{
protected:
    // The switches set here are program-wide variables, so each test starts by putting them into a
    // known state. The three requirements are off: a test that wants the final diagnosis, the fees
    // or the first tag demanded turns that one on itself.
    CaseRateOrderSendTest()
    {
        switchOnCaseRateOrder(true);
        modStart::isClearFinalDiag = false;
        modStart::RequireNurseMedicalFee = false;
        modStart::RequireCaseRateTag = false;
        // The code search is a shared object that is handed a pointer to this test's connection.
        // It has to exist before an order is saved or sent with codes in it, since those are
        // looked up through it.
        modStart::ICDSearch = std::make_shared<ICDCodeSearch>();
        modStart::ICDSearch->setActiveConnection(&db.connection());
    }
    // A derived class's destructor body runs before its base is torn down, so the search lets go
    // of the connection while that connection still exists. Without this the global would carry a
    // dangling pointer into the next test.
    ~CaseRateOrderSendTest() override { modStart::ICDSearch.reset(); }

    // The callback runs while the window is open. Anything about the window itself, such as
    // isVisible(), has to be read inside it and carried out in a variable. What was stored and
    // what was shown can be checked after the return.
    void withOrder(const std::function<void(frmHBPSCaseRate &)> &inside) { openForPatient(inside); }

    // An empty result means that no notice is stored for the patient, which is how the refusal
    // tests see that nothing was written. After a successful save or send it holds the status: S
    // for saved, F for sent, R for revoked.
    db::Recordset notice() { return db.rows(QStringLiteral("STATION..tbNurseDischargeNotice"), "IDNum = ?", {kIdNum}); }
    // Also used for tables that spell the column IDNUM, since SQLite compares column names without
    // regard to case.
    int rowsOf(const char *table) { return db.count(QLatin1String(table), "IDNum = ?", {kIdNum}); }

    /// The next longer message window: its text is recorded as shown.
    void closesLongMessage()
    {
        // Must be called before the click that brings the message up. The recorded texts are
        // matched to the message windows by position, so each long message a test expects needs
        // its own call. One handled elsewhere would come out of shown() as an empty text.
        script.onModal(QStringLiteral("frmCustomMessage"), [this](QDialog &form) {
            m_longMessages << static_cast<frmCustomMessage &>(form).txtMessage->toPlainText();
        });
    }

    /// What the nurse was shown after the order itself: the boxes' texts,
    /// the longer messages' texts, the other forms by name, and where she
    /// was asked to sign, "signature".
    QStringList shown() const
    {
        // Boxes give their text, long messages the text recorded for them, and other modal forms
        // their name. The order window is left out, although it still takes index 0 of
        // script.shown(), which is why tests look for the first real box at index 1.
        QStringList texts;
        int longMessage = 0;
        // Each entry of signedAfter is the number of dialogs shown when the signature was asked
        // for. With the order at index 0 and the send question at index 1, a signature asked next
        // has the value 2 and is listed just before whatever stands at index 2.
        const auto signaturesBefore = [&](qsizetype index) {
            for (const qsizetype at : signedAfter)
                if (at == index)
                    texts << QStringLiteral("signature");
        };
        for (qsizetype i = 0; i < script.shown().size(); ++i) {
            signaturesBefore(i);
            const ui::ShownDialog &dialog = script.shown()[i];
            if (dialog.kind != ui::DialogKind::Modal)
                texts << dialog.text;
            else if (dialog.formName == QLatin1String("frmCustomMessage"))
                texts << m_longMessages.value(longMessage++);
            else if (dialog.formName != QLatin1String("frmHBPSCaseRate"))
                texts << QStringLiteral("form ") + dialog.formName;
        }
        // A signature that no dialog followed has an index equal to the list's size, which the
        // loop never reaches. Without this last call a send that ends with the signing would
        // appear not to have asked for it.
        signaturesBefore(script.shown().size());
        return texts;
    }

    void fail(const QString &table, const QString &event)
    {
        // The table's name is one quoted identifier with a dot inside, so it is written with a
        // single dot here and with two in the other statements. ABORT undoes just the failing
        // statement, so rows written earlier in the same transaction go away only if the window's
        // code rolls back. SQLite fires the trigger per row: an UPDATE or DELETE that matches no
        // row does not fail.
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fail_%1_%2\" BEFORE %2 ON \"%1\" "
                                                 "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                                      .arg(table, event));
    }
    void stopFailing(const QString &table, const QString &event)
    {
        // The trigger's name is built from the table and the event, so both must be passed exactly
        // as they were to fail().
        db.connection().runNative(QStringLiteral("DROP TRIGGER \"fail_%1_%2\"").arg(table, event));
    }

    /// A fee list holding exactly the rows given (row number, code, name,
    /// amount).
    struct Fee
    {
        // Counted from 1, because row 0 of the grid is its heading.
        int row;
        QString code;
        QString name;
        // Text as the cell shows it, thousands comma included. An empty string stands for a doctor
        // listed without a fee.
        QString amount;
    };
    static void fees(frmHBPSCaseRate &order, ui::FlexGrid &grid, const QList<Fee> &rows)
    {
        // Finds the list object that belongs to the grid, then blanks each row below the heading
        // before any is filled. Rows that the window loaded itself would otherwise stay and count
        // as fees of the order.
        dischargeOrder::FeeList &list = order.fees(&grid);
        for (int r = 1; r < grid.Rows(); ++r)
            list.put(r, {});
        for (const Fee &fee : rows) {
            // Rows() counts the heading as well, so row 3 needs four rows: with Rows() at 3 the
            // grid is grown to 4. The row is then put into the list directly, past the checks of
            // the entry box.
            if (grid.Rows() <= fee.row)
                grid.setRows(fee.row + 1);
            list.put(fee.row, {fee.code, fee.name, fee.amount, {}, {}, {}});
        }
    }

    /// A diagnosis row as the nurse left it.
    static void diagnosis(frmHBPSCaseRate &order, int row, const QString &icd, const QString &rvs, const QString &kept,
                          const QString &description, Tag tag = Tag::None, const QString &caseRate = {})
    {
        // The whole row is replaced, so a field not given is emptied. With both codes present,
        // kept is the ICD's description and description the RVS's. With one code alone,
        // description belongs to that code and kept stays empty, as the stored rows of the full
        // send show.
        dischargeOrder::DiagnosisLine line;
        line.keptDescription = kept;
        line.icd = icd;
        line.rvs = rvs;
        line.description = description;
        line.caseRate = caseRate;
        line.tag = tag;
        order.diagnoses().put(row, line);
    }
    static void clearDiagnoses(frmHBPSCaseRate &order)
    {
        // The rows are blanked and not removed, so the grid keeps its size and the tests can still
        // write to rows further down, such as row 5.
        for (int r = 1; r < order.mshflxICD->Rows(); ++r)
            diagnosis(order, r, {}, {}, {}, {});
    }

    // Code, name and amount of the first doctor, in that order, so that one comparison shows both
    // that an amount has gone and that the doctor has stayed.
    static QStringList row1(const ui::FlexGrid &grid)
    {
        return {grid.TextMatrix(1, 0), grid.TextMatrix(1, 1), grid.TextMatrix(1, 2)};
    }

    // shown() counts long messages from the first entry. A test that runs several rounds with long
    // messages has to clear this list together with the script's dialogs, or a later round would
    // be given an earlier round's text.
    QStringList m_longMessages;

    /// A send of the case-rate order through the real window, one order
    /// opened for each send as the discharge menu opens it.
    testsupport::SaveSweepKind sendKind(frmHBPSCaseRate *&open)
    {
        // Each row a send writes noted in the database itself, so that a send
        // rolled back leaves no note either.
        db.connection().runNative(QStringLiteral("CREATE TABLE \"sends_seen\" (\"what\" TEXT)"));
        // AFTER INSERT runs once for each row stored. Rows deleted by a later send do not take
        // their notes with them, so a second send remains countable even though the order's own
        // tables look the same afterwards.
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen_fee\" AFTER INSERT ON \"STATION.tbNurseProfFees\" "
                                                 "BEGIN INSERT INTO \"sends_seen\" VALUES ('fee'); END"));
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen_code\" AFTER INSERT ON \"STATION.tbPxICDRVS\" "
                                                 "BEGIN INSERT INTO \"sends_seen\" VALUES ('code'); END"));
        signAs(kNurse);
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Case-rate send");
        // The status is changed before the window opens, since the window decides on opening
        // whether Send is available, and a notice at F would leave it shut. On the first round
        // there may be no notice yet, and the update then matches no row.
        kind.inWindow = [&](const std::function<void()> &step) {
            // The order sent before is taken back to billing's saved ones, so
            // that it may be sent again.
            db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'S' WHERE IDNum = ?"), {kIdNum});
            withOrder([&](frmHBPSCaseRate &order) {
                // The other steps of the sweep reach the window through this pointer, so it is set
                // before the step runs and is valid just until the window has closed.
                open = &order;
                step();
            });
            // The window is gone once withOrder returns. With the pointer cleared, typingKept
            // answers false instead of reading a closed form.
            open = nullptr;
        };
        // An order that gets through the send without a side question: a known code tagged first,
        // a fee of 5,000 for the case rate 1 doctor, and the Covid-19 only choice, which spares
        // the patient-problem question.
        kind.fill = [&] {
            clearDiagnoses(*open);
            diagnosis(*open, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA, HIGH RISK"), Tag::First);
            fees(*open, *open->flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", "5,000"}});
            open->optCovid[0]->click();
        };
        kind.clickSave = [&] { open->Command1[1]->click(); };
        // Just the send question is answered with Yes. For any other box, the fault messages among
        // them, the function gives back 0.
        kind.answer = [](const ui::ShownDialog &box) { return box.text == kSendQuestion ? int(ui::vbYes) : 0; };
        // A running total over all sends so far, since nothing in this fixture empties the table.
        // What matters is by how much it grows between two readings.
        kind.written = [&] { return db.connection().query(QStringLiteral("SELECT count(*) FROM sends_seen")).value(0, 0).toInt(); };
        // Looks through each column of row 1, so the check does not depend on where the grid keeps
        // its code.
        const auto rowHolds = [](const ui::FlexGrid &grid, const QString &text) {
            for (int col = 0; col < grid.Cols(); ++col)
                if (grid.TextMatrix(1, col) == text)
                    return true;
            return false;
        };
        // The returned kind outlives this function. rowHolds is a local and is therefore copied
        // into the function, while open refers to the caller's own pointer, so the caller's
        // variable has to live as long as the kind does. The null test comes first because the
        // window may already be closed.
        kind.typingKept = [&open, rowHolds] {
            return open && open->isVisible() && rowHolds(*open->mshflxICD, QStringLiteral("J18.9"))
                   && rowHolds(*open->flxCaseRate1Dr, QStringLiteral("D0101"));
        };
        // The patient's open oxygen tanks and discharge instructions (written
        // whole for her) read before the send.
        kind.extraChecksOn = [&] {
            // Turns on two checks that this patient passes: no tank is stored here as open, and
            // both the instructions and the medications are filled in. The send therefore has more
            // statements to read, at which a fault can strike, but no new refusal.
            setting(QStringLiteral("NurseDontAllowDischargeOXOpen"), true);
            modStart::Parameters().LoadParameters();
            db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RequireDcrInstructionsBeforeClearance = 1"));
            db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
                      QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"Medications", "PARACETAMOL 500 MG"}});
        };
        return kind;
    }
};

// The position of a case in the table is itself what is tested: it states which check comes before
// which. A new check in the send belongs at the matching place, with data that trips it and leaves
// the earlier checks passing.
TEST_F(CaseRateOrderSendTest, TheSendsChecksRefuseInTheirOrderAndWriteNothing)
{
    // The work is split because arrange changes the database and the settings, which last, while
    // fill changes the grids, which are lost when the window closes. So arrange runs once per case
    // and fill again on each later opening.
    struct Refusal
    {
        const char *name;
        std::function<void()> arrange;
        /// What the check needs of the form, on every opening from its own
        /// on (the later checks' first, so that the earlier wins).
        std::function<void(frmHBPSCaseRate &)> fill;
        // Empty when the refusal shows nothing of its own. The test then proves by a call counter
        // that the check was reached.
        QString message;
        // True when the text comes in the frmCustomMessage window, which needs a handler, and
        // false when it comes in a message box, which needs an answer. Icon and title are compared
        // for boxes only.
        bool longMessage;
    };
    const auto nothing = [](frmHBPSCaseRate &) {};
    // Arrangements pile up because the loop runs from the last case to the first. Several cases
    // have an empty arrange and lean on a case further down having already switched on the
    // requirement they test, so cases cannot be reordered or removed without checking this.
    const QList<Refusal> refusals{
        {"pending request",
         [this] {
             // The empty RecordStatus is what leaves the request pending.
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{"RequestNum", "LB26129001"}, {"IDNum", kIdNum}, {"RevenueID", "LB"}, {"ItemID", "L001"},
                                   {"RequestDate", "2026-12-12 08:00:00"}, {"RecordStatus", ""}});
         },
         nothing,
         QStringLiteral("You can't send discharge order at this time. There are still pending requests.\r\n"
                        "Please cancel pending requests first or notify concerned cost centers to process requests for "
                        "this patient."),
         false},
        {"oxygen tank open",
         [this] {
             setting(QStringLiteral("NurseDontAllowDischargeOXOpen"), true);
             db.insert(QStringLiteral("STATION..tbOpenCloseTank"),
                       QVariantMap{{"IDNum", kIdNum}, {"RefNum", "OX0001"}, {"Status", 1}});
         },
         nothing, QStringLiteral("You can't send discharge order at this time.\r\nPlease close oxygen tank first."), false},
        {"discharge instructions incomplete",
         [this] {
             // The medications are null while the instructions are filled, so a row that merely
             // exists is not enough. The sweep's version of this row has both and passes.
             db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RequireDcrInstructionsBeforeClearance = 1"));
             db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
                       QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST"}, {"Medications", QVariant()}});
         },
         nothing, QStringLiteral("Please complete discharge instructions for the patient before sending discharge order."),
         false},
        // Every code is checked, not only the first.
        {"second ICD code unknown", [] {},
         [](frmHBPSCaseRate &order) {
             // The first code is known and the second is not, so a check that stopped after row 1
             // would let this order through. The message has to name the code of row 2.
             diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA"));
             diagnosis(order, 2, QStringLiteral("XYZ.99"), {}, {}, QStringLiteral("SOMETHING"));
         },
         QStringLiteral("XYZ.99 is an invalid ICD. Please double-check the code."), true},
        {"no final diagnosis coded", [] {}, [](frmHBPSCaseRate &order) { clearDiagnoses(order); },
         QStringLiteral("Patient's final diagnosis must be entered before sending discharge order."), true},
        {"first case rate not tagged",
         [] {
             // The flag for the final diagnosis also serves the case above, "no final diagnosis
             // coded", which arranges nothing itself and runs after this one.
             modStart::isClearFinalDiag = true;
             modStart::RequireCaseRateTag = true;
         },
         [](frmHBPSCaseRate &order) {
             // Row 1 loses the first tag that the claim form case gave it, and row 3 carries a
             // second tag. A tag on some row is thus not enough: the check wants the first one.
             diagnosis(order, 1, QStringLiteral("N20.1"), {}, {}, QStringLiteral("CALCULUS OF URETER"), Tag::None,
                       Grid::noCaseRateText());
             diagnosis(order, 3, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA"), Tag::Second,
                       QStringLiteral("PNEUMONIA, MODERATE RISK"));
         },
         QStringLiteral("Please tag PHIC First Case Rate."), false},
        {"no professional fees", [] {},
         [](frmHBPSCaseRate &order) {
             // The doctor is still listed but has no amount, and the second list is empty, so a
             // doctor's name alone does not count as a fee. The requirement itself was switched on
             // by the "case rate 2 doctor" case, which has run before.
             fees(order, *order.flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", ""}});
             fees(order, *order.flxCaseRate2Dr, {});
         },
         QStringLiteral("Professional fees must be entered before sending discharge order."), true},
        {"case rate 1 doctor under the minimum", [] {},
         [](frmHBPSCaseRate &order) { fees(order, *order.flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", "4,499"}}); },
         QStringLiteral("The total amount for 'Case Rate 1 Doctor' must not be less than 4,500."), true},
        {"case rate 2 doctor under the minimum", [] { modStart::RequireNurseMedicalFee = true; },
         [](frmHBPSCaseRate &order) {
             // The first doctor stands exactly at 4,500 and passes, so the minimum itself is
             // allowed. The second, at 3,000 against 3,600, is the one refused. The case above
             // then lowers the first to 4,499, one peso short, and its message comes although the
             // second is still short as well.
             fees(order, *order.flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", "4,500"}});
             fees(order, *order.flxCaseRate2Dr, {{1, "D0102", "BRANDT, OSKAR", "3,000"}});
             // The two figures match the minimums quoted in the messages. They are set on the
             // form's state at each opening, and since this fill runs before those of the earlier
             // cases, the case rate 1 doctor's case gets its 4,500 from here too.
             order.state.lngCase1PF = 4500;
             order.state.lngCase2PF = 3600;
         },
         QStringLiteral("The total amount for 'Case Rate 2 Doctor' must not be less than 3,600."), true},
        {"claim form requirements unmet",
         [this] {
             // This check refuses without a message of its own, so its message is empty and the
             // counter of validation calls stands in for it. The claim form object is shared, and
             // its requirements stay unmet for all the cases that follow.
             setting(QStringLiteral("DcrOrderValidateCF4"), true);
             setting(QStringLiteral("NurseShowCF4"), true);
             modStart::CurrentUser->QuorbisClasses().clsCF4()->RequirementsMet = false;
         },
         [](frmHBPSCaseRate &order) {
             fees(order, *order.flxCaseRate2Dr, {{1, "D0102", "BRANDT, OSKAR", "3,600"}});
             diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA"), Tag::First,
                       QStringLiteral("PNEUMONIA, MODERATE RISK"));
         },
         QString(), false},
    };
    // Last to first: each case keeps every later refusal in force, so only
    // the first in the order may speak.
    for (qsizetype k = refusals.size() - 1; k >= 0; --k) {
        // The first round has just the claim form refusal in force, and the last round has all
        // ten. In that last round the pending request must be the single thing said, which puts it
        // ahead of the nine others.
        const Refusal &refusal = refusals[k];
        SCOPED_TRACE(refusal.name);
        refusal.arrange();
        script.clearShown();
        m_longMessages.clear();
        // Taken before the click, because the counter belongs to the shared claim form object and
        // is not set back between rounds.
        const int calls = modStart::CurrentUser->QuorbisClasses().clsCF4()->ValidateRequirementsCalls;
        bool stayedOpen = false;
        withOrder([&](frmHBPSCaseRate &order) {
            // Runs from the last case down to this one, so where two fills touch the same cell the
            // current case has the last word. For the case rate 1 doctor the list goes to 4,500
            // and then to 4,499.
            for (qsizetype later = refusals.size() - 1; later >= k; --later)
                refusals[later].fill(order);
            if (refusal.longMessage)
                closesLongMessage();
            else if (!refusal.message.isEmpty())
                script.answer(ui::vbOK);
            order.Command1[1]->click();
            stayedOpen = order.isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        if (refusal.message.isEmpty()) {
            EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
            EXPECT_EQ(modStart::CurrentUser->QuorbisClasses().clsCF4()->ValidateRequirementsCalls, calls + 1);
        } else {
            EXPECT_EQ(shown(), QStringList{refusal.message});
            if (!refusal.longMessage) {
                // Index 0 is the order window itself, so the refusal is the second dialog
                // recorded.
                EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
                EXPECT_EQ(script.shown()[1].title, QStringLiteral("Notification"));
            }
        }
        // The notice, the fees, the codes and the diagnoses are each looked at, since a check
        // placed after one of the writes would leave rows in just that table. No round has stored
        // any, so zero is right each time.
        EXPECT_TRUE(notice().isEmpty());
        EXPECT_EQ(rowsOf("STATION..tbNurseProfFees"), 0);
        EXPECT_EQ(rowsOf("STATION..tbPxICDRVS"), 0);
        EXPECT_EQ(rowsOf("PATIENT_DATA..TBPATIENTDIAGNOSIS"), 0);
    }
}

// Covers the paths where the order is written as free text, the rule that each listed doctor needs
// a fee, and the package that is exempt. The cases are independent in their switches, unlike those
// of the send's refusals above.
TEST_F(CaseRateOrderSendTest, TheChecksOfOrdersWithoutCodesOrCaseRates)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        std::function<void(frmHBPSCaseRate &)> fill;
        /// What the nurse sees first; the send question means every check
        /// passed.
        QString message;
        bool longMessage;
    };
    const Case cases[] = {
        {"free-text diagnosis empty",
         [] {
             // Without ICD codes the final diagnosis is read from the text box. Three blanks have
             // to count as no diagnosis, so a test for an empty string would not do.
             modStart::UseICDNurseDischarge = false;
             modStart::isClearFinalDiag = true;
         },
         [](frmHBPSCaseRate &order) { order.txtMedDiagnosis->setPlainText(QStringLiteral("   ")); },
         QStringLiteral("Patient's final diagnosis must be entered before sending discharge order."), true},
        {"free-text fees empty",
         [] {
             // Without the case-rate lists the fees are one free text, and the same requirement
             // then looks at that box instead of the grids.
             modStart::DOrderCaseRate = false;
             modStart::RequireNurseMedicalFee = true;
         },
         [](frmHBPSCaseRate &order) { order.txtMedicalFees->clear(); },
         QStringLiteral("Professional fees must be entered before sending discharge order."), true},
        {"a doctor without fee at ZORV",
         [] {
             modStart::ClientName = QStringLiteral("ZORV");
             modStart::RequireNurseMedicalFee = true;
         },
         [](frmHBPSCaseRate &order) {
             // One fee of two is missing. The order as a whole has fees, so the general check is
             // satisfied and the per-doctor rule for this client name has to catch row 2.
             fees(order, *order.mshflxPF, {{1, "D0101", "ASHCROFT, MIRIAM", "5,000"}, {2, "D0102", "BRANDT, OSKAR", ""}});
         },
         QStringLiteral("Please provide professional fees for all doctors."), false},
        {"an executive package needs neither diagnosis nor fees",
         [this] {
             // Both requirements are switched on and both are left unmet, so the send can reach
             // its question only through the exemption, which takes the setting together with the
             // patient's package.
             modStart::isClearFinalDiag = true;
             modStart::RequireNurseMedicalFee = true;
             setting(QStringLiteral("DontRequireICDOnECU"), true);
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PackageID = '2' WHERE IDNum = ?"), {kIdNum});
         },
         [](frmHBPSCaseRate &order) {
             clearDiagnoses(order);
             fees(order, *order.flxCaseRate1Dr, {});
         },
         kSendQuestion, false},
    };
    // The switches are put back for each case, but the stored setting and the patient's package
    // are not. The executive package case therefore stands last: ahead of the others it could
    // exempt them from the very checks they test.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::DOrderCaseRate = true;
        modStart::UseICDNurseDischarge = true;
        modStart::isClearFinalDiag = false;
        modStart::RequireNurseMedicalFee = false;
        modStart::ClientName.clear();
        c.arrange();
        script.clearShown();
        m_longMessages.clear();
        withOrder([&](frmHBPSCaseRate &order) {
            c.fill(order);
            // The send question is answered with No, so even the case that passes all the checks
            // stores no notice, and one assertion after the window serves for all four.
            if (c.longMessage)
                closesLongMessage();
            else
                script.answer(c.message == kSendQuestion ? ui::vbNo : ui::vbOK);
            order.Command1[1]->click();
        });
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_TRUE(notice().isEmpty());
    }
}

// Compares the stored rows value by value. Rows are left empty in the middle of the grids, names
// carry apostrophes, and old rows and another patient's rows are in place, so that numbering,
// quoting, replacing and limiting to the patient all show.
TEST_F(CaseRateOrderSendTest, ASendWritesEveryRowOfTheOrderInOneGo)
{
    modStart::IsAllowBillingCheckListEntry = true;
    setting(QStringLiteral("ShowPatientProblemMenu"), true);
    setting(QStringLiteral("NursePrintDcrOrderSlip"), true);
    // The diagnoses are the grid's: no final diagnosis stands written.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = '' WHERE IDNum = ?"), {kIdNum});
    // Item 7 sits in row 3 of the checklist. The clicks below go by row and the stored rows by
    // item number, so an item saved under its row would be noticed.
    for (const auto &[number, description] : QList<std::pair<int, QString>>{{1, "PHILHEALTH FORMS"}, {2, "TAKE HOME MEDS"}, {7, "ID BAND"}})
        db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
                  QVariantMap{{"ItemNo", number}, {"Description", description}, {"Pending", number == 2 ? "1" : "0"}});
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckList"), QVariantMap{{"IDNum", kIdNum}, {"ItemNo", 1}, {"UserID", "10457"}});
    // The second patient has the same flag set. It must still be set after the send, which shows
    // that the update keeps to one admission.
    db.insert(QStringLiteral("STATION..tbPatientProblem"),
              QList<QVariantMap>{{{"IDNum", kIdNum}, {"PPCODE", "PP01"}, {"AllowSeparateClaim", "1"}},
                                 {{"IDNum", "2610424"}, {"PPCODE", "PP03"}, {"AllowSeparateClaim", "1"}}});
    // What an earlier save left is replaced.
    db.insert(QStringLiteral("STATION..tbNurseProfFees"),
              QVariantMap{{"IDNum", kIdNum}, {"DoctorID", "D0199"}, {"PF", 100.0}, {"OrderNumber", 1}, {"CaseType", ""}});
    // Neither this code nor the fee of the old doctor is entered again below. The exact row counts
    // of four would come out as five if the send added to the old rows instead of replacing them.
    db.insert(QStringLiteral("STATION..tbPxICDRVS"), QVariantMap{{"IDNUM", kIdNum}, {"ICD", "A09"}, {"CASETYPE", "1"}});
    QString slip;
    withOrder([&](frmHBPSCaseRate &order) {
        clearDiagnoses(order);
        // Rows 1, 3, 4 and 5 are used, with row 2 left blank and row 4 holding a procedure without
        // an ICD code. The code table should get four rows from this, but the patient's diagnoses
        // three.
        diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA, HIGH RISK"), Tag::First);
        diagnosis(order, 3, QStringLiteral("K35.80"), QStringLiteral("44950"), QStringLiteral("ACUTE APPENDICITIS"),
                  QStringLiteral("APPENDECTOMY"), Tag::Second);
        diagnosis(order, 4, {}, QStringLiteral("47562"), {}, QStringLiteral("LAPAROSCOPIC CHOLECYSTECTOMY"));
        diagnosis(order, 5, QStringLiteral("E11.9"), {}, {}, QStringLiteral("O'HARA'S DIABETES"));
        fees(order, *order.flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", "5,000"}});
        fees(order, *order.flxCaseRate2Dr, {{1, "D0102", "O'BRIEN, PAT", "3,600"}});
        // Row 2 is skipped on purpose: the last doctor is stored with order number 3, the row of
        // the grid, and not with a count of the doctors entered.
        fees(order, *order.mshflxPF, {{1, "D0103", "CHUA, LEA", "1,500"}, {3, "D0104", "DIAZ, RAMON", "12,000"}});
        order.dtpOrder->setValue(QDate(2026, 12, 12));
        order.dtpOrderTime->setTime(QTime(8, 40));
        order.optWithOperation[0]->click();
        order.dtpOperation->setValue(QDate(2026, 12, 10));
        order.dtpOperTime->setTime(QTime(9, 15));
        order.txtRemarks->setPlainText(QStringLiteral("FAMILY'S REQUEST"));
        order.optCovid[0]->click();
        // Item 2 pending -> done; item 7 unmarked -> pending; item 1 stays done.
        order.mshFlexCheckList->setRow(2);
        order.mshFlexCheckList_Click();
        order.mshFlexCheckList->setRow(3);
        order.mshFlexCheckList_Click();
        script.answer(ui::vbYes);
        signAs(kNurse);
        // The handler runs while the viewer is open, so the report is written to a file at that
        // moment. Its text is kept in an outer variable and compared after the send has finished.
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("sent.pdf"));
            report::writePdf(*modStart::Report, pdf);
            slip = pdfText(pdf);
        });
        order.Command1[1]->click();
    });
    // Covid-19 only: no patient-problem question.
    EXPECT_EQ(shown(), (QStringList{kSendQuestion, QStringLiteral("signature"),
                                    QStringLiteral("form frmReportViewer")}));
    // The second button is No, so pressing Enter without reading does not send the order.
    EXPECT_EQ(script.shown()[1].defaultButton, 2);
    EXPECT_FALSE(ui::isLoaded<frmHBPSCaseRate>());

    const db::Recordset diagnoses = db.rows(QStringLiteral("PATIENT_DATA..TBPATIENTDIAGNOSIS"), "IDNUM = ? ORDER BY ORDERNUMBER", {kIdNum});
    ASSERT_EQ(diagnoses.recordCount(), 3);
    // Each text is code, order number and primary flag. The numbers run 1, 2, 3 over the rows that
    // have an ICD code, though these stood in rows 1, 3 and 5, and the first one alone is primary.
    const QStringList expectedDiagnoses{"J18.9 1 Y", "K35.80 2 N", "E11.9 3 N"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(diagnoses.value(i, "DIAGNOSISID").toString() + u' ' + diagnoses.value(i, "ORDERNUMBER").toString() + u' ' +
                      diagnoses.value(i, "PRIMARYDIAGNOSIS").toString(),
                  expectedDiagnoses[i]);

    // Sorting by rowid gives the order in which the rows were inserted, which has to be the order
    // of the grid.
    const db::Recordset codes = db.rows(QStringLiteral("STATION..tbPxICDRVS"), "IDNUM = ? ORDER BY rowid", {kIdNum});
    ASSERT_EQ(codes.recordCount(), 4);
    // The fields are ICD, RVS, case type, ICD description and RVS description. A row with one code
    // has the other code's description empty, and an untagged row has an empty case type.
    const QStringList expectedCodes{"J18.9||1|PNEUMONIA, HIGH RISK|", "K35.80|44950|2|ACUTE APPENDICITIS|APPENDECTOMY",
                                    "|47562|||LAPAROSCOPIC CHOLECYSTECTOMY", "E11.9|||O'HARA'S DIABETES|"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QStringList({codes.value(i, "ICD").toString(), codes.value(i, "RVS").toString(),
                               codes.value(i, "CASETYPE").toString(), codes.value(i, "ICDDescription").toString(),
                               codes.value(i, "RVSDescription").toString()})
                      .join(u'|'),
                  expectedCodes[i]);

    const db::Recordset fees = db.rows(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ? ORDER BY rowid", {kIdNum});
    ASSERT_EQ(fees.recordCount(), 4);
    // The fields are code, name, amount, order number and case type. The comma is gone from the
    // amount, since it is stored as a number. The type is 1 or 2 for the two case rate lists and
    // empty for the third.
    const QStringList expectedFees{"D0101|ASHCROFT, MIRIAM|5000|1|1", "D0102|O'BRIEN, PAT|3600|1|2", "D0103|CHUA, LEA|1500|1|",
                                   "D0104|DIAZ, RAMON|12000|3|"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QStringList({fees.value(i, "DoctorID").toString(), fees.value(i, "DoctorName").toString(),
                               QString::number(fees.value(i, "PF").toDouble()), fees.value(i, "OrderNumber").toString(),
                               fees.value(i, "CaseType").toString()})
                      .join(u'|'),
                  expectedFees[i]);

    const db::Recordset sent = notice();
    ASSERT_EQ(sent.recordCount(), 1);
    EXPECT_EQ(sent.text("RecordStatus"), QStringLiteral("F"));
    EXPECT_EQ(sent.text("UserID"), kNurse);
    // The ICD descriptions are joined with semicolons, so the appendicitis appears here and its
    // operation in the procedures, each with its RVS code in brackets. The row that has a
    // procedure alone adds nothing to the diagnosis.
    EXPECT_EQ(sent.text("FinalDiagnosis"), QStringLiteral("PNEUMONIA, HIGH RISK; ACUTE APPENDICITIS; O'HARA'S DIABETES"));
    EXPECT_EQ(sent.text("Procedures"), QStringLiteral("APPENDECTOMY(44950); LAPAROSCOPIC CHOLECYSTECTOMY(47562)"));
    // Fifteen blanks separate name and amount in the written fees. The lines follow the lists:
    // case rate 1, case rate 2, then the remaining doctors.
    const QString gap(15, u' ');
    EXPECT_EQ(sent.text("MedicalFees"), QStringLiteral("ASHCROFT, MIRIAM") + gap + QStringLiteral("5,000\r\nO'BRIEN, PAT") + gap +
                                            QStringLiteral("3,600\r\nCHUA, LEA") + gap + QStringLiteral("1,500\r\nDIAZ, RAMON") +
                                            gap + QStringLiteral("12,000"));
    EXPECT_EQ(sent.text("Remarks"), QStringLiteral("FAMILY'S REQUEST"));
    // Date and time are entered in two controls and stored as one value. The notice's own time,
    // 10:00, is neither of the two entered ones, so the order time cannot have been copied into
    // it.
    EXPECT_EQ(testsupport::storedText(sent.field("OrderedDate")), QStringLiteral("2026-12-12 08:40:00"));
    EXPECT_EQ(testsupport::storedText(sent.field("OperationDate")), QStringLiteral("2026-12-10 09:15:00"));
    EXPECT_EQ(testsupport::storedText(sent.field("NoticeDate")), QStringLiteral("2026-12-12 10:00:00"));
    EXPECT_EQ(sent.text("PatientName"), QStringLiteral("REYES, ANA CRUZ"));

    // Two rows for three items: the list holds what is done. Item 7 was clicked once, which makes
    // it pending, and so it has no row. Item 2 carries the nurse who signed.
    const db::Recordset items = db.rows(QStringLiteral("STATION..tbNurse_BillingCheckList"), "IDNum = ? ORDER BY ItemNo", {kIdNum});
    ASSERT_EQ(items.recordCount(), 2);
    EXPECT_EQ(items.value(0, "ItemNo").toInt(), 1);
    EXPECT_EQ(items.value(1, "ItemNo").toInt(), 2);
    EXPECT_EQ(items.value(1, "UserID").toString(), kNurse);
    // Sending as Covid-19 only sets the separate claim flag to 0 for this patient's problem.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbPatientProblem"), "IDNum = ? AND AllowSeparateClaim = '0'", {kIdNum}), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbPatientProblem"), "IDNum = '2610424' AND AllowSeparateClaim = '1'"), 1);
    EXPECT_TRUE(slip.contains(QStringLiteral("O'HARA'S DIABETES"))) << slip.toStdString();
}

// Follows the side path before the send question, then a signature that fails. The queued answers
// are used in order: No, Yes, Yes, No, for the problem question, the send, the retry and the send
// asked a second time.
TEST_F(CaseRateOrderSendTest, TheSendAsksForAPatientProblemUnlessCovidOnly)
{
    setting(QStringLiteral("ShowPatientProblemMenu"), true);
    withOrder([&](frmHBPSCaseRate &order) {
        // The case rate 1 doctor has his fee: the send asks nothing of it.
        fees(order, *order.flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", "5,000"}});
        order.optCovid[1]->click();
        // No means that she does not want to go on without a problem, so the window for tagging
        // one opens. Its handler stores the problem as the nurse would have done there.
        script.answer(ui::vbNo);
        script.onModal(QStringLiteral("frmPatientProblem"), [this](QDialog &) {
            db.insert(QStringLiteral("STATION..tbPatientProblem"),
                      QVariantMap{{"IDNum", kIdNum}, {"PPCODE", "PP01"}, {"StartDate", "2026-12-12 09:00:00"}});
            // Allowing the problem a separate claim in the master table is what makes the list of
            // charges expected next. The handler changes it while the form is open, so the send
            // has to read it after the form has closed.
            db.exec(QStringLiteral("UPDATE BUILD_FILE..tbPatientProblem SET AllowSeparateClaim = '1' WHERE PPCODE = 'PP01'"));
        });
        script.onModal(QStringLiteral("frmListOfCharges"));
        script.answer(ui::vbYes);
        // No signer is given, so the validation fails. After Yes to the retry the send goes back
        // to its own question, whereas the save goes straight back to the signature.
        signAs({});
        script.answer(ui::vbYes);
        script.answer(ui::vbNo);
        order.Command1[1]->click();
    });
    const QString retry = QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. \r\n"
                                         "Are you sure you want to Send Final Discharge Order to the Billing department?");
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("No patient problem tagged for this patient. Do you wish to continue?"),
                                    QStringLiteral("form frmPatientProblem"), QStringLiteral("form frmListOfCharges"),
                                    kSendQuestion, QStringLiteral("signature"), retry, kSendQuestion}));
    EXPECT_TRUE(notice().isEmpty());
}

// Each case starts from emptied tables and has a stored notice or none according to its status.
// Unlike the send's test, nothing piles up here, so the order of checks shows just where a case
// would trip two of them.
TEST_F(CaseRateOrderSendTest, TheSavesChecksRefuseInTheirOrderAndWriteNothing)
{
    struct Refusal
    {
        const char *name;
        /// The stored notice's status ("" none).
        QString status;
        // Runs before the window opens and prepares the database. The next member runs with the
        // window open, where it fills cells and queues the answers.
        std::function<void()> arrange;
        std::function<void(frmHBPSCaseRate &)> act;
        QStringList shown;
        int icon;
        QString title;
    };
    const QString computed = QStringLiteral("Sorry, transaction will not proceed. PhilHealth benefits of REYES, ANA CRUZ was "
                                            "already computed. Please contact the Billing department.");
    const QString revoked =
        QStringLiteral("Discharge order was already revoked. Nothing was saved; your entries are still on the screen.");
    const QString retry = QStringLiteral("You have entered invalid user information.\r\n"
                                         "Are you sure you want to save discharge order information?");
    // A notice stored with status F or R comes with a remark that must survive, and an empty
    // status means that none is stored. Icon and title are those of the last box: critical where
    // the save cannot go on at all, information where the nurse can correct her entry.
    const Refusal refusals[] = {
        {"benefits computed", "F",
         [this] { db.insert(QStringLiteral("MEDICARE..TBMEDACTUAL"), QVariantMap{{"IDNUM", kIdNum}}); },
         [this](frmHBPSCaseRate &) { script.answer(ui::vbOK); }, {computed}, ui::vbCritical, "Warning"},
        // Told as revoked, not as processed.
        {"revoked by billing", "R", [] {}, [this](frmHBPSCaseRate &) { script.answer(ui::vbOK); }, {revoked},
         ui::vbCritical, "Warning"},
        {"every ICD code checked", "",
         [] {},
         [this](frmHBPSCaseRate &order) {
             diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA"));
             diagnosis(order, 2, QStringLiteral("XYZ.99"), {}, {}, QStringLiteral("SOMETHING"));
             script.answer(ui::vbOK);
         },
         {"XYZ.99 is an invalid ICD. Please double-check the code."}, ui::vbInformation, "Notification"},
        {"validation abandoned", "",
         [] {},
         [this](frmHBPSCaseRate &) {
             // The retry is accepted once and then declined, which gives two signatures and two
             // retry boxes. Declining has to leave the window open with nothing stored.
             signAs({});
             script.answer(ui::vbYes);
             script.answer(ui::vbNo);
         },
         {"signature", retry, "signature", retry}, ui::vbInformation,
         "Notification"},
    };
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
        db.exec(QStringLiteral("DELETE FROM MEDICARE..TBMEDACTUAL"));
        if (!refusal.status.isEmpty())
            db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                      QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", refusal.status}, {"Remarks", "AS SENT"}});
        refusal.arrange();
        script.clearShown();
        bool stayedOpen = false;
        withOrder([&](frmHBPSCaseRate &order) {
            refusal.act(order);
            order.Command1[0]->click();
            stayedOpen = order.isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(shown(), refusal.shown);
        // Looks at the last box, because the abandoned validation shows more than one and the
        // other cases show a single one.
        EXPECT_EQ(script.shown().last().icon, refusal.icon);
        EXPECT_EQ(script.shown().last().title, refusal.title);
        // The remark serves as a fingerprint of the stored row. Had the save rewritten the notice
        // before refusing, the remark would have been replaced by the one on the screen.
        EXPECT_EQ(notice().isEmpty() ? QString() : notice().text("Remarks"),
                  refusal.status.isEmpty() ? QString() : QStringLiteral("AS SENT"));
        EXPECT_EQ(rowsOf("STATION..tbNurseProfFees"), 0);
        EXPECT_EQ(rowsOf("STATION..tbPxICDRVS"), 0);
    }
}

// A fee that reached its cell without the entry's checks is refused by the
// save and by the send with the entry's own message, before anything is
// written or the nurse is asked to sign.
TEST_F(CaseRateOrderSendTest, EveryFeeIsCheckedAgainBeforeTheFirstWrite)
{
    // Twenty nines exceed what a 64-bit integer can hold, so a conversion that wraps or is cut
    // short could turn them into an amount that looks acceptable.
    const QString twenty = QStringLiteral("99999999999999999999");
    // The fee box's own words: the save reads a fee as the box types it.
    const QString invalid = QStringLiteral("Please enter the professional fee as an amount in whole pesos from 0 to 99,999,999.");
    // Letters, an exponent, too many digits, a negative number and a fraction. The last has a
    // proper comma, so it is the part after the point that is refused. All five get the same
    // message.
    const std::pair<QString, QString> values[] = {{QStringLiteral("abc"), invalid},  {QStringLiteral("1e12"), invalid},
                                                  {twenty, invalid},                 {QStringLiteral("-3"), invalid},
                                                  {QStringLiteral("1,500.50"), invalid}};
    // Button 0 is the save and button 1 the send. The send is tried with each of the three lists
    // and the save with the last one, which makes four pairs and, with five values each, twenty
    // openings of the order.
    for (const int button : {0, 1}) {
        for (const int list : {0, 1, 2}) {
            if (button == 0 && list != 2)
                continue; // the save checks the lists as the send does
            for (const auto &valueMessage : values) {
                const auto &value = valueMessage.first;
                const auto &message = valueMessage.second;
                SCOPED_TRACE(testing::Message() << (button == 0 ? "save" : "send") << " list " << list << " "
                                                << value.toStdString());
                script.clearShown();
                withOrder([&](frmHBPSCaseRate &order) {
                    clearDiagnoses(order);
                    diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA, HIGH RISK"), Tag::First);
                    // The two lists not under test get valid amounts, so the bad value is the one
                    // thing that can be refused. The helper writes straight into the list, which
                    // is how such a value gets there past the entry box.
                    fees(order, *order.flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", list == 0 ? value : "5,000"}});
                    fees(order, *order.flxCaseRate2Dr, {{1, "D0102", "O'BRIEN, PAT", list == 1 ? value : "3,600"}});
                    fees(order, *order.mshflxPF, {{1, "D0103", "CHUA, LEA", list == 2 ? value : "1,500"}});
                    // One answer is queued and no signer is set. If the check came after the
                    // signing, the list of what was shown would hold a signature as well.
                    script.answer(ui::vbOK);
                    order.Command1[button]->click();
                    EXPECT_TRUE(order.isVisible());
                });
                EXPECT_EQ(shown(), QStringList{message});
                EXPECT_TRUE(notice().isEmpty());
                EXPECT_EQ(rowsOf("STATION..tbNurseProfFees"), 0);
                EXPECT_EQ(rowsOf("STATION..tbPxICDRVS"), 0);
            }
        }
    }
}

TEST_F(CaseRateOrderSendTest, ASaveOverASentOrderStoresItAsSavedWithTheWrittenDiagnosis)
{
    // Sent, not yet printed by billing: Send is shut, Revoke open.
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"FinalDiagnosis", "PNEUMONIA AS WRITTEN"}});
    // While the order stands as sent, the save is still allowed, and it takes the status from F
    // back to S. That in turn opens Send again, as the second half of the test shows.
    withOrder([&](frmHBPSCaseRate &order) {
        EXPECT_FALSE(order.Command1[1]->isEnabled());
        EXPECT_TRUE(order.cmdRevoke->isEnabled());
        clearDiagnoses(order);
        diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA, HIGH RISK"), Tag::First);
        fees(order, *order.flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", "4,500"}});
        fees(order, *order.flxCaseRate2Dr, {});
        fees(order, *order.mshflxPF, {});
        signAs(kNurse);
        order.Command1[0]->click();
    });
    // With Send shut, nothing is said after the save.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("signature")});
    EXPECT_FALSE(ui::isLoaded<frmHBPSCaseRate>());
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
    // The final diagnosis already written outranks the grid's.
    EXPECT_EQ(notice().text("FinalDiagnosis"), QStringLiteral("PNEUMONIA AS WRITTEN"));
    EXPECT_EQ(notice().text("MedicalFees"), QStringLiteral("ASHCROFT, MIRIAM") + QString(15, u' ') + QStringLiteral("4,500"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbPxICDRVS"), "IDNUM = ? AND ICD = 'J18.9' AND CASETYPE = '1'", {kIdNum}), 1);

    // Saved again with Send open: the nurse is told to send when ready.
    script.clearShown();
    // Opened on the saved notice, Send is available, and this is what decides whether the save
    // ends with the hint. The handler for it is therefore queued here and was not in the first
    // half.
    withOrder([&](frmHBPSCaseRate &order) {
        EXPECT_TRUE(order.Command1[1]->isEnabled());
        signAs(kNurse);
        closesLongMessage();
        order.Command1[0]->click();
    });
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("signature"),
                                    // As the message window shows the line breaks.
                                    QStringLiteral("Discharge order information successfully updated. \n\n"
                                                   "Please click 'Send Final Discharge Order to Billing' when ready.")}));
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
}

// With the case-rate lists off there are no rows to build the text from, so what was typed must be
// stored as it is. The apostrophe would break a statement pieced together without quoting.
TEST_F(CaseRateOrderSendTest, WithoutFeeListsASaveKeepsTheTypedMedicalFees)
{
    modStart::DOrderCaseRate = false;
    withOrder([&](frmHBPSCaseRate &order) {
        order.txtMedicalFees->setPlainText(QStringLiteral("DR. O'BRIEN 5,000"));
        signAs(kNurse);
        closesLongMessage();
        order.Command1[0]->click();
    });
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
    EXPECT_EQ(notice().text("MedicalFees"), QStringLiteral("DR. O'BRIEN 5,000"));
    // Opened a second time, so the text has to come from the stored notice and not from what the
    // earlier window still held.
    withOrder([](frmHBPSCaseRate &order) {
        EXPECT_EQ(order.txtMedicalFees->toPlainText(), QStringLiteral("DR. O'BRIEN 5,000"));
    });
}

// Being opened by a doctor lets the order be changed, but the save checks who signs, apart from
// who opened it. The nurse's attempt runs first and leaves the notice at F, so the doctor's round
// starts from the same stored state.
TEST_F(CaseRateOrderSendTest, ADoctorChangesASentOrderOnlyWhenADoctorSigns)
{
    setting(QStringLiteral("HBPSDoctorAccess"), true);
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"NoticeDate", "2099-12-11 16:20:00"}});
    const struct
    {
        const char *name;
        QString signer;
        QString message;
        QString status;
    } cases[] = {
        {"a nurse signs", kNurse, QStringLiteral("Sorry, only doctors have access to saving ICD/RVS entries."), "F"},
        {"the doctor signs", "20011", QStringLiteral("ICD/RVS succesfully updated."), "S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The doctor opened the order.
        ui::form<frmHBPSCaseRate>().setOpenedBy(QStringLiteral("20011"));
        // The opener has been set on the form before the window is shown, and it is set anew for
        // each round because the window is opened anew.
        script.clearShown();
        withOrder([&](frmHBPSCaseRate &order) {
            // If the window did not grant the doctor's editing, the save would take another path
            // and the messages below would mean something else, so the test stops here.
            ASSERT_TRUE(order.state.blnDoctorCanEdit);
            diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA"), Tag::First);
            // This signer is in force for as long as the object lives, and it counts its own
            // showings. It is not entered in the list behind shown(), which is why no "signature"
            // is expected there although one was asked for.
            const testsupport::Signature signature{testsupport::Signature::signerOf(c.signer)};
            script.answer(ui::vbOK);
            order.Command1[0]->click();
            EXPECT_EQ(signature.showings(), 1);
        });
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(notice().text("RecordStatus"), c.status);
    }
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbPxICDRVS"), "IDNUM = ? AND ICD = 'J18.9'", {kIdNum}), 1);
}

// A doctor check the database did not answer ends the save where the fault
// is told: neither "only doctors" for a doctor nor a save let through.
TEST_F(CaseRateOrderSendTest, ADoctorCheckTheDatabaseDoesNotAnswerEndsTheSave)
{
    // Installed so that the database error raised inside the click is turned into a message for
    // the nurse, which the test then reads.
    modStart::InstallErrorReporter();
    setting(QStringLiteral("HBPSDoctorAccess"), true);
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"NoticeDate", "2099-12-11 16:20:00"}});
    ui::form<frmHBPSCaseRate>().setOpenedBy(QStringLiteral("20011"));
    script.clearShown();
    withOrder([&](frmHBPSCaseRate &order) {
        ASSERT_TRUE(order.state.blnDoctorCanEdit);
        diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA"), Tag::First);
        const testsupport::Signature signature{testsupport::Signature::signerOf(QStringLiteral("20011"))};
        // Set after the order is open and filled, so that nothing but the save can meet it. It
        // strikes the statement containing this text, the look-up of the signer as a doctor. If
        // that statement is reworded, met() stays at 0 and the test fails instead of passing
        // without a fault.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("Where EmployeeID = ? and ifnull(DoctorID"), db::FaultKind::LockTimeout);
        script.answer(ui::vbOK);
        order.Command1[0]->click();
        EXPECT_EQ(fault.met(), 1) << fault.texts().join(u'\n').toStdString();
        EXPECT_TRUE(order.isVisible());
    });
    // Exactly one box: the fault is told, and neither the refusal for non-doctors nor a success
    // message follows it.
    ASSERT_EQ(shown().size(), 1) << shown().join(u'|').toStdString();
    EXPECT_TRUE(shown()[0].startsWith(QStringLiteral("The database is busy"))) << shown()[0].toStdString();
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("F"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbPxICDRVS"), "IDNUM = ? AND ICD = 'J18.9'", {kIdNum}), 0);
}

// For each table and event the send is run up to that write and made to fail there. Because the
// aborted statement undoes only itself, whatever was written before it must be taken back by a
// rollback of the whole send.
TEST_F(CaseRateOrderSendTest, AWriteFailingAtAnyStatementLeavesTheStoredOrderAsItWas)
{
    // The failure reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    modStart::IsAllowBillingCheckListEntry = true;
    setting(QStringLiteral("ShowPatientProblemMenu"), true);
    // The rows stored below are needed for the failures as well as for the comparison: the
    // triggers fire per row, so an update or a delete without a matching row would go through and
    // the failure would not happen.
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
              QList<QVariantMap>{{{"ItemNo", 1}, {"Description", "PHILHEALTH FORMS"}}, {{"ItemNo", 2}, {"Description", "MEDS"}}});
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckList"), QVariantMap{{"IDNum", kIdNum}, {"ItemNo", 1}, {"UserID", "10457"}});
    db.insert(QStringLiteral("STATION..tbPatientProblem"), QVariantMap{{"IDNum", kIdNum}, {"PPCODE", "PP01"}, {"AllowSeparateClaim", "1"}});
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "S"}, {"Remarks", "SAVED EARLIER"}});
    db.insert(QStringLiteral("STATION..tbNurseProfFees"),
              QVariantMap{{"IDNum", kIdNum}, {"DoctorID", "D0101"}, {"DoctorName", "ASHCROFT, MIRIAM"}, {"PF", 4500.0},
                          {"OrderNumber", 1}, {"CaseType", "1"}});
    storeDiagnoses({"J18.9"});
    db.insert(QStringLiteral("STATION..tbPxICDRVS"),
              QVariantMap{{"IDNUM", kIdNum}, {"ICD", "J18.9"}, {"ICDDescription", "PNEUMONIA, HIGH RISK"}, {"CASETYPE", "1"}});
    // One value per table the send touches. Fees and codes are counted with their old amount and
    // case type, so a row that was replaced by a new one changes the count from 1 to 0 even though
    // the number of rows is the same.
    const auto storedOrder = [this] {
        return QStringList{notice().text("RecordStatus"), notice().text("Remarks"),
                           QString::number(rowsOf("STATION..tbNurse_BillingCheckList")),
                           QString::number(db.count(QStringLiteral("STATION..tbPatientProblem"),
                                                    "IDNum = ? AND AllowSeparateClaim = '1'", {kIdNum})),
                           QString::number(db.count(QStringLiteral("STATION..tbNurseProfFees"),
                                                    "IDNum = ? AND PF = 4500 AND CaseType = '1'", {kIdNum})),
                           QString::number(rowsOf("PATIENT_DATA..TBPATIENTDIAGNOSIS")),
                           QString::number(db.count(QStringLiteral("STATION..tbPxICDRVS"), "IDNUM = ? AND CASETYPE = '1'", {kIdNum}))};
    };
    const QStringList before = storedOrder();
    // Both halves of a replacement are listed where a table is deleted and then filled. A failing
    // INSERT comes after its DELETE, so it also shows that the deleted rows return.
    const struct
    {
        const char *table;
        const char *event;
    } failures[] = {
        {"PATIENT_DATA.TBPATIENTDIAGNOSIS", "DELETE"}, {"PATIENT_DATA.TBPATIENTDIAGNOSIS", "INSERT"},
        {"STATION.tbPxICDRVS", "INSERT"},              {"STATION.tbNurseProfFees", "DELETE"},
        {"STATION.tbNurseProfFees", "INSERT"},         {"STATION.tbPatientProblem", "UPDATE"},
        {"STATION.tbNurseDischargeNotice", "UPDATE"},  {"STATION.tbNurse_BillingCheckList", "DELETE"},
        {"STATION.tbNurse_BillingCheckList", "INSERT"},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.table);
        SCOPED_TRACE(failure.event);
        fail(QLatin1String(failure.table), QLatin1String(failure.event));
        bool stayedOpen = false;
        withOrder([&](frmHBPSCaseRate &order) {
            // The stored order came back; the nurse changes its fee, its
            // tag and its checklist, and sends it as Covid-19 only.
            order.fees(order.flxCaseRate1Dr).set(1, &dischargeOrder::FeeLine::amount, QStringLiteral("6,000"));
            // The tag goes from first to second and the fee from 4,500 to 6,000, so each value to
            // be written differs from the stored one. Without a difference a partial write could
            // go unseen.
            order.diagnoses().setTag(1, Tag::Second);
            order.optCovid[0]->click();
            // Item 2 has no stored mark, so the first click makes it pending and the second done.
            // It then has a row to insert, while item 1, already stored, gives the delete a row to
            // hit.
            order.mshFlexCheckList->setRow(2);
            order.mshFlexCheckList_Click();
            order.mshFlexCheckList_Click();
            script.answer(ui::vbYes);
            signAs(kNurse);
            script.answer(ui::vbOK);
            order.Command1[1]->click();
            stayedOpen = order.isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(script.shown().last().text.contains(QStringLiteral("the disk is full")));
        EXPECT_EQ(storedOrder(), before);
        // Each round has to fail at its own write alone. A trigger left behind would stop the next
        // round at the earlier place.
        stopFailing(QLatin1String(failure.table), QLatin1String(failure.event));
    }
}

// A first case rate tagged empties the case rate 1 doctor's fee: the empty
// Amount is marked until a fee is entered, and the send asks before it goes
// without one, No (and Enter) keeping the order open with nothing sent.
TEST_F(CaseRateOrderSendTest, AFeeEmptiedByATagIsMarkedAndTheSendAsksBeforeGoingWithoutIt)
{
    const QString question =
        QStringLiteral("The case rate 1 doctor has no professional fee. Send the order without it?");
    // The marking colour, turned into a QColor so that it can be compared with what the grid
    // reports for a cell.
    const QColor mark = ui::colorFromNumber(dischargeOrder::kEmptiedFeeColor);
    // The three ways to answer the box. Enter is played as a key press on the box itself and must
    // have the effect of its default button, No, where the second case gives that answer directly.
    const struct
    {
        const char *name;
        std::function<void()> answer;
        bool sent;
    } cases[] = {
        {"Yes", [&] { script.answer(ui::vbYes); }, true},
        {"No", [&] { script.answer(ui::vbNo); }, false},
        {"Enter", [&] { script.pressOnBox(Qt::Key_Return); }, false},
    };
    for (const auto &answered : cases) {
        SCOPED_TRACE(answered.name);
        // The Yes round stores a notice and a fee. Both are removed, so that the following rounds
        // open an unsent order and their zero counts mean something.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kIdNum});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfFees WHERE IDNum = ?"), {kIdNum});
        script.clearShown();
        bool stayedOpen = false;
        withOrder([&](frmHBPSCaseRate &order) {
            clearDiagnoses(order);
            diagnosis(order, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA, HIGH RISK"));
            fees(order, *order.flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", "5,000"}});
            ui::FlexGrid &doctors = *order.flxCaseRate1Dr;
            const QColor plain = doctors.CellBackColor(1, dischargeOrder::FeeList::kAmount);
            // If the plain colour were the same as the mark, the comparisons below could not tell
            // a marked cell from an unmarked one.
            ASSERT_NE(plain, mark);
            // Tagged, the fee goes and its cell says so; a fee entered takes
            // the mark off, and a second tag marks it again.
            order.diagnoses().applyMenuChoice(0, 1);
            EXPECT_EQ(row1(doctors), (QStringList{"D0101", "ASHCROFT, MIRIAM", ""}));
            EXPECT_EQ(doctors.CellBackColor(1, dischargeOrder::FeeList::kAmount), mark);
            EXPECT_EQ(doctors.CellBackColor(1, dischargeOrder::FeeList::kName), plain);
            doctors.setRow(1);
            doctors.setCol(dischargeOrder::FeeList::kAmount);
            // Clicking the amount cell opens the entry box over it, so the row and the column have
            // to be set first. The digits then go to that box.
            order.flxCaseRate1Dr_Click();
            QTest::keyClicks(order.txtCase1Dr, QStringLiteral("5400"));
            // The mark goes as soon as digits are typed, before Return has put the amount into the
            // cell. The formatted 5,400 appears only after the key.
            EXPECT_EQ(doctors.CellBackColor(1, dischargeOrder::FeeList::kAmount), plain);
            QTest::keyClick(order.txtCase1Dr, Qt::Key_Return);
            EXPECT_EQ(row1(doctors), (QStringList{"D0101", "ASHCROFT, MIRIAM", "5,400"}));
            EXPECT_EQ(doctors.CellBackColor(1, dischargeOrder::FeeList::kAmount), plain);
            // Row 1 already carries the first tag, so another choice is made in between and the
            // first is then applied as a change once more.
            order.diagnoses().applyMenuChoice(1, 1);
            order.diagnoses().applyMenuChoice(0, 1);
            EXPECT_EQ(doctors.CellBackColor(1, dischargeOrder::FeeList::kAmount), mark);
            // Nothing is stored by the tag.
            EXPECT_EQ(rowsOf("STATION..tbNurseProfFees"), 0);

            // Answers are used in the order in which they are queued. The one for the missing fee
            // has to come before the Yes for the send question, as the window asks in that order.
            answered.answer();
            if (answered.sent) {
                script.answer(ui::vbYes);
                signAs(kNurse);
            }
            order.Command1[1]->click();
            stayedOpen = order.isVisible();
            if (stayedOpen) {
                // Kept open as she left it: the doctor, the empty fee marked.
                EXPECT_EQ(row1(doctors), (QStringList{"D0101", "ASHCROFT, MIRIAM", ""}));
                EXPECT_EQ(doctors.CellBackColor(1, dischargeOrder::FeeList::kAmount), mark);
            }
        });
        const auto asked = std::find_if(script.shown().begin(), script.shown().end(),
                                        [&](const ui::ShownDialog &box) { return box.text == question; });
        // Stops the round when the question was not asked, since the iterator read on the next
        // line would otherwise point past the end.
        ASSERT_NE(asked, script.shown().end());
        EXPECT_EQ(asked->defaultButton, 2);
        EXPECT_EQ(stayedOpen, !answered.sent);
        if (answered.sent) {
            EXPECT_EQ(shown(), (QStringList{question, kSendQuestion, QStringLiteral("signature")}));
            EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("F"));
            // The doctor's row is stored although it has no amount, so sending without the fee
            // does not lose the doctor.
            EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ? AND DoctorID = 'D0101' AND CaseType = '1'",
                               {kIdNum}),
                      1);
        } else {
            EXPECT_EQ(shown(), QStringList{question});
            EXPECT_EQ(notice().recordCount(), 0);
            EXPECT_EQ(rowsOf("STATION..tbNurseProfFees"), 0);
        }
    }
}

// The checklist's ticks go with a save, signed by the nurse, and the order
// opens again with them; a save over an order already sent leaves the list
// billing got with the send.
TEST_F(CaseRateOrderSendTest, TheChecklistsTicksAreKeptByASaveAndComeBackOnReopening)
{
    // Three openings: the first ticks and saves, the second shows the marks as they come back, and
    // the third saves over a sent order whose stored list has been given another user beforehand.
    modStart::IsAllowBillingCheckListEntry = true;
    for (const auto &[number, description] : QList<std::pair<int, QString>>{{1, "PHILHEALTH FORMS"}, {2, "TAKE HOME MEDS"}, {7, "ID BAND"}})
        db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
                  QVariantMap{{"ItemNo", number}, {"Description", description}, {"Pending", number == 2 ? "1" : "0"}});
    // Gives item number and mark for each row, such as "2:1". The mark is 0 for unmarked, 1 for
    // pending and 2 for done, and a click moves it one step on from 0 and from 1.
    const auto statuses = [](const frmHBPSCaseRate &order) {
        QStringList shown;
        for (int r = 1; r < order.mshFlexCheckList->Rows(); ++r)
            shown << order.mshFlexCheckList->TextMatrix(r, 3).trimmed() + u':' + order.mshFlexCheckList->TextMatrix(r, 4).trimmed();
        return shown;
    };
    // Adds the user to each item, so a list that was deleted and written again can be told from
    // one left alone, even with the same items in it.
    const auto stored = [this] {
        QStringList items;
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurse_BillingCheckList"), "IDNum = ? ORDER BY ItemNo", {kIdNum});
        for (int i = 0; i < rows.recordCount(); ++i)
            items << rows.value(i, "ItemNo").toString() + u':' + rows.value(i, "UserID").toString();
        return items;
    };
    withOrder([&](frmHBPSCaseRate &order) {
        ASSERT_EQ(statuses(order), (QStringList{"1:0", "2:1", "7:0"}));
        // Item 2 pending -> done; item 7 unmarked -> pending -> done.
        order.mshFlexCheckList->setRow(2);
        order.mshFlexCheckList_Click();
        order.mshFlexCheckList->setRow(3);
        order.mshFlexCheckList_Click();
        order.mshFlexCheckList_Click();
        signAs(kNurse);
        closesLongMessage();
        order.Command1[0]->click();
    });
    EXPECT_FALSE(ui::isLoaded<frmHBPSCaseRate>());
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
    // Item 1 was not touched and has no row. The two finished ones carry the nurse who signed.
    EXPECT_EQ(stored(), (QStringList{"2:" + kNurse, "7:" + kNurse}));
    withOrder([&](frmHBPSCaseRate &order) { EXPECT_EQ(statuses(order), (QStringList{"1:0", "2:2", "7:2"})); });

    // Sent since: its marks take no click, and a save keeps the stored list.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'F' WHERE IDNum = ?"), {kIdNum});
    // The stored user is changed to someone other than the signer. If the save wrote the list
    // again, the rows would show the nurse at the end instead of this number.
    db.exec(QStringLiteral("UPDATE STATION..tbNurse_BillingCheckList SET UserID = '10457' WHERE IDNum = ?"), {kIdNum});
    withOrder([&](frmHBPSCaseRate &order) {
        ASSERT_FALSE(order.Command1[1]->isEnabled());
        signAs(kNurse);
        order.Command1[0]->click();
    });
    // The notice itself was rewritten, from F to S, so the save did take place. The checklist was
    // left out of it on purpose.
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
    EXPECT_EQ(stored(), (QStringList{"2:10457", "7:10457"}));
}

// Builds on the send's fixture for its helpers and adds a stored order that has been sent, with
// one row in each of the tables a revoke may empty.
class CaseRateRevokeTest : public CaseRateOrderSendTest
{
protected:
    CaseRateRevokeTest()
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"FinalDiagnosis", "PNEUMONIA"}});
        db.insert(QStringLiteral("STATION..tbNurseProfFees"),
                  QVariantMap{{"IDNum", kIdNum}, {"DoctorID", "D0101"}, {"PF", 4500.0}, {"OrderNumber", 1}, {"CaseType", "1"}});
        storeDiagnoses({"J18.9"});
        db.insert(QStringLiteral("STATION..tbPxICDRVS"), QVariantMap{{"IDNUM", kIdNum}, {"ICD", "J18.9"}, {"CASETYPE", "1"}});
    }

    /// Fees, diagnoses and ICD/RVS rows of the admission.
    QList<int> orderData()
    {
        // The order of the three numbers matters to the callers: {1, 1, 1} is the untouched order
        // and {0, 0, 0} the emptied one.
        return {rowsOf("STATION..tbNurseProfFees"), rowsOf("PATIENT_DATA..TBPATIENTDIAGNOSIS"), rowsOf("STATION..tbPxICDRVS")};
    }
};

// One opening is used for two attempts. The first ends at the question, the second gets as far as
// the failed signature, is tried again and is then given up, so the four boxes are the question
// twice and the retry twice.
TEST_F(CaseRateRevokeTest, TheQuestionAndTheValidationLetTheNurseLeaveWithNothingChanged)
{
    const QString question = QStringLiteral("Are you sure you want to revoke the discharge order?");
    withOrder([&](frmHBPSCaseRate &order) {
        script.answer(ui::vbNo);
        order.cmdRevoke->click();
        script.answer(ui::vbYes);
        signAs({});
        script.answer(ui::vbYes);
        script.answer(ui::vbNo);
        order.cmdRevoke->click();
        EXPECT_TRUE(order.isVisible());
    });
    const QString warned = QStringLiteral("Revoking discharge order will also delete entered final diagnosis and professional "
                                          "fees. \r\n\r\n") + question;
    const QString retry = QStringLiteral("You have entered invalid user information. \r\n") + question;
    EXPECT_EQ(shown(), (QStringList{warned, warned, QStringLiteral("signature"), retry,
                                    QStringLiteral("signature"), retry}));
    ASSERT_EQ(script.shown().size(), 5); // the order, then its four boxes
    EXPECT_EQ(script.shown()[1].icon, ui::vbQuestion);
    EXPECT_EQ(script.shown()[3].icon, ui::vbInformation);
    // Both signatures were asked for as cancellations, the kind that takes a reason.
    EXPECT_EQ(signature->cancellations(), (QList<bool>{true, true}));
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("F"));
    EXPECT_EQ(orderData(), (QList<int>{1, 1, 1}));

    // For this client name the question speaks of departments being able to work on the account
    // again, and no longer of deleted entries. The answer is No, so nothing needs restoring
    // afterwards.
    modStart::ClientName = QStringLiteral("ZORV");
    script.clearShown();
    withOrder([&](frmHBPSCaseRate &order) {
        script.answer(ui::vbNo);
        order.cmdRevoke->click();
    });
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Revoking discharge order will unclear departments so they will be able to "
                                                  "perform transactions on patient's account.\r\n\r\n") + question});
}

TEST_F(CaseRateRevokeTest, ARevokeDeletesTheOrdersDataUnlessTheHospitalKeepsIt)
{
    const struct
    {
        const char *name;
        bool retain;
        QList<int> left;
    } cases[] = {{"kept", true, {1, 1, 1}}, {"deleted", false, {0, 0, 0}}};
    // The round that keeps the data must come first, since the other empties the three tables and
    // nothing fills them again. The notice alone is put back to F for each round.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setting(QStringLiteral("RetainDataRevokeDischarge"), c.retain);
        db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'F' WHERE IDNum = ?"), {kIdNum});
        script.clearShown();
        withOrder([&](frmHBPSCaseRate &order) {
            script.answer(ui::vbYes);
            // The second value is the reason typed with the signature. It has to arrive in the
            // notice's RevokeReason.
            signAs(kNurse, QStringLiteral("WRONG DISCHARGE DATE"));
            script.answer(ui::vbOK);
            order.cmdRevoke->click();
        });
        EXPECT_EQ(shown().last(), QStringLiteral("Discharge order was successfully revoked."));
        EXPECT_EQ(script.shown().last().icon, ui::vbInformation);
        EXPECT_FALSE(ui::isLoaded<frmHBPSCaseRate>());
        EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("R"));
        EXPECT_EQ(notice().text("RevokeReason"), QStringLiteral("WRONG DISCHARGE DATE"));
        // The signature asked the reason of the cancellation.
        EXPECT_EQ(signature->cancellations(), QList<bool>{true});
        EXPECT_EQ(orderData(), c.left);
    }
}

// The update of the notice is made to fail. Fees, diagnoses and codes must all still be there
// afterwards, whether they are deleted before that update and rolled back or not reached at all.
TEST_F(CaseRateRevokeTest, ARevokeBillingRefusesDeletesNothing)
{
    modStart::InstallErrorReporter();
    fail(QStringLiteral("STATION.tbNurseDischargeNotice"), QStringLiteral("UPDATE"));
    bool stayedOpen = false;
    withOrder([&](frmHBPSCaseRate &order) {
        script.answer(ui::vbYes);
        signAs(kNurse, QStringLiteral("WRONG DISCHARGE DATE"));
        script.answer(ui::vbOK);
        order.cmdRevoke->click();
        stayedOpen = order.isVisible();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(script.shown().last().text.contains(QStringLiteral("the disk is full")));
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("F"));
    EXPECT_EQ(orderData(), (QList<int>{1, 1, 1}));
}

// A case-rate order sent while the database fails under it: the fault
// sweep of support/SaveFaults.h through the real order, opened for each
// send as the discharge menu opens it.
TEST_F(CaseRateOrderSendTest, EachFaultAtEachStatementIsToldAsItEndedAndSentOnce)
{
    // Declared ahead of the kind, because the functions inside the kind refer to this variable and
    // not to a copy of its value.
    frmHBPSCaseRate *open = nullptr;
    testsupport::SaveSweepKind kind = sendKind(open);
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A send in doubt reads the order's stored status again at once (a send
// kept shuts Save and Send), the entries kept for the nurse.
TEST_F(CaseRateOrderSendTest, ASendInDoubtReadsTheOrdersStatusAgain)
{
    frmHBPSCaseRate *open = nullptr;
    testsupport::SaveSweepKind kind = sendKind(open);
    // The notice is the table to be read again, since it holds the status from which the window
    // decides what may be pressed.
    testsupport::expectDoubtReadsListAgain(db.connection(), kind, QStringLiteral("STATION.tbNurseDischargeNotice"));
}

// A case-rate order saved while the database fails under it, its checklist
// ticks with it: each fault at each statement of the save is told as the
// save ended, and a save that landed stored once.
TEST_F(CaseRateOrderSendTest, EachFaultAtEachStatementOfASaveWithItsTicksIsToldAsItEnded)
{
    modStart::IsAllowBillingCheckListEntry = true;
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
              QList<QVariantMap>{{{"ItemNo", 1}, {"Description", "PHILHEALTH FORMS"}, {"Pending", "0"}},
                                 {{"ItemNo", 2}, {"Description", "TAKE HOME MEDS"}, {"Pending", "1"}}});
    db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
    // The checklist is noted along with fees and codes, so a tick written twice, or written by a
    // save that otherwise failed, adds to the count as well. Each trigger's name includes the
    // dotted table name and therefore has to be quoted.
    for (const char *table : {"STATION.tbNurseProfFees", "STATION.tbPxICDRVS", "STATION.tbNurse_BillingCheckList"})
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen_%1\" AFTER INSERT ON \"%1\" "
                                                 "BEGIN INSERT INTO \"saves_seen\" VALUES ('%1'); END")
                                      .arg(QLatin1String(table)));
    frmHBPSCaseRate *open = nullptr;
    signAs(kNurse);
    // Reads row 2, item 2, in the column of the marks, where 2 means done. It serves both to stop
    // the clicking and to check that the tick is still on the screen after a fault.
    const auto itemDone = [&] { return open->mshFlexCheckList->TextMatrix(2, 4).trimmed() == QLatin1String("2"); };
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Case-rate save");
    // The order is opened anew for each round with the patient set on it, and open points to it
    // meanwhile.
    kind.inWindow = testsupport::opensEachTime<frmHBPSCaseRate>(
        script, open, [this](frmHBPSCaseRate &order) { order.setPatient(patient()); });
    kind.fill = [&] {
        clearDiagnoses(*open);
        diagnosis(*open, 1, QStringLiteral("J18.9"), {}, {}, QStringLiteral("PNEUMONIA, HIGH RISK"), Tag::First);
        fees(*open, *open->flxCaseRate1Dr, {{1, "D0101", "ASHCROFT, MIRIAM", "5,000"}});
        // Clicks until the mark says done instead of a fixed number of times. An order opened
        // fresh starts at pending and needs one click, while one opened after a save that landed
        // comes back done and needs none: a further click would move it off again.
        open->mshFlexCheckList->setRow(2);
        while (!itemDone())
            open->mshFlexCheckList_Click();
    };
    kind.clickSave = [&] { open->Command1[0]->click(); };
    kind.answer = [](const ui::ShownDialog &) { return 0; };
    kind.written = [&] { return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt(); };
    // Both the code and the tick have to be on the screen still, because a save that failed must
    // leave the nurse nothing to enter again.
    kind.typingKept = [&] {
        return open && open->isVisible() && open->mshflxICD->TextMatrix(1, 1) == QLatin1String("J18.9") && itemDone();
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace caseRateOrderSend_test
