// A vital-sign record saved while the database fails under it: the fault
// sweep of support/SaveFaults.h through the real Vital Signs tab.

#include "records/RecordsFixture.h"

#include "components/clscurrentuser.h"
#include "platform/ui/MsgBox.h"
#include "records/VitalSignsTab.h"
#include "startup/frmTransaction_UserValidation.h"
#include "support/FaultAtStatement.h"
#include "support/SaveFaults.h"
#include "support/StoredText.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace vital_signs_faults {

/// The list's hidden column of an entry's transaction number.
constexpr int kTransNumColumn = 13;

class VitalSignsFaultsTest : public RecordsTest
{
protected:
    VitalSignsFaultsTest()
    {
        tab.setPatient(patient);
        tab.show();
        tab.Get_VitalSigns();
    }
    ~VitalSignsFaultsTest() override { closeUnasked(tab); }

    /// A complete entry of the nurse 10457, with no remarks, to correct.
    void correctableEntry()
    {
        db.insert(QStringLiteral("STATION..tbNurseVitalSigns"),
                  QVariantMap{{QStringLiteral("IDNUM"), patient.IdNum}, {QStringLiteral("TRANSDATE"), QStringLiteral("2026-12-12 08:30:00")},
                              {QStringLiteral("BP"), QStringLiteral("120/80")}, {QStringLiteral("TEMPERATURE"), QStringLiteral("37.2")},
                              {QStringLiteral("RESPRATE"), QStringLiteral("18")}, {QStringLiteral("NInitial"), QStringLiteral("10457")},
                              {QStringLiteral("Protocol"), QStringLiteral("Every 2 hours")}, {QStringLiteral("ProcItemID"), QStringLiteral("3")}});
    }

    VitalSignsTab tab;
};

TEST_F(VitalSignsFaultsTest, EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce)
{
    // The real signature dialog, with its own reads, signed by MORGAN of the
    // surgical ward.
    signature.reset();
    modUserChecks::setSigning({});
    // The second pass: where an incomplete set may be charted and entries
    // carry remarks, a set without temperature and respiration is saved
    // with its remarks.
    bool incompleteWithRemarks = false;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Vital signs");
    kind.fill = [&] {
        tab.txtBloodPressure[0]->setText(QStringLiteral("130"));
        tab.txtBloodPressure[1]->setText(QStringLiteral("85"));
        tab.txtTemperature->setText(incompleteWithRemarks ? QString() : QStringLiteral("37.8"));
        tab.txtPulserate->setText(QStringLiteral("92"));
        tab.txtRespiratoryrate->setText(incompleteWithRemarks ? QString() : QStringLiteral("20"));
        tab.txtO2Sat->setText(QStringLiteral("96"));
        tab.cmbProfile->setCurrentIndex(0);
        if (incompleteWithRemarks)
            tab.EntryRemarks = QStringLiteral("refused the thermometer");
    };
    kind.clickSave = [&] { tab.cmdSaveVitalSign->click(); };
    kind.form = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum})
               + db.count(QStringLiteral("STATION..tbNurseMonitorMarker"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    };
    kind.typingKept = [&] {
        return tab.txtBloodPressure[0]->text() == QLatin1String("130") && tab.txtPulserate->text() == QLatin1String("92")
               && tab.txtO2Sat->text() == QLatin1String("96") && tab.cmbProfile->currentIndex() == 0;
    };
    kind.extraChecksOn = [&] {
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET VSAllowINC = 1"));
        modStart::LoadHospitalSettings();
        setting(QStringLiteral("EnableVitalRemarks3"), QStringLiteral("1"));
        incompleteWithRemarks = true;
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The database is locked past its wait as the nurse signs in the signature
// dialog itself: she is told once, in the words and title every window gives
// a database fault, and is not asked whether to SAVE VITAL SIGNS only to meet
// it again; nothing is written and her entries stay for Save.
TEST_F(VitalSignsFaultsTest, AFaultAsSheSignsIsToldOnceAndAsksNothingMore)
{
    signature.reset(); // the real dialog
    modUserChecks::setSigning({});
    tab.txtBloodPressure[0]->setText(QStringLiteral("130"));
    tab.txtBloodPressure[1]->setText(QStringLiteral("85"));
    tab.txtTemperature->setText(QStringLiteral("37.8"));
    tab.txtRespiratoryrate->setText(QStringLiteral("20"));
    tab.cmbProfile->setCurrentIndex(0);
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog &form) {
        auto &validation = static_cast<frmTransaction_UserValidation &>(form);
        validation.txtUserID->setText(QStringLiteral("10457"));
        validation.txtAccessCode->setText(QStringLiteral("735140"));
        // The dialog's check is the next statement sent.
        db::planFault(db.connection(), db::FaultKind::LockTimeout, 1);
        validation.cmdOK->click();
    });
    script.answer(ui::vbOK);
    tab.cmdSaveVitalSign->click();
    db::clearPlannedFault(db.connection());
    const QStringList shown = script.messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().contains(QLatin1String("The database is busy"))) << shown.first().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum}), 0);
    EXPECT_EQ(tab.txtBloodPressure[0]->text(), QStringLiteral("130"));
    EXPECT_EQ(tab.txtRespiratoryrate->text(), QStringLiteral("20"));
}

