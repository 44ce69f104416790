#include "discharge/CaseRateOrderStore.h"

#include "discharge/BillingCheckList.h"
#include "discharge/DischargeOrderFrame.h"
#include "discharge/DischargeOrderSteps.h"
#include "lookups/DoctorRoles.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/NumberValue.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/ServerDateQuestion.h"
#include "startup/modStartSettings.h"

#include <QHash>
#include <QStringList>

namespace dischargeOrder {

namespace caseRateOrderStore_detail {

bool atZorv()
{
    return modStart::ClientName == QLatin1String("ZORV");
}

bool sending(const CaseRateOrder &order)
{
    return order.kind == CaseRateOrder::Kind::Send;
}

/// Fees are written on every save, and on a send where the hospital keeps
/// the doctors' fee lists.
bool writesFees(const CaseRateOrder &order)
{
    return !sending(order) || modStart::DOrderCaseRate;
}

/// A fee as the hospital stores it: the number the line read from what the
/// list shows (centavos kept); a blank amount is none, stored as Null.
QVariant storedFee(const FeeLine &fee)
{
    if (fee.amount.trimmed().isEmpty())
        return QVariant();
    return ui::boundLineNumber(fee.amountValue, fee.amount, QStringLiteral("professional fee"));
}

/// The line of a fee in the notice's medical fees.
QString feeLine(const FeeLine &fee, bool withRole)
{
    if (withRole)
        return fee.doctorName + QStringLiteral("   ") + fee.amount + QStringLiteral("   (") + fee.role + QStringLiteral(")");
    return fee.doctorName + QString(15, u' ') + fee.amount;
}

struct FeeList
{
    const std::vector<FeeLine> *rows;
    QString caseType;
    bool withRole;
};

/// The doctors of a list, each with its row as its order number (a list's
/// blank rows keep their numbers).
template <class Visit>
void forEachDoctor(const FeeList &list, Visit &&visit)
{
    int orderNumber = 0;
    for (const FeeLine &fee : *list.rows) {
        ++orderNumber;
        if (fee.hasDoctor())
            visit(fee, orderNumber);
    }
}

/// The fee lists the order writes, in their order: the case-rate doctors
/// unless the hospital works without case rates, then the other doctors.
std::vector<FeeList> feeLists(const CaseRateOrder &order)
{
    std::vector<FeeList> lists;
    if (!modStart::Parameters().HideCaseRateOptions()) {
        lists.push_back({&order.caseRate1Doctors, QStringLiteral("1"), false});
        lists.push_back({&order.caseRate2Doctors, QStringLiteral("2"), false});
    }
    lists.push_back({&order.otherDoctors, QString(), atZorv()});
    return lists;
}

/// The description the diagnosis row gives the final diagnosis and its
/// ICD/RVS row: the kept one on a row whose description is the procedure's.
QString icdDescription(const DiagnosisLine &row)
{
    if (atZorv())
        return row.description;
    return row.rvs.isEmpty() ? row.description : row.keptDescription;
}

QString rvsDescription(const DiagnosisLine &row)
{
    if (atZorv())
        return row.ruv;
    return row.rvs.isEmpty() ? QString() : row.description;
}

/// The operation the notice names. At hospital ZORV the operation box
/// (or "NONE"); elsewhere the procedures coded in the final diagnoses,
/// "DESCRIPTION (RVS)" each, and the box only when none is coded.
QString procedures(const CaseRateOrder &order)
{
    const QString box = order.withOperation ? order.operationText : QStringLiteral("NONE");
    if (atZorv() || (sending(order) && !modStart::DOrderCaseRate))
        return box;
    QStringList coded;
    for (const DiagnosisLine &row : order.diagnoses) {
        if (!row.rvs.isEmpty())
            coded << row.description + QStringLiteral("(") + row.rvs + QStringLiteral(")");
    }
    return coded.isEmpty() ? box : coded.join(QStringLiteral("; "));
}

/// The ids of the roles the lists name, read before the save begins: a
/// read the save depends on never runs inside its transaction.
QHash<QString, QString> roleIds(const CaseRateOrder &order)
{
    QHash<QString, QString> ids;
    for (const FeeList &list : feeLists(order)) {
        if (!list.withRole)
            continue;
        forEachDoctor(list, [&](const FeeLine &fee, int) {
            if (!ids.contains(fee.role))
                ids.insert(fee.role, lookups::roleID(fee.role));
        });
    }
    return ids;
}

void writeFees(db::Batch &writes, const QString &idNum, const FeeList &list, const QHash<QString, QString> &roles)
{
    writes.add(QStringLiteral("DELETE STATION..tbNurseProfFees WHERE IDNUM = ? and ISNULL(CASETYPE,'') = ?"),
               {idNum, list.caseType});
    forEachDoctor(list, [&](const FeeLine &fee, int orderNumber) {
        if (list.withRole) {
            writes.add(QStringLiteral("INSERT INTO STATION..tbNurseProfFees "
                                      "(IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE, RoleID) "
                                      "VALUES(?,?,?,?,?,?,?)"),
                       {idNum, fee.doctorId, fee.doctorName, storedFee(fee), orderNumber, list.caseType,
                        roles.value(fee.role)});
        } else {
            writes.add(QStringLiteral("INSERT INTO STATION..tbNurseProfFees "
                                      "(IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) VALUES(?,?,?,?,?,?)"),
                       {idNum, fee.doctorId, fee.doctorName, storedFee(fee), orderNumber, list.caseType});
        }
    });
}

void writeDiagnoses(db::Batch &writes, const CaseRateOrder &order)
{
    const QString &idNum = order.patient.IdNum;
    writes.add(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {idNum});
    // Order numbers run over the coded diagnoses only: the first is the
    // primary one.
    int orderNumber = 1;
    for (const DiagnosisLine &row : order.diagnoses) {
        if (row.icd.isEmpty())
            continue;
        writes.add(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS "
                                  "(IDNUM,DIAGNOSISID,ORDERNUMBER,PRIMARYDIAGNOSIS) VALUES (?,?,?,?)"),
                   {idNum, row.icd, orderNumber, orderNumber == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
        ++orderNumber;
    }
    writes.add(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ?"), {idNum});
    for (const DiagnosisLine &row : order.diagnoses) {
        if (row.icd.isEmpty() && row.rvs.isEmpty())
            continue;
        writes.add(QStringLiteral("INSERT INTO STATION..tbPxICDRVS "
                                  "(IDNUM,CASETYPE,RVS,ICD, ICDDEScRIPTION, RVSDESCRIPTION) VALUES (?,?,?,?,?,?)"),
                   {idNum, caseRateTag::caseTypeOf(row.tag), row.rvs, row.icd, icdDescription(row),
                    rvsDescription(row)});
    }
}

} // namespace caseRateOrderStore_detail

QString noticeProcessedWords()
{
    return QStringLiteral("Sorry, transaction will not proceed. Discharge notice was already processed. "
                          "Please contact the Billing department.");
}

QList<db::HeldRows> finalDiagnosesRows(const QString &idNum)
{
    return {{.subject = QStringLiteral("The final diagnosis list"),
             .table = QStringLiteral("PATIENT_DATA..TBPATIENTDIAGNOSIS"),
             .columns = {QStringLiteral("DIAGNOSISID"), QStringLiteral("ORDERNUMBER"), QStringLiteral("PRIMARYDIAGNOSIS")},
             .where = QStringLiteral("IDNUM = ?"),
             .values = {idNum}},
            {.subject = QStringLiteral("The final diagnosis ICD/RVS list"),
             .table = QStringLiteral("STATION..tbPxICDRVS"),
             .columns = {QStringLiteral("CASETYPE"), QStringLiteral("RVS"), QStringLiteral("ICD"),
                         QStringLiteral("ICDDescription"), QStringLiteral("RVSDescription")},
             .where = QStringLiteral("IDNUM = ?"),
             .values = {idNum}}};
}

db::HeldRows feeListRows(const QString &idNum)
{
    return {.subject = QStringLiteral("The discharge order's fee list"),
            .table = QStringLiteral("STATION..tbNurseProfFees"),
            .columns = {QStringLiteral("DoctorID"), QStringLiteral("DoctorName"), QStringLiteral("PF"),
                        QStringLiteral("OrderNumber"), QStringLiteral("CaseType"), QStringLiteral("RoleID")},
            .where = QStringLiteral("IDNum = ?"),
            .values = {idNum}};
}

QList<db::HeldRows> caseRateOrderRows(const QString &idNum, bool diagnoses, bool checkList)
{
    QList<db::HeldRows> rows;
    rows << noticeRows(idNum);
    rows << feeListRows(idNum);
    if (diagnoses)
        rows << finalDiagnosesRows(idNum);
    if (checkList)
        rows << billingCheckListRows(idNum);
    return rows;
}

CaseRateNoticeTexts caseRateNoticeTexts(const CaseRateOrder &order)
{
    namespace detail = caseRateOrderStore_detail;
    CaseRateNoticeTexts texts;
    // Where the hospital keeps no fee lists the nurse types the fees into
    // the free-text box, on a save as on a send: a save keeps what was typed.
    if (modStart::DOrderCaseRate) {
        QStringList lines;
        for (const detail::FeeList &list : detail::feeLists(order)) {
            detail::forEachDoctor(list, [&](const FeeLine &fee, int) { lines << detail::feeLine(fee, list.withRole); });
        }
        texts.medicalFees = lines.join(QStringLiteral("\r\n"));
    } else {
        texts.medicalFees = order.medicalFeesBox;
    }
    texts.procedures = detail::procedures(order);

    if (modStart::UseICDNurseDischarge) {
        QStringList described;
        for (const DiagnosisLine &row : order.diagnoses) {
            if (!row.icd.isEmpty())
                described << detail::icdDescription(row);
        }
        texts.finalDiagnosis = described.join(QStringLiteral("; "));
    } else {
        texts.finalDiagnosis = order.diagnosisBox;
    }
    // The final diagnosis the admission already carries stands as written.
    if (!order.diagnosisBox.isEmpty())
        texts.finalDiagnosis = order.diagnosisBox;
    return texts;
}

std::optional<QString> writeCaseRateOrder(const ui::WindowWork::Save &save, const CaseRateOrder &order)
{
    namespace detail = caseRateOrderStore_detail;
    const CaseRateNoticeTexts texts = caseRateNoticeTexts(order);
    const QString &idNum = order.patient.IdNum;
    const bool send = detail::sending(order);
    const QHash<QString, QString> roles = detail::writesFees(order) ? detail::roleIds(order) : QHash<QString, QString>{};
    db::Connection &connection = db::shared();
    // The server's clock dates the notice: read before the save, which is
    // then one batch, its BEGIN and COMMIT in the same round trip. The
    // notice's status comes with it: an order billing took since her window
    // read it is refused in billing's terms before anything is sent. The
    // window's hold of the notice re-checks it inside the save.
    if (std::optional<QString> refused = readClockAndConditions(noticeConditions(idNum, order.seenStatus, noticeProcessedWords())))
        return refused;
    {
        // The fees and diagnoses go to the server together, not a trip per
        // line. A save writes the fees first; a send the diagnoses first, as
        // billing reads them in that order.
        db::Batch writes(connection);
        const auto fees = [&] {
            if (!detail::writesFees(order))
                return;
            for (const detail::FeeList &list : detail::feeLists(order))
                detail::writeFees(writes, idNum, list, roles);
        };
        if (!send)
            fees();
        if (modStart::UseICDNurseDischarge)
            detail::writeDiagnoses(writes, order);
        if (send)
            fees();
        if (send && modStart::Parameters().ShowPatientProblemMenu() && order.covidOnly == QLatin1String("1"))
            writes.add(QStringLiteral("UPDATE STATION..tbPatientProblem SET AllowSeparateClaim = '0' WHERE idnum = ?"), {idNum});
        writeNotice(writes, {idNum, order.userId, modStart::ServerDate, order.ordered, order.billUpTo, order.operation,
                             texts.finalDiagnosis, texts.procedures, texts.medicalFees, order.remarks,
                             send ? QStringLiteral("F") : QStringLiteral("S"), order.patient.DisplayName().trimmed(),
                             modStart::IsAutoSavingOfDischargeOrderDateTime});
        if (order.checkList)
            addBillingCheckList(writes, idNum, *order.checkList, order.userId);
        save.run(connection, writes);
    }
    return std::nullopt;
}

QString revokeCaseRateOrder(const ui::WindowWork::Save &save, const QString &idNum, const QString &userId,
                            const QString &reason)
{
    // The re-check, the fees and diagnoses taken off and billing's revoke
    // are the whole save: one round trip.
    db::Connection &connection = db::shared();
    db::Batch revoke(connection);
    checkRevokable(revoke, idNum);
    if (!modStart::Parameters().RetainDataRevokeDischarge()) {
        if (modStart::DOrderCaseRate)
            revoke.add(QStringLiteral("DELETE STATION..tbNurseProfFees WHERE IDNUM = ?"), {idNum});
        if (modStart::UseICDNurseDischarge) {
            revoke.add(QStringLiteral("DELETE PATIENT_DATA..tbPatientDiagnosis WHERE IDNUM = ?"), {idNum});
            revoke.add(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ?"), {idNum});
        }
    }
    revokeThroughBilling(revoke, idNum, userId, reason);
    return save.run(connection, revoke).refusal.value_or(QString());
}

} // namespace dischargeOrder
