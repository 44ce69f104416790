// The exam and request checks: pending and processed-today exams, cleared
// departments, revocation, the "to include" tag, specimens and the STAT
// preset, maximum quantities and the heart-station lookups.

#include "LookupsFixture.h"
#include "ReportedFailures.h"

#include "lookups/modStartExamChecks.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QRadioButton>
#include <QWidget>

#include <array>

using namespace modStart;

namespace {

// Each test writes its rows through the fixture's database, runs one or more lookups, and checks
// both the returned value and the message boxes that the script recorded. The order matters: the
// rows and the scripted answer have to be in place before the call, and the recorded boxes are
// cleared between cases so that each count belongs to one case. Rows that are missing or hold
// nulls are expected to give a plain default, while a table that cannot be read is expected to
// raise an error to the caller and not to pass for that default.
class ExamChecksTest : public LookupsTest
{
protected:
    // Writes one log-book row. The defaults describe a request made at station 3MW on 2026-12-11
    // at 21:10, so a test spells out only what differs, through the last argument.
    void request(const QString &requestNum, const QString &idNum, const QString &dept, const QString &item,
                 const QString &status, const QVariantMap &more = {})
    {
        QVariantMap row{{QStringLiteral("RequestNum"), requestNum}, {QStringLiteral("IDNum"), idNum},
                        {QStringLiteral("RevenueID"), dept},        {QStringLiteral("ItemID"), item},
                        {QStringLiteral("RecordStatus"), status},   {QStringLiteral("StationID"), QStringLiteral("3MW")},
                        {QStringLiteral("RequestDate"), QStringLiteral("2026-12-11 21:10:00")}};
        // Merging into a QVariantMap replaces the value of a key that is already there, so this
        // has to follow the defaults. A StationID of "4SW " passed in takes the place of 3MW and
        // adds no second entry.
        row.insert(more);
        db.insert(QStringLiteral("STATION..tbNurseLogBook"), row);
    }

