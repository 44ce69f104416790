#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"

#include <QMap>

class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// "Remarks and Lab Specimen": the remarks of one exam line of the clinical
/// departments' assessment and, for a laboratory exam ("LB"), its specimen.
/// The entry asks it for a line (ask) and puts the answer into the line.
///
/// The specimen is the exam's one specimen, "0" (shown "None") when it has
/// none, or the one the nurse clicks in the list when it has several: OK
/// refuses a laboratory line without one. The remarks are stored trimmed,
/// with "'" as "`" and each line break as spaces, as the slip and the
/// stored lines read them. The close box, Escape and the window's X leave
/// without remarks, asking first over remarks typed.
class frmClinicalAssessmentRemarks : public ui::Form
{
    Q_OBJECT

public:
    explicit frmClinicalAssessmentRemarks(QWidget *parent = nullptr);

    /// What the dialog answers for the line: the specimen ("0" none; for a
    /// laboratory exam left by the close box, the one found or clicked so
    /// far) and the remarks as stored (empty when left by the close box).
    struct Answer
    {
        QString specimen;
        QString remarks;
    };
    /// Shows the dialog modally for the exam `examID` of department
    /// `deptID` and hands back its answer.
    static Answer ask(const QString &examID, const QString &deptID);

    /// The exam or item code of the line.
    QString ExamID;
    /// The line's department; "LB" asks for the specimen.
    QString DeptID;

    /// At most this many characters of remarks.
    static constexpr int kRemarksLength = 100;

    QPlainTextEdit *txtRemarks = nullptr;
    QGroupBox *fraSpecimen = nullptr;
    /// 0 "Specimen", 1 the chosen specimen's description, 2 "Remarks".
    QMap<int, QLabel *> lblSpecimen;
    QPushButton *cmdSpecimen = nullptr;
    /// The specimen list, open while a choice is to be made.
    QFrame *Picture1 = nullptr;
    QLabel *lblHeading = nullptr;
    ui::FlexGrid *mshflexSpecimen = nullptr;
    QPushButton *cmdOption = nullptr;

    /// The remarks as the line stores them: trimmed, "'" as "`", carriage
    /// returns and line feeds as blanks.
    static QString CleanRemarks(const QString &typed);

    void Form_Load();
    void Form_Activate();
    void Form_Click();
    /// Lists the exam's specimens when there are several to choose from.
    void cmdSpecimen_Click();
    void mshflexSpecimen_Click();
    void cmdOption_Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    /// The specimen code found for the exam when the dialog loaded.
    QString mvarSpecimentID;
    /// The answer so far: the specimen found or clicked, and the remarks
    /// once OK took them.
    Answer m_answer;
    /// The exam's specimens, read once per showing.
    db::Recordset m_specimens;
};
