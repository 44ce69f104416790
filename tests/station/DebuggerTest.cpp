// The support staff's debugger: the list files read against a database's
// catalogue, the charge-slip sequence tables, the report definitions printing
// needs, and the connection's database left as the program had it.

#include "support/StartupFixture.h"

#include "BuildInfo.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportDefinition.h"
#include "platform/sys/Settings.h"
#include "station/frmDebug.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Drives the debugger window against the startup fixture's database, with the program folder and
// the report folder both pointed into the temporary directory. A test writes its list files there,
// acts on the open form inside withDebugger, and then reads the result through lines, controlsOn
// and messages.
class DebuggerTest : public StartupTest
{
protected:
    DebuggerTest()
    {
        logInDirectly(QStringLiteral("10231"), QStringLiteral("482913"));
        modStart::StationID = QStringLiteral("3MW");
        // The list files are looked for in the program folder, so this makes the debugger read
        // what writeFile puts into the temporary directory.
        sys::useProgramFolderForTests(dir.path());
        report::useDefinitionFoldersForTests({dir.filePath(QStringLiteral("Reports"))});
    }
    // Both overrides are set through free functions and not held by the fixture, so they have to
    // be cleared here or the next test would inherit a directory that is gone.
    ~DebuggerTest() override
    {
        report::useDefinitionFoldersForTests({});
        sys::useProgramFolderForTests({});
    }

    void writeFile(const QString &name, const QByteArray &text)
    {
        QFile file(dir.filePath(name));
        // A failed ASSERT leaves only this helper, not the calling test. The bytes are written
        // without text mode, so the "\r\n" endings reach the file unchanged, and closing at the
        // end of the scope flushes them before the debugger reads.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    /// Opens the debugger and lets `act` press its buttons; the `boxes`
    /// message boxes it is to show are answered with OK.
    void withDebugger(const std::function<void(frmDebug &)> &act, int boxes = 0)
    {
        // Must be registered before showModal, which returns only once the form has ended. The
        // cast holds because the handler is bound to the form's own name.
        script.onModal(QStringLiteral("frmDebug"), [&](QDialog &form) { act(static_cast<frmDebug &>(form)); });
        // The answers are queued up front because the boxes open while `act` is still inside a
        // button's click.
        for (int i = 0; i < boxes; ++i)
            script.answer(ui::vbOK);
        ui::showModal(ui::form<frmDebug>());
    }

    static QStringList lines(const frmDebug &debug)
    {
        // Text ending in a line break splits into one extra empty item: "a\nb\n" gives "a", "b",
        // "". An empty box gives a single "", so dropping the last empty item yields an empty
        // list. Blank lines further up are kept and would fail a comparison.
        QStringList found = debug.txtResult->toPlainText().split(u'\n');
        if (!found.isEmpty() && found.last().isEmpty())
            found.removeLast();
        return found;
    }

    static bool controlsOn(const frmDebug &debug)
    {
        // Visibility is asked relative to the form, so the progress label counts as hidden only
        // when it was hidden itself, whatever the state of the window.
        return debug.cmdMissingTB->isEnabled() && debug.cmdMissingSP->isEnabled() && debug.cmdClose->isEnabled()
               && debug.cboDatabase->isEnabled() && debug.cmdSlip->isEnabled() && !debug.lblProgress->isVisibleTo(&debug);
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const ui::ShownDialog &shown : script.shown()) {
            // The script records other dialogs as well, so only message boxes are kept, in the
            // order they were shown.
            if (shown.kind == ui::DialogKind::Message)
                texts << shown.text;
        }
        return texts;
    }

    ui::DialogScript script;
};

