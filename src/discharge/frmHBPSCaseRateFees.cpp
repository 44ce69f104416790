// The case-rate discharge order's professional fees: the three lists of
// doctors (case rate 1, case rate 2 and the other doctors) as stored or as
// the admission names them, the entry of codes, names and amounts in the box
// laid over a cell, the case-rate doctors' minimum fees, the doctors' roles
// and their colours, "Reset", the billing checklist and the keys of the
// order's free-text boxes.

#include "discharge/frmHBPSCaseRate.h"

#include "discharge/CaseRateOrderChecks.h"
#include "discharge/DischargeQueries.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/CaseRateLookups.h"
#include "lookups/DoctorRoles.h"
#include "lookups/EntryChecks.h"
#include "lookups/StandInFunctions.h"
#include "lookups/frmSearchDx.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OfferText.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace frmHBPSCaseRateFees_detail {

using dischargeOrder::FeeLine;
using dischargeOrder::FeeList;
using dischargeOrder::feeText;

constexpr int kDoctorCol = FeeList::kDoctor;
/// The cell (column, row) an entry box was laid over, kept on the box.
constexpr const char *kBoxCell = "station_feeBoxCell";

/// The cell a list's shown box lies over, while it lies over a row of it.
std::optional<QPoint> shownBoxCell(const ui::FlexGrid &grid, const QLineEdit &box)
{
    const QPoint cell = box.property(kBoxCell).toPoint();
    if (!box.isVisible() || cell.y() < 1 || cell.y() >= grid.Rows())
        return std::nullopt;
    return cell;
}
constexpr int kNameCol = FeeList::kName;
constexpr int kAmountCol = FeeList::kAmount;

constexpr int kOtherDoctors = 1;
constexpr int kCaseRate1 = 2;
constexpr int kCaseRate2 = 3;

/// The character Ctrl+A brings with it.
constexpr int kSelectAllKey = 1;

/// The admission's attending doctor shows blue; other doctors black.
constexpr qint64 kAttendingColor = 0xFF0000;
constexpr qint64 kDoctorColor = 0;

bool zorv()
{
    return modStart::ClientName == QLatin1String("ZORV");
}

/// A doctor named last name first: "LAST, FIRST MIDDLE" (a doctor without
/// middle name keeps the blank after the first name).
QString doctorName(const QString &last, const QString &first, const QString &middle)
{
    return last.trimmed() + QStringLiteral(", ") + first.trimmed() + QLatin1Char(' ') + middle.trimmed();
}

struct FoundDoctor
{
    QString code;
    QString name;
};

/// The doctor of a typed code: the doctor whose code it is, else the one the
/// nurse picks in the code search from what the text begins. False when
/// there is none (or she picks none).
bool lookUpDoctor(const QString &text, FoundDoctor &doctor)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
        {text});
    if (!rows.eof()) {
        doctor.code = rows.text(QStringLiteral("DoctorID"));
        doctor.name = doctorName(rows.text(QStringLiteral("LastName")), rows.text(QStringLiteral("FirstName")),
                                 rows.text(QStringLiteral("MiddleName")));
        return true;
    }
    if (!modStart::CodeSearch || text.isEmpty())
        return false;
    clsCodeSearch &search = *modStart::CodeSearch;
    if (!search.SearchListing(text, clsCodeSearch::ListDoctors))
        return false;
    const clsDoctorRecord &record = search.DoctorRecord();
    doctor.code = record.ResultCode;
    doctor.name = doctorName(record.LastName, record.FirstName, record.MiddleName);
    return true;
}

void colorRow(ui::FlexGrid *grid, int row, qint64 color)
{
    grid->setFillStyle(ui::flexFillRepeat);
    grid->setRow(row);
    grid->setCol(kDoctorCol);
    grid->setColSel(grid->Cols() - 1);
    grid->setCellForeColor(color);
    grid->setCol(kDoctorCol);
}

/// After a key the caret goes after the last character, unless the nurse
/// has just selected text (Ctrl+A, Shift+Home): what she types next replaces
/// the selection, and typing leaves none.
void caretToEnd(QLineEdit *box)
{
    if (!box->hasSelectedText())
        box->setCursorPosition(int(box->text().size()));
}

int upperKey(int keyAscii)
{
    return modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
}

} // namespace frmHBPSCaseRateFees_detail

using namespace frmHBPSCaseRateFees_detail;

// ---- Wiring -------------------------------------------------------------------

