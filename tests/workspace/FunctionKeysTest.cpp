// The workspace's function keys: each key's guards (rights, the chart's
// prerequisites, the discharge order's pre-send checks, the settings) and
// what the key opens, leaving the workspace with unsent orders, and the
// user-rights key behind the nurse's own access code.

#include "support/FaultAtStatement.h"
#include "support/ServerClock.h"
#include "workspace/WorkspaceFixture.h"

#include "components/ICDCodeSearch.h"
#include "components/clscurrentuser.h"
#include "components/frmLogin.h"
#include "startup/modStartErrors.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmMessage.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "records/NotesTab.h"
#include "records/ProfileTab.h"
#include "records/frmDoctors.h"

#include <QApplication>
#include <QScopeGuard>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using modOpenPatient::Outcome;

namespace {

/// Installs the server's clock before the test's database opens.
struct ClockFirst
{
    ServerClock serverClock;
};

/// What a key did: whether it was consumed, and what it showed, in order
/// (a message's text, or "form " and a modal form's name).
struct KeyOutcome
{
    bool consumed = false;
    QStringList shown;
};

class FunctionKeysTest : protected ClockFirst, public WorkspaceTest
{
protected:
    FunctionKeysTest()
    {
        modStart::ICDSearch = std::make_shared<ICDCodeSearch>();
        modStart::ICDSearch->setActiveConnection(&db.connection());
    }
    ~FunctionKeysTest() override { modStart::ICDSearch.reset(); }

    KeyOutcome press(frmFinal &workspace, int key, int shift = 0)
    {
        script.clearShown();
        int code = key;
        workspace.Form_KeyDown(code, shift);
        KeyOutcome outcome;
        outcome.consumed = code == 0;
        for (const ui::ShownDialog &dialog : script.shown())
            outcome.shown << (dialog.kind == ui::DialogKind::Modal ? QStringLiteral("form ") + dialog.formName : dialog.text);
        return outcome;
    }

    /// Opens an admission, runs `inside` in the loaded workspace and closes it.
    void inWorkspace(const QString &idNum, const QString &hospNum, std::function<void(frmFinal &)> inside)
    {
        expectWorkspace(std::move(inside));
        ASSERT_EQ(open(idNum, hospNum), Outcome::Closed);
    }

    /// A patient of the ward who may be discharged: charted, no charges to
    /// credit, nothing owed by the departments.
    static inline const QString kPatient = QStringLiteral("2610439");
    static inline const QString kHospNum = QStringLiteral("00334801");
};

TEST_F(FunctionKeysTest, KeysOpenTheirFormsBehindTheirRights)
{
    struct Case
    {
        const char *name;
        int key;
        QStringList rights;
        QStringList shown;
        bool consumed;
    };
    const QList<Case> cases{
        {"F6 without right 1", Qt::Key_F6, {}, {QStringLiteral("Sorry, you don't have access right to Request Medicines.")}, false},
        {"F6 with right 1", Qt::Key_F6, {QStringLiteral("1")}, {QStringLiteral("form frmPHEntry")}, true},
        {"F7 without right 1", Qt::Key_F7, {},
         {QStringLiteral("Sorry, you don't have access right to request from Central Supplies.")}, false},
        {"F7 with right 1", Qt::Key_F7, {QStringLiteral("1")}, {QStringLiteral("form frmCSREntry")}, true},
        {"F8 needs no right", Qt::Key_F8, {}, {QStringLiteral("form frmDischargeMenu")}, true},
        {"F12 the patient's doctors", Qt::Key_F12, {}, {QStringLiteral("form frmDoctors")}, true},
        {"F10 the ICD code search", Qt::Key_F10, {}, {QStringLiteral("form frmICDCodeSearch")}, true},
        {"F1 does nothing", Qt::Key_F1, {QStringLiteral("1")}, {}, false},
        {"F3 is no key of the workspace", Qt::Key_F3, {QStringLiteral("1")}, {}, false},
    };
    QString admissionDate, admissionTime, doctorsFor, doctorsName;
    bool smsMode = true;
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            rights = QSet<QString>(c.rights.begin(), c.rights.end());
            for (const QString &shown : c.shown) {
                if (!shown.startsWith(QStringLiteral("form ")))
                    script.answer(ui::vbOK);
                else if (c.key == Qt::Key_F6 || c.key == Qt::Key_F7)
                    script.onModal(shown.mid(5));
            }
            if (c.key == Qt::Key_F8)
                script.onModal(QStringLiteral("frmDischargeMenu"), [&](QDialog &form) {
                    auto &menu = static_cast<frmDischargeMenu &>(form);
                    admissionDate = menu.txtADMDate->text();
                    admissionTime = menu.txtADMTime->text();
                });
            if (c.key == Qt::Key_F12)
                script.onModal(QStringLiteral("frmDoctors"), [&](QDialog &form) {
                    auto &doctors = static_cast<frmDoctors &>(form);
                    smsMode = doctors.SMSMode;
                    doctorsFor = doctors.IdNum;
                    doctorsName = doctors.PName;
                });
            if (c.key == Qt::Key_F10)
                script.onModal(QStringLiteral("frmICDCodeSearch"));
            const KeyOutcome outcome = press(w, c.key);
            EXPECT_EQ(outcome.shown, c.shown);
            EXPECT_EQ(outcome.consumed, c.consumed);
            EXPECT_TRUE(ui::isLoaded<frmFinal>());
        }
    });
    EXPECT_EQ(admissionDate, QStringLiteral("11/23/2026"));
    EXPECT_EQ(admissionTime, QStringLiteral("12:36:00 PM"));
    EXPECT_FALSE(smsMode);
    EXPECT_EQ(doctorsFor, kPatient);
    EXPECT_EQ(doctorsName, QStringLiteral("DRUMMOND, ALASTAIR IAN"));
}

