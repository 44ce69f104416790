#pragma once

#include "components/CompanionComponent.h"

#include <QString>
#include <QVariant>

/// The stock of the current item at the location it was searched at.
struct clsInvent
{
    /// What the location's stock card adds up to now.
    double StockOnHand = 0;
    /// The price a patient is charged: the room class's price where the
    /// location prices by room class, else the selling price.
    double SellingPriceIn = 0;
    double averagecost = 0;
};

/// The generic of an item, found by the item's code.
class clsGeneric
{
public:
    explicit clsGeneric(const class clsDrug &drug) : m_drug(drug) {}
    /// True when the item has a generic; its name and the item's class then
    /// fill GenericName and ClassificationName. Raises db::DbError.
    bool Search(const QString &itemCode);
    QString GenericName() const { return m_genericName; }
    QString ClassificationName() const { return m_classificationName; }

private:
    const clsDrug &m_drug;
    QString m_genericName;
    QString m_classificationName;
};

/// The drug component: finds a medicine or supply of the inventory (its
/// stock, prices and generic at a location) and writes the stock-card line
/// of an item charged to, or revoked from, a patient. It works on the shared
/// connection it adopts, so a caller's transaction covers its writes.
class clsDrug : public CompanionComponent
{
public:
    clsDrug();
    QString className() const override { return QStringLiteral("clsDrug"); }
    std::span<const ComponentMember> members() const override;

    /// Takes the shared connection; answers whether the component can work.
    virtual bool InitConnect(db::Connection &connection);

    /// Finds an item by code and makes it the current item: anywhere, at a
    /// location (its stock and prices there), and priced for the room class
    /// of an admission. In place of a location an item class ("20" the
    /// pharmacy's, "21" central supply's) finds only the items of the class. False, keeping no current item, when the code is
    /// unknown. Raises db::DbError.
    bool SearchDrug(const QString &code);
    bool SearchDrug(const QString &code, const QString &locationID);
    bool SearchDrug(const QString &code, const QString &locationID, const QVariant &omitted, const QString &IDNum);

    QString DrugCode() const { return m_code; }
    QString DrugName() const { return m_name; }
    QString Description() const { return m_description; }
    /// True for an inactive item, which is not charged.
    bool Status() const { return m_inactive; }
    /// "20" medicines of the pharmacy, "21" central-supply items.
    QString ClassCode() const { return m_classCode; }
    const clsInvent &Invent() const { return m_invent; }
    clsGeneric &Generic() { return m_generic; }

    /// Writes one stock-card line: a charge takes `quantity` off the
    /// location's stock; a revoke passes the quantity and the amount negated
    /// (with "D" as the transaction type) and gives it back. The positions
    /// are the drug component's; those the hospital's programs pass empty
    /// are kept for their place and not stored. Raises db::DbError.
    void AppendStockCard(const QString &hospNum, const QString &IDNum, const QString &itemCode,
                         const QString &transDate, const QString &refNum, double quantity, int unused7,
                         double amount, const QString &userID, QString &dosageID, const QString &packageID,
                         const QString &locationID, const QString &unused13, const QString &roomID, int unused15,
                         QString &kind, QString &revenueID, const QVariant &unused18 = {},
                         const QString &transactionType = {}, const QVariant &unused20 = {},
                         const QVariant &unused21 = {}, const QString &patientType = QStringLiteral("I"),
                         const QVariant &unused23 = {}, const QVariant &unused24 = {}, const QVariant &unused25 = {},
                         int unused26 = 0);

private:
    db::Connection &database() const;
    bool find(const QString &code, const QString &locationID, const QString &IDNum);

    QString m_code;
    QString m_name;
    QString m_description;
    QString m_classCode;
    bool m_inactive = false;
    clsInvent m_invent;
    clsGeneric m_generic;
};
