// The workspace shell: the patient header its load fills, the tabs under
// their prerequisites and rights, and leaving the station.

#include "workspace/WorkspaceFixture.h"

#include "platform/sys/SingleInstance.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmMessage.h"
#include "startup/modStartReports.h"
#include "support/FaultAtStatement.h"
#include "support/HelperProcess.h"
#include "support/NewStart.h"
#include "support/PaintCount.h"
#include "support/Settle.h"

#include <QAbstractAnimation>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using modOpenPatient::Outcome;

namespace {

class WorkspaceShellTest : public WorkspaceTest
{
protected:
    /// Opens an admission that has no room transfer to settle, runs `inside`
    /// in the loaded workspace.
    void inWorkspace(const QString &idNum, const QString &hospNum, std::function<void(frmFinal &)> inside)
    {
        expectWorkspace(std::move(inside));
        ASSERT_EQ(open(idNum, hospNum), Outcome::Closed);
    }
};

struct HeaderCase
{
    const char *idNum;
    const char *hospNum; // as the list shows it
    const char *patient;
    const char *sexStatusAgeRoom;
    const char *admitted;
    const char *doctors; // admitting | attending 1 | attending 2
    const char *heightWeightBloodDiet;
    const char *account;
    const char *insurer;
    const char *caption; // after "Nursing Services "
    const char *fullName;
    const char *roomClasses; // RoomClassID / RequestRoomClassID
};

TEST_F(WorkspaceShellTest, HeaderDescribesTheAdmission)
{
    setting(QStringLiteral("EnableNurseHMORate"), QStringLiteral("1"));
    // The banner names the station after the form's caption.
    const QString caption = QStringLiteral("Nursing Services ");
    const QList<HeaderCase> cases{
        // A company account, an insurer member; no second attending doctor.
        {"2610439", "00334801", "DRUMMOND, ALASTAIR IAN", "M|MARRIED|48|409", "11/23/2026 12:36:00 PM",
         "JESSOP, ROBERT NEIL|JESSOP, ROBERT NEIL|", "154|91.3|A-|REGULAR DIET", "CITY TRANSIT AUTHORITY",
         " EMPLOYED - PRIVATE", "( SURGICAL WARD - 4TH FLOOR )", "ALASTAIR IAN DRUMMOND", "B/B"},
        // An HMO account: the HMO room class prices the requests.
        {"2610514", "00259495", "MERRIWEATHER, AUGUST LEE", "M|MARRIED|56|310", "12/03/2026 02:41:00 PM",
         "CASTELLANO, RUTH ELENA|CASTELLANO, RUTH ELENA|ASHCROFT, MIRIAM LOUISE", "150|71.1|A+|LOW SALT, LOW FAT DIET",
         "HARBORLINE HMO", " NON-PHIC", "( SURGICAL WARD - 4TH FLOOR )", "AUGUST LEE MERRIWEATHER", "H/H"},
        // A package patient.
        {"2610525", "00323817", "ASHWORTH, PENELOPE DAWN", "F|MARRIED|39|407", "12/04/2026 01:34:00 PM",
         "BRANDT, OLIVER KEITH|BRANDT, OLIVER KEITH|IBARRA, LUCIA MARIE", "173|76.8|B-|NOTHING PER ORAL (NPO)",
         "PERSONAL", " EMPLOYED - PRIVATE",
         "( SURGICAL WARD - 4TH FLOOR )                                         Executive Package Type : "
         "LAPAROSCOPIC CHOLECYSTECTOMY PACKAGE",
         "PENELOPE DAWN ASHWORTH", "B/B"},
        // A VIP senior citizen.
        {"2610481", "00218185", "BALDWIN, ROSALIND MAE", "F|WIDOWED|65|302", "12/01/2026 03:42:00 AM",
         "ASHCROFT, MIRIAM LOUISE|ASHCROFT, MIRIAM LOUISE|", "150|57.6|A+|DIABETIC DIET 1800 KCAL", "PERSONAL",
         " SENIOR CITIZEN",
         "( SURGICAL WARD - 4TH FLOOR )          ( Patient is Tagged As VIP PATIENT )", "ROSALIND MAE BALDWIN", "A/A"},
        // A service patient sponsored by the insurer: no balance billing.
        {"2610430", "00253645", "PEMBERTON, LYDIA CLAIRE", "F|SEPARATED|63|311", "11/23/2026 04:27:00 AM",
         "KOVAC, DANA LYNN|ASHCROFT, MIRIAM LOUISE|", "152|62.4|B+|REGULAR DIET", "PERSONAL",
         " SPONSORED - INDIGENT (NO BALANCE BILLING PATIENT)",
         "( SURGICAL WARD - 4TH FLOOR )", "LYDIA CLAIRE PEMBERTON", "C/C"},
        // An out-patient visit: the insurer line comes from the patient
        // master; the visit has no admission details, account or banner.
        {"2600887B", "00392126", "OAKLEY, FLORENCE BETH", "F|SINGLE|35|", "12/12/2026 08:10:00 AM",
         "|KOVAC, DANA LYNN|", "||O+|", "", " WITH-PHIC", "", "FLORENCE BETH OAKLEY", "/"},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.idNum);
        QStringList seen;
        inWorkspace(QLatin1String(c.idNum), QLatin1String(c.hospNum), [&](frmFinal &w) {
            EXPECT_TRUE(w.PatientLoaded);
            EXPECT_TRUE(w.pctMeter->isHidden());
            EXPECT_TRUE(w.tabSSTab1->isEnabled());
            seen << w.txtPatient->text()
                 << QStringList{w.txtSex->text(), w.txtStatus->text(), w.txtAge->text(), w.txtRoom->text()}.join(u'|')
                 << w.txtDateAdmitted->text()
                 << QStringList{w.txtDoctor1->text(), w.txtDoctor2->text(), w.txtDoctor3->text()}.join(u'|')
                 << QStringList{w.txtHt->text(), w.txtWt->text(), w.txtBloodType->text(), w.txtAdiet->text()}.join(u'|')
                 << w.txtPxAccount->text() << w.lblPhilhealth[1]->text() << w.windowTitle() << w.txtPno->text()
                 << w.txtDateDischarged->text();
            // The load fills the patient value once; the header shows it.
            const PatientInWork &p = w.patient();
            EXPECT_EQ(p.IdNum, QLatin1String(c.idNum));
            EXPECT_EQ(p.HospNum, QLatin1String(c.hospNum));
            EXPECT_EQ(p.DisplayName(), QLatin1String(c.patient));
            EXPECT_EQ(p.FullName(), QLatin1String(c.fullName));
            EXPECT_EQ(QStringList({p.Sex, p.Age, p.RoomID}).join(u'|'),
                      QStringList({w.txtSex->text(), w.txtAge->text(), w.txtRoom->text()}).join(u'|'));
            EXPECT_EQ(p.RoomClassID + u'/' + p.RequestRoomClassID, QLatin1String(c.roomClasses));
            EXPECT_EQ(p.Height + u'|' + p.Weight, w.txtHt->text() + u'|' + w.txtWt->text());
            EXPECT_EQ(p.Account, QLatin1String(c.account));
            EXPECT_EQ(p.StationID, QStringLiteral("4SW"));
            EXPECT_EQ(QLocale::c().toString(p.AdmissionDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")),
                      QLatin1String(c.admitted));
            EXPECT_EQ(p.IsOutPatient(), QLatin1String(c.idNum).endsWith(u'B'));
        });
        ASSERT_EQ(seen.size(), 10);
        EXPECT_EQ(seen[0], QLatin1String(c.patient));
        EXPECT_EQ(seen[1], QLatin1String(c.sexStatusAgeRoom));
        EXPECT_EQ(seen[2], QLatin1String(c.admitted));
        EXPECT_EQ(seen[3], QLatin1String(c.doctors));
        EXPECT_EQ(seen[4], QLatin1String(c.heightWeightBloodDiet));
        EXPECT_EQ(seen[5], QLatin1String(c.account));
        EXPECT_EQ(seen[6], QLatin1String(c.insurer));
        EXPECT_EQ(seen[7], QString(caption + QLatin1String(c.caption)).trimmed());
        EXPECT_EQ(seen[8], QLatin1String(c.hospNum));
        EXPECT_EQ(seen[9], QString());
        EXPECT_EQ(modStart::PatientFullName, QLatin1String(c.fullName));
        EXPECT_EQ(modStart::RoomClassID + u'/' + modStart::RequestRoomClassID, QLatin1String(c.roomClasses));
    }
}

// An HMO patient is priced at the HMO's class "H", or, where the hospital
// prices HMO rooms by class, at the room's class with "S"; the names lose
// only the padding after them.
TEST_F(WorkspaceShellTest, AnHmoPatientsClassAndTheNamesAsTheAdmissionHoldsThem)
{
    setting(QStringLiteral("EnableNurseHMORate"), QStringLiteral("1"));
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = ' AUGUST   ', MiddleName = 'LEE  ' "
                           "WHERE HospNum = '00259495'"));
    for (const auto &byRoomClassClasses : {std::pair{"0", "H/H"}, std::pair{"1", "H/CS"}}) {
        const char *byRoomClass = byRoomClassClasses.first;
        const char *classes = byRoomClassClasses.second;
        SCOPED_TRACE(classes);
        setting(QStringLiteral("NurseHMORateByRoomClass"), QLatin1String(byRoomClass));
        inWorkspace(QStringLiteral("2610514"), QStringLiteral("00259495"), [&](frmFinal &w) {
            const PatientInWork &p = w.patient();
            EXPECT_EQ(p.RoomClassID + u'/' + p.RequestRoomClassID, QLatin1String(classes));
            EXPECT_EQ(p.DisplayName(), QStringLiteral("MERRIWEATHER,  AUGUST LEE"));
            EXPECT_EQ(w.txtPatient->text(), p.DisplayName());
        });
        EXPECT_EQ(modStart::RoomClassID + u'/' + modStart::RequestRoomClassID, QLatin1String(classes));
    }
}

