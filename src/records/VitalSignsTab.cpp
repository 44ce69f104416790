#include "records/VitalSignsTab.h"

#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clscurrentuser.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OfferText.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NowBox.h"
#include "platform/ui/NumberValue.h"
#include "records/RecordSave.h"
#include "records/frmVitalsSignsRemarks.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modUserChecks.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

using ui::kNotification;
using ui::kConfirmation;
using ui::kCrLf;

// The list's columns.
enum VitalsColumn : int {
    ColDateTime = 1,
    ColBloodPressure = 2,
    ColTemperature = 3,
    ColRespiratory = 4,
    ColPulse = 5,
    ColOxygen = 6,
    ColEncoder = 7,
    ColProtocolNumber = 8,
    ColProtocol = 9,
    ColVitalsTransNum = 13,
};

/// The fields of the list source, column by column from 1; TransNum only
/// where entries may be corrected.
const char *const kListFields[] = {"Date / Time", "BLOOD PRESSURE", "Temperature", "RESPIRATORY RATE",
                                   "Pulse RATE", "Oxygen Saturation", "Encoder", "ItemID",
                                   "Protocol", "Remarks", "Remarks2", "ScheduleTime"};

/// A measure's box, held to the measure's own kind: what is typed or pasted
/// is the number saved, never a join of what the kind refused. Left blank,
/// the entry's own rules judge it. Its tip states the range the kind takes,
/// the hospital's bounds included.
QLineEdit *numberBox(QWidget *parent, const char *name, const ui::NumberKind &kind, const char *what)
{
    auto *box = ui::make<QLineEdit>(parent, QLatin1String(name));
    ui::holdNumber(*box, kind, QLatin1String(what), true)->setRangeTip(QStringLiteral("NORMAL VALUE: "));
    return box;
}

ui::NumberField &field(const QLineEdit *box)
{
    return *ui::numberFieldOf(*box);
}

/// The number the box holds, read once by its kind; 0 while it is blank.
double value(const QLineEdit *box)
{
    return field(box).value().value_or(0);
}

/// Whether the box holds a value its measure's range takes, a blank box
/// counting as 0. The range is the box's own kind, so that the box never
/// takes a value its test refuses nor refuses one its test takes; words
/// ("abc") are no value and never read as 0.
bool inRange(const QLineEdit *box)
{
    const ui::NumberKind &kind = field(box).kind();
    if (box->text().trimmed().isEmpty())
        return ui::minOf(kind) <= 0 && ui::maxOf(kind) >= 0;
    return field(box).value().has_value();
}

/// The number the box's text writes in its kind's form, whatever the
/// range: the save's own limits of the pressures name a value past the
/// hospital's bounds in their words, where the range would read none.
std::optional<double> written(const QLineEdit *box)
{
    ui::NumberKind unbounded = field(box).kind();
    unbounded.minFromHospital = nullptr;
    unbounded.maxFromHospital = nullptr;
    unbounded.min = 0;
    unbounded.max = 1e12;
    return ui::numberOf(box->text(), unbounded);
}

/// Whether the entry's range rules judge the box: a value stored earlier
/// and left as it was stands as it is.
bool typed(const QLineEdit *box)
{
    return !box->text().trimmed().isEmpty() && field(box).changedByNurse();
}

/// The text a save writes for the box.
QString savedText(const QLineEdit *box)
{
    return ui::savedValue(field(box)).toString();
}

/// The admission date as the workspace header shows it.
QString admittedText(const PatientInWork &patient)
{
    const QDateTime &admitted = patient.AdmissionDate;
    return admitted.isValid() && admitted.date().year() > 1900
               ? QLocale::c().toString(admitted, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"))
               : QString();
}

QString number(int value)
{
    return QString::number(value);
}

/// A measure refused at Enter or at the save: the nurse is told and put
/// back on the box with what she typed, selected, so that her next keys
/// replace it. An emptied box would let the save go on without the measure
/// she meant to chart (pulse and saturation are never required).
void refuse(QLineEdit *box, const QString &message, int icon)
{
    ui::MsgBox(message, icon, kNotification);
    box->setFocus();
    ui::offerText(*box);
}

/// The start-up's nurse-activity component; one of the tab's own where the
/// start-up made none (the component reads the shared connection either way).
clsRequest &requestActivity()
{
    if (modStart::RequestActivity)
        return *modStart::RequestActivity;
    static clsRequest own;
    return own;
}

} // namespace

const QStringList &VitalSignsTab::protocols()
{
    static const QStringList list{QStringLiteral("Once Every Shift"), QStringLiteral("Every Hour"),
                                  QStringLiteral("Every 2 hours"),    QStringLiteral("Every 4 hours"),
                                  QStringLiteral("Every 15 minutes"), QStringLiteral("Every 30 minutes")};
    return list;
}

