#include "station/frmControlPanel.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveButton.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace controlPanel_detail {

QString cancelChangesQuestion()
{
    return QStringLiteral("Changes made will not be saved.") + ui::kCrLf + ui::kCrLf +
           QStringLiteral("Are you sure to cancel changes?");
}

enum Frames {
    fraDirectCharging = 0,
    fraChargingRequests = 1,
    fraAssessment = 2,
    fraDischarge = 3,
    fraRoom = 4,
    fraMiscellaneous = 5,
    fraCancellation = 6,
    fraPrinting = 7,
    fraStation = 8,
};

/// One switch of the panel: its caption and the setting it shows, as the
/// settings were last loaded. Its place in the table is its place in the
/// settings procedure's arguments.
struct Switch
{
    const char *caption;
    bool (*setting)();
};

#define FLAG(global) [] { return modStart::global; }
#define PARAMETER(name) [] { return modStart::Parameters().name(); }
const std::array<Switch, frmControlPanel::kBoxes> switches{{
    {"Print Xray, Ultra, CT Results", FLAG(IsNursePrint)},
    {"Laboratory - Direct Charging", FLAG(IsLBDirectCharging)},
    {"XRAY - Direct Charging", FLAG(IsXRDirectCharging)},
    {"UltraSound - Direct Charging", FLAG(IsUSDirectCharging)},
    {"Heart Station - Direct Charging", FLAG(IsHSDirectCharging)},
    {"CT Scan - Direct Charging", FLAG(IsCTDirectCharging)},
    {"Allow Print Charge Slip", FLAG(IsPrintChargeSlip)},
    {"Show Amounts (Charging, reports etc.)", FLAG(IsShowAmount)},
    {"Clearance Cut Off Time", FLAG(IsCutoffClearance)},
    {"Validate Room Transfer", FLAG(IsValidateRoomTransfer)},
    {"Bill Claim Slip", FLAG(IsShowBillClaimSlip)},
    {"Allow Room Transfer with Pending Requests", FLAG(IsAllowRoomTransferWithPendingRequest)},
    {"Allow Billing Check List Entry", FLAG(IsAllowBillingCheckListEntry)},
    {"Set Rate of Clinical Assessment by Accomodation", FLAG(IsRateforClinicalAssessmentByAccomodation)},
    {"Auto-save Discharge Order Date/Time", FLAG(IsAutoSavingOfDischargeOrderDateTime)},
    {"Allow Post Return Medicines", FLAG(IsAllowPostReturnMedicinesInNurseStations)},
    {"Supervisor Code - Cancel Charges", FLAG(IsAllowSupervisorCodeForCancellationOfCharges)},
    {"Clinical Assessment w/o Validation", FLAG(IsAllowClinicalAssessmentWithoutValidation)},
    {"Entry for Reason of Cancellation", FLAG(IsAllowEntryOfReasonForCancellation)},
    {"Allow Nurse Post Charges If Cash Basis ", FLAG(ISAllowNursePostChargesIfCashBasis)},
    {"Bypass Clinical Dept. Cash Basis", FLAG(IsAllowByPassClinicalDepartmentCashBasis)},
    {"STAT Charging", FLAG(isstat)},
    {"Zero on Hand Charging", FLAG(AllowZeroOnHand)},
    {"Show Level of Care", FLAG(isShowLevelOfCare)},
    {"Show SOP", FLAG(isshowSOP)},
    {"Use List Cost", FLAG(IsListCost)},
    {"Company Price", FLAG(IsCompanyPrice)},
    {"Allow Nurse to Discharge", FLAG(IsAllowNurseToDischarge)},
    {"Edit Amount (Charging)", FLAG(IsAllowEditAmount)},
    {"Allow Lower Unit Price", FLAG(isAllowLowerUnitPrice)},
    {"Blinking Alert (Available Results)", FLAG(AllowViewLabVerifiedResult)},
    {"View Discharged Patients", FLAG(AllowToViewDischargePatients)},
    {"Sound Alarm (Available Results)", FLAG(isAllowSoundAlarmNurse)},
    {"Base PH Qty on Frequency", FLAG(PHQtyBaseFrequency)},
    {"Require Final Diagnosis on Discharge Order", FLAG(isClearFinalDiag)},
    {"Require reason of request (Radiology)", FLAG(blnRequireRadioReason)},
    {"Set billing date auto on discharge", FLAG(AutoBillingDate)},
    {"Require Medical Fees", FLAG(RequireNurseMedicalFee)},
    {"Take Home Meds", FLAG(TakeHomeMeds)},
    {"Show laboratory specimen (Packages)", FLAG(IsAllowOPDShowLabSpecimen)},
    // The hospital's code decides it, not a stored switch.
    {"Edit Vital Signs Date/Time", FLAG(HalcretClient)},
    {"High Alers Meds Notification", FLAG(HighAlert)},
    {"Validate Unused Medicines", FLAG(ValidateUnusedMedClearance)},
    {"Show Discharge Instructions", FLAG(ShowDischargeInstructions)},
    {"Autosize Controls", FLAG(NurseResolutionAutoResize)},
    {"Allow Multiple Doctors", FLAG(MultipleDxNurseCaseRate)},
    {"ICD Searching", FLAG(UseICDNurseDischarge)},
    {"Require Case Rate Tag", FLAG(RequireCaseRateTag)},
    {"Show Preliminary Save Discharge Order", FLAG(EnableSaveButtonDischargeOrder)},
    {"Disable Preprinted Chargeslip", FLAG(NurseNoPreprinted)},
    {"Allow Edit/Delete Vital Signs", FLAG(AllowEditDeleteVitalSigns)},
    {"Edit/Delete Vital signs by Author", FLAG(EditVSByAuthor)},
    {"Allow incomplete Vital Signs", FLAG(VSAllowINC)},
    {"PHIC 24 Hours Stay", FLAG(PHICOneDay)},
    {"Administered Meds (Advanced Quantity)", FLAG(AdmMedsAdvQty)},
    {"Show Patient Precautions", FLAG(ShowPrecautions)},
    {"Case Rate Mode", FLAG(DOrderCaseRate)},
    {"Disable Room Transfer", FLAG(NoRoomTransfer)},
    {"Require Height and Weight", FLAG(RequireHtWt)},
    // The last four are station settings the save writes as well: they show
    // what is stored, so a save keeps them as they were unless changed.
    {"Reprint Laboratory Request Forms", PARAMETER(ShowReprintLab)},
    {"Disable Laboratory Request Cancellation", PARAMETER(DisableLBCancellation)},
    {"OR Schedule Request Procedure (Free Typing)", PARAMETER(ORScheduleProcedureFreeTyping)},
    {"Validate S2 License (Regulated Drugs)", PARAMETER(CheckS2LicenseForRegulatedDrugs)},
}};
#undef FLAG
#undef PARAMETER

