/*
 * Names the window and lets Escape close it; the constructor adds no controls.
 */
#include "results/frmPatientLabResultReceived.h"

frmPatientLabResultReceived::frmPatientLabResultReceived(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPatientLabResultReceived"));
    setWindowTitle(QStringLiteral("Laboratory Result Received"));
    setEscapeCloses(true);
}
