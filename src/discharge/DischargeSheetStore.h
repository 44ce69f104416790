#pragma once

// What the discharge-instruction sheets read and write, with no window: the
// station's list of patients for discharge or discharged today, the stored
// sheet of an admission and its home care plan, and the save of the sheet.
// Every version of the sheet reads the list's columns by their names here,
// so a version never depends on where a column stands.

#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Batch;
} // namespace db

namespace dischargeSheet {

/// The answers of questions asked together in one batch, taken in the order
/// they were asked: each `ask...` below adds one question, and the matching
/// `...Of` reads its answer.
class Answers
{
public:
    explicit Answers(QList<db::Recordset> answers) : m_answers(std::move(answers)) {}
    /// The answer of the next question asked.
    const db::Recordset &next() { return m_answers.at(m_next++); }

private:
    QList<db::Recordset> m_answers;
    qsizetype m_next = 0;
};

/// Sends the questions added to `batch` in one round trip; raises DbError
/// when they were not answered one result each.
Answers askTogether(db::Batch &batch);
/// What the sheets' opening trip is named by when it answers amiss.
inline const db::Batch::Asked kStoredAsked{"discharge sheet's reads", "questions", QStringLiteral("dischargeSheet")};

/// One column of the patient list as the grid shows it: the procedure's
/// column name (also the grid's caption), its width in twips (0 hidden)
/// and whether it is a date and time.
struct ListColumn
{
    const char *name;
    int width;
    bool dateTime;
};

/// The list's nine columns in the order the procedure answers them; the
/// grid's header shows their names.
inline constexpr ListColumn kListColumns[] = {
    {"HospNum", 0, false},         {"Adm. No.", 1000, false},  {"Room", 1000, false},
    {"Patient Name", 3000, false}, {"Discharged", 2150, true}, {"Order Sent", 2150, true},
    {"DcrDate", 0, true},          {"AdmDate", 0, true},       {"Status", 0, false},
};
inline constexpr const char *kListIdNum = "Adm. No.";
inline constexpr const char *kListPatientName = "Patient Name";
inline constexpr const char *kListDischarged = "Discharged";
inline constexpr const char *kListAdmitted = "AdmDate";

/// One patient of the list.
struct ListRow
{
    QString IdNum;
    QString PatientName;
    /// Null while the patient is still for discharge.
    QDateTime DischargedOn;
    QDateTime AdmissionDate;
    /// The texts of the nine columns as the grid shows them.
    std::vector<QString> cells;

    bool IsDischarged() const { return DischargedOn.isValid(); }
};

/// How far apart, in milliseconds, the take-home medicines and return
/// appointments of one save are stamped, in the order the nurse entered
/// them: their time is the only order the tables keep, and the server's
/// datetime tells apart steps of 1/300 second.
inline constexpr qint64 kLineStampStepMs = 10;

/// The station's patients whose discharge order has gone to billing and who
/// are not yet discharged, and those discharged today.
std::vector<ListRow> loadDischargeList(const QString &stationId);
void askDischargeList(db::Batch &batch, const QString &stationId);
std::vector<ListRow> dischargeListOf(const db::Recordset &answer);

/// The four texts the nurse writes on the sheet.
struct SheetTexts
{
    QString Instructions;
    QString Medications;
    QString CheckUpTo;
    QString CheckUpInOn;

    /// Whether the nurse changed anything against `loaded`: blanks at either
    /// end do not count, case does.
    bool differsFrom(const SheetTexts &loaded) const;
};

/// The stored sheet of an admission with the patient's details it shows.
struct StoredSheet
{
    QString CivilStatus;
    QString Sex;
    QString Age;
    QString Physician;
    QString FinalDiagnosis;
    SheetTexts texts;
    qint64 TransNum = 0;
    /// Version 3's follow-up texts, kept on the sheet's row.
    QString ClinicContact;
    QString FollowUpLab;
    /// The row as the store answered it, for the fields a version adds
    /// (an older database may lack them).
    db::Recordset row;
};

/// The stored sheet of the admission; none when it has no sheet yet.
std::optional<StoredSheet> loadStoredSheet(const QString &idNum);
void askStoredSheet(db::Batch &batch, const QString &idNum);
std::optional<StoredSheet> storedSheetOf(const db::Recordset &answer);

/// The sheet's own save, the hospital's procedure called as a save: the
/// plain and PEL sheets send it; the version-3 and New sheets call the same
/// procedure inside a save of their own.
inline const ui::SharedSave kSheetSave =
    ui::sharedSave(QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"));

/// Stores the sheet of the admission: a new one when `transNum` is 0, else
/// the one loaded. The texts are stored trimmed, as typed otherwise.
/// `save`: the sheet's declaration of kSheetSave.
void saveSheet(const ui::WindowWork::Save &save, const QString &idNum, const SheetTexts &typed, const QString &userId,
               bool changed, qint64 transNum);
/// The same store of the sheet, added to a save's batch.
void addSheetSave(db::Batch &save, const QString &idNum, const SheetTexts &typed, const QString &userId, bool changed,
                  qint64 transNum);

/// The home care plan of an admission as last saved.
struct HomeCarePlan
{
    QString ActivityLevel;
    QString DietInstruction;
    QString Consideration;
    QString WhatToObserve;
    QString Treatment;
    QString ReceivedBy;
    QString GuardianName;
    QString DischargeNurse;
    QDate DocDate;
    QDate ReceivedDate;
    /// The template the plan started from: its code and title.
    QString DescriptionId;
    QString Description;
    QString DocName;
};

/// The admission's plan; none when no plan was saved for it.
std::optional<HomeCarePlan> loadHomeCarePlan(const QString &idNum);
void askHomeCarePlan(db::Batch &batch, const QString &idNum);

/// Calls the procedure `save` is named after as the whole save, one batch:
/// the checks of what its window read ride at its head, in the same trip.
void callAsOneBatch(const ui::WindowWork::Save &save, const QVariantList &args);

/// The stored sheet as a sheet's Save writes it back: the texts every sheet
/// writes, and `versionColumns`, the version's own fields of the same row.
db::HeldRows sheetRows(const QString &idNum, const QStringList &versionColumns = {});
/// The home care plan as its Save writes it back.
db::HeldRows homeCarePlanRows(const QString &idNum);
/// The lines of a sheet's grids, replaced whole by its Save: every save
/// stamps each line with its writer and the server's clock, so the stamps
/// tell any other station's save. The take-home medicines...
db::HeldRows takeHomeMedicinesRows(const QString &idNum);
/// ...and the return appointments.
db::HeldRows returnAppointmentsRows(const QString &idNum);
std::optional<HomeCarePlan> homeCarePlanOf(const db::Recordset &answer);

/// What a plan records of its admission: the number, the name and age it
/// was written for, and the plan's date.
struct PlanHeader
{
    QString IdNum;
    QString PatientName;
    QString Age;
    QDate PlanDate;
};

/// Stores the plan as the admission's last; raises db::DbError when it
/// cannot. "What to observe" is stored without blanks at its ends, the other
/// texts as typed. `save`: the sheet's declaration of the plan's save.
void saveHomeCarePlan(const ui::WindowWork::Save &save, const PlanHeader &header, const HomeCarePlan &plan,
                      const QString &userId);

} // namespace dischargeSheet
