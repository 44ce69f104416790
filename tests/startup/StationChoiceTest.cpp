// Which station a run serves: the computer's default station, the nurse's
// own, or the station menu, and the two checks the choice rests on.

#include "support/StartupFixture.h"

#include "patient_list/frmPatientList.h"
#include "startup/frmNurseMenu.h"
#include "startup/modStation.h"
#include "support/FaultAtStatement.h"
#include "platform/db/DbError.h"

namespace {

// Drives the station choice against a test database, from the bare decision up to the window it
// opens. The fixture stores three stations, and each test then adds the nurse, her extra station
// rights, the multi-station setting and the computer's default as it needs them. DecideStation is
// checked for its answer alone, without a login or a window. ChooseStation takes no arguments, so
// the tests that call it log the nurse in first and then read the chosen station from modStart and
// the open windows from ui::Forms.
const QString nurse = QStringLiteral("N100");

// Stations 3MW and 4SW are active and 5PW is inactive; 7ZZ and 9XX, used further down, are left
// out on purpose to stand for unknown stations.
class StationChoiceTest : public StartupTest
{
protected:
    StationChoiceTest() : StartupTest(false)
    {
        addStation(QStringLiteral("3MW"), QStringLiteral("MEDICAL WARD"), QStringLiteral("A"));
        addStation(QStringLiteral("4SW"), QStringLiteral("SURGICAL WARD"), QStringLiteral("A"));
        addStation(QStringLiteral("5PW"), QStringLiteral("PEDIATRIC WARD"), QStringLiteral("I"));
    }

    void addStation(const QString &id, const QString &name, const QString &status)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoStation"), QVariantMap{{QStringLiteral("StationID"), id},
                                                                        {QStringLiteral("Station"), name},
                                                                        {QStringLiteral("STATUS"), status}});
    }

    /// The nurse's login record with the own station, and further stations.
    void addNurse(const QString &ownStation, const QStringList &furtherStations = {})
    {
        // Adds a login row without removing an earlier one, so a test that changes the nurse
        // between cases has to empty both tables first. The own station is stored as given, blanks
        // included, which the " 3MW " case relies on.
        db.insert(QStringLiteral("PASSWORD..tbPassWordMain"),
                  QVariantMap{{QStringLiteral("EmployeeID"), nurse},
                              {QStringLiteral("DepartmentID"), QStringLiteral("16")},
                              {QStringLiteral("OriginalDepartment"), ownStation},
                              {QStringLiteral("AccessCode"), clscurrentuser::EncipherAccessCode(QStringLiteral("1234"))},
                              {QStringLiteral("LastName"), QStringLiteral("REYES")},
                              {QStringLiteral("FirstName"), QStringLiteral("ANA")},
                              {QStringLiteral("Status"), QStringLiteral("A")}});
        for (const QString &station : furtherStations)
            db.insert(QStringLiteral("STATION..tbNurseStationRights"),
                      QVariantMap{{QStringLiteral("EmployeeID"), nurse}, {QStringLiteral("StationID"), station}});
    }

    void multiStationAccess(bool on)
    {
        // The parameters are loaded again after the write, so that the loaded values agree with
        // the setting just stored.
        setNamedSetting(QStringLiteral("EnableNewMultiStationAccess"), on ? QStringLiteral("1") : QStringLiteral("0"));
        modStart::Parameters().LoadParameters();
    }

    // Sets the default this computer keeps, as an ID and a name stored apart. The name need not
    // match the station table, and an empty ID stands for no default.
    void computerDefault(const QString &id, const QString &name)
    {
        sys::SaveSetting(QStringLiteral("DefaultStationID"), id);
        sys::SaveSetting(QStringLiteral("DefaultStation"), name);
    }
};

} // namespace

