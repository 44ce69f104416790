#pragma once

// The admission's laboratory results as a table: one row per exam under a
// header row per section, the exam's normal values, and one column per
// calendar day from the first result day. It fills whatever grid it is
// handed, so the workspace's laboratory sub-tab and the discharged-patient
// viewer show the same table.

#include <QString>

namespace ui {
class FlexGrid;
}

class clsLaboratoryTabularFormat
{
public:
    /// The admission whose results the next load reads (trimmed when used).
    QString AdmissionNumber;
    /// Kept for the callers that set it; the load does not read it.
    QString LabExamID;

    /// Rebuilds `grid` as the table of AdmissionNumber's results: fixed
    /// columns 0 (exam) and 1 (normal values), a day column for each day
    /// from the first result day ("mm/dd/yy" headers, width 0 where the day
    /// has no result), and a last hidden column with the exam's LabExamID.
    /// A failure is reported (ShowError); the grid keeps what was built.
    void Load_Results(ui::FlexGrid *grid);
};

/// The one table builder of the program, created on first use.
clsLaboratoryTabularFormat &LabTabularFormat();
