#include "pharmacy/PharmacyEntryForm.h"

#include "lookups/SaveRelies.h"

#include "components/DrugListComponent.h"
#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "startup/frmMessage.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/InList.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "requests/SendRequests.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/ServerDateQuestion.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartReports.h"
#include "startup/modUserChecks.h"
#include "station/StewardshipForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>

#include <algorithm>

namespace {

using ui::kNotification;

using ui::tell;

/// An antibiotic line of a save that needs its stewardship form.
struct Antibiotic
{
    QString itemID;
    QString requestNum;
    QString genericName;
    QDateTime day1;
};

} // namespace

ui::LineColumns<pharmacyEntry::Line> pharmacyEntryTable(const PharmacyColumns &c)
{
    // Caption, width, locked, length, number rule, capitals, prompt, completes;
    // the field.
    using L = pharmacyEntry::Line;
    ui::LineColumns<L> table{
        {{c.number, QStringLiteral("<# "), 0, true, 0}},
        {{c.code, QStringLiteral("<Code "), 800, false, 50, nullptr, true,
          QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>."), true},
         &L::code},
        // Typed by hand on a line opened with the code "00".
        {ui::freeText({c.description, QStringLiteral("<Item Description    "), 4900, true, 35}), &L::description},
        {{c.frequency, QStringLiteral("<Freq.  "), 800, false, 8, nullptr, true,
          QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>."), true},
         &L::frequency},
        {{c.quantity, QStringLiteral("<Quantity"), 1000, false, 0, &ui::kinds::fractionQuantity(), true,
          QStringLiteral("Type Quantity to request then Press <Enter>."), true},
         &L::quantity},
        {{c.amount, QStringLiteral("<Amount "), 800, true, 3, &ui::kinds::amount(), true, {}, true}, &L::amount},
        {ui::freeText({c.remarks, QStringLiteral("<Remarks    "), 2200, false, 1000, nullptr, true,
                       QStringLiteral("Type additional remarks and then press <Enter>.")}),
         &L::remarks},
        // The generic flag takes the caption the STAT column had before the
        // hospital's STAT column was added; it is never shown.
        {{c.generic, QStringLiteral("<STAT"), 1, true, 0}},
        {{c.unitPrice, {}, 1, true, 0}},
        {{c.stat, QStringLiteral("STAT"), 600, false, 1, nullptr, true,
          QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>.")},
         &L::stat},
    };
    // The route comes from the item master and is never typed; the dosage
    // is written as the doctor ordered it, small letters and all.
    if (c.route >= 0)
        table.append({{c.route, QStringLiteral("<Route  "), 800, true, 8}, &L::route});
    // The dosage column is wide enough for a dosage as ordered ("1 amp q12h")
    // to stand whole in the box while it is typed, and says what it wants
    // rather than keeping the frequency's prompt.
    if (c.dosage >= 0)
        table.append(
            {ui::freeText({c.dosage, QStringLiteral("<Dosage  "), 1500, false, 100, nullptr, false,
                           QStringLiteral("Type the Dosage as ordered (NA if not applicable) then Press <Enter>.")}),
             &L::dosage});
    return table;
}

PharmacyEntryForm::PharmacyEntryForm(const QString &formName, const QString &caption, const PharmacyColumns &columns,
                                     QWidget *parent, const PharmacyItemRules &rules)
    : ui::EntryForm(parent), Columns(columns), ItemRules(rules)
{
    setObjectName(formName);
    setWindowTitle(caption);
    // What the send relies on, asked again at its head under the rows' lock:
    // another computer may have sent the final order or requested the same
    // medicine since her checks.
    m_work.relyOn(m_send, [this] {
        PatientInWork patient = Patient;
        if (patient.IdNum.trimmed().isEmpty())
            patient.IdNum = m_idNum;
        QList<lookups::RequestedItem> items;
        for (const Line &line : m_lines->filled())
            items.append({line.code, QStringLiteral("PH")});
        return lookups::requestsRelied(patient, items);
    });
    txtIdNum = ui::make<QLineEdit>(this, "txtIdNum");
    txtIdNum->setReadOnly(true);
    txtHospNum = ui::make<QLineEdit>(this, "txtHospNum");
    txtHospNum->setReadOnly(true);
    lvwDepartments = ui::make<ui::ListView>(this, "lvwDepartments");
    lvwDepartments->setColumnHeaders({QStringLiteral("Code"), QStringLiteral("Department")});
    // The departments only serve the stock look-up; the nurse never needs them.
    lvwDepartments->hide();
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    txtEntry = ui::make<QLineEdit>(mshflexEntry, "txtEntry");
    txtEntry->hide();
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    Label1 = ui::make<QLabel>(
        this, "Label1",
        "Upon hitting the SAVE button, all entered requests will be shown in the list of pending requests (Nursing "
        "Activity) and Pharmacy department will be notified. Once processed, requests will be transferred to list of "
        "processed requests.");
    Label1->setWordWrap(true);
    cmdMedOption[0] = ui::make<QPushButton>(this, "cmdMedOption(0)", "&Save");
    cmdMedOption[1] = ui::make<QPushButton>(this, "cmdMedOption(1)", "&Close");
    cmdMedOption[2] = ui::make<QPushButton>(this, "cmdMedOption(2)", "&Delete");
    cmdZPackage = ui::make<QPushButton>(this, "cmdZPackage", "Z-Package");
    cmdZPackage->hide();
    resize(960, 540);
    using namespace ui::layout;
    Column {
        Row { "Adm. #", txtIdNum, "Hosp. #", txtHospNum, st },
        grow(mshflexEntry),
        lblMessage,
        Label1,
        Row { cmdMedOption[2], cmdZPackage, st, cmdMedOption[0], cmdMedOption[1] },
        lvwDepartments,
    }.attachTo(this);

    const ui::LineColumns<Line> table = pharmacyEntryTable(Columns);
    makeEntry(ui::entryColumns(table), Columns.generic);
    m_lines = &ui::EntryLines<Line>::on(*m_entry, table);
    m_lines->keepNumbers(pharmacyEntry::numbersOf());
    // A line typed by hand (code "00") takes its amount from the nurse.
    // Lines typed are lost when the form goes unsaved: Escape, Close and the
    // window's close button ask first.
    guardTypedLines();
    // The code "00" opens every column of its row. A row without a
    // description takes typing in its Code cell only (and in its description
    // too when its code is "00").
    m_entry->setUnlockCode(Columns.code, QStringLiteral("00"));
    // The working columns kept one twip wide (and the STAT column where the
    // hospital hides it) are no place for the box.
    m_entry->setCanPlace([this](int row, int col) {
        if (mshflexEntry->ColWidth(col) > 0 && mshflexEntry->ColWidth(col) <= 25)
            return false;
        return col <= Columns.description || !m_lines->line(row).description.trimmed().isEmpty();
    });
    m_entry->connectHandlers(this, &PharmacyEntryForm::mshflexEntry_EnterCell, &PharmacyEntryForm::mshflexEntry_LeaveCell,
                             &PharmacyEntryForm::txtEntry_KeyDown, &PharmacyEntryForm::txtEntry_KeyPress);
    m_entry->setOpenBoxStep([this] { return enterStep(mshflexEntry->Row(), mshflexEntry->Col()); });
    // The dosage entry names its own refusal of the zero quantity a frequency
    // of 0 leaves in the line, the others the quantity step's: the save
    // tells a zero quantity in those words.
    if (Columns.dosage >= 0)
        m_entry->setOwnWords(Columns.quantity,
                             {[](const QString &text) { return text == QLatin1String("0"); },
                              pharmacyEntry::zeroQuantityMessage(), ui::vbCritical});
    else
        m_entry->setOwnWords(Columns.quantity, lookups::zeroQuantityWords());
    m_entry->showPromptsIn(lblMessage, QStringLiteral("PharmacyEntryForm.txtEntry_Change"));
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("PharmacyEntryForm.cmdMedOption_Click"));
    m_work.follow({.reread =
                       [this] {
                           if (RequestsChanged)
                               RequestsChanged();
                       },
                   .controls = {cmdMedOption[0]}});
    ui::connect(cmdZPackage, &QPushButton::clicked, this, &PharmacyEntryForm::cmdZPackage_Click);
    ui::EntryGrid::previewKeys(this, QStringLiteral("PharmacyEntryForm.Form_KeyDown"), [this] { cmdMedOption_Click(2); });
    ui::connect(this, &ui::Form::Load, this, &PharmacyEntryForm::Form_Load);
}

void PharmacyEntryForm::fillItemLine(Line &, const QString &)
{
}

pharmacyEntry::SaveRules PharmacyEntryForm::saveRules() const
{
    return {QStringLiteral("Please enter medicines to request."), true, Columns.dosage >= 0};
}

void PharmacyEntryForm::setIdNum(const QString &idNum)
{
    m_idNum = idNum;
    txtIdNum->setText(idNum);
}

void PharmacyEntryForm::setHospNum(const QString &hospNum)
{
    m_hospNum = hospNum;
    txtHospNum->setText(hospNum);
}

void PharmacyEntryForm::Form_Load()
{
    InventorySwitch89 = modStart::GetInventorySwitch89();
    // Where the dosage gives the quantity, the nurse never types it.
    m_entry->setLocked(Columns.quantity, ItemRules.quantityByFrequency && modStart::PHQtyBaseFrequency);
    m_entry->setLocked(Columns.stat, false);

    cmdMedOption[0]->setText(modStart::PrintPHCSRequest ? QStringLiteral("Save/&Print") : QStringLiteral("&Save"));
    // The named settings are read afresh, so a changed one counts at the
    // next opening; the hospital's flags stay as the workspace read them.
    clsParameters &settings = modStart::Parameters();
    settings.LoadParameters();
    cmdZPackage->setVisible(settings.ShowZPackage());

    ui::FlexGrid &grid = *mshflexEntry;
    m_entry->layOut(Columns.code);
    if (settings.HideCSPHRequestAmt() || !modStart::IsShowAmount)
        grid.setColWidth(Columns.amount, 0);
    if (settings.HidePHCSSTATCol()) {
        m_entry->setCaption(Columns.stat, QString());
        grid.setColWidth(Columns.stat, 1);
    }

    lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then press <Enter>."));
    PositionEntryBox(Columns.code, 1);
    const modStart::ZPackageCheck zPackage =
        settings.CheckZPDFirstPackage() ? modStart::IsZPackagePatient(m_hospNum) : modStart::ZPackageCheck{};
    ZPackagePatient = zPackage.zPackage;
    m_lastPDTransaction = zPackage.lastPDTransaction;
}

// ---- The entry box and the current cell

double PharmacyEntryForm::SumEntryAmounts() const
{
    return pharmacyEntry::sumAmounts(m_lines->lines());
}

bool PharmacyEntryForm::CheckUnadministeredMedicines(const QString &itemCode)
{
    if (!modStart::ValidateUnusedMedClearance)
        return false;
    // The pharmacy's postings are brought into the medicine list first, as a
    // save of its own: its inserts and its update land together or not at all.
    records::bringMedicineListUpToDate(m_bringMedicinesUpToDate, db::shared(), m_idNum);
    if (!modStart::HasNotAdministeredMeds(m_idNum, itemCode, 2))
        return false;
    tell(QStringLiteral("Please administer previously requested medicines before requesting again. \r\n"
                        "Please check list of medicines for this patient."),
         ui::vbInformation);
    return true;
}

void PharmacyEntryForm::cmdZPackage_Click()
{
    if (ui::MsgBox(QStringLiteral("Items under Z-Package will be automatically added to the list.\r\n\r\n"
                                  "Do you want to proceed?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    for (const Line &line : m_lines->lines()) {
        if (!line.description.trimmed().isEmpty()) {
            tell(QStringLiteral("Please don't mix Z-package items with regular items."), ui::vbInformation);
            return;
        }
    }
}

// ---- Keys of the entry box

void PharmacyEntryForm::commonTail()
{
    mshflexEntry_EnterCell();
}

void PharmacyEntryForm::txtEntry_KeyDown(int &keyCode, int)
{
    // With a supervisor's bypass every line is STAT and the flag takes no
    // typing.
    if (ui::EntryGrid::takesKey(keyCode) && !modStart::Parameters().HidePHCSSTATCol())
        m_entry->setLocked(Columns.stat, modStart::CashBasisBypass.has_value());
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    // End stops at the remarks: the columns after it are the save's.
    switch (m_entry->keyDown(keyCode, Columns.code, Columns.remarks)) {
    case ui::EntryGrid::Key::Other:
        return;
    case ui::EntryGrid::Key::Moved:
        commonTail();
        return;
    case ui::EntryGrid::Key::Enter:
        break;
    }
    if (enterStep(row, col))
        afterEnter(col);
}

bool PharmacyEntryForm::enterStep(int row, int col)
{
    // A failure is told and leaves the line as it was before Enter.
    const ui::EntryGrid::RowTexts before = m_entry->keep(row);
    try {
        if (col == Columns.code)
            return codeStep();
        if (col == Columns.description || col == Columns.remarks)
            m_entry->commitBox();
        else if (col == Columns.frequency)
            return dosageStep();
        else if (col == Columns.dosage)
            return typedDosageStep();
        else if (col == Columns.quantity)
            return quantityStep();
        else if (col == Columns.stat)
            return statStep();
        return true;
    } catch (const std::exception &error) {
        // Keeps the line as it was before Enter, then tells the failure.
        m_entry->restore(before, true);
        modStart::ShowError(error, QString(), QString());
        return false;
    }
}

void PharmacyEntryForm::afterEnter(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const bool statTyped = !modStart::Parameters().HidePHCSSTATCol() && !modStart::CashBasisBypass;
    const int last = statTyped ? Columns.stat : Columns.remarks;
    if (col <= last && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
    if (col == last) {
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        grid.setCol(Columns.code);
    } else {
        const int next = m_entry->nextOpenColumn(col, grid.Cols() - 1);
        if (next >= 0)
            grid.setCol(next);
    }
    commonTail();
}

void PharmacyEntryForm::ClearEntryRow()
{
    m_entry->discardRow(Columns.code);
    mshflexEntry_EnterCell();
}

double PharmacyEntryForm::MedicineUnitPrice(const QString &code, double sellingPrice, bool markUp, bool companyPrice)
{
    double price = sellingPrice;
    const QString station = modStart::StationID;
    if (markUp && modStart::Parameters().AllowNurseRequestPHMarkUp() &&
        (station == QLatin1String("3D") || station == QLatin1String("3E")))
        price = sellingPrice + 35.0 / 100 * sellingPrice;
    if (companyPrice && modStart::IsCompanyPrice && modStart::IsCompanyAccount(m_idNum)) {
        // An item without a company price keeps its own price, never the
        // price of the item looked up before.
        const db::Recordset company =
            db::shared().callProcedure(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"), {code.trimmed(), QStringLiteral("20")});
        if (!company.eof())
            price = lookups::toDouble(company.field(QStringLiteral("CompanyPrice")));
    }
    return price;
}

bool PharmacyEntryForm::codeStep()
{
    if (m_entry->takeUnlockCode())
        return true;
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    QString code = txtEntry->text();
    const bool byName = !ui::isTypedCode(code);
    if (byName) {
        if (!modStart::DrugList)
            throw db::DbError(QStringLiteral("The drug list is not available."), objectName());
        QString medicines = QStringLiteral("20");
        code = modStart::DrugList->ShowList(txtEntry->text(), false, medicines);
        txtEntry->setText(code);
        if (code.trimmed().isEmpty())
            return false;
    }
    if (modStart::ClientName == QLatin1String("QEV") && modStart::IsNursingCashBasis(m_idNum) &&
        pharmacyEntry::isItemRestricted(code)) {
        tell(QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), ui::vbExclamation);
        return false;
    }
    clsParameters &settings = modStart::Parameters();
    if (!settings.NurseRequestWhenZeroStock() && pharmacyEntry::stationHoldsStock(*lvwDepartments, code)) {
        tell(QStringLiteral("Stock is not yet ZERO(0)."), ui::vbExclamation);
        ClearEntryRow();
        return false;
    }
    if (!modStart::Drug)
        throw db::DbError(QStringLiteral("The drug component is not available."), objectName());
    clsDrug &drug = *modStart::Drug;
    enum class Kind { Generic, Brand, Item } kind = Kind::Item;
    bool found = false;
    if (modStart::Bygeneric) {
        if (drug.Generic().Search(code)) {
            kind = Kind::Generic;
            found = true;
        } else {
            kind = Kind::Brand;
            found = drug.SearchDrug(code);
        }
    } else {
        const bool roomClassRates = modStart::ClientName == QLatin1String("QEV") ? InventorySwitch89
                                                                               : settings.InventoryRoomClassRate();
        found = roomClassRates ? drug.SearchDrug(code, QStringLiteral("20"), QVariant(), m_idNum)
                               : drug.SearchDrug(code, QStringLiteral("20"));
    }
    if (!found) {
        tell(QStringLiteral("Code does not exist."), ui::vbInformation);
        return false;
    }
    if (kind != Kind::Generic) {
        if (drug.Status()) {
            tell(QStringLiteral("Item is inactive. Please check build file of items."), ui::vbExclamation);
            if (!(kind == Kind::Item && byName))
                ClearEntryRow();
            return false;
        }
        code = drug.DrugCode();
        txtEntry->setText(code);
        if (m_entry->isItemInOtherRow(Columns.code, code, row)) {
            tell(QStringLiteral("Can't request the same medicine. Please check previous requests."), ui::vbInformation);
            ClearEntryRow();
            return false;
        }
    }
    const QString nonPndf = QStringLiteral("Item cannot be requested because it is tagged as Non-PNDF.");
    const bool nonPndfCheck = ItemRules.nonPndfCheck && settings.NurseCheckPNF();
    if (modStart::CheckExamPending(m_idNum, code, QStringLiteral("PH"))) {
        if (nonPndfCheck && !modStart::GetItemPNF(code))
            tell(nonPndf, ui::vbInformation);
        ClearEntryRow();
        return false;
    }
    if (modStart::CheckExamPostedToday(m_idNum, code, QStringLiteral("PH")) || CheckUnadministeredMedicines(code)) {
        ClearEntryRow();
        return false;
    }
    if (ZPackagePatient && modStart::IsZPackageItem(code))
        ShowZPackageNotice();
    if (!(kind == Kind::Generic && !byName) && nonPndfCheck && !modStart::GetItemPNF(code)) {
        tell(nonPndf, ui::vbInformation);
        if (kind == Kind::Brand && !byName)
            ClearEntryRow();
        else
            m_entry->blankRow(row, Columns.code);
        return false;
    }
    if (settings.CheckPNF() && !code.isEmpty() && !modStart::IsPNFItem(code) && modStart::IsCF4Required(m_idNum)) {
        if (settings.NoPNFByPass()) {
            tell(QStringLiteral("Item is not under PNF list."), ui::vbInformation);
            return false;
        }
        if (ui::MsgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
            return false;
    }

    // The line.
    const QString dosage = settings.DefaultDosage();
    m_lines->change(row, [&](Line &line) {
        line.code = code;
        line.frequency = dosage;
        line.stat = pharmacyEntry::defaultStat();
        if (kind == Kind::Generic) {
            pharmacyEntry::fillGenericLine(line, drug);
            fillItemLine(line, code);
            return;
        }
        QString description = drug.DrugName();
        if (modStart::AppendDrugDescCharge)
            description = ItemRules.genericInDescription
                              ? drug.Generic().GenericName() + QStringLiteral(" (") + drug.DrugName() +
                                    QStringLiteral(") ") + drug.Description()
                              : drug.DrugName() + QLatin1Char(' ') + drug.Description();
        line.description = description;
        fillItemLine(line, code);
        if (kind == Kind::Brand)
            line.quantity = QStringLiteral("1");
        else
            line.generic = QStringLiteral("0");
        const double unitPrice = MedicineUnitPrice(code, drug.Invent().SellingPriceIn, !(kind == Kind::Brand && byName),
                                                   byName || ItemRules.companyPriceForTypedCodes);
        line.unitPrice = lookups::numberText(unitPrice);
        // The amount is the line's quantity (one, or none yet) times the
        // price: a brand's one unit costs its price.
        line.amount = line.unitPrice;
    });
    const bool stockChecked = kind == Kind::Item || !byName;
    if (stockChecked && modStart::AllowZeroOnHand && kind != Kind::Generic && drug.Invent().StockOnHand <= 0) {
        tell(QStringLiteral("There is no stock left for ") + drug.DrugName() +
                 QStringLiteral(". The system can't process the specified item."),
             ui::vbCritical);
        ClearEntryRow();
        return false;
    }
    if (stockChecked && modStart::HighAlert)
        pharmacyEntry::showHighAlertNotice(txtEntry->text());
    return true;
}

bool PharmacyEntryForm::dosageStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (!modStart::CodeSearch)
        throw db::DbError(QStringLiteral("The code search is not available."), objectName());
    clsCodeSearch &search = *modStart::CodeSearch;
    if (!search.SearchListing(txtEntry->text(), clsCodeSearch::ListDosages)) {
        tell(QStringLiteral("Dosage code does not exist."), ui::vbInformation);
        return false;
    }
    const double frequency = search.DosageRecord().Frequency;
    m_lines->change(row, [&](Line &line) {
        line.frequency = search.DosageRecord().ResultCode;
        line.quantity = lookups::numberText(frequency);
        // The quantity the dosage gives is priced like a typed one.
        line.amount = lookups::numberText(frequency * line.unitPriceValue.value_or(0));
    });
    const Line &line = m_lines->line(row);
    // The stock is the line's own medicine's, whichever was looked up last.
    const double onHand =
        modStart::AllowZeroOnHand && modStart::Drug ? pharmacyEntry::lineStockOnHand(line.code) : 0;
    if (modStart::AllowZeroOnHand && modStart::Drug && frequency > onHand) {
        tell(QStringLiteral("There is no enough stock left for ") + line.description +
                 QStringLiteral(". Remaining stock is ") + lookups::numberText(onHand) +
                 QStringLiteral(". The system can't process the specified item."),
             ui::vbCritical);
        m_lines->change(row, [](Line &line) {
            line.frequency.clear();
            line.quantity.clear();
        });
        txtEntry->clear();
        m_entry->hide();
        grid.setCol(Columns.frequency);
        mshflexEntry_EnterCell();
        return false;
    }
    return true;
}

bool PharmacyEntryForm::typedDosageStep()
{
    const QString typed = txtEntry->text();
    m_lines->set(mshflexEntry->Row(), &Line::dosage, typed);
    if (!typed.isEmpty())
        return true;
    tell(QStringLiteral("Dosage is required. (DEFAULT VALUE: NA if NOT APPLICABLE)."), ui::vbInformation);
    // The box stays on the Dosage: the dosage the nurse types after the
    // message would be refused by the Quantity's digits and lost.
    mshflexEntry_EnterCell();
    return false;
}

bool PharmacyEntryForm::quantityStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString typed = txtEntry->text();
    const lookups::QuantityCheck check = pharmacyEntry::quantityCheck(typed, m_lines->line(row).code);
    if (check.fault == lookups::QuantityCheck::BeyondStock)
        m_lines->set(row, &Line::quantity, QString());
    if (!check.accepted()) {
        tell(check.message, ui::vbInformation);
        txtEntry->clear();
        m_entry->hide();
        // The dosage entry offers one where none or zero was typed.
        if (Columns.dosage >= 0 && check.fault == lookups::QuantityCheck::NotPositive)
            m_lines->set(row, &Line::quantity, QStringLiteral("1"));
        // Back in the cell, the route and dosage entries offer what the cell
        // holds (the quantity before the refused one, none after a quantity
        // beyond the stock); the plain entry offers an empty box.
        grid.setCol(Columns.quantity);
        mshflexEntry_EnterCell();
        if (Columns.route < 0 && Columns.dosage < 0)
            txtEntry->clear();
        return false;
    }
    m_lines->change(row, [&](Line &line) {
        line.quantity = typed;
        line.amount = lookups::numberText(line.unitPriceValue.value_or(0) * check.value);
    });
    return true;
}

bool PharmacyEntryForm::statStep()
{
    const QString typed = txtEntry->text().trimmed().toUpper();
    if (typed != QLatin1String("Y") && typed != QLatin1String("N")) {
        tell(QStringLiteral("Invalid entry. Please enter <Y> STAT and <N> Non STAT."), ui::vbInformation);
        m_lines->set(mshflexEntry->Row(), &Line::stat, pharmacyEntry::defaultStat());
        return false;
    }
    m_lines->set(mshflexEntry->Row(), &Line::stat, txtEntry->text());
    return true;
}

void PharmacyEntryForm::ShowZPackageNotice()
{
    tell(QStringLiteral("This patient is under PD First Package Z-Package and receives 3x bags per day from Philhealth.\r\n"
                        "Note: Patient Last Transaction: ") +
             m_lastPDTransaction,
         ui::vbInformation);
}

// ---- Save, Close, Delete

void PharmacyEntryForm::cmdMedOption_Click(int index)
{
    pharmacyEntry::runMedOption(*this, index, [this] { SaveRequests(); }, [this] { DeleteEntryRow(); });
}

void PharmacyEntryForm::DeleteEntryRow()
{
    const int row = mshflexEntry->Row();
    if (m_entry->deleteAsked(row, m_lines->line(row).description, Columns.code)) {
        m_entry->hide();
        m_entry->returnKeyboard();
    }
}

bool PharmacyEntryForm::refusedBeforeSave()
{
    // The account, the department's clearance, the discharge notice and the
    // lines' items are asked together, then told in that order; the
    // server's clock and which lines are antibiotics, which the save's
    // writes depend on, come in the same trip.
    const bool antimicrobial = modStart::Parameters().AntimicrobialNotice();
    QStringList filledCodes;
    for (const Line &line : m_lines->filled())
        filledCodes << line.code.trimmed();
    const pharmacyEntry::ChecksBeforeSave checks = pharmacyEntry::readChecksBeforeSave(
        m_idNum, QStringLiteral("PH"), false, m_lines->lines(), [&](db::Batch &reads) {
            reads.add(modStart::ServerDateQuestion());
            if (antimicrobial)
                modStart::AskAntibiotics(reads, filledCodes);
        });
    const modStart::SaveGates &gates = checks.gates;
    if (gates.accountClosed)
        return true;
    if (gates.departmentCleared) {
        tell(QStringLiteral("Patient is already cleared by (Pharmacy Department). "
                            "If you have requests to make, notify the Billing staff"
                            " immediately for further instructions."),
             ui::vbInformation);
        return true;
    }
    if (gates.dischargeNoticeSent) {
        tell(modStart::DischargeRefusal(Patient, QStringLiteral("Final discharge order was already sent for ") +
                                                     Patient.DisplayName() + QLatin1Char('.')),
             ui::vbCritical);
        return true;
    }
    const pharmacyEntry::LineRefusal refusal =
        pharmacyEntry::linesRefusal(m_lines->lines(), saveRules(), checks.itemKnown);
    if (pharmacyEntry::tellRefusal(refusal)) {
        if (refusal.box == pharmacyEntry::LineRefusal::Box::Hidden)
            m_entry->hide();
        else if (refusal.box == pharmacyEntry::LineRefusal::Box::Focused)
            txtEntry->setFocus();
        else
            pharmacyEntry::placeOnRefusal(*m_entry, *m_lines, refusal);
        return true;
    }
    m_saveReads = {modStart::ServerClock::from(modStart::ServerDateFrom(checks.more.first())), {}};
    if (antimicrobial) {
        const std::vector<bool> antibiotic = modStart::AntibioticsFrom(checks.more.mid(1));
        for (qsizetype i = 0; i < filledCodes.size(); ++i) {
            if (antibiotic[std::size_t(i)])
                m_saveReads.antibiotics.insert(filledCodes[i]);
        }
    }
    clsParameters &settings = modStart::Parameters();
    if (settings.UsePHCreditLimit() && !modStart::IsHMOPatient(m_idNum) &&
        modStart::GetTotalPHCharges(m_idNum) + SumEntryAmounts() > settings.PHCreditLimit()) {
        tell(QStringLiteral("Pharmacy credit limit for this patient is not enough to accomodate your requests."),
             ui::vbCritical);
        return true;
    }
    return false;
}

void PharmacyEntryForm::SaveRequests()
{
    // A quantity typed and left open is the request the nurse sees.
    if (m_entry->refusesOpenBox() || refusedBeforeSave())
        return;
    // Every quantity and amount read again as the typing reads it, before
    // the doctor and the signature are asked.
    if (m_entry->refusesNumberCells())
        return;
    // A dialog left without OK sends the requests without a doctor.
    const DoctorFound doctor = frmRequestingDoctor::ask().value_or(DoctorFound{});
    clsParameters &settings = modStart::Parameters();
    if (settings.CheckS2LicenseForRegulatedDrugs()) {
        // The lines' items are asked about in one question, not one a line.
        const std::vector<Line> lines = m_lines->lines();
        QStringList codes;
        for (const Line &line : lines)
            codes << line.code.trimmed();
        const std::vector<bool> regulated = modStart::CheckRegulatedDrugs(codes);
        // The doctor's licence is asked once, at the first regulated line:
        // a trip per regulated line would add up with the lines.
        std::optional<bool> licensed;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line &line = lines[i];
            const QString &code = codes[qsizetype(i)];
            if (code.isEmpty() || !regulated[i])
                continue;
            if (!licensed)
                licensed = modStart::CheckS2License(doctor.code);
            if (*licensed)
                continue;
            tell(QStringLiteral("Sorry, can't save regulated drug ") + line.description +
                     QStringLiteral(" because S2 License Number of Dr. ") + doctor.name +
                     QStringLiteral(" was not found.\r\n\r\nPlease contact the concerned doctor."),
                 ui::vbInformation);
            return;
        }
    }
    const auto signer = modUserChecks::sign(
        {.retryQuestion =
             QStringLiteral("Entered request(s) will not be saved. \r\nDo you want to save and send the request(s)?")});
    if (!signer)
        return;
    sendRequests(doctor, *signer);
}

void PharmacyEntryForm::sendRequests(const DoctorFound &doctor, const modUserChecks::Signer &signer)
{
    // The server's clock and which lines are antibiotics were read with the
    // checks before the doctor and the signature: neither depends on what
    // the save writes. The clock has run on since, to the server's time as
    // the requests go.
    const std::vector<Line> filledLines = m_lines->filled();
    modStart::ServerDate = m_saveReads.serverClock.now();
    std::vector<bool> antibiotic;
    for (const Line &line : filledLines)
        antibiotic.push_back(m_saveReads.antibiotics.contains(line.code.trimmed()));
    const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    // Only a request made under the supervisor's approval of this entry is
    // logged as a bypass, never one after an earlier approval.
    const std::optional<modStart::SupervisorApproval> bypass = modStart::CashBasisBypass;
    // Each antibiotic line keeps its own request number, generic name and
    // first day, for a stewardship form of its own.
    QList<Antibiotic> antibiotics;
    // First days of courses that did not read, shown once the save is over.
    QList<std::exception_ptr> unreadDays;
    db::Connection &connection = db::shared();
    const std::vector<Line> &lines = filledLines;
    // The lines go to the server together, not a trip per statement.
    db::Batch logbook(connection);
    for (const Line &line : lines) {
        logbook.call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                     {Patient.HospNum.isEmpty() ? m_hospNum : Patient.HospNum, m_idNum, QStringLiteral("I"), line.code,
                      ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")),
                      ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")), line.frequency,
                      QStringLiteral(" "), when, QStringLiteral("PH"), doctor.code, QStringLiteral(" "), signer.code,
                      line.remarks, line.description, modStart::StationID, line.stat, line.generic.trimmed(),
                      QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 0, doctor.name});
    }
    // Every line goes, or none: a failure rolls back what went before. One
    // lost on its way back may have been kept: the next Save asks first.
    const bool logsBypass = bypass && !bypass->code.trimmed().isEmpty();
    const bool namesRequests = Columns.dosage >= 0 || logsBypass
                               || std::find(antibiotic.begin(), antibiotic.end(), true) != antibiotic.end();
    if (!namesRequests) {
        // Nothing after the logbook calls names the request numbers they
        // answer: the calls are the whole save, one trip with its
        // transaction inside (and what it relies on).
        m_send.run(connection, logbook);
    } else {
        m_send.run(connection, [&] {
            // A second run reads the antibiotics' courses again.
            antibiotics.clear();
            unreadDays.clear();
            // The logbook calls first, whose request numbers the writes after
            // them name (the batch kept for a second run).
            db::Batch calls = logbook;
            const QStringList requestNums = requestSend::answeredRequestNumbers(calls.runResults(), int(lines.size()));
            db::Batch writes(connection);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const Line &line = lines[i];
                const QString &code = line.code;
                const QString &requestNum = requestNums[qsizetype(i)];
                if (Columns.dosage >= 0) {
                    // The dosage goes where the pharmacy reads the frequency, on
                    // the request just written, inside the same transaction.
                    const QString &dosage = line.dosage;
                    UpdateRequestField(writes, m_idNum, requestNum, dosage, code);
                    UpdateLogBookField(writes, m_idNum, requestNum, dosage, code);
                }
                if (logsBypass)
                    pharmacyEntry::logCashBasisBypass(writes, m_idNum, QStringLiteral("PH"), code,
                                                      line.amountValue.value_or(0), *bypass, line.quantityValue.value_or(0),
                                                      requestNum);
            }
            // An antibiotic's course is read once its request is written whole:
            // every antibiotic line's course asked after the writes, in their
            // batch.
            QList<modStart::AntibioticCourse> courses;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (antibiotic[i])
                    courses.append({requestNums[qsizetype(i)], lines[i].code.trimmed()});
            }
            modStart::AskAntibioticsSixthDay(writes, m_idNum, courses, QStringLiteral("0"));
            const QList<db::Recordset> answered = writes.runResults();
            // The courses' answers are the batch's last; the writes before them
            // answer none of their own.
            if (answered.size() < courses.size())
                throw db::DbError(QStringLiteral("The sixth-day check answered %1 results for %2 courses.")
                                      .arg(answered.size())
                                      .arg(courses.size()),
                                  QStringLiteral("STATION..CheckOn6thDay"));
            const std::vector<modStart::AntibioticSixthDay> sixthDays =
                modStart::AntibioticsSixthDayFrom(answered.mid(answered.size() - courses.size()), modStart::ServerDate);
            for (qsizetype i = 0; i < courses.size(); ++i) {
                const modStart::AntibioticSixthDay &sixthDay = sixthDays[std::size_t(i)];
                if (sixthDay.unreadDay1)
                    unreadDays.append(sixthDay.unreadDay1);
                if (sixthDay.due)
                    antibiotics.append({courses[i].itemID, courses[i].requestNum, sixthDay.genericName, sixthDay.day1});
            }
        });
    }
    // The requests are sent: a course whose first day did not read has its
    // form with the server's date, and the nurse is told why.
    for (const std::exception_ptr &unread : unreadDays) {
        try {
            std::rethrow_exception(unread);
        } catch (const std::exception &error) {
            // Told only; the form of that course still comes.
            modStart::ShowError(error);
        }
    }
    if (modStart::PrintPHCSRequest)
        PrintRequestForm(signer);
    for (const Antibiotic &antibiotic : antibiotics)
        PrintAntimicrobialStewardship(antibiotic.itemID, antibiotic.requestNum, antibiotic.genericName, antibiotic.day1,
                                      signer.code);
    // Saved: the lines are the hospital's now, nothing is lost by leaving.
    markClean();
    ui::Forms::Unload(this);
}

