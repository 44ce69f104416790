#include "discharge/frmEditDiagnosis.h"

#include "discharge/BoxFit.h"
#include "discharge/CaseRateOrderChecks.h"
#include "discharge/CaseRateOrderStore.h"
#include "discharge/CaseRateTag.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/DischargeOrderFrame.h"
#include "discharge/DischargeOrderSteps.h"
#include "discharge/HeldOpening.h"
#include "lookups/CaseRateCatalogue.h"
#include "lookups/CaseRateLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modUserChecks.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QStyle>
#include <QTimer>

namespace frmEditDiagnosis_detail {

constexpr int kShownSearchButtons = 9;

/// The posted operations' list shows the procedure's rows: it keeps no
/// lines of its own.
struct NoLine
{
};

enum OperationColumn { opRVS, opDescription, opRUV, opDate, opHospitalFee, opProfessionalFee, opCaseRate };

/// The columns of the posted operations' list, as the procedure fills them.
const ui::LineColumns<NoLine> &operationColumns()
{
    static const ui::LineColumns<NoLine> columns{
        {{opRVS, QStringLiteral("RVS Code"), 1000}},
        {{opDescription, QStringLiteral("Description"), 4000}},
        {{opRUV, QStringLiteral("RUV Points"), 1000}},
        {{opDate, QStringLiteral("Operation Date"), 1300}},
        {{opHospitalFee, QStringLiteral("Hospital Fee"), 1200}},
        {{opProfessionalFee, QStringLiteral("Professional Fee"), 1500}},
        {{opCaseRate, QStringLiteral("Case Rate"), 4000}},
    };
    return columns;
}

void paintLegend(QLabel *label, qint64 color)
{
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: %1;").arg(ui::colorFromNumber(color).name()));
}

} // namespace frmEditDiagnosis_detail

frmEditDiagnosis::frmEditDiagnosis(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmEditDiagnosis"));
    setWindowTitle(QStringLiteral("Edit Final Diagnosis"));
    buildControls();
    layOut();

    dischargeOrder::DiagnosisGrid::Parts parts;
    parts.grid = mshflxICD;
    parts.entry = txtDiagEntry;
    parts.postedOperations = &m_postedOperations;
    parts.lblHF = lblHF;
    parts.lblPF = lblPF;
    parts.use = dischargeOrder::DiagnosisGrid::Use::FinalDiagnosisEditor;
    m_diagnoses = std::make_unique<dischargeOrder::DiagnosisGrid>(parts, dischargeOrder::DiagnosisGrid::State{});
    // Posted operations can be added before the grid is loaded: it always
    // has its columns.
    m_diagnoses->layOutColumns();
    connectHandlers();
    // The grid opens as wide as the ward's screen lets it, so that a long
    // description entered or stored keeps the fees in view and moves no
    // button under the nurse's pointer.
    discharge::openAtWardWidth(mshflxICD);
    mshflxICD->installEventFilter(this);
    // The codes added and the case-rate tags given ask before Close, Escape
    // or the window's X drops them.
    guardUnsavedWork({[this] {
                          QVariantList values = ui::typedValues({mshflxICD, flxRVS});
                          for (const dischargeOrder::DiagnosisLine &line : m_diagnoses->lines())
                              values << int(line.tag);
                          return QVariant(values);
                      },
                      ui::unsavedEntryQuestion()});
}

frmEditDiagnosis::~frmEditDiagnosis() = default;

void frmEditDiagnosis::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
    m_diagnoses->setIdNum(patient.IdNum.trimmed());
}

