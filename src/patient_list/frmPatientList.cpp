/*
 * The station's main window: it builds the menus, search panel, legend and grids, fits them to the
 * hospital's settings and handles locking, leaving and the mouse wheel. The constructor makes and
 * connects the widgets and then runs Form_Load, whose Reloadform shows, hides and fills them. Each
 * activation starts a fresh background read of the list and, where auto-lock is on, the idle
 * timer, which ends in the stand-by screen. The pulse of the notifications may fall asleep;
 * activation, showing, exposure and unlocking each wake it through WakePulse.
 */
#include "patient_list/frmPatientList.h"

#include "patient_list/modPrecautionTagging.h"

#include "components/clscurrentuser.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeepMaximized.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/ElapseTimer.h"
#include "startup/frmAccessCode.h"
#include "startup/frmStandBy.h"
#include "startup/modAutoLock.h"
#include "startup/modMouseWheel.h"
#include "startup/modRights.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "station/frmRoomStatus.h"
#include "workspace/frmFinal.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QVersionNumber>

namespace {

// Forms that live only while the station's window does: the exam pickers
// and request screens the nurse opened from it.
const QStringList formsOfTheStation{
    QStringLiteral("frmPTFile"), QStringLiteral("frmCTfile"),  QStringLiteral("frmRTfile"),
    QStringLiteral("frmAudio"),  QStringLiteral("frmHeart"),   QStringLiteral("frmNuclear"),
    QStringLiteral("frmScheduleRequestStatus"), QStringLiteral("frmNeuRoExams"),
};

// The layout of the window as it was drawn, in twips: the client height, the
// patient list's height and the top of the New Admissions frame. The two
// frames keep these proportions of the window's height as it is resized.
constexpr qint16 designClientHeight = 8760;
// Used below as a stretch factor, not as a height: 5235 for the list against 8760 - 5730 = 3030
// for the new admissions, so the list takes about 63 percent of the height the two share.
constexpr qint16 designListHeight = 5235;
constexpr qint16 designNewAdmissionTop = 5730;
constexpr int leftPanelWidth = 3300; // twips

// Rows of the legend as it was drawn, top to bottom.
enum LegendRow {
    // The values are row numbers of the legend's grid, from 0 for the heading to 8 for the note,
    // so a new entry belongs at the place where it should appear and moves those after it down.
    legendHeading,
    legendMultiDiagnosis,
    legendForDischarge,
    legendBilled,
    legendCashBasis,
    legendNBB,
    legendExpired,
    legendPending,
    legendNote,
};

using ui::kNotification;

// Finds forms by object name, so this window can close exam and request screens without knowing
// their classes. A form must therefore bear its name as object name to be found, and a name that
// matches no loaded form does nothing.
void unloadByName(const QString &formName)
{
    for (QWidget *form : ui::Forms::loaded()) {
        if (form->objectName() == formName)
            ui::Forms::Unload(form);
    }
}

QString versionText()
{
    // Parsed and put together again so that three numbers are always shown: "2.5" becomes 2.5.0,
    // and a suffix, as in "2.5.1-beta", is dropped.
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3").arg(version.majorVersion()).arg(version.minorVersion()).arg(version.microVersion());
}

/// A small filled circle of the legend.
QLabel *makeDot(QWidget *parent, const QString &name, qint64 colorNumber)
{
    auto *dot = ui::make<QLabel>(parent, name);
    const int size = ui::twipsToPixelsX(180);
    QPixmap picture(size, size);
    // A new pixmap holds undefined content, so the corners around the circle have to be made
    // transparent before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::colorFromNumber(colorNumber));
    // One pixel short of the square on each axis, which leaves room for the smoothed edge.
    painter.drawEllipse(0, 0, size - 1, size - 1);
    // Painting has to end before the label takes the picture, since a pixmap should not be copied
    // while a painter is at work on it.
    painter.end();
    dot->setPixmap(picture);
    dot->setFixedSize(size, size);
    return dot;
}

void setTextColor(QLabel *label, qint64 colorNumber)
{
    // Works on a copy of the label's palette and replaces the one role its text is drawn with, so
    // the other colours stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::colorFromNumber(colorNumber));
    label->setPalette(palette);
}

// The window owns the item and the menu merely shows it, so the pointer kept in a field lasts as
// long as the window. The item comes back unconnected; its handler is attached at the end of the
// constructor.
QAction *addItem(QMenu *menu, QObject *owner, const char *name, const QString &caption)
{
    QAction *item = ui::make<QAction>(owner, QString::fromLatin1(name), caption);
    menu->addAction(item);
    return item;
}

QMenu *addSubMenu(QMenu *menu, QWidget *owner, const char *name, const QString &caption)
{
    QMenu *sub = ui::make<QMenu>(owner, QString::fromLatin1(name), caption);
    menu->addMenu(sub);
    return sub;
}

} // namespace

