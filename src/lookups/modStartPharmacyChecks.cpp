#include "lookups/modStartPharmacyChecks.h"

#include "components/clscurrentuser.h"

#include "lookups/LookupValues.h"
#include "lookups/ProcedureCommand.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/InList.h"
#include "platform/db/LogRowQueue.h"
#include "platform/ui/InBackground.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QSet>

#include <optional>

namespace modStart {

namespace {

using lookups::ParameterType;

QString describe(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return dbError->description();
    return QString::fromUtf8(error.what());
}

/// The checks behind the regulated-drug rule keep a row of every failure in
/// the error log, whatever SaveErrLog says, under the nurse logged in (the
/// checks run as she keys a line, before anyone signs); a failure of that
/// row goes to the caller.
void logCheckFailure(const QString &source, const std::exception &error)
{
    // The row gives way to a database that does not answer, as every
    // error-log row does, and is written when it answers again: the
    // failure itself is what the nurse is told.
    const QString what = QStringLiteral("The error log's row");
    const auto write = [user = CurrentUser ? CurrentUser->EmployeeCode() : QString(), text = describe(error), source] {
        InsertErrorLog(QStringLiteral("Corvella"), user, text, source);
    };
    db::writeWhenDatabaseAnswers(what, write);
}

/// A check whose failure is logged and then raised to the caller: an
/// answer in its place would be told as the check's own (a licence "not
/// found").
template <class Check>
bool loggedCheck(const QString &source, Check check)
{
    try {
        return check();
    } catch (const std::exception &error) {
        logCheckFailure(source, error);
        throw;
    }
}

/// The patient's pharmacy charges with pending pharmacy requests; nothing
/// when the database has no total for the admission.
std::optional<double> totalPharmacyCharges(const QString &IDNum)
{
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("Station..GetTotalPHCharges_Requests"), {IDNum});
    if (rows.eof())
        return std::nullopt;
    const QVariant total = rows.field(QStringLiteral("TotalPH"));
    // An empty total is an error; a total in text is read as stored, and
    // one that is no number is a failure, never the digits it begins with.
    if (!total.isNull() && total.typeId() == QMetaType::QString) {
        if (const std::optional<double> read = lookups::storedNumber(total))
            return read;
        throw db::DbError(QStringLiteral("Type mismatch"), QStringLiteral("GetTotalPHCharges"), 13);
    }
    return lookups::toDouble(total);
}

} // namespace

void ErasePharmacyCreditMemo(const QString &userCode, const QString &IDNum, const QString &creditMemoNum, db::Batch *batch)
{
    lookups::executeProcedure(QStringLiteral("Inventory.dbo.Pharma_EraseCM"),
                              {{QStringLiteral("@strID"), ParameterType::VarChar, 10, userCode},
                               {QStringLiteral("@strIdNum"), ParameterType::VarChar, 10, IDNum},
                               {QStringLiteral("@strRefNum"), ParameterType::VarChar, 10, creditMemoNum}},
                              batch);
}

void AppendPharmacyCreditMemo(const QString &userCode, const QString &creditMemoNum, const QString &description,
                              double quantity, double amount, const QString &chargeSlipNum, qint16 quantityIssued,
                              const QString &IDNum, db::Batch *batch)
{
    // The slip's procedure names its parameters as it does: "@intQuantity"
    // carries the quantity as a double and "@monQuantity" the amount.
    lookups::executeProcedure(QStringLiteral("Inventory.dbo.Pharma_AppendCM"),
                              {{QStringLiteral("@strUserID"), ParameterType::VarChar, 10, userCode},
                               {QStringLiteral("@strRefNum"), ParameterType::VarChar, 10, creditMemoNum},
                               {QStringLiteral("@strDescription"), ParameterType::VarChar, 90, description.left(90)},
                               {QStringLiteral("@intQuantity"), ParameterType::Double, 0, quantity},
                               {QStringLiteral("@monQuantity"), ParameterType::Currency, 0, amount},
                               {QStringLiteral("@strChargeSlip"), ParameterType::VarChar, 10, chargeSlipNum},
                               {QStringLiteral("@intQtyIssued"), ParameterType::Integer, 0, int(quantityIssued)},
                               {QStringLiteral("@strIdNum"), ParameterType::VarChar, 10, IDNum}},
                              batch);
}

