// The heart-station, rehabilitation, pulmonary, neurology and blood-glucose
// sub-tabs: their lists, what a click on a row shows, and the heart-station
// double-click that stages an electrocardiogram or pulmonary result for the
// heart station's own printouts. The buttons that print are in
// frmFinalResultPrinting.cpp.

#include "results/ResultsTab.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RichTextBox.h"
#include "results/ResultGrid.h"
#include "startup/modAutoLock.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Each list's captions, the widths its columns add to the fixed column's,
// and the fields that fill them, in column order from column 1.

const QString kHeartFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<FORM |<ATTN. DOCTOR             "
    "|<CARDIOLOGIST             |<READERID          |NURSEFORMTYPE   ");
// The order here is a contract with the click handlers, which read the grid by column number. The
// first name fills column 1 and the seventh column 7, so mshflexHeart_Click finds the attending
// doctor in column 6 and the cardiologist in column 7. Inserting or moving a name means changing
// the captions, the widths and those numbers together.
const QStringList kHeartFields{QStringLiteral("Request No."),  QStringLiteral("EXAMINATION NAME"),
                               QStringLiteral("TRANS. DATE"),  QStringLiteral("RESULT DATE"),
                               QStringLiteral("Form"),         QStringLiteral("ATTN. DOCTOR"),
                               QStringLiteral("CARDIOLOGIST")};
/// The reader, the nurses' form letter and the echo classification, which
/// the hospital whose heart station chooses its own reports does not carry.
const QStringList kHeartStationFields{QStringLiteral("ReaderID"), QStringLiteral("NsFormType"),
                                      QStringLiteral("echoclassification")};

// The leading blank caption is column 0, which takes no field, so the seven captions that follow
// number the columns 1 to 7.
const QString kPTFormat = QStringLiteral(
    " |<REF. NO |<REQ. NO |<EXAM. NAME |<RESULT DATE |<RESULT |<INITIALEVALUATION |<ENDORSEMENT ");
// mshflexPT_Click copies columns 5, 6 and 7 into the three text boxes, so the result, the initial
// evaluation and the endorsement must stay the fifth to seventh names, in that order.
const QStringList kPTFields{QStringLiteral("REF. NO"),           QStringLiteral("REQ. NO"),
                            QStringLiteral("EXAM. NAME"),        QStringLiteral("RESULT DATE"),
                            QStringLiteral("Result"),            QStringLiteral("INITIALEVALUATION"),
                            QStringLiteral("Endorsement")};

// Column 9 (no caption, no width) keeps the result's form type for View.
const QString kPulmoFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
    "|<DR. Middlename |<Interpretation|");
// These eight names fill columns 1 to 8. LoadPulmoResults may append the form type as a ninth,
// which lands in column 9 only while there are exactly eight names here. mshflexPulmo_Click also
// depends on the order: the doctor's name is in columns 5 to 7 and the interpretation in column 8.
const QStringList kPulmoFields{QStringLiteral("TRANS. NO."),     QStringLiteral("EXAM. NAME"),
                               QStringLiteral("TRANS. DATE"),    QStringLiteral("RESULT DATE"),
                               QStringLiteral("DR. LASTNAME"),   QStringLiteral("DR. FIRSTNAME"),
                               QStringLiteral("DR. MiddleName"), QStringLiteral("Interpretation")};

// Captions and fields are paired by position, not by wording: "Exam. No" heads the values of
// "Code", and "Trans. Date" those of "REQUEST DATE/TIME".
const QString kNeuroFormat = QStringLiteral(" |<Exam. No  |<Exam. Name               |<Trans. Date        |<Charge Slip"
                                            "|<Request No.|<Section|<File Number");
// Seven names for the seven captions after the blank one. A name added here needs a caption in
// kNeuroFormat and a width in layOutNeuroGrid at the same position.
const QStringList kNeuroFields{QStringLiteral("Code"),        QStringLiteral("Description"),
                               QStringLiteral("REQUEST DATE/TIME"), QStringLiteral("Charge Slip"),
                               QStringLiteral("Request No."), QStringLiteral("Section"),
                               QStringLiteral("File Number")};

// Thirteen captions follow the blank one, matching the thirteen names in kCBGFields and the
// thirteen widths in layOutCBGGrid.
const QString kCBGFormat = QStringLiteral(
    " |<Ref. No |<Trans. Date        |<Exam. Name               |<Result |<Unit |<Normal Values    |<Performed By       "
    "|<Date Performed       |<Result Date       |<Validated By       |<Date Validated      |<Pathologist       "
    "|<Remarks                         ");
