#include "records/RecordsFixture.h"
#include "support/LeaveWays.h"

#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "records/RecordSave.h"
#include "records/frmAddCodeBlue.h"
#include "records/frmCodeBlue.h"
#include "startup/modStartReports.h"
#include "support/ReportFixture.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

const QDateTime kFirstEvent(QDate(2026, 12, 1), QTime(8, 0));
const QDateTime kSecondEvent(QDate(2026, 12, 5), QTime(20, 30));

/// DRUMMOND's log with two events; the grid shows the newer first, so grid
/// row 1 is "SECOND" and row 2 "FIRST".
class CodeBlueTest : public RecordsTest
{
protected:
    CodeBlueTest()
    {
        first = seed(kFirstEvent, QStringLiteral("FIRST"));
        second = seed(kSecondEvent, QStringLiteral("SECOND"));
    }

    QString seed(const QDateTime &when, const QString &remarks)
    {
        db.insert(QStringLiteral("STATION..tbNurseCodeBlue"),
                  QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("StationID"), QStringLiteral("4SW")},
                              {QStringLiteral("RoomID"), QStringLiteral("409")}, {QStringLiteral("EventDate"), when},
                              {QStringLiteral("Remarks"), remarks}, {QStringLiteral("UserID"), QStringLiteral("10231")},
                              {QStringLiteral("DateLogged"), when.addSecs(600)}});
        return db.rows(QStringLiteral("STATION..tbNurseCodeBlue"), QStringLiteral("Remarks = ?"), {remarks})
            .text(QStringLiteral("SequenceNo"));
    }

    /// The admission's rows by sequence number: "date|remarks|station|room|user".
    QMap<QString, QString> stored()
    {
        QMap<QString, QString> rows;
        const db::Recordset all =
            db.rows(QStringLiteral("STATION..tbNurseCodeBlue"), QStringLiteral("IDNum = ?"), {patient.IdNum});
        for (int r = 0; r < all.recordCount(); ++r) {
            const QDateTime when = lookups::toDateTime(all.value(r, QStringLiteral("EventDate")));
            rows.insert(all.value(r, QStringLiteral("SequenceNo")).toString(),
                        QStringList{when.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                                    all.value(r, QStringLiteral("Remarks")).toString(),
                                    all.value(r, QStringLiteral("StationID")).toString(),
                                    all.value(r, QStringLiteral("RoomID")).toString(),
                                    all.value(r, QStringLiteral("UserID")).toString()}
                            .join(u'|'));
        }
        return rows;
    }

    /// Opens the log as the side menu does and lets `act` work on it;
    /// `expect` scripts the boxes and dialogs that the log opens, in order.
    void openLog(const std::function<void(frmCodeBlue &)> &act, const std::function<void()> &expect = {})
    {
        script.onModal(QStringLiteral("frmCodeBlue"), [&](QDialog &form) { act(static_cast<frmCodeBlue &>(form)); });
        if (expect)
            expect();
        frmCodeBlue &log = ui::form<frmCodeBlue>();
        log.setPatient(patient);
        ui::showModal(log);
    }

    static QString enabled(const frmCodeBlue &log)
    {
        QString flags;
        for (const QWidget *widget : {static_cast<const QWidget *>(log.cmdNew), static_cast<const QWidget *>(log.cmdEdit),
                                      static_cast<const QWidget *>(log.cmdDelete), static_cast<const QWidget *>(log.cmdPrint),
                                      static_cast<const QWidget *>(log.cmdClose), static_cast<const QWidget *>(log.grdCodeBlue)})
            flags += widget->isEnabled() ? u'1' : u'0';
        return flags + (log.pctEntry->isVisible() ? QStringLiteral(" panel") : QString());
    }

    enum class Action { New, Edit, Delete };
    /// An entry after its Save: whether the panel or the dialog stayed open
    /// and the remarks it held; the log's enabled state when the action is
    /// over (an entry left open cancelled).
    struct Saved
    {
        bool stayed = false;
        QString remarks;
        QString after;
    };

    /// Opens the log, chooses its newest event and does `action` there:
    /// Delete answered Yes; New or Edit through the panel or, with `dialog`,
    /// the outcome dialog ("Revived"), typing `typed` and saving. `entering`
    /// sees the log while the entry is open. The box after the write is
    /// answered OK.
    Saved act(Action action, bool dialog, const QString &typed, const std::function<void(frmCodeBlue &)> &entering = {})
    {
        setting(QStringLiteral("NURSEShowRadioButtonCodeBlueLogs"), dialog ? QStringLiteral("1") : QStringLiteral("0"));
        Saved saved;
        openLog([&](frmCodeBlue &log) {
            log.grdCodeBlue->setRow(1);
            if (action == Action::Delete) {
                log.cmdDelete->click();
            } else {
                (action == Action::New ? log.cmdNew : log.cmdEdit)->click();
                if (!dialog) {
                    if (entering)
                        entering(log);
                    log.txtRemarks->setPlainText(typed);
                    log.cmdSave->click();
                    saved.stayed = log.pctEntry->isVisible();
                    saved.remarks = log.txtRemarks->toPlainText();
                    // Cancel over the entry left typed: the nurse lets it go.
                    if (saved.stayed) {
                        script.answer(ui::vbYes);
                        log.cmdCancel->click();
                    }
                }
            }
            saved.after = enabled(log);
        }, [&] {
            if (dialog)
                script.onModal(QStringLiteral("frmAddCodeBlue"), [&](QDialog &form) {
                    auto &entry = static_cast<frmAddCodeBlue &>(form);
                    if (entering)
                        entering(ui::form<frmCodeBlue>());
                    entry.Option1[1]->click();
                    entry.txtRemarks->setPlainText(typed);
                    entry.cmdSave[0]->click();
                    saved.stayed = !ui::Forms::isUnloading(&entry);
                    saved.remarks = entry.txtRemarks->toPlainText();
                    if (saved.stayed)
                        closeUnasked(entry);
                });
            if (action == Action::Delete)
                script.answer(ui::vbYes);
            script.answer(ui::vbOK);
        });
        return saved;
    }

    QString first;
    QString second;
};