void frmHBPSCaseRate::connectFeeHandlers()
{
    mnuDocClass = new QMenu(this);
    mnuDocClass->setObjectName(QStringLiteral("mnuDocClass"));
    mnuDocClass->setTitle(QStringLiteral("DoctorClass"));
    mnuRoles = new ui::MenuArray(mnuDocClass, QStringLiteral("mnuRoles"));
    mnuRoles->load(0, QStringLiteral("Doctor Role"));
    ui::connect(mnuRoles, &ui::MenuArray::Click, this, &frmHBPSCaseRate::mnuRoles_Click);

    const std::tuple<ui::FlexGrid *, QLineEdit *, void (frmHBPSCaseRate::*)(int &, int),
                     void (frmHBPSCaseRate::*)()>
        lists[] = {
            {mshflxPF, txtEntry, &frmHBPSCaseRate::txtEntry_KeyDown, &frmHBPSCaseRate::mshflxPF_Click},
            {flxCaseRate1Dr, txtCase1Dr, &frmHBPSCaseRate::txtCase1Dr_KeyDown, &frmHBPSCaseRate::flxCaseRate1Dr_Click},
            {flxCaseRate2Dr, txtCase2Dr, &frmHBPSCaseRate::txtCase2Dr_KeyDown, &frmHBPSCaseRate::flxCaseRate2Dr_Click},
        };
    std::size_t entries = 0;
    for (const auto &[grid, box, keyDown, click] : lists) {
        // The amount is a fee in whole pesos within the hospital's limit of
        // an amount ("12,000" is twelve thousand), typed or pasted by its
        // kind; the box copies itself into the cell after every key, and
        // after a paste or a drop, which comes with no key. The kind hears
        // the keys first: Enter on a marked fee takes none of it into a step.
        auto *entry = new ui::GridEntry(grid, box, ui::GridEntry::Manual, this);
        entry->setUpperCase(false);
        entry->setNumberRows(false);
        entry->setNumberKind(kAmountCol, &ui::kinds::fee(), QStringLiteral("professional fee"));
        m_feeEntries[entries++] = entry;
        ui::KeyHook *keys = ui::KeyHook::on(box);
        ui::connect(keys, &ui::KeyHook::KeyDown, this, keyDown);
        ui::connect(box, &QLineEdit::textEdited, this, [this, grid = grid, box = box] {
            if (grid->Col() == kAmountCol)
                CopyEntryToCell(fees(grid), box);
        }, QStringLiteral("frmHBPSCaseRate.CopyEntryToCell"));
        ui::connect(keys, &ui::KeyHook::KeyPress, this, [this, grid = grid](int &KeyAscii) {
            // Ctrl+A types nothing: it selects the box's text, in the amount
            // as in the code, so that what the nurse types next replaces it.
            if (KeyAscii == kSelectAllKey)
                return;
            KeyAscii = FilterEntryKey(KeyAscii, grid);
        }, QStringLiteral("frmHBPSCaseRate.FilterEntryKey"));
        // Enter did its work on the way down; its release must not put back
        // an amount the minimum check has just taken out.
        ui::connect(keys, &ui::KeyHook::KeyUp, this, [this, grid = grid, box = box](int &KeyCode, int) {
            if (KeyCode != Qt::Key_Return && KeyCode != Qt::Key_Enter)
                CopyEntryToCell(fees(grid), box);
        }, QStringLiteral("frmHBPSCaseRate.CopyEntryToCell"));
        ui::connect(grid, &ui::FlexGrid::Click, this, click);
        // The box follows its cell as the list scrolls, so what is typed in
        // it stays with its row, out of view or back in.
        ui::connect(grid, &ui::FlexGrid::Scroll, this, [grid = grid, box = box] {
            if (const std::optional<QPoint> cell = shownBoxCell(*grid, *box))
                ui::followCell(*grid, cell->y(), cell->x(), *box);
        }, QStringLiteral("frmHBPSCaseRate.Scroll"));
    }
    ui::connect(mshflxPF, &ui::FlexGrid::MouseDown, this, &frmHBPSCaseRate::mshflxPF_MouseDown);
    ui::connect(cmdResetDoctors, &QPushButton::clicked, this, &frmHBPSCaseRate::cmdResetDoctors_Click);
    ui::connect(ui::KeyHook::on(txtOREntry), &ui::KeyHook::KeyDown, this, &frmHBPSCaseRate::txtOREntry_KeyDown);
    ui::KeyHook *remarks = ui::KeyHook::on(txtRemarks);
    ui::connect(remarks, &ui::KeyHook::KeyDown, this, &frmHBPSCaseRate::txtRemarks_KeyDown);
    ui::connect(remarks, &ui::KeyHook::KeyPress, this, &frmHBPSCaseRate::txtRemarks_KeyPress);
    ui::connect(ui::KeyHook::on(txtMedicalFees), &ui::KeyHook::KeyPress, this, &frmHBPSCaseRate::txtMedicalFees_KeyPress);
    ui::connect(ui::KeyHook::on(txtOperation), &ui::KeyHook::KeyPress, this, &frmHBPSCaseRate::txtOperation_KeyPress);
    ui::connect(mshFlexCheckList, &ui::FlexGrid::Click, this, &frmHBPSCaseRate::mshFlexCheckList_Click);
}

bool frmHBPSCaseRate::orderEditable() const
{
    return Command1[1]->isEnabled();
}

dischargeOrder::FeeList &frmHBPSCaseRate::fees(const ui::FlexGrid *grid) const
{
    if (grid == flxCaseRate1Dr)
        return *m_case1Fees;
    if (grid == flxCaseRate2Dr)
        return *m_case2Fees;
    return *m_otherFees;
}

ui::GridEntry &frmHBPSCaseRate::feeEntry(const ui::FlexGrid *grid) const
{
    if (grid == flxCaseRate1Dr)
        return *m_feeEntries[1];
    if (grid == flxCaseRate2Dr)
        return *m_feeEntries[2];
    return *m_feeEntries[0];
}

QLineEdit *frmHBPSCaseRate::entryBoxOf(const ui::FlexGrid *grid) const
{
    if (grid == flxCaseRate1Dr)
        return txtCase1Dr;
    if (grid == flxCaseRate2Dr)
        return txtCase2Dr;
    return txtEntry;
}

// ---- The lists as stored or as the admission names them -----------------------

void frmHBPSCaseRate::LoadProfessionalFees()
{
    // The order opens with the lists read so far and the rest of it loads;
    // Save deletes every list and writes what the grids show, so it stays
    // shut over a list not read.
    m_work.read([this] { loadFeeLists(); }, [](const std::exception &error) { modStart::ShowError(error); });
}

