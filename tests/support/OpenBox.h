#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLatin1String>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTest>

namespace testsupport {

/// What a nurse leaves in a number cell's entry box when she presses the
/// form's Save (Accept, Send) without Enter: typed over the value the box
/// offers, all selected.
struct OpenBox
{
    const char *what;
    const char *input;
    bool pasted;
    /// The save stops on the box; otherwise the line takes `input`.
    bool refused;
};

/// A refused typing left open (the box shows "12" marked), a paste refused
/// whole (the box still shows the offered value, marked), and a value typed
/// and left open, last, as it is the one saved.
inline QList<OpenBox> openBoxCases()
{
    return {
        {"a refused typing left open", "12abc", false, true},
        {"a paste refused whole", "1e5", true, true},
        {"a value typed and left open", "3", false, false},
    };
}

/// Types or pastes the case's text over the box's offered value, and leaves
/// it there: no Enter.
inline void leaveOpen(QLineEdit *box, const OpenBox &c)
{
    box->setFocus();
    box->selectAll();
    if (c.pasted) {
        QApplication::clipboard()->setText(QLatin1String(c.input));
        box->paste();
    } else {
        QTest::keyClicks(box, QLatin1String(c.input));
    }
}

/// Whether `said` is the save's refusal of the number cell of `row` named
/// `what` ("Please enter the quantity of row 1 as a whole number ...").
inline bool namesNumberCell(const QString &said, const QString &what, int row)
{
    return said.startsWith(QStringLiteral("Please enter the %1 of row %2 as ").arg(what).arg(row));
}

} // namespace testsupport
