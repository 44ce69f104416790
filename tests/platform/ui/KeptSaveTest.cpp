// A click that has kept a save tells a later fault of the database as the
// save kept and its list not read, wherever the fault is told (the boundary,
// or a handler's own call of the common error box); a form activated inside
// a click goes on with it; and a row the program
// writes outside any save fails the test that reaches it.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartErrors.h"
#include "support/AppFixture.h"
#include "support/FaultAtStatement.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

/// A form whose Save stores the typed note in a save of its own, clears the
/// box, and reads its list of notes again; how it tells an error is the
/// case's.
class KeptNoteForm : public ui::Form
{
public:
    explicit KeptNoteForm(db::Connection &connection) : m_connection(connection)
    {
        setObjectName(QStringLiteral("frmNote"));
        txtNote = new QLineEdit(this);
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        ui::connect(cmdSave, &QPushButton::clicked, this, &KeptNoteForm::cmdSave_Click);
        guardUnsavedWork(ui::unsavedTyping(this));
    }

    QLineEdit *txtNote;
    QPushButton *cmdSave;
    /// The handler catches what its click meets and tells it through the
    /// common error box, as older windows do, instead of letting it go to
    /// the boundary.
    bool wordsItsOwnError = false;
    /// A second save in the same click, after the first is kept.
    bool savesTwice = false;
    int listed = -1;

private:
    void cmdSave_Click()
    {
        auto work = [&] {
            const QString note = txtNote->text();
            db::runSave(m_connection, QStringLiteral("frmNote.cmdSave"), [&] {
                m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {note});
            });
            if (savesTwice)
                db::runSave(m_connection, QStringLiteral("frmNote.cmdSave"), [&] {
                    m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('second')"));
                });
            txtNote->clear();
            listed = m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt();
            markClean();
        };
        if (!wordsItsOwnError) {
            work();
            return;
        }
        try {
            work();
        } catch (const std::exception &error) {
            modStart::ShowError(error, QStringLiteral("frmNote.cmdSave"));
        }
    }

    db::Connection &m_connection;
};

class KeptSaveTest : public testsupport::AppTest
{
protected:
    // On a file, as a hospital's database: a lost connection opens it again.
    KeptSaveTest() : AppTest({.onDisk = true})
    {
        db.exec(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT, Remarks TEXT)"));
        // The error box's own words for every error the boundary reports.
        modStart::InstallErrorReporter();
    }

    int notes(const QString &note)
    {
        return db.count(QStringLiteral("STATION..tbNote"), QStringLiteral("IDNum = ?"), {note});
    }
};

const QString keptNotifyIT = QStringLiteral("\r\n\r\nPlease notify your IT department.");

TEST_F(KeptSaveTest, AFaultAtTheReadAfterTheCommitIsToldAsSavedAndTheWindowHoldsNothingUnsaved)
{
    const struct
    {
        const char *name;
        db::FaultKind kind;
        bool wordsItsOwnError;
    } cases[] = {
        {"lost connection, let through to the boundary", db::FaultKind::DropConnection, false},
        {"lost connection, worded by the handler", db::FaultKind::DropConnection, true},
        {"busy database, let through to the boundary", db::FaultKind::LockTimeout, false},
        {"busy database, worded by the handler", db::FaultKind::LockTimeout, true},
    };
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeptNoteForm form(db.connection());
        form.wordsItsOwnError = c.wordsItsOwnError;
        const QString note = QStringLiteral("note %1").arg(++stored);
        form.txtNote->setText(note);
        ui::DialogScript script;
        script.answer(ui::vbOK);
        {
            testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("select count(*)"), c.kind);
            form.cmdSave->click();
            EXPECT_EQ(fault.met(), 1);
        }
        EXPECT_EQ(script.messages(), QStringList{ui::savedButNotReadText()});
        EXPECT_EQ(notes(note), 1);
        EXPECT_FALSE(form.hasUnsavedWork());
        // The error log gets no row: nothing failed that the nurse must report.
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog")), 0);
    }
}

