// The results tab's buttons that leave it for a report or the laboratory
// viewer: the heart station's report choice and its packages, the laboratory
// viewer's settings and the tabular report, and the glucose, neurology and
// pulmonary printouts.

#include "results/ResultsFixture.h"
#include "support/Signature.h"
#include "support/CutText.h"
#include "support/Settle.h"
#include "support/FaultAtStatement.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "components/LabResultViewer.h"
#include "records/frmCBGResult.h"
#include "platform/ui/RichTextBox.h"
#include "results/frmSelectLabExam.h"
#include "platform/report/ReportDefinition.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace {

// ---- The heart station

struct HeartCase
{
    // Put into modStart::ClientName for the case. An empty text takes the reports that belong to
    // no particular hospital.
    const char *client;
    // Written to the CardioUseGAXFormat setting. It can change the report independently of the
    // client name.
    bool gaxSetting;
    // Goes into column 9 of the clicked row and selects the report family. The match is by case,
    // as the lower-case "a" in the table shows.
    const char *letter;
    // Goes into column 10 and separates the layouts of letter "A". The cases of other letters
    // leave it empty.
    const char *echo;
    /// Each report shown: "file|caption|values", values one of req (the
    /// request alone), co (name, address, request), echo (the fifteen-value
    /// list) or hemo (request, patient, two doctors).
    std::vector<const char *> shown;
};

// Keeps the report table short: a case names a kind of value list, and expectedValues spells it
// out for the request at hand. clickHeartRow brings the tab to the state in which its print button
// can be pressed.
class HeartPrintingTest : public ResultsTest
{
protected:
    // A kind that is not recognised falls through to the request alone, so a misspelt kind in a
    // table behaves like "req".
    QStringList expectedValues(const QString &kind, const QString &req) const
    {
        if (kind == QLatin1String("co"))
            return {modStart::CompanyName, modStart::CompanyAddress, req};
        // The request stands second and again last among the fifteen values, and the empty entries
        // hold their places, so dropping one would shift what follows it.
        if (kind == QLatin1String("echo"))
            return {modStart::CompanyAddress, req, QStringLiteral("O'BRIEN, MARGARET ROSE"),
                    QStringLiteral("7 Perez Boulevard, Dagupan City"), QStringLiteral("61"), QStringLiteral("F"),
                    QStringLiteral("JESSOP, ROBERT NEIL"), {}, {}, {}, {}, QStringLiteral("412"), {}, {}, req};
        if (kind == QLatin1String("hemo"))
            return {req, QStringLiteral("O'BRIEN, MARGARET ROSE"), QStringLiteral("JESSOP, ROBERT NEIL"),
                    QStringLiteral("VALDEZ, CARMEN")};
        return {req};
    }

    /// The heart grid with one clicked row of the letter and classification.
    void clickHeartRow(ResultsTab &tab, const QString &req, const QString &letter, const QString &echo)
    {
        // The cells fill columns 1 to 10 in this order, which puts the letter in column 9 and the
        // echo layout in column 10. The click handler then takes the row over into the tab.
        fillRow(tab.mshflexHeart, {req, QStringLiteral("2D ECHO"), QStringLiteral("12/04/2026"),
                                   QStringLiteral("12/04/2026"), QStringLiteral("F"), QStringLiteral("JESSOP, ROBERT NEIL"),
                                   QStringLiteral("VALDEZ, CARMEN"), QStringLiteral("D0101"), letter, echo});
        tab.mshflexHeart_Click();
    }
};

TEST_F(HeartPrintingTest, ReportChoiceByLetterHospitalAndLayout)
{
    const QString req = QStringLiteral("HS26120011");
    // A case reads client, setting, letter, echo layout, then the reports in the order they must
    // open. For example, letter "A" with layout "B" gives the Pedia file with the request alone,
    // but for one client the Adult file with all fifteen values. An empty list means that the
    // button opens nothing.
    const QList<HeartCase> cases{
        {"", false, "A", "A", {"Exam_2DEcho_Adult.rpt|Echocardiographic Report|echo"}},
        {"", false, "A", "B", {"Exam_2DEcho_Pedia.rpt|Echocardiographic Report|req"}},
        {"", false, "A", "", {}},
        {"VOTA", false, "A", "B", {"Exam_2DEcho_Adult.rpt|Echocardiographic Report|echo"}},
        {"TIRSO", false, "A", "A", {"Result_SorvenEchoDopplerColor.rpt|Echo Doppler Color Report|req"}},
        {"GAX", false, "A", "B", {"Exam_2DEcho_Pedia.rpt|Echocardiographic Report|req"}},
        {"", true, "B", "", {"BrachialIndex.rpt|Ankle/Brachial|req"}},
        {"", false, "B", "", {"AbdominalAorta2.rpt|Abdominal Aorta Examination|req"}},
        {"VOTA", false, "C", "",
         {"Carotid.rpt|Carotid Examination|co", "Carotid2.rpt|Carotid Examination|req"}},
        {"", false, "C", "", {"Carotid.rpt|Carotid Examination|co"}},
        {"GAX", false, "D", "", {"ArterialLower.rpt|Arterial|co"}},
        {"", false, "D", "",
         {"ArterialLower.rpt|Arterial Lower Evaluation|co", "ArterialLower2.rpt|Arterial Duplex Scan|req"}},
        {"TIRSO", false, "D", "", {"Result_SorvenCarotidDS.rpt|Carotid Examination|co"}},
        {"", false, "E", "",
         {"ArterialUpper.rpt|Arterial Evaluation|req", "ArterialUpper2.rpt|Arterial Duplex Scan|req"}},
        {"VOTA", true, "F", "",
         {"Carotid.rpt|Carotid Examination|co", "Carotid2.rpt|Carotid Examination|req"}},
        {"TIRSO", false, "F", "", {"Result_SorvenRenalArtery.rpt|Renal Artery|req"}},
        {"", true, "F", "", {"Holter.rpt|Holter Monitor|req"}},
        {"VOTA", false, "G", "", {"RenalArtery.rpt|Renal Artery Duplex Scan|co"}},
        {"TIRSO", false, "G", "", {"Result_SorvenTCD.rpt|TCD |req"}},
        {"", false, "G", "", {"RenalArtery.rpt|Renal Artery Duplex Scan|co"}},
        {"", false, "J", "", {"Exam_Hemodynamic.rpt|Hemodynamic Cardiovascular Laboratory|hemo"}},
        {"TIRSO", false, "L", "", {"VenousLower.rpt|VenousLower|co"}},
        {"TIRSO", true, "L", "",
         {"Result_SorvenLowerExtremities.rpt|PERIPHERAL ARTERIAL DUPLEX SCAN|req",
          "Result_SorvenUpperExtremities.rpt|PERIPHERAL ARTERIAL DUPLEX SCAN|req"}},
        {"GAX", false, "L", "", {"24HourHolter.rpt|Ambulatory Blood Pressure|req"}},
        {"", false, "N", "",
         {"dobustresstest.rpt|Treadmill Examination|co", "dobustresstest2.rpt|Treadmill Examination|co"}},
        {"", false, "O", "", {}},
        {"", false, "P", "", {}},
        {"TIRSO", false, "P", "", {"Result_sorvenBruce.rpt|Threadmill Exercise Test|req"}},
        {"", true, "P", "", {"ExerciseTestingKattus.rpt|Exercise Testing (Kattus)|req"}},
        {"", false, "R", "", {"ExamTreadmill.rpt|Treadmill Examination|co"}},
        {"GAX", true, "T", "", {"ExamTreadmill.rpt|Treadmill Examination|co"}},
        {"", true, "V", "", {"VenousLower.rpt|Venous Lower|co", "ArterialLower.rpt|Arterial Lower|co"}},
        {"", false, "V", "", {}},
        {"", false, "a", "A", {}},
        {"", false, "Z", "", {}},
    };
    // The stress test of the demo request was done on protocol "1".
    db.exec(QStringLiteral("UPDATE CARDIO..tbHrt_ExamStressTestResult SET RequestNum = ?"), {req});
    // The whole table runs twice, once with the hospital's print lock off and once with it on. The
    // lock must change the viewer's locked flag and nothing about which reports appear.
    for (const bool locked : {false, true}) {
        setting(QStringLiteral("NurseDisablePrintAllResults"), locked ? QStringLiteral("1") : QStringLiteral("0"));
        for (const HeartCase &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4/%5")
                             .arg(QLatin1String(c.client))
                             .arg(c.gaxSetting)
                             .arg(QLatin1String(c.letter), QLatin1String(c.echo))
                             .arg(locked)
                             .toStdString());
            // Client name and setting are in place before the tab is built, so it does not matter
            // whether the tab reads them on creation or on the click.
            modStart::ClientName = QLatin1String(c.client);
            setting(QStringLiteral("CardioUseGAXFormat"), c.gaxSetting ? QStringLiteral("1") : QStringLiteral("0"));
            ResultsTab tab;
            tab.setPatient(patient());
            // The request is given with blanks around it while the expected values use it without,
            // so the tab has to trim it before handing it to a report.
            clickHeartRow(tab, QStringLiteral(" HS26120011 "), QLatin1String(c.letter), QLatin1String(c.echo));
            QList<ShownReport> shown;
            // One expectation is queued for each report before the click, since the viewers open
            // while click() is running. Each one adds what it saw to shown.
            for (size_t i = 0; i < c.shown.size(); ++i)
                expectViewer(shown);
            tab.cmdExitResultE[1]->click();
            // Fatal because the loop below indexes the expected reports by the same counter. For a
            // case without reports both sizes are zero.
            ASSERT_EQ(shown.size(), int(c.shown.size()));
            for (int i = 0; i < shown.size(); ++i) {
                // Splits into file, caption and kind of values. The parts are compared untrimmed,
                // which matters for the caption "TCD " with its trailing blank.
                const QStringList expected = QString::fromLatin1(c.shown[size_t(i)]).split(u'|');
                EXPECT_EQ(shown[i].file, expected[0]);
                EXPECT_EQ(shown[i].caption, expected[1]);
                EXPECT_EQ(shown[i].values, expectedValues(expected[2], req));
                // Every heart-station report follows the hospital's lock,
                // the carotid and renal reports of VOTA and TIRSO too.
                EXPECT_EQ(shown[i].locked, locked);
            }
            // The button goes off after each press, also when no report belonged to the letter. A
            // row has to be clicked again before the next print.
            EXPECT_FALSE(tab.cmdExitResultE[1]->isEnabled());
        }
    }
}

