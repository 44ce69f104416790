// The discharge order, the room transfer and the patient's problems while the
// database fails under their saves: the fault sweep of support/SaveFaults.h
// through each real window, opened as the ward's menus open it.

#include "discharge/DischargeFixture.h"
#include "support/SaveFaults.h"

#include "components/ICDCodeSearch.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmEditDiagnosis.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHCPTemplate.h"
#include "discharge/frmListOfCharges.h"
#include "discharge/frmPatientProblem.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QString kSendQuestion =
    QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?");

class DischargeOrdersFaultsTest : public DischargeTest
{
protected:
    /// Each row a save writes noted in the database itself (an insert or an
    /// update of `table`), so that a save rolled back leaves no note either.
    void noteWrites(const QString &table)
    {
        if (!m_noting) {
            db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
            m_noting = true;
        }
        for (const char *event : {"INSERT", "UPDATE"})
            db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen %1 %2\" AFTER %2 ON \"%1\" "
                                                     "BEGIN INSERT INTO \"saves_seen\" VALUES ('%1'); END")
                                          .arg(table, QLatin1String(event)));
    }
    int writesSeen() { return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt(); }

    /// Opens a window as its menu does, for one step of the sweep.
    template <class Form>
    void opened(Form *&open, const std::function<void(Form &)> &setUp, const std::function<void()> &step)
    {
        Form &form = ui::form<Form>();
        setUp(form);
        script.onModal(form.objectName(), [&](QDialog &shown) {
            const QPointer<QDialog> alive(&shown);
            open = &static_cast<Form &>(shown);
            step();
            putAway(alive);
        });
        ui::showModal(form);
        open = nullptr;
        // The window closed is put away at once, and what it left posted
        // with it: a sweep opens it afresh a hundred times, and events
        // waiting for windows gone slow every event after them.
        QCoreApplication::sendPostedEvents();
    }

    static bool stillOpen(QWidget *form) { return form && form->isVisible(); }

    /// The nurse's double-click on a cell.
    static void doubleClick(ui::FlexGrid &grid, int row, int col)
    {
        const QPoint at = grid.cellPoint(row, col);
        QTest::mouseDClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, at);
    }

    /// The admission's patient problems: one claimable separately, one not.
    void problemCodes()
    {
        db.exec(QStringLiteral("DELETE FROM BUILD_FILE..tbPatientProblem"));
        db.insert(QStringLiteral("BUILD_FILE..tbPatientProblem"),
                  QList<QVariantMap>{{{"ID", 1}, {"PPCODE", "PP01"}, {"DESCRIPTION", "DIABETIC FOOT INFECTION"},
                                      {"AllowSeparateClaim", "1"}},
                                     {{"ID", 2}, {"PPCODE", "PP02"}, {"DESCRIPTION", "ESSENTIAL HYPERTENSION"},
                                      {"AllowSeparateClaim", "0"}}});
    }

private:
    bool m_noting = false;
};

// The discharge order kept at the station (Save) or sent to billing (Send
// Final Discharge Order), swept through the order as the menu opens it: a
// save or send the database did not keep leaves the order open as typed.
class DischargeOrderFaultsTest : public DischargeOrdersFaultsTest
{
protected:
    DischargeOrderFaultsTest()
    {
        modStart::EnableSaveButtonDischargeOrder = true;
        modStart::IsAllowBillingCheckListEntry = true;
        db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
                  QVariantMap{{"ItemNo", 1}, {"Description", "PHILHEALTH FORMS"}, {"Pending", "1"}});
        noteWrites(QStringLiteral("STATION.tbNurseDischargeNotice"));
        noteWrites(QStringLiteral("STATION.tbNurse_BillingCheckList"));
        signAs(kNurse);
    }

    /// The sweep of the order's button `button` (0 Save, 1 Send).
    testsupport::SaveSweepKind order(const QString &name, int button)
    {
        testsupport::SaveSweepKind kind;
        kind.name = name;
        kind.inWindow = [this](const std::function<void()> &step) {
            // A sent order is taken back to the station's saved ones, so
            // that it may be sent again.
            db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'S' WHERE IDNum = ?"), {kIdNum});
            opened<frmHBPS>(m_open, [&](frmHBPS &form) { form.setPatient(patient()); }, step);
        };
        kind.fill = [this, button] {
            ++m_typed;
            m_open->txtRemarks->setPlainText(remarks());
            if (button == 1) {
                // The checklist's one item marked done, from whatever it shows.
                m_open->mshFlexCheckList->setRow(1);
                if (m_open->mshFlexCheckList->TextMatrix(1, 4).trimmed() != QLatin1String("2"))
                    m_open->mshFlexCheckList_Click();
            }
        };
        kind.clickSave = [this, button] { m_open->Command1[button]->click(); };
        kind.answer = [](const ui::ShownDialog &box) { return box.text == kSendQuestion ? int(ui::vbYes) : 0; };
        kind.written = [this] { return writesSeen(); };
        kind.typingKept = [this] { return stillOpen(m_open) && m_open->txtRemarks->toPlainText() == remarks(); };
        return kind;
    }

