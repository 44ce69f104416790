/*
 * Shows, loads and validates one patient's discharge order; the load is the centre of the code.
 * The constructor builds the controls and wires them but reads no order: the patient has to be set
 * before the Load signal runs Form_Load, which starts again from the patient each time. Form_Load
 * asks Check_Notice for a stored order. If there is one, its fields fill the form; if not, the
 * admission's history and the server's date do. The status Check_Notice keeps then feeds the
 * one-second timer, and the operation box's enabled state serves the option handlers as their
 * memory of "Yes" or "No".
 */
#include "discharge/frmHBPS.h"

#include "discharge/DischargeOrderFrame.h"
#include "discharge/DischargeOrderSteps.h"
#include "discharge/DischargeQueries.h"
#include "discharge/HeldOpening.h"

#include "components/KeyPress.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/StandInFunctions.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>

#include <stdexcept>

namespace {

using dischargeOrder::kButtonFace;
using dischargeOrder::kLightGrey;
using dischargeOrder::kRed;
using dischargeOrder::kWhite;
using dischargeOrder::kWindow;
using dischargeOrder::timestampText;

/// A date the database sent: a date value, or its text on the stand-in.
QDateTime dateOf(const QVariant &value)
{
    // Null, a date value and text are told apart in this order, and a failure is never thrown from
    // here: null or unreadable text gives an invalid QDateTime, so callers test isValid() before
    // they use the result.
    if (value.isNull())
        return {};
    // A plain date has no time of its own and becomes midnight of that day.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return value.toDateTime();
    const auto parsed = db::parseSqlDateTime(value.toString().trimmed());
    return parsed ? *parsed : QDateTime();
}

using dischargeOrder::makeTextBox;
using dischargeOrder::makeDatePicker;

} // namespace

// The number is 64 bits wide because the system colours do not fit a signed 32-bit integer:
// 0x80000005 is 2147483653, above the limit of 2147483647.
void frmHBPS::setBackground(QWidget *box, qint64 number)
{
    dischargeOrder::setBoxBackground(box, number);
}

void frmHBPS::setCaptionColor(QGroupBox *frame, qint64 number)
{
    dischargeOrder::setCaptionColor(frame, number);
}