    // The Stat value is a QVariant so that a test can tell a null from an empty text and from a
    // letter. The extra columns are merged last, as in the log-book helper.
    void labExam(const QString &code, const QVariant &stat, const QVariantMap &more = {})
    {
        QVariantMap row{{QStringLiteral("LabExamID"), code}, {QStringLiteral("Stat"), stat}};
        row.insert(more);
        db.insert(QStringLiteral("BUILD_FILE..tbCoLabExam"), row);
    }
};

TEST_F(ExamChecksTest, PendingExamRefusesThePickWithItsRequestTime)
{
    // The three rows share patient and department and differ in exam and status: the one without a
    // status is the pending one, while R and X are settled and must not block a new request.
    request(QStringLiteral("LB1"), QStringLiteral("2610424"), QStringLiteral("LB"), QStringLiteral("L001"), QString());
    request(QStringLiteral("LB2"), QStringLiteral("2610424"), QStringLiteral("LB"), QStringLiteral("L002"), QStringLiteral("R"));
    request(QStringLiteral("LB3"), QStringLiteral("2610424"), QStringLiteral("LB"), QStringLiteral("L003"), QStringLiteral("X"));

    struct Case
    {
        const char *idNum, *exam, *dept;
        bool refused;
    };
    // The first case matches the pending row although its patient, exam and department carry stray
    // blanks. The others each miss it for one reason: another department, status R, status X, or
    // another patient.
    for (const Case &c : {Case{" 2610424 ", "L001 ", " LB", true}, Case{"2610424", "L001", "XR", false},
                          Case{"2610424", "L002", "LB", false}, Case{"2610424", "L003", "LB", false},
                          Case{"2610430", "L001", "LB", false}}) {
        SCOPED_TRACE(std::string(c.idNum) + c.exam + c.dept);
        // Without this the box of the first case would still be counted in the cases that expect
        // none.
        script.clearShown();
        // One answer is queued for the one box expected; the cases that are let through queue
        // nothing.
        if (c.refused)
            script.answer(ui::vbOK);
        EXPECT_EQ(CheckExamPending(QString::fromLatin1(c.idNum), QString::fromLatin1(c.exam), QString::fromLatin1(c.dept)),
                  c.refused);
        // An ASSERT and not an EXPECT, because the block below reads element 0 and an empty list
        // has none.
        ASSERT_EQ(script.shown().size(), c.refused ? 1 : 0);
        if (c.refused) {
            const ui::ShownDialog &box = script.shown()[0];
            // The time comes from the helper's default RequestDate: 21:10:00 is told as 9:10:00
            // PM, with no leading zero on the hour.
            EXPECT_EQ(box.text, QStringLiteral("The same exam had been requested at 12/11/2026 9:10:00 PM and it is pending."));
            EXPECT_EQ(box.icon, ui::vbQuestion);
            EXPECT_EQ(box.buttons, ui::vbOKOnly);
            EXPECT_EQ(box.title, QStringLiteral("Confirmation"));
        }
    }
}

TEST_F(ExamChecksTest, ProcessedTodayAsksBeforeRepeating)
{
    // Processed at 08:15 on the server's today, and another one yesterday.
    request(QStringLiteral("LB1"), QStringLiteral("2610424"), QStringLiteral("LB"), QStringLiteral("L004"), QStringLiteral("X"),
            {{QStringLiteral("ProcessDate"), QStringLiteral("2026-12-12 08:15:00")}});
    // Same hour and same status as the row above, only one day earlier, so the date alone keeps
    // L005 from being asked about.
    request(QStringLiteral("LB2"), QStringLiteral("2610424"), QStringLiteral("LB"), QStringLiteral("L005"), QStringLiteral("X"),
            {{QStringLiteral("ProcessDate"), QStringLiteral("2026-12-11 08:15:00")}});

    struct Case
    {
        bool charge;
        int answer;
        bool dropped;
    };
    // A true result means the item is dropped: Yes to the repeat gives false, No gives true. Both
    // functions follow the same rule and differ only in their wording.
    for (const Case &c : {Case{false, ui::vbYes, false}, Case{false, ui::vbNo, true}, Case{true, ui::vbYes, false},
                          Case{true, ui::vbNo, true}}) {
        SCOPED_TRACE(c.charge ? "charge" : "exam");
        script.clearShown();
        script.answer(c.answer);
        // The blanks after the patient number and before the exam code must not hide the processed
        // row.
        const bool dropped = c.charge ? CheckChargePostedToday(QStringLiteral("2610424 "), QStringLiteral(" L004"), QStringLiteral("LB"))
                                      : CheckExamPostedToday(QStringLiteral("2610424 "), QStringLiteral(" L004"), QStringLiteral("LB"));
        EXPECT_EQ(dropped, c.dropped);
        ASSERT_EQ(script.shown().size(), 1);
        const ui::ShownDialog &box = script.shown()[0];
        EXPECT_EQ(box.text, c.charge
                                ? QStringLiteral("This Item has been POSTED TODAY AT 12/12/2026 8:15:00 AM. Do you wish to REPEAT it ?")
                                : QStringLiteral("A request for this item was processed today at 12/12/2026 8:15:00 AM. Do you wish to repeat it?"));
        EXPECT_EQ(box.icon, ui::vbCritical);
        EXPECT_EQ(box.buttons, ui::vbYesNo);
        // The title ends in a blank, and the comparison is exact, so trimming it in the lookup
        // would fail here.
        EXPECT_EQ(box.title, QStringLiteral("Message "));
    }

    script.clearShown();
    // Two ways to have nothing to ask: L005 was processed yesterday, and L001 has no row at all.
    // Neither may show a box, so no answer is queued.
    EXPECT_FALSE(CheckExamPostedToday(QStringLiteral("2610424"), QStringLiteral("L005"), QStringLiteral("LB")));
    EXPECT_FALSE(CheckChargePostedToday(QStringLiteral("2610424"), QStringLiteral("L001"), QStringLiteral("LB")));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ExamChecksTest, ClearedDepartmentNeedsAClearDate)
{
    // One patient with three clearance rows that differ in their ClearDate: a real date, a null
    // and an empty text.
    db.insert(QStringLiteral("STATION..tbNurseClearance"),
              QList<QVariantMap>{{{QStringLiteral("IDNum"), QStringLiteral("2610453")},
                                  {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                                  {QStringLiteral("ClearDate"), QStringLiteral("2026-12-12 09:00:00")}},
                                 {{QStringLiteral("IDNum"), QStringLiteral("2610453")},
                                  {QStringLiteral("RevenueID"), QStringLiteral("PH")},
                                  {QStringLiteral("ClearDate"), QVariant()}},
                                 {{QStringLiteral("IDNum"), QStringLiteral("2610453")},
                                  {QStringLiteral("RevenueID"), QStringLiteral("CS")},
                                  {QStringLiteral("ClearDate"), QString()}}});
    EXPECT_TRUE(CheckClearedDepartment(QStringLiteral(" 2610453 "), QStringLiteral(" LB ")));
    // The row for PH exists, but its date is null, so a row alone does not clear a department.
    EXPECT_FALSE(CheckClearedDepartment(QStringLiteral("2610453"), QStringLiteral("PH")));
    // An empty text written to a date column is 1900-01-01 on the server, a
    // date like any other: the department counts as cleared.
    EXPECT_TRUE(CheckClearedDepartment(QStringLiteral("2610453"), QStringLiteral("CS")));
    // XR has no clearance row and reads the same as the null date.
    EXPECT_FALSE(CheckClearedDepartment(QStringLiteral("2610453"), QStringLiteral("XR")));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ExamChecksTest, RevokeIsRefusedForRevokedProcessedAndOtherStationsRequests)
{
    // The station the check compares with. The helper's rows default to 3MW, so only O1, stored
    // under 4SW, counts as another station's request.
    StationID = QStringLiteral("3MW");
    request(QStringLiteral("R1"), QStringLiteral("2610452"), QStringLiteral("LB"), QStringLiteral("L003"), QStringLiteral("R"),
            {{QStringLiteral("RevokeBy"), QStringLiteral("10231")}, {QStringLiteral("RevokeDate"), QStringLiteral("2026-12-10 14:20:05")}});
    // Status X brings up who processed the request and when, as status R does for the revocation
    // above.
    request(QStringLiteral("X1"), QStringLiteral("2610452"), QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("X"),
            {{QStringLiteral("ProcessBy"), QStringLiteral("LAB0007")}, {QStringLiteral("ProcessDate"), QStringLiteral("2026-12-11 08:05:00")}});
    request(QStringLiteral("P1"), QStringLiteral("2610452"), QStringLiteral("LB"), QStringLiteral("L008"), QString());
    // Stored by another program in small letters with blanks after them:
    // the same status and the same station, as the server compares them.
    request(QStringLiteral("R2"), QStringLiteral("2610452"), QStringLiteral("LB"), QStringLiteral("L004"), QStringLiteral("r "),
            {{QStringLiteral("RevokeBy"), QStringLiteral("10231")}, {QStringLiteral("RevokeDate"), QStringLiteral("2026-12-10 14:20:05")},
             {QStringLiteral("StationID"), QStringLiteral("3mw  ")}});
    request(QStringLiteral("O1"), QStringLiteral("2610541"), QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("X"),
            {{QStringLiteral("StationID"), QStringLiteral("4SW ")}});
    // The loop below sets the hospital's rule with an UPDATE, which needs an existing row to
    // change. The rule's column is left out here because each case sets it before its call.
    db.insert(QStringLiteral("PATIENT_DATA..tbHospitalInfo"), QVariantMap{{QStringLiteral("Company"), QStringLiteral("Demo")}});

    struct Case
    {
        const char *requestNum;
        bool allowOtherStations;
        bool refused;
        // Null when the request may be revoked. It then also means that no answer is queued and no
        // box is expected.
        const char *message;
    };
    // The hour has two digits in these messages, unlike in the pending check: 14:20:05 is told as
    // 02:20:05 PM. A request number without a row is let through silently. O1 has status X in both
    // of its cases, yet the outcome follows the station rule: refused with the station message
    // when the rule is off, let through when it is on.
    for (const Case &c :
         {Case{" R1 ", false, true, "Revoke transaction can not proceed. Items requested has been revoked by: 10231 at 12/10/2026 02:20:05 PM"},
          Case{"X1", false, true, "Revoke transaction can not proceed. Items requested has been processed by: LAB0007 at 12/11/2026 08:05:00 AM"},
          Case{"P1", false, false, nullptr},
          Case{"R2", false, true, "Revoke transaction can not proceed. Items requested has been revoked by: 10231 at 12/10/2026 02:20:05 PM"},
          Case{"NONE", false, false, nullptr},
          Case{"O1", false, true, "You can't revoke items requested from station: 4SW "},
          Case{"O1", true, false, nullptr}}) {
        SCOPED_TRACE(c.requestNum);
        // Another station's request reads the hospital's rule afresh.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowRoomTransferWithPendingRequest = ?"),
                {c.allowOtherStations ? 1 : 0});
        script.clearShown();
        if (c.message)
            script.answer(ui::vbOK);
        EXPECT_EQ(CheckRevokeRequest(QString::fromLatin1(c.requestNum)), c.refused);
        ASSERT_EQ(script.shown().size(), c.message ? 1 : 0);
        if (c.message) {
            // The station message is expected to end with the blank that is stored after 4SW, so
            // the text shows the station as the row holds it.
            EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
        }
    }
}

TEST_F(ExamChecksTest, ToIncludeTagAndItsFailure)
{
    // The tag can be 1, 0 or null, and only 1 counts as set. LB9 below has no row and reads as not
    // set.
    db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
              QList<QVariantMap>{{{QStringLiteral("RequestNum"), QStringLiteral("LB1")}, {QStringLiteral("ToInclude"), 1}},
                                 {{QStringLiteral("RequestNum"), QStringLiteral("LB2")}, {QStringLiteral("ToInclude"), 0}},
                                 {{QStringLiteral("RequestNum"), QStringLiteral("LB3")}, {QStringLiteral("ToInclude"), QVariant()}}});
    EXPECT_TRUE(IsCommunicationToInclude(QStringLiteral("LB1")));
    EXPECT_FALSE(IsCommunicationToInclude(QStringLiteral("LB2")));
    EXPECT_FALSE(IsCommunicationToInclude(QStringLiteral("LB3")));
    EXPECT_FALSE(IsCommunicationToInclude(QStringLiteral("LB9")));
    // Quotes in a request number are a value, never part of the statement.
    EXPECT_FALSE(IsCommunicationToInclude(QStringLiteral("x' or '1'='1")));

