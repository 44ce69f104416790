// The discharge's own saves while the database fails under them: the fault
// sweep of support/SaveFaults.h through each real window, opened as the
// discharge menu opens it, on one patient; and the revokes' re-check of the
// order they take back.

#include "discharge/DischargeFixture.h"
#include "support/SaveFaults.h"

#include "components/ICDCodeSearch.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmDischargePaidPx.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"

#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>

namespace discharge_saves_faults {

class DischargeSavesFaultsTest : public DischargeTest
{
protected:
    DischargeSavesFaultsTest()
    {
        modStart::DOrderCaseRate = true;
        modStart::UseICDNurseDischarge = true;
        modStart::EnableSaveButtonDischargeOrder = true;
        modStart::ClientName.clear();
        modStart::AttendingDoctorCode = QStringLiteral("D0101");
        modStart::ICDSearch = std::make_shared<ICDCodeSearch>();
        modStart::ICDSearch->setActiveConnection(&db.connection());
        // Each row a save writes noted in the database itself, so that a
        // save rolled back leaves no note either.
        db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
    }
    ~DischargeSavesFaultsTest() override { modStart::ICDSearch.reset(); }

    /// Notes each `event` (INSERT, UPDATE, DELETE) on `table` meeting `when`.
    void noteWrites(const QString &table, const QString &event, const QString &when = QStringLiteral("1"))
    {
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen %1 %2\" AFTER %2 ON \"%1\" WHEN %3 "
                                                 "BEGIN INSERT INTO \"saves_seen\" VALUES ('%1'); END")
                                      .arg(table, event, when));
    }
    int savesSeen() { return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt(); }

    /// A sent order of the admission, with its fee, coded diagnosis and
    /// ICD/RVS row, as the case-rate order writes them.
    void sentOrder()
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kIdNum});
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"FinalDiagnosis", "PNEUMONIA"}});
        for (const char *table : {"STATION..tbNurseProfFees", "PATIENT_DATA..TBPATIENTDIAGNOSIS", "STATION..tbPxICDRVS"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE IDNum = ?").arg(QLatin1String(table)), {kIdNum});
        db.insert(QStringLiteral("STATION..tbNurseProfFees"),
                  QVariantMap{{"IDNum", kIdNum}, {"DoctorID", "D0101"}, {"PF", 4500.0}, {"OrderNumber", 1}, {"CaseType", "1"}});
        storeDiagnoses({"J18.9"});
        db.insert(QStringLiteral("STATION..tbPxICDRVS"), QVariantMap{{"IDNUM", kIdNum}, {"ICD", "J18.9"}, {"CASETYPE", "1"}});
    }

    /// Delivers what the window closed left posted (its deletion among
    /// them), as the running program's event loop does between clicks:
    /// each window a sweep opens would otherwise leave its events queued
    /// for every later one to walk past.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    static void sweep(db::Connection &connection, testsupport::SaveSweepKind &kind)
    {
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(connection, kind))
            EXPECT_TRUE(counts.clean());
    }

    /// The revoke of an order form: the window opened afresh over a sent
    /// order for each step (`open` meanwhile), Revoke clicked, the question
    /// answered Yes and the nurse signing with her reason.
    template <class Order>
    testsupport::SaveSweepKind revokeKind(const QString &name, QPointer<Order> &open)
    {
        noteWrites(QStringLiteral("STATION.tbNurseDischargeNotice"), QStringLiteral("UPDATE"),
                   QStringLiteral("NEW.RecordStatus = 'R'"));
        signAs(kNurse, QStringLiteral("WRONG DISCHARGE DATE"));
        testsupport::SaveSweepKind kind;
        kind.name = name;
        kind.inWindow = [this, &open](const std::function<void()> &step) {
            sentOrder();
            openForPatient<Order>([&](Order &order) {
                open = &order;
                step();
            });
            open = nullptr;
        };
        kind.fill = [] {};
        kind.clickSave = [&open] {
            if (open)
                open->cmdRevoke->click();
        };
        kind.answer = [](const ui::ShownDialog &box) {
            return box.buttons == ui::vbYesNo && box.text.contains(QLatin1String("revoke")) ? int(ui::vbYes) : 0;
        };
        kind.written = [this] { return savesSeen(); };
        kind.typingKept = [&open] { return open && open->isVisible() && open->cmdRevoke->isEnabled(); };
        return kind;
    }
};

