// The discharge written without the discharge form: every row of each
// disposition, the account closed at discharge without overwriting billing's
// date, an admission the component will not discharge, a failure at any
// statement undoing all of it; and the 24-hour stay rule with its override's
// record, asked of the patient value.

#include "discharge/DischargeFixture.h"
#include "support/StoredText.h"

#include "discharge/DischargeCore.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStartSettings.h"

#include <QWidget>

#include <functional>

namespace {

// Prepares one admission in room 306 and gives the tests a way to discharge it and compare what
// was stored. A test takes choice(), adjusts it, passes it with recording and patient() to
// recordDischarge, and checks the strings from written(). A successful discharge uses up the
// admission, so admitAgain() has to run before the next one. The stay rule test leaves this path
// and calls OneDayStayAllows and LogOneDayStayOverride, steering them through modStart::PHICOneDay
// and the scripted message boxes.
class DischargeCoreTest : public DischargeTest
{
protected:
    DischargeCoreTest()
    {
        // The other bed of the room was emptied yesterday: the discharge
        // frees the room.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11 15:00:00' "
                               "WHERE RoomID = '306' AND IDNum <> ?"),
                {kIdNum});
        // The hospital's name and ID are read from the table, so the listed-transfer case stays
        // valid whatever hospital the test data holds.
        const db::Recordset hospitals = db.rows(QStringLiteral("BUILD_FILE..tbCoHospital"));
        hospitalId = hospitals.text("HospitalID");
        hospitalName = hospitals.text("HospitalName");
        admitAgain();
    }

    /// The patient in the ward again, with the reasons of an earlier stay
    /// still on record and the room occupied.
    void admitAgain()
    {
        // The 'OLD' values let a test tell a cleared field from one that was not touched. DcrDate
        // has to be NULL, or the next discharge is answered with AlreadyDischarged.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, ResultID = NULL, DispositionID = NULL, "
                               "DischargedBy = NULL, BillingDate = NULL, ReasonReferredTo = 'OLD', ReferredTo = 'OLD', "
                               "HospID = 'OLD' WHERE IDNum = ?"),
                {kIdNum});
        // The diagnosis differs from the one in choice(), so writing it is a real change that the
        // diagnosis trigger in the failure test can detect.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET HAMAReason = 'OLD', "
                               "FinalDiagnosis = 'COMMUNITY ACQUIRED PNEUMONIA' WHERE IDNum = ?"),
                {kIdNum});
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = 2 WHERE RoomID = '306'"));
    }

    /// The window whose discharge it is, as any discharging window declares
    /// the save.
    QWidget window;
    // Members are initialised in declaration order: window must come before work, which takes its
    // address, and work before recording, which it declares.
    ui::WindowWork work{&window};
    const ui::WindowWork::Save recording = work.declareSave(discharge::kRecordDischarge);

    // The blanks and the newline around the diagnosis and after the nurse are deliberate: the
    // expected rows hold both texts trimmed. The 30 seconds show that the time is stored to the
    // second.
    static discharge::DischargeChoice choice(const QString &disposition)
    {
        discharge::DischargeChoice chosen;
        chosen.date = QDateTime(QDate(2026, 12, 12), QTime(9, 45, 30));
        chosen.resultCode = QStringLiteral("2");
        chosen.dispositionCode = disposition;
        chosen.finalDiagnosis = QStringLiteral(" PNEUMONIA, RESOLVING\n");
        chosen.nurse = kNurse + QLatin1Char(' ');
        return chosen;
    }

    /// What a discharge writes, in one line per row.
    QStringList written()
    {
        // The order of the result matters, since tests pick entries by position: first() is the
        // discharge itself, last() the room status, and mid(1) everything but the discharge. In
        // between come the billing date, the referral and the diagnosis with the DAMA/HAMA reason.
        // A date not set reads as an empty string.
        const db::Recordset stay = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), "IDNum = ?", {kIdNum});
        const db::Recordset history = db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), "IDNum = ?", {kIdNum});
        const db::Recordset room = db.rows(QStringLiteral("BUILD_FILE..tbCoRoom"), "RoomID = '306'");
        return {QStringList{testsupport::storedText(stay.field("DcrDate")), stay.text("ResultID"),
                            stay.text("DispositionID"), stay.text("DischargedBy")}
                    .join(u'|'),
                testsupport::storedText(stay.field("BillingDate")),
                QStringList{stay.text("ReasonReferredTo"), stay.text("ReferredTo"), stay.text("HospID")}.join(u'|'),
                history.text("FinalDiagnosis") + u'|' + history.text("HAMAReason"),
                room.text("RoomStatusID")};
    }

    QString hospitalId;
    QString hospitalName;
};

