#include "patient_list/frmPatientList.h"

#include "components/clscurrentuser.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/ElapseTimer.h"
#include "startup/frmStandBy.h"
#include "startup/modAutoLock.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "workspace/frmFinal.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVersionNumber>

namespace {
// Forms that live only while the station's window does: the exam pickers
// and request screens the nurse opened from it.
const QStringList formsOfTheStation{
    QStringLiteral("frmPTFile"), QStringLiteral("frmCTfile"),  QStringLiteral("frmRTfile"),
    QStringLiteral("frmAudio"),  QStringLiteral("frmHeart"),   QStringLiteral("frmNuclear"),
    QStringLiteral("frmScheduleRequestStatus"), QStringLiteral("frmNeuRoExams"),
};

void unloadByName(const QString &formName)
{
    for (QWidget *form : ui::Forms::loaded()) {
        if (form->objectName() == formName)
            ui::Forms::Unload(form);
    }
}
} // namespace

frmPatientList::frmPatientList(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPatientList"));
    setAttribute(Qt::WA_DeleteOnClose);

    mnuFile = ui::make<QMenu>(this, "mnuFile", "&File");
    menuBar()->addMenu(mnuFile);
    mnuLock = ui::make<QAction>(this, "mnuLock", "Lock");
    mnuLock->setCheckable(true);
    mnuFile->addAction(mnuLock);
    mnuExit = ui::make<QAction>(this, "mnuExit", "Exit Station");
    mnuFile->addAction(mnuExit);

    Toolbar1 = ui::make<QToolBar>(this, "Toolbar1", "Toolbar1");
    Toolbar1->setMovable(false);
    addToolBar(Toolbar1);
    auto *exitButton = ui::make<QAction>(this, "Exit", "Exit Station    ");
    exitButton->setToolTip(QStringLiteral("Exit Application"));
    Toolbar1->addAction(exitButton);

    StatusBar1User = ui::make<QLabel>(this, "StatusBar1User", "User");
    StatusBar1Name = ui::make<QLabel>(this, "StatusBar1Name");
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusBar1User);
    statusBar()->addWidget(StatusBar1Name, 1);

    tmrIdle = ui::make<QTimer>(this, "tmrIdle");
    tmrIdle->setInterval(1000);

    // The nurse's keys and mouse moves in the main window and in the
    // workspace keep the station from locking.
    new modStart::ActivityWatcher(this, [this](const QWidget *window) {
        return window == this || qobject_cast<const frmFinal *>(window);
    });
    auto *activation = new ui::ActivationWatcher(this);
    ui::connect(activation, &ui::ActivationWatcher::Activate, this, &frmPatientList::Form_Activate);
    ui::connect(activation, &ui::ActivationWatcher::Deactivate, this, &frmPatientList::Form_Deactivate);
    ui::connect(tmrIdle, &QTimer::timeout, this, &frmPatientList::tmrIdle_Timer);
    ui::connect(mnuLock, &QAction::triggered, this, &frmPatientList::mnuLock_Click);
    ui::connect(mnuExit, &QAction::triggered, this, &frmPatientList::mnuExit_Click);
    ui::connect(exitButton, &QAction::triggered, this, &frmPatientList::mnuExit_Click);

    Form_Load();
}

frmPatientList::~frmPatientList() = default;

void frmPatientList::Form_Activate()
{
    if (modStart::Parameters().NurseAutoLock())
        tmrIdle->start();
    modStart::TouchAutoLock();
}

void frmPatientList::Form_Deactivate()
{
    tmrIdle->stop();
}

void frmPatientList::tmrIdle_Timer()
{
    if (!m_elapseTimer)
        m_elapseTimer = std::make_unique<ElapseTimer>();
    if (m_elapseTimer->Elapsed(modStart::LastActivityTime, 2).toInt() < 1)
        return;
    tmrIdle->stop();
    mnuLock->setChecked(true);
    mnuLock_Click();
}

void frmPatientList::mnuLock_Click()
{
    const QPointer<frmPatientList> self(this);
    ui::showModal(ui::form<frmStandBy>());
    // A nurse without access to the station may have left it: the window
    // is gone then.
    if (!self || ui::Forms::isUnloading(this))
        return;
    StatusBar1Name->setText(modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString());
}

QString frmPatientList::caption(const QString &stationName)
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("Corvella %1.%2.%3 - Patient List ( %4 ) ")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion())
        .arg(stationName);
}

void frmPatientList::Form_Load()
{
    setWindowTitle(caption(modStart::StationName));
    StatusBar1Name->setText(modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString());
}

frmPatientList &frmPatientList::showForStation()
{
    frmPatientList &window = ui::form<frmPatientList>();
    window.showMaximized();
    return window;
}

void frmPatientList::showModalFromMenu()
{
    frmPatientList &window = ui::form<frmPatientList>();
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    ui::showModal(window);
}

frmPatientList *frmPatientList::loaded()
{
    return ui::loadedForm<frmPatientList>();
}

void frmPatientList::mnuExit_Click()
{
    for (const QString &form : formsOfTheStation)
        unloadByName(form);
    // Opened from the station menu, the nurse goes back to the menu: the
    // patient's workspace goes too.
    if (!modStart::StationSelected)
        unloadByName(QStringLiteral("frmFinal"));
    ui::unload<frmPatientList>();
}