    // A tag that could not be read decides nothing: the send that asked
    // ends where the fault is told.
    breakTable(QStringLiteral("STATION.tbNurseCommunicationFile"));
    // An unreadable table must not look like the false of an untagged request, so the call has to
    // raise an error that names the table.
    expectRaised(script, [] { IsCommunicationToInclude(QStringLiteral("LB1")); }, QStringLiteral("tbNurseCommunicationFile"));
}

TEST_F(ExamChecksTest, SpecimenOfALaboratoryExam)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoSpecimen"),
              QList<QVariantMap>{{{QStringLiteral("SpecimenID"), QStringLiteral("S01")}, {QStringLiteral("Specimen"), QStringLiteral("WHOLE BLOOD")}},
                                 {{QStringLiteral("SpecimenID"), QStringLiteral("S03")}, {QStringLiteral("Specimen"), QStringLiteral("SERUM")}},
                                 {{QStringLiteral("SpecimenID"), QStringLiteral("S04")}, {QStringLiteral("Specimen"), QStringLiteral("PLASMA")}}});
    // L001 is linked to one specimen and L008 to two, while L002 is left without a link. These are
    // the three outcomes the cases below go through.
    db.insert(QStringLiteral("BUILD_FILE..tbCoLabExamSpecimen"),
              QList<QVariantMap>{{{QStringLiteral("LabExamID"), QStringLiteral("L001")}, {QStringLiteral("SpecimenID"), QStringLiteral("S01")}},
                                 {{QStringLiteral("LabExamID"), QStringLiteral("L008")}, {QStringLiteral("SpecimenID"), QStringLiteral("S03")}},
                                 {{QStringLiteral("LabExamID"), QStringLiteral("L008")}, {QStringLiteral("SpecimenID"), QStringLiteral("S04")}}});

    struct Case
    {
        const char *exam;
        const char *description;
        const char *code;
        bool multiple;
    };
    // One specimen gives its name and code. Several give two empty texts, because the choice is
    // left to the list. None gives the word None with code 0, so an empty code tells "choose one"
    // apart from "there is none".
    for (const Case &c : {Case{" L001 ", "WHOLE BLOOD", "S01", false}, Case{"L008", "", "", true}, Case{"L002", "None", "0", false}}) {
        SCOPED_TRACE(c.exam);
        // Starts with a leftover value, so a lookup that failed to write the code would be
        // noticed, also for L008, where the expected code is empty.
        QString code = QStringLiteral("old");
        EXPECT_EQ(GetLabExamSpecimen(QString::fromLatin1(c.exam), code), QString::fromLatin1(c.description));
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        // Only an exam of several specimens offers the list, one row each.
        ui::FlexGrid list;
        // The return value tells whether there is a list to choose from, so it is true for L008
        // only.
        EXPECT_EQ(ListLabExamSpecimens(list, LabExamSpecimens(QString::fromLatin1(c.exam))), c.multiple);
        // L008 gives 3 rows, the heading and one for each of its two specimens. The other two
        // exams leave the grid at 2.
        EXPECT_EQ(list.Rows(), c.multiple ? 3 : 2);
    }
}

