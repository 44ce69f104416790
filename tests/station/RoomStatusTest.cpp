// The station's room status board and its update dialog, at an ordinary
// hospital (status code table) and at ZORV (housekeeping status): what the
// dialog offers for a room and what an update stores or refuses.

#include "support/AppFixture.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"
#include "support/Signature.h"
#include "support/StoredText.h"

#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"
#include "station/frmRoomStatus.h"
#include "station/frmUpdateRoom.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Connection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

/// A station "TST" of two rooms: T1 with two beds, both free (status 3, "FOR
/// CLEANING"; housekeeping "Cleaned"), and T2 with one bed, taken (no status;
/// housekeeping "Defective"). A validation that answers with `nurse`.
class RoomStatusTest : public testsupport::AppTest
{
protected:
    /// `onDisk`: the database in a file, which another station opens too.
    explicit RoomStatusTest(bool onDisk = false) : AppTest(testsupport::StandInDatabase::Options{true, onDisk})
    {
        modStart::StationID = QStringLiteral("TST");
        db.insert(QStringLiteral("BUILD_FILE..tbCoStation"),
                  QVariantMap{{QStringLiteral("StationID"), QStringLiteral("TST")}, {QStringLiteral("Station"), QStringLiteral("TEST WARD")}});
        for (const auto &[room, capacity, status] : {std::tuple{"T1", 2, 3}, std::tuple{"T2", 1, 0}})
            db.insert(QStringLiteral("BUILD_FILE..tbCoRoom"),
                      QVariantMap{{QStringLiteral("RoomID"), QString::fromLatin1(room)}, {QStringLiteral("StationID"), QStringLiteral("TST")},
                                  {QStringLiteral("Capacity"), capacity}, {QStringLiteral("RoomStatusID"), status},
                                  {QStringLiteral("Accomodation"), QStringLiteral("WARD")}, {QStringLiteral("RoomRate"), 900.0}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("T0001")}, {QStringLiteral("HospNum"), QStringLiteral("H0001")},
                              {QStringLiteral("RoomID"), QStringLiteral("T2")}});
        db.insert(QStringLiteral("HOUSEKEEPING..tbHouseKeeping"),
                  QList<QVariantMap>{{{QStringLiteral("RoomID"), QStringLiteral("T1")}, {QStringLiteral("Status"), QStringLiteral("1")}},
                                     {{QStringLiteral("RoomID"), QStringLiteral("T2")}, {QStringLiteral("Status"), QStringLiteral("2")}}});
    }

    ~RoomStatusTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// Opens the board and, on the row of `room`, the update dialog by a
    /// double-click, handing the dialog to `act`.
    void openRoom(int row, const std::function<void(frmUpdateRoom &)> &act,
                  const std::function<void(frmRoomStatus &)> &afterwards = {}, int boxesOnOpening = 0)
    {
        script.onModal(QStringLiteral("frmRoomStatus"), [&](QDialog &form) {
            auto &board = static_cast<frmRoomStatus &>(form);
            ui::FlexGrid &grid = *board.mshFlexRooms;
            script.onModal(QStringLiteral("frmUpdateRoom"), [&](QDialog &dialog) { act(static_cast<frmUpdateRoom &>(dialog)); });
            for (int i = 0; i < boxesOnOpening; ++i)
                script.answer(ui::vbOK);
            QWidget *target = grid.inputWidget(row);
            const QPoint point = grid.cellPoint(row, 2);
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
            QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
            if (afterwards)
                afterwards(board);
        });
        ui::showModal(ui::form<frmRoomStatus>());
    }

    /// The hospital code, as the settings and the database's room list read it.
    void hospital(const QString &code)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = ?"), {code});
        modStart::ClientName = code;
    }

    QString stored(const QString &room)
    {
        if (modStart::ClientName == QLatin1String("ZORV")) {
            const db::Recordset row = db.rows(QStringLiteral("HOUSEKEEPING..tbHouseKeeping"), QStringLiteral("RoomID = ?"), {room});
            return QStringLiteral("'%1' %2").arg(row.text(QStringLiteral("Status")), row.text(QStringLiteral("UpdateBy")));
        }
        return db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), QStringLiteral("RoomID = ?"), {room}).text(QStringLiteral("RoomStatusID"));
    }

    ui::DialogScript script;
    QString nurse = QStringLiteral("10231");
    int validations = 0;
    /// Answers the nurse's signature as the case's nurse (none: abandoned).
    testsupport::Signature signature{[this](bool) {
        ++validations;
        return testsupport::Signature::signerOf(nurse);
    }};
};