// Paired with the captions by position, so the fourth name, "Result", fills column 4 under
// "Result", and the thirteenth, "Remarks", fills the last column.
const QStringList kCBGFields{QStringLiteral("REF. NO"),        QStringLiteral("TRANS. DATE"),
                             QStringLiteral("Exam Name"),      QStringLiteral("Result"),
                             QStringLiteral("Unit"),           QStringLiteral("Normal Values"),
                             QStringLiteral("Performed By"),   QStringLiteral("Date Performed"),
                             QStringLiteral("RESULT DATE"),    QStringLiteral("Validated By"),
                             QStringLiteral("Date Validated"), QStringLiteral("Pathologist"),
                             QStringLiteral("Remarks")};

// Column 10 (the echo classification) keeps the grid's own width.
void layOutHeartGrid(ui::FlexGrid *grid)
{
    // The format string names columns 0 to 9 only, while a full heart row writes ten fields into
    // columns 1 to 10. The count of 11 covers that last, uncaptioned column, which
    // mshflexHeart_DblClick reads.
    results::layOutGrid(grid, kHeartFormat, {1000, 3000, 2000, 2000, 1000, 4000, 4000, 1000, 1000}, 1, 11);
}
void layOutPTGrid(ui::FlexGrid *grid)
{
    // One width for each of columns 1 to 7. The third, 2500, belongs to the exam name.
    results::layOutGrid(grid, kPTFormat, {1000, 1000, 2500, 1200, 2000, 2000, 2000}, 1);
}
void layOutPulmoGrid(ui::FlexGrid *grid)
{
    // Nine widths for eight visible captions, because the last one is for the uncaptioned form
    // type in column 9.
    results::layOutGrid(grid, kPulmoFormat, {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500, -1}, 1);
}
void layOutNeuroGrid(ui::FlexGrid *grid)
{
    // One width for each of columns 1 to 7, with the widest, 3000, for the exam name in column 2.
    results::layOutGrid(grid, kNeuroFormat, {1000, 3000, 2000, 1000, 1000, 1000, 1000}, 1);
}
void layOutCBGGrid(ui::FlexGrid *grid)
{
    results::layOutGrid(grid, kCBGFormat,
                        {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500}, 1);
}

/// A measurement as the heart station's printouts take it: the stored text
/// followed by one blank, so a measurement not taken is a single blank.
QString measurement(const db::Recordset &result, const char *field)
{
    // The blank is added whatever the field holds: "72" becomes "72 ", and an empty text becomes "
    // ". The staging calls therefore pass no empty text for a value that goes through here.
    return result.text(QLatin1String(field)) + QStringLiteral(" ");
}

} // namespace

