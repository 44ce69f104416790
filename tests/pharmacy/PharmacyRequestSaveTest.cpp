/*
 * Runs the request entries from filled grid to saved rows, mainly the pharmacy request, and checks
 * the messages, the database and the printed reports. entry() opens the pharmacy request modally,
 * lets a test fill lines and press Save, and reports whether the form stayed open, which is how a
 * refused save is told from a completed one. Dialogs and message boxes that a click will raise are
 * answered in advance, so their handlers must be queued before the click. The last two tests put
 * several entry forms through the same quantity checks. Settings and planted rows are shared
 * state, cleared between cases where they would change the next result.
 */
#include "pharmacy/PharmacyFixture.h"

#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmHomeMeds.h"
#include "pharmacy/frmPHEntrywithDosage.h"
#include "pharmacy/frmPHEntrywithRouting.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmTranscription.h"
#include "platform/db/StandIn.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/clsParameters.h"
#include "support/LeaveWays.h"
#include "support/OpenBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

/// A medicine line as the keyboard entry leaves it: code, description,
/// frequency, quantity, amount, remarks, generic flag, unit price, STAT.
using Line = QStringList;

// Element n of a line belongs to grid column n + 1, as column 0 holds the row number. The amounts
// agree with quantity times unit price: 6 x 5.5 = 33 here, and 2 x 1250.5 = 2501 below.
const Line kParacetamol{"PH-PARA5", "PARACETAMOL 500 MG TABLET", "Q4", "6", "33", "FOR FEVER", "0", "5.5", "N"};
const Line kCeftriaxone{"PH-CEFT1G", "CEFTRIAXONE 1 G VIAL", "Q12", "2", "2501", "", "", "1250.5", "Y"};

class PharmacyRequestSaveTest : public PharmacyTest
{
protected:
    PharmacyRequestSaveTest()
    {
        modStart::IsShowAmount = true;
        // An approval left behind would make a save write bypass rows, so each test starts without
        // one and the destructor clears it again.
        modStart::CashBasisBypass.reset();
    }
    ~PharmacyRequestSaveTest() override { modStart::CashBasisBypass.reset(); }

    /// Opens the entry as the pharmacy menu does, lets `act` work on it;
    /// answers whether it is still open afterwards.
    bool entry(const std::function<void(frmPHEntry &)> &act)
    {
        bool open = false;
        // Must be registered before showModal, which does not return until the dialog has ended.
        script.onModal(QStringLiteral("frmPHEntry"), [&](QDialog &form) {
            act(static_cast<frmPHEntry &>(form));
            // Taken before closeUnasked, so that closing the form for the test's sake is not
            // mistaken for the save having closed it.
            open = ui::isLoaded<frmPHEntry>();
            testsupport::closeUnasked(form);
        });
        frmPHEntry &form = ui::form<frmPHEntry>();
        form.Patient = patient();
        form.setIdNum(kIdNum);
        form.setHospNum(kHospNum);
        ui::showModal(form);
        ui::unload<frmPHEntry>();
        return open;
    }

};

TEST_F(PharmacyRequestSaveTest, OpensWithItsTenColumnsAndTheCodePrompt)
{
    entry([](frmPHEntry &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Pharmacy Request Entry"));
        // The row number and the nine fields of a line, in columns 0 to 9.
        EXPECT_EQ(form.mshflexEntry->Cols(), 10);
        // The heading and one row waiting for the first entry.
        EXPECT_EQ(form.mshflexEntry->Rows(), 2);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(0, 3).trimmed(), QStringLiteral("Freq."));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(0, 9), QStringLiteral("STAT"));
        // Column 7 carries the generic flag; one unit of width keeps it in the grid but
        // practically out of sight.
        EXPECT_EQ(form.mshflexEntry->ColWidth(7), 1);
        EXPECT_EQ(form.lblMessage->text(), QStringLiteral("Type Item Code or first 4 letters of Item Name then press <Enter>."));
        EXPECT_FALSE(form.txtEntry->isHidden());
        EXPECT_TRUE(form.cmdZPackage->isHidden());
    });
}