db::Sql CreditMemoExistsQuestion(const QString &creditMemoNum)
{
    return db::Sql(QStringLiteral("Select IdNum "
                                  "from INVENTORY..tbInvStockCard "
                                  "Where CreditMemoNum = ?"),
                   {creditMemoNum.trimmed()});
}

bool CreditMemoExists(const QString &creditMemoNum)
{
    return db::shared().query(CreditMemoExistsQuestion(creditMemoNum)).recordCount() >= 1;
}

bool HasNotAdministeredMeds(const QString &IDNum, const QString &itemID, qint16 mode)
{
    // Raises when the database does not answer: the request or discharge
    // that asked ends where the fault is told, never on "all given" nor on
    // a refusal the database did not give.
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"),
                                                          {IDNum, itemID, QString::number(mode)});
    if (rows.eof())
        return false;
    const QVariant unused = rows.field(QStringLiteral("Unused"));
    return !unused.isNull() && lookups::toDouble(unused) > 0;
}

qint32 GetDrugOnHand(const QString &locationID, const QString &itemID)
{
    return DrugOnHandFrom(db::shared().callProcedure(QStringLiteral("INVENTORY..Drug_Invent"), {locationID, itemID}));
}

void AskDrugOnHand(db::Batch &batch, const QString &locationID, const QString &itemID)
{
    batch.call(QStringLiteral("INVENTORY..Drug_Invent"), {locationID, itemID});
}

qint32 DrugOnHandFrom(const db::Recordset &answer)
{
    if (answer.eof())
        return 0;
    return lookups::toLong(answer.field(QStringLiteral("OnHand")));
}

bool CheckS2License(const QString &doctorCode)
{
    return loggedCheck(QStringLiteral("CheckS2License (fn)"), [&] {
        return db::shared()
                   .query(QStringLiteral("SELECT TOP 1 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ? "
                                         "AND ISNULL(S2Number,'') <> ''"),
                          {doctorCode})
                   .recordCount()
               >= 1;
    });
}

bool CheckRegulatedDrug(const QString &itemID)
{
    return CheckRegulatedDrugs({itemID}).front();
}

std::vector<bool> CheckRegulatedDrugs(const QStringList &itemIDs)
{
    QSet<QString> regulated;
    try {
        QVariantList codes;
        for (const QString &itemID : itemIDs)
            codes << itemID;
        const db::Recordset rows = db::queryInSlices(
            db::shared(),
            QStringLiteral("SELECT ItemID FROM INVENTORY..TBINVMASTER WHERE ItemID IN ({in}) "
                           "AND ISNULL(ItemClassificationID,'') <> '' "
                           "AND ISNULL(ItemClassificationID,'') = ?"),
            codes, {}, {Parameters().RegulatedDrugsClassID()});
        for (int r = 0; r < rows.recordCount(); ++r)
            regulated.insert(lookups::codeKey(rows.value(r, 0).toString()));
    } catch (const std::exception &error) {
        // Logged as the check alone logs it, then the save that asked stops:
        // no request goes out on a check that did not run.
        logCheckFailure(QStringLiteral("CheckRegulatedDrug (fn)"), error);
        throw;
    }
    std::vector<bool> answers;
    answers.reserve(std::size_t(itemIDs.size()));
    for (const QString &itemID : itemIDs)
        answers.push_back(regulated.contains(lookups::codeKey(itemID)));
    return answers;
}

bool IsDoctorUser(const QString &employeeCode)
{
    // Raises when the database does not answer: a doctor is never told
    // that only doctors may save, nor a nurse let through as one.
    return !db::shared()
                .query(QStringLiteral("Select 1 FROM password..tbpasswordmain Where EmployeeID = ? and isnull(DoctorID,'') <> ''"),
                       {employeeCode})
                .eof();
}

bool IsAntibiotic(const QString &itemID)
{
    return !db::shared().callProcedure(QStringLiteral("STATION..CheckItemAntibiotic"), {itemID}).eof();
}

std::vector<bool> AreAntibiotics(const QStringList &itemIDs)
{
    db::Batch batch(db::shared());
    AskAntibiotics(batch, itemIDs);
    return AntibioticsFrom(batch.answerEach({"antibiotic check", "items", QStringLiteral("STATION..CheckItemAntibiotic")}));
}

void AskAntibiotics(db::Batch &batch, const QStringList &itemIDs)
{
    for (const QString &itemID : itemIDs)
        batch.call(QStringLiteral("STATION..CheckItemAntibiotic"), {itemID});
}

