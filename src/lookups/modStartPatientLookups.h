#pragma once

// Small facts about a patient and an admission that the patient list, the
// workspace and the entry forms need: the workspace title and its request
// details, the room and rate class that price exams and items, a pending room
// transfer, an admission package, the old hospital number, the emergency-room
// visit behind an admission, the diagnoses, the patient class, and whether
// the patient is international, no-balance-billing, on a Z package or needs
// the insurer's claim form 4.
//
// Failures: every lookup raises to the caller (the banner's balance aside):
// a fact the database did not give is never answered as "none", since the
// forms decide on it.

#include "platform/db/Sql.h"

#include <QString>
#include <QVariant>

#include <optional>

class QProgressBar;
namespace db {
class Recordset;
}

namespace modStart {

/// What the workspace shows of an admission above and under its tabs.
struct PatientBanner
{
    /// The window title: the station, the admission's package, VIP mark and
    /// (with ShowAdmType) admission type.
    QString caption;
    /// "Outstanding Balance: Php ..." with ShowOutstandingBalance; null
    /// when the balance is not to be shown.
    QString outstanding;
};

/// The admission's banner; sets RequestTransplant, RequestDialysis and the
/// laboratory form's texts. An admission without a row answers nothing and
/// changes nothing.
std::optional<PatientBanner> GetPatientBannerInfo(const QString &IDNum);

/// What the banner reads of an admission, for a statement that reads
/// PATIENT_DATA..tbPatient2 as "A" by admission and brings other columns
/// too: the columns (no leading comma) and the joins they need.
struct PatientBannerRead
{
    QString columns;
    QString joins;
};
PatientBannerRead PatientBannerColumns();
PatientBannerRead PatientBannerColumns(bool showAdmissionType);
/// The banner from a row read with PatientBannerColumns(), with the same
/// effects as GetPatientBannerInfo.
std::optional<PatientBanner> PatientBannerFrom(const db::Recordset &rows, const QString &IDNum);

/// What the banner depends on besides the admission's row: taken on the
/// window's thread, so that the banner's read runs off it.
struct PatientBannerAsk
{
    QString IDNum;
    QString stationName;
    bool showAdmissionType = false;
    bool showBalance = false;
    /// The station and the hospital's settings as they stand now.
    static PatientBannerAsk now(const QString &IDNum);
};

/// What the banner's read brings, plain values.
struct PatientBannerRows
{
    PatientBanner banner;
    QString transplant;
    QString dialysis;
    /// The admission as it stands on file (ReadPatientBanner only): its
    /// discharge date (null while admitted, and for an out-patient visit)
    /// and its room (empty for an out-patient visit).
    QVariant dischargeDate;
    QString roomID;
};

/// The banner's read for a thread other than the window's: touches no
/// global. An admission without a row answers nothing; a database that does
/// not answer (the balance's read included) raises db::DbError, so that the
/// banner shown stays as it was rather than showing a balance of nothing.
std::optional<PatientBannerRows> ReadPatientBanner(const PatientBannerAsk &ask);
/// On the window's thread: sets RequestTransplant, RequestDialysis and the
/// laboratory form's texts from a read, and answers its banner.
PatientBanner ApplyPatientBanner(const PatientBannerRows &rows);

/// "Non_Transplant"/"Transplant" and "None"/"Pre-Dialysis"/"Post-Dialysis"
/// into LabFormTransplantText and LabFormDialysisText for the request
/// details' codes; any other code leaves the text as it was.
void SetLabFormCategoryTexts(const QString &transplant, const QString &dialysis);

/// The room class of a room (the rate column letter); empty when unknown.
QString GetRoomClassification(const QString &roomID);

/// The rate class letter of a patient: "F" for special patients, "A" for an
/// ordinary out-patient ("O"), else the class of the patient's room.
QString GetPatientType(const QString &IDNum, const QString &inOutClass, const QString &roomID);

/// The station of a room; empty when unknown.
QString GetRoomStation(const QString &roomID);
/// GetRoomStation's question (its StationID), for a batch of reads.
db::Sql RoomStationQuestion(const QString &roomID);

bool HasPendingRoomTransfer(const QString &IDNum);
bool HasAdmissionPackage(const QString &IDNum);
QString GetOldHospNum(const QString &hospNum);
/// The emergency-room visit an admission came from.
QString GetAdmittingOPDNo(const QString &IDNum);
/// The visit named by the emergency room's admitting notice (empty: none).
/// Raises the database's error.
QString GetERAdmittingOPDNo(const QString &IDNum);
QString GetFinalDiagnosis(const QString &IDNum);
/// GetFinalDiagnosis's question, for a batch of reads, and its answer (empty
/// when the admission has no history row).
db::Sql FinalDiagnosisQuestion(const QString &IDNum);
QString FinalDiagnosisFrom(const db::Recordset &rows);
QString GetAdmittingDiagnosis(const QString &IDNum);
QString GetPatientClass(const QString &IDNum);
/// True for an international patient (priced ten per cent higher by the
/// callers).
bool IsInternationalPatient(const QString &IDNum);
/// "Y" for a no-balance-billing patient, else "N".
QString GetNBBFlag(const QString &IDNum);
/// Whether a patient is of the insurer's Z package, and his last dialysis
/// transaction, which the pharmacy's Z-package notice shows.
struct ZPackageCheck
{
    bool zPackage = false;
    /// Empty when he is not, or has none.
    QString lastPDTransaction;
};
ZPackageCheck IsZPackagePatient(const QString &IDNum);
/// True when the insurer's claim form 4 is required: a valid PhilHealth
/// patient admitted on or after the CF4RequireStart setting (any admission
/// when it is empty).
bool IsCF4Required(const QString &IDNum);

/// Prepares a progress bar for stepping from `first` to `last`: minimum 0,
/// maximum last - first + 1. A last index of 0 leaves the bar alone.
void SetProgressBarRange(QProgressBar *bar, qint16 first, qint16 last);

} // namespace modStart
