#pragma once

// The final-diagnosis grid of the case-rate order ("Final Diagnosis (ICD)"),
// over a grid and an entry box the form gives it: the admission's stored
// codes loaded with their descriptions, packages and fees, the posted
// operations added below them, the entry of ICD and RVS codes through the
// box laid over a cell, the right-click tags of the first and second case
// rates, the edit of a row's descriptions, and the totals under the grid.
// The order and the final-diagnosis editor both carry it.
//
// The grid shows the lines (DiagnosisLine, one per data row from row 1)
// through its column table: from column 0, the ICD description kept apart
// (hidden, its column always empty: the line keeps it), "ICD", "RVS Code",
// "Description/Diagnosis", "RUV Pts.", "Case Rate/Subgroup", "Hosp. Fee",
// "Prof. Fee", "Operation Date". The tag of a line is its row's background
// colour (CaseRateTag.h). At hospital ZORV the case-rate columns are left
// alone. The steps read and write lines; the grid draws what they change.
//
// The final-diagnosis editor carries the same grid without the order's
// extras: only ICD codes are entered, no description dialog opens, a
// right-click offers only the tags (and tells why a row takes none), its
// messages are its own, posted operations show their description and unit
// value, and the hospital's ZORV layout does not apply.

#include "discharge/CaseRateFeeList.h"
#include "discharge/CaseRateOrderStore.h"
#include "discharge/CaseRateTag.h"
#include "discharge/frmSpecificDiagnosis.h"
#include "platform/db/Recordset.h"
#include "platform/ui/EntryLines.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QWidget;

namespace modStart {
class CaseRateAnswers;
class CaseRateCatalogue;
}

namespace db {
class Batch;
class Recordset;
}

namespace ui {
class FlexGrid;
}

namespace dischargeOrder {

/// The operations of the procedure's rows, their values as a list shows
/// them.
std::vector<PostedOperation> postedOperations(const db::Recordset &rows);

class DiagnosisGrid : public QObject, public DescriptionTarget
{
    Q_OBJECT

public:
    /// Which form carries the grid.
    enum class Use { CaseRateOrder, FinalDiagnosisEditor };

    /// The controls around the grid. Only the grid and the entry box are
    /// required; a form without one of the others leaves it null.
    struct Parts
    {
        ui::FlexGrid *grid = nullptr;
        QLineEdit *entry = nullptr;
        /// The caption above the first case-rate doctors' list.
        QLabel *lblCase1 = nullptr;
        FeeList *case1Doctors = nullptr;
        FeeList *case2Doctors = nullptr;
        /// The admission's posted operations, as the form keeps them.
        const std::vector<PostedOperation> *postedOperations = nullptr;
        QLabel *lblHF = nullptr;
        QLabel *lblPF = nullptr;
        /// Whose enabled state says whether the diagnoses may still change
        /// (the order's Send button); none: always.
        QWidget *editLock = nullptr;
        /// Entry boxes of the fee lists, hidden when the tag menu closes.
        std::vector<QLineEdit *> feeBoxes;
        Use use = Use::CaseRateOrder;
    };

    /// Form state the grid keeps up to date.
    struct State
    {
        bool *blnCanceled = nullptr;
        qint32 *lngCase1PF = nullptr;
        qint32 *lngCase2PF = nullptr;
    };

    DiagnosisGrid(Parts parts, State state, QObject *parent = nullptr);
    ~DiagnosisGrid() override;

    void setIdNum(const QString &idNum) { m_idNum = idNum; }
    QString IdNum() const { return m_idNum; }
    ui::FlexGrid *grid() const { return m_parts.grid; }

    using Line = DiagnosisLine;

    static constexpr int kDescriptionKept = 0;
    static constexpr int kICD = 1;
    static constexpr int kRVS = 2;
    static constexpr int kDescription = 3;
    static constexpr int kRUV = 4;
    static constexpr int kCaseRate = 5;
    static constexpr int kHospitalFee = 6;
    static constexpr int kProfessionalFee = 7;
    static constexpr int kOperationDate = 8;

    /// The texts of the case-rate column and the refusal of an edit.
    static QString noCaseRateText() { return QStringLiteral("No case rate."); }
    static QString lockedText() { return QStringLiteral("Sorry, you're no longer allowed to alter this information."); }

    /// The column table: each column's caption, width and the field it
    /// shows. The description layout (hospital ZORV's) shows the two
    /// descriptions wide, the ICD's and the RVS's (captioned so where RVS
    /// codes are searched, the RVS code's column hidden otherwise), and
    /// hides the case-rate columns.
    static ui::LineColumns<Line> columns(bool descriptionLayout = false);

    /// Lays the grid out afresh from the column table: the header row and
    /// two blank lines, row 1 column "ICD" current.
    void layOutColumns(bool descriptionLayout = false);

    /// The lines, one per data row, blank ones included.
    const std::vector<Line> &lines() const { return m_lines->lines(); }
    /// The line of a data row; a blank line for another row.
    const Line &line(int row) const { return m_lines->line(row); }
    /// Puts a whole line on a data row and draws it, its tag too.
    void put(int row, const Line &line);
    /// One field of a data row's line, and its cell.
    void set(int row, QString Line::*field, const QString &text) { m_lines->set(row, field, text); }
    /// A row's tag, in its line and on its cells.
    void setTag(int row, caseRateTag::Tag tag);

