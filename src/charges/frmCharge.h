#pragma once

// Post Charges: the nurse types chargeable items (medicines, supplies,
// services, doctors' fees, oxygen), one a row, into the entry grid and
// saves them as one charge slip; the patient's posted charges are listed
// below. The opener says whether the charges go to an admitted patient or
// are late charges to a discharged one (receivable mode), hands over the
// patient as a value, names the posting station (DeptCode), loads the
// departments whose items may be charged into lvwDepartments and shows the
// form modally. Header boxes only show the patient; nothing reads them back.
//
// The entry grid shows one charges::ChargeLine a row: 0 the row number,
// 1 department code, 2 item code, 3 description, 4 quantity, 5 unit price,
// 6 amount and, where the hospital asks for dosages, 18 the dosage ID. The
// rest of a line (stock location, AR code, list and package prices, the
// oxygen readings or the price approver, package, specimen, fixed-rate
// flag, the row's stat answer) lives in the line's fields; the grid's
// columns 7 to 21 other than the dosage hold nothing and keep the grid's
// layout.

#include "charges/ChargeLineSteps.h"
#include "charges/ChargeSaveChecks.h"
#include "charges/PatientHeaderForm.h"
#include "charges/PostedChargeList.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QHash>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class clsPatientSearch;
struct clsRates;

namespace ui {
class EntryGrid;
class FlexGrid;
class ListChoice;
class GridEntry;
struct NumberKind;
class ListView;
}

class frmCharge : public PatientHeaderForm
{
    Q_OBJECT
public:
    explicit frmCharge(QWidget *parent = nullptr);

    /// The entry grid's columns (see the file comment): the shown fields,
    /// the first of the blank columns after the amount, and the last, as
    /// wide as a code.
    enum EntryColumn {
        colNumber = 0, colDept = 1, colItem = 2, colDescription = 3, colQuantity = 4, colUnitPrice = 5,
        colAmount = 6, colFirstBlank = 7, colDosage = 18, colLastBlank = 21, EntryColumnCount = 22
    };
    /// The longest department code the department box takes.
    static constexpr int kDepartmentCodeLength = charges::kDepartmentCodeLength;
    /// A row of the entry grid.
    using Line = charges::ChargeLine;

    // ---- What the openers set before the form shows.
    /// False for charges to an admitted patient, true for late charges.
    void setReceivableMode(bool receivable) { m_receivableMode = receivable; }
    bool receivableMode() const { return m_receivableMode; }
    /// The posting station's code, kept trimmed.
    void setDeptCode(const QString &deptCode)
    {
        m_deptCode = deptCode.trimmed();
        m_steps->rules().arStation = m_deptCode;
    }
    QString deptCode() const { return m_deptCode; }
    /// The patient charged; the header's admission, hospital number, name,
    /// room and dates show it.
    void setPatient(const PatientInWork &patient);
    const PatientInWork &patient() const { return m_patient; }
    /// The patient that the patient-search component holds now (the
    /// workspace's open patient, or the late-charge search's choice).
    static PatientInWork patientFrom(clsPatientSearch &search);
    /// Shows the rest of the header (doctors, birth date, age, blood type,
    /// civil status, diagnosis) from the admission the component holds.
    void showHeader(clsPatientSearch &search);
    /// Lists the departments whose items the station charges.
    void LoadDepartments(const QString &stationID);