/// The two option buttons of a remarks form, in one group as on the form.
struct RemarksOptions
{
    // Declared before the buttons because members are built in order and both buttons take this
    // widget as their parent. The parent also owns and deletes them.
    QWidget form;
    // Index 0 is Routine and index 1 is Stat. Radio buttons under the same parent exclude each
    // other, so checking one clears the other.
    std::array<QRadioButton *, 2> optStat{new QRadioButton(QStringLiteral("Routine"), &form),
                                          new QRadioButton(QStringLiteral("Stat"), &form)};
};

TEST_F(ExamChecksTest, StatPresetByTheExamAndTheServerClock)
{
    labExam(QStringLiteral("L003"), QStringLiteral("Y"));
    labExam(QStringLiteral("L004"), QStringLiteral("N"));
    // An empty text and the null of L001 below both mean that the exam sets no preset, which
    // leaves the choice to the clock.
    labExam(QStringLiteral("L005"), QString());
    labExam(QStringLiteral("L001"), QVariant());
    labExam(QStringLiteral("L009"), QStringLiteral("y")); // not the exact letter: the nurse decides

    const QDateTime saturdayMorning(QDate(2026, 12, 12), QTime(9, 0));
    const QDateTime fridayMorning(QDate(2026, 12, 11), QTime(9, 0));
    // The two Friday evening times stand one second apart on either side of the limit: 17:00:00
    // still counts as within the day, 17:00:01 is after five.
    const QDateTime fridayAtFive(QDate(2026, 12, 11), QTime(17, 0, 0));
    const QDateTime fridayAfterFive(QDate(2026, 12, 11), QTime(17, 0, 1));
    const QDateTime sundayEvening(QDate(2026, 12, 13), QTime(19, 30));

    struct Case
    {
        const char *exam;
        QDateTime now;
        bool stat;
    };
    // For an exam without a fixed letter the clock decides: Saturday, Sunday and Friday after five
    // give Stat, Friday at 9:00 and at exactly 17:00 give Routine. Y and N win over the clock, so
    // L003 is Stat on a Friday morning and L004 stays Routine on a Saturday.
    for (const Case &c : {Case{"L005", saturdayMorning, true}, Case{"L005", fridayMorning, false},
                          Case{"L005", fridayAtFive, false}, Case{"L005", fridayAfterFive, true},
                          Case{"L001", sundayEvening, true}, Case{"L009", fridayMorning, false},
                          Case{"L003", fridayMorning, true}, Case{"L004", saturdayMorning, false},
                          Case{"L004", fridayAfterFive, false}}) {
        SCOPED_TRACE(std::string(c.exam) + " " + c.now.toString(Qt::ISODate).toStdString());
        // The preset reads the time from this clock, so it has to be set before the call.
        clock.set(c.now);
        RemarksOptions remarks;
        // Both buttons start disabled so that the test can see which of them the preset enables.
        remarks.optStat[0]->setEnabled(false);
        remarks.optStat[1]->setEnabled(false);
        SetLabStatOption(QString::fromLatin1(c.exam), remarks);
        EXPECT_EQ(remarks.optStat[1]->isChecked(), c.stat);
        // One of the two must end up checked; a known exam never leaves the form without a choice
        // in these cases.
        EXPECT_EQ(remarks.optStat[0]->isChecked(), !c.stat);
        // Only the exact letters Y and N fix the option. L009 with its small y goes by the clock
        // and gets both buttons enabled.
        const bool fixed = qstrcmp(c.exam, "L003") == 0 || qstrcmp(c.exam, "L004") == 0;
        // A fixed option enables only itself; the other keeps what the form gave it.
        EXPECT_EQ(remarks.optStat[1]->isEnabled(), !fixed || c.stat);
        // With L004 fixed to Routine this button is enabled and Stat stays disabled; with L003 it
        // is the other way round.
        EXPECT_EQ(remarks.optStat[0]->isEnabled(), !fixed || !c.stat);
    }

    // The clock still stands at Friday after five from the last case, when the clock rule would
    // choose Stat. An exam without a catalogue row must not fall back on that rule: nothing is
    // checked and the disabled button stays disabled.
    RemarksOptions unknown;
    unknown.optStat[0]->setEnabled(false);
    SetLabStatOption(QStringLiteral("NOPE"), unknown);
    EXPECT_FALSE(unknown.optStat[0]->isChecked());
    EXPECT_FALSE(unknown.optStat[1]->isChecked());
    EXPECT_FALSE(unknown.optStat[0]->isEnabled());
}