void frmEditDiagnosis::buildControls()
{
    fraICD = ui::make<QGroupBox>(this, "fraICD", QStringLiteral("Final Diagnosis (ICD)"));
    mshflxICD = ui::make<ui::FlexGrid>(fraICD, "mshflxICD");
    // The grid's columns shown whole on the wards' 1366x768 screens.
    mshflxICD->setMinimumSize(1060, 230);
    txtDiagEntry = ui::make<QLineEdit>(fraICD, "txtDiagEntry");
    txtDiagEntry->hide();
    lblNote = ui::make<QLabel>(this, "lblNote",
                               QStringLiteral("NOTE: Right-click on diagnosis to tag as PHIC First Case Rate or Second Case Rate."));
    lblLegend[0] = ui::make<QLabel>(this, "lblLegend(0)", QStringLiteral("LEGEND:"));
    lblLegend[1] = ui::make<QLabel>(this, "lblLegend(1)", QString(11, u' ') + QStringLiteral("PHIC First Case Rate"));
    lblLegend[2] = ui::make<QLabel>(this, "lblLegend(2)", QString(11, u' ') + QStringLiteral("PHIC Second Case Rate"));
    frmEditDiagnosis_detail::paintLegend(lblLegend[1], caseRateTag::kFirstColor);
    frmEditDiagnosis_detail::paintLegend(lblLegend[2], caseRateTag::kSecondColor);
    lblTotal = ui::make<QLabel>(this, "lblTotal", QStringLiteral("Total PhilHealth Benefit"));
    lblHF = ui::make<QLabel>(this, "lblHF");
    lblPF = ui::make<QLabel>(this, "lblPF");
    for (QLabel *value : {lblHF, lblPF}) {
        value->setMinimumWidth(90);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    frmNewOR = ui::make<QGroupBox>(this, "frmNewOR", QStringLiteral("Operation Information"));
    flxRVS = ui::make<ui::FlexGrid>(frmNewOR, "flxRVS");
    flxRVS->setMinimumHeight(90);
    flxRVS->setFixedCols(0);
    txtOREntry = ui::make<QLineEdit>(frmNewOR, "txtOREntry");
    // The operations are only shown here: no edit is offered.
    cmdEdit = ui::make<QPushButton>(frmNewOR, "cmdEdit", QStringLiteral("Edit"));
    cmdEdit->setAutoDefault(false);
    cmdEdit->hide();
    lblWithOperation = ui::make<QLabel>(frmNewOR, "lblWithOperation", QStringLiteral("With Operation?"));
    frmNewOR->hide();

    Command1[0] = ui::make<QPushButton>(this, "Command1(0)", QStringLiteral("&Save"));
    Command1[1] = ui::make<QPushButton>(this, "Command1(1)", QStringLiteral("Close"));
    for (QPushButton *button : Command1)
        button->setAutoDefault(false);
}

void frmEditDiagnosis::layOut()
{
    using namespace ui::layout;
    Column {
        Group(fraICD, Column { Row { grow(mshflxICD), Space{30} } }),
        Row {
            Column { lblNote, Row { lblLegend[0], lblLegend[1], lblLegend[2], st } },
            st,
            Grid { lblTotal, br, QStringLiteral("Total Professional Fee :"), lblPF, br,
                   QStringLiteral("Total Hospital Fee      :"), lblHF, br },
        },
        Group(frmNewOR, Column { grow(flxRVS), Row { lblWithOperation, txtOREntry, st, cmdEdit } }),
        Row { st, Command1[0], Command1[1] },
    }.attachTo(this);
}

void frmEditDiagnosis::connectHandlers()
{
    m_work.readsWhole({Command1[0]});
    const auto open = [this] {
        m_work.opening();
        m_work.read([this] { Form_Load(); }, [](const std::exception &error) { modStart::ShowError(error); });
    };
    // Shown what is stored now after another station's change: the codes
    // are read again, as at the opening.
    m_work.follow({.readAgain = open});
    ui::connect(this, &ui::Form::Load, this, open, QStringLiteral("frmEditDiagnosis.Form_Load"));
    for (int i = 0; i < 2; ++i)
        ui::connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); },
                    QStringLiteral("frmEditDiagnosis.Command1_Click"));
    ui::connect(mshflxICD, &ui::FlexGrid::Click, this, &frmEditDiagnosis::mshflxICD_Click);
    ui::connect(mshflxICD, &ui::FlexGrid::MouseDown, this, &frmEditDiagnosis::mshflxICD_MouseDown);
    ui::connect(mshflxICD, &ui::FlexGrid::Scroll, this, &frmEditDiagnosis::mshflxICD_Scroll);
    ui::KeyHook *entry = ui::KeyHook::on(txtDiagEntry);
    ui::connect(entry, &ui::KeyHook::KeyDown, this, &frmEditDiagnosis::txtDiagEntry_KeyDown);
    ui::connect(entry, &ui::KeyHook::KeyPress, this, &frmEditDiagnosis::txtDiagEntry_KeyPress);
    ui::connect(entry, &ui::KeyHook::KeyUp, this, &frmEditDiagnosis::txtDiagEntry_KeyUp);
    // Every text of the form ends up between quotes somewhere: no apostrophe.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
}