TEST_F(KeptSaveTest, AFaultBeforeAnyCommitALaterSaveLostOrALaterCommitInDoubtIsToldAsItEnded)
{
    const struct
    {
        const char *name;
        bool savesTwice;
        db::FaultKind kind;
        int statement; ///< the statement the fault meets (BEGIN 1, the insert 2, COMMIT 3, the second BEGIN 4 ...)
        int firstStored;
        int secondStored;
        bool toldInPart; ///< a first save kept, a later one lost: neither "saved" nor "nothing saved"
    } cases[] = {
        {"the only save fails", false, db::FaultKind::LockTimeout, 2, 0, 0, false},
        {"the second save of the click fails after the first was kept", true, db::FaultKind::LockTimeout, 5, 1, 0, true},
        {"the second save's COMMIT loses its answer", true, db::FaultKind::AnswerLost, 6, 1, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("delete from STATION..tbNote"));
        KeptNoteForm form(db.connection());
        form.savesTwice = c.savesTwice;
        form.txtNote->setText(QStringLiteral("first"));
        ui::DialogScript script;
        script.answer(ui::vbOK);
        db::planFault(db.connection(), c.kind, c.statement);
        form.cmdSave->click();
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_NE(script.messages().first(), ui::savedButNotReadText());
        if (c.toldInPart) {
            EXPECT_EQ(script.messages().first(), ui::savedInPartText());
            // What the lost save held stays on the screen as hers.
            EXPECT_TRUE(form.hasUnsavedWork());
        }
        if (c.kind == db::FaultKind::LockTimeout && !c.toldInPart)
            EXPECT_EQ(script.messages().first(), db::DbError::busy({}).description() + keptNotifyIT);
        if (c.kind == db::FaultKind::AnswerLost)
            EXPECT_TRUE(script.messages().first().contains(QLatin1String("may or may not")));
        EXPECT_EQ(notes(QStringLiteral("first")), c.firstStored);
        EXPECT_EQ(notes(QStringLiteral("second")), c.secondStored);
        ui::clearSaveDoubt(&form);
    }
}

TEST_F(KeptSaveTest, TheKeptMarkEndsWithItsClickAndAnInnerClicksSaveCountsForTheOuter)
{
    KeptNoteForm form(db.connection());
    form.txtNote->setText(QStringLiteral("kept"));
    {
        ui::DialogScript script;
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{});
    }
    // The next click reads only, and meets the database busy: nothing was
    // saved in it, and it is told in the busy words.
    QPushButton reread(QStringLiteral("Refresh"), &form);
    ui::connect(&reread, &QPushButton::clicked, &form, [&] {
        db.connection().query(QStringLiteral("select count(*) from STATION..tbNote"));
    }, QStringLiteral("frmNote.cmdRefresh"));
    {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        db::planFault(db.connection(), db::FaultKind::LockTimeout, 1);
        reread.click();
        EXPECT_EQ(script.messages(), QStringList{db::DbError::busy({}).description() + keptNotifyIT});
    }
    // A save made by a click inside this one (a dialog's OK) is this
    // click's kept save: the read after it is told as a refresh.
    QPushButton ok(QStringLiteral("OK"), &form);
    ui::connect(&ok, &QPushButton::clicked, &form, [&] {
        db::runSave(db.connection(), QStringLiteral("frmNote.cmdOK"), [&] {
            db.connection().execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('inner')"));
        });
    }, QStringLiteral("frmNote.cmdOK"));
    QPushButton outer(QStringLiteral("Log"), &form);
    ui::connect(&outer, &QPushButton::clicked, &form, [&] {
        ok.click();
        db.connection().query(QStringLiteral("select count(*) from STATION..tbNote"));
    }, QStringLiteral("frmNote.cmdLog"));
    {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("select count(*)"),
                                            db::FaultKind::DropConnection);
        outer.click();
        EXPECT_EQ(script.messages(), QStringList{ui::savedButNotReadText()});
    }
}

/// A form that reads its list of notes again whenever it is activated, and
/// whose Save has the nurse sign in a dialog over it, which activates the
/// form again as it closes: the read runs inside the Save's click.
class SignedNoteForm : public ui::Form
{
public:
    explicit SignedNoteForm(db::Connection &connection) : m_connection(connection)
    {
        setObjectName(QStringLiteral("frmSignedNote"));
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        ui::connect(cmdSave, &QPushButton::clicked, this, &SignedNoteForm::cmdSave_Click);
        ui::connect(this, &ui::Form::Activate, this, &SignedNoteForm::LoadList);
    }

    QPushButton *cmdSave;
    /// The note is saved before the nurse signs (a slip printed after its
    /// save), not after.
    bool savesBeforeSigning = false;
    int listed = -1;

private:
    void LoadList()
    {
        listed = m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt();
    }

    void save()
    {
        db::runSave(m_connection, QStringLiteral("frmSignedNote.cmdSave"), [&] {
            m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('signed')"));
        });
    }

    void cmdSave_Click()
    {
        if (savesBeforeSigning)
            save();
        QDialog sign(this);
        sign.setObjectName(QStringLiteral("frmSign"));
        ui::showModal(sign);
        if (!savesBeforeSigning)
            save();
    }

