#pragma once

#include "components/CompanionComponent.h"
#include "platform/ui/WindowWork.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {
class Batch;
class Recordset;
}

/// A code with its description (how the patient was admitted, civil status).
struct clsCodeDescription
{
    QString Code;
    QString Description;
};

/// A doctor named on an admission: the code is empty when none is named.
struct clsDoctorName
{
    QString Code;
    /// "LASTNAME, FIRSTNAME MIDDLENAME"; empty when the code names no doctor.
    QString CompleteName;
};

/// The person behind an admission, from the patient master.
struct clsPatientRecord
{
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex;
    clsCodeDescription CivilStatus;
    /// The zero date when the master holds none.
    QDateTime BirthDate;
};

/// The clinical history of an admission.
struct clsHistoryRecord
{
    QString admittingdiagnosis;
    QString chiefcomplaint;
    QString AdmittingImpression;
    QString FinalDiagnosis;
    /// The operation procedures of the stay as the history keeps them;
    /// "NONE" or empty when the patient had no operation.
    QString Procedures;
    /// Centimetres and kilograms as charted; empty when not charted.
    QString Height;
    QString Weight;
    /// The free-text precautions as charted; always empty for an
    /// out-patient visit, whose history is read apart.
    QString Precautions;
    /// The precaution tag of the admission ("1" when none was set); empty
    /// for an out-patient visit.
    QString PrecautionID;
};

/// The nursing station a room belongs to.
struct clsStationRecord
{
    QString Code;
    QString Description;
};

struct clsAccomodationRecord
{
    QString Description;
};

struct clsRoomRecord
{
    QString RoomID;
    /// The rate class letter of the room (RateA .. RateH prices).
    QString RoomClassID;
    /// The room's daily rate.
    double RoomRate = 0;
    clsStationRecord Station;
    /// The kind of room ("PRIVATE", "WARD", ...).
    clsAccomodationRecord Accomodation;
};

/// The first account charged for an admission.
struct clsAccountRecord
{
    QString AccountNumber;
    /// The company carrying the account; empty for the patient's own account.
    QString Company;
    /// The second account of an admission and its company; empty for an
    /// out-patient visit, whose record has none.
    QString SecondAccountNumber;
    QString SecondCompany;
};

/// Billing's per-department approval of charges on the admission's account,
/// in the order the admission reads them: X(flag).
#define CLSADMISSION_CASH_BASIS_FLAGS(X) \
    X(OkeyLab) X(OkeyXray) X(OkeyUltra) X(OkeyCT) X(OkeyMRI) X(OkeyMammo) X(OkeyHS) X(OkeyNU) X(OkeyPT) X(OkeyRTS) \
    X(OkeyAU) X(OkeyPH) X(OkeyCS)

/// The discharge the component records (clsAdmission::DischargePatient), a
/// save of the window that discharges.
inline const ui::SharedSave kDischargePatient = ui::sharedSave(QStringLiteral("clsAdmission.DischargePatient"));

/// One admission (or out-patient visit, whose number ends in "B") as the
/// patient-search component holds it: the values the forms read, as they
/// stood at the last validation or refresh.
class clsAdmission
{
public:
    QString IDNumber() const { return m_idNumber; }
    QString HospitalNumber() const { return m_hospitalNumber; }
    /// The date on which billing closed the account; null while it is open.
    QVariant BillingDate() const { return m_billingDate; }
    /// The zero date when absent (a discharge date of an admitted patient).
    QDateTime AdmissionDate() const { return m_admissionDate; }
    QDateTime DischargeDate() const { return m_dischargeDate; }
    /// The patient's age in whole years on the day of admission; empty when
    /// the birth date is unknown.
    QString Age() const { return m_age; }

    const clsPatientRecord &Patient() const { return m_patient; }
    const clsHistoryRecord &History() const { return m_history; }
    const clsRoomRecord &Room() const { return m_room; }
    /// The daily rate of the patient's present room.
    double RoomRate() const { return m_room.RoomRate; }
    const clsAccountRecord &Account() const { return m_account; }
    const clsCodeDescription &HowAdmitted() const { return m_howAdmitted; }
    const clsDoctorName &AttendingDoctor1() const { return m_attendingDoctor1; }
    const clsDoctorName &AttendingDoctor2() const { return m_attendingDoctor2; }
    const clsDoctorName &AdmittingDoctor() const { return m_admittingDoctor; }
    const clsDoctorName &ReferringDoctor() const { return m_referringDoctor; }

