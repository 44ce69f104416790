#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

namespace db {
class Connection;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct PatientInWork;

namespace ui {
class FlexGrid;
}

/// "List Of Charges": assigns the admission's posted charges to one of its
/// separately claimable patient problems before the discharge order goes to
/// billing. The upper grid lists the posted charges; a double-click marks a
/// charge (red) and copies it into the lower grid, which lists the charges
/// of the chosen problem; a double-click there removes an assigned charge at
/// once; Save assigns every complete lower row in one transaction. The
/// caller hands the patient over (setPatient), writes the admission's latest
/// problem into txtPP (shown only) and shows it modally.
class frmListOfCharges : public ui::Form
{
    Q_OBJECT

public:
    /// The columns of both grids: the k-th column that
    /// STATION..NURSE_ChargesPosted_forTesting returns fills grid column k.
    /// What the dialog relies on is named; the rest is carried.
    enum ChargeColumn : int {
        RowNumber = 0,     ///< fixed; a copied charge's row number in the lower grid
        Mark = 1,          ///< upper grid: "1" not chosen, "2" chosen for the problem
        Department = 2,    ///< shown; second argument of assign and remove
        Item = 3,          ///< shown; third argument of assign and remove
        Description = 4,   ///< shown; with Department, makes a lower row complete
        Slip = 5,          ///< shown; fourth argument; a charge without it is not copied
        StockLocation = 6, ///< filled: flag '0' to the procedures, blank: '1'
        Carried = 7,       ///< copied along, not shown
        Copied = 8,        ///< upper grid: "A" once the charge was copied down
        UpperOnly = 9,     ///< shown in the upper grid only, not copied
        ChargeKey = 10,    ///< first argument of assign and remove; copied
        ChargeColumns = 11,
    };

    explicit frmListOfCharges(QWidget *parent = nullptr);

    /// The admission whose charges are listed.
    void setPatient(const PatientInWork &patient);
    /// The problem code the lower grid shows and Save assigns to: "X" until
    /// a problem is chosen.
    QString problemCode() const { return m_problemCode; }

    /// 0 "List Of Charges" above the upper grid, 1 "Charges for Patient
    /// Problem" above the lower one.
    std::array<QLabel *, 2> lblPSI{};
    QLineEdit *txtPP = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cboPatientProblem = nullptr;
    ui::FlexGrid *mshCharges = nullptr;
    ui::FlexGrid *mshChargesForPP = nullptr;
    /// 0 "Save", 1 "Close".
    std::array<QPushButton *, 2> cmdSave{};

    void Form_Load();
    void cboPatientProblem_Click();
    void mshCharges_DblClick();
    void mshChargesForPP_DblClick();
    void cmdSave_Click(int index);

private:
    void LoadClaimableProblems();
    void LoadPostedCharges();
    void LoadProblemCharges();
    void MoveMarkedCharges();
    void RemoveProblemCharge();
    bool IsChargeRowComplete(int row) const;
    void SaveProblemCharges();

    /// Clears a grid to its eleven columns and the widths it shows them at.
    void resetChargeGrid(ui::FlexGrid &grid, bool upper);
    /// The arguments the assign and remove procedures take for a lower row.
    QVariantList chargeArguments(int row, const QString &problemCode) const;
    /// Inside Save: whether the posted charges (with the problem each is
    /// assigned to) and the problem's charges stand as the lists showed
    /// them; another station's assignment or removal since refuses it.
    bool chargesAsShown(db::Connection &connection) const;

    QString m_idNum;
    QString m_hospNum;
    QString m_problemCode = QStringLiteral("X");
    /// The problem whose charges the lists show (its place in the list).
    int m_problemShown = -1;
    /// The lists as the window read them: every posted charge with its
    /// problem, and the charges of the problem shown.
    db::Recordset m_postedRead;
    db::Recordset m_problemRead;
    /// The window's saves.
    ui::WindowWork m_work{this};
    /// A double-click on an assigned charge: off the problem at once.
    const ui::WindowWork::Save m_removeCharge =
        m_work.declareSave(QStringLiteral("frmListOfCharges.RemoveProblemCharge"));
    /// Save: every complete lower row assigned to the problem.
    const ui::WindowWork::Save m_saveCharges =
        m_work.declareSave(QStringLiteral("frmListOfCharges.SaveProblemCharges"));
};