namespace {

/// The statements' texts as the connection's trace writes them.
QStringList *tracedStatements = nullptr;
QtMessageHandler programHandler = nullptr;

void keepTrace(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (tracedStatements && qstrcmp(context.category, "station.sql") == 0)
        *tracedStatements << message;
    else if (programHandler)
        programHandler(type, context, message);
}

} // namespace

// Opening a patient costs a handful of round trips to the server; the
// catalogues and the report list are read at the first opening of a login
// only. A change that adds a statement shows here.
TEST_F(WorkspaceShellTest, OpeningAPatientCostsAHandfulOfStatements)
{
    QStringList traced;
    tracedStatements = &traced;
    programHandler = qInstallMessageHandler(keepTrace);
    db.connection().setTraceEnabled(true);
    const auto restore = qScopeGuard([this] {
        db.connection().setTraceEnabled(false);
        qInstallMessageHandler(programHandler);
        tracedStatements = nullptr;
    });
    for (int opening = 0; opening < 2; ++opening) {
        traced.clear();
        const quint64 before = db.connection().statementCount();
        const quint64 tripsBefore = db.connection().roundTrips();
        quint64 loaded = 0;
        quint64 trips = 0;
        inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"),
                    [&](frmFinal &w) {
                        loaded = db.connection().statementCount() - before;
                        trips = db.connection().roundTrips() - tripsBefore;
                        // The activity tab reads its three request lists and
                        // the assessments when first shown, and only then.
                        for (const quint64 expected : {4u, 0u}) {
                            const quint64 shown = db.connection().statementCount();
                            w.tabSSTab1->setTab(frmFinal::TabActivity);
                            w.tabSSTab1->setTab(frmFinal::TabSendRequests);
                            EXPECT_EQ(db.connection().statementCount() - shown, expected);
                        }
                    });
        // The first opening of the log-on reads the eleven catalogues and the
        // report list besides the eight of every opening; the header's
        // accounts and the patient's precautions come with the admission, the
        // banner and the latest patient problem with the diet order, the
        // vital-signs clock with the settings, and the activity tab's lists
        // when the nurse first looks at them.
        EXPECT_EQ(loaded, opening == 0 ? 20u : 8u) << "opening " << opening << ":\n"
                                                    << traced.join(u'\n').toStdString();
        // As the server sees them: the room-transfer check, the settings with
        // the diet order's row and the insurer's, the admission and the vital
        // signs; the first opening also the twelve lists of the log-on, in
        // one batch.
        EXPECT_EQ(trips, opening == 0 ? 5u : 4u) << "opening " << opening << ":\n"
                                                  << traced.join(u'\n').toStdString();
    }
}