// The order matters: widgets are made first, then laid out, then connected, and Form_Load comes
// last because it writes into nearly all of them. A widget that the settings load touches has to
// exist before that call.
frmPatientList::frmPatientList(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPatientList"));
    // Closing the window destroys it. Code that runs on after a close, or after a modal window
    // during which a close can happen, must not touch members without checking; mnuLock_Click
    // shows how.
    setAttribute(Qt::WA_DeleteOnClose);

    // ---- File menu.
    mnuFile = ui::make<QMenu>(this, "mnuFile", "&File");
    menuBar()->addMenu(mnuFile);
    // The doubled ampersand shows as a single one; alone it would mark a shortcut letter.
    mnuDischargedResultsHistory =
        addItem(mnuFile, this, "mnuDischargedResultsHistory", QStringLiteral("Discharged Patients (Results && History)"));
    mnuHCPTemplates = addItem(mnuFile, this, "mnuHCPTemplates", QStringLiteral("HCP Templates"));
    mnuReceivable = addItem(mnuFile, this, "mnuReceivable", QStringLiteral("Receivable Entry"));
    mnuRoomStatus = addItem(mnuFile, this, "mnuRoomStatus", QStringLiteral("Room Status"));
    mnuMarkUp = addItem(mnuFile, this, "mnuMarkUp", QStringLiteral("Mark Up Settings"));
    mnuLogs = addItem(mnuFile, this, "mnuLogs", QStringLiteral("User Logs"));
    mnuUserRights = addItem(mnuFile, this, "mnuUserRights", QStringLiteral("User Rights"));
    mnuSettings = addItem(mnuFile, this, "mnuSettings", QStringLiteral("Settings"));
    // Settings and the debugger start hidden in the menu. Form_KeyDown opens them with Ctrl+F10
    // and Ctrl+F9 without looking at whether the items are shown.
    mnuSettings->setVisible(false);
    mnuDebug = addItem(mnuFile, this, "mnuDebug", QStringLiteral("Database Debugger"));
    mnuDebug->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
    mnuDebug->setVisible(false);
    mnuListMSSReferrals = addItem(mnuFile, this, "mnuListMSSReferrals", QStringLiteral("List of MSS Referrals"));
    mnuListOfPatientLabResultReceived = addItem(mnuFile, this, "mnuListOfPatientLabResultReceived",
                                                QStringLiteral("Laboratory Result Received (Current Admissions)"));
    mnuLock = addItem(mnuFile, this, "mnuLock", QStringLiteral("Lock"));
    mnuLock->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuLock->setCheckable(true);
    mnuExit = addItem(mnuFile, this, "mnuExit", QStringLiteral("Exit Station"));

    // ---- Reports menu: the fixed report items, each shown by the settings
    // load when the hospital uses it.
    mnuMainReports = ui::make<QMenu>(this, "mnuMainReports", "&Reports");
    menuBar()->addMenu(mnuMainReports);
    mnuCodeBlueLogs = addItem(mnuMainReports, this, "mnuCodeBlueLogs", QStringLiteral("Code Blue Logs"));
    mnuCodeBlueLogs->setVisible(false);
    mnuDrugConsumption =
        addItem(mnuMainReports, this, "mnuDrugConsumption", QStringLiteral("Drug/Supplies Consumption Report"));
    mnuDrugConsumption->setVisible(false);
    QMenu *detailed = addSubMenu(mnuMainReports, this, "mnuGAXIncomeDetailed", QStringLiteral("Income Report (Detailed)"));
    // The field keeps the sub-menu's action rather than the menu, because the action is the entry
    // in the parent menu: showing or hiding the whole sub-menu goes through it.
    mnuGAXIncomeDetailed = detailed->menuAction();
    mnuGAXDetailedNew = addItem(detailed, this, "mnuGAXDetailedNew", QStringLiteral("New Format"));
    mnuGAXDetailedOld = addItem(detailed, this, "mnuGAXDetailedOld", QStringLiteral("Old Format"));
    QMenu *summary = addSubMenu(mnuMainReports, this, "mnuGAXIncomeSummary", QStringLiteral("Income Report(Summary)"));
    mnuGAXIncomeSummary = summary->menuAction();
    mnuGAXSummaryNew = addItem(summary, this, "mnuGAXSummaryNew", QStringLiteral("New Format"));
    mnuGAXSummaryOld = addItem(summary, this, "mnuGAXSummaryOld", QStringLiteral("Old Format"));
    mnuInventoryMonitoring = addItem(mnuMainReports, this, "mnuInventoryMonitoring", QStringLiteral("Inventory Monitoring"));
    QMenu *doctors = addSubMenu(mnuMainReports, this, "mnuDoctors", QStringLiteral("List of Doctors"));
    mnuDoctors = doctors->menuAction();
    mnuDoctors->setVisible(false);
    mnuActiveDoctors = addItem(doctors, this, "mnuActiveDoctors", QStringLiteral("Active Doctors"));
    mnuInactive = addItem(doctors, this, "mnuInactive", QStringLiteral("Inactive Doctors"));
    mnuProcedureSupplies =
        addItem(mnuMainReports, this, "mnuProcedureSupplies", QStringLiteral("List of Procedures and Supplies/Drugs"));
    mnuOccupancyReport = addItem(mnuMainReports, this, "mnuOccupancyReport", QStringLiteral("Occupancy Report"));
    mnuSupervisorMonitoring =
        addItem(mnuMainReports, this, "mnuSupervisorMonitoring", QStringLiteral("Nurse Supervisor Daily Monitoring"));
    QMenu *precaution = addSubMenu(mnuMainReports, this, "mnuPrecaution", QStringLiteral("Precaution Report"));
    mnuPrecaution = precaution->menuAction();
    mnuPrecautionAll = addItem(precaution, this, "mnuPrecautionAll", QStringLiteral("All Station"));
    mnuPrecautionCurrent = addItem(precaution, this, "mnuPrecautionCurrent", QStringLiteral("Current Station"));
    mnuInventoryStockMonitoring =
        addItem(mnuMainReports, this, "mnuInventoryStockMonitoring", QStringLiteral("Inventory Stock Monitoring"));

    // ---- The patient grid's pop-up menus.
    mnuReportsPerPatient = ui::make<QMenu>(this, "mnuReportsPerPatient", "Reports per Patient");
    mnuAuthorization =
        addItem(mnuReportsPerPatient, this, "mnuAuthorization", QStringLiteral("Authorization (Surgical Treatment)"));
    mnuFluid = addItem(mnuReportsPerPatient, this, "mnuFluid", QStringLiteral("Fluid Intake and Output"));
    mnuFluid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuHAMA = addItem(mnuReportsPerPatient, this, "mnuHAMA", QStringLiteral("HAMA"));
    mnuIV = addItem(mnuReportsPerPatient, this, "mnuIV", QStringLiteral("IV  Tag"));
    mnuPreOP = addItem(mnuReportsPerPatient, this, "mnuPreOP", QStringLiteral("Nurse's Pre-Operative Checklist"));
    mnuTRELM = ui::make<QMenu>(this, "mnuTRELM", "Reports (TRELM)");
    mnuPerPatient = ui::make<QMenu>(this, "mnuPerPatient", "Report Per Patient (All Clients)");
    mnuFluidIO = addItem(mnuPerPatient, this, "mnuFluidIO", QStringLiteral("Fluid Input and Output"));
    mnuPatientProblem = addItem(mnuPerPatient, this, "mnuPatientProblem", QStringLiteral("Patient Problem"));
    mnuPatientProblem->setVisible(false);
    mnuCF4 = addItem(mnuPerPatient, this, "mnuCF4", QStringLiteral("PhilHealth CF4 Entry"));
    mnuMSSReferral = addItem(mnuPerPatient, this, "mnuMSSReferral", QStringLiteral("MSS Referral"));
    mnuReprintLab = addItem(mnuPerPatient, this, "mnuReprintLab", QStringLiteral("Reprint Laboratory Requests"));
    mnuCLSched = addItem(mnuPerPatient, this, "mnuCLSched", QStringLiteral("Request Cathlab Schedule "));
    createPrintoutItems();

    // ---- Toolbar and status bar.
    Toolbar1 = ui::make<ui::ToolBar>(this, "Toolbar1");
    Toolbar1->setWindowTitle(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->addButton(QStringLiteral("Exit"), QStringLiteral("Exit Station    "), QStringLiteral("Exit Application"));
    addToolBar(Toolbar1);
    StatusBar1 = ui::make<ui::StatusBar>(this, "StatusBar1");
    // Panels are numbered from 1. The first holds the fixed word, the second the employee's name,
    // which Reloadform writes and mnuLock_Click writes again after unlocking.
    StatusBar1->setPanelCount(2);
    StatusBar1->setPanel(1, QStringLiteral("User"));
    StatusBar1User = StatusBar1->panelLabel(1);
    StatusBar1Name = StatusBar1->panelLabel(2);
    StatusBar1User->setObjectName(QStringLiteral("StatusBar1User"));
    StatusBar1Name->setObjectName(QStringLiteral("StatusBar1Name"));
    // Down in the status bar, where what it says never moves the list's
    // rows on the screen.
    StatusBar1List = ui::make<QLabel>(StatusBar1, "StatusBar1List");
    StatusBar1->addPermanentWidget(StatusBar1List, 2);
    setStatusBar(StatusBar1);

    tmrIdle = ui::make<QTimer>(this, "tmrIdle");
    // One tick a second, but not started here: Form_Activate or a key press starts the timer when
    // the hospital uses auto-lock, and Form_Deactivate stops it.
    tmrIdle->setInterval(1000);

    // ---- Left panel: the search, the legend and the server indicator.
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    picSearch = ui::make<QFrame>(central, "picSearch");
    picSearch->setFrameShape(QFrame::StyledPanel);
    picSearch->setFixedWidth(ui::twipsToPixelsX(leftPanelWidth));
    auto *lblSearching = ui::make<QLabel>(picSearch, "lblSearching", "Patient Searching");
    QFont headingFont = lblSearching->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    lblSearching->setFont(headingFont);
    auto *lblCategory = ui::make<QLabel>(picSearch, "lblCategory", "Search Category");
    QFont boldFont = lblCategory->font();
    boldFont.setBold(true);
    lblCategory->setFont(boldFont);
    const std::array<const char *, 3> searchCaptions{"Enter Lastname :", "Enter Hospital No.:", "Enter Admission No.:"};
    std::array<QLabel *, 3> searchLabels{};
    for (int i = 0; i < 3; ++i) {
        searchLabels[i] = ui::make<QLabel>(picSearch, QStringLiteral("lblSearch(%1)").arg(i), searchCaptions[i]);
        txtSearch[i] = ui::make<QLineEdit>(picSearch, QStringLiteral("txtSearch(%1)").arg(i));
        searchLabels[i]->setBuddy(txtSearch[i]);
    }
    Command1 = ui::make<QPushButton>(picSearch, "Command1", "&Search");
    Command1->setEnabled(false);
    Command1->setFont(boldFont);
    cmdClear = ui::make<QPushButton>(picSearch, "cmdClear", "&Clear");
    cmdClear->setFont(boldFont);
    auto *lblRecordNo = ui::make<QLabel>(picSearch, "lblRecordNo", "Record No.");
    lblRecNum = ui::make<QLabel>(picSearch, "lblRecNum");
    lblRecNum->setFont(boldFont);
    lblListNotRead = ui::make<QLabel>(this, "lblListNotRead");
    lblListNotRead->setWordWrap(true);
    lblListNotRead->setFont(boldFont);
    setTextColor(lblListNotRead, 0x0000C0);
    StatusBar1List->setFont(boldFont);
    setTextColor(StatusBar1List, 0x0000C0);
    lblListNotRead->hide();
    // Down in the status bar too: said or gone, it never moves a row of the
    // list under her hand.
    lblListNotRead->setWordWrap(false);
    StatusBar1->insertPermanentWidget(0, lblListNotRead, 3);

    lblLegend[0] = ui::make<QLabel>(picSearch, "lblLegend(0)", "LEGEND:");
    lblLegend[0]->setFont(boldFont);
    lblLegend[1] = ui::make<QLabel>(picSearch, "lblLegend(1)");
    lblLegend[1]->setWordWrap(true);
    setTextColor(lblLegend[1], 0x0000FF);
    lblLegend[1]->hide();
    const std::array<const char *, 7> legendTexts{"For Discharge Patient", "Cash Basis Patient", "Billed Patient",
                                                   "Expired Patient", "With Pending Requests",
                                                   "Multi-Diagnosis Patient", "NBB (No Balance Bill Patient)"};
    // The texts, these colours and Label1 share one index, which is not the order on the screen:
    // index 5, the multi-diagnosis entry, stands in row 1. Keep the arrays in step, and give a new
    // entry its row in the grid below.
    const std::array<qint64, 7> legendTextColors{0x00C000, 0x0000FF, 0xFF0000, 0x800080, 0x000000, 0x000040, 0xFF00FF};
    for (int i = 0; i < 7; ++i) {
        Label1[i] = ui::make<QLabel>(picSearch, QStringLiteral("Label1(%1)").arg(i), legendTexts[i]);
        setTextColor(Label1[i], legendTextColors[i]);
    }
    Shape1 = makeDot(picSearch, QStringLiteral("Shape1"), 0xFF0000);
    Shape2 = makeDot(picSearch, QStringLiteral("Shape2"), 0x0000FF);
    Shape3 = makeDot(picSearch, QStringLiteral("Shape3"), 0x008000);
    Shape4 = makeDot(picSearch, QStringLiteral("Shape4"), 0xAA00AA);
    Shape5 = makeDot(picSearch, QStringLiteral("Shape5"), 0x000040);
    Shape6 = makeDot(picSearch, QStringLiteral("Shape6"), 0xFF00FF);
    lblAsterisk = ui::make<QLabel>(picSearch, "lblAsterisk", "+");
    lblAsterisk->setFont(boldFont);
    lblAsterisk->setAlignment(Qt::AlignCenter);
    // Shown by the settings load when their settings ask for them.
    for (QWidget *entry : {static_cast<QWidget *>(Label1[3]), static_cast<QWidget *>(Shape4),
                           static_cast<QWidget *>(Label1[5]), static_cast<QWidget *>(Shape5)})
        entry->hide();

    picChargeslip = ui::make<QFrame>(picSearch, "picChargeslip");
    picChargeslip->setFrameShape(QFrame::Panel);
    picChargeslip->setFrameShadow(QFrame::Sunken);
    // Both captions last until the first activation, when Form_Activate turns this panel into the
    // server indicator.
    lblCS[0] = ui::make<QLabel>(picChargeslip, "lblCS(0)", "Next Charge Slip #");
    lblCS[1] = ui::make<QLabel>(picChargeslip, "lblCS(1)", "Charge Slip #");
    lblCS[1]->setFont(boldFont);

    // ---- The grids.
    fraPatientList = ui::make<QGroupBox>(central, "fraPatientList");
    mshPxList = ui::make<ui::FlexGrid>(fraPatientList, "mshPxList");
    mshPxList->setRowSelection(true);
    // A patient who left the list while it held still is named by it.
    mshPxList->setRowNameColumns({2, 3});
    // The per-patient pop-up's "Precautions" sub-menus tag the patient of the
    // grid's current row.
    m_precautionMenus = new modPrecautionTagging::PrecautionMenus(mnuPerPatient, mshPxList, m_tagPrecaution, this);
    // The window's fields point at items the helper has made, so they can be set only after it
    // exists.
    mnuNewPrecaution = m_precautionMenus->mnuNewPrecaution;
    mnuStdPrecaution = m_precautionMenus->mnuStdPrecaution;
    mnuDropPrecaution = m_precautionMenus->mnuDropPrecaution;
    mnuContactPrecaution = m_precautionMenus->mnuContactPrecaution;
    mnuAirBornePrecaution = m_precautionMenus->mnuAirBornePrecaution;
    mnuProtectivePrecaution = m_precautionMenus->mnuProtectivePrecaution;
    mnuBuildFilePrecaution = m_precautionMenus->mnuBuildFilePrecaution;
    // Asked for by value(), which answers null rather than failing when there is no first item;
    // check the pointer before use.
    mnuPrecautionItems0 = m_precautionMenus->mnuPrecautionItems.value(0);
    txtPanic = ui::make<QLineEdit>(central, "txtPanic", "Panic Value Results");
    txtPanic->setReadOnly(true);
    txtPanic->setAlignment(Qt::AlignCenter);
    txtPanic->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: red; font-weight: bold; }"));
    txtPanic->setFixedWidth(ui::twipsToPixelsX(2200));
    txtPanic->hide();
    fraNewAdmission = ui::make<QGroupBox>(central, "fraNewAdmission", "New Admissions");
    mshflexNewAdmission = ui::make<ui::FlexGrid>(fraNewAdmission, "mshflexNewAdmission");
    mshflexNewAdmission->setRowSelection(true);
    // The grids' column widths were set for the forms' small type.
    QFont gridFont = mshPxList->font();
    gridFont.setPointSizeF(8.25);
    mshPxList->setFont(gridFont);
    mshflexNewAdmission->setFont(gridFont);
    createNotifications(central);

    // The legend: each entry is a circle (or the "+") and its text, in the
    // rows as drawn; the settings load may move entries between rows.
    auto *legend = new QGridLayout;
    // Kept because applyLegendSettings moves entries to other rows after the window is built.
    m_legend = legend;
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setColumnStretch(1, 1);
    legend->addWidget(lblLegend[0], legendHeading, 0, 1, 2);
    legend->addWidget(Shape5, legendMultiDiagnosis, 0);
    legend->addWidget(Label1[5], legendMultiDiagnosis, 1);
    legend->addWidget(Shape3, legendForDischarge, 0);
    legend->addWidget(Label1[0], legendForDischarge, 1);
    legend->addWidget(Shape1, legendBilled, 0);
    legend->addWidget(Label1[2], legendBilled, 1);
    legend->addWidget(Shape2, legendCashBasis, 0);
    legend->addWidget(Label1[1], legendCashBasis, 1);
    legend->addWidget(Shape6, legendNBB, 0);
    legend->addWidget(Label1[6], legendNBB, 1);
    legend->addWidget(Shape4, legendExpired, 0);
    legend->addWidget(Label1[3], legendExpired, 1);
    legend->addWidget(lblAsterisk, legendPending, 0);
    legend->addWidget(Label1[4], legendPending, 1);
    legend->addWidget(lblLegend[1], legendNote, 0, 1, 2);

    using namespace ui::layout;
    Column { Margins{6, 4, 6, 4}, lblCS[0], lblCS[1] }.attachTo(picChargeslip);
    Column {
        lblSearching,
        Space{8},
        lblCategory,
        searchLabels[0], txtSearch[0],
        searchLabels[1], txtSearch[1],
        searchLabels[2], txtSearch[2],
        Row { Command1, cmdClear },
        Space{8},
        Row { lblRecordNo, grow(lblRecNum) },
        Space{12},
        legend,
        st,
        picChargeslip,
    }.attachTo(picSearch);
    Column { Margins{2, 2, 2, 2}, mshPxList }.attachTo(fraPatientList);
    Column { Margins{2, 2, 2, 2}, mshflexNewAdmission }.attachTo(fraNewAdmission);
    // The search panel has a fixed width, so extra width goes to the right-hand column. The gap
    // between the two frames is half the drawn one: at 15 twips to a pixel, 5730 - 5235 = 495
    // twips make 33 pixels, halved to 16.
    Row {
        picSearch,
        grow(Column {
            picNotifications,
            grow(fraPatientList, designListHeight),
            Space{ui::twipsToPixelsY(designNewAdmissionTop - designListHeight) / 2},
            grow(fraNewAdmission, designClientHeight - designNewAdmissionTop),
        }),
    }.attachTo(central);
    setCentralWidget(central);

    // ---- Handlers.
    // The nurse's keys and mouse moves in the main window and in the
    // workspace keep the station from locking.
    new modStart::ActivityWatcher(this, [this](const QWidget *window) {
        return window == this || qobject_cast<const frmFinal *>(window);
    });
    auto *activation = new ui::ActivationWatcher(this);
    ui::connect(activation, &ui::ActivationWatcher::Activate, this, &frmPatientList::Form_Activate);
    ui::connect(activation, &ui::ActivationWatcher::Deactivate, this, &frmPatientList::Form_Deactivate);
    ui::KeyHook *keys = ui::KeyHook::preview(this);
    ui::connect(keys, &ui::KeyHook::KeyDown, this, &frmPatientList::Form_KeyDown);
    ui::connect(keys, &ui::KeyHook::KeyPress, this, &frmPatientList::Form_KeyPress);
    ui::connect(tmrIdle, &QTimer::timeout, this, &frmPatientList::tmrIdle_Timer);
    // A wait for the database the nurse watched is not idleness: the idle
    // lock counts from its end, and never covers the message it ends in.
    ui::DatabaseWait::setWatchedWaitEnded([] { modStart::TouchAutoLock(); });
    ui::connect(mnuLock, &QAction::triggered, this, &frmPatientList::mnuLock_Click);
    ui::connect(mnuExit, &QAction::triggered, this, &frmPatientList::mnuExit_Click);
    ui::connect(Toolbar1, &ui::ToolBar::ButtonClick, this, &frmPatientList::Toolbar1_ButtonClick);
    ui::connect(mnuRoomStatus, &QAction::triggered, this, &frmPatientList::mnuRoomStatus_Click);
    ui::connect(mnuUserRights, &QAction::triggered, this, &frmPatientList::mnuUserRights_Click);
    ui::connect(mnuSettings, &QAction::triggered, this, &frmPatientList::mnuSettings_Click);
    ui::connect(mnuDebug, &QAction::triggered, this, &frmPatientList::mnuDebug_Click);
    connectMenuItems();

    ui::connect(mshPxList, &ui::FlexGrid::Click, this, &frmPatientList::mshPxList_Click);
    ui::connect(mshPxList, &ui::FlexGrid::EnterCell, this, &frmPatientList::mshPxList_EnterCell);
    ui::connect(mshPxList, &ui::FlexGrid::DblClick, this, &frmPatientList::mshPxList_DblClick);
    ui::connect(mshPxList, &ui::FlexGrid::KeyPress, this, &frmPatientList::mshPxList_KeyPress);
    ui::connect(mshPxList, &ui::FlexGrid::MouseDown, this, &frmPatientList::mshPxList_MouseDown);
    ui::connect(mshPxList, &ui::FlexGrid::MouseMove, this, &frmPatientList::mshPxList_MouseMove);
    ui::connect(mshPxList, &ui::FlexGrid::SelChange, this, &frmPatientList::choiceMadeAgain);
    ui::connect(mshPxList, &ui::FlexGrid::LeftRowActed, this,
                [this](const QString &words) { StatusBar1List->setText(words); }, "frmPatientList.mshPxList_LeftRowActed");
    ui::connect(mshflexNewAdmission, &ui::FlexGrid::MouseMove, this, &frmPatientList::mshflexNewAdmission_MouseMove);
    for (int i = 0; i < 3; ++i) {
        // The three boxes share their handlers, which tell them apart by the index captured here;
        // this text names the box concerned.
        const QString where = QStringLiteral("frmPatientList.txtSearch(%1)").arg(i);
        ui::connect(txtSearch[i], &QLineEdit::textChanged, this, [this, i] { txtSearch_Change(i); }, where);
        ui::KeyHook *boxKeys = ui::KeyHook::on(txtSearch[i]);
        ui::connect(boxKeys, &ui::KeyHook::KeyDown, this, [this, i](int &key, int shift) { txtSearch_KeyDown(i, key, shift); },
                    where);
        ui::connect(boxKeys, &ui::KeyHook::KeyPress, this, [this, i](int &keyAscii) { txtSearch_KeyPress(i, keyAscii); },
                    where);
        // A line edit has no signal for gaining the focus, so the window watches the box's events
        // and eventFilter calls txtSearch_GotFocus.
        txtSearch[i]->installEventFilter(this);
    }
    ui::connect(Command1, &QPushButton::clicked, this, &frmPatientList::Command1_Click);
    ui::connect(cmdClear, &QPushButton::clicked, this, &frmPatientList::cmdClear_Click);

    // A change of the screen's work area (a display added, removed or set
    // to another resolution) keeps the active form within it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        ui::connect(screen, &QScreen::availableGeometryChanged, this, &frmPatientList::SysInfo1_DisplayChanged);
    // Opened by the log-on or by the station menu (modally), the list fills
    // the screen even where the window manager mapped it at its own size.
    ui::keepMaximized(*this);

    Form_Load();
}

