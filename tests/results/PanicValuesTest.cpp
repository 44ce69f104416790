// The station's panic values: the list, the rule of which rows open the
// laboratory viewer, what the viewer is given, and the result leaving the
// list once viewed.

#include "ResultsFixture.h"

#include "components/LabResultViewer.h"
#include "results/frmPanicValues.h"
#include "support/SaveFaults.h"

namespace {

/// The viewer as the window leaves it when it calls Show_Results.
class PanicViewer : public LabResultViewer
{
public:
    void Show_Results() override
    {
        ++calls;
        seen = QStringList{CSNumber,   RequestNum, AutoPrint ? "1" : "0", HospitalNumber, IDNumber,
                           PatientName, RoomNumber, Age, Sex, Status, StationID.toString(),
                           ERPanicValuePrint ? "1" : "0", PrintedByStation ? "1" : "0", isNurse ? "1" : "0"};
    }
    int calls = 0;
    QStringList seen;
};

class PanicValuesTest : public ResultsTest
{
protected:
    PanicValuesTest() { modStart::StationID = QStringLiteral("3MW"); }

    /// Opens the window as the patient list does and runs `check` on it.
    void inWindow(const std::function<void(frmPanicValues &)> &check)
    {
        script.onModal(QStringLiteral("frmPanicValues"), [&](QDialog &form) { check(static_cast<frmPanicValues &>(form)); });
        ui::showModal(ui::form<frmPanicValues>());
    }
};

TEST_F(PanicValuesTest, ListsTheStationsPanicResultsShadedWithTheResultInRed)
{
    inWindow([&](frmPanicValues &w) {
        ASSERT_EQ(w.mshPx->Rows(), 2);
        ASSERT_EQ(w.mshPx->Cols(), 13);
        EXPECT_EQ(w.mshPx->TextMatrix(0, 8), QStringLiteral("Panic Value    "));
        const QStringList expected{QStringLiteral("00194478"), QStringLiteral("2610452"), QStringLiteral("IVERSON"),
                                   QStringLiteral("GUNNAR"), QStringLiteral("ERIC"), QStringLiteral("CS2612-0118"),
                                   QStringLiteral("POTASSIUM"), QStringLiteral("POTASSIUM 6.4 MMOL/L"),
                                   QStringLiteral("6.4"), QStringLiteral("mmol/L")};
        for (int col = 1; col <= 10; ++col)
            EXPECT_EQ(w.mshPx->TextMatrix(1, col), expected[col - 1]) << col;
        EXPECT_EQ(w.mshPx->TextMatrix(1, 12), QStringLiteral("LB26120044"));
        EXPECT_EQ(w.mshPx->ColWidth(12), 0);
        EXPECT_EQ(w.mshPx->CellBackColor(1, 3), QColor(Qt::white));
        EXPECT_EQ(w.mshPx->CellForeColor(1, 9), QColor(255, 0, 0));
        EXPECT_FALSE(w.cmdViewResult->isEnabled());
    });
}

TEST_F(PanicValuesTest, OnlyRowsWithBothNumbersOpenTheViewerWithTheRowsPatient)
{
    auto viewer = std::make_shared<PanicViewer>();
    modStart::LabResultViewerObject = viewer;
    const struct
    {
        const char *name;
        int row;
        const char *reference;
        const char *request;
        bool opens;
    } cases[] = {
        {"both numbers", 1, nullptr, nullptr, true},
        {"blank reference", 1, "   ", nullptr, false},
        {"blank request", 1, nullptr, " ", false},
        {"header row", 0, nullptr, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // What an earlier viewing on another screen left on the viewer.
        viewer->calls = 0;
        viewer->RoomNumber = QStringLiteral("412");
        viewer->Age = QStringLiteral("61");
        viewer->Sex = QStringLiteral("F");
        viewer->Status = QStringLiteral("A");
        viewer->PrintedByStation = true;
        viewer->isNurse = true;
        inWindow([&](frmPanicValues &w) {
            if (c.reference)
                w.mshPx->setTextMatrix(1, 6, QLatin1String(c.reference));
            if (c.request)
                w.mshPx->setTextMatrix(1, 12, QLatin1String(c.request));
            w.mshPx->setRow(c.row);
            w.mshPx_Click();
            EXPECT_EQ(w.cmdViewResult->isEnabled(), c.opens);
            w.mshPx_DblClick();
        });
        EXPECT_EQ(viewer->calls, c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(viewer->seen,
                      (QStringList{QStringLiteral("CS2612-0118"), QStringLiteral("LB26120044"), QStringLiteral("1"),
                                   QStringLiteral("00194478"), QStringLiteral("2610452"),
                                   QStringLiteral("IVERSON, GUNNAR ERIC"), QString(), QString(), QString(), QString(),
                                   QStringLiteral("ER"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}));
        }
        ui::unload<frmPanicValues>();
    }
    EXPECT_FALSE(viewer->ERPanicValuePrint);
}

// A panic value seen is recorded in the laboratory's view history only at
// the hospital that keeps that log (BDN), and leaves its list there; at
// any other hospital the viewing writes nothing and the value stays listed
// until it is acknowledged.
TEST_F(PanicValuesTest, AViewedResultIsLoggedAndLeavesTheListOnlyWhereTheHospitalKeepsTheViewHistory)
{
    modStart::LabResultViewerObject = std::make_shared<LabResultViewer>();
    const struct
    {
        const char *client;
        bool logged;
    } cases[] = {{"BDN", true}, {"ZORV", false}, {"", false}, {"bdn", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.client);
        db.exec(QStringLiteral("DELETE FROM STATION..TBVIEWRESULTHISTORY"));
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = ?"), {QLatin1String(c.client)});
        inWindow([&](frmPanicValues &w) {
            w.mshPx->setRow(1);
            w.mshPx_Click();
            script.onModal(QStringLiteral("frmLabResultViewer"));
            w.cmdViewResult->click();
            EXPECT_EQ(w.mshPx->Rows(), 2);
            EXPECT_EQ(w.mshPx->TextMatrix(1, 12).isEmpty(), c.logged);
            EXPECT_FALSE(w.cmdViewResult->isEnabled());
            EXPECT_TRUE(w.cmdRefresh->isEnabled());
        });
        ui::unload<frmPanicValues>();
        EXPECT_EQ(db.count(QStringLiteral("STATION..TBVIEWRESULTHISTORY"),
                           QStringLiteral("RequestNum = 'LB26120044' AND ViewKind = 'Panic value' AND IDNum = '2610452' "
                                          "AND ChargeSlip = 'CS2612-0118'")),
                  c.logged ? 1 : 0);
        EXPECT_EQ(db.count(QStringLiteral("STATION..TBVIEWRESULTHISTORY")), c.logged ? 1 : 0);
    }
}

// Viewing a panic value records it while the database fails under it:
// recorded once and leaving the list, or still listed for View Result;
// a fault after the acknowledgement (the viewer's reads, the list read
// again) is told as a kept save.
TEST_F(PanicValuesTest, EachFaultAtEachStatementIsToldAsItEndedAndAcknowledgedOnce)
{
    modStart::InstallErrorReporter();
    // The hospital that keeps the view history.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = 'BDN'"));
    modStart::LabResultViewerObject = std::make_shared<LabResultViewer>();
    frmPanicValues *list = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Panic value viewed");
    kind.inWindow = [&](const std::function<void()> &step) {
        // Each step begins with the panic value not yet viewed.
        db.exec(QStringLiteral("DELETE FROM STATION..TBVIEWRESULTHISTORY WHERE RequestNum = 'LB26120044'"));
        inWindow([&](frmPanicValues &w) {
            list = &w;
            step();
            list = nullptr;
        });
        ui::Forms::unloadAll();
    };
    kind.fill = [] {};
    // The list is read again after each viewing, and the nurse chooses the
    // row again before View Result.
    kind.clickSave = [&] {
        list->mshPx->setRow(1);
        list->mshPx_Click();
        list->cmdViewResult->click();
    };
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..TBVIEWRESULTHISTORY"),
                        QStringLiteral("RequestNum = 'LB26120044' AND ViewKind = 'Panic value'"));
    };
    kind.typingKept = [&] { return list && list->mshPx->TextMatrix(1, 12) == QLatin1String("LB26120044"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace
