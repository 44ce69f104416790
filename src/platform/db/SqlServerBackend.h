#pragma once

#include "platform/db/Backend.h"

namespace db {

/// The hospital's SQL Server over ODBC: the program's T-SQL goes as it is,
/// a procedure is called as "EXEC name ?, ?", transactions are BEGIN / SAVE /
/// COMMIT / ROLLBACK TRANSACTION sent on an autocommit connection, a counter
/// answers through a variable, and a statement's
/// answer is the last of the results it sends (a procedure may send row
/// counts and several result sets).
class SqlServerBackend final : public Backend
{
public:
    using Backend::Backend;

    Recordset run(const Sql &sql, int *rowsAffected, QList<Recordset> *results = nullptr) override;
    Recordset callProcedure(const QString &fullName, const QVariantList &args) override;
    Recordset runSaveRequest(const QList<BatchStatement> &request, QList<Recordset> *results = nullptr) override;
    QString currentDatabase() override;
    void restoreCurrentDatabase(const QString &name) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    void savePoint(const QString &name) override;
    void releaseSavePoint(const QString &name) override;
    void rollbackToSavePoint(const QString &name) override;
    EngineTransaction engineTransaction() override;

    QString counterStatement(const QString &table, const QString &column, const QString &where) const override;

    void setCommandTimeout(int seconds) override;

    /// What bounds the server's wait for another session's lock.
    static QString lockTimeoutStatement(int seconds);

protected:
    Recordset results(QSqlQuery &query) override;
    void opened(const ConnectionSettings &settings) override;
    void prepared(QSqlQuery &query) override;
    DbError::Fault faultOf(int nativeCode, const QString &text) const override;

private:
    int m_commandTimeout = 30;
};

} // namespace db
