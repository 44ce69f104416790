// The request tab's list of the other departments (rehabilitation, CT,
// nuclear medicine, neurology, heart station, audiometry, pulmonary, MRI, the
// women's centre and whatever else the list's source names). A click adds no
// exam itself: it runs the department's checks, asks whether billing has put
// the account on cash basis for the department, and opens the department's
// own request entry, whose exams land in the orders grid. A cash-basis
// department may still take a STAT request that a supervisor approves.

#include "requests/RequestTab.h"

#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "requests/DepartmentGate.h"
#include "requests/frmAudio.h"
#include "requests/frmCTfile.h"
#include "requests/frmHeart.h"
#include "requests/frmNeuRoExams.h"
#include "requests/frmNuclear.h"
#include "requests/frmPTFile.h"
#include "requests/frmPTRequestEntry.h"
#include "requests/frmRTfile.h"
#include "requests/frmRequest.h"
#include "requests/modExamLists.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"
#include "startup/modUserChecks.h"

#include <QLineEdit>

#include <optional>

namespace {

using ui::kNotification;
const QString kCR = QStringLiteral("\r");
const QString kBillingLine =
    QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further instructions.");
const QString kCreditLine = QStringLiteral("Please refer to Credit & Collection Department for further instructions.");

/// The catalogue pickers a department may open, each with its department box.
enum class Picker { None, PT, CT, NU, NE, HS, AU, PA };

QLineEdit *pickerBox(Picker picker)
{
    switch (picker) {
    case Picker::PT: return ui::form<frmPTFile>().txtPtDept;
    case Picker::CT: return ui::form<frmCTfile>().txtCtdept;
    case Picker::NU: return ui::form<frmNuclear>().txtNUDept;
    case Picker::NE: return ui::form<frmNeuRoExams>().txtNEDept;
    case Picker::HS: return ui::form<frmHeart>().txtHSDept;
    case Picker::AU: return ui::form<frmAudio>().txtAUDept;
    case Picker::PA: return ui::form<frmRTfile>().txtRTdept;
    case Picker::None: break;
    }
    return nullptr;
}

ExamPicker *pickerForm(Picker picker)
{
    switch (picker) {
    case Picker::PT: return &ui::form<frmPTFile>();
    case Picker::CT: return &ui::form<frmCTfile>();
    case Picker::NU: return &ui::form<frmNuclear>();
    case Picker::NE: return &ui::form<frmNeuRoExams>();
    case Picker::HS: return &ui::form<frmHeart>();
    case Picker::AU: return &ui::form<frmAudio>();
    case Picker::PA: return &ui::form<frmRTfile>();
    case Picker::None: break;
    }
    return nullptr;
}

/// Shows a picker modally for the workspace's patient and orders. Its Close
/// button gives the list item back unchecked by the text of its department
/// box.
void showPicker(RequestTab &workspace, Picker picker)
{
    ExamPicker *form = pickerForm(picker);
    if (!form)
        return;
    form->Patient = workspace.patient();
    form->Orders = &workspace.Orders;
    form->DepartmentList = workspace.lstListOthers;
    form->CountRequests = [&workspace] { workspace.CountRequests(); };
    ui::showModal(*form);
}

/// Where a department's cash-basis flag comes from.
enum class FlagSource { Admission, MriColumn, MammoColumn, None };

/// One department that the list tells apart. `flag` is the admission's
/// flag for the departments with a catalogue picker.
struct OtherDepartment
{
    QStringList codes;
    QString name;          // in the cleared and cash-basis messages
    FlagSource source;
    bool (clsAdmission::*flag)() const;
    QString chargesLine;   // middle line of the cash-basis warning
    bool creditCollection; // closing line: Credit & Collection, else Billing
    bool opensAtQev;       // the entry opens anyway after the warning at QEV
    Picker picker;
    QString entryCaption;  // the department exam entry's caption
};

const QList<OtherDepartment> &departments()
{
    static const QList<OtherDepartment> table{
        {{QStringLiteral("PT")}, QStringLiteral("Physical Therapy"), FlagSource::Admission, &clsAdmission::OkeyPT,
         QStringLiteral("for ( Physical Therapy Charges ) by the Billing Officer. "), false, true, Picker::PT,
         QStringLiteral("Physical Therapy Request Entry")},
        {{QStringLiteral("CT")}, QStringLiteral("CT-Scan "), FlagSource::Admission, &clsAdmission::OkeyCT,
         QStringLiteral("for ( CT-SCAN Charges ) by the Billing Officer. "), false, true, Picker::CT,
         QStringLiteral("CT-Scan Request Entry")},
        {{QStringLiteral("NU")}, QStringLiteral("Nuclear Medicine"), FlagSource::Admission, &clsAdmission::OkeyNU,
         QStringLiteral("for ( Nuclear Medicine Charges ) by the Billing Officer. "), false, false, Picker::NU,
         QStringLiteral("Nuclear Request Entry")},
        {{QStringLiteral("NE")}, QStringLiteral("Neurology"), FlagSource::None, nullptr, QString(), false, false,
         Picker::NE, QStringLiteral("Neurology Request Entry")},
        {{QStringLiteral("HS")}, QStringLiteral("Heart Station"), FlagSource::Admission, &clsAdmission::OkeyHS,
         QStringLiteral("for ( Heart Station Charges ) by the Billing Officer. "), false, true, Picker::HS,
         QStringLiteral("Heart Station Request Entry")},
        {{QStringLiteral("AU")}, QStringLiteral("Audiometry"), FlagSource::Admission, &clsAdmission::OkeyAU,
         QStringLiteral("for ( Audiometry Charges ) by the Credit & Collection Officer. "), true, false, Picker::AU,
         QStringLiteral("Audiometry Request Entry")},
        {{QStringLiteral("PA")}, QStringLiteral("Pulmonary"), FlagSource::Admission, &clsAdmission::OkeyRTS,
         QStringLiteral("for ( PULMONARY Charges ) by the Billing Officer. "), false, true, Picker::PA,
         QStringLiteral("Pulmonary Request Entry")},
        {{QStringLiteral("MI"), QStringLiteral("MR")}, QStringLiteral("MAGNETIC RESONANCE IMAGING"),
         FlagSource::MriColumn, nullptr, QStringLiteral("for ( MRI Charges ) by the Credit & Collection Officer. "), true,
         false, Picker::None, QStringLiteral("MRI Request Entry")},
        {{QStringLiteral("WC")}, QStringLiteral("CENTRE FOR WOMEN"), FlagSource::MammoColumn, nullptr,
         QStringLiteral("for ( Center For Women Charges ) by the Credit & Collection Officer. "), true, true,
         Picker::None, QStringLiteral("Centre for Women Request Entry")},
    };
    return table;
}

const OtherDepartment *findDepartment(const QString &code)
{
    for (const OtherDepartment &department : departments()) {
        if (department.codes.contains(code))
            return &department;
    }
    return nullptr;
}

using ui::tell;

void warnCashBasis(const QString &chargesLine, bool creditCollection)
{
    tell(QStringLiteral("The patient's account has been placed under cash basis ") + kCR + chargesLine + kCR +
             (creditCollection ? kCreditLine : kBillingLine),
         ui::vbExclamation);
}

bool isQev()
{
    return modStart::ClientName == QLatin1String("QEV");
}

/// The department exam entry for one department's catalogue.
void openRequestEntry(RequestTab &workspace, const QString &caption, const QString &code)
{
    frmRequest &entry = ui::form<frmRequest>();
    entry.Patient = workspace.patient();
    entry.Orders = &workspace.Orders;
    entry.WorkspaceProfileList = workspace.mshflexProfileList;
    entry.setWindowTitle(caption);
    entry.txtDept->setText(code);
    entry.Department = code;
    ui::showModal(entry);
}

/// The MRI and women's-centre approvals are kept with the admission's
/// second record; no record means nothing to open.
std::optional<bool> admissionColumnAllows(const QString &idNum, FlagSource source)
{
    // The column is one of two fixed names, never input.
    const QString column = source == FlagSource::MriColumn ? QStringLiteral("okeymri") : QStringLiteral("okeymammo");
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select isnull(%1,0) OkeyMRI from patient_data..tbpatient2 where idnum = ?").arg(column),
        {idNum.trimmed()});
    if (rows.eof())
        return std::nullopt;
    return lookups::toBoolean(rows.field(QStringLiteral("OkeyMRI")));
}