// The dialog's state for a room and what its update does, at both kinds of
// hospital: a room without free beds is locked but at ZORV; a blank or
// unknown status is refused; otherwise the chosen status is stored.
TEST_F(RoomStatusTest, UpdateDialogOffersAndStoresTheChosenStatus)
{
    struct Case
    {
        const char *name;
        bool zorv;
        int row;             // 1 = T1 (two free beds), 2 = T2 (none)
        const char *shown;   // the status the dialog opens with
        bool open;           // Update and the list enabled
        const char *choose;  // typed into the status box; nullptr: leave as it is
        const char *stored;  // after: the stored value ("" unchanged)
        bool refused;
    };
    const Case cases[] = {
        {"code chosen", false, 1, "FOR CLEANING", true, "UNDER REPAIR", "4", false},
        {"code kept", false, 1, "FOR CLEANING", true, nullptr, "3", false},
        {"code none", false, 1, "FOR CLEANING", true, "", "3", true},
        {"code unknown", false, 1, "FOR CLEANING", true, "BROKEN", "3", true},
        {"code full room", false, 2, "", false, nullptr, "0", false},
        {"housekeeping full room", true, 2, "Defective", true, "Closed", "'0' 10231", false},
        {"housekeeping for cleaning", true, 1, "Cleaned", true, "For Cleaning", "'' 10231", false},
        {"housekeeping blank", true, 1, "Cleaned", true, "", "'1' ", true},
        {"housekeeping unknown", true, 1, "Cleaned", true, "DIRTY", "'1' ", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hospital(c.zorv ? QStringLiteral("ZORV") : QStringLiteral("DEMO"));
        script.clearShown();
        bool updated = false;
        openRoom(c.row, [&](frmUpdateRoom &dialog) {
            EXPECT_EQ(dialog.lblDescription[0]->text(), c.row == 1 ? QStringLiteral("T1 ") : QStringLiteral("T2 "));
            EXPECT_EQ(dialog.lblDescription[1]->text(), c.zorv ? QStringLiteral("TST ") : QStringLiteral("TEST WARD "));
            EXPECT_EQ(dialog.lblDescription[3]->text(), c.row == 1 ? QStringLiteral("2 ") : QStringLiteral("0 "));
            EXPECT_EQ(dialog.cboStatus->currentText(), QString::fromLatin1(c.shown));
            EXPECT_EQ(dialog.cmdOption->isEnabled(), c.open);
            EXPECT_EQ(dialog.cboStatus->isEnabled(), c.open);
            if (!c.open)
                return;
            if (c.choose)
                dialog.cboStatus->setEditText(QString::fromLatin1(c.choose));
            script.answer(ui::vbOK);
            dialog.cmdOption->click();
            updated = !dialog.isVisible();
            if (!updated)
                testsupport::closeUnasked(dialog);
        });
        if (c.open) {
            EXPECT_EQ(script.messages(), QStringList{c.refused ? QStringLiteral("Please select room status.")
                                                               : QStringLiteral("Room status successfully updated.")});
            EXPECT_EQ(updated, !c.refused);
        }
        EXPECT_EQ(stored(c.row == 1 ? QStringLiteral("T1") : QStringLiteral("T2")), QString::fromLatin1(c.stored));
        ui::Forms::unloadAll();
        // Put the rooms back for the next case.
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = CASE RoomID WHEN 'T1' THEN 3 ELSE 0 END WHERE StationID = 'TST'"));
        db.exec(QStringLiteral("UPDATE HOUSEKEEPING..tbHouseKeeping SET Status = CASE RoomID WHEN 'T1' THEN '1' ELSE '2' END, UpdateBy = NULL"));
    }
}

// The board reloads after the dialog closes, also without an update, and
// shows the stored status; a station without rooms keeps its layout's
// headings with a disabled grid.
TEST_F(RoomStatusTest, BoardReloadsAfterTheDialogAndKeepsItsLayoutEmpty)
{
    hospital(QStringLiteral("ZORV"));
    QString statusAfter;
    openRoom(1, [&](frmUpdateRoom &dialog) {
        db.exec(QStringLiteral("UPDATE HOUSEKEEPING..tbHouseKeeping SET Status = '0' WHERE RoomID = 'T1'"));
        dialog.cmdClose->click();
    }, [&](frmRoomStatus &board) { statusAfter = board.mshFlexRooms->TextMatrix(1, 2); });
    EXPECT_EQ(statusAfter, QStringLiteral("Closed")) << "another station's change shows after the dialog";

    for (const bool zorv : {false, true}) {
        hospital(zorv ? QStringLiteral("ZORV") : QStringLiteral("DEMO"));
        modStart::StationID = QStringLiteral("NONE");
        script.onModal(QStringLiteral("frmRoomStatus"), [&](QDialog &form) {
            auto &board = static_cast<frmRoomStatus &>(form);
            EXPECT_FALSE(board.mshFlexRooms->isEnabled());
            EXPECT_EQ(board.mshFlexRooms->Rows(), 2);
            EXPECT_EQ(board.mshFlexRooms->Cols(), zorv ? 8 : 11);
            EXPECT_EQ(board.mshFlexRooms->TextMatrix(0, zorv ? 1 : 2), QStringLiteral("Room #"));
        });
        ui::showModal(ui::form<frmRoomStatus>());
        ui::Forms::unloadAll();
    }
}

// After an update the board is read again and the cursor stays on the room
// the nurse updated, not back on the first.
TEST_F(RoomStatusTest, TheCursorStaysOnTheUpdatedRoom)
{
    hospital(QStringLiteral("DEMO"));
    db.insert(QStringLiteral("BUILD_FILE..tbCoRoom"),
              QVariantMap{{QStringLiteral("RoomID"), QStringLiteral("T3")}, {QStringLiteral("StationID"), QStringLiteral("TST")},
                          {QStringLiteral("Capacity"), 4}, {QStringLiteral("RoomStatusID"), 1},
                          {QStringLiteral("Accomodation"), QStringLiteral("WARD")}, {QStringLiteral("RoomRate"), 900.0}});
    int rowAfter = 0;
    openRoom(3, [&](frmUpdateRoom &dialog) {
        dialog.cboStatus->setCurrentIndex(2);
        script.answer(ui::vbOK);
        dialog.cmdOption->click();
    }, [&](frmRoomStatus &board) { rowAfter = board.mshFlexRooms->Row(); });
    EXPECT_EQ(stored(QStringLiteral("T3")), QStringLiteral("3"));
    EXPECT_EQ(rowAfter, 3);
}

// Status n sits at list position n - 1; a number that skips ahead ends the
// filling with an error report, keeping the statuses before it.
TEST_F(RoomStatusTest, AStatusNumberThatSkipsAheadEndsTheList)
{
    hospital(QStringLiteral("DEMO"));
    db.exec(QStringLiteral("DELETE FROM BUILD_FILE..tbcoRoomStatus WHERE StatusID = 2"));
    openRoom(1, [&](frmUpdateRoom &dialog) {
        EXPECT_EQ(dialog.cboStatus->count(), 1);
        EXPECT_EQ(dialog.cboStatus->itemText(0), QStringLiteral("AVAILABLE"));
    }, {}, 1);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().first().contains(QLatin1String("not numbered 1, 2, 3"))) << script.messages().first().toStdString();
}

