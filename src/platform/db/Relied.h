#pragma once

#include "platform/db/AsRead.h"
#include "platform/db/Recordset.h"

#include <QString>

#include <functional>
#include <optional>

namespace db {

/// A condition a save relies on, declared once beside the save
/// (ui::WindowWork::relyOn): the patient's state it writes for (admitted,
/// not discharged, no final discharge order sent, the room its lines are
/// priced by) or a limit it must stay within (doses left, stock on hand,
/// quantity issued, the credit line, an exam already pending). A ward has
/// several computers: what she saw when the window opened, or at her Save's
/// first checks, may no longer stand when the save writes. So the condition
/// is asked at the head of every run of the save, inside its transaction,
/// under the rows' lock (the kit writes the question, HeldRows::question()),
/// before anything is written, and refuses the save in the window's words.
///
///     db::Relied::unlessFound({.subject = QStringLiteral("The admission"),
///                              .table = QStringLiteral("PATIENT_DATA..tbPatient"),
///                              .columns = {QStringLiteral("IDNum")},
///                              .where = QStringLiteral("IDNum = ? AND DcrDate IS NULL"), .values = {idNum}},
///                             QStringLiteral("This patient has been discharged."));
///     db::Relied::limit(doses, [need](const db::Recordset &now) -> std::optional<QString> {
///         const double left = now.value(0, QStringLiteral("Left")).toDouble();
///         if (left >= need)
///             return std::nullopt;
///         return QStringLiteral("Only %1 doses are left.").arg(left);
///     });
class Relied
{
public:
    enum class Kind {
        UnlessFound, ///< refused unless the rows exist
        IfFound,     ///< refused when the rows exist
        Limit        ///< judged on the rows as they stand under the lock
    };
    /// The judge of a limit: the refusal's words (naming the number as it
    /// stands now), or nothing when the save may go on.
    using Judge = std::function<std::optional<QString>(const Recordset &now)>;

    /// The save is refused in `words` unless `rows` exist.
    static Relied unlessFound(HeldRows rows, QString words);
    /// The save is refused in `words` when `rows` exist.
    static Relied ifFound(HeldRows rows, QString words);
    /// The save is refused in the words `crossed` answers for `rows` as
    /// they stand inside the save.
    static Relied limit(HeldRows rows, Judge crossed);

    Kind kind() const { return m_kind; }
    const HeldRows &rows() const { return m_rows; }
    /// The words of an unlessFound or ifFound condition.
    const QString &words() const { return m_words; }
    /// The question asked inside the save, under the rows' lock.
    Sql question() const { return m_rows.question(); }
    /// A limit's refusal for the rows `now`; nothing for the other kinds.
    std::optional<QString> crossed(const Recordset &now) const;

private:
    Relied(Kind kind, HeldRows rows, QString words, Judge crossed);

    Kind m_kind = Kind::UnlessFound;
    HeldRows m_rows;
    QString m_words;
    Judge m_crossed;
};

} // namespace db