// Defined here, where ElapseTimer is a complete type, as the deletion through m_elapseTimer
// requires.
frmPatientList::~frmPatientList() = default;

QString frmPatientList::caption(const QString &stationName)
{
    // Both values go in with a single arg() call, so a percent sign in a station's name is not
    // taken for a placeholder. Version 3.2.0 and station WARD 4 give a title that ends in "3.2.0 -
    // Patient List ( WARD 4 ) ", closing blank included.
    return QStringLiteral("Corvella %1 - Patient List ( %2 ) ").arg(versionText(), stationName);
}

frmPatientList &frmPatientList::showForStation()
{
    frmPatientList &window = ui::form<frmPatientList>();
    ui::showMaximizedForSure(window);
    return window;
}

void frmPatientList::showModalFromMenu()
{
    frmPatientList &window = ui::form<frmPatientList>();
    // Adds the maximized state to whatever states the window has instead of replacing them.
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    // Control stays here until the window closes, and closing deletes it, so the reference must
    // not be used after this call.
    ui::showModal(window);
}

// Makes no window, unlike the two functions above: the answer is null when no list is open, and
// callers have to test for that.
frmPatientList *frmPatientList::loaded()
{
    return ui::loadedForm<frmPatientList>();
}

// ---------------------------------------------------------------- loading