TEST_F(CodeBlueTest, LogShowsTheAdmissionsEventsNewestFirst)
{
    openLog([&](frmCodeBlue &log) {
        EXPECT_EQ(log.txtStationID->text(), QStringLiteral("4SW"));
        EXPECT_EQ(log.txtRoomID->text(), QStringLiteral("409"));
        EXPECT_EQ(log.txtPname->text(), patient.DisplayName());
        ASSERT_EQ(log.grdCodeBlue->Rows(), 3);
        EXPECT_EQ(log.grdCodeBlue->TextMatrix(1, 3), QStringLiteral("12/05/2026 08:30:00 PM"));
        EXPECT_EQ(log.grdCodeBlue->TextMatrix(1, 4), QStringLiteral("SECOND"));
        EXPECT_EQ(log.grdCodeBlue->TextMatrix(1, 5), QStringLiteral("HARPER, ELLEN"));
        EXPECT_EQ(log.grdCodeBlue->TextMatrix(2, 7), first);
        EXPECT_EQ(log.grdCodeBlue->ColWidth(7), 0);
    });
}

// New, edit and delete through the entry panel and through the outcome
// The log read again (as after a save) while she has FIRST (row 2) chosen
// by a click: FIRST stays chosen and highlighted wherever it now stands, and
// Edit opens FIRST; gone, nothing is chosen or highlighted and Edit says
// so rather than open another event.
TEST_F(CodeBlueTest, ALogReadAgainKeepsHerEventOrChoosesNone)
{
    struct Case
    {
        const char *name;
        int change; // 0 none, 1 an event added above hers, 2 the one above gone, 3 hers gone
        int row;
    };
    const Case cases[] = {{"same rows", 0, 2}, {"an event added above hers", 1, 3},
                          {"the event above hers gone", 2, 1}, {"hers gone", 3, -1}};
    setting(QStringLiteral("NURSEShowRadioButtonCodeBlueLogs"), QStringLiteral("0"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue"));
        first = seed(kFirstEvent, QStringLiteral("FIRST"));
        second = seed(kSecondEvent, QStringLiteral("SECOND"));
        openLog([&](frmCodeBlue &log) {
            ui::FlexGrid &grid = *log.grdCodeBlue;
            QTest::mouseClick(grid.inputWidget(2), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(2, 4));
            ASSERT_EQ(grid.chosenRow(), 2);
            if (c.change == 1)
                seed(kSecondEvent.addDays(1), QStringLiteral("THIRD"));
            else if (c.change == 2)
                db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue WHERE SequenceNo = ?"), {second});
            else if (c.change == 3)
                db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue WHERE SequenceNo = ?"), {first});
            log.LoadLogs();
            EXPECT_EQ(grid.chosenRow(), c.row);
            QList<int> highlighted;
            for (const QModelIndex &index : grid.view()->selectionModel()->selectedRows(1))
                highlighted << index.row() + 1; // the view holds no header row
            EXPECT_EQ(highlighted, c.row < 0 ? QList<int>{} : QList<int>{c.row});
            if (c.row < 0)
                script.answer(ui::vbOK);
            log.cmdEdit->click();
            EXPECT_EQ(log.pctEntry->isVisible(), c.row > 0);
            EXPECT_EQ(log.txtRemarks->toPlainText(), c.row > 0 ? QStringLiteral("FIRST") : QString());
            if (log.pctEntry->isVisible())
                log.cmdCancel->click();
        });
        EXPECT_EQ(script.messages(), c.row < 0 ? QStringList{QStringLiteral("Sorry, no record selected for editing.")}
                                               : QStringList{});
        script.clearShown();
        ui::Forms::unloadAll();
    }
}

// dialog: what is enabled while entering, which row changes and the log line.
TEST_F(CodeBlueTest, NewEditDeleteFromPanelAndDialog)
{
    struct Case
    {
        const char *name;
        bool dialog;
        Action action;
        const char *entering; // New Edit Delete Print Close grid, and the panel
        const char *changed;  // "new", "second", "gone"
        const char *stored;   // the changed row's date|remarks|station|room|user
        const char *log;      // the log line after its prefix and number
    };
    const Case cases[] = {
        {"panel new", false, Action::New, "000000 panel", "new",
         "2026-12-12 10:00|PEA ARREST; PATIENT'S WIFE PRESENT|4SW|409|10457", "NEW CODE BLUE: %1:PEA ARREST; PATIENT'S WIFE PRESENT"},
        {"panel edit", false, Action::Edit, "000000 panel", "second", "2026-12-05 20:30|SECOND, O2 GIVEN|4SW|409|10231",
         "UPDATE CODE BLUE: %1:SECOND, O2 GIVEN"},
        // A new entry through the dialog leaves no log line; the panel's does.
        {"dialog new", true, Action::New, "111111", "new", "2026-12-12 10:00|Revived , Remarks: PEA ARREST; PATIENT'S WIFE PRESENT|4SW|409|10457",
         ""},
        {"dialog edit", true, Action::Edit, "111111", "second", "2026-12-05 20:30|Revived , Remarks: SECOND, O2 GIVEN|4SW|409|10231",
         "UPDATE CODE BLUE: %1:Revived , Remarks: SECOND, O2 GIVEN"},
        {"delete", false, Action::Delete, "", "gone", "", "DELETE CODE BLUE: %1:SECOND"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        first = seed(kFirstEvent, QStringLiteral("FIRST"));
        second = seed(kSecondEvent, QStringLiteral("SECOND"));
        const QMap<QString, QString> before = stored();
        QString entering;
        const QString typed = c.action == Action::New ? QStringLiteral("PEA ARREST; PATIENT'S WIFE PRESENT")
                                                      : QStringLiteral("SECOND, O2 GIVEN");
        const Saved saved = act(c.action, c.dialog, typed, [&](frmCodeBlue &log) {
            entering = enabled(log);
            // The grid's current row moving while the entry is open must not
            // change which row the edit saves.
            log.grdCodeBlue->setRow(2);
        });
        EXPECT_FALSE(saved.stayed);
        EXPECT_EQ(saved.after, QStringLiteral("111111"));
        EXPECT_EQ(entering, QLatin1String(c.entering));
        const QMap<QString, QString> after = stored();
        QString changed = second;
        if (QLatin1String(c.changed) == QLatin1String("new")) {
            ASSERT_EQ(after.size(), 3);
            changed = after.lastKey();
            EXPECT_EQ(after.value(changed), QLatin1String(c.stored));
        } else if (QLatin1String(c.changed) == QLatin1String("gone")) {
            EXPECT_FALSE(after.contains(second));
        } else {
            EXPECT_EQ(after.value(second), QLatin1String(c.stored));
        }
        EXPECT_EQ(after.value(first), before.value(first)) << "the other event is left alone";
        EXPECT_EQ(logLines(), *c.log ? QStringList{QString::fromLatin1(c.log).arg(changed)} : QStringList{});
    }
}

TEST_F(CodeBlueTest, EditAfterDeleteAndReloadChangesTheEditedEventOnly)
{
    const QString third = seed(QDateTime(QDate(2026, 12, 8), QTime(1, 5)), QStringLiteral("THIRD"));
    openLog([&](frmCodeBlue &log) {
        log.grdCodeBlue->setRow(1); // THIRD
        log.cmdDelete->click();
        ASSERT_EQ(log.grdCodeBlue->TextMatrix(1, 4), QStringLiteral("SECOND"));
        log.grdCodeBlue->setRow(2); // FIRST
        log.cmdEdit->click();
        EXPECT_FALSE(log.cmdDelete->isEnabled());
        EXPECT_EQ(log.dtpDate->Value().date(), kFirstEvent.date());
        EXPECT_EQ(log.dtpTime->Value().time(), kFirstEvent.time());
        log.txtRemarks->setPlainText(QStringLiteral("FIRST, CORRECTED"));
        log.grdCodeBlue->setRow(1);
        log.cmdSave->click();
    }, [&] { script.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK); });
    const QMap<QString, QString> rows = stored();
    EXPECT_FALSE(rows.contains(third));
    EXPECT_EQ(rows.value(first), QStringLiteral("2026-12-01 08:00|FIRST, CORRECTED|4SW|409|10231"));
    EXPECT_EQ(rows.value(second), QStringLiteral("2026-12-05 20:30|SECOND|4SW|409|10231"));
}

// An event another station deleted meanwhile: Delete says so, writes no log
// line, and the log shows what the database holds.
TEST_F(CodeBlueTest, AnEventAlreadyDeletedIsToldAndTheLogReadAgain)
{
    openLog([&](frmCodeBlue &log) {
        log.grdCodeBlue->setRow(1); // SECOND
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue WHERE SequenceNo = ?"), {second});
        log.cmdDelete->click();
        EXPECT_EQ(log.grdCodeBlue->TextMatrix(1, 4), QStringLiteral("FIRST"));
        EXPECT_TRUE(log.grdCodeBlue->TextMatrix(2, 4).isEmpty());
    }, [&] { script.answer(ui::vbYes).answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are you sure to delete this code blue history?"),
                                              RecordSave::alreadyDeletedText()}));
    EXPECT_EQ(stored().keys(), QStringList{first});
    EXPECT_TRUE(logLines().isEmpty());
}

