#pragma once

#include "platform/ui/Forms.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class clscurrentuser;

/// The stand-by screen of a locked station. It stays until a nurse with
/// access to the station logs in ("&UNLOCK"), who then becomes the current
/// user, or until a nurse without access chooses to leave the station.
/// Until then the present login, and the connection everything works on,
/// stay as they were.
class frmStandBy : public ui::Form
{
    Q_OBJECT

public:
    explicit frmStandBy(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Frame1 = nullptr;
    QFrame *Line1 = nullptr;
    QPushButton *cmdOK = nullptr;

    void cmdOK_Click();

protected:
    /// Only an unlock, or leaving the station, closes the screen.
    void closeEvent(QCloseEvent *event) override;

private:
    /// Leaves the station for the nurse at the keyboard, logged in as
    /// `user`: every window of the station closes first (each asking about
    /// typing it holds); one that stays keeps the station locked.
    void leaveStation(std::unique_ptr<clscurrentuser> user);

    bool m_mayClose = false;
};
