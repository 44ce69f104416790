// A pharmacy request saved while the database fails under it, through the
// real medicine request entry.

#include "pharmacy/PharmacyFixture.h"

#include "components/frmCodeSearch.h"
#include "pharmacy/frmHomeMeds.h"
#include "pharmacy/frmPHEntry.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "support/FaultAtStatement.h"
#include "support/SaveAgainAfterDoubt.h"
#include "support/SaveFaults.h"

#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

namespace pharmacy_faults {

class PharmacyFaultsTest : public PharmacyTest
{
protected:
    PharmacyFaultsTest()
    {
        modStart::IsShowAmount = true;
        modStart::CashBasisBypass.reset();
    }

    /// What a request's save did with a read it depends on failing once.
    struct FailedRead
    {
        int met = 0;         ///< statements that met the fault
        QStringList told;    ///< what the nurse was shown
        bool linesKept = false;
        int sentAtFault = 0; ///< requests logged by the save that met the fault
        int sentAgain = 0;   ///< requests logged by Save again, the database answering
    };

    /// Opens the medicine request entry as the pharmacy menu does, fills
    /// `lines` and saves them with the first statement holding `statement`
    /// failing as `fault`, then saves again. `signsFirst`: the read comes
    /// after the requesting doctor and the signature.
    FailedRead saveWithReadFailing(const QList<QStringList> &lines, const QString &statement, db::FaultKind fault, bool signsFirst)
    {
        FailedRead result;
        requestsServed();
        const int before = pharmacyRequestsLogged();
        script.clearShown();
        script.onModal(QStringLiteral("frmPHEntry"), [&](QDialog &form) {
            auto &entry = static_cast<frmPHEntry &>(form);
            fillLines(entry, lines);
            if (signsFirst)
                doctorAndNurse();
            script.answer(ui::vbOK);
            {
                testsupport::FaultAtStatement planted(db.connection(), statement, fault);
                entry.cmdMedOption[0]->click();
                result.met = planted.met();
            }
            result.told = script.messages();
            result.linesKept = ui::isLoaded<frmPHEntry>() && entry.mshflexEntry->TextMatrix(1, 1) == lines.first().first();
            result.sentAtFault = pharmacyRequestsLogged() - before;
            script.clearShown();
            signings.clear();
            doctorAndNurse();
            entry.cmdMedOption[0]->click();
            if (ui::isLoaded<frmPHEntry>())
                testsupport::closeUnasked(form);
        });
        frmPHEntry &form = ui::form<frmPHEntry>();
        form.Patient = patient();
        form.setIdNum(kIdNum);
        form.setHospNum(kHospNum);
        ui::showModal(form);
        ui::unload<frmPHEntry>();
        result.sentAgain = pharmacyRequestsLogged() - before - result.sentAtFault;
        return result;
    }

    /// The hospital's pharmacy credit limit per patient.
    void creditLimit(int amount)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'PHCreditLimit'"));
        db.insert(QStringLiteral("STATION..tbNurseSetup"),
                  QVariantMap{{"Field", "PHCreditLimit"}, {"value", QString::number(amount)}, {"status", "1"}});
        modStart::Parameters().LoadParameters();
    }
};

