/*
 * Supplies the clinical variant of the shared AssessmentForm: a set of captions, messages,
 * switches and sizes handed to the base at construction, plus a rule on which departments may
 * share one assessment. CheckPharmacyMix scans the entered lines, refuses a mix with a message and
 * leaves its finding in PharmacyOnlyAssessment. The base reaches both through the
 * PharmacyMixRefused and PharmacyOnly overrides. PharmacyOnly only reads the stored flag, so the
 * check has to run again after the lines change.
 */
#include "charges/frmAssessmentClinical.h"

#include "platform/ui/MsgBox.h"

namespace frmAssessmentClinical_detail {

AssessmentKind clinicalKind()
{
    // Values are matched by position. Two neighbouring texts or switches swapped by mistake would
    // still compile, so check any insertion against the order in AssessmentKind.
    return {
        "frmAssessmentClinical",
        QStringLiteral("Assessment Entry For Clinical Department"),
        frmAssessmentClinical::EntryColumnCount,
        frmAssessmentClinical::colLastHidden,
        false,
        false,
        QStringLiteral("Note :  To cancel assessment, click on the list of cash assessment entered.Use the Arrow Keys "
                       "to choose and then press the Enter Key or Double Click the Assessment."),
        QStringLiteral("Entered items will be removed. Continue?"),
        QStringLiteral("Notification"),
        QStringLiteral("Are you sure you want to leave Clinical Assessment?"),
        QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"),
        QStringLiteral("No Assessment Entered"),
        {1, 1000, 2500, 1000, 1000, 3000, 1000, 1000, 2500, 1000, 1000, 1000, 4000},
        QStringLiteral("Reprint"),
        QStringLiteral("Revoke"),
        false,
        true,
        QStringLiteral("Can't revoke this asssessment. It is already been REVOKED."),
        QStringLiteral("Can't revoke this assessment. It is already been PROCESSED BY the CASHIER."),
        QStringLiteral("Selected Assessment(s) were not revoked. \r\nAre you sure you want to revoke this Assessment(s)?"),
        QStringLiteral("Sorry, you don't have access right to revoke Assessment(s)."),
        false,
        QStringLiteral("Can't charge the same item."),
        QStringLiteral("Records indicate that the amount of the item is zero(0). \r\n"
                       "Please contact your IT department for further assistance."),
        true,
        QStringLiteral("Can't save a blank charge. Please enter charges."),
        QStringLiteral("You have entered invalid user informtion. Entered charges were not saved. \r\n"
                       "Are you sure you want to save these charges?"),
        ui::vbQuestion,
        QStringLiteral("Confirmation"),
        QStringLiteral("Can't reprint this asssessment because it is already revoked."),
    };
}

} // namespace frmAssessmentClinical_detail

// The kind comes from a free function because no member of this class exists yet while the base is
// being built; for the same reason the pharmacy overrides don't answer calls made from the base
// constructor.
frmAssessmentClinical::frmAssessmentClinical(QWidget *parent) : AssessmentForm(frmAssessmentClinical_detail::clinicalKind(), parent) {}

// Returns true to refuse, not to approve. Read the flag only after a false result, since a refusal
// stops the scan partway.
bool frmAssessmentClinical::CheckPharmacyMix()
{
    // Cleared on each run, so an earlier assessment's answer can't linger; with no filled line it
    // stays false.
    PharmacyOnlyAssessment = false;
    bool otherDepartments = false;
    for (const Line &line : lines().lines()) {
        const QString department = line.department.trimmed();
        if (department.isEmpty())
            continue;
        const bool pharmacy = department == QStringLiteral("PH");
        // Both orders need a test: PH then LAB trips the first half at LAB, LAB then PH trips the
        // second at PH.
        if ((!pharmacy && PharmacyOnlyAssessment) || (pharmacy && otherDepartments)) {
            ui::MsgBox(QStringLiteral("Please don't mix Pharmacy items with other revenues."), ui::vbInformation,
                       ui::kNotification);
            return true;
        }
        if (pharmacy)
            PharmacyOnlyAssessment = true;
        else
            otherDepartments = true;
    }
    return false;
}
