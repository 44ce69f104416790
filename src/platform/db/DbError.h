#pragma once

#include <QString>
#include <stdexcept>

namespace db {

/// An error raised by the database layer or by code that traps nothing and
/// passes its failure to the nearest caller with a handler. `description()`
/// is what the common error box shows; `source()` says where it happened.
class DbError : public std::runtime_error
{
public:
    /// The server's number of an error that a procedure raised itself
    /// (RAISERROR with a text, or a message of the hospital's own, numbered
    /// from here up): the procedure refused and says why in words meant for
    /// the nurse, having written nothing.
    static constexpr int kRaisedByProcedure = 50000;

    explicit DbError(const QString &description, const QString &source = {}, int number = 0)
        : std::runtime_error(description.toStdString()),
          m_description(description), m_source(source), m_number(number)
    {
    }

    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    int number() const { return m_number; }
    bool raisedByProcedure() const { return m_number >= kRaisedByProcedure; }

private:
    QString m_description;
    QString m_source;
    int m_number;
};

} // namespace db
