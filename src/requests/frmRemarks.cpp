#include "requests/frmRemarks.h"

#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/AsRead.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/clsParameters.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace {

using ui::kNotification;
constexpr int kReaderCode = 2;
constexpr int kReaderName = 3;
/// The remarks and reason boxes' heights, folded and expanded.
constexpr int kBoxTwips = 720;
constexpr int kExpandedTwips = 2400;
constexpr int kOnCallLength = 100;

/// The date and time the schedule pickers show and hand back.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
const QString kTimeFormat = QStringLiteral("hh:mm:ss AP");

void upperCase(int &keyAscii)
{
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 'a' - 'A';
}

/// The details of the last showing's Enter, until ask() hands them back:
/// the dialog is gone by then.
std::optional<frmRemarks::Answer> &entered()
{
    static std::optional<frmRemarks::Answer> answer;
    return answer;
}

} // namespace

frmRemarks::frmRemarks(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRemarks"));
    setWindowTitle(QStringLiteral("Remarks Entry"));
    lblExam = ui::make<QLabel>(this, "lblExam", QStringLiteral("Examination Type"));
    optStat[0] = ui::make<QRadioButton>(this, "optStat_0", QStringLiteral("Routine"));
    optStat[1] = ui::make<QRadioButton>(this, "optStat_1", QStringLiteral("Stat"));
    optStat[0]->setChecked(true);
    Check1 = ui::make<QCheckBox>(this, "Check1", QStringLiteral("Today"));
    chkAMPickUp = ui::make<QCheckBox>(this, "chkAMPickUp", QStringLiteral("In AM Pick UP"));
    lblSpecimen[0] = ui::make<QLabel>(this, "lblSpecimen_0", QStringLiteral("Specimen"));
    lblSpecimen[1] = ui::make<QLabel>(this, "lblSpecimen_1");
    lblSpecimen[1]->setFrameShape(QFrame::Box);
    lblSpecimen[1]->setMinimumWidth(lblSpecimen[1]->fontMetrics().horizontalAdvance(QString(24, u'W')));
    cmdSpecimen = ui::make<QPushButton>(this, "cmdSpecimen", QStringLiteral("..."));
    chkPortable = ui::make<QCheckBox>(this, "chkPortable", QStringLiteral("Use Portable Machine"));
    lblRemarks[0] = ui::make<QLabel>(this, "lblRemarks_0", QStringLiteral("Remarks (PLS. CONFIRM TO NURSE ON DUTY)"));
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    // Her typing over the word "Today"'s tick put at the head makes it hers:
    // the untick then takes nothing back.
    connect(txtRemarks->document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (position < int(QStringLiteral("TODAY").size()))
            m_todayPut = false;
    });
    lblRemarks[1] = ui::make<QLabel>(this, "lblRemarks_1",
                                     QStringLiteral("Reason of Procedure ( Excluding Additional Requests )"));
    txtReason = ui::make<QPlainTextEdit>(this, "txtReason");
    chkToInclude = ui::make<QCheckBox>(this, "chkToInclude", QStringLiteral("To Include (Previous Sample)"));
    chkToInclude->setStyleSheet(QStringLiteral("color: blue;"));
    lblTransplant = ui::make<QLabel>(this, "lblTransplant", QStringLiteral("Transplant"));
    cboTransplant = ui::make<QComboBox>(this, "cboTransplant");
    cboTransplant->setEditable(true);
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    lblDialysis = ui::make<QLabel>(this, "lblDialysis", QStringLiteral("Dialysis"));
    cboDialysis = ui::make<QComboBox>(this, "cboDialysis");
    cboDialysis->setEditable(true);
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    picSpecimen = ui::make<QFrame>(this, "picSpecimen");
    picSpecimen->setFrameShape(QFrame::Box);
    lblHeading = ui::make<QLabel>(this, "lblHeading", QStringLiteral("Click on the list to select specimen"));
    mshflexSpecimen = ui::make<ui::FlexGrid>(this, "mshflexSpecimen");
    mshflexSpecimen->setRowSelection(true);
    mshflexSpecimen->setMinimumHeight(mshflexSpecimen->fontMetrics().height() * 6);
    picSpecimen->hide();
    for (QPlainTextEdit *box : {txtRemarks, txtReason}) {
        box->setToolTip(QStringLiteral("Double Click to Expand"));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFixedHeight(ui::twipsToPixelsY(kBoxTwips));
        box->viewport()->installEventFilter(this);
    }
    Label5 = ui::make<QLabel>(this, "Label5", QStringLiteral("Reader"));
    txtRequestingDoctor[kReaderCode] = ui::make<QLineEdit>(this, "txtRequestingDoctor_2");
    txtRequestingDoctor[kReaderCode]->setFixedWidth(
        txtRequestingDoctor[kReaderCode]->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWW")) + 12);
    txtRequestingDoctor[kReaderCode]->installEventFilter(this);
    txtRequestingDoctor[kReaderName] = ui::make<QLineEdit>(this, "txtRequestingDoctor_3");
    txtRequestingDoctor[kReaderName]->setEnabled(false);
    cmdReqDoc = ui::make<QPushButton>(this, "cmdReqDoc");
    cmdReqDoc->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdReqDoc->setToolTip(QStringLiteral("Search doctor"));
    cmdReqDoc->setAutoDefault(false);
    lblRemarks[2] = ui::make<QLabel>(this, "lblRemarks_2", QStringLiteral("On-Call(Remarks)"));
    txtOnCall = ui::make<QPlainTextEdit>(this, "txtOnCall");
    txtOnCall->setFixedHeight(ui::twipsToPixelsY(kBoxTwips));
    fmaTestDateandTime = ui::make<QFrame>(this, "fmaTestDateandTime");
    lblRemarks[3] = ui::make<QLabel>(this, "lblRemarks_3", QStringLiteral("Date and Time to be Tested"));
    dtpDateSched = ui::make<ui::DatePicker>(this, "dtpDateSched");
    dtpDateSched->setDisplayFormat(kDateFormat);
    dtpTimeSched = ui::make<ui::DatePicker>(this, "dtpTimeSched");
    dtpTimeSched->setCalendarPopup(false);
    dtpTimeSched->setDisplayFormat(kTimeFormat);
    cmdEnter = ui::make<QPushButton>(this, "cmdEnter", QStringLiteral("Enter"));
    setDefaultButton(cmdEnter);
    // No cancel button: Escape leaves the dialog, which drops the exam.
    setEscapeCloses(true);

    using namespace ui::layout;
    Column { lblHeading, grow(mshflexSpecimen) }.attachTo(picSpecimen);
    Row { lblRemarks[3], dtpDateSched, dtpTimeSched, st }.attachTo(fmaTestDateandTime);
    Column {
        Row { lblExam, optStat[0], optStat[1], Check1, st, chkAMPickUp },
        Row { lblSpecimen[0], lblSpecimen[1], cmdSpecimen, st, chkPortable },
        picSpecimen,
        Row { lblTransplant, cboTransplant, lblDialysis, cboDialysis, st },
        lblRemarks[0], txtRemarks,
        lblRemarks[1], txtReason,
        fmaTestDateandTime,
        Row { chkToInclude, st, cmdEnter },
        Row { Label5, txtRequestingDoctor[kReaderCode], grow(txtRequestingDoctor[kReaderName]), cmdReqDoc },
        lblRemarks[2], txtOnCall,
    }.attachTo(this);
    for (QWidget *reader : {static_cast<QWidget *>(Label5), static_cast<QWidget *>(txtRequestingDoctor[kReaderCode]),
                            static_cast<QWidget *>(txtRequestingDoctor[kReaderName]),
                            static_cast<QWidget *>(cmdReqDoc), static_cast<QWidget *>(lblRemarks[2]),
                            static_cast<QWidget *>(txtOnCall), static_cast<QWidget *>(fmaTestDateandTime)})
        reader->hide();

    // Typed text ends up between quotes in the hospital's statements: no
    // apostrophe reaches any box of the dialog.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    for (QPlainTextEdit *box : {txtRemarks, txtReason})
        ui::connect(ui::KeyHook::on(box), &ui::KeyHook::KeyPress, this, [](int &keyAscii) { upperCase(keyAscii); },
                    QStringLiteral("frmRemarks.txtRemarks_KeyPress"));
    ui::connect(ui::KeyHook::on(txtRequestingDoctor[kReaderCode]), &ui::KeyHook::KeyPress, this,
                [this](int &keyAscii) { txtRequestingDoctor_KeyPress(kReaderCode, keyAscii); },
                QStringLiteral("frmRemarks.txtRequestingDoctor_KeyPress"));
    // A code typed anew is checked anew.
    ui::connect(txtRequestingDoctor[kReaderCode], &QLineEdit::textEdited, this, [this] { m_readerVetoed = false; },
                QStringLiteral("frmRemarks.txtRequestingDoctor_Change"));
    ui::connect(txtOnCall, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtOnCall->toPlainText();
        if (text.size() > kOnCallLength) {
            txtOnCall->setPlainText(text.left(kOnCallLength));
            txtOnCall->moveCursor(QTextCursor::End);
        }
    }, QStringLiteral("frmRemarks.txtOnCall_Change"));

    ui::connect(this, &ui::Form::Load, this, &frmRemarks::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmRemarks::Form_Activate);
    // Escape (or the window's X) drops the exam with what was typed for
    // it: a remark, a reason or the reader's details typed go only once
    // the nurse agrees.
    guardUnsavedWork({[this] {
                          return QVariant(ui::typedValues({txtRemarks, txtReason, txtOnCall,
                                                           txtRequestingDoctor[kReaderCode]}));
                      },
                      QStringLiteral("The remarks and reason typed for this exam will be lost and the exam will not "
                                     "be requested. Do you wish to exit?"),
                      QStringLiteral("Confirmation")});
    ui::connect(cmdReqDoc, &QPushButton::clicked, this, &frmRemarks::cmdReqDoc_Click);
    ui::connect(cmdEnter, &QPushButton::clicked, this, &frmRemarks::cmdEnter_Click);
    ui::connect(cmdSpecimen, &QPushButton::clicked, this, &frmRemarks::cmdSpecimen_Click);
    ui::connect(mshflexSpecimen, &ui::FlexGrid::Click, this, &frmRemarks::mshflexSpecimen_Click);
    for (int index : {0, 1}) {
        ui::connect(optStat[std::size_t(index)], &QRadioButton::toggled, this,
                    [this, index](bool on) {
                        if (on)
                            optStat_Click(index);
                    },
                    QStringLiteral("frmRemarks.optStat_Click"));
    }
    ui::connect(Check1, &QCheckBox::clicked, this, &frmRemarks::Check1_Click);
    ui::connect(chkAMPickUp, &QCheckBox::clicked, this, &frmRemarks::chkAMPickUp_Click);
    ui::connect(chkToInclude, &QCheckBox::clicked, this, &frmRemarks::chkToInclude_Click);
}