// The opening asks the header's rows in the shape the settings last read
// give them, with the settings themselves: a setting changed since then
// (the latest patient problem shown or not) has them asked again in the
// new shape, and the header shows what the settings now say.
TEST_F(WorkspaceShellTest, ASettingChangedSinceTheLastReadShapesTheHeaderAsItNowSays)
{
    const QString problemOf2610424 =
        db.connection()
            .query(QStringLiteral("SELECT B.Description FROM STATION..tbPatientProblem A JOIN BUILD_FILE..tbPatientProblem B "
                                  "ON A.PPCODE = B.PPCODE WHERE A.IDNum = '2610424' AND A.PPCODE = 'PP01'"))
            .text(QStringLiteral("Description"));
    ASSERT_FALSE(problemOf2610424.isEmpty());
    for (const bool nowShown : {true, false}) {
        SCOPED_TRACE(nowShown ? "switched on" : "switched off");
        // The station read the setting one way; the hospital then changed it.
        setting(QStringLiteral("NURSEShowCovidPatients"), nowShown ? QStringLiteral("0") : QStringLiteral("1"));
        db.exec(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ? WHERE Field = 'NURSEShowCovidPatients'"),
                {nowShown ? QStringLiteral("1") : QStringLiteral("0")});
        QString problem;
        bool shown = false;
        QString diet;
        QString insurer;
        inWorkspace(QStringLiteral("2610424"), QStringLiteral("00383957"), [&](frmFinal &w) {
            problem = w.Label2->text();
            shown = w.Label2->isVisible();
            diet = w.txtAdiet->text();
            insurer = w.lblPhilhealth[1]->text();
        });
        EXPECT_EQ(modStart::Parameters().ShowCovidPatients(), nowShown);
        EXPECT_EQ(shown, nowShown);
        EXPECT_EQ(problem, nowShown ? problemOf2610424 : QString());
        EXPECT_FALSE(diet.isEmpty());
        EXPECT_FALSE(insurer.trimmed().isEmpty());
    }
}