TEST_F(HeartPrintingTest, HeartListOneRowPerResultAndTheLettersOutsideZorv)
{
    // The client name is the one difference between the passes. The rows must agree, while columns
    // 8 to 10 are filled for the first client and blank for the second.
    for (const char *client : {"", "ZORV"}) {
        SCOPED_TRACE(client);
        modStart::ClientName = QLatin1String(client);
        ResultsTab tab;
        tab.setPatient(patient(QStringLiteral("2610514")));
        // Text from an earlier choice, which loading the list has to clear. Otherwise the tab
        // would show a request that is not selected in the new list.
        tab.lblHEart[6]->setText(QStringLiteral("earlier"));
        tab.Get_HeartResults();
        // The package is one row; its members are printed through it.
        ASSERT_EQ(tab.mshflexHeart->Rows(), 4);
        // Four rows are the header and three results. The last one is the package HS26120020,
        // whose members HS26120021 and HS26120022 get no rows of their own.
        EXPECT_EQ(tab.mshflexHeart->TextMatrix(1, 1), QStringLiteral("HS26120011"));
        EXPECT_EQ(tab.mshflexHeart->TextMatrix(3, 1), QStringLiteral("HS26120020"));
        EXPECT_EQ(tab.mshflexHeart->TextMatrix(1, 7), QStringLiteral("CASTELLANO, RUTH ELENA"));
        EXPECT_TRUE(tab.lblHEart[6]->text().isEmpty());
        const bool zorv = *client != 0;
        EXPECT_EQ(tab.mshflexHeart->TextMatrix(1, 8), zorv ? QString() : QStringLiteral("E"));
        EXPECT_EQ(tab.mshflexHeart->TextMatrix(1, 9), zorv ? QString() : QStringLiteral("A"));
        EXPECT_EQ(tab.mshflexHeart->TextMatrix(1, 10), zorv ? QString() : QStringLiteral("A"));
        // The package row carries no letter for either client, so its reports have to be found
        // through its members.
        EXPECT_TRUE(tab.mshflexHeart->TextMatrix(3, 9).isEmpty());
        // Selecting and clicking a row copies its request into the label that loading had emptied,
        // and turns the print button on.
        tab.mshflexHeart->setRow(1);
        tab.mshflexHeart_Click();
        EXPECT_EQ(tab.lblHEart[6]->text(), QStringLiteral("HS26120011"));
        EXPECT_EQ(tab.lblHEart[11]->text(), QStringLiteral("CASTELLANO, RUTH ELENA"));
        EXPECT_TRUE(tab.cmdExitResultE[1]->isEnabled());
    }
}

TEST_F(HeartPrintingTest, StressTestWithoutKnownProtocolSaysSo)
{
    // With this setting on, letter "P" prints by the stress test's protocol; the report table
    // above gets the Kattus form that way for protocol "1".
    setting(QStringLiteral("CardioUseGAXFormat"), QStringLiteral("1"));
    for (const char *protocol : {"", "7"}) {
        // The update has no WHERE clause, so the clicked request meets the changed protocol
        // whichever row it reads. The passes cover a missing protocol and one without a report.
        db.exec(QStringLiteral("UPDATE CARDIO..tbHrt_ExamStressTestResult SET Protocol = ?"), {QLatin1String(protocol)});
        ResultsTab tab;
        tab.setPatient(patient());
        clickHeartRow(tab, QStringLiteral("HS26120014"), QStringLiteral("P"), {});
        script.answer(ui::vbOK);
        tab.cmdExitResultE[1]->click();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Protocol not found."));
        EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
        EXPECT_EQ(script.shown().last().icon, ui::vbInformation);
        // A refused print uses up the choice just as a successful one does.
        EXPECT_FALSE(tab.cmdExitResultE[1]->isEnabled());
        // Empties the record so that the count of one message holds for the second pass too.
        script.clearShown();
    }
}

