// The receivable form's buttons, its Save, and the list of the patient's
// posted charges with its reprint and cancellation.
//
// A save posts every complete line under one new charge-slip number: a
// medicine or supply as a stock-card line of its location and a line of the
// slip's printout, anything else through the charging procedure; oxygen by
// PSI records its readings and the account's late-charge mark is cleared.
// The number, the lines and the mark are written in one transaction: a save
// that fails midway leaves nothing behind and keeps the grid, so that it
// may simply be saved again. A cancellation writes its counter-entries the
// same way, whole or not at all. The list and the counter-entries are Post
// Charges' own.

#include "charges/frmRecievable.h"

#include "charges/ChargeLineSteps.h"
#include "charges/ChargeSaveChecks.h"
#include "charges/PostedChargeList.h"
#include "charges/SlipNumbers.h"
#include "charges/frmSearchRecievable.h"
#include "components/clsDrug.h"
#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/clsParameters.h"
#include "startup/modRights.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"
#include "startup/ServerDateQuestion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frmRecievableSave_detail {

const QString kReceivableSlipTime = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

/// A posting time as the list shows it, in the slip's own pattern.
QString slipTime(const QString &listed)
{
    const QDateTime posted = lookups::toDateTime(listed.trimmed());
    return posted.isValid() ? posted.toString(kReceivableSlipTime) : listed.trimmed();
}

/// What makes a line of the list of charges entered the line it is: its
/// slip, item, posting time and quantity (a cancellation's counter-line
/// differs by its quantity).
ui::FlexGrid::RowKey chargeLineKey()
{
    using namespace postedChargeList;
    return ui::FlexGrid::keyColumns({lcSlip, lcDept, lcItem, lcDate, lcQuantity});
}

} // namespace frmRecievableSave_detail

using namespace frmRecievableSave_detail;

void frmRecievable::Command1_Click(int index)
{
    switch (index) {
    case 0:
        SaveCharges();
        break;
    case 1: // "&Ignore All": the grid emptied, the form as loaded.
        // Asked only over typed lines, Enter keeping them.
        if (!mayDrop(QStringLiteral("Entered items will be removed. Continue?"), QStringLiteral("Notification")))
            return;
        mshflexEntry->Clear();
        Form_Load();
        if (txtEntry->isVisible())
            txtEntry->setFocus();
        break;
    case 2:
        leaveConfirmed(frmRecievable_leaveQuestion(), QStringLiteral("Confirmation"));
        break;
    case 3: { // "Search Patient"
        frmSearchRecievable &search = ui::form<frmSearchRecievable>();
        search.DischargeMode = false;
        ui::showModal(search);
        if (!charges::ReceivableHospNum.isEmpty() && !charges::ReceivableIDNum.isEmpty()) {
            LoadPatientHeader();
            Command1[0]->setEnabled(true);
        }
        txtEntry->setFocus();
        break;
    }
    case 4: // "&Delete"
        DeleteRow(mshflexEntry->Row());
        break;
    case 5: // "Refresh"
        Get_Charges();
        break;
    default:
        break;
    }
}

QString frmRecievable::patientClass() const
{
    // An out-patient visit's number ends in a capital "B".
    return m_patient.IdNum.trimmed().endsWith(u'B') ? QStringLiteral("O") : QStringLiteral("I");
}

std::optional<modUserChecks::Signer> frmRecievable::saveChecks()
{
    // A quantity or amount typed and left open is the charge the nurse sees.
    if (m_entry->refusesOpenBox())
        return std::nullopt;
    // The late charges' quantities take Post Charges' rule, whose stock the
    // check reads for all the lines at once.
    const std::optional<charges::SaveRefusal> refusal = charges::receivableSaveRefusal(m_lines->lines(), {});
    if (refusal) {
        charges::tellRefusal(*refusal, *m_entry);
        return std::nullopt;
    }
    // Every quantity and amount read again as the typing reads them, naming
    // the cell.
    if (m_entry->refusesNumberCells())
        return std::nullopt;
    if (ui::MsgBox(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the "
                                  "Department Code and the Item Code of the Procedure/Item.\n\r"
                                  "Do you want to proceed in saving this charge(s)?"),
                   ui::vbYesNo | ui::vbInformation, QStringLiteral("Important Message"))
        != ui::vbYes)
        return std::nullopt;
    // Where the hospital checks credit lines, the late charges meet the
    // check Post Charges' own late charges meet, before her signature; the
    // save asks it again inside its transaction.
    QStringList amounts;
    for (const Line &line : m_lines->lines())
        amounts << line.amount;
    if (const std::optional<QString> credit = charges::creditLineRefusal(m_patient.IdNum, amounts)) {
        ui::MsgBox(*credit, ui::vbInformation, ui::kNotification);
        return std::nullopt;
    }
    return modUserChecks::sign({.retryQuestion = QStringLiteral("Selected charge(s) will not be saved. ") + ui::kCrLf +
                                                 QStringLiteral("Are you sure you want to save this Charge(s)?"),
                                .retryIcon = ui::vbInformation});
}

