/*
 * Builds the group box at the head of the workspace and puts a patient's values into it as text.
 * The constructor makes the widgets first and only then hands them to the grid, which places them
 * by their pointers. After that, showPatient overwrites the patient boxes from one PatientInWork
 * value, and showLatestProblem fills the problem row on its own. The insurer line is outside both:
 * it starts as a single blank, and its text has to be set through lblPhilhealth[1]. The problem
 * row starts hidden and has to be shown from outside as well.
 */
#include "workspace/PatientHeader.h"

#include "platform/ui/Layout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The name passed here is the same as the member that holds the box, so keep the two alike when
// adding one. Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit *headerBox(QWidget *header, const char *name)
{
    auto *box = ui::make<QLineEdit>(header, QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

} // namespace

PatientHeader::PatientHeader(QWidget *parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("fraPatientInfo"));
    txtId = headerBox(this, "txtId");
    txtPno = headerBox(this, "txtPno");
    txtPatient = headerBox(this, "txtPatient");
    txtSex = headerBox(this, "txtSex");
    txtStatus = headerBox(this, "txtStatus");
    txtDob = headerBox(this, "txtDob");
    txtAge = headerBox(this, "txtAge");
    txtRoom = headerBox(this, "txtRoom");
    txtDateAdmitted = headerBox(this, "txtDateAdmitted");
    txtDateDischarged = headerBox(this, "txtDateDischarged");
    txtDiagnosis = headerBox(this, "txtDiagnosis");
    txtHt = headerBox(this, "txtHt");
    txtWt = headerBox(this, "txtWt");
    txtBloodType = headerBox(this, "txtBloodType");
    txtAdiet = headerBox(this, "txtAdiet");
    txtDoctor1 = headerBox(this, "txtDoctor1");
    txtDoctor2 = headerBox(this, "txtDoctor2");
    txtDoctor3 = headerBox(this, "txtDoctor3");
    txtPxAccount = headerBox(this, "txtPxAccount");
    lblPhilhealth[0] = ui::make<QLabel>(this, "lblPhilhealth(0)", "PHIC TYPE ");
    lblPhilhealth[1] = ui::make<QLabel>(this, "lblPhilhealth(1)", " ");
    QFont bold = lblPhilhealth[1]->font();
    bold.setBold(true);
    lblPhilhealth[1]->setFont(bold);
    // Dates and doctors' names are read whole.
    for (QLineEdit *box : {txtDateAdmitted, txtDateDischarged})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("12/12/2026 12:00:00 PM")) + 12);
    // The width comes from a sample name in the box's own font plus 12 pixels for the frame, so it
    // follows the font in use. It is a minimum only: the grid may make the box wider.
    for (QLineEdit *box : {txtDoctor1, txtDoctor2, txtDoctor3})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("CASTELLANO, MIRIAM LOUISE")) + 12);
    cmdShowdoctor = ui::make<QPushButton>(this, "cmdShowdoctor", "...");
    // Measured with four dots for a caption of three, which keeps the button narrow but leaves the
    // dots some air.
    cmdShowdoctor->setFixedWidth(cmdShowdoctor->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    cmdShowdoctor->setToolTip(QStringLiteral("Show All Doctors"));
    Shape2 = ui::make<QFrame>(this, "Shape2");
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setFixedSize(16, 16);
    Shape2->setStyleSheet(QStringLiteral("background-color: red;"));
    Shape2->hide();
    Label2 = ui::make<QLabel>(this, "Label2");
    // The patient's problem has a row of the header's whole width to itself,
    // so that it reads whole beside the side menu on a 1366-wide laptop. It
    // is the patient's own text: one longer than the row is cut where the
    // header ends (its tooltip holds it whole), never widens the window past
    // the screen.
    Label2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label2->hide();

    using namespace ui::layout;
    // The grid is ten columns wide, and spans must keep to that: the first row is 2 + 2 + 1 + 3 +
    // 2, the diagnosis row 2 + 2 + 1 + 5, and the problem row one span of 10. A new field in a row
    // means shrinking a span there, or widening the last row too.
    Grid { "ADM #", txtId, "Hospital #", txtPno, "Patient Name", span(3, txtPatient), "Sex", txtSex, br,
           "Status", txtStatus, "Birthdate", txtDob, "Age", txtAge, "Room #", txtRoom, "B.T.", txtBloodType, br,
           "ADM. Date", txtDateAdmitted, "DCR. Date", txtDateDischarged, "Admitting Diagnosis", span(5, txtDiagnosis),
           br,
           "Ht.            cm.", txtHt, "Wt.           kg.", txtWt, "Diet", span(5, txtAdiet), br,
           "Attending Dr.", txtDoctor2, "Attending Dr.:", txtDoctor3, "Admitting Dr.:", txtDoctor1, cmdShowdoctor, st,
           br,
           "Patient Account", span(3, txtPxAccount), lblPhilhealth[0], span(5, lblPhilhealth[1]), br,
           span(10, Row { Shape2, grow(Label2) }) }
        .attachTo(this);
}

void PatientHeader::showPatient(const PatientInWork &patient)
{
    txtId->setText(patient.IdNum);
    txtPno->setText(patient.HospNum);
    // Without a last and a first name the box is emptied, so DisplayName is not asked to join two
    // empty parts.
    txtPatient->setText(patient.LastName.isEmpty() && patient.FirstName.isEmpty() ? QString() : patient.DisplayName());
    txtSex->setText(patient.Sex);
    txtAge->setText(patient.Age);
    txtRoom->setText(patient.RoomID);
    txtDateAdmitted->setText(patient.AdmissionDateText());
    txtDateDischarged->setText(patient.DischargeDateText());
    txtDiagnosis->setText(patient.AdmittingDiagnosis);
    txtHt->setText(patient.Height);
    txtWt->setText(patient.Weight);
    txtPxAccount->setText(patient.Account);
    txtStatus->setText(patient.CivilStatus);
    txtDob->setText(patient.BirthDateText());
    txtDoctor1->setText(patient.AdmittingDoctor);
    txtDoctor2->setText(patient.AttendingDoctor);
    txtDoctor3->setText(patient.SecondAttendingDoctor);
    txtBloodType->setText(patient.BloodType);
    txtAdiet->setText(patient.Diet);
}

// Show or hide Label2 before calling this, because the marker's visibility is worked out here
// only. isHidden tells whether the label itself was hidden, so the test also holds while the
// window is not yet on screen, where isVisible would be false. A problem of blanks counts as none.
void PatientHeader::showLatestProblem(const QString &problem)
{
    Label2->setText(problem);
    Label2->setToolTip(problem);
    // The red marker points at the problem: a patient without one shows no
    // marker beside an empty line.
    Shape2->setVisible(!Label2->isHidden() && !problem.trimmed().isEmpty());
}
