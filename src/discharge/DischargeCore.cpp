#include "discharge/DischargeCore.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLocale>

namespace discharge {

namespace {

// The disposition codes whose reason is kept.
const QString kTransferred = QStringLiteral("2");
const QString kDamaHama = QStringLiteral("5");

clsPatientSearch &patientSearch()
{
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("recordDischarge"));
    return *modStart::PatientSearch;
}

/// The component's admission of the patient: its current one, or the
/// patient's validated now. Null when the patient has no admission.
clsAdmission *admissionOf(const PatientInWork &patient)
{
    clsPatientSearch &search = patientSearch();
    const QString idNum = patient.IdNum.trimmed();
    if (idNum.isEmpty())
        return nullptr;
    if (search.Admission().IDNumber().trimmed().compare(idNum, Qt::CaseInsensitive) == 0)
        return &search.Admission();
    return search.ValidateAdmission(idNum) ? &search.Admission() : nullptr;
}

void saveHAMAReason(db::Connection &connection, const QString &idNum, const QString &reason)
{
    connection.execute(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set HAMAReason = ? Where IDNum = ?;"),
                       {reason.trimmed(), idNum.trimmed()});
}

void saveTransferReferral(db::Connection &connection, const QString &idNum, const QString &reason,
                          const QString &hospitalName)
{
    const QString hospitalId = GetHospitalID(hospitalName);
    connection.execute(
        QStringLiteral("Update PATIENT_DATA..tbPatient Set ReasonReferredTo = ?, ReferredTo = ?, HospID = ? Where IDNum = ?;"),
        {reason.trimmed(), hospitalName, hospitalId.trimmed(), idNum.trimmed()});
}

} // namespace

bool recordDischarge(const PatientInWork &patient, const DischargeChoice &choice)
{
    clsAdmission *admission = admissionOf(patient);
    if (!admission)
        return false;
    // The component takes its values as the form's boxes held them.
    QString date = QLocale::c().toString(choice.date, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    QString result = choice.resultCode;
    QString disposition = choice.dispositionCode;
    QString attending = admission->AttendingDoctor1().Code;
    const QString idNum = patient.IdNum.trimmed();

    db::Connection &connection = db::shared();
    db::Transaction transaction(connection);
    if (!admission->DischargePatient(patient.IdNum, date, result, disposition, choice.nurse.trimmed(), patient.RoomID,
                                     attending))
        return false;
    connection.execute(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis = ? Where IDNum = ?;"),
                       {choice.finalDiagnosis.trimmed(), idNum});
    if (choice.closeAccount) {
        // The account closes at discharge; a date billing set stays.
        modStart::GetServerDate();
        connection.execute(
            QStringLiteral("Update PATIENT_DATA..tbPatient Set BillingDate = ? Where IDNum = ? And BillingDate Is Null;"),
            {modStart::ServerDate, idNum});
    }
    // The reason records that fit the disposition, the others cleared; a
    // failure here undoes the whole discharge.
    if (disposition == kDamaHama) {
        saveTransferReferral(connection, idNum, QString(), QString());
        saveHAMAReason(connection, idNum, choice.reason);
    } else if (disposition == kTransferred) {
        saveHAMAReason(connection, idNum, QString());
        saveTransferReferral(connection, idNum, choice.reason, choice.transferredTo);
    } else {
        saveTransferReferral(connection, idNum, QString(), QString());
        saveHAMAReason(connection, idNum, QString());
    }
    transaction.commit();
    return true;
}

QString GetHAMAReason(const QString &idNum)
{
    const db::Recordset row = db::shared().query(
        QStringLiteral("SELECT ISNULL(HAMAReason,'') AS HAMAReason FROM PATIENT_DATA..tbPatientHistory WHERE IDNUM = ?"),
        {idNum.trimmed()});
    return row.eof() ? QString() : row.text(QStringLiteral("HAMAReason"));
}

QString GetReasonReferredTo(const QString &idNum)
{
    const db::Recordset row = db::shared().query(
        QStringLiteral("SELECT ISNULL(ReasonReferredTo,'') AS ReasonReferredTo FROM PATIENT_DATA..tbPatient WHERE IDNUM = ?"),
        {idNum.trimmed()});
    return row.eof() ? QString() : row.text(QStringLiteral("ReasonReferredTo"));
}

QString GetTransferredTo(const QString &idNum)
{
    const db::Recordset row = db::shared().query(
        QStringLiteral("SELECT ISNULL(H.HospitalName,P.ReferredTo) AS TransferredTo, P.HospID FROM PATIENT_DATA..tbPatient P "
                       "LEFT OUTER JOIN Build_File..tbCoHospital H on H.HospitalID = P.HospID WHERE IDNUM = ?"),
        {idNum.trimmed()});
    return row.eof() ? QString() : row.text(QStringLiteral("TransferredTo"));
}

QString GetHospitalID(const QString &hospitalName)
{
    const db::Recordset row = db::shared().query(
        QStringLiteral("SELECT HospitalID FROM BUILD_FILE..tbCoHospital WHERE HospitalName = ?"), {hospitalName.trimmed()});
    return row.eof() ? QString() : row.text(QStringLiteral("HospitalID"));
}

bool OneDayStayAllows(const PatientInWork &patient, const QString &resultCode, const QString &dispositionCode,
                      bool overridden)
{
    // The insurer's rule does not hold a patient who died, was transferred,
    // absconded or left against advice.
    const bool exempt = resultCode == QLatin1String("4") || dispositionCode == kTransferred ||
                        dispositionCode == QLatin1String("3") || dispositionCode == kDamaHama;
    if (!modStart::PHICOneDay || overridden || exempt)
        return true;
    return !(modStart::IsValidPHICPatient(patient.IdNum) && !modStart::CheckStayedOneDay(patient.IdNum));
}

bool LogOneDayStayOverride(const PatientInWork &patient, const QString &validatedNurse)
{
    const bool granted = !validatedNurse.isEmpty();
    // Every use of the override is on record, granted or not.
    db::shared().execute(
        QStringLiteral("INSERT INTO STATION..TBSTATIONLOGS (Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
                       "VALUES (?,GetDate(),?,?,Host_Name(),?);"),
        {patient.IdNum,
         QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ") +
             (granted ? QStringLiteral("ALLOWED") : QStringLiteral("DENIED")),
         validatedNurse, modStart::StationID});
    return granted;
}

} // namespace discharge
