// The workspace's entry points to central supply (F7), pharmacy (F6), post
// charges and cash assessment: each one's checks in their order, what the
// entry form is given (the patient, the station's charging departments), the
// hospital's exceptions and the supervisor's STAT bypass of central supply.

#include "WardPatientFixture.h"

#include "charges/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPHEntrywithDosage.h"
#include "pharmacy/frmPHEntrywithRouting.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

/// The surgical ward's charging departments, as the entry forms list them.
const QStringList kWardDepartments{
    QStringLiteral("NS NURSING SERVICES"), QStringLiteral("PH PHARMACY"), QStringLiteral("CS CENTRAL SUPPLY"),
    QStringLiteral("OX OXYGEN"), QStringLiteral("OR OPERATING ROOM")};

// The message texts are compared whole with what the program shows, so every blank, spelling and
// line break counts. Some use \r\n and others \n\r, and evening them out here would make the
// comparisons fail.
const QString kClosed = QStringLiteral(
    "The patient's account has already been closed. \r\n\r\nIf you have transaction to make, please notify the "
    "Billing staff immediately for further instructions.");
const QString kFinalNotice = QStringLiteral("Final discharge order was already sent for DRUMMOND, ALASTAIR IAN.");
const QString kSupplyCashBasis = QStringLiteral(
    "The patient's account has been placed under cash basis for (Central Supply Charges) by the Billing Officer. "
    "\r\nPlease advise the patient/watcher to see the Billing staff immediately for further instructions.");
const QString kPharmacyCashBasis = QStringLiteral(
    "The patient's account has been placed under cash basis for ( Pharmacy Charges ) by the Billing Officer. \r\n"
    "Please advise the patient/watcher to see the Billing staff immediately for further instructions.");
// expect() recognises this text and the pharmacy's to answer Yes instead of OK. The two differ in
// wording ("bypass" here, "by pass" there), so they are kept as two constants and each entry point
// is held to its own.
const QString kEntryStatQuestion = QStringLiteral(
    "Note: You can bypass the cash basis condition if the request is really a 'STAT'.\n\rYou will provide the reason "
    "for the STAT request and a Supervisor Log-in.\n\r\n\rDo you want to proceed?");
const QString kPharmacyStatQuestion = QStringLiteral(
    "Note: You can by pass the cash basis condition if the request is really a 'STAT'.\n\rProvided that you will "
    "enter the reason for the STAT request and a Supervisor Log-in.\n\r\n\rDo you want to proceed?");
// Asked after the supervisor's log-in was refused. expect() does not know this text and would
// answer it with OK, so the test that reaches it queues its own Yes or No.
const QString kEntryStatAgain = QStringLiteral(
    "Selected transaction will not continue. \r\nAre you sure you want to by pass the cash basis condition if the "
    "request is really a 'STAT'?");
const QString kOrderSent = QStringLiteral("Sorry, discharge order was already sent for this patient.");

// Shared steps of the entry point tests. A test calls baseline(), changes what its case is about,
// queues the replies with expect() and compares what run() returns with the same list. While an
// entry form is open, the handler queued by record() copies what it was given into forms, which is
// what the test examines once the form is gone.
class EntryPointsTest : public WardPatientTest
{
protected:
    /// The patient and the hospital as the demo has them.
    void baseline()
    {
        // The cases of a test share one workspace and one database, so whatever a case changes has
        // to be set back here. A new case that touches another setting, flag or row needs a
        // matching line in this method.
        openAccount();
        // 1 lets the charges of a department through. The cases put a patient on cash basis by
        // writing 0 or null instead, and both are expected to lead to the same warning.
        for (const char *column : {"OkeyCS", "OkeyPH", "OkeyNS"})
            approval(QLatin1String(column), 1);
        roomClass(QStringLiteral("A"));
        // Only the HMO case of the pharmacy key turns this on. Left on, it would make the pharmacy
        // go by the OkeyPH flag even where the credit limit is in use.
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoCompany SET IsHMO = 0 WHERE AccountNum = 'C0004'"));
        // With the limit switched off, the pharmacy goes by OkeyPH alone. The amount of 100000
        // matters only to the cases that switch the limit on, and it is high enough there for the
        // entry to open.
        setting(QStringLiteral("UsePHCreditLimit"), QStringLiteral("0"));
        setting(QStringLiteral("PHCreditLimit"), QStringLiteral("100000"));
        setting(QStringLiteral("NoChargesAfterDOrder"), QStringLiteral("0"));
        setting(QStringLiteral("NurseShowDosage"), QStringLiteral("0"));
        setting(QStringLiteral("NurseShowRoute"), QStringLiteral("0"));
        // These are globals of the program, which outlive the workspace and the test that set
        // them. DEMO stands for a hospital without exceptions; the cases write QEV to get one.
        modStart::ClientName = QStringLiteral("DEMO");
        modStart::NoRequestingAfterFinalNotice = false;
        modStart::IsAllowByPassClinicalDepartmentCashBasis = false;
        modStart::ISAllowNursePostChargesIfCashBasis = false;
        // An approval left over from an earlier case would make the unapproved showings look
        // approved.
        modStart::CashBasisBypass.reset();
        // Comes after the rows above are written, so that the admission held in memory matches
        // them. PatientSearch is dereferenced here, which is why the tests call baseline() only
        // inside inWorkspace().
        modStart::PatientSearch->Admission().Refresh();
    }

