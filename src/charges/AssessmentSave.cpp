// Save of the assessment windows: the checks in order, the requesting doctor
// and the acting nurse, then every complete line under one new assessment
// number in one transaction; the slip printed after the commit, and its
// reprint from the list of assessments.
//
// The counter, the slip's staging, all lines and their oxygen readings are
// written together: a save that fails midway leaves no half assessment and
// no consumed number, keeps the grid, and may simply be saved again.

#include "charges/AssessmentForm.h"
#include "charges/AssessmentSave.h"
#include "lookups/SaveRelies.h"

#include "charges/ChargeSaveChecks.h"
#include "charges/PostedChargeList.h"
#include "charges/SlipNumbers.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SaveRun.h"
#include "platform/db/DbError.h"
#include "platform/report/Report.h"
#include "platform/sys/Settings.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/clsParameters.h"
#include "startup/HospitalSettingsRead.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"
#include "startup/ServerDateQuestion.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <exception>
#include <functional>

namespace assessmentSave_detail {

const QString kEntryProcedure = QStringLiteral("STATION..sp_Nurse_AssessmentEntry");
/// The parameters every hospital's entry procedure takes; newer ones take
/// a twelfth and the requesting doctor as the thirteenth.
constexpr int kEntryParameters = 11;

/// A counter the assessment numbers are drawn from, and how its serial is
/// written. Table and column are fixed names, never input.
struct NumberCounter
{
    QString table;
    QString column;
    QString prefix;
    QString picture;
};

const QString kChargeSlipTable = QStringLiteral("STATION..tbNurseChargeSlip");
const QString kAssessNum = QStringLiteral("AssessNum");

NumberCounter counterFor(bool clinical, bool pharmacyNumbering)
{
    const clsParameters &settings = modStart::Parameters();
    const QString picture = settings.NewCSlipFormat();
    // Pharmacy slips go to the pharmacy's own cashier under their own series.
    if (clinical && pharmacyNumbering && settings.SeparatePHAssessment())
        return {QStringLiteral("BILLING..tbAssessmentNum"), QStringLiteral("AssessmentNum"), QStringLiteral("PH"), picture};
    // Under the fifteen-character numbering cash assessments share the
    // charge slips' series.
    if (!clinical && settings.FifteenCSlipFormat() && !picture.isEmpty())
        return {kChargeSlipTable, QStringLiteral("IChargeSlip"), settings.CSPrefix(), settings.BirCSlipFormat()};
    return {kChargeSlipTable, kAssessNum, QStringLiteral("NS"), picture};
}

/// The question of the counter's value.
db::Sql counterQuestion(const QString &table, const QString &column)
{
    return db::Sql(QStringLiteral("SELECT TOP 1 %1 FROM %2").arg(column, table));
}

/// The counter's value: nothing when the table has no row.
std::optional<QVariant> counterFrom(const db::Recordset &row, const QString &column)
{
    if (row.eof())
        return std::nullopt;
    return row.field(column);
}

std::optional<QVariant> counterValue(db::Connection &database, const QString &table, const QString &column)
{
    return counterFrom(database.query(counterQuestion(table, column)), column);
}

/// The counter TakeAssessmentNumber reads first: the cash form's AssessNum,
/// whatever series it draws from, or the clinical form's own.
NumberCounter firstCounterRead(bool clinical, bool pharmacyNumbering)
{
    if (!clinical)
        return {kChargeSlipTable, kAssessNum, {}, {}};
    return counterFor(clinical, pharmacyNumbering);
}

} // namespace assessmentSave_detail

