#include "workspace/PatientLoad.h"

#include "components/clsPatientSearch.h"
#include "lookups/StandInFunctions.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPatientProblems.h"
#include "platform/db/Connection.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

namespace patientLoad {

namespace {

// The names keep a leading blank the admitting office typed; only the
// padding of the fixed-width columns goes.
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString doctorBox(const clsDoctorName &doctor)
{
    return doctor.Code.trimmed().isEmpty() ? QString() : doctor.CompleteName;
}

} // namespace

PatientInWork FromAdmission(const PatientInWork &opened, const clsAdmission &admission)
{
    clsParameters &settings = modStart::Parameters();
    PatientInWork loaded = opened;
    const clsPatientRecord &patient = admission.Patient();
    loaded.LastName = withoutTrailingBlanks(patient.LastName);
    loaded.FirstName = withoutTrailingBlanks(patient.FirstName);
    loaded.MiddleName = withoutTrailingBlanks(patient.MiddleName);
    loaded.Sex = patient.Sex;
    loaded.CivilStatus = patient.CivilStatus.Description;
    modStart::PatientFullName = loaded.FullName();
    loaded.BirthDate = patient.BirthDate;

    const clsHistoryRecord &history = admission.History();
    loaded.AdmittingDiagnosis = history.admittingdiagnosis;
    loaded.Height = history.Height;
    loaded.Weight = history.Weight;

    loaded.Age = admission.Age();
    loaded.HospNum = admission.HospitalNumber();
    loaded.RoomID = admission.Room().RoomID;
    loaded.RoomClassID = admission.Room().RoomClassID;
    loaded.RequestRoomClassID = loaded.RoomClassID;
    if (settings.EnableHMORate() && modStart::IsHMOPatient(loaded.IdNum)) {
        loaded.RequestRoomClassID = settings.HMORateByRoomClass() ? loaded.RoomClassID + QStringLiteral("S")
                                                                  : QStringLiteral("H");
        loaded.RoomClassID = QStringLiteral("H");
    }
    modStart::RoomClassID = loaded.RoomClassID;
    modStart::RequestRoomClassID = loaded.RequestRoomClassID;

    modStart::PatientRoomRate = admission.Room().RoomRate;
    loaded.AdmissionDate = admission.AdmissionDate();
    loaded.DischargeDate = admission.DischargeDate();
    loaded.BillingDate = admission.BillingDate().toDateTime();
    modStart::AttendingDoctorCode = admission.AttendingDoctor1().Code;
    loaded.AttendingDoctor = doctorBox(admission.AttendingDoctor1());
    loaded.SecondAttendingDoctor = doctorBox(admission.AttendingDoctor2());
    loaded.AdmittingDoctor = doctorBox(admission.AdmittingDoctor());

    QString accountNumber = admission.Account().AccountNumber.trimmed();
    if (accountNumber.isEmpty())
        accountNumber = loaded.HospNum.trimmed();
    modStart::PatientAccountName = accountNumber == modStart::CompanyName.trimmed() ? QStringLiteral("PERSONAL")
                                                                                     : admission.Account().Company;
    loaded.Account = modStart::GetPatientAccount(loaded.IdNum, admission);
    return loaded;
}

void ReadPatientMaster(PatientInWork &patient, clsPatientMaster &master)
{
    if (!master.LoadPatient(patient.HospNum))
        return;
    modStart::PatientAddress = master.Address().CompleteAddress;
    modStart::PatientCompleteAddress = master.Address().CompleteAddress;
    patient.Address = master.Address().CompleteAddress;
    patient.BloodType = master.BloodType();
}

WardRow ReadWardRow(const QString &idNum, bool withLatestProblem)
{
    lookups::registerStandInFunctions();
    const modStart::PatientBannerRead bannerRead = modStart::PatientBannerColumns();
    const QString problemColumn =
        withLatestProblem
            ? QStringLiteral(", ") + modStart::LatestPatientProblemSelect(QStringLiteral("A.IDNum")) +
                  QStringLiteral(" as LatestProblem")
            : QString();
    WardRow ward;
    ward.row = db::shared().query(
        QStringLiteral("SELECT tbCoDiet.Diet,A.DietID,Station.dbo.fn_NBBPatientFilter(?) as isNBB, ") +
            bannerRead.columns + problemColumn +
            QStringLiteral(" FROM PATIENT_DATA..tbpatient2 AS A "
                           "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON A.DietID = tbCoDiet.DietID ") +
            bannerRead.joins + QStringLiteral(" where A.Idnum = ?"),
        {idNum, idNum});
    const db::Recordset &row = ward.row;
    ward.diet = row.eof() ? QString() : row.text(QStringLiteral("Diet"));
    modStart::PatientDietID = row.eof() ? QString() : row.text(QStringLiteral("DietID"));
    if (!row.eof())
        ward.nbbFlag = row.text(QStringLiteral("isNBB"));
    if (withLatestProblem)
        ward.latestProblem = row.eof() ? modStart::GetLatestPatientProblem(idNum)
                                       : row.text(QStringLiteral("LatestProblem"));
    return ward;
}

QString ReadInsurerLine(const PatientInWork &patient)
{
    QString membership;
    const QString idNum = patient.IdNum.trimmed();
    const db::Recordset type =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Get_Patient_ADMTypeMembership"), {idNum});
    if (!type.eof()) {
        modStart::PHICMembership = type.text(QStringLiteral("Membership"));
        modStart::AdmissionType = type.text(QStringLiteral("ADMType"));
        membership = modStart::PHICMembership;
    }

    // An out-patient's insurer membership is the patient master's.
    if (!idNum.endsWith(u'B', Qt::CaseInsensitive))
        return QStringLiteral(" ") + (membership.trimmed().isEmpty() ? QStringLiteral("NON-PHIC") : membership.trimmed());
    const db::Recordset member = db::shared().query(
        QStringLiteral("Select Isnull(Philhealth,'0') As Philhealth From PATIENT_DATA..tbMaster2 Where Hospnum = ?"),
        {patient.HospNum.trimmed()});
    if (!member.eof())
        membership = member.text(QStringLiteral("Philhealth"));
    return membership.trimmed() == QLatin1String("0") ? QStringLiteral(" NON-PHIC") : QStringLiteral(" WITH-PHIC");
}

} // namespace patientLoad