VitalSignsTab::VitalSignsTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VitalSignsTab"));
    auto *entry = ui::make<QGroupBox>(this, "fraVitalSigns", "Vital Signs Data Entry:");
    txtBloodPressure[0] = numberBox(entry, "txtBloodPressure(0)", ui::kinds::systolic(), "systolic");
    txtBloodPressure[1] = numberBox(entry, "txtBloodPressure(1)", ui::kinds::diastolic(), "diastolic");
    txtTemperature = numberBox(entry, "txtTemperature", ui::kinds::temperature(), "temperature");
    txtPulserate = numberBox(entry, "txtPulserate", ui::kinds::pulse(), "pulse rate");
    txtRespiratoryrate = numberBox(entry, "txtRespiratoryrate", ui::kinds::respiration(), "respiratory rate");
    txtO2Sat = numberBox(entry, "txtO2Sat", ui::kinds::oxygenSaturation(), "O2 saturation");
    dtpVitalSigns[0] = ui::make<ui::DatePicker>(entry, "dtpVitalSigns(0)");
    dtpVitalSigns[0]->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpVitalSigns[1] = ui::make<ui::DatePicker>(entry, "dtpVitalSigns(1)");
    dtpVitalSigns[1]->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    nowVitalSigns = new ui::NowBox(dtpVitalSigns[0], dtpVitalSigns[1]);
    nowVitalSigns->setLatestIsToday(true);
    auto *profileFrame = ui::make<QGroupBox>(entry, "fraProfile", "Change Monitoring Profile");
    cmbProfile = ui::make<QComboBox>(profileFrame, "cmbProfile");
    for (int i = 0; i < protocols().size(); ++i)
        cmbProfile->addItem(protocols().at(i), QString::number(i + 1));
    cmbProfile->setCurrentIndex(-1);
    lblRemarksCaption = ui::make<QLabel>(entry, "lblLabel8(29)", "Remarks");
    lblRemarks = ui::make<QLabel>(entry, "lblBp(2)", " Enter Remarks");
    lblRemarks->setCursor(Qt::PointingHandCursor);
    lblRemarks->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    lblRemarksCaption->hide();
    lblRemarks->hide();
    cmdSaveVitalSign = ui::make<QPushButton>(entry, "cmdSaveVitalSign", "&Save");
    cmdCancelEditVitalSigns = ui::make<QPushButton>(entry, "cmdCancelEditVitalSigns", "Cancel");
    cmdCancelEditVitalSigns->hide();

    mshflexProcessed = ui::make<ui::FlexGrid>(this, "mshflexProcessed(3)");
    cmdEditVitalSigns = ui::make<QPushButton>(this, "cmdEditVitalSigns", "Edit");
    cmdDeleteVitalSign = ui::make<QPushButton>(this, "cmdDeleteVitalSign", "Delete");
    cmdPrintVitalSigns = ui::make<QPushButton>(this, "cmdPrintVitalSigns", "&Print");
    cmdVitalExit[1] = ui::make<QPushButton>(this, "cmdVitalExit(1)", "&Refresh");
    cmdEditVitalSigns->hide();
    cmdDeleteVitalSign->hide();

    using namespace ui::layout;
    Fields { "Monitoring Profile", cmbProfile }.attachTo(profileFrame);
    Column {
              Grid { "Blood Pressure", txtBloodPressure[0], "/", txtBloodPressure[1], "mmHg", br,
                     "Temperature", txtTemperature, st, st, QString::fromUtf8("\u00B0C"), br,
                     "Pulse Rate", txtPulserate, st, st, "/min", br,
                     "Respiratory Rate", txtRespiratoryrate, st, st, "/min", br,
                     "O2 Saturation", txtO2Sat, st, st, "%" },
              Fields { "Date and Time Taken", Row { dtpVitalSigns[0], dtpVitalSigns[1] } },
              profileFrame,
              Row { lblRemarksCaption, lblRemarks, st },
              Row { st, cmdSaveVitalSign, cmdCancelEditVitalSigns },
              st,
    }.attachTo(entry);
    Row {
        entry,
        grow(Column { grow(mshflexProcessed),
                      Row { st, cmdEditVitalSigns, cmdDeleteVitalSign, cmdPrintVitalSigns, cmdVitalExit[1] } }),
    }.attachTo(this);

    ui::connect(ui::KeyHook::on(txtBloodPressure[0]), &ui::KeyHook::KeyPress, this,
                [this](int &key) { txtBloodPressure_KeyPress(0, key); }, QStringLiteral("frmFinal.txtBloodPressure"));
    ui::connect(ui::KeyHook::on(txtBloodPressure[1]), &ui::KeyHook::KeyPress, this,
                [this](int &key) { txtBloodPressure_KeyPress(1, key); }, QStringLiteral("frmFinal.txtBloodPressure"));
    ui::connect(ui::KeyHook::on(txtTemperature), &ui::KeyHook::KeyPress, this, &VitalSignsTab::txtTemperature_KeyPress);
    ui::connect(ui::KeyHook::on(txtPulserate), &ui::KeyHook::KeyPress, this, &VitalSignsTab::txtPulserate_KeyPress);
    ui::connect(ui::KeyHook::on(txtRespiratoryrate), &ui::KeyHook::KeyPress, this,
                &VitalSignsTab::txtRespiratoryrate_KeyPress);
    ui::connect(ui::KeyHook::on(txtO2Sat), &ui::KeyHook::KeyPress, this, &VitalSignsTab::txtO2Sat_KeyPress);
    ui::connect(cmdSaveVitalSign, &QPushButton::clicked, this, &VitalSignsTab::cmdSaveVitalSign_Click);
    // Its saves are its own: a doubt asks only at its own Save, before the
    // signature, and an entry's reads the list again, keeping her boxes. A
    // kept entry or deletion starts a new entry and reads the list; a
    // deletion in doubt leaves its row to look at.
    // A correction refused over another station's change: Yes shows the
    // entry as stored now, to correct again; one deleted meanwhile leaves
    // her typing as a new entry for her next Save.
    m_work.follow({.reread = [this] { ListVitalSigns(); },
                   .controls = {cmdSaveVitalSign},
                   .clear = [this] { StartNewEntry(); },
                   .readAgain = [this] {
                       if (EditVitalSignTransNum.isEmpty()) {
                       } else if (openEntry(EditVitalSignTransNum)) {
                           leaveGuard->markClean();
                       } else {
                           EditVitalSignTransNum.clear();
                           cmdCancelEditVitalSigns->hide();
                           cmdEditVitalSigns->show();
                           cmdDeleteVitalSign->show();
                       }
                       ListVitalSigns();
                   }});
    ui::connect(cmdCancelEditVitalSigns, &QPushButton::clicked, this, &VitalSignsTab::cmdCancelEditVitalSigns_Click);
    ui::connect(cmdEditVitalSigns, &QPushButton::clicked, this, &VitalSignsTab::cmdEditVitalSigns_Click);
    ui::connect(cmdDeleteVitalSign, &QPushButton::clicked, this, &VitalSignsTab::cmdDeleteVitalSign_Click);
    ui::connect(cmdPrintVitalSigns, &QPushButton::clicked, this, &VitalSignsTab::cmdPrintVitalSigns_Click);
    ui::connect(cmdVitalExit[1], &QPushButton::clicked, this, [this] { cmdVitalExit_Click(1); },
                QStringLiteral("frmFinal.cmdVitalExit"));
    lblRemarks->installEventFilter(this);
    // The measures, the protocol and the remarks of the entry in hand; the
    // moment alone is no entry (the minute tick moves it).
    leaveGuard = new ui::LeaveGuard(this, false);
    leaveGuard->guardUnsavedWork(
        {[this] {
             return QVariant(QVariantList{ui::typedValues({txtBloodPressure[0], txtBloodPressure[1], txtTemperature,
                                                                    txtPulserate, txtRespiratoryrate, txtO2Sat, cmbProfile}),
                                          EntryRemarks});
         },
         ui::unsavedEntryQuestion()});
}

