#pragma once

// What the two discharge orders (the plain one and the one with case rates)
// share around the order itself: the notice stored for the admission, the
// buttons its status letter leaves open, the server's clock in the corner,
// the date pickers held to the admission, and the close of an order whose
// processing sheet billing already has. Each order keeps its own table of
// status letters; the frame walks it.

#include "platform/db/AsRead.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <vector>

class QColor;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace db {
class Batch;
class Recordset;
}

namespace ui {
class DatePicker;
class Form;
class StatusBar;
class WindowWork;
}

namespace dischargeOrder {

/// The orders' colours, as the forms' colour numbers (blue-green-red);
/// kWindow is the window's colour, kButtonFace the buttons'.
inline constexpr qint64 kRed = 0xFF;
inline constexpr qint64 kLightGrey = 0xE0E0E0;
inline constexpr qint64 kWhite = 0xFFFFFF;
inline constexpr qint64 kWindow = 0x80000005;
inline constexpr qint64 kButtonFace = 0x8000000F;
QColor orderColor(qint64 number);
/// A box's background, a frame's caption, in one of those colours.
void setBoxBackground(QWidget *box, qint64 number);
void setCaptionColor(QGroupBox *frame, qint64 number);

/// A moment as the orders show it: "12/11/2026 04:20:00 PM".
QString timestampText(const QDateTime &value);

/// A multi-line box of a fixed height, so that the whole order fits the
/// ward's 1366x768 screens; Tab leaves it. With `scrollBar` its scroll bar
/// always shows.
QPlainTextEdit *makeTextBox(QWidget *parent, const char *name, int height, bool scrollBar = false);
/// A date picker showing its value in `format`.
ui::DatePicker *makeDatePicker(QWidget *parent, const char *name, const char *format);

/// The orders' status bar, six panels: "USERID", the user, "BILLING DATE",
/// the admission's billing date, "NOTICE DATE", the notice's date.
ui::StatusBar *makeStatusBar(QWidget *form);

/// The discharge notice stored for an admission, as
/// STATION..Nurse_CheckDcrNotice gives it. A Null date stays invalid.
struct StoredNotice
{
    QVariant RecordStatus;
    QDateTime NoticeDate;
    QDateTime OrderedDate;
    QDateTime BillUpTo;
    QDateTime OperationDate;
    QString Procedures;
    /// Procedures is Null (not merely empty).
    bool ProceduresNull = false;
    QString FinalDiagnosis;
    QString MedicalFees;
    QString Remarks;

    /// The status letter, trimmed ("" for Null).
    QString status() const { return RecordStatus.toString().trimmed(); }
    /// The status as the orders keep it: untrimmed, " " for Null.
    QString keptStatus() const { return RecordStatus.isNull() ? QStringLiteral(" ") : RecordStatus.toString(); }
    bool namesOperation() const;
};

/// Whether an operation text names an operation: neither empty nor "NONE"
/// in any letter case.
bool namesOperation(const QString &procedures);
/// "With Operation?" answered No over the operation box: an operation she
/// typed goes only once she agrees (No, the default, keeps it); one the
/// program put there (`filled`) goes without a word. True = clear it.
bool mayClearOperation(const QPlainTextEdit &operation, const QString &filled);

/// The admission's stored notice; none for a new order.
std::optional<StoredNotice> readStoredNotice(const QString &idNum);
/// The question readStoredNotice() asks, for a caller that asks it with its
/// own in one trip, and the notice from its answer.
void askStoredNotice(db::Batch &batch, const QString &idNum);
std::optional<StoredNotice> storedNoticeOf(const db::Recordset &row);
/// The notice as an order's save or send writes it back (its status with
/// it), as the order window reads it for the write and shows it
/// (storedNoticeOf() takes its answer).
db::HeldRows noticeRows(const QString &idNum);

/// What a status letter does to one button.
enum class ButtonLock { Keep, Enable, Disable };

/// One row of an order's status table. An empty letter is the row of every
/// letter not listed; `anyCase` compares the letter without regard to case.
struct StatusRule
{
    QString letter;
    bool anyCase = false;
    ButtonLock save = ButtonLock::Keep;
    ButtonLock send = ButtonLock::Keep;
    ButtonLock revoke = ButtonLock::Keep;
    /// A hospital (ClientName) at which Save stays open whatever `save` says.
    QString saveOpenAt;
};
using StatusTable = std::vector<StatusRule>;

/// The frame of one order form: its three buttons and its status table.
class DischargeOrderFrame
{
public:
    struct Buttons
    {
        QPushButton *save = nullptr;
        QPushButton *send = nullptr;
        QPushButton *revoke = nullptr;
    };

    DischargeOrderFrame(Buttons buttons, StatusTable table);

    /// The row of the table that a trimmed status letter falls under.
    const StatusRule &ruleFor(const QString &status) const;
    /// Opens and closes the three buttons as the letter's row says.
    void applyStatus(const QString &status) const;
    /// A revoke refused by the order as now stored (revoked or printed
    /// meanwhile): tells the nurse why and opens the buttons as the order
    /// read again stands (a notice gone as a revoked one).
    void refuseRevoke(const QString &refusal, const QString &idNum) const;

    /// Reads the server's clock off the window's thread and shows it in the
    /// label as " SERVER DATE/TIME: mm/dd/yyyy hh:mm:ss AM", keeping it as
    /// the order's own clock (serverNow); the program's ServerDate is not
    /// written from the answer. A failing read is reported once, not every
    /// second, until the clock answers again; the label keeps the last time
    /// read.
    /// The read is the order window's (`work`): dropped once it closes.
    void tickServerClock(ui::WindowWork &work, QLabel *label);
    /// The server's clock as last read: the later of the order's tick and
    /// the program's own reads (ServerDate).
    QDateTime serverNow() const;

    /// Holds a picker to the admission: earliest the admission date, and
    /// with `upToServerDate` latest the server's date as last read
    /// (serverNow).
    void restrictToAdmission(ui::DatePicker *picker, bool upToServerDate) const;

    /// The pickers of an order not yet stored: the server's date (and time)
    /// as last read, today the earliest date, and the operation no later
    /// than today.
    static void setNewOrderDates(ui::DatePicker *order, ui::DatePicker *orderTime, ui::DatePicker *bill,
                                 ui::DatePicker *operation, ui::DatePicker *operationTime);
    /// Lifts the limits of the date pickers, so that a stored order's dates
    /// can be shown whatever ranges an earlier step left.
    static void liftLimits(std::initializer_list<ui::DatePicker *> pickers);

    /// For a notice billing has taken over ("Y"): stops the timer, tells the
    /// nurse and closes the form, whose typing can no longer be saved. True
    /// when it did.
    static bool closeIfForwarded(const QString &keptStatus, QTimer *timer, ui::Form *form, const QString &message);

private:
    Buttons m_buttons;
    StatusTable m_table;
    bool m_clockFailing = false;
    QDateTime m_serverNow;
};

/// The patient problems of the admission: the suite's own screens where the
/// hospital uses them (UseDllforPP), else the problem list, modal.
void ShowPatientProblems(const QString &idNum, const QString &hospNum, const QString &patientName);

/// Makes the program's own patient-problem list the screen that the suite's
/// class container opens for a patient; the program does it once at start.
void InstallSuiteScreens();

} // namespace dischargeOrder
