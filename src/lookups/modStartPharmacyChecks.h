#pragma once

// The pharmacy and inventory questions of the pharmacy, supply, charge,
// return and discharge forms: stock on hand, regulated drugs and the
// requesting doctor's S2 licence, antibiotics and their sixth day, the
// national formulary (PNF), medicines requested but not administered, the
// pharmacy credit limit, inventory switch 89, whether an employee is a
// doctor; and the staging of a credit memo's lines for the credit-memo slip.
// None shows a message of its own.
//
// Failures: every check raises to the caller, so that the request, save
// or discharge that asked ends where the fault is told; none answers a
// flag, a text or a number the database did not give. CheckS2License and
// CheckRegulatedDrug(s) first write an error-log row (whatever SaveErrLog
// says; a failure of that row reaches the caller). The checks of a pharmacy
// request's save (CheckRegulatedDrugs, AreAntibiotics,
// CheckAntibioticsSixthDay) raise to the save, which stops: nothing is shown
// while its transaction is open.

#include "platform/db/Sql.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <vector>

namespace db {
class Batch;
class Recordset;
}

namespace modStart {

/// Removes the staged credit-memo lines of a user, admission and memo; added
/// to `batch` when given.
void ErasePharmacyCreditMemo(const QString &userCode, const QString &IDNum, const QString &creditMemoNum,
                             db::Batch *batch = nullptr);

/// Stages one credit-memo line for the slip: the description is cut to its
/// first 90 characters; the amount goes out as money. Added to `batch` when
/// given.
void AppendPharmacyCreditMemo(const QString &userCode, const QString &creditMemoNum, const QString &description,
                              double quantity, double amount, const QString &chargeSlipNum, qint16 quantityIssued,
                              const QString &IDNum, db::Batch *batch = nullptr);

/// True when the credit-memo number is already on a stock card.
bool CreditMemoExists(const QString &creditMemoNum);
/// CreditMemoExists's question, for a batch: a row when the number is on a
/// stock card.
db::Sql CreditMemoExistsQuestion(const QString &creditMemoNum);

/// True when medicines requested for the patient are not yet administered:
/// mode 1 any medicine (empty item code), mode 2 the item.
bool HasNotAdministeredMeds(const QString &IDNum, const QString &itemID, qint16 mode);

/// The quantity of an item on hand at a location, to the nearest whole
/// number; 0 when the location has none on file.
qint32 GetDrugOnHand(const QString &locationID, const QString &itemID);
/// GetDrugOnHand asked in the caller's batch: AskDrugOnHand adds the
/// question, DrugOnHandFrom reads its answer among the batch's results.
void AskDrugOnHand(db::Batch &batch, const QString &locationID, const QString &itemID);
qint32 DrugOnHandFrom(const db::Recordset &answer);

/// True when the doctor holds an S2 licence number.
bool CheckS2License(const QString &doctorCode);

/// True when the item is a regulated drug: its item classification is the
/// one the setting RegulatedDrugsClassID names (none while that is empty).
bool CheckRegulatedDrug(const QString &itemID);
/// CheckRegulatedDrug for several items in one question to the server:
/// for each of `itemIDs`, in order, whether it is regulated. A failure is
/// logged and raised.
std::vector<bool> CheckRegulatedDrugs(const QStringList &itemIDs);

/// True when the employee is linked to a doctor.
bool IsDoctorUser(const QString &employeeCode);

bool IsAntibiotic(const QString &itemID);
/// IsAntibiotic for several items, asked of the server in one batch: for
/// each of `itemIDs`, in order, whether it is an antibiotic. A failure is
/// raised.
std::vector<bool> AreAntibiotics(const QStringList &itemIDs);
/// AreAntibiotics asked in a caller's batch: one question per item added,
/// and the answers from those results, in order.
void AskAntibiotics(db::Batch &batch, const QStringList &itemIDs);
std::vector<bool> AntibioticsFrom(const QList<db::Recordset> &answers);

/// What the sixth-day check found of an antibiotic's course.
struct AntibioticSixthDay
{
    /// The antibiotic has reached the day of the sixth-day notice.
    bool due = false;
    /// The course's generic name; empty when the notice is not due.
    QString genericName;
    /// The course's first day; the server's date, freshly read, when the
    /// notice is not due or the day could not be read.
    QDateTime day1;
    /// Why the first day could not be read, where the checks of a save
    /// leave it for the save to show once its transaction has ended.
    std::exception_ptr unreadDay1;
};

/// Whether the antibiotic has reached the day of the sixth-day notice, with
/// the course's generic name and first day that its stewardship form prints.
AntibioticSixthDay CheckAntibioticSixthDay(const QString &IDNum, const QString &requestNum, const QString &itemID,
                                           const QString &mode);
/// One antibiotic line of a save whose course the sixth-day check reads.
struct AntibioticCourse
{
    QString requestNum, itemID;
};
/// CheckAntibioticSixthDay for every course of a save, read in one batch
/// after one reading of the server's date: for each of `courses`, in order,
/// what the check found (a first day that did not read in `unreadDay1`).
/// A failure of the check is raised.
std::vector<AntibioticSixthDay> CheckAntibioticsSixthDay(const QString &IDNum, const QList<AntibioticCourse> &courses,
                                                         const QString &mode);
/// CheckAntibioticsSixthDay asked in a caller's batch, with the server's
/// date the caller read: one question per course added, and what the check
/// found from their results (one per course, in order).
void AskAntibioticsSixthDay(db::Batch &batch, const QString &IDNum, const QList<AntibioticCourse> &courses,
                            const QString &mode);
std::vector<AntibioticSixthDay> AntibioticsSixthDayFrom(const QList<db::Recordset> &rows, const QDateTime &serverDate);

/// The name of a generic code; empty when unknown.
QString GetGenericName(const QString &genericID);
/// The generic code of an item; empty when unknown.
QString GetItemGenericID(const QString &itemID);

/// True when the item is on the formulary list.
bool IsPNFItem(const QString &itemID);
/// The item's own formulary flag.
bool GetItemPNF(const QString &itemID);

/// True when the patient's pharmacy charges and pending pharmacy requests
/// together are above the setting PHCreditLimit (equal is not above).
bool IsPharmacyCreditLimitExceeded(const QString &IDNum);
/// The patient's pharmacy charges and pending pharmacy requests together
/// (0 when the database has no total for the admission).
double GetTotalPHCharges(const QString &IDNum);

/// True when inventory switch 89 is on.
bool GetInventorySwitch89();

} // namespace modStart