// A room's status stored while the database fails under it, at both kinds of
// hospital: stored once and the dialog closed, or the dialog still open with
// the status chosen, for Update. Each step starts from the status as it was.
TEST_F(RoomStatusTest, AStatusIsToldAsItsSaveEndedAndStoredOnce)
{
    // A failing save reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    struct Case
    {
        const char *hospital;
        const char *choose;
        const char *table;
        const char *stored; // the row once the status is stored
        const char *reset;
    };
    const Case cases[] = {
        {"DEMO", "UNDER REPAIR", "BUILD_FILE..tbCoRoom", "RoomID = 'T1' AND RoomStatusID = 4",
         "UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 3 WHERE RoomID = 'T1'"},
        {"ZORV", "Closed", "HOUSEKEEPING..tbHouseKeeping", "RoomID = 'T1' AND Status = '0' AND UpdateBy = '10231'",
         "UPDATE HOUSEKEEPING..tbHouseKeeping SET Status = '1', UpdateBy = NULL WHERE RoomID = 'T1'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hospital);
        hospital(QString::fromLatin1(c.hospital));
        frmUpdateRoom *dialog = nullptr;
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Room status at ") + QString::fromLatin1(c.hospital);
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QString::fromLatin1(c.reset));
            openRoom(1, [&](frmUpdateRoom &opened) {
                dialog = &opened;
                step();
                if (ui::isLoaded<frmUpdateRoom>() && opened.isVisible())
                    testsupport::closeUnasked(opened);
            });
            dialog = nullptr;
        };
        const auto open = [&] { return dialog && ui::isLoaded<frmUpdateRoom>() && dialog->isVisible(); };
        kind.fill = [&] {
            if (open())
                dialog->cboStatus->setEditText(QString::fromLatin1(c.choose));
        };
        kind.clickSave = [&] {
            if (open())
                dialog->cmdOption->click();
        };
        kind.written = [&] { return db.count(QString::fromLatin1(c.table), QString::fromLatin1(c.stored)); };
        kind.typingKept = [&] { return open() && dialog->cboStatus->currentText() == QLatin1String(c.choose); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
        ui::Forms::unloadAll();
    }
}

