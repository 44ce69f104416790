/*
 * Gathers what the workspace shows of a patient and keeps the start-up's shared patient record in
 * modStart in step with it. FromAdmission makes the value from a loaded admission, then
 * ReadPatientMaster adds the address and blood type. The ward and insurer rows come through a
 * batch: AskPatientRows puts the questions, TakePatientRows picks the answers by position, and
 * WardRowOf and InsurerLineOf turn them into text. Later, ReadHeaderOnFile reads the header's
 * fields afresh and NewsOf compares them with what is shown. The steps up to the insurer line
 * write to modStart as they go; the later comparison does not.
 */
#include "workspace/PatientLoad.h"

#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/PatientValue.h"
#include "lookups/StandInFunctions.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPatientProblems.h"
#include "platform/db/Connection.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

namespace patientLoad {

// The result is a new value, but the call also changes modStart, so run it only for the patient
// who is becoming the one in work.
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
    // The doctor's code, not the name: the name travels in the returned value.
    modStart::AttendingDoctorCode = admission.AttendingDoctor1().Code;
    // The slips print this name. An account kept under the hospital's own
    // name is the patient's own, and so is a self-paying patient's, whose
    // account is his hospital number: the header shows both as "PERSONAL".
    const QString accountNumber = admission.Account().AccountNumber.trimmed();
    // The test for an empty number comes first because an unset company name would otherwise equal
    // an unset account number and give "PERSONAL". Such an account goes to lookups::accountName
    // instead, which also gets the hospital number to recognise a self-paying patient.
    modStart::PatientAccountName = !accountNumber.isEmpty() && accountNumber == modStart::CompanyName.trimmed()
                                       ? QStringLiteral("PERSONAL")
                                       : lookups::accountName(admission, loaded.HospNum);
    return loaded;
}

// Run this after FromAdmission, which carries the old address and blood type over and would undo
// what is set here. When LoadPatient returns false, the patient keeps those carried values.
void ReadPatientMaster(PatientInWork &patient, clsPatientMaster &master)
{
    if (!master.LoadPatient(patient.HospNum))
        return;
    modStart::PatientAddress = master.Address().CompleteAddress;
    modStart::PatientCompleteAddress = master.Address().CompleteAddress;
    patient.Address = master.Address().CompleteAddress;
    patient.BloodType = master.BloodType();
}

// Takes the settings once, together with the numbers, so that the question and the reading of its
// answer go by the same choice even if a setting changes between them. The values go in by
// position, so their order must match the members of PatientAsk.
PatientAsk PatientAsk::now(const PatientInWork &patient)
{
    const clsParameters &settings = modStart::Parameters();
    return {patient.IdNum, patient.HospNum.trimmed(), settings.ShowCovidPatients(), settings.ShowAdmType()};
}

namespace {

// Decides whether a third question is asked, counted, taken and read, so those four places must
// all use this test. "1234B" and "1234b " are both out-patient visits; "B1234" is not.
bool isOutPatient(const PatientAsk &ask)
{
    return ask.idNum.trimmed().endsWith(u'B', Qt::CaseInsensitive);
}

} // namespace

