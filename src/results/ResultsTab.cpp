// The results tab's controls and the lists of its sub-tabs. The handlers
// that leave the tab for a report or a viewer are in ResultPrinting.cpp.

#include "results/ResultsTab.h"

#include "components/clsResults.h"
#include "components/clscurrentuser.h"
#include "platform/db/DbError.h"
#include "results/ResultGrid.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RichTextBox.h"
#include "startup/modAutoLock.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const char *const kResultTabs[] = {"&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station",
                                   "Rehabilitation Medicine", "Nuclear", "Pulmonary", "Neurology", "MRI",
                                   "Center for Women", "CBG"};

void layOutHeartGrid(ui::FlexGrid *grid)
{
    results::layOutGrid(grid,
                        QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       "
                                       "|<FORM |<ATTN. DOCTOR             |<CARDIOLOGIST             |<READERID          "
                                       "|NURSEFORMTYPE   |"),
                        {1000, 3000, 2000, 2000, 1000, 4000, 4000, 1000, 1000, 1000}, 1);
}

void layOutCBGGrid(ui::FlexGrid *grid)
{
    results::layOutGrid(grid,
                        QStringLiteral(" |<Ref. No |<Trans. Date        |<Exam. Name               |<Result |<Unit "
                                       "|<Normal Values    |<Performed By       |<Date Performed       |<Result Date       "
                                       "|<Validated By       |<Date Validated   |<Pathologist |<Remarks"),
                        {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500}, 1);
}

QPushButton *button(QWidget *parent, QMap<int, QPushButton *> &array, int index, const char *name, const char *caption)
{
    auto *made = ui::make<QPushButton>(parent, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index),
                                       QString::fromLatin1(caption));
    array[index] = made;
    return made;
}

} // namespace

