#include "discharge/frmSpecificDiagnosis.h"

#include "components/KeyPress.h"
#include "discharge/DischargeOrderFrame.h"
#include "lookups/CaseRateLookups.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>
#include <QPushButton>

void dischargeOrder::upperCaseDescriptionKey(int &keyAscii)
{
    if (modStart::Parameters().DisableAutoUCaseHBPS())
        return;
    if (modStart::KeyPressHelper)
        keyAscii = modStart::KeyPressHelper->AllUppers(keyAscii);
    else if (keyAscii > 0)
        keyAscii = QChar(char16_t(keyAscii)).toUpper().unicode();
}

bool dischargeOrder::descriptionsAtZORV()
{
    return modStart::ClientName == QLatin1String("ZORV");
}

namespace frmSpecificDiagnosis_detail {

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = ui::make<QPushButton>(parent, name, caption);
    button->setAutoDefault(false);
    return button;
}

} // namespace frmSpecificDiagnosis_detail

frmSpecificDiagnosis::frmSpecificDiagnosis(dischargeOrder::DescriptionTarget &target, QWidget *parent)
    : ui::Form(parent), m_target(target)
{
    setObjectName(QStringLiteral("frmSpecificDiagnosis"));
    setWindowTitle(QStringLiteral("Entry for ICD Description"));
    txtICD = ui::make<QLineEdit>(this, "txtICD");
    txtICD->setReadOnly(true);
    // The dialog opens in the list of descriptions.
    txtICD->setFocusPolicy(Qt::ClickFocus);
    flxDiagnoses = ui::make<ui::FlexGrid>(this, "flxDiagnoses");
    flxDiagnoses->setMinimumSize(560, 160);
    flxDiagnoses->setFixedCols(0);
    flxDiagnoses->setCols(1);
    flxDiagnoses->setRows(2);
    flxDiagnoses->setTextMatrix(0, 0, QStringLiteral("Description"));
    flxDiagnoses->setColWidth(0, 8000);
    flxDiagnoses->setRowSelection(true);
    txtFinal = ui::make<QLineEdit>(this, "txtFinal");
    cmdOK = frmSpecificDiagnosis_detail::makeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = frmSpecificDiagnosis_detail::makeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    setCancelButton(cmdCancel);

    using namespace ui::layout;
    Column {
        Fields { "ICD CODE : ", txtICD },
        QStringLiteral("LIST OF POSSIBLE DESCRIPTIONS FOR FINAL DIAGNOSIS:"),
        QStringLiteral("Double-click the selected item."),
        grow(flxDiagnoses),
        QStringLiteral("FINAL DIAGNOSIS:"),
        QStringLiteral("Note: You may edit description using the text box below."),
        txtFinal,
        Row { st, cmdOK, cmdCancel },
    }.attachTo(this);

    ui::connect(cmdOK, &QPushButton::clicked, this, &frmSpecificDiagnosis::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmSpecificDiagnosis::cmdCancel_Click);
    // Cancel, Escape and the window's X drop the description typed or
    // chosen: it goes only once the nurse agrees.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtFinal})); }, ui::unsavedEntryQuestion(),
                      QStringLiteral("Confirmation")});
    ui::connect(flxDiagnoses, &ui::FlexGrid::DblClick, this, &frmSpecificDiagnosis::flxDiagnoses_DblClick);
    // Enter on a description picks it, as a double-click does, and the
    // nurse goes on in the final description.
    ui::connect(flxDiagnoses, &ui::FlexGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != ui::keyEnter)
            return;
        keyAscii = 0;
        flxDiagnoses_DblClick();
        if (txtFinal->isEnabled())
            txtFinal->setFocus();
    }, "frmSpecificDiagnosis.flxDiagnoses_KeyPress");
    ui::connect(ui::KeyHook::on(txtFinal), &ui::KeyHook::KeyPress, this, &frmSpecificDiagnosis::txtFinal_KeyPress);
    // The description ends up between quotes in the hospital's statements.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
}

void frmSpecificDiagnosis::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    Form_Activate();
}

void frmSpecificDiagnosis::Form_Activate()
{
    setFinalOpen(!txtFinal->text().isEmpty());
}

void frmSpecificDiagnosis::setFinalOpen(bool open)
{
    // Grey and closed until a description is chosen or given.
    constexpr qint64 grey = 0xC0C0C0;
    txtFinal->setEnabled(open);
    dischargeOrder::setBoxBackground(txtFinal, open ? dischargeOrder::kWhite : grey);
}

void frmSpecificDiagnosis::SplitDiagnosis(const QString &Description, const QString &Code)
{
    modStart::LoadSubDescriptions(Description, Code, 0, *flxDiagnoses);
}

void frmSpecificDiagnosis::SetDiagnosis(const QString &Description)
{
    flxDiagnoses->AddItem(Description.trimmed());
    flxDiagnoses->RemoveItem(1);
}

void frmSpecificDiagnosis::flxDiagnoses_DblClick()
{
    const int row = flxDiagnoses->Row();
    if (row < 1)
        return;
    txtFinal->setText(flxDiagnoses->TextMatrix(row, 0));
    setFinalOpen(true);
}

void frmSpecificDiagnosis::cmdOK_Click()
{
    const QString text = txtFinal->text();
    if (text.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please provide description of final diagnosis."), ui::vbInformation,
                   QStringLiteral("Notification"));
        return;
    }
    // A row that also carries a procedure shows the procedure's description;
    // the diagnosis's own is kept apart in column 0.
    if (m_target.rowText(2).isEmpty() || dischargeOrder::descriptionsAtZORV())
        m_target.setRowText(3, text);
    m_target.setRowText(0, text);
    accept();
}

void frmSpecificDiagnosis::cmdCancel_Click()
{
    if (!mayLeave())
        return;
    m_target.cancelEntry();
    reject();
}

void frmSpecificDiagnosis::txtFinal_KeyPress(int &KeyAscii)
{
    dischargeOrder::upperCaseDescriptionKey(KeyAscii);
}
