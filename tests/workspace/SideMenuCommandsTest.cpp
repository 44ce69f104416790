// The side menu's commands inside an open workspace: each button's guards
// (rights, the chart's prerequisites, cleared departments, the final notice,
// pending requests, the settings) and the form it opens with what it hands
// over; the discharge order's cut-off on the server's clock; the clinical
// departments and the diet read back; leaving the patient with unsent orders.

#include "support/ServerClock.h"
#include "workspace/WorkspaceFixture.h"

#include "charges/frmAssessmentClinical.h"
#include "components/clsHistopathRequest.h"
#include "components/clscurrentuser.h"
#include "discharge/frmHBPS.h"
#include "pharmacy/frmEyeCare.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "records/frmCodeBlue.h"
#include "records/frmLevelCare.h"
#include "records/frmMedicationRecord.h"
#include "records/frmParenteralRecord.h"
#include "requests/frmNotificationforHemodialysis.h"
#include "startup/frmMessage.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using modOpenPatient::Outcome;

namespace {

/// Installs the server's clock before the test's database opens.
struct MenuClockFirst
{
    // WorkspaceTest is the second base of the fixture below, so this clock is constructed before
    // it and destroyed after it. As a plain member of the fixture it would come into being only
    // once the workspace base was already up, and the base would start without it.
    ServerClock serverClock;
};

/// The pathology department's request component, noting each request.
class PathologyRequests : public clsHistopathRequest
{
public:
    // Nothing is shown here: the call is turned into one line of text, so a test can compare
    // number, mode and user in one go. An entry request for 2610439 with an empty user name gives
    // "2610439|entry|"; the last bar stays, which tells an empty user from a missing field.
    void ShowForm(const QString &IdNum, bool viewOnly, const QString &UserName) override
    {
        calls << IdNum + QLatin1Char('|') + (viewOnly ? QStringLiteral("view") : QStringLiteral("entry"))
                     + QLatin1Char('|') + UserName;
    }
    // Grows with each ShowForm, so a test that runs several cases on one object has to clear it
    // before the click it wants to judge.
    QStringList calls;
};

/// What a form was handed, as one line: the values its caller set.
QString handedOver(QDialog &form)
{
    // Empty values keep their place between the bars, so a field the caller forgot to set shows as
    // a gap and does not shift the fields behind it.
    const auto joined = [](std::initializer_list<QString> values) { return QStringList(values).join(u'|'); };
    // The array type fixes the number of boxes at six, which is also the number of fields in the
    // expected text of the medication and parenteral records. A box added to either form stops the
    // compilation here rather than passing unnoticed.
    const auto details = [&](const std::array<QLineEdit *, 6> &boxes) {
        QStringList texts;
        for (const QLineEdit *box : boxes)
            texts << box->text();
        return texts.join(u'|');
    };
    // qobject_cast gives null for a form of another class, so the chain falls through to the one
    // that fits. A form with no branch here returns an empty string, and click() then writes its
    // name without " = ". To check what a further form receives, add a branch and extend the
    // expected lines with it.
    if (auto *request = qobject_cast<frmPharmacyRequest *>(&form))
        return joined({request->Revenue(), request->IdNum, request->HospNum});
    // The discharge order carries the patient's name in its window title. Cutting the fixed prefix
    // leaves the name, so a title "Discharge Order - X" gives "2610439|X"; a changed prefix shows
    // up as a wrong name in the comparison.
    if (auto *order = qobject_cast<frmHBPS *>(&form))
        return joined({order->patient().IdNum,
                       order->windowTitle().mid(QStringLiteral("Discharge Order - ").size())});
    if (auto *notice = qobject_cast<frmNotificationforHemodialysis *>(&form))
        return joined({notice->IdNum, notice->HospNum});
    if (auto *care = qobject_cast<frmLevelCare *>(&form))
        return joined({care->patient().IdNum, care->patient().RoomID});
    if (auto *log = qobject_cast<frmCodeBlue *>(&form))
        return joined({log->txtPname->text(), log->txtHospNo->text(), log->txtIDNo->text(), log->txtPhysician->text(),
                       log->txtRoomID->text()});
    if (auto *entry = qobject_cast<frmEyeCare *>(&form))
        return joined({entry->Patient.IdNum, entry->Patient.HospNum, entry->Patient.RoomID});
    if (auto *record = qobject_cast<frmMedicationRecord *>(&form))
        return details(record->txtPxDetails);
    if (auto *record = qobject_cast<frmParenteralRecord *>(&form))
        return details(record->txtPxDetails);
    return {};
}

// The order of the two bases matters: the clock's base must stand first, since bases are built
// from left to right. The helpers below work as a pair: expectShown() queues the answers and the
// handlers that fill `handed`, then click() presses the button and joins what was shown with what
// was handed over.
class SideMenuCommandsTest : protected MenuClockFirst, public WorkspaceTest
{
protected:
    // Both are globals that outlive the test. The sending hook may hold references to local
    // variables of a test body that has already returned, so it has to be emptied before another
    // test can leave a workspace. This body runs before the base classes are torn down.
    ~SideMenuCommandsTest() override
    {
        modStart::HistopathologyRequest.reset();
        frmFinal::SendOrdersOnLeaving = {};
    }

