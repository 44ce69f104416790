/*
 * Runs a window with two tabs: a station's list of patients, and the result, disposition, final
 * diagnosis and discharge time of the one opened. Form_Load() resets everything and reads the
 * list; a double click on a row fills the second tab and holds the stored values for the later
 * save. save() runs the checks, which also leave the chosen codes in ResultCode and
 * DispositionCode, then asks for a signature and calls write(), which ends in Form_Load() again.
 * m_resetting marks tab changes made by code, and markClean() follows each filling of the boxes so
 * that only the nurse's entries count as unsaved.
 */
#include "discharge/DischargeWorklist.h"

#include "discharge/DischargeOrderFrame.h"

#include "components/clsPatientSearch.h"
#include "discharge/DischargeCodes.h"
#include "discharge/DischargeCore.h"
#include "lookups/LookupValues.h"
#include "lookups/PatientValue.h"
#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace DischargeWorklist_detail {

constexpr int kListTab = 0;
constexpr int kPatientTab = 1;

// Options by their place in the control arrays.
constexpr int kDiedResult = 3;
// These are button places counted from 0; the stored code is one more. Autopsied is button 3 here
// and code 4 in the database.
constexpr int kTransferredOption = 1;
constexpr int kAbscondedOption = 2;
constexpr int kAutopsiedOption = 3;
constexpr int kDamaHamaOption = 4;
constexpr int kHprOption = 5;

// The list's columns by position: the procedure's k-th column in grid
// column k.
constexpr int kColumns = 10;
// Grid column 0 has no field behind it, so m_list is read one lower than the grid: kNameColumn is
// 3 and the name is field 2.
constexpr int kIdNumColumn = 1;
constexpr int kNameColumn = 3;
constexpr int kAdmittedColumn = 6;
constexpr int kRoomColumn = 7;
constexpr int kDoctorColumn = 8;
constexpr int kDateColumns[] = {4, 5, 6, 9};
// A width of 0 hides a column. The admission number, admission date, room and doctor are hidden
// but are still read from m_list when a patient is opened.
constexpr int kColumnTwips[kColumns] = {0, 0, 0, 2800, 2000, 2000, 0, 0, 0, 2000};

const QString kMomentFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
const QColor kRedCaption(255, 0, 0);

/// A date and time taken at whole seconds, as the hospital compares them.
QDateTime wholeSeconds(const QDateTime &value)
{
    // An invalid moment is passed through, so callers can still test it. Otherwise the
    // milliseconds are cut, not rounded: 10:15:30.900 becomes 10:15:30.
    if (!value.isValid())
        return value;
    return QDateTime(value.date(), QTime(value.time().hour(), value.time().minute(), value.time().second()));
}

/// A button picture: a rounded face of one colour.
QPixmap buttonFace(const QColor &colour)
{
    QPixmap picture(96, 28);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    // The rectangle is one pixel smaller each way because the outline falls just past its right
    // and bottom edges and would be cut off by the picture's border.
    painter.drawRoundedRect(picture.rect().adjusted(0, 0, -1, -1), 6, 6);
    return picture;
}

} // namespace DischargeWorklist_detail

namespace dwl = DischargeWorklist_detail;

// Builds and wires the controls but does not arrange them: layOut() has to be called afterwards
// with the extra controls to place. `procedure` is kept for LoadPatientsForDischarge(), which runs
// it with the station's number at every reset.
DischargeWorklist::DischargeWorklist(const QString &formName, const QString &listCaption, const QString &procedure,
                                     QWidget *parent)
    : ui::Form(parent), m_procedure(procedure)
{
    setObjectName(formName);
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("DischargeWorklist { background-color: #E0E0E0; border: 1px solid #808080; }"));
    // Lets a plain widget subclass paint the background and border that the style sheet above
    // gives it.
    setAttribute(Qt::WA_StyledBackground, true);
    setFont(QFont(QStringLiteral("Arial"), 9));
    buildControls(listCaption);

    ui::connect(this, &ui::Form::Load, this, &DischargeWorklist::Form_Load);
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(tabDcr, &ui::TabControl::Click, this, [this](int) { tabDcr_Click(); },
                objectName() + QStringLiteral(".tabDcr_Click"));
    ui::connect(mshFlexDcrList, &ui::FlexGrid::DblClick, this, &DischargeWorklist::mshFlexDcrList_DblClick);
    ui::connect(imgLegend, &QPushButton::clicked, this, [this] { close(); }, objectName() + QStringLiteral(".imgLegend_Click"));
    for (int i = 0; i < 2; ++i) {
        ui::connect(lblExit[i], &QPushButton::clicked, this, [this, i] { lblExit_Click(i); },
                    objectName() + QStringLiteral(".lblExit_Click"));
        lblExit[i]->installEventFilter(this);
    }
    tabDcr->installEventFilter(this);
    // The signal is clicked, which setChecked() does not send. Clearing an option in code
    // therefore sets off no rule, and opening a patient has to call the two handlers itself.
    for (int i = 0; i < 5; ++i)
        ui::connect(optResults[i], &QRadioButton::clicked, this, [this, i] { optResults_Click(i); },
                    objectName() + QStringLiteral(".optResults_Click"));
    for (int i = 0; i < 6; ++i)
        ui::connect(optDisposition[i], &QRadioButton::clicked, this, [this, i] { optDisposition_Click(i); },
                    objectName() + QStringLiteral(".optDisposition_Click"));
    // The discharge date and time, result, disposition and final diagnosis
    // picked or typed for the opened patient ask before Close, Escape, the
    // window's X or the list's tab drops them unsaved.
    guardUnsavedWork({[this] {
                          // Only the first picker is listed, since the second merely mirrors its
                          // time. The option buttons are added one by one below, as a choice there
                          // is an entry just like typed text.
                          QVariantList values = ui::typedValues(
                              {dtpDCR[0], cboDisposition, cboResult, txtFinalDiagnosis});
                          for (const QRadioButton *option : optResults)
                              values << option->isChecked();
                          for (const QRadioButton *option : optDisposition)
                              values << option->isChecked();
                          values << ownTypedValues();
                          return QVariant(values);
                      },
                      ui::unsavedEntryQuestion()});
}