// Adds the questions in a fixed order: ward row, membership, then the patient master for an
// out-patient. TakePatientRows relies on that order and PatientRowsAnswers on the number, so
// change the three together.
void AskPatientRows(db::Batch &batch, const PatientAsk &ask)
{
    lookups::registerStandInFunctions();
    // The diet order, the no-balance-billing mark and the banner of the
    // admission, and where asked its latest patient problem: one row.
    const modStart::PatientBannerRead bannerRead = modStart::PatientBannerColumns(ask.showAdmissionType);
    // A subselect tied to the row's own A.IDNum, so the problem needs no parameter and no further
    // question.
    const QString problemColumn =
        ask.withLatestProblem
            ? QStringLiteral(", ") + modStart::LatestPatientProblemSelect(QStringLiteral("A.IDNum")) +
                  QStringLiteral(" as LatestProblem")
            : QString();
    // The admission number is bound twice, first for the function in the column list and then for
    // the where clause. Parameters go by position, so a placeholder added to the banner's columns
    // or joins would need its value between these two. The outer join keeps the row of a patient
    // without a diet.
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

// Lets a caller who puts other questions in the same batch find where the next answers begin: if
// an out-patient's start at 4, they fill 4 to 6 and the next one is 7.
int PatientRowsAnswers(const PatientAsk &ask)
{
    return isOutPatient(ask) ? 3 : 2;
}

// `first` is the index of the ward row among the batch's answers. The list must reach at least
// first + 1, or first + 2 for an out-patient, since at() does not check for a missing entry in a
// release build.
PatientRows TakePatientRows(const PatientAsk &ask, const QList<db::Recordset> &answers, int first)
{
    PatientRows rows;
    rows.asked = ask;
    rows.ward = answers.at(first);
    rows.membership = answers.at(first + 1);
    // For an in-patient the master row stays empty; InsurerLineOf returns before it would look at
    // it.
    if (isOutPatient(ask))
        rows.master = answers.at(first + 2);
    return rows;
}

// The way for a caller with no batch of its own: these are the only questions, so the answers
// start at 0.
PatientRows ReadPatientRows(const PatientAsk &ask)
{
    db::Batch batch(db::shared());
    AskPatientRows(batch, ask);
    return TakePatientRows(ask, batch.answerEach({"patient's rows", "questions", QStringLiteral("PATIENT_DATA..tbpatient2")}),
                           0);
}

// Also sets modStart::PatientDietID, and clears it when there is no ward row, so that the previous
// patient's diet does not stay behind.
WardRow WardRowOf(const PatientRows &rows)
{
    WardRow ward;
    ward.row = rows.ward;
    const db::Recordset &row = ward.row;
    ward.diet = row.eof() ? QString() : row.text(QStringLiteral("Diet"));
    modStart::PatientDietID = row.eof() ? QString() : row.text(QStringLiteral("DietID"));
    if (!row.eof())
        ward.nbbFlag = row.text(QStringLiteral("isNBB"));
    // The problem normally comes with the ward row. An admission without that row may still have a
    // problem, so it is then asked for separately.
    if (rows.asked.withLatestProblem)
        ward.latestProblem = row.eof() ? modStart::GetLatestPatientProblem(rows.asked.idNum)
                                       : row.text(QStringLiteral("LatestProblem"));
    return ward;
}

// Also records the membership and admission type in modStart when the server returns a row. For an
// in-patient the line is the membership itself: blank gives " NON-PHIC", and "MEMBER " would give
// " MEMBER".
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
    // The question turns a NULL flag into '0', so NULL and "0" both read " NON-PHIC", while a flag
    // of "1" reads " WITH-PHIC".
    return membership.trimmed() == QLatin1String("0") ? QStringLiteral(" NON-PHIC") : QStringLiteral(" WITH-PHIC");
}

