#include "results/frmPanicValues.h"

#include "components/LabResultViewer.h"
#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "startup/modStart.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartErrors.h"

#include <QScopeGuard>
#include <QPushButton>

namespace {
const QColor kEvenRow(197, 226, 254);
const QColor kResultText(255, 0, 0);
const int kPanicWidths[] = {0, 1200, 1000, 1200, 1200, 1200, 1000, 2000, 1500, 1000, 800, 1600, 0};
} // namespace

frmPanicValues::frmPanicValues(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPanicValues"));
    setWindowTitle(QStringLiteral("Laboratory Results with Panic Values"));
    mshPx = ui::make<ui::FlexGrid>(this, "mshPx");
    cmdViewResult = ui::make<QPushButton>(this, "cmdViewResult", "&View Result");
    cmdRefresh = ui::make<QPushButton>(this, "cmdRefresh", "&Refresh");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    cmdViewResult->setEnabled(false);
    mshPx->setBackColorFixed(QColor(0, 128, 128));
    mshPx->setRowSelection(true);
    using namespace ui::layout;
    Column { grow(mshPx), Row { st, cmdViewResult, cmdRefresh, cmdClose } }.attachTo(this);
    setCancelButton(cmdClose);
    resize(1100, 480);

    ui::connect(this, &ui::Form::Load, this, &frmPanicValues::Form_Load);
    ui::connect(cmdViewResult, &QPushButton::clicked, this, &frmPanicValues::cmdViewResult_Click);
    ui::connect(cmdRefresh, &QPushButton::clicked, this, &frmPanicValues::cmdRefresh_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmPanicValues::cmdClose_Click);
    ui::connect(mshPx, &ui::FlexGrid::Click, this, &frmPanicValues::mshPx_Click);
    ui::connect(mshPx, &ui::FlexGrid::DblClick, this, &frmPanicValues::mshPx_DblClick);
}

void frmPanicValues::Form_Load()
{
    readAgain(true);
}

void frmPanicValues::readAgain(bool asked)
{
    // A result is its request and its exam, wherever a reading lists it.
    ui::KeptChoice kept(*mshPx, ui::FlexGrid::keyColumns({12, 8}));
    if (asked)
        kept.asked();
    LoadPanicValues();
    ShadePanicValueRows();
}

void frmPanicValues::LoadPanicValues()
{
    try {
        mshPx->Clear();
        mshPx->setFormatString(QStringLiteral("<# |<Hospital No. |<Adm. No. |<Lastname |<Firstname |<Middlename "
                                              "|<Ref. No.|<Exam    |<Panic Value    |<Result |<Unit |<Result Date"));
        mshPx->setCols(13);
        mshPx->setRows(2);
        for (int col = 0; col < 13; ++col)
            mshPx->setColWidth(col, kPanicWidths[col]);
        const db::Recordset rows =
            db::shared().callProcedure(QStringLiteral("Station..GetLBAbnormalResult"), {modStart::StationID});
        if (!rows.isEmpty()) {
            mshPx->setDataSource(rows);
            for (int col = 0; col < 13; ++col)
                mshPx->setColWidth(col, kPanicWidths[col]);
        }
        // The header row in white on teal.
        for (int col = 0; col < mshPx->Cols(); ++col)
            mshPx->setCellForeColor(0, col, QColor(Qt::white));
    } catch (const std::exception &error) {
        // The shading of what was read still runs.
        modStart::ShowError(error);
    }
}

void frmPanicValues::ShadePanicValueRows()
{
    try {
        for (int row = 1; row < mshPx->Rows(); ++row) {
            for (int col = 1; col < mshPx->Cols(); ++col)
                mshPx->setCellBackColor(row, col, row % 2 == 1 ? QColor(Qt::white) : kEvenRow);
            mshPx->setCellFontBold(row, 9, true);
            mshPx->setCellForeColor(row, 9, kResultText);
        }
    } catch (const std::exception &error) {
        // The list stays unshaded.
        modStart::ShowError(error);
    }
}

bool frmPanicValues::isViewable(int row) const
{
    return row >= 1 && row < mshPx->Rows() && !mshPx->TextMatrix(row, 12).trimmed().isEmpty() &&
           !mshPx->TextMatrix(row, 6).trimmed().isEmpty();
}

void frmPanicValues::cmdRefresh_Click()
{
    cmdRefresh->setEnabled(false);
    readAgain(true);
    cmdRefresh->setEnabled(true);
    cmdViewResult->setEnabled(false);
}

void frmPanicValues::cmdViewResult_Click()
{
    cmdViewResult->setEnabled(false);
    mshPx_DblClick();
    // Back from the viewer: the list read again holds still under her hand.
    cmdRefresh->setEnabled(false);
    readAgain(false);
    cmdRefresh->setEnabled(true);
}

void frmPanicValues::mshPx_Click()
{
    if (isViewable(mshPx->chosenRow()))
        cmdViewResult->setEnabled(true);
}

void frmPanicValues::handRowToViewer(LabResultViewer &viewer, int row) const
{
    viewer.CSNumber = mshPx->TextMatrix(row, 6);
    viewer.RequestNum = mshPx->TextMatrix(row, 12);
    viewer.AutoPrint = true;
    viewer.ViewMode = 0;
    viewer.setSqlconnection(&db::shared());
    viewer.HospitalNumber = mshPx->TextMatrix(row, 1).trimmed();
    viewer.IDNumber = mshPx->TextMatrix(row, 2).trimmed();
    viewer.UserID = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    // The emergency room's panic-value print, whichever ward shows the list.
    viewer.StationID = QStringLiteral("ER");
    // The viewer serves every result screen: the patient is this row's, and
    // what the row does not tell is emptied rather than left from another
    // patient's viewing, as are the print options.
    viewer.PatientName = mshPx->TextMatrix(row, 3).trimmed() + QStringLiteral(", ") + mshPx->TextMatrix(row, 4).trimmed() +
                         QStringLiteral(" ") + mshPx->TextMatrix(row, 5).trimmed();
    viewer.RoomNumber.clear();
    viewer.Age.clear();
    viewer.Sex.clear();
    viewer.Status.clear();
    viewer.isNurse = false;
    if (modStart::HasProperty(&viewer, QStringLiteral("DisablePrintButton")))
        viewer.DisablePrintButton = false;
    if (modStart::HasProperty(&viewer, QStringLiteral("PrintedByStation")))
        viewer.PrintedByStation = false;
    // A viewer release without the panic-value print still opens.
    if (modStart::HasProperty(&viewer, QStringLiteral("ERPanicValuePrint")))
        viewer.ERPanicValuePrint = true;
}

void frmPanicValues::mshPx_DblClick()
{
    LabResultViewer *viewer = modStart::LabResultViewerObject.get();
    // The mark belongs to this viewing only, whatever ends it.
    const auto clearMark = qScopeGuard([viewer] {
        if (viewer && modStart::HasProperty(viewer, QStringLiteral("ERPanicValuePrint")))
            viewer->ERPanicValuePrint = false;
        if (viewer)
            viewer->recordViewsThrough(nullptr);
    });
    const int row = mshPx->chosenRow();
    if (!isViewable(row))
        return;
    if (!viewer)
        throw db::DbError(QStringLiteral("The laboratory result viewer is not available."));
    handRowToViewer(*viewer, row);
    viewer->recordViewsThrough(&m_recordView);
    // A fault (of the acknowledgement the viewing writes, or of its reads)
    // ends the click, told where faults are told: View Result does not read
    // the list again over it.
    viewer->Show_Results();
}

void frmPanicValues::cmdClose_Click()
{
    ui::Forms::Unload(this);
}
