#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/frmTransaction_UserValidation.h"
#include "support/FaultSeam.h"
#include "support/Sanitizers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

/// One kind of save for the fault sweep (runFaultSweep), driven through its
/// real window as a nurse saves:
///
///     testsupport::SaveSweepKind kind;
///     kind.name = "Post Charges";
///     kind.fill = [&] { ...type the lines into the grid... };
///     kind.clickSave = [&] { form.Command1[0]->click(); };
///     kind.answer = [](const ui::ShownDialog &box) { return box.text.startsWith("Please verify") ? ui::vbYes : 0; };
///     kind.form = [](QDialog &form) { ...sign the nurse's validation... };
///     kind.written = [&] { return db.count("BILLING..tbBillDailyBill", ...); };
///     kind.typingKept = [&] { return form.mshflexEntry->TextMatrix(1, 2) == "PH-AMOX500"; };
///     testsupport::runFaultSweep(db.connection(), kind);
struct SaveSweepKind
{
    /// The name the sweep's counts are printed under.
    QString name;
    /// Types the nurse's entries into the window, replacing whatever it holds.
    std::function<void()> fill;
    /// Clicks Save. Every box and form it shows is answered by the nurse
    /// below: a fault can change which ones come.
    std::function<void()> clickSave;
    /// The button the nurse presses on a box (0: its default button, as
    /// Enter does). The question after a save in doubt is the sweep's own.
    std::function<int(const ui::ShownDialog &box)> answer;
    /// Drives a modal form the save shows (the signature); closed if empty.
    ui::DialogScript::ModalHandler form;
    /// The save's rows in the database (all of its tables).
    std::function<int()> written;
    /// Whether the nurse's entries are still in the window.
    std::function<bool()> typingKept;
    /// The counter the save takes its number from, where it takes one: a
    /// save that lands takes one save's numbers, one refused none.
    std::function<qint64()> counter;
    /// Runs a step with the window open (for a window that closes after its
    /// save); by default the window stays open throughout.
    std::function<void(const std::function<void()> &)> inWindow = [](const std::function<void()> &step) { step(); };
    /// Switches on the hospital's settings that open further checks on the
    /// save's path (the reads they ask for are faulted too): the sweep then
    /// runs a second time with them on. Empty: the save has none.
    std::function<void()> extraChecksOn;
    /// The COMMITs the click sends after its save's own (a slip staged for
    /// its printout as a save of its own, once the save is kept): the save's
    /// is the one before them.
    int commitsAfterSave = 0;
};