// The header's rows go with the settings as the workspace opens: a database
// that does not answer one of them is told as the opening's, and the
// patient load that follows reads the settings and the rows again, so the
// header she works from is whole.
TEST_F(WorkspaceShellTest, ADatabaseThatDoesNotAnswerTheOpeningsReadIsToldAndThePatientStillLoadsWhole)
{
    for (const char *statement : {"tbCoDiet", "PHICMembership", "tbNursing_Settings"}) {
        SCOPED_TRACE(statement);
        const qsizetype toldBefore = script.messages().size();
        QStringList seen;
        bool loaded = false;
        {
            testsupport::FaultAtStatement planted(db.connection(), QLatin1String(statement), db::FaultKind::LockTimeout);
            // The workspace opens; its load tells the fault.
            expectWorkspace([&](frmFinal &w) {
                loaded = w.PatientLoaded;
                seen << w.txtAdiet->text() << w.lblPhilhealth[1]->text();
            });
            script.answer(ui::vbOK);
            ASSERT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), Outcome::Closed);
            EXPECT_EQ(planted.met(), 1);
        }
        EXPECT_TRUE(loaded);
        EXPECT_EQ(seen, (QStringList{QStringLiteral("REGULAR DIET"), QStringLiteral(" EMPLOYED - PRIVATE")}));
        const QStringList told = script.messages().mid(toldBefore);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told[0].contains(QLatin1String("The database is busy"))) << told[0].toStdString();
    }
}

// A settings table the server refuses costs only its own settings: the
// opening reads the others one table at a time, and the header its rows.
TEST_F(WorkspaceShellTest, ASettingsTableTheServerRefusesStillOpensThePatientWhole)
{
    setting(QStringLiteral("ShowInOutFluid"), QStringLiteral("1"));
    db.connection().runNative(QStringLiteral("DROP TABLE \"STATION.tbNursing_Settings\""));
    QStringList seen;
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [&](frmFinal &w) {
        EXPECT_TRUE(w.PatientLoaded);
        seen << w.txtAdiet->text() << w.lblPhilhealth[1]->text() << w.tabSSTab1->TabCaption(frmFinal::TabVitalSigns);
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("REGULAR DIET"), QStringLiteral(" EMPLOYED - PRIVATE"),
                                 QStringLiteral("Vita&l Signs / Fluid (In & Out)")}));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
}

TEST_F(WorkspaceShellTest, TabsBehindTheFrontAreMadeWhenFirstOpenedWithThePatientAsTheWorkspaceHasIt)
{
    setting(QStringLiteral("NursesNotes_FDARFormat"), QStringLiteral("1"));
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [](frmFinal &w) {
        const auto made = [&w] {
            return QList<bool>{w.resultsTab.isBuilt(), w.notesTab.isBuilt(), w.profileTab.isBuilt(),
                               w.clinicalSummaryTab.isBuilt(), w.scheduleTab.isBuilt()};
        };
        EXPECT_EQ(made(), QList<bool>(5, false));

        // The header's patient changes before the tab is made: the tab
        // starts from the patient as it is now, and follows it from then on.
        PatientInWork changed = w.patient();
        changed.AdmittingDiagnosis = QStringLiteral("URETEROLITHIASIS, RIGHT");
        w.ShowPatient(changed);
        w.tabSSTab1->setTab(frmFinal::TabNotes);
        EXPECT_EQ(made(), (QList<bool>{false, true, false, false, false}));
        EXPECT_TRUE(w.notesTab->isVisible());
        EXPECT_EQ(w.notesTab->patient().IdNum, QStringLiteral("2610439"));
        EXPECT_EQ(w.notesTab->patient().AdmittingDiagnosis, QStringLiteral("URETEROLITHIASIS, RIGHT"));
        EXPECT_FALSE(w.notesTab->txtFocus->isHidden()); // the hospital's notes format
        changed.AdmittingDiagnosis = QStringLiteral("RENAL CALCULUS, RIGHT URETER");
        w.ShowPatient(changed);
        EXPECT_EQ(w.notesTab->patient().AdmittingDiagnosis, QStringLiteral("RENAL CALCULUS, RIGHT URETER"));

        // Made later, the tab's boxes still come between the tab strip and
        // the side menu as the keyboard goes through the window.
        QList<QWidget *> order;
        for (QWidget *next = w.nextInFocusChain(); next != &w; next = next->nextInFocusChain())
            order << next;
        EXPECT_LT(order.indexOf(w.tabSSTab1), order.indexOf(w.notesTab->txtFocus));
        EXPECT_LT(order.indexOf(w.notesTab->txtFocus), order.indexOf(w.ctrMenu1->cmdMenu(12)));
    });
}

