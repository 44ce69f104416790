// The list files beside the program, read item by item as the older
// programs' sequential input read them, and found whatever the case of
// their names.

#include "platform/db/DbError.h"
#include "platform/sys/SequentialFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SequentialFileTest, ReadsTheItemsOfAListFile)
{
    struct Case
    {
        const char *what;
        QByteArray text;
        QStringList items;
    };
    const Case cases[] = {
        {"one a line, CRLF", "tbA\r\ntbB\r\n", {"tbA", "tbB"}},
        {"the last line without its end", "tbA\ntbB", {"tbA", "tbB"}},
        {"a comma ends an item", "tbA,tbB\r\ntbC", {"tbA", "tbB", "tbC"}},
        {"blanks around an item", "   tbA  \r\n\ttbB", {"tbA", "tbB"}},
        {"quotes removed, their comma and blanks kept", "\" tb A, B \"\r\n\"tbC\",tbD", {" tb A, B ", "tbC", "tbD"}},
        {"an empty line is an empty item", "tbA\r\n\r\ntbB\r\n", {"tbA", "", "tbB"}},
        {"an empty file has none", "", {}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("list.ini"));
        QFile file(path);
        // Opening truncates the file, because the cases share one list.ini and a longer text
        // before would otherwise leave its tail behind the new one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        EXPECT_EQ(sys::readSequentialItems(path), c.items);
    }
    // A missing file is an error, unlike an empty one, which the last case above reads as no
    // items.
    EXPECT_THROW(sys::readSequentialItems(dir.filePath(QStringLiteral("none.ini"))), db::DbError);
}

TEST(SequentialFileTest, FindsAFileInItsFolderWhateverTheCaseAndNothingOutside)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    const QString program = dir.filePath(QStringLiteral("program"));
    // The unnamed QFile is destroyed at the end of the statement, which closes it and leaves an
    // empty file on disk.
    QFile(program + QStringLiteral("/spStation.INI")).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("outside.ini"))).open(QIODevice::WriteOnly);
    // The answer carries the spelling on disk, spStation.INI, not the one asked for, so it also
    // opens where file names are case sensitive.
    EXPECT_EQ(sys::fileInFolder(program, QStringLiteral("SPSTATION.ini")), QDir(program).absoluteFilePath(QStringLiteral("spStation.INI")));
    // The file does exist, so the empty answer comes from the name leading out of the folder, not
    // from a failed search.
    EXPECT_EQ(sys::fileInFolder(program, QStringLiteral("../outside.ini")), QString());
    EXPECT_EQ(sys::fileInFolder(program, QStringLiteral("tbSTATION.ini")), QString());
}

} // namespace