TEST_F(ExamChecksTest, MaximumQuantityPerRequest)
{
    // L006 meets the three conditions for a maximum of its own: a procedure, with open quantity,
    // with a MaxQty. Each of the next three exams breaks one of them, by a null MaxQty, a closed
    // quantity and a null procedure flag.
    labExam(QStringLiteral("L006"), QVariant(),
            {{QStringLiteral("IsProcedure"), 1}, {QStringLiteral("OpenQuantity"), 1}, {QStringLiteral("MaxQty"), 3}});
    labExam(QStringLiteral("L007"), QVariant(),
            {{QStringLiteral("IsProcedure"), 1}, {QStringLiteral("OpenQuantity"), 1}, {QStringLiteral("MaxQty"), QVariant()}});
    labExam(QStringLiteral("L010"), QVariant(),
            {{QStringLiteral("IsProcedure"), 1}, {QStringLiteral("OpenQuantity"), 0}, {QStringLiteral("MaxQty"), 5}});
    labExam(QStringLiteral("L011"), QVariant(),
            {{QStringLiteral("IsProcedure"), QVariant()}, {QStringLiteral("OpenQuantity"), 1}, {QStringLiteral("MaxQty"), 5}});
    db.insert(QStringLiteral("BUILD_FILE..tbCoXrayExam"),
              QVariantMap{{QStringLiteral("XrayExamID"), QStringLiteral("X003")}, {QStringLiteral("IsProcedure"), 1},
                          {QStringLiteral("OpenQuantity"), 1}, {QStringLiteral("MaxQty"), 4}});
    // The maximum is a fractional number here, so that rounding it to a whole quantity would show
    // up.
    db.insert(QStringLiteral("BUILD_FILE..tbCoUltraExam"),
              QVariantMap{{QStringLiteral("UltraExamID"), QStringLiteral("U003")}, {QStringLiteral("IsProcedure"), 1},
                          {QStringLiteral("OpenQuantity"), 1}, {QStringLiteral("MaxQty"), 2.5}});

    EXPECT_EQ(GetLabExamMaxQty(QStringLiteral(" L006 ")), 3.0);
    // One is the answer whenever a condition fails. The MaxQty of 5 stored for L010 and L011 must
    // be ignored, not returned.
    EXPECT_EQ(GetLabExamMaxQty(QStringLiteral("L007")), 1.0);
    EXPECT_EQ(GetLabExamMaxQty(QStringLiteral("L010")), 1.0);
    EXPECT_EQ(GetLabExamMaxQty(QStringLiteral("L011")), 1.0);
    EXPECT_EQ(GetLabExamMaxQty(QStringLiteral("NOPE")), 1.0);
    EXPECT_EQ(GetXrayExamMaxQty(QStringLiteral("X003 ")), 4.0);
    // L006 has a maximum of 3, but in the laboratory catalogue. Each function looks only in its
    // own catalogue, so the X-ray lookup finds no row and answers 1.
    EXPECT_EQ(GetXrayExamMaxQty(QStringLiteral("L006")), 1.0);
    EXPECT_EQ(GetUltrasoundExamMaxQty(QStringLiteral("U003")), 2.5);
    EXPECT_EQ(GetUltrasoundExamMaxQty(QStringLiteral("X003")), 1.0);
}

