/*
 * Lists the nursing stations open to the current user and starts work at the one chosen.
 * Form_Load() fills the grid; moving the mouse selects rows, and a double-click or Enter leads to
 * openChosenStation(), which writes the station into the shared modStart variables and calls the
 * patient-list callback. Closing runs the other way: closeEvent() lets the base class decide, then
 * Form_Unload() releases the shared components, unloads the forms and drops the current user, in
 * that order.
 */
#include "startup/frmNurseMenu.h"

#include "components/clscurrentuser.h"
#include "components/clsConfinement.h"
#include "components/clsConfinementResults.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "startup/StationWindows.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modStartMain.h"
#include "startup/modStation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVersionNumber>

namespace {
// These colours carry no alpha bits, which does no harm: QColor built from a QRgb ignores alpha
// and is opaque.
constexpr QRgb closeMarkHover = 0xFFFFFF;
constexpr QRgb closeMarkRest = 0xE0E0E0;
constexpr QRgb headerBand = 0x1F3A5F;
using ui::keyEnter;
} // namespace

frmNurseMenu::frmNurseMenu(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmNurseMenu"));
    // The form is deleted once its close is accepted, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    // Closing the station menu ends the program: a stray Escape must not.
    setEscapeCloses(false);

    // The caption band with its own close mark.
    auto *fraCaption = ui::make<QFrame>(this, "fraCaption");
    fraCaption->setAutoFillBackground(true);
    QPalette captionPalette = fraCaption->palette();
    captionPalette.setColor(QPalette::Window, QColor(headerBand));
    fraCaption->setPalette(captionPalette);
    fraCaption->setMouseTracking(true);
    // Moves over the band go to the frame and not to the form, so they are watched here; otherwise
    // the close mark could stay lit after the mouse left it for the band.
    fraCaption->installEventFilter(this);

    lblCaption = ui::make<QLabel>(this, "lblCaption");
    lblCaption->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    Shape5 = ui::make<QFrame>(this, "Shape5");
    Shape5->setFrameShape(QFrame::Box);
    Shape5->setFixedSize(24, 22);
    Label2 = ui::make<QLabel>(this, "Label2", "X");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setMouseTracking(true);
    Label2->installEventFilter(this);
    Label2->setCursor(Qt::PointingHandCursor);

    Label1 = ui::make<QLabel>(this, "Label1", "Nursing Department");
    QFont departmentFont = Label1->font();
    departmentFont.setPointSizeF(departmentFont.pointSizeF() * 1.5);
    departmentFont.setBold(true);
    Label1->setFont(departmentFont);

    mshStations = ui::make<ui::FlexGrid>(this, "mshStations");
    mshStations->setMinimumSize(320, 280);

    using namespace ui::layout;
    Column {
        Margins{0, 0, 0, 8},
        Group(fraCaption, Row { grow(lblCaption), Group(Shape5, Row { noMargin, Label2 }) }),
        grow(Column { Margins{12, 4, 12, 0}, Label1, grow(mshStations) }),
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmNurseMenu::Form_Load);
    ui::connect(mshStations, &ui::FlexGrid::MouseMove, this, &frmNurseMenu::mshStations_MouseMove);
    ui::connect(mshStations, &ui::FlexGrid::MouseDown, this, &frmNurseMenu::mshStations_MouseDown);
    ui::connect(mshStations, &ui::FlexGrid::DblClick, this, &frmNurseMenu::mshStations_DblClick);
    ui::connect(mshStations, &ui::FlexGrid::KeyPress, this, &frmNurseMenu::mshStations_KeyPress);

    paintCloseMark(QColor(closeMarkRest));
}

frmNurseMenu::~frmNurseMenu() = default;