// Where only the author corrects or deletes an entry, the check of who wrote
// it is a read: when the database does not answer it, the nurse is told so
// in its words, never "only Mr./Ms. ... may delete", which would name her
// own entry a colleague's. Nothing changes; asked again, the entry opens.
TEST_F(VitalSignsFaultsTest, AnAuthorCheckTheDatabaseDoesNotAnswerNamesNoColleague)
{
    db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AllowEditDeleteVitalSigns = 1, EditVSByAuthor = 1"));
    modStart::LoadHospitalSettings();
    db.insert(QStringLiteral("STATION..tbNurseVitalSigns"),
              QVariantMap{{QStringLiteral("IDNUM"), patient.IdNum}, {QStringLiteral("TRANSDATE"), QStringLiteral("2026-12-12 08:30:00")},
                          {QStringLiteral("BP"), QStringLiteral("120/80")}, {QStringLiteral("TEMPERATURE"), QStringLiteral("37.2")},
                          {QStringLiteral("PULSERATE"), QStringLiteral("88")}, {QStringLiteral("RESPRATE"), QStringLiteral("18")},
                          {QStringLiteral("NInitial"), QStringLiteral("10457")}, {QStringLiteral("Protocol"), QStringLiteral("Every 2 hours")},
                          {QStringLiteral("ProcItemID"), QStringLiteral("3")}});
    const auto entries = [&] { return db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum}); };
    ASSERT_TRUE(logIn(QStringLiteral("10457"), QStringLiteral("735140")));
    tab.Get_VitalSigns();
    const auto toldOnceInTheDatabasesWords = [&](const QStringList &shown) {
        EXPECT_TRUE(shown.filter(QLatin1String("Sorry, only")).isEmpty()) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown.filter(QLatin1String("The database is busy")).size(), 1) << shown.join(u'|').toStdString();
    };
    const QLatin1String authorCheck("AND NInitial = ?");

    // Correcting: the logged-in nurse's entry is checked before it opens.
    tab.mshflexProcessed->setRow(1);
    script.answer(ui::vbOK);
    {
        testsupport::FaultAtStatement planted(db.connection(), authorCheck, db::FaultKind::LockTimeout);
        tab.cmdEditVitalSigns->click();
        EXPECT_EQ(planted.met(), 1);
    }
    toldOnceInTheDatabasesWords(script.messages());
    EXPECT_TRUE(tab.EditVitalSignTransNum.isEmpty());

    // Deleting: the nurse who confirmed it is checked before it goes.
    script.clearShown();
    script.answer(ui::vbYes).answer(ui::vbOK);
    signAs(QStringLiteral("10457"));
    {
        testsupport::FaultAtStatement planted(db.connection(), authorCheck, db::FaultKind::LockTimeout);
        tab.cmdDeleteVitalSign->click();
        EXPECT_EQ(planted.met(), 1);
    }
    toldOnceInTheDatabasesWords(script.messages());
    EXPECT_EQ(entries(), 1);

    // Asked again with the database answering, her entry is hers.
    script.clearShown();
    tab.mshflexProcessed->setRow(1);
    tab.cmdEditVitalSigns->click();
    EXPECT_FALSE(tab.EditVitalSignTransNum.isEmpty());
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    modStart::SetCurrentUser(nullptr);
}

