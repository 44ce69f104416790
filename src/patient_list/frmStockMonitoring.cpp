/*
 * Asks which of two stocks to report on, turns the chosen radio button into a revenue code, and
 * opens the stock report with that code as its one parameter. Both buttons share a single click
 * handler that tells them apart by index. The form closes itself on Close or once the report has
 * been shown, and stays open after a missing choice or an error.
 */
#include "patient_list/frmStockMonitoring.h"

#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

frmStockMonitoring::frmStockMonitoring(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmStockMonitoring"));
    setWindowTitle(QStringLiteral("Stock Monitoring"));

    fraRevenue = ui::make<QGroupBox>(this, "fraRevenue");
    lblRevenue = ui::make<QLabel>(fraRevenue, "lblRevenue", "Revenue Selection");
    optLocations[0] = ui::make<QRadioButton>(fraRevenue, "optLocations(0)", "Nurse Station Medicines");
    optLocations[1] = ui::make<QRadioButton>(fraRevenue, "optLocations(1)", "Nurse Station Supplies");
    // Neither is chosen at first: the nurse says which stock she means.
    for (QRadioButton *option : optLocations) {
        // Qt ignores unchecking the checked button of an exclusive group, so exclusivity is lifted
        // for the clearing and then restored, which keeps the two options from being chosen
        // together.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    ui::createButtonArray(this, cmdBtn, QStringLiteral("cmdBtn"), {QStringLiteral("View"), QStringLiteral("Close")},
                          [this](int index) { cmdBtn_Click(index); });

    using namespace ui::layout;
    Column { lblRevenue, optLocations[0], optLocations[1] }.attachTo(fraRevenue);
    Column { fraRevenue, answerButtonRow(cmdBtn[0], cmdBtn[1]) }.attachTo(this);
}

void frmStockMonitoring::cmdBtn_Click(int Index)
{
    if (Index == 1) {
        close();
        return;
    }
    QString revenue;
    if (optLocations[0]->isChecked())
        revenue = QStringLiteral("EM");
    else if (optLocations[1]->isChecked())
        revenue = QStringLiteral("RS");
    // Still empty when neither option is checked, the state the form starts in.
    if (revenue.isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select revenue to view stock monitoring."), ui::vbInformation,
                   QStringLiteral("Notification"));
        return;
    }
    try {
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\StockMonitoring.RPT"), {revenue});
        modStart::ShowReport(false, QStringLiteral("Stocks Monitoring"), false, true);
    } catch (const std::exception &error) {
        // The picker stays open for another try.
        modStart::ShowError(error, QString(), QString());
        return;
    }
    // Reached only when both report calls returned without throwing.
    close();
}
