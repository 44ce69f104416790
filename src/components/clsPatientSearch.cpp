#include "components/clsPatientSearch.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteFunctions.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"InitConnection", InvokeMethod},
    {"ValidateAdmission", InvokeMethod},
    {"Admission", InvokePropertyGet},
};

// The server sends date values; the embedded database sends their text.
QVariant dateValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return value.toDateTime();
    if (const auto parsed = db::parseSqlDateTime(value.toString()))
        return *parsed;
    return {};
}
} // namespace

void clsAdmission::Refresh()
{
    if (m_idNumber.isEmpty())
        return;
    load(m_connection, m_idNumber);
}

bool clsAdmission::load(db::Connection *connection, const QString &idNum)
{
    if (!connection)
        throw db::DbError(QStringLiteral("The patient-search component has no database connection."),
                          QStringLiteral("clsPatientSearch"));
    // Out-patient visits keep their own table; their numbers end in "B".
    const QString text = idNum.endsWith(u'B')
        ? QStringLiteral("SELECT IDNum, BillingDate FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?")
        : QStringLiteral("SELECT IDNum, BillingDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ?");
    const db::Recordset rows = connection->query(text, {idNum});
    if (rows.eof())
        return false;
    m_connection = connection;
    m_idNumber = rows.text(QStringLiteral("IDNum"));
    m_billingDate = dateValue(rows.field(QStringLiteral("BillingDate")));
    return true;
}

std::span<const ComponentMember> clsPatientSearch::members() const
{
    return kMembers;
}

bool clsPatientSearch::InitConnection(db::Connection &connection, const QString &mtsServerName)
{
    m_mtsServerName = mtsServerName;
    return adoptConnection(connection);
}

bool clsPatientSearch::ValidateAdmission(const QString &idNum)
{
    const QString number = idNum.trimmed();
    if (number.isEmpty())
        return false;
    clsAdmission admission;
    if (!admission.load(connection(), number))
        return false;
    m_admission = admission;
    return true;
}
