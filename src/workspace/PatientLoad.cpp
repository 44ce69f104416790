#include "workspace/PatientLoad.h"

#include "components/clsPatientSearch.h"
#include "lookups/PatientValue.h"
#include "lookups/StandInFunctions.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPatientProblems.h"
#include "platform/db/Connection.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

namespace patientLoad {

PatientInWork FromAdmission(const PatientInWork &opened, const clsAdmission &admission)
{
    PatientInWork loaded = lookups::patientValue(admission, nullptr);
    // The admission number and the station stay as the patient list handed
    // them over; the address, blood type and diet keep what the workspace
    // holds until the reads of the master and the ward row that follow.
    loaded.IdNum = opened.IdNum;
    loaded.StationID = opened.StationID;
    loaded.Address = opened.Address;
    loaded.BloodType = opened.BloodType;
    loaded.Diet = opened.Diet;

    // The start-up's record of the patient in work, which the forms of the
    // other areas consult.
    modStart::PatientFullName = loaded.FullName();
    modStart::RoomClassID = loaded.RoomClassID;
    modStart::RequestRoomClassID = loaded.RequestRoomClassID;
    modStart::PatientRoomRate = admission.Room().RoomRate;
    modStart::AttendingDoctorCode = admission.AttendingDoctor1().Code;
    // The slips print this name. An account kept under the hospital's own
    // name is the patient's own, and so is a self-paying patient's, whose
    // account is his hospital number: the header shows both as "PERSONAL".
    const QString accountNumber = admission.Account().AccountNumber.trimmed();
    modStart::PatientAccountName = !accountNumber.isEmpty() && accountNumber == modStart::CompanyName.trimmed()
                                       ? QStringLiteral("PERSONAL")
                                       : lookups::accountName(admission, loaded.HospNum);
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