void DischargeWorklist::buildControls(const QString &listCaption)
{
    lblInfo = ui::make<QLabel>(this, "lblInfo", QStringLiteral("Discharge Menu"));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    imgPatient = ui::make<QLabel>(this, "imgPatient");
    imgPatient->setPixmap(ui::standardPicture(QStyle::SP_FileDialogInfoView, 20));
    lblPatient = ui::make<QLabel>(this, "lblPatient");
    lblPatient->setFont(bold);
    lblPatient->setStyleSheet(QStringLiteral("color: #0000C0;"));
    imgLegend = ui::make<QPushButton>(this, "imgLegend(1)");
    imgLegend->setIcon(ui::standardPicture(QStyle::SP_DialogCloseButton, 16));
    imgLegend->setToolTip(QStringLiteral("Exit"));
    imgLegend->setFlat(true);
    imgLegend->setAutoDefault(false);

    tabDcr = ui::make<ui::TabControl>(this, "tabDcr");
    mshFlexDcrList = ui::make<ui::FlexGrid>(this, "mshFlexDcrList");
    mshFlexDcrList->setRowSelection(true);

    fraDcrInfo = ui::make<QGroupBox>(this, "fraDcrInfo", QStringLiteral("Discharge Information"));
    txtADMDate = ui::make<QLineEdit>(this, "txtADMDate");
    txtADMTime = ui::make<QLineEdit>(this, "txtADMTime");
    txtADMDate->setReadOnly(true);
    txtADMTime->setReadOnly(true);
    const char *const dateCaptions[] = {"Admission Date", "Admission Time", "Discharge Date", "Discharge Time"};
    for (int i = 0; i < 4; ++i)
        lblDates[i] = ui::make<QLabel>(this, QStringLiteral("txtLastName(%1)").arg(10 + i), QLatin1String(dateCaptions[i]));
    for (int i = 0; i < 2; ++i)
        dtpDCR[i] = ui::make<ui::DatePicker>(this, QStringLiteral("dtpDCR(%1)").arg(i));
    dtpDCR[0]->setCustomFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss tt"));
    // The picker under "Discharge Time" shows the time of the one that is
    // read, and sets it.
    dtpDCR[1]->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    // The two pickers follow each other. The blocker keeps this copy from coming back as a time
    // change, which would set the first picker again.
    connect(dtpDCR[0], &QDateTimeEdit::dateTimeChanged, dtpDCR[1], [this](const QDateTime &value) {
        const QSignalBlocker quiet(dtpDCR[1]);
        dtpDCR[1]->setDateTime(value);
    });
    // A time outside the stay is refused by the first picker's limits.
    connect(dtpDCR[1], &QDateTimeEdit::timeChanged, dtpDCR[0], [this](const QTime &time) {
        // The date stays and only the time is replaced; the first picker's range then decides what
        // it accepts.
        dtpDCR[0]->setDateTime(QDateTime(dtpDCR[0]->date(), time));
        const QSignalBlocker quiet(dtpDCR[1]);
        // Copied back explicitly because the first picker sends no change signal when its limits
        // leave its value as it was. The second would then go on showing a time other than the one
        // saved.
        dtpDCR[1]->setDateTime(dtpDCR[0]->dateTime());
    });

    const QString redCaption = QStringLiteral("QGroupBox { color: %1; }").arg(dwl::kRedCaption.name());
    Frame4 = ui::make<QGroupBox>(this, "Frame4", QStringLiteral("Result"));
    Frame5 = ui::make<QGroupBox>(this, "Frame5", QStringLiteral("Disposition"));
    // A group keeps its buttons exclusive among themselves whatever box they are laid out in, and
    // the id given to each is its place, from which optionResult() and optionDisposition() make
    // the stored code.
    m_results = new QButtonGroup(this);
    const char *const results[] = {"Recovered", "Improved", "Unimproved", "Died", "Diagnosis Only"};
    for (int i = 0; i < 5; ++i) {
        optResults[i] = ui::make<QRadioButton>(this, QStringLiteral("optResults(%1)").arg(i), QLatin1String(results[i]));
        m_results->addButton(optResults[i], i);
    }
    m_dispositions = new QButtonGroup(this);
    const char *const dispositions[] = {"Discharged", "Transferred", "Absconded", "Autopsied", "DAMA/HAMA", "HPR"};
    for (int i = 0; i < 6; ++i) {
        optDisposition[i] =
            ui::make<QRadioButton>(this, QStringLiteral("optDisposition(%1)").arg(i), QLatin1String(dispositions[i]));
        m_dispositions->addButton(optDisposition[i], i);
    }
    // The press comes before the check mark moves, so checkedId() still gives the earlier choice,
    // or -1 for none. optDisposition_Click() goes back to it when the new one may not be chosen.
    ui::connect(m_dispositions, &QButtonGroup::idPressed, this,
                [this](int) { m_dispositionBefore = m_dispositions->checkedId(); },
                QStringLiteral("DischargeWorklist.optDisposition_MouseDown"));
    frmNewDisposition = ui::make<QGroupBox>(this, "frmNewDisposition");
    cboDisposition = ui::make<QComboBox>(this, "cboDisposition");
    cboResult = ui::make<QComboBox>(this, "cboResult");
    for (QComboBox *list : {cboDisposition, cboResult}) {
        // The nurse may type a name instead of picking one, and NoInsert keeps typed text out of
        // the list. The text may thus name nothing in the table, which is why the checks look it
        // up.
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMinimumWidth(ui::twipsToPixelsX(2400));
    }
    // Hidden until Form_Load() finds that the lists are in use; it then takes the place of the two
    // frames of option buttons.
    frmNewDisposition->hide();

    fraFinaldiagnosis = ui::make<QGroupBox>(this, "fraFinaldiagnosis", QStringLiteral("Final Diagnosis"));
    txtFinalDiagnosis = ui::make<QPlainTextEdit>(this, "txtFinalDiagnosis");
    txtFinalDiagnosis->setTabChangesFocus(true);
    for (QGroupBox *frame : {Frame4, Frame5, fraFinaldiagnosis})
        frame->setStyleSheet(redCaption);

    // The pictures are fetched by number, counted from 1: the blue face is 4 and the yellow one 5.
    // A picture added before them would shift both numbers used for the buttons.
    ImageList1.add(ui::standardPicture(QStyle::SP_FileDialogInfoView, 16));
    ImageList1.add(ui::standardPicture(QStyle::SP_DialogCloseButton, 16));
    ImageList1.add(ui::standardPicture(QStyle::SP_ArrowRight, 16));
    ImageList1.add(dwl::buttonFace(QColor(0x9F, 0xC5, 0xF8)), QStringLiteral("Blue"));
    ImageList1.add(dwl::buttonFace(QColor(0xFF, 0xE9, 0x7F)), QStringLiteral("Yellow"));
    // Place 0 is Close and place 1 is Discharge, in imgOption as in lblExit. lblExit_Click() and
    // applyMode() rely on these places.
    const char *const actions[] = {"Close", "Discharge"};
    for (int i = 0; i < 2; ++i) {
        imgOption[i] = ui::make<QLabel>(this, QStringLiteral("imgOption(%1)").arg(i));
        imgOption[i]->setScaledContents(true);
        imgOption[i]->setPixmap(ImageList1.ListImage(4));
        imgOption[i]->setMinimumSize(ui::twipsToPixelsX(1500), ui::twipsToPixelsY(450));
        lblExit[i] = ui::make<QPushButton>(this, QStringLiteral("lblExit(%1)").arg(i), QLatin1String(actions[i]));
        lblExit[i]->setFlat(true);
        lblExit[i]->setAutoDefault(false);
        lblExit[i]->setFont(bold);
        // The button paints no face of its own, so the coloured picture it is laid out on shows
        // through.
        lblExit[i]->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"
                                                 "QPushButton:focus { text-decoration: underline; }"));
    }

    // The tabs must be added in this order, as kListTab and kPatientTab are their places.
    auto *listTab = new QWidget;
    auto *patientTab = new QWidget;
    tabDcr->addTab(listTab, listCaption);
    tabDcr->addTab(patientTab, QStringLiteral("Discharge Patient"));
    using namespace ui::layout;
    Column { grow(mshFlexDcrList) }.attachTo(listTab);
}

