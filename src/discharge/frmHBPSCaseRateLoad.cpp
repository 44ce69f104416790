// The case-rate discharge order's load: the layout the hospital's settings
// choose, the stored notice and the buttons its status leaves open, the
// posted operations, the timers, the date pickers, the options and the side
// buttons.

#include "discharge/frmHBPSCaseRate.h"
#include "discharge/DiagnosisGrid.h"

#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "discharge/BoxFit.h"
#include "discharge/DischargeSheet.h"
#include "discharge/HeldOpening.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Convert.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberKind.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QSignalBlocker>
#include <QTimer>

#include <stdexcept>

namespace {

using dischargeOrder::kButtonFace;
using dischargeOrder::kLightGrey;
using dischargeOrder::kRed;
using dischargeOrder::kWhite;
using dischargeOrder::kWindow;
using dischargeOrder::timestampText;

/// The hospital's databases keep "no date" as Null or as the zero date.
bool isNoDate(const QDateTime &value)
{
    return !value.isValid() || value.date() == QDate(1899, 12, 30) || value.date() == QDate(1900, 1, 1);
}

/// A stored date and time into a date picker and its time picker; a Null
/// stored date leaves both empty.
void showStoredMoment(const QDateTime &value, ui::DatePicker *date, ui::DatePicker *time)
{
    if (!value.isValid()) {
        date->setBlank(true);
        if (time)
            time->setBlank(true);
        return;
    }
    date->setValue(value.date());
    if (time) {
        time->setBlank(false);
        time->setTime(value.time());
    }
}

} // namespace

const dischargeOrder::StatusTable &frmHBPSCaseRate::statusTable()
{
    using dischargeOrder::ButtonLock;
    // Letters are compared as stored. Billing's printed order stays open to
    // Save at hospital JEQ only; a letter not listed ("S" among them) counts
    // as a saved order.
    static const dischargeOrder::StatusTable table{
        {QStringLiteral("P"), false, ButtonLock::Disable, ButtonLock::Disable, ButtonLock::Disable, QStringLiteral("JEQ")},
        {QStringLiteral("F"), false, ButtonLock::Keep, ButtonLock::Disable, ButtonLock::Enable, {}},
        {QStringLiteral("R"), false, ButtonLock::Enable, ButtonLock::Disable, ButtonLock::Disable, {}},
        {QString(), false, ButtonLock::Enable, ButtonLock::Enable, ButtonLock::Enable, {}},
    };
    return table;
}

int frmHBPSCaseRate::amountColumnTwips() const
{
    const ui::NumberKind &fee = ui::kinds::fee();
    const QString largest = ui::shown(ui::maxOf(fee), fee);
    return ui::pixelsToTwipsX(discharge::boxWidthFor(*txtEntry, largest));
}

void frmHBPSCaseRate::layOutFeeGrids()
{
    // The list of posted operations starts with its one blank line.
    m_postedOperations.assign(1, dischargeOrder::PostedOperation{});
    for (dischargeOrder::FeeList *list : {m_otherFees.get(), m_case1Fees.get(), m_case2Fees.get()})
        list->setAmountTwips(amountColumnTwips());
    m_otherFees->layOut(true);
    m_case1Fees->layOut(false);
    m_case2Fees->layOut(false);
    // A stored list fills the fee lists from their first column.
    for (ui::FlexGrid *grid : {mshflxPF, flxCaseRate1Dr, flxCaseRate2Dr}) {
        grid->setFixedCols(0);
        grid->setColAlignment(dischargeOrder::FeeList::kDoctor, ui::flexAlignLeftCenter);
        grid->setColAlignment(dischargeOrder::FeeList::kAmount, ui::flexAlignRightCenter);
    }
    for (ui::FlexGrid *grid : {mshflxPF, flxCaseRate1Dr, flxCaseRate2Dr}) {
        grid->setRow(1);
        grid->setCol(0);
    }
}