// A request saved while the database fails under it: the fault sweep of
// support/SaveFaults.h through the real entry, opened for each save as the
// pharmacy menu opens it, with the regulated-drug and antibiotic checks on,
// the requesting doctor looked up and the nurse signing in their dialogs.
// With an antibiotic among the lines the save is BEGIN, the logbook's
// calls, the sixth-day check and COMMIT; without one nothing names the
// request numbers the calls answer and the calls are the whole save, one
// batch with its transaction inside (the morphine's S2 licence read too).
TEST_F(PharmacyFaultsTest, EachFaultAtEachStatementIsToldAsItEndedAndSentOnce)
{
    setting(QStringLiteral("CheckS2LicenseForRegulatedDrugs"), true);
    setting(QStringLiteral("NurseAntimicrobialNotice"), true);
    // The real signature dialog, with its own reads.
    modUserChecks::setSigning({});
    // The ceftriaxone course began on 12/07: today is its sixth day, and each
    // request that lands puts its stewardship form before the nurse.
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"RequestNum", "PH-OLD-CEFT"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "PH-CEFT1G"},
                          {"RequestDate", "2026-12-07 09:15:00"}, {"RecordStatus", "X"}});
    const QStringList paracetamol = {"PH-PARA5", "PARACETAMOL 500 MG TABLET", "Q4", "6", "33", "FOR FEVER", "0", "5.5", "N"};
    const struct
    {
        const char *name;
        QList<QStringList> lines;
        bool creditLimit;
    } requests[] = {
        {"Pharmacy request",
         {paracetamol, {"PH-CEFT1G", "CEFTRIAXONE 1 G VIAL", "Q12", "2", "2501", "", "", "1250.5", "Y"}},
         true},
        {"Pharmacy request of no antibiotic",
         {paracetamol, {"PH-MORP10", "MORPHINE SULFATE 10 MG/ML AMPULE", "PRN", "1", "95", "", "0", "95", "N"}},
         false},
    };
    for (const auto &request : requests) {
        SCOPED_TRACE(request.name);
        const QList<QStringList> &lines = request.lines;
        frmPHEntry *entry = nullptr;
        testsupport::SaveSweepKind kind;
        kind.name = QLatin1String(request.name);
        // The entry closes after a save that went through: each step opens
        // it as the pharmacy menu does.
        kind.inWindow = testsupport::opensEachTime<frmPHEntry>(script, entry, [](frmPHEntry &form) {
            form.Patient = patient();
            form.setIdNum(kIdNum);
            form.setHospNum(kHospNum);
        });
        kind.fill = [&] {
            requestsServed();
            if (entry && ui::isLoaded<frmPHEntry>())
                fillLines(*entry, lines);
        };
        kind.clickSave = [&] {
            if (entry && ui::isLoaded<frmPHEntry>())
                entry->cmdMedOption[0]->click();
        };
        kind.form = doctorOrSigns(testsupport::signsAs(kNurse, QStringLiteral("482913")));
        kind.written = [&] {
            return pharmacyRequestsLogged()
                   + db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("RevenueID = 'PH' AND IDNum = ?"),
                              {kIdNum});
        };
        kind.typingKept = [&] {
            return entry && ui::isLoaded<frmPHEntry>() && entry->mshflexEntry->TextMatrix(1, 1) == lines[0][0]
                   && entry->mshflexEntry->TextMatrix(2, 1) == lines[1][0];
        };
        // The pharmacy credit limit: the patient's pharmacy total read before
        // the save writes (switched on by the first request's sweep, and
        // left on for the second: it reads the same whatever the lines).
        if (request.creditLimit)
            kind.extraChecksOn = [&] {
                setting(QStringLiteral("UsePHCreditLimit"), true);
                creditLimit(1000000);
            };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }
}

// The reads a request's save depends on: the antibiotic check with the
// account's checks, before the doctor is asked; the requesting doctor's
// look-up and the regulated-drug check before the save writes; the
// sixth-day check inside its transaction, after its writes. A read that
// fails stops the save (the nurse told once, in the database's words, her
// lines kept for Save); a deadlock's victim runs again and lands once,
// untold. Never is a request sent without its doctor or on a check that did
// not run.
// A request sent in doubt reads the patient's requests again where the
// entry was opened from (the workspace's list, here a read of the logbook),
// at once and with the lines kept for the nurse to send or not.
TEST_F(PharmacyFaultsTest, ARequestInDoubtReadsThePatientsRequestsAgain)
{
    // The real signature dialog, signed by the nurse below.
    modUserChecks::setSigning({});
    frmPHEntry *entry = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Pharmacy request");
    kind.inWindow = testsupport::opensEachTime<frmPHEntry>(script, entry, [this](frmPHEntry &form) {
        form.Patient = patient();
        form.setIdNum(kIdNum);
        form.setHospNum(kHospNum);
        form.RequestsChanged = [this] {
            db.connection().query(QStringLiteral("SELECT count(*) AS Requests FROM STATION..tbNurseLogBook WHERE IDNum = ?"),
                                  {kIdNum});
        };
    });
    kind.fill = [&] {
        requestsServed();
        if (entry && ui::isLoaded<frmPHEntry>())
            fillLines(*entry, {{"PH-PARA5", "PARACETAMOL 500 MG TABLET", "Q4", "6", "33", "FOR FEVER", "0", "5.5", "N"}});
    };
    kind.clickSave = [&] {
        if (entry && ui::isLoaded<frmPHEntry>())
            entry->cmdMedOption[0]->click();
    };
    kind.form = doctorOrSigns(testsupport::signsAs(kNurse, QStringLiteral("482913")));
    kind.written = [&] { return pharmacyRequestsLogged(); };
    kind.typingKept = [&] {
        return entry && ui::isLoaded<frmPHEntry>() && entry->mshflexEntry->TextMatrix(1, 1) == QLatin1String("PH-PARA5");
    };
    testsupport::expectDoubtReadsListAgain(db.connection(), kind, QStringLiteral("AS Requests"));
}

