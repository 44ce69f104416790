/*
 * Hands its names and title to ExamPicker, then points its own members at the widgets made there.
 */
#include "requests/frmNuclear.h"

frmNuclear::frmNuclear(QWidget *parent)
    : ExamPicker(QStringLiteral("frmNuclear"), QStringLiteral("Nuclear Medicine Examinations"),
                  QStringLiteral("lstListNuclear"), QStringLiteral("txtNUDept"), parent)
{
    lstListNuclear = m_list;
    txtNUDept = m_departmentBox;
    cmdNUexit = m_exit;
}