TEST_F(WorkspaceShellTest, LoadFillsTheProfileAndThePatientGlobals)
{
    // The birth date is shown in the computer's short date format: pinned
    // here, so that the date expected does not depend on the machine.
    const QLocale machine;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&machine] { QLocale::setDefault(machine); });
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [](frmFinal &w) {
        EXPECT_EQ(w.profileTab->txtADMDiagnosis->text(), QStringLiteral("RENAL CALCULUS, RIGHT URETER"));
        EXPECT_EQ(w.txtDiagnosis->text(), QStringLiteral("RENAL CALCULUS, RIGHT URETER"));
        EXPECT_EQ(w.profileTab->txtChiefComplaints->text(), QStringLiteral("COLICKY FLANK PAIN"));
        EXPECT_EQ(w.profileTab->txtImpression->text(), QStringLiteral("RENAL CALCULUS, RIGHT URETER"));
        EXPECT_EQ(w.profileTab->txtMannerOfAdmission->text(), QStringLiteral("REFERRED BY PHYSICIAN"));
        EXPECT_EQ(w.txtDob->text(), QStringLiteral("4/14/78"));
        // Diagnosis and complaint are charted: the reminder does not blink.
        EXPECT_FALSE(w.Timer2->isActive());
        EXPECT_TRUE(w.ctrMenu1->cmdMenu(12)->isEnabled());
        EXPECT_TRUE(w.ctrMenu1->cmdMenu(13)->isEnabled());
    });
    EXPECT_EQ(modStart::PatientRoomRate, 2200.0);
    EXPECT_EQ(modStart::AttendingDoctorCode, QStringLiteral("D0110"));
    EXPECT_EQ(modStart::PatientAccountName, QStringLiteral("CITY TRANSIT AUTHORITY"));
    EXPECT_EQ(modStart::PatientDietID, QStringLiteral("D01"));
    EXPECT_EQ(modStart::PHICMembership, QStringLiteral("EMPLOYED - PRIVATE"));
    EXPECT_EQ(modStart::AdmissionType, QStringLiteral("REGULAR"));
    EXPECT_EQ(modStart::PatientCompleteAddress, QStringLiteral("9 Station Road, BRIDGEWATER, LAKE PROVINCE, 4310"));
}

TEST_F(WorkspaceShellTest, MissingDiagnosisMakesTheReminderBlink)
{
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ChiefComplaint = NULL WHERE IDNum = '2610439'"));
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [](frmFinal &w) {
        EXPECT_TRUE(w.Timer2->isActive());
        EXPECT_EQ(w.Timer2->interval(), 500);
        const QColor before = w.ctrMenu1->cmdMenu(8)->palette().color(QPalette::Button);
        w.Timer2_Timer();
        const QColor after = w.ctrMenu1->cmdMenu(8)->palette().color(QPalette::Button);
        EXPECT_NE(before, after);
    });
}

TEST_F(WorkspaceShellTest, AdmissionThatDoesNotValidateLeavesOnlyTheWayOut)
{
    inWorkspace(QStringLiteral("2619999"), QStringLiteral("00999999"), [](frmFinal &w) {
        EXPECT_FALSE(w.tabSSTab1->isEnabled());
        EXPECT_FALSE(w.pctMeter->isHidden());
        EXPECT_TRUE(w.txtPatient->text().isEmpty());
        EXPECT_EQ(w.lblPhilhealth[1]->text(), QStringLiteral(" "));
        EXPECT_TRUE(w.ctrMenu1->cmdMenu(12)->isEnabled());
        EXPECT_TRUE(w.ctrMenu1->cmdMenu(13)->isEnabled());
    });
}

TEST_F(WorkspaceShellTest, SettingsShapeTheWorkspaceAtItsLoad)
{
    setting(QStringLiteral("EnablePTResult"), QStringLiteral("1"));
    setting(QStringLiteral("EnableNeuroResult"), QStringLiteral("0"));
    setting(QStringLiteral("ShowInOutFluid"), QStringLiteral("1"));
    setting(QStringLiteral("ShowLevelOfCare"), QStringLiteral("0"));
    setting(QStringLiteral("ShowCodeBlue"), QStringLiteral("0"));
    setting(QStringLiteral("NurseMoveFinalDiagnosisMenu"), QStringLiteral("1"));
    setting(QStringLiteral("HideServerIP"), QStringLiteral("1"));
    setting(QStringLiteral("LiveServerIP"), QStringLiteral("10.1.1.5"));
    setting(QStringLiteral("TestServerIP"), QStringLiteral("10.1.1.9"));
    setting(QStringLiteral("NurseEnablePrintRequested"), QStringLiteral("1"));
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [](frmFinal &w) {
        EXPECT_TRUE(w.resultsTab->tabSSTab2->isTabVisible(5));
        EXPECT_FALSE(w.resultsTab->tabSSTab2->isTabVisible(6));
        EXPECT_FALSE(w.resultsTab->tabSSTab2->isTabVisible(8));
        EXPECT_TRUE(w.resultsTab->tabSSTab2->isTabVisible(7));
        EXPECT_EQ(w.tabSSTab1->TabCaption(frmFinal::TabVitalSigns), QStringLiteral("Vita&l Signs / Fluid (In & Out)"));
        EXPECT_TRUE(w.ctrMenu1->cmdMenu(16)->isHidden());
        EXPECT_TRUE(w.ctrMenu1->cmdMenu(17)->isHidden());
        // "Patient List" and "Exit Station" move up into the places left.
        EXPECT_EQ(w.ctrMenu1->cmdMenu(12)->y(), w.ctrMenu1->cmdMenu(17)->y());
        EXPECT_EQ(w.ctrMenu1->cmdMenu(13)->y(), w.ctrMenu1->cmdMenu(16)->y());
        EXPECT_EQ(w.ctrMenu1->Caption(8), QStringLiteral("Diagnosis and Chief Complaint"));
        EXPECT_EQ(w.StatusBar1->Panel(8), QStringLiteral("UNKNOWN SERVER"));
        EXPECT_EQ(w.lblPendingRequest.value(1)->text(), QStringLiteral("Print Pending Requests."));
        EXPECT_TRUE(w.activityTab->PrintPendingEnabled);
        EXPECT_FALSE(w.resultsTab->cmdResultX.value(2)->isHidden()); // the demo hospital prints results
    });
}