void frmRecievable::postLine(const Line &line, const QString &slip, const QString &when, const QString &user,
                             const QHash<QString, QString> &inventoryTypes, db::Batch &batch)
{
    if (!line.location.trimmed().isEmpty()) {
        // A medicine or supply leaves its location's stock.
        QString kind = inventoryTypes.value(line.location.trimmed()) == QStringLiteral("C") ? QStringLiteral("CS")
                                                                                             : QStringLiteral("PH");
        QString revenue = kind;
        QString dosage;
        if (!modStart::Drug)
            throw db::DbError(QStringLiteral("The drug component is not available."), QStringLiteral("frmRecievable"));
        modStart::Drug->AppendStockCard(m_patient.HospNum, m_patient.IdNum, line.item, when, slip,
                                        line.quantityValue.value_or(0), 0, line.amountValue.value_or(0),
                                        user, dosage, QString(), line.location, QString(),
                                        m_patient.RoomID, 1, kind, revenue, {}, {}, {}, {}, patientClass(), {}, {}, {}, 0,
                                        &batch);
        batch.call(QStringLiteral("STATION..sp_ICU_SaveChargePrint"),
                               {line.item, ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")), ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")), line.department, line.description, slip,
                                modStart::StationID, user});
    } else {
        batch.call(QStringLiteral("STATION..Nurse_AppendCharging"),
                               {m_patient.HospNum, m_patient.IdNum, line.item, ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")), ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")), when,
                                line.department, QStringLiteral("X"), user, line.description,
                                patientClass(), QStringLiteral("D"), m_patient.RoomID, modStart::StationID,
                                QStringLiteral(" "), slip.trimmed(), line.arCode.trimmed()});
    }
    postedChargeList::RecordOxygenReadings(batch, line, m_patient.IdNum, slip, user);
}

void frmRecievable::SaveCharges()
{
    if (const std::optional<modUserChecks::Signer> signer = saveChecks())
        PostEntryRows(*signer);
}