int frmHBPSCaseRate::askFeeListSources(db::Batch &batch, bool storedLists)
{
    const int before = batch.size();
    batch.add(QStringLiteral("SELECT 1 FROM STATION..tbNurseProfFees WHERE Idnum = ?"), {IdNum()});
    if (storedLists && !modStart::Parameters().HideCaseRateOptions()) {
        for (const char *caseType : {"", "1", "2"})
            batch.add(QStringLiteral("SELECT DoctorID as [Doctor's ID], DoctorName as [Doctor's Name], PF as Amount "
                                     "FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? and isnull(casetype,'') = ? "
                                     "ORDER BY ORDERNUMBER ASC"),
                      {IdNum(), QLatin1String(caseType)});
    } else if (storedLists) {
        // One list for every doctor: the stored rows of every case type, in
        // their order; hospital ZORV also shows each doctor's stored role.
        batch.add(zorv() ? QStringLiteral("SELECT PF.DoctorID as [Doctor's ID], PF.DoctorName as [Doctor's Name], PF.PF as Amount,"
                                          "isnull(R.Role,'') as Role FROM STATION..tbNurseProfFees PF "
                                          "LEFT OUTER JOIN STATION..tbPHICDxRole R ON R.RoleID = PF.RoleID "
                                          "WHERE PF.IDNum = ? ORDER BY PF.OrderNumber ASC")
                         : QStringLiteral("SELECT DoctorID as [Doctor's ID], DoctorName as [Doctor's Name], PF as Amount "
                                          "FROM STATION..tbNurseProfFees WHERE IDNum = ? ORDER BY OrderNumber ASC"),
                  {IdNum()});
    }
    // One read of the admission's row, every name from the database.
    QStringList items;
    for (const QString &column : admissionDoctorColumns())
        items << QStringLiteral("P.%1 AS %1, Build_File.dbo.fn_GetDoctorsName (P.%1) AS %1Name").arg(column);
    lookups::registerStandInFunctions();
    batch.add(QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM Patient_Data..tbpatient P WHERE P.IDNum = ?"),
              {IdNum()});
    if (!zorv())
        batch.call(QStringLiteral("STATION..sp_Get_Patient_AdditionalDoctors"), {IdNum()});
    return batch.size() - before;
}

frmHBPSCaseRate::FeeListSources frmHBPSCaseRate::feeListSourcesOf(const QList<db::Recordset> &answers, qsizetype first,
                                                                   bool storedLists)
{
    FeeListSources sources;
    qsizetype next = first;
    sources.stored = !answers.at(next++).eof();
    if (storedLists && !modStart::Parameters().HideCaseRateOptions()) {
        for (ui::FlexGrid *grid : {mshflxPF, flxCaseRate1Dr, flxCaseRate2Dr})
            sources.storedLists.emplace_back(grid, answers.at(next++));
    } else if (storedLists) {
        sources.storedLists.emplace_back(mshflxPF, answers.at(next++));
    }
    sources.doctors = admissionDoctorsOf(answers.at(next++));
    if (!zorv()) {
        for (db::Recordset rows = answers.at(next++); !rows.eof(); rows.moveNext())
            sources.additional.push_back({rows.text(QStringLiteral("ID")), rows.text(QStringLiteral("Name")), false});
    }
    return sources;
}

frmHBPSCaseRate::FeeListSources frmHBPSCaseRate::readFeeListSources(bool storedLists)
{
    db::Batch batch(db::shared());
    askFeeListSources(batch, storedLists);
    return feeListSourcesOf(
        batch.answerEach({"professional fees", "questions", QStringLiteral("STATION..tbNurseProfFees")}), 0, storedLists);
}

void frmHBPSCaseRate::loadFeeLists()
{
    showFeeLists(readFeeListSources());
}

void frmHBPSCaseRate::showFeeLists(const FeeListSources &sources)
{
    if (sources.stored) {
        showStoredFeeLists(sources);
        return;
    }
    addAdmissionDoctors(sources.doctors);
    for (const AdmissionDoctor &doctor : sources.additional)
        AppendAdditionalDoctor(doctor.code, doctor.name);
}

void frmHBPSCaseRate::showStoredFeeLists(const FeeListSources &sources)
{
    const bool singleGrid = modStart::Parameters().HideCaseRateOptions();
    const bool roleColors = singleGrid && modStart::Parameters().ShowDoctorRoles();
    for (const auto &[grid, rows] : sources.storedLists) {
        if (rows.eof())
            continue;
        FeeList &list = fees(grid);
        list.showStored(rows);
        // The other doctors' list keeps its hidden role column whatever the
        // statement brought, for the roles given it later.
        if (grid == mshflxPF && grid->Cols() <= FeeList::kRole)
            grid->setCols(FeeList::kRole + 1);
        const int widths[] = {1000, 4000, list.amountTwips(), 0};
        for (int c = 0; c < grid->Cols() && c < int(std::size(widths)); ++c)
            grid->setColWidth(c, widths[c]);
        grid->setColAlignment(kDoctorCol, ui::flexAlignLeftCenter);
        grid->setColAlignment(kAmountCol, ui::flexAlignRightCenter);
        const std::vector<FeeLine> &lines = list.lines();
        for (int r = 1; r <= int(lines.size()); ++r) {
            if (roleColors)
                colorRow(grid, r, GetRoleColor(lines[std::size_t(r - 1)].role));
            else if (lines[std::size_t(r - 1)].doctorId == modStart::AttendingDoctorCode)
                colorRow(grid, r, kAttendingColor);
        }
    }
}

QStringList frmHBPSCaseRate::admissionDoctorColumns() const
{
    const clsParameters &settings = modStart::Parameters();
    const bool referrals = settings.HBPSMoreThan5Dr() && modStart::ClientName == QLatin1String("TARVOD");
    // The doctors in their listing order, each with its list.
    QStringList columns = discharge::attendingDoctorColumns();
    if (referrals) {
        columns << QStringLiteral("ReferringDr");
        for (int n = 2; n <= 5; ++n)
            columns << QStringLiteral("ReferringDr%1").arg(n);
    }
    columns << QStringLiteral("AdmittingDr");
    if (!referrals)
        columns << QStringLiteral("ReferringDr");
    return columns;
}

