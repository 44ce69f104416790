// The request tab's other-departments list: a click runs the department's
// checks in order, then opens the department's picker, its exam entry or the
// rehabilitation entry, or warns that the account is on cash basis and gives
// the item back unchecked; a supervisor may let a STAT request through.

#include "WardPatientFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "requests/ExamPicker.h"
#include "requests/frmPTRequestEntry.h"
#include "requests/frmRequest.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Closes the warning where the Billing Officer set the cash basis. In the cases below that is
// rehabilitation, CT, nuclear medicine and pulmonary.
const QString kBilling =
    QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further instructions.");
// Closes the warning where the Credit & Collection Officer set it: audiometry, MRI, the women's
// centre and a department without a flag of its own.
const QString kCredit = QStringLiteral("Please refer to Credit & Collection Department for further instructions.");

// Builds the expected warning from the part that differs by department and one of the two closings
// above. The result is compared character for character, so the blank before each carriage return
// counts, including the one the callers put at the end of `middle`.
QString cashBasis(const QString &middle, const QString &closing)
{
    return QStringLiteral("The patient's account has been placed under cash basis \r") + middle + QStringLiteral("\r") +
           closing;
}

// Shown after the warning when the hospital allows a bypass. The breaks here are \n\r, while
// kStatAgain uses \r\n; both are matched exactly, so they must not be evened out.
const QString kStatQuestion = QStringLiteral(
    "Note: You can bypass the cash basis condition if the request is really a 'STAT'.\n\rProvided that you will "
    "enter the reason for the STAT request and a Supervisor Log-in.\n\r\n\rDo you want to proceed?");
// Takes the place of kStatQuestion once a supervisor log-in has been refused.
const QString kStatAgain =
    QStringLiteral("Selected transaction will not continue. \r\nAre you sure you want to bypass the cash basis "
                   "condition if the request is really a 'STAT'?");

/// An item of the list as the exam lists write it: name, 100 blanks, code.
QString otherItem(const QString &name, const QString &code)
{
    // The code must come last, because indexOf finds an item by its ending. DIETARY with DT gives
    // 7 + 100 + 2 = 109 characters.
    return name + QString(100, u' ') + code;
}

// Drives the list by keyboard and compares what appeared. A test queues its answers and form
// handlers in `script`, calls click, then checks the boxes shown, what the forms were given, the
// tick and the counter. The queue has to be filled first, since boxes and forms open while the key
// press is still being handled.
class OtherDepartmentsTest : public WardPatientTest
{
protected:
    /// The workspace's list, with a department outside the list's source
    /// and the second MRI code added.
    void inWorkspace(std::function<void(frmFinal &)> inside)
    {
        // The class name is needed: this method hides the base's method of the same name, so a
        // plain call would call itself without end. The two items are added before the test body
        // runs, so indexOf can find DT and MR.
        WardPatientTest::inWorkspace([inside](frmFinal &w) {
            w.lstListOthers->AddItem(otherItem(QStringLiteral("DIETARY"), QStringLiteral("DT")));
            w.lstListOthers->AddItem(otherItem(QStringLiteral("MRI WITH CONTRAST"), QStringLiteral("MR")));
            inside(w);
        });
    }

