#include "records/RecordsFixture.h"
#include "support/LeaveWays.h"
#include "support/ReportFixture.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "records/RecordSave.h"
#include "records/frmLevelCare.h"

#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

/// DRUMMOND's level of care: 12/05 6AM-2PM level 1 and 12/10 2PM-10PM
/// level 3 (the latest, and his current level); the grid shows the newer
/// first.
class LevelOfCareTest : public RecordsTest
{
protected:
    /// `onDisk`: the database in a file, which a second station opens too.
    explicit LevelOfCareTest(bool onDisk = false) : RecordsTest(onDisk)
    {
        seed(QDate(2026, 12, 5), QStringLiteral("6AM-2PM"), QStringLiteral("1"));
        seed(QDate(2026, 12, 10), QStringLiteral("2PM-10PM"), QStringLiteral("3"));
        setCurrentLevel(QStringLiteral("3"));
    }

    void seed(const QDate &date, const QString &shift, const QString &level)
    {
        db.insert(QStringLiteral("STATION..TBNURSELOC"),
                  QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("Transdate"), QDateTime(date, QTime(0, 0))},
                              {QStringLiteral("Shift"), shift}, {QStringLiteral("LevelOfCare"), level},
                              {QStringLiteral("NurseID"), QStringLiteral("10231")},
                              {QStringLiteral("StampDate"), QDateTime(date, QTime(9, 0))},
                              {QStringLiteral("RoomID"), QStringLiteral("409")}, {QStringLiteral("StationID"), QStringLiteral("4SW")}});
    }

    void setCurrentLevel(const QString &level)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET LevelOfCare = ? WHERE IDNum = ?"), {level, patient.IdNum});
    }

    QString currentLevel()
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {patient.IdNum})
            .text(QStringLiteral("LevelOfCare"));
    }

    /// The admission's entries, oldest first: "mm/dd/yyyy shift level nurse room station".
    QStringList stored()
    {
        QStringList rows;
        const db::Recordset all = db.connection().query(QStringLiteral("SELECT * FROM STATION..TBNURSELOC WHERE IDNum = ? ORDER BY Transdate"),
                                           {patient.IdNum});
        for (int r = 0; r < all.recordCount(); ++r)
            rows << QStringList{lookups::toDateTime(all.value(r, QStringLiteral("Transdate"))).toString(QStringLiteral("MM/dd/yyyy")),
                                all.value(r, QStringLiteral("Shift")).toString(),
                                all.value(r, QStringLiteral("LevelOfCare")).toString(),
                                all.value(r, QStringLiteral("NurseID")).toString(),
                                all.value(r, QStringLiteral("RoomID")).toString(),
                                all.value(r, QStringLiteral("StationID")).toString()}
                        .join(u' ');
        return rows;
    }

    /// Opens the form as the side menu does and lets `act` work on it;
    /// `expect` scripts the boxes it shows, in order.
    void open(const std::function<void(frmLevelCare &)> &act, const std::function<void()> &expect = {})
    {
        script.onModal(QStringLiteral("frmLevelCare"), [&](QDialog &form) { act(static_cast<frmLevelCare &>(form)); });
        if (expect)
            expect();
        frmLevelCare &care = ui::form<frmLevelCare>();
        care.setPatient(patient);
        ui::showModal(care);
    }

    static void pick(frmLevelCare &care, const QDate &date, const QString &shift)
    {
        care.dtpTransdate->setValue(date);
        care.cboShift->setCurrentText(shift);
    }

    /// The row of the grid that shows `date`.
    static int gridRow(const frmLevelCare &care, const QString &date)
    {
        for (int r = 1; r < care.grdLOC->Rows(); ++r)
            if (care.grdLOC->TextMatrix(r, 1) == date)
                return r;
        return -1;
    }
};

