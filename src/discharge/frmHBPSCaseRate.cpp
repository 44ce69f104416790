/*
 * Builds the discharge order window: it creates the controls, arranges them, connects their
 * signals and hands parts of the work to helper objects for the fee lists, the button states, the
 * checklist and the diagnoses. The constructor's order matters, since the helpers are built on
 * controls and grid columns that earlier steps made. The order itself is read only when the Load
 * signal runs Form_Load(), for the patient given to setPatient() beforehand. The search buttons
 * beside the diagnosis rows belong to no layout, so scrolling, resizing and moving the grid each
 * place them again.
 */
#include "discharge/frmHBPSCaseRate.h"

#include "discharge/BoxFit.h"
#include "discharge/DiagnosisGrid.h"

#include "lookups/DoctorRoles.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "records/frmDoctors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>


namespace {

// The case-rate tags' colours and the operation box's backgrounds, as the
// form's colour numbers (blue-green-red).
constexpr qint64 kFirstCaseRateColor = 0xC0FFC0;
// Blue is the high byte and red the low one: 0xFFFFC0 is blue 255, green 255, red 192, a pale cyan
// that a style sheet writes as #c0ffff. Read as red-green-blue it would turn pale yellow.
constexpr qint64 kSecondCaseRateColor = 0xFFFFC0;
using dischargeOrder::kLightGrey;
using dischargeOrder::orderColor;

// The colour number goes through orderColor() first, because a style sheet wants the
// red-green-blue name. The call replaces the label's whole style sheet, so a style set on it
// earlier is lost.
void setLabelBackground(QLabel *label, qint64 number)
{
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: %1;").arg(orderColor(number).name()));
}

using dischargeOrder::makeTextBox;
using dischargeOrder::makeDatePicker;

// The index serves only the object's name here; connectSearchButton() ties the button to its row.
QPushButton *makeSearchButton(QWidget *parent, int index)
{
    auto *button = ui::make<QPushButton>(parent, QStringLiteral("cmdICDSearch(%1)").arg(index));
    button->setIcon(ui::standardPicture(QStyle::SP_FileDialogContentsView, 16));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// buildControls() has to come first, because the fee lists, the frame and the checklist take the
// grids and buttons it makes. No patient is known yet and no order is read here, but
// buildControls() already asks the database for the role colours.
frmHBPSCaseRate::frmHBPSCaseRate(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHBPSCaseRate"));
    setWindowTitle(QStringLiteral("Discharge Order"));
    buildControls();
    // A doubt asks at Save and Send before their checks.
    // Shown what is stored now after another station's change: the order
    // is read again whole, as at its opening.
    m_work.follow({.reread = [this] { ReadOrderStatus(); },
                   .controls = {Command1[0], Command1[1]},
                   .readAgain = [this] { Form_Load(); }});
    // Her save and send rely on billing not having taken the order, nor
    // revoked it, since she read it: asked again inside the write.
    m_work.relyOn(m_writeOrder, [this] {
        // Admission number and status are read when the condition is asked for, not when it is
        // declared: at this point both are still empty. Trimming turns the " " that stands for a
        // Null status into an empty text.
        return dischargeOrder::relied(dischargeOrder::noticeConditions(IdNum(), state.strNoticeStatus.trimmed(),
                                                                       dischargeOrder::noticeProcessedWords()));
    });
    m_otherFees = std::make_unique<dischargeOrder::FeeList>(*mshflxPF);
    m_case1Fees = std::make_unique<dischargeOrder::FeeList>(*flxCaseRate1Dr);
    m_case2Fees = std::make_unique<dischargeOrder::FeeList>(*flxCaseRate2Dr);
    // The status table says which of Save, Send and Revoke each stored status leaves open, and the
    // frame receives just these three buttons; Close is not among them.
    m_frame = std::make_unique<dischargeOrder::DischargeOrderFrame>(
        dischargeOrder::DischargeOrderFrame::Buttons{Command1[0], Command1[1], cmdRevoke}, statusTable());
    // Save and Send write the fee lists, the diagnoses and the checklist
    // back whole: an order not read whole keeps them shut, and Revoke with them.
    m_work.readsWhole({Command1[0], Command1[1], cmdRevoke});
    layOut();
    layOutFeeGrids();
    // The case-rate doctors' lists show a doctor or two; the other doctors'
    // list at least three whole doctors, above its scroll bar when long
    // names widen its columns.
    for (ui::FlexGrid *grid : {flxCaseRate1Dr, flxCaseRate2Dr})
        grid->setFixedHeight(discharge::wholeRowsHeight(*grid, 2, false));
    mshflxPF->setMinimumHeight(discharge::wholeRowsHeight(*mshflxPF, 3, true));
    // All three lists take the width of the other doctors' columns, so none has a smaller minimum
    // than its neighbours. The measuring has to follow layOutFeeGrids(), which gives the grids
    // their columns.
    for (ui::FlexGrid *grid : {flxCaseRate1Dr, flxCaseRate2Dr, mshflxPF})
        grid->setMinimumWidth(discharge::wholeColumnsWidth(*mshflxPF));
    // The checklist also receives the Send button, whose enabled state is the order's edit lock.
    m_checkList = std::make_unique<dischargeOrder::BillingCheckList>(
        dischargeOrder::BillingCheckList::Controls{fraCheckList, mshFlexCheckList, txtRemarks}, Command1[1]);
    // Connected only now, so the options preset in buildControls() ran no handler while the fee
    // lists and the frame did not exist yet.
    connectHandlers();
    makeDiagnosisGrid();
    // The typed fees, diagnoses and their case-rate tags, the boxes, options
    // and dates ask before Close, Escape or the window's X drops them.
    guardUnsavedWork({[this] {
                          QVariantList values = ui::typedValues(
                              {txtMedDiagnosis, txtOperation, txtMedicalFees, txtRemarks, chkNoOperation,
                               optWithOperation[0], optWithOperation[1], optCovid[0], optCovid[1], dtpOrder, dtpOrderTime,
                               dtpBill, dtpOperation, dtpOperTime, mshflxICD, flxCaseRate1Dr, flxCaseRate2Dr, mshflxPF,
                               mshFlexCheckList});
                          // Each line's tag joins the values as a number, so moving a diagnosis
                          // from first to second case rate counts as a change though no text was
                          // typed. diagnosisLines() reads the diagnosis grid, which is why the
                          // guard is set after makeDiagnosisGrid().
                          for (const dischargeOrder::DiagnosisLine &line : diagnosisLines())
                              values << int(line.tag);
                          return QVariant(values);
                      },
                      ui::unsavedEntryQuestion()});
}

// Keeps the patient and reads nothing. It has to run before the form is shown, because the load
// and the later writes take the admission number from here; on an open form the controls would
// still show the former patient's order.
void frmHBPSCaseRate::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
}

// Most controls start as children of the form and find their place in layOut(). The entry boxes
// and search buttons that float over or beside a grid get their frame as parent at once, since no
// layout will place them.
void frmHBPSCaseRate::buildControls()
{
    // ---- Final diagnosis (ICD), with the case-rate totals and legend.
    fraICDDiagnosis = ui::make<QGroupBox>(this, "fraICDDiagnosis", QStringLiteral("Final Diagnosis (ICD)"));
    mshflxICD = ui::make<ui::FlexGrid>(this, "mshflxICD");
    // This is the only floor under the grid's height: the Ignored policy below makes the layout
    // disregard the grid's own size hints.
    mshflxICD->setMinimumHeight(90);
    // The grids take the room the layout gives them, from their minimum
    // heights, so that the whole order fits the ward's 1366x768 screens.
    mshflxICD->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    txtDiagEntry = ui::make<QLineEdit>(fraICDDiagnosis, "txtDiagEntry");
    txtDiagEntry->hide();
    // Only button 0 is made here; ensureICDSearchButtons() adds the others as needed. It stays
    // hidden and shut until it has a diagnosis row to stand beside.
    cmdICDSearch.push_back(makeSearchButton(fraICDDiagnosis, 0));
    cmdICDSearch[0]->setEnabled(false);
    cmdICDSearch[0]->hide();
    Label12[0] = ui::make<QLabel>(this, "Label12(0)", QStringLiteral("Total Hospital Fee      :"));
    Label12[1] = ui::make<QLabel>(this, "Label12(1)", QStringLiteral("Total Professional Fee :"));
    lblHF = ui::make<QLabel>(this, "lblHF");
    lblPF = ui::make<QLabel>(this, "lblPF");
    lblTotalPHICLegend = ui::make<QLabel>(this, "lblTotalPHICLegend", QStringLiteral("Total PhilHealth Benefit"));
    Label7[0] = ui::make<QLabel>(this, "Label7(0)", QStringLiteral("LEGEND:"));
    Label7[1] = ui::make<QLabel>(this, "Label7(1)", QString(11, u' ') + QStringLiteral("PHIC First Case Rate"));
    Label7[2] = ui::make<QLabel>(this, "Label7(2)", QString(11, u' ') + QStringLiteral("PHIC Second Case Rate"));
    setLabelBackground(Label7[1], kFirstCaseRateColor);
    setLabelBackground(Label7[2], kSecondCaseRateColor);
    lblNote = ui::make<QLabel>(this, "lblNote",
                               QStringLiteral("NOTE: Right-click on diagnosis to tag as PHIC First Case Rate or Second Case Rate."));
    Shape1 = ui::make<QFrame>(this, "Shape1");
    Shape1->setFrameShape(QFrame::HLine);
    fraCovid = ui::make<QGroupBox>(this, "fraCovid", QStringLiteral("Covid-19 Only (No other  Diagnosis) "));
    optCovid[0] = ui::make<QRadioButton>(this, "optCovid(0)", QStringLiteral("Yes"));
    optCovid[1] = ui::make<QRadioButton>(this, "optCovid(1)", QStringLiteral("No"));
    // The ids equal the indexes in optCovid. The group also keeps this pair apart from the
    // operation's pair: radio buttons with the same parent and no group exclude one another, so
    // choosing "No" for the operation would clear the "No" chosen here.
    m_covidGroup = new QButtonGroup(this);
    m_covidGroup->addButton(optCovid[0], 0);
    m_covidGroup->addButton(optCovid[1], 1);
    // This shows "No" without recording an answer: setChecked() does not emit clicked, the signal
    // that optCovid_Click() is connected to, so state.strCovidOnly stays empty.
    optCovid[1]->setChecked(true);
    cmdCommon = ui::make<QPushButton>(this, "cmdCommon", QStringLiteral("Common ICD10"));

    // ---- Operation.
    fraOperationZORV = ui::make<QGroupBox>(this, "fraOperationZORV", QString());
    chkNoOperation = ui::make<QCheckBox>(this, "chkNoOperation", QStringLiteral("NONE"));
    lblWOperation = ui::make<QLabel>(this, "lblWOperation", QStringLiteral("With Operation?"));
    optWithOperation[0] = ui::make<QRadioButton>(this, "optWithOperation(0)", QStringLiteral("Yes"));
    optWithOperation[1] = ui::make<QRadioButton>(this, "optWithOperation(1)", QStringLiteral("No"));
    m_operationGroup = new QButtonGroup(this);
    m_operationGroup->addButton(optWithOperation[0], 0);
    m_operationGroup->addButton(optWithOperation[1], 1);
    optWithOperation[1]->setChecked(true);
    txtOperation = makeTextBox(this, "txtOperation", 40);
    dtpOperation = makeDatePicker(this, "dtpOperation", "MM/dd/yyyy");
    dtpOperTime = makeDatePicker(this, "dtpOperTime", "hh:mm:ss tt");
    // Selecting "No" above reaches no handler yet, so the operation boxes are shut and greyed here
    // directly to match it.
    setOperationEnabled(false, kLightGrey);

    // ---- Billing checklist.
    fraCheckList = ui::make<QGroupBox>(this, "fraCheckList", QStringLiteral("Billing Checklist"));
    mshFlexCheckList = ui::make<ui::FlexGrid>(this, "mshFlexCheckList");
    mshFlexCheckList->setMinimumSize(280, 120);
    mshFlexCheckList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    imgLegend[0] = ui::make<QLabel>(this, "imgLegend(0)");
    // layOut() puts this picture before "Checked/Done" and picture 3 before "Pending"; the numbers
    // and that order have to change together.
    imgLegend[0]->setPixmap(dischargeOrder::BillingCheckList::picture(2));
    imgLegend[1] = ui::make<QLabel>(this, "imgLegend(1)");
    imgLegend[1]->setPixmap(dischargeOrder::BillingCheckList::picture(3));
    lblMessage[0] = ui::make<QLabel>(this, "lblMessage(0)", QStringLiteral("Guideline: Click on the item to Select/Unselect"));
    lblMessage[0]->setWordWrap(true);
    lblMessage[1] = ui::make<QLabel>(this, "lblMessage(1)", QStringLiteral("Checked/Done"));
    lblMessage[2] = ui::make<QLabel>(this, "lblMessage(2)", QStringLiteral("Pending"));
    lblMessage[3] = ui::make<QLabel>(this, "lblMessage(3)", QStringLiteral("LEGEND:"));

    // ---- Discharge information and remarks.
    fraDcrInfo = ui::make<QGroupBox>(this, "fraDcrInfo", QStringLiteral("Discharge Information"));
    dtpOrder = makeDatePicker(this, "dtpOrder", "MM/dd/yyyy");
    dtpOrderTime = makeDatePicker(this, "dtpOrderTime", "hh:mm:ss tt");
    lblAuto = ui::make<QLabel>(this, "lblAuto", QStringLiteral(" Auto (Server Time)"));
    lblAuto->hide();
    dtpBill = makeDatePicker(this, "dtpBill", "MM/dd/yyyy");
    fraRemarks = ui::make<QGroupBox>(this, "fraRemarks", QStringLiteral("Remarks"));
    txtRemarks = makeTextBox(this, "txtRemarks", 56);
    // The remarks take the room the frame has.
    txtRemarks->setMinimumHeight(56);
    // QWIDGETSIZE_MAX is Qt's value for no limit. A height cap left on the box would stop it from
    // growing with its frame.
    txtRemarks->setMaximumHeight(QWIDGETSIZE_MAX);
    txtRemarks->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    // ---- Professional fees.
    fraGridPF = ui::make<QGroupBox>(this, "fraGridPF", QStringLiteral("Professional Fees"));
    lblCase1 = ui::make<QLabel>(this, "lblCase1", QStringLiteral("Case Rate 1 Doctor:"));
    lblcase2 = ui::make<QLabel>(this, "lblcase2", QStringLiteral("Case Rate 2 Doctor:"));
    Label13[0] = ui::make<QLabel>(this, "Label13(0)", QStringLiteral("Other Doctors:"));
    flxCaseRate1Dr = ui::make<ui::FlexGrid>(this, "flxCaseRate1Dr");
    flxCaseRate2Dr = ui::make<ui::FlexGrid>(this, "flxCaseRate2Dr");
    mshflxPF = ui::make<ui::FlexGrid>(this, "mshflxPF");
    // The other doctors' list takes the rest of the frame.
    mshflxPF->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    cmdResetDoctors = ui::make<QPushButton>(this, "cmdResetDoctors", QStringLiteral("Reset"));
    const char *const roles[] = {"Anesthesiologist", "Physician", "Surgeon", "Cardiologist", "Referral"};
    // The five legends' colours come in one trip.
    db::Batch colors(db::shared());
    for (const char *role : roles)
        colors.add(lookups::roleColorQuestion(QLatin1String(role)));
    const QList<db::Recordset> roleColors =
        colors.answerEach({"doctor roles", "roles", QStringLiteral("STATION..tbPHICDxRole")});
    // Answer i belongs to roles[i] because the questions were added in that order. The role names,
    // the count of 5 and the size of lblRoles have to change together, or at(i) runs past the
    // answers or a legend stays null.
    for (int i = 0; i < 5; ++i) {
        lblRoles[i] = ui::make<QLabel>(this, QStringLiteral("lblRoles(%1)").arg(i), QLatin1String(roles[i]));
        const qint64 color = lookups::roleColorOf(roleColors.at(i));
        lblRoles[i]->setStyleSheet(QStringLiteral("color: %1;").arg(orderColor(color).name()));
    }
    Label5 = ui::make<QLabel>(this, "Label5", QStringLiteral("All amounts must be VAT-inclusive."));

    // ---- The posted operations, the older free-text boxes: never on screen.
    fraNewOR = ui::make<QGroupBox>(this, "fraNewOR", QStringLiteral("Operation Information"));
    txtOREntry = ui::make<QLineEdit>(fraNewOR, "txtOREntry");
    cmdEdit[0] = ui::make<QPushButton>(fraNewOR, "cmdEdit(0)", QStringLiteral("Save"));
    cmdEdit[1] = ui::make<QPushButton>(fraNewOR, "cmdEdit(1)", QStringLiteral("Edit"));
    fraNewOR->hide();
    fraOldDiagnosis = ui::make<QGroupBox>(this, "fraOldDiagnosis", QStringLiteral("Final Diagnosis"));
    txtMedDiagnosis = makeTextBox(fraOldDiagnosis, "txtMedDiagnosis", 56);
    fraOldDiagnosis->hide();
    fraOldPF = ui::make<QGroupBox>(this, "fraOldPF", QStringLiteral("Professional Fees"));
    lblMed = ui::make<QLabel>(fraOldPF, "lblMed", QStringLiteral("Doctor's Name") + QString(35, u' ') + QStringLiteral("Amount"));
    txtMedicalFees = makeTextBox(fraOldPF, "txtMedicalFees", 56);

    // ---- Buttons, server time, status bar, timers.
    btnDischargeMedication = ui::make<QPushButton>(this, "btnDischargeMedication",
                                                   QStringLiteral("Discharge Instructions and Medications Sheet/Home Care Plan"));
    cmdAddPP = ui::make<QPushButton>(this, "cmdAddPP", QStringLiteral("Add Patient Problem"));
    cmdSMSDoctor = ui::make<QPushButton>(this, "cmdSMSDoctor", QStringLiteral("SMS Doctor"));
    cmdSMSDoctor->hide();
    Command1[0] = ui::make<QPushButton>(this, "Command1(0)", QStringLiteral("&Save"));
    Command1[1] = ui::make<QPushButton>(this, "Command1(1)", QStringLiteral("Send Final Discharge Order to Billing"));
    Command1[2] = ui::make<QPushButton>(this, "Command1(2)", QStringLiteral("Close"));
    cmdRevoke = ui::make<QPushButton>(this, "cmdRevoke", QStringLiteral("Revoke Discharge Order"));
    // No status has been read yet, so there is no sent order to take back.
    cmdRevoke->setEnabled(false);
    // In a dialog an auto-default button is pressed by Enter, the key the entry boxes use to
    // accept a code or an amount. Left on, entering a fee could also press Save or Send.
    for (QPushButton *button : {btnDischargeMedication, cmdAddPP, cmdSMSDoctor, Command1[0], Command1[1], Command1[2],
                                cmdRevoke, cmdCommon, cmdResetDoctors})
        button->setAutoDefault(false);

    lblServerDateTime = ui::make<QLabel>(this, "lblServerDateTime");
    StatusBar1 = dischargeOrder::makeStatusBar(this);
    Timer1 = ui::make<QTimer>(this, "Timer1");
    tmrServerDateTime = ui::make<QTimer>(this, "tmrServerDateTime");
    // One tick a second once the timer runs; it is not started here. The form's Activate signal
    // runs the same handler, so the first run need not wait for a tick.
    tmrServerDateTime->setInterval(1000);

    // The entry boxes float over the cell being edited.
    txtEntry = ui::make<QLineEdit>(fraGridPF, "txtEntry");
    txtCase1Dr = ui::make<QLineEdit>(fraGridPF, "txtCase1Dr");
    txtCase2Dr = ui::make<QLineEdit>(fraGridPF, "txtCase2Dr");
    // A child that is not hidden appears together with its parent, so the floating boxes would
    // otherwise lie in a corner of their frame before any cell is clicked.
    for (QLineEdit *box : {txtEntry, txtCase1Dr, txtCase2Dr, txtOREntry})
        box->hide();
}

void frmHBPSCaseRate::layOut()
{
    using namespace ui::layout;
    // The nesting is the window's structure: grow() marks what takes the spare room, mainly the
    // grids and text boxes. The Space after mshflxICD keeps a strip beside the grid free of other
    // controls. The floating entry boxes and search buttons are left out on purpose, since a
    // layout would move them away from their cells and rows.
    Column {
        Row { st, lblServerDateTime },
        Group(fraICDDiagnosis, Column {
            Row { grow(mshflxICD), Space{30} },
            Row {
                Column { lblNote, Row { Label7[0], Label7[1], Label7[2], st } },
                st,
                Group(fraCovid, Row { optCovid[0], optCovid[1] }),
                cmdCommon,
                Grid { Label12[0], lblHF, br, Label12[1], lblPF, br, lblTotalPHICLegend, Shape1, br },
            },
        }),
        Group(fraOperationZORV, Row {
            lblWOperation, optWithOperation[0], optWithOperation[1], chkNoOperation,
            QStringLiteral("Operation Procedure "), grow(txtOperation),
            Grid { QStringLiteral("Operation Date"), dtpOperation, br, QStringLiteral("Operation Time"), dtpOperTime, br },
        }),
        grow(Row {
            Group(fraCheckList, Column {
                lblMessage[0], grow(mshFlexCheckList),
                Row { lblMessage[3], imgLegend[0], lblMessage[1], imgLegend[1], lblMessage[2], st },
            }),
            grow(Column {
                Group(fraDcrInfo, Grid {
                    QStringLiteral("Date Ordered"), dtpOrder, br,
                    // " Auto (Server Time)" stands where the time ordered would.
                    QStringLiteral("Time Ordered"), Row { dtpOrderTime, lblAuto, st }, br,
                    QStringLiteral("Bill Up To"), dtpBill, br,
                }),
                grow(Group(fraRemarks, Column { grow(txtRemarks) })),
                Group(fraOldPF, Column { lblMed, txtMedicalFees }),
            }),
            Group(fraGridPF, Column {
                lblCase1, flxCaseRate1Dr,
                lblcase2, flxCaseRate2Dr,
                Row { Label13[0], st, cmdResetDoctors }, grow(mshflxPF),
                Row { lblRoles[0], lblRoles[1], lblRoles[2], lblRoles[3], lblRoles[4], st },
                Label5,
            }),
        }),
        Row { btnDischargeMedication, cmdAddPP, cmdSMSDoctor, st, Command1[0], cmdRevoke, Command1[1], Command1[2] },
        StatusBar1,
    }.attachTo(this);
    // The hidden operation frame has no place in the tree above, so it takes no room in the window
    // and carries a layout of its own.
    Column { txtOREntry, Row { cmdEdit[0], cmdEdit[1] } }.attachTo(fraNewOR);
}

void frmHBPSCaseRate::connectHandlers()
{
    ui::connect(this, &ui::Form::Load, this, &frmHBPSCaseRate::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmHBPSCaseRate::tmrServerDateTime_Timer);
    ui::connect(Timer1, &QTimer::timeout, this, &frmHBPSCaseRate::Timer1_Timer);
    ui::connect(tmrServerDateTime, &QTimer::timeout, this, &frmHBPSCaseRate::tmrServerDateTime_Timer);
    // The operation's behaviour follows whichever option becomes selected,
    // by the nurse or by the load; the Covid choice only the nurse's.
    ui::connect(m_operationGroup, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        // A change gives two signals: going from "No" to "Yes" emits (1, false) and (0, true), and
        // only the second may run the handler. Selecting the option that is already selected emits
        // nothing, so the handler does not run then.
        if (checked)
            optWithOperation_Click(index);
    }, QStringLiteral("frmHBPSCaseRate.optWithOperation_Click"));
    // clicked also comes when the nurse clicks the option already selected, so a click on the
    // preset "No" counts as her answer, which setting it from code does not.
    for (int i = 0; i < 2; ++i)
        ui::connect(optCovid[i], &QRadioButton::clicked, this, [this, i] { optCovid_Click(i); },
                    QStringLiteral("frmHBPSCaseRate.optCovid_Click"));
    const std::pair<ui::DatePicker *, void (frmHBPSCaseRate::*)()> ranged[] = {
        {dtpOrder, &frmHBPSCaseRate::dtpOrder_Validate},
        {dtpBill, &frmHBPSCaseRate::dtpBill_Validate},
        {dtpOperation, &frmHBPSCaseRate::dtpOperation_Validate},
    };
    // Change catches each new date and editingFinished the moment the focus leaves or Enter is
    // pressed. One edit can therefore run its rule twice, so a rule has to give the same result
    // when repeated. The two time pickers have no range rule.
    for (const auto &[picker, rule] : ranged) {
        ui::connect(picker, &ui::DatePicker::Change, this, rule);
        ui::connect(picker, &QDateTimeEdit::editingFinished, this, rule);
    }
    ui::connect(btnDischargeMedication, &QPushButton::clicked, this, &frmHBPSCaseRate::btnDischargeMedication_Click);
    ui::connect(cmdAddPP, &QPushButton::clicked, this, &frmHBPSCaseRate::cmdAddPP_Click);
    ui::connect(cmdSMSDoctor, &QPushButton::clicked, this, &frmHBPSCaseRate::cmdSMSDoctor_Click);
    ui::connect(cmdCommon, &QPushButton::clicked, this, &frmHBPSCaseRate::cmdCommon_Click);
    // A search button belongs to the visible row TopRow + Index, so every scroll changes the row
    // it stands for.
    ui::connect(mshflxICD, &ui::FlexGrid::Scroll, this, &frmHBPSCaseRate::positionICDSearchButtons);
    // The grid is laid out after the form has its new size: its own resize
    // and move bring the buttons beside its rows.
    mshflxICD->installEventFilter(this);
    // The viewport is watched as well because it can change size while the grid does not, for
    // example when a scroll bar appears.
    mshflxICD->view()->viewport()->installEventFilter(this);
    connectFeeHandlers();
    connectOrderHandlers();

