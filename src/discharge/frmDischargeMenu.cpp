/*
 * Runs a two-tab window that discharges the patient or moves the patient to another room.
 * Form_Load fills it from the server's clock and the shared patient search, then chooses the tabs
 * and captions the hospital's settings call for. Each action runs an ordered list of checks and
 * stops at the first that fails; the checks also leave behind the codes, station and rate that the
 * write uses, so they must run before it. The nurse signs and confirms, the write is made, and
 * finish passes the outcome to the receiver and closes the window.
 */
#include "discharge/frmDischargeMenu.h"

#include "components/KeyPress.h"
#include "components/clsPatientSearch.h"
#include "discharge/BoxFit.h"
#include "discharge/DischargeCore.h"
#include "discharge/DischargeOrderFrame.h"
#include "discharge/DischargeQueries.h"
#include "discharge/frmEditDiagnosis.h"
#include "lookups/clsSearcher.h"
#include "lookups/modStartAccountChecks.h"
#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "requests/ActivityTab.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartSettings.h"
#include "startup/modUserChecks.h"
#include "station/frmNotificationOfRoomTransfer.h"
#include "station/frmProcessNotification.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

using ui::kNotification;
using ui::kConfirmation;

// The tabs.
constexpr int kDischargeTab = 0;
// These are the positions given by the addTab order in the constructor, so the two must change
// together.
constexpr int kTransferTab = 1;

// Options by their place in the control arrays.
constexpr int kDied = 3;
// The saved code is the place plus one: kTransferred, 1, is saved as "2" and kDamaHama, 4, as "5".
constexpr int kTransferred = 1;
constexpr int kAbsconded = 2;
// The same number as kDied, but a place in optDisposition and not in optResults.
constexpr int kAutopsied = 3;
constexpr int kDamaHama = 4;
constexpr int kHpr = 5;

// Reason frame captions: red when the hospital requires the reason, dark blue
// when it is only offered.
const QColor kRequiredCaption(255, 0, 0);
const QColor kOfferedCaption(0, 0, 192);

// Heights of the reason box, in twips: the whole frame for a DAMA/HAMA reason,
// room for the destination below it for a transfer.
constexpr int kTwipsPerPixel = 15;
// Divided by kTwipsPerPixel before use: 1485 / 15 gives 99 pixels here, and 825 / 15 gives 55 for
// a transfer.
constexpr int kHamaReasonHeight = 1485;
constexpr int kTransferReasonHeight = 825;
/// The widest the hospital's box grows for a long name, in pixels: the
/// window, with the disposition and the result beside it, still fits the
/// ward's 1366-pixel screens.
constexpr int kWidestHospitalBox = 450;

/// A date and time taken at whole seconds, as the forms compare them.
QDateTime wholeSeconds(const QDateTime &value)
{
    // Drops the milliseconds, so 10:15:30.750 becomes 10:15:30. Without this a time picked to the
    // second could fall before an admission in the same second and be refused.
    return QDateTime(value.date(), QTime(value.time().hour(), value.time().minute(), value.time().second()));
}

using ui::tell;

// Uses the shared helper when there is one and a temporary KeyPress otherwise, so typing works in
// both cases.
int upperCased(int keyAscii)
{
    return modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
}

// Turns an absent component into an exception, so callers can use the reference without a null
// test. The object is shared by the program and not owned here; ValidateNewRoom reads the room it
// has just looked up from it.
clsPatientSearch &patientSearch()
{
    if (!modStart::PatientSearch)
        throw std::runtime_error("The patient-search component is not available.");
    return *modStart::PatientSearch;
}

} // namespace

