// The room-transfer notification lists: the receiving station confirms or
// revokes what other stations sent (with the time of the move at hospital
// ZORV), the sending station revokes its own; what the nurse sees at each
// step and what lands in the notification and the admission.

#include "support/AppFixture.h"
#include "support/FaultAtStatement.h"
#include "support/FaultSeam.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"
#include "support/Signature.h"
#include "support/ServerClock.h"
#include "support/StoredText.h"

#include "platform/db/DbError.h"
#include "startup/modStartErrors.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"
#include "lookups/RoomTransfers.h"
#include "station/frmNotificationOfRoomTransfer.h"
#include "station/frmProcessNotification.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QString kIncoming = QStringLiteral("2610548"); // VANCE, 404 of 4SW to 312 of 3MW
const QString kOutgoing = QStringLiteral("2610541"); // KENDRICK, 311 of 3MW to 411 of 4SW
const QString kAdmRoomTransfer = QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer");

struct RoomTransferClock
{
    RoomTransferClock() { clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    ServerClock clock;
};

/// The medical ward (3MW) of the demo hospital at 10:00 on 12/12/2026, with
/// one notification coming from the surgical ward and one sent to it, a
/// validation that answers with `nurse` (empty: abandoned) and a script for
/// every box.
class RoomTransferNoticesTest : protected RoomTransferClock, public testsupport::AppTest
{
protected:
    RoomTransferNoticesTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::StationID = QStringLiteral("3MW");
        modStart::LoadHospitalSettings();
        // A failing save reaches the nurse through the program's error boundary.
        modStart::InstallErrorReporter();
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbRoom_Transfer_Communication"));
        // An apostrophe in a name reaches the messages whole.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'O''BRIEN' WHERE HospNum = '00174915'"));
        notify(kIncoming, QStringLiteral("00313441"), QStringLiteral("404"), QStringLiteral("312"), QStringLiteral("4SW"),
               QStringLiteral("3MW"));
        notify(kOutgoing, QStringLiteral("00174915"), QStringLiteral("311"), QStringLiteral("411"), QStringLiteral("3MW"),
               QStringLiteral("4SW"));
    }