// Another station deletes the event a nurse is correcting, between her Edit
// and her Save, in the log's panel or in the outcome dialog: she is told that
// nothing was saved, what she typed stays (saved again, as a new event), no
// event is changed, and the station log holds no correction that was never
// stored.
TEST_F(CodeBlueTest, ACorrectionOfAnEventDeletedMeanwhileIsToldAndLogsNothing)
{
    const QString gone = QStringLiteral("This code blue entry was deleted at another station since this window read it. Nothing was saved; your entries are "
                                             "still on the screen.\r\n\r\nShow what is stored now? Your entries on the screen "
                                             "will be replaced by it.");
    const QString typed = QStringLiteral("SECOND, O2 GIVEN");
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "the outcome dialog" : "the log's panel");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        first = seed(kFirstEvent, QStringLiteral("FIRST"));
        second = seed(kSecondEvent, QStringLiteral("SECOND"));
        script.clearShown();
        setting(QStringLiteral("NURSEShowRadioButtonCodeBlueLogs"), dialog ? QStringLiteral("1") : QStringLiteral("0"));
        const auto otherStationDeletes = [this] {
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue WHERE SequenceNo = ?"), {second});
            db.insert(QStringLiteral("STATION..tbStationLogs"),
                      QVariantMap{{QStringLiteral("Idnum"), patient.IdNum},
                                  {QStringLiteral("Remarks"), QStringLiteral("DELETE CODE BLUE: ") + second + QStringLiteral(":SECOND")},
                                  {QStringLiteral("UserID"), QStringLiteral("10019")}, {QStringLiteral("StationID"), QStringLiteral("5SW")}});
        };
        QMap<QString, QString> afterRefusal;
        QStringList logAfterRefusal;
        QStringList shownAfterRefusal;
        openLog([&](frmCodeBlue &log) {
            log.grdCodeBlue->setRow(1); // SECOND
            log.cmdEdit->click();
            if (dialog)
                return;
            log.txtRemarks->setPlainText(typed);
            otherStationDeletes();
            log.cmdSave->click();
            afterRefusal = stored();
            logAfterRefusal = logLines();
            shownAfterRefusal = script.messages();
            EXPECT_TRUE(log.pctEntry->isVisible());
            EXPECT_EQ(log.txtRemarks->toPlainText(), typed);
            EXPECT_EQ(log.lblCaption->text(), QStringLiteral("NEW ENTRY"));
            EXPECT_EQ(log.grdCodeBlue->TextMatrix(1, 4), QStringLiteral("FIRST"));
            log.cmdSave->click();
            EXPECT_FALSE(log.pctEntry->isVisible());
        }, [&] {
            if (dialog)
                script.onModal(QStringLiteral("frmAddCodeBlue"), [&](QDialog &form) {
                    auto &entry = static_cast<frmAddCodeBlue &>(form);
                    entry.Option1[1]->click();
                    entry.txtRemarks->setPlainText(typed);
                    otherStationDeletes();
                    entry.cmdSave[0]->click();
                    afterRefusal = stored();
                    logAfterRefusal = logLines();
                    shownAfterRefusal = script.messages();
                    EXPECT_FALSE(ui::Forms::isUnloading(&entry));
                    EXPECT_EQ(entry.txtRemarks->toPlainText(), typed);
                    EXPECT_TRUE(entry.Option1[1]->isChecked());
                    EXPECT_EQ(entry.cmdSave[0]->text(), QStringLiteral("Save"));
                    entry.cmdSave[0]->click();
                    EXPECT_TRUE(ui::Forms::isUnloading(&entry));
                });
            script.answer(ui::vbYes).answer(ui::vbOK);
        });
        EXPECT_EQ(shownAfterRefusal, QStringList{gone});
        EXPECT_EQ(afterRefusal.keys(), QStringList{first});
        EXPECT_EQ(logAfterRefusal, QStringList{QStringLiteral("DELETE CODE BLUE: ") + second + QStringLiteral(":SECOND")});
        // Saved again, what she typed is a new event of its own.
        EXPECT_EQ(script.messages(), (QStringList{gone, QStringLiteral("Successfully added new record.")}));
        const QMap<QString, QString> rows = stored();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_FALSE(rows.contains(second));
        QMap<QString, QString> added = rows;
        added.remove(first);
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(added.first().contains(typed)) << added.first().toStdString();
        EXPECT_TRUE(logLines().filter(QLatin1String("UPDATE CODE BLUE")).isEmpty()) << logLines().join(u'|').toStdString();
    }
}

