#include "patient_list/frmReportDate.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modStartReports.h"

#include <QPointer>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <exception>

frmReportDate::frmReportDate(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReportDate"));
    setWindowTitle(QStringLiteral("Report Date"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    lblDate = ui::make<QLabel>(this, "lblDate", "Report Date");
    dtpDate = ui::make<QDateEdit>(this, "dtpDate");
    dtpDate->setCalendarPopup(true);
    // The picker takes no date before 1 January 1901 and has no upper limit.
    dtpDate->setMinimumDate(QDate(1901, 1, 1));
    dtpDate->setMaximumDate(QDate(9999, 12, 31));
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("OK"), QStringLiteral("Cancel")},
                          [this](int index) { cmdOption_Click(index); });

    using namespace ui::layout;
    Column {
        lblDate,
        dtpDate,
        // Enter answers with the date shown; Escape leaves without an answer.
        answerButtonRow(cmdOption[0], cmdOption[1]),
    }.attachTo(this);
    setFixedSize(sizeHint());

    // Closing unloads the dialog, so every showing loads it afresh.
    ui::connect(this, &ui::Form::Load, this, &frmReportDate::Form_Load);
}

std::optional<ReportPeriod> frmReportDate::ask(int mode)
{
    // The date offered is the server's today, read before the dialog opens:
    // a server that does not answer ends the nurse's click there, told where
    // faults are told, rather than opening on a date read earlier for a
    // report she then stages.
    modStart::GetServerDate();
    QPointer<frmReportDate> dialog = &ui::form<frmReportDate>();
    dialog->setMode(mode);
    ui::showModal(*dialog);
    return dialog ? dialog->m_date : std::nullopt;
}

void frmReportDate::Form_Load()
{
    m_date.reset();
    switch (m_mode) {
    case 1:
        dtpDate->setDisplayFormat(QStringLiteral("MM/yyyy"));
        break;
    case 2:
        dtpDate->setDisplayFormat(QStringLiteral("yyyy"));
        break;
    case 3:
        dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM"));
        break;
    default:
        dtpDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        break;
    }
    const QDate today = modStart::ServerDate.isValid() ? modStart::ServerDate.date() : QDate::currentDate();
    dtpDate->setDate(today);
}

void frmReportDate::cmdOption_Click(int Index)
{
    m_date.reset();
    if (Index == 0) {
        // The whole date goes back whatever the display shows; callers that
        // want the month or year format it themselves.
        const QString date = dtpDate->date().toString(QStringLiteral("MM/dd/yyyy"));
        m_date = ReportPeriod{date, date};
    }
    close();
}