TEST_F(PharmacyFaultsTest, AFailedReadStopsTheSaveAndADeadlockRunsItAgain)
{
    setting(QStringLiteral("CheckS2LicenseForRegulatedDrugs"), true);
    setting(QStringLiteral("NurseAntimicrobialNotice"), true);
    const QList<QStringList> lines = {{"PH-PARA5", "PARACETAMOL 500 MG TABLET", "Q4", "6", "33", "FOR FEVER", "0", "5.5", "N"},
                                      {"PH-CEFT1G", "CEFTRIAXONE 1 G VIAL", "Q12", "2", "2501", "", "", "1250.5", "Y"}};
    // The statements as the stand-in runs them: the look-up and the check's
    // own, and the checks' procedures by their statements.
    constexpr const char *kAntibioticCheck = "SELECT m.\"ItemID\" FROM \"INVENTORY.tbInvMaster\" m WHERE";
    constexpr const char *kSixthDayCheck = "WITH \"Courses\" AS";
    const struct
    {
        const char *name;
        const char *statement;
        db::FaultKind fault;
        bool stored;
        /// Read with the account's checks, before the doctor is asked: a
        /// failure there stops the save before any dialog.
        bool beforeDialogs = false;
    } cases[] = {
        {"the requesting doctor's look-up", "DoctorID, LastName, FirstName FROM", db::FaultKind::LockTimeout, false},
        {"the regulated-drug check", "ItemClassificationID", db::FaultKind::LockTimeout, false},
        {"the antibiotic check", kAntibioticCheck, db::FaultKind::LockTimeout, false, true},
        {"the sixth-day check", kSixthDayCheck, db::FaultKind::LockTimeout, false},
        {"the antibiotic check", kAntibioticCheck, db::FaultKind::Deadlock, true, true},
        {"the sixth-day check", kSixthDayCheck, db::FaultKind::Deadlock, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.stored ? ", deadlock" : ", lock past the wait"));
        signings.clear();
        requestsServed();
        script.clearShown();
        const int before = pharmacyRequestsLogged();
        bool linesKept = false;
        const auto regulatedLogged = [&] {
            return db.count(QStringLiteral("STATION..tbNurseErrLog"), QStringLiteral("ErrSource = 'CheckRegulatedDrug (fn)'"));
        };
        const int loggedBefore = regulatedLogged();
        int met = 0;
        QStringList texts;
        script.onModal(QStringLiteral("frmPHEntry"), [&](QDialog &form) {
            auto &entry = static_cast<frmPHEntry &>(form);
            fillLines(entry, lines);
            if (c.stored || !c.beforeDialogs)
                doctorAndNurse();
            if (!c.stored)
                script.answer(ui::vbOK);
            {
                testsupport::FaultAtStatement fault(db.connection(), QLatin1String(c.statement), c.fault, 1);
                entry.cmdMedOption[0]->click();
                met = fault.met();
                texts = fault.texts();
                EXPECT_FALSE(db.connection().inTransaction());
            }
            linesKept = ui::isLoaded<frmPHEntry>() && entry.mshflexEntry->TextMatrix(1, 1) == QLatin1String("PH-PARA5")
                        && entry.mshflexEntry->TextMatrix(2, 1) == QLatin1String("PH-CEFT1G");
            if (ui::isLoaded<frmPHEntry>())
                testsupport::closeUnasked(form);
        });
        frmPHEntry &form = ui::form<frmPHEntry>();
        form.Patient = patient();
        form.setIdNum(kIdNum);
        form.setHospNum(kHospNum);
        ui::showModal(form);
        ui::unload<frmPHEntry>();

        EXPECT_EQ(met, 1) << "the save never sent the statement: " << texts.join(u'\n').toStdString();
        const QStringList shown = script.messages();
        if (c.stored) {
            EXPECT_EQ(pharmacyRequestsLogged(), before + 2) << "the save did not land once";
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
            continue;
        }
        EXPECT_EQ(pharmacyRequestsLogged(), before) << "a request went out";
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.first().startsWith(QLatin1String("The database is busy"))) << shown.first().toStdString();
        EXPECT_TRUE(linesKept);
        // The regulated-drug check keeps its row of the failure for IT.
        const bool regulatedCheck = QLatin1String(c.statement) == QLatin1String("ItemClassificationID");
        EXPECT_EQ(regulatedLogged(), loggedBefore + (regulatedCheck ? 1 : 0));
    }
}