ResultsTab::ResultsTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultsTab"));
    tabSSTab2 = ui::make<ui::TabControl>(this, "tabSSTab2");
    QList<QWidget *> sub;
    for (const char *caption : kResultTabs) {
        auto *page = new QWidget(tabSSTab2);
        tabSSTab2->addTab(page, QString::fromLatin1(caption));
        sub << page;
    }
    using namespace ui::layout;

    makeImagingTabs(sub);

    // Laboratory.
    mshflexLab = ui::make<ui::FlexGrid>(sub[SubLaboratory], "mshflexLab");
    mshflexLabTabular = ui::make<ui::FlexGrid>(sub[SubLaboratory], "mshflexLabTabular");
    mshflexLabTabular->hide();
    cmdTabular = ui::make<QPushButton>(sub[SubLaboratory], "cmdTabular", "View Tabular Format");
    cmdTabular->setEnabled(false);
    button(sub[SubLaboratory], cmdLabView, 0, "cmdLabView", "View Result Per Exam");
    button(sub[SubLaboratory], cmdLabView, 1, "cmdLabView", "View Result Per ChargeSlip");
    cmdPrintTab = ui::make<QPushButton>(sub[SubLaboratory], "cmdPrintTab", "Print Tabular Format");
    button(sub[SubLaboratory], cmdExitResultL, 1, "cmdExitResultL", "Refresh List");
    cmdLabView[0]->setEnabled(false);
    cmdLabView[1]->setEnabled(false);
    cmdPrintTab->setEnabled(false);
    Column { grow(mshflexLab), grow(mshflexLabTabular),
             Row { cmdLabView[0], cmdLabView[1], cmdTabular, cmdPrintTab, st, cmdExitResultL[1] } }
        .attachTo(sub[SubLaboratory]);

    // Heart station.
    mshflexHeart = ui::make<ui::FlexGrid>(sub[SubHeart], "mshflexHeart");
    for (int i = 6; i <= 11; ++i)
        lblHEart[i] = ui::make<QLabel>(sub[SubHeart], QStringLiteral("lblHEart(%1)").arg(i));
    button(sub[SubHeart], cmdExitResultE, 1, "cmdExitResultE", "View");
    button(sub[SubHeart], cmdExitResultE, 2, "cmdExitResultE", "Refresh");
    cmdExitResultE[1]->setEnabled(false);
    Column { grow(mshflexHeart),
             Fields { "Request No.", lblHEart[6], br, "Trans. Date", lblHEart[7], br, "Result Date", lblHEart[8], br,
                      "Exam", lblHEart[9], br, "Attending Dr.", lblHEart[10], br, "Cardiologist", lblHEart[11] },
             Row { st, cmdExitResultE[1], cmdExitResultE[2] } }
        .attachTo(sub[SubHeart]);

    // Rehabilitation.
    mshflexPT = ui::make<ui::FlexGrid>(sub[SubRehabilitation], "mshflexPT");
    cmdPT = ui::make<QPushButton>(sub[SubRehabilitation], "cmdPT", "Refresh");
    const char *const ptCaptions[] = {"Result", "Initial Evaluation", "Endorsement"};
    for (int i = 0; i < 3; ++i) {
        fraPT[i] = ui::make<QGroupBox>(sub[SubRehabilitation], QStringLiteral("fraPT(%1)").arg(i),
                                       QString::fromLatin1(ptCaptions[i]));
        txtPT[i] = ui::make<QPlainTextEdit>(fraPT[i], QStringLiteral("txtPT(%1)").arg(i));
        txtPT[i]->setReadOnly(true);
    }
    Column { grow(mshflexPT),
             Row { Group(fraPT[0], Column { txtPT[0] }), Group(fraPT[1], Column { txtPT[1] }),
                   Group(fraPT[2], Column { txtPT[2] }) },
             Row { st, cmdPT } }
        .attachTo(sub[SubRehabilitation]);

    // Pulmonary.
    imgRequest[12] = ui::make<QLabel>(sub[SubPulmonary], "imgRequest(12)");
    imgRequest[13] = ui::make<QLabel>(sub[SubPulmonary], "imgRequest(13)");
    txtPulmoInterpretation = ui::make<ui::RichTextBox>(sub[SubPulmonary], "txtPulmoInterpretation");
    txtPulmoInterpretation->setReadOnly(true);
    mshflexPulmo = ui::make<ui::FlexGrid>(sub[SubPulmonary], "mshflexPulmo");
    button(sub[SubPulmonary], cmdPulmo, 0, "cmdPulmo", "Refresh");
    button(sub[SubPulmonary], cmdPulmo, 1, "cmdPulmo", "View");
    cmdPulmo[1]->hide();
    const char *const pulmoCaptions[] = {"Trans. No.", "Trans. Date", "Result Date", "Exam Name", "Doctor"};
    for (int i = 0; i < 10; ++i) {
        lblPulmoInfo[i] = ui::make<QLabel>(sub[SubPulmonary], QStringLiteral("lblPulmoInfo(%1)").arg(i));
        if (i < 5)
            lblPulmoInfo[i]->setText(QString::fromLatin1(pulmoCaptions[i]));
    }
    Column { Grid { lblPulmoInfo[0], lblPulmoInfo[5], lblPulmoInfo[1], lblPulmoInfo[6], lblPulmoInfo[2], lblPulmoInfo[7], br,
                    lblPulmoInfo[3], lblPulmoInfo[8], lblPulmoInfo[4], lblPulmoInfo[9] },
             Row { imgRequest[12], txtPulmoInterpretation, imgRequest[13], st, cmdPulmo[1], cmdPulmo[0] },
             grow(mshflexPulmo) }
        .attachTo(sub[SubPulmonary]);

    // Neurology.
    mshflexNeuro = ui::make<ui::FlexGrid>(sub[SubNeurology], "mshflexNeuro");
    button(sub[SubNeurology], cmdNeuro, 0, "cmdNeuro", "Refresh");
    button(sub[SubNeurology], cmdNeuro, 1, "cmdNeuro", "View");
    cmdNeuro[1]->setEnabled(false);
    Column { grow(mshflexNeuro), Row { st, cmdNeuro[1], cmdNeuro[0] } }.attachTo(sub[SubNeurology]);

    // Blood glucose.
    mshCBG = ui::make<ui::FlexGrid>(sub[SubCBG], "mshCBG");
    button(sub[SubCBG], cmdCBG, 0, "cmdCBG", "View (Per Admission)");
    button(sub[SubCBG], cmdCBG, 1, "cmdCBG", "View (Per ChargeSlip)");
    button(sub[SubCBG], cmdCBG, 2, "cmdCBG", "Refresh List");
    button(sub[SubCBG], cmdCBG, 3, "cmdCBG", "Edit Result");
    cmdPrint = ui::make<QPushButton>(sub[SubCBG], "cmdPrint", "Print(Per Chargeslip)");
    cmdPrintTabular = ui::make<QPushButton>(sub[SubCBG], "cmdPrintTabular", "Print Tabular");
    for (int i : {0, 1}) {
        cmdCBG[i]->setEnabled(false);
        cmdCBG[i]->hide();
    }
    cmdCBG[3]->setEnabled(false);
    cmdPrint->setEnabled(false);
    Column { grow(mshCBG), Row { cmdCBG[0], cmdCBG[1], cmdPrint, cmdPrintTabular, cmdCBG[3], st, cmdCBG[2] } }
        .attachTo(sub[SubCBG]);

    fraResults = ui::make<QGroupBox>(this, "fraResults", "Examination Results");
    mshResults = ui::make<ui::FlexGrid>(this, "mshResults");
    cmdViewRes = ui::make<QPushButton>(this, "cmdViewRes", "&View");
    fraResults->hide();
    Column { grow(tabSSTab2), grow(Group(fraResults, Column { grow(mshResults), Row { st, cmdViewRes } })) }
        .attachTo(this);
    ui::connect(cmdViewRes, &QPushButton::clicked, this, &ResultsTab::cmdViewRes_Click);
    ui::connect(mshResults, &ui::FlexGrid::DblClick, this, &ResultsTab::mshResults_DblClick);

    ui::connect(tabSSTab2, &ui::TabControl::Click, this, &ResultsTab::tabSSTab2_Click);
    ui::connect(mshflexHeart, &ui::FlexGrid::Click, this, &ResultsTab::mshflexHeart_Click);
    ui::connect(mshflexHeart, &ui::FlexGrid::DblClick, this, &ResultsTab::mshflexHeart_DblClick);
    ui::connect(mshflexHeart, &ui::FlexGrid::MouseUp, this, [] { modStart::TouchAutoLock(); },
                QStringLiteral("frmFinal.mshflexHeart_MouseUp"));
    ui::connect(mshflexLab, &ui::FlexGrid::Click, this, &ResultsTab::mshflexLab_Click);
    ui::connect(mshflexLabTabular, &ui::FlexGrid::Click, this, &ResultsTab::mshflexLabTabular_Click);
    ui::connect(cmdTabular, &QPushButton::clicked, this, &ResultsTab::cmdTabular_Click);
    for (ui::FlexGrid *grid : {mshflexLab, mshflexLabTabular})
        ui::connect(grid, &ui::FlexGrid::MouseMove, this, [] { modStart::TouchAutoLock(); }, QStringLiteral("frmFinal.mshflexLab_MouseMove"));
    ui::connect(mshflexNeuro, &ui::FlexGrid::Click, this, &ResultsTab::mshflexNeuro_Click);
    ui::connect(mshflexPT, &ui::FlexGrid::Click, this, &ResultsTab::mshflexPT_Click);
    ui::connect(mshflexPulmo, &ui::FlexGrid::Click, this, &ResultsTab::mshflexPulmo_Click);
    ui::connect(mshCBG, &ui::FlexGrid::Click, this, &ResultsTab::mshCBG_Click);
    connectArray(cmdExitResultE, &ResultsTab::cmdExitResultE_Click, "frmFinal.cmdExitResultE_Click");
    connectArray(cmdExitResultL, &ResultsTab::cmdExitResultL_Click, "frmFinal.cmdExitResultL_Click");
    connectArray(cmdLabView, &ResultsTab::cmdLabView_Click, "frmFinal.cmdLabView_Click");
    connectArray(cmdCBG, &ResultsTab::cmdCBG_Click, "frmFinal.cmdCBG_Click");
    connectArray(cmdNeuro, &ResultsTab::cmdNeuro_Click, "frmFinal.cmdNeuro_Click");
    connectArray(cmdPulmo, &ResultsTab::cmdPulmo_Click, "frmFinal.cmdPulmo_Click");
    ui::connect(cmdPrintTab, &QPushButton::clicked, this, &ResultsTab::cmdPrintTab_Click);
    ui::connect(cmdPrint, &QPushButton::clicked, this, &ResultsTab::cmdPrint_Click);
    ui::connect(cmdPrintTabular, &QPushButton::clicked, this, &ResultsTab::cmdPrintTabular_Click);
    ui::connect(cmdPT, &QPushButton::clicked, this, &ResultsTab::cmdPT_Click);

    layOutHeartGrid(mshflexHeart);
    layOutLabList();
    results::layOutGrid(mshflexNeuro,
               QStringLiteral(" |<Exam. No|<Exam. Name|<Trans. Date|<Charge Slip|<Request No.|<Section|<File Number"),
               {1000, 3000, 1800, 1200, 1200, 600, 1200});
    results::layOutGrid(mshflexPulmo,
               QStringLiteral(" |<Trans. No|<Exam. Name|<Trans. Date|<Result Date|<DR. Lastname|<DR. Firstname"
                              "|<DR. Middlename|<Interpretation|<Form"),
               {1000, 3000, 1800, 1800, 1500, 1500, 1500, 3000, 0});
    layOutCBGGrid(mshCBG);
}

