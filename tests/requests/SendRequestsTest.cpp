// Sending the orders of the request tab: the checks before anything is
// written, in their order; one send with every row it writes; a send that
// fails part-way writes nothing and keeps the orders; the bypass log only
// for the orders a supervisor let in; the request number of the new row;
// and the laboratory request form as the nurse gets it.

#include "support/StoredText.h"
#include "support/ReportFixture.h"
#include "support/FaultAtStatement.h"
#include "support/SaveAgainAfterDoubt.h"
#include "support/SaveFaults.h"
#include "support/ServerClock.h"
#include "support/Signature.h"
#include "workspace/WorkspaceFixture.h"

#include "patient_list/frmReportViewer.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "components/clscurrentuser.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmRequestingDoctor.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

const QString kPatient = QStringLiteral("2610466");
const QString kHospNum = QStringLiteral("00290143");
const QString kNurse = QStringLiteral("10457");
const QString kBypassNote = QStringLiteral(" Note: Bypass cash-basis condition For STAT request.");

/// One order as the adders enter it.
struct Picked
{
    QString dept{};
    QString code{};
    QString description{};
    QString quantity = QStringLiteral("1");
    QString amount{};
    QString section{};
    QString stat = QStringLiteral("N");
    QString remarks{};
    QString specimen = QStringLiteral("0");
    QString portable = QStringLiteral("0");
    QString reason{};
    QString supervisor{};
    QString approvalReason{};
};

/// Installs the server's clock before the test's database opens.
struct ClockFirst
{
    ServerClock serverClock;
};

class SendRequestsTest : protected ClockFirst, public WorkspaceTest
{
protected:
    SendRequestsTest()
    {
        serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        report::setPrintToFileForTests(dir.filePath(QStringLiteral("printed.pdf")));
        modStart::AttendingDoctorCode = QStringLiteral("D0110");
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
        frmFinal &w = workspace();
        w.OpenPatient(kPatient, kHospNum);
        testsupport::editPatient(w, [](PatientInWork &p) {
            testsupport::setName(p, QStringLiteral("SANTOS, MIGUEL ANGELO"));
            p.RoomID = QStringLiteral("405");
            p.Age = QStringLiteral("67");
            p.Sex = QStringLiteral("M");
        });
    }
    ~SendRequestsTest() override
    {
        report::setPrintToFileForTests({});
        modStart::Report.reset();
    }

    frmFinal &workspace() { return ui::form<frmFinal>(); }
    ui::FlexGrid &orders() { return *workspace().mshflexOrders; }

    void add(const Picked &o, const QString &toInclude = QStringLiteral("0"))
    {
        ::Order order;
        order.Department = o.dept;
        order.Code = o.code;
        order.Description = o.description;
        order.Quantity = o.quantity;
        order.Amount = o.amount;
        order.Section = o.section;
        order.Stat = o.stat;
        order.Remarks = o.remarks;
        order.Specimen = o.specimen;
        order.Transplant = order.Dialysis = order.MorningPickUp = QStringLiteral("0");
        order.Portable = o.portable;
        order.Reason = o.reason;
        order.ToInclude = toInclude;
        order.ApprovingSupervisor = o.supervisor;
        order.ApprovalReason = o.approvalReason;
        workspace().Orders.add(order);
    }

    /// The hospital's direct-charging flags, as the settings load reads them.
    void directCharging(bool lab, bool xray, bool ultrasound)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = ?, IsXRDirectCharging = ?, "
                               "IsUSDirectCharging = ?"),
                {int(lab), int(xray), int(ultrasound)});
        modStart::LoadHospitalSettings();
    }

    /// The requesting doctor is confirmed as offered: the patient's attending.
    void confirmDoctor()
    {
        script.onModal(QStringLiteral("frmRequestingDoctor"),
                       [](QDialog &form) { static_cast<frmRequestingDoctor &>(form).cmdOK->click(); });
    }

    /// The laboratory request form's viewer: its caption and the text of the
    /// form written to PDF.
    void expectLabForm(QString *caption, QString *text)
    {
        script.onModal(QStringLiteral("frmReportViewer"), [this, caption, text](QDialog &form) {
            *caption = form.windowTitle();
            const QString pdf = dir.filePath(QStringLiteral("labform.pdf"));
            report::writePdf(*modStart::Report, pdf);
            *text = pdfText(pdf);
        });
    }

    QString counter() { return workspace().lblLabel8.value(36)->text(); }

    /// The nurse signs every send; a case may have her leave the signature.
    void signAs(const QString &nurse)
    {
        signature.reset();
        if (nurse.isEmpty())
            signature.emplace(std::nullopt);
        else
            signature.emplace(modUserChecks::Signer{nurse, {}, {}});
    }
    std::optional<testsupport::Signature> signature{std::in_place, modUserChecks::Signer{kNurse, {}, {}}};

    /// What the patient header shows, box by box and label by label.
    QStringList headerTexts()
    {
        QStringList texts;
        for (const QLineEdit *box : workspace().fraPatientInfo->findChildren<QLineEdit *>())
            texts << box->objectName() + QLatin1Char('=') + box->text();
        for (const QLabel *label : workspace().fraPatientInfo->findChildren<QLabel *>())
            texts << label->objectName() + QLatin1Char('=') + label->text();
        return texts;
    }

    /// Every table the send writes, counted, for "nothing was written".
    QList<int> written()
    {
        QList<int> counts;
        for (const char *table : {"STATION..tbNurseLogBook", "STATION..tbNurseCommunicationFile",
                                  "STATION..tbNurse_StatRequest", "STATION..tbNurse_DepartmentCharging",
                                  "STATION..tbBillAdjustInfo", "BILLING..tbBillDailyBill", "LABORATORY..tbLabRequestForm",
                                  "STATION..tbNurseSequence"})
            counts << db.count(QLatin1String(table));
        return counts;
    }

    db::Recordset newRequests(const QString &dept)
    {
        return db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                       QStringLiteral("IDNum = ? AND RevenueID = ? AND UserID = ? ORDER BY RequestNum"),
                       {kPatient, dept, kNurse});
    }

    /// The departments served the patient's requests so far: the same
    /// exam may be requested again (one still pending refuses it).
    void requestsServed()
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE isnull(RecordStatus, '') = ''"));
    }

    /// A send of one X-ray request through the request tab's Save, the
    /// requesting doctor looked up in his dialog.
    testsupport::SaveSweepKind xraySend()
    {
        const Picked xray{QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("1"),
                          QStringLiteral("650")};
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Send requests");
        kind.fill = [this, xray] {
            requestsServed();
            workspace().LoadExams();
            add(xray);
        };
        kind.clickSave = [&] { workspace().cmdSave->click(); };
        kind.form = [](QDialog &form) {
            if (auto *doctor = qobject_cast<frmRequestingDoctor *>(&form))
                doctor->cmdOK->click();
        };
        kind.written = [&] {
            return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND RevenueID = 'XR'"), {kPatient})
                   + db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("IDNum = ? AND RevenueID = 'XR'"),
                              {kPatient})
                   + db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ? AND RevenueID = 'XR'"), {kPatient});
        };
        kind.typingKept = [&] { return orders().Rows() == 2 && orders().TextMatrix(1, 2) == QLatin1String("X001"); };
        return kind;
    }
};