void frmHBPSCaseRate::layOutDiagnosisGrid(bool descriptionLayout)
{
    m_diagnoses->layOutColumns(descriptionLayout);
}

void frmHBPSCaseRate::setOperationEnabled(bool on, qint64 background)
{
    dtpOperation->setEnabled(on);
    dtpOperTime->setEnabled(on);
    txtOperation->setEnabled(on);
    dischargeOrder::setBoxBackground(txtOperation, background);
}

void frmHBPSCaseRate::Form_Load()
{
    state = FormState{};
    const clsParameters &settings = modStart::Parameters();
    setWindowTitle(QStringLiteral("Discharge Order"));

    StatusBar1->setPanel(4, QString());
    StatusBar1->setPanel(6, QString());
    setOperationEnabled(false, kLightGrey);
    Command1[0]->setVisible(modStart::EnableSaveButtonDischargeOrder);
    optCovid[1]->setChecked(true);

    if (modStart::RequireNurseMedicalFee) {
        for (QGroupBox *frame : {fraOldPF, fraGridPF})
            dischargeOrder::setCaptionColor(frame, kRed);
    }
    const bool several = modStart::MultipleDxNurseCaseRate;
    lblCase1->setText(several ? QStringLiteral("Case Rate 1 Doctors:") : QStringLiteral("Case Rate 1 Doctor:"));
    lblcase2->setText(several ? QStringLiteral("Case Rate 2 Doctors:") : QStringLiteral("Case Rate 2 Doctor:"));

    // The steps that read the database. The order cannot be trusted when
    // one fails: the failure is reported once, the form stays open to be
    // read and closed, and Save, Send and Revoke stay shut on an order not
    // read whole.
    m_work.opening();
    m_work.read([this] { loadOrder(); }, [](const std::exception &error) { modStart::ShowError(error); });

    const bool automatic = modStart::IsAutoSavingOfDischargeOrderDateTime;
    dtpOrder->setEnabled(!automatic);
    dtpOrderTime->setEnabled(!automatic);
    lblAuto->setVisible(!state.blnHasNotice);
    lblAuto->setEnabled(!state.blnHasNotice);
    dtpOrderTime->setVisible(state.blnHasNotice);
    StatusBar1->setPanel(2, modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString());
    Timer1->setInterval(1000);
    Timer1->start();
    tmrServerDateTime->start();

    fraCheckList->setVisible(!settings.HideBillingCheckList());

    if (settings.HideCaseRateOptions()) {
        for (QWidget *caseRate : std::initializer_list<QWidget *>{lblCase1, flxCaseRate1Dr, txtCase1Dr, lblcase2,
                                                                  flxCaseRate2Dr, txtCase2Dr, lblNote, Label7[0], Label7[1],
                                                                  Label7[2], Shape1, lblTotalPHICLegend, Label12[0],
                                                                  Label12[1], lblHF, lblPF, Label5})
            caseRate->hide();
        fraOperationZORV->show();
        lblWOperation->show();
        Label13[0]->setText(QStringLiteral("Doctors"));
    } else {
        Label13[0]->setText(QStringLiteral("Other Doctors:"));
    }

    cmdSMSDoctor->setVisible(settings.SMSDischargeOrder());
    if (settings.HBPSDoctorAccess()) {
        if (state.blnDoctorUser) {
            // A doctor saves; sending and revoking stay the nurses'.
            Command1[1]->hide();
            cmdRevoke->hide();
            cmdSMSDoctor->hide();
            mshflxPF->setEnabled(settings.AllowDocPFforDoctor());
            txtRemarks->setReadOnly(true);
            fraDcrInfo->setEnabled(false);
            cmdResetDoctors->hide();
            fraICDDiagnosis->setEnabled(true);
        } else {
            fraICDDiagnosis->setEnabled(false);
        }
    }
    fraCovid->setVisible(settings.ShowPatientProblemMenu());
    btnDischargeMedication->setVisible(modStart::ShowDischargeInstructions);
    QTimer::singleShot(0, this, [this] { positionICDSearchButtons(); });
}