    // ---- Controls.
    /// The departments whose items may be charged ("Code", "Department").
    ui::ListView *lvwDepartments = nullptr;
    /// The charges about to be saved, one a row from row 1, ending in one
    /// blank row; column 6 holds quantity times unit price.
    ui::FlexGrid *mshflexEntry = nullptr;
    /// The one entry box, laid over the current cell of mshflexEntry.
    QLineEdit *txtEntry = nullptr;
    /// The prompt of the current column.
    QLabel *lblMessage = nullptr;
    QGroupBox *fraEntry = nullptr;
    /// "List of Charges Entered": the patient's posted charges.
    QGroupBox *fraList = nullptr;
    ui::FlexGrid *mshflexList = nullptr;
    QLineEdit *txtMessage = nullptr;
    /// 0 "Reprint", 1 "Revoke" a posted charge.
    std::array<QPushButton *, 2> cmdOption{};
    /// 0 "&Save", 1 "View &Packages", 2 "&Close", 3 "&Refresh ",
    /// 4 "&Delete (F3)", 5 "&Ignore All".
    std::array<QPushButton *, 6> Command1{};
    /// Command1(2), the form's close button.
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdExpand = nullptr;
    /// The patient-fund figures (one hospital shows them).
    QPushButton *cmdCDF = nullptr;
    /// "Oxygen Tank  Status" with the colours of open and closed tanks.
    QGroupBox *frOxLegend = nullptr;
    QPushButton *cmdCloseTank = nullptr;
    /// The note on revoking charges, where the oxygen legend is not shown.
    QLabel *lblLabelPost16 = nullptr;
    /// The package items the package picker works on; never shown here.
    ui::FlexGrid *mshflexPackageItems = nullptr;

    // ---- Form-level state, as long as the form object.
    bool ChargeListExpanded = false;
    /// The inventory switch 89, read afresh at every opening.
    bool InventorySwitch89 = false;

    // ---- The entry grid.
    void InitEntryGrid();
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void ShowColumnPrompt(int col, int row);
    /// The quantity the box takes on `line`: whole units, or parts where
    /// the line may be charged in parts.
    bool IsLockedColumn(int col) const;
    bool IsEntryRowComplete(int row) const;
    void AddEntryRowIfComplete(int row);
    /// Deletes the grid's current row after the nurse confirms.
    void DeleteEntryRow();
    bool EntryRowHasData(int row) const;
    bool IsPackageRow(int row) const;
    /// The lines of the entry grid.
    const charges::ChargeLines &lines() const { return *m_lines; }
    charges::ChargeLines &lines() { return *m_lines; }
    /// The entry box's rules for the current column; the quantity and
    /// price steps build on it.
    ui::GridEntry &entry() const;

    // ---- Typing into the entry box (Enter runs the current column's step).
    void txtEntry_GotFocus();
    void txtEntry_KeyPress(int &keyAscii);
    void txtEntry_KeyDown(int &keyCode, int shift);
    /// The code is one of the listed departments, compared exactly.
    bool IsDepartmentListed(const QString &code) const;
    /// Another data row of the current row's department holds the item.
    bool IsDuplicateItem(const QString &code) const;
    /// True (after telling the nurse) when the item or service is kept from
    /// patients on cash basis.
    bool CheckCashBasisRestriction(const QString &itemID, const QString &revenueID);
    /// The unit price of a service or heart-station exam for the patient
    /// charged: the code table's rate of the patient's rate letter, the
    /// HMO table price by room class, or the room class's table price for
    /// a letter outside "A" to "I". Nothing when a lookup failed (the
    /// nurse has been told).
    std::optional<double> ServiceRate(const clsRates &rates, const QString &department, const QString &item);

    // ---- The list of posted charges.
    /// Reversal lines (a quantity beginning with "-") in red.
    void HighlightNegativeCharges();
    /// Every listed row gets an unmarked box in the mark column.
    void InitMarkColumn();
    /// A click in the mark column marks or unmarks the row for revoking.
    void ToggleChargeMark();
    /// Marks or unmarks the current row for revoking (the click on its box,
    /// or Enter on the row).
    void ToggleCurrentChargeMark();
    bool NoChargeMarked() const;
    /// True (after telling the nurse) when the charge's total is already
    /// zero: mode 0 revoking, 1 editing a result.
    bool VerifyChargeAmount(const QString &IDNum, const QString &ItemID, const QString &RefNum,
                            const QString &RevenueID, int mode);
    /// Package rows of the entry grid in their colour, prices hidden where
    /// the hospital hides them.
    void MarkPackageRows();
    void HidePackagePrices();
    void mshflexList_Click();
    void mshflexList_DblClick();
    /// Enter on a posted charge revokes it, or marks it where charges are
    /// revoked by their marks, as the form's note tells the nurse.
    void mshflexList_KeyPress(int &keyAscii);
    void mshflexList_MouseDown(int button, int shift, int x, int y);
    void mnuEditResult_Click();
    QMenu *mnuPop = nullptr;
    QAction *mnuEditResult = nullptr;

