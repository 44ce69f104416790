/*
 * Runs a modal doctor search and returns the code and role of the chosen row. ask() hands the
 * dialog its role, first search text and a pointer to a local result, and Form_Load then fills the
 * role list and runs the first search. Typing, Enter, picking a role and switching the filter off
 * all lead to SearchDxByRole, which rebuilds the grid. m_copied separates names copied from the
 * grid from typed text, so browsing doesn't search. Select writes through the pointer before
 * unloading, while Cancel unloads and leaves the result empty.
 */
#include "lookups/frmSearchDx.h"

#include "lookups/DoctorRoles.h"
#include "lookups/SearchTitle.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/OfferText.h"
#include "startup/modStart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <exception>

namespace {

using ui::keyEnter;

} // namespace

std::optional<frmSearchDx::ChosenDoctor> frmSearchDx::ask(const QString &role, const QString &searchKey)
{
    std::optional<ChosenDoctor> chosen;
    // A QPointer turns null when its object is destroyed, so the check after the modal showing is
    // valid even if Select or Cancel has deleted the dialog.
    const QPointer<frmSearchDx> dialog = &ui::form<frmSearchDx>();
    // Role, text and answer pointer must be in place before the showing, since Form_Load uses the
    // first two and Select the third.
    dialog->m_role = role;
    dialog->m_searchKey = searchKey;
    dialog->m_answer = &chosen;
    ui::showModal(*dialog);
    // A dialog that still exists must not keep the address of chosen, which ends with this call.
    if (dialog)
        dialog->m_answer = nullptr;
    return chosen;
}

