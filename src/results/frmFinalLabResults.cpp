// The laboratory sub-tab: the admission's results as a list tinted by
// section, the same results as a table of days, the switch between the two,
// and the graph of one exam's values offered from the table.

#include "results/ResultsTab.h"

#include "components/clsResults.h"
#include "components/clscurrentuser.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/ResultGrid.h"
#include "results/clsLaboratoryTabularFormat.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QColor>
#include <QPushButton>

namespace {

/// The laboratory's section colours, by the section's exact name.
/// `newer` marks the names the laboratory gave its sections later.
const struct
{
    // Compared whole and case-sensitively with the trimmed section name, so a name that differs in
    // one letter or in case gets no tint.
    const char *section;
    QColor tint;
    // An entry marked true matches just when the caller accepts the newer names. Its tint repeats
    // that of the older name, as CLINICAL CHEMISTRY does for BLOOD CHEMISTRY, so a renamed section
    // keeps its colour.
    bool newer;
} kSectionTints[] = {
    {"BLOOD CHEMISTRY", QColor(255, 192, 192), false},
    {"CLINICAL CHEMISTRY", QColor(255, 192, 192), true},
    {"HEMATOLOGY", QColor(255, 128, 128), false},
    {"SEROLOGY", QColor(255, 128, 0), false},
    {"HISTOPATHOLOGY", QColor(255, 255, 128), false},
    {"MICBIOLOGY", QColor(128, 255, 128), false},
    {"MICROBIOLOGY", QColor(128, 255, 128), true},
    {"BLOOD BANK", QColor(128, 255, 255), false},
    {"VIROLOGY", QColor(128, 128, 255), false},
    {"CLINICAL MICROSCOPY", QColor(255, 128, 255), false},
};

} // namespace

namespace results {

// Gives the tint of the first entry that matches, or an invalid colour when none does. "
// MICROBIOLOGY " is trimmed and gives (128, 255, 128) with newerNames true, but no tint with it
// false.
QColor labSectionTint(const QString &section, bool newerNames)
{
    const QString name = section.trimmed();
    for (const auto &entry : kSectionTints) {
        if (name == QLatin1String(entry.section) && (newerNames || !entry.newer))
            return entry.tint;
    }
    // A default QColor is invalid; LoadLabResults tests for that and leaves such a row untinted.
    return {};
}

} // namespace results

// Fixes the column numbers that the other methods read by position: 1 is the request number, 5 the
// section and 6 the reference. The blank first title is column 0. A column inserted before these
// would shift them for the tinting, the row click and the viewer.
void ResultsTab::layOutLabList()
{
    const QString format = QStringLiteral(" |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name               "
                                          "|<Section Name             |<Reference  ");
    if (!LabRemarksAndStatus) {
        results::layOutGrid(mshflexLab, format, {1000, 2000, 1000, 4000, 2000, 1000}, 1);
        return;
    }
    results::layOutGrid(mshflexLab, format + QStringLiteral("|<Remarks                   |<Status"),
                        {1000, 2000, 1000, 4000, 2000, 1000, 4000, 1000}, 1);
}