// Builds both tabs and connects the window; the patient's values come later, in Form_Load. The
// preview hook sees keys for the whole form, so F2 works wherever the focus is.
frmDischargeMenu::frmDischargeMenu(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDischargeMenu"));
    setWindowTitle(QStringLiteral("Room Transfer"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    SSTab1 = ui::make<ui::TabControl>(this, "SSTab1");
    auto *dischargeTab = new QWidget;
    auto *transferTab = new QWidget;
    SSTab1->addTab(dischargeTab, QStringLiteral("Discharge Patient"));
    SSTab1->addTab(transferTab, QStringLiteral("Room Transfer"));
    buildDischargeTab(dischargeTab);
    buildTransferTab(transferTab);
    using namespace ui::layout;
    Column { SSTab1 }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmDischargeMenu::Form_Load);
    ui::KeyHook *preview = ui::KeyHook::preview(this);
    preview->setSwallowApostrophe(true);
    ui::connect(preview, &ui::KeyHook::KeyDown, this, &frmDischargeMenu::Form_KeyDown);
    ui::connect(SSTab1, &ui::TabControl::Click, this, [this](int) { SSTab1_Click(); }, QStringLiteral("frmDischargeMenu.SSTab1_Click"));
    // The result, final diagnosis, disposition, reason and hospital of the
    // discharge, and the new room and time of a transfer, ask before Close,
    // Escape or the window's X drops them.
    guardUnsavedWork({[this] {
                          QVariantList values = ui::typedValues(
                              {txtFinalDiagnosis, txtReason, txtTransferTo, dtpDCR, txtNewRoom, txtNewStation,
                               dtpTimeTransfer, chkRoomingIn});
                          // The options add their checked states in array order, since the typed
                          // values above cover only the entry boxes. Moving from Recovered to
                          // Improved changes two entries of the list, which is enough for it to
                          // differ.
                          for (const QRadioButton *option : optResults)
                              values << option->isChecked();
                          for (const QRadioButton *option : optDisposition)
                              values << option->isChecked();
                          return QVariant(values);
                      },
                      ui::unsavedEntryQuestion()});
}

// Builds the discharge controls, lays them out and connects them. The array places double as
// button group ids and as handler arguments, so the order of the captions decides which code is
// saved.
void frmDischargeMenu::buildDischargeTab(QWidget *tab)
{
    fraDcrInfo = ui::make<QGroupBox>(tab, "fraDcrInfo", QStringLiteral("Discharge Information"));
    txtADMDate = ui::make<QLineEdit>(tab, "txtADMDate");
    txtADMTime = ui::make<QLineEdit>(tab, "txtADMTime");
    txtADMDate->setReadOnly(true);
    txtADMTime->setReadOnly(true);
    dtpDCR = ui::make<ui::DatePicker>(tab, "dtpDCR(0)");
    dtpDCR->setCustomFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss tt"));

    fraResult = ui::make<QGroupBox>(tab, "fraResult", QStringLiteral("Result"));
    // Each button's id is its place in optResults; chosenResult turns that id into the saved code.
    // The group also keeps the results exclusive among themselves, apart from the dispositions.
    m_results = new QButtonGroup(this);
    const char *const results[] = {"Recovered", "Improved", "Unimproved", "Died", "Diagnosis Only"};
    for (int i = 0; i < 5; ++i) {
        optResults[i] = ui::make<QRadioButton>(tab, QStringLiteral("optResults(%1)").arg(i), QLatin1String(results[i]));
        m_results->addButton(optResults[i], i);
        // clicked follows a user's click and not setChecked, so ticking Died or clearing an option
        // from code does not run these handlers in turn.
        ui::connect(optResults[i], &QRadioButton::clicked, this, [this, i] { optResults_Click(i); },
                    QStringLiteral("frmDischargeMenu.optResults_Click"));
    }

    fraFinalDiagnosis = ui::make<QGroupBox>(tab, "fraFinalDiagnosis", QStringLiteral("Final Diagnosis"));
    txtFinalDiagnosis = ui::make<QPlainTextEdit>(tab, "txtFinalDiagnosis");
    txtFinalDiagnosis->setTabChangesFocus(true);

    fraDisposition = ui::make<QGroupBox>(tab, "fraDisposition", QStringLiteral("Disposition"));
    m_dispositions = new QButtonGroup(this);
    const char *const dispositions[] = {"Discharged", "Transferred", "Absconded", "Autopsied", "DAMA/HAMA", "HPR"};
    for (int i = 0; i < 6; ++i) {
        optDisposition[i] =
            ui::make<QRadioButton>(tab, QStringLiteral("optDisposition(%1)").arg(i), QLatin1String(dispositions[i]));
        m_dispositions->addButton(optDisposition[i], i);
        ui::connect(optDisposition[i], &QRadioButton::clicked, this, [this, i] { optDisposition_Click(i); },
                    QStringLiteral("frmDischargeMenu.optDisposition_Click"));
    }
    // The press comes before the check mark moves, so the group still names the old disposition
    // here, or -1 for none. By the time optDisposition_Click runs it is too late to ask.
    ui::connect(m_dispositions, &QButtonGroup::idPressed, this,
                [this](int) { m_dispositionBefore = m_dispositions->checkedId(); },
                QStringLiteral("frmDischargeMenu.optDisposition_MouseDown"));
    pctHama = ui::make<QPushButton>(tab, "pctHama", QStringLiteral("..."));
    pctTransferred = ui::make<QPushButton>(tab, "pctTransferred", QStringLiteral("..."));
    // Both stay hidden until their disposition is chosen; they reopen the reason frame after OK
    // has closed it.
    for (QPushButton *picture : {pctHama, pctTransferred}) {
        picture->setFixedWidth(28);
        picture->setAutoDefault(false);
        picture->hide();
    }

    frReason = ui::make<QGroupBox>(tab, "frReason", QStringLiteral("Reason for"));
    txtReason = ui::make<QPlainTextEdit>(tab, "txtReason");
    txtReason->setTabChangesFocus(true);
    lblTransferTo = ui::make<QLabel>(tab, "lblTransferTo", QStringLiteral("Transferred to:"));
    txtTransferTo = ui::make<QLineEdit>(tab, "txtTransferTo");
    // A long hospital name ("NORTHFIELD REGIONAL MEDICAL CENTER") is read
    // whole: the box widens for it, as far as the screen leaves room.
    txtTransferTo->setMinimumWidth(ui::twipsToPixelsX(3400));
    discharge::widenForText(txtTransferTo, kWidestHospitalBox);
    cmdSearchHosp = ui::make<QPushButton>(tab, "cmdSearchHosp", QStringLiteral("..."));
    cmdSearchHosp->setFixedWidth(28);
    cmdCloseHama = ui::make<QPushButton>(tab, "cmdCloseHama", QStringLiteral("OK"));
    frReason->hide();

    lblNote = ui::make<QLabel>(tab, "lblNote",
                               QStringLiteral("Note: Make sure correct information are entered before clicking the Discharge button."));
    const char *const options[] = {"Discharge", "Close", "Edit Final Diagnosis (ICD)"};
    // The places match the switch in cmdOptions_Click: 0 discharges, 1 closes, and 2 falls to its
    // default and opens the diagnosis editor.
    for (int i = 0; i < 3; ++i) {
        cmdOptions[i] = ui::make<QPushButton>(tab, QStringLiteral("cmdOptions(%1)").arg(i), QLatin1String(options[i]));
        cmdOptions[i]->setAutoDefault(false);
        ui::connect(cmdOptions[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); },
                    QStringLiteral("frmDischargeMenu.cmdOptions_Click"));
    }

    using namespace ui::layout;
    Column {
        Group(fraDcrInfo, Fields { "Date Admitted", txtADMDate, br, "Time Admitted", txtADMTime, br,
                                   "Discharge Date/Time", dtpDCR }),
        Row {
            Group(fraResult, Column { optResults[0], optResults[1], optResults[2], optResults[3], optResults[4] }),
            Group(fraDisposition, Column {
                optDisposition[0], Row { optDisposition[1], pctTransferred, st }, optDisposition[2], optDisposition[3],
                Row { optDisposition[4], pctHama, st }, optDisposition[5],
            }),
            grow(Group(frReason, Column {
                "Descriptive reason:", txtReason,
                Row { lblTransferTo, grow(txtTransferTo), cmdSearchHosp }, Row { st, cmdCloseHama },
            })),
        },
        Group(fraFinalDiagnosis, Column { txtFinalDiagnosis }),
        lblNote,
        Row { cmdOptions[2], st, cmdOptions[0], cmdOptions[1] },
    }.attachTo(tab);

    ui::connect(pctHama, &QPushButton::clicked, this, &frmDischargeMenu::pctHama_Click);
    ui::connect(pctTransferred, &QPushButton::clicked, this, &frmDischargeMenu::pctTransferred_Click);
    ui::connect(cmdCloseHama, &QPushButton::clicked, this, &frmDischargeMenu::cmdCloseHama_Click);
    ui::connect(cmdSearchHosp, &QPushButton::clicked, this, &frmDischargeMenu::cmdSearchHosp_Click);
    ui::connect(ui::KeyHook::on(txtTransferTo), &ui::KeyHook::KeyDown, this, [this](int &key, int) {
        if (key == Qt::Key_Return)
            cmdSearchHosp_Click();
    }, QStringLiteral("frmDischargeMenu.txtTransferTo_KeyDown"));
    ui::connect(ui::KeyHook::on(txtTransferTo), &ui::KeyHook::KeyPress, this,
                [](int &keyAscii) { keyAscii = upperCased(keyAscii); }, QStringLiteral("frmDischargeMenu.txtTransferTo_KeyPress"));
}

