// The combined results list: "&View" on a row opens its result by the row's
// department code.

#include "results/ResultsFixture.h"
#include "support/Signature.h"

#include "components/LabResultViewer.h"
#include "platform/ui/FlexGrid.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

namespace {

class ViewerRecorder : public LabResultViewer
{
public:
    void Show_Results() override
    {
        ++calls;
        seen = {CSNumber, RequestNum, AutoPrint ? QStringLiteral("1") : QStringLiteral("0"), UserID};
    }
    int calls = 0;
    QStringList seen;
};

class CombinedResultsTest : public ResultsTest
{
protected:
    CombinedResultsTest()
    {
        tab.hasNurseRight = [this](const QString &) { return granted; };
    }

    /// One row of the combined list: the request, its department code and
    /// the echo classification of column 10.
    void row(const QString &request, const QString &code, const QString &echo = {})
    {
        tab.mshResults->setCols(11);
        fillRow(tab.mshResults, {request, QStringLiteral("EXAM"), QStringLiteral("12/04/2026"), QString(),
                                 QStringLiteral("NAKAMURA"), QStringLiteral("HELEN"), QString(), code, QString(), echo});
    }

    ResultsTab tab;
    bool granted = true;
};

TEST_F(CombinedResultsTest, DispatchByDepartmentAndFormType)
{
    struct Case
    {
        const char *client;
        const char *idNum;
        const char *request;
        const char *code;
        const char *formType; // "" leaves the logbook as it is
        const char *echo;
        std::vector<const char *> shown; // file|caption
    };
    const Case cases[] = {
        {"", "2610439", "XR26110088", "XR", "", "", {"RadioResult.Rpt|Xray Result"}},
        {"", "2610439", "CT26120004", "CT", "", "", {"RadioResult.Rpt|CTSCAN Result"}},
        {"", "2610439", "XR26110088", "xr", "", "", {}},
        {"", "2610439", "XR26110088", "XR ", "", "", {}},
        {"", "2610514", "HS26120011", "HS", "A", "A", {"Exam_2DEcho_Adult.rpt|Echocardiographic Report"}},
        {"", "2610514", "HS26120011", "HS", "A", "", {}},
        {"", "2610514", "HS26120011", "HS", "a", "A", {}},
        {"", "2610514", "HS26120011", "HS", "D", "",
         {"ArterialLower.rpt|Arterial Lower Evaluation", "ArterialLower2.rpt|Arterial Duplex Scan"}},
        {"VOTA", "2610514", "HS26120011", "HS", "G", "", {"RenalArtery1.rpt|Renal Artery Duplex Scan"}},
        {"", "2610514", "HS26120011", "HS", "G", "", {"RenalArtery.rpt|Renal Artery Duplex Scan"}},
        // No form type: the package's members.
        {"", "2610514", "HS26120020", "HS", "", "",
         {"ArterialLower.rpt|Arterial Lower Evaluation", "ArterialLower2.rpt|Arterial Duplex Scan",
          "VenousUpper.rpt|Venous Upper Examination"}},
    };
    for (const bool locked : {false, true}) {
        setting(QStringLiteral("NurseDisablePrintAllResults"), locked ? QStringLiteral("1") : QStringLiteral("0"));
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(c.client), QLatin1String(c.request),
                                                           QLatin1String(c.code), QLatin1String(c.formType))
                             .toStdString());
            modStart::ClientName = QLatin1String(c.client);
            if (*c.formType)
                db.exec(QStringLiteral("UPDATE CARDIO..tbHrtLogBook SET FormType = ? WHERE RequestNum = ?"),
                        {QLatin1String(c.formType), QLatin1String(c.request)});
            tab.setPatient(patient(QLatin1String(c.idNum)));
            row(QLatin1String(c.request), QLatin1String(c.code), QLatin1String(c.echo));
            QList<ShownReport> shown;
            for (size_t i = 0; i < c.shown.size(); ++i)
                expectViewer(shown);
            tab.cmdViewRes->click();
            ASSERT_EQ(shown.size(), int(c.shown.size()));
            for (int i = 0; i < shown.size(); ++i) {
                const QStringList expected = QString::fromLatin1(c.shown[size_t(i)]).split(u'|');
                EXPECT_EQ(shown[i].file, expected[0]);
                EXPECT_EQ(shown[i].caption, expected[1]);
                EXPECT_EQ(shown[i].locked, locked);
            }
        }
    }
}

