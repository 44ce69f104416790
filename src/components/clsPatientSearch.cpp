/*
 * Reads admissions, out-patient visits, master records and rooms into plain records for the forms,
 * and writes discharges. The last letter of an admission number chooses between two queries that
 * share their column names, so clsAdmission::take fills the same record from either.
 * ValidateAdmission also hands the master's data to the patient master, which lets the next
 * LoadPatient of that number skip its query. PatientMaster and PatientClass pass the connection on
 * at each access, so InitConnection has to come before the lookups. A lookup that finds no row
 * leaves the earlier record in place.
 */
#include "components/clsPatientSearch.h"

#include "components/frmCodeSearch.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/ui/MsgBox.h"

#include <QStringList>

namespace patientText {

// Null and blank values give an empty text. What reads as a number is printed with up to ten
// significant digits and no trailing zeros, so "1.50" becomes "1.5"; other text comes back
// trimmed.
QString measureText(const QVariant &value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return {};
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    return isNumber ? QString::number(number, 'g', 10) : value.toString().trimmed();
}

QString joinedName(const QString &last, const QString &first, const QString &middle)
{
    // The outer trim removes the space that the join leaves when the first or the middle name is
    // missing.
    const QString given = QStringList{first.trimmed(), middle.trimmed()}.join(u' ').trimmed();
    if (last.trimmed().isEmpty())
        return given;
    // The comma stands only between two filled sides, so a last name alone comes back without one.
    return given.isEmpty() ? last.trimmed() : last.trimmed() + QStringLiteral(", ") + given;
}

} // namespace patientText

namespace {

using patientText::joinedName;
using patientText::measureText;
constexpr ComponentMember kPatientSearchMembers[] = {
    {"InitConnection", InvokeMethod},
    {"ValidateAdmission", InvokeMethod},
    {"ValidatePatient", InvokeMethod},
    {"Admission", InvokePropertyGet},
    {"PatientMaster", InvokePropertyGet},
    {"ValidateRoom", InvokeMethod},
    {"SearchRoom", InvokeMethod},
    {"Room", InvokePropertyGet},
};

// What the forms take for "no date": the zero date of the hospital's programs.
const QDateTime kZeroDate(QDate(1899, 12, 30), QTime(0, 0));

// The server sends date values; the embedded database sends their text.
QVariant dateValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    // A plain date becomes a date-time here, so callers deal with one type.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return value.toDateTime();
    if (const auto parsed = db::parseSqlDateTime(value.toString()))
        return *parsed;
    // Text that cannot be read as a date counts as no date, not as an error.
    return {};
}

// Null and unreadable dates both end as the zero date, which ageInYears tests for.
QDateTime dateOrZero(const QVariant &value)
{
    const QVariant date = dateValue(value);
    return date.isNull() ? kZeroDate : date.toDateTime();
}


// The prefix selects one doctor's four columns: "Attending1" reads Attending1Code, Attending1Last
// and so on. The code comes from the joined doctor row, not from the admission, so a doctor number
// without a row in tbCoDoctor arrives as null. A null last name leaves CompleteName empty even
// when the other names are filled.
clsDoctorName doctor(const db::Recordset &row, const QString &prefix)
{
    clsDoctorName name;
    name.Code = row.text(prefix + QStringLiteral("Code")).trimmed();
    if (!row.field(prefix + QStringLiteral("Last")).isNull())
        name.CompleteName = joinedName(row.text(prefix + QStringLiteral("Last")), row.text(prefix + QStringLiteral("First")),
                                       row.text(prefix + QStringLiteral("Middle")));
    return name;
}