private:
    QString remarks() const { return QStringLiteral("FOR HOME %1").arg(m_typed); }

    frmHBPS *m_open = nullptr;
    int m_typed = 0;
};

TEST_F(DischargeOrderFaultsTest, ASavedOrderIsToldAsItsSaveEndedAndStoredOnce)
{
    testsupport::SaveSweepKind kind = order(QStringLiteral("Discharge order saved"), 0);
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

TEST_F(DischargeOrderFaultsTest, ASentOrderIsToldAsItsSendEndedAndStoredOnce)
{
    testsupport::SaveSweepKind kind = order(QStringLiteral("Discharge order sent"), 1);
    // The patient's open oxygen tanks, unpaid assessments and discharge
    // instructions (written whole for her) read before the send.
    kind.extraChecksOn = [this] {
        setting(QStringLiteral("NurseAllowOpenCloseTank"), true);
        setting(QStringLiteral("ChkUnpaidAssessDOrder"), true);
        modStart::Parameters().LoadParameters();
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RequireDcrInstructionsBeforeClearance = 1"));
        db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
                  QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"Medications", "PARACETAMOL 500 MG"}});
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The medicine list brought up to date before the send is the list's own
// save: a send that fails after it is told as not sent. The separate claims
// are reset with the send.
TEST_F(DischargeOrderFaultsTest, ASendAfterTheMedicinesAreBroughtUpToDateIsToldAsItEnded)
{
    modStart::ValidateUnusedMedClearance = true;
    setting(QStringLiteral("ShowPatientProblemMenu"), true);
    db.insert(QStringLiteral("STATION..tbPatientProblem"), QVariantMap{{"IDNum", kIdNum}, {"PPCODE", "PP01"}, {"AllowSeparateClaim", "1"}});
    testsupport::SaveSweepKind kind = order(QStringLiteral("Discharge order sent, medicines brought up to date"), 1);
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The room transfer in each of the hospital's three ways (the patient moved,
// a request to the admitting office, a notification to the other station),
// each fault at each statement: a transfer not kept leaves the menu open with
// the new room typed.
class RoomTransferFaultsTest : public DischargeOrdersFaultsTest
{
protected:
    RoomTransferFaultsTest()
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"), QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "P"}});
        signAs(kNurse);
    }

    /// The sweep of the transfer as the hospital `client` sends it, its rows
    /// in `table`.
    testsupport::SaveSweepKind transfer(const QString &name, const QString &client, bool requestOnly, const QString &table)
    {
        modStart::ClientName = client;
        setting(QStringLiteral("DisableRoomTransferNotice"), requestOnly);
        testsupport::SaveSweepKind kind;
        kind.name = name;
        kind.inWindow = [this](const std::function<void()> &step) {
            // The menu opens on the patient as the ward list now shows her.
            const QString current = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), "IDNum = ?", {kIdNum}).text("RoomID");
            modStart::PatientSearch->Admission().Refresh();
            opened<frmDischargeMenu>(
                m_open,
                [&](frmDischargeMenu &menu) {
                    PatientInWork now = patient();
                    now.RoomID = current;
                    menu.setPatient(now);
                },
                step);
        };
        kind.fill = [this] {
            m_room = m_open->txtOldRoom->text().trimmed() == QLatin1String("307") ? QStringLiteral("308") : QStringLiteral("307");
            m_open->txtNewRoom->setText(m_room);
        };
        kind.clickSave = [this] { m_open->cmdTransfer[0]->click(); };
        kind.answer = [](const ui::ShownDialog &box) {
            return box.text.startsWith(QLatin1String("Are you sure")) ? int(ui::vbYes) : 0;
        };
        kind.written = [this, table] { return db.count(table, "IDNum = ?", {kIdNum}); };
        kind.typingKept = [this] { return stillOpen(m_open) && m_open->txtNewRoom->text() == m_room; };
        // The billing's approval of a dearer room, and the patient's open
        // oxygen tanks read before the transfer.
        kind.extraChecksOn = [this] {
            setting(QStringLiteral("NurseAllowOpenCloseTank"), true);
            modStart::Parameters().LoadParameters();
            modStart::IsValidateRoomTransfer = true;
        };
        return kind;
    }