/// The frames of the first tab and "Miscellaneous", each with its boxes top
/// to bottom.
struct FrameBoxes
{
    int frame;
    const char *caption;
    std::initializer_list<int> boxes;
};

const FrameBoxes frames[] = {
    {fraDirectCharging, "Direct Charging", {1, 2, 3, 4, 5}},
    {fraChargingRequests, "Charging/Requests", {7, 21, 22, 28, 26, 25, 19, 29, 33, 35, 38, 39, 41, 49, 62}},
    {fraAssessment, "Assessment", {13, 17, 20}},
    {fraDischarge, "Discharge", {8, 14, 27, 34, 36, 37, 42, 43, 45, 46, 47, 48, 53, 56}},
    {fraRoom, "Room", {9, 11, 57}},
    {fraMiscellaneous, "Miscellaneous", {23, 24, 15, 12, 30, 32, 31, 40, 44, 50, 51, 52, 54, 55, 58, 61}},
    {fraCancellation, "Cancellation", {16, 18, 60}},
    {fraPrinting, "Printing", {0, 6, 10, 59}},
};

} // namespace controlPanel_detail

using namespace controlPanel_detail;

frmControlPanel::frmControlPanel(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmControlPanel"));
    setWindowTitle(QStringLiteral("Station - Control Panel"));

    SSTab1 = ui::make<ui::TabControl>(this, "SSTab1");
    auto *features = new QWidget;
    auto *other = new QWidget;
    SSTab1->addTab(features, QStringLiteral("Feature Settings"));
    SSTab1->addTab(other, QStringLiteral("Other Settings"));

    for (const FrameBoxes &entry : frames) {
        QGroupBox *frame = ui::make<QGroupBox>(this, QStringLiteral("Frame%1").arg(entry.frame), entry.caption);
        auto *column = new QVBoxLayout(frame);
        column->setSpacing(2);
        for (const int index : entry.boxes) {
            chkBox[index] = ui::make<QCheckBox>(frame, QStringLiteral("chkBox%1").arg(index),
                                                QString::fromLatin1(switches[index].caption));
            column->addWidget(chkBox[index]);
        }
        Frame[entry.frame] = frame;
    }
    Frame[fraStation] = ui::make<QGroupBox>(this, "Frame8", "Set Station for this computer");
    Label1[0] = ui::make<QLabel>(Frame[fraStation], "Label10", "Select one from the list:");
    Label1[1] = ui::make<QLabel>(Frame[fraStation], "Label11",
                                 "Note: Setting a station for this computer will disable accessing of patients from other "
                                 "stations even if user has rights to other stations.");
    Label1[1]->setWordWrap(true);
    cboStation[0] = ui::make<QComboBox>(Frame[fraStation], "cboStation0");
    // The name is shown as stored even before the list is read; it can only
    // be picked from the list, never typed.
    cboStation[0]->setEditable(true);
    cboStation[0]->lineEdit()->setReadOnly(true);
    cboStation[0]->setInsertPolicy(QComboBox::NoInsert);
    cboStation[0]->installEventFilter(this);
    cboStation[0]->lineEdit()->installEventFilter(this);
    cboStation[1] = ui::make<QComboBox>(Frame[fraStation], "cboStation1");
    cboStation[1]->hide();
    cmdClear = ui::make<QPushButton>(Frame[fraStation], "cmdClear", "Clear");
    cmdSave = ui::make<QPushButton>(this, "cmdSave", "Edit");
    cmdExit = ui::make<QPushButton>(this, "cmdExit", "Close");

    using namespace ui::layout;
    Column { Label1[0], Row { grow(cboStation[0]), cmdClear }, Label1[1], st }.attachTo(Frame[fraStation]);
    Row {
        Column { Frame[fraDirectCharging], Frame[fraChargingRequests], st },
        Column { Frame[fraAssessment], Frame[fraDischarge], Frame[fraPrinting], st },
        Column { Frame[fraRoom], Frame[fraCancellation], st },
    }
        .attachTo(features);
    Row { Column { Frame[fraStation], st }, Column { Frame[fraMiscellaneous], st } }.attachTo(other);
    Frame[fraStation]->setMinimumWidth(330);
    Column { grow(SSTab1), Row { st, cmdSave, cmdExit } }.attachTo(this);
    setCancelButton(cmdExit);
    // Settings changed in Edit and not saved: the window's X asks as Cancel
    // does; viewing, there is nothing to lose.
    guardUnsavedWork({[this] { return editing() ? ui::typedValues(this) : QVariant(); },
                      controlPanel_detail::cancelChangesQuestion(), ui::kConfirmation});

    ui::connect(SSTab1, &ui::TabControl::Click, this, &frmControlPanel::SSTab1_Click);
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmControlPanel::cmdSave_Click);
    // Its Save is its Edit too: the question after a doubt is asked as the
    // settings go, after the signature.
    // A kept save holds what it stored; refused because another station
    // changed the settings, what is stored now is read and held again.
    m_work.follow({.reread = [this] { LoadStationSettings(); },
                   .readAgain = [this] {
                       ReadSettingsAsOne();
                       markClean();
                   }});
    ui::connect(cmdExit, &QPushButton::clicked, this, &frmControlPanel::cmdExit_Click);
    ui::connect(cmdClear, &QPushButton::clicked, this, &frmControlPanel::cmdClear_Click);
    ui::connect(this, &ui::Form::Load, this, &frmControlPanel::Form_Load);
    // The save writes every switch of the hospital back: a panel whose
    // switches could not be read would store them all as off.
    m_work.readsWhole({cmdSave});
}