QString completeAddress(const db::Recordset &row)
{
    QStringList parts;
    for (const char *column : {"Address", "City", "Province", "ZipCode"}) {
        const QString part = row.text(QLatin1String(column)).trimmed();
        // Blank parts are left out before the join, so no doubled commas appear: a blank street
        // with city "Cebu", no province and zip code "6000" gives "Cebu, 6000".
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// One statement reads all that the workspace header shows of an admission: the
// admission, the person, the history, the room, the doctors' names, the first
// account's company and the master's blood type and address.
const QString kDoctorColumns = QStringLiteral(
    "%1.DoctorID AS %2Code, %1.LastName AS %2Last, %1.FirstName AS %2First, %1.MiddleName AS %2Middle");

// The two-argument arg() replaces every %1 and %2 together: "D1" and "Attending1" give
// "D1.DoctorID AS Attending1Code, D1.LastName AS Attending1Last" and so on. The prefixes must
// match those take() passes to doctor().
QString doctorColumns(const char *alias, const char *prefix)
{
    return kDoctorColumns.arg(QLatin1String(alias), QLatin1String(prefix));
}

// Gives the column names of doctorColumns with nulls behind them, so doctor() can read a query
// that joins no such doctor.
QString noDoctorColumns(const char *prefix)
{
    return QStringLiteral("NULL AS %1Code, NULL AS %1Last, NULL AS %1First, NULL AS %1Middle").arg(QLatin1String(prefix));
}

// MasterHospNum is taken from the joined master row and not from the admission. It is null when
// the join found nothing, which is how take() learns whether a master record exists.
const QString kMasterColumns = QStringLiteral(
    "M.LastName, M.FirstName, M.MiddleName, M.Sex, M.CivilStatus, M.BirthDate, M.HospNum AS MasterHospNum, "
    "M.BloodType, M.Address, M.City, M.Province, M.ZipCode");

// The cash-basis flags, as columns of the ward row (P2) or as nulls.
QString cashBasisColumns(bool present)
{
    QStringList columns;
// The # operator turns the flag's name into text: OkeyLab becomes "P2.OkeyLab" or "NULL AS
// OkeyLab". Either way the column is called OkeyLab in the answer, the name take() asks for.
#define X(flag) columns << (present ? QStringLiteral("P2." #flag) : QStringLiteral("NULL AS " #flag));
    CLSADMISSION_CASH_BASIS_FLAGS(X)
#undef X
    return columns.join(QStringLiteral(", "));
}

// The outer joins keep the admission's row when its ward row, master, history, room, company or a
// doctor is missing; with inner joins such an admission would seem not to exist. The single
// parameter is the admission number. A null PrecautionID is sent as '1'.
QString inPatientQuery()
{
    return QStringLiteral(
               "SELECT P.IDNum, P.HospNum, P.AdmDate, P.DcrDate, P.BillingDate, P.RoomID, R.RoomClassID, R.RoomRate, "
               "R.StationID AS RoomStationID, S.Station AS RoomStation, R.Accomodation AS RoomAccomodation, "
               "P.HowAdmittedID, HA.Description AS HowAdmitted, P.AccountNum, C.Company AS AccountCompany, "
               "P.AccountNumII, C2.Company AS SecondAccountCompany, "
               "%1, %2, %3, %4, %5, "
               "H.ADMDiagnosis, H.ChiefComplaint, H.AdmittingImpression, H.FinalDiagnosis, H.Procedures, H.Height, "
               "H.Weight, H.Precautions, isnull(P.PrecautionID, '1') AS PrecautionID, %6 "
               "FROM PATIENT_DATA..tbPatient P "
               "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = P.IDNum "
               "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
               "LEFT OUTER JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IDNum "
               "LEFT OUTER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
               "LEFT OUTER JOIN BUILD_FILE..tbCoStation S ON S.StationID = R.StationID "
               "LEFT OUTER JOIN BUILD_FILE..tbCoHowAdmitted HA ON HA.HowAdmittedID = P.HowAdmittedID "
               "LEFT OUTER JOIN BUILD_FILE..tbCoCompany C ON C.AccountNum = P.AccountNum "
               "LEFT OUTER JOIN BUILD_FILE..tbCoCompany C2 ON C2.AccountNum = P.AccountNumII "
               "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = P.AttendingDr1 "
               "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = P.AttendingDr2 "
               "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor DA ON DA.DoctorID = P.AdmittingDr "
               "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor DR ON DR.DoctorID = P.ReferringDr "
               "WHERE P.IDNum = ?")
        .arg(kMasterColumns, doctorColumns("D1", "Attending1"), doctorColumns("D2", "Attending2"),
             doctorColumns("DA", "Admitting"), doctorColumns("DR", "Referring"), cashBasisColumns(true));
}

// An out-patient visit has no room and no admitting or referring doctor, but
// up to three doctors who saw the patient; its history keeps the diagnoses and
// the complaint only.
QString outPatientQuery()
{
    // The nulls stand under the names inPatientQuery uses, because take() reads both answers by
    // the same names. A column added to one query and read in take() needs its counterpart in the
    // other. The Attending3 columns are the exception: take() checks for them before reading.
    return QStringLiteral(
               "SELECT P.IDNum, P.HospNum, P.AdmDate, P.DcrDate, P.BillingDate, NULL AS RoomID, NULL AS RoomClassID, "
               "NULL AS RoomRate, NULL AS RoomStationID, NULL AS RoomStation, NULL AS RoomAccomodation, NULL AS HowAdmittedID, NULL AS HowAdmitted, P.AccountNum, C.Company AS AccountCompany, "
               "NULL AS AccountNumII, NULL AS SecondAccountCompany, "
               "%1, %2, %3, %4, %5, H.ADMDiagnosis, H.ChiefComplaint, NULL AS AdmittingImpression, H.FinalDiagnosis, "
               "NULL AS Procedures, NULL AS Height, NULL AS Weight, NULL AS Precautions, NULL AS PrecautionID, %6 "
               "FROM PATIENT_DATA..tbOutPatient P "
               "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
               "LEFT OUTER JOIN PATIENT_DATA..tbOutPatientHistory H ON H.IDNum = P.IDNum "
               "LEFT OUTER JOIN BUILD_FILE..tbCoCompany C ON C.AccountNum = P.AccountNum "
               "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = P.AttendingDr1 "
               "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = P.AttendingDr2 "
               "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D3 ON D3.DoctorID = P.AttendingDr3 "
               "WHERE P.IDNum = ?")
        .arg(kMasterColumns, doctorColumns("D1", "Attending1"), doctorColumns("D2", "Attending2"),
             noDoctorColumns("Admitting"), noDoctorColumns("Referring"),
             cashBasisColumns(false) + QStringLiteral(", ") + doctorColumns("D3", "Attending3"));
}

// Counts whole years from birth to the day given, or to today when that day is missing. Born 20
// June 1990 and admitted 1 March 2024, the years differ by 34, but the birthday of 2024 is still
// to come, so the age is 33.
QString ageInYears(const QDateTime &birth, const QDateTime &on)
{
    if (birth == kZeroDate || !birth.isValid())
        return {};
    const QDate day = (on == kZeroDate || !on.isValid()) ? QDate::currentDate() : on.date();
    int years = day.year() - birth.date().year();
    // For a birth on 29 February, addYears gives 28 February in a common year, so the new age
    // counts from that day.
    if (day < birth.date().addYears(years))
        --years;
    // A birth date later than the reference day would give a negative age; it reads as 0.
    return QString::number(qMax(years, 0));
}
} // namespace

void clsAdmission::Refresh()
{
    if (m_idNumber.isEmpty())
        return;
    // The number is passed by reference and is this object's own m_idNumber, which take()
    // overwrites. It holds because load() uses its argument for the last time in the query, before
    // calling take().
    load(m_connection, m_idNumber);
}

// Adds the read that load() would make, but leaves sending it to the caller, who passes the answer
// to RefreshFrom. After false the batch holds nothing from here, so there is no answer to collect.
bool clsAdmission::AskRefresh(db::Batch &batch) const
{
    if (m_idNumber.isEmpty())
        return false;
    if (!m_connection)
        throw db::DbError(QStringLiteral("The patient-search component has no database connection."),
                          QStringLiteral("clsPatientSearch"));
    // This test must stay the same as the one in load(), or a refresh would look for the number in
    // the other table.
    const bool outPatient = m_idNumber.endsWith(u'B', Qt::CaseInsensitive);
    batch.add(outPatient ? outPatientQuery() : inPatientQuery(), {m_idNumber});
    return true;
}

void clsAdmission::RefreshFrom(const db::Recordset &rows)
{
    // take() does not check for a row itself, so the test belongs here.
    if (!rows.eof())
        take(rows);
}

bool clsAdmission::load(db::Connection *connection, const QString &idNum)
{
    if (!connection)
        throw db::DbError(QStringLiteral("The patient-search component has no database connection."),
                          QStringLiteral("clsPatientSearch"));
    // Out-patient visits keep their own table; their numbers end in "B".
    const bool outPatient = idNum.endsWith(u'B', Qt::CaseInsensitive);
    const db::Recordset rows = connection->query(outPatient ? outPatientQuery() : inPatientQuery(), {idNum});
    if (rows.eof())
        return false;
    // Nothing of the object changes until a row has been found; a failed query or an unknown
    // number leaves the connection and the values as they were.
    m_connection = connection;
    take(rows);
    return true;
}

// Replaces all the values held of the admission, so nothing of an earlier one remains; only the
// connection is left alone. The names read here must be present in both queries.
void clsAdmission::take(const db::Recordset &row)
{
    m_idNumber = row.text(QStringLiteral("IDNum"));
    m_hospitalNumber = row.text(QStringLiteral("HospNum"));
    // The billing date goes through dateValue and can stay null, while the two dates below turn
    // into the zero date when absent.
    m_billingDate = dateValue(row.field(QStringLiteral("BillingDate")));
    m_admissionDate = dateOrZero(row.field(QStringLiteral("AdmDate")));
    m_dischargeDate = dateOrZero(row.field(QStringLiteral("DcrDate")));

    m_patient.LastName = row.text(QStringLiteral("LastName"));
    m_patient.FirstName = row.text(QStringLiteral("FirstName"));
    m_patient.MiddleName = row.text(QStringLiteral("MiddleName"));
    m_patient.Sex = row.text(QStringLiteral("Sex"));
    m_patient.CivilStatus.Code = row.text(QStringLiteral("CivilStatus"));
    // Only one civil-status column is read, so it serves as code and description alike.
    m_patient.CivilStatus.Description = m_patient.CivilStatus.Code;
    m_patient.BirthDate = dateOrZero(row.field(QStringLiteral("BirthDate")));
    // Must follow the birth and admission dates, since it is worked out from both. Without an
    // admission date the age is counted to today.
    m_age = ageInYears(m_patient.BirthDate, m_admissionDate);

    m_history.admittingdiagnosis = row.text(QStringLiteral("ADMDiagnosis"));
    m_history.chiefcomplaint = row.text(QStringLiteral("ChiefComplaint"));
    m_history.AdmittingImpression = row.text(QStringLiteral("AdmittingImpression"));
    m_history.FinalDiagnosis = row.text(QStringLiteral("FinalDiagnosis"));
    m_history.Procedures = row.text(QStringLiteral("Procedures"));
    m_history.Height = measureText(row.field(QStringLiteral("Height")));
    m_history.Weight = measureText(row.field(QStringLiteral("Weight")));
    m_history.Precautions = row.text(QStringLiteral("Precautions"));
    m_history.PrecautionID = row.text(QStringLiteral("PrecautionID"));

    m_room.RoomID = row.text(QStringLiteral("RoomID"));
    m_room.RoomClassID = row.text(QStringLiteral("RoomClassID"));
    // A null rate converts to 0, so a visit or an admission without a matching room has a rate of
    // 0.
    m_room.RoomRate = row.field(QStringLiteral("RoomRate")).toDouble();
    m_room.Station.Code = row.text(QStringLiteral("RoomStationID"));
    m_room.Station.Description = row.text(QStringLiteral("RoomStation"));
    m_room.Accomodation.Description = row.text(QStringLiteral("RoomAccomodation"));
    m_howAdmitted.Code = row.text(QStringLiteral("HowAdmittedID"));
    m_howAdmitted.Description = row.text(QStringLiteral("HowAdmitted"));
    m_account.AccountNumber = row.text(QStringLiteral("AccountNum"));
    m_account.Company = row.text(QStringLiteral("AccountCompany"));
    m_account.SecondAccountNumber = row.text(QStringLiteral("AccountNumII"));
    m_account.SecondCompany = row.text(QStringLiteral("SecondAccountCompany"));

    m_attendingDoctor1 = doctor(row, QStringLiteral("Attending1"));
    m_attendingDoctor2 = doctor(row, QStringLiteral("Attending2"));
    m_admittingDoctor = doctor(row, QStringLiteral("Admitting"));
    m_referringDoctor = doctor(row, QStringLiteral("Referring"));
    // Only the out-patient query has these columns. For an admission the empty name also clears a
    // third doctor left by an earlier read.
    m_thirdDoctor = row.hasField(QStringLiteral("Attending3Code")) ? doctor(row, QStringLiteral("Attending3"))
                                                                     : clsDoctorName{};

// Expands to one assignment for each flag, such as m_OkeyLab from the column "OkeyLab". Null
// converts to false, which is how an undecided flag and an out-patient visit's flags come out.
#define X(flag) m_##flag = row.field(QStringLiteral(#flag)).toBool();
    CLSADMISSION_CASH_BASIS_FLAGS(X)
#undef X

    m_hasMaster = !row.field(QStringLiteral("MasterHospNum")).isNull();
    // The blood type and address are kept for ValidateAdmission, which copies them into the
    // patient master.
    m_bloodType = row.text(QStringLiteral("BloodType"));
    m_completeAddress = completeAddress(row);
}

namespace {

/// The admission's discharge: only an admission still in the ward is
/// discharged, since a second discharge of the same stay would overwrite the
/// first one's date and result.
db::Sql dischargeWrite(const QString &idNum, const QDateTime &discharged, const QString &resultCode,
                       const QString &dispositionCode, const QString &userId)
{
    // The test on DcrDate lets the number of changed rows tell the outcome: 0 means there is no
    // such admission or it was discharged before. The values follow the order of the question
    // marks.
    return db::Sql(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ?, ResultID = ?, DispositionID = ?, "
                                  "DischargedBy = ? WHERE IDNum = ? AND DcrDate IS NULL"),
                   {discharged, resultCode, dispositionCode, userId.trimmed(), idNum.trimmed()});
}

/// The bed is free once nobody else admitted lies in the room.
db::Sql freedBedWrite(const QString &roomId)
{
    // Has to run after the discharge write. Until DcrDate is set, the leaving patient still counts
    // as lying in the room and the NOT EXISTS test would keep the bed taken. The room number is
    // bound twice, for the room and for the subquery.
    return db::Sql(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 1 WHERE RoomID = ? AND NOT EXISTS "
                                  "(SELECT 1 FROM PATIENT_DATA..tbPatient P WHERE P.RoomID = ? AND P.DcrDate IS NULL)"),
                   {roomId.trimmed(), roomId.trimmed()});
}

} // namespace

