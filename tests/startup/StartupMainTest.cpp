// The start-up as a nurse meets it: login, maintenance stop, the companion
// components and their connection chain, the splash and the first window.

#include "support/StartupFixture.h"

#include "components/KeyPress.h"
#include "components/QuorbisClasses.h"
#include "components/ICDCodeSearch.h"
#include "components/LabResultViewer.h"
#include "components/Patient.h"
#include "components/clsChargeSlip.h"
#include "components/clsCodeSearch.h"
#include "components/clsConfinement.h"
#include "components/clsConfinementResults.h"
#include "components/clsDrug.h"
#include "components/clsHistopathRequest.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsListDrugs.h"
#include "components/clsListGeneric.h"
#include "components/clsPatientSearch.h"
#include "components/clsPhoneme.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "patient_list/frmPatientList.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/AskedBecause.h"
#include "platform/ui/FlexGrid.h"
#include "support/HelperProcess.h"
#include "support/NewStart.h"
#include "support/FaultAtStatement.h"
#include "startup/frmNurseMenu.h"
#include "startup/frmSplash.h"

#include <QCloseEvent>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Set-up calls of the connection chain, in the order they were made.
struct ChainCall
{
    const void *component;
    QString member;
};
std::vector<ChainCall> chainCalls;
bool patientSearchRefuses = false;

class RecordingPatientSearch : public clsPatientSearch
{
public:
    bool InitConnection(db::Connection &connection, const QString &mtsServerName) override
    {
        chainCalls.push_back({this, QStringLiteral("InitConnection")});
        if (patientSearchRefuses)
            return false;
        return clsPatientSearch::InitConnection(connection, mtsServerName);
    }
};
class RecordingDrug : public clsDrug
{
public:
    bool InitConnect(db::Connection &connection) override
    {
        chainCalls.push_back({this, QStringLiteral("InitConnect")});
        return clsDrug::InitConnect(connection);
    }
};
class RecordingListDrugs : public clsListDrugs
{
public:
    bool InitConnection(db::Connection &connection) override
    {
        chainCalls.push_back({this, QStringLiteral("InitConnection")});
        return clsListDrugs::InitConnection(connection);
    }
};
class RecordingListGeneric : public clsListGeneric
{
public:
    bool InitConnection(db::Connection &connection) override
    {
        chainCalls.push_back({this, QStringLiteral("InitConnection")});
        return clsListGeneric::InitConnection(connection);
    }
};
class RecordingPatient : public Patient
{
public:
    bool InitConnect(db::Connection &connection) override
    {
        chainCalls.push_back({this, QStringLiteral("InitConnect")});
        return Patient::InitConnect(connection);
    }
};
class RecordingIssuedMedicines : public clsIssuedMedicines
{
public:
    bool InitConnection(db::Connection &connection) override
    {
        chainCalls.push_back({this, QStringLiteral("InitConnection")});
        return clsIssuedMedicines::InitConnection(connection);
    }
};
class RecordingChargeSlip : public clsChargeSlip
{
public:
    bool InitConnection(db::Connection &connection) override
    {
        chainCalls.push_back({this, QStringLiteral("InitConnection")});
        return clsChargeSlip::InitConnection(connection);
    }
};

const QString staffNurse = QStringLiteral("10231"); // own station 3MW
const QString staffNurseCode = QStringLiteral("482913");
const QString chargeNurse = QStringLiteral("10019"); // every station
const QString chargeNurseCode = QStringLiteral("260418");

} // namespace

// A new start of the program, a helper process of the tests below: it asks
// the copy running (the test program) to close, as the program's start
// does, and says how that went.
STATION_TEST_HELPER(StartupNewStartAsks)
{
    return testsupport::startAsTheProgramDoes() ? 0 : 2;
}

class StartupMainTest : public StartupTest
{
protected:
    StartupMainTest()
    {
        chainCalls.clear();
        patientSearchRefuses = false;
        installRecordingClasses();
    }

