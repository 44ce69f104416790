#pragma once

// "Add Code Blue Logs": the entry of one code blue event with its outcome,
// which is written in front of the remarks. frmCodeBlue opens it, for a new
// event or to correct one of its rows, when the setting
// ShowRadioButtonCodeBlueLogs is on; it reloads that form's log after Save.

#include "platform/ui/Forms.h"
#include "records/frmCodeBlue.h"

#include <QDateTime>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class DatePicker;
class NowBox;
}

class frmAddCodeBlue : public ui::Form
{
    Q_OBJECT

public:
    explicit frmAddCodeBlue(QWidget *parent = nullptr);

    /// The event the dialog opens on.
    struct Entry
    {
        /// The row corrected; empty for a new event.
        QString sequenceNo;
        /// The date and time of the row corrected, or the server's time for
        /// a new event.
        QDateTime attended;
        QString remarks;
    };

    /// Opens the entry of an event of `log`'s admission. Save signs and
    /// writes it through the log (station and room of the log's header),
    /// reloads the log and closes: the remarks as stored, with the outcome
    /// in front; none when the nurse cancels or abandons the signature. A
    /// failing write is reported and leaves the dialog open with what was
    /// typed.
    static std::optional<QString> ask(frmCodeBlue &log, const Entry &entry);

    /// 0 "CPR Stopped", 1 "Revived", 2 "Expired", 3 "Others (Please Specify):".
    std::array<QRadioButton *, 4> Option1{};
    QLineEdit *txtOthers = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;
    QLabel *lblSequence = nullptr;
    QLineEdit *txtSequence = nullptr;
    ui::DatePicker *dtpDate = nullptr;
    ui::DatePicker *dtpTime = nullptr;
    /// A new entry's date and time on the server's now, until the nurse
    /// sets them.
    ui::NowBox *nowAttended = nullptr;
    /// 0 "Save" ("Edit" when correcting a row), 1 "Cancel".
    std::array<QPushButton *, 2> cmdSave{};

    void InitCodeBlueEntry();
    void Option1_Click(int index);
    void cmdSave_Click(int index);

    /// The remarks as stored: the Others text, or else the chosen outcome,
    /// in front of the typed remarks.
    QString composedRemarks() const;

private:
    bool correcting() const { return !m_entry.sequenceNo.isEmpty(); }

    QString m_outcome;
    frmCodeBlue *m_log = nullptr;
    Entry m_entry;
    std::optional<QString> *m_answer = nullptr;

    /// Its Save writes the event through the log it was opened over, as a
    /// save of its own: a doubt asks at its own Save.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_addEvent = m_work.declareSave(frmCodeBlue::kAddEvent);
    const ui::WindowWork::Save m_updateEvent = m_work.declareSave(frmCodeBlue::kUpdateEvent);
};