namespace charges {

bool isPSIOxygen(const ChargeLine &line)
{
    // "1" for a line charged by its readings; an approver's code on an
    // oxygen line is no reading.
    return line.department.trimmed() == QStringLiteral("OX") && line.psiFlag.trimmed() == QStringLiteral("1");
}

QString AssessmentTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

void AppendAssessmentRemarks(QString &summary, const QString &department, const QString &remarks)
{
    summary += (summary.trimmed().isEmpty() ? QStringLiteral("FOR ") : QStringLiteral(", FOR ")) + department
               + QStringLiteral(": ") + remarks;
}

db::Sql AssessmentNumberUsedQuestion(bool clinical, const QString &number)
{
    return clinical ? modStart::CashAssessmentRefNumUsedQuestion(number) : modStart::RefNumUsedQuestion(number);
}

std::optional<QString> TakeAssessmentNumber(db::Connection &database, bool clinical, bool pharmacyNumbering,
                                            const QStringList &passed, std::optional<std::optional<QVariant>> firstRead)
{
    using namespace assessmentSave_detail;
    const NumberCounter counter = counterFor(clinical, pharmacyNumbering);
    // The first counter read may have come with the save's other reads.
    const auto counterValue = [&](db::Connection &connection, const QString &table, const QString &column) {
        if (firstRead) {
            const std::optional<QVariant> value = *firstRead;
            firstRead.reset();
            return value;
        }
        return assessmentSave_detail::counterValue(connection, table, column);
    };
    // Whether a number is on a slip already the save's writes ask
    // (AssessmentNumberUsedQuestion); one an earlier run found there is
    // passed over here.
    const auto used = [&passed](const QString &number) { return passed.contains(number); };
    for (;;) {
        std::optional<QVariant> value;
        // The cash form starts a counter that holds nothing at 1, whatever
        // series it would draw from otherwise.
        if (!clinical) {
            value = counterValue(database, kChargeSlipTable, kAssessNum);
            if (!value)
                return std::nullopt;
            if (value->isNull()) {
                database.nextCounterValue(kChargeSlipTable, kAssessNum);
                const qint64 serial = database.nextCounterValue(kChargeSlipTable, kAssessNum) - 1;
                const QString number = QStringLiteral("NS") + FormatSlipPattern(serial, modStart::Parameters().NewCSlipFormat());
                if (!used(number))
                    return number;
                continue;
            }
        }
        if (clinical || counter.column != kAssessNum || counter.table != kChargeSlipTable)
            value = counterValue(database, counter.table, counter.column);
        // No row, or a counter nobody started: no number can be built.
        if (!value || value->isNull())
            return std::nullopt;
        const qint64 serial = database.nextCounterValue(counter.table, counter.column) - 1;
        const QString number = counter.prefix + FormatSlipPattern(serial, counter.picture);
        // A number already on a slip is passed over; the counter has moved on.
        if (!used(number))
            return number;
    }
}

std::optional<SavedAssessment> WriteAssessment(const ui::WindowWork::Save &save, db::Connection &database,
                                               const AssessmentToSave &assessment)
{
    using namespace assessmentSave_detail;
    const clsParameters &settings = modStart::Parameters();
    const PatientInWork &patient = assessment.patient;
    const NumberCounter first = firstCounterRead(assessment.clinical, assessment.pharmacyNumbering);
    const bool clockAsked = !assessment.when.isValid();
    // The counter's value and, unless the caller read it, the server's clock
    // (every line and the slip carry it) in one trip.
    const auto askReads = [&](db::Batch &reads) {
        reads.add(counterQuestion(first.table, first.column));
        if (clockAsked)
            reads.add(modStart::ServerDateQuestion());
    };
    const db::Batch::Asked asked{"reads of the assessment's save", "questions", save.name()};
    // The cash form asks the entry procedure's parameter count too (the
    // procedure does not change during a save): with the counter and the
    // clock, before the save, in one trip. A read refused rather than
    // unanswered is asked again alone, so that the count keeps its own
    // report and its older form of the call, and the counter and the clock
    // are read in the save.
    int parameters = 0;
    std::optional<QList<db::Recordset>> readAhead;
    if (!assessment.clinical) {
        readAhead = ui::exceptDatabaseFaults(
            [&]() -> std::optional<QList<db::Recordset>> {
                db::Batch reads(database);
                askReads(reads);
                reads.add(modStart::ProcParamCountQuestion(QStringLiteral("STATION"), QStringLiteral("sp_Nurse_AssessmentEntry")));
                return reads.answerEach(asked);
            },
            [](const std::exception &) -> std::optional<QList<db::Recordset>> { return std::nullopt; });
        parameters = readAhead ? modStart::ProcParamCountFrom(readAhead->last())
                               : modStart::GetProcParamCount(QStringLiteral("STATION"), QStringLiteral("sp_Nurse_AssessmentEntry"));
    }

    // The room the lines were priced at refused the save's batch.
    struct RoomMoved
    {
        QString words;
    };
    try {
    return SaveUnderFreeNumber([&](NumberDraw &draw) {
      return save.run(database, [&]() -> std::optional<SavedAssessment> {
        // Read ahead for the first run only: a run after a number found
        // taken reads the counter as it stands now.
        QList<db::Recordset> answers;
        if (readAhead) {
            answers = *readAhead;
            readAhead.reset();
        } else {
            db::Batch reads(database);
            askReads(reads);
            answers = reads.answerEach(asked);
        }
        QDateTime at = assessment.when;
        if (clockAsked) {
            at = modStart::ServerDateFrom(answers.at(1));
            modStart::ServerDate = at;
        }
        const QString when = AssessmentTimeText(at);
        const std::optional<QString> number = TakeAssessmentNumber(
            database, assessment.clinical, assessment.pharmacyNumbering, draw.passed, counterFrom(answers.at(0), first.column));
        if (!number)
            return std::nullopt;
        // The staging's clearing, every line and its readings go to the server
        // as one batch, in the order they are written; the number is drawn
        // first, since every line carries it.
        db::Batch batch(database);
        // Behind the re-check that the number is on no slip yet.
        RecheckNumberFree(batch, AssessmentNumberUsedQuestion(assessment.clinical, *number));
        // The lines were priced at the room the window read: another
        // computer may have moved the patient since. The room on file is
        // asked under its row's lock, held to the end of the save.
        batch.refuseIfFound(db::HeldRows{.subject = QStringLiteral("The patient's room"),
                                         .table = QStringLiteral("PATIENT_DATA..tbPatient"),
                                         .columns = {QStringLiteral("1 AS Moved")},
                                         .where = QStringLiteral("IDNum = ? AND rtrim(isnull(RoomID, '')) <> ?"),
                                         .values = {patient.IdNum.trimmed(), patient.RoomID.trimmed()}}
                                .lockedRead(),
                            roomMovedRefusal(patient.RoomID));
        // Only this number's staging: another workstation may be printing its own.
        batch.add(QStringLiteral("DELETE FROM STATION..tbNurseAssessPrint WHERE RefNum = ?"), {*number});
        SavedAssessment saved{*number, {}, at, assessment.stageSlip, std::nullopt};
        for (const ChargeLine &line : assessment.lines) {
            QVariantList values{patient.HospNum,  patient.IdNum,  patient.DisplayName(),     when,
                                line.item,        ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")),  *number,  ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")),
                                assessment.nurse.trimmed(), line.department,
                                assessment.clinical ? line.remarks : assessment.statAnswer};
            if (assessment.clinical) {
                // The specimen is always given (empty when none): it is how the
                // line is known as a clinical one.
                values << (line.specimen.isNull() ? QStringLiteral("") : line.specimen);
                if (settings.ClinAssessRequireDx())
                    values << assessment.doctorCode << assessment.doctorName;
            } else {
                if (parameters > kEntryParameters)
                    values << QVariant();
                if (settings.ReqDoctorAssessment() && parameters > kEntryParameters + 1)
                    values << assessment.doctorCode;
            }
            batch.call(kEntryProcedure, values);
            if (assessment.clinical)
                AppendAssessmentRemarks(saved.remarks, line.department, line.remarks);
            // The readings as every charge records them: the tank number as
            // typed ("0012" stays 0012).
            postedChargeList::RecordOxygenReadings(batch, line, patient.IdNum, *number, assessment.nurse);
        }
        // The printout's staging reads the lines just written: it goes with
        // them rather than in a trip of its own after the commit.
        if (assessment.stageSlip)
            batch.call(kStageAssessmentSlip.name(), {*number});
        // The batch forgets its statements as it sends them: a copy tells
        // the room's refusal from any other error.
        const db::Batch sent = batch;
        try {
            WriteUnlessNumberTaken(batch, *number, draw);
        } catch (const db::DbError &error) {
            const std::optional<QString> refusal = sent.refusalOf(error);
            if (!refusal)
                throw;
            // Ends the transaction, nothing written; told once it is over.
            throw RoomMoved{*refusal};
        }
        return saved;
      });
    });
    } catch (const RoomMoved &moved) {
        SavedAssessment refusedSave;
        refusedSave.refusal = moved.words;
        return refusedSave;
    }
}

} // namespace charges

