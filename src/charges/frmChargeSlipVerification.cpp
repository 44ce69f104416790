#include "charges/frmChargeSlipVerification.h"

#include "charges/SlipNumbers.h"
#include "components/clsCodeSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NumberValue.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <exception>

frmChargeSlipVerification::frmChargeSlipVerification(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmChargeSlipVerification"));
    setWindowTitle(QStringLiteral("Charge Slip Sequence Number"));
    lblHeading = ui::make<QLabel>(this, "lblHeading", QStringLiteral("Charge Slip Sequence Number"));
    QFont heading = lblHeading->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lblHeading->setFont(heading);
    txtChargeSlip = ui::make<QLineEdit>(this, "txtChargeSlip");
    txtChargeSlip->setMinimumWidth(ui::twipsToPixelsX(2000));
    // Typed or pasted, the number is the slip's digits: "1/2" or a word
    // would be stored as a number the nurse never typed.
    ui::holdNumber(*txtChargeSlip, ui::kinds::slipSequence(), QStringLiteral("Charge Slip #"));
    for (int i = 0; i < 2; ++i) {
        lblStation[i] = ui::make<QLabel>(this, QStringLiteral("lblStation(%1)").arg(i));
        lblStation[i]->setFrameShape(QFrame::Panel);
        lblStation[i]->setFrameShadow(QFrame::Sunken);
    }
    lblStation[0]->setMinimumWidth(ui::twipsToPixelsX(800));
    lblStation[1]->setMinimumWidth(ui::twipsToPixelsX(3000));
    imgSearch = ui::make<QPushButton>(this, "imgSearch");
    imgSearch->setIcon(ui::standardPicture(QStyle::SP_FileDialogContentsView, 16));
    imgSearch->setToolTip(QStringLiteral("Search Station"));
    imgSearch->setFlat(true);
    imgSearch->setAutoDefault(false);
    const char *captions[] = {"Close", "Save"};
    for (int i = 0; i < 2; ++i) {
        lblExit[i] = ui::make<QPushButton>(this, QStringLiteral("lblExit(%1)").arg(i), QLatin1String(captions[i]));
        lblExit[i]->setAutoDefault(false);
        lblExit[i]->setMinimumWidth(ui::twipsToPixelsX(1200));
    }
    imgLegend = ui::make<QPushButton>(this, "imgLegend");
    imgLegend->setIcon(ui::standardPicture(QStyle::SP_DialogCloseButton, 16));
    imgLegend->setToolTip(QStringLiteral("Exit"));
    imgLegend->setFlat(true);
    imgLegend->setAutoDefault(false);

    using namespace ui::layout;
    Column {
        Row { lblHeading, st, imgLegend },
        Grid { "Charge Slip #", txtChargeSlip, br, "Nurse Station", Row { lblStation[0], grow(lblStation[1]), imgSearch } },
        Row { st, lblExit[1], lblExit[0] },
    }.attachTo(this);

    // Typed text ends up in the hospital's tables: no apostrophe anywhere.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(ui::KeyHook::on(txtChargeSlip), &ui::KeyHook::KeyPress, this,
                [this](int &keyAscii) { txtChargeSlip_KeyPress(keyAscii); },
                QStringLiteral("frmChargeSlipVerification.txtChargeSlip_KeyPress"));
    ui::connect(this, &ui::Form::Activate, this, &frmChargeSlipVerification::Form_Activate);
    ui::connect(imgSearch, &QPushButton::clicked, this, &frmChargeSlipVerification::imgSearch_Click);
    for (int i = 0; i < 2; ++i)
        ui::connect(lblExit[i], &QPushButton::clicked, this, [this, i] { lblExit_Click(i); },
                    QStringLiteral("frmChargeSlipVerification.lblExit_Click"));
    ui::connect(imgLegend, &QPushButton::clicked, this, [this] { close(); },
                QStringLiteral("frmChargeSlipVerification.imgLegend_Click"));
}

QString frmChargeSlipVerification::shownStation() const
{
    return lblStation[0]->text().trimmed();
}

void frmChargeSlipVerification::ShowCounter(const QString &stationID)
{
    const QVariant counter = charges::ReadSlipCounter(db::shared(), charges::ChargeSlipCounterOf(stationID));
    if (!counter.isNull())
        ui::numberFieldOf(*txtChargeSlip)->setStored(lookups::numberText(lookups::toDouble(counter)));
}

void frmChargeSlipVerification::Form_Activate()
{
    // Each return to the dialog shows the user's own station again.
    ShowCounter(modStart::StationID);
    lblStation[0]->setText(modStart::StationID);
    lblStation[1]->setText(modStart::StationName);
    imgSearch->setEnabled(modStart::CurrentUser && modStart::CurrentUser->Station() == QLatin1String("ALL"));
}

void frmChargeSlipVerification::imgSearch_Click()
{
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmChargeSlipVerification");
    if (!search.SearchListing(QString(), clsCodeSearch::ListStations))
        return;
    lblStation[0]->setText(search.StationRecord().ResultCode);
    lblStation[1]->setText(search.StationRecord().Station);
    ShowCounter(shownStation());
    SaveChargeSlipNumber();
}

bool frmChargeSlipVerification::SaveChargeSlipNumber()
{
    // The number shown is the number stored and reported: one that is no
    // slip number (set by code, or read from a counter past the bound) is
    // refused before the counter is touched.
    ui::NumberField &slip = *ui::numberFieldOf(*txtChargeSlip);
    if (ui::refusesAtSave({&slip}))
        return false;
    const QString station = shownStation();
    const std::optional<QString> stored =
        charges::StoreFreeChargeSlipNumber(m_storeNumber, db::shared(), charges::ChargeSlipCounterOf(station),
                                           ui::savedValue(slip).toString(),
                                           [&slip](const QString &number) { slip.setStored(number); });
    // A station without a counter row has no number to set: saying one was
    // stored would mislead whoever posts its next slip.
    if (!stored) {
        ui::tell(charges::NoChargeSlipCounterText(station), ui::vbInformation);
        return false;
    }
    slip.setStored(*stored);
    ui::tell(QStringLiteral("Available Charge Slip Number : ") + *stored, ui::vbInformation);
    return true;
}

void frmChargeSlipVerification::lblExit_Click(int index)
{
    if (index == 1 && !SaveChargeSlipNumber())
        return;
    close();
}

void frmChargeSlipVerification::txtChargeSlip_KeyPress(int &keyAscii)
{
    // A character goes to the box, which takes the slip's digits and refuses
    // anything else visibly: a letter, a sign or a point never stores the
    // half-typed number ("1e5" leaves the counter where it was).
    if (keyAscii == 8 || keyAscii >= 32 || keyAscii <= 0)
        return;
    // Any other key, Enter and Escape among them, stores the number and the
    // dialog stays: "Close" is the way out.
    keyAscii = 0;
    SaveChargeSlipNumber();
}