std::vector<frmHBPSCaseRate::AdmissionDoctor> frmHBPSCaseRate::admissionDoctorsOf(const db::Recordset &row) const
{
    std::vector<AdmissionDoctor> doctors;
    if (row.eof())
        return doctors;
    const QStringList columns = admissionDoctorColumns();
    const bool singleGrid = modStart::Parameters().HideCaseRateOptions();
    for (int i = 0; i < columns.size(); ++i) {
        const QString code = row.text(columns[i]);
        if (code.isEmpty())
            continue;
        // The first attending doctor is the case rate 1 doctor where the
        // order keeps case rates.
        doctors.push_back({code, row.text(columns[i] + QStringLiteral("Name")), i == 0 && !singleGrid});
    }
    return doctors;
}

void frmHBPSCaseRate::addAdmissionDoctors(const std::vector<AdmissionDoctor> &doctors)
{
    for (const AdmissionDoctor &doctor : doctors) {
        if (doctor.caseRate1)
            AddDoctorToFeeGrid(doctor.code, doctor.name, *m_case1Fees, kCaseRate1);
        else
            AddDoctorToFeeGrid(doctor.code, doctor.name, *m_otherFees, kOtherDoctors);
    }
}

void frmHBPSCaseRate::AddDoctorToFeeGrid(const QString &code, const QString &name, FeeList &list, int kind)
{
    ui::FlexGrid *grid = &list.grid();
    // The first free row among the first thirty, the list growing to reach it.
    constexpr int kMostDoctors = 30;
    int target = 1;
    for (int r = 1; r <= kMostDoctors; ++r) {
        if (list.line(r).doctorId.isEmpty())
            break;
        ++target;
        if (target > grid->Rows() - 1)
            grid->setRows(grid->Rows() + 1);
    }
    if (IsDoctorListed(code, target, kind)) {
        if (grid->Rows() > 2)
            list.removeRow(target);
        return;
    }
    if (code == modStart::AttendingDoctorCode) {
        colorRow(grid, target, kAttendingColor);
        if (kind == kOtherDoctors)
            list.set(target, &FeeLine::role, QStringLiteral("PHYSICIAN"));
    }
    list.set(target, &FeeLine::doctorId, code);
    list.set(target, &FeeLine::doctorName, name);
    list.set(target, &FeeLine::amount, QString());
    grid->setCol(kDoctorCol);
}

void frmHBPSCaseRate::AppendAdditionalDoctor(const QString &code, const QString &name)
{
    mshflxPF->setRows(mshflxPF->Rows() + 1);
    const int target = mshflxPF->Rows() - 1;
    if (IsDoctorListed(code, target, kOtherDoctors)) {
        if (mshflxPF->Rows() >= 3)
            m_otherFees->removeRow(target);
        return;
    }
    m_otherFees->set(target, &FeeLine::doctorId, code);
    m_otherFees->set(target, &FeeLine::doctorName, name);
}

bool frmHBPSCaseRate::HasDoctorWithoutFee()
{
    const std::optional<QString> refusal = dischargeOrder::doctorWithoutFeeRefusal(m_otherFees->lines());
    if (!refusal)
        return false;
    ui::MsgBox(*refusal, ui::vbInformation, QStringLiteral("Notification"));
    return true;
}

void frmHBPSCaseRate::cmdResetDoctors_Click()
{
    if (!modStart::DOrderCaseRate)
        return;
    // An order sent to billing keeps the fees it was sent with.
    if (!orderEditable()) {
        dischargeOrder::refuseSentOrder();
        return;
    }
    // The doctors the list is built from again are read with the question
    // whether lists are stored, in one trip before it: a read that fails
    // stops the reset with nothing deleted, and no message waits on the
    // nurse while the deletion holds its locks.
    const FeeListSources sources = readFeeListSources(false);
    // The stored lists and whatever is typed in the window go: asked only
    // when there is either to lose, Enter keeping them.
    const QString question = QStringLiteral("Previous changes on list of professional fees will be deleted.");
    if (sources.stored ? ui::MsgBox(question, ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2,
                                    QStringLiteral("Confirmation"))
                             != ui::vbYes
                       : !mayDrop(question, QStringLiteral("Confirmation")))
        return;
    // A failed deletion is told by the boundary; the lists on the screen
    // stay as they are. The stored lists go only with their log line, both
    // in one trip.
    db::Connection &connection = db::shared();
    db::Batch reset(connection);
    reset.add(QStringLiteral("DELETE Station..tbNurseProfFees WHERE IDNum = ?"), {IdNum()});
    reset.add(modStart::StationLogRow(IdNum(), QStringLiteral("Reset doctors"),
                                      modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString(),
                                      modStart::StationID));
    // The reset deletes only the fee list she saw: a fee another station
    // stored since refuses it, nothing deleted.
    const QString feeList = dischargeOrder::feeListRows(IdNum()).subject;
    m_work.forgetAsRead(m_resetDoctors);
    for (const db::AsRead &held : m_work.asReadOf(m_writeOrder.name())) {
        if (held.subject() == feeList)
            m_work.holdAsRead(m_resetDoctors, held);
    }
    m_resetDoctors.run(connection, reset);
    // The order's Save now starts from the fees the reset left: none.
    for (const db::AsRead &stored : m_work.asReadOf(m_resetDoctors.name()))
        m_work.holdAsRead(m_writeOrder, stored);
    m_otherFees->layOut(true);
    PositionEntryBox(kDoctorCol, 1, *m_otherFees, txtEntry);
    // No box stays over a cell whose list is built anew.
    for (QLineEdit *box : {txtEntry, txtCase1Dr, txtCase2Dr})
        box->hide();
    addAdmissionDoctors(sources.doctors);
    for (const AdmissionDoctor &doctor : sources.additional)
        AppendAdditionalDoctor(doctor.code, doctor.name);
    ui::MsgBox(QStringLiteral("Successfully reset list of professional fees."), ui::vbInformation,
               QStringLiteral("Notification"));
}