// Builds the room transfer controls. The new station is read-only because ValidateNewRoom fills it
// from the room; the nurse gives only the room, the time and the rooming-in mark.
void frmDischargeMenu::buildTransferTab(QWidget *tab)
{
    txtOldRoom = ui::make<QLineEdit>(tab, "txtOldRoom");
    txtOldStation = ui::make<QLineEdit>(tab, "txtOldStation");
    txtNewRoom = ui::make<QLineEdit>(tab, "txtNewRoom");
    cmdSearchRoom = ui::make<QPushButton>(tab, "cmdSearchRoom", QStringLiteral("..."));
    txtNewStation = ui::make<QLineEdit>(tab, "txtNewStation");
    for (QLineEdit *box : {txtOldRoom, txtOldStation, txtNewStation})
        box->setReadOnly(true);
    lblTimetransfer = ui::make<QLabel>(tab, "lblTimetransfer", QStringLiteral("Time Transferred"));
    dtpTimeTransfer = ui::make<ui::DatePicker>(tab, "dtpTimeTransfer");
    dtpTimeTransfer->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    chkRoomingIn = ui::make<QCheckBox>(tab, "chkRoomingIn", QStringLiteral("Rooming-In"));
    cmdRoomRequest = ui::make<QPushButton>(tab, "cmdRoomRequest", QStringLiteral("List of Room &Transfer Notification"));
    cmdTransfer[0] = ui::make<QPushButton>(tab, "cmdTransfer(0)", QStringLiteral("&Save New Room"));
    cmdTransfer[1] = ui::make<QPushButton>(tab, "cmdTransfer(1)", QStringLiteral("&Close"));
    for (QPushButton *button : {cmdSearchRoom, cmdRoomRequest, cmdTransfer[0], cmdTransfer[1]})
        button->setAutoDefault(false);

    using namespace ui::layout;
    Column {
        Grid {
            "Old Room Number", txtOldRoom, st, br,
            "Old Station", txtOldStation, st, br,
            "New Room Number", txtNewRoom, cmdSearchRoom, br,
            "New Station", txtNewStation, st, br,
            lblTimetransfer, dtpTimeTransfer, chkRoomingIn, br,
        },
        st,
        Row { cmdRoomRequest, st, cmdTransfer[0], cmdTransfer[1] },
    }.attachTo(tab);

    ui::connect(cmdSearchRoom, &QPushButton::clicked, this, &frmDischargeMenu::cmdSearchRoom_Click);
    ui::connect(ui::KeyHook::on(txtNewRoom), &ui::KeyHook::KeyPress, this, [this](int &keyAscii) {
        // 13 is the Enter key: it checks the room and is then zeroed so that it does not reach the
        // box as a character. Other keys go in as capitals.
        if (keyAscii == 13) {
            ValidateNewRoom();
            keyAscii = 0;
            return;
        }
        keyAscii = upperCased(keyAscii);
    }, QStringLiteral("frmDischargeMenu.txtNewRoom_KeyPress"));
    // editingFinished comes on Enter and when the box loses the focus. The signal cannot be held
    // back, so the cancel flag is dropped here and the handler itself restores a valid time and
    // the focus.
    ui::connect(dtpTimeTransfer, &QDateTimeEdit::editingFinished, this, [this] {
        bool cancel = false;
        dtpTimeTransfer_Validate(cancel);
    }, QStringLiteral("frmDischargeMenu.dtpTimeTransfer_Validate"));
    // Button 0 saves the transfer and button 1 closes the window, as cmdTransfer_Click expects.
    for (int i = 0; i < 2; ++i)
        ui::connect(cmdTransfer[i], &QPushButton::clicked, this, [this, i] { cmdTransfer_Click(i); },
                    QStringLiteral("frmDischargeMenu.cmdTransfer_Click"));
    ui::connect(cmdRoomRequest, &QPushButton::clicked, this, &frmDischargeMenu::cmdRoomRequest_Click);
}

// ---- The shell.

