// Post Charges' Save: every complete entry row is posted under one new
// charge-slip number, medicines and supplies as stock-card lines of their
// location, everything else through the charging procedure; tanks are
// opened, PSI readings, heart-station charges and supervisor-approved
// prices recorded, and the slip printed. Also the slip's printout and its
// reprint from the posted list.
//
// Every row is checked before anything is written, and the counter, the
// staging of the slip and all rows are written in one transaction: a save
// that fails midway leaves nothing behind, keeps the grid, and may simply
// be saved again without charging a row twice.

#include "charges/frmCharge.h"

#include "charges/ChargeSaveChecks.h"
#include "charges/SlipNumbers.h"

#include "components/clsDrug.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPriceLookups.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SaveRun.h"
#include "platform/report/Report.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveButton.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/clsParameters.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/ServerDateQuestion.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using ui::kNotification;
const QString kSlipTime = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

using ui::tell;

} // namespace

std::vector<bool> frmCharge::IsHeartStationItem(const std::vector<Line> &lines)
{
    std::vector<bool> heart(lines.size(), false);
    // A database that did not answer stops the save before it writes: the
    // boundary tells the nurse nothing was saved, which must be so.
    ui::exceptDatabaseFaults(
        [&] {
            db::Batch batch(db::shared());
            for (const Line &line : lines)
                batch.add(QStringLiteral("SELECT IsNull(SectionID,'') as SectionID FROM Build_File..tbCoOtherRevenue "
                                         "WHERE Othersectionid = ? and OtherRevenueID = ?"),
                          {line.department, line.item});
            const QList<db::Recordset> sections = batch.runResults();
            for (size_t i = 0; i < lines.size() && i < size_t(sections.size()); ++i) {
                const db::Recordset &section = sections.at(qsizetype(i));
                heart[i] = !section.eof() && lookups::codeKey(section.text(QStringLiteral("SectionID"))) == QStringLiteral("HS");
            }
        },
        [&](const std::exception &error) {
            // Keeps the save going: an unreadable section posts the lines
            // without their heart-station record.
            modStart::ShowError(error);
            std::fill(heart.begin(), heart.end(), false);
        });
    return heart;
}