// ---- Entry in the lists ---------------------------------------------------------

void frmHBPSCaseRate::txtEntry_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    FeeBoxKeyDown(KeyCode, *m_otherFees, txtEntry, kOtherDoctors);
}

void frmHBPSCaseRate::txtCase1Dr_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    FeeBoxKeyDown(KeyCode, *m_case1Fees, txtCase1Dr, kCaseRate1);
}

void frmHBPSCaseRate::txtCase2Dr_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    FeeBoxKeyDown(KeyCode, *m_case2Fees, txtCase2Dr, kCaseRate2);
}

void frmHBPSCaseRate::FeeBoxKeyDown(int &KeyCode, FeeList &list, QLineEdit *box, int kind)
{
    // The box works on the cell it lies over, wherever the list's current
    // cell went meanwhile (arrow keys on the list, a right-click for a role).
    returnGridToBox(list.grid(), box);
    if (const int typedRow = unenteredCodeRow(list); KeyCode == Qt::Key_Escape && typedRow > 0) {
        // A code typed and not entered is taken back: the row's own code
        // shows again, ready to be typed over.
        box->setText(list.line(typedRow).doctorId);
        ui::offerText(*box);
        KeyCode = 0;
        return;
    }
    EnterDoctorCode(KeyCode, list, box, kind);
}

void frmHBPSCaseRate::returnGridToBox(ui::FlexGrid &grid, const QLineEdit *box)
{
    const std::optional<QPoint> cell = shownBoxCell(grid, *box);
    if (!cell)
        return;
    if (grid.Row() != cell->y())
        grid.setRow(cell->y());
    if (grid.Col() != cell->x())
        grid.setCol(cell->x());
}

int frmHBPSCaseRate::unenteredCodeRow(const FeeList &list) const
{
    const ui::FlexGrid &grid = list.grid();
    const QLineEdit *box = entryBoxOf(&grid);
    const std::optional<QPoint> cell = shownBoxCell(grid, *box);
    if (!cell || cell->x() != kDoctorCol
        || box->text().trimmed().compare(list.line(cell->y()).doctorId.trimmed(), Qt::CaseInsensitive) == 0)
        return 0;
    return cell->y();
}

bool frmHBPSCaseRate::EnterDoctorCode(int &KeyCode, FeeList &list, QLineEdit *box, int kind)
{
    if (KeyCode != Qt::Key_Return && KeyCode != Qt::Key_Enter)
        return false;
    ui::FlexGrid *grid = &list.grid();
    const int r = grid->Row();
    const int c = grid->Col();

    if (c == kDoctorCol && box->text() != QLatin1String("0")) {
        FoundDoctor doctor;
        if (!lookUpDoctor(box->text().trimmed(), doctor)) {
            // An emptied code takes the doctor off the list; a code typed
            // over his and refused leaves him on it, fee and all, and the
            // refused code stays in the box to be typed again.
            if (box->text().trimmed().isEmpty())
                list.blank(r);
            ui::MsgBox(QStringLiteral("You have entered an invalid doctor code."), ui::vbInformation,
                       QStringLiteral("Notification"));
            if (grid->isEnabled())
                grid->setFocus();
            return false;
        }
        if (IsDoctorListed(doctor.code, r, kind)) {
            ui::MsgBox(QStringLiteral("Name of doctor already exists. Please double-check the list."),
                       ui::vbInformation, QStringLiteral("Notification"));
            return true;
        }
        const bool attending = doctor.code == modStart::AttendingDoctorCode;
        if (zorv() && kind == kOtherDoctors) {
            // Hospital ZORV: a doctor brings his own role and its colour.
            if (attending) {
                colorRow(grid, r, kAttendingColor);
                list.set(r, &FeeLine::role, QStringLiteral("PHYSICIAN"));
            } else {
                grid->setRow(r);
                const QString role = GetRoleName(GetDoctorPHICRole(doctor.code));
                ColorizeDx(role);
                list.set(r, &FeeLine::role, role);
            }
        } else {
            colorRow(grid, r, attending ? kAttendingColor : kDoctorColor);
        }
        // Another doctor on the row starts without the fee of the one before.
        if (list.line(r).doctorId.compare(doctor.code, Qt::CaseInsensitive) != 0)
            list.set(r, &FeeLine::amount, QString());
        list.set(r, &FeeLine::doctorId, doctor.code);
        list.set(r, &FeeLine::doctorName, doctor.name);
        PositionEntryBox(kAmountCol, r, list, box);
        grid->setCol(kAmountCol);
        if (box->isEnabled())
            box->setFocus();
        return false;
    }

    if (c == kDoctorCol) {
        // A doctor without code: the nurse types the name, the row's
        // doctor before him gone with his fee.
        if (list.line(r).doctorId != QLatin1String("0"))
            list.blank(r);
        list.set(r, &FeeLine::doctorId, QStringLiteral("0"));
        PositionEntryBox(kNameCol, r, list, box);
        grid->setCol(kNameCol);
        return false;
    }

    if (c == kAmountCol && !box->text().trimmed().isEmpty()) {
        if (const lookups::AmountCheck fee = lookups::checkAmount(box->text(), QStringLiteral("professional fee"));
            !fee.accepted) {
            ui::MsgBox(fee.message, ui::vbInformation, QStringLiteral("Notification"));
            // Left selected: the next typing replaces the refused amount.
            ui::offerText(*box);
            return false;
        }
    }
    const bool several = modStart::MultipleDxNurseCaseRate;
    if (c == kAmountCol && !several && kind != kOtherDoctors) {
        // The case-rate doctors together get at least the case rate's
        // professional fee.
        const int caseRate = kind == kCaseRate1 ? 1 : 2;
        const qint32 minimum = kind == kCaseRate1 ? state.lngCase1PF : state.lngCase2PF;
        if (const std::optional<QString> refusal =
                dischargeOrder::caseRateMinimumRefusal(list.lines(), minimum, caseRate, false)) {
            ui::MsgBox(*refusal, ui::vbInformation, QStringLiteral("Notification"));
            list.set(r, &FeeLine::amount, QString());
            ui::offerText(*box);
            return false;
        }
    }
    list.setText(r, c, c == kAmountCol ? feeText(box->text()) : box->text());
    if (kind != kOtherDoctors && !several) {
        box->hide();
        return false;
    }
    if (c != kAmountCol) {
        PositionEntryBox(c + 1, r, list, box);
        grid->setCol(c + 1);
        return false;
    }
    // The amount ends the row: the entry goes on with the next doctor.
    const bool added = r + 1 > grid->Rows() - 1;
    if (added)
        grid->setRows(grid->Rows() + 1);
    // The next row shows, the grid scrolling as little as needed: the box
    // is never laid below the rows in view. A row just added is the last:
    // the grid's last page shows it (and asking for its own row as the top
    // makes the grid take in the added row first).
    if (added && !grid->RowIsVisible(r + 1))
        grid->setTopRow(r + 1);
    while (!grid->RowIsVisible(r + 1)) {
        const int top = grid->TopRow();
        grid->setTopRow(top + 1);
        if (grid->TopRow() == top)
            break;
    }
    // A next row with its doctor takes his fee, which the nurse typing her
    // fees one after another types next; an empty row takes a doctor's code.
    const int next = list.line(r + 1).hasDoctor() ? kAmountCol : kDoctorCol;
    PositionEntryBox(next, r + 1, list, box);
    if (box->isEnabled())
        box->setFocus();
    if (added)
        box->clear();
    grid->setRow(r + 1);
    grid->setCol(next);
    return false;
}

