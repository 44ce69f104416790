#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

/// A supervisor's consent to an exception: a second person signs with user
/// code and access code for the station in use and must hold the
/// supervisory right. One check per showing.
///
///     ui::showModal(ui::form<frmSupervisorAccessCode>());
///     if (modStart::SupervisorID.trimmed().isEmpty())
///         return; // no approval; the dialog has said why
///
/// An approval leaves the supervisor's code in modStart::SupervisorID, the
/// name in ValidatedUserName and "Allowed " in TransactionReason.
class frmSupervisorAccessCode : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSupervisorAccessCode(QWidget *parent = nullptr);

    std::array<QLabel *, 4> lblHeading{};
    QLineEdit *txtUserID = nullptr;
    QLineEdit *txtAccessCode = nullptr;
    /// "OK" and "Close".
    std::array<QPushButton *, 2> cmdOption{};

    void Form_Load();
    void Form_KeyDown(int &key, int shift);
    void cmdOption_Click(int Index);

private:
    void check();
};
