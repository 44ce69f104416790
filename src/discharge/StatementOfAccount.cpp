/*
 * Shows a patient's statement of account by one of two routes, once the nurse's right to view it
 * is confirmed. For one client name it creates two companion components, connects the first to the
 * database and lets the second show the statement. Otherwise it fills a ledger report and its two
 * subreports from the patient, the shared patient-search component and the current user. The
 * report route changes the global print permission for its duration and sets it to allowed on
 * leaving.
 */
#include "discharge/StatementOfAccount.h"

#include "components/ComponentFactory.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "discharge/SOAComponents.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QLocale>

#include <memory>

namespace {

using ui::kNotification;

// A date and time as the workspace header shows it ("MM/dd/yyyy hh:mm:ss
// AM") in one of the statement's formats; empty where there is none.
QString headerDate(const QString &shown, const QString &format)
{
    // The C locale keeps parsing and formatting independent of the workstation's regional
    // settings. A shown time of 02:30:00 PM comes back as "02:30:00 PM" in the time format, and
    // text that does not fit the pattern gives an empty string.
    const QDateTime value = QLocale::c().toDateTime(shown.trimmed(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    return value.isValid() ? QLocale::c().toString(value, format) : QString();
}

// The companion components of the billing department's statement of
// account, registered under these class identifiers where a hospital uses it.
const QString kOpenConnectionClass = QStringLiteral("SOA.clsOpenConnection");
const QString kStatementClass = QStringLiteral("SOA.clsSOA");

/// A companion component by its class identifier; null after telling the
/// nurse it cannot be created.
std::unique_ptr<CompanionComponent> createComObject(const QString &classId,
                                                    const std::function<void()> &componentMissing)
{
    std::unique_ptr<CompanionComponent> created = ComponentFactory::instance().create(classId);
    if (created)
        return created;
    ui::MsgBox(QStringLiteral("Cannot create object ") + classId + QStringLiteral(". Register this DLL."),
               ui::vbInformation, kNotification);
    // The callback is optional, and calling an empty std::function would throw. It runs after the
    // nurse has closed the message.
    if (componentMissing)
        componentMissing();
    return nullptr;
}

} // namespace

namespace statementOfAccount {

bool ShowStatementOfAccount(const PatientInWork &patient, const std::function<void()> &componentMissing)
{
    if (!modUserChecks::HasNurseRight(QStringLiteral("19"))) {
        ui::MsgBox(QStringLiteral("Sorry, you don't have access right to View Statement Of Account."),
                   ui::vbInformation, kNotification);
        return true;
    }

    if (modStart::ClientName == QLatin1String("ZORV")) {
        // The billing department's own statement, through its components.
        std::unique_ptr<CompanionComponent> connection = createComObject(kOpenConnectionClass, componentMissing);
        // Stopping here keeps a missing first component from producing a second message and a
        // second call of componentMissing.
        if (!connection)
            return true;
        std::unique_ptr<CompanionComponent> statement = createComObject(kStatementClass, componentMissing);
        if (!statement)
            return true;
        // The factory hands out the base type, so a component of another class becomes null here.
        // The test below checks both pointers before it tries to connect, and treats a wrong class
        // like a failed connection.
        auto *opener = dynamic_cast<clsOpenConnection *>(connection.get());
        auto *soa = dynamic_cast<clsSOA *>(statement.get());
        clscurrentuser *user = modStart::CurrentUser;
        if (!opener || !soa ||
            !opener->EstablishedConnection(user ? user->servername() : QString(), user ? user->Database() : QString(),
                                           user ? user->ServerPassword() : QString())) {
            ui::MsgBox(QStringLiteral("Unable to initialize SOA.Dll"), ui::vbCritical, kNotification);
            return false;
        }
        // The fields are filled before ShowSOA() so that the component has them when it opens.
        // Both components live until this branch returns, and the statement is destroyed before
        // the connection because it was created later.
        soa->AdmissionNumber = patient.IdNum;
        soa->HospitalNumber = patient.HospNum;
        soa->UserID = user ? user->EmployeeCode() : QString();
        soa->UserName = user ? user->employeename() : QString();
        soa->ShowSOA(patient.IdNum);
        return true;
    }

    // Printing follows right 17 for this report only, also when it fails.
    struct PrintingAllowedAgain
    {
        // Being a destructor, this runs on every way out, exceptions included. It sets true rather
        // than the value found on entry.
        ~PrintingAllowedAgain() { modStart::AllowReportPrint = true; }
    } printingAllowedAgain;
    modStart::AllowReportPrint = modUserChecks::HasNurseRight(QStringLiteral("17"));

    // Address, account and payer come from this shared component while the rest comes from
    // `patient`, so both must stand for the same admission.
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("frmFinal"));
    clsPatientSearch &search = *modStart::PatientSearch;
    const clsAdmission &admission = search.Admission();
    const QString accountNumber = admission.Account().AccountNumber.trimmed();
    // An account number equal to the hospital number means the patient pays: account "1042" with
    // hospital number "1042" prints PERSONAL, any other account prints its company.
    const QString payer = accountNumber == patient.HospNum.trimmed() ? QStringLiteral("PERSONAL")
                                                                      : admission.Account().Company.trimmed();
    const QString dateFormat = QStringLiteral("MM/dd/yyyy");
    const QString timeFormat = QStringLiteral("hh:mm:ss AP");
    const QString admitted = patient.AdmissionDateText();
    const QString discharged = patient.DischargeDateText();
    // The report's values are passed by position, so the two empty strings must stay to keep the
    // user's name and the doctor in their places. Admission and discharge each appear twice, as a
    // date and later as a time.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\StatementOfAccountPatientsLedgerByDepartment.RPT"),
                         {patient.IdNum, modStart::CompanyAddress, patient.DisplayName(),
                          search.PatientMaster().Address().CompleteAddress.trimmed(), accountNumber, payer,
                          patient.HospNum, headerDate(admitted, dateFormat), headerDate(discharged, dateFormat),
                          patient.RoomID, modStart::PatientRoomRate, headerDate(admitted, timeFormat),
                          headerDate(discharged, timeFormat), QString(), QString(),
                          modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString(),
                          patient.AttendingDoctor});
    // Each subreport receives the admission number itself, and both are opened before ShowReport()
    // puts the report up.
    modStart::OpenSubreport(QStringLiteral("HospitalBill"), {patient.IdNum});
    modStart::OpenSubreport(QStringLiteral("MedicalFee"), {patient.IdNum});
    modStart::ShowReport(false, QStringLiteral("Statement Of Accounts"), false, modStart::Parameters().SOAViewOnly());
    return true;
}

} // namespace statementOfAccount
