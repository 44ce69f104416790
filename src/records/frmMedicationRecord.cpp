#include "records/frmMedicationRecord.h"

#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NowBox.h"
#include "platform/ui/NumberValue.h"
#include "records/RecordSave.h"
#include "startup/modUserChecks.h"
#include "records/frmParenteralRecord.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frmMedicationRecord_detail {

// The pharmacy's medicines: the class the drug list and the search look in.
const QString kMedicines = QStringLiteral("20");

// The measures' captions, in the order of Section::measures.
const std::array<const char *, 5> kMeasureCaptions{"TBS", "2.5CC", "5CC", "10CC", "Med. Glass"};

// A measure is what was drawn or poured with the device its caption names
// (1.5 TBS, 1.25 of a 2.5CC syringe), or blank for none; it is named as its
// caption reads.
QLineEdit *measureBox(QWidget *form, const char *name, const char *caption)
{
    auto *box = ui::make<QLineEdit>(form, QString::fromLatin1(name));
    box->setMaximumWidth(90);
    box->setAlignment(Qt::AlignRight);
    ui::holdNumber(*box, ui::kinds::medicationMeasure(), QString::fromLatin1(caption), true);
    return box;
}

} // namespace frmMedicationRecord_detail

using namespace frmMedicationRecord_detail;