// The order of the steps matters. The frame and the checklist are given the control pointers by
// value, so buildControls must have filled them first; before it they are all null. The handlers
// come after both helpers, since the picker rules and the clock call through m_frame.
frmHBPS::frmHBPS(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHBPS"));
    setWindowTitle(QStringLiteral("Discharge Order"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    m_frame = std::make_unique<dischargeOrder::DischargeOrderFrame>(
        dischargeOrder::DischargeOrderFrame::Buttons{Command1[0], Command1[1], cmdRevoke}, statusTable());
    m_checkList = std::make_unique<dischargeOrder::BillingCheckList>(
        dischargeOrder::BillingCheckList::Controls{fraCheckList, mshFlexCheckList, txtRemarks});
    layOut();
    connectHandlers();
    // The order she saves or sends relies on billing not having taken it,
    // nor revoked it, since she read it: asked again inside the save.
    for (const ui::WindowWork::Save *save : {&m_saveOrder, &m_sendOrder})
        m_work.relyOn(*save, [this] { return dischargeOrder::relied(noticeConditions()); });
    // Shown what is stored now after another station's change: the order is
    // read again, as at its opening.
    m_work.follow({.readAgain = [this] { Form_Load(); }});
    // The typed diagnosis, operation, fees, remarks, options, dates and
    // checklist ask before Close, Escape or the window's X drops them.
    guardUnsavedWork({[this] {
                          // The snapshot covers the inputs listed here and no others. An input
                          // added to the form has to join the list too, or a change to it would be
                          // dropped on closing without the question.
                          return QVariant(ui::typedValues(
                              {txtMedDiagnosis, txtOperation, txtMedicalFees, txtRemarks, chkNoPF, optWithOperation[0],
                               optWithOperation[1], optCovid[0], optCovid[1], optCovid[2], dtpOrder, dtpOrderTime, dtpBill,
                               dtpOperation, dtpOperTime, mshFlexCheckList}));
                      },
                      ui::unsavedEntryQuestion()});
}

// Sets the name along with the patient, so a different name given through SetPxName has to come
// after this call, or it is overwritten.
void frmHBPS::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
    m_name = patient.DisplayName();
}

// Creates the controls in the state of an order without an operation and without a notice. The
// defaults set here run no handler, as connectHandlers comes later. The timers are only made, not
// started: Form_Load starts them once the order has been read.
void frmHBPS::buildControls()
{
    fraDiagnosis = ui::make<QGroupBox>(this, "fraDiagnosis", QStringLiteral("Final Diagnosis"));
    txtMedDiagnosis = makeTextBox(this, "txtMedDiagnosis", 72, true);

    fraDcrInfo = ui::make<QGroupBox>(this, "fraDcrInfo", QStringLiteral("Discharge Information"));
    dtpOrder = makeDatePicker(this, "dtpOrder", "MM/dd/yyyy");
    dtpOrderTime = makeDatePicker(this, "dtpOrderTime", "hh:mm:ss tt");
    lblAuto = ui::make<QLabel>(this, "lblAuto", QStringLiteral(" Auto (Server Time)"));
    lblAuto->hide();
    dtpBill = makeDatePicker(this, "dtpBill", "MM/dd/yyyy");
    Label4 = ui::make<QLabel>(this, "Label4", QStringLiteral("With Operation?"));
    optWithOperation[0] = ui::make<QRadioButton>(this, "optWithOperation(0)", QStringLiteral("Yes"));
    optWithOperation[1] = ui::make<QRadioButton>(this, "optWithOperation(1)", QStringLiteral("No"));
    // The group makes the two options exclusive, so checking one in code unchecks the other. The
    // load and the click handler count on this and only ever set the option they want.
    m_operationGroup = new QButtonGroup(this);
    m_operationGroup->addButton(optWithOperation[0], 0);
    m_operationGroup->addButton(optWithOperation[1], 1);
    optWithOperation[1]->setChecked(true);

    fraOperation = ui::make<QGroupBox>(this, "fraOperation", QStringLiteral("Operation Information"));
    txtOperation = makeTextBox(this, "txtOperation", 52, true);
    // Closed and grey to match the "No" checked above; setOperationEnabled later changes the box
    // and its two pickers together.
    txtOperation->setEnabled(false);
    setBackground(txtOperation, kLightGrey);
    dtpOperation = makeDatePicker(this, "dtpOperation", "MM/dd/yyyy");
    dtpOperTime = makeDatePicker(this, "dtpOperTime", "hh:mm:ss tt");

    fraMedicalFee = ui::make<QGroupBox>(this, "fraMedicalFee", QStringLiteral("Medical Fees"));
    lblMed = ui::make<QLabel>(this, "lblMed",
                              QStringLiteral("Doctor Name") + QString(55, u' ') + QStringLiteral("Amount"));
    txtMedicalFees = makeTextBox(this, "txtMedicalFees", 96, true);
    chkNoPF = ui::make<QCheckBox>(this, "chkNoPF", QStringLiteral("No Medical Fees"));
    chkNoPF->setEnabled(false);

    fraRemarks = ui::make<QGroupBox>(this, "fraRemarks", QStringLiteral("Remarks"));
    txtRemarks = makeTextBox(this, "txtRemarks", 60, true);

    frCovid = ui::make<QGroupBox>(this, "frCovid", QStringLiteral("Covid"));
    const char *const covidCaptions[] = {"Covid-19 only", "Covid-19 w/ other diagnosis", "Non Covid-19 related"};
    m_covidGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optCovid[i] = ui::make<QRadioButton>(this, QStringLiteral("optCovid(%1)").arg(i),
                                             QLatin1String(covidCaptions[i]));
        m_covidGroup->addButton(optCovid[i], i);
    }
    optCovid[2]->setChecked(true);

    fraCheckList = ui::make<QGroupBox>(this, "fraCheckList", QStringLiteral("Billing Checklist"));
    mshFlexCheckList = ui::make<ui::FlexGrid>(this, "mshFlexCheckList");
    mshFlexCheckList->setMinimumSize(260, 150);
    // The pictures go in by rising number so that a position in the list equals the picture's
    // number: ListImage(2) is picture(2), the checked mark of the legend, and ListImage(3) is
    // picture(3), the pending one.
    for (int picture = 1; picture <= 3; ++picture)
        ImageList1.add(dischargeOrder::BillingCheckList::picture(picture));
    imgLegend[0] = ui::make<QLabel>(this, "imgLegend(0)");
    imgLegend[0]->setPixmap(ImageList1.ListImage(2));
    imgLegend[1] = ui::make<QLabel>(this, "imgLegend(1)");
    imgLegend[1]->setPixmap(ImageList1.ListImage(3));
    lblMessage[0] = ui::make<QLabel>(this, "lblMessage(0)", QStringLiteral("Guideline: Click on the item to Select/Unselect"));
    lblMessage[1] = ui::make<QLabel>(this, "lblMessage(1)", QStringLiteral("Checked/Done"));
    lblMessage[2] = ui::make<QLabel>(this, "lblMessage(2)", QStringLiteral("Pending"));
    lblMessage[3] = ui::make<QLabel>(this, "lblMessage(3)", QStringLiteral("LEGEND:"));

    btnDischargeMedication = ui::make<QPushButton>(this, "btnDischargeMedication",
                                                   QStringLiteral("Discharge Instructions and Medications Sheet/Home Care Plan"));
    cmdAddPP = ui::make<QPushButton>(this, "cmdAddPP", QStringLiteral("Add Patient Problem"));
    cmdSplitCharges = ui::make<QPushButton>(this, "cmdSplitCharges", QStringLiteral("Split Charges"));
    cmdAddPP->hide();
    cmdSplitCharges->hide();
    Command1[0] = ui::make<QPushButton>(this, "Command1(0)", QStringLiteral("&Save"));
    Command1[1] = ui::make<QPushButton>(this, "Command1(1)", QStringLiteral("Send Final Discharge Order to Billing"));
    Command1[2] = ui::make<QPushButton>(this, "Command1(2)", QStringLiteral("Close"));
    cmdRevoke = ui::make<QPushButton>(this, "cmdRevoke", QStringLiteral("Revoke Discharge Order"));
    cmdRevoke->setEnabled(false);
    // Without this, Enter pressed in a dialog's field could press one of these buttons, and among
    // them are the save, the send and the revoke.
    for (QPushButton *button : {Command1[0], Command1[1], Command1[2], cmdRevoke, btnDischargeMedication})
        button->setAutoDefault(false);

    lblServerDateTime = ui::make<QLabel>(this, "lblServerDateTime");
    StatusBar1 = dischargeOrder::makeStatusBar(this);

    Timer1 = ui::make<QTimer>(this, "Timer1");
    tmrServerDateTime = ui::make<QTimer>(this, "tmrServerDateTime");
    tmrServerDateTime->setInterval(1000);
}

