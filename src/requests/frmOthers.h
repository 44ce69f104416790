#pragma once

#include "platform/ui/Forms.h"

#include <QString>

#include <array>

struct clsDoctorRecord;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

/// The clearance details of an operation-schedule request ("CLEARANCE
/// DETAILS"): the CON, B.O, blood and CP/P clearances, each positive or
/// negative, remarks for the B.O and blood clearances and, where the
/// hospital asks for it (NurseSchedClrSurgeon), the clearance surgeon in
/// place of the blood clearance. The operation-schedule tab shows it when
/// "Clearance Details" is ticked and sends its results with the request.
///
/// The results outlive the window: every opening shows empty controls over
/// the clearances given so far, and "&Accept" answers what is chosen. The
/// dialog reads and writes no database.
class frmOthers : public ui::Form
{
    Q_OBJECT

public:
    explicit frmOthers(QWidget *parent = nullptr);

    /// The clearances, in the order the request sends them: 0 none, 1
    /// positive, 2 negative.
    struct Clearances
    {
        qint16 con = 0;
        qint16 bo = 0;
        qint16 blood = 0;
        qint16 cpp = 0;
        QString bloodRemarks = {};
        QString boRemarks = {};
        /// The clearance surgeon's doctor code.
        QString surgeon = {};
    };
    /// Shows the dialog over the clearances given so far and answers them as
    /// the nurse left them: all she chose on "&Accept"; otherwise only a B.O
    /// or blood choice, which counts as soon as it is clicked.
    static Clearances ask(const Clearances &given);

    QLabel *lblTitle = nullptr;
    QGroupBox *fraCON = nullptr;
    QGroupBox *fraCPP = nullptr;
    QGroupBox *fraBO = nullptr;
    QGroupBox *fraBlood = nullptr;
    QGroupBox *fraSurgeon = nullptr;
    /// (0) positive, (1) negative.
    std::array<QRadioButton *, 2> opt1{};
    std::array<QRadioButton *, 2> opt2{};
    std::array<QRadioButton *, 2> opt3{};
    std::array<QRadioButton *, 2> opt4{};
    QPlainTextEdit *txtBO = nullptr;
    QPlainTextEdit *txtBlood = nullptr;
    /// (0) the surgeon's name, (1) the doctor code a search put there (hidden).
    std::array<QLineEdit *, 2> txtSurgeonClr{};
    QPushButton *cmdSurgeon = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdCancel = nullptr;

    void Form_Load();
    void opt2_Click(int index);
    void opt3_Click(int index);
    void cmdSurgeon_Click();
    void showSurgeon(const clsDoctorRecord &doctor);
    void cmdExit_Click();
    void cmdCancel_Click();
};
