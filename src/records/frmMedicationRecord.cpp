#include "records/frmMedicationRecord.h"

#include "platform/ui/Layout.h"
#include "records/frmParenteralRecord.h"

#include <QGroupBox>

frmMedicationRecord::frmMedicationRecord(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMedicationRecord"));
    setWindowTitle(QStringLiteral("Medication Record"));
    const records::PatientDetails details = records::makePatientDetails(this, QStringLiteral("fraPxDetails"));
    fraPxDetails = details.frame;
    txtPxDetails = details.boxes;
    lblPxDetails = details.labels;
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { fraPxDetails, st }.attachTo(this);
}
