/*
 * Shows one procedure in boxes that cannot be edited. The constructor leaves the boxes empty;
 * frmSOP::cmdSelect_Click fills them through the public members before it shows the window.
 * Nothing is handed back to the list, so both ways out simply unload the form.
 */
#include "requests/frmSOPDetails.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

frmSOPDetails::frmSOPDetails(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSOPDetails"));
    setWindowTitle(QStringLiteral("SOP Details"));
    lblHeading = ui::make<QLabel>(this, "lblHeading", "STANDARD OPERATING PROCEDURE DETAILS");
    QFont heading = lblHeading->font();
    heading.setBold(true);
    lblHeading->setFont(heading);
    txtSOPCode = ui::make<QLineEdit>(this, "txtSOPCode");
    txtSOPNo = ui::make<QLineEdit>(this, "txtSOPNo");
    txtTitle = ui::make<QLineEdit>(this, "txtTitle");
    txtDescription = ui::make<QPlainTextEdit>(this, "txtDescription");
    for (QLineEdit *box : {txtSOPCode, txtSOPNo, txtTitle})
        box->setReadOnly(true);
    txtDescription->setReadOnly(true);
    // Sized by 48 letters W, among the widest there are, so an ordinary title of that length fits
    // without scrolling.
    txtTitle->setMinimumWidth(txtTitle->fontMetrics().horizontalAdvance(QString(48, u'W')));
    txtDescription->setMinimumHeight(txtDescription->fontMetrics().lineSpacing() * 8);
    cmdBack = ui::make<QPushButton>(this, "cmdBack", "&Back ");
    // The doubled ampersand shows as a single one, while the one before P marks the shortcut
    // letter.
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "&Print && Close");
    cmdPrint->setEnabled(false);
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    setCancelButton(cmdClose);

    using namespace ui::layout;
    Column {
        lblHeading,
        Fields { "  SOP Code:", txtSOPCode, br, "  SOP Number:", txtSOPNo, br, "  Title:", txtTitle, br,
                 "  Description:", txtDescription },
        Row { st, cmdBack, cmdPrint, cmdClose },
    }.attachTo(this);

    // Back and Close alone are connected; the disabled Print button has no handler.
    ui::connect(cmdBack, &QPushButton::clicked, this, &frmSOPDetails::cmdBack_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmSOPDetails::cmdClose_Click);
}

void frmSOPDetails::cmdBack_Click()
{
    ui::unload<frmSOPDetails>();
}

void frmSOPDetails::cmdClose_Click()
{
    ui::unload<frmSOPDetails>();
}
