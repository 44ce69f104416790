#pragma once

#include "platform/db/AsRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Relied.h"
#include "platform/db/SavingProcedure.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/ClickMarks.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/InBackground.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QEvent;
class QWidget;

namespace ui {

/// The words a window says when a read its Save writes back over failed as
/// it opened (WindowWork::read): its Save stays shut until it is opened
/// again.
QString notReadWholeText();

/// The name of a save two windows share (a store's), written once, in the
/// store that sends it; each window declares it (WindowWork::declareSave).
class SharedSave
{
public:
    explicit SharedSave(QString name)
        : m_name(std::move(name))
    {
    }
    const QString &name() const { return m_name; }

private:
    QString m_name;
};

/// Names a save that a store sends for more than one window:
///     inline const ui::SharedSave kReplace = ui::sharedSave(QStringLiteral("store.Replace"));
inline SharedSave sharedSave(QString name)
{
    return SharedSave(std::move(name));
}

/// One owner per window: the member through which a window declares each of
/// its saves once, as a handle, runs them, reads what they write back over,
/// and hands over its background reads. A save's name is written once, in
/// its declaration, and is the name the program log and the fault sweeps
/// know it by. A save run through its handle belongs to its window: the kit
/// has the window in hand, whichever control's click sent it.
///
///     class frmX : public ui::Form {
///         ui::WindowWork m_work{this};
///         const ui::WindowWork::Save m_post = m_work.declareSave(QStringLiteral("frmX.Post"));
///     };
///     frmX::frmX(...) {
///         ...
///         m_work.follow({.reread = [this] { ListPosted(); }, .controls = {cmdPost}, .clear = [this] { ClearEntries(); }});
///         m_work.readsWhole({cmdPost});       // its saves write back over what its opening read
///     }
///     void frmX::Form_Load() {
///         m_work.opening();
///         m_work.read([&] { ListPosted(); }, [](const std::exception &e) { modStart::ShowError(e); });
///     }
///     void frmX::cmdPost_Click() {
///         m_post.run([&] { ... });
///         ui::MsgBox("Saved.");  // the list is read again after this
///     }
///     m_work.readInBackground<Rows>(QStringLiteral("frmX.poll"), question, read, paint);
///
/// A save whose statements live in a module of their own (a store shared by
/// two windows) takes the handle: `store::write(m_post, rows)` runs
/// `post.run(...)`. A save two windows share names itself once, in the
/// store, and both windows declare that name.
class WindowWork : public QObject
{
    Q_OBJECT

public:
    /// How the window's list follows a declared save.
    enum class Doubt {
        ReadsAgain,   ///< kept or in doubt, the list is read again (the entries stay to look at after a doubt)
        LeavesTheRow, ///< kept, the list is read again; in doubt, its chosen row stays on the screen to look at
        Apart         ///< the window's own save that the list does not follow (a part saved beside it)
    };

    /// Whether a save writes back over what the window's opening read
    /// (readsWhole): held while a read of it failed, or not.
    enum class WritesBack {
        OverTheOpening, ///< held while the window is not read whole
        Apart           ///< writes nothing the opening read (a log row, a part of its own): never held by it
    };

    /// A save of the window, declared once (declareSave). Runs as the
    /// window's own through run(), whichever code holds it.
    class Save
    {
    public:
        const QString &name() const { return m_name; }
        WindowWork &owner() const { return *m_owner; }

        /// Runs `body` as the save (db::runSave) on the program's connection.
        template <class Body>
        auto run(Body &&body) const
        {
            return run(db::shared(), std::forward<Body>(body));
        }
        /// Runs `body` as the save on `connection`: what the window holds
        /// (holdAsRead, holdRow) and what the save relies on (relyOn) are
        /// asked first inside its transaction, in one trip; a refusal ends
        /// the save before the body writes anything, is told once the
        /// transaction has ended, and ends the click (ClickDeclined).
        template <class Body>
            requires(!std::is_same_v<std::remove_cvref_t<Body>, db::Batch>)
        auto run(db::Connection &connection, Body &&body) const
        {
            auto call = [&](db::Transaction &transaction) -> decltype(auto) {
                if constexpr (std::is_invocable_v<Body &, db::Transaction &>)
                    return body(transaction);
                else
                    return body();
            };
            using Result = std::invoke_result_t<decltype(call) &, db::Transaction &>;
            if constexpr (std::is_void_v<Result>) {
                runGuarded(connection, [&](db::Transaction &transaction) { call(transaction); });
            } else {
                // A body run again (a deadlock's victim) answers afresh.
                std::optional<std::decay_t<Result>> result;
                runGuarded(connection, [&](db::Transaction &transaction) { result.emplace(call(transaction)); });
                return std::decay_t<Result>(std::move(*result));
            }
        }
        /// Runs a save whose whole work is one batch (db::runSave's batch form).
        db::SaveAnswer run(db::Connection &connection, const db::Batch &batch) const;
        /// The batch save with reads at its end (db::runSaveThenRead).
        db::SaveAnswer runThenRead(db::Connection &connection, const db::Batch &batch,
                                   const std::function<qsizetype(db::Batch &reads)> &addReads) const;
        /// Calls the procedure the save is named after as a save of its own
        /// (db::callSavingProcedure): the declaration names the procedure.
        db::Recordset callProcedure(const QVariantList &args = {}) const;
        db::Recordset callProcedure(db::Connection &connection, const QVariantList &args = {}) const;

