#pragma once

// The station's antimicrobial orders on their sixth day. The nurse prints an
// order's stewardship form; every form put before the nurse is logged, and
// printed orders are painted.

#include "station/AcknowledgementList.h"

#include <QDateTime>

#include <optional>

class frmAntibiotics : public AcknowledgementList
{
    Q_OBJECT

public:
    explicit frmAntibiotics(QWidget *parent = nullptr);

    /// One listed order, as loaded.
    struct Order
    {
        QString OrderKey;
        QString LastName;
        QString FirstName;
        QString Antimicrobial;
        QString IDNum;
        QString PrintedOn;
        QVariant FirstDay;
    };

    /// Columns: order key (hidden), names, antimicrobial, admission, last
    /// print and by whom, first day.
    ui::FlexGrid *grdAntibiotics = nullptr;

    int LoadList() override;
    /// "&Print".
    void cmdAcknowledge_Click() override;

private:
    void FormatGrid();
    void ColorRows();
    std::optional<Order> orderAt(int gridRow) const;
    void PrintStewardshipForm(const Order &order, const modUserChecks::Signer &nurse);
    static void WriteSixthDayPrintLog(const QString &IDNum, const QDateTime &ExpirationDate, const QString &GenericID,
                                      const QString &PrintedBy);

};