TEST_F(ExamChecksTest, SectionFormLetterAndProtocolAnswerEmptyWithoutARow)
{
    // The section is stored with blanks around it and is expected back as HEM without them.
    labExam(QStringLiteral("L001"), QVariant(), {{QStringLiteral("LabSectionID"), QStringLiteral(" HEM ")}});
    labExam(QStringLiteral("L002"), QVariant(), {{QStringLiteral("LabSectionID"), QVariant()}});
    // HS1 has a value and HS2 a null, in this table and in the next. HS9 has no row in either, so
    // a null and a missing row can both be held to the same empty answer.
    db.insert(QStringLiteral("CARDIO..tbHrtLogBook"),
              QList<QVariantMap>{{{QStringLiteral("RequestNum"), QStringLiteral("HS1")}, {QStringLiteral("FormType"), QStringLiteral("C")}},
                                 {{QStringLiteral("RequestNum"), QStringLiteral("HS2")}, {QStringLiteral("FormType"), QVariant()}}});
    db.insert(QStringLiteral("CARDIO..tbHrt_ExamStressTestResult"),
              QList<QVariantMap>{{{QStringLiteral("RequestNum"), QStringLiteral("HS1")}, {QStringLiteral("Protocol"), QStringLiteral("2")}},
                                 {{QStringLiteral("RequestNum"), QStringLiteral("HS2")}, {QStringLiteral("Protocol"), QVariant()}}});

    EXPECT_EQ(GetLabSectionID(QStringLiteral("L001")), QStringLiteral("HEM"));
    EXPECT_EQ(GetLabSectionID(QStringLiteral("L002")), QString());
    EXPECT_EQ(GetLabSectionID(QStringLiteral("NOPE")), QString());
    EXPECT_EQ(GetHeartFormType(QStringLiteral("HS1")), QStringLiteral("C"));
    EXPECT_EQ(GetHeartFormType(QStringLiteral("HS2")), QString());
    EXPECT_EQ(GetHeartFormType(QStringLiteral("HS9")), QString());
    EXPECT_EQ(GetStressProtocol(QStringLiteral("HS1")), QStringLiteral("2"));
    EXPECT_EQ(GetStressProtocol(QStringLiteral("HS2")), QString());
    EXPECT_EQ(GetStressProtocol(QStringLiteral("HS9")), QString());
    // A missing value is an ordinary answer here and is not reported to the user.
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ExamChecksTest, HeartLookupsPassTheirFailuresOn)
{
    // Never a result printed in its plain form for a form type nobody read.
    breakTable(QStringLiteral("CARDIO.tbHrtLogBook"));
    // Both tables are broken before the first call, and each call must name its own table in the
    // error, so a lookup that read the wrong one would be caught.
    breakTable(QStringLiteral("CARDIO.tbHrt_ExamStressTestResult"));
    expectRaised(script, [] { GetHeartFormType(QStringLiteral("HS1")); }, QStringLiteral("tbHrtLogBook"));
    expectRaised(script, [] { GetStressProtocol(QStringLiteral("HS1")); }, QStringLiteral("tbHrt_ExamStressTestResult"));
}

