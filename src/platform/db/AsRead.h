#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {

/// The rows a save writes back, declared by what they are: the kit writes
/// the question that reads them (and the lock it is read under inside the
/// save), so that no window writes a held question or a lock hint of its
/// own.
///
///     db::HeldRows{.subject = QStringLiteral("The patient's height and weight entry"),
///                  .table = QStringLiteral("PATIENT_DATA..tbPatientHistory"),
///                  .columns = {QStringLiteral("Height"), QStringLiteral("Weight")},
///                  .where = QStringLiteral("IDNum = ?"), .values = {idNum}}
///
/// `columns` are select-list items (an alias's column, "D.Description AS
/// DietName"); `alias` names `table` in them and `joins` (fixed text, never
/// input) adds the tables a description is read from; `where` is fixed text
/// whose values are bound. `who`/`when` name the columns among `columns`
/// that record who wrote a row and when, where the rows record it.
struct HeldRows
{
    QString subject;
    QString table;
    QStringList columns;
    QString where;
    QVariantList values = {};
    QString alias = {};
    QString joins = {};
    QString who = {};
    QString when = {};

    /// The question that reads the rows: the read her boxes are filled from
    /// and the one asked again inside the save, under the rows' lock. Its
    /// last column (kRowDigestColumn) is each row's digest, computed by the
    /// database itself (rowDigest()).
    Sql question() const;
    /// The same rows read under the same lock, without the digest column:
    /// for a statement that writes from the rows it reads (a counter's next
    /// number taken under the lock of its last one).
    Sql lockedRead() const;

    /// The digest of one row as the database computes it: SHA-256 over the
    /// row's columns, each as the server's own text of it (NVARCHAR(MAX),
    /// style 126: a date in ISO form with its milliseconds), quoted so that
    /// no text runs into the next, NULL told apart from empty; 64 hex
    /// digits (CHAR(64)).
    QString rowDigest() const;
};

/// The column in which HeldRows::question() answers each row's digest.
inline const QString kRowDigestColumn = QStringLiteral("HeldRowDigest");

/// What a window read of the rows one of its saves writes back over: the
/// question that reads them and the rows it answered when the window read
/// them.
///
/// Declared as HeldRows, what is held is one digest of the rows: the
/// database gives each row's digest with the row (HeldRows::rowDigest()),
/// and the rows' digest is theirs sorted, joined by "," and hashed again
/// (SHA-256 of the text as the server holds an nvarchar, in upper-case hex),
/// so it does not depend on the order the rows come in. Inside the save the
/// database computes the same digest over the question asked again under
/// the rows' lock (digestQuestion()) and compares it with the one held: a
/// 64-digit text. Nothing read goes back to be compared as a value of the
/// client's type, so a long text (which the driver would bind as ntext, a
/// type the server cannot compare), a text or ntext column, or a datetime
/// with milliseconds (bound as datetime2, which differs from the stored
/// value) compares exactly as stored, on the server as on the stand-in. A ward has several computers: another station may store over the
/// same rows between her opening and her Save. The save carries this as a
/// check of its batch (Batch::refuseUnlessAsRead): inside its transaction,
/// under the rows' update lock, the question is asked again, and rows that
/// are no longer what she saw refuse the save before it writes anything.
///
/// The question (HeldRows::question()) is a SELECT of the columns the save
/// writes back (and the stamp of who wrote them and when, where the rows
/// record it), keyed to the patient or the entry, with no ORDER BY: on the
/// server it is read inside the save as a derived table, under the update
/// lock of its table, so that no other station writes the rows between the
/// check and the save's own statements.
///
///     const db::HeldRows profile{.subject = QStringLiteral("The patient's profile"),
///                                .table = QStringLiteral("PATIENT_DATA..tbPatientProfile"),
///                                .columns = {QStringLiteral("Allergy"), QStringLiteral("UpdatedBy"),
///                                            QStringLiteral("UpdatedOn")},
///                                .where = QStringLiteral("IDNum = ?"), .values = {idNum},
///                                .who = QStringLiteral("UpdatedBy"), .when = QStringLiteral("UpdatedOn")};
///     const db::Recordset rows = m_work.readAsRead(m_save, db::AsRead(profile));   // asked, and held for m_save
class AsRead
{
public:
    AsRead() = default;
    /// `subject` names what was read in the nurse's words ("The patient's
    /// profile"); `answered` is what `question` answered when the window
    /// read it. Rows given so are told (changedWords()), never held: a
    /// save holds only rows declared as HeldRows, checked by their digest
    /// (Batch::refuseUnlessAsRead refuses any other).
    AsRead(QString subject, Sql question, const Recordset &answered);