TEST_F(SendRequestsTest, TheChecksRefuseInTheirOrderAndWriteNothing)
{
    const Picked lab{QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"),
                    QStringLiteral("1"), QStringLiteral("600"), QStringLiteral("HEM")};
    // The checks in the order the send runs them. Case k sets the fault of
    // its own check and of every later one, so it is refused by check k
    // alone: two checks that traded places fail the case of the earlier.
    struct Case
    {
        const char *name;
        std::function<void()> fault;
        QStringList messages;
        QString title;
        bool ordersStay;
        std::function<void()> answers = {};
    };
    const QList<Case> cases{
        {"the account is closed",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 08:00:00' WHERE IDNum = ?"),
                       {kPatient});
         },
         {QStringLiteral("The patient's account has already been closed. \r\n\r\nIf you have transaction to make, please "
                         "notify the Billing staff immediately for further instructions.")},
         QStringLiteral("Notification"), true},
        {"the final discharge order was sent",
         [this] {
             modStart::NoRequestingAfterFinalNotice = true;
             db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                         QVariantMap{{QStringLiteral("IDNum"), kPatient}, {QStringLiteral("RecordStatus"), QStringLiteral("F")}});
         },
         {QStringLiteral("Final discharge order was already sent for SANTOS, MIGUEL ANGELO.")}, QStringLiteral("Notification"),
         true},
        {"the grid is empty",
         [this] {
             workspace().LoadExams();
             workspace().CountRequests();
         },
         {QStringLiteral("No data to save. Please enter your requests.")}, QStringLiteral("Notification"), false},
        {"the credit line is used up",
         [this] {
             // 10000 of credit, 7000 billed, 2500 pending: 500 left, whatever
             // the 600 of the orders.
             setting(QStringLiteral("CheckCredLim"), QStringLiteral("1"));
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET CreditLine = 10000 WHERE IDNum = ?"), {kPatient});
             db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET Amount = 2500 WHERE IDNum = ? AND RecordStatus = ''"),
                       {kPatient});
             db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kPatient});
             db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                         QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C1")}, {QStringLiteral("IDNum"), kPatient},
                                     {QStringLiteral("Amount"), 7000}});
         },
         {QStringLiteral("Credit amount not enough. Remaining credit balance is 500.")}, QStringLiteral("Notification"), true},
        {"a blank admitting diagnosis where the hospital requires one",
         [this] {
             modStart::ClientName = QStringLiteral("VOTA");
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = NULL WHERE IDNum = ?"),
                       {kPatient});
         },
         {QStringLiteral("Can't save request with a blank admitting diagnosis.")}, QStringLiteral("Information"), true},
        {"the patient was moved meanwhile: the orders are dropped",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '406' WHERE IDNum = ?"), {kPatient});
         },
         {QStringLiteral("Patient was transferred to room 406  -4SW.")}, QStringLiteral("Notification"), false},
        {"the validation is abandoned and not tried again", [this] { signAs({}); },
         {QStringLiteral("Requests were not saved. Try again?")}, QStringLiteral("Confirmation"), true,
         [this] {
             confirmDoctor();
             script.answer(ui::vbNo);
         }},
    };
    const qsizetype emptyGrid = 2;
    for (qsizetype k = 0; k < cases.size(); ++k) {
        const Case &c = cases[k];
        SCOPED_TRACE(c.name);
        add(lab);
        // The empty grid, a fault of its own, takes the orders away before
        // the earlier checks refuse.
        const bool ordersStay = c.ordersStay && k > emptyGrid;
        for (qsizetype later = cases.size() - 1; later >= k; --later)
            cases[later].fault();
        if (c.answers)
            c.answers();
        else
            script.answer(ui::vbOK);
        const QList<int> before = written();
        script.clearShown();
        workspace().cmdSave->click();
        EXPECT_EQ(script.messages(), c.messages);
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().last().title, c.title);
        EXPECT_FALSE(workspace().RequestsSent());
        EXPECT_EQ(workspace().HasUnsentOrders(), ordersStay);
        EXPECT_EQ(counter(), ordersStay ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(written(), before);

        // The next case starts from the patient as she was.
        workspace().LoadExams();
        modStart::NoRequestingAfterFinalNotice = false;
        modStart::ClientName.clear();
        signAs(kNurse);
        setting(QStringLiteral("CheckCredLim"), QStringLiteral("0"));
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL, RoomID = '405' WHERE IDNum = ?"),
                {kPatient});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kPatient});
    }
}

// What the send relies on, changed by another computer after her checks at
// Save passed, while she was in the doctor's and the signature's dialogs:
// the send asks it again inside its transaction, writes nothing, prints
// nothing, and tells her in the words of the check she passed; her orders
// stay in the batch.
TEST_F(SendRequestsTest, WhatTheSendReliesOnChangedAtAnotherComputerSinceHerChecksRefusesIt)
{
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    const Picked cbc{QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"),
                     QStringLiteral("1"), QStringLiteral("600"), QStringLiteral("HEM")};
    const auto requestedElsewhere = [this](const QString &item, double amount) {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("LB-OTHER")}, {QStringLiteral("IDNum"), kPatient},
                              {QStringLiteral("RevenueID"), QStringLiteral("LB")}, {QStringLiteral("ItemID"), item},
                              {QStringLiteral("RequestDate"), QStringLiteral("2026-12-12 09:58:00")},
                              {QStringLiteral("RecordStatus"), QString()}, {QStringLiteral("Amount"), amount},
                              {QStringLiteral("StationID"), QStringLiteral("4SW")}});
    };
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        std::function<void()> otherComputer;
        QString told;
    };
    const QList<Case> cases{
        {"the final discharge order sent", [] { modStart::NoRequestingAfterFinalNotice = true; },
         [this] {
             db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                       QVariantMap{{QStringLiteral("IDNum"), kPatient}, {QStringLiteral("RecordStatus"), QStringLiteral("F")}});
         },
         QStringLiteral("Final discharge order was already sent for ") + workspace().patient().DisplayName() + u'.'},
        {"the same exam requested at another station", {}, [&] { requestedElsewhere(QStringLiteral("L001"), 600); },
         QStringLiteral("The same exam had been requested at 12/12/2026 9:58:00 AM and it is pending.")},
        {"the credit line spent by another station's request",
         [this] {
             setting(QStringLiteral("CheckCredLim"), QStringLiteral("1"));
             db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kPatient});
             db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE IDNum = ?"), {kPatient});
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET CreditLine = 1000 WHERE IDNum = ?"), {kPatient});
         },
         [&] { requestedElsewhere(QStringLiteral("L004"), 500); },
         QStringLiteral("Credit amount not enough. Remaining credit balance is 500.")},
        {"the patient moved to another room", {},
         [this] { db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '412' WHERE IDNum = ?"), {kPatient}); },
         QStringLiteral("Patient was transferred to room 412.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange)
            c.arrange();
        add(cbc);
        confirmDoctor();
        QList<int> before;
        signature.reset();
        signature.emplace([&](bool) -> testsupport::Signature::Answer {
            c.otherComputer();
            before = written();
            return modUserChecks::Signer{kNurse, {}, {}};
        });
        script.clearShown();
        script.answer(ui::vbOK);
        workspace().cmdSave->click();
        // Told by the save's one teller once it is over.
        EXPECT_EQ(script.messages(), QStringList{c.told + QStringLiteral(" Nothing was saved; your entries are still on the screen.")});
        EXPECT_FALSE(workspace().RequestsSent());
        EXPECT_EQ(written(), before);
        EXPECT_EQ(orders().TextMatrix(1, 2), QStringLiteral("L001"));
        modStart::NoRequestingAfterFinalNotice = false;
        workspace().Orders.clear();
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kPatient});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = 'LB-OTHER'"));
    }
}