frmMedicationRecord::frmMedicationRecord(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMedicationRecord"));
    setWindowTitle(QStringLiteral("Medication Record"));
    const records::PatientDetails details = records::makePatientDetails(this, QStringLiteral("fraPxDetails"));
    fraPxDetails = details.frame;
    txtPxDetails = details.boxes;
    lblPxDetails = details.labels;

    for (int i = 0; i < 2; ++i) {
        txtParDrugsDetails[i] = ui::make<QLineEdit>(this, QStringLiteral("txtParDrugsDetails(%1)").arg(i));
        txtOralDrugsDetails[i] = ui::make<QLineEdit>(this, QStringLiteral("txtOralDrugsDetails(%1)").arg(i));
        cmdSearchDrugs[i] = ui::make<QPushButton>(this, QStringLiteral("cmdSearchDrugs(%1)").arg(i), "Search");
    }
    txtParDrugsDetails[0]->setMinimumWidth(260);
    txtOralDrugsDetails[0]->setMinimumWidth(260);
    DTParDate = ui::make<ui::DatePicker>(this, "DTParDate");
    DTParDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    DTParTime = ui::make<ui::DatePicker>(this, "DTParTime");
    DTParTime->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    DTOralDate = ui::make<ui::DatePicker>(this, "DTOralDate");
    DTOralDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    DTOralTime = ui::make<ui::DatePicker>(this, "DTOralTime");
    DTOralTime->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    // Each section's date and time show the server's now and move with it
    // until she sets either; a save stores the moment shown.
    m_now[0] = new ui::NowBox(DTParDate, DTParTime);
    m_now[1] = new ui::NowBox(DTOralDate, DTOralTime);
    cmbListSite = ui::make<QComboBox>(this, "cmbListSite");
    cmbListSite->setEditable(true);
    cmbListSite->setMinimumWidth(90);
    cmbListSite->addItems({QStringLiteral("RG"), QStringLiteral("LG"), QStringLiteral("RD"), QStringLiteral("LD"),
                           QStringLiteral("RVL"), QStringLiteral("LVL")});
    txtParDrugsTBS = measureBox(this, "txtParDrugsTBS", kMeasureCaptions[0]);
    txtParDrugs2Pt5CC = measureBox(this, "txtParDrugs2Pt5CC", kMeasureCaptions[1]);
    txtParDrugs5CC = measureBox(this, "txtParDrugs5CC", kMeasureCaptions[2]);
    txtParDrugs10CC = measureBox(this, "txtParDrugs10CC", kMeasureCaptions[3]);
    txtParDrugsMedGlass = measureBox(this, "txtParDrugsMedGlass", kMeasureCaptions[4]);
    txtOralDrugsTBS = measureBox(this, "txtOralDrugsTBS", kMeasureCaptions[0]);
    txtOralDrugs2Pt5CC = measureBox(this, "txtOralDrugs2Pt5CC", kMeasureCaptions[1]);
    txtOralDrugs5CC = measureBox(this, "txtOralDrugs5CC", kMeasureCaptions[2]);
    txtOralDrugs10CC = measureBox(this, "txtOralDrugs10CC", kMeasureCaptions[3]);
    txtOralDrugsMedGlass = measureBox(this, "txtOralDrugsMedGlass", kMeasureCaptions[4]);
    cmdSaveParDrugs = ui::make<QPushButton>(this, "cmdSaveParDrugs", "Save");
    cmdSaveOralDrugs = ui::make<QPushButton>(this, "cmdSaveOralDrugs", "Save");
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "Print");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "Close");

    auto *fraParenteral = ui::make<QGroupBox>(this, "fraParenteral");
    fraParenteral->setTitle(QStringLiteral("Parenteral Drugs"));
    auto *fraOral = ui::make<QGroupBox>(this, "fraOral");
    fraOral->setTitle(QStringLiteral("Oral Suppositories and Other Drugs"));
    auto *fraParSyringes = ui::make<QGroupBox>(this, "fraParSyringes");
    fraParSyringes->setTitle(QStringLiteral("Syringes"));
    auto *fraOralSyringes = ui::make<QGroupBox>(this, "fraOralSyringes");
    fraOralSyringes->setTitle(QStringLiteral("Syringes"));
    using namespace ui::layout;
    Column {
        fraPxDetails,
        Row {
            Group(fraParenteral,
                  Column { Fields { "Drug Name", Row { txtParDrugsDetails[0], cmdSearchDrugs[0] }, br,
                                    "Dosage", txtParDrugsDetails[1], br,
                                    "Date", Row { DTParDate, "Time", DTParTime, st }, br,
                                    "Site", Row { cmbListSite, st } },
                           Group(fraParSyringes, Grid { "TBS", txtParDrugsTBS, "2.5CC", txtParDrugs2Pt5CC, "5CC", txtParDrugs5CC, br,
                                                        "10CC", txtParDrugs10CC, "Med. Glass", txtParDrugsMedGlass }),
                           st, Row { st, cmdSaveParDrugs } }),
            Group(fraOral,
                  Column { Fields { "Drug Name", Row { txtOralDrugsDetails[0], cmdSearchDrugs[1] }, br,
                                    "Dosage", txtOralDrugsDetails[1], br,
                                    "Date and Time", Row { DTOralDate, DTOralTime, st } },
                           Group(fraOralSyringes, Grid { "TBS", txtOralDrugsTBS, "2.5CC", txtOralDrugs2Pt5CC, "5CC", txtOralDrugs5CC, br,
                                                         "10CC", txtOralDrugs10CC, "Med. Glass", txtOralDrugsMedGlass }),
                           st, Row { st, cmdSaveOralDrugs } }),
        },
        Row { st, cmdPrint, cmdClose },
    }.attachTo(this);
    setCancelButton(cmdClose);

    ui::connect(this, &ui::Form::Load, this, &frmMedicationRecord::Form_Load);
    for (int i = 0; i < 2; ++i) {
        ui::connect(cmdSearchDrugs[i], &QPushButton::clicked, this, [this, i] { cmdSearchDrugs_Click(i); },
                    QStringLiteral("frmMedicationRecord.cmdSearchDrugs_Click"));
        // A name typed over is no longer the drug the search found.
        QLineEdit *name = i == 0 ? txtParDrugsDetails[0] : txtOralDrugsDetails[0];
        ui::connect(name, &QLineEdit::textEdited, this, [this, i] { m_itemCode[i].clear(); },
                    QStringLiteral("frmMedicationRecord.txtDrugName_Change"));
        // Enter in the drug name searches it, as the section's "Search" does.
        ui::connect(ui::KeyHook::on(name), &ui::KeyHook::KeyPress, this, [this, i](int &keyAscii) {
            if (keyAscii != ui::keyEnter)
                return;
            keyAscii = 0;
            cmdSearchDrugs_Click(i);
        }, QStringLiteral("frmMedicationRecord.txtDrugName_KeyPress"));
    }
    ui::connect(cmdSaveParDrugs, &QPushButton::clicked, this, &frmMedicationRecord::cmdSaveParDrugs_Click);
    ui::connect(cmdSaveOralDrugs, &QPushButton::clicked, this, &frmMedicationRecord::cmdSaveOralDrugs_Click);
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmMedicationRecord::cmdPrint_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { leave(); },
                QStringLiteral("frmMedicationRecord.cmdClose_Click"));
    // An entry typed in either section and not saved is asked about before
    // Close, Escape or the window's X drop it. Each section is saved on its
    // own (part 0 the parenteral drugs with their site, part 1 the oral
    // ones): the save of one leaves the other's typing unsaved.
    guardUnsavedWork({[this] { return QVariant(QVariantList{sectionValues(0), sectionValues(1)}); },
                      ui::unsavedEntryQuestion()});
}

