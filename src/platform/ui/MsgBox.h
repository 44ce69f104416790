#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDialog;
class QMainWindow;
class QMenu;
class QWidget;

namespace ui {

/// Button, icon and default-button flags of a message box, with the values
/// the hospital's programs combine (buttons + icon + default button).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

/// The titles of the station's own message boxes: a notice, and a question
/// before something is done.
inline const QString kNotification = QStringLiteral("Notification");
inline const QString kConfirmation = QStringLiteral("Confirmation");

/// A notice of the station's own: the text in a box titled "Notification",
/// with the icon given.
void tell(const QString &text, int icon = vbInformation);

/// The answer of a message box.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

/// The three parts of a message-box style word.
inline int styleButtons(int style) { return style & 0x0F; }
inline int styleIcon(int style) { return style & 0xF0; }
/// One-based number of the default button (1, 2 or 3).
inline int styleDefaultButton(int style) { return ((style & 0xF00) >> 8) + 1; }
/// The answers of the buttons of a style, left to right.
QList<int> styleAnswers(int style);

/// Shows a message box and answers which button was pressed. In the program
/// it is a real modal box; in a test the active DialogScript answers it.
/// An empty title shows the program's name, as the original boxes did.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});

/// Asks for one line of text; answers "" when cancelled.
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});

/// Asks where to save a file. `filter` is written as the hospital's programs
/// wrote it: description and pattern pairs separated by '|'
/// ("Text (*.xls)|*.xls"). Answers the chosen path, or "" when cancelled.
QString GetSaveFileName(const QString &filter, const QString &title = {});

/// Shows a form modally through the seam (never call QDialog::exec directly).
/// Answers the dialog's result code. The caller reads the form's public
/// properties afterwards. In a test the active DialogScript hands the shown
/// form to the handler queued for it instead of running an event loop.
int showModal(QDialog &form);

/// Shows a main window modally through the seam (the patient list that the
/// station menu opens) and returns when the window closes; as a dialog, it
/// is scripted by the active DialogScript in a test.
void showModal(QMainWindow &window);

/// Shows a menu as a pop-up at `at` (the pointer by default) and returns
/// when it closes, after the chosen item's `triggered` handlers have run, so
/// the caller reads the choice right after the call. Answers the chosen
/// action, or nullptr when the menu was dismissed.
QAction *PopupMenu(QMenu &menu, const QPoint &at = QPoint(-1, -1));

/// Hears of a box, dialog, form or menu shown while the shared connection
/// holds a transaction open: the server keeps that save's locks until the
/// nurse answers, and every other station's save waits for her. A save
/// decides inside its transaction, rolls back or commits, and tells after.
/// The program writes a warning to its log (the default); the tests turn
/// it into a failure naming what was shown.
using DialogInTransactionHandler = std::function<void(const QString &shown)>;
/// Installs the handler; nullptr restores the default.
void setDialogInTransactionHandler(DialogInTransactionHandler handler);

/// The run ends from outside (the desktop ends the nurse's session): every
/// event loop is told to end, and from now on no box, dialog, form or menu
/// is shown. Each answers at once as if the nurse had closed it (Cancel,
/// else No, else OK; a form Rejected), so that the handlers waiting on them
/// return without starting anything new and the run unwinds to its end.
void endRun();
/// Whether endRun() was called.
bool isRunEnding();

} // namespace ui