void frmPatientList::Form_Load()
{
    try {
        MouseWheelSetup();
        SetClientFlags();
        // Reloadform catches its own errors, so the sign-in line below is written even when part
        // of the set-up failed. With no current user the line carries an empty employee code.
        Reloadform();
        const QString employeeCode = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
        // Best effort: a lost sign-in line never keeps the nurse from the list.
        modStart::WriteStationLog(employeeCode, QStringLiteral("Log In: Version: ") + versionText(),
                                  employeeCode, modStart::StationID);
    } catch (const std::exception &error) {
        // The window opens even when its set-up failed (this runs in its constructor).
        modStart::ShowError(error, QString(), QString());
    }
}

// Switches the offer on for one client and otherwise leaves the flag as it stands. Form_Load calls
// it before Reloadform, which builds the reports menu.
void frmPatientList::SetClientFlags()
{
    // The income reports of this hospital offer a spreadsheet file.
    if (modStart::ClientName == QLatin1String("BDN"))
        modStart::OfferExcelExport = true;
}

// One try covers the whole sequence. An exception therefore skips every later step, and the items
// not reached keep the state they had, which on the first load is the one the constructor gave
// them.
void frmPatientList::Reloadform()
{
    try {
        const clsParameters &settings = modStart::Parameters();
        const QString &client = modStart::ClientName;

        lblLegend[1]->hide();
        modStart::AllowReportPrint = true;

        // The lower panel has two uses: for one client it lists maintained rooms, with a title and
        // ground colour of its own, for the others the new admissions under the constructor's
        // title.
        if (client != QLatin1String("ZORV")) {
            LoadNewAdmissions();
        } else {
            fraNewAdmission->setTitle(QStringLiteral("MAINTAINED ROOMS"));
            mshflexNewAdmission->setBackColor(0xC0FFFF);
            LoadMaintainedRooms();
        }

        setWindowTitle(caption(modStart::StationName));
        ReloadPolls(1);

        mnuMSSReferral->setVisible(settings.ShowMSSReferral());
        mnuListMSSReferrals->setVisible(settings.ShowMSSReferral());
        LoadReportsMenu();
        if (client == QLatin1String("ZQ"))
            mnuDrugConsumption->setVisible(true);
        mnuInventoryMonitoring->setVisible(modStart::NurseShowInventoryMonitoring);

        applyLegendSettings();

        mnuReprintLab->setVisible(settings.ShowReprintLab());
        mnuDischargedResultsHistory->setVisible(settings.ShowDischargedResultHistory());
        mnuSupervisorMonitoring->setVisible(settings.ShowNurseSupervisorMonitoring());
        mnuCLSched->setVisible(settings.EnableCLSched());
        // Settings worded as "Hide" are negated, here and for the room status; the "Show",
        // "Enable" and "Use" settings around them are passed as they are.
        mnuProcedureSupplies->setVisible(!settings.HideProcedureSuppliesRpt());
        if (client == QLatin1String("GAX"))
            mnuDoctors->setVisible(true);
        mnuRoomStatus->setVisible(!settings.HideRoomStatus());
        // The precaution sub-menus' style, the code-table items, the list's
        // colours and the captions some hospitals give them. Walking the
        // rows for their colours is no nurse's move through the list.
        {
            // The guard puts the earlier value back when the block ends, even by an exception. The
            // braces keep it to this one call; without them the rest of the method would count as
            // loading too.
            const QScopedValueRollback loading(m_loadingList, true);
            m_precautionMenus->ApplyMenuStyle();
        }

        ReloadPolls(2);
        mnuListOfPatientLabResultReceived->setVisible(settings.EnableLabResultRelease());

        mnuCF4->setVisible(settings.ShowCF4());
        mnuFluidIO->setVisible(settings.ShowFluidIO());
        mnuMarkUp->setVisible(settings.UseNewNurseMarkUp());
        mnuInventoryStockMonitoring->setVisible(settings.ShowInventoryStockMonitoring());
        mnuPrecaution->setVisible(settings.ShowPrecautionReport());
        ApplyReportItemSettings();
        // The constructor hid these three; the menu item, the legend's text and its circle belong
        // to one setting and appear together.
        if (settings.ShowCovidPatients()) {
            mnuPatientProblem->setVisible(true);
            Label1[5]->show();
            Shape5->show();
        }

        StatusBar1->setPanel(2, modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString());
    } catch (const std::exception &error) {
        // Logged as "Reloadform"; the caller's next steps still run.
        modStart::ShowError(error, QStringLiteral("Reloadform"), QString());
    }
}

