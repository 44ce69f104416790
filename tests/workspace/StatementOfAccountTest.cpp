// The statement of account (F11): the ledger by department with the hospital
// bill and the professional fees, rendered to PDF and read back; printing
// behind its right and setting; billing's own statement at ZORV.

#include "support/ReportFixture.h"
#include "workspace/WorkspaceFixture.h"

#include "components/ComponentFactory.h"
#include "components/clscurrentuser.h"
#include "patient_list/frmReportViewer.h"
#include "platform/report/ReportViewer.h"
#include "discharge/SOAComponents.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

using modOpenPatient::Outcome;

namespace {

/// What billing's statement components were asked, at ZORV.
struct BillingStatementLog
{
    // The answer EstablishedConnection gives. The true default comes back at each log = {}, so a
    // test that wants a failed connection must set false after the reset.
    bool connects = true;
    // One "server|database|password" entry per connection attempt, so the list's size also counts
    // the attempts.
    QStringList connections;
    QStringList shown;
};

// Records the call in the test's log and touches no server. The log is held by reference, so it
// must outlive the components the factory makes from it.
class TestOpenConnection : public clsOpenConnection
{
public:
    explicit TestOpenConnection(BillingStatementLog &log) : m_log(log) {}
    QString className() const override { return QStringLiteral("SOA.clsOpenConnection"); }
    std::span<const ComponentMember> members() const override { return {}; }
    bool EstablishedConnection(const QString &serverName, const QString &database, const QString &password) override
    {
        // Empty parts keep their bar: an empty password gives "server|database|", which is the
        // form the ZORV test compares with.
        m_log.connections << QStringList{serverName, database, password}.join(u'|');
        return m_log.connects;
    }

private:
    BillingStatementLog &m_log;
};

class TestStatement : public clsSOA
{
public:
    explicit TestStatement(BillingStatementLog &log) : m_log(log) {}
    QString className() const override { return QStringLiteral("SOA.clsSOA"); }
    std::span<const ComponentMember> members() const override { return {}; }
    void ShowSOA(const QString &admissionNumber) override
    {
        // The argument is written beside the component's own fields, so one entry shows both what
        // was passed and what the caller had filled in before calling ShowSOA. A field set too
        // late, or not at all, shows as a wrong or empty part.
        m_log.shown << QStringList{admissionNumber, AdmissionNumber, HospitalNumber, UserID, UserName}.join(u'|');
    }

private:
    BillingStatementLog &m_log;
};

/// What the viewer showed.
struct Viewer
{
    // Stays false when no viewer opened. The other fields then keep their defaults too, which is
    // what the refused case of the rights table expects.
    bool shown = false;
    QString caption;
    bool printEnabled = false;
    bool exportEnabled = false;
    bool groupTree = false;
};

class StatementOfAccountTest : public WorkspaceTest
{
protected:
    // The log-in is checked with EXPECT because gtest's ASSERT macros return from the function and
    // cannot be used in a constructor.
    StatementOfAccountTest()
    {
        EXPECT_TRUE(logIn(QStringLiteral("10231"), QStringLiteral("482913")));
        // Right 19 opens the statement and right 17 enables its print button, as the case table
        // below shows.
        rights << QStringLiteral("17") << QStringLiteral("19");
    }
    // The factory is one instance shared by the whole process. Without this, the classes the ZORV
    // test unregisters or replaces would stay that way for the tests that run after it.
    ~StatementOfAccountTest() override { ComponentFactory::instance().restoreDefaults(); }

    QString pdf() const { return dir.filePath(QStringLiteral("statement.pdf")); }

    /// Presses F11 in the workspace of an admission; the viewer, when one
    /// opens, exports the statement to pdf().
    Viewer statementOf(const QString &idNum, const QString &hospNum, bool *consumed = nullptr, int messages = 0)
    {
        Viewer viewer;
        // The steps given here run while open() below shows the workspace. They must therefore be
        // set up first, and the locals they capture by reference are still alive when they run.
        expectWorkspace([&](frmFinal &w) {
            // Answers are queued before the key is pressed, because the message box comes up
            // inside Form_KeyDown. A caller that expects messages gets no viewer handler, so the
            // two outcomes exclude each other.
            for (int i = 0; i < messages; ++i)
                script.answer(ui::vbOK);
            if (messages == 0)
                script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
                auto &shown = static_cast<frmReportViewer &>(form);
                viewer.shown = true;
                viewer.caption = shown.windowTitle();
                // Button states and visibility are read while the viewer is still open, since
                // isVisible() would be false for any widget of a closed form.
                viewer.printEnabled = shown.CRViewer1->btnPrint->isEnabled();
                viewer.exportEnabled = shown.CRViewer1->btnExport->isEnabled();
                viewer.groupTree = shown.CRViewer1->groupTree->isVisible();
                // click() does nothing on a disabled button, so without this test the queued file
                // answer would be left over for a later dialog.
                if (viewer.exportEnabled) {
                    script.answerFile(pdf());
                    shown.CRViewer1->btnExport->click();
                }
            });
            // Form_KeyDown takes the key by reference and sets it to 0 when it has handled it, so
            // it needs a variable here and not the constant.
            int key = Qt::Key_F11;
            w.Form_KeyDown(key, 0);
            if (consumed)
                *consumed = key == 0;
        });
        EXPECT_EQ(open(idNum, hospNum), Outcome::Closed);
        return viewer;
    }
};

TEST_F(StatementOfAccountTest, LedgerWithTheHospitalBillAndTheProfessionalFees)
{
    const Viewer viewer = statementOf(QStringLiteral("2610439"), QStringLiteral("00334801"));
    ASSERT_TRUE(viewer.shown);
    EXPECT_EQ(viewer.caption, QStringLiteral("Statement Of Accounts"));
    EXPECT_TRUE(viewer.printEnabled);
    EXPECT_FALSE(viewer.groupTree);

    // simplified() turns each run of spaces and line breaks into one space, so a label and its
    // amount match as "PHARMACY 5,002.00" however far apart the page sets them.
    const QString text = pdfText(pdf()).simplified();
    // The amounts add up in two separate totals: 6,600.00 + 5,002.00 + 1,800.00 = 13,402.00 for
    // the departments, and 15,000.00 + 6,500.00 = 21,500.00 for the fees. A fee counted in the
    // ledger would break the first.
    for (const char *expected : {
             "St. Catherine Demo Hospital", "1200 Riverside Avenue, North", "STATEMENT OF ACCOUNT",
             "Patient: DRUMMOND, ALASTAIR IAN", "Adm. #: 2610439", "Hospital #: 00334801",
             "Address: 9 Station Road, BRIDGEWATER, LAKE PROVINCE, 4310", "Charged to: CITY TRANSIT AUTHORITY",
             "Room: 409", "Room rate: 2,200.00", "Admitted: 11/23/2026 12:36:00 PM",
             "Attending physician: JESSOP, ROBERT NEIL",
             // The ledger by department, without the professional fees.
             "NURSING SERVICES 6,600.00", "PHARMACY 5,002.00", "ULTRASOUND 1,800.00", "13,402.00",
             "Prepared by: HARPER, ELLEN GRACE",
             // The hospital bill, item by item.
             "HOSPITAL BILL", "CEFTRIAXONE 1 G VIAL 4 5,002.00",
             // The professional fees.
             "PROFESSIONAL FEES", "JESSOP, ROBERT 12/10/2026 MD0000311 15,000.00",
             "IBARRA, LUCIA 12/10/2026 MD0000312 6,500.00", "21,500.00"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Discharged: 0"))) << "an admitted patient has no discharge date";
    EXPECT_TRUE(modStart::AllowReportPrint);
}

TEST_F(StatementOfAccountTest, PatientsOwnAccountIsChargedToThePatient)
{
    // This admission has no fees posted, so the same run also covers the sentence printed in place
    // of an empty fee list.
    const Viewer viewer = statementOf(QStringLiteral("2610424"), QStringLiteral("00383957"));
    ASSERT_TRUE(viewer.shown);
    const QString text = pdfText(pdf()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Charged to: PERSONAL"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No professional fees posted."))) << text.toStdString();
}

TEST_F(StatementOfAccountTest, ViewingAndPrintingFollowTheirRightsAndTheSetting)
{
    struct Case
    {
        const char *name;
        QStringList rights;
        const char *viewOnly;
        // Print and export are expected apart: losing right 17 turns off printing alone, while the
        // view-only setting turns off both even with both rights held.
        bool shown, printEnabled, exportEnabled;
    };
    const QList<Case> cases{
        {"right 19 and right 17", {QStringLiteral("19"), QStringLiteral("17")}, "0", true, true, true},
        {"right 19 only: viewed, not printed", {QStringLiteral("19")}, "0", true, false, true},
        {"view only", {QStringLiteral("19"), QStringLiteral("17")}, "1", true, false, false},
        {"without right 19", {QStringLiteral("17")}, "0", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the set the constructor filled, so a case holds just the rights it names.
        rights = QSet<QString>(c.rights.begin(), c.rights.end());
        // Written for each case, "0" included, so the "1" of the view-only case does not carry
        // over into the one after it.
        setting(QStringLiteral("NurseSOAViewOnly"), QLatin1String(c.viewOnly));
        // The refusal is compared with the whole message list, so messages of earlier cases must
        // be gone.
        script.clearShown();
        bool consumed = false;
        const Viewer viewer =
            statementOf(QStringLiteral("2610439"), QStringLiteral("00334801"), &consumed, c.shown ? 0 : 1);
        // F11 counts as handled even when the statement is refused.
        EXPECT_TRUE(consumed);
        EXPECT_EQ(viewer.shown, c.shown);
        EXPECT_EQ(viewer.printEnabled, c.printEnabled);
        EXPECT_EQ(viewer.exportEnabled, c.exportEnabled);
        if (!c.shown) {
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("Sorry, you don't have access right to View Statement Of Account.")});
        }
        // Other reports print again once the statement's viewer has closed.
        EXPECT_TRUE(modStart::AllowReportPrint);
    }
}

TEST_F(StatementOfAccountTest, AtZorvBillingsOwnStatementIsShown)
{
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = 'ZORV'"));
    BillingStatementLog log;
    ComponentFactory &factory = ComponentFactory::instance();

    // Not installed: the nurse is told, and the workspace closes.
    factory.unregisterClass(QStringLiteral("SOA.clsOpenConnection"));
    factory.unregisterClass(QStringLiteral("SOA.clsSOA"));
    // Starts as the wrong answer, so the check below also fails if the workspace steps never ran.
    bool stays = true;
    expectWorkspace([&](frmFinal &w) {
        script.answer(ui::vbOK);
        int key = Qt::Key_F11;
        w.Form_KeyDown(key, 0);
        // Read straight after the key press, before open() returns, so it shows that handling F11
        // itself unloaded the workspace.
        stays = ui::isLoaded<frmFinal>();
    });
    EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), Outcome::Closed);
    EXPECT_FALSE(stays);
    EXPECT_TRUE(script.messages().contains(
        QStringLiteral("Cannot create object SOA.clsOpenConnection. Register this DLL.")));

    factory.registerClass(QStringLiteral("SOA.clsOpenConnection"),
                          [&log] { return std::make_unique<TestOpenConnection>(log); });
    factory.registerClass(QStringLiteral("SOA.clsSOA"), [&log] { return std::make_unique<TestStatement>(log); });
    for (bool connects : {false, true}) {
        SCOPED_TRACE(connects);
        // Clears the log in place. The registered makers hold a reference to this same object, so
        // components made in the next round write into the emptied log.
        log = {};
        log.connects = connects;
        script.clearShown();
        // Starts as the opposite of what is expected: true for a failed connection, which must
        // leave the key as F11, and false for a good one, which must set it to 0.
        bool consumed = !connects;
        expectWorkspace([&](frmFinal &w) {
            if (!connects)
                script.answer(ui::vbOK);
            // Set to false beforehand, so that a handler which switched it back to true would be
            // noticed.
            modStart::AllowReportPrint = false;
            int key = Qt::Key_F11;
            w.Form_KeyDown(key, 0);
            consumed = key == 0;
            EXPECT_FALSE(modStart::AllowReportPrint) << "billing's statement leaves the report viewer's switch alone";
        });
        EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), Outcome::Closed);
        EXPECT_EQ(consumed, connects);
        // An ASSERT, because the next line reads the first entry and an empty list would have
        // none.
        ASSERT_EQ(log.connections.size(), 1);
        EXPECT_EQ(log.connections[0], modStart::CurrentUser->servername() + u'|' + modStart::CurrentUser->Database() + u'|');
        if (connects) {
            // The admission number appears twice: first as ShowSOA's argument, then as the
            // component's own field.
            EXPECT_EQ(log.shown, QStringList{QStringLiteral("2610439|2610439|00334801|10231|HARPER, ELLEN GRACE")});
        } else {
            EXPECT_TRUE(log.shown.isEmpty());
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Unable to initialize SOA.Dll")});
            // The list of shown dialogs can hold other kinds than messages, so icon and title are
            // compared for messages alone.
            for (const ui::ShownDialog &shown : script.shown()) {
                if (shown.kind == ui::DialogKind::Message) {
                    EXPECT_EQ(shown.icon, ui::vbCritical);
                    EXPECT_EQ(shown.title, QStringLiteral("Notification"));
                }
            }
        }
    }
}

} // namespace