// ---- The form's Save.

bool AssessmentForm::saveChecks()
{
    // A quantity or price typed and left open is the charge the nurse sees.
    if (m_entry->refusesOpenBox())
        return false;
    // The lines' own checks first (charges::assessmentSaveRefusal), each
    // telling the nurse why it refuses.
    charges::AssessmentSaveRules rules;
    rules.blankCharge = m_kind.blankCharge;
    rules.positiveAmounts = m_kind.positiveAmounts;
    // The cash form's quantities take Post Charges' rule, whose stock the
    // check reads for all the lines at once; the clinical form has its own.
    if (!m_kind.cashLines) {
        rules.numbersRefusal = [this](const Line &line) { return m_steps->numbersRefusal(line); };
        // The laboratory lines' most is read once for all of them.
        QStringList exams;
        for (const Line &line : m_lines->lines()) {
            if (line.department.trimmed() == QStringLiteral("LB") && !line.item.trimmed().isEmpty())
                exams << line.item.trimmed();
        }
        m_labMostForSave = modStart::GetLabExamMaxQtys(exams);
    }
    const auto forget = qScopeGuard([this] { m_labMostForSave.reset(); });
    if (const std::optional<charges::SaveRefusal> refusal = charges::assessmentSaveRefusal(m_lines->lines(), rules)) {
        charges::tellRefusal(*refusal, *m_entry);
        return false;
    }
    // Every quantity and unit price read again as the typing reads them,
    // naming the cell; a price the line does not let the nurse type was
    // worked out by the program and stands as it is.
    if (m_entry->refusesNumberCells([this](int row, int col) {
            return col == colUnitPrice && !charges::ChargeLineSteps::isUnitPriceOpen(m_lines->line(row));
        }))
        return false;
    // Then, in this order, the question and the clinical pharmacy rule.
    const std::function<bool()> checks[] = {
        [&] {
            if (m_kind.clinical)
                return true;
            return ui::MsgBox(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially "
                                             "the Department Code and the Item Code of the Procedure/Item.\n\r"
                                             "Do you want to proceed in saving these charge(s)?"),
                              ui::vbInformation | ui::vbYesNo, QStringLiteral("Important Message"))
                   == ui::vbYes;
        },
        [&] { return !m_kind.clinical || !modStart::Parameters().SeparatePHAssessment() || !PharmacyMixRefused(); },
    };
    for (const std::function<bool()> &passes : checks) {
        if (!passes())
            return false;
    }
    return true;
}