TEST_F(StationChoiceTest, DecisionTable)
{
    using modStart::StationOutcome;
    // One row of the table: the nurse and computer settings first, then the four parts of the
    // decision expected from them.
    struct Case
    {
        const char *name;
        QString own;
        QStringList further;
        bool multiSetting;
        QString defaultId;
        StationOutcome outcome;
        QString stationId;
        QString stationName;
        QString message;
    };
    const QString noStation = QStringLiteral(
        "Sorry, no nurse station is assigned to your account yet. Please contact the system administrator.");
    // Deliberately unlike any name in the station table, so the expected name shows whether it
    // came from the computer or from the database.
    const QString storedName = QStringLiteral("Name kept on this computer");
    // A nurse of ALL or of several stations gets an active default under the name kept on the
    // computer, otherwise the menu. A nurse of one station gets the table's name instead. For her
    // the default 4SW is a refusal, while the inactive 5PW counts as no default and her own 3MW
    // opens. An own station missing from the table outranks the default: 7ZZ with default 3MW
    // still gives NoStationAssigned.
    const std::vector<Case> cases{
        {"all stations, valid default", "ALL", {}, true, "4SW", StationOutcome::PatientList, "4SW", storedName, ""},
        {"all stations, inactive default", "ALL", {}, true, "5PW", StationOutcome::StationMenu, "", "", ""},
        {"all stations, unknown default", "ALL", {}, true, "9XX", StationOutcome::StationMenu, "", "", ""},
        {"all stations, no default", "ALL", {}, false, "", StationOutcome::StationMenu, "", "", ""},
        {"several stations, valid default", "3MW", {"4SW"}, true, "4SW", StationOutcome::PatientList, "4SW", storedName, ""},
        {"several stations, no default", "3MW", {"4SW"}, true, "", StationOutcome::StationMenu, "", "", ""},
        {"several stations but the setting is off", "3MW", {"4SW"}, false, "4SW", StationOutcome::NoStationAccess,
         "", "", "Sorry, you don't have access to station 4SW."},
        {"one station row only is single-station", "3MW", {"3MW"}, true, "4SW", StationOutcome::NoStationAccess,
         "", "", "Sorry, you don't have access to station 4SW."},
        {"own station missing, valid default", "7ZZ", {}, true, "3MW", StationOutcome::NoStationAssigned, "", "", noStation},
        {"own station missing, no default", "7ZZ", {}, true, "", StationOutcome::NoStationAssigned, "", "", noStation},
        {"default differs only in case", " 3MW ", {}, true, "3mw", StationOutcome::PatientList, "3MW", "MEDICAL WARD", ""},
        {"no default: own station", "3MW", {}, true, "", StationOutcome::PatientList, "3MW", "MEDICAL WARD", ""},
        {"inactive default: own station", "3MW", {}, true, "5PW", StationOutcome::PatientList, "3MW", "MEDICAL WARD", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the nurse and rights of the case before must go, or her
        // old stations would count in this one.
        db.exec(QStringLiteral("DELETE FROM PASSWORD..tbPassWordMain"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationRights"));
        addNurse(c.own, c.further);
        multiStationAccess(c.multiSetting);
        computerDefault(c.defaultId, c.defaultId.isEmpty() ? QString() : storedName);

        ui::DialogScript script; // the decision itself shows nothing
        const modStart::StationDecision decision = modStart::DecideStation(nurse, c.own);
        EXPECT_EQ(decision.outcome, c.outcome);
        EXPECT_EQ(decision.stationId, c.stationId);
        EXPECT_EQ(decision.stationName, c.stationName);
        EXPECT_EQ(decision.message, c.message);
    }
}

TEST_F(StationChoiceTest, MultiStationAccessCountsTheNursesStations)
{
    struct Case
    {
        const char *name;
        bool setting;
        QString own;
        QStringList further;
        bool expected;
    };
    // Distinct stations count, not rows: 3MW with a further 3MW is still one station, while 3MW
    // with 4SW makes two. ALL without any granted station does not count as several either; the
    // decision table treats it separately.
    for (const Case &c : {Case{"two stations", true, "3MW", {"4SW"}, true},
                          Case{"two stations, setting off", false, "3MW", {"4SW"}, false},
                          Case{"own station only", true, "3MW", {}, false},
                          Case{"the own station granted again", true, "3MW", {"3MW"}, false},
                          Case{"no station at all", true, "ALL", {}, false}}) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM PASSWORD..tbPassWordMain"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationRights"));
        addNurse(c.own, c.further);
        multiStationAccess(c.setting);
        // The nurse is stored as N100; the blanks and the small letter show that the lookup
        // ignores both.
        EXPECT_EQ(modStart::HasMultiStationAccess(QStringLiteral(" n100 ")), c.expected);
    }
}