TEST_F(PharmacyRequestSaveTest, TheSaveRefusesInOrderAndWritesNothing)
{
    Line noDosage = kCeftriaxone;
    // A single blank instead of an empty string: the save has to treat both as no dosage.
    noDosage[2] = QStringLiteral(" ");
    Line noQuantity = kCeftriaxone;
    noQuantity[3] = QString();
    Line noAmount = kCeftriaxone;
    noAmount[4] = QString();
    struct Case
    {
        const char *name;
        QList<Line> lines;
        // Left empty where a case needs no special setting, and tested before it is called.
        std::function<void()> arrange;
        QString message;
    };
    // Takes the line by value, so the shared constants stay as they are. The column is counted as
    // in the grid: 4 changes element 3, the quantity.
    const auto with = [](Line line, int col, const char *text) {
        line[col - 1] = QLatin1String(text);
        return line;
    };
    // The faulty line is often the second one, which shows that a good first line does not let the
    // save through. The message must then name that line's item or row: CEFTRIAXONE for a missing
    // dosage, row 2 for a missing amount.
    const Case cases[] = {
        {"nothing entered", {}, {}, QStringLiteral("Please enter medicines to request.")},
        {"no dosage", {kParacetamol, noDosage}, {}, QStringLiteral("Please provide dosage for CEFTRIAXONE 1 G VIAL.")},
        {"no quantity", {kParacetamol, noQuantity}, {}, QStringLiteral("Please enter quantity to request for CEFTRIAXONE 1 G VIAL.")},
        {"a line without its amount", {kParacetamol, noAmount}, {}, QStringLiteral("Please complete or delete row(s) 2.")},
        // What the key filters would not let through, put there all the
        // same: the save refuses it before anything is written.
        {"a quantity of words", {kParacetamol, with(kCeftriaxone, 4, "two")}, {},
         QStringLiteral("Quantity should be greater than zero(0).")},
        {"a quantity read for its start", {with(kParacetamol, 4, "1e12")}, {},
         QStringLiteral("You are only allowed to enter whole number for quantity.")},
        {"a code the inventory does not know", {with(kParacetamol, 1, "PH-NONE")}, {}, QStringLiteral("Code does not exist.")},
        {"an amount that is no number", {with(kParacetamol, 5, "33 pesos")}, {},
         QStringLiteral("Please enter the amount of row 1 as an amount from 0 to 99,999,999.99 with at most two decimals.")},
        {"over the pharmacy credit limit",
         {kParacetamol},
         [this] { setting(QStringLiteral("UsePHCreditLimit"), true); },
         QStringLiteral("Pharmacy credit limit for this patient is not enough to accomodate your requests.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison below takes the whole message list, so messages of the case before must
        // be gone.
        script.clearShown();
        // Switched off before arrange runs; the other way round, the credit limit case would lose
        // its own setting.
        setting(QStringLiteral("UsePHCreditLimit"), false);
        if (c.arrange)
            c.arrange();
        EXPECT_TRUE(entry([&](frmPHEntry &form) {
            fillLines(form, c.lines);
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
        }));
        // Exactly one message: the save stops at the first thing it refuses and does not go on to
        // list others.
        EXPECT_EQ(script.messages(), QStringList{c.message});
    }
    // Counted once after the cases, so a row written by any of them would show here.
    EXPECT_EQ(pharmacyRequestsLogged(), 0);
}

TEST_F(PharmacyRequestSaveTest, ASaveUnderTheApprovalWritesEveryLineWithItsBypass)
{
    // The approval is what makes the save write a bypass row for each line; S456 is expected back
    // as SupervisorID.
    modStart::CashBasisBypass = modStart::SupervisorApproval{QStringLiteral("S456"), {}, QStringLiteral("Allowed ")};
    EXPECT_FALSE(entry([&](frmPHEntry &form) {
        fillLines(form, {kParacetamol, kCeftriaxone});
        // Another nurse than the one logged in signs the requests.
        doctorAndNurse({QStringLiteral("10019"), QStringLiteral("QUIMBY, ROSE"), {}});
        form.cmdMedOption[0]->click();
    }));
    // Ordered by request number, which follows the order of the lines: row 0 is the paracetamol
    // and row 1 the ceftriaxone.
    const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                                       QStringLiteral("RevenueID = 'PH' AND IDNum = ? ORDER BY RequestNum"), {kIdNum});
    // ASSERT rather than EXPECT, since the checks below read rows 0 and 1.
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.value(0, QStringLiteral("ItemID")).toString(), QStringLiteral("PH-PARA5"));
    EXPECT_EQ(rows.value(0, QStringLiteral("DosageID")).toString(), QStringLiteral("Q4"));
    EXPECT_EQ(rows.value(0, QStringLiteral("Quantity")).toDouble(), 6);
    EXPECT_EQ(rows.value(0, QStringLiteral("Amount")).toDouble(), 33);
    // Requested by the nurse who signed.
    EXPECT_EQ(rows.value(0, QStringLiteral("UserID")).toString(), QStringLiteral("10019"));
    EXPECT_EQ(rows.value(1, QStringLiteral("UserID")).toString(), QStringLiteral("10019"));
    EXPECT_EQ(rows.value(0, QStringLiteral("DoctorID")).toString(), QStringLiteral("D0101"));
    EXPECT_EQ(rows.value(1, QStringLiteral("ItemID")).toString(), QStringLiteral("PH-CEFT1G"));
    // Remarks and the STAT mark are kept in this second table, apart from the log book row of the
    // same request.
    const db::Recordset details = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"),
                                          QStringLiteral("RevenueID = 'PH' AND IDNum = ? ORDER BY RequestNum"), {kIdNum});
    ASSERT_EQ(details.recordCount(), 2);
    EXPECT_EQ(details.value(0, QStringLiteral("Remarks")).toString(), QStringLiteral("FOR FEVER"));
    EXPECT_EQ(details.value(1, QStringLiteral("Stat")).toString(), QStringLiteral("Y"));
    const db::Recordset bypass = db.rows(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("IDNum = ? ORDER BY RequestNum"), {kIdNum});
    ASSERT_EQ(bypass.recordCount(), 2);
    // Both sets are sorted by request number, so equal positions must carry equal numbers; this
    // ties each bypass to its own request.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bypass.value(i, QStringLiteral("RequestNum")).toString(), rows.value(i, QStringLiteral("RequestNum")).toString());
        EXPECT_EQ(bypass.value(i, QStringLiteral("RevenueID")).toString(), QStringLiteral("PH"));
        EXPECT_EQ(bypass.value(i, QStringLiteral("SupervisorID")).toString(), QStringLiteral("S456"));
    }
    // The second line's own figures, 2 x 1250.5 = 2501, not the total of the save.
    EXPECT_EQ(bypass.value(1, QStringLiteral("Amount")).toDouble(), 2501);
    EXPECT_EQ(bypass.value(1, QStringLiteral("Quantity")).toDouble(), 2);
}