// Two stations correct the same event: the other's correction lands between
// this one's Edit and Save. Hers is refused, nothing written or logged, her
// typing kept; never "Successfully updated record." over the other's.
TEST_F(CodeBlueTest, ACorrectionOverAnotherStationsCorrectionIsRefused)
{
    const QString typed = QStringLiteral("SECOND, O2 GIVEN");
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "the outcome dialog" : "the log's panel");
        db.exec(QStringLiteral("UPDATE STATION..tbNurseCodeBlue SET Remarks = 'SECOND' WHERE SequenceNo = ?"), {second});
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        script.clearShown();
        setting(QStringLiteral("NURSEShowRadioButtonCodeBlueLogs"), dialog ? QStringLiteral("1") : QStringLiteral("0"));
        const auto otherStationCorrects = [this] {
            db.exec(QStringLiteral("UPDATE STATION..tbNurseCodeBlue SET Remarks = 'SECOND, CPR STOPPED' WHERE SequenceNo = ?"),
                    {second});
        };
        QString remarksAfterRefusal;
        openLog([&](frmCodeBlue &log) {
            log.grdCodeBlue->setRow(1); // SECOND
            log.cmdEdit->click();
            if (dialog)
                return;
            log.txtRemarks->setPlainText(typed);
            otherStationCorrects();
            log.cmdSave->click();
            remarksAfterRefusal = log.txtRemarks->toPlainText();
            EXPECT_EQ(log.lblCaption->text(), QStringLiteral("EDIT ENTRY"));
            testsupport::closeUnasked(log);
        }, [&] {
            if (dialog)
                script.onModal(QStringLiteral("frmAddCodeBlue"), [&](QDialog &form) {
                    auto &entry = static_cast<frmAddCodeBlue &>(form);
                    entry.txtRemarks->setPlainText(typed);
                    otherStationCorrects();
                    entry.cmdSave[0]->click();
                    remarksAfterRefusal = entry.txtRemarks->toPlainText();
                    EXPECT_FALSE(ui::Forms::isUnloading(&entry));
                    testsupport::closeUnasked(entry);
                });
            script.answer(ui::vbNo);
        });
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_EQ(script.messages().first(),
                  QStringLiteral("This code blue entry was changed at another station since this window read it. Nothing was "
                                 "saved; your entries are still on the screen.\r\n\r\nStored now:\r\nRemarks: SECOND, CPR "
                                 "STOPPED\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it."));
        EXPECT_EQ(remarksAfterRefusal, typed);
        EXPECT_TRUE(stored().value(second).contains(QLatin1String("SECOND, CPR STOPPED"))) << stored().value(second).toStdString();
        EXPECT_TRUE(logLines().filter(QLatin1String("UPDATE CODE BLUE")).isEmpty()) << logLines().join(u'|').toStdString();
    }
}