void frmDischargeMenu::Form_Load()
{
    // Comes first, since the times below are taken from ServerDate. cmdRoomRequest_Click calls
    // this method again, so it must also work on a window already filled.
    modStart::GetServerDate();
    dtpTimeTransfer->setTime(modStart::ServerDate.time());

    clsAdmission &admission = patientSearch().Admission();
    const QDateTime admitted = wholeSeconds(admission.AdmissionDate());
    txtADMDate->setText(QLocale::c().toString(admitted, QStringLiteral("MM/dd/yyyy")));
    txtADMTime->setText(QLocale::c().toString(admitted, QStringLiteral("hh:mm:ss AP")));
    const QDateTime now = wholeSeconds(modStart::ServerDate);
    // An admission stamped later than the server's present time would turn the range upside down.
    // With admission at 10:05:00 and now at 10:04:30, both ends become 10:04:30. The range is set
    // before the value, so that an older range cannot clip it.
    dtpDCR->setDateTimeRange(qMin(admitted, now), now);
    dtpDCR->setDateTime(now);

    txtOldRoom->setText(m_patient.RoomID);
    txtOldStation->setText(admission.Room().Station.Description);
    txtFinalDiagnosis->setPlainText(admission.History().FinalDiagnosis);
    // Kept apart from the box so that CheckFinalDiagnosis can put it back when the nurse has
    // emptied the box.
    LoadedFinalDiagnosis = admission.History().FinalDiagnosis;
    OverrideOneDayRule = false;

    // The order matters for the title: chooseTab sets one, and applyTransferSettings may replace
    // it with the title for transfer requests.
    chooseTab();
    applyTransferSettings();
}

// Shows the discharge tab when both the client code matches and the nurse holds right 4; otherwise
// the window is a room transfer window alone. The tab is disabled as well as hidden, and the
// current tab is set in both cases so that a hidden one is not left selected.
void frmDischargeMenu::chooseTab()
{
    const bool mayDischarge =
        modStart::ClientName == QLatin1String("JEQ") && modStart::HasNurseRight(QStringLiteral("4"), QString());
    SSTab1->setTabVisible(kDischargeTab, mayDischarge);
    SSTab1->setTabEnabled(kDischargeTab, mayDischarge);
    if (mayDischarge) {
        SSTab1->setTab(kDischargeTab);
        setWindowTitle(QStringLiteral("Discharge Patient / Room Transfer"));
    } else {
        SSTab1->setTab(kTransferTab);
        setWindowTitle(QStringLiteral("Room Transfer"));
    }
}

// With transfer notices disabled the window only sends a request, so the notification button, the
// time and the rooming-in mark go away; ValidateNewRoom and transfer follow the same setting. The
// ZORV captions are set last so that they win over those of either branch.
void frmDischargeMenu::applyTransferSettings()
{
    if (!modStart::Parameters().DisableRoomTransferNotice()) {
        RefreshNotificationButton();
    } else {
        cmdRoomRequest->hide();
        cmdTransfer[0]->setText(QStringLiteral("Save"));
        setWindowTitle(QStringLiteral("Room Transfer Request"));
        lblTimetransfer->hide();
        dtpTimeTransfer->hide();
        chkRoomingIn->hide();
    }
    if (modStart::ClientName == QLatin1String("ZORV")) {
        cmdRoomRequest->setText(QStringLiteral("List of Notification"));
        cmdTransfer[0]->setText(QStringLiteral("Send Notification"));
    }
}

// The visibility test leaves the focus alone while the window is still loading, when chooseTab can
// change the tab before anything is on screen.
void frmDischargeMenu::SSTab1_Click()
{
    if (SSTab1->Tab() == kTransferTab && txtNewRoom->isVisible())
        txtNewRoom->setFocus();
}

void frmDischargeMenu::Form_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Any other key, or F2 while PHICOneDay is off, goes on untouched; a used F2 is zeroed so that
    // nothing else acts on it.
    if (KeyCode != Qt::Key_F2 || !modStart::PHICOneDay)
        return;
    KeyCode = 0;
    // The answer replaces the flag either way, so a refused F2 also withdraws an override granted
    // earlier. A granted one starts the discharge at once, and every check still runs.
    OverrideOneDayRule = discharge::AskOneDayStayOverride(m_patient);
    if (!OverrideOneDayRule)
        return;
    cmdOptions_Click(0);
}

void frmDischargeMenu::cmdOptions_Click(int index)
{
    switch (index) {
    case 0:
        discharge();
        break;
    case 1:
        leave();
        break;
    default: {
        // The editor gets the patient before it is shown, and showModal holds this method until
        // the editor is closed.
        frmEditDiagnosis &editor = ui::form<frmEditDiagnosis>();
        editor.setPatient(m_patient);
        editor.setWindowTitle(QStringLiteral("Edit Final Diagnosis - ") + m_patient.DisplayName());
        ui::showModal(editor);
        break;
    }
    }
}

// Ends a successful discharge or transfer. The receiver, if one is set, hears the outcome while
// the window is still open; markClean has to come before close, or the guard on unsaved work would
// ask about entries already written.
void frmDischargeMenu::finish(const DischargeMenuOutcome &outcome)
{
    if (m_receiver)
        m_receiver(outcome);
    // What was typed is recorded now.
    markClean();
    close();
}

bool frmDischargeMenu::hasPendingRequests() const
{
    return ::HasPendingRequests(m_patient);
}

// ---- Result, disposition and the reason frame.

void frmDischargeMenu::clearOption(QRadioButton *option)
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the moment of the change. Afterwards the group may have no choice at all, which
    // chosenResult and chosenDisposition report as an empty code.
    QButtonGroup *group = option->group();
    group->setExclusive(false);
    option->setChecked(false);
    group->setExclusive(true);
}

// Autopsied goes with Died alone. Choosing Improved while Autopsied is marked leaves no
// disposition, and CheckDisposition then asks for one.
void frmDischargeMenu::optResults_Click(int index)
{
    if (index != kDied)
        clearOption(optDisposition[kAutopsied]);
}

void frmDischargeMenu::colourReasonCaption(bool required)
{
    frReason->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }")
                                .arg((required ? kRequiredCaption : kOfferedCaption).name()));
}

