// The heart-station, rehabilitation, pulmonary, neurology and blood-glucose
// lists as the nurse sees them, and the heart-station list's double-click:
// the measurements of an ECG or a spirometry staged, with the patient's
// details, for the heart station.

#include "ResultsFixture.h"

#include "platform/ui/RichTextBox.h"
#include "startup/modStartErrors.h"
#include "support/SaveFaults.h"

#include <QLabel>
#include <QGroupBox>
#include <QPlainTextEdit>

#include <functional>

namespace {

class HeartStagingTest : public ResultsTest
{
protected:
    /// The row of `req` in the loaded heart list, clicked as the nurse would.
    static int clickRequest(ResultsTab &tab, const QString &req)
    {
        for (int row = 1; row < tab.mshflexHeart->Rows(); ++row) {
            if (tab.mshflexHeart->TextMatrix(row, 1) == req) {
                tab.mshflexHeart->setRow(row);
                tab.mshflexHeart_Click();
                return row;
            }
        }
        return -1;
    }

    QStringList staged(const QString &table)
    {
        const db::Recordset rows = db.rows(table);
        QStringList values;
        if (rows.recordCount() != 1)
            return values;
        for (int i = 0; i < rows.fieldCount(); ++i)
            values << rows.value(0, i).toString();
        return values;
    }
};

TEST_F(HeartStagingTest, EcgAndSpirometryStageTheirValuesInOrder)
{
    ResultsTab tab;
    tab.setPatient(patient());
    tab.Get_HeartResults();
    const int ecg = clickRequest(tab, QStringLiteral("HS26110040"));
    ASSERT_GT(ecg, 0);
    const QString attending = tab.lblHEart[10]->text();
    const QString cardiologist = tab.lblHEart[11]->text();
    EXPECT_FALSE(cardiologist.isEmpty());
    tab.mshflexHeart_DblClick();
    EXPECT_TRUE(script.shown().isEmpty());
    // Readings keep their trailing blank; the blood pressure not taken is
    // one blank. The name with its apostrophe arrives whole.
    EXPECT_EQ(staged(QStringLiteral("STATION..tbNurseECGRep")),
              (QStringList{QStringLiteral("SINUS "), QStringLiteral("108 "), QStringLiteral("108 "),
                           QStringLiteral("NORMAL "), QStringLiteral("0.16 "), QStringLiteral("0.08 "),
                           QStringLiteral("ISOELECTRIC "), QStringLiteral("UPRIGHT "), QStringLiteral("0.36 "),
                           QStringLiteral("SINUS TACHYCARDIA "), QStringLiteral("O'BRIEN, MARGARET ROSE"),
                           QStringLiteral("2610424"), QStringLiteral("61"), tab.mshflexHeart->TextMatrix(ecg, 4),
                           QStringLiteral("08:30 "), QStringLiteral("412"), attending, cardiologist,
                           QStringLiteral("D0120 "), QStringLiteral(" "), QStringLiteral("72 ")}));
    // A second staging replaces the admission's row.
    tab.mshflexHeart_DblClick();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseECGRep")), 1);

    const int spirometry = clickRequest(tab, QStringLiteral("HS26110041"));
    ASSERT_GT(spirometry, 0);
    tab.mshflexHeart_DblClick();
    EXPECT_EQ(staged(QStringLiteral("STATION..tbNursePulmoRep")),
              (QStringList{QStringLiteral("O'BRIEN, MARGARET ROSE"), QStringLiteral("61"), QStringLiteral("B"),
                           QStringLiteral("412"), QStringLiteral("F"), attending, QStringLiteral("09:20 "),
                           QStringLiteral("158 "), tab.mshflexHeart->TextMatrix(spirometry, 4),
                           QStringLiteral("FVC 78% PREDICTED, FEV1/FVC 0.84 "), cardiologist,
                           QStringLiteral("2610424")}));
}

TEST_F(HeartStagingTest, OnlyAnEcgOrPulmonaryRowWithAReadingStages)
{
    const struct
    {
        const char *client;
        const char *kind; // written over column 8 after the load; null keeps it
        bool stages;
    } cases[] = {
        {"", nullptr, true},
        {"", " E ", true},
        {"", "e", false},
        {"", "X", false},
        {"ZORV", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.client) + "/" + (c.kind ? c.kind : "-"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseECGRep"));
        modStart::ClientName = QLatin1String(c.client);
        ResultsTab tab;
        tab.setPatient(patient());
        tab.Get_HeartResults();
        const int row = clickRequest(tab, QStringLiteral("HS26110040"));
        ASSERT_GT(row, 0);
        if (c.kind)
            tab.mshflexHeart->setTextMatrix(row, 8, QLatin1String(c.kind));
        tab.mshflexHeart_DblClick();
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseECGRep")), c.stages ? 1 : 0);
    }

    // An ECG the heart station has no reading for stages nothing.
    modStart::ClientName.clear();
    db.exec(QStringLiteral("DELETE FROM CARDIO..tbHrtECGResult"));
    ResultsTab tab;
    tab.setPatient(patient());
    tab.Get_HeartResults();
    clickRequest(tab, QStringLiteral("HS26110040"));
    tab.mshflexHeart_DblClick();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseECGRep")), 0);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(HeartStagingTest, AFailedStagingIsReportedAndTheTabGoesOn)
{
    // The program's error boundary tells the nurse.
    modStart::InstallErrorReporter();
    db.exec(QStringLiteral("DROP TABLE STATION..tbNurseECGRep"));
    ResultsTab tab;
    tab.setPatient(patient());
    tab.Get_HeartResults();
    clickRequest(tab, QStringLiteral("HS26110040"));
    script.answer(ui::vbOK);
    emit tab.mshflexHeart->DblClick();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
    EXPECT_TRUE(script.shown()[0].text.endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_TRUE(tab.cmdExitResultE[1]->isEnabled());
}

// An ECG's or a spirometry's row staged for the heart station's printout
// while the database fails under the staging, each fault at each statement:
// the admission's earlier row replaced once, or nothing staged and the nurse
// told so, the result still there to double-click again.
TEST_F(HeartStagingTest, EachFaultAtEachStatementOfAHeartResultsStagingIsToldAsItEndedAndStagedOnce)
{
    modStart::InstallErrorReporter();
    const struct
    {
        const char *name;
        const char *request;
        const char *table;
    } cases[] = {{"ECG staged for its printout", "HS26110040", "STATION..tbNurseECGRep"},
                 {"Spirometry staged for its printout", "HS26110041", "STATION..tbNursePulmoRep"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QLatin1String(c.table);
        ResultsTab tab;
        tab.setPatient(patient());
        tab.Get_HeartResults();
        testsupport::SaveSweepKind kind;
        kind.name = QLatin1String(c.name);
        // Each double-click stages the row anew: each step starts from none.
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("DELETE FROM %1").arg(table));
            step();
        };
        // A staging that lands says nothing; one she was told about leaves
        // the result hers to double-click again.
        bool told = false;
        kind.fill = [&] { ASSERT_GT(clickRequest(tab, QLatin1String(c.request)), 0); };
        kind.clickSave = [&] {
            told = false;
            emit tab.mshflexHeart->DblClick();
        };
        kind.answer = [&](const ui::ShownDialog &) {
            told = true;
            return 0;
        };
        kind.written = [&] { return db.count(table); };
        kind.typingKept = [&] { return told; };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }
}

TEST_F(ResultsTest, EachClinicalListByResultsNoneAndAnEmptyFirstNumber)
{
    using Details = std::function<QStringList(ResultsTab &)>;
    using Fill = std::function<void(ResultsTab &)>;
    const auto labels = [](QMap<int, QLabel *> &array, int first, int last) {
        QStringList texts;
        for (int i = first; i <= last; ++i)
            texts << array[i]->text();
        return texts;
    };
    struct Case
    {
        const char *name;
        void (ResultsTab::*load)();
        ui::FlexGrid *ResultsTab::*grid;
        const char *idNum; // as the workspace hands it over
        int results;
        int cols;
        // A cell that a null field leaves empty, and a filled one beside it.
        int nullRow, nullCol, filledCol;
        const char *filled;
        // A result whose number (column 1) is empty, answered first.
        const char *emptyNumber;
        Details details; // the details of the row last clicked
        Fill clickedEarlier;
    };
    const Case cases[] = {
        {"heart", &ResultsTab::Get_HeartResults, &ResultsTab::mshflexHeart, "2610424", 2, 11, 2, 5, 8, "R",
         "INSERT INTO CARDIO..tbHrtLogBook (RequestNum, IDNum, ExamID, RequestDate, ReaderID) "
         "VALUES ('', '2610424', 'H001', '2026-11-01 08:00:00', 'E')",
         [&](ResultsTab &tab) { return labels(tab.lblHEart, 6, 11); },
         [](ResultsTab &tab) {
             for (int i = 6; i <= 11; ++i)
                 tab.lblHEart[i]->setText(QStringLiteral("earlier"));
         }},
        {"rehabilitation", &ResultsTab::Get_PTResults, &ResultsTab::mshflexPT, "2610439", 2, 8, 2, 6, 5,
         "Walked 30 m with a walker.",
         "INSERT INTO STATION..tbPTResult (RefNum, RequestNum, IDNum, ExamName, ResultDate) "
         "VALUES (NULL, 'PT26110001', '2610439', 'GAIT ASSESSMENT', '2026-11-01 08:00:00')",
         [](ResultsTab &tab) {
             return QStringList{tab.txtPT[0]->toPlainText(), tab.txtPT[1]->toPlainText(), tab.txtPT[2]->toPlainText()};
         },
         [](ResultsTab &tab) {
             for (QPlainTextEdit *box : tab.txtPT)
                 box->setPlainText(QStringLiteral("earlier"));
         }},
        {"pulmonary", &ResultsTab::LoadPulmoResults, &ResultsTab::mshflexPulmo, "2610439", 2, 10, 2, 8, 2, "SPIROMETRY",
         "INSERT INTO STATION..tbPulmoResult (RequestNum, IDNum, ExamName, TransDate) "
         "VALUES ('', '2610439', 'PEAK FLOW', '2026-11-01 08:00:00')",
         [&](ResultsTab &tab) { return labels(tab.lblPulmoInfo, 5, 9) << tab.txtPulmoInterpretation->toPlainText(); },
         [](ResultsTab &tab) {
             for (int i = 5; i <= 9; ++i)
                 tab.lblPulmoInfo[i]->setText(QStringLiteral("earlier"));
             tab.txtPulmoInterpretation->setText(QStringLiteral("earlier"));
         }},
        {"neurology", &ResultsTab::LoadNeuroResults, &ResultsTab::mshflexNeuro, "2610439", 2, 8, 2, 4, 7, "NCV-2612-007",
         "INSERT INTO STATION..tbNeuroResult (Code, Description, RequestDate, RequestNum, IDNum, Section) "
         "VALUES (NULL, 'EMG', '2026-11-01 08:00:00', 'NE26110001', '2610439', 'B')",
         [](ResultsTab &) { return QStringList{}; }, [](ResultsTab &) {}},
        // The blood-glucose list trims the admission number it is given.
        {"glucose", &ResultsTab::LoadCBGResults, &ResultsTab::mshCBG, " 2610424 ", 3, 14, 3, 10, 4, "8.4",
         "INSERT INTO STATION..tbglucoseResult (IDNo, RefNo, TestDate, Result) "
         "VALUES ('2610424', '', '2026-11-01 06:00:00', '7.0')",
         [](ResultsTab &) { return QStringList{}; }, [](ResultsTab &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResultsTab tab;
        ui::FlexGrid *grid = tab.*c.grid;

        // Results: one row each, in order; a null field is an empty cell;
        // the details of an earlier click are emptied.
        tab.setPatient(patient(QLatin1String(c.idNum)));
        c.clickedEarlier(tab);
        (tab.*c.load)();
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(grid->Cols(), c.cols);
        ASSERT_EQ(grid->Rows(), c.results + 1);
        EXPECT_TRUE(grid->isEnabled());
        EXPECT_TRUE(grid->TextMatrix(c.nullRow, c.nullCol).isEmpty());
        EXPECT_EQ(grid->TextMatrix(c.nullRow, c.filledCol), QLatin1String(c.filled));
        for (const QString &detail : c.details(tab))
            EXPECT_TRUE(detail.isEmpty()) << detail.toStdString();

        // A result without its number is a row of its own, not written over.
        db.exec(QLatin1String(c.emptyNumber));
        (tab.*c.load)();
        ASSERT_EQ(grid->Rows(), c.results + 2);
        EXPECT_TRUE(grid->TextMatrix(1, 1).isEmpty());
        EXPECT_FALSE(grid->TextMatrix(2, 1).isEmpty());
        EXPECT_FALSE(grid->TextMatrix(1, 2).isEmpty() && grid->TextMatrix(1, 3).isEmpty());

        // None: the header and one empty, disabled row.
        c.clickedEarlier(tab);
        tab.setPatient(patient(QStringLiteral("2610999")));
        (tab.*c.load)();
        EXPECT_EQ(grid->Rows(), 2);
        EXPECT_FALSE(grid->isEnabled());
        for (int col = 1; col < grid->Cols(); ++col)
            EXPECT_TRUE(grid->TextMatrix(1, col).isEmpty());
        for (const QString &detail : c.details(tab))
            EXPECT_TRUE(detail.isEmpty()) << detail.toStdString();
        EXPECT_TRUE(script.shown().isEmpty());
    }
}

TEST_F(ResultsTest, ViewButtonsOfTheClinicalListsFollowClicksAndLoads)
{
    ResultsTab tab;
    tab.setPatient(patient(QStringLiteral("2610439")));
    // Neurology: a click enables View, a load with results keeps it, a load
    // without disables it.
    tab.LoadNeuroResults();
    EXPECT_FALSE(tab.cmdNeuro[1]->isEnabled());
    tab.mshflexNeuro->setRow(2);
    tab.mshflexNeuro_Click();
    EXPECT_TRUE(tab.cmdNeuro[1]->isEnabled());
    tab.LoadNeuroResults();
    EXPECT_TRUE(tab.cmdNeuro[1]->isEnabled());
    tab.setPatient(patient(QStringLiteral("2610999")));
    tab.LoadNeuroResults();
    EXPECT_FALSE(tab.cmdNeuro[1]->isEnabled());

    // Heart station: a load empties the details but leaves View as it was.
    tab.setPatient(patient(QStringLiteral("2610514")));
    tab.Get_HeartResults();
    EXPECT_FALSE(tab.cmdExitResultE[1]->isEnabled());
    tab.mshflexHeart->setRow(1);
    tab.mshflexHeart_Click();
    EXPECT_EQ(tab.lblHEart[0]->text(), QStringLiteral("Request No."));
    EXPECT_EQ(tab.lblHEart[6]->text(), QStringLiteral("HS26120011"));
    EXPECT_EQ(tab.lblHEart[7]->text(), tab.mshflexHeart->TextMatrix(1, 3));
    EXPECT_EQ(tab.lblHEart[9]->text(), tab.mshflexHeart->TextMatrix(1, 2));
    EXPECT_EQ(tab.lblHEart[6]->parentWidget(), static_cast<QWidget *>(tab.fraHeart));
    tab.Get_HeartResults();
    EXPECT_TRUE(tab.cmdExitResultE[1]->isEnabled());
    EXPECT_TRUE(tab.lblHEart[6]->text().isEmpty());

    // Blood glucose: a click enables print and edit; a load by selection
    // leaves them, Refresh List disables them.
    tab.setPatient(patient(QStringLiteral("2610424")));
    tab.LoadCBGResults();
    tab.mshCBG->setRow(1);
    tab.mshCBG_Click();
    tab.LoadCBGResults();
    EXPECT_TRUE(tab.cmdPrint->isEnabled() && tab.cmdCBG[3]->isEnabled());
    tab.cmdCBG[2]->click();
    EXPECT_FALSE(tab.cmdPrint->isEnabled() || tab.cmdCBG[3]->isEnabled());
    EXPECT_FALSE(tab.cmdCBG[0]->isVisibleTo(&tab) || tab.cmdCBG[1]->isVisibleTo(&tab));
}

} // namespace