    /// Puts the patient and the hospital back as the demo has them.
    void baseline(frmFinal &w)
    {
        // These columns are what the cases turn off one at a time. Pulmonary (PA) answers to
        // OkeyRTS and the women's centre (WC) to OkeyMammo; neurology and DIETARY have no column
        // here.
        for (const char *column : {"OkeyCT", "OkeyNU", "OkeyHS", "OkeyAU", "OkeyPT", "OkeyRTS", "OkeyMRI", "OkeyMammo"})
            approval(QLatin1String(column), 1);
        // Undoes closeAccount from an earlier case; the cases of a test share one workspace and
        // one patient.
        openAccount();
        // Removes the row the DIETARY case inserts, which would otherwise keep that department on
        // cash basis in later cases.
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatientCashBasis"));
        setting(QStringLiteral("SearchOtherExamRequests"), QStringLiteral("0"));
        setting(QStringLiteral("FreeTypingPT"), QStringLiteral("0"));
        // The modStart values are globals that outlive a case, so each one a case may change is
        // put back here. The right to request, the shown patient and the diagnosis and weight
        // requirements are not covered; the second test restores those itself.
        modStart::ClientName = QStringLiteral("DEMO");
        modStart::IsAllowByPassClinicalDepartmentCashBasis = false;
        modStart::NoRequestingAfterFinalNotice = false;
        modStart::CashBasisBypass.reset();
        modStart::RequestDeptCode.clear();
        for (int i = 0; i < w.lstListOthers->ListCount(); ++i)
            w.lstListOthers->setSelected(i, false);
        // An order the counter does not know of yet: a recount shows "1".
        Order order;
        order.Department = QStringLiteral("LB");
        order.Code = QStringLiteral("L001");
        w.Orders.clear();
        w.Orders.add(order);
        // Set by hand so that label and collection disagree: one order, counter at 0. After a
        // click, "1" therefore proves a recount and "0" proves there was none.
        w.lblLabel8[36]->setText(QStringLiteral("0"));
    }

    // Gives the row of the first item whose text ends with the code, or -1 with a recorded failure
    // when there is none.
    static int indexOf(const frmFinal &w, const QString &code)
    {
        for (int i = 0; i < w.lstListOthers->ListCount(); ++i) {
            if (w.lstListOthers->List(i).endsWith(code))
                return i;
        }
        // ADD_FAILURE records the failure and lets the function go on to return a value; FAIL()
        // can be used only in functions returning void.
        ADD_FAILURE() << "No item of " << code.toStdString();
        return -1;
    }

    /// The nurse presses Space on the department's item: a tick (or, with
    /// `tick` false, the clearing of a tick already there). Answers what was
    /// shown: the text of each box, "form " and the name of each form.
    QStringList click(frmFinal &w, const QString &code, bool tick = true)
    {
        // Space toggles the current item, so the item is first put in the opposite state. For a
        // tick it starts unselected and the key selects it; for a clearing it starts selected.
        // Making it the current row directs the key to it.
        const int index = indexOf(w, code);
        w.lstListOthers->setSelected(index, !tick);
        w.lstListOthers->setListIndex(index);
        return shownBy([&] { QTest::keyClick(w.lstListOthers, Qt::Key_Space); });
    }

    // Reads the state after the click, which tells whether the form or the refusal gave the item
    // back.
    static bool ticked(const frmFinal &w, const QString &code) { return w.lstListOthers->Selected(indexOf(w, code)); }

    /// What the opened entry was given, as "caption|txtDept|Department" for
    /// the exam entry and the department box's text for a picker.
    void recordEntry(const QString &formName)
    {
        // The handler runs when the named form opens, so this must be called before the click. It
        // notes the form's contents at that moment, while the form still exists.
        script.onModal(formName, [this](QDialog &form) {
            if (auto *entry = qobject_cast<frmRequest *>(&form)) {
                given << entry->windowTitle() + u'|' + entry->txtDept->text() + u'|' + entry->Department;
            } else if (auto *rehabilitation = qobject_cast<frmPTRequestEntry *>(&form)) {
                // The ten particulars are joined in the same order as the header built in the
                // first test; a change to one order needs the same change in the other.
                const PatientInWork &patient = rehabilitation->patient();
                given << QStringList{patient.DisplayName(), patient.AdmittingDoctor, patient.AttendingDoctor,
                                     patient.IdNum, patient.HospNum, patient.RoomID, patient.AdmissionDateText(),
                                     patient.BirthDateText(), patient.Sex, patient.Age}
                             .join(u'|');
            } else {
                // Any other form is taken for a picker, whose first line edit holds the
                // department's text. A form without one adds an empty string, so `given` still
                // grows by one entry per form.
                const QList<QLineEdit *> boxes = form.findChildren<QLineEdit *>();
                given << (boxes.isEmpty() ? QString() : boxes.first()->text());
            }
            // The approval is gone again once the click returns, so whether it was in force can be
            // seen only from inside the open form.
            approvedWhileOpen << modStart::CashBasisBypass.has_value();
        });
    }