bool VitalSignsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblRemarks && event->type() == QEvent::MouseButtonRelease) {
        ui::guard(QStringLiteral("frmFinal.lblBp_Click"), [this] { lblBp_Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Entry panel

bool VitalSignsTab::pairTest(QWidget *next)
{
    if (value(txtBloodPressure[1]) > value(txtBloodPressure[0])) {
        refuse(txtBloodPressure[0],
               QStringLiteral("Please verify blood pressure. Systolic must always be higher than diastolic."),
               ui::vbCritical);
        return false;
    }
    if (next)
        next->setFocus();
    return true;
}

bool VitalSignsTab::testSystolic(bool focusOnPass)
{
    const clsParameters &settings = modStart::Parameters();
    if (!inRange(txtBloodPressure[0])) {
        refuse(txtBloodPressure[0],
               QStringLiteral("Please validate systolic. Range is from ") + number(settings.DiastolicMin()) +
                   QStringLiteral("-") + number(settings.SystolicMax()) + QStringLiteral(" mmHg."),
               ui::vbCritical);
        return false;
    }
    return pairTest(focusOnPass ? txtBloodPressure[1] : nullptr);
}

bool VitalSignsTab::testDiastolic(bool focusOnPass)
{
    const clsParameters &settings = modStart::Parameters();
    if (!inRange(txtBloodPressure[1])) {
        ui::MsgBox(QStringLiteral("Please validate diastolic. Range is from ") + number(settings.DiastolicMin()) +
                       QStringLiteral("-") + number(settings.SystolicMax()) + QStringLiteral(" mmHg."),
                   ui::vbCritical, kNotification);
        txtBloodPressure[0]->setFocus();
        return false;
    }
    return pairTest(focusOnPass ? txtTemperature : nullptr);
}

bool VitalSignsTab::testTemperature(bool focusOnPass)
{
    // From 28.0 (a hypothermic patient is charted) to 42.0, the box's own
    // range; the words name the range a nurse expects to see.
    if (!inRange(txtTemperature)) {
        refuse(txtTemperature, QStringLiteral("Please enter valid Temperature Range 35 - 42."), ui::vbInformation);
        return false;
    }
    if (focusOnPass)
        txtPulserate->setFocus();
    return true;
}

bool VitalSignsTab::testPulse(bool focusOnPass)
{
    if (!inRange(txtPulserate)) {
        refuse(txtPulserate, QStringLiteral("Please enter valid Pulse Rate Range 0 - 200."), ui::vbCritical);
        return false;
    }
    if (focusOnPass)
        txtRespiratoryrate->setFocus();
    return true;
}

bool VitalSignsTab::testRespiratory(bool focusOnPass)
{
    const int maximum = modStart::Parameters().MaxRespiratoryRate();
    if (!inRange(txtRespiratoryrate)) {
        refuse(txtRespiratoryrate,
               QStringLiteral("Please enter valid Respiratory Rate Range 0 - ") + number(maximum) + QStringLiteral("."),
               ui::vbCritical);
        return false;
    }
    if (focusOnPass)
        txtO2Sat->setFocus();
    return true;
}

bool VitalSignsTab::testOxygen(bool focusOnPass)
{
    if (!inRange(txtO2Sat)) {
        refuse(txtO2Sat, QStringLiteral("Please enter valid Oxygen Saturation Value Range 20 - 100."), ui::vbCritical);
        return false;
    }
    if (focusOnPass)
        cmbProfile->setFocus();
    return true;
}

void VitalSignsTab::txtBloodPressure_KeyPress(int index, int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        if (index == 0)
            testSystolic(true);
        else
            testDiastolic(true);
        return;
    }
}

void VitalSignsTab::txtTemperature_KeyPress(int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        testTemperature(true);
        return;
    }
}

void VitalSignsTab::txtPulserate_KeyPress(int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        testPulse(true);
        return;
    }
}