TEST_F(HeartPrintingTest, PackageShowsEachMemberWithTheSameValueLists)
{
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    ResultsTab tab;
    tab.setPatient(patient(QStringLiteral("2610514")));
    // The demo package holds an arterial ("D") and a venous ("K") scan.
    clickHeartRow(tab, QStringLiteral("HS26120020"), {}, {});
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("arterial.pdf"));
    // Three viewers are expected for two members: the arterial scan opens two reports and the
    // venous scan one. The first is also written to a PDF, whose text is checked at the end.
    expectViewer(shown, pdf);
    expectViewer(shown);
    expectViewer(shown);
    tab.cmdExitResultE[1]->click();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Arterial Lower Evaluation"));
    // The values carry the member's request, HS26120021, and not that of the package that was
    // clicked. The list is otherwise the one the same report gets when printed on its own.
    EXPECT_EQ(shown[0].values, expectedValues(QStringLiteral("co"), QStringLiteral("HS26120021")));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Arterial Duplex Scan"));
    EXPECT_EQ(shown[1].values, QStringList{QStringLiteral("HS26120021")});
    EXPECT_EQ(shown[2].caption, QStringLiteral("Venous Upper Examination"));
    EXPECT_EQ(shown[2].values, QStringList{QStringLiteral("HS26120022")});
    // The lock has to reach each report of the package, not just the first one opened.
    for (const ShownReport &report : shown)
        EXPECT_TRUE(report.locked);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("ARTERIAL LOWER EVALUATION"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Triphasic"))) << text.toStdString();
    EXPECT_TRUE(text.contains(modStart::CompanyName)) << text.toStdString();
}

TEST_F(HeartPrintingTest, AtZorvTheLogbookFormTypeChooses)
{
    modStart::ClientName = QStringLiteral("ZORV");
    // Form type "E" alone does not settle the report: with treadmill type 3 this request gets the
    // LowPerf file, while the same letter without a treadmill type shows nothing.
    db.exec(QStringLiteral("UPDATE CARDIO..tbHrtLogBook SET FormType = 'E', TreadmillType = 3 WHERE RequestNum = 'HS26120014'"));
    // A treadmill test without its protocol, and a letter in lower case,
    // have no report.
    db.exec(QStringLiteral("UPDATE CARDIO..tbHrtLogBook SET FormType = 'E', TreadmillType = NULL WHERE RequestNum = 'HS26120020'"));
    // The letters are matched by case here too, so "h" finds no report.
    db.exec(QStringLiteral("UPDATE CARDIO..tbHrtLogBook SET FormType = 'h' WHERE RequestNum = 'HS26120022'"));
    struct Case
    {
        const char *req;
        const char *file; // "" for nothing shown
        const char *caption;
    };
    // The first three requests each get their own report. Of the last three, one lacks its
    // treadmill type, one has the lower-case letter, and HS29999999 stands for a request that is
    // not found. All three must end quietly, without a viewer.
    const Case cases[] = {
        {"HS26120011", "ResultECHO.rpt", "ECHOCARDIOGRAM"},
        {"HS26120014", "ResultTreadMill_LowPerf.rpt", "Treadmill Exercise Test Provisional Report Form"},
        {"HS26120021", "ResultArterialLower.rpt", "Lower Extremity Arterial Duplex Scan Report"},
        {"HS26120020", "", ""},
        {"HS26120022", "", ""},
        {"HS29999999", "", ""},
    };
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    ResultsTab tab;
    tab.setPatient(patient(QStringLiteral("2610514")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.req);
        // Columns 8 to 10 stay empty at this hospital; only the request counts.
        clickHeartRow(tab, QLatin1String(c.req), {}, {});
        QList<ShownReport> shown;
        // A viewer is expected just where the case names a file, and the count after the click has
        // to match in both directions.
        if (*c.file)
            expectViewer(shown);
        tab.cmdExitResultE[1]->click();
        ASSERT_EQ(shown.size(), *c.file ? 1 : 0);
        if (*c.file) {
            EXPECT_EQ(shown[0].file, QLatin1String(c.file));
            EXPECT_EQ(shown[0].caption, QLatin1String(c.caption));
            EXPECT_EQ(shown[0].values, QStringList{QLatin1String(c.req)});
            EXPECT_TRUE(shown[0].locked);
        }
    }
    ASSERT_TRUE(modStart::HeartViewer);
}

// ---- The laboratory viewer

/// The viewer as the workspace leaves it when it calls Show_Results.
class LabViewingTest : public ResultsTest
{
protected:
    /// The laboratory list with the chemistry request clicked.
    void clickLabRow(ResultsTab &tab, const QString &req = QStringLiteral("LB26110101 "))
    {
        // Request and slip number are given with blanks, and the viewer must receive both trimmed.
        // Column 1 holds the request and column 6 the slip.
        fillRow(tab.mshflexLab, {req, QStringLiteral("11/22/2026 07:30"), QStringLiteral("L004"),
                                 QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("CHEMISTRY"),
                                 QStringLiteral(" CS2611-0457 ")});
        tab.mshflexLab_Click();
    }
};

TEST_F(LabViewingTest, ViewerMembersPerSettingsAndHospital)
{
    struct Case
    {
        const char *client;
        // Setting names joined by commas. Settings left out of the text are written as "0" for the
        // case.
        const char *settings; // the flags switched on
        const char *request;
        // Uses a viewer release that lacks the print controls, to show what the tab does when it
        // cannot set them.
        bool olderViewer;
        // isNurse, DisablePrintButton, PrintedByStation as the viewer sees them
        const char *controls;
        const char *warning; // "" for none
    };
    // The same flag acts differently by client: DisableLabPrintResult sets isNurse for one and
    // disables the print button for the other. The one-time rule with the logbook disables the
    // button for LB26110101 and leaves it for LB26110102. In the last case both rules are on, and
    // the one-time rule decides: the unprinted slip keeps its button.
    const Case cases[] = {
        {"", "", "LB26110101", false, "000", ""},
        {"", "DisableLabPrintResult", "LB26110101", false, "100", ""},
        {"ZORV", "DisableLabPrintResult", "LB26110101", false, "010", ""},
        {"ZORV", "DisableLabPrintResult", "LB26110101", true, "000", ""},
        {"", "NurseEnableLabPrintTagging", "LB26110101", false, "001", ""},
        {"", "NurseEnableLabPrintTagging", "LB26110101", true, "000", "PrintedByStation"},
        {"", "NurseOneTimeResultPrint", "LB26110101", false, "100", ""},
        // One-time printing by the logbook: the chemistry slip was printed.
        {"", "NurseOneTimeResultPrint,UseNewOneTimePrinting", "LB26110101", false, "010", ""},
        {"", "NurseOneTimeResultPrint,UseNewOneTimePrinting", "LB26110102", false, "000", ""},
        {"", "NurseOneTimeResultPrint,UseNewOneTimePrinting", "LB26110102", true, "000", "DisablePrintButton"},
        {"ZORV", "DisableLabPrintResult,NurseOneTimeResultPrint,UseNewOneTimePrinting", "LB26110102", false, "000", ""},
    };
    const QStringList flags{QStringLiteral("DisableLabPrintResult"), QStringLiteral("NurseEnableLabPrintTagging"),
                            QStringLiteral("NurseOneTimeResultPrint"), QStringLiteral("UseNewOneTimePrinting")};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.client), QLatin1String(c.settings),
                                                    QLatin1String(c.request)).toStdString());
        modStart::ClientName = QLatin1String(c.client);
        const QStringList on = QString::fromLatin1(c.settings).split(u',', Qt::SkipEmptyParts);
        // All four flags are written on each pass, on or off, so nothing switched on by the
        // previous case carries over.
        for (const QString &flag : flags)
            setting(flag, on.contains(flag) ? QStringLiteral("1") : QStringLiteral("0"));
        auto viewer = std::make_shared<RecordingViewer>(
            c.olderViewer ? LabResultViewer::Release::WithoutPrintControls : LabResultViewer::Release::Current);
        // An earlier screen left the shared viewer switched on.
        viewer->isNurse = true;
        // Starts true on the current release, so a tab that did not set the member afresh would
        // show a 1 in the middle of a case that expects 0.
        viewer->PrintedByStation = !c.olderViewer;
        viewer->DisablePrintButton = false;
        modStart::LabResultViewerObject = viewer;
        ResultsTab tab;
        tab.setPatient(patient());
        clickLabRow(tab, QLatin1String(c.request));
        // A message is scripted just for the cases that expect one. A missing member leads to a
        // warning, but the viewing still takes place, as the single call shows.
        if (*c.warning)
            script.answer(ui::vbOK);
        tab.cmdLabView[0]->click();
        ASSERT_EQ(viewer->calls, 1);
        EXPECT_TRUE(viewer->connectionSet);
        const QStringList &seen = viewer->seen;
        // The first thirteen members identify the slip, request, patient and station. The twelfth,
        // empty here, takes the validated user where the hospital asks for a signature.
        EXPECT_EQ(seen.mid(0, 13),
                  (QStringList{QStringLiteral("CS2611-0457"), QLatin1String(c.request), "1", "0",
                               QStringLiteral("00383957"), QStringLiteral("2610424"), QStringLiteral("412"),
                               QStringLiteral("O'BRIEN, MARGARET ROSE"), QStringLiteral("61"), QStringLiteral("F"), {},
                               QString(), QStringLiteral("4SW")}));
        // Members 13 to 15 are the three print controls, joined into the same three-digit form as
        // the table.
        EXPECT_EQ(seen.mid(13).join(QString()), QLatin1String(c.controls));
        if (*c.warning) {
            ASSERT_EQ(script.shown().size(), 1);
            EXPECT_EQ(script.shown()[0].text, QStringLiteral("%1 does not exist.\n\nPlease check version of "
                                                             "LabResultViewer.dll")
                                                  .arg(QLatin1String(c.warning)));
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Warning"));
            EXPECT_EQ(script.shown()[0].icon, ui::vbCritical);
        } else {
            EXPECT_TRUE(script.shown().isEmpty());
        }
        // Viewing per exam turns its own button off, while the button for the whole charge slip
        // stays ready.
        EXPECT_FALSE(tab.cmdLabView[0]->isEnabled());
        EXPECT_TRUE(tab.cmdLabView[1]->isEnabled());
        script.clearShown();
    }
}

