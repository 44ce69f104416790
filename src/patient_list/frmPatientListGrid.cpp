// The patient grid of the station's main window: the list of the station's
// admitted patients and its colours, the search boxes, the grid's mouse and
// keys, and the New Admissions grid under it.

#include "patient_list/frmPatientList.h"

#include "lookups/StationPatientRows.h"
#include "lookups/modStartPatientLookups.h"
#include "patient_list/PatientListFlags.h"
#include "patient_list/modOpenPatient.h"
#include "patient_list/modPrecautionTagging.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modAutoLock.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScopedValueRollback>

#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcPatientList, "station.patientlist")

// The grid's columns as the procedure fills them (column 0 is the grid's own
// marker column).
enum PatientColumn : int {
    colMarker = 0,
    colIDNum = 1,
    colLastName = 2,
    colFirstName = 3,
    colBillingDate = 7,
    colHospNum = 11,
    colCashBasis = 13,
    colCashBasisNote = 14,
    colForDischarge = 15,
    colExpired = 16,
    colPendingRequests = 19,
};

// Widths of columns 1 to 12, in twips.
constexpr std::array<int, 12> patientColumnWidths{1500, 1700, 1700, 1700, 1800, 1800, 1800, 900, 1100, 500, 850, 2000};

// Text colours of the patient states, later rules overriding earlier ones.
constexpr qint64 colorForDischarge = 0x008000;
constexpr qint64 colorBilled = stationPatients::kBilledColor;
constexpr qint64 colorCashBasis = stationPatients::kCashBasisColor;
constexpr qint64 colorExpired = 0xAA00AA;
constexpr qint64 colorNoBalanceBilling = 0xFF00FF;
constexpr qint64 colorMultiDiagnosis = 0x000040;
// Rows striped for reading across.
constexpr qint64 colorOddRow = 0xFFFFFF;
constexpr qint64 colorEvenRow = 0xFFFFCC;

using ui::keyEnter;

/// A part of the list's read that failed alone (its flags, its
/// precautions), told under `source` as the rows are painted.
void tellPartNotRead(const std::exception_ptr &notRead, const QString &source)
{
    if (!notRead)
        return;
    try {
        std::rethrow_exception(notRead);
    } catch (const std::exception &error) {
        modStart::ShowError(error, source, QString());
    }
}

/// A patient of the list as it names him: last name, first name.
QString listedName(const ui::FlexGrid &grid, int row)
{
    // The name's cells as the list reads a row's key: each trimmed, tabs
    // between them.
    static const ui::FlexGrid::RowKey nameCells = ui::FlexGrid::keyColumns({colLastName, colFirstName});
    return nameCells(grid, row).split(u'\t', Qt::SkipEmptyParts).join(QStringLiteral(", "));
}

QString leftListText(const QString &patient)
{
    return QStringLiteral("%1 is no longer on this list.").arg(patient);
}

/// What the list says over its rows when it could not be read again.
QString listNotReadText(const std::exception &error, const QTime &readAt)
{
    // Why, as it happened: her own stop, the database gone, or no answer.
    QString why;
    if (const auto *fault = dynamic_cast<const db::DbError *>(&error)) {
        if (fault->fault() == db::DbError::Fault::Stopped)
            why = QStringLiteral(" (you stopped the wait)");
        else if (fault->fault() == db::DbError::Fault::ConnectionLost)
            why = QStringLiteral(" (the database could not be reached)");
        else if (fault->fault() != db::DbError::Fault::None)
            why = QStringLiteral(" (the database did not answer)");
    }
    if (!readAt.isValid())
        return QStringLiteral("The list could not be read%1.").arg(why);
    return QStringLiteral("The list could not be read again%1; the rows shown are from %2.")
        .arg(why, readAt.toString(QStringLiteral("HH:mm")));
}

} // namespace

// ---------------------------------------------------------- patient list

patientList::ListQuery frmPatientList::listQuery() const
{
    const clsParameters &settings = modStart::Parameters();
    patientList::ListQuery query;
    query.stationID = modStart::StationID;
    query.lastName = txtSearch[0]->text();
    query.hospNum = txtSearch[1]->text();
    query.idNum = txtSearch[2]->text();
    query.separateClaim = settings.ShowCovidPatients();
    query.precautions = settings.EnableNewPrecaution();
    query.codeTableStyle = settings.UseBuildPrecaution();
    query.newAdmissions = modStart::ClientName != QLatin1String("ZORV");
    return query;
}

QVariant frmPatientList::listQuestion() const
{
    const patientList::ListQuery query = listQuery();
    return QStringList{query.stationID, query.lastName, query.hospNum, query.idNum};
}

