#include "records/frmMedQuantity.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NumberValue.h"
#include "records/DialogAnswer.h"
#include "startup/modStart.h"
#include "startup/modStartDatabase.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

using ui::kNotification;
const QColor kLightCyan(192, 255, 255);
const QColor kGrey(224, 224, 224);

/// What is left of the medicine in its unit: a dose's measure, from none,
/// so that an empty vial is told as such.
const ui::NumberKind &currentAmount()
{
    static const ui::NumberKind kind = [] {
        ui::NumberKind current = ui::kinds::dose();
        current.min = 0;
        return current;
    }();
    return kind;
}

void paint(QLineEdit *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

/// An amount as the dialog works with it: the number typed, or one stored
/// earlier as it was stored (a read-only box is never held to its kind);
/// nothing while the nurse's typing is no amount yet.
std::optional<double> amount(const QLineEdit *box)
{
    const ui::NumberField &field = *ui::numberFieldOf(*box);
    if (const std::optional<double> typed = field.value())
        return typed;
    if (field.changedByNurse())
        return std::nullopt;
    // A stored amount that is no number gives no share to work out.
    return lookups::storedNumber(box->text());
}

} // namespace

frmMedQuantity::frmMedQuantity(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMedQuantity"));
    setWindowTitle(QStringLiteral("Medicine - Advanced Quantity Entry"));
    lblMedicine = ui::make<QLabel>(this, "lblMedicine");
    lblPosted = ui::make<QLabel>(this, "lblPosted");
    txtUnit = ui::make<QLineEdit>(this, "txtUnit");
    txtAmtPosted = ui::make<QLineEdit>(this, "txtAmtPosted");
    txtCurrentAmt = ui::make<QLineEdit>(this, "txtCurrentAmt");
    txtAmtAdministered = ui::make<QLineEdit>(this, "txtAmtAdministered");
    cmdSave = ui::make<QPushButton>(this, "cmdSave", "Save");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "Close");
    for (QLineEdit *box : {txtUnit, txtAmtPosted, txtCurrentAmt, txtAmtAdministered}) {
        box->setAutoFillBackground(true);
        paint(box, kLightCyan);
    }
    setCancelButton(cmdClose);

    using namespace ui::layout;
    Column {
        Fields { "Medicine:", lblMedicine, br, "Qty. Posted:", lblPosted },
        Fields { "Unit of Measure:", txtUnit, br, "Posted Amount:", txtAmtPosted, br, "Current Amount.:", txtCurrentAmt,
                 br, "Amount Administered:", txtAmtAdministered },
        Row { st, cmdSave, cmdClose },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmMedQuantity::Form_Load);
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmMedQuantity::cmdSave_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmMedQuantity::cmdClose_Click);
    // Amounts of a medicine in its unit (0.125 mg, 5,000 units), typed
    // or pasted alike; Enter passes to move on.
    ui::holdNumber(*txtAmtPosted, ui::kinds::dose(), QStringLiteral("posted amount"), true);
    ui::holdNumber(*txtCurrentAmt, currentAmount(), QStringLiteral("current amount"), true);
    ui::holdNumber(*txtAmtAdministered, ui::kinds::dose(), QStringLiteral("amount administered"), true);
    // A new posted or current amount makes the administered one a guess.
    for (QLineEdit *box : {txtAmtPosted, txtCurrentAmt})
        ui::connect(box, &QLineEdit::textChanged, this, [this] { txtAmtAdministered->clear(); },
                    QStringLiteral("frmMedQuantity.txtAmount_Change"));
    ui::connect(txtAmtAdministered, &QLineEdit::textChanged, this, &frmMedQuantity::txtAmtAdministered_Change);
    // Amounts typed and not handed back with Save are asked about before
    // Close, Escape or the window's X drop them; what the load filled in
    // from the earlier entry is the baseline.
    guardUnsavedWork({[this] {
                          return QVariant(
                              ui::typedValues({txtUnit, txtAmtPosted, txtCurrentAmt, txtAmtAdministered}));
                      },
                      ui::unsavedEntryQuestion()});
}

std::optional<frmMedQuantity::Part> frmMedQuantity::ask(const Line &line)
{
    return records::askDialog(&frmMedQuantity::m_answer, [&line](frmMedQuantity &dialog) {
        dialog.IdNum = line.idNum;
        dialog.DrugID = line.drugID;
        dialog.setDrugName(line.drugName);
        dialog.setQtyPosted(line.posted);
        dialog.RemainingQuantity = line.remaining;
    });
}

