#include "results/frmAutoPrint.h"

#include "components/LabResultViewer.h"
#include "components/clscurrentuser.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "results/modImagingPrint.h"
#include "startup/modStart.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartErrors.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <optional>

namespace {

using ui::kNotification;

/// The list's date as the nurses read it: "mm/dd/yyyy hh:mm:ss AM/PM",
/// from the first 19 characters the database gave, or from the grid's own
/// text of a date ("m/d/yyyy h:mm:ss AM/PM", the day alone at midnight).
QString listDate(const QString &value)
{
    const QString text = value.left(19);
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const QString &format : {QStringLiteral("MM/dd/yyyy hh:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy")}) {
        if (!when.isValid())
            when = QDateTime::fromString(value.trimmed(), format);
    }
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Type mismatch: \"%1\" is no date.").arg(value));
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QString employeeCode()
{
    return modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
}

struct ImagingTab
{
    int kind;
    const char *title;
    const char *caption;
    const char *department;
};

// By the index of the imaging grid: x-ray, CT, ultrasound (the detail
// procedure's numbering).
const ImagingTab kImaging[] = {
    {1, "X-RAY SECTION", "Xray Result", "XR"},
    {2, "CT-SCAN SECTION", "CT Result", "CT"},
    {3, "ULTRASOUND SECTION", "Ultrasound Result", "US"},
};

} // namespace

frmAutoPrint::frmAutoPrint(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAutoPrint"));
    setWindowTitle(QStringLiteral("Verified Results"));
    tabViewResults = ui::make<ui::TabControl>(this, "tabViewResults");

    struct TabParts
    {
        const char *caption;
        ui::FlexGrid *grid;
        QProgressBar *&bar;
        QLabel *&label;
        QPushButton *&selection;
        QPushButton *&all;
        QPushButton *&close;
        const char *names[6];
    };
    grdResults = ui::make<ui::FlexGrid>(this, "grdResults");
    for (int i = 0; i < 3; ++i)
        mshflexRadiology[i] = ui::make<ui::FlexGrid>(this, QStringLiteral("mshflexRadiology(%1)").arg(i));
    TabParts parts[] = {
        {"Laboratory", grdResults, pbarPrint, lblStatus, cmdPrint, cmdAll, cmdClose,
         {"pbarPrint", "lblStatus", "cmdPrint", "cmdAll", "cmdClose", nullptr}},
        {"Xray", mshflexRadiology[0], pbarXray, lblXray, cmdPrintTag, cmdXrayPrintAll, cmdXrayExit,
         {"pbarXray", "lblXray", "cmdPrintTag", "cmdXrayPrintAll", "cmdXrayExit", nullptr}},
        {"CT-Scan", mshflexRadiology[1], pbarCT, lblCT, cmdPrintCT, cmdPrintAllCT, cmdCTExit,
         {"pbarCT", "lblCT", "cmdPrintCT", "cmdPrintAllCT", "cmdCTExit", nullptr}},
        {"Ultrasound", mshflexRadiology[2], pbarUltra, lblUltra, cmdPrintUltra, cmdPrintAllUltra, cmdUltraExit,
         {"pbarUltra", "lblUltra", "cmdPrintUltra", "cmdPrintAllUltra", "cmdUltraExit", nullptr}},
    };
    using namespace ui::layout;
    for (TabParts &tab : parts) {
        auto *page = new QWidget(tabViewResults);
        auto *frame = new QGroupBox(QStringLiteral("Patients with Results"), page);
        tab.bar = ui::make<QProgressBar>(page, tab.names[0]);
        tab.label = ui::make<QLabel>(page, tab.names[1]);
        tab.selection = ui::make<QPushButton>(page, tab.names[2], "&Print Selection");
        tab.all = ui::make<QPushButton>(page, tab.names[3], "Print &All");
        tab.close = ui::make<QPushButton>(page, tab.names[4], "&Close");
        tab.selection->setEnabled(false);
        tab.bar->hide();
        tab.label->hide();
        tab.grid->setRowSelection(true);
        Column { grow(Group(frame, Column { grow(tab.grid), tab.label })), tab.bar,
                 Row { st, tab.selection, tab.all, tab.close } }
            .attachTo(page);
        tabViewResults->addTab(page, QString::fromLatin1(tab.caption));
        tabViewResults->setTabEnabled(tabViewResults->count() - 1, false);
    }
    Column { grow(tabViewResults) }.attachTo(this);
    setCancelButton(cmdClose);
    resize(1150, 560);

    ui::connect(this, &ui::Form::Load, this, &frmAutoPrint::Form_Load);
    ui::connect(grdResults, &ui::FlexGrid::Click, this, [this] { cmdPrint->setEnabled(true); }, "frmAutoPrint.grdResults_Click");
    QPushButton *const selections[] = {cmdPrintTag, cmdPrintCT, cmdPrintUltra};
    for (int i = 0; i < 3; ++i) {
        QPushButton *selection = selections[i];
        ui::connect(mshflexRadiology[i], &ui::FlexGrid::Click, this, [selection] { selection->setEnabled(true); },
                    "frmAutoPrint.mshflexRadiology_Click");
    }
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmAutoPrint::cmdPrint_Click);
    ui::connect(cmdPrintTag, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintTag_Click);
    ui::connect(cmdPrintCT, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintCT_Click);
    ui::connect(cmdPrintUltra, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintUltra_Click);
    ui::connect(cmdAll, &QPushButton::clicked, this, &frmAutoPrint::cmdAll_Click);
    ui::connect(cmdXrayPrintAll, &QPushButton::clicked, this, &frmAutoPrint::cmdXrayPrintAll_Click);
    ui::connect(cmdPrintAllCT, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintAllCT_Click);
    ui::connect(cmdPrintAllUltra, &QPushButton::clicked, this, &frmAutoPrint::cmdPrintAllUltra_Click);
    for (QPushButton *close : {cmdClose, cmdXrayExit, cmdCTExit, cmdUltraExit})
        ui::connect(close, &QPushButton::clicked, this, [this] { ui::Forms::Unload(this); }, "frmAutoPrint.cmdClose_Click");
}

