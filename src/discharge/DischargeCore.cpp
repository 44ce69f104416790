#include "discharge/DischargeCore.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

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

/// The admission's DAMA/HAMA reason; an empty one clears it.
void SaveHAMAReason(db::Connection &connection, const QString &idNum, const QString &reason)
{
    connection.execute(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set HAMAReason = ? Where IDNum = ?;"),
                       {reason.trimmed(), idNum.trimmed()});
}

/// The admission's reason for transfer and the hospital it went to (the
/// workspace's discharge knows it as the transfer's referral); empty texts
/// clear them.
void SaveTransferDetails(db::Connection &connection, const QString &idNum, const QString &reason,
                         const QString &hospitalName)
{
    const QString hospitalId = GetHospitalID(hospitalName);
    connection.execute(
        QStringLiteral("Update PATIENT_DATA..tbPatient Set ReasonReferredTo = ?, ReferredTo = ?, HospID = ? Where IDNum = ?;"),
        {reason.trimmed(), hospitalName, hospitalId.trimmed(), idNum.trimmed()});
}

/// The reason records that fit the disposition, the others cleared; a
/// failure here undoes the whole save. A code written "05" is DAMA/HAMA as
/// "5" is.
void saveReasons(db::Connection &connection, const QString &idNum, const QString &disposition,
                 const DischargeChoice &choice)
{
    bool isNumber = false;
    const int code = disposition.trimmed().toInt(&isNumber);
    if (isNumber && code == kDamaHama.toInt()) {
        SaveTransferDetails(connection, idNum, QString(), QString());
        SaveHAMAReason(connection, idNum, choice.reason);
    } else if (isNumber && code == kTransferred.toInt()) {
        SaveHAMAReason(connection, idNum, QString());
        SaveTransferDetails(connection, idNum, choice.reason, choice.transferredTo);
    } else {
        SaveTransferDetails(connection, idNum, QString(), QString());
        SaveHAMAReason(connection, idNum, QString());
    }
}

} // namespace

namespace {

/// The admission as the component reads it again, inside the save whose
/// discharge it did not record: a discharge date on file means another
/// click, window or station discharged the patient first.
bool dischargedAlready(clsAdmission &admission)
{
    admission.Refresh();
    const QDateTime discharged = admission.DischargeDate();
    return discharged.isValid() && discharged != QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

} // namespace

DischargeRecorded recordDischarge(const PatientInWork &patient, const DischargeChoice &choice)
{
    clsAdmission *admission = admissionOf(patient);
    if (!admission)
        return DischargeRecorded::NotRecorded;
    // The component takes its values as the form's boxes held them.
    QString date = QLocale::c().toString(choice.date, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    QString result = choice.resultCode;
    QString disposition = choice.dispositionCode;
    QString attending = choice.doctorCode.value_or(admission->AttendingDoctor1().Code);
    const QString room = choice.room.value_or(patient.RoomID);
    const QString idNum = patient.IdNum.trimmed();

    db::Connection &connection = db::shared();
    return db::runSave(connection, QStringLiteral("discharge.recordDischarge"), [&](db::Transaction &transaction) {
        if (!admission->DischargePatient(patient.IdNum, date, result, disposition, choice.nurse.trimmed(), room, attending)) {
            const bool already = dischargedAlready(*admission);
            transaction.rollback();
            return already ? DischargeRecorded::AlreadyDischarged : DischargeRecorded::NotRecorded;
        }
        // The diagnosis and the account's closing go in one trip.
        db::Batch writes(connection);
        writes.add(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis = ? Where IDNum = ?;"),
                   {choice.finalDiagnosis.trimmed(), idNum});
        if (choice.closeAccount) {
            // The account closes at discharge; a date billing set stays.
            modStart::GetServerDate();
            writes.add(QStringLiteral("Update PATIENT_DATA..tbPatient Set BillingDate = ? Where IDNum = ? And BillingDate Is Null;"),
                       {modStart::ServerDate, idNum});
        }
        writes.run();
        if (choice.recordReasons)
            saveReasons(connection, idNum, disposition, choice);
        return DischargeRecorded::Recorded;
    });
}

QString notDischargedText(DischargeRecorded outcome)
{
    if (outcome == DischargeRecorded::AlreadyDischarged)
        return QStringLiteral("The patient is already discharged: this discharge was not recorded again.");
    return QStringLiteral("The patient was not discharged: the admission could not be recorded as discharged. "
                          "Please check the admission with the admitting section.");
}

void recordDischargeInformation(const PatientInWork &patient, const DischargeChoice &choice)
{
    const QString idNum = patient.IdNum.trimmed();
    db::Connection &connection = db::shared();
    db::runSave(connection, QStringLiteral("discharge.recordDischargeInformation"), [&] {
        connection.execute(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis = ? Where IDNum = ?;"),
                           {choice.finalDiagnosis.trimmed(), idNum});
        connection.execute(QStringLiteral("Update PATIENT_DATA..tbPatient Set DispositionID = ?, ResultID = ? Where IDNum = ?;"),
                           {choice.dispositionCode, choice.resultCode, idNum});
        if (choice.recordReasons)
            saveReasons(connection, idNum, choice.dispositionCode, choice);
    });
}

QString GetSavedHAMAReason(const QString &idNum)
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
    // Every use of the override is on record, granted or not: one that
    // cannot be recorded stops the discharge.
    modStart::WriteStationLogWithSave(patient.IdNum,
                                      QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ") +
                                          (granted ? QStringLiteral("ALLOWED") : QStringLiteral("DENIED")),
                                      validatedNurse, modStart::StationID);
    return granted;
}

bool AskOneDayStayOverride(const PatientInWork &patient)
{
    const auto signer = modUserChecks::sign();
    if (!LogOneDayStayOverride(patient, signer ? signer->code : QString()))
        return false;
    return ui::MsgBox(QStringLiteral("Using this feature will allow you to discharge PhilHealth or non-PhilHealth patients. \r\n"
                                     "PhilHealth requires that patients be confined for at least 24 hours in order to avail "
                                     "PhilHealth benefits.\r\n\r\n"
                                     "Please verify first from the patient if he/she has PhilHealth benefits before discharging.\r\n\r\n"
                                     "To proceed, click Yes. You will have to provide again your login information for verification."),
                      ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QStringLiteral("Important Message")) == ui::vbYes;
}

bool ReasonGiven(const QString &reason, const QString &label)
{
    const QString given = reason.trimmed();
    if (given.isEmpty()) {
        ui::tell(QStringLiteral("Please provide ") + label + QLatin1Char('.'), ui::vbInformation);
        return false;
    }
    if (given.size() < 8) {
        ui::tell(QStringLiteral("Length of ") + label + QStringLiteral(" too short."), ui::vbInformation);
        return false;
    }
    return true;
}

} // namespace discharge
