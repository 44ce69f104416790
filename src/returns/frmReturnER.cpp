#include "returns/frmReturnER.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "returns/frmIssuedMeds.h"
#include "returns/frmIssuedMedsByDrugs.h"
#include "returns/frmListPosted.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmReturnER::frmReturnER(QWidget *parent) : ReturnEntryForm(QStringLiteral("frmReturnER"), parent)
{
    setWindowTitle(QStringLiteral("Post Returned Medicines (Emergency Room)"));
    Label1[9]->setText(QStringLiteral("&OPD No."));
    Frame1->setTitle(QStringLiteral("&List of Requests"));
    cmdClearRow->setText(QStringLiteral("&Clear Row"));
    cmdClearRow->setToolTip(QStringLiteral("Cancel Request"));
    cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    cmdClose->setToolTip(QStringLiteral("Close this Window"));

    using namespace ui::layout;
    layOutWindow(Row { cmdClearRow, cmdPrintSave, cmdPosted, st, cmdClose, cmdSave });
}

QString frmReturnER::loadCaption() const
{
    if (ReturnOrAdjustment == 1) {
        if (isCSRMode)
            return LocationID == QStringLiteral("21") ? QStringLiteral("Post Returned Supplies to CSR Dispensing (from ER)")
                                                      : QStringLiteral("Post Returned ER Supplies");
        return LocationID == QStringLiteral("20") ? QStringLiteral("Post Returned Medicines to Pharmacy Dispensing (from ER)")
                                                  : QStringLiteral("Post Returned ER Medicines");
    }
    if (ReturnOrAdjustment == 2)
        return QStringLiteral("Adjust Posted ") + wording() + QStringLiteral("(EMERGENCY ROOM)");
    return QString();
}

void frmReturnER::loadExtras()
{
    cmdPrintSave->setText(QStringLiteral("&Post"));
}

bool frmReturnER::writesCommunicationFile() const
{
    // The emergency room's own stock is not the pharmacy's to process.
    return LocationID == QStringLiteral("20") || LocationID == QStringLiteral("21");
}

IssuedPick frmReturnER::pickIssuedItem(const QString &lineSlip)
{
    // Nothing picked: an empty pick, on the line's own slip.
    if (lineSlip.isEmpty())
        return frmIssuedMedsByDrugs::ask(PatientID, LocationID, isCSRMode).value_or(IssuedPick{});
    return frmIssuedMeds::ask(PatientID, LocationID, !isCSRMode, lineSlip)
        .value_or(IssuedPick{QString(), lineSlip, 0, 0});
}

void frmReturnER::cmdPosted_Click()
{
    auto &list = ui::form<frmListPostedER>();
    list.isCSRMode = isCSRMode;
    list.IdNum = PatientID.trimmed();
    list.LocationID = LocationID;
    ui::showModal(list);
}