/// kind.inWindow for a window that closes after a save that went through:
/// each step opens its default instance afresh (set up by `setUp`, shown
/// modally as the menu shows it), with `form` pointing at it meanwhile, and
/// closes it unasked when the step leaves it open.
template <class Form>
std::function<void(const std::function<void()> &)> opensEachTime(ui::DialogScript &script, Form *&form,
                                                                  std::function<void(Form &)> setUp)
{
    return [&script, &form, setUp = std::move(setUp)](const std::function<void()> &step) {
        script.onModal(QString::fromLatin1(Form::staticMetaObject.className()), [&](QDialog &opened) {
            form = &static_cast<Form &>(opened);
            step();
            if (ui::isLoaded<Form>()) {
                const ui::LeaveGuard::Unasked unasked;
                opened.close();
            }
        });
        Form &shown = ui::form<Form>();
        setUp(shown);
        ui::showModal(shown);
        ui::unload<Form>();
        form = nullptr;
        // Gone before the next step opens another, as between two clicks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
}

/// The nurse's signature for a sweep's kind.form: the validation window
/// signed by the demo nurse `code` with her access code; any other form is
/// closed.
inline ui::DialogScript::ModalHandler signsAs(const QString &code, const QString &accessCode)
{
    return [code, accessCode](QDialog &dialog) {
        auto *validation = qobject_cast<frmTransaction_UserValidation *>(&dialog);
        if (!validation)
            return;
        validation->txtUserID->setText(code);
        validation->txtAccessCode->setText(accessCode);
        validation->cmdOK->click();
    };
}

/// What the sweep of one fault kind met.
struct SweepCounts
{
    int cases = 0;
    int toldWrongly = 0; ///< stored but told nothing was saved, or not stored and not told so, or a fault told and the save gone on
    int storedTwice = 0; ///< the first save and the one after it stored more than one save
    int partial = 0;     ///< a part of a save stored, or a number taken by a save refused
    int hung = 0;        ///< a transaction left open, or a click that took more than ten seconds
    int typingLost = 0;  ///< not stored, and the entries gone from the window
    int notSavedAgain = 0; ///< the second save, with no fault, did not store
    int inDoubt = 0;       ///< told that the save may or may not have been kept (not a fault: counted to show it is met)
    /// A timeout, nothing stored, told in the server's words alone ("Query
    /// timeout expired") rather than that nothing was written: counted, and
    /// a failure once timeoutToldAsNotSaved is on.
    int timeoutUnworded = 0;
    bool clean() const { return toldWrongly + storedTwice + partial + hung + typingLost + notSavedAgain == 0; }
};

/// The faults the sweep plants at a statement: the seam's own, and a
/// statement that ran past the command timeout (the server's driver answers
/// HYT00, "Query timeout expired", and has run nothing).
enum class SweepFault { DropConnection, Deadlock, LockTimeout, Timeout, AnswerLost };

/// Whether a timeout must be told as nothing written, as the other faults
/// are: the program words a timeout so, and a timeout told in the server's
/// words alone ("Query timeout expired") is told wrongly. Switched off, the
/// sweep would count those cases apart (timeoutUnworded).
inline constexpr bool timeoutToldAsNotSaved = true;

namespace saveFaults_detail {

inline const char *faultName(SweepFault kind)
{
    switch (kind) {
    case SweepFault::DropConnection:
        return "DropConnection";
    case SweepFault::Deadlock:
        return "Deadlock";
    case SweepFault::LockTimeout:
        return "LockTimeout";
    case SweepFault::Timeout:
        return "Timeout";
    case SweepFault::AnswerLost:
        return "AnswerLost";
    }
    return "?";
}

/// Plans `kind` for the `atStatement`-th statement the connection sends.
/// A timeout is answered through the seam's tap, as the driver raises it.
inline void planSweepFault(db::Connection &connection, SweepFault kind, int atStatement)
{
    switch (kind) {
    case SweepFault::DropConnection:
        return db::planFault(connection, db::FaultKind::DropConnection, atStatement);
    case SweepFault::Deadlock:
        return db::planFault(connection, db::FaultKind::Deadlock, atStatement);
    case SweepFault::LockTimeout:
        return db::planFault(connection, db::FaultKind::LockTimeout, atStatement);
    case SweepFault::AnswerLost:
        return db::planFault(connection, db::FaultKind::AnswerLost, atStatement);
    case SweepFault::Timeout:
        break;
    }
    db::setStatementTap(connection, [left = atStatement](const QString &text) mutable {
        if (--left == 0)
            throw db::DbError(QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server]Query timeout expired (HYT00)"), text, 0,
                              db::DbError::Fault::Timeout);
    });
}

inline void clearSweepFault(db::Connection &connection)
{
    db::clearPlannedFault(connection);
    db::setStatementTap(connection, nullptr);
}

/// Whether the sweep plants the `kind`-th fault (in the sweep's order) at the
/// `n`-th statement in this build. The optimised build, whose runs decide
/// what the nurse is told, plants every kind at every statement. The
/// AddressSanitizer build looks for memory faults on the same paths: there
/// the statements take the five kinds in turn (each statement meets one kind,
/// each kind a fifth of the statements) and the answer lost at the save's
/// COMMIT is always planted, so its sweep costs a fifth (the sweeps had been
/// two fifths of that build's test time).
inline bool plantedInThisBuild(int kind, int n, bool answerLostAtCommit)
{
#if defined(STATION_ADDRESS_SANITIZER)
    return answerLostAtCommit || (n - 1) % 5 == kind;
#else
    Q_UNUSED(kind);
    Q_UNUSED(n);
    Q_UNUSED(answerLostAtCommit);
    return true;
#endif
}

/// Whether a message tells a fault of the database (its words for a save
/// not made, in doubt, or a wait that ran out).
inline bool tellsFault(const QString &text)
{
    return text.contains(QLatin1String("othing was saved")) || text.contains(QLatin1String("othing was written"))
           || text.contains(QLatin1String("may or may not have")) || text.contains(QLatin1String("Query timeout expired"));
}

} // namespace saveFaults_detail