TEST_F(FunctionKeysTest, IcdKeyLetsTheNurseLookUpACode)
{
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        QStringList listed;
        script.onModal(QStringLiteral("frmICDCodeSearch"), [&](QDialog &form) {
            auto *search = form.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
            auto *codes = form.findChild<QListWidget *>(QStringLiteral("lstCodes"));
            search->setText(QStringLiteral("calculus"));
            emit search->returnPressed();
            for (int i = 0; i < codes->count(); ++i)
                listed << codes->item(i)->text();
            codes->setCurrentRow(1);
            form.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        EXPECT_TRUE(press(w, Qt::Key_F10).consumed);
        EXPECT_EQ(listed, (QStringList{
                              QStringLiteral("K80.20  CALCULUS OF GALLBLADDER WITHOUT CHOLECYSTITIS WITHOUT OBSTRUCTION"),
                              QStringLiteral("N20.1  CALCULUS OF URETER")}));
        EXPECT_EQ(modStart::ICDSearch->ICDCode(), QStringLiteral("N20.1"));
    });
}

TEST_F(FunctionKeysTest, KeysWaitForThePatientAndKeepTheStationAwake)
{
    setting(QStringLiteral("NurseAutoLock"), QStringLiteral("1"));
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-600);
        // Still loading: the key only counts as the nurse's activity.
        w.PatientLoaded = false;
        modStart::LastActivityTime = longAgo;
        KeyOutcome outcome = press(w, Qt::Key_F8);
        EXPECT_TRUE(outcome.shown.isEmpty());
        EXPECT_FALSE(outcome.consumed);
        EXPECT_GT(modStart::LastActivityTime, longAgo);

        w.PatientLoaded = true;
        modStart::LastActivityTime = longAgo;
        press(w, Qt::Key_F3);
        EXPECT_GT(modStart::LastActivityTime, longAgo);
    });
}