// The lists are filled as each department's results reach the station; a
// list that is not filled here keeps its empty header.
void ResultsTab::Get_HeartResults()
{
    try {
        layOutHeartGrid(mshflexHeart);
        for (int i = 6; i <= 11; ++i)
            lblHEart[i]->clear();
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetHrt"), {m_patient.IdNum});
        // At the hospital whose heart station chooses its own reports, the
        // grid does not carry the stations' form letters.
        const bool ownReports = modStart::ClientName == QLatin1String("ZORV");
        QStringList fields{QStringLiteral("Request No."), QStringLiteral("EXAMINATION NAME"), QStringLiteral("TRANS. DATE"),
                           QStringLiteral("RESULT DATE"), QStringLiteral("Form"),             QStringLiteral("ATTN. DOCTOR"),
                           QStringLiteral("CARDIOLOGIST")};
        if (!ownReports)
            fields << QStringLiteral("ReaderID") << QStringLiteral("NsFormType") << QStringLiteral("echoclassification");
        results::fillGrid(mshflexHeart, rows, fields);
        mshflexHeart->setEnabled(!rows.isEmpty());
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}
void ResultsTab::Get_PTResults()
{
    try {
        results::layOutGrid(mshflexPT,
                            QStringLiteral(" |<REF. NO |<REQ. NO |<EXAM. NAME |<RESULT DATE |<RESULT |<INITIALEVALUATION "
                                           "|<ENDORSEMENT "),
                            {1000, 1000, 2500, 1200, 2000, 2000, 2000}, 1);
        for (QPlainTextEdit *box : txtPT)
            box->clear();
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetPT"), {m_patient.IdNum});
        results::fillGrid(mshflexPT, rows,
                          {QStringLiteral("REF. NO"), QStringLiteral("REQ. NO"), QStringLiteral("EXAM. NAME"),
                           QStringLiteral("RESULT DATE"), QStringLiteral("Result"), QStringLiteral("INITIALEVALUATION"),
                           QStringLiteral("Endorsement")});
        mshflexPT->setEnabled(!rows.isEmpty());
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}
void ResultsTab::LoadPulmoResults()
{
    try {
        results::layOutGrid(mshflexPulmo,
                            QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       "
                                           "|<DR. Lastname |<DR. Firstname |<DR. Middlename |<Interpretation|"),
                            {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500, -1}, 1);
        for (int i = 5; i <= 9; ++i)
            lblPulmoInfo[i]->clear();
        txtPulmoInterpretation->clear();
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetPulmo"), {m_patient.IdNum});
        QStringList fields{QStringLiteral("TRANS. NO."),   QStringLiteral("EXAM. NAME"),    QStringLiteral("TRANS. DATE"),
                           QStringLiteral("RESULT DATE"),  QStringLiteral("DR. LASTNAME"),  QStringLiteral("DR. FIRSTNAME"),
                           QStringLiteral("DR. MiddleName"), QStringLiteral("Interpretation")};
        // The form type is what the pulmonary View prints by, where it prints.
        if (modStart::Parameters().EnablePulmoResultPrint())
            fields << QStringLiteral("FormType");
        results::fillGrid(mshflexPulmo, rows, fields);
        mshflexPulmo->setEnabled(!rows.isEmpty());
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

void ResultsTab::LoadNeuroResults()
{
    try {
        results::layOutGrid(mshflexNeuro,
                            QStringLiteral(" |<Exam. No  |<Exam. Name               |<Trans. Date        |<Charge Slip"
                                           "|<Request No.|<Section|<File Number"),
                            {1000, 3000, 2000, 1000, 1000, 1000, 1000}, 1);
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetNeuro"), {m_patient.IdNum});
        results::fillGrid(mshflexNeuro, rows,
                          {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("REQUEST DATE/TIME"),
                           QStringLiteral("Charge Slip"), QStringLiteral("Request No."), QStringLiteral("Section"),
                           QStringLiteral("File Number")});
        mshflexNeuro->setEnabled(!rows.isEmpty());
        if (rows.isEmpty())
            cmdNeuro[1]->setEnabled(false);
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

void ResultsTab::mshflexPT_Click()
{
    const int row = mshflexPT->Row();
    for (int i = 0; i < 3; ++i) {
        txtPT[i]->clear();
        txtPT[i]->setPlainText(mshflexPT->TextMatrix(row, 5 + i));
    }
}

void ResultsTab::mshflexPulmo_Click()
{
    for (int i = 5; i <= 9; ++i)
        lblPulmoInfo[i]->clear();
    txtPulmoInterpretation->clear();
    if (mshflexPulmo->Rows() <= 1)
        return;
    const int row = mshflexPulmo->Row();
    const int columns[] = {1, 3, 4, 2};
    for (int i = 0; i < 4; ++i)
        lblPulmoInfo[5 + i]->setText(mshflexPulmo->TextMatrix(row, columns[i]));
    lblPulmoInfo[9]->setText(mshflexPulmo->TextMatrix(row, 5) + QStringLiteral(" , ") + mshflexPulmo->TextMatrix(row, 6) +
                             QStringLiteral(" ") + mshflexPulmo->TextMatrix(row, 7));
    // Shown as the rich text it was stored as, or as plain text.
    txtPulmoInterpretation->setTextRTF(mshflexPulmo->TextMatrix(row, 8));
}
void ResultsTab::LoadCBGResults()
{
    try {
        layOutCBGGrid(mshCBG);
        const db::Recordset rows =
            db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetCBG"), {m_patient.IdNum.trimmed()});
        results::fillGrid(mshCBG, rows,
                          {QStringLiteral("REF. NO"), QStringLiteral("TRANS. DATE"), QStringLiteral("Exam Name"),
                           QStringLiteral("Result"), QStringLiteral("Unit"), QStringLiteral("Normal Values"),
                           QStringLiteral("Performed By"), QStringLiteral("Date Performed"), QStringLiteral("RESULT DATE"),
                           QStringLiteral("Validated By"), QStringLiteral("Date Validated"), QStringLiteral("Pathologist"),
                           QStringLiteral("Remarks")});
        mshCBG->setEnabled(!results::isEmptyList(mshCBG));
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

void ResultsTab::mshflexHeart_Click()
{
    const int row = mshflexHeart->Row();
    // Request no., transaction date, result date, exam, attending doctor,
    // cardiologist.
    const int columns[] = {1, 3, 4, 2, 6, 7};
    for (int i = 0; i < 6; ++i)
        lblHEart[6 + i]->setText(mshflexHeart->TextMatrix(row, columns[i]));
    cmdExitResultE[1]->setEnabled(true);
}

void ResultsTab::mshflexNeuro_Click()
{
    cmdNeuro[1]->setEnabled(true);
}

void ResultsTab::mshCBG_Click()
{
    cmdPrint->setEnabled(true);
    cmdCBG[3]->setEnabled(true);
}

bool ResultsTab::IsLabResultPrinted(const QString &requestNum)
{
    try {
        return !db::shared()
                    .query(QStringLiteral("SELECT 1 FROM LABORATORY..TBLABLOGBOOK WHERE requestnum = ? and "
                                          "PrintedByStation = 'Y'"),
                           {requestNum})
                    .eof();
    } catch (const std::exception &error) {
        modStart::ShowError(error);
        return false;
    }
}

void ResultsTab::connectArray(QMap<int, QPushButton *> &array, void (ResultsTab::*handler)(int), const char *where)
{
    for (auto it = array.begin(); it != array.end(); ++it) {
        const int index = it.key();
        ui::connect(it.value(), &QPushButton::clicked, this, [this, handler, index] { (this->*handler)(index); },
                    QString::fromLatin1(where));
    }
}