TEST_F(CodeBlueTest, DialogEditKeepsTheEventDateUnlessChanged)
{
    setting(QStringLiteral("NURSEShowRadioButtonCodeBlueLogs"), QStringLiteral("1"));
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "date changed" : "date kept");
        openLog([&](frmCodeBlue &log) {
            log.grdCodeBlue->setRow(2);
            log.cmdEdit->click();
        }, [&] {
            script.onModal(QStringLiteral("frmAddCodeBlue"), [&](QDialog &form) {
                auto &entry = static_cast<frmAddCodeBlue &>(form);
                EXPECT_EQ(entry.cmdSave[0]->text(), QStringLiteral("Edit"));
                EXPECT_EQ(entry.txtSequence->text(), first);
                EXPECT_FALSE(entry.txtOthers->isVisible());
                EXPECT_EQ(entry.dtpDate->Value().date(), kFirstEvent.date());
                if (change)
                    entry.dtpDate->setValue(QDate(2026, 12, 2));
                entry.Option1[3]->click();
                entry.txtOthers->setText(QStringLiteral("TRANSFERRED TO ICU"));
                entry.Option1[2]->click();
                entry.txtRemarks->setPlainText(QStringLiteral("FIRST"));
                entry.cmdSave[0]->click();
            });
            script.answer(ui::vbOK);
        });
        EXPECT_EQ(stored().value(first), (change ? QStringLiteral("2026-12-02 08:00") : QStringLiteral("2026-12-01 08:00")) +
                                             QStringLiteral("| TRANSFERRED TO ICU  Remarks: FIRST|4SW|409|10231"));
    }
}