struct GateCase
{
    int tab;
    const char *missingRight;
    const char *refusal;
};

TEST_F(WorkspaceShellTest, TabsOpenOnlyWithTheirRights)
{
    const QList<GateCase> gates{
        {frmFinal::TabResults, "10", "Sorry, you don't have access right to View Results."},
        {frmFinal::TabProfile, "11", "Sorry, you don't have access right for Patient Profile."},
        {frmFinal::TabSchedule, "12", "Sorry, you don't have access right to Schedule Operation."},
    };
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [&](frmFinal &w) {
        for (const GateCase &gate : gates) {
            SCOPED_TRACE(gate.missingRight);
            // Without the right: the message, then back to the first tab.
            rights.remove(QLatin1String(gate.missingRight));
            modStart::AllowReportPrint = true;
            modStart::NeedLoadXray = true;
            script.clearShown();
            script.answer(ui::vbOK);
            w.tabSSTab1->setTab(gate.tab);
            EXPECT_EQ(w.tabSSTab1->Tab(), frmFinal::TabSendRequests);
            ASSERT_EQ(script.shown().size(), 1);
            EXPECT_EQ(script.shown()[0].text, QLatin1String(gate.refusal));
            EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
            EXPECT_TRUE(modStart::NeedLoadXray);
            EXPECT_TRUE(modStart::AllowReportPrint);

            // With it: the tab stays.
            rights.insert(QLatin1String(gate.missingRight));
            script.clearShown();
            w.tabSSTab1->setTab(gate.tab);
            EXPECT_EQ(w.tabSSTab1->Tab(), gate.tab);
            EXPECT_TRUE(script.shown().isEmpty());
            w.tabSSTab1->setTab(frmFinal::TabSendRequests);
        }
        // The open tabs need no right.
        rights.clear();
        for (int tab : {frmFinal::TabActivity, frmFinal::TabVitalSigns, frmFinal::TabNotes, frmFinal::TabClinicalSummary}) {
            w.tabSSTab1->setTab(tab);
            EXPECT_EQ(w.tabSSTab1->Tab(), tab);
        }
        EXPECT_TRUE(script.shown().isEmpty());
    });
}

TEST_F(WorkspaceShellTest, ResultsTabLoadsOncePerPatientAndSetsThePrintRight)
{
    rights.remove(QStringLiteral("16"));
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [&](frmFinal &w) {
        w.resultsTab->tabSSTab2->setTab(3);
        w.tabSSTab1->setTab(frmFinal::TabResults);
        EXPECT_FALSE(modStart::NeedLoadXray);
        EXPECT_FALSE(modStart::NeedLoadVitalSigns);
        EXPECT_FALSE(modStart::AllowReportPrint);
        EXPECT_TRUE(modStart::NeedLoadClinicalSummary);
        EXPECT_EQ(w.resultsTab->tabSSTab2->Tab(), 0); // every completed selection shows the x-ray results
        w.tabSSTab1->setTab(frmFinal::TabClinicalSummary);
        EXPECT_FALSE(modStart::NeedLoadClinicalSummary);
        w.tabSSTab1->setTab(frmFinal::TabSchedule);
        EXPECT_FALSE(modStart::NeedLoadORSchedule);
        w.tabSSTab1->setTab(frmFinal::TabVitalSigns);
        EXPECT_EQ(w.dtpVitalSigns.value(0)->MaxDate(), QDate(2026, 12, 12));
    });
}