ui::FlexGrid *frmAutoPrint::gridOf(int tab) const
{
    return tab == TabLab ? grdResults : mshflexRadiology[tab - 1];
}

void frmAutoPrint::Form_Load()
{
    m_hasRows.fill(false);
    LoadAllLists();
}

void frmAutoPrint::LoadAllLists()
{
    // The four lists come in one round trip. When that read fails, each list
    // reads alone and tells its own failure, the others still loading.
    std::optional<QList<db::Recordset>> lists;
    try {
        db::Batch batch(db::shared());
        addListReads(batch);
        lists = batch.answerEach({"verified results' lists", "lists", QStringLiteral("STATION..sp_Nurse_Get_RadiologyAutoPrint")});
    } catch (const db::DbError &) {
        // Read again list by list below.
    }
    showAllLists(lists);
}

void frmAutoPrint::showAllLists(const std::optional<QList<db::Recordset>> &lists)
{
    for (int tab = TabLab; tab <= TabUltrasound; ++tab) {
        if (lists)
            showList(tab, lists->at(tab));
        else
            loadList(tab);
    }
    ShowAvailableTabs();
}

void frmAutoPrint::LoadLabList()
{
    loadList(TabLab);
}

void frmAutoPrint::LoadXrayList()
{
    loadList(TabXray);
}

void frmAutoPrint::LoadCTList()
{
    loadList(TabCT);
}

void frmAutoPrint::LoadUltrasoundList()
{
    loadList(TabUltrasound);
}

void frmAutoPrint::addListReads(db::Batch &batch)
{
    for (int tab = TabLab; tab <= TabUltrasound; ++tab) {
        const ListRead read = listRead(tab);
        batch.call(read.procedure, read.arguments);
    }
}

