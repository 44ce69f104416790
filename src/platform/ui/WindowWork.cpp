#include "platform/ui/WindowWork.h"

#include "platform/ui/FaultTold.h"
#include "platform/ui/KeptSave.h"
#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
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

/// The held read whose words `refusal` are, when a check of what the
/// window read refused the save.
std::optional<db::AsRead> refusedBy(const QList<db::AsRead> &held, const std::optional<QString> &refusal)
{
    if (refusal) {
        for (const db::AsRead &asRead : held) {
            if (asRead.refusal() == *refusal)
                return asRead;
        }
    }
    return std::nullopt;
}

} // namespace

void WindowWork::Save::checkAsRead(db::Connection &connection, const QList<db::AsRead> &held)
{
    db::Batch checks(connection);
    for (const db::AsRead &asRead : held)
        checks.refuseUnlessAsRead(asRead);
    try {
        checks.run();
    } catch (const db::DbError &error) {
        // A check's refusal is the database's own answer (no fault of the
        // connection's) in the check's words; the batch sent is forgotten.
        if (error.fault() == db::DbError::Fault::None) {
            for (const db::AsRead &asRead : held) {
                if (error.description().contains(asRead.refusal()))
                    throw ChangedMeanwhile{asRead};
            }
        }
        throw;
    }
}

QList<db::Recordset> WindowWork::Save::readAgain(db::Connection &connection, const QList<db::AsRead> &held)
{
    db::Batch reads(connection);
    for (const db::AsRead &asRead : held)
        reads.add(asRead.question());
    return reads.runResults();
}

db::SaveAnswer WindowWork::Save::run(db::Connection &connection, const db::Batch &batch) const
{
    const SaveOfWindow owner(m_owner);
    const QList<db::AsRead> held = m_owner->asReadOf(m_name);
    if (held.isEmpty())
        return db::runSave(connection, m_name, batch);
    // The checks ride at the head of the save's own batch, and the reads of
    // what it stored at its end: no trip more.
    db::Batch checked(connection);
    for (const db::AsRead &asRead : held)
        checked.refuseUnlessAsRead(asRead);
    checked.append(batch);
    for (const db::AsRead &asRead : held)
        checked.add(asRead.question());
    db::SaveAnswer answer = db::runSave(connection, m_name, checked);
    if (const std::optional<db::AsRead> changed = refusedBy(held, answer.refusal)) {
        m_owner->tellChangedMeanwhile(connection, *changed);
        throw ClickDeclined{QStringLiteral("changed at another station")};
    }
    if (!answer.refusal)
        m_owner->keepAsRead(m_name, held, takeReadsOfStored(answer, held.size()));
    return answer;
}

db::SaveAnswer WindowWork::Save::runThenRead(db::Connection &connection, const db::Batch &batch,
                                             const std::function<qsizetype(db::Batch &reads)> &addReads) const
{
    const SaveOfWindow owner(m_owner);
    const QList<db::AsRead> held = m_owner->asReadOf(m_name);
    if (held.isEmpty())
        return db::runSaveThenRead(connection, m_name, batch, addReads);
    db::Batch checked(connection);
    for (const db::AsRead &asRead : held)
        checked.refuseUnlessAsRead(asRead);
    checked.append(batch);
    qsizetype reads = 0;
    db::SaveAnswer answer = db::runSaveThenRead(connection, m_name, checked, [&](db::Batch &more) {
        reads = addReads(more);
        for (const db::AsRead &asRead : held)
            more.add(asRead.question());
        return reads + held.size();
    });
    if (const std::optional<db::AsRead> changed = refusedBy(held, answer.refusal)) {
        m_owner->tellChangedMeanwhile(connection, *changed);
        throw ClickDeclined{QStringLiteral("changed at another station")};
    }
    if (answer.refusal)
        return answer;
    if (answer.results.size() == reads + held.size()) {
        m_owner->keepAsRead(m_name, held, takeReadsOfStored(answer, held.size()));
    } else {
        // The save ran alone, its reads refused: what it stored is read
        // after it, as its own reads would be.
        m_owner->keepAsRead(m_name, held, readAgain(connection, held));
    }
    return answer;
}

db::Recordset WindowWork::Save::callProcedure(const QVariantList &args) const
{
    return callProcedure(db::shared(), args);
}

db::Recordset WindowWork::Save::callProcedure(db::Connection &connection, const QVariantList &args) const
{
    if (!m_owner->asReadOf(m_name).isEmpty())
        return run(connection, [&] { return db::callSavingProcedure(connection, m_name, args); });
    const SaveOfWindow owner(m_owner);
    return db::callSavingProcedure(connection, m_name, args);
}

void WindowWork::holdAsRead(const Save &save, db::AsRead asRead)
{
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
    return answered;
}

void WindowWork::forgetAsRead(const Save &save)
{
    m_asRead.remove(save.name());
}

QList<db::AsRead> WindowWork::asReadOf(const QString &save) const
{
    return m_asRead.value(save);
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

void WindowWork::tellChangedMeanwhile(db::Connection &connection, const db::AsRead &changed)
{
    // A save run inside a caller's transaction: no box may stand over the
    // caller's open transaction (it would hold the server's locks for her
    // click). The refusal goes to the caller as the database's own answer,
    // and the caller's save ends with nothing written and says so.
    if (connection.inTransaction())
        throw db::DbError(changed.refusal(), changed.question().text(), db::DbError::kRaisedByProcedure);
    // Who changed the rows and when is read once the save has ended; a
    // database that does not answer now leaves only those names out: that
    // the rows changed is the save's own answer.
    db::Recordset now;
    try {
        now = connection.query(changed.question());
    } catch (const db::DbError &) {
        now = db::Recordset();
    }
    const QString words = changed.changedWords(now);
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

WindowWork::WindowWork(QWidget *window)
    : QObject(window), m_window(window), m_refusal(notReadWholeText())
{
    setObjectName(QStringLiteral("windowWork"));
}

WindowWork::~WindowWork() = default;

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
