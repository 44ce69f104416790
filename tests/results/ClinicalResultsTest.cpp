// The heart-station list's double-click: the measurements of an ECG or a
// spirometry staged, with the patient's details, for the heart station.

#include "ResultsFixture.h"

#include <QLabel>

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
    db.exec(QStringLiteral("DROP TABLE STATION..tbNurseECGRep"));
    ResultsTab tab;
    tab.setPatient(patient());
    tab.Get_HeartResults();
    clickRequest(tab, QStringLiteral("HS26110040"));
    script.answer(ui::vbOK);
    tab.mshflexHeart_DblClick();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
    EXPECT_TRUE(script.shown()[0].text.endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_TRUE(tab.cmdExitResultE[1]->isEnabled());
}

} // namespace
