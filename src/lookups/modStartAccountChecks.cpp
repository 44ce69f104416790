#include "lookups/modStartAccountChecks.h"

#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"


namespace modStart {

namespace {

// Both accounts of an admission, each with the company that carries it, in
// one read: the workspace header asks for them at every patient it opens.
struct AccountPart
{
    QString accountNum;
    QString companyName;
};
struct Accounts
{
    bool found = false;
    QString hospNum;
    AccountPart first;
    AccountPart second;
};

Accounts readAccounts(const QString &IDNum)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select isnull(P.HospNum,'') as HospNum, "
                       "isnull(P.AccountNum,'') as AccountNum, ISNULL(C.COMPANY,'') as CompanyName, "
                       "isnull(P.AccountNumII,'') as AccountNumII, ISNULL(C2.COMPANY,'') as CompanyNameII "
                       " From PATIENT_DATA..tbpatient P "
                       " LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.AccountNum "
                       " LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C2 ON C2.ACCOUNTNUM = P.AccountNumII "
                       " Where Idnum = ?"),
        {IDNum});
    Accounts accounts;
    if (rows.eof())
        return accounts;
    accounts.found = true;
    accounts.hospNum = rows.text(QStringLiteral("HospNum"));
    accounts.first = {rows.text(QStringLiteral("AccountNum")), rows.text(QStringLiteral("CompanyName"))};
    accounts.second = {rows.text(QStringLiteral("AccountNumII")), rows.text(QStringLiteral("CompanyNameII"))};
    return accounts;
}

/// "PERSONAL" or the company of the first account, then the second one's
/// after a slash.
QString accountText(const Accounts &accounts)
{
    if (!accounts.found)
        return {};
    QString account = accounts.first.accountNum != accounts.hospNum ? accounts.first.companyName
                                                                    : QStringLiteral("PERSONAL");
    if (accounts.second.accountNum == accounts.hospNum)
        account += QStringLiteral("/PERSONAL");
    else if (!accounts.second.accountNum.trimmed().isEmpty())
        account += QStringLiteral("/") + accounts.second.companyName;
    return account;
}

bool hmoClass(const QString &IDNum)
{
    // Raises when the database does not answer: a charge priced or a
    // request sent as if the patient had no HMO would be wrong.
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {IDNum.trimmed()});
    return !rows.eof() && lookups::codeKey(rows.text(QStringLiteral("Class"))) == QLatin1String("P");
}

bool isMissingMeasure(const QString &measure)
{
    const QString value = measure.trimmed();
    return value.isEmpty() || value == QLatin1String("0");
}

} // namespace

namespace {

clsAdmission &searchedAdmission()
{
    if (!PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("IsAccountClosed"));
    return PatientSearch->Admission();
}

} // namespace

bool IsAccountClosed()
{
    clsAdmission &admission = searchedAdmission();
    admission.Refresh();
    return AccountClosedFrom(nullptr);
}

bool AskAccountClosed(db::Batch &batch)
{
    return searchedAdmission().AskRefresh(batch);
}

bool AccountClosedFrom(const db::Recordset *rows)
{
    clsAdmission &admission = searchedAdmission();
    if (rows)
        admission.RefreshFrom(*rows);
    const QVariant billingDate = admission.BillingDate();
    const QDateTime closedOn = lookups::toDateTime(billingDate);
    // A zero date is the component's way of saying "not billed".
    if (!closedOn.isValid() || closedOn == QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        return false;
    ui::MsgBox(QStringLiteral("The patient's account has already been closed. \r\n\r\n"
                              "If you have transaction to make, please notify the Billing staff"
                              " immediately for further instructions."),
               ui::vbExclamation, QStringLiteral("Notification"));
    return true;
}

SaveGates AskSaveGates(const QString &IDNum, const QString &clearedDept)
{
    db::Batch batch(db::shared());
    const SaveGatesAsked asked = AskSaveGates(batch, IDNum, clearedDept);
    const QList<db::Recordset> answers =
        batch.isEmpty() ? QList<db::Recordset>()
                        : batch.answerEach({"checks before a save", "questions", QStringLiteral("AskSaveGates")});
    return SaveGatesFrom(answers, asked);
}

SaveGatesAsked AskSaveGates(db::Batch &batch, const QString &IDNum, const QString &clearedDept)
{
    SaveGatesAsked asked;
    asked.admission = AskAccountClosed(batch);
    asked.clearance = !clearedDept.isEmpty();
    if (asked.clearance)
        AskClearedDepartment(batch, IDNum, clearedDept);
    asked.notice = NoRequestingAfterFinalNotice;
    if (asked.notice)
        AskDischargeNotice(batch, IDNum);
    return asked;
}

SaveGates SaveGatesFrom(const QList<db::Recordset> &answers, const SaveGatesAsked &asked)
{
    qsizetype next = 0;
    const db::Recordset *admission = asked.admission ? &answers.at(next++) : nullptr;
    SaveGates gates;
    gates.accountClosed = AccountClosedFrom(admission);
    if (gates.accountClosed)
        return gates;
    if (asked.clearance)
        gates.departmentCleared = ClearedDepartmentFrom(answers.at(next++));
    if (asked.notice)
        gates.dischargeNoticeSent = DischargeNoticeFrom(answers.at(next++));
    return gates;
}

bool IsNursingCashBasis(const QString &IDNum)
{
    // Raises when the database does not answer: a restricted item must
    // not go out on a question nobody answered.
    const db::Recordset rows =
        db::shared().query(QStringLiteral("Select OkeyNS From PATIENT_DATA..tbPatient2 Where IDNum = ?;"), {IDNum.trimmed()});
    if (rows.eof())
        return false;
    const QVariant approved = rows.field(QStringLiteral("OkeyNS"));
    // Billing has not decided yet: not cash basis.
    return !approved.isNull() && !lookups::toBoolean(approved);
}

bool IsCompanyAccount(const QString &IDNum)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(AccountNum,'') as AccountNum "
                       " From PATIENT_DATA..tbpatient "
                       " Where Idnum = ?"),
        {IDNum});
    if (rows.eof())
        return false;
    return lookups::codeKey(rows.text(QStringLiteral("AccountNum"))) != lookups::codeKey(rows.text(QStringLiteral("HospNum")));
}

