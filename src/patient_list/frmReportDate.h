#pragma once

// Asks for the one date of a report (a day, a month, a year, or a year and
// month): frmReportDate::ask(mode) hands it back as both ends of a period
// (none when cancelled).
// Closing it unloads it, so each use starts afresh.

#include "platform/ui/Forms.h"
#include "startup/StationWindows.h"

#include <optional>

#include <array>

class QDateEdit;
class QLabel;
class QPushButton;

class frmReportDate : public ui::Form
{
    Q_OBJECT
public:
    /// Shows the dialog in `mode` (see setMode): the date chosen as both
    /// ends of the period, or none when cancelled.
    static std::optional<ReportPeriod> ask(int mode);

    explicit frmReportDate(QWidget *parent = nullptr);

    /// How the date is shown: 1 month, 2 year, 3 year and month, any other
    /// value a full date. Set it before every showing.
    void setMode(int mode) { m_mode = mode; }

    QLabel *lblDate = nullptr;
    QDateEdit *dtpDate = nullptr;
    /// 0 "OK", 1 "Cancel".
    std::array<QPushButton *, 2> cmdOption{};

    /// The answer of the showing: none until OK.
    const std::optional<ReportPeriod> &answer() const { return m_date; }

private:
    void Form_Load();
    void cmdOption_Click(int Index);

    int m_mode = 0;
    std::optional<ReportPeriod> m_date;
};
