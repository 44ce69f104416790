#pragma once

// "REQUEST FORM REPRINTING": the pharmacy ("PH") or central-supply ("CS")
// request transactions of the patient in work, the items of the one the nurse
// clicks, and a "DUPLICATE COPY" of that transaction's request form printed
// after the nurse is validated again. The pharmacy and supplies menu sets
// RevenueID and the patient, then shows it modally; it writes nothing.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

class QGroupBox;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmRequestReprint : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRequestReprint(QWidget *parent = nullptr);

    // Set before showing.
    /// "PH" pharmacy or "CS" central supply.
    QString RevenueID;
    PatientInWork Patient;

    QGroupBox *fraPerTransaction = nullptr;
    QGroupBox *fraDetailed = nullptr;
    /// One row per transaction; column 4 (hidden) its reference.
    ui::FlexGrid *mshPerTransaction = nullptr;
    /// The items of the transaction clicked last.
    ui::FlexGrid *mshDetailed = nullptr;
    /// "&Reprint": off until a transaction is clicked.
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void mshPerTransaction_Click();
    void cmdPrint_Click();

    /// The reference of the transaction whose items are shown (what a
    /// reprint prints); empty until one is clicked.
    QString SelectedReference() const { return m_reference; }

private:
    void LoadRequestTransactions();
    void LoadTransactionItems();
    /// The duplicate copy of the chosen transaction, under the nurse who
    /// signed for it.
    void ReprintRequestForm(const modUserChecks::Signer &signer);

    QString m_reference;
};