void VitalSignsTab::txtRespiratoryrate_KeyPress(int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        testRespiratory(true);
        return;
    }
}

void VitalSignsTab::txtO2Sat_KeyPress(int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        testOxygen(true);
        return;
    }
}

QString VitalSignsTab::momentTaken()
{
    // What the boxes show is what is stored: a moment she never set is the
    // server's at the save, brought into the boxes first.
    return QLocale::c().toString(nowVitalSigns->momentAtSave(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

void VitalSignsTab::clearEntryBoxes()
{
    for (QLineEdit *box : {txtBloodPressure[0], txtBloodPressure[1], txtTemperature, txtPulserate, txtRespiratoryrate, txtO2Sat})
        field(box).setStored(QString());
}

void VitalSignsTab::ForgetPatient()
{
    EditVitalSignTransNum.clear();
    cmdCancelEditVitalSigns->hide();
    cmbProfile->setCurrentIndex(-1);
    clearEntryBoxes();
    EntryRemarks.clear();
    setRemarksLink();
    mshflexProcessed->Clear();
    mshflexProcessed->setRows(2);
    leaveGuard->markClean();
}

void VitalSignsTab::setRemarksLink()
{
    lblRemarks->setText(EntryRemarks.isEmpty() ? QStringLiteral(" Enter Remarks")
                                                              : QStringLiteral(" View Remarks"));
}

void VitalSignsTab::cmdSaveVitalSign_Click()
{
    const clsParameters &settings = modStart::Parameters();
    if (!modStart::PatientSearch || !modStart::PatientSearch->ValidateAdmission(m_patient.IdNum)) {
        ui::MsgBox(QStringLiteral("Invalid patient information. Please notify your IT department."), ui::vbCritical,
                   kNotification);
        return;
    }
    if (cmbProfile->currentIndex() < 0 || cmbProfile->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select Monitoring Protocol"), ui::vbInformation, kNotification);
        cmbProfile->setFocus();
        return;
    }
    // A key or paste a box refused (a point in a count, a digit past the
    // range, a paste refused whole) is named in the box's words, which its
    // red frame shows already, before anything is judged missing or out of
    // range. A value the box took and its measure's range refuses is told
    // by the measure's own test below, in the words Enter gives.
    QList<ui::NumberField *> refused;
    for (const QLineEdit *box : {txtBloodPressure[0], txtBloodPressure[1], txtTemperature, txtPulserate,
                                 txtRespiratoryrate, txtO2Sat}) {
        if (field(box).isMarked())
            refused << &field(box);
    }
    if (ui::refusesAtSave(refused))
        return;
    // A box of blanks is a blank box: it is read, and saved, as nothing.
    const auto blank = [](const QLineEdit *box) { return box->text().trimmed().isEmpty(); };
    if (!modStart::VSAllowINC) {
        if (blank(txtBloodPressure[0]) || blank(txtBloodPressure[1])) {
            ui::MsgBox(QStringLiteral("Please enter blood pressure."), ui::vbCritical, kNotification);
            return;
        }
        if (blank(txtTemperature)) {
            ui::MsgBox(QStringLiteral("Please enter body temperature."), ui::vbCritical, kNotification);
            txtTemperature->setFocus();
            return;
        }
        if (blank(txtRespiratoryrate)) {
            ui::MsgBox(QStringLiteral("Please enter respiratory rate."), ui::vbCritical, kNotification);
            txtRespiratoryrate->setFocus();
            return;
        }
    }
    // A pressure left empty was judged above; one stored earlier and left
    // as it was stands against the hospital's bounds as it stands.
    if (typed(txtBloodPressure[0]) && written(txtBloodPressure[0]).value_or(0) > settings.SystolicMax()) {
        ui::MsgBox(QStringLiteral("Please verify the Systolic. It must be equal or lesser than ") +
                       number(settings.SystolicMax()) + QStringLiteral("."),
                   ui::vbCritical, kNotification);
        txtBloodPressure[0]->setFocus();
        return;
    }
    if (typed(txtBloodPressure[1]) && written(txtBloodPressure[1]).value_or(0) < settings.DiastolicMin()) {
        ui::MsgBox(QStringLiteral("Please verify the Diastolic. It must be equal or greater than ") +
                       number(settings.DiastolicMin()) + QStringLiteral("."),
                   ui::vbCritical, kNotification);
        txtBloodPressure[1]->setFocus();
        return;
    }
    // The tests of Enter hold for values typed without it too, and a box
    // holding anything must hold a number in its range: only a box left
    // empty was judged above (pulse and saturation are never required).
    if (typed(txtBloodPressure[0]) && !testSystolic(false))
        return;
    if (typed(txtBloodPressure[1]) && !testDiastolic(false))
        return;
    if (typed(txtTemperature) && !testTemperature(false))
        return;
    if (typed(txtPulserate) && !testPulse(false))
        return;
    if (typed(txtRespiratoryrate) && !testRespiratory(false))
        return;
    if (typed(txtO2Sat) && !testOxygen(false))
        return;

    const QString bloodPressure =
        savedText(txtBloodPressure[0]).trimmed() + QStringLiteral("/") + savedText(txtBloodPressure[1]).trimmed();
    const QString protocol = cmbProfile->currentText();
    const QString protocolNumber = cmbProfile->currentData().toString();

    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Unable to continue this transaction. ") + kCrLf +
                          QStringLiteral("Are you sure you want to SAVE VITAL SIGNS?"),
         .retryTitle = kConfirmation});
    if (!signer)
        return;

    // A failing write is rolled back whole: the boxes and the mode stay for
    // another try. One lost on its way back may have been kept: the list is
    // read again at once, and the next Save asks first.
    if (!writeEntry(bloodPressure, protocol, protocolNumber, *signer)) {
        // The entry she corrected was deleted at another station: nothing
        // was written, her boxes and their time stay as a new entry for her
        // next Save, and the list shows what the database holds.
        ui::MsgBox(RecordSave::correctedEntryGoneText(), ui::vbInformation, kNotification);
        EditVitalSignTransNum.clear();
        cmdCancelEditVitalSigns->hide();
        cmdEditVitalSigns->show();
        cmdDeleteVitalSign->show();
        ListVitalSigns();
        return;
    }
    clearEntryBoxes();
    EntryRemarks.clear();
    setRemarksLink();
    txtBloodPressure[0]->setFocus();
}

bool VitalSignsTab::writeEntry(const QString &bloodPressure, const QString &protocol, const QString &protocolNumber,
                               const modUserChecks::Signer &signer)
{
    const bool withRemarks = modStart::Parameters().EnableVitalRemarks3();
    const QString &idNum = m_patient.IdNum;
    const QString moment = momentTaken();
    const QString &nurse = signer.code;
    db::Connection &connection = db::shared();
    if (EditVitalSignTransNum.isEmpty()) {
        // A new entry writes over nothing read.
        m_work.forgetAsRead(m_writeEntry);
        m_writeEntry.run(connection, [&] {
            QVariantList arguments{idNum,
                                   moment,
                                   bloodPressure,
                                   savedText(txtTemperature),
                                   savedText(txtPulserate),
                                   savedText(txtRespiratoryrate),
                                   nurse,
                                   savedText(txtO2Sat),
                                   protocol,
                                   protocolNumber,
                                   QStringLiteral("DONE"),
                                   QString()};
            if (withRemarks)
                arguments << EntryRemarks;
            connection.callProcedure(QStringLiteral("STATION..Nurse_UpdateVitalSigns"), arguments);
            connection.callProcedure(QStringLiteral("STATION..sp_Update_MarkerForMonitor"),
                                     {idNum, bloodPressure, savedText(txtTemperature), savedText(txtPulserate),
                                      savedText(txtRespiratoryrate), nurse, protocol, protocolNumber, QStringLiteral("DONE")});
        });
        return true;
    }
    // The correction, its remarks and its log line go as one save in one
    // trip. It goes only over the entry as Edit read it (held for the
    // save): corrected or deleted at another station since, it is refused
    // before anything is written, and the nurse is told which. The update
    // still finds its entry by key, so that the log holds only what was
    // stored.
    db::Batch save(connection);
    save.addOrRefuse({QStringLiteral("UPDATE STATION..tbNurseVitalSigns SET TRANSDATE = ?, BP = ?, TEMPERATURE = ?, "
                                     "PULSERATE = ?, RESPRATE = ?, NInitial = ?, O2Sat = ?, Protocol = ?, "
                                     "ProcItemID = ? WHERE TransNum = ? AND IDNUM = ?"),
                      {moment, bloodPressure, savedText(txtTemperature), savedText(txtPulserate),
                       savedText(txtRespiratoryrate), nurse, savedText(txtO2Sat), protocol, protocolNumber,
                       EditVitalSignTransNum, idNum}},
                     RecordSave::correctedEntryGoneText());
    if (withRemarks)
        save.add(QStringLiteral("UPDATE STATION..tbNurseVitalSigns SET Remarks3 = ? WHERE TransNum = ? AND IDNUM = ?"),
                 {EntryRemarks, EditVitalSignTransNum, idNum});
    const QStringList pieces{EditVitalSignTransNum,
                             moment,
                             bloodPressure,
                             savedText(txtTemperature),
                             savedText(txtPulserate),
                             savedText(txtRespiratoryrate),
                             savedText(txtO2Sat),
                             protocol,
                             protocolNumber,
                             EntryRemarks};
    save.add(modStart::StationLogRow(idNum, QStringLiteral("UPDATE VITAL SIGNS: ") + pieces.join(u';'), nurse,
                                     modStart::StationID));
    return !m_writeEntry.run(connection, save).refusal;
}

void VitalSignsTab::lblBp_Click()
{
    if (const std::optional<QString> remarks = frmVitalsSignsRemarks::ask(EntryRemarks))
        EntryRemarks = *remarks;
    // Remarks given turn the link to viewing; remarks cleared leave it as it
    // was, since the nurse may still be reading them back.
    if (!EntryRemarks.isEmpty())
        lblRemarks->setText(QStringLiteral(" View Remarks"));
}

void VitalSignsTab::tmrRefresh_Timer()
{
    // The server's clock is read off the window's thread, so that a minute
    // spent behind another program's lock never holds the nurse's typing;
    // a minute the database does not answer keeps the time shown. The time
    // is the entry's of the patient shown when it was asked.
    m_work.readInBackground<QDateTime>(
        QStringLiteral("frmFinal.tmrRefresh"), [this] { return QVariant(m_patient.IdNum); },
        [] { return modStart::ReadServerDate(); },
        [this](const QDateTime &now) { showServerTime(now); });
}

void VitalSignsTab::showServerTime(const QDateTime &now)
{
    // The tick's time goes to the boxes only: the program's ServerDate is
    // the clock as the nurse's own clicks last read it, which an answer
    // that comes back later (read before her click, shown after it) must
    // not move back. The boxes move on from it, date and time together;
    // an entry being corrected keeps its own moment, and so does one the
    // nurse set herself.
    nowVitalSigns->follow(now);
}

// ---- The list

void VitalSignsTab::Get_VitalSigns()
{
    StartNewEntry();
    ListVitalSigns();
}

void VitalSignsTab::StartNewEntry()
{
    const bool correctable = modStart::AllowEditDeleteVitalSigns;
    EditVitalSignTransNum.clear();
    cmdCancelEditVitalSigns->hide();
    cmbProfile->setCurrentIndex(-1);
    clearEntryBoxes();
    modStart::GetServerDateUnlessJustRead();
    nowVitalSigns->restart(modStart::ServerDate);
    cmdEditVitalSigns->setVisible(correctable);
    cmdDeleteVitalSign->setVisible(correctable);
    EntryRemarks.clear();
    setRemarksLink();
    EditVitalSignTransNum.clear();
    leaveGuard->markClean();
}

void VitalSignsTab::ListVitalSigns()
{
    const bool correctable = modStart::AllowEditDeleteVitalSigns;
    ui::FlexGrid &grid = *mshflexProcessed;
    // Read again (a save, a deletion, a refresh), the list keeps the entry
    // she chose by its transaction number, wherever it now stands.
    ui::KeptChoice kept(grid, ui::FlexGrid::keyColumns({ColVitalsTransNum}));
    grid.Clear();
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("  |<Date / Time         |<BP      |<Temp. |<R.R |<P.R  |<O.S. |<Encoder |< |< |< "
                                        "|< |<ScheduleTime|<Transaction Number"));
    grid.setColWidth(0, 1);
    const int base = grid.ColWidth(0);
    const int widths[] = {1900, 800, 600, 525, 450, 450, 1700, 0, 0, 0, 0, 1900};
    for (int col = 1; col <= 12; ++col)
        grid.setColWidth(col, base + widths[col - 1]);
    grid.setColWidth(ColVitalsTransNum, 0);

    db::Recordset rows = requestActivity().GetRequests(db::shared().connectionString(), m_patient.IdNum, QStringLiteral("4"));
    // Drawn once filled, so that the columns widen to the texts they hold.
    grid.setRedraw(false);
    const auto drawWhenFilled = qScopeGuard([&grid] { grid.setRedraw(true); });
    for (; !rows.eof(); rows.moveNext()) {
        // Each entry takes the empty last row, and a new empty row follows.
        const int row = grid.Rows() - 1;
        for (int col = 1; col <= 12; ++col)
            grid.setTextMatrix(row, col, rows.field(QLatin1String(kListFields[col - 1])).toString());
        if (correctable)
            grid.setTextMatrix(row, ColVitalsTransNum, rows.field(QStringLiteral("TransNum")).toString());
        grid.setRows(grid.Rows() + 1);
    }
}