namespace {

// A doctor's name as the header shows it; none for a code the hospital's
// list lacks.
QString doctorName(const db::Recordset &row, const QString &prefix)
{
    // The outer join leaves the last name NULL when no doctor matches, which is why NULL is tested
    // and not an empty text.
    if (row.field(prefix + QStringLiteral("Last")).isNull())
        return {};
    return patientText::joinedName(row.text(prefix + QStringLiteral("Last")), row.text(prefix + QStringLiteral("First")),
                      row.text(prefix + QStringLiteral("Middle")));
}

// Gives each joined doctor separate column names: "D1" and "Attending1" yield D1.LastName AS
// Attending1Last and so on. doctorName finds them by the same prefix, so the prefixes must agree.
QString doctorColumns(const char *alias, const char *prefix)
{
    return QStringLiteral("%1.LastName AS %2Last, %1.FirstName AS %2First, %1.MiddleName AS %2Middle")
        .arg(QLatin1String(alias), QLatin1String(prefix));
}

// A null text and an empty one count as the same, so a missing value on file is no news beside an
// empty box.
bool sameText(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A measure her own save put in the header ("165.50") is the one on file
// ("165.5"): measures compare by value.
bool sameMeasure(const QString &a, const QString &b)
{
    bool aIsNumber = false;
    bool bIsNumber = false;
    const double x = a.trimmed().toDouble(&aIsNumber);
    const double y = b.trimmed().toDouble(&bIsNumber);
    // If either side is not a number, the texts decide: two empty measures are equal, but an empty
    // one and "0" differ.
    return aIsNumber && bIsNumber ? qAbs(x - y) < 1e-9 : sameText(a, b);
}

} // namespace

// Reads from the database in one query and leaves modStart alone. `found` stays false when the
// admission has no row, and NewsOf depends on it.
HeaderOnFile ReadHeaderOnFile(const QString &idNum)
{
    // The outer joins keep the admission's row when history, diet or a doctor is missing; an inner
    // join would make the whole admission look not found.
    const db::Recordset row = db::shared().query(
        QStringLiteral("SELECT P.DcrDate, P.RoomID, P.AttendingDr1, H.Height, H.Weight, D.Diet, A.DietID, %1, %2, %3 "
                       "FROM PATIENT_DATA..tbPatient P "
                       "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum "
                       "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 A ON A.IDNum = P.IDNum "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDiet D ON D.DietID = A.DietID "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = P.AttendingDr1 "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = P.AttendingDr2 "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor DA ON DA.DoctorID = P.AdmittingDr "
                       "WHERE P.IDNum = ?")
            .arg(doctorColumns("D1", "Attending1"), doctorColumns("D2", "Attending2"), doctorColumns("DA", "Admitting")),
        {idNum.trimmed()});
    HeaderOnFile onFile;
    if (row.eof())
        return onFile;
    onFile.found = true;
    onFile.dischargeDate = row.field(QStringLiteral("DcrDate"));
    onFile.roomID = row.text(QStringLiteral("RoomID")).trimmed();
    onFile.diet = row.text(QStringLiteral("Diet"));
    onFile.dietId = row.text(QStringLiteral("DietID"));
    onFile.height = patientText::measureText(row.field(QStringLiteral("Height")));
    onFile.weight = patientText::measureText(row.field(QStringLiteral("Weight")));
    onFile.attendingDoctor = doctorName(row, QStringLiteral("Attending1"));
    onFile.secondAttendingDoctor = doctorName(row, QStringLiteral("Attending2"));
    onFile.admittingDoctor = doctorName(row, QStringLiteral("Admitting"));
    onFile.attendingDoctorCode = row.text(QStringLiteral("AttendingDr1")).trimmed();
    return onFile;
}

// Returns a copy of the shown patient with the differences applied, and one sentence for each
// group that changed. An empty `told` means nothing differs. The diet and doctor codes are set
// only with their group, so an unset one means unchanged, while an empty one means none on file.
HeaderNews NewsOf(const PatientInWork &shown, const HeaderOnFile &onFile)
{
    HeaderNews news{shown, std::nullopt, std::nullopt, {}};
    // Without this, the empty fields of a record not found would be told as a diet, measures and
    // doctors taken away.
    if (!onFile.found)
        return news;
    PatientInWork &patient = news.patient;
    const QString name = shown.DisplayName();
    PatientInWork discharged = shown;
    discharged.DischargeDate = lookups::toDateTime(onFile.dischargeDate);
    // Compares the dates as the header would print them, and only the step from no date to a date
    // is news.
    if (shown.DischargeDateText().isEmpty() && !discharged.DischargeDateText().isEmpty()) {
        patient.DischargeDate = discharged.DischargeDate;
        news.told << name + QStringLiteral(" was discharged at another station on ") + discharged.DischargeDateText() + u'.';
    }
    // An empty room on file is passed over, whereas an empty diet below is told as "none".
    if (!onFile.roomID.isEmpty() && !sameText(onFile.roomID, shown.RoomID)) {
        patient.RoomID = onFile.roomID;
        news.told << name + QStringLiteral(" was moved to room ") + onFile.roomID + QStringLiteral(" at another station.");
    }
    if (!sameText(onFile.diet, shown.Diet)) {
        patient.Diet = onFile.diet;
        news.dietId = onFile.dietId;
        news.told << name + QStringLiteral("'s diet was changed to ")
                         + (onFile.diet.trimmed().isEmpty() ? QStringLiteral("none") : onFile.diet.trimmed())
                         + QStringLiteral(" at another station.");
    }
    // The two measures go together: with 165.50 and 60 shown and 165.5 and 62 on file, only the
    // weight differs, yet both are taken over and the sentence names 165.5 cm. and 62 kg.
    if (!sameMeasure(onFile.height, shown.Height) || !sameMeasure(onFile.weight, shown.Weight)) {
        patient.Height = onFile.height;
        patient.Weight = onFile.weight;
        news.told << name + QStringLiteral("'s height and weight were changed to ")
                         + (onFile.height.isEmpty() ? QStringLiteral("none") : onFile.height + QStringLiteral(" cm."))
                         + QStringLiteral(" and ")
                         + (onFile.weight.isEmpty() ? QStringLiteral("none") : onFile.weight + QStringLiteral(" kg."))
                         + QStringLiteral(" at another station.");
    }
    // One differing name replaces all three and is told once. The attending doctor's code comes
    // along even when only another doctor changed.
    if (!sameText(onFile.attendingDoctor, shown.AttendingDoctor)
        || !sameText(onFile.secondAttendingDoctor, shown.SecondAttendingDoctor)
        || !sameText(onFile.admittingDoctor, shown.AdmittingDoctor)) {
        patient.AttendingDoctor = onFile.attendingDoctor;
        patient.SecondAttendingDoctor = onFile.secondAttendingDoctor;
        patient.AdmittingDoctor = onFile.admittingDoctor;
        news.attendingDoctorCode = onFile.attendingDoctorCode;
        news.told << name + QStringLiteral("'s doctors were changed at another station.");
    }
    return news;
}

} // namespace patientLoad