void frmPatientList::applyLegendSettings()
{
    QGridLayout *legend = m_legend;
    // Moves a mark and its text as a pair, so a circle never parts from its caption. Both leave
    // their old cells first.
    const auto place = [legend](QWidget *mark, QWidget *text, int row) {
        legend->removeWidget(mark);
        legend->removeWidget(text);
        legend->addWidget(mark, row, 0);
        legend->addWidget(text, row, 1);
    };
    const bool forDischarge = modStart::ShowForDischargeColor;
    const bool pending = modStart::Parameters().PendingLegend();
    Label1[0]->setVisible(forDischarge);
    Shape3->setVisible(forDischarge);
    Label1[4]->setVisible(pending);
    lblAsterisk->setVisible(pending);
    // Expired patients go to row 4, where cash basis stood, and cash basis goes to row 6, where
    // expired stood; the two swap and no row is used twice.
    if (modStart::ShowDiedPatientColor) {
        Label1[3]->show();
        Shape4->show();
        // The expired patients' entry takes the cash-basis row and the
        // cash-basis entry goes below, beside the other billing states.
        place(Shape4, Label1[3], legendCashBasis);
        // With the expired entry hidden, the "+" entry fills a row left empty: row 6 when the
        // for-discharge entry is shown, row 2 when that one is hidden as well.
        place(Shape2, Label1[1], legendExpired);
    } else if (pending) {
        // No gap where the hidden entries stand.
        place(lblAsterisk, Label1[4], forDischarge ? legendExpired : legendForDischarge);
    }
}