TEST_F(DebuggerTest, ListsTheProceduresAndTablesTheChosenDatabaseLacksInFileOrder)
{
    // The program's statements went to PATIENT_DATA before: so they do after.
    db.connection().execute(QStringLiteral("USE PATIENT_DATA"));
    // The file's name in other letters than the debugger asks for.
    writeFile(QStringLiteral("spstation.ini"),
              "GetNurseMSSReferrals\r\n"
              "\r\n"
              "   sp_NoSuchProcedure\r\n"
              "\"sp_Quoted, Missing\"\r\n"
              "sp_Adm_RoomTransfer,sp_GetList_Patients_Protocol\r\n"
              "sp_Nurse's_Own\r\n"
              "   \r\n");
    // Names one table that STATION has, so the later table check must end with no findings and
    // also clear those of the procedure check.
    writeFile(QStringLiteral("tbSTATION.ini"), "tbNurseMSSReferral\r\n");
    withDebugger([&](frmDebug &debug) {
        EXPECT_EQ(debug.lblMessage->text(), QStringLiteral("Message"));
        debug.cboDatabase->setCurrentIndex(debug.cboDatabase->findText(QStringLiteral("STATION")));
        // What other events find while the list is read: the checks off, the
        // title counting, and the program's own database.
        struct Moment
        {
            QString title;
            bool checksOff;
            bool processing;
            QString database;
        };
        QList<Moment> moments;
        QTimer watch;
        // A zero-interval timer fires only when events are processed. Every moment recorded during
        // the click therefore shows that the check lets events through, and what other code would
        // see at that point.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            moments.append({debug.lblMessage->text(),
                             !debug.cmdSlip->isEnabled() && !debug.cmdMissingReports->isEnabled() && !debug.cmdClose->isEnabled(),
                             debug.lblProgress->isVisibleTo(&debug), db.connection().currentDatabase()});
        });
        watch.start(0);
        debug.cmdMissingSP->click();
        watch.stop();
        // Also guards first() and last() below, which must not be called on an empty list.
        ASSERT_GE(moments.size(), 3);
        for (const Moment &moment : std::as_const(moments)) {
            EXPECT_TRUE(moment.checksOff && moment.processing) << moment.title.toStdString();
            EXPECT_EQ(moment.database, QStringLiteral("PATIENT_DATA"));
        }
        EXPECT_EQ(moments.first().title, QStringLiteral("MISSING STORED PROCEDURES"));
        // The last item, a line of blanks, is read after the four are counted.
        EXPECT_EQ(moments.last().title, QStringLiteral("MISSING STORED PROCEDURES (4 Items)"));
        // A PATIENT_DATA procedure is not one of STATION's; a quote is a
        // character of the name like any other.
        EXPECT_EQ(lines(debug), (QStringList{QStringLiteral("sp_NoSuchProcedure"), QStringLiteral("sp_Quoted, Missing"),
                                             QStringLiteral("sp_Adm_RoomTransfer"), QStringLiteral("sp_Nurse's_Own")}));
        EXPECT_EQ(debug.lblMessage->text(), QStringLiteral("MISSING STORED PROCEDURES (4 Items)"));
        EXPECT_TRUE(controlsOn(debug));

        // The box must be emptied by the new check, otherwise the four procedures would still
        // stand in it.
        debug.cmdMissingTB->click();
        EXPECT_EQ(debug.txtResult->toPlainText(), QString());
        EXPECT_EQ(debug.lblMessage->text(), QStringLiteral("MISSING TABLES (0 Items)"));
        debug.cmdClose->click();
    });
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(db.connection().currentDatabase(), QStringLiteral("PATIENT_DATA"));
}

TEST_F(DebuggerTest, ADatabaseIsOnlyPickedFromTheListAndAMissingListFileEndsTheDebugger)
{
    withDebugger([&](frmDebug &debug) {
        EXPECT_EQ(debug.cboDatabase->currentText(), QString());
        EXPECT_EQ(debug.cboDatabase->count(), 3);
        debug.cboDatabase->setFocus();
        // Neither typed letters nor the arrow key may change the choice, so the box is still empty
        // when the check is clicked and the first message asks for a database.
        QTest::keyClicks(debug.cboDatabase, QStringLiteral("STATION"));
        QTest::keyClick(debug.cboDatabase, Qt::Key_Down);
        EXPECT_EQ(debug.cboDatabase->currentText(), QString());
        debug.cmdMissingTB->click();
        EXPECT_EQ(debug.lblMessage->text(), QStringLiteral("Message"));

        // No tbSCHEDULE.ini beside the program.
        debug.cboDatabase->setCurrentIndex(0);
        debug.cmdMissingTB->click();
        // The failed read has unloaded the form, so nothing after this may touch `debug`, and no
        // click on cmdClose is needed.
        EXPECT_FALSE(ui::isLoaded<frmDebug>());
    }, 2);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Please choose database."));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("tbSCHEDULE.ini"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("Please notify your IT department."))) << shown[1].toStdString();
    // No USE was run in this test, so the connection started without a current database and must
    // be back in that state even after the failed check.
    EXPECT_EQ(db.connection().currentDatabase(), QString());
}

