#pragma once

// Precaution tagging from the patient list: a nurse tags the patient of a
// row of the patient grid with an isolation precaution, from the per-patient
// pop-up menu, and the list shows each patient's precaution as the colour
// of the row's first cell. Two menu styles exist, chosen by the named
// settings: five fixed precautions, or the hospital's precaution code table.
//
// The patient list owns the grid and the pop-up menu; PrecautionMenus adds
// the "Precautions" sub-menus to that menu and does the rest.

#include "patient_list/PatientListFlags.h"
#include "platform/ui/WindowWork.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QAction;
class QMenu;

namespace ui {
class FlexGrid;
}

namespace modPrecautionTagging {

/// The patient of a grid row: admission number (column 1) and the last,
/// first and middle names (columns 2 to 4).
struct PatientRow
{
    QString IDNum;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    /// The colour number of the precaution the list painted on the row's
    /// cell (PaintPrecautions): the precaution she saw. None where the list
    /// painted none.
    std::optional<qint64> shownColor = std::nullopt;
};
PatientRow rowOf(const ui::FlexGrid &grid, int row);

/// A precaution of the fixed style: its code, its menu item, its caption
/// (another at hospital QEL) and the colour number of its cell.
struct FixedPrecaution
{
    const char *code;
    const char *menuItem;
    const char *caption;
    const char *captionQEL;
    qint32 color;
};
inline constexpr FixedPrecaution kFixedPrecautions[] = {
    {"1", "mnuStdPrecaution", "Standard Precaution (Regular/White)", "Standard Precaution (Regular/White)", 16777215},
    {"2", "mnuDropPrecaution", "Droplet Precaution (Blue)", "Droplet Precaution(Yellow)", 16711680},
    {"3", "mnuContactPrecaution", "Contact Precaution (Green)", "Contact Precaution (Green)", 65280},
    {"4", "mnuAirBornePrecaution", "Airborne Precaution (Red)", "Airborne Precaution (Red)", 255},
    {"5", "mnuProtectivePrecaution", "Protective Environment (Yellow)", "Protective Environment(Pink)", 65535},
};

/// Tags the patient with a precaution code: reads the patient's precaution
/// on file and holds it for the save; one that no longer shows the colour
/// the list showed her was changed at another station since the list was
/// read: she is told so, nothing is written and the list is recoloured.
/// Then validates the acting nurse,
/// writes the code on the admission (and, for a code of the code table, on
/// the emergency-room visit the admission came from) in one transaction,
/// tells the nurse and writes the station log. A row without a patient is
/// refused with "Please select patient."; an abandoned validation writes
/// nothing and says nothing. Answers true when the code was written; a
/// failure is raised to the error boundary, which tells it. The write is the
/// patient list's `save`.
bool TagPrecaution(const ui::WindowWork::Save &save, const PatientRow &patient, const QString &code, bool fromCodeTable);

/// The cell colour of a stored code (a NULL code reads as "1"): in the
/// code-table style the table's colour (teal for a code it lacks), in the
/// fixed style the five colours above; none for another code, which keeps
/// the colour the list gave the cell.
std::optional<qint32> PrecautionColor(const QString &code, bool codeTableStyle);

/// Colours the first cell of every patient row by the patient's precaution
/// (read in one statement for the patients admitted to the station, whose
/// list the grid holds; a row that is none of them asked for by its number). The list's one recolouring of
/// precautions, at its load and after a tag: the cells are written by
/// address, so the current cell stays and no cell handler runs. Failures
/// are reported, not raised.
void CheckCurrentPrecaution(ui::FlexGrid &grid);
/// Paints each row's precaution colour into the patient list's marker
/// column, by the row's admission number; a row without one keeps its cell.
void PaintPrecautions(ui::FlexGrid &grid, const patientList::PrecautionColors &colors);

/// The "Precautions" sub-menus of the patient grid's per-patient pop-up
/// menu and their handlers. Each handler tags the patient of the grid's
/// current row, read before the validation dialog opens (the list rebuilds
/// its grid when it becomes active again), and recolours the list when
/// NurseEnableNewPrecaution is on.
class PrecautionMenus : public QObject
{
    Q_OBJECT

public:
    /// `tag`: the patient list's save of a tag.
    PrecautionMenus(QMenu *perPatientMenu, ui::FlexGrid *patientGrid, const ui::WindowWork::Save &tag,
                    QObject *parent = nullptr);

    /// The fixed style: hidden until the settings choose it.
    QMenu *mnuNewPrecaution = nullptr;
    QAction *mnuStdPrecaution = nullptr;
    QAction *mnuDropPrecaution = nullptr;
    QAction *mnuContactPrecaution = nullptr;
    QAction *mnuAirBornePrecaution = nullptr;
    QAction *mnuProtectivePrecaution = nullptr;
    /// The code-table style: shown greyed until the settings choose it.
    QMenu *mnuBuildFilePrecaution = nullptr;
    /// One item per active code of the table, carrying the code in its data
    /// (an integer); item 0 exists from the start.
    QList<QAction *> mnuPrecautionItems;

    /// Applies the settings as the patient list loads them: the menu style,
    /// the code-table items, the list's colours, and the QEL captions.
    void ApplyMenuStyle();
    /// Fills the code-table items from the active codes, reusing the items
    /// of an earlier load. Items without a code are hidden, so that no item
    /// writes a code the table does not hold.
    void LoadPrecautionMenu();

    void mnuStdPrecaution_Click();
    void mnuDropPrecaution_Click();
    void mnuContactPrecaution_Click();
    void mnuAirBornePrecaution_Click();
    void mnuProtectivePrecaution_Click();
    void mnuPrecautionItems_Click(int Index);

private:
    void tag(const QString &code, bool fromCodeTable);
    QAction *addPrecautionItem();

    ui::FlexGrid *m_grid;
    ui::WindowWork::Save m_tag;
};

} // namespace modPrecautionTagging