    // One entry per recorded form, in order of opening; approvedWhileOpen runs parallel to it.
    // baseline clears neither, so a test empties them before a click whose entries it compares.
    QStringList given;
    QList<bool> approvedWhileOpen;
};

// Runs a table of departments and settings through one click each. The expected `shown` list
// serves twice: it decides what is queued in the script, and it is then compared with what really
// appeared, order included.
TEST_F(OtherDepartmentsTest, EachDepartmentOpensItsEntryOrIsRefusedForCashBasis)
{
    struct Case
    {
        const char *name;
        QString code;
        // May be left empty when the baseline is already what the case needs.
        std::function<void()> arrange;
        QStringList shown;   // boxes and forms, in order
        QStringList given;   // what each entry was given
        bool tickedAfter;    // the item keeps its tick (a picker's Close gives it back)
        QString counter;     // "1" after a recount
    };
    const QString pt = otherItem(QStringLiteral("PHYSICAL THERAPY"), QStringLiteral("PT"));
    // Returns an arrangement to be run later, not the change itself: the flag must go off after
    // baseline has set it to 1. The third test passes 0 instead of an empty value; both bring the
    // warning.
    const auto flagOff = [this](const char *column) { return [this, column] { approval(QLatin1String(column), {}); }; };
    // Makes an arrangement that sets the client name, after running another one if given.
    // at("QEV", flagOff("OkeyCT")) first takes the CT approval away and then makes the hospital
    // QEV.
    const auto at = [](const char *client, std::function<void()> then = {}) {
        return [client, then] {
            if (then)
                then();
            modStart::ClientName = QLatin1String(client);
        };
    };
    // Three patterns run through the table. An allowed picker keeps the tick and an exam entry
    // gives it back. A warning alone opens nothing and leaves the counter at 0. At QEV, CT and the
    // women's centre show the warning and still open, but without a recount, and even the CT
    // picker then loses its tick.
    const QList<Case> cases{
        {"rehabilitation, allowed", QStringLiteral("PT"), {}, {QStringLiteral("form frmPTFile")}, {pt}, true,
         QStringLiteral("1")},
        {"CT, allowed", QStringLiteral("CT"), {}, {QStringLiteral("form frmCTfile")},
         {otherItem(QStringLiteral("CT-SCAN"), QStringLiteral("CT"))}, true, QStringLiteral("1")},
        {"nuclear medicine, allowed", QStringLiteral("NU"), {}, {QStringLiteral("form frmNuclear")},
         {otherItem(QStringLiteral("NUCLEAR MEDICINE"), QStringLiteral("NU"))}, true, QStringLiteral("1")},
        {"heart station, allowed", QStringLiteral("HS"), {}, {QStringLiteral("form frmHeart")},
         {otherItem(QStringLiteral("HEART STATION"), QStringLiteral("HS"))}, true, QStringLiteral("1")},
        {"audiometry, allowed", QStringLiteral("AU"), {}, {QStringLiteral("form frmAudio")},
         {otherItem(QStringLiteral("AUDIOMETRY"), QStringLiteral("AU"))}, true, QStringLiteral("1")},
        {"pulmonary, allowed", QStringLiteral("PA"), {}, {QStringLiteral("form frmRTfile")},
         {otherItem(QStringLiteral("PULMONARY"), QStringLiteral("PA"))}, true, QStringLiteral("1")},
        {"neurology: no flag, no recount", QStringLiteral("NE"), {}, {QStringLiteral("form frmNeuRoExams")},
         {otherItem(QStringLiteral("NEUROLOGY"), QStringLiteral("NE"))}, true, QStringLiteral("0")},
        {"MRI, allowed", QStringLiteral("MI"), {}, {QStringLiteral("form frmRequest")},
         {QStringLiteral("MRI Request Entry|MI|MI")}, false, QStringLiteral("1")},
        {"MRI by its second code", QStringLiteral("MR"), {}, {QStringLiteral("form frmRequest")},
         {QStringLiteral("MRI Request Entry|MR|MR")}, false, QStringLiteral("1")},
        {"women's centre, allowed", QStringLiteral("WC"), {}, {QStringLiteral("form frmRequest")},
         {QStringLiteral("Centre for Women Request Entry|WC|WC")}, false, QStringLiteral("1")},
        {"women's centre at QEV", QStringLiteral("WC"), at("QEV"), {QStringLiteral("form frmRequest")},
         {QStringLiteral("OB-Ultrasound|WC|WC")}, false, QStringLiteral("1")},
        {"another department, allowed: its name as caption", QStringLiteral("DT"), {},
         {QStringLiteral("form frmRequest")}, {QStringLiteral("DIETARY") + QString(100, u' ') + QStringLiteral("|DT|DT")},
         false, QStringLiteral("1")},
        {"catalogue search on: the exam entry instead of the picker", QStringLiteral("PT"),
         [this] { setting(QStringLiteral("SearchOtherExamRequests"), QStringLiteral("1")); },
         {QStringLiteral("form frmRequest")}, {QStringLiteral("Physical Therapy Request Entry|PT|PT")}, false,
         QStringLiteral("1")},
        {"free typing: the rehabilitation entry with the patient's particulars", QStringLiteral("PT"),
         [this] { setting(QStringLiteral("FreeTypingPT"), QStringLiteral("1")); },
         {QStringLiteral("form frmPTRequestEntry")}, {QStringLiteral("*rehabilitation*")}, false, QStringLiteral("1")},
        {"rehabilitation on cash basis", QStringLiteral("PT"), flagOff("OkeyPT"),
         {cashBasis(QStringLiteral("for ( Physical Therapy Charges ) by the Billing Officer. "), kBilling)}, {}, false,
         QStringLiteral("0")},
        {"CT on cash basis", QStringLiteral("CT"), flagOff("OkeyCT"),
         {cashBasis(QStringLiteral("for ( CT-SCAN Charges ) by the Billing Officer. "), kBilling)}, {}, false,
         QStringLiteral("0")},
        {"audiometry on cash basis: Credit & Collection", QStringLiteral("AU"), flagOff("OkeyAU"),
         {cashBasis(QStringLiteral("for ( Audiometry Charges ) by the Credit & Collection Officer. "), kCredit)}, {},
         false, QStringLiteral("0")},
        {"pulmonary on cash basis, read from its own flag", QStringLiteral("PA"), flagOff("OkeyRTS"),
         {cashBasis(QStringLiteral("for ( PULMONARY Charges ) by the Billing Officer. "), kBilling)}, {}, false,
         QStringLiteral("0")},
        {"MRI on cash basis", QStringLiteral("MI"), flagOff("OkeyMRI"),
         {cashBasis(QStringLiteral("for ( MRI Charges ) by the Credit & Collection Officer. "), kCredit)}, {}, false,
         QStringLiteral("0")},
        {"another department on cash basis", QStringLiteral("DT"),
         [this] {
             // DIETARY has no approval column, so its cash basis comes from a row for this patient
             // with the department's code as RevenueID.
             db.insert(QStringLiteral("PATIENT_DATA..tbPatientCashBasis"),
                       QVariantMap{{QStringLiteral("IDNum"), kPatient},
                                   {QStringLiteral("RevenueID"), QStringLiteral("DT")},
                                   {QStringLiteral("CashBasis"), 1}});
         },
         {cashBasis(QStringLiteral("for ( DIETARY ) by the Credit & Collection Officer. "), kCredit)}, {}, false,
         QStringLiteral("0")},
        {"QEV: a cash-basis CT opens anyway", QStringLiteral("CT"), at("QEV", flagOff("OkeyCT")),
         {cashBasis(QStringLiteral("for ( CT-SCAN Charges ) by the Billing Officer. "), kBilling),
          QStringLiteral("form frmCTfile")},
         {otherItem(QStringLiteral("CT-SCAN"), QStringLiteral("CT"))}, false, QStringLiteral("0")},
        {"QEV: a cash-basis nuclear medicine stays refused", QStringLiteral("NU"), at("QEV", flagOff("OkeyNU")),
         {cashBasis(QStringLiteral("for ( Nuclear Medicine Charges ) by the Billing Officer. "), kBilling)}, {}, false,
         QStringLiteral("0")},
        {"QEV: a cash-basis women's centre opens as OB-Ultrasound", QStringLiteral("WC"), at("QEV", flagOff("OkeyMammo")),
         {cashBasis(QStringLiteral("for ( Center For Women Charges ) by the Credit & Collection Officer. "), kCredit),
          QStringLiteral("form frmRequest")},
         {QStringLiteral("OB-Ultrasound|WC|WC")}, false, QStringLiteral("0")},
    };
    inWorkspace([&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            baseline(w);
            if (c.arrange)
                c.arrange();
            given.clear();
            // Queues one reaction per expected item, in order. For the QEV CT case that is an OK
            // for the warning, then a recorder for frmCTfile, the name left after the five
            // characters of "form ".
            for (const QString &shown : c.shown) {
                if (shown.startsWith(QStringLiteral("form ")))
                    recordEntry(shown.mid(5));
                else
                    script.answer(ui::vbOK);
            }
            EXPECT_EQ(click(w, c.code), c.shown);
            // The table is built before the workspace exists, so it cannot hold the patient's
            // particulars. The marker stands for them, and the expected line is put together here
            // from the workspace's own boxes.
            if (c.given == QStringList{QStringLiteral("*rehabilitation*")}) {
                const QString header = QStringList{kName, w.txtDoctor1->text(), w.txtDoctor2->text(), kPatient,
                                                   kHospNum, w.txtRoom->text(), w.txtDateAdmitted->text(),
                                                   w.txtDob->text(), w.txtSex->text(), w.txtAge->text()}
                                           .join(u'|');
                EXPECT_EQ(given, QStringList{header});
                // The free-typing entry must be unloaded by the time the click returns.
                EXPECT_FALSE(ui::isLoaded<frmPTRequestEntry>());
            } else {
                EXPECT_EQ(given, c.given);
            }
            EXPECT_EQ(ticked(w, c.code), c.tickedAfter);
            EXPECT_EQ(w.lblLabel8[36]->text(), c.counter);
            // The item is listed once, under its own text.
            EXPECT_EQ(w.lstListOthers->findItems(QStringLiteral("*") + c.code, Qt::MatchWildcard).size(), 1);
            // None of these cases involves a supervisor, so no approval may be left behind, not
            // even where QEV opened a cash-basis department.
            EXPECT_FALSE(modStart::CashBasisBypass.has_value());
        }
    });
}

