#include "platform/ui/NumberBox.h"

#include <QLineEdit>
#include <QLocale>
#include <QValidator>

#include <cmath>

namespace ui {

namespace {

double limitOf(EntryBound bound)
{
    return bound == EntryBound::Amount ? entryLimits().amount : entryLimits().quantity;
}

/// The box's side of the rule: what may stand in it while it is typed.
class NumberValidator final : public QValidator
{
public:
    NumberValidator(const NumberRule &rule, QObject *parent) : QValidator(parent), m_rule(rule) {}

    State validate(QString &input, int &) const override
    {
        return mayBecomeNumber(input, m_rule) ? Acceptable : Invalid;
    }

private:
    NumberRule m_rule;
};

} // namespace

bool mayBecomeNumber(const QString &text, const NumberRule &rule)
{
    qsizetype point = -1;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == u'.' && point < 0 && rule.decimals > 0)
            point = at;
        else if (c < u'0' || c > u'9')
            return false;
    }
    // A count that starts at 1 has no leading zero: "0" and "05" are no
    // way of writing one.
    if (!rule.zero && text.startsWith(u'0'))
        return false;
    if (point >= 0 && text.size() - point - 1 > rule.decimals)
        return false;
    // fitsBound holds an amount to two decimals and says nothing of the
    // rule's own: only its whole digits are asked.
    return fitsBound(point >= 0 ? text.left(point) : text, rule.bound);
}

bool isNumberWithin(const QString &text, const NumberRule &rule)
{
    if (text.isEmpty() || text == u"." || !mayBecomeNumber(text, rule))
        return false;
    const double value = text.toDouble();
    return value >= (rule.zero ? 0.0 : 1.0) && value <= limitOf(rule.bound);
}

QString describe(const NumberRule &rule)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const double limit = limitOf(rule.bound);
    const bool whole = limit == std::floor(limit);
    const QString to = english.toString(limit, 'f', whole ? 0 : 2);
    const QString from = rule.zero ? QStringLiteral("0") : QStringLiteral("1");
    if (rule.decimals == 0)
        return QStringLiteral("a whole number from %1 to %2").arg(from, to);
    return QStringLiteral("a number from %1 to %2 with at most %3")
        .arg(from, to, rule.decimals == 1   ? QStringLiteral("one decimal")
                       : rule.decimals == 2 ? QStringLiteral("two decimals")
                                            : QStringLiteral("%1 decimals").arg(rule.decimals));
}

void holdToNumbers(QLineEdit &box, const NumberRule &rule)
{
    box.setValidator(new NumberValidator(rule, &box));
}

} // namespace ui
