#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QLineEdit;

/// The nurse's pre-operative checklist: the caller sets pstrIDNum (the
/// admission number), txtPx(0) (the patient's name) and txtPx(3) (the room)
/// and shows it modally. The checklist comes with the nursing-forms work.
class frmNursePreopChecklist : public ui::Form
{
    Q_OBJECT

public:
    explicit frmNursePreopChecklist(QWidget *parent = nullptr);

    QString pstrIDNum;
    /// 0 the patient's name, 3 the room.
    std::array<QLineEdit *, 4> txtPx{};
};
