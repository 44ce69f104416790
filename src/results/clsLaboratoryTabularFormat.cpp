/*
 * Fills a grid with one admission's laboratory results as exams down the side and consecutive days
 * across the top. One stored procedure gives the number of days and the first day, a second the
 * results; each result finds its column by comparing its day, as text, with the header. Rows are
 * built in the order the results arrive, with a heading row per section. AdmissionNumber must be
 * set before Load_Results, and callers share one instance through LabTabularFormat.
 */
#include "results/clsLaboratoryTabularFormat.h"

#include "platform/db/Connection.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStartErrors.h"

#include <QColor>
#include <QDate>

namespace {

const QString kDayFormat = QStringLiteral("MM/dd/yy");
/// The pale red of a table that holds results.
const QColor kResultBack(255, 192, 192);

// Takes the day from a date-time, a date or text; null or unreadable text gives an invalid QDate,
// which the callers test for.
QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    const auto parsed = db::parseSqlDateTime(value.toString().trimmed());
    return parsed ? parsed->date() : QDate();
}

QString dayText(const QVariant &value)
{
    const QDate date = dateOf(value);
    return date.isValid() ? date.toString(kDayFormat) : QString();
}

/// The day column whose header is `day`, or -1.
int dayColumn(const ui::FlexGrid *grid, int days, const QString &day)
{
    if (day.isEmpty())
        return -1;
    // Headers and result days must both be written in kDayFormat, since they are matched as text.
    for (int col = 2; col <= days + 1; ++col) {
        if (grid->TextMatrix(0, col) == day)
            return col;
    }
    return -1;
}

} // namespace

