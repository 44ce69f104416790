#pragma once

// The patient the nurse has open in the workspace, as a value. The workspace
// fills it once when the patient loads and hands it to every tab and form it
// opens; its header boxes only show it. Forms take the patient from here and
// never read a box of the workspace back, so they can be opened (and tested)
// with any patient.

#include <QDateTime>
#include <QString>

/// One admission (or out-patient visit) as the workspace loaded it.
struct PatientInWork
{
    /// The admission number; a number ending in "B" is an out-patient visit.
    QString IdNum;
    /// The hospital number of the patient master.
    QString HospNum;

    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex;
    /// The age as the header shows it, and the patient's complete address;
    /// result printouts address the patient with them.
    QString Age;
    QString CivilStatus;
    QString Address;
    QString BloodType;
    /// The attending doctor's name as the header shows it.
    QString AttendingDoctor;

    /// The room as the admission read it, and its rate class letter. An HMO
    /// patient is priced under RequestRoomClassID (class "H", or the room's
    /// class with "S" where the hospital prices HMO rooms by class).
    QString RoomID;
    QString RoomClassID;
    QString RequestRoomClassID;
    /// The station the nurse works at while the patient is open.
    QString StationID;

    QDateTime AdmissionDate;
    /// The zero date while the patient is admitted.
    QDateTime DischargeDate;
    /// The date billing closed the account; null while it is open.
    QDateTime BillingDate;

    /// What the checks before a transaction ask of the admission: its
    /// admitting diagnosis and the measures the hospital may require
    /// (a height or weight of "0" counts as none).
    QString AdmittingDiagnosis;
    QString Height;
    QString Weight;
    /// The accounts charged: "PERSONAL" or each company, joined by "/".
    QString Account;

    /// "Last, First Middle", as the header and the forms' captions show it.
    QString DisplayName() const
    {
        return LastName + QStringLiteral(", ") + FirstName + QStringLiteral(" ") + MiddleName;
    }
    /// "First Middle Last", as printouts address the patient.
    QString FullName() const
    {
        return FirstName + QStringLiteral(" ") + MiddleName + QStringLiteral(" ") + LastName;
    }
    bool IsOutPatient() const { return IdNum.endsWith(QLatin1Char('B'), Qt::CaseInsensitive); }
    bool IsLoaded() const { return !IdNum.isEmpty(); }
};
