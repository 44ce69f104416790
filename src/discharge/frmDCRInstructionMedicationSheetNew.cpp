// The New discharge sheet: its added controls and layout, the widths of its
// tabs, the header and the fields it loads, and its save.

#include "discharge/frmDCRInstructionMedicationSheetNew.h"

#include "components/clsCodeSearch.h"
#include "discharge/DischargeSheet.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frmDCRSheetNew_detail {

/// The form's width by what it shows, in twips as the sheet was drawn: the
/// wide layout carries the medicine grid with its meals; the medicines tab
/// otherwise, and the home care plan, are narrower.
struct WidthLayout
{
    int formTwips;
};
constexpr WidthLayout kWideLayout{20565};
constexpr WidthLayout kMedicinesLayout{16395};
constexpr WidthLayout kHomeCarePlanLayout{10740};

// Converted once: the screen's twips per pixel do not change while the
// program runs.
int widthInPixels(const WidthLayout &layout)
{
    static const int wide = ui::twipsToPixelsX(kWideLayout.formTwips);
    static const int medicines = ui::twipsToPixelsX(kMedicinesLayout.formTwips);
    static const int plan = ui::twipsToPixelsX(kHomeCarePlanLayout.formTwips);
    if (&layout == &kWideLayout)
        return wide;
    if (&layout == &kMedicinesLayout)
        return medicines;
    return plan;
}

/// The editor's longest text by medicine column, whatever the layout.
constexpr std::array<int, 13> kDrugColumnMaxLength{0, 200, 20, 50, 50, 20, 20, 20, 0, 0, 0, 0, 0};

QLineEdit *headerBox(QWidget *form, const QString &name)
{
    auto *box = ui::make<QLineEdit>(form, name);
    box->setReadOnly(true);
    return box;
}

QString doctorName(const clsDoctorRecord &doctor)
{
    return doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed();
}

// A stored follow-up that names a day; free text of an older sheet names none.
std::optional<QDate> storedDay(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> value = db::parseSqlDateTime(text.trimmed());
    if (!value || !value->isValid())
        return std::nullopt;
    return value->date();
}

// The data rows of a grid as typed, column 0 first.
dischargeSheetNew::GridRows gridRows(const ui::FlexGrid &grid)
{
    dischargeSheetNew::GridRows rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        rows.push_back(row);
    }
    return rows;
}

} // namespace frmDCRSheetNew_detail

using namespace frmDCRSheetNew_detail;

frmDCRInstructionMedicationSheetNew::frmDCRInstructionMedicationSheetNew(QWidget *parent)
    : frmDCRInstructionMedicationSheetBase({"frmDCRInstructionMedicationSheetNew", true, false}, parent)
{
    DrugColumnMaxLength = kDrugColumnMaxLength;
    buildNewControls();
    layOutSheetTab();
    setUpEditors();
    ui::connect(ui::KeyHook::on(txtCheckUp), &ui::KeyHook::KeyPress, this, &frmDCRInstructionMedicationSheetNew::txtCheckUp_KeyPress);
    ui::connect(cmdSearchDoctor, &QPushButton::clicked, this, &frmDCRInstructionMedicationSheetNew::cmdSearchDoctor_Click);
    ui::connect(SSTab2, &ui::TabControl::Click, this, [this](int) { SSTab2_Click(); },
                "frmDCRInstructionMedicationSheetNew.SSTab2_Click");
    // The skeleton's reset ran before this version's controls were there.
    Form_Initialize();
}

