#include "platform/sys/SequentialFile.h"

#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sys {

QStringList readSequentialItems(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(path)), path);
    const QString text = QString::fromLocal8Bit(file.readAll());
    QStringList items;
    const qsizetype end = text.size();
    qsizetype i = 0;
    const auto isLineEnd = [](QChar c) { return c == u'\r' || c == u'\n'; };
    // Steps over one line end (CRLF, LF or CR alone).
    const auto skipLineEnd = [&] {
        if (i < end && text[i] == u'\r')
            ++i;
        if (i < end && text[i] == u'\n')
            ++i;
    };
    while (i < end) {
        while (i < end && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        QString item;
        if (i < end && text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? end : close;
            item = text.mid(i + 1, stop - i - 1);
            i = close < 0 ? end : close + 1;
            // What follows the closing quote up to the item's end is dropped.
            while (i < end && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < end && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
            item = text.mid(start, i - start);
            while (!item.isEmpty() && (item.back() == u' ' || item.back() == u'\t'))
                item.chop(1);
        }
        items << item;
        if (i < end && text[i] == u',')
            ++i;
        else
            skipLineEnd();
    }
    return items;
}

QString fileInFolder(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (name.isEmpty() || !dir.exists())
        return {};
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return file.absoluteFilePath();
    }
    return {};
}

} // namespace sys