bool frmHBPSCaseRate::IsDoctorListed(const QString &code, int row, int kind) const
{
    const QString wanted = code.toUpper();
    const auto holds = [&wanted](const FeeList &list, int skippedRow) {
        const std::vector<FeeLine> &lines = list.lines();
        for (int i = 1; i <= int(lines.size()); ++i) {
            if (i == skippedRow)
                continue;
            const QString &listed = lines[std::size_t(i - 1)].doctorId;
            if (!listed.isEmpty() && listed != QLatin1String("0") && listed.toUpper() == wanted)
                return true;
        }
        return false;
    };
    if (holds(*m_otherFees, kind == kOtherDoctors ? row : -1))
        return true;
    if ((kind == kOtherDoctors || kind == kCaseRate1) && holds(*m_case1Fees, kind == kCaseRate1 ? row : -1))
        return true;
    return (kind == kOtherDoctors || kind == kCaseRate2) && holds(*m_case2Fees, kind == kCaseRate2 ? row : -1);
}

int frmHBPSCaseRate::FilterEntryKey(int KeyAscii, const ui::FlexGrid *grid) const
{
    // The amount is typed by its kind: a character it cannot take is
    // refused and marks the box, never dropped to join the digits around
    // it into another fee (799.99 sent as 79,999).
    if (grid->Col() == kAmountCol) {
        feeEntry(grid).filterKeyPress(KeyAscii);
        return KeyAscii;
    }
    return KeyAscii == 0 ? 0 : upperKey(KeyAscii);
}

void frmHBPSCaseRate::CopyEntryToCell(FeeList &list, QLineEdit *box)
{
    if (!box->isVisible())
        return;
    returnGridToBox(list.grid(), box);
    const ui::FlexGrid &grid = list.grid();
    const int r = grid.Row();
    const int c = grid.Col();
    if (c != kDoctorCol) {
        // The cell shows the fee with its separators; the box keeps what
        // the nurse types, so that her next digit goes where she put it.
        list.setText(r, c, c == kAmountCol ? feeText(box->text()) : box->text());
        caretToEnd(box);
        return;
    }
    // The row keeps its doctor while another code is typed over his: only
    // Enter, finding the doctor of the code, changes it.
    caretToEnd(box);
}

void frmHBPSCaseRate::PositionEntryBox(int col, int row, const FeeList &list, QLineEdit *box)
{
    const ui::FlexGrid &grid = list.grid();
    const QRect cell = grid.cellRect(row, col);
    if (!cell.isEmpty())
        box->setGeometry(QRect(grid.mapTo(box->parentWidget(), cell.topLeft()), cell.size()));
    box->setProperty(kBoxCell, QPoint(col, row));
    box->show();
    box->raise();
    // The box takes the cell afresh, held to the fee's kind in its amount.
    ui::NumberField &numbers = feeEntry(&grid).numbers();
    if (col == kAmountCol) {
        numbers.setKind(ui::kinds::fee());
        numbers.setWhat(QStringLiteral("professional fee"));
    } else
        numbers.letGo();
    box->setText(list.text(row, col));
    // Offered selected, as every entry box offers its cell: what the nurse
    // types next replaces it (Enter on an amount opens the next doctor's
    // code, which a fee typed at once must not join).
    ui::offerText(*box);
}