// The one-time print rule shuts the viewer's print button for a result the
// logbook says was printed: a database that does not answer that read ends
// the viewing where the fault is told, never opens the viewer with its
// print button for a result already printed. Asked again, it answers.
TEST_F(LabViewingTest, APrintedMarkNotReadOpensNoViewerWithItsPrintButton)
{
    // With the reporter installed, a database fault during the click ends as a message box. The
    // test can then check both the message and the state the tab is left in.
    modStart::InstallErrorReporter();
    for (const QString &flag : {QStringLiteral("NurseOneTimeResultPrint"), QStringLiteral("UseNewOneTimePrinting")})
        setting(flag, QStringLiteral("1"));
    auto viewer = std::make_shared<RecordingViewer>(LabResultViewer::Release::Current);
    modStart::LabResultViewerObject = viewer;
    ResultsTab tab;
    tab.setPatient(patient());
    clickLabRow(tab, QStringLiteral("LB26110101"));
    {
        // The fault hits the statement containing this text and lasts until the block closes. The
        // second click, after the block, therefore reads the logbook normally.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("PrintedByStation = 'Y'"), db::FaultKind::LockTimeout);
        script.answer(ui::vbOK);
        tab.cmdLabView[0]->click();
        // The read was met once, so the tab did not quietly repeat it after the lock timeout.
        EXPECT_EQ(fault.met(), 1);
    }
    EXPECT_EQ(viewer->calls, 0);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The database is busy"))) << script.messages()[0].toStdString();
    // After a failed viewing the button stays on, in contrast to a completed one, so the user can
    // ask again without another click on the row.
    EXPECT_TRUE(tab.cmdLabView[0]->isEnabled());
    tab.cmdLabView[0]->click();
    ASSERT_EQ(viewer->calls, 1);
    // Position 14 is DisablePrintButton, the middle of the three print controls.
    EXPECT_EQ(viewer->seen.value(14), QStringLiteral("1")) << "the print button shut for the printed result";
}

TEST_F(LabViewingTest, ListShowsTheAdmissionsExamsAndAClickChoosesTheSlip)
{
    // The setting decides one thing in this list, the status in column 8. Rows, slip number and
    // buttons must be the same in both passes.
    for (const bool remarks : {false, true}) {
        setting(QStringLiteral("NursesLabResultRemarksandStatus"), remarks ? QStringLiteral("1") : QStringLiteral("0"));
        ResultsTab tab;
        tab.setPatient(patient());
        tab.LoadLabResults();
        ASSERT_GE(tab.mshflexLab->Rows(), 3);
        // Loading the list chooses nothing. Viewing becomes possible after a row has been clicked.
        EXPECT_FALSE(tab.cmdLabView[0]->isEnabled());
        int blood = 0;
        // Finds the exam by name because its place in the list is not fixed. Row 0 is the header,
        // so a zero afterwards means that the exam was not found.
        for (int row = 1; row < tab.mshflexLab->Rows(); ++row) {
            if (tab.mshflexLab->TextMatrix(row, 4) == QLatin1String("COMPLETE BLOOD COUNT"))
                blood = row;
        }
        ASSERT_GT(blood, 0);
        EXPECT_EQ(tab.mshflexLab->TextMatrix(blood, 1), QStringLiteral("LB26110102"));
        EXPECT_EQ(tab.mshflexLab->TextMatrix(blood, 5), QStringLiteral("HEMATOLOGY"));
        EXPECT_EQ(tab.mshflexLab->TextMatrix(blood, 8), remarks ? QStringLiteral("RELEASED") : QString());
        tab.mshflexLab->setRow(blood);
        tab.mshflexLab_Click();
        // The click keeps the slip number, not the request number, as the chosen reference.
        EXPECT_EQ(tab.SelectedLabReference, QStringLiteral("CS2611-0451"));
        EXPECT_TRUE(tab.cmdLabView[0]->isEnabled() && tab.cmdLabView[1]->isEnabled());
    }
}

TEST_F(LabViewingTest, PerChargeSlipSendsNoRequestAndNoAutoPrint)
{
    auto viewer = std::make_shared<RecordingViewer>();
    modStart::LabResultViewerObject = viewer;
    ResultsTab tab;
    tab.setPatient(patient());
    clickLabRow(tab);
    tab.cmdLabView[1]->click();
    ASSERT_EQ(viewer->calls, 1);
    // The slip goes along without a request, and the third member is "0" where viewing per exam
    // sends "1".
    EXPECT_EQ(viewer->seen.mid(0, 3), (QStringList{QStringLiteral("CS2611-0457"), QString(), "0"}));
    // Viewing by slip leaves the two buttons in the same state as viewing per exam: the per-exam
    // one off, the per-slip one on.
    EXPECT_FALSE(tab.cmdLabView[0]->isEnabled());
    EXPECT_TRUE(tab.cmdLabView[1]->isEnabled());
}

