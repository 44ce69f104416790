#pragma once

#include "discharge/HCPTemplates.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// "Home Care Plan - Template Entry": the station's home-care-plan templates,
/// listed active and inactive, added and changed by a nurse holding the
/// right to them. Shown modally with nothing set.
class frmHCPTemplate : public ui::Form
{
    Q_OBJECT

public:
    /// What happened last; each leaves the buttons and boxes as the state
    /// table in the .cpp says.
    enum class Step { Opened, RowShown, New, Edit, Stored, Cancelled };

    explicit frmHCPTemplate(QWidget *parent = nullptr);

    ui::FlexGrid *MSHFlexBuild = nullptr;
    QGroupBox *fraDetails = nullptr;
    /// 0 the title, 1 activity level, 2 diet instructions, 3 other
    /// considerations, 4 what to observe, 5 treatments, 6 the code.
    std::array<QLineEdit *, 7> txtHCPLine{};
    std::array<QPlainTextEdit *, 7> txtHCPText{};
    QCheckBox *chkStatus = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    /// The text of box `index` of the txtHCP array, whichever kind it is.
    QString txtHCP(int index) const;
    void setTxtHCP(int index, const QString &text);

    void Form_Load();
    void LoadTemplates();
    void MSHFlexBuild_Click();
    void btnAdd_Click();
    void btnEdit_Click();
    void btnSave_Click();
    void btnExit_Click();
    void txtHCP_KeyPress(int index, int &keyAscii);

private:
    /// Lays the form into the state that `step` leaves.
    void enter(Step step);
    /// Shows a template in the boxes, as stored.
    void showTemplate(const QString &code, const QString &title, bool active, const hcpTemplates::TemplateTexts &texts);
    /// The list and the template in the boxes read again, as stored now.
    void readTemplateAgain();
    QWidget *box(int index) const;

    /// The window's save and what follows it.
    ui::WindowWork m_work{this};
    /// Save: a new template, or the one shown changed.
    const ui::WindowWork::Save m_store = m_work.declareSave(QStringLiteral("STATION..BuildHCP"));
};