void frmPatientList::LoadPatientList()
{
    // At most one filter: the last name, else the hospital number, else
    // the admission number (which may be empty).
    patientList::ListRead read;
    // Her Search or Clear: the answer takes its order at once. Read again
    // as she comes back from a workspace, it holds still under her hand.
    const QScopedValueRollback asked(m_listAsked, !m_listFromWorkspace);
    try {
        read = patientList::ReadList(listQuery());
    } catch (const std::exception &error) {
        ShowPatientList(nullptr, &error);
        return;
    }
    ShowPatientList(&read, nullptr);
}

void frmPatientList::ReadListInBackground()
{
    // The rows, their flags and their precautions are all read off the
    // window's thread: the window only paints what comes back, and only
    // while it still asks for the station and the search they answer. A
    // read asked again while one waits takes its turn.
    m_work.readInBackground<patientList::ListRead>(
        QStringLiteral("The patient list"), [this] { return listQuestion(); },
        [query = listQuery()] {
            patientList::ListRead read = patientList::ReadList(query);
            // Rows without the colours the database did not give are not
            // what it holds: the list says its rows are older instead, and
            // reads again once it answers.
            for (const std::exception_ptr &notRead : {read.flagsNotRead, read.precautionsNotRead, read.newAdmissionsNotRead}) {
                if (ui::isDatabaseFault(notRead))
                    std::rethrow_exception(notRead);
            }
            return read;
        },
        [this](const patientList::ListRead &read) { ShowPatientList(&read, nullptr); },
        [this](const std::exception &error) { ShowPatientList(nullptr, &error); });
}

void frmPatientList::ShowPatientList(const patientList::ListRead *read, const std::exception *notRead)
{
    const clsParameters &settings = modStart::Parameters();
    // Her patient as the list names him, should the answer take him off it.
    const QString herPatient = PatientChosen() ? listedName(*mshPxList, mshPxList->chosenRow()) : QString();
    const bool anew = m_listShownFor != listQuestion();
    {
        const QScopedValueRollback loading(m_loadingList, true);
        // The rows painted anew keep her patient chosen, by his admission,
        // wherever he now stands; a search of hers starts on its first row.
        ui::KeptChoice kept(*mshPxList, ui::FlexGrid::keyColumns({colIDNum}));
        if (anew)
            kept.anew();
        else if (m_listAsked)
            kept.asked();
        const db::Recordset none;
        const db::Recordset &patients = read ? read->patients : none;
        if (read) {
            m_listReadAt = QTime::currentTime();
            m_listShownFor = listQuestion();
            lblListNotRead->hide();
        } else if (notRead) {
            // The rows stay as they were when they answer the same search,
            // and the nurse reads that they are older than her return to
            // the list; rows of another search (the whole ward under her
            // CRUZ) answer nothing she asked and go. The next activation or
            // search reads again, and so does the database answering again.
            // A list never read stays empty.
            qCWarning(lcPatientList).noquote() << "Patient list not read:" << QString::fromUtf8(notRead->what());
            if (m_listShownFor != listQuestion())
                m_listReadAt = QTime();
            lblListNotRead->setText(listNotReadText(*notRead, m_listReadAt));
            lblListNotRead->show();
            if (m_listReadAt.isValid())
                return;
        }
        lblRecNum->clear();
        lblLegend[1]->clear();
        lblLegend[1]->hide();

        mshPxList->setRedraw(false);

        // Rows read are written over the grid's rows, every cell and its
        // format, where they are: emptying a ward's list first, and giving
        // back its rows only to take them anew, cost as much again.
        if (patients.recordCount() == 0) {
            mshPxList->Clear();
            mshPxList->setRows(2);
        }
        mshPxList->setCols(17);
        mshPxList->setFormatString(stationPatients::listFormat());
        mshPxList->setColWidth(colMarker, settings.PendingLegend() || settings.EnableNewPrecaution() ? 250 : 1);
        for (int col = 1; col <= int(patientColumnWidths.size()); ++col)
            mshPxList->setColWidth(col, patientColumnWidths[col - 1]);
        for (int col = colCashBasis; col <= colExpired; ++col)
            mshPxList->setColWidth(col, 1);

        bool hasPatient = false;
        if (patients.recordCount() > 0) {
            mshPxList->setDataSource(patients);
            if (mshPxList->Rows() < 2)
                mshPxList->setRows(2);
            hasPatient = mshPxList->Rows() > 2 || !mshPxList->TextMatrix(1, colIDNum).isEmpty();
        }
        if (hasPatient) {
            mshPxList->setEnabled(true);
            PatientList_ColorCoding(*read);
            if (settings.EnableNewPrecaution())
                PaintPrecautions(*read);
        } else {
            mshPxList->setRows(2);
            mshPxList->setEnabled(false);
        }

        if (settings.PendingLegend())
            mshPxList->setColWidth(colPendingRequests, 0);
        HidePatientListColumns();
        mshPxList->setRedraw(true);
    }
    // The last 24 hours of admissions as of this reading.
    if (read && read->newAdmissions)
        ShowNewAdmissions(*read->newAdmissions);
    else if (read)
        tellPartNotRead(read->newAdmissionsNotRead, QString());
    if (read) {
        // Nothing is chosen when her patient left the list: it says whom,
        // so that she knows why Enter does nothing.
        if (anew)
            m_leftList.clear();
        else if (!herPatient.isEmpty() && !PatientChosen())
            m_leftList = herPatient;
        tellLeftList();
    }
    if (mshPxList->isEnabled())
        mshPxList_EnterCell();
}