void frmControlPanel::Form_Load()
{
    SSTab1->setTab(0);
    ReadStored(false);
    EnableSettingFrames(false);
}

void frmControlPanel::ReadStored(bool withStations)
{
    m_work.opening();
    m_work.read(
        [&] {
            ReadSettingsAsOne();
            if (withStations) {
                LoadStationList();
                LoadDefaultStation();
            }
        },
        [](const std::exception &error) { modStart::ShowError(error); });
}

QCheckBox *frmControlPanel::box(int index) const
{
    return index >= 0 && index < kBoxes ? chkBox[index] : nullptr;
}

QStringList frmControlPanel::BoxValues() const
{
    QStringList values;
    for (const QCheckBox *check : chkBox)
        values << (check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return values;
}

namespace {

// What the panel's Save writes back, read as the panel shows it: the
// hospital's switches, the nursing switches and the four named settings the
// settings procedure stores. Another station's change to any of them between
// this reading and her Save refuses the Save, so that it does not put back
// switches she never saw.
const char *const kHospitalSwitches[] = {
    "IsNursePrint", "IsLBDirectCharging", "IsXRDirectCharging", "IsUSDirectCharging", "IsHSDirectCharging",
    "IsCTDirectCharging", "IsPrintChargeSlip", "IsShowAmount", "IsCutoffClearance", "IsValidateRoomTransfer",
    "IsShowBillClaimSlip", "IsAllowRoomTransferWithPendingRequest", "IsAllowBillingCheckListEntry",
    "IsRateforClinicalAssessmentByAccomodation", "IsAutoSavingOfDischargeOrderDateTime",
    "IsAllowPostReturnMedicinesInNurseStations", "IsAllowSupervisorCodeForCancellationOfCharges",
    "IsAllowClinicalAssessmentWithoutValidation", "IsAllowEntryOfReasonForCancellation", "ISAllowNursePostChargesIfCashBasis",
    "IsAllowByPassClinicalDepartmentCashBasis", "isstat", "AllowZeroOnHand", "isShowLevelOfCare", "isshowSOP", "IsListCost",
    "IsCompanyPrice", "IsAllowNurseToDischarge", "IsAllowEditAmount", "isAllowLowerUnitPrice", "AllowViewLabVerifiedResult",
    "AllowToViewDischargePatients", "isAllowSoundAlarmNurse", "PHQtyBaseFrequency", "isClearFinalDiag",
    "blnRequireRadioReason", "AutoBillingDate", "RequireNurseMedicalFee", "TakeHomeMeds", "IsAllowOPDShowLabSpecimen",
    "HighAlert", "MultipleDxNurseCaseRate", "UseICDNurseDischarge", "RequireCaseRateTag", "EnableSaveButtonDischargeOrder"};
const char *const kNursingSwitches[] = {
    "ValidateUnusedMedClearance", "ShowDischargeInstructions", "NurseResolutionAutoResize", "NurseNoPreprinted",
    "AllowEditDeleteVitalSigns", "EditVSByAuthor", "VSAllowINC", "PHICOneDay", "AdmMedsAdvQty", "ShowPrecautions",
    "DOrderCaseRate", "NoRoomTransfer", "RequireHtWt"};

template <std::size_t N>
QStringList columnList(const char *const (&columns)[N])
{
    QStringList names;
    for (const char *column : columns)
        names << QString::fromLatin1(column);
    return names;
}

QList<db::HeldRows> settingsAsRead()
{
    return {
        {.subject = QStringLiteral("The control panel's hospital section"),
         .table = QStringLiteral("PATIENT_DATA..tbHospitalInfo"),
         .columns = columnList(kHospitalSwitches),
         .where = {}},
        {.subject = QStringLiteral("The control panel's nursing section"),
         .table = QStringLiteral("STATION..tbNursing_Settings"),
         .columns = columnList(kNursingSwitches),
         .where = {}},
        {.subject = QStringLiteral("The control panel's section of named settings"),
         .table = QStringLiteral("STATION..tbNurseSetup"),
         .columns = {QStringLiteral("Field"), QStringLiteral("value"), QStringLiteral("status")},
         .where = QStringLiteral("Field IN (?, ?, ?, ?)"),
         .values = {QStringLiteral("ShowReprintLab"), QStringLiteral("DisableLBCancellation"),
                    QStringLiteral("ORScheduleProcedureFreeTyping"), QStringLiteral("CheckS2LicenseForRegulatedDrugs")}},
    };
}

} // namespace

void frmControlPanel::HoldSettingsAsRead()
{
    // The three questions in one trip, held for the Save.
    const QList<db::HeldRows> reads = settingsAsRead();
    db::Batch batch(db::shared());
    for (const db::HeldRows &read : reads)
        batch.add(read.question());
    const QList<db::Recordset> answered =
        batch.answerEach({"station settings", "tables", QStringLiteral("PATIENT_DATA..tbHospitalInfo")});
    for (qsizetype i = 0; i < reads.size(); ++i)
        m_work.holdAsRead(m_saveSettings, db::AsRead(reads[i], answered[i]));
}

void frmControlPanel::ReadSettingsAsOne()
{
    // The switches come from the hospital's settings as the program loads
    // them, a read of their own: the rows the Save holds are read before
    // and asked again after, and a change landing between reads the panel
    // again, so that the boxes show the rows held. Still changing, what is
    // held is older than the boxes: her Save is refused and she is told,
    // never saved over a change unseen.
    for (int reading = 0; reading < 3; ++reading) {
        HoldSettingsAsRead();
        LoadStationSettings();
        const QList<db::AsRead> asRead = m_work.asReadOf(m_saveSettings.name());
        db::Batch again(db::shared());
        for (const db::AsRead &read : asRead)
            again.add(read.question());
        const QList<db::Recordset> now =
            again.answerEach({"station settings", "tables", QStringLiteral("PATIENT_DATA..tbHospitalInfo")});
        bool same = now.size() == asRead.size();
        for (qsizetype i = 0; same && i < asRead.size(); ++i)
            same = asRead[i].sameAs(now[i]);
        if (same)
            return;
    }
}

void frmControlPanel::LoadStationSettings()
{
    // Read before a box changes: a database that does not answer leaves
    // the panel as it was. A table the hospital's server lacks is skipped:
    // its switches show unticked.
    modStart::LoadHospitalSettings();
    for (QCheckBox *check : chkBox)
        check->setChecked(false);
    for (int index = 0; index < kBoxes; ++index)
        chkBox[index]->setChecked(switches[index].setting());
    LoadDefaultStation();
}

void frmControlPanel::LoadDefaultStation()
{
    // The stored name, with no entry of the list chosen: a save keeps the
    // stored pair unless the administrator picks or clears.
    cboStation[0]->setCurrentIndex(-1);
    cboStation[1]->setCurrentIndex(-1);
    cboStation[0]->setEditText(sys::GetSetting(QStringLiteral("DefaultStation")));
}

void frmControlPanel::LoadStationList()
{
    cboStation[0]->clear();
    cboStation[1]->clear();
    const db::Recordset stations = db::shared().callProcedure(QStringLiteral("STATION..Nurse_Station"));
    for (int row = 0; row < stations.recordCount(); ++row) {
        cboStation[0]->addItem(stations.value(row, QStringLiteral("Station Name")).toString());
        cboStation[1]->addItem(stations.value(row, QStringLiteral("Station")).toString());
    }
}

void frmControlPanel::SSTab1_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    if (SSTab1->Tab() != 1)
        return;
    LoadStationList();
    LoadDefaultStation();
}

