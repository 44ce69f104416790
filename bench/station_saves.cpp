// The station's own saves, each through its window as the nurse makes it
// (the row chosen, the button pressed, the signature answered by the test
// stub, the messages by script): a room transfer from another ward confirmed
// (the patient moved, the beds taken and freed) and one revoked (the list
// read again), a room's status updated, a patient referred to the medical
// social service, a laboratory result and a revoked request acknowledged,
// and the control panel's switches saved. Each on a hospital of 2,000 and of
// 200,000 admissions whose discharged patients left their transfers,
// referrals, notices and logs behind, so a save that reads more than its own
// rows grows with the hospital. Also the user logs of one nurse printed (to
// a file) with 200 and 400 lines of the day: twice the lines must cost at
// most 2.2 times as much. Reports the time and the statements each gives the
// database.

#include "BenchHospital.h"
#include "BenchLoop.h"
#include "FormBench.h"

#include "platform/db/Connection.h"
#include "platform/report/ReportOutput.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "results/frmForLabRelease.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "station/frmControlPanel.h"
#include "station/frmMSSReferral.h"
#include "station/frmProcessNotification.h"
#include "station/frmRevokedRequests.h"
#include "station/frmUpdateRoom.h"
#include "station/frmUserLogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

namespace stationSavesBench {

const QString kNurse = QStringLiteral("10231");

/// The bench ward, the signature answered by the nurse at once.
struct SignedStation : bench::SignedWard
{
    explicit SignedStation(BenchHospital &hospital) : bench::SignedWard(hospital, kNurse) {}
};

using bench::fillDischarged;

QString text(db::Connection &connection, const QString &sql, const QVariantList &values)
{
    const db::Recordset rows = connection.query(sql, values);
    return rows.eof() ? QString() : rows.value(0, 0).toString();
}

/// Times one save through a window: `open` (untimed) makes and loads the
/// window, chooses the row and queues the script's answers; `save` presses
/// the button; `stored` (untimed) checks what the save wrote.
template <class Form>
void timeSave(benchmark::State &state, db::Connection &connection, const std::function<Form &(ui::DialogScript &)> &open,
              const std::function<void(Form &)> &save, const std::function<bool()> &stored)
{
    bench::timeFormAction<Form>(
        state, connection, [&](ui::DialogScript &script, int) -> Form & { return open(script); }, save,
        [&](int) { return stored(); });
}

/// A room of the station with both beds free, for a patient moving in.
const QString kFreeRoom = QStringLiteral("B900");

/// The station's first patient lies in room 305 of the medical ward and is
/// to move to the free room of the station, as the admitting office sent
/// it; the transfers of the discharged patients are all settled.
struct PendingTransfer
{
    explicit PendingTransfer(BenchHospital &hospital) : connection(hospital.connection()), admission(hospital.stationPatients().front())
    {
        fillDischarged(connection, QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                       QStringLiteral("IDNum, HospNum, OriginalRoomID, DestinationRoomID, TransDate, RecordStatus, UserID, "
                                      "ConfirmedBy"),
                       QStringLiteral("IDNum, HospNum, '310', RoomID, AdmDate, 'C', 'ADM0031', '10231'"));
        connection.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, RoomRate, Capacity, "
                                          "RoomStatusID, Status) VALUES (?, ?, 'B', 2200, 2, 1, 'A')"),
                           {kFreeRoom, hospital.stationID()});
    }
    /// Puts the patient back in 305 with the notice pending.
    void reset()
    {
        db::Transaction transaction(connection);
        connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '305' WHERE IDNum = ?"), {admission.idNum});
        connection.execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbAdmRoomTransfer WHERE IDNum = ?"), {admission.idNum});
        connection.execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = ?"),
                           {admission.idNum});
        connection.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, "
                                          "OriginalRoomID, DestinationRoomID, TransDate, UserID) "
                                          "VALUES (?, ?, '305', ?, '2026-12-12 09:10:00', 'ADM0031')"),
                           {admission.idNum, admission.hospNum, kFreeRoom});
        connection.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 1 WHERE RoomID = ?"), {kFreeRoom});
        transaction.commit();
    }
    /// The list of transfers coming to the station, the notice chosen.
    frmProcessNotification &openList()
    {
        reset();
        auto &list = ui::form<frmProcessNotification>();
        list.setShowType(1);
        list.load();
        list.mshflexnotification->setRow(1);
        list.mshflexnotification_Click();
        return list;
    }
    QString status()
    {
        return text(connection,
                    QStringLiteral("SELECT coalesce(RecordStatus, '') || ' ' || coalesce(ConfirmedBy, '') FROM "
                                   "PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = ?"),
                    {admission.idNum});
    }
    QString room()
    {
        return text(connection, QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {admission.idNum});
    }

    db::Connection &connection;
    const BenchHospital::Admission admission;
};