TEST_F(FunctionKeysTest, DischargeOrderKeyRunsEveryCheckBeforeTheOrderOpens)
{
    struct Case
    {
        const char *name;
        const char *idNum;
        const char *hospNum;
        std::function<void()> arrange; // inside the loaded workspace
        const char *opens;             // the order form, or null when refused
        QStringList messages;          // the refusal's messages (their beginnings)
        QString validatingNurse = QStringLiteral("10457");
        int validations = 0;
    };
    const QString cutoffMessage = QStringLiteral(
        "Sending of Discharge Order is up to  05:00:00 PM only.\r\nPlease notify immediately the Billing staff  for "
        "further instructions.");
    const auto cutoffAt = [this](QTime serverTime) {
        return [this, serverTime] {
            modStart::IsCutoffClearance = true;
            modStart::CutoffClearanceTime = QDateTime(QDate(1899, 12, 30), QTime(17, 0));
            // The workspace read the server's clock at ten in the morning.
            modStart::ServerDate = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
            serverClock.set(QDateTime(QDate(2026, 12, 12), serverTime));
        };
    };
    // A laboratory request of the patient that no department has acted on.
    const auto pendingRequest = [this](frmFinal &) {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("LB26129901")},
                              {QStringLiteral("IDNum"), QStringLiteral("2610439")},
                              {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                              {QStringLiteral("Description"), QStringLiteral("COMPLETE BLOOD COUNT")},
                              {QStringLiteral("RequestDate"), QStringLiteral("2026-12-12 08:00:00")}});
    };
    frmFinal *current = nullptr;
    const QList<Case> cases{
        {"without right 6", "2610439", "00334801", [this] { rights.remove(QStringLiteral("6")); }, nullptr,
         {QStringLiteral("Sorry, you don't have access right to send Discharge Order.")}},
        {"height and weight not charted", "2610462", "00405836", {}, nullptr,
         {QStringLiteral("Please provide patient's height and weight before making any transaction.")}},
        {"the cut-off has come on the server's clock", "2610439", "00334801", cutoffAt(QTime(17, 0)), nullptr,
         {cutoffMessage}},
        {"a second before the cut-off", "2610439", "00334801", cutoffAt(QTime(16, 59, 59)), "frmHBPS", {}},
        {"a pending request", "2610439", "00334801",
         [&] {
             modStart::EnableSaveButtonDischargeOrder = false;
             pendingRequest(*current);
         },
         nullptr,
         {QStringLiteral("You can't send discharge order at this time. There are still pending requests.\r\n"
                         "Please cancel pending requests first or notify concerned cost centers to process requests "
                         "for this patient.")}},
        {"pending requests are not looked at when the order can be saved", "2610439", "00334801",
         [&] {
             modStart::EnableSaveButtonDischargeOrder = true;
             pendingRequest(*current);
         },
         "frmHBPS", {}},
        {"an unpaid assessment", "2610424", "00383957",
         [this] { setting(QStringLiteral("ChkUnpaidAssessDOrder"), QStringLiteral("1")); }, nullptr,
         {QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments.")}},
        {"remote-control charges", "2610452", "00194478", {}, nullptr,
         {QStringLiteral("Records indicate that the patient has Remote Control charges. ")}},
        {"remote-control charges not checked", "2610452", "00194478",
         [this] { setting(QStringLiteral("NurseCheckRemoteCharges"), QStringLiteral("0")); }, "frmHBPS", {}},
        {"results still owed", "2610424", "00383957",
         [this] { setting(QStringLiteral("NurseDcrOrderPendingResult"), QStringLiteral("1")); }, nullptr,
         {QStringLiteral("You can't send discharge order at this time. There are still pending results.")}},
        {"returns waiting for the pharmacy", "2610439", "00334801",
         [this] { setting(QStringLiteral("NurseDcrOrderPendingReturn"), QStringLiteral("1")); }, nullptr,
         {QStringLiteral("You can't send discharge order at this time. There are still pending requests for returned items.")}},
        {"case rates with the doctors' access, validation abandoned", "2610439", "00334801",
         [this] {
             modStart::DOrderCaseRate = true;
             setting(QStringLiteral("HBPSDoctorAccess"), QStringLiteral("1"));
         },
         nullptr, {}, QString(), 1},
        {"case rates with the doctors' access", "2610439", "00334801",
         [this] {
             modStart::DOrderCaseRate = true;
             setting(QStringLiteral("HBPSDoctorAccess"), QStringLiteral("1"));
         },
         "frmHBPSCaseRate", {}, QStringLiteral("10457"), 1},
        {"case rates", "2610439", "00334801", [] { modStart::DOrderCaseRate = true; }, "frmHBPSCaseRate", {}},
        {"no case rates: the doctors' access plays no part", "2610439", "00334801",
         [this] { setting(QStringLiteral("HBPSDoctorAccess"), QStringLiteral("1")); }, "frmHBPS", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rights = {QStringLiteral("6")};
        validations = 0;
        validatingNurse = c.validatingNurse;
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = 'LB26129901'"));
        for (const char *key : {"ChkUnpaidAssessDOrder", "NurseCheckRemoteCharges", "NurseDcrOrderPendingResult",
                                "NurseDcrOrderPendingReturn", "HBPSDoctorAccess"})
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {QLatin1String(key)});

        QString orderFor, orderName;
        QString roomAfter;
        inWorkspace(QLatin1String(c.idNum), QLatin1String(c.hospNum), [&](frmFinal &w) {
            current = &w;
            if (c.arrange)
                c.arrange();
            for (int i = 0; i < c.messages.size(); ++i)
                script.answer(ui::vbOK);
            if (c.opens) {
                script.onModal(QLatin1String(c.opens), [&](QDialog &form) {
                    if (auto *plain = qobject_cast<frmHBPS *>(&form)) {
                        orderFor = plain->patient().IdNum;
                        orderName = plain->windowTitle().mid(QStringLiteral("Discharge Order - ").size());
                    } else if (auto *caseRate = qobject_cast<frmHBPSCaseRate *>(&form)) {
                        orderFor = caseRate->IdNum();
                        orderName = caseRate->PName();
                    }
                });
            }
            // The admitting office has moved the patient meanwhile: only an
            // order that was shown reads the admission again afterwards.
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '410' WHERE IDNum = ?"),
                    {QLatin1String(c.idNum)});
            const KeyOutcome outcome = press(w, Qt::Key_F9);
            roomAfter = modStart::PatientSearch->Admission().Room().RoomID;
            EXPECT_EQ(outcome.consumed, c.opens != nullptr);
            if (c.opens) {
                EXPECT_EQ(outcome.shown, QStringList{QStringLiteral("form ") + QLatin1String(c.opens)});
            } else {
                ASSERT_EQ(outcome.shown.size(), c.messages.size()) << outcome.shown.join(u'|').toStdString();
                for (int i = 0; i < c.messages.size(); ++i)
                    EXPECT_TRUE(outcome.shown[i].startsWith(c.messages[i])) << outcome.shown[i].toStdString();
            }
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IDNum = ?"),
                    {w.txtRoom->text(), QLatin1String(c.idNum)});
        });
        EXPECT_EQ(validations, c.validations);
        if (c.opens) {
            EXPECT_EQ(orderFor, QLatin1String(c.idNum));
            EXPECT_FALSE(orderName.isEmpty());
            EXPECT_EQ(roomAfter, QStringLiteral("410"));
        } else {
            EXPECT_NE(roomAfter, QStringLiteral("410"));
        }
    }
}

