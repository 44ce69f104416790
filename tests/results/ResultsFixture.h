#pragma once

#include "components/LabResultViewer.h"
#include "components/clsResults.h"
#include "patient_list/frmReportViewer.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportOutput.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "results/ResultsTab.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "support/AppFixture.h"
#include "support/ReportFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

/// The result-list component, counting its calls and failing where asked.
class CountingResults : public clsResults
{
public:
    db::Recordset GetResults(const QString &connectionString, const QString &idNum, const QString &kind) override
    {
        calls << kind + u'/' + idNum;
        if (kind == failing)
            throw db::DbError(QStringLiteral("The result list is not available."));
        return clsResults::GetResults(connectionString, idNum, kind);
    }
    QStringList calls;
    QString failing;
};

/// A report the tab showed: its file, caption, the values of its
/// parameters in their order, and whether print and export were off.
struct ShownReport
{
    QString file;
    QString caption;
    QStringList values;
    /// The values each subreport was given, by the subreport's name.
    QMap<QString, QStringList> subreports;
    bool locked = false;
};

/// The demo hospital's results tab on the patient the test names, with a
/// script that answers every box and records every report viewer.
class ResultsTest : public testsupport::AppTest
{
protected:
    /// `onDisk`: the demo hospital in a file, which another program can lock.
    explicit ResultsTest(bool onDisk = false) : AppTest(testsupport::StandInDatabase::Options{true, onDisk})
    {
        modStart::StationID = QStringLiteral("4SW");
        modStart::LoadHospitalSettings();
        modStart::CompanyName = QStringLiteral("San Rafael General Hospital");
        modStart::CompanyAddress = QStringLiteral("12 Mabini Street, Dagupan City");
        modStart::ClientName = QString();
        report::setPrintToFileForTests(dir.filePath(QStringLiteral("printed.pdf")));
        report::setPrintQueueProbeForTests([](const QString &) { return 0; });
        modStart::ResultsActivity = std::make_shared<clsResults>();
    }
    ~ResultsTest() override
    {
        report::setPrintToFileForTests({});
        report::setPrintQueueProbeForTests({});
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::HeartViewer.reset();
        modStart::LabResultViewerObject.reset();
        modStart::ResultsActivity.reset();
    }

    void setting(const QString &key, const QString &value)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
        db.insert(QStringLiteral("STATION..tbNurseSetup"), QVariantMap{{QStringLiteral("Field"), key},
                                                                       {QStringLiteral("value"), value},
                                                                       {QStringLiteral("status"), QStringLiteral("1")}});
        modStart::Parameters().LoadParameters();
    }

    /// A diabetic patient of the surgical ward, as the workspace hands her
    /// to the tab.
    static PatientInWork patient(const QString &idNum = QStringLiteral("2610424"))
    {
        PatientInWork p;
        p.IdNum = idNum;
        p.HospNum = QStringLiteral("00383957");
        p.LastName = QStringLiteral("O'BRIEN");
        p.FirstName = QStringLiteral("MARGARET");
        p.MiddleName = QStringLiteral("ROSE");
        p.Sex = QStringLiteral("F");
        p.Age = QStringLiteral("61");
        p.RoomID = QStringLiteral("412");
        p.StationID = QStringLiteral("4SW");
        p.Address = QStringLiteral("7 Perez Boulevard, Dagupan City");
        p.BloodType = QStringLiteral("O+");
        p.AttendingDoctor = QStringLiteral("JESSOP, ROBERT NEIL");
        return p;
    }

    /// The next modal form is a report viewer; what it shows lands in `shown`.
    void expectViewer(QList<ShownReport> &shown, const QString &pdf = {})
    {
        script.onModal(QStringLiteral("frmReportViewer"), [&shown, pdf](QDialog &form) {
            ShownReport seen;
            seen.caption = form.windowTitle();
            seen.locked = static_cast<frmReportViewer &>(form).DisablePrintExport;
            if (modStart::Report) {
                seen.file = modStart::Report->requestedPath().section(u'\\', -1);
                for (const report::ParameterDef &parameter : modStart::Report->definition().parameters)
                    seen.values << modStart::Report->parameterValue(parameter.name).toString();
                for (const report::BodyDef &subreport : modStart::Report->definition().subreports) {
                    for (const QVariant &value : modStart::Report->subreportParameterValues(subreport.name))
                        seen.subreports[subreport.name] << value.toString();
                }
                if (!pdf.isEmpty())
                    report::writePdf(*modStart::Report, pdf);
            }
            shown << seen;
        });
    }

    /// Puts one row into a result grid (columns from 1) and clicks it.
    static void fillRow(ui::FlexGrid *grid, const QStringList &cells)
    {
        grid->setRows(2);
        for (int col = 0; col < cells.size(); ++col)
            grid->setTextMatrix(1, col + 1, cells[col]);
        grid->setRow(1);
    }

    ui::DialogScript script;
};

/// The laboratory viewer, recording what each viewing handed it.
class RecordingViewer : public LabResultViewer
{
public:
    using LabResultViewer::LabResultViewer;
    void Show_Results() override
    {
        ++calls;
        seen = QStringList{CSNumber, RequestNum, AutoPrint ? "1" : "0", QString::number(ViewMode),
                           HospitalNumber, IDNumber, RoomNumber, PatientName, Age, Sex, Status, UserID,
                           StationID.toString(), isNurse ? "1" : "0", DisablePrintButton ? "1" : "0",
                           PrintedByStation ? "1" : "0"};
        connectionSet = sqlconnection() == &db::shared();
    }
    int calls = 0;
    QStringList seen;
    bool connectionSet = false;
};