void frmHBPS::layOut()
{
    using namespace ui::layout;
    Column {
        Row {
            grow(Column {
                Group(fraDiagnosis, Column { txtMedDiagnosis }),
                Group(fraDcrInfo, Grid {
                    QStringLiteral("Date Ordered"), dtpOrder, QStringLiteral("Time Ordered"), dtpOrderTime, lblAuto, br,
                    QStringLiteral("Bill Up To"), dtpBill, Label4, optWithOperation[0], optWithOperation[1], br,
                }),
                Group(fraOperation, Grid {
                    QStringLiteral("Operation Procedure "), span(3, txtOperation), br,
                    QStringLiteral("Operation Date"), dtpOperation, QStringLiteral("Operation Time"), dtpOperTime, br,
                }),
                Group(fraMedicalFee, Column { lblMed, txtMedicalFees, Row { chkNoPF, st } }),
                Group(fraRemarks, Column { txtRemarks }),
            }),
            Column {
                Group(frCovid, Column { optCovid[0], optCovid[1], optCovid[2] }),
                grow(Group(fraCheckList, Column {
                    lblMessage[0], grow(mshFlexCheckList),
                    Row { lblMessage[3], imgLegend[0], lblMessage[1], imgLegend[1], lblMessage[2], st },
                })),
                btnDischargeMedication,
                Row { cmdAddPP, cmdSplitCharges },
            },
        },
        Row { Command1[0], Command1[1], cmdRevoke, st, Command1[2] },
        Row { lblServerDateTime, st },
        StatusBar1,
    }.attachTo(this);
}