    // ---- Oxygen tanks.
    bool HasOpenTank(const QString &IDNum);
    bool IsTankClosed(const QString &RefNum, const QString &IDNum, bool silent);
    /// The admission's tanks by their charge slip (lookups::codeKey()),
    /// each with whether it is still open: read once for the whole list.
    /// None on a failed read.
    QHash<QString, bool> TankSlips(const QString &IDNum);
    /// Whether a tank row of the admission names the charge slip (open or
    /// closed), answered from its tanks read once (TankSlips()).
    static bool IsTankCharge(const QHash<QString, bool> &tanks, const QString &RefNum);
    void ColorTankRows();
    void cmdCloseTank_Click();
    /// The save's step for a tank line: opens the tank under the slip in
    /// the name of the nurse who signed (`user`), in the save's batch; true
    /// when the row opens one (the nurse is told after the save).
    bool OpenTank(const Line &line, const QString &slip, const QString &when, const QString &user, db::Batch &batch);
    /// The save's step for an oxygen line charged by PSI readings, in the
    /// save's batch.
    void RecordPSIReadings(const Line &line, const QString &slip, const QString &user, db::Batch &batch);

    // ---- Saving under one charge slip, and the slip's printout.
    /// Save: checks every row, asks, validates the nurse, then posts every
    /// complete row under one new charge-slip number in one transaction,
    /// prints the slip and starts a new grid.
    void SaveCharges();
    /// The writing part of Save, once the checks passed and `signer`
    /// signed: every complete row under one new number in her name, the
    /// printout, a new grid and the list reloaded.
    void PostEntryRows(const modUserChecks::Signer &signer);
    /// Which of the lines are services of the heart station's section,
    /// asked in one batch. A read that fails is shown, and the lines post
    /// without their heart-station record.
    static std::vector<bool> IsHeartStationItem(const std::vector<Line> &lines);
    /// Prints the staged lines of a slip: the original after a save, in the
    /// name of the nurse who signed it, or a reprint with the posting time
    /// and poster of the listed line.
    void PrintChargeSlip(bool reprint, const QString &slip, const QString &when, const QString &postedBy,
                         const modUserChecks::Signer &signer = {});
    /// 0 "Reprint" the listed line's slip, 1 "Revoke".
    void cmdOption_Click(int index);

    // ---- Revoking posted charges.
    /// Revokes the list's current line after its checks and the nurse's
    /// re-validation.
    void RevokeCharge();
    /// Revokes every marked line under one validation.
    void RevokeSelectedCharges();

    // ---- Handlers.
    void Form_Load();
    void lvwDepartments_DblClick();
    void cmdExpand_Click();
    void cmdCDF_Click();
    void Command1_Click(int index);
    /// "View &Packages": the package picker fills the entry grid with the
    /// chosen package's items (where the hospital asks, only for a patient
    /// admitted under a package).
    void ViewPackages();
    /// Leaves the form once the nurse confirms.
    void cmdClose_Click();
    /// Rebuilds the list of posted charges; runs at every activation of the
    /// form (its first show and every return from a dialog opened over it).
    void ListPostedCharges();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Post Charges' own rules for the charge-line steps.
    charges::ChargeLineRules entryLineRules();
    void enterCell();
    /// The box's maximum length follows the column.
    void txtGotFocus(int col);

