/*
 * Holds what the discharge order forms do alike. A stored notice comes in through one procedure
 * call, asked alone or inside a caller's batch, and storedNoticeOf() turns either answer into a
 * StoredNotice. Its status letter then goes through ruleFor() and applyStatus() to open or close
 * the buttons. A second path runs from tickServerClock() to m_serverNow, which serverNow() weighs
 * against the program's ServerDate when restrictToAdmission() sets a latest date. The remaining
 * functions build and colour controls, or open the patient problem screens.
 */
#include "discharge/DischargeOrderFrame.h"

#include "components/clsPatientSearch.h"
#include "components/QuorbisClasses.h"
#include "components/clscurrentuser.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace dischargeOrder {

// Red sits in the lowest byte, then green, then blue: kRed, 0xFF, gives (255, 0, 0). The two
// system colours have to be caught before the bytes are split, since 0x80000005 would otherwise
// come out as (5, 0, 0), almost black.
QColor orderColor(qint64 number)
{
    if (number == kWindow)
        return QColor(Qt::white);
    if (number == kButtonFace)
        return QColor(0xF0, 0xF0, 0xF0);
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

void setBoxBackground(QWidget *box, qint64 number)
{
    // Works on a copy of the box's own palette, so that its other colour roles stay as they were;
    // Base is the role painted behind the text of entry boxes.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, orderColor(number));
    box->setPalette(palette);
}

void setCaptionColor(QGroupBox *frame, qint64 number)
{
    // Replaces whatever style sheet the frame had, so the caption colour must not be combined with
    // other rules set on the same frame. For kRed the rule reads "color: #ff0000".
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }").arg(orderColor(number).name()));
}

