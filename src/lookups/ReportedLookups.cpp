#include "lookups/ReportedLookups.h"

#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

namespace lookups {

bool hasRowOrReported(const db::Sql &sql)
{
    try {
        return !db::shared().query(sql).eof();
    } catch (const std::exception &error) {
        // Answers "none": the caller goes on as if the lookup found nothing.
        modStart::ShowError(error);
        return false;
    }
}

bool procedureHasRowOrReported(const QString &procedure, const QVariantList &arguments)
{
    try {
        return !db::shared().callProcedure(procedure, arguments).eof();
    } catch (const std::exception &error) {
        // Answers "none": the caller goes on as if the lookup found nothing.
        modStart::ShowError(error);
        return false;
    }
}

QString textOrReported(const db::Sql &sql, const QString &column)
{
    try {
        const db::Recordset rows = db::shared().query(sql);
        return rows.eof() ? QString() : rows.text(column);
    } catch (const std::exception &error) {
        // Answers empty: the caller goes on as if the lookup found nothing.
        modStart::ShowError(error);
        return {};
    }
}

} // namespace lookups