void frmDCRInstructionMedicationSheetNew::buildNewControls()
{
    Frame2 = ui::make<QGroupBox>(this, "Frame2", QStringLiteral("Patient Information"));
    lblMRN = ui::make<QLabel>(this, "lblMRN", QStringLiteral("MRN"));
    txtMRN = headerBox(this, QStringLiteral("txtMRN"));
    lblRoomNumber = ui::make<QLabel>(this, "lblRoomNumber", QStringLiteral("Room No."));
    txtRoomNumber = headerBox(this, QStringLiteral("txtRoomNumber"));
    lblBirthdate = ui::make<QLabel>(this, "lblBirthdate", QStringLiteral("Date of Birth"));
    txtBirthDate = headerBox(this, QStringLiteral("txtBirthDate"));
    Frame9 = ui::make<QGroupBox>(this, "Frame9", QString());
    txtDiet = ui::make<QLineEdit>(this, "txtDiet");
    txtFoodAllergy = ui::make<QLineEdit>(this, "txtFoodAllergy");
    txtDrugAllergy = ui::make<QLineEdit>(this, "txtDrugAllergy");
    txtAgencyReferral = ui::make<QLineEdit>(this, "txtAgencyReferral");
    txtActivity = ui::make<QLineEdit>(this, "txtActivity");
    cmdSearchDoctor = ui::make<QPushButton>(this, "cmdSearchDoctor", QStringLiteral("Show All Doctors"));
    dtpFollowUp = ui::make<ui::DatePicker>(this, "dtpFollowUp");
    dtpFollowUp->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpFollowUp->setCalendarPopup(true);
    // The server's day, which the picker keeps while it shows none, is
    // picked too when the nurse clicks it in the calendar.
    if (QCalendarWidget *calendar = dtpFollowUp->calendarWidget())
        connect(calendar, &QCalendarWidget::clicked, dtpFollowUp, [this] { dtpFollowUp->setBlank(false); });
    SSTab2 = ui::make<ui::TabControl>(this, "SSTab2");
    fraDCRInstructions = ui::make<QGroupBox>(this, "fraDCRInstructions", QStringLiteral("Discharge Instructions"));
    grdDrugs = ui::make<ui::FlexGrid>(this, "grdDrugs");
    txtEntry = ui::make<QLineEdit>(this, "txtEntry");
    txtEntry->setVisible(false);
    cmdFind = ui::make<QPushButton>(this, "cmdFind", QStringLiteral("..."));
    cmdFind->setVisible(false);
    lblBreakfast = ui::make<QLabel>(this, "lblBreakfast", QStringLiteral("Breakfast"));
    lblLunch = ui::make<QLabel>(this, "lblLunch", QStringLiteral("Lunch"));
    lblDinner = ui::make<QLabel>(this, "lblDinner", QStringLiteral("Dinner"));
    const char *mealTimes[] = {"lblBefBF", "lblAftBF", "lblBefL", "lblAftL", "lblBefD", "lblAftD"};
    for (std::size_t i = 0; i < lblMealTimes.size(); ++i)
        lblMealTimes[i] = ui::make<QLabel>(this, QString::fromLatin1(mealTimes[i]),
                                           i % 2 == 0 ? QStringLiteral(" Before") : QStringLiteral(" After"));
    for (QLabel *meal : {lblBreakfast, lblLunch, lblDinner})
        meal->setAlignment(Qt::AlignCenter);
    grdConsultation = ui::make<ui::FlexGrid>(this, "grdConsultation");
    txtEntry2 = ui::make<QLineEdit>(this, "txtEntry2");
    txtEntry2->setVisible(false);
    layOutGrid(grdConsultation, dischargeSheetNew::appointmentColumns(), {});
}