std::vector<bool> AntibioticsFrom(const QList<db::Recordset> &answers)
{
    std::vector<bool> antibiotics;
    antibiotics.reserve(std::size_t(answers.size()));
    for (const db::Recordset &answer : answers)
        antibiotics.push_back(!answer.eof());
    return antibiotics;
}

namespace {

/// The course as the sixth-day check's answer tells it; `answer` holds the
/// server's date already.
void readSixthDay(const db::Recordset &rows, AntibioticSixthDay &answer)
{
    if (rows.eof())
        return;
    answer.due = true;
    answer.genericName = rows.text(QStringLiteral("GenericName"));
    answer.day1 = lookups::dateValue(rows.field(QStringLiteral("Day1")));
}

} // namespace

std::vector<AntibioticSixthDay> CheckAntibioticsSixthDay(const QString &IDNum, const QList<AntibioticCourse> &courses,
                                                         const QString &mode)
{
    if (courses.isEmpty())
        return {};
    GetServerDate();
    db::Batch batch(db::shared());
    AskAntibioticsSixthDay(batch, IDNum, courses, mode);
    return AntibioticsSixthDayFrom(batch.answerEach({"sixth-day check", "courses", QStringLiteral("STATION..CheckOn6thDay")}),
                                   ServerDate);
}

void AskAntibioticsSixthDay(db::Batch &batch, const QString &IDNum, const QList<AntibioticCourse> &courses,
                            const QString &mode)
{
    for (const AntibioticCourse &course : courses)
        batch.call(QStringLiteral("STATION..CheckOn6thDay"), {mode, IDNum, course.requestNum, course.itemID});
}

std::vector<AntibioticSixthDay> AntibioticsSixthDayFrom(const QList<db::Recordset> &rows, const QDateTime &serverDate)
{
    std::vector<AntibioticSixthDay> answers(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        AntibioticSixthDay &answer = answers[std::size_t(i)];
        answer.day1 = serverDate;
        try {
            readSixthDay(rows.at(i), answer);
        } catch (const std::exception &) {
            // As the check of a course alone: the course with the server's
            // date when its first day did not read; the caller shows why.
            answer.unreadDay1 = std::current_exception();
        }
    }
    return answers;
}

AntibioticSixthDay CheckAntibioticSixthDay(const QString &IDNum, const QString &requestNum, const QString &itemID,
                                           const QString &mode)
{
    AntibioticSixthDay answer;
    GetServerDate();
    answer.day1 = ServerDate;
    readSixthDay(db::shared().callProcedure(QStringLiteral("STATION..CheckOn6thDay"), {mode, IDNum, requestNum, itemID}),
                 answer);
    return answer;
}

QString GetGenericName(const QString &genericID)
{
    return lookups::firstText(
        {QStringLiteral("SELECT TOP 1 GenericName FROM INVENTORY..tbForGeneric WHERE GenericID = ?"), {genericID}},
        QStringLiteral("GenericName"));
}

QString GetItemGenericID(const QString &itemID)
{
    return lookups::firstText(
        {QStringLiteral("SELECT TOP 1 GenericID FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), {itemID}},
        QStringLiteral("GenericID"));
}

bool IsPNFItem(const QString &itemID)
{
    return !db::shared().callProcedure(QStringLiteral("Station..CheckIfPNF"), {itemID}).eof();
}

bool GetItemPNF(const QString &itemID)
{
    const db::Recordset rows =
        db::shared().query(QStringLiteral("SELECT PNF FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), {itemID});
    if (rows.eof())
        return false;
    // Read as the flag's text: an empty flag is no truth value.
    return lookups::toBoolean(rows.text(QStringLiteral("PNF")));
}

bool IsPharmacyCreditLimitExceeded(const QString &IDNum)
{
    // Raises when the total cannot be read: the limit is neither passed
    // unseen nor told as used up.
    const std::optional<double> total = totalPharmacyCharges(IDNum);
    return total && *total > Parameters().PHCreditLimit();
}

double GetTotalPHCharges(const QString &IDNum)
{
    // The pharmacy request's save adds its lines to this total against the
    // credit limit: a total that cannot be read stops the save.
    return totalPharmacyCharges(IDNum).value_or(0);
}

bool GetInventorySwitch89()
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT ISNULL(KeyValue, 0) AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'"));
    if (rows.recordCount() < 1)
        return false;
    return lookups::toBoolean(rows.field(QStringLiteral("KeyValue")));
}

} // namespace modStart