// The balance a refused send shows is the check's own figure: read once,
// written as the plain number it is; a part that cannot be read is its one
// error box, with no balance made up without it.
TEST_F(SendRequestsTest, ARefusedCreditShowsWhatTheOneCheckFoundLeft)
{
    // A bill that cannot be read is told by the program's error boundary.
    modStart::InstallErrorReporter();
    const Picked lab{QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"),
                    QStringLiteral("1"), QStringLiteral("600"), QStringLiteral("HEM")};
    struct Case
    {
        const char *name;
        int creditLine;
        double pending;
        bool billUnreadable;
        QStringList messages;
    };
    const QList<Case> cases{
        {"a fraction left", 10000, 2500.25, false,
         {QStringLiteral("Credit amount not enough. Remaining credit balance is 499.75.")}},
        {"more owed than the line", 5000, 2500.25, false,
         {QStringLiteral("Credit amount not enough. Remaining credit balance is -4500.25.")}},
        {"the bill cannot be read", 10000, 2500, true, {QStringLiteral("no such table")}},
    };
    setting(QStringLiteral("CheckCredLim"), QStringLiteral("1"));
    db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kPatient});
    db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C1")}, {QStringLiteral("IDNum"), kPatient},
                          {QStringLiteral("Amount"), 7000}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        add(lab);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET CreditLine = ? WHERE IDNum = ?"), {c.creditLine, kPatient});
        // The patient's one pending request.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET Amount = ? WHERE IDNum = ? AND RecordStatus = ''"),
                {c.pending, kPatient});
        if (c.billUnreadable)
            db.connection().runNative(QStringLiteral("ALTER TABLE \"BILLING.tbBillDailyBill\" RENAME TO tbBillGone"));
        script.answer(ui::vbOK);
        script.clearShown();
        // Through the button, so that a fault reaches the boundary.
        workspace().cmdSave->click();
        if (c.billUnreadable)
            db.connection().runNative(QStringLiteral("ALTER TABLE tbBillGone RENAME TO \"BILLING.tbBillDailyBill\""));
        ASSERT_EQ(script.messages().size(), c.messages.size()) << script.messages().join(u'|').toStdString();
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(script.messages()[i].contains(c.messages[i])) << script.messages()[i].toStdString();
        EXPECT_FALSE(workspace().RequestsSent());
        EXPECT_TRUE(workspace().HasUnsentOrders());
        workspace().LoadExams();
    }
}

TEST_F(SendRequestsTest, OneSendWritesEveryRowAndChargesTheLaboratoryAndOneOtherDepartment)
{
    directCharging(true, true, true);
    workspace().activityTab->PrintPendingEnabled = true;
    modStart::RequestTransplant = QStringLiteral("1");
    modStart::RequestDialysis = QStringLiteral("2");
    const QString remarks = QStringLiteral("PATIENT'S LEFT ARM'); DELETE FROM STATION..tbNurseLogBook; --");
    add({QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("1"),
         QStringLiteral("350"), QStringLiteral("HEM"), QStringLiteral("Y"), remarks, QStringLiteral("S01")});
    add({QStringLiteral("LB"), QStringLiteral("L004"), QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("1"),
         QStringLiteral("180"), QStringLiteral("CHEM"), QStringLiteral("N"), QString(), QStringLiteral("S03")});
    add({QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("1"), QStringLiteral("650"),
         QString(), QStringLiteral("N"), QStringLiteral("O'BRIEN VIEW"), QStringLiteral("0"), QStringLiteral("1"),
         QStringLiteral("R/O PNEUMONIA")});
    add({QStringLiteral("US"), QStringLiteral("U001"), QStringLiteral("WHOLE ABDOMEN ULTRASOUND"), QStringLiteral("1"),
         QStringLiteral("1,800"), QString()});
    const int billLines = db.count(QStringLiteral("BILLING..tbBillDailyBill"));

    confirmDoctor();
    QString caption;
    QString form;
    expectLabForm(&caption, &form);
    QString listCaption;
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { listCaption = viewer.windowTitle(); });
    // The insurer line as the patient load left it.
    workspace().lblPhilhealth[1]->setText(QStringLiteral(" EMPLOYED - PRIVATE"));
    const QStringList header = headerTexts();
    workspace().cmdSave->click();

    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
    // The reload after the send keeps every field of the header, the
    // insurer line ("PHIC TYPE") too.
    EXPECT_EQ(headerTexts(), header);
    EXPECT_TRUE(workspace().RequestsSent());
    EXPECT_FALSE(workspace().HasUnsentOrders());
    EXPECT_EQ(counter(), QStringLiteral("0"));

    // The logbook: one entry per order, by the validated nurse for the doctor
    // chosen; the laboratory and the x-ray charged at once, the ultrasound
    // (one other department only) left pending.
    db::Recordset lab = newRequests(QStringLiteral("LB"));
    ASSERT_EQ(lab.recordCount(), 2);
    const QString labRef = lab.text(QStringLiteral("ReferenceNum"));
    EXPECT_FALSE(labRef.isEmpty());
    EXPECT_EQ(modStart::RequestReferenceNum, labRef);
    QStringList labNumbers;
    for (; !lab.eof(); lab.moveNext()) {
        EXPECT_EQ(lab.text(QStringLiteral("RecordStatus")), QStringLiteral("X"));
        EXPECT_EQ(lab.text(QStringLiteral("ReferenceNum")), labRef);
        EXPECT_EQ(lab.text(QStringLiteral("StationID")), QStringLiteral("4SW"));
        EXPECT_EQ(lab.text(QStringLiteral("DoctorID")), QStringLiteral("D0110"));
        EXPECT_TRUE(lab.text(QStringLiteral("RequestNum")).startsWith(QStringLiteral("LB2612")));
        labNumbers << lab.text(QStringLiteral("RequestNum"));
    }
    db::Recordset xray = newRequests(QStringLiteral("XR"));
    ASSERT_EQ(xray.recordCount(), 1);
    EXPECT_EQ(xray.text(QStringLiteral("RecordStatus")), QStringLiteral("X"));
    db::Recordset ultrasound = newRequests(QStringLiteral("US"));
    ASSERT_EQ(ultrasound.recordCount(), 1);
    EXPECT_EQ(ultrasound.text(QStringLiteral("RecordStatus")), QString());
    EXPECT_EQ(ultrasound.field(QStringLiteral("Amount")).toDouble(), 1800.0);
    EXPECT_EQ(ultrasound.text(QStringLiteral("Description")), QStringLiteral("WHOLE ABDOMEN ULTRASOUND"));
    EXPECT_EQ(testsupport::storedText(ultrasound.field(QStringLiteral("RequestDate"))), QStringLiteral("2026-12-12 10:00:00"));

    // The communication file keeps the free texts as typed.
    db::Recordset details = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("RequestNum = ?"),
                                    {labNumbers.at(0)});
    ASSERT_FALSE(details.eof());
    EXPECT_EQ(details.text(QStringLiteral("ItemID")), QStringLiteral("L001"));
    EXPECT_EQ(details.text(QStringLiteral("Remarks")), remarks);
    EXPECT_EQ(details.text(QStringLiteral("Stat")), QStringLiteral("Y"));
    EXPECT_EQ(details.text(QStringLiteral("SpecimenID")), QStringLiteral("S01"));
    EXPECT_EQ(details.text(QStringLiteral("TransplantID")), QStringLiteral("1"));
    EXPECT_EQ(details.text(QStringLiteral("DialysisID")), QStringLiteral("2"));
    EXPECT_EQ(details.text(QStringLiteral("DoctorName")), QStringLiteral("JESSOP, ROBERT"));
    db::Recordset xrayDetails = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("RequestNum = ?"),
                                        {xray.text(QStringLiteral("RequestNum"))});
    EXPECT_EQ(xrayDetails.text(QStringLiteral("Remarks")), QStringLiteral("O'BRIEN VIEW"));
    EXPECT_EQ(xrayDetails.field(QStringLiteral("Portable")).toInt(), 1);
    EXPECT_EQ(xrayDetails.text(QStringLiteral("Reason")), QStringLiteral("R/O PNEUMONIA"));

    // The nurse's laboratory list, the bill and the x-ray's charging lines.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_StatRequest"), QStringLiteral("UserID = ?"), {kNurse}), 2);
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("RefNum = ?"), {labRef}), 3)
        << "the two exams sent and the one pending before";
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_DepartmentCharging"),
                       QStringLiteral("UserID = ? AND RevenueID = 'XR' AND ItemID = 'X001'"), {kNurse}),
              1);
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill")), billLines + 4);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbBillAdjustInfo")), 0);

    // The request form: one line per laboratory exam of the batch.
    db::Recordset lines = db.rows(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("1 = 1 ORDER BY LineID"));
    ASSERT_EQ(lines.recordCount(), 2);
    const QStringList expected[] = {
        {QStringLiteral("NS"), QStringLiteral("L001"), QStringLiteral("S01"), kNurse, QStringLiteral("HEM"), QStringLiteral("STAT"),
         labNumbers.at(0), QStringLiteral("D0110"), QStringLiteral("2026-12-12 10:00:00")},
        {QStringLiteral("NS"), QStringLiteral("L004"), QStringLiteral("S03"), kNurse, QStringLiteral("CHEM"),
         QStringLiteral("ROUTINE"), labNumbers.at(1), QStringLiteral("D0110"), QStringLiteral("2026-12-12 10:00:00")},
    };
    for (const QStringList &line : expected) {
        QStringList actual;
        for (const char *column : {"DeptCode", "ExamID", "SpecimenID", "Owner", "SectionID", "Priority", "RequestNum",
                                   "DoctorID", "RequestDate"})
            actual << testsupport::storedText(lines.field(QLatin1String(column)));
        EXPECT_EQ(actual, line);
        EXPECT_EQ(lines.text(QStringLiteral("AccountNum")), kHospNum);
        lines.moveNext();
    }

    EXPECT_EQ(caption, QStringLiteral("LABORATORY REQUEST FORM"));
    for (const QString &seen : {QStringLiteral("SANTOS, MIGUEL ANGELO"), QStringLiteral("PRIVATE ROOM"), labRef,
                                QStringLiteral("Transplant"), QStringLiteral("Post-Dialysis"), QStringLiteral("JESSOP, ROBERT"),
                                QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("FASTING BLOOD SUGAR"),
                                QStringLiteral("In-Patient"), labNumbers.at(0)})
        EXPECT_TRUE(form.contains(seen)) << seen.toStdString() << " in\n" << form.toStdString();
    EXPECT_FALSE(form.contains(QStringLiteral("CHEST PA"))) << "only the laboratory's exams";
    EXPECT_EQ(listCaption, QStringLiteral("REQUESTS LISTS"));
}