db::HeldRows VitalSignsTab::heldEntry(const QString &transNum) const
{
    QStringList columns{QStringLiteral("TRANSDATE"), QStringLiteral("BP"),        QStringLiteral("TEMPERATURE"),
                        QStringLiteral("PULSERATE"), QStringLiteral("RESPRATE"),  QStringLiteral("O2Sat"),
                        QStringLiteral("NInitial"),  QStringLiteral("Protocol"),  QStringLiteral("ProcItemID")};
    if (modStart::Parameters().EnableVitalRemarks3())
        columns << QStringLiteral("Remarks3");
    return {.subject = QStringLiteral("This vital signs entry"),
            .table = QStringLiteral("STATION..tbNurseVitalSigns"),
            .columns = columns,
            .where = QStringLiteral("TransNum = ? AND IDNUM = ?"),
            .values = {transNum, m_patient.IdNum},
            .who = QStringLiteral("NInitial")};
}

bool VitalSignsTab::IsOwnVitalSign(const QString &transNum, const QString &idNum, const QString &employeeId)
{
    // A read that fails goes to the boundary, which says the database did
    // not answer: counted as another nurse's entry, it would tell her a
    // colleague's name for a busy server.
    return !db::shared()
                .query(QStringLiteral("Select TOP 1 1 FROM STATION..TBNURSEVITALSIGNS WHERE TRANSNUM = ? AND IDNUM = ? "
                                      "AND NInitial = ?"),
                       {transNum, idNum, employeeId})
                .eof();
}

