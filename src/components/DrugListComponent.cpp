#include "components/DrugListComponent.h"

#include "components/frmCodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

QString DrugListComponent::ShowList(const QString &text, bool allItems, QString &locationId)
{
    Q_UNUSED(allItems);
    db::Connection *database = connection();
    if (!database)
        throw db::DbError(QStringLiteral("The drug list has no database connection."), className());
    const QString location = locationId;
    // The items the location's stock card has held: what its nurses can
    // have given or used.
    frmCodeSearch list(QStringLiteral("Drugs and Supplies"), [database, location](const QString &typed) {
        return database->query(QStringLiteral("SELECT M.Description, M.ItemID FROM INVENTORY..tbInvMaster M "
                                              "WHERE M.Description LIKE ? + '%' AND EXISTS (SELECT 1 "
                                              "FROM INVENTORY..tbInvStockcard S WHERE S.ItemID = M.ItemID "
                                              "AND S.LocationID = ?) ORDER BY M.Description"),
                               {typed, location});
    });
    list.Search(text);
    ui::showModal(list);
    if (list.Chosen() < 0)
        return QString();
    return list.Rows().value(list.Chosen(), 1).toString();
}