// Keeps result and disposition consistent and sets up the reason frame. It also runs when the
// disposition already chosen is clicked again, which reloads the stored texts after the same
// question about typed ones.
void frmDischargeMenu::optDisposition_Click(int index)
{
    if (!discharge::mayClearReason(txtReason->toPlainText(), txtTransferTo->text(), m_filledReason,
                                   m_filledTransferTo)) {
        // The click has already moved the mark, so a nurse who keeps her text gets back the
        // disposition noted at the press. Returning here leaves result, texts and frame as they
        // were.
        discharge::chooseAgain(*m_dispositions, m_dispositionBefore);
        return;
    }
    // Autopsied implies Died and marks it. A transfer, absconding, DAMA/HAMA and HPR rule it out,
    // so Died is cleared and the nurse must choose a result again. Plain Discharged leaves the
    // result alone.
    if (index == kAutopsied)
        optResults[kDied]->setChecked(true);
    else if (index == kTransferred || index == kAbsconded || index == kDamaHama || index == kHpr)
        clearOption(optResults[kDied]);

    // Both texts go before the new ones load. The DAMA/HAMA branch fills the reason alone, so
    // without this the hospital of an earlier transfer would stay in the hidden box and be saved.
    txtReason->clear();
    txtTransferTo->clear();
    const clsParameters &settings = modStart::Parameters();
    if (index == kDamaHama) {
        frReason->setTitle(QStringLiteral("Reason for DAMA/HAMA"));
        colourReasonCaption(settings.AskForHAMADetails());
        txtReason->setPlainText(discharge::GetHAMAReason(m_patient.IdNum));
        pctTransferred->hide();
        pctHama->show();
        lblTransferTo->hide();
        txtTransferTo->hide();
        cmdSearchHosp->hide();
        txtReason->setFixedHeight(kHamaReasonHeight / kTwipsPerPixel);
        frReason->show();
    } else if (index == kTransferred) {
        frReason->setTitle(QStringLiteral("Reason for Transfer"));
        colourReasonCaption(settings.AskForReasonTransfer());
        txtReason->setPlainText(discharge::GetReasonReferredTo(m_patient.IdNum));
        txtTransferTo->setText(discharge::GetTransferredTo(m_patient.IdNum));
        pctHama->hide();
        pctTransferred->show();
        lblTransferTo->show();
        txtTransferTo->show();
        cmdSearchHosp->show();
        txtReason->setFixedHeight(kTransferReasonHeight / kTwipsPerPixel);
        frReason->show();
    } else {
        pctHama->hide();
        pctTransferred->hide();
        frReason->hide();
    }
    // Taken after the stored texts are in, so that they count as filled by the program. A stored
    // reason left unedited can then give way to another disposition, while one the nurse has
    // changed is asked about.
    m_filledReason = txtReason->toPlainText();
    m_filledTransferTo = txtTransferTo->text();
}

// Reopens the frame with its texts as they stand; the colour is read again from the setting.
void frmDischargeMenu::pctHama_Click()
{
    colourReasonCaption(modStart::Parameters().AskForHAMADetails());
    frReason->show();
}

void frmDischargeMenu::pctTransferred_Click()
{
    colourReasonCaption(modStart::Parameters().AskForReasonTransfer());
    frReason->show();
}

// Hides the frame and keeps the texts, which discharge reads from the boxes whether or not the
// frame is open.
void frmDischargeMenu::cmdCloseHama_Click()
{
    frReason->hide();
}

// Starts the search from what is typed; if it returns false the typed name stays.
void frmDischargeMenu::cmdSearchHosp_Click()
{
    clsSearcher searcher;
    if (searcher.SearchHospital(txtTransferTo->text()))
        txtTransferTo->setText(searcher.Description);
}

// ---- The discharge.

bool frmDischargeMenu::IsValidDischargeDate(const QDateTime &date) const
{
    // Both ends are allowed, so a discharge in the very second of admission passes. The upper end
    // is the server time last fetched, which this method does not refresh; the picker's own limit
    // was set from the same clock in Form_Load.
    const QDateTime admitted = wholeSeconds(patientSearch().Admission().AdmissionDate());
    const QDateTime when = wholeSeconds(date);
    return admitted <= when && when <= wholeSeconds(modStart::ServerDate);
}

// Opens the frame again when the reason is missing, since the nurse may have closed it with OK and
// would not see the box to fill.
bool frmDischargeMenu::CheckReasonEntered(const QString &label)
{
    if (discharge::ReasonGiven(txtReason->toPlainText(), label))
        return true;
    frReason->show();
    return false;
}

// The order carries data: CheckResult and CheckDisposition store the codes that discharge writes,
// and CheckReasons reads the disposition code, so it has to follow. Being static, the list is
// built once and serves every window; it holds member pointers and no state of its own.
const std::vector<frmDischargeMenu::Check> &frmDischargeMenu::dischargeChecks()
{
    static const std::vector<Check> checks{
        {"24-hour stay", &frmDischargeMenu::CheckOneDayStay},
        {"discharge notice printed", &frmDischargeMenu::CheckDischargeNotice},
        {"discharge date", &frmDischargeMenu::CheckDischargeDate},
        {"pending requests", &frmDischargeMenu::CheckPendingRequests},
        {"final diagnosis", &frmDischargeMenu::CheckFinalDiagnosis},
        {"result", &frmDischargeMenu::CheckResult},
        {"disposition", &frmDischargeMenu::CheckDisposition},
        {"reasons", &frmDischargeMenu::CheckReasons},
    };
    return checks;
}

// Runs before CheckResult and CheckDisposition, so it reads the options directly; ResultCode and
// DispositionCode could still hold an earlier attempt's choice. Either code may be empty here.
bool frmDischargeMenu::CheckOneDayStay()
{
    // A validated override holds for this patient until an attempt gets
    // past every check: one refused for another reason (a disposition not
    // yet chosen, a diagnosis to type) does not spend it.
    return discharge::OneDayStayAllows(m_patient, chosenResult(), chosenDisposition(), OverrideOneDayRule);
}