/// Confirm, the time of the move, Save: the signature, the question, the
/// move in one transaction, the message and the list closed.
void BM_ConfirmRoomTransfer(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    PendingTransfer transfer(hospital);
    SignedStation station(hospital);
    timeSave<frmProcessNotification>(
        state, hospital.connection(),
        [&](ui::DialogScript &script) -> frmProcessNotification & {
            frmProcessNotification &list = transfer.openList();
            list.cmdConfirm_Click();
            script.answer(ui::vbYes).answer(ui::vbOK);
            return list;
        },
        [](frmProcessNotification &list) { list.cmdSave[0]->click(); },
        [&] { return transfer.status() == QStringLiteral("C ") + kNurse && transfer.room() == kFreeRoom; });
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_ConfirmRoomTransfer)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Revoke Request: the signature, the question, the revoke, the message and
/// the list read again. The patient stays where he is.
void BM_RevokeRoomTransfer(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    PendingTransfer transfer(hospital);
    SignedStation station(hospital);
    timeSave<frmProcessNotification>(
        state, hospital.connection(),
        [&](ui::DialogScript &script) -> frmProcessNotification & {
            frmProcessNotification &list = transfer.openList();
            script.answer(ui::vbYes).answer(ui::vbOK);
            return list;
        },
        [](frmProcessNotification &list) { list.cmdOption[0]->click(); },
        [&] { return transfer.status() == QStringLiteral("R ") + kNurse && transfer.room() == QStringLiteral("305"); });
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_RevokeRoomTransfer)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A free room's status changed in "Update Room Status": the signature, the
/// update, the message and the close.
void BM_UpdateRoomStatus(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, RoomRate, Capacity, "
                                      "RoomStatusID, Status) VALUES (?, ?, 'B', 2200, 2, 1, 'A')"),
                       {kFreeRoom, hospital.stationID()});
    const int statuses = connection.query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbcoRoomStatus")).value(0, 0).toInt();
    SignedStation station(hospital);
    int round = 0;
    timeSave<frmUpdateRoom>(
        state, connection,
        [&](ui::DialogScript &script) -> frmUpdateRoom & {
            ++round;
            auto &dialog = ui::form<frmUpdateRoom>();
            // The room as the board shows it: the status the last round stored.
            const QString shown =
                text(connection, QStringLiteral("SELECT RoomStatusID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {kFreeRoom});
            dialog.setRoom({kFreeRoom, hospital.stationName(), QStringLiteral("2"), QStringLiteral("2"),
                            QStringLiteral("WARD"), QString(), shown.toInt()});
            dialog.load();
            dialog.cboStatus->setCurrentIndex(round % statuses);
            script.answer(ui::vbOK);
            return dialog;
        },
        [](frmUpdateRoom &dialog) { dialog.cmdOption->click(); },
        [&] {
            return text(connection, QStringLiteral("SELECT RoomStatusID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {kFreeRoom})
                       .toInt() == round % statuses + 1;
        });
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_UpdateRoomStatus)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A new referral of the station's first patient, three reasons ticked and
/// others written: the signature, the hospital's procedure (the next
/// referral number), the message and the close.
void BM_SaveMSSReferral(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("STATION..tbNurseMSSReferral"),
                   QStringLiteral("ReferralNo, Idnum, HospNum, Diagnosis, Tick1, Tick2, Tick3, Tick4, Tick5, UserID, StationID, "
                                  "ReferralDate, STATUS"),
                   QStringLiteral("printf('%08d', rowid), IDNum, HospNum, 'PNEUMONIA', 'Y', 'N', 'N', 'N', 'N', '10231', '3MW', "
                                  "AdmDate, 'C'"));
    const BenchHospital::Admission &admission = hospital.stationPatients().front();
    SignedStation station(hospital);
    int round = 0;
    timeSave<frmMSSReferral>(
        state, connection,
        [&](ui::DialogScript &script) -> frmMSSReferral & {
            ++round;
            auto &referral = ui::form<frmMSSReferral>();
            referral.ViewMode = false;
            referral.IDNo = admission.idNum;
            referral.HospNo = admission.hospNum;
            referral.PName = QStringLiteral("BENCH, PATIENT");
            referral.Diagnosis = QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA");
            referral.load();
            referral.chk1->setChecked(true);
            referral.chk4->setChecked(true);
            referral.chk5->setChecked(true);
            referral.txtOthers->setText(QStringLiteral("NO RELATIVES, ROUND %1").arg(round));
            script.answer(ui::vbOK);
            return referral;
        },
        [](frmMSSReferral &referral) { referral.cmdSave->click(); },
        [&] {
            return text(connection, QStringLiteral("SELECT Others FROM STATION..tbNurseMSSReferral WHERE Idnum = ? AND Tick4 = 'Y' "
                                                   "ORDER BY ReferralNo DESC"),
                        {admission.idNum})
                   == QStringLiteral("NO RELATIVES, ROUND %1").arg(round);
        });
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveMSSReferral)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The laboratory results of twenty of the station's patients wait to be
/// received: the first acknowledged ("Received", the signature, the
/// awaiting list asked again, the procedure with the station log, the
/// message and the list read again).
void BM_AcknowledgeLabResult(benchmark::State &state)
{
    const Signs signs{kNurse};
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("STATION..tbNurseStationNotice"),
                   QStringLiteral("NoticeType, StationID, IDNum, HospNum, RefNum, Description, NoticeDate, AcknowledgedBy, "
                                  "AcknowledgedDate"),
                   QStringLiteral("'LR', '3MW', IDNum, HospNum, 'LB' || IDNum, 'COMPLETE BLOOD COUNT', AdmDate, '10231', "
                                  "AdmDate"));
    const auto &patients = hospital.stationPatients();
    SignedStation station(hospital);
    const auto resetNotices = [&] {
        db::Transaction transaction(connection);
        connection.execute(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE StationID = ? AND NoticeType = 'LR'"),
                           {hospital.stationID()});
        for (int p = 0; p < 20; ++p)
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseStationNotice (NoticeType, StationID, IDNum, HospNum, "
                                              "RefNum, Description, NoticeDate) VALUES ('LR', ?, ?, ?, ?, "
                                              "'COMPLETE BLOOD COUNT', ?)"),
                               {hospital.stationID(), patients[std::size_t(p)].idNum, patients[std::size_t(p)].hospNum,
                                QStringLiteral("LBR%1").arg(p), QDateTime(QDate(2026, 12, 12), QTime(7, 0)).addSecs(60 * p)});
        transaction.commit();
    };
    timeSave<frmForLabRelease>(
        state, connection,
        [&](ui::DialogScript &script) -> frmForLabRelease & {
            resetNotices();
            auto &list = ui::form<frmForLabRelease>();
            list.load();
            list.grdNewPx->setRow(1);
            // This window asks the signature itself.
            script.answer(ui::vbOK);
            return list;
        },
        [](frmForLabRelease &list) { list.cmdAcknowledge->click(); },
        [&] {
            return text(connection, QStringLiteral("SELECT AcknowledgedBy FROM STATION..tbNurseStationNotice WHERE IDNum = ? "
                                                   "AND NoticeType = 'LR'"),
                        {patients.front().idNum})
                   == kNurse;
        });
    // BEGIN, the awaiting list re-read inside the transaction, the
    // acknowledgement with its log row, COMMIT, and the list read again.
    bench::tripsAtMost(state, 5);
}
BENCHMARK(BM_AcknowledgeLabResult)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Twenty laboratory requests revoked in the last hours: the first
/// acknowledged ("Acknowledge", the signature, the update, the message and
/// the list read again).
void BM_AcknowledgeRevokedRequest(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("STATION..tbNurseCommunicationFile"),
                   QStringLiteral("RequestNum, IDNum, RevenueID, ItemID, RevAcknow_Date, RevAcknow_UserID"),
                   QStringLiteral("'H' || IDNum, IDNum, 'LB', 'L001', AdmDate, '10231'"));
    const auto &patients = hospital.stationPatients();
    {
        db::Transaction fill(connection);
        for (int n = 0; n < 20; ++n) {
            const BenchHospital::Admission &admission = patients[std::size_t(n)];
            const QString request = QStringLiteral("LBR%1").arg(n, 6, 10, QLatin1Char('0'));
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, HospNum, RevenueID, ItemID, "
                                              "Description, RecordStatus, RevokeBy, RevokeDate, RevokeReason) VALUES (?, ?, ?, "
                                              "'LB', 'L001', 'COMPLETE BLOOD COUNT', 'R', 'LAB0007', ?, 'SPECIMEN HEMOLYZED')"),
                               {request, admission.idNum, admission.hospNum, QDateTime::currentDateTime().addSecs(-60 * n)});
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, "
                                              "ItemID) VALUES (?, ?, 'LB', 'L001')"),
                               {request, admission.idNum});
        }
        fill.commit();
    }
    SignedStation station(hospital);
    QString chosen;
    timeSave<frmRevokedRequests>(
        state, connection,
        [&](ui::DialogScript &script) -> frmRevokedRequests & {
            connection.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RevAcknow_Date = NULL, "
                                              "RevAcknow_UserID = NULL WHERE RequestNum LIKE 'LBR%'"));
            auto &list = ui::form<frmRevokedRequests>();
            list.load();
            list.grdRevoked->setRow(1);
            chosen = list.grdRevoked->TextMatrix(1, 1);
            script.answer(ui::vbOK);
            return list;
        },
        [](frmRevokedRequests &list) { list.cmdAcknowledge_Click(); },
        [&] {
            return text(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RequestNum LIKE "
                                                   "'LBR%' AND RevAcknow_UserID = ?"),
                        {kNurse})
                       .toInt() == 1;
        });
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_AcknowledgeRevokedRequest)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The control panel's switches saved: Edit, a switch turned, Save: the
/// signature, the log line and the hospital's procedure in one transaction,
/// the computer's station, the switches read again and the message. The
/// computer's settings go to a file of the benchmark's own.
void BM_SaveControlPanel(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum, Transdate, Remarks, UserID, StationID"),
                   QStringLiteral("IDNum, AdmDate, 'OLDDIET:D01', '10231', '3MW'"));
    QTemporaryDir dir;
    sys::useSettingsFileForTests(dir.filePath(QStringLiteral("settings.ini")));
    SignedStation station(hospital);
    bool turned = false;
    const auto logLines = [&] {
        return text(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = 'System'"), {}).toInt();
    };
    int lines = 0;
    timeSave<frmControlPanel>(
        state, connection,
        [&](ui::DialogScript &script) -> frmControlPanel & {
            lines = logLines();
            auto &panel = ui::form<frmControlPanel>();
            panel.load();
            panel.cmdSave_Click();
            turned = !panel.chkBox[10]->isChecked();
            panel.chkBox[10]->setChecked(turned);
            script.answer(ui::vbOK);
            return panel;
        },
        [](frmControlPanel &panel) { panel.cmdSave->click(); },
        [&] {
            return logLines() == lines + 1 && ui::form<frmControlPanel>().chkBox[10]->isChecked() == turned;
        });
    bench::tripsAtMost(state, 2);
    sys::useSettingsFileForTests({});
}
BENCHMARK(BM_SaveControlPanel)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// One nurse's logs of the day printed from "NURSE Logs": `lines` station
/// log lines of hers among as many of another nurse's, the report's rows
/// read and written to a file as the printer takes them.
void BM_PrintUserLogs(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int lines = int(state.range(0));
    const QDate day = QDate::currentDate();
    {
        const auto &patients = hospital.stationPatients();
        db::Transaction fill(connection);
        for (int n = 0; n < 2 * lines; ++n)
            connection.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, StationID) "
                                              "VALUES (?, ?, ?, ?, ?)"),
                               {patients[std::size_t(n) % patients.size()].idNum, QDateTime(day, QTime(0, 0)).addSecs(40 * n),
                                n % 3 ? QStringLiteral("OLDDIET:D01 NEWDIET:D02") : QStringLiteral("UPDATE PRECAUTION: FALL"),
                                n % 2 ? QStringLiteral("10457") : kNurse, hospital.stationID()});
        fill.commit();
    }
    SignedStation station(hospital);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("logs.pdf"));
    auto &logs = ui::form<frmUserLogs>();
    logs.load();
    logs.Option1[1]->click();
    logs.txtEmployee->setText(QStringLiteral("HARPER, ELLEN"));
    logs.txtCode->setText(kNurse);
    int rows = 0;
    bench::timeStatements(
        state, connection,
        [&] {
            logs.lblViewUser->click();
            report::writePdf(*modStart::Report, pdf);
        },
        bench::Settle::Events,
        {.after =
             [&] {
                 rows = 0;
                 for (const report::ContentBlock &block : modStart::Report->content().blocks)
                     for (const report::TableRow &row : block.table.rows)
                         rows += row.kind == report::TableRow::Kind::Data ? 1 : 0;
             }});
    if (rows < lines || QFileInfo(pdf).size() == 0)
        state.SkipWithError("the nurse's logs were not all printed");
    modStart::Report.reset();
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_PrintUserLogs)->ArgName("lines")->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace stationSavesBench
