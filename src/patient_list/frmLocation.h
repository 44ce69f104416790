#pragma once

// The inventory location a station report reads: the station's own stock
// locations (those of its active nurse revenue codes) and, for the wards
// that draw on a shared pharmacy or supply room, those rooms too. The caller
// shows it modally and reads SelectedLocationID and SelectedLocationName
// afterwards; both empty means the nurse chose none.

#include "platform/ui/Forms.h"

#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace modStart {
/// The location last chosen in frmLocation; kept until it is used again.
inline QString SelectedLocationID;
inline QString SelectedLocationName;
} // namespace modStart

class frmLocation : public ui::Form
{
    Q_OBJECT

public:
    explicit frmLocation(QWidget *parent = nullptr);

    QLabel *lblSelect = nullptr;
    QComboBox *cboLocation = nullptr;
    /// 0 "Cancel", 1 "Select".
    std::array<QPushButton *, 2> cmdCommand{};

    /// The location IDs, in the order of the list's entries.
    const QStringList &locationIDs() const { return m_locationIDs; }

private:
    void Form_Load();
    void cmdCommand_Click(int Index);

    QStringList m_locationIDs;
};
