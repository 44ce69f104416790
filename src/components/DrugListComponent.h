#pragma once

#include "components/CompanionComponent.h"

/// What the two drug-list components (by brand, `clsListDrugs`, and by
/// generic name, `clsListGeneric`) have in common: the global `DrugList`
/// holds either one, as the hospital's `Bygeneric` setting chooses.
class DrugListComponent : public CompanionComponent
{
public:
    /// Takes the shared connection; answers whether the list can work.
    virtual bool InitConnection(db::Connection &connection) = 0;

    /// Lists the items whose name begins with `text` and answers the code of
    /// the one the nurse picks, empty when she picks none. `locationId` is
    /// an inventory location (the items its stock card has held) or an item
    /// class: "20" the pharmacy's medicines, "21" central supply's items.
    /// `allItems` is passed false by its callers and changes nothing here.
    QString ShowList(const QString &text, bool allItems, QString &locationId);
};
