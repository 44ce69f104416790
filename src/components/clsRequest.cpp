#include "components/clsRequest.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteFunctions.h"

#include <QLocale>

namespace {
constexpr ComponentMember kMembers[] = {
    {"Class_Terminate", InvokeMethod},
    {"GetRequests", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsRequest::members() const
{
    return kMembers;
}

void clsRequest::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}

db::Recordset clsRequest::GetRequests(const QString &connectionString, const QString &idNum, const QString &kind)
{
    Q_UNUSED(connectionString);
    if (kind.trimmed() != QLatin1String("4"))
        throw db::DbError(QStringLiteral("clsRequest.GetRequests: kind ") + kind + QStringLiteral(" is not kept."),
                          QStringLiteral("clsRequest"));
    // The remark of the entry is Remarks3; Remarks and Remarks2 are the
    // monitoring marker's notes, which the station does not write here.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT V.TRANSDATE AS [Date / Time], "
                       "V.BP AS [BLOOD PRESSURE], V.TEMPERATURE AS Temperature, V.RESPRATE AS [RESPIRATORY RATE], "
                       "V.PULSERATE AS [Pulse RATE], V.O2Sat AS [Oxygen Saturation], "
                       "ISNULL(E.LastName + ', ' + E.FirstName, V.NInitial) AS Encoder, V.ProcItemID AS ItemID, "
                       "V.Protocol, V.Remarks3 AS Remarks, '' AS Remarks2, '' AS ScheduleTime, V.TransNum "
                       "FROM STATION..tbNurseVitalSigns V "
                       "LEFT OUTER JOIN PASSWORD..tbPasswordMaster E ON E.EmployeeID = V.NInitial "
                       "WHERE V.IDNUM = ? ORDER BY V.TRANSDATE, V.TransNum"),
        {idNum});
    // The moment as the nurses read it: "12/12/2026 08:30:00 AM".
    QStringList names;
    for (int i = 0; i < rows.fieldCount(); ++i)
        names << rows.fieldName(i);
    QVector<QVector<QVariant>> values;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < rows.fieldCount(); ++c)
            row << rows.value(r, c);
        const QVariant taken = row[0];
        QDateTime when = taken.typeId() == QMetaType::QDateTime ? taken.toDateTime() : QDateTime();
        if (!when.isValid() && !taken.isNull())
            when = db::parseSqlDateTime(taken.toString()).value_or(QDateTime());
        row[0] = when.isValid() ? QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QVariant();
        values << row;
    }
    return db::Recordset(names, values);
}
