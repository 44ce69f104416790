#pragma once

// The two moves that end a patient's stay in a room: the discharge ("Discharge
// Patient", at the hospital that lets its nurses discharge, for a nurse with
// the discharge right) and the room transfer ("Room Transfer", everywhere).
// The opener hands the patient over as a value and learns what became of the
// patient from the outcome the form reports before it closes: the workspace
// then offers the unsent orders and goes back to the patient list.
//
// A discharge passes its checks in order (the insurer's 24-hour stay, which
// F2 lets a validated nurse override; billing must have printed the
// discharge order; no pending request; diagnosis, result, disposition and
// the reasons the hospital asks for), is confirmed by a validated nurse and
// is written in one transaction. A room transfer validates the new room, then
// moves the patient at once, sends a request or notifies the receiving
// station, as the hospital works.

#include "discharge/DischargeCore.h"
#include "lookups/RoomTransfers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

/// What became of the patient when the form closed.
struct DischargeMenuOutcome
{
    enum class Kind { Nothing, Discharged, Transferred };
    Kind kind = Kind::Nothing;
    /// The room the patient was moved to (a direct transfer), or asked to be
    /// moved to (a request or a notification).
    QString newRoom;
    /// True when the patient is in the new room now.
    bool roomChanged = false;
};

class frmDischargeMenu : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDischargeMenu(QWidget *parent = nullptr);

    /// The patient the form works on, as the workspace loaded it.
    void setPatient(const PatientInWork &patient) { m_patient = patient; }
    const PatientInWork &patient() const { return m_patient; }
    /// Called once, just before the form closes after a discharge or a
    /// transfer.
    using OutcomeReceiver = std::function<void(const DischargeMenuOutcome &)>;
    void setOutcomeReceiver(OutcomeReceiver receiver) { m_receiver = std::move(receiver); }

    // ---- State.
    QString ResultCode;
    QString DispositionCode;
    QString LoadedFinalDiagnosis;
    /// The 24-hour stay rule is skipped for this patient's discharge (F2,
    /// validated) until an attempt gets past every check.
    bool OverrideOneDayRule = false;
    /// The daily rate of the validated new room.
    double NewRoomRate = 0;
    QString NewStationCode;

    // ---- The shell.
    ui::TabControl *SSTab1 = nullptr;

    // ---- "Discharge Patient".
    QGroupBox *fraDcrInfo = nullptr;
    QLineEdit *txtADMDate = nullptr;
    QLineEdit *txtADMTime = nullptr;
    ui::DatePicker *dtpDCR = nullptr;
    QGroupBox *fraResult = nullptr;
    /// "Recovered", "Improved", "Unimproved", "Died", "Diagnosis Only".
    std::array<QRadioButton *, 5> optResults{};
    QGroupBox *fraFinalDiagnosis = nullptr;
    QPlainTextEdit *txtFinalDiagnosis = nullptr;
    QGroupBox *fraDisposition = nullptr;
    /// "Discharged", "Transferred", "Absconded", "Autopsied", "DAMA/HAMA", "HPR".
    std::array<QRadioButton *, 6> optDisposition{};
    QPushButton *pctHama = nullptr;
    QPushButton *pctTransferred = nullptr;
    QGroupBox *frReason = nullptr;
    QPlainTextEdit *txtReason = nullptr;
    QLabel *lblTransferTo = nullptr;
    QLineEdit *txtTransferTo = nullptr;
    QPushButton *cmdSearchHosp = nullptr;
    QPushButton *cmdCloseHama = nullptr;
    QLabel *lblNote = nullptr;
    /// 0 "Discharge", 1 "Close", 2 "Edit Final Diagnosis (ICD)".
    std::array<QPushButton *, 3> cmdOptions{};

    // ---- "Room Transfer".
    QLineEdit *txtOldRoom = nullptr;
    QLineEdit *txtOldStation = nullptr;
    QLineEdit *txtNewRoom = nullptr;
    QPushButton *cmdSearchRoom = nullptr;
    QLineEdit *txtNewStation = nullptr;
    QLabel *lblTimetransfer = nullptr;
    ui::DatePicker *dtpTimeTransfer = nullptr;
    QCheckBox *chkRoomingIn = nullptr;
    QPushButton *cmdRoomRequest = nullptr;
    /// 0 the save ("&Save New Room", "Save" or "Send Notification"), 1 "&Close".
    std::array<QPushButton *, 2> cmdTransfer{};

    // ---- Handlers.
    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void cmdOptions_Click(int index);
    void optResults_Click(int index);
    void optDisposition_Click(int index);
    void pctHama_Click();
    void pctTransferred_Click();
    void cmdCloseHama_Click();
    void cmdSearchHosp_Click();
    void cmdTransfer_Click(int index);
    void cmdRoomRequest_Click();
    void dtpTimeTransfer_Validate(bool &Cancel);
    void SSTab1_Click();

    // ---- The discharge.
    bool IsValidDischargeDate(const QDateTime &date) const;
    bool CheckReasonEntered(const QString &label);

    /// One check of the discharge, in its place in the order: true lets the
    /// discharge go on; a refusal has told the nurse why.
    struct Check
    {
        const char *name;
        bool (frmDischargeMenu::*passes)();
    };
    static const std::vector<Check> &dischargeChecks();
    bool CheckOneDayStay();
    bool CheckDischargeNotice();
    bool CheckDischargeDate();
    bool CheckPendingRequests();
    bool CheckFinalDiagnosis();
    bool CheckResult();
    bool CheckDisposition();
    bool CheckReasons();

    // ---- The room transfer.
    bool ValidateNewRoom();
    /// "...": the nurse picks the new room from the list of rooms; the room
    /// picked is then taken as Enter in the box takes it.
    void cmdSearchRoom_Click();
    /// The rooming-in rate of the new room; 0 when the room has none.
    double GetRoomInRate();
    void RefreshNotificationButton();
    static const std::vector<Check> &transferChecks();
    bool CheckNewRoom();
    bool CheckAccountOpen();
    bool CheckNewRoomGiven();
    bool CheckTransferPendingRequests();
    bool CheckOxygenTanks();

