#pragma once

#include "platform/ui/Forms.h"

class QLineEdit;

namespace ui {
class CheckListBox;
}

/// What the seven department catalogue pickers share: a sorted check list
/// of every active exam of the department, which the workspace fills when
/// it loads its exam lists, and the department box that holds the item of
/// the workspace's other-departments list the picker was opened for. The
/// items carry the description, the department code and the exam code at
/// fixed character places, so the list shows them in a fixed-pitch font,
/// where they line up as columns.
///
/// A picker is loaded (hidden) as soon as the workspace fills its list and
/// stays loaded until the workspace unloads it; unloading discards its list.
class ExamPicker : public ui::Form
{
    Q_OBJECT

protected:
    ExamPicker(const QString &formName, const QString &caption, const QString &listName, const QString &boxName,
               QWidget *parent);

    ui::CheckListBox *m_list = nullptr;
    QLineEdit *m_departmentBox = nullptr;
};
