#pragma once

#include "discharge/HCPTemplates.h"
#include "platform/ui/Forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// What the template search copies a chosen template into: the home care
/// plan of the sheet that opened it.
class HomeCarePlanTarget
{
public:
    virtual ~HomeCarePlanTarget() = default;
    /// The template's code, title and five texts replace the plan's.
    virtual void TakeTemplate(const QString &code, const QString &title, const hcpTemplates::TemplateTexts &texts) = 0;
};

/// "Search Home Care Plan": the station's active templates whose title starts
/// with the text the sheet handed over; a double-click copies one into the
/// sheet's plan.
///
///     auto &search = ui::form<frmSearchHCP>();
///     search.setTarget(this);
///     search.txtSearchStr->setText(txtSearch->text());
///     ui::showModal(search);
class frmSearchHCP : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSearchHCP(QWidget *parent = nullptr);

    void setTarget(HomeCarePlanTarget *target) { m_target = target; }

    QLabel *lblTitle = nullptr;
    QLineEdit *txtSearchStr = nullptr;
    QGroupBox *fraRecords = nullptr;
    ui::FlexGrid *grdDispWindow = nullptr;
    QLabel *lblHelpTip = nullptr;
    QPushButton *cmdCancel = nullptr;

    void Form_Load();
    void SearchTemplates();
    void grdDispWindow_DblClick();
    void cmdCancel_Click();
    void txtSearchStr_KeyPress(int &keyAscii);

private:
    HomeCarePlanTarget *m_target = nullptr;
};