    // ---- Loading. Each raises db::DbError when the database fails.
    /// The admission's stored diagnoses, with their stored details; at
    /// least nine data rows. Asks the stored rows in one trip, and what
    /// their codes name in one more.
    void LoadICDDiagnoses();
    /// The questions of the stored rows, for a caller that asks them with
    /// its own in one trip: two answers, in order, for the load below.
    static void askStoredDiagnoses(db::Batch &batch, const QString &idNum);
    /// The load from the stored rows as askStoredDiagnoses() answered them.
    void LoadICDDiagnoses(const db::Recordset &diagnoses, const db::Recordset &storedCodes);
    /// The posted operations not yet on a row, from the first row without
    /// an ICD code, with their stored tags.
    void AddPostedProcedures();
    /// Statements the last load (diagnoses and operations) took.
    int loadStatements() const { return m_loadStatements; }

    // ---- Entry.
    /// A click on the grid: the entry box over an editable cell.
    void mshflxICD_Click();
    void PositionDiagEntryBox(int col, int row);
    /// The search button beside `row`.
    void searchRow(int row);
    void txtDiagEntry_KeyDown(int &KeyCode, int Shift);
    void txtDiagEntry_KeyPress(int &KeyAscii);
    void txtDiagEntry_KeyUp(int &KeyCode, int Shift);
    void ClearDiagnosisRow();
    bool HasSecondCaseRatePackage();
    bool IsICDCodeListed(const QString &code, int row) const;
    bool IsRVSCodeListed(const QString &code, int row) const;
    void mshflxICD_Scroll();

    // ---- Tags and totals.
    void mshflxICD_MouseDown(int Button, int Shift, int x, int y);
    /// Acts on a pick of the tag menu for a row: 0 first case rate, 1
    /// second, 2 untag, 3 edit the ICD description, 4 the RVS description,
    /// 5 nothing.
    void applyMenuChoice(int choice, int row);
    void ShowCaseRateTotals();

    /// The tag menu, its items named mnuCase1, mnuCase2, mnuUntag, mnuEdit
    /// and mnuEditRVS.
    QMenu *mnuPop() const { return m_menu; }

    // ---- The description dialogs write into the current row.
    QString rowText(int col) const override;
    void setRowText(int col, const QString &text) override;
    void cancelEntry() override;

    /// Whether the diagnoses may still change.
    bool isEditable() const;

signals:
    /// A row's codes changed the rows or their tags (the form re-places
    /// the search buttons).
    void rowsChanged();

private:
    void enterICD(int row);
    void enterRVS(int row);
    /// Clears what the row's tag brought to the doctors' lists, as a
    /// changed code does.
    void dropTagOfRow(int row);
    /// Clears what a tag brought to the doctors' lists (the row keeps it).
    void releaseTag(caseRateTag::Tag tag);
    void tagFirst(int clicked);
    void tagSecond(int clicked);
    void untag(int row);
    void editICDDescription(int row);
    void editRVSDescription(int row);
    /// Changes a row's line as `edit` says and draws the texts it changed
    /// (only the lines write the grid's cells).
    template <class Edit>
    void change(int row, Edit &&edit)
    {
        m_lines->update(row, std::forward<Edit>(edit));
    }
    /// The field of a line that a column number names, the kept ICD
    /// description for its hidden column; none for a column without one.
    static QString Line::*fieldOfColumn(int col);
    QString packageOfRow(int row, modStart::CaseRateAnswers &answers) const;
    void writeFees(int row, const QString &package, int caseType, modStart::CaseRateAnswers &answers);
    void colorCaseRateText(int row);
    void setCase1Caption(bool tagged);
    void clearAmounts(FeeList *doctors, bool firstRowOnly);
    void setCase2Enabled(bool on);
    void refuseLocked() const;
    /// What the order stored for a loaded diagnosis row: its operation, where
    /// that is still posted, and its case-rate tag.
    void ApplyStoredDiagnosisDetails(const QString &code, int row, modStart::CaseRateAnswers &answers);
    /// The case-rate tag the order stored for a row, found by its ICD code
    /// or, without one, by its RVS code.
    void ApplyStoredCaseTypeTag(const QString &icd, const QString &rvs, int row, modStart::CaseRateAnswers &answers);
    bool isPosted(const QString &rvs) const;
    /// Whether a line other than `row`'s holds the code in the field, in
    /// any letter case.
    bool isListed(QString Line::*field, const QString &code, int row) const;
    bool zorv() const;
    bool editor() const { return m_parts.use == Use::FinalDiagnosisEditor; }
    /// Whether RVS codes are entered in column 2 too (the order, when the
    /// setting asks for it).
    bool searchesRVS() const;
    /// A message of the grid: the editor's in a message box titled
    /// "Notification", the order's in its longer message window.
    void notify(const QString &text, int icon) const;

    Parts m_parts;
    State m_state;
    std::unique_ptr<ui::EntryLines<Line>> m_lines;
    QString m_idNum;
    QMenu *m_menu = nullptr;
    QAction *m_items[5] = {};
    int m_loadStatements = 0;
    /// The load's answers, kept from the diagnoses to the posted operations.
    std::unique_ptr<modStart::CaseRateCatalogue> m_catalogue;
    /// The admission's stored codes as the load read them, for the posted
    /// operations' answers when no diagnosis needed the catalogue.
    std::optional<db::Recordset> m_storedCodes;
};

/// A fee as the grid shows it ("#,###"): thousands separated, no decimals,
/// nothing for zero or an empty text.
QString caseRateFeeText(const QString &amount);

} // namespace dischargeOrder
