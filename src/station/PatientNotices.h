#pragma once

// What the workspace's patient load tells the nurse about the patient's
// situation: a room transfer the station has not confirmed yet, the
// precautions the staff must take, and the departments billing has placed
// under cash basis. Each is given the patient in work.

#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QObject>

#include <optional>

class QPushButton;
class QTimer;
class QWidget;
class clsAdmission;
class clsPatientSearch;

namespace patientNotices {

/// The room transfer that the admitting office recorded and the station has
/// not settled: the nurse confirms or revokes it, signing for it. Answers
/// true when work on the patient may go on; false when the nurse is to go
/// back to the patient list (revoked, declined, or its state unknown).
/// `settle`: the workspace's save of it (modStart::kSettleRoomTransfer).
/// `roomEntered`, when given, takes the room the patient moved into once
/// she confirmed the transfer.
bool ConfirmRoomTransfer(const ui::WindowWork::Save &settle, const PatientInWork &patient,
                         QString *roomEntered = nullptr);

/// What billing's cash basis leaves open in the workspace.
struct CashBasis
{
    /// "Clinical Assessment" of the side menu: a department under cash
    /// basis takes its requests through it, paid first.
    bool clinicalAssessment = false;
    /// The common lists of the laboratory, x-ray and ultrasound: true opens
    /// the list and its search button, false closes the list; no value
    /// leaves both as they are.
    std::optional<bool> laboratory, xray, ultrasound;
    /// "Pharmacy" and "Central Supplies" of the side menu are opened (never
    /// closed) when their department is not under cash basis.
    bool pharmacy = false;
    bool centralSupplies = false;
};

/// Billing's cash-basis flags of the admission. `admitted`: the patient load
/// has just validated the admission through `search`, whose admission then
/// holds billing's flags.
CashBasis ReadCashBasis(const PatientInWork &patient, clsPatientSearch &search, bool admitted);

} // namespace patientNotices

/// The two precaution buttons beside the side menu: "Precautions" blinks
/// while the patient has free-text precautions and opens them; the other
/// shows the patient's precaution in its colour.
class PrecautionButtons : public QObject
{
    Q_OBJECT

public:
    /// Makes the buttons and their timers as children of the form, whose
    /// owner `work` reads the precautions' poll.
    PrecautionButtons(QWidget *form, ui::WindowWork &work);

    void setPatient(const PatientInWork &patient) { m_patient = patient; }
    /// The patient has loaded: the buttons the hospital uses are shown.
    /// `loaded`: the admission the load has just read (its precautions and
    /// tag come with it), or null to read them afresh.
    void Show(bool freeText, bool precautionCode, const clsAdmission *loaded = nullptr);

    /// The free-text precautions' check, every minute and after they were
    /// edited.
    void tmrPrecautions_Timer();
    /// The same check on precautions already read.
    void ShowPrecautions(const QString &precautions);
    void tmrBlinkPrecautions_Timer();
    void cmdPrecautions_Click();
    /// The patient's precaution on the second button.
    void LoadPrecaution(const clsAdmission *loaded = nullptr);

    QPushButton *cmdPrecautions = nullptr;
    QPushButton *cmdNewPrecautions = nullptr;
    QTimer *tmrPrecautions = nullptr;
    QTimer *tmrBlinkPrecautions = nullptr;

    /// The step of the blink (0 to 11); it goes on from where it stood for
    /// the next patient.
    inline static int PrecautionBlinkStep = 0;

private:
    PatientInWork m_patient;
    ui::WindowWork &m_work;
};
