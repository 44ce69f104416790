#include "lookups/PatientValue.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

namespace lookups {

namespace {

// The names keep a leading blank the admitting office typed; only the
// padding of the fixed-width columns goes.
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// A doctor the admission does not name shows as an empty box.
QString doctorBox(const clsDoctorName &doctor)
{
    return doctor.Code.trimmed().isEmpty() ? QString() : doctor.CompleteName;
}

} // namespace

PatientInWork patientValue(const clsAdmission &admission, clsPatientMaster *master)
{
    const clsParameters &settings = modStart::Parameters();
    PatientInWork value;
    value.IdNum = admission.IDNumber();
    value.HospNum = admission.HospitalNumber();
    value.StationID = modStart::StationID;

    const clsPatientRecord &patient = admission.Patient();
    value.LastName = withoutTrailingBlanks(patient.LastName);
    value.FirstName = withoutTrailingBlanks(patient.FirstName);
    value.MiddleName = withoutTrailingBlanks(patient.MiddleName);
    value.Sex = patient.Sex;
    value.CivilStatus = patient.CivilStatus.Description;
    value.BirthDate = patient.BirthDate;
    value.Age = admission.Age();

    const clsHistoryRecord &history = admission.History();
    value.AdmittingDiagnosis = history.admittingdiagnosis;
    value.Height = history.Height;
    value.Weight = history.Weight;

    value.RoomID = admission.Room().RoomID;
    value.RoomClassID = admission.Room().RoomClassID;
    value.RequestRoomClassID = value.RoomClassID;
    // Where the hospital prices HMO rates, an HMO patient's requests are
    // priced at the HMO class, or at the room's class marked "S".
    if (settings.EnableHMORate() && modStart::IsHMOPatient(value.IdNum)) {
        value.RequestRoomClassID = settings.HMORateByRoomClass() ? value.RoomClassID + QStringLiteral("S")
                                                                 : QStringLiteral("H");
        value.RoomClassID = QStringLiteral("H");
    }

    value.AdmissionDate = admission.AdmissionDate();
    value.DischargeDate = admission.DischargeDate();
    value.BillingDate = admission.BillingDate().toDateTime();
    value.AttendingDoctor = doctorBox(admission.AttendingDoctor1());
    value.SecondAttendingDoctor = doctorBox(admission.AttendingDoctor2());
    value.AdmittingDoctor = doctorBox(admission.AdmittingDoctor());
    value.Account = modStart::GetPatientAccount(value.IdNum, admission);

    if (master && master->LoadPatient(value.HospNum)) {
        value.Address = master->Address().CompleteAddress;
        value.BloodType = master->BloodType();
    }
    return value;
}

QString accountName(const clsAdmission &admission, const QString &hospNum)
{
    QString account = admission.Account().AccountNumber.trimmed();
    if (account.isEmpty())
        account = hospNum.trimmed();
    return account == hospNum.trimmed() ? QStringLiteral("PERSONAL") : admission.Account().Company;
}

QString admissionDiet(const QString &idNum)
{
    return dietOnFile(idNum).diet;
}

DietOnFile dietOnFile(const QString &idNum)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT tbCoDiet.Diet,tbpatient2.DietID,tbpatient2.DietRemarks FROM PATIENT_DATA..tbpatient2 AS tbpatient2 "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID "
                       "where tbpatient2.Idnum = ?"),
        QVariantList{idNum});
    if (rows.eof())
        return {};
    return {rows.text(QStringLiteral("Diet")), rows.text(QStringLiteral("DietID")),
            rows.text(QStringLiteral("DietRemarks"))};
}

} // namespace lookups