frmAutoPrint::ListRead frmAutoPrint::listRead(int tab)
{
    if (tab == TabLab)
        return {QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint"), {modStart::StationID}};
    // The imaging kinds are numbered as the tabs after the laboratory's.
    return {QStringLiteral("STATION..sp_Nurse_Get_RadiologyAutoPrint"), {modStart::StationID, tab}};
}

void frmAutoPrint::loadList(int tab)
{
    try {
        const ListRead read = listRead(tab);
        showList(tab, db::shared().callProcedure(read.procedure, read.arguments));
    } catch (const std::exception &error) {
        // The other lists still load.
        modStart::ShowError(error);
    }
}

void frmAutoPrint::showList(int tab, const db::Recordset &rows)
{
    try {
        ui::FlexGrid *grid = gridOf(tab);
        // Read again after a printout, the list keeps the result she chose
        // by its number, wherever it now stands.
        ui::KeptChoice kept(*grid, ui::FlexGrid::keyColumns({5}));
        grid->Clear();
        grid->setRows(2);
        SetListColumnWidths();
        if (rows.recordCount() < 1) {
            tabViewResults->setTabEnabled(tab, false);
            m_hasRows[tab] = false;
        } else {
            grid->setDataSource(rows);
            SetListColumnWidths();
            tabViewResults->setTabEnabled(tab, true);
            m_hasRows[tab] = true;
        }
        for (int row = 1; row < grid->Rows(); ++row) {
            if (!grid->TextMatrix(row, 3).isEmpty())
                grid->setTextMatrix(row, 3, listDate(grid->TextMatrix(row, 3)));
        }
    } catch (const std::exception &error) {
        // The other lists still load.
        modStart::ShowError(error);
    }
    // Her result gone from the list read again, nothing is chosen: its
    // Print waits for her next choice.
    QPushButton *const selections[] = {cmdPrint, cmdPrintTag, cmdPrintCT, cmdPrintUltra};
    if (gridOf(tab)->chosenRow() < 0)
        selections[tab]->setEnabled(false);
}

void frmAutoPrint::SetListColumnWidths()
{
    for (ui::FlexGrid *grid : {grdResults, mshflexRadiology[0], mshflexRadiology[1], mshflexRadiology[2]}) {
        const int widths[] = {300, 3000, 4000, 2000};
        for (int col = 0; col < grid->Cols() && col <= 10; ++col)
            grid->setColWidth(col, col < 4 ? widths[col] : 1000);
    }
}

void frmAutoPrint::ShowAvailableTabs()
{
    for (int tab = 0; tab < 4; ++tab)
        tabViewResults->setTabEnabled(tab, false);
    int first = -1;
    for (int tab = 0; tab < 4; ++tab) {
        if (!m_hasRows[tab])
            continue;
        tabViewResults->setTabEnabled(tab, true);
        if (first < 0)
            first = tab;
    }
    if (first < 0) {
        ui::MsgBox(QStringLiteral("No results are available for printing."), ui::vbInformation, kNotification);
        closeDialog();
        return;
    }
    tabViewResults->setTab(first);
}

void frmAutoPrint::closeDialog()
{
    // On opening, the close waits until the showing has begun, so that the
    // opener's modal show returns.
    if (isVisible())
        ui::Forms::Unload(this);
    else
        QTimer::singleShot(0, this, [this] { ui::Forms::Unload(this); });
}

bool frmAutoPrint::markPrinted(const QString &number, const QString &department)
{
    m_markPrinted.callProcedure({number, department});
    return true;
}

void frmAutoPrint::markAllPrinted(const QStringList &numbers, const QString &department)
{
    if (numbers.isEmpty())
        return;
    // Each mark writes more than one statement: they stand or fall together,
    // sent with their transaction in one round trip, and the four lists are
    // read at its end, as the marks leave them, in the same trip.
    db::Connection &connection = db::shared();
    db::Batch marks(connection);
    for (const QString &number : numbers)
        marks.call(m_markPrinted.name(), {number, department});
    const db::SaveAnswer answer =
        m_markAllPrinted.runThenRead(connection, marks, [](db::Batch &reads) {
            addListReads(reads);
            return qsizetype(kLists);
        });
    if (answer.results.size() == kLists)
        m_listsAfterMarks = answer.results;
}

bool frmAutoPrint::PrintLabResult()
{
    const int row = grdResults->chosenRow();
    if (!showLabResult(row))
        return false;
    // Printed: the mark is a save whose fault ends the click, told where
    // faults are told; the list is not read again, so the result stays
    // listed as it was.
    return markPrinted(grdResults->TextMatrix(row, 5).trimmed(), QStringLiteral("LB"));
}

bool frmAutoPrint::showLabResult(int row)
{
    try {
        if (row < 1 || grdResults->TextMatrix(row, 5).trimmed().isEmpty())
            return false;
        LabResultViewer *viewer = modStart::LabResultViewerObject.get();
        if (!viewer)
            throw db::DbError(QStringLiteral("The laboratory result viewer is not available."));
        viewer->setSqlconnection(&db::shared());
        viewer->RequestNum = grdResults->TextMatrix(row, 5).trimmed();
        viewer->IDNumber = grdResults->TextMatrix(row, 6);
        viewer->UserID = employeeCode();
        viewer->CSNumber = grdResults->TextMatrix(row, 4);
        // The viewer serves every result screen: nothing of an earlier
        // caller's patient or print options may stay on it. The patient is
        // the list row's, named as the list names her, so that the viewer
        // need not look her up.
        viewer->HospitalNumber.clear();
        viewer->RoomNumber.clear();
        viewer->PatientName = grdResults->TextMatrix(row, 1).trimmed();
        viewer->Age.clear();
        viewer->Sex.clear();
        viewer->Status.clear();
        viewer->StationID = modStart::StationID;
        viewer->isNurse = false;
        if (modStart::HasProperty(viewer, QStringLiteral("DisablePrintButton")))
            viewer->DisablePrintButton = false;
        if (modStart::HasProperty(viewer, QStringLiteral("PrintedByStation")))
            viewer->PrintedByStation = false;
        if (modStart::HasProperty(viewer, QStringLiteral("ERPanicValuePrint")))
            viewer->ERPanicValuePrint = false;
        // Hospital BDN views a single result before its nurse prints it from
        // the viewer; everywhere else, and in a BDN batch, it prints at once.
        if (modStart::ClientName == QLatin1String("BDN") && !m_printAll) {
            viewer->AutoPrint = false;
            viewer->ViewMode = 0;
        } else {
            viewer->AutoPrint = true;
            viewer->ViewMode = 1;
        }
        viewer->Show_Results();
        return true;
    } catch (const std::exception &error) {
        // Answers "not printed": the result stays listed.
        modStart::ShowError(error);
        return false;
    }
}

void frmAutoPrint::printAllLab(const std::function<void(int row)> &showProgress)
{
    const int rows = grdResults->Rows() - 1;
    // Each round trip to the server is time the nurse waits: the viewer
    // reads the results of every listed request at once, and the printed
    // ones are marked at once at the end.
    QList<LabResultViewer::Request> requests;
    for (int row = 1; row <= rows; ++row) {
        const QString request = grdResults->TextMatrix(row, 5).trimmed();
        if (!request.isEmpty())
            requests.append({grdResults->TextMatrix(row, 6), request, grdResults->TextMatrix(row, 1).trimmed()});
    }
    if (LabResultViewer *viewer = modStart::LabResultViewerObject.get()) {
        try {
            viewer->setSqlconnection(&db::shared());
            viewer->UserID = employeeCode();
            viewer->readAhead(requests);
        } catch (const std::exception &) {
            // Each result is read as it prints, which tells a failure.
        }
    }
    // The printouts go to the printer as one job, sent before the marks: a
    // computer without a printer, or a job the printer refuses, leaves
    // every result listed.
    report::PrintRun run;
    QStringList printed;
    for (int row = 1; row <= rows; ++row) {
        grdResults->setRow(row);
        showProgress(row);
        if (showLabResult(row))
            printed << grdResults->TextMatrix(row, 5).trimmed();
    }
    try {
        run.finish();
    } catch (const std::exception &error) {
        // Not printed: the results stay listed.
        modStart::ShowError(error);
        return;
    }
    // A fault of the marks ends the click, told where faults are told: the
    // list is not read again, and what printed stays listed as it was.
    markAllPrinted(printed, QStringLiteral("LB"));
}

modImagingPrint::ImagingPrint frmAutoPrint::imagingPrintOf(int index, int row) const
{
    const ImagingTab &tab = kImaging[index];
    ui::FlexGrid *grid = mshflexRadiology[index];
    const auto cell = [grid, row](int col) { return grid->TextMatrix(row, col).trimmed(); };
    modImagingPrint::ImagingPrint print;
    print.kind = tab.kind;
    print.transNo = cell(5);
    print.idNum = cell(6);
    print.patientName = cell(1);
    print.hospNum = cell(7);
    print.attendingDoctor = cell(13);
    print.examName = cell(2);
    print.civilStatus = cell(12);
    print.age = cell(10);
    print.sex = cell(9);
    print.room = cell(8);
    print.transDate = cell(3);
    print.doctorName = cell(14);
    print.address = cell(11);
    print.title = QString::fromLatin1(tab.title);
    print.caption = QString::fromLatin1(tab.caption);
    print.directPrint = true;
    print.disablePrintExport = false;
    return print;
}

bool frmAutoPrint::printImaging(int index)
{
    const ImagingTab &tab = kImaging[index];
    ui::FlexGrid *grid = mshflexRadiology[index];
    modImagingPrint::ImagingPrint print;
    try {
        const int row = grid->chosenRow();
        if (row < 1 || grid->TextMatrix(row, 5).trimmed().isEmpty())
            return false;
        print = imagingPrintOf(index, row);
        // The printout's staging is not the nurse's save; the mark is.
        auto outcome = modImagingPrint::PrintOutcome::Failed;
        ui::printBeforeSave([&] { outcome = modImagingPrint::printRadiologyResult(m_stageRadiology, print); });
        switch (outcome) {
        case modImagingPrint::PrintOutcome::Printed:
            break;
        case modImagingPrint::PrintOutcome::NoDetails:
            // Nothing was printed: the result stays listed until its
            // details are there.
            m_noDetails << print.transNo;
            return false;
        case modImagingPrint::PrintOutcome::Failed:
            return false;
        }
    } catch (const std::exception &error) {
        // Answers "not printed": the result stays listed.
        modStart::ShowError(error);
        return false;
    }
    // Printed: a fault of the mark ends the click, as for the laboratory's.
    return markPrinted(print.transNo, QString::fromLatin1(tab.department));
}

void frmAutoPrint::printAllImaging(int index, const std::function<void(int row)> &showProgress)
{
    ui::FlexGrid *grid = mshflexRadiology[index];
    const int rows = grid->Rows() - 1;
    // Each round trip to the server is time the nurse waits: the details of
    // every result are read at once, a run of results of different
    // admissions is staged at once (the staging holds one printout per nurse
    // and admission) with its printouts' rows read in the same trip, and the
    // printed ones are marked at once at the end.
    std::vector<int> listed;
    std::vector<modImagingPrint::ImagingPrint> prints;
    for (int row = 1; row <= rows; ++row) {
        if (grid->TextMatrix(row, 5).trimmed().isEmpty())
            continue;
        listed.push_back(row);
        prints.push_back(imagingPrintOf(index, row));
    }
    std::vector<db::Recordset> details;
    try {
        details = modImagingPrint::radiologyDetails(prints);
    } catch (const std::exception &error) {
        // Nothing printed: every result stays listed.
        modStart::ShowError(error);
        return;
    }
    // The printouts go to the printer as one job, sent before the marks:
    // a job the printer refuses leaves every result listed.
    report::PrintRun run;
    QStringList printed;
    std::vector<bool> staged;
    // The printouts of a staged run, opened and their rows read with the
    // staging.
    std::vector<std::shared_ptr<report::Report>> printouts(prints.size());
    std::size_t runEnd = 0;
    std::size_t next = 0;
    for (int row = 1; row <= rows; ++row) {
        grid->setRow(row);
        showProgress(row);
        if (next >= listed.size() || listed[next] != row)
            continue;
        const std::size_t i = next++;
        if (i >= runEnd) {
            QSet<QString> admissions;
            runEnd = i;
            while (runEnd < prints.size() && !admissions.contains(prints[runEnd].idNum)) {
                admissions.insert(prints[runEnd].idNum);
                ++runEnd;
            }
            const std::vector<modImagingPrint::ImagingPrint> run(prints.begin() + qsizetype(i), prints.begin() + qsizetype(runEnd));
            const std::vector<db::Recordset> runDetails(details.begin() + qsizetype(i), details.begin() + qsizetype(runEnd));
            std::vector<std::shared_ptr<report::Report>> runPrintouts(run.size());
            // The printouts' staging is not the nurse's save; the marks are.
            std::vector<bool> runStaged;
            ui::printBeforeSave([&] {
                runStaged = modImagingPrint::stageRadiologyResults(m_stageRadiology, run, runDetails, &runPrintouts);
            });
            staged.resize(i);
            staged.insert(staged.end(), runStaged.begin(), runStaged.end());
            std::move(runPrintouts.begin(), runPrintouts.end(), printouts.begin() + qsizetype(i));
        }
        if (details[i].eof()) {
            // Nothing was printed: the result stays listed until its
            // details are there.
            m_noDetails << prints[i].transNo;
            continue;
        }
        if (staged[i] && modImagingPrint::showStagedRadiologyResult(prints[i], std::move(printouts[i])))
            printed << prints[i].transNo;
    }
    try {
        run.finish();
    } catch (const std::exception &error) {
        // Not printed: the results stay listed.
        modStart::ShowError(error);
        return;
    }
    // A fault of the marks ends the click, as for the laboratory's.
    markAllPrinted(printed, QString::fromLatin1(kImaging[index].department));
}

bool frmAutoPrint::PrintXrayResults()
{
    return printImaging(0);
}

bool frmAutoPrint::PrintCTResults()
{
    return printImaging(1);
}

bool frmAutoPrint::PrintUltrasoundResults()
{
    return printImaging(2);
}

void frmAutoPrint::printSelection(int tab)
{
    m_noDetails.clear();
    {
        ui::Hourglass hourglass;
        switch (tab) {
        case TabLab:
            m_printAll = false;
            PrintLabResult();
            break;
        case TabXray:
            PrintXrayResults();
            break;
        case TabCT:
            PrintCTResults();
            break;
        default:
            PrintUltrasoundResults();
            break;
        }
    }
    QPushButton *const selections[] = {cmdPrint, cmdPrintTag, cmdPrintCT, cmdPrintUltra};
    selections[tab]->setEnabled(false);
    if (!m_noDetails.isEmpty())
        ui::MsgBox(QStringLiteral("No result details were found for: ") + m_noDetails.join(QStringLiteral(", ")),
                   ui::vbInformation, kNotification);
    switch (tab) {
    case TabLab:
        LoadAllLists();
        break;
    case TabXray:
        LoadXrayList();
        break;
    case TabCT:
        LoadCTList();
        break;
    default:
        LoadUltrasoundList();
        break;
    }
}

void frmAutoPrint::printAll(int tab)
{
    ui::FlexGrid *grid = gridOf(tab);
    QProgressBar *const bars[] = {pbarPrint, pbarXray, pbarCT, pbarUltra};
    QLabel *const labels[] = {lblStatus, lblXray, lblCT, lblUltra};
    QProgressBar *bar = bars[tab];
    QLabel *label = labels[tab];
    const QString status = tab == TabLab ? QStringLiteral("  Printing : ") : QStringLiteral("Printing : ");
    m_noDetails.clear();
    m_listsAfterMarks.reset();
    {
        ui::Hourglass hourglass;
        label->show();
        bar->show();
        // A fault of the marks ends the click: the progress goes with it.
        const auto hideProgress = qScopeGuard([&] {
            label->hide();
            bar->hide();
        });
        const int rows = grid->Rows() - 1;
        bar->setMinimum(0);
        bar->setMaximum(rows);
        bar->setValue(0);
        const auto showProgress = [&](int row) {
            label->setText(status + QStringLiteral(" ") + grid->TextMatrix(row, 1) + QStringLiteral("'s ") +
                           grid->TextMatrix(row, 2) + QStringLiteral(" result."));
            bar->setValue(bar->value() + 1);
        };
        if (tab == TabLab) {
            m_printAll = true;
            printAllLab(showProgress);
        } else {
            printAllImaging(tab - 1, showProgress);
        }
    }
    if (!m_noDetails.isEmpty())
        ui::MsgBox(QStringLiteral("No result details were found for: ") + m_noDetails.join(QStringLiteral(", ")),
                   ui::vbInformation, kNotification);
    if (m_listsAfterMarks)
        showAllLists(std::exchange(m_listsAfterMarks, std::nullopt));
    else
        LoadAllLists();
}

void frmAutoPrint::cmdPrint_Click()
{
    printSelection(TabLab);
}

void frmAutoPrint::cmdPrintTag_Click()
{
    printSelection(TabXray);
}

void frmAutoPrint::cmdPrintCT_Click()
{
    printSelection(TabCT);
}

void frmAutoPrint::cmdPrintUltra_Click()
{
    printSelection(TabUltrasound);
}

void frmAutoPrint::cmdAll_Click()
{
    printAll(TabLab);
}

void frmAutoPrint::cmdXrayPrintAll_Click()
{
    printAll(TabXray);
}

void frmAutoPrint::cmdPrintAllCT_Click()
{
    printAll(TabCT);
}

void frmAutoPrint::cmdPrintAllUltra_Click()
{
    printAll(TabUltrasound);
}