/// The fault sweep: a fault planted at every statement one save sends, in
/// turn, for each kind of fault, and a second save after each (in the
/// AddressSanitizer build each statement meets one kind: plantedInThisBuild).
///
/// A faultless save is counted first (every statement from the click to its
/// return: reads before BEGIN, the transaction, refreshes after COMMIT, the
/// signature's own reads). Then for each fault kind (a dropped connection, a
/// deadlock's victim, another program's lock past the timeout, a statement
/// past the command timeout, an answer lost after the statement ran: a
/// COMMIT so lost is kept, and told in doubt) and each N
/// from 1 to that count + 1, the fault is planned for the N-th statement
/// right before the click, the nurse saves, and the case must end in one of:
/// - stored once, and not told that nothing was saved;
/// - nothing stored, told so ("othing was saved" / "othing was written"),
///   the entries still in the window;
/// - in doubt, told so ("may or may not have"); an answer lost after the
///   save's last COMMIT ran must end so, the save stored once.
/// (What she was told before a question she answered Yes, a save begun
/// anew, does not decide the outcome; but a fault told before it is a
/// report-and-go-on, told wrongly: a fault ends the click.)
/// Whenever her entries are still in the window, the nurse then saves again
/// with no fault, answering the question after a save in doubt as she would
/// after reading the list (Yes when nothing was stored), and the two saves
/// together must have stored exactly one save. Each wrong case fails the
/// test with its fault, N and what the nurse was shown; the counts per kind
/// are printed. Answers the counts of each kind, in the order above.
namespace saveFaults_detail {

inline std::vector<SweepCounts> sweepOnce(db::Connection &connection, SaveSweepKind &kind)
{
    std::vector<SweepCounts> all;
    // Whether the entries in the window now have been stored: the nurse
    // answers the question after a save in doubt from it.
    bool onScreenStored = false;
    QStringList shown;
    // A fault told, and then a question she answered Yes: the click went on
    // past what it reported.
    bool wentOnAfterFault = false;
    const auto saveAsNurse = [&] {
        ui::DialogScript nurse;
        nurse.answerAsNurse({[&](const ui::ShownDialog &box) {
                                 if (box.text == ui::saveAgainAfterDoubtText())
                                     return onScreenStored ? int(ui::vbNo) : int(ui::vbYes);
                                 return kind.answer ? kind.answer(box) : 0;
                             },
                             kind.form});
        kind.clickSave();
        // A question the nurse answers Yes (save after all, sign again)
        // starts the save anew: what she was told before it is not what
        // the click ended in.
        bool faultTold = false;
        for (const ui::ShownDialog &box : nurse.shown()) {
            if (box.kind != ui::DialogKind::Message)
                continue;
            if (box.answer.toInt() == ui::vbYes) {
                wentOnAfterFault = wentOnAfterFault || faultTold;
                shown.clear();
            } else {
                shown << box.text;
                faultTold = faultTold || tellsFault(box.text);
            }
        }
    };
    const auto typeEntries = [&] {
        kind.fill();
        onScreenStored = false;
    };

    // A first save, then a second whose statements and writes every save
    // after it repeats (the first may write what later saves only change).
    int statements = 0;
    int saveCommit = 0; ///< the statement that decides the save (its last COMMIT, before those after it)
    QStringList texts;
    int rowsOfOneSave = 0;
    qint64 numbersOfOneSave = 0;
    kind.inWindow([&] {
        typeEntries();
        saveAsNurse();
    });
    if (kind.written() <= 0) {
        ADD_FAILURE() << kind.name.toStdString() << ": the faultless save wrote nothing";
        return all;
    }
    kind.inWindow([&] {
        const int before = kind.written();
        const qint64 numbersBefore = kind.counter ? kind.counter() : 0;
        typeEntries();
        shown.clear();
        {
            db::SentStatements sent(connection);
            saveAsNurse();
            texts = sent.texts();
            statements = int(texts.size());
            qsizetype commit = texts.lastIndexOf(QStringLiteral("COMMIT"));
            for (int after = 0; after < kind.commitsAfterSave && commit > 0; ++after)
                commit = texts.lastIndexOf(QStringLiteral("COMMIT"), commit - 1);
            saveCommit = int(commit) + 1;
        }
        rowsOfOneSave = kind.written() - before;
        numbersOfOneSave = kind.counter ? kind.counter() - numbersBefore : 0;
        if (kind.typingKept())
            ADD_FAILURE() << kind.name.toStdString() << ": the faultless save left the entries in the window";
    });
    if (rowsOfOneSave <= 0 || statements <= 0) {
        ADD_FAILURE() << kind.name.toStdString() << ": the second faultless save wrote nothing";
        return all;
    }

    const SweepFault faults[] = {SweepFault::DropConnection, SweepFault::Deadlock, SweepFault::LockTimeout,
                                 SweepFault::Timeout, SweepFault::AnswerLost};
    for (int kindIndex = 0; kindIndex < int(std::size(faults)); ++kindIndex) {
        const SweepFault fault = faults[kindIndex];
        SweepCounts counts;
        for (int n = 1; n <= statements + 1; ++n) {
            if (!plantedInThisBuild(kindIndex, n, fault == SweepFault::AnswerLost && n == saveCommit))
                continue;
            ++counts.cases;
            // The windows the last case closed go before the next, as the
            // program's event loop deletes them between two clicks: scripted
            // forms run no loop of their own, so the closed ones had piled
            // up, hundreds in a sweep, and every showing walked them all.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const std::string where = kind.name.toStdString() + ", " + faultName(fault) + " at statement "
                                      + std::to_string(n) + " of " + std::to_string(statements) + " ("
                                      + texts.value(n - 1, QStringLiteral("after the save")).left(120).toStdString() + ")";
            kind.inWindow([&] {
                if (onScreenStored || !kind.typingKept())
                    typeEntries();
                const int before = kind.written();
                const qint64 numbersBefore = kind.counter ? kind.counter() : 0;
                shown.clear();
                wentOnAfterFault = false;
                QElapsedTimer clock;
                clock.start();
                planSweepFault(connection, fault, n);
                saveAsNurse();
                clearSweepFault(connection);
                const QString told = shown.join(u'\n');
                const auto wrong = [&](int &count, const char *what) {
                    ++count;
                    ADD_FAILURE() << where << ": " << what << "\nshown: " << told.toStdString();
                };
                if (connection.inTransaction() || clock.elapsed() > 10000)
                    wrong(counts.hung, "the save hung or left its transaction open");
                if (wentOnAfterFault)
                    wrong(counts.toldWrongly, "a fault was told and the click went on after a question answered Yes");
                const bool toldNotSaved = told.contains(QLatin1String("othing was saved"))
                                          || told.contains(QLatin1String("othing was written"));
                const bool toldInDoubt = told.contains(QLatin1String("may or may not have"));
                if (toldInDoubt)
                    ++counts.inDoubt;
                // The save's COMMIT ran and its answer was lost: kept, and
                // the nurse told that it may or may not have been.
                if (fault == SweepFault::AnswerLost && n == saveCommit && !toldInDoubt)
                    wrong(counts.toldWrongly, "the answer to the save's COMMIT lost, and not told in doubt");
                const int stored = kind.written() - before;
                const qint64 numbers = kind.counter ? kind.counter() - numbersBefore : 0;
                if (stored == rowsOfOneSave) {
                    onScreenStored = true;
                    // Not even beside the doubt: "nothing was saved" is what
                    // has her type the entries again.
                    if (toldNotSaved)
                        wrong(counts.toldWrongly, "stored once, and told nothing was saved");
                    // The doubt's words say the entries are still on the screen.
                    if (toldInDoubt && !kind.typingKept())
                        wrong(counts.typingLost, "told in doubt, and the entries gone from the window");
                    if (numbers != numbersOfOneSave)
                        wrong(counts.partial, "stored once, and took another number");
                } else if (stored == 0) {
                    const bool timeoutInServerWords = fault == SweepFault::Timeout
                                                      && told.contains(QLatin1String("Query timeout expired"));
                    if (!toldNotSaved && !toldInDoubt && timeoutInServerWords && !timeoutToldAsNotSaved)
                        ++counts.timeoutUnworded;
                    else if (!toldNotSaved && !toldInDoubt)
                        wrong(counts.toldWrongly, "nothing stored, and not told so");
                    if (numbers != 0)
                        wrong(counts.partial, "nothing stored, and a number taken");
                    if (!kind.typingKept())
                        wrong(counts.typingLost, "nothing stored, and the entries gone from the window");
                } else if (stored > 0 && stored % rowsOfOneSave == 0) {
                    onScreenStored = true;
                    wrong(counts.storedTwice, "one click stored more than one save");
                } else {
                    onScreenStored = stored > 0;
                    wrong(counts.partial, "a part of a save stored");
                }
                // The nurse saves again whatever her window still holds.
                if (kind.typingKept()) {
                    shown.clear();
                    saveAsNurse();
                    const int total = kind.written() - before;
                    if (total > rowsOfOneSave)
                        wrong(counts.storedTwice, "the second save stored the entries again");
                    else if (total < rowsOfOneSave)
                        wrong(counts.notSavedAgain, "the second save stored nothing");
                    if (total > 0)
                        onScreenStored = true;
                }
            });
        }
        std::printf("[ sweep    ] %s, %s: %d cases, %d told wrongly, %d stored twice, %d partial, %d hung, "
                    "%d typing lost, %d not saved again; %d told in doubt, %d timeouts in the server's words\n",
                    qPrintable(kind.name), faultName(fault), counts.cases, counts.toldWrongly, counts.storedTwice,
                    counts.partial, counts.hung, counts.typingLost, counts.notSavedAgain, counts.inDoubt,
                    counts.timeoutUnworded);
        all.push_back(counts);
    }
    return all;
}

} // namespace saveFaults_detail

/// The sweep above, once as the hospital is set, and once more with the
/// settings that open further checks on the save's path switched on
/// (kind.extraChecksOn), when the save has any.
inline std::vector<SweepCounts> runFaultSweep(db::Connection &connection, SaveSweepKind &kind)
{
    std::vector<SweepCounts> all = saveFaults_detail::sweepOnce(connection, kind);
    if (kind.extraChecksOn) {
        kind.extraChecksOn();
        const QString name = kind.name;
        kind.name = name + QStringLiteral(" (further checks on)");
        const std::vector<SweepCounts> more = saveFaults_detail::sweepOnce(connection, kind);
        kind.name = name;
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

} // namespace testsupport