// Billing has to have printed the discharge order. No row means that no order was found and the
// nurse is told to send one; a row with a status other than P means that she must wait. The status
// is trimmed so that padding does not make P look different.
bool frmDischargeMenu::CheckDischargeNotice()
{
    const db::Recordset notice =
        db::shared().callProcedure(QStringLiteral("STATION..Nurse_CheckDischargeNotice"), {m_patient.IdNum});
    if (notice.eof()) {
        tell(QStringLiteral("You are not allowed to discharge this patient. Please send the discharge order to Billing department."),
             ui::vbExclamation);
        return false;
    }
    if (notice.text(QStringLiteral("RecordStatus")).trimmed() != QLatin1String("P")) {
        tell(QStringLiteral("You are not allowed to discharge this patient. Wait for the Billing department to print the discharge order."),
             ui::vbExclamation);
        return false;
    }
    return true;
}

bool frmDischargeMenu::CheckDischargeDate()
{
    if (IsValidDischargeDate(dtpDCR->dateTime()))
        return true;
    tell(QStringLiteral("Please provide a valid discharge date."), ui::vbExclamation);
    return false;
}

// Asks the request lists at the moment of the attempt, so a request finished while the window was
// open no longer blocks.
bool frmDischargeMenu::CheckPendingRequests()
{
    if (!hasPendingRequests())
        return true;
    tell(QStringLiteral("Patient has pending request(s). Can't discharge this patient."), ui::vbExclamation);
    return false;
}

bool frmDischargeMenu::CheckFinalDiagnosis()
{
    // Line breaks are taken out of this copy and the rest is trimmed, so a box holding only spaces
    // and empty lines counts as no diagnosis. The text that is saved keeps its line breaks.
    QString diagnosis = txtFinalDiagnosis->toPlainText();
    diagnosis.remove(u'\n').remove(u'\r');
    if (!diagnosis.trimmed().isEmpty())
        return true;
    tell(QStringLiteral("Please enter final diagnosis."), ui::vbCritical);
    txtFinalDiagnosis->setFocus();
    // Puts the loaded diagnosis back for the nurse to see. The attempt still fails, so she must
    // press Discharge again to accept it.
    if (!LoadedFinalDiagnosis.trimmed().isEmpty())
        txtFinalDiagnosis->setPlainText(LoadedFinalDiagnosis);
    return false;
}

QString frmDischargeMenu::chosenResult() const
{
    // The group gives -1 when nothing is chosen, which becomes an empty code. Otherwise the code
    // is the id plus one: Recovered, 0, gives "1" and Died, 3, gives "4".
    const int chosen = m_results->checkedId();
    return chosen >= 0 ? QString::number(chosen + 1) : QString();
}

QString frmDischargeMenu::chosenDisposition() const
{
    // Counted in the same way: Transferred, 1, gives "2" and HPR, 5, gives "6".
    const int chosen = m_dispositions->checkedId();
    return chosen >= 0 ? QString::number(chosen + 1) : QString();
}

// Stores the code even when it is empty, so a choice from an earlier attempt cannot linger in
// ResultCode.
bool frmDischargeMenu::CheckResult()
{
    ResultCode = chosenResult();
    if (!ResultCode.isEmpty())
        return true;
    tell(QStringLiteral("Please choose discharge result for the patient."), ui::vbInformation);
    return false;
}

// Stores the code for CheckReasons and the save; with nothing chosen it becomes empty and the
// attempt stops.
bool frmDischargeMenu::CheckDisposition()
{
    DispositionCode = chosenDisposition();
    if (!DispositionCode.isEmpty())
        return true;
    tell(QStringLiteral("Please choose discharge disposition for the patient."), ui::vbInformation);
    return false;
}

// A transfer, code "2", needs a reason and a hospital; DAMA/HAMA, code "5", needs a reason. Each
// applies only where the hospital's setting asks for it, and other dispositions pass. A hospital
// of blanks counts as missing.
bool frmDischargeMenu::CheckReasons()
{
    const clsParameters &settings = modStart::Parameters();
    if (DispositionCode == QLatin1String("2") && settings.AskForReasonTransfer()) {
        if (!CheckReasonEntered(QStringLiteral("reason for transfer")))
            return false;
        if (txtTransferTo->text().trimmed().isEmpty()) {
            tell(QStringLiteral("Please provide where patient was transferred to."), ui::vbCritical);
            frReason->show();
            return false;
        }
    }
    if (DispositionCode == QLatin1String("5") && settings.AskForHAMADetails())
        return CheckReasonEntered(QStringLiteral("reason for DAMA/HAMA"));
    return true;
}

void frmDischargeMenu::discharge()
{
    // The first check that fails ends the attempt, so the later ones do not run and nothing is
    // written.
    for (const Check &check : dischargeChecks()) {
        if (!(this->*check.passes)())
            return;
    }
    // The override of the 24-hour rule is spent on the attempt that passed.
    OverrideOneDayRule = false;
    // An empty signer ends the attempt before any write. The override is already spent by now, so
    // a nurse who stops here or at the next question must press F2 again for a stay the rule
    // refuses.
    const auto signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Selected charge(s) will not be saved. \r\nDo you really want to discharge the patient?")});
    if (!signer)
        return;
    if (ui::MsgBox(QStringLiteral("The patient is about to be discharged. Do you want to proceed?"),
                   ui::vbYesNo | ui::vbQuestion, kConfirmation) != ui::vbYes)
        return;

    // The codes come from the checks that have just run, the rest straight from the controls. The
    // reason and hospital go along for any disposition, which is why optDisposition_Click empties
    // them when they do not apply.
    discharge::DischargeChoice choice;
    choice.date = dtpDCR->dateTime();
    choice.resultCode = ResultCode;
    choice.dispositionCode = DispositionCode;
    choice.finalDiagnosis = txtFinalDiagnosis->toPlainText();
    choice.reason = txtReason->toPlainText();
    choice.transferredTo = txtTransferTo->text();
    choice.nurse = signer->code;
    // This hospital closes the account at discharge.
    choice.closeAccount = modStart::ClientName == QLatin1String("ZQ");
    // Any result but Recorded leaves the window open with its entries and sends the receiver
    // nothing; finish is reached by a recorded discharge alone.
    const discharge::DischargeRecorded recorded = discharge::recordDischarge(m_recordDischarge, m_patient, choice);
    if (recorded != discharge::DischargeRecorded::Recorded) {
        // Nothing was written: the nurse keeps the entries and may try
        // again once the admission is sorted out.
        tell(discharge::notDischargedText(recorded), ui::vbExclamation);
        return;
    }
    tell(QStringLiteral("Patient successfully discharged."), ui::vbInformation);
    DischargeMenuOutcome outcome;
    outcome.kind = DischargeMenuOutcome::Kind::Discharged;
    finish(outcome);
}