// The option buttons and the check box are wired to clicked, which Qt emits for the user's click
// and not for setChecked. With toggled, the load's own setChecked would run
// optWithOperation_Click, which empties the operation text just filled in.
void frmHBPS::connectHandlers()
{
    ui::connect(this, &ui::Form::Load, this, &frmHBPS::Form_Load);
    // Activation runs the clock's handler too, so the server time need not wait for the first tick
    // a second later.
    ui::connect(this, &ui::Form::Activate, this, &frmHBPS::tmrServerDateTime_Timer);
    ui::connect(Timer1, &QTimer::timeout, this, &frmHBPS::Timer1_Timer);
    ui::connect(tmrServerDateTime, &QTimer::timeout, this, &frmHBPS::tmrServerDateTime_Timer);
    for (int i = 0; i < 2; ++i)
        ui::connect(optWithOperation[i], &QRadioButton::clicked, this, [this, i] { optWithOperation_Click(i); },
                    QStringLiteral("frmHBPS.optWithOperation_Click"));
    for (int i = 0; i < 3; ++i)
        ui::connect(optCovid[i], &QRadioButton::clicked, this, [this, i] { optCovid_Click(i); },
                    QStringLiteral("frmHBPS.optCovid_Click"));
    // A change runs the picker's range rule, and so does leaving it.
    const std::pair<ui::DatePicker *, void (frmHBPS::*)()> ranged[] = {
        {dtpOrder, &frmHBPS::dtpOrder_Validate},
        {dtpBill, &frmHBPS::dtpBill_Validate},
        {dtpOperation, &frmHBPS::dtpOperation_Validate},
    };
    for (const auto &[picker, rule] : ranged) {
        ui::connect(picker, &ui::DatePicker::Change, this, rule);
        ui::connect(picker, &QDateTimeEdit::editingFinished, this, rule);
    }
    for (int i = 0; i < 3; ++i)
        ui::connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); },
                    QStringLiteral("frmHBPS.Command1_Click"));
    ui::connect(cmdRevoke, &QPushButton::clicked, this, &frmHBPS::cmdRevoke_Click);
    ui::connect(chkNoPF, &QCheckBox::clicked, this, &frmHBPS::chkNoPF_Click);
    ui::connect(btnDischargeMedication, &QPushButton::clicked, this, &frmHBPS::btnDischargeMedication_Click);
    ui::connect(cmdAddPP, &QPushButton::clicked, this, &frmHBPS::cmdAddPP_Click);
    ui::connect(cmdSplitCharges, &QPushButton::clicked, this, &frmHBPS::cmdSplitCharges_Click);
    ui::connect(mshFlexCheckList, &ui::FlexGrid::Click, this, &frmHBPS::mshFlexCheckList_Click);

    // Typed text ends up between quotes in the hospital's statements: the
    // apostrophe never reaches a box.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    for (QPlainTextEdit *box : {txtMedDiagnosis, txtMedicalFees, txtOperation, txtRemarks})
        upperCaseKeys(box);
}

// The handler changes the key through its reference. The setting is read at every key press, so a
// change to it holds from the next key on. Where no shared helper exists, a temporary KeyPress
// does the same conversion.
void frmHBPS::upperCaseKeys(QPlainTextEdit *box)
{
    ui::connect(ui::KeyHook::on(box), &ui::KeyHook::KeyPress, this, [](int &keyAscii) {
        if (modStart::Parameters().DisableAutoUCaseHBPS())
            return;
        keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii)
                                            : KeyPress().AllUppers(keyAscii);
    }, QStringLiteral("frmHBPS.KeyPress"));
}

