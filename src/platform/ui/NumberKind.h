#pragma once

// The numbers a nurse types, each of a kind that says what she may type and
// what it means: a quantity billed, an amount of money, a height in cm. One
// reading serves the typing, the display and the save's check, so that what
// the box shows complete is what is saved, or the save names the box.

#include <QString>

#include <optional>

namespace ui {

/// The hospital's limits of what a nurse types for billing: the largest
/// quantity and the largest amount, and whether a quantity may be a
/// fraction. The start-up sets them from the named settings; until then
/// they hold the defaults, which no ward reaches. Clinical kinds never read
/// them: a hospital that lowers the largest quantity to catch charge typos
/// still records a height of 170 cm.
struct HospitalLimits
{
    double quantity = 9999;
    double amount = 99999999.99;
    bool fractions = false;
};
void setHospitalLimits(const HospitalLimits &limits);
const HospitalLimits &hospitalLimits();

/// The hospital's bounds of the vital signs a nurse charts: the highest
/// systolic pressure, the lowest diastolic one (also the lowest of either
/// pressure) and the highest respiratory rate. The start-up sets them from
/// the named settings; until then they hold the settings' defaults.
struct VitalSignLimits
{
    double systolicMax = 300;
    double diastolicMin = 0;
    double respiratoryMax = 200;
};
void setVitalSignLimits(const VitalSignLimits &limits);
const VitalSignLimits &vitalSignLimits();

/// One kind of number a nurse types: what she types and what it means.
struct NumberKind
{
    /// The kind in the nurse's words, read well after any box's name: "whole
    /// number", "amount", "number of cm".
    QString noun;
    /// How many digits may follow one point; 0: whole numbers only.
    int decimals = 0;
    /// "12,000" is taken, the separators in their places only.
    bool thousands = false;
    /// Where the hospital allows fractions, "1/2" (and two decimals) are
    /// taken, down to above 0.
    bool fraction = false;
    /// 0: any value; 0.5: halves.
    double step = 0;
    double min = 0, max = 0;
    /// The largest value is the hospital's largest quantity or amount.
    bool fromHospitalQuantity = false, fromHospitalAmount = false;
    /// Where set, the smallest or largest value is the hospital's bound of
    /// the measure as it stands now (vitalSignLimits()).
    double (*minFromHospital)() = nullptr;
    double (*maxFromHospital)() = nullptr;
    /// > 0: an identifier of at most `length` digits, not a magnitude.
    int length = 0;
    /// Where set, decimals are taken only on the lines it names ("an item
    /// charged by its readings"); the words offer whole numbers first.
    QString decimalsOnlyFor;
    /// Zeros typed in front of the digits are read away: "00" is 0 and
    /// "0250" is 250, as a chart's padded figures are copied.
    bool leadingZeros = false;
};

/// The largest value of the kind, the hospital's limit where it follows one.
double maxOf(const NumberKind &kind);
/// The smallest value of the kind (above 0 for a fraction where allowed).
double minOf(const NumberKind &kind);

/// The final reading of a box's text (trimmed): nullopt when blank, not
/// complete, not of the kind or out of its range. Only the digits 0-9 are
/// digits; nothing is read from the front of a text that goes on otherwise.
std::optional<double> numberOf(const QString &text, const NumberKind &kind);

/// Whether a text as it stands while being typed may still become a number
/// of the kind: blank, "12," for a thousands kind, "1." for a decimal kind,
/// "1" for a height (150 follows), but not "-", "1e", "5" for a temperature.
bool mayBecome(const QString &partial, const NumberKind &kind);

/// The kind in the nurse's words: "a whole number from 1 to 9,999".
QString describe(const NumberKind &kind);

/// The kind's range as a box's tip shows it: "28-42", "30-250" (the
/// hospital's bound where the kind follows one).
QString rangeOf(const NumberKind &kind);

/// What a save tells of a value of the kind it refuses, the box named as
/// `what`: "Please enter the height as a number of cm from 20 to 272 ...".
QString askFor(const QString &what, const NumberKind &kind);

/// A stored value as a box of the kind shows it: thousands separators where
/// the kind takes them, every decimal the value has (a value stored with
/// more decimals than the kind takes is shown as stored, never rounded).
QString shown(double value, const NumberKind &kind);

/// The kinds of the program, each declared once with its range.
namespace kinds {
const NumberKind &quantity();
const NumberKind &fractionQuantity();
/// A charged quantity that some lines take in decimals (oxygen is charged
/// by its readings): two decimals, above 0 up to the largest quantity; the
/// line's own step holds the others to whole numbers, and the words say so.
const NumberKind &measuredQuantity();
/// A quantity handed back, of any line: two decimals (part of what was
/// issued), above 0 up to the largest quantity.
const NumberKind &returnedQuantity();
const NumberKind &amount();
const NumberKind &fee();
const NumberKind &rate();
const NumberKind &dose();
const NumberKind &height();
const NumberKind &weight();
const NumberKind &temperature();
const NumberKind &pulse();
const NumberKind &respiration();
const NumberKind &systolic();
const NumberKind &diastolic();
const NumberKind &oxygenSaturation();
const NumberKind &fluidVolume();
const NumberKind &psiReading();
const NumberKind &years();
const NumberKind &sticksPerDay();
const NumberKind &meters();
const NumberKind &supervisorCount();
const NumberKind &medicationMeasure();
const NumberKind &slipSequence();
const NumberKind &tankNumber();
} // namespace kinds

} // namespace ui
