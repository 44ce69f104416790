#pragma once

// The case-rate discharge order. For now it holds the professional-fee lists
// and the entry of a doctor into the other doctors' list, which the doctor
// search by insurer role drives; the order grows around them.

#include "platform/ui/Forms.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmHBPSCaseRate : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHBPSCaseRate(QWidget *parent = nullptr);

    /// The admission the order is for, trimmed as it is handed over.
    void setIdNum(const QString &value) { m_idNum = value.trimmed(); }
    QString IdNum() const { return m_idNum; }
    /// The patient's name.
    QString PName;

    /// "Professional Fees".
    QGroupBox *fraGridPF = nullptr;
    /// The fee lists: the case rate 1 and case rate 2 doctors and the other
    /// doctors. Columns from 0: Doctor's ID, Doctor's Name, Amount; the
    /// other doctors' list also the role name (hidden). Data rows from row 1.
    ui::FlexGrid *flxCaseRate1Dr = nullptr;
    ui::FlexGrid *flxCaseRate2Dr = nullptr;
    ui::FlexGrid *mshflxPF = nullptr;
    /// The entry box over the other doctors' list: a doctor code or an
    /// amount is typed into it.
    QLineEdit *txtEntry = nullptr;
    /// "SMS Doctor": the patient's doctors in SMS mode, to tell a doctor of
    /// the discharge order; shown when the hospital sends such notices.
    QPushButton *cmdSMSDoctor = nullptr;
    void cmdSMSDoctor_Click();

    /// Enter (Qt::Key_Return) enters what txtEntry holds into the current
    /// cell of the other doctors' list: in the doctor column the code is
    /// looked up (an unknown code or a doctor already listed is refused with
    /// a message; the second sets DuplicateDoctor) and the entry moves on to
    /// the amount; in another column the text is entered as it stands, an
    /// amount with thousands separated. Other keys do nothing here.
    void txtEntry_KeyDown(int &KeyCode, int Shift);
    /// Gives the whole current row of the other doctors' list the role's
    /// colour as text colour and writes the role in capitals into its role
    /// column; the current column stays.
    void ColorizeDx(const QString &strRole);
    /// The doctor chosen in the doctor search: entered as if typed in the
    /// professional-fee list, and the row coloured for the role unless the
    /// doctor was listed already.
    void EnterChosenDoctor(const QString &doctorCode, const QString &role);

private:
    void EnterDoctorCode(int &KeyCode, ui::FlexGrid *grid, QLineEdit *box);
    /// Whether a doctor code stands in a fee list already: anywhere in the
    /// case-rate lists, in any row but `row` of the other doctors' list.
    bool IsDoctorListed(const QString &code, int row) const;
    /// Lays the entry box over a cell, showing the cell's text.
    void PositionEntryBox(int col, int row, ui::FlexGrid *grid, QLineEdit *box);
    /// Colours every cell of a row's text (the current row becomes `row`).
    void colorRow(ui::FlexGrid *grid, int row, qint64 color);

    QString m_idNum;
};