void frmDCRInstructionMedicationSheetNew::layOutSheetTab()
{
    using namespace ui::layout;
    // The plain sheet's free-text medicines and text follow-up have no place
    // here; they stay out of sight with the page that held them.
    QWidget *plainPage = tabDcr->widget(1);
    txtDCRMedications->setVisible(false);
    txtCheckInOn->setVisible(false);

    auto *instructionsPage = new QWidget;
    Column{grow(Group(fraDCRInstructions, Column{txtDCRInstructions}))}.attachTo(instructionsPage);
    auto *medicinesPage = new QWidget;
    Column{Row{st, lblBreakfast, lblLunch, lblDinner, st},
           Row{st, lblMealTimes[0], lblMealTimes[1], lblMealTimes[2], lblMealTimes[3], lblMealTimes[4], lblMealTimes[5], st},
           grow(grdDrugs)}
        .attachTo(medicinesPage);
    auto *appointmentsPage = new QWidget;
    Column{grow(grdConsultation)}.attachTo(appointmentsPage);
    SSTab2->addTab(instructionsPage, QString());
    SSTab2->addTab(medicinesPage, QString());
    SSTab2->addTab(appointmentsPage, QString());
    SSTab2->setTabCaption(0, QStringLiteral("SPECIAL INSTRUCTIONS"));
    SSTab2->setTabCaption(1, QStringLiteral("DISCHARGE MEDICATIONS"));
    SSTab2->setTabCaption(2, QStringLiteral("Follow-up/Check-up with"));
    // The editors float over their grids' cells.
    txtEntry->setParent(grdDrugs);
    cmdFind->setParent(grdDrugs);
    txtEntry2->setParent(grdConsultation);

    auto *sheetPage = new QWidget;
    Column{Group(Frame2, Grid{"Final Diagnosis", span(5, txtFinalDiagnosis), br,
                              "Attending Physician(s)", span(5, txtDoctors), br,
                              lblMRN, txtMRN, lblRoomNumber, txtRoomNumber, lblBirthdate, txtBirthDate, br,
                              "Civil Status", txtCS, "Age", txtAge, "Sex", txtSex, br,
                              "Admission No.", txtIDnum, "Admission Date", txtADMDate, "Admission Time", txtADMTime, br,
                              st, st, "Discharge Date", txtDcrDate, "Discharge Time", txtDcrTime}),
           Group(Frame9, Grid{"Diet:", txtDiet, "Food Allergies:", txtFoodAllergy, br,
                              "Drug Allergies:", txtDrugAllergy, "Agency Referral/s:", txtAgencyReferral, br,
                              "Activity Of Daily Living:", span(3, txtActivity)}),
           grow(SSTab2),
           Row{"Follow-up/Check-up with", grow(txtCheckUp, 3), cmdSearchDoctor, "On/In", dtpFollowUp},
           Row{st, imgOption[1], imgOption[4], imgOption[0]}}
        .attachTo(sheetPage);

    const QSignalBlocker quiet(tabDcr);
    const QString caption = tabDcr->TabCaption(1);
    tabDcr->removeTab(1);
    tabDcr->insertTab(1, sheetPage, QString());
    tabDcr->setTabCaption(1, caption);
    plainPage->setParent(this);
    plainPage->setVisible(false);
}

void frmDCRInstructionMedicationSheetNew::layOutGrid(ui::FlexGrid *grid, std::span<const dischargeSheetNew::GridColumn> columns,
                                                     const dischargeSheetNew::GridRows &rows)
{
    // An editor over the grid belongs to the rows being replaced.
    for (ui::GridEntry *entry : {m_drugEntry, m_appointmentEntry})
        if (entry && entry->grid() == grid)
            entry->hide();
    grid->setRedraw(false);
    grid->Clear();
    grid->setRows(2);
    grid->setCols(int(columns.size()));
    grid->setFormatString(dischargeSheetNew::formatString(columns));
    for (int c = 0; c < int(columns.size()); ++c)
        if (columns[std::size_t(c)].widthTwips >= 0)
            grid->setColWidth(c, columns[std::size_t(c)].widthTwips);
    if (!rows.empty()) {
        grid->setRows(int(rows.size()) + 1);
        for (int r = 0; r < int(rows.size()); ++r) {
            grid->setTextMatrix(r + 1, 0, QString::number(r + 1));
            for (int c = 1; c < int(columns.size()); ++c)
                grid->setTextMatrix(r + 1, c, rows[std::size_t(r)].value(c));
        }
    }
    grid->setRedraw(true);
}

dischargeSheetNew::DrugLayout frmDCRInstructionMedicationSheetNew::drugLayout() const
{
    return dischargeSheetNew::drugLayoutFor(modStart::ClientName, modStart::Parameters().NewDischargeMedicationV2());
}

void frmDCRInstructionMedicationSheetNew::LoadDischargeMedications(const QString &idNum)
{
    const dischargeSheetNew::DrugLayout layout = drugLayout();
    layOutGrid(grdDrugs, dischargeSheetNew::drugColumns(layout), dischargeSheetNew::loadMedications(idNum, layout));
}

void frmDCRInstructionMedicationSheetNew::LoadReturnAppointments(const QString &idNum)
{
    layOutGrid(grdConsultation, dischargeSheetNew::appointmentColumns(), dischargeSheetNew::loadAppointments(idNum));
}

