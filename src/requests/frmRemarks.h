#pragma once

// The details of one exam request: STAT or routine, remarks, reason,
// specimen and the department's own tags. The caller sets ExamID (a
// laboratory exam) and DeptID, may disable the specimen box and button, and
// shows it modally; Enter fills the request-detail globals of modStart
// (RequestStat, RequestRemarks, ...) and closes, any other way out sets
// modStart::RemarksCancelled. Each showing starts afresh: the form unloads
// as it closes.

#include "platform/ui/Forms.h"

#include <QMap>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

class frmRemarks : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRemarks(QWidget *parent = nullptr);

    /// The exam's code.
    QString ExamID;
    /// The two-letter department code; it decides the fields shown.
    QString DeptID;

    QLabel *lblExam = nullptr;
    /// "Today": puts "TODAY" in the remarks (where the hospital shows it).
    QCheckBox *Check1 = nullptr;
    /// 0 "Routine", 1 "Stat".
    std::array<QRadioButton *, 2> optStat{};
    QCheckBox *chkAMPickUp = nullptr;
    /// 0 the caption, 1 the chosen specimen, which a caller may disable with
    /// cmdSpecimen.
    QMap<int, QLabel *> lblSpecimen;
    QPushButton *cmdSpecimen = nullptr;
    QCheckBox *chkPortable = nullptr;
    /// 0 the remarks' caption, 1 the reason's.
    QMap<int, QLabel *> lblRemarks;
    QPlainTextEdit *txtRemarks = nullptr;
    QPlainTextEdit *txtReason = nullptr;
    QCheckBox *chkToInclude = nullptr;
    /// The admission's transplant and dialysis categories (laboratory
    /// exams at the hospital that asks for them).
    QLabel *lblTransplant = nullptr;
    QComboBox *cboTransplant = nullptr;
    QLabel *lblDialysis = nullptr;
    QComboBox *cboDialysis = nullptr;
    /// The specimens of a laboratory exam that may be taken from several,
    /// until the nurse clicks one: code in column 1, description in 2.
    QFrame *picSpecimen = nullptr;
    QLabel *lblHeading = nullptr;
    ui::FlexGrid *mshflexSpecimen = nullptr;
    QPushButton *cmdEnter = nullptr;

    void Form_Load();
    void cmdEnter_Click();
    /// Lists the exam's specimens again while it has several.
    void cmdSpecimen_Click();
    void mshflexSpecimen_Click();
    void optStat_Click(int Index);
    void Check1_Click();
    void chkAMPickUp_Click();
    void chkToInclude_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_entered = false;
};