    // The result lists boxes and forms in the order they appeared: a box by its full text, a form
    // as "form " and its name. Case::shown is written the same way, so the two compare directly.
    QStringList run(const std::function<void()> &entry) { return shownBy(entry); }

    /// The class of the patient's room (409).
    void roomClass(const QVariant &classID)
    {
        // The class is bound as a QVariant so that a case can store null with roomClass({}) as
        // well as blanks. The row belongs to the room, not to the patient, and stays changed until
        // baseline() writes A again.
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomClassID = ? WHERE RoomID = '409'"), {classID});
    }

    /// The departments of an entry form's list, "code name".
    static QStringList departments(const QTreeWidget &list)
    {
        // Column 0 holds the code and column 1 the name, so a row reads "PH PHARMACY" as in
        // kWardDepartments. The order of the rows is kept and compared too.
        QStringList rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            rows << list.topLevelItem(i)->text(0) + u' ' + list.topLevelItem(i)->text(1);
        return rows;
    }

    /// Queues the answers of the expected boxes and a recording handler for
    /// each expected form.
    void expect(const QStringList &shown)
    {
        // Goes through the list in the order of showing, because the answers have to be waiting in
        // the order the boxes will ask. It must run before the entry point does.
        for (const QString &entry : shown) {
            // Each entry that is not a form gets one answer, Yes for the two STAT questions and OK
            // for the rest. That includes a pattern such as "*IT department.", which stands for an
            // error box. The supervisor's form is approved but not recorded, so forms holds entry
            // forms only.
            if (entry == kEntryStatQuestion || entry == kPharmacyStatQuestion)
                script.answer(ui::vbYes);
            else if (!entry.startsWith(QStringLiteral("form ")))
                script.answer(ui::vbOK);
            else if (entry == QStringLiteral("form frmSupervisorAccessCode"))
                approveAsSupervisor(true);
            else
                record(entry.mid(5));
        }
    }

    /// Records what an entry form was given while it is open.
    void record(const QString &formName)
    {
        // The handler runs later, when the form opens, and copies plain values because the form is
        // unloaded by the time the test compares them. One call covers one showing: a case that
        // opens frmCSREntry twice queues two.
        script.onModal(formName, [this](QDialog &form) {
            // Looked up by object name, so one handler serves every entry form whatever its class.
            // A form without such a list records no departments, which then fails against
            // kWardDepartments.
            auto *list = form.findChild<QTreeWidget *>(QStringLiteral("lvwDepartments"));
            Opened opened;
            opened.departments = list ? departments(*list) : QStringList();
            opened.caption = form.windowTitle();
            // The approval has to be read here, while the form is open. After the entry point
            // returns the tests expect it to be cleared, so a later look could not tell an
            // approved showing from another.
            opened.approved = modStart::CashBasisBypass.has_value();
            // Pharmacy forms give "id|hospital number", and forms with a patient header add the
            // name as a third part. A form of neither kind, such as the central supply entry,
            // leaves the text empty.
            if (auto *pharmacy = qobject_cast<PharmacyEntryForm *>(&form))
                opened.patient = pharmacy->idNum() + u'|' + pharmacy->hospNum();
            if (auto *header = qobject_cast<PatientHeaderForm *>(&form))
                opened.patient =
                    header->txtId->text() + u'|' + header->txtPno->text() + u'|' + header->txtPatient->text();
            // The department code is followed by R in receivable mode and by A otherwise, so
            // station 4SW posting ordinary charges is recorded as "4SWA".
            if (auto *charges = qobject_cast<frmCharge *>(&form))
                opened.extra = charges->deptCode() + (charges->receivableMode() ? u'R' : u'A');
            if (auto *assessment = qobject_cast<frmCashAssessment *>(&form))
                opened.extra = assessment->lblDeptCode->text();
            forms << opened;
        });
    }

