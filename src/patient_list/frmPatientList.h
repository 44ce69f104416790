#pragma once

#include <QMainWindow>

#include <memory>

class ElapseTimer;
class QAction;
class QLabel;
class QTimer;
class QToolBar;

/// The station's main window: the patient list of the station in
/// modStart::StationID / StationName as they stand when it opens. The
/// start-up shows it without being modal; the station menu shows it modally,
/// so that leaving the station brings the nurse back to the menu. When it is
/// the last window, closing it ends the program.
class frmPatientList : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmPatientList(QWidget *parent = nullptr);
    ~frmPatientList() override;

    /// The window as the start-up opens it: not modal.
    static frmPatientList &showForStation();
    /// The window as the station menu opens it: modal, returning when the
    /// nurse leaves the station.
    static void showModalFromMenu();
    /// The open window, or null.
    static frmPatientList *loaded();

    QMenu *mnuFile = nullptr;
    /// "Lock": the stand-by screen at once; checked when the idle timer locks.
    QAction *mnuLock = nullptr;
    QAction *mnuExit = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QLabel *StatusBar1User = nullptr;
    QLabel *StatusBar1Name = nullptr;
    /// The idle timer of the idle lock: one second, off until switched on.
    /// It runs while the main window (or the workspace) is the active form
    /// and the named setting NurseAutoLock is on, and locks the station
    /// after a minute without key or mouse activity.
    QTimer *tmrIdle = nullptr;

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void mnuExit_Click();
    void mnuLock_Click();
    void tmrIdle_Timer();

    /// "Corvella " and the program's version, then the station's name.
    static QString caption(const QString &stationName);

private:
    /// Created on the idle timer's first tick and kept.
    std::unique_ptr<ElapseTimer> m_elapseTimer;
};