void DischargeWorklist::layOut(const Extras &extras)
{
    using namespace ui::layout;
    // An extra control is optional for each disposition; a null one leaves the option button alone
    // in its cell.
    const auto disposition = [&](int i) -> Item {
        if (!extras.besideDisposition[i])
            return optDisposition[i];
        return Row { optDisposition[i], extras.besideDisposition[i], st };
    };
    auto *dispositionLabel = ui::make<QLabel>(this, "Label1(0)", QStringLiteral("Disposition:"));
    auto *resultLabel = ui::make<QLabel>(this, "Label1(1)", QStringLiteral("Result:"));
    for (QLabel *label : {dispositionLabel, resultLabel})
        label->setStyleSheet(QStringLiteral("color: %1;").arg(dwl::kRedCaption.name()));
    QWidget *besideList = extras.besideDispositionList;
    const Item listRow = besideList ? Item(Row { cboDisposition, besideList }) : Item(cboDisposition);
    QWidget *besideChoices = extras.besideChoices;

    // The option frames and the frame with the two lists share one row. Form_Load() shows either
    // the first two or the last, so all three are placed here whatever the setting.
    Column {
        Group(fraDcrInfo, Grid {
            lblDates[0], txtADMDate, lblDates[2], dtpDCR[0], br,
            lblDates[1], txtADMTime, lblDates[3], dtpDCR[1], br,
        }),
        Row {
            Group(Frame5, Grid {
                disposition(0), disposition(3), br,
                disposition(1), disposition(4), br,
                disposition(2), disposition(5), br,
            }),
            Group(Frame4, Grid {
                optResults[0], optResults[3], br,
                optResults[1], optResults[4], br,
                optResults[2], st, br,
            }),
            Group(frmNewDisposition, Grid {
                dispositionLabel, listRow, br,
                resultLabel, cboResult, br,
            }),
            besideChoices ? grow(besideChoices) : Item(st),
        },
        grow(Group(fraFinaldiagnosis, Column { txtFinalDiagnosis })),
        Row { st, Group(imgOption[1], Column { lblExit[1] }), Group(imgOption[0], Column { lblExit[0] }) },
    }.attachTo(tabDcr->widget(dwl::kPatientTab));

    Column {
        Row { lblInfo, Space { 24 }, imgPatient, lblPatient, st, imgLegend },
        grow(tabDcr),
    }.attachTo(this);
    // A fixed single border: the reason panel opens inside the window as it is.
    setFixedSize(ui::twipsToPixelsX(14400), ui::twipsToPixelsY(7800));
}

