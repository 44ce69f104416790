#include "components/clsConfinementResults.h"

#include "platform/db/Connection.h"

#include <QMap>

namespace {
constexpr ComponentMember kConfinementResultsMembers[] = {
    {"Class_Terminate", InvokeMethod},
    {"GetConfinementResults", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsConfinementResults::members() const
{
    return kConfinementResultsMembers;
}

void clsConfinementResults::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}

db::Recordset clsConfinementResults::GetConfinementResults(const QString &connectionString, const QString &idNum,
                                                           const QString &kind)
{
    Q_UNUSED(connectionString);
    return db::shared().query(ConfinementResultsQuestion(idNum, kind));
}

db::Sql clsConfinementResults::ConfinementResultsQuestion(const QString &idNum, const QString &kind)
{
    // The stock card writes a medicine issued to the patient as stock going
    // out (a negative quantity) and a return as stock coming back: the
    // patient's list shows what she was given, a return as less.
    if (kind == QLatin1String("1"))
        return {QStringLiteral("SELECT S.TransDate, ISNULL(M.Description, S.ItemID) AS [Drug Name], '' AS Dosage, -S.Quantity AS Quantity "
                               "FROM INVENTORY..tbInvStockcard S "
                               "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = S.ItemID "
                               "WHERE S.IDNum = ? ORDER BY S.TransDate"),
                {idNum}};
    // The examinations the departments have done; their readings stay with
    // the departments, so the interpretation is given where one is kept.
    static const QMap<QString, QString> departments{
        {QStringLiteral("2"), QStringLiteral("XR")}, {QStringLiteral("3"), QStringLiteral("US")}, {QStringLiteral("4"), QStringLiteral("CT")}};
    return {QStringLiteral("SELECT Description AS Examination, ProcessDate AS [Exam. Date], NULL AS Interpretation "
                           "FROM STATION..tbNurseLogBook WHERE IDNum = ? AND RevenueID = ? AND RecordStatus = 'X' "
                           "ORDER BY ProcessDate"),
            {idNum, departments.value(kind, QStringLiteral("-"))}};
}