// Runs at the opening and again whenever m_work asks for a fresh read, so it first resets what an
// earlier run or the nurse may have changed. Any std::exception on the way ends the load through
// showLoadFailure; the steps after the failing one, the starting of the timers among them, are
// then skipped.
void frmHBPS::Form_Load()
{
    try {
        StatusBar1->setPanel(4, QString());
        StatusBar1->setPanel(6, QString());
        setOperationEnabled(false, kLightGrey);

        // The value is set by hand next to the button, because setChecked emits no click and
        // optCovid_Click would not run.
        CovidClass = QStringLiteral("2");
        optCovid[2]->setChecked(true);
        setWindowTitle(QStringLiteral("Discharge Order - ") + m_name);

        Command1[0]->setVisible(modStart::EnableSaveButtonDischargeOrder);
        if (modStart::isClearFinalDiag)
            setCaptionColor(fraDiagnosis, kRed);
        // The fee rule, the check box and the box are put back before Check_Notice, which reads
        // both the rule and the check box's visibility to decide whether a stored order had its
        // fees waived. Set afterwards, they would undo that waiver.
        RequireMedicalFees = modStart::RequireNurseMedicalFee;
        chkNoPF->setChecked(false);
        txtMedicalFees->setEnabled(true);
        setBackground(txtMedicalFees, kWindow);
        if (RequireMedicalFees) {
            setCaptionColor(fraMedicalFee, kRed);
            chkNoPF->hide();
        } else {
            chkNoPF->show();
            chkNoPF->setEnabled(true);
        }

        if (!modStart::PatientSearch)
            throw std::runtime_error("The patient-search component is not available.");
        clsAdmission &admission = modStart::PatientSearch->Admission();
        if (Check_Notice()) {
            // With a stored notice only the billing date is taken from the refreshed admission;
            // the texts and dates already in the form are the notice's and stay.
            admission.Refresh();
            const QDateTime billed = dateOf(admission.BillingDate());
            StatusBar1->setPanel(4, billed.isValid() ? timestampText(billed) : QString());
        } else {
            // The diagnosis and procedures as the doctors left them now, not
            // as they stood when the patient was opened.
            admission.Refresh();
            txtMedDiagnosis->setPlainText(admission.History().FinalDiagnosis);
            txtOperation->setPlainText(admission.History().Procedures);
            // Kept as the box gives it back, not as the history sent it: a text edit turns
            // "A\r\nB" into "A\nB", and a comparison with the raw text would take the untouched
            // text for something the nurse typed.
            m_filledOperation = txtOperation->toPlainText();
            txtMedicalFees->setPlainText(GetHBPSMedicalFees(m_patient.IdNum));
            // The history's text alone decides the option for a new order: text that names an
            // operation checks index 0 and opens the operation fields, other text checks index 1
            // and leaves them closed.
            const bool operated = dischargeOrder::namesOperation(txtOperation->toPlainText());
            optWithOperation[operated ? 0 : 1]->setChecked(true);
            setOperationEnabled(operated, operated ? kWhite : kLightGrey);
            // Comes before the dates are set, since ServerDate is also the latest day allowed for
            // the operation below.
            modStart::GetServerDate();
            setNewOrderDates();
            if (operated) {
                const QString stored = GetHBPSOperationDate(m_patient.IdNum);
                // Empty or unreadable text leaves the pickers as setNewOrderDates set them.
                if (const auto when = db::parseSqlDateTime(stored); when && !stored.isEmpty()) {
                    // The limits are widened before the value is set, so that a past operation
                    // fits. With an admission on 3 March and a server date of 9 March, the range
                    // becomes 3 to 9 March and an operation on 5 March can be shown.
                    dtpOperation->setMinDate(admission.AdmissionDate().date());
                    dtpOperation->setMaxDate(modStart::ServerDate.date());
                    dtpOperation->setValue(when->date());
                    dtpOperTime->setTime(when->time());
                }
            }
        }

        const bool automatic = modStart::IsAutoSavingOfDischargeOrderDateTime;
        dtpOrder->setEnabled(!automatic);
        dtpOrderTime->setEnabled(!automatic);
        // Check_Notice has chosen ShowOrderTime. With automatic saving on, a new order shows the
        // label and hides the time picker, while a stored order shows its own time in a picker
        // that is disabled above. With automatic saving off, the picker shows in both cases.
        lblAuto->setVisible(!ShowOrderTime);
        lblAuto->setEnabled(!ShowOrderTime);
        dtpOrderTime->setVisible(ShowOrderTime);

        // Visibility is the hospital's setting, while the stored status governs whether the button
        // is enabled; the two are kept apart so that neither overrides the other.
        cmdRevoke->setVisible(!modStart::Parameters().NoRevokeDOrder());
        StatusBar1->setPanel(2, modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString());
        // Started only after Check_Notice has run, because each tick acts on the status kept
        // there.
        Timer1->setInterval(1000);
        Timer1->start();
        // Has to follow Check_Notice, which reads the checklist's items in the same trip as the
        // notice and keeps them in m_checkListItems.
        LoadBillingCheckList();
        fraMedicalFee->setVisible(!modStart::Parameters().HidePFFeeDischargeOrder());
        frCovid->setVisible(modStart::Parameters().ShowPatientProblemMenu());
        tmrServerDateTime->start();
    } catch (const std::exception &error) {
        // Reported, and the order closes: it cannot show what it could not read.
        showLoadFailure(error);
    }
}

// The message comes first and the closing is queued for the event loop. The queued call is bound
// to the form, so it is dropped if the form is destroyed before then.
void frmHBPS::showLoadFailure(const std::exception &error)
{
    modStart::ShowError(error);
    // The form cannot show an order it could not read: it closes once the
    // load has returned.
    QTimer::singleShot(0, this, [this] { close(); });
}

