#include "charges/frmCharge.h"

#include "lookups/EntryChecks.h"
#include "charges/ChargeSaveChecks.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmListPackage.h"
#include "charges/modCDF.h"
#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/PatientValue.h"
#include "lookups/SaveRelies.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListChoice.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OfferText.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

using ui::kNotification;

/// The colours of the oxygen legend, as the posted list paints tank lines.
constexpr qint64 kOpenTankColor = 0xC0FFC0;   // light green
constexpr qint64 kClosedTankColor = 0x0000FF; // red

/// The entry grid's columns and the fields of the line they show: caption,
/// width (-1: as the caption measures; the load sizes the code columns
/// from the description's caption), locked, length, number rule, capitals,
/// prompt. The unit price opens per row (enterCell()). The blank columns
/// after the amount keep the grid as it has always looked: the first four
/// a twip wide, the rest hidden but the one after the dosage and the last
/// (InitEntryGrid() sizes it); the dosage shows where the hospital asks.
ui::LineColumns<frmCharge::Line> chargeTable()
{
    using C = frmCharge;
    using L = frmCharge::Line;
    ui::LineColumns<L> table = {
        {{C::colNumber, QStringLiteral("<# "), -1, true}},
        // As long as the station's department codes: a ward's own stock
        // ("EM3MW") has five characters.
        {{C::colDept, QStringLiteral("<Dept.Code"), -1, false, C::kDepartmentCodeLength, nullptr, true,
          QStringLiteral("Enter Department Code.")},
         &L::department},
        {{C::colItem, QStringLiteral("<Item Code"), -1, false, 50, nullptr, true,
          QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key")},
         &L::item},
        {{C::colDescription, QStringLiteral("< Item   Description    "), -1, true, 35}, &L::description},
        {{C::colQuantity, QStringLiteral("<Quantity "), 1000, false, 0, &ui::kinds::measuredQuantity(), true,
          QStringLiteral("Enter quantity to charge.")},
         &L::quantity},
        {{C::colUnitPrice, QStringLiteral("<Unit Price"), -1, false, 0, &ui::kinds::amount(), true,
          QStringLiteral("Enter unit price.")},
         &L::unitPrice},
        {{C::colAmount, QStringLiteral("<Amount "), -1, true}, &L::amount},
    };
    constexpr int twipWide = C::colFirstBlank + 4;
    for (int col = C::colFirstBlank; col <= C::colLastBlank; ++col) {
        if (col == C::colDosage)
            table.append({{col, QStringLiteral("<Dosage ID"), 0}, &L::dosage});
        else
            table.append({{col, QString(), col < twipWide ? 1 : (col == C::colDosage + 1 || col == C::colLastBlank ? -1 : 0)}});
    }
    return table;
}

QLabel *legendSwatch(QWidget *parent, const char *name, const QString &text, qint64 color)
{
    auto *label = ui::make<QLabel>(parent, name, text);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ui::colorFromNumber(color));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

frmCharge::frmCharge(QWidget *parent)
    : PatientHeaderForm(QStringLiteral("frmCharge"), QStringLiteral("Post Charges"), parent)
{
    fraEntry = ui::make<QGroupBox>(this, "fraEntry");
    auto *fraDepartments = ui::make<QGroupBox>(fraEntry, "fraDepartments", QStringLiteral("Department Codes"));
    lvwDepartments = ui::make<ui::ListView>(fraDepartments, "lvwDepartments");
    // The codes are up to five characters (a ward's own stock, "EM3MW").
    lvwDepartments->setColumnHeaders({QStringLiteral("Code"), QStringLiteral("Department")}, {1000, 2400});
    mshflexEntry = ui::make<ui::FlexGrid>(fraEntry, "mshflexEntry");
    // The grid's shape from the start: the credit-line check adds up its
    // amounts whether or not the form has been shown.
    mshflexEntry->setCols(EntryColumnCount);
    mshflexEntry->setRows(2);
    txtEntry = ui::make<QLineEdit>(fraEntry, "txtEntry");
    auto *fraMessage = ui::make<QGroupBox>(fraEntry, "fraMessage", QStringLiteral("Message"));
    lblMessage = ui::make<QLabel>(fraMessage, "lblMessage");
    lblMessage->setWordWrap(true);

    fraList = ui::make<QGroupBox>(this, "fraList", QStringLiteral("List of Charges Entered"));
    mshflexList = ui::make<ui::FlexGrid>(fraList, "mshflexList");
    // A posted line is chosen whole, and painted whole when a reread keeps
    // it by its key.
    mshflexList->setRowSelection(true);
    // Several posted lines in sight at 1366x768, never two: the entry above
    // gives way down to its own few rows.
    mshflexList->setMinimumHeight(mshflexList->fontMetrics().lineSpacing() * 10);
    txtMessage = ui::make<QLineEdit>(fraList, "txtMessage");
    txtMessage->setText(QStringLiteral("No Charges Entered"));
    txtMessage->setReadOnly(true);
    txtMessage->setAlignment(Qt::AlignCenter);
    cmdExpand = ui::make<QPushButton>(this, "cmdExpand", QStringLiteral("Expand List"));
    cmdCDF = ui::make<QPushButton>(this, "cmdCDF", QStringLiteral("CDF"));

    frOxLegend = ui::make<QGroupBox>(this, "frOxLegend", QStringLiteral("Oxygen Tank  Status"));
    QLabel *lblOpen = legendSwatch(frOxLegend, "lblOpenTank", QStringLiteral("OPEN"), kOpenTankColor);
    QLabel *lblClosed = legendSwatch(frOxLegend, "lblClosedTank", QStringLiteral("CLOSED"), kClosedTankColor);
    cmdCloseTank = ui::make<QPushButton>(this, "cmdCloseTank", QStringLiteral("Close Tank"));
    lblLabelPost16 = ui::make<QLabel>(
        this, "lblLabelPost(16)",
        QStringLiteral("Note: To cancel charges, click on the list of charges entered. Use the arrow keys to  choose "
                       "and then press Enter or double-click the item."));
    lblLabelPost16->setWordWrap(true);

    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("Reprint"), QStringLiteral("Revoke")},
                          [this](int index) { cmdOption_Click(index); });
    ui::createButtonArray(this, Command1, QStringLiteral("Command1"),
                          {QStringLiteral("&Save"), QStringLiteral("View &Packages"), QStringLiteral("&Close"),
                           QStringLiteral("&Refresh "), QStringLiteral("&Delete (F3)"), QStringLiteral("&Ignore All")},
                          [this](int index) { Command1_Click(index); });
    cmdClose = Command1[2];
    setCancelButton(cmdClose);
    // Its saves are its own: a doubt asks at its Save before the checks and
    // the signature, and reads the posted charges again; so does a kept
    // posting, before its slip's print question.
    m_work.follow({.reread = [this] { ListPostedCharges(); }, .controls = {Command1[0]}});
    // No charge after the final discharge order was sent, where the hospital
    // says so: another computer may send it while her window is open.
    m_work.relyOn(m_post, [this] {
        QList<db::Relied> relied;
        if (!m_receivableMode && modStart::Parameters().NoChargesAfterDOrder())
            relied << lookups::finalOrderNotSent(
                m_patient, QStringLiteral("Sorry, discharge order was already sent for this patient."));
        return relied;
    });

    mshflexPackageItems = ui::make<ui::FlexGrid>(this, "mshflexPackageItems");
    mshflexPackageItems->hide();

    using namespace ui::layout;
    Row { Group(fraDepartments, Column { lvwDepartments }),
          grow(Column { grow(mshflexEntry), Group(fraMessage, Column { lblMessage }) }) }
        .attachTo(fraEntry);
    Column { Row { grow(mshflexList) }, txtMessage }.attachTo(fraList);
    Row { lblOpen, lblClosed }.attachTo(frOxLegend);
    Column { fraPatientInfo,
             grow(fraEntry, 3),
             Row { st, cmdCDF, cmdExpand },
             grow(fraList, 2),
             Row { frOxLegend, lblLabelPost16, cmdCloseTank, st, Command1[3], cmdOption[0], cmdOption[1] },
             Row { Command1[0], Command1[1], Command1[4], Command1[5], st, Command1[2] } }
        .attachTo(this);
    // As wide as the late-charge and assessment windows: the header's names
    // read whole and the entry grid shows its rows.
    resize(1300, 700);
    cmdCDF->hide();
    cmdCDF->setEnabled(false);
    cmdCloseTank->hide();
    cmdCloseTank->setEnabled(false);

    // The form drives the entry box itself: which columns open depends on
    // the row (doctors' fees, fixed-rate services, package rows).
    const ui::LineColumns<Line> table = chargeTable();
    m_entry = new ui::EntryGrid(mshflexEntry, txtEntry, ui::entryColumns(table), this);
    // Charges typed and not saved are lost when the form goes: every way
    // out says so before it goes.
    ui::UnsavedWork typedCharges = ui::unsavedEntry(*m_entry);
    typedCharges.question =
        QStringLiteral("Entered charge(s) will not be saved. \r\nAre you sure you want to leave Post Charges?");
    guardUnsavedWork(std::move(typedCharges));
    // The quantity box refuses every character but digits, Escape too: the
    // form takes Escape before its boxes, so that it asks in every column.
    setEscapeBeforeControls(true);
    m_lines = &charges::ChargeLines::on(*m_entry, table);
    m_entry->setRowComplete([this](int row) { return IsEntryRowComplete(row); });
    m_entry->setNumbering(ui::EntryGrid::Numbering::ByPlace);
    m_entry->connectHandlers(this, &frmCharge::mshflexEntry_EnterCell, &frmCharge::mshflexEntry_LeaveCell,
                             &frmCharge::txtEntry_KeyDown, &frmCharge::txtEntry_KeyPress);
    m_steps = std::make_unique<charges::ChargeLineSteps>(*m_entry, *m_lines, *lvwDepartments, entryLineRules());
    m_steps->setPlaceBox([this] { mshflexEntry_EnterCell(); });
    m_entry->setOpenBoxStep([this] { return enterStep(mshflexEntry->Col()); });
    // A quantity not above zero is refused in the quantity step's words.
    m_entry->setOwnWords(colQuantity, lookups::zeroQuantityWords());
    txtEntry->installEventFilter(this);
    ui::connect(lvwDepartments, &ui::ListView::DblClick, this, &frmCharge::lvwDepartments_DblClick);
    ui::connect(cmdExpand, &QPushButton::clicked, this, &frmCharge::cmdExpand_Click);
    mnuPop = new QMenu(QStringLiteral("Pop Edit"), this);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    mnuEditResult = mnuPop->addAction(QStringLiteral("Edit CBG Result"));
    mnuEditResult->setObjectName(QStringLiteral("mnuEditResult"));
    ui::connect(mnuEditResult, &QAction::triggered, this, &frmCharge::mnuEditResult_Click);
    ui::connect(mshflexList, &ui::FlexGrid::Click, this, &frmCharge::mshflexList_Click);
    ui::connect(mshflexList, &ui::FlexGrid::DblClick, this, &frmCharge::mshflexList_DblClick);
    m_listChoice = new ui::ListChoice(*mshflexList);
    ui::connect(mshflexList, &ui::FlexGrid::KeyPress, this, &frmCharge::mshflexList_KeyPress);
    ui::connect(mshflexList, &ui::FlexGrid::MouseDown, this, &frmCharge::mshflexList_MouseDown);
    ui::connect(cmdCloseTank, &QPushButton::clicked, this, &frmCharge::cmdCloseTank_Click);
    ui::connect(cmdCDF, &QPushButton::clicked, this, &frmCharge::cmdCDF_Click);

    // F3 deletes the current entry row wherever the focus is; an apostrophe
    // never reaches a box, as typed values end up in the charging calls.
    ui::EntryGrid::previewKeys(this, QStringLiteral("frmCharge.Form_KeyDown"), [this] { DeleteEntryRow(); });

    ui::connect(this, &ui::Form::Load, this, &frmCharge::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmCharge::ListPostedCharges);
}

