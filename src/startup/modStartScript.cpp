#include "startup/modStartScript.h"

#include "platform/ui/ErrorBoundary.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace modStart {

namespace {

constexpr int PollMilliseconds = 30;
// A step waits a minute for its window: a first login that builds the demo
// hospital on a machine busy with other work (a sanitizer run) can take a
// third of that; a script that is wrong still ends, only later.
constexpr int StepTimeoutMilliseconds = 60000;
/// A step waiting this long says so, once.
constexpr int WaitSaidAfterMilliseconds = 2000;
constexpr int ScriptFailedStatus = 70;

struct Step
{
    QString verb;
    QString window;
    QString control;
    QString argument;
    QString text; ///< the line as written
    int line = 0;
};

const QStringList verbs{QStringLiteral("type"), QStringLiteral("press"), QStringLiteral("click"),
                        QStringLiteral("close"), QStringLiteral("box"),   QStringLiteral("wait")};

void say(const QString &text)
{
    std::fprintf(stderr, "station script: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool parse(const QByteArray &content, std::vector<Step> &steps)
{
    int number = 0;
    for (const QByteArray &raw : content.split('\n')) {
        ++number;
        QString line = QString::fromUtf8(raw);
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QString verb = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        const QString target = line.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty);
        const QString argument = line.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty);
        if (!verbs.contains(verb) || target.isEmpty()) {
            say(QStringLiteral("line %1 is not a step: %2").arg(number).arg(line));
            return false;
        }
        Step step;
        step.verb = verb;
        step.text = line;
        step.line = number;
        if (verb == QLatin1String("box")) {
            step.argument = line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty);
        } else {
            step.window = target.section(QLatin1Char('/'), 0, 0);
            step.control = target.section(QLatin1Char('/'), 1);
            step.argument = argument;
        }
        steps.push_back(step);
    }
    return true;
}

QWidget *shownWindow(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            return window;
    }
    return nullptr;
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

Qt::Key keyNamed(const QString &name)
{
    if (name == QLatin1String("Return"))
        return Qt::Key_Return;
    if (name == QLatin1String("Escape"))
        return Qt::Key_Escape;
    if (name == QLatin1String("Tab"))
        return Qt::Key_Tab;
    return Qt::Key_unknown;
}

void sendKey(QWidget *widget, int key, const QString &text)
{
    QPointer<QWidget> target(widget);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void clickWidget(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QPointer<QWidget> target(widget);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    if (!target)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

/// Runs the steps one by one from a timer, which also fires inside the
/// modal windows' own event loops. Each action runs on its own, after the
/// check that found it ready has returned, so an action that opens a modal
/// window does not hold up the steps that answer it.
class ScriptRunner : public QObject
{
public:
    ScriptRunner(std::vector<Step> steps, QObject *parent) : QObject(parent), m_steps(std::move(steps))
    {
        ui::connect(&m_poll, &QTimer::timeout, this, [this] { poll(); }, QStringLiteral("ScriptRunner.poll"));
        m_poll.start(PollMilliseconds);
        m_sinceStep.start();
    }

    // The test that ran the program learns whether the run went the whole
    // way of its script.
    ~ScriptRunner() override
    {
        if (m_next < m_steps.size())
            say(QStringLiteral("the program ended before line %1").arg(m_steps[m_next].line));
        else
            say(QStringLiteral("finished"));
    }

private:
    void poll()
    {
        if (m_next >= m_steps.size()) {
            m_poll.stop();
            // The program now waits on the nurse; a test may act on it from
            // outside (end the session).
            say(QStringLiteral("all steps taken"));
            return;
        }
        const Step &step = m_steps[m_next];
        QObject *target = find(step);
        if (!target) {
            // A test that acts on the program from outside learns that the
            // step waits for what only that act brings (a question).
            if (!m_saidWaiting && m_sinceStep.hasExpired(WaitSaidAfterMilliseconds)) {
                m_saidWaiting = true;
                say(QStringLiteral("line %1 waits").arg(step.line));
            }
            if (m_sinceStep.hasExpired(StepTimeoutMilliseconds)) {
                say(QStringLiteral("line %1 (%2) not reached").arg(step.line).arg(step.text));
                std::_Exit(ScriptFailedStatus);
            }
            return;
        }
        ++m_next;
        m_sinceStep.restart();
        m_saidWaiting = false;
        QPointer<QObject> guarded(target);
        QTimer::singleShot(0, this, [step, guarded] {
            if (guarded)
                act(step, guarded);
        });
    }

    /// The object the step acts on, once it is there to be acted on.
    static QObject *find(const Step &step)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (step.verb == QLatin1String("box")) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box || !box->isVisible())
                return nullptr;
            for (QAbstractButton *button : box->buttons()) {
                if (withoutMnemonic(button->text()) == step.argument)
                    return button;
            }
            return nullptr;
        }
        QWidget *window = shownWindow(step.window);
        if (!window || (modal && modal != window))
            return nullptr;
        if (step.control.isEmpty())
            return window;
        QObject *control = window->findChild<QObject *>(step.control);
        if (auto *widget = qobject_cast<QWidget *>(control))
            return widget->isVisible() && widget->isEnabled() ? widget : nullptr;
        if (auto *action = qobject_cast<QAction *>(control))
            return action->isEnabled() ? action : nullptr;
        return nullptr;
    }

    /// The widget that takes the keys once `widget` has the focus: the
    /// widget itself or the part of it that it hands its focus to (a grid's
    /// view).
    static QWidget *focusFor(QWidget *widget)
    {
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == widget || widget->isAncestorOf(focus)) ? focus : widget;
    }

    static void act(const Step &step, QObject *target)
    {
        auto *widget = qobject_cast<QWidget *>(target);
        if (step.verb == QLatin1String("type") && widget) {
            QWidget *keys = focusFor(widget);
            if (auto *edit = qobject_cast<QLineEdit *>(keys))
                edit->selectAll();
            for (const QChar ch : step.argument)
                sendKey(keys, ch.toUpper().unicode(), QString(ch));
        } else if (step.verb == QLatin1String("press") && widget) {
            const Qt::Key key = keyNamed(step.argument);
            sendKey(focusFor(widget), key, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        } else if (step.verb == QLatin1String("click") || step.verb == QLatin1String("box")) {
            if (auto *button = qobject_cast<QAbstractButton *>(target))
                button->click();
            else if (auto *action = qobject_cast<QAction *>(target))
                action->trigger();
            else if (widget)
                clickWidget(widget);
        } else if (step.verb == QLatin1String("close") && widget) {
            // As the window manager's close box does: the window is asked to
            // close and its close handler may refuse.
            if (QWindow *handle = widget->windowHandle())
                handle->close();
        }
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QTimer m_poll;
    QElapsedTimer m_sinceStep;
    bool m_saidWaiting = false;
};

} // namespace

bool StartScriptFromEnvironment()
{
    const QString path = qEnvironmentVariable("STATION_SCRIPT");
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("cannot read %1").arg(path));
        return false;
    }
    std::vector<Step> steps;
    if (!parse(file.readAll(), steps))
        return false;
    new ScriptRunner(std::move(steps), qApp);
    return true;
}

} // namespace modStart
