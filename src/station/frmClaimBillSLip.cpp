/*
 * Lists the bill claim slips of the station and prints the one the nurse double-clicks. Loading
 * fills the base list's grid; a double-click takes the admission number from the loaded row, asks
 * for a signature, marks the slips in the database and then opens the report for that admission.
 * The number and the signer are handed on as arguments, so printing does not depend on what the
 * grid shows by then.
 */
#include "station/frmClaimBillSLip.h"

#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

// OwnLayout leaves the arranging to this constructor, which gives the base's grid and close button
// new names and places them among its own labels.
frmClaimBillSLip::frmClaimBillSLip(QWidget *parent)
    : StationNoticeList(QStringLiteral("frmClaimBillSLip"), QStringLiteral("Print Bill Claim Slip"), OwnLayout{}, parent)
{
    lblTitle = ui::make<QLabel>(this, "lblTitle", QStringLiteral("Print Bill Claim Slip"));
    QFont heading = lblTitle->font();
    heading.setBold(true);
    // Scales the font's own size, so a 10 point label becomes 13 point.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lblTitle->setFont(heading);
    lblNote = ui::make<QLabel>(this, "lblNote", QStringLiteral("Note :  Double-click the item to print the bill claim slip."));
    mshflexClaimBillSlip = grdList;
    mshflexClaimBillSlip->setObjectName(QStringLiteral("mshflexClaimBillSlip"));
    mshflexClaimBillSlip->setMinimumSize(ui::twipsToPixelsX(8500), ui::twipsToPixelsY(3000));
    lblExit[0] = cmdClose;
    cmdClose->setObjectName(QStringLiteral("lblExit(0)"));
    cmdClose->setText(QStringLiteral("Close"));

    using namespace ui::layout;
    Column { lblTitle, grow(mshflexClaimBillSlip), Row { lblNote, st, lblExit[0] } }.attachTo(this);

    ui::connect(mshflexClaimBillSlip, &ui::FlexGrid::DblClick, this, &frmClaimBillSLip::mshflexClaimBillSlip_DblClick);
}

int frmClaimBillSLip::LoadClaimSlips()
{
    // Column 0 has width 0; the admission number the double-click reads is column 1.
    layOutGrid(2, 5, {}, {0, 800, 800, 2800, 800});
    const int rows = readRows(QStringLiteral("STATION..sp_Nurse_Get_Patient_ClaimSlip"), {modStart::StationID});
    // Set at each load both ways, so a list that was empty becomes usable again once slips arrive.
    mshflexClaimBillSlip->setEnabled(rows > 0);
    return rows;
}

void frmClaimBillSLip::mshflexClaimBillSlip_DblClick()
{
    // Turns the grid row into the index of a loaded row; a negative answer means no slip lies
    // behind it, and the double-click does nothing.
    const int row = loadedRow(mshflexClaimBillSlip->chosenRow());
    if (row < 0)
        return;
    // The admission is taken once, as the nurse chose it; the validation
    // and its questions may come in between.
    const QString idNum = loadedValue(row, 1).toString().trimmed();
    const auto signer = modUserChecks::sign({.retryQuestion = QStringLiteral("Invalid User Login. ") + ui::kCrLf
                                                              + QStringLiteral("Are you sure you want to print this bill "
                                                                               "claim slip?")});
    if (!signer)
        return;
    PrintClaimSlip(idNum, *signer);
}

void frmClaimBillSLip::PrintClaimSlip(const QString &idNum, const modUserChecks::Signer &nurse)
{
    // The marking comes before the report, and its condition is the admission alone. The values
    // follow the question marks: the nurse's code, then the admission number.
    m_printClaimSlip.run([&] {
        db::shared().execute(QStringLiteral("Update BILLING..tbBillClaimSlip Set NurseID =?, status = 'P' where IDNum =?;"),
                             {nurse.code, idNum});
    });
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\Bill_Claim_Slip.rpt"), {idNum});
    // Names no report: it shows the one OpenReport has just opened, so the two calls must keep
    // this order.
    modStart::ShowReport(false, QStringLiteral("Print Bill Claim Slip"), false, false);
}
