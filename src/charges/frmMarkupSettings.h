#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ui {
class FlexGrid;
}

/// "Mark Up Settings": the nurses' mark-up types (code, mark-up, description,
/// status, operation) that the mark-up dialog offers when active. Opened
/// modally from the patient list's File menu with nothing set. The form is
/// browsing (list, Add and Edit open) or editing a new ("NEW") or listed
/// type (the entry boxes open); Save stores the boxes either way.
class frmMarkupSettings : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMarkupSettings(QWidget *parent = nullptr);

    QLineEdit *txtCode = nullptr;
    QLineEdit *txtDesc = nullptr;
    QLineEdit *txtMarkup = nullptr;
    /// 0 "*" (a rate of the unit price), 1 "+" (an amount added).
    std::array<QRadioButton *, 2> optMarkup{};
    QCheckBox *chkActive = nullptr;
    /// Only guards the save: an inactive type cannot be the default.
    QCheckBox *chkDefault = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdClose = nullptr;
    QLineEdit *txtSearch = nullptr;
    QToolButton *tbrSearch = nullptr;
    /// The types, the code in column 1.
    ui::FlexGrid *grdListing = nullptr;

    void Form_Load();
    void load_Normalvalues();
    void grdListing_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void Search();
    /// Back to browsing: Save, the code, description and mark-up boxes and
    /// the operations off; Add and Edit on.
    void LockMarkupEntry();

private:
    /// Shows the type of `code` in the boxes; false (after telling the
    /// nurse) when it is not on file. `forEdit`: read with the type as its
    /// Save writes it back and held for it, in the same trip.
    bool showType(const QString &code, bool forEdit = false);
    /// Opens the boxes for typing a new or listed type.
    void openEntry();

    /// The window's saves.
    ui::WindowWork m_work{this};
    /// Save: the type in the boxes stored, new or listed.
    const ui::WindowWork::Save m_store = m_work.declareSave(QStringLiteral("Station..SaveNurseMarkupValues"));
};
