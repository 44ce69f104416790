#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QList>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class TabControl;
}

/// The station control panel ("Station - Control Panel"), reached through
/// the administrator gate: the switches every station of the hospital
/// shares, and the station this computer opens by default. It opens
/// viewing; "Edit" opens the frames, "Save" stores the switches after the
/// nurse's validation and reloads them at once.
class frmControlPanel : public ui::Form
{
    Q_OBJECT

public:
    /// The switches in the order the settings procedure takes them: box i
    /// is its argument i + 1.
    static constexpr int kBoxes = 63;

    explicit frmControlPanel(QWidget *parent = nullptr);

    ui::TabControl *SSTab1 = nullptr;
    /// Direct Charging, Charging/Requests, Assessment, Discharge, Room,
    /// Miscellaneous, Cancellation, Printing, and the station of this computer.
    std::array<QGroupBox *, 9> Frame{};
    std::array<QCheckBox *, kBoxes> chkBox{};
    /// The station names to pick from (0) and, hidden, their IDs at the same
    /// places (1).
    std::array<QComboBox *, 2> cboStation{};
    QPushButton *cmdClear = nullptr;
    std::array<QLabel *, 2> Label1{};
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdExit = nullptr;

    void Form_Load();
    void SSTab1_Click(int previousTab);
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdClear_Click();

    /// The box of a switch, by its index; null out of range.
    QCheckBox *box(int index) const;
    /// The values the boxes send, "0" or "1", in box order.
    QStringList BoxValues() const;

    void LoadStationSettings();
    void LoadDefaultStation();
    void LoadStationList();
    void EnableSettingFrames(bool enabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// False when a failure closed the panel.
    bool SaveStationSettings();
    void SaveDefaultStation();
    bool editing() const;
    void showViewing();
    /// Reads the switches and the stations as stored, the panel's Save held
    /// shut when a read fails: it writes every switch back.
    void ReadStored(bool withStations);
    /// Reads what the Save writes back over, and holds it for the Save.
    void HoldSettingsAsRead();
    /// The switches and the rows the Save holds, as one reading.
    void ReadSettingsAsOne();

    ui::WindowWork m_work{this};
    /// Kept settings are read again as the click ends, after its words. A
    /// doubt leaves the panel as typed, for Save (a read would put the stored
    /// settings over hers).
    const ui::WindowWork::Save m_saveSettings =
        m_work.declareSave(QStringLiteral("frmControlPanel.SaveStationSettings"), ui::WindowWork::Doubt::LeavesTheRow);
};