// ---- Loading ----------------------------------------------------------------

void frmEditDiagnosis::Form_Load()
{
    if (modStart::isClearFinalDiag)
        fraICD->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }").arg(ui::colorFromNumber(ui::vbRed).name()));
    if (modStart::DOrderCaseRate) {
        frmNewOR->show();
        lblWithOperation->hide();
        txtOREntry->hide();
        ui::layOutColumns(*flxRVS, frmEditDiagnosis_detail::operationColumns(), 2);
        LoadPostedProcedures();
    }
    fraICD->setVisible(modStart::UseICDNurseDischarge);
    if (modStart::UseICDNurseDischarge) {
        m_diagnoses->layOutColumns();
        // The codes as the Save writes them back ride in the same trip and
        // are held for it as the grid shows them: another station's codes
        // since are not stored over, nor codes stored during the read.
        QList<discharge::WrittenBack> writtenBack;
        for (const db::HeldRows &rows : dischargeOrder::finalDiagnosesRows(m_patient.IdNum))
            writtenBack << discharge::WrittenBack{{&m_writeDiagnoses}, rows};
        const discharge::OpeningAnswers opening = discharge::readOpening(
            m_work, writtenBack,
            [this](db::Batch &batch) { dischargeOrder::DiagnosisGrid::askStoredDiagnoses(batch, m_patient.IdNum); },
            {"stored diagnoses", "questions", QStringLiteral("STATION..Nurse_GetICDDiagnosis")});
        m_diagnoses->LoadICDDiagnoses(opening.shown.at(0), opening.shown.at(1));
        m_pairsRead = opening.held.at(1);
    }
    PositionSearchButtons();
    m_diagnoses->AddPostedProcedures();
    m_diagnoses->ShowCaseRateTotals();
}

void frmEditDiagnosis::LoadPostedProcedures()
{
    const db::Recordset procedures = db::shared().callProcedure(
        QStringLiteral("STATION..sp_Get_Patient_CurrentPostedProcedure"), {m_patient.IdNum.trimmed()});
    if (procedures.eof())
        return;
    // The list shows the procedure's rows as they come; the grid's steps
    // read the same rows as values.
    flxRVS->setDataSource(procedures);
    m_postedOperations = dischargeOrder::postedOperations(procedures);
}

void frmEditDiagnosis::PositionSearchButtons()
{
    const int last = qMin(mshflxICD->Rows() - 1, frmEditDiagnosis_detail::kShownSearchButtons);
    const QPoint gridTopRight = mshflxICD->mapTo(fraICD, QPoint(mshflxICD->width(), 0));
    for (int r = 1; r <= last; ++r) {
        const std::size_t index = std::size_t(r - 1);
        if (cmdICDSearch.size() <= index) {
            auto *button = ui::make<QPushButton>(fraICD, QStringLiteral("cmdICDSearch(%1)").arg(index));
            button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            button->setToolTip(QStringLiteral("Search the ICD code of this row"));
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::NoFocus);
            const int k = int(index);
            ui::connect(button, &QPushButton::clicked, this, [this, k] { cmdICDSearch_Click(k); },
                        QStringLiteral("frmEditDiagnosis.cmdICDSearch_Click"));
            cmdICDSearch.push_back(button);
        }
        QPushButton *button = cmdICDSearch[index];
        const QRect cell = mshflxICD->cellRect(r, Dx::kICD);
        if (!cell.isEmpty())
            button->setGeometry(gridTopRight.x() + 2, gridTopRight.y() + cell.top(), 26, cell.height());
        button->show();
        button->raise();
        button->setEnabled(true);
    }
}