// Where several checks of the discharge-order key would refuse, the nurse
// reads the first one's message: case k puts in place the fault of check k
// and of every later check, so two checks that traded places fail here.
TEST_F(FunctionKeysTest, DischargeOrderKeyTellsTheFirstFaultInItsOrder)
{
    // The faults, in the order the key checks them; each with the beginning
    // of its message.
    struct Fault
    {
        const char *check;
        std::function<void(frmFinal &)> arrange;
        QString message;
    };
    const QList<Fault> faults{
        {"right 6", [this](frmFinal &) { rights.remove(QStringLiteral("6")); },
         QStringLiteral("Sorry, you don't have access right to send Discharge Order.")},
        {"the chart", [](frmFinal &w) { testsupport::editPatient(w, [](PatientInWork &p) { p.Height.clear(); }); },
         QStringLiteral("Please provide patient's height and weight before making any transaction.")},
        {"the cut-off",
         [this](frmFinal &) {
             modStart::IsCutoffClearance = true;
             modStart::CutoffClearanceTime = QDateTime(QDate(1899, 12, 30), QTime(17, 0));
             serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(17, 30)));
         },
         QStringLiteral("Sending of Discharge Order is up to  05:00:00 PM only.")},
        {"pending requests", [](frmFinal &) { modStart::EnableSaveButtonDischargeOrder = false; },
         QStringLiteral("You can't send discharge order at this time. There are still pending requests.")},
        {"unpaid assessments",
         [this](frmFinal &) {
             setting(QStringLiteral("ChkUnpaidAssessDOrder"), QStringLiteral("1"));
             db.insert(QStringLiteral("BILLING..tbCashAssessment"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("CA26129901")},
                                   {QStringLiteral("IDNum"), kPatient},
                                   {QStringLiteral("RevenueID"), QStringLiteral("NS")},
                                   {QStringLiteral("Amount"), 350.0},
                                   {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 07:00:00")}});
         },
         QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments.")},
        {"remote-control charges",
         [this](frmFinal &) {
             setting(QStringLiteral("NurseCheckRemoteCharges"), QStringLiteral("1"));
             db.insert(QStringLiteral("STATION..tbNurseRemoteControlCharges"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("RC26129901")},
                                   {QStringLiteral("IDNum"), kPatient},
                                   {QStringLiteral("Amount"), 120.0},
                                   {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 07:30:00")}});
         },
         QStringLiteral("Records indicate that the patient has Remote Control charges. ")},
        {"pending results", [this](frmFinal &) { setting(QStringLiteral("NurseDcrOrderPendingResult"), QStringLiteral("1")); },
         QStringLiteral("You can't send discharge order at this time. There are still pending results.")},
        {"pending returns", [this](frmFinal &) { setting(QStringLiteral("NurseDcrOrderPendingReturn"), QStringLiteral("1")); },
         QStringLiteral("You can't send discharge order at this time. There are still pending requests for returned items.")},
    };
    for (int k = 0; k < faults.size(); ++k) {
        SCOPED_TRACE(faults[k].check);
        rights = {QStringLiteral("6")};
        modStart::IsCutoffClearance = false;
        modStart::DOrderCaseRate = false;
        // No check before k refuses: the pending request that the results
        // check needs is there, but the requests check looks past it.
        modStart::EnableSaveButtonDischargeOrder = true;
        for (const char *key : {"ChkUnpaidAssessDOrder", "NurseDcrOrderPendingResult", "NurseDcrOrderPendingReturn"})
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {QLatin1String(key)});
        setting(QStringLiteral("NurseCheckRemoteCharges"), QStringLiteral("0"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = 'LB26129901'"));
        db.exec(QStringLiteral("DELETE FROM BILLING..tbCashAssessment WHERE RefNum = 'CA26129901'"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseRemoteControlCharges WHERE RefNum = 'RC26129901'"));
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("LB26129901")},
                              {QStringLiteral("IDNum"), kPatient},
                              {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                              {QStringLiteral("Description"), QStringLiteral("COMPLETE BLOOD COUNT")},
                              {QStringLiteral("RequestDate"), QStringLiteral("2026-12-12 08:00:00")}});
        serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));

        inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
            for (int later = k; later < faults.size(); ++later)
                faults[later].arrange(w);
            script.answer(ui::vbOK);
            const KeyOutcome outcome = press(w, Qt::Key_F9);
            EXPECT_FALSE(outcome.consumed);
            ASSERT_EQ(outcome.shown.size(), 1) << outcome.shown.join(u'|').toStdString();
            EXPECT_TRUE(outcome.shown[0].startsWith(faults[k].message)) << outcome.shown[0].toStdString();
        });
    }
    // With every fault gone again the order opens.
    modStart::EnableSaveButtonDischargeOrder = true;
    for (const char *key : {"NurseDcrOrderPendingResult", "NurseDcrOrderPendingReturn", "ChkUnpaidAssessDOrder"})
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {QLatin1String(key)});
    rights = {QStringLiteral("6")};
    modStart::IsCutoffClearance = false;
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        script.onModal(QStringLiteral("frmHBPS"), [](QDialog &) {});
        EXPECT_EQ(press(w, Qt::Key_F9).shown, QStringList{QStringLiteral("form frmHBPS")});
    });
}

