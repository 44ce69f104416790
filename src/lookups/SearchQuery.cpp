/*
 * Walks a query template once from left to right and rebuilds it as a statement with bound values.
 * Text outside quotes gathers in a buffer that is flushed to the statement before each closed
 * literal or together with a bare placeholder, so that pieces and values keep the order of the
 * template.
 */
#include "lookups/SearchQuery.h"

#include "platform/db/LikeText.h"

namespace lookups {

namespace {

const QString placeholder = QStringLiteral("##");

/// One literal of the template, its quotes removed (doubled quotes kept as
/// written), rewritten with the text bound at each placeholder.
void appendLiteral(const QString &content, const QString &searchText, db::Sql &sql)
{
    // '%##%' splits into "%" and "%" and becomes '%' + ? + '%'; '##' splits into two empty parts,
    // which are left out, so that just ? remains.
    const QStringList parts = content.split(placeholder);
    if (parts.size() == 1) {
        sql.add(QLatin1Char('\'') + content + QLatin1Char('\''));
        return;
    }
    QStringList pieces;
    QVariantList values;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            pieces << QStringLiteral("?");
            values << searchText;
        }
        if (!parts.at(i).isEmpty())
            pieces << QLatin1Char('\'') + parts.at(i) + QLatin1Char('\'');
    }
    sql.add(pieces.join(QStringLiteral(" + ")), values);
}

} // namespace

db::Sql bindSearchText(const QString &queryTemplate, const QString &searchText)
{
    db::Sql sql;
    QString plain;
    int i = 0;
    const int n = int(queryTemplate.size());
    while (i < n) {
        const QChar c = queryTemplate.at(i);
        if (c == u'\'') {
            // A literal runs to the next quote that is not doubled.
            int end = i + 1;
            QString content;
            while (end < n) {
                if (queryTemplate.at(end) == u'\'') {
                    if (end + 1 < n && queryTemplate.at(end + 1) == u'\'') {
                        // Both quotes are kept, since the content is later put between quotes
                        // again as it stands.
                        content += QStringLiteral("''");
                        end += 2;
                        continue;
                    }
                    break;
                }
                content += queryTemplate.at(end);
                ++end;
            }
            if (end >= n) {
                // An unclosed quote: the server reports the statement as written.
                plain += queryTemplate.mid(i);
                break;
            }
            // Must be read before the buffer is cleared: it holds the text since the last literal
            // or placeholder, so a literal gets the escaped text only directly after LIKE.
            const bool likePattern = plain.trimmed().endsWith(QLatin1String("like"), Qt::CaseInsensitive);
            sql.add(plain);
            plain.clear();
            appendLiteral(content, likePattern ? db::likeText(searchText) : searchText, sql);
            i = end + 1;
            continue;
        }
        if (queryTemplate.mid(i, placeholder.size()) == placeholder) {
            sql.add(plain + QStringLiteral("?"), {searchText});
            plain.clear();
            i += int(placeholder.size());
            continue;
        }
        plain += c;
        ++i;
    }
    sql.add(plain);
    return sql;
}

} // namespace lookups
