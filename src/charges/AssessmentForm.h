#pragma once

// The two assessment windows (the cash assessment of the station's charges
// and the assessment for the clinical departments) are one form: the
// patient header, the entry grid with its floating box, the department
// list, and under them the admission's earlier assessments, from which an
// unpaid one is revoked. What the twins word or size apart is one table,
// AssessmentKind, that each hands to this base.
//
// The entry grid's columns:
//   0 line number          7  stock location (stocked items)
//   1 department code      8  receivable (AR) code
//   2 item code            9, 10 not used
//   3 description          11 oxygen: "1" a line charged by PSI readings
//   4 quantity             12-14 oxygen: first and last reading, tank
//   5 unit price           15 cash: fixed-rate flag; clinical: specimen
//   6 amount               16 clinical: remarks; 17 clinical: fixed-rate flag
//
// The list of assessments shows the status procedure's rows as they come;
// the form reads column 1 (the assessment the revocation names), 5 (the
// text of the revocation question) and 11 (the status).

#include "charges/AssessmentSave.h"
#include "charges/ChargeLineSteps.h"
#include "charges/PatientHeaderForm.h"
#include "platform/db/Recordset.h"
#include "startup/PatientInWork.h"

#include <QHash>
#include <QVector>

#include <array>
#include <memory>
#include <optional>

class QGroupBox;
class clsDrug;
struct clsRates;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class EntryGrid;
class FlexGrid;
class ListChoice;
class ListView;
}

/// Where the cash and the clinical assessment differ.
struct AssessmentKind
{
    const char *formName;
    QString caption;
    /// Columns of the entry grid; the last keeps the grid's default width.
    int entryColumns;
    /// The blank columns from 7 to 10 are a twip wide, from 11 to this one
    /// hidden; the rest keep the grid's default width.
    int lastHiddenColumn;
    /// A complete line has a price and amount above zero (cash), or merely
    /// something in every cell (clinical).
    bool positiveAmounts;
    /// Leaving a cell of a complete line adds the next line (cash only; the
    /// clinical form adds lines from its keys).
    bool addsLineOnLeave;
    QString note;
    QString ignoreQuestion;
    QString ignoreTitle;
    QString closeQuestion;

    // ---- The list of assessments.
    QString statusProcedure;
    QString noAssessments;
    QVector<int> listWidths;
    QString reprintCaption;
    QString revokeCaption;
    /// The cash list puts its first row current after a load.
    bool selectsFirstRow;
    /// No to the revocation question reloads the list (clinical).
    bool reloadsOnNo;
    QString alreadyRevoked;
    QString alreadyProcessed;
    QString validateAgain;
    QString noRevokeRight;

    // ---- Keying a line.
    /// Cash lines: an inactive item is refused, the department's receivable
    /// code is kept, and an oxygen line without a reading is one unit.
    bool cashLines;
    /// The same item typed again by its code (empty: the list's words).
    QString sameItemTyped;
    /// A line priced at zero while prices are hidden from the nurse.
    QString zeroPrice;

    // ---- Saving and printing.
    /// The clinical form: its lines carry remarks and a specimen, pharmacy
    /// slips may be numbered apart, and its slip names the remarks.
    bool clinical;
    /// Save with one line and no description.
    QString blankCharge;
    /// Asked when the nurse's validation fails (Yes: validate again).
    QString saveValidateAgain;
    int saveValidateIcon;
    QString saveValidateTitle;
    /// Reprint of a revoked assessment.
    QString reprintRevoked;
};

class AssessmentForm : public PatientHeaderForm
{
    Q_OBJECT

public:
    /// The entry grid's columns: the shown fields of a line, then blank
    /// columns up to AssessmentKind::entryColumns that keep the grid's
    /// layout.
    enum EntryColumn {
        colNumber = 0, colDept = 1, colItem = 2, colDescription = 3, colQuantity = 4, colUnitPrice = 5,
        colAmount = 6, colFirstBlank = 7, colFirstHidden = 11
    };
    /// A line of the entry grid; the clinical form keeps its specimen and
    /// remarks, the cash form the receivable code.
    using Line = charges::ChargeLine;
    /// The list columns the form reads.
    enum ListColumn {
        lcAssessment = 1, lcDepartment = 3, lcQuestion = 5, lcNumber = 6, lcPreparedBy = 8, lcDate = 9, lcStatus = 11,
        lcRemarks = 12
    };

    const AssessmentKind &kind() const { return m_kind; }

    /// The patient assessed; the header boxes show it, nothing reads them back.
    void setPatient(const PatientInWork &patient);
    const PatientInWork &patient() const { return m_patient; }