namespace pharmacyEntry_detail {

/// The two tables that keep a request's dosage, each with its whole
/// statement: no table name is ever put together from text.
enum class DosageTable { CommunicationFile, LogBook };

/// Writes the request's dosage into the communication file or the logbook.
/// The pharmacy's programs read apostrophes in that column as ends of text,
/// so an apostrophe is kept as a grave accent.
void writeRequestDosage(db::Batch &writes, DosageTable table, const QString &idNum, const QString &requestNum,
                        const QString &dosage, const QString &code)
{
    const QString statement =
        table == DosageTable::CommunicationFile
            ? QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Frequency = ? "
                             "WHERE RequestNum = ? and Idnum = ? and itemID = ?")
            : QStringLiteral("UPDATE STATION..tbNurseLogBook SET Frequency = ? "
                             "WHERE RequestNum = ? and Idnum = ? and itemID = ?");
    writes.add(statement, {QString(dosage).replace(u'\'', u'`'), requestNum, idNum, code});
}

} // namespace pharmacyEntry_detail

void PharmacyEntryForm::UpdateRequestField(db::Batch &writes, const QString &idNum, const QString &requestNum,
                                           const QString &dosage, const QString &code)
{
    pharmacyEntry_detail::writeRequestDosage(writes, pharmacyEntry_detail::DosageTable::CommunicationFile, idNum, requestNum, dosage, code);
}