TEST_F(CodeBlueTest, HistoryAndStationReportPrintTheSameRows)
{
    QTemporaryDir dir;
    QString history;
    openLog([&](frmCodeBlue &log) { log.cmdPrint->click(); }, [&] {
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Code Blue History"));
            const QString pdf = dir.filePath(QStringLiteral("history.pdf"));
            report::writePdf(*modStart::Report, pdf);
            history = pdfText(pdf);
        });
    });
    for (const char *expected : {"SECOND", "FIRST", "DRUMMOND", "HARPER, ELLEN"})
        EXPECT_TRUE(history.contains(QLatin1String(expected))) << expected << "\n" << history.toStdString();
    EXPECT_FALSE(history.contains(QLatin1String("VF ARREST"))) << "another admission's event";

    // The station report list's period print reads the same table.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\NurseCodeBlueReport.RPT"),
                         {QDate(2026, 12, 1), QDate(2026, 12, 31), QStringLiteral("4SW"), QString(), QStringLiteral("2")});
    const QString pdf = dir.filePath(QStringLiteral("period.pdf"));
    report::writePdf(*modStart::Report, pdf);
    const QString period = pdfText(pdf);
    for (const char *expected : {"SECOND", "FIRST", "DRUMMOND"})
        EXPECT_TRUE(period.contains(QLatin1String(expected))) << expected << "\n" << period.toStdString();
}

