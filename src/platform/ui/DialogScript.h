#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <deque>
#include <optional>
#include <functional>

class QDialog;
class QMainWindow;
class QWidget;

namespace ui {

/// Which kind of dialog went through the seam.
enum class DialogKind { Message, Input, SaveFile, Modal, PopupMenu };

/// What the program showed, for a test's assertions.
struct ShownDialog
{
    DialogKind kind = DialogKind::Message;
    QString text;          ///< prompt of a box; menu title for pop-ups
    QString title;         ///< window title (as passed; "" = program name)
    int style = 0;         ///< the whole style word of a message box
    int buttons = 0;       ///< vbOKOnly, vbYesNo, ... of a message box
    int icon = 0;          ///< vbCritical, vbQuestion, vbExclamation, vbInformation or 0
    int defaultButton = 1; ///< one-based default button of a message box
    QString formName;      ///< objectName of a modal form or a pop-up menu
    QString filter;        ///< filter of a file dialog, as passed
    QString defaultText;   ///< default text of an input box
    QVariant answer;       ///< what the script answered (button, text, path, menu item, result)
    bool expected = true;  ///< false when no queued answer fitted it
};

/// The test seam of the message boxes and modal dialogs. While one lives,
/// every MsgBox, InputBox, GetSaveFileName, showModal and PopupMenu goes to
/// it instead of a real dialog: queued answers are taken in order, and
/// every dialog is recorded. Create one on the stack in a test:
///
///     ui::DialogScript script;
///     script.answer(ui::vbNo);
///     script.onModal("frmRemarks", [](QDialog &form) {
///         auto &remarks = static_cast<frmRemarks &>(form);
///         remarks.txtRemarks->setText("FASTING");
///         remarks.cmdOK->click();
///     });
///     form.cmdSave->click();
///     EXPECT_EQ(script.shown()[0].text, "Save these requests?");
///
/// A modal handler runs while its form is shown; boxes and modal forms it
/// causes take the next answers of the same queue, so nesting works. A
/// handler may process events (QTest::qWait) to let the form's timers fire.
/// A main window shown modally (the patient list over the station menu) is
/// scripted the same way, with a handler that takes the window:
///
///     script.onModal("frmPatientList", [](QMainWindow &window) { ... });
/// A form still open when its handler returns is closed as by its close
/// button. A dialog that the queue does not expect, and answers left unused
/// when the script ends, are reported through the failure handler (tests
/// route it to the test framework); an unexpected message box then answers
/// its default button, an input or file dialog is cancelled, a modal form is
/// closed unhandled and a pop-up chooses nothing; a script with a nurse
/// (answerAsNurse()) hands such a dialog to her instead.
class DialogScript
{
public:
    using ModalHandler = std::function<void(QDialog &)>;
    using WindowHandler = std::function<void(QMainWindow &)>;
    using FailureHandler = std::function<void(const QString &)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    /// The next message box is answered with `result` (vbYes, vbNo, vbOK, ...).
    DialogScript &answer(int result);
    /// The next message box is shown for real, and the nurse answers it with
    /// one key (Qt::Key_Return, Qt::Key_Escape, ...) pressed and released on
    /// it, so that the keys pass through the program's key handling as
    /// they do in use. It answers the button that the key pressed.
    DialogScript &pressOnBox(int key);
    /// The next input box is answered with `text` (OK pressed).
    DialogScript &answerInput(const QString &text);
    /// The next input box is cancelled (answers "").
    DialogScript &cancelInput();
    /// The next save-file dialog answers `path`; "" cancels.
    DialogScript &answerFile(const QString &path);
    /// The next modal form, which must have objectName `formName`, is handed
    /// to `handler` while shown. An empty handler just closes it.
    DialogScript &onModal(const QString &formName, ModalHandler handler = {});
    /// The next modal form is the main window `formName`, handed to `handler`
    /// while shown.
    DialogScript &onModal(const QString &formName, WindowHandler handler);
    /// The next pop-up menu chooses the item whose objectName (or caption
    /// without '&') is `item`, in the menu or its sub-menus; "" dismisses it.
    DialogScript &chooseMenu(const QString &item);

    /// What the nurse does with a dialog that no queued answer fits, for a
    /// test whose saves meet boxes it cannot foretell (a fault planned at
    /// each statement in turn). With a nurse, such a dialog is hers and no
    /// failure: she presses `box`'s answer on a message box (its default
    /// button when `box` is empty or answers 0), drives a modal form with
    /// `form` (closes it when empty), and cancels the rest.
    struct Nurse
    {
        std::function<int(const ShownDialog &box)> box;
        ModalHandler form = {};
    };
    DialogScript &answerAsNurse(Nurse nurse);

    /// Every dialog shown since the script began, in order.
    const QList<ShownDialog> &shown() const { return m_shown; }
    /// The prompts of the message boxes shown, in order.
    QStringList messages() const;
    /// Answers still queued.
    int pending() const { return int(m_queue.size()); }
    /// Forgets what was recorded (the queue stays).
    void clearShown() { m_shown.clear(); }

    /// The script now in force, or nullptr in the running program.
    static DialogScript *active();
    /// Where failures go. Tests route them to the test framework; the default
    /// stops the program with the message, so a fault is never silent.
    static void setFailureHandler(FailureHandler handler);
    static void reportFailure(const QString &message);

    // Used by the dialog functions of this layer.
    struct Step
    {
        DialogKind kind;
        QVariant value;      // button, text, path or menu item
        bool cancel = false; // input box cancelled
        QString formName;
        /// Runs on the shown form; it reports a form of the wrong kind.
        std::function<void(QWidget &)> handler;
        /// A message box shown for real and answered by this key.
        int key = 0;
        /// Answered by the script's nurse: a button the box lacks (0)
        /// means its default button.
        bool byNurse = false;
    };
    /// Takes the next queued step if it is of `kind` (and, for a modal, for
    /// `formName`); otherwise reports `description` as unexpected.
    bool take(DialogKind kind, const QString &formName, const QString &description, Step &step);
    /// Records a dialog; answers its index for setAnswer().
    int record(ShownDialog dialog);
    void setAnswer(int index, const QVariant &answer, bool expected = true);

private:
    std::deque<Step> m_queue;
    QList<ShownDialog> m_shown;
    DialogScript *m_previous = nullptr;
    std::optional<Nurse> m_nurse;
};

QString toString(DialogKind kind);

} // namespace ui