// Opens or closes the operation's text, date and time as one. It leaves the option buttons and the
// text alone, so callers set those themselves. The enabled state of txtOperation is also what
// optWithOperation_Click reads as the previous answer.
void frmHBPS::setOperationEnabled(bool on, qint64 background)
{
    dtpOperation->setEnabled(on);
    dtpOperTime->setEnabled(on);
    txtOperation->setEnabled(on);
    setBackground(txtOperation, background);
}

void frmHBPS::setNewOrderDates()
{
    dischargeOrder::DischargeOrderFrame::setNewOrderDates(dtpOrder, dtpOrderTime, dtpBill, dtpOperation, dtpOperTime);
}

// Each row gives a status letter and the locks for save, send and revoke, in the order the
// constructor hands over the buttons. "F", for example, closes save and send and opens revoke,
// while "R" opens only save. Keep leaves a button as it stands. The table is static, so the
// reference given to the frame stays valid as long as the program runs.
const dischargeOrder::StatusTable &frmHBPS::statusTable()
{
    using dischargeOrder::ButtonLock;
    // "S" is compared as stored; the other letters without regard to case.
    static const dischargeOrder::StatusTable table{
        {QStringLiteral("S"), false, ButtonLock::Keep, ButtonLock::Keep, ButtonLock::Keep, {}},
        {QStringLiteral("P"), true, ButtonLock::Disable, ButtonLock::Disable, ButtonLock::Disable, {}},
        {QStringLiteral("F"), true, ButtonLock::Disable, ButtonLock::Disable, ButtonLock::Enable, {}},
        {QStringLiteral("R"), true, ButtonLock::Enable, ButtonLock::Disable, ButtonLock::Disable, {}},
        {QString(), false, ButtonLock::Enable, ButtonLock::Enable, ButtonLock::Enable, {}},
    };
    return table;
}