void frmPatientList::SysInfo1_DisplayChanged()
{
    // The active window may be another form of the program lying over the list, and that is the
    // one fitted. It is null while another program is in front, and then nothing is done.
    QWidget *form = QApplication::activeWindow();
    if (!form || !form->screen())
        return;
    const QRect area = form->screen()->availableGeometry();
    // resize() sets the size without the frame, while the comparison is made with it. In a work
    // area 1280 wide, a form of 1284 with a 1300 frame has 16 extra and is resized to 1264, so
    // that its frame fills the 1280 exactly.
    const QSize frameExtra = form->frameGeometry().size() - form->size();
    if (area.width() < form->frameGeometry().width()) {
        form->move(area.left(), form->frameGeometry().top());
        form->resize(area.width() - frameExtra.width(), form->height());
    }
    // Each direction is corrected on its own, and only when the form is too large for it; the
    // sizes are read again here, so a width set just above is kept.
    if (area.height() < form->frameGeometry().height()) {
        form->move(form->frameGeometry().left(), area.top());
        form->resize(form->width(), area.height() - frameExtra.height());
    }
}

// ------------------------------------------------------------- activation

void frmPatientList::Form_Activate()
{
    // Back in front (a form over the list closed): a sleeping pulse wakes.
    if (m_pulseAsleep)
        WakePulse();
    // Returning counts as activity. Without the touch, the last activity might lie before a long
    // stay in another form, and the first tick could lock the list at once.
    if (modStart::Parameters().NurseAutoLock()) {
        tmrIdle->start();
        modStart::TouchAutoLock();
    }
    lblCS[0]->setText(QStringLiteral("Current Server:"));
    const QString server = modStart::CurrentUser ? modStart::CurrentUser->servername() : QString();
    // The server's name is shown unless the hospital hides it; then the name is compared with the
    // two configured ones and a plain word stands for it. Live is tested first, so it wins if both
    // settings hold the same name.
    if (!modStart::Parameters().HideServerIP()) {
        lblCS[1]->setText(server);
    } else if (server == modStart::Parameters().LiveServer()) {
        lblCS[1]->setText(QStringLiteral("LIVE SERVER"));
    } else if (server == modStart::Parameters().TestServer()) {
        lblCS[1]->setText(QStringLiteral("TEST SERVER"));
    } else {
        lblCS[1]->setText(QStringLiteral("UNKNOWN SERVER"));
    }
    // Back at the list, the nurse did not ask for a new read: it runs off
    // the window's thread, gives way to a busy database, and the list says
    // its rows are older.
    ReadListInBackground();
}