TEST_F(SendRequestsTest, ASendFailingAtAnyStatementWritesNothingAndKeepsTheOrders)
{
    // Every call of the send, counted; the k-th fails as a lost connection
    // would. The procedures otherwise run as they are.
    const QStringList procedures{QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                                 QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                                 QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                                 QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                 QStringLiteral("LABORATORY..Lab_NurseCharging2"),
                                 QStringLiteral("STATION..sp_Nurse_Save_XRCharging")};
    int calls = 0;
    int failAt = 0;
    for (const QString &name : procedures) {
        const QString database = name.section(QStringLiteral(".."), 0, 0);
        const QString file = db::standInRoot() + QStringLiteral("/procedures/") + database + u'/' +
                             name.section(QStringLiteral(".."), 1) + QStringLiteral(".sql");
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString real = name + QStringLiteral("_AsShipped");
        db::registerStandInProcedureSql(real, QString::fromUtf8(text.readAll()));
        db::registerStandInProcedure(
            name,
            [&calls, &failAt, real](db::StandInSession &connection, const QVariantList &arguments) {
                if (++calls == failAt)
                    throw db::DbError(QStringLiteral("[Microsoft][ODBC SQL Server Driver]Communication link failure"));
                return connection.callProcedure(real, arguments);
            },
            32);
    }
    directCharging(true, true, false);
    setting(QStringLiteral("NurseSaveErrLog"), QStringLiteral("1"));
    // The nurse's list from her last send stays until a send commits.
    db.insert(QStringLiteral("STATION..tbNurse_StatRequest"),
              QVariantMap{{QStringLiteral("ExamID"), QStringLiteral("L005")}, {QStringLiteral("UserID"), kNurse}});
    const QList<Picked> batch{
        {QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("1"),
         QStringLiteral("350"), QStringLiteral("HEM"), QStringLiteral("Y"), QString(), QStringLiteral("S01"),
         QStringLiteral("0"), QString(), QStringLiteral("20001")},
        {QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("1"), QStringLiteral("650")},
    };
    // Two logbook entries, the laboratory list row, the bypass log, the two
    // batch-number reads, the laboratory's and the x-ray's charging.
    const int statements = 8;
    const QList<int> before = written();
    int errors = db.count(QStringLiteral("STATION..tbNurseErrLog"));
    for (failAt = 1; failAt <= statements; ++failAt) {
        SCOPED_TRACE(failAt);
        calls = 0;
        workspace().LoadExams();
        for (const Picked &order : batch)
            add(order);
        confirmDoctor();
        script.answer(ui::vbOK);
        script.clearShown();
        workspace().cmdSave->click();

        EXPECT_EQ(script.messages(),
                  QStringList{QStringLiteral("[Microsoft][ODBC SQL Server Driver]Communication link failure\r\n\r\n"
                                             "Please notify your IT department.")});
        EXPECT_FALSE(workspace().RequestsSent());
        EXPECT_EQ(written(), before);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_StatRequest"), QStringLiteral("UserID = ? AND ExamID = 'L005'"),
                           {kNurse}),
                  1);
        // The error log row is written once the orders are rolled back, so it stays.
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog")), ++errors);
        EXPECT_FALSE(db.connection().inTransaction());
        ASSERT_EQ(orders().Rows(), 3) << "the orders stay to be sent again";
        EXPECT_EQ(orders().TextMatrix(1, 2), QStringLiteral("L001"));
        EXPECT_EQ(orders().TextMatrix(1, 21), QStringLiteral("20001"));
        EXPECT_EQ(orders().TextMatrix(2, 2), QStringLiteral("X001"));
        EXPECT_EQ(counter(), QStringLiteral("2"));
        EXPECT_TRUE(workspace().cmdSave->isEnabled());
    }
    EXPECT_EQ(calls, statements) << "the last case failed at the last call";

    // With nothing failing the same batch goes through.
    failAt = 0;
    confirmDoctor();
    script.onModal(QStringLiteral("frmReportViewer"));
    workspace().cmdSave->click();
    EXPECT_TRUE(workspace().RequestsSent());
    EXPECT_EQ(newRequests(QStringLiteral("LB")).recordCount(), 1);
    for (const QString &name : procedures) {
        db::unregisterStandInProcedure(name);
        db::unregisterStandInProcedure(name + QStringLiteral("_AsShipped"));
    }
}

