#include "discharge/frmSpecificProcedure.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

frmSpecificProcedure::frmSpecificProcedure(dischargeOrder::DescriptionTarget &target, QWidget *parent)
    : ui::Form(parent), m_target(target)
{
    setObjectName(QStringLiteral("frmSpecificProcedure"));
    setWindowTitle(QStringLiteral("Entry for ICD Description"));
    txtRVS = ui::make<QLineEdit>(this, "txtRVS");
    txtRVS->setReadOnly(true);
    txtOriginalProcedure = ui::make<QLineEdit>(this, "txtOriginalProcedure");
    txtOriginalProcedure->setReadOnly(true);
    // The dialog opens in the final description, where the nurse types.
    txtRVS->setFocusPolicy(Qt::ClickFocus);
    txtOriginalProcedure->setFocusPolicy(Qt::ClickFocus);
    txtOriginalProcedure->setMinimumWidth(520);
    txtProcedure = ui::make<QLineEdit>(this, "txtProcedure");
    cmdOK = ui::make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    for (QPushButton *button : {cmdOK, cmdCancel})
        button->setAutoDefault(false);
    setCancelButton(cmdCancel);

    using namespace ui::layout;
    Column {
        Fields { "RVS CODE : ", txtRVS },
        QStringLiteral("ORIGINAL RVS DESCRIPTION:"),
        txtOriginalProcedure,
        QStringLiteral("FINAL RVS DESCRIPTION:"),
        QStringLiteral("NOTE: Please use description above as your reference for the Final RVS Description."),
        txtProcedure,
        Row { st, cmdOK, cmdCancel },
    }.attachTo(this);

    ui::connect(cmdOK, &QPushButton::clicked, this, &frmSpecificProcedure::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmSpecificProcedure::cmdCancel_Click);
    // Cancel, Escape and the window's X drop the description typed or
    // chosen: it goes only once the nurse agrees.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtProcedure})); }, ui::unsavedEntryQuestion(),
                      QStringLiteral("Confirmation")});
    ui::connect(ui::KeyHook::on(txtProcedure), &ui::KeyHook::KeyPress, this,
                &frmSpecificProcedure::txtProcedure_KeyPress);
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
}

void frmSpecificProcedure::cmdOK_Click()
{
    const QString text = txtProcedure->text();
    if (text.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter the Final RVS Description."), ui::vbInformation,
                   QStringLiteral("Notification"));
        return;
    }
    m_target.setRowText(dischargeOrder::descriptionsAtZORV() ? 4 : 3, text);
    accept();
}

void frmSpecificProcedure::cmdCancel_Click()
{
    if (!mayLeave())
        return;
    m_target.cancelEntry();
    reject();
}

void frmSpecificProcedure::txtProcedure_KeyPress(int &KeyAscii)
{
    dischargeOrder::upperCaseDescriptionKey(KeyAscii);
}
