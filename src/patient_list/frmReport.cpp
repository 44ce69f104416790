#include "patient_list/frmReport.h"

#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmReport::frmReport(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("ENTER Report Date"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto *layout = new QVBoxLayout(this);
    fraDates = new QGroupBox(this);
    fraDates->setObjectName(QStringLiteral("fraDates"));
    auto *grid = new QGridLayout(fraDates);
    lblFrom = new QLabel(QStringLiteral("FROM"), fraDates);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    lblTo = new QLabel(QStringLiteral("TO"), fraDates);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    dtpFrom = new QDateEdit(fraDates);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo = new QDateEdit(fraDates);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    for (QDateEdit *picker : {dtpFrom, dtpTo}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    // Nothing before 1998 was kept for the station reports.
    dtpFrom->setMinimumDate(QDate(1998, 1, 1));
    grid->addWidget(lblFrom, 0, 0);
    grid->addWidget(dtpFrom, 0, 1);
    grid->addWidget(lblTo, 1, 0);
    grid->addWidget(dtpTo, 1, 1);
    layout->addWidget(fraDates);

    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("&View"), QStringLiteral("&Close")},
                          [this](int index) { cmdOption_Click(index); });
    // Enter answers with the dates shown; Escape leaves without an answer.
    layout->addLayout(answerButtonRow(cmdOption[0], cmdOption[1]));
    setFixedSize(sizeHint());
}

void frmReport::setCaption(const QString &caption)
{
    if (!m_loaded)
        Form_Load();
    setWindowTitle(caption);
}

void frmReport::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        Form_Load();
    ui::Form::showEvent(event);
}

void frmReport::Form_Load()
{
    m_loaded = true;
    modStart::ReportDateFrom.clear();
    modStart::ReportDateTo.clear();
    // The latest date is the server date as last read; the dialog does not
    // ask the server again.
    const QDate today = modStart::ServerDate.isValid() ? modStart::ServerDate.date() : QDate::currentDate();
    dtpFrom->setMaximumDate(today);
    dtpTo->setMaximumDate(today);
    dtpFrom->setDate(today);
    dtpTo->setDate(today);
}

void frmReport::cmdOption_Click(int Index)
{
    modStart::ReportDateFrom.clear();
    modStart::ReportDateTo.clear();
    if (Index == 1) {
        close();
        return;
    }
    if (dtpFrom->date() > dtpTo->date()) {
        ui::MsgBox(QStringLiteral("Invalid dates."), ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    modStart::ReportDateFrom = dtpFrom->date().toString(QStringLiteral("MM/dd/yyyy"));
    modStart::ReportDateTo = dtpTo->date().toString(QStringLiteral("MM/dd/yyyy"));
    close();
}