// Runs each obstacle twice, once ticking and once clearing. The right, the closed account and the
// department's clearance are reported both ways. The discharge order, diagnosis and measurements
// are reported for a tick only; a clearing stops there without a box and, as the counter shows,
// without a recount.
TEST_F(OtherDepartmentsTest, ChecksRunInOrderAndAClearedTickStopsSilentlyAtTheChart)
{
    struct Case
    {
        const char *name;
        std::function<void(frmFinal &)> arrange;
        QStringList whenTicking;
        QStringList whenClearing;
    };
    const QString closed = QStringLiteral(
        "The patient's account has already been closed. \r\n\r\nIf you have transaction to make, please notify the "
        "Billing staff immediately for further instructions.");
    // The two blanks before "Department" are expected: the department's name brings one of its
    // own.
    const QString cleared = QStringLiteral(
        "Patient is already cleared by (CT-Scan  Department). \rIf you have requests to make, please notify the Billing "
        "staff\r immediately for further instructions.");
    const QList<Case> cases{
        {"no right to request",
         [this](frmFinal &) { rights.remove(QStringLiteral("1")); },
         {QStringLiteral("Sorry, you don't have access right to request exams.")},
         {QStringLiteral("Sorry, you don't have access right to request exams.")}},
        {"account closed",
         [this](frmFinal &) { closeAccount(); },
         {closed}, {closed}},
        {"department cleared (the name keeps its blank)",
         [this](frmFinal &) { clearedBy(QStringLiteral("CT")); },
         {cleared}, {cleared}},
        {"final discharge order sent",
         [this](frmFinal &) {
             modStart::NoRequestingAfterFinalNotice = true;
             dischargeNotice(QStringLiteral("F"));
         },
         {QStringLiteral("Final discharge order was already sent for ") + kName + QStringLiteral(".")}, {}},
        {"no admitting diagnosis",
         [](frmFinal &w) {
             // A diagnosis of blanks alone counts as missing.
             modStart::isRequireAdmittingDiagnosis = true;
             testsupport::editPatient(w, [](PatientInWork &p) { p.AdmittingDiagnosis = QStringLiteral("   "); });
         },
         {QStringLiteral("Please provide patient's admitting diagnosis first before sending any request.")}, {}},
        {"no height and weight",
         [](frmFinal &w) {
             // A weight of "0" counts as not provided, although the field is not empty.
             modStart::RequireHtWt = true;
             testsupport::editPatient(w, [](PatientInWork &p) { p.Weight = QStringLiteral("0"); });
         },
         {QStringLiteral("Please provide patient's height and weight before sending any request.")}, {}},
    };
    inWorkspace([&](frmFinal &w) {
        // A copy taken before any case edits the patient; showing it again undoes the blank
        // diagnosis and the zero weight.
        const PatientInWork loaded = w.patient();
        for (const Case &c : cases) {
            for (const bool tick : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (tick ? ", ticking" : ", clearing"));
                baseline(w);
                // Gives back what the first case takes away. This and the next three statements
                // restore what baseline does not, and they come before arrange so that its edits
                // last until the click.
                rights << QStringLiteral("1");
                modStart::isRequireAdmittingDiagnosis = false;
                modStart::RequireHtWt = false;
                w.ShowPatient(loaded);
                c.arrange(w);
                const QStringList expected = tick ? c.whenTicking : c.whenClearing;
                for (int i = 0; i < expected.size(); ++i)
                    script.answer(ui::vbOK);
                EXPECT_EQ(click(w, QStringLiteral("CT"), tick), expected);
                // A refusal leaves the tick as the click made it, and no recount.
                EXPECT_EQ(ticked(w, QStringLiteral("CT")), tick);
                EXPECT_EQ(w.lblLabel8[36]->text(), QStringLiteral("0"));
            }
        }
        // The department's code goes to the remarks before its checks; an
        // unknown department's code does not.
        baseline(w);
        // The last case leaves RequireHtWt on and the weight at 0. Without these resets the
        // clearing below would stop early and not recount.
        modStart::isRequireAdmittingDiagnosis = false;
        modStart::RequireHtWt = false;
        EXPECT_TRUE(click(w, QStringLiteral("HS"), false).isEmpty());
        EXPECT_EQ(modStart::RequestDeptCode, QStringLiteral("HS"));
        EXPECT_EQ(w.lblLabel8[36]->text(), QStringLiteral("1")) << "a cleared tick only recounts";
        EXPECT_TRUE(click(w, QStringLiteral("DT"), false).isEmpty());
        // DIETARY leaves the code of the click before it in place; had it written its own, this
        // would read DT.
        EXPECT_EQ(modStart::RequestDeptCode, QStringLiteral("HS"));
    });
}