void PharmacyEntryForm::UpdateLogBookField(db::Batch &writes, const QString &idNum, const QString &requestNum,
                                           const QString &dosage, const QString &code)
{
    pharmacyEntry_detail::writeRequestDosage(writes, pharmacyEntry_detail::DosageTable::LogBook, idNum, requestNum, dosage, code);
}

void PharmacyEntryForm::PrintRequestForm(const modUserChecks::Signer &signer)
{
    pharmacyEntry::printRequestForm(Patient, m_idNum, QStringLiteral("PH"), QStringLiteral("PHARMACY REQUEST FORM"),
                                    signer);
}

void PharmacyEntryForm::PrintAntimicrobialStewardship(const QString &itemID, const QString &requestNum,
                                                      const QString &courseGenericName, const QDateTime &day1,
                                                      const QString &userId)
{
    // The requests are sent: a name that cannot be read skips this form
    // only, and the other antibiotics' forms still come. A database that did
    // not answer is told as the requests kept.
    bool printed = false;
    ui::printAfterSave(
        [&] {
            // The item's generic name, read in one question; none when the
            // item has no generic on file.
            const db::Recordset generic = db::shared().query(
                QStringLiteral("SELECT TOP 1 g.GenericName FROM INVENTORY..tbInvMaster m "
                               "JOIN INVENTORY..tbForGeneric g ON g.GenericID = m.GenericID WHERE m.ItemID = ?"),
                {itemID});
            const QString antimicrobial = (generic.eof() ? QString() : generic.text(QStringLiteral("GenericName"))) +
                                          QStringLiteral(" (") + courseGenericName + QLatin1Char(')');
            printed = stewardship::Print(Patient.DisplayName(), antimicrobial, day1, requestNum, userId).has_value();
        },
        [](const std::exception &error) { modStart::ShowError(error, QString(), QString()); });
    if (!printed)
        return;
    // The log says the form was put before the nurse, printed or not; the
    // logbook's print stamp is the viewer's, on print only.
    // Best effort: the form is printed whether or not its log line is written.
    modStart::WriteStationLog(m_idNum, QStringLiteral("PRINT ANTIBIOTIC:") + requestNum, userId,
                              modStart::StationID);
}

