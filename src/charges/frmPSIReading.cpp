#include "charges/frmPSIReading.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "startup/modStartDialogs.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int colReadingsTaken = 11;
constexpr int colFirstReading = 12;
constexpr int colLastReading = 13;
constexpr int colTank = 14;
} // namespace

frmPSIReading::frmPSIReading(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPSIReading"));
    setWindowTitle(QStringLiteral("OXYGEN PSI READING"));
    lblItem = ui::make<QLabel>(this, "lblItem");
    txtTankNo = ui::make<QLineEdit>(this, "txtTankNo");
    txtTankNo->setMaxLength(20);
    txtInitialReading = ui::make<QLineEdit>(this, "txtInitialReading");
    txtLastReading = ui::make<QLineEdit>(this, "txtLastReading");
    for (QLineEdit *reading : {txtInitialReading, txtLastReading})
        reading->setValidator(new QIntValidator(0, 9999, reading));
    cmdSave = ui::make<QPushButton>(this, "cmdSave", QStringLiteral("&Save"));
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
    setCancelButton(cmdClose);
    using namespace ui::layout;
    Column { lblItem,
             Fields { "Tank No.", txtTankNo, br, "Initial Reading (PSI)", txtInitialReading, br,
                      "Last Reading (PSI)", txtLastReading },
             Row { st, cmdSave, cmdClose } }
        .attachTo(this);
    for (QLineEdit *box : {txtTankNo, txtInitialReading, txtLastReading})
        connect(box, &QLineEdit::textChanged, this, &frmPSIReading::updateSave);
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmPSIReading::cmdSave_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmPSIReading::cmdClose_Click);
    ui::connect(this, &ui::Form::Load, this, &frmPSIReading::Form_Load);
    updateSave();
}

void frmPSIReading::Form_Load()
{
    lblItem->setText(Code + QStringLiteral(" - ") + Description);
}

void frmPSIReading::updateSave()
{
    bool first = false, last = false;
    const int initial = txtInitialReading->text().toInt(&first);
    const int remaining = txtLastReading->text().toInt(&last);
    cmdSave->setEnabled(!txtTankNo->text().trimmed().isEmpty() && first && last && remaining <= initial);
}

void frmPSIReading::cmdSave_Click()
{
    if (!cmdSave->isEnabled())
        return;
    const int initial = txtInitialReading->text().toInt();
    const int remaining = txtLastReading->text().toInt();
    if (Grid) {
        Grid->setTextMatrix(SelectedRow, colFirstReading, QString::number(initial));
        Grid->setTextMatrix(SelectedRow, colLastReading, QString::number(remaining));
        Grid->setTextMatrix(SelectedRow, colTank, txtTankNo->text().trimmed());
    }
    modStart::ConsumedPSI = qint16(initial - remaining);
    close();
}

void frmPSIReading::cmdClose_Click()
{
    if (Grid) {
        Grid->setTextMatrix(SelectedRow, colReadingsTaken, QStringLiteral("0"));
        for (int col : {colFirstReading, colLastReading, colTank})
            Grid->setTextMatrix(SelectedRow, col, QString());
    }
    modStart::ConsumedPSI = 0;
    close();
}
