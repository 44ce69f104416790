#pragma once

#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

/// A stand-in file with one table of notes (STATION..tbNote: IDNum,
/// Remarks), its command timeout short (1 s) so that a statement runs out
/// of time, or out of patience with another program's lock, quickly.
class NoteFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_connection.setCommandTimeout(1);
        m_connection.open(db::ConnectionSettings::sqlite(file()));
        m_connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT COLLATE NOCASE, Remarks TEXT)"));
    }

    QString file() const { return m_dir.filePath(QStringLiteral("station.sqlite")); }

    QTemporaryDir m_dir;
    db::Connection m_connection;
};

} // namespace testsupport