// Builds the five pages one after another, each as its controls followed by their layout. The
// signals are wired only after that, since a grid or button must exist before it can be connected,
// and the grids get their headings last. The list is indexed by the Sub constants, so it must
// already hold a page at each of the five positions used here.
void ResultsTab::makeClinicalTabs(const QList<QWidget *> &sub)
{
    using namespace ui::layout;

    // Heart station: two columns of caption and value, 0-2 beside 6-8 and
    // 3-5 beside 9-11.
    mshflexHeart = ui::make<ui::FlexGrid>(sub[SubHeart], "mshflexHeart");
    fraHeart = ui::make<QGroupBox>(sub[SubHeart], "fraHeart", "Exam Details");
    const char *const heartCaptions[] = {"Request No.", "Exam Date", "Result Date", "Exam Name", "Attending Doctor",
                                         "Cardiologist"};
    // Labels 0 to 5 carry captions, and each value sits six places further on: label 3 reads "Exam
    // Name" and label 9 shows the name. Get_HeartResults and mshflexHeart_Click rely on this
    // offset, one to empty the values without touching the captions and the other to fill them.
    for (int i = 0; i <= 11; ++i) {
        lblHEart[i] = ui::make<QLabel>(fraHeart, QStringLiteral("lblHEart(%1)").arg(i));
        if (i < 6)
            lblHEart[i]->setText(QString::fromLatin1(heartCaptions[i]));
    }
    results::arrayButton(sub[SubHeart], cmdExitResultE, 1, "cmdExitResultE", "View");
    results::arrayButton(sub[SubHeart], cmdExitResultE, 2, "cmdExitResultE", "Refresh");
    // View stays off until mshflexHeart_Click has a row to show. Refresh needs no row and is
    // enabled from the start.
    cmdExitResultE[1]->setEnabled(false);
    Column { grow(mshflexHeart),
             Group(fraHeart, Grid { lblHEart[0], lblHEart[6], lblHEart[3], lblHEart[9], br,
                                    lblHEart[1], lblHEart[7], lblHEart[4], lblHEart[10], br,
                                    lblHEart[2], lblHEart[8], lblHEart[5], lblHEart[11] }),
             Row { st, cmdExitResultE[1], cmdExitResultE[2] } }
        .attachTo(sub[SubHeart]);

    // Rehabilitation.
    mshflexPT = ui::make<ui::FlexGrid>(sub[SubRehabilitation], "mshflexPT");
    cmdPT = ui::make<QPushButton>(sub[SubRehabilitation], "cmdPT", "Refresh");
    const char *const ptCaptions[] = {"Result", "Initial Evaluation", "Endorsement"};
    // Frame i, text box i and grid column 5 + i belong together, so the order of these captions
    // must follow the columns of the rehabilitation list.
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
    fraPulmo = ui::make<QGroupBox>(sub[SubPulmonary], "fraPulmo");
    txtPulmoInterpretation = ui::make<ui::RichTextBox>(fraPulmo, "txtPulmoInterpretation");
    txtPulmoInterpretation->setReadOnly(true);
    mshflexPulmo = ui::make<ui::FlexGrid>(sub[SubPulmonary], "mshflexPulmo");
    results::arrayButton(sub[SubPulmonary], cmdPulmo, 0, "cmdPulmo", "Refresh");
    results::arrayButton(sub[SubPulmonary], cmdPulmo, 1, "cmdPulmo", "View");
    // Hidden from the start, where the heart and neurology View buttons are merely disabled.
    cmdPulmo[1]->hide();
    const char *const pulmoCaptions[] = {"Trans. No.", "Trans. Date", "Result Date", "Exam Name", "Doctor"};
    // The captions are labels 0 to 4 and their values labels 5 to 9, an offset of five: label 4
    // reads "Doctor" and label 9 shows the doctor's name. The loader and the click handler clear 5
    // to 9 only, which keeps the captions in place.
    for (int i = 0; i < 10; ++i) {
        lblPulmoInfo[i] = ui::make<QLabel>(sub[SubPulmonary], QStringLiteral("lblPulmoInfo(%1)").arg(i));
        if (i < 5)
            lblPulmoInfo[i]->setText(QString::fromLatin1(pulmoCaptions[i]));
    }
    Column { Grid { lblPulmoInfo[0], lblPulmoInfo[5], lblPulmoInfo[1], lblPulmoInfo[6], lblPulmoInfo[2], lblPulmoInfo[7], br,
                    lblPulmoInfo[3], lblPulmoInfo[8], lblPulmoInfo[4], lblPulmoInfo[9] },
             Row { imgRequest[12], Group(fraPulmo, Column { txtPulmoInterpretation }), imgRequest[13], st, cmdPulmo[1],
                   cmdPulmo[0] },
             grow(mshflexPulmo) }
        .attachTo(sub[SubPulmonary]);

    // Neurology.
    mshflexNeuro = ui::make<ui::FlexGrid>(sub[SubNeurology], "mshflexNeuro");
    results::arrayButton(sub[SubNeurology], cmdNeuro, 0, "cmdNeuro", "Refresh");
    results::arrayButton(sub[SubNeurology], cmdNeuro, 1, "cmdNeuro", "View");
    // Enabled by a click on a row, and disabled again by LoadNeuroResults when the list comes back
    // empty.
    cmdNeuro[1]->setEnabled(false);
    Column { grow(mshflexNeuro), Row { st, cmdNeuro[1], cmdNeuro[0] } }.attachTo(sub[SubNeurology]);

    // Blood glucose: the two view buttons of old stay hidden and idle.
    mshCBG = ui::make<ui::FlexGrid>(sub[SubCBG], "mshCBG");
    results::arrayButton(sub[SubCBG], cmdCBG, 0, "cmdCBG", "View (Per Admission)");
    results::arrayButton(sub[SubCBG], cmdCBG, 1, "cmdCBG", "View (Per ChargeSlip)");
    results::arrayButton(sub[SubCBG], cmdCBG, 2, "cmdCBG", "Refresh List");
    results::arrayButton(sub[SubCBG], cmdCBG, 3, "cmdCBG", "Edit Result");
    cmdPrint = ui::make<QPushButton>(sub[SubCBG], "cmdPrint", "Print(Per Chargeslip)");
    cmdPrintTabular = ui::make<QPushButton>(sub[SubCBG], "cmdPrintTabular", "Print Tabular");
    for (int i : {0, 1}) {
        cmdCBG[i]->setEnabled(false);
        cmdCBG[i]->hide();
    }
    // Editing and printing per charge slip wait for mshCBG_Click, whereas the tabular print and
    // the refresh do not depend on a clicked row.
    cmdCBG[3]->setEnabled(false);
    cmdPrint->setEnabled(false);
    Column { grow(mshCBG), Row { cmdCBG[0], cmdCBG[1], cmdPrint, cmdPrintTabular, cmdCBG[3], st, cmdCBG[2] } }
        .attachTo(sub[SubCBG]);

    ui::connect(mshflexHeart, &ui::FlexGrid::Click, this, &ResultsTab::mshflexHeart_Click);
    ui::connect(mshflexHeart, &ui::FlexGrid::DblClick, this, &ResultsTab::mshflexHeart_DblClick);
    // The heart list reports activity to the idle lock when a mouse button is released, not on
    // every movement as the three lists below do.
    ui::connect(mshflexHeart, &ui::FlexGrid::MouseUp, this, [] { modStart::TouchAutoLock(); },
                QStringLiteral("frmFinal.mshflexHeart_MouseUp"));
    ui::connect(mshflexPT, &ui::FlexGrid::Click, this, &ResultsTab::mshflexPT_Click);
    ui::connect(mshflexPulmo, &ui::FlexGrid::Click, this, &ResultsTab::mshflexPulmo_Click);
    ui::connect(mshflexNeuro, &ui::FlexGrid::Click, this, &ResultsTab::mshflexNeuro_Click);
    ui::connect(mshCBG, &ui::FlexGrid::Click, this, &ResultsTab::mshCBG_Click);
    // Reading a result with the mouse counts as activity for the idle lock.
    for (ui::FlexGrid *grid : {mshflexPT, mshflexPulmo, mshflexNeuro})
        ui::connect(grid, &ui::FlexGrid::MouseMove, this, [] { modStart::TouchAutoLock(); },
                    QStringLiteral("frmFinal.%1_MouseMove").arg(grid->objectName()));
    results::touchAutoLockOnMouseMove(txtPulmoInterpretation);

    connectArray(cmdExitResultE, &ResultsTab::cmdExitResultE_Click, "frmFinal.cmdExitResultE_Click");
    connectArray(cmdCBG, &ResultsTab::cmdCBG_Click, "frmFinal.cmdCBG_Click");
    connectArray(cmdNeuro, &ResultsTab::cmdNeuro_Click, "frmFinal.cmdNeuro_Click");
    connectArray(cmdPulmo, &ResultsTab::cmdPulmo_Click, "frmFinal.cmdPulmo_Click");
    ui::connect(cmdPrint, &QPushButton::clicked, this, &ResultsTab::cmdPrint_Click);
    ui::connect(cmdPrintTabular, &QPushButton::clicked, this, &ResultsTab::cmdPrintTabular_Click);
    ui::connect(cmdPT, &QPushButton::clicked, this, &ResultsTab::cmdPT_Click);

    // Gives the lists their headings and widths before anything is loaded. Each loader repeats the
    // same call, so a refresh starts from this state too.
    layOutHeartGrid(mshflexHeart);
    layOutPTGrid(mshflexPT);
    layOutPulmoGrid(mshflexPulmo);
    layOutNeuroGrid(mshflexNeuro);
    layOutCBGGrid(mshCBG);
}

