#include "records/frmMedQuantity.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberBox.h"
#include "records/DialogAnswer.h"
#include "records/RecordBoxes.h"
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

// An amount of a medicine in its unit (500 mg, 1,000,000 units): up to the
// hospital's limit of an amount, with two decimals.
const ui::NumberRule kDoseAmount{ui::EntryBound::Amount, 2, true};

void paint(QLineEdit *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

/// The number a box holds as a whole; false for "1/2", "." or letters.
bool wholeNumber(const QString &text, double &number)
{
    bool ok = false;
    number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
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
    // Amounts are numbers, typed or pasted; Enter passes to move on.
    for (QLineEdit *box : {txtAmtPosted, txtCurrentAmt, txtAmtAdministered})
        ui::holdToNumbers(*box, kDoseAmount);
    for (QLineEdit *box : {txtAmtPosted, txtCurrentAmt, txtAmtAdministered})
        ui::connect(ui::KeyHook::on(box), &ui::KeyHook::KeyPress, this,
                    [](int &key) {
                        if (key != 13)
                            modStart::FilterQuantityKey(key);
                    },
                    QStringLiteral("frmMedQuantity.txtAmount_KeyPress"));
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
                              RecordBoxes::typedValues({txtUnit, txtAmtPosted, txtCurrentAmt, txtAmtAdministered}));
                      },
                      RecordBoxes::kUnsavedQuestion});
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
            box->clear();
            box->setReadOnly(false);
            paint(box, kLightCyan);
        }
        return;
    }
    // What the earlier part left is what there is now: only the amount
    // given this time is typed.
    txtUnit->setText(last.text(QStringLiteral("Unit")));
    txtCurrentAmt->setText(lookups::numberText(lookups::leadingNumber(last.text(QStringLiteral("CurrentAmount"))) -
                                               lookups::leadingNumber(last.text(QStringLiteral("AmountAdministered")))));
    txtAmtPosted->setText(last.text(QStringLiteral("PostedAmount")));
    for (QLineEdit *box : {txtUnit, txtCurrentAmt, txtAmtPosted}) {
        box->setReadOnly(true);
        paint(box, kGrey);
    }
}

void frmMedQuantity::txtAmtAdministered_Change()
{
    if (txtAmtAdministered->text().isEmpty())
        return;
    if (lookups::leadingNumber(txtCurrentAmt->text()) < lookups::leadingNumber(txtAmtAdministered->text())) {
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
    // The key filter lets "." and "/" through: an amount such as "1/2" or a
    // lone point is no amount, and a current amount of 0 has no share.
    double current = 0;
    double administered = 0;
    double posted = 0;
    if (!wholeNumber(txtCurrentAmt->text(), current) || !wholeNumber(txtAmtAdministered->text(), administered) ||
        (!txtAmtPosted->text().trimmed().isEmpty() && !wholeNumber(txtAmtPosted->text(), posted))) {
        ui::MsgBox(QStringLiteral("Please enter the amounts as numbers."), ui::vbInformation, kNotification);
        return;
    }
    // A sign, an exponent or more than the limit got past the boxes (set by
    // code): the share would be worked out of it.
    for (QLineEdit *box : {txtAmtPosted, txtCurrentAmt, txtAmtAdministered}) {
        const QString text = box->text().trimmed();
        if ((box == txtAmtPosted && text.isEmpty()) || ui::isNumberWithin(text, kDoseAmount))
            continue;
        ui::MsgBox(QStringLiteral("Please enter each amount as ") + ui::describe(kDoseAmount) + u'.', ui::vbInformation,
                   kNotification);
        return;
    }
    if (current == 0) {
        ui::MsgBox(QStringLiteral("Current amount cannot be zero(0)."), ui::vbInformation, kNotification);
        return;
    }
    Advance = AdvanceQuantity{IdNum,
                              DrugID,
                              m_drugName,
                              txtUnit->text(),
                              txtAmtPosted->text(),
                              txtCurrentAmt->text(),
                              txtAmtAdministered->text()};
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