    struct Opened
    {
        QStringList departments;
        QString caption;
        QString patient;
        QString extra;
        bool approved = false;
    };
    // One element for each recorded showing, oldest first. It only grows, so each case clears it
    // before running the entry point.
    QList<Opened> forms;
};

struct Case
{
    const char *name;
    // May be empty, as in the case "allowed". Calling an empty std::function throws, hence the
    // test before each call.
    std::function<void()> arrange;
    // Used twice: expect() turns it into answers and handlers, and the test then compares it with
    // what was really shown. An entry put here by mistake therefore queues a reply nobody asks for
    // as well as failing the comparison.
    QStringList shown;
};

// Each refusal is arranged on an otherwise clear patient, and the first case arranges two at once
// to pin down their order: with the account closed and the patient cleared, only the closed
// account is mentioned.
TEST_F(EntryPointsTest, CentralSupplyChecksInOrderAndOpensWithTheWardsDepartments)
{
    const QList<Case> cases{
        {"account closed: its own warning only",
         [this] {
             closeAccount();
             clearedBy(QStringLiteral("CS"));
         },
         {kClosed}},
        {"cleared by central supply",
         [this] { clearedBy(QStringLiteral("CS")); },
         {QStringLiteral("Patient is already cleared by (Central Supply Department). \r\nIf you have requests to make, "
                         "please notify the Billing department immediately for further instructions.")}},
        {"final discharge order sent",
         [this] {
             // The notice counts only together with the hospital's setting. This case sets both
             // and is refused, while the next one stores a notice without the setting and reaches
             // the form.
             modStart::NoRequestingAfterFinalNotice = true;
             dischargeNotice(QStringLiteral("P"));
         },
         {kFinalNotice}},
        {"the notice is not asked for without the hospital's setting",
         [this] {
             dischargeNotice(QStringLiteral("F"));
         },
         {QStringLiteral("form frmCSREntry")}},
        {"cash basis, no bypass",
         [this] { approval(QStringLiteral("OkeyCS"), {}); },
         {kSupplyCashBasis}},
        {"cash basis at QEV: the entry opens after the warning",
         [this] {
             approval(QStringLiteral("OkeyCS"), 0);
             modStart::ClientName = QStringLiteral("QEV");
         },
         {kSupplyCashBasis, QStringLiteral("form frmCSREntry")}},
        {"cash basis at QEV with the bypass: a second showing under the approval",
         [this] {
             // At QEV the warning does not stop the entry, so the form opens once without
             // approval. The bypass then asks its question, and after the supervisor's log-in the
             // form opens a second time under the approval. That gives two recorded showings.
             approval(QStringLiteral("OkeyCS"), 0);
             modStart::ClientName = QStringLiteral("QEV");
             modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
         },
         {kSupplyCashBasis, QStringLiteral("form frmCSREntry"), kEntryStatQuestion,
          QStringLiteral("form frmSupervisorAccessCode"), QStringLiteral("form frmCSREntry")}},
        {"allowed", {}, {QStringLiteral("form frmCSREntry")}},
    };
    inWorkspace([&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // The order matters: baseline() first, then the case's changes on top of it, then the
            // queued replies, and the entry point last.
            baseline();
            if (c.arrange)
                c.arrange();
            forms.clear();
            expect(c.shown);
            EXPECT_EQ(run([&] { w.CSR(); }), c.shown);
            // Each showing lists the ward's departments once, after any
            // number of refusals.
            for (const Opened &opened : forms) {
                EXPECT_EQ(opened.departments, kWardDepartments);
                EXPECT_EQ(opened.caption, QStringLiteral("Central Supply Request Entry"));
            }
            // Only the QEV case with the bypass records two showings. The first must run without
            // the approval and the second with it.
            if (forms.size() == 2) {
                EXPECT_FALSE(forms[0].approved);
                EXPECT_TRUE(forms[1].approved);
            }
            // An approval is good for one request. If it outlived the call, the next request would
            // pass the cash basis check without a supervisor.
            EXPECT_FALSE(modStart::CashBasisBypass.has_value());
            EXPECT_FALSE(ui::isLoaded<frmCSREntry>());
        }

        // F7 is the same entry point, behind right 1.
        baseline();
        expect({QStringLiteral("form frmCSREntry")});
        int key = Qt::Key_F7;
        EXPECT_EQ(run([&] { w.Form_KeyDown(key, 0); }), QStringList{QStringLiteral("form frmCSREntry")});

        // A station without charging departments opens an empty list.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargingCodes WHERE StationID = '4SW'"));
        // baseline() does not put the deleted charging codes back, so this check has to stay the
        // last one in the test.
        forms.clear();
        expect({QStringLiteral("form frmCSREntry")});
        run([&] { w.CSR(); });
        ASSERT_EQ(forms.size(), 1);
        EXPECT_TRUE(forms[0].departments.isEmpty());
    });
}

