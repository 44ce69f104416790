#include "components/clsConfinement.h"

#include "platform/db/Connection.h"

#include <QLocale>

namespace {
constexpr ComponentMember kConfinementMembers[] = {
    {"Class_Terminate", InvokeMethod},
    {"GetConfinementPeriod", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsConfinement::members() const
{
    return kConfinementMembers;
}

void clsConfinement::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}

db::Recordset clsConfinement::GetConfinementPeriod(const QString &connectionString, const QString &hospNum,
                                                   const QDateTime &admissionDate)
{
    Q_UNUSED(connectionString);
    return ConfinementPeriodOf(db::shared().query(ConfinementPeriodQuestion(hospNum, admissionDate)));
}

db::Sql clsConfinement::ConfinementPeriodQuestion(const QString &hospNum, const QDateTime &admissionDate)
{
    const QVariant until = admissionDate.isValid() && admissionDate.date().year() > 1900
                               ? QVariant(QLocale::c().toString(admissionDate, QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                               : QVariant(QStringLiteral("9999-12-31 23:59:59"));
    return {QStringLiteral("SELECT IDNum, AdmDate, DcrDate, RoomID FROM PATIENT_DATA..tbPatient WHERE HospNum = ? AND AdmDate <= ? "
                           "UNION ALL SELECT IDNum, AdmDate, DcrDate, 'ER/OPD' FROM PATIENT_DATA..tbOutPatient "
                           "WHERE HospNum = ? AND AdmDate <= ? ORDER BY AdmDate DESC"),
            {hospNum, until, hospNum, until}};
}

db::Recordset clsConfinement::ConfinementPeriodOf(const db::Recordset &rows)
{
    const auto text = [](const QVariant &value) -> QVariant {
        QDateTime when = value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
        if (!when.isValid() && !value.isNull())
            when = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid() || when.date().year() <= 1900)
            return QString();
        return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm AP"));
    };
    QVector<QVector<QVariant>> values;
    for (int r = 0; r < rows.recordCount(); ++r)
        values.append({rows.value(r, 0), text(rows.value(r, 1)), text(rows.value(r, 2)), rows.value(r, 3)});
    return db::Recordset({QStringLiteral("Admission No."), QStringLiteral("Admission Date/Time"),
                          QStringLiteral("Discharge Date/Time"), QStringLiteral("Room")},
                         values);
}