    ~RoomTransferNoticesTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::unregisterStandInProcedure(kAdmRoomTransfer);
    }

    void notify(const QString &idNum, const QString &hospNum, const QString &from, const QString &to,
                const QString &fromStation, const QString &toStation)
    {
        db.insert(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("HospNum"), hospNum},
                              {QStringLiteral("OriginalRoomID"), from}, {QStringLiteral("DestinationRoomID"), to},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 09:10:00")},
                              {QStringLiteral("UserID"), QStringLiteral("ADM0031")},
                              {QStringLiteral("StationID"), fromStation},
                              {QStringLiteral("DestinationStationID"), toStation}});
    }

    /// The notification's status and who settled it: "C 10231", "R 10231", " ".
    QString settled(const QString &idNum)
    {
        const db::Recordset row =
            db.rows(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"), QStringLiteral("IDNum = ?"), {idNum});
        return row.text(QStringLiteral("RecordStatus")) + u' ' + row.text(QStringLiteral("ConfirmedBy"));
    }

    QString room(const QString &idNum)
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {idNum})
            .text(QStringLiteral("RoomID"));
    }

    /// Shows the list modally with `showType` and lets `act` work on it.
    void openList(qint16 showType, const std::function<void(frmProcessNotification &)> &act)
    {
        script.onModal(QStringLiteral("frmProcessNotification"),
                       [&](QDialog &form) { act(static_cast<frmProcessNotification &>(form)); });
        frmProcessNotification &list = ui::form<frmProcessNotification>();
        list.setShowType(showType);
        ui::showModal(list);
    }

    void openPending(const std::function<void(frmNotificationOfRoomTransfer &)> &act)
    {
        script.onModal(QStringLiteral("frmNotificationOfRoomTransfer"),
                       [&](QDialog &form) { act(static_cast<frmNotificationOfRoomTransfer &>(form)); });
        ui::showModal(ui::form<frmNotificationOfRoomTransfer>());
    }

    /// A real click of the nurse on a cell of the grid.
    static void clickRow(ui::FlexGrid &grid, int row)
    {
        QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 1));
    }

    /// Revoke, Confirm, the panel and its boxes: "R1 C0 panel VANCE|00313441|...".
    static QString state(const frmProcessNotification &list)
    {
        QStringList boxes;
        for (const QLineEdit *box : list.txtInfo)
            boxes << box->text();
        return QStringLiteral("R%1 C%2 %3 %4")
            .arg(int(list.cmdOption[0]->isEnabled()))
            .arg(int(list.cmdConfirm->isEnabled()))
            .arg(list.pctDetails->isVisible() ? QStringLiteral("panel") : QStringLiteral("-"))
            .arg(boxes.join(u'|'));
    }

    /// Sets the time of the move on the panel's picker.
    static void pickTime(frmProcessNotification &list, const QTime &time)
    {
        list.dtpTime->setValue(QDateTime(list.dtpTime->Value().date(), time));
    }

    /// The list of `showType` opened afresh for each step of a sweep, with
    /// `sweptList` pointing at it meanwhile.
    void inSweptList(qint16 showType, const std::function<void()> &step)
    {
        openList(showType, [&](frmProcessNotification &opened) {
            sweptList = &opened;
            step();
            if (opened.isVisible())
                testsupport::closeUnasked(opened);
        });
        ui::unload<frmProcessNotification>();
        sweptList = nullptr;
    }

    /// The receiving station confirms VANCE's move at hospital `client`
    /// (the time picked: 9:45), from the notice waiting and her in 404.
    testsupport::SaveSweepKind confirmationSweep(const QString &client)
    {
        modStart::ClientName = client;
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Room transfer confirmed at ") + client;
        kind.inWindow = [this](const std::function<void()> &step) {
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ConfirmedBy = NULL"));
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '404' WHERE IDNum = ?"), {kIncoming});
            db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbAdmRoomTransfer"));
            inSweptList(1, step);
        };
        const auto panelOpen = [this] { return sweptList && sweptList->isVisible() && sweptList->pctDetails->isVisible(); };
        kind.fill = [this, panelOpen] {
            if (!sweptList || !sweptList->isVisible())
                return;
            if (!panelOpen()) {
                clickRow(*sweptList->mshflexnotification, 1);
                sweptList->cmdConfirm->click();
            }
            pickTime(*sweptList, QTime(9, 45));
        };
        kind.clickSave = [this, panelOpen] {
            if (panelOpen())
                sweptList->cmdSave[0]->click();
        };
        kind.answer = [](const ui::ShownDialog &box) {
            return box.text.startsWith(QLatin1String("Are you sure")) ? int(ui::vbYes) : 0;
        };
        kind.written = [this] {
            return db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kIncoming})
                   + db.count(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                              QStringLiteral("IDNum = ? AND RecordStatus = 'C'"), {kIncoming})
                   + db.count(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ? AND RoomID = '312'"), {kIncoming});
        };
        kind.typingKept = [this, panelOpen] { return panelOpen() && sweptList->dtpTime->Value().time() == QTime(9, 45); };
        return kind;
    }

    /// The sending station revokes KENDRICK's notice at hospital `client`,
    /// from the notice waiting.
    testsupport::SaveSweepKind revocationSweep(const QString &client)
    {
        modStart::ClientName = client;
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Room transfer revoked at ") + client;
        kind.inWindow = [this](const std::function<void()> &step) {
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ConfirmedBy = NULL"));
            inSweptList(2, step);
        };
        const auto listed = [this] {
            return sweptList && sweptList->isVisible() && sweptList->mshflexnotification->isEnabled()
                   && sweptList->mshflexnotification->TextMatrix(1, 3) == kOutgoing;
        };
        kind.fill = [this, listed] {
            if (listed())
                clickRow(*sweptList->mshflexnotification, 1);
        };
        kind.clickSave = [this, listed] {
            if (listed())
                sweptList->cmdOption[0]->click();
        };
        kind.answer = [](const ui::ShownDialog &box) {
            return box.text.startsWith(QLatin1String("Are you sure")) ? int(ui::vbYes) : 0;
        };
        kind.written = [this] {
            return db.count(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"), QStringLiteral("IDNum = ? AND RecordStatus = 'R'"),
                            {kOutgoing});
        };
        kind.typingKept = [this, listed] { return listed() && sweptList->cmdOption[0]->isEnabled(); };
        return kind;
    }

    frmProcessNotification *sweptList = nullptr;
    ui::DialogScript script;
    QString nurse = QStringLiteral("10231");
    int validations = 0;
    /// Answers the nurse's signature as the case's nurse (none: abandoned).
    testsupport::Signature signature{[this](bool) {
        ++validations;
        return testsupport::Signature::signerOf(nurse);
    }};
};

const QString kVanceBoxes = QStringLiteral("VANCE, ADELINE FAYE|00313441|2610548|404|4SW|312|3MW");
const QString kEmptyBoxes = QStringLiteral("||||||");

// The buttons and the panel at each step of a notice's handling, in both modes.
TEST_F(RoomTransferNoticesTest, ButtonsAndPanelFollowEachStep)
{
    openList(1, [&](frmProcessNotification &list) {
        EXPECT_EQ(state(list), QStringLiteral("R0 C0 - ") + kEmptyBoxes) << "loaded";
        EXPECT_EQ(list.mshflexnotification->TextMatrix(1, 3), kIncoming);
        EXPECT_EQ(list.mshflexnotification->ColWidth(11), 1);
        clickRow(*list.mshflexnotification, 1);
        EXPECT_EQ(state(list), QStringLiteral("R1 C1 - ") + kVanceBoxes) << "row clicked";
        list.cmdConfirm->click();
        EXPECT_EQ(state(list), QStringLiteral("R0 C0 panel ") + kVanceBoxes) << "confirm pressed";
        list.cmdSave[1]->click();
        EXPECT_EQ(state(list), QStringLiteral("R0 C0 - ") + kEmptyBoxes) << "cancel pressed";
        clickRow(*list.mshflexnotification, 1);
        list.cmdConfirm->click();
        script.answer(ui::vbYes).answer(ui::vbOK);
        list.cmdSave[0]->click();
        EXPECT_FALSE(list.isVisible()) << "a confirmation closes the list";
    });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are you sure you want to confirm this transfer?"),
                                              QStringLiteral("Patient successfully transfered to 312")}));
    EXPECT_EQ(settled(kIncoming), QStringLiteral("C 10231"));

    openList(2, [&](frmProcessNotification &list) {
        EXPECT_EQ(list.mshflexnotification->TextMatrix(1, 3), kOutgoing);
        clickRow(*list.mshflexnotification, 1);
        EXPECT_EQ(state(list), QStringLiteral("R1 C0 - ") + kEmptyBoxes) << "row clicked, mode 2";
    });
}