// ---- The room transfer.

double frmDischargeMenu::GetRoomInRate()
{
    // Gives 0 when no such room is found. A rate that cannot be read as a number throws instead,
    // so that it does not pass as a rate of 0. The room is a bound value and not part of the SQL
    // text.
    const db::Recordset row = db::shared().query(QStringLiteral("SELECT RoomInRate FROM Build_File..tbCoRoom WHERE RoomId = ?"),
                                                 {txtNewRoom->text().trimmed()});
    if (row.eof())
        return 0;
    const QVariant rate = row.field(QStringLiteral("RoomInRate"));
    bool isNumber = false;
    const double value = rate.toDouble(&isNumber);
    if (!isNumber)
        throw std::runtime_error("The rooming-in rate of the room is not a number.");
    return value;
}

// Enables the button when the station has pending notifications; the client code decides which
// procedure is asked. A failure is caught here because Form_Load calls this, and an error would
// otherwise stop the window from filling.
void frmDischargeMenu::RefreshNotificationButton()
{
    try {
        const bool zorv = modStart::ClientName == QLatin1String("ZORV");
        const db::Recordset pending =
            zorv ? db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Pending_NotificationOfRoomTransfer"),
                                              {modStart::StationID})
                 : db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer"),
                                              {modStart::StationID, 2});
        cmdRoomRequest->setEnabled(!pending.eof());
    } catch (const std::exception &error) {
        // Reported; the menu still opens, the button as it was.
        modStart::ShowError(error);
    }
}

void frmDischargeMenu::cmdSearchRoom_Click()
{
    clsPatientSearch &search = patientSearch();
    if (!search.SearchRoom(txtNewRoom->text()))
        return;
    // The box takes the found room first, because ValidateNewRoom reads the room from the box. Its
    // answer is not needed here: transfer checks the room again.
    txtNewRoom->setText(search.Room().RoomID);
    ValidateNewRoom();
}