void frmRemarks::Form_Load()
{
    using namespace modStart;
    m_activated = false;
    m_readerVetoed = false;
    m_specimen = QStringLiteral("0");

    const bool laboratory = DeptID == QLatin1String("LB");
    const bool zorv = ClientName == QLatin1String("ZORV");
    const QString admission = Patient.IdNum.trimmed();
    if (laboratory && zorv && !admission.isEmpty()) {
        // The categories her Enter stores back are the admission's as they
        // stand now, held for that store: another station's change since
        // is told, never written over unseen.
        const db::Recordset categories = m_work.readAsRead(
            m_storeCategories,
            db::AsRead(db::HeldRows{.subject = QStringLiteral("The patient's transplant and dialysis record"),
                                    .table = QStringLiteral("PATIENT_DATA..tbPatient2"),
                                    .columns = {QStringLiteral("TransplantID"), QStringLiteral("DialysisID")},
                                    .where = QStringLiteral("IDNum = ?"),
                                    .values = {admission}}));
        if (!categories.eof()) {
            const QString transplant = categories.text(QStringLiteral("TransplantID")).trimmed();
            const QString dialysis = categories.text(QStringLiteral("DialysisID")).trimmed();
            RequestTransplant = transplant.isEmpty() ? QStringLiteral("0") : transplant;
            RequestDialysis = dialysis.isEmpty() ? QStringLiteral("0") : dialysis;
            SetLabFormCategoryTexts(RequestTransplant, RequestDialysis);
        }
    } else {
        m_work.forgetAsRead(m_storeCategories);
    }
    cboDialysis->setEditText(LabFormDialysisText);
    cboTransplant->setEditText(LabFormTransplantText);
    chkToInclude->setVisible(laboratory && zorv);
    for (QWidget *category : {static_cast<QWidget *>(lblTransplant), static_cast<QWidget *>(cboTransplant),
                              static_cast<QWidget *>(lblDialysis), static_cast<QWidget *>(cboDialysis)})
        category->setVisible(laboratory && zorv);
    m_specimens = db::Recordset();
    if (laboratory && !ExamID.trimmed().isEmpty()) {
        m_specimens = LabExamSpecimens(ExamID.trimmed());
        lblSpecimen[1]->setText(LabExamSpecimenFrom(m_specimens, m_specimen));
        cmdSpecimen_Click();
        SetLabStatOption(ExamID.trimmed(), optStat[0], optStat[1]);
    } else {
        picSpecimen->hide();
    }
    Check1->setVisible(Parameters().ShowTodayOnRemarks());
    m_filledRemarks = txtRemarks->toPlainText();
    m_todayPut = false;
    restoreBoxes();
}

