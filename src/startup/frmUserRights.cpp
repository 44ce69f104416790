#include "startup/frmUserRights.h"

#include "components/clscurrentuser.h"

#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modUserChecks.h"
#include "startup/modRights.h"
#include "startup/modStart.h"
#include "startup/modStartUser.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
using ui::keyEnter;
// The code sits this far beyond the description, out of sight.
constexpr int codeOffset = 120;
} // namespace

frmUserRights::frmUserRights(QWidget *parent)
    : NurseUserSearchForm(QStringLiteral("frmUserRights"), QStringLiteral("Add / Edit User Rights "), parent)
{
    fraSearch = ui::make<QGroupBox>(this, "fraSearch", "1. Search User");
    fraRights = ui::make<QGroupBox>(this, "fraRights", "2. Select User Rights");
    lstRights = ui::make<ui::CheckListBox>(this, "lstRights");
    lstRights->setFixedPitch(true);
    lstRights->setTextElideMode(Qt::ElideNone);
    lstRights->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstRights->setMinimumSize(420, 240);
    chkSelectAll = ui::make<QCheckBox>(this, "chkSelectAll", "Select &All");

    cmdSave = ui::make<QPushButton>(this, "cmdSave", "&Save");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    using namespace ui::layout;
    Column {
        lblHeading,
        Group(fraSearch, Row { grow(txtEmployeeID), cmdSearch, grow(txtEmployee, 2) }),
        Group(fmeUsers, Column { grow(grdUsers) }),
        grow(Group(fraRights, Column { grow(lstRights), chkSelectAll })),
        Row { st, cmdSave, cmdClose },
    }.attachTo(this);

    ui::connect(txtEmployeeID, &QLineEdit::returnPressed, this, &frmUserRights::cmdSearch_Click);
    ui::connect(cmdSearch, &QPushButton::clicked, this, &frmUserRights::cmdSearch_Click);
    ui::connect(grdUsers, &ui::FlexGrid::DblClick, this, &frmUserRights::grdUsers_DblClick);
    ui::connect(grdUsers, &ui::FlexGrid::KeyPress, this, &frmUserRights::grdUsers_KeyPress);
    ui::connect(chkSelectAll, &QCheckBox::toggled, this, &frmUserRights::chkSelectAll_Click);
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmUserRights::cmdSave_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmUserRights::cmdClose_Click);
    ui::connect(this, &ui::Form::Load, this, &frmUserRights::Form_Load);
    // Rights ticked or cleared and not saved: every way out asks.
    guardUnsavedWork({[this] {
                          QVariantList ticks;
                          for (int i = 0; i < lstRights->ListCount(); ++i)
                              ticks << lstRights->Selected(i);
                          return QVariant(ticks);
                      },
                      ui::unsavedEntryQuestion(), QStringLiteral("Confirmation")});
    // Refused because another administrator changed the nurse's rights: her
    // rights as stored now, when she asks to see them.
    m_work.follow({.readAgain = [this] {
        ClearRightTicks();
        LoadUserRights();
        markClean();
    }});
}

QString frmUserRights::rightCode(const QString &item)
{
    return item.right(2).trimmed();
}

void frmUserRights::Form_Load()
{
    LoadRightsList();
    fraRights->setEnabled(false);
    cmdSave->setEnabled(false);
}

void frmUserRights::LoadRightsList()
{
    lstRights->Clear();
    try {
        const db::Recordset rights = db::shared().query(
            QStringLiteral("Select Description, ItemID From STATION..tbNurseUserSettings Where Status = 'A'"));
        for (const QVector<QVariant> &row : rights.rows())
            lstRights->AddItem(row.value(0).toString() + QString(codeOffset, QLatin1Char(' ')) + row.value(1).toString());
    } catch (const std::exception &error) {
        // An editor without its catalogue is of no use: it closes.
        modStart::ShowError(error);
        QTimer::singleShot(0, this, [this] { ui::Forms::Unload(this); });
    }
}

void frmUserRights::cmdSearch_Click()
{
    fmeUsers->setVisible(true);
    SearchUsers();
}