TEST_F(EntryPointsTest, CentralSupplyBypassRetriesTheSupervisorAndEndsWithTheApprovalCleared)
{
    inWorkspace([&](frmFinal &w) {
        // Both turns start alike: warning, question, refused log-in, and the question whether to
        // try again. Answering Yes leads to a second log-in and the entry form, six showings in
        // all; answering No ends after the fourth.
        for (const bool retryApproved : {true, false}) {
            SCOPED_TRACE(retryApproved ? "approved on the second try" : "the nurse gives up");
            baseline();
            approval(QStringLiteral("OkeyCS"), 0);
            modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
            forms.clear();
            // Queued by hand instead of through expect(), which would approve the first log-in. OK
            // closes the warning, Yes accepts the STAT question, and the supervisor's form is then
            // refused.
            script.answer(ui::vbOK).answer(ui::vbYes);
            approveAsSupervisor(false);
            script.answer(retryApproved ? ui::vbYes : ui::vbNo);
            if (retryApproved) {
                approveAsSupervisor(true);
                record(QStringLiteral("frmCSREntry"));
            }
            QStringList expected{kSupplyCashBasis, kEntryStatQuestion, QStringLiteral("form frmSupervisorAccessCode"),
                                 kEntryStatAgain};
            if (retryApproved)
                expected << QStringLiteral("form frmSupervisorAccessCode") << QStringLiteral("form frmCSREntry");
            EXPECT_EQ(run([&] { w.CSR(); }), expected);
            // The hospital is DEMO here, so unlike at QEV the form does not open after the warning
            // alone. It is shown once if the retry succeeds and not at all if the nurse gives up.
            EXPECT_EQ(forms.size(), retryApproved ? 1 : 0);
            if (retryApproved) {
                EXPECT_TRUE(forms[0].approved);
            }
            EXPECT_FALSE(modStart::CashBasisBypass.has_value());
        }
    });
}