namespace pharmacyEntry {

bool stationHoldsStock(const ui::ListView &departments, const QString &code)
{
    // A database that did not answer stops the step that asked.
    return ui::exceptDatabaseFaults(
        [&] {
            for (int i = 0; i < departments.itemCount(); ++i) {
                const db::Recordset stock = db::shared().query(
                    QStringLiteral("Select     isnull(I.OnHand, 0) OnHand "
                                   "From       BUILD_FILE..tbCoRevenueCode RC "
                                   "           Left Join INVENTORY..tbinvent I on RC.LocationID = I.LocationID "
                                   "           Left Join INVENTORY..tbInvMaster IM on I.ItemID = IM.ItemID "
                                   "Where      RC.revenueid = ? and I.ItemID = ?"),
                    {departments.topLevelItem(i)->text(0), code});
                if (!stock.eof())
                    return ui::storedNumber(stock.field(QStringLiteral("OnHand"))) != 0;
            }
            return false;
        },
        [&](const std::exception &error) {
            // A failed read is told and counts as no stock: the entry goes on.
            modStart::ShowError(error, QString(), QString());
            return false;
        });
}

bool isItemRestricted(const QString &code)
{
    // A database that did not answer stops the step that asked: a
    // restricted item must not pass on a question nobody answered.
    return ui::exceptDatabaseFaults(
        [&] {
            const db::Recordset row = db::shared().query(
                QStringLiteral("Select Isnull(Unrestricted, 0) as value from INVENTORY..tbInvMaster Where ItemID = ?"),
                {code.trimmed()});
            return !row.eof() && ui::storedNumber(row.field(QStringLiteral("value"))) == 0;
        },
        [&](const std::exception &error) {
            // A failed read is told and counts as unrestricted: the entry goes on.
            modStart::ShowError(error, QString(), QString());
            return false;
        });
}

void printRequestForm(const PatientInWork &patient, const QString &idNum, const QString &department,
                      const QString &caption, const modUserChecks::Signer &signer)
{
    // The requests are sent: a form that cannot be shown is told, and
    // the entry still closes instead of offering the lines again. A
    // database that did not answer is told as the requests kept, never
    // in its words of a save that wrote nothing.
    ui::printAfterSave(
        [&] {
            modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\PHCSRequest.RPT"),
                                 {QStringLiteral("ORIGINAL COPY"), patient.DisplayName(), patient.HospNum,
                                  patient.Age + QStringLiteral("/") + patient.Sex, QString(), patient.Account,
                                  patient.RoomID, signer.name, department, idNum, signer.code, false, QString()});
            modStart::ShowReport(false, caption, false, false);
        },
        [&](const std::exception &error) {
            modStart::ShowError(error, QString(), QString());
        });
}

