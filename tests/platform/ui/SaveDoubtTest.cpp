// Every save of the program after one whose COMMIT went unanswered: the
// form of the click that sent it asks before the same entries go again,
// whatever the form's own handler does, and never while a transaction is
// open.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "platform/ui/WindowWork.h"
#include "support/FaultSeam.h"
#include "support/StandInDatabase.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// A form whose Save stores one note in a save of its own and tells its
/// error as the station's forms do, without asking anything itself.
class NoteForm : public ui::Form
{
public:
    NoteForm(db::Connection &connection, const QString &note) : m_connection(connection), m_note(note)
    {
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        ui::connect(cmdSave, &QPushButton::clicked, this, &NoteForm::cmdSave_Click);
    }

    QPushButton *cmdSave;
    /// Runs inside the click, before the form's own save.
    std::function<void()> first;

private:
    void cmdSave_Click()
    {
        if (first)
            first();
        try {
            m_save.run(m_connection, [&] {
                m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {m_note});
            });
        } catch (const std::exception &error) {
            ui::tell(QString::fromUtf8(error.what()), ui::vbExclamation);
        }
    }

    db::Connection &m_connection;
    QString m_note;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("NoteForm.cmdSave"));
};

class SaveDoubtTest : public ::testing::Test
{
protected:
    SaveDoubtTest()
    {
        database.connection().execute(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT, Remarks TEXT)"));
    }

    int notes(const QString &note)
    {
        return database.connection()
            .query(QStringLiteral("select count(*) from STATION..tbNote where IDNum = ?"), {note})
            .value(0, 0)
            .toInt();
    }

    /// The form's next save meets `kind` at its `at`-th statement (BEGIN 1,
    /// the insert 2, COMMIT 3).
    void fault(db::FaultKind kind, int at) { db::planFault(database.connection(), kind, at); }

    testsupport::StandInDatabase database{{.onDisk = true}};
};

bool toldInDoubt(const QStringList &messages)
{
    return messages.size() == 1 && messages.first().contains(QLatin1String("may or may not"));
}

TEST_F(SaveDoubtTest, AfterASaveInDoubtTheNextSaveAsksNoStoresNothingAndYesStoresOnce)
{
    NoteForm form(database.connection(), QStringLiteral("a"));
    {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        fault(db::FaultKind::AnswerLost, 3);
        form.cmdSave->click();
        EXPECT_TRUE(toldInDoubt(script.messages())) << script.messages().join(u'|').toStdString();
        EXPECT_EQ(notes(QStringLiteral("a")), 1);
        EXPECT_TRUE(ui::saveInDoubt(&form));
    }
    {
        // Enter takes No, the default: the click ends with nothing written
        // and nothing more told, and the question stays for the next Save.
        ui::DialogScript script;
        script.pressOnBox(Qt::Key_Return);
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
        EXPECT_EQ(notes(QStringLiteral("a")), 1);
        EXPECT_TRUE(ui::saveInDoubt(&form));
    }
    {
        ui::DialogScript script;
        script.answer(ui::vbYes);
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
        EXPECT_EQ(notes(QStringLiteral("a")), 2);
    }
    {
        // Answered, the doubt is gone: the next Save goes unasked.
        ui::DialogScript script;
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{});
        EXPECT_EQ(notes(QStringLiteral("a")), 3);
    }
}

TEST_F(SaveDoubtTest, OnlyASaveInDoubtLeavesAQuestionBehind)
{
    const struct
    {
        const char *name;
        db::FaultKind kind;
        int at;
        int stored;
        bool asks;
    } cases[] = {
        {"the answer to the insert lost", db::FaultKind::AnswerLost, 2, 0, false},
        {"the connection dropped at COMMIT", db::FaultKind::DropConnection, 3, 0, false},
        {"a lock held past the timeout", db::FaultKind::LockTimeout, 2, 0, false},
        {"the answer to COMMIT lost", db::FaultKind::AnswerLost, 3, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        database.connection().execute(QStringLiteral("delete from STATION..tbNote"));
        NoteForm form(database.connection(), QStringLiteral("b"));
        {
            ui::DialogScript script;
            script.answer(ui::vbOK);
            fault(c.kind, c.at);
            form.cmdSave->click();
            db::clearPlannedFault(database.connection());
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_EQ(notes(QStringLiteral("b")), c.stored);
        }
        ui::DialogScript script;
        if (c.asks)
            script.answer(ui::vbYes);
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), c.asks ? QStringList{ui::saveAgainAfterDoubtText()} : QStringList{});
        EXPECT_EQ(notes(QStringLiteral("b")), c.stored + 1);
    }
}