private:
    frmDischargeMenu *m_open = nullptr;
    QString m_room;
};

TEST_F(RoomTransferFaultsTest, ThePatientMovedIsToldAsTheTransferEndedAndStoredOnce)
{
    testsupport::SaveSweepKind kind = transfer(QStringLiteral("Room transfer"), QStringLiteral("DEMO"), false,
                                               QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

TEST_F(RoomTransferFaultsTest, ARequestToTheAdmittingOfficeIsToldAsItEndedAndStoredOnce)
{
    testsupport::SaveSweepKind kind = transfer(QStringLiteral("Room transfer request"), QStringLiteral("DEMO"), true,
                                               QStringLiteral("STATION..tbRoomTransferRequest"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

TEST_F(RoomTransferFaultsTest, ANotificationToTheOtherStationIsToldAsItEndedAndStoredOnce)
{
    testsupport::SaveSweepKind kind = transfer(QStringLiteral("Room transfer notification"), QStringLiteral("ZORV"), false,
                                               QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// Charges by patient problem: a posted charge copied to the problem and
// saved, and one the problem holds taken off it (a removal the list no
// longer shows is told and writes nothing), each fault at each statement.
TEST_F(DischargeOrdersFaultsTest, ChargesByProblemAreToldAsTheirSaveEndedAndStoredOnce)
{
    problemCodes();
    db.insert(QStringLiteral("STATION..tbPatientProblem"),
              QVariantMap{{"IDNum", kIdNum}, {"PPCODE", "PP01"}, {"StartDate", "2026-12-09 10:00:00"}});
    db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
              QVariantMap{{"RefNum", "CS0009002"}, {"IDNum", kIdNum}, {"RevenueID", "NS"}, {"ItemID", "NS-DRESS"},
                          {"Amount", 450.0}, {"TransDate", "2026-12-10 06:00:00"}});
    const QString assignments = QStringLiteral("STATION.tbNursePatientProblemCharge");
    db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
    for (const char *event : {"INSERT", "DELETE"})
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen %1\" AFTER %1 ON \"%2\" "
                                                 "BEGIN INSERT INTO \"saves_seen\" VALUES ('%1'); END")
                                      .arg(QLatin1String(event), assignments));
    const auto seen = [&](const char *event) {
        return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen WHERE what = ?"), {QLatin1String(event)})
            .value(0, 0)
            .toInt();
    };
    const auto assigned = [&] { return db.connection().query(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(assignments)).value(0, 0).toInt(); };
    signAs(kNurse);
    frmListOfCharges *open = nullptr;
    // As the discharge order's check opens it, on the admission's latest problem.
    const auto inWindow = [&](const std::function<void()> &step) {
        opened<frmListOfCharges>(
            open,
            [&](frmListOfCharges &charges) {
                charges.setPatient(patient());
                charges.txtPP->setText(QStringLiteral("DIABETIC FOOT INFECTION"));
            },
            [&] {
                open->cboPatientProblem->setCurrentIndex(0);
                open->cboPatientProblem_Click();
                step();
            });
    };

    testsupport::SaveSweepKind save;
    save.name = QStringLiteral("Charges assigned to a patient problem");
    save.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePatientProblemCharge"));
        inWindow(step);
    };
    save.fill = [&] {
        open->mshCharges->setRow(1);
        if (open->mshCharges->TextMatrix(1, frmListOfCharges::Copied) != QLatin1String("A"))
            open->mshCharges_DblClick();
    };
    save.clickSave = [&] { open->cmdSave[0]->click(); };
    save.written = [&] { return seen("INSERT"); };
    save.typingKept = [&] {
        return stillOpen(open) && open->mshChargesForPP->TextMatrix(1, frmListOfCharges::Slip) == QLatin1String("CS0009002");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), save))
        EXPECT_TRUE(counts.clean());

    testsupport::SaveSweepKind removal;
    removal.name = QStringLiteral("Charge taken off a patient problem");
    removal.inWindow = [&](const std::function<void()> &step) {
        if (assigned() == 0) {
            const testsupport::TestsOwnRows own;
            db.connection().runNative(QStringLiteral("INSERT INTO \"%1\" (\"ChargeKey\", \"Source\", \"RevenueID\", \"ItemID\", "
                                                   "\"RefNum\", \"PPCode\") SELECT CAST(rowid AS TEXT), '1', RevenueID, ItemID, "
                                                   "RefNum, 'PP01' FROM \"BILLING.tbBillDailyBill\" WHERE IDNum = ?")
                                          .arg(assignments),
                                      {kIdNum});
        }
        inWindow(step);
    };
    removal.fill = [&] { open->mshChargesForPP->setRow(1); };
    removal.clickSave = [&] { doubleClick(*open->mshChargesForPP, 1, frmListOfCharges::Description); };
    removal.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Are you sure you want to remove")) ? int(ui::vbYes) : 0;
    };
    removal.written = [&] { return seen("DELETE"); };
    removal.typingKept = [&] {
        return stillOpen(open) && open->mshChargesForPP->TextMatrix(1, frmListOfCharges::Slip) == QLatin1String("CS0009002");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), removal))
        EXPECT_TRUE(counts.clean());

    // The list not read again since: a second removal writes nothing and
    // says why.
    inWindow([&] {
        script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        open->mshChargesForPP->setRow(1);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePatientProblemCharge"));
        const int before = seen("DELETE");
        script.clearShown();
        doubleClick(*open->mshChargesForPP, 1, frmListOfCharges::Description);
        EXPECT_EQ(script.messages().value(1),
                  QStringLiteral("This charge is no longer assigned to the patient problem. Nothing was changed."));
        EXPECT_EQ(seen("DELETE"), before);
    });
}

