#include "records/frmDailyMonitoring.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "records/RecordSave.h"
#include "records/SupervisorSheet.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QLineEdit>
#include <QPushButton>

namespace frmDailyMonitoring_detail {

enum SheetColumn : int { SheetActivity = 1, SheetFirstShift = 2, SheetLastShift = 4, SheetTotal = 5 };

// The shift colours of the count columns and of the supervisors' boxes.
const QColor kShiftColours[] = {QColor(255, 192, 192), QColor(192, 192, 255), QColor(255, 255, 192)};

// The shifts as the count columns head them.
const char *const kShiftNames[] = {"6AM-2PM", "2PM-10PM", "10PM-6AM"};

} // namespace frmDailyMonitoring_detail

using namespace frmDailyMonitoring_detail;

frmDailyMonitoring::frmDailyMonitoring(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDailyMonitoring"));
    setWindowTitle(QStringLiteral("Nurse Supervisor Daily Monitoring Entry"));
    dtpDate = ui::make<ui::DatePicker>(this, "dtpDate");
    dtpDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    grdActivities = ui::make<ui::FlexGrid>(this, "grdActivities");
    grdActivities->setMinimumSize(900, 320);
    txtEntry = ui::make<QLineEdit>(grdActivities, "txtEntry");
    // Counts only (a half too: 1.5), typed or pasted, so the stored sheet
    // always reads back and prints on one line.
    ui::holdNumber(*txtEntry, ui::kinds::supervisorCount(), QStringLiteral("count"), true);
    txtEntry->hide();
    const char *const labels[] = {"Nurse Supervisor (6AM-2PM) :", "Nurse Supervisor (2PM-10PM) :", "Nurse Supervisor (10PM-6AM) :"};
    for (int i = 0; i < 3; ++i) {
        txtSupervisor[i] = ui::make<QLineEdit>(this, QStringLiteral("txtSupervisor(%1)").arg(i));
        txtSupervisor[i]->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: black; }").arg(kShiftColours[i].name()));
        txtSupervisor[i]->setMinimumWidth(320);
    }
    cmdSave = ui::make<QPushButton>(this, "cmdSave", "&Save");
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "Save/&Print");
    cmdReset = ui::make<QPushButton>(this, "cmdReset", "&Reset");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    m_entry = new ui::GridEntry(grdActivities, txtEntry, ui::GridEntry::Manual, this);
    m_entry->setEditableColumns(SheetFirstShift, SheetLastShift);
    m_entry->setUpperCase(false);
    m_entry->setNumberRows(false);
    m_entry->setCanPlace([this](int row, int) { return !grdActivities->TextMatrix(row, SheetActivity).trimmed().isEmpty(); });

    using namespace ui::layout;
    Column {
        Row { "Date:", dtpDate, st },
        grow(grdActivities),
        Fields { QString::fromLatin1(labels[0]), txtSupervisor[0], br,
                 QString::fromLatin1(labels[1]), txtSupervisor[1], br,
                 QString::fromLatin1(labels[2]), txtSupervisor[2] },
        Row { cmdSave, cmdPrint, cmdReset, st, cmdClose },
    }.attachTo(this);
    setCancelButton(cmdClose);

    ui::connect(this, &ui::Form::Load, this, &frmDailyMonitoring::Form_Load);
    ui::connect(dtpDate, &ui::DatePicker::Change, this, [this] {
        // Another date replaces the sheet shown: counts not saved are asked
        // about first, and kept with their date when the nurse stays.
        if (m_shownDate.isValid() && dtpDate->Value().date() != m_shownDate && !mayLeave()) {
            const QSignalBlocker quiet(dtpDate);
            dtpDate->setValue(QDateTime(m_shownDate, QTime(0, 0)));
            return;
        }
        readSheet();
    }, QStringLiteral("frmDailyMonitoring.dtpDate_Change"));
    ui::connect(grdActivities, &ui::FlexGrid::EnterCell, this, &frmDailyMonitoring::grdActivities_EnterCell);
    ui::connect(grdActivities, &ui::FlexGrid::Click, this, &frmDailyMonitoring::grdActivities_EnterCell);
    ui::connect(grdActivities, &ui::FlexGrid::LeaveCell, this, [this] {
        // A count typed and not entered goes into its cell as Enter takes
        // it: a click or an arrow key never drops it unseen. One the count's
        // rule refused (its red box said so) leaves the cell as it was.
        if (m_entry->holdsTypingToTake())
            CommitEntryBox();
        m_entry->hide();
    }, QStringLiteral("frmDailyMonitoring.grdActivities_LeaveCell"));
    ui::connect(grdActivities, &ui::FlexGrid::Scroll, this, [this] {
        // The sheet scrolled under the box (a wheel notch, its scroll bar):
        // a count typed and not entered goes into its cell as a click takes
        // it, and the box follows its cell, or goes with it out of view.
        if (m_entry->isPlacing() || txtEntry->isHidden())
            return;
        if (m_entry->holdsTypingToTake())
            CommitEntryBox();
        if (m_entry->follow())
            return;
        m_entry->hide();
        grdActivities->setFocus();
    }, QStringLiteral("frmDailyMonitoring.grdActivities_Scroll"));
    ui::connect(ui::KeyHook::on(txtEntry), &ui::KeyHook::KeyDown, this, &frmDailyMonitoring::txtEntry_KeyDown);
    ui::connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); }, QStringLiteral("frmDailyMonitoring.cmdSave_Click"));
    m_work.readsWhole({cmdSave, cmdPrint});
    // Refused over another station's change, Yes shows the sheet as stored.
    m_work.follow({.readAgain = [this] { readSheet(); }});
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmDailyMonitoring::cmdPrint_Click);
    ui::connect(cmdReset, &QPushButton::clicked, this, &frmDailyMonitoring::cmdReset_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { leave(); },
                QStringLiteral("frmDailyMonitoring.cmdClose_Click"));
    // A count typed (even only in the box) or a supervisor named and not
    // saved is asked about before Close, Escape or the window's X drop it.
    guardUnsavedWork({[this] { return QVariant(typedSheet()); }, ui::unsavedEntryQuestion()});
}

