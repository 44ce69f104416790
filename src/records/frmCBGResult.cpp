#include "records/frmCBGResult.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace frmCBGResult_detail {

const QString kLeaveQuestion = QStringLiteral("Unsaved data will be lost. Would you like to continue?");
const QString kAlreadyDeleted = QStringLiteral("This CBG result has already been deleted. Nothing was changed.");

/// The moment of a date picker and a time picker together.
QDateTime pickedMoment(const ui::DatePicker *date, const ui::DatePicker *time)
{
    return QDateTime(date->Value().date(), QTime(time->Value().time().hour(), time->Value().time().minute()));
}

void showMoment(ui::DatePicker *date, ui::DatePicker *time, const QDateTime &moment)
{
    date->setValue(moment.date());
    time->setValue(QDateTime(time->Value().date(), moment.time()));
}

} // namespace frmCBGResult_detail

using namespace frmCBGResult_detail;

frmCBGResult::frmCBGResult(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCBGResult"));
    setWindowTitle(QStringLiteral("CBG Result  Entry"));
    lblPatient = ui::make<QLabel>(this, "lblPatient");
    txtResult = ui::make<QLineEdit>(this, "txtResult");
    txtResult->setMaxLength(10);
    txtUnit = ui::make<QLineEdit>(this, "txtUnit");
    txtUnit->setMaxLength(10);
    txtNormalValues = ui::make<QLineEdit>(this, "txtNormalValues");
    txtNormalValues->setMaxLength(10);
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    txtRemarks->setMinimumHeight(70);
    txtPerformedBy = ui::make<QLineEdit>(this, "txtPerformedBy");
    txtPerformedBy->setMaxLength(100);
    txtPerformedBy->setMinimumWidth(300);
    dtpDPerformed = ui::make<ui::DatePicker>(this, "dtpDPerformed");
    dtpDPerformed->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpTPerformed = ui::make<ui::DatePicker>(this, "dtpTPerformed");
    dtpTPerformed->setCustomFormat(QStringLiteral("hh:mm tt"));
    cboValidatedBy = ui::make<QComboBox>(this, "cboValidatedBy");
    cboValidatedBy->setEditable(false);
    cboValidatedBy->setMinimumWidth(300);
    dtpDValidated = ui::make<ui::DatePicker>(this, "dtpDValidated");
    dtpDValidated->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpTValidated = ui::make<ui::DatePicker>(this, "dtpTValidated");
    dtpTValidated->setCustomFormat(QStringLiteral("hh:mm tt"));
    cmdSave = ui::make<QPushButton>(this, "cmdSave", "&Save");
    cmdValidate = ui::make<QPushButton>(this, "cmdValidate", "&Validate");
    cmdDelete = ui::make<QPushButton>(this, "cmdDelete", "&Delete");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    using namespace ui::layout;
    Column {
        lblPatient,
        Row { "Result", txtResult, "Unit", txtUnit, "Normal Values", txtNormalValues, st },
        "Remarks:", grow(txtRemarks),
        Fields { "Performed By:", txtPerformedBy, br,
                 "Date/Time Performed:", Row { dtpDPerformed, dtpTPerformed, st }, br,
                 "Validated By:", cboValidatedBy, br,
                 "Date/Time Validated:", Row { dtpDValidated, dtpTValidated, st } },
        Row { cmdSave, cmdValidate, cmdDelete, st, cmdClose },
    }.attachTo(this);
    setCancelButton(cmdClose);
    ui::connect(this, &ui::Form::Load, this, &frmCBGResult::Form_Load);
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmCBGResult::cmdSave_Click);
    ui::connect(cmdValidate, &QPushButton::clicked, this, &frmCBGResult::cmdValidate_Click);
    ui::connect(cmdDelete, &QPushButton::clicked, this, &frmCBGResult::cmdDelete_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmCBGResult::cmdClose_Click);
    // A result, remark or name typed and not saved is asked about before
    // the window's X drops it, as Close and Escape ask.
    guardUnsavedWork({[this] {
                          return QVariant(ui::typedValues({txtResult, txtUnit, txtNormalValues, txtRemarks, txtPerformedBy,
                                                           dtpDPerformed, dtpTPerformed, cboValidatedBy, dtpDValidated,
                                                           dtpTValidated}));
                      },
                      kLeaveQuestion, ui::kConfirmation});
    // Refused because another station changed the result: the result as
    // stored now, when she asks to see it.
    m_work.follow({.readAgain = [this] {
        InitResultEntry();
        LoadGlucoseResult();
        markClean();
    }});
}