    void installRecordingClasses()
    {
        installClasses();
        ComponentFactory &factory = ComponentFactory::instance();
        factory.registerClass<RecordingPatientSearch>(QStringLiteral("clsPatientSearch"));
        factory.registerClass<RecordingDrug>(QStringLiteral("clsDrug"));
        factory.registerClass<RecordingListDrugs>(QStringLiteral("clsListDrugs"));
        factory.registerClass<RecordingListGeneric>(QStringLiteral("clsListGeneric"));
        factory.registerClass<RecordingPatient>(QStringLiteral("Patient"));
        factory.registerClass<RecordingIssuedMedicines>(QStringLiteral("clsIssuedMedicines"));
        factory.registerClass<RecordingChargeSlip>(QStringLiteral("clsChargeSlip"));
    }

    /// Runs the start-up for a demo nurse whose login succeeds and whose
    /// splash is let close.
    modStart::StartResult startAs(ui::DialogScript &script, const QString &nurse, const QString &code)
    {
        scriptLogin(script, nurse, code);
        script.onModal(QStringLiteral("frmSplash"));
        return modStart::Main();
    }

    /// The components the chain reached, in order.
    static std::vector<const void *> chainOrder()
    {
        std::vector<const void *> order;
        for (const ChainCall &call : chainCalls)
            order.push_back(call.component);
        return order;
    }
};

TEST_F(StartupMainTest, CancelledLoginShowsTheConnectionMessageAndOpensNothing)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) { static_cast<frmLogin &>(form).cmdCancel->click(); });
    script.answer(ui::vbOK);

    EXPECT_EQ(modStart::Main(), modStart::StartResult::LoginFailed);

    ASSERT_EQ(script.messages().size(), 1);
    const ui::ShownDialog &box = script.shown().last();
    EXPECT_EQ(box.text, QStringLiteral("Connection failed. Please make sure you are connected to the network."));
    EXPECT_EQ(box.icon, ui::vbCritical);
    EXPECT_EQ(box.title, QStringLiteral("Warning"));
    EXPECT_FALSE(modStart::IsConnected);
    EXPECT_EQ(modStart::PatientSearch, nullptr);
    EXPECT_TRUE(ui::Forms::loaded().isEmpty());
    // The start-up took the instance lock first, so that a later start ends
    // this one and not itself.
    QFile lock(sys::instanceLockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(lock.readLine()).trimmed().toLongLong(), QCoreApplication::applicationPid());
}

TEST_F(StartupMainTest, MaintenanceShowsItsTextAfterTheLoginAndCreatesNoComponent)
{
    setNamedSetting(QStringLiteral("NurseOnMaintenance"), QStringLiteral("1"),
                    QStringLiteral("The station system is down until 2 PM."));
    ui::DialogScript script;
    scriptLogin(script, staffNurse, staffNurseCode);
    script.answer(ui::vbOK);

    EXPECT_EQ(modStart::Main(), modStart::StartResult::UnderMaintenance);

    ASSERT_EQ(script.messages(), QStringList{QStringLiteral("The station system is down until 2 PM.")});
    EXPECT_EQ(script.shown().last().icon, ui::vbCritical);
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
    EXPECT_TRUE(modStart::IsConnected);
    EXPECT_EQ(modStart::PatientSearch, nullptr);
    EXPECT_EQ(modStart::CodeSearch, nullptr);
    EXPECT_TRUE(ui::Forms::loaded().isEmpty());
}