// A transfer time picked in the open confirmation and not saved is asked
// about at Close, Escape and the window's X: No keeps the panel and the
// time. The panel left as it opened, or cancelled, holds nothing to lose.
TEST_F(RoomTransferNoticesTest, APickedTransferTimeIsAskedAboutEveryWayOut)
{
    using W = frmProcessNotification;
    const testsupport::LeaveCase<W> window{
        [&](const std::function<void(W &)> &step) {
            openList(1, [&](W &list) {
                clickRow(*list.mshflexnotification, 1);
                list.cmdConfirm->click();
                step(list);
                if (list.isVisible())
                    testsupport::closeUnasked(list);
            });
        },
        [](W &list) { pickTime(list, QTime(9, 45)); },
        [](W &list) { return list.pctDetails->isVisible() && list.dtpTime->Value().time() == QTime(9, 45); },
        QStringLiteral("You have unsaved entry.  Do you wish to exit?")};
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<W>(
        script, window,
        {testsupport::closeButton<W>([](W &list) { return list.cmdOption[1]; }),
         testsupport::escapeIn<W>([](W &list) { return list.dtpTime; }), testsupport::windowX<W>()});

    // The panel's own Cancel asks as Close and Escape do; once cancelled,
    // the list leaves unasked.
    testsupport::expectEveryStepAsksOverTypedWork<W>(
        script, window, {{"the panel's Cancel", [](W &list) { list.cmdSave[1]->click(); }, window.question}});
    script.clearShown();
    openList(1, [&](W &list) {
        clickRow(*list.mshflexnotification, 1);
        list.cmdConfirm->click();
        pickTime(list, QTime(9, 45));
        script.answer(ui::vbYes);
        list.cmdSave[1]->click();
        EXPECT_TRUE(list.pctDetails->isHidden());
        list.cmdOption[1]->click();
        EXPECT_FALSE(list.isVisible()) << "a cancelled confirmation leaves unasked";
    });
    EXPECT_EQ(script.messages(), QStringList{window.question});
    EXPECT_EQ(settled(kIncoming), QStringLiteral(" ")) << "nothing was confirmed";
}

// "Patient successfully transfered to 312" is true: the confirmation moved
// her, recorded the move, freed her old room's bed and took the new one;
// 312 reads occupied once its beds are all taken. A revocation moves nobody.
TEST_F(RoomTransferNoticesTest, AConfirmationMovesThePatientAndTheBeds)
{
    const auto roomRow = [this](const char *roomId) {
        return db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), QStringLiteral("RoomID = ?"), {QString::fromLatin1(roomId)});
    };
    const auto patientsIn = [this](const char *roomId) {
        return db.count(QStringLiteral("PATIENT_DATA..tbPatient"),
                        QStringLiteral("RoomID = '%1' AND DcrDate IS NULL").arg(QLatin1String(roomId)));
    };
    // 312 has one bed left for her.
    const int before = patientsIn("312");
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = ?, RoomStatusID = 1 WHERE RoomID = '312'"), {before + 1});
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 2 WHERE RoomID = '404'"));
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RoomRate = 1200 WHERE IDNum = ?"), {kIncoming});
    openList(1, [&](frmProcessNotification &list) {
        clickRow(*list.mshflexnotification, 1);
        list.cmdConfirm->click();
        script.answer(ui::vbYes).answer(ui::vbOK);
        list.cmdSave[0]->click();
    });
    EXPECT_EQ(script.messages().last(), QStringLiteral("Patient successfully transfered to 312"));
    EXPECT_EQ(room(kIncoming), QStringLiteral("312"));
    EXPECT_EQ(patientsIn("312"), before + 1);
    EXPECT_EQ(patientsIn("404"), 0);
    EXPECT_EQ(roomRow("312").text(QStringLiteral("RoomStatusID")), QStringLiteral("2"));
    EXPECT_EQ(roomRow("404").text(QStringLiteral("RoomStatusID")), QStringLiteral("1"));
    const db::Recordset moved =
        db.rows(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kIncoming});
    ASSERT_EQ(moved.recordCount(), 1);
    EXPECT_EQ((QStringList{moved.text(QStringLiteral("OldRoomID")), moved.text(QStringLiteral("RoomID")),
                           moved.text(QStringLiteral("UserID"))}),
              (QStringList{QStringLiteral("404"), QStringLiteral("312"), QStringLiteral("10231")}));
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {kIncoming})
                  .text(QStringLiteral("RoomRate")),
              QStringLiteral("1200"));

    // The same notice settled again (another station's list read before)
    // moves her nowhere, and says it was settled already.
    script.clearShown();
    script.answer(ui::vbOK);
    QWidget otherList;
    ui::WindowWork otherListsWork(&otherList);
    const ui::WindowWork::Save settle = otherListsWork.declareSave(modStart::kSettleRoomTransfer);
    EXPECT_FALSE(modStart::SettleRoomTransfer(settle, modStart::RoomTransfer{QStringLiteral("00313441"), kIncoming, QStringLiteral("404"),
                                                        QStringLiteral("312"), db.rows(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                                                                                       QStringLiteral("IDNum = ?"), {kIncoming}).field(QStringLiteral("TransNum"))},
                                 modStart::TransferAction::Confirm, QStringLiteral("10231")));
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = '2610548'")), 1);
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("This room transfer was already confirmed at another station. Nothing was changed.")});

    // A revocation leaves KENDRICK where he is.
    const QString kendricksRoom = room(kOutgoing);
    modStart::StationID = QStringLiteral("4SW");
    openList(1, [&](frmProcessNotification &list) {
        clickRow(*list.mshflexnotification, 1);
        script.answer(ui::vbYes).answer(ui::vbOK);
        list.cmdOption[0]->click();
    });
    EXPECT_EQ(settled(kOutgoing), QStringLiteral("R 10231"));
    EXPECT_EQ(room(kOutgoing), kendricksRoom);
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = '2610541'")), 0);
}

