#include "platform/ui/NumberKind.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

HospitalLimits &hospitalLimitsInForce()
{
    static HospitalLimits limits;
    return limits;
}

VitalSignLimits &vitalSignLimitsInForce()
{
    static VitalSignLimits limits;
    return limits;
}

/// More whole digits than a double holds exactly are no number a nurse
/// means; twenty digits never become a value near the limit.
constexpr int kMostWholeDigits = 15;

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

/// The kind as it reads now: a fraction kind takes fractions and two
/// decimals only where the hospital allows them.
struct Reading
{
    int decimals = 0;
    bool thousands = false;
    bool fraction = false;
    double step = 0;
    double min = 0;
    double max = 0;
    bool leadingZeros = false;
};

Reading readingOf(const NumberKind &kind)
{
    Reading reading{kind.decimals, kind.thousands, false, kind.step, minOf(kind), maxOf(kind), kind.leadingZeros};
    if (kind.fraction && hospitalLimits().fractions) {
        reading.fraction = true;
        reading.decimals = std::max(kind.decimals, 2);
    }
    return reading;
}

/// A text cut into the parts of a number, complete or still being typed.
struct Parts
{
    QString whole;      // the whole digits, without separators
    int lastGroup = -1; // digits after the last separator; -1: none typed
    bool point = false;
    QString decimals;
    bool fraction = false;
    QString numerator, denominator;
};

/// The parts of `text` (no blanks), or nullopt when no number of the kind
/// is written so, however it goes on.
std::optional<Parts> partsOf(const QString &text, const Reading &kind)
{
    Parts parts;
    if (text.contains(u'/')) {
        const qsizetype slash = text.indexOf(u'/');
        parts.fraction = true;
        parts.numerator = text.left(slash);
        parts.denominator = text.mid(slash + 1);
        if (!kind.fraction || parts.numerator.isEmpty() || !allDigits(parts.numerator)
            || !allDigits(parts.denominator) || parts.numerator.size() > kMostWholeDigits
            || parts.denominator.size() > kMostWholeDigits)
            return std::nullopt;
        return parts;
    }
    QString whole = text;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        if (kind.decimals == 0)
            return std::nullopt;
        parts.point = true;
        parts.decimals = text.mid(point + 1);
        whole = text.left(point);
        if (!allDigits(parts.decimals) || parts.decimals.size() > kind.decimals)
            return std::nullopt;
    }
    if (whole.contains(u',')) {
        if (!kind.thousands)
            return std::nullopt;
        const QStringList groups = whole.split(u',');
        for (qsizetype at = 0; at < groups.size(); ++at) {
            const QString &group = groups.at(at);
            const bool first = at == 0, last = at == groups.size() - 1;
            if (!allDigits(group) || (first && (group.isEmpty() || group.size() > 3))
                || (!first && !last && group.size() != 3) || (last && !first && group.size() > 3))
                return std::nullopt;
        }
        parts.lastGroup = int(groups.last().size());
        // A point closes the whole part: its last group is complete.
        if (parts.point && parts.lastGroup != 3)
            return std::nullopt;
        whole.remove(u',');
    }
    if (!allDigits(whole) || whole.size() > kMostWholeDigits)
        return std::nullopt;
    // A kind that reads padded figures takes "007" as seven; without
    // separators only, which never pad.
    if (kind.leadingZeros && parts.lastGroup < 0) {
        while (whole.size() > 1 && whole.startsWith(u'0'))
            whole.remove(0, 1);
    }
    // "05" is no way of writing five, and "0,500" none of five hundred.
    if (whole.size() > 1 && whole.startsWith(u'0'))
        return std::nullopt;
    parts.whole = whole;
    return parts;
}

bool onStep(double value, double step)
{
    if (step <= 0)
        return true;
    const double steps = value / step;
    return std::fabs(steps - std::round(steps)) < 1e-9;
}

bool within(double value, const Reading &kind)
{
    return value >= kind.min - 1e-9 && value <= kind.max + 1e-9 && onStep(value, kind.step);
}

/// Whether some value in [lo, hi] (hi excluded when `open`) lies in the
/// kind's range.
bool meets(double lo, double hi, bool open, const Reading &kind)
{
    if (lo > kind.max + 1e-9)
        return false;
    return open ? hi > kind.min + 1e-9 : hi >= kind.min - 1e-9;
}

