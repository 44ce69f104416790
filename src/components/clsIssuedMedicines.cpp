#include "components/clsIssuedMedicines.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr ComponentMember kIssuedMedicinesMembers[] = {
    {"InitConnection", InvokeMethod},
    {"DrugsOrCSR", InvokePropertyGet | InvokePropertyLet},
    {"ListIssuedbyDrugs", InvokeMethod},
    {"ShowList", InvokeMethod},
    {"ChargeSlip", InvokePropertyGet},
    {"IssuedQuantity", InvokePropertyGet},
};

using ui::keyEnter;
} // namespace

frmIssuedItems::frmIssuedItems(const QString &caption, const db::Recordset &rows, QWidget *parent)
    : ui::Form(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("frmIssuedItems"));
    setWindowTitle(caption);
    lblPatient = ui::make<QLabel>(this, "lblPatient");
    grdIssued = ui::make<ui::FlexGrid>(this, "grdIssued");
    grdIssued->setMinimumSize(620, 280);
    grdIssued->setRowSelection(true);
    cmdOK = ui::make<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("E&xit"));

    grdIssued->setFormatString(QStringLiteral("|<Charge Slip |<Code |<Description |>Issued"));
    grdIssued->setDataSource(m_rows);
    grdIssued->setColWidth(0, 0);
    grdIssued->setColWidth(1, 1300);
    grdIssued->setColWidth(2, 1200);
    grdIssued->setColWidth(3, 4200);
    grdIssued->setColWidth(4, 900);

    using namespace ui::layout;
    Column {
        lblPatient,
        grow(grdIssued),
        Row { st, cmdOK, cmdCancel },
    }.attachTo(this);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);

    ui::connect(cmdOK, &QPushButton::clicked, this, &frmIssuedItems::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmIssuedItems::cmdCancel_Click);
    ui::connect(grdIssued, &ui::FlexGrid::DblClick, this, &frmIssuedItems::cmdOK_Click);
    ui::connect(grdIssued, &ui::FlexGrid::KeyPress, this, &frmIssuedItems::grdIssued_KeyPress);
}

void frmIssuedItems::cmdOK_Click()
{
    // An empty list has nothing to pick.
    const int row = grdIssued->Row() - 1;
    m_chosen = row >= 0 && row < m_rows.recordCount() ? row : -1;
    ui::Forms::Unload(this);
}

void frmIssuedItems::cmdCancel_Click()
{
    m_chosen = -1;
    ui::Forms::Unload(this);
}

void frmIssuedItems::grdIssued_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter) {
        keyAscii = 0;
        cmdOK_Click();
    }
}

std::span<const ComponentMember> clsIssuedMedicines::members() const
{
    return kIssuedMedicinesMembers;
}

bool clsIssuedMedicines::InitConnection(db::Connection &connection)
{
    return adoptConnection(connection);
}

QString clsIssuedMedicines::ListIssuedbyDrugs(const QString &IDNum, const QString &title)
{
    return pick(title, IDNum, QString(), QString());
}

QString clsIssuedMedicines::ShowList(const QString &IDNum, const QString &chargeSlip, const QLabel *patientName)
{
    return pick(DrugsOrCSR ? QStringLiteral("Issued Medicines") : QStringLiteral("Issued Supplies"), IDNum, chargeSlip,
                patientName ? patientName->text().trimmed() : QString());
}

QString clsIssuedMedicines::pick(const QString &title, const QString &IDNum, const QString &chargeSlip,
                                 const QString &patientName)
{
    db::Connection *db = connection();
    if (!db)
        throw db::DbError(QStringLiteral("The issued-medicines component has no database connection."),
                          QStringLiteral("clsIssuedMedicines"));
    m_chargeSlip.clear();
    m_issuedQuantity = 0;
    // An issue's line carries its charge slip as its reference; a return's
    // line names the charge slip it came back from. What is left issued on
    // a slip is the issues less what came back.
    db::Sql sql(QStringLiteral(
                    "SELECT CASE WHEN isnull(s.TransactionType, '') = 'C' THEN s.ChargeSlip ELSE s.RefNum END AS ChargeSlip, "
                    "s.ItemID AS ItemID, m.Description AS Description, -sum(s.Quantity) AS Issued "
                    "FROM INVENTORY..tbInvStockcard s INNER JOIN INVENTORY..tbInvMaster m ON m.ItemID = s.ItemID "
                    "WHERE s.IDNum = ? AND m.ItemClassCode = ?"),
                {IDNum.trimmed(), DrugsOrCSR ? QStringLiteral("20") : QStringLiteral("21")});
    if (!chargeSlip.trimmed().isEmpty())
        sql.add(QStringLiteral(" AND CASE WHEN isnull(s.TransactionType, '') = 'C' THEN s.ChargeSlip ELSE s.RefNum END = ?"),
                {chargeSlip.trimmed()});
    sql.add(QStringLiteral(" GROUP BY CASE WHEN isnull(s.TransactionType, '') = 'C' THEN s.ChargeSlip ELSE s.RefNum END, "
                           "s.ItemID, m.Description HAVING -sum(s.Quantity) > 0 ORDER BY 1, m.Description"));
    const db::Recordset rows = db->query(sql);
    frmIssuedItems picker(title, rows);
    picker.lblPatient->setText(patientName);
    picker.lblPatient->setVisible(!patientName.isEmpty());
    ui::showModal(picker);
    const int chosen = picker.Chosen();
    if (chosen < 0)
        return QString();
    m_chargeSlip = rows.value(chosen, 0).toString();
    m_issuedQuantity = rows.value(chosen, 3).toDouble();
    return rows.value(chosen, 1).toString();
}