TEST_F(LevelOfCareTest, HistoryShowsTheEntriesNewestFirstInTheirLevelsColours)
{
    seed(QDate(2026, 12, 11), QStringLiteral("10PM-6AM"), QStringLiteral("4"));
    seed(QDate(2026, 12, 7), QStringLiteral("6AM-2PM"), QStringLiteral("2"));
    open([&](frmLevelCare &care) {
        const ui::FlexGrid &grid = *care.grdLOC;
        ASSERT_EQ(grid.Rows(), 5);
        EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Date"));
        EXPECT_EQ(grid.TextMatrix(0, 4), QStringLiteral("Nurse"));
        const char *const rows[][4] = {{"12/11/2026", "10PM-6AM", "4", "HARPER, ELLEN"},
                                       {"12/10/2026", "2PM-10PM", "3", "HARPER, ELLEN"},
                                       {"12/07/2026", "6AM-2PM", "2", "HARPER, ELLEN"},
                                       {"12/05/2026", "6AM-2PM", "1", "HARPER, ELLEN"}};
        const QColor colours[] = {QColor(255, 0, 0), QColor(255, 128, 0), QColor(0, 192, 0), QColor(0, 192, 192)};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(grid.TextMatrix(r + 1, c + 1), QLatin1String(rows[r][c])) << r << ',' << c;
            EXPECT_EQ(grid.CellBackColor(r + 1, 0), colours[r]) << r;
        }
        EXPECT_EQ(care.frmNewEntry->title(), QStringLiteral("New Entry"));
        EXPECT_EQ(care.dtpTransdate->Value().date(), QDate(2026, 12, 12));
        EXPECT_EQ(care.cboShift->currentText(), QStringLiteral("6AM-2PM"));
    });
}

TEST_F(LevelOfCareTest, AnEmptyHistoryHasNothingToEditDeleteOrPrint)
{
    db.exec(QStringLiteral("DELETE FROM STATION..TBNURSELOC"));
    open([&](frmLevelCare &care) {
        ASSERT_EQ(care.grdLOC->Rows(), 2);
        care.cmdEdit->click();
        EXPECT_EQ(care.cmdEdit->text(), QStringLiteral("&Edit"));
        care.cmdDelete->click();
        care.cmdPrint->click();
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("No record to print.")});
    EXPECT_EQ(validations(), 0);
}