namespace {

/// The admission's final diagnosis, shown when no notice is stored.
db::Sql finalDiagnosisQuestion(const QString &idNum)
{
    return db::Sql(QStringLiteral("Select isnull(FinalDiagnosis,'') as FinalDiagnosis FROM Patient_Data..tbpatientHistory "
                                  "Where Idnum = ?"),
                   {idNum});
}

} // namespace

frmHBPSCaseRate::OpeningReads frmHBPSCaseRate::readOpening(bool zorv)
{
    const clsParameters &settings = modStart::Parameters();
    const bool feeLists = modStart::DOrderCaseRate;
    const bool posted = feeLists && !zorv;
    const bool diagnoses = modStart::UseICDNurseDischarge;
    const bool checkList = !settings.HideBillingCheckList() && modStart::IsAllowBillingCheckListEntry;
    // What the order's write stores over rides in the same trip as what the
    // order shows, and is held for the write as shown: another station's
    // save or send since is not stored over, nor one made during the read
    // held unseen. The notice is shown from its held rows.
    QList<discharge::WrittenBack> writtenBack;
    for (const db::HeldRows &rows : dischargeOrder::caseRateOrderRows(IdNum(), diagnoses, checkList))
        writtenBack << discharge::WrittenBack{{&m_writeOrder}, rows};
    int feeQuestions = 0;
    const discharge::OpeningAnswers opening = discharge::readOpening(
        m_work, writtenBack,
        [&](db::Batch &batch) {
            feeQuestions = feeLists ? askFeeListSources(batch) : 0;
            if (posted)
                batch.call(QStringLiteral("STATION..sp_Get_Patient_CurrentPostedProcedure"), {IdNum()});
            if (diagnoses)
                dischargeOrder::DiagnosisGrid::askStoredDiagnoses(batch, IdNum());
            batch.add(finalDiagnosisQuestion(IdNum()));
            if (checkList)
                dischargeOrder::BillingCheckList::askItems(batch, IdNum());
        },
        {"discharge order", "questions", QStringLiteral("STATION..tbNurseDischargeNotice")});
    const QList<db::Recordset> &answers = opening.shown;

    OpeningReads read;
    read.notice = opening.held.at(0);
    qsizetype next = 0;
    if (feeLists) {
        read.fees = feeListSourcesOf(answers, next);
        next += feeQuestions;
    }
    if (posted)
        read.postedOperations = answers.at(next++);
    if (diagnoses) {
        read.diagnoses.emplace(answers.at(next), answers.at(next + 1));
        next += 2;
    }
    read.history = answers.at(next++);
    if (checkList)
        read.checkList = answers.at(next++);
    return read;
}

