#include "startup/clsParameters.h"

#include "platform/db/Connection.h"
#include "startup/modStartSettings.h"

#include <QHash>
#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcSettings, "station.settings")

enum class Rule {
    Flag,
    FlagDefaultOn,
    FlagAndNoRequestingGlobal,
    FlagAndMaintenanceMessage,
    AllowZeroOnHandGlobal,
    Number16,
    Number32,
    TextWhenNotEmpty,
    TextAlways,
    TextFromDescription,
    TextAsWord,
    SetByFlag,
};

struct KeyAction
{
    Rule rule;
    int index; // into the flags, numbers or texts, as the rule says
};

template <typename T> constexpr Rule numberRule()
{
    return sizeof(T) == 2 ? Rule::Number16 : Rule::Number32;
}

// Every key of the catalogue with what it does. Keys are unique, so finding
// a key here is the same as trying them one after the other.
const QHash<QString, KeyAction> &keyActions()
{
    static const QHash<QString, KeyAction> actions = [] {
        QHash<QString, KeyAction> map;
#define X(property, key, rule) map.insert(QStringLiteral(key), {Rule::rule, clsParameters::Flag_##property});
        CLSPARAMETERS_FLAGS(X)
#undef X
#define X(property, key, type, defaultValue, reset) \
    map.insert(QStringLiteral(key), {numberRule<type>(), clsParameters::Number_##property});
        CLSPARAMETERS_NUMBERS(X)
#undef X
#define X(property, key, defaultValue, rule) \
    if (Rule::rule != Rule::SetByFlag) \
        map.insert(QStringLiteral(key), {Rule::rule, clsParameters::Text_##property});
        CLSPARAMETERS_TEXTS(X)
#undef X
        // Sets no setting of its own: it overrides the hospital's
        // AllowZeroOnHand column, both ways.
        map.insert(QStringLiteral("NurseAllowZeroOnHand"), {Rule::AllowZeroOnHandGlobal, -1});
        return map;
    }();
    return actions;
}

// The settings table holds plain whole numbers; a fraction is rounded as the
// hospital's other programs round it (half to even). Anything else, or a
// number outside the setting's width, is refused.
bool toWholeNumber(const QString &text, Rule rule, qint32 &result)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    const double rounded = std::nearbyint(number);
    const double low = rule == Rule::Number16 ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
    const double high = rule == Rule::Number16 ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
    if (rounded < low || rounded > high)
        return false;
    result = qint32(rounded);
    return true;
}

} // namespace

void clsParameters::resetToDefaults()
{
#define X(property, key, rule) m_flags[Flag_##property] = Rule::rule == Rule::FlagDefaultOn;
    CLSPARAMETERS_FLAGS(X)
#undef X
#define X(property, key, type, defaultValue, reset) \
    if (std::string_view(#reset) == "Reset") \
        m_numbers[Number_##property] = defaultValue;
    CLSPARAMETERS_NUMBERS(X)
#undef X
#define X(property, key, defaultValue, rule) m_texts[Text_##property] = QStringLiteral(defaultValue);
    CLSPARAMETERS_TEXTS(X)
#undef X
}

bool clsParameters::applyRow(const db::Recordset &rows)
{
    const auto found = keyActions().constFind(rows.text(QStringLiteral("Field")));
    if (found == keyActions().constEnd())
        return true;
    const QString value = rows.text(QStringLiteral("value"));
    const bool one = value == QLatin1String("1");
    const KeyAction action = *found;

    switch (action.rule) {
    case Rule::Flag:
        if (one)
            m_flags[action.index] = true;
        break;
    case Rule::FlagDefaultOn:
        if (value == QLatin1String("0"))
            m_flags[action.index] = false;
        break;
    case Rule::FlagAndNoRequestingGlobal:
        if (one) {
            m_flags[action.index] = true;
            modStart::NoRequestingAfterFinalNotice = true;
        }
        break;
    case Rule::FlagAndMaintenanceMessage:
        if (one) {
            m_flags[action.index] = true;
            m_texts[Text_NurseMaintenanceMsg] = rows.text(QStringLiteral("Description"));
        }
        break;
    case Rule::AllowZeroOnHandGlobal:
        if (one)
            modStart::AllowZeroOnHand = true;
        else if (value == QLatin1String("0"))
            modStart::AllowZeroOnHand = false;
        break;
    case Rule::Number16:
    case Rule::Number32:
        if (!value.isEmpty()) {
            qint32 number = 0;
            if (!toWholeNumber(value, action.rule, number))
                return false;
            m_numbers[action.index] = number;
        }
        break;
    case Rule::TextWhenNotEmpty:
        if (!value.isEmpty())
            m_texts[action.index] = value;
        break;
    case Rule::TextAlways:
        m_texts[action.index] = value;
        break;
    case Rule::TextFromDescription:
        if (one)
            m_texts[action.index] = rows.text(QStringLiteral("Description"));
        break;
    case Rule::TextAsWord:
        if (one)
            m_texts[action.index] = QStringLiteral("True");
        break;
    case Rule::SetByFlag:
        break;
    }
    return true;
}

db::Sql clsParameters::ParameterRowsQuestion()
{
    return db::Sql(QStringLiteral("select * from STATION..tbNurseSetup where status = ?"), {QStringLiteral("1")});
}

db::Recordset clsParameters::ReadParameterRows()
{
    return db::shared().query(ParameterRowsQuestion());
}

void clsParameters::LoadParameters()
{
    // Read before anything is reset: a read the database does not answer
    // leaves the settings as they were.
    LoadParameters(ReadParameterRows());
}

void clsParameters::LoadParameters(db::Recordset rows)
{
    resetToDefaults();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (!applyRow(rows)) {
            // One mistyped number must not cost the station every setting
            // after it: this row is left out and the IT staff find it here.
            // The value itself stays out of the log: a setting may hold a code.
            qCWarning(lcSettings).noquote() << "Named setting" << rows.text(QStringLiteral("Field"))
                                            << "skipped: its value is not a whole number that fits.";
        }
    }
}