frmSearchDx::frmSearchDx(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearchDx"));
    setWindowTitle(QStringLiteral(" Search Window"));

    lblTitle = ui::make<QLabel>(this, "lblTitle", QStringLiteral("Doctors"));
    lblSTitle = ui::make<QLabel>(this, "lblSTitle", QStringLiteral("Doctors"));
    lblCompany = ui::make<QLabel>(this, "lblCompany", modStart::CompanyName);
    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("Search Name:"));
    txtSearchStr = ui::make<QLineEdit>(this, "txtSearchStr");
    chkAutoSearch = ui::make<QCheckBox>(this, "chkAutoSearch", QStringLiteral("AutoSearch"));
    chkAutoSearch->setChecked(true);
    chkFilter = ui::make<QCheckBox>(this, "chkFilter", QStringLiteral("Filter By Role"));
    cboRoles = ui::make<QComboBox>(this, "cboRoles");
    // Editable so that it can show a role it does not list; its keys are
    // discarded, so a role is only picked from the list.
    cboRoles->setEditable(true);
    cboRoles->setInsertPolicy(QComboBox::NoInsert);
    cboRoles->setMinimumWidth(180);
    fraDispWinFrame = ui::make<QGroupBox>(this, "fraDispWinFrame", QStringLiteral("Records List"));
    grdDispWindow = ui::make<ui::FlexGrid>(this, "grdDispWindow");
    grdDispWindow->setMinimumSize(480, 280);
    lblTotalCap = ui::make<QLabel>(this, "lblTotalCap", QStringLiteral("Total Records Listed:"));
    lblTotal = ui::make<QLabel>(this, "lblTotal", QStringLiteral("0"));
    cmdSelect = ui::make<QPushButton>(this, "cmdSelect", QStringLiteral("&Select"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
    lblHelpTip = ui::make<QLabel>(
        this, "lblHelpTip", QStringLiteral("Press [Select]/Enter or Double-Click on Table to Select, Cancel to abort"));

    using namespace ui::layout;
    Column {
        Row { lookups::titleWithShadow(this, lblTitle, lblSTitle), st, lblCompany },
        Row { Label1, grow(txtSearchStr), chkAutoSearch },
        Row { chkFilter, cboRoles, st },
        grow(Group(fraDispWinFrame, Column { grdDispWindow, Row { st, lblTotalCap, lblTotal } })),
        lblHelpTip,
        Row { st, cmdSelect, cmdCancel },
    }.attachTo(this);

    ui::KeyHook *formKeys = ui::KeyHook::preview(this);
    ui::KeyHook *searchKeys = ui::KeyHook::on(txtSearchStr);
    ui::KeyHook *roleKeys = ui::KeyHook::on(cboRoles);
    ui::connect(this, &ui::Form::Load, this, &frmSearchDx::Form_Load);
    ui::connect(formKeys, &ui::KeyHook::KeyDown, this, &frmSearchDx::Form_KeyDown);
    ui::connect(txtSearchStr, &QLineEdit::textChanged, this, &frmSearchDx::txtSearchStr_Change);
    ui::connect(searchKeys, &ui::KeyHook::KeyDown, this, &frmSearchDx::txtSearchStr_KeyDown);
    ui::connect(grdDispWindow, &ui::FlexGrid::EnterCell, this, &frmSearchDx::grdDispWindow_EnterCell);
    ui::connect(grdDispWindow, &ui::FlexGrid::KeyDown, this, &frmSearchDx::grdDispWindow_KeyDown);
    ui::connect(grdDispWindow, &ui::FlexGrid::KeyPress, this, &frmSearchDx::grdDispWindow_KeyPress);
    ui::connect(grdDispWindow, &ui::FlexGrid::DblClick, this, &frmSearchDx::grdDispWindow_DblClick);
    // activated is emitted for a user's pick and not when code fills the list or sets its text, so
    // LoadRoles and Form_Load don't trigger a role search.
    ui::connect(cboRoles, &QComboBox::activated, this, &frmSearchDx::cboRoles_Click);
    ui::connect(roleKeys, &ui::KeyHook::KeyPress, this, &frmSearchDx::cboRoles_KeyPress);
    // clicked, unlike toggled, isn't emitted by setChecked, so Form_Load can set the box without
    // running the handler, which would clear the search text and possibly m_role.
    ui::connect(chkFilter, &QCheckBox::clicked, this, &frmSearchDx::chkFilter_Click);
    ui::connect(cmdSelect, &QPushButton::clicked, this, &frmSearchDx::cmdSelect_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmSearchDx::cmdCancel_Click);
}

// Fixes the column order the other methods read by number: 1 is the name, 2 the code and 3 the
// role. One blank row stays below the headings even when there is no doctor.
void frmSearchDx::FormatGrid()
{
    grdDispWindow->Clear();
    grdDispWindow->setRows(2);
    grdDispWindow->setCols(4);
    grdDispWindow->setColumns({{"", 300}, {"Doctor Name", 4000}, {"Code", 800}, {"Role", 2000}});
}

void frmSearchDx::LoadRoles()
{
    try {
        FormatGrid();
        cboRoles->clear();
        const db::Recordset roles = db::shared().query(
            QStringLiteral("Select Role From STATION..tbPHICDxRole Where Status = 'Y' Order By Role"));
        for (int r = 0; r < roles.recordCount(); ++r)
            cboRoles->addItem(roles.value(r, 0).toString());
    } catch (const std::exception &error) {
        // The doctors are still searched without the roles.
        modStart::ShowError(error);
    }
}

// An empty role stands for any role. The search text goes through likeText, so a typed "%" is
// looked for as a plain character.
void frmSearchDx::SearchDxByRole(const QString &role, const QString &searchText)
{
    try {
        // The grid and the total are reset before the call, so a failed or empty search shows no
        // doctors of the previous one.
        FormatGrid();
        lblTotal->setText(QStringLiteral("0"));
        const db::Recordset doctors =
            db::shared().callProcedure(QStringLiteral("STATION..GetDxByRole"), {role, db::likeText(searchText)});
        if (!doctors.isEmpty()) {
            grdDispWindow->setDataSource(doctors);
            lblTotal->setText(QString::number(doctors.recordCount()));
        }
    } catch (const std::exception &error) {
        // The list stays empty; the role and filter below are still set.
        modStart::ShowError(error);
    }
}

qint32 frmSearchDx::GetRoleColor(const QString &role)
{
    try {
        return lookups::roleColor(role);
    } catch (const std::exception &error) {
        // Answers 0: the role list keeps its plain colour.
        modStart::ShowError(error);
        return 0;
    }
}

// Both palette entries are set because an editable combo box draws its edit text with Text, while
// ButtonText serves its button-like parts. The number 0 gives the plain colour.
void frmSearchDx::paintRoleList(qint32 color)
{
    QPalette palette = cboRoles->palette();
    palette.setColor(QPalette::Text, ui::colorFromNumber(color));
    palette.setColor(QPalette::ButtonText, ui::colorFromNumber(color));
    cboRoles->setPalette(palette);
}

// Copies the current name into the search box, which fires txtSearchStr_Change. Callers therefore
// set m_copied first.
void frmSearchDx::ShowCurrentRow()
{
    const int row = grdDispWindow->Row();
    if (row < 1)
        return;
    txtSearchStr->setText(grdDispWindow->TextMatrix(row, 1));
    // Stretches the selection from the current column to the last one; with four columns that is
    // column 3.
    grdDispWindow->setColSel(grdDispWindow->Cols() - 1);
}

void frmSearchDx::searchFromBox()
{
    SearchDxByRole(chkFilter->isChecked() ? cboRoles->currentText() : QString(), txtSearchStr->text());
}

void frmSearchDx::Form_Load()
{
    m_copied = false;
    // The roles come before setEditText below, because clearing and filling the list changes the
    // text it shows.
    LoadRoles();
    SearchDxByRole(m_role, m_searchKey);
    cboRoles->setEditText(m_role);
    // A role of blanks counts as none: the filter stays off and the role list disabled. With a
    // real role, later searches from the box keep to it as well.
    const bool byRole = !m_role.trimmed().isEmpty();
    cboRoles->setEnabled(byRole);
    chkFilter->setChecked(byRole);
    paintRoleList(GetRoleColor(cboRoles->currentText()));
}

void frmSearchDx::Form_KeyDown(int &keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode == Qt::Key_Escape) {
        keyCode = 0;
        cmdCancel_Click();
    }
}