void frmPatientList::tellLeftList()
{
    StatusBar1List->setText(m_leftList.isEmpty() ? QString() : leftListText(m_leftList));
}

void frmPatientList::choiceMadeAgain()
{
    if (m_leftList.isEmpty() || m_loadingList || !PatientChosen())
        return;
    m_leftList.clear();
    tellLeftList();
}

void frmPatientList::PatientList_ColorCoding(const patientList::ListRead &read)
{
    const clsParameters &settings = modStart::Parameters();
    // Run inside the load, the grid draws once when the whole load is done.
    const bool redraw = mshPxList->Redraw();
    mshPxList->setRedraw(false);
    const int rows = mshPxList->Rows();
    const int cols = mshPxList->Cols();
    // The flags that depend on the admission only, read once for the whole
    // list with its rows. When the server could not answer them the rows
    // still get the colours their own columns give, and the failure is
    // reported once.
    const patientList::RowFlags &flags = read.flags;
    // Logged as "PatientList_ColorCoding"; the rows are coloured without the flags.
    tellPartNotRead(read.flagsNotRead, QStringLiteral("PatientList_ColorCoding"));
    try {
        const QColor black(Qt::black);
        for (int row = 1; row < rows; ++row) {
            if (settings.PendingLegend()) {
                if (mshPxList->TextMatrix(row, colPendingRequests) == QLatin1String("Y")) {
                    mshPxList->setCellForeColor(row, colMarker, black);
                    mshPxList->setCellAlignment(row, colMarker, ui::flexAlignLeftBottom);
                    mshPxList->setCellFontSize(row, colMarker, 12);
                    mshPxList->setTextMatrix(row, colMarker, QStringLiteral("+"));
                } else {
                    mshPxList->setTextMatrix(row, colMarker, QString());
                }
            }

            qint64 fore = ui::vbWindowText;
            const qint64 back = row % 2 == 1 ? colorOddRow : colorEvenRow;
            if (cols > colForDischarge && modStart::ShowForDischargeColor
                && mshPxList->TextMatrix(row, colForDischarge).toUpper() == QLatin1String("Y"))
                fore = colorForDischarge;
            const stationPatients::Account account = stationPatients::accountOf(*mshPxList, row);
            if (account == stationPatients::Account::Billed)
                fore = colorBilled;
            else if (account == stationPatients::Account::CashBasis && fore != colorForDischarge)
                fore = colorCashBasis;
            if (cols > colExpired && modStart::ShowDiedPatientColor
                && mshPxList->TextMatrix(row, colExpired).toUpper() == QLatin1String("Y"))
                fore = colorExpired;
            const QString admission = patientList::admissionKey(mshPxList->TextMatrix(row, colIDNum));
            if (flags.noBalanceBilling.contains(admission))
                fore = colorNoBalanceBilling;
            if (flags.separateClaim.contains(admission))
                fore = colorMultiDiagnosis;

            mshPxList->setRowColors(row, 1, cols - 1, ui::colorFromNumber(fore), ui::colorFromNumber(back));
        }
    } catch (const std::exception &error) {
        // Logged as "PatientList_ColorCoding"; the grid gets its row and painting back below.
        modStart::ShowError(error, QStringLiteral("PatientList_ColorCoding"), QString());
    }
    mshPxList->setRedraw(redraw);
}

void frmPatientList::PaintPrecautions(const patientList::ListRead &read)
{
    // The rows keep their colours; the list is still shown.
    tellPartNotRead(read.precautionsNotRead, QString());
    if (read.precautions)
        modPrecautionTagging::PaintPrecautions(*mshPxList, *read.precautions);
}