    /// Opens the admission, runs `inside` in the loaded workspace and
    /// answers for what is left open.
    void inWorkspace(const QString &idNum, const QString &hospNum, std::function<void(frmFinal &)> inside)
    {
        // The expectations of a test live inside the callback. If the workspace never opened they
        // would simply not run and the test would pass with nothing checked; this flag turns that
        // into a failure.
        bool ran = false;
        expectWorkspace([&](frmFinal &w) {
            ran = true;
            inside(w);
        });
        // The callback runs inside this call, so the locals captured by reference are still alive
        // then, and `ran` can be judged as soon as it returns.
        EXPECT_EQ(open(idNum, hospNum), Outcome::Closed);
        EXPECT_TRUE(ran) << "the workspace did not open";
    }

    /// Clicks a button: what it showed, in order (a box's text, or "form "
    /// with a modal form's name and, after " = ", what it was handed).
    QStringList click(frmFinal &w, int index)
    {
        // Both lists are emptied together because they are matched by position afterwards. A
        // dialog left from loading the workspace or from an earlier click would otherwise pair a
        // form with the wrong values.
        script.clearShown();
        handed.clear();
        w.ctrMenu1->cmdMenu_Click(index);
        QStringList shown;
        // Counts modal forms only, since message boxes add nothing to `handed`. For a notice
        // followed by the pharmacy form the shown list has two entries, but the form is the first
        // modal one and takes handed[0].
        int formAt = 0;
        for (const ui::ShownDialog &dialog : script.shown()) {
            if (dialog.kind != ui::DialogKind::Modal) {
                shown << dialog.text;
                continue;
            }
            QString line = QStringLiteral("form ") + dialog.formName;
            // value() returns an empty string past the end of the list. That is what happens when
            // a test installs its own onModal handler, which adds nothing to `handed`: the line is
            // then the bare "form frmPostDiet".
            const QString values = handed.value(formAt++);
            if (!values.isEmpty())
                line += QStringLiteral(" = ") + values;
            shown << line;
        }
        return shown;
    }

    /// Queues the answers for what a click is expected to show.
    void expectShown(const QStringList &shown)
    {
        // Takes the same lines that click() is expected to return, so one list serves both as the
        // script and as the expected result. It must be called before the click, because the
        // dialogs are answered while the click is still running.
        for (const QString &line : shown) {
            if (!line.startsWith(QLatin1String("form "))) {
                script.answer(ui::vbOK);
                continue;
            }
            // Drops the five characters of "form " and keeps the text up to the next blank. "form
            // frmHBPS = 2610439|X" gives "frmHBPS", and blanks in a patient's name further on do
            // no harm.
            const QString name = line.mid(5).section(QLatin1Char(' '), 0, 0);
            // An entry is added even when handedOver() returns an empty string, so the position in
            // `handed` stays in step with the count of modal forms in click().
            script.onModal(name, [this](QDialog &form) { handed << handedOver(form); });
        }
    }

    /// Switches off the flags a case may have turned on.
    void plainSettings()
    {
        // The stored rows go first so that the reload below no longer finds them. The flags set
        // directly come after the reload and so have the last word, whatever the load put into
        // them. Rights, the clock and the patient's own rows are left alone; the caller resets
        // those.
        for (const char *key : {"NoChargesAfterDOrder", "NurseAllowPathologyIfCash"})
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {QLatin1String(key)});
        modStart::Parameters().LoadParameters();
        modStart::NoRequestingAfterFinalNotice = false;
        modStart::IsAllowRoomTransferWithPendingRequest = false;
        modStart::IsAllowClinicalAssessmentWithoutValidation = false;
        modStart::EnableSaveButtonDischargeOrder = false;
        modStart::IsCutoffClearance = false;
        modStart::DOrderCaseRate = false;
    }

    // One entry for each modal form answered through expectShown(), in the order the forms opened;
    // an empty entry means that handedOver() has no values for that form.
    QStringList handed;

    /// A charted patient of the surgical ward, in room 409.
    static inline const QString kPatient = QStringLiteral("2610439");
    static inline const QString kHospNum = QStringLiteral("00334801");
};

// One row of the button table. The values are applied in a fixed order: plain settings, the
// rights, the nurse, then `arrange`, and only then the click. `arrange` may therefore switch on a
// flag that the reset has just switched off.
struct ButtonCase
{
    const char *name;
    int index;
    // Replaces the whole set of rights for the case and adds nothing to the previous one, so an
    // empty set means a nurse with no right at all.
    QStringList rights;
    std::function<void(frmFinal &)> arrange; // inside the loaded workspace
    QStringList shown;                       // what the click shows, in order ("%1" the patient's name ...)
    int critical = 0;                        // how many of the boxes carry the critical icon
    // The number the validation yields. An empty text or one of blanks stands for a validation
    // that was abandoned: the click then shows nothing, though the validation still counts as
    // asked for.
    QString validatingNurse = QStringLiteral("10457");
};