void VitalSignsTab::cmdEditVitalSigns_Click()
{
    // The chosen entry takes the place of new vital signs typed and not
    // saved: asked first, and Enter keeps them. The empty last row replaces
    // nothing.
    // Her entry as she chose it: none when a reread took it from the list,
    // and nothing opens.
    const int row = mshflexProcessed->chosenRow();
    if (row < 1)
        return;
    const bool listed = !mshflexProcessed->TextMatrix(row, ColVitalsTransNum).isEmpty();
    if (listed && !leaveGuard->mayDrop(QStringLiteral("The vital signs entered and not saved will be replaced by the chosen entry. "
                                            "Do you want to continue?"),
                             kConfirmation))
        return;
    EditEntry();
}

bool VitalSignsTab::openEntry(const QString &transNum)
{
    // The correction goes only over the entry as read here, and its
    // boxes show that very answer, not the list's cells.
    const db::Recordset entry = m_work.readAsRead(m_writeEntry, db::AsRead(heldEntry(transNum)));
    if (entry.eof()) {
        m_work.forgetAsRead(m_writeEntry);
        return false;
    }
    const int protocolNumber = entry.text(QStringLiteral("ProcItemID")).trimmed().toInt();
    if (protocolNumber < 1 || protocolNumber > protocols().size())
        throw db::DbError(QStringLiteral("The entry's monitoring protocol ") + entry.text(QStringLiteral("ProcItemID")) +
                              QStringLiteral(" is not one of the six."),
                          QStringLiteral("frmFinal.cmdEditVitalSigns_Click"));
    EditVitalSignTransNum = transNum;
    cmdCancelEditVitalSigns->show();
    cmdDeleteVitalSign->hide();
    cmdEditVitalSigns->hide();
    cmbProfile->setCurrentIndex(protocolNumber - 1);
    const QString bloodPressure = entry.text(QStringLiteral("BP"));
    const qsizetype slash = bloodPressure.indexOf(u'/');
    // The set shows as it was stored: a value the kinds would not take
    // stands until the nurse changes it.
    field(txtBloodPressure[0]).setStored(slash < 0 ? QString() : bloodPressure.left(slash));
    field(txtBloodPressure[1]).setStored(slash < 0 ? bloodPressure : bloodPressure.mid(slash + 1));
    field(txtTemperature).setStored(entry.text(QStringLiteral("TEMPERATURE")));
    field(txtRespiratoryrate).setStored(entry.text(QStringLiteral("RESPRATE")));
    field(txtPulserate).setStored(entry.text(QStringLiteral("PULSERATE")));
    field(txtO2Sat).setStored(entry.text(QStringLiteral("O2Sat")));
    nowVitalSigns->hold(lookups::toDateTime(entry.field(QStringLiteral("TRANSDATE"))));
    if (modStart::Parameters().EnableVitalRemarks3()) {
        EntryRemarks = entry.text(QStringLiteral("Remarks3"));
        setRemarksLink();
    }
    return true;
}