void frmRecievable::PostEntryRows(const modUserChecks::Signer &signer)
{
    std::vector<Line> lines;
    // Each posted line's place in the grid, where a refusal puts the cursor.
    std::vector<int> gridLines;
    for (int row = 1; row <= m_lines->count(); ++row) {
        if (CompleteRow(row)) {
            lines.push_back(m_lines->line(row));
            gridLines.push_back(row - 1);
        }
    }
    // The limits her lines passed before her signature, asked again under
    // their locks inside the save, as Post Charges' late charges ask them:
    // the stock where the hospital's stock rule reads it and the credit
    // line where the hospital checks it (a discharged stay has no transfer
    // to meet).
    const charges::SaveLimits limits{.idNum = m_patient.IdNum, .creditLine = modStart::Parameters().CheckCredLim()};
    QStringList creditAmounts;
    for (const Line &line : m_lines->lines())
        creditAmounts << line.amount;
    QString slip;
    QString when;
    // Why the save wrote nothing, told once it is over: no dialog while
    // its transaction is open.
    enum class Refused { None, Invoiced, NoCounter, Limit } refused = Refused::None;
    std::optional<charges::SaveRefusal> limitCrossed;
    try {
        db::Connection &database = db::shared();
        charges::SaveUnderFreeNumber([&](charges::NumberDraw &draw) {
            m_post.run(database, [&] {
                refused = Refused::None;
                limitCrossed.reset();
                // What the save reads before it writes goes as one trip:
                // whether billing has invoiced the account while the form
                // stood open, the counter, the server's clock, the kind of
                // each location charged from, and the limits her lines
                // passed, read again under their locks.
                db::Batch reads(database);
                modStart::AskForReceivableUpdate(reads, m_patient.IdNum);
                reads.add(charges::SlipCounterQuestion(charges::LateChargeSlipCounter()));
                reads.add(modStart::ServerDateQuestion());
                const QStringList locations = postedChargeList::AskInventoryTypes(reads, lines);
                const qsizetype limitsAt = reads.size();
                const charges::LimitsAsked asked = charges::askLimitsInSave(reads, limits, lines);
                const QList<db::Recordset> answers =
                    reads.answerEach({"reads of the save", "questions", m_post.name()});
                if (!modStart::ForReceivableUpdateFrom(answers.at(0)))
                    refused = Refused::Invoiced;
                else if (charges::SlipCounterFrom(answers.at(1)).isNull())
                    refused = Refused::NoCounter;
                else if ((limitCrossed = charges::limitCrossed(limits, asked, answers.mid(limitsAt), lines, gridLines,
                                                               creditAmounts)))
                    refused = Refused::Limit;
                if (refused != Refused::None) {
                    // Told once the save is over, in the words of the check
                    // she passed: nothing written, no number taken.
                    throw charges::SaveEndsUnwritten{};
                }
                modStart::ServerDate = modStart::ServerDateFrom(answers.at(2));
                when = modStart::ServerDate.toString(kReceivableSlipTime);
                const QHash<QString, QString> inventoryTypes =
                    postedChargeList::InventoryTypesFrom(locations, answers.mid(3, limitsAt - 3));
                slip = charges::TakeLateChargeSlipNumber(database, draw.passed);
                // The re-check that the number is on no slip yet, the clearing
                // of the printout lines staged by this nurse at this station
                // before (other stations' and nurses' slips stay), the lines
                // and the account's closing go to the server as one batch.
                db::Batch batch(database);
                charges::RecheckNumberFree(batch, modStart::RefNumUsedQuestion(slip));
                batch.add(db::Sql(QStringLiteral("DELETE STATION..tbNurseChargePrint WHERE StationID = ? AND UserID = ?"),
                                  {modStart::StationID, signer.code}));
                for (const Line &line : lines)
                    postLine(line, slip, when, signer.code, inventoryTypes, batch);
                batch.add(db::Sql(QStringLiteral("Update Patient_Data..tbPatient Set LateCharges = 0 Where IDNum = ?"),
                                  {m_patient.IdNum.trimmed()}));
                charges::WriteUnlessNumberTaken(batch, slip, draw);
            });
        });
    } catch (const charges::SaveEndsUnwritten &) {
        // Told below by what refused it.
    } catch (const std::exception &error) {
        // Keeps the grid for another save: rolled back, nothing of this save
        // stays, and the nurse may save the same lines again.
        modStart::ShowError(error, QStringLiteral("frmRecievable.Command1_Click"));
        // A save lost on its way back may have been kept: the list, read
        // again as its save path says, shows it.
        return;
    }
    if (refused == Refused::Invoiced) {
        ui::MsgBox(QStringLiteral("Record indicates that the Patient's Account was already been invoiced. ") + ui::kCrLf +
                       QStringLiteral(" Please contact Accounts Receivable Section."),
                   ui::vbInformation, ui::kNotification);
        return;
    }
    if (refused == Refused::NoCounter) {
        ui::MsgBox(charges::NoChargeSlipCounterText(), ui::vbInformation, ui::kNotification);
        return;
    }
    if (refused == Refused::Limit) {
        charges::tellRefusal(*limitCrossed, *m_entry);
        return;
    }
    // The posted lines leave the grid before the list is read again (the
    // save path): a read that fails leaves nothing on the screen to post
    // twice. The slip's question stands over them as the posting left them.
    mshflexEntry->Clear();
    m_entry->layOut(colDept);
    m_work.followKeptSaveNow();
    if (txtEntry->isVisible())
        txtEntry->setFocus();
    if (modStart::IsPrintChargeSlip) {
        // Keeps the posted charges' list read again above: only the printout failed.
        ui::printAfterSave(
            [&] {
                const QString &user = signer.name;
                PrintChargeSlip(QStringLiteral("Charge_Slip_BlankForm.RPT"), QStringLiteral("Print ChargeSlip"),
                                slipValues(slip, when, user,
                                           QStringLiteral("(") + signer.code + QStringLiteral(") ") + user, user,
                                           QStringLiteral("ORIGINAL COPY")));
            },
            [&](const std::exception &error) {
                modStart::ShowError(error, QStringLiteral("frmRecievable.PrintChargeSlip"));
            });
    }
}