// Each loader lays its list out anew, empties the details of the row last
// clicked, and writes one row per result in the order the station answers
// them; a failure is reported and leaves the rows written until then.

void ResultsTab::Get_HeartResults()
{
    try {
        layOutHeartGrid(mshflexHeart);
        // Only the value labels are emptied. They would otherwise keep describing a row of the
        // previous list, and mshflexHeart_DblClick takes the two doctors from them.
        for (int i = 6; i <= 11; ++i)
            lblHEart[i]->clear();
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetHrt"), {m_patient.IdNum});
        QStringList fields = kHeartFields;
        // With the three extra names the row reaches column 10. For ZORV it stops at column 7, so
        // nothing is written to columns 8 to 10.
        if (modStart::ClientName != QLatin1String("ZORV"))
            fields << kHeartStationFields;
        // An empty list is disabled so that a mouse click on its headings cannot reach the click
        // handlers, which read the current row without checking that there is one.
        mshflexHeart->setEnabled(!rows.isEmpty());
        results::fillGrid(mshflexHeart, rows, fields);
    } catch (const std::exception &error) {
        // The list stays empty; the caller's other steps go on.
        modStart::ShowError(error);
    }
}

// Follows the same steps as the heart list, but its details are the three text boxes, which are
// emptied before the call so that they do not show text from a row that is gone.
void ResultsTab::Get_PTResults()
{
    try {
        layOutPTGrid(mshflexPT);
        for (QPlainTextEdit *box : txtPT)
            box->clear();
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetPT"), {m_patient.IdNum});
        mshflexPT->setEnabled(!rows.isEmpty());
        results::fillGrid(mshflexPT, rows, kPTFields);
    } catch (const std::exception &error) {
        // The list stays empty; the caller's other steps go on.
        modStart::ShowError(error);
    }
}