charges::ChargeLineRules frmCharge::entryLineRules()
{
    charges::ChargeLineRules rules;
    rules.arStation = m_deptCode;
    // One hospital chooses how items are searched by the inventory's switch
    // 89, read at every opening of the form.
    rules.itemSearchByAdmission = [this] {
        return modStart::ClientName == QLatin1String("QEV") ? InventorySwitch89
                                                            : modStart::Parameters().InventoryRoomClassRate();
    };
    // Tanks are opened from charges to an admitted patient only.
    rules.hasOpenTank = [this](const QString &idNum) { return !m_receivableMode && HasOpenTank(idNum); };
    return rules;
}

bool frmCharge::IsDepartmentListed(const QString &code) const
{
    return m_steps->IsDepartmentListed(code);
}

bool frmCharge::IsDuplicateItem(const QString &code) const
{
    return m_steps->IsDuplicateItem(code);
}

bool frmCharge::CheckCashBasisRestriction(const QString &itemID, const QString &revenueID)
{
    return m_steps->CheckCashBasisRestriction(itemID, revenueID);
}

std::optional<double> frmCharge::ServiceRate(const clsRates &rates, const QString &department, const QString &item)
{
    return m_steps->ServiceRate(rates, department, item);
}

void frmCharge::setPatient(const PatientInWork &opened)
{
    // Priced at the room on file as the window opens, and held at it: the
    // save refuses should another computer move the patient meanwhile. A
    // late charge goes to a discharged stay, whose room moves no more.
    const PatientInWork patient = m_receivableMode ? opened : lookups::withRoomOnFile(opened);
    m_patient = patient;
    m_steps->setPatient(patient);
    txtId->setText(patient.IdNum);
    txtPno->setText(patient.HospNum);
    txtPatient->setText(patient.DisplayName());
    // A name longer than its box reads from its start.
    txtPatient->setCursorPosition(0);
    txtRoom->setText(patient.RoomID);
    txtSex->setText(patient.Sex);
    txtDateAdmitted->setText(patient.AdmissionDate.isValid() ? patient.AdmissionDate.toString(QStringLiteral("MM/dd/yyyy"))
                                                             : QString());
    const bool discharged = patient.DischargeDate.isValid() && patient.DischargeDate.date().year() > 1900;
    txtDateDischarged->setText(discharged ? patient.DischargeDate.toString(QStringLiteral("MM/dd/yyyy")) : QString());
}

PatientInWork frmCharge::patientFrom(clsPatientSearch &search)
{
    return lookups::patientValue(search.Admission(), &search.PatientMaster());
}

void frmCharge::showHeader(clsPatientSearch &search)
{
    clsAdmission &admission = search.Admission();
    txtDoctor1->setText(admission.AdmittingDoctor().CompleteName);
    txtDoctor2->setText(admission.AttendingDoctor1().CompleteName);
    txtDoctor3->setText(admission.AttendingDoctor2().CompleteName);
    const QDateTime birth = admission.Patient().BirthDate;
    txtDob->setText(birth.isValid() && birth.date().year() > 1900 ? birth.toString(QStringLiteral("MM/dd/yyyy"))
                                                                   : QString());
    txtAge->setText(admission.Age());
    txtStatus->setText(admission.Patient().CivilStatus.Description);
    txtBloodType->setText(search.PatientMaster().BloodType());
    txtDiagnosis->setText(admission.History().admittingdiagnosis);
}

void frmCharge::LoadDepartments(const QString &stationID)
{
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_ChargingCodes"), {stationID});
    for (int row = 0; row < rows.recordCount(); ++row)
        lvwDepartments->addItem(rows.value(row, QStringLiteral("RevenueID")).toString(),
                                {rows.value(row, QStringLiteral("ItemName")).toString()});
}

void frmCharge::Form_Load()
{
    modStart::LoadHospitalSettings();
    InitEntryGrid();
    ChargeListExpanded = false;
    const clsParameters &settings = modStart::Parameters();
    if (!m_receivableMode) {
        const bool fund =
            modStart::ClientName == QStringLiteral("ZORV") && modCDF::ComputeCDF(m_patient.IdNum, m_patient.HospNum);
        cmdCDF->setEnabled(fund);
        cmdCDF->setVisible(fund);
        const bool tanks = settings.AllowOpenCloseTank();
        lblLabelPost16->setVisible(!tanks);
        frOxLegend->setVisible(tanks);
        cmdCloseTank->setVisible(tanks);
    } else {
        // Late charges: no patient fund, no tanks to open or close.
        cmdCDF->setEnabled(false);
        cmdCDF->hide();
        lblLabelPost16->show();
        frOxLegend->hide();
        cmdCloseTank->hide();
    }
    // Read at every opening, late charges included, so that no earlier
    // opening's value chooses how items are searched.
    InventorySwitch89 = modStart::GetInventorySwitch89();
}

// ---- The entry grid.

void frmCharge::InitEntryGrid()
{
    txtEntry->clear();

    ui::FlexGrid &grid = *mshflexEntry;
    grid.hide();
    m_entry->layOut(colDept);
    m_entry->setNumber(1, QStringLiteral(" 1"));

    grid.setColWidth(colNumber, grid.ColWidth(colDescription) / 3 + 50);
    const int codeWidth = 2 * grid.ColWidth(colNumber) - 300;
    grid.setColWidth(colDept, codeWidth);
    grid.setColWidth(colItem, codeWidth);
    grid.setColWidth(colDescription, 4 * grid.ColWidth(colQuantity));
    const int amountWidth = modStart::IsShowAmount ? 1000 : 0;
    grid.setColWidth(colUnitPrice, amountWidth);
    grid.setColWidth(colAmount, amountWidth);
    grid.setColWidth(colLastBlank, codeWidth);
    if (modStart::Parameters().ShowDosagePostMedicines()) {
        grid.setColWidth(colDosage, 1000);
        grid.setColWidth(colDescription, grid.ColWidth(colDescription) - 1000);
    }

    grid.setRowHeightMin(grid.RowHeight(1));
    grid.show();

    txtEntry->setMaxLength(m_entry->column(colDept).maxLength);
    ShowColumnPrompt(1, 1);

    mshflexList->setEnabled(false);
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(false);
    cmdExpand->setVisible(modStart::Parameters().NurseExpandChargesEntered());
}

bool frmCharge::IsPackageRow(int row) const
{
    return m_steps->isPackageRow(row);
}

bool frmCharge::IsLockedColumn(int col) const
{
    return m_entry->isLocked(col);
}

void frmCharge::mshflexEntry_EnterCell()
{
    try {
        enterCell();
    } catch (const std::exception &) {
        // Leaves the box where it was: placing it never stops the nurse.
    }
}

void frmCharge::enterCell()
{
    const ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    const clsParameters &settings = modStart::Parameters();
    // Package rows are the picker's: under these rules they take no typing.
    if (settings.NoPackageItemExclude() && IsPackageRow(row))
        return;
    if (settings.DontMixPackages() && IsPackageRow(1))
        return;
    // Doctors' fees, services without a fixed rate, and hospitals that let
    // nurses edit amounts open the unit price.
    m_entry->setLocked(colUnitPrice, !m_steps->isUnitPriceOpen(row));
    // The box serves the shown fields only.
    if (col < 0 || col > colFirstBlank)
        return;
    // The quantity box takes the line's own kind of quantity: decimals only
    // where the line may be charged in parts.
    if (col == colQuantity)
        m_entry->entry().setNumberKind(colQuantity, &charges::ChargeLineSteps::quantityKind(m_lines->line(row)),
                                       m_entry->numberName(colQuantity));
    txtGotFocus(col);
    txtEntry->setText(m_entry->cellText(row, col));
    ui::offerText(*txtEntry);
    ShowColumnPrompt(col, row);
    if (txtEntry->isVisible())
        txtEntry->setFocus(Qt::OtherFocusReason);
}

void frmCharge::ShowColumnPrompt(int col, int row)
{
    const Line &line = m_lines->line(row);
    const bool open = (line.department == QStringLiteral("MD") && col == colUnitPrice) || !IsLockedColumn(col);
    if (open) {
        if (line.department.isEmpty() && col > colDept)
            return;
        if (line.description.isEmpty() && col > colDescription)
            return;
        const QString prompt = m_entry->prompt(col);
        if (!prompt.isEmpty())
            lblMessage->setText(prompt);
        // The box over the cell, just inside its lines; a column the grid
        // does not show (prices hidden from nurses) gets no box.
        m_entry->place(row, col);
    }
    txtEntry->setText(m_entry->cellText(row, col));
    ui::offerText(*txtEntry);
}

void frmCharge::mshflexEntry_LeaveCell()
{
    m_entry->leaveCell(colFirstBlank + 1);
}

bool frmCharge::IsEntryRowComplete(int row) const
{
    return row >= 1 && row <= m_lines->count() && charges::isPostable(m_lines->line(row));
}

void frmCharge::AddEntryRowIfComplete(int row)
{
    m_entry->addRowIfComplete(row);
}