QVariantList frmRecievable::slipValues(const QString &slip, const QString &when, const QString &preparedBy,
                                       const QString &postedBy, const QString &receivedBy, const QString &copy) const
{
    return {slip,
            m_patient.DisplayName(),
            m_patient.HospNum,
            m_patient.Age.trimmed() + QStringLiteral(" / ") + m_patient.Sex.trimmed(),
            charges::ReceivableMembership,
            QString(),
            m_patient.RoomID,
            m_patient.IdNum,
            when,
            when,
            m_patient.AttendingDoctor,
            charges::ReceivableADMType,
            preparedBy,
            postedBy,
            receivedBy,
            copy};
}

void frmRecievable::PrintChargeSlip(const QString &file, const QString &caption, const QVariantList &values)
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\") + file, values);
    modStart::ShowReport(false, caption, false, false);
}

// ---- The posted charges.

void frmRecievable::Get_Charges()
{
    // Read anew (after a save, a cancellation, a refresh), the list keeps
    // the line she chose by its key, wherever it now stands.
    ui::KeptChoice kept(*mshflexList, chargeLineKey());
    postedChargeList::Load(*mshflexList, *txtMessage, m_patient.HospNum, m_patient.IdNum, 1);
}

void frmRecievable::mshflexList_Click()
{
    cmdOption[0]->setEnabled(modStart::IsPrintChargeSlip);
    cmdOption[1]->setEnabled(true);
    cmdOption[1]->setVisible(true);
}

void frmRecievable::cmdOption_Click(int index)
{
    if (index == 1) {
        mshflexList_DblClick();
        return;
    }
    if (index != 0 || !modStart::IsPrintChargeSlip)
        return;
    // The slip of the line she chose: a list read again since keeps it by
    // its key, and reprints nothing when her line is gone from it.
    const ui::FlexGrid &list = *mshflexList;
    const int row = list.chosenRow();
    if (row < 1)
        return;
    const postedChargeList::PostedLine line = postedChargeList::LineAt(list, row);
    const QString slip = line.slip.trimmed();
    // The slip's lines are staged again as a save of their own, called with
    // the slip alone: the station and the admission are the procedure's
    // optional arguments, which only Post Charges' own printout needs. The
    // late charge's slip prints from the posted lines of its number.
    m_reprintSlip.callProcedure({slip});
    QString file = QStringLiteral("Charge_Slip_BlankForm.RPT");
    if (!modStart::NurseNoPreprinted &&
        ui::MsgBox(QStringLiteral("Reprint Charge Slip. [YES] Preprinted Form [NO] Blank Paper"),
                   ui::vbInformation | ui::vbYesNo, QStringLiteral("Confirmation")) == ui::vbYes)
        file = QStringLiteral("Charge_Slip_New.RPT");
    const QString nurse = modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString();
    const QString when = slipTime(line.date);
    // The list names the poster by code; the slip names her as the original did.
    const postedChargeList::SlipPoster poster = postedChargeList::PosterOnSlip(line.postedBy);
    PrintChargeSlip(file, QStringLiteral("Reprint ChargeSlip"),
                    slipValues(slip, when, nurse, poster.postedBy, poster.receivedBy, QStringLiteral("REPRINTED COPY")));
}

