#pragma once

// How the records' dialogs hand back their answer: the dialog's default
// instance is shown modally with a pointer to the caller's answer, which
// its OK writes; Cancel, Close or the window's close button leave none.

#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"

#include <QPointer>

#include <optional>

namespace records {

/// Shows the default instance of `Dialog`, prepared by `prepare`, with its
/// member `slot` pointing at the answer while it is shown.
///
///     return records::askDialog(&frmNurseShift::m_answer, [](frmNurseShift &) {});
template <class Dialog, class Answer, class Prepare>
std::optional<Answer> askDialog(std::optional<Answer> *Dialog::*slot, Prepare &&prepare)
{
    std::optional<Answer> answer;
    const QPointer<Dialog> dialog = &ui::form<Dialog>();
    prepare(*dialog);
    (*dialog).*slot = &answer;
    ui::showModal(*dialog);
    if (dialog)
        (*dialog).*slot = nullptr;
    return answer;
}

} // namespace records
