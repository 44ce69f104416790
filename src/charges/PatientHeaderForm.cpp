#include "charges/PatientHeaderForm.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLineEdit>

PatientHeaderForm::PatientHeaderForm(const QString &formName, const QString &caption, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    fraPatientInfo = ui::make<QGroupBox>(this, "fraPatientInfo");
    // The header is the workspace's patient; the form never edits it.
    auto box = [this](const char *name) {
        auto *edit = ui::make<QLineEdit>(fraPatientInfo, name);
        edit->setReadOnly(true);
        return edit;
    };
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
    using namespace ui::layout;
    Grid { "Patient", txtPatient, "Adm. #", txtId, "Hosp. #", txtPno, br,
           "Room", txtRoom, "Admitted", txtDateAdmitted, "Discharged", txtDateDischarged, br,
           "Sex", txtSex, "Age", txtAge, "Birth", txtDob, br,
           "Status", txtStatus, "Blood type", txtBloodType, "Diet", txtAdiet, br,
           "Admitting", txtDoctor1, "Attending", txtDoctor2, "Attending", txtDoctor3, br,
           "Diagnosis", span(5, txtDiagnosis) }
        .attachTo(fraPatientInfo);
}