QString frmNurseMenu::versionCaption()
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("Quorbis Corvella %1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

void frmNurseMenu::Form_Load()
{
    HeaderRowClicked = false;
    setWindowTitle(versionCaption());
    lblCaption->setText(versionCaption());
    try {
        // Shown again, the menu keeps her station chosen by its code, and
        // holds still under her hand.
        ui::KeptChoice kept(*mshStations, ui::FlexGrid::keyColumns({1}));
        mshStations->setVisible(false);
        mshStations->Clear();
        mshStations->setCols(3);
        // The first column only carries the row marker.
        mshStations->setColWidth(0, 1);
        mshStations->setColWidth(1, 1000);
        mshStations->setColWidth(2, 3000);
        mshStations->setVisible(true);

        // With nobody logged in the code is empty, and the access check below still runs with it.
        const QString employeeCode = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
        // Only the multi-station procedure receives the employee code; the other one is called
        // without parameters, so its list cannot depend on who is asking through this call.
        const db::Recordset stations =
            modStart::HasMultiStationAccess(employeeCode)
                ? db::shared().callProcedure(QStringLiteral("STATION..Nurse_StationRights"), {employeeCode})
                : db::shared().callProcedure(QStringLiteral("STATION..Nurse_Station"));
        mshStations->setDataSource(stations);
    } catch (const std::exception &error) {
        // A menu without its stations is of no use: it closes, and with it
        // the program.
        modStart::ShowError(error, QString(), QString());
        // The zero timer puts the unload off until the event loop runs again, so the form is not
        // destroyed while its own Form_Load() is still on the stack. With the form as context, the
        // timer does nothing if the form has gone by then.
        QTimer::singleShot(0, this, [] { ui::unload<frmNurseMenu>(); });
    }
}

void frmNurseMenu::mshStations_MouseMove(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    const int row = mshStations->enteredRow();
    // Row 0 holds the captions and is never selected by hovering. Skipping the row already chosen
    // spares the grid a new selection on each small move within it.
    if (row <= 0 || row == mshStations->chosenRow())
        return;
    mshStations->setRow(row);
    mshStations->setCol(0);
    // The selection runs from column 0 to the last one, so the whole row is marked: with three
    // columns ColSel becomes 2.
    mshStations->setRowSel(row);
    mshStations->setColSel(mshStations->Cols() - 1);
}

void frmNurseMenu::mshStations_MouseDown(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    // DblClick brings no position, so the press before it records whether it fell on the captions.
    // With a caption row 20 high, y = 20 still counts as the captions and y = 21 does not.
    HeaderRowClicked = y <= mshStations->RowHeight(0);
}

void frmNurseMenu::mshStations_DblClick()
{
    openChosenStation();
}

void frmNurseMenu::mshStations_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter)
        openChosenStation();
}

void frmNurseMenu::openChosenStation()
{
    // A double-click on the column captions sorts nothing and picks nothing.
    const int row = mshStations->chosenRow();
    if (HeaderRowClicked || row < 1)
        return;
    // Both values are stored before the callback runs, so the patient list it opens can already
    // read them. If no callback is set, the choice is stored and nothing opens.
    modStart::StationID = mshStations->TextMatrix(row, 1).trimmed();
    modStart::StationName = mshStations->TextMatrix(row, 2).trimmed();
    if (stationWindows().ShowPatientListFromMenu)
        stationWindows().ShowPatientListFromMenu();
}

void frmNurseMenu::paintCloseMark(const QColor &color)
{
    Label2->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
    // The rule names Shape5 because QLabel is itself a QFrame: a plain QFrame rule would also draw
    // a border around a label inside the frame.
    Shape5->setStyleSheet(QStringLiteral("QFrame#Shape5 { border: 1px solid %1; }").arg(color.name()));
}

void frmNurseMenu::Label2_MouseMove()
{
    paintCloseMark(QColor(closeMarkHover));
}

void frmNurseMenu::Form_MouseMove()
{
    paintCloseMark(QColor(closeMarkRest));
}

void frmNurseMenu::Label2_Click()
{
    ui::unload<frmNurseMenu>();
}

void frmNurseMenu::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove();
    ui::Form::mouseMoveEvent(event);
}

bool frmNurseMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2) {
        if (event->type() == QEvent::MouseMove)
            Label2_MouseMove();
        else if (event->type() == QEvent::MouseButtonRelease)
            Label2_Click();
    } else if (event->type() == QEvent::MouseMove) {
        Form_MouseMove();
    }
    return ui::Form::eventFilter(watched, event);
}

void frmNurseMenu::closeEvent(QCloseEvent *event)
{
    ui::Form::closeEvent(event);
    // A refused close must release nothing, hence the check after the base class has decided. The
    // flag is set before Form_Unload() so that a second close event, should one arrive while the
    // forms are being unloaded, does not start the release again.
    if (event->isAccepted() && !m_unloading) {
        m_unloading = true;
        Form_Unload();
    }
}

void frmNurseMenu::Form_Unload()
{
    using namespace modStart;
    // Without a connection these four are neither terminated nor reset here; the components
    // further down are released either way. Each pointer may be null, so it is tested before its
    // Class_Terminate() call, and reset() comes after that call because it gives the object up.
    if (IsConnected) {
        // The nurse-activity components end their work on the hospital's
        // activity services before they are released.
        if (ResultsActivity)
            ResultsActivity->Class_Terminate();
        ResultsActivity.reset();
        if (RequestActivity)
            RequestActivity->Class_Terminate();
        RequestActivity.reset();
        if (ConfinementActivity)
            ConfinementActivity->Class_Terminate();
        ConfinementActivity.reset();
        if (ConfinementResultsActivity)
            ConfinementResultsActivity->Class_Terminate();
        ConfinementResultsActivity.reset();
    }
    PatientSearch.reset();
    Drug.reset();
    DrugList.reset();
    DrugListCSR.reset();
    ICDSearch.reset();
    CodeSearch.reset();
    LabResultViewerObject.reset();
    if (ClientName == QLatin1String("ZORV")) {
        HistopathologyRequest.reset();
        HeartViewer.reset();
    }
    UnloadAllForms();
    // The forms above may still use the connection while they unload, so the
    // nurse's login, which owns it, goes last.
    SetCurrentUser(nullptr);
}