TEST_F(DischargeCoreTest, ADischargeWritesEveryRowOfItsDispositionInOneGo)
{
    // The %1 takes the disposition code of each case: for code 5 the line becomes 2026-12-12
    // 09:45:30|2|5| followed by the nurse.
    const QString discharged = QStringLiteral("2026-12-12 09:45:30|2|%1|") + kNurse;
    const QString diagnosis = QStringLiteral("PNEUMONIA, RESOLVING|");
    struct Case
    {
        const char *name;
        QString disposition;
        QString reason;
        QString transferredTo;
        bool closeAccount;
        QString billedBefore;
        // The values expected in the rows after the discharge, in the format of written(): an
        // empty billingDate means none was set, and a referral of || means that all three of its
        // columns are blank.
        QString billingDate, referral, hamaReason;
        /// What the discharge form offers again for the disposition.
        QString offered;
    };
    // The disposition decides where the one reason goes: code 5 puts it in HAMAReason, code 2 in
    // ReasonReferredTo, and code 1 drops it. For a transfer, HospID is filled only when the name
    // matches a listed hospital; ST. JUDE CLINIC keeps its name with a blank ID. Closing the
    // account stores 10:00:00, not the chosen 09:45:30, so the billing date is not a copy of the
    // discharge time.
    const QList<Case> cases{
        {"discharged: both reasons cleared", "1", "NOT KEPT", "NOT KEPT", false, {}, "", "||", "", "||"},
        {"DAMA/HAMA keeps its reason", "5", "  WANTS TO GO HOME ", "NOT KEPT", false, {}, "", "||", "WANTS TO GO HOME",
         "WANTS TO GO HOME||"},
        {"transferred to a listed hospital", "2", "FOR DIALYSIS ", hospitalName, false, {}, "",
         "FOR DIALYSIS|" + hospitalName + u'|' + hospitalId, "", "|FOR DIALYSIS|" + hospitalName},
        {"transferred to a hospital not listed", "2", "FOR DIALYSIS", "ST. JUDE CLINIC", false, {}, "",
         "FOR DIALYSIS|ST. JUDE CLINIC|", "", "|FOR DIALYSIS|ST. JUDE CLINIC"},
        {"the account closes at discharge", "6", "", "", true, {}, "2026-12-12 10:00:00", "||", "", "||"},
        {"billing's date stays", "1", "", "", true, "2026-12-11 17:00:00", "2026-12-11 17:00:00", "||", "", "||"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the patient discharged. This also clears BillingDate, so an
        // earlier billing date has to be set after it, not before.
        admitAgain();
        if (!c.billedBefore.isEmpty())
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = ?"),
                    {c.billedBefore, kIdNum});
        discharge::DischargeChoice chosen = choice(c.disposition);
        chosen.reason = c.reason;
        chosen.transferredTo = c.transferredTo;
        chosen.closeAccount = c.closeAccount;
        EXPECT_EQ(discharge::recordDischarge(recording, patient(), chosen), discharge::DischargeRecorded::Recorded);
        // The room must be back to status 1 in each case, because the constructor discharged its
        // other occupant.
        EXPECT_EQ(written(), (QStringList{discharged.arg(c.disposition), c.billingDate, c.referral,
                                          diagnosis + c.hamaReason, QStringLiteral("1")}));
        // Reads the reasons back through the getters, by admission number alone. At most one side
        // is filled: a DAMA/HAMA discharge gives WANTS TO GO HOME||, a transfer gives an empty
        // first part.
        EXPECT_EQ(discharge::GetHAMAReason(kIdNum) + u'|' + discharge::GetReasonReferredTo(kIdNum) + u'|' +
                      discharge::GetTransferredTo(kIdNum),
                  c.offered);
    }
    // None of the six discharges may raise a message box, including those with a reason that was
    // dropped.
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(DischargeCoreTest, AnAdmissionOtherThanTheComponentsIsValidatedFirst)
{
    // A list's pick: the component holds the patient the workspace had open.
    ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(QStringLiteral("2610439")));
    // The patient passed in decides which admission is discharged, not the one the component
    // happens to hold.
    EXPECT_EQ(discharge::recordDischarge(recording, patient(), choice(QStringLiteral("1"))), discharge::DischargeRecorded::Recorded);
    EXPECT_EQ(written().first(), QStringLiteral("2026-12-12 09:45:30|2|1|") + kNurse);
    // The component is left on the admission just discharged, so a caller can't count on its
    // earlier patient still being there.
    EXPECT_EQ(modStart::PatientSearch->Admission().IDNumber(), kIdNum);
    // The admission held before must stay open; a discharge that skipped the validation would have
    // landed here.
    EXPECT_TRUE(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), "IDNum = '2610439'").field("DcrDate").isNull());
}