// A gate of the discharge order that could not ask the database ends the
// key where the fault is told: the order never opens on a question nobody
// answered, and no gate refuses in its own words for a fault.
TEST_F(FunctionKeysTest, DischargeOrderGatesEndTheKeyWhereTheirFaultIsTold)
{
    modStart::InstallErrorReporter();
    struct Gate
    {
        const char *check;
        QString statement; ///< a piece of the gate's read, as the database is given it
    };
    const QList<Gate> gates{
        {"unpaid assessments", QStringLiteral("a.\"ORNumber\"")},
        {"remote-control charges", QStringLiteral("tbNurseRemoteControlCharges")},
        {"pending results", QStringLiteral("coalesce(rc.\"ItemName\", l.\"RevenueID\")")},
        {"pending returns", QStringLiteral("TBPHARMACOMMUNICATION")},
    };
    rights = {QStringLiteral("6")};
    modStart::IsCutoffClearance = false;
    modStart::DOrderCaseRate = false;
    modStart::EnableSaveButtonDischargeOrder = true;
    for (const char *key : {"ChkUnpaidAssessDOrder", "NurseCheckRemoteCharges", "NurseDcrOrderPendingResult",
                            "NurseDcrOrderPendingReturn"})
        setting(QString::fromLatin1(key), QStringLiteral("1"));
    for (const Gate &gate : gates) {
        SCOPED_TRACE(gate.check);
        inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
            script.clearShown();
            testsupport::FaultAtStatement fault(db.connection(), gate.statement, db::FaultKind::LockTimeout);
            script.answer(ui::vbOK);
            QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F9);
            EXPECT_EQ(fault.met(), 1);
            const QStringList shown = script.messages();
            ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The database is busy"))) << shown[0].toStdString();
            EXPECT_FALSE(ui::isLoaded<frmHBPS>());
        });
    }
}