TEST_F(DischargeSavesFaultsTest, ACaseRateRevokeIsToldAsItEndedAndMadeOnce)
{
    for (const QString &table : {QStringLiteral("STATION.tbNurseProfFees"), QStringLiteral("PATIENT_DATA.tbPatientDiagnosis"),
                                QStringLiteral("STATION.tbPxICDRVS")})
        noteWrites(table, QStringLiteral("DELETE"));
    QPointer<frmHBPSCaseRate> open;
    testsupport::SaveSweepKind kind = revokeKind(QStringLiteral("Case-rate revoke"), open);
    sweep(db.connection(), kind);
}

TEST_F(DischargeSavesFaultsTest, ARevokeIsToldAsItEndedAndMadeOnce)
{
    QPointer<frmHBPS> open;
    testsupport::SaveSweepKind kind = revokeKind(QStringLiteral("Discharge order revoke"), open);
    sweep(db.connection(), kind);
}

// An order revoked or printed by billing after the window read it: Revoke
// tells why it stands, writes nothing, and leaves the buttons as the order
// now stored does.
TEST_F(DischargeSavesFaultsTest, ARevokeOverAnOrderNoLongerSentWritesNothing)
{
    struct Case
    {
        const char *name;
        const char *status; ///< nullptr: the notice deleted
        QString told;
    };
    const QString revoked = QStringLiteral("This discharge order has already been revoked. Nothing was changed.");
    const Case cases[] = {
        {"revoked", "R", revoked},
        {"printed by billing", "P",
         QStringLiteral("Billing has already printed this discharge order; it can no longer be revoked. Nothing was changed.")},
        {"gone", nullptr, revoked},
    };
    signAs(kNurse, QStringLiteral("WRONG DISCHARGE DATE"));
    const auto revokeFrom = [&](auto &order, const Case &c) {
        if (c.status)
            db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = ?, RevokedBy = 'OTHER' WHERE IDNum = ?"),
                    {QLatin1String(c.status), kIdNum});
        else
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kIdNum});
        script.clearShown();
        script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        order.cmdRevoke->click();
        EXPECT_TRUE(order.isVisible());
        EXPECT_FALSE(order.cmdRevoke->isEnabled());
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().last().text, c.told);
        EXPECT_FALSE(db::shared().inTransaction());
    };
    const auto unchanged = [&](const Case &c) {
        const db::Recordset notice = db.rows(QStringLiteral("STATION..tbNurseDischargeNotice"), "IDNum = ?", {kIdNum});
        if (c.status) {
            EXPECT_EQ(notice.text("RecordStatus"), QLatin1String(c.status));
            EXPECT_EQ(notice.text("RevokedBy"), QStringLiteral("OTHER"));
        } else {
            EXPECT_TRUE(notice.isEmpty());
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sentOrder();
        openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) { revokeFrom(order, c); });
        unchanged(c);
        // The fee, diagnosis and ICD/RVS rows are left too.
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ?", {kIdNum}), 1);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbPxICDRVS"), "IDNum = ?", {kIdNum}), 1);
        sentOrder();
        openForPatient<frmHBPS>([&](frmHBPS &order) { revokeFrom(order, c); });
        unchanged(c);
    }
}