private:
    void buildDischargeTab(QWidget *tab);
    void buildTransferTab(QWidget *tab);
    void chooseTab();
    void applyTransferSettings();
    void clearOption(QRadioButton *option);
    void colourReasonCaption(bool required);
    void discharge();
    /// The codes of the result and disposition chosen; empty for none.
    QString chosenResult() const;
    QString chosenDisposition() const;
    void transfer();
    bool hasPendingRequests() const;
    void finish(const DischargeMenuOutcome &outcome);

    PatientInWork m_patient;
    OutcomeReceiver m_receiver;
    QButtonGroup *m_results = nullptr;
    QButtonGroup *m_dispositions = nullptr;
    /// The disposition chosen when the nurse pressed another (-1: none).
    int m_dispositionBefore = -1;
    /// The reason and hospital as the program last put them: a disposition
    /// clears those without a word, what she typed only once she agrees.
    QString m_filledReason;
    QString m_filledTransferTo;

    /// The window's saves: the discharge, and the room transfer as the
    /// hospital works (a notice to the receiving station at ZORV, a request
    /// to the admitting office, or the patient moved at once). Each closes
    /// the window once kept, so none has a list to read again.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_recordDischarge = m_work.declareSave(discharge::kRecordDischarge);
    const ui::WindowWork::Save m_notifyTransfer =
        m_work.declareSave(QStringLiteral("Station..sp_Nurse_Save_NotificationForRoomTransfer"));
    const ui::WindowWork::Save m_requestTransfer = m_work.declareSave(QStringLiteral("STATION..NurseReq_RmTransfer"));
    const ui::WindowWork::Save m_transferRoom = m_work.declareSave(modStart::kAdmitRoomTransfer);
};
