#pragma once

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace testsupport {

/// The text of a file of the tree ("" when it cannot be read).
inline QString treeFileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// "Suite.Case" of each TEST_F (or TEST_P) of the .cpp files under `testsFolder` whose
/// body holds one of `calls`: the tests that really run a sweep a table
/// names.
inline QSet<QString> testsWhoseBodyHolds(const QString &testsFolder, const QStringList &calls)
{
    static const QRegularExpression test(QStringLiteral(R"(^TEST_[FP]\((\w+),\s*(\w+)\))"), QRegularExpression::MultilineOption);
    QSet<QString> found;
    QDirIterator it(testsFolder, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = treeFileText(it.next());
        QList<QRegularExpressionMatch> tests;
        for (auto match = test.globalMatch(text); match.hasNext();)
            tests << match.next();
        for (qsizetype i = 0; i < tests.size(); ++i) {
            const qsizetype end = i + 1 < tests.size() ? tests[i + 1].capturedStart() : text.size();
            const QStringView body = QStringView(text).mid(tests[i].capturedEnd(), end - tests[i].capturedEnd());
            for (const QString &call : calls) {
                if (body.contains(call)) {
                    found.insert(tests[i].captured(1) + u'.' + tests[i].captured(2));
                    break;
                }
            }
        }
    }
    return found;
}

} // namespace testsupport