// Follows the bypass from the warning through the question and the supervisor's log-in to the
// opened form, then the ways it ends without one. CashBasisBypass must hold a value while the
// approved form is open and be empty again after the click.
TEST_F(OtherDepartmentsTest, ASupervisorLetsAStatRequestThroughACashBasisAccount)
{
    const QString ptWarning = cashBasis(QStringLiteral("for ( Physical Therapy Charges ) by the Billing Officer. "), kBilling);
    inWorkspace([&](frmFinal &w) {
        // Refused, tried again, approved: the picker opens under the approval
        // even with the catalogue search on.
        baseline(w);
        // With this setting on, an allowed PT click opens frmRequest, as the first test shows;
        // under an approval frmPTFile is expected instead.
        setting(QStringLiteral("SearchOtherExamRequests"), QStringLiteral("1"));
        approval(QStringLiteral("OkeyPT"), 0);
        modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
        given.clear();
        approvedWhileOpen.clear();
        // Queued in the order the boxes come: OK to the warning, Yes to the question, a refused
        // log-in, Yes to the repeated question, an accepted log-in, then the picker.
        script.answer(ui::vbOK).answer(ui::vbYes);
        approveAsSupervisor(false);
        script.answer(ui::vbYes);
        approveAsSupervisor(true);
        recordEntry(QStringLiteral("frmPTFile"));
        EXPECT_EQ(click(w, QStringLiteral("PT")),
                  (QStringList{ptWarning, kStatQuestion, QStringLiteral("form frmSupervisorAccessCode"), kStatAgain,
                               QStringLiteral("form frmSupervisorAccessCode"), QStringLiteral("form frmPTFile")}));
        EXPECT_EQ(approvedWhileOpen, QList<bool>{true});
        EXPECT_FALSE(modStart::CashBasisBypass.has_value());
        EXPECT_FALSE(ticked(w, QStringLiteral("PT")));
        EXPECT_EQ(w.lblLabel8[36]->text(), QStringLiteral("0")) << "no recount after a bypass";

        // At QEV a cash-basis women's centre opens once without, then once
        // with the approval, under the caption of the centre.
        baseline(w);
        modStart::ClientName = QStringLiteral("QEV");
        modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
        approval(QStringLiteral("OkeyMammo"), 0);
        given.clear();
        approvedWhileOpen.clear();
        // Here the first entry opens straight after the warning, and the question comes only once
        // that entry has closed; the approved log-in then opens the second.
        script.answer(ui::vbOK);
        recordEntry(QStringLiteral("frmRequest"));
        script.answer(ui::vbYes);
        approveAsSupervisor(true);
        recordEntry(QStringLiteral("frmRequest"));
        click(w, QStringLiteral("WC"));
        // The caption tells the two openings apart: OB-Ultrasound without the approval, the
        // centre's own name with it.
        EXPECT_EQ(given, (QStringList{QStringLiteral("OB-Ultrasound|WC|WC"),
                                      QStringLiteral("Centre for Women Request Entry|WC|WC")}));
        EXPECT_EQ(approvedWhileOpen, (QList<bool>{false, true}));
        EXPECT_FALSE(modStart::CashBasisBypass.has_value());

        // The nurse gives up: at the first question, or after a refusal.
        for (const bool atFirstQuestion : {true, false}) {
            SCOPED_TRACE(atFirstQuestion ? "no to the question" : "no after a refusal");
            baseline(w);
            modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
            approval(QStringLiteral("OkeyPT"), 0);
            script.answer(ui::vbOK);
            if (atFirstQuestion) {
                script.answer(ui::vbNo);
            } else {
                script.answer(ui::vbYes);
                approveAsSupervisor(false);
                script.answer(ui::vbNo);
            }
            const QStringList shown = click(w, QStringLiteral("PT"));
            // Two items are the warning and the question. Four are the warning, the question, the
            // supervisor's form and the repeated question, which is answered No.
            EXPECT_EQ(shown.size(), atFirstQuestion ? 2 : 4);
            EXPECT_FALSE(shown.contains(QStringLiteral("form frmPTFile")));
            EXPECT_FALSE(modStart::CashBasisBypass.has_value());
        }

        // Without the hospital's consent the warning is all.
        baseline(w);
        // baseline has just switched the bypass off again, so one OK is all the script needs and
        // no question may follow the warning.
        approval(QStringLiteral("OkeyPT"), 0);
        script.answer(ui::vbOK);
        EXPECT_EQ(click(w, QStringLiteral("PT")), QStringList{ptWarning});
    });
}

} // namespace
