#pragma once

// The search of discharged patients of the station: in receivable mode for
// late charges to accounts not yet invoiced (Post Charges opens as
// "RECEIVABLE UPDATE"), in discharge mode (DischargeMode true) for the
// results and history of a previous admission. One criterion at a time (last
// name, hospital or admission number); the list keeps each listed stay as a
// patient value, and the form opened is given the chosen one. The dialog stays
// open for the next patient until the nurse closes it.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

class frmSearchRecievable : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSearchRecievable(QWidget *parent = nullptr);

    /// True: previous records for result viewing; false: receivable entry.
    /// It outlives a closing, so each opener sets it before every showing.
    bool DischargeMode = false;

    // ---- Controls.
    /// 0 last name, 1 hospital number, 2 admission number.
    std::array<QLineEdit *, 3> txtSearch{};
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdClose = nullptr;
    /// "Hospital #", "ADM. Num.", patient name, admission, discharge and
    /// billing dates; column 0 carries nothing.
    ui::FlexGrid *mshflexList = nullptr;
    /// The "Patient Type" panel's single option, "In Patient".
    std::array<QRadioButton *, 1> optPatientType{};
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblMessage = nullptr;
    /// The colour legend of receivable entry: billed (blue), cash basis (red).
    QFrame *Shape1 = nullptr;
    QFrame *Shape2 = nullptr;
    /// 0 "Patient Searching", 1 "Cash Basis Patient", 2 "Billed Patient".
    std::array<QLabel *, 3> Label1{};
    QLabel *Label6 = nullptr;

    // ---- Handlers.
    void Form_Load();
    void cmdSearch_Click();
    void cmdClose_Click();
    void txtSearch_Change(int index);
    void txtSearch_GotFocus(int index);
    void txtSearch_KeyPress(int index, int &keyAscii);
    void mshflexList_DblClick();
    void mshflexList_KeyDown(int &key, int shift);
    void optPatientType_Click(int index);

    /// What a row of the list knows of its stay; the form opened for it is
    /// given the full value of the admission.
    struct ListedStay
    {
        QString hospNum;
        QString idNum;
        QString name;
        QDateTime admitted;
        QDateTime discharged;
        QDateTime billed;
    };
    /// The stays listed by the last search, one per grid row from row 1.
    const std::vector<ListedStay> &listed() const { return m_listed; }

    /// Late charges to the admission `idNum` of the patient `hospNum`: opens
    /// Post Charges for it as "RECEIVABLE UPDATE", unless billing has already
    /// invoiced the account or the admission cannot be found. Errors are
    /// reported, never raised.
    void OpenReceivableUpdate(const QString &idNum, const QString &hospNum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadSearchResults();
    void ColorCodeSearchResults();
    void ResetSearchGrid();
    /// Opens the stay of the grid's current row by the form's mode.
    void openCurrentRow();
    void OpenResultViewing(const PatientInWork &chosen);
    void OpenReceivableCharges(const PatientInWork &chosen);
    /// The grid's columns, header and widths (the search's or the reset's).
    void layOutGrid(bool afterSearch);

    std::vector<ListedStay> m_listed;
};
