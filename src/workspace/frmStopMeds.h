#pragma once

// List of Medicines for Unit Dose: the nurse continues or discontinues each
// unit-dose medicine of the patient open in the workspace. The side menu
// shows it modally; it reads the admission from the workspace header.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QHash>
#include <QMap>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

/// One row per unit-dose line as the database lists it, with its continue
/// mark ("YES" / "NO") in column 5 and its key in column 1. A double-click
/// or Enter toggles a line's mark; the options mark every line. Save
/// validates the acting nurse and writes, in one transaction, the lines
/// whose mark the nurse changed.
class frmStopMeds : public ui::Form
{
    Q_OBJECT

public:
    explicit frmStopMeds(QWidget *parent = nullptr);

    QGroupBox *fraListDosage = nullptr;
    ui::FlexGrid *mshflexMeds = nullptr;
    QLabel *lblMessage = nullptr;
    /// 0 "Continue  All", 1 "Discontinue  All".
    QMap<int, QRadioButton *> optOption;
    /// 0 "&Save", 1 "&Close".
    QMap<int, QPushButton *> cmdOption;

    // Grid columns with a fixed meaning.
    static constexpr int ColKey = 1;
    static constexpr int ColContinue = 5;

    void Form_Load();
    void Form_Activate();
    void mshflexMeds_DblClick();
    void mshflexMeds_KeyPress(int &keyAscii);
    void optOption_Click(int Index);
    void cmdOption_Click(int Index);

private:
    void ToggleLine(int row);
    void Save();

    /// The marks as loaded, by grid row: a line is written only when its
    /// mark differs.
    QStringList m_loadedMarks;
    /// The lines' marks as stored when the list was read (UnitDoseID,
    /// Status): what Save holds of the lines she changed.
    db::Recordset m_onFile;
    /// The row of m_onFile of each line, by the line's key as text.
    QHash<QString, int> m_heldRowByLine;
    /// The row of m_onFile of a line, or -1.
    int heldRowOf(const QVariant &line) const;

    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("frmStopMeds.Save"));
};
