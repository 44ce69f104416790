/*
 * Builds the common window of the laboratory reprint lists and routes its events, leaving the
 * filling and the reprint itself to the derived screens. A row click enables the reprint button,
 * whose click calls the derived Reprint, and the other button unloads the window.
 */
#include "requests/LabReprintList.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QPushButton>

LabReprintList::LabReprintList(const char *name, const QString &caption, QWidget *parent) : ui::Form(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setEscapeCloses(true);
    mshflexLabList = ui::make<ui::FlexGrid>(this, "mshflexLabList");
    mshflexLabList->setRowSelection(true);
    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", "&Reprint");
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", "&Close");
    setCancelButton(cmdOption[1]);
    resize(1240, 420);
    using namespace ui::layout;
    Column { grow(mshflexLabList), Row { st, cmdOption[0], cmdOption[1] } }.attachTo(this);
    const QString where = QLatin1String(name);
    // Form_Load is pure virtual here, so it is called from the Load event and not from this
    // constructor, where the derived screen does not exist yet.
    ui::connect(this, &ui::Form::Load, this, [this] { Form_Load(); }, where + QStringLiteral(".Form_Load"));
    ui::connect(mshflexLabList, &ui::FlexGrid::Click, this, [this] { mshflexLabList_Click(); },
                where + QStringLiteral(".mshflexLabList_Click"));
    for (int index : {0, 1})
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    where + QStringLiteral(".cmdOption_Click"));
}

void LabReprintList::cmdOption_Click(int Index)
{
    // Any index but 1 reprints; only 0 and 1 are connected.
    if (Index == 1)
        ui::Forms::Unload(this);
    else
        Reprint();
}

void LabReprintList::mshflexLabList_Click()
{
    cmdOption[0]->setEnabled(true);
}