QString wordsOf(double value, int decimals)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString text = english.toString(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString decimalsInWords(int decimals)
{
    switch (decimals) {
    case 1:
        return QStringLiteral("one decimal");
    case 2:
        return QStringLiteral("two decimals");
    case 4:
        return QStringLiteral("four decimals");
    default:
        return QStringLiteral("%1 decimals").arg(decimals);
    }
}

QString withArticle(const QString &noun)
{
    const bool vowel = !noun.isEmpty() && QStringLiteral("aeiou").contains(noun.at(0));
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
}

} // namespace

void setHospitalLimits(const HospitalLimits &limits)
{
    hospitalLimitsInForce() = limits;
}

const HospitalLimits &hospitalLimits()
{
    return hospitalLimitsInForce();
}

void setVitalSignLimits(const VitalSignLimits &limits)
{
    vitalSignLimitsInForce() = limits;
}

const VitalSignLimits &vitalSignLimits()
{
    return vitalSignLimitsInForce();
}

double maxOf(const NumberKind &kind)
{
    if (kind.maxFromHospital)
        return kind.maxFromHospital();
    if (kind.fromHospitalQuantity)
        return std::floor(hospitalLimits().quantity);
    if (kind.fromHospitalAmount)
        return kind.decimals == 0 ? std::floor(hospitalLimits().amount) : hospitalLimits().amount;
    return kind.max;
}

double minOf(const NumberKind &kind)
{
    if (kind.minFromHospital)
        return kind.minFromHospital();
    if (kind.fraction && hospitalLimits().fractions)
        return std::min(kind.min, 0.01);
    return kind.min;
}

std::optional<double> numberOf(const QString &text, const NumberKind &kind)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const Reading reading = readingOf(kind);
    if (kind.length > 0) {
        if (typed.size() > kind.length || !allDigits(typed))
            return std::nullopt;
        const double value = typed.toDouble();
        return within(value, reading) ? std::optional(value) : std::nullopt;
    }
    const std::optional<Parts> parts = partsOf(typed, reading);
    if (!parts)
        return std::nullopt;
    double value = 0;
    if (parts->fraction) {
        const double denominator = parts->denominator.toDouble();
        if (parts->denominator.isEmpty() || denominator == 0)
            return std::nullopt;
        value = parts->numerator.toDouble() / denominator;
    } else {
        if ((parts->lastGroup >= 0 && parts->lastGroup != 3) || (parts->whole.isEmpty() && parts->decimals.isEmpty()))
            return std::nullopt;
        value = QString(parts->whole + u'.' + parts->decimals).toDouble();
    }
    return within(value, reading) ? std::optional(value) : std::nullopt;
}

bool mayBecome(const QString &partial, const NumberKind &kind)
{
    // Blanks around the number are read away; blanks inside it are none.
    const QString typed = partial.trimmed();
    if (typed.isEmpty())
        return true;
    if (typed.contains(u' '))
        return false;
    // A blank typed behind the number ends it: nothing more joins it.
    if (partial.back().isSpace())
        return numberOf(typed, kind).has_value();
    const Reading reading = readingOf(kind);
    if (kind.length > 0)
        return typed.size() <= kind.length && allDigits(typed);
    const std::optional<Parts> parts = partsOf(typed, reading);
    if (!parts)
        return false;
    if (parts->fraction)
        return true;
    const double whole = parts->whole.toDouble();
    if (parts->point) {
        const int typedDecimals = int(parts->decimals.size());
        const double value = whole + (typedDecimals ? parts->decimals.toDouble() / std::pow(10.0, typedDecimals) : 0.0);
        if (typedDecimals == reading.decimals)
            return within(value, reading);
        return meets(value, value + std::pow(10.0, -typedDecimals), true, reading);
    }
    // A leading 0 takes no digit behind it, only a point.
    if (parts->whole == u"0")
        return reading.decimals > 0 ? meets(0, 1, true, reading) : within(0, reading);
    // The digits still to come: any number of them, or, behind a
    // separator, those that complete its group and whole groups more.
    const int first = parts->lastGroup < 0 ? 0 : 3 - parts->lastGroup;
    const int stride = parts->lastGroup < 0 ? 1 : 3;
    for (int more = first; int(parts->whole.size()) + more <= kMostWholeDigits; more += stride) {
        const double scale = std::pow(10.0, more);
        const double lo = whole * scale;
        if (lo > reading.max + 1e-9)
            return false;
        // A decimal kind goes on behind a point; a whole one up to the
        // last of the digits to come.
        const bool open = reading.decimals > 0;
        const double hi = more == 0 && !open ? lo : (whole + 1) * scale - (open ? 0 : 1);
        if (meets(lo, hi, open, reading))
            return true;
    }
    return false;
}