void AssessmentForm::SaveAssessment()
{
    if (!saveChecks())
        return;
    m_listFailed = false;
    const clsParameters &settings = modStart::Parameters();
    std::optional<DoctorFound> doctor;
    if (m_kind.clinical ? settings.ClinAssessRequireDx() : settings.ReqDoctorAssessment())
        doctor = frmRequestingDoctor::ask();
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign(
        {.retryQuestion = m_kind.saveValidateAgain, .retryIcon = m_kind.saveValidateIcon,
         .retryTitle = m_kind.saveValidateTitle});
    // The list is read again as the doctor's and the signature's windows
    // close. When the database did not answer it, the boundary has told the
    // nurse that nothing was saved: so it must be, and the save stops here.
    if (!signer || m_listFailed)
        return;
    // The server's clock is read by the save, with its counter.
    charges::AssessmentToSave assessment;
    assessment.clinical = m_kind.clinical;
    assessment.pharmacyNumbering = PharmacyOnly();
    assessment.patient = m_patient;
    assessment.nurse = signer->code;
    assessment.statAnswer = modStart::ConfirmAnswer;
    assessment.stageSlip = modStart::IsPrintChargeSlip;
    if (doctor) {
        assessment.doctorCode = doctor->code;
        assessment.doctorName = doctor->name;
    }
    for (const Line &line : m_lines->lines()) {
        if (charges::isAssessable(line, m_kind.positiveAmounts))
            assessment.lines.push_back(line);
    }
    if (assessment.lines.empty()) {
        // The checks leave no line behind; should one ever slip through,
        // no number is drawn and no empty slip printed.
        ui::MsgBox(QStringLiteral("Can't save a blank data. Please enter charges first."), ui::vbExclamation,
                   ui::kNotification);
        return;
    }
    std::optional<charges::SavedAssessment> saved;
    try {
        saved = charges::WriteAssessment(m_write, db::shared(), assessment);
    } catch (const std::exception &error) {
        // Keeps the grid for another save: rolled back, no line and no
        // number of this save stays.
        modStart::ShowError(error, QString::fromLatin1(m_kind.formName) + QStringLiteral(".Command1_Click"));
        // A save lost on its way back may have been kept: the list, read
        // again as its save path says, shows it.
        return;
    }
    if (!saved) {
        ui::MsgBox(charges::NoChargeSlipCounterText(), ui::vbInformation, ui::kNotification);
        return;
    }
    if (saved->refusal) {
        ui::MsgBox(*saved->refusal, ui::vbInformation, ui::kNotification);
        return;
    }

    const QString &nurse = signer->name;
    const AssessmentSlip slip{saved->number, charges::AssessmentTimeText(saved->when), nurse,
                              QStringLiteral("(") + signer->code + QStringLiteral(") ") + nurse, nurse,
                              QStringLiteral("ORIGINAL COPY"), saved->remarks};
    const QString caption = QStringLiteral("Print Assessment Slip");
    // The slip is opened now, so that its rows come with the grid's settings
    // and the list in the one read after the save; a slip that cannot be
    // opened is told where its printing tells it.
    bool slipOpened = false;
    std::exception_ptr slipNotOpened;
    if (modStart::IsPrintChargeSlip) {
        try {
            OpenAssessmentSlip(slip, saved->slipStaged);
            slipOpened = true;
        } catch (...) {
            slipNotOpened = std::current_exception();
        }
    }
    // What is read after the save serves this save's steps only.
    const auto forget = qScopeGuard([this] {
        m_settingsRead.reset();
        m_listRead.reset();
    });
    readAfterSave(slipOpened);

    mshflexEntry->Clear();
    const auto focusEntry = [this] {
        if (txtEntry->isVisible())
            txtEntry->setFocus(Qt::OtherFocusReason);
    };
    const auto print = [&] {
        if (!modStart::IsPrintChargeSlip)
            return;
        // Keeps the new grid and the reloaded list: the assessment is saved; only its printout failed.
        ui::printAfterSave(
            [&] {
                if (slipNotOpened)
                    std::rethrow_exception(slipNotOpened);
                if (!slipOpened)
                    OpenAssessmentSlip(slip, saved->slipStaged);
                modStart::ShowReport(false, caption, false, false);
            },
            [&](const std::exception &error) {
                modStart::ShowError(error, QString::fromLatin1(m_kind.formName) + QStringLiteral(".PrintAssessment"));
            });
    };
    if (m_kind.clinical) {
        print();
        focusEntry();
        InitEntryGrid();
    } else {
        InitEntryGrid();
        focusEntry();
        print();
    }
    // The list is read again now, from the rows read after the save, rather
    // than as the click ends.
    m_work.followKeptSaveNow();
}

