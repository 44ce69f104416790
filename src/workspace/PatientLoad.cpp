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

PatientAsk PatientAsk::now(const PatientInWork &patient)
{
    const clsParameters &settings = modStart::Parameters();
    return {patient.IdNum, patient.HospNum.trimmed(), settings.ShowCovidPatients(), settings.ShowAdmType()};
}

namespace {

bool isOutPatient(const PatientAsk &ask)
{
    return ask.idNum.trimmed().endsWith(u'B', Qt::CaseInsensitive);
}

} // namespace

void AskPatientRows(db::Batch &batch, const PatientAsk &ask)
{
    lookups::registerStandInFunctions();
    // The diet order, the no-balance-billing mark and the banner of the
    // admission, and where asked its latest patient problem: one row.
    const modStart::PatientBannerRead bannerRead = modStart::PatientBannerColumns(ask.showAdmissionType);
    const QString problemColumn =
        ask.withLatestProblem
            ? QStringLiteral(", ") + modStart::LatestPatientProblemSelect(QStringLiteral("A.IDNum")) +
                  QStringLiteral(" as LatestProblem")
            : QString();
    batch.add(QStringLiteral("SELECT tbCoDiet.Diet,A.DietID,Station.dbo.fn_NBBPatientFilter(?) as isNBB, ") +
                  bannerRead.columns + problemColumn +
                  QStringLiteral(" FROM PATIENT_DATA..tbpatient2 AS A "
                                 "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON A.DietID = tbCoDiet.DietID ") +
                  bannerRead.joins + QStringLiteral(" where A.Idnum = ?"),
              {ask.idNum, ask.idNum});
    // The insurer line: the membership as the server records it, and an
    // out-patient's flag in the patient master.
    batch.call(QStringLiteral("STATION..sp_Get_Patient_ADMTypeMembership"), {ask.idNum.trimmed()});
    if (isOutPatient(ask))
        batch.add(QStringLiteral("Select Isnull(Philhealth,'0') As Philhealth From PATIENT_DATA..tbMaster2 Where Hospnum = ?"),
                  {ask.hospNum});
}

int PatientRowsAnswers(const PatientAsk &ask)
{
    return isOutPatient(ask) ? 3 : 2;
}

PatientRows TakePatientRows(const PatientAsk &ask, const QList<db::Recordset> &answers, int first)
{
    PatientRows rows;
    rows.asked = ask;
    rows.ward = answers.at(first);
    rows.membership = answers.at(first + 1);
    if (isOutPatient(ask))
        rows.master = answers.at(first + 2);
    return rows;
}

PatientRows ReadPatientRows(const PatientAsk &ask)
{
    db::Batch batch(db::shared());
    AskPatientRows(batch, ask);
    return TakePatientRows(ask, batch.answerEach({"patient's rows", "questions", QStringLiteral("PATIENT_DATA..tbpatient2")}),
                           0);
}

WardRow WardRowOf(const PatientRows &rows)
{
    WardRow ward;
    ward.row = rows.ward;
    const db::Recordset &row = ward.row;
    ward.diet = row.eof() ? QString() : row.text(QStringLiteral("Diet"));
    modStart::PatientDietID = row.eof() ? QString() : row.text(QStringLiteral("DietID"));
    if (!row.eof())
        ward.nbbFlag = row.text(QStringLiteral("isNBB"));
    if (rows.asked.withLatestProblem)
        ward.latestProblem = row.eof() ? modStart::GetLatestPatientProblem(rows.asked.idNum)
                                       : row.text(QStringLiteral("LatestProblem"));
    return ward;
}

QString InsurerLineOf(const PatientRows &rows)
{
    QString membership;
    const db::Recordset &type = rows.membership;
    if (!type.eof()) {
        modStart::PHICMembership = type.text(QStringLiteral("Membership"));
        modStart::AdmissionType = type.text(QStringLiteral("ADMType"));
        membership = modStart::PHICMembership;
    }

    // An out-patient's insurer membership is the patient master's.
    if (!isOutPatient(rows.asked))
        return QStringLiteral(" ") + (membership.trimmed().isEmpty() ? QStringLiteral("NON-PHIC") : membership.trimmed());
    const db::Recordset &member = rows.master;
    if (!member.eof())
        membership = member.text(QStringLiteral("Philhealth"));
    return membership.trimmed() == QLatin1String("0") ? QStringLiteral(" NON-PHIC") : QStringLiteral(" WITH-PHIC");
}

} // namespace patientLoad