QVariantList frmDailyMonitoring::typedSheet() const
{
    const ui::FlexGrid &grid = *grdActivities;
    QVariantList values;
    for (int r = 1; r < grid.Rows(); ++r)
        for (int col = SheetFirstShift; col <= SheetLastShift; ++col)
            values << (txtEntry->isVisibleTo(grdActivities) && r == grid.Row() && col == grid.Col() ? txtEntry->text()
                                                                                                     : grid.TextMatrix(r, col));
    for (const QLineEdit *box : txtSupervisor)
        values << box->text();
    return values;
}

void frmDailyMonitoring::Form_Load()
{
    // The sheet of the day the supervisor is on.
    const QSignalBlocker quiet(dtpDate);
    dtpDate->setValue(QDateTime(modStart::ServerDate.date(), QTime(0, 0)));
    readSheet();
}

void frmDailyMonitoring::readSheet()
{
    m_work.opening();
    m_work.read([this] { LoadDailyActivities(); },
                [](const std::exception &error) { modStart::ShowError(error, QString(), QString()); });
}

QDateTime frmDailyMonitoring::sheetDate() const
{
    return QDateTime(dtpDate->Value().date(), QTime(0, 0));
}

QString frmDailyMonitoring::dateText() const
{
    return dtpDate->Value().date().toString(QStringLiteral("MM/dd/yyyy"));
}

void frmDailyMonitoring::LoadDailyActivities()
{
    ui::FlexGrid &grid = *grdActivities;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(6);
    m_storedCounts.clear();
    grid.setFormatString(QStringLiteral("|Activity                                                                  |6AM-2PM | 2PM-10PM|10PM-6AM|TOTAL        "));
    for (QLineEdit *box : txtSupervisor)
        box->clear();
    db::Connection &connection = db::shared();
    // Save replaces the date's sheet whole: it goes only over the sheet read
    // here, and the grid is filled from that very answer (the hospital's
    // procedure asked in the same trip is another read, which another
    // station's save could land after).
    const db::HeldRows sheet = RecordSave::heldRecord(
        QStringLiteral("The supervisor's daily monitoring sheet of this date"), QStringLiteral("STATION..tbSupervisorActivities"),
        QStringLiteral("Value, SupervisorShift1, SupervisorShift2, SupervisorShift3"), QStringLiteral("Date = ?"), {sheetDate()});
    db::Batch reads(connection);
    reads.call(QStringLiteral("Station..LoadSupervisorActivities"), {sheetDate()});
    reads.add(sheet.question());
    const QList<db::Recordset> answers =
        reads.answerEach({"daily monitoring sheet", "questions", QStringLiteral("STATION..tbSupervisorActivities")});
    const db::Recordset &saved = answers.at(1);
    m_work.holdAsRead(m_replace, db::AsRead(sheet, saved));
    if (saved.eof()) {
        const db::Recordset activities = connection.query(
            QStringLiteral("Select Activity from Station..tbBuildSupervisorActivity where Status = 'A' order by ActivityID"));
        grid.setRows(activities.recordCount() + 2);
        for (int r = 0; r < activities.recordCount(); ++r)
            grid.setTextMatrix(r + 1, SheetActivity, activities.value(r, 0).toString());
    } else {
        for (int i = 0; i < 3; ++i)
            txtSupervisor[i]->setText(saved.text(QStringLiteral("SupervisorShift%1").arg(i + 1)));
        const QString value = saved.text(QStringLiteral("value"));
        if (!value.trimmed().isEmpty())
            FillActivitiesFromValue(value);
    }
    ColorShiftColumns();
    ComputeActivityTotals();
    m_entry->hide();
    m_shownDate = dtpDate->Value().date();
    markClean();
}