TEST_F(SaveDoubtTest, AClickInsideAnotherAsksForItsOwnFormAndGivesTheOuterOneBack)
{
    NoteForm outer(database.connection(), QStringLiteral("outer"));
    NoteForm inner(database.connection(), QStringLiteral("inner"));
    {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        fault(db::FaultKind::AnswerLost, 3);
        outer.cmdSave->click();
        ASSERT_TRUE(toldInDoubt(script.messages()));
    }
    // The outer form's Save first has the inner form saved: that save was
    // never in doubt and goes unasked; the outer one asks as it begins.
    int innerBeforeQuestion = -1;
    outer.first = [&] { inner.cmdSave->click(); };
    ui::DialogScript script;
    script.answerAsNurse({[&](const ui::ShownDialog &box) {
                              innerBeforeQuestion = notes(QStringLiteral("inner"));
                              return box.text == ui::saveAgainAfterDoubtText() ? int(ui::vbNo) : 0;
                          },
                          {}});
    outer.cmdSave->click();
    EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
    EXPECT_EQ(innerBeforeQuestion, 1);
    EXPECT_EQ(notes(QStringLiteral("inner")), 1);
    EXPECT_EQ(notes(QStringLiteral("outer")), 1);
    EXPECT_FALSE(ui::saveInDoubt(&inner));
    EXPECT_TRUE(ui::saveInDoubt(&outer));
    // Outside any click a save asks nobody, the outer form's doubt stays.
    db::runSave(database.connection(), QStringLiteral("test"), [&] {
        database.connection().execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('outer')"));
    });
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(ui::saveInDoubt(&outer));
}

/// A page of a form with a Save of its own (a workspace tab): it declares
/// its save path, the list it is read back into.
class NotePage : public QWidget
{
public:
    NotePage(QWidget *form, db::Connection &connection, const QString &note)
        : QWidget(form), m_connection(connection), m_note(note)
    {
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        ui::connect(cmdSave, &QPushButton::clicked, this, [this] { save(); }, QStringLiteral("NotePage.cmdSave"));
        m_work.follow({.reread = [this] { ++listReads; }});
    }

    QPushButton *cmdSave;
    int listReads = 0;

private:
    void save()
    {
        try {
            m_save.run(m_connection, [&] {
                m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {m_note});
            });
        } catch (const std::exception &error) {
            ui::tell(QString::fromUtf8(error.what()), ui::vbExclamation);
        }
    }

    db::Connection &m_connection;
    QString m_note;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("NotePage.cmdSave"));
};

TEST_F(SaveDoubtTest, ADoubtBelongsToThePageWhoseSaveItWasAndReadsItsListAgain)
{
    ui::Form form;
    NotePage pageA(&form, database.connection(), QStringLiteral("A"));
    NotePage pageB(&form, database.connection(), QStringLiteral("B"));
    {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        fault(db::FaultKind::AnswerLost, 3);
        pageA.cmdSave->click();
        EXPECT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages().join(u'|').contains(QLatin1String("may or may not")))
            << script.messages().join(u'|').toStdString();
    }
    EXPECT_EQ(notes(QStringLiteral("A")), 1);
    EXPECT_EQ(pageA.listReads, 1);
    EXPECT_EQ(pageB.listReads, 0);
    EXPECT_TRUE(ui::saveInDoubt(&pageA));
    EXPECT_FALSE(ui::saveInDoubt(&pageB));
    EXPECT_FALSE(ui::saveInDoubt(&form));
    {
        // Page B's own Save was never in doubt: it goes unasked.
        ui::DialogScript script;
        pageB.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{});
        EXPECT_EQ(notes(QStringLiteral("B")), 1);
        EXPECT_TRUE(ui::saveInDoubt(&pageA));
    }
    {
        // Page A's Save asks; Enter takes No and writes nothing.
        ui::DialogScript script;
        script.pressOnBox(Qt::Key_Return);
        pageA.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
        EXPECT_EQ(notes(QStringLiteral("A")), 1);
    }
    {
        ui::DialogScript script;
        script.answer(ui::vbYes);
        pageA.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
        EXPECT_EQ(notes(QStringLiteral("A")), 2);
        EXPECT_FALSE(ui::saveInDoubt(&pageA));
    }
}

