#include "requests/modExamLists.h"

#include "platform/ui/Controls.h"

namespace modExamLists {

namespace {

constexpr int kDescriptionWidth = 45;
constexpr int kDescriptionGap = 5;
constexpr int kCodeWidth = 4;
constexpr int kSectionWidth = 3;
constexpr int kOtherDepartmentGap = 100;

/// Trims blanks only, as the catalogues' fixed-width columns are padded;
/// other white space stays part of the text.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString blanks(qsizetype count)
{
    return QString(qMax<qsizetype>(0, count), u' ');
}

/// The description as the lists show it, already trimmed and followed by
/// the blanks that bring the department code to character 51. Only the
/// first character is raised: a description that starts with a blank loses
/// the blank and keeps its first letter in lower case.
QString descriptionField(const QString &description)
{
    const QString shown = trimBlanks(description.left(1).toUpper() + description.mid(1, kDescriptionWidth - 1).toLower());
    return shown + blanks(kDescriptionWidth - shown.size() + kDescriptionGap);
}

/// A code longer than four characters is led by one blank per extra
/// character, so that its last four characters keep their place.
QString codeField(const QVariant &code)
{
    const QString text = code.toString();
    return blanks(text.size() - kCodeWidth) + text;
}

} // namespace

QString LabExamItem(const QVariant &description, const QVariant &sectionCode, const QVariant &code)
{
    // A null description counts as one blank.
    const QString text = description.isNull() ? QStringLiteral(" ") : description.toString();
    const QString stored = sectionCode.toString();
    const QString section = trimBlanks(stored);
    const QString sectionField = section.size() < kSectionWidth ? section + blanks(kSectionWidth - section.size()) : stored;
    return descriptionField(text) + QStringLiteral("LB") + sectionField + codeField(code);
}

QString ExamItem(const QVariant &description, const QString &department, const QVariant &code)
{
    return descriptionField(description.toString()) + department + codeField(code);
}

QString OtherDepartmentItem(const QVariant &itemName, const QVariant &revenueId)
{
    return trimBlanks(itemName.toString()) + blanks(kOtherDepartmentGap) + trimBlanks(revenueId.toString());
}

void GiveBack(ui::CheckListBox &list, int index, const QString &itemText)
{
    const bool wasCurrent = list.ListIndex() == index;
    list.RemoveItem(index);
    const int placed = list.AddItem(itemText);
    if (wasCurrent)
        list.setListIndex(placed);
    list.update();
}

} // namespace modExamLists