TEST_F(LevelOfCareTest, ThePrintedHistoryNamesThePatientAndHisAdmission)
{
    QTemporaryDir dir;
    QString text;
    open([&](frmLevelCare &care) { care.cmdPrint->click(); }, [&] {
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Level of Care"));
            const QString pdf = dir.filePath(QStringLiteral("loc.pdf"));
            report::writePdf(*modStart::Report, pdf);
            text = pdfText(pdf);
        });
    });
    for (const char *expected : {"DRUMMOND, ALASTAIR IAN", "2610439", "409", "LEVEL 3", "2PM-10PM", "HARPER, ELLEN"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

// What is refused before the nurse is asked to sign: no level chosen, and in
// New mode a date and shift already in the history (shift in any case).
TEST_F(LevelOfCareTest, NoLevelAndADuplicateAreRefusedBeforeTheSignature)
{
    open([&](frmLevelCare &care) {
        pick(care, QDate(2026, 12, 12), QStringLiteral("6AM-2PM"));
        care.cmdSave->click();
        // The stored shift in other letters is still the same shift.
        care.cboShift->addItem(QStringLiteral("2pm-10pm"));
        pick(care, QDate(2026, 12, 10), QStringLiteral("2pm-10pm"));
        care.optLevel[1]->click();
        care.cmdSave->click();
        EXPECT_TRUE(care.optLevel[1]->isChecked()) << "the choice stays for the nurse to edit instead";
        testsupport::closeUnasked(care);
    }, [&] { script.answer(ui::vbOK).answer(ui::vbOK); });
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.shown().at(1).text, QStringLiteral("Please choose level of care."));
    EXPECT_EQ(script.shown().at(1).title, QStringLiteral("Incomplete Data"));
    EXPECT_EQ(script.shown().at(2).text, QStringLiteral("Level of care for this date and shift was previously entered.\r\n\r\n"
                                                        "Please refer to history and use the Edit function to make changes."));
    EXPECT_EQ(validations(), 0);
    EXPECT_EQ(stored().size(), 2);
    EXPECT_TRUE(logLines().isEmpty());
}

// A new entry and an edited one: the row written, the admission's current
// level from its latest entry whichever entry was written, and the log line
// with the levels chosen in this opening only.
TEST_F(LevelOfCareTest, NewAndEditedEntriesSetTheLevelOfTheLatestEntry)
{
    struct Case
    {
        const char *name;
        const char *edit; // the grid date to edit, or "" for a new entry
        QDate date;
        const char *shift;
        std::vector<int> clicks; // option indexes, in order
        QStringList rows;
        const char *level;
        const char *log;
    };
    const Case cases[] = {
        {"new latest entry", "", QDate(2026, 12, 12), "10PM-6AM", {0, 1},
         {"12/05/2026 6AM-2PM 1 10231 409 4SW", "12/10/2026 2PM-10PM 3 10231 409 4SW", "12/12/2026 10PM-6AM 2 10457 409 4SW"},
         "2", "UPDATE LEVEL OF CARE: ;Click Level 1;Click Level 2"},
        {"new entry before the latest", "", QDate(2026, 12, 8), "2PM-10PM", {3},
         {"12/05/2026 6AM-2PM 1 10231 409 4SW", "12/08/2026 2PM-10PM 4 10457 409 4SW", "12/10/2026 2PM-10PM 3 10231 409 4SW"},
         "3", "UPDATE LEVEL OF CARE: ;Click Level 4"},
        {"older entry edited", "12/05/2026", QDate(), "", {3},
         {"12/05/2026 6AM-2PM 4 10457 409 4SW", "12/10/2026 2PM-10PM 3 10231 409 4SW"}, "3",
         "UPDATE LEVEL OF CARE: ;Click Level 1;Click Level 4"},
        {"latest entry edited", "12/10/2026", QDate(), "", {1},
         {"12/05/2026 6AM-2PM 1 10231 409 4SW", "12/10/2026 2PM-10PM 2 10457 409 4SW"}, "2",
         "UPDATE LEVEL OF CARE: ;Click Level 3;Click Level 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..TBNURSELOC"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        seed(QDate(2026, 12, 5), QStringLiteral("6AM-2PM"), QStringLiteral("1"));
        seed(QDate(2026, 12, 10), QStringLiteral("2PM-10PM"), QStringLiteral("3"));
        setCurrentLevel(QStringLiteral("3"));
        // A level chosen in an earlier opening is no part of this one's log.
        open([&](frmLevelCare &care) { care.optLevel[2]->click(); care.Close->click(); },
             [&] { script.answer(ui::vbYes); });
        open([&](frmLevelCare &care) {
            if (*c.edit) {
                care.grdLOC->setRow(gridRow(care, QLatin1String(c.edit)));
                care.cmdEdit->click();
                EXPECT_EQ(care.frmNewEntry->title(), QStringLiteral("Edit Entry"));
                EXPECT_FALSE(care.grdLOC->isEnabled());
                EXPECT_FALSE(care.cboShift->isEnabled());
                EXPECT_FALSE(care.cmdDelete->isEnabled());
            } else {
                pick(care, c.date, QLatin1String(c.shift));
            }
            for (int index : c.clicks)
                care.optLevel[index]->click();
            care.cmdSave->click();
            EXPECT_EQ(care.frmNewEntry->title(), QStringLiteral("New Entry"));
            EXPECT_EQ(care.cmdEdit->text(), QStringLiteral("&Edit"));
            EXPECT_TRUE(care.grdLOC->isEnabled());
            for (const QRadioButton *option : care.optLevel)
                EXPECT_FALSE(option->isChecked());
            EXPECT_EQ(care.grdLOC->Rows(), c.rows.size() + 1) << "the history is read again";
        }, [&] { script.answer(ui::vbOK); });
        EXPECT_EQ(script.messages().last(), QStringLiteral("Level of care of updated."));
        EXPECT_EQ(stored(), c.rows);
        EXPECT_EQ(currentLevel(), QLatin1String(c.level));
        EXPECT_EQ(logLines(), QStringList{QLatin1String(c.log)});
    }
}

// The history read again after her save of a new entry (12/08, above hers)
// while she has the 12/05 entry chosen by a click, another station having
// deleted an entry meanwhile: her entry stays chosen and highlighted
// wherever it now stands, and Edit opens it; gone, nothing is chosen or
// highlighted, and Edit and Delete act on no other entry.
TEST_F(LevelOfCareTest, AHistoryReadAgainKeepsHerEntryOrChoosesNone)
{
    struct Case
    {
        const char *name;
        const char *goneShift; // the entry another station deleted, or ""
        int row;               // hers after the reading, -1 gone
    };
    const Case cases[] = {{"her new entry above hers", "", 3},
                          {"and the entry above hers gone", "2PM-10PM", 2},
                          {"hers gone", "6AM-2PM", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..TBNURSELOC"));
        seed(QDate(2026, 12, 5), QStringLiteral("6AM-2PM"), QStringLiteral("1"));
        seed(QDate(2026, 12, 10), QStringLiteral("2PM-10PM"), QStringLiteral("3"));
        open([&](frmLevelCare &care) {
            ui::FlexGrid &grid = *care.grdLOC;
            QTest::mouseClick(grid.inputWidget(2), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(2, 2));
            ASSERT_EQ(grid.TextMatrix(grid.chosenRow(), 1), QStringLiteral("12/05/2026"));
            if (*c.goneShift)
                db.exec(QStringLiteral("DELETE FROM STATION..TBNURSELOC WHERE IDNum = ? AND Shift = ?"),
                        {patient.IdNum, QString::fromLatin1(c.goneShift)});
            pick(care, QDate(2026, 12, 8), QStringLiteral("10PM-6AM"));
            care.optLevel[3]->click();
            script.answer(ui::vbOK);
            care.cmdSave->click();
            EXPECT_EQ(grid.chosenRow(), c.row);
            QList<int> highlighted;
            for (const QModelIndex &index : grid.view()->selectionModel()->selectedRows(1))
                highlighted << index.row() + 1; // the view holds no header row
            EXPECT_EQ(highlighted, c.row < 0 ? QList<int>{} : QList<int>{c.row});
            care.cmdEdit->click();
            EXPECT_EQ(care.frmNewEntry->title(), c.row > 0 ? QStringLiteral("Edit Entry") : QStringLiteral("New Entry"));
            if (c.row > 0) {
                EXPECT_EQ(care.dtpTransdate->Value().date(), QDate(2026, 12, 5));
                EXPECT_EQ(care.cboShift->currentText(), QStringLiteral("6AM-2PM"));
                care.cmdEdit->click(); // Cancel, nothing changed
            } else {
                care.cmdDelete->click(); // no question: nothing to delete
            }
        });
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Level of care of updated.")});
        EXPECT_EQ(db.count(QStringLiteral("STATION..TBNURSELOC"), QStringLiteral("IDNum = ?"), {patient.IdNum}),
                  c.row < 0 ? 2 : (*c.goneShift ? 2 : 3));
        script.clearShown();
        ui::Forms::unloadAll();
    }
}

TEST_F(LevelOfCareTest, SecondSaveOfAnOpeningLogsOnlyItsOwnChoices)
{
    open([&](frmLevelCare &care) {
        pick(care, QDate(2026, 12, 11), QStringLiteral("6AM-2PM"));
        care.optLevel[1]->click();
        care.cmdSave->click();
        pick(care, QDate(2026, 12, 11), QStringLiteral("2PM-10PM"));
        care.optLevel[2]->click();
        care.cmdSave->click();
    }, [&] { script.answer(ui::vbOK).answer(ui::vbOK); });
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("UPDATE LEVEL OF CARE: ;Click Level 2"),
                                       QStringLiteral("UPDATE LEVEL OF CARE: ;Click Level 3")}));
}