    private:
        friend class WindowWork;
        /// What a run of the save asks first: the rows the window holds and
        /// the conditions the save relies on.
        struct Conditions
        {
            QList<db::AsRead> held;
            QList<db::Relied> relied;
            bool isEmpty() const { return held.isEmpty() && relied.isEmpty(); }
            /// Whether a limit is judged here, after its rows are read.
            bool judgesALimit() const;
        };
        /// Raised inside a save's transaction when what its window read
        /// changed meanwhile, or a condition it relies on refused it: it
        /// ends the transaction, nothing written.
        struct Refused
        {
            /// The rows the window held that changed, when that refused it.
            std::optional<db::AsRead> changed;
            /// The words of a condition that refused it (relyOn).
            QString words;
            /// The condition's rows, read again to tell who wrote them.
            std::optional<db::HeldRows> rows;
        };
        Conditions conditions() const;
        /// Adds the checks of `conditions` a batch carries itself (the held
        /// rows, the rows found or not); a limit is judged apart.
        static void addChecks(db::Batch &batch, const Conditions &conditions);
        /// Asks every condition in one batch inside the save's transaction
        /// and judges the limits; raises Refused.
        static void askConditions(db::Connection &connection, const Conditions &conditions);
        /// The condition whose words a check's refusal `words` are.
        static std::optional<Refused> refusedBy(const Conditions &conditions, const QString &words);
        /// The rows the questions of `held` answer now, in one batch.
        static QList<db::Recordset> readAgain(db::Connection &connection, const QList<db::AsRead> &held);
        /// The body form's run, its conditions asked at its head.
        void runGuarded(db::Connection &connection, const std::function<void(db::Transaction &)> &body) const;
        /// The limits' rows as they stand now (one trip), judged; raises
        /// Refused for a limit crossed, else answers them as held.
        static QList<db::AsRead> judgeLimits(db::Connection &connection, const Conditions &conditions);
        /// A batch save: `send(judged)` sends it, the checks of the
        /// conditions at its head (and that the limits' rows still stand
        /// as `judged`), the reads of what it stored at its end.
        db::SaveAnswer runBatch(db::Connection &connection, const Conditions &conditions,
                                const std::function<db::SaveAnswer(const QList<db::AsRead> &judged)> &send) const;
        /// A batch save's answer, its refusal by a condition told.
        db::SaveAnswer told(db::Connection &connection, const Conditions &conditions, const QList<db::AsRead> &judged,
                            db::SaveAnswer answer) const;
        /// Tells a refusal (as the transaction has ended) and ends the click.
        [[noreturn]] void refuse(db::Connection &connection, const Refused &refused) const;
        Save(WindowWork *owner, QString name)
            : m_owner(owner), m_name(std::move(name))
        {
        }
        WindowWork *m_owner;
        QString m_name;
    };

    /// What follows the window's saves, declared once for the window: the
    /// list read again, the controls whose click sends them (asked first
    /// after a doubt), what a kept save clears, and whether it leaves the
    /// form clean.
    struct FollowUp
    {
        std::function<void()> reread = {};
        QList<QPointer<QObject>> controls = {};
        std::function<void()> clear = {};
        bool clean = false;
        /// What shows her what is stored now, when a save was refused
        /// because another station changed what the window read; `reread`
        /// when not given.
        std::function<void()> readAgain = {};
    };

    /// The owner of `window` (a form, or a page with saves of its own).
    explicit WindowWork(QWidget *window);
    ~WindowWork() override;
    WindowWork(const WindowWork &) = delete;
    WindowWork &operator=(const WindowWork &) = delete;

    QWidget *window() const { return m_window; }