void frmHBPSCaseRate::loadOrder()
{
    const clsParameters &settings = modStart::Parameters();
    const bool zorv = modStart::ClientName == QLatin1String("ZORV");
    if (modStart::DOrderCaseRate) {
        fraGridPF->show();
        fraOldPF->hide();
        lblWOperation->hide();
        layOutFeeGrids();
        PositionEntryBox(dischargeOrder::FeeList::kDoctor, 1, *m_otherFees, txtEntry);
        PositionEntryBox(dischargeOrder::FeeList::kDoctor, 1, *m_case1Fees, txtCase1Dr);
        PositionEntryBox(dischargeOrder::FeeList::kDoctor, 1, *m_case2Fees, txtCase2Dr);
        for (QLineEdit *box : {txtEntry, txtOREntry, txtCase1Dr, txtCase2Dr})
            box->hide();
    }
    if (modStart::UseICDNurseDischarge) {
        fraICDDiagnosis->show();
        layOutDiagnosisGrid(zorv || settings.RVSDescription());
    } else {
        fraICDDiagnosis->hide();
    }
    const bool checkList = !settings.HideBillingCheckList() && m_checkList->layOut();

    // Everything the order shows of the admission comes in one trip, what
    // the stored codes name in one more. A failed read leaves the lists
    // empty and the order not read whole.
    const OpeningReads read = readOpening(zorv);
    if (modStart::DOrderCaseRate) {
        showFeeLists(*read.fees);
        if (read.postedOperations && !read.postedOperations->eof())
            m_postedOperations = dischargeOrder::postedOperations(*read.postedOperations);
    }
    if (modStart::UseICDNurseDischarge) {
        m_diagnoses->setIdNum(IdNum());
        m_diagnoses->LoadICDDiagnoses(read.diagnoses->first, read.diagnoses->second);
        PlaceICDSearchButtons();
        if (!zorv) {
            AddPostedProcedures();
            ShowCaseRateTotals();
        }
    }

    if (!modStart::PatientSearch)
        throw std::runtime_error("The patient-search component is not available.");
    clsAdmission &admission = modStart::PatientSearch->Admission();
    if (showNotice(dischargeOrder::storedNoticeOf(read.notice), read.history)) {
        admission.Refresh();
        const QDateTime billed = lookups::toDateTime(admission.BillingDate());
        StatusBar1->setPanel(4, isNoDate(billed) ? QString() : timestampText(billed));
    } else {
        optWithOperation[1]->setChecked(true);
        setOperationEnabled(false, kLightGrey);
        admission.Refresh();
        modStart::GetServerDate();
        dischargeOrder::DischargeOrderFrame::setNewOrderDates(dtpOrder, dtpOrderTime, dtpBill, dtpOperation, dtpOperTime);
    }

    if (checkList && read.checkList)
        m_checkList->fill(*read.checkList);
    if (settings.HideCaseRateOptions() && settings.ShowDoctorRoles())
        LoadPHICDxRoles();
    if (settings.HBPSDoctorAccess())
        state.blnDoctorUser = openedByDoctor();
}

bool frmHBPSCaseRate::openedByDoctor() const
{
    return modStart::IsDoctorUser(m_openedBy);
}

void frmHBPSCaseRate::ReadOrderStatus()
{
    // The status read is the one her next save starts from.
    if (const std::optional<dischargeOrder::StoredNotice> notice = dischargeOrder::readStoredNotice(IdNum())) {
        m_frame->applyStatus(notice->status());
        state.strNoticeStatus = notice->keptStatus();
    }
}

bool frmHBPSCaseRate::Check_Notice()
{
    db::Batch batch(db::shared());
    dischargeOrder::askStoredNotice(batch, IdNum());
    batch.add(finalDiagnosisQuestion(IdNum()));
    const QList<db::Recordset> answers =
        batch.answerEach({"discharge order", "questions", QStringLiteral("STATION..Nurse_CheckDcrNotice")});
    return showNotice(dischargeOrder::storedNoticeOf(answers.at(0)), answers.at(1));
}