// A save that fails at any of its writes writes none of them and says so
// through the error message only.
TEST_F(LevelOfCareTest, AFailingSaveWritesNothing)
{
    struct Case
    {
        const char *name;
        const char *trigger;
    };
    const Case cases[] = {
        {"the entry", "CREATE TRIGGER fail_save BEFORE INSERT ON \"STATION.TBNURSELOC\" BEGIN "
                      "SELECT RAISE(ABORT, 'the disk is full'); END"},
        {"the current level", "CREATE TRIGGER fail_save BEFORE UPDATE ON \"PATIENT_DATA.tbPatient2\" BEGIN "
                              "SELECT RAISE(ABORT, 'the disk is full'); END"},
        {"the log line", "CREATE TRIGGER fail_save BEFORE INSERT ON \"STATION.tbStationLogs\" BEGIN "
                         "SELECT RAISE(ABORT, 'the disk is full'); END"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.connection().runNative(QLatin1String(c.trigger));
        script.clearShown();
        open([&](frmLevelCare &care) {
            pick(care, QDate(2026, 12, 12), QStringLiteral("6AM-2PM"));
            care.optLevel[3]->click();
            care.cmdSave->click();
            EXPECT_TRUE(care.optLevel[3]->isChecked()) << "the entry stays to be saved again";
            testsupport::closeUnasked(care);
        }, [&] { script.answer(ui::vbOK); });
        db.connection().runNative(QStringLiteral("DROP TRIGGER fail_save"));
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages().first().contains(QStringLiteral("the disk is full")));
        EXPECT_EQ(stored().size(), 2);
        EXPECT_EQ(currentLevel(), QStringLiteral("3"));
        EXPECT_TRUE(logLines().isEmpty());
    }
}

