#include "startup/frmStandBy.h"

#include "components/clscurrentuser.h"
#include "startup/StationWindows.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modAutoLock.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

frmStandBy::frmStandBy(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmStandBy"));
    setWindowTitle(ui::programName());
    // No close button: the screen goes only through its unlock.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowState(Qt::WindowMaximized);

    Frame1 = ui::make<QFrame>(this, "Frame1");
    Frame1->setFrameShape(QFrame::Box);
    lblHeading = ui::make<QLabel>(this, "lblHeading", "STAND BY");
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 3);
    lblHeading->setFont(headingFont);
    lblHeading->setAlignment(Qt::AlignCenter);
    Line1 = ui::make<QFrame>(this, "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Label1 = ui::make<QLabel>(this, "Label1");
    Label2 = ui::make<QLabel>(this, "Label2");
    cmdOK = ui::make<QPushButton>(this, "cmdOK", "&UNLOCK");

    using namespace ui::layout;
    Column {
        st,
        Row { st, Group(Frame1, Column { lblHeading, Line1, Label1, Label2, Row { st, cmdOK, st } }), st },
        st,
    }.attachTo(this);

    ui::connect(cmdOK, &QPushButton::clicked, this, &frmStandBy::cmdOK_Click);
    // Whoever comes to the locked computer sees whose station it is, and so
    // whose typing the windows behind the screen may hold.
    Label1->setAlignment(Qt::AlignCenter);
    if (modStart::CurrentUser)
        Label1->setText(QStringLiteral("Logged in: %1").arg(modStart::CurrentUser->employeename()));
}

void frmStandBy::cmdOK_Click()
{
    using namespace modStart;
    std::unique_ptr<clscurrentuser> user = LogInAgain();
    if (!user)
        return; // no login: the station stays locked under the present one

    const QString present = CurrentUser ? CurrentUser->EmployeeCode() : QString();
    const QString presentName = CurrentUser ? CurrentUser->employeename() : QString();
    // Typing on the screen belongs to the nurse logged in: another nurse is
    // never handed it unsaid, nor asked about it.
    const QStringList unsaved = user->EmployeeCode() == present ? QStringList() : ui::windowsWithUnsavedWork();

    if (!HasStationAccess(*user)) {
        ui::MsgBox(QStringLiteral("Sorry, you don't have access to station ") + StationID + QLatin1Char('.'),
                   ui::vbInformation, QStringLiteral("Notification"));
        if (!unsaved.isEmpty()) {
            // Leaving the station would close windows holding another
            // nurse's typing: that is hers to keep or drop, not this one's.
            ui::MsgBox(QStringLiteral("The station stays locked: %1's unsaved entries are on the screen (%2).")
                           .arg(presentName, unsaved.join(QStringLiteral(", "))),
                       ui::vbInformation, QStringLiteral("Notification"));
            return;
        }
        // Enter keeps the station locked under the present login: leaving
        // it takes every window of the station with it.
        if (ui::MsgBox(QStringLiteral("Would you like to exit from the station?"),
                       ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation"))
            == ui::vbYes)
            leaveStation(std::move(user));
        return;
    }

    QString logLine = QStringLiteral("Unlock");
    if (!unsaved.isEmpty()) {
        // Enter keeps the station locked for the nurse whose typing it is.
        if (ui::MsgBox(QStringLiteral("%1's unsaved entries are on the screen (%2).\n\n"
                                      "Do you wish to take them over? What you save is stored under your name, "
                                      "and the station log records that you took them over. "
                                      "No keeps the station locked for %1.")
                           .arg(presentName, unsaved.join(QStringLiteral(", "))),
                       ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation"))
            != ui::vbYes)
            return;
        logLine = QStringLiteral("Unlock: took over the unsaved entries of %1 %2 (%3)")
                      .arg(present, presentName, unsaved.join(QStringLiteral(", ")));
    }

    TakeOverLogin(std::move(user));
    WriteStationLog(CurrentUser->EmployeeCode(), logLine, CurrentUser->EmployeeCode(), StationID);
    if (Parameters().NurseAutoLock()) {
        if (stationWindows().IdleTimer)
            stationWindows().IdleTimer(true);
        LastActivityTime = LocalNow();
    }
    m_mayClose = true;
    ui::Forms::Unload(this);
}

void frmStandBy::leaveStation(std::unique_ptr<clscurrentuser> user)
{
    // The station's windows go first, under the login they were opened
    // with; one that keeps its typing keeps the station, locked as it was.
    if (!stationWindows().CloseStation || !stationWindows().CloseStation())
        return;
    // The nurse at the keyboard goes on as herself, never under the login
    // of the nurse who left the station.
    modStart::TakeOverLogin(std::move(user));
    m_mayClose = true;
    ui::Forms::Unload(this);
}

void frmStandBy::closeEvent(QCloseEvent *event)
{
    if (!m_mayClose) {
        event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
}
