#include "discharge/frmSearchHCP.h"

#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "startup/modStartUser.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSearchHCP::frmSearchHCP(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearchHCP"));
    setWindowTitle(QStringLiteral("Search Home Care Plan"));
    lblTitle = ui::make<QLabel>(this, "lblTitle", QStringLiteral("Home Care Plan Templates"));
    QFont title = lblTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    lblTitle->setFont(title);
    txtSearchStr = ui::make<QLineEdit>(this, "txtSearchStr");
    txtSearchStr->setReadOnly(true);
    fraRecords = ui::make<QGroupBox>(this, "fraRecords", QStringLiteral("Records List"));
    grdDispWindow = ui::make<ui::FlexGrid>(this, "grdDispWindow");
    grdDispWindow->setRowSelection(true);
    lblHelpTip = ui::make<QLabel>(this, "lblHelpTip", QStringLiteral("Double-Click on Table to Select, Cancel to abort"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
    setCancelButton(cmdCancel);

    using namespace ui::layout;
    Column{lblTitle, txtSearchStr, grow(Group(fraRecords, Column{grdDispWindow})), Row{lblHelpTip, st, cmdCancel}}.attachTo(this);
    resize(640, 420);

    ui::connect(this, &ui::Form::Load, this, &frmSearchHCP::Form_Load);
    ui::connect(grdDispWindow, &ui::FlexGrid::DblClick, this, &frmSearchHCP::grdDispWindow_DblClick);
    // Enter on a row picks it, as a double-click does.
    ui::connect(grdDispWindow, &ui::FlexGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != ui::keyEnter)
            return;
        keyAscii = 0;
        grdDispWindow_DblClick();
    }, "frmSearchHCP.grdDispWindow_KeyPress");
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmSearchHCP::cmdCancel_Click);
    ui::connect(ui::KeyHook::on(txtSearchStr), &ui::KeyHook::KeyPress, this, &frmSearchHCP::txtSearchStr_KeyPress);
}

void frmSearchHCP::Form_Load()
{
    SearchTemplates();
    // The nurse picks from the list at once, by arrows and Enter.
    if (grdDispWindow->isEnabled()) {
        grdDispWindow->setFocus();
        if (grdDispWindow->Rows() > 1 && grdDispWindow->Row() < 1)
            grdDispWindow->setRow(1);
    }
}

void frmSearchHCP::SearchTemplates()
{
    hcpTemplates::showTemplates(*grdDispWindow, hcpTemplates::searchTemplates(modStart::StationID, txtSearchStr->text()), 0,
                                5000, 1000);
}

void frmSearchHCP::grdDispWindow_DblClick()
{
    const int r = grdDispWindow->Row();
    if (!grdDispWindow->isEnabled() || r < 1 || r >= grdDispWindow->Rows())
        return;
    const QString code = grdDispWindow->TextMatrix(r, 1);
    const hcpTemplates::TemplateTexts texts = hcpTemplates::templateTexts(code);
    if (m_target)
        m_target->TakeTemplate(code, grdDispWindow->TextMatrix(r, 2), texts);
    close();
}

void frmSearchHCP::cmdCancel_Click()
{
    close();
}

void frmSearchHCP::txtSearchStr_KeyPress(int &keyAscii)
{
    if (keyAscii == ui::keyEnter)
        keyAscii = 0;
}