void frmMedQuantity::setDrugName(const QString &name)
{
    m_drugName = name;
    lblMedicine->setText(name);
}

void frmMedQuantity::setQtyPosted(qint32 quantity)
{
    lblPosted->setText(QString::number(quantity));
}

double frmMedQuantity::equivalentQuantity(double administered, double current, double remaining)
{
    return administered / current * remaining;
}

void frmMedQuantity::Form_Load()
{
    Saved = false;
    LoadLastAdvanceEntry();
}

void frmMedQuantity::LoadLastAdvanceEntry()
{
    const db::Recordset last = db::shared().query(
        QStringLiteral("SELECT TOP 1 * FROM STATION..tbAdvMedicineQty WHERE IDNUM = ? and DRUGID = ? ORDER BY TRANSDATE DESC"),
        {IdNum, DrugID});
    if (last.eof()) {
        for (QLineEdit *box : {txtUnit, txtCurrentAmt, txtAmtPosted}) {
            if (ui::NumberField *number = ui::numberFieldOf(*box))
                number->setStored(QString());
            else
                box->clear();
            box->setReadOnly(false);
            paint(box, kLightCyan);
        }
        return;
    }
    // What the earlier part left is what there is now: only the amount
    // given this time is typed.
    txtUnit->setText(last.text(QStringLiteral("Unit")));
    ui::numberFieldOf(*txtCurrentAmt)->setStored(
        lookups::numberText(lookups::storedNumber(last.field(QStringLiteral("CurrentAmount"))).value_or(0)
                            - lookups::storedNumber(last.field(QStringLiteral("AmountAdministered"))).value_or(0)));
    ui::numberFieldOf(*txtAmtPosted)->setStored(last.text(QStringLiteral("PostedAmount")));
    for (QLineEdit *box : {txtUnit, txtCurrentAmt, txtAmtPosted}) {
        box->setReadOnly(true);
        paint(box, kGrey);
    }
}

void frmMedQuantity::txtAmtAdministered_Change()
{
    if (txtAmtAdministered->text().isEmpty())
        return;
    const std::optional<double> current = amount(txtCurrentAmt), administered = amount(txtAmtAdministered);
    if (current && administered && *current < *administered) {
        ui::MsgBox(QStringLiteral("Amount administered must not be greater than current amount."), ui::vbInformation,
                   kNotification);
        txtAmtAdministered->clear();
    }
}

void frmMedQuantity::cmdSave_Click()
{
    const std::pair<QLineEdit *, const char *> required[] = {
        {txtUnit, "Please enter unit."},
        {txtCurrentAmt, "Please enter current amount."},
        {txtAmtAdministered, "Please enter amount administered."},
    };
    for (const auto &[box, message] : required) {
        if (box->text().trimmed().isEmpty()) {
            ui::MsgBox(QLatin1String(message), ui::vbInformation, kNotification);
            return;
        }
    }
    // An amount still being mended is named before the share is worked out;
    // the current amount first, as an empty vial is told as such.
    if (ui::refusesAtSave({ui::numberFieldOf(*txtCurrentAmt)}))
        return;
    const double current = amount(txtCurrentAmt).value_or(0);
    if (current == 0) {
        ui::MsgBox(QStringLiteral("Current amount cannot be zero(0)."), ui::vbInformation, kNotification);
        return;
    }
    if (ui::refusesAtSave({ui::numberFieldOf(*txtAmtPosted), ui::numberFieldOf(*txtAmtAdministered)}))
        return;
    const double administered = amount(txtAmtAdministered).value_or(0);
    Advance = AdvanceQuantity{IdNum,
                              DrugID,
                              m_drugName,
                              txtUnit->text(),
                              ui::savedValue(*ui::numberFieldOf(*txtAmtPosted)),
                              ui::savedValue(*ui::numberFieldOf(*txtCurrentAmt)),
                              ui::savedValue(*ui::numberFieldOf(*txtAmtAdministered))};
    Quantity = equivalentQuantity(administered, current, RemainingQuantity);
    Equivalent = QStringLiteral("= ") + txtAmtAdministered->text() + QStringLiteral(" ") + txtUnit->text();
    Saved = true;
    if (m_answer)
        *m_answer = Part{Advance, Quantity, Equivalent};
    m_answer = nullptr;
    // Handed back: nothing of it is lost as the dialog goes.
    markClean();
    ui::Forms::Unload(this);
}

void frmMedQuantity::cmdClose_Click()
{
    // No answer is written: the caller's stays empty once the dialog goes,
    // and No keeps the dialog open with its amounts.
    leave();
}