// Reads the stored order and fills the form from it. The result tells Form_Load which source to
// use: on false no field has been filled, and the caller must supply the texts and dates itself.
bool frmHBPS::Check_Notice()
{
    // The notice as the save and the send write it back is what the order
    // shows, and the checklist the send writes rides in the same trip with
    // its items: both are held for them as shown, so that another station's
    // save or send, since or during the read, is not stored over unseen.
    const bool checkList = modStart::IsAllowBillingCheckListEntry;
    // The notice's rows stay first in the list, because their answer is picked out below as
    // held.at(0). They are held for both the save and the send; the checklist's rows are held for
    // the send alone.
    QList<discharge::WrittenBack> writtenBack{{{&m_saveOrder, &m_sendOrder}, dischargeOrder::noticeRows(m_patient.IdNum)}};
    if (checkList)
        writtenBack << discharge::WrittenBack{{&m_sendOrder}, dischargeOrder::billingCheckListRows(m_patient.IdNum)};
    // Dropped before the read, so that a read that fails, or one with the checklist switched off,
    // does not leave the items of an earlier opening behind.
    m_checkListItems.reset();
    const discharge::OpeningAnswers opening = discharge::readOpening(
        m_work, writtenBack,
        [&](db::Batch &batch) {
            if (checkList)
                dischargeOrder::BillingCheckList::askItems(batch, m_patient.IdNum);
        },
        {"discharge order", "questions", QStringLiteral("STATION..tbNurseDischargeNotice")});
    // The same local flag decides whether the items are asked for and whether they are taken out:
    // shown.at(0) exists only if the question was put in the batch.
    if (checkList)
        m_checkListItems = opening.shown.at(0);

    const std::optional<dischargeOrder::StoredNotice> notice = dischargeOrder::storedNoticeOf(opening.held.at(0));
    // Set even when no notice is stored, where it becomes empty and so drops the letter of an
    // earlier read.
    m_seenStatus = notice ? notice->status() : QString();
    if (!notice) {
        ShowOrderTime = !modStart::IsAutoSavingOfDischargeOrderDateTime;
        return false;
    }
    m_frame->applyStatus(notice->status());

    // Every stored field comes back, a saved order's dates included: a send
    // that followed would otherwise overwrite them with today's.
    dischargeOrder::DischargeOrderFrame::liftLimits({dtpOrder, dtpBill, dtpOperation});
    // A date missing from the notice leaves its picker at the value it had.
    if (notice->BillUpTo.isValid())
        dtpBill->setValue(notice->BillUpTo.date());
    // A notice without an operation date comes back as "No", and its procedures are not put in the
    // box.
    if (!notice->OperationDate.isValid()) {
        optWithOperation[1]->setChecked(true);
        setOperationEnabled(false, kLightGrey);
    } else {
        // With a date stored, the procedures still decide the option. A notice dated 5 March whose
        // text names no operation checks "No" and closes the fields, yet the date and text are
        // shown.
        const bool withOperation = notice->namesOperation();
        optWithOperation[withOperation ? 0 : 1]->setChecked(true);
        setOperationEnabled(withOperation, withOperation ? kWindow : kButtonFace);
        dtpOperation->setValue(notice->OperationDate.date());
        dtpOperTime->setTime(notice->OperationDate.time());
        txtOperation->setPlainText(notice->Procedures);
        m_filledOperation = txtOperation->toPlainText();
    }
    if (notice->OrderedDate.isValid()) {
        dtpOrder->setValue(notice->OrderedDate.date());
        dtpOrderTime->setTime(notice->OrderedDate.time());
    }

    // The fees go in before the test for a waiver, which reads them back from the box. That test
    // uses isVisibleTo because the load may run before the window is on screen, when isVisible
    // would be false for every control.
    txtMedicalFees->setPlainText(notice->MedicalFees);
    // "No Medical Fees" is stored as the empty fees it leaves: where the
    // hospital offers the box, an order stored without fees comes back
    // with its fees waived, as the nurse left it.
    if (chkNoPF->isVisibleTo(this) && !RequireMedicalFees && txtMedicalFees->toPlainText().trimmed().isEmpty()) {
        chkNoPF->setChecked(true);
        // Called directly, since setChecked does not run the check box's click handler.
        waiveMedicalFees();
    }
    txtRemarks->setPlainText(notice->Remarks);
    txtMedDiagnosis->setPlainText(notice->FinalDiagnosis);
    const QString stored = notice->status();
    // Only "P" and "F" show a notice date. An order that is just saved ("S") or revoked ("R")
    // leaves the panel blank even if a date is stored.
    const bool dated = stored == QLatin1String("P") || stored == QLatin1String("F");
    StatusBar1->setPanel(6, dated && notice->NoticeDate.isValid() ? timestampText(notice->NoticeDate) : QString());
    NoticeRecordStatus = notice->keptStatus();
    // A stored order has an ordered time worth showing, so the picker is used even where new
    // orders take the server's time.
    ShowOrderTime = true;
    return true;
}

void frmHBPS::dtpOrder_Validate()
{
    m_frame->restrictToAdmission(dtpOrder, true);
}

// Passes false where the ordered and operation dates pass true: the bill-up-to date is held to the
// admission date but not to the server's date, so it may lie in the future.
void frmHBPS::dtpBill_Validate()
{
    m_frame->restrictToAdmission(dtpBill, false);
}

void frmHBPS::dtpOperation_Validate()
{
    m_frame->restrictToAdmission(dtpOperation, true);
}

// By the time a click arrives, the button group has already moved the check mark, so the previous
// answer is read from the operation box instead: enabled means it was "Yes".
void frmHBPS::optWithOperation_Click(int index)
{
    m_frame->restrictToAdmission(dtpOperation, true);
    // "Yes" clicked again changes nothing; "No" clears an operation she
    // typed only once she agrees, else "Yes" stays with her text.
    const bool wasOn = txtOperation->isEnabled();
    if (index == 0 && wasOn)
        return;
    if (index == 1 && wasOn && !dischargeOrder::mayClearOperation(*txtOperation, m_filledOperation)) {
        // Checking "Yes" again unchecks "No" through the group and emits no click, so this handler
        // is not entered a second time. Text, dates and enabled state are still untouched here.
        optWithOperation[0]->setChecked(true);
        return;
    }
    // Reached on a real change in either direction, so going from "No" to "Yes" also starts with
    // an empty box. The remembered text is emptied with it; otherwise text the nurse typed later
    // could match the old filling and be cleared without a question.
    txtOperation->clear();
    m_filledOperation.clear();
    if (index == 0)
        setOperationEnabled(true, kWhite);
    else
        setOperationEnabled(false, kLightGrey);
}

// The button's index is the stored class itself: a click on the second option gives "1".
void frmHBPS::optCovid_Click(int index)
{
    CovidClass = QString::number(index);
}

