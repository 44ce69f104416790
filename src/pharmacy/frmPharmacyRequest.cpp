/*
 * Shows a menu of commands for one patient, in a pharmacy or a supplies version, and opens the
 * form behind the chosen button. The revenue has to be set before loading, which picks the
 * captions, the buttons in sight and their order by it. The buttons share one click handler: it
 * runs the command of the button's index and unloads the menu when the command answers true.
 * Activation reads again the settings that enable the returns and take-home buttons.
 */
#include "pharmacy/frmPharmacyRequest.h"

#include "pharmacy/frmHomeMeds.h"
#include "pharmacy/frmRequestReprint.h"
#include "pharmacy/frmTranscription.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "returns/frmReturn.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// Where a button stands (twips from the top) and the menu's height: a
/// button below the height is out of sight.
constexpr int kButtonHeight = 435;
// Indexed by button number, as are the captions and the commands. Buttons 0 and 1 share 480, but
// loading places only buttons 1 to 5.
constexpr int kDesignTops[] = {480, 480, 2100, 1020, 1560, 2640};

} // namespace

frmPharmacyRequest::frmPharmacyRequest(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPharmacyRequest"));
    // Wide enough for the window's title beside the title bar's buttons.
    setMinimumWidth(260);
    lblPharmacy = ui::make<QLabel>(this, "lblPharmacy");
    QFont font = lblPharmacy->font();
    font.setBold(true);
    lblPharmacy->setFont(font);
    lblPharmacy->setAlignment(Qt::AlignCenter);
    const char *captions[] = {"Transcription Request Entry", "Request Entry", "Close",
                              "Post Returned Medicines", "Take Home Medicines", "Reprint Request Forms"};
    for (int index = 0; index < 6; ++index) {
        cmdRequest[index] = ui::make<QPushButton>(this, QStringLiteral("cmdRequest(%1)").arg(index),
                                                  QString::fromLatin1(captions[index]));
        cmdRequest[index]->setMinimumWidth(165);
        ui::connect(cmdRequest[index], &QPushButton::clicked, this, [this, index] { cmdRequest_Click(index); },
                    QStringLiteral("frmPharmacyRequest.cmdRequest_Click"));
    }
    // The transcription notes open only from this button, which the menu
    // keeps hidden.
    cmdRequest[0]->hide();
    cmdRequest[0]->setEnabled(false);
    cmdRequest[3]->setEnabled(false);
    cmdRequest[4]->setEnabled(false);
    setCancelButton(cmdRequest[2]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPharmacy);
    ui::connect(this, &ui::Form::Load, this, &frmPharmacyRequest::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmPharmacyRequest::Form_Activate);
}

// Called after loading, this changes the window title but not the captions or the button order,
// which Form_Load settles.
void frmPharmacyRequest::SetRevenue(const QString &revenue)
{
    m_revenue = revenue;
    setWindowTitle(isPharmacy() ? QStringLiteral("Pharmacy Menu") : QStringLiteral("Supplies Menu"));
}

// The twips only decide which buttons fit and in what order; the column layout does the actual
// placing.
void frmPharmacyRequest::Form_Load()
{
    int tops[6];
    std::copy(std::begin(kDesignTops), std::end(kDesignTops), tops);
    int height = 0;
    const bool printed = modStart::PrintPHCSRequest;
    if (isPharmacy()) {
        lblPharmacy->setText(QStringLiteral("Pharmacy Menu"));
        if (printed) {
            // Reprint moves up to 2100 and Close down to 2640, so Close stays last; it ends at
            // 2640 + 435 = 3075, within 3280.
            std::swap(tops[2], tops[5]);
            height = 3280;
        } else {
            // Reprint would end at 3075 and drops out; Close ends at 2100 + 435 = 2535 and stays.
            height = 2730;
        }
    } else {
        lblPharmacy->setText(QStringLiteral("Supplies Menu"));
        cmdRequest[3]->setText(QStringLiteral("Post Returned Supplies"));
        if (printed) {
            cmdRequest[4]->hide();
            // Reprint takes the take-home button's place at 1560; were that button not hidden,
            // both would be placed.
            tops[5] = tops[4];
            height = 2730;
        } else {
            // The height of 2200 keeps Close, which ends at 1560 + 435 = 1995, and cuts off
            // Reprint at 3075.
            height = kDesignTops[2] + 100;
            tops[2] = tops[4];
            // Close takes the take-home button's place; that button, of no use
            // on this menu, gives it up.
            cmdRequest[4]->hide();
        }
    }
    // The buttons in sight, top to bottom.
    QList<int> order;
    for (int index = 1; index < 6; ++index) {
        if (!cmdRequest[index]->isHidden() && tops[index] + kButtonHeight <= height)
            order << index;
        else
            cmdRequest[index]->hide();
    }
    // Index order is not screen order: the pharmacy menu with printing on runs 1, 3, 4, 5, 2.
    std::stable_sort(order.begin(), order.end(), [&tops](int a, int b) { return tops[a] < tops[b]; });
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    for (int index : order)
        column->addWidget(cmdRequest[index]);
    column->addStretch();
    Form_Activate();
}

void frmPharmacyRequest::Form_Activate()
{
    // The supplies menu needs both the station setting and returns not disabled in the parameters;
    // the pharmacy menu needs the setting alone.
    cmdRequest[3]->setEnabled(modStart::IsAllowPostReturnMedicinesInNurseStations &&
                              (isPharmacy() || !modStart::Parameters().DisableReturnCS()));
    cmdRequest[4]->setEnabled(isPharmacy() && modStart::TakeHomeMeds);
}

void frmPharmacyRequest::cmdRequest_Click(int index)
{
    // A failure is told (by the error boundary) and the menu stays for
    // another choice.
    if (runCommand(index))
        ui::Forms::Unload(this);
}

bool frmPharmacyRequest::runCommand(int index)
{
    switch (index) {
    case 1:
        // Supplies closes the menu whatever the opener answers, even with no opener set; the
        // pharmacy keeps the menu unless its opener answers true.
        if (!isPharmacy()) {
            if (OpenRequestEntry)
                OpenRequestEntry(QStringLiteral("CS"));
            return true;
        }
        return OpenRequestEntry ? OpenRequestEntry(QStringLiteral("PH")) : false;
    case 0:
        if (isPharmacy()) {
            frmTranscription &notes = ui::form<frmTranscription>();
            notes.Patient = Patient;
            ui::showModal(notes);
        }
        return true;
    // Close has no work of its own: answering true is what unloads the menu.
    case 2:
        return true;
    case 4:
        if (isPharmacy()) {
            frmHomeMeds &homeMeds = ui::form<frmHomeMeds>();
            // Assigned before showing, because the form reads its list of requests for this
            // patient as it loads.
            homeMeds.Patient = Patient;
            ui::showModal(homeMeds);
        }
        return true;
    case 5: {
        frmRequestReprint &reprint = ui::form<frmRequestReprint>();
        reprint.RevenueID = isPharmacy() ? QStringLiteral("PH") : QStringLiteral("CS");
        reprint.Patient = Patient;
        ui::showModal(reprint);
        return true;
    }
    case 3:
        // Returns of the posted medicines or supplies, not adjustments.
        ShowReturnForm(Patient, !isPharmacy(), 1);
        return true;
    default:
        return false;
    }
}
