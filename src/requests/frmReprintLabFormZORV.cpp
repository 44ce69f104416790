/*
 * Lists the posted laboratory exams of Patient and prints the request form again for a chosen
 * charge slip. Form_Load binds the query's rows to the grid and then rewrites the charge dates; a
 * failed load unloads the form. A reprint takes the slip from the current row, has the form's
 * lines rewritten for it, and prints only when that gives a form back. Patient has to be set
 * before the load.
 */
#include "requests/frmReprintLabFormZORV.h"

#include "lookups/LookupValues.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QLocale>
#include <QPushButton>

namespace {
constexpr int kChargeSlipCol = 3;
constexpr int kChargeDateCol = 4;

/// The charge date as the list shows it: its date and time as
/// "mm/dd/yyyy hh:mm:ss". The cell holds the grid's text of the date
/// ("12/12/2026 2:15:00 PM"), read whole so that the afternoon stays there.
QString chargeDateText(const QString &stored)
{
    const QDateTime when = lookups::toDateTime(stored.trimmed());
    // "hh" without an AM/PM mark counts to 24, so 2:15:00 PM becomes 14:15:00. Text that is no
    // valid date is shown as it came.
    return when.isValid() ? QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss")) : stored;
}
} // namespace

frmReprintLabFormZORV::frmReprintLabFormZORV(QWidget *parent)
    : LabReprintList("frmReprintLabFormZORV", QStringLiteral("List of Posted Laboratory Exams (With no result)"), parent)
{
}

void frmReprintLabFormZORV::Form_Load()
{
    mshflexLabList->Clear();
    mshflexLabList->setCols(13);
    mshflexLabList->setRows(2);
    mshflexLabList->setFormatString(
        QStringLiteral(" |<CODE |<DESCRIPTION                 |<CHARGE SLIP|<CHARGE DATE/TIME    |<SECTION|<TYPE   "
                       "|<SPECIMEN|<DIALYSIS|<TRANSPLANT|<REQUESTNUM|<NURSE                    |<CNURSE"));
    // Set after the format string, whose padded captions also give widths, so these win. The list
    // needs one entry for each of the 13 columns.
    const int widths[] = {0, 800, 3000, 1200, 2000, 800, 800, 800, 800, 800, 1000, 2500, 800};
    for (int col = 0; col < 13; ++col)
        mshflexLabList->setColWidth(col, widths[col]);
    try {
        const db::Recordset posted = modLabRequestForm::LaboratoryExamPosted(Patient.IdNum, QString(), QStringLiteral("0"));
        mshflexLabList->setDataSource(posted);
        mshflexLabList->setEnabled(posted.recordCount() > 0);
        for (int row = 1; row < mshflexLabList->Rows(); ++row) {
            // A row without a code holds no exam, so its date cell is left alone.
            if (!mshflexLabList->TextMatrix(row, 1).isEmpty())
                mshflexLabList->setTextMatrix(row, kChargeDateCol,
                                              chargeDateText(mshflexLabList->TextMatrix(row, kChargeDateCol)));
        }
        // The first row is current from the start, so a reprint before any click takes that row's
        // charge slip.
        mshflexLabList->setRow(1);
    } catch (const std::exception &error) {
        // A list that cannot be read closes its form.
        modStart::ShowError(error, QString(), QString());
        ui::Forms::Unload(this);
    }
}

void frmReprintLabFormZORV::ReprintLabRequestForm()
{
    const QString chargeSlip = mshflexLabList->TextMatrix(mshflexLabList->Row(), kChargeSlipCol).trimmed();
    std::optional<modLabRequestForm::ChargeSlipForm> form;
    try {
        form = modLabRequestForm::RewriteChargeSlipForm(m_replaceLines, Patient, chargeSlip);
    } catch (const std::exception &error) {
        // A batch that cannot be staged closes the form.
        modStart::ShowError(error, QString(), QString());
        ui::Forms::Unload(this);
        return;
    }
    // Printing stays outside the try block, so its errors do not pass through the handler for
    // staging.
    if (form)
        PrintLabRequestForm(form->type, form->section, chargeSlip);
}

void frmReprintLabFormZORV::PrintLabRequestForm(const QString &Type, const QString &Section, const QString &ChargeSlip)
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\LabRequestForm_Reprint.RPT"),
                         modLabRequestForm::ChargeSlipFormValues(Patient, Type, Section, ChargeSlip));
    modStart::ShowReport(false, QStringLiteral("REPRINT LABORATORY REQUEST FORM"), true, false);
}