void frmPatientList::Form_Deactivate()
{
    // The idle check belongs to this window in front: a tick while another form is active could
    // otherwise bring up the stand-by screen over it. Form_Activate starts the timer again.
    tmrIdle->stop();
}

// ------------------------------------------------------------------- keys

void frmPatientList::Form_KeyDown(int &key, int shift)
{
    // Starting a running timer begins its second anew, so steady typing puts off the tick as well
    // as renewing the time of the last activity.
    if (modStart::Parameters().NurseAutoLock()) {
        tmrIdle->start();
        modStart::TouchAutoLock();
    }
    const bool ctrl = shift & ui::vbCtrlMask;
    if (key == Qt::Key_F4)
        mnuRoomStatus_Click();
    else if (key == Qt::Key_F9 && ctrl)
        mnuDebug_Click();
    else if (key == Qt::Key_F10 && ctrl)
        mnuSettings_Click();
}

// The character code comes by reference, and 0 in its place means that no character is passed on.
void frmPatientList::Form_KeyPress(int &keyAscii)
{
    // Typed text reaches the database; an apostrophe is never typed here.
    if (keyAscii == '\'')
        keyAscii = 0;
}

// Tests the right and also tells the nurse when it is lacking, so a caller simply returns on false
// and needs no message of its own.
bool frmPatientList::mayOpenRoomStatus()
{
    if (modStart::HasNurseRight(QStringLiteral("33"), QString()))
        return true;
    ui::MsgBox(QStringLiteral("Sorry, you don't have access right to this function."), ui::vbInformation, kNotification);
    return false;
}