// 312 had a bed left for VANCE when the surgical ward sent her, and BALDWIN
// took it before 3MW confirmed: the confirmation is refused in words that
// name the room, and nothing moves. She stays in 404, 312 keeps as many
// patients as beds, and the notice still waits in the list.
TEST_F(RoomTransferNoticesTest, AConfirmationIntoARoomFilledMeanwhileMovesNobody)
{
    const QString baldwin = QStringLiteral("2610481");
    const auto patientsIn = [this](const QString &roomId) {
        return db.count(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("RoomID = ? AND DcrDate IS NULL"), {roomId});
    };
    const auto roomStatus = [this](const QString &roomId) {
        return db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), QStringLiteral("RoomID = ?"), {roomId})
            .text(QStringLiteral("RoomStatusID"));
    };
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = ?, RoomStatusID = 1 WHERE RoomID = '312'"),
            {patientsIn(QStringLiteral("312")) + 1});
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 2 WHERE RoomID = '404'"));
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '312' WHERE IDNum = ?"), {baldwin});
    const int in312 = patientsIn(QStringLiteral("312"));
    const int in404 = patientsIn(QStringLiteral("404"));

    bool listOpen = false;
    QString after;
    openList(1, [&](frmProcessNotification &list) {
        clickRow(*list.mshflexnotification, 1);
        list.cmdConfirm->click();
        script.answer(ui::vbYes).answer(ui::vbOK);
        list.cmdSave[0]->click();
        listOpen = list.isVisible();
        after = state(list);
        EXPECT_EQ(list.mshflexnotification->TextMatrix(1, 3), kIncoming) << "the notice is still listed";
    });

    const QString refusal = QStringLiteral(
        "Room 312 has no vacant bed left. The room transfer was not confirmed: the patient stays in room 404 and the "
        "transfer stays pending.\r\n\r\nPlease call Admitting department.");
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("Are you sure you want to confirm this transfer?"), refusal}));
    EXPECT_EQ(script.shown().last().icon, ui::vbExclamation);
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
    EXPECT_TRUE(listOpen);
    EXPECT_EQ(after, QStringLiteral("R0 C0 - ") + kEmptyBoxes) << "the panel closes as Cancel closes it";

    EXPECT_EQ(room(kIncoming), QStringLiteral("404"));
    EXPECT_EQ(patientsIn(QStringLiteral("312")), in312);
    EXPECT_EQ(patientsIn(QStringLiteral("404")), in404);
    EXPECT_EQ(roomStatus(QStringLiteral("404")), QStringLiteral("2"));
    EXPECT_EQ(settled(kIncoming), QStringLiteral(" "));
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kIncoming}), 0);

    // Once BALDWIN's bed is free again, the same notice moves her.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '302' WHERE IDNum = ?"), {baldwin});
    script.clearShown();
    openList(1, [&](frmProcessNotification &list) {
        clickRow(*list.mshflexnotification, 1);
        list.cmdConfirm->click();
        script.answer(ui::vbYes).answer(ui::vbOK);
        list.cmdSave[0]->click();
    });
    EXPECT_EQ(script.messages().last(), QStringLiteral("Patient successfully transfered to 312"));
    EXPECT_EQ(room(kIncoming), QStringLiteral("312"));
    EXPECT_EQ(settled(kIncoming), QStringLiteral("C 10231"));
}

