#include "discharge/DischargeCore.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/ServerDateQuestion.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLocale>

#include <optional>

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

/// The hospital's code for a hospital's name, as the transfer keeps it.
db::Sql hospitalIdQuestion(const QString &hospitalName)
{
    return db::Sql(QStringLiteral("SELECT HospitalID FROM BUILD_FILE..tbCoHospital WHERE HospitalName = ?"),
                   {hospitalName.trimmed()});
}

QString hospitalIdOf(const db::Recordset &row)
{
    return row.eof() ? QString() : row.text(QStringLiteral("HospitalID"));
}

/// The reason records that fit the disposition, the others cleared. A code
/// written "05" is DAMA/HAMA as "5" is.
struct Reasons
{
    QString hamaReason;
    QString transferReason;
    QString transferredTo;
    /// The DAMA/HAMA reason is written before the transfer's.
    bool hamaFirst = false;
};

Reasons reasonsFor(const QString &disposition, const DischargeChoice &choice)
{
    bool isNumber = false;
    const int code = disposition.trimmed().toInt(&isNumber);
    Reasons reasons;
    if (isNumber && code == kDamaHama.toInt()) {
        reasons.hamaReason = choice.reason;
    } else if (isNumber && code == kTransferred.toInt()) {
        reasons.hamaFirst = true;
        reasons.transferReason = choice.reason;
        reasons.transferredTo = choice.transferredTo;
    }
    return reasons;
}

/// The reasons' writes: the admission's DAMA/HAMA reason, and its reason
/// for transfer with the hospital it went to (the workspace's discharge
/// knows it as the transfer's referral); empty texts clear them.
void addReasons(db::Batch &batch, const QString &idNum, const Reasons &reasons, const QString &hospitalId)
{
    const auto hama = [&] {
        batch.add(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set HAMAReason = ? Where IDNum = ?;"),
                  {reasons.hamaReason.trimmed(), idNum.trimmed()});
    };
    const auto transfer = [&] {
        batch.add(QStringLiteral("Update PATIENT_DATA..tbPatient Set ReasonReferredTo = ?, ReferredTo = ?, HospID = ? "
                                 "Where IDNum = ?;"),
                  {reasons.transferReason.trimmed(), reasons.transferredTo, hospitalId.trimmed(), idNum.trimmed()});
    };
    if (reasons.hamaFirst) {
        hama();
        transfer();
    } else {
        transfer();
        hama();
    }
}

/// What a discharge's writes take from the database, read in one trip
/// before its save: the server's date for the account's closing, and the
/// code of the hospital a transfer went to.
struct DischargeReads
{
    std::optional<Reasons> reasons;
    QString hospitalId;
};

DischargeReads readForDischarge(db::Connection &connection, bool closeAccount, const QString &disposition,
                                const DischargeChoice &choice)
{
    DischargeReads read;
    db::Batch reads(connection);
    if (closeAccount)
        reads.add(modStart::ServerDateQuestion());
    if (choice.recordReasons) {
        read.reasons = reasonsFor(disposition, choice);
        reads.add(hospitalIdQuestion(read.reasons->transferredTo));
    }
    if (reads.isEmpty())
        return read;
    const QList<db::Recordset> answers =
        reads.answerEach({"discharge's reads", "questions", QStringLiteral("BUILD_FILE..tbCoHospital")});
    qsizetype next = 0;
    if (closeAccount)
        modStart::ServerDate = modStart::ServerDateFrom(answers.at(next++));
    if (read.reasons)
        read.hospitalId = hospitalIdOf(answers.at(next++));
    return read;
}

} // namespace

