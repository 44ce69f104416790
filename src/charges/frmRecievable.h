#pragma once

// The receivable update: late charges to one discharged patient whose account
// billing has not yet invoiced, keyed on the form's own entry grid. The form
// takes its patient from ReceivableHospNum and ReceivableIDNum, set by its
// opener, and keeps the loaded patient as a value; the header boxes only show
// it. The charge lines are keyed by the charge-line steps that Post Charges
// and the assessments share.
//
// The entry grid's 16 columns: 0 line number, 1 department, 2 item code,
// 3 description, 4 quantity, 5 unit price, 6 amount; hidden: 7 stock
// location, 8 AR code, 9 list price, 10 nothing, 11 oxygen by PSI ("1"),
// 12-14 first and last PSI reading and the tank, 15 nothing.

#include "charges/PatientHeaderForm.h"
#include "charges/PostedChargeList.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QHash>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Batch;
}
namespace ui {
class EntryGrid;
class FlexGrid;
class ListView;
}

namespace charges {
class ChargeLineSteps;
struct ChargeLineRules;

/// The patient of the receivable update (hospital and admission number; an
/// admission number ending in "B" is an out-patient visit), set by whoever
/// opens the form; the membership and admission type of the loaded patient,
/// for its charge slip. Empty when the program starts.
inline QString ReceivableHospNum;
inline QString ReceivableIDNum;
inline QString ReceivableMembership;
inline QString ReceivableADMType;
}

/// "Are you sure you want to leave Receivable Entry?"
inline QString frmRecievable_leaveQuestion()
{
    return QStringLiteral("Are you sure you want to leave Receivable Entry?");
}

class frmRecievable : public PatientHeaderForm
{
    Q_OBJECT

public:
    explicit frmRecievable(QWidget *parent = nullptr);
    ~frmRecievable() override;

    /// The entry grid's columns: the shown fields of a line, then blank
    /// columns that keep the grid's layout (the first four a twip wide).
    enum EntryColumn { colNumber = 0, colDept = 1, colItem = 2, colDescription = 3, colQuantity = 4,
                       colUnitPrice = 5, colAmount = 6, colFirstBlank = 7, colFirstHidden = 11, EntryColumnCount = 16 };
    /// A line of the entry grid.
    using Line = charges::ChargeLine;
    /// The lines of the entry grid.
    const charges::ChargeLines &lines() const { return *m_lines; }
    charges::ChargeLines &lines() { return *m_lines; }

    /// The patient whose header shows; empty until one loads.
    const PatientInWork &patient() const { return m_patient; }

    // ---- Controls.
    QGroupBox *fraCharges = nullptr;
    ui::FlexGrid *mshflexEntry = nullptr;
    /// The one entry box, laid over the current cell of mshflexEntry.
    QLineEdit *txtEntry = nullptr;
    QGroupBox *fraMessage = nullptr;
    /// The prompt of the current column.
    QLabel *lblMessage = nullptr;
    /// 0 "&Save", 1 "&Ignore All", 2 "&Close", 3 "Search Patient" (hidden),
    /// 4 "&Delete", 5 "Refresh".
    std::array<QPushButton *, 6> Command1{};
    /// "List of Charges Entered".
    QGroupBox *fraList = nullptr;
    ui::FlexGrid *mshflexList = nullptr;
    QLineEdit *txtMessage = nullptr;
    QLabel *lblNote = nullptr;
    /// 0 "Reprint", 1 "Revoke".
    std::array<QPushButton *, 2> cmdOption{};
    QGroupBox *Frame1 = nullptr;
    /// The departments the station charges ("Code", "Department").
    ui::ListView *lvwDepartments = nullptr;
    QLabel *lblDeptCode = nullptr;

    // ---- Form-level tables by entry column (0-7).
    std::array<int, 8> ColumnMaxLength{};
    std::array<bool, 8> NumericColumn{};
    /// The columns the current line exempts from typing.
    std::array<int, 8> ExcemptCols{};

