#include "records/frmNurseShift.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "records/DialogAnswer.h"
#include "startup/modStart.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

frmNurseShift::frmNurseShift(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmNurseShift"));
    setWindowTitle(QStringLiteral("Nurse Shift"));
    auto *caption = ui::make<QLabel>(this, "Label1", "Nurse Shift");
    // A drop-down list only: a shift is picked, never typed.
    cboShifts = ui::make<QComboBox>(this, "cboShifts");
    cboShifts->setEditable(false);
    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", "OK");
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", "Cancel");
    setDefaultButton(cmdOption[0]);
    setCancelButton(cmdOption[1]);
    using namespace ui::layout;
    Column { caption, cboShifts, Row { st, cmdOption[0], cmdOption[1] } }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmNurseShift::Form_Load);
    for (int index : {0, 1})
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmNurseShift.cmdOption_Click"));
}

std::optional<QString> frmNurseShift::ask()
{
    return records::askDialog(&frmNurseShift::m_answer, [](frmNurseShift &) {});
}

void frmNurseShift::Form_Load()
{
    LoadShiftChoices();
}

void frmNurseShift::LoadShiftChoices()
{
    // A failing read goes to the load's boundary, which tells it.
    records::fillStationShifts(cboShifts);
}

namespace records {

void fillStationShifts(QComboBox *box)
{
    // A database that does not answer goes to the caller: an empty box
    // would have OK say "nothing chosen" on a list nobody read.
    const db::Recordset rows =
        db::shared().query(QStringLiteral("SELECT distinct Shift FROM STATION..tbNurseShifts WHERE Status = '1'"));
    if (rows.isEmpty())
        return;
    box->clear();
    for (int r = 0; r < rows.recordCount(); ++r)
        box->addItem(rows.value(r, 0).toString());
    box->setCurrentIndex(0);
}

} // namespace records

void frmNurseShift::cmdOption_Click(int index)
{
    if (index == 0) {
        if (cboShifts->currentText().trimmed().isEmpty())
            ui::MsgBox(QStringLiteral("Please select nurse shift to generate report."), ui::vbInformation,
                       QStringLiteral("Notification"));
        else if (m_answer)
            *m_answer = cboShifts->currentText();
    }
    m_answer = nullptr;
    ui::Forms::Unload(this);
}