void ResultsTab::LoadPulmoResults()
{
    try {
        layOutPulmoGrid(mshflexPulmo);
        // Clears labels 5 to 9, the values, and leaves the captions in 0 to 4.
        for (int i = 5; i <= 9; ++i)
            lblPulmoInfo[i]->clear();
        txtPulmoInterpretation->clear();
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetPulmo"), {m_patient.IdNum});
        // A copy, because the form type is added for this load only and the shared constant must
        // keep its eight names.
        QStringList fields = kPulmoFields;
        // The form type is what the pulmonary View prints by, where it prints.
        if (modStart::Parameters().EnablePulmoResultPrint())
            fields << QStringLiteral("FormType");
        mshflexPulmo->setEnabled(!rows.isEmpty());
        results::fillGrid(mshflexPulmo, rows, fields);
    } catch (const std::exception &error) {
        // The list stays empty; the caller's other steps go on.
        modStart::ShowError(error);
    }
}

void ResultsTab::LoadNeuroResults()
{
    try {
        layOutNeuroGrid(mshflexNeuro);
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetNeuro"), {m_patient.IdNum});
        mshflexNeuro->setEnabled(!rows.isEmpty());
        // With no exam listed there is nothing for View to open, so a button enabled by an earlier
        // click is turned off.
        if (rows.isEmpty())
            cmdNeuro[1]->setEnabled(false);
        results::fillGrid(mshflexNeuro, rows, kNeuroFields);
    } catch (const std::exception &error) {
        // The list stays empty; the caller's other steps go on.
        modStart::ShowError(error);
    }
}

void ResultsTab::LoadCBGResults()
{
    try {
        layOutCBGGrid(mshCBG);
        // The admission number is trimmed for this procedure, while the four loaders above pass it
        // as it stands. This page has no detail labels or boxes to empty first.
        const db::Recordset rows =
            db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetCBG"), {m_patient.IdNum.trimmed()});
        results::fillGrid(mshCBG, rows, kCBGFields);
        mshCBG->setEnabled(!rows.isEmpty());
    } catch (const std::exception &error) {
        // The list stays empty; the caller's other steps go on.
        modStart::ShowError(error);
    }
}

void ResultsTab::mshflexHeart_Click()
{
    // The handler trusts the grid's current row. Get_HeartResults disables the grid when there are
    // no results, which is what keeps a click from arriving without one.
    const int row = mshflexHeart->Row();
    // Request no., exam date, result date, exam, attending doctor,
    // cardiologist.
    const int columns[] = {1, 3, 4, 2, 6, 7};
    // Position i of the column list fills label 6 + i. For example, i = 3 takes column 2, the exam
    // name, into label 9, beside the caption in label 3.
    for (int i = 0; i < 6; ++i)
        lblHEart[6 + i]->setText(mshflexHeart->TextMatrix(row, columns[i]));
    cmdExitResultE[1]->setEnabled(true);
}

