/*
 * Lists the laboratory requests of one admission and prints the request form of a chosen one
 * again. Form_Load fills the grid from the database and keeps each request's batch key and charge
 * slip in zero-width columns. Reprint works on the grid's current row: it wants an exam there and
 * a signature, then SaveLabRequestForm stages the batch and hands the result to
 * PrintLabRequestForm. SetIDNum and PxName have to be set before the load, since the query, the
 * caption and the printed form read them.
 */
#include "requests/frmReprintLabForm.h"
#include "lookups/LookupValues.h"

#include "platform/db/Recordset.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStart.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modUserChecks.h"


namespace frmReprintLabForm_detail {
constexpr int kCodeCol = 1;
// Form_Load writes this column and the charge slip's as the plain numbers 9 and 10, so a moved
// column has to change in both places and in the layout.
constexpr int kPrintGroupCol = 9;
constexpr int kChargeSlipCol = 10;
constexpr int kColumns = 12;
} // namespace frmReprintLabForm_detail

frmReprintLabForm::frmReprintLabForm(QWidget *parent)
    : LabReprintList("frmReprintLabForm", QStringLiteral("List of Requested Laboratory Exams"), parent)
{
}

void frmReprintLabForm::SetupLabListGrid()
{
    mshflexLabList->Clear();
    mshflexLabList->setCols(frmReprintLabForm_detail::kColumns);
    // One heading row and one empty row: the grid has a row 1 to stand on even when no request is
    // found.
    mshflexLabList->setRows(2);
    // The entries go by position, one for each of the twelve columns. Width 0 hides columns 8 to
    // 10 while their text stays readable for the reprint.
    mshflexLabList->setColumns({{"", 0},
                                {"Code", 800},
                                {"Description", 4000},
                                {"Request Date", 2000},
                                {"Requested By", 2000},
                                {"Section", 2000},
                                {"Type", 800},
                                {"Specimen", 1000},
                                {"", 0},
                                {"", 0},
                                {"", 0},
                                {"Remarks", 2000}});
}

void frmReprintLabForm::Form_Load()
{
    SetupLabListGrid();
    try {
        db::Recordset requests = modLabRequestForm::LaboratoryRequests(SetIDNum, QString(), QStringLiteral("0"));
        mshflexLabList->setEnabled(!requests.eof());
        int row = 1;
        for (; !requests.eof(); requests.moveNext(), ++row) {
            mshflexLabList->setRows(row + 1);
            const auto cell = [&](int col, const char *field) {
                mshflexLabList->setTextMatrix(row, col, ui::displayText(requests.field(QLatin1String(field))));
            };
            cell(1, "Code");
            cell(2, "Description");
            mshflexLabList->setTextMatrix(row, 3, ui::displayText(requests.field(QStringLiteral("Requestdate"))));
            cell(4, "RequestedBy");
            cell(5, "Section");
            // Only "Y" counts as STAT; an empty or other value is listed as ROUTINE.
            mshflexLabList->setTextMatrix(row, 6, lookups::codeKey(requests.text(QStringLiteral("Type"))) == QLatin1String("Y")
                                                      ? QStringLiteral("STAT")
                                                      : QStringLiteral("ROUTINE"));
            cell(7, "Specimen");
            cell(8, "RequestNum");
            cell(9, "PrintGroup");
            cell(10, "ChargeSlip");
            cell(11, "Remarks");
        }
        // The empty row after the last request is current: "&Reprint"
        // before a choice finds no exam there.
        mshflexLabList->setRows(row + 1);
        // With three requests the loop ends at row 4, the grid gets five rows and the empty row 4
        // becomes current.
        mshflexLabList->setRow(row);
        for (int col = 1; col < frmReprintLabForm_detail::kColumns; ++col)
            mshflexLabList->setColAlignment(col, ui::flexAlignLeftCenter);
    } catch (const std::exception &error) {
        // The list stays empty; the caption still names the patient.
        modStart::ShowError(error, QString(), QString());
    }
    setWindowTitle(QStringLiteral("List of Requested Laboratory Exams - ") + PxName);
}

void frmReprintLabForm::Reprint()
{
    if (mshflexLabList->TextMatrix(mshflexLabList->Row(), frmReprintLabForm_detail::kCodeCol).isEmpty()) {
        ui::MsgBox(QStringLiteral("No laboratory exams was selected."), ui::vbInformation, ui::kNotification);
        return;
    }
    // Asked only after an exam is found, so nobody signs for an empty choice. Without a signer
    // nothing is staged or printed.
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    SaveLabRequestForm(signer->code);
}

void frmReprintLabForm::SaveLabRequestForm(const QString &userId)
{
    const int row = mshflexLabList->Row();
    const QString printGroup = mshflexLabList->TextMatrix(row, frmReprintLabForm_detail::kPrintGroupCol).trimmed();
    const std::optional<modLabRequestForm::PrintGroupForm> form =
        modLabRequestForm::RestagePrintGroup(m_replaceLines, SetIDNum, printGroup, userId);
    // No form back means nothing to print. Type, section and doctor come from the staged batch,
    // but the charge slip comes from the chosen row.
    if (form)
        PrintLabRequestForm(form->type, form->section, mshflexLabList->TextMatrix(row, frmReprintLabForm_detail::kChargeSlipCol).trimmed(),
                            form->doctorName, userId);
}

void frmReprintLabForm::PrintLabRequestForm(const QString &Type, const QString &Section, const QString &ChargeSlip,
                                            const QString &DoctorName, const QString &userId)
{
    // The patient's particulars come from the admission the list chose,
    // which RestagePrintGroup has just loaded.
    const modLabRequestForm::AdmissionOnForm admission = modLabRequestForm::LoadAdmissionOnForm(SetIDNum);
    // The values carry no names, so their order alone ties them to the report: the empty string
    // holds the eleventh place, and dropping it would move STAT/ROUTINE and what follows up by
    // one.
    const QVariantList values{
        modStart::CompanyAddress,
        modStart::PhoneNum,
        admission.hospNum,
        SetIDNum,
        PxName,
        admission.age,
        admission.sex,
        admission.roomId,
        admission.accommodation,
        ChargeSlip,
        QString(),
        Type.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"),
        modStart::LabFormTransplantText,
        modStart::LabFormDialysisText,
        DoctorName,
        QStringLiteral("In-Patient"),
        userId,
        Section,
        // The laboratory's mark of a duplicate form.
        QStringLiteral("D"),
    };
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\LabRequestForm.RPT"), values);
    modStart::ShowReport(false, QStringLiteral("REPRINT LABORATORY REQUEST FORM"), false, false);
}
