#include "support/ReportFixture.h"

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"

#include <QImage>
#include <QRegularExpression>

namespace {

// Blanks collapsed, so that a check does not depend on column layout.
QString squeezed(const QString &text)
{
    return QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

QString unzipped(const QString &zip, const QString &member)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(ReportTest, DietListPrintsTheStationsAdmittedPatientsByDiet)
{
    modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")),
                         {QStringLiteral("4N"), modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(),
                          QStringLiteral("4TH FLOOR NORTH - Diet List")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);

    EXPECT_FALSE(modStart::Report) << "a direct print releases the report";
    ASSERT_TRUE(QFile::exists(printed()));
    EXPECT_EQ(pdfPageCount(printed()), 1);
    const QString page = squeezed(pdfText(printed(), 1));
    for (const char *expected :
         {"San Rafael General Hospital", "12 Mabini Street, Dagupan City", "4TH FLOOR NORTH - Diet List", "DIABETIC",
          "LOW SALT", "NO DIET ORDER", "Bautista, Ana Cruz", "Castillo, Ben Cruz", "Domingo, Carla Cruz",
          "Espiritu, Dante Cruz", "NO SWEETS", "Patients: 4", "Page 1 of 1", "Printed:"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
    // Discharged patients and other stations' patients are not on the list.
    EXPECT_FALSE(page.contains(QStringLiteral("Fernandez")));
    EXPECT_FALSE(page.contains(QStringLiteral("Gonzales")));
    // Groups come in diet order, with the group's own count after it.
    EXPECT_LT(page.indexOf(QStringLiteral("DIABETIC")), page.indexOf(QStringLiteral("LOW SALT")));
    EXPECT_LT(page.indexOf(QStringLiteral("Bautista")), page.indexOf(QStringLiteral("Patients: 2")));
}

TEST_F(ReportTest, SubreportTakesItsOwnValuesAndFollowsTheMainReportWhenGivenNone)
{
    // Given values of its own, the summary counts the other station.
    modStart::OpenReport(reportPath(QStringLiteral("LevelOfCare.RPT")), {QStringLiteral("4N")});
    modStart::OpenSubreport(QStringLiteral("LevelOfCareSummary"), {QStringLiteral("5N")});
    modStart::ShowReport(false, QStringLiteral("Level Of Care"), true, false);
    QString text = squeezed(pdfText(printed()));
    const qsizetype summary = text.indexOf(QStringLiteral("SUMMARY BY LEVEL OF CARE"));
    ASSERT_GE(summary, 0) << text.toStdString();
    EXPECT_TRUE(text.left(summary).contains(QStringLiteral("Level of care: LEVEL 2")));
    EXPECT_TRUE(text.left(summary).contains(QStringLiteral("Level of care: NOT ASSESSED")));
    EXPECT_TRUE(text.left(summary).contains(QStringLiteral("03/01/2024")));
    EXPECT_TRUE(text.mid(summary).contains(QStringLiteral("LEVEL 3 1"))) << text.mid(summary).toStdString();
    EXPECT_FALSE(text.mid(summary).contains(QStringLiteral("LEVEL 2")));

    // Without OpenSubreport the summary reads the main report's station.
    modStart::OpenReport(reportPath(QStringLiteral("levelofcare.rpt")), {QStringLiteral("4N")});
    modStart::ShowReport(false, QStringLiteral("Level Of Care"), true, false);
    text = squeezed(pdfText(printed()));
    const QString tail = text.mid(text.indexOf(QStringLiteral("SUMMARY BY LEVEL OF CARE")));
    EXPECT_TRUE(tail.contains(QStringLiteral("LEVEL 2 2"))) << tail.toStdString();
    EXPECT_TRUE(tail.contains(QStringLiteral("NOT ASSESSED 1")));
    EXPECT_FALSE(tail.contains(QStringLiteral("LEVEL 3")));
    EXPECT_TRUE(tail.contains(QStringLiteral("4"))) << "total of the summary";
}

TEST_F(ReportTest, ConsentFormFillsThePatientsFields)
{
    // The folder written in capitals and a blank around the name still find it.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\REPORTS\\ ConsentHospCare.rpt"), {QStringLiteral("24002")});
    modStart::ShowReport(false, QStringLiteral("CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT"), true, false);
    const QString page = squeezed(pdfText(printed(), 1));
    for (const char *expected :
         {"CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT", "Castillo, Ben Cruz", "24002", "H24002", "402",
          "Villanueva, Ramon", "34 Rizal Avenue Dagupan City", "03/01/2024 08:30 AM",
          "admission of the patient to San Rafael General Hospital", "Witness"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
}

// A form titled as the heading above it, and a grand total under a single
// group, would print the same line twice.
TEST_F(ReportTest, NothingIsPrintedTwice)
{
    const auto times = [](const QString &text, const QString &what) { return text.count(what); };

    modStart::OpenReport(reportPath(QStringLiteral("ConsentHospCare.rpt")), {QStringLiteral("24002")});
    modStart::ShowReport(false, QStringLiteral("CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT"), true, false);
    EXPECT_EQ(times(squeezed(pdfText(printed())), QStringLiteral("CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT")), 1);

    // Several diets: a count per diet and the station's total.
    modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")), {QStringLiteral("4N")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);
    QString text = squeezed(pdfText(printed()));
    EXPECT_EQ(times(text, QStringLiteral("Patients: 4")), 1) << text.toStdString();
    EXPECT_EQ(times(text, QStringLiteral("Patients: 2")), 1) << text.toStdString();

    // One diet for the whole station: its count is the total, printed once.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'LS'"));
    modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")), {QStringLiteral("4N")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);
    text = squeezed(pdfText(printed()));
    EXPECT_EQ(times(text, QStringLiteral("Patients: 4")), 1) << text.toStdString();
}

TEST_F(ReportTest, MissingDefinitionIsReportedWithThePathAndOpensNothing)
{
    const QString path = reportPath(QStringLiteral("NoSuchReport.rpt"));
    ui::DialogScript script;
    script.answer(ui::vbOK);
    try {
        modStart::OpenReport(path, {QStringLiteral("24001")});
        modStart::ShowReport(false, QStringLiteral("No Such Report"), false, false);
        FAIL() << "a missing report must raise";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.source(), path);
        modStart::ShowError(error, QStringLiteral("\\Reports\\NoSuchReport.rpt"));
    }
    EXPECT_FALSE(modStart::Report);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("NoSuchReport.rpt")));
    EXPECT_FALSE(QFile::exists(printed()));
}

TEST_F(ReportTest, ValuesGoToParametersByPosition)
{
    const QString path = reportPath(QStringLiteral("Diet_List.Rpt"));
    struct Case
    {
        QVariantList values;
        QVariantList expected; // StationID, CompanyName, CompanyAddress, ReportTitle
    };
    const QList<Case> cases{
        {{}, {QVariant(), QVariant(), QVariant(), QVariant()}},
        {{QStringLiteral("4N")}, {QStringLiteral("4N"), QVariant(), QVariant(), QVariant()}},
        {{QStringLiteral("4N"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("extra"), 5},
         {QStringLiteral("4N"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
    };
    const QStringList names{QStringLiteral("StationID"), QStringLiteral("CompanyName"), QStringLiteral("CompanyAddress"),
                            QStringLiteral("ReportTitle")};
    for (const Case &c : cases) {
        modStart::OpenReport(path, c.values);
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(modStart::Report->parameterValue(names[i]), c.expected[i]) << names[i].toStdString();
    }
    // Fewer values than parameters: the report still prints, the unset
    // heading lines are simply empty.
    modStart::OpenReport(path, {QStringLiteral("4N")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);
    EXPECT_TRUE(pdfText(printed()).contains(QStringLiteral("Bautista")));
}

TEST_F(ReportTest, ValuesAreCheckedAgainstTheParameterType)
{
    const QString file = dir.filePath(QStringLiteral("Typed.json"));
    QFile json(file);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"title": "Typed", "parameters": [{"name": "Day", "type": "date"}, {"name": "Amount", "type": "number"},
                   {"name": "Code", "type": "text"}], "body": [{"text": "{?Day} {?Amount} {?Code}"}]})");
    json.close();
    report::Report typed(report::loadDefinition(file));

    struct Case
    {
        QVariantList values;
        bool accepted;
        QVariant day, amount, code;
    };
    const QList<Case> cases{
        {{QStringLiteral("03/15/2024"), true, 7}, true, QDate(2024, 3, 15), 1, QStringLiteral("7")},
        {{QDate(2024, 3, 15), QStringLiteral("12.5"), QString()}, true, QDate(2024, 3, 15), 12.5, QString()},
        {{QString(), QString()}, true, QVariant(), QVariant(), QVariant()},
        {{QStringLiteral("not a date")}, false, {}, {}, {}},
        {{QStringLiteral("03/15/2024"), QStringLiteral("twelve")}, false, {}, {}, {}},
    };
    for (const Case &c : cases) {
        if (!c.accepted) {
            EXPECT_THROW(typed.setParameterValues(c.values), db::DbError);
            continue;
        }
        typed.setParameterValues(c.values);
        EXPECT_EQ(typed.parameterValue(QStringLiteral("Day")), c.day);
        EXPECT_EQ(typed.parameterValue(QStringLiteral("Amount")).toDouble(), c.amount.toDouble());
        EXPECT_EQ(typed.parameterValue(QStringLiteral("Code")), c.code);
    }
    EXPECT_THROW(typed.setSubreportParameterValues(QStringLiteral("Nothing"), {}), db::DbError);
}

TEST_F(ReportTest, DefinitionMistakesAreRefusedWhenTheReportOpens)
{
    const QList<QByteArray> broken{
        R"({"parameters": ["IDNum"], "query": "select * from X where a = {?IDNUMBER}", "body": []})",
        R"({"query": "select 1 as A", "body": [{"table": {"query": "other", "columns": [{"field": "A"}]}}]})",
        R"({"query": "select 1 as A", "body": [{"table": {"columns": []}}]})",
        R"({"parameters": [{"name": "When", "type": "moment"}]})",
        "{ not json",
    };
    for (const QByteArray &text : broken) {
        const QString file = dir.filePath(QStringLiteral("Broken.json"));
        QFile json(file);
        ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
        json.write(text);
        json.close();
        EXPECT_THROW(report::loadDefinition(file), db::DbError) << text.constData();
    }
}

TEST_F(ReportTest, LongReportRunsOverPagesWithItsColumnHeadingsRepeated)
{
    for (int i = 0; i < 120; ++i)
        patient(QStringLiteral("25%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Patient%1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("Test"), QStringLiteral("401"), QStringLiteral("LS"), QStringLiteral("LEVEL 1"));
    modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")),
                         {QStringLiteral("4N"), modStart::CompanyName, modStart::CompanyAddress, QStringLiteral("Diet List")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);

    const int pages = pdfPageCount(printed());
    ASSERT_GE(pages, 2);
    const QString last = squeezed(pdfText(printed(), pages));
    EXPECT_TRUE(last.contains(QStringLiteral("Page %1 of %1").arg(pages))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Room Adm. # Patient Remarks"))) << "headings repeat on every page";
    const QString all = pdfText(printed());
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(all.contains(QStringLiteral("Patient%1").arg(i, 3, 10, QLatin1Char('0')))) << i;

    // The same report fits the narrower US Letter and the longer A4.
    for (const QPageSize &size : {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}) {
        QImage device(8, 8, QImage::Format_RGB32);
        device.setDotsPerMeterX(3780);
        device.setDotsPerMeterY(3780);
        modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")), {QStringLiteral("4N")});
        report::ReportDocument document(modStart::Report->content(), QDateTime::currentDateTime(), &device, size,
                                        QPageLayout::Portrait);
        EXPECT_GE(document.pageCount(), 2);
        EXPECT_TRUE(document.plainText().contains(QStringLiteral("Patient119")));
    }
}

TEST_F(ReportTest, ExportOrViewReportWritesTheTableAsASpreadsheet)
{
    const QString title = QStringLiteral("Nurse Station Income Detailed - 03/01/2024 - 03/31/2024");
    const QString chosen = dir.filePath(QStringLiteral("income.xls"));
    const auto open = [this] {
        modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")),
                             {QStringLiteral("4N"), modStart::CompanyName, modStart::CompanyAddress, QStringLiteral("Diet List")});
    };

    {   // "No": view instead; the report stays for ShowReport.
        open();
        ui::DialogScript script;
        script.answer(ui::vbNo);
        EXPECT_FALSE(modStart::ExportOrViewReport(title));
        EXPECT_TRUE(modStart::Report);
        EXPECT_EQ(script.shown()[0].text,
                  QStringLiteral("Do you want to export the file into excel format? Click YES to export, NO to view report."));
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Export report?"));
        EXPECT_EQ(script.shown()[0].buttons, ui::vbYesNo);
    }
    {   // "Yes" but no file chosen: nothing written, the report stays.
        ui::DialogScript script;
        script.answer(ui::vbYes).answerFile(QString());
        EXPECT_FALSE(modStart::ExportOrViewReport(title));
        EXPECT_TRUE(modStart::Report);
    }
    {   // "Yes" and a file: a real workbook, the success message, no report left.
        ui::DialogScript script;
        script.answer(ui::vbYes).answerFile(chosen).answer(ui::vbOK);
        EXPECT_TRUE(modStart::ExportOrViewReport(title));
        EXPECT_FALSE(modStart::Report);
        ASSERT_EQ(script.shown().size(), 3);
        EXPECT_EQ(script.shown()[2].text, QStringLiteral("Successfully exported report: ") + title);
        EXPECT_EQ(script.shown()[2].title, QStringLiteral("Notification"));
        EXPECT_EQ(script.shown()[2].icon, ui::vbInformation);
    }
    const QString written = chosen + QStringLiteral("x");
    ASSERT_TRUE(QFile::exists(written));
    const QString strings = unzipped(written, QStringLiteral("xl/sharedStrings.xml"));
    for (const char *expected : {"Room", "Patient", "LOW SALT", "Bautista, Ana Cruz", "Patients: 4"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(expected))) << expected;
}