    db::Connection &m_connection;
};

TEST_F(KeptSaveTest, AFormActivatedInsideAClickGoesOnWithItsSavesAndItsWords)
{
    const QString busy = db::DbError::busy({}).description() + keptNotifyIT;
    const struct
    {
        const char *name;
        bool savesBeforeSigning;
        bool readFails;
        QStringList told;
        int stored;
    } cases[] = {
        // Told that nothing was saved: the save after the dialog is not sent.
        {"the read as the signature closes fails before the save", false, true, {busy}, 0},
        {"the read as the signature closes answers", false, false, {}, 1},
        // The click's save was kept: the read after it is its refresh.
        {"the read fails after the click kept its save", true, true, {ui::savedButNotReadText()}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("delete from STATION..tbNote"));
        SignedNoteForm form(db.connection());
        form.savesBeforeSigning = c.savesBeforeSigning;
        form.show();
        ui::activateForm(&form);
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmSign"));
        if (c.readFails)
            script.answer(ui::vbOK);
        {
            std::optional<testsupport::FaultAtStatement> fault;
            if (c.readFails)
                fault.emplace(db.connection(), QStringLiteral("select count(*)"), db::FaultKind::LockTimeout);
            form.cmdSave->click();
            if (fault)
                EXPECT_EQ(fault->met(), 1);
        }
        EXPECT_EQ(script.messages(), c.told);
        EXPECT_EQ(notes(QStringLiteral("signed")), c.stored);
        form.hide();
    }

    // Neither mark outlives its click: an activation outside any click that
    // meets the database busy is told in its own words, and the next click
    // saves.
    db.exec(QStringLiteral("delete from STATION..tbNote"));
    SignedNoteForm form(db.connection());
    form.show();
    {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("select count(*)"), db::FaultKind::LockTimeout);
        ui::activateForm(&form);
        EXPECT_EQ(fault.met(), 1);
        EXPECT_EQ(script.messages(), QStringList{busy});
    }
    {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmSign"));
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{});
    }
    EXPECT_EQ(notes(QStringLiteral("signed")), 1);
    EXPECT_EQ(form.listed, 0);
}

TEST_F(KeptSaveTest, ARowWrittenInAClickOutsideASaveFailsTheTest)
{
    QPushButton button(QStringLiteral("Save"));
    std::function<void()> write;
    ui::connect(&button, &QPushButton::clicked, &button, [&] { write(); }, QStringLiteral("frmNote.cmdSave"));
    db::Connection &connection = db.connection();

    // A statement that writes on its own, and a procedure that does.
    write = [&] { connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('lone')")); };
    EXPECT_NONFATAL_FAILURE(button.click(), "inserted into STATION.tbNote outside a save");
    write = [&] {
        connection.callProcedure(QStringLiteral("STATION..sp_Save_Station_Logs"), {QStringLiteral("A1"), QStringLiteral("x"),
                                                                                  QStringLiteral("10231"), QStringLiteral("4SW")});
        connection.execute(QStringLiteral("update STATION..tbNote set Remarks = 'x'"));
    };
    EXPECT_NONFATAL_FAILURE(button.click(), "updated in STATION.tbNote outside a save");

    // Inside a save, a save's procedure and the log rows of what was printed
    // or done pass.
    write = [&] {
        db::runSave(connection, QStringLiteral("frmNote.cmdSave"), [&] {
            connection.execute(QStringLiteral("delete from STATION..tbNote where IDNum = 'lone'"));
        });
        connection.execute(QStringLiteral("insert into STATION..tbNursePrintLog (IDNum) values ('A1')"));
        connection.callProcedure(QStringLiteral("STATION..sp_Save_Station_Logs"), {QStringLiteral("A1"), QStringLiteral("x"),
                                                                                  QStringLiteral("10231"), QStringLiteral("4SW")});
    };
    button.click();
    // Code the test calls itself, outside any click, is watched as a click is.
    EXPECT_NONFATAL_FAILURE(connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('called')")),
                            "inserted into STATION.tbNote outside a save (no transaction open), in code the test called directly");
    // The test's own rows pass.
    {
        const testsupport::TestsOwnRows own;
        connection.execute(QStringLiteral("delete from STATION..tbNote where IDNum = 'called'"));
        connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('the test''s own')"));
    }
    db.exec(QStringLiteral("update STATION..tbNote set Remarks = 'own'"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNote"), QStringLiteral("Remarks = 'own'")), 1);
}

} // namespace