bool frmHBPSCaseRate::showNotice(const std::optional<dischargeOrder::StoredNotice> &notice, const db::Recordset &history)
{
    state.blnDoctorCanEdit = false;
    if (!notice) {
        state.blnHasNotice = false;
        if (!history.eof())
            txtMedDiagnosis->setPlainText(history.text(QStringLiteral("FinalDiagnosis")));
        return false;
    }

    const QString status = notice->status();
    m_frame->applyStatus(status);
    if (modStart::Parameters().HBPSDoctorAccess() && status == QLatin1String("F")) {
        state.blnDoctorUser = openedByDoctor();
        // A doctor may still change a sent order until the time allowed.
        if (state.blnDoctorUser && !modStart::IsHBPSTimeLimitPassed(IdNum())) {
            Command1[0]->setEnabled(true);
            Command1[1]->setEnabled(true);
            state.blnDoctorCanEdit = true;
        }
    }

    // The stored dates are shown whatever range an earlier opening left.
    dischargeOrder::DischargeOrderFrame::liftLimits({dtpOrder, dtpBill, dtpOperation});
    showStoredMoment(notice->BillUpTo, dtpBill, nullptr);
    if (!notice->OperationDate.isValid()) {
        optWithOperation[1]->setChecked(true);
        setOperationEnabled(false, kLightGrey);
    } else {
        // Only a text of "NONE" or an empty one means no operation: a
        // Null one was never compared, and counts as an operation.
        const bool operated = notice->ProceduresNull || notice->namesOperation();
        if (operated) {
            // "Yes" brings its own behaviour, as when the nurse chooses it:
            // the operation date is held between the admission date and
            // the server's date. It runs once, whatever an earlier opening
            // left selected.
            {
                const QSignalBlocker quiet(m_operationGroup);
                optWithOperation[0]->setChecked(true);
            }
            optWithOperation_Click(0);
            setOperationEnabled(true, kWindow);
            chkNoOperation->setChecked(false);
        } else {
            optWithOperation[1]->setChecked(true);
            setOperationEnabled(false, kButtonFace);
            chkNoOperation->setChecked(true);
            dischargeOrder::DischargeOrderFrame::liftLimits({dtpOperation});
        }
        // A stored date outside the range is shown as stored, never moved
        // to the nearest allowed day behind the nurse's back.
        const QDate stored = notice->OperationDate.date();
        if (stored < dtpOperation->minimumDate())
            dtpOperation->setMinimumDate(stored);
        if (stored > dtpOperation->maximumDate())
            dtpOperation->setMaximumDate(stored);
        showStoredMoment(notice->OperationDate, dtpOperation, dtpOperTime);
        txtOperation->setPlainText(notice->Procedures);
        m_filledOperation = txtOperation->toPlainText();
    }
    showStoredMoment(notice->OrderedDate, dtpOrder, dtpOrderTime);
    txtMedicalFees->setPlainText(notice->MedicalFees);
    txtRemarks->setPlainText(notice->Remarks);
    txtMedDiagnosis->setPlainText(notice->FinalDiagnosis);

    const bool dated = status == QLatin1String("P") || status == QLatin1String("F");
    StatusBar1->setPanel(6, dated && notice->NoticeDate.isValid() ? timestampText(notice->NoticeDate) : QString());
    state.strNoticeStatus = notice->keptStatus();
    state.blnHasNotice = true;
    return true;
}

bool frmHBPSCaseRate::IsPostedProcedure(const QString &Code) const
{
    for (const dischargeOrder::PostedOperation &operation : m_postedOperations) {
        if (operation.rvs == Code)
            return true;
    }
    return false;
}

QString frmHBPSCaseRate::GetClinicalOperations(const QString &HospNum)
{
    try {
        const db::Recordset operation =
            db::shared().callProcedure(QStringLiteral("STATION..Get_ClinicalOperations"), {HospNum});
        return operation.eof() ? QString() : operation.text(QStringLiteral("Operating Procedure"));
    } catch (const std::exception &error) {
        // "Yes" stands with an empty operation box for the nurse to fill.
        modStart::ShowError(error);
        return {};
    }
}

void frmHBPSCaseRate::PlaceICDSearchButtons()
{
    // A button for each of the first nine rows and one more waiting; rows
    // that a taller grid shows get theirs as they come into view.
    ensureICDSearchButtons(std::size_t(qBound(0, mshflxICD->Rows() - 1, 9)) + 1);
    positionICDSearchButtons();
}

void frmHBPSCaseRate::ensureICDSearchButtons(std::size_t count)
{
    while (cmdICDSearch.size() < count) {
        const std::size_t index = cmdICDSearch.size();
        auto *button = ui::make<QPushButton>(fraICDDiagnosis, QStringLiteral("cmdICDSearch(%1)").arg(index));
        button->setIcon(cmdICDSearch[0]->icon());
        button->setAutoDefault(false);
        button->setEnabled(false);
        button->hide();
        cmdICDSearch.push_back(button);
        connectSearchButton(index);
    }
}

