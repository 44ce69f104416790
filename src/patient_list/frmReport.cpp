/*
 * Lets the user pick a from and a to date and hands them back as text. ask() shows the form
 * modally and reads m_period once it ends. Form_Load clears that answer and sets both pickers to
 * today, and cmdOption_Click fills it only for a valid range, so closing the dialog any other way
 * yields none.
 */
#include "patient_list/frmReport.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartUser.h"
#include "startup/modStartReports.h"

#include <QPointer>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmReport::frmReport(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("ENTER Report Date"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    fraDates = ui::make<QGroupBox>(this, "fraDates");
    lblFrom = ui::make<QLabel>(this, "lblFrom", "FROM");
    lblTo = ui::make<QLabel>(this, "lblTo", "TO");
    dtpFrom = ui::make<QDateEdit>(this, "dtpFrom");
    dtpTo = ui::make<QDateEdit>(this, "dtpTo");
    for (QDateEdit *picker : {dtpFrom, dtpTo}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    // Nothing before 1998 was kept for the station reports.
    dtpFrom->setMinimumDate(QDate(1998, 1, 1));
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("&View"), QStringLiteral("&Close")},
                          [this](int index) { cmdOption_Click(index); });

    using namespace ui::layout;
    Column {
        Group(fraDates, Grid { lblFrom, dtpFrom, br, lblTo, dtpTo }),
        // Enter answers with the dates shown; Escape leaves without an answer.
        answerButtonRow(cmdOption[0], cmdOption[1]),
    }.attachTo(this);
    setFixedSize(sizeHint());

    ui::connect(this, &ui::Form::Load, this, &frmReport::Form_Load);
}

std::optional<ReportPeriod> frmReport::ask(const QString &caption)
{
    // The QPointer turns null if the form is destroyed while shown, in which case the answer is
    // none instead of a read through a dangling pointer.
    QPointer<frmReport> dialog = &ui::form<frmReport>();
    if (!caption.isEmpty())
        dialog->setCaption(caption);
    ui::showModal(*dialog);
    return dialog ? dialog->m_period : std::nullopt;
}

void frmReport::setCaption(const QString &caption)
{
    load();
    setWindowTitle(caption);
}

void frmReport::Form_Load()
{
    m_period.reset();
    // The latest date is the server date as last read; the dialog does not
    // ask the server again.
    const QDate today = modStart::ServerDate.isValid() ? modStart::ServerDate.date() : QDate::currentDate();
    // The limits go before the dates, because a QDateEdit holds its date within its range and an
    // older, earlier maximum would cut today back.
    dtpFrom->setMaximumDate(today);
    dtpTo->setMaximumDate(today);
    dtpFrom->setDate(today);
    dtpTo->setDate(today);
}

void frmReport::cmdOption_Click(int Index)
{
    // Cleared first, so that neither Close nor a refused range leaves an earlier answer behind.
    m_period.reset();
    if (Index == 1) {
        close();
        return;
    }
    // Equal dates pass as a one-day period; 03/06 to 03/05 is refused and the dialog stays open
    // for correction.
    if (dtpFrom->date() > dtpTo->date()) {
        ui::MsgBox(QStringLiteral("Invalid dates."), ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    // Both ends are always filled here, so an accepted answer meets askPeriod's Either and Both
    // alike; 5 March 2024 becomes "03/05/2024".
    m_period = ReportPeriod{dtpFrom->date().toString(QStringLiteral("MM/dd/yyyy")),
                            dtpTo->date().toString(QStringLiteral("MM/dd/yyyy"))};
    close();
}