// What a confirmation read before its save (the notice waiting, a bed left in
// 312) changes before the save runs: another station revokes the notice, or
// BALDWIN takes the last bed. The save asks again under its locks and is
// refused in the words a change seen at once gets; nothing moves.
TEST_F(RoomTransferNoticesTest, AChangeBetweenTheReadAndTheSaveRefusesTheConfirmation)
{
    const QString baldwin = QStringLiteral("2610481");
    const auto patientsIn = [this](const QString &roomId) {
        return db.count(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("RoomID = ? AND DcrDate IS NULL"), {roomId});
    };
    struct Change
    {
        const char *name;
        QString sql;
        QVariantList values;
        QString told;
        QString settledAfter;
    };
    const Change changes[] = {
        {"revoked elsewhere",
         QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = 'R', ConfirmedBy = '10456' "
                        "WHERE IDNum = ?"),
         {kIncoming}, QStringLiteral("This room transfer was already revoked at another station. Nothing was changed."),
         QStringLiteral("R 10456")},
        {"last bed taken", QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '312' WHERE IDNum = ?"), {baldwin},
         QStringLiteral("Room 312 has no vacant bed left. The room transfer was not confirmed: the patient stays in room 404 and "
                        "the transfer stays pending.\r\n\r\nPlease call Admitting department."),
         QStringLiteral(" ")},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ConfirmedBy = NULL"));
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '302' WHERE IDNum = ?"), {baldwin});
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = ?, RoomStatusID = 1 WHERE RoomID = '312'"),
                {patientsIn(QStringLiteral("312")) + 1});
        const int in312 = patientsIn(QStringLiteral("312"));
        script.clearShown();
        bool planted = false;
        openList(1, [&](frmProcessNotification &list) {
            clickRow(*list.mshflexnotification, 1);
            list.cmdConfirm->click();
            script.answer(ui::vbYes).answer(ui::vbOK);
            // Made as the save begins: after its reads, before its checks.
            db::setStatementTap(db.connection(), [&](const QString &text) {
                if (planted || !text.trimmed().startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive))
                    return;
                planted = true;
                db.exec(change.sql, change.values);
            });
            list.cmdSave[0]->click();
            db::setStatementTap(db.connection(), nullptr);
        });
        EXPECT_TRUE(planted);
        EXPECT_EQ(script.messages().last(), change.told);
        for (const QString &message : script.messages())
            EXPECT_FALSE(message.contains(QStringLiteral("successfully"))) << message.toStdString();
        EXPECT_EQ(room(kIncoming), QStringLiteral("404"));
        EXPECT_EQ(settled(kIncoming), change.settledAfter);
        EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kIncoming}), 0);
        EXPECT_EQ(patientsIn(QStringLiteral("312")), in312 + (QLatin1String(change.name) == QLatin1String("last bed taken") ? 1 : 0));
    }
}

// The mode decides the caption and what the station procedure is asked for;
// ShowType left at 0 lists the transfers sent to other stations. A station
// without notifications gets a disabled grid under the same caption.
TEST_F(RoomTransferNoticesTest, ShowTypeChoosesCaptionAndRows)
{
    struct Case
    {
        qint16 showType;
        const char *station;
        const char *caption;
        const char *firstAdmission; // "" when the list is empty
    };
    const Case cases[] = {
        {1, "3MW", "List of Pending Request of Notifications for Room Transfer ( From Other Stations )", "2610548"},
        {2, "3MW", "List of Notifications for Room Transfer to Other Stations", "2610541"},
        {0, "3MW", "List of Notifications for Room Transfer to Other Stations", "2610541"},
        {7, "4SW", "List of Notifications for Room Transfer to Other Stations", "2610548"},
        {1, "5PW", "List of Pending Request of Notifications for Room Transfer ( From Other Stations )", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.showType) + c.station);
        modStart::StationID = QString::fromLatin1(c.station);
        openList(c.showType, [&](frmProcessNotification &list) {
            EXPECT_EQ(list.windowTitle(), QString::fromLatin1(c.caption));
            EXPECT_EQ(list.mshflexnotification->Rows(), 2);
            EXPECT_EQ(list.mshflexnotification->TextMatrix(1, 3), QString::fromLatin1(c.firstAdmission));
            EXPECT_EQ(list.mshflexnotification->isEnabled(), *c.firstAdmission != '\0');
            EXPECT_EQ(list.mshflexnotification->TextMatrix(0, 1).trimmed(), QStringLiteral("Patient Name"));
        });
        ui::unload<frmProcessNotification>();
    }
}