// ---- Reset and list.

void DischargeWorklist::Form_Load()
{
    // The complete reset, used when the form loads, when the nurse goes back to the list and after
    // a save. What belonged to the last patient is dropped before the list is read.
    SavedFinalDiagnosis.clear();
    SelectedRoom.clear();
    SelectedDoctorCode.clear();
    m_patient = PatientInWork();
    txtADMDate->clear();
    txtADMTime->clear();

    // The reset's own return to the list is no click of the nurse's.
    m_resetting = true;
    // Changing the tab can call tabDcr_Click(), which returns at once while the flag is set.
    // Without it the reset would ask about unsaved entries or start itself again.
    tabDcr->setTab(dwl::kListTab);
    m_resetting = false;
    // Disabled only after the list's tab is in front. Opening a patient is what enables it again,
    // so the second tab cannot be reached with no patient in work.
    tabDcr->setTabEnabled(dwl::kPatientTab, false);

    imgPatient->hide();
    lblPatient->hide();
    lblPatient->clear();

    // Options have to be cleared through clearOption(), since an exclusive group does not let its
    // checked button be unchecked.
    for (QRadioButton *option : optDisposition)
        clearOption(option);
    for (QRadioButton *option : optResults)
        clearOption(option);
    cboDisposition->setEditText(QString());
    cboResult->setEditText(QString());

    LoadPatientsForDischarge();
    resetting();
    applyMode();
    if (showsLists()) {
        Frame4->hide();
        Frame5->hide();
        frmNewDisposition->show();
        fillCodeLists();
    }
    // Comes last, after every box has been emptied and the lists filled, so that none of these
    // changes counts as the nurse's unsaved work.
    markClean();
}

void DischargeWorklist::applyMode()
{
    // With this setting the nurse records the result, disposition and diagnosis without
    // discharging. The discharge date and time disappear and the captions change to match;
    // CheckDischargeDate() and save() read the same setting.
    const bool saveOnly = modStart::NurseResultDispositionOnly;
    for (QWidget *control : {static_cast<QWidget *>(lblDates[2]), static_cast<QWidget *>(lblDates[3]),
                             static_cast<QWidget *>(dtpDCR[0]), static_cast<QWidget *>(dtpDCR[1])})
        control->setVisible(!saveOnly);
    lblExit[1]->setText(saveOnly ? QStringLiteral("Save") : QStringLiteral("Discharge"));
    tabDcr->setTabCaption(dwl::kPatientTab, saveOnly ? QStringLiteral("Discharge Information") : QStringLiteral("Discharge Patient"));
    fraDcrInfo->setTitle(saveOnly ? QStringLiteral("Admission Information") : QStringLiteral("Discharge Information"));
}

void DischargeWorklist::fillCodeLists()
{
    // A table that offers nothing leaves its list as it was.
    const QStringList dispositions = discharge::ActiveDispositions();
    if (!dispositions.isEmpty()) {
        cboDisposition->clear();
        cboDisposition->addItems(dispositions);
        // Qt selects the first entry when items are added to an empty list. Taking that back
        // leaves the box blank, so the check for a missing choice does not mistake the first name
        // for the nurse's own.
        cboDisposition->setCurrentIndex(-1);
        cboDisposition->setEditText(QString());
    }
    const QStringList results = discharge::ActiveResults();
    if (!results.isEmpty()) {
        cboResult->clear();
        cboResult->addItems(results);
        cboResult->setCurrentIndex(-1);
        cboResult->setEditText(QString());
    }
}

bool DischargeWorklist::showsLists() const
{
    return discharge::GetShowNewResultSetting();
}

