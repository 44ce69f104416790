#pragma once

// The station's antimicrobial orders on their sixth day. The nurse prints an
// order's stewardship form; every form put before the nurse is logged, and
// printed orders are painted.

#include "station/StationNoticeList.h"

#include <QDateTime>

#include <optional>

class QGroupBox;

class frmAntibiotics : public StationNoticeList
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

    QGroupBox *fraList = nullptr;
    /// Columns: order key (hidden), names, antimicrobial, admission, last
    /// print and by whom, first day.
    ui::FlexGrid *grdAntibiotics = nullptr;
    QLabel *lblNote = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *cmdRefresh = nullptr;
    /// "&Print".
    QPushButton *cmdAcknowledge = nullptr;

    int LoadList() override;
    void cmdRefresh_Click();
    void cmdAcknowledge_Click();

private:
    void FormatGrid();
    void ColorRows();
    std::optional<Order> orderAt(int gridRow) const;
    void PrintStewardshipForm(const Order &order);
    static void WriteSixthDayPrintLog(const QString &IDNum, const QDateTime &ExpirationDate, const QString &GenericID,
                                      const QString &PrintedBy);

};