bool frmControlPanel::editing() const
{
    return cmdSave->text() == QLatin1String("Save");
}

void frmControlPanel::showViewing()
{
    cmdSave->setText(QStringLiteral("Edit"));
    cmdExit->setText(QStringLiteral("Close"));
    EnableSettingFrames(false);
    markClean();
}

void frmControlPanel::cmdSave_Click()
{
    if (!editing()) {
        cmdSave->setText(QStringLiteral("Save"));
        cmdExit->setText(QStringLiteral("Cancel"));
        EnableSettingFrames(true);
        // The settings as stored: nothing changed yet.
        markClean();
        return;
    }
    // Greyed while the settings are written, and given back however the
    // save ends: a save the database did not answer leaves the panel as
    // typed, for Save.
    const ui::SaveButtonHeld held(cmdSave);
    if (!SaveStationSettings())
        return; // not saved: the panel closed, or kept for Save again
    showViewing();
}

bool frmControlPanel::SaveStationSettings()
{
    // A database that did not answer goes on to the error boundary, whose
    // words tell the nurse her entries are still on the screen: the panel
    // stays as typed, for Save. Any other failure is reported, and the panel
    // closes rather than show settings unsaved.
    return ui::exceptDatabaseFaults(
        [&] {
            const auto signer = modUserChecks::sign();
            if (!signer)
                return true;
            QVariantList values;
            for (const QString &value : BoxValues())
                values << value;
            {
                // The log says a save happened only when the save did happen:
                // its row and the settings go as one save of one trip.
                db::Connection &connection = db::shared();
                db::Batch save(connection);
                save.add(modStart::StationLogRow(QStringLiteral("System"), QStringLiteral("Update Station Settings"), signer->code,
                                                 modStart::StationID))
                    .call(QStringLiteral("PATIENT_DATA..UpdateHospitalInfo"), values);
                m_saveSettings.run(connection, save);
            }
            SaveDefaultStation();
            ui::tell(QStringLiteral("Some changes may take in effect only after restarting the program."));
            return true;
        },
        [&](const std::exception &error) {
            modStart::ShowError(error, QString(), QString());
            markClean();
            ui::Forms::Unload(this);
            return false;
        });
}