void frmRemarks::Form_Activate()
{
    using namespace modStart;
    // Once per showing: a list or box opened from the dialog must not lay
    // it out again when it closes.
    if (m_activated)
        return;
    m_activated = true;
    const clsParameters &settings = Parameters();
    if (DeptID == QLatin1String("LB") && !ExamID.trimmed().isEmpty())
        cmdSpecimen_Click();
    chkPortable->setVisible((DeptID == QLatin1String("XR") || DeptID == QLatin1String("US"))
                            && settings.StationHidePortableMachine());
    chkAMPickUp->setVisible(DeptID == QLatin1String("LB") || settings.EnableAMPickUPNonLB());
    // A request let in by a supervisor for a cash-basis account is a STAT
    // request: that was the ground of the approval, and it stays so. Any
    // other request keeps the choice the laboratory's STAT rule made.
    if (CashBasisBypass) {
        optStat[1]->setChecked(true);
        optStat[0]->setEnabled(false);
        optStat[1]->setEnabled(false);
    }

    const bool schedule = settings.ShowSchedExamReq();
    const bool reader = readerShown();
    for (QWidget *section : {static_cast<QWidget *>(Label5), static_cast<QWidget *>(txtRequestingDoctor[kReaderCode]),
                             static_cast<QWidget *>(txtRequestingDoctor[kReaderName]),
                             static_cast<QWidget *>(cmdReqDoc), static_cast<QWidget *>(lblRemarks[2]),
                             static_cast<QWidget *>(txtOnCall)})
        section->setVisible(reader);
    txtRequestingDoctor[kReaderCode]->setEnabled(reader);
    cmdReqDoc->setEnabled(reader);
    fmaTestDateandTime->setVisible(schedule);
    if (schedule) {
        // Within one batch each exam starts from the moment chosen for the
        // previous one.
        QDateTime preset = QLocale::c().toDateTime(RequestSchedule.trimmed(), kDateFormat + u' ' + kTimeFormat);
        if (!preset.isValid())
            preset = ServerDate;
        dtpDateSched->setDateTime(preset);
        dtpTimeSched->setDateTime(preset);
    }
    adjustSize();
}

