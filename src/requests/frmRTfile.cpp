/*
 * Hands ExamPicker this picker's names and title, then copies the base's widget pointers, set by
 * then.
 */
#include "requests/frmRTfile.h"

frmRTfile::frmRTfile(QWidget *parent)
    : ExamPicker(QStringLiteral("frmRTfile"), QStringLiteral("Pulmonary Examinations"),
                  QStringLiteral("lstListRTS"), QStringLiteral("txtRTdept"), parent)
{
    lstListRTS = m_list;
    txtRTdept = m_departmentBox;
    cmdRTExit = m_exit;
}
