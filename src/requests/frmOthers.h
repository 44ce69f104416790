#pragma once

#include "platform/ui/Forms.h"

#include <QString>

#include <array>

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
/// The results outlive the window: every opening shows empty controls, and
/// "&Accept" stores what is chosen. They read 0 (none), 1 (positive) or 2
/// (negative). The dialog reads and writes no database.
class frmOthers : public ui::Form
{
    Q_OBJECT

public:
    explicit frmOthers(QWidget *parent = nullptr);

    // The results, in the order the request sends them.
    inline static qint16 intOp1 = 0; ///< CON
    inline static qint16 intOp2 = 0; ///< B.O
    inline static qint16 intOp3 = 0; ///< blood
    inline static qint16 intOp4 = 0; ///< CP/P
    inline static QString strBlood;
    inline static QString strBO;
    /// The clearance surgeon's doctor code.
    inline static QString strSurgeon;

    /// Forgets every result, the clearance surgeon included: a patient's
    /// clearances never go with another patient's request.
    static void ResetClearances();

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
    void cmdExit_Click();
    void cmdCancel_Click();
};