// An entry another station (or a deletion whose list was not read again)
// took away is still listed here: deleted from that list, it writes no log
// line for an entry already gone, tells the nurse so and reads the list again.
TEST_F(VitalSignsFaultsTest, AnEntryAlreadyGoneIsToldSoAndLogsNothing)
{
    db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AllowEditDeleteVitalSigns = 1, EditVSByAuthor = 0"));
    modStart::LoadHospitalSettings();
    db.insert(QStringLiteral("STATION..tbNurseVitalSigns"),
              QVariantMap{{QStringLiteral("IDNUM"), patient.IdNum}, {QStringLiteral("TRANSDATE"), QStringLiteral("2026-12-12 08:30:00")},
                          {QStringLiteral("BP"), QStringLiteral("120/80")}, {QStringLiteral("NInitial"), QStringLiteral("10457")},
                          {QStringLiteral("Protocol"), QStringLiteral("Every 2 hours")}, {QStringLiteral("ProcItemID"), QStringLiteral("3")}});
    tab.Get_VitalSigns();
    tab.mshflexProcessed->setRow(1);
    ASSERT_FALSE(tab.mshflexProcessed->TextMatrix(1, kTransNumColumn).isEmpty());
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
    script.answer(ui::vbYes).answer(ui::vbOK);
    signAs(QStringLiteral("10457"));
    tab.cmdDeleteVitalSign->click();
    const QStringList shown = script.messages();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.last(), QStringLiteral("This vital signs entry has already been deleted. Nothing was changed."));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'DELETE VITAL SIGNS%'")), 0);
    EXPECT_TRUE(tab.mshflexProcessed->TextMatrix(1, kTransNumColumn).isEmpty());
}

// Another station deletes the entry a nurse is correcting, between her Edit
// and her Save: she is told it was deleted and that nothing was saved, her
// boxes keep what she typed (Yes to what is stored: saved again, as a new
// entry), no row is changed, and the station
// log holds no correction that was never stored. With the entries' remarks
// on (the second pass) the remarks statement goes with the correction.
TEST_F(VitalSignsFaultsTest, ACorrectionOfAnEntryDeletedMeanwhileIsToldAndLogsNothing)
{
    for (const bool withRemarks : {false, true}) {
        SCOPED_TRACE(withRemarks ? "with the entries' remarks" : "without remarks");
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AllowEditDeleteVitalSigns = 1, EditVSByAuthor = 0"));
        setting(QStringLiteral("EnableVitalRemarks3"), withRemarks ? QStringLiteral("1") : QStringLiteral("0"));
        modStart::LoadHospitalSettings();
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        correctableEntry();
        tab.Get_VitalSigns();
        const QString transNum = tab.mshflexProcessed->TextMatrix(1, kTransNumColumn);
        ASSERT_FALSE(transNum.isEmpty());
        tab.mshflexProcessed->setRow(1);
        tab.cmdEditVitalSigns->click();
        ASSERT_EQ(tab.EditVitalSignTransNum, transNum);
        tab.txtTemperature->setText(QStringLiteral("38.5"));
        tab.EntryRemarks = QStringLiteral("shivering");
        // The other station's deletion, with its own log line.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns WHERE TransNum = ?"), {transNum});
        db.insert(QStringLiteral("STATION..tbStationLogs"),
                  QVariantMap{{QStringLiteral("Idnum"), patient.IdNum}, {QStringLiteral("Remarks"), QStringLiteral("DELETE VITAL SIGNS: ") + transNum},
                              {QStringLiteral("UserID"), QStringLiteral("10019")}, {QStringLiteral("StationID"), QStringLiteral("5SW")}});
        script.clearShown();
        script.answer(ui::vbYes);
        signAs(QStringLiteral("10457"));
        tab.cmdSaveVitalSign->click();
        EXPECT_EQ(script.messages(),
                  QStringList{QStringLiteral("This vital signs entry was deleted at another station since this window read it. Nothing was saved; your entries are "
                                             "still on the screen.\r\n\r\nShow what is stored now? Your entries on the screen "
                                             "will be replaced by it.")});
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum}), 0);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'UPDATE VITAL SIGNS%'")), 0);
        // Her typing stays, no longer a correction of the entry gone.
        EXPECT_EQ(tab.txtTemperature->text(), QStringLiteral("38.5"));
        EXPECT_EQ(tab.txtBloodPressure[0]->text(), QStringLiteral("120"));
        EXPECT_EQ(tab.txtRespiratoryrate->text(), QStringLiteral("18"));
        EXPECT_EQ(tab.cmbProfile->currentText(), QStringLiteral("Every 2 hours"));
        EXPECT_EQ(tab.EntryRemarks, QStringLiteral("shivering"));
        EXPECT_TRUE(tab.EditVitalSignTransNum.isEmpty());
        EXPECT_TRUE(tab.cmdCancelEditVitalSigns->isHidden());
        EXPECT_TRUE(tab.mshflexProcessed->TextMatrix(1, kTransNumColumn).isEmpty());

        // Saved again, her entry is stored as a new one, at the time it shows.
        script.clearShown();
        signAs(QStringLiteral("10457"));
        tab.cmdSaveVitalSign->click();
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        const db::Recordset stored =
            db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum});
        ASSERT_EQ(stored.recordCount(), 1);
        EXPECT_EQ(stored.text(QStringLiteral("TEMPERATURE")), QStringLiteral("38.5"));
        EXPECT_EQ(testsupport::storedText(stored.field(QStringLiteral("TRANSDATE"))), QStringLiteral("2026-12-12 08:30:00"));
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'UPDATE VITAL SIGNS%'")), 0);
    }
}

