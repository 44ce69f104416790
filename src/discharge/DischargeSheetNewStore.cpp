#include "discharge/DischargeSheetNewStore.h"

#include "discharge/DischargeSheetStore.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dischargeSheetNew {

namespace newSheetStore_detail {

// The medicine columns are written by position into the default layout's
// fields; the wide layout keeps its side effects too, the hospital QEL's
// short layout only drug, frequency and remarks (its hidden columns stay
// empty).
constexpr GridColumn kDefaultDrugs[] = {
    {"#", 1, -1, nullptr},         {"Drugs", 66, -1, "Drug"},    {"Dose", 9, -1, "Dose"},
    {"Frequency", 14, -1, "Frequency"}, {"Duration", 13, -1, "Duration"}, {"A", 9, -1, "TimeA"},
    {"P", 9, -1, "TimeB"},         {"N", 9, -1, "TimeC"},        {"Time", 9, -1, "Time"},
    {"Quantity", 11, -1, "Quantity"}, {"Route", 23, -1, "Route"}, {"Remarks", 27, -1, "Remarks"},
};
constexpr GridColumn kV2Drugs[] = {
    {"#", 1, -1, nullptr},
    {"Take Home Medications", 41, 4170, "Drug"},
    {"Dose", 9, -1, "Dose"},
    {"Days", 9, -1, "Frequency"},
    {"Before", 11, -1, "Duration"},
    {"After", 10, -1, "TimeA"},
    {"Before", 11, -1, "TimeB"},
    {"After", 10, -1, "TimeC"},
    {"Before", 11, -1, "Time"},
    {"After", 10, -1, "Quantity"},
    {"AT", 10, -1, "Route"},
    {"Reason/Indication of Medication", 39, -1, "Remarks"},
    {"Potential Side Effects (Most Common)", 56, -1, "PotentialSideEffects"},
};
constexpr GridColumn kQelDrugs[] = {
    {"#", 1, -1, nullptr},          {"Drugs", 66, -1, "Drug"},      {"Dose", 9, 0, "Dose"},
    {"Frequency", 14, -1, "Frequency"}, {"Duration", 13, 0, "Duration"}, {"A", 9, 0, "TimeA"},
    {"P", 9, 0, "TimeB"},           {"N", 9, 0, "TimeC"},           {"Remarks", 7, 4000, "Remarks"},
};
constexpr GridColumn kAppointments[] = {
    {"#", 1, -1, nullptr},
    {"Doctor", 69, -1, "Doctor"},
    {"Specialization", 33, -1, "Specialization"},
    {"Clinic", 34, -1, "Clinic"},
    {"Date", 33, -1, "AppointmentDate"},
    {"Remarks", 43, -1, "Remarks"},
    {"", 0, 0, nullptr},
    {"", 0, 0, "DoctorID"},
    {"", 0, 0, "SpecializationID"},
};

// The stored fields of a grid's columns, in column order.
QStringList fieldsOf(std::span<const GridColumn> columns)
{
    QStringList fields;
    for (const GridColumn &column : columns)
        if (column.field)
            fields << QString::fromLatin1(column.field);
    return fields;
}

// A cell goes as typed; an empty one as an empty text, never as null.
QVariant cellValue(const QStringList &row, int col)
{
    return QVariant(row.value(col, QString()).isNull() ? QStringLiteral("") : row.value(col));
}

QVariant textValue(const QString &text)
{
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

// Replaces the admission's rows of a grid: the delete, then one insert per
// row whose key column holds something. The server stamps the time; the
// rows of one save are stamped a step apart in the grid's order, as their
// time is the only order the table keeps.
void replaceRows(db::Batch &writes, LineGrid grid, const QString &idField, std::span<const GridColumn> columns,
                 int keyColumn, const QString &idNum, const QString &userId, const GridRows &rows)
{
    const QString &table = lineTables().at(qsizetype(grid));
    writes.add(QStringLiteral("DELETE FROM STATION..%1 WHERE %2 = ?").arg(table, idField), {idNum});
    QStringList names;
    QStringList marks;
    for (const GridColumn &column : columns) {
        if (!column.field)
            continue;
        names << QString::fromLatin1(column.field);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO STATION..%1 (%2, %3, UserID, Transdate) VALUES (?, %4, ?, dateadd(ms, ?, GETDATE()))")
                               .arg(table, idField, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    qint64 written = 0;
    for (const QStringList &row : rows) {
        if (row.value(keyColumn).trimmed().isEmpty())
            continue;
        QVariantList values{idNum};
        for (int c = 0; c < int(columns.size()); ++c)
            if (columns[std::size_t(c)].field)
                values << cellValue(row, c);
        values << userId.trimmed() << dischargeSheet::kLineStampStepMs * written++;
        writes.add(insert, values);
    }
}

// The stored rows in the grid's columns; a column the store does not give
// (the hidden helper, an older store without the side effects) stays empty.
GridRows rowsOf(const db::Recordset &stored, std::span<const GridColumn> columns)
{
    GridRows rows;
    rows.reserve(std::size_t(stored.recordCount()));
    for (int r = 0; r < stored.recordCount(); ++r) {
        QStringList row;
        for (const GridColumn &column : columns) {
            const QString field = column.field ? QString::fromLatin1(column.field) : QString();
            row << (column.field && stored.fieldIndex(field) >= 0 ? stored.value(r, field).toString() : QString());
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace newSheetStore_detail

using namespace newSheetStore_detail;

const QStringList &lineTables()
{
    static const QStringList tables{QStringLiteral("tbNurseDischargeMedications"),
                                    QStringLiteral("tbNurseDischargeReturnAppointment")};
    return tables;
}

DrugLayout drugLayoutFor(const QString &clientName, bool v2Setting)
{
    if (clientName.trimmed().toUpper() == QLatin1String("QEL"))
        return DrugLayout::QEL;
    return v2Setting ? DrugLayout::V2 : DrugLayout::Default;
}

std::span<const GridColumn> drugColumns(DrugLayout layout)
{
    switch (layout) {
    case DrugLayout::V2:
        return kV2Drugs;
    case DrugLayout::QEL:
        return kQelDrugs;
    case DrugLayout::Default:
        break;
    }
    return kDefaultDrugs;
}

std::span<const GridColumn> appointmentColumns()
{
    return kAppointments;
}

QString formatString(std::span<const GridColumn> columns)
{
    QStringList headers;
    for (const GridColumn &column : columns)
        headers << QString::fromLatin1(column.header).leftJustified(column.paddedLength, QLatin1Char(' '));
    return headers.join(QLatin1Char('|'));
}

namespace newSheetStore_detail {

db::Sql medicalRecordNumberQuestion(const QString &hospNum)
{
    return db::Sql(QStringLiteral("SELECT isnull(FileNum, '') AS FileNum FROM PATIENT_DATA..tbmaster WHERE HospNum = ?"),
                   {hospNum.trimmed()});
}

const QString kMedicationsProcedure = QStringLiteral("STATION..LoadNurseMedications");

// The sheet's Save replaces the admission's return appointments with the
// grid's rows, so the grid starts from what is stored: a sheet saved again
// without them typed anew would otherwise delete them. The rows come back
// in the order they were entered (a save stamps them apart).
db::Sql appointmentsQuestion(const QString &idNum)
{
    return db::Sql(QStringLiteral("SELECT Doctor, Specialization, Clinic, AppointmentDate, Remarks, DoctorID, SpecializationID "
                                  "FROM STATION..tbNurseDischargeReturnAppointment WHERE Idnum = ? ORDER BY Transdate"),
                   {idNum.trimmed()});
}

} // namespace newSheetStore_detail

void askMedicalRecordNumber(db::Batch &batch, const QString &hospNum)
{
    batch.add(medicalRecordNumberQuestion(hospNum));
}

std::optional<QString> medicalRecordNumberOf(const db::Recordset &row)
{
    if (row.eof())
        return std::nullopt;
    return row.text(QStringLiteral("FileNum"));
}

GridRows loadMedications(const QString &idNum, DrugLayout layout)
{
    return medicationsOf(db::shared().callProcedure(kMedicationsProcedure, {idNum.trimmed()}), layout);
}

void askMedications(db::Batch &batch, const QString &idNum)
{
    batch.call(kMedicationsProcedure, {idNum.trimmed()});
}

GridRows medicationsOf(const db::Recordset &stored, DrugLayout layout)
{
    return rowsOf(stored, drugColumns(layout));
}

GridRows loadAppointments(const QString &idNum)
{
    return appointmentsOf(db::shared().query(appointmentsQuestion(idNum)));
}

void askAppointments(db::Batch &batch, const QString &idNum)
{
    batch.add(appointmentsQuestion(idNum));
}

GridRows appointmentsOf(const db::Recordset &stored)
{
    return rowsOf(stored, appointmentColumns());
}

void saveNewSheet(const ui::WindowWork::Save &save, const NewSheet &sheet, const QString &userId, DrugLayout layout,
                  const GridRows &medicines, const GridRows &appointments)
{
    db::Connection &connection = db::shared();
    const QString idNum = sheet.IdNum.trimmed();
    const QString user = userId.trimmed();
    // The whole save goes to the server as one batch, in the order its
    // steps depend on one another.
    db::Batch writes(connection);
    // The admission's sheet is locked before anything is written, held to
    // the end of the save: the hospital's procedure may add a header for
    // each new sheet, and two nurses saving one sheet at the same moment
    // would otherwise both delete the lines and each add her own. The
    // second save waits here for the first and then replaces its lines.
    writes.add(dischargeSheet::sheetRows(idNum).question());
    // The medicines have their own table: the sheet's medications text goes
    // empty. The saving nurse goes twice, as writer and as last changer; the
    // diet is kept with its blanks, as typed.
    writes.call(dischargeSheet::kSheetSave.name(),
                {idNum, textValue(sheet.Instructions.trimmed()), QStringLiteral(""), user, user,
                 textValue(sheet.CheckUpTo.trimmed()),
                 sheet.FollowUp.isValid() ? QVariant(QDateTime(sheet.FollowUp, QTime(0, 0)))
                                          : textValue(sheet.KeptFollowUp.trimmed()),
                 sheet.Changed, sheet.TransNum, textValue(sheet.Diet), textValue(sheet.FoodAllergy.trimmed()),
                 textValue(sheet.DrugAllergy.trimmed()), textValue(sheet.AgencyReferral.trimmed()),
                 textValue(sheet.Activity.trimmed())});
    replaceRows(writes, LineGrid::Medicines, QStringLiteral("IDNum"), drugColumns(layout), 1, idNum, user, medicines);
    replaceRows(writes, LineGrid::Appointments, QStringLiteral("Idnum"), appointmentColumns(), 1, idNum, user,
                appointments);
    save.run(connection, writes);
}

} // namespace dischargeSheetNew