    // Typed text ends up between quotes in the hospital's statements: the
    // apostrophe never reaches a box.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
}

// The grid may still have its former size here, so this placing can be provisional; the delayed
// one started in eventFilter() follows the grid's final size.
void frmHBPSCaseRate::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    positionICDSearchButtons();
}

// Watches the diagnosis grid and its viewport without consuming anything: each event goes on to
// the base class. m_searchButtonsDue merges a burst into one placing: if the grid moves and
// resizes and its viewport resizes too, the first of the three events starts the timer and the
// other two find the flag set.
bool frmHBPSCaseRate::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move)
        && (watched == mshflxICD || watched == mshflxICD->view()->viewport()) && !m_searchButtonsDue) {
        // Once the view has taken its new size (its scroll range and the
        // rows it shows follow the resize).
        m_searchButtonsDue = true;
        // A delay of 0 runs this when control returns to the event loop, and with the form as
        // context it is dropped if the form is gone by then. The flag is cleared before the
        // placing, so a resize that the placing itself causes can start another round.
        QTimer::singleShot(0, this, [this] {
            m_searchButtonsDue = false;
            positionICDSearchButtons();
        });
    }
    return ui::Form::eventFilter(watched, event);
}

// The mode and the patient are set before showModal(), so the doctors' window already has them
// when it opens. Number and name are handed over trimmed.
void frmHBPSCaseRate::cmdSMSDoctor_Click()
{
    frmDoctors &doctors = ui::form<frmDoctors>();
    doctors.SMSMode = true;
    doctors.PName = PName();
    doctors.IdNum = IdNum();
    ui::showModal(doctors);
}