    // ---- Handlers and line procedures.
    /// Loads the form; run again, it resets it.
    void Form_Load();
    /// The reset of the form after a kept save: the entry grid empty on its
    /// first cell, with the patient, the settings and the departments as
    /// the form read them.
    void ResetAfterKeptSave();
    void PutTextBox(int intCol, int introw);
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void txtEntry_GotFocus();
    void txtEntry_KeyDown(int &keyCode, int shift);
    void txtEntry_KeyPress(int &keyAscii);
    bool ExcemptCol(int intCol) const;
    /// Another line (any but the current one) charges the item under the
    /// current line's department.
    bool Check_Code(const QString &code) const;
    bool CompleteRow(int introw) const;
    /// The box's maximum length in a column (no limit where the form sets none).
    int boxLength(int col) const;
    bool QualifiedRow(int introw) const;
    void AddRow(int introw);
    void DeleteRow(int introw);
    void Command1_Click(int index);
    /// Writes every complete line under one new slip number in the name of
    /// `signer`, once the save's checks passed and she signed; prints the
    /// slip and reloads the posted list.
    void PostEntryRows(const modUserChecks::Signer &signer);

    // ---- The posted charges.
    /// Reloads the list of the patient's posted charges.
    void Get_Charges();
    void mshflexList_Click();
    /// 0 "Reprint" the listed line's slip, 1 "Revoke" it.
    void cmdOption_Click(int index);
    /// Cancels the list's current line after its checks and the nurse's
    /// signature.
    void mshflexList_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadPatientHeader();
    /// "&Save": the checks and questions, then every complete line written
    /// under one new slip number.
    void SaveCharges();
    /// The checks and the nurse's signature before anything is written:
    /// the signer, or none when the save is not to go on.
    std::optional<modUserChecks::Signer> saveChecks();
    /// Writes one complete line under the slip in the name of `user`,
    /// inside the save's transaction.
    void postLine(const Line &line, const QString &slip, const QString &when, const QString &user,
                  const QHash<QString, QString> &inventoryTypes, db::Batch &batch);
    /// "I" for an admission, "O" for an out-patient visit.
    QString patientClass() const;
    /// The charge slip's 16 values and its report.
    void PrintChargeSlip(const QString &file, const QString &caption, const QVariantList &values);
    QVariantList slipValues(const QString &slip, const QString &when, const QString &preparedBy, const QString &postedBy,
                            const QString &receivedBy, const QString &copy) const;
    /// The rules of the charge-line steps where this form's lines differ
    /// from Post Charges'.
    charges::ChargeLineRules lineRules();
    /// Enter in a column: whether the step let the cursor move on.
    bool enterStep(int col);
    /// enterStep() as Enter runs it: a failure told, the line put back.
    bool guardedStep(int row, int col);
    void setExemptColumns(const QString &department);
    bool unitPriceStep();
    bool amountStep();
    /// The line is not charged by PSI readings: its unit price and amount
    /// take typing.
    bool pricesOpen(int row) const;
    /// After an accepted step: a complete line gets its successor, then the
    /// cursor goes to the next column the line takes, or to the next line.
    void advanceStep(int col);
    /// The last column of a line the cursor may reach.
    int lastEntryColumn() const;
    void LoadDepartmentCodes();
    /// The entry grid empty on its first cell, its widths after the
    /// hospital's settings, read again first with `readSettings`.
    void ResetEntry(bool readSettings);
    /// The patient's room class (and address) for the lines' prices.
    void priceForPatient();
    void showPatient();
    void inPatientHeader();
    void outPatientHeader();

    ui::EntryGrid *m_entry = nullptr;
    /// The entry grid's lines (owned by m_entry) and their steps.
    charges::ChargeLines *m_lines = nullptr;
    std::unique_ptr<charges::ChargeLineSteps> m_steps;
    PatientInWork m_patient;
    /// The window's saves and what follows them.
    ui::WindowWork m_work{this};
    /// Save: every complete line under one new late-charge slip. Its doubt
    /// asks at Save and reads the charges again.
    const ui::WindowWork::Save m_post = m_work.declareSave(QStringLiteral("frmRecievable.PostEntryRows"));
    /// A listed charge's cancellation (its counter-entries), a part the list
    /// does not follow as a save of its own.
    const ui::WindowWork::Save m_cancel =
        m_work.declareSave(QStringLiteral("frmRecievable.mshflexList_DblClick"), ui::WindowWork::Doubt::Apart);
    /// Reprint: the slip's lines staged again for its printout.
    const ui::WindowWork::Save m_reprintSlip =
        m_work.declareSave(postedChargeList::kReprintChargeSlip, ui::WindowWork::Doubt::Apart);
};
