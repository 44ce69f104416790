#pragma once

// "Add Code Blue Logs": the entry of one code blue event with its outcome,
// which is written in front of the remarks. frmCodeBlue opens it, for a new
// event or to correct one of its rows, when the setting
// ShowRadioButtonCodeBlueLogs is on; it reloads that form's log after Save.

#include "platform/ui/Forms.h"

#include <QDateTime>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class frmCodeBlue;
namespace ui {
class DatePicker;
}

class frmAddCodeBlue : public ui::Form
{
    Q_OBJECT

public:
    explicit frmAddCodeBlue(QWidget *parent = nullptr);

    // Set by the log before each opening.
    QString GetExistingRemarks;
    /// Kept for callers that hand the admission over; the admission written
    /// is the log's own.
    QString GetIdNum;
    /// 1 corrects the row GetSequenceNumber; anything else adds a new event.
    int Save = 0;
    QString GetSequenceNumber;
    /// The date and time of the row corrected; a new event starts at the
    /// server's time.
    QDateTime GetEventDate;
    /// The log whose admission, station and room a new event is written
    /// with, and which is reloaded after Save.
    frmCodeBlue *Log = nullptr;

    /// 0 "CPR Stopped", 1 "Revived", 2 "Expired", 3 "Others (Please Specify):".
    std::array<QRadioButton *, 4> Option1{};
    QLineEdit *txtOthers = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;
    QLabel *lblSequence = nullptr;
    QLineEdit *txtSequence = nullptr;
    ui::DatePicker *dtpDate = nullptr;
    ui::DatePicker *dtpTime = nullptr;
    /// 0 "Save" ("Edit" when correcting a row), 1 "Cancel".
    std::array<QPushButton *, 2> cmdSave{};

    void InitCodeBlueEntry();
    void Option1_Click(int index);
    void cmdSave_Click(int index);

    /// The remarks as stored: the Others text, or else the chosen outcome,
    /// in front of the typed remarks.
    QString composedRemarks() const;

private:
    QString m_outcome;
};