void frmControlPanel::SaveDefaultStation()
{
    const QString name = cboStation[0]->currentText();
    const int chosen = cboStation[0]->currentIndex();
    if (name.isEmpty()) {
        sys::SaveSetting(QStringLiteral("DefaultStationID"), QString());
        sys::SaveSetting(QStringLiteral("DefaultStation"), QString());
        return;
    }
    // Start-up picks the station by its ID: the pair is written only from a
    // chosen entry of the list, else the stored pair stays as it is.
    if (chosen < 0 || cboStation[0]->itemText(chosen) != name || chosen >= cboStation[1]->count())
        return;
    sys::SaveSetting(QStringLiteral("DefaultStationID"), cboStation[1]->itemText(chosen));
    sys::SaveSetting(QStringLiteral("DefaultStation"), name);
}

void frmControlPanel::cmdExit_Click()
{
    if (!editing()) {
        ui::Forms::Unload(this);
        return;
    }
    // The panel's question, asked only over changed settings, Enter keeping
    // them.
    if (!mayLeave())
        return;
    showViewing();
    ReadStored(true);
}

void frmControlPanel::cmdClear_Click()
{
    cboStation[0]->setCurrentIndex(-1);
    cboStation[1]->setCurrentIndex(-1);
    cboStation[0]->setEditText(QString());
}

void frmControlPanel::EnableSettingFrames(bool enabled)
{
    for (QGroupBox *frame : Frame)
        frame->setEnabled(enabled);
}

bool frmControlPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The station is picked from the list, never typed: keys in the name
    // box do nothing but open the list (F4, Alt+Down) or leave the box.
    if ((watched == cboStation[0] || watched == cboStation[0]->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return false;
        case Qt::Key_F4:
            cboStation[0]->showPopup();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (key->modifiers() & Qt::AltModifier)
                cboStation[0]->showPopup();
            return true;
        default:
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}
