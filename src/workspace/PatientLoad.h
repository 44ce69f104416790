#pragma once

// The reads of the patient load: what the workspace shows of an admission
// the patient-search component has just validated. Each read also keeps the
// start-up's record of the patient in work (room class, doctor code, diet
// code, membership, ...) that the forms of the other areas consult, so that
// the workspace only decides what to show and in which order.

#include "platform/db/Batch.h"
#include "platform/db/Recordset.h"
#include "startup/PatientInWork.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class clsAdmission;
class clsPatientMaster;

namespace patientLoad {

/// The patient value of an admission (lookups::patientValue), keeping the
/// start-up's record of the patient in work: the full name, the room's rate
/// and classes, the attending doctor's code and the account's name.
/// `opened` gives what the patient list handed over (admission number,
/// station).
PatientInWork FromAdmission(const PatientInWork &opened, const clsAdmission &admission);

/// The patient master's address and blood type, when the master holds the
/// patient.
void ReadPatientMaster(PatientInWork &patient, clsPatientMaster &master);

/// What the patient load reads of an admission beside the admission itself,
/// asked in one trip to the server: the ward row and the rows of the
/// header's insurer line. The questions take their shape from the settings
/// (the latest patient problem, the banner's admission type); rows asked
/// in another shape, or of another patient, are asked again.
struct PatientAsk
{
    QString idNum;
    /// The patient master's number, asked for an out-patient's insurer flag.
    QString hospNum;
    bool withLatestProblem = false;
    bool showAdmissionType = false;

    /// The questions for the patient as the workspace holds her, in the
    /// shape the settings as last read give them.
    static PatientAsk now(const PatientInWork &patient);
    bool operator==(const PatientAsk &) const = default;
};

/// The rows read for a PatientAsk.
struct PatientRows
{
    PatientAsk asked;
    db::Recordset ward;
    db::Recordset membership;
    /// An out-patient's master row (none asked for an in-patient).
    db::Recordset master;
};

/// Adds the questions to `batch` (their answers in order, after those
/// added before); `take` then takes the rows from the batch's answers,
/// starting at `first`.
void AskPatientRows(db::Batch &batch, const PatientAsk &ask);
/// The answers AskPatientRows adds.
int PatientRowsAnswers(const PatientAsk &ask);
PatientRows TakePatientRows(const PatientAsk &ask, const QList<db::Recordset> &answers, int first);
/// Asks the questions in one trip of their own.
PatientRows ReadPatientRows(const PatientAsk &ask);

/// The admission's ward row: the diet order, the no-balance-billing mark,
/// the banner's columns and, where asked, the latest patient problem.
struct WardRow
{
    QString diet;
    /// Null when the admission has no ward row (the mark is then asked
    /// for on its own).
    QString nbbFlag;
    QString latestProblem;
    /// The row itself, from which the banner is made at its own place in
    /// the load (modStart::PatientBannerFrom).
    db::Recordset row;
};
/// The ward row of the rows read, keeping the start-up's diet code.
WardRow WardRowOf(const PatientRows &rows);

/// The insurer line of the header: an in-patient's membership as the
/// server records it ("NON-PHIC" when none), an out-patient's as the patient
/// master's flag ("WITH-PHIC" or "NON-PHIC"). Leading blank included. Keeps
/// the start-up's membership and admission type.
QString InsurerLineOf(const PatientRows &rows);

/// What the header shows that another computer may change while the
/// workspace is open (a long shift): the admission's room and discharge,
/// its diet, the height and weight, and the doctors' names, as they stand
/// on file. `found` is false for an admission without its row (an
/// out-patient visit).
struct HeaderOnFile
{
    bool found = false;
    QVariant dischargeDate;
    QString roomID;
    QString diet;
    QString dietId;
    QString height;
    QString weight;
    QString attendingDoctor;
    QString secondAttendingDoctor;
    QString admittingDoctor;
    QString attendingDoctorCode;
};
/// One statement, for the background thread: reads nothing of the whole
/// program and sets nothing.
HeaderOnFile ReadHeaderOnFile(const QString &idNum);

/// What of the header another station changed: `shown` with the values on
/// file taken in, and the sentences that tell the nurse so, one per change
/// (none when nothing changed). A discharge taken back at the other station
/// leaves the date shown until the patient is opened again.
struct HeaderNews
{
    PatientInWork patient;
    /// The codes of a diet and doctors changed, to keep the start-up's record.
    std::optional<QString> dietId;
    std::optional<QString> attendingDoctorCode;
    QStringList told;
};
HeaderNews NewsOf(const PatientInWork &shown, const HeaderOnFile &onFile);

} // namespace patientLoad