bool IsHMOPatient(const QString &IDNum)
{
    return hmoClass(IDNum);
}

bool CheckIfHMO(const QString &IDNum)
{
    return hmoClass(IDNum);
}

bool IsValidPHICPatient(const QString &IDNum)
{
    // Raises when the database does not answer: the insurer's rules that
    // ask it are never passed as for a patient who is no member.
    return !db::shared().callProcedure(QStringLiteral("STATION..CheckIfValidPHICPatient"), {IDNum}).eof();
}

bool CheckStayedOneDay(const QString &IDNum)
{
    if (!db::shared().callProcedure(QStringLiteral("STATION..CheckIfStayedOneDay"), {IDNum}).eof())
        return true;
    ui::MsgBox(QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired."),
               ui::vbInformation, QStringLiteral("Notification"));
    return false;
}

QString GetPatientAccount(const QString &IDNum)
{
    // A hospital's server that refuses the read shows no account rather
    // than an error; a database that does not answer goes on to the caller:
    // the account printed on her slips would read as none.
    const Accounts accounts =
        ui::exceptDatabaseFaults([&] { return readAccounts(IDNum); }, [](const std::exception &) { return Accounts(); });
    return accountText(accounts);
}

QString GetPatientAccount(const QString &IDNum, const clsAdmission &admission)
{
    // The admission read has both accounts of an in-patient; an out-patient
    // visit's accounts are asked for as always.
    if (IDNum.trimmed().endsWith(u'B', Qt::CaseInsensitive) || admission.IDNumber().trimmed() != IDNum.trimmed())
        return GetPatientAccount(IDNum);
    Accounts accounts;
    accounts.found = true;
    accounts.hospNum = admission.HospitalNumber();
    accounts.first = {admission.Account().AccountNumber, admission.Account().Company};
    accounts.second = {admission.Account().SecondAccountNumber, admission.Account().SecondCompany};
    return accountText(accounts);
}

bool HasAdmittingDiagnosis(const PatientInWork &patient)
{
    return !isRequireAdmittingDiagnosis || !patient.AdmittingDiagnosis.trimmed().isEmpty();
}

bool HasHeightWeight(const PatientInWork &patient)
{
    return !RequireHtWt || (!isMissingMeasure(patient.Height) && !isMissingMeasure(patient.Weight));
}

bool CheckTransactionPrerequisites(const PatientInWork &patient)
{
    if (!HasAdmittingDiagnosis(patient)) {
        ui::MsgBox(QStringLiteral("Please provide patient's admitting diagnosis first before making any transaction."),
                   ui::vbCritical, QStringLiteral("Notification"));
        return false;
    }
    if (!HasHeightWeight(patient)) {
        ui::MsgBox(QStringLiteral("Please provide patient's height and weight before making any transaction."),
                   ui::vbCritical, QStringLiteral("Notification"));
        return false;
    }
    return true;
}

bool IsPatientsMed(const QString &IDNum)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select Isnull(PatientsMed,0) as PatientsMed from PATIENT_DATA..tbPatient2 where IDNum = ?"),
        {IDNum.trimmed()});
    if (rows.eof())
        return false;
    return lookups::toDouble(rows.field(QStringLiteral("PatientsMed"))) != 0;
}

} // namespace modStart