TEST_F(StartupMainTest, SingleStationNurseGetsTheOwnStationsPatientListWithEveryComponentReady)
{
    ui::DialogScript script;
    EXPECT_EQ(startAs(script, staffNurse, staffNurseCode), modStart::StartResult::PatientListOpened);

    EXPECT_TRUE(script.messages().isEmpty());
    // Only the main window is left loaded; the splash went.
    const QList<QWidget *> loaded = ui::Forms::loaded();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.first()->objectName(), QStringLiteral("frmPatientList"));
    EXPECT_TRUE(loaded.first()->isVisible());
    EXPECT_TRUE(loaded.first()->windowTitle().contains(QStringLiteral("( MEDICAL WARD - 3RD FLOOR )")));
    EXPECT_TRUE(modStart::StationSelected);
    EXPECT_EQ(modStart::StationID, QStringLiteral("3MW"));

    db::Connection *shared = &db.connection();
    EXPECT_TRUE(modStart::IsConnected);
    EXPECT_EQ(shared->commandTimeout(), 120);
    EXPECT_EQ(modStart::PatientSearch->connection(), shared);
    EXPECT_EQ(modStart::ChargeSlipList->connection(), shared);
    EXPECT_EQ(modStart::ICDSearch->ActiveConnection(), shared);
    EXPECT_EQ(modStart::LabResultViewerObject->sqlconnection(), shared);
    EXPECT_FALSE(modStart::DrugListCSR->DrugsOrCSR());
    EXPECT_TRUE(modStart::DrugList->connection());
    ASSERT_TRUE(modStart::CodeSearch);
    EXPECT_EQ(modStart::CodeSearch->Connection(), shared);
    EXPECT_TRUE(modStart::CodeSearch->SearchMode());
    EXPECT_TRUE(modStart::CodeSearch->classesInitialized());
    EXPECT_EQ(modStart::CodeSearch->CompanyName(), modStart::CompanyName);
    EXPECT_EQ(modStart::CodeSearch->MTS_Server(), modStart::MTSServerName);
    EXPECT_TRUE(modStart::KeyPressHelper);
    EXPECT_TRUE(modStart::RequestActivity && modStart::ResultsActivity && modStart::ConfinementActivity
                && modStart::ConfinementResultsActivity && modStart::IssuedMedicines && modStart::PatientObject);
    EXPECT_EQ(modStart::HistopathologyRequest, nullptr);
    EXPECT_FALSE(modStart::AgentCharacterLoaded);
    EXPECT_TRUE(modStart::NeedLoadClinicalSummary);
    EXPECT_TRUE(modStart::CurrentUser->QuorbisClasses().UseClasses);
}

// The command timeout is the computer's setting when it is a number of
// seconds from 5 to 3600; any other value leaves 120 and says so in the
// program log. The start-up gives the shared connection the setting's.
TEST_F(StartupMainTest, TheCommandTimeoutIsTheSettingWithinItsBounds)
{
    const struct
    {
        const char *setting; ///< nullptr: not set
        int seconds;
        bool logged;
    } cases[] = {
        {nullptr, 120, false}, {"30", 30, false}, {" 600 ", 600, false}, {"5", 5, false}, {"3600", 3600, false},
        {"4", 120, true},      {"3601", 120, true}, {"0", 120, true},   {"-20", 120, true}, {"2 min", 120, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "not set");
        if (c.setting)
            sys::SaveSetting(QStringLiteral("CommandTimeout"), QString::fromLatin1(c.setting));
        const qsizetype logBefore = programLog().size();
        EXPECT_EQ(modStart::CommandTimeoutSetting(), c.seconds);
        EXPECT_EQ(programLog().mid(logBefore).contains(QStringLiteral("The setting CommandTimeout=")), c.logged);
    }

    sys::SaveSetting(QStringLiteral("CommandTimeout"), QStringLiteral("30"));
    ui::DialogScript script;
    EXPECT_EQ(startAs(script, staffNurse, staffNurseCode), modStart::StartResult::PatientListOpened);
    EXPECT_EQ(db.connection().commandTimeout(), 30);
}

TEST_F(StartupMainTest, NurseOfEveryStationOnAComputerWithoutDefaultGetsTheStationMenu)
{
    ui::DialogScript script;
    EXPECT_EQ(startAs(script, chargeNurse, chargeNurseCode), modStart::StartResult::StationMenuOpened);

    const QList<QWidget *> loaded = ui::Forms::loaded();
    ASSERT_EQ(loaded.size(), 1);
    auto *menu = qobject_cast<frmNurseMenu *>(loaded.first());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(modStart::StationSelected);
    EXPECT_EQ(menu->mshStations->Rows(), 4); // the header and the three demo stations
}

TEST_F(StartupMainTest, DefaultStationOfTheComputerOpensForANurseOfEveryStation)
{
    sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("4SW"));
    sys::SaveSetting(QStringLiteral("DefaultStation"), QStringLiteral("Surgical Ward"));
    ui::DialogScript script;
    EXPECT_EQ(startAs(script, chargeNurse, chargeNurseCode), modStart::StartResult::PatientListOpened);
    EXPECT_EQ(modStart::StationID, QStringLiteral("4SW"));
    EXPECT_EQ(modStart::StationName, QStringLiteral("Surgical Ward"));
    ASSERT_TRUE(frmPatientList::loaded());
}