TEST_F(DischargeCoreTest, WhatTheComponentRefusesWritesNothing)
{
    const QStringList untouched = written();
    struct Case
    {
        const char *name;
        // Both arguments are references, so an arrangement can alter the patient or the choice
        // that is then passed on, or change the database behind them.
        std::function<void(PatientInWork &, discharge::DischargeChoice &)> arrange;
        discharge::DischargeRecorded outcome;
    };
    const QList<Case> cases{
        {"discharged meanwhile by another station",
         [this](PatientInWork &, discharge::DischargeChoice &) {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-12 09:00:00' WHERE IDNum = ?"),
                     {kIdNum});
         },
         discharge::DischargeRecorded::AlreadyDischarged},
        {"no such admission", [](PatientInWork &p, discharge::DischargeChoice &) { p.IdNum = QStringLiteral("2619999"); },
         discharge::DischargeRecorded::NotRecorded},
        {"no discharge date", [](PatientInWork &, discharge::DischargeChoice &chosen) { chosen.date = QDateTime(); },
         discharge::DischargeRecorded::NotRecorded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        admitAgain();
        PatientInWork p = patient();
        discharge::DischargeChoice chosen = choice(QStringLiteral("5"));
        chosen.reason = QStringLiteral("WANTS TO GO HOME");
        // With a reason and the account closing, a discharge that slipped through would show in
        // the billing and DAMA/HAMA entries as well as in the first.
        chosen.closeAccount = true;
        c.arrange(p, chosen);
        // Taken after the arrangement, since the first case itself sets DcrDate to 09:00:00, and
        // that earlier time must survive the refusal.
        const QStringList before = written();
        EXPECT_EQ(discharge::recordDischarge(recording, p, chosen), c.outcome);
        EXPECT_EQ(written(), before);
        // The first entry is left out because the arrangement may have changed it; the rest must
        // equal the state the constructor set up.
        EXPECT_EQ(written().mid(1), untouched.mid(1));
    }
}

TEST_F(DischargeCoreTest, AFailureAtAnyStatementUndoesTheWholeDischarge)
{
    // The statements of a DAMA/HAMA discharge at the hospital that closes
    // the account, in their order, each made to fail in its turn.
    const struct
    {
        const char *statement;
        const char *table;
        // Several statements update the same table, so the condition picks out one of them. IS NOT
        // also compares NULLs: BillingDate starts as NULL, and a plain <> would give NULL and let
        // the update pass. The room needs no distinction, so its condition is 1.
        const char *when;
    } failures[] = {
        {"the admission", "PATIENT_DATA.tbPatient", "OLD.DcrDate IS NULL AND NEW.DcrDate IS NOT NULL"},
        {"the room", "BUILD_FILE.tbCoRoom", "1"},
        {"the final diagnosis", "PATIENT_DATA.tbPatientHistory", "NEW.FinalDiagnosis IS NOT OLD.FinalDiagnosis"},
        {"the billing date", "PATIENT_DATA.tbPatient", "NEW.BillingDate IS NOT OLD.BillingDate"},
        {"the cleared referral", "PATIENT_DATA.tbPatient", "NEW.ReasonReferredTo = ''"},
        {"the DAMA/HAMA reason", "PATIENT_DATA.tbPatientHistory", "NEW.HAMAReason IS NOT OLD.HAMAReason"},
    };
    // Done once, before any trigger exists: the room trigger would also stop the update in
    // admitAgain(). Each round therefore relies on the previous one having been undone completely.
    admitAgain();
    const QStringList before = written();
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.statement);
        // The quotes make PATIENT_DATA.tbPatient a single table name, dot included. RAISE(ABORT)
        // takes back only the failing statement and leaves an open transaction open, so the
        // earlier statements are undone only if the discharge rolls back.
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fail\" BEFORE UPDATE ON \"%1\" WHEN %2 "
                                                 "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                                      .arg(QLatin1String(failure.table), QLatin1String(failure.when)));
        discharge::DischargeChoice chosen = choice(QStringLiteral("5"));
        chosen.reason = QStringLiteral("WANTS TO GO HOME");
        chosen.closeAccount = true;
        // The error has to reach the caller as DbError; it is not turned into NotRecorded.
        EXPECT_THROW(discharge::recordDischarge(recording, patient(), chosen), db::DbError);
        EXPECT_EQ(written(), before);
        // The next round creates a trigger of the same name, and the final discharge needs the
        // tables free of it.
        db.connection().runNative(QStringLiteral("DROP TRIGGER \"fail\""));
    }
    // Nothing was left half-open: the same discharge goes through now.
    discharge::DischargeChoice chosen = choice(QStringLiteral("5"));
    chosen.reason = QStringLiteral("WANTS TO GO HOME");
    EXPECT_EQ(discharge::recordDischarge(recording, patient(), chosen), discharge::DischargeRecorded::Recorded);
    EXPECT_EQ(written().last(), QStringLiteral("1"));
}