void VitalSignsTab::EditEntry()
{
    ui::FlexGrid &grid = *mshflexProcessed;
    const int row = grid.chosenRow();
    if (row < 1)
        return;
    const QString transNum = grid.TextMatrix(row, ColVitalsTransNum);
    if (modStart::EditVSByAuthor) {
        const QString nurse = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
        if (!IsOwnVitalSign(transNum, m_patient.IdNum, nurse)) {
            ui::MsgBox(QStringLiteral("Sorry, only Mr./Ms. ") + grid.TextMatrix(row, ColEncoder) +
                           QStringLiteral(" may edit this patient's vital signs."),
                       ui::vbInformation, kNotification);
            return;
        }
    }
    if (!transNum.isEmpty() && !openEntry(transNum)) {
        ui::MsgBox(RecordSave::entryGoneAtEditText(), ui::vbInformation, kNotification);
        ListVitalSigns();
        return;
    }
    // The entry as stored is what its correction starts from; the empty
    // last row leaves what is typed as it was.
    if (!transNum.isEmpty())
        leaveGuard->markClean();
}

void VitalSignsTab::cmdCancelEditVitalSigns_Click()
{
    // Asked only over a changed correction, Enter keeping it.
    if (!leaveGuard->mayDrop(QStringLiteral("Are you sure you want to cancel editing this patient's vital signs?"),
                             kConfirmation))
        return;
    EditVitalSignTransNum.clear();
    cmdCancelEditVitalSigns->hide();
    cmdEditVitalSigns->show();
    cmdDeleteVitalSign->show();
    cmbProfile->setCurrentIndex(-1);
    clearEntryBoxes();
    EntryRemarks.clear();
    setRemarksLink();
    modStart::GetServerDate();
    nowVitalSigns->restart(modStart::ServerDate);
    leaveGuard->markClean();
}

