#include "StatementFloor.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace bench {

namespace {

sqlite3 *handleOf(db::Connection &connection)
{
    const QVariant handle = connection.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("the floor needs a stand-in on SQLite");
    return *static_cast<sqlite3 *const *>(handle.data());
}

/// Whether a statement text reads rows: its first word, past comments and
/// blanks, is SELECT, WITH or VALUES. A transaction's BEGIN or SAVEPOINT also
/// leaves the database as it is, but is no part of the work to compare.
bool reads(const char *text)
{
    const char *at = text;
    for (;;) {
        while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')
            ++at;
        if (at[0] == '-' && at[1] == '-') {
            while (*at && *at != '\n')
                ++at;
            continue;
        }
        if (at[0] == '/' && at[1] == '*') {
            const char *end = std::strstr(at + 2, "*/");
            at = end ? end + 2 : at + std::strlen(at);
            continue;
        }
        break;
    }
    for (const char *word : {"SELECT", "WITH", "VALUES"}) {
        const std::size_t length = std::strlen(word);
        if (sqlite3_strnicmp(at, word, int(length)) == 0)
            return true;
    }
    return false;
}

} // namespace

StatementFloor::~StatementFloor()
{
    clear();
}

void StatementFloor::clear()
{
    for (sqlite3_stmt *statement : m_prepared)
        sqlite3_finalize(statement);
    m_prepared.clear();
    m_texts.clear();
}

int StatementFloor::traced(unsigned event, void *context, void *statement, void *text)
{
    auto *floor = static_cast<StatementFloor *>(context);
    auto *running = static_cast<sqlite3_stmt *>(statement);
    // A trigger's statements are reported under the statement that fired
    // it, with a comment for text: they are part of that statement's work.
    if (event != SQLITE_TRACE_STMT || std::strcmp(static_cast<const char *>(text), sqlite3_sql(running)) != 0)
        return 0;
    if (!sqlite3_stmt_readonly(running) || !reads(sqlite3_sql(running)))
        return 0;
    if (char *expanded = sqlite3_expanded_sql(running)) {
        floor->m_texts.emplace_back(expanded);
        sqlite3_free(expanded);
    }
    return 0;
}

int StatementFloor::capture(db::Connection &connection, const std::function<void()> &step)
{
    clear();
    m_handle = handleOf(connection);
    sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementFloor::traced, this);
    try {
        step();
    } catch (...) {
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    for (const QByteArray &text : m_texts) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            const std::string message = std::string("the floor cannot prepare a statement: ") + sqlite3_errmsg(m_handle);
            sqlite3_finalize(statement);
            clear();
            throw std::runtime_error(message);
        }
        m_prepared.push_back(statement);
    }
    return statements();
}

qint64 StatementFloor::run()
{
    qint64 rows = 0;
    for (sqlite3_stmt *statement : m_prepared) {
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < columns; ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        }
        sqlite3_reset(statement);
    }
    return rows;
}

} // namespace bench
