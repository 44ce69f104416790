#pragma once

// The patient the nurse has open in the workspace, as a value. The workspace
// fills it once when the patient loads and hands it to every tab and form it
// opens; its header boxes only show it. Forms take the patient from here and
// never read a box of the workspace back, so they can be opened (and tested)
// with any patient.

#include <QDateTime>
#include <QLocale>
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
    /// The doctors' names as the header shows them: the attending doctor,
    /// the second attending doctor and the admitting doctor.
    QString AttendingDoctor;
    QString SecondAttendingDoctor;
    QString AdmittingDoctor;
    /// The zero date when the patient master has none.
    QDateTime BirthDate;
    /// The admission's diet order.
    QString Diet;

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
    /// The dates as the header and the entry forms show them ("mm/dd/yyyy
    /// hh:mm:ss AM"; the birth date in the workstation's short format);
    /// empty for none.
    QString AdmissionDateText() const { return dateTimeText(AdmissionDate); }
    QString DischargeDateText() const { return dateTimeText(DischargeDate); }
    QString BirthDateText() const
    {
        return isNoDate(BirthDate) ? QString() : QLocale().toString(BirthDate.date(), QLocale::ShortFormat);
    }
    bool IsOutPatient() const { return IdNum.endsWith(QLatin1Char('B'), Qt::CaseInsensitive); }
    bool IsLoaded() const { return !IdNum.isEmpty(); }

private:
    /// The hospital's databases keep "no date" as the zero date.
    static bool isNoDate(const QDateTime &value)
    {
        return !value.isValid() || value == QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    }
    static QString dateTimeText(const QDateTime &value)
    {
        return isNoDate(value) ? QString() : QLocale::c().toString(value, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    }
};
