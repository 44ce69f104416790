/*
 * Builds the bare form with its object name, title and closing on Escape.
 */
#include "results/frmCBGResult.h"

frmCBGResult::frmCBGResult(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCBGResult"));
    setWindowTitle(QStringLiteral("CBG Result"));
    setEscapeCloses(true);
}