    // ---- Controls.
    /// The departments whose items may be assessed ("Code", "Department");
    /// the opener fills it.
    ui::ListView *lvwDepartments = nullptr;
    /// The station's code; shown only, never read back.
    QLabel *lblDeptCode = nullptr;
    QGroupBox *fraCharges = nullptr;
    ui::FlexGrid *mshflexEntry = nullptr;
    /// The one entry box, laid over the cell being edited.
    QLineEdit *txtEntry = nullptr;
    /// What to type in the column being edited.
    QLabel *lblMessage = nullptr;
    QLabel *lblNote = nullptr;
    /// "List of Assessments Entered".
    QGroupBox *fraList = nullptr;
    ui::FlexGrid *mshflexList = nullptr;
    /// Shown over the list while it is empty.
    QLineEdit *txtMessage = nullptr;
    /// 0 "&Save", 1 "&Ignore All", 2 "&Close", 3 "&Refresh", 4 "&Delete".
    std::array<QPushButton *, 5> Command1{};
    /// 0 Reprint, 1 Revoke the list's chosen assessment.
    std::array<QPushButton *, 2> cmdOption{};
    /// Command1(2).
    QPushButton *cmdClose = nullptr;
    /// The patient-fund figures (one hospital shows them).
    QPushButton *cmdCDF = nullptr;

    // ---- The entry grid.
    /// The grid back to one numbered blank line with the box over its
    /// department, the settings read afresh (the load, Ignore All).
    void InitEntryGrid();
    /// The box over the cell, with the column's hint, unless the cell is
    /// locked or its line lacks the department (columns 2 on) or the
    /// description (columns 4 on); the box's text becomes the cell's.
    void PlaceEntryBox(int col, int row);
    bool IsLockedColumn(int col) const;
    bool IsRowComplete(int row) const;
    /// Appends a numbered blank line when the line (and the last one) is complete.
    void AddEntryRow(int row);
    /// The code is one of the listed departments, compared exactly.
    bool IsListedDepartment(const QString &code) const;
    /// Deletes the grid's current line after the nurse confirms (F3, Delete).
    void DeleteEntryRow();
    /// Another line of the current line's department holds the item; the
    /// last line is never compared.
    bool IsDuplicateItem(const QString &itemCode) const;
    bool RowHasEntries(int row) const;
    /// The box's rules underneath the grid (the line steps build on it).
    ui::EntryGrid &entryGrid() const { return *m_entry; }
    charges::ChargeLineSteps &steps() const { return *m_steps; }
    /// The lines of the entry grid.
    charges::ChargeLines &lines() const { return *m_lines; }

    // ---- Handlers.
    void Form_Load();
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void mshflexEntry_Scroll();
    void txtEntry_KeyPress(int &keyAscii);
    /// Enter runs the step of the current column and moves on; Up and Down
    /// change lines.
    void txtEntry_KeyDown(int &keyCode, int shift);
    void lvwDepartments_DblClick();
    void Command1_Click(int index);
    void cmdOption_Click(int index);
    void cmdCDF_Click();

    // ---- The list of assessments.
    /// Reloads the admission's assessments (every activation, Refresh, a
    /// revocation).
    void LoadAssessmentList();
    void mshflexList_Click();
    /// Revokes the list's chosen assessment after its checks, the question
    /// and the re-validation of a nurse holding the right to revoke.
    void mshflexList_DblClick();
    /// Enter on a row: the same as the double-click.
    void mshflexList_KeyPress(int &keyAscii);