void frmSearchDx::txtSearchStr_Change()
{
    // The mark stays set until a key is pressed in the search box, so stepping through several
    // rows in the grid starts no search.
    if (m_copied)
        return;
    if (chkAutoSearch->isChecked())
        searchFromBox();
}

void frmSearchDx::txtSearchStr_KeyDown(int &keyCode, int shift)
{
    Q_UNUSED(shift);
    // A key pressed here means the next change is typed text. Down sets the mark again below,
    // before it copies a name.
    m_copied = false;
    if (keyCode == Qt::Key_Return) {
        keyCode = 0;
        // Enter searches even when AutoSearch is off.
        searchFromBox();
    } else if (keyCode == Qt::Key_Down) {
        // The total is tested because the grid keeps a blank row under its headings when no doctor
        // was found, so Rows() alone would be 2 and pass.
        if (lblTotal->text().toInt() > 0 && grdDispWindow->Rows() > 1) {
            // Moving into the grid copies the name without a new search,
            // also when the top row was current already.
            m_copied = true;
            // The lower limit of 1 keeps the current row off the headings if TopRow() answers 0.
            grdDispWindow->setRow(qMax(1, grdDispWindow->TopRow()));
            ShowCurrentRow();
            grdDispWindow->update();
            grdDispWindow->setFocus();
        }
    }
}

// The mark must precede the copy, because the text change is handled inside ShowCurrentRow.
void frmSearchDx::grdDispWindow_EnterCell()
{
    m_copied = true;
    ShowCurrentRow();
}

void frmSearchDx::grdDispWindow_KeyDown(int &keyCode, int shift)
{
    Q_UNUSED(shift);
    // Backspace leads from the grid back to the search box. The next key there clears m_copied, so
    // editing the copied name searches again.
    if (keyCode == Qt::Key_Backspace) {
        ui::offerText(*txtSearchStr);
        txtSearchStr->setFocus();
    }
}

void frmSearchDx::grdDispWindow_KeyPress(int &keyAscii)
{
    // The help line names Enter as a way to select: Enter chooses the row
    // as Select and a double-click do.
    if (keyAscii == keyEnter) {
        keyAscii = 0;
        cmdSelect_Click();
    }
}

void frmSearchDx::grdDispWindow_DblClick()
{
    cmdSelect_Click();
}

void frmSearchDx::cboRoles_Click()
{
    const QString role = cboRoles->currentText();
    txtSearchStr->clear();
    paintRoleList(GetRoleColor(role));
    // Searches directly because clearing the box can't be relied on to do it: an empty box reports
    // no change, and with AutoSearch off a change starts nothing.
    SearchDxByRole(role, txtSearchStr->text());
    txtSearchStr->setFocus();
}

// Drops typed characters, so the editable field can't be used to enter a role that isn't listed.
void frmSearchDx::cboRoles_KeyPress(int &keyAscii)
{
    if (keyAscii != keyEnter)
        keyAscii = 0;
}

// Switching the filter on opens the role list, and picking a role there starts its search.
// Switching it off forgets the role and lists doctors of any role at once.
void frmSearchDx::chkFilter_Click()
{
    txtSearchStr->clear();
    paintRoleList(0);
    if (chkFilter->isChecked()) {
        cboRoles->setEnabled(true);
    } else {
        m_role.clear();
        cboRoles->setEditText(QString());
        cboRoles->setEnabled(false);
        SearchDxByRole(QString(), txtSearchStr->text());
    }
}

// The role comes from the chosen row and not from the role list, so an unfiltered search also
// answers with a role.
void frmSearchDx::cmdSelect_Click()
{
    const int row = grdDispWindow->Row();
    const QString code = grdDispWindow->TextMatrix(row, 2);
    // A blank row has no code, so the dialog closes with the answer left empty, just as after
    // Cancel.
    if (!code.trimmed().isEmpty() && m_answer)
        *m_answer = ChosenDoctor{code, grdDispWindow->TextMatrix(row, 3)};
    // Dropped before unloading, so nothing that runs during the unload can write to the caller's
    // result again.
    m_answer = nullptr;
    ui::unload<frmSearchDx>();
}

// Writes nothing, so ask() returns the empty optional it started with. Esc arrives here through
// Form_KeyDown.
void frmSearchDx::cmdCancel_Click()
{
    ui::unload<frmSearchDx>();
}