bool frmHBPSCaseRate::flxDx_Click(ui::FlexGrid *grid, QLineEdit *box)
{
    // A code typed and not entered is not dropped by a click elsewhere: the
    // box stays on it until Enter looks it up or Escape takes it back.
    if (refusesUnenteredCode(grid))
        return false;
    const int r = grid->Row();
    if (r == 0)
        return true;
    if (r == unenteredCodeRow(fees(grid)) && grid->Col() == kDoctorCol) {
        // The cell of the code she is typing: it stays as typed.
        if (box->isEnabled())
            box->setFocus();
        return true;
    }
    const int c = grid->Col();
    const FeeList &list = fees(grid);
    const FeeLine &line = list.line(r);
    if (c == kNameCol && line.doctorId != QLatin1String("0")) {
        box->hide();
    } else if (!line.doctorName.trimmed().isEmpty() || c != kAmountCol) {
        PositionEntryBox(c, r, list, box);
        box->setFocus();
        // A fee entered holds its value ready to be typed over: a digit
        // behind a stored 12,000 or 0 makes no fee. A code takes the caret
        // behind it, to be finished.
        if (c == kAmountCol) {
            ui::offerText(*box);
        } else {
            box->deselect();
            caretToEnd(box);
        }
    } else {
        box->hide();
    }
    return true;
}

void frmHBPSCaseRate::mshflxPF_Click()
{
    if (!orderEditable())
        return;
    if (!flxDx_Click(mshflxPF, txtEntry))
        return;
    txtCase1Dr->hide();
    txtCase2Dr->hide();
}

// The case-rate doctors' lists follow the tags, which stay open on a sent
// order (a Save over it stores the order as saved again): they take clicks in
// every state, as the tag menu does.
void frmHBPSCaseRate::flxCaseRate1Dr_Click()
{
    if (!flxDx_Click(flxCaseRate1Dr, txtCase1Dr))
        return;
    txtEntry->hide();
    txtCase2Dr->hide();
}

void frmHBPSCaseRate::flxCaseRate2Dr_Click()
{
    if (!flxDx_Click(flxCaseRate2Dr, txtCase2Dr))
        return;
    txtEntry->hide();
    txtCase1Dr->hide();
}

bool frmHBPSCaseRate::refusesUnenteredCode(const ui::FlexGrid *clicked)
{
    // A doctor's code typed over a row's and not entered is neither the
    // row's doctor nor nothing: a save or a click elsewhere waits for its
    // Enter (or its Escape), on the box.
    for (FeeList *list : {m_otherFees.get(), m_case1Fees.get(), m_case2Fees.get()}) {
        const int r = unenteredCodeRow(*list);
        ui::FlexGrid &grid = list->grid();
        if (r == 0 || (&grid == clicked && grid.Row() == r && grid.Col() == kDoctorCol))
            continue;
        QLineEdit *box = entryBoxOf(&grid);
        returnGridToBox(grid, box);
        // Its row scrolled out of view comes back, and the box with it.
        grid.ensureVisible(r, kDoctorCol);
        // The list as its caption names it on the screen ("Other Doctors",
        // "Attending Doctor", "Doctors").
        const QLabel *caption = list == m_case1Fees.get()   ? lblCase1
                                : list == m_case2Fees.get() ? lblcase2
                                                            : Label13[0];
        QString where = caption->text().trimmed();
        if (where.endsWith(u':'))
            where.chop(1);
        const QString typed = box->text().trimmed();
        ui::MsgBox(typed.isEmpty() ? QStringLiteral("The Doctor's ID of row %1 of %2 was emptied and not entered. "
                                                    "Please press Enter to take the doctor off the list, "
                                                    "or Escape to keep the doctor.")
                                         .arg(r)
                                         .arg(where)
                                   : QStringLiteral("The doctor's code \"%1\" typed in row %2 of %3 was not entered. "
                                                    "Please press Enter to look it up, or Escape to put back the "
                                                    "row's code.")
                                         .arg(typed)
                                         .arg(r)
                                         .arg(where),
                   ui::vbInformation, QStringLiteral("Notification"));
        if (box->isEnabled())
            box->setFocus();
        ui::offerText(*box);
        return true;
    }
    return false;
}

bool frmHBPSCaseRate::CheckFeesAreAmounts()
{
    // A fee box still marked holds the digits before a refused character
    // (799 of 799.99): its cell shows them, but they are not what the nurse
    // typed. She is put back on the box with the fee's words.
    for (ui::GridEntry *entry : m_feeEntries) {
        ui::NumberField &fee = entry->numbers();
        if (fee.refusal().isEmpty())
            continue;
        fee.box().show();
        fee.box().raise();
        return !ui::refusesAtSave({&fee});
    }
    const std::optional<QString> refusal =
        dischargeOrder::feeAmountRefusal({m_otherFees->lines(), m_case1Fees->lines(), m_case2Fees->lines()});
    if (!refusal)
        return true;
    ui::MsgBox(*refusal, ui::vbInformation, QStringLiteral("Notification"));
    return false;
}

// ---- Roles ------------------------------------------------------------------------

void frmHBPSCaseRate::ColorizeDx(const QString &strRole)
{
    const int col = mshflxPF->Col();
    colorRow(mshflxPF, mshflxPF->Row(), GetRoleColor(strRole));
    m_otherFees->set(mshflxPF->Row(), &FeeLine::role, strRole.toUpper());
    mshflxPF->setCol(col);
}

void frmHBPSCaseRate::SearchDoctorByRole(const QString &role, const QString &searchKey)
{
    const std::optional<frmSearchDx::ChosenDoctor> doctor = frmSearchDx::ask(role, searchKey);
    if (!doctor)
        return;
    txtEntry->setText(doctor->code);
    int keyCode = Qt::Key_Return;
    if (!EnterDoctorCode(keyCode, *m_otherFees, txtEntry, kOtherDoctors))
        ColorizeDx(doctor->role);
}

