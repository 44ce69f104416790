#include "discharge/frmDCRInstructionMedicationSheetPEL.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace frmDCRSheetPEL_detail {

// The layout, at any depth under `layout`, that holds `widget` itself.
QLayout *layoutHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

QLineEdit *shownBox(QWidget *form, const QString &name)
{
    auto *box = ui::make<QLineEdit>(form, name);
    box->setReadOnly(true);
    return box;
}

} // namespace frmDCRSheetPEL_detail

using namespace frmDCRSheetPEL_detail;

// The hospital PEL's sheet writes plain texts, which no spell checker marks;
// it takes the plan's follow-up doctor from the stored sheet; and it never
// reads AllowPrintHCPDraft: from a discharge order it saves drafts only.
frmDCRInstructionMedicationSheetPEL::frmDCRInstructionMedicationSheetPEL(QWidget *parent)
    : frmDCRInstructionMedicationSheetBase({"frmDCRInstructionMedicationSheetPEL", false, false, false}, parent)
{
    for (ui::RichTextBox *box : {txtDCRInstructions, txtDCRMedications}) {
        box->setAcceptRichText(false);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    lblExit[0]->setText(QStringLiteral("Exit"));
    tabDcr->setTabCaption(1, QStringLiteral("Discharge Instructions"));
    buildMedicationsTab();
    // The new tab follows the sheet's tabs from the start.
    tabDcr->setTabEnabled(3, tabDcr->isTabEnabled(1));
}

void frmDCRInstructionMedicationSheetPEL::buildMedicationsTab()
{
    fraPatientInfo3 = ui::make<QGroupBox>(this, "fraPatientInfo3", QStringLiteral("Patient Information"));
    txtFinalDiagnosis3 = shownBox(this, QStringLiteral("txtFinalDiagnosis3"));
    txtDoctors3 = shownBox(this, QStringLiteral("txtDoctors3"));
    txtCS3 = shownBox(this, QStringLiteral("txtCS3"));
    txtAge3 = shownBox(this, QStringLiteral("txtAge3"));
    txtSex3 = shownBox(this, QStringLiteral("txtSex3"));
    txtIDnum3 = shownBox(this, QStringLiteral("txtIDnum3"));
    txtADMDate3 = shownBox(this, QStringLiteral("txtADMDate3"));
    txtADMTime3 = shownBox(this, QStringLiteral("txtADMTime3"));
    txtDcrDate3 = shownBox(this, QStringLiteral("txtDcrDate3"));
    txtDcrTime3 = shownBox(this, QStringLiteral("txtDcrTime3"));
    cmdSaveMedication = ui::make<QPushButton>(this, "cmdSaveMedication", QStringLiteral("Save"));
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("Close"));

    // The nurse writing the medications sees whose they are: each box
    // repeats its twin on the instructions tab, whatever fills it.
    const std::pair<QLineEdit *, QLineEdit *> twins[] = {
        {txtFinalDiagnosis, txtFinalDiagnosis3}, {txtDoctors, txtDoctors3}, {txtCS, txtCS3},
        {txtAge, txtAge3},                       {txtSex, txtSex3},         {txtIDnum, txtIDnum3},
        {txtADMDate, txtADMDate3},               {txtADMTime, txtADMTime3}, {txtDcrDate, txtDcrDate3},
        {txtDcrTime, txtDcrTime3},
    };
    for (const auto &[shown, twin] : twins) {
        twin->setText(shown->text());
        connect(shown, &QLineEdit::textChanged, twin, [copy = twin](const QString &text) {
            copy->setText(text);
            copy->setCursorPosition(0);
        });
    }

    // The medications frame leaves the instructions tab for this one.
    if (QLayout *holder = layoutHolding(fraMedications->parentWidget()->layout(), fraMedications))
        holder->removeWidget(fraMedications);

    using namespace ui::layout;
    auto *medicationsPage = new QWidget;
    Column{Group(fraPatientInfo3, Grid{"Final Diagnosis", span(5, txtFinalDiagnosis3), br,
                                       "Attending Physician(s)", span(5, txtDoctors3), br,
                                       "Civil Status", txtCS3, "Age", txtAge3, "Sex", txtSex3, br,
                                       "Admission No.", txtIDnum3, "Admission Date", txtADMDate3, "Admission Time", txtADMTime3, br,
                                       st, st, "Discharge Date", txtDcrDate3, "Discharge Time", txtDcrTime3}),
           grow(fraMedications),
           Row{st, cmdSaveMedication, cmdClose}}
        .attachTo(medicationsPage);
    tabDcr->addTab(medicationsPage, QString());
    tabDcr->setTabCaption(3, QStringLiteral("Medications Sheet Entry"));

    ui::connect(cmdSaveMedication, &QPushButton::clicked, this, &frmDCRInstructionMedicationSheetPEL::cmdSaveMedication_Click);
    // The medicines tab's Save sends the sheet's save: after a doubt it asks
    // as the sheet's own Save buttons do.
    declareSaves({cmdSaveMedication});
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmDCRInstructionMedicationSheetPEL::cmdClose_Click);
}

void frmDCRInstructionMedicationSheetPEL::lblExit_Click(int index)
{
    if (index == 0) {
        leave();
        return;
    }
    if (txtDCRInstructions->toPlainText().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter discharge instructions."), ui::vbInformation, ui::kNotification);
        return;
    }
    saveTypedSheet(QStringLiteral("Are you sure you want to save Discharge Instructions?"),
                   QStringLiteral("Discharge Instructions successfully saved."),
                   index == 2 ? AfterSave::Close : AfterSave::PrintAndReload);
}

void frmDCRInstructionMedicationSheetPEL::cmdSaveMedication_Click()
{
    if (txtDCRMedications->toPlainText().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter medications."), ui::vbInformation, ui::kNotification);
        return;
    }
    // From a discharge order the sheet is printed later, from the patient list.
    saveTypedSheet(QStringLiteral("Are you sure you want to save medication sheet?"),
                   QStringLiteral("Medication sheet successfully saved."),
                   FromDischargeOrder() ? AfterSave::Close : AfterSave::PrintAndReload);
}

void frmDCRInstructionMedicationSheetPEL::cmdClose_Click()
{
    leave();
}

void frmDCRInstructionMedicationSheetPEL::cmdShowdoctor_Click()
{
    if (chooseDoctor(txtDoc->text().trimmed()))
        focusNextChild();
}