// All cases run in one open workspace, so each must undo what it changed in the database, the
// chart and the grid. A new `arrange` that touches something else needs its own undoing at the end
// of the loop, or the cases after it start from a different patient.
TEST_F(SideMenuCommandsTest, EachButtonRunsItsGuardsThenOpensItsForm)
{
    // Returns a function that inserts the clearance row when the case runs, not when the table is
    // built. The department is captured as a pointer, which is fine for the string literals passed
    // here but would not be for a temporary.
    const auto clearedBy = [this](const char *dept) {
        return [this, dept](frmFinal &) {
            db.insert(QStringLiteral("STATION..tbNurseClearance"),
                      QVariantMap{{QStringLiteral("IDNum"), kPatient}, {QStringLiteral("RevenueID"), QLatin1String(dept)},
                                  {QStringLiteral("ClearDate"), QStringLiteral("2026-12-12 09:00:00")},
                                  {QStringLiteral("ClearedBy"), QStringLiteral("10231")}});
        };
    };
    // The row and the flag are separate on purpose: with the same final notice on record, true
    // makes the pharmacy button refuse and false lets it open its form. The row is deleted at the
    // end of the case, the flag goes back with the next plainSettings().
    const auto finalNotice = [this](bool requestingStops) {
        return [this, requestingStops](frmFinal &) {
            db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                      QVariantMap{{QStringLiteral("IDNum"), kPatient}, {QStringLiteral("RecordStatus"), QStringLiteral("F")},
                                  {QStringLiteral("NoticeDate"), QStringLiteral("2026-12-12 09:30:00")}});
            modStart::NoRequestingAfterFinalNotice = requestingStops;
        };
    };
    const auto patientsMedicine = [this](frmFinal &) {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PatientsMed = 1 WHERE IDNum = ?"), {kPatient});
    };
    // The row has a fixed request number so that the loop can delete it by that number before the
    // next case. Both variants insert the same request; only the hospital's flag decides between
    // the refusal and the transfer form.
    const auto pendingRequest = [this](bool allowed) {
        return [this, allowed](frmFinal &) {
            // A laboratory request of the patient that no department has
            // acted on.
            db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                      QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("LB26129901")},
                                  {QStringLiteral("IDNum"), kPatient},
                                  {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                                  {QStringLiteral("Description"), QStringLiteral("COMPLETE BLOOD COUNT")},
                                  {QStringLiteral("RequestDate"), QStringLiteral("2026-12-12 08:00:00")}});
            modStart::IsAllowRoomTransferWithPendingRequest = allowed;
        };
    };
    const QString billing = QStringLiteral("If you have requests to make, notify the Billing staff immediately for "
                                           "further instructions.");
    // The six fields of `txtPxDetails` in order: patient, attending doctor, hospital number,
    // admission number, department and room. The first two are filled in later from the loaded
    // workspace.
    const QString details = QStringLiteral("%1|%2|00334801|2610439|4SW|409");
    // The pairs of cases pin down the order and the logic of the guards. Either right 4 or right 5
    // is enough for a room transfer. For the admitting diagnosis the nurse signs before the right
    // is looked at: the case without right 8 still counts one validation.
    const QList<ButtonCase> cases{
        {"Post Charge without right 3", 0, {}, {}, {QStringLiteral("Sorry, you don't have access right for Post Charges.")}},
        {"Post Charge, chart incomplete", 0, {"3"},
         [](frmFinal &w) { testsupport::editPatient(w, [](PatientInWork &p) { p.Height.clear(); }); },
         {QStringLiteral("Please provide patient's height and weight before making any transaction.")}, 1},
        {"Cash Assessment without right 9", 1, {}, {}, {QStringLiteral("Sorry, you don't have access right for Cash Assessment.")}},
        {"Pharmacy without right 1", 2, {}, {}, {QStringLiteral("Sorry, you don't have access right to Request Medicines.")}},
        {"Central Supplies without right 1", 3, {}, {},
         {QStringLiteral("Sorry, you don't have access right to request from Central Supplies.")}},
        {"Pharmacy cleared the patient", 2, {"1"}, clearedBy("PH"),
         {QStringLiteral("Patient is already cleared by (Pharmacy Department). \r\n\r\n") + billing}},
        {"Central Supply cleared the patient", 3, {"1"}, clearedBy("CS"),
         {QStringLiteral("Patient is already cleared by (Central Supply Department). \r\n\r\n") + billing}},
        {"Pharmacy after the final notice", 2, {"1"}, finalNotice(true),
         {QStringLiteral("Final discharge order was already sent for %1.")}, 1},
        {"Pharmacy after the final notice, requesting allowed", 2, {"1"}, finalNotice(false),
         {QStringLiteral("form frmPharmacyRequest = PH|2610439|00334801")}},
        {"Pharmacy for a patient under patients medicine: a notice", 2, {"1"}, patientsMedicine,
         {QStringLiteral("Records indicate that this patient is under patients medicine."),
          QStringLiteral("form frmPharmacyRequest = PH|2610439|00334801")}},
        {"Central Supplies for a patient under patients medicine", 3, {"1"}, patientsMedicine,
         {QStringLiteral("form frmPharmacyRequest = CS|2610439|00334801")}},
        {"Administered Medicines, validation abandoned", 4, {}, {}, {}, 0, QString()},
        {"Administered Medicines", 4, {}, {}, {QStringLiteral("form frmAdministeredMeds")}},
        {"Stop Medicines", 5, {}, {}, {QStringLiteral("form frmStopMeds")}},
        {"Weight/Height", 7, {}, {}, {QStringLiteral("form frmHtWt")}},
        {"Adm. Diagnosis, validation abandoned", 8, {"8"}, {}, {}, 0, QStringLiteral("   ")},
        {"Adm. Diagnosis, the logged-in nurse without right 8", 8, {}, {},
         {QStringLiteral("Sorry, you don't have access right to enter Admitting Diagnosis.")}},
        {"Room Transfer without rights 4 and 5", 9, {"6"}, {},
         {QStringLiteral("Sorry, you don't have access right to discharge and transfer patient to other room.")}},
        {"Room Transfer with right 4 only", 9, {"4"}, {}, {QStringLiteral("form frmDischargeMenu")}},
        {"Room Transfer with right 5 only", 9, {"5"}, {}, {QStringLiteral("form frmDischargeMenu")}},
        {"Room Transfer with a pending request", 9, {"4", "5"}, pendingRequest(false),
         {QStringLiteral("Patient can't be transferred at this time. There are still pending requests.")}},
        {"Room Transfer with a pending request, allowed by the hospital", 9, {"4"}, pendingRequest(true),
         {QStringLiteral("form frmDischargeMenu")}},
        {"Clinical Assessment after the discharge order", 10, {},
         [&](frmFinal &w) {
             // The first pair of brackets builds the function, the second runs it at once. It is
             // called with false, so the refusal expected here has to come from the setting on the
             // next line and not from the flag that stops requests.
             finalNotice(false)(w);
             setting(QStringLiteral("NoChargesAfterDOrder"), QStringLiteral("1"));
         },
         {QStringLiteral("Sorry, discharge order was already sent for this patient.")}, 1},
        {"New Diet without right 6", 11, {"1"}, {}, {QStringLiteral("Sorry, you don't have access right to Post New Diet.")}},
        {"New Diet, Dietary cleared the patient", 11, {"6"}, clearedBy("DT"),
         {QStringLiteral("Patient is already cleared by (Dietary Department). ") + billing}},
        {"Hemo Notice", 14, {}, {}, {QStringLiteral("form frmNotificationforHemodialysis = 2610439|00334801")}},
        {"Ear Care and Eye Care", 15, {}, {}, {QStringLiteral("form frmEyeCare = 2610439|00334801|409")}},
        {"Ear Care and Eye Care on a closed account", 15, {},
         [this](frmFinal &) {
             // A billing date is what makes the account count as closed. The loop sets it back to
             // NULL after the case; left in place, it would reach the cases that follow.
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 09:00' WHERE IDNum = ?"),
                     {kPatient});
         },
         {QStringLiteral("The patient's account has already been closed. \r\n\r\nIf you have transaction to make, "
                         "please notify the Billing staff immediately for further instructions.")}},
        {"Level of Care", 16, {}, {}, {QStringLiteral("form frmLevelCare = 2610439|409")}},
        {"Code Blue Log", 17, {}, {}, {QStringLiteral("form frmCodeBlue = %1|00334801|2610439|%2|409")}},
        {"Reprint Lab Request Form", 18, {}, {}, {QStringLiteral("form frmReprintLabFormZORV")}},
        {"Medication Record", 20, {}, {}, {QStringLiteral("form frmMedicationRecord = ") + details}},
        {"Parenteral Record", 21, {}, {}, {QStringLiteral("form frmParenteralRecord = ") + details}},
    };
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        // Names are read from the loaded workspace, so the expected lines hold whatever the demo
        // data calls the patient and the doctor. An empty name would let a form that was handed
        // nothing match, hence the assertion below.
        const QString patient = w.txtPatient->text();
        const QString attending = w.txtDoctor2->text();
        ASSERT_FALSE(patient.isEmpty());
        ASSERT_EQ(w.txtRoom->text(), QStringLiteral("409"));
        // Kept because the incomplete chart case clears the height; the end of each round puts
        // this value back.
        const QString height = w.txtHt->text();
        for (const ButtonCase &c : cases) {
            SCOPED_TRACE(c.name);
            // Has to run before `arrange`, which turns on the very flags this switches off.
            plainSettings();
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = 'LB26129901'"));
            rights = QSet<QString>(c.rights.begin(), c.rights.end());
            validatingNurse = c.validatingNurse;
            // Counted anew for each click, so the check further down sees the validations of this
            // case alone.
            validations = 0;
            if (c.arrange)
                c.arrange(w);
            QStringList expected;
            // Lines with %2 take both names in one call, which replaces both marks in a single
            // pass, so a "%" inside a name is not read as a mark. Lines with %1 alone take the
            // patient, and lines without marks are left as they are, since arg() with nothing to
            // replace prints a warning.
            for (const QString &line : c.shown)
                expected << (line.contains(QLatin1String("%2")) ? line.arg(patient, attending)
                                                                 : line.contains(QLatin1String("%1")) ? line.arg(patient) : line);
            expectShown(expected);
            EXPECT_EQ(click(w, c.index), expected);
            int critical = 0;
            // Modal forms are skipped, as title and icon are checked for message boxes. The
            // comparison adds 0 or 1: the pharmacy refusal after the final notice counts one,
            // while the notice about patients medicine counts none.
            for (const ui::ShownDialog &dialog : script.shown()) {
                if (dialog.kind != ui::DialogKind::Message)
                    continue;
                EXPECT_EQ(dialog.title, QStringLiteral("Notification"));
                critical += dialog.icon == ui::vbCritical;
            }
            EXPECT_EQ(critical, c.critical);
            // Only the commands that sign validate the nurse.
            EXPECT_EQ(validations, (c.index == 4 || c.index == 8) ? 1 : 0);
            // The patient as the next case expects him.
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseClearance WHERE IDNum = ?"), {kPatient});
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kPatient});
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PatientsMed = 0 WHERE IDNum = ?"), {kPatient});
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = ?"), {kPatient});
            testsupport::editPatient(w, [&](PatientInWork &p) { p.Height = height; });
            // Deleting the request from the database does not empty a grid that already shows it.
            // The grid is cut to its header and one row, and the cell in that row is blanked, so
            // the next case sees no pending request.
            w.mshflexProcessed.value(1)->setRows(2);
            w.mshflexProcessed.value(1)->setTextMatrix(1, 1, QString());
        }
    });
}

