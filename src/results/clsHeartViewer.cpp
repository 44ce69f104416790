/*
 * Picks the report for a heart-station result from the form type and treadmill protocol in its
 * logbook row, then opens and shows it. The choice is driven by the kReports table, so another
 * form type needs another row there rather than another branch. The request number is the only
 * value handed to the report.
 */
#include "results/clsHeartViewer.h"

#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

namespace {
/// The heart station's own form types; "E" (treadmill) by protocol 1 to 4.
const struct
{
    const char *formType;
    // A nonzero protocol must equal the logbook's TreadmillType; 0 accepts whatever the logbook
    // holds, null included.
    int treadmillType; // 0: any
    const char *file;
    const char *title;
} kReports[] = {
    {"A", 0, "ResultECHO.rpt", "ECHOCARDIOGRAM"},
    {"D", 0, "ResultECG.rpt", "ELECTROCARDIOGRAM"},
    {"E", 1, "ResultTreadMill_Bruce.rpt", "Treadmill Exercise Test Provisional Report Form"},
    {"E", 2, "ResultTreadMill_ModBruce.rpt", "Treadmill Exercise Test Provisional Report Form"},
    {"E", 3, "ResultTreadMill_LowPerf.rpt", "Treadmill Exercise Test Provisional Report Form"},
    {"E", 4, "ResultTreadMill_Elderly.rpt", "Treadmill Exercise Test Provisional Report Form"},
    {"F", 0, "ResultDobutamine.rpt", "DOBUTAMINE ECHOCARDIOGRAPHY"},
    {"G", 0, "ResultHOLTER.rpt", "Holter Report"},
    {"H", 0, "ResultVenousLower.rpt", "Lower Extremity Venous Duplex Scan Report"},
    {"I", 0, "ResultArterialLower.rpt", "Lower Extremity Arterial Duplex Scan Report"},
    {"K", 0, "ResultCarotid.rpt", "Carotid Artery Duplex Scan Report"},
    {"L", 0, "ResultStressEcho.rpt", "Stress Echocardiography Report"},
};
} // namespace

void clsHeartViewer::ViewHeartResult(const QString &requestNum)
{
    try {
        const db::Recordset logbook = db::shared().query(
            QStringLiteral("SELECT FormType,TreadmillType FROM Cardio..tbHrtLogBook WHERE RequestNum = ?"), {requestNum});
        if (logbook.eof())
            return;
        const QString formType = logbook.text(QStringLiteral("FormType"));
        const QVariant treadmill = logbook.field(QStringLiteral("TreadmillType"));
        // A null protocol becomes 0, which equals none of the four "E" rows, so a treadmill test
        // without one runs through the whole table and shows nothing.
        const int treadmillType = treadmill.isNull() ? 0 : treadmill.toInt();
        for (const auto &entry : kReports) {
            if (formType != QLatin1String(entry.formType))
                continue;
            // For form type "E" with protocol 3, the rows for 1 and 2 are passed over here and
            // ResultTreadMill_LowPerf.rpt is opened.
            if (entry.treadmillType != 0 && entry.treadmillType != treadmillType)
                continue;
            modStart::OpenReport(sys::programFolder() + QStringLiteral("\\REPORTS\\") + QLatin1String(entry.file),
                                 {requestNum});
            // Heart-station results follow the hospital's print lock like
            // every other result.
            modStart::ShowReport(false, QLatin1String(entry.title), false,
                                 modStart::Parameters().DisablePrintAllResults());
            // The first matching row ends the search, so one call shows at most one report.
            return;
        }
    } catch (const std::exception &error) {
        // The caller goes on with the rest of the result.
        modStart::ShowError(error);
    }
}