// Looks up the full result of the row and hands it to one of two staging procedures, "E" to the
// electrocardiogram and "R" to the spirometry one. It only prepares data, and neither opens nor
// prints a report.
void ResultsTab::mshflexHeart_DblClick()
{
    const int row = mshflexHeart->Row();
    const QString kind = mshflexHeart->TextMatrix(row, 8).trimmed();
    if (kind != QLatin1String("E") && kind != QLatin1String("R"))
        return;
    // The kind and the request number together select the result, both trimmed so that padding in
    // the grid's text does not enter the search.
    const db::Recordset result = db::shared().callProcedure(
        QStringLiteral("CARDIO..sp_hrtsearchresult"), {kind, mshflexHeart->TextMatrix(row, 1).trimmed()});
    // Leaving here stages nothing, so a request without a stored result does not replace what was
    // staged before.
    if (result.eof())
        return;
    // The result date comes from the grid row itself, but the two doctors come from the detail
    // labels, which mshflexHeart_Click fills from columns 6 and 7. The labels must therefore
    // already show this same row.
    const QString resultDate = mshflexHeart->TextMatrix(row, 4);
    const QString attending = lblHEart[10]->text();
    const QString cardiologist = lblHEart[11]->text();
    // The printout's row is staged as a save of its own: the admission's
    // earlier row goes with the new one, or neither does.
    if (kind == QLatin1String("E")) {
        // The values are passed by position, so their order must match the procedure's parameters.
        // Stored measurements go through measurement() and gain a trailing blank; the patient's
        // own data, the result date and the doctors are passed unchanged.
        m_stageEcg.callProcedure(
            {measurement(result, "rhythm"), measurement(result, "atrial"), measurement(result, "ventric"),
             measurement(result, "pwave"), measurement(result, "pr_inter"), measurement(result, "qrs"),
             measurement(result, "st_seg"), measurement(result, "twave"), measurement(result, "qt_inter"),
             measurement(result, "interpret"), m_patient.DisplayName(), m_patient.IdNum, m_patient.Age, resultDate,
             measurement(result, "ExamTime"), m_patient.RoomID, attending, cardiologist,
             measurement(result, "ResidentID"), measurement(result, "BP"), measurement(result, "WT")});
    } else {
        // Only "R" can reach this branch, as other kinds returned above. The order differs from
        // the electrocardiogram's, and the third value is column 10 of the grid, the echo
        // classification, not a field of the result just read.
        m_stageSpirometry.callProcedure(
            {m_patient.DisplayName(), m_patient.Age, mshflexHeart->TextMatrix(row, 10), m_patient.RoomID,
             m_patient.Sex, attending, measurement(result, "Transtime"), measurement(result, "Height"), resultDate,
             measurement(result, "Result"), cardiologist, m_patient.IdNum});
    }
}

void ResultsTab::mshflexPT_Click()
{
    const int row = mshflexPT->Row();
    // Box i takes column 5 + i, so i = 1 puts column 6, the initial evaluation, into the second
    // box.
    for (int i = 0; i < 3; ++i) {
        txtPT[i]->clear();
        txtPT[i]->setPlainText(mshflexPT->TextMatrix(row, 5 + i));
    }
}

void ResultsTab::mshflexPulmo_Click()
{
    // Clearing comes before the row check, so a click on a list without results still leaves the
    // details empty.
    for (int i = 5; i <= 9; ++i)
        lblPulmoInfo[i]->clear();
    txtPulmoInterpretation->clear();
    // The heading counts as a row, so a count of 1 means there are no results to show.
    if (mshflexPulmo->Rows() <= 1)
        return;
    const int row = mshflexPulmo->Row();
    const int columns[] = {1, 3, 4, 2};
    // Fills labels 5 to 8 from columns 1, 3, 4 and 2: transaction number, transaction date, result
    // date and exam name. Label 9 is composed separately below.
    for (int i = 0; i < 4; ++i)
        lblPulmoInfo[5 + i]->setText(mshflexPulmo->TextMatrix(row, columns[i]));
    // Joins columns 5, 6 and 7 as "Lastname , Firstname Middlename". The separators are added even
    // when a part is empty, so a result without a doctor shows a lone comma.
    lblPulmoInfo[9]->setText(mshflexPulmo->TextMatrix(row, 5) + QStringLiteral(" , ") + mshflexPulmo->TextMatrix(row, 6) +
                             QStringLiteral(" ") + mshflexPulmo->TextMatrix(row, 7));
    // Shown as the rich text it was stored as, or as plain text.
    txtPulmoInterpretation->setTextRTF(mshflexPulmo->TextMatrix(row, 8));
}

// This page has no detail fields to fill, so a click only makes View available.
void ResultsTab::mshflexNeuro_Click()
{
    cmdNeuro[1]->setEnabled(true);
}

// The list already shows every field it loads, so a click copies nothing and only enables the two
// actions that wait for a row.
void ResultsTab::mshCBG_Click()
{
    cmdPrint->setEnabled(true);
    cmdCBG[3]->setEnabled(true);
}