TEST_F(DebuggerTest, SequenceNumbersFindsEmptyTablesExtraRowsAndDuplicates)
{
    struct Case
    {
        const char *what;
        const char *change;
        QStringList found;
    };
    // Each change breaks one rule. A second row is wrong in a single-row table such as
    // tbNurseAUSlip, but fine in tbNurseChargeSlipTerminal, where each StationID has its own. In
    // tbNurseOtherSlip it is a repeated SlipType, here 'OX', that counts as a duplicate.
    const Case cases[] = {
        {"every table holds its row", "", {QStringLiteral("No problem found.")}},
        {"an empty sequence", "DELETE FROM STATION..tbNurseAUSlip",
         {QStringLiteral("Empty table. Please set sequence on table tbNurseAUSlip.")}},
        {"a sequence of two rows", "INSERT INTO STATION..tbNurseAUSlip (ChargeSlip) VALUES (7)",
         {QStringLiteral("There is more than 1 record in the sequence table tbNurseAUSlip.")}},
        {"the terminals' sequences, each its own", "INSERT INTO STATION..tbNurseChargeSlipTerminal (StationID, ChargeSlip) VALUES ('ICU', 9)", {QStringLiteral("No problem found.")}},
        {"the other slips' sequences, one twice", "INSERT INTO STATION..tbNurseOtherSlip (SlipType, ChargeSlip) VALUES ('OX', 101)",
         {QStringLiteral("There are duplicate records in tbNurseOtherSlip.")}},
        {"no station configuration", "DELETE FROM STATION..tbNursing_Settings",
         {QStringLiteral("Empty table. Please set configuration table tbNursing_Settings.")}},
        {"a second station configuration", "INSERT INTO STATION..tbNursing_Settings (RequireHtWt) VALUES (0)",
         {QStringLiteral("There is more than 1 record in the sequence table tbNursing_Settings.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Rolls the change back at the end of each pass, so every case starts from the same rows.
        // It outlives the debugger, which therefore sees the change throughout.
        const testsupport::UndoTransaction undo(db.connection());
        if (qstrlen(c.change) > 0)
            db.connection().execute(QString::fromLatin1(c.change));
        withDebugger([&](frmDebug &debug) {
            debug.cmdSlip->click();
            EXPECT_EQ(lines(debug), c.found);
            EXPECT_TRUE(controlsOn(debug));
            debug.cmdClose->click();
        });
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(DebuggerTest, ATableThatIsGoneIsReportedByEachCheckAndTheSweepGoesOn)
{
    db.connection().runNative(QStringLiteral("DROP TABLE \"STATION.tbNurseHSSlip\""));
    db.connection().execute(QStringLiteral("DELETE FROM STATION..tbSCNChargeSlip"));
    withDebugger([&](frmDebug &debug) {
        debug.cmdSlip->click();
        EXPECT_EQ(lines(debug), QStringList{QStringLiteral("Empty table. Please set sequence on table tbSCNChargeSlip.")});
        EXPECT_TRUE(controlsOn(debug));
        // Two boxes are expected for the one dropped table, while the emptied tbSCNChargeSlip
        // still has to appear among the findings.
        debug.cmdClose->click();
    }, 2);
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(DebuggerTest, MissingReportsAreWhatPrintingWouldNotFind)
{
    QDir(dir.path()).mkpath(QStringLiteral("Reports"));
    for (QString name : frmDebug::reportNames()) {
        // Cuts ".rpt" off, so "Vital Signs.rpt" becomes "Vital Signs", and the definition is
        // written as a .json file under that name.
        name.chop(4);
        if (name == QLatin1String("Vital Signs"))
            continue;
        // Written in small letters to show that a definition is found whatever the case of its
        // file name.
        if (name == QLatin1String("KARDEX"))
            name = QStringLiteral("kardex");
        writeFile(QStringLiteral("Reports/%1.json").arg(name), "{}");
    }
    // With 95 names and one left out, 94 files exist and exactly one finding is due. A report
    // added to the list changes this number.
    ASSERT_EQ(frmDebug::reportNames().size(), 95);
    withDebugger([&](frmDebug &debug) {
        debug.cmdMissingReports->click();
        EXPECT_EQ(lines(debug),
                  QStringList{QStringLiteral("Missing report: ")
                              + QDir::toNativeSeparators(dir.filePath(QStringLiteral("Reports/Vital Signs.rpt")))});
        EXPECT_EQ(debug.lblMessage->text(), QStringLiteral("MISSING REPORTS (1 Items)"));
        EXPECT_TRUE(controlsOn(debug));
        debug.cmdClose->click();
    });
}

// Each check's findings stand under their own title, whichever check ran
// before.
TEST_F(DebuggerTest, TheTitleNamesTheCheckWhoseFindingsTheBoxShows)
{
    writeFile(QStringLiteral("SPSTATION.ini"), "GetNurseMSSReferrals\r\n");
    withDebugger([&](frmDebug &debug) {
        debug.cboDatabase->setCurrentIndex(debug.cboDatabase->findText(QStringLiteral("STATION")));
        debug.cmdMissingSP->click();
        ASSERT_EQ(debug.lblMessage->text(), QStringLiteral("MISSING STORED PROCEDURES (0 Items)"));
        debug.cmdSlip->click();
        EXPECT_EQ(debug.lblMessage->text(), QStringLiteral("SEQUENCE NUMBERS"));
        debug.cmdMissingReports->click();
        // Only the start is compared, since the number of missing reports is not what this test is
        // about.
        EXPECT_TRUE(debug.lblMessage->text().startsWith(QLatin1String("MISSING REPORTS (")))
            << debug.lblMessage->text().toStdString();
        debug.cmdClose->click();
    });
}

} // namespace

namespace {

// On the demo hospital the installation check finds nothing missing: its
// lists, made from db/server-objects.tsv as the build makes them, name only
// what the stand-in holds, the procedures written in C++ among them before
// their windows first call them.
TEST_F(DebuggerTest, TheDemoLacksNothingTheProgramCalls)
{
    QFile objects(QStringLiteral(STATION_SOURCE_DIR "/db/server-objects.tsv"));
    ASSERT_TRUE(objects.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QByteArray> lists;
    while (!objects.atEnd()) {
        const QList<QByteArray> fields = objects.readLine().split('\t');
        // Skips remarks and short lines, which also keeps fields[2] within range.
        if (fields.size() < 3 || fields[0].startsWith('#'))
            continue;
        if (fields[1] == "procedure")
            lists[QStringLiteral("SP") + QString::fromUtf8(fields[0])] += fields[2] + "\r\n";
        else if (fields[1] == "table")
            lists[QStringLiteral("tb") + QString::fromUtf8(fields[0])] += fields[2] + "\r\n";
    }
    for (const QString &database : frmDebug::databases()) {
        for (const QString &kind : {QStringLiteral("SP"), QStringLiteral("tb")}) {
            // An empty list would let the check report 0 items without having looked anything up.
            ASSERT_FALSE(lists.value(kind + database).isEmpty()) << (kind + database).toStdString();
            writeFile(kind + database + QStringLiteral(".ini"), lists.value(kind + database));
        }
    }
    withDebugger([&](frmDebug &debug) {
        for (const QString &database : frmDebug::databases()) {
            SCOPED_TRACE(database.toStdString());
            debug.cboDatabase->setCurrentIndex(debug.cboDatabase->findText(database));
            debug.cmdMissingSP->click();
            EXPECT_EQ(lines(debug), QStringList());
            EXPECT_EQ(debug.lblMessage->text(), QStringLiteral("MISSING STORED PROCEDURES (0 Items)"));
            debug.cmdMissingTB->click();
            EXPECT_EQ(lines(debug), QStringList());
            EXPECT_EQ(debug.lblMessage->text(), QStringLiteral("MISSING TABLES (0 Items)"));
        }
        debug.cmdClose->click();
    });
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

} // namespace