lookups::QuantityCheck quantityCheck(const QString &typed)
{
    std::optional<double> onHand;
    if (modStart::AllowZeroOnHand && modStart::Drug)
        onHand = modStart::Drug->Invent().StockOnHand;
    return lookups::checkQuantity(typed, true, onHand);
}

double lineStockOnHand(const QString &code)
{
    clsDrug &drug = *modStart::Drug;
    return drug.SearchDrug(code.trimmed(), QStringLiteral("20")) ? drug.Invent().StockOnHand : 0;
}

lookups::QuantityCheck quantityCheck(const QString &typed, const QString &code)
{
    std::optional<double> onHand;
    if (modStart::AllowZeroOnHand && modStart::Drug)
        onHand = lineStockOnHand(code);
    return lookups::checkQuantity(typed, true, onHand);
}

std::vector<ui::LineNumber<Line>> numbersOf()
{
    return {{&Line::quantity, &Line::quantityValue}, {&Line::amount, &Line::amountValue},
            {&Line::unitPrice, &Line::unitPriceValue}};
}

void logCashBasisBypass(db::Batch &writes, const QString &idNum, const QString &department,
                        const QString &code, double amount, const modStart::SupervisorApproval &approval,
                        double quantity, const QString &requestNum)
{
    writes.call(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                {idNum.trimmed(), department, code.trimmed(), amount,
                 approval.code.trimmed(), quantity, requestNum,
                 approval.reason.trimmed() +
                     QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")});
}

namespace {

/// Whether the inventory's item master holds each code of `lines`, asked
/// once for them all in a batch of reads (one statement per slice of the
/// codes, each code asked once); answers how many statements it added.
int askInventoryKnows(db::Batch &reads, const std::vector<Line> &lines)
{
    const auto key = lookups::codeKey;
    QSet<QString> asked;
    QVariantList codes;
    for (const Line &line : lines) {
        const QString code = line.code.trimmed();
        if (!code.isEmpty() && !asked.contains(key(code))) {
            asked.insert(key(code));
            codes << code;
        }
    }
    int slices = 0;
    for (qsizetype first = 0; first < codes.size(); first += db::kInListSlice, ++slices) {
        const QVariantList slice = codes.mid(first, db::kInListSlice);
        reads.add(QStringLiteral("SELECT ItemID FROM INVENTORY..tbInvMaster WHERE ItemID IN (%1)")
                      .arg(QStringList(slice.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  slice);
    }
    return slices;
}

/// The codes the inventory knows, from the answers of askInventoryKnows's
/// slices.
std::function<bool(const QString &)> inventoryKnowsFrom(const QList<db::Recordset> &slices)
{
    const auto key = lookups::codeKey;
    QSet<QString> known;
    for (const db::Recordset &rows : slices) {
        for (int r = 0; r < rows.recordCount(); ++r)
            known.insert(key(rows.value(r, 0).toString()));
    }
    return [known, key](const QString &code) { return known.contains(key(code)); };
}

} // namespace

ChecksBeforeSave readChecksBeforeSave(const QString &idNum, const QString &clearedDept, bool accountOnly,
                                      const std::vector<Line> &lines, const std::function<void(db::Batch &)> &askMore)
{
    // One trip for all the save's checks that wait on no dialog: each
    // question alone would be a trip of its own.
    db::Batch reads(db::shared());
    modStart::SaveGatesAsked asked;
    if (accountOnly)
        asked.admission = modStart::AskAccountClosed(reads);
    else
        asked = modStart::AskSaveGates(reads, idNum, clearedDept);
    const int gateAnswers = reads.size();
    const int slices = askInventoryKnows(reads, lines);
    if (askMore)
        askMore(reads);
    const QList<db::Recordset> answers =
        reads.isEmpty() ? QList<db::Recordset>()
                        : reads.answerEach({"checks before a save", "questions", QStringLiteral("readChecksBeforeSave")});
    ChecksBeforeSave checks;
    checks.gates = modStart::SaveGatesFrom(answers, asked);
    checks.itemKnown = inventoryKnowsFrom(answers.mid(gateAnswers, slices));
    checks.more = answers.mid(gateAnswers + slices);
    return checks;
}

LineRefusal savedLineRefusal(const Line &line, int row, const std::function<bool(const QString &)> &itemKnown)
{
    const QString code = line.code.trimmed();
    if (code.isEmpty() || !itemKnown(code))
        return {row, QStringLiteral("Code does not exist."), ui::vbInformation, LineRefusal::Box::Stays, &Line::code};
    const lookups::QuantityCheck quantity = lookups::checkQuantity(line.quantity, true);
    if (!quantity.accepted())
        return {row, quantity.message, ui::vbInformation, LineRefusal::Box::Stays, &Line::quantity};
    if (!lookups::writtenNumber(line.amount))
        return {row, ui::EntryGrid::numberCellMessage(QStringLiteral("amount"), row, ui::kinds::amount()),
                ui::vbInformation, LineRefusal::Box::Stays, &Line::amount};
    return {};
}

void placeOnRefusal(ui::EntryGrid &entry, const ui::EntryLines<Line> &lines, const LineRefusal &refusal)
{
    const int col = refusal.field ? lines.columnOf(refusal.field) : -1;
    if (refusal.row < 1 || col < 0)
        return;
    entry.grid().setRow(refusal.row);
    entry.grid().setCol(col);
    entry.place(refusal.row, col);
}

bool isComplete(const Line &line, const SaveRules &rules)
{
    // As the column tables say: the columns that complete a line hold text.
    return !line.code.isEmpty() && !line.quantity.isEmpty() && !line.amount.isEmpty()
           && (!rules.frequencyRequired || !line.frequency.isEmpty());
}

bool hasData(const Line &line)
{
    for (const QString *text : {&line.code, &line.description, &line.frequency, &line.quantity, &line.amount,
                                &line.remarks, &line.stat, &line.route, &line.dosage, &line.generic, &line.unitPrice}) {
        if (!text->trimmed().isEmpty())
            return true;
    }
    return false;
}

LineRefusal linesRefusal(const std::vector<Line> &lines, const SaveRules &rules,
                         const std::function<bool(const QString &)> &itemKnown)
{
    using Box = LineRefusal::Box;
    if (lines.empty() || lines.front().description.trimmed().isEmpty())
        return {1, rules.nothingToRequest, ui::vbInformation};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const int row = int(i) + 1;
        const QString &description = line.description;
        if (rules.frequencyRequired && line.frequency.trimmed().isEmpty() && !description.trimmed().isEmpty())
            return {row, QStringLiteral("Please provide dosage for ") + description + QLatin1Char('.'), ui::vbInformation};
        if (!description.isEmpty() && line.quantity.isEmpty())
            return {row, QStringLiteral("Please enter quantity to request for ") + description + QLatin1Char('.'),
                    ui::vbInformation, Box::Hidden};
        if (!rules.typedDosage)
            continue;
        if (line.quantity == QLatin1String("0"))
            return {row, zeroQuantityMessage(), ui::vbCritical};
        if (!description.isEmpty() && line.dosage.isEmpty())
            return {row, QStringLiteral("Dosage cannot be empty!"), ui::vbCritical, Box::Focused};
    }
    if (LineRefusal incomplete = incompleteLinesRefusal(lines, rules))
        return incomplete;
    return savedLinesRefusal(lines, rules, itemKnown);
}

LineRefusal incompleteLinesRefusal(const std::vector<Line> &lines, const SaveRules &rules)
{
    // A line that never became complete (its amount missing) is named, not
    // dropped unseen.
    QList<int> incomplete;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (hasData(lines[i]) && !isComplete(lines[i], rules))
            incomplete << int(i) + 1;
    }
    if (incomplete.isEmpty())
        return {};
    return {incomplete.front(), ui::EntryGrid::incompleteRowsMessage(incomplete), ui::vbInformation};
}

LineRefusal savedLinesRefusal(const std::vector<Line> &lines, const SaveRules &rules,
                              const std::function<bool(const QString &)> &itemKnown)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isComplete(lines[i], rules))
            continue;
        if (LineRefusal refusal = savedLineRefusal(lines[i], int(i) + 1, itemKnown))
            return refusal;
    }
    return {};
}