void frmPatientList::HidePatientListColumns()
{
    stationPatients::hideColumns(*mshPxList, modStart::Parameters().HideColumnsPatientListGrid());
}

// ------------------------------------------------------- the current row

bool frmPatientList::PatientChosen() const
{
    return mshPxList->chosenRow() >= 1;
}

void frmPatientList::mshPxList_Click()
{
    try {
        const int row = mshPxList->chosenRow();
        if (row < 1) {
            // Her patient went from the list with its last reading.
            lblLegend[1]->hide();
            return;
        }
        choiceMadeAgain();
        // A row is a patient by its admission number; the cash-basis flag
        // may be blank for a patient billing has not yet set up.
        if (mshPxList->TextMatrix(row, colIDNum).trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("Sorry, there are no patients currently confined in this station."),
                       ui::vbInformation, QStringLiteral("Notification"));
            return;
        }
        if (stationPatients::cashBasisFlag(mshPxList->TextMatrix(row, colCashBasis)) == 1) {
            lblLegend[1]->setText(mshPxList->TextMatrix(row, colCashBasisNote).trimmed());
            lblLegend[1]->show();
        } else {
            lblLegend[1]->hide();
        }
        lblRecNum->setText(stationPatients::recordCounter(row, mshPxList->Rows()));
    } catch (...) {
        // The row's note and counter simply stay as they were.
    }
}

void frmPatientList::mshPxList_EnterCell()
{
    if (m_loadingList || m_inEnterCell)
        return;
    const QScopedValueRollback inHandler(m_inEnterCell, true);
    try {
        mshPxList_Click();
        highlightCurrentRow();
        if (PatientChosen())
            lblRecNum->setText(stationPatients::recordCounter(mshPxList->Row(), mshPxList->Rows()));
        else
            lblRecNum->clear();
    } catch (const std::exception &error) {
        // Logged as "mshPxList_EnterCell", the name the error log has for it.
        modStart::ShowError(error, QStringLiteral("mshPxList_EnterCell"), QString());
    }
}

void frmPatientList::highlightCurrentRow()
{
    mshPxList->setCol(colIDNum);
    mshPxList->setColSel(mshPxList->Cols() - 1);
    mshPxList->setForeColorSel(mshPxList->CellForeColor(mshPxList->Row(), colIDNum));
}

// --------------------------------------------------------- keys and mouse

void frmPatientList::mshPxList_DblClick()
{
    // The patient she chose, by his admission: none when a reading of the
    // list took him from it (the grid chose the row pressed at the click).
    const int row = mshPxList->chosenRow();
    if (m_clickOnHeader || row < 1)
        return;
    const QString idNum = mshPxList->TextMatrix(row, colIDNum);
    const QString hospNum = mshPxList->TextMatrix(row, colHospNum);
    // A settled transfer refreshes the room-transfer notification button.
    const modOpenPatient::ListActions list{[this] {
                                               const QScopedValueRollback back(m_listFromWorkspace, true);
                                               Command1_Click();
                                           },
                                           [this] { tmrRoomTransfer_Timer(); }};
    const auto outcome = modOpenPatient::OpenPatient(m_settleRoomTransfer, idNum, hospNum, m_clickOnHeader, list);
    if (outcome == modOpenPatient::Outcome::ExitStation) {
        // The nurse left the station from inside the workspace.
        setCLICKEDExit(true);
        mnuExit_Click();
    }
}

void frmPatientList::mshPxList_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter)
        mshPxList_DblClick();
}

void frmPatientList::mshPxList_MouseDown(int button, int shift, int x, int y)
{
    Q_UNUSED(shift);
    Q_UNUSED(x);
    m_clickOnHeader = y <= mshPxList->RowHeight(0);
    if (button != ui::vbRightButton || m_clickOnHeader)
        return;
    try {
        mshPxList->setFocus();
        // A row the list's last reading had just put under the pointer was
        // not aimed at: no menu, and her choice stays hers. Below the rows,
        // or on a patient who left the list, the menu has no one to act on.
        const int row = mshPxList->MouseRow();
        if (mshPxList->pressUnseen() || row < 1)
            return;
        mshPxList->setRow(row);
        mshPxList->setColSel(mshPxList->Cols() - 1);

        const QString &client = modStart::ClientName;
        if (client == QLatin1String("ZQ")) {
            ui::PopupMenu(*mnuReportsPerPatient);
        } else if (client == QLatin1String("TRELM")) {
            ui::PopupMenu(*mnuTRELM);
        } else if (modStart::Parameters().DisableRoomTransferNotice()
                   && modStart::HasPendingRoomTransfer(mshPxList->TextMatrix(mshPxList->chosenRow(), colIDNum))) {
            ui::MsgBox(QStringLiteral("Patient has a pending request for room transfer.\r\n\r\n"
                                      "Please call Admitting department to process or cancel it."),
                       ui::vbInformation, QStringLiteral("Notification"));
        } else {
            ui::PopupMenu(*mnuPerPatient);
        }
    } catch (const std::exception &error) {
        // Logged as "mshPxList_MouseDown", the name the error log has for it.
        modStart::ShowError(error, QStringLiteral("mshPxList_MouseDown"), QString());
    }
}