// The combined list shown again (she comes back to the tab) while she has
// KUB (XR26110088) chosen by a click: it stays chosen and highlighted
// wherever it now stands, and a double-click's action opens KUB's result;
// gone from the list, nothing is chosen or highlighted and nothing opens.
TEST_F(CombinedResultsTest, TheListShownAgainKeepsHerResultOrChoosesNone)
{
    const QString hers = QStringLiteral("XR26110088");
    const auto xray = [this](const QString &number, const QString &resultDate) {
        db.insert(QStringLiteral("RADIOLOGY..tbXRResult"),
                  QVariantMap{{QStringLiteral("Requestnum"), number}, {QStringLiteral("IDNum"), QStringLiteral("2610439")},
                              {QStringLiteral("ExamName"), QStringLiteral("CHEST PA")},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 07:00:00")},
                              {QStringLiteral("ResultDate"), resultDate},
                              {QStringLiteral("RadiologistID"), QStringLiteral("D0120")}});
    };
    struct Case
    {
        const char *name;
        const char *change;
        int moved; // rows hers moves by; 0 with `gone`
        bool gone;
    };
    const Case cases[] = {
        {"same rows", "", 0, false},
        {"a result added above hers", "", 1, false},
        {"the result above hers gone",
         "UPDATE RADIOLOGY..tbXRResult SET IDNum = 'ELSEWHERE' WHERE Requestnum = 'XR26129001'", -1, false},
        {"hers gone", "UPDATE RADIOLOGY..tbXRResult SET IDNum = 'ELSEWHERE' WHERE Requestnum = 'XR26110088'", 0, true},
    };
    modStart::ResultsOnePlace = true;
    db.exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET ResultDate = '2026-12-12 09:00:00' WHERE Requestnum = ?"), {hers});
    xray(QStringLiteral("XR26129001"), QStringLiteral("2026-12-12 10:00:00"));
    tab.setPatient(patient(QStringLiteral("2610439")));
    tab.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tab.Shown();
        ui::FlexGrid &grid = *tab.mshResults;
        const int before = grid.rowOfKey(hers + u'\t' + QStringLiteral("XR") + u'\t');
        ASSERT_GT(before, 1) << "a result stands above hers";
        QTest::mouseClick(grid.inputWidget(before), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(before, 2));
        ASSERT_EQ(grid.chosenRow(), before);
        if (QLatin1String(c.name) == QLatin1String("a result added above hers"))
            xray(QStringLiteral("XR26129003"), QStringLiteral("2026-12-12 11:00:00"));
        else if (*c.change)
            db.exec(QString::fromLatin1(c.change));
        tab.Shown();
        const int row = c.gone ? -1 : before + c.moved;
        EXPECT_EQ(grid.chosenRow(), row);
        QList<int> highlighted;
        // The list highlights her cell (no whole-row selection here).
        for (const QModelIndex &index : grid.view()->selectionModel()->selectedIndexes())
            if (!highlighted.contains(index.row() + 1))
                highlighted << index.row() + 1; // the view holds no header row
        EXPECT_EQ(highlighted, c.gone ? QList<int>{} : QList<int>{row});
        if (!c.gone)
            EXPECT_EQ(grid.TextMatrix(row, 1), hers);
        QList<ShownReport> shown;
        if (!c.gone)
            expectViewer(shown);
        tab.mshResults_DblClick();
        EXPECT_EQ(shown.size(), c.gone ? 0 : 1);
        if (!c.gone && !shown.isEmpty())
            EXPECT_EQ(shown[0].caption, QStringLiteral("Xray Result"));
        db.exec(QStringLiteral("DELETE FROM RADIOLOGY..tbXRResult WHERE Requestnum = 'XR26129003'"));
        db.exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET IDNum = '2610439' WHERE IDNum = 'ELSEWHERE'"));
    }
}

TEST_F(CombinedResultsTest, HemodynamicTakesTheChosenRequestsDoctors)
{
    db.exec(QStringLiteral("UPDATE CARDIO..tbHrtLogBook SET FormType = 'J' WHERE RequestNum = 'HS26120014'"));
    tab.setPatient(patient(QStringLiteral("2610514")));
    row(QStringLiteral("HS26120014"), QStringLiteral("HS"));
    QList<ShownReport> shown;
    expectViewer(shown);
    tab.mshResults_DblClick();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].values,
              (QStringList{QStringLiteral("HS26120014"), QStringLiteral("O'BRIEN, MARGARET ROSE"),
                           QStringLiteral("CASTELLANO, RUTH ELENA"), QStringLiteral("CASTELLANO, RUTH ELENA")}));
}