void frmCBGResult::setCharge(const PatientInWork &patient, const QString &refNo)
{
    HospNo = patient.HospNum;
    IDNo = patient.IdNum;
    PName = patient.DisplayName();
    RefNo = refNo;
}

void frmCBGResult::Form_Load()
{
    setWindowTitle(QStringLiteral("CBG Result  Entry - ") + PName + u'(' + RefNo + u')');
    lblPatient->setText(PName + QStringLiteral("  ") + HospNo + QStringLiteral(" / ") + IDNo);
    InitResultEntry();
    LoadGlucoseResult();
}

void frmCBGResult::InitResultEntry()
{
    for (QLineEdit *box : {txtResult, txtUnit, txtNormalValues, txtPerformedBy})
        box->clear();
    txtRemarks->clear();
    const db::Recordset staff = db::shared().query(
        QStringLiteral("SELECT EmployeeID, ISNULL(LastName,'') + ', ' + ISNULL(FirstName,'') + ' ' + ISNULL(MiddleName,'') AS [Staff] "
                       "FROM PASSWORD..tbPasswordMain WHERE DepartmentID = '16'"));
    if (!staff.isEmpty()) {
        cboValidatedBy->clear();
        for (int r = 0; r < staff.recordCount(); ++r)
            cboValidatedBy->addItem(staff.value(r, QStringLiteral("Staff")).toString());
    }
    cboValidatedBy->setCurrentIndex(-1);
    modStart::GetServerDate();
    showMoment(dtpDPerformed, dtpTPerformed, modStart::ServerDate);
    showMoment(dtpDValidated, dtpTValidated, modStart::ServerDate);
}

db::HeldRows frmCBGResult::resultRows() const
{
    return {.subject = QStringLiteral("The CBG result"),
            .table = QStringLiteral("STATION..tbGlucoseResult"),
            .columns = {QStringLiteral("Result"), QStringLiteral("Unit"), QStringLiteral("NormalVal"), QStringLiteral("Remarks"),
                        QStringLiteral("PerformedBy"), QStringLiteral("validatedBy"), QStringLiteral("DatePerformed"),
                        QStringLiteral("DateValidated"), QStringLiteral("ResultStatus"), QStringLiteral("EncodedBy"),
                        QStringLiteral("ResultDate")},
            .where = QStringLiteral("IDNo = ? AND RefNo = ?"),
            .values = {IDNo, RefNo},
            .who = QStringLiteral("EncodedBy"),
            .when = QStringLiteral("ResultDate")};
}

void frmCBGResult::LoadGlucoseResult()
{
    // Save and Validate write every field of the result back: they go only
    // over the result as she saw it here (another station's entry or
    // validation since is told, and nothing of hers is written). Read as
    // the boxes show it, in the same trip.
    const db::Recordset stored = m_work.readAsRead(
        m_saveResult,
        db::AsRead(resultRows()));
    m_resultLoaded = !stored.eof();
    if (stored.eof())
        return;
    txtResult->setText(stored.text(QStringLiteral("Result")));
    txtUnit->setText(stored.text(QStringLiteral("Unit")));
    txtNormalValues->setText(stored.text(QStringLiteral("NormalVal")));
    txtRemarks->setPlainText(stored.text(QStringLiteral("Remarks")));
    txtPerformedBy->setText(stored.text(QStringLiteral("PerformedBy")));
    const QString validator = stored.text(QStringLiteral("validatedBy"));
    if (!validator.isEmpty()) {
        // A validator no longer on the staff list is still shown.
        if (cboValidatedBy->findText(validator) < 0)
            cboValidatedBy->addItem(validator);
        cboValidatedBy->setCurrentText(validator);
    }
    const QDateTime performed = lookups::toDateTime(stored.field(QStringLiteral("DatePerformed")));
    if (performed.isValid())
        showMoment(dtpDPerformed, dtpTPerformed, performed);
    const QDateTime validated = lookups::toDateTime(stored.field(QStringLiteral("DateValidated")));
    if (validated.isValid())
        showMoment(dtpDValidated, dtpTValidated, validated);
}

