#include "results/modImagingPrint.h"

#include "components/clscurrentuser.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/sys/Settings.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

namespace modImagingPrint {

namespace {

QString employeeCode()
{
    return modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
}

QString reportPath(const QString &file)
{
    return sys::programFolder() + QStringLiteral("\\Reports\\") + file;
}

/// Opens the printout and lays it out here, so that a printout that cannot
/// be made counts as not printed; then shows or prints it.
void showOpened(std::shared_ptr<report::Report> printout, const ImagingPrint &print)
{
    modStart::Report = std::move(printout);
    modStart::Report->content();
    if (print.directPrint) {
        // Printed here rather than by ShowReport, which reports a refused
        // print and returns as if printed: the caller must know.
        const std::shared_ptr<report::Report> printing = std::move(modStart::Report);
        modStart::Report.reset();
        report::printOnDefaultPrinter(*printing);
        return;
    }
    modStart::ShowReport(false, print.caption, print.directPrint, print.disablePrintExport);
}

void showPrintout(const QString &file, const QVariantList &values, const ImagingPrint &print)
{
    modStart::OpenReport(reportPath(file), values);
    showOpened(modStart::Report, print);
}

/// A reader's code of the detail row: the printout cannot do without it
/// unless the caller prints such a result with the code empty.
QString readerCode(const db::Recordset &row, const QString &field, const ImagingPrint &print)
{
    const QVariant value = row.field(field);
    if (value.isNull() && !print.withoutReaderCode)
        throw db::DbError(QStringLiteral("Invalid use of Null (%1).").arg(field));
    return value.toString();
}

} // namespace

QString ImagingPrint::readingDoctor() const
{
    if (!doctorName.isEmpty())
        return doctorName;
    return doctorLast + QStringLiteral(", ") + doctorFirst + QStringLiteral(" ") + doctorMiddle;
}

bool PrintRadiologyResult(const ui::WindowWork::Save &stage, const ImagingPrint &print)
{
    return printRadiologyResult(stage, print) == PrintOutcome::Printed;
}

PrintOutcome printRadiologyResult(const ui::WindowWork::Save &stage, const ImagingPrint &print)
{
    std::vector<db::Recordset> details;
    try {
        details = radiologyDetails({print});
    } catch (const std::exception &error) {
        // Answers "failed": the result is neither marked printed nor its view button changed.
        modStart::ShowError(error);
        return PrintOutcome::Failed;
    }
    if (details.front().eof())
        return PrintOutcome::NoDetails;
    if (!stageRadiologyResults(stage, {print}, details).front())
        return PrintOutcome::Failed;
    return showStagedRadiologyResult(print) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

std::vector<db::Recordset> radiologyDetails(const std::vector<ImagingPrint> &prints)
{
    // Each call answers its rows, an empty list included: answers that
    // cannot be told to their results are not guessed at.
    const QList<db::Recordset> answers = db::Batch(db::shared()).askEach(
        prints,
        [](db::Batch &batch, const ImagingPrint &print) {
            batch.call(QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults"), {print.transNo.trimmed(), print.kind});
        },
        {"radiology details", "printouts", QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults")});
    return {answers.begin(), answers.end()};
}

std::vector<bool> stageRadiologyResults(const ui::WindowWork::Save &stage, const std::vector<ImagingPrint> &prints,
                                        const std::vector<db::Recordset> &details,
                                        std::vector<std::shared_ptr<report::Report>> *printouts)
{
    std::vector<bool> staged(prints.size(), false);
    const QString user = employeeCode();
    const QString text = QString();
    db::Connection &connection = db::shared();
    db::Batch writes(connection);
    for (std::size_t i = 0; i < prints.size(); ++i) {
        const ImagingPrint &print = prints[i];
        const db::Recordset &detail = details[i];
        if (detail.eof())
            continue;
        try {
            const QString radCode = readerCode(detail, QStringLiteral("RadCode"), print).trimmed();
            writes.add(QStringLiteral("DELETE RADIOLOGY..tbRadioResult WHERE UserID = ? and AdmNum = ?"),
                       {user, print.idNum.trimmed()});
            writes.call(
                QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint"),
                {print.patientName, print.hospNum, print.attendingDoctor, print.examName, print.civilStatus, print.age,
                 print.sex, print.idNum, detail.text(QStringLiteral("XrayNum")), print.room, print.transDate,
                 detail.text(QStringLiteral("Interpretation")), print.readingDoctor(), print.address,
                 detail.text(QStringLiteral("TelNum")), detail.text(QStringLiteral("XrayNum")),
                 detail.text(QStringLiteral("ControlNum")), user, detail.text(QStringLiteral("Radiologist2")),
                 detail.text(QStringLiteral("Remarks")), text, radCode, detail.text(QStringLiteral("Radiologist3")),
                 detail.text(QStringLiteral("Radiologist4"))});
            staged[i] = true;
        } catch (const std::exception &error) {
            // This result is not printed; the others go on.
            modStart::ShowError(error);
        }
    }
    if (writes.isEmpty())
        return staged;
    try {
        // The staging and its transaction go in one round trip, the
        // printouts' rows read at its end.
        report::ReadAlong rows;
        const db::SaveAnswer answer = stage.runThenRead(connection, writes, [&](db::Batch &reads) {
            for (std::size_t i = 0; printouts && i < prints.size(); ++i) {
                if (!staged[i])
                    continue;
                try {
                    (*printouts)[i] = openStagedRadiologyResult(prints[i]);
                    rows.ask(reads, *(*printouts)[i]);
                } catch (const std::exception &) {
                    // Opened again when it prints, which tells the failure.
                }
            }
            return rows.answers();
        });
        rows.keep(answer.results, 0);
    } catch (const std::exception &error) {
        // Nothing is staged: none of them is printed or marked.
        modStart::ShowError(error);
        return std::vector<bool>(prints.size(), false);
    }
    return staged;
}

std::shared_ptr<report::Report> openStagedRadiologyResult(const ImagingPrint &print)
{
    modStart::OpenReport(reportPath(QStringLiteral("RadioResult.Rpt")),
                         {print.title, modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(),
                          employeeCode().trimmed(), print.idNum.trimmed()});
    return modStart::Report;
}

bool showStagedRadiologyResult(const ImagingPrint &print, std::shared_ptr<report::Report> printout)
{
    try {
        showOpened(printout ? std::move(printout) : openStagedRadiologyResult(print), print);
        return true;
    } catch (const std::exception &error) {
        // Answers "failed": the result is neither marked printed nor its view button changed.
        modStart::ShowError(error);
        return false;
    }
}

bool PrintMRIWCResult(const ui::WindowWork::Save &staging, Department department, const ImagingPrint &print)
{
    return printMRIWCResult(staging, department, print) == PrintOutcome::Printed;
}

PrintOutcome printMRIWCResult(const ui::WindowWork::Save &staging, Department department, const ImagingPrint &print)
{
    const bool mri = department == Department::MRI;
    ImagingPrint chosen = print;
    chosen.title = mri ? QStringLiteral("MAGNETIC RESONANCE IMAGING") : QStringLiteral("CENTER FOR WOMEN");
    chosen.caption = mri ? QStringLiteral("MRI Result") : QStringLiteral("Center for Women Result");
    try {
        db::Connection &connection = db::shared();
        const QString sexWord = print.sex == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
        const db::Recordset detail = connection.callProcedure(
            mri ? QStringLiteral("STATION..sp_Nurse_GetMRI_Result") : QStringLiteral("STATION..sp_Nurse_GetWC_Result"),
            {print.transNo.trimmed()});
        if (detail.eof())
            return PrintOutcome::NoDetails;
        const QString user = employeeCode();
        // Staged as a save of its own: the user's earlier printout goes with
        // the new one, or neither does.
        staging.callProcedure(
            connection,
            {print.patientName, print.hospNum, print.attendingDoctor, print.examName, print.civilStatus, print.age,
             sexWord, print.idNum, QStringLiteral("CTNUM"), print.room, print.transDate,
             detail.text(QStringLiteral("Interpretation")), print.readingDoctor(), print.address,
             QStringLiteral("TELNO"), detail.text(QStringLiteral("XrayNum")), detail.text(QStringLiteral("ControlNum")),
             user, detail.text(QStringLiteral("RadCode2")), QStringLiteral("Remarks")});
        const QString encoder = readerCode(detail, QStringLiteral("Encoder"), print).trimmed();
        const QString radCode = readerCode(detail, QStringLiteral("RadCode"), print).trimmed();
        showPrintout(mri ? QStringLiteral("MRIResult.rpt") : QStringLiteral("RadioResult.rpt"),
                     {chosen.title, modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(), user,
                      mri && !print.mriNumberValue.isEmpty() ? print.mriNumberValue : print.idNum.trimmed(), encoder,
                      QStringLiteral("VERIFIER"), QStringLiteral("RADIOLOGIST"),
                      QString(), QStringLiteral("INTERPRETATION"), radCode},
                     chosen);
        return PrintOutcome::Printed;
    } catch (const std::exception &error) {
        // Answers "failed": the result is neither marked printed nor its view button changed.
        modStart::ShowError(error);
        return PrintOutcome::Failed;
    }
}

} // namespace modImagingPrint