void DischargeWorklist::LoadPatientsForDischarge()
{
    ui::FlexGrid &grid = *mshFlexDcrList;
    // Read again (the list's tab, a discharge saved), the list keeps her
    // patient chosen by his admission, wherever he now stands.
    ui::KeptChoice kept(grid, ui::FlexGrid::keyColumns({dwl::kIdNumColumn}));
    grid.Clear();
    grid.setRows(2);
    grid.setCols(dwl::kColumns);
    grid.setRedraw(false);
    for (int c = 0; c < dwl::kColumns; ++c)
        grid.setColWidth(c, dwl::kColumnTwips[c]);
    // The answer is kept because opening a patient reads m_list, not the grid's texts. Grid row r
    // + 1 must stay record r; a grid sorted by itself would open another patient than the one
    // clicked.
    m_list = db::shared().callProcedure(m_procedure, {modStart::StationID.trimmed()});
    grid.setDataSource(m_list);
    // The grid keeps its header and one blank row when nobody is listed. Disabling it is what
    // tells mshFlexDcrList_DblClick() that the blank row is no patient.
    if (m_list.isEmpty()) {
        grid.setRows(2);
        grid.setEnabled(false);
    } else {
        for (int r = 0; r < m_list.recordCount(); ++r) {
            for (int c : dwl::kDateColumns) {
                // Dates are written over the text the data source put there: field 3 of record 0
                // goes to row 1, column 4. A field that holds no date keeps its cell as it was.
                const QDateTime when = lookups::toDateTime(m_list.value(r, c - 1));
                if (when.isValid())
                    grid.setTextMatrix(r + 1, c, QLocale::c().toString(when, dwl::kMomentFormat));
            }
        }
        grid.setEnabled(true);
    }
    grid.setRedraw(true);
}

void DischargeWorklist::tabDcr_Click()
{
    // Going to the patient's tab needs nothing done, and neither does a change of tab made by
    // code.
    if (m_resetting || tabDcr->Tab() != dwl::kListTab)
        return;
    // The list's tab shows the list afresh: the opened patient's entries
    // go only once the nurse agrees.
    if (!mayLeave()) {
        // The tab has already changed when the click arrives, so a nurse who wants to stay is put
        // back. The flag keeps this move from being taken as another click.
        m_resetting = true;
        tabDcr->setTab(dwl::kPatientTab);
        m_resetting = false;
        return;
    }
    Form_Load();
}

// ---- Opening a patient.