// Does more than test: it fills the station box, NewStationCode and NewRoomRate, which transfer
// writes. It runs on Enter, after a room search and once more from CheckNewRoom, so the save works
// with values taken at that moment.
bool frmDischargeMenu::ValidateNewRoom()
{
    clsPatientSearch &search = patientSearch();
    if (!search.ValidateRoom(txtNewRoom->text()))
        return false;
    // Blanks and case are ignored, so "201a " is the same room as "201A". This comes before the
    // box and station are filled, so a refused entry leaves them as they were.
    if (txtOldRoom->text().trimmed().compare(txtNewRoom->text().trimmed(), Qt::CaseInsensitive) == 0) {
        tell(QStringLiteral("Invalid entry. Old room is the same with the new room."), ui::vbInformation);
        return false;
    }
    txtNewRoom->setText(search.Room().RoomID);
    txtNewStation->setText(search.Room().Station.Description);
    NewStationCode = search.Room().Station.Code;
    // The rooming-in rate applies only when notices are in use and the mark is set; otherwise the
    // room's normal rate does. The mark has no handler of its own, so a change made after the room
    // was entered counts because CheckNewRoom runs this again.
    NewRoomRate = !modStart::Parameters().DisableRoomTransferNotice() && chkRoomingIn->isChecked() ? GetRoomInRate()
                                                                                                   : search.Room().RoomRate;
    // With the setting on, a dearer room needs Billing's approval. A move from a rate of 1500 to
    // 1500 passes, one to 1800 does not, and the room must then be entered anew.
    if (modStart::IsValidateRoomTransfer && NewRoomRate > search.Admission().RoomRate()) {
        tell(QStringLiteral("You can't transfer this patient to other room at this time.\n\r \n\r"
                            "Please call BILLING Department for approval of Room Transfer."),
             ui::vbCritical);
        txtNewRoom->clear();
        txtNewStation->clear();
        return false;
    }
    if (modStart::IsAllowRoomTransferWithPendingRequest)
        return true;
    // A move within the station may be picked with requests pending. CheckTransferPendingRequests
    // asks again at the save, and there the station makes no difference.
    if (NewStationCode.trimmed().compare(modStart::StationID.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    // The transfer asks what the activity tab shows: the request lists.
    if (!::HasPendingRequests(m_patient))
        return true;
    tell(QStringLiteral("You can`t transfer this patient to other stations at this time. There are still pending requests.\n\r \n\r"
                        "Please verify to the department(s) concerned to process your pending request(s)."),
         ui::vbCritical);
    txtNewRoom->clear();
    txtNewStation->clear();
    return false;
}

// CheckNewRoom comes first because it sets the station code and rate for the write. As with the
// discharge, the first refusal ends the run.
const std::vector<frmDischargeMenu::Check> &frmDischargeMenu::transferChecks()
{
    static const std::vector<Check> checks{
        {"new room", &frmDischargeMenu::CheckNewRoom},
        {"account open", &frmDischargeMenu::CheckAccountOpen},
        {"new room given", &frmDischargeMenu::CheckNewRoomGiven},
        {"pending requests", &frmDischargeMenu::CheckTransferPendingRequests},
        {"oxygen tanks", &frmDischargeMenu::CheckOxygenTanks},
    };
    return checks;
}

// Looks the room up again at the save, since the text may have been changed after the last Enter
// or search.
bool frmDischargeMenu::CheckNewRoom()
{
    if (ValidateNewRoom())
        return true;
    tell(QStringLiteral("You have entered an invalid room."), ui::vbInformation);
    return false;
}

bool frmDischargeMenu::CheckAccountOpen()
{
    return !modStart::IsAccountClosed();
}

bool frmDischargeMenu::CheckNewRoomGiven()
{
    if (!txtNewRoom->text().trimmed().isEmpty())
        return true;
    tell(QStringLiteral("Please provide a new room."), ui::vbInformation);
    return false;
}

// Applies to moves within the station too. The setting is tested first, so the request lists are
// not asked when pending requests are allowed.
bool frmDischargeMenu::CheckTransferPendingRequests()
{
    if (modStart::IsAllowRoomTransferWithPendingRequest || !::HasPendingRequests(m_patient))
        return true;
    tell(QStringLiteral("Patient can't be transferred at this time. There are still pending requests."), ui::vbInformation);
    return false;
}

bool frmDischargeMenu::CheckOxygenTanks()
{
    // Where tanks are not tracked the check passes without asking about the patient's tanks.
    if (!modStart::Parameters().AllowOpenCloseTank() || !discharge::HasOpenOxygenTank(m_patient.IdNum))
        return true;
    // The hospital keeps the discharge order's wording for a transfer too.
    tell(discharge::OpenOxygenTankMessage(), ui::vbCritical);
    return false;
}

void frmDischargeMenu::cmdTransfer_Click(int index)
{
    if (index == 1) {
        leave();
        return;
    }
    transfer();
}

void frmDischargeMenu::transfer()
{
    for (const Check &check : transferChecks()) {
        if (!(this->*check.passes)())
            return;
    }
    const bool notification = modStart::ClientName == QLatin1String("ZORV");
    // Taken once after the checks, so that the question, the write, the message and the outcome
    // all name the same room.
    const QString newRoom = txtNewRoom->text().trimmed();
    const QString question = (notification ? QStringLiteral("Are you sure you want to send this notification of room transfer")
                                           : QStringLiteral("Are you sure you want to transfer this patient ")) +
                             QStringLiteral(" to Room ") + newRoom + QLatin1Char('?');
    // The question comes before the signature here, the reverse of the discharge; a refusal at
    // either ends the attempt with nothing written.
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, kConfirmation) != ui::vbYes)
        return;
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;

    modStart::GetServerDate();
    // The box shows a time without a date, so the day comes from the server: a transfer is
    // recorded on the server's present day at the typed hour, minute and second. The clock is
    // fetched again just above, as the window may have been open past midnight.
    const QDateTime when(modStart::ServerDate.date(), wholeSeconds(dtpTimeTransfer->dateTime()).time());
    const QString &user = signer->code;
    DischargeMenuOutcome outcome;
    outcome.kind = DischargeMenuOutcome::Kind::Transferred;
    outcome.newRoom = newRoom;
    // One of three procedures runs: a notification, a request, or the transfer itself. Their
    // values go by position, so the order in each list matters. The notification carries no
    // transfer time.
    if (notification) {
        m_notifyTransfer.callProcedure({m_patient.HospNum, m_patient.IdNum, user, txtOldRoom->text(), modStart::StationID,
                                        newRoom, NewStationCode, NewRoomRate});
        tell(QStringLiteral("Notification of Room Transfer was successfully sent to ") + txtNewStation->text() +
                 QLatin1Char('.'),
             ui::vbInformation);
    } else if (modStart::Parameters().DisableRoomTransferNotice()) {
        m_requestTransfer.callProcedure({m_patient.IdNum, newRoom, when, user, NewRoomRate, QStringLiteral("0")});
        tell(QStringLiteral("Request for room transfer to ") + newRoom + QStringLiteral(" sent."), ui::vbInformation);
    } else {
        m_transferRoom.callProcedure(
            {m_patient.IdNum, newRoom, when, user, NewRoomRate, QStringLiteral("0"), chkRoomingIn->isChecked() ? 1 : 0});
        tell(QStringLiteral("Patient was successfully transfered to ") + newRoom + QLatin1Char('.'), ui::vbInformation);
        // All three ways report the kind Transferred; roomChanged tells the receiver that the
        // patient has actually moved and that this was not just a notification or request.
        outcome.roomChanged = true;
    }
    finish(outcome);
}

void frmDischargeMenu::dtpTimeTransfer_Validate(bool &Cancel)
{
    modStart::GetServerDate();
    // The typed time is read as today's, between admission and now, both included. If the server
    // says 09:00, a typed 23:30 is refused as lying ahead, even if last night was meant.
    const QDateTime when(modStart::ServerDate.date(), wholeSeconds(dtpTimeTransfer->dateTime()).time());
    const QDateTime admitted = wholeSeconds(patientSearch().Admission().AdmissionDate());
    if (admitted <= when && when <= wholeSeconds(modStart::ServerDate))
        return;
    tell(QStringLiteral("Invalid transfer time."), ui::vbCritical);
    Cancel = true;
    // The clock is read again because the message may have stood open for a while; the box then
    // gets the present time.
    modStart::GetServerDate();
    dtpTimeTransfer->setTime(modStart::ServerDate.time());
    dtpTimeTransfer->setFocus();
}

void frmDischargeMenu::cmdRoomRequest_Click()
{
    // The list may move the patient, so the window shows the admission
    // afresh after it: typed work not saved goes only once the nurse agrees.
    if (!mayLeave())
        return;
    if (modStart::ClientName == QLatin1String("ZORV")) {
        ui::showModal(ui::form<frmNotificationOfRoomTransfer>());
    } else {
        frmProcessNotification &list = ui::form<frmProcessNotification>();
        list.setShowType(2);
        ui::showModal(list);
    }
    // Fills the window from the admission again and refreshes the notification button. markClean
    // has to follow, so that the reloaded values are not taken for unsaved typing.
    Form_Load();
    markClean();
}
