#include "station/frmControlPanel.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "startup/modStart.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>

namespace {

struct Switch
{
    const char *name;
    const bool *value;
};

#define X(global, column) Switch{column, &modStart::global},
const Switch hospitalSwitches[] = {MODSTART_HOSPITALINFO_FLAGS(X)};
const Switch nursingSwitches[] = {MODSTART_NURSING_FLAGS(X)};
#undef X

constexpr int boxesPerColumn = 16;

} // namespace

frmControlPanel::frmControlPanel(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmControlPanel"));
    setWindowTitle(QStringLiteral("Station - Control Panel"));

    fraHospital = ui::make<QGroupBox>(this, "fraHospital", "Hospital");
    fraNursing = ui::make<QGroupBox>(this, "fraNursing", "Nursing Stations");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    auto fill = [this](QGroupBox *frame, const auto &switches) {
        auto *grid = new QGridLayout(frame);
        int index = 0;
        for (const Switch &entry : switches) {
            auto *box = ui::make<QCheckBox>(frame, QString::fromLatin1(entry.name), QString::fromLatin1(entry.name));
            // What is edited and saved here comes with the station's
            // administration; for now the panel shows.
            box->setEnabled(false);
            grid->addWidget(box, index % boxesPerColumn, index / boxesPerColumn);
            chkSettings << box;
            ++index;
        }
    };
    fill(fraHospital, hospitalSwitches);
    fill(fraNursing, nursingSwitches);

    auto *page = new QWidget;
    using namespace ui::layout;
    Column { fraHospital, fraNursing, st }.attachTo(page);
    auto *scroll = ui::make<QScrollArea>(this, "scrSettings");
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(640, 420);

    Column { grow(scroll), Row { st, cmdClose } }.attachTo(this);
    setCancelButton(cmdClose);

    ui::connect(cmdClose, &QPushButton::clicked, this, &frmControlPanel::cmdClose_Click);
    ui::connect(this, &ui::Form::Load, this, &frmControlPanel::Form_Load);
}

void frmControlPanel::Form_Load()
{
    int index = 0;
    for (const Switch &entry : hospitalSwitches)
        chkSettings[index++]->setChecked(*entry.value);
    for (const Switch &entry : nursingSwitches)
        chkSettings[index++]->setChecked(*entry.value);
}

QCheckBox *frmControlPanel::settingBox(const QString &name) const
{
    for (QCheckBox *box : chkSettings) {
        if (box->objectName() == name)
            return box;
    }
    return nullptr;
}

void frmControlPanel::cmdClose_Click()
{
    ui::Forms::Unload(this);
}