    /// The cash-basis flags (OkeyLab() .. OkeyCS()): true while billing
    /// allows the department's charges on account; false, or billing has
    /// not decided, puts the department under cash basis. An out-patient
    /// visit has none of them.
#define CLSADMISSION_FLAG_GETTER(flag) \
    bool flag() const { return m_##flag; }
    CLSADMISSION_CASH_BASIS_FLAGS(CLSADMISSION_FLAG_GETTER)
#undef CLSADMISSION_FLAG_GETTER

    /// Reads the admission again, so that what billing or another station
    /// changed since the patient was opened is seen. Does nothing before an
    /// admission was validated. Raises db::DbError when the database cannot
    /// be read.
    void Refresh();
    /// Refresh asked in a caller's batch: the admission's read (none before
    /// an admission was validated), and the admission taken from its answer
    /// (a read that found no row leaves it as it was, as Refresh does).
    bool AskRefresh(db::Batch &batch) const;
    void RefreshFrom(const db::Recordset &rows);

    /// Records the discharge of the admission `idNum`: the discharge date
    /// (text "mm/dd/yyyy hh:mm:ss AM/PM"), the result and disposition codes
    /// and the nurse who discharged; the room `roomId` is freed when no other
    /// admitted patient is in it. Writes through the shared connection, so
    /// the writes join the caller's open transaction. False, writing
    /// nothing, when the admission does not exist, is already discharged or
    /// the date cannot be read. Raises db::DbError when a write fails.
    /// `save`: the discharging window's declaration of kDischargePatient.
    bool DischargePatient(const ui::WindowWork::Save &save, const QString &idNum, QString &dischargeDate,
                          QString &resultCode, QString &dispositionCode, const QString &userId, const QString &roomId,
                          QString &attendingDoctor);
    /// The same discharge's writes added to a caller's batch, for a save
    /// that sends them with its own: the admission's row, refused in
    /// `refusal`'s words when the admission is no longer in the ward, then
    /// the room freed. False, adding nothing, when the date cannot be read.
    static bool addDischarge(db::Batch &batch, const QString &idNum, const QString &dischargeDate,
                             const QString &resultCode, const QString &dispositionCode, const QString &userId,
                             const QString &roomId, const QString &refusal);

private:
    friend class clsPatientSearch;
    friend class clsOutPatientRecord;
    /// Reads `idNum`; answers false (keeping nothing of it) when there is no
    /// such admission.
    bool load(db::Connection *connection, const QString &idNum);
    void take(const db::Recordset &row);

    db::Connection *m_connection = nullptr;
    QString m_idNumber;
    QString m_hospitalNumber;
    QVariant m_billingDate;
    QDateTime m_admissionDate;
    QDateTime m_dischargeDate;
    QString m_age;
    clsPatientRecord m_patient;
    clsHistoryRecord m_history;
    clsRoomRecord m_room;
    clsAccountRecord m_account;
    clsCodeDescription m_howAdmitted;
    clsDoctorName m_attendingDoctor1;
    clsDoctorName m_attendingDoctor2;
    clsDoctorName m_admittingDoctor;
    clsDoctorName m_referringDoctor;
    /// An out-patient visit's third doctor; admissions read theirs apart.
    clsDoctorName m_thirdDoctor;
#define CLSADMISSION_FLAG_MEMBER(flag) bool m_##flag = false;
    CLSADMISSION_CASH_BASIS_FLAGS(CLSADMISSION_FLAG_MEMBER)
#undef CLSADMISSION_FLAG_MEMBER
    /// The master's blood type and address, read with the admission.
    QString m_bloodType;
    QString m_completeAddress;
    bool m_hasMaster = false;
};

/// The patient master record of one hospital number.
class clsPatientMaster
{
public:
    /// True when the patient master record was found; BloodType and Address
    /// then describe it. False leaves the previous record. Raises
    /// db::DbError when the database cannot be read.
    bool LoadPatient(const QString &hospNum);

    QString HospitalNumber() const { return m_hospitalNumber; }
    QString BloodType() const { return m_bloodType; }
    QString LastName() const { return m_lastName; }
    QString FirstName() const { return m_firstName; }
    QString MiddleName() const { return m_middleName; }
    struct AddressRecord
    {
        /// Street, city, province and zip code in one line.
        QString CompleteAddress;
    };
    const AddressRecord &Address() const { return m_address; }

private:
    friend class clsPatientSearch;

    db::Connection *m_connection = nullptr;
    QString m_hospitalNumber;
    QString m_bloodType;
    QString m_lastName;
    QString m_firstName;
    QString m_middleName;
    AddressRecord m_address;
    /// The record the last admission validation read along with it: the
    /// workspace asks for it right after, and need not ask the server twice.
    bool m_prefetched = false;
};

/// An out-patient or emergency visit (its number ends in "B") as the
/// patient class of the patient-search component opens it: the person, the
/// visit's doctor and its history.
class clsOutPatientRecord
{
public:
    /// True when the visit `idNum` of the patient `hospNum` exists; the
    /// record then describes it. False leaves the record as it was. Raises
    /// db::DbError when the database cannot be read.
    bool OpenOutPatient(const QString &idNum, const QString &hospNum);

