#include "pharmacy/frmTranscriptionStatus.h"

#include "platform/db/Connection.h"
#include "platform/db/SavingProcedure.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"

#include <QLabel>
#include <QPushButton>

namespace {

using ui::kNotification;
constexpr int kCodeCol = 3;
constexpr int kAssessCol = 5;
constexpr int kStatusCol = 7;

} // namespace

frmTranscriptionStatus::frmTranscriptionStatus(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmTranscriptionStatus"));
    setWindowTitle(QStringLiteral("Transcription Status"));
    MSHFlexAssess = ui::make<ui::FlexGrid>(this, "MSHFlexAssess");
    MSHFlexAssess->setRowSelection(true);
    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", "&Revoke");
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", "&Close");
    lblMessage = ui::make<QLabel>(this, "lblMessage", "Double click the request to cancel/revoke.");
    setCancelButton(cmdOption[1]);
    resize(900, 420);
    using namespace ui::layout;
    Column { grow(MSHFlexAssess), Row { lblMessage, st, cmdOption[0], cmdOption[1] } }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmTranscriptionStatus::Form_Load);
    for (int index : {0, 1})
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmTranscriptionStatus.cmdOption_Click"));
    ui::connect(MSHFlexAssess, &ui::FlexGrid::DblClick, this, &frmTranscriptionStatus::MSHFlexAssess_DblClick);
}

void frmTranscriptionStatus::Form_Load()
{
    // A list that cannot be read is told (by the error boundary); the form
    // stays with what it shows.
    LoadList();
}

void frmTranscriptionStatus::LoadList()
{
    ui::FlexGrid &grid = *MSHFlexAssess;
    grid.Clear();
    grid.setCols(8);
    grid.setRows(2);
    grid.setFormatString(QStringLiteral(" |<TRANSNUM|^PATIENT NAME |<CODE|<DESCRIPTION|<ASSESS #|<AMOUNT|<STATUS"));
    const int widths[] = {1, 1000, 3500, 600, 2650, 1000, 1, 2000};
    for (int col = 0; col < 8; ++col)
        grid.setColWidth(col, widths[col]);
    const db::Recordset lines =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"), {IdNum.trimmed()});
    if (!lines.isEmpty())
        grid.setDataSource(lines);
    const bool any = !lines.isEmpty();
    grid.setEnabled(any);
    cmdOption[0]->setEnabled(any);
}

void frmTranscriptionStatus::cmdOption_Click(int index)
{
    if (index == 0)
        MSHFlexAssess_DblClick();
    else
        ui::Forms::Unload(this);
}

void frmTranscriptionStatus::MSHFlexAssess_DblClick()
{
    Revoke();
}

void frmTranscriptionStatus::Revoke()
{
    ui::FlexGrid &grid = *MSHFlexAssess;
    const int row = grid.Row();
    const QString status = grid.TextMatrix(row, kStatusCol).trimmed();
    if (status == QLatin1String("REVOKED")) {
        ui::MsgBox(QStringLiteral("Can't revoke this transcription. It is already been REVOKED."), ui::vbExclamation,
                   kNotification);
        return;
    }
    if (status.startsWith(QLatin1String("OR"))) {
        ui::MsgBox(QStringLiteral("Can't revoke this transcription. It is already been PROCESSED BY the PHARMACY."),
                   ui::vbExclamation, kNotification);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to revoke this transcription?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    db::callSavingProcedure(db::shared(), QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes"),
                            {IdNum.trimmed(), grid.TextMatrix(row, kCodeCol).trimmed(),
                             grid.TextMatrix(row, kAssessCol).trimmed()});
    LoadList();
}