    /// Declares a save of the window: the only place its name is written.
    Save declareSave(const QString &name, Doubt doubt = Doubt::ReadsAgain,
                     WritesBack writes = WritesBack::OverTheOpening);
    /// Declares a save a store sends for this window and others.
    Save declareSave(const SharedSave &shared, Doubt doubt = Doubt::ReadsAgain,
                     WritesBack writes = WritesBack::OverTheOpening)
    {
        return declareSave(shared.name(), doubt, writes);
    }
    /// Declares what follows the window's saves; declared again, replaces it.
    void follow(FollowUp followUp);

    /// Holds what the window read of the rows `save` writes back over
    /// (db::AsRead), in place of what it held of the same subject. Every run
    /// of `save` then checks, inside its transaction and under the rows'
    /// lock, that they are still what she saw: changed at another station
    /// since, the save writes nothing, she is told what changed (by whom and
    /// when, where the rows record it, and what is stored now beside her own
    /// entries) with her entries kept, and is offered to see what is stored
    /// now (FollowUp::readAgain); the click ends there. A kept save holds
    /// what it stored, and so does every other window of hers holding the
    /// same rows (her own save is never told to her as another station's).
    ///
    ///     const db::HeldRows diet{.subject = QStringLiteral("The patient's diet"),
    ///                             .table = QStringLiteral("PATIENT_DATA..tbPatient2"),
    ///                             .columns = {QStringLiteral("DietID")},
    ///                             .where = QStringLiteral("IDNum = ?"), .values = {idNum}};
    ///     const db::Recordset shown = m_work.readAsRead(m_save, db::AsRead(diet));
    /// or, from rows the opening's own batch read with `diet.question()`:
    ///     m_work.holdAsRead(m_save, db::AsRead(diet, answered));
    void holdAsRead(const Save &save, db::AsRead asRead);
    /// Asks the question of `asRead` now (one round trip), holds what it
    /// answers for `save`, and answers the rows (for the boxes to show).
    db::Recordset readAsRead(const Save &save, const db::AsRead &asRead, db::Connection &connection = db::shared());
    /// A correction or a deletion by key holds the entry exactly as the list
    /// showed it: row `row` of `list`, read with a question of the same
    /// table and columns as `oneEntryByKey`, whose `where` and `values`
    /// find that one entry by its key. Changed at another station since,
    /// her save is refused and told as any held rows are; deleted since, she
    /// is told "<subject> was deleted at another station since this window
    /// read it. Nothing was saved; your entries are still on the screen."
    ///
    ///     m_work.holdRow(m_correct, db::HeldRows{.subject = QStringLiteral("The vital signs entry"),
    ///                                            .table = QStringLiteral("STATION..tbVitalSigns"),
    ///                                            .columns = kListedColumns,
    ///                                            .where = QStringLiteral("EntryNo = ?"), .values = {entryNo}},
    ///                    m_listed, chosen);
    void holdRow(const Save &save, db::HeldRows oneEntryByKey, const db::Recordset &list, int row);

    /// Declares, once beside the save, what `save` relies on: the patient's
    /// state it writes for and the limits it stays within (db::Relied).
    /// `conditions` is asked for them at every run of the save (so they
    /// name the patient and the numbers of that run), and each is asked at
    /// the head of the save, inside its transaction, under the rows' lock,
    /// before anything is written: in the same trip as the held rows' check
    /// (a batch save carries the found/not found checks in its own batch; a
    /// limit costs it one trip more). A condition that refuses ends the
    /// save with nothing written and is told in its words once the
    /// transaction has ended (who wrote the rows and when, where they record
    /// it), her entries kept; the click ends there.
    ///
    ///     m_work.relyOn(m_post, [this] {
    ///         return QList<db::Relied>{
    ///             db::Relied::unlessFound(admitted(m_patient), QStringLiteral("This patient has been discharged.")),
    ///             db::Relied::limit(dosesLeft(m_line), [need = m_line.quantity](const db::Recordset &now) {
    ///                 return dosesRefusal(now, need);   // std::optional<QString>
    ///             })};
    ///     });
    void relyOn(const Save &save, std::function<QList<db::Relied>()> conditions);
    /// What `save` relies on for its next run (relyOn).
    QList<db::Relied> reliedOf(const QString &save) const;

    /// Forgets what `save` held (a new entry in place of one read).
    void forgetAsRead(const Save &save);
    /// What `save` holds, in the order held.
    QList<db::AsRead> asReadOf(const QString &save) const;

