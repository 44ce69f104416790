#include "records/frmHtWt.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "records/RecordBoxes.h"
#include "platform/ui/NumberBox.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// A height in cm. or a weight in kg. as the workspace header shows it: a
// number of a few digits, up to the hospital's limit of a quantity, with two
// decimals (54.5); 0 can be typed (0.8 kg) but the save refuses a height or
// weight of 0.
const ui::NumberRule kMeasure{ui::EntryBound::Quantity, 2, true};

/// The number a box holds; false for a text that is no number (an empty one
/// included).
bool readNumber(const QString &text, double &number)
{
    bool ok = false;
    number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

frmHtWt::frmHtWt(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHtWt"));
    setWindowTitle(QStringLiteral("Height and Weight Entry"));
    txtHeight[1] = ui::make<QLineEdit>(this, "txtHeight(1)");
    txtHeight[0] = ui::make<QLineEdit>(this, "txtHeight(0)");
    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", "&Save");
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", "&Close");
    for (QLineEdit *box : {txtHeight[0], txtHeight[1]}) {
        box->setMaxLength(6);
        // A sign, a letter or an exponent reaches the box neither typed nor
        // pasted: the text is stored as it stands.
        ui::holdToNumbers(*box, kMeasure);
    }
    setCancelButton(cmdOption[1]);
    // Enter in a box saves, as the nurse expects of the dialog's one action.
    setDefaultButton(cmdOption[0]);
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    using namespace ui::layout;
    Column {
        Grid { "Height", txtHeight[1], "cm.", br, "Weight", txtHeight[0], "kg." },
        Row { st, cmdOption[0], cmdOption[1] },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmHtWt::Form_Load);
    // A height or weight typed and not saved is asked about before Close,
    // Escape or the window's X drop it.
    guardUnsavedWork({[this] { return QVariant(RecordBoxes::typedValues({txtHeight[0], txtHeight[1]})); },
                      RecordBoxes::kUnsavedQuestion});
    for (int index : {0, 1}) {
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmHtWt.cmdOption_Click"));
        ui::connect(ui::KeyHook::on(txtHeight[index]), &ui::KeyHook::KeyPress, this, &frmHtWt::txtHeight_KeyPress);
    }
}

void frmHtWt::Form_Load()
{
    Saved = false;
    txtHeight[1]->setText(HeaderHeight);
    txtHeight[0]->setText(HeaderWeight);
    OldHeight = txtHeight[1]->text();
    OldWeight = txtHeight[0]->text();
    markClean();
}

void frmHtWt::txtHeight_KeyPress(int &keyAscii)
{
    // Enter goes on to the dialog, whose default button saves.
    if (keyAscii == ui::keyEnter)
        return;
    if (keyAscii != 0 && keyAscii != 8 && !(keyAscii >= 46 && keyAscii <= 57))
        keyAscii = 0;
}

void frmHtWt::cmdOption_Click(int index)
{
    if (index == 0)
        Save();
    else
        leave();
}

void frmHtWt::Save()
{
    double weight = 0;
    double height = 0;
    if (!readNumber(txtHeight[0]->text(), weight) || !readNumber(txtHeight[1]->text(), height)) {
        modStart::ShowError(QStringLiteral("Type mismatch"), QString(), QString());
        return;
    }
    if (weight == 0 || height == 0) {
        ui::MsgBox(QStringLiteral("Height or Weight cannot be zero(0)."), ui::vbCritical, QStringLiteral("Notification"));
        return;
    }
    // A number set by code ("-5", "1e5", more than the limit) got past the
    // box: it is refused before the signature.
    const std::pair<QLineEdit *, const char *> measures[] = {{txtHeight[1], "height in cm."}, {txtHeight[0], "weight in kg."}};
    for (const auto &[box, what] : measures) {
        if (ui::refusesNumber(*box, kMeasure, QLatin1String(what), false))
            return;
    }
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    const QString newHeight = txtHeight[1]->text();
    const QString newWeight = txtHeight[0]->text();
    {
        // The values and their log line go together, so the log never misses
        // a change and the header never shows one that was not stored.
        db::Connection &connection = db::shared();
        db::Transaction transaction(connection);
        connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), {Patient.IdNum, newHeight, newWeight});
        connection.callProcedure(QStringLiteral("STATION..sp_Save_Station_Logs"),
                                 {Patient.IdNum.trimmed(),
                                  QStringLiteral("OLDH:") + OldHeight + QStringLiteral(" OLDW:") + OldWeight +
                                      QStringLiteral(" NEWH:") + newHeight + QStringLiteral(" NEWW:") + newWeight,
                                  signer->code, modStart::StationID});
        transaction.commit();
    }
    ui::MsgBox(QStringLiteral("Height and Weight was succesfully updated."), ui::vbInformation,
               QStringLiteral("Notification"));
    Saved = true;
    NewHeight = newHeight;
    NewWeight = newWeight;
    markClean();
    ui::Forms::Unload(this);
}
