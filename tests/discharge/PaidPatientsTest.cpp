// The paid patients' discharge behind the patient list's "$" button: its
// checks in order (each refusal writing nothing), the result and disposition
// kept in step, one discharge with every row it writes and none it must
// not, a refused discharge and a failure part-way, and the save-only mode.

#include "discharge/DischargeFixture.h"
#include "support/StoredText.h"

#include "discharge/frmDischargePaidPx.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"

#include <QComboBox>
#include <QRadioButton>

#include <functional>

namespace {

class PaidPatientsTest : public DischargeTest
{
protected:
    PaidPatientsTest()
    {
        db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
                  QVariantMap{{"NoticeType", "PP"}, {"StationID", "3MW"}, {"IDNum", kIdNum}, {"HospNum", kHospNum},
                              {"Description", "BILL PAID"}, {"NoticeDate", "2026-12-12 09:20:00"}});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11 15:00:00' WHERE RoomID = '306' AND IDNum <> ?"),
                {kIdNum});
        // Reasons of an earlier stay: this window leaves them alone.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ReasonReferredTo = 'OLD' WHERE IDNum = ?"), {kIdNum});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET HAMAReason = 'OLD' WHERE IDNum = ?"), {kIdNum});
        modStart::IsAllowNurseToDischarge = true;
        modStart::NurseResultDispositionOnly = false;
        modStart::PHICOneDay = false;
        modStart::AutoBillingDate = true;
    }

    void withWindow(const std::function<void(frmDischargePaidPx &)> &inside)
    {
        script.onModal(QStringLiteral("frmDischargePaidPx"),
                       [&](QDialog &form) {
                           const QPointer<QDialog> alive(&form);
                           inside(static_cast<frmDischargePaidPx &>(form));
                           putAway(alive);
                       });
        ui::showModal(ui::form<frmDischargePaidPx>());
    }

    QStringList written()
    {
        const db::Recordset stay = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), "IDNum = ?", {kIdNum});
        const db::Recordset history = db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), "IDNum = ?", {kIdNum});
        return {QStringList{testsupport::storedText(stay.field("DcrDate")), stay.text("ResultID"), stay.text("DispositionID"),
                            stay.text("DischargedBy")}
                    .join(u'|'),
                testsupport::storedText(stay.field("BillingDate")),
                history.text("FinalDiagnosis"),
                stay.text("ReasonReferredTo") + u'|' + history.text("HAMAReason"),
                QString::number(db.count(QStringLiteral("STATION..tbStationLogs"), "Idnum = ?", {kIdNum}))};
    }
};

TEST_F(PaidPatientsTest, TheChecksRefuseInTheirOrderAndWriteNothing)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        std::function<void(frmDischargePaidPx &)> enter;
        QString message;
        int icon;
    };
    const auto complete = [](frmDischargePaidPx &window) { choose(window, 1, 0); };
    const auto lists = [](const char *result, const char *disposition) {
        return [=](frmDischargePaidPx &window) {
            window.cboResult->setEditText(QLatin1String(result));
            window.cboDisposition->setEditText(QLatin1String(disposition));
        };
    };
    const QList<Case> cases{
        {"admitted after the server's clock",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-12 10:00:01' WHERE IDNum = ?"), {kIdNum});
         },
         complete, QStringLiteral("Invalid discharge date."), ui::vbExclamation},
        {"diagnosis of blanks and line breaks", {},
         [](frmDischargePaidPx &window) {
             choose(window, 1, 0);
             window.txtFinalDiagnosis->setPlainText(QStringLiteral(" \r\n\n  "));
         },
         QStringLiteral("Please enter FINAL DIAGNOSIS."), ui::vbCritical},
        {"a list left empty", [this] { useLists(true); }, lists("IMPROVED", " "),
         QStringLiteral("Please provide RESULT and DISPOSITION."), ui::vbCritical},
        {"a result the table does not hold", [this] { useLists(true); }, lists("BETTER", "DISCHARGED"),
         QStringLiteral("Invalid selection for RESULT."), ui::vbCritical},
        {"a disposition the table does not hold", [this] { useLists(true); }, lists("IMPROVED", "HOME"),
         QStringLiteral("Invalid selection for DISPOSITION."), ui::vbCritical},
        {"no result", {}, [](frmDischargePaidPx &window) { choose(window, -1, 0); },
         QStringLiteral("Please choose discharge result for the patient."), ui::vbInformation},
        {"no disposition", {}, [](frmDischargePaidPx &window) { choose(window, 1, -1); },
         QStringLiteral("Please choose discharge disposition for the patient."), ui::vbInformation},
    };
    const QStringList before = written();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useLists(false);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-08 08:30:00' WHERE IDNum = ?"), {kIdNum});
        if (c.arrange)
            c.arrange();
        script.clearShown();
        withWindow([&](frmDischargePaidPx &window) {
            pickListed(window);
            c.enter(window);
            script.answer(ui::vbOK);
            window.lblExit[1]->click();
            EXPECT_EQ(window.tabDcr->Tab(), 1);
        });
        EXPECT_EQ(script.messages(), QStringList{c.message});
        EXPECT_EQ(script.shown().last().icon, c.icon);
        EXPECT_EQ(written(), before);
    }
}

