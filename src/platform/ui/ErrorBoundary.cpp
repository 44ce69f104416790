#include "platform/ui/ErrorBoundary.h"

#include "platform/ui/PictureStyle.h"
#include "platform/ui/ClickMarks.h"

#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QStyleFactory>
#include <QThreadPool>
#include <QWidget>

#include <array>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcBoundary, "station.errors")

namespace ui {

namespace {

ErrorReporter &reporterSlot()
{
    static ErrorReporter reporter;
    return reporter;
}

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // The error in its own words.
        return QString::fromUtf8(e.what());
    } catch (...) {
        // An error without words still gets a name in the report.
        return QStringLiteral("an unknown error");
    }
}

// A database fault after the click kept a save is told by the follower,
// once for every handler, as the save kept and its refresh failed.
bool toldAsKeptSave(ClickFollower *follower, const QString &where, std::exception_ptr error)
{
    if (!follower)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // Only an error object can be a fault of the database.
        return follower->toldAsKeptSave(where, e);
    } catch (...) {
        // Anything else is the reporter's to tell.
        return false;
    }
}

// "<window>.<object>" for an event's receiver: the form and the control
// (or the form's timer) whose handler failed.
QString receiverName(const QObject *receiver)
{
    if (!receiver)
        return QStringLiteral("the program");
    const QString own = receiver->objectName().isEmpty() ? QString::fromLatin1(receiver->metaObject()->className())
                                                         : receiver->objectName();
    const QObject *holder = receiver->isWidgetType() ? receiver : receiver->parent();
    if (holder && holder->isWidgetType()) {
        const QWidget *window = static_cast<const QWidget *>(holder)->window();
        if (window != receiver && !window->objectName().isEmpty())
            return window->objectName() + QLatin1Char('.') + own;
    }
    return own;
}

} // namespace

namespace {

/// What the click under way has come to.
struct ClickMarks
{
    bool kept = false;      ///< a save of the click was kept
    bool lostLater = false; ///< and a later one of it was lost
    bool ended = false;     ///< a fault was told as nothing saved, by a handler that went on with it
    /// The declared windows whose saves the click kept, their steps after a
    /// kept save still to run (followKeptSave).
    QList<QPointer<QObject>> keptFor;
};

constexpr std::size_t kNoActivation = std::size_t(-1);

/// The boundary's one record of the clicks under way: their marks, the
/// handler that runs, the work of the click that is not the nurse's save,
/// and what it reported.
struct ClickRecord
{
    // Only the handler's object is kept while the click runs: its form is
    // looked up when a save asks for it, not at every event the program
    // delivers.
    const QObject *handler = nullptr;
    ClickMarks marks;
    /// The outer clicks' marks, one per click under way.
    std::vector<ClickMarks> outerMarks;
    /// The depth of clicks at which a form's activation runs its handlers.
    std::size_t activationDepth = kNoActivation;
    /// Whether each handler under way goes on with the click under way, the
    /// innermost last (clicks end in the order opposite to their start).
    std::vector<bool> goesOn{false};
    /// How deep each kind of work that is not her save runs now.
    std::array<int, 5> work{};
    /// Escaped exceptions reported since the program started.
    std::atomic<std::size_t> reported{0};
    ClickFollower *follower = nullptr;
    /// The owner whose save runs now (SaveOfWindow).
    WindowWork *saveOfWindow = nullptr;
};

ClickRecord &clicks()
{
    static ClickRecord record;
    return record;
}

} // namespace

ClickUnderWay::ClickUnderWay(const QObject *handler) noexcept
    : m_outer(clicks().handler)
{
    ClickRecord &c = clicks();
    // Only the activation's own handlers go on with the click: a click they
    // start inside themselves (a box's button) is one of its own.
    const bool goesOn = !c.goesOn.back() && !c.outerMarks.empty() && c.activationDepth == c.outerMarks.size();
    c.handler = handler;
    c.goesOn.push_back(goesOn);
    if (goesOn)
        return;
    // The click's marks start clear and the outer one's wait for it: one
    // stack of marks, as of handlers (a click inside a click's box).
    c.outerMarks.push_back(c.marks);
    c.marks = {};
}

