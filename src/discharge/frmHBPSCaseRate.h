#pragma once

// The case-rate discharge order ("Discharge Order"), for hospitals that bill
// the insurer by case rates: the final diagnoses as ICD and RVS codes tagged
// as first or second case rate, the doctors' professional fees, the
// operation, the order's dates, the billing checklist and remarks.
//
// The opener hands the patient over as a value (setPatient) and shows the
// form modally; every opening clears the form's state and loads the order
// anew: the stored notice and its status letter decide which of Save, Send
// and Revoke are open, and a notice billing has already taken over ("Y")
// closes the form.
//
// The members live in five files: the form and its regions
// (frmHBPSCaseRate.cpp); the load, the notice, the timers, the pickers, the
// options and the side buttons (frmHBPSCaseRateLoad.cpp); the final
// diagnoses, their tags and totals, which the form hands to its
// DiagnosisGrid (frmHBPSCaseRateDiagnoses.cpp); the doctors' fee lists,
// their roles, the billing checklist and the keys of the free-text boxes
// (frmHBPSCaseRateFees.cpp); and the save, the send and the revoke, whose
// writes are the CaseRateOrderStore's (frmHBPSCaseRateSend.cpp).

#include "discharge/BillingCheckList.h"
#include "discharge/CaseRateFeeList.h"
#include "discharge/CaseRateOrderStore.h"
#include "discharge/DischargeOrderFrame.h"
#include "discharge/DischargeOrderSteps.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace db {
class Batch;
}

namespace ui {
class FlexGrid;
class GridEntry;
class MenuArray;
}

namespace dischargeOrder {
class DiagnosisGrid;
}