/// The board open at this station while another station updates the same
/// room on its own connection.
class RoomStatusTwoStationsTest : public RoomStatusTest
{
protected:
    RoomStatusTwoStationsTest() : RoomStatusTest(true) { other.open(db::ConnectionSettings::sqlite(db.filePath())); }

    db::Connection other;
};

// A status moves only from the one she saw: another station's update of the
// room since the board was read refuses hers, nothing written, told in the
// dialog's words; her choice stays to look at. At both kinds of hospital.
TEST_F(RoomStatusTwoStationsTest, AStatusChangedAtAnotherStationIsNotUpdatedOver)
{
    struct Case
    {
        const char *hospital;
        const char *choose;
        const char *otherUpdate; // the other station's update of T1
        const char *stored;      // T1 as the other station left it
    };
    const Case cases[] = {
        {"DEMO", "UNDER REPAIR", "UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 2 WHERE RoomID = 'T1'", "2"},
        {"ZORV", "Closed", "UPDATE HOUSEKEEPING..tbHouseKeeping SET Status = '2', UpdateBy = '10232' WHERE RoomID = 'T1'",
         "'2' 10232"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hospital);
        hospital(QString::fromLatin1(c.hospital));
        script.clearShown();
        validations = 0;
        openRoom(1, [&](frmUpdateRoom &dialog) {
            dialog.cboStatus->setEditText(QString::fromLatin1(c.choose));
            other.execute(QString::fromLatin1(c.otherUpdate));
            script.answer(ui::vbOK);
            dialog.cmdOption->click();
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays with her choice";
            EXPECT_EQ(dialog.cboStatus->currentText(), QString::fromLatin1(c.choose));
            testsupport::closeUnasked(dialog);
        });
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("The room's status was changed at another station since the "
                                                                "list was shown. Nothing was saved.")});
        EXPECT_EQ(validations, 1);
        EXPECT_EQ(stored(QStringLiteral("T1")), QString::fromLatin1(c.stored));
        EXPECT_FALSE(db.connection().inTransaction());
        ui::Forms::unloadAll();
    }
}

} // namespace

// A status chosen and not updated is asked about at Close, the red cross,
// Escape and the window's X, at both kinds of hospital: No keeps the dialog
// and the choice, Yes leaves, and a dialog left as it opened asks nothing.
TEST_F(RoomStatusTest, AChosenStatusIsAskedAboutEveryWayOut)
{
    using W = frmUpdateRoom;
    for (const bool zorv : {false, true}) {
        SCOPED_TRACE(zorv ? "housekeeping" : "code");
        hospital(zorv ? QStringLiteral("ZORV") : QStringLiteral("DEMO"));
        const QString chosen = zorv ? QStringLiteral("Closed") : QStringLiteral("UNDER REPAIR");
        const testsupport::LeaveCase<W> window{
            [&](const std::function<void(W &)> &step) {
                openRoom(1, [&](W &dialog) {
                    step(dialog);
                    if (dialog.isVisible())
                        testsupport::closeUnasked(dialog);
                });
            },
            [&](W &dialog) { dialog.cboStatus->setCurrentIndex(dialog.cboStatus->findText(chosen)); },
            [&](W &dialog) { return dialog.cboStatus->currentText() == chosen; },
            ui::unsavedEntryQuestion()};
        testsupport::expectEveryWayOutAsksOnlyForTypedWork<W>(
            script, window,
            {testsupport::closeButton<W>([](W &dialog) -> QAbstractButton * { return dialog.cmdClose; }),
             testsupport::closeButton<W>([](W &dialog) -> QAbstractButton * { return dialog.imgLegend1; }),
             testsupport::escapeIn<W>([](W &dialog) { return dialog.cboStatus; }), testsupport::windowX<W>()});
        EXPECT_EQ(stored(QStringLiteral("T1")), zorv ? QStringLiteral("'1' ") : QStringLiteral("3")) << "nothing updated";
    }
}
