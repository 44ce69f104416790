#include "results/frmSelectLabExam.h"

frmSelectLabExam::frmSelectLabExam(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSelectLabExam"));
    setWindowTitle(QStringLiteral("Select Laboratory Exam"));
    setEscapeCloses(true);
}
