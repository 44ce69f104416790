#pragma once

#include <QString>

/// Shows a heart-station result in the report its logbook form type (and,
/// for a treadmill test, its protocol) chooses. Holds nothing between calls;
/// the workspace keeps one in modStart::HeartViewer.
class clsHeartViewer
{
public:
    /// Looks the request up in the heart station's logbook and shows its
    /// result report; a request without a logbook row, or of a form type
    /// without a report, shows nothing. Failures are reported (ShowError).
    void ViewHeartResult(const QString &requestNum);
};