TEST_F(StationChoiceTest, StationActiveOnlyWhenPresentAndActive)
{
    EXPECT_TRUE(modStart::IsStationActive(QStringLiteral("3MW")));
    EXPECT_TRUE(modStart::IsStationActive(QStringLiteral("4sw")));
    EXPECT_FALSE(modStart::IsStationActive(QStringLiteral("5PW")));
    EXPECT_FALSE(modStart::IsStationActive(QStringLiteral("9XX")));
    // Taken as a value, this text matches no StationID. Joined into the statement, its OR would
    // hold for every row and the answer would be true.
    EXPECT_FALSE(modStart::IsStationActive(QStringLiteral("3MW' OR '1'='1")));
}

// The computer's station rule and the nurse's station rights decide which
// station opens: a database that does not answer either read raises, so no
// station opens on a question nobody answered (her own station on a
// computer set up for another ward, the menu of every station); the
// start-up tells it and she logs on again once the database answers.
TEST_F(StationChoiceTest, AStationRuleNotReadRaisesAndOpensNoStation)
{
    // Two stations, the setting on and an active default make both reads necessary: whether 4SW is
    // active, and which stations the nurse holds.
    addNurse(QStringLiteral("3MW"), {QStringLiteral("4SW")});
    logInDirectly(nurse, QStringLiteral("1234"));
    computerDefault(QStringLiteral("4SW"), QStringLiteral("SURGICAL WARD"));
    multiStationAccess(true);
    // Each text is a piece of the SQL by which the fault finds its statement: first the check for
    // an active station, then the read of the nurse's rights.
    for (const char *read : {"STATUS = 'A'", "tbNurseStationRights"}) {
        SCOPED_TRACE(read);
        ui::DialogScript script; // nothing is shown: the start-up tells it
        {
            // The fault lives only in this inner block, so the next round and the final choice
            // meet a database that answers.
            testsupport::FaultAtStatement fault(db.connection(), QLatin1String(read), db::FaultKind::LockTimeout);
            try {
                modStart::ChooseStation();
                ADD_FAILURE() << "a station was chosen on a rule nobody answered";
            } catch (const db::DbError &error) {
                EXPECT_NE(error.fault(), db::DbError::Fault::None);
            }
            // Exactly one hit proves that the read was reached and was not tried a second time
            // after failing.
            EXPECT_EQ(fault.met(), 1);
        }
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_FALSE(modStart::StationSelected);
        EXPECT_TRUE(ui::Forms::loaded().isEmpty());
    }
    // Answered, the rule holds: the nurse of two stations gets the
    // computer's station.
    EXPECT_EQ(modStart::ChooseStation(), modStart::StationOutcome::PatientList);
    EXPECT_EQ(modStart::StationID, QStringLiteral("4SW"));
}

// Takes ChooseStation through to its windows twice with the same nurse of 3MW: first without a
// default, so her own station opens, then with the default 4SW, which she may not use.
TEST_F(StationChoiceTest, ChosenStationOpensItsPatientListAndARefusalOpensNothing)
{
    addNurse(QStringLiteral("3MW"));
    logInDirectly(nurse, QStringLiteral("1234"));

    {
        ui::DialogScript script;
        EXPECT_EQ(modStart::ChooseStation(), modStart::StationOutcome::PatientList);
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_TRUE(modStart::StationSelected);
        EXPECT_EQ(modStart::StationID, QStringLiteral("3MW"));
        EXPECT_EQ(modStart::StationName, QStringLiteral("MEDICAL WARD"));
        ASSERT_TRUE(frmPatientList::loaded());
        EXPECT_EQ(frmPatientList::loaded()->windowTitle(), QStringLiteral("Corvella 2.7.41 - Patient List ( MEDICAL WARD ) "));
    }
    // The patient list from the first choice has to go, or the closing check for no loaded window
    // could not tell whether the refusal opened one.
    ui::Forms::unloadAll();

    computerDefault(QStringLiteral("4SW"), QStringLiteral("SURGICAL WARD"));
    ui::DialogScript script;
    // The answer is queued before the call, because ChooseStation shows the refusal itself and
    // returns only after it is answered.
    script.answer(ui::vbOK);
    EXPECT_EQ(modStart::ChooseStation(), modStart::StationOutcome::NoStationAccess);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().text, QStringLiteral("Sorry, you don't have access to station 4SW."));
    EXPECT_EQ(script.shown().first().icon, ui::vbInformation);
    EXPECT_EQ(script.shown().first().title, QStringLiteral("Notification"));
    EXPECT_TRUE(ui::Forms::loaded().isEmpty());
}