bool frmRemarks::readerShown() const
{
    return modStart::ClientName == QLatin1String("ZUB") && modStart::RequestDeptCode == QLatin1String("HS")
           && !modStart::Parameters().ShowSchedExamReq();
}

void frmRemarks::Form_Click()
{
    picSpecimen->hide();
}

void frmRemarks::mousePressEvent(QMouseEvent *event)
{
    ui::guard(QStringLiteral("frmRemarks.Form_Click"), [this] { Form_Click(); });
    ui::Form::mousePressEvent(event);
}

void frmRemarks::cmdSpecimen_Click()
{
    // The specimens read as the dialog loaded: the exam's catalogue does not
    // change while the nurse answers the dialog, so listing them again (at
    // activation, by "..." or after a refused Enter) asks the server nothing.
    picSpecimen->setVisible(modStart::ListLabExamSpecimens(*mshflexSpecimen, m_specimens));
}

void frmRemarks::mshflexSpecimen_Click()
{
    const int row = mshflexSpecimen->Row();
    if (row >= 1 && !mshflexSpecimen->TextMatrix(row, 1).isEmpty()) {
        m_specimen = mshflexSpecimen->TextMatrix(row, 1);
        lblSpecimen[1]->setText(mshflexSpecimen->TextMatrix(row, 2));
    }
    picSpecimen->hide();
    // The dialog closes up over the list it no longer shows.
    adjustSize();
}

