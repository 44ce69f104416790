/*
 * Feeds the neurology caption and widget names to ExamPicker, then keeps copies of its pointers.
 */
#include "requests/frmNeuRoExams.h"

frmNeuRoExams::frmNeuRoExams(QWidget *parent)
    : ExamPicker(QStringLiteral("frmNeuRoExams"), QStringLiteral("Neurology Examinations"),
                  QStringLiteral("lstListNeuro"), QStringLiteral("txtNEDept"), parent)
{
    // ExamPicker's constructor has already finished here, so its members can be copied.
    lstListNeuro = m_list;
    txtNEDept = m_departmentBox;
    cmdNEexit = m_exit;
}