QVariantList frmMedicationRecord::sectionValues(int index) const
{
    const Section entry = section(index);
    std::vector<QWidget *> boxes;
    if (index == 0)
        boxes.push_back(cmbListSite);
    boxes.insert(boxes.end(), entry.details.begin(), entry.details.end());
    boxes.insert(boxes.end(), entry.measures.begin(), entry.measures.end());
    // The date and time moving with the clock are none of hers.
    const ui::NowBox &now = *m_now[std::size_t(index)];
    return {ui::typedValues(boxes), now.isHeld() ? QVariant(now.shown()) : QVariant()};
}

void frmMedicationRecord::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
}

frmMedicationRecord::Section frmMedicationRecord::section(int index) const
{
    if (index == 0)
        return {0, txtParDrugsDetails, DTParDate, DTParTime,
                {txtParDrugsTBS, txtParDrugs2Pt5CC, txtParDrugs5CC, txtParDrugs10CC, txtParDrugsMedGlass}};
    return {1, txtOralDrugsDetails, DTOralDate, DTOralTime,
            {txtOralDrugsTBS, txtOralDrugs2Pt5CC, txtOralDrugs5CC, txtOralDrugs10CC, txtOralDrugsMedGlass}};
}

void frmMedicationRecord::Form_Load()
{
    // The sections start at the server's now, read as the form opens; a
    // clock that could not be read is asked again at the save.
    try {
        modStart::GetServerDate();
        for (ui::NowBox *now : m_now)
            now->follow(modStart::ServerDate);
    } catch (const db::DbError &error) {
        modStart::ShowError(error, QString(), QString());
    }
    clearSection(0);
    clearSection(1);
    // Both sections are empty again: nothing typed is left to lose.
    markClean();
}

void frmMedicationRecord::clearSection(int index)
{
    // A new entry: its date and time show the server's now again and move
    // with it.
    ui::NowBox &now = *m_now[std::size_t(index)];
    if (now.serverNow().isValid())
        now.restart(now.serverNow());
    const Section entry = section(index);
    for (QLineEdit *box : entry.details)
        box->clear();
    for (QLineEdit *box : entry.measures)
        box->clear();
    if (index == 0) {
        cmbListSite->setCurrentIndex(-1);
        cmbListSite->clearEditText();
    }
}

void frmMedicationRecord::cmdSearchDrugs_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    QLineEdit *name = section(index).details[0];
    clsListDrugs &list = modStart::requiredComponent(modStart::DrugListCSR, "drug list", "frmMedicationRecord");
    QString location = kMedicines;
    const QString picked = list.ShowList(name->text(), true, location);
    // Nothing picked: the name and the drug it stands for stay.
    if (picked.trimmed().isEmpty())
        return;
    clsDrug &drug = modStart::requiredComponent(modStart::Drug, "drug", "frmMedicationRecord").Drug();
    if (!drug.SearchDrug(picked, kMedicines)) {
        m_itemCode[index].clear();
        ui::tell(QStringLiteral("Code does not exist."));
        return;
    }
    name->setText(drug.DrugName());
    m_itemCode[index] = drug.DrugCode();
}