// The paid patients' discharge, and its save-only mode that records the
// result and disposition alone, swept through the real window as the
// patient list's "$" button opens it: the patient picked from the list,
// result and disposition chosen, the nurse signing.
class PaidPatientsFaultsTest : public DischargeSavesFaultsTest
{
protected:
    PaidPatientsFaultsTest()
    {
        db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
                  QVariantMap{{"NoticeType", "PP"}, {"StationID", "3MW"}, {"IDNum", kIdNum}, {"HospNum", kHospNum},
                              {"Description", "BILL PAID"}, {"NoticeDate", "2026-12-12 09:20:00"}});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11 15:00:00' WHERE RoomID = '306' AND IDNum <> ?"),
                {kIdNum});
        modStart::IsAllowNurseToDischarge = true;
        modStart::PHICOneDay = false;
        modStart::AutoBillingDate = true;
        for (const char *table : {"PATIENT_DATA.tbPatient", "PATIENT_DATA.tbPatientHistory", "BUILD_FILE.tbCoRoom"})
            noteWrites(QLatin1String(table), QStringLiteral("UPDATE"));
    }

    /// The window opened afresh for each step (`open` meanwhile) on the
    /// patient still in the ward.
    template <class Worklist>
    testsupport::SaveSweepKind windowKind(const QString &name, QPointer<Worklist> &open)
    {
        signAs(kNurse);
        testsupport::SaveSweepKind kind;
        kind.name = name;
        kind.inWindow = [this, &open](const std::function<void()> &step) {
            // The patient is still in the ward, the account open.
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, BillingDate = NULL, ResultID = NULL, "
                                   "DispositionID = NULL WHERE IDNum = ?"),
                    {kIdNum});
            db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 2 WHERE RoomID = '306'"));
            script.onModal(QString::fromLatin1(Worklist::staticMetaObject.className()), [&](QDialog &form) {
                const QPointer<QDialog> alive(&form);
                open = static_cast<Worklist *>(&form);
                step();
                putAway(alive);
            });
            ui::showModal(ui::form<Worklist>());
            open = nullptr;
            settle();
        };
        kind.fill = [&open] {
            if (open->tabDcr->Tab() != 1)
                pickListed(*open);
            choose(*open, 1, 0);
            open->txtFinalDiagnosis->setPlainText(QStringLiteral("PNEUMONIA, RESOLVED"));
        };
        kind.clickSave = [&open] { open->lblExit[1]->click(); };
        kind.answer = [](const ui::ShownDialog &box) {
            return box.text.startsWith(QLatin1String("The patient is about to be discharged")) ? int(ui::vbYes) : 0;
        };
        kind.written = [this] { return savesSeen(); };
        kind.typingKept = [&open] {
            return open && open->isVisible() && open->tabDcr->Tab() == 1 && open->optResults[1]->isChecked()
                   && open->txtFinalDiagnosis->toPlainText() == QLatin1String("PNEUMONIA, RESOLVED");
        };
        return kind;
    }
};

TEST_F(PaidPatientsFaultsTest, ADischargeIsToldAsItEndedAndMadeOnce)
{
    modStart::NurseResultDispositionOnly = false;
    QPointer<frmDischargePaidPx> open;
    testsupport::SaveSweepKind kind = windowKind(QStringLiteral("Paid patient's discharge"), open);
    sweep(db.connection(), kind);
}

TEST_F(PaidPatientsFaultsTest, TheResultAndDispositionAreToldAsTheirSaveEndedAndStoredOnce)
{
    modStart::NurseResultDispositionOnly = true;
    QPointer<frmDischargePaidPx> open;
    testsupport::SaveSweepKind kind = windowKind(QStringLiteral("Paid patient's result and disposition"), open);
    sweep(db.connection(), kind);
}

// The same save from the discharge list, once billing has printed the
// order: the list's own checks before it, the insurer's one-day-stay rule
// among them, swept with the rule on in the second pass.
class DischargeListFaultsTest : public PaidPatientsFaultsTest
{
protected:
    DischargeListFaultsTest()
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "P"}, {"NoticeDate", "2026-12-12 08:15:00"},
                              {"OrderedDate", "2026-12-12 07:40:00"}});
        modStart::NurseResultDispositionOnly = false;
    }
};