// The doctor's S2 licence read when the database does not answer: the save
// stops with the database's words alone (never "S2 License ... was not
// found", which would send the nurse to the doctor), the failure keeps its
// row for IT, no request goes out and the lines stay; Save again sends them.
TEST_F(PharmacyFaultsTest, AnS2LicenceReadTheDatabaseDoesNotAnswerIsNotALicenceNotFound)
{
    regulatedDrug(QStringLiteral("PH-PARA5"));
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoDoctor SET S2Number = 'S2-10411' WHERE DoctorID = 'D0101'"));
    const QList<QStringList> lines = {{"PH-PARA5", "PARACETAMOL 500 MG TABLET", "Q4", "6", "33", "FOR FEVER", "0", "5.5", "N"}};
    const auto licenceLogged = [&] {
        return db.count(QStringLiteral("STATION..tbNurseErrLog"), QStringLiteral("ErrSource = 'CheckS2License (fn)'"));
    };
    const FailedRead read = saveWithReadFailing(lines, QStringLiteral("S2Number"), db::FaultKind::LockTimeout, true);
    EXPECT_EQ(read.met, 1);
    ASSERT_EQ(read.told.size(), 1) << read.told.join(u'|').toStdString();
    EXPECT_TRUE(read.told.first().startsWith(QLatin1String("The database is busy"))) << read.told.first().toStdString();
    EXPECT_TRUE(read.linesKept);
    EXPECT_EQ(read.sentAtFault, 0);
    EXPECT_EQ(licenceLogged(), 1);
    EXPECT_TRUE(script.messages().filter(QStringLiteral("S2 License")).isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(read.sentAgain, 1) << "Save again sends the request once";
}

// The patient's pharmacy total read for the credit limit when the database
// does not answer: the save stops in the database's words alone, never
// passing the limit unchecked nor telling the nurse the limit is used up;
// no request goes out and the lines stay. Save again sends them once.
TEST_F(PharmacyFaultsTest, APharmacyTotalTheDatabaseDoesNotAnswerNeitherPassesNorRefusesTheLimit)
{
    setting(QStringLiteral("UsePHCreditLimit"), true);
    creditLimit(1000000);
    const QList<QStringList> lines = {{"PH-PARA5", "PARACETAMOL 500 MG TABLET", "Q4", "6", "33", "FOR FEVER", "0", "5.5", "N"}};
    for (const db::FaultKind fault : {db::FaultKind::LockTimeout, db::FaultKind::DropConnection}) {
        SCOPED_TRACE(fault == db::FaultKind::LockTimeout ? "busy" : "dropped");
        const FailedRead read = saveWithReadFailing(lines, QStringLiteral("TotalPH"), fault, false);
        EXPECT_EQ(read.met, 1);
        ASSERT_EQ(read.told.size(), 1) << read.told.join(u'|').toStdString();
        EXPECT_TRUE(read.told.first().contains(QLatin1String("othing was"))) << read.told.first().toStdString();
        EXPECT_TRUE(read.linesKept);
        EXPECT_EQ(read.sentAtFault, 0) << "a request went out past the unchecked limit";
        EXPECT_EQ(read.sentAgain, 1) << "Save again sends the request once";
    }
}

// Take-home medicines requested while the database fails under them: the
// fault sweep through the real entry, opened for each save as the menu opens
// it, the requesting doctor looked up and the nurse signing in their dialogs.
TEST_F(PharmacyFaultsTest, TakeHomeMedsAreToldAsTheirSaveEndedAndStoredOnce)
{
    pharmacyItem("3001", "AMLODIPINE 5 MG TAB", "A", 12.5, 100, 0, {{"Unrestricted", 0}, {"PNF", 0}});
    useDrugComponents();
    modUserChecks::setSigning({});
    const auto stored = [&] { return db.count(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("IDNum = ?"), {kIdNum}); };
    frmHomeMeds *form = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Take home meds");
    kind.inWindow = testsupport::opensEachTime<frmHomeMeds>(script, form, [](frmHomeMeds &entry) { entry.Patient = patient(); });
    // A line as the nurse types it: the code, the dosage picked from its
    // list, the quantity, no remarks, not STAT.
    kind.fill = [&] {
        if (!form || !ui::isLoaded<frmHomeMeds>())
            return;
        const auto type = [&](const QString &text) {
            form->txtEntry->setText(text);
            QTest::keyClick(form->txtEntry, Qt::Key_Return);
        };
        type(QStringLiteral("3001"));
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            list.grdList->setRow(1);
            list.cmdSelect->click();
        });
        type(QStringLiteral("TID"));
        type(QStringLiteral("30"));
        type(QString());
        type(QStringLiteral("N"));
    };
    kind.clickSave = [&] {
        if (form && ui::isLoaded<frmHomeMeds>())
            form->cmdMedOption[0]->click();
    };
    kind.form = doctorOrSigns(testsupport::signsAs(kNurse, QStringLiteral("482913")));
    kind.written = stored;
    kind.typingKept = [&] {
        return form && ui::isLoaded<frmHomeMeds>() && form->mshflexEntry->TextMatrix(1, frmHomeMeds::colCode) == QLatin1String("3001");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
    dropDrugComponents();
}