void frmHBPSCaseRate::LoadPHICDxRoles()
{
    try {
        const QStringList roles = lookups::activeRoles();
        // The colours of the roles shown come in one trip; a role whose
        // colour cannot be read shows in black, told as GetRoleColor tells it.
        db::Batch colors(db::shared());
        for (int i = 0; i < roles.size() && i < int(lblRoles.size()); ++i)
            colors.add(lookups::roleColorQuestion(roles[i]));
        QList<db::Recordset> answers;
        if (!colors.isEmpty()) {
            try {
                answers = colors.answerEach({"doctor roles", "roles", QStringLiteral("STATION..tbPHICDxRole")});
            } catch (const std::exception &error) {
                modStart::ShowError(error);
            }
        }
        for (int i = 0; i < roles.size(); ++i) {
            mnuRoles->load(i, roles[i]);
            if (i < int(lblRoles.size())) {
                qint32 color = 0;
                if (i < answers.size()) {
                    try {
                        color = lookups::roleColorOf(answers.at(i));
                    } catch (const std::exception &error) {
                        modStart::ShowError(error);
                    }
                }
                lblRoles[i]->setText(roles[i]);
                lblRoles[i]->setStyleSheet(QStringLiteral("color: %1;").arg(dischargeOrder::orderColor(color).name()));
                lblRoles[i]->show();
            }
        }
        m_rolesLoaded = !roles.isEmpty();
    } catch (const std::exception &error) {
        // The order opens without the Doctor Role menu; the rest of it loads.
        modStart::ShowError(error);
    }
}

// The role a doctor brings is stored on his fee line: a read that failed
// goes to the boundary and ends the entry before the line takes an empty
// role. Only the row's colour (GetRoleColor) goes on without its answer.
QString frmHBPSCaseRate::GetRoleID(const QString &role)
{
    return lookups::roleID(role);
}

qint32 frmHBPSCaseRate::GetRoleColor(const QString &role)
{
    try {
        return lookups::roleColor(role);
    } catch (const std::exception &error) {
        // A role that cannot be read counts as none: the entry goes on.
        modStart::ShowError(error);
        return 0;
    }
}

QString frmHBPSCaseRate::GetDoctorPHICRole(const QString &code)
{
    return lookups::doctorRole(code);
}

QString frmHBPSCaseRate::GetRoleName(const QString &id)
{
    return lookups::roleName(id);
}

void frmHBPSCaseRate::mshflxPF_MouseDown(int Button, int Shift, int x, int y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (Button != ui::vbRightButton || !m_rolesLoaded)
        return;
    const int row = mshflxPF->MouseRow();
    if (row < 1 || m_otherFees->line(row).doctorId.isEmpty())
        return;
    mshflxPF->setRow(row);
    if (!orderEditable()) {
        dischargeOrder::refuseSentOrder();
        return;
    }
    if (QAction *picked = ui::PopupMenu(*mnuDocClass))
        mnuRoles_Click(picked->data().toInt());
}

void frmHBPSCaseRate::mnuRoles_Click(int Index)
{
    if (!orderEditable()) {
        dischargeOrder::refuseSentOrder();
        return;
    }
    const QAction *item = mnuRoles->item(Index);
    if (!item)
        return;
    const QString role = item->text();
    colorRow(mshflxPF, mshflxPF->Row(), GetRoleColor(role));
    m_otherFees->set(mshflxPF->Row(), &FeeLine::role, role.toUpper());
}

// ---- The operation box and the free-text boxes ------------------------------------

void frmHBPSCaseRate::txtOREntry_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != Qt::Key_Return && KeyCode != Qt::Key_Enter) {
        ClearOperationRow();
        return;
    }
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmHBPSCaseRate");
    search.setOtherSectionID(QStringLiteral("OR"));
    search.setSearchMode(true);
    if (!search.SearchListing(txtOREntry->text(), clsCodeSearch::ListOtherRevenue)) {
        ClearOperationRow();
        return;
    }
    if (m_postedOperations.empty())
        m_postedOperations.emplace_back();
    dischargeOrder::PostedOperation &operation = m_postedOperations.front();
    operation.rvs = search.OtherRevenueRecord().ResultCode;
    operation.description = search.OtherRevenueRecord().OtherRevenue;
    txtOREntry->hide();
    // A blank line always follows the last one filled.
    if (m_postedOperations.size() == 1)
        m_postedOperations.emplace_back();
}

void frmHBPSCaseRate::ClearOperationRow()
{
    // The line's case rate stays: only what the box fills and the
    // operation's details go.
    if (m_postedOperations.empty())
        return;
    dischargeOrder::PostedOperation &operation = m_postedOperations.front();
    const QString caseRate = operation.caseRate;
    operation = {};
    operation.caseRate = caseRate;
}

void frmHBPSCaseRate::txtRemarks_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (!orderEditable())
        KeyCode = 0;
}

void frmHBPSCaseRate::txtRemarks_KeyPress(int &KeyAscii)
{
    if (!orderEditable())
        KeyAscii = 0;
    if (KeyAscii != 0)
        KeyAscii = upperKey(KeyAscii);
}

void frmHBPSCaseRate::txtMedicalFees_KeyPress(int &KeyAscii)
{
    KeyAscii = upperKey(KeyAscii);
}

void frmHBPSCaseRate::txtOperation_KeyPress(int &KeyAscii)
{
    KeyAscii = upperKey(KeyAscii);
}

// ---- The billing checklist ------------------------------------------------------

void frmHBPSCaseRate::mshFlexCheckList_Click()
{
    m_checkList->click();
}
