#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QLabel;
class QPushButton;

/// The two-button question box ("IMPORTANT MESSAGE"). Shown modally; the
/// caller then reads modStart::MessageAnswer: True for the first button,
/// False for the second. Callers may relabel, hide or move its controls
/// before showing it (the pharmacy forms turn it into a one-button notice);
/// each instance starts from the stored layout.
class frmMessage : public ui::Form
{
    Q_OBJECT

public:
    /// The stored text of lblMessage: three sentences laid out on three
    /// lines by runs of spaces.
    static const QString storedMessage;

    explicit frmMessage(QWidget *parent = nullptr);

    std::array<QPushButton *, 2> cmdOption{};
    QLabel *lblMessage = nullptr;
    QLabel *Image1 = nullptr;

    void cmdOption_Click(int index);

};
