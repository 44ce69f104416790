#include "workspace/ctrMenu.h"

#include "patient_list/modOpenPatient.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "startup/modStartSettings.h"
#include "workspace/frmFinal.h"

#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace {

struct ButtonPlace
{
    int index;
    const char *caption;
    int left, top, width, height; // twips
    bool visible;
    bool enabled;
};

// Two buttons a row; the rows below them hold the hospital-specific forms.
// "Patient List" and "Exit Station" wait for the patient to load.
constexpr ButtonPlace kButtons[] = {
    {2, "Pharmacy", 70, 240, 1305, 975, true, true},
    {3, "Central Supplies", 1440, 240, 1305, 975, true, true},
    {0, "Post Charge", 70, 1260, 1305, 975, true, true},
    {1, "Cash Assessment", 1440, 1260, 1305, 975, true, true},
    {10, "Clinical Assessment", 70, 2280, 1305, 975, true, true},
    {8, "Adm. Diagnosis", 1440, 2280, 1305, 975, true, true},
    {9, "Room Transfer", 70, 3300, 1305, 975, true, true},
    {6, "Discharge Order", 1440, 3300, 1305, 975, true, true},
    {7, "Weight/Height", 70, 4320, 1305, 975, true, true},
    {11, "New Diet", 1440, 4320, 1305, 975, true, true},
    {4, "Administered Medicines", 70, 5340, 1305, 975, true, true},
    {5, "         Stop            Medicines", 1440, 5340, 1305, 975, true, true},
    {17, "Code Blue Log", 60, 6360, 1305, 855, true, true},
    {16, "Level of Care", 1440, 6360, 1305, 855, true, true},
    {12, "Patient List", 60, 7260, 1305, 855, true, false},
    {13, "Exit Station", 1440, 7260, 1305, 855, true, false},
    {14, "Hemo Notice", 60, 7260, 1305, 855, false, true},
    {18, "Reprint Lab Request Form", 1440, 7260, 1305, 855, false, true},
    {19, "Cytology/Surgical Pathology Exam", 70, 8160, 2655, 405, false, true},
    {20, "Medication Record", 70, 8640, 2655, 405, false, true},
    {21, "Parenteral Record", 70, 9120, 2655, 405, false, true},
};

void setTopTwips(QPushButton *button, int top)
{
    button->move(button->x(), ui::twipsToPixelsY(top));
}

} // namespace

ctrMenu::ctrMenu(QWidget *parent) : QWidget(parent)
{
    setFixedSize(ui::twipsToPixelsX(2865), ui::twipsToPixelsY(9735));
    for (const ButtonPlace &place : kButtons) {
        auto *button = ui::make<QPushButton>(this, QStringLiteral("cmdMenu(%1)").arg(place.index));
        button->setGeometry(ui::twipsToPixelsX(place.left), ui::twipsToPixelsY(place.top),
                            ui::twipsToPixelsX(place.width), ui::twipsToPixelsY(place.height));
        // A button's own text does not wrap; the captions are two lines in
        // the button's width.
        auto *caption = new QLabel(QString::fromLatin1(place.caption).simplified(), button);
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignCenter);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        caption->setGeometry(button->rect().adjusted(3, 3, -3, -3));
        m_captions.insert(place.index, caption);
        button->setVisible(place.visible);
        button->setEnabled(place.enabled);
        m_buttons.insert(place.index, button);
        const int index = place.index;
        ui::connect(button, &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); },
                    QStringLiteral("ctrMenu.cmdMenu(%1)").arg(index));
    }
}

QPushButton *ctrMenu::cmdMenu(int index) const
{
    QPushButton *button = m_buttons.value(index);
    if (!button)
        throw std::out_of_range("Control array element " + std::to_string(index) + " doesn't exist");
    return button;
}

void ctrMenu::SetButtonVisible(int index, bool value)
{
    cmdMenu(index)->setVisible(value);
    const bool zorv = modStart::ClientName == QLatin1String("ZORV");
    // The button of the last row moves up into the place the hidden one left.
    if (index == 17 && !value)
        cmdMenu(zorv ? 14 : 12)->move(cmdMenu(zorv ? 14 : 12)->x(), cmdMenu(17)->y());
    if (index == 16 && !value)
        cmdMenu(zorv ? 18 : 13)->move(cmdMenu(zorv ? 18 : 13)->x(), cmdMenu(16)->y());
    if (index == 20 && value)
        setTopTwips(cmdMenu(20), 8160);
    if (index == 21 && value)
        setTopTwips(cmdMenu(21), 8640);
}

void ctrMenu::cmdMenuEnable(int index, bool value)
{
    cmdMenu(index)->setEnabled(value);
}

void ctrMenu::cmdMenuBackColor(int index, const QVariant &value)
{
    QPushButton *button = cmdMenu(index);
    bool isNumber = false;
    const qint64 number = value.toLongLong(&isNumber);
    if (!isNumber)
        throw std::invalid_argument("Type mismatch");
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, ui::colorFromNumber(number));
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

void ctrMenu::cmdMenuCaption(int index, const QString &value)
{
    cmdMenu(index);
    m_captions.value(index)->setText(value);
}

QString ctrMenu::Caption(int index) const
{
    cmdMenu(index);
    return m_captions.value(index)->text();
}

void ctrMenu::cmdMenu_Click(int index)
{
    cmdMenu(index);
    frmFinal *workspace = ui::loadedForm<frmFinal>();
    switch (index) {
    case 12: // Patient List: back to the list, which reloads itself.
        if (!workspace)
            return;
        // Unsent requests are offered for sending first; the workspace
        // closes whatever the save did.
        workspace->OfferToSendOrders();
        modOpenPatient::CLICKEDExit = false;
        modWorkspace::WheelHookInstalled = false;
        ui::unload<frmFinal>();
        break;
    case 13: // Exit Station
        if (workspace)
            workspace->cmdExit_Click();
        break;
    default:
        // The other commands open the forms of their own areas.
        break;
    }
}