TEST_F(CombinedResultsTest, ImagingWithoutThePrintRightShowsButDoesNotPrint)
{
    granted = false;
    tab.setPatient(patient(QStringLiteral("2610439")));
    row(QStringLiteral("XR26110088"), QStringLiteral("XR"));
    bool printAllowed = true;
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) { printAllowed = modStart::AllowReportPrint; });
    tab.cmdViewRes->click();
    EXPECT_FALSE(printAllowed);
}

TEST_F(CombinedResultsTest, LaboratoryRowOpensItsOwnResult)
{
    auto viewer = std::make_shared<ViewerRecorder>();
    modStart::LabResultViewerObject = viewer;
    tab.setPatient(patient());
    row(QStringLiteral(" LB26110102 "), QStringLiteral("LB"));

    tab.cmdViewRes->click();
    ASSERT_EQ(viewer->calls, 1);
    EXPECT_EQ(viewer->seen, (QStringList{QString(), QStringLiteral("LB26110102"), QStringLiteral("0"), QString()}));
    EXPECT_EQ(db.count(QStringLiteral("STATION..TBVIEWRESULTHISTORY")), 0);

    modStart::ClientName = QStringLiteral("BDN");
    std::optional<testsupport::Signature> signature{std::in_place, std::nullopt};
    tab.cmdViewRes->click();
    EXPECT_EQ(signature->showings(), 1);
    EXPECT_EQ(viewer->calls, 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..TBVIEWRESULTHISTORY")), 0);

    signature.reset();
    signature.emplace(modUserChecks::Signer{QStringLiteral("10233"), {}, {}});
    tab.cmdViewRes->click();
    ASSERT_EQ(viewer->calls, 2);
    EXPECT_EQ(viewer->seen[3], QStringLiteral("10233"));
    const db::Recordset log = db.rows(QStringLiteral("STATION..TBVIEWRESULTHISTORY"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.value(0, 1).toString(), QStringLiteral("LB26110102"));
    EXPECT_EQ(log.value(0, 2).toString(), QStringLiteral("Per exam"));
    EXPECT_EQ(log.value(0, 6).toString(), QStringLiteral("2610424"));
}

} // namespace

namespace {

TEST_F(CombinedResultsTest, TheListCarriesEachDepartmentsCodeAndTheEchoClassification)
{
    // As the workspace fills it: the procedure's rows bound to the grid.
    for (const char *idNum : {"2610439", "2610514", "2610424"}) {
        const db::Recordset rows =
            db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetResults"), {QLatin1String(idNum)});
        tab.mshResults->setDataSource(rows);
        for (int r = 1; r < tab.mshResults->Rows(); ++r) {
            const QString req = tab.mshResults->TextMatrix(r, 1);
            const QString code = tab.mshResults->TextMatrix(r, 8);
            SCOPED_TRACE(req.toStdString());
            EXPECT_EQ(code, req.left(2)) << "the request's department";
            EXPECT_EQ(tab.mshResults->TextMatrix(r, 10),
                      req == QLatin1String("HS26120011")   ? QStringLiteral("A")
                      : req == QLatin1String("HS26110041") ? QStringLiteral("B")
                                                           : QString());
        }
    }
    // The package's members are listed under the package only.
    const db::Recordset heart =
        db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetResults"), {QStringLiteral("2610514")});
    QStringList requests;
    for (int i = 0; i < heart.recordCount(); ++i)
        requests << heart.value(i, 0).toString();
    EXPECT_TRUE(requests.contains(QStringLiteral("HS26120020")));
    EXPECT_FALSE(requests.contains(QStringLiteral("HS26120021")));

    // The echo row opens the adult echo report from the list itself.
    tab.setPatient(patient(QStringLiteral("2610514")));
    tab.mshResults->setDataSource(heart);
    for (int r = 1; r < tab.mshResults->Rows(); ++r) {
        if (tab.mshResults->TextMatrix(r, 1) == QLatin1String("HS26120011"))
            tab.mshResults->setRow(r);
    }
    QList<ShownReport> shown;
    expectViewer(shown);
    tab.cmdViewRes->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].file, QStringLiteral("Exam_2DEcho_Adult.rpt"));
}

} // namespace
