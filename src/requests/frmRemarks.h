#pragma once

// The details of one exam request: STAT or routine, remarks, reason,
// specimen and the department's own tags. The caller asks it for an exam
// (ask()); Enter stores the admission's transplant and dialysis categories
// and hands the details back, any other way out hands back none. Each
// showing starts afresh: the form unloads as it closes.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"
#include "platform/ui/WindowWork.h"

#include <QMap>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DatePicker;
class FlexGrid;
}

class frmRemarks : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRemarks(QWidget *parent = nullptr);

    /// The exam the details are asked for.
    struct Question
    {
        PatientInWork patient = {};
        /// The two-letter department code; it decides the fields shown.
        QString deptId = {};
        /// The laboratory exam's code (its specimens are offered).
        QString examId = {};
        /// False: the specimen box and button stay disabled.
        bool specimenChoice = true;
    };
    /// The details the nurse entered, as the order takes them.
    struct Answer
    {
        /// "Y" for a STAT request, else "N".
        QString stat;
        QString remarks;
        QString reason;
        /// The specimen's code; "0" none.
        QString specimen;
        /// The admission's categories as stored: "0" non-transplant, "1"
        /// transplant; "0" none, "1" pre-, "2" post-dialysis.
        QString transplant;
        QString dialysis;
        bool morningPickUp = false;
        bool portable = false;
        bool toInclude = false;
        /// The heart station's reader doctor and on-call remarks, where the
        /// hospital names a reader.
        QString requestingDoctor;
        QString onCallDoctor;
        /// The date and time to be tested ("MM/dd/yyyy hh:mm:ss AP"), where
        /// the hospital schedules exams at the request; else empty.
        QString schedule;
    };
    /// Shows the dialog modally for the exam: the details entered with
    /// Enter, or none when the nurse left it otherwise.
    static std::optional<Answer> ask(const Question &question);

    /// The exam's code.
    QString ExamID;
    /// The two-letter department code; it decides the fields shown.
    QString DeptID;
    /// The open patient: Enter stores the categories on this admission.
    PatientInWork Patient;

    QLabel *lblExam = nullptr;
    /// "Today": puts "TODAY" in the remarks (where the hospital shows it),
    /// asking before it replaces remarks she typed; the untick takes back
    /// only the word the tick put there.
    QCheckBox *Check1 = nullptr;
    /// 0 "Routine", 1 "Stat".
    std::array<QRadioButton *, 2> optStat{};
    QCheckBox *chkAMPickUp = nullptr;
    /// 0 the caption, 1 the chosen specimen, which a caller may disable with
    /// cmdSpecimen.
    QMap<int, QLabel *> lblSpecimen;
    QPushButton *cmdSpecimen = nullptr;
    QCheckBox *chkPortable = nullptr;
    /// 0 the remarks' caption, 1 the reason's, 2 the on-call remarks', 3
    /// the date and time to be tested.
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
    /// The reader doctor of a heart-station exam (where the hospital asks
    /// for one): 2 the code, 3 the name, which only confirms the code.
    QLabel *Label5 = nullptr;
    QMap<int, QLineEdit *> txtRequestingDoctor;
    QPushButton *cmdReqDoc = nullptr;
    /// The on-call remarks, at most 100 characters.
    QPlainTextEdit *txtOnCall = nullptr;
    /// The moment the exam is to be tested (where the hospital schedules
    /// exams at the request).
    QFrame *fmaTestDateandTime = nullptr;
    ui::DatePicker *dtpDateSched = nullptr;
    ui::DatePicker *dtpTimeSched = nullptr;

    void Form_Load();
    void Form_Activate();
    /// A click on the dialog's background closes the specimen list without
    /// a choice.
    void Form_Click();
    void cmdEnter_Click();
    /// Lists the exam's specimens again while it has several.
    void cmdSpecimen_Click();
    void mshflexSpecimen_Click();
    void optStat_Click(int Index);
    void Check1_Click();
    void chkAMPickUp_Click();
    /// A choice's remarks put in the box: over remarks she typed, only once
    /// she agrees (No, the default, keeps them). Answers whether they went in.
    bool fillRemarks(const QString &remarks);
    void chkToInclude_Click();
    /// Double-click: the box takes the room of the other one, and gives it
    /// back at the next double-click.
    void txtRemarks_DblClick();
    void txtReason_DblClick();
    void txtRequestingDoctor_KeyPress(int Index, int &KeyAscii);
    /// The reader doctor's check, on Enter in the code box and as the focus
    /// leaves it; false keeps the focus there.
    bool txtRequestingDoctor_Validate();
    void cmdReqDoc_Click();

    bool RemarksExpanded() const { return m_remarksExpanded; }
    bool ReasonExpanded() const { return m_reasonExpanded; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Fills the reader's code and name from the doctor of the code; false
    /// after "Doctor code does not exist.".
    bool LookUpReader(const QString &code);
    /// Whether the reader section is in use (heart station at the hospital
    /// that names a reader).
    bool readerShown() const;
    /// The remarks and reason boxes at their height, both shown.
    void restoreBoxes();

    /// The exam's specimens, read once as the dialog loads.
    db::Recordset m_specimens;
    /// The specimen's code chosen so far: "0" none, empty while the exam
    /// has several and the nurse has not clicked one.
    QString m_specimen;
    bool m_activated = false;
    bool m_remarksExpanded = false;
    /// What the program last put in the remarks (a choice's words): those
    /// go without a question, her own typing does not.
    QString m_filledRemarks;
    /// "Today"'s tick put its word at the head of the remarks, and no other
    /// choice has written them since: the untick takes that word back.
    bool m_todayPut = false;
    bool m_reasonExpanded = false;
    /// The reader's check failed as the focus left the code box: the click
    /// that took the focus away is not carried out.
    bool m_readerVetoed = false;

    /// The window's saves: the admission's categories, stored at Enter.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_storeCategories =
        m_work.declareSave(QStringLiteral("STATION..sp_Nurse_Update_OtherInfo"));
};