    // ---- Saving and printing.
    /// Save: the checks in order, the requesting doctor and the acting
    /// nurse, every complete line under one new number, the slip, the list.
    void SaveAssessment();
    /// Reprint of the list's current row, validated, as the reprinted copy.
    void ReprintAssessment();
    /// What a slip says beyond the patient.
    struct AssessmentSlip
    {
        QString number;
        QString when;
        QString printedBy;
        QString preparedBy;
        QString preparedByName;
        QString copy;
        QString remarks;
    };
    /// Stages the slip's lines, unless `staged` (its save staged them), and
    /// shows it in the report viewer.
    void PrintAssessmentSlip(const AssessmentSlip &slip, const QString &caption, bool staged = false);
    /// Stages the slip's lines, unless `staged`, and opens its printout
    /// (modStart::Report) with what it says beyond the patient.
    void OpenAssessmentSlip(const AssessmentSlip &slip, bool staged);

protected:
    AssessmentForm(AssessmentKind kind, QWidget *parent);
    /// True (after telling the nurse) when the grid mixes what the hospital
    /// numbers apart; the clinical form's pharmacy rule.
    virtual bool PharmacyMixRefused() { return false; }
    /// Every line is one the hospital numbers apart as pharmacy.
    virtual bool PharmacyOnly() const { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The save's checks, questions and validation; false stops the save.
    bool saveChecks();
    /// What follows a kept save, read in one trip right after it: the
    /// settings the new grid is laid out by, the slip's rows where it was
    /// opened (modStart::Report) and the list of assessments, each kept for
    /// its step of the save (InitEntryGrid, the slip, LoadAssessmentList).
    /// When the trip fails nothing is kept: each step reads on its own and
    /// tells its own failure, as it would have.
    void readAfterSave(bool slipOpened);
    /// The settings' answers (modStart::AskHospitalSettings) read after a
    /// save, for the next InitEntryGrid of the same save.
    std::optional<QList<db::Recordset>> m_settingsRead;
    /// The list's rows read after a save, for the next LoadAssessmentList
    /// of the same save.
    std::optional<db::Recordset> m_listRead;
    charges::ChargeLineRules entryLineRules();
    /// The unit price of a stock item for the patient assessed.
    QString stockPrice(const clsDrug &drug, const QString &department) const;
    /// The clinical quantity rule: a laboratory exam up to its maximum and
    /// within the stock; the other departments above zero and whole.
    lookups::QuantityCheck clinicalQuantity(const charges::ChargeLine &line, const QString &typed);
    /// While the save checks its lines: the most of every laboratory exam
    /// among them, read once for all (by the exam's codeKey()).
    std::optional<QHash<QString, double>> m_labMostForSave;
    /// A clinical oxygen line once read: the consumed PSI, or no quantity
    /// and one unit without a reading.
    void clinicalPSIPricing(int row, int consumed);
    /// The item column: a stocked department's medicine or supply, or the
    /// exams, services and doctors' fees of the others.
    bool itemStep();
    /// A department without a stock location: the cash form's heart-station
    /// exam, doctor's fee or other revenue, the clinical form's chain.
    bool serviceItemStep(const QString &department);
    /// The cash unit price of a heart-station exam or other revenue, by the
    /// class of the patient's room.
    std::optional<double> GetExamRate(int row, const clsRates &rates);
    std::optional<double> GetOtherRevenueRate(int row, const clsRates &rates);
    /// The clinical form's other revenue, then its department's listing,
    /// then the pharmacy and supply fallback.
    bool clinicalServiceStep(const QString &department);
    bool clinicalDrugStep(const QString &department);
    /// The rate class of a clinical line: by accommodation where the
    /// hospital says so (or `byAccommodation`), else the hospital's one class.
    QString clinicalRateClass(bool byAccommodation) const;
    /// The price of a rate field "A" up to `last` of the class, else the
    /// room class's table price.
    std::optional<double> classRate(int row, const clsRates &rates, const QString &rateClass, QChar last) const;
    /// The end of every clinical line that is not a doctor's fee: the
    /// remarks and specimen, the fixed-rate flag of the record that found
    /// the line, the nurse's mark-up and the zero-price rule.
    bool clinicalCompletion(int row, const QString &fixRate);
    /// Enter in the unit price, where the line's price is open.
    bool unitPriceStep();
    /// After an accepted Enter: a new line where one may be added, and the
    /// cursor to the next open column or the next line.
    /// Enter's step of the column, without moving on: true when the line
    /// took what the box holds.
    bool enterStep(int col);
    void moveOn(int col);
    /// Up and Down: false when the line may not be entered from this column.
    bool moveLine(int direction);

    /// The list row as the nurse chose it: the list reloads whenever a
    /// dialog over the form closes, so the revocation keeps what it read.
    struct ChosenAssessment
    {
        QString assessment, question, status;
    };
    void revoke(const ChosenAssessment &chosen);
    /// What the nurse is told when an assessment in `status` may not be
    /// revoked (already revoked, or paid or given out); empty when it may.
    QString revokeRefusal(const QString &status) const;
    /// The assessment's status as the list's procedure reads it now (on the
    /// revoke's own transaction); empty when the admission lists it no more.
    std::optional<QString> statusNow(const QString &assessment) const;
    void enterCell();

    AssessmentKind m_kind;
    PatientInWork m_patient;
    ui::EntryGrid *m_entry = nullptr;
    /// The entry grid's lines (owned by m_entry) and their steps.
    charges::ChargeLines *m_lines = nullptr;
    std::unique_ptr<charges::ChargeLineSteps> m_steps;
    bool m_followingScroll = false;
    /// The list's last read met an error: set while it reads, so a read
    /// that fails leaves it set.
    bool m_listFailed = false;
    /// Whether she chose a line of the list since it was read.
    ui::ListChoice *m_listChoice = nullptr;
    /// The window's saves and what follows them.
    ui::WindowWork m_work{this};
    /// Save: the assessment under a new number. Its doubt asks at Save and
    /// reads the list again.
    const ui::WindowWork::Save m_write = m_work.declareSave(charges::kWriteAssessment);
    /// Revoke: the chosen assessment revoked, a part the list does not
    /// follow as a save of its own.
    const ui::WindowWork::Save m_revoke =
        m_work.declareSave(QStringLiteral("AssessmentForm.revoke"), ui::WindowWork::Doubt::Apart);
    /// A reprint's staging of the slip's lines.
    const ui::WindowWork::Save m_stageSlip =
        m_work.declareSave(charges::kStageAssessmentSlip, ui::WindowWork::Doubt::Apart);
};
