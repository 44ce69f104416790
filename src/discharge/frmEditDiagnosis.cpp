#include "discharge/frmEditDiagnosis.h"

#include "discharge/CaseRateTag.h"
#include "discharge/DiagnosisGrid.h"
#include "lookups/CaseRateCatalogue.h"
#include "lookups/CaseRateLookups.h"
#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/modStart.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace frmEditDiagnosis_detail {

constexpr int kShownSearchButtons = 9;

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
    parts.postedProcedures = flxRVS;
    parts.lblHF = lblHF;
    parts.lblPF = lblPF;
    parts.use = dischargeOrder::DiagnosisGrid::Use::FinalDiagnosisEditor;
    m_diagnoses = std::make_unique<dischargeOrder::DiagnosisGrid>(parts, dischargeOrder::DiagnosisGrid::State{});
    // Posted operations can be added before the grid is loaded: it always
    // has its columns.
    m_diagnoses->layOutColumns();
    connectHandlers();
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
    ui::connect(this, &ui::Form::Load, this, &frmEditDiagnosis::Form_Load);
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
    modStart::DcrFromDischargeOrder = true;
    if (modStart::isClearFinalDiag)
        fraICD->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }").arg(ui::colorFromNumber(ui::vbRed).name()));
    if (modStart::DOrderCaseRate) {
        frmNewOR->show();
        lblWithOperation->hide();
        txtOREntry->hide();
        flxRVS->Clear();
        flxRVS->setCols(7);
        flxRVS->setRows(2);
        const int widths[] = {1000, 4000, 1000, 1300, 1200, 1500, 4000};
        const char *const headers[] = {"RVS Code", "Description", "RUV Points", "Operation Date", "Hospital Fee",
                                       "Professional Fee", "Case Rate"};
        for (int c = 0; c < 7; ++c) {
            flxRVS->setColWidth(c, widths[c]);
            flxRVS->setTextMatrix(0, c, QLatin1String(headers[c]));
        }
        LoadPostedProcedures();
    }
    fraICD->setVisible(modStart::UseICDNurseDischarge);
    if (modStart::UseICDNurseDischarge) {
        m_diagnoses->layOutColumns();
        m_diagnoses->LoadICDDiagnoses();
    }
    PositionSearchButtons();
    m_diagnoses->AddPostedProcedures();
    m_diagnoses->ShowCaseRateTotals();
}

void frmEditDiagnosis::LoadPostedProcedures()
{
    const db::Recordset procedures = db::shared().callProcedure(
        QStringLiteral("STATION..sp_Get_Patient_CurrentPostedProcedure"), {m_patient.IdNum.trimmed()});
    if (!procedures.eof())
        flxRVS->setDataSource(procedures);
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
    if (Index == 0)
        saveDiagnoses();
    else
        close();
}

bool frmEditDiagnosis::confirmAndValidate()
{
    for (;;) {
        if (ui::MsgBox(QStringLiteral("You are about to save the final diagnosis of the patient. Continue saving?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::kConfirmation) != ui::vbYes)
            return false;
        auto &validation = ui::form<frmTransaction_UserValidation>();
        validation.PostOrCancel = 0;
        ui::showModal(validation);
        if (!modStart::ValidatedUserID.isEmpty())
            return true;
        if (ui::MsgBox(QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. ") +
                           ui::kCrLf +
                           QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?"),
                       ui::vbYesNo | ui::vbInformation, ui::kNotification) != ui::vbYes)
            return false;
    }
}

QString frmEditDiagnosis::finalDiagnosisText() const
{
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    QStringList descriptions;
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const QString code = mshflxICD->TextMatrix(r, Dx::kICD);
        if (code.isEmpty())
            continue;
        // An operation row shows the operation; the diagnosis is its code's.
        if (mshflxICD->TextMatrix(r, Dx::kRVS).isEmpty())
            descriptions << mshflxICD->TextMatrix(r, Dx::kDescription);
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
    if (coded) {
        // Every code is checked, not only the first: a code that no longer
        // exists would be stored as the patient's diagnosis.
        bool hasDiagnosis = false;
        for (int r = 1; r < mshflxICD->Rows(); ++r) {
            const QString code = mshflxICD->TextMatrix(r, Dx::kICD);
            if (code.isEmpty())
                continue;
            hasDiagnosis = true;
            if (!modStart::IsValidICDCode(code)) {
                ui::MsgBox(code + QStringLiteral(" is an invalid ICD. Please double-check the code."), ui::vbInformation,
                           ui::kNotification);
                return;
            }
        }
        if (modStart::isClearFinalDiag && !hasDiagnosis) {
            ui::MsgBox(QStringLiteral("Patient's final diagnosis must be entered before discharging patient."),
                       ui::vbCritical, ui::kNotification);
            return;
        }
    }
    if (!confirmAndValidate())
        return;

    if (coded) {
        // A failure is reported once the transaction has rolled back; the
        // form stays open for another try.
        try {
            writeDiagnoses();
        } catch (const std::exception &error) {
            modStart::ShowError(error);
            return;
        }
    }
    close();
}

void frmEditDiagnosis::writeDiagnoses()
{
    const QString idNum = m_patient.IdNum;
    const QString finalDiagnosis = finalDiagnosisText();
    db::Connection &connection = db::shared();
    // All or nothing: a failure part-way must not leave the admission
    // without its coded diagnoses.
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {idNum});
    int order = 0;
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const QString code = mshflxICD->TextMatrix(r, Dx::kICD);
        if (code.isEmpty())
            continue;
        ++order;
        connection.execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS "
                                          "(IDNUM,DIAGNOSISID,ORDERNUMBER,PRIMARYDIAGNOSIS) VALUES (?, ?, ?, ?)"),
                           {idNum, code, order, order == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
    }
    // The descriptions the nurse settled on the case-rate order stay with
    // their codes: the pairs are written anew, the descriptions are not the
    // editor's to drop.
    QHash<QString, QVariant> icdDescriptions;
    QHash<QString, QVariant> rvsDescriptions;
    const db::Recordset settled = connection.query(
        QStringLiteral("SELECT ICD, RVS, ICDDescription, RVSDescription FROM STATION..tbPxICDRVS WHERE IDNUM = ?"), {idNum});
    for (int i = 0; i < settled.recordCount(); ++i) {
        const QString icd = settled.value(i, 0).toString().trimmed().toUpper();
        const QString rvs = settled.value(i, 1).toString().trimmed().toUpper();
        if (!icd.isEmpty() && !icdDescriptions.contains(icd))
            icdDescriptions.insert(icd, settled.value(i, 2));
        if (!rvs.isEmpty() && !rvsDescriptions.contains(rvs))
            rvsDescriptions.insert(rvs, settled.value(i, 3));
    }
    connection.execute(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ?"), {idNum});
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const QString icd = mshflxICD->TextMatrix(r, Dx::kICD);
        const QString rvs = mshflxICD->TextMatrix(r, Dx::kRVS);
        if (icd.isEmpty() && rvs.isEmpty())
            continue;
        connection.execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD,ICDDescription,RVSDescription) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
                           {idNum, caseRateTag::caseTypeOf(caseRateTag::tagOf(*mshflxICD, r)), rvs, icd,
                            icdDescriptions.value(icd.trimmed().toUpper()), rvsDescriptions.value(rvs.trimmed().toUpper())});
    }
    connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = ? WHERE IDNum = ?"),
                       {finalDiagnosis, idNum});
    connection.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET FinalDiagnosis = ? WHERE IDNum = ?"),
                       {finalDiagnosis, idNum});
    transaction.commit();
}