void AssessmentForm::readAfterSave(bool slipOpened)
{
    db::Batch reads(db::shared());
    modStart::AskHospitalSettings(reads);
    report::ReadAlong slipRows;
    if (slipOpened && modStart::Report)
        slipRows.ask(reads, *modStart::Report);
    reads.call(m_kind.statusProcedure, {m_patient.IdNum});
    try {
        const QList<db::Recordset> answers =
            reads.answerEach({"reads after the assessment's save", "questions", m_kind.statusProcedure});
        m_settingsRead = answers.mid(0, modStart::kHospitalSettingsAnswers);
        slipRows.keep(answers, modStart::kHospitalSettingsAnswers);
        m_listRead = answers.last();
    } catch (const db::DbError &) {
        // Each step reads on its own, and tells its own failure, as it
        // would have: the grid's settings, the slip and the list.
        m_settingsRead.reset();
        m_listRead.reset();
    }
}

// ---- The slip.

void AssessmentForm::PrintAssessmentSlip(const AssessmentSlip &slip, const QString &caption, bool staged)
{
    OpenAssessmentSlip(slip, staged);
    modStart::ShowReport(false, caption, false, false);
}

void AssessmentForm::OpenAssessmentSlip(const AssessmentSlip &slip, bool staged)
{
    // The staging replaces the number's lines (a delete and an insert): a
    // save of its own, so that a fault leaves the earlier staging whole. A
    // new assessment's save staged them with its lines already.
    if (!staged)
        m_stageSlip.callProcedure({slip.number});
    const PatientInWork &p = m_patient;
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\Assessment_Slip_BlankForm.rpt"),
                         {slip.number, p.DisplayName(), p.HospNum,
                          p.Age.trimmed() + QStringLiteral(" / ") + p.Sex.trimmed(), modStart::PHICMembership,
                          modStart::PatientAccountName, p.RoomID, p.IdNum, slip.when, slip.when, p.AttendingDoctor,
                          modStart::AdmissionType, slip.printedBy, slip.preparedBy, slip.preparedByName, slip.copy,
                          slip.remarks});
}