/// Two stations with DRUMMOND open on one database file.
class LevelOfCareTwoStationsTest : public LevelOfCareTest
{
protected:
    LevelOfCareTwoStationsTest() : LevelOfCareTest(true) { other.open(db::ConnectionSettings::sqlite(db.filePath())); }

    /// The other station's nurse saves `level` for `date` and `shift` through
    /// her own window, on her own connection.
    bool otherStationSaves(const QDate &date, const QString &shift, int level)
    {
        db::setShared(&other);
        frmLevelCare window;
        window.setPatient(patient);
        bool saved = false;
        try {
            saved = window.SaveLevelOfCareEntry(date, shift, level, false, modUserChecks::Signer{QStringLiteral("10231"), {}, {}})
                    == frmLevelCare::EntrySave::Saved;
        } catch (...) {
            db::setShared(&db.connection());
            throw;
        }
        db::setShared(&db.connection());
        return saved;
    }

    db::Connection other;
};

// Both histories show no entry for 12/12 10PM-6AM; the other station stores
// it first. This station's Save is then refused by what the table holds, in
// the words of a duplicate told once the transaction has ended (the fixture
// fails a box shown inside it): nothing is stored twice and the nurse's choice stays for her to edit the
// entry the history now shows.
TEST_F(LevelOfCareTwoStationsTest, ASecondStationsEntryOfTheSameDateAndShiftIsRefusedAtSave)
{
    open([&](frmLevelCare &care) {
        pick(care, QDate(2026, 12, 12), QStringLiteral("10PM-6AM"));
        care.optLevel[1]->click();
        // The shift as the other station stored it, in other letters, is the
        // same shift.
        ASSERT_TRUE(otherStationSaves(QDate(2026, 12, 12), QStringLiteral("10pm-6am"), 4));
        ASSERT_EQ(gridRow(care, QStringLiteral("12/12/2026")), -1) << "this station's history is older than the table";
        care.cmdSave->click();
        EXPECT_TRUE(care.optLevel[1]->isChecked()) << "the choice stays for the nurse to edit instead";
        EXPECT_EQ(care.frmNewEntry->title(), QStringLiteral("New Entry"));
        EXPECT_GT(gridRow(care, QStringLiteral("12/12/2026")), 0) << "the history shows the other station's entry";
        testsupport::closeUnasked(care);
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Level of care for this date and shift was previously entered.\r\n\r\n"
                                                            "Please refer to history and use the Edit function to make changes.")});
    EXPECT_EQ(validations(), 1) << "the nurse signed before the table was read";
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("12/05/2026 6AM-2PM 1 10231 409 4SW"),
                                     QStringLiteral("12/10/2026 2PM-10PM 3 10231 409 4SW"),
                                     QStringLiteral("12/12/2026 10pm-6am 4 10231 409 4SW")}));
    EXPECT_EQ(currentLevel(), QStringLiteral("4"));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("UPDATE LEVEL OF CARE: ")}) << "only the other station's save is logged";

    // The other station in turn is refused the entry this one stores.
    script.clearShown();
    open([&](frmLevelCare &care) {
        pick(care, QDate(2026, 12, 13), QStringLiteral("6AM-2PM"));
        care.optLevel[0]->click();
        care.cmdSave->click();
        EXPECT_FALSE(otherStationSaves(QDate(2026, 12, 13), QStringLiteral("6AM-2PM"), 3));
        testsupport::closeUnasked(care);
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Level of care of updated.")});
    EXPECT_EQ(stored().size(), 4);
    EXPECT_EQ(stored().last(), QStringLiteral("12/13/2026 6AM-2PM 1 10457 409 4SW"));
    EXPECT_EQ(currentLevel(), QStringLiteral("1"));
}

// The entry this station edits is deleted at the other one before Save: the
// save writes nothing and says so, never "updated"; the chosen level stays,
// and Save again stores it as a new entry.
TEST_F(LevelOfCareTwoStationsTest, AnEntryDeletedAtAnotherStationWhileEditedIsNotToldAsUpdated)
{
    open([&](frmLevelCare &care) {
        care.grdLOC->setRow(gridRow(care, QStringLiteral("12/10/2026")));
        care.cmdEdit->click();
        care.optLevel[3]->click();
        other.execute(QStringLiteral("DELETE STATION..TBNURSELOC WHERE IDNUM = ? and Shift = ?"),
                      {patient.IdNum, QStringLiteral("2PM-10PM")});
        care.cmdSave->click();
        EXPECT_EQ(care.frmNewEntry->title(), QStringLiteral("New Entry"));
        EXPECT_TRUE(care.optLevel[3]->isChecked());
        EXPECT_EQ(gridRow(care, QStringLiteral("12/10/2026")), -1) << "the history shows the entry gone";
        EXPECT_EQ(stored(), QStringList{QStringLiteral("12/05/2026 6AM-2PM 1 10231 409 4SW")});
        EXPECT_EQ(currentLevel(), QStringLiteral("3"));
        EXPECT_TRUE(logLines().isEmpty());
        care.cmdSave->click();
    }, [&] { script.answer(ui::vbYes).answer(ui::vbOK); });
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("This level of care entry was deleted at another station since this window read it. Nothing was saved; your entries are "
                                             "still on the screen.\r\n\r\nShow what is stored now? Your entries on the screen "
                                             "will be replaced by it."),
                           QStringLiteral("Level of care of updated.")}));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("12/05/2026 6AM-2PM 1 10231 409 4SW"),
                                     QStringLiteral("12/10/2026 2PM-10PM 4 10457 409 4SW")}));
    EXPECT_EQ(currentLevel(), QStringLiteral("4"));
}

