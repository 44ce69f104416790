// Every save of the program after one whose COMMIT went unanswered: the
// form of the click that sent it asks before the same entries go again,
// whatever the form's own handler does, and never while a transaction is
// open.

#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "support/FaultSeam.h"
#include "support/StandInDatabase.h"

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
            db::runSave(m_connection, QStringLiteral("NoteForm.cmdSave"), [&] {
                m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {m_note});
            });
        } catch (const std::exception &error) {
            ui::tell(QString::fromUtf8(error.what()), ui::vbExclamation);
        }
    }

    db::Connection &m_connection;
    QString m_note;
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
        ui::declareSavePath(this, {.reread = [this] { ++listReads; }});
    }

    QPushButton *cmdSave;
    int listReads = 0;

private:
    void save()
    {
        try {
            db::runSave(m_connection, QStringLiteral("NotePage.cmdSave"), [&] {
                m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {m_note});
            });
        } catch (const std::exception &error) {
            ui::tell(QString::fromUtf8(error.what()), ui::vbExclamation);
        }
    }

    db::Connection &m_connection;
    QString m_note;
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

} // namespace