void VitalSignsTab::cmdDeleteVitalSign_Click()
{
    // The list reloads after a deletion and empties the entry panel: new
    // vital signs typed and not saved are asked about first.
    // Her entry as she chose it: none when a reread took it from the list.
    const int row = mshflexProcessed->chosenRow();
    if (row < 1 || mshflexProcessed->TextMatrix(row, ColVitalsTransNum).isEmpty())
        return;
    if (!leaveGuard->mayDrop(QStringLiteral("The vital signs entered and not saved will be cleared. "
                                            "Do you want to continue?"),
                             kConfirmation))
        return;
    DeleteEntry();
}

void VitalSignsTab::DeleteEntry()
{
    ui::FlexGrid &grid = *mshflexProcessed;
    const int row = grid.chosenRow();
    const QString transNum = grid.TextMatrix(row, ColVitalsTransNum);
    if (row < 1 || transNum.isEmpty())
        return;
    const QString details = QStringLiteral("Are you sure to delete this patient's vital signs? Click Yes to  permanently "
                                           "delete this record.") +
                            kCrLf + kCrLf + QStringLiteral("Details of the vital signs you are about to delete: ") +
                            kCrLf + kCrLf + QStringLiteral("Date/Time Entered: ") + grid.TextMatrix(row, ColDateTime) +
                            kCrLf + QStringLiteral("Blood Pressure: ") + grid.TextMatrix(row, ColBloodPressure) + kCrLf +
                            QStringLiteral("Temperature: ") + grid.TextMatrix(row, ColTemperature) + kCrLf +
                            QStringLiteral("Respiratory Rate: ") + grid.TextMatrix(row, ColRespiratory) + kCrLf +
                            QStringLiteral("Pulse Rate: ") + grid.TextMatrix(row, ColPulse) + kCrLf +
                            QStringLiteral("Oxygen Saturation: ") + grid.TextMatrix(row, ColOxygen) + kCrLf +
                            QStringLiteral("Monitoring Protocol: ") + grid.TextMatrix(row, ColProtocol) + kCrLf;
    if (ui::MsgBox(details, ui::vbQuestion | ui::vbYesNo, kConfirmation) != ui::vbYes)
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    if (modStart::EditVSByAuthor && !IsOwnVitalSign(transNum, m_patient.IdNum, signer->code)) {
        ui::MsgBox(QStringLiteral("Sorry, only Mr./Ms. ") + grid.TextMatrix(row, ColEncoder) +
                       QStringLiteral(" may delete this patient's vital signs."),
                   ui::vbInformation, kNotification);
        return;
    }
    // The entry and its log line go together or not at all. The list may be
    // older than the table (a deletion kept whose answer or list was lost on
    // its way back, another station's): an entry already gone writes no log
    // line, and the nurse is told so.
    db::Connection &connection = db::shared();
    db::Batch remove(connection);
    remove.addOrRefuse({QStringLiteral("DELETE STATION..TBNURSEVITALSIGNS WHERE TransNum = ?"), {transNum}},
                       QStringLiteral("This vital signs entry has already been deleted. Nothing was changed."));
    remove.add(modStart::StationLogRow(m_patient.IdNum, QStringLiteral("DELETE VITAL SIGNS: ") + transNum, signer->code,
                                       modStart::StationID));
    if (const db::SaveAnswer answer = m_deleteEntry.run(connection, remove); answer.refusal) {
        ui::MsgBox(*answer.refusal, ui::vbInformation, kNotification);
        Get_VitalSigns();
        return;
    }
}

void VitalSignsTab::cmdPrintVitalSigns_Click()
{
    PrintEntries();
}

void VitalSignsTab::PrintEntries()
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\Vital Signs.rpt"),
                         {m_patient.IdNum, m_patient.DisplayName(), admittedText(m_patient), m_patient.IdNum,
                          m_patient.HospNum, m_patient.RoomID, m_patient.Sex, m_patient.Age});
    modStart::ShowReport(false, QStringLiteral("Vital Signs"), false, false);
}

void VitalSignsTab::cmdVitalExit_Click(int index)
{
    // Refresh empties the entry panel: an entry typed and not saved is
    // asked about first, and No keeps it.
    if (index == 1 && leaveGuard->mayLeave())
        Get_VitalSigns();
}

void VitalSignsTab::Shown()
{
    // Coming back to the tab reloads it and empties the entry panel: an
    // entry typed and not saved is asked about first, and No keeps it (the
    // list then as it was).
    if (!leaveGuard->mayLeave())
        return;
    // The date of entry is today by the server's clock, never later, and
    // today moves at midnight (the boxes' own clock).
    Get_VitalSigns();
}

void VitalSignsTab::ApplySettings()
{
    const bool remarks = modStart::Parameters().EnableVitalRemarks3();
    lblRemarksCaption->setVisible(remarks);
    lblRemarks->setVisible(remarks);
}