// The nurse at the keyboard signs for the admitting diagnosis; the right to
// enter it is the logged-in nurse's, as every right of the menu is.
TEST_F(SideMenuCommandsTest, AdmittingDiagnosisCountsTheLoggedInNursesRight)
{
    struct Case
    {
        const char *name;
        QSet<QString> loggedIn, validating;
        QStringList shown;
    };
    // The two cases mirror each other: the right is held by one nurse and not by the other. A
    // check that asked about the signing nurse would get both results the wrong way round.
    const QList<Case> cases{
        {"the logged-in nurse holds it, the signing nurse does not", {"8"}, {}, {"form frmCheckData"}},
        {"the signing nurse holds it, the logged-in nurse does not", {}, {"8"},
         {"Sorry, you don't have access right to enter Admitting Diagnosis."}},
    };
    QStringList askedFor;
    // Points to the case being run, so that one callback serves both. The loop sets it before it
    // clicks.
    const Case *current = nullptr;
    // An empty employee number stands for the logged-in nurse; a number means the nurse who
    // signed. Every question is noted, whichever way it is answered.
    modUserChecks::setRightCheck([&](const QString &right, const QString &employee) {
        askedFor << employee;
        return (employee.isEmpty() ? current->loggedIn : current->validating).contains(right);
    });
    validatingNurse = QStringLiteral("10231");
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            current = &c;
            askedFor.clear();
            expectShown(c.shown);
            EXPECT_EQ(click(w, 8), c.shown);
            // The list must hold exactly one empty string: the right was asked once, and for the
            // logged-in nurse. An empty list, meaning that no right was asked for, would fail as
            // well.
            EXPECT_EQ(askedFor, QStringList{QString()});
        }
    });
}