// At ZORV the nurse is told to check the time; a time not later than the
// admission's last transfer is refused and nothing is written, the panel
// staying open; otherwise the notification is confirmed and the admission
// moved at the server's date and the picked time.
TEST_F(RoomTransferNoticesTest, ZorvTransferTimeMustFollowTheLastTransfer)
{
    struct Case
    {
        const char *name;
        const char *previous; // "" for none
        bool refused;
    };
    const Case cases[] = {
        {"earlier", "2026-12-12 09:29:59", false},
        {"equal", "2026-12-12 09:30:00", true},
        {"later", "2026-12-12 09:30:01", true},
        {"none", "", false},
    };
    modStart::ClientName = QStringLiteral("ZORV");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ConfirmedBy = NULL"));
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '404', RoomRate = 2200 WHERE IDNum = ?"), {kIncoming});
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbAdmRoomTransfer"));
        if (*c.previous)
            db.insert(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"),
                      QVariantMap{{QStringLiteral("IDNum"), kIncoming}, {QStringLiteral("TransferDate"), QString::fromLatin1(c.previous)},
                                  {QStringLiteral("RoomID"), QStringLiteral("404")}});
        script.clearShown();
        bool openAfter = false;
        QString after;
        openList(1, [&](frmProcessNotification &list) {
            clickRow(*list.mshflexnotification, 1);
            list.cmdConfirm->click();
            pickTime(list, QTime(9, 30));
            script.answer(ui::vbOK).answer(ui::vbYes).answer(ui::vbOK);
            list.cmdSave[0]->click();
            openAfter = list.isVisible();
            after = state(list);
            EXPECT_TRUE(list.dtpTime->isEnabled());
            // A refused time stays picked: the case puts the list away unasked.
            if (list.isVisible())
                testsupport::closeUnasked(list);
        });
        EXPECT_EQ(script.messages().first(), QStringLiteral("Please verify that the transfer time entered is correct. "
                                                            "This is required for accurate patient's billing."));
        if (c.refused) {
            EXPECT_TRUE(openAfter);
            EXPECT_EQ(after, QStringLiteral("R0 C0 panel ") + kVanceBoxes);
            EXPECT_EQ(script.messages().last(),
                      QStringLiteral("Invalid transfer time. Records indicate that this patient has previous room transfer at ") +
                          QLocale::c().toString(QDateTime::fromString(QString::fromLatin1(c.previous), QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                                QStringLiteral("MM/dd/yyyy hh:mm:ss AP")));
            EXPECT_EQ(script.shown().last().icon, ui::vbCritical);
            EXPECT_EQ(settled(kIncoming), QStringLiteral(" "));
            EXPECT_EQ(room(kIncoming), QStringLiteral("404"));
        } else {
            EXPECT_FALSE(openAfter);
            EXPECT_EQ(script.messages().last(), QStringLiteral("Patient successfully transfered to 312"));
            EXPECT_EQ(settled(kIncoming), QStringLiteral("C 10231"));
            EXPECT_EQ(room(kIncoming), QStringLiteral("312"));
            const db::Recordset moved = db.rows(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"),
                                                QStringLiteral("IDNum = ? AND RoomID = '312'"), {kIncoming});
            ASSERT_EQ(moved.recordCount(), 1);
            EXPECT_EQ(testsupport::storedText(moved.field(QStringLiteral("TransferDate"))), QStringLiteral("2026-12-12 09:30:00"));
            EXPECT_EQ(moved.text(QStringLiteral("UserID")), QStringLiteral("10231"));
            // No rate sent: the admission pays the new room's own.
            EXPECT_TRUE(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {kIncoming})
                            .field(QStringLiteral("RoomRate")).isNull());
        }
    }
}

// The ZORV confirmation and the admission's move are one: when the move
// fails the notification stays pending, the patient in the old room, and the
// panel open for another try.
TEST_F(RoomTransferNoticesTest, AZorvConfirmationWhoseMoveFailsLeavesBothRowsUnchanged)
{
    modStart::ClientName = QStringLiteral("ZORV");
    db::registerStandInProcedure(
        kAdmRoomTransfer,
        [](db::StandInSession &, const QVariantList &) -> db::Recordset {
            throw db::DbError(QStringLiteral("Lock request time out period exceeded."), QStringLiteral("EXEC"));
        },
        7);
    openList(1, [&](frmProcessNotification &list) {
        clickRow(*list.mshflexnotification, 1);
        list.cmdConfirm->click();
        pickTime(list, QTime(9, 45));
        script.answer(ui::vbOK).answer(ui::vbYes).answer(ui::vbOK);
        list.cmdSave[0]->click();
        EXPECT_TRUE(list.isVisible());
        EXPECT_TRUE(list.pctDetails->isVisible());
        // The time stays picked for another try: the case puts the list away unasked.
        testsupport::closeUnasked(list);
    });
    EXPECT_TRUE(script.messages().last().startsWith(QStringLiteral("Lock request time out period exceeded.")))
        << script.messages().last().toStdString();
    EXPECT_EQ(settled(kIncoming), QStringLiteral(" "));
    EXPECT_EQ(room(kIncoming), QStringLiteral("404"));
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kIncoming}), 0);
}

// At hospital ZORV too, a confirmation into a room whose beds are all taken
// is refused with the room's name, and nobody moves.
TEST_F(RoomTransferNoticesTest, AZorvConfirmationIntoAFullRoomMovesNobody)
{
    modStart::ClientName = QStringLiteral("ZORV");
    const int in312 = db.count(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("RoomID = '312' AND DcrDate IS NULL"));
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = ? WHERE RoomID = '312'"), {in312});
    openList(1, [&](frmProcessNotification &list) {
        clickRow(*list.mshflexnotification, 1);
        list.cmdConfirm->click();
        pickTime(list, QTime(9, 45));
        script.answer(ui::vbOK).answer(ui::vbYes).answer(ui::vbOK);
        list.cmdSave[0]->click();
        EXPECT_EQ(list.mshflexnotification->TextMatrix(1, 3), kIncoming) << "the notice is still listed";
    });
    EXPECT_EQ(script.messages().last(),
              QStringLiteral("Room 312 has no vacant bed left. The room transfer was not confirmed: the patient stays in room "
                             "404 and the transfer stays pending.\r\n\r\nPlease call Admitting department."));
    EXPECT_EQ(script.shown().last().icon, ui::vbExclamation);
    EXPECT_EQ(room(kIncoming), QStringLiteral("404"));
    EXPECT_EQ(settled(kIncoming), QStringLiteral(" "));
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kIncoming}), 0);
}