/// True once billing has closed the account (a zero date counts as none,
/// as the patient-search component keeps it).
bool billingDateSet(const clsAdmission &admission)
{
    const QDateTime closedOn = lookups::toDateTime(admission.BillingDate());
    return closedOn.isValid() && closedOn != QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

/// Clears the held cash-basis approval when the entry opened under it closes,
/// however it closes.
struct BypassHeld
{
    ~BypassHeld() { modStart::CashBasisBypass.reset(); }
};

/// One click on the list, step by step: the checks, the department's own
/// step (its entry, or the cash-basis warning), and the STAT bypass.
class OtherDepartmentClick
{
public:
    OtherDepartmentClick(RequestTab &workspace, clsAdmission &admission)
        : w(workspace), admission(admission), list(*workspace.lstListOthers)
    {
    }

    void run();

private:
    /// What the department's step leaves to do.
    enum class Outcome { Recount, CashBasis, Stop };

    bool passesChecks();
    Outcome departmentStep();
    Outcome catalogueDepartment();
    Outcome admissionColumnDepartment();
    Outcome otherDepartment();
    void bypass();

    void openEntry(const QString &caption);
    void openRehabilitationEntry();
    void giveItemBack();

    RequestTab &w;
    clsAdmission &admission;
    ui::CheckListBox &list;
    // The clicked item as it stood when the click began.
    int clicked = -1;
    QString itemText;
    QString code;
    const OtherDepartment *known = nullptr;
    QString name;
};

void OtherDepartmentClick::run()
{
    w.CurrentExamCode.clear();
    if (!passesChecks())
        return;
    if (!list.Selected(clicked)) {
        // The click cleared the check mark: nothing to open.
        w.CountRequests();
        return;
    }
    switch (departmentStep()) {
    case Outcome::Recount: w.CountRequests(); break;
    case Outcome::CashBasis: bypass(); break;
    case Outcome::Stop: break;
    }
}

bool OtherDepartmentClick::passesChecks()
{
    if (!modUserChecks::HasNurseRight(QStringLiteral("1"))) {
        tell(QStringLiteral("Sorry, you don't have access right to request exams."), ui::vbInformation);
        return false;
    }
    if (modStart::IsAccountClosed())
        return false;

    clicked = list.ListIndex();
    itemText = list.List(clicked);
    // The department's code stands at the end of the item, out of sight
    // behind its filler blanks.
    code = itemText.right(2);
    known = findDepartment(code);
    const QString trimmedText = itemText.trimmed();
    name = known ? known->name : trimmedText.left(qMax(0, int(trimmedText.size()) - 2));
    if (known)
        modStart::RequestDeptCode = code;

    if (modStart::CheckClearedDepartment(w.patient().IdNum, code)) {
        tell(QStringLiteral("Patient is already cleared by (") + name + QStringLiteral(" Department). ") + kCR +
                 QStringLiteral("If you have requests to make, please notify the Billing staff") + kCR +
                 QStringLiteral(" immediately for further instructions."),
             ui::vbInformation);
        return false;
    }
    // A click that cleared the check mark stops silently at the chart checks.
    const bool checked = list.Selected(clicked);
    if (modStart::NoRequestingAfterFinalNotice && modStart::HasDischargeNotice(w.patient().IdNum)) {
        if (checked)
            tell(modStart::DischargeRefusal(w.patient(), QStringLiteral("Final discharge order was already sent for ") +
                                                             w.patient().DisplayName() + QLatin1Char('.')),
                 ui::vbCritical);
        return false;
    }
    if (!modStart::HasAdmittingDiagnosis(w.patient())) {
        if (checked)
            tell(QStringLiteral("Please provide patient's admitting diagnosis first before sending any request."),
                 ui::vbCritical);
        return false;
    }
    if (!modStart::HasHeightWeight(w.patient())) {
        if (checked)
            tell(QStringLiteral("Please provide patient's height and weight before sending any request."),
                 ui::vbCritical);
        return false;
    }
    return true;
}

OtherDepartmentClick::Outcome OtherDepartmentClick::departmentStep()
{
    if (!known)
        return otherDepartment();
    switch (known->source) {
    case FlagSource::Admission: return catalogueDepartment();
    case FlagSource::MriColumn:
    case FlagSource::MammoColumn: return admissionColumnDepartment();
    case FlagSource::None: break;
    }
    // Neurology is never on cash basis; its entry is all there is, and the
    // click ends with it.
    if (modStart::Parameters().SearchOtherExamRequests()) {
        openEntry(known->entryCaption);
    } else {
        pickerBox(known->picker)->setText(itemText);
        showPicker(w, known->picker);
    }
    return Outcome::Stop;
}

OtherDepartmentClick::Outcome OtherDepartmentClick::catalogueDepartment()
{
    clsParameters &settings = modStart::Parameters();
    const bool searchCatalogue = settings.SearchOtherExamRequests();
    const bool freeTyping = known->picker == Picker::PT && settings.FreeTypingPT();
    if (!searchCatalogue && !freeTyping)
        pickerBox(known->picker)->setText(itemText);
    const auto open = [&] {
        if (searchCatalogue)
            openEntry(known->entryCaption);
        else if (freeTyping)
            openRehabilitationEntry();
        else
            showPicker(w, known->picker);
    };
    if ((admission.*(known->flag))()) {
        open();
        return Outcome::Recount;
    }
    warnCashBasis(known->chargesLine, known->creditCollection);
    if (isQev() && known->opensAtQev)
        open();
    giveItemBack();
    return Outcome::CashBasis;
}

OtherDepartmentClick::Outcome OtherDepartmentClick::admissionColumnDepartment()
{
    const std::optional<bool> allowed = admissionColumnAllows(w.patient().IdNum, known->source);
    if (!allowed)
        return Outcome::Recount;
    const bool womensCentre = known->source == FlagSource::MammoColumn;
    const QString caption = womensCentre && isQev() ? QStringLiteral("OB-Ultrasound") : known->entryCaption;
    if (*allowed) {
        openEntry(caption);
        return Outcome::Recount;
    }
    warnCashBasis(known->chargesLine, known->creditCollection);
    if (womensCentre && isQev())
        openEntry(caption);
    giveItemBack();
    return Outcome::CashBasis;
}

OtherDepartmentClick::Outcome OtherDepartmentClick::otherDepartment()
{
    if (billingDateSet(admission)) {
        tell(QStringLiteral("The patient's account has already been closed. ") +
                 QStringLiteral("If you have charges to make, notify the Billing staff") +
                 QStringLiteral(" immediately for further instructions."),
             ui::vbExclamation);
        giveItemBack();
        return Outcome::Recount;
    }
    const db::Recordset rows = db::shared().callProcedure(
        QStringLiteral("STATION..sp_Nurse_Check_OtherDept_If_CashBasis"), {w.patient().IdNum.trimmed(), code.trimmed()});
    if (rows.eof())
        return Outcome::Recount;
    if (!lookups::toBoolean(rows.field(QStringLiteral("CashBasis")))) {
        openEntry(name);
        return Outcome::Recount;
    }
    warnCashBasis(QStringLiteral("for ( ") + rows.text(QStringLiteral("Department")).trimmed() +
                      QStringLiteral(" ) by the Credit & Collection Officer. "),
                  true);
    if (isQev())
        openEntry(name);
    giveItemBack();
    return Outcome::CashBasis;
}

void OtherDepartmentClick::bypass()
{
    if (!departmentGate::ApproveCashBasisBypass(
            QStringLiteral("Note: You can bypass the cash basis condition if the request is really a 'STAT'.") +
                QStringLiteral("\n\r") +
                QStringLiteral("Provided that you will enter the reason for the STAT request and a Supervisor Log-in.") +
                QStringLiteral("\n\r\n\r") + QStringLiteral("Do you want to proceed?"),
            QStringLiteral("Selected transaction will not continue. \r\n") +
                QStringLiteral("Are you sure you want to bypass the cash basis condition if the request is really a "
                               "'STAT'?")))
        return;
    BypassHeld held;
    if (known && known->picker != Picker::None) {
        // The approved request goes through the catalogue, whatever the
        // settings say; the picker's box keeps the text it last had.
        showPicker(w, known->picker);
    } else if (known) {
        openRequestEntry(w, known->source == FlagSource::MammoColumn ? QStringLiteral("Centre for Women Request Entry")
                                                                  : known->entryCaption,
                         code.trimmed());
    } else {
        openRequestEntry(w, name, code.trimmed());
    }
}

void OtherDepartmentClick::openEntry(const QString &caption)
{
    openRequestEntry(w, caption, code);
    giveItemBack();
}

void OtherDepartmentClick::openRehabilitationEntry()
{
    frmPTRequestEntry &entry = ui::form<frmPTRequestEntry>();
    entry.setPatient(w.patient());
    ui::showModal(entry);
    ui::unload<frmPTRequestEntry>();
    giveItemBack();
}

// Gives the clicked item back unchecked once its entry has closed; the list
// puts it back at its sorted place and raises no click for it.
void OtherDepartmentClick::giveItemBack()
{
    const int current = list.ListIndex();
    if (current < 0 || !list.Selected(current))
        return;
    modExamLists::GiveBack(list, current, itemText);
}

} // namespace

void RequestTab::lstListOthers_Click()
{
    OtherDepartmentClick(*this, departmentGate::Admission()).run();
}
