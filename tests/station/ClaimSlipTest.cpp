// Bill claim slips of the station: the list of admissions whose slips
// billing left to print, the re-validation before printing with its retry
// question, and the slips marked printed by the nurse who validated.
#include "support/AppFixture.h"
#include "support/Signature.h"
#include "support/ReportFixture.h"
#include "support/SaveFaults.h"
#include "support/ServerClock.h"

#include "patient_list/frmReportViewer.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modUserChecks.h"
#include "startup/frmTransaction_UserValidation.h"
#include "station/frmClaimBillSLip.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kPemberton = QStringLiteral("2610430"); // 311 of the medical ward, two slips
const QString kAbernathy = QStringLiteral("2610486"); // 301 of the medical ward, one slip

/// The medical ward (3MW) with claim slips of two of its admissions, one of
/// the surgical ward and one already printed; the validation answers with
/// the nurses queued (empty: abandoned).
class ClaimSlipTest : protected FixedServerClock, public testsupport::AppTest
{
protected:
    ClaimSlipTest()
        : FixedServerClock(QDateTime(QDate(2026, 12, 12), QTime(10, 0))),
          AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::StationID = QStringLiteral("3MW");
        modStart::LoadHospitalSettings();
        slip(kPemberton, QStringLiteral("CLM-0101"), QStringLiteral("2026-12-11 09:00:00"));
        slip(kAbernathy, QStringLiteral("CLM-0102"), QStringLiteral("2026-12-11 10:00:00"));
        slip(kPemberton, QStringLiteral("CLM-0103"), QStringLiteral("2026-12-11 11:00:00"));
        slip(QStringLiteral("2610439"), QStringLiteral("CLM-0104"), QStringLiteral("2026-12-11 08:00:00"));
        slip(kAbernathy, QStringLiteral("CLM-0090"), QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("P"));
    }
    ~ClaimSlipTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void slip(const QString &idNum, const QString &number, const QString &when, const QVariant &status = {})
    {
        db.insert(QStringLiteral("BILLING..tbBillClaimSlip"), QVariantMap{{QStringLiteral("IDNum"), idNum},
                                                                         {QStringLiteral("ClaimSlip"), number},
                                                                         {QStringLiteral("TransDate"), when},
                                                                         {QStringLiteral("status"), status}});
    }
    /// Each slip of the admission as "number status nurse".
    QStringList slipsOf(const QString &idNum)
    {
        QStringList slips;
        const db::Recordset rows =
            db.rows(QStringLiteral("BILLING..tbBillClaimSlip"), QStringLiteral("IDNum = ? ORDER BY ClaimSlip"), {idNum});
        for (int row = 0; row < rows.recordCount(); ++row)
            slips << QStringList{rows.value(row, QStringLiteral("ClaimSlip")).toString(),
                                 rows.value(row, QStringLiteral("status")).toString(),
                                 rows.value(row, QStringLiteral("NurseID")).toString()}
                         .join(u' ')
                         .trimmed();
        return slips;
    }
    /// The list shown modally, `act` working on it.
    void open(const std::function<void(frmClaimBillSLip &)> &act)
    {
        script.onModal(QStringLiteral("frmClaimBillSLip"), [&](QDialog &form) { act(static_cast<frmClaimBillSLip &>(form)); });
        ui::showModal(ui::form<frmClaimBillSLip>());
        ui::unload<frmClaimBillSLip>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void doubleClick(frmClaimBillSLip &list, int row)
    {
        list.mshflexClaimBillSlip->setRow(row);
        emit list.mshflexClaimBillSlip->DblClick();
    }

    ui::DialogScript script;
    QStringList nurses;
    int validations = 0;
    /// Answers the nurse's signature as the case's nurse (none: abandoned).
    testsupport::Signature signature{[this](bool) {
        ++validations;
        return testsupport::Signature::signerOf(nurses.isEmpty() ? QString() : nurses.takeFirst());
    }};
};

TEST_F(ClaimSlipTest, ADoubleClickPrintsTheAdmissionsSlipsAfterTheNurseValidates)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("claim.pdf"));
    QStringList captions;
    QVariantList values;
    const auto viewer = [&](QDialog &shown) {
        captions << shown.windowTitle();
        if (modStart::Report) {
            EXPECT_EQ(modStart::Report->requestedPath().section(u'\\', -1), QStringLiteral("Bill_Claim_Slip.rpt"));
            for (const report::ParameterDef &parameter : modStart::Report->definition().parameters)
                values << modStart::Report->parameterValue(parameter.name);
            report::writePdf(*modStart::Report, pdf);
        }
        shown.reject();
    };
    open([&](frmClaimBillSLip &list) {
        script.clearShown();
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Print Bill Claim Slip"));
        EXPECT_EQ(list.lblNote->text(), QStringLiteral("Note :  Double-click the item to print the bill claim slip."));
        const ui::FlexGrid &grid = *list.mshflexClaimBillSlip;
        // One row an admission, the oldest slip first; the other ward's
        // slip and the printed one are not the station's to print.
        ASSERT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.TextMatrix(1, 1), kPemberton);
        EXPECT_EQ(grid.TextMatrix(2, 1), kAbernathy);
        EXPECT_TRUE(grid.isEnabled());

        // The validation abandoned, then No: nothing marked, nothing printed.
        script.answer(ui::vbNo);
        doubleClick(list, 1);
        ASSERT_EQ(script.shown().size(), 1) << script.messages().join(u'|').toStdString();
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("Invalid User Login. \r\nAre you sure you want to print this bill "
                                                         "claim slip?"));
        EXPECT_EQ(script.shown()[0].icon, ui::vbQuestion);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Confirmation"));
        EXPECT_EQ(validations, 1);
        EXPECT_EQ(slipsOf(kPemberton), (QStringList{QStringLiteral("CLM-0101"), QStringLiteral("CLM-0103")}));
        EXPECT_TRUE(captions.isEmpty());

        // Abandoned, Yes, validated the second time: both slips of the
        // admission marked by that nurse, the slip printed once.
        nurses = {QString(), QStringLiteral("10231")};
        script.clearShown();
        script.answer(ui::vbYes);
        script.onModal(QStringLiteral("frmReportViewer"), viewer);
        doubleClick(list, 1);
        EXPECT_EQ(validations, 3);
        EXPECT_EQ(slipsOf(kPemberton), (QStringList{QStringLiteral("CLM-0101 P 10231"), QStringLiteral("CLM-0103 P 10231")}));
        EXPECT_EQ(slipsOf(kAbernathy), (QStringList{QStringLiteral("CLM-0090 P"), QStringLiteral("CLM-0102")}));
        EXPECT_EQ(captions, QStringList{QStringLiteral("Print Bill Claim Slip")});
        EXPECT_EQ(values, QVariantList{kPemberton});
        // The printed admission stays listed until the list is opened again.
        EXPECT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.TextMatrix(1, 1), kPemberton);
    });
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("BILL CLAIM SLIP"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PEMBERTON"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CLM-0101")) && text.contains(QStringLiteral("CLM-0103"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("CLM-0102"))) << text.toStdString();

    // Opened again, only the admission still waiting is listed.
    open([](frmClaimBillSLip &list) {
        ASSERT_EQ(list.mshflexClaimBillSlip->Rows(), 2) << list.mshflexClaimBillSlip->TextMatrix(1, 1).toStdString();
        EXPECT_EQ(list.mshflexClaimBillSlip->TextMatrix(1, 1), kAbernathy);
    });
}

// OK on the sign-in with nothing typed checks no one: only the list's own
// question follows, never a refusal for the department.
TEST_F(ClaimSlipTest, AnEmptySignInAsksOnlyTheInvalidLoginQuestion)
{
    modUserChecks::setSigning({}); // the real dialog
    open([&](frmClaimBillSLip &list) {
        script.clearShown();
        script.onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &form) {
            static_cast<frmTransaction_UserValidation &>(form).cmdOK->click();
        });
        script.answer(ui::vbNo);
        doubleClick(list, 1);
    });
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Invalid User Login. \r\nAre you sure you want to print this bill claim slip?")});
    EXPECT_EQ(slipsOf(kPemberton), (QStringList{QStringLiteral("CLM-0101"), QStringLiteral("CLM-0103")}));
}

TEST_F(ClaimSlipTest, AStationWithoutSlipsShowsOneEmptyRowThatPrintsNothing)
{
    modStart::StationID = QStringLiteral("5PW");
    open([](frmClaimBillSLip &list) {
        ASSERT_EQ(list.mshflexClaimBillSlip->Rows(), 2);
        EXPECT_TRUE(list.mshflexClaimBillSlip->TextMatrix(1, 1).isEmpty());
        EXPECT_FALSE(list.mshflexClaimBillSlip->isEnabled());
        doubleClick(list, 1);
        list.lblExit[0]->click();
    });
    EXPECT_EQ(validations, 0);
    EXPECT_TRUE(script.messages().isEmpty());
}

} // namespace

// A print of an admission's slips, each fault at each statement: the
// nurse's print is done once the printout is shown, until then the slip is
// hers to print again, and its mark is made once whatever the database did.
TEST_F(ClaimSlipTest, EachFaultAtEachStatementOfAPrintIsToldAsItEndedAndMarkedOnce)
{
    modStart::InstallErrorReporter();
    modUserChecks::setSigning({}); // the real validation, its reads faulted too
    const auto marked = [&] {
        return db.rows(QStringLiteral("BILLING..tbBillClaimSlip"), QStringLiteral("IDNum = ? AND status = 'P' AND NurseID = ?"),
                       {kAbernathy, QStringLiteral("10231")})
            .recordCount();
    };
    open([&](frmClaimBillSLip &list) {
        ASSERT_EQ(list.mshflexClaimBillSlip->TextMatrix(2, 1), kAbernathy);
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Bill claim slip printed");
        // A reprint marks nothing new: each step starts from the slip not
        // yet printed, as the list shows it.
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("UPDATE BILLING..tbBillClaimSlip SET status = NULL, NurseID = NULL WHERE ClaimSlip = 'CLM-0102'"));
            step();
        };
        bool printoutShown = false;
        const ui::DialogScript::ModalHandler signs = testsupport::signsAs(QStringLiteral("10231"), QStringLiteral("482913"));
        kind.form = [&](QDialog &form) {
            if (form.objectName() == QLatin1String("frmTransaction_UserValidation")) {
                signs(form);
                return;
            }
            printoutShown = printoutShown || form.objectName() == QLatin1String("frmReportViewer");
            const ui::LeaveGuard::Unasked unasked;
            form.close();
        };
        kind.fill = [] {};
        // A signature refused is not retried: the sweep's nurse signs right.
        kind.answer = [](const ui::ShownDialog &box) {
            return box.text.startsWith(QLatin1String("Invalid User Login")) ? int(ui::vbNo) : 0;
        };
        kind.clickSave = [&] {
            printoutShown = false;
            doubleClick(list, 2);
        };
        kind.written = marked;
        kind.typingKept = [&] { return !printoutShown; };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    });
}