TEST_F(SendRequestsTest, OnlyTheOrdersASupervisorLetInAreLoggedAndTheApprovalEndsWithTheSend)
{
    // An approval left over from an earlier patient's batch.
    modStart::CashBasisBypass = modStart::SupervisorApproval{QStringLiteral("20009"), {}, QStringLiteral("Allowed ")};
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    add({QStringLiteral("HS"), QStringLiteral("H001"), QStringLiteral("ECG 12 LEADS"), QStringLiteral("1"),
         QStringLiteral("1,250.50"), QString(), QStringLiteral("Y"), QString(), QStringLiteral("0"), QStringLiteral("0"),
         QString(), QStringLiteral("20001"), QStringLiteral("SUSPECTED MI")});
    add({QStringLiteral("LB"), QStringLiteral("L004"), QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("1"),
         QStringLiteral("180"), QStringLiteral("CHEM")});
    confirmDoctor();
    workspace().cmdSave->click();
    ASSERT_TRUE(workspace().RequestsSent());

    db::Recordset logged = db.rows(QStringLiteral("STATION..tbBillAdjustInfo"));
    ASSERT_EQ(logged.recordCount(), 1);
    const db::Recordset ecg = newRequests(QStringLiteral("HS"));
    ASSERT_EQ(ecg.recordCount(), 1);
    EXPECT_EQ(logged.text(QStringLiteral("IDNum")), kPatient);
    EXPECT_EQ(logged.text(QStringLiteral("RevenueID")), QStringLiteral("HS"));
    EXPECT_EQ(logged.text(QStringLiteral("ItemID")), QStringLiteral("H001"));
    EXPECT_EQ(logged.field(QStringLiteral("Amount")).toDouble(), 1250.5);
    EXPECT_EQ(logged.text(QStringLiteral("SupervisorID")), QStringLiteral("20001"));
    EXPECT_EQ(logged.field(QStringLiteral("Quantity")).toInt(), 1);
    EXPECT_EQ(logged.text(QStringLiteral("RequestNum")), ecg.text(QStringLiteral("RequestNum")));
    // The reason the supervisor typed, as the dialog handed it on.
    EXPECT_EQ(logged.text(QStringLiteral("Reason")), QStringLiteral("SUSPECTED MI") + kBypassNote);
    EXPECT_FALSE(modStart::CashBasisBypass.has_value());

    // The next batch, of any patient, carries no approval and logs nothing.
    add({QStringLiteral("HS"), QStringLiteral("H002"), QStringLiteral("2D ECHO"), QStringLiteral("1"), QStringLiteral("3500")});
    confirmDoctor();
    workspace().cmdSave->click();
    ASSERT_TRUE(workspace().RequestsSent());
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbBillAdjustInfo")), 1);
}

TEST_F(SendRequestsTest, EachOrderKeepsTheNumberOfItsNewRequestNotAnEarlierPendingOne)
{
    // The patient had a serum electrolytes request at 06:00 (LB26120044),
    // done since (a pending one would refuse the same exam). The logbook
    // call answers the new number, or answers nothing as some of the
    // hospital's servers do.
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE RequestNum = 'LB26120044'"));
    const QString file = db::standInRoot() + QStringLiteral("/procedures/STATION/Nurse_AppendNurseLogBook.sql");
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    QString silent = QString::fromUtf8(text.readAll());
    silent.truncate(silent.lastIndexOf(QStringLiteral("SELECT upper(trim(?10))")));
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the call answers the number" : "the call answers nothing");
        if (!answers)
            db::registerStandInProcedureSql(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), silent);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE UserID = ?"), {kNurse});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE UserID = ?"), {kNurse});
        add({QStringLiteral("LB"), QStringLiteral("L008"), QStringLiteral("SERUM ELECTROLYTES"), QStringLiteral("1"),
             QStringLiteral("1200"), QStringLiteral("CHEM"), QStringLiteral("N"), QString(), QStringLiteral("S03"),
             QStringLiteral("0"), QString(), QStringLiteral("20001")});
        confirmDoctor();
        workspace().cmdSave->click();
        ASSERT_TRUE(workspace().RequestsSent());

        const db::Recordset sent = newRequests(QStringLiteral("LB"));
        ASSERT_EQ(sent.recordCount(), 1);
        const QString number = sent.text(QStringLiteral("RequestNum"));
        EXPECT_NE(number, QStringLiteral("LB26120044"));
        const db::Recordset logged = db.rows(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("ItemID = 'L008'"));
        ASSERT_EQ(logged.recordCount(), 1);
        EXPECT_EQ(logged.text(QStringLiteral("RequestNum")), number);
        const db::Recordset line = db.rows(QStringLiteral("LABORATORY..tbLabRequestForm"));
        ASSERT_EQ(line.recordCount(), 1);
        EXPECT_EQ(line.text(QStringLiteral("RequestNum")), number);
        db.exec(QStringLiteral("DELETE FROM STATION..tbBillAdjustInfo"));
    }
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"));
}

TEST_F(SendRequestsTest, TheRequestFormFollowsTheSettingsAndTheRequestDetails)
{
    struct Case
    {
        const char *name;
        bool dontPrint;
        bool reprint;
        QString transplant, dialysis;
        QString transplantText, dialysisText;
    };
    const QList<Case> cases{
        {"printed, not grouped", false, false, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Non_Transplant"),
         QStringLiteral("Pre-Dialysis")},
        {"not printed, grouped; unknown codes keep the banner's texts", true, true, QString(), QStringLiteral("7"),
         QStringLiteral("BANNER T"), QStringLiteral("BANNER D")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setting(QStringLiteral("NurseDontPrintLabRequestForm"), c.dontPrint ? QStringLiteral("1") : QStringLiteral("0"));
        setting(QStringLiteral("ShowReprintLab"), c.reprint ? QStringLiteral("1") : QStringLiteral("0"));
        modStart::LabFormTransplantText = QStringLiteral("BANNER T");
        modStart::LabFormDialysisText = QStringLiteral("BANNER D");
        add({QStringLiteral("LB"), QStringLiteral("L003"), QStringLiteral("TROPONIN I"), QStringLiteral("1"),
             QStringLiteral("1450"), QStringLiteral("CHEM"), QStringLiteral("y")});
        add({QStringLiteral("XR"), QStringLiteral("X002"), QStringLiteral("ABDOMEN SUPINE AND UPRIGHT"),
             QStringLiteral("1"), QStringLiteral("900")});
        modStart::RequestTransplant = c.transplant;
        modStart::RequestDialysis = c.dialysis;
        confirmDoctor();
        QString caption;
        QString form;
        if (!c.dontPrint)
            expectLabForm(&caption, &form);
        workspace().cmdSave->click();
        ASSERT_TRUE(workspace().RequestsSent());

        EXPECT_EQ(modStart::LabFormTransplantText, c.transplantText);
        EXPECT_EQ(modStart::LabFormDialysisText, c.dialysisText);
        const db::Recordset line = db.rows(QStringLiteral("LABORATORY..tbLabRequestForm"));
        ASSERT_EQ(line.recordCount(), 1) << "the owner's lines of the last send only";
        // A STAT flag stored in small letters is the server's "Y".
        EXPECT_EQ(line.text(QStringLiteral("Priority")), QStringLiteral("STAT")) << "\"y\" is \"Y\"";
        const db::Recordset stamped = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"),
                                              QStringLiteral("RequestNum = ?"), {line.text(QStringLiteral("RequestNum"))});
        EXPECT_EQ(stamped.text(QStringLiteral("PrintGroup")).startsWith(kPatient + kNurse), c.reprint);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseCommunicationFile"),
                           QStringLiteral("PrintGroup IS NOT NULL AND RevenueID <> 'LB'")),
                  0);
        if (!c.dontPrint) {
            EXPECT_EQ(caption, QStringLiteral("LABORATORY REQUEST FORM"));
            EXPECT_TRUE(form.contains(QStringLiteral("TROPONIN I")));
            EXPECT_TRUE(form.contains(QStringLiteral("Pre-Dialysis")));
            // The header's priority is the lines' own.
            EXPECT_TRUE(form.contains(QRegularExpression(QStringLiteral("Priority:\\s+STAT\\s")))) << form.toStdString();
        }
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE UserID = ?"), {kNurse});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE UserID = ?"), {kNurse});
    }
}

} // namespace