void frmPatientList::mnuRoomStatus_Click()
{
    // F4 comes here too: the room status list is the nurses' of right 33,
    // by key as by menu.
    if (!mayOpenRoomStatus())
        return;
    ui::showModal(ui::form<frmRoomStatus>());
}

void frmPatientList::mnuUserRights_Click()
{
    // The number tells the access-code window what was asked for: 0 the user rights, 1 the
    // settings, 2 the debugger.
    frmAccessCode::open(0);
}

void frmPatientList::mnuSettings_Click()
{
    frmAccessCode::open(1);
}

void frmPatientList::mnuDebug_Click()
{
    // The debugger shows which procedures, tables and report files the
    // installation lacks: it is the support staff's, behind the same
    // administrator code as the settings and the user rights.
    frmAccessCode::open(2);
}

// ------------------------------------------------------------ idle lock

void frmPatientList::tmrIdle_Timer()
{
    // Made at the first tick and kept, since a tick comes every second.
    if (!m_elapseTimer)
        m_elapseTimer = std::make_unique<ElapseTimer>();
    // A result below 1 means the nurse has not been idle long enough, and the timer simply runs on
    // to its next tick.
    if (m_elapseTimer->Elapsed(modStart::LastActivityTime, 2).toInt() < 1)
        return;
    // Stopped before locking, because the modal stand-by screen runs an event loop in which
    // further ticks would arrive and ask for the lock again.
    tmrIdle->stop();
    // Setting the check mark does not emit triggered(), the signal the lock handler is connected
    // to, so the handler is called directly below.
    mnuLock->setChecked(true);
    mnuLock_Click();
}

void frmPatientList::mnuLock_Click()
{
    // The window can be deleted while the stand-by screen is up. This pointer turns null when that
    // happens and has to be tested before any member is used, as the condition below does first.
    const QPointer<frmPatientList> self(this);
    // Stays set for as long as the stand-by screen is open, so code that runs meanwhile can see
    // the lock. It is cleared only if the window survives.
    Locked = true;
    ui::showModal(ui::form<frmStandBy>());
    // A nurse without access to the station may have left it: the window
    // is gone then.
    if (!self || ui::Forms::isUnloading(this))
        return;
    Locked = false;
    WakePulse();
    // Read afresh, since CurrentUser may have changed while the screen was locked.
    StatusBar1->setPanel(2, modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString());
}

// ------------------------------------------------------------------- exit

void frmPatientList::Toolbar1_ButtonClick(const QString &key)
{
    // The same key that the constructor gave the toolbar's button.
    if (key == QLatin1String("Exit"))
        mnuExit_Click();
}

// Closes the windows opened from the station before the list itself, so none of them is left
// without it. The workspace is named separately because it is closed only when no station has been
// selected.
void frmPatientList::mnuExit_Click()
{
    for (const QString &form : formsOfTheStation)
        unloadByName(form);
    // Opened from the station menu, the nurse goes back to the menu: the
    // patient's workspace goes too.
    if (!modStart::StationSelected)
        unloadByName(QStringLiteral("frmFinal"));
    // Must stay the last statement: unloading closes the window, and closing deletes it.
    ui::unload<frmPatientList>();
}

// ------------------------------------------------------------ mouse wheel

void frmPatientList::MouseWheelSetup()
{
    modMouseWheel::InstallWheelHook(this);
}

void frmPatientList::MousewheelUnload()
{
    modMouseWheel::RemoveWheelHook(this);
}

void frmPatientList::MouseWheel(int mouseKeys, int rotation, int xPos, int yPos)
{
    try {
        // The search goes through all levels of child widgets, so both the patient list and the
        // lower grid are found. The pointer's position decides which one scrolls, not the focus.
        for (ui::FlexGrid *grid : findChildren<ui::FlexGrid *>()) {
            if (modMouseWheel::IsPointInWindow(grid, xPos, yPos))
                modMouseWheel::ScrollGridByWheel(grid, mouseKeys, rotation, xPos, yPos);
        }
    } catch (const std::exception &error) {
        // Logged as "Mousewheel"; no error unwinds through the wheel hook.
        modStart::ShowError(error, QStringLiteral("Mousewheel"), QString());
    }
}

void frmPatientList::showEvent(QShowEvent *event)
{
    // The base class goes first. The native window behind windowHandle() may not exist before the
    // window is shown, which is why the filter is installed here and not in the constructor. Being
    // shown again does no harm, as Qt does not install the same filter twice.
    QMainWindow::showEvent(event);
    // The window system says when the window is exposed and when not
    // (unmapped, or covered where it tells): the pulse follows.
    if (QWindow *shown = windowHandle())
        shown->installEventFilter(this);
    if (m_pulseAsleep)
        WakePulse();
}

void frmPatientList::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Minimizing, restoring and a change of the active window all arrive here. A pulse that is
    // awake is left alone.
    if (m_pulseAsleep && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange))
        WakePulse();
}

// Serves two kinds of watched objects: the native window, for its exposure, and the three search
// boxes, for the focus. It looks on without consuming anything, so each event still reaches its
// target.
bool frmPatientList::eventFilter(QObject *watched, QEvent *event)
{
    // The state is tested again when the delayed call runs, because something else may have woken
    // the pulse by then. Passing this window as context drops the call if the window is deleted
    // first.
    if (event->type() == QEvent::Expose && m_pulseAsleep && watched == windowHandle()) {
        // Asked once the window system has handled the exposure.
        QTimer::singleShot(0, this, [this] {
            if (m_pulseAsleep)
                WakePulse();
        });
    }
    if (event->type() == QEvent::FocusIn) {
        // The index of the box that gained the focus is found by comparing pointers. The handler
        // runs inside a guard because no exception may unwind through Qt's event delivery.
        for (int i = 0; i < 3; ++i) {
            if (watched == txtSearch[i])
                ui::guard(QStringLiteral("frmPatientList.txtSearch(%1)").arg(i), [&] { txtSearch_GotFocus(i); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