// The side menu's "ICD/RVS" only names the order's button, which asks
// again as it opens: a doctor check that fails is told, the caption stays
// as designed, and the rest of the workspace's settings are still applied.
TEST_F(FunctionKeysTest, ADoctorCheckThatFailsLeavesTheMenuCaptionAsDesigned)
{
    modStart::InstallErrorReporter();
    setting(QStringLiteral("HBPSDoctorAccess"), QStringLiteral("1"));
    clscurrentuser user;
    user.adoptConnection(db.connection());
    user.PasswordDeptCode = QStringLiteral("16");
    ASSERT_TRUE(user.login(QStringLiteral("10231"), QStringLiteral("482913")));
    modStart::CurrentUser = &user;
    const auto loggedOut = qScopeGuard([] { modStart::CurrentUser = nullptr; });
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        script.clearShown();
        w.tabSSTab1->setTabCaption(frmFinal::TabVitalSigns, QString());
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("Where EmployeeID = ? and ifnull(DoctorID"),
                                            db::FaultKind::LockTimeout);
        script.answer(ui::vbOK);
        ui::guard(QStringLiteral("the test's load"), [&] { w.Form_Load(); });
        EXPECT_EQ(fault.met(), 1);
        const QStringList shown = script.messages();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The database is busy"))) << shown[0].toStdString();
        EXPECT_EQ(w.ctrMenu1->Caption(6), QStringLiteral("Discharge Order"));
        EXPECT_FALSE(w.tabSSTab1->TabCaption(frmFinal::TabVitalSigns).isEmpty());
    });
}

TEST_F(FunctionKeysTest, ShiftedKeysActAsThePlainKey)
{
    rights.insert(QStringLiteral("6"));
    int orders = 0;
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
            script.onModal(QStringLiteral("frmHBPS"), [&](QDialog &) { ++orders; });
            // A key typed in any box of the workspace reaches the form first.
            QTest::keyClick(w.txtPatient, Qt::Key_F9, modifier);
        }
    });
    EXPECT_EQ(orders, 2);
}

TEST_F(FunctionKeysTest, TheEnterThatClosesARefusalIsNoNewKeyForTheWorkspace)
{
    // An attendant without right 1 presses F6 in a list deep inside the
    // request tab, and closes the refusal with Enter, as with the mouse.
    rights.clear();
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        QWidget *list = w.lstListLaboratory;
        list->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([list] {
            QWidget *focus = QApplication::focusWidget();
            return focus == list || list->isAncestorOf(focus);
        }));
        script.clearShown();
        script.pressOnBox(Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, you don't have access right to Request Medicines.")});
        EXPECT_TRUE(ui::isLoaded<frmFinal>());
    });
}

TEST_F(FunctionKeysTest, CaseRateOrderTakesTheAdmissionNumberTrimmed)
{
    rights.insert(QStringLiteral("6"));
    QString orderFor;
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        modStart::DOrderCaseRate = true;
        testsupport::editPatient(w, [](PatientInWork &p) { p.IdNum = kPatient + QStringLiteral("  "); });
        script.onModal(QStringLiteral("frmHBPSCaseRate"),
                       [&](QDialog &form) { orderFor = static_cast<frmHBPSCaseRate &>(form).IdNum(); });
        press(w, Qt::Key_F9);
        testsupport::editPatient(w, [](PatientInWork &p) { p.IdNum = kPatient; });
    });
    EXPECT_EQ(orderFor, kPatient);
}