TEST_F(PaidPatientsTest, ResultAndDispositionAreKeptInStep)
{
    // Each step is a click, a result by its index or a disposition by
    // "d<index>"; the answer is Died and Autopsied after the steps.
    struct Case
    {
        const char *name;
        QString storedResult, storedDisposition;
        QStringList steps;
        bool died, autopsied;
    };
    const QList<Case> cases{
        {"stored died and autopsied", "4", "4", {}, true, true},
        {"stored transfer clears died", "4", "2", {}, false, false},
        {"autopsied brings died", "", "", {"d3"}, true, true},
        {"improved then clears autopsied", "", "", {"d3", "1"}, false, false},
        {"died keeps autopsied", "", "", {"d3", "3"}, true, true},
        {"discharged leaves died", "", "", {"3", "d0"}, true, false},
        {"absconded, DAMA/HAMA and HPR clear died", "", "", {"3", "d2", "3", "d4", "3", "d5"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = ?, DispositionID = ? WHERE IDNum = ?"),
                {c.storedResult, c.storedDisposition, kIdNum});
        withWindow([&](frmDischargePaidPx &window) {
            pickListed(window);
            for (const QString &step : c.steps) {
                if (step.startsWith(u'd'))
                    window.optDisposition[step.mid(1).toInt()]->click();
                else
                    window.optResults[step.toInt()]->click();
            }
            EXPECT_EQ(window.optResults[3]->isChecked(), c.died);
            EXPECT_EQ(window.optDisposition[3]->isChecked(), c.autopsied);
        });
    }
}

TEST_F(PaidPatientsTest, ADischargeWritesTheHistoryAndTheBillingDateAndNothingElseOfItsOwn)
{
    struct Case
    {
        const char *name;
        QString billedBefore;
        QString billingDate;
    };
    const Case cases[] = {{"billing date set", {}, "2026-12-12 10:00:00"},
                          {"billing's date kept", "2026-12-11 17:00:00", "2026-12-11 17:00:00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, BillingDate = ? WHERE IDNum = ?"),
                {c.billedBefore.isEmpty() ? QVariant() : QVariant(c.billedBefore), kIdNum});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'COMMUNITY ACQUIRED PNEUMONIA' "
                               "WHERE IDNum = ?"),
                {kIdNum});
        script.clearShown();
        withWindow([&](frmDischargePaidPx &window) {
            EXPECT_EQ(window.lblExit[1]->text(), QStringLiteral("Discharge"));
            pickListed(window);
            EXPECT_EQ(window.txtADMDate->text(), QStringLiteral("12/08/2026"));
            EXPECT_EQ(window.txtFinalDiagnosis->toPlainText(), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));
            choose(window, 0, 4);
            window.txtFinalDiagnosis->setPlainText(QStringLiteral("  PNEUMONIA,\nRESOLVED "));
            window.dtpDCR[0]->setDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 45, 30)));
            script.answer(ui::vbYes);
            signAs(kNurse);
            script.answer(ui::vbOK);
            window.lblExit[1]->click();
            EXPECT_EQ(window.tabDcr->Tab(), 0);
            EXPECT_FALSE(window.mshFlexDcrList->isEnabled());
        });
        EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("The patient is about to be discharged. Do you want to proceed?"),
                                                  QStringLiteral("Patient successfully discharged.")}));
        EXPECT_EQ(written(), (QStringList{QStringLiteral("2026-12-12 09:45:30|1|5|") + kNurse, c.billingDate,
                                          "PNEUMONIA,\nRESOLVED", "OLD|OLD", "0"}));
    }
}

