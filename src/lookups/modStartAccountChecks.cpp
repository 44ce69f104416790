#include "lookups/modStartAccountChecks.h"

#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/ReportedLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "workspace/frmFinal.h"

#include <QLineEdit>

namespace modStart {

namespace {

// One result shape for both accounts of an admission: the table says which
// account column and which join; both are fixed here.
struct AccountPart
{
    bool found = false;
    QString hospNum;
    QString accountNum;
    QString companyName;
};

AccountPart readAccount(const QString &accountColumn, const QString &IDNum)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(P.%1,'') as AccountNum, ISNULL(C.COMPANY,'') as CompanyName "
                       " From PATIENT_DATA..tbpatient P "
                       " LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.%1 "
                       " Where Idnum = ?")
            .arg(accountColumn),
        {IDNum});
    AccountPart part;
    if (rows.eof())
        return part;
    part.found = true;
    part.hospNum = rows.text(QStringLiteral("HospNum"));
    part.accountNum = rows.text(QStringLiteral("AccountNum"));
    part.companyName = rows.text(QStringLiteral("CompanyName"));
    return part;
}

bool hmoClass(const QString &IDNum)
{
    try {
        const db::Recordset rows =
            db::shared().callProcedure(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {IDNum.trimmed()});
        return !rows.eof() && rows.text(QStringLiteral("Class")) == QLatin1String("P");
    } catch (const std::exception &error) {
        ShowError(error);
        return false;
    }
}

bool isMissingMeasure(const QLineEdit *box)
{
    const QString value = box->text().trimmed();
    return value.isEmpty() || value == QLatin1String("0");
}

} // namespace

bool IsAccountClosed()
{
    if (!PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("IsAccountClosed"));
    clsAdmission &admission = PatientSearch->Admission();
    admission.Refresh();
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

bool IsNursingCashBasis(const QString &IDNum)
{
    try {
        const db::Recordset rows = db::shared().query(
            QStringLiteral("Select OkeyNS From PATIENT_DATA..tbPatient2 Where IDNum = ?;"), {IDNum.trimmed()});
        if (rows.eof())
            return false;
        const QVariant approved = rows.field(QStringLiteral("OkeyNS"));
        // Billing has not decided yet: not cash basis.
        return !approved.isNull() && !lookups::toBoolean(approved);
    } catch (const std::exception &error) {
        ShowError(error);
        return false;
    }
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
    return rows.text(QStringLiteral("AccountNum")) != rows.text(QStringLiteral("HospNum"));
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
    return lookups::procedureHasRowOrReported(QStringLiteral("STATION..CheckIfValidPHICPatient"), {IDNum});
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
    QString account;
    try {
        const AccountPart first = readAccount(QStringLiteral("AccountNum"), IDNum);
        if (first.found)
            account = first.accountNum != first.hospNum ? first.companyName : QStringLiteral("PERSONAL");
    } catch (const std::exception &) {
        // The header shows what could be read.
    }
    try {
        const AccountPart second = readAccount(QStringLiteral("AccountNumII"), IDNum);
        if (second.found) {
            if (second.accountNum == second.hospNum)
                account += QStringLiteral("/PERSONAL");
            else if (!second.accountNum.trimmed().isEmpty())
                account += QStringLiteral("/") + second.companyName;
        }
    } catch (const std::exception &) {
    }
    return account;
}

bool HasAdmittingDiagnosis()
{
    if (!isRequireAdmittingDiagnosis)
        return true;
    try {
        return !ui::form<frmFinal>().txtADMDiagnosis->text().trimmed().isEmpty();
    } catch (...) {
        return false;
    }
}

bool HasHeightWeight()
{
    if (!RequireHtWt)
        return true;
    try {
        const frmFinal &workspace = ui::form<frmFinal>();
        return !isMissingMeasure(workspace.txtHt) && !isMissingMeasure(workspace.txtWt);
    } catch (...) {
        return false;
    }
}

bool CheckTransactionPrerequisites()
{
    if (!HasAdmittingDiagnosis()) {
        ui::MsgBox(QStringLiteral("Please provide patient's admitting diagnosis first before making any transaction."),
                   ui::vbCritical, QStringLiteral("Notification"));
        return false;
    }
    if (!HasHeightWeight()) {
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