TEST_F(PharmacyRequestSaveTest, ASaveFailingAtItsSecondLineWritesNothingAndKeepsTheGrid)
{
    // Replaces the procedure with SQL that logs a row and then fails for the ceftriaxone: abs() of
    // the smallest 64-bit integer has no result, and SQLite raises an overflow error. By then the
    // first line has been logged, so there is something to undo. The closing condition is true for
    // any value; it mentions ?23 so that the statement has that many parameters to bind.
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
        QStringLiteral("INSERT INTO \"STATION.tbNurseLogBook\" (\"RequestNum\", \"IDNum\", \"RevenueID\", \"ItemID\") "
                       "VALUES ('PH' || ?4, ?2, ?10, ?4);\n"
                       "SELECT CASE WHEN ?4 = 'PH-CEFT1G' THEN abs(-9223372036854775807 - 1) ELSE 'PH' || ?4 END AS RequestNum "
                       "WHERE ?23 IS NULL OR ?23 IS NOT NULL;"));
    EXPECT_TRUE(entry([&](frmPHEntry &form) {
        fillLines(form, {kParacetamol, kCeftriaxone});
        doctorAndNurse();
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        // Checked while the form is still up: after the failure the nurse finds both lines where
        // she left them.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QStringLiteral("PH-PARA5"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(2, 1), QStringLiteral("PH-CEFT1G"));
    }));
    // Placed ahead of the ASSERT below, which would leave the test early and keep the failing
    // procedure registered for later tests.
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"));
    ASSERT_FALSE(script.messages().isEmpty());
    EXPECT_TRUE(script.messages().last().startsWith(QLatin1String("Error While Saving Pharmacy Requests  ")))
        << script.messages().last().toStdString();
    // Zero and not one: the paracetamol's row, inserted before the failure, has been rolled back
    // as well.
    EXPECT_EQ(pharmacyRequestsLogged(), 0);
}

// Another computer, while she was in the doctor's and the signature's
// dialogs after her checks passed, requested the same medicine or sent the
// final discharge order: the save asks again inside its transaction, writes
// nothing, and tells her in the words of the check she passed; her lines
// stay.
TEST_F(PharmacyRequestSaveTest, WhatTheSaveReliesOnChangedAtAnotherComputerSinceHerChecksRefusesIt)
{
    struct Case
    {
        const char *name;
        // Makes the change of the other station directly in the database.
        std::function<void()> otherComputer;
        QString told;
    };
    const QList<Case> cases{
        {"the same medicine requested at another station",
         [this] {
             // The item is written in lower case with a trailing blank and must still count as
             // PH-PARA5. Its date, 09:58 on 12/12, comes back in the message as 12/12/2026 9:58:00
             // AM.
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{"RequestNum", "PH-OTHER"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "ph-para5 "},
                                   {"RequestDate", "2026-12-12 09:58:00"}, {"RecordStatus", ""}, {"StationID", "4SW"}});
         },
         QStringLiteral("The same exam had been requested at 12/12/2026 9:58:00 AM and it is pending.")},
        {"the final discharge order sent",
         [this] {
             // The setting is turned on together with the order, as the refusal for a final
             // discharge depends on both.
             modStart::NoRequestingAfterFinalNotice = true;
             db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"), QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}});
         },
         QStringLiteral("Final discharge order was already sent for ") + patient().DisplayName() + u'.'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        EXPECT_TRUE(entry([&](frmPHEntry &form) {
            fillLines(form, {kParacetamol});
            script.onModal(QStringLiteral("frmRequestingDoctor"), [&](QDialog &dialog) {
                // Runs while the doctor's dialog is up, so after the checks made on pressing Save
                // and before the rows are written. Planted any earlier, the change would meet
                // those first checks instead.
                c.otherComputer();
                auto &doctor = static_cast<frmRequestingDoctor &>(dialog);
                typeRequestingDoctor(doctor, QStringLiteral("D0101"));
                doctor.cmdOK->click();
            });
            // Queues the nurse's signature, the dialog that follows the doctor's.
            signs();
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
            // The refused line is still in the grid for another try.
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QStringLiteral("PH-PARA5"));
        }));
        // Told by the save's one teller once it is over.
        EXPECT_EQ(script.messages(), QStringList{c.told + QStringLiteral(" Nothing was saved; your entries are still on the screen.")});
        // Limited to the signing nurse, because the planted row of the other station belongs to
        // the same patient and carries no UserID.
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND UserID = ?"),
                           {kIdNum, kNurse}),
                  0);
        // Everything a case planted is taken back before the next one. A PH-OTHER left in the log
        // book would refuse the second case as a pending request, before its discharge order could
        // be tested.
        modStart::NoRequestingAfterFinalNotice = false;
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = 'PH-OTHER'"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kIdNum});
    }
}