void DischargeWorklist::mshFlexDcrList_DblClick()
{
    // Row 0 is the header, so it gives record -1 and is refused along with a row past the last
    // record.
    const int record = mshFlexDcrList->chosenRow() - 1;
    if (!mshFlexDcrList->isEnabled() || record < 0 || record >= m_list.recordCount())
        return;
    // Refreshes ServerDate, which sets the pickers' upper limit below and is the latest moment
    // IsValidDischargeDate() accepts.
    modStart::GetServerDate();
    // The rows held for the patient opened before must go first, or this patient's save would also
    // be held against another admission.
    m_work.forgetAsRead(m_write);
    SavedFinalDiagnosis.clear();
    SelectedRoom.clear();
    SelectedDoctorCode.clear();
    m_patient = PatientInWork();
    txtADMDate->clear();
    txtADMTime->clear();
    txtFinalDiagnosis->clear();
    imgPatient->hide();
    lblPatient->hide();
    lblPatient->clear();
    openingPatient();

    const QString idNum = m_list.value(record, dwl::kIdNumColumn - 1).toString().trimmed();
    const QDateTime listed = dwl::wholeSeconds(lookups::toDateTime(m_list.value(record, dwl::kAdmittedColumn - 1)));
    txtADMDate->setText(QLocale::c().toString(listed, QStringLiteral("MM/dd/yyyy")));
    txtADMTime->setText(QLocale::c().toString(listed, QStringLiteral("hh:mm:ss AP")));
    const QDateTime now = dwl::wholeSeconds(modStart::ServerDate);
    // The range has to be set before the value, which it limits. Admitted at 08:00 with the server
    // at 17:30, it runs from 08:00 to 17:30. An admission later than the server's clock, or none
    // at all, shrinks it to the present moment instead of turning it round.
    dtpDCR[0]->setDateTimeRange(listed.isValid() ? qMin(listed, now) : now, now);
    dtpDCR[0]->setDateTime(now);

    // The patient as the admission describes it; where the patient-search
    // component cannot read the admission, as the list shows it.
    clsPatientSearch *search = modStart::PatientSearch.get();
    const bool validated = search && search->ValidateAdmission(idNum);
    if (validated) {
        search->Admission().Refresh();
        m_patient = lookups::patientValue(search->Admission(), nullptr);
    } else {
        // Only these four fields are known from the list and the station; the others keep their
        // defaults. AdmissionDate matters most, as IsValidDischargeDate() refuses every date for a
        // patient without one.
        m_patient.IdNum = idNum;
        m_patient.RoomID = m_list.value(record, dwl::kRoomColumn - 1).toString().trimmed();
        m_patient.AdmissionDate = listed;
        m_patient.StationID = modStart::StationID;
    }
    // Room and doctor come from the list in both cases, and fillChoice() passes them on with the
    // save.
    SelectedRoom = m_list.value(record, dwl::kRoomColumn - 1).toString().trimmed();
    SelectedDoctorCode = m_list.value(record, dwl::kDoctorColumn - 1).toString().trimmed();
    lblPatient->setText(m_list.value(record, dwl::kNameColumn - 1).toString().trimmed());
    imgPatient->show();
    lblPatient->show();

    // What her Save writes back over (the result, the disposition and the
    // final diagnosis) is read once, as the boxes show it, and held: another
    // station's choice or diagnosis stored meanwhile refuses her Save rather
    // than being written over. Both in one trip.
    const db::HeldRows choiceRows{.subject = QStringLiteral("The patient's result and disposition"),
                                  .table = QStringLiteral("PATIENT_DATA..tbPatient"),
                                  .columns = {QStringLiteral("ResultID"), QStringLiteral("DispositionID")},
                                  .where = QStringLiteral("IDNum = ?"),
                                  .values = {idNum}};
    const db::HeldRows diagnosisRows{.subject = QStringLiteral("The patient's final diagnosis"),
                                     .table = QStringLiteral("PATIENT_DATA..tbPatientHistory"),
                                     .columns = {QStringLiteral("FinalDiagnosis")},
                                     .where = QStringLiteral("IDNum = ?"),
                                     .values = {idNum}};
    db::Batch reads(db::shared());
    // The answers come back in the order of the questions: at(0) is the result and disposition,
    // at(1) the diagnosis.
    reads.add(choiceRows.question()).add(diagnosisRows.question());
    const QList<db::Recordset> held = reads.runResults();
    // Both are held under m_write, the save that write() runs, so that its checks cover the two
    // tables together.
    m_work.holdAsRead(m_write, db::AsRead(choiceRows, held.at(0)));
    m_work.holdAsRead(m_write, db::AsRead(diagnosisRows, held.at(1)));
    // Without a patient row both codes are empty. An empty code is no number, so no option is
    // selected further down.
    const QString resultCode = held.at(0).eof() ? QString() : held.at(0).text(QStringLiteral("ResultID"));
    const QString dispositionCode = held.at(0).eof() ? QString() : held.at(0).text(QStringLiteral("DispositionID"));
    if (showsLists()) {
        cboDisposition->setEditText(discharge::GetDispositionName(dispositionCode));
        cboResult->setEditText(discharge::GetResultName(resultCode));
    }
    // The stored choice is selected as a click would select it, its rules
    // included.
    bool isNumber = false;
    const int result = resultCode.trimmed().toInt(&isNumber);
    // The range check also guards the array: code 4 selects button 3, Died, while 0 or 6 selects
    // nothing.
    if (isNumber && result >= 1 && result <= 5) {
        optResults[result - 1]->setChecked(true);
        optResults_Click(result - 1);
    }
    // The disposition is applied after the result, so its rules have the last word. With a stored
    // result 4 (Died) and disposition 2 (Transferred), Died is checked first and then cleared if
    // the disposition may be chosen, leaving the nurse to pick a result.
    const int disposition = dispositionCode.trimmed().toInt(&isNumber);
    if (isNumber && disposition >= 1 && disposition <= 6) {
        optDisposition[disposition - 1]->setChecked(true);
        optDisposition_Click(disposition - 1);
    }

    // Without a history row the box stays empty, as it was cleared above. A stored text is also
    // kept in SavedFinalDiagnosis, from which CheckFinalDiagnosis() can put it back.
    if (!held.at(1).eof()) {
        SavedFinalDiagnosis = held.at(1).text(QStringLiteral("FinalDiagnosis"));
        txtFinalDiagnosis->setPlainText(SavedFinalDiagnosis);
    }
    // A nurse without this right stays on the list: the patient's name is shown, but the second
    // tab remains closed. The tab is enabled before it is brought to the front.
    if (modStart::IsAllowNurseToDischarge) {
        tabDcr->setTabEnabled(dwl::kPatientTab, true);
        tabDcr->setTab(dwl::kPatientTab);
    }
    // The stored values have just been put into the boxes by code; from here on a difference is
    // the nurse's own entry.
    markClean();
}

// ---- Result and disposition.

void DischargeWorklist::clearOption(QRadioButton *option)
{
    QButtonGroup *group = option->group();
    // An exclusive group refuses to leave none of its buttons checked, so the rule is lifted for
    // the one change and set again at once. The option must already belong to a group, as
    // buildControls() sees to.
    group->setExclusive(false);
    option->setChecked(false);
    group->setExclusive(true);
}

void DischargeWorklist::optResults_Click(int index)
{
    // An autopsy goes only with a death, so any other result takes it back. Choosing Died does not
    // select Autopsied; it merely leaves it possible.
    if (index != dwl::kDiedResult)
        clearOption(optDisposition[dwl::kAutopsiedOption]);
}

