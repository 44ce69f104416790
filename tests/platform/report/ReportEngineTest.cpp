/*
 * Drives the report engine from definition to printed page. Most tests open a definition with
 * modStart::OpenReport, print it with ShowReport and check the text of the PDF found at printed();
 * modStart::Report holds the open report between the two calls, so the order matters, and a direct
 * print empties it again. The layout tests skip definitions and queries: they build a
 * ReportContent by hand, let ReportDocument lay it out for a paint device, and examine the
 * resulting PDF or image. Text checks mostly run on squeezed text, while checks about lines use
 * the raw text. The tests of types, mistakes and round trips write small JSON definitions or work
 * on report::Report directly.
 */
#include "support/ReportFixture.h"

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

// Blanks collapsed, so that a check does not depend on column layout.
QString squeezed(const QString &text)
{
    // \s+ takes in line breaks as well as blanks, so a phrase that runs over several lines or
    // table cells becomes one searchable string. The line structure is lost with it: checks about
    // lines must use the raw text.
    return QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// An .xlsx workbook is a zip archive, and unzip -p writes one member to standard output without
// unpacking anything to disk. If the tool cannot be started or the member is absent, the result is
// empty and the contains() checks of the caller fail.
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
    // The four values land in StationID, CompanyName, CompanyAddress and ReportTitle, in that
    // order.
    modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")),
                         {QStringLiteral("4N"), modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(),
                          QStringLiteral("4TH FLOOR NORTH - Diet List")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);

    EXPECT_FALSE(modStart::Report) << "a direct print releases the report";
    // A hard stop, because every later check reads this file.
    ASSERT_TRUE(QFile::exists(printed()));
    EXPECT_EQ(pdfPageCount(printed()), 1);
    const QString page = squeezed(pdfText(printed(), 1));
    // Four patients fall into three diet groups, so the group counts are 2, 1 and 1 and the total
    // is 4. A patient without a diet order still has to appear, under a heading of its own.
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
    // indexOf() gives -1 for a missing text. A missing right-hand text therefore fails the
    // comparison, while a missing left-hand one would pass it; the loop above has already required
    // DIABETIC and Bautista to be there.
    EXPECT_LT(page.indexOf(QStringLiteral("Bautista")), page.indexOf(QStringLiteral("Patients: 2")));
}

TEST_F(ReportTest, SubreportTakesItsOwnValuesAndFollowsTheMainReportWhenGivenNone)
{
    // Given values of its own, the summary counts the other station.
    modStart::OpenReport(reportPath(QStringLiteral("LevelOfCare.RPT")), {QStringLiteral("4N")});
    // Addresses the report that is open at this moment, so it has to come after OpenReport and
    // before ShowReport. From here on the main list reads 4N and the summary 5N.
    modStart::OpenSubreport(QStringLiteral("LevelOfCareSummary"), {QStringLiteral("5N")});
    modStart::ShowReport(false, QStringLiteral("Level Of Care"), true, false);
    QString text = squeezed(pdfText(printed()));
    // The heading cuts the text in two: what is left of it belongs to the main list, the rest to
    // the summary. Levels can appear in both halves, so each check has to name its half.
    const qsizetype summary = text.indexOf(QStringLiteral("SUMMARY BY LEVEL OF CARE"));
    // With -1, left() and mid() would both return the whole text, and the checks on the halves
    // would no longer tell them apart.
    ASSERT_GE(summary, 0) << text.toStdString();
    EXPECT_TRUE(text.left(summary).contains(QStringLiteral("Level of care: LEVEL 2")));
    EXPECT_TRUE(text.left(summary).contains(QStringLiteral("Level of care: NOT ASSESSED")));
    EXPECT_TRUE(text.left(summary).contains(QStringLiteral("03/01/2024")));
    // A level followed by its count: one patient at LEVEL 3 in station 5N. LEVEL 2 belongs to 4N's
    // patients, so its absence below shows that the main report's station did not leak into the
    // summary.
    EXPECT_TRUE(text.mid(summary).contains(QStringLiteral("LEVEL 3 1"))) << text.mid(summary).toStdString();
    EXPECT_FALSE(text.mid(summary).contains(QStringLiteral("LEVEL 2")));

    // Without OpenSubreport the summary reads the main report's station.
    modStart::OpenReport(reportPath(QStringLiteral("levelofcare.rpt")), {QStringLiteral("4N")});
    // The call above spells the file name in lower case, the first one as LevelOfCare.RPT: both
    // must find the same definition. It also opens the report afresh, so the 5N given to the
    // earlier summary must not survive.
    modStart::ShowReport(false, QStringLiteral("Level Of Care"), true, false);
    text = squeezed(pdfText(printed()));
    const QString tail = text.mid(text.indexOf(QStringLiteral("SUMMARY BY LEVEL OF CARE")));
    // Now the summary counts 4N: two patients at LEVEL 2 and one not assessed, and no LEVEL 3,
    // which only the 5N summary had.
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
    // Only 24002 is passed in. The patient's name, the address and the admission time have to come
    // from the row that the form's query finds for it.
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
    // Counted over the text of the whole printout, not just the first page, so a heading repeated
    // further on would be noticed too.
    EXPECT_EQ(times(squeezed(pdfText(printed())), QStringLiteral("CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT")), 1);

    // Several diets: a count per diet and the station's total.
    modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")), {QStringLiteral("4N")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);
    QString text = squeezed(pdfText(printed()));
    // One line with the total of 4, and one group with a count of 2. The other two groups count 1
    // each.
    EXPECT_EQ(times(text, QStringLiteral("Patients: 4")), 1) << text.toStdString();
    EXPECT_EQ(times(text, QStringLiteral("Patients: 2")), 1) << text.toStdString();

    // One diet for the whole station: its count is the total, printed once.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'LS'"));
    // The update has no WHERE, so the station is left with a single group. Its count and the
    // station's total would both read "Patients: 4", and exactly one of them may be printed.
    modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")), {QStringLiteral("4N")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);
    text = squeezed(pdfText(printed()));
    EXPECT_EQ(times(text, QStringLiteral("Patients: 4")), 1) << text.toStdString();
}