TEST_F(PharmacyRequestSaveTest, TheRequestFormPrintsAfterTheSave)
{
    modStart::PrintPHCSRequest = true;
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("pharmacy.pdf"));
    EXPECT_FALSE(entry([&](frmPHEntry &form) {
        // The print setting also changes the caption of the save button, so it has to be on before
        // the form loads.
        EXPECT_EQ(form.cmdMedOption[0]->text(), QStringLiteral("Save/&Print"));
        fillLines(form, {kParacetamol, kCeftriaxone});
        doctorAndNurse();
        // Notes the report in `shown` and has it written to the PDF that is read further down.
        expectViewer(shown, pdf);
        form.cmdMedOption[0]->click();
    }));
    modStart::PrintPHCSRequest = false;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("PHARMACY REQUEST FORM"));
    EXPECT_EQ(shown[0].file, QStringLiteral("PHCSRequest.RPT"));
    // Turned to text so that all thirteen values, in their order, can be compared in one step.
    QStringList values;
    for (const QVariant &value : shown[0].values)
        values << value.toString();
    // The signing nurse, the department, the admission, not a reprint.
    EXPECT_EQ(values, (QStringList{"ORIGINAL COPY", "REYES, ANA CRUZ", kHospNum, "65/F", "", "PERSONAL", "306",
                                   "HARPER, ELLEN GRACE", "PH", kIdNum, kNurse, "0", ""}));
    // The values above show what the report was given; the text of the PDF shows that both
    // requested lines were really printed on it.
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("PHARMACY REQUEST FORM - ORIGINAL COPY"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("PARACETAMOL 500 MG TABLET")));
    EXPECT_TRUE(text.contains(QLatin1String("CEFTRIAXONE 1 G VIAL")));
    EXPECT_TRUE(text.contains(QLatin1String("Q12")));
}