void DischargeWorklist::optDisposition_Click(int index)
{
    // Asked before any rule is applied, so a refused choice leaves the result untouched and the
    // earlier disposition is selected again.
    if (!mayChooseDisposition(index)) {
        discharge::chooseAgain(*m_dispositions, m_dispositionBefore);
        return;
    }
    // The counterpart of optResults_Click(). Four dispositions rule out Died and clear it, leaving
    // any other result alone; Autopsied selects Died by itself; plain Discharged (0) changes
    // nothing, as it may go with any result.
    if (index == dwl::kTransferredOption || index == dwl::kAbscondedOption || index == dwl::kDamaHamaOption || index == dwl::kHprOption)
        clearOption(optResults[dwl::kDiedResult]);
    else if (index == dwl::kAutopsiedOption)
        optResults[dwl::kDiedResult]->setChecked(true);
    dispositionChosen(index);
}

QString DischargeWorklist::optionResult() const
{
    // checkedId() is -1 when nothing is chosen, which gives an empty code that CheckCodes()
    // refuses. Otherwise the code is the place plus one: Recovered, button 0, is "1".
    const int chosen = m_results->checkedId();
    return chosen >= 0 ? QString::number(chosen + 1) : QString();
}

QString DischargeWorklist::optionDisposition() const
{
    // Counted as in optionResult(): HPR, button 5, is stored as "6".
    const int chosen = m_dispositions->checkedId();
    return chosen >= 0 ? QString::number(chosen + 1) : QString();
}

// ---- The buttons.

void DischargeWorklist::lblExit_Click(int index)
{
    if (index == 0) {
        leave();
        return;
    }
    save();
}

void DischargeWorklist::lblExit_MouseMove(int index)
{
    // Yellow for the button under the pointer, blue for the other. `1 - index` finds the other
    // only because there are exactly two.
    imgOption[index]->setPixmap(ImageList1.ListImage(5));
    imgOption[1 - index]->setPixmap(ImageList1.ListImage(4));
}

void DischargeWorklist::tabDcr_MouseMove()
{
    for (QLabel *picture : imgOption)
        picture->setPixmap(ImageList1.ListImage(4));
}

