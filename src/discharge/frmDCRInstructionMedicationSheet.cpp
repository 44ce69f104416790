// The discharge-instruction sheet: its controls, their layout and the
// handlers' wiring. The list and the loads are in
// frmDCRInstructionMedicationSheetLoad.cpp, the saves and the lookups in
// frmDCRInstructionMedicationSheetSave.cpp.

#include "discharge/frmDCRInstructionMedicationSheet.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dischargeSheet {

// A doubled ampersand of a caption shows as one, as on a button.
LabelButton::LabelButton(const QString &caption, QLabel *picture)
    : QLabel(QString(caption).replace(QLatin1String("&&"), QLatin1String("&")), picture), m_picture(picture)
{
    // The caption is a child of the picture and fills it through the layout below, so moving,
    // hiding or deleting the picture takes the caption along. The picture's pixmap can be swapped
    // without touching the text.
    setAlignment(Qt::AlignCenter);
    // A QLabel takes no focus by default. Without this Tab would pass the button by, and
    // keyPressEvent and the focus handlers would not run.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto *face = new QHBoxLayout(picture);
    face->setContentsMargins(6, 2, 6, 2);
    face->addWidget(this);
}

void LabelButton::setShown(bool shown)
{
    // Hiding the parent hides the child, so one call covers both. isShown() reads the picture's
    // own hidden flag, which stays right while the button's tab page is not the one on view.
    m_picture->setVisible(shown);
}

void LabelButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, even when the pointer has since moved
    // off it. The test on the rectangle lets the nurse cancel a click by dragging away before she
    // lets go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void LabelButton::keyPressEvent(QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the number pad. These keys end here; the
    // rest go to the base class, so that Escape, for one, can still travel up to the form.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LabelButton::enterEvent(QEnterEvent *event)
{
    // Sent once as the pointer comes in, not for each movement over the button, which is enough
    // because the highlight stays until MouseLeave.
    emit MouseMove();
    QLabel::enterEvent(event);
}

void LabelButton::leaveEvent(QEvent *event)
{
    // A button that holds the focus keeps its highlight when the pointer goes, so a nurse working
    // by keyboard still sees where she is. focusOutEvent sends the signal later, when the focus
    // moves on.
    if (!hasFocus())
        emit MouseLeave();
    QLabel::leaveEvent(event);
}

void LabelButton::focusInEvent(QFocusEvent *event)
{
    // Focus reuses the pointer's signal, so the form needs one handler to highlight a button
    // however it was reached.
    emit MouseMove();
    QLabel::focusInEvent(event);
}

void LabelButton::focusOutEvent(QFocusEvent *event)
{
    emit MouseLeave();
    QLabel::focusOutEvent(event);
}

} // namespace dischargeSheet