ClickUnderWay::~ClickUnderWay()
{
    ClickRecord &c = clicks();
    c.handler = m_outer;
    const bool goesOn = c.goesOn.back();
    c.goesOn.pop_back();
    if (goesOn)
        return;
    // The outer click goes on after the inner one: a save the inner one kept
    // (a dialog's OK) is the outer click's kept save too, and a click the
    // inner one ended ends the outer one.
    const ClickMarks outer = c.outerMarks.back();
    c.outerMarks.pop_back();
    if (c.outerMarks.empty()) {
        // Nothing of a click outlives it.
        c.marks = {};
        return;
    }
    // What follows an inner click's kept save ran as its handler ended, or
    // was told as not done when an error escaped it: the outer click owes
    // nothing for it.
    c.marks = {outer.kept || c.marks.kept, outer.lostLater || c.marks.lostLater, outer.ended || c.marks.ended,
               outer.keptFor};
}

const QObject *ClickUnderWay::handler()
{
    return clicks().handler;
}

ActivationUnderWay::ActivationUnderWay() noexcept
    : m_outer(clicks().activationDepth)
{
    ClickRecord &c = clicks();
    c.activationDepth = c.outerMarks.empty() ? kNoActivation : c.outerMarks.size();
}

ActivationUnderWay::~ActivationUnderWay()
{
    clicks().activationDepth = m_outer;
}

bool clickUnderWay()
{
    return !clicks().outerMarks.empty();
}

void noteClickKeptSave()
{
    // Outside any click (start-up, a test calling a handler itself) there is
    // no click for the mark to end with.
    if (clickUnderWay())
        clicks().marks.kept = true;
}

void noteClickSavedFor(QObject *owner)
{
    if (!clickUnderWay() || !owner)
        return;
    QList<QPointer<QObject>> &keptFor = clicks().marks.keptFor;
    if (!keptFor.contains(owner))
        keptFor.append(owner);
}

bool takeClickKeptSaveOf(const QObject *owner)
{
    return clickUnderWay() && clicks().marks.keptFor.removeAll(owner) > 0;
}

bool clickKeptSave()
{
    return clickUnderWay() && clicks().marks.kept;
}

void noteClickLostLaterSave()
{
    if (clickKeptSave())
        clicks().marks.lostLater = true;
}

bool clickLostLaterSave()
{
    return clickKeptSave() && clicks().marks.lostLater;
}

void noteFaultToldAsNothingSaved()
{
    // A form's activation inside a click (its list read as a dialog of the
    // click closed) told the nurse nothing was saved: so it must be, and the
    // click's saves that would follow are declined. A handler of the click's
    // own tells its fault as it ends.
    if (clicks().goesOn.back() && clickUnderWay())
        clicks().marks.ended = true;
}

bool clickEnded()
{
    return clickUnderWay() && clicks().marks.ended;
}

ClickWorkUnderWay::ClickWorkUnderWay(ClickWork work) noexcept
    : m_work(work)
{
    ++clicks().work[std::size_t(work)];
}

ClickWorkUnderWay::~ClickWorkUnderWay()
{
    --clicks().work[std::size_t(m_work)];
}

bool clickWorkUnderWay(ClickWork work)
{
    return clicks().work[std::size_t(work)] > 0;
}

SaveOfWindow::SaveOfWindow(WindowWork *owner) noexcept
    : m_outer(clicks().saveOfWindow)
{
    clicks().saveOfWindow = owner;
}

SaveOfWindow::~SaveOfWindow()
{
    clicks().saveOfWindow = m_outer;
}

WindowWork *saveOfWindow()
{
    return clicks().saveOfWindow;
}

