/*
 * Supplies ExamPicker with the audiometry title and object names, then aliases the widgets the
 * base already holds.
 */
#include "requests/frmAudio.h"

frmAudio::frmAudio(QWidget *parent)
    : ExamPicker(QStringLiteral("frmAudio"), QStringLiteral("Audiometry Examinations"),
                  QStringLiteral("lstListAudio"), QStringLiteral("txtAUDept"), parent)
{
    lstListAudio = m_list;
    txtAUDept = m_departmentBox;
    cmdAUexit = m_exit;
}