void frmRemarks::optStat_Click(int Index)
{
    // The choice writes the remarks: STAT requests say so, routine ones
    // start empty. Remarks she typed stay unless she agrees; the choice
    // stands either way.
    fillRemarks(Index == 1 ? QStringLiteral("STAT") : QString());
}

void frmRemarks::Check1_Click()
{
    const QString today = QStringLiteral("TODAY");
    if (Check1->isChecked()) {
        // A "TODAY" she typed herself stays hers: the tick put nothing there.
        const bool typedAlready = txtRemarks->toPlainText() == today && m_filledRemarks != today;
        m_todayPut = fillRemarks(today) && !typedAlready;
        return;
    }
    // The untick takes back the word its tick put at the head of the
    // remarks, with the blanks that part it from what she typed after it;
    // her own words stay, a "TODAY" she typed among them too. Remarks she
    // kept when the tick asked, or rewrote since, stay as they are.
    if (!m_todayPut)
        return;
    m_todayPut = false;
    const QString shown = txtRemarks->toPlainText();
    if (!shown.startsWith(today) || (shown.size() > today.size() && !shown.at(today.size()).isSpace()))
        return;
    qsizetype end = today.size();
    while (end < shown.size() && shown.at(end).isSpace())
        ++end;
    txtRemarks->setPlainText(shown.mid(end));
}

void frmRemarks::chkAMPickUp_Click()
{
    // Remarks she chose to keep are not asked about a second time by the
    // routine option the tick chooses.
    if (chkAMPickUp->isChecked()) {
        const bool filled = fillRemarks(QStringLiteral("In AM PICK UP"));
        optStat[1]->setEnabled(false);
        const QSignalBlocker kept(filled ? nullptr : optStat[0]);
        optStat[0]->setChecked(true);
        chkToInclude->hide();
        return;
    }
    const bool filled = fillRemarks(QString());
    optStat[1]->setEnabled(true);
    {
        const QSignalBlocker kept(filled ? nullptr : optStat[0]);
        optStat[0]->setChecked(true);
    }
    if (DeptID == QLatin1String("LB")) {
        modStart::SetLabStatOption(ExamID.trimmed(), optStat[0], optStat[1]);
        chkToInclude->show();
    }
}

bool frmRemarks::fillRemarks(const QString &remarks)
{
    const QString shown = txtRemarks->toPlainText();
    if (shown == remarks)
        return true;
    const QString question = remarks.isEmpty()
                                 ? QStringLiteral("The remarks typed will be cleared. Do you want to clear them?")
                                 : QStringLiteral("The remarks typed will be replaced by \"%1\". Do you want to "
                                                  "replace them?").arg(remarks);
    if (!ui::mayReplaceTyping({shown}, {m_filledRemarks}, question, QStringLiteral("Confirmation")))
        return false;
    txtRemarks->setPlainText(remarks);
    m_filledRemarks = remarks;
    // Another choice's words stand there now.
    m_todayPut = false;
    return true;
}

void frmRemarks::chkToInclude_Click()
{
    // The two tags exclude each other.
    chkAMPickUp->setVisible(!chkToInclude->isChecked());
}

void frmRemarks::txtRemarks_DblClick()
{
    m_remarksExpanded = !m_remarksExpanded;
    txtRemarks->setFixedHeight(ui::twipsToPixelsY(m_remarksExpanded ? kExpandedTwips : kBoxTwips));
    lblRemarks[1]->setVisible(!m_remarksExpanded);
    txtReason->setVisible(!m_remarksExpanded);
    fmaTestDateandTime->setVisible(!m_remarksExpanded && modStart::Parameters().ShowSchedExamReq());
}

void frmRemarks::txtReason_DblClick()
{
    m_reasonExpanded = !m_reasonExpanded;
    txtReason->setFixedHeight(ui::twipsToPixelsY(m_reasonExpanded ? kExpandedTwips : kBoxTwips));
    lblRemarks[0]->setVisible(!m_reasonExpanded);
    txtRemarks->setVisible(!m_reasonExpanded);
    fmaTestDateandTime->setVisible(!m_reasonExpanded && modStart::Parameters().ShowSchedExamReq());
}