// The discharge order is compared with the server's clock as it is at the
// click, on the server's own day, whatever the workspace read at its load.
TEST_F(SideMenuCommandsTest, DischargeOrderStopsAtTheCutOffOnTheServersClock)
{
    struct Case
    {
        const char *name;
        QDateTime serverNow;
        bool opens;
    };
    const QDate today(2026, 12, 12);
    // The times on both sides of 17:00 fix the edge: 16:59:59 still opens and 17:00:00 is refused.
    // The last case falls on the following day, where a cut-off tied to 12 December would refuse
    // although 07:45 is early enough.
    const QList<Case> cases{
        {"in the morning", QDateTime(today, QTime(8, 0)), true},
        {"a second before the cut-off", QDateTime(today, QTime(16, 59, 59)), true},
        {"at the cut-off", QDateTime(today, QTime(17, 0)), false},
        {"in the evening", QDateTime(today, QTime(21, 30)), false},
        {"the next morning, the workspace still open", QDateTime(today.addDays(1), QTime(7, 45)), true},
    };
    const QString refusal = QStringLiteral("Sending of Discharge Order is up to  05:00:00 PM only.\r\n"
                                           "Please notify immediately the Billing staff  for further instructions.");
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            plainSettings();
            rights = {QStringLiteral("6")};
            modStart::EnableSaveButtonDischargeOrder = true;
            modStart::IsCutoffClearance = true;
            // 30 December 1899 is day zero of Visual Basic dates, the form a bare time takes
            // there. Only the 17:00 counts; compared as a full date and time, every case would lie
            // past the cut-off.
            modStart::CutoffClearanceTime = QDateTime(QDate(1899, 12, 30), QTime(17, 0));
            // A stale reading from the time of loading. If the click relied on this 10:00 instead
            // of the clock set on the next line, the cases at 17:00 and 21:30 would open the form.
            modStart::ServerDate = QDateTime(today, QTime(10, 0));
            serverClock.set(c.serverNow);
            const QStringList expected{c.opens ? QStringLiteral("form frmHBPS = 2610439|") + w.txtPatient->text()
                                               : refusal};
            expectShown(expected);
            EXPECT_EQ(click(w, 6), expected);
        }
        // Without the cut-off the order opens at any hour.
        plainSettings();
        // plainSettings() has switched the cut-off off and does not touch the rights, so right 6
        // from the last case still holds. At 23:00 the order would be refused if the cut-off still
        // applied.
        modStart::EnableSaveButtonDischargeOrder = true;
        serverClock.set(QDateTime(today, QTime(23, 0)));
        expectShown({QStringLiteral("form frmHBPS")});
        EXPECT_EQ(click(w, 6).size(), 1);
        // Without right 6 nothing is checked further.
        rights.clear();
        // With the clock still at 23:00 the cut-off would refuse too. Only the message about the
        // right is expected, which shows that the right is looked at first and ends the click.
        modStart::IsCutoffClearance = true;
        expectShown({QStringLiteral("Sorry, you don't have access right to send Discharge Order.")});
        EXPECT_EQ(click(w, 6), QStringList{QStringLiteral("Sorry, you don't have access right to send Discharge Order.")});
    });
}

// The departments listed are those that validated the admission, or all the
// clinical departments in use where the hospital does without validation;
// the header goes over as the workspace shows it.
TEST_F(SideMenuCommandsTest, ClinicalAssessmentListsTheDepartmentsThatMayAssess)
{
    struct Case
    {
        const char *name;
        bool withoutValidation;
        bool validated;
        QStringList departments;
    };
    // The order of the cases matters: "validated by none" deletes the validation rows, and nothing
    // in the loop puts them back, so it has to stay last.
    const QList<Case> cases{
        {"validated by the operating room", false, true, {"OR|OPERATING ROOM"}},
        {"assessing without validation", true, true,
         {"CL|CATHETERIZATION LABORATORY", "ER|EMERGENCY ROOM", "OR|OPERATING ROOM"}},
        {"validated by none", false, false, {}},
    };
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            plainSettings();
            modStart::IsAllowClinicalAssessmentWithoutValidation = c.withoutValidation;
            if (!c.validated)
                db.exec(QStringLiteral("DELETE FROM STATION..tbNurseClinicalValidation WHERE IDNum = ?"), {kPatient});
            QStringList listed, header;
            QString deptCode;
            // The form's contents are copied out while it is open, because its widgets cannot be
            // relied on after the click returns. The lists are local to the round, so nothing
            // carries over from the case before.
            script.onModal(QStringLiteral("frmAssessmentClinical"), [&](QDialog &form) {
                auto &assessment = static_cast<frmAssessmentClinical &>(form);
                for (int i = 0; i < assessment.lvwDepartments->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem *item = assessment.lvwDepartments->topLevelItem(i);
                    listed << item->text(0) + QLatin1Char('|') + item->text(1);
                }
                deptCode = assessment.lblDeptCode->text();
                for (QLineEdit *box : {assessment.txtPatient, assessment.txtId, assessment.txtPno, assessment.txtRoom,
                                       assessment.txtDoctor2, assessment.txtDiagnosis, assessment.txtAdiet})
                    header << box->text();
            });
            EXPECT_EQ(click(w, 10), QStringList{QStringLiteral("form frmAssessmentClinical")});
            // Compared as a list, so the order of the departments counts as well as their codes
            // and names.
            EXPECT_EQ(listed, c.departments);
            EXPECT_EQ(deptCode, QStringLiteral("4SW"));
            EXPECT_EQ(header, (QStringList{w.txtPatient->text(), kPatient, kHospNum, QStringLiteral("409"),
                                           w.txtDoctor2->text(), w.txtDiagnosis->text(), w.txtAdiet->text()}));
        }
    });
}

// After the diet order the header shows the patient's diet as it now stands.
TEST_F(SideMenuCommandsTest, NewDietReadsThePatientsDietBack)
{
    rights = {QStringLiteral("6")};
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        // The order saved a diabetic diet.
        script.onModal(QStringLiteral("frmPostDiet"), [this](QDialog &) {
            // Changes the row while the form is open, as a saved order would. The checks after the
            // click then pass only if the diet is read again once the form has closed.
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'D04' WHERE IDNum = ?"), {kPatient});
        });
        EXPECT_EQ(click(w, 11), QStringList{QStringLiteral("form frmPostDiet")});
        EXPECT_EQ(w.txtAdiet->text(), QStringLiteral("DIABETIC DIET 1800 KCAL"));
        EXPECT_EQ(modStart::PatientDietID, QStringLiteral("D04"));

        // The admission's ward row went meanwhile: no diet to show.
        script.onModal(QStringLiteral("frmPostDiet"), [this](QDialog &) {
            db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {kPatient});
        });
        EXPECT_EQ(click(w, 11), QStringList{QStringLiteral("form frmPostDiet")});
        // Both the box and the global have to be emptied. Keeping the diabetic diet from the click
        // before would show a diet the patient's records no longer hold.
        EXPECT_EQ(w.txtAdiet->text(), QString());
        EXPECT_EQ(modStart::PatientDietID, QString());
    });
}

