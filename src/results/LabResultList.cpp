#include "results/LabResultList.h"

#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modUserChecks.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
using ui::kNotification;
const int kListWidths[] = {1100, 1100, 3000, 1000, 2000, 1000, 0, 0, 0};
} // namespace

LabResultList::LabResultList(Mode mode, const QString &formName, QWidget *parent) : ui::Form(parent), m_mode(mode)
{
    const bool awaiting = mode == Mode::Awaiting;
    setObjectName(formName);
    setWindowTitle(awaiting ? QStringLiteral("Laboratory Result Release")
                            : QStringLiteral("List of Patient Lab Result Received"));
    auto *fraList = new QGroupBox(QStringLiteral("List of Patients"), this);
    grdNewPx = ui::make<ui::FlexGrid>(this, "grdNewPx");
    grdNewPx->setRowSelection(true);
    grdNewPx->setRowNameColumns({2});
    // No fixed column: column 0 is the hospital number.
    grdNewPx->setFixedCols(0);
    fraLegend = ui::make<QGroupBox>(this, "fraLegend");
    lblLegend = ui::make<QLabel>(this, "lblLegend",
                                 awaiting ? QStringLiteral("RESULT NOT YET RECEIVED") : QStringLiteral("RESULT RECEIVED"));
    cmdPrintList = ui::make<QPushButton>(this, "cmdPrintList", "&Print List");
    cmdAcknowledge = ui::make<QPushButton>(this, "cmdAcknowledge", "&Received");
    cmdRefresh = ui::make<QPushButton>(this, "cmdRefresh", "&Refresh");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    const QColor colour = awaiting ? QColor(255, 192, 192) : QColor(192, 255, 192);
    lblLegend->setAutoFillBackground(true);
    QPalette palette = lblLegend->palette();
    palette.setColor(QPalette::Window, colour);
    lblLegend->setPalette(palette);
    lblLegend->setMargin(4);
    grdNewPx->setBackColor(colour);
    cmdAcknowledge->setVisible(awaiting);

    using namespace ui::layout;
    Column { grow(Group(fraList, Column { grow(grdNewPx) })),
             Group(fraLegend, Row { lblLegend, st, cmdPrintList, cmdAcknowledge, cmdRefresh, cmdClose }) }
        .attachTo(this);
    setCancelButton(cmdClose);
    resize(1000, 460);

    ui::connect(this, &ui::Form::Load, this, &LabResultList::Form_Load);
    ui::connect(cmdRefresh, &QPushButton::clicked, this, &LabResultList::cmdRefresh_Click);
    ui::connect(cmdAcknowledge, &QPushButton::clicked, this, &LabResultList::cmdAcknowledge_Click);
    ui::connect(cmdPrintList, &QPushButton::clicked, this, &LabResultList::cmdPrintList_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &LabResultList::cmdClose_Click);
}

QString LabResultList::modeText() const
{
    return m_mode == Mode::Awaiting ? QStringLiteral("1") : QStringLiteral("2");
}

void LabResultList::Form_Load()
{
    cmdRefresh_Click();
}

void LabResultList::cmdRefresh_Click()
{
    readList(true);
}

void LabResultList::readList(bool asked)
{
    // Read again (Refresh, an acknowledgement), the list keeps the result
    // she chose by its admission, laboratory number and result, wherever
    // it now stands; read after her acknowledgement, it holds still under
    // her hand.
    ui::KeptChoice kept(*grdNewPx, ui::FlexGrid::keyColumns({1, 3, 8}));
    if (asked)
        kept.asked();
    InitLabResultGrid();
    LoadLabResultList();
}

void LabResultList::InitLabResultGrid()
{
    grdNewPx->Clear();
    grdNewPx->setFormatString(
        QStringLiteral("<Hosp. No.|<Adm. No.|<Patient Name|<LabID|<LabExam|<Room No.|<|<|<| "));
    grdNewPx->setRows(2);
    grdNewPx->setCols(9);
    for (int col = 0; col < 9; ++col)
        grdNewPx->setColWidth(col, kListWidths[col]);
}