TEST_F(PaidPatientsTest, ARefusedDischargeOrAFailurePartWayWritesNothingAndLeavesTheWindowOpen)
{
    const QStringList before = written();
    withWindow([&](frmDischargePaidPx &window) {
        pickListed(window);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-12 09:00:00' WHERE IDNum = ?"), {kIdNum});
        choose(window, 1, 0);
        script.answer(ui::vbYes);
        signAs(kNurse);
        script.answer(ui::vbOK);
        window.lblExit[1]->click();
        EXPECT_EQ(window.tabDcr->Tab(), 1);
        EXPECT_TRUE(window.optResults[1]->isChecked());
    });
    // Told as it is: the patient is discharged, only not by this click.
    EXPECT_EQ(script.messages().last(), QStringLiteral("The patient is already discharged: this discharge was not recorded again."));
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL WHERE IDNum = ?"), {kIdNum});
    EXPECT_EQ(written(), before);

    const struct
    {
        const char *statement;
        const char *table;
        const char *when;
    } failures[] = {
        {"the admission", "PATIENT_DATA.tbPatient", "OLD.DcrDate IS NULL AND NEW.DcrDate IS NOT NULL"},
        {"the final diagnosis", "PATIENT_DATA.tbPatientHistory", "NEW.FinalDiagnosis IS NOT OLD.FinalDiagnosis"},
        {"the billing date", "PATIENT_DATA.tbPatient", "NEW.BillingDate IS NOT OLD.BillingDate"},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.statement);
        const FailingUpdate failing(db.connection(), failure.table, failure.when);
        script.clearShown();
        withWindow([&](frmDischargePaidPx &window) {
            pickListed(window);
            choose(window, 1, 0);
            window.txtFinalDiagnosis->setPlainText(QStringLiteral("PNEUMONIA"));
            script.answer(ui::vbYes);
            signAs(kNurse);
            script.answer(ui::vbOK);
            window.lblExit[1]->click();
            EXPECT_EQ(window.tabDcr->Tab(), 1);
            EXPECT_EQ(window.txtFinalDiagnosis->toPlainText(), QStringLiteral("PNEUMONIA"));
        });
        EXPECT_TRUE(script.messages().last().contains(QStringLiteral("the disk is full")));
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(written(), before);
    }
}

TEST_F(PaidPatientsTest, SaveOnlyWritesTheDiagnosisTheResultAndTheDisposition)
{
    modStart::NurseResultDispositionOnly = true;
    useLists(true);
    withWindow([&](frmDischargePaidPx &window) {
        EXPECT_EQ(window.lblExit[1]->text(), QStringLiteral("Save"));
        pickListed(window);
        EXPECT_FALSE(window.dtpDCR[0]->isVisible());
        EXPECT_FALSE(window.optResults[0]->isVisible());
        window.cboResult->setEditText(QStringLiteral("RECOVERED"));
        window.cboDisposition->setEditText(QStringLiteral("HPR"));
        window.txtFinalDiagnosis->setPlainText(QStringLiteral("GASTROENTERITIS"));
        signInTurn({QString(), kNurse});
        script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        window.lblExit[1]->click();
        EXPECT_EQ(window.tabDcr->Tab(), 0);
    });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Do you really want to save this information?"),
                                              QStringLiteral("Information successfully saved.")}));
    EXPECT_EQ(written(), (QStringList{"|1|6|", "", "GASTROENTERITIS", "OLD|OLD", "0"}));
}

} // namespace
