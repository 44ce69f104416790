#pragma once

#include "platform/ui/Forms.h"

#include <array>
#include <optional>

class QLabel;
class QPushButton;

/// The two-button question box ("IMPORTANT MESSAGE"). frmMessage::ask()
/// shows the stored question and answers true for the first button, false
/// for the second. Callers may relabel, hide or move the controls of an
/// instance of their own before showing it (the pharmacy forms turn it into
/// a one-button notice); each instance starts from the stored layout.
class frmMessage : public ui::Form
{
    Q_OBJECT

public:
    /// Shows the stored question once: true for YES, false for NO, none
    /// when the window was closed without an answer.
    static std::optional<bool> ask();

    /// The stored text of lblMessage: three sentences laid out on three
    /// lines by runs of spaces.
    static const QString storedMessage;

    explicit frmMessage(QWidget *parent = nullptr);

    std::array<QPushButton *, 2> cmdOption{};
    QLabel *lblMessage = nullptr;
    QLabel *Image1 = nullptr;

    void cmdOption_Click(int index);

private:
    std::optional<bool> m_answer;
};
