/*
 * Builds a read-only panel of one patient's details and fills it from a patient record. The
 * constructor makes the boxes, pairs each with a numbered caption and lays the pairs out in a
 * grid; the boxes hold no patient until showPatient() copies one in. Text goes one way only, from
 * the record to the boxes, and showPatient() can be called again whenever the patient changes.
 */
#include "charges/PatientHeaderForm.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <iterator>
#include <utility>

PatientHeaderForm::PatientHeaderForm(const QString &formName, const QString &caption, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    // Made before the boxes and labels, which are all created on it.
    fraPatientInfo = ui::make<QGroupBox>(this, "fraPatientInfo");
    // The header is the workspace's patient; the form never edits it.
    auto box = [this](const char *name) {
        auto *edit = ui::make<QLineEdit>(fraPatientInfo, name);
        edit->setReadOnly(true);
        return edit;
    };
    // The boxes must exist before the captions table below, which copies their pointers as they
    // are at that moment.
    txtPatient = box("txtPatient");
    txtDoctor1 = box("txtDoctor1");
    txtDoctor2 = box("txtDoctor2");
    txtDoctor3 = box("txtDoctor3");
    txtId = box("txtId");
    txtPno = box("txtPno");
    txtDateAdmitted = box("txtDateAdmitted");
    txtDateDischarged = box("txtDateDischarged");
    txtDob = box("txtDob");
    txtRoom = box("txtRoom");
    txtAge = box("txtAge");
    txtSex = box("txtSex");
    txtBloodType = box("txtBloodType");
    txtStatus = box("txtStatus");
    txtAdiet = box("txtAdiet");
    txtDiagnosis = box("txtDiagnosis");
    // Each box under its own caption, numbered as the charge form's labels
    // are: the two attending doctors read apart.
    const std::pair<const char *, QLineEdit *> captions[] = {
        {"Patient Name", txtPatient},  {"Admitting Dr.", txtDoctor1}, {"Attending Dr.", txtDoctor2},
        {"Attending Dr2.", txtDoctor3}, {"Admission #", txtId},       {"Hospital #", txtPno},
        {"Adm. Date", txtDateAdmitted}, {"Birthdate", txtDob},        {"Room #", txtRoom},
        {"B.T.", txtBloodType},        {"Sex", txtSex},              {"Age", txtAge},
        {"Diagnosis", txtDiagnosis},   {"Diet", txtAdiet},           {"Status", txtStatus},
        {"Dcr. Date", txtDateDischarged},
    };
    // A caption's place in the table becomes both its object name and its index in lblLabelPost:
    // "Dcr. Date", the last at 15, is named lblLabelPost(15).
    for (int i = 0; i < int(std::size(captions)); ++i) {
        auto *label = ui::make<QLabel>(fraPatientInfo, QStringLiteral("lblLabelPost(%1)").arg(i),
                                       QString::fromLatin1(captions[i].first));
        label->setBuddy(captions[i].second);
        lblLabelPost << label;
    }
    const auto &l = lblLabelPost;
    using namespace ui::layout;
    // The indexes follow the captions table, so reordering it would put captions beside the wrong
    // boxes: l[8] is "Room #" and must stay with txtRoom. Each row is three caption and box pairs,
    // six columns; the diagnosis box spans the five left after its caption.
    Grid { l[0], txtPatient, l[4], txtId, l[5], txtPno, br,
           l[8], txtRoom, l[6], txtDateAdmitted, l[15], txtDateDischarged, br,
           l[10], txtSex, l[11], txtAge, l[7], txtDob, br,
           l[14], txtStatus, l[9], txtBloodType, l[13], txtAdiet, br,
           l[1], txtDoctor1, l[2], txtDoctor2, l[3], txtDoctor3, br,
           l[12], span(5, txtDiagnosis) }
        .attachTo(fraPatientInfo);
}

// Overwrites every box, so nothing of the patient shown before remains; an empty field blanks its
// box.
void PatientHeaderForm::showPatient(const PatientInWork &patient)
{
    txtPatient->setText(patient.DisplayName());
    txtDoctor1->setText(patient.AdmittingDoctor);
    txtDoctor2->setText(patient.AttendingDoctor);
    txtDoctor3->setText(patient.SecondAttendingDoctor);
    txtId->setText(patient.IdNum);
    txtPno->setText(patient.HospNum);
    txtDateAdmitted->setText(patient.AdmissionDateText());
    txtDateDischarged->setText(patient.DischargeDateText());
    txtDob->setText(patient.BirthDateText());
    txtRoom->setText(patient.RoomID);
    txtAge->setText(patient.Age);
    txtSex->setText(patient.Sex);
    txtBloodType->setText(patient.BloodType);
    txtStatus->setText(patient.CivilStatus);
    txtAdiet->setText(patient.Diet);
    txtDiagnosis->setText(patient.AdmittingDiagnosis);
    // A name or diagnosis longer than its box reads from its start.
    for (QLineEdit *box : {txtPatient, txtDoctor1, txtDoctor2, txtDoctor3, txtAdiet, txtDiagnosis})
        box->setCursorPosition(0);
}
