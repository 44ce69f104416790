// Version 3 of the discharge-instruction sheet: its extra controls and where
// they stand, what it loads of an admission beyond the plain sheet, and its
// save. The medicine grid's editing is in
// frmDCRInstructionMedicationSheetV3Grid.cpp.

#include "discharge/frmDCRInstructionMedicationSheetV3.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "startup/modStartUser.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace frmDCRSheetV3_detail {

// The box layout of `root` or below that holds `widget` directly, with the
// widget's index in it.
QBoxLayout *boxHolding(QLayout *root, QWidget *widget, int &index)
{
    if (!root)
        return nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(root); box && (index = box->indexOf(widget)) >= 0)
        return box;
    for (int i = 0; i < root->count(); ++i) {
        if (QBoxLayout *found = boxHolding(root->itemAt(i)->layout(), widget, index))
            return found;
    }
    return nullptr;
}

} // namespace frmDCRSheetV3_detail

using namespace frmDCRSheetV3_detail;

frmDCRInstructionMedicationSheetV3::frmDCRInstructionMedicationSheetV3(QWidget *parent)
    : frmDCRInstructionMedicationSheetBase({"frmDCRInstructionMedicationSheetV3", true, true}, parent)
{
    buildMedicationGrid();
    layOutVersion3();
    resetMedicationGrid();
    // The empty grid is nothing the nurse typed.
    markSheetSaved();
}

void frmDCRInstructionMedicationSheetV3::layOutVersion3()
{
    using namespace ui::layout;
    lblInfo->setText(QStringLiteral("Discharge Instructions V3 & Medications Sheet / Home Care Plan"));
    // The follow-up boxes keep what they store under the captions of this
    // version: the clinic's address and when the check-up is.
    lblCheckUp->setText(QStringLiteral("Clinic Address"));
    lblCheckInOn->setText(QStringLiteral("Check-up Date and Time"));
    txtClinicContactNumber = ui::make<QLineEdit>(this, "txtClinicContactNumber");
    txtFFLab = ui::make<QLineEdit>(this, "txtFFLab");

    // The medicines take the frame of the medication text, which stays
    // with the stored sheet but out of sight; the grid wants the room.
    txtDCRMedications->hide();
    fraMedications->layout()->addWidget(MSHFlexDCRMEDS);
    int index = -1;
    QWidget *sheetPage = fraMedications->parentWidget();
    if (QBoxLayout *row = boxHolding(sheetPage->layout(), fraMedications, index))
        row->setStretch(index, 3);
    // The two texts of this version go on a row of their own under the
    // clinic's address.
    auto *page = qobject_cast<QBoxLayout *>(sheetPage->layout());
    const QBoxLayout *followUpRow = boxHolding(page, txtCheckUp, index);
    for (int i = 0; page && followUpRow && i < page->count(); ++i) {
        if (page->itemAt(i)->layout() == followUpRow) {
            page->insertLayout(i + 1, Row{"Clinic Contact Number", grow(txtClinicContactNumber, 2),
                                          "Follow-up Laboratoty Instruction", grow(txtFFLab, 3)}
                                          .build());
            break;
        }
    }
    // The eight columns of the grid want most of a ward screen's width.
    resize(1340, 700);
}

void frmDCRInstructionMedicationSheetV3::clearPatientFields()
{
    frmDCRInstructionMedicationSheetBase::clearPatientFields();
    m_medicinesLoaded = false;
    // Built after the skeleton, which empties its boxes while it is made.
    if (!MSHFlexDCRMEDS)
        return;
    txtClinicContactNumber->clear();
    txtFFLab->clear();
    resetMedicationGrid();
}

QList<frmDCRInstructionMedicationSheetV3::WrittenBack> frmDCRInstructionMedicationSheetV3::writtenBack() const
{
    QList<WrittenBack> held = frmDCRInstructionMedicationSheetBase::writtenBack();
    const QString &idNum = patient().IdNum;
    held << WrittenBack{{&m_saveSheetV3}, dischargeSheet::sheetRows(idNum, {QStringLiteral("ClinicContact"),
                                                                              QStringLiteral("FollowUpLab")})}
         << WrittenBack{{&m_saveSheetV3}, dischargeSheet::takeHomeMedicinesRows(idNum)};
    return held;
}

void frmDCRInstructionMedicationSheetV3::askStored(db::Batch &batch)
{
    frmDCRInstructionMedicationSheetBase::askStored(batch);
    dischargeSheetV3::askMedicines(batch, patient().IdNum);
}

void frmDCRInstructionMedicationSheetV3::showStored(dischargeSheet::Answers &answers)
{
    // Until everything of this admission is read, the sheet holds none of
    // its medicines and refuses to save: a save after a failed load would
    // replace the stored medicines with an empty grid.
    m_medicinesLoaded = false;
    resetMedicationGrid();
    frmDCRInstructionMedicationSheetBase::showStored(answers);
    LoadDischargeMedications(dischargeSheetV3::medicinesOf(answers.next()));
    m_medicinesLoaded = true;
}

void frmDCRInstructionMedicationSheetV3::showStoredSheet(const dischargeSheet::StoredSheet &stored)
{
    frmDCRInstructionMedicationSheetBase::showStoredSheet(stored);
    txtFFLab->setText(stored.FollowUpLab);
    txtClinicContactNumber->setText(stored.ClinicContact);
}

bool frmDCRInstructionMedicationSheetV3::sheetReadyToSave()
{
    // What is still being typed in any cell counts as typed, as Enter would
    // have stored it. A box put away holds nothing.
    takeOpenCell();
    if (m_medicinesLoaded)
        return true;
    refuseUnreadSheet();
    return false;
}

void frmDCRInstructionMedicationSheetV3::storeSheet(const dischargeSheet::SheetTexts &typed, bool changed,
                                                    const QString &nurse)
{
    dischargeSheetV3::saveSheet(m_saveSheetV3, {patient().IdNum, typed, changed, LoadedTransNum,
                                                txtClinicContactNumber->text(), txtFFLab->text(), medicines(), nurse});
}

QVariantList frmDCRInstructionMedicationSheetV3::sheetPrintValues() const
{
    // The printout shares the plain sheet's layout; told it is this
    // version's, it prints the medicine grid, the clinic's number and the
    // laboratory follow-up under this form's captions, and leaves out the
    // free-text medicines this form does not show.
    QVariantList values = frmDCRInstructionMedicationSheetBase::sheetPrintValues();
    values << QStringLiteral("V3");
    return values;
}

QVariantList frmDCRInstructionMedicationSheetV3::typedSheetValues() const
{
    QVariantList values = frmDCRInstructionMedicationSheetBase::typedSheetValues();
    // Built after the skeleton, which takes its first account while it is made.
    if (!MSHFlexDCRMEDS)
        return values;
    values << txtClinicContactNumber->text() << txtFFLab->text();
    for (const dischargeSheetV3::MedicineRow &row : medicines()) {
        QStringList cells;
        for (const QString &cell : row)
            cells << cell;
        values << cells;
    }
    values << ui::openCellTyping(*MSHFlexDCRMEDS);
    return values;
}