TEST_F(StartupMainTest, ByGenericChoosesTheDrugListAndWhetherTheSupplyListIsConnectedItself)
{
    for (const bool byGeneric : {false, true}) {
        SCOPED_TRACE(byGeneric ? "Bygeneric on" : "Bygeneric off");
        ui::Forms::unloadAll();
        modStart::resetStartupForTests();
        modStart::resetGlobalsForTests();
        chainCalls.clear();
        setHospitalInfo(QStringLiteral("Bygeneric"), byGeneric ? 1 : 0);

        ui::DialogScript script;
        ASSERT_EQ(startAs(script, staffNurse, staffNurseCode), modStart::StartResult::PatientListOpened);

        EXPECT_EQ(dynamic_cast<clsListGeneric *>(modStart::DrugList.get()) != nullptr, byGeneric);
        EXPECT_EQ(dynamic_cast<clsListDrugs *>(modStart::DrugList.get()) != nullptr, !byGeneric);
        std::vector<const void *> expected{modStart::PatientSearch.get(), modStart::Drug.get(),
                                           modStart::DrugList.get(),      modStart::PatientObject.get(),
                                           modStart::IssuedMedicines.get(), modStart::ChargeSlipList.get()};
        if (byGeneric)
            expected.push_back(modStart::DrugListCSR.get());
        EXPECT_EQ(chainOrder(), expected);
        EXPECT_FALSE(modStart::DrugListCSR->DrugsOrCSR());
        // Either way the supply list works on the shared connection.
        EXPECT_EQ(modStart::DrugListCSR->connection(), &db.connection());
    }
}

TEST_F(StartupMainTest, RefusingFirstLinkStopsTheChainButNotTheStartUp)
{
    patientSearchRefuses = true;
    ui::DialogScript script;
    EXPECT_EQ(startAs(script, staffNurse, staffNurseCode), modStart::StartResult::PatientListOpened);

    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(chainOrder(), std::vector<const void *>{modStart::PatientSearch.get()});
    EXPECT_EQ(modStart::Drug->connection(), nullptr);
    EXPECT_EQ(modStart::DrugList->connection(), nullptr);
    EXPECT_EQ(modStart::DrugListCSR->connection(), nullptr);
    EXPECT_EQ(modStart::PatientObject->connection(), nullptr);
    EXPECT_EQ(modStart::IssuedMedicines->connection(), nullptr);
    EXPECT_EQ(modStart::ChargeSlipList->connection(), nullptr);
    EXPECT_TRUE(modStart::DrugListCSR->DrugsOrCSR());
    // These got their connection before the chain.
    EXPECT_EQ(modStart::ICDSearch->ActiveConnection(), &db.connection());
    EXPECT_EQ(modStart::LabResultViewerObject->sqlconnection(), &db.connection());
    EXPECT_EQ(modStart::CodeSearch->Connection(), &db.connection());
}

TEST_F(StartupMainTest, ComponentThatCannotBeCreatedEndsTheStartUpWithItsMessage)
{
    struct Case
    {
        const char *classId;
        const char *clientName;
    };
    // The histopathology component is asked for only at hospital ZORV.
    for (const Case &c : {Case{"clsDrug", "DEMO"}, Case{"clsConfinement", "DEMO"}, Case{"clsHistopathRequest", "ZORV"}}) {
        SCOPED_TRACE(c.classId);
        ui::Forms::unloadAll();
        modStart::resetStartupForTests();
        modStart::resetGlobalsForTests();
        setHospitalInfo(QStringLiteral("Clientname"), QString::fromLatin1(c.clientName));
        ComponentFactory::instance().unregisterClass(QString::fromLatin1(c.classId));

        ui::DialogScript script;
        scriptLogin(script, staffNurse, staffNurseCode);
        script.answer(ui::vbOK);
        EXPECT_EQ(modStart::Main(), modStart::StartResult::ComponentMissing);

        ASSERT_EQ(script.messages(),
                  QStringList{QStringLiteral("Cannot create object %1. Register this DLL.").arg(QLatin1String(c.classId))});
        EXPECT_EQ(script.shown().last().icon, ui::vbInformation);
        EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
        EXPECT_TRUE(ui::Forms::loaded().isEmpty());
        EXPECT_TRUE(modStart::PatientSearch); // created before the missing one
        installRecordingClasses();
    }
}