void frmMedicationRecord::cmdSaveParDrugs_Click()
{
    saveEntry(0);
}

void frmMedicationRecord::cmdSaveOralDrugs_Click()
{
    saveEntry(1);
}

void frmMedicationRecord::saveEntry(int index)
{
    const Section entry = section(index);
    const bool parenteral = index == 0;
    const QString site = cmbListSite->currentText();
    if (entry.details[0]->text().isEmpty() || entry.details[1]->text().isEmpty() || (parenteral && site.isEmpty())) {
        ui::tell(QStringLiteral("Please complete the fields."));
        return;
    }
    // The row names the drug by its code: a name the search did not find
    // would be stored under no drug, or under another one.
    if (m_itemCode[index].isEmpty()) {
        ui::tell(QStringLiteral("Drug not found. Please search the drug."));
        return;
    }
    // A measure the nurse is still mending is refused before anything is
    // asked or written.
    QList<ui::NumberField *> measures;
    for (QLineEdit *box : entry.measures)
        measures << ui::numberFieldOf(*box);
    if (ui::refusesAtSave(measures))
        return;
    if (ui::MsgBox(QStringLiteral("Are the entries are all correct?"), ui::vbYesNo | ui::vbQuestion, ui::kConfirmation)
        != ui::vbYes)
        return;
    const std::optional<modUserChecks::Signer> signer =
        modUserChecks::sign({.retryQuestion = QStringLiteral("Invalid user information. \r\nDo you really want to save this transaction?")});
    if (!signer)
        return;
    // The moment stored: the one she set, or the server's now as she signed
    // (shown in the boxes first).
    ui::NowBox &now = *m_now[std::size_t(index)];
    if (!now.isHeld() && !now.serverNow().isValid()) {
        modStart::GetServerDate();
        now.follow(modStart::ServerDate);
    }
    const QDateTime given = now.momentAtSave();
    QVariantList values{m_patient.HospNum, m_patient.IdNum, m_itemCode[index], entry.details[0]->text(),
                        entry.details[1]->text(), given.date().toString(QStringLiteral("MM/dd/yyyy")),
                        QLocale::c().toString(given.time(), QStringLiteral("hh:mm:ss AP")),
                        parenteral ? QStringLiteral("1") : QStringLiteral("2")};
    if (parenteral)
        values << site;
    for (const ui::NumberField *measure : measures)
        values << ui::savedValue(*measure);
    values << signer->code;
    // The one row is the whole save: one round trip.
    db::Batch save(db::shared());
    save.add(parenteral ? QStringLiteral("INSERT INTO STATION..tbNurseMedicationRecord (Hospnum, IDNum, ItemID, "
                                         "ItemName, Dosage,TransDate, ProcessDate, ProcessTime, Category, Site, "
                                         "TBS, TwoPtFiveCC, FiveCC, TenCC, MedGlass, UserID) "
                                         "VALUES(?,?,?,?,?,getdate(),?,?,?,?,?,?,?,?,?,?)")
                        : QStringLiteral("INSERT INTO STATION..tbNurseMedicationRecord (Hospnum, IDNum, ItemID, "
                                         "ItemName, Dosage, TransDate, ProcessDate, ProcessTime, Category, TBS, "
                                         "TwoPtFiveCC, FiveCC, TenCC, MedGlass, UserID) "
                                         "VALUES(?,?,?,?,?,getdate(),?,?,?,?,?,?,?,?,?)"),
             values);
    m_save.run(db::shared(), save);
    ui::tell(QStringLiteral("Record updated."));
    // The saved section starts afresh; the other keeps what is typed in it.
    clearSection(index);
    markPartClean(index);
}

void frmMedicationRecord::cmdPrint_Click()
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\MedicationSheetZQ.RPT"),
                         {m_patient.IdNum.trimmed(), 1});
    modStart::ShowReport(false, QStringLiteral("Medication Sheet"), false, false);
}