namespace frmDCRSheet_detail {

// The label buttons' backgrounds: a plain one and the one under the pointer.
QPixmap buttonPicture(const QColor &top, const QColor &bottom)
{
    // The size matches the fixed size given to the imgOption labels in buildControls; change both
    // together, or the picture is stretched.
    QPixmap pixmap(150, 34);
    // A new pixmap's contents are undefined. Clearing it first leaves the corners outside the
    // rounded outline see-through, so the form's background shows there.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 34);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setBrush(fill);
    painter.setPen(QPen(bottom.darker(140), 1));
    // The half-pixel offset puts the one-pixel outline on pixel centres: the rectangle runs from
    // 0.5 to 149.5 across, so the stroke covers 0 to 150 and is neither cut off nor blurred at the
    // edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 149, 33), 7, 7);
    return pixmap;
}

// A legend's colour swatch.
QLabel *swatch(QWidget *form, const QString &name, const QColor &colour)
{
    auto *label = ui::make<QLabel>(form, name);
    label->setFixedSize(16, 16);
    // A child widget does not paint its Window colour unless it is told to; without this line the
    // palette set below would have no visible effect.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    return label;
}

QLineEdit *readOnlyBox(QWidget *form, const QString &name)
{
    auto *box = ui::make<QLineEdit>(form, name);
    // Read-only rather than disabled: the text can still be selected and copied, and code can
    // still set it.
    box->setReadOnly(true);
    return box;
}

QPlainTextEdit *planBox(QWidget *form, const QString &name)
{
    auto *box = ui::make<QPlainTextEdit>(form, name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the text, so the
    // plan can be filled in by keyboard alone.
    box->setTabChangesFocus(true);
    return box;
}

ui::DatePicker *datePicker(QWidget *form, const QString &name)
{
    auto *picker = ui::make<ui::DatePicker>(form, name);
    picker->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace frmDCRSheet_detail

using namespace frmDCRSheet_detail;

// The body's order matters: the controls must exist before they are laid out, connected, named in
// declareSaves or emptied by Form_Initialize. The members are ready before the body runs, and
// m_work has to stay declared above m_saveSheet and m_savePlan, whose initialisers call it.
frmDCRInstructionMedicationSheetBase::frmDCRInstructionMedicationSheetBase(const dischargeSheet::SheetVersion &version,
                                                                           QWidget *parent)
    : ui::Form(parent), m_version(version)
{
    setObjectName(QString::fromLatin1(version.formName));
    setWindowTitle(QStringLiteral("Discharge Instructions and Medication Sheet"));
    m_work.readsWhole({}, unreadSheetText());
    buildControls();
    layOut();
    connectHandlers();
    declareSaves();
    // Virtual calls made from here reach this class's own versions, not an override, because the
    // derived part does not exist yet.
    Form_Initialize();
    // Typing on the sheet or on its plan that neither save has stored asks
    // before any way out drops it: Close on either tab, the exit picture,
    // Escape, the window's X, and the list tab, which puts the sheet away.
    // The sheet and its plan are saved apart: part 0 the sheet, part 1 the
    // plan.
    guardUnsavedWork({[this] { return QVariant(QVariantList{typedSheetValues(), typedPlanValues()}); },
                      QStringLiteral("Are you sure to close the window? Unsaved data will be lost."), ui::kConfirmation});
}

QString frmDCRInstructionMedicationSheetBase::unreadSheetText()
{
    return QStringLiteral("The patient's stored sheet could not be read, so it cannot be saved. Please open the patient again.");
}

// Run after buildControls, since the list copies the button pointers as they are at that moment.
// Index 0 of both rows is Close, which sends no save and is left out. The admission is opened
// again from a copy of m_patient, so the argument stays whole even if the opening changes that
// member.
void frmDCRInstructionMedicationSheetBase::declareSaves(const QList<QWidget *> &versionControls)
{
    // Its saves are its own: a doubt asks at the sheet's and the plan's
    // Save buttons before the signature, and a sheet's doubt reads the
    // patients' list again, the typing kept. A kept sheet printed is read
    // back as stored instead.
    QList<QPointer<QObject>> controls{lblExit[1], lblExit[2], lblHomeCare[1], lblHomeCare[2]};
    // A version's own save controls join the four above. They are held as QPointer, which turns
    // null when a control is deleted instead of pointing at freed memory.
    for (QWidget *control : versionControls)
        controls << control;
    // Shown what is stored now after another station's change: the
    // admission is opened again, as stored.
    m_work.follow({.reread = [this] { readAfterSheetSave(); },
                   .controls = controls,
                   .readAgain = [this] { openAdmission(PatientInWork(m_patient)); }});
}

void frmDCRInstructionMedicationSheetBase::buildControls()
{
    // The order of these calls is the numbering: ListImage counts from 1, so the patient picture
    // is 1, the exit picture 2, and the label buttons' plain and highlighted faces 4 and 5. A
    // picture added anywhere but at the end shifts the numbers used in this class.
    ImageList1.add(ui::standardPicture(QStyle::SP_FileDialogInfoView, 32));
    ImageList1.add(ui::standardPicture(QStyle::SP_DialogCloseButton, 24));
    // Takes place 3 and so keeps the two button faces at 4 and 5.
    ImageList1.add(ui::standardPicture(QStyle::SP_DialogApplyButton, 16));
    ImageList1.add(buttonPicture(QColor(0xF4, 0xF7, 0xFB), QColor(0xC9, 0xD6, 0xE8)));
    ImageList1.add(buttonPicture(QColor(0xFF, 0xF4, 0xD6), QColor(0xF5, 0xC4, 0x5A)));

    lblInfo = ui::make<QLabel>(this, "lblInfo", QStringLiteral("Discharge Instructions & Medications Sheet / Home Care Plan"));
    QFont title = lblInfo->font();
    title.setPointSizeF(title.pointSizeF() * 1.4);
    title.setBold(true);
    lblInfo->setFont(title);
    imgPatient = ui::make<QLabel>(this, "imgPatient");
    imgPatient->setPixmap(ImageList1.ListImage(1));
    lblPatient = ui::make<QLabel>(this, "lblPatient");
    lblPatient->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    // The banner shows once a patient is opened.
    imgPatient->setVisible(false);
    lblPatient->setVisible(false);
    // Slot 0 of the array is never filled here and stays null, so a loop over imgLegend would have
    // to test for it.
    imgLegend[1] = ui::make<QLabel>(this, "imgLegend(1)");
    imgLegend[1]->setPixmap(ImageList1.ListImage(2));
    imgLegend[1]->setToolTip(QStringLiteral("Exit"));
    imgLegend[1]->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the click is picked out of the raw mouse events in
    // eventFilter.
    imgLegend[1]->installEventFilter(this);

    tabDcr = ui::make<ui::TabControl>(this, "tabDcr");

    mshFlexDcrList = ui::make<ui::FlexGrid>(this, "mshFlexDcrList");
    mshFlexDcrList->setFixedCols(0);
    cmdRefreshList = ui::make<QPushButton>(this, "cmdRefreshList", QStringLiteral("Refresh List"));

    // The boxes are made on the form here, without a position; layOut later puts them into their
    // groups and tab pages.
    fraPatientInfo = ui::make<QGroupBox>(this, "fraPatientInfo", QStringLiteral("Patient Information"));
    txtFinalDiagnosis = readOnlyBox(this, QStringLiteral("txtFinalDiagnosis"));
    txtDoctors = readOnlyBox(this, QStringLiteral("txtDoctors"));
    txtCS = readOnlyBox(this, QStringLiteral("txtCS"));
    txtAge = readOnlyBox(this, QStringLiteral("txtAge"));
    txtSex = readOnlyBox(this, QStringLiteral("txtSex"));
    txtIDnum = readOnlyBox(this, QStringLiteral("txtIDnum"));
    txtADMDate = readOnlyBox(this, QStringLiteral("txtADMDate"));
    txtADMTime = readOnlyBox(this, QStringLiteral("txtADMTime"));
    txtDcrDate = readOnlyBox(this, QStringLiteral("txtDcrDate"));
    txtDcrTime = readOnlyBox(this, QStringLiteral("txtDcrTime"));
    fraInstructions = ui::make<QGroupBox>(this, "fraInstructions", QStringLiteral("Discharge Instructions"));
    txtDCRInstructions = ui::make<ui::RichTextBox>(this, "txtDCRInstructions");
    txtDCRInstructions->setTabChangesFocus(true);
    fraMedications = ui::make<QGroupBox>(this, "fraMedications", QStringLiteral("Discharge Medications"));
    txtDCRMedications = ui::make<ui::RichTextBox>(this, "txtDCRMedications");
    txtDCRMedications->setTabChangesFocus(true);
    txtCheckUp = ui::make<QLineEdit>(this, "txtCheckUp");
    txtCheckInOn = ui::make<QLineEdit>(this, "txtCheckInOn");
    lblCheckUp = ui::make<QLabel>(this, "lblCheckUp", QStringLiteral("Follow-up/Check-up With"));
    lblCheckInOn = ui::make<QLabel>(this, "lblCheckInOn", QStringLiteral("On/In"));

    fraHomeCare = ui::make<QGroupBox>(this, "fraHomeCare", QStringLiteral("Home Care Plan"));
    txtSearch = ui::make<QLineEdit>(this, "txtSearch");
    txtSearch->setMinimumWidth(280);
    txtDescID = ui::make<QLineEdit>(this, "txtDescID");
    // layOut gives this box no place, so it has to stay hidden: shown, it would lie loose over the
    // other controls.
    txtDescID->setVisible(false);
    fraPatientInfo2 = ui::make<QGroupBox>(this, "fraPatientInfo2", QStringLiteral("Patient Information"));
    txtName = readOnlyBox(this, QStringLiteral("txtName"));
    txtPhysician = readOnlyBox(this, QStringLiteral("txtPhysician"));
    txtAge2 = readOnlyBox(this, QStringLiteral("txtAge2"));
    txtAdmNum = readOnlyBox(this, QStringLiteral("txtAdmNum"));
    // The name and the doctors take the room; the age and the number are short.
    txtName->setMinimumWidth(320);
    txtPhysician->setMinimumWidth(320);
    txtAge2->setMaximumWidth(120);
    txtAdmNum->setMaximumWidth(120);
    dtpOrder = datePicker(this, QStringLiteral("dtpOrder"));
    // Disabling stops the nurse from changing the date, while code can still set it.
    dtpOrder->setEnabled(false);
    SSTab1 = ui::make<ui::TabControl>(this, "SSTab1");
    txtActivityLevel = planBox(this, QStringLiteral("txtActivityLevel"));
    txtDietInstructions = planBox(this, QStringLiteral("txtDietInstructions"));
    txtObserve = planBox(this, QStringLiteral("txtObserve"));
    txtConsideration = planBox(this, QStringLiteral("txtConsideration"));
    txtTreatments = planBox(this, QStringLiteral("txtTreatments"));
    fraFollowUp = ui::make<QGroupBox>(this, "fraFollowUp", QStringLiteral("Follow-Up Information"));
    txtDoc = ui::make<QLineEdit>(this, "txtDoc");
    cmdShowdoctor = ui::make<QPushButton>(this, "cmdShowdoctor", QStringLiteral("Show All Doctors"));
    dtDocDate = datePicker(this, QStringLiteral("dtDocDate"));
    txtReceivedBy = ui::make<QLineEdit>(this, "txtReceivedBy");
    dtReceivedDate = datePicker(this, QStringLiteral("dtReceivedDate"));
    txtGuardian = ui::make<QLineEdit>(this, "txtGuardian");
    txtDiscNurse = ui::make<QLineEdit>(this, "txtDiscNurse");

    // The pictures must be made before the captions below, because each caption takes its picture
    // as parent. All six start with the plain face.
    for (std::size_t i = 0; i < imgOption.size(); ++i) {
        imgOption[i] = ui::make<QLabel>(this, QStringLiteral("imgOption(%1)").arg(i));
        imgOption[i]->setPixmap(ImageList1.ListImage(4));
        imgOption[i]->setScaledContents(true);
        imgOption[i]->setFixedSize(150, 34);
    }
    // Each caption lies on its picture: tab 1's on pictures 0, 1 and 4, the
    // plan's on 3, 2 and 5.
    const auto labelButton = [](QLabel *picture, const QString &name, const QString &caption) {
        // Made with new and not through ui::make, so the object name has to be set by hand. The
        // picture given as parent owns the button.
        auto *button = new dischargeSheet::LabelButton(caption, picture);
        button->setObjectName(name);
        return button;
    };
    // The caption's index and its picture's index differ: lblExit(2) lies on imgOption(4), and
    // lblHomeCare(0) on imgOption(3). Code that changes a button's face should therefore go
    // through picture() and not use the caption's index on imgOption.
    lblExit[0] = labelButton(imgOption[0], QStringLiteral("lblExit(0)"), QStringLiteral("Close"));
    // The LabelButton constructor turns the doubled ampersand into one, so the caption reads "Save
    // & Print".
    lblExit[1] = labelButton(imgOption[1], QStringLiteral("lblExit(1)"), QStringLiteral("Save && Print"));
    lblExit[2] = labelButton(imgOption[4], QStringLiteral("lblExit(2)"), QStringLiteral("Save as Draft"));
    lblHomeCare[0] = labelButton(imgOption[3], QStringLiteral("lblHomeCare(0)"), QStringLiteral("Close"));
    lblHomeCare[1] = labelButton(imgOption[2], QStringLiteral("lblHomeCare(1)"), QStringLiteral("Save && Print"));
    lblHomeCare[2] = labelButton(imgOption[5], QStringLiteral("lblHomeCare(2)"), QStringLiteral("Save As Draft"));
}

void frmDCRInstructionMedicationSheetBase::layOut()
{
    using namespace ui::layout;
    auto *listPage = new QWidget;
    auto *legend = ui::make<QLabel>(this, "lblLegend", QStringLiteral("LEGEND:"));
    auto *forDischarge = ui::make<QLabel>(this, "lblForDischarge", QStringLiteral("For Discharge"));
    // The same colour value as the swatch made for this entry below; the two are written
    // separately and have to be changed together, as do those of the discharged entry.
    forDischarge->setStyleSheet(QStringLiteral("color: #008000;"));
    auto *discharged = ui::make<QLabel>(this, "lblDischarged", QStringLiteral("Discharged Patient(s)"));
    discharged->setStyleSheet(QStringLiteral("color: #C04000;"));
    Column{grow(mshFlexDcrList),
           Row{legend, swatch(this, QStringLiteral("shpForDischarge"), QColor(0x00, 0x80, 0x00)), forDischarge, Space{16},
               swatch(this, QStringLiteral("shpDischarged"), QColor(0xC0, 0x40, 0x00)), discharged, st, cmdRefreshList}}
        .attachTo(listPage);

    auto *sheetPage = new QWidget;
    // The grid is three pairs of caption and box wide, hence the span of 5 for a box that fills
    // the rest of its row. In the last row the two st entries stand in for the first pair, which
    // puts the discharge date and time under the admission date and time.
    Column{Group(fraPatientInfo, Grid{"Final Diagnosis", span(5, txtFinalDiagnosis), br,
                                      "Attending Physician(s)", span(5, txtDoctors), br,
                                      "Civil Status", txtCS, "Age", txtAge, "Sex", txtSex, br,
                                      "Admission No.", txtIDnum, "Admission Date", txtADMDate, "Admission Time", txtADMTime, br,
                                      st, st, "Discharge Date", txtDcrDate, "Discharge Time", txtDcrTime}),
           grow(Row{grow(Group(fraInstructions, Column{txtDCRInstructions})),
                    grow(Group(fraMedications, Column{txtDCRMedications}))}),
           Row{lblCheckUp, grow(txtCheckUp, 3), lblCheckInOn, grow(txtCheckInOn, 2)},
           Row{st, imgOption[1], imgOption[4], imgOption[0]}}
        .attachTo(sheetPage);

    auto *instructionsPage = new QWidget;
    // Wraps one plan box in a titled group; `name` becomes the group's object name and `caption`
    // its visible title. These groups are not kept in members, so other code can reach them only
    // by object name or through the box inside.
    const auto frame = [this](const char *name, const QString &caption, QPlainTextEdit *box) {
        return Group(ui::make<QGroupBox>(this, QString::fromLatin1(name), caption), Column{box});
    };
    Grid{frame("fraActivityLevel", QStringLiteral("Activity Level"), txtActivityLevel),
         frame("fraDietInstructions", QStringLiteral("Diet Instructions"), txtDietInstructions), br,
         frame("fraObserve", QStringLiteral("What To Observe"), txtObserve),
         frame("fraConsideration", QStringLiteral("Other Considerations"), txtConsideration)}
        .attachTo(instructionsPage);

    auto *othersPage = new QWidget;
    auto *fraTreatments = ui::make<QGroupBox>(this, "fraTreatments", QStringLiteral("Treatments"));
    // The follow-up fields share this page with the treatments, each side growing with the window.
    // The doctor's box takes the width its button leaves.
    Row{grow(Group(fraTreatments, Column{txtTreatments})),
        grow(Group(fraFollowUp, Fields{"Follow-up/Check-up With", Row{grow(txtDoc), cmdShowdoctor}, br,
                                        "On/In", dtDocDate, br,
                                        "Received By:", txtReceivedBy, br,
                                        "Date", dtReceivedDate, br,
                                        "Parent/Guardian:", txtGuardian, br,
                                        "Discharge Nurse", txtDiscNurse}))}
        .attachTo(othersPage);
    // The pages are added without a caption and then named by index, so the order of the addTab
    // calls decides which page each caption lands on.
    SSTab1->addTab(instructionsPage, QString());
    SSTab1->addTab(othersPage, QString());
    SSTab1->setTabCaption(0, QStringLiteral("Instructions"));
    SSTab1->setTabCaption(1, QStringLiteral("Others"));

    auto *planPage = new QWidget;
    Column{Row{Group(fraHomeCare, Fields{"Search Home Care Plan", txtSearch}),
               grow(Group(fraPatientInfo2, Grid{"Patient Name", txtName, "Age", txtAge2, br,
                                                "Attending Physician(s)", txtPhysician, "Admission No.", txtAdmNum, br,
                                                "Date", dtpOrder}))},
           grow(SSTab1),
           Row{st, imgOption[2], imgOption[5], imgOption[3]}}
        .attachTo(planPage);

    // These three calls fix the tab numbers 0, 1 and 2 that the captions below and the tab
    // handlers go by. A page inserted before the last one would renumber those after it.
    tabDcr->addTab(listPage, QString());
    tabDcr->addTab(sheetPage, QString());
    tabDcr->addTab(planPage, QString());
    tabDcr->setTabCaption(0, QStringLiteral("List of Patients for Discharge or Discharged Today"));
    // In a tab's caption a single ampersand would mark the next character as a shortcut, so it is
    // doubled to be shown as itself.
    tabDcr->setTabCaption(1, QStringLiteral("Discharge Instructions && Medications Sheet Entry"));
    tabDcr->setTabCaption(2, QStringLiteral("Home Care Plan"));

    // The header line keeps its natural height and tabDcr takes what is left, so enlarging the
    // window enlarges the list, the texts and the plan.
    Column{Row{lblInfo, st, imgPatient, lblPatient, Space{12}, imgLegend[1]}, grow(tabDcr)}.attachTo(this);
    // Only the starting size; the nurse can still resize the window.
    resize(1180, 680);
}

void frmDCRInstructionMedicationSheetBase::connectHandlers()
{
    ui::connect(this, &ui::Form::Load, this, &frmDCRInstructionMedicationSheetBase::Form_Load);
    // tabDcr_Click is virtual, and so is cmdShowdoctor_Click below. Calling through a pointer to
    // member still picks a version's override, so a version overrides the method and must not
    // connect the signal a second time, or its step would run twice.
    ui::connect(tabDcr, &ui::TabControl::Click, this, &frmDCRInstructionMedicationSheetBase::tabDcr_Click);
    ui::connect(mshFlexDcrList, &ui::FlexGrid::DblClick, this, &frmDCRInstructionMedicationSheetBase::mshFlexDcrList_DblClick);
    ui::connect(mshFlexDcrList, &ui::FlexGrid::EnterCell, this, &frmDCRInstructionMedicationSheetBase::mshFlexDcrList_EnterCell);
    ui::connect(cmdRefreshList, &QPushButton::clicked, this, &frmDCRInstructionMedicationSheetBase::cmdRefreshList_Click);
    ui::connect(cmdShowdoctor, &QPushButton::clicked, this, &frmDCRInstructionMedicationSheetBase::cmdShowdoctor_Click);
    // One loop serves both rows and relies on lblExit and lblHomeCare having the same length, 3.
    // Each lambda copies i, so it keeps the index of its own button after the loop has moved on.
    // The text after each lambda gives the handler's name, which a lambda does not have.
    for (int i = 0; i < int(lblExit.size()); ++i) {
        ui::connect(lblExit[std::size_t(i)], &dischargeSheet::LabelButton::Click, this, [this, i] { lblExit_Click(i); },
                    "frmDCRInstructionMedicationSheet.lblExit_Click");
        ui::connect(lblExit[std::size_t(i)], &dischargeSheet::LabelButton::MouseMove, this, [this, i] { lblExit_MouseMove(i); },
                    "frmDCRInstructionMedicationSheet.lblExit_MouseMove");
        // Leaving any button of either row runs the one reset for all six pictures, so this
        // handler needs no index.
        ui::connect(lblExit[std::size_t(i)], &dischargeSheet::LabelButton::MouseLeave, this, [this] { tabDcr_MouseMove(); },
                    "frmDCRInstructionMedicationSheet.tabDcr_MouseMove");
        ui::connect(lblHomeCare[std::size_t(i)], &dischargeSheet::LabelButton::Click, this, [this, i] { lblHomeCare_Click(i); },
                    "frmDCRInstructionMedicationSheet.lblHomeCare_Click");
        ui::connect(lblHomeCare[std::size_t(i)], &dischargeSheet::LabelButton::MouseMove, this,
                    [this, i] { lblHomeCare_MouseMove(i); }, "frmDCRInstructionMedicationSheet.lblHomeCare_MouseMove");
        ui::connect(lblHomeCare[std::size_t(i)], &dischargeSheet::LabelButton::MouseLeave, this, [this] { tabDcr_MouseMove(); },
                    "frmDCRInstructionMedicationSheet.tabDcr_MouseMove");
    }
    ui::connect(ui::KeyHook::on(txtDCRInstructions), &ui::KeyHook::KeyPress, this,
                &frmDCRInstructionMedicationSheetBase::txtDCRInstructions_KeyPress);
    ui::connect(ui::KeyHook::on(txtDCRMedications), &ui::KeyHook::KeyPress, this,
                &frmDCRInstructionMedicationSheetBase::txtDCRMedications_KeyPress);
    ui::connect(ui::KeyHook::on(txtDoc), &ui::KeyHook::KeyPress, this, &frmDCRInstructionMedicationSheetBase::txtDoc_KeyPress);
    ui::connect(ui::KeyHook::on(txtSearch), &ui::KeyHook::KeyPress, this,
                &frmDCRInstructionMedicationSheetBase::txtSearch_KeyPress);
    // A scrolling text box receives its mouse events on its viewport, the inner widget that shows
    // the text. A filter on the box itself would miss the clicks.
    txtDCRInstructions->viewport()->installEventFilter(this);
    txtDCRMedications->viewport()->installEventFilter(this);
}

// Serves the three widgets that have no suitable signal: the exit picture and the viewports of the
// two rich-text boxes. Handlers run through ui::guard because Qt does not support an exception
// leaving an event handler. The guard's text is the handler's name.
bool frmDCRInstructionMedicationSheetBase::eventFilter(QObject *watched, QEvent *event)
{
    // No button is tested here, so a release of any mouse button on the exit picture counts.
    // Returning true ends the event, since nothing else needs it.
    if (event->type() == QEvent::MouseButtonRelease && watched == imgLegend[1]) {
        ui::guard(QStringLiteral("frmDCRInstructionMedicationSheet.imgLegend_Click"), [this] { imgLegend_Click(1); });
        return true;
    }
    // The type is tested before the cast, and && stops at the first false test, so only a mouse
    // event is ever read as one. The event is not swallowed here: it goes on to the base class
    // after the handler, since the text box needs it to place the caret and end a selection.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == txtDCRInstructions->viewport())
            ui::guard(QStringLiteral("frmDCRInstructionMedicationSheet.txtDCRInstructions_Click"),
                      [this] { txtDCRInstructions_Click(); });
        else if (watched == txtDCRMedications->viewport())
            ui::guard(QStringLiteral("frmDCRInstructionMedicationSheet.txtDCRMedications_Click"),
                      [this] { txtDCRMedications_Click(); });
    }
    // Reacts to the press, so it runs before the click above: a left click gives MouseDown with 1
    // and then Click, a right click gives MouseDown with 2 and no Click.
    if (event->type() == QEvent::MouseButtonPress && watched == txtDCRMedications->viewport()) {
        // The handler is given 2 for the right button and 1 for every other, the middle one
        // included.
        const int button = static_cast<QMouseEvent *>(event)->button() == Qt::RightButton ? 2 : 1;
        ui::guard(QStringLiteral("frmDCRInstructionMedicationSheet.txtDCRMedications_MouseDown"),
                  [this, button] { txtDCRMedications_MouseDown(button); });
    }
    // Whatever was not ended above goes to the base class, whose answer decides whether the widget
    // still gets the event.
    return ui::Form::eventFilter(watched, event);
}

void frmDCRInstructionMedicationSheetBase::imgLegend_Click(int index)
{
    if (index == 1)
        leave();
}

void frmDCRInstructionMedicationSheetBase::lblExit_MouseMove(int index)
{
    // All six pictures are made plain first, so at most one is highlighted. Without this, a button
    // that holds the focus would stay lit beside the one the pointer has just reached, because its
    // leaveEvent sends no MouseLeave.
    tabDcr_MouseMove();
    lblExit[std::size_t(index)]->picture()->setPixmap(ImageList1.ListImage(5));
}

void frmDCRInstructionMedicationSheetBase::lblHomeCare_MouseMove(int index)
{
    tabDcr_MouseMove();
    // Goes through the caption's own picture, since lblHomeCare and imgOption are numbered
    // differently.
    lblHomeCare[std::size_t(index)]->picture()->setPixmap(ImageList1.ListImage(5));
}

void frmDCRInstructionMedicationSheetBase::tabDcr_MouseMove()
{
    // Covers the buttons of both tabs, including those hidden at the moment, so no highlight is
    // left over when another tab or button mode is shown.
    for (QLabel *picture : imgOption)
        picture->setPixmap(ImageList1.ListImage(4));
}

// The two true values are honoursAllowPrintHCPDraft and doctorFromPlan, in the order SheetVersion
// declares them; spellChecks is left out and keeps its default, true. The temporary ends with this
// call, but the base class stores a copy, and the name it points to is a literal that lasts as
// long as the program.
frmDCRInstructionMedicationSheet::frmDCRInstructionMedicationSheet(QWidget *parent)
    : frmDCRInstructionMedicationSheetBase({"frmDCRInstructionMedicationSheet", true, true}, parent)
{
}