// Both stations correct the 12/10 entry: the other one's correction lands
// between this one's Edit and Save. This one is refused, nothing written and
// nothing logged, her level kept; never "updated" over the other's.
TEST_F(LevelOfCareTwoStationsTest, ACorrectionOverAnotherStationsCorrectionIsRefused)
{
    QStringList storedAfterRefusal;
    open([&](frmLevelCare &care) {
        care.grdLOC->setRow(gridRow(care, QStringLiteral("12/10/2026")));
        care.cmdEdit->click();
        care.optLevel[3]->click();
        // As her correction would: another nurse, and the stamp of the moment.
        other.execute(QStringLiteral("UPDATE STATION..TBNURSELOC SET LevelOfCare = '2', NurseID = '10562', "
                                     "StampDate = '2026-12-12 09:15:00' WHERE IDNUM = ? and Shift = ?"),
                      {patient.IdNum, QStringLiteral("2PM-10PM")});
        care.cmdSave->click();
        storedAfterRefusal = stored();
        EXPECT_TRUE(care.optLevel[3]->isChecked()) << "her level stays";
        EXPECT_EQ(care.frmNewEntry->title(), QStringLiteral("Edit Entry"));
        testsupport::closeUnasked(care);
    }, [&] { script.answer(ui::vbNo); });
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages().first(),
              QStringLiteral("This level of care entry was changed at another station since this window read it (by WALSH, "
                             "NORA, 12/12/2026 9:15 AM). Nothing was saved; your entries are still on the screen.\r\n\r\n"
                             "Stored now:\r\nLevelOfCare: 2\r\n\r\n"
                             "Show what is stored now? Your entries on the screen will be replaced by it."));
    EXPECT_EQ(storedAfterRefusal, (QStringList{QStringLiteral("12/05/2026 6AM-2PM 1 10231 409 4SW"),
                                               QStringLiteral("12/10/2026 2PM-10PM 2 10562 409 4SW")}));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(LevelOfCareTest, DeleteLogsTheEntryAndLeavesTheCurrentLevel)
{
    open([&](frmLevelCare &care) {
        care.grdLOC->setRow(gridRow(care, QStringLiteral("12/10/2026")));
        care.cmdDelete->click();
        EXPECT_EQ(care.grdLOC->Rows(), 2);
        EXPECT_EQ(care.grdLOC->TextMatrix(1, 1), QStringLiteral("12/05/2026"));
    }, [&] { script.answer(ui::vbYes).answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are you sure to delete record for 12/10/2026 2PM-10PM?"),
                                              QStringLiteral("Record successfully deleted.")}));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("12/05/2026 6AM-2PM 1 10231 409 4SW")});
    EXPECT_EQ(currentLevel(), QStringLiteral("3"));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("DELETE LOC: DATE - 12/10/2026; SHIFT - 2PM-10PM")});
}