void frmDailyMonitoring::FillActivitiesFromValue(const QString &value)
{
    const QList<SupervisorSheet::ActivityCounts> rows = SupervisorSheet::unpack(value);
    if (rows.isEmpty())
        return;
    m_storedCounts = rows;
    ui::FlexGrid &grid = *grdActivities;
    grid.setRows(int(rows.size()) + 2);
    for (int r = 0; r < rows.size(); ++r) {
        grid.setTextMatrix(r + 1, SheetActivity, rows.at(r).activity);
        for (int s = 0; s < 3; ++s)
            grid.setTextMatrix(r + 1, SheetFirstShift + s, rows.at(r).counts[s]);
    }
}

void frmDailyMonitoring::ColorShiftColumns()
{
    ui::FlexGrid &grid = *grdActivities;
    for (int r = 1; r < grid.Rows(); ++r)
        for (int s = 0; s < 3; ++s)
            grid.setCellBackColor(r, SheetFirstShift + s, kShiftColours[s]);
}

void frmDailyMonitoring::ComputeActivityTotals()
{
    ui::FlexGrid &grid = *grdActivities;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, SheetActivity).trimmed().isEmpty())
            continue;
        grid.setTextMatrix(r, SheetTotal,
                           SupervisorSheet::totalText({grid.TextMatrix(r, 2), grid.TextMatrix(r, 3), grid.TextMatrix(r, 4)}));
    }
}

void frmDailyMonitoring::PlaceEntryBox(int col, int row)
{
    if (col < SheetFirstShift || col > SheetLastShift)
        return;
    // The box's words name the count it lies over, as the save does.
    ui::numberFieldOf(*txtEntry)->setWhat(countName(row, col));
    m_entry->place(row, col);
}

QString frmDailyMonitoring::countName(int row, int col) const
{
    return QStringLiteral("%1 count of %2")
        .arg(QLatin1String(kShiftNames[col - SheetFirstShift]), grdActivities->TextMatrix(row, SheetActivity).trimmed());
}

void frmDailyMonitoring::grdActivities_EnterCell()
{
    // Entering a cell only offers the box: nothing here is worth a message.
    try {
        PlaceEntryBox(grdActivities->Col(), grdActivities->Row());
        if (txtEntry->isVisible())
            txtEntry->setFocus();
    } catch (const std::exception &) {
        // The box is simply not offered on this cell.
    }
}

void frmDailyMonitoring::txtEntry_KeyDown(int &key, int)
{
    ui::FlexGrid &grid = *grdActivities;
    const int row = grid.Row();
    const int col = grid.Col();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = 0;
        // A count still being mended stays in the box, named: the cell never
        // takes what the count's rule refused.
        if (txtEntry->text() != grid.TextMatrix(row, col) && ui::refusesAtSave({ui::numberFieldOf(*txtEntry)}))
            return;
        CommitEntryBox();
        if (row < grid.Rows() - 1 && col == SheetLastShift) {
            grid.setRow(row + 1);
            grid.setCol(SheetFirstShift);
        } else if (col <= SheetLastShift) {
            grid.setCol(col + 1);
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int toRow = key == Qt::Key_Up ? row - 1 : key == Qt::Key_Down ? row + 1 : row;
        const int toCol = key == Qt::Key_Left ? col - 1 : key == Qt::Key_Right ? col + 1 : col;
        if (toRow < 1 || toRow >= grid.Rows() || toCol < SheetFirstShift || toCol > SheetLastShift) {
            // Nowhere to go (the first row, the first or last shift): the
            // count she typed stays in the box, Left and Right moving in it.
            if (key == Qt::Key_Up || key == Qt::Key_Down)
                key = 0;
            return;
        }
        key = 0;
        if (toRow != row)
            grid.setRow(toRow);
        else
            grid.setCol(toCol);
        break;
    }
    default:
        return;
    }
    grdActivities_EnterCell();
}

void frmDailyMonitoring::CommitEntryBox()
{
    ui::FlexGrid &grid = *grdActivities;
    const int col = grid.Col();
    if (!txtEntry->isVisibleTo(grdActivities) || col < SheetFirstShift || col > SheetLastShift)
        return;
    if (grid.TextMatrix(grid.Row(), col) == txtEntry->text())
        return;
    // Blanks around a count are no part of it.
    grid.setTextMatrix(grid.Row(), col, txtEntry->text().trimmed());
    ComputeActivityTotals();
}