class frmHBPSCaseRate : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHBPSCaseRate(QWidget *parent = nullptr);
    ~frmHBPSCaseRate() override;

    /// The patient the order is for, as the workspace loaded it.
    void setPatient(const PatientInWork &patient);
    const PatientInWork &patient() const { return m_patient; }
    /// Who signed to open the order where doctors have access to it: a
    /// doctor gets the doctor's order (set before the order is shown).
    void setOpenedBy(const QString &code) { m_openedBy = code.trimmed(); }
    /// The admission number and the patient's name, trimmed.
    QString IdNum() const { return m_patient.IdNum.trimmed(); }
    QString PName() const { return m_patient.DisplayName().trimmed(); }

    /// What one opening of the order knows besides its controls; cleared
    /// at every load.
    struct FormState
    {
        /// The last specific-description dialog was cancelled.
        bool blnCanceled = false;
        /// RecordStatus of the stored notice as the load read it (" " for a
        /// Null status); empty when there is none.
        QString strNoticeStatus;
        bool blnHasNotice = false;
        /// The minimum fees of the first and second case-rate doctors.
        qint32 lngCase1PF = 0;
        qint32 lngCase2PF = 0;
        bool blnRequireDcrInstructions = false;
        /// With HBPSDoctorAccess: the user the opener validated is a doctor.
        bool blnDoctorUser = false;
        /// A doctor may still change an order sent as final.
        bool blnDoctorCanEdit = false;
        /// "1" after "Yes" for Covid-19 only, "0" after "No"; empty until
        /// the nurse chooses.
        QString strCovidOnly;
    };
    FormState state;

    // ---- Final diagnosis (ICD).
    QGroupBox *fraICDDiagnosis = nullptr;
    ui::FlexGrid *mshflxICD = nullptr;
    QLineEdit *txtDiagEntry = nullptr;
    /// One search button beside each of the first nine diagnosis rows;
    /// button k stands beside row k + 1.
    std::vector<QPushButton *> cmdICDSearch;
    QLabel *lblHF = nullptr;
    QLabel *lblPF = nullptr;
    /// 0 "Total Hospital Fee      :", 1 "Total Professional Fee :".
    std::array<QLabel *, 2> Label12{};
    QLabel *lblTotalPHICLegend = nullptr;
    /// 0 "LEGEND:", 1 and 2 the first and second case-rate colours.
    std::array<QLabel *, 3> Label7{};
    QLabel *lblNote = nullptr;
    QFrame *Shape1 = nullptr;
    QGroupBox *fraCovid = nullptr;
    /// 0 "Yes", 1 "No".
    std::array<QRadioButton *, 2> optCovid{};
    QPushButton *cmdCommon = nullptr;

    // ---- Operation.
    QGroupBox *fraOperationZORV = nullptr;
    QCheckBox *chkNoOperation = nullptr;
    QLabel *lblWOperation = nullptr;
    /// 0 "Yes", 1 "No".
    std::array<QRadioButton *, 2> optWithOperation{};
    QPlainTextEdit *txtOperation = nullptr;
    ui::DatePicker *dtpOperation = nullptr;
    ui::DatePicker *dtpOperTime = nullptr;

    // ---- Billing checklist.
    QGroupBox *fraCheckList = nullptr;
    ui::FlexGrid *mshFlexCheckList = nullptr;
    std::array<QLabel *, 2> imgLegend{};
    /// 0 the guideline, 1 "Checked/Done", 2 "Pending", 3 "LEGEND:".
    std::array<QLabel *, 4> lblMessage{};

    // ---- Discharge information and remarks.
    QGroupBox *fraDcrInfo = nullptr;
    ui::DatePicker *dtpOrder = nullptr;
    ui::DatePicker *dtpOrderTime = nullptr;
    QLabel *lblAuto = nullptr;
    ui::DatePicker *dtpBill = nullptr;
    QGroupBox *fraRemarks = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;

    // ---- Professional fees.
    QGroupBox *fraGridPF = nullptr;
    QLabel *lblCase1 = nullptr;
    QLabel *lblcase2 = nullptr;
    /// 0 "Other Doctors:".
    std::array<QLabel *, 1> Label13{};
    /// The fee lists: the case rate 1 and case rate 2 doctors and the other
    /// doctors. Columns from 0: Doctor's ID, Doctor's Name, Amount; the
    /// other doctors' list also the role name (hidden). Data rows from row 1;
    /// each list draws its FeeLines (fees()).
    ui::FlexGrid *flxCaseRate1Dr = nullptr;
    ui::FlexGrid *flxCaseRate2Dr = nullptr;
    ui::FlexGrid *mshflxPF = nullptr;
    /// The entry boxes over the fee lists: a doctor code or an amount is
    /// typed into them.
    QLineEdit *txtCase1Dr = nullptr;
    QLineEdit *txtCase2Dr = nullptr;
    QLineEdit *txtEntry = nullptr;
    QPushButton *cmdResetDoctors = nullptr;
    /// The role legend: "Anesthesiologist", "Physician", "Surgeon",
    /// "Cardiologist", "Referral".
    std::array<QLabel *, 5> lblRoles{};
    QLabel *Label5 = nullptr;
    /// The Doctor Role menu, opened by a right-click on the other doctors'
    /// list once the roles were read; one item per active role.
    QMenu *mnuDocClass = nullptr;
    ui::MenuArray *mnuRoles = nullptr;

    // ---- The operation box, in a frame the nurse does not see. The
    // admission's posted operations are the order's list (postedOperations()).
    QGroupBox *fraNewOR = nullptr;
    QLineEdit *txtOREntry = nullptr;
    std::array<QPushButton *, 2> cmdEdit{};

    // ---- The free-text boxes of the older order.
    QGroupBox *fraOldDiagnosis = nullptr;
    QPlainTextEdit *txtMedDiagnosis = nullptr;
    QGroupBox *fraOldPF = nullptr;
    QLabel *lblMed = nullptr;
    QPlainTextEdit *txtMedicalFees = nullptr;

    // ---- Buttons, server time, status bar, timers.
    QPushButton *btnDischargeMedication = nullptr;
    QPushButton *cmdAddPP = nullptr;
    /// "SMS Doctor": the patient's doctors in SMS mode, to tell a doctor of
    /// the discharge order; shown when the hospital sends such notices.
    QPushButton *cmdSMSDoctor = nullptr;
    /// 0 "&Save", 1 "Send Final Discharge Order to Billing" (its enabled
    /// state is the order's edit lock), 2 "Close".
    std::array<QPushButton *, 3> Command1{};
    QPushButton *cmdRevoke = nullptr;
    QLabel *lblServerDateTime = nullptr;
    /// Panels 1 to 6: "USERID", the user, "BILLING DATE", the admission's
    /// billing date, "NOTICE DATE", the stored notice's date.
    ui::StatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *tmrServerDateTime = nullptr;

    // ---- The load and the notice.
    void Form_Load();
    /// Applies the stored notice; false when the admission has none.
    bool Check_Notice();
    /// The order's stored status on its buttons, read again after a save in
    /// doubt.
    void ReadOrderStatus();
    /// The buttons each stored status leaves open.
    static const dischargeOrder::StatusTable &statusTable();
    /// Whether a code is the RVS code of a posted operation (exactly,
    /// letter case counting).
    bool IsPostedProcedure(const QString &Code) const;
    /// The admission's posted operations, one blank line where none is
    /// posted; the diagnosis grid takes its procedures from them, and the
    /// operation box fills the first line.
    const std::vector<dischargeOrder::PostedOperation> &postedOperations() const { return m_postedOperations; }
    /// The operations recorded for the patient ("" when none or when the
    /// read failed, which is reported).
    QString GetClinicalOperations(const QString &HospNum);

    // ---- Timers, pickers, options, side buttons.
    void Timer1_Timer();
    void tmrServerDateTime_Timer();
    /// The range rule of a date picker, run on a change and when the focus
    /// leaves it: earliest the admission date; the ordered and operation
    /// dates no later than the server's date.
    void dtpOrder_Validate();
    void dtpBill_Validate();
    void dtpOperation_Validate();
    void optWithOperation_Click(int index);
    void optCovid_Click(int index);
    void btnDischargeMedication_Click();
    void cmdAddPP_Click();
    void cmdSMSDoctor_Click();
    void cmdCommon_Click();

    // ---- The fee lists (frmHBPSCaseRateFees.cpp). Grid kinds: 1 the other
    // doctors (mshflxPF, txtEntry), 2 the case rate 1 doctors
    // (flxCaseRate1Dr, txtCase1Dr), 3 the case rate 2 doctors
    // (flxCaseRate2Dr, txtCase2Dr).
    /// Enter in an entry box enters what it holds into the current cell of
    /// its list: in the doctor column a code is looked up (an unknown code
    /// or a doctor already listed is refused with a message) and the entry
    /// moves on to the amount, "0" opens the
    /// name for typing; an amount is entered with thousands separated, a
    /// case-rate doctors' total under its minimum refused. Other keys do
    /// nothing here.
    void txtEntry_KeyDown(int &KeyCode, int Shift);
    void txtCase1Dr_KeyDown(int &KeyCode, int Shift);
    void txtCase2Dr_KeyDown(int &KeyCode, int Shift);
    /// A click on a list lays its entry box over the clicked cell where the
    /// cell may be edited: the doctor column always, the name only of a
    /// doctor without code ("0"), the amount once the row has a name. Once
    /// the order was sent the other doctors' list takes no click; the
    /// case-rate doctors' lists, like the tags they follow, still do. False
    /// when a code typed and not entered keeps the box where it is.
    bool flxDx_Click(ui::FlexGrid *grid, QLineEdit *box);
    void mshflxPF_Click();
    void flxCaseRate1Dr_Click();
    void flxCaseRate2Dr_Click();
    /// Gives the whole current row of the other doctors' list the role's
    /// colour as text colour and writes the role in capitals into its role
    /// column; the current column stays.
    void ColorizeDx(const QString &strRole);
    /// The doctor search by role (frmSearchDx) for the current row of the
    /// professional-fee list: the chosen doctor is entered as if typed, and
    /// the row coloured for his role unless he was listed already.
    void SearchDoctorByRole(const QString &role = {}, const QString &searchKey = {});
    /// Fills the fee lists: the stored lists as stored, or else the
    /// admission's doctors and consultants without amounts, read in one
    /// trip. A failed read is reported and the order is not read whole
    /// (readWhole()): the lists stay as they were, and Save and Send stay
    /// shut.
    void LoadProfessionalFees();
    /// The lines of a fee list: the other doctors (mshflxPF), the case rate 1
    /// (flxCaseRate1Dr) or the case rate 2 doctors (flxCaseRate2Dr).
    dischargeOrder::FeeList &fees(const ui::FlexGrid *grid) const;
    /// A doctor of the other doctors' list without an amount: says so and
    /// answers true.
    bool HasDoctorWithoutFee();
    /// "Reset": after its question, deletes the admission's stored fee lists
    /// and lists the other doctors anew from the admission. Refused once the
    /// order was sent.
    void cmdResetDoctors_Click();
    /// The Doctor Role menu's item: the current other doctor takes its role.
    void mnuRoles_Click(int Index);
    void mshflxPF_MouseDown(int Button, int Shift, int x, int y);
    /// The role lookups; a failed read is reported and gives "" or 0.
    QString GetRoleID(const QString &role);
    qint32 GetRoleColor(const QString &role);
    QString GetDoctorPHICRole(const QString &code);
    QString GetRoleName(const QString &id);
    /// Enter looks the typed operation up among the operating room's
    /// procedures for the current posted-operation row; any other key
    /// empties that row.
    void txtOREntry_KeyDown(int &KeyCode, int Shift);
    /// The remarks take no key once the order was sent, and letters in
    /// capitals; so do the older fee and operation boxes.
    void txtRemarks_KeyDown(int &KeyCode, int Shift);
    void txtRemarks_KeyPress(int &KeyAscii);
    void txtMedicalFees_KeyPress(int &KeyAscii);
    void txtOperation_KeyPress(int &KeyAscii);

    // ---- The billing checklist (its own BillingCheckList does the work).
    void mshFlexCheckList_Click();
    dischargeOrder::BillingCheckList &checkList() const { return *m_checkList; }
    /// Whether the reads Save and Send write back over were read whole, this
    /// opening.
    bool readWhole() const { return m_work.readWhole(); }

    // ---- The final diagnoses (the grid's own work is its DiagnosisGrid's).
    dischargeOrder::DiagnosisGrid &diagnoses() const { return *m_diagnoses; }
    void LoadICDDiagnoses();
    void AddPostedProcedures();
    void ShowCaseRateTotals();
    void mshflxICD_Click();
    /// The search button beside the grid's visible row TopRow + Index.
    void cmdICDSearch_Click(int Index);
    void txtDiagEntry_KeyDown(int &KeyCode, int Shift);
    void txtDiagEntry_KeyPress(int &KeyAscii);
    void txtDiagEntry_KeyUp(int &KeyCode, int Shift);
    void txtMedDiagnosis_KeyPress(int &KeyAscii);
    void mshflxICD_MouseDown(int Button, int Shift, int x, int y);
    void mshflxICD_Scroll();

    // ---- Save, send and revoke (frmHBPSCaseRateSend.cpp).
    /// 0 "&Save", 1 "Send Final Discharge Order to Billing", 2 "Close".
    void Command1_Click(int Index);
    /// Reads whether the station wants the discharge instructions complete
    /// before a send (false where it cannot be read).
    void LoadRequireDcrInstructions();
    bool HasDischargeInstructions(const QString &IDNum);
    bool AreDischargeInstructionsComplete(const QString &IDNum);
    /// An oxygen tank of the admission is still open; errors pass to the
    /// caller.
    bool IsOxygenTankOpen(const QString &IDNum);
    /// Asks, validates with a reason, and has billing take the order back.
    void cmdRevoke_Click();

    /// The order as the form holds it now, to be saved or sent, signed by
    /// `signer`.
    dischargeOrder::CaseRateOrder orderToWrite(dischargeOrder::CaseRateOrder::Kind kind,
                                               const modUserChecks::Signer &signer) const;
    /// The order's write (Save and Send) as the window declares it.
    const ui::WindowWork::Save &orderWrite() const { return m_writeOrder; }
    /// The diagnosis grid's lines, their codes without blanks, as the
    /// checks and the write take them.
    std::vector<dischargeOrder::DiagnosisLine> diagnosisLines() const;

    /// One check of a save or a send, in its place in the order.
    using OrderCheck = dischargeOrder::OrderCheck<frmHBPSCaseRate>;
    /// The save's checks, first to last (the validation among them).
    static const std::vector<OrderCheck> &saveChecks();
    /// The send's checks, first to last; the patient problems and the
    /// validation follow them.
    static const std::vector<OrderCheck> &sendChecks();

    bool CheckBenefitsNotComputed();
    bool CheckNoticeNotProcessed();
    /// Tells a write refused because billing took the order meanwhile;
    /// true when it was.
    bool refusedAsProcessed(const std::optional<QString> &refusal);
    bool CheckICDCodesOnSave();
    /// Where only doctors save ICD/RVS entries, the signer must be one.
    bool CheckDoctorSigned(const modUserChecks::Signer &signer);
    bool CheckPendingRequests();
    bool CheckOxygenTank();
    bool CheckDischargeInstructions();
    bool CheckICDCodesOnSend();
    bool CheckDiagnosisEntered();
    bool CheckFirstCaseRateTagged();
    bool CheckDiagnosisText();
    bool CheckProfessionalFeesEntered();
    bool CheckCaseRate1Fees();
    bool CheckCaseRate2Fees();
    bool CheckFeesOfAllDoctors();
    /// Every fee entered is an amount within the hospital's limit.
    bool CheckFeesAreAmounts();
    bool CheckMedicalFeesText();
    bool CheckClaimForm();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void layOut();
    void connectHandlers();

    // The loaders of the fee lists, the checklist and the roles; the load
    // calls them in their places.
    /// The fee lists from the stored rows or from the admission, read in
    /// one trip; errors pass to the caller.
    void loadFeeLists();
    /// A doctor the admission names, with the list he opens in.
    struct AdmissionDoctor
    {
        QString code;
        QString name;
        bool caseRate1 = false;
    };
    /// What the fee lists are built from: whether the admission has lists
    /// stored (changes a Reset would delete), the stored lists with their
    /// grids, the admission's doctors in their listing order and its
    /// additional doctors.
    struct FeeListSources
    {
        bool stored = false;
        std::vector<std::pair<ui::FlexGrid *, db::Recordset>> storedLists;
        std::vector<AdmissionDoctor> doctors;
        std::vector<AdmissionDoctor> additional;
    };
    /// Adds the questions of the fee lists' sources to a caller's batch,
    /// which asks them in one trip with its own; answers how many it added.
    /// Without `storedLists` the stored lists themselves are not asked
    /// (Reset needs only whether there are any).
    int askFeeListSources(db::Batch &batch, bool storedLists = true);
    /// The sources from the answers of askFeeListSources(), from `first` on.
    FeeListSources feeListSourcesOf(const QList<db::Recordset> &answers, qsizetype first, bool storedLists = true);
    /// The sources read alone, in one trip; errors pass to the caller.
    FeeListSources readFeeListSources(bool storedLists = true);
    /// The fee lists shown from their sources.
    void showFeeLists(const FeeListSources &sources);
    void showStoredFeeLists(const FeeListSources &sources);
    std::vector<AdmissionDoctor> admissionDoctorsOf(const db::Recordset &row) const;
    QStringList admissionDoctorColumns() const;
    void addAdmissionDoctors(const std::vector<AdmissionDoctor> &doctors);
    void AddDoctorToFeeGrid(const QString &code, const QString &name, dischargeOrder::FeeList &list, int kind);
    void AppendAdditionalDoctor(const QString &code, const QString &name);
    void LoadPHICDxRoles();
    void connectFeeHandlers();
    void connectOrderHandlers();
    void saveOrder();
    void sendOrder();
    /// The refusal of the first ICD code of the diagnoses the hospital's
    /// lists do not know; none when every one is known.
    std::optional<QString> unknownICDCode() const;
    /// A case-rate doctor with no fee (a tag emptied it, or none was
    /// entered): the send asks whether it goes without, No the default.
    /// True = go on.
    bool mayGoWithoutCaseRateFees();
    /// The send's question and the signature: "Yes" to the retry after a
    /// failed signature asks the question again. None when the nurse
    /// stopped.
    std::optional<modUserChecks::Signer> confirmAndSignSend();
    /// The order needs its final diagnosis, its professional fees: the
    /// hospital's rule, unless the admission's package is exempt.
    bool diagnosisRequired() const;
    bool feesRequired() const;
    bool exemptPackage() const;
    /// A case-rate doctors' list total under its minimum: says so.
    bool refuseCaseRateFees(const std::vector<dischargeOrder::FeeLine> &lines, qint32 minimum, int caseRate) const;
    /// The order may still be changed: its Send button is enabled.
    bool orderEditable() const;
    QLineEdit *entryBoxOf(const ui::FlexGrid *grid) const;

    /// Clears the fee lists and the posted operations and gives them their
    /// columns; the diagnosis grid too, with the description layout where
    /// the hospital uses it.
    void layOutFeeGrids();
    /// The fee lists' Amount column: the box over its cell shows the largest
    /// fee the hospital takes whole.
    int amountColumnTwips() const;
    void layOutDiagnosisGrid(bool descriptionLayout);
    /// What the order's opening reads of the admission, asked in one trip:
    /// the fee lists' sources, the posted operations, the stored diagnoses,
    /// the stored notice with the admission's final diagnosis, and the
    /// billing checklist, each where the hospital's settings show it.
    struct OpeningReads
    {
        std::optional<FeeListSources> fees;
        std::optional<db::Recordset> postedOperations;
        std::optional<std::pair<db::Recordset, db::Recordset>> diagnoses;
        db::Recordset notice;
        db::Recordset history;
        std::optional<db::Recordset> checkList;
    };
    OpeningReads readOpening(bool zorv);
    /// Applies a stored notice as Check_Notice() does, with the admission's
    /// final diagnosis for an admission without one.
    bool showNotice(const std::optional<dischargeOrder::StoredNotice> &notice, const db::Recordset &history);
    /// Whether the user who opened the order is a doctor.
    bool openedByDoctor() const;
    void PlaceICDSearchButtons();
    /// Gives each data row in view its search button beside it.
    void positionICDSearchButtons();
    /// Makes search buttons up to `count`, hidden.
    void ensureICDSearchButtons(std::size_t count);
    void setOperationEnabled(bool on, qint64 background);
    void makeDiagnosisGrid();
    /// Wires a search button to its row.
    void connectSearchButton(std::size_t index);
    /// The steps of the load that read the database, in their order.
    void loadOrder();

    /// Answers true only when the doctor entered was refused as already
    /// listed.
    bool EnterDoctorCode(int &KeyCode, dischargeOrder::FeeList &list, QLineEdit *box, int kind);
    /// Whether a doctor code stands in a fee list already, row `row` of the
    /// list of `kind` excepted: a doctor of the other doctors' list may stand
    /// in no other list, while the same doctor may be case rate 1 and case
    /// rate 2 doctor at once.
    bool IsDoctorListed(const QString &code, int row, int kind) const;
    int FilterEntryKey(int KeyAscii, const ui::FlexGrid *grid) const;
    void CopyEntryToCell(dischargeOrder::FeeList &list, QLineEdit *box);
    /// A doctor's code typed over a row's and not entered: the save, the
    /// send or a click on another cell says so, naming the row, and puts the
    /// nurse back on the box. A click on the code's own cell (`clicked` at
    /// its row) goes on typing it.
    bool refusesUnenteredCode(const ui::FlexGrid *clicked = nullptr);
    /// The row whose code the list's box holds typed and not entered (0:
    /// none).
    int unenteredCodeRow(const dischargeOrder::FeeList &list) const;
    /// Puts the list's current cell back on the cell its shown box lies over.
    void returnGridToBox(ui::FlexGrid &grid, const QLineEdit *box);
    /// A key down in a list's box: Escape takes back a code not entered,
    /// Enter enters the box's cell.
    void FeeBoxKeyDown(int &KeyCode, dischargeOrder::FeeList &list, QLineEdit *box, int kind);
    void ClearOperationRow();
    /// Lays the entry box over a cell, showing its line's text.
    void PositionEntryBox(int col, int row, const dischargeOrder::FeeList &list, QLineEdit *box);
    /// The typing rules of a fee list's box.
    ui::GridEntry &feeEntry(const ui::FlexGrid *grid) const;

    PatientInWork m_patient;
    QString m_openedBy;
    std::unique_ptr<dischargeOrder::DischargeOrderFrame> m_frame;
    QButtonGroup *m_operationGroup = nullptr;
    /// What the program last put in the operation box (the recorded or
    /// stored procedures): "No" clears that without a question.
    QString m_filledOperation;
    QButtonGroup *m_covidGroup = nullptr;
    /// The row each shown search button stands beside, button by button.
    std::vector<int> m_searchButtonRows;
    /// The buttons are placed again once the resized grid is laid out.
    bool m_searchButtonsDue = false;
    std::vector<dischargeOrder::PostedOperation> m_postedOperations;
    std::unique_ptr<dischargeOrder::DiagnosisGrid> m_diagnoses;
    std::unique_ptr<dischargeOrder::BillingCheckList> m_checkList;
    std::unique_ptr<dischargeOrder::FeeList> m_otherFees;
    std::unique_ptr<dischargeOrder::FeeList> m_case1Fees;
    std::unique_ptr<dischargeOrder::FeeList> m_case2Fees;
    /// The typing rules of the fee lists' boxes, in the lists' order: other
    /// doctors, case rate 1, case rate 2.
    std::array<ui::GridEntry *, 3> m_feeEntries{};
    /// The Doctor Role menu holds the roles read at the load.
    bool m_rolesLoaded = false;

    /// The window's saves. The order's write (Save and Send) follows the
    /// window: a doubt reads the order's stored status again (a kept send
    /// shuts Save and Send), the entries kept as typed. The revoke and the
    /// reset of the fee lists stand apart from it; the revoke writes back
    /// nothing the opening read, the reset deletes the fee list it read.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_writeOrder = m_work.declareSave(QStringLiteral("dischargeOrder.writeCaseRateOrder"));
    const ui::WindowWork::Save m_revokeOrder =
        m_work.declareSave(QStringLiteral("dischargeOrder.revokeCaseRateOrder"), ui::WindowWork::Doubt::Apart,
                           ui::WindowWork::WritesBack::Apart);
    /// The reset deletes the fee list she saw, held as the order holds it.
    const ui::WindowWork::Save m_resetDoctors =
        m_work.declareSave(QStringLiteral("frmHBPSCaseRate.cmdResetDoctors_Click"), ui::WindowWork::Doubt::Apart);
};