TEST_F(EntryPointsTest, PharmacyKeyChecksCashBasisOrTheCreditLimitAndGivesTheEntryItsDepartments)
{
    // The spelling "accomodate" is part of the compared text and must match the program's.
    const QString creditLimit =
        QStringLiteral("Pharmacy credit limit for this patient is not enough to accomodate your requests.");
    const auto setting_ = [this](const char *key, const char *value) {
        setting(QLatin1String(key), QLatin1String(value));
    };
    // Stores null, where the pharmacy menu's test stores 0. Both count as cash basis.
    const auto noPharmacyFlag = [this] {
        approval(QStringLiteral("OkeyPH"), {});
    };
    const QList<Case> cases{
        {"cleared by the pharmacy",
         [this] { clearedBy(QStringLiteral("PH")); },
         {QStringLiteral("Patient is already cleared by (Pharmacy Department). \r\nIf you have requests to make, notify "
                         "the Billing staff immediately for further instructions.")}},
        {"final discharge order sent",
         [this] {
             modStart::NoRequestingAfterFinalNotice = true;
             dischargeNotice(QStringLiteral("F"));
         },
         {kFinalNotice}},
        {"cash basis: refused for good, even at QEV",
         [&] {
             // QEV and the bypass are what would open the central supply entry in spite of cash
             // basis. On the pharmacy key they change nothing: the warning is the only thing
             // shown.
             noPharmacyFlag();
             modStart::ClientName = QStringLiteral("QEV");
             modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
         },
         {kPharmacyCashBasis}},
        {"credit limit in use: the limit decides, not the flag",
         [&] {
             // The flag alone would refuse this patient. With the limit in use and at 100000 the
             // entry opens, which shows that the limit replaces the flag and is not checked in
             // addition to it.
             noPharmacyFlag();
             setting_("UsePHCreditLimit", "1");
         },
         {QStringLiteral("form frmPHEntry")}},
        {"credit limit exceeded",
         [&] {
             // The reverse of the case before: OkeyPH is still 1, but lowering the limit from
             // 100000 to 100 is enough to refuse.
             setting_("UsePHCreditLimit", "1");
             setting_("PHCreditLimit", "100");
         },
         {creditLimit}},
        {"an HMO patient is held to the flag",
         [&] {
             // Flag and limit would both refuse here, so the message tells which one decided. The
             // cash basis warning, not the credit limit's, shows that an HMO patient goes by the
             // flag.
             noPharmacyFlag();
             setting_("UsePHCreditLimit", "1");
             setting_("PHCreditLimit", "100");
             db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoCompany SET IsHMO = 1 WHERE AccountNum = 'C0004'"));
         },
         {kPharmacyCashBasis}},
        {"the key's entry is always the plain one",
         [&] {
             // Through the pharmacy menu these two settings would open the entry with dosage. The
             // key ignores them.
             setting_("NurseShowDosage", "1");
             setting_("NurseShowRoute", "1");
         },
         {QStringLiteral("form frmPHEntry")}},
    };
    inWorkspace([&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            baseline();
            if (c.arrange)
                c.arrange();
            forms.clear();
            expect(c.shown);
            int key = Qt::Key_F6;
            EXPECT_EQ(run([&] { w.Form_KeyDown(key, 0); }), c.shown);
            for (const Opened &opened : forms) {
                EXPECT_EQ(opened.patient, kPatient + u'|' + kHospNum);
                // The entry reads its stock on hand through these.
                EXPECT_EQ(opened.departments, kWardDepartments);
            }
            EXPECT_FALSE(ui::isLoaded<frmPHEntry>());
        }
    });
}

TEST_F(EntryPointsTest, PharmacyMenuOpensTheEntryTheSettingsChooseAndSupplyModeGoesThroughCentralSupply)
{
    struct MenuCase
    {
        const char *name;
        const char *revenue;
        const char *dosage;
        const char *route;
        QString form;
    };
    // With dosage and route both on, dosage wins; route is chosen only when dosage is off. In
    // supply mode both are on and neither has an effect.
    const QList<MenuCase> cases{
        {"pharmacy, plain", "PH", "0", "0", QStringLiteral("frmPHEntry")},
        {"pharmacy, with dosage", "PH", "1", "1", QStringLiteral("frmPHEntrywithDosage")},
        {"pharmacy, with route", "PH", "0", "1", QStringLiteral("frmPHEntrywithRouting")},
        {"supplies", "CS", "1", "1", QStringLiteral("frmCSREntry")},
    };
    inWorkspace([&](frmFinal &w) {
        for (const MenuCase &c : cases) {
            SCOPED_TRACE(c.name);
            baseline();
            setting(QStringLiteral("NurseShowDosage"), QLatin1String(c.dosage));
            setting(QStringLiteral("NurseShowRoute"), QLatin1String(c.route));
            forms.clear();
            // The handler runs while the menu is open and queues the entry form's own handler just
            // before the click that opens it. The case is captured by value, so the handler keeps
            // its own copy of the names it needs.
            script.onModal(QStringLiteral("frmPharmacyRequest"), [this, c](QDialog &form) {
                record(c.form);
                static_cast<frmPharmacyRequest &>(form).cmdRequest[1]->click();
            });
            // The menu is told its patient before it is shown, because the click inside the
            // handler already starts the request for that patient.
            frmPharmacyRequest &menu = w.SuppliesMenu(QLatin1String(c.revenue));
            menu.IdNum = kPatient;
            menu.HospNum = kHospNum;
            EXPECT_EQ(run([&] { ui::showModal(menu); }),
                      (QStringList{QStringLiteral("form frmPharmacyRequest"), QStringLiteral("form ") + c.form}));
            ASSERT_EQ(forms.size(), 1);
            EXPECT_EQ(forms[0].departments, kWardDepartments);
        }

        // Pharmacy on cash basis: the warning, then the supervisor's bypass.
        baseline();
        approval(QStringLiteral("OkeyPH"), 0);
        modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
        forms.clear();
        // The menu offers the bypass that the F6 key does not. The replies are queued from inside
        // the handler, ahead of the click, and the recorded showing must carry the approval.
        script.onModal(QStringLiteral("frmPharmacyRequest"), [this](QDialog &form) {
            expect({kPharmacyCashBasis, kPharmacyStatQuestion, QStringLiteral("form frmSupervisorAccessCode"),
                    QStringLiteral("form frmPHEntry")});
            static_cast<frmPharmacyRequest &>(form).cmdRequest[1]->click();
        });
        frmPharmacyRequest &menu = w.SuppliesMenu(QStringLiteral("PH"));
        menu.IdNum = kPatient;
        menu.HospNum = kHospNum;
        run([&] { ui::showModal(menu); });
        ASSERT_EQ(forms.size(), 1);
        EXPECT_TRUE(forms[0].approved);
        EXPECT_FALSE(modStart::CashBasisBypass.has_value());
    });
}

