#pragma once

// A part of a dose: for the medicine chosen on the administered-medicines
// form the nurse states the unit, the posted, current and administered
// amounts, and the dialog turns the amount administered into the quantity of
// the medicine line it stands for. It writes nothing itself: it hands the
// measured amounts back, and the administered-medicines form records them
// with the administration, in one step.

#include "platform/ui/Forms.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

/// What the nurse measured for one partial administration, as text (the
/// amounts travel as the nurse typed them). The administered-medicines form
/// adds the nurse and the administration's number when it records them.
struct AdvanceQuantity
{
    QString IdNum;
    QString DrugID;
    QString DrugName;
    QString Unit;
    // The amounts as the save binds them: typed ones as numbers, one left as
    // stored as its stored text.
    QVariant PostedAmount;
    QVariant CurrentAmount;
    QVariant AmountAdministered;
};

class frmMedQuantity : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMedQuantity(QWidget *parent = nullptr);

    /// The medicine line a part of a dose is measured for.
    struct Line
    {
        QString idNum;
        QString drugID;
        QString drugName;
        qint32 posted = 0;
        /// What is left of the line (posted less administered).
        double remaining = 0;
    };
    /// The part measured: its amounts, the quantity of the line it stands
    /// for, and "= 2.5 ml".
    struct Part
    {
        AdvanceQuantity advance;
        double quantity = 0;
        QString equivalent;
    };
    /// Measures a part of a dose of `line`: the part on Save, none on Close.
    static std::optional<Part> ask(const Line &line);

    // Set by ask before showing, IdNum and DrugID first: the load reads the latest
    // earlier entry of the medicine for the admission.
    QString IdNum;
    QString DrugID;
    void setDrugName(const QString &name);
    void setQtyPosted(qint32 quantity);
    /// What is left of the medicine line (posted less administered), of
    /// which the amount administered is a share.
    double RemainingQuantity = 0;

    // What Save measured; Saved is false after "Close".
    bool Saved = false;
    AdvanceQuantity Advance;
    /// The quantity of the line the amount administered stands for.
    double Quantity = 0;
    /// "= 2.5 ml": the amount administered and its unit.
    QString Equivalent;

    /// amount administered / current amount x remaining quantity.
    static double equivalentQuantity(double administered, double current, double remaining);

    QLabel *lblMedicine = nullptr;
    QLabel *lblPosted = nullptr;
    QLineEdit *txtUnit = nullptr;
    QLineEdit *txtAmtPosted = nullptr;
    QLineEdit *txtCurrentAmt = nullptr;
    QLineEdit *txtAmtAdministered = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSave_Click();
    void cmdClose_Click();
    void txtAmtAdministered_Change();

private:
    void LoadLastAdvanceEntry();
    QString m_drugName;
    std::optional<Part> *m_answer = nullptr;
};