// A patient problem recorded from the discharge order's check, and one
// deleted from the admission's list of problems (a problem already gone is
// told and writes nothing), each fault at each statement.
TEST_F(DischargeOrdersFaultsTest, PatientProblemsAreToldAsTheirSaveEndedAndStoredOnce)
{
    problemCodes();
    noteWrites(QStringLiteral("STATION.tbPatientProblem"));
    db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen deleted\" AFTER DELETE ON \"STATION.tbPatientProblem\" "
                                             "BEGIN INSERT INTO \"saves_seen\" VALUES ('deleted'); END"));
    const auto deleted = [&] {
        return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen WHERE what = 'deleted'")).value(0, 0).toInt();
    };
    signAs(kNurse);
    const QString problem = QStringLiteral("DIABETIC FOOT INFECTION");

    frmPatientProblem *single = nullptr;
    testsupport::SaveSweepKind save;
    save.name = QStringLiteral("Patient problem recorded");
    save.inWindow = [&](const std::function<void()> &step) {
        opened<frmPatientProblem>(
            single, [&](frmPatientProblem &dialog) { dialog.setPatient(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ")); },
            step);
    };
    save.fill = [&] { single->cboPatientProblem->setCurrentIndex(single->cboPatientProblem->findText(problem)); };
    save.clickSave = [&] { single->cmdClick[2]->click(); };
    save.written = [&] { return writesSeen() - deleted(); };
    save.typingKept = [&] { return stillOpen(single) && single->cboPatientProblem->currentText() == problem; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), save))
        EXPECT_TRUE(counts.clean());

    frmPatientProblemMultiple *list = nullptr;
    testsupport::SaveSweepKind removal;
    removal.name = QStringLiteral("Patient problem deleted");
    removal.inWindow = [&](const std::function<void()> &step) {
        if (db.count(QStringLiteral("STATION..tbPatientProblem"), "IDNum = ?", {kIdNum}) == 0)
            db.insert(QStringLiteral("STATION..tbPatientProblem"), QVariantMap{{"IDNum", kIdNum}, {"PPCODE", "PP01"}});
        opened<frmPatientProblemMultiple>(
            list, [&](frmPatientProblemMultiple &problems) { problems.setPatient(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ")); },
            step);
    };
    removal.fill = [&] { list->mshPatientProblems->setRow(1); };
    removal.clickSave = [&] { list->cmdButton[0]->click(); };
    removal.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Do you really want to delete")) ? int(ui::vbYes) : 0;
    };
    removal.written = deleted;
    // Her choice is what a Delete acts on: a list opened anew has none.
    removal.typingKept = [&] {
        return stillOpen(list) && list->mshPatientProblems->chosenRow() == 1
               && list->mshPatientProblems->TextMatrix(1, 2) == QLatin1String("PP01");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), removal))
        EXPECT_TRUE(counts.clean());

    // The list not read again since: a second deletion writes nothing and
    // says why.
    removal.inWindow([&] {
        list->mshPatientProblems->setRow(1);
        db.exec(QStringLiteral("DELETE FROM STATION..tbPatientProblem"));
        const int before = deleted();
        script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        script.clearShown();
        list->cmdButton[0]->click();
        EXPECT_EQ(script.messages().value(1), QStringLiteral("This patient problem has already been deleted. Nothing was changed."));
        EXPECT_EQ(deleted(), before);
        EXPECT_EQ(list->mshPatientProblems->TextMatrix(1, 2), QString());
    });
}