// A notice another station settled while this one had it open is told as
// settled already, never as this station's confirmation, and nothing moves.
TEST_F(RoomTransferNoticesTest, ANoticeSettledElsewhereMeanwhileIsToldSo)
{
    for (const char *client : {"", "ZORV"}) {
        SCOPED_TRACE(client);
        modStart::ClientName = QLatin1String(client);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ConfirmedBy = NULL"));
        script.clearShown();
        openList(1, [&](frmProcessNotification &list) {
            clickRow(*list.mshflexnotification, 1);
            list.cmdConfirm->click();
            pickTime(list, QTime(9, 45));
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = 'R', "
                                   "ConfirmedBy = '10456' WHERE IDNum = ?"),
                    {kIncoming});
            if (*client)
                script.answer(ui::vbOK);
            script.answer(ui::vbYes).answer(ui::vbOK);
            list.cmdSave[0]->click();
        });
        EXPECT_EQ(script.messages().last(),
                  QStringLiteral("This room transfer was already revoked at another station. Nothing was changed."));
        for (const QString &message : script.messages())
            EXPECT_FALSE(message.contains(QStringLiteral("successfully"))) << message.toStdString();
        EXPECT_EQ(room(kIncoming), QStringLiteral("404"));
        EXPECT_EQ(settled(kIncoming), QStringLiteral("R 10456"));
        EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kIncoming}), 0);
    }
}

// Revoking from either list: the validation and the question in each list's
// order, the procedure of the hospital, the message, and the reload.
TEST_F(RoomTransferNoticesTest, RevokeSettlesTheChosenRowAndReloads)
{
    struct Case
    {
        const char *name;
        bool zorv;
        bool pendingList; // frmNotificationOfRoomTransfer
    };
    const Case cases[] = {
        {"other hospitals", false, false},
        {"ZORV", true, false},
        {"ZORV pending list", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ConfirmedBy = NULL"));
        modStart::ClientName = c.zorv ? QStringLiteral("ZORV") : QStringLiteral("DEMO");
        script.clearShown();
        validations = 0;
        int rowsAfter = -1;
        bool revokeAfter = true;
        const auto act = [&](ui::FlexGrid &grid, QPushButton &revoke) {
            EXPECT_EQ(grid.TextMatrix(1, 3), kOutgoing);
            EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("O'BRIEN, SYLVIA NORA"));
            clickRow(grid, 1);
            script.answer(ui::vbYes);
            if (!c.pendingList)
                script.answer(ui::vbOK);
            revoke.click();
            EXPECT_EQ(grid.chosenRow(), -1) << "her notice gone from the list read again, none is chosen";
            rowsAfter = grid.isEnabled() ? grid.Rows() - 1 : 0;
            revokeAfter = revoke.isEnabled();
        };
        if (c.pendingList)
            openPending([&](frmNotificationOfRoomTransfer &list) { act(*list.mshflexnotification, *list.cmdOption[0]); });
        else
            openList(2, [&](frmProcessNotification &list) { act(*list.mshflexnotification, *list.cmdOption[0]); });
        ui::Forms::unloadAll();
        EXPECT_EQ(validations, 1);
        EXPECT_EQ(settled(kOutgoing), QStringLiteral("R 10231"));
        EXPECT_EQ(settled(kIncoming), QStringLiteral(" "));
        EXPECT_EQ(rowsAfter, 0) << "reloaded without the revoked row";
        EXPECT_FALSE(revokeAfter);
        const QStringList told = c.pendingList ? QStringList{QStringLiteral("Are you sure you want to revoke this notification?")}
                                               : QStringList{QStringLiteral("Are you sure you want to revoke this notification?"),
                                                             QStringLiteral("Successfully revoked the room transfer of O'BRIEN, SYLVIA NORA")};
        EXPECT_EQ(script.messages(), told);
    }
}

// An abandoned validation writes nothing. The confirmation's panel stays
// open; a revocation in frmProcessNotification leaves the list as it was
// (no reload: Revoke stays enabled), while frmNotificationOfRoomTransfer
// reloads after its question whatever the answers.
TEST_F(RoomTransferNoticesTest, AbandonedValidationWritesNothing)
{
    nurse.clear();
    modStart::ClientName = QStringLiteral("ZORV");
    openList(1, [&](frmProcessNotification &list) {
        clickRow(*list.mshflexnotification, 1);
        list.cmdConfirm->click();
        list.cmdSave[0]->click();
        EXPECT_EQ(state(list), QStringLiteral("R0 C0 panel ") + kVanceBoxes);
        list.cmdSave[1]->click();
        clickRow(*list.mshflexnotification, 1);
        list.cmdOption[0]->click();
        EXPECT_EQ(state(list), QStringLiteral("R1 C1 - ") + kVanceBoxes) << "not reloaded";
    });
    EXPECT_EQ(validations, 2);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();

    for (const int answer : {ui::vbYes, ui::vbNo}) {
        openPending([&](frmNotificationOfRoomTransfer &list) {
            clickRow(*list.mshflexnotification, 1);
            EXPECT_TRUE(list.cmdOption[0]->isEnabled());
            script.answer(answer);
            list.cmdOption[0]->click();
            // Read again, her notification (still waiting) stays chosen.
            EXPECT_TRUE(list.cmdOption[0]->isEnabled()) << "reloaded";
            EXPECT_EQ(list.mshflexnotification->chosenRow(), 1);
            EXPECT_EQ(list.mshflexnotification->TextMatrix(1, 3), kOutgoing);
        });
    }
    EXPECT_EQ(validations, 3) << "No asks for no validation";
    EXPECT_EQ(settled(kIncoming), QStringLiteral(" "));
    EXPECT_EQ(settled(kOutgoing), QStringLiteral(" "));
}