TEST_F(DischargeCoreTest, TheStayRuleHoldsAnInsuredPatientOfLessThanADayUnlessExemptOrOverridden)
{
    db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"), QVariantMap{{"HospNum", kHospNum}, {"Philhealth", "1"}});
    // Admission at 02:00 is eight hours before the 10:00 that the first test expects as billing
    // time, well short of a day.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-12 02:00:00' WHERE IDNum = ?"), {kIdNum});
    const QString rule =
        QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired.");
    struct Case
    {
        const char *name;
        bool ruleKept;
        const char *result;
        const char *disposition;
        bool overridden;
        bool allowed;
    };
    // Result 4 exempts by itself, as do dispositions 2, 3 and 5; disposition 4 does not. With
    // nothing chosen yet the patient is held, so blank codes don't pass as an exemption.
    const Case cases[] = {
        {"improved, discharged", true, "2", "1", false, false},
        {"nothing chosen yet", true, "", "", false, false},
        {"died", true, "4", "1", false, true},
        {"transferred", true, "2", "2", false, true},
        {"absconded", true, "2", "3", false, true},
        {"DAMA/HAMA", true, "2", "5", false, true},
        {"autopsied is not exempt of itself", true, "2", "4", false, false},
        {"overridden", true, "2", "1", true, true},
        {"the hospital does not keep the rule", false, "2", "1", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::PHICOneDay = c.ruleKept;
        // Drops the boxes of earlier cases, so that the comparison below sees this case alone.
        script.clearShown();
        if (!c.allowed)
            script.answer(ui::vbOK);
        EXPECT_EQ(discharge::OneDayStayAllows(patient(), QLatin1String(c.result), QLatin1String(c.disposition), c.overridden),
                  c.allowed);
        // A refusal shows the rule exactly once; a permitted discharge, overridden or exempt,
        // shows nothing.
        EXPECT_EQ(script.messages(), c.allowed ? QStringList() : QStringList{rule});
    }
    // A patient who is no member is not held.
    modStart::PHICOneDay = true;
    // The arguments below are those of the first case, which was refused, so membership is the
    // only difference. The rule has to be switched on again first, as the last case left it off.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster2 SET Philhealth = '0' WHERE HospNum = ?"), {kHospNum});
    EXPECT_TRUE(discharge::OneDayStayAllows(patient(), QStringLiteral("2"), QStringLiteral("1"), false));

    // Each use of the override is on record, with the nurse who granted it.
    EXPECT_FALSE(discharge::LogOneDayStayOverride(patient(), QString()));
    // The blank nurse above returns false yet still leaves a row, marked DENIED with no user; a
    // named nurse returns true and is logged as ALLOWED.
    EXPECT_TRUE(discharge::LogOneDayStayOverride(patient(), kNurse));
    // Sorting by LogID gives the order of writing, so row 0 is the denied attempt and row 1 the
    // granted one.
    const db::Recordset logs = db.rows(QStringLiteral("STATION..tbStationLogs"), "Idnum = ? ORDER BY LogID", {kIdNum});
    ASSERT_EQ(logs.recordCount(), 2);
    const QString prefix = QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ");
    EXPECT_EQ(logs.value(0, "Remarks").toString() + u'|' + logs.value(0, "UserID").toString(), prefix + "DENIED|");
    EXPECT_EQ(logs.value(1, "Remarks").toString() + u'|' + logs.value(1, "UserID").toString() + u'|' +
                  logs.value(1, "StationID").toString(),
              prefix + "ALLOWED|" + kNurse + "|3MW");
}

} // namespace