bool clsAdmission::DischargePatient(const ui::WindowWork::Save &save, const QString &idNum, QString &dischargeDate,
                                    QString &resultCode, QString &dispositionCode, const QString &userId,
                                    const QString &roomId, QString &attendingDoctor)
{
    Q_UNUSED(attendingDoctor);
    if (!m_connection)
        throw db::DbError(QStringLiteral("The patient-search component has no database connection."),
                          QStringLiteral("clsPatientSearch"));
    // The date is read before the save starts, so an unreadable one ends the call with nothing
    // written.
    const auto discharged = db::parseSqlDateTime(dischargeDate.trimmed());
    if (!discharged)
        return false;
    // The discharge and the freed bed are one save: neither stands alone.
    return save.run(*m_connection, [&] {
        // No row changed means the admission is absent or already discharged; the room is then
        // left untouched.
        if (m_connection->execute(dischargeWrite(idNum, *discharged, resultCode, dispositionCode, userId)) == 0)
            return false;
        // The number of changed rows is not checked, because 0 is a normal result when another
        // patient still lies in the room.
        m_connection->execute(freedBedWrite(roomId));
        return true;
    });
}

// Needs no connection of its own, since the caller sends the batch. The date is read before
// anything is added, and the two writes keep the order of DischargePatient because the second
// depends on the first.
bool clsAdmission::addDischarge(db::Batch &batch, const QString &idNum, const QString &dischargeDate,
                                const QString &resultCode, const QString &dispositionCode, const QString &userId,
                                const QString &roomId, const QString &refusal)
{
    const auto discharged = db::parseSqlDateTime(dischargeDate.trimmed());
    if (!discharged)
        return false;
    batch.addOrRefuse(dischargeWrite(idNum, *discharged, resultCode, dispositionCode, userId), refusal);
    // Added without a refusal: a room that stays occupied changes no row, and that must not stop
    // the discharge.
    batch.add(freedBedWrite(roomId));
    return true;
}