TEST_F(CodeBlueTest, AnEmptyLogAndAnAbandonedValidationWriteNothing)
{
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue"));
    signAs({});
    openLog([&](frmCodeBlue &log) {
        ASSERT_EQ(log.grdCodeBlue->Rows(), 2);
        log.cmdEdit->click();
        log.cmdDelete->click();
        EXPECT_FALSE(log.pctEntry->isVisible());
        // Abandoned in the panel: it stays open with what was typed.
        log.cmdNew->click();
        log.txtRemarks->setPlainText(QStringLiteral("TYPED"));
        log.cmdSave->click();
        EXPECT_TRUE(log.pctEntry->isVisible());
        EXPECT_EQ(log.txtRemarks->toPlainText(), QStringLiteral("TYPED"));
        script.answer(ui::vbYes);
        log.cmdCancel->click();
    }, [&] { script.answer(ui::vbOK).answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Sorry, no record selected for editing."),
                                              QStringLiteral("Sorry, no record selected for deletion."),
                                              QStringLiteral("You have unsaved entry.  Do you wish to exit?")}));

    // Abandoned in the dialog: it closes, nothing saved.
    setting(QStringLiteral("NURSEShowRadioButtonCodeBlueLogs"), QStringLiteral("1"));
    bool closed = false;
    openLog([&](frmCodeBlue &log) {
        log.cmdNew->click();
        closed = !ui::isLoaded<frmAddCodeBlue>();
    }, [&] {
        script.onModal(QStringLiteral("frmAddCodeBlue"), [&](QDialog &form) {
            auto &entry = static_cast<frmAddCodeBlue &>(form);
            EXPECT_FALSE(entry.txtSequence->isVisible());
            EXPECT_EQ(entry.cmdSave[0]->text(), QStringLiteral("Save"));
            entry.Option1[2]->click();
            entry.cmdSave[0]->click();
        });
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(validations(), 2);
}

// The log asks for no remarks: the date and time of the event are the
// record, so New with an empty remarks box goes to the signature and saves.
TEST_F(CodeBlueTest, AnEventIsRecordedWithoutRemarks)
{
    openLog([&](frmCodeBlue &log) {
        log.cmdNew->click();
        log.txtRemarks->clear();
        log.cmdSave->click();
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Successfully added new record.")});
    EXPECT_EQ(validations(), 1);
    const QMap<QString, QString> after = stored();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.value(after.lastKey()), QStringLiteral("2026-12-12 10:00||4SW|409|10457"));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("NEW CODE BLUE: %1:").arg(after.lastKey())});
}