bool frmEditDiagnosis::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mshflxICD && (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        && !cmdICDSearch.empty() && !m_searchButtonsDue) {
        // Once the grid's view has taken its new size too.
        m_searchButtonsDue = true;
        QTimer::singleShot(0, this, [this] {
            m_searchButtonsDue = false;
            PositionSearchButtons();
        });
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- The grid's handlers, its DiagnosisGrid's work --------------------------

void frmEditDiagnosis::cmdICDSearch_Click(int Index)
{
    m_diagnoses->searchRow(mshflxICD->TopRow() + Index);
}

void frmEditDiagnosis::mshflxICD_Click()
{
    m_diagnoses->mshflxICD_Click();
}

void frmEditDiagnosis::mshflxICD_MouseDown(int Button, int Shift, int x, int y)
{
    m_diagnoses->mshflxICD_MouseDown(Button, Shift, x, y);
}

void frmEditDiagnosis::mshflxICD_Scroll()
{
    m_diagnoses->mshflxICD_Scroll();
}

void frmEditDiagnosis::txtDiagEntry_KeyDown(int &KeyCode, int Shift)
{
    m_diagnoses->txtDiagEntry_KeyDown(KeyCode, Shift);
}

void frmEditDiagnosis::txtDiagEntry_KeyPress(int &KeyAscii)
{
    m_diagnoses->txtDiagEntry_KeyPress(KeyAscii);
}

void frmEditDiagnosis::txtDiagEntry_KeyUp(int &KeyCode, int Shift)
{
    m_diagnoses->txtDiagEntry_KeyUp(KeyCode, Shift);
}

// ---- Saving -----------------------------------------------------------------

void frmEditDiagnosis::Command1_Click(int Index)
{
    if (Index == 0 && !m_work.allowsSave())
        return;
    if (Index == 0)
        saveDiagnoses();
    else
        leave();
}

std::optional<modUserChecks::Signer> frmEditDiagnosis::confirmAndSign()
{
    // "Yes" to the retry after a failed signature asks the save's question
    // again before the signature.
    return dischargeOrder::confirmAndSign(
        {QStringLiteral("You are about to save the final diagnosis of the patient. Continue saving?"),
         ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::kConfirmation},
        {QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. ") +
             ui::kCrLf + QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?"),
         ui::vbYesNo | ui::vbInformation, ui::kNotification});
}

QString frmEditDiagnosis::finalDiagnosisText(const std::vector<dischargeOrder::DiagnosisLine> &lines)
{
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    QStringList descriptions;
    for (const dischargeOrder::DiagnosisLine &line : lines) {
        const QString &code = line.icd;
        if (code.isEmpty())
            continue;
        // An operation line shows the operation; the diagnosis is its code's.
        if (line.rvs.isEmpty())
            descriptions << line.description;
        else if (!answers.packageByICD(code).isEmpty())
            descriptions << answers.caseRateICDDescription(code);
        else
            descriptions << answers.icdDescription(code);
    }
    return descriptions.join(QStringLiteral("; "));
}

void frmEditDiagnosis::saveDiagnoses()
{
    const bool coded = modStart::UseICDNurseDischarge;
    const std::vector<dischargeOrder::DiagnosisLine> lines = m_diagnoses->lines();
    if (coded) {
        // Every code is checked, not only the first: a code that no longer
        // exists would be stored as the patient's diagnosis.
        if (const std::optional<QString> refusal =
                dischargeOrder::unknownICDRefusal(lines, [](const QString &code) { return modStart::IsValidICDCode(code); })) {
            ui::MsgBox(*refusal, ui::vbInformation, ui::kNotification);
            return;
        }
        if (modStart::isClearFinalDiag) {
            if (const std::optional<QString> refusal = dischargeOrder::editedDiagnosisMissingRefusal(lines)) {
                ui::MsgBox(*refusal, ui::vbCritical, ui::kNotification);
                return;
            }
        }
    }
    if (!confirmAndSign())
        return;

    // A failed write has rolled back; the error boundary tells it and the
    // form stays open for another try.
    if (coded)
        writeDiagnoses(lines);
    markClean();
    close();
}

void frmEditDiagnosis::writeDiagnoses()
{
    writeDiagnoses(m_diagnoses->lines());
}

void frmEditDiagnosis::writeDiagnoses(const std::vector<dischargeOrder::DiagnosisLine> &lines)
{
    const QString idNum = m_patient.IdNum;
    const QString finalDiagnosis = finalDiagnosisText(lines);
    db::Connection &connection = db::shared();
    // The descriptions the nurse settled on the case-rate order stay with
    // their codes: the pairs are written anew, the descriptions are not the
    // editor's to drop.
    QHash<QString, QVariant> icdDescriptions;
    QHash<QString, QVariant> rvsDescriptions;
    const auto settle = [&](const QString &icdText, const QString &rvsText, const QVariant &icdDescription,
                            const QVariant &rvsDescription) {
        const QString icd = icdText.trimmed().toUpper();
        const QString rvs = rvsText.trimmed().toUpper();
        if (!icd.isEmpty() && !icdDescriptions.contains(icd))
            icdDescriptions.insert(icd, icdDescription);
        if (!rvs.isEmpty() && !rvsDescriptions.contains(rvs))
            rvsDescriptions.insert(rvs, rvsDescription);
    };
    // The writes go to the server together, not a trip per line.
    const auto addWrites = [&](db::Batch &writes) {
        writes.add(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {idNum});
        int order = 0;
        for (const dischargeOrder::DiagnosisLine &line : lines) {
            const QString &code = line.icd;
            if (code.isEmpty())
                continue;
            ++order;
            writes.add(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS "
                                      "(IDNUM,DIAGNOSISID,ORDERNUMBER,PRIMARYDIAGNOSIS) VALUES (?, ?, ?, ?)"),
                       {idNum, code, order, order == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
        }
        writes.add(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ?"), {idNum});
        for (const dischargeOrder::DiagnosisLine &line : lines) {
            const QString &icd = line.icd;
            const QString &rvs = line.rvs;
            if (icd.isEmpty() && rvs.isEmpty())
                continue;
            writes.add(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD,ICDDescription,RVSDescription) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {idNum, caseRateTag::caseTypeOf(line.tag), rvs, icd,
                        icdDescriptions.value(icd.trimmed().toUpper()), rvsDescriptions.value(rvs.trimmed().toUpper())});
        }
        writes.add(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = ? WHERE IDNum = ?"),
                   {finalDiagnosis, idNum});
        writes.add(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET FinalDiagnosis = ? WHERE IDNum = ?"),
                   {finalDiagnosis, idNum});
    };
    // The pairs as the window read them hold the settled descriptions; the
    // save re-checks them at its head, so the whole save is one batch.
    if (m_pairsRead && !m_work.asReadOf(m_writeDiagnoses.name()).isEmpty()) {
        const db::Recordset &read = *m_pairsRead;
        for (int i = 0; i < read.recordCount(); ++i)
            settle(read.value(i, QStringLiteral("ICD")).toString(), read.value(i, QStringLiteral("RVS")).toString(),
                   read.value(i, QStringLiteral("ICDDescription")), read.value(i, QStringLiteral("RVSDescription")));
        db::Batch writes(connection);
        addWrites(writes);
        m_writeDiagnoses.run(connection, writes);
        return;
    }
    // All or nothing: a failure part-way must not leave the admission
    // without its coded diagnoses.
    m_writeDiagnoses.run(connection, [&] {
        const db::Recordset settled = connection.query(
            QStringLiteral("SELECT ICD, RVS, ICDDescription, RVSDescription FROM STATION..tbPxICDRVS WHERE IDNUM = ?"), {idNum});
        for (int i = 0; i < settled.recordCount(); ++i)
            settle(settled.value(i, 0).toString(), settled.value(i, 1).toString(), settled.value(i, 2), settled.value(i, 3));
        db::Batch writes(connection);
        addWrites(writes);
        writes.run();
    });
}