    /// The checks of Save before anything is written (the lines'
    /// checks of charges::chargeSaveRefusal()), with the question and the
    /// nurse's signature: the signer, or none when the save is not to go on.
    std::optional<modUserChecks::Signer> saveChecks();
    /// The limits the save asks again inside it (charges::SaveLimits): the
    /// room her lines were priced at (not for a late charge), the stock and
    /// the credit line where the hospital checks it.
    charges::SaveLimits limitsInSave() const;
    /// The nurse's signature with a reason, right "22" (and at one
    /// hospital right "38"), and the supervisor where one must approve:
    /// who the revoke is written under, or none.
    std::optional<postedChargeList::Revoker> revokeAuthorized();
    /// The signature and approval of revokeAuthorized, as the nurse gave them.
    std::optional<postedChargeList::Revoker> revokeSigned();
    /// A posted line as the list showed it when the nurse chose it.
    using PostedLine = postedChargeList::PostedLine;
    PostedLine postedLine(int row) const;
    /// True (after telling the nurse) when the listed line may not be
    /// revoked: a package item where those stay, or a package already
    /// revoked.
    bool revokeRefused(const PostedLine &line);
    /// Writes the counter-entries of one posted line in one transaction,
    /// after reading its total again inside it: false (nothing written) when
    /// the line was revoked meanwhile.
    bool revokeLine(const PostedLine &line, const postedChargeList::Revoker &by);
    /// Adds the statements of one complete line of the save to the save's
    /// batch, under the slip, in the name of the nurse who signed (`user`);
    /// `inventoryTypes` holds the type of each location of the save's lines,
    /// `heartStation` whether the line is a heart-station service.
    void postLine(const Line &line, const QString &slip, const QString &when, const QString &user,
                  QStringList &tanksOpened, const QHash<QString, QString> &inventoryTypes, bool heartStation,
                  db::Batch &batch);
    /// Enter's step of the column, without moving on: true when the line
    /// took what the box holds.
    bool enterStep(int col);
    void acceptedPath(int col);
    void moveRow(int direction);
    /// The current cell moves to `col` of the current row, with the box.
    void cursorTo(int col);

    bool m_receivableMode = false;
    /// The posted list's last read met an error: set while it reads, so a
    /// read that fails leaves it set.
    bool m_postedListFailed = false;
    /// Whether she chose a line of the posted list since it was read.
    ui::ListChoice *m_listChoice = nullptr;
    QString m_deptCode;
    PatientInWork m_patient;
    ui::EntryGrid *m_entry = nullptr;
    /// The entry grid's lines (owned by m_entry).
    charges::ChargeLines *m_lines = nullptr;
    /// The steps of the Enter key, by column, over the entry grid's lines.
    std::unique_ptr<charges::ChargeLineSteps> m_steps;
    /// The window's saves and what follows them.
    ui::WindowWork m_work{this};
    /// Save: every complete row under one new charge slip. Its doubt asks at
    /// Save and reads the posted charges again.
    const ui::WindowWork::Save m_post = m_work.declareSave(QStringLiteral("frmCharge.PostEntryRows"));
    /// Revoke: one posted line's counter-entries, a part the list does not
    /// follow as a save of its own.
    const ui::WindowWork::Save m_revokeLine =
        m_work.declareSave(QStringLiteral("frmCharge.revokeLine"), ui::WindowWork::Doubt::Apart);
    /// Close Tank: the open tank closed and its pipe oxygen computed.
    const ui::WindowWork::Save m_closeTank =
        m_work.declareSave(QStringLiteral("frmCharge.cmdCloseTank_Click"), ui::WindowWork::Doubt::Apart);
    /// Reprint: the slip's lines staged again for its printout.
    const ui::WindowWork::Save m_reprintSlip =
        m_work.declareSave(postedChargeList::kReprintChargeSlip, ui::WindowWork::Doubt::Apart);
};
