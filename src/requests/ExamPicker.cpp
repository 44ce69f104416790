#include "requests/ExamPicker.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>

ExamPicker::ExamPicker(const QString &formName, const QString &caption, const QString &listName,
                       const QString &boxName, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    m_departmentBox = ui::make<QLineEdit>(this, boxName);
    m_departmentBox->setReadOnly(true);
    m_list = ui::make<ui::CheckListBox>(this, listName);
    m_list->setSorted(true);
    m_list->setFixedPitch(true);
    m_list->setMinimumSize(m_list->fontMetrics().horizontalAdvance(QString(60, u'W')), 320);
    using namespace ui::layout;
    Column { m_departmentBox, grow(m_list) }.attachTo(this);
}