    struct PersonRecord : clsPatientRecord
    {
        /// Whole years on the day of the visit; empty without a birth date.
        QString Age;
        QString HospitalNumber;
        /// Reads the person of the hospital number from the patient master,
        /// the age counted on the day of the open visit. True when the
        /// patient was found; false leaves the person as it was. Raises
        /// db::DbError when the database cannot be read.
        bool LoadPatient(const QString &hospNum);

    private:
        friend class clsOutPatientRecord;
        db::Connection *m_connection = nullptr;
        QDateTime m_visitDate;
    };
    struct DiagnosisRecord
    {
        QString Description;
    };
    struct OPDHistoryRecord
    {
        QString chiefcomplaint;
        DiagnosisRecord Diagnosis1;
    };
    const PersonRecord &Patient() const { return m_patient; }
    PersonRecord &Patient() { return m_patient; }
    QString IDNumber() const { return m_visit.IDNumber(); }
    QString HospitalNumber() const { return m_visit.HospitalNumber(); }
    /// The doctors who saw the patient in the emergency room or the clinic;
    /// an empty name where the visit names none.
    const clsDoctorName &Doctor1() const { return m_visit.AttendingDoctor1(); }
    const clsDoctorName &Doctor2() const { return m_visit.AttendingDoctor2(); }
    const clsDoctorName &Doctor3() const { return m_visit.m_thirdDoctor; }
    /// The zero date when absent.
    QDateTime AdmissionDate() const { return m_visit.AdmissionDate(); }
    QDateTime DischargeDate() const { return m_visit.DischargeDate(); }
    const OPDHistoryRecord &OPDHistory() const { return m_history; }

private:
    friend class clsPatientSearch;
    db::Connection *m_connection = nullptr;
    clsAdmission m_visit;
    PersonRecord m_patient;
    OPDHistoryRecord m_history;
};

/// The patient classes of the patient-search component.
class clsPatientClass
{
public:
    clsOutPatientRecord &clsOutPatient() { return m_outPatient; }

private:
    friend class clsPatientSearch;
    clsOutPatientRecord m_outPatient;
};

/// The patient-search component: finds admissions, patients and rooms for the
/// forms that need a patient or a room picked, and holds the current admission
/// of the workspace's patient.
namespace patientText {
/// A measure as charted and as the header shows it: 176.0 reads "176", 69.6
/// "69.6"; nothing charted reads "".
QString measureText(const QVariant &value);
/// A name as the header shows it: "Last, First Middle".
QString joinedName(const QString &last, const QString &first, const QString &middle);
} // namespace patientText

class clsPatientSearch : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsPatientSearch"); }
    std::span<const ComponentMember> members() const override;

    /// First link of the start-up's connection chain: takes the shared
    /// connection and the server of the nurse-activity services.
    virtual bool InitConnection(db::Connection &connection, const QString &mtsServerName);

    QString mtsServerName() const { return m_mtsServerName; }

    /// True when the admission exists; it then becomes the current Admission.
    /// False leaves the current admission as it was. Raises db::DbError when
    /// the database cannot be read.
    bool ValidateAdmission(const QString &idNum);
    /// True when the hospital number (trimmed) has a patient master record;
    /// PatientMaster() then describes it, read afresh. False leaves it as it
    /// was. Raises db::DbError when the database cannot be read.
    bool ValidatePatient(const QString &hospNum);
    /// The current admission (empty before the first validation).
    clsAdmission &Admission() { return m_admission; }
    clsPatientMaster &PatientMaster();
    /// The out-patient visits; opening one leaves the current Admission as
    /// it is.
    clsPatientClass &PatientClass();

    /// True when a room of that number (trimmed) exists; Room() then
    /// describes it. False leaves Room() as it was. Raises db::DbError when
    /// the database cannot be read.
    bool ValidateRoom(const QString &roomId);
    /// Lets the nurse pick one of the hospital's rooms from a list, by its
    /// number or its station, starting from `text` (every room for an empty
    /// text). True when she picked one; Room() then describes it as after
    /// ValidateRoom. False leaves Room() as it was.
    bool SearchRoom(const QString &text);
    /// The room the last ValidateRoom or SearchRoom found.
    const clsRoomRecord &Room() const { return m_foundRoom; }

private:
    db::Connection &roomConnection() const;

    QString m_mtsServerName;
    clsRoomRecord m_foundRoom;
    clsAdmission m_admission;
    clsPatientMaster m_patientMaster;
    clsPatientClass m_patientClass;
};
