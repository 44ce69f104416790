#pragma once

// The inventory location a station report reads: the station's own stock
// locations (those of its active nurse revenue codes) and, for the wards
// that draw on a shared pharmacy or supply room, those rooms too.
// frmLocation::ask() hands back the location chosen, or none.

#include "platform/ui/Forms.h"

#include <QStringList>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

class frmLocation : public ui::Form
{
    Q_OBJECT

public:
    struct Location
    {
        QString id;
        QString name;
    };

    /// Shows the picker once: the location selected, or none when the
    /// nurse cancelled or selected no entry.
    static std::optional<Location> ask();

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
    std::optional<Location> m_chosen;
};