TEST_F(LabViewingTest, ReValidatedViewingIsLoggedAndAnAbandonedOneDoesNotHappen)
{
    // For this client name the tab asks for a signature before it opens the viewer.
    modStart::ClientName = QStringLiteral("BDN");
    auto viewer = std::make_shared<RecordingViewer>();
    modStart::LabResultViewerObject = viewer;
    ResultsTab tab;
    tab.setPatient(patient());
    struct Case
    {
        int button;
        // The user number that signs. Empty text stands for a signature dialog that was given up.
        const char *validated; // "" abandoned
        const char *kind;
        const char *request;
    };
    const Case cases[] = {
        {0, "10233", "Per exam", "LB26110101"},
        {1, "10233", "Per Chargeslip", ""},
        {0, "", nullptr, nullptr},
    };
    // Running totals over the cases, since the history table and the viewer's counter are not
    // reset in between. After the two completed viewings both stand at 2, and the abandoned one
    // must leave them there.
    int logged = 0;
    int viewings = 0;
    for (const Case &c : cases) {
        clickLabRow(tab);
        const QString validated = QLatin1String(c.validated);
        // Built in place within the loop, so each case has its own signer, which ends with the
        // pass. Passing nullopt gives a signature without a signer, that is, an abandoned one.
        std::optional<testsupport::Signature> signature;
        if (validated.isEmpty())
            signature.emplace(std::nullopt);
        else
            signature.emplace(modUserChecks::Signer{validated, {}, {}});
        tab.cmdLabView[c.button]->click();
        if (!c.kind) {
            // An abandoned signature stops both steps: the viewer is not called and no history row
            // is written.
            EXPECT_EQ(viewer->calls, viewings);
            EXPECT_EQ(db.count(QStringLiteral("STATION..TBVIEWRESULTHISTORY")), logged);
            continue;
        }
        ++viewings;
        ++logged;
        EXPECT_EQ(viewer->calls, viewings);
        // The signer is handed to the viewer as well as logged, so the two records name the same
        // user.
        EXPECT_EQ(viewer->seen[11], validated);
        const db::Recordset rows = db.rows(QStringLiteral("STATION..TBVIEWRESULTHISTORY"));
        // The newest row is taken to be the last one, so the count is checked first, fatally,
        // before that row is read.
        ASSERT_EQ(rows.recordCount(), logged);
        const int last = logged - 1;
        EXPECT_EQ(rows.value(last, 0).toString(), QStringLiteral("CS2611-0457"));
        EXPECT_EQ(rows.value(last, 1).toString(), QLatin1String(c.request));
        EXPECT_EQ(rows.value(last, 2).toString(), QLatin1String(c.kind));
        EXPECT_EQ(rows.value(last, 3).toString(), validated);
        // Columns 4 and 5 just have to be filled; their contents are not fixed by the test.
        EXPECT_FALSE(rows.value(last, 4).toString().isEmpty());
        EXPECT_FALSE(rows.value(last, 5).toString().isEmpty());
        EXPECT_EQ(rows.value(last, 6).toString(), QStringLiteral("2610424"));
    }
}

TEST_F(LabViewingTest, RealViewerListsTheRequestsResults)
{
    // Uses the viewer itself instead of the recording one, so it needs the database connection
    // before the button is pressed.
    modStart::LabResultViewerObject = std::make_shared<LabResultViewer>();
    modStart::LabResultViewerObject->setSqlconnection(&db.connection());
    ResultsTab tab;
    tab.setPatient(patient());
    clickLabRow(tab, QStringLiteral("LB26110102"));
    int rows = 0;
    QString firstTest;
    // The callback runs while the dialog is open, so the grid is read there and copied into the
    // outer variables. A failed ASSERT inside leaves just the callback; rows then stays 0 and the
    // check after the click fails.
    script.onModal(QStringLiteral("frmLabResultViewer"), [&](QDialog &form) {
        auto *grid = form.findChild<ui::FlexGrid *>(QStringLiteral("grdResults"));
        ASSERT_TRUE(grid);
        // One less than the grid's row count, because row 0 holds the captions.
        rows = grid->Rows() - 1;
        firstTest = grid->TextMatrix(1, 3);
    });
    tab.cmdLabView[0]->click();
    EXPECT_GE(rows, 2);
    EXPECT_EQ(firstTest, QStringLiteral("HEMOGLOBIN"));
}

