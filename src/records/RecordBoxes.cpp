/*
 * Hooks key presses on record boxes so that typed letters are swapped for upper case, and turns a
 * box's text into a doctor's name through the shared code search.
 */
#include "records/RecordBoxes.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"

#include <QLineEdit>

namespace RecordBoxes {

void upperCaseKeys(const std::vector<QLineEdit *> &boxes)
{
    for (QLineEdit *box : boxes) {
        // The key code comes by reference, so assigning it replaces the key typed. The helper is
        // tested at each key press, not when hooked.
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
    // Read only after a successful search; " Cruz " and "Ana " give "Cruz, Ana".
    const clsDoctorRecord &doctor = search.DoctorRecord();
    box->setText(doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
}

} // namespace RecordBoxes
