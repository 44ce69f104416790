#pragma once

// The Surgical Ward's patient ZIMMER (admission 2610424) of the demo
// hospital on a fixed morning, with what the pharmacy (location "20") and
// central supply ("21") issued to him on their charge slips:
//   PH0020101  PH-CEFT1G 4 at 1,250.50, PH-PARA5 20 at 5.50
//   PH0020117  PH-PARA5 10 at 5.50, PH-OMEP40 3 at 420.00
//   CS0021044  CS-GAUZE 12 at 8.50;  CS0021052  CS-SYR5 10 at 12.00
// and a return request of PH-OMEP40 on PH0020117 the pharmacy has processed
// (pendingRequest() adds one of PH-PARA5 on PH0020101 still pending). The next
// credit memo is CM0000413, the next adjustment slip AJ0000021. Nurse
// 10457 (station 4SW) signs the validations.

#include "components/Patient.h"
#include "components/clsDrug.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "returns/ReturnEntryForm.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "support/AppFixture.h"
#include "support/LeaveWays.h"
#include "support/ServerClock.h"
#include "support/Signature.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

struct ReturnsClockFirst
{
    ReturnsClockFirst() { serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    ServerClock serverClock;
};

class ReturnsTest : protected ReturnsClockFirst, public testsupport::AppTest
{
protected:
    static inline const QString kIdNum = QStringLiteral("2610424");
    static inline const QString kNurse = QStringLiteral("10457");
    static inline const QString kAccessCode = QStringLiteral("735140");

    ReturnsTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        auto user = std::make_unique<clscurrentuser>();
        user->adoptConnection(db.connection());
        user->PasswordDeptCode = QStringLiteral("16");
        EXPECT_TRUE(user->login(kNurse, kAccessCode));
        modStart::SetCurrentUser(std::move(user));
        modStart::StationID = QStringLiteral("4SW");
        modStart::StationName = QStringLiteral("SURGICAL WARD");
        modStart::LoadHospitalSettings();
        // A failure a handler leaves to the error boundary is told as the
        // program tells it.
        modStart::InstallErrorReporter();
        // The demo hospital asks a supervisor too; the tests that want one
        // say so.
        modStart::IsAllowSupervisorCodeForCancellationOfCharges = false;
        modStart::CompanyName = QStringLiteral("Corvella General Hospital");
        modStart::CompanyAddress = QStringLiteral("1 Harbour Road");
        modStart::GetServerDate();
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(db.connection());
        modStart::PatientObject = std::make_shared<Patient>();
        modStart::PatientObject->InitConnect(db.connection());
        modStart::IssuedMedicines = std::make_shared<clsIssuedMedicines>();
        modStart::IssuedMedicines->InitConnection(db.connection());
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kIdNum));
    }

    ~ReturnsTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::Drug.reset();
        modStart::PatientObject.reset();
        modStart::IssuedMedicines.reset();
        modStart::PatientSearch.reset();
        modStart::SetCurrentUser(nullptr);
        EXPECT_TRUE(signings.empty()) << "a signature the test queued was never asked";
    }

    /// Turns a named setting on or off.
    void setting(const QString &key, bool on)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
        db.insert(QStringLiteral("STATION..tbNurseSetup"),
                  QVariantMap{{"Field", key}, {"value", on ? "1" : "0"}, {"status", "1"}});
        modStart::Parameters().LoadParameters();
    }

    /// A return request of PH-PARA5 on PH0020101 the pharmacy has not
    /// processed yet (credit memo CM0000410).
    void pendingRequest()
    {
        db.insert(QStringLiteral("INVENTORY..tbPharmaCommunication"),
                  QVariantMap{{"RequestNum", "CM0000410"}, {"IDNum", kIdNum}, {"ItemID", "PH-PARA5"}, {"Quantity", 5},
                              {"RequestDate", "2026-12-12 07:30:00"}, {"UserID", kNurse}, {"ChargeSlip", "PH0020101"},
                              {"CreditMemo", "CM0000410"}, {"isPosted", 0}, {"Amount", 27.5}});
    }

    static inline const QString kNurseName = QStringLiteral("MORGAN, DAVID");

    /// The answers to the nurse's signature, in order: signs() and
    /// abandons() queue them; each showing takes the next, and whether it
    /// asked a cancellation's reason lands in `signature.cancellations()`.
    std::deque<testsupport::Signature::Answer> signings;
    testsupport::Signature signature{[this](bool) -> testsupport::Signature::Answer {
        if (signings.empty()) {
            ADD_FAILURE() << "the nurse was asked to sign and the test queued no answer";
            return std::nullopt;
        }
        testsupport::Signature::Answer answer = signings.front();
        signings.pop_front();
        return answer;
    }};

    /// The next signature is the nurse's, with `reason`.
    void signs(const QString &reason = QStringLiteral("NOT USED"))
    {
        signings.push_back(modUserChecks::Signer{kNurse, kNurseName, reason});
    }

    /// The next signature is left without signing.
    void abandons() { signings.push_back(std::nullopt); }

    /// The next pick list of issued items picks the row of `item` on
    /// `slip` (or closes unchosen when there is none).
    void picks(const QString &item, const QString &slip, QString *caption = nullptr)
    {
        script.onModal(QStringLiteral("frmIssuedItems"), [item, slip, caption](QDialog &form) {
            auto &list = static_cast<frmIssuedItems &>(form);
            if (caption)
                *caption = list.windowTitle();
            for (int row = 1; row < list.grdIssued->Rows(); ++row) {
                if (list.grdIssued->TextMatrix(row, 1) == slip && list.grdIssued->TextMatrix(row, 2) == item) {
                    list.grdIssued->setRow(row);
                    list.cmdOK->click();
                    return;
                }
            }
            list.cmdCancel->click();
        });
    }

    /// Enters the item through the "..." button on the Code cell of `row`.
    static void enterItem(ReturnEntryForm &form, int row)
    {
        form.flexMSEntry->setRow(row);
        form.flexMSEntry->setCol(returnLines::Code);
        form.cmdEntry_Click();
    }

    /// Types a returned quantity for `row` and commits it with Enter.
    static void enterQuantity(ReturnEntryForm &form, int row, const QString &quantity)
    {
        form.flexMSEntry->setRow(row);
        form.flexMSEntry->setCol(returnLines::QtyReturned);
        form.txtEntry->setText(quantity);
        form.txtEntry_DblClick();
    }

    static QString cell(const ReturnEntryForm &form, int row, int col) { return form.flexMSEntry->TextMatrix(row, col); }

    /// Puts a text into one field of a row's line, as no nurse can (a slip
    /// or an issued quantity the pickers would give).
    static void setField(ReturnEntryForm &form, int row, QString returnLines::Line::*field, const QString &text)
    {
        returnLines::Line line = form.line(row);
        line.*field = text;
        form.setLine(row, line);
    }

    /// The text of a PDF, as a reader copies it.
    static QString pdfText(const QString &pdf)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    ui::DialogScript script;
};
