#pragma once

// "Central Supply Request Entry": the supplies the nurse requests for the
// patient in work, typed into one grid (code or name, quantity, remarks,
// STAT), each looked up, checked against the station's own stock and the
// patient's pending requests, and priced. Save sends every line to central
// supply in one transaction, behind the requesting doctor and the nurse's
// validation, and prints the request form where the hospital prints it.
// The workspace loads the station's charging departments into
// lvwDepartments, sets the patient and shows it modally; a request made
// while a supervisor's cash-basis approval is held (modStart::CashBasisBypass)
// is a STAT request, and its save records the supervisor who gave it.

#include "pharmacy/PharmacyEntryForm.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QMap>

class QLabel;
class QPushButton;

namespace ui {
class ListView;
}

class frmCSREntry : public ui::EntryForm
{
    Q_OBJECT

public:
    explicit frmCSREntry(QWidget *parent = nullptr);

    /// The grid's columns.
    enum EntryColumn : int {
        colNumber = 0,
        colCode = 1,
        colDescription = 2,
        colDosage = 3,
        colQuantity = 4,
        colAmount = 5,
        colRemarks = 6,
        colUnitPrice = 7,
        colStat = 8,
    };

    using Line = pharmacyEntry::Line;
    /// The lines of the grid (rows 1 .. Rows-1, the last the blank one).
    ui::EntryLines<Line> &lines() { return *m_lines; }
    /// What the save asks of the lines: supplies, no frequency.
    static pharmacyEntry::SaveRules saveRules();

    /// Set before showing.
    PatientInWork Patient;

    /// 0 "&Save" ("Save/&Print" where the form is printed), 1 "&Close",
    /// 2 "&Delete" (also F3).
    QMap<int, QPushButton *> cmdMedOption;
    /// The Close button (cmdMedOption(1)).
    QPushButton *cmdClose = nullptr;
    /// The departments whose stock the entry reads ("Code", "Department").
    ui::ListView *lvwDepartments = nullptr;

    void Form_Load();
    /// The box over the current cell; a locked cell keeps the box's text.
    void mshflexEntry_EnterCell();
    void txtEntry_KeyDown(int &keyCode, int shift);
    void cmdMedOption_Click(int index);

    /// The unit price of a supply for the patient: the company price for a
    /// company account where the hospital uses company prices (the selling
    /// price when the item has none), else the selling price, marked up 35 %
    /// on the stations that add it. Raises db::DbError.
    double SupplyUnitPrice(const QString &code, double sellingPrice);

private:
    void PositionEntryBox(int col, int row);
    bool IsDuplicateItem(const QString &code) const;
    void DiscardEntryRow();
    /// The last column of a row: 6 when the STAT flag is not typed.
    int lastColumn() const;
    /// Enter's step of the cell, without moving on: true when the line took
    /// what the box holds; a failure is told and the line put back.
    bool enterStep(int row, int col);
    void moveAfterEnter(int col);
    void finalStep();
    bool codeStep(bool &stopped);
    bool quantityStep();
    bool statStep();
    /// Whether the station's charging locations still hold the supply.
    bool StationHoldsStock(const QString &code);
    bool IsRestrictedItem(const QString &code);
    void DeleteEntryRow();
    void SaveRequests();
    void PrintRequestForm(const modUserChecks::Signer &signer);

    bool InventorySwitch89 = false;
    ui::EntryLines<Line> *m_lines = nullptr;

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_send = m_work.declareSave(QStringLiteral("frmCSREntry.SaveRequests"));
};