TEST_F(StartupMainTest, MissingHistopathologyComponentMattersOnlyAtZorv)
{
    ComponentFactory::instance().unregisterClass(QStringLiteral("clsHistopathRequest"));
    ui::DialogScript script;
    EXPECT_EQ(startAs(script, staffNurse, staffNurseCode), modStart::StartResult::PatientListOpened);
    EXPECT_EQ(modStart::HistopathologyRequest, nullptr);
}

TEST_F(StartupMainTest, OptionalComponentsFollowTheirSettings)
{
    setHospitalInfo(QStringLiteral("Clientname"), QStringLiteral("zorv"));
    setNamedSetting(QStringLiteral("NurseShowCF4"), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("EnableSpellChecker"), QStringLiteral("1"));
    ui::DialogScript script;
    ASSERT_EQ(startAs(script, staffNurse, staffNurseCode), modStart::StartResult::PatientListOpened);

    EXPECT_TRUE(modStart::HistopathologyRequest); // the code is compared upper-cased
    EXPECT_TRUE(modStart::SpellChecker);
    ASSERT_TRUE(modStart::CF4Object);
    EXPECT_EQ(modStart::CF4Object, modStart::CurrentUser->QuorbisClasses().clsCF4());
}

TEST_F(StartupMainTest, SplashClosesItselfAfterAGlimpse)
{
    ui::DialogScript script;
    scriptLogin(script, staffNurse, staffNurseCode);
    bool closedWhenItFired = false;
    script.onModal(QStringLiteral("frmSplash"), [&closedWhenItFired](QDialog &form) {
        auto &splash = static_cast<frmSplash &>(form);
        // Shown for a glimpse, never a wait that holds the log-in: its timer
        // runs, once, and nothing else closes it.
        ASSERT_TRUE(splash.Timer1->isActive());
        EXPECT_LE(splash.Timer1->interval(), 100);
        EXPECT_TRUE(splash.isVisible());
        // However loaded the machine, the timer fires in the end; then the
        // splash is gone.
        QPointer<QDialog> shown(&form);
        closedWhenItFired = QTest::qWaitFor([&shown] { return !shown || !shown->isVisible(); }, 60000);
    });
    EXPECT_EQ(modStart::Main(), modStart::StartResult::PatientListOpened);
    EXPECT_TRUE(closedWhenItFired);
    EXPECT_FALSE(ui::isLoaded<frmSplash>());
}

TEST_F(StartupMainTest, StationRefusalEndsTheStartUpWithoutAWindow)
{
    sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("4SW"));
    ui::DialogScript script;
    scriptLogin(script, staffNurse, staffNurseCode);
    script.onModal(QStringLiteral("frmSplash"));
    script.answer(ui::vbOK);
    EXPECT_EQ(modStart::Main(), modStart::StartResult::StationRefused);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, you don't have access to station 4SW.")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui::Forms::loaded().isEmpty());
}

// The computer's station rule that the database does not answer is no
// rule: the start-up tells it and opens no station, the program ending as
// after a refusal, so the nurse logs on again once the database answers.
TEST_F(StartupMainTest, AStationRuleNotReadIsToldAndOpensNoStation)
{
    sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("4SW"));
    ui::DialogScript script;
    scriptLogin(script, staffNurse, staffNurseCode);
    std::optional<testsupport::FaultAtStatement> fault;
    // The splash shows on the connection the login opened, right before
    // the station is chosen.
    script.onModal(QStringLiteral("frmSplash"), [&fault](QDialog &) {
        fault.emplace(db::shared(), QStringLiteral("STATUS = 'A'"), db::FaultKind::LockTimeout);
    });
    script.answer(ui::vbOK);
    EXPECT_EQ(modStart::Main(), modStart::StartResult::StationRefused);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->met(), 1);
    fault.reset();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The database is busy"))) << script.messages()[0].toStdString();
    EXPECT_FALSE(modStart::StationSelected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ui::Forms::loaded().isEmpty());
}