TEST_F(PharmacyRequestSaveTest, EachSixthDayAntibioticGetsItsStewardshipFormStampedOnlyWhenPrinted)
{
    setting(QStringLiteral("NurseAntimicrobialNotice"), true);
    // Both antibiotics' courses began on 12/07; the paracetamol is no antibiotic.
    for (const QString &item : {QStringLiteral("PH-CEFT1G"), QStringLiteral("PH-PIPT45")})
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{"RequestNum", "PH-OLD-" + item}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", item},
                              {"RequestDate", "2026-12-07 09:15:00"}, {"RecordStatus", "X"}});
    // Again quantity times unit price: 4 x 800 = 3200.
    const Line piperacillin{"PH-PIPT45", "PIPERACILLIN + TAZOBACTAM 4.5 G VIAL", "Q6", "4", "3200", "", "", "800", "N"};
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("stewardship.pdf"));
    EXPECT_FALSE(entry([&](frmPHEntry &form) {
        // The paracetamol stands between the two antibiotics, so a form made for each line in turn
        // would show up as a third one.
        fillLines(form, {kCeftriaxone, kParacetamol, piperacillin});
        doctorAndNurse();
        // The first form is printed, the second only looked at.
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            recordViewer(viewer, shown, pdf);
            // Pressing the viewer's print button is what separates this form from the next, and
            // what the stamp below depends on.
            static_cast<frmReportViewer &>(viewer).CRViewer1->btnPrint->click();
        });
        // A second handler for the same dialog name; handlers are used up in the order they were
        // queued, so this one meets the second form.
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            recordViewer(viewer, shown);
            viewer.reject();
        });
        form.cmdMedOption[0]->click();
    }));
    setting(QStringLiteral("NurseAntimicrobialNotice"), false);

    // Finds the request just saved: the planted older rows of the same items have RecordStatus X,
    // new ones an empty status.
    const auto requestOf = [&](const QString &item) {
        return db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                       QStringLiteral("IDNum = ? AND ItemID = ? AND RecordStatus = ''"), {kIdNum, item})
            .text(QStringLiteral("RequestNum"));
    };
    const QString ceftriaxone = requestOf(QStringLiteral("PH-CEFT1G"));
    const QString pipTazo = requestOf(QStringLiteral("PH-PIPT45"));
    ASSERT_FALSE(ceftriaxone.isEmpty());
    // Were the two numbers equal, the checks on stamp and log could not tell the forms apart.
    ASSERT_NE(ceftriaxone, pipTazo);

    ASSERT_EQ(shown.size(), 2);
    const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
    // Counting 12/07 as day 1, the request on 12/12 falls on day 6.
    const QDateTime day1(QDate(2026, 12, 7), QTime(9, 15));
    struct Expected
    {
        QString antimicrobial;
    };
    const QList<Expected> expected{{"CEFTRIAXONE (CEFTRIAXONE)"},
                                   {"PIPERACILLIN + TAZOBACTAM (PIPERACILLIN + TAZOBACTAM)"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].file, QStringLiteral("AntimicrobialStewardship.RPT"));
        EXPECT_EQ(shown[i].caption, QStringLiteral("Antimicrobial Stewardship"));
        ASSERT_EQ(shown[i].values.size(), 6); // the sixth names the nurse who signed
        EXPECT_EQ(shown[i].values[0].toDateTime(), now);
        EXPECT_EQ(shown[i].values[1].toString(), QStringLiteral("REYES, ANA CRUZ"));
        // One day after the request: 12/13 at 10:00.
        EXPECT_EQ(shown[i].values[2].toDateTime(), now.addDays(1));
        EXPECT_EQ(shown[i].values[3].toString(), expected[i].antimicrobial);
        // The course starts at the earlier logged request, not at the one being saved.
        EXPECT_EQ(shown[i].values[4].toDateTime(), day1);
    }
    EXPECT_TRUE(pdfText(pdf).contains(QLatin1String("CEFTRIAXONE (CEFTRIAXONE)")));

    // Only the printed form's request is stamped, with the nurse and the server's time.
    const db::Recordset stamped = db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                                          QStringLiteral("ABPrintedBy IS NOT NULL"), {});
    // One row in the whole table, so neither the form that was merely viewed nor the older
    // requests got a stamp.
    ASSERT_EQ(stamped.recordCount(), 1);
    EXPECT_EQ(stamped.text(QStringLiteral("RequestNum")), ceftriaxone);
    EXPECT_EQ(stamped.text(QStringLiteral("ABPrintedBy")), kNurse);
    EXPECT_EQ(stamped.field(QStringLiteral("ABPrintDate")).toDateTime(), now);

    // Both forms were put before the nurse, each logged under its own request.
    db::Recordset logs =
        db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'PRINT ANTIBIOTIC:%'"));
    QStringList remarks;
    for (; !logs.eof(); logs.moveNext())
        remarks << logs.text(QStringLiteral("Remarks"));
    // The query sets no order, so both lists are sorted before they are compared.
    remarks.sort();
    QStringList wanted{"PRINT ANTIBIOTIC:" + ceftriaxone, "PRINT ANTIBIOTIC:" + pipTazo};
    wanted.sort();
    EXPECT_EQ(remarks, wanted);
}

// The courses of a save's antibiotics are read together: a form comes for
// the antibiotic on its sixth day only, whichever line it stands on, never
// for an antibiotic whose course has just begun or for a medicine that is
// no antibiotic, and it names its own line's request.
TEST_F(PharmacyRequestSaveTest, OnlyTheAntibioticOnItsSixthDayGetsAForm)
{
    setting(QStringLiteral("NurseAntimicrobialNotice"), true);
    // Only the ceftriaxone's course began on 12/07.
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"RequestNum", "PH-OLD-CEFT"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "PH-CEFT1G"},
                          {"RequestDate", "2026-12-07 09:15:00"}, {"RecordStatus", "X"}});
    const Line piperacillin{"PH-PIPT45", "PIPERACILLIN + TAZOBACTAM 4.5 G VIAL", "Q6", "4", "3200", "", "", "800", "N"};
    QList<ShownReport> shown;
    EXPECT_FALSE(entry([&](frmPHEntry &form) {
        // The antibiotic that is due stands last. A form picked by line position, or carrying the
        // first line's request number, would fail below.
        fillLines(form, {piperacillin, kParacetamol, kCeftriaxone});
        doctorAndNurse();
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            recordViewer(viewer, shown);
            // Looked at without printing; the log entry checked below is written all the same.
            viewer.reject();
        });
        form.cmdMedOption[0]->click();
    }));
    setting(QStringLiteral("NurseAntimicrobialNotice"), false);

    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].file, QStringLiteral("AntimicrobialStewardship.RPT"));
    ASSERT_EQ(shown[0].values.size(), 6);
    EXPECT_EQ(shown[0].values[3].toString(), QStringLiteral("CEFTRIAXONE (CEFTRIAXONE)"));
    // The planted start of the course, which shows that the date was matched to the ceftriaxone
    // and not to another line.
    EXPECT_EQ(shown[0].values[4].toDateTime(), QDateTime(QDate(2026, 12, 7), QTime(9, 15)));
    const QString ceftriaxone = db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                                        QStringLiteral("IDNum = ? AND ItemID = 'PH-CEFT1G' AND RecordStatus = ''"), {kIdNum})
                                    .text(QStringLiteral("RequestNum"));
    ASSERT_FALSE(ceftriaxone.isEmpty());
    // The log entry must carry the number of the ceftriaxone's request, read back from the log
    // book above.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = ?"),
                       {QStringLiteral("PRINT ANTIBIOTIC:") + ceftriaxone}),
              1);
    // With the exact entry found once, a total of one rules out an entry for either of the other
    // lines.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'PRINT ANTIBIOTIC:%'")), 1);
}

