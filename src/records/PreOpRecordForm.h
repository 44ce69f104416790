#pragma once

// The plan the pre-operative checklist and the pre-anesthetic evaluation
// share: the header boxes of the operation and its schedule, the doctor
// lookups of the surgeon and the anesthesiologist, numbered lines with a
// YES/NO pair and a remark each, and the four buttons Close, Save, Print and
// Delete. One record per admission; saving replaces it through the
// hospital's procedure, printing saves first, deleting asks, re-validates
// the nurse and leaves a line in the station log.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "records/RecordSave.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace db {
class Recordset;
}

/// One line of a yes/no list: its label and the elements of `optYesNo` that
/// answer YES and NO (-1: a line without buttons, a heading or a line with
/// a box of its own). `group` is a heading printed above the line.
struct PreOpLine
{
    const char *label;
    int yes = -1;
    int no = -1;
    const char *group = nullptr;
    /// An empty grid row under the line, for boxes of the record's own.
    bool roomBelow = false;
};

/// What differs between the two records besides their own boxes.
struct PreOpRecordKind
{
    QString formName;      ///< object name, for the error log
    QString caption;
    QString table;         ///< the stored record, one row per admission
    QString procedure;     ///< the hospital's save procedure
    QString saveQuestion;  ///< asked while the validation is abandoned
    QString savedMessage;  ///< title "Notificatioin", as the nurses know it
    QString deleteQuestion;
    QString deletedMessage;
    QString logPrefix;     ///< of the station-log line a delete writes
    QString reportFile;
    QString reportCaption;
    int buttons = 0;       ///< elements of optYesNo
    QString record;        ///< the record in the nurse's words, as a sentence starts
    QString ownColumns;    ///< the record's own columns its save writes, after the five shared
};

class PreOpRecordForm : public ui::Form
{
    Q_OBJECT

public:
    /// 0 the patient's name, 1 the surgeon, 2 the anesthesiologist, 3 the
    /// room, 4 the time and 5 the date scheduled (texts, not dates).
    std::array<QLineEdit *, 6> txtPx{};
    QLineEdit *txtOperation = nullptr;
    /// One remark box per line.
    std::vector<QLineEdit *> txtRemarks;
    /// The YES and NO buttons of every line with buttons, stored in index
    /// order; each line's pair sits in a button group of its own.
    std::vector<QRadioButton *> optYesNo;
    /// 0 Close, 1 Save, 2 Print, 3 Delete.
    std::array<QPushButton *, 4> Command1{};
    QPushButton *cmdReqDoc = nullptr;
    QPushButton *cmdRedAnes = nullptr;

    void Command1_Click(int Index);
    void cmdReqDoc_Click();
    void cmdRedAnes_Click();

protected:
    PreOpRecordForm(const PreOpRecordKind &kind, const std::vector<PreOpLine> &lines, QWidget *parent);

    /// The admission the record belongs to.
    virtual QString admission() const = 0;
    /// The procedure's values between the operation (6th) and the nurse
    /// (last), in the procedure's order.
    virtual QVariantList ownValues() const = 0;
    /// Shows the columns of the stored row that only this record keeps.
    virtual void showOwnColumns(const db::Recordset &row) = 0;
    /// Tells of the first box of the record's own that holds what cannot be
    /// saved, before the signature; answers whether there was one.
    virtual bool refusesOwnEntries() { return false; }

    /// Reads the stored record into the form; a missing row leaves it blank.
    void loadRecord();

    /// The header: name and room, surgeon and anesthesiologist with their
    /// lookups, the schedule and the operation.
    /// A box of the record's own may stand beside the operation.
    QLayout *headerLayout(const QString &surgeonLabel, const QString &besideLabel = {},
                          QWidget *besideOperation = nullptr);
    /// The lines' grid, columns label, YES, NO and remark, with `heading` on
    /// top; lines [first, last) of the table. Group headings take a row.
    QGridLayout *linesGrid(const QString &heading, int first, int last);
    /// The grid row of line `line` in the grid linesGrid made.
    int gridRow(int line) const { return m_gridRows.at(std::size_t(line)); }

    /// Each box gets the element of its index; missing elements leave it.
    static void showElements(const std::vector<QLineEdit *> &boxes, const QStringList &elements);
    static QStringList texts(const std::vector<QLineEdit *> &boxes);

    /// "Y" for a chosen button, "N" otherwise, in index order.
    QStringList yesNoElements() const;
    /// Chooses (or clears) one button, even the chosen one of its pair.
    void setChosen(int button, bool chosen);

    const PreOpRecordKind &m_kind;
    const std::vector<PreOpLine> &m_lines;

private:
    void Form_Load();
    /// Validates the nurse and stores the record. False: abandoned.
    bool saveRecord();
    void printRecord();
    void deleteRecord();

    std::vector<QButtonGroup *> m_pairs;
    std::vector<int> m_gridRows;

    ui::WindowWork m_work{this};
    /// Save (and Print, which saves first): the record's own procedure,
    /// named by its kind, replaces the stored record.
    const ui::WindowWork::Save m_saveRecord = m_work.declareSave(m_kind.procedure);
    /// Delete: the record with its log line.
    const ui::WindowWork::Save m_deleteRecord = m_work.declareSave(RecordSave::kDeleteLogged);
};
