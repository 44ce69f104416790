#include "platform/db/SqlRequest.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {

bool isPlainName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*((\\.|\\.\\.|\\.dbo\\.)[A-Za-z_][A-Za-z0-9_]*)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString procedureCallText(const QString &fullName, int argumentCount)
{
    if (!isPlainName(fullName))
        throw DbError(QStringLiteral("Not a procedure name: %1").arg(fullName), QStringLiteral("callProcedure"));
    QStringList marks;
    for (int i = 0; i < argumentCount; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("EXEC %1 %2").arg(fullName, marks.join(QStringLiteral(", "))).trimmed();
}

QString batchOptions()
{
    return QStringLiteral("SET NOCOUNT ON;\n");
}

Sql joinedRequest(const QList<Sql> &parts)
{
    const qsizetype options = batchOptions().size();
    Sql request;
    for (const Sql &part : parts) {
        const QString text = request.text().isEmpty() ? part.text() : part.text().mid(options);
        request.add(text, part.values());
    }
    return request;
}

} // namespace db
