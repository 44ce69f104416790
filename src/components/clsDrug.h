#pragma once

#include "components/CompanionComponent.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace db {
class Batch;
class Sql;
} // namespace db

/// The stock of the current item at the location it was searched at.
struct clsInvent
{
    /// What the location's stock card adds up to now.
    double StockOnHand = 0;
    /// The price a patient is charged: the room class's price where the
    /// location prices by room class, else the selling price.
    double SellingPriceIn = 0;
    /// The price an outpatient is charged.
    double SellingPriceOut = 0;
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

/// The classification of the current item ("I" marks the classes whose name
/// the credit-memo slip shows beside the item).
struct clsClassification
{
    QString ClassificationCode;
    QString Classification;
};

/// The numbers of the slips that returns are posted under, shared by every
/// station: the current credit memo and the current adjustment slip. Only a
/// post moves the credit memo on (UpdateCreditMemo); the adjustment slip
/// number is not moved by this program.
class clsReturnSlipNumbers
{
public:
    explicit clsReturnSlipNumbers(const class clsDrug &drug) : m_drug(drug) {}
    /// "CM" and seven digits. Raises db::DbError.
    QString CurrentCreditMemo() const;
    /// "AJ" and seven digits. Raises db::DbError.
    QString CurrentAdjustmentSlip() const;
    /// Moves the credit memo on to the next number, atomically, so that two
    /// stations never take the same one. With `batch`, inside a post that
    /// holds the numbers (HoldNumbers), the step is added to the post's
    /// batch instead. Raises db::DbError.
    void UpdateCreditMemo(db::Batch *batch = nullptr);
    /// Holds the numbers for the caller's open transaction: another post
    /// waits until it ends, so a number found free stays free until the
    /// post that found it has written it. Raises db::DbError.
    void HoldNumbers();
    /// HoldNumbers and the read of CurrentCreditMemo, added to `batch` (a
    /// batch of the caller's post) in that order: the read answers the
    /// batch's last result, for CreditMemoFrom.
    static void HoldAndReadCreditMemo(db::Batch &batch);
    /// The credit memo of the counter's row as HoldAndReadCreditMemo read
    /// it. Raises db::DbError as CurrentCreditMemo does.
    static QString CreditMemoFrom(const db::Recordset &rows);

private:
    QString current(const QString &slipType) const;
    const clsDrug &m_drug;
};

/// The drug component: finds a medicine or supply of the inventory (its
/// stock, prices and generic at a location) and writes the stock-card line
/// of an item charged to, or revoked from, a patient. It works on the shared
/// connection it adopts, so a caller's transaction covers its writes.
class clsDrug : public CompanionComponent
{
public:
    clsDrug();
    clsDrug(const clsDrug &) = delete;
    clsDrug &operator=(const clsDrug &) = delete;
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
    /// The item's name as the catalogue keeps it, strength and form included.
    QString DrugName() const { return m_name; }
    /// What the catalogue says of the item beyond its name: nothing where
    /// the name holds it all.
    QString Description() const { return m_description; }
    /// True for an inactive item, which is not charged.
    bool Status() const { return m_inactive; }
    /// "20" medicines of the pharmacy, "21" central-supply items.
    QString ClassCode() const { return m_classCode; }
    const clsInvent &Invent() const { return m_invent; }
    clsGeneric &Generic() { return m_generic; }
    /// The generic name and classification of the item last found.
    QString GenericName() const { return m_genericName; }
    const clsClassification &Classification() const { return m_classification; }

    /// The item side of the component, as the return forms reach it
    /// (Drug.Drug.SearchDrug ...): the component itself.
    clsDrug &Drug() { return *this; }
    /// The numbers of the slips that returns are posted under.
    clsReturnSlipNumbers &ChargeSlip() { return m_slipNumbers; }

    /// The quantity of an item issued to an account (admission or
    /// emergency-room visit), net of what came back or was revoked; 0 when
    /// none was issued. Raises db::DbError.
    double QuantityIssued(const QString &account, const QString &itemCode);

