/*
 * Asks whether a request form came out of the printer and prints it again on demand. Both buttons
 * report their index to cmdOption_Click: 0 closes the window, 1 reprints first and then closes it.
 * The reprint works on the lines, patient and reference number the window holds at the moment of
 * the click.
 */
#include "requests/frmPrintRequestForm.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "requests/modLabRequestForm.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

frmPrintRequestForm::frmPrintRequestForm(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrintRequestForm"));
    setWindowTitle(QStringLiteral("Printing of Request Form"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const char *texts[] = {
        "Printing of request form is now being sent to the printer. Depending on the speed of your printer, it may "
        "take a minute or two before the request form is printed.",
        "If the request form is printed, click OK.",
        "If the request form did not print, click Reprint.",
        "Make sure that the printer is properly connected to the computer and is turned-on before you click the "
        "REPRINT button.",
    };
    // The bound has to match the number of texts above.
    for (int i = 0; i < 4; ++i) {
        lblMessage[std::size_t(i)] = ui::make<QLabel>(this, QStringLiteral("lblMessage_%1").arg(i),
                                                      QString::fromLatin1(texts[i]));
        lblMessage[std::size_t(i)]->setWordWrap(true);
    }
    // Wrapped labels could shrink to a narrow column; sixty letters' width on the first holds the
    // whole message column open.
    lblMessage[0]->setMinimumWidth(lblMessage[0]->fontMetrics().horizontalAdvance(QString(60, u'n')));
    Image1 = ui::make<QLabel>(this, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop);
    // The order of the captions gives the index: 0 is OK, 1 is Reprint.
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("OK"), QStringLiteral("Reprint")},
                          [this](int index) { cmdOption_Click(index); });
    // Enter answers OK, so a stray key press prints nothing twice.
    setDefaultButton(cmdOption[0]);

    using namespace ui::layout;
    Column {
        Row { Image1, grow(Column { lblMessage[0], lblMessage[1], lblMessage[2], lblMessage[3] }) },
        Row { st, cmdOption[0], cmdOption[1] },
    }.attachTo(this);
}

void frmPrintRequestForm::cmdOption_Click(int Index)
{
    // Told inside the button's click: a reprint kept and its form's rows not
    // read is told as staged, never as nothing saved; a reprint whose form
    // could not be staged ends the click through the program's error
    // boundary and leaves the question open for Reprint.
    ui::guard(QStringLiteral("frmPrintRequestForm.cmdOption_Click"), [&] {
        if (Index == 1)
            ReprintLabRequestForm();
        // OK comes straight here; Reprint does so only after its call has returned, as an
        // exception skips this line.
        ui::unload<frmPrintRequestForm>();
    });
}

void frmPrintRequestForm::ReprintLabRequestForm()
{
    // The qualifier is needed: the bare name would find this method itself, which takes no
    // arguments.
    modLabRequestForm::ReprintLabRequestForm(m_replaceLines, Patient, ReferenceNum);
}