void frmDCRInstructionMedicationSheetNew::applyWidthLayout(bool resetting)
{
    const bool wide = modStart::Parameters().NewDischargeMedicationV2();
    const WidthLayout *layout = nullptr;
    if (resetting) {
        if (wide)
            layout = &kWideLayout;
    } else if (tabDcr->Tab() == 1) {
        layout = wide ? &kWideLayout : &kMedicinesLayout;
    } else if (tabDcr->Tab() == 2) {
        layout = &kHomeCarePlanLayout;
    }
    // Only the tab shown asks for room, so the plan's narrow width is not
    // held wide by the medicines' page, nor the other way round; the form
    // still never gets narrower than the shown tab's boxes need.
    for (int t = 0; t < tabDcr->count(); ++t)
        tabDcr->widget(t)->setSizePolicy(t == tabDcr->Tab() ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                         QSizePolicy::Preferred);
    if (QLayout *formLayout = this->layout())
        formLayout->activate();
    // Elsewhere the sheet keeps the width it last had. The plan's boxes
    // (the sheets' shared plan tab) are never squeezed below the width
    // their texts need.
    if (!layout)
        return;
    const int width = layout == &kHomeCarePlanLayout ? qMax(widthInPixels(*layout), sizeHint().width())
                                                     : widthInPixels(*layout);
    resize(width, height());
}

void frmDCRInstructionMedicationSheetNew::resetVersion()
{
    if (!SSTab2)
        return;
    SSTab2->setTab(0);
    applyWidthLayout(true);
    const bool meals = modStart::Parameters().NewDischargeMedicationV2();
    for (QLabel *caption : {lblBreakfast, lblLunch, lblDinner})
        caption->setVisible(meals);
    for (QLabel *caption : lblMealTimes)
        caption->setVisible(meals);
}

void frmDCRInstructionMedicationSheetNew::tabDcr_Click(int previousTab)
{
    frmDCRInstructionMedicationSheetBase::tabDcr_Click(previousTab);
    if (SSTab2)
        applyWidthLayout(false);
}

void frmDCRInstructionMedicationSheetNew::clearPatientFields()
{
    frmDCRInstructionMedicationSheetBase::clearPatientFields();
    // Built after the skeleton, which empties its boxes while it is made.
    if (!SSTab2)
        return;
    // Nothing of the last admission stays on the sheet of the next one.
    for (QLineEdit *box : {txtMRN, txtRoomNumber, txtBirthDate, txtDiet, txtFoodAllergy, txtDrugAllergy, txtAgencyReferral,
                           txtActivity})
        box->clear();
    showNoFollowUpDay(QString());
    layOutGrid(grdDrugs, dischargeSheetNew::drugColumns(drugLayout()), {});
    layOutGrid(grdConsultation, dischargeSheetNew::appointmentColumns(), {});
}

void frmDCRInstructionMedicationSheetNew::showVersionPatient()
{
    const PatientInWork &p = patient();
    txtBirthDate->setText(p.BirthDateText());
    txtRoomNumber->setText(p.RoomID);
}

void frmDCRInstructionMedicationSheetNew::setVersionServerDates()
{
    showNoFollowUpDay(QString());
}

void frmDCRInstructionMedicationSheetNew::showNoFollowUpDay(const QString &stored)
{
    // The picker starts from the server's day, but until the nurse picks a
    // day it shows none, and a save keeps what was stored: a day she never
    // chose is never written in place of "1 week".
    dtpFollowUp->setValue(modStart::ServerDate.date());
    dtpFollowUp->setBlank(true);
    showFollowUpPlaceholder(stored.trimmed());
}

void frmDCRInstructionMedicationSheetNew::showFollowUpPlaceholder(const QString &text)
{
    // Greyed in the empty box, so the nurse reads what is kept until she
    // picks a day.
    if (auto *box = dtpFollowUp->findChild<QLineEdit *>())
        box->setPlaceholderText(text);
    // Wide enough for a date or the kept text, whichever is longer, even
    // while the picker shows none.
    const QFontMetrics metrics(dtpFollowUp->font());
    const int textWidth = qMax(metrics.horizontalAdvance(QStringLiteral("00/00/0000")), metrics.horizontalAdvance(text));
    dtpFollowUp->setMinimumWidth(textWidth + 2 * metrics.height() + 16);
}