// Leaving for the patient list: unsent orders are offered for sending; the
// workspace stays when a save was started and did not send them.
TEST_F(FunctionKeysTest, BackToThePatientListKeepsOrdersASaveDidNotSend)
{
    struct Case
    {
        const char *name;
        int key;
        int rows;
        const char *firstCell;
        int messageAnswer; // -1: no question
        bool leaves;
    };
    const QList<Case> cases{
        {"no orders", Qt::Key_F5, 2, "", -1, true},
        {"no orders, Escape", Qt::Key_Escape, 2, "", -1, true},
        {"three rows always ask; NO drops them", Qt::Key_F5, 3, "", 1, true},
        {"an order, NO drops it", Qt::Key_F5, 2, "LB", 1, true},
        {"an order, YES, the save did not send it", Qt::Key_F5, 2, "LB", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modOpenPatient::CLICKEDExit = true;
        bool stayed = false;
        int tab = -1;
        expectWorkspace([&](frmFinal &w) {
            modWorkspace::WheelHookInstalled = true;
            w.tabSSTab1->setTab(frmFinal::TabVitalSigns);
            // The rows an unsent batch shows: a blank only row is no order.
            const int count = (c.rows == 2 && !*c.firstCell) ? 0 : c.rows - 1;
            for (int i = 0; i < count; ++i) {
                Order order;
                order.Department = i == 0 ? QLatin1String(c.firstCell) : QString();
                w.Orders.add(order);
            }
            if (c.messageAnswer >= 0)
                script.onModal(QStringLiteral("frmMessage"), [&](QDialog &form) {
                    static_cast<frmMessage &>(form).cmdOption[c.messageAnswer]->click();
                });
            // YES starts the save, which the nurse abandons at her validation.
            const bool save = c.messageAnswer == 0;
            if (save) {
                validatingNurse.clear();
                script.onModal(QStringLiteral("frmRequestingDoctor"));
                script.answer(ui::vbNo);
            }
            QPointer<frmFinal> workspace(&w);
            KeyOutcome outcome = press(w, c.key);
            EXPECT_EQ(outcome.shown.size(), save ? 3 : c.messageAnswer >= 0 ? 1 : 0);
            stayed = ui::isLoaded<frmFinal>();
            if (stayed) {
                tab = w.tabSSTab1->Tab();
                EXPECT_TRUE(w.PatientLoaded);
                EXPECT_TRUE(w.HasUnsentOrders()) << "the orders are still there to be sent";
            }
        });
        EXPECT_EQ(open(kPatient, kHospNum), Outcome::Closed);
        EXPECT_EQ(stayed, !c.leaves);
        if (c.leaves) {
            EXPECT_FALSE(modOpenPatient::CLICKEDExit);
            EXPECT_FALSE(modWorkspace::WheelHookInstalled);
        } else {
            EXPECT_EQ(tab, frmFinal::TabSendRequests) << "the save runs from the first tab";
        }
    }
}

TEST_F(FunctionKeysTest, UserRightsKeyAsksForTheNursesOwnCode)
{
    ASSERT_TRUE(logIn(QStringLiteral("10231"), QStringLiteral("482913")));

    const auto answerCode = [this](const QString &code) {
        script.onModal(QStringLiteral("frmLogin"), [code](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            login.txtAccessCode->setText(code);
            login.cmdOK->click();
        });
    };
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        answerCode(QStringLiteral("482913"));
        script.onModal(QStringLiteral("frmUserRights"));
        KeyOutcome outcome = press(w, Qt::Key_F2);
        EXPECT_TRUE(outcome.consumed);
        EXPECT_EQ(outcome.shown, (QStringList{QStringLiteral("form frmLogin"), QStringLiteral("form frmUserRights")}));

        // A wrong code: the refusal, then the component asks once more and
        // its answer opens nothing.
        answerCode(QStringLiteral("111111"));
        script.answer(ui::vbOK);
        answerCode(QStringLiteral("482913"));
        outcome = press(w, Qt::Key_F2);
        EXPECT_TRUE(outcome.consumed);
        EXPECT_EQ(outcome.shown, (QStringList{QStringLiteral("form frmLogin"), QStringLiteral("Invalid Password."),
                                              QStringLiteral("form frmLogin")}));
        EXPECT_EQ(script.shown()[1].icon, ui::vbCritical);
        EXPECT_EQ(script.shown()[1].title, QStringLiteral("Warning"));
    });
}

TEST_F(FunctionKeysTest, AnErrorInsideAKeyIsReportedAndTheWorkspaceStays)
{
    // The failure reaches the program's error boundary, which shows it.
    modStart::InstallErrorReporter();
    inWorkspace(kPatient, kHospNum, [&](frmFinal &w) {
        modStart::ICDSearch->setActiveConnection(nullptr);
        script.clearShown();
        script.answer(ui::vbOK);
        // The key as the nurse presses it, through the window's key handling.
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F10);
        const QStringList shown = script.messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The ICD code search has no database connection.")));
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Please notify your IT department.")));
        EXPECT_TRUE(ui::isLoaded<frmFinal>());
    });
}

} // namespace

namespace {

// Going back to the list lets the patient go: an entry typed on a tab and
// not saved is asked about first; No keeps the workspace and the typing.
TEST_F(FunctionKeysTest, LeavingThePatientAsksAboutATabsTypedEntry)
{
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    inWorkspace(kPatient, kHospNum, [&](frmFinal &workspace) {
        workspace.vitalSignsTab->txtTemperature->setText(QStringLiteral("37.8"));
        script.answer(ui::vbNo);
        press(workspace, Qt::Key_Escape);
        EXPECT_EQ(script.messages(), QStringList{question});
        EXPECT_TRUE(workspace.isVisible()) << "No keeps the workspace";
        EXPECT_EQ(workspace.vitalSignsTab->txtTemperature->text(), QStringLiteral("37.8"));
        script.answer(ui::vbYes);
        press(workspace, Qt::Key_Escape);
        EXPECT_EQ(script.messages(), QStringList{question});
        EXPECT_FALSE(workspace.isVisible());
    });
}

} // namespace