double sumAmounts(const std::vector<Line> &lines)
{
    double total = 0;
    for (const Line &line : lines)
        total += line.amountValue.value_or(0);
    return total;
}

bool tellRefusal(const LineRefusal &refusal)
{
    if (!refusal)
        return false;
    tell(refusal.message, refusal.icon);
    return true;
}

void runMedOption(ui::EntryForm &form, int index, const std::function<void()> &save, const std::function<void()> &remove)
{
    // A fault of the database (a wait past its bound, a lost connection,
    // a deadlock's second victim) is told by the error boundary, in the
    // words and title every window gives it.
    ui::exceptDatabaseFaults(
        [&] {
            switch (index) {
            case 0:
                save();
                break;
            case 1:
                form.leave();
                break;
            case 2:
                remove();
                break;
            default:
                break;
            }
        },
        [&](const std::exception &error) {
            // Keeps the request entries' own wording of a failed save or delete.
            ui::MsgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + QString::fromUtf8(error.what()),
                       ui::vbOKOnly);
        });
}

void showHighAlertNotice(const QString &code)
{
    const db::Recordset flags =
        db::shared().callProcedure(QStringLiteral("INVENTORY..CheckHAlertRefrigerated"), {code});
    if (flags.eof())
        return;
    const bool highAlert = lookups::toBoolean(flags.field(QStringLiteral("HighAlert")));
    const bool refrigerated = lookups::toBoolean(flags.field(QStringLiteral("Refrigerated")));
    QString text;
    if (highAlert && refrigerated)
        text = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!");
    else if (highAlert)
        text = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT!");
    else if (refrigerated)
        text = QStringLiteral("ITEM IS TAGGED AS REFRIGERATED!");
    if (text.isEmpty())
        return;
    // The shared message box, made a one-button notice for this showing.
    frmMessage notice;
    notice.cmdOption[1]->setText(QStringLiteral("OK"));
    notice.cmdOption[0]->hide();
    notice.lblMessage->setText(text);
    notice.lblMessage->setAlignment(Qt::AlignCenter);
    ui::showModal(notice);
}

QString defaultStat()
{
    return modStart::CashBasisBypass ? QStringLiteral("Y") : QStringLiteral("N");
}

void fillGenericLine(Line &line, clsDrug &drug)
{
    line.description = drug.Generic().GenericName() + QLatin1Char('(') + drug.Generic().ClassificationName() + QLatin1Char(')');
    line.amount = QStringLiteral("0");
    line.unitPrice = QStringLiteral("0");
    line.generic = QStringLiteral("1");
}

} // namespace pharmacyEntry
