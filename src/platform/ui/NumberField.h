#pragma once

// A line edit held to a kind of number: the one typing engine of every
// number box and of the entry grids' box over a number cell. What the nurse
// sees is what is saved: a character the kind cannot take is never put into
// the box, nothing typed after it joins what stood before, and the save asks
// the same reading again of every box it is about to write.

#include "platform/ui/NumberKind.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;

namespace ui {

/// What an edit of a box put into it (a typed key, a paste, a drop): the
/// text between the part of the old text that stayed in front of it
/// (`head` characters) and the part that stayed behind it (`tail`).
struct Insertion
{
    qsizetype head = 0;
    QString inserted;
    qsizetype tail = 0;
};
Insertion insertionOf(const QString &before, const QString &after);

class NumberField : public QObject
{
    Q_OBJECT

public:
    /// A key (or any character of a paste or a drop) that the kind cannot
    /// take is not inserted: the box is marked (a red frame and the kind's
    /// words beside it or in the form's message line) and refuses further
    /// characters until the nurse edits it (Backspace, Delete, a selection
    /// replaced, the box emptied); a paste the kind cannot take whole is
    /// refused whole. Entering the box by Tab or a click selects a value it
    /// holds; Ctrl+A selects all. The field belongs to the box.
    NumberField(QLineEdit &box, const NumberKind &kind, QString what, bool blankAllowed);

    const NumberKind &kind() const { return m_kind; }
    /// The box's name in messages ("height", "quantity").
    QString what() const { return m_what; }
    void setWhat(const QString &what) { m_what = what; }
    /// A grid's box moved to another column: the kind of the column, typed
    /// afresh.
    void setKind(const NumberKind &kind);
    /// A grid's box moved to a column of text: the field lets the box go
    /// until the next setKind().
    void letGo();
    bool isHeld() const { return m_held; }
    /// The box's tip states the range it takes, after `lead` ("NORMAL
    /// VALUE: 30-250"), read from the kind as the tip shows: the tip and the
    /// box never differ, whatever bound the hospital set since.
    void setRangeTip(const QString &lead);
    /// The form's message line, where the kind's words go instead of beside
    /// the box.
    void setMessageLine(QLabel *line);
    QLineEdit &box() const { return m_box; }

    /// The value as typed: nullopt when blank, not a number of the kind, or
    /// marked (the box then holds only what stood before the refused key).
    std::optional<double> value() const;
    bool isMarked() const { return m_marked; }
    /// What the refused key or paste would have made of the box while it is
    /// marked (the box itself keeps what stood before): the value the save
    /// names when it refuses the box.
    QString refusedText() const { return m_marked ? m_refusedText : QString(); }
    /// The words the box shows when marked and the save tells when it
    /// refuses the box: "Please enter the height as a number of cm from ...".
    QString words() const;
    /// Shows a stored value as stored (any text, even one the kind would
    /// not take) and takes it as the loaded text: until the nurse changes
    /// it, the box is never refused at a save.
    void setStored(const QString &storedText);
    /// The text differs from the stored or last saved one.
    bool changedByNurse() const;
    /// The current text becomes the stored one.
    void markSaved();
    /// Why the save must refuse the box (empty when it may be saved):
    /// marked, blank where blank is not allowed, or changed and not a
    /// number of the kind. A read-only or disabled box is never refused.
    QString refusal() const;

    /// Where the form has words of its own for the value a refused key or
    /// paste would have made (a quantity of 0), Enter on the marked box
    /// lets `tell` speak them, given that value; it answers whether it
    /// told. Once told, the box offers what it holds, all selected, and
    /// what the nurse types next replaces it; otherwise Enter shows the
    /// kind's words again.
    void setWordsAtEnter(std::function<bool(const QString &refusedText)> tell) { m_wordsAtEnter = std::move(tell); }
    /// The form's own words for the refused value were told (at Enter, or
    /// by the save): the box lets the refusal go, its frame and words with
    /// it, and offers what it holds, all selected, for the nurse to type
    /// over.
    void toldOwnWords();

    /// The typing rule for one character about to be typed at the cursor
    /// (0 refuses it); the field's own key hook calls it, and a form whose
    /// key handler runs first may call it as well.
    void typeKey(int &keyAscii);

signals:
    /// The box was marked or freed: a value read from it (a total) is read
    /// again.
    void markChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keyDown(int &key, int shift);
    void edited(const QString &text);
    void changed();
    void mark();
    void unmark();
    /// The box's selection is the one the refused character met.
    bool selectionAtMark() const;
    void showWords();
    void hideWords();
    /// Places the words beside a box at `box` (window coordinates) of
    /// `boxSize` in a window of `window`'s size, whole inside it, over none
    /// of the `inputs` (the other boxes the nurse types into) where a side
    /// has room, and over none of the `buttons` where any side has room.
    static void placeWords(QLabel &words, QPoint box, QSize boxSize, QSize window, const QList<QRect> &inputs,
                           const QList<QRect> &buttons);

    QLineEdit &m_box;
    NumberKind m_kind;
    QString m_what;
    /// Where set, what the box's tip says before its range.
    QString m_rangeTip;
    bool m_blankAllowed = false;
    QPointer<QLabel> m_messageLine;
    /// What the message line said before the words replaced it.
    QString m_lineBefore;
    /// The words beside the box, where there is no message line.
    QPointer<QLabel> m_beside;
    QString m_styleBefore;
    bool m_marked = false;
    QString m_refusedText;
    std::function<bool(const QString &)> m_wordsAtEnter;
    /// The selection (start, length) when the box was marked; -1: none.
    std::pair<qsizetype, qsizetype> m_selectionAtMark{-1, 0};
    /// The nurse selected all (Ctrl+A) since the box was marked.
    bool m_selectedAll = false;
    bool m_held = true;
    /// The box's text before an edit.
    QString m_before;
    QString m_stored;
    /// The field is setting the box's text itself.
    bool m_setting = false;
    /// The box took the focus by a click: the release selects its value.
    bool m_selectOnRelease = false;
};

/// Attaches a NumberField to the box (replacing the kind of one already
/// there) and answers it.
NumberField *holdNumber(QLineEdit &box, const NumberKind &kind, QString what, bool blankAllowed = false);
/// The field held on a box, or nullptr.
NumberField *numberFieldOf(const QLineEdit &box);
/// The save's check, the same reading as the typing rule: for the first
/// field that refuses, tells its words, puts the nurse on the box with its
/// text selected, and answers true. Called before the signature.
bool refusesAtSave(std::initializer_list<NumberField *> fields);
bool refusesAtSave(const QList<NumberField *> &fields);

} // namespace ui