// A save run through a window's owner (ui::WindowWork) is that window's,
// whichever form's click sent it: its doubt reads the window's list again and
// stays with the window, never with the form that was clicked.
TEST_F(SaveDoubtTest, ASaveRunThroughAWindowsOwnerIsThatWindowsWhicheverFormWasClicked)
{
    QWidget owned;
    ui::WindowWork work(&owned);
    const ui::WindowWork::Save save = work.declareSave(QStringLiteral("Owned.Save"));
    int reread = 0;
    work.follow({.reread = [&reread] { ++reread; }});
    ui::Form clicked;
    auto *button = new QPushButton(QStringLiteral("OK"), &clicked);
    ui::connect(
        button, &QPushButton::clicked, &clicked,
        [&] {
            try {
                save.run(database.connection(), [&] {
                    database.connection().execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"),
                                                  {QStringLiteral("c")});
                });
            } catch (const std::exception &error) {
                ui::tell(QString::fromUtf8(error.what()), ui::vbExclamation);
            }
        },
        QStringLiteral("clicked.button"));
    ui::DialogScript script;
    script.answer(ui::vbOK);
    fault(db::FaultKind::AnswerLost, 3);
    button->click();
    EXPECT_TRUE(toldInDoubt(script.messages())) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(notes(QStringLiteral("c")), 1);
    EXPECT_TRUE(ui::saveInDoubt(&owned));
    EXPECT_FALSE(ui::saveInDoubt(&clicked));
    EXPECT_EQ(reread, 1);
}

// A read of the window's opening that fails, read through its owner, holds
// every save the owner declared as writing back over it, by whatever path
// it is reached, and shuts the controls it names; a save declared apart
// still goes; the next opening that reads whole gives them back.
TEST_F(SaveDoubtTest, AFailedReadThroughTheOwnerHoldsItsSavesUntilAnOpeningReadsWhole)
{
    ui::Form window;
    ui::WindowWork work(&window);
    const ui::WindowWork::Save save = work.declareSave(QStringLiteral("Owned.Save"));
    const ui::WindowWork::Save log =
        work.declareSave(QStringLiteral("Owned.Log"), ui::WindowWork::Doubt::Apart, ui::WindowWork::WritesBack::Apart);
    auto *cmdSave = new QPushButton(QStringLiteral("Save"), &window);
    auto *cmdLog = new QPushButton(QStringLiteral("Log"), &window);
    work.readsWhole({cmdSave});
    const auto insert = [&](const ui::WindowWork::Save &which, const QString &note) {
        which.run(database.connection(), [&] {
            database.connection().execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {note});
        });
    };
    ui::connect(cmdSave, &QPushButton::clicked, &window, [&] { insert(save, QStringLiteral("s")); },
                QStringLiteral("window.cmdSave"));
    ui::connect(cmdLog, &QPushButton::clicked, &window, [&] { insert(log, QStringLiteral("l")); },
                QStringLiteral("window.cmdLog"));
    {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        script.answer(ui::vbOK);
        work.opening();
        EXPECT_FALSE(work.read([] { throw std::runtime_error("the list did not answer"); },
                               [](const std::exception &error) { ui::tell(QString::fromUtf8(error.what()), ui::vbExclamation); }));
        EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("the list did not answer"), ui::notReadWholeText()}));
    }
    EXPECT_FALSE(work.readWhole());
    EXPECT_FALSE(cmdSave->isEnabled());
    {
        // The shut control's click reached by another path (a key, a menu).
        ui::DialogScript script;
        script.answer(ui::vbOK);
        cmdSave->setEnabled(true);
        QMetaObject::invokeMethod(cmdSave, "clicked", Q_ARG(bool, false));
        EXPECT_EQ(script.messages(), QStringList{ui::notReadWholeText()});
    }
    cmdLog->click();
    EXPECT_EQ(notes(QStringLiteral("s")), 0);
    EXPECT_EQ(notes(QStringLiteral("l")), 1);
    work.opening();
    EXPECT_TRUE(work.read([] {}, {}));
    EXPECT_TRUE(cmdSave->isEnabled());
    cmdSave->click();
    EXPECT_EQ(notes(QStringLiteral("s")), 1);
}

