/*
 * Supplies the cash variant of the shared AssessmentForm. Everything particular to it here is
 * data: cashKind builds the texts, switches, column sizes and status procedure name, and the
 * constructor passes them to the base, which does the work. Unlike the clinical form, it overrides
 * neither pharmacy hook, so the base's own answers apply.
 */
#include "charges/frmCashAssessment.h"

#include "platform/ui/MsgBox.h"

namespace frmCashAssessment_detail {

AssessmentKind cashKind()
{
    // The order must follow AssessmentKind's fields, as nothing here names them. The entry grid
    // has 16 columns, numbered 0 to 15, and hiding stops at 14; a smaller count would drop column
    // 15, which holds the fixed-rate flag.
    return {
        "frmCashAssessment",
        QStringLiteral("Cash Assessment Entry"),
        frmCashAssessment::EntryColumnCount,
        frmCashAssessment::colLastHidden,
        true,
        true,
        QStringLiteral("Note  :  To cancel assessment, click on the list of cash assessment entered. Use the     "
                       "            Arrow Keys to choose and then press the Enter key or double-click item."),
        QStringLiteral("Entered items will be removed. Do you want to continue?"),
        QStringLiteral("Confirmation"),
        QStringLiteral("Are you sure you want to leave Cash Assessment?"),
        QStringLiteral("STATION..sp_Nurse_AssessmentStatus"),
        QStringLiteral("No Assessments Entered"),
        {1, 1000, 2500, 1000, 1000, 3000, 1500, 1000, 2500, 1000, 1000, 1000},
        QStringLiteral("&Reprint"),
        QStringLiteral("&Revoke"),
        true,
        false,
        QStringLiteral("Can't revoke this assessment. It is already been REVOKED."),
        QStringLiteral("Can't revoke this assessment. It is already been PROCESSED by the CASHIER."),
        QStringLiteral("Selected assessment(s) will not be revoked. \r\nAre you sure you want to revoke this assessment?"),
        QStringLiteral("Sorry, you don't have access right to revoke assessments."),
        true,
        QString(),
        QStringLiteral("Record(s) indicate that the amount of the item is zero. \r\n"
                       "Please contact your IT department for further assistance."),
        false,
        QStringLiteral("Can't save a blank charge. Please enter a charge first."),
        QStringLiteral("Selected charge(s) will not be saved. \r\nAre you sure you want to save these Charge(s)?"),
        ui::vbInformation,
        QStringLiteral("Notification"),
        QStringLiteral("You can't reprint this assessment because it's already revoked."),
    };
}

} // namespace frmCashAssessment_detail

// The kind is a temporary that ends with this base call, so the base can't keep a mere reference
// to it.
frmCashAssessment::frmCashAssessment(QWidget *parent) : AssessmentForm(frmCashAssessment_detail::cashKind(), parent) {}