void setClickFollower(ClickFollower *follower)
{
    clicks().follower = follower;
}

namespace detail {

void askAtSaveControl(const QObject *sender)
{
    if (ClickFollower *follower = clicks().follower; follower && sender)
        follower->beforeClick(sender);
}

void logDeclined(const QString &where, const ClickDeclined &declined) noexcept
{
    try {
        qCInfo(lcBoundary).noquote() << where << "ended with its save declined:" << declined.what;
    } catch (...) {
        // A log line that could not be written ends nothing.
    }
}

void endOfHandler()
{
    // A form's activation inside the click goes on with it: the click's own
    // handler, which shows its words after, ends it.
    ClickRecord &c = clicks();
    if (c.goesOn.back() || !clickUnderWay())
        return;
    const QList<QPointer<QObject>> kept = std::exchange(c.marks.keptFor, {});
    for (const QPointer<QObject> &owner : kept) {
        // A click that ended with its window closed reads nothing into it.
        if (owner && c.follower)
            c.follower->followKeptSave(owner, !c.marks.lostLater);
    }
}

QString handlerName(const char *receiverClass, const QObject *sender)
{
    const QString form = QString::fromLatin1(receiverClass);
    if (!sender || sender->objectName().isEmpty())
        return form;
    return form + QLatin1Char('.') + sender->objectName();
}
} // namespace detail

void setErrorReporter(ErrorReporter reporter)
{
    reporterSlot() = std::move(reporter);
}

std::size_t reportedErrorCount() noexcept
{
    return clicks().reported;
}

void reportException(const QString &where, std::exception_ptr error) noexcept
{
    ClickRecord &c = clicks();
    ++c.reported;
    try {
        // The IT staff find every escaped error in the program log, also
        // those the nurse was shown.
        qCWarning(lcBoundary).noquote() << "Error escaped from" << where << "-" << describe(error);
        if (toldAsKeptSave(c.follower, where, error))
            return;
        if (reporterSlot())
            reporterSlot()(where, error);
    } catch (...) {
        // The reporter itself failed (a box that could not show, a log that
        // could not be written): the program still goes on.
        qCCritical(lcBoundary).noquote() << "The error of" << where << "could not be reported";
    }
}

namespace {

/// Unless TZ names the zone, the C library reads the zone file again at
/// every local date and time it converts: a file status read for each date
/// cell of a list. Naming the same file once, before any thread starts,
/// reads the zone once per run; a TZ the user set is kept.
int &readTimeZoneOnce(int &argc)
{
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
    return argc;
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(readTimeZoneOnce(argc), argv)
{
    // The look stays the platform's (or the one named by -style); only its
    // pictures are kept once decoded.
    setStyle(new PictureStyle(QStyleFactory::create(style()->name())));
    // Painting is the only user of Qt's shared thread pool: the raster
    // engine splits every fill of about a hundred lines or more (a scroll
    // bar, a group box's frame) over the pool's threads and waits for them.
    // Waking a thread costs more than the few lines it draws, and an opening
    // of the workspace drew a hundred such pieces; one helper thread draws
    // them in turn, with one wake per fill.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

namespace {

/// The events by which the nurse starts something: their handlers (a key
/// that saves a grid's line, a close that saves on the way out) run as her
/// click on the receiver.
bool startsAClick(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Application::notify(QObject *receiver, QEvent *event)
{
    std::optional<ClickUnderWay> click;
    if (startsAClick(event))
        click.emplace(receiver);
    bool handled = false;
    auto deliver = [&] { handled = QApplication::notify(receiver, event); };
    // A key that saves without a button (a grid's Enter) ends its click
    // here: what follows its kept save runs once the handler has told its
    // own words.
    if (detail::runGuarded(deliver, [receiver] { return receiverName(receiver); }) && click) {
        auto after = [] { detail::endOfHandler(); };
        detail::runGuarded(after, [receiver] { return receiverName(receiver); });
    }
    return handled;
}

} // namespace ui