QString describe(const NumberKind &kind)
{
    const Reading reading = readingOf(kind);
    if (kind.length > 0) {
        return withArticle(kind.noun) + QStringLiteral(" of at most %1 digits").arg(kind.length)
               + (kind.min >= 1 ? QStringLiteral(", not 0") : QString());
    }
    if (reading.fraction) {
        return QStringLiteral("a quantity from %1 to %2 with at most %3, or a fraction such as 1/2")
            .arg(wordsOf(reading.min, reading.decimals), wordsOf(reading.max, reading.decimals),
                 decimalsInWords(reading.decimals));
    }
    if (!kind.decimalsOnlyFor.isEmpty()) {
        return QStringLiteral("a whole number from %1 to %2, or with at most %3 for %4")
            .arg(wordsOf(std::max(1.0, reading.min), 0), wordsOf(reading.max, 0), decimalsInWords(reading.decimals),
                 kind.decimalsOnlyFor);
    }
    QString words = withArticle(kind.noun) + QStringLiteral(" from ") + wordsOf(reading.min, reading.decimals)
                    + QStringLiteral(" to ") + wordsOf(reading.max, reading.decimals);
    if (reading.step > 0)
        words += reading.step == 0.5 ? QStringLiteral(" in halves") : QStringLiteral(" in steps of ") + wordsOf(reading.step, reading.decimals);
    else if (reading.decimals > 0)
        words += QStringLiteral(" with at most ") + decimalsInWords(reading.decimals);
    return words;
}

QString rangeOf(const NumberKind &kind)
{
    const Reading reading = readingOf(kind);
    return wordsOf(reading.min, reading.decimals) + u'-' + wordsOf(reading.max, reading.decimals);
}

QString askFor(const QString &what, const NumberKind &kind)
{
    return QStringLiteral("Please enter the %1 as %2.").arg(what, describe(kind));
}

QString shown(double value, const NumberKind &kind)
{
    if (kind.length > 0)
        return QString::number(qint64(value));
    // As few decimals as give the stored value back exactly.
    int decimals = 0;
    while (decimals < 12 && QString::number(value, 'f', decimals).toDouble() != value)
        ++decimals;
    // Money shows its cents once it has any.
    if (kind.thousands && decimals > 0 && decimals < kind.decimals)
        decimals = kind.decimals;
    if (!kind.thousands)
        return QString::number(value, 'f', decimals);
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', decimals);
}