namespace {

TEST_F(SendRequestsTest, TheLogbookCallTakesTheHospitalsExtraArgumentsAndZorvPrintsFromItsOwnForm)
{
    struct Case
    {
        const char *name;
        QString client;
        bool schedule;
        int toInclude;
        QString scheduleDate;
        bool printForm;
    };
    const QList<Case> cases{
        {"the logbook call ends after the on-call doctor", QString(), false, 0, QString(), false},
        {"a schedule follows", QString(), true, 0, QStringLiteral("2026-12-13 08:30:00"), false},
        {"ZORV tags the sample to include and prints from its form", QStringLiteral("ZORV"), true, 1,
         QStringLiteral("2026-12-13 08:30:00"), true},
    };
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::ClientName = c.client;
        setting(QStringLiteral("ShowSchedExamReq"), c.schedule ? QStringLiteral("1") : QStringLiteral("0"));
        modStart::RequestSchedule = QStringLiteral("12/13/2026 8:30:00 AM");
        Picked order{QStringLiteral("LB"), QStringLiteral("L005"), QStringLiteral("URINALYSIS"), QStringLiteral("1"),
                    QStringLiteral("120"), QStringLiteral("CM")};
        add(order, QStringLiteral("1"));
        confirmDoctor();
        QString reprintCaption;
        if (c.printForm) {
            // The reprint stages the form under the logged-in nurse.
            ASSERT_TRUE(logIn(kNurse, QStringLiteral("735140")));
            script.onModal(QStringLiteral("frmPrintRequestForm"), [&](QDialog &form) {
                auto &print = static_cast<frmPrintRequestForm &>(form);
                EXPECT_EQ(print.windowTitle(), QStringLiteral("Printing of Request Form"));
                print.cmdOption[1]->click();
            });
            script.onModal(QStringLiteral("frmReportViewer"),
                           [&](QDialog &viewer) { reprintCaption = viewer.windowTitle(); });
        }
        workspace().cmdSave->click();
        ASSERT_TRUE(workspace().RequestsSent());

        const db::Recordset sent = newRequests(QStringLiteral("LB"));
        ASSERT_EQ(sent.recordCount(), 1);
        const db::Recordset details = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"),
                                              QStringLiteral("RequestNum = ?"), {sent.text(QStringLiteral("RequestNum"))});
        EXPECT_EQ(details.field(QStringLiteral("ToInclude")).toInt(), c.toInclude);
        EXPECT_EQ(testsupport::storedText(details.field(QStringLiteral("ScheduleDate"))), c.scheduleDate);
        EXPECT_TRUE(modStart::RequestSchedule.isEmpty()) << "a committed send empties the schedule";
        if (c.printForm) {
            EXPECT_EQ(reprintCaption, QStringLiteral("REPRINT LABORATORY REQUEST FORM"));
            EXPECT_GE(db.count(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("Owner = ? AND ExamID = 'L005'"),
                               {kNurse}),
                      1);
        }
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE UserID = ?"), {kNurse});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE UserID = ?"), {kNurse});
    }
}

// Each order's own pick-up and doctors reach its request; a laboratory
// sample to include with a previous one stays off the nurse's list (and so
// off the form and the charging) only where the hospital says so.
TEST_F(SendRequestsTest, EachRequestKeepsItsPickUpAndDoctorsAndIncludedSamplesFollowTheSetting)
{
    struct Case
    {
        const char *name;
        bool dontPrintToInclude;
        QStringList listed;
    };
    const QList<Case> cases{
        {"samples to include are listed", false, {QStringLiteral("L004"), QStringLiteral("L005")}},
        {"samples to include are left off", true, {QStringLiteral("L004")}},
    };
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The hospital that tags samples to include (each send reloads the
        // settings, and with them the hospital).
        modStart::ClientName = QStringLiteral("ZORV");
        setting(QStringLiteral("DontPrintToInclude"), c.dontPrintToInclude ? QStringLiteral("1") : QStringLiteral("0"));
        for (const auto &[code, pickUp, requesting, onCall, toInclude] :
             {std::tuple{"L004", "1", "D0201", "D0305", "0"}, std::tuple{"L005", "0", "D0110", "", "1"}}) {
            ::Order order;
            order.Department = QStringLiteral("LB");
            order.Code = QLatin1String(code);
            order.Description = QStringLiteral("EXAM ") + QLatin1String(code);
            order.Quantity = QStringLiteral("1");
            order.Amount = QStringLiteral("100");
            order.Section = QStringLiteral("CHEM");
            order.Stat = QStringLiteral("N");
            order.Specimen = QStringLiteral("S01");
            order.MorningPickUp = QLatin1String(pickUp);
            order.RequestingDoctor = QLatin1String(requesting);
            order.OnCallDoctor = QLatin1String(onCall);
            order.ToInclude = QLatin1String(toInclude);
            workspace().Orders.add(order);
        }
        confirmDoctor();
        script.onModal(QStringLiteral("frmPrintRequestForm"));
        workspace().cmdSave->click();
        ASSERT_TRUE(workspace().RequestsSent());

        QStringList kept;
        db::Recordset sent = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"),
                                     QStringLiteral("IDNum = ? AND UserID = ? ORDER BY ItemID"), {kPatient, kNurse});
        for (; !sent.eof(); sent.moveNext()) {
            QStringList row;
            for (const char *column : {"ItemID", "AMPickUp", "RequestingDoctor", "OnCallDoctor", "ToInclude"})
                row << sent.text(QLatin1String(column));
            kept << row.join(u'|');
        }
        EXPECT_EQ(kept, (QStringList{QStringLiteral("L004|1|D0201|D0305|0"), QStringLiteral("L005|0|D0110||1")}));
        QStringList listed;
        for (db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurse_StatRequest"),
                                          QStringLiteral("UserID = ? ORDER BY ExamID"), {kNurse});
             !rows.eof(); rows.moveNext())
            listed << rows.text(QStringLiteral("ExamID"));
        EXPECT_EQ(listed, c.listed);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE UserID = ?"), {kNurse});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE UserID = ?"), {kNurse});
    }
}

// Where samples to include stay off the list, the tags of a send's
// laboratory requests are read at once: a send of four requests (two
// tagged, one of them last) lists the same untagged ones it would list one
// by one, in as many round trips as a send of two.
TEST_F(SendRequestsTest, TheTagsOfIncludedSamplesAreReadOnceForTheSend)
{
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    struct Case
    {
        const char *name;
        QList<std::pair<const char *, const char *>> orders; // code, to include
        QStringList listed;
    };
    // The first send of a run also reads what the station keeps for the
    // rest of the day; the two after it are compared.
    const QList<Case> cases{
        {"a first send", {{"L004", "0"}, {"L005", "1"}}, {QStringLiteral("L004")}},
        {"two requests", {{"L004", "0"}, {"L005", "1"}}, {QStringLiteral("L004")}},
        {"four requests", {{"L004", "0"}, {"L005", "1"}, {"L006", "0"}, {"L007", "1"}},
         {QStringLiteral("L004"), QStringLiteral("L006")}},
    };
    QList<quint64> trips;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::ClientName = QStringLiteral("ZORV");
        setting(QStringLiteral("DontPrintToInclude"), QStringLiteral("1"));
        for (const auto &[code, toInclude] : c.orders) {
            ::Order order;
            order.Department = QStringLiteral("LB");
            order.Code = QLatin1String(code);
            order.Description = QStringLiteral("EXAM ") + QLatin1String(code);
            order.Quantity = QStringLiteral("1");
            order.Amount = QStringLiteral("100");
            order.Section = QStringLiteral("CHEM");
            order.Stat = QStringLiteral("N");
            order.Specimen = QStringLiteral("S01");
            order.ToInclude = QLatin1String(toInclude);
            workspace().Orders.add(order);
        }
        confirmDoctor();
        script.onModal(QStringLiteral("frmPrintRequestForm"));
        const quint64 before = db.connection().roundTrips();
        workspace().cmdSave->click();
        trips << db.connection().roundTrips() - before;
        ASSERT_TRUE(workspace().RequestsSent());
        QStringList listed;
        for (db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurse_StatRequest"),
                                          QStringLiteral("UserID = ? ORDER BY ExamID"), {kNurse});
             !rows.eof(); rows.moveNext())
            listed << rows.text(QStringLiteral("ExamID"));
        EXPECT_EQ(listed, c.listed);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE UserID = ?"), {kNurse});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE UserID = ?"), {kNurse});
    }
    EXPECT_EQ(trips[1], trips[2]);
}

} // namespace

