#pragma once

#include "components/CompanionComponent.h"

#include <QString>

/// The patient component: a patient's master record for the forms that
/// show or print it. LoadInfo reads an admission, or an out-patient visit
/// (an emergency-room account), and the header fields then describe it.
class Patient : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("Patient"); }
    std::span<const ComponentMember> members() const override;

    /// Takes the shared connection; answers whether the component can work.
    virtual bool InitConnect(db::Connection &connection);

    /// Reads the admission or out-patient visit `account`. False, keeping
    /// what was read before, when there is no such account. Raises
    /// db::DbError.
    bool LoadInfo(const QString &account);

    QString AdmissionNumber() const { return m_admissionNumber; }
    QString HospitalNumber() const { return m_hospitalNumber; }
    /// "Last, First Middle".
    QString PatientName() const { return m_patientName; }
    /// The attending doctor's name.
    QString Doctor() const { return m_doctor; }
    QString RoomNumber() const { return m_roomNumber; }
    /// The room's accommodation.
    QString Room() const { return m_room; }
    QString StationID() const { return m_stationID; }
    QString Station() const { return m_station; }
    /// Whole years on the day of admission (empty without a birth date).
    QString Age() const { return m_age; }
    QString Sex() const { return m_sex; }

private:
    QString m_admissionNumber;
    QString m_hospitalNumber;
    QString m_patientName;
    QString m_doctor;
    QString m_roomNumber;
    QString m_room;
    QString m_stationID;
    QString m_station;
    QString m_age;
    QString m_sex;
};
