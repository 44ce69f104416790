#include "records/frmFluid.h"

#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "records/RecordSave.h"
#include "startup/clsParameters.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace frmFluid_detail {

/// The stored columns of the seven rows, in the table's order.
const std::array<const char *, 7> kFluidColumns{"Oral", "Parenteral", "InputTotal", "Urine", "Drainage", "Others",
                                                "OutputTotal"};
const std::array<const char *, 7> kFluidLabels{"Oral:", "Parenteral:", "Total:", "Urine:", "Drainage:", "Others:",
                                               "Total:"};

} // namespace frmFluid_detail

frmFluid::frmFluid(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmFluid"));
    setWindowTitle(QStringLiteral("Fluid Intake and Output Entry"));
    lblID = ui::make<QLabel>(this, QStringLiteral("lblID"));
    lblPatient = ui::make<QLabel>(this, QStringLiteral("lblPatient"));
    dtpDate = ui::make<ui::DatePicker>(this, QStringLiteral("dtpDate"));
    dtpDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    Label29 = ui::make<QLabel>(this, QStringLiteral("Label29"));

    const std::array<QString, 7> names{QStringLiteral("txtOral"), QStringLiteral("txtParenteral"),
                                       QStringLiteral("txtInputTotal"), QStringLiteral("txtUrine"),
                                       QStringLiteral("txtDrainage"), QStringLiteral("txtOthers"),
                                       QStringLiteral("txtOutputTotal")};
    auto *grid = new QGridLayout;
    const QStringList headings{QString(), QString(), QString(), QStringLiteral("24 Hrs. TOTAL")};
    grid->addWidget(Label29, 0, 1, 1, 3);
    grid->addWidget(new QLabel(headings.at(3)), 0, 4, Qt::AlignHCenter);
    int gridRow = 1;
    const std::array<ShiftBoxes *, 7> boxes = rows();
    for (std::size_t row = 0; row < boxes.size(); ++row) {
        if (row == 0 || row == 3) {
            auto *group = new QLabel(row == 0 ? QStringLiteral("INPUT") : QStringLiteral("OUTPUT"));
            QFont bold = group->font();
            bold.setBold(true);
            group->setFont(bold);
            grid->addWidget(group, gridRow++, 0);
        }
        grid->addWidget(new QLabel(QString::fromLatin1(frmFluid_detail::kFluidLabels[row])), gridRow, 0);
        for (int column = 0; column < 4; ++column) {
            QLineEdit *box = ui::make<QLineEdit>(this, QStringLiteral("%1(%2)").arg(names[row]).arg(column));
            (*boxes[row])[std::size_t(column)] = box;
            grid->addWidget(box, gridRow, column + 1);
        }
        ++gridRow;
    }
    ui::createButtonArray<4>(this, cmdSave, QStringLiteral("cmdSave"),
                             {QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("Save")},
                             [this](int index) { cmdSave_Click(index); });
    for (int column = 0; column < 4; ++column)
        grid->addWidget(cmdSave[std::size_t(column)], gridRow, column + 1);
    ui::createButtonArray<3>(this, Command1, QStringLiteral("Command1"),
                             {QStringLiteral("Close"), QStringLiteral("Print"), QStringLiteral("Print All")},
                             [this](int index) { Command1_Click(index); });
    setCancelButton(Command1[0]);

    auto *fraPatient = ui::make<QGroupBox>(this, QStringLiteral("fraPatient"));
    fraPatient->setTitle(QStringLiteral("Patient Information"));
    using namespace ui::layout;
    Column {
        Group(fraPatient, Fields { "Admission No.:", lblID, br, "Patient Name:", lblPatient }),
        Row { "Date:", dtpDate, st },
        grid,
        st,
        Row { st, Command1[1], Command1[2], Command1[0] },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmFluid::Form_Load);
    ui::connect(dtpDate, &ui::DatePicker::Change, this, &frmFluid::dtpDate_Change);
}

std::array<frmFluid::ShiftBoxes *, 7> frmFluid::rows()
{
    return {&txtOral, &txtParenteral, &txtInputTotal, &txtUrine, &txtDrainage, &txtOthers, &txtOutputTotal};
}

QString frmFluid::dateText() const
{
    return QLocale::c().toString(dtpDate->Value().date(), QStringLiteral("MM/dd/yyyy"));
}

void frmFluid::Form_Load()
{
    try {
        const clsParameters &parameters = modStart::Parameters();
        if (parameters.NurseShift6AMTime())
            Label29->setText(QString(24, u' ') + QStringLiteral("6 AM - 2 PM") + QString(55, u' ') +
                             QStringLiteral("2 PM  - 10 PM") + QString(52, u' ') + QStringLiteral("10 PM  -  6 AM"));
        else
            Label29->setText(parameters.NurseStationShiftFIFO());
        modStart::GetServerDate();
        const QSignalBlocker quiet(dtpDate);
        dtpDate->setValue(modStart::ServerDate.date());
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
    LoadFluidEntries(dateText());
}

void frmFluid::ClearFluidEntries()
{
    for (ShiftBoxes *row : rows())
        for (QLineEdit *box : *row)
            box->clear();
}

void frmFluid::LoadFluidEntries(const QString &dateText)
{
    ClearFluidEntries();
    try {
        const db::Recordset stored = db::shared().query(
            QStringLiteral("SELECT * FROM STATION..tbNurseFluid WHERE IDNUM = ? and DateEntered = ?"), {IdNum, dateText});
        const std::array<ShiftBoxes *, 7> boxes = rows();
        for (int r = 0; r < stored.recordCount(); ++r) {
            const int shift = stored.value(r, QStringLiteral("Shift")).toString().trimmed().toInt();
            if (shift < 0 || shift > 3)
                continue;
            for (std::size_t row = 0; row < boxes.size(); ++row)
                (*boxes[row])[std::size_t(shift)]->setText(
                    stored.value(r, QLatin1String(frmFluid_detail::kFluidColumns[row])).toString());
        }
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void frmFluid::dtpDate_Change()
{
    LoadFluidEntries(dateText());
}

void frmFluid::cmdSave_Click(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    try {
        if (!RecordSave::validateUntilSigned(QStringLiteral("Invalid user information. \r\nDo you really want to save this transaction?")))
            return;
        const QString shift = QString::number(Index);
        QVariantList values{IdNum, dateText(), shift};
        for (ShiftBoxes *row : rows())
            values << (*row)[std::size_t(Index)]->text();
        values << modStart::ValidatedUserID;
        RecordSave::replace(
            QStringLiteral("DELETE STATION..TBNURSEFLUID WHERE IDNUM = ? AND Shift = ? AND DateEntered = ?"),
            {IdNum, shift, dateText()},
            QStringLiteral("INSERT INTO STATION..tbNurseFluid (IDNum, DateEntered, Shift, Oral, Parenteral, InputTotal, "
                           "Urine, Drainage, Others, OutputTotal, NurseID, Transdate, Hostname) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate(), host_name())"),
            values);
        ui::tell(QStringLiteral("Record updated."));
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void frmFluid::Command1_Click(int Index)
{
    if (Index == 0) {
        ui::Forms::Unload(this);
        return;
    }
    if (Index != 1 && Index != 2)
        return;
    try {
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\FluidInOut.RPT"),
                             {IdNum, Index == 1 ? dateText() : QStringLiteral("ALL"), lblPatient->text()});
        modStart::ShowReport(false, QStringLiteral("Fluid Intake and Output Sheet"), false, false);
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}