TEST_F(SaveDoubtTest, NoQuestionIsAskedWhileATransactionIsOpen)
{
    NoteForm form(database.connection(), QStringLiteral("c"));
    {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        fault(db::FaultKind::AnswerLost, 3);
        form.cmdSave->click();
        ASSERT_TRUE(toldInDoubt(script.messages()));
    }
    // A save inside a caller's transaction is part of the caller's save:
    // whatever the nurse was to be asked, the box would hold the server's
    // locks for her answer. The routed handler fails any box shown here.
    ui::DialogScript script;
    {
        db::Transaction caller(database.connection());
        form.cmdSave->click();
        caller.commit();
    }
    EXPECT_EQ(script.messages(), QStringList{});
    EXPECT_EQ(notes(QStringLiteral("c")), 2);
    EXPECT_TRUE(ui::saveInDoubt(&form));
}

/// A page whose Save, declared with its path, signs in a modal dialog, saves
/// one note and tells "Saved." itself: what the kit does around the click is
/// recorded in order with what the nurse is shown.
class SigningPage : public QWidget
{
public:
    SigningPage(QWidget *form, db::Connection &connection, const QString &note, QStringList &events)
        : QWidget(form), m_connection(connection), m_note(note), m_events(events)
    {
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave") + note);
        ui::connect(cmdSave, &QPushButton::clicked, this, [this] { save(); }, QStringLiteral("SigningPage.cmdSave"));
        m_work.follow({.reread =
                           [this] {
                               m_events << QStringLiteral("read ") + m_note;
                               if (failRead)
                                   throw db::DbError(QStringLiteral("The database did not answer."), QString(), 0,
                                                     db::DbError::Fault::Timeout);
                           },
                       .controls = {cmdSave},
                       .clear = [this] { m_events << QStringLiteral("clear ") + m_note; }});
    }

    QPushButton *cmdSave;
    bool failRead = false;

protected:
    void save()
    {
        QDialog signature;
        signature.setObjectName(QStringLiteral("frmSignature"));
        if (ui::showModal(signature) != QDialog::Accepted)
            return;
        try {
            m_save.run(m_connection, [&] {
                m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {m_note});
            });
        } catch (const std::exception &error) {
            ui::tell(QString::fromUtf8(error.what()), ui::vbExclamation);
            return;
        }
        ui::MsgBox(QStringLiteral("Saved."), ui::vbInformation, QStringLiteral("Notification"));
    }

private:
    db::Connection &m_connection;
    QString m_note;
    QStringList &m_events;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("SigningPage.save"));
};

class SavePathTest : public SaveDoubtTest
{
protected:
    /// The script's nurse signs every signature dialog and answers each box
    /// with `answer` (0: its default), both recorded in `events`.
    void nurse(ui::DialogScript &script, int answer)
    {
        script.answerAsNurse({[this, answer](const ui::ShownDialog &box) {
                                  events << QStringLiteral("box ") + box.text;
                                  return answer;
                              },
                              [this](QDialog &dialog) {
                                  events << QStringLiteral("sign");
                                  dialog.accept();
                              }});
    }

    QStringList events;
};

