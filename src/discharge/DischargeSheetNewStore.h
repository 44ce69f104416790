#pragma once

// What the New discharge sheet reads and writes, with no window: the
// patient's medical-record number, the sheet with its diet, allergies,
// agency referral and activities of daily living, the take-home medicines
// and the return appointments. The three writes of a save stand or fall
// together.

#include "platform/ui/WindowWork.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace db {
class Batch;
class Recordset;
} // namespace db

namespace dischargeSheetNew {

/// The take-home medicine grid's layouts: the hospital QEL's short one,
/// the wide one with the meals (NewDischargeMedicationV2) and the default.
enum class DrugLayout { Default, V2, QEL };
/// QEL for the hospital QEL whatever the setting, else V2 with the setting.
DrugLayout drugLayoutFor(const QString &clientName, bool v2Setting);

/// One column of a grid: its caption padded to the width it takes, an
/// explicit width in twips where the layout sets one (0 hides it) and the
/// stored field it goes to (none for the row number and the hidden helper).
struct GridColumn
{
    const char *header;
    int paddedLength;
    int widthTwips;  ///< -1: the padded caption's width
    const char *field;
};

/// The columns of a layout, the row number "#" first.
std::span<const GridColumn> drugColumns(DrugLayout layout);
/// The return appointments' nine columns; 6 to 8 are hidden.
std::span<const GridColumn> appointmentColumns();
/// The grid's header: the padded captions joined by "|".
QString formatString(std::span<const GridColumn> columns);

/// The sheet's grids of lines, each stored in a STATION table of its own.
enum class LineGrid { Medicines, Appointments };
/// The tables of the grids, in LineGrid's order: the one fixed list a
/// save takes the name of a line table from, as the name goes into the
/// statement's text.
const QStringList &lineTables();

/// The rows of a grid as the nurse typed them: one list of cell texts per
/// row, column 0 (the number) first.
using GridRows = std::vector<QStringList>;

/// The sheet as the nurse has it, with what the store needs to know of
/// the sheet it was loaded from.
struct NewSheet
{
    QString IdNum;
    QString Instructions;
    QString CheckUpTo;
    /// The follow-up day picked; none when the nurse picked none.
    QDate FollowUp;
    /// Without a day picked, the follow-up as it was stored ("1 week", or
    /// nothing), written back as it stands.
    QString KeptFollowUp;
    QString Diet;
    QString FoodAllergy;
    QString DrugAllergy;
    QString AgencyReferral;
    QString Activity;
    /// Whether the nurse changed what the store records changes of.
    bool Changed = false;
    /// The stored sheet's number; 0 for a sheet not stored yet.
    qint64 TransNum = 0;
};

/// The medical-record number of the patient master; none without a row.
void askMedicalRecordNumber(db::Batch &batch, const QString &hospNum);
std::optional<QString> medicalRecordNumberOf(const db::Recordset &answer);

/// The admission's stored take-home medicines in the layout's columns
/// (column 0 empty), top to bottom as written.
GridRows loadMedications(const QString &idNum, DrugLayout layout);
void askMedications(db::Batch &batch, const QString &idNum);
GridRows medicationsOf(const db::Recordset &answer, DrugLayout layout);
/// The admission's stored return appointments in the grid's columns.
GridRows loadAppointments(const QString &idNum);
void askAppointments(db::Batch &batch, const QString &idNum);
GridRows appointmentsOf(const db::Recordset &answer);

/// Stores the sheet, then replaces the admission's medicines (rows with a
/// drug) and return appointments (rows with a doctor), all in one
/// transaction sent as one batch: a failure anywhere leaves everything as it
/// was stored and raises.
/// `save`: the New sheet's declaration of its save.
void saveNewSheet(const ui::WindowWork::Save &save, const NewSheet &sheet, const QString &userId, DrugLayout layout,
                  const GridRows &medicines, const GridRows &appointments);

} // namespace dischargeSheetNew
