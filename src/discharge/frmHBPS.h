#pragma once

// The discharge order without case rates ("Discharge Order"): what the billing
// department needs before it closes a patient's account. The nurse writes the
// final diagnosis, the ordered and bill-up-to dates, the operation, the
// medical fees and remarks, ticks the billing checklist, then saves the order
// at the station ("S") or sends it to billing ("F"); a sent order can be
// revoked. The stored notice's status letter decides which of the three the
// form offers.
//
// The opener hands the patient over as a value (setPatient, or SetIDNum and
// SetPxName) and shows the form modally; every opening loads the order anew.
// The members live in three files: the form and its load (frmHBPS.cpp), the
// billing checklist (frmHBPSCheckList.cpp) and the save, send and revoke
// (frmHBPSSend.cpp).

#include "discharge/BillingCheckList.h"
#include "discharge/DischargeOrderFrame.h"
#include "discharge/DischargeOrderSteps.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "records/MedicineListUpdate.h"
#include "startup/PatientInWork.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Batch;
}

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ui {
class FlexGrid;
}

class frmHBPS : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHBPS(QWidget *parent = nullptr);

    /// The patient the order is for, as the workspace loaded it.
    void setPatient(const PatientInWork &patient);
    const PatientInWork &patient() const { return m_patient; }
    /// The admission number and the patient's name alone (the rest of the
    /// patient stays as it was).
    void SetIDNum(const QString &value) { m_patient.IdNum = value; }
    void SetPxName(const QString &value) { m_name = value; }

    // ---- State.
    /// RecordStatus of the stored notice as the last Check_Notice read it
    /// (" " for a null status); empty until a notice was read.
    QString NoticeRecordStatus;
    /// True: the ordered-time picker is shown; false: " Auto (Server Time)".
    bool ShowOrderTime = false;
    /// "0" Covid-19 only, "1" Covid-19 w/ other diagnosis, "2" Non Covid-19
    /// related; "2" after every load.
    QString CovidClass = QStringLiteral("2");
    /// Whether the discharge instructions must be complete before a send;
    /// read afresh at each send.
    bool RequireDcrInstructions = false;
    /// Whether this order must carry medical fees: the hospital's rule when
    /// the form loads, waived or restored by "No Medical Fees" for this form
    /// only.
    bool RequireMedicalFees = false;

    // ---- Controls.
    QGroupBox *fraDiagnosis = nullptr;
    QPlainTextEdit *txtMedDiagnosis = nullptr;
    QGroupBox *fraDcrInfo = nullptr;
    ui::DatePicker *dtpOrder = nullptr;
    ui::DatePicker *dtpOrderTime = nullptr;
    QLabel *lblAuto = nullptr;
    ui::DatePicker *dtpBill = nullptr;
    QLabel *Label4 = nullptr;
    /// 0 "Yes", 1 "No".
    std::array<QRadioButton *, 2> optWithOperation{};
    QGroupBox *fraOperation = nullptr;
    QPlainTextEdit *txtOperation = nullptr;
    ui::DatePicker *dtpOperation = nullptr;
    ui::DatePicker *dtpOperTime = nullptr;
    QGroupBox *fraMedicalFee = nullptr;
    QLabel *lblMed = nullptr;
    QPlainTextEdit *txtMedicalFees = nullptr;
    QCheckBox *chkNoPF = nullptr;
    QGroupBox *fraRemarks = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;
    QGroupBox *frCovid = nullptr;
    /// 0 "Covid-19 only", 1 "Covid-19 w/ other diagnosis", 2 "Non Covid-19 related".
    std::array<QRadioButton *, 3> optCovid{};
    QGroupBox *fraCheckList = nullptr;
    ui::FlexGrid *mshFlexCheckList = nullptr;
    /// 0 the checked/done picture, 1 the pending picture.
    std::array<QLabel *, 2> imgLegend{};
    /// 0 the guideline, 1 "Checked/Done", 2 "Pending", 3 "LEGEND:".
    std::array<QLabel *, 4> lblMessage{};
    ui::ImageList ImageList1;
    QPushButton *btnDischargeMedication = nullptr;
    QPushButton *cmdAddPP = nullptr;
    QPushButton *cmdSplitCharges = nullptr;
    /// 0 "&Save", 1 "Send Final Discharge Order to Billing", 2 "Close".
    std::array<QPushButton *, 3> Command1{};
    QPushButton *cmdRevoke = nullptr;
    QLabel *lblServerDateTime = nullptr;
    /// Panels 1 to 6: "USERID", the nurse, "BILLING DATE", the admission's
    /// billing date, "NOTICE DATE", the stored notice's date.
    ui::StatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *tmrServerDateTime = nullptr;

    // ---- The form and its load.
    void Form_Load();
    /// Applies the stored notice; false when the admission has none.
    bool Check_Notice();
    /// The buttons each stored status leaves open.
    static const dischargeOrder::StatusTable &statusTable();
    /// The admission history's medical fees, or the attending doctors'
    /// names where the hospital pre-fills them; failures give what was read.
    QString GetHBPSMedicalFees(const QString &idNum);
    /// The history's operation date and time as text ("" when none).
    QString GetHBPSOperationDate(const QString &idNum);
    /// The attending doctors' names, one per line, each ending in CR LF.
    QString GetAttendingDoctorNames();
    /// "DISCHARGE ORDER SLIP" in the report viewer, signed by the nurse who
    /// sent the order.
    void PrintDischargeOrderSlip(const modUserChecks::Signer &nurse);

    void optWithOperation_Click(int index);
    void optCovid_Click(int index);
    /// The range rule of a date picker, run on a change and when the focus
    /// leaves it: earliest the admission date; the ordered and operation
    /// dates no later than the server's date.
    void dtpOrder_Validate();
    void dtpBill_Validate();
    void dtpOperation_Validate();
    void Timer1_Timer();
    void tmrServerDateTime_Timer();

    // ---- The billing checklist.
    void LoadBillingCheckList();
    void mshFlexCheckList_Click();
    /// Replaces the admission's stored checklist with the items checked/done
    /// now (inside the send's transaction), in the name of the nurse who
    /// signed the send.
    void SaveBillingCheckList(const modUserChecks::Signer &nurse);
    /// The same replacement as statements of the send's batch.
    void addBillingCheckList(db::Batch &writes, const modUserChecks::Signer &nurse) const;

    // ---- Save, send, revoke and the small commands.
    void Command1_Click(int index);
    void cmdRevoke_Click();
    void chkNoPF_Click();
    void btnDischargeMedication_Click();
    void cmdAddPP_Click();
    void cmdSplitCharges_Click();
    void ReadRequireDcrInstructionsSetting();
    bool HasDischargeInstructions(const QString &idNum);
    bool AreDischargeInstructionsComplete(const QString &idNum);

    /// One check of the send, in its place in the order.
    using SendCheck = dischargeOrder::OrderCheck<frmHBPS>;
    /// The send's checks, first to last.
    static const std::vector<SendCheck> &sendChecks();

    bool CheckOxygenTanks();
    bool CheckPendingRequests();
    bool CheckUnpaidAssessments();
    bool CheckDischargeInstructions();
    bool CheckFinalDiagnosis();
    bool CheckMedicalFees();
    bool CheckAdministeredMedicines();
    bool CheckClaimForm4();
    bool CheckPatientProblems();