// A send's round trips as the server would count them, whatever its orders:
// the checks with the clock and the offered doctor (1), BEGIN and COMMIT
// (2), what the send relies on asked again inside it (1), and between them
// one batch per answer the next statements need (the laboratory batch's
// numbers, its exams read back for the form).
TEST_F(SendRequestsTest, ASendsTripsDependOnWhatItChargesNotOnItsOrders)
{
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    const Picked xray{QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("1"),
                      QStringLiteral("650")};
    const Picked ultrasound{QStringLiteral("US"), QStringLiteral("U001"), QStringLiteral("WHOLE ABDOMEN ULTRASOUND"),
                            QStringLiteral("1"), QStringLiteral("1800")};
    const Picked cbc{QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"),
                     QStringLiteral("1"), QStringLiteral("350"), QStringLiteral("HEM")};
    const Picked sugar{QStringLiteral("LB"), QStringLiteral("L004"), QStringLiteral("FASTING BLOOD SUGAR"),
                       QStringLiteral("1"), QStringLiteral("180"), QStringLiteral("CHEM")};
    struct Case
    {
        const char *name;
        bool chargeLaboratory;
        QList<Picked> orders;
        quint64 trips;
    };
    const QList<Case> cases{
        {"an x-ray, charged", false, {xray}, 5},
        {"an x-ray charged and an ultrasound", false, {xray, ultrasound}, 5},
        {"a laboratory exam and an x-ray", false, {cbc, xray}, 6},
        {"two laboratory exams and an x-ray", false, {cbc, sugar, xray}, 6},
        {"a laboratory exam and an x-ray, both charged", true, {cbc, xray}, 8},
        {"two laboratory exams and an x-ray, all charged", true, {cbc, sugar, xray}, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        requestsServed();
        directCharging(c.chargeLaboratory, true, false);
        workspace().LoadExams();
        for (const Picked &order : c.orders)
            add(order);
        confirmDoctor();
        const quint64 before = db.connection().roundTrips();
        workspace().cmdSave_Click();
        EXPECT_EQ(db.connection().roundTrips() - before, c.trips);
        EXPECT_TRUE(workspace().RequestsSent());
    }
}

// The server's clock is read with the checks, before the dialogs: the
// requests are dated with it moved on by the time the nurse spent in them,
// the server's time as they go (its clock here stands still, as the
// stand-in's is set; a server's runs on as the workstation's does).
TEST_F(SendRequestsTest, TheRequestsAreDatedWithTheServersTimeAsTheyGoNotAsTheChecksAsked)
{
    add({QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("1"),
         QStringLiteral("650")});
    script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &form) {
        QThread::msleep(1100);
        static_cast<frmRequestingDoctor &>(form).cmdOK->click();
    });
    workspace().cmdSave->click();
    ASSERT_TRUE(workspace().RequestsSent());
    const QDateTime dated = QDateTime::fromString(
        testsupport::storedText(newRequests(QStringLiteral("XR")).field(QStringLiteral("RequestDate"))),
        QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QDateTime checked(QDate(2026, 12, 12), QTime(10, 0));
    EXPECT_GE(dated, checked.addSecs(1)) << dated.toString().toStdString();
    EXPECT_LE(dated, checked.addSecs(10)) << dated.toString().toStdString();
}

// The tags are read for the whole admission in the trip of the logbook
// calls: a tagged request still pending from an earlier send (of another
// exam: a pending one refuses the same exam) leaves this send's untagged one
// on the list.
TEST_F(SendRequestsTest, AnEarlierTaggedRequestOfTheSameExamLeavesThisSendsOwnOnTheList)
{
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    // The form to print is offered only for a send that listed an exam.
    const auto send = [&](const char *toInclude, const QString &code) {
        modStart::ClientName = QStringLiteral("ZORV");
        setting(QStringLiteral("DontPrintToInclude"), QStringLiteral("1"));
        ::Order order;
        order.Department = QStringLiteral("LB");
        order.Code = code;
        order.Description = QStringLiteral("EXAM ") + code;
        order.Quantity = QStringLiteral("1");
        order.Amount = QStringLiteral("100");
        order.Section = QStringLiteral("CHEM");
        order.Stat = QStringLiteral("N");
        order.Specimen = QStringLiteral("S01");
        order.ToInclude = QLatin1String(toInclude);
        workspace().Orders.add(order);
        confirmDoctor();
        if (QLatin1String(toInclude) == QLatin1String("0"))
            script.onModal(QStringLiteral("frmPrintRequestForm"));
        workspace().cmdSave->click();
        EXPECT_TRUE(workspace().RequestsSent());
        QStringList listed;
        for (db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurse_StatRequest"),
                                          QStringLiteral("UserID = ? ORDER BY ExamID"), {kNurse});
             !rows.eof(); rows.moveNext())
            listed << rows.text(QStringLiteral("ExamID"));
        return listed;
    };
    EXPECT_EQ(send("1", QStringLiteral("L001")), QStringList{}) << "a tagged sample stays off the list";
    EXPECT_EQ(send("0", QStringLiteral("L004")), QStringList{QStringLiteral("L004")})
        << "the earlier tagged request is not this one";
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseCommunicationFile"),
                       QStringLiteral("IDNum = ? AND ItemID IN ('L001', 'L004') AND Isnull(RecordStatus,'') = ''"), {kPatient}),
              2);
}

// The look-up of the doctor the dialog opens on, asked with the checks
// before it shows, meets the database locked past its wait: the send stops
// before the dialog and before it writes, the nurse is told once, and no
// order goes out without its doctor; her orders stay for Save, which then
// sends them under the doctor.
TEST_F(SendRequestsTest, ADoctorLookUpThatFailsStopsTheSend)
{
    const Picked xray{QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("1"),
                      QStringLiteral("650")};
    const auto sent = [&] {
        return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND RevenueID = 'XR'"), {kPatient});
    };
    // What escapes the Save is told as the running program tells it.
    modStart::InstallErrorReporter();
    workspace().LoadExams();
    add(xray);
    script.answer(ui::vbOK);
    {
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("DoctorID, LastName, FirstName FROM"),
                                            db::FaultKind::LockTimeout);
        workspace().cmdSave->click();
        EXPECT_EQ(fault.met(), 1);
    }
    const QStringList shown = script.messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().startsWith(QLatin1String("The database is busy"))) << shown.first().toStdString();
    EXPECT_EQ(sent(), 0) << "an order went out without its doctor";
    EXPECT_FALSE(workspace().RequestsSent());
    ASSERT_EQ(orders().Rows(), 2);
    EXPECT_EQ(orders().TextMatrix(1, 2), QStringLiteral("X001"));

    confirmDoctor();
    workspace().cmdSave->click();
    EXPECT_TRUE(workspace().RequestsSent());
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND RevenueID = 'XR'"), {kPatient})
                  .text(QStringLiteral("DoctorID")),
              QStringLiteral("D0110"));
}

