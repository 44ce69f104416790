/*
 * Builds a window around a single button and wires its click to unload the form.
 */
#include "records/frmIVTag.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QPushButton>

frmIVTag::frmIVTag(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmIVTag"));
    setWindowTitle(QStringLiteral("IV Tag"));
    setEscapeCloses(true);
    // Created before the layout and the connection, since both use this pointer, which is null
    // until here.
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    using namespace ui::layout;
    Column { st, Row { st, cmdClose } }.attachTo(this);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { ui::Forms::Unload(this); }, QStringLiteral("frmIVTag.cmdClose"));
}
