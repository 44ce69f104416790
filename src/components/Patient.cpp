/*
 * Reads the header data of one account and keeps it as ready-made texts for the getters. A
 * connection has to be in place, normally through InitConnect, before LoadInfo runs. LoadInfo
 * looks among the admissions first and among the out-patient visits second, then fills the fields
 * from whichever row it found.
 */
#include "components/Patient.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QDateTime>

namespace {
constexpr ComponentMember kPatientMembers[] = {
    {"InitConnect", InvokeMethod},
    {"LoadInfo", InvokeMethod},
    {"AdmissionNumber", InvokePropertyGet},
    {"HospitalNumber", InvokePropertyGet},
    {"PatientName", InvokePropertyGet},
    {"Doctor", InvokePropertyGet},
    {"RoomNumber", InvokePropertyGet},
    {"Room", InvokePropertyGet},
    {"StationID", InvokePropertyGet},
    {"Station", InvokePropertyGet},
    {"Age", InvokePropertyGet},
    {"Sex", InvokePropertyGet},
};

// The same columns for an admission and for an out-patient visit, which has
// no room.
constexpr auto AccountColumns =
    "SELECT P.IDNum, P.HospNum, P.AdmDate, isnull(M.LastName, '') AS LastName, isnull(M.FirstName, '') AS FirstName, "
    "isnull(M.MiddleName, '') AS MiddleName, isnull(M.Sex, '') AS Sex, M.BirthDate, "
    "isnull(D.LastName, '') AS DoctorLast, isnull(D.FirstName, '') AS DoctorFirst, ";

// The difference of the calendar years, less one while the birthday is still ahead in the year of
// `day`. Born 15 August 2000: on 14 August 2024 this gives 24 - 1 = 23, on 15 August 24. A
// birthday on 29 February counts from 1 March in a common year.
int yearsOn(const QDate &birth, const QDate &day)
{
    int years = day.year() - birth.year();
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --years;
    return years;
}
} // namespace

std::span<const ComponentMember> Patient::members() const
{
    return kPatientMembers;
}

bool Patient::InitConnect(db::Connection &connection)
{
    return adoptConnection(connection);
}

bool Patient::LoadInfo(const QString &account)
{
    db::Connection *db = connection();
    if (!db)
        throw db::DbError(QStringLiteral("The patient component has no database connection."), QStringLiteral("Patient"));
    const QString id = account.trimmed();
    // The outer joins keep the account's row when its master record, doctor, room or station is
    // missing; isnull then turns the gaps into empty texts. The station is found through the room,
    // so an admission without a known room has no station either.
    db::Recordset row = db->query(
        QString::fromLatin1(AccountColumns)
            + QStringLiteral("isnull(P.RoomID, '') AS RoomID, isnull(R.Accomodation, '') AS Room, "
                             "isnull(R.StationID, '') AS StationID, isnull(S.Station, '') AS Station "
                             "FROM PATIENT_DATA..tbPatient P "
                             "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1 "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                             "LEFT OUTER JOIN BUILD_FILE..tbCoStation S ON S.StationID = R.StationID "
                             "WHERE P.IDNum = ?"),
        {id});
    if (row.eof()) {
        // The four room columns are selected as empty literals because the reads below ask for
        // them by name, whichever query answered. An account present in both tables is taken as an
        // admission.
        row = db->query(QString::fromLatin1(AccountColumns)
                            + QStringLiteral("'' AS RoomID, '' AS Room, '' AS StationID, '' AS Station "
                                             "FROM PATIENT_DATA..tbOutPatient P "
                                             "LEFT OUTER JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                                             "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1 "
                                             "WHERE P.IDNum = ?"),
                        {id});
    }
    // Leaves before the first assignment, so a failed lookup never mixes two patients.
    if (row.eof())
        return false;
    m_admissionNumber = row.text(QStringLiteral("IDNum"));
    m_hospitalNumber = row.text(QStringLiteral("HospNum"));
    m_patientName = row.text(QStringLiteral("LastName")) + QStringLiteral(", ") + row.text(QStringLiteral("FirstName"))
                    + QLatin1Char(' ') + row.text(QStringLiteral("MiddleName"));
    const QString doctorLast = row.text(QStringLiteral("DoctorLast"));
    // Tests the last name alone: without one the field stays empty instead of showing a bare "DR.
    // ".
    m_doctor = doctorLast.isEmpty() ? QString()
                                    : QStringLiteral("DR. ") + row.text(QStringLiteral("DoctorFirst")) + QLatin1Char(' ')
                                          + doctorLast;
    m_roomNumber = row.text(QStringLiteral("RoomID"));
    m_room = row.text(QStringLiteral("Room"));
    m_stationID = row.text(QStringLiteral("StationID"));
    m_station = row.text(QStringLiteral("Station"));
    m_sex = row.text(QStringLiteral("Sex"));
    const QVariant birth = row.field(QStringLiteral("BirthDate"));
    const QVariant admitted = row.field(QStringLiteral("AdmDate"));
    const QDate birthDate = birth.toDateTime().date();
    const QDate admissionDate = admitted.toDateTime().date();
    // The age is fixed to the admission date, not today, so a later reprint shows the same figure.
    m_age = birth.isNull() || !birthDate.isValid() || !admissionDate.isValid()
                ? QString()
                : QString::number(yearsOn(birthDate, admissionDate));
    return true;
}