namespace kinds {

namespace {

NumberKind whole(const char *noun, double min, double max, bool thousands = false)
{
    NumberKind kind;
    kind.noun = QString::fromUtf8(noun);
    kind.min = min;
    kind.max = max;
    kind.thousands = thousands;
    return kind;
}

NumberKind decimal(const char *noun, int decimals, double min, double max, bool thousands = false)
{
    NumberKind kind = whole(noun, min, max, thousands);
    kind.decimals = decimals;
    return kind;
}

NumberKind identifier(const char *noun, int length, double min)
{
    NumberKind kind = whole(noun, min, std::pow(10.0, length) - 1);
    kind.length = length;
    return kind;
}

} // namespace

const NumberKind &quantity()
{
    static const NumberKind kind = [] {
        NumberKind k = whole("whole number", 1, 9999, true);
        k.fromHospitalQuantity = true;
        return k;
    }();
    return kind;
}

const NumberKind &fractionQuantity()
{
    static const NumberKind kind = [] {
        NumberKind k = quantity();
        k.fraction = true;
        return k;
    }();
    return kind;
}

const NumberKind &measuredQuantity()
{
    static const NumberKind kind = [] {
        NumberKind k = decimal("quantity", 2, 0.01, 9999, true);
        k.decimalsOnlyFor = QStringLiteral("an item charged by its readings");
        k.fromHospitalQuantity = true;
        return k;
    }();
    return kind;
}

const NumberKind &returnedQuantity()
{
    static const NumberKind kind = [] {
        NumberKind k = decimal("quantity", 2, 0.01, 9999, true);
        k.fromHospitalQuantity = true;
        // A half taken as the supply request takes it, where the hospital
        // allows fractions.
        k.fraction = true;
        return k;
    }();
    return kind;
}

const NumberKind &amount()
{
    static const NumberKind kind = [] {
        NumberKind k = decimal("amount", 2, 0, 99999999.99, true);
        k.fromHospitalAmount = true;
        return k;
    }();
    return kind;
}

const NumberKind &fee()
{
    static const NumberKind kind = [] {
        NumberKind k = whole("amount in whole pesos", 0, 99999999, true);
        k.fromHospitalAmount = true;
        return k;
    }();
    return kind;
}

const NumberKind &rate()
{
    static const NumberKind kind = [] {
        NumberKind k = decimal("rate", 4, 0, 99999999.99);
        k.fromHospitalAmount = true;
        return k;
    }();
    return kind;
}

const NumberKind &dose()
{
    static const NumberKind kind = decimal("dose", 4, 0.0001, 100000000, true);
    return kind;
}

const NumberKind &height()
{
    static const NumberKind kind = decimal("number of cm", 1, 20, 272);
    return kind;
}

const NumberKind &weight()
{
    static const NumberKind kind = decimal("number of kg", 2, 0.3, 500);
    return kind;
}

const NumberKind &temperature()
{
    // Down to 28.0, so that a hypothermic patient can be charted; the box
    // and the vital signs' own test hold the same bound.
    static const NumberKind kind = decimal("number of °C", 1, 28, 42);
    return kind;
}

const NumberKind &pulse()
{
    // The box and the vital signs' own test hold the same bound.
    static const NumberKind kind = whole("whole number of beats a minute", 0, 200);
    return kind;
}

const NumberKind &respiration()
{
    static const NumberKind kind = [] {
        NumberKind k = whole("whole number of breaths a minute", 0, 200);
        k.maxFromHospital = [] { return vitalSignLimits().respiratoryMax; };
        return k;
    }();
    return kind;
}

namespace {

/// Either pressure lies between the hospital's lowest diastolic and its
/// highest systolic pressure.
NumberKind pressure()
{
    NumberKind k = whole("whole number of mmHg", 0, 300);
    k.minFromHospital = [] { return vitalSignLimits().diastolicMin; };
    k.maxFromHospital = [] { return vitalSignLimits().systolicMax; };
    return k;
}

} // namespace

const NumberKind &systolic()
{
    static const NumberKind kind = pressure();
    return kind;
}

const NumberKind &diastolic()
{
    static const NumberKind kind = pressure();
    return kind;
}

const NumberKind &oxygenSaturation()
{
    // A monitor that reads tenths ("97.5") is charted as it reads; below 20
    // no reading is charted, and the box and the save hold the same bound.
    static const NumberKind kind = decimal("percentage", 1, 20, 100);
    return kind;
}

const NumberKind &fluidVolume()
{
    // A volume copied from a chart or a pump's display may come padded
    // ("050"): what it shows is the volume.
    static const NumberKind kind = [] {
        NumberKind volume = whole("whole number of ml", 0, 30000, true);
        volume.leadingZeros = true;
        return volume;
    }();
    return kind;
}

const NumberKind &psiReading()
{
    static const NumberKind kind = decimal("number of psi", 2, 0, 3000);
    return kind;
}

const NumberKind &years()
{
    static const NumberKind kind = whole("whole number of years", 0, 120);
    return kind;
}

const NumberKind &sticksPerDay()
{
    static const NumberKind kind = whole("whole number of sticks", 0, 200);
    return kind;
}

const NumberKind &meters()
{
    static const NumberKind kind = whole("whole number of meters", 0, 10000, true);
    return kind;
}

const NumberKind &supervisorCount()
{
    static const NumberKind kind = decimal("count", 1, 0, 9999);
    return kind;
}

const NumberKind &medicationMeasure()
{
    // What was drawn or poured with one device: 1.5 TBS, 1.25 ml of a
    // 2.5 ml syringe; a blank box is none given, so 0 is no measure.
    static const NumberKind kind = decimal("measure", 2, 0.01, 100);
    return kind;
}

const NumberKind &slipSequence()
{
    static const NumberKind kind = identifier("number", 8, 1);
    return kind;
}

const NumberKind &tankNumber()
{
    static const NumberKind kind = identifier("number", 8, 0);
    return kind;
}

} // namespace kinds

} // namespace ui
