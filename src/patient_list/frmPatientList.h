#pragma once

#include "lookups/RoomTransfers.h"
#include "patient_list/NotificationTile.h"
#include "platform/ui/WindowWork.h"
#include "station/StationReport.h"

#include <QMainWindow>
#include <QTime>
#include <QVariant>

#include <array>
#include <exception>
#include <memory>

class ElapseTimer;
namespace db {
class Recordset;
}
namespace patientList {
struct ListQuery;
struct ListRead;
} // namespace patientList
class QAction;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace ui {
class FlexGrid;
class StatusBar;
class ToolBar;
} // namespace ui

/// The station's main window: the patients admitted to the station in
/// modStart::StationID / StationName as they stand when it opens, with their
/// billing and clinical state in colour, the search by last name, hospital
/// number or admission number, and the station's new admissions. Every
/// activation re-reads the list, so it is current whenever a dialog or the
/// workspace opened from it closes. The start-up shows it without being
/// modal; the station menu shows it modally, so that leaving the station
/// brings the nurse back to the menu. When it is the last window, closing it
/// ends the program.
namespace modPrecautionTagging {
class PrecautionMenus;
}

class frmPatientList : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmPatientList(QWidget *parent = nullptr);
    ~frmPatientList() override;

    /// The window as the start-up opens it: not modal.
    static frmPatientList &showForStation();
    /// The window as the station menu opens it: modal, returning when the
    /// nurse leaves the station.
    static void showModalFromMenu();
    /// The open window, or null.
    static frmPatientList *loaded();

    /// "Corvella " and the program's version, then the station's name.
    static QString caption(const QString &stationName);

    // ---- The exit flag the workspace sets when the nurse leaves the
    // station from inside it; the window then closes once the workspace
    // has returned. Nothing here sets it back.
    void setCLICKEDExit(bool exit) { m_clickedExit = exit; }
    bool blnExit() const { return m_clickedExit; }

    // ---- Menu bar. File, in menu order; each item opens its form, some
    // behind the nurse's right.
    QMenu *mnuFile = nullptr;
    QAction *mnuDischargedResultsHistory = nullptr;
    QAction *mnuHCPTemplates = nullptr;
    QAction *mnuReceivable = nullptr;
    QAction *mnuRoomStatus = nullptr;
    QAction *mnuMarkUp = nullptr;
    QAction *mnuLogs = nullptr;
    QAction *mnuUserRights = nullptr;
    /// Never shown in the menu: Ctrl+F10.
    QAction *mnuSettings = nullptr;
    /// Never shown in the menu: Ctrl+F9.
    QAction *mnuDebug = nullptr;
    QAction *mnuListMSSReferrals = nullptr;
    QAction *mnuListOfPatientLabResultReceived = nullptr;
    /// "Lock": the stand-by screen at once; checked when the idle timer locks.
    QAction *mnuLock = nullptr;
    QAction *mnuExit = nullptr;

    /// Reports: the station reports and the fixed report items.
    QMenu *mnuMainReports = nullptr;
    QAction *mnuDrugConsumption = nullptr;
    QAction *mnuInventoryMonitoring = nullptr;
    QAction *mnuSupervisorMonitoring = nullptr;
    QAction *mnuProcedureSupplies = nullptr;
    QAction *mnuDoctors = nullptr;
    QAction *mnuInventoryStockMonitoring = nullptr;
    QAction *mnuPrecaution = nullptr;

    // ---- The patient grid's pop-up menus, chosen by the hospital code;
    // never in the menu bar.
    QMenu *mnuReportsPerPatient = nullptr;
    QMenu *mnuTRELM = nullptr;
    QMenu *mnuPerPatient = nullptr;
    QAction *mnuFluidIO = nullptr;
    QAction *mnuPatientProblem = nullptr;
    QAction *mnuCF4 = nullptr;
    QAction *mnuMSSReferral = nullptr;
    QAction *mnuReprintLab = nullptr;
    QAction *mnuCLSched = nullptr;
    /// "Precautions": the five fixed precautions.
    QMenu *mnuNewPrecaution = nullptr;
    QAction *mnuStdPrecaution = nullptr;
    QAction *mnuDropPrecaution = nullptr;
    QAction *mnuContactPrecaution = nullptr;
    QAction *mnuAirBornePrecaution = nullptr;
    QAction *mnuProtectivePrecaution = nullptr;
    /// "Precautions": the hospital's own precaution codes.
    QMenu *mnuBuildFilePrecaution = nullptr;
    QAction *mnuPrecautionItems0 = nullptr;

    // ---- Toolbar, status bar, timers.
    ui::ToolBar *Toolbar1 = nullptr;
    ui::StatusBar *StatusBar1 = nullptr;
    /// Panel 1 ("User") and panel 2 (the logged-in nurse's name).
    QLabel *StatusBar1User = nullptr;
    QLabel *StatusBar1Name = nullptr;
    /// The list's own line of the status bar: that the patient she had
    /// chosen is no longer on it, while she has not chosen again.
    QLabel *StatusBar1List = nullptr;
    /// The idle timer of the idle lock: one second, off until switched on.
    /// It runs while the main window (or the workspace) is the active form
    /// and the named setting NurseAutoLock is on, and locks the station
    /// after a minute without key or mouse activity.
    QTimer *tmrIdle = nullptr;

    // ---- Left panel: search, legend, server indicator.
    QFrame *picSearch = nullptr;
    /// Last name, hospital number, admission number.
    std::array<QLineEdit *, 3> txtSearch{};
    QPushButton *Command1 = nullptr; ///< "&Search"
    QPushButton *cmdClear = nullptr;
    QLabel *lblRecNum = nullptr;
    /// Over the list while its last read failed: the rows shown are older.
    QLabel *lblListNotRead = nullptr;
    /// 0 the "LEGEND:" heading, 1 the cash-basis note of the current row.
    std::array<QLabel *, 2> lblLegend{};
    /// The legend's texts: 0 for discharge, 1 cash basis, 2 billed,
    /// 3 expired, 4 with pending requests, 5 multi-diagnosis, 6 NBB.
    std::array<QLabel *, 7> Label1{};
    /// The legend's coloured circles: billed, cash basis, for discharge,
    /// expired, multi-diagnosis, NBB (Shape1 .. Shape6).
    QLabel *Shape1 = nullptr;
    QLabel *Shape2 = nullptr;
    QLabel *Shape3 = nullptr;
    QLabel *Shape4 = nullptr;
    QLabel *Shape5 = nullptr;
    QLabel *Shape6 = nullptr;
    /// The black "+" of the pending-requests entry.
    QLabel *lblAsterisk = nullptr;
    QFrame *picChargeslip = nullptr;
    /// The server indicator: "Current Server:" and the server or its role.
    std::array<QLabel *, 2> lblCS{};

    // ---- The grids.
    QGroupBox *fraPatientList = nullptr;
    ui::FlexGrid *mshPxList = nullptr;
    /// "Panic Value Results", shown by the panic-value poll.
    QLineEdit *txtPanic = nullptr;
    QGroupBox *fraNewAdmission = nullptr;
    ui::FlexGrid *mshflexNewAdmission = nullptr;

    /// Whether the last mouse press on the patient grid fell on its header
    /// row: a double-click that follows opens nothing.
    bool ClickOnHeader() const { return m_clickOnHeader; }

    // ---- Handlers of the window.
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_KeyDown(int &key, int shift);
    void Form_KeyPress(int &keyAscii);
    void mnuExit_Click();
    void mnuLock_Click();
    void Toolbar1_ButtonClick(const QString &key);
    void tmrIdle_Timer();
    void mnuRoomStatus_Click();
    void mnuUserRights_Click();
    void mnuSettings_Click();
    void mnuDebug_Click();

    /// Scrolls the patient grid or the New Admissions grid when the screen
    /// point lies on it.
    void MouseWheel(int mouseKeys, int rotation, int xPos, int yPos);
    void MouseWheelSetup();
    void MousewheelUnload();

    /// Whether a patient of the list is chosen: none once a reading of the
    /// list took hers from it, until she chooses again. The pop-up items and
    /// printouts of a patient act only on a chosen one.
    bool PatientChosen() const;

    // ---- Handlers of the patient grid and the search.
    void mshPxList_Click();
    void mshPxList_EnterCell();
    void mshPxList_DblClick();
    void mshPxList_KeyPress(int &keyAscii);
    void mshPxList_MouseDown(int button, int shift, int x, int y);
    void mshPxList_MouseMove(int button, int shift, int x, int y);
    void mshflexNewAdmission_MouseMove();
    void txtSearch_Change(int index);
    void txtSearch_GotFocus(int index);
    void txtSearch_KeyDown(int index, int &key, int shift);
    void txtSearch_KeyPress(int index, int &keyAscii);
    void Command1_Click();
    void cmdClear_Click();

    /// Re-reads the patient grid with the search boxes as they stand.
    void LoadPatientList();
    /// Reads the grid off the window's thread (back at the list, or once the
    /// database answers again after a read it did not) and shows the rows
    /// when they come; a read the database does not answer leaves the rows
    /// and says they are older.
    void ReadListInBackground();
    /// Applies the settings and the hospital code to the window.
    void Reloadform();

    // ---- The notification buttons, the idle lock and the station reports menu.
    // The polls: each tick runs one station procedure and shows its button
    // while the procedure answers a row (the discharge poll runs a second one
    // for paid patients). The settings load switches them on and runs them.
    QTimer *tmrComm = nullptr;               ///< 30 s, verified results for batch printing
    QTimer *tmrChkDischarge = nullptr;       ///< 60 s, patients ready to go home; paid patients
    QTimer *tmrChkClaimSlip = nullptr;       ///< 54 s, bill claim slips to print
    QTimer *tmrDCRInstructions = nullptr;    ///< 60 s, patients due for discharge instructions
    QTimer *tmrRevokedRequests = nullptr;    ///< 30 s
    QTimer *tmrLBAbnormal = nullptr;         ///< 30 s, laboratory panic values
    QTimer *tmrConfirmedCLRequest = nullptr; ///< 60 s
    QTimer *tmrConfirmedORrequest = nullptr; ///< 60 s
    QTimer *tmrNewPatients = nullptr;        ///< 30 s
    QTimer *tmrAntibiotic = nullptr;         ///< 30 s, antimicrobial orders on their sixth day
    QTimer *tmrChkDocOrders = nullptr;       ///< 60 s
    QTimer *tmrLabResults = nullptr;         ///< 5 s, on from the start; plays its alarm itself
    QTimer *tmrRoomTransfer = nullptr;       ///< 60 s, on from the start
    /// 50 ms: the colour pulse of the shown buttons.
    QTimer *tmrButton = nullptr;
    QTimer *tmrPlayPanicValue = nullptr; ///< 5 s, "PanicValue.wav" while panic values wait
    QTimer *tmrSoundAlarm = nullptr;     ///< 10 s, "ringout.wav" while results wait for printing

    /// The strip of buttons above the patient grid, left to right, with the
    /// panic text beside the panic button.
    QWidget *picNotifications = nullptr;
    void createNotifications(QWidget *parent);
    NotificationTile *cmdRoomTransferNotification = nullptr;
    NotificationTile *cmdCommunication = nullptr;
    NotificationTile *cmdDischarge = nullptr;
    NotificationTile *cmdClaimSlip = nullptr;
    NotificationTile *cmdDoctorOrders = nullptr;
    NotificationTile *cmdDcrInstructions = nullptr;
    NotificationTile *cmdOverStay = nullptr;
    NotificationTile *cmdRevokedRequests = nullptr;
    NotificationTile *cmdNewPatients = nullptr;
    NotificationTile *cmdAntibiotic = nullptr;
    NotificationTile *cmdPanicLab = nullptr;
    NotificationTile *cmdCLNotification = nullptr;
    NotificationTile *CmdORNotification = nullptr;
    NotificationTile *cmdLabHasResults = nullptr;

    /// The step of the colour pulse, 0 to 11.
    qint16 BlinkStep = 0;
    /// Set by the antimicrobial poll; the antimicrobial button pulses only
    /// while it is true.
    bool AntibioticNoticesPending = false;

    void tmrComm_Timer();
    void tmrChkDischarge_Timer();
    void tmrChkClaimSlip_Timer();
    void tmrDCRInstructions_Timer();
    void tmrRevokedRequests_Timer();
    void tmrLBAbnormal_Timer();
    void tmrConfirmedCLRequest_Timer();
    void tmrConfirmedORrequest_Timer();
    void tmrNewPatients_Timer();
    void tmrAntibiotic_Timer();
    void tmrChkDocOrders_Timer();
    void tmrLabResults_Timer();
    void tmrRoomTransfer_Timer();
    void tmrButton_Timer();
    /// Whether the nurse can see the notification buttons: the window shown,
    /// not minimised, exposed, not covered whole by another window of the
    /// program and the station not locked. The pulse runs only then; the
    /// polls run on their timers either way.
    bool NotificationsSeen() const;
    /// Starts the pulse when the buttons can be seen; otherwise it waits
    /// asleep until the window is seen again.
    void WakePulse();
    /// True while the stand-by screen locks the station.
    bool Locked = false;
    void tmrPlayPanicValue_Timer();
    void tmrSoundAlarm_Timer();
    /// The polls' part of the settings load, in its two groups (1 before the
    /// menus, 2 after them): switches each poll by its setting and runs the
    /// switched-on ones at once.
    void ReloadPolls(int group);

    void cmdCLNotification_Click();
    void CmdORNotification_Click();
    void cmdCommunication_Click();
    void cmdDoctorOrders_Click();
    void cmdDischarge_Click();
    void cmdClaimSlip_Click();
    void cmdDcrInstructions_Click();
    void cmdOverStay_Click();
    void cmdRoomTransferNotification_Click();
    void cmdRevokedRequests_Click();
    void cmdPanicLab_Click();
    void cmdNewPatients_Click();
    void cmdLabHasResults_Click();
    void cmdAntibiotic_Click();

    /// The station reports of STATION..tbNurse_ReportList, in the Reports
    /// menu before its fixed items; each carries its report type.
    QList<QAction *> mnuReports;
    void LoadReportsMenu();
    void mnuReports_Click(int Index);

    // ---- The per-patient printouts.
    // Each prints one form or sheet of the patient of the grid's current
    // row; the table of frmPatientListPrintouts.cpp gives its pop-up menu,
    // caption, design state, report file and title.
    QAction *mnuPhysicianOrder = nullptr;
    QAction *mnu24Hour = nullptr;
    QAction *mnuAbdominalGirth = nullptr;
    QAction *mnuTransfusion = nullptr;
    QAction *mnuConsentDiagMan = nullptr;
    QAction *mnuConsentOperation = nullptr;
    QAction *mnuConsentProcedure = nullptr;
    QAction *mnuDoctorsOrder = nullptr;
    QAction *mnuDischargeSummary = nullptr;
    QAction *mnuHAMATRELM = nullptr;
    QAction *mnuIVFlowSheet = nullptr;
    QAction *mnuIsolation = nullptr;
    QAction *mnuKardex = nullptr;
    QAction *mnuLabChemistry = nullptr;
    QAction *mnuLabHematology = nullptr;
    QAction *mnuLabImmunoSerology = nullptr;
    QAction *mnuLabMicroBiology = nullptr;
    QAction *mnuLabMicroscopic = nullptr;
    QAction *mnuMedicationSheet = nullptr;
    QAction *mnuNurseNotes = nullptr;
    QAction *mnuNurseNotesFDAR = nullptr;
    QAction *mnuOxygenInhalation = nullptr;
    QAction *mnuPreOPChecklist = nullptr;
    QAction *mnuPresenceHusband = nullptr;
    QAction *mnuReleaseResp = nullptr;
    QAction *mnuRishAssessment = nullptr;
    QAction *mnuStandingOrder = nullptr;
    QAction *mnuGraphingSheet = nullptr;
    QAction *mnuVitalSignsMonitor = nullptr;
    QAction *mnuWaiverRoomIn = nullptr;
    QAction *mnuWaiverResc = nullptr;
    QAction *mnuKardexPatient = nullptr;
    QAction *mnuMedicationSheetAll = nullptr;
    QAction *mnuMedicationRecordAll = nullptr;
    QAction *mnuPhysicianOrderAll = nullptr;
    QAction *mnuStandingOrderAll = nullptr;
    QAction *mnuDocOrders = nullptr;
    /// Adds the printout items to the pop-up menus and connects them.
    void createPrintoutItems();
    /// Prints `reportFile` of the Reports folder for the admission of the
    /// current row, in the report viewer titled `title`.
    void PrintPatientReport(const QString &reportFile, const QString &title);
    /// The physician's order sheet, printed only for a patient with orders.
    void mnuPhysicianOrder_Click();

    // ---- The station report items and the menus that open other forms.
    /// The Reports menu's fixed items (mnuDoctors and mnuPrecaution stand
    /// for their sub-menus).
    QAction *mnuCodeBlueLogs = nullptr;
    QAction *mnuGAXIncomeDetailed = nullptr;
    QAction *mnuGAXDetailedNew = nullptr;
    QAction *mnuGAXDetailedOld = nullptr;
    QAction *mnuGAXIncomeSummary = nullptr;
    QAction *mnuGAXSummaryNew = nullptr;
    QAction *mnuGAXSummaryOld = nullptr;
    QAction *mnuActiveDoctors = nullptr;
    QAction *mnuInactive = nullptr;
    QAction *mnuOccupancyReport = nullptr;
    QAction *mnuPrecautionAll = nullptr;
    QAction *mnuPrecautionCurrent = nullptr;
    /// The items of the pop-up "Reports per Patient".
    QAction *mnuAuthorization = nullptr;
    QAction *mnuFluid = nullptr;
    QAction *mnuHAMA = nullptr;
    QAction *mnuIV = nullptr;
    QAction *mnuPreOP = nullptr;

    /// Connects the report items and the menus that open other forms.
    void connectMenuItems();
    /// Shows the fixed report items the settings and the hospital ask for.
    void ApplyReportItemSettings();
    void mnuCodeBlueLogs_Click();
    void mnuGAXDetailedNew_Click();
    void mnuGAXDetailedOld_Click();
    void mnuGAXSummaryNew_Click();
    void mnuGAXSummaryOld_Click();
    void mnuActiveDoctors_Click();
    void mnuInactive_Click();
    void mnuProcedureSupplies_Click();
    void mnuOccupancyReport_Click();
    void mnuPrecautionAll_Click();
    void mnuPrecautionCurrent_Click();
    void mnuInventoryStockMonitoring_Click();
    void mnuInventoryMonitoring_Click();
    void mnuDrugConsumption_Click();

    // The items that open the forms of the nurse's other work.
    void mnuDischargedResultsHistory_Click();
    void mnuHCPTemplates_Click();
    void mnuReceivable_Click();
    void mnuMarkUp_Click();
    void mnuLogs_Click();
    void mnuListMSSReferrals_Click();
    void mnuListOfPatientLabResultReceived_Click();
    void mnuSupervisorMonitoring_Click();
    void mnuAuthorization_Click();
    void mnuFluid_Click();
    void mnuFluidIO_Click();
    void mnuHAMA_Click();
    void mnuIV_Click();
    void mnuPreOP_Click();
    void mnuPatientProblem_Click();
    void mnuCF4_Click();
    void mnuMSSReferral_Click();
    void mnuReprintLab_Click();
    void mnuCLSched_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void SetClientFlags();
    void applyLegendSettings();
    void SysInfo1_DisplayChanged();
    /// Colours the grid's rows by their own columns and the flags read with them.
    void PatientList_ColorCoding(const patientList::ListRead &read);
    /// Marks each row's first cell with the colour of its precaution.
    void PaintPrecautions(const patientList::ListRead &read);
    /// The list's read as the search boxes and the settings stand.
    patientList::ListQuery listQuery() const;
    /// The question the list's rows answer: the station and the search as
    /// typed.
    QVariant listQuestion() const;
    void HidePatientListColumns();
    void LoadNewAdmissions();
    /// Paints the New Admissions panel with the admissions read.
    void ShowNewAdmissions(const db::Recordset &admissions);
    void LoadMaintainedRooms();
    /// Makes column 1 of the current row current and its colour the
    /// highlight's text colour, so the highlighted row keeps its state colour.
    void highlightCurrentRow();
    /// Whether the nurse holds right 33, the room status list's; says so
    /// when not.
    bool mayOpenRoomStatus();

    /// The legend's rows: circle (or "+") and text of each entry.
    QGridLayout *m_legend = nullptr;
    bool m_clickedExit = false;
    modPrecautionTagging::PrecautionMenus *m_precautionMenus = nullptr;
    bool m_clickOnHeader = false;
    /// True while the grid is being filled: its cell changes are the
    /// loader's, not the nurse's.
    bool m_loadingList = false;
    /// When the list's rows were last read (invalid: never).
    QTime m_listReadAt;
    /// The question the rows shown answer (listQuestion() when read).
    QVariant m_listShownFor;
    /// The patient she had chosen when a reading took him from the list,
    /// as the list named him; empty once she chooses again.
    QString m_leftList;
    /// The list is read because she asked (Search, Clear): it lands in its
    /// order at once, her hand on it or not.
    bool m_listAsked = false;
    /// The list is read as she comes back from a patient's workspace: it
    /// holds still under her hand.
    bool m_listFromWorkspace = false;
    /// The notice buttons whose polls run keep their places while hidden.
    void KeepNoticePlaces();
    /// Says in the list's line of the status bar that her patient left it,
    /// or nothing once he is no longer the question.
    void tellLeftList();
    /// She chose a row again: the list no longer speaks of the one who left.
    void choiceMadeAgain();
    /// Shows rows read for the grid (or, with none, that they could not be read).
    void ShowPatientList(const patientList::ListRead *read, const std::exception *notRead);
    /// True inside the current-cell handler, whose own move to column 1
    /// is no new cell for the nurse.
    bool m_inEnterCell = false;
    /// Created on the idle timer's first tick and kept.
    std::unique_ptr<ElapseTimer> m_elapseTimer;
    /// The pulse stopped because nobody could see it; it starts again when
    /// the window is seen.
    bool m_pulseAsleep = false;

    ui::WindowWork m_work{this};
    /// The opening of a patient settles an unsettled room transfer first.
    const ui::WindowWork::Save m_settleRoomTransfer = m_work.declareSave(modStart::kSettleRoomTransfer);
    /// The per-patient pop-up's precaution tag (modPrecautionTagging).
    const ui::WindowWork::Save m_tagPrecaution = m_work.declareSave(QStringLiteral("modPrecautionTagging.TagPrecaution"));
    /// The report items' stagings for their printouts.
    const ui::WindowWork::Save m_stageRoomOccupancy = m_work.declareSave(QStringLiteral("STATION..sp_Save_RoomOccupancy"));
    const ui::WindowWork::Save m_stageInventory = m_work.declareSave(QStringLiteral("STATION..InventoryMonitoring"));
    /// The Reports menu's station reports' stagings.
    const stationReport::Stagings m_reportStagings{m_work};
};