// What the ear and eye care form sent shows in the request lists once it
// closes.
TEST_F(SideMenuCommandsTest, EarAndEyeCareReloadsTheRequestLists)
{
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        // The lists were seen once before the form; the nurse looks at them
        // again after it.
        w.tabSSTab1->setTab(frmFinal::TabActivity);
        w.tabSSTab1->setTab(frmFinal::TabSendRequests);
        script.onModal(QStringLiteral("frmEyeCare"), [this](QDialog &) {
            db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                      QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("HC26129901")},
                                  {QStringLiteral("IDNum"), kPatient},
                                  {QStringLiteral("RevenueID"), QStringLiteral("HC")},
                                  {QStringLiteral("Description"), QStringLiteral("EAR IRRIGATION")},
                                  {QStringLiteral("RequestDate"), QStringLiteral("2026-12-12 08:00:00")}});
        });
        EXPECT_EQ(click(w, 15), QStringList{QStringLiteral("form frmEyeCare")});
        w.tabSSTab1->setTab(frmFinal::TabActivity);
        const ui::FlexGrid *pending = w.mshflexProcessed.value(1);
        QStringList cells;
        // Row 0 is the header. The cells are gathered from all columns, so the test does not
        // depend on which one holds the description.
        for (int row = 1; row < pending->Rows(); ++row)
            for (int col = 0; col < pending->Cols(); ++col)
                cells << pending->TextMatrix(row, col);
        EXPECT_TRUE(cells.contains(QStringLiteral("EAR IRRIGATION"))) << cells.join(u'|').toStdString();
    });
}

// The pathology request asks billing itself: the laboratory's clearance, the
// closed account, then the laboratory's cash basis unless the hospital
// takes pathology requests from cash patients.
TEST_F(SideMenuCommandsTest, PathologyRequestFollowsBillingsOwnChecks)
{
    struct Case
    {
        const char *name;
        const char *arrange; // a statement on the patient, or null
        bool pathologyIfCash;
        QString message;     // the refusal (title "Message"), empty when the request opens
        int icon;
    };
    const QString cashBasis = QStringLiteral(
        "The patient's account has been placed under cash basis for ( Laboratory Charges ) by the Billing Officer. "
        "Please refer to Billing Department for further instructions.");
    const QList<Case> cases{
        {"charges on account", nullptr, false, {}, 0},
        {"cleared by the laboratory",
         "INSERT INTO STATION..tbNurseClearance (IDNum, RevenueID, ClearDate) VALUES ('2610439', 'LB', '2026-12-12 09:00')",
         false,
         QStringLiteral("Patient is already cleared by (Laboratory Department). If you have requests to make, notify "
                        "the Billing staff immediately for further instructions."),
         ui::vbInformation},
        {"account closed", "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 09:00' WHERE IDNum = '2610439'",
         false,
         QStringLiteral("The patient's account has already been closed . If you have charges to make, notify the "
                        "Billing staff immediately for further instructions."),
         ui::vbExclamation},
        {"laboratory on cash basis", "UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = '2610439'", false,
         cashBasis, ui::vbExclamation},
        {"laboratory on cash basis, pathology taken from cash patients",
         "UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = '2610439'", true, {}, 0},
    };
    // The test keeps its own pointer to the component it installs, so it can read `calls` after
    // the click. The fixture's destructor lets go of the global one.
    auto pathology = std::make_shared<PathologyRequests>();
    modStart::HistopathologyRequest = pathology;
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            plainSettings();
            // No right, chart or notice check applies to this button.
            rights.clear();
            // The same missing height stops Post Charge. Here the request still has to open, which
            // shows that the chart is not consulted. It is not put back, since each round clears
            // it anyway.
            testsupport::editPatient(w, [](PatientInWork &p) { p.Height.clear(); });
            // Set after plainSettings(), which deletes this very row. The last two cases have the
            // same patient on cash basis and differ in this value alone: 0 gives the refusal, 1
            // lets the request through.
            setting(QStringLiteral("NurseAllowPathologyIfCash"), c.pathologyIfCash ? QStringLiteral("1") : QStringLiteral("0"));
            if (c.arrange)
                db.exec(QLatin1String(c.arrange));
            pathology->calls.clear();
            if (!c.message.isEmpty())
                script.answer(ui::vbOK);
            const QStringList shown = click(w, 19);
            if (c.message.isEmpty()) {
                // The request component is not a dialog of the script, so a request that opens
                // leaves the shown list empty and is seen only in `calls`.
                EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
                EXPECT_EQ(pathology->calls, QStringList{QStringLiteral("2610439|entry|")});
            } else {
                EXPECT_EQ(shown, QStringList{c.message});
                EXPECT_EQ(script.shown().value(0).title, QStringLiteral("Message"));
                EXPECT_EQ(script.shown().value(0).icon, c.icon);
                EXPECT_TRUE(pathology->calls.isEmpty());
            }
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseClearance WHERE IDNum = ?"), {kPatient});
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = ?"), {kPatient});
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 1 WHERE IDNum = ?"), {kPatient});
        }
    });
}

