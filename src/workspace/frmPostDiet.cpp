#include "workspace/frmPostDiet.h"

#include "lookups/frmSearch.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

frmPostDiet::frmPostDiet(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPostDiet"));
    setWindowTitle(QStringLiteral("Post New Diet"));

    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    cmdAddRemarks = ui::make<QPushButton>(this, "cmdAddRemarks", QStringLiteral("Add Remarks"));

    using namespace ui::layout;
    Column {
        Row { QStringLiteral("Remarks"), st, cmdAddRemarks },
        grow(txtRemarks),
    }.attachTo(this);

    ui::connect(cmdAddRemarks, &QPushButton::clicked, this, &frmPostDiet::cmdAddRemarks_Click);
}

void frmPostDiet::cmdAddRemarks_Click()
{
    frmSearch::setblnSearchRemarks(true);
    frmSearch &search = ui::form<frmSearch>();
    // Setting the titles loads the dialog, which lists the remarks first.
    search.load();
    search.lblTitle->setText(QStringLiteral("DIET REMARKS"));
    search.lblSTitle->setText(QStringLiteral("DIET REMARKS"));
    search.setWindowTitle(QStringLiteral("Search Diet Remarks"));
    ui::showModal(search);
}