// The station-log line belongs to the event's write: when the line cannot be
// written, the new event, the correction or the delete is taken back with
// it, the nurse reads the error instead of a success, and what she typed
// stays in the panel or the dialog to be saved again.
TEST_F(CodeBlueTest, AFailingLogLineLeavesTheEventAsItWas)
{
    const struct
    {
        const char *name;
        bool dialog;
        Action action;
    } cases[] = {
        {"panel new", false, Action::New},
        {"panel edit", false, Action::Edit},
        {"dialog edit", true, Action::Edit},
        {"delete", false, Action::Delete},
    };
    failInsertsInto(QStringLiteral("STATION..tbStationLogs"));
    const QMap<QString, QString> before = stored();
    const QString typed = QStringLiteral("SECOND, O2 GIVEN");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        const Saved saved = act(c.action, c.dialog, typed);
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(logLines().isEmpty());
        // The panel left open with its typing asks before its Cancel
        // empties it.
        const bool panelLeftTyped = c.action != Action::Delete && !c.dialog;
        ASSERT_EQ(script.messages().size(), c.action == Action::Delete || panelLeftTyped ? 2 : 1)
            << script.messages().join(u'|').toStdString();
        const QString error = script.messages()[c.action == Action::Delete ? 1 : 0];
        EXPECT_TRUE(error.startsWith(QStringLiteral("the disk is full"))) << error.toStdString();
        if (panelLeftTyped) {
            EXPECT_EQ(script.messages().last(), QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
        }
        if (c.action != Action::Delete) {
            EXPECT_TRUE(saved.stayed);
            EXPECT_EQ(saved.remarks, typed);
        }
        EXPECT_EQ(script.pending(), 0);
    }
}

// The panel's Cancel empties an entry being typed: it asks as the window's
// X does, every time, Enter keeping the remarks; nothing is stored until
// the entry is saved.
TEST_F(CodeBlueTest, ThePanelsCancelAsksOverTypedRemarks)
{
    const testsupport::LeaveCase<frmCodeBlue> entry{
        [this](const std::function<void(frmCodeBlue &)> &step) {
            openLog([&](frmCodeBlue &log) {
                step(log);
                testsupport::closeUnasked(log);
            });
        },
        [](frmCodeBlue &log) {
            log.cmdNew->click();
            log.txtRemarks->setPlainText(QStringLiteral("PATIENT REVIVED AFTER TWO CYCLES"));
        },
        [](frmCodeBlue &log) {
            return log.pctEntry->isVisible() && log.txtRemarks->toPlainText() == QLatin1String("PATIENT REVIVED AFTER TWO CYCLES");
        },
        QStringLiteral("You have unsaved entry.  Do you wish to exit?")};
    const QMap<QString, QString> before = stored();
    testsupport::expectEveryStepAsksOverTypedWork<frmCodeBlue>(
        script, entry, {{"the panel's Cancel", [](frmCodeBlue &log) { log.cmdCancel->click(); }, entry.question}});
    EXPECT_EQ(stored(), before);
}

} // namespace