TEST_F(EntryPointsTest, PostChargesChecksTheAccountRoomCashBasisAndDischargeOrder)
{
    const QString incomplete = QStringLiteral(
        "Patient has incomplete admission records.\r\n\r\nPlease refer to the Admission Dept. to check his/her records "
        "especially the room.");
    const QString nursingCashBasis = QStringLiteral(
        "The patient's account has been placed under cash basis for ( Nursing Charges ) by the Billing Officer. "
        "\n\r\n\rPlease advise the patient/watcher to see the Billing staff immediately for further instructions.");
    const auto nursingOnCashBasis = [this] {
        approval(QStringLiteral("OkeyNS"), 0);
    };
    // Both parts are needed for a refusal: the setting that makes the program ask, and the notice
    // it then finds. A later case stores the notice alone and the form opens.
    const auto orderSent = [this] {
        setting(QStringLiteral("NoChargesAfterDOrder"), QStringLiteral("1"));
        dischargeNotice(QStringLiteral("F"));
    };
    const QList<Case> cases{
        {"account closed: its warning only",
         [&] {
             // Three reasons to refuse at once: a closed account, a null room class and a sent
             // discharge order. Only the first is reported, so the account is checked before the
             // others and ends the entry.
             closeAccount();
             roomClass({});
             orderSent();
         },
         {kClosed}},
        {"a room class of blanks",
         [this] { roomClass(QStringLiteral("  ")); },
         {incomplete}},
        {"nursing charges on cash basis", nursingOnCashBasis, {nursingCashBasis}},
        {"cash basis allowed by the hospital",
         [&] {
             nursingOnCashBasis();
             modStart::ISAllowNursePostChargesIfCashBasis = true;
         },
         {QStringLiteral("form frmCharge")}},
        {"cash basis at QEV: warned, then the form",
         [&] {
             // The same cash basis that stops the entry at DEMO only warns at QEV, and the form
             // follows without a supervisor.
             nursingOnCashBasis();
             modStart::ClientName = QStringLiteral("QEV");
         },
         {nursingCashBasis, QStringLiteral("form frmCharge")}},
        {"discharge order sent", orderSent, {kOrderSent}},
        {"the order is not asked for without the setting",
         [this] {
             dischargeNotice(QStringLiteral("F"));
         },
         {QStringLiteral("form frmCharge")}},
        {"a failing check is reported and nothing opens",
         [&] {
             // The setting has to be on, or the program would never ask for the notice and the
             // renamed table would go unnoticed. The leading star in the expected text means that
             // only the end of the message is compared.
             setting(QStringLiteral("NoChargesAfterDOrder"), QStringLiteral("1"));
             db.connection().runNative(
                 QStringLiteral("ALTER TABLE \"STATION.tbNurseDischargeNotice\" RENAME TO tbGone"));
         },
         {QStringLiteral("*IT department.")}},
    };
    inWorkspace([&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            baseline();
            if (c.arrange)
                c.arrange();
            forms.clear();
            expect(c.shown);
            // Set to false first so that the check after the call proves the entry point turned it
            // on. It is expected to be true after a refusal and after the failing check as well.
            modStart::AllowReportPrint = false;
            // The side menu runs the entry through the error boundary, which
            // reports as the program does.
            modStart::InstallErrorReporter();
            QStringList shown = run([&] { ui::guard(QStringLiteral("ctrMenu.cmdMenu_Click"), [&] { w.PostCharges(); }); });
            if (c.shown.size() == 1 && c.shown[0].startsWith(u'*')) {
                ASSERT_EQ(shown.size(), 1);
                EXPECT_TRUE(shown[0].endsWith(c.shown[0].mid(1))) << shown[0].toStdString();
                // baseline() does not undo a rename, so the table gets its name back here before
                // anything else asks for a notice.
                db.connection().runNative(
                    QStringLiteral("ALTER TABLE tbGone RENAME TO \"STATION.tbNurseDischargeNotice\""));
            } else {
                EXPECT_EQ(shown, c.shown);
            }
            EXPECT_TRUE(modStart::AllowReportPrint);
            for (const Opened &opened : forms) {
                EXPECT_EQ(opened.caption, QStringLiteral("POST CHARGES"));
                EXPECT_EQ(opened.departments, kWardDepartments);
                EXPECT_EQ(opened.patient, kPatient + u'|' + kHospNum + u'|' + kName);
                // Station 4SW followed by A: the form was opened for the station itself and not in
                // receivable mode.
                EXPECT_EQ(opened.extra, QStringLiteral("4SWA"));
            }
            EXPECT_FALSE(ui::isLoaded<frmCharge>());
        }
    });
}

