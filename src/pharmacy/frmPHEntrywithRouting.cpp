/*
 * Sets up the shared pharmacy entry form with the route columns, and gives a line its route from
 * the item master.
 */
#include "pharmacy/frmPHEntrywithRouting.h"

#include "platform/db/Connection.h"

frmPHEntrywithRouting::frmPHEntrywithRouting(QWidget *parent)
    : PharmacyEntryForm(QStringLiteral("frmPHEntrywithRouting"), QStringLiteral("Pharmacy Request Entry"),
                        kRouteColumns, parent, kVariantItemRules)
{
}

QString frmPHEntrywithRouting::Get_Route(const QString &itemID) const
{
    const db::Recordset item = db::shared().query(
        QStringLiteral("select Route from INVENTORY..tbInvMaster where itemID = ?"), {itemID.trimmed()});
    return item.eof() ? QString() : item.text(QStringLiteral("Route"));
}

void frmPHEntrywithRouting::fillItemLine(Line &line, const QString &code)
{
    // Queried afresh for each line filled, replacing any route the line held before.
    line.route = Get_Route(code);
}