TEST_F(PharmacyRequestSaveTest, DeleteAsksAndRenumbers)
{
    entry([&](frmPHEntry &form) {
        fillLines(form, {kParacetamol, kCeftriaxone});
        // Row 3 lies below the two lines and holds no entry, so the delete button answers with a
        // notice instead of a question.
        form.mshflexEntry->setRow(3);
        script.answer(ui::vbOK);
        form.cmdMedOption[2]->click();
        form.mshflexEntry->setRow(1);
        // Yes confirms the question; the notice before it took an OK. Answers are used in the
        // order the boxes appear.
        script.answer(ui::vbYes);
        form.cmdMedOption[2]->click();
        EXPECT_EQ(form.mshflexEntry->Rows(), 3);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QStringLiteral("PH-CEFT1G"));
        // The row below moved up from 3 to 2 and was given the new number.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(2, 0), QStringLiteral("2"));
    });
    EXPECT_EQ(script.messages(), (QStringList{"Row cannot be deleted because there are no entries yet.",
                                              "Are you sure to delete PARACETAMOL 500 MG TABLET?"}));
}

// The request entries that save their lines: a quantity no quantity box
// would take, put into its cell past the typing, stops the save with the
// quantity's words, the nurse is put on the cell, and nothing is written.
TEST_F(PharmacyRequestSaveTest, ARefusedQuantityStopsEverySaveOnItsCellAndWritesNothing)
{
    pharmacyItem("3001", "AMLODIPINE 5 MG TAB", "A", 12.5, 100, 0);
    db.insert(QStringLiteral("INVENTORY..tbInvMaster"),
              QVariantMap{{"ItemID", "1001"}, {"Description", "ELASTIC BANDAGE 4 IN"}, {"Status", "A"}, {"ItemClassCode", "21"},
                          {"Unrestricted", 1}});
    // Adds up the log book and the transcription table, so one figure covers each of the three
    // forms wherever it writes.
    const auto written = [this] {
        return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ?"), {kIdNum})
               + db.count(QStringLiteral("STATION..tbNurseTranscription"));
    };
    const auto line = [](const char *code, const char *quantity) {
        // The amount of 25 fits a quantity of 2 at 12.5. It stays the same when another quantity
        // is put in, which leaves the quantity as the one thing to refuse.
        pharmacyEntry::Line l;
        l.code = QLatin1String(code);
        l.description = QStringLiteral("AN ITEM");
        l.frequency = QStringLiteral("OD");
        l.quantity = QLatin1String(quantity);
        l.amount = QStringLiteral("25");
        l.stat = QStringLiteral("N");
        l.generic = QStringLiteral("0");
        l.unitPrice = QStringLiteral("12.5");
        return l;
    };
    struct Form
    {
        const char *name;
        const char *code;
        // Opens the form and hands its base class and its lines to the action, so that one test
        // body can serve forms of different types.
        std::function<void(const std::function<void(ui::EntryForm &, ui::EntryLines<pharmacyEntry::Line> &)> &)> open;
    };
    const Form forms[] = {
        {"pharmacy request", "3001",
         [this](const auto &act) {
             entry([&](frmPHEntry &form) { act(form, form.lines()); });
         }},
        {"supply request", "1001",
         [this](const auto &act) {
             script.onModal(QStringLiteral("frmCSREntry"), [&](QDialog &dialog) {
                 auto &form = static_cast<frmCSREntry &>(dialog);
                 act(form, form.lines());
             });
             frmCSREntry &form = ui::form<frmCSREntry>();
             form.lvwDepartments->addItem(QStringLiteral("RS3MW"), {QStringLiteral("MEDICAL WARD SUPPLIES")});
             form.Patient = patient();
             ui::showModal(form);
             ui::unload<frmCSREntry>();
         }},
        {"transcription", "3001",
         [this](const auto &act) {
             script.onModal(QStringLiteral("frmTranscription"), [&](QDialog &dialog) {
                 auto &form = static_cast<frmTranscription &>(dialog);
                 act(form, form.lines());
             });
             frmTranscription &form = ui::form<frmTranscription>();
             form.Patient = patient();
             ui::showModal(form);
             ui::unload<frmTranscription>();
         }},
    };
    // Taken once before the loops; as no save may write, the figure has to hold after each
    // quantity.
    const int before = written();
    for (const Form &f : forms) {
        // A fraction, an exponent, digits followed by letters and a decimal. Each starts with a
        // digit, so a reading that stops at the first odd character would still find a number.
        for (const char *quantity : {"1/2", "1e2", "12abc", "0.5"}) {
            SCOPED_TRACE(std::string(f.name) + " " + quantity);
            script.clearShown();
            f.open([&](ui::EntryForm &form, ui::EntryLines<pharmacyEntry::Line> &lines) {
                // Found by object name, because the action knows the form just as a ui::EntryForm.
                ui::FlexGrid &grid = *form.findChild<ui::FlexGrid *>(QStringLiteral("mshflexEntry"));
                grid.setRows(4);
                // A valid quantity on the first line, so the save has to pass row 1 and stop at
                // row 2.
                lines.put(1, line(f.code, "2"));
                lines.put(2, line(f.code, quantity));
                // Puts the cursor away from the faulty cell; finding it on row 2 afterwards proves
                // that the save moved it there.
                grid.setRow(1);
                grid.setCol(1);
                script.answer(ui::vbOK);
                form.findChild<QPushButton *>(QStringLiteral("cmdMedOption(0)"))->click();
                EXPECT_EQ(grid.Row(), 2);
                // Compares the field behind the column and not a column number, as the forms need
                // not place the quantity alike.
                EXPECT_EQ(lines.fieldOf(grid.Col()), &pharmacyEntry::Line::quantity);
                testsupport::closeUnasked(form);
            });
            ASSERT_FALSE(script.messages().isEmpty());
            // Which of the two wordings appears depends on the quantity: one is about whole
            // numbers, the other about zero.
            EXPECT_TRUE(script.messages().front() == QLatin1String("You are only allowed to enter whole number for quantity.")
                        || script.messages().front() == QLatin1String("Quantity should be greater than zero(0)."))
                << script.messages().front().toStdString();
            EXPECT_EQ(written(), before);
        }
    }
}

