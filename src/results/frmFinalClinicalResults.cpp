// The heart-station list's double-click: an electrocardiogram or pulmonary
// result's measurements staged, with the patient's details, for the heart
// station's own printouts.

#include "results/ResultsTab.h"

#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"

#include <QLabel>

namespace {

/// A measurement as the heart station's printouts take it: the stored text
/// followed by one blank, so a measurement not taken is a single blank.
QString measurement(const db::Recordset &result, const char *field)
{
    return result.text(QLatin1String(field)) + QStringLiteral(" ");
}

} // namespace

void ResultsTab::mshflexHeart_DblClick()
{
    try {
        const int row = mshflexHeart->Row();
        const QString kind = mshflexHeart->TextMatrix(row, 8).trimmed();
        if (kind != QLatin1String("E") && kind != QLatin1String("R"))
            return;
        const db::Recordset result = db::shared().callProcedure(
            QStringLiteral("CARDIO..sp_hrtsearchresult"), {kind, mshflexHeart->TextMatrix(row, 1).trimmed()});
        if (result.eof())
            return;
        const QString resultDate = mshflexHeart->TextMatrix(row, 4);
        const QString attending = lblHEart[10]->text();
        const QString cardiologist = lblHEart[11]->text();
        if (kind == QLatin1String("E")) {
            db::shared().callProcedure(
                QStringLiteral("STATION..Nurse_addecg_rep"),
                {measurement(result, "rhythm"), measurement(result, "atrial"), measurement(result, "ventric"),
                 measurement(result, "pwave"), measurement(result, "pr_inter"), measurement(result, "qrs"),
                 measurement(result, "st_seg"), measurement(result, "twave"), measurement(result, "qt_inter"),
                 measurement(result, "interpret"), m_patient.DisplayName(), m_patient.IdNum, m_patient.Age, resultDate,
                 measurement(result, "ExamTime"), m_patient.RoomID, attending, cardiologist,
                 measurement(result, "ResidentID"), measurement(result, "BP"), measurement(result, "WT")});
        } else {
            db::shared().callProcedure(
                QStringLiteral("STATION..Nurse_addpulmo_rep"),
                {m_patient.DisplayName(), m_patient.Age, mshflexHeart->TextMatrix(row, 10), m_patient.RoomID,
                 m_patient.Sex, attending, measurement(result, "Transtime"), measurement(result, "Height"), resultDate,
                 measurement(result, "Result"), cardiologist, m_patient.IdNum});
        }
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}
