/*
 * Finds a code and its description from a typed key, first by a direct query and then, when that
 * leaves a choice, by a modal dialog. Each public search passes one table of queries, field names
 * and messages to search(), which does the work. A true result means that Code and Description
 * were filled; a false one comes from no row, a dialog left without a valid choice, or an error.
 */
#include "lookups/clsSearcher.h"

#include "lookups/frmSearcher.h"
#include "lookups/modStartSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"

#include <exception>

namespace {

// The dialog lists the description first and the code second: it hands
// back column 2 as the code and column 1 as the description.
const clsSearcher::Kind hospitals{
    "SELECT HospitalID,HospitalName FROM BUILD_FILE..tbcoHospital where HospitalName like  ? + '%'",
    "HospitalID",
    "HospitalName",
    "No record found.",
    "Hospitals",
    "SELECT HospitalName,HospitalID FROM BUILD_FILE..tbcoHospital WHERE HospitalName like '##' + '%' "
    "ORDER BY HospitalName",
    true,
    true,
};

// Both queries call the same procedure, one with a bound key and one through the dialog's
// placeholder.
const clsSearcher::Kind admissionTypes{
    // Called with EXEC: a procedure's bare name calls it only as the first
    // statement of its request.
    "EXEC Patient_Data..sp_Adm_SearchAdmissionType ?",
    "Code",
    "Description",
    "Invalid code.",
    "Admission Types",
    "EXEC Patient_Data..sp_Adm_SearchAdmissionType '##'",
    false,
    false,
};

const clsSearcher::Kind vessels{
    "SELECT VesselCode,VesselName FROM BUILD_FILE..tbCoVessel WHERE VesselName like  ? + '%'",
    "VesselCode",
    "VesselName",
    "Invalid code.",
    "Vessels",
    // No placeholder: the dialog lists every vessel.
    "SELECT VesselName,VesselCode FROM BUILD_FILE..tbCoVessel ORDER BY VesselCode",
    false,
    true,
};

} // namespace

bool clsSearcher::SearchHospital(const QString &key)
{
    return search(hospitals, key);
}

bool clsSearcher::SearchAdmissionType(const QString &key)
{
    return search(admissionTypes, key);
}

bool clsSearcher::SearchVessel(const QString &key)
{
    return search(vessels, key);
}

bool clsSearcher::search(const Kind &kind, const QString &key)
{
    try {
        if (!(kind.emptyKeyOpensDialog && key.isEmpty())) {
            // A key matched as the start of a name is escaped, so that a typed "%" matches itself;
            // other keys go in as typed.
            const db::Recordset rows = db::shared().query(QString::fromLatin1(kind.directQuery),
                                                            {kind.keyStartsAName ? db::likeText(key) : key});
            if (rows.recordCount() == 1) {
                Code = rows.text(QString::fromLatin1(kind.codeField));
                Description = rows.text(QString::fromLatin1(kind.descriptionField));
                return true;
            }
            // Two or more rows fall through to the dialog, which gets the same key as its
            // criterion.
            if (rows.isEmpty()) {
                ui::MsgBox(QString::fromLatin1(kind.noRowMessage), ui::vbCritical, QStringLiteral("Notification"));
                return false;
            }
        }

        // The form's static settings must be in place before it is shown, and its answers are read
        // once the modal call has returned.
        frmSearcher::setSearchCaption(QString::fromLatin1(kind.caption));
        frmSearcher::setCriteria(key);
        frmSearcher::setQuery(QString::fromLatin1(kind.dialogTemplate));
        ui::showModal(ui::form<frmSearcher>());
        if (!frmSearcher::Valid())
            return false;
        Code = frmSearcher::Code();
        Description = frmSearcher::Description();
        return true;
    } catch (const std::exception &error) {
        // Answers "nothing chosen".
        modStart::ShowError(error);
        return false;
    }
}