void frmPatientList::mshPxList_MouseMove(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    modStart::TouchAutoLock();
    mshPxList->setFocus();
    // The highlight follows the pointer from one row's place to another's:
    // a row a reading moved under the still pointer is not her choice.
    const int row = mshPxList->enteredRow();
    if (row < 1 || row == mshPxList->chosenRow())
        return;
    mshPxList->setRow(row);
    highlightCurrentRow();
    choiceMadeAgain();
}

void frmPatientList::mshflexNewAdmission_MouseMove()
{
    modStart::TouchAutoLock();
}

// ---------------------------------------------------------------- search

void frmPatientList::txtSearch_Change(int index)
{
    if (!txtSearch[index]->text().isEmpty())
        Command1->setEnabled(true);
}

void frmPatientList::txtSearch_GotFocus(int index)
{
    // One filter at a time: the box the nurse turns to is the search.
    for (int i = 0; i < int(txtSearch.size()); ++i) {
        if (i != index)
            txtSearch[i]->clear();
    }
}

void frmPatientList::txtSearch_KeyDown(int index, int &key, int shift)
{
    Q_UNUSED(index);
    Q_UNUSED(shift);
    if (key == Qt::Key_Return)
        Command1_Click();
}

void frmPatientList::txtSearch_KeyPress(int index, int &keyAscii)
{
    Q_UNUSED(index);
    keyAscii = QChar(keyAscii).toUpper().unicode();
}

void frmPatientList::Command1_Click()
{
    if (txtSearch[0]->text().isEmpty() && !txtSearch[1]->text().isEmpty() && !txtSearch[2]->text().isEmpty()) {
        Reloadform();
        mshPxList->setFocus();
    } else {
        LoadPatientList();
    }
}

void frmPatientList::cmdClear_Click()
{
    for (QLineEdit *box : txtSearch)
        box->setText(QString());
    Command1_Click();
}

// -------------------------------------------------------- New Admissions

void frmPatientList::LoadNewAdmissions()
{
    try {
        ShowNewAdmissions(
            db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_New_Admissions"), {modStart::StationID}));
    } catch (const std::exception &error) {
        // The list stays as far as it was filled; the window's set-up goes on.
        modStart::ShowError(error, QString(), QString());
    }
}

void frmPatientList::ShowNewAdmissions(const db::Recordset &admissions)
{
    ui::FlexGrid &grid = *mshflexNewAdmission;
    // Kept by the admission as the panel moves with the clock.
    ui::KeptChoice kept(grid, ui::FlexGrid::keyColumns({1}));
    grid.Clear();
    grid.setCols(6);
    grid.setRows(2);
    grid.setColumns({{"", 1}, {"Adm#", 850}, {"Hosp#", 850}, {"Patient", 3000}, {"Admission Date", 1800}, {"Room#", 800}});
    grid.setDataSource(admissions);
}

void frmPatientList::LoadMaintainedRooms()
{
    try {
        ui::FlexGrid &grid = *mshflexNewAdmission;
        grid.Clear();
        grid.setCols(9);
        grid.setRows(2);
        grid.setFormatString(QStringLiteral("  |<Room ID|<Patient Name                        |<Admission Date     "
                                            "|<Discharged Date    |<ADM. #|<Hosp. #|<Sex|<Birth Date       "));
        const std::array<int, 9> widths{1, 900, 3500, 1800, 1800, 850, 850, 500, 1100};
        for (int col = 0; col < 9; ++col)
            grid.setColWidth(col, widths[col]);
        grid.setDataSource(
            db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_List_MaintanedRoom"), {modStart::StationID}));
    } catch (const std::exception &error) {
        // The list stays as far as it was filled; the window's set-up goes on.
        modStart::ShowError(error, QString(), QString());
    }
}
