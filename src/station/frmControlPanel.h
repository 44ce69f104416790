#pragma once

#include "platform/ui/Forms.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;

/// The station control panel ("Station - Control Panel"), reached through
/// the administrator gate. It shows the station-wide switches of the
/// hospital settings as they were last loaded, with editing off.
class frmControlPanel : public ui::Form
{
    Q_OBJECT

public:
    explicit frmControlPanel(QWidget *parent = nullptr);

    QGroupBox *fraHospital = nullptr;
    QGroupBox *fraNursing = nullptr;
    /// One box per switch, named after the setting.
    QList<QCheckBox *> chkSettings;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdClose_Click();

    /// The box of a switch, by the setting's name; null when there is none.
    QCheckBox *settingBox(const QString &name) const;
};