namespace {

// The tab pages that keep typed work of their own: typed, leaving the
// patient asks, and so does a step that reads the page afresh; No keeps the
// workspace, the page and the typing. Left untouched, nothing is asked.
TEST_F(FunctionKeysTest, TabPagesAskBeforeTheirTypingGoes)
{
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    struct Page
    {
        const char *name;
        int tab;
        /// Types into the page; answers what it typed as it now reads.
        std::function<std::function<QString()>(frmFinal &)> type;
        /// Reads the page afresh, as the nurse does (empty: nothing does).
        std::function<void(frmFinal &)> reload;
    };
    const auto chooseAgain = [](int tab) {
        return [tab](frmFinal &w) {
            w.tabSSTab1->setTab(frmFinal::TabSendRequests);
            w.tabSSTab1->setTab(tab);
        };
    };
    const std::vector<Page> pages{
        // Choosing the tab again reads only the past notes: the new note
        // stays, unasked.
        {"a new note", frmFinal::TabNotes,
         [](frmFinal &w) {
             QTest::keyClicks(w.notesTab->txtNotesEntry, QStringLiteral("AFEBRILE, SLEPT WELL"));
             return std::function<QString()>([&w] { return w.notesTab->txtNotesEntry->toPlainText(); });
         },
         {}},
        {"the profile being edited", frmFinal::TabProfile,
         [](frmFinal &w) {
             w.profileTab->cmdUpdate->click();
             w.profileTab->txtBriefHistory->setFocus();
             QTest::keyClicks(w.profileTab->txtBriefHistory, QStringLiteral("FELL AT HOME"));
             return std::function<QString()>([&w] { return w.profileTab->txtBriefHistory->toPlainText(); });
         },
         chooseAgain(frmFinal::TabProfile)},
        {"an operation request", frmFinal::TabSchedule,
         [](frmFinal &w) {
             QTest::keyClicks(w.scheduleTab->txtScheduleRemarks, QStringLiteral("NPO AFTER MIDNIGHT"));
             return std::function<QString()>([&w] { return w.scheduleTab->txtScheduleRemarks->toPlainText(); });
         },
         // Another day of the calendar starts a new request.
         [](frmFinal &w) {
             ScheduleTab &schedule = *w.scheduleTab;
             const QDate day = schedule.MonthView1->selectedDate();
             const QDate other = day.day() > 1 ? day.addDays(-1) : day.addDays(1);
             schedule.MonthView1->setSelectedDate(other);
             schedule.MonthView1_DateClick(other);
         }},
    };
    for (const Page &page : pages) {
        SCOPED_TRACE(page.name);
        modStart::NeedLoadORSchedule = true;
        inWorkspace(kPatient, kHospNum, [&](frmFinal &workspace) {
            workspace.tabSSTab1->setTab(page.tab);
            ASSERT_EQ(workspace.tabSSTab1->Tab(), page.tab);
            script.clearShown();
            if (page.reload) {
                page.reload(workspace);
                EXPECT_TRUE(script.messages().isEmpty()) << "untouched, read afresh unasked";
            }
            const std::function<QString()> typed = page.type(workspace);
            const QString before = typed();
            ASSERT_FALSE(before.isEmpty());
            if (page.reload) {
                script.clearShown();
                script.answer(ui::vbNo);
                page.reload(workspace);
                EXPECT_EQ(script.messages(), QStringList{question}) << "read afresh";
                EXPECT_EQ(typed(), before) << "No keeps the typing";
            }
            script.answer(ui::vbNo);
            EXPECT_EQ(press(workspace, Qt::Key_Escape).shown, QStringList{question}) << "leaving the patient";
            EXPECT_TRUE(workspace.isVisible()) << "No keeps the workspace";
            EXPECT_EQ(workspace.tabSSTab1->Tab(), page.tab);
            EXPECT_EQ(typed(), before) << "and the typing";
            script.answer(ui::vbYes);
            EXPECT_EQ(press(workspace, Qt::Key_Escape).shown, QStringList{question});
            EXPECT_FALSE(workspace.isVisible()) << "Yes lets the patient go";
        });
        script.clearShown();
        inWorkspace(kPatient, kHospNum, [&](frmFinal &workspace) {
            workspace.tabSSTab1->setTab(page.tab);
            script.clearShown();
            EXPECT_TRUE(press(workspace, Qt::Key_Escape).shown.isEmpty()) << "untouched, nothing asked";
            EXPECT_FALSE(workspace.isVisible());
        });
    }
}

} // namespace