void frmUserRights::SearchUsers()
{
    const bool found = modStart::SearchNurseUsers(*grdUsers, modStart::StationID, txtEmployeeID->text()) > 0;
    grdUsers->setEnabled(found);
    fmeUsers->setEnabled(found);
    grdUsers->setVisible(true);
    fmeUsers->setVisible(true);
    if (found)
        grdUsers->setFocus();
}

void frmUserRights::grdUsers_DblClick()
{
    pickUser();
}

void frmUserRights::grdUsers_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter)
        pickUser();
}

void frmUserRights::pickUser()
{
    // Another nurse's rights take the list's place: ticks changed for the
    // nurse shown go only when the nurse agrees.
    if (!mayLeave())
        return;
    const int row = grdUsers->Row();
    txtEmployeeID->setText(grdUsers->TextMatrix(row, 1));
    txtEmployee->setText(grdUsers->TextMatrix(row, 2));
    ClearRightTicks();
    LoadUserRights();
    fmeUsers->setVisible(false);
    fraRights->setEnabled(true);
    cmdSave->setEnabled(true);
    // The rights as stored: nothing changed yet.
    markClean();
}

void frmUserRights::ClearRightTicks()
{
    for (int i = 0; i < lstRights->ListCount(); ++i)
        lstRights->setSelected(i, false);
}

void frmUserRights::LoadUserRights()
{
    // Save replaces the nurse's rights whole: it goes only over the rights
    // as read here (another administrator's change since is told, and none
    // of these ticks is written).
    const db::Recordset rows = m_work.readAsRead(
        m_saveRights,
        db::AsRead(db::HeldRows{.subject = QStringLiteral("The nurse's list of user rights"),
                                .table = QStringLiteral("STATION..tbNurseUserRights"),
                                .columns = {QStringLiteral("EmployeeRights"), QStringLiteral("UpdatedBy"),
                                            QStringLiteral("DateUpdated")},
                                .where = QStringLiteral("EmployeeID = ?"),
                                .values = {txtEmployeeID->text().trimmed()},
                                .who = QStringLiteral("UpdatedBy"),
                                .when = QStringLiteral("DateUpdated")}));
    const QString rightsText = rows.eof() ? QString() : rows.text(QStringLiteral("EmployeeRights"));
    if (rightsText.size() < 2)
        return;
    const QStringList pieces = rightsText.split(QLatin1Char('|'));
    // What stands before the first "|" is never a code.
    for (qsizetype p = 1; p < pieces.size(); ++p) {
        for (int i = 0; i < lstRights->ListCount(); ++i) {
            // A code stored in another case or with trailing blanks is the
            // same right, as the server compares it.
            if (db::sameStoredValue(rightCode(lstRights->List(i)), pieces[p])) {
                lstRights->setSelected(i, true);
                break;
            }
        }
    }
}

void frmUserRights::chkSelectAll_Click(bool ticked)
{
    for (int i = 0; i < lstRights->ListCount(); ++i)
        lstRights->setSelected(i, ticked);
}

void frmUserRights::cmdSave_Click()
{
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // "|" before every ticked code, in list order: the form the rights test reads.
    QString rightsText;
    for (int i = 0; i < lstRights->ListCount(); ++i) {
        if (lstRights->Selected(i))
            rightsText += QLatin1Char('|') + rightCode(lstRights->List(i));
    }
    // One batch: the check of the rights as read rides at its head, and the
    // rights as stored are read at its end, in the save's one trip.
    db::Batch save(db::shared());
    save.call(m_saveRights.name(), {txtEmployeeID->text().trimmed(), rightsText, signer->code});
    m_saveRights.run(db::shared(), save);
    ui::MsgBox(QStringLiteral("User rights updated."), ui::vbInformation, QStringLiteral("Notification"));
    markClean();
}

void frmUserRights::cmdClose_Click()
{
    leave();
}

void frmUserRights::ShowForLoggedInNurse()
{
    clscurrentuser *user = modStart::CurrentUser;
    if (user && user->checkusersettings()) {
        ui::showModal(ui::form<frmUserRights>());
        return;
    }
    ui::MsgBox(QStringLiteral("Invalid Password."), ui::vbCritical, QStringLiteral("Warning"));
    // The component asks once more; what it answers changes nothing here.
    if (user)
        user->checkusersettings();
}