TEST_F(LabViewingTest, TheViewersColumnsShowTheirWholeTexts)
{
    // The electrolytes of the demo's medical-ward patient: a potassium of
    // 6.4 must read as potassium, its unit, range and flag beside it.
    LabResultViewer viewer;
    // The viewer is driven directly, without a results tab, so the test sets the connection,
    // patient and request that the tab would otherwise supply.
    viewer.setSqlconnection(&db.connection());
    viewer.IDNumber = QStringLiteral("2610452");
    viewer.RequestNum = QStringLiteral("LB26120044");
    viewer.PatientName = QStringLiteral("IVERSON, GUNNAR ERIC");
    QStringList cut;
    int rows = 0;
    script.onModal(QStringLiteral("frmLabResultViewer"), [&](QDialog &form) {
        // The dialog has to be shown and its events processed before it is measured, because
        // column widths are settled by the layout.
        form.resize(1366, 700);
        form.show();
        QCoreApplication::processEvents();
        auto *grid = form.findChild<ui::FlexGrid *>(QStringLiteral("grdResults"));
        ASSERT_TRUE(grid);
        rows = grid->Rows() - 1;
        // The viewer as it opens, at its own size, on a laptop.
        form.resize(900, 520);
        for (const QString &text : testsupport::cutTextsOnALaptop(form))
            cut << text;
        // Back to the wide size for the second measurement. Settling first keeps the widths of the
        // small window out of the comparison.
        form.resize(1366, 700);
        testsupport::settle();
        const QTableView &view = *grid->view();
        const QFontMetrics cells(view.font());
        const QFontMetrics header(view.horizontalHeader()->font());
        // Column 0 is left out; the captions in row 0 are included and measured with the header's
        // own font.
        for (int c = 1; c < grid->Cols(); ++c) {
            const int room = view.columnWidth(c);
            for (int r = 0; r < grid->Rows(); ++r) {
                const QString text = grid->TextMatrix(r, c).trimmed();
                const int needed = (r == 0 ? header : cells).horizontalAdvance(text);
                // A text counts as cut when it is wider than its column, and also when its column
                // is hidden. A cell needing 84 pixels in a column of 60 is reported as "60 of 84
                // pixels". Empty cells are passed over.
                if (!text.isEmpty() && (view.isColumnHidden(c) || needed > room))
                    cut << QStringLiteral("%1 (%2 of %3 pixels)").arg(text).arg(room).arg(needed);
            }
        }
    });
    // Returns after the dialog has closed, so rows and cut are complete when they are checked.
    viewer.Show_Results();
    // Also keeps the next check honest: with no rows in the grid there would be few texts to find
    // cut.
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

TEST_F(LabViewingTest, TabularReportPlainForAPeriodOrThroughTheChooser)
{
    // Nine positions, of which the sixth to eighth stay empty. The blood type has to remain the
    // ninth.
    const QStringList nine{QStringLiteral("00383957"), QStringLiteral("O'BRIEN, MARGARET ROSE"), QStringLiteral("F"),
                           QStringLiteral("61"),       QStringLiteral("JESSOP, ROBERT NEIL"),     {}, {}, {},
                           QStringLiteral("O+")};
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    ResultsTab tab;
    tab.setPatient(patient());
    int asked = 0;
    QString period[2];
    // Replaces the period dialog. The lambda reads period by reference, so the test steers later
    // calls by filling the array; while the first date is empty it answers as if the dialog had
    // been closed.
    tab.askReportPeriod = [&](const QString &caption) -> std::optional<ReportPeriod> {
        ++asked;
        EXPECT_EQ(caption, QStringLiteral("Enter Report Date for Historical Laboratory Result"));
        if (period[0].isEmpty())
            return std::nullopt;
        return ReportPeriod{period[0], period[1]};
    };

    // Plain: at once, without a period; the hospital's lock holds here too.
    QList<ShownReport> shown;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    expectViewer(shown, plain);
    tab.cmdPrintTab_Click();
    ASSERT_EQ(shown.size(), 1);
    // The plain report must not ask for a period at all.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(shown[0].file, QStringLiteral("LabResultPrinting-Tabular.rpt"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("LABORATORY Tabular Result"));
    EXPECT_EQ(shown[0].values, nine);
    EXPECT_TRUE(shown[0].locked);
    EXPECT_TRUE(pdfText(plain).contains(QStringLiteral("GLYCATED HEMOGLOBIN")));

    // Historical: the dialog closed without dates prints nothing.
    setting(QStringLiteral("HistoricalUseLabFormat"), QStringLiteral("1"));
    tab.cmdPrintTab_Click();
    EXPECT_EQ(asked, 1);
    // Still the one report from the plain print: closing the period dialog ends the command before
    // a viewer opens.
    EXPECT_EQ(shown.size(), 1);

    // With a period the historical subreports print the period's results.
    period[0] = QStringLiteral("11/22/2026");
    period[1] = QStringLiteral("11/22/2026");
    const QString historical = dir.filePath(QStringLiteral("historical.pdf"));
    expectViewer(shown, historical);
    tab.cmdPrintTab_Click();
    ASSERT_EQ(shown.size(), 2);
    // The main report gets the same nine values as the plain one. The period is not among them, so
    // the dates have to reach the historical subreports separately.
    EXPECT_EQ(shown[1].values, nine);
    const QString text = pdfText(historical);
    EXPECT_TRUE(text.contains(QStringLiteral("HISTORICAL RESULTS - CHEMISTRY AND HEMATOLOGY"))) << text.toStdString();
    // The blood count of the day before lies outside the period.
    EXPECT_TRUE(text.contains(QStringLiteral("GLYCATED HEMOGLOBIN")));

    // Through the chooser, which prints by itself.
    setting(QStringLiteral("LabTabularSelection"), QStringLiteral("1"));
    QStringList given;
    // The chooser is read while it is open and then closed without printing. The cast relies on
    // the form name the callback was registered for.
    script.onModal(QStringLiteral("frmSelectLabExam"), [&given](QDialog &form) {
        auto &chooser = static_cast<frmSelectLabExam &>(form);
        given = {chooser.HospNo, chooser.PName, chooser.Sex,       chooser.Age,
                 chooser.Doctor, chooser.BloodType, chooser.StartDate, chooser.EndDate};
    });
    tab.cmdPrintTab_Click();
    // No further viewer opened, so with the chooser switched on the tab leaves the printing to it.
    EXPECT_EQ(shown.size(), 2);
    // The chooser receives the filled values of the nine, with the three blanks left out, followed
    // by both dates of the period.
    EXPECT_EQ(given, (QStringList{nine[0], nine[1], nine[2], nine[3], nine[4], nine[8], period[0], period[1]}));
}

// ---- Glucose, neurology, pulmonary

TEST_F(ResultsTest, GlucosePrintsValidatedResultsOnlyAndEditsTheClickedTest)
{
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    ResultsTab tab;
    tab.setPatient(patient());

    tab.LoadCBGResults();
    // Header plus three tests. Row 3 has an empty validator in column 10, which makes it the case
    // for the refused print.
    ASSERT_EQ(tab.mshCBG->Rows(), 4);
    EXPECT_EQ(tab.mshCBG->Cols(), 14);
    EXPECT_EQ(tab.mshCBG->TextMatrix(3, 1), QStringLiteral("CBG-000826"));
    EXPECT_EQ(tab.mshCBG->TextMatrix(3, 10), QString()); // not yet validated
    EXPECT_TRUE(tab.mshCBG->isEnabled());
    EXPECT_FALSE(tab.cmdPrint->isEnabled());
    tab.mshCBG->setRow(3);
    tab.mshCBG_Click();
    script.answer(ui::vbOK);
    tab.cmdPrint->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Result is not yet validated"));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("INFORMATION"));

    // Row 2 becomes current without a call to the click handler, and the print below still
    // concerns its test, CBG-000818. The buttons therefore go by the current row.
    tab.mshCBG->setRow(2);
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("cbg.pdf"));
    // Two viewers are queued in the order of the two clicks. The first, for the single test, is
    // also written to the PDF.
    expectViewer(shown, pdf);
    expectViewer(shown);
    tab.cmdPrint->click();
    tab.cmdPrintTabular->click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].file, QStringLiteral("GlucoseResult.rpt"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("CBG Report"));
    EXPECT_EQ(shown[0].values, (QStringList{QStringLiteral("2610424"), QStringLiteral("CBG-000818")}));
    EXPECT_EQ(shown[1].file, QStringLiteral("GlucoseResultTabular.rpt"));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Glucose Tabular Result"));
    // The tabular report covers the admission as a whole, so it takes the admission number and no
    // test reference.
    EXPECT_EQ(shown[1].values, QStringList{QStringLiteral("2610424")});
    EXPECT_FALSE(shown[0].locked || shown[1].locked) << "the print lock does not cover the glucose tests";
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("9.6")));

    QStringList given;
    script.onModal(QStringLiteral("frmCBGResult"), [&given](QDialog &form) {
        auto &entry = static_cast<frmCBGResult &>(form);
        given = {entry.HospNo, entry.IDNo, entry.RefNo, entry.PName};
    });
    // Opens the entry form for the current row's test. Its reference has to match the row, or a
    // correction would go to another test.
    tab.cmdCBG[3]->click();
    EXPECT_EQ(given, (QStringList{QStringLiteral("00383957"), QStringLiteral("2610424"), QStringLiteral("CBG-000818"),
                                  QStringLiteral("O'BRIEN, MARGARET ROSE")}));

    // This button drops the choice, and both printing and editing then wait for another click.
    tab.cmdCBG[2]->click();
    EXPECT_FALSE(tab.cmdPrint->isEnabled());
    EXPECT_FALSE(tab.cmdCBG[3]->isEnabled());
}

