#include "patient_list/frmPatientList.h"

#include "components/clscurrentuser.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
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

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = mnuFile->addAction(QStringLiteral("Exit Station"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuExit, &QAction::triggered, this, &frmPatientList::mnuExit_Click);

    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    QAction *exitButton = Toolbar1->addAction(QStringLiteral("Exit Station    "));
    exitButton->setObjectName(QStringLiteral("Exit"));
    exitButton->setToolTip(QStringLiteral("Exit Application"));
    connect(exitButton, &QAction::triggered, this, &frmPatientList::mnuExit_Click);

    StatusBar1User = new QLabel(QStringLiteral("User"), this);
    StatusBar1Name = new QLabel(this);
    StatusBar1Name->setObjectName(QStringLiteral("StatusBar1Name"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusBar1User);
    statusBar()->addWidget(StatusBar1Name, 1);

    tmrIdle = new QTimer(this);
    tmrIdle->setObjectName(QStringLiteral("tmrIdle"));
    tmrIdle->setInterval(1000);

    Form_Load();
}

frmPatientList::~frmPatientList() = default;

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
    QPointer<frmPatientList> window = &ui::form<frmPatientList>();
    window->setWindowModality(Qt::ApplicationModal);
    window->showMaximized();
    // Under a test's dialog script the test drives the window and closes it.
    if (ui::DialogScript::active())
        return;
    QEventLoop loop;
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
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