void frmRemarks::restoreBoxes()
{
    m_remarksExpanded = false;
    m_reasonExpanded = false;
    for (QPlainTextEdit *box : {txtRemarks, txtReason}) {
        box->setFixedHeight(ui::twipsToPixelsY(kBoxTwips));
        box->show();
    }
    lblRemarks[0]->show();
    lblRemarks[1]->show();
}

void frmRemarks::txtRequestingDoctor_KeyPress(int, int &KeyAscii)
{
    if (KeyAscii == 13) {
        // Enter looks the doctor up; it does not accept the dialog.
        KeyAscii = 0;
        txtRequestingDoctor[kReaderName]->clear();
        m_readerVetoed = !txtRequestingDoctor_Validate();
        return;
    }
    upperCase(KeyAscii);
}

bool frmRemarks::LookUpReader(const QString &code)
{
    const std::optional<DoctorFound> doctor = lookUpDoctor(code);
    if (!doctor) {
        ui::MsgBox(QStringLiteral("Doctor code does not exist."), ui::vbInformation, kNotification);
        return false;
    }
    txtRequestingDoctor[kReaderCode]->setText(doctor->code);
    txtRequestingDoctor[kReaderName]->setText(doctor->name);
    return true;
}

bool frmRemarks::txtRequestingDoctor_Validate()
{
    txtRequestingDoctor[kReaderName]->setEnabled(false);
    return LookUpReader(txtRequestingDoctor[kReaderCode]->text().trimmed());
}

void frmRemarks::cmdReqDoc_Click()
{
    LookUpReader(txtRequestingDoctor[kReaderCode]->text().trimmed());
}

