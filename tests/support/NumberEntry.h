#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

/// Empties `box` as the nurse does, deleting (a number box that a refused
/// character left empty takes nothing until she deletes), then types
/// `text` into it key by key or pastes it whole; answers what the box then
/// holds.
inline QString enterNumber(QLineEdit *box, const QString &text, bool pasted)
{
    box->clear();
    QTest::keyClick(box, Qt::Key_Backspace);
    if (pasted) {
        QApplication::clipboard()->setText(text);
        box->paste();
    } else {
        QTest::keyClicks(box, text);
    }
    return box->text();
}

} // namespace testsupport
