#pragma once

// The workspace's "Vita&l Signs" tab: the entry panel of one set of vital
// signs (blood pressure, temperature, pulse, respiration, oxygen saturation,
// the moment taken, the monitoring protocol and a remark) and the list of the
// admission's entries, with their correction, deletion and printout.

#include <QDateTime>
#include "platform/db/AsRead.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QMap>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DatePicker;
class FlexGrid;
class LeaveGuard;
class NowBox;
} // namespace ui

/// The vital-signs tab. The workspace hands it the patient in work after
/// each patient load (`setPatient`) and calls `Get_VitalSigns` when the tab
/// is chosen; every statement takes the admission from that value.
class VitalSignsTab : public QWidget
{
    Q_OBJECT

public:
    explicit VitalSignsTab(QWidget *parent = nullptr);

    void setPatient(const PatientInWork &patient) { m_patient = patient; }
    const PatientInWork &patient() const { return m_patient; }

    /// Reloads the list and resets the entry panel (ends edit mode).
    void Get_VitalSigns();
    /// A new entry: the boxes emptied, the date and time the server's.
    void StartNewEntry();
    /// Empties the list and the entry panel of the patient before, as the
    /// workspace is handed the next one (whose load reads his own).
    void ForgetPatient();
    /// The hospital's choices for the tab, read at each opening of the
    /// workspace: the third remarks box where the hospital keeps one.
    void ApplySettings();
    /// The tab brought to the front: the list afresh, and the date of entry
    /// today by the server's clock, never later.
    void Shown();
    /// The minute tick of the workspace: the time box follows the server.
    /// The server's clock is read on the background thread (at once where
    /// there is none); the time box is set when the answer comes back.
    void tmrRefresh_Timer();

    // Entry panel.
    /// 0 systolic, 1 diastolic.
    std::array<QLineEdit *, 2> txtBloodPressure{};
    QLineEdit *txtTemperature = nullptr;
    QLineEdit *txtPulserate = nullptr;
    QLineEdit *txtRespiratoryrate = nullptr;
    QLineEdit *txtO2Sat = nullptr;
    /// 0 the date taken, 1 the time taken.
    QMap<int, ui::DatePicker *> dtpVitalSigns;
    /// The two pickers on the server's now, until the nurse sets them; the
    /// date taken is never after the server's today.
    ui::NowBox *nowVitalSigns = nullptr;
    /// The six monitoring protocols; the item data is the protocol number.
    QComboBox *cmbProfile = nullptr;
    /// The caption "Remarks" and its link (" Enter Remarks" / " View Remarks").
    QLabel *lblRemarksCaption = nullptr;
    QLabel *lblRemarks = nullptr;
    QPushButton *cmdSaveVitalSign = nullptr;
    QPushButton *cmdCancelEditVitalSigns = nullptr;

    // The list.
    ui::FlexGrid *mshflexProcessed = nullptr;
    QPushButton *cmdEditVitalSigns = nullptr;
    QPushButton *cmdDeleteVitalSign = nullptr;
    QPushButton *cmdPrintVitalSigns = nullptr;
    /// 1 "&Refresh".
    QMap<int, QPushButton *> cmdVitalExit;

    /// The entry being corrected; empty outside edit mode.
    QString EditVitalSignTransNum;
    /// The remarks of the entry in hand, saved with it.
    QString EntryRemarks;
    /// The entry in hand as typed and not saved: the workspace asks it
    /// before it lets the patient go, and the tab before it reloads.
    ui::LeaveGuard *leaveGuard = nullptr;

    // Handlers.
    void txtBloodPressure_KeyPress(int index, int &keyAscii);
    void txtTemperature_KeyPress(int &keyAscii);
    void txtPulserate_KeyPress(int &keyAscii);
    void txtRespiratoryrate_KeyPress(int &keyAscii);
    void txtO2Sat_KeyPress(int &keyAscii);
    void cmdSaveVitalSign_Click();
    void lblBp_Click();
    void cmdEditVitalSigns_Click();
    void cmdCancelEditVitalSigns_Click();
    void cmdDeleteVitalSign_Click();
    void cmdPrintVitalSigns_Click();
    void cmdVitalExit_Click(int index);

    /// True when the entry TransNum of the admission was recorded by the
    /// employee. A failed read goes to the caller: it is no answer about
    /// who wrote the entry.
    static bool IsOwnVitalSign(const QString &transNum, const QString &idNum, const QString &employeeId);

    /// The six protocols in their order; the protocol number is the
    /// position plus one.
    static const QStringList &protocols();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Reads the patient's entries into the list, leaving the entry panel
    /// as it is.
    void ListVitalSigns();
    /// The range tests of Enter; each answers whether the box passed. On a
    /// refusal the box shows its message and moves the focus as the nurse
    /// expects; `focusOnPass` moves it on after a pass.
    bool testSystolic(bool focusOnPass);
    bool testDiastolic(bool focusOnPass);
    bool testTemperature(bool focusOnPass);
    bool testPulse(bool focusOnPass);
    bool testRespiratory(bool focusOnPass);
    bool testOxygen(bool focusOnPass);
    bool pairTest(QWidget *next);
    /// The moment taken as the statements carry it: the server's moment
    /// of the save unless the nurse set the date or time.
    QString momentTaken();
    /// The tick's paint, on the window's thread: the boxes follow the
    /// server's clock as read (ServerDate stays as the nurse's own reads
    /// left it).
    void showServerTime(const QDateTime &now);
    void clearEntryBoxes();
    /// The entry `transNum` of the admission as a correction holds it.
    db::HeldRows heldEntry(const QString &transNum) const;
    void setRemarksLink();
    /// Writes the entry in hand, new or corrected, with its log line. False
    /// when the entry corrected was deleted at another station since it was
    /// listed: nothing was written.
    bool writeEntry(const QString &bloodPressure, const QString &protocol, const QString &protocolNumber,
                    const modUserChecks::Signer &signer);
    // The work of Edit, Delete and Print; their handlers report a failure.
    void EditEntry();
    /// Opens the entry `transNum` for correction as stored now, held for
    /// the save; false when it is gone.
    bool openEntry(const QString &transNum);
    void DeleteEntry();
    void PrintEntries();

    PatientInWork m_patient;

    /// The tab's saves are its own, not the workspace's; its minute tick
    /// reads the server's clock through it too.
    ui::WindowWork m_work{this};
    /// Save: a new entry, or the correction of the chosen one.
    const ui::WindowWork::Save m_writeEntry = m_work.declareSave(QStringLiteral("VitalSignsTab.writeEntry"));
    /// Delete: one in doubt leaves its row on the screen to look at.
    const ui::WindowWork::Save m_deleteEntry =
        m_work.declareSave(QStringLiteral("VitalSignsTab.DeleteEntry"), ui::WindowWork::Doubt::LeavesTheRow);
};