bool frmRemarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txtRemarks->viewport())
            ui::guard(QStringLiteral("frmRemarks.txtRemarks_DblClick"), [this] { txtRemarks_DblClick(); });
        else if (watched == txtReason->viewport())
            ui::guard(QStringLiteral("frmRemarks.txtReason_DblClick"), [this] { txtReason_DblClick(); });
    }
    // The reader is checked as the focus leaves his code box for another
    // control of the dialog; a failed check keeps the focus there.
    QLineEdit *code = txtRequestingDoctor.value(kReaderCode);
    if (event->type() == QEvent::FocusOut && watched == code && !m_readerVetoed) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next && next->window() == this
            && next != code && next != cmdReqDoc) {
            bool passed = true;
            ui::guard(QStringLiteral("frmRemarks.txtRequestingDoctor_Validate"),
                      [&] { passed = txtRequestingDoctor_Validate(); });
            if (!passed) {
                m_readerVetoed = true;
                QTimer::singleShot(0, code, [code] { code->setFocus(); });
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmRemarks::cmdEnter_Click()
{
    using namespace modStart;
    // The reader's code was refused as the nurse left it for Enter.
    if (m_readerVetoed) {
        m_readerVetoed = false;
        return;
    }
    if (ClientName == QLatin1String("ZORV")
        && (txtRemarks->toPlainText().contains(QStringLiteral("TO INCLUDE"), Qt::CaseInsensitive)
            || txtReason->toPlainText().contains(QStringLiteral("TO INCLUDE"), Qt::CaseInsensitive))) {
        ui::MsgBox(QStringLiteral("Please use the checkbox below to tag exam as TO INCLUDE."), ui::vbCritical,
                   kNotification);
        return;
    }
    if (blnRequireRadioReason
        && (DeptID == QLatin1String("MR") || DeptID == QLatin1String("MI") || DeptID == QLatin1String("CT")
            || DeptID == QLatin1String("US") || DeptID == QLatin1String("XR"))
        && txtReason->toPlainText().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter reason of procedure."), ui::vbCritical, kNotification);
        txtReason->setFocus();
        return;
    }
    if (DeptID == QLatin1String("LB") && (m_specimen.isEmpty() || lblSpecimen[1]->text().isEmpty())) {
        ui::MsgBox(QStringLiteral("Please select specimen."), ui::vbExclamation, kNotification);
        cmdSpecimen_Click();
        return;
    }
    // The moment to be tested is checked with the others, before anything
    // is stored: a refused moment leaves the request as it was.
    const bool schedule = Parameters().ShowSchedExamReq();
    const QString moment = dtpDateSched->dateTime().toString(kDateFormat) + u' '
                           + dtpTimeSched->dateTime().toString(kTimeFormat);
    if (schedule) {
        const QDateTime chosen = QLocale::c().toDateTime(moment, kDateFormat + u' ' + kTimeFormat);
        if (chosen < ServerDate.addMSecs(-ServerDate.time().msec())) {
            ui::MsgBox(QStringLiteral("Invalid date or time. Must not be earlier than the current date or time."),
                       ui::vbExclamation);
            return;
        }
    }

    Answer answer;
    answer.portable = !chkPortable->isHidden() && chkPortable->isChecked();
    if (ClientName == QLatin1String("ZUB")) {
        answer.requestingDoctor = txtRequestingDoctor[kReaderCode]->text();
        answer.onCallDoctor = txtOnCall->toPlainText();
    }
    answer.stat = optStat[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    answer.remarks = txtRemarks->toPlainText();
    answer.reason = txtReason->toPlainText();
    // The categories stay the admission's globals: the patient banner
    // (lookups' GetPatientBannerInfo) reads them back and the send writes them.
    QString transplantId = RequestTransplant;
    const QString transplant = cboTransplant->currentText().trimmed().toUpper();
    if (transplant == QLatin1String("NON-TRANSPLANT"))
        transplantId = QStringLiteral("0");
    else if (transplant == QLatin1String("TRANSPLANT"))
        transplantId = QStringLiteral("1");
    QString dialysisId = RequestDialysis;
    const QString dialysis = cboDialysis->currentText().trimmed().toUpper();
    if (dialysis == QLatin1String("NONE"))
        dialysisId = QStringLiteral("0");
    else if (dialysis == QLatin1String("PRE-DIALYSIS"))
        dialysisId = QStringLiteral("1");
    else if (dialysis == QLatin1String("POST-DIALYSIS"))
        dialysisId = QStringLiteral("2");
    // The categories belong to the admission: stored at once, and read back
    // so that every later exam and the request form show them. Every Enter
    // stores them, also unchanged ones: the request carries what it stores,
    // so the admission's row and the request's always agree, whatever
    // another station wrote since the workspace last read the patient. A
    // store that fails ends the Enter (the boundary tells it): the dialog
    // stays as the nurse filled it, and the admission keeps its categories.
    const QString admission = Patient.IdNum.trimmed();
    if (!admission.isEmpty())
        m_storeCategories.callProcedure({admission, transplantId, dialysisId, QStringLiteral("I")});
    RequestTransplant = transplantId;
    RequestDialysis = dialysisId;
    if (!admission.isEmpty())
        GetPatientBannerInfo(admission);
    answer.morningPickUp = !chkAMPickUp->isHidden() && chkAMPickUp->isChecked();
    answer.toInclude = !chkToInclude->isHidden() && chkToInclude->isChecked();
    answer.specimen = m_specimen;
    answer.transplant = RequestTransplant;
    answer.dialysis = RequestDialysis;
    if (schedule)
        answer.schedule = moment;
    ExamID.clear();
    DeptID.clear();
    RequestDeptCode.clear();
    entered() = answer;
    // Taken with the exam: nothing typed is lost as the dialog closes.
    markClean();
    close();
}

std::optional<frmRemarks::Answer> frmRemarks::ask(const Question &question)
{
    frmRemarks &remarks = ui::form<frmRemarks>();
    remarks.Patient = question.patient;
    remarks.DeptID = question.deptId;
    remarks.ExamID = question.examId;
    if (!question.specimenChoice) {
        remarks.lblSpecimen.value(1)->setEnabled(false);
        remarks.cmdSpecimen->setEnabled(false);
    }
    entered().reset();
    ui::showModal(remarks);
    std::optional<Answer> answer = std::exchange(entered(), std::nullopt);
    // The send writes the moment with the batch's requests, and the next
    // exam of the batch starts its pickers from it.
    if (answer && !answer->schedule.isEmpty())
        modStart::RequestSchedule = answer->schedule;
    return answer;
}
