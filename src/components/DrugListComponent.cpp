/*
 * Lets the user pick a drug or supply item from a modal search list and hands back its item code.
 * The location text decides both the caption and which of two inventory queries the list is given
 * as its callback. A connection must have been set before, or ShowList raises db::DbError.
 */
#include "components/DrugListComponent.h"

#include "components/frmCodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

namespace {
bool isItemClass(const QString &text)
{
    return text == QStringLiteral("20") || text == QStringLiteral("21");
}
} // namespace

QString DrugListComponent::ShowList(const QString &text, bool allItems, QString &locationId)
{
    Q_UNUSED(allItems);
    db::Connection *database = connection();
    if (!database)
        throw db::DbError(QStringLiteral("The drug list has no database connection."), className());
    // The caller's locationId is only read, though it comes as a reference; the trimmed copy
    // drives everything below.
    const QString where = locationId.trimmed();
    // "20" and "21" are matched against ItemClassCode; other text, such as "7", is taken as a
    // LocationID.
    const bool byClass = isItemClass(where);
    const QString caption = !byClass                        ? QStringLiteral("Drugs and Supplies")
                            : where == QStringLiteral("20") ? QStringLiteral("Medicines")
                                                            : QStringLiteral("Supplies");
    // Both queries must return the description first and the item code second, because the code is
    // read from column 1 at the end. In the class query an item with a null Status counts as 'A'
    // and is listed.
    frmCodeSearch list(caption, [database, where, byClass](const QString &typed) {
        if (byClass)
            return database->query(QStringLiteral("SELECT Description, ItemID FROM INVENTORY..tbInvMaster "
                                                  "WHERE Description LIKE ? + '%' AND ItemClassCode = ? "
                                                  "AND isnull(Status, 'A') = 'A' ORDER BY Description"),
                                   {db::likeText(typed), where});
        // The items the location's stock card has held: what its nurses
        // can have given or used.
        return database->query(QStringLiteral("SELECT M.Description, M.ItemID FROM INVENTORY..tbInvMaster M "
                                              "WHERE M.Description LIKE ? + '%' AND EXISTS (SELECT 1 "
                                              "FROM INVENTORY..tbInvStockcard S WHERE S.ItemID = M.ItemID "
                                              "AND S.LocationID = ?) ORDER BY M.Description"),
                               {db::likeText(typed), where});
    });
    list.Search(text);
    ui::showModal(list);
    if (list.Chosen() < 0)
        return QString();
    return list.Rows().value(list.Chosen(), 1).toString();
}
