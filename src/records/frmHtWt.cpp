#include "records/frmHtWt.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NumberValue.h"
#include "platform/ui/OfferText.h"
#include "records/RecordSave.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

frmHtWt::frmHtWt(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHtWt"));
    setWindowTitle(QStringLiteral("Height and Weight Entry"));
    txtHeight[1] = ui::make<QLineEdit>(this, "txtHeight(1)");
    txtHeight[0] = ui::make<QLineEdit>(this, "txtHeight(0)");
    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", "&Save");
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", "&Close");
    // A height in cm. and a weight in kg. as a body has them, whatever the
    // hospital's billing limits; a stored value shows as it was stored.
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumWidth(260);
    ui::holdNumber(*txtHeight[1], ui::kinds::height(), QStringLiteral("height"))->setMessageLine(lblMessage);
    ui::holdNumber(*txtHeight[0], ui::kinds::weight(), QStringLiteral("weight"))->setMessageLine(lblMessage);
    setCancelButton(cmdOption[1]);
    // Enter in a box saves, as the nurse expects of the dialog's one action.
    setDefaultButton(cmdOption[0]);
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    using namespace ui::layout;
    Column {
        Grid { "Height", txtHeight[1], "cm.", br, "Weight", txtHeight[0], "kg." },
        lblMessage,
        Row { st, cmdOption[0], cmdOption[1] },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmHtWt::Form_Load);
    // Refused over another station's change, Yes shows the height and
    // weight as stored.
    m_work.follow({.readAgain = [this] {
        showStored(readStored());
        markClean();
    }});
    // A height or weight typed and not saved is asked about before Close,
    // Escape or the window's X drop it.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtHeight[0], txtHeight[1]})); },
                      ui::unsavedEntryQuestion()});
    for (int index : {0, 1}) {
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmHtWt.cmdOption_Click"));
        ui::connect(ui::KeyHook::on(txtHeight[index]), &ui::KeyHook::KeyPress, this, &frmHtWt::txtHeight_KeyPress);
    }
}

void frmHtWt::Form_Load()
{
    Saved = false;
    // The boxes show the height and weight on file as the dialog opens, the
    // very rows its Save goes over: the header's may be hours old on a long
    // shift, and another station may have measured the patient since.
    RecordSave::loadOrUnload(this, [this] { showStored(readStored()); });
    // The dialog opens on the height ready to be replaced: typing 165 over a
    // stored 150 gives 165, never 150165.
    txtHeight[1]->setFocus();
    ui::offerText(*txtHeight[1]);
    markClean();
}

void frmHtWt::showStored(const db::Recordset &stored)
{
    ui::numberFieldOf(*txtHeight[1])->setStored(stored.eof() ? QString() : stored.text(QStringLiteral("Height")));
    ui::numberFieldOf(*txtHeight[0])->setStored(stored.eof() ? QString() : stored.text(QStringLiteral("Weight")));
    OldHeight = txtHeight[1]->text();
    OldWeight = txtHeight[0]->text();
}

db::Recordset frmHtWt::readStored()
{
    return m_work.readAsRead(m_save, db::AsRead(db::HeldRows{.subject = QStringLiteral("The patient's height and weight entry"),
                                                             .table = QStringLiteral("PATIENT_DATA..tbPatientHistory"),
                                                             .columns = {QStringLiteral("Height"), QStringLiteral("Weight")},
                                                             .where = QStringLiteral("IDNum = ?"),
                                                             .values = {Patient.IdNum}}));
}

void frmHtWt::txtHeight_KeyPress(int &)
{
    // Enter goes on to the dialog, whose default button saves; the boxes'
    // own rule takes or refuses every other key.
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
    ui::NumberField *height = ui::numberFieldOf(*txtHeight[1]);
    ui::NumberField *weight = ui::numberFieldOf(*txtHeight[0]);
    // A blank or unfinished box is named before anything is signed ("Please
    // enter the height as ..."); a stored value the nurse left as it was
    // stands.
    if (ui::refusesAtSave({height, weight}))
        return;
    // One stored as zero is no measure either: the header must not show it.
    for (ui::NumberField *measure : {height, weight}) {
        if (ui::numberOf(measure->box().text(), ui::kinds::amount()) == 0.0) {
            ui::MsgBox(QStringLiteral("Height or Weight cannot be zero(0)."), ui::vbCritical, QStringLiteral("Notification"));
            return;
        }
    }
    const QVariant newHeightValue = ui::savedValue(*height);
    const QVariant newWeightValue = ui::savedValue(*weight);
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    const QString newHeight = newHeightValue.toString();
    const QString newWeight = newWeightValue.toString();
    {
        // The values and their log line go together, so the log never misses
        // a change and the header never shows one that was not stored.
        // One batch, after the check of the values read.
        db::Connection &connection = db::shared();
        db::Batch save(connection);
        save.call(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), {Patient.IdNum, newHeightValue, newWeightValue});
        save.call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                  {Patient.IdNum.trimmed(),
                   QStringLiteral("OLDH:") + OldHeight + QStringLiteral(" OLDW:") + OldWeight + QStringLiteral(" NEWH:") +
                       newHeight + QStringLiteral(" NEWW:") + newWeight,
                   signer->code, modStart::StationID});
        m_save.run(connection, save);
    }
    ui::MsgBox(QStringLiteral("Height and Weight was succesfully updated."), ui::vbInformation,
               QStringLiteral("Notification"));
    Saved = true;
    NewHeight = newHeight;
    NewWeight = newWeight;
    markClean();
    ui::Forms::Unload(this);
}