// The printout of one validated test carries its row of the list, every
// column under the list's caption: who performed and validated it, when,
// and the normal values with the result.
TEST_F(ResultsTest, AGlucosePrintoutCarriesTheTestAsListed)
{
    // Fills the remarks of this test so that the comparison has a real text in that column.
    db.exec(QStringLiteral("UPDATE STATION..tbglucoseResult SET Remarks = 'BEFORE BREAKFAST' WHERE RefNo = 'CBG-000818'"));
    ResultsTab tab;
    tab.setPatient(patient());
    tab.LoadCBGResults();
    int row = 1;
    // Searches by reference number instead of assuming a position. Running past the last row means
    // not found, which the fatal check below catches.
    while (row < tab.mshCBG->Rows() && tab.mshCBG->TextMatrix(row, 1) != QLatin1String("CBG-000818"))
        ++row;
    ASSERT_LT(row, tab.mshCBG->Rows());
    tab.mshCBG->setRow(row);
    tab.mshCBG_Click();
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("cbg.pdf"));
    expectViewer(shown, pdf);
    tab.cmdPrint->click();
    ASSERT_EQ(shown.size(), 1);
    // "Label: value" on one line, blanks squeezed.
    QStringList lines;
    for (const QString &line : pdfText(pdf).split(u'\n'))
        lines << line.simplified();
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("ZIMMER, OTTO KARL"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("2610424")));
    // The captions come from the list itself, so a column added to the grid is also expected on
    // the printout without a change here.
    for (int col = 1; col < tab.mshCBG->Cols(); ++col) {
        const QString caption = tab.mshCBG->TextMatrix(0, col).trimmed();
        QString cell = tab.mshCBG->TextMatrix(row, col);
        // List and printout write times differently. A cell such as "12/11/2026 7:00:00 AM" is
        // turned into "12/11/2026 07:00 AM" before the search; a cell that does not parse as such
        // a time is compared as it stands.
        const QDateTime when = QDateTime::fromString(cell, QStringLiteral("M/d/yyyy h:mm:ss AP"));
        if (when.isValid())
            cell = when.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
        SCOPED_TRACE(caption.toStdString());
        // Trimming drops the blank after the colon when a cell is empty, so such a column is
        // expected as its caption and colon alone.
        EXPECT_TRUE(text.contains((caption + QStringLiteral(": ") + cell).trimmed()))
            << qPrintable(cell) << "\n" << qPrintable(text);
    }
    // These texts are fixed here because the loop compares the printout with the list. A value
    // missing from both would pass the loop but fails here.
    for (const char *seen : {"3.9 - 6.1", "HARPER, ELLEN GRACE", "PRESCOTT, HELEN MARIE", "12/11/2026 07:00 AM", "BEFORE BREAKFAST"})
        EXPECT_TRUE(text.contains(QLatin1String(seen))) << seen;
}

// A validated test whose value is changed and saved awaits validation again:
// the list no longer names its validator nor the time of a validation it has
// lost, the print per charge slip refuses it, and the tabular print carries
// each test as the list shows it (normal values, performer, validator) with
// no status of its own.
TEST_F(ResultsTest, AGlucoseResultSavedAgainAwaitsValidationInTheListAndThePrints)
{
    // Stays in force until the end of the test, so it covers the save made inside the entry form.
    testsupport::Signature signature{testsupport::Signature::signerOf(QStringLiteral("10457"))};
    ResultsTab tab;
    tab.setPatient(patient());
    tab.LoadCBGResults();
    // Returns -1 when the reference is not listed and starts below the header. The checks for a
    // row above 0 therefore catch a missing test.
    const auto rowOf = [&](const QString &refNo) {
        for (int row = 1; row < tab.mshCBG->Rows(); ++row)
            if (tab.mshCBG->TextMatrix(row, 1) == refNo)
                return row;
        return -1;
    };
    int row = rowOf(QStringLiteral("CBG-000818"));
    ASSERT_GT(row, 0);
    // Establishes that the test was validated to begin with. Without this, the empty validator
    // after the save would prove nothing.
    ASSERT_EQ(tab.mshCBG->TextMatrix(row, 10), QStringLiteral("PRESCOTT, HELEN MARIE"));
    tab.mshCBG->setRow(row);
    tab.mshCBG_Click();
    // Changes the value and saves while the entry form is open. The answer queued below is for the
    // message that confirms the save.
    script.onModal(QStringLiteral("frmCBGResult"), [](QDialog &form) {
        auto &entry = static_cast<frmCBGResult &>(form);
        entry.txtResult->setText(QStringLiteral("10.4"));
        entry.cmdSave->click();
    });
    script.answer(ui::vbOK);
    tab.cmdCBG[3]->click();
    ASSERT_EQ(script.messages(), QStringList{QStringLiteral("Result successfully saved.")});

    // The row is looked up again because the edit has refreshed the list. The test makes no second
    // call to LoadCBGResults, so the new value can appear only if the edit button reloads it.
    row = rowOf(QStringLiteral("CBG-000818"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(tab.mshCBG->TextMatrix(row, 4), QStringLiteral("10.4"));
    EXPECT_EQ(tab.mshCBG->TextMatrix(row, 10), QString()) << "Validated By";
    EXPECT_EQ(tab.mshCBG->TextMatrix(row, 11), QString()) << "Date Validated";
    tab.mshCBG->setRow(row);
    tab.mshCBG_Click();
    // Removes the message of the save, so that the refusal below is the single one on record.
    script.clearShown();
    script.answer(ui::vbOK);
    tab.cmdPrint->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Result is not yet validated")});

    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("tabular.pdf"));
    expectViewer(shown, pdf);
    tab.cmdPrintTabular->click();
    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = pdfText(pdf).split(u'\n');
    // Each listed test is matched to its printed line by reference number. If several lines
    // contain the number, the last one is used.
    for (int r = 1; r < tab.mshCBG->Rows(); ++r) {
        const QString refNo = tab.mshCBG->TextMatrix(r, 1);
        SCOPED_TRACE(refNo.toStdString());
        QString line;
        for (const QString &printed : lines)
            if (printed.contains(refNo))
                line = printed.simplified();
        ASSERT_FALSE(line.isEmpty());
        // Result, unit, normal values, performer and validator, as listed.
        for (const int col : {4, 5, 6, 7, 10})
            EXPECT_TRUE(line.contains(tab.mshCBG->TextMatrix(r, col))) << col << ": " << qPrintable(line);
        // Covers what the loop above cannot: an empty validator is contained in any line. A
        // validator's name may be printed exactly when the list has one, so the test saved again
        // must be printed without it.
        EXPECT_EQ(line.contains(QStringLiteral("PRESCOTT")), !tab.mshCBG->TextMatrix(r, 10).isEmpty()) << qPrintable(line);
    }
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("VALIDATION")) || text.contains(QStringLiteral("Status"))) << qPrintable(text);
}

TEST_F(ResultsTest, RehabilitationPulmonaryAndNeurologyLists)
{
    // The setting controls whether the pulmonary list gets its form type. The other checks must
    // give the same result in both passes.
    for (const bool formTypes : {false, true}) {
        setting(QStringLiteral("EnablePulmoResultPrint"), formTypes ? QStringLiteral("1") : QStringLiteral("0"));
        ResultsTab tab;
        tab.setPatient(patient(QStringLiteral("2610439")));
        tab.Get_PTResults();
        tab.LoadPulmoResults();
        tab.LoadNeuroResults();
        ASSERT_EQ(tab.mshflexPT->Rows(), 3);
        ASSERT_EQ(tab.mshflexPulmo->Rows(), 3);
        ASSERT_EQ(tab.mshflexNeuro->Rows(), 3);
        EXPECT_EQ(tab.mshflexPulmo->TextMatrix(1, 9), formTypes ? QStringLiteral("A") : QString());
        // Zero width hides the form type from the user while it stays in the row, where the print
        // button can read it.
        EXPECT_EQ(tab.mshflexPulmo->ColWidth(9), 0);
        EXPECT_EQ(tab.mshflexNeuro->TextMatrix(2, 6), QStringLiteral("B"));

        // A row with empty details empties the boxes.
        tab.mshflexPT->setRow(1);
        tab.mshflexPT_Click();
        EXPECT_EQ(tab.txtPT[1]->toPlainText(), QStringLiteral("Decreased air entry, right base."));
        // The second row has no text for the second box. What the first row showed there must
        // disappear, or one visit's findings would stand beside another's.
        tab.mshflexPT->setRow(2);
        tab.mshflexPT_Click();
        EXPECT_EQ(tab.txtPT[0]->toPlainText(), QStringLiteral("Walked 30 m with a walker."));
        EXPECT_TRUE(tab.txtPT[1]->toPlainText().isEmpty());

        tab.mshflexPulmo->setRow(1);
        tab.mshflexPulmo_Click();
        EXPECT_EQ(tab.lblPulmoInfo[5]->text(), QStringLiteral("RT26120003"));
        EXPECT_EQ(tab.lblPulmoInfo[9]->text(), QStringLiteral("DELACROIX , SIMON PAUL"));
        EXPECT_EQ(tab.txtPulmoInterpretation->toPlainText(), QStringLiteral("Compensated respiratory alkalosis."));

        // View needs a clicked row; loading the list is not enough.
        EXPECT_FALSE(tab.cmdNeuro[1]->isEnabled());
        tab.mshflexNeuro_Click();
        EXPECT_TRUE(tab.cmdNeuro[1]->isEnabled());
        // An admission without neurology results disables View again.
        tab.setPatient(patient(QStringLiteral("2610514")));
        tab.LoadNeuroResults();
        // The button was on from the previous admission. Loading an empty list has to turn it off,
        // since no row is left that it could open.
        EXPECT_FALSE(tab.cmdNeuro[1]->isEnabled());
        EXPECT_FALSE(tab.mshflexNeuro->isEnabled());
        // An empty list keeps its header and one blank row.
        EXPECT_EQ(tab.mshflexNeuro->Rows(), 2);
    }
}