void frmCBGResult::saveResult(const QString &mode, const modUserChecks::Signer &signer)
{
    modStart::GetServerDate();
    db::Connection &connection = db::shared();
    // The hospital's procedure and the correction after it go as one save,
    // its transaction inside the same trip.
    db::Batch save(connection);
    save.call(QStringLiteral("Station..SaveGlucose_Result"),
              {IDNo, RefNo, txtResult->text(), txtUnit->text(), txtNormalValues->text(), txtRemarks->toPlainText(),
               txtPerformedBy->text(), cboValidatedBy->currentText(), pickedMoment(dtpDPerformed, dtpTPerformed),
               pickedMoment(dtpDValidated, dtpTValidated), signer.code, mode, modStart::ServerDate});
    // A result that is not validated as it stands (saved, also after an
    // earlier validation) names nobody as its validator and no time of
    // validation, whatever the procedure kept: the printout and the list
    // must not credit a nurse with a value she never saw.
    save.add(QStringLiteral("UPDATE STATION..tbGlucoseResult SET validatedBy = NULL, DateValidated = NULL "
                            "WHERE IDNo = ? AND RefNo = ? AND ISNULL(ResultStatus,'') <> 'V'"),
             {IDNo, RefNo});
    m_saveResult.run(connection, save);
}

void frmCBGResult::cmdSave_Click()
{
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    saveResult(QStringLiteral("S"), *signer);
    ui::tell(QStringLiteral("Result successfully saved."));
    markClean();
    ui::Forms::Unload(this);
}

void frmCBGResult::cmdValidate_Click()
{
    if (cboValidatedBy->currentText().isEmpty()) {
        ui::tell(QStringLiteral("Please provide validator"));
        return;
    }
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    saveResult(QStringLiteral("V"), *signer);
    ui::tell(QStringLiteral("Result successfully validated."));
    markClean();
    ui::Forms::Unload(this);
}

void frmCBGResult::cmdDelete_Click()
{
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign({.cancellation = true});
    if (!signer)
        return;
    // Also a charge without a stored result: the database records who
    // deleted it and why. A result the window showed and that is gone
    // meanwhile (another station's deletion, or a deletion kept whose answer
    // was lost) is not deleted twice: no second log line, and she is told.
    db::Connection &connection = db::shared();
    db::Batch deletion(connection);
    if (m_resultLoaded)
        deletion.refuseUnlessFound(resultRows().question(), kAlreadyDeleted);
    deletion.call(QStringLiteral("Station..DeleteGlucose_Result"),
                  {IDNo, RefNo, signer->code, QStringLiteral("DELETE RESULT: ") + signer->reason});
    const bool deleted = !m_deleteResult.run(connection, deletion).refusal;
    ui::tell(deleted ? QStringLiteral("Result successfully deleted.") : kAlreadyDeleted);
    markClean();
    ui::Forms::Unload(this);
}

void frmCBGResult::cmdClose_Click()
{
    // Close confirms every leave; over typed work it asks the window's
    // question once, else it does not claim that anything would be lost.
    leaveConfirmed(QStringLiteral("No unsaved data will be lost. Would you like to close CBG Result Entry?"), ui::kConfirmation);
}