TEST_F(WorkspaceShellTest, CombinedResultsListTheProcessedRequests)
{
    db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ResultsOnePlace = 1"));
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [&](frmFinal &w) {
        w.tabSSTab1->setTab(frmFinal::TabResults);
        EXPECT_TRUE(w.resultsTab->tabSSTab2->isHidden());
        EXPECT_FALSE(w.resultsTab->fraResults->isHidden());
        EXPECT_EQ(w.resultsTab->mshResults->Cols(), 11);
        EXPECT_EQ(w.resultsTab->mshResults->TextMatrix(0, 1), QStringLiteral("Trans. No "));
        EXPECT_EQ(w.resultsTab->mshResults->TextMatrix(1, 1), QStringLiteral("US26120009"));
        EXPECT_EQ(w.resultsTab->mshResults->TextMatrix(1, 2), QStringLiteral("KIDNEYS, URETERS AND BLADDER ULTRASOUND"));
        EXPECT_EQ(w.resultsTab->mshResults->TextMatrix(1, 5), QStringLiteral("NAKAMURA"));
        EXPECT_EQ(w.resultsTab->mshResults->TextMatrix(1, 8), QStringLiteral("US"));
        EXPECT_EQ(w.resultsTab->mshResults->ColWidth(2), w.resultsTab->mshResults->ColWidth(0) + 3000);
        // The combined list is read at every selection; the x-ray flag stays.
        EXPECT_TRUE(modStart::NeedLoadXray);
    });
}

TEST_F(WorkspaceShellTest, TabsWaitForTheChartPrerequisites)
{
    // The ward charts height and weight before any transaction; this patient
    // has none yet.
    inWorkspace(QStringLiteral("2610462"), QStringLiteral("00405836"), [&](frmFinal &w) {
        for (int tab : {frmFinal::TabActivity, frmFinal::TabResults, frmFinal::TabClinicalSummary}) {
            SCOPED_TRACE(tab);
            script.clearShown();
            script.answer(ui::vbOK);
            w.tabSSTab1->setTab(tab);
            EXPECT_EQ(w.tabSSTab1->Tab(), frmFinal::TabSendRequests);
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("Please provide patient's height and weight before making any transaction.")});
        }
        EXPECT_TRUE(modStart::NeedLoadClinicalSummary);
    });
}

TEST_F(WorkspaceShellTest, ExitAsksBeforeLeavingTheStation)
{
    expectWorkspace([&](frmFinal &w) {
        // No: the workspace stays open.
        script.answer(ui::vbNo);
        w.cmdExit_Click();
        EXPECT_TRUE(ui::isLoaded<frmFinal>());
        EXPECT_FALSE(modOpenPatient::CLICKEDExit);
        const ui::ShownDialog &question = script.shown().last();
        EXPECT_EQ(question.text, QStringLiteral("Do you want to exit the station?"));
        EXPECT_EQ(question.icon, ui::vbQuestion);
        EXPECT_EQ(question.buttons, ui::vbYesNo);
        EXPECT_EQ(question.title, QStringLiteral("Confirmation"));

        // Unsent requests: the send question comes first.
        Order order;
        order.Department = QStringLiteral("LB");
        w.Orders.add(order);
        script.onModal(QStringLiteral("frmMessage"), [](QDialog &form) {
            static_cast<frmMessage &>(form).cmdOption[1]->click();
        });
        script.answer(ui::vbYes);
        w.cmdExit_Click();
        EXPECT_FALSE(ui::isLoaded<frmFinal>());
        EXPECT_FALSE(modWorkspace::WheelHookInstalled);
    });
    EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), Outcome::ExitStation);
    EXPECT_TRUE(modOpenPatient::CLICKEDExit);
}

// A new start of the program, a helper process of the test below: it asks
// the copy running (the test program) to close, as the program's start
// does, and says how that went.
STATION_TEST_HELPER(WorkspaceNewStartAsks)
{
    return testsupport::startAsTheProgramDoes() ? 0 : 2;
}

// A new start (an upgrade rolled out) asked this copy to close while the
// nurse was asked "Do you want to exit the station?": her No keeps the
// copy, and the new start gives way at once.
TEST_F(WorkspaceShellTest, HerNoToExitTheStationKeepsTheCopyANewStartAsked)
{
    QTemporaryDir dir;
    sys::useInstanceLockForTests(dir.filePath(QStringLiteral("station.instance")));
    const auto restore = qScopeGuard([] {
        sys::stopAnsweringCloseRequests();
        sys::useInstanceLockForTests({});
    });
    ASSERT_TRUE(sys::ClaimInstance());
    // The copy's own close waits while her question is open.
    ASSERT_TRUE(sys::answerCloseRequests([] {}));
    QTest::qWait(sys::kTogetherMs + 100);
    QProcess newStart;
    newStart.setProcessEnvironment(testsupport::instanceLockEnvironment(sys::instanceLockPath()));

    expectWorkspace([&](frmFinal &w) {
        newStart.start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("WorkspaceNewStartAsks"));
        ASSERT_TRUE(newStart.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([] { return sys::closeRequestWaiting(); }, 30000));
        script.answer(ui::vbNo);
        w.cmdExit_Click();
        EXPECT_TRUE(ui::isLoaded<frmFinal>());
        EXPECT_TRUE(newStart.waitForFinished(30000));
    });
    EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), Outcome::Closed);
    EXPECT_EQ(newStart.readAllStandardOutput().trimmed(), "kept " + QByteArray::number(QCoreApplication::applicationPid()));
    EXPECT_FALSE(sys::closeRequestWaiting());
}

} // namespace