/// A sweep's kind.form for a revoke: the validation signed by the ward's
/// nurse with her reason; any other form is closed.
static ui::DialogScript::ModalHandler signsRevoke(const QString &nurse, const QString &accessCode)
{
    return [nurse, accessCode](QDialog &dialog) {
        auto *validation = qobject_cast<frmTransaction_UserValidation *>(&dialog);
        if (!validation)
            return;
        validation->txtUserID->setText(nurse);
        validation->txtAccessCode->setText(accessCode);
        validation->txtRemarks->setPlainText(QStringLiteral("PATIENT STAYS"));
        validation->cmdOK->click();
    };
}

// A take-home request revoked from the list while the database fails under
// the revoke: told as it ended, revoked once; a second click on the line a
// list not read again still shows is refused in words and writes nothing.
TEST_F(PharmacyFaultsTest, ATakeHomeRequestRevokedIsToldAsItEndedAndRevokedOnce)
{
    modUserChecks::setSigning({});
    int made = 0;
    QString current;
    frmHomeMeds *form = nullptr;
    const auto rowOf = [&](const QString &requestNum) {
        const ui::FlexGrid &list = *form->mshflexList;
        for (int row = 1; row < list.Rows(); ++row) {
            if (list.TextMatrix(row, list.Cols() - 1).trimmed() == requestNum)
                return row;
        }
        return -1;
    };
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Take home request revoked");
    kind.inWindow = testsupport::opensEachTime<frmHomeMeds>(script, form, [](frmHomeMeds &entry) { entry.Patient = patient(); });
    kind.fill = [&] {
        // A new pending request for each revoke, chosen in the list.
        current = QStringLiteral("PH2613%1").arg(++made, 4, 10, QLatin1Char('0'));
        db.insert(QStringLiteral("STATION..tbNurseHomeMeds"),
                  QVariantMap{{"RequestNum", current}, {"HospNum", kHospNum}, {"IDNum", kIdNum}, {"RevenueID", "PH"},
                              {"ItemID", "PH-PARA5"}, {"Description", "PARACETAMOL 500 MG TABLET"}, {"Quantity", "10"},
                              {"Amount", 55}, {"RequestDate", "2026-12-12 08:00:00"}, {"StationID", "3MW"}});
        form->LoadHomeMedsList();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(form->mshflexList->view(), &focusIn);
        form->mshflexList->setRow(rowOf(current));
    };
    kind.clickSave = [&] { form->cmdOption->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text == QLatin1String("Are you sure you want to revoke this request?") ? int(ui::vbYes) : 0;
    };
    kind.form = signsRevoke(kNurse, QStringLiteral("482913"));
    kind.written = [this] { return db.count(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("RecordStatus = 'R'")); };
    kind.typingKept = [&] {
        const ui::FlexGrid &list = *form->mshflexList;
        const int row = list.Row();
        return !current.isEmpty() && row >= 1 && row == rowOf(current) && list.TextMatrix(row, list.Cols() - 2) == QLatin1String("PENDING");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace pharmacy_faults
