#include "pharmacy/frmTranscriptionStatus.h"
#include "lookups/LookupValues.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"

#include <QLabel>
#include <QPushButton>

namespace {

using ui::kNotification;
constexpr int kTransNumCol = 1;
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
    // Read again after a revoke, the list keeps the line she chose by its
    // transcription number, wherever it now stands, or none when it is gone.
    const ui::KeptChoice kept(grid, ui::FlexGrid::keyColumns({kTransNumCol}));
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

namespace {

/// What the nurse is told when a transcription line in `status` may not be
/// revoked; empty when it may.
QString revokeRefusal(const QString &stored)
{
    // As the server compares the stored status: "revoked " is REVOKED.
    const QString status = lookups::codeKey(stored);
    if (status == QLatin1String("REVOKED"))
        return QStringLiteral("Can't revoke this transcription. It is already been REVOKED.");
    if (status.startsWith(QLatin1String("OR")))
        return QStringLiteral("Can't revoke this transcription. It is already been PROCESSED BY the PHARMACY.");
    return {};
}

} // namespace

QString frmTranscriptionStatus::statusNow(const QString &code, const QString &assessment) const
{
    db::Recordset lines =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"), {IdNum.trimmed()});
    // The list shows the procedure's columns after its fixed one.
    const int fixed = MSHFlexAssess->FixedCols();
    for (; !lines.eof(); lines.moveNext()) {
        if (lines.field(kCodeCol - fixed).toString().trimmed() == code
            && lines.field(kAssessCol - fixed).toString().trimmed() == assessment)
            return lines.field(kStatusCol - fixed).toString().trimmed();
    }
    // A line no longer listed has nothing left to revoke.
    return QStringLiteral("REVOKED");
}

void frmTranscriptionStatus::Revoke()
{
    ui::FlexGrid &grid = *MSHFlexAssess;
    // Her line as she chose it; none when a reread took it from the list.
    const int row = grid.chosenRow();
    if (row < 1 || grid.rowKey(row).isEmpty())
        return;
    if (const QString refused = revokeRefusal(grid.TextMatrix(row, kStatusCol).trimmed()); !refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbExclamation, kNotification);
        return;
    }
    const QString code = grid.TextMatrix(row, kCodeCol).trimmed();
    const QString assessment = grid.TextMatrix(row, kAssessCol).trimmed();
    if (ui::MsgBox(QStringLiteral("Are you sure to revoke this transcription?"), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2,
                   QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    db::Connection &database = db::shared();
    const QString refused = m_revoke.run(database, [&] {
        // The list may be older than the line: one revoked or processed
        // meanwhile (by the pharmacy, or here by a revoke whose list could
        // not be read again) is not revoked again.
        const QString refusal = revokeRefusal(statusNow(code, assessment));
        if (refusal.isEmpty())
            database.callProcedure(QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes"),
                                   {IdNum.trimmed(), code, assessment});
        return refusal;
    });
    if (!refused.isEmpty())
        ui::MsgBox(refused, ui::vbExclamation, kNotification);
    LoadList();
}