namespace {

/// Every text the nurse can read in the workspace's front tab: the boxes,
/// labels and grid cells shown, and the window's title.
QStringList shownTexts(frmFinal &workspace)
{
    QStringList texts{workspace.windowTitle()};
    for (QWidget *widget : workspace.findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *box = qobject_cast<QLineEdit *>(widget))
            texts << box->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        else if (auto *grid = qobject_cast<ui::FlexGrid *>(widget)) {
            for (int row = 0; row < grid->Rows(); ++row)
                for (int col = 0; col < grid->Cols(); ++col)
                    texts << grid->TextMatrix(row, col);
        }
    }
    texts.removeAll(QString());
    texts.sort();
    return texts;
}

/// The texts of each tab of the workspace, visited in turn.
QList<QStringList> textsOfEveryTab(frmFinal &workspace)
{
    QList<QStringList> tabs;
    for (int tab = frmFinal::TabSendRequests; tab <= frmFinal::TabSchedule; ++tab) {
        workspace.tabSSTab1->setTab(tab);
        QCoreApplication::processEvents();
        tabs << shownTexts(workspace);
    }
    workspace.tabSSTab1->setTab(frmFinal::TabSendRequests);
    return tabs;
}

} // namespace

TEST_F(WorkspaceShellTest, TheStationsWorkspaceIsHandedEachPatientWithNothingOfTheLastOne)
{
    // The next patient as a workspace built for him shows him, tab by tab.
    QList<QStringList> builtForHim;
    inWorkspace(QStringLiteral("2610514"), QStringLiteral("00259495"),
                [&](frmFinal &w) { builtForHim = textsOfEveryTab(w); });
    ASSERT_TRUE(ui::discard<frmFinal>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The last patient, every tab visited, an order chosen and not sent, a
    // temperature typed and not saved.
    const frmFinal *kept = nullptr;
    inWorkspace(QStringLiteral("2610439"), QStringLiteral("00334801"), [&](frmFinal &w) {
        kept = &w;
        textsOfEveryTab(w);
        Order order;
        order.Department = QStringLiteral("LB");
        order.Code = QStringLiteral("L001");
        order.Description = QStringLiteral("COMPLETE BLOOD COUNT");
        order.Quantity = QStringLiteral("1");
        w.Orders.add(order);
        w.vitalSignsTab->txtTemperature->setText(QStringLiteral("39.4"));
        // Leaving asks about the temperature; Yes lets it go.
        script.answer(ui::vbYes);
    });

    // The same window is handed the next patient and shows him as the one
    // built for him did.
    inWorkspace(QStringLiteral("2610514"), QStringLiteral("00259495"), [&](frmFinal &w) {
        EXPECT_EQ(&w, kept);
        EXPECT_TRUE(w.Orders.isEmpty());
        const QList<QStringList> handed = textsOfEveryTab(w);
        ASSERT_EQ(handed.size(), builtForHim.size());
        for (int tab = 0; tab < handed.size(); ++tab) {
            EXPECT_EQ(handed[tab], builtForHim[tab]) << "tab " << tab;
            for (const QString &text : handed[tab]) {
                for (const char *lastPatients : {"2610439", "00334801", "DRUMMOND", "39.4"})
                    EXPECT_FALSE(text.contains(QLatin1String(lastPatients)))
                        << "tab " << tab << " shows " << text.toStdString();
            }
        }
    });
}

// A workspace nobody touches runs nothing but its pulses: the loading panel's
// bar runs while the patient loads and no longer, even where the panel stays
// (an admission that did not validate), so no style animation repaints it
// for as long as the window is open.
TEST_F(WorkspaceShellTest, AWorkspaceAtRestAnimatesNothing)
{
    struct Case
    {
        const char *idNum;
        const char *hospNum;
        bool panelStays;
    };
    for (const Case &c : {Case{"2610514", "00259495", false}, Case{"2619999", "00999999", true}}) {
        SCOPED_TRACE(c.idNum);
        inWorkspace(QString::fromLatin1(c.idNum), QString::fromLatin1(c.hospNum), [&](frmFinal &w) {
            testsupport::settle();
            EXPECT_EQ(w.pctMeter->isVisible(), c.panelStays);
            EXPECT_NE(w.prgMeter->maximum(), 0) << "a busy bar is left running";
            testsupport::PaintCount barPaints(*w.prgMeter);
            // Long enough for several frames of a style animation.
            QTest::qWait(300);
            EXPECT_EQ(barPaints.paints, 0);
            int running = 0;
            for (const QAbstractAnimation *animation : w.findChildren<QAbstractAnimation *>())
                running += animation->state() == QAbstractAnimation::Running ? 1 : 0;
            EXPECT_EQ(running, 0);
        });
    }
}