// An entry another station deleted meanwhile: Delete says so, writes no log
// line, and the history shows what the database holds.
TEST_F(LevelOfCareTest, AnEntryAlreadyDeletedIsToldAndTheHistoryReadAgain)
{
    open([&](frmLevelCare &care) {
        care.grdLOC->setRow(gridRow(care, QStringLiteral("12/10/2026")));
        db.exec(QStringLiteral("DELETE FROM STATION..TBNURSELOC WHERE IDNum = ? AND Shift = '2PM-10PM'"), {patient.IdNum});
        care.cmdDelete->click();
        EXPECT_EQ(care.grdLOC->Rows(), 2);
        EXPECT_EQ(care.grdLOC->TextMatrix(1, 1), QStringLiteral("12/05/2026"));
    }, [&] { script.answer(ui::vbYes).answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are you sure to delete record for 12/10/2026 2PM-10PM?"),
                                              RecordSave::alreadyDeletedText()}));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(LevelOfCareTest, CloseAsksOnlyWhileAnEntryIsEdited)
{
    bool stayed = false;
    open([&](frmLevelCare &care) {
        care.grdLOC->setRow(1);
        care.cmdEdit->click();
        care.Close->click();
        stayed = ui::isLoaded<frmLevelCare>();
        care.cmdEdit->click(); // Cancel
        EXPECT_EQ(care.frmNewEntry->title(), QStringLiteral("New Entry"));
        care.Close->click();
    }, [&] { script.answer(ui::vbNo); });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Unsaved changes will be lost.\r\n\r\nWould you like to close this window?")});
    EXPECT_FALSE(ui::isLoaded<frmLevelCare>());
}

// Edit puts a history's entry in place of a new one being chosen, and
// Cancel drops the level chosen for an edited entry: over a choice either
// asks, Enter and No keep it (and Save then stores it), Yes lets the step
// go on; over nothing chosen neither asks.
TEST_F(LevelOfCareTest, EditAndCancelAskBeforeAChosenLevelGoes)
{
    const QString editQuestion = QStringLiteral("The new entry's date, shift and level of care have not been saved and "
                                                "will be replaced by the entry from the history. Do you want to edit it?");
    const QString cancelQuestion = QStringLiteral("The level of care chosen for this entry has not been saved and will "
                                                  "be lost. Do you want to cancel the edit?");
    const auto opened = [this](const std::function<void(frmLevelCare &)> &step) {
        open([&](frmLevelCare &care) {
            step(care);
            testsupport::closeUnasked(care);
        });
    };
    const testsupport::LeaveCase<frmLevelCare> newEntry{
        .open = opened,
        .type = [](frmLevelCare &care) { care.optLevel[3]->click(); },
        .typingKept = [](frmLevelCare &care) { return care.cmdEdit->text() == QLatin1String("&Edit") && care.optLevel[3]->isChecked(); },
        .question = editQuestion,
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmLevelCare>(
        script, newEntry,
        {{"Edit", [](frmLevelCare &care) {
              care.grdLOC->setRow(1);
              care.cmdEdit->click();
          }, editQuestion}});

    const testsupport::LeaveCase<frmLevelCare> editedEntry{
        .open = opened,
        .type =
            [](frmLevelCare &care) {
                care.grdLOC->setRow(1);
                care.cmdEdit->click();
                care.optLevel[0]->click();
            },
        .typingKept = [](frmLevelCare &care) { return care.cmdEdit->text() == QLatin1String("Cancel") && care.optLevel[0]->isChecked(); },
        .question = cancelQuestion,
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmLevelCare>(
        script, editedEntry, {{"Cancel", [](frmLevelCare &care) { care.cmdEdit->click(); }, cancelQuestion}});

    // An edit left as Edit brought it in is cancelled unasked; one kept after
    // No is what Save stores.
    script.clearShown();
    open([&](frmLevelCare &care) {
        care.grdLOC->setRow(1);
        care.cmdEdit->click();
        care.cmdEdit->click();
        EXPECT_EQ(care.cmdEdit->text(), QStringLiteral("&Edit"));
        editedEntry.type(care);
        script.answer(ui::vbNo);
        care.cmdEdit->click();
        signAs(QStringLiteral("10231"));
        script.answer(ui::vbOK);
        care.cmdSave->click();
        testsupport::closeUnasked(care);
    });
    EXPECT_EQ(script.messages(), (QStringList{cancelQuestion, QStringLiteral("Level of care of updated.")}));
    EXPECT_EQ(stored().last().section(u' ', 0, 2), QStringLiteral("12/10/2026 2PM-10PM 1"));
}

} // namespace