void frmHBPSCaseRate::positionICDSearchButtons()
{
    if (!mshflxICD)
        return;
    const QPoint gridTopRight = mshflxICD->mapTo(fraICDDiagnosis, QPoint(mshflxICD->width(), 0));
    const QWidget *viewport = mshflxICD->view()->viewport();
    const QRect shown(viewport->mapTo(mshflxICD, QPoint(0, 0)), viewport->size());
    // Button k stands beside the k-th data row in view, whole or in part
    // (the last page of the grid shows its top row cut), beside the part
    // shown; a row shown by less than half its height gets none.
    m_searchButtonRows.clear();
    for (int row = qMax(1, mshflxICD->TopRow() - 1); row < mshflxICD->Rows(); ++row) {
        const QRect cell = mshflxICD->cellRect(row, 1);
        if (cell.isEmpty())
            continue;
        if (cell.top() > shown.bottom())
            break;
        const int top = qMax(cell.top(), shown.top());
        const int height = qMin(cell.bottom(), shown.bottom()) - top + 1;
        if (height * 2 < cell.height())
            continue;
        const std::size_t k = m_searchButtonRows.size();
        ensureICDSearchButtons(k + 1);
        QPushButton *button = cmdICDSearch[k];
        button->setGeometry(gridTopRight.x() + 2, gridTopRight.y() + top, 26, height);
        button->setEnabled(true);
        button->show();
        button->raise();
        m_searchButtonRows.push_back(row);
    }
    for (std::size_t k = m_searchButtonRows.size(); k < cmdICDSearch.size(); ++k) {
        cmdICDSearch[k]->hide();
        cmdICDSearch[k]->setEnabled(false);
    }
}

void frmHBPSCaseRate::Timer1_Timer()
{
    dischargeOrder::DischargeOrderFrame::closeIfForwarded(
        state.strNoticeStatus, Timer1, this,
        QStringLiteral("The patient`s processing sheet has been forwarded to Billing."));
}

void frmHBPSCaseRate::tmrServerDateTime_Timer()
{
    m_frame->tickServerClock(m_work, lblServerDateTime);
}

void frmHBPSCaseRate::dtpOrder_Validate()
{
    m_frame->restrictToAdmission(dtpOrder, true);
}

void frmHBPSCaseRate::dtpBill_Validate()
{
    m_frame->restrictToAdmission(dtpBill, false);
}

void frmHBPSCaseRate::dtpOperation_Validate()
{
    m_frame->restrictToAdmission(dtpOperation, true);
}

void frmHBPSCaseRate::optWithOperation_Click(int index)
{
    m_frame->restrictToAdmission(dtpOperation, true);
    if (index == 0) {
        setOperationEnabled(true, kWhite);
        txtOperation->setPlainText(GetClinicalOperations(m_patient.HospNum));
        m_filledOperation = txtOperation->toPlainText();
        return;
    }
    // "No" clears an operation she typed only once she agrees; else "Yes"
    // stays with her text.
    if (txtOperation->isEnabled() && !dischargeOrder::mayClearOperation(*txtOperation, m_filledOperation)) {
        const QSignalBlocker quiet(m_operationGroup);
        optWithOperation[0]->setChecked(true);
        return;
    }
    setOperationEnabled(false, kLightGrey);
    txtOperation->clear();
    m_filledOperation.clear();
}

void frmHBPSCaseRate::optCovid_Click(int index)
{
    state.strCovidOnly = index == 0 ? QStringLiteral("1") : QStringLiteral("0");
}

void frmHBPSCaseRate::btnDischargeMedication_Click()
{
    discharge::ShowDischargeSheet(m_patient, false);
}

void frmHBPSCaseRate::cmdAddPP_Click()
{
    dischargeOrder::ShowPatientProblems(m_patient.IdNum, m_patient.HospNum, PName());
}

void frmHBPSCaseRate::cmdCommon_Click()
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\TopICD10.rpt"));
    modStart::ShowReport(false, QStringLiteral("Most Common ICD10's per Sub-specialty"), false, false);
}
