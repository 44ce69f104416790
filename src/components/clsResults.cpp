/*
 * Fetches the released results of one admission, with the kind choosing between a laboratory query
 * and one imaging query shared by three result tables. Class_Terminate marks the component as
 * ended and lets go of its connection.
 */
#include "components/clsResults.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace {
constexpr ComponentMember kResultsMembers[] = {
    {"Class_Terminate", InvokeMethod},
    {"GetResults", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsResults::members() const
{
    return kResultsMembers;
}

void clsResults::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}

db::Recordset clsResults::GetResults(const QString &connectionString, const QString &idNum, const QString &kind)
{
    Q_UNUSED(connectionString);
    // A connection set on the component takes precedence over the shared one; the connection text
    // plays no part.
    db::Connection &connection = this->connection() ? *this->connection() : db::shared();
    if (kind == QLatin1String("4")) {
        // Grouping folds the result rows of one exam in a request into a single row bearing the
        // latest result date. The outer join keeps results whose request has no logbook entry,
        // with '' for the exam and the slip.
        return connection.query(QStringLiteral(
            "SELECT R.RequestNum, MAX(R.ResultDate) AS Resultdate, isnull(L.ExamID, '') AS LabExamID, "
            "R.ExamName AS LabExam, R.Section AS SectionName, isnull(L.ChargeSlip, '') AS Reference, "
            "'' AS Remarks, 'RELEASED' AS Status "
            "FROM LABORATORY..tbLabResults R LEFT OUTER JOIN LABORATORY..TBLABLOGBOOK L ON L.RequestNum = R.RequestNum "
            "WHERE R.IDNum = ? "
            "GROUP BY R.RequestNum, R.ExamName, R.Section, L.ExamID, L.ChargeSlip "
            "ORDER BY MAX(R.ResultDate), R.RequestNum, R.ExamName"),
            {idNum});
    }
    // The result table of each imaging kind.
    static const struct
    {
        const char *kind;
        const char *table;
    } kTables[] = {{"1", "RADIOLOGY..tbXRResult"}, {"2", "RADIOLOGY..tbUlResult"}, {"3", "RADIOLOGY..tbCTResult"}};
    for (const auto &entry : kTables) {
        if (kind != QLatin1String(entry.kind))
            continue;
        // A bound parameter can stand for a value but not for a table name, so the table is
        // written into the text from kTables, while the admission number is bound. Results without
        // a matching doctor still appear, with null names.
        return connection.query(
            QStringLiteral("SELECT R.Requestnum AS [TRANS. NO], R.ExamName AS [EXAM. NAME], R.TransDate AS [TRANS. DATE], "
                           "R.ResultDate AS [RESULT DATE], D.LastName AS [DR. LASTNAME], D.FirstName AS [DR. FIRSTNAME], "
                           "D.MiddleName AS [DR. MiddleName], R.Interpretation "
                           "FROM %1 R LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = R.RadiologistID "
                           "WHERE R.IDNum = ? ORDER BY R.TransDate, R.Requestnum")
                .arg(QLatin1String(entry.table)),
            {idNum});
    }
    // Kinds are compared exactly, so even "1" with a space beside it ends here.
    throw db::DbError(QStringLiteral("clsResults.GetResults: unknown kind \"%1\".").arg(kind));
}
