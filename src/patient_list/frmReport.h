#pragma once

// Asks for the period of a report (from, to): frmReport::ask(caption) hands
// it back (none when closed). The caller names the report in the caption.
// Closing it unloads it, so each use loads it afresh and an answer of an
// earlier use is never handed back.

#include "platform/ui/Forms.h"
#include "startup/StationWindows.h"

#include <array>
#include <optional>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

class frmReport : public ui::Form
{
    Q_OBJECT
public:
    /// Shows the dialog under `caption` (its own when empty): the period
    /// chosen, or none when it was closed.
    static std::optional<ReportPeriod> ask(const QString &caption = {});

    explicit frmReport(QWidget *parent = nullptr);

    /// Sets the caption ("Enter Report Date for Income Report"); the first
    /// call loads the form.
    void setCaption(const QString &caption);

    QGroupBox *fraDates = nullptr;
    QLabel *lblFrom = nullptr;
    QLabel *lblTo = nullptr;
    QDateEdit *dtpFrom = nullptr;
    QDateEdit *dtpTo = nullptr;
    /// 0 "&View", 1 "&Close".
    std::array<QPushButton *, 2> cmdOption{};

    /// The answer of the showing: none until a valid period is viewed.
    const std::optional<ReportPeriod> &answer() const { return m_period; }

private:
    void Form_Load();
    void cmdOption_Click(int Index);

    std::optional<ReportPeriod> m_period;
};
