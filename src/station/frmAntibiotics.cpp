/*
 * Lists the antimicrobial orders of the station, prints the stewardship form of the one the nurse
 * chooses and logs it under her name. LoadList lays out the grid, fills it and paints the printed
 * orders; a click turns the chosen row into an Order, asks for a signature, prints, logs and loads
 * again. orderAt is the one place that ties column numbers to meanings, for painting and printing
 * alike.
 */
#include "station/frmAntibiotics.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "station/StewardshipForm.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

frmAntibiotics::frmAntibiotics(QWidget *parent)
    : AcknowledgementList(QStringLiteral("frmAntibiotics"), QStringLiteral("Antimicrobial Orders on their 6th Day"),
                          QStringLiteral("grdAntibiotics"),
                          {QStringLiteral("List of Patients"),
                           QStringLiteral("Note: This is a list of patients with antimicrobial orders on their 6th day. "
                                          "List will be refreshed tomorrow at 12 AM."),
                           QStringLiteral("&Print"), QStringLiteral("Printed"), QColor(255, 192, 128), 14500},
                          parent)
{
    // The same grid as the base list's, under a second name: what the base loads into grdList is
    // what ColorRows and the click read here.
    grdAntibiotics = grdList;
}

void frmAntibiotics::FormatGrid()
{
    // Nine columns, 0 to 8; the two of width 0 stay out of sight, the second of them being the
    // order key.
    layOutGrid(2, 9,
               {QString(), QString(), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                QStringLiteral("Middle Name"), QStringLiteral("Exam Name (Code)"), QStringLiteral("Adm. No."),
                QStringLiteral("Date/Time Printed"), QStringLiteral("Printed By")},
               {0, 0, 1500, 1500, 1500, 3500, 1000, 2000, 2000});
}

int frmAntibiotics::LoadList()
{
    FormatGrid();
    const int rows = readRows(QStringLiteral("STATION..CheckOn6thDay"),
                              {QStringLiteral("1"), QString(), QString(), QString(), modStart::StationID});
    // Must follow readRows, since the painting is decided from the rows just loaded.
    ColorRows();
    return rows;
}

void frmAntibiotics::ColorRows()
{
    // Starts below the heading row. A grid row with no loaded order behind it, as in an empty
    // list, gives no Order and stays unpainted.
    for (int row = 1; row < grdAntibiotics->Rows(); ++row) {
        const std::optional<Order> order = orderAt(row);
        if (order && !order->OrderKey.isEmpty() && !order->PrintedOn.isEmpty())
            paintRow(row, legendColour());
    }
}

std::optional<frmAntibiotics::Order> frmAntibiotics::orderAt(int gridRow) const
{
    const int row = loadedRow(gridRow);
    if (row < 0)
        return std::nullopt;
    const auto text = [&](int column) { return loadedValue(row, column).toString(); };
    // The numbers are those of the loaded row: 4 (middle name) and 8 (printed by) are passed over,
    // and 9, the first day, has no grid column. It stays a QVariant because its type is settled
    // only when the form is printed.
    return Order{text(1).trimmed(), text(2).trimmed(), text(3).trimmed(), text(5),
                 text(6).trimmed(), text(7).trimmed(), loadedValue(row, 9)};
}

void frmAntibiotics::cmdAcknowledge_Click()
{
    // Taken by value before the signature is asked, so the order printed is the one chosen at the
    // click.
    const std::optional<Order> chosen = orderAt(grdAntibiotics->chosenRow());
    if (!chosen || chosen->LastName.isEmpty()) {
        ui::tell(QStringLiteral("Please select item to print."));
        return;
    }
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    PrintStewardshipForm(*chosen, *signer);
    LoadList();
}

void frmAntibiotics::PrintStewardshipForm(const Order &order, const modUserChecks::Signer &nurse)
{
    // The first day as the list gave it: a date, or the text of one (its
    // first 19 characters).
    const QVariant &day = order.FirstDay;
    // Nineteen characters hold a date and time to the second: "2024-03-05 08:30:00.000" is cut to
    // "2024-03-05 08:30:00", without the fraction.
    const QDateTime firstDay = day.metaType().id() == QMetaType::QDateTime
                                   ? day.toDateTime()
                                   : lookups::dateValue(QVariant(day.toString().left(19)));
    // The expiry comes back even when the viewer failed to show, so that case is logged too;
    // without one the form never opened and no row is written.
    const std::optional<QDateTime> expiry =
        stewardship::Print(order.LastName + QStringLiteral(", ") + order.FirstName, order.Antimicrobial, firstDay,
                           order.OrderKey, nurse.code);
    // The log says the form was put before the nurse, printed or not.
    if (expiry)
        WriteSixthDayPrintLog(order.IDNum, *expiry, order.OrderKey, nurse.code);
}

void frmAntibiotics::WriteSixthDayPrintLog(const QString &IDNum, const QDateTime &ExpirationDate,
                                           const QString &GenericID, const QString &PrintedBy)
{
    // The four values fill the question marks in order, while the server supplies the print time
    // and the host name. Nothing here looks for an earlier row, so printing an order again inserts
    // another.
    db::shared().execute(
        QStringLiteral("INSERT INTO STATION..tb6thDayABPrintLog (IDNum, ExpirationDate, GenericID, DateTimePrinted, "
                       "PrintedBy, HostName) VALUES (?, ?, ?, getdate(), ?, host_name())"),
        {IDNum, ExpirationDate, GenericID, PrintedBy});
}
