/*
 * Turns the hospital's stored procedures for discharge sheets and home care plans into plain
 * structs, and sends the edited structs back. A read can go two ways: an `ask...` adds its
 * question to a caller's batch and the matching `...Of` reads the answer, or a `load...` does both
 * in a trip of its own. Answers from askTogether() must be read in the order the questions were
 * asked. Saves hand their values over by position and run as one batch under the window's declared
 * save. The `...Rows` functions name the stored rows and columns such a save is held against.
 */
#include "discharge/DischargeSheetStore.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFunctions.h"

#include <QLocale>

namespace dischargeSheet {

namespace sheetStore_detail {

// A date column arrives as a date from the server's driver; a text that
// names none (an empty cell) is no date.
QDateTime dateTimeOf(const QVariant &value)
{
    // Four kinds of value come through here. Whatever cannot be read as a moment ends as an
    // invalid QDateTime, never as an error, so callers test isValid().
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    // A bare date becomes midnight of that day, so it is still valid and still gives the right day
    // through date().
    if (value.metaType().id() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    return db::parseSqlDateTime(text).value_or(QDateTime());
}

// The list shows its dates and times as the nurses read them everywhere.
QString listDateText(const QDateTime &value)
{
    // The C locale keeps digits and AM/PM alike on every workstation. With AP the hour runs to 12,
    // so 14:05:09 reads as 02:05:09 PM; an invalid moment gives an empty cell.
    return value.isValid() ? QLocale::c().toString(value, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
}

} // namespace sheetStore_detail

using namespace sheetStore_detail;

namespace sheetStore_detail {

// Each of these procedures is called by a `load...` and by an `ask...`; the shared name keeps both
// ways of asking on the same procedure, so that one `...Of` can read either answer.
const QString kListProcedure = QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet");
const QString kStoredSheetProcedure = QStringLiteral("STATION..sp_Nurse_Get_DischargeInstructions_MedicationsSheet");
const QString kPlanProcedure = QStringLiteral("STATION..NurseHomeCarePlan_Retrieve");

// The saving nurse goes twice: as the one who wrote the sheet when it is
// new, and as the one who last changed it.
QVariantList sheetSaveValues(const QString &idNum, const SheetTexts &typed, const QString &userId, bool changed,
                             qint64 transNum)
{
    // The nine values are matched to the procedure's parameters by place alone, so their order
    // must not change. Both saveSheet() and addSheetSave() take them from here, which keeps the
    // two ways of saving alike.
    return {idNum.trimmed(), typed.Instructions.trimmed(), typed.Medications.trimmed(), userId.trimmed(), userId.trimmed(),
            typed.CheckUpTo.trimmed(), typed.CheckUpInOn.trimmed(), changed, transNum};
}

} // namespace sheetStore_detail

Answers askTogether(db::Batch &batch)
{
    return Answers(batch.answerEach(kStoredAsked));
}

std::vector<ListRow> loadDischargeList(const QString &stationId)
{
    return dischargeListOf(db::shared().callProcedure(kListProcedure, {stationId}));
}

void askDischargeList(db::Batch &batch, const QString &stationId)
{
    batch.call(kListProcedure, {stationId});
}

std::vector<ListRow> dischargeListOf(const db::Recordset &list)
{
    std::vector<ListRow> rows;
    rows.reserve(std::size_t(list.recordCount()));
    // Columns are found by name, so the procedure may move a column without harm but may not
    // rename one.
    for (int r = 0; r < list.recordCount(); ++r) {
        ListRow row;
        row.IdNum = list.value(r, QString::fromLatin1(kListIdNum)).toString().trimmed();
        row.PatientName = list.value(r, QString::fromLatin1(kListPatientName)).toString().trimmed();
        row.DischargedOn = dateTimeOf(list.value(r, QString::fromLatin1(kListDischarged)));
        row.AdmissionDate = dateTimeOf(list.value(r, QString::fromLatin1(kListAdmitted)));
        // One cell is kept for each entry of kListColumns, hidden ones included, so a cell's index
        // is its grid column: cells[3] is the patient's name. The cell holds the text as answered,
        // while PatientName above is trimmed.
        for (const ListColumn &column : kListColumns) {
            const QVariant value = list.value(r, QString::fromLatin1(column.name));
            row.cells.push_back(column.dateTime ? listDateText(dateTimeOf(value)) : value.toString());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool SheetTexts::differsFrom(const SheetTexts &loaded) const
{
    // Both sides are trimmed because sheetSaveValues() stores the texts trimmed: "Rest " against a
    // stored "Rest" would write the same text again, so it is no change.
    return Instructions.trimmed() != loaded.Instructions.trimmed() || Medications.trimmed() != loaded.Medications.trimmed()
           || CheckUpTo.trimmed() != loaded.CheckUpTo.trimmed() || CheckUpInOn.trimmed() != loaded.CheckUpInOn.trimmed();
}

std::optional<StoredSheet> loadStoredSheet(const QString &idNum)
{
    return storedSheetOf(db::shared().callProcedure(kStoredSheetProcedure, {idNum.trimmed()}));
}

void askStoredSheet(db::Batch &batch, const QString &idNum)
{
    batch.call(kStoredSheetProcedure, {idNum.trimmed()});
}

std::optional<StoredSheet> storedSheetOf(const db::Recordset &row)
{
    // No row means no sheet yet, which callers must keep apart from a stored sheet whose texts are
    // all empty.
    if (row.eof())
        return std::nullopt;
    // A missing value (an admission without a birth date has no age) reads
    // as an empty box, as every other field does.
    StoredSheet sheet;
    sheet.CivilStatus = row.text(QStringLiteral("CivilStatus"));
    sheet.Sex = row.text(QStringLiteral("Sex"));
    sheet.Age = row.text(QStringLiteral("Age"));
    sheet.Physician = row.text(QStringLiteral("Physician"));
    sheet.FinalDiagnosis = row.text(QStringLiteral("FinalDiagnosis"));
    sheet.texts.Instructions = row.text(QStringLiteral("Instructions"));
    sheet.texts.Medications = row.text(QStringLiteral("Medications"));
    sheet.texts.CheckUpTo = row.text(QStringLiteral("CheckUpTo"));
    sheet.texts.CheckUpInOn = row.text(QStringLiteral("CheckUpInOn"));
    // A missing number converts to 0, the value a save takes as a sheet not stored yet.
    sheet.TransNum = row.field(QStringLiteral("TransNum")).toLongLong();
    sheet.ClinicContact = row.text(QStringLiteral("ClinicContact"));
    sheet.FollowUpLab = row.text(QStringLiteral("FollowUpLab"));
    sheet.row = row;
    return sheet;
}

void callAsOneBatch(const ui::WindowWork::Save &save, const QVariantList &args)
{
    db::Connection &connection = db::shared();
    db::Batch call(connection);
    // The procedure's name comes from the save's declaration, so `args` must be in the parameter
    // order of that very procedure. The batch is built on the same connection the save then runs
    // it on.
    call.call(save.name(), args);
    save.run(connection, call);
}

void saveSheet(const ui::WindowWork::Save &save, const QString &idNum, const SheetTexts &typed, const QString &userId,
               bool changed, qint64 transNum)
{
    callAsOneBatch(save, sheetSaveValues(idNum, typed, userId, changed, transNum));
}

void addSheetSave(db::Batch &save, const QString &idNum, const SheetTexts &typed, const QString &userId, bool changed,
                  qint64 transNum)
{
    // The batch belongs to a larger save with a name of its own, so the procedure is named by
    // kSheetSave here. Nothing is sent until the caller runs the batch.
    save.call(kSheetSave.name(), sheetSaveValues(idNum, typed, userId, changed, transNum));
}

std::optional<HomeCarePlan> loadHomeCarePlan(const QString &idNum)
{
    return homeCarePlanOf(db::shared().callProcedure(kPlanProcedure, {idNum.trimmed()}));
}

void askHomeCarePlan(db::Batch &batch, const QString &idNum)
{
    batch.call(kPlanProcedure, {idNum.trimmed()});
}

db::HeldRows sheetRows(const QString &idNum, const QStringList &versionColumns)
{
    QStringList columns{QStringLiteral("TransNum"), QStringLiteral("Instructions"), QStringLiteral("Medications"),
                        QStringLiteral("CheckUpTo"), QStringLiteral("CheckUpInOn")};
    // The version's fields go between the shared texts and the stamp. The columns named in `who`
    // and `when` also stand in `columns`, here and in the three functions below; keep them in step
    // when one is renamed.
    columns << versionColumns << QStringLiteral("UpdatedBy") << QStringLiteral("UpdatedDate");
    return {.subject = QStringLiteral("The discharge instructions sheet"),
            .table = QStringLiteral("STATION..tbNurseDischargeInstructions"),
            .columns = columns,
            .where = QStringLiteral("IDNum = ?"),
            .values = {idNum.trimmed()},
            .who = QStringLiteral("UpdatedBy"),
            .when = QStringLiteral("UpdatedDate")};
}

db::HeldRows homeCarePlanRows(const QString &idNum)
{
    // Description is missing on purpose of the list: homeCarePlanOf() reads it, but
    // saveHomeCarePlan() sends only the template's code.
    return {.subject = QStringLiteral("The home care plan"),
            .table = QStringLiteral("STATION..tbNurseHomeCarePlan"),
            .columns = {QStringLiteral("ActivityLevel"), QStringLiteral("DietInstruction"), QStringLiteral("Treatment"),
                        QStringLiteral("WhatToObserve"), QStringLiteral("Consideration"), QStringLiteral("DescriptionID"),
                        QStringLiteral("DocName"), QStringLiteral("DocDate"), QStringLiteral("ReceivedBy"),
                        QStringLiteral("ReceivedDate"), QStringLiteral("GuardianName"), QStringLiteral("DischargeNurse"),
                        QStringLiteral("UserID"), QStringLiteral("TransDate")},
            .where = QStringLiteral("IDNum = ?"),
            .values = {idNum.trimmed()},
            .who = QStringLiteral("UserID"),
            .when = QStringLiteral("TransDate")};
}

db::HeldRows takeHomeMedicinesRows(const QString &idNum)
{
    // Only the stamps are held, not the medicines' texts. A change is noticed through its new
    // stamp alone, so whatever rewrites these lines has to stamp them again.
    return {.subject = QStringLiteral("The take-home medicine list"),
            .table = QStringLiteral("STATION..tbNurseDischargeMedications"),
            .columns = {QStringLiteral("UserID"), QStringLiteral("Transdate")},
            .where = QStringLiteral("IDNum = ?"),
            .values = {idNum.trimmed()},
            .who = QStringLiteral("UserID"),
            .when = QStringLiteral("Transdate")};
}

db::HeldRows returnAppointmentsRows(const QString &idNum)
{
    return {.subject = QStringLiteral("The return appointment list"),
            .table = QStringLiteral("STATION..tbNurseDischargeReturnAppointment"),
            .columns = {QStringLiteral("UserID"), QStringLiteral("Transdate")},
            .where = QStringLiteral("Idnum = ?"),
            .values = {idNum.trimmed()},
            .who = QStringLiteral("UserID"),
            .when = QStringLiteral("Transdate")};
}

std::optional<HomeCarePlan> homeCarePlanOf(const db::Recordset &row)
{
    if (row.eof())
        return std::nullopt;
    HomeCarePlan plan;
    plan.ActivityLevel = row.text(QStringLiteral("Activitylevel"));
    plan.DietInstruction = row.text(QStringLiteral("dietinstruction"));
    plan.Consideration = row.text(QStringLiteral("consideration"));
    plan.WhatToObserve = row.text(QStringLiteral("whattoobserve"));
    plan.Treatment = row.text(QStringLiteral("treatment"));
    plan.ReceivedBy = row.text(QStringLiteral("receivedby"));
    plan.GuardianName = row.text(QStringLiteral("guardianname"));
    plan.DischargeNurse = row.text(QStringLiteral("dischargenurse"));
    // An empty or unreadable date becomes an invalid QDate here, and saveHomeCarePlan() sends an
    // invalid date as null, so a missing date stays missing through a load and a save.
    plan.DocDate = dateTimeOf(row.field(QStringLiteral("docdate"))).date();
    plan.ReceivedDate = dateTimeOf(row.field(QStringLiteral("receiveddate"))).date();
    plan.DescriptionId = row.text(QStringLiteral("descriptionid"));
    plan.Description = row.text(QStringLiteral("Description"));
    plan.DocName = row.text(QStringLiteral("DocName"));
    return plan;
}

void saveHomeCarePlan(const ui::WindowWork::Save &save, const PlanHeader &header, const HomeCarePlan &plan,
                      const QString &userId)
{
    // The dates go as dates, so no workstation's date format decides what
    // the server reads.
    const auto day = [](const QDate &date) { return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(); };
    // Seventeen values matched by place. Most are plain texts, so two that change places could be
    // stored under each other's names without any error.
    callAsOneBatch(save, {header.IdNum, header.PatientName, header.Age, day(header.PlanDate), plan.ActivityLevel,
                        plan.DietInstruction, plan.Treatment, plan.WhatToObserve.trimmed(), plan.Consideration,
                        plan.DescriptionId, plan.DocName, day(plan.DocDate), plan.ReceivedBy, day(plan.ReceivedDate),
                        plan.GuardianName, plan.DischargeNurse, userId.trimmed()});
}

} // namespace dischargeSheet
