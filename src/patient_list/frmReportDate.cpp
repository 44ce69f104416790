#include "patient_list/frmReportDate.h"

#include "platform/ui/Controls.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

frmReportDate::frmReportDate(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReportDate"));
    setWindowTitle(QStringLiteral("Report Date"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto *layout = new QVBoxLayout(this);
    lblDate = new QLabel(QStringLiteral("Report Date"), this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    // The picker takes no date before 1 January 1901 and has no upper limit.
    dtpDate->setMinimumDate(QDate(1901, 1, 1));
    dtpDate->setMaximumDate(QDate(9999, 12, 31));
    layout->addWidget(lblDate);
    layout->addWidget(dtpDate);

    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("OK"), QStringLiteral("Cancel")},
                          [this](int index) { cmdOption_Click(index); });
    // Enter answers with the dates shown; Escape leaves without an answer.
    layout->addLayout(answerButtonRow(cmdOption[0], cmdOption[1]));
    setFixedSize(sizeHint());
}

void frmReportDate::showEvent(QShowEvent *event)
{
    Form_Load();
    ui::Form::showEvent(event);
}

void frmReportDate::Form_Load()
{
    modStart::ReportDateFrom.clear();
    modStart::ReportDateTo.clear();
    // The date offered is the server's today; if the server cannot be asked
    // the date last read stands (the common handler has said why).
    try {
        modStart::GetServerDate();
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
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
    modStart::ReportDateFrom.clear();
    modStart::ReportDateTo.clear();
    if (Index == 0) {
        // The whole date goes back whatever the display shows; callers that
        // want the month or year format it themselves.
        modStart::ReportDateFrom = dtpDate->date().toString(QStringLiteral("MM/dd/yyyy"));
        modStart::ReportDateTo = modStart::ReportDateFrom;
    }
    close();
}