// A quantity typed over the line's 2 and left open in its box at Save is
// the quantity saved, or the save stops on the box and writes nothing: the
// pharmacy request and its route and dosage entries, the take-home
// medicines and the transcription alike.
TEST_F(PharmacyRequestSaveTest, AQuantityLeftOpenAtSaveIsSavedAsShownOrStopsEverySave)
{
    pharmacyItem("3001", "AMLODIPINE 5 MG TAB", "A", 12.5, 100, 0, {{"Unrestricted", 0}, {"PNF", 0}});
    struct Form
    {
        const char *name;
        /// Where the form writes its lines: the table, and which rows.
        const char *table;
        const char *rows;
        std::function<void(const std::function<void(ui::EntryForm &, ui::EntryLines<pharmacyEntry::Line> &)> &)> open;
        /// The answers a save that goes through asks for.
        std::function<void()> saves;
    };
    // F appears in no argument and cannot be deduced, hence the explicit template operator() calls
    // in the table below.
    const auto request = [this]<typename F>(const QString &name, const auto &act) {
        script.onModal(name, [&](QDialog &dialog) {
            auto &form = static_cast<F &>(dialog);
            act(form, form.lines());
            testsupport::closeUnasked(form);
        });
        F &form = ui::form<F>();
        form.Patient = patient();
        // The patient's numbers are set just on forms derived from PharmacyEntryForm. With if
        // constexpr the calls are not compiled for the others, so those forms need not have such
        // setters.
        if constexpr (std::is_base_of_v<PharmacyEntryForm, F>) {
            form.setIdNum(kIdNum);
            form.setHospNum(kHospNum);
        }
        ui::showModal(form);
        ui::unload<F>();
    };
    // The three pharmacy request forms write to the same table and share one row filter.
    const auto logBook = "STATION..tbNurseLogBook";
    const auto pharmacyRows = "RevenueID = 'PH' AND ItemID = '3001'";
    const Form forms[] = {
        {"pharmacy request", logBook, pharmacyRows,
         [&](const auto &act) { request.template operator()<frmPHEntry>(QStringLiteral("frmPHEntry"), act); },
         [this] { doctorAndNurse(); }},
        {"pharmacy request by route", logBook, pharmacyRows,
         [&](const auto &act) { request.template operator()<frmPHEntrywithRouting>(QStringLiteral("frmPHEntrywithRouting"), act); },
         [this] { doctorAndNurse(); }},
        {"pharmacy request by dosage", logBook, pharmacyRows,
         [&](const auto &act) { request.template operator()<frmPHEntrywithDosage>(QStringLiteral("frmPHEntrywithDosage"), act); },
         [this] { doctorAndNurse(); }},
        {"take-home medicines", "STATION..tbNurseHomeMeds", "ItemID = '3001'",
         [&](const auto &act) { request.template operator()<frmHomeMeds>(QStringLiteral("frmHomeMeds"), act); },
         [this] { doctorAndNurse(); }},
        {"transcription", "STATION..tbNurseTranscription", "ItemID = '3001'",
         [&](const auto &act) { request.template operator()<frmTranscription>(QStringLiteral("frmTranscription"), act); },
         [this] { script.answer(ui::vbOK); }},
    };
    for (const Form &f : forms) {
        for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.what);
            const QString table = QLatin1String(f.table);
            const QString rows = QLatin1String(f.rows);
            // Removes what the round before saved, so that the single row expected below must come
            // from this save.
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, rows));
            requestsServed();
            script.clearShown();
            QString shown;
            f.open([&](ui::EntryForm &form, ui::EntryLines<pharmacyEntry::Line> &lines) {
                ui::FlexGrid &grid = *form.findChild<ui::FlexGrid *>(QStringLiteral("mshflexEntry"));
                auto *box = form.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
                grid.setRows(3);
                grid.setTextMatrix(1, 0, QStringLiteral("1"));
                // Fields in the order the struct declares them. The line starts as 2 x 12.5 = 25,
                // which makes a stale quantity or amount easy to recognise after the save.
                lines.put(1, {QStringLiteral("3001"), QStringLiteral("AMLODIPINE 5 MG TAB"), QStringLiteral("OD"),
                              QStringLiteral("2"), QStringLiteral("25"), {}, QStringLiteral("N"), QStringLiteral("PO"),
                              QStringLiteral("1 TAB"), QStringLiteral("0"), QStringLiteral("12.5")});
                // Looks the quantity's column up for each form; column 0 is left out because it
                // holds the row number.
                int quantityCol = -1;
                for (int col = 1; col < grid.Cols(); ++col) {
                    if (lines.fieldOf(col) == &pharmacyEntry::Line::quantity)
                        quantityCol = col;
                }
                ASSERT_GT(quantityCol, 0);
                grid.setRow(1);
                grid.setCol(quantityCol);
                // Moving to the cell opens the edit box on its text. Without this the test would
                // not be dealing with an open box at all.
                ASSERT_TRUE(box->isVisible());
                ASSERT_EQ(box->text(), QStringLiteral("2"));
                testsupport::leaveOpen(box, c);
                // Read after the case has changed the box and before Save, for comparison with
                // what a refused save leaves there.
                shown = box->text();
                // A refused quantity raises one message box; an accepted one goes on to the
                // dialogs of a full save. The answers queued must match the path taken.
                if (c.refused)
                    script.answer(ui::vbOK);
                else
                    f.saves();
                form.findChild<QPushButton *>(QStringLiteral("cmdMedOption(0)"))->click();
                if (c.refused) {
                    EXPECT_TRUE(box->isVisible());
                    EXPECT_EQ(box->text(), shown);
                    // The refused text stays in the box while the cell keeps the last good
                    // quantity.
                    EXPECT_EQ(grid.TextMatrix(1, quantityCol), QStringLiteral("2"));
                }
            });
            // Read after the form has closed, so it shows what the save left in the table.
            const db::Recordset saved = db.rows(table, rows);
            if (c.refused) {
                ASSERT_EQ(script.messages().size(), 1);
                // The message has to point to the quantity of row 1, not merely say that something
                // is wrong.
                EXPECT_TRUE(testsupport::namesNumberCell(script.messages().front(), QStringLiteral("quantity"), 1))
                    << script.messages().front().toStdString();
                EXPECT_EQ(saved.recordCount(), 0);
                // A refused case saves no row, so the checks on a saved one are skipped.
                continue;
            }
            ASSERT_EQ(saved.recordCount(), 1) << script.messages().join(u'|').toStdString();
            // Each accepted case stands for 3; a 2 here would mean that the cell was saved and the
            // open box ignored.
            EXPECT_EQ(saved.value(0, QStringLiteral("Quantity")).toDouble(), 3);
            // Priced by the quantity saved, where the form writes an amount.
            if (saved.fieldIndex(QStringLiteral("Amount")) >= 0) {
                // 3 x 12.5 = 37.5; the 25 put in with the line would mean that the amount had not
                // followed the new quantity.
                EXPECT_EQ(saved.value(0, QStringLiteral("Amount")).toDouble(), 37.5);
            }
        }
    }
}

} // namespace
