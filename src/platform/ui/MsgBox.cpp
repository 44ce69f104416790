#include "platform/ui/MsgBox.h"

#include "platform/db/Connection.h"
#include "platform/ui/AskedBecause.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcDialogs, "station.dialogs")

bool g_runEnding = false;
/// Why the boxes shown now are asked (AskedBecause), "" for her own click.
QString g_askedBecause;
DialogInTransactionHandler g_inTransaction;

/// What is about to be shown, checked against an open transaction.
void checkNoTransaction(const QString &shown)
{
    if (!db::hasShared() || !db::shared().inTransaction())
        return;
    const QString text = QStringLiteral("Shown while a transaction is open: ") + shown;
    if (g_inTransaction)
        g_inTransaction(text);
    else
        qCWarning(lcDialogs).noquote() << text;
}

QWidget *dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString boxTitle(const QString &title)
{
    // The hospital's boxes without a title carried the program's name.
    return title.isEmpty() ? programName() : title;
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case vbOK:
        return QMessageBox::Ok;
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon boxIcon(int style)
{
    switch (styleIcon(style)) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

int defaultAnswer(int style)
{
    const QList<int> answers = styleAnswers(style);
    return answers.value(qBound(1, styleDefaultButton(style), int(answers.size())) - 1, vbOK);
}

/// The answer of a box the nurse can no longer see: the one that starts
/// nothing.
int closedAnswer(int style)
{
    const QList<int> answers = styleAnswers(style);
    for (int answer : {int(vbCancel), int(vbNo), int(vbAbort)}) {
        if (answers.contains(answer))
            return answer;
    }
    return answers.first();
}

/// A key pressed and released on a shown box, as the nurse's keyboard sends
/// them: the press to the box's focused button, the release to whatever has
/// the focus once the press was handled (the window below, when the press
/// closed the box).
void pressKeyOn(QMessageBox &box, int key)
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *target = focus && focus->window() == &box ? focus : &box;
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : key == Qt::Key_Escape                      ? QStringLiteral("\x1b")
                         : key == Qt::Key_Space                       ? QStringLiteral(" ")
                                                                      : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QWidget *after = QApplication::focusWidget();
    if (!after)
        after = box.isVisible() ? static_cast<QWidget *>(&box) : QApplication::activeWindow();
    if (!after)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(after, &release);
}

int showRealBox(const QString &prompt, int style, const QString &title, int pressKey = 0)
{
    QMessageBox box(boxIcon(style), boxTitle(title), prompt, QMessageBox::NoButton, dialogParent());
    markAsBox(&box);
    if (!g_askedBecause.isEmpty())
        box.setInformativeText(g_askedBecause);
    // A short message makes a narrow box, and the window manager cuts its
    // title ("Noti...tion"): the box is at least as wide as its title. The
    // message box sizes itself from its layout, so the width goes there.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const QList<int> answers = styleAnswers(style);
    QList<QAbstractButton *> buttons;
    for (int answer : answers)
        buttons << box.addButton(standardButton(answer));
    if (auto *defaultButton = qobject_cast<QPushButton *>(buttons.value(
            qBound(1, styleDefaultButton(style), int(buttons.size())) - 1)))
        box.setDefaultButton(defaultButton);
    // Escape answers Cancel where there is one and OK on a lone OK box; a
    // Yes/No question must be answered.
    if (answers.contains(vbCancel))
        box.setEscapeButton(buttons.at(answers.indexOf(vbCancel)));
    else if (answers == QList<int>{vbOK})
        box.setEscapeButton(buttons.first());
    if (pressKey != 0)
        QTimer::singleShot(0, &box, [&box, pressKey] { pressKeyOn(box, pressKey); });
    box.exec();
    const int index = buttons.indexOf(box.clickedButton());
    if (index < 0)
        return answers.contains(vbCancel) ? vbCancel : defaultAnswer(style);
    return answers.at(index);
}

/// "Text (*.xls)|*.xls|All (*.*)|*.*" -> "Text (*.xls);;All (*.*)"
QStringList nameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        if (description.endsWith(QLatin1Char(')')) && description.contains(patterns))
            filters << description;
        else
            filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    if (filters.isEmpty() && !filter.trimmed().isEmpty())
        filters << filter.trimmed();
    return filters;
}