bool DischargeWorklist::eventFilter(QObject *watched, QEvent *event)
{
    // The pointer entering a watched control sets the button faces. The event is only observed: it
    // goes on to the base class in every case, so the buttons and the tabs work as usual.
    if (event->type() == QEvent::Enter) {
        if (watched == tabDcr)
            tabDcr_MouseMove();
        for (int i = 0; i < 2; ++i) {
            if (watched == lblExit[i])
                lblExit_MouseMove(i);
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- The checks.

bool DischargeWorklist::IsValidDischargeDate(const QDateTime &date) const
{
    // Both limits count as valid. All three moments are cut to whole seconds, as the picker shows
    // no fractions: a patient admitted at 08:00:00.700 may be discharged at 08:00:00. Without an
    // admission date nothing is valid.
    const QDateTime admitted = dwl::wholeSeconds(m_patient.AdmissionDate);
    const QDateTime when = dwl::wholeSeconds(date);
    return admitted.isValid() && when.isValid() && admitted <= when && when <= dwl::wholeSeconds(modStart::ServerDate);
}

bool DischargeWorklist::CheckDischargeDate()
{
    // Where the nurses only record the information, no date is taken.
    if (modStart::NurseResultDispositionOnly || IsValidDischargeDate(dtpDCR[0]->dateTime()))
        return true;
    ui::tell(QStringLiteral("Invalid discharge date."), ui::vbExclamation);
    return false;
}

bool DischargeWorklist::CheckFinalDiagnosis()
{
    QString diagnosis = txtFinalDiagnosis->toPlainText();
    // Line breaks are taken out of a copy for this test alone, so a box holding just blanks and
    // empty lines counts as empty. The text that is saved keeps its lines.
    diagnosis.remove(u'\n').remove(u'\r');
    if (!diagnosis.trimmed().isEmpty())
        return true;
    ui::tell(QStringLiteral("Please enter FINAL DIAGNOSIS."), ui::vbCritical);
    txtFinalDiagnosis->setFocus();
    // An emptied box gets its stored diagnosis back, but the save still stops, so the nurse sees
    // the text before trying again.
    if (!SavedFinalDiagnosis.trimmed().isEmpty())
        txtFinalDiagnosis->setPlainText(SavedFinalDiagnosis);
    return false;
}

bool DischargeWorklist::CheckBothCodes()
{
    // With the option buttons there are no names to look up, so CheckCodes() decides alone. With
    // the lists, this check differs from it by looking up both names before it stops.
    if (!showsLists())
        return CheckCodes();
    if (cboResult->currentText().trimmed().isEmpty() || cboDisposition->currentText().trimmed().isEmpty()) {
        ui::tell(QStringLiteral("Please provide RESULT and DISPOSITION."), ui::vbCritical);
        return false;
    }
    // Both names are looked up, each lookup telling of a name its table does
    // not hold; the save then says which of the two stops it.
    ResultCode = discharge::GetResultIDByName(cboResult->currentText());
    DispositionCode = discharge::GetDispositionIDByName(cboDisposition->currentText());
    if (ResultCode.isEmpty()) {
        ui::tell(QStringLiteral("Invalid selection for RESULT."), ui::vbCritical);
        return false;
    }
    if (DispositionCode.isEmpty()) {
        ui::tell(QStringLiteral("Invalid selection for DISPOSITION."), ui::vbCritical);
        return false;
    }
    return true;
}

bool DischargeWorklist::CheckCodes()
{
    if (showsLists()) {
        if (cboResult->currentText().trimmed().isEmpty() || cboDisposition->currentText().trimmed().isEmpty()) {
            ui::tell(QStringLiteral("Please provide RESULT and DISPOSITION."), ui::vbCritical);
            return false;
        }
        // Each lookup refuses a name its table does not hold.
        ResultCode = discharge::GetResultIDByName(cboResult->currentText());
        // Stops without a message of its own, as the lookup has already told the nurse, and the
        // disposition is not looked up at all.
        if (ResultCode.isEmpty())
            return false;
        DispositionCode = discharge::GetDispositionIDByName(cboDisposition->currentText());
        return !DispositionCode.isEmpty();
    }
    // The result is asked for before the disposition, so a nurse who chose neither is told of one
    // at a time.
    ResultCode = optionResult();
    if (ResultCode.isEmpty()) {
        ui::tell(QStringLiteral("Please choose discharge result for the patient."), ui::vbInformation);
        return false;
    }
    DispositionCode = optionDisposition();
    if (DispositionCode.isEmpty()) {
        ui::tell(QStringLiteral("Please choose discharge disposition for the patient."), ui::vbInformation);
        return false;
    }
    return true;
}

// ---- The save.

void DischargeWorklist::fillChoice(discharge::DischargeChoice &choice) const
{
    // The date is cut to the second, just as it was when it was checked. It is filled in even
    // where the pickers are hidden. The nurse's code is not set here; write() adds it after the
    // signature.
    choice.date = dwl::wholeSeconds(dtpDCR[0]->dateTime());
    choice.resultCode = ResultCode;
    choice.dispositionCode = DispositionCode;
    choice.finalDiagnosis = txtFinalDiagnosis->toPlainText();
    choice.closeAccount = modStart::AutoBillingDate;
    choice.recordReasons = false;
    choice.room = SelectedRoom;
    choice.doctorCode = SelectedDoctorCode;
}

void DischargeWorklist::save()
{
    // The checks run in their given order and the first one that fails ends the save, so the nurse
    // gets one refusal at a time. Some of them fill members that the write needs, so none may be
    // skipped.
    for (const Check &check : saveChecks()) {
        if (!(this->*check.passes)())
            return;
    }
    // Reached only when every check has passed, and still before any question or signature.
    checksPassed();
    if (modStart::NurseResultDispositionOnly) {
        // A nurse who does not sign is asked again, for the save only.
        if (const auto signer =
                modUserChecks::sign({.retryQuestion = QStringLiteral("Do you really want to save this information?")}))
            write(false, *signer);
        return;
    }
    // Anything but Yes ends here with nothing written. The signature is asked for only after this,
    // and a missing one also ends the save, with the entries still in the boxes.
    if (ui::MsgBox(QStringLiteral("The patient is about to be discharged. Do you want to proceed?"),
                   ui::vbYesNo | ui::vbCritical, QStringLiteral("WARNING")) != ui::vbYes)
        return;
    if (const auto signer = modUserChecks::sign({.retryQuestion = QStringLiteral("Selected patient will not be discharged. ")
                                                                  + ui::kCrLf
                                                                  + QStringLiteral("Are you sure you want to discharge this patient?")}))
        write(true, *signer);
}

void DischargeWorklist::write(bool dischargeToo, const modUserChecks::Signer &nurse)
{
    discharge::DischargeChoice choice;
    // The choice is filled before the save starts, from the boxes and from the codes the checks
    // left behind.
    fillChoice(choice);
    choice.nurse = nurse.code;
    using discharge::DischargeRecorded;
    const DischargeRecorded written =
        m_write.run([&] {
            if (dischargeToo) {
                // The discharge comes first: refused, it wrote nothing (its
                // own save undone), nothing was written before it, and the
                // save ends here with nothing to keep.
                const DischargeRecorded recorded = discharge::recordDischarge(m_recordDischarge, m_patient, choice);
                if (recorded != DischargeRecorded::Recorded)
                    return recorded;
            } else {
                discharge::recordDischargeInformation(m_recordInformation, m_patient, choice);
            }
            // Called inside the same run as the record itself, and only once that has been
            // written; a refused discharge returns before it.
            afterWrites(nurse.code);
            return DischargeRecorded::Recorded;
        });
    // This refusal has a text of its own, and any other gets the general one below. Both return
    // before Form_Load(), so the patient stays open. Saving the information alone cannot end in
    // either, as that path always returns Recorded.
    if (written == DischargeRecorded::AlreadyDischarged) {
        ui::tell(discharge::notDischargedText(written), ui::vbExclamation);
        return;
    }
    if (written != DischargeRecorded::Recorded) {
        ui::tell(QStringLiteral("Patient was not discharged."), ui::vbExclamation);
        return;
    }
    ui::tell(dischargeToo ? QStringLiteral("Patient successfully discharged.")
                          : QStringLiteral("Information successfully saved."),
             ui::vbInformation);
    // Back to an empty form and a list read afresh. This comes after the message, so the patient's
    // details stay in view until the nurse has closed it.
    Form_Load();
}