    /// The rows declared by what they are (HeldRows), not asked yet.
    explicit AsRead(const HeldRows &rows);
    /// The rows declared by what they are, as `answered` (their question,
    /// asked in the opening's own batch).
    AsRead(const HeldRows &rows, const Recordset &answered);
    /// One entry declared by its key (`rows`), held as the row `row` of
    /// `list` showed it: the list was read with the question of the same
    /// table and columns (HeldRows::question()), so its rows carry the
    /// database's digest of each.
    AsRead(const HeldRows &rows, const Recordset &list, int row);
    /// `read` as it answered `answered` (its question asked again): held by
    /// the digests `answered` carries.
    AsRead(const AsRead &read, const Recordset &answered);

    /// Names the columns of the question's rows that record who wrote a row
    /// and when, so that the nurse is told by whom and when it changed.
    AsRead &stampedBy(QString whoColumn, QString whenColumn);

    const QString &subject() const { return m_subject; }
    const Sql &question() const { return m_question; }
    const QList<QVariantList> &rows() const { return m_rows; }
    const QStringList &columns() const { return m_columns; }
    bool isEmpty() const { return m_question.text().isEmpty(); }

    /// Whether the database compares a digest of the rows (declared as
    /// HeldRows) rather than the rows' values.
    bool comparesDigest() const { return m_comparesDigest; }
    /// The digest of the rows held (comparesDigest()).
    const QString &digest() const { return m_digest; }
    /// The question that answers the digest of the rows as they stand now,
    /// computed by the database over the question (asked under its lock):
    /// one row, one 64-digit value.
    Sql digestQuestion() const;
    /// The rows' digest from the digests of the rows: sorted, joined by ","
    /// and hashed as the database hashes an nvarchar.
    static QString combinedDigest(QStringList rowDigests);

    /// Whether `now` (the question asked again) answers the rows held: by
    /// their digests where the rows were declared as HeldRows; otherwise as
    /// the server compares values (text without regard to case or trailing
    /// blanks, numbers by value, dates by instant, null equal to null), the
    /// rows in any order.
    bool sameAs(const Recordset &now) const;

    /// The words the save is refused in when the rows changed: the subject,
    /// that it changed at another station, nothing saved.
    QString refusal() const;
    /// The words told to the nurse, with who changed the rows and when
    /// where `now` (the rows as they stand) records it.
    QString changedWords(const Recordset &now) const;

private:
    /// A question not asked yet (the HeldRows forms).
    AsRead(QString subject, Sql question);
    void holdDigests(const Recordset &answered, int onlyRow = -1);
    /// The rows of `now` that none of the held rows is, each held once.
    QList<qsizetype> changedRows(const Recordset &now) const;

    QString m_subject;
    Sql m_question;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    bool m_comparesDigest = false;
    QStringList m_rowDigests;
    QString m_digest;
    QString m_whoColumn;
    QString m_whenColumn;
};

/// Whether `now` answers `held` (AsRead::sameAs): as many rows, each the
/// same as one held row, in any order.
bool sameRows(const QList<QVariantList> &held, const Recordset &now);

/// Whether two values read from the database are equal as the server's
/// comparison takes them (see AsRead::sameAs).
bool sameStoredValue(const QVariant &a, const QVariant &b);

} // namespace db