// A confirmation made while the database fails under it: VANCE moved to 312
// and the notice confirmed once, or neither, with the panel still open for
// Save. Each step starts with her in 404 and the notice waiting.
TEST_F(RoomTransferNoticesTest, AConfirmationIsToldAsItEndedAndMadeOnce)
{
    testsupport::SaveSweepKind kind = confirmationSweep(QStringLiteral("DEMO"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The same at ZORV, where the confirmation also moves the admission at the
// time picked.
TEST_F(RoomTransferNoticesTest, AZorvConfirmationIsToldAsItEndedAndMadeOnce)
{
    testsupport::SaveSweepKind kind = confirmationSweep(QStringLiteral("ZORV"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The sending station's revocation made while the database fails under it:
// KENDRICK's notice revoked once, or still listed for Revoke. Each step
// starts with it waiting.
TEST_F(RoomTransferNoticesTest, ARevocationIsToldAsItEndedAndMadeOnce)
{
    testsupport::SaveSweepKind kind = revocationSweep(QStringLiteral("DEMO"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The same at ZORV, through the hospital's own revocation.
TEST_F(RoomTransferNoticesTest, AZorvRevocationIsToldAsItEndedAndMadeOnce)
{
    testsupport::SaveSweepKind kind = revocationSweep(QStringLiteral("ZORV"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A notice the list still shows after this station revoked it (its list
// could not be read again) is told as settled, and not revoked twice.
TEST_F(RoomTransferNoticesTest, ARevocationOverANoticeSettledMeanwhileIsToldSo)
{
    for (const char *client : {"DEMO", "ZORV"}) {
        SCOPED_TRACE(client);
        modStart::ClientName = QLatin1String(client);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, ConfirmedBy = NULL"));
        script.clearShown();
        openList(2, [&](frmProcessNotification &list) {
            clickRow(*list.mshflexnotification, 1);
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = 'R', "
                                   "ConfirmedBy = '10456' WHERE IDNum = ?"),
                    {kOutgoing});
            script.answer(ui::vbYes).answer(ui::vbOK);
            list.cmdOption[0]->click();
        });
        EXPECT_EQ(script.messages().value(1),
                  QStringLiteral("This room transfer was already revoked at another station. Nothing was changed."))
            << script.messages().join(u'|').toStdString();
        EXPECT_EQ(settled(kOutgoing), QStringLiteral("R 10456"));
        ui::Forms::unloadAll();
    }
}

} // namespace

namespace {

// Her confirmation whose answer was lost on its way back (its COMMIT went
// through), pressed again: the transfer is found confirmed, and she is told
// the confirmation was her own, not another station's. VANCE moved once.
TEST_F(RoomTransferNoticesTest, HerConfirmationPressedAgainAfterItsAnswerWasLostIsToldAsHers)
{
    QWidget list;
    ui::WindowWork listsWork(&list);
    const ui::WindowWork::Save settle = listsWork.declareSave(modStart::kSettleRoomTransfer);
    const modStart::RoomTransfer transfer{
        QStringLiteral("00313441"), kIncoming, QStringLiteral("404"), QStringLiteral("312"),
        db.rows(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"), QStringLiteral("IDNum = ?"), {kIncoming})
            .field(QStringLiteral("TransNum"))};
    bool threw = false;
    {
        // The COMMIT of the confirmation's own save, after the patient's move.
        bool moved = false;
        int lost = 0;
        db::setStatementTap(db.connection(), [&](const QString &text) {
            if (text.contains(QLatin1String("tbAdmRoomTransfer")))
                moved = true;
            else if (moved && lost == 0 && text.startsWith(QLatin1String("COMMIT"))) {
                ++lost;
                db::setPlannedFault(db.connection(), db::FaultKind::AnswerLost, 1);
            }
        });
        try {
            (void)modStart::SettleRoomTransfer(settle, transfer, modStart::TransferAction::Confirm, QStringLiteral("10231"));
        } catch (const db::DbError &error) {
            threw = error.fault() == db::DbError::Fault::CommitInDoubt;
        }
        db::setStatementTap(db.connection(), nullptr);
        db::clearPlannedFault(db.connection());
        EXPECT_EQ(lost, 1);
    }
    ASSERT_TRUE(threw) << "the answer of its COMMIT lost";
    ASSERT_EQ(settled(kIncoming), QStringLiteral("C 10231"));
    script.clearShown();
    script.answer(ui::vbOK);
    EXPECT_FALSE(modStart::SettleRoomTransfer(settle, transfer, modStart::TransferAction::Confirm, QStringLiteral("10231")));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Your earlier confirmation of this room transfer was saved; its "
                                                            "answer was lost on the way back. Nothing more was changed.")});
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kIncoming}), 1);
}

} // namespace