bool clsPatientMaster::LoadPatient(const QString &hospNum)
{
    const QString number = hospNum.trimmed();
    // ValidateAdmission may just have filled this record. The first request for the same number,
    // compared without regard to case or outer spaces, is then answered from memory. The mark is
    // used up by it, so a second request for that number reads the database again.
    if (m_prefetched && number.compare(m_hospitalNumber.trimmed(), Qt::CaseInsensitive) == 0) {
        m_prefetched = false;
        return true;
    }
    // A request for another number also ends the shortcut, even if its own query then finds
    // nothing.
    m_prefetched = false;
    if (!m_connection)
        throw db::DbError(QStringLiteral("The patient-search component has no database connection."),
                          QStringLiteral("clsPatientSearch"));
    const db::Recordset rows = m_connection->query(
        QStringLiteral("SELECT HospNum, BloodType, Address, City, Province, ZipCode, LastName, FirstName, MiddleName "
                       "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
        {number});
    if (rows.eof())
        return false;
    m_hospitalNumber = rows.text(QStringLiteral("HospNum"));
    m_bloodType = rows.text(QStringLiteral("BloodType"));
    m_lastName = rows.text(QStringLiteral("LastName"));
    m_firstName = rows.text(QStringLiteral("FirstName"));
    m_middleName = rows.text(QStringLiteral("MiddleName"));
    m_address.CompleteAddress = completeAddress(rows);
    return true;
}

std::span<const ComponentMember> clsPatientSearch::members() const
{
    return kPatientSearchMembers;
}

bool clsPatientSearch::InitConnection(db::Connection &connection, const QString &mtsServerName)
{
    // The server name is stored whatever adoptConnection answers.
    m_mtsServerName = mtsServerName;
    return adoptConnection(connection);
}

bool clsPatientSearch::ValidateAdmission(const QString &idNum)
{
    const QString number = idNum.trimmed();
    if (number.isEmpty())
        return false;
    // Loading into a separate object keeps the current admission intact when the number is unknown
    // or the read raises an error.
    clsAdmission admission;
    if (!admission.load(connection(), number))
        return false;
    // The copy takes along the connection that load() stored, which Refresh and DischargePatient
    // use later.
    m_admission = admission;
    // The master row came with the admission; the load that follows asks
    // for it at once.
    m_patientMaster.m_prefetched = admission.m_hasMaster;
    // Without a master row the patient master keeps its earlier record, but the cleared mark makes
    // the next LoadPatient ask the database. The values copied here are the ones LoadPatient
    // itself fills, so the shortcut leaves none of them stale.
    if (admission.m_hasMaster) {
        m_patientMaster.m_hospitalNumber = admission.m_hospitalNumber;
        m_patientMaster.m_bloodType = admission.m_bloodType;
        m_patientMaster.m_lastName = admission.m_patient.LastName;
        m_patientMaster.m_firstName = admission.m_patient.FirstName;
        m_patientMaster.m_middleName = admission.m_patient.MiddleName;
        m_patientMaster.m_address.CompleteAddress = admission.m_completeAddress;
    }
    return true;
}

namespace {

/// The columns of a room as Room() describes it, with its station's name.
const QString kRoomColumns = QStringLiteral(
    "R.RoomID, R.RoomClassID, R.RoomRate, R.StationID, S.Station, R.Accomodation");
// The leading space separates FROM from the column list this is appended to. The outer join keeps
// rooms that have no station.
const QString kRoomTables = QStringLiteral(
    " FROM BUILD_FILE..tbCoRoom R LEFT OUTER JOIN BUILD_FILE..tbCoStation S ON S.StationID = R.StationID");

// Reads the row by its index, counted from 0, and not the current row: ValidateRoom passes 0,
// SearchRoom the row picked in the list. The rows must carry the columns of kRoomColumns.
clsRoomRecord roomAt(const db::Recordset &rows, int row)
{
    clsRoomRecord room;
    room.RoomID = rows.value(row, QStringLiteral("RoomID")).toString();
    room.RoomClassID = rows.value(row, QStringLiteral("RoomClassID")).toString();
    room.RoomRate = rows.value(row, QStringLiteral("RoomRate")).toDouble();
    room.Station.Code = rows.value(row, QStringLiteral("StationID")).toString();
    room.Station.Description = rows.value(row, QStringLiteral("Station")).toString();
    room.Accomodation.Description = rows.value(row, QStringLiteral("Accomodation")).toString();
    return room;
}

} // namespace

// Turns a missing connection into a db::DbError, so the room lookups can use the reference without
// a test of their own.
db::Connection &clsPatientSearch::roomConnection() const
{
    if (!connection())
        throw db::DbError(QStringLiteral("The patient-search component has no database connection."),
                          QStringLiteral("clsPatientSearch"));
    return *connection();
}

bool clsPatientSearch::ValidateRoom(const QString &roomId)
{
    const QString number = roomId.trimmed();
    // A blank number is answered before the connection is asked for, so it gives false even when
    // there is none.
    if (number.isEmpty())
        return false;
    const db::Recordset rows = roomConnection().query(
        QStringLiteral("SELECT ") + kRoomColumns + kRoomTables + QStringLiteral(" WHERE R.RoomID = ?"), {number});
    if (rows.eof())
        return false;
    m_foundRoom = roomAt(rows, 0);
    return true;
}

bool clsPatientSearch::SearchRoom(const QString &text)
{
    // Taken first, so a missing connection raises its error before a window is built. The list's
    // query keeps a reference to it, and the list ends with this function.
    db::Connection &database = roomConnection();
    // Each room reads as its station's code, its kind and whether it is
    // free, with its number beside it; the nurse narrows the list by number
    // or station.
    frmCodeSearch list(QStringLiteral("Search Room"), [&database](const QString &typed) {
        // The typed text is bound three times and matched against the start of the room number,
        // the station code and the station name; "20" finds rooms 201 and 2015. The isnull calls
        // matter because joining a null to text would make the whole label null. Only rooms with
        // Status 'A' are listed, whereas ValidateRoom accepts a room of any status.
        return database.query(
            QStringLiteral("SELECT isnull(R.StationID, '') + ' - ' + isnull(R.Accomodation, '') + ' - ' + "
                           "isnull(T.Description, '') AS Room, ")
                + kRoomColumns + kRoomTables
                + QStringLiteral(" LEFT OUTER JOIN BUILD_FILE..tbcoRoomStatus T ON T.StatusID = R.RoomStatusID "
                                 "WHERE R.Status = 'A' AND (R.RoomID LIKE ? + '%' OR R.StationID LIKE ? + '%' "
                                 "OR S.Station LIKE ? + '%') ORDER BY R.RoomID"),
            {db::likeText(typed), db::likeText(typed), db::likeText(typed)});
    });
    // Called before the window is shown, so the list opens on the caller's text.
    list.Search(text.trimmed());
    ui::showModal(list);
    if (list.Chosen() < 0)
        return false;
    // The list's rows already hold the full room columns, so the pick needs no second query. They
    // are read while the list still exists.
    m_foundRoom = roomAt(list.Rows(), list.Chosen());
    return true;
}

bool clsPatientSearch::ValidatePatient(const QString &hospNum)
{
    clsPatientMaster &master = PatientMaster();
    // Drops the mark set by ValidateAdmission; otherwise LoadPatient could answer for the same
    // number without reading the database.
    master.m_prefetched = false;
    return master.LoadPatient(hospNum);
}

clsPatientMaster &clsPatientSearch::PatientMaster()
{
    // Set at each access, so the record follows a connection that InitConnection changed later.
    // ValidatePatient gets its connection this way too.
    m_patientMaster.m_connection = connection();
    return m_patientMaster;
}

clsPatientClass &clsPatientSearch::PatientClass()
{
    // The visit record receives its connection only here; OpenOutPatient passes it on to the
    // person once a visit is found.
    m_patientClass.m_outPatient.m_connection = connection();
    return m_patientClass;
}

bool clsOutPatientRecord::PersonRecord::LoadPatient(const QString &hospNum)
{
    // The person has a connection only after a successful OpenOutPatient, so a call before that
    // raises the error.
    if (!m_connection)
        throw db::DbError(QStringLiteral("The patient-search component has no database connection."),
                          QStringLiteral("clsPatientSearch"));
    const db::Recordset rows = m_connection->query(
        QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, Sex, CivilStatus, BirthDate "
                       "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
        {hospNum.trimmed()});
    if (rows.eof())
        return false;
    HospitalNumber = rows.text(QStringLiteral("HospNum"));
    LastName = rows.text(QStringLiteral("LastName"));
    FirstName = rows.text(QStringLiteral("FirstName"));
    MiddleName = rows.text(QStringLiteral("MiddleName"));
    Sex = rows.text(QStringLiteral("Sex"));
    CivilStatus.Code = rows.text(QStringLiteral("CivilStatus"));
    CivilStatus.Description = CivilStatus.Code;
    BirthDate = dateOrZero(rows.field(QStringLiteral("BirthDate")));
    // Counted to the day of the open visit, not to today, unless the visit has no admission date.
    Age = ageInYears(BirthDate, m_visitDate);
    return true;
}

bool clsOutPatientRecord::OpenOutPatient(const QString &idNum, const QString &hospNum)
{
    const QString number = idNum.trimmed();
    // load() would look up a number without the final B among the in-patients, so such a number is
    // turned away first.
    if (!number.endsWith(u'B', Qt::CaseInsensitive))
        return false;
    // The visit is read into a local object, and the members change only after the patient has
    // been checked as well.
    clsAdmission visit;
    if (!visit.load(m_connection, number))
        return false;
    // The visit must be the named patient's own.
    if (visit.HospitalNumber().trimmed().compare(hospNum.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    m_visit = visit;
    // The cast assigns just the part that both person types share. The age, hospital number,
    // connection and visit date belong to PersonRecord alone and are set one by one below.
    static_cast<clsPatientRecord &>(m_patient) = visit.Patient();
    m_patient.Age = visit.Age();
    m_patient.HospitalNumber = visit.HospitalNumber();
    m_patient.m_connection = m_connection;
    // LoadPatient on the person uses this date for the age, so it must change together with the
    // visit.
    m_patient.m_visitDate = visit.AdmissionDate();
    m_history.chiefcomplaint = visit.History().chiefcomplaint;
    // The visit's FinalDiagnosis is what the forms read as Diagnosis1.
    m_history.Diagnosis1.Description = visit.History().FinalDiagnosis;
    return true;
}
