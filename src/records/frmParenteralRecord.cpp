/*
 * Builds a frame of six captioned, read-only boxes and a form that shows just that frame. The free
 * function makes the widgets and hands back their pointers; the constructor copies these into the
 * form's public fields and lays out the frame. No text is put in the boxes here: that is done from
 * outside, through those fields.
 */
#include "records/frmParenteralRecord.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace records {

PatientDetails makePatientDetails(QWidget *form, const QString &frameName)
{
    // Caption, label and box share one index, so this order fixes what a box means: at i = 3 "ADM
    // #" goes beside txtPxDetails(3).
    static const char *const kCaptions[] = {"Patient Name", "Att. Doctor", "Hospital #", "ADM #", "Station ID", "Room"};
    PatientDetails details;
    details.frame = ui::make<QGroupBox>(form, frameName);
    for (int i = 0; i < 6; ++i) {
        details.labels[i] = ui::make<QLabel>(form, QStringLiteral("lblPxDetails(%1)").arg(i), QString::fromLatin1(kCaptions[i]));
        details.boxes[i] = ui::make<QLineEdit>(form, QStringLiteral("txtPxDetails(%1)").arg(i));
        details.boxes[i]->setReadOnly(true);
        details.labels[i]->setBuddy(details.boxes[i]);
    }
    // Two columns of three: name, doctor, hospital number beside admission
    // number, station and room.
    using namespace ui::layout;
    Grid {
        details.labels[0], details.boxes[0], details.labels[3], details.boxes[3], br,
        details.labels[1], details.boxes[1], details.labels[4], details.boxes[4], br,
        details.labels[2], details.boxes[2], details.labels[5], details.boxes[5],
    }.attachTo(details.frame);
    return details;
}

} // namespace records

frmParenteralRecord::frmParenteralRecord(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmParenteralRecord"));
    setWindowTitle(QStringLiteral("Parenteral Record"));
    const records::PatientDetails details = records::makePatientDetails(this, QStringLiteral("fraPxDetails"));
    fraPxDetails = details.frame;
    txtPxDetails = details.boxes;
    lblPxDetails = details.labels;
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { fraPxDetails, st }.attachTo(this);
}