bool frmDailyMonitoring::refusesACount()
{
    ui::FlexGrid &grid = *grdActivities;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString activity = grid.TextMatrix(r, SheetActivity);
        if (activity.trimmed().isEmpty())
            continue;
        for (int col = SheetFirstShift; col <= SheetLastShift; ++col) {
            const QString count = grid.TextMatrix(r, col);
            const bool stored = r - 1 < m_storedCounts.size() && m_storedCounts.at(r - 1).activity == activity &&
                                m_storedCounts.at(r - 1).counts[std::size_t(col - SheetFirstShift)] == count;
            if (count.trimmed().isEmpty() || stored || ui::numberOf(count, ui::kinds::supervisorCount()))
                continue;
            ui::tell(QStringLiteral("Please enter the %1 as %2.").arg(countName(r, col), ui::describe(ui::kinds::supervisorCount())));
            // The box over the count, to mend it.
            grid.setRow(r);
            grid.setCol(col);
            grdActivities_EnterCell();
            return true;
        }
    }
    return false;
}

bool frmDailyMonitoring::cmdSave_Click()
{
    if (!m_work.allowsSave())
        return false;
    // A count still in the box over its cell (typed, Enter not pressed) is
    // read as Enter reads it: one the box refused (a key or a paste it
    // marked, a text that is no count) stops the save on that box, named,
    // with nothing written; a count goes into its cell and its total before
    // the checks read the sheet.
    if (txtEntry->isVisibleTo(grdActivities) && ui::refusesAtSave({ui::numberFieldOf(*txtEntry)}))
        return false;
    CommitEntryBox();
    // The box refuses what is no count as it is typed; a count that came
    // another way (set by code, stored before) is refused before anything
    // is signed or written.
    if (refusesACount())
        return false;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return false;
    const ui::FlexGrid &grid = *grdActivities;
    QList<SupervisorSheet::ActivityCounts> rows;
    for (int r = 1; r < grid.Rows(); ++r)
        rows << SupervisorSheet::ActivityCounts{grid.TextMatrix(r, 1), {grid.TextMatrix(r, 2), grid.TextMatrix(r, 3), grid.TextMatrix(r, 4)}};
    {
        // One record per date: the sheet saved replaces the one stored. A
        // failing write is rolled back: the sheet keeps what was typed.
        RecordSave::replace(m_replace,
                            QStringLiteral("DELETE STATION..tbSupervisorActivities WHERE Date = ?"),
                            {sheetDate()},
                            QStringLiteral("INSERT INTO STATION..tbSupervisorActivities (Value, Date, UserID, Transdate, "
                                           "SupervisorShift1, SupervisorShift2, SupervisorShift3) VALUES (?,?,?,GETDATE(),?,?,?)"),
                            {SupervisorSheet::pack(rows), sheetDate(), signer->code, txtSupervisor[0]->text(),
                             txtSupervisor[1]->text(), txtSupervisor[2]->text()});
    }
    markClean();
    ui::tell(QStringLiteral("Successfully saved activity record."));
    return true;
}

void frmDailyMonitoring::cmdPrint_Click()
{
    // Only a sheet that was written is printed: a failed save would print
    // what is stored, not what is on screen.
    if (!cmdSave_Click())
        return;
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\SupervisorDailyMonitoring.RPT"), {sheetDate()});
    modStart::ShowReport(true, QStringLiteral("Nurse Supervisor Daily Monitoring Sheet"), false, false);
}

void frmDailyMonitoring::cmdReset_Click()
{
    // The reset's own question speaks of the records saved for the date; the
    // counts and names typed and not saved go too, and are asked about
    // first, Enter keeping them.
    if (!mayDrop(QStringLiteral("The counts and supervisors entered and not saved will be cleared. "
                                "Do you want to continue?"),
                 ui::kConfirmation))
        return;
    // The station's sheet belongs to no admission: its log line names none.
    // A date with nothing saved is reset all the same: the sheet clears.
    if (RecordSave::deleteLogged(
            m_reset,
            QStringLiteral("This will delete delete records saved for this date. Would you like to continue?"),
            QStringLiteral("DELETE STATION..TBSUPERVISORACTIVITIES WHERE DATE = ?"), {sheetDate()}, QString(),
            QStringLiteral("RESET SUPERVISOR ACTIVITY: ") + dateText(), RecordSave::WhenNothingFound::Logged)
        != RecordSave::DeleteOutcome::Deleted)
        return;
    ui::tell(QStringLiteral("Records for ") + dateText() + QStringLiteral(" was reset."));
    readSheet();
}