void frmRecievable::mshflexList_DblClick()
{
    ui::FlexGrid &list = *mshflexList;
    // Her line as she chose it, none when a reread took it from the list.
    const int row = list.chosenRow();
    if (!list.isEnabled() || row < 1 || row >= list.Rows() ||
        list.TextMatrix(row, postedChargeList::lcSlip).trimmed().isEmpty())
        return;
    // The line as the nurse chose it: the dialogs below may reload the list.
    postedChargeList::PostedLine line = postedChargeList::LineAt(list, row);
    // The stock-card reversal of a late charge names no dosage.
    line.dosage.clear();
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(true);
    const std::optional<double> total =
        postedChargeList::PostedTotal(m_patient.IdNum, line.item, line.slip, line.department);
    const QString alreadyZero = QStringLiteral("Can't cancel these Charges. The Total Amount is already zero.");
    if (total && *total <= 0) {
        ui::MsgBox(alreadyZero, ui::vbCritical, ui::kNotification);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to cancel this charge?"), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2) !=
        ui::vbYes)
        return;
    // The right of the nurse who signed, whoever is logged in.
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign(
        {.cancellation = true,
         .retryQuestion = QStringLiteral("Selected charge(s) will not be canceled. ") + ui::kCrLf +
                          QStringLiteral("Are you sure you want to cancel this Charge(s)?"),
         // Enter gives the cancellation up: a signature that cannot be
         // completed is not asked for again and again.
         .retryIcon = ui::vbInformation | ui::vbDefaultButton2,
         .right = QStringLiteral("22"),
         .noRightMessage = QStringLiteral("Sorry, you don't have access right to Cancel Charge(s).")});
    if (!signer)
        return;
    const std::optional<postedChargeList::Revoker> by = postedChargeList::ApproveCancellation(
        *signer, QStringLiteral("Selected charges were not revoked. ") + ui::kCrLf +
                     QStringLiteral("Are you sure you want to revoke these charges?"),
        ui::vbInformation);
    if (!by)
        return;
    // The class and room come from the admission the form was given:
    // a visit's charge is cancelled against the out-patient desk.
    const QString patientType = patientClass();
    const QString deptCode = lblDeptCode->text().trimmed();
    // Nothing of the cancellation stays when a statement fails; the list
    // still shows the line. The list may be older than the line: a charge
    // cancelled meanwhile is not cancelled twice.
    db::Connection &database = db::shared();
    // The list of charges as the cancellation leaves it, read with its
    // counter-entries in their trip.
    std::optional<db::Recordset> listed;
    const bool cancelled = m_cancel.run(database, [&] {
        // The charge's total as it stands now, the server's clock, the
        // cancellation's receivable code and the location's kind: one trip.
        db::Batch reads(database);
        postedChargeList::AskPostedTotal(reads, m_patient.IdNum, line);
        reads.add(modStart::ServerDateQuestion());
        modStart::AskARCode(reads, line.department, deptCode, QStringLiteral("2"));
        const bool stock = !line.location.trimmed().isEmpty();
        if (stock)
            reads.add(modStart::InventoryTypeQuestion(line.location));
        const QList<db::Recordset> answers =
            reads.answerEach({"reads of the cancellation", "questions", m_cancel.name()});
        if (postedChargeList::NothingLeftToRevokeFrom(answers.at(0), line, false))
            return false;
        modStart::ServerDate = modStart::ServerDateFrom(answers.at(1));
        postedChargeList::Reversal reversal{
            m_patient.HospNum,
            m_patient.IdNum,
            patientType,
            m_patient.RoomID,
            patientType == QStringLiteral("I") ? m_patient.RoomID : QStringLiteral("OPD/ER"),
            modStart::ServerDate.toString(kReceivableSlipTime),
            slipTime(line.date),
            modStart::ARCodeFrom(answers.at(2)),
            std::nullopt};
        if (stock)
            reversal.inventoryType = modStart::InventoryTypeFrom(answers.at(3));
        listed = postedChargeList::WriteReversalAnd(database, reversal, line, *by, [this](db::Batch &writes) {
            postedChargeList::AskPostedCharges(writes, m_patient.HospNum, m_patient.IdNum);
        });
        return true;
    });
    if (!cancelled)
        ui::MsgBox(alreadyZero, ui::vbCritical, ui::kNotification);
    if (cancelled && listed) {
        ui::KeptChoice kept(*mshflexList, chargeLineKey());
        postedChargeList::LoadFrom(*mshflexList, *txtMessage, *listed, 1);
    } else {
        Get_Charges();
    }
}
