#include "requests/frmRemarks.h"

#include "platform/ui/Layout.h"

#include <QLabel>
#include <QPushButton>

frmRemarks::frmRemarks(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRemarks"));
    setWindowTitle(QStringLiteral("Remarks"));
    lblSpecimen[1] = ui::make<QLabel>(this, "lblSpecimen_1", QStringLiteral("Specimen"));
    cmdSpecimen = ui::make<QPushButton>(this, "cmdSpecimen", QStringLiteral("..."));
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { Row { lblSpecimen[1], cmdSpecimen, st }, st }.attachTo(this);
}
