// The request forms that go with a patient's requests, as they print on the
// papers the wards use: every column heading reads whole on the headings
// line (none broken inside a word for want of room) and the request's own
// values are all on the page.

#include "support/ReportFixture.h"

#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

class RequestFormPrintoutTest : public testsupport::AppTest
{
protected:
    /// The form laid out on `paper` and written as a PDF, as a reader
    /// copies its text with the columns kept in place.
    QString printedText(report::Report &form, const QPageSize &paper, const QString &name)
    {
        const QString file = dir.filePath(name + QStringLiteral(".pdf"));
        QPdfWriter writer(file);
        writer.setResolution(300);
        const auto orientation = report::orientationOf(form.definition());
        writer.setPageLayout(QPageLayout(paper, orientation, QMarginsF()));
        report::ReportDocument document(form.content(), form.printDate(), &writer, paper, orientation);
        QPainter painter(&writer);
        for (int page = 0; page < document.pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            document.paintPage(painter, page);
        }
        painter.end();
        return pdfText(file);
    }

    /// The captions of the form's table, in their order.
    static QStringList captions(report::Report &form)
    {
        for (const report::ContentBlock &block : form.content().blocks) {
            if (block.kind == report::ContentBlock::Kind::Table && !block.table.columns.isEmpty()) {
                QStringList texts;
                for (const report::ColumnDef &column : block.table.columns)
                    texts << column.caption;
                return texts;
            }
        }
        return {};
    }
};

struct FormCase
{
    const char *file;
    QVariantList values;
    /// What the nurse entered, each to be found on the page.
    QStringList entered;
};

TEST_F(RequestFormPrintoutTest, EveryHeadingReadsWholeAndNothingEnteredIsDropped)
{
    // A medicine request with its frequency, STAT and remarks.
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"RequestNum", "PH26121001"}, {"IDNum", "2610486"}, {"RevenueID", "PH"},
                          {"ItemID", "200301"}, {"Description", "FUROSEMIDE 20 MG/2 ML AMPULE"}, {"DosageID", "BID"},
                          {"Quantity", 2}, {"RequestDate", "2026-12-15 00:27:00"}, {"UserID", "10231"}});
    db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
              QVariantMap{{"RequestNum", "PH26121001"}, {"IDNum", "2610486"}, {"RevenueID", "PH"},
                          {"ItemID", "200301"}, {"Stat", "Y"}, {"Remarks", "BEFORE DIALYSIS"}});
    // A laboratory line of the send's form.
    db.insert(QStringLiteral("LABORATORY..tbLabRequestForm"),
              QVariantMap{{"DeptCode", "NS"}, {"ExamID", "L001"}, {"SpecimenID", "S01"}, {"Owner", "10231"},
                          {"SectionID", "HEM"}, {"Priority", "STAT"}, {"RequestNum", "LB26121001"},
                          {"RequestDate", "2026-12-15 00:27:00"}});

    const QList<FormCase> cases{
        {"PHCSRequest.RPT",
         {"ORIGINAL", "ABERNATHY, LEONARD CHASE", "00316427", "78 / M", "", "PERSONAL", "301", "HARPER, ELLEN",
          "PH", "2610486", "10231", 0, ""},
         {"200301", "FUROSEMIDE 20 MG/2 ML AMPULE", "BID", "BEFORE DIALYSIS", "PH26121001"}},
        {"LabRequestForm.RPT",
         {"1200 Riverside Avenue", "(555) 010-2400", "00316427", "2610486", "ABERNATHY, LEONARD CHASE", "78", "M",
          "301", "SUITE", "", "", "STAT", "Non_Transplant", "None", "DELACROIX, SIMON", "In-Patient", "10231", "HEM"},
         {"L001", "LB26121001", "STAT"}},
    };
    const QList<std::pair<const char *, QPageSize>> papers{{"A4", QPageSize(QPageSize::A4)},
                                                           {"Letter", QPageSize(QPageSize::Letter)}};
    for (const FormCase &c : cases) {
        const auto form = report::Report::open(sys::programFolder() + QStringLiteral("\\Reports\\") + c.file);
        form->setParameterValues(c.values);
        const QStringList headings = captions(*form);
        ASSERT_FALSE(headings.isEmpty()) << c.file;
        QStringList pattern;
        for (const QString &caption : headings)
            pattern << QRegularExpression::escape(caption);
        // The headings stand side by side on one printed line, each whole.
        const QRegularExpression headingsLine(QStringLiteral("(^|\\s)") + pattern.join(QStringLiteral("\\s+"))
                                              + QStringLiteral("(\\s|$)"),
                                              QRegularExpression::MultilineOption);
        for (const auto &[paperName, paper] : papers) {
            SCOPED_TRACE(std::string(c.file) + " on " + paperName);
            const QString text = printedText(*form, paper, QString::fromLatin1(c.file) + QLatin1String(paperName));
            EXPECT_TRUE(headingsLine.match(text).hasMatch()) << text.toStdString();
            for (const QString &value : c.entered)
                EXPECT_TRUE(text.contains(value)) << value.toStdString();
        }
    }
}

} // namespace
