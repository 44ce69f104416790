#include "records/RecordBoxes.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace RecordBoxes {

void upperCaseKeys(const std::vector<QLineEdit *> &boxes)
{
    for (QLineEdit *box : boxes) {
        ui::connect(ui::KeyHook::on(box), &ui::KeyHook::KeyPress, box, [](int &keyAscii) {
            keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii)
                                                : KeyPress().AllUppers(keyAscii);
        }, QStringLiteral("RecordBoxes.upperCaseKeys"));
    }
}

void lookupDoctor(QLineEdit *box)
{
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "RecordBoxes");
    if (!search.SearchListing(box->text().trimmed(), clsCodeSearch::ListDoctors))
        return;
    const clsDoctorRecord &doctor = search.DoctorRecord();
    box->setText(doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
}

QVariantList typedValues(const std::vector<QWidget *> &boxes)
{
    QVariantList values;
    for (const QWidget *box : boxes) {
        if (const auto *line = qobject_cast<const QLineEdit *>(box))
            values << line->text();
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
            values << plain->toPlainText();
        else if (const auto *rich = qobject_cast<const QTextEdit *>(box))
            values << rich->toPlainText();
        else if (const auto *list = qobject_cast<const QComboBox *>(box))
            values << list->currentText();
        else if (const auto *picker = qobject_cast<const QDateTimeEdit *>(box))
            values << picker->dateTime();
        else if (const auto *option = qobject_cast<const QAbstractButton *>(box))
            values << option->isChecked();
        else
            values << QVariant();
    }
    return values;
}

} // namespace RecordBoxes