    /// The window's saves write back over what its opening reads (a list
    /// replaced whole, a record rewritten field by field): a read of the
    /// opening (read()) that fails holds every one of them, by every path to
    /// them, and shuts `controls`, until an opening reads whole again.
    /// `refusal`: the window's words, where it has its own.
    void readsWhole(const QList<QWidget *> &controls, const QString &refusal = notReadWholeText());
    /// A new opening: what follows is read afresh, and whole until a read fails.
    void opening();
    /// Runs one read of the opening; a failure is told by `tell`, then in
    /// the window's words, and holds its saves (readsWhole). Answers whether
    /// it ran through.
    bool read(const std::function<void()> &work, const std::function<void(const std::exception &)> &tell);
    /// A read again after a kept save, as a new opening: a failure holds the
    /// saves, told by `tell` alone (the save was kept).
    bool readAgainAfterSave(const std::function<void()> &work, const std::function<void(const std::exception &)> &tell);
    /// Whether every read of the last opening ran through.
    bool readWhole() const;
    /// Before a save's questions: true when the window was read whole; else
    /// tells her the window's words and answers false.
    bool allowsSave() const;

    /// Runs now, once, what the end of the click would run after a kept save
    /// of the window (its clear and its list read again): for a next step in
    /// the same click (a slip's print question) that stands over the list as
    /// the save left it.
    void followKeptSaveNow();

    /// Hands a read of the window's to the background thread (ui::readInBackground):
    /// tied to this window, dropped before it runs when the window closes.
    template <class Rows>
    void readInBackground(const QString &what, const Question &question, std::function<Rows()> read,
                          std::function<void(const Rows &)> paint, std::function<void(const std::exception &)> failed = {})
    {
        ui::readInBackground<Rows>(m_window, what, question, std::move(read), std::move(paint), std::move(failed));
    }

    /// The owner of `window`, the object itself being the window a click's
    /// handler runs on; nullptr when it declares none.
    static WindowWork *of(const QObject *window);

    // What the saves' outcome (SaveOutcome) asks of the owner; no window
    // calls them.
    /// Whether `save` is the window's and its doubt or keeping reads the
    /// window's list again as its declaration says.
    bool followsDoubt(const QString &save) const;
    bool followsKeeping(const QString &save) const;
    /// Whether a read of the opening failed and `save` writes back over it.
    bool holds(const QString &save) const;
    /// Whether `control` sends the window's saves (FollowUp::controls).
    bool sends(const QObject *control) const;
    const FollowUp &followUp() const { return m_followUp; }
    /// The window's last save was in doubt and has not been answered.
    bool inDoubt() const { return m_inDoubt; }
    void setInDoubt(bool inDoubt) { m_inDoubt = inDoubt; }
    /// The window's words while it is not read whole.
    const QString &refusal() const { return m_refusal; }

    /// After a kept save: holds `stored` (the questions of `held` asked at
    /// the save's end) for `save`.
    void keepAsRead(const QString &save, const QList<db::AsRead> &held, const QList<db::Recordset> &stored);
    /// After a kept save of `save` on `connection`: holds what it stored
    /// (keepAsRead), and, once no caller's transaction stands over it, hands
    /// it to every other save of hers (this window's, another window's or
    /// tab's) that holds the same rows; one whose window holds no unsaved
    /// typing shows it (FollowUp::readAgain).
    void keptSave(db::Connection &connection, const QString &save, const QList<db::AsRead> &held,
                  const QList<db::Recordset> &stored);
    /// Tells her that `changed` is no longer what the window read, and
    /// offers to show what is stored now, once the save's transaction has
    /// ended; inside a caller's transaction raises the refusal instead.
    void tellChangedMeanwhile(db::Connection &connection, const db::AsRead &changed);
    /// Tells her that a condition of the save refused it, in `words`, with
    /// who wrote `rows` and when where they record it; inside a caller's
    /// transaction raises the refusal instead.
    void tellRefused(db::Connection &connection, const QString &words, const std::optional<db::HeldRows> &rows = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Declared
    {
        Doubt doubt;
        WritesBack writes;
    };
    void shut();
    void giveBack();
    bool offersAHeldControl() const;
    /// Whether `changed` is one entry held by its key (holdRow): gone, it
    /// was deleted.
    bool heldByKey(const db::AsRead &changed) const;

    QWidget *const m_window;
    FollowUp m_followUp;
    QHash<QString, Declared> m_declared;
    QHash<QString, QList<db::AsRead>> m_asRead;
    QHash<QString, std::function<QList<db::Relied>()>> m_relied;
    /// The connection each save's rows were read on.
    QHash<QString, const db::Connection *> m_readOn;
    /// The subjects each save holds as one entry by its key (holdRow).
    QHash<QString, QSet<QString>> m_byKey;
    bool m_inDoubt = false;
    // The reads of the opening (readsWhole).
    QString m_refusal;
    bool m_whole = true;
    bool m_told = false;
    bool m_applying = false;
    struct Held
    {
        QPointer<QWidget> control;
        bool wanted = true;
    };
    QList<Held> m_held;
};

} // namespace ui