// A new start comes while the nurse has the Print dialog open (Qt's own
// question, shown as a loaded form) over her minimised window: her window
// comes to the front, and the copy waits for her answer, closing nothing.
// She stays (her No to "Do you want to exit the station?"): the new start
// gives way, her window is in front again, and the close waiting for her
// answer does not come after it.
TEST_F(StartupMainTest, ANewStartWaitsForHerPrintDialogAndGivesWayWhenSheStays)
{
    ASSERT_TRUE(sys::ClaimInstance());
    modStart::AnswerNewStarts();
    // She has worked in it a while (a start as the lock was taken is the
    // other half of a double-click).
    QTest::qWait(sys::kTogetherMs + 100);
    ui::Form form;
    form.setObjectName(QStringLiteral("frmCodeBlue"));
    ui::Forms::add(&form);
    form.showMinimized();
    QProcess newStart;
    newStart.setProcessEnvironment(testsupport::instanceLockEnvironment(sys::instanceLockPath()));

    ui::DialogScript script;
    bool held = false;
    script.onModal(QStringLiteral("dlgPrint"), [&](QDialog &dialog) {
        newStart.start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("StartupNewStartAsks"));
        ASSERT_TRUE(newStart.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([] { return sys::closeRequestWaiting(); }, 30000));
        EXPECT_FALSE(form.isMinimized()) << "her window stayed minimised while she was asked";
        // Long enough for the close to have run several times over.
        QTest::qWait(1000);
        held = dialog.isVisible() && ui::Forms::isLoaded(&form) && !ui::isRunEnding()
            && newStart.state() == QProcess::Running;
        form.showMinimized();
        modStart::StayForNurse(QStringLiteral("she stays"));
        EXPECT_TRUE(newStart.waitForFinished(30000));
        EXPECT_FALSE(form.isMinimized()) << "her window stayed minimised after she stayed";
        dialog.reject();
    });
    QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    EXPECT_EQ(ui::showModal(dialog), QDialog::Rejected);
    EXPECT_TRUE(held) << "the Print dialog did not hold the new start";
    EXPECT_EQ(newStart.readAllStandardOutput().trimmed(), "kept " + QByteArray::number(QCoreApplication::applicationPid()));
    QTest::qWait(500);
    EXPECT_TRUE(ui::Forms::isLoaded(&form));
    EXPECT_FALSE(ui::isRunEnding());
    sys::stopAnsweringCloseRequests();
}

namespace {

/// A form holding her typing: its close asks, as the station's entry forms
/// ask, and her No keeps it.
class TypingForm : public ui::Form
{
protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (ui::MsgBox(QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
                       ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2)
            != ui::vbYes) {
            event->ignore();
            return;
        }
        ui::Form::closeEvent(event);
    }
};

} // namespace

// The question a new start puts to her running copy says why it is asked:
// another start of the program (an update) asks the copy to close. The same
// question asked by her own click says nothing more.
TEST_F(StartupMainTest, TheQuestionANewStartPutsToHerSaysWhy)
{
    ASSERT_TRUE(sys::ClaimInstance());
    modStart::AnswerNewStarts();
    const auto stop = qScopeGuard([] { sys::stopAnsweringCloseRequests(); });
    QTest::qWait(sys::kTogetherMs + 100);
    TypingForm form;
    form.setObjectName(QStringLiteral("frmNotes"));
    ui::Forms::add(&form);
    form.show();

    ui::DialogScript script;
    QStringList whys;
    // She answers No to what she is asked, reading why she is asked.
    script.answerAsNurse({.box = [&whys](const ui::ShownDialog &) {
        whys << ui::AskedBecause::current();
        return ui::vbNo;
    }});
    QProcess newStart;
    newStart.setProcessEnvironment(testsupport::instanceLockEnvironment(sys::instanceLockPath()));
    newStart.start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("StartupNewStartAsks"));
    ASSERT_TRUE(newStart.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&newStart] { return newStart.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(newStart.readAllStandardOutput().trimmed(), "kept " + QByteArray::number(QCoreApplication::applicationPid()));
    ASSERT_EQ(script.messages(), QStringList{QStringLiteral("You have unsaved entry.  Do you wish to exit?")});
    ASSERT_EQ(whys.size(), 1);
    EXPECT_EQ(whys[0], QStringLiteral("Another start of the program (an update, perhaps) asks this one to close."));
    EXPECT_TRUE(ui::Forms::isLoaded(&form));

    // Her own close asks the same question, and says nothing more.
    form.close();
    ASSERT_EQ(whys.size(), 2);
    EXPECT_EQ(whys[1], QString());
    script.answerAsNurse({.box = [](const ui::ShownDialog &) { return ui::vbYes; }});
    form.close();
}
