#include "pharmacy/frmCSREntry.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QPushButton>

frmCSREntry::frmCSREntry(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCSREntry"));
    setWindowTitle(QStringLiteral("Central Supply Request Entry"));
    lvwDepartments = ui::make<ui::ListView>(this, "lvwDepartments");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    setCancelButton(cmdClose);
    using namespace ui::layout;
    Column { lvwDepartments, Row { st, cmdClose } }.attachTo(this);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { ui::Forms::Unload(this); }, "frmCSREntry.cmdClose");
}