std::optional<modUserChecks::Signer> frmCharge::saveChecks()
{
    const clsParameters &settings = modStart::Parameters();
    charges::ChargeSaveRules rules;
    // The account closed by billing stops the save before its lines are
    // judged; its admission is read in the lines' own trip.
    if (!m_receivableMode)
        rules.leading = {.ask = [](db::Batch &batch) { return modStart::AskAccountClosed(batch); },
                         .stops = [](const db::Recordset *admission) { return modStart::AccountClosedFrom(admission); }};
    for (int i = 0; i < lvwDepartments->itemCount(); ++i)
        rules.departments << lvwDepartments->itemText(i);
    // The quantity rule is the entry's own (standardQuantityCheck()), its
    // stock read for all the lines at once rather than line by line.
    rules.dosageRequired = settings.ShowDosagePostMedicines();
    const std::vector<Line> &lines = m_lines->lines();
    if (const std::optional<charges::SaveRefusal> refusal = charges::chargeSaveRefusal(lines, rules)) {
        if (!refusal->told)
            charges::tellRefusal(*refusal, *m_entry);
        return std::nullopt;
    }
    // Every quantity and unit price read again as the typing reads them
    // (799.999 is no price), naming the cell. A price the line does not let
    // the nurse type was worked out by the program and stands as it is.
    if (m_entry->refusesNumberCells([this](int row, int col) {
            return col == colUnitPrice && !charges::ChargeLineSteps::isUnitPriceOpen(m_lines->line(row));
        }))
        return std::nullopt;
    if (ui::MsgBox(QStringLiteral("Please verify that the items entered are true and correct. \n\r"
                                  "Do you want to proceed in saving these charges?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
        == ui::vbNo)
        return std::nullopt;
    QStringList amounts;
    for (const Line &line : lines)
        amounts << line.amount;
    if (const std::optional<QString> credit = charges::creditLineRefusal(m_patient.IdNum, amounts)) {
        tell(*credit, ui::vbInformation);
        return std::nullopt;
    }
    return modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Charges were not saved. \r\nAre you sure you want to save these charges?")});
}

charges::SaveLimits frmCharge::limitsInSave() const
{
    // A late charge to a discharged stay has no transfer to meet.
    return {.idNum = m_patient.IdNum,
            .pricedRoom = m_receivableMode ? std::nullopt : std::optional<QString>(m_patient.RoomID),
            .creditLine = modStart::Parameters().CheckCredLim()};
}

void frmCharge::postLine(const Line &line, const QString &slip, const QString &when, const QString &user,
                         QStringList &tanksOpened, const QHash<QString, QString> &inventoryTypes, bool heartStation,
                         db::Batch &batch)
{
    const clsParameters &settings = modStart::Parameters();
    const QString idNum = m_patient.IdNum.trimmed();

    if (!line.location.trimmed().isEmpty()) {
        // A medicine or supply leaves the location's stock.
        QString kind = inventoryTypes.value(line.location.trimmed()) == QStringLiteral("C") ? QStringLiteral("CS")
                                                                                             : QStringLiteral("PH");
        QString revenue = kind;
        QString dosage = line.dosage;
        if (!modStart::Drug)
            throw db::DbError(QStringLiteral("The drug component is not available."), QStringLiteral("frmCharge"));
        // The line's package goes on the stock-card line it writes, this
        // line's own: looked up afterwards by item and slip, the package
        // would go to the first line of the same item on the slip without
        // one, which need not be this line.
        modStart::Drug->AppendStockCard(m_patient.HospNum, m_patient.IdNum, line.item, when, slip, line.quantityValue.value_or(0),
                                        0, line.amountValue.value_or(0), user, dosage, line.package.trimmed(), line.location,
                                        QString(), m_patient.RoomID, 1, kind, revenue, {}, {}, {}, {}, QStringLiteral("I"), {}, {},
                                        {}, 0, &batch);
        if (!(settings.OnlyShowPackageCSlip() && !line.package.trimmed().isEmpty()))
            batch.call(QStringLiteral("STATION..sp_Nurse_SaveChargePrint"),
                       {line.item, ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")), ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")), line.department, line.description,
                        modStart::StationID, idNum});
    } else {
        batch.call(
            QStringLiteral("STATION..Nurse_AppendCharging"),
            {m_patient.HospNum, m_patient.IdNum, line.item, ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")), ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")), when, line.department,
             QStringLiteral("X"), user, line.description, QStringLiteral("I"), QStringLiteral("D"), m_patient.RoomID,
             m_deptCode, QStringLiteral(" "), slip, line.arCode.trimmed(), QVariant(), line.package.trimmed(),
             modStart::StationID, QVariant(), line.specimen.trimmed()});
        if (OpenTank(line, slip, when, user, batch))
            tanksOpened << line.item;
    }
    RecordPSIReadings(line, slip, user, batch);
    // The charge form asks for no requesting doctor: the heart-station
    // record goes without one.
    if (heartStation)
        batch.call(QStringLiteral("STATION..sp_ER_InsertCardioMasterfile"),
                   {m_patient.HospNum, m_patient.IdNum, line.item, ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")), when, QString(), user,
                    slip, ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")), QStringLiteral("I")});
    // The price approver of the row itself, not whoever approved last.
    if (modStart::IsAllowEditAmount && !line.psiFlag.trimmed().isEmpty() && line.department.trimmed() != QStringLiteral("OX"))
        batch.call(QStringLiteral("STATION..sp_Save_Supervisor_Transaction"),
                   {m_patient.IdNum, line.department, line.item, line.psiFlag.trimmed(), slip,
                    QStringLiteral("Editing of Unit Price"), line.listPriceValue.value_or(0), line.unitPriceValue.value_or(0), user});
}

void frmCharge::SaveCharges()
{
    m_postedListFailed = false;
    const std::optional<modUserChecks::Signer> signer = saveChecks();
    // The posted list is read again as the signature's window closes. When
    // the database did not answer it, the boundary has told the nurse that
    // nothing was saved: so it must be, and the save stops here.
    if (signer && !m_postedListFailed)
        PostEntryRows(*signer);
}

void frmCharge::PostEntryRows(const modUserChecks::Signer &signer)
{
    const clsParameters &settings = modStart::Parameters();
    std::vector<Line> lines;
    // Each posted line's place in the grid, where a refusal puts the cursor.
    std::vector<int> gridLines;
    const std::vector<Line> &entered = m_lines->lines();
    for (std::size_t i = 0; i < entered.size(); ++i) {
        if (charges::isPostable(entered[i])) {
            lines.push_back(entered[i]);
            gridLines.push_back(int(i));
        }
    }
    if (lines.empty()) {
        // Nothing would be posted: no number is taken and nothing printed.
        tell(QStringLiteral("Can't save a blank data. Please enter charges first."), ui::vbExclamation);
        return;
    }
    // Greyed while the lines are posted; given back unless they were.
    ui::SaveButtonHeld held(Command1[0]);
    QString slip;
    QString when;
    QStringList tanksOpened;
    bool noCounter = false;
    // A limit the lines passed before her signature and crossed since, as
    // the save found it under its locks: nothing written.
    std::optional<charges::SaveRefusal> limitCrossed;
    try {
        const std::vector<bool> heartStation = modStart::IsListCost ? IsHeartStationItem(lines)
                                                                    : std::vector<bool>(lines.size(), false);
        db::Connection &database = db::shared();
        charges::SaveUnderFreeNumber([&](charges::NumberDraw &draw) {
            m_post.run(database, [&] {
                // A second run begins again from the grid's lines: the tanks it
                // opens are told once.
                tanksOpened.clear();
                limitCrossed.reset();
                // What the save reads before it writes goes as one trip: the
                // counter's row, the server's clock (every line carries the
                // same time), the kind of each location charged from, and
                // the limits the lines were checked against before her
                // signature, read again under their locks.
                db::Batch reads(database);
                reads.add(charges::ChargeSlipCounterQuestion());
                reads.add(modStart::ServerDateQuestion());
                const QStringList locations = postedChargeList::AskInventoryTypes(reads, lines);
                const qsizetype limitsAt = reads.size();
                const charges::SaveLimits limits = limitsInSave();
                const charges::LimitsAsked asked = charges::askLimitsInSave(reads, limits, lines);
                const QList<db::Recordset> answers =
                    reads.answerEach({"reads of the save", "questions", m_post.name()});
                if (answers.at(0).eof()) {
                    // Told once the save is over: no number, nothing written.
                    noCounter = true;
                    throw charges::SaveEndsUnwritten{};
                }
                QStringList creditAmounts;
                for (const Line &line : m_lines->lines())
                    creditAmounts << line.amount;
                limitCrossed =
                    charges::limitCrossed(limits, asked, answers.mid(limitsAt), lines, gridLines, creditAmounts);
                if (limitCrossed) {
                    // Told once the save is over, in the words of the check
                    // she passed: nothing written, no number taken.
                    throw charges::SaveEndsUnwritten{};
                }
                modStart::ServerDate = modStart::ServerDateFrom(answers.at(1));
                when = modStart::ServerDate.toString(kSlipTime);
                const QHash<QString, QString> inventoryTypes =
                    postedChargeList::InventoryTypesFrom(locations, answers.mid(2, limitsAt - 2));
                slip = charges::TakeChargeSlipNumber(database, draw.passed);
                // The lines go to the server as one batch, in the order each
                // line's statements were written alone, behind the re-check that
                // the number is on no slip yet and the station's old staging of
                // the slip's printout: a station waits for every trip.
                db::Batch batch(database);
                charges::RecheckNumberFree(batch, modStart::RefNumUsedQuestion(slip));
                batch.add(db::Sql(QStringLiteral("DELETE STATION..tbNurseChargePrintTerminal WHERE StationID = ? and IDNum = ?"),
                                  {modStart::StationID, m_patient.IdNum.trimmed()}));
                for (size_t i = 0; i < lines.size(); ++i)
                    postLine(lines[i], slip, when, signer.code, tanksOpened, inventoryTypes, heartStation[i], batch);
                if (settings.OnlyShowPackageCSlip())
                    batch.call(m_reprintSlip.name(), {slip, modStart::StationID, m_patient.IdNum.trimmed()});
                charges::WriteUnlessNumberTaken(batch, slip, draw);
            });
        });
    } catch (const charges::SaveEndsUnwritten &) {
        // Told below by what refused it.
    } catch (const std::exception &error) {
        // Rolled back: nothing of this save stays, the button comes back and
        // the nurse may save the same rows again.
        modStart::ShowError(error, QStringLiteral("frmCharge.Command1_Click"));
        // A save lost on its way back may have been kept: the list, read
        // again as its save path says, shows it.
        return;
    }
    if (noCounter) {
        tell(charges::NoChargeSlipCounterText(), ui::vbInformation);
        return;
    }
    if (limitCrossed) {
        charges::tellRefusal(*limitCrossed, *m_entry);
        return;
    }
    for (int i = 0; i < tanksOpened.size(); ++i)
        tell(QStringLiteral("Oxygen tank successfully opened."), ui::vbInformation);
    mshflexEntry->Clear();
    Command1[0]->setEnabled(true);
    // The new grid, with its headings, and the posted list stand behind the
    // print question, never a grid cleared to blank headings.
    InitEntryGrid();
    m_work.followKeptSaveNow();
    if (modStart::IsPrintChargeSlip) {
        // Keeps the new grid and the reloaded list: the charges are posted; only the printout failed.
        ui::printAfterSave(
            [&] {
                PrintChargeSlip(false, slip, when, QString(), signer);
            },
            [&](const std::exception &error) {
                modStart::ShowError(error, QStringLiteral("frmCharge.PrintChargeSlip"));
            });
    }
}

void frmCharge::PrintChargeSlip(bool reprint, const QString &slip, const QString &when, const QString &postedBy,
                                const modUserChecks::Signer &signer)
{
    const QString folder = sys::programFolder() + QStringLiteral("\\Reports\\");
    const QString user = signer.name.trimmed();
    if (modStart::ClientName == QStringLiteral("ZORV")) {
        QString admittingDoctor;
        if (modStart::PatientSearch)
            admittingDoctor = modStart::PatientSearch->Admission().AdmittingDoctor().CompleteName;
        modStart::OpenReport(folder + QStringLiteral("Charge_Slip_Discount.RPT"),
                             {slip, when, m_patient.DisplayName(), m_patient.IdNum, m_patient.HospNum, m_patient.RoomID,
                              m_patient.Age, m_patient.Sex, modStart::PatientClassText, QString(), 0, admittingDoctor,
                              modStart::PatientAccountName, reprint ? postedBy.trimmed() : user,
                              modStart::GetOldHospNum(m_patient.HospNum), modStart::StationID});
    } else {
        QString file = QStringLiteral("Charge_Slip_BlankForm.RPT");
        if (!modStart::NurseNoPreprinted
            && ui::MsgBox(reprint ? QStringLiteral("Reprint Charge Slip. [YES] Preprinted Form [NO] Blank Paper")
                                  : QStringLiteral("Print Charge Slip. [YES] Pre-printed Form [NO] Blank Paper"),
                          ui::vbInformation | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation"))
                   == ui::vbYes)
            file = QStringLiteral("Charge_Slip_New.RPT");
        const QString nurse = reprint && modStart::CurrentUser ? modStart::CurrentUser->employeename() : user;
        // The list names the poster by code; a reprint names her as the original did.
        const postedChargeList::SlipPoster poster =
            reprint ? postedChargeList::PosterOnSlip(postedBy) : postedChargeList::SlipPoster{};
        modStart::OpenReport(
            folder + file,
            {slip, m_patient.DisplayName(), m_patient.HospNum, m_patient.Age.trimmed() + QStringLiteral(" / ") + m_patient.Sex.trimmed(),
             modStart::PHICMembership, modStart::PatientAccountName, m_patient.RoomID, m_patient.IdNum, when, when,
             m_patient.AttendingDoctor, modStart::AdmissionType, nurse,
             reprint ? poster.postedBy : QStringLiteral("(") + signer.code.trimmed() + QStringLiteral(") ") + user,
             reprint ? poster.receivedBy : user, reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY"),
             modStart::StationID, m_patient.IdNum.trimmed()});
    }
    // The slip's lines are staged per station and patient, as the
    // hospital's reports read them: another computer of the ward saving
    // for the same patient while her print question was open stages its
    // own over them. Her slip's lines are staged again (the station's old
    // staging with them, or neither) and the slip's rows read in one step,
    // inside the same transaction, so that no other save stages between.
    db::Batch stage(db::shared());
    stage.call(m_reprintSlip.name(), {slip, modStart::StationID, m_patient.IdNum.trimmed()});
    report::ReadAlong rows;
    const db::SaveAnswer staged = m_reprintSlip.runThenRead(db::shared(), stage, [&](db::Batch &reads) {
        rows.ask(reads, *modStart::Report);
        return rows.answers();
    });
    rows.keep(staged.results, 0);
    modStart::ShowReport(false, reprint ? QStringLiteral("Reprint ChargeSlip") : QStringLiteral("Print ChargeSlip"), false,
                         false);
}

void frmCharge::cmdOption_Click(int index)
{
    if (index == 1) {
        if (modStart::Parameters().MultiCancel())
            RevokeSelectedCharges();
        else
            RevokeCharge();
        return;
    }
    if (!modStart::IsPrintChargeSlip)
        return;
    // The slip of the line she chose: a list read again since keeps it by
    // its key, and reprints nothing when her line is gone from it.
    const ui::FlexGrid &list = *mshflexList;
    const int row = list.chosenRow();
    if (row < 1)
        return;
    const QString slip = list.TextMatrix(row, postedChargeList::lcSlip).trimmed();
    // The list shows the posting time as the database gave it; the slip
    // prints it in the slip's own pattern.
    const QString listed = list.TextMatrix(row, postedChargeList::lcDate).trimmed();
    const QDateTime posted = lookups::toDateTime(listed);
    const QString when = posted.isValid() ? posted.toString(kSlipTime) : listed;
    PrintChargeSlip(true, slip, when, list.TextMatrix(row, postedChargeList::lcPostedBy));
}