namespace {

/// The admission as the component reads it again after the save that did
/// not record its discharge: a discharge date on file means another
/// click, window or station discharged the patient first.
bool dischargedAlready(clsAdmission &admission)
{
    admission.Refresh();
    const QDateTime discharged = admission.DischargeDate();
    return discharged.isValid() && discharged != QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

/// The words of the discharge's re-check: the admission no longer in the
/// ward. Never shown: the save reads the admission again and tells why.
const QString kNotInWard = QStringLiteral("The admission is no longer in the ward.");

} // namespace

DischargeRecorded recordDischarge(const ui::WindowWork::Save &save, const PatientInWork &patient,
                                  const DischargeChoice &choice)
{
    clsAdmission *admission = admissionOf(patient);
    if (!admission)
        return DischargeRecorded::NotRecorded;
    // The component takes its values as the form's boxes held them.
    const QString date = QLocale::c().toString(choice.date, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString room = choice.room.value_or(patient.RoomID);
    const QString idNum = patient.IdNum.trimmed();

    db::Connection &connection = db::shared();
    // Nothing written: another click, window or station may have discharged
    // the patient first, which the admission read again tells.
    const auto notRecorded = [&] {
        return dischargedAlready(*admission) ? DischargeRecorded::AlreadyDischarged : DischargeRecorded::NotRecorded;
    };
    // What the writes take (the server's date, a transfer's hospital) is
    // read in one trip before the save; the save is one trip with its
    // transaction inside: the discharge (re-checked as it is written: the
    // admission still in the ward), the freed bed, the diagnosis, the
    // account's closing and the reasons.
    db::Batch writes(connection);
    if (!clsAdmission::addDischarge(writes, patient.IdNum, date, choice.resultCode, choice.dispositionCode,
                                    choice.nurse.trimmed(), room, kNotInWard))
        return notRecorded();
    const DischargeReads read = readForDischarge(connection, choice.closeAccount, choice.dispositionCode, choice);
    writes.add(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis = ? Where IDNum = ?;"),
               {choice.finalDiagnosis.trimmed(), idNum});
    // The account closes at discharge; a date billing set stays.
    if (choice.closeAccount)
        writes.add(QStringLiteral("Update PATIENT_DATA..tbPatient Set BillingDate = ? Where IDNum = ? And BillingDate Is Null;"),
                   {modStart::ServerDate, idNum});
    if (read.reasons)
        addReasons(writes, idNum, *read.reasons, read.hospitalId);
    if (save.run(connection, writes).refusal)
        return notRecorded();
    return DischargeRecorded::Recorded;
}

QString notDischargedText(DischargeRecorded outcome)
{
    if (outcome == DischargeRecorded::AlreadyDischarged)
        return QStringLiteral("The patient is already discharged: this discharge was not recorded again.");
    return QStringLiteral("The patient was not discharged: the admission could not be recorded as discharged. "
                          "Please check the admission with the admitting section.");
}

void recordDischargeInformation(const ui::WindowWork::Save &save, const PatientInWork &patient,
                                const DischargeChoice &choice)
{
    const QString idNum = patient.IdNum.trimmed();
    db::Connection &connection = db::shared();
    // The transfer's hospital is read before the save, which is one trip.
    const DischargeReads read = readForDischarge(connection, false, choice.dispositionCode, choice);
    db::Batch writes(connection);
    writes.add(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis = ? Where IDNum = ?;"),
               {choice.finalDiagnosis.trimmed(), idNum});
    writes.add(QStringLiteral("Update PATIENT_DATA..tbPatient Set DispositionID = ?, ResultID = ? Where IDNum = ?;"),
               {choice.dispositionCode, choice.resultCode, idNum});
    if (read.reasons)
        addReasons(writes, idNum, *read.reasons, read.hospitalId);
    save.run(connection, writes);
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
    return hospitalIdOf(db::shared().query(hospitalIdQuestion(hospitalName)));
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

bool mayClearReason(const QString &reason, const QString &transferTo, const QString &filledReason,
                    const QString &filledTransferTo)
{
    return ui::mayReplaceTyping({reason, transferTo}, {filledReason, filledTransferTo},
                                QStringLiteral("The reason and the hospital typed will be cleared. Do you want to "
                                               "change the disposition?"),
                                ui::kConfirmation);
}

void chooseAgain(QButtonGroup &group, int id)
{
    if (QAbstractButton *option = group.button(id)) {
        option->setChecked(true);
        return;
    }
    if (QAbstractButton *chosen = group.checkedButton()) {
        group.setExclusive(false);
        chosen->setChecked(false);
        group.setExclusive(true);
    }
}

} // namespace discharge
