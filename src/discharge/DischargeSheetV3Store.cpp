#include "discharge/DischargeSheetV3Store.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dischargeSheetV3 {

namespace sheetV3Store_detail {

const QString kMedicinesProcedure = QStringLiteral("STATION..sp_Nurse_Get_Discharge_Medications_List");

/// The statement that writes one follow-up text on the sheet's row: the one
/// loaded when the sheet was stored before (`loadedTransNum`), else the
/// admission's newest, which within the save's transaction is the one just
/// stored; none when the admission has no sheet. An apostrophe is kept as a
/// backquote, as the stored texts have always had it.
db::Sql instructionFieldUpdate(const QString &idNum, qint64 loadedTransNum, SheetField field, const QString &value)
{
    // The column comes from this fixed pair, never from the caller's text.
    const QString column = field == SheetField::ClinicContact ? QStringLiteral("ClinicContact") : QStringLiteral("FollowUpLab");
    const QString kept = QString(value).replace(u'\'', u'`');
    if (loadedTransNum > 0)
        return db::Sql(QStringLiteral("UPDATE Station..tbNurseDischargeInstructions SET %1 = ? WHERE Transnum = ?").arg(column),
                       {kept, QString::number(loadedTransNum)});
    return db::Sql(QStringLiteral("UPDATE Station..tbNurseDischargeInstructions SET %1 = ? WHERE Transnum = "
                                  "(SELECT max(TransNum) FROM Station..tbNurseDischargeInstructions WHERE IDNUM = ?)")
                       .arg(column),
                   {kept, idNum.trimmed()});
}

/// Adds the replacement of the admission's medicines by `rows` to `writes`.
/// The rows of one save are told apart by their time alone: the save
/// procedure stamps each with the server's clock, which the rows of one save
/// may share, and a server keeps no other order of them. So each row, just
/// after it is added, is stamped again by the server's clock less a
/// hundredth of a second for every row still to come: the rows stand in the
/// order of the grid, each before the next is added. The row just added is
/// then the only one of the admission that is not stamped (or whose stamp is
/// the admission's latest), so nothing needs the clock read beforehand.
void addMedicineWrites(db::Batch &writes, const QString &idNum, const std::vector<MedicineRow> &rows, const QString &userId)
{
    const QString admission = idNum.trimmed();
    writes.add(QStringLiteral("DELETE STATION..tbNurseDischargeMedications WHERE IdNum = ?"), {admission});
    const qint64 count = qint64(rows.size());
    qint64 position = 0;
    for (const MedicineRow &row : rows) {
        QVariantList values{admission};
        for (const QString &cell : row)
            values << cell;
        values << userId.trimmed();
        writes.call(QStringLiteral("STATION..Nurse_SaveDischargeMedications"), values);
        writes.add(QStringLiteral("UPDATE STATION..tbNurseDischargeMedications SET Transdate = dateadd(ms, ?, getdate()) "
                                  "WHERE IDNum = ? AND (Transdate IS NULL "
                                  "OR (Transdate >= (SELECT max(Transdate) FROM STATION..tbNurseDischargeMedications WHERE IDNum = ?) "
                                  "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDischargeMedications "
                                  "WHERE IDNum = ? AND Transdate IS NULL)))"),
                   {dischargeSheet::kLineStampStepMs * (position - count), admission, admission, admission});
        ++position;
    }
}

} // namespace sheetV3Store_detail

using namespace sheetV3Store_detail;

std::vector<MedicineRow> loadMedicines(const QString &idNum)
{
    return medicinesOf(db::shared().callProcedure(kMedicinesProcedure, {idNum.trimmed()}));
}

void askMedicines(db::Batch &batch, const QString &idNum)
{
    batch.call(kMedicinesProcedure, {idNum.trimmed()});
}

std::vector<MedicineRow> medicinesOf(const db::Recordset &list)
{
    std::vector<MedicineRow> rows;
    rows.reserve(std::size_t(list.recordCount()));
    for (const QVector<QVariant> &record : list.rows()) {
        MedicineRow row;
        for (int c = 0; c < kMedicineColumns; ++c)
            row[std::size_t(c)] = record.value(c).toString();
        rows.push_back(row);
    }
    return rows;
}

void SaveDischargeMedications(const QString &idNum, const std::vector<MedicineRow> &rows, const QString &userId)
{
    // The rows go to the server together, not a trip per statement.
    db::Batch writes(db::shared());
    addMedicineWrites(writes, idNum, rows, userId);
    writes.run();
}

void saveSheet(const ui::WindowWork::Save &save, const SheetSave &sheet)
{
    db::Connection &connection = db::shared();
    // The sheet, both texts on its row and the medicines go to the server
    // as one save of one batch.
    db::Batch writes(connection);
    dischargeSheet::addSheetSave(writes, sheet.IdNum, sheet.texts, sheet.userId, sheet.changed, sheet.loadedTransNum);
    writes.add(instructionFieldUpdate(sheet.IdNum, sheet.loadedTransNum, SheetField::ClinicContact, sheet.ClinicContact))
        .add(instructionFieldUpdate(sheet.IdNum, sheet.loadedTransNum, SheetField::FollowUpLab, sheet.FollowUpLab));
    addMedicineWrites(writes, sheet.IdNum, sheet.medicines, sheet.userId);
    save.run(connection, writes);
}

} // namespace dischargeSheetV3
