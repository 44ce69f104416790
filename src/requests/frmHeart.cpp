/*
 * Configures the shared ExamPicker for the heart station and republishes its widgets under this
 * form's names.
 */
#include "requests/frmHeart.h"

frmHeart::frmHeart(QWidget *parent)
    : ExamPicker(QStringLiteral("frmHeart"), QStringLiteral("Heart Station Examinations"),
                  QStringLiteral("lstListHS"), QStringLiteral("txtHSDept"), parent)
{
    lstListHS = m_list;
    txtHSDept = m_departmentBox;
    cmdHSexit = m_exit;
}