// Fills the list first and then the table of days. Both view buttons go off at the start, because
// a reload leaves no chosen result until mshflexLab_Click runs again.
void ResultsTab::LoadLabResults()
{
    try {
        cmdLabView[0]->setEnabled(false);
        cmdLabView[1]->setEnabled(false);
        // Painting stays off while rows are filled and tinted; the normal path and the error
        // handler must both turn it on again.
        mshflexLab->setRedraw(false);
        layOutLabList();
        if (!modStart::ResultsActivity)
            throw db::DbError(QStringLiteral("The result-list component is not available."));
        const QString connectionString =
            modStart::CurrentUser ? modStart::CurrentUser->sqlconnection().connectionString() : QString();
        const db::Recordset rows =
            modStart::ResultsActivity->GetResults(connectionString, m_patient.IdNum, QStringLiteral("4"));
        // The order must follow the titles set in layOutLabList, since SectionName is read back
        // from column 5 and Reference from column 6.
        QStringList fields{QStringLiteral("RequestNum"), QStringLiteral("Resultdate"),  QStringLiteral("LabExamID"),
                           QStringLiteral("LabExam"),    QStringLiteral("SectionName"), QStringLiteral("Reference")};
        // The two titles depend on the tab's flag alone, while their fields also need the
        // hospital's setting.
        if (LabRemarksAndStatus && modStart::Parameters().NursesLabResultRemarksandStatus())
            fields << QStringLiteral("Remarks") << QStringLiteral("Status");
        results::fillGrid(mshflexLab, rows, fields);
        mshflexLab->setEnabled(!rows.isEmpty());

        // Row 0 holds the titles and column 0 is the blank margin, so both loops start at 1.
        for (int row = 1; row < mshflexLab->Rows(); ++row) {
            const QColor tint = results::labSectionTint(mshflexLab->TextMatrix(row, 5), LabTintsNewerSectionNames);
            if (!tint.isValid())
                continue;
            for (int col = 1; col < mshflexLab->Cols(); ++col)
                mshflexLab->setCellBackColor(row, col, tint);
        }
        mshflexLab->setRedraw(true);

        clsLaboratoryTabularFormat &table = LabTabularFormat();
        // The admission must be set before Load_Results, which is given just the grid to fill.
        table.AdmissionNumber = m_patient.IdNum;
        table.Load_Results(mshflexLabTabular);
        // The button is offered when one probe cell has text: the title of column 2, or the first
        // cell of row 2, depending on the tab's flag.
        cmdTabular->setEnabled(TabularOfferedByFirstDay ? !mshflexLabTabular->TextMatrix(0, 2).isEmpty()
                                                        : !mshflexLabTabular->TextMatrix(2, 0).isEmpty());
    } catch (const std::exception &error) {
        // Gives the grid its painting back.
        mshflexLab->setRedraw(true);
        modStart::ShowError(error);
    }
}

void ResultsTab::mshflexLab_Click()
{
    // Kept for cmdLabView_Click, which hands it to the viewer as the charge slip number and writes
    // it to the viewing log.
    SelectedLabReference = mshflexLab->TextMatrix(mshflexLab->Row(), 6).trimmed();
    cmdLabView[0]->setEnabled(true);
    if (LabClickOffersPerChargeSlip)
        cmdLabView[1]->setEnabled(true);
}

void ResultsTab::cmdTabular_Click()
{
    // isHidden tells the grid's own state; isVisible would also be false while a parent widget is
    // not shown, and the switch would then go the wrong way.
    const bool showTable = mshflexLabTabular->isHidden();
    mshflexLabTabular->setVisible(showTable);
    mshflexLab->setVisible(!showTable);
    cmdTabular->setText(showTable ? QStringLiteral("View Complete List") : QStringLiteral("View Tabular Format"));
    cmdPrintTab->setEnabled(showTable);
    // Viewing works from the list's current row, so its buttons are off while the table stands in
    // the list's place.
    cmdLabView[0]->setEnabled(!showTable);
    cmdLabView[1]->setEnabled(!showTable);
}

void ResultsTab::mshflexLabTabular_Click()
{
    if (!TabularClickOffersGraph)
        return;
    if (ui::MsgBox(QStringLiteral("View Graph?"), ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) !=
        ui::vbYes)
        return;
    const int row = mshflexLabTabular->Row();
    // The exam's code is read from the last column, wherever the table's width puts it.
    const QString labExamId = mshflexLabTabular->TextMatrix(row, mshflexLabTabular->Cols() - 1).trimmed();
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\LaboratoryResult_InTabularFormat_Graph.rpt"),
                         {m_patient.IdNum.trimmed(), labExamId});
    // The graph is a result printout like any other: the hospital's
    // print lock holds for it too.
    modStart::ShowReport(false, QString(), false, modStart::Parameters().DisablePrintAllResults());
}