bool frmCharge::EntryRowHasData(int row) const
{
    return m_entry->hasData(row);
}

void frmCharge::DeleteEntryRow()
{
    const int row = mshflexEntry->Row();
    if (!m_entry->confirmDelete(row, m_lines->line(row).description))
        return;
    m_entry->deleteRow(row, colDept);
    txtEntry->hide();
    m_entry->renumber();
    m_entry->returnKeyboard();
}

// ---- The other controls.

void frmCharge::lvwDepartments_DblClick()
{
    if (mshflexEntry->Col() != colDept)
        return;
    const int index = lvwDepartments->selectedIndex();
    if (index < 0)
        return;
    txtEntry->setText(lvwDepartments->itemText(index));
    txtEntry->setFocus(Qt::OtherFocusReason);
}

void frmCharge::cmdExpand_Click()
{
    // The enlarged list takes the room of the entry section; the buttons
    // below the list stay where the nurse finds them.
    ChargeListExpanded = !ChargeListExpanded;
    fraEntry->setVisible(!ChargeListExpanded);
    cmdExpand->setText(ChargeListExpanded ? QStringLiteral("X") : QStringLiteral("Expand List"));
    m_entry->takeOpenNumber();
    m_entry->hide();
}

void frmCharge::cmdCDF_Click()
{
    ui::showModal(ui::form<frmCdfViewing>());
}

void frmCharge::Command1_Click(int index)
{
    // A quantity or price typed and left open is the charge the nurse sees.
    if (index == 0 && m_entry->refusesOpenBox())
        return;
    // Close and Ignore All count a quantity typed in the open box and not
    // entered as the nurse's work: the box stays until she agrees to drop
    // it, and after No she goes on typing where she was. The other buttons
    // put the box away, a quantity typed there taken into its line first,
    // as Enter takes it.
    if (index != 2 && index != 5) {
        m_entry->takeOpenNumber();
        m_entry->hide();
    }
    switch (index) {
    case 0:
        SaveCharges();
        break;
    case 1:
        ViewPackages();
        break;
    case 2:
        cmdClose_Click();
        break;
    case 3:
        ListPostedCharges();
        break;
    case 4:
        // Unlike F3, the button leaves package rows alone where the
        // hospital does not let nurses exclude package items.
        if (modStart::Parameters().NoPackageItemExclude() && IsPackageRow(mshflexEntry->Row())) {
            ui::MsgBox(QStringLiteral("Sorry, you are not allowed to exclude package items.\r\n\r\n"
                                      "If you want to clear the grid, please use Ignore All button."),
                       ui::vbInformation, kNotification);
            return;
        }
        DeleteEntryRow();
        break;
    case 5:
        // Asked only over typed lines, Enter keeping them.
        if (mayDrop(QStringLiteral("Entered data will be cleared. Do you want to continue?"), QStringLiteral("Confirmation"))) {
            m_entry->hide();
            InitEntryGrid();
        }
        break;
    default:
        break;
    }
}

void frmCharge::ViewPackages()
{
    if (modStart::Parameters().DisablePackageIfNotTagged() && !modStart::HasAdmissionPackage(m_patient.IdNum.trimmed())) {
        ui::MsgBox(QStringLiteral("Sorry, no package was tagged for this patient.\r\n\r\n"
                                  "Please call the Admitting Department."),
                   ui::vbInformation, kNotification);
        return;
    }
    frmListPackage &picker = ui::form<frmListPackage>();
    picker.SourceEntry = m_entry;
    picker.SourceLines = m_lines;
    picker.PackageGrid = mshflexPackageItems;
    ui::showModal(picker);
    // The picker's rows in their colour, and the nurse on the blank row
    // below them.
    MarkPackageRows();
    // A package longer than the grid's visible rows would leave the blank
    // row, and the typing box over it, below the grid.
    mshflexEntry->setTopRow(mshflexEntry->Rows() - 1);
    mshflexEntry->setRow(mshflexEntry->Rows() - 1);
    mshflexEntry->setCol(colDept);
    mshflexEntry_EnterCell();
}

void frmCharge::cmdClose_Click()
{
    // Post Charges confirms every leave; the nurse is told what she loses,
    // not only asked whether to go.
    leaveConfirmed(QStringLiteral("Are you sure you want to leave Post Charges?"), QStringLiteral("Confirmation"));
}
