/*
 * Sets up the shared exam picker for physical therapy and republishes its controls here.
 */
#include "requests/frmPTFile.h"

frmPTFile::frmPTFile(QWidget *parent)
    : ExamPicker(QStringLiteral("frmPTFile"), QStringLiteral("PTExaminations"),
                  QStringLiteral("lstListPT"), QStringLiteral("txtPtDept"), parent)
{
    lstListPT = m_list;
    txtPtDept = m_departmentBox;
    cmdPTExit = m_exit;
}