void frmDCRInstructionMedicationSheetNew::showStoredSheet(const dischargeSheet::StoredSheet &stored)
{
    frmDCRInstructionMedicationSheetBase::showStoredSheet(stored);
    if (const std::optional<QDate> day = storedDay(stored.texts.CheckUpInOn)) {
        showFollowUpPlaceholder(QString());
        dtpFollowUp->setValue(*day);
    } else {
        showNoFollowUpDay(stored.texts.CheckUpInOn);
    }
    // An older database lacks the added fields: their boxes stay empty.
    const std::pair<const char *, QLineEdit *> added[] = {{"Diet", txtDiet},
                                                          {"FoodAllergy", txtFoodAllergy},
                                                          {"DrugAllergy", txtDrugAllergy},
                                                          {"AgencyReferral", txtAgencyReferral},
                                                          {"Activity", txtActivity}};
    for (const auto &[field, box] : added)
        if (modStart::FieldExists(stored.row, QString::fromLatin1(field)))
            box->setText(stored.row.text(QString::fromLatin1(field)));
}

QList<frmDCRInstructionMedicationSheetNew::WrittenBack> frmDCRInstructionMedicationSheetNew::writtenBack() const
{
    QList<WrittenBack> held = frmDCRInstructionMedicationSheetBase::writtenBack();
    const QString &idNum = patient().IdNum;
    held << WrittenBack{{&m_saveNewSheet},
                        dischargeSheet::sheetRows(idNum, {QStringLiteral("Diet"), QStringLiteral("FoodAllergy"),
                                                            QStringLiteral("DrugAllergy"), QStringLiteral("AgencyReferral"),
                                                            QStringLiteral("Activity")})}
         << WrittenBack{{&m_saveNewSheet}, dischargeSheet::takeHomeMedicinesRows(idNum)}
         << WrittenBack{{&m_saveNewSheet}, dischargeSheet::returnAppointmentsRows(idNum)};
    return held;
}

void frmDCRInstructionMedicationSheetNew::askStored(db::Batch &batch)
{
    frmDCRInstructionMedicationSheetBase::askStored(batch);
    dischargeSheetNew::askMedicalRecordNumber(batch, patient().HospNum);
    dischargeSheetNew::askMedications(batch, patient().IdNum);
    dischargeSheetNew::askAppointments(batch, patient().IdNum);
}

void frmDCRInstructionMedicationSheetNew::showStored(dischargeSheet::Answers &answers)
{
    frmDCRInstructionMedicationSheetBase::showStored(answers);
    if (const std::optional<QString> mrn = dischargeSheetNew::medicalRecordNumberOf(answers.next()))
        txtMRN->setText(*mrn);
    const dischargeSheetNew::DrugLayout layout = drugLayout();
    layOutGrid(grdDrugs, dischargeSheetNew::drugColumns(layout), dischargeSheetNew::medicationsOf(answers.next(), layout));
    layOutGrid(grdConsultation, dischargeSheetNew::appointmentColumns(), dischargeSheetNew::appointmentsOf(answers.next()));
}

namespace frmDCRSheetNew_detail {

QVariantList gridValues(const dischargeSheetNew::GridRows &rows)
{
    QVariantList values;
    for (const QStringList &row : rows)
        values << row;
    return values;
}

} // namespace frmDCRSheetNew_detail

QVariantList frmDCRInstructionMedicationSheetNew::typedSheetValues() const
{
    QVariantList values = frmDCRInstructionMedicationSheetBase::typedSheetValues();
    // Built after the skeleton, which takes its first account while it is made.
    if (!SSTab2)
        return values;
    values << (dtpFollowUp->isBlank() ? QVariant() : QVariant(dtpFollowUp->Value().date()));
    for (const QLineEdit *box : {txtDiet, txtFoodAllergy, txtDrugAllergy, txtAgencyReferral, txtActivity})
        values << box->text();
    values << QVariant(gridValues(drugRows())) << QVariant(gridValues(appointmentRows()));
    values << ui::openCellTyping(*grdDrugs) << ui::openCellTyping(*grdConsultation);
    return values;
}

dischargeSheetNew::GridRows frmDCRInstructionMedicationSheetNew::drugRows() const
{
    return gridRows(*grdDrugs);
}

dischargeSheetNew::GridRows frmDCRInstructionMedicationSheetNew::appointmentRows() const
{
    return gridRows(*grdConsultation);
}