void AssessmentForm::ReprintAssessment()
{
    const ui::FlexGrid &list = *mshflexList;
    // The line she chose; none once it went from the list read again.
    const int row = list.chosenRow();
    if (!list.isEnabled() || row < 1 || row >= list.Rows() || list.Cols() <= lcStatus)
        return;
    if (m_kind.clinical && !modStart::IsPrintChargeSlip) {
        ui::MsgBox(QStringLiteral("Sorry, printing of assessment slip is disabled.\r\n\r\nPlease contact your IT "
                                  "department."),
                   ui::vbInformation, ui::kNotification);
        return;
    }
    // The clinical form takes the status in any case, the cash form only in capitals.
    const QString status = list.TextMatrix(row, lcStatus).trimmed();
    if ((m_kind.clinical ? status.toUpper() : status) == QStringLiteral("REVOKED")) {
        ui::MsgBox(m_kind.reprintRevoked, ui::vbExclamation, ui::kNotification);
        return;
    }
    // What the slip needs of the row, read before the validation: the list
    // reloads when a dialog over the form closes.
    const QString number = list.TextMatrix(row, lcNumber).trimmed();
    const QString preparedBy = list.TextMatrix(row, lcPreparedBy).trimmed();
    const QString dated = list.TextMatrix(row, lcDate).trimmed();
    QString remarks;
    if (m_kind.clinical && list.Cols() > lcRemarks) {
        for (int other = 1; other < list.Rows(); ++other) {
            if (list.TextMatrix(other, lcNumber).trimmed() == number)
                charges::AppendAssessmentRemarks(remarks, list.TextMatrix(other, lcDepartment),
                                                 list.TextMatrix(other, lcRemarks));
        }
        if (modStart::Parameters().AssessmentRemarksPerColumn())
            remarks.clear();
    }
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer || !modStart::IsPrintChargeSlip)
        return;
    const QDateTime when = lookups::toDateTime(dated);
    PrintAssessmentSlip({number, when.isValid() ? charges::AssessmentTimeText(when) : dated, signer->name,
                         preparedBy, preparedBy, QStringLiteral("REPRINTED COPY"), remarks.trimmed()},
                        QStringLiteral("Reprint Assessment Slip"));
}