// A send while the database fails under it: the fault sweep of
// support/SaveFaults.h through the request tab's Save, the requesting doctor
// looked up in his dialog.
TEST_F(SendRequestsTest, EachFaultAtEachStatementIsToldAsItEndedAndSentOnce)
{
    // What escapes the Save is told as the running program tells it.
    modStart::InstallErrorReporter();
    testsupport::SaveSweepKind kind = xraySend();
    // The X-ray charged to the bill inside the send, where the hospital
    // charges its requests at once.
    kind.extraChecksOn = [&] { directCharging(false, true, false); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A send in doubt reads the patient's requests again at once, the orders
// kept in the batch for the nurse to send or not.
TEST_F(SendRequestsTest, ASendInDoubtReadsThePatientsRequestsAgain)
{
    modStart::InstallErrorReporter();
    testsupport::SaveSweepKind kind = xraySend();
    // The activity tab reads its lists when the nurse next looks at it: what
    // is counted is the workspace's ask.
    RequestTab *tab = nullptr;
    for (QWidget *at = workspace().cmdSave->parentWidget(); at && !tab; at = at->parentWidget())
        tab = qobject_cast<RequestTab *>(at);
    ASSERT_NE(tab, nullptr);
    int asks = 0;
    tab->RequestsChanged = [&asks, ask = tab->RequestsChanged] {
        ++asks;
        if (ask)
            ask();
    };
    testsupport::expectDoubtReadsListAgain(db.connection(), kind, [&] { return asks; });
}

// A laboratory send while the database fails under it: the same sweep, the
// form's lines written in the send's transaction and their print group
// stamped. Each send goes at a second of its own, as a nurse's do, so the
// form reads back that send's request alone and every send sends the same
// statements (on one frozen second each send would read back every earlier
// one, and the sweep's statement numbers would drift from save to save).
// The form's printout only reads after the COMMIT and is left off: its
// viewer is the dearest part of a send, and the sweep sends hundreds.
TEST_F(SendRequestsTest, EachFaultAtEachStatementOfALaboratorySendIsToldAsItEndedAndSentOnce)
{
    modStart::InstallErrorReporter();
    setting(QStringLiteral("ShowReprintLab"), QStringLiteral("1"));
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    const Picked cbc{QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("1"),
                     QStringLiteral("350"), QStringLiteral("HEM"), QStringLiteral("Y"), QString(), QStringLiteral("S01")};
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Send a laboratory request");
    kind.fill = [&] {
        requestsServed();
        workspace().LoadExams();
        add(cbc);
    };
    QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
    kind.clickSave = [&] {
        now = now.addSecs(1);
        serverClock.set(now);
        workspace().cmdSave->click();
        // What the closed boxes left posted is delivered at once: events
        // waiting for windows gone slow every event after them.
        QCoreApplication::sendPostedEvents();
    };
    kind.form = [](QDialog &form) {
        if (auto *doctor = qobject_cast<frmRequestingDoctor *>(&form))
            doctor->cmdOK->click();
        else
            form.reject();
    };
    // Every row a laboratory send adds: its request and its details, their
    // print group; and the form naming the send's newest request (the
    // nurse's lines are replaced by each send).
    const QString lab = QStringLiteral("UserID = ? AND RevenueID = 'LB'");
    const auto formOfNewest = [&] {
        return db.count(QStringLiteral("LABORATORY..tbLabRequestForm"),
                        QStringLiteral("Owner = ? AND RequestNum = (SELECT max(RequestNum) FROM STATION..tbNurseLogBook WHERE ")
                            + lab + u')',
                        {kNurse, kNurse})
               == 1;
    };
    kind.written = [&] {
        const int requests = db.count(QStringLiteral("STATION..tbNurseLogBook"), lab, {kNurse});
        return requests + db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), lab, {kNurse})
               + db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), lab + QStringLiteral(" AND PrintGroup IS NOT NULL"),
                          {kNurse})
               + db.count(QStringLiteral("BILLING..tbBillDailyBill"), lab, {kNurse})
               + (requests == 0 || formOfNewest() ? 0 : 1000);
    };
    kind.typingKept = [&] { return orders().Rows() == 2 && orders().TextMatrix(1, 2) == QLatin1String("L001"); };
    // The laboratory's charging inside the send, and the form under the
    // charge's reference number, where the hospital charges its
    // laboratory requests at once.
    kind.extraChecksOn = [&] { directCharging(true, false, false); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
    EXPECT_TRUE(formOfNewest()) << "the form names the last send's request";
}

// A send whose COMMIT got no answer may or may not have been kept (the
// server's words; the stand-in always knows, so the doubt is planted as the
// send would leave it): the next Save of the same orders asks first. No (the
// default, Enter) sends nothing and keeps the orders; Yes sends them once.
TEST_F(SendRequestsTest, AfterASendInDoubtTheNextSaveAsksBeforeTheOrdersGoAgain)
{
    modStart::InstallErrorReporter();
    const Picked xray{QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("1"),
                      QStringLiteral("650")};
    const auto sent = [&] {
        return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND RevenueID = 'XR'"), {kPatient});
    };
    workspace().LoadExams();
    add(xray);
    QWidget *tab = workspace().cmdSave->parentWidget();
    while (tab && !qobject_cast<RequestTab *>(tab))
        tab = tab->parentWidget();
    ASSERT_NE(tab, nullptr);
    ui::noteSaveFailure(tab, db::DbError(QStringLiteral("The answer to the save was lost: the database may or may not have kept it."),
                                         QStringLiteral("CommitTrans"), 0, db::DbError::Fault::CommitInDoubt));

    script.pressOnBox(Qt::Key_Return);
    workspace().cmdSave->click();
    EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
    EXPECT_EQ(sent(), 0);
    ASSERT_EQ(orders().Rows(), 2);
    EXPECT_EQ(orders().TextMatrix(1, 2), QStringLiteral("X001"));

    script.clearShown();
    script.answer(ui::vbYes);
    confirmDoctor();
    workspace().cmdSave->click();
    EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
    EXPECT_TRUE(workspace().RequestsSent());
    EXPECT_EQ(sent(), 1);
    EXPECT_FALSE(ui::saveInDoubt(tab));
}


// The new batch after a kept send starts on the hospital's settings as Save's
// checks read them, in their trip: a setting changed since the opening holds
// for the next batch, and no trip follows the send for it. A settings table
// the server refuses (an older database) only sends the checks again without
// the settings, and the new batch reads them table by table.
TEST_F(SendRequestsTest, TheNewBatchStartsOnTheSettingsReadWithSavesChecks)
{
    setting(QStringLiteral("NurseDontPrintLabRequestForm"), QStringLiteral("1"));
    const Picked xray{QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("1"),
                      QStringLiteral("650")};
    for (const bool refusedTable : {false, true}) {
        SCOPED_TRACE(refusedTable ? "a settings table refused" : "every settings table there");
        requestsServed();
        directCharging(false, true, false);
        workspace().LoadExams();
        if (refusedTable)
            db.connection().runNative(QStringLiteral("DROP TABLE \"STATION.tbNursing_Settings\""));
        // Changed behind the workspace after its lists were built.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = 1"));
        ASSERT_FALSE(modStart::IsLBDirectCharging);
        add(xray);
        confirmDoctor();
        const quint64 before = db.connection().roundTrips();
        const qsizetype toldBefore = script.messages().size();
        workspace().cmdSave->click();
        EXPECT_TRUE(workspace().RequestsSent());
        EXPECT_TRUE(modStart::IsLBDirectCharging);
        EXPECT_EQ(script.messages().mid(toldBefore), QStringList{});
        // The checks, BEGIN, what the send relies on, the writes and
        // COMMIT; the lists the new batch shows are the log-on's.
        if (!refusedTable)
            EXPECT_EQ(db.connection().roundTrips() - before, 5u);
    }
}