// Leaving the patient with unsent orders: YES sends them, and the workspace
// is left only once the send has committed; NO drops them. "Exit Station"
// asks about the station only when the patient may be left.
TEST_F(SideMenuCommandsTest, LeavingWithUnsentOrdersWaitsForTheSend)
{
    enum Send { NotAsked, Commits, Refused, Abandoned };
    struct Case
    {
        const char *name;
        int button;
        bool orders;
        int messageAnswer; // -1: no question; 0 YES, 1 NO
        Send send;
        bool leaves;
    };
    const QList<Case> cases{
        {"back to the list, nothing unsent", 12, false, -1, NotAsked, true},
        {"back to the list, YES, the send committed", 12, true, 0, Commits, true},
        {"back to the list, YES, the send refused", 12, true, 0, Refused, false},
        {"back to the list, YES, the send abandoned", 12, true, 0, Abandoned, false},
        {"back to the list, NO drops the orders", 12, true, 1, NotAsked, true},
        {"exit, YES, the send committed", 13, true, 0, Commits, true},
        {"exit, YES, the send refused", 13, true, 0, Refused, false},
        {"exit, NO drops the orders", 13, true, 1, NotAsked, true},
    };
    // Each case opens its own workspace, because the ones that leave the patient close it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int sends = 0;
        // Set anew in each round, since it refers to the round's own counter and case. It returns
        // nothing: within this test a committed send differs from an abandoned one only by the
        // emptied batch, so that is what leaving has to go by.
        frmFinal::SendOrdersOnLeaving = [&](frmFinal &w) {
            ++sends;
            if (c.send == Refused)
                ui::MsgBox(QStringLiteral("Patient has been transferred. Requests were not sent."), ui::vbCritical,
                           QStringLiteral("Notification"));
            if (c.send == Commits) {
                // A committed send empties the batch.
                w.Orders.clear();
            }
        };
        // This global outlives a workspace, so it is cleared to keep an exit case from colouring
        // the outcome of the next one.
        modOpenPatient::CLICKEDExit = false;
        bool stayed = false;
        int tab = -1;
        QStringList asked;
        expectWorkspace([&](frmFinal &w) {
            // Starts on a tab other than the request tab, so that finding the request tab in front
            // afterwards proves that the leaving code moved there.
            w.tabSSTab1->setTab(frmFinal::TabVitalSigns);
            if (c.orders) {
                Order order;
                order.Department = QStringLiteral("LB");
                order.Description = QStringLiteral("COMPLETE BLOOD COUNT");
                w.Orders.add(order);
            }
            script.clearShown();
            // The handler is installed only where the question is expected. It presses option 0
            // for YES or option 1 for NO.
            if (c.messageAnswer >= 0)
                script.onModal(QStringLiteral("frmMessage"), [&](QDialog &form) {
                    static_cast<frmMessage &>(form).cmdOption[c.messageAnswer]->click();
                });
            if (c.send == Refused)
                script.answer(ui::vbOK);
            // The question about the station is answered only in the exit cases that may leave;
            // after a refused send it must not come up at all.
            if (c.button == 13 && c.leaves)
                script.answer(ui::vbYes);
            w.ctrMenu1->cmdMenu_Click(c.button);
            for (const ui::ShownDialog &dialog : script.shown())
                asked << (dialog.kind == ui::DialogKind::Modal ? dialog.formName : dialog.text);
            // Asked first, because the workspace's widgets are read below only if the form is
            // still loaded.
            stayed = ui::isLoaded<frmFinal>();
            if (stayed) {
                tab = w.tabSSTab1->Tab();
                EXPECT_EQ(w.mshflexOrders->TextMatrix(1, 3), QStringLiteral("COMPLETE BLOOD COUNT"))
                    << "the orders are still there to be sent";
            }
        });
        const Outcome outcome = open(kPatient, kHospNum);
        EXPECT_EQ(stayed, !c.leaves);
        // One send for the cases that answer YES and none for the others, so a second attempt
        // after a refusal would fail here.
        EXPECT_EQ(sends, c.send == NotAsked ? 0 : 1);
        if (c.leaves)
            EXPECT_EQ(outcome, c.button == 13 ? Outcome::ExitStation : Outcome::Closed);
        else
            EXPECT_EQ(tab, frmFinal::TabSendRequests) << "the send runs from the request tab";
        const bool exitAsked = asked.contains(QStringLiteral("Do you want to exit the station?"));
        EXPECT_EQ(exitAsked, c.button == 13 && c.leaves);
        EXPECT_EQ(asked.contains(QStringLiteral("frmMessage")), c.messageAnswer >= 0);
    }
}

} // namespace