// A home-care-plan template stored from the station's list of templates,
// each fault at each statement: a template not kept stays typed, Save usable.
TEST_F(DischargeOrdersFaultsTest, AHomeCarePlanTemplateIsToldAsItsSaveEndedAndStoredOnce)
{
    signAs(kNurse);
    frmHCPTemplate *open = nullptr;
    QString title;
    int typed = 0;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Home-care-plan template");
    kind.inWindow = [&](const std::function<void()> &step) { opened<frmHCPTemplate>(open, [](frmHCPTemplate &) {}, step); };
    kind.fill = [&] {
        if (!open->btnSave->isEnabled())
            open->btnAdd->click();
        title = QStringLiteral("AFTER CARE %1").arg(++typed);
        open->setTxtHCP(0, title);
        open->setTxtHCP(1, QStringLiteral("WALK TWICE A DAY"));
    };
    kind.clickSave = [&] { open->btnSave->click(); };
    kind.written = [&] { return db.count(QStringLiteral("STATION..tbHCPInterpretation"), "StationID = ?", {modStart::StationID}); };
    kind.typingKept = [&] { return stillOpen(open) && open->btnSave->isEnabled() && open->txtHCP(0) == title; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The final diagnosis edited from the discharge menu, its coded diagnoses,
// the ICD/RVS pairs and the text written together, each fault at each
// statement.
TEST_F(DischargeOrdersFaultsTest, TheEditedFinalDiagnosisIsToldAsItsSaveEndedAndStoredOnce)
{
    modStart::DOrderCaseRate = true;
    modStart::UseICDNurseDischarge = true;
    modStart::isClearFinalDiag = false;
    modStart::ICDSearch = std::make_shared<ICDCodeSearch>();
    modStart::ICDSearch->setActiveConnection(&db.connection());
    db.insert(QStringLiteral("BUILD_FILE..tbICDDiagMain"), QVariantMap{{"Code", "W54.0"}, {"Description", "BITTEN BY DOG"}});
    noteWrites(QStringLiteral("PATIENT_DATA.TBPATIENTDIAGNOSIS"));
    signAs(kNurse);
    frmEditDiagnosis *open = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Final diagnosis edited");
    kind.inWindow = [&](const std::function<void()> &step) {
        opened<frmEditDiagnosis>(
            open,
            [&](frmEditDiagnosis &editor) {
                editor.setPatient(patient());
                editor.setWindowTitle(QStringLiteral("Edit Final Diagnosis - ") + patient().DisplayName());
            },
            step);
    };
    const auto code = [&] { return open->mshflxICD->TextMatrix(1, dischargeOrder::DiagnosisGrid::kICD); };
    kind.fill = [&] {
        open->mshflxICD->setRow(1);
        open->mshflxICD->setCol(dischargeOrder::DiagnosisGrid::kICD);
        open->mshflxICD_Click();
        open->txtDiagEntry->setText(QStringLiteral("W54.0"));
        int key = Qt::Key_Return;
        open->txtDiagEntry_KeyDown(key, 0);
    };
    kind.clickSave = [&] { open->Command1[0]->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("You are about to save")) ? int(ui::vbYes) : 0;
    };
    kind.written = [&] { return writesSeen(); };
    kind.typingKept = [&] { return stillOpen(open) && code() == QLatin1String("W54.0"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
    modStart::ICDSearch.reset();
}

} // namespace