// A closed account and cash basis, which both stop the posting of charges, are arranged together
// in the first case and must not even cause a warning here. A blank room class and a sent
// discharge order still refuse.
TEST_F(EntryPointsTest, CashAssessmentChecksOnlyTheRoomAndTheDischargeOrder)
{
    const QList<Case> cases{
        {"account closed and on cash basis: opens all the same",
         [this] {
             closeAccount();
             approval(QStringLiteral("OkeyNS"), 0);
         },
         {QStringLiteral("form frmCashAssessment")}},
        {"no room class",
         [this] { roomClass(QStringLiteral(" ")); },
         {QStringLiteral("Patient has incomplete admission records. Please refer to the Admission Dept. to check "
                         "his/her record especially the room.")}},
        {"discharge order sent",
         [this] {
             setting(QStringLiteral("NoChargesAfterDOrder"), QStringLiteral("1"));
             dischargeNotice(QStringLiteral("P"));
         },
         {kOrderSent}},
    };
    inWorkspace([&](frmFinal &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            baseline();
            if (c.arrange)
                c.arrange();
            // The entry point reads the admission as the workspace last read it.
            modStart::PatientSearch->Admission().Refresh();
            forms.clear();
            expect(c.shown);
            EXPECT_EQ(run([&] { w.Post_Assessment(); }), c.shown);
            for (const Opened &opened : forms) {
                EXPECT_EQ(opened.caption, QStringLiteral("Cash Assessment Entry"));
                EXPECT_EQ(opened.departments, kWardDepartments);
                EXPECT_EQ(opened.patient, kPatient + u'|' + kHospNum + u'|' + kName);
                EXPECT_EQ(opened.extra, QStringLiteral("4SW"));
            }
        }

        // Leaving the assessment asks first.
        baseline();
        // The answer is queued before each click because the click asks at once. No leaves the
        // form loaded and Yes unloads it, which also ends the modal showing; the question is
        // therefore expected twice.
        script.onModal(QStringLiteral("frmCashAssessment"), [this](QDialog &form) {
            auto &assessment = static_cast<frmCashAssessment &>(form);
            script.answer(ui::vbNo);
            assessment.cmdClose->click();
            EXPECT_TRUE(ui::isLoaded<frmCashAssessment>());
            script.answer(ui::vbYes);
            assessment.cmdClose->click();
            EXPECT_FALSE(ui::isLoaded<frmCashAssessment>());
        });
        EXPECT_EQ(run([&] { w.Post_Assessment(); }),
                  (QStringList{QStringLiteral("form frmCashAssessment"),
                               QStringLiteral("Are you sure you want to leave Cash Assessment?"),
                               QStringLiteral("Are you sure you want to leave Cash Assessment?")}));
    });
}

} // namespace
