/*
 * Configures ExamPicker for CT scans; the aliases are copied in the body, after the base
 * constructor has run.
 */
#include "requests/frmCTfile.h"

frmCTfile::frmCTfile(QWidget *parent)
    : ExamPicker(QStringLiteral("frmCTfile"), QStringLiteral("CT Scan Examinations"),
                  QStringLiteral("lstListCT"), QStringLiteral("txtCtdept"), parent)
{
    lstListCT = m_list;
    txtCtdept = m_departmentBox;
    cmdCTexit = m_exit;
}