    /// The postings of an account's medicines (ListPostedDrugs) or
    /// central-supply items (ListPostedCSR): list mode 2 every issue, return
    /// and adjustment; 3 the transactions of an item on a charge slip; 4 the
    /// charge slips of an item; 5 the items issued; a null mode the items of
    /// one charge slip. An empty location means every location. Raises
    /// db::DbError.
    db::Recordset ListPostedDrugs(const QString &account, const QVariant &mode = {}, const QString &itemCode = {},
                                  const QString &chargeSlip = {}, const QString &locationID = {});
    db::Recordset ListPostedCSR(const QString &account, const QVariant &mode = {}, const QString &itemCode = {},
                                const QString &chargeSlip = {}, const QString &locationID = {});

    /// Writes one stock-card line: a charge takes `quantity` off the
    /// location's stock; a revoke passes the quantity and the amount negated
    /// (with "D" as the transaction type) and gives it back. The positions
    /// are the drug component's; those the hospital's programs pass empty
    /// are kept for their place and not stored. With `batch`, the line is
    /// added to it (sent with the save's other lines) instead of written
    /// at once. Raises db::DbError.
    void AppendStockCard(const QString &hospNum, const QString &IDNum, const QString &itemCode,
                         const QString &transDate, const QString &refNum, double quantity, int unused7,
                         double amount, const QString &userID, QString &dosageID, const QString &packageID,
                         const QString &locationID, const QString &unused13, const QString &roomID, int unused15,
                         QString &kind, QString &revenueID, const QVariant &unused18 = {},
                         const QString &transactionType = {}, const QVariant &unused20 = {},
                         const QVariant &unused21 = {}, const QString &patientType = QStringLiteral("I"),
                         const QVariant &unused23 = {}, const QVariant &unused24 = {}, const QVariant &unused25 = {},
                         int unused26 = 0, db::Batch *batch = nullptr);

    /// Writes the stock-card line of a returned item: `quantity` comes back
    /// to the location's stock under the slip number `slipNumber` (the line's
    /// reference and credit memo), against the charge slip `chargeSlip` it
    /// was issued on. The positions the hospital's programs pass as
    /// constants (1, "C", 2, 0) or leave out are kept for their place; "C"
    /// is stored as the transaction type. Writes through the shared
    /// connection, so the line joins the caller's transaction; with `batch`,
    /// it is added to it instead of written at once. Raises db::DbError.
    void AppendStockCard(const QString &hospNum, const QString &account, const QString &itemCode,
                         const QString &transDate, const QString &chargeSlip, double quantity, double quantityIssued,
                         double amount, const QString &userID, const QString &unused10, const QString &doctor,
                         const QString &locationID, const QString &unused13, const QString &roomID, qint16 unused15,
                         const QString &kind, const QString &revenueID, const QVariant &unused18,
                         const QString &transactionType, const QVariant &unused20, const QVariant &unused21,
                         const QVariant &unused22, const QVariant &unused23, qint16 unused24,
                         const QString &slipNumber, qint16 unused26, const QVariant &unused27, const QString &encoder,
                         db::Batch *batch = nullptr);

private:
    db::Connection &database() const;
    void writeStockCardLine(const db::Sql &line, db::Batch *batch);
    db::Recordset listPosted(const QString &procedure, const QString &account, const QVariant &mode,
                             const QString &itemCode, const QString &chargeSlip, const QString &locationID);
    bool find(const QString &code, const QString &locationID, const QString &IDNum);
    void readStock(db::Connection &db, const QString &locationID, const QString &IDNum);

    QString m_code;
    QString m_name;
    QString m_description;
    QString m_classCode;
    bool m_inactive = false;
    clsInvent m_invent;
    clsGeneric m_generic;
    QString m_genericName;
    clsClassification m_classification;
    clsReturnSlipNumbers m_slipNumbers;
};
