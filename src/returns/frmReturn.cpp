#include "returns/frmReturn.h"

#include "components/clsIssuedMedicines.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "returns/frmListPosted.h"
#include "returns/frmPendingReturnedItems.h"
#include "returns/frmReturnER.h"
#include "startup/PatientInWork.h"
#include "startup/modStart.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmReturn::frmReturn(QWidget *parent) : ReturnEntryForm(QStringLiteral("frmReturn"), parent)
{
    cmdReturnER = ui::make<QPushButton>(this, "cmdReturnER", "&Return Medicine (from ER)");
    cmdReturnER->setToolTip(QStringLiteral("Posted Mediciines"));
    cmdReturnER->hide();
    cmdRevoke = ui::make<QPushButton>(this, "cmdRevoke", "&Pending Requests");
    cmdRevoke->setToolTip(QStringLiteral("Posted Mediciines"));
    cmdRevoke->hide();

    using namespace ui::layout;
    layOutWindow(Row { cmdClearRow, cmdPrintSave, cmdPosted, cmdReturnER, cmdRevoke, st, cmdClose, cmdSave });

    ui::connect(cmdReturnER, &QPushButton::clicked, this, &frmReturn::cmdReturnER_Click);
    ui::connect(cmdRevoke, &QPushButton::clicked, this, &frmReturn::cmdRevoke_Click);
}

QString frmReturn::loadCaption() const
{
    if (ReturnOrAdjustment == 1)
        return QStringLiteral("Post Returned ") + wording();
    if (ReturnOrAdjustment == 2)
        return QStringLiteral("Adjust Posted ") + wording();
    return QString();
}

void frmReturn::loadExtras()
{
    cmdReturnER->setText(QStringLiteral("Return ") + wording() + QStringLiteral("(from ER)"));
    const auto &settings = modStart::Parameters();
    cmdReturnER->setVisible(settings.ReturnERPostedItems());
    const bool requestsOnly = settings.NoDirectReturnSupplies();
    // Hidden buttons leave no gap: the pending requests take the place of
    // the emergency-room button when that is off.
    cmdPrintSave->setText(requestsOnly ? QStringLiteral("&Send") : QStringLiteral("&Post"));
    cmdRevoke->setVisible(requestsOnly);
}

QString frmReturn::locationID() const
{
    return isCSRMode ? QStringLiteral("21") : QStringLiteral("20");
}

IssuedPick frmReturn::pickIssuedItem(const QString &lineSlip)
{
    if (!modStart::IssuedMedicines)
        throw db::DbError(QStringLiteral("The issued-medicines component is not available."), QStringLiteral("Returns"));
    clsIssuedMedicines &issued = *modStart::IssuedMedicines;
    IssuedPick pick;
    const QString account = PatientID.trimmed();
    if (lineSlip.isEmpty()) {
        issued.DrugsOrCSR = !isCSRMode;
        pick.ItemID = issued.ListIssuedbyDrugs(account, isCSRMode ? QStringLiteral("List of Issued Supplies")
                                                                  : QStringLiteral("List of Issued Medicines"));
        pick.ChargeSlip = issued.ChargeSlip();
    } else {
        pick.ItemID = issued.ShowList(account, lineSlip.trimmed(), lblPatInfo[2]);
        pick.ChargeSlip = lineSlip;
    }
    pick.IssuedQuantity = issued.IssuedQuantity();
    return pick;
}

bool frmReturn::HasPendingReturn(const QString &IDNum, const QString &ChargeSlip, const QString &ItemID)
{
    // A read that fails stops the entry: the item is never entered again
    // on a question nobody answered.
    return !db::shared()
                .query(QStringLiteral("SELECT TOP 1 1 FROM INVENTORY..TBPHARMACOMMUNICATION WHERE IDNUM = ? "
                                      "AND ChargeSlip = ? and ItemID = ? and isnull(RecordStatus,'') = ''"),
                       {IDNum, ChargeSlip, ItemID})
                .eof();
}

bool frmReturn::refusesItem(const QString &chargeSlip, const QString &code)
{
    if (!modStart::Parameters().NoDirectReturnSupplies() || !HasPendingReturn(PatientID.trimmed(), chargeSlip, code))
        return false;
    ui::MsgBox(QStringLiteral("Pending return request was detected for this item with the same chargeslip."),
               ui::vbInformation, QStringLiteral("Notification"));
    return true;
}

void frmReturn::cmdPosted_Click()
{
    auto &list = ui::form<frmListPosted>();
    list.isCSRMode = isCSRMode;
    list.IdNum = PatientID.trimmed();
    ui::showModal(list);
}

void frmReturn::cmdReturnER_Click()
{
    const QString account = modStart::GetAdmittingOPDNo(PatientID).trimmed();
    if (account.isEmpty()) {
        ui::MsgBox(QStringLiteral("Sorry, no ER account found. Please make sure ER account of patient is consolidated."),
                   ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    auto &er = ui::form<frmReturnER>();
    er.isCSRMode = isCSRMode;
    er.PatientID = account;
    er.ReturnOrAdjustment = ReturnOrAdjustment;
    er.LocationID = isCSRMode ? QStringLiteral("21") : QStringLiteral("20");
    ui::showModal(er);
}

void frmReturn::cmdRevoke_Click()
{
    auto &pending = ui::form<frmPendingReturnedItems>();
    const ReturnPatient &p = patient();
    pending.setPatient(p);
    ui::showModal(pending);
}

void ShowReturnForm(const PatientInWork &patient, bool isCSRMode, qint16 returnOrAdjustment)
{
    auto &form = ui::form<frmReturn>();
    form.isCSRMode = isCSRMode;
    form.PatientID = patient.IdNum;
    form.ReturnOrAdjustment = returnOrAdjustment;
    ui::showModal(form);
}