dischargeSheetNew::NewSheet frmDCRInstructionMedicationSheetNew::typedSheet(int index) const
{
    dischargeSheetNew::NewSheet sheet;
    sheet.IdNum = patient().IdNum;
    sheet.Instructions = txtDCRInstructions->toPlainText();
    sheet.CheckUpTo = txtCheckUp->text();
    // No day picked: the stored follow-up stands as it was.
    if (dtpFollowUp->isBlank())
        sheet.KeptFollowUp = LoadedCheckUpInOn.trimmed();
    else
        sheet.FollowUp = dtpFollowUp->Value().date();
    sheet.Diet = txtDiet->text();
    sheet.FoodAllergy = txtFoodAllergy->text();
    sheet.DrugAllergy = txtDrugAllergy->text();
    sheet.AgencyReferral = txtAgencyReferral->text();
    sheet.Activity = txtActivity->text();
    sheet.TransNum = LoadedTransNum;
    // A draft counts a change of the instructions only; the sheet saved and
    // printed counts the follow-up doctor and day too.
    const bool instructions = sheet.Instructions.trimmed() != LoadedInstructions.trimmed();
    const bool followUp = sheet.CheckUpTo.trimmed() != LoadedCheckUpTo.trimmed()
                          || (!dtpFollowUp->isBlank() && storedDay(LoadedCheckUpInOn) != std::optional<QDate>(sheet.FollowUp));
    sheet.Changed = index == 2 ? instructions : instructions || followUp;
    return sheet;
}

void frmDCRInstructionMedicationSheetNew::lblExit_Click(int index)
{
    if (index == 0) {
        leave();
        return;
    }
    // The save writes the drugs and appointments back in place of the stored ones.
    if (!storedSheetRead())
        return;
    const dischargeSheetNew::NewSheet sheet = typedSheet(index);
    if (sheet.Instructions.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter discharge instructions."), ui::vbInformation, ui::kNotification);
        return;
    }
    const auto signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Selected transaction(s) will not be saved. ") + ui::kCrLf
                          + QStringLiteral("Are you sure you want to save Discharge Instructions and Medications?")});
    if (!signer)
        return;
    dischargeSheetNew::saveNewSheet(m_saveNewSheet, sheet, signer->code, drugLayout(), drugRows(), appointmentRows());
    markSheetSaved();
    ui::MsgBox(QStringLiteral("Discharge Instructions and Medications successfully saved."), ui::vbInformation,
               ui::kNotification);
    if (index == 2) {
        close();
        return;
    }
    printStored(QStringLiteral("DischargeInstructions_MedicationSheetNew.rpt"),
                {sheet.IdNum.trimmed(), modStart::CompanyName, modStart::CompanyAddress}, QString());
    // Read back as stored as the click ends (its save path), once: the
    // save path would otherwise read the list again after the reload.
    reloadWhenSaveEnds();
}

void frmDCRInstructionMedicationSheetNew::cmdShowdoctor_Click()
{
    clsCodeSearch &search =
        modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmDCRInstructionMedicationSheetNew");
    if (!search.SearchListing(txtDoc->text().trimmed(), clsCodeSearch::ListDoctors))
        return;
    txtDoc->setText(doctorName(search.DoctorRecord()));
    focusNextChild();
}

void frmDCRInstructionMedicationSheetNew::showChosenFollowUpDoctor()
{
    txtCheckUp->setText(doctorName(modStart::CodeSearch->DoctorRecord()));
}

void frmDCRInstructionMedicationSheetNew::cmdSearchDoctor_Click()
{
    clsCodeSearch &search =
        modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmDCRInstructionMedicationSheetNew");
    if (search.SearchListing(txtCheckUp->text().trimmed(), clsCodeSearch::ListDoctors))
        showChosenFollowUpDoctor();
}

void frmDCRInstructionMedicationSheetNew::txtCheckUp_KeyPress(int &keyAscii)
{
    if (keyAscii != ui::keyEnter)
        return;
    keyAscii = 0;
    clsCodeSearch &search =
        modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmDCRInstructionMedicationSheetNew");
    // A name the listing does not know is kept as typed: the doctor may be
    // from outside the hospital.
    if (search.SearchListing(txtCheckUp->text().trimmed(), clsCodeSearch::ListDoctors))
        showChosenFollowUpDoctor();
    else
        focusNextChild();
}

void frmDCRInstructionMedicationSheetNew::SSTab2_Click()
{
    if (SSTab2->Tab() != 1)
        return;
    // The medicines start at the first drug, its "..." beside it.
    grdDrugs->setRow(1);
    grdDrugs->setCol(1);
    ShowDrugEntryBox(1, 1);
}