// Returns the history's fees, or an empty text when there is no row or the read fails for a reason
// other than the database not answering. Blank fees then fall back to the doctors' names if the
// hospital's setting asks for it.
QString frmHBPS::GetHBPSMedicalFees(const QString &idNum)
{
    // The fees are a convenience: the nurse types them where the hospital's
    // server has none to give. A database that does not answer is told: the
    // order would go with the attending doctors' names for fees, or none.
    QString fees = ui::exceptDatabaseFaults(
        [&] {
            const db::Recordset rows = db::shared().query(
                QStringLiteral("SELECT TOP 1 HBPSMEdicalFees FROM PATIENT_DATA..TBPATIENTHISTORY WHERE IDNum = ?"), {idNum});
            return rows.eof() ? QString() : rows.text(QStringLiteral("HBPSMEdicalFees"));
        },
        [](const std::exception &) { return QString(); });
    // Fees made only of spaces count as none. This call stands outside the guarded read above, so
    // a failure while reading the names reaches Form_Load instead of turning into empty fees.
    if (modStart::Parameters().AutoAttendingMedicalFeeEntry() && fees.trimmed().isEmpty())
        fees = GetAttendingDoctorNames();
    return fees;
}

// Gives the date in one text form whether the database sent a date value or text, and Form_Load
// parses it again. Text that cannot be read as a date is returned unchanged; the parse there then
// fails and the date is not used.
QString frmHBPS::GetHBPSOperationDate(const QString &idNum)
{
    // A date none is stored for leaves the nurse to pick it; a database that
    // does not answer closes the order with the load (Form_Load), since the
    // server's date set in its place would go out as the operation's date.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT TOP 1 HBPSOperationDate FROM PATIENT_DATA..TBPATIENTHISTORY WHERE IDNum = ?"), {idNum});
    if (rows.eof() || rows.field(QStringLiteral("HBPSOperationDate")).isNull())
        return {};
    const QDateTime when = dateOf(rows.field(QStringLiteral("HBPSOperationDate")));
    return when.isValid() ? timestampText(when) : rows.text(QStringLiteral("HBPSOperationDate"));
}

QString frmHBPS::GetAttendingDoctorNames()
{
    const QStringList columns = discharge::attendingDoctorColumns();
    QStringList items;
    // One column is asked for per doctor, with aliases counted from 1: the first becomes
    // AtDr1Name. The loop that reads the row builds the same names, so the two must change
    // together.
    for (int i = 0; i < columns.size(); ++i)
        items << QStringLiteral("Build_File.dbo.fn_GetDoctorsName (P.%1) AS AtDr%2Name").arg(columns[i]).arg(i + 1);
    const QString statement = QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM  Patient_Data..tbpatient P WHERE P.IDNum = ?");
    // The names fill the fees box the order sends: a read that failed goes
    // to the load, which closes the order, rather than leave the box blank.
    lookups::registerStandInFunctions();
    const db::Recordset row = db::shared().query(statement, {m_patient.IdNum.trimmed()});
    if (row.eof())
        return {};
    QString names;
    // Blank names are skipped without leaving an empty line. Three columns holding "A", "" and "B"
    // give "A\r\nB\r\n", and no names at all give an empty text.
    for (int i = 1; i <= columns.size(); ++i) {
        const QString name = row.text(QStringLiteral("AtDr%1Name").arg(i));
        if (!name.trimmed().isEmpty())
            names += name + QStringLiteral("\r\n");
    }
    return names;
}

// The code printed is that of the signer passed in, not of CurrentUser, whose code the status bar
// shows.
void frmHBPS::PrintDischargeOrderSlip(const modUserChecks::Signer &nurse)
{
    dischargeOrder::PrintDischargeOrderSlip(m_patient, nurse.code);
}

// Runs every second and hands over the status as the last Check_Notice kept it, together with the
// timer and the form that the shared step acts on.
void frmHBPS::Timer1_Timer()
{
    dischargeOrder::DischargeOrderFrame::closeIfForwarded(
        NoticeRecordStatus, Timer1, this,
        QStringLiteral("The patient`s processing sheet has been forwarded to the Billing department."));
}

// Runs on each tick and on each activation of the window, so it has to cope with calls closer
// together than a second.
void frmHBPS::tmrServerDateTime_Timer()
{
    m_frame->tickServerClock(m_work, lblServerDateTime);
}