void LabResultList::LoadLabResultList()
{
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("STATION..Nurse_Get_LabResult"), {modStart::StationID, modeText()});
    if (rows.eof()) {
        if (m_mode == Mode::Received) {
            ui::MsgBox(QStringLiteral("There are no new patients as of this moment."), ui::vbInformation, kNotification);
            return;
        }
        ui::MsgBox(QStringLiteral("There are no new patients as of this moment. ") + QStringLiteral("\r\n\r\n") +
                       QStringLiteral("This window will be closed."),
                   ui::vbInformation, kNotification);
        // While opening, the close waits until the showing has begun, so
        // that the opener's modal show returns as after a close.
        if (isVisible())
            ui::Forms::Unload(this);
        else
            QTimer::singleShot(0, this, [this] { ui::Forms::Unload(this); });
        return;
    }
    grdNewPx->setDataSource(rows);
    for (int col = 0; col < 9; ++col)
        grdNewPx->setColWidth(col, kListWidths[col]);
}

void LabResultList::cmdAcknowledge_Click()
{
    const int row = grdNewPx->chosenRow();
    const QString hospNum = grdNewPx->TextMatrix(row, 0);
    const QString idNum = grdNewPx->TextMatrix(row, 1);
    const QString patientName = grdNewPx->TextMatrix(row, 2);
    const QString labId = grdNewPx->TextMatrix(row, 3);
    const QString resultKey = grdNewPx->TextMatrix(row, 8);
    if (row < 1 || idNum.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select patient to acknowledge."), ui::vbInformation, kNotification);
        return;
    }
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    const QString validated = signer->code;
    // The result the list showed may have been received since it was read:
    // by a nurse of another station, or by this nurse's earlier click whose
    // answer was lost. Received once, it is neither stamped nor logged again.
    // Only the station's awaiting list (a procedure) says so: it is asked
    // inside the save's transaction, right before the writes, and a result
    // no longer listed rolls the save back with nothing written.
    db::Connection &connection = db::shared();
    const bool received = m_acknowledge.run(connection, [&](db::Transaction &transaction) {
        if (!stillAwaiting(connection, idNum, labId, resultKey)) {
            transaction.rollback();
            return false;
        }
        // The log row stands or falls with the acknowledgement it records:
        // both go in one trip.
        db::Batch writes(connection);
        writes.call(QStringLiteral("Station..SaveLabResultAcknowledgement"),
                    {idNum, hospNum, labId, QStringLiteral("LB"), resultKey, validated})
            .add(modStart::StationLogRow(idNum, QStringLiteral("PX Lab Results Received."), validated, modStart::StationID));
        writes.run();
        return true;
    });
    if (!received) {
        ui::MsgBox(QStringLiteral("Results of patient ") + patientName + QStringLiteral(" were already received."),
                   ui::vbInformation, kNotification);
        readList(false);
        return;
    }
    ui::MsgBox(QStringLiteral("Results of patient ") + patientName + QStringLiteral(" received  by ") +
                   modStart::StationID + QStringLiteral(" station ."),
               ui::vbInformation, kNotification);
    readList(false);
}

bool LabResultList::stillAwaiting(db::Connection &connection, const QString &idNum, const QString &labId,
                                  const QString &resultKey)
{
    // The station's own awaiting list: the result is still there under the
    // admission, the laboratory identifier and the key that the list gave
    // the row.
    const db::Recordset waiting =
        connection.callProcedure(QStringLiteral("STATION..Nurse_Get_LabResult"), {modStart::StationID, QStringLiteral("1")});
    for (int row = 0; row < waiting.recordCount(); ++row) {
        if (waiting.value(row, 1).toString().trimmed() == idNum.trimmed()
            && waiting.value(row, 3).toString().trimmed() == labId.trimmed()
            && waiting.value(row, 8).toString().trimmed() == resultKey.trimmed())
            return true;
    }
    return false;
}

void LabResultList::cmdPrintList_Click()
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\LabResultPatientListforRelease.RPT"),
                         {modStart::StationID.trimmed(), modeText()});
    modStart::ShowReport(false, QStringLiteral("List of Patient for Laboratory Result Release."), false, false);
}

void LabResultList::cmdClose_Click()
{
    ui::Forms::Unload(this);
}