void clsLaboratoryTabularFormat::Load_Results(ui::FlexGrid *grid)
{
    try {
        db::Connection &connection = db::shared();
        const QString admission = AdmissionNumber.trimmed();

        const db::Recordset span =
            connection.callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {admission});
        int days = 0;
        QVariant startDate;
        if (!span.eof()) {
            // A null or negative count becomes 0, which leaves just the exam, normal value and
            // exam ID columns.
            days = qMax(0, span.field(QStringLiteral("maxcol")).toInt());
            startDate = span.field(QStringLiteral("StartDate"));
        }
        // Both procedures run before the grid is touched, so if either fails the earlier table
        // stays as it was.
        const db::Recordset rows =
            connection.callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {admission});

        const bool redraw = grid->Redraw();
        grid->setRedraw(false);
        grid->Clear();
        // Drops the tint of an earlier load; it comes back only when a result row is written.
        grid->setBackColor(QColor());
        // With 3 days there are 6 columns: 0 exam, 1 normal value, 2 to 4 the days, and 5 the exam
        // ID, kept at zero width.
        grid->setCols(days + 3);
        grid->setRows(rows.eof() ? 3 : 2);
        grid->setFixedCols(2);
        grid->setColWidth(0, 3500);
        grid->setColWidth(1, 2000);
        grid->setColWidth(days + 2, 0);

        if (!rows.eof()) {
            for (int col = 2; col <= days + 1; ++col)
                grid->setColWidth(col, 800);
            // A first day the laboratory could not date comes back as the
            // server's zero date; such a table gets no day headers.
            QDate day = dateOf(startDate);
            // A first day of 12/30/24 with 3 days gives the headers 12/30/24, 12/31/24 and
            // 01/01/25. Without headers no result finds a column, so only exams and normal values
            // are listed.
            if (day.isValid() && day.toString(kDayFormat) != QLatin1String("01/01/00")) {
                for (int col = 2; col <= days + 1; ++col, day = day.addDays(1))
                    grid->setTextMatrix(0, col, day.toString(kDayFormat));
            }
            grid->setTextMatrix(0, 0, QStringLiteral("             EXAMINATION"));
            grid->setTextMatrix(0, 1, QStringLiteral("NORMAL VALUES"));

            // The grid keeps one empty spare row at its bottom while it grows.
            int spare = 1;
            const auto addSpare = [&] {
                grid->setRows(grid->Rows() + 1);
                spare = grid->Rows() - 1;
            };
            const int sectionField = rows.fieldIndex(QStringLiteral("Section"));
            const int examField = rows.fieldIndex(QStringLiteral("Exam"));
            const int normalField = rows.fieldIndex(QStringLiteral("NormalValue"));
            const int dateField = rows.fieldIndex(QStringLiteral("Resultdate"));
            const int resultField = rows.fieldIndex(QStringLiteral("Result"));
            const int idField = rows.fieldIndex(QStringLiteral("LabExamID"));
            // Starting from the first row's own section means its heading is written through
            // sectionStarted, not through a change of section.
            QString section = rows.value(0, sectionField).toString().trimmed();
            bool sectionStarted = false;
            QVariant previousExam;
            for (int i = 0; i < rows.recordCount(); ++i) {
                const QString rowSection = rows.value(i, sectionField).toString().trimmed();
                if (rowSection != section) {
                    section = rowSection;
                    sectionStarted = false;
                    // A new section starts a new exam row even when its first
                    // exam bears the last exam's name: the results stay off
                    // the section's header row.
                    previousExam = QVariant();
                }
                if (!sectionStarted) {
                    grid->setTextMatrix(spare, 0, rowSection);
                    addSpare();
                    sectionStarted = true;
                }
                grid->setBackColor(kResultBack);

                const QVariant exam = rows.value(i, examField);
                const QString result = rows.value(i, resultField).toString().trimmed();
                const int col = dayColumn(grid, days, dayText(rows.value(i, dateField)));
                // Only neighbouring rows of the same exam are merged; an exam that returns after
                // another one gets a second row. A null exam never merges.
                if (!exam.isNull() && !previousExam.isNull() && exam.toString() == previousExam.toString()) {
                    // The spare row was added right after the exam was written, so the exam's own
                    // row is the one above it.
                    const int row = spare - 1;
                    grid->setTextMatrix(row, 0, QStringLiteral(" ") + exam.toString());
                    grid->setTextMatrix(row, 1, rows.value(i, normalField).toString().trimmed());
                    if (col >= 0) {
                        // Several results on one day share a cell in order of arrival: 5.1 and
                        // then 5.4 read "5.1, 5.4".
                        const QString held = grid->TextMatrix(row, col);
                        grid->setTextMatrix(row, col,
                                            held.isEmpty() ? result : held.trimmed() + QStringLiteral(", ") + result);
                    }
                } else {
                    previousExam = exam;
                    grid->setTextMatrix(spare, 0, QStringLiteral(" ") + exam.toString());
                    grid->setTextMatrix(spare, 1, rows.value(i, normalField).toString());
                    grid->setTextMatrix(spare, days + 2, rows.value(i, idField).toString());
                    if (col >= 0)
                        grid->setTextMatrix(spare, col, result);
                    addSpare();
                }
            }
            // Removes the spare row left at the bottom: one section with one exam grows the grid
            // to 4 rows and ends with 3, the header, the section and the exam.
            if (grid->Rows() > 2)
                grid->setRows(grid->Rows() - 1);
        }

        // Days on which no exam has a result are hidden.
        for (int col = 2; col <= days + 2; ++col) {
            bool holds = false;
            // Starts below the header, as a day's own date must not count as a result.
            for (int row = 1; row < grid->Rows() && !holds; ++row)
                holds = !grid->TextMatrix(row, col).trimmed().isEmpty();
            if (!holds)
                grid->setColWidth(col, 0);
        }
        // Restores the state found on entry, so a caller that had already stopped painting keeps
        // it stopped.
        grid->setRedraw(redraw);
    } catch (const std::exception &error) {
        // Gives the grid its painting back.
        grid->setRedraw(true);
        modStart::ShowError(error);
    }
}

// The instance is created on the first call and lives until the program ends, so an
// AdmissionNumber set on it stays in force until it is set again.
clsLaboratoryTabularFormat &LabTabularFormat()
{
    static clsLaboratoryTabularFormat instance;
    return instance;
}
