#include "platform/ui/WindowWork.h"

#include "platform/ui/FaultTold.h"
#include "platform/ui/KeptSave.h"
#include "platform/ui/Convert.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RefusalWords.h"

#include <QEvent>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

namespace ui {

QString notReadWholeText()
{
    return QStringLiteral("This window could not be read whole, so it cannot be saved. "
                          "Please close it and open it again once the database answers.");
}

namespace {

/// What a save answers without the reads of what it stored that ride at
/// the end of its batch (`reads` of them).
QList<db::Recordset> takeReadsOfStored(db::SaveAnswer &answer, qsizetype reads)
{
    if (answer.results.size() < reads)
        return {};
    QList<db::Recordset> stored = answer.results.sliced(answer.results.size() - reads);
    answer.results.resize(answer.results.size() - reads);
    answer.rows = answer.results.isEmpty() ? db::Recordset() : answer.results.constLast();
    return stored;
}

/// Every window's owner, for a kept save to hand what it stored to the
/// others holding the same rows.
QList<WindowWork *> &allOwners()
{
    static QList<WindowWork *> owners;
    return owners;
}

/// Whether two held reads ask the same rows: the same question, its values
/// as the server compares them.
bool sameQuestion(const db::AsRead &a, const db::AsRead &b)
{
    if (a.question().text() != b.question().text() || a.question().values().size() != b.question().values().size())
        return false;
    for (qsizetype i = 0; i < a.question().values().size(); ++i) {
        if (!db::sameStoredValue(a.question().values().at(i), b.question().values().at(i)))
            return false;
    }
    return true;
}

/// Whether the window holds typing of hers not saved (its form's or page's
/// guard says so); a window that guards nothing is taken as holding some,
/// so that nothing she typed is replaced unasked.
bool holdsUnsavedTyping(QWidget *window)
{
    for (QObject *at = window; at; at = at->parent()) {
        if (const auto *form = qobject_cast<const Form *>(at))
            return form->hasUnsavedWork();
    }
    if (window) {
        if (const auto *guard = window->findChild<LeaveGuard *>(QString(), Qt::FindDirectChildrenOnly))
            return !guard->isGuarding() || guard->hasUnsavedWork();
    }
    return true;
}

/// The names of who wrote the rows `now` that `changed` holds, where its
/// rows record it; none when the database does not answer now.
QHash<QString, QString> namesOfWriters(db::Connection &connection, const db::AsRead &changed, const db::Recordset &now)
{
    const int who = stampColumnsOf(changed).who;
    if (who < 0 || who >= now.fieldCount())
        return {};
    QStringList codes;
    for (int r = 0; r < now.recordCount(); ++r)
        codes << now.value(r, who).toString();
    try {
        return employeeNames(connection, codes);
    } catch (const db::DbError &) {
        return {};
    }
}

} // namespace

bool WindowWork::Save::Conditions::judgesALimit() const
{
    return std::any_of(relied.cbegin(), relied.cend(),
                       [](const db::Relied &condition) { return condition.kind() == db::Relied::Kind::Limit; });
}

WindowWork::Save::Conditions WindowWork::Save::conditions() const
{
    return {m_owner->asReadOf(m_name), m_owner->reliedOf(m_name)};
}

void WindowWork::Save::addChecks(db::Batch &batch, const Conditions &conditions)
{
    for (const db::AsRead &asRead : conditions.held)
        batch.refuseUnlessAsRead(asRead);
    for (const db::Relied &condition : conditions.relied) {
        if (condition.kind() == db::Relied::Kind::UnlessFound)
            batch.refuseUnlessFound(condition.question(), condition.words());
        else if (condition.kind() == db::Relied::Kind::IfFound)
            batch.refuseIfFound(condition.question(), condition.words());
    }
}

std::optional<WindowWork::Save::Refused> WindowWork::Save::refusedBy(const Conditions &conditions, const QString &words)
{
    for (const db::AsRead &asRead : conditions.held) {
        if (words.contains(asRead.refusal()))
            return Refused{asRead, {}, {}};
    }
    for (const db::Relied &condition : conditions.relied) {
        if (condition.kind() != db::Relied::Kind::Limit && words.contains(condition.words()))
            return Refused{std::nullopt, condition.words(), condition.rows()};
    }
    return std::nullopt;
}

void WindowWork::Save::askConditions(db::Connection &connection, const Conditions &conditions)
{
    db::Batch asked(connection);
    addChecks(asked, conditions);
    QList<const db::Relied *> limits;
    for (const db::Relied &condition : conditions.relied) {
        if (condition.kind() == db::Relied::Kind::Limit) {
            asked.add(condition.question());
            limits << &condition;
        }
    }
    QList<db::Recordset> now;
    try {
        now = asked.runResults();
    } catch (const db::DbError &error) {
        // A check's refusal is the database's own answer (no fault of the
        // connection's) in the check's words; the batch sent is forgotten.
        if (error.fault() == db::DbError::Fault::None) {
            if (std::optional<Refused> refused = refusedBy(conditions, error.description()))
                throw *refused;
        }
        throw;
    }
    if (now.size() != limits.size())
        throw db::DbError(QStringLiteral("The limits of the save answered %1 results for %2 questions.")
                              .arg(now.size())
                              .arg(limits.size()),
                          limits.isEmpty() ? QString() : limits.first()->rows().table);
    // Judged on the rows as they stand under the lock, before any write.
    for (qsizetype i = 0; i < limits.size(); ++i) {
        if (std::optional<QString> crossed = limits.at(i)->crossed(now.at(i)))
            throw Refused{std::nullopt, *crossed, limits.at(i)->rows()};
    }
}

void WindowWork::Save::refuse(db::Connection &connection, const Refused &refused) const
{
    if (refused.changed)
        m_owner->tellChangedMeanwhile(connection, *refused.changed);
    else
        m_owner->tellRefused(connection, refused.words, refused.rows);
    throw ClickDeclined{refused.changed ? QStringLiteral("changed at another station")
                                        : QStringLiteral("refused by a condition of the save")};
}

void WindowWork::Save::runGuarded(db::Connection &connection, const std::function<void(db::Transaction &)> &body) const
{
    const SaveOfWindow owner(m_owner);
    const Conditions conditions = this->conditions();
    if (conditions.isEmpty()) {
        db::runSave(connection, m_name, body);
        return;
    }
    // What the window read and what the save relies on are asked first
    // inside the transaction (one trip), and what it holds is read again
    // after the body, so that her next Save checks what this one stored.
    QList<db::Recordset> stored;
    try {
        db::runSave(connection, m_name, [&](db::Transaction &transaction) {
            stored.clear();
            askConditions(connection, conditions);
            const int depth = connection.transactionDepth();
            body(transaction);
            if (!conditions.held.isEmpty() && connection.transactionDepth() == depth)
                stored = readAgain(connection, conditions.held);
        });
    } catch (const Refused &refused) {
        refuse(connection, refused);
    }
    m_owner->keptSave(connection, m_name, conditions.held, stored);
}

QList<db::Recordset> WindowWork::Save::readAgain(db::Connection &connection, const QList<db::AsRead> &held)
{
    db::Batch reads(connection);
    for (const db::AsRead &asRead : held)
        reads.add(asRead.question());
    return reads.runResults();
}

QList<db::AsRead> WindowWork::Save::judgeLimits(db::Connection &connection, const Conditions &conditions)
{
    db::Batch asked(connection);
    QList<const db::Relied *> limits;
    for (const db::Relied &condition : conditions.relied) {
        if (condition.kind() == db::Relied::Kind::Limit) {
            asked.add(condition.question());
            limits << &condition;
        }
    }
    const QList<db::Recordset> now = asked.runResults();
    if (now.size() != limits.size())
        throw db::DbError(QStringLiteral("The limits of the save answered %1 results for %2 questions.")
                              .arg(now.size())
                              .arg(limits.size()),
                          limits.isEmpty() ? QString() : limits.first()->rows().table);
    QList<db::AsRead> judged;
    for (qsizetype i = 0; i < limits.size(); ++i) {
        if (std::optional<QString> crossed = limits.at(i)->crossed(now.at(i)))
            throw Refused{std::nullopt, *crossed, limits.at(i)->rows()};
        judged << db::AsRead(limits.at(i)->rows(), now.at(i));
    }
    return judged;
}

db::SaveAnswer WindowWork::Save::runBatch(db::Connection &connection, const Conditions &conditions,
                                          const std::function<db::SaveAnswer(const QList<db::AsRead> &judged)> &send) const
{
    // The checks ride at the head of the save's own batch: no trip more.
    if (!conditions.judgesALimit())
        return told(connection, conditions, {}, send({}));
    // A limit is judged here, on its rows as they stand just before the
    // save (one trip more); the save's batch then checks at its head,
    // under the rows' lock, that they still stand as judged, so the
    // verdict holds for the rows the save writes over. Rows another
    // station changed in between are judged again as they stand then.
    constexpr int kJudgements = 3;
    for (int judgement = 1;; ++judgement) {
        QList<db::AsRead> judged;
        try {
            judged = judgeLimits(connection, conditions);
        } catch (const Refused &refused) {
            refuse(connection, refused);
        }
        db::SaveAnswer answer = send(judged);
        const bool judgedAgain = answer.refusal && judgement < kJudgements
                                 && std::any_of(judged.cbegin(), judged.cend(), [&](const db::AsRead &limit) {
                                        return answer.refusal->contains(limit.refusal());
                                    });
        if (!judgedAgain)
            return told(connection, conditions, judged, std::move(answer));
    }
}

db::SaveAnswer WindowWork::Save::told(db::Connection &connection, const Conditions &conditions,
                                      const QList<db::AsRead> &judged, db::SaveAnswer answer) const
{
    if (answer.refusal) {
        for (const db::AsRead &limit : judged) {
            if (answer.refusal->contains(limit.refusal()))
                refuse(connection, Refused{limit, {}, {}});
        }
        if (const std::optional<Refused> refused = refusedBy(conditions, *answer.refusal))
            refuse(connection, *refused);
    }
    return answer;
}

db::SaveAnswer WindowWork::Save::run(db::Connection &connection, const db::Batch &batch) const
{
    const SaveOfWindow owner(m_owner);
    const Conditions conditions = this->conditions();
    if (conditions.isEmpty())
        return db::runSave(connection, m_name, batch);
    const QList<db::AsRead> &held = conditions.held;
    // The reads of what it stored ride at its end.
    db::SaveAnswer answer = runBatch(connection, conditions, [&](const QList<db::AsRead> &judged) {
        db::Batch checked(connection);
        addChecks(checked, conditions);
        for (const db::AsRead &limit : judged)
            checked.refuseUnlessAsRead(limit);
        checked.append(batch);
        for (const db::AsRead &asRead : held)
            checked.add(asRead.question());
        return db::runSave(connection, m_name, checked);
    });
    if (!answer.refusal)
        m_owner->keptSave(connection, m_name, held, takeReadsOfStored(answer, held.size()));
    return answer;
}

db::SaveAnswer WindowWork::Save::runThenRead(db::Connection &connection, const db::Batch &batch,
                                             const std::function<qsizetype(db::Batch &reads)> &addReads) const
{
    const SaveOfWindow owner(m_owner);
    const Conditions conditions = this->conditions();
    if (conditions.isEmpty())
        return db::runSaveThenRead(connection, m_name, batch, addReads);
    const QList<db::AsRead> &held = conditions.held;
    qsizetype reads = 0;
    db::SaveAnswer answer = runBatch(connection, conditions, [&](const QList<db::AsRead> &judged) {
        db::Batch checked(connection);
        addChecks(checked, conditions);
        for (const db::AsRead &limit : judged)
            checked.refuseUnlessAsRead(limit);
        checked.append(batch);
        return db::runSaveThenRead(connection, m_name, checked, [&](db::Batch &more) {
            reads = addReads(more);
            for (const db::AsRead &asRead : held)
                more.add(asRead.question());
            return reads + held.size();
        });
    });
    if (answer.refusal)
        return answer;
    if (answer.results.size() == reads + held.size()) {
        m_owner->keptSave(connection, m_name, held, takeReadsOfStored(answer, held.size()));
    } else if (!held.isEmpty()) {
        // The save ran alone, its reads refused: what it stored is read
        // after it, as its own reads would be.
        m_owner->keptSave(connection, m_name, held, readAgain(connection, held));
    }
    return answer;
}

db::Recordset WindowWork::Save::callProcedure(const QVariantList &args) const
{
    return callProcedure(db::shared(), args);
}

db::Recordset WindowWork::Save::callProcedure(db::Connection &connection, const QVariantList &args) const
{
    if (!conditions().isEmpty()) {
        // The call goes as a batch save of its own, its conditions' checks
        // riding at its head (db::callSavingProcedure's form alone).
        db::Batch call(connection);
        call.call(m_name, args);
        return run(connection, call).rows;
    }
    const SaveOfWindow owner(m_owner);
    return db::callSavingProcedure(connection, m_name, args);
}

void WindowWork::holdAsRead(const Save &save, db::AsRead asRead)
{
    // Read on the program's connection, unless readAsRead says otherwise.
    m_readOn.insert(save.name(), db::hasShared() ? &db::shared() : nullptr);
    m_byKey[save.name()].remove(asRead.subject());
    QList<db::AsRead> &held = m_asRead[save.name()];
    for (db::AsRead &kept : held) {
        if (kept.subject() == asRead.subject()) {
            kept = std::move(asRead);
            return;
        }
    }
    held << std::move(asRead);
}

db::Recordset WindowWork::readAsRead(const Save &save, const db::AsRead &asRead, db::Connection &connection)
{
    const db::Recordset answered = connection.query(asRead.question());
    holdAsRead(save, db::AsRead(asRead, answered));
    m_readOn.insert(save.name(), &connection);
    return answered;
}

void WindowWork::forgetAsRead(const Save &save)
{
    m_asRead.remove(save.name());
    m_byKey.remove(save.name());
}

QList<db::AsRead> WindowWork::asReadOf(const QString &save) const
{
    return m_asRead.value(save);
}

void WindowWork::holdRow(const Save &save, db::HeldRows oneEntryByKey, const db::Recordset &list, int row)
{
    // The entry as the list showed it (the database's digest of its row,
    // read with the list) is what her correction goes over.
    holdAsRead(save, db::AsRead(oneEntryByKey, list, row));
    m_byKey[save.name()].insert(oneEntryByKey.subject);
}

void WindowWork::relyOn(const Save &save, std::function<QList<db::Relied>()> conditions)
{
    m_relied.insert(save.name(), std::move(conditions));
}

QList<db::Relied> WindowWork::reliedOf(const QString &save) const
{
    const auto found = m_relied.constFind(save);
    return found == m_relied.cend() || !*found ? QList<db::Relied>() : (*found)();
}

void WindowWork::keepAsRead(const QString &save, const QList<db::AsRead> &held, const QList<db::Recordset> &stored)
{
    if (stored.size() != held.size())
        return;
    QList<db::AsRead> kept;
    for (qsizetype i = 0; i < held.size(); ++i)
        kept << db::AsRead(held.at(i), stored.at(i));
    m_asRead.insert(save, kept);
}

void WindowWork::keptSave(db::Connection &connection, const QString &save, const QList<db::AsRead> &held,
                          const QList<db::Recordset> &stored)
{
    if (held.isEmpty() || stored.size() != held.size())
        return;
    keepAsRead(save, held, stored);
    // Inside a caller's transaction what was stored is not kept yet: the
    // others take it from the caller's own save.
    if (connection.inTransaction())
        return;
    // Her own save is what every other save of hers over the same rows now
    // goes over, in this window or another window or tab of her workspace:
    // never told to her as another station's change.
    // Another station's window stands in the tests as a window of this
    // program on a connection of its own: only the rows read on the
    // connection of her save are hers. A window closed (or never shown)
    // holds nothing she works on.
    QList<WindowWork *> shows;
    for (WindowWork *other : std::as_const(allOwners())) {
        if (other != this && !(other->window() && other->window()->window()->isVisible()))
            continue;
        bool took = false;
        for (auto at = other->m_asRead.begin(); at != other->m_asRead.end(); ++at) {
            if ((other == this && at.key() == save) || other->m_readOn.value(at.key()) != &connection)
                continue;
            for (db::AsRead &theirs : at.value()) {
                for (qsizetype i = 0; i < held.size(); ++i) {
                    if (sameQuestion(theirs, held.at(i))) {
                        theirs = db::AsRead(theirs, stored.at(i));
                        took = true;
                    }
                }
            }
        }
        if (took && other != this)
            shows << other;
    }
    // One whose window holds no typing of hers shows what is stored now.
    for (WindowWork *other : std::as_const(shows)) {
        if (!allOwners().contains(other) || holdsUnsavedTyping(other->window()))
            continue;
        const std::function<void()> readAgain = other->m_followUp.readAgain ? other->m_followUp.readAgain
                                                                            : other->m_followUp.reread;
        if (readAgain)
            refreshAfterSave(other->window(), readAgain);
    }
}

void WindowWork::tellChangedMeanwhile(db::Connection &connection, const db::AsRead &changed)
{
    // A save run inside a caller's transaction: no box may stand over the
    // caller's open transaction (it would hold the server's locks for her
    // click). The refusal goes to the caller as the database's own answer,
    // and the caller's save ends with nothing written and says so.
    if (connection.inTransaction())
        throw db::DbError(changed.refusal(), changed.question().text(), db::DbError::kRaisedByProcedure);
    // Who changed the rows and when, and what is stored now, are read once
    // the save has ended; a database that does not answer now leaves only
    // those out: that the rows changed is the save's own answer.
    db::Recordset now;
    try {
        now = connection.query(changed.question());
    } catch (const db::DbError &) {
        now = db::Recordset();
    }
    // Who changed it is named as every list names a nurse, and what is
    // stored now stands beside her own entries: she need not give them up
    // to see it.
    QString words = changedText(changed, withNames(now, stampColumnsOf(changed).who, namesOfWriters(connection, changed, now)),
                                heldByKey(changed));
    // An entry deleted since has nothing stored now.
    if (const QString stored = now.recordCount() > 0 ? storedNowText(changed, now) : QString(); !stored.isEmpty())
        words += kCrLf + kCrLf + stored;
    const std::function<void()> readAgain = m_followUp.readAgain ? m_followUp.readAgain : m_followUp.reread;
    if (!readAgain) {
        MsgBox(words + kCrLf + kCrLf + QStringLiteral("Close this window and open it again to see what is stored now."),
               vbInformation, kNotification);
        return;
    }
    if (MsgBox(words + kCrLf + kCrLf
                   + QStringLiteral("Show what is stored now? Your entries on the screen will be replaced by it."),
               vbYesNo | vbQuestion | vbDefaultButton2, kNotification)
        == vbYes)
        readAgain();
}

void WindowWork::tellRefused(db::Connection &connection, const QString &words, const std::optional<db::HeldRows> &rows)
{
    if (connection.inTransaction())
        throw db::DbError(words, rows ? rows->table : QString(), db::DbError::kRaisedByProcedure);
    // Who wrote the rows that refused the save, and when, where they
    // record it: read once the save has ended, left out when the database
    // does not answer now.
    QString by;
    if (rows && !(rows->who.isEmpty() && rows->when.isEmpty())) {
        try {
            db::Recordset now = connection.query(rows->question());
            if (const int who = now.fieldIndex(rows->who); who >= 0 && now.recordCount() > 0)
                now = withNames(now, who, employeeNames(connection, {now.value(0, who).toString()}));
            by = stampText(*rows, now);
        } catch (const db::DbError &) {
            by.clear();
        }
    }
    QString told = words.trimmed();
    // " (by HARPER, ELLEN, 12/18/2026 9:15 AM)": told after her words.
    if (const QString stamp = by.trimmed(); stamp.startsWith(u'(') && stamp.endsWith(u')'))
        told += QStringLiteral(" Stored ") + stamp.mid(1, stamp.size() - 2) + QStringLiteral(".");
    if (!told.contains(QStringLiteral("Nothing was saved")))
        told += QStringLiteral(" Nothing was saved; your entries are still on the screen.");
    MsgBox(told, vbInformation, kNotification);
}

WindowWork::WindowWork(QWidget *window)
    : QObject(window), m_window(window), m_refusal(notReadWholeText())
{
    setObjectName(QStringLiteral("windowWork"));
    allOwners() << this;
}

WindowWork::~WindowWork()
{
    allOwners().removeOne(this);
}

WindowWork *WindowWork::of(const QObject *window)
{
    return window ? window->findChild<WindowWork *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

WindowWork::Save WindowWork::declareSave(const QString &name, Doubt doubt, WritesBack writes)
{
    m_declared.insert(name, {doubt, writes});
    return Save(this, name);
}

void WindowWork::follow(FollowUp followUp)
{
    m_followUp = std::move(followUp);
}

bool WindowWork::followsDoubt(const QString &save) const
{
    const auto found = m_declared.constFind(save);
    return found != m_declared.cend() && found->doubt == Doubt::ReadsAgain;
}

bool WindowWork::followsKeeping(const QString &save) const
{
    const auto found = m_declared.constFind(save);
    return found != m_declared.cend() && found->doubt != Doubt::Apart;
}

bool WindowWork::holds(const QString &save) const
{
    if (m_whole)
        return false;
    // The procedure's name as the server spells it may differ in case from
    // the declaration's.
    for (auto at = m_declared.cbegin(); at != m_declared.cend(); ++at) {
        if (at->writes == WritesBack::OverTheOpening && at.key().compare(save, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool WindowWork::sends(const QObject *control) const
{
    return control && m_followUp.controls.contains(const_cast<QObject *>(control));
}

void WindowWork::followKeptSaveNow()
{
    if (takeClickKeptSaveOf(this))
        followKeptSave(*this, !clickLostLaterSave());
}

void WindowWork::readsWhole(const QList<QWidget *> &controls, const QString &refusal)
{
    m_refusal = refusal;
    for (QWidget *control : controls) {
        if (!control)
            continue;
        m_held.push_back({control, control->isEnabled()});
        control->installEventFilter(this);
    }
    if (!m_whole)
        shut();
}

void WindowWork::opening()
{
    m_told = false;
    if (!m_whole) {
        m_whole = true;
        giveBack();
    }
}

bool WindowWork::read(const std::function<void()> &work, const std::function<void(const std::exception &)> &tell)
{
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        // Shut before a word is said: no box over the window may leave its
        // Save open to a click.
        if (m_whole) {
            m_whole = false;
            shut();
        }
        if (tell) {
            const FaultHeldByItsOwner held;
            tell(error);
        }
        if (!m_told && offersAHeldControl()) {
            // A window whose Save is shut says why once an opening; one that
            // keeps its Save open says it when she saves, and one that offers
            // no Save (a profile shown for reading) has nothing to say.
            m_told = true;
            MsgBox(m_refusal, vbInformation, kNotification);
        }
        return false;
    }
}

bool WindowWork::readAgainAfterSave(const std::function<void()> &work,
                                    const std::function<void(const std::exception &)> &tell)
{
    opening();
    // Said already for this opening: her next Save or Edit says it.
    m_told = true;
    return read(work, tell);
}

bool WindowWork::readWhole() const
{
    return m_whole;
}

bool WindowWork::allowsSave() const
{
    if (m_whole)
        return true;
    MsgBox(m_refusal, vbInformation, kNotification);
    return false;
}

bool WindowWork::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !m_applying) {
        for (Held &held : m_held) {
            if (held.control != watched)
                continue;
            // What the window asks for is remembered for when it is whole
            // again; while it is not, the control stays shut.
            held.wanted = !held.control->testAttribute(Qt::WA_ForceDisabled);
            if (!m_whole && held.wanted) {
                m_applying = true;
                held.control->setEnabled(false);
                m_applying = false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WindowWork::heldByKey(const db::AsRead &changed) const
{
    for (auto at = m_byKey.cbegin(); at != m_byKey.cend(); ++at) {
        if (at->contains(changed.subject()))
            return true;
    }
    return false;
}

bool WindowWork::offersAHeldControl() const
{
    return std::any_of(m_held.begin(), m_held.end(), [](const Held &held) { return held.control && !held.control->isHidden(); });
}

void WindowWork::shut()
{
    m_applying = true;
    for (Held &held : m_held) {
        if (!held.control)
            continue;
        held.wanted = !held.control->testAttribute(Qt::WA_ForceDisabled);
        held.control->setEnabled(false);
    }
    m_applying = false;
}

void WindowWork::giveBack()
{
    m_applying = true;
    for (const Held &held : std::as_const(m_held)) {
        if (held.control)
            held.control->setEnabled(held.wanted);
    }
    m_applying = false;
}

} // namespace ui