QString firstSuffix(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return {};
    const QString pattern = parts.at(1).split(QLatin1Char(';')).value(0).trimmed();
    if (pattern.startsWith(QLatin1String("*.")) && pattern.indexOf(QLatin1Char('*'), 1) < 0)
        return pattern.mid(2);
    return {};
}

QString plainCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

/// Finds a menu item by objectName or caption; fills `path` with the menus
/// from the top down to the one that holds it.
QAction *findMenuItem(QMenu &menu, const QString &item, QList<QMenu *> &path)
{
    path.append(&menu);
    const QList<QAction *> actions = menu.actions();
    for (QAction *action : actions) {
        if (action->objectName() == item || (!action->text().isEmpty() && plainCaption(action->text()) == item))
            return action;
    }
    for (QAction *action : actions) {
        if (QMenu *sub = action->menu()) {
            if (QAction *found = findMenuItem(*sub, item, path))
                return found;
        }
    }
    path.removeLast();
    return nullptr;
}

} // namespace

QList<int> styleAnswers(int style)
{
    switch (styleButtons(style)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

void tell(const QString &text, int icon)
{
    MsgBox(text, icon, kNotification);
}

AskedBecause::AskedBecause(const QString &why) : m_previous(g_askedBecause)
{
    g_askedBecause = why;
}

AskedBecause::~AskedBecause()
{
    g_askedBecause = m_previous;
}

QString AskedBecause::current()
{
    return g_askedBecause;
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    checkNoTransaction(QStringLiteral("message box \"") + prompt + u'"');
    if (g_runEnding)
        return closedAnswer(style);
    DialogScript *script = DialogScript::active();
    if (!script)
        return showRealBox(prompt, style, title);

    ShownDialog shown;
    shown.kind = DialogKind::Message;
    shown.text = prompt;
    shown.title = title;
    shown.style = style;
    shown.buttons = styleButtons(style);
    shown.icon = styleIcon(style);
    shown.defaultButton = styleDefaultButton(style);
    const int index = script->record(shown);

    int result = defaultAnswer(style);
    DialogScript::Step step;
    if (script->take(DialogKind::Message, {}, prompt, step)) {
        if (step.key != 0) {
            result = showRealBox(prompt, style, title, step.key);
            script->setAnswer(index, result);
            return result;
        }
        const int wanted = step.value.toInt();
        if (styleAnswers(style).contains(wanted))
            result = wanted;
        else if (!step.byNurse)
            DialogScript::reportFailure(
                QStringLiteral("The script answered %1 to a box without that button: %2").arg(wanted).arg(prompt));
    } else {
        script->setAnswer(index, result, false);
        return result;
    }
    script->setAnswer(index, result);
    return result;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    checkNoTransaction(QStringLiteral("input box \"") + prompt + u'"');
    if (g_runEnding)
        return {};
    DialogScript *script = DialogScript::active();
    if (!script) {
        QInputDialog dialog(dialogParent());
        markAsBox(&dialog);
        dialog.setWindowTitle(boxTitle(title));
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }

    ShownDialog shown;
    shown.kind = DialogKind::Input;
    shown.text = prompt;
    shown.title = title;
    shown.defaultText = defaultText;
    const int index = script->record(shown);
    DialogScript::Step step;
    QString text;
    const bool expected = script->take(DialogKind::Input, {}, prompt, step);
    if (expected && !step.cancel)
        text = step.value.toString();
    script->setAnswer(index, text, expected);
    return text;
}

QString GetSaveFileName(const QString &filter, const QString &title)
{
    checkNoTransaction(QStringLiteral("save-file dialog \"") + title + u'"');
    if (g_runEnding)
        return {};
    DialogScript *script = DialogScript::active();
    if (!script) {
        QFileDialog dialog(dialogParent(), title.isEmpty() ? QStringLiteral("Save As") : title);
        markAsBox(&dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = nameFilters(filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        // A name typed without extension gets the one the filter asks for.
        dialog.setDefaultSuffix(firstSuffix(filter));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    ShownDialog shown;
    shown.kind = DialogKind::SaveFile;
    shown.text = title;
    shown.title = title;
    shown.filter = filter;
    const int index = script->record(shown);
    DialogScript::Step step;
    QString path;
    const bool expected = script->take(DialogKind::SaveFile, {}, title.isEmpty() ? filter : title, step);
    if (expected)
        path = step.value.toString();
    script->setAnswer(index, path, expected);
    return path;
}

namespace {

/// The form under a modal one becomes the active form again when the modal
/// closes; its Activate handler runs before the caller reads the answers.
void reactivate(const QPointer<QWidget> &previous)
{
    if (previous && previous->isVisible())
        activateForm(previous);
}

/// Ends an event loop when the window it watches closes or goes away.
class ClosingWatcher : public QObject
{
public:
    ClosingWatcher(QWidget *window, QEventLoop *loop) : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A minimised window is hidden by the window system but not closed.
        if (event->type() == QEvent::Hide && !static_cast<QWidget *>(watched)->isVisible())
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop *m_loop;
};

/// Shows a form modally under a test's script: the handler queued for it
/// drives it while it is shown, as the nurse would, and a form still open
/// afterwards is closed as by its close button. Answers whether the script
/// expected the form; `index` is its place among the shown dialogs.
template <class Shown>
bool showScripted(DialogScript &script, Shown &form, int &index)
{
    ShownDialog shown;
    shown.kind = DialogKind::Modal;
    shown.text = form.windowTitle();
    shown.title = form.windowTitle();
    shown.formName = form.objectName();
    index = script.record(shown);

    DialogScript::Step step;
    const bool expected = script.take(DialogKind::Modal, form.objectName(),
                                      form.objectName() + QStringLiteral(" \"") + form.windowTitle() +
                                          QLatin1Char('"'),
                                      step);

    // Shown application-modal, as a real modal form is, so that nested boxes
    // and forms stack above it.
    QPointer<Shown> guard(&form);
    form.show();
    activateForm(&form);

    if (expected && step.handler && guard && guard->isVisible())
        step.handler(form);

    if (guard && guard->isVisible()) {
        guard->close();
        if (guard && guard->isVisible()) {
            DialogScript::reportFailure(
                QStringLiteral("The modal form %1 refused to close after its script").arg(guard->objectName()));
            guard->hide();
        }
    }
    return expected;
}

} // namespace

int showModal(QDialog &form)
{
    checkNoTransaction(QStringLiteral("modal form ") + form.objectName());
    if (g_runEnding)
        return QDialog::Rejected;
    // A form shown is a loaded form, also one that was unloaded before.
    Forms::add(&form);
    const QPointer<QWidget> previous = activeForm();
    DialogScript *script = DialogScript::active();
    if (!script) {
        QPointer<QDialog> guard(&form);
        QMetaObject::invokeMethod(&form, [guard] { if (guard) activateForm(guard); }, Qt::QueuedConnection);
        const int result = form.exec();
        reactivate(previous);
        return result;
    }

    // As exec() does: a fresh result, shown application-modal.
    QPointer<QDialog> guard(&form);
    const bool wasShowModal = form.testAttribute(Qt::WA_ShowModal);
    form.setResult(0);
    form.setAttribute(Qt::WA_ShowModal, true);
    int index = -1;
    const bool expected = showScripted(*script, form, index);
    int result = QDialog::Rejected;
    if (guard) {
        result = guard->result();
        guard->setAttribute(Qt::WA_ShowModal, wasShowModal);
        if (guard->testAttribute(Qt::WA_DeleteOnClose))
            delete guard.data();
    }
    if (DialogScript::active() == script)
        script->setAnswer(index, result, expected);
    reactivate(previous);
    return result;
}

void showModal(QMainWindow &window)
{
    checkNoTransaction(QStringLiteral("window ") + window.objectName());
    if (g_runEnding)
        return;
    Forms::add(&window);
    const QPointer<QWidget> previous = activeForm();
    QPointer<QMainWindow> guard(&window);
    // Modality takes effect at the next showing.
    if (window.isVisible())
        window.hide();
    const Qt::WindowModality modality = window.windowModality();
    window.setWindowModality(Qt::ApplicationModal);

    DialogScript *script = DialogScript::active();
    if (!script) {
        // The seam's own loop, as exec() has one for a dialog: the caller
        // goes on when the nurse leaves the window.
        QEventLoop loop;
        const ClosingWatcher watcher(&window, &loop);
        window.show();
        activateForm(&window);
        loop.exec();
    } else {
        int index = -1;
        const bool expected = showScripted(*script, window, index);
        if (DialogScript::active() == script)
            script->setAnswer(index, QVariant(), expected);
    }
    if (guard)
        guard->setWindowModality(modality);
    reactivate(previous);
}

QAction *PopupMenu(QMenu &menu, const QPoint &at)
{
    checkNoTransaction(QStringLiteral("pop-up menu ") + menu.objectName());
    if (g_runEnding)
        return nullptr;
    DialogScript *script = DialogScript::active();
    if (!script)
        return menu.exec(at == QPoint(-1, -1) ? QCursor::pos() : at);

    ShownDialog shown;
    shown.kind = DialogKind::PopupMenu;
    shown.text = plainCaption(menu.title());
    shown.title = shown.text;
    shown.formName = menu.objectName();
    const int index = script->record(shown);

    // Handlers that fill the menu as it opens run first, as they would.
    emit menu.aboutToShow();
    DialogScript::Step step;
    QAction *chosen = nullptr;
    QList<QMenu *> path;
    const bool expected = script->take(DialogKind::PopupMenu, {}, menu.objectName(), step);
    if (expected && !step.value.toString().isEmpty()) {
        chosen = findMenuItem(menu, step.value.toString(), path);
        if (!chosen) {
            DialogScript::reportFailure(QStringLiteral("The pop-up menu %1 has no item \"%2\"")
                                            .arg(menu.objectName(), step.value.toString()));
        } else if (!chosen->isEnabled() || !chosen->isVisible()) {
            DialogScript::reportFailure(QStringLiteral("The item \"%1\" of pop-up menu %2 cannot be chosen (%3)")
                                            .arg(step.value.toString(), menu.objectName(),
                                                 chosen->isEnabled() ? QStringLiteral("hidden")
                                                                     : QStringLiteral("disabled")));
            chosen = nullptr;
        }
    }
    emit menu.aboutToHide();
    if (!chosen) {
        script->setAnswer(index, QString(), expected);
        return nullptr;
    }
    script->setAnswer(index, chosen->objectName().isEmpty() ? plainCaption(chosen->text()) : chosen->objectName());
    // As a real pop-up does: the item's handler, then the menus' own signal
    // from the innermost menu outwards; a handler may rebuild the menu.
    QPointer<QAction> guard(chosen);
    QList<QPointer<QMenu>> menus;
    for (QMenu *m : path)
        menus.prepend(m);
    chosen->trigger();
    for (const QPointer<QMenu> &m : menus) {
        if (m && guard)
            emit m->triggered(guard);
    }
    return guard;
}

void setDialogInTransactionHandler(DialogInTransactionHandler handler)
{
    g_inTransaction = std::move(handler);
}

void endRun()
{
    g_runEnding = true;
    // Every loop ends, the dialogs' own loops with the program's; a loop
    // started after this returns at once.
    QCoreApplication::exit(0);
}

bool isRunEnding()
{
    return g_runEnding;
}

} // namespace ui