TEST_F(ExamChecksTest, ChecksWithoutAHandlerPassTheirFailureOn)
{
    // These two tables cover the seven calls below: the first four need the log book, the last
    // three the laboratory catalogue.
    breakTable(QStringLiteral("STATION.tbNurseLogBook"));
    breakTable(QStringLiteral("BUILD_FILE.tbCoLabExam"));
    QString code;
    RemarksOptions remarks;
    EXPECT_THROW(CheckExamPending(QStringLiteral("1"), QStringLiteral("L001"), QStringLiteral("LB")), db::DbError);
    EXPECT_THROW(CheckExamPostedToday(QStringLiteral("1"), QStringLiteral("L001"), QStringLiteral("LB")), db::DbError);
    EXPECT_THROW(CheckChargePostedToday(QStringLiteral("1"), QStringLiteral("L001"), QStringLiteral("LB")), db::DbError);
    EXPECT_THROW(CheckRevokeRequest(QStringLiteral("LB1")), db::DbError);
    EXPECT_THROW(SetLabStatOption(QStringLiteral("L001"), remarks), db::DbError);
    EXPECT_THROW(GetLabExamMaxQty(QStringLiteral("L001")), db::DbError);
    EXPECT_THROW(GetLabSectionID(QStringLiteral("L001")), db::DbError);
    // The error goes to the caller alone; none of these checks may show a box of its own first.
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
