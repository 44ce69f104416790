/*
 * Builds the window the acknowledgement lists share, around the grid that the base class already
 * made, and wires its two buttons to virtual handlers that the concrete lists supply or inherit.
 */
#include "station/AcknowledgementList.h"

#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

AcknowledgementList::AcknowledgementList(const QString &formName, const QString &caption, const QString &gridName,
                                         const Look &look, QWidget *parent)
    : StationNoticeList(formName, caption, OwnLayout{}, parent), m_legendColour(look.legendColour)
{
    fraList = ui::make<QGroupBox>(this, "fraList", look.frame);
    // The base's grid moves into the frame, which owns it from here on as its Qt parent.
    grdList->setParent(fraList);
    grdList->setObjectName(gridName);
    grdList->setMinimumSize(ui::twipsToPixelsX(look.gridWidth), ui::twipsToPixelsY(3500));
    lblNote = ui::make<QLabel>(this, "lblNote", look.note);
    lblNote->setWordWrap(true);
    cmdRefresh = ui::make<QPushButton>(this, "cmdRefresh", "&Refresh");
    cmdAcknowledge = ui::make<QPushButton>(this, "cmdAcknowledge", look.action);

    using namespace ui::layout;
    // Without a legend Label3 stays null, so code that touches it must test it first.
    if (look.legend.isEmpty()) {
        Column {
            Group(fraList, Column { grow(grdList) }),
            Row { grow(lblNote), cmdAcknowledge, cmdRefresh, cmdClose },
        }.attachTo(this);
    } else {
        Label3 = legendLabel("Label3", look.legend, look.legendColour);
        Column {
            Group(fraList, Column { grow(grdList) }),
            Row { "Legend:", Label3, st },
            Row { grow(lblNote), cmdAcknowledge, cmdRefresh, cmdClose },
        }.attachTo(this);
    }

    // Only a click announces itself through askedReading; calling cmdRefresh_Click directly reads
    // the list without it. The lambda runs after construction, so an override in a derived list is
    // reached.
    ui::connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        askedReading();
        cmdRefresh_Click();
    },
                objectName() + QStringLiteral(".cmdRefresh_Click"));
    ui::connect(cmdAcknowledge, &QPushButton::clicked, this, [this] { cmdAcknowledge_Click(); },
                objectName() + QStringLiteral(".cmdAcknowledge_Click"));
}