QString timestampText(const QDateTime &value)
{
    // The C locale keeps the AM/PM words and the digits the same whatever the workstation's
    // regional settings are.
    return QLocale::c().toString(value, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QPlainTextEdit *makeTextBox(QWidget *parent, const char *name, int height, bool scrollBar)
{
    auto *box = ui::make<QPlainTextEdit>(parent, QLatin1String(name));
    box->setFixedHeight(height);
    if (scrollBar)
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

ui::DatePicker *makeDatePicker(QWidget *parent, const char *name, const char *format)
{
    auto *picker = ui::make<ui::DatePicker>(parent, QLatin1String(name));
    picker->setCustomFormat(QLatin1String(format));
    return picker;
}

ui::StatusBar *makeStatusBar(QWidget *form)
{
    auto *bar = ui::make<ui::StatusBar>(form, QStringLiteral("StatusBar1"));
    // The captions take panels 1, 3 and 5; panels 2, 4 and 6 stay free for the form to put the
    // values in.
    bar->setPanelCount(6);
    bar->setPanel(1, QStringLiteral("USERID"));
    bar->setPanel(3, QStringLiteral("BILLING DATE"));
    bar->setPanel(5, QStringLiteral("NOTICE DATE"));
    bar->setSizeGripEnabled(false);
    return bar;
}

bool namesOperation(const QString &procedures)
{
    // Only the whole text counts: " none " is trimmed and uppercased to "NONE" and names no
    // operation, while "None needed" does name one.
    const QString text = procedures.trimmed();
    return !text.isEmpty() && text.toUpper() != QLatin1String("NONE");
}

bool mayClearOperation(const QPlainTextEdit &operation, const QString &filled)
{
    return ui::mayReplaceTyping({operation.toPlainText()}, {filled},
                                QStringLiteral("The operation procedure typed will be cleared. Do you want to clear it?"),
                                ui::kConfirmation);
}

bool StoredNotice::namesOperation() const
{
    return dischargeOrder::namesOperation(Procedures);
}

std::optional<StoredNotice> readStoredNotice(const QString &idNum)
{
    return storedNoticeOf(db::shared().callProcedure(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {idNum.trimmed()}));
}

void askStoredNotice(db::Batch &batch, const QString &idNum)
{
    // Must stay the same call as in readStoredNotice(), because storedNoticeOf() reads both
    // answers by the same column names.
    batch.call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {idNum.trimmed()});
}

// The nine columns are the ones storedNoticeOf() reads. A field added there has to be added here
// too, or the answer to this question will lack it.
db::HeldRows noticeRows(const QString &idNum)
{
    // NoticeDate moves with every save and send of the notice: it tells
    // when. The notice keeps no writer the orders read back.
    return {.subject = QStringLiteral("The discharge order"),
            .table = QStringLiteral("STATION..tbNurseDischargeNotice"),
            .columns = {QStringLiteral("RecordStatus"), QStringLiteral("OrderedDate"), QStringLiteral("BillUpTo"),
                        QStringLiteral("OperationDate"), QStringLiteral("FinalDiagnosis"), QStringLiteral("Procedures"),
                        QStringLiteral("MedicalFees"), QStringLiteral("Remarks"), QStringLiteral("NoticeDate")},
            .where = QStringLiteral("IDNum = ?"),
            .values = {idNum.trimmed()},
            .when = QStringLiteral("NoticeDate")};
}

std::optional<StoredNotice> storedNoticeOf(const db::Recordset &row)
{
    // No row means that no notice is stored, which callers must keep apart from a stored notice
    // whose status is Null. Only the row the answer stands on is read.
    if (row.eof())
        return std::nullopt;
    StoredNotice notice;
    notice.RecordStatus = row.field(QStringLiteral("RecordStatus"));
    notice.NoticeDate = lookups::toDateTime(row.field(QStringLiteral("NoticeDate")));
    notice.OrderedDate = lookups::toDateTime(row.field(QStringLiteral("OrderedDate")));
    notice.BillUpTo = lookups::toDateTime(row.field(QStringLiteral("BillUpTo")));
    notice.OperationDate = lookups::toDateTime(row.field(QStringLiteral("OperationDate")));
    notice.Procedures = row.text(QStringLiteral("Procedures"));
    notice.ProceduresNull = row.field(QStringLiteral("Procedures")).isNull();
    notice.FinalDiagnosis = row.text(QStringLiteral("FinalDiagnosis"));
    notice.MedicalFees = row.text(QStringLiteral("MedicalFees"));
    notice.Remarks = row.text(QStringLiteral("Remarks"));
    return notice;
}

DischargeOrderFrame::DischargeOrderFrame(Buttons buttons, StatusTable table)
    : m_buttons(buttons), m_table(std::move(table))
{
}

// The first listed row that matches wins. The row with the empty letter is only remembered in
// passing, so it may stand anywhere in the table; an empty status matches no listed letter and
// ends there too. The reference points into m_table and lives no longer than the frame.
const StatusRule &DischargeOrderFrame::ruleFor(const QString &status) const
{
    const StatusRule *otherwise = nullptr;
    for (const StatusRule &rule : m_table) {
        if (rule.letter.isEmpty()) {
            otherwise = &rule;
            continue;
        }
        if (status.compare(rule.letter, rule.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return rule;
    }
    // A table without the fallback row fails only when an unlisted letter arrives, so each table
    // needs that row even if its known letters are complete.
    if (!otherwise)
        throw std::logic_error("A status table needs a row for the letters it does not list.");
    return *otherwise;
}

void DischargeOrderFrame::applyStatus(const QString &status) const
{
    const StatusRule &rule = ruleFor(status);
    // A form may leave a button null. Keep leaves the button as the previous call or the form set
    // it, so the outcome can depend on the letter applied before.
    const auto apply = [](QPushButton *button, ButtonLock lock) {
        if (button && lock != ButtonLock::Keep)
            button->setEnabled(lock == ButtonLock::Enable);
    };
    // The test for an empty saveOpenAt comes first because an empty ClientName would otherwise
    // equal it and open Save under rules that name no hospital.
    const bool saveOpen = !rule.saveOpenAt.isEmpty() && modStart::ClientName == rule.saveOpenAt;
    apply(m_buttons.save, saveOpen ? ButtonLock::Enable : rule.save);
    apply(m_buttons.send, rule.send);
    apply(m_buttons.revoke, rule.revoke);
}

// The nurse is told before the notice is read again, so she knows the reason even if that read
// raises. A missing notice is given the letter "R", whereas a stored one with a Null status gives
// "" and falls to the table's fallback row.
void DischargeOrderFrame::refuseRevoke(const QString &refusal, const QString &idNum) const
{
    ui::tell(refusal, ui::vbInformation);
    const std::optional<StoredNotice> notice = readStoredNotice(idNum);
    applyStatus(notice ? notice->status() : QStringLiteral("R"));
}

namespace {

/// The server's clock as the order's label shows it, or why it could not
/// be read (a statement refused; a database that does not answer raises).
struct ServerClockRead
{
    QDateTime now;
    QString failure;
};

} // namespace

void DischargeOrderFrame::tickServerClock(ui::WindowWork &work, QLabel *label)
{
    // Read off the window's thread each second; a tick the database does
    // not answer keeps the time shown.
    work.readInBackground<ServerClockRead>(
        QStringLiteral("The server clock"), ui::sameQuestion(),
        [] {
            // This first lambda captures nothing and hands its result back by value;
            // m_clockFailing, m_serverNow and the label are touched only in the second one, which
            // receives the answer.
            ServerClockRead read;
            try {
                const db::Recordset rows = db::shared().query(QStringLiteral("select GETDATE() AS Tdate"));
                read.now = lookups::toDateTime(rows.field(QStringLiteral("Tdate")));
                if (!read.now.isValid())
                    read.failure = QStringLiteral("The server did not give its date and time.");
            } catch (const db::DbError &error) {
                // A real database fault leaves as an exception and never becomes a failure text,
                // so it does not use up the single box that m_clockFailing allows.
                if (error.fault() != db::DbError::Fault::None)
                    throw;
                read.failure = error.description();
            } catch (const std::exception &error) {
                read.failure = QString::fromUtf8(error.what());
            }
            return read;
        },
        [this, label](const ServerClockRead &read) {
            if (!read.failure.isEmpty()) {
                // The clock ticks every second: one box for a failure that
                // stays, not one a second.
                if (!m_clockFailing) {
                    m_clockFailing = true;
                    modStart::ShowError(read.failure);
                }
                return;
            }
            // One good answer rearms the report, so that a later failure is told again.
            m_clockFailing = false;
            // The order's own clock: an answer read before a click of the
            // nurse's and shown after it must not move the program's
            // ServerDate back.
            m_serverNow = read.now;
            label->setText(QStringLiteral(" SERVER DATE/TIME: ") + timestampText(read.now));
        });
}

QDateTime DischargeOrderFrame::serverNow() const
{
    // Before the first good tick m_serverNow is invalid and ServerDate answers. With a tick of
    // 10:00:05 and a ServerDate of 10:00:00 the tick wins; once ServerDate is read again as
    // 10:00:07, that one does, until a later tick passes it.
    return m_serverNow.isValid() && m_serverNow > modStart::ServerDate ? m_serverNow : modStart::ServerDate;
}

void DischargeOrderFrame::restrictToAdmission(ui::DatePicker *picker, bool upToServerDate) const
{
    if (!modStart::PatientSearch)
        throw std::runtime_error("The patient-search component is not available.");
    const QDate admitted = modStart::PatientSearch->Admission().AdmissionDate().date();
    // The old limits go first: without that, a latest date from an earlier call would remain when
    // upToServerDate is false. The new latest date is fixed at this call, and later ticks do not
    // move it.
    liftLimits({picker});
    picker->setMinDate(admitted);
    if (upToServerDate)
        picker->setMaxDate(serverNow().date());
}

void DischargeOrderFrame::setNewOrderDates(ui::DatePicker *order, ui::DatePicker *orderTime, ui::DatePicker *bill,
                                           ui::DatePicker *operation, ui::DatePicker *operationTime)
{
    // Being static, this has no access to the order's own clock and takes ServerDate, so the
    // caller should have read that recently.
    const QDate today = modStart::ServerDate.date();
    for (ui::DatePicker *picker : {order, bill, operation}) {
        // Limits left by an earlier order could keep the picker from taking today's date, so they
        // are lifted before the value is set and the new earliest date follows it.
        liftLimits({picker});
        picker->setValue(today);
        picker->setMinDate(today);
    }
    // Together with the earliest date set above, this leaves today as the only day the operation
    // picker accepts; the order and bill dates stay open towards the future.
    operation->setMaxDate(today);
    // A time picker keeps a date of its own: only the time is given.
    for (ui::DatePicker *picker : {orderTime, operationTime}) {
        picker->setBlank(false);
        picker->setTime(modStart::ServerDate.time());
    }
}

void DischargeOrderFrame::liftLimits(std::initializer_list<ui::DatePicker *> pickers)
{
    for (ui::DatePicker *picker : pickers) {
        picker->setMinimumDate(QDate(1900, 1, 1));
        picker->setMaximumDate(QDate(9999, 12, 31));
    }
}

bool DischargeOrderFrame::closeIfForwarded(const QString &keptStatus, QTimer *timer, ui::Form *form,
                                           const QString &message)
{
    if (keptStatus != QLatin1String("Y"))
        return false;
    // Stopped before the message, because a message box keeps handling events and the timer would
    // go on firing behind it.
    timer->stop();
    ui::MsgBox(message, ui::vbInformation, QStringLiteral("Notification"));
    // Billing holds the order now: nothing typed on it could be saved.
    form->markClean();
    form->close();
    // After true the form has been told to close, so the caller should do nothing more with the
    // order.
    return true;
}

} // namespace dischargeOrder

namespace dischargeOrder {

void ShowPatientProblems(const QString &idNum, const QString &hospNum, const QString &patientName)
{
    if (modStart::Parameters().UseDllforPP()) {
        if (!modStart::CurrentUser)
            throw std::runtime_error("No nurse is logged in.");
        QuorbisClassContainer &suite = modStart::CurrentUser->QuorbisClasses();
        // The suite takes the hospital number first and the admission second, the reverse of
        // setPatient() below. Both are strings, so a swap would compile unnoticed.
        suite.SetPatient(hospNum, idNum, QString(), false);
        suite.PatientProblems();
        return;
    }
    frmPatientProblemMultiple &problems = ui::form<frmPatientProblemMultiple>();
    problems.setPatient(idNum, hospNum, patientName);
    ui::showModal(problems);
}

void InstallSuiteScreens()
{
    // Has to run before the suite's screens are first used, as in the UseDllforPP branch of
    // ShowPatientProblems().
    QuorbisClassContainer::setPatientProblemsScreen(&frmPatientProblemMultiple::showForPatient);
}

} // namespace dischargeOrder
