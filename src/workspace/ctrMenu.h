#pragma once

#include <QMap>
#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;

/// The workspace's side menu: a column of buttons (`cmdMenu`, indexes 0 to
/// 21 without 15) through which the nurse opens the other per-patient forms
/// and goes back to the patient list or out of the station. The workspace
/// shows, hides, enables, colours and renames buttons by index; an index
/// that names no button raises std::out_of_range and changes nothing.
class ctrMenu : public QWidget
{
    Q_OBJECT

public:
    explicit ctrMenu(QWidget *parent = nullptr);

    void SetButtonVisible(int index, bool value);
    void cmdMenuEnable(int index, bool value);
    /// A colour number (0x00BBGGRR, or a system colour 0x800000nn).
    void cmdMenuBackColor(int index, const QVariant &value);
    void cmdMenuCaption(int index, const QString &value);
    /// The command of a button; other forms call it too (12, back to the
    /// patient list).
    void cmdMenu_Click(int index);

    /// The button of an index (std::out_of_range for one that does not exist).
    QPushButton *cmdMenu(int index) const;
    /// The caption a button shows, wrapped in its width.
    QString Caption(int index) const;

private:
    QMap<int, QPushButton *> m_buttons;
    QMap<int, QLabel *> m_captions;
};