// A correction saved while the database fails under it: the nurse opens her
// entry, changes its temperature and signs; the correction and its log line
// are stored together once, or neither is and her boxes keep the correction.
// With the entries' remarks on (the second pass), their statement goes too.
TEST_F(VitalSignsFaultsTest, ACorrectionIsToldAsItEndedAndStoredOnce)
{
    db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AllowEditDeleteVitalSigns = 1, EditVSByAuthor = 0"));
    modStart::LoadHospitalSettings();
    signature.reset();
    modUserChecks::setSigning({});
    correctableEntry();
    tab.Get_VitalSigns();
    const QString transNum = tab.mshflexProcessed->TextMatrix(1, kTransNumColumn);
    ASSERT_FALSE(transNum.isEmpty());
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Vital signs correction");
    // Not correcting (her correction stored, or a list that could not be
    // read again), she refreshes the tab and opens her entry again.
    kind.fill = [&] {
        if (tab.EditVitalSignTransNum.isEmpty()) {
            tab.Get_VitalSigns();
            tab.mshflexProcessed->setRow(1);
            tab.cmdEditVitalSigns->click();
        }
        tab.txtTemperature->setText(QStringLiteral("38.5"));
    };
    kind.clickSave = [&] { tab.cmdSaveVitalSign->click(); };
    kind.form = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
    // Each correction stored leaves its one log line beside the entry.
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'UPDATE VITAL SIGNS%'"));
    };
    kind.typingKept = [&] {
        return tab.EditVitalSignTransNum == transNum && tab.txtTemperature->text() == QLatin1String("38.5");
    };
    kind.extraChecksOn = [&] { setting(QStringLiteral("EnableVitalRemarks3"), QStringLiteral("1")); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
    // Whatever the faults, the entry is corrected, never taken for another.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum}), 1);
}

// An entry deleted while the database fails under it: the nurse chooses the
// entry, says Yes to its details and signs; the entry and its log row go
// together or not at all. With the author check on (the second pass), who
// wrote the entry is read on the way. A deletion kept whose list could not be
// read again leaves the entry listed: deleted again from there, it writes
// nothing more.
TEST_F(VitalSignsFaultsTest, ADeletionIsToldAsItEndedAndMadeOnce)
{
    db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AllowEditDeleteVitalSigns = 1, EditVSByAuthor = 0"));
    modStart::LoadHospitalSettings();
    signature.reset();
    modUserChecks::setSigning({});
    const auto listedEntry = [&] { return tab.mshflexProcessed->TextMatrix(1, kTransNumColumn); };
    QString chosen;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Vital signs deletion");
    // The entry to delete: one of the nurse's own, listed and chosen.
    kind.fill = [&] {
        db.insert(QStringLiteral("STATION..tbNurseVitalSigns"),
                  QVariantMap{{QStringLiteral("IDNUM"), patient.IdNum}, {QStringLiteral("TRANSDATE"), QStringLiteral("2026-12-12 08:30:00")},
                              {QStringLiteral("BP"), QStringLiteral("120/80")}, {QStringLiteral("NInitial"), QStringLiteral("10457")},
                              {QStringLiteral("Protocol"), QStringLiteral("Every 2 hours")}, {QStringLiteral("ProcItemID"), QStringLiteral("3")}});
        tab.Get_VitalSigns();
        tab.mshflexProcessed->setRow(1);
        chosen = listedEntry();
    };
    kind.clickSave = [&] { tab.cmdDeleteVitalSign->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Are you sure to delete")) ? int(ui::vbYes) : 0;
    };
    kind.form = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'DELETE VITAL SIGNS%'"));
    };
    // Deleted, the entry leaves the list; not deleted, it is still there, chosen.
    kind.typingKept = [&] {
        return !chosen.isEmpty() && tab.mshflexProcessed->Row() >= 1
               && tab.mshflexProcessed->TextMatrix(tab.mshflexProcessed->Row(), kTransNumColumn) == chosen;
    };
    kind.extraChecksOn = [&] {
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET EditVSByAuthor = 1"));
        modStart::LoadHospitalSettings();
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace vital_signs_faults