TEST_F(ReportTest, MissingDefinitionIsReportedWithThePathAndOpensNothing)
{
    const QString path = reportPath(QStringLiteral("NoSuchReport.rpt"));
    // The queued OK answers the box that ShowError opens in the handler below. As shown() must end
    // up with one entry, this also proves that opening the missing report raises no box of its
    // own.
    ui::DialogScript script;
    script.answer(ui::vbOK);
    try {
        modStart::OpenReport(path, {QStringLiteral("24001")});
        modStart::ShowReport(false, QStringLiteral("No Such Report"), false, false);
        // FAIL() returns from the test at once, so the checks after the handler run only when the
        // error was really caught. Either of the two calls above may be the one that raises it.
        FAIL() << "a missing report must raise";
    } catch (const db::DbError &error) {
        // The error carries the path exactly as the caller gave it, which lets the message name
        // the report that was asked for.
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
    // No values leave all four parameters unset, one value fills just the first, and with six
    // values the last two are ignored instead of raising an error. Unset means an invalid
    // QVariant, not an empty string.
    const QList<Case> cases{
        {{}, {QVariant(), QVariant(), QVariant(), QVariant()}},
        {{QStringLiteral("4N")}, {QStringLiteral("4N"), QVariant(), QVariant(), QVariant()}},
        {{QStringLiteral("4N"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("extra"), 5},
         {QStringLiteral("4N"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
    };
    // Must stay in the same order as the expected lists above, since names[i] is compared with
    // expected[i].
    const QStringList names{QStringLiteral("StationID"), QStringLiteral("CompanyName"), QStringLiteral("CompanyAddress"),
                            QStringLiteral("ReportTitle")};
    for (const Case &c : cases) {
        // Each pass opens the report again, so a value from one case cannot be mistaken for a
        // result of the next.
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

TEST_F(ReportTest, AHeadingLineOfEmptyValuesIsLeftOut)
{
    // One admission's code blue history has no period: no bare " - " under
    // the title; a period given prints as its two dates.
    const QString path = reportPath(QStringLiteral("NurseCodeBlueReport.RPT"));
    // The first two values are the ends of the period. Both are unset here, so the line that joins
    // them with " - " has nothing to show and has to disappear as a whole.
    modStart::OpenReport(path, {QVariant(), QVariant(), QString(), QStringLiteral("2610486"), QStringLiteral("1")});
    modStart::ShowReport(false, QStringLiteral("Code Blue History"), true, false);
    // Left unsqueezed, because the check below looks for a line that holds nothing but a dash:
    // with (?m), ^ and $ match at each line break, and squeezing would remove those.
    QString text = pdfText(printed());
    EXPECT_TRUE(text.contains(QStringLiteral("CODE BLUE HISTORY"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(?m)^\\s*-\\s*$")))) << text.toStdString();

    // The same definition with both dates set prints the line again, the QDate values written as
    // month/day/year: 2026-12-14 becomes 12/14/2026.
    modStart::OpenReport(path, {QDate(2026, 12, 1), QDate(2026, 12, 14), QString(), QString(), QStringLiteral("1")});
    modStart::ShowReport(false, QStringLiteral("Code Blue History"), true, false);
    text = squeezed(pdfText(printed()));
    EXPECT_TRUE(text.contains(QStringLiteral("12/01/2026 - 12/14/2026"))) << text.toStdString();
}

TEST_F(ReportTest, ValuesAreCheckedAgainstTheParameterType)
{
    const QString file = dir.filePath(QStringLiteral("Typed.json"));
    QFile json(file);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"title": "Typed", "parameters": [{"name": "Day", "type": "date"}, {"name": "Amount", "type": "number"},
                   {"name": "Code", "type": "text"}], "body": [{"text": "{?Day} {?Amount} {?Code}"}]})");
    // Closing flushes the buffered text. loadDefinition opens the file by its name and could
    // otherwise find it empty or cut short.
    json.close();
    // Built directly and not through OpenReport, so one object can be given value after value
    // without touching modStart::Report.
    report::Report typed(report::loadDefinition(file));

    struct Case
    {
        QVariantList values;
        bool accepted;
        QVariant day, amount, code;
    };
    // Text in month/day/year form becomes a QDate, true becomes the number 1, and 7 becomes the
    // text "7". An empty string leaves a date or a number unset but is a value of its own for a
    // text parameter. Text that cannot be read as the declared type is refused.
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
        // All cases share one report, so the third also proves that new values replace the old
        // ones entirely: Day and Amount are empty strings there and Code is not given at all, yet
        // nothing of the second case may remain.
        typed.setParameterValues(c.values);
        EXPECT_EQ(typed.parameterValue(QStringLiteral("Day")), c.day);
        // Compared as doubles, so the expected 1 and a stored 1.0 count as equal whatever number
        // type the variant holds.
        EXPECT_EQ(typed.parameterValue(QStringLiteral("Amount")).toDouble(), c.amount.toDouble());
        EXPECT_EQ(typed.parameterValue(QStringLiteral("Code")), c.code);
    }
    // The definition has no subreports, so any name is unknown. That is an error even with an
    // empty list of values.
    EXPECT_THROW(typed.setSubreportParameterValues(QStringLiteral("Nothing"), {}), db::DbError);
}

TEST_F(ReportTest, DefinitionMistakesAreRefusedWhenTheReportOpens)
{
    // In order: a query using a parameter that was never declared, a table reading a query that
    // does not exist, a table without columns, an unknown parameter type, and text that is not
    // JSON. Each is caught while loading, before any value is set or any query is sent, and each
    // surfaces as the same DbError type.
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
        // Every pass writes to the same file name, so the previous text has to go first: a shorter
        // one would otherwise keep the tail of a longer one.
        ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
        json.write(text);
        json.close();
        EXPECT_THROW(report::loadDefinition(file), db::DbError) << text.constData();
    }
}

TEST_F(ReportTest, AReportsQueriesAreReadInOneTripAndARefusedOneIsToldInItsOwnWords)
{
    // The list and its summary: one trip to the server, not one per query.
    modStart::OpenReport(reportPath(QStringLiteral("LevelOfCare.RPT")), {QStringLiteral("4N")});
    // Taken after OpenReport, so only the trips made by content() are counted.
    const quint64 trips = db::shared().roundTrips();
    // content() is what reads the rows. The main query and the summary's go to the server
    // together, which is why the counter may rise by one and not by two.
    EXPECT_FALSE(modStart::Report->content().blocks.isEmpty());
    EXPECT_EQ(db::shared().roundTrips(), trips + 1) << "the report's rows and its summary's in one trip";
    // content() does not release the report as a direct print does, so it is dropped by hand.
    modStart::Report.reset();

    // A query the database refuses fails the report with its own error, as
    // when each query was read alone.
    const QString file = dir.filePath(QStringLiteral("TwoQueries.json"));
    QFile json(file);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The main query is good and only the subreport's fails, so the error has to be picked out
    // from a batch whose first result is fine.
    json.write(R"({"query": "select 1 as A", "body": [{"table": {"columns": [{"field": "A"}]}}],
                   "subreports": [{"name": "Other", "query": "select B from STATION..tbNoSuchTable",
                                   "body": [{"table": {"columns": [{"field": "B"}]}}]}]})");
    json.close();
    QString alone;
    try {
        // Runs the bad query by itself to learn the database's own words, so that no message text
        // has to be written into the test.
        db::shared().query(QStringLiteral("select B from STATION..tbNoSuchTable"));
    } catch (const db::DbError &error) {
        alone = error.description();
    }
    // An empty text would mean that the query was not refused, and the comparison below would
    // prove nothing.
    ASSERT_FALSE(alone.isEmpty());
    report::Report refused(report::loadDefinition(file));
    try {
        // The good main query must not hide the failure, and reading the two together must not
        // change the wording: the description has to equal the one from the query run alone.
        refused.content();
        ADD_FAILURE() << "a report whose query was refused was laid out";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.description(), alone);
    }
}

TEST_F(ReportTest, LongReportRunsOverPagesWithItsColumnHeadingsRepeated)
{
    // The numbers are padded to three digits, so i = 7 gives "25007" and "Patient007". Without
    // padding, "Patient1" would also be found inside "Patient10" and a lost row could go
    // unnoticed.
    for (int i = 0; i < 120; ++i)
        patient(QStringLiteral("25%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Patient%1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("Test"), QStringLiteral("401"), QStringLiteral("LS"), QStringLiteral("LEVEL 1"));
    modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")),
                         {QStringLiteral("4N"), modStart::CompanyName, modStart::CompanyAddress, QStringLiteral("Diet List")});
    modStart::ShowReport(false, QStringLiteral("Diet List"), true, false);

    const int pages = pdfPageCount(printed());
    ASSERT_GE(pages, 2);
    const QString last = squeezed(pdfText(printed(), pages));
    // Both %1 take the same number: on three pages the last one reads "Page 3 of 3". The total
    // must therefore be known by the time a page's footer is printed.
    EXPECT_TRUE(last.contains(QStringLiteral("Page %1 of %1").arg(pages))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Room Adm. # Patient Remarks"))) << "headings repeat on every page";
    const QString all = pdfText(printed());
    // ASSERT stops at the first missing patient; a lost page would otherwise report dozens of
    // them.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(all.contains(QStringLiteral("Patient%1").arg(i, 3, 10, QLatin1Char('0')))) << i;

    // The same report fits the narrower US Letter and the longer A4.
    for (const QPageSize &size : {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}) {
        // The tiny image is never painted on. It only tells the document the resolution to lay out
        // for: 3780 dots to the metre are 96 to the inch. The paper comes from `size`.
        QImage device(8, 8, QImage::Format_RGB32);
        device.setDotsPerMeterX(3780);
        device.setDotsPerMeterY(3780);
        modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")), {QStringLiteral("4N")});
        report::ReportDocument document(modStart::Report->content(), QDateTime::currentDateTime(), &device, size,
                                        QPageLayout::Portrait);
        EXPECT_GE(document.pageCount(), 2);
        // Patient119 is the last one added, so finding it shows that the layout did not stop early
        // on this paper size.
        EXPECT_TRUE(document.plainText().contains(QStringLiteral("Patient119")));
    }
}

TEST_F(ReportTest, ExportOrViewReportWritesTheTableAsASpreadsheet)
{
    const QString title = QStringLiteral("Nurse Station Income Detailed - 03/01/2024 - 03/31/2024");
    const QString chosen = dir.filePath(QStringLiteral("income.xls"));
    const auto open = [] {
        modStart::OpenReport(reportPath(QStringLiteral("Diet_List.Rpt")),
                             {QStringLiteral("4N"), modStart::CompanyName, modStart::CompanyAddress, QStringLiteral("Diet List")});
    };

    {   // "No": view instead; the report stays for ShowReport.
        // Opened once for the first two blocks: "No" and a file dialog left without a choice must
        // both keep the report.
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
        // Works on the report left open by the block above, as does the block after this one. The
        // three blocks therefore depend on their order.
        ui::DialogScript script;
        // An empty file name is what the file dialog returns when the user cancels it.
        script.answer(ui::vbYes).answerFile(QString());
        EXPECT_FALSE(modStart::ExportOrViewReport(title));
        EXPECT_TRUE(modStart::Report);
    }
    {   // "Yes" and a file: a real workbook, the success message, no report left.
        ui::DialogScript script;
        // The answers are used in this order: the question, the file dialog, then the success
        // message. All three are recorded, so the message is shown()[2].
        script.answer(ui::vbYes).answerFile(chosen).answer(ui::vbOK);
        EXPECT_TRUE(modStart::ExportOrViewReport(title));
        EXPECT_FALSE(modStart::Report);
        ASSERT_EQ(script.shown().size(), 3);
        EXPECT_EQ(script.shown()[2].text, QStringLiteral("Successfully exported report: ") + title);
        EXPECT_EQ(script.shown()[2].title, QStringLiteral("Notification"));
        EXPECT_EQ(script.shown()[2].icon, ui::vbInformation);
    }
    // The user chose income.xls, but the file written is income.xlsx, the extension of the format
    // it really has.
    const QString written = chosen + QStringLiteral("x");
    ASSERT_TRUE(QFile::exists(written));
    // A workbook can keep its cell texts in this one member, apart from the sheets. The check
    // therefore covers which texts were exported, headings and counts included, but not the cells
    // they stand in.
    const QString strings = unzipped(written, QStringLiteral("xl/sharedStrings.xml"));
    for (const char *expected : {"Room", "Patient", "LOW SALT", "Bautista, Ana Cruz", "Patients: 4"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(expected))) << expected;
}

namespace {

/// Lays `content` out on A4 and writes it as a PDF at `path`, as printing does.
std::unique_ptr<report::ReportDocument> writeLaidOut(const report::ReportContent &content, const QString &path)
{
    QPdfWriter writer(path);
    // Set before the document is made, because the layout is computed for the writer's resolution.
    writer.setResolution(300);
    const QPageSize size(QPageSize::A4);
    // The writer gets no margins, since the document keeps its own inside the page and the two
    // would add up.
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
    // A fixed print time keeps the output the same from run to run. The writer ends with this
    // function, so callers should ask the returned document only for its text and groups and not
    // paint it again.
    auto document = std::make_unique<report::ReportDocument>(content, QDateTime(QDate(2026, 12, 1), QTime(8, 0)),
                                                             &writer, size, QPageLayout::Portrait);
    QPainter painter(&writer);
    for (int page = 0; page < document->pageCount(); ++page) {
        // A new writer already stands on its first page. Calling newPage() for page 0 too would
        // put a blank sheet in front.
        if (page > 0)
            writer.newPage();
        document->paintPage(painter, page);
    }
    // The PDF is complete only once the painter has ended, so the file is looked at after this.
    painter.end();
    EXPECT_TRUE(QFile::exists(path));
    return document;
}

/// "stem000", "stem001", ...: words that each occur once in a long text.
QStringList numberedWords(const QString &stem, int count)
{
    QStringList words;
    // Padded to four digits: word 7 of "note" is "note0007". As all words are equally long, none
    // is contained in another, and count(word) == 1 really means once.
    for (int i = 0; i < count; ++i)
        words << stem + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    return words;
}

// Columns only; each test adds its own rows. Cells are matched to columns by position, so dataRow
// has to keep the order Test, Result, Remarks.
report::TableBlock resultsTable()
{
    report::TableBlock table;
    table.columns = {report::ColumnDef{QStringLiteral("Test"), QStringLiteral("Test"), 2, {}, {}},
                     report::ColumnDef{QStringLiteral("Result"), QStringLiteral("Result"), 1, {}, {}},
                     report::ColumnDef{QStringLiteral("Remarks"), QStringLiteral("Remarks"), 2, {}, {}}};
    return table;
}

// `kind` keeps its default, which makes this a data row and not a group heading. Without a remark
// the third cell is empty but still there, so each row has as many cells as the table has columns.
report::TableRow dataRow(const QString &test, const QString &result, const QString &remark = {})
{
    report::TableRow row;
    row.cells = {test, result, remark};
    return row;
}

} // namespace

TEST_F(ReportTest, StoredDatesPrintAsTheClockOnTheRowShows)
{
    struct Case
    {
        QString stored;
        QString format;
        QString printed;
    };
    // Stored text is read as plain clock time, with no time zone applied: 02:30 on 2026-03-08 is
    // skipped by daylight saving in US zones, and a trip through local time could move it. T or a
    // blank may separate date and time, seconds may be absent, and outer blanks are dropped.
    // Fractions are cut and not rounded, so 23:59:59.9971234 stays on 12/31. February 30 and hour
    // 25 are no valid moments and come back unchanged.
    const QVector<Case> cases{
        {QStringLiteral("2026-11-01 06:00:00.000"), QStringLiteral("datetime"), QStringLiteral("11/01/2026 06:00 AM")},
        {QStringLiteral("2026-11-01T18:30:05"), QStringLiteral("time"), QStringLiteral("06:30 PM")},
        {QStringLiteral("2026-11-01 18:30"), QStringLiteral("datetime"), QStringLiteral("11/01/2026 06:30 PM")},
        {QStringLiteral("2026-03-08 02:30:00"), QStringLiteral("datetime"), QStringLiteral("03/08/2026 02:30 AM")},
        {QStringLiteral(" 2026-11-01 "), QStringLiteral("date"), QStringLiteral("11/01/2026")},
        {QStringLiteral("2026-12-31 23:59:59.9971234"), QStringLiteral("date"), QStringLiteral("12/31/2026")},
        {QStringLiteral("11/01/2026 06:00:00 PM"), QStringLiteral("datetime"), QStringLiteral("11/01/2026 06:00 PM")},
        // Not a date: printed as it stands.
        {QStringLiteral("2026-02-30 10:00:00"), QStringLiteral("datetime"), QStringLiteral("2026-02-30 10:00:00")},
        {QStringLiteral("2026-11-01 25:00:00"), QStringLiteral("datetime"), QStringLiteral("2026-11-01 25:00:00")},
        {QStringLiteral("PENDING"), QStringLiteral("date"), QStringLiteral("PENDING")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(report::formatValue(c.stored, c.format), c.printed) << c.stored.toStdString();
}

TEST_F(ReportTest, ALongRemarkWrapsInsideItsColumnAndKeepsEveryWord)
{
    const QString remark = QStringLiteral("Repeat the potassium after the second dose of furosemide and tell the "
                                          "attending physician at once if it drops below three point eight");
    report::ContentBlock block;
    block.kind = report::ContentBlock::Kind::Table;
    block.table = resultsTable();
    // One row for each case: a remark that must wrap, one with a typed line break, and one without
    // a remark.
    block.table.rows = {dataRow(QStringLiteral("POTASSIUM"), QStringLiteral("3.1"), remark),
                        dataRow(QStringLiteral("SODIUM"), QStringLiteral("139"), QStringLiteral("Fasting\nSecond sample")),
                        dataRow(QStringLiteral("CHLORIDE"), QStringLiteral("101"))};
    report::ContentBlock heading;
    heading.kind = report::ContentBlock::Kind::Heading;
    heading.lines = {QStringLiteral("San Rafael General Hospital"), QStringLiteral("LABORATORY RESULTS")};
    const report::ReportContent content{{heading, block}};

    const QString path = dir.filePath(QStringLiteral("wrapped.pdf"));
    const auto document = writeLaidOut(content, path);
    const QString text = pdfText(path);
    const QString flat = squeezed(text);
    // The first two cells need one line each, so nothing stands between the remark's wrapped
    // lines, and squeezing them gives the sentence back whole.
    EXPECT_TRUE(flat.contains(QStringLiteral("POTASSIUM 3.1 ") + remark)) << text.toStdString();
    // The remark takes several lines of its own column; the row under it
    // starts below its last line, and a typed line break breaks the line.
    EXPECT_LT(flat.indexOf(QStringLiteral("three point eight")), flat.indexOf(QStringLiteral("SODIUM")));
    // Split from the raw text, as `flat` no longer has any line breaks.
    const QStringList lines = text.split(u'\n');
    // Gives the first line holding the text, or -1. The search minds upper and lower case, so
    // POTASSIUM finds the test's name and not the "potassium" inside the remark.
    const auto lineOf = [&lines](const QString &needle) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(needle))
                return i;
        return -1;
    };
    EXPECT_GT(lineOf(QStringLiteral("eight")), lineOf(QStringLiteral("POTASSIUM")));
    // Exactly one line apart: the typed line break neither vanishes nor leaves a blank line
    // between the two.
    EXPECT_EQ(lineOf(QStringLiteral("Second sample")), lineOf(QStringLiteral("Fasting")) + 1);
    EXPECT_TRUE(document->plainText().contains(remark));
}

TEST_F(ReportTest, AGroupHeadingStartsThePageOfItsFirstRowAndTheColumnHeadingsRepeat)
{
    // Rows of a first group until the second group's heading would be the
    // last line of page 1: there it goes over to page 2 with its first row.
    const auto content = [](int firstGroupRows) {
        report::ContentBlock block;
        block.kind = report::ContentBlock::Kind::Table;
        block.table = resultsTable();
        report::TableRow group;
        group.kind = report::TableRow::Kind::Group;
        group.caption = QStringLiteral("CHEMISTRY");
        block.table.rows << group;
        for (int i = 0; i < firstGroupRows; ++i)
            block.table.rows << dataRow(QStringLiteral("TEST %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("4.2"));
        // The table received a copy of the row, so changing the caption here leaves the first
        // heading as CHEMISTRY.
        group.caption = QStringLiteral("HEMATOLOGY");
        block.table.rows << group << dataRow(QStringLiteral("HEMOGLOBIN"), QStringLiteral("13.5"));
        return report::ReportContent{{block}};
    };
    // Lends its resolution to the trial layouts and is never painted on. It must match the 300 of
    // writeLaidOut, or the page breaks found here might not be those of the PDFs below.
    QPdfWriter probe(dir.filePath(QStringLiteral("probe.pdf")));
    probe.setResolution(300);
    int rows = 10;
    // Lays out a table with `count` rows in the first group and returns the page, counted from 0,
    // on which the second group's heading lands.
    const auto hematologyPage = [&](int count) {
        const report::ReportDocument document(content(count), QDateTime(), &probe, QPageSize(QPageSize::A4),
                                              QPageLayout::Portrait);
        return document.groups().value(1).page;
    };
    // Adds rows one by one until the HEMATOLOGY heading leaves page 0. `rows` is then the smallest
    // count that pushes it over and rows - 1 the largest that does not. The limit of 400 ends the
    // search if the heading never moves.
    while (hematologyPage(rows) == 0 && rows < 400)
        ++rows;
    ASSERT_LT(rows, 400);

    // Both sides of the break: with rows - 1 the heading and its first row still share page 1,
    // with `rows` both stand on page 2.
    for (const int count : {rows - 1, rows}) {
        const QString path = dir.filePath(QStringLiteral("groups%1.pdf").arg(count));
        const auto document = writeLaidOut(content(count), path);
        ASSERT_EQ(document->groups().size(), 2);
        // The document counts pages from 0 and the PDF reader from 1, so index 1 is read as page
        // 2.
        const int page = document->groups()[1].page + 1;
        const QString text = squeezed(pdfText(path, page));
        EXPECT_TRUE(text.contains(QStringLiteral("HEMATOLOGY HEMOGLOBIN 13.5"))) << count << text.toStdString();
        // Only a page that continues the table can show the repeat: the column headings come
        // first, then the group heading, then its row.
        if (page > 1) {
            EXPECT_TRUE(text.trimmed().startsWith(QStringLiteral("Test Result Remarks HEMATOLOGY")))
                << text.toStdString();
        }
    }
}

TEST_F(ReportTest, ARemarkLongerThanAPageRunsOnOverThePagesWithoutLosingALine)
{
    // 700 words in one narrow cell make a single row taller than the page, so moving the row to
    // the next page cannot help and it has to be split.
    const QStringList words = numberedWords(QStringLiteral("note"), 700);
    report::ContentBlock block;
    block.kind = report::ContentBlock::Kind::Table;
    block.table = resultsTable();
    block.table.rows = {dataRow(QStringLiteral("CULTURE"), QStringLiteral("SEE NOTE"), words.join(u' ')),
                        dataRow(QStringLiteral("GRAM STAIN"), QStringLiteral("NEGATIVE"))};
    const QString path = dir.filePath(QStringLiteral("tall.pdf"));
    const auto document = writeLaidOut(report::ReportContent{{block}}, path);

    const int pages = pdfPageCount(path);
    ASSERT_GE(pages, 2);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        // Even a page that starts in the middle of a row opens with the column headings.
        const QString text = squeezed(pdfText(path, page));
        EXPECT_TRUE(text.trimmed().startsWith(QStringLiteral("Test Result Remarks"))) << page << text.toStdString();
        all += text;
    }
    // Every word once: none cut off at a page's foot, none printed twice.
    for (const QString &word : words)
        ASSERT_EQ(all.count(word), 1) << word.toStdString();
    // note0699 is the last of the 700 words. The next row may begin only after the final piece of
    // the split one.
    EXPECT_GT(all.indexOf(QStringLiteral("GRAM STAIN")), all.indexOf(QStringLiteral("note0699")));
}

TEST_F(ReportTest, AParagraphLongerThanAPageBreaksBetweenLines)
{
    // Handed over as one line of 2000 words, so every line break in the printout comes from the
    // layout.
    const QStringList words = numberedWords(QStringLiteral("word"), 2000);
    report::ContentBlock title;
    title.kind = report::ContentBlock::Kind::Title;
    title.lines = {QStringLiteral("INTERPRETATION")};
    report::ContentBlock text;
    text.kind = report::ContentBlock::Kind::Text;
    text.lines = {words.join(u' ')};
    const QString path = dir.filePath(QStringLiteral("paragraph.pdf"));
    const auto document = writeLaidOut(report::ReportContent{{title, text}}, path);

    const int pages = pdfPageCount(path);
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 4) << "the pages are filled, not one line to a page";
    const QString first = squeezed(pdfText(path, 1));
    // The text starts right under its title. Had the paragraph been moved to the next page as a
    // whole, the title would stand alone on page 1.
    EXPECT_TRUE(first.contains(QStringLiteral("INTERPRETATION word0000"))) << first.toStdString();
    const QString all = pdfText(path);
    for (const QString &word : words)
        ASSERT_EQ(all.count(word), 1) << word.toStdString();
}

namespace {

/// A page drawn as the printer has it, without its footer (the minute printed).
QByteArray pageImage(const QString &pdf, int page)
{
    QProcess process;
    // -f and -l name the same page, and with no output name the grey image goes to standard
    // output. -H keeps the top 600 rows: at 60 dots to the inch an A4 page is about 702 high, so
    // roughly the lowest 100, where the footer is, are cut off.
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"),
                                              QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), QStringLiteral("-H"), QStringLiteral("600"), pdf});
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// The footer's line carries the time of printing, which can change between the print made alone
// and the run that follows it.
QString withoutFooter(const QString &text)
{
    QStringList lines = text.split(u'\n');
    lines.removeIf([](const QString &line) { return line.contains(QStringLiteral("Printed:")); });
    return lines.join(u'\n');
}

} // namespace

TEST_F(ReportTest, PrintoutsOfARunComeOutAsEachAloneInOneJob)
{
    // Each alone, as a single print sends it.
    const auto printAlone = [&](const QString &file, const QVariantList &values, const QString &copy) {
        modStart::OpenReport(reportPath(file), values);
        modStart::ShowReport(false, file, true, false);
        // QFile::copy does not overwrite an existing file. The copy itself is needed because the
        // next print writes to the same printed() path.
        QFile::remove(copy);
        // An ASSERT inside a lambda leaves only the lambda; the test goes on to the page counts
        // below.
        ASSERT_TRUE(QFile::copy(printed(), copy));
    };
    const QVariantList diet{QStringLiteral("4N"), modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(),
                            QStringLiteral("4TH FLOOR NORTH - Diet List")};
    const QString dietAlone = dir.filePath(QStringLiteral("diet.pdf"));
    const QString levelAlone = dir.filePath(QStringLiteral("level.pdf"));
    printAlone(QStringLiteral("Diet_List.Rpt"), diet, dietAlone);
    printAlone(QStringLiteral("LevelOfCare.RPT"), {QStringLiteral("4N")}, levelAlone);
    const int dietPages = pdfPageCount(dietAlone);
    const int levelPages = pdfPageCount(levelAlone);
    ASSERT_GT(dietPages, 0);
    ASSERT_GT(levelPages, 0);

    // The same two in a run, their rows read together.
    QFile::remove(printed());
    {
        // While the run is open, the reports printed below go into one job and so into one PDF.
        report::PrintRun run;
        // Opened directly, since two reports have to be open at once and modStart::Report holds
        // one. The header texts and values are therefore given by hand, and before readTogether,
        // whose queries depend on the values.
        auto first = report::Report::open(reportPath(QStringLiteral("Diet_List.Rpt")));
        first->setHeaderTexts(modStart::CompanyName, modStart::CompanyAddress);
        first->setParameterValues(diet);
        auto second = report::Report::open(reportPath(QStringLiteral("LevelOfCare.RPT")));
        second->setHeaderTexts(modStart::CompanyName, modStart::CompanyAddress);
        second->setParameterValues({QStringLiteral("4N")});
        const quint64 trips = db::shared().roundTrips();
        // Passes plain pointers; `first` and `second` still own the reports and must live until
        // both are printed.
        report::readTogether({first.get(), second.get()});
        EXPECT_EQ(db::shared().roundTrips(), trips + 1) << "both reports' rows in one trip";
        // Printing uses the rows already read, which the unchanged trip count below confirms. The
        // order of these two calls is also the order of the pages that the comparison relies on.
        report::printOnDefaultPrinter(*first);
        report::printOnDefaultPrinter(*second);
        EXPECT_EQ(db::shared().roundTrips(), trips + 1) << "nothing read again";
        // Ends the job, so the PDF is complete before its pages are counted.
        run.finish();
    }
    ASSERT_EQ(pdfPageCount(printed()), dietPages + levelPages);
    for (int page = 1; page <= dietPages + levelPages; ++page) {
        SCOPED_TRACE(page);
        const bool diets = page <= dietPages;
        const QString alone = diets ? dietAlone : levelAlone;
        // Maps a page of the run to one of the single print. With one diet page, page 1 of the run
        // is diet page 1, and page 2 is page 1 of the level report.
        const int alonePage = diets ? page : page - dietPages;
        EXPECT_EQ(withoutFooter(pdfText(printed(), page)), withoutFooter(pdfText(alone, alonePage)));
        EXPECT_EQ(pageImage(printed(), page), pageImage(alone, alonePage)) << "the same page, drawn alike";
    }
}

namespace {

/// The first page of `content` painted at `dpi` dots to the inch, and the
/// left edge of its body (the margin).
struct PaintedPage
{
    QImage image;
    int bodyLeft = 0;
};

// Images take their resolution in dots to the metre, hence the division by 0.0254: 300 to the inch
// become 11811. The small `device` only provides that resolution for the layout; the page is
// painted on an image of the size the document reports.
PaintedPage paintedPage(const report::ReportContent &content, int dpi)
{
    QImage device(8, 8, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    const report::ReportDocument document(content, QDateTime(QDate(2026, 12, 1), QTime(9, 0)), &device,
                                          QPageSize(QPageSize::A4), QPageLayout::Portrait);
    QImage page(document.pageSizePixels().toSize(), QImage::Format_RGB32);
    // A new QImage holds arbitrary pixels, so it has to be made white before pixels are compared.
    page.fill(Qt::white);
    QPainter painter(&page);
    document.paintPage(painter, 0);
    painter.end();
    // The body starts 12 mm from the paper's edge: int(12.0 / 25.4 * 300) is 141 dots, and at 96
    // to the inch it is 45. The pixel positions in the tests below depend on this matching the
    // document's margin.
    return {page, int(12.0 / 25.4 * dpi)};
}

} // namespace

TEST(ReportPage, AColumnsRuleRunsDownItsRowsAndStopsAtAGroupHeadingAcrossThem)
{
    report::ReportContent content;
    report::ContentBlock block;
    block.kind = report::ContentBlock::Kind::Table;
    report::ColumnDef name;
    name.caption = QStringLiteral("Patient");
    // A copy of the first column, so both have the same width and the rule between them falls in
    // the middle of the body.
    report::ColumnDef room = name;
    room.caption = QStringLiteral("Room");
    block.table.columns = {name, room};
    const auto data = [](const QString &patient, const QString &bed) {
        report::TableRow row;
        row.cells = {patient, bed};
        return row;
    };
    report::TableRow group;
    group.kind = report::TableRow::Kind::Group;
    group.caption = QStringLiteral("4TH FLOOR NORTH");
    // Two rows above the group heading and one below it, so the rule can be seen to stop and to
    // start again.
    block.table.rows = {data(QStringLiteral("ABAD, ANA"), QStringLiteral("401")),
                        data(QStringLiteral("BAUTISTA, BEN"), QStringLiteral("402")), group,
                        data(QStringLiteral("CRUZ, CARLA"), QStringLiteral("403"))};
    content.blocks << block;
    // Printed fine enough that a rule covers whole dots.
    const PaintedPage painted = paintedPage(content, 300);
    const QImage &page = painted.image;
    const int bodyLeft = painted.bodyLeft;
    // A rule's grey, darker than the shading of the headings.
    const auto isRule = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 0xC0; };

    // The rows' edges, read down the first column right of its texts.
    const int middle = bodyLeft + (page.width() - 2 * bodyLeft) / 2;
    QList<int> edges;
    for (int y = 0; y < page.height() / 3; ++y) {
        // Counts a rule once, at its first dark dot, however thick it is. At y = 0 the row above
        // is not read, because the white margin already fails the first test.
        if (isRule(middle - 40, y) && !isRule(middle - 40, y - 1))
            edges << y;
    }
    // The column headings, two rows, the group heading and its row.
    ASSERT_EQ(edges.size(), 6);
    // True if at least one column of dots near the middle is dark all the way from `top` to
    // `bottom`. The 6 dots to either side allow for rounding of the rule's position. edges[0] to
    // edges[3] span the column headings and two rows, edges[3] to edges[4] the group heading, and
    // edges[4] to edges[5] the last row.
    const auto ruledAt = [&](int top, int bottom) {
        for (int x = middle - 6; x <= middle + 6; ++x) {
            bool whole = true;
            for (int y = top; y < bottom && whole; ++y)
                whole = isRule(x, y);
            if (whole)
                return true;
        }
        return false;
    };
    // The opposite test: not one dark dot in the whole strip. It starts 4 dots below the upper
    // edge and stops short of the lower one, so the horizontal rules themselves are not counted.
    const auto blankAt = [&](int top, int bottom) {
        for (int x = middle - 6; x <= middle + 6; ++x) {
            for (int y = top + 4; y < bottom - 1; ++y) {
                if (isRule(x, y))
                    return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(ruledAt(edges[0], edges[3])) << "the headings' and both rows' rule between the columns";
    EXPECT_TRUE(blankAt(edges[3], edges[4])) << "no rule through the group heading";
    EXPECT_TRUE(ruledAt(edges[4], edges[5])) << "the row after it ruled again";
}

TEST(ReportPage, AnUnderlinedValueIsUnderlinedAloneWhenAPagesLettersArePaintedTogether)
{
    report::ReportContent content;
    report::ContentBlock block;
    block.kind = report::ContentBlock::Kind::Form;
    block.form.columns = 2;
    block.form.fields = {{QStringLiteral("Patient"), QStringLiteral("DELA CRUZ, JUAN")},
                         {QStringLiteral("Ward"), QStringLiteral("4TH FLOOR NORTH")}};
    content.blocks << block;
    const PaintedPage painted = paintedPage(content, 96);
    const QImage &page = painted.image;
    const int bodyLeft = painted.bodyLeft;

    // A form's pair takes half the body: its label a third of it, its
    // underlined value the rest.
    const qreal pair = (page.width() - 2 * bodyLeft) / 2.0;
    // At 96 dots to the inch an A4 page is about 794 wide and its margin 45, so a pair takes 352:
    // the second label is searched from 401 and its value from 524. The 0.35 is a little over a
    // third and, with the 4 extra dots, keeps the search clear of the label.
    const int secondLabel = bodyLeft + int(pair) + 4;
    const int secondValue = bodyLeft + int(pair + pair * 0.35) + 4;
    // The longest unbroken run of dark pixels on row y between `from` and `to`. Letters give short
    // runs and an underline a long one, so a limit of 60 tells them apart.
    const auto darkRun = [&](int y, int from, int to) {
        int longest = 0;
        int run = 0;
        for (int x = from; x < to; ++x) {
            run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    // The underline: a line of dark pixels longer than any letter under
    // the first value.
    int underline = -1;
    // Stops at the topmost row that qualifies; underline stays -1 if none is found.
    for (int y = 0; y < page.height() / 4 && underline < 0; ++y) {
        if (darkRun(y, bodyLeft + int(pair * 0.35), bodyLeft + int(pair)) > 60)
            underline = y;
    }
    ASSERT_GE(underline, 0) << "the first value is underlined";
    // The same row of pixels serves for the second value, because both fields share one line of
    // the two-column form.
    EXPECT_GT(darkRun(underline, secondValue, secondValue + int(pair * 0.5)), 60) << "and the second";
    // Not a single dark pixel is allowed at that height under the label. The range ends 8 dots
    // before the value, so its underline cannot be picked up. A label with letters reaching below
    // the line could put pixels here; "Ward" has none.
    EXPECT_EQ(darkRun(underline, secondLabel, secondValue - 8), 0) << "the label between them is not";
}

TEST(ReportPage, ADateOrATimePrintsOnOneLineAndTheOtherColumnsGiveWay)
{
    // A column of times drawn a tenth of the page wide, too narrow for them.
    report::ColumnDef when;
    when.caption = QStringLiteral("Date / time");
    when.format = QStringLiteral("datetime");
    report::ColumnDef order;
    order.caption = QStringLiteral("Doctor's orders");
    order.width = 9;
    report::ContentBlock block;
    block.kind = report::ContentBlock::Kind::Table;
    block.table.columns = {when, order};
    report::TableRow row;
    row.cells = {QStringLiteral("12/01/2026 09:00 AM"),
                 QStringLiteral("CEFTRIAXONE 2 G IV ONCE A DAY; ANST; CAPILLARY BLOOD GLUCOSE BEFORE MEALS AND AT BEDTIME; "
                                "WOUND DRESSING WITH NSS TWICE A DAY")};
    block.table.rows = {row};
    // Copied once `block` has its row, so the crowded table starts from the same contents.
    report::ContentBlock crowded = block;
    crowded.table.columns = QVector<report::ColumnDef>(12, when);
    // One cell for each of the twelve columns. With the single time of the first table that makes
    // the 13 dates counted at the end. The text is cut at "Printed:" there because the print time
    // falls on the same date, and the search stops at "12/01/2" as a narrow column may break the
    // rest onto another line.
    crowded.table.rows[0].cells = QStringList(12, row.cells[0]);
    report::ReportContent content;
    content.blocks << block << crowded;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("orders.pdf"));
    {
        // The inner block matters: painter, document and writer are destroyed at its end, in that
        // order, which completes the PDF before it is read.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        const report::ReportDocument document(content, QDateTime(QDate(2026, 12, 1), QTime(9, 0)), &writer,
                                              QPageSize(QPageSize::A4), QPageLayout::Portrait);
        QPainter painter(&writer);
        // Only the first page is painted, so both tables have to fit on it.
        document.paintPage(painter, 0);
    }
    const QString text = pdfText(pdf);
    // Searched in the raw text, as the point is that date, time and AM stand on one line together
    // with the first words of the orders. " +" allows for any gap between the two columns.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^ *12/01/2026 09:00 AM +CEFTRIAXONE"),
                                                 QRegularExpression::MultilineOption)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("WOUND DRESSING"))) << "the orders wrap instead";
    // Twelve columns of times cannot all be given their room: they keep
    // the widths drawn, each value wrapped inside its own column.
    EXPECT_EQ(text.left(text.indexOf(QStringLiteral("Printed:"))).count(QStringLiteral("12/01/2")), 13)
        << text.toStdString();
}