private:
    /// Colours as the form's colour numbers (blue-green-red; 0x80000005 the
    /// window colour, 0x8000000F the button face).
    static void setCaptionColor(QGroupBox *frame, qint64 number);
    static void setBackground(QWidget *box, qint64 number);

    void buildControls();
    void layOut();
    void connectHandlers();
    /// The picker ranges and values of an order not yet stored (server date
    /// and time, today as the earliest date).
    void setNewOrderDates();
    void setOperationEnabled(bool on, qint64 background);
    /// "No Medical Fees" in force: the fees emptied and closed to typing.
    void waiveMedicalFees();
    void upperCaseKeys(QPlainTextEdit *box);
    void showLoadFailure(const std::exception &error);
    void setCheckListPicture(int row, int picture);
    /// The notice's two date-and-time values from the form (ordered;
    /// operation).
    QDateTime orderedDateTime() const;
    QDateTime operationDateTime() const;
    /// Adds the notice with the status letter, in the name of the nurse who
    /// signed, to the save's batch.
    void addNotice(db::Batch &writes, const QString &status, const modUserChecks::Signer &nurse) const;
    /// Reads the server's clock for the notice and the order as stored now,
    /// in one trip before the save; an order billing took or revoked since
    /// the window read it is refused in the order's own words (true).
    bool refusedAsStoredNow();
    /// What the order's save and send rely on, in the order's words.
    QList<dischargeOrder::NoticeCondition> noticeConditions() const;
    /// The send's question and the nurse's signature; the signer, or none
    /// once the nurse answered No.
    std::optional<modUserChecks::Signer> validateUntilSigned(const QString &retryQuestion, int retryDefault);
    void saveOrder();
    void sendOrder();

    PatientInWork m_patient;
    std::unique_ptr<dischargeOrder::DischargeOrderFrame> m_frame;
    std::unique_ptr<dischargeOrder::BillingCheckList> m_checkList;
    QString m_name;
    QButtonGroup *m_operationGroup = nullptr;
    /// What the program last put in the operation box (the doctors' or the
    /// stored procedures): "No" clears that without a question.
    QString m_filledOperation;
    QButtonGroup *m_covidGroup = nullptr;
    /// The checklist's items as the opening read them with the notice.
    std::optional<db::Recordset> m_checkListItems;
    /// The notice's status letter as the opening read it (trimmed; empty
    /// for none).
    QString m_seenStatus;

    /// The window's saves: the order saved at the station and sent to
    /// billing (each with its notice, written inside it), and the revoke.
    /// Each closes the window once kept. The send brings the patient's
    /// medicine list up to date before its check of what was given: the
    /// list's own write, never her send.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_saveOrder = m_work.declareSave(QStringLiteral("frmHBPS.saveOrder"));
    const ui::WindowWork::Save m_sendOrder = m_work.declareSave(QStringLiteral("frmHBPS.sendOrder"));
    const ui::WindowWork::Save m_revoke = m_work.declareSave(QStringLiteral("dischargeOrder.revokeOrder"));
    const ui::WindowWork::Save m_medicineList = m_work.declareSave(records::kMedicineListUpdate);
};
