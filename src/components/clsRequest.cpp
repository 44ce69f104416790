#include "components/clsRequest.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteFunctions.h"

#include <QLocale>

namespace {
constexpr ComponentMember kRequestMembers[] = {
    {"Class_Terminate", InvokeMethod},
    {"GetRequests", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsRequest::members() const
{
    return kRequestMembers;
}

void clsRequest::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}

namespace {

/// The columns every request list shows, after the item description: the
/// logbook's request with who asked, who acted on it and the request's
/// remarks. `%1` is the column of the acting date, `%2` of the actor.
const char *const kRequestColumns =
    "L.Quantity AS QTY, L.RevenueID AS Dept, L.RequestDate AS [REQUEST DATE/TIME], L.ItemID AS Code, "
    "isnull(U.LastName + ', ' + U.FirstName, L.UserID) AS [REQUESTED BY], "
    "L.%1 AS [PROCESS DATE/TIME], L.%2 AS [PROCESSED BY], "
    "NULL AS [RESULT DATE/TIME], NULL AS [RESULT BY], C.Remarks AS Remarks";
const char *const kRequestSource =
    " FROM STATION..tbNurseLogBook L "
    "LEFT OUTER JOIN PASSWORD..tbPasswordMaster U ON U.EmployeeID = L.UserID "
    "LEFT OUTER JOIN STATION..tbNurseCommunicationFile C ON C.RequestNum = L.RequestNum AND C.ItemID = L.ItemID "
    "WHERE L.IDNum = ? AND isnull(L.RecordStatus, '') = '%3' ORDER BY L.RequestDate, L.RequestNum";

/// One list of the component, by its kind.
struct RequestKind
{
    const char *kind;
    QString statement;
};

const QList<RequestKind> &requestKinds()
{
    const auto requests = [](const char *first, const char *acted, const char *actor, const char *status,
                             const char *last) {
        return QStringLiteral("SELECT L.Description AS [ITEM DESCRIPTION], ") + QLatin1String(first) +
               QString::fromLatin1(kRequestColumns).arg(QLatin1String(acted), QLatin1String(actor)) +
               QLatin1String(last) + QString::fromLatin1(kRequestSource).arg(QLatin1String(status));
    };
    static const QList<RequestKind> kinds{
        // The cancelled requests: the revocation is their last step.
        {"1", requests("'' AS Dosage, ", "RevokeDate", "RevokeBy", "R", "")},
        // The pending requests end with the request reference, which the
        // check and the revocation of a request take.
        {"2", requests("", "ProcessDate", "ProcessBy", "", ", L.RequestNum")},
        {"3", requests("", "ProcessDate", "ProcessBy", "X", "")},
        // The vital signs. The remark of the entry is Remarks3; Remarks and
        // Remarks2 are the monitoring marker's notes, which the station does
        // not write here.
        {"4",
         QStringLiteral("SELECT V.TRANSDATE AS [Date / Time], "
                        "V.BP AS [BLOOD PRESSURE], V.TEMPERATURE AS Temperature, V.RESPRATE AS [RESPIRATORY RATE], "
                        "V.PULSERATE AS [Pulse RATE], V.O2Sat AS [Oxygen Saturation], "
                        "ISNULL(E.LastName + ', ' + E.FirstName, V.NInitial) AS Encoder, V.ProcItemID AS ItemID, "
                        "V.Protocol, V.Remarks3 AS Remarks, '' AS Remarks2, '' AS ScheduleTime, V.TransNum "
                        "FROM STATION..tbNurseVitalSigns V "
                        "LEFT OUTER JOIN PASSWORD..tbPasswordMaster E ON E.EmployeeID = V.NInitial "
                        "WHERE V.IDNUM = ? ORDER BY V.TRANSDATE, V.TransNum")},
    };
    return kinds;
}

bool isMomentColumn(const QString &name)
{
    return name.endsWith(QLatin1String("DATE/TIME"), Qt::CaseInsensitive) || name == QLatin1String("Date / Time");
}

} // namespace

db::Recordset clsRequest::GetRequests(const QString &connectionString, const QString &idNum, const QString &kind)
{
    Q_UNUSED(connectionString);
    const RequestKind *found = nullptr;
    for (const RequestKind &known : requestKinds()) {
        if (kind.trimmed() == QLatin1String(known.kind))
            found = &known;
    }
    if (!found)
        throw db::DbError(QStringLiteral("clsRequest.GetRequests: kind ") + kind + QStringLiteral(" is not kept."),
                          QStringLiteral("clsRequest"));
    const db::Recordset rows = db::shared().query(found->statement, {idNum});
    // The moments as the nurses read them: "12/12/2026 08:30:00 AM".
    QStringList names;
    for (int i = 0; i < rows.fieldCount(); ++i)
        names << rows.fieldName(i);
    QVector<QVector<QVariant>> values;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < rows.fieldCount(); ++c) {
            QVariant value = rows.value(r, c);
            if (isMomentColumn(names[c]) && !value.isNull()) {
                QDateTime when = value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
                if (!when.isValid())
                    when = db::parseSqlDateTime(value.toString()).value_or(QDateTime());
                value = when.isValid() ? QVariant(QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")))
                                       : QVariant();
            }
            row << value;
        }
        values << row;
    }
    return db::Recordset(names, values);
}
