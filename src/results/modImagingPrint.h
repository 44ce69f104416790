#pragma once

// Printing one imaging result: the result's details are staged for the
// radiology printout under the printing nurse and the admission, then the
// printout is shown (or printed at once). The results tab, the batch print
// of verified results and the combined results list each pass their own
// values.

#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"

#include <QString>

#include <memory>
#include <vector>

namespace report {
class Report;
}

namespace modImagingPrint {

/// The x-ray, CT and ultrasound printouts' staging: the auto print's and
/// the results tab's, each declares it.
inline const ui::SharedSave kStageRadiologyResults =
    ui::sharedSave(QStringLiteral("modImagingPrint.stageRadiologyResults"));

/// What a print needs, as the caller has it.
struct ImagingPrint
{
    /// X-ray, CT and ultrasound: 1 x-ray, 2 CT, 3 ultrasound (the detail
    /// procedure's numbering, not the result list's).
    int kind = 1;
    QString transNo;
    QString idNum;
    QString patientName;
    QString hospNum;
    QString attendingDoctor;
    QString civilStatus;
    QString age;
    /// The sex code ("M" for male).
    QString sex;
    QString room;
    QString address;
    QString examName;
    QString transDate;
    /// The reading doctor's names, joined "last, first middle"; or the name
    /// as one text when the caller has it so (it then wins).
    QString doctorLast;
    QString doctorFirst;
    QString doctorMiddle;
    QString doctorName;
    /// The section title printed at the top, and the viewer's caption.
    QString title;
    QString caption;
    bool directPrint = false;
    bool disablePrintExport = false;
    /// A result without a radiologist's code (or, for MRI and the women's
    /// center, an encoder's) prints with the code empty; off, it is not
    /// printed and the failure is reported.
    bool withoutReaderCode = false;
    /// The MRI printout's fifth value: the admission number when left
    /// empty; a past admission's viewer gives the caption "MRI #" there.
    QString mriNumberValue;

    QString readingDoctor() const;
};

/// Prints an x-ray, CT or ultrasound result through RadioResult. Answers
/// true when the printout was printed or shown; false when the result has
/// no detail row (nothing is staged, nothing said) or the staging or the
/// printout failed (reported through ShowError; the earlier staging rows of
/// the nurse and admission then stay as they were).
/// `stage`: the window's kStageRadiologyResults.
bool PrintRadiologyResult(const ui::WindowWork::Save &stage, const ImagingPrint &print);

enum class PrintOutcome { Printed, NoDetails, Failed };
/// PrintRadiologyResult, telling a result without a detail row (nothing
/// done, nothing said) from a failure (reported). A direct print counts as
/// printed only once the printer took it.
PrintOutcome printRadiologyResult(const ui::WindowWork::Save &stage, const ImagingPrint &print);

/// The detail rows of x-ray, CT and ultrasound results, read in one trip
/// to the server: one per print, in order (an empty one for a result
/// without details). Raises db::DbError.
std::vector<db::Recordset> radiologyDetails(const std::vector<ImagingPrint> &prints);

/// Stages results of different admissions for their printouts, each with
/// its detail row (`details[i]` of `prints[i]`), in one transaction sent as
/// one batch: the earlier staging of the nurse and each admission goes only
/// when the new one is in. A result without details is left out; one
/// whose reader's code is missing is reported and left out. Answers which
/// were staged; a failed write is reported and stages none.
///
/// With `printouts` (one place per print), each result staged has its
/// printout opened there and its rows read at the end of the staging's
/// transaction, in its round trip: the rows as the staging leaves them. A
/// printout that could not be opened stays empty (opened again as it
/// prints, which tells the failure); when the database refuses a read there,
/// the staging is saved alone and each printout reads its own rows as it
/// prints.
std::vector<bool> stageRadiologyResults(const ui::WindowWork::Save &stage, const std::vector<ImagingPrint> &prints,
                                        const std::vector<db::Recordset> &details,
                                        std::vector<std::shared_ptr<report::Report>> *printouts = nullptr);

/// The printout of a result stageRadiologyResults staged, opened and its
/// rows not yet read. Raises db::DbError.
std::shared_ptr<report::Report> openStagedRadiologyResult(const ImagingPrint &print);
/// Shows (or prints at once) the printout of a result stageRadiologyResults
/// staged: `printout` when it was opened already. Answers whether it was
/// printed or shown; a failure is reported.
bool showStagedRadiologyResult(const ImagingPrint &print, std::shared_ptr<report::Report> printout = {});

enum class Department { MRI, WomensCenter };

/// Prints an MRI result (MRIResult) or a women's-center result
/// (RadioResult); the department chooses the procedures, the title and the
/// caption, the caller's own are not used. `staging` is the window's save of
/// the department's staging procedure (RADIOLOGY..spMRI_ResultPrint or
/// RADIOLOGY..spWC_ResultPrint), called as a save of its own. Answers as
/// PrintRadiologyResult.
bool PrintMRIWCResult(const ui::WindowWork::Save &staging, Department department, const ImagingPrint &print);
/// PrintMRIWCResult, telling a result without a detail row from a failure.
PrintOutcome printMRIWCResult(const ui::WindowWork::Save &staging, Department department, const ImagingPrint &print);

} // namespace modImagingPrint