TEST_F(DischargeListFaultsTest, ADischargeIsToldAsItEndedAndMadeOnce)
{
    QPointer<frmDischargeComm> open;
    testsupport::SaveSweepKind kind = windowKind(QStringLiteral("Discharge from the discharge list"), open);
    // The rule on over a member who has stayed four days: its two reads are
    // asked on every click and faulted too.
    kind.extraChecksOn = [&] {
        modStart::PHICOneDay = true;
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"), QVariantMap{{"HospNum", kHospNum}, {"Philhealth", "1"}});
    };
    sweep(db.connection(), kind);
}

// The discharge from "Discharge Patient / Room Transfer", once billing has
// printed the order, swept through the real menu as the patient's side menu
// opens it: result and disposition chosen, the nurse signing, then Yes.
class DischargeMenuFaultsTest : public DischargeSavesFaultsTest
{
protected:
    DischargeMenuFaultsTest()
    {
        modStart::ClientName = QStringLiteral("JEQ");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {kNurse});
        db.insert(QStringLiteral("STATION..tbNurseUserRights"), QVariantMap{{"EmployeeID", kNurse}, {"EmployeeRights", "|4|5"}});
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"), QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "P"}});
        // The other bed of the room was emptied yesterday.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11 15:00:00' WHERE RoomID = '306' AND IDNum <> ?"),
                {kIdNum});
        for (const char *table : {"PATIENT_DATA.tbPatient", "PATIENT_DATA.tbPatientHistory", "BUILD_FILE.tbCoRoom"})
            noteWrites(QLatin1String(table), QStringLiteral("UPDATE"));
    }
};

TEST_F(DischargeMenuFaultsTest, ADischargeIsToldAsItEndedAndMadeOnce)
{
    const QString diagnosis = QStringLiteral("PNEUMONIA, RESOLVED");
    signAs(kNurse);
    QPointer<frmDischargeMenu> open;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Discharge from the discharge menu");
    kind.inWindow = [&](const std::function<void()> &step) {
        // The patient is still in the ward.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, ResultID = NULL, DispositionID = NULL "
                               "WHERE IDNum = ?"),
                {kIdNum});
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 2 WHERE RoomID = '306'"));
        modStart::PatientSearch->Admission().Refresh();
        frmDischargeMenu &menu = ui::form<frmDischargeMenu>();
        menu.setPatient(patient());
        menu.setOutcomeReceiver([](const DischargeMenuOutcome &) {});
        script.onModal(QStringLiteral("frmDischargeMenu"), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            open = static_cast<frmDischargeMenu *>(&form);
            // What the last click met (a rule's read that failed among it)
            // never leaves the next opening's Discharge shut.
            EXPECT_TRUE(open->cmdOptions[0]->isEnabled());
            step();
            putAway(alive);
        });
        ui::showModal(menu);
        open = nullptr;
        settle();
    };
    kind.fill = [&] {
        open->optResults[1]->click();
        open->optDisposition[0]->click();
        open->txtFinalDiagnosis->setPlainText(diagnosis);
        open->dtpDCR->setDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 45, 30)));
    };
    kind.clickSave = [&] { open->cmdOptions[0]->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("The patient is about to be discharged")) ? int(ui::vbYes) : 0;
    };
    kind.written = [&] { return savesSeen(); };
    kind.typingKept = [&] {
        return open && open->isVisible() && open->optResults[1]->isChecked() && open->txtFinalDiagnosis->toPlainText() == diagnosis;
    };
    // The insurer's one-day-stay rule on, over a member who has stayed
    // four days: its two reads are asked on every click and faulted too.
    // The flag is set as the other hospital settings of this test are: read
    // from the database again, the settings would bring back the demo
    // hospital's name, whose menu offers no discharge tab.
    kind.extraChecksOn = [&] {
        modStart::PHICOneDay = true;
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"), QVariantMap{{"HospNum", kHospNum}, {"Philhealth", "1"}});
    };
    sweep(db.connection(), kind);
}

} // namespace discharge_saves_faults