TEST_F(SavePathTest, ASaveControlAsksBeforeItsSignatureAndAKeptSaveReadsTheListAfterItsWords)
{
    ui::Form form;
    SigningPage page1(&form, database.connection(), QStringLiteral("1"), events);
    SigningPage page2(&form, database.connection(), QStringLiteral("2"), events);
    {
        ui::DialogScript script;
        nurse(script, 0);
        fault(db::FaultKind::AnswerLost, 3);
        page1.cmdSave->click();
    }
    // The doubt read page 1's list at once, and nothing of the kept-save
    // steps ran: the click did not keep it.
    ASSERT_EQ(events.size(), 3) << events.join(u'|').toStdString();
    EXPECT_EQ(events.mid(0, 2), (QStringList{QStringLiteral("sign"), QStringLiteral("read 1")}));
    EXPECT_TRUE(events[2].contains(QLatin1String("may or may not"))) << events[2].toStdString();
    EXPECT_EQ(notes(QStringLiteral("1")), 1);
    events.clear();
    {
        // Page 2's Save never asks about page 1's doubt.
        ui::DialogScript script;
        nurse(script, 0);
        page2.cmdSave->click();
        EXPECT_EQ(events, (QStringList{QStringLiteral("sign"), QStringLiteral("box Saved."), QStringLiteral("clear 2"),
                                       QStringLiteral("read 2")}));
        EXPECT_EQ(notes(QStringLiteral("2")), 1);
        EXPECT_TRUE(ui::saveInDoubt(&page1));
    }
    events.clear();
    {
        // No (Enter takes it, the default): asked before the signature, and
        // nothing more is shown, written or read.
        ui::DialogScript script;
        script.pressOnBox(Qt::Key_Return);
        page1.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
        EXPECT_EQ(script.shown().size(), 1);
        EXPECT_EQ(events, QStringList{});
        EXPECT_EQ(notes(QStringLiteral("1")), 1);
        EXPECT_TRUE(ui::saveInDoubt(&page1));
    }
    {
        // Yes: asked once, before the signature; the save goes, then its
        // words, then what follows a kept save.
        ui::DialogScript script;
        nurse(script, ui::vbYes);
        page1.cmdSave->click();
        EXPECT_EQ(events, (QStringList{QStringLiteral("box ") + ui::saveAgainAfterDoubtText(), QStringLiteral("sign"),
                                       QStringLiteral("box Saved."), QStringLiteral("clear 1"), QStringLiteral("read 1")}));
        EXPECT_EQ(notes(QStringLiteral("1")), 2);
        EXPECT_FALSE(ui::saveInDoubt(&page1));
    }
    events.clear();
    {
        // The list not read again: the save is kept and said so.
        page1.failRead = true;
        ui::DialogScript script;
        nurse(script, 0);
        page1.cmdSave->click();
        EXPECT_EQ(events, (QStringList{QStringLiteral("sign"), QStringLiteral("box Saved."), QStringLiteral("clear 1"),
                                       QStringLiteral("read 1"), QStringLiteral("box ") + ui::savedButNotReadText()}));
        EXPECT_EQ(notes(QStringLiteral("1")), 3);
        EXPECT_FALSE(ui::saveInDoubt(&page1));
    }
}

/// The same page with a key that presses its Save button (F2) and one that
/// saves without it (F3).
class KeyedPage : public SigningPage
{
public:
    using SigningPage::SigningPage;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F2)
            cmdSave->click();
        else if (event->key() == Qt::Key_F3)
            save();
        else
            SigningPage::keyPressEvent(event);
    }
};

TEST_F(SavePathTest, AKeyAsksOnceAndReadsTheListOnceAfterTheWindowsWords)
{
    ui::Form form;
    KeyedPage page(&form, database.connection(), QStringLiteral("k"), events);
    const QString question = QStringLiteral("box ") + ui::saveAgainAfterDoubtText();
    const QStringList kept{QStringLiteral("box Saved."), QStringLiteral("clear k"), QStringLiteral("read k")};
    const struct
    {
        const char *name;
        Qt::Key key;
        QStringList before; ///< what comes before the save's own words
    } cases[] = {
        // The key presses Save: asked as its click starts.
        {"F2 presses Save", Qt::Key_F2, {question, QStringLiteral("sign")}},
        // The key saves without the button: the watcher asks before BEGIN,
        // after the signature, and once only.
        {"F3 saves itself", Qt::Key_F3, {QStringLiteral("sign"), question}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            ui::DialogScript script;
            nurse(script, 0);
            fault(db::FaultKind::AnswerLost, 3);
            page.cmdSave->click();
        }
        const int before = notes(QStringLiteral("k"));
        events.clear();
        ui::DialogScript script;
        nurse(script, ui::vbYes);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(&page, &press);
        EXPECT_EQ(events, c.before + kept);
        EXPECT_EQ(notes(QStringLiteral("k")), before + 1);
        EXPECT_FALSE(ui::saveInDoubt(&page));
    }
}

} // namespace