TEST_F(ResultsTest, NeurologyAndPulmonaryPrintouts)
{
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    ResultsTab tab;
    tab.setPatient(patient());
    QList<ShownReport> shown;

    // Form type and request carry blanks on both sides. The neurology print trims both, so " A "
    // still selects the EEG file.
    fillRow(tab.mshflexNeuro, {"N1", "EEG", "", "", "", " A ", " LB26110101 "});
    tab.mshflexNeuro_Click();
    expectViewer(shown);
    tab.cmdNeuro[1]->click();
    // The row is replaced without another call to the click handler. A Qt button ignores click()
    // while disabled, so this also shows that the neurology print leaves its button on.
    fillRow(tab.mshflexNeuro, {"N2", "EMG", "", "", "", "B", " LB26110101 "});
    const QString emg = dir.filePath(QStringLiteral("emg.pdf"));
    expectViewer(shown, emg);
    tab.cmdNeuro[1]->click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].file, QStringLiteral("EEGReport.Rpt"));
    EXPECT_EQ(shown[1].file, QStringLiteral("EMG-NCVReport.Rpt"));
    for (const ShownReport &report : shown) {
        EXPECT_EQ(report.caption, QStringLiteral("Neurology Results Viewing"));
        EXPECT_EQ(report.values, QStringList{QStringLiteral("LB26110101")});
        EXPECT_TRUE(report.locked);
    }
    const QString text = pdfText(emg);
    EXPECT_TRUE(text.contains(QStringLiteral("NERVE CONDUCTION VELOCITY")));
    EXPECT_TRUE(text.contains(QStringLiteral("ELECTROMYOGRAPHY")));

    // Pulmonary: form type "A" only, untrimmed, outside ZORV.
    shown.clear();
    // The trailing blank is the point of this case: "A " is not "A" here, and no report opens.
    fillRow(tab.mshflexPulmo, {" RT0001", "ABG", "", "", "", "", "", "", "A "});
    tab.cmdPulmo[1]->click();
    EXPECT_TRUE(shown.isEmpty());
    fillRow(tab.mshflexPulmo, {" RT0001", "ABG", "", "", "", "", "", "", "A"});
    expectViewer(shown);
    tab.cmdPulmo[1]->click();
    modStart::ClientName = QStringLiteral("ZORV");
    // For this client form type "B" prints as well, with a different file and its own list of
    // values.
    fillRow(tab.mshflexPulmo, {" RT0001 ", "ABG", "", "", "", "", "", "", "B"});
    expectViewer(shown);
    tab.cmdPulmo[1]->click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].file, QStringLiteral("ABGResult.Rpt"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("ABG RESULT"));
    // The request keeps its leading blank in this report, while the other client's report receives
    // it trimmed.
    EXPECT_EQ(shown[0].values, (QStringList{QStringLiteral(" RT0001"), modStart::CompanyName, modStart::CompanyAddress}));
    EXPECT_EQ(shown[1].file, QStringLiteral("PulmoResult_ABG_WithNValues.rpt"));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Pulmo Result"));
    // Eleven values, with the first, third and last empty. The blanks hold the places, so the
    // request stays tenth.
    EXPECT_EQ(shown[1].values,
              (QStringList{{}, modStart::CompanyAddress, {}, QStringLiteral("O'BRIEN, MARGARET ROSE"), QStringLiteral("61"),
                           QStringLiteral("F"), QStringLiteral("00383957"), QStringLiteral("412"),
                           QStringLiteral("JESSOP, ROBERT NEIL"), QStringLiteral("RT0001"), QString()}));
    EXPECT_TRUE(shown[0].locked && shown[1].locked);
}

TEST_F(ResultsTest, EveryResultReportOpensAndRenders)
{
    // Each file with a request of the demo hospital, laid out to PDF: its
    // title shows, so the definition, its queries and its parameters agree.
    const QString pdf = dir.filePath(QStringLiteral("each.pdf"));
    QDir reports;
    // Takes the first definition folder that holds Carotid.json. If none does, the directory stays
    // at QDir's default, the current one, and the minimum number of files below is there to catch
    // it.
    for (const QString &folder : report::definitionFolders()) {
        if (QDir(folder).exists(QStringLiteral("Carotid.json"))) {
            reports.setPath(folder);
            break;
        }
    }
    // Name patterns select the result reports, so a new file that fits one of them is tested
    // without being listed here.
    const QStringList families{QStringLiteral("Result*"), QStringLiteral("Exam*"), QStringLiteral("Arterial*"),
                               QStringLiteral("Venous*"), QStringLiteral("Carotid*"), QStringLiteral("Renal*"),
                               QStringLiteral("Exercise*"), QStringLiteral("dobu*"), QStringLiteral("Glucose*"),
                               QStringLiteral("Historical*"), QStringLiteral("LabResultPrinting-Tabular*"),
                               QStringLiteral("EEGReport*"), QStringLiteral("EMG-NCVReport*"),
                               QStringLiteral("ABGResult*"), QStringLiteral("PulmoResult*")};
    const QStringList files = reports.entryList(families, QDir::Files);
    // A lower bound, because a loop over no files would pass without opening anything.
    EXPECT_GE(files.size(), 40);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        // Keeps what stands before the first dot: Carotid.json gives Carotid, which is then opened
        // as Carotid.rpt.
        const QString name = file.section(u'.', 0, 0);
        const QString req = QStringLiteral("HS26120011");
        // The historical reports need a hospital number and two dates. The others get the same
        // request number three times.
        const QVariantList values = name.startsWith(QStringLiteral("Historical"))
                                        ? QVariantList{QStringLiteral("00383957"), QStringLiteral("11/22/2026"),
                                                       QStringLiteral("11/22/2026")}
                                        : QVariantList{req, req, req};
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\") + name + QStringLiteral(".rpt"), values);
        ASSERT_TRUE(modStart::Report);
        report::writePdf(*modStart::Report, pdf);
        EXPECT_TRUE(pdfText(pdf).contains(modStart::Report->title())) << modStart::Report->title().toStdString();
        // Dropped after each file, so the check at the top of the next pass proves that a new
        // report was opened and not that the last one was still there.
        modStart::Report.reset();
    }
}

} // namespace
