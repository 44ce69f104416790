#include "discharge/DischargeSheetV3Store.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SaveRun.h"

namespace dischargeSheetV3 {

std::vector<MedicineRow> loadMedicines(const QString &idNum)
{
    const db::Recordset list =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Discharge_Medications_List"), {idNum.trimmed()});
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

QString GetDischargeTransNum(const QString &idNum, qint64 loadedTransNum)
{
    if (loadedTransNum > 0)
        return QString::number(loadedTransNum);
    const db::Recordset row = db::shared().query(
        QStringLiteral("SELECT TOP 1 TransNum FROM Station..tbNurseDischargeInstructions WHERE IDNUM = ? ORDER BY TransNum DESC"),
        {idNum.trimmed()});
    return row.eof() ? QString() : row.text(QStringLiteral("TransNum"));
}

namespace {

/// The statement that writes one follow-up text on the sheet's row
/// `transNum`; an apostrophe is kept as a backquote, as the stored texts
/// have always had it.
db::Sql instructionFieldUpdate(const QString &transNum, SheetField field, const QString &value)
{
    // The column comes from this fixed pair, never from the caller's text.
    const QString column = field == SheetField::ClinicContact ? QStringLiteral("ClinicContact") : QStringLiteral("FollowUpLab");
    return db::Sql(QStringLiteral("UPDATE Station..tbNurseDischargeInstructions SET %1 = ? WHERE Transnum = ?").arg(column),
                   {QString(value).replace(u'\'', u'`'), transNum});
}

} // namespace



void SaveDischargeMedications(const QString &idNum, const std::vector<MedicineRow> &rows, const QString &userId)
{
    db::Connection &connection = db::shared();
    const QString admission = idNum.trimmed();
    // The rows of one save are told apart by their time alone: the save
    // procedure stamps each with the server's clock, which the rows of one
    // save may share, and a server keeps no other order of them. Each row
    // is stamped again, just after it is added, a hundredth of a second
    // apart in the order of the grid and all before the moment the save
    // began, so that the row just added is the only one of the admission
    // stamped at or after that moment (or not at all).
    const QVariant began = connection.query(QStringLiteral("SELECT getdate() AS SaveBegan")).field(QStringLiteral("SaveBegan"));
    // The rows go to the server together, not a trip per statement.
    db::Batch writes(connection);
    writes.add(QStringLiteral("DELETE STATION..tbNurseDischargeMedications WHERE IdNum = ?"), {admission});
    const qint64 count = qint64(rows.size());
    qint64 position = 0;
    for (const MedicineRow &row : rows) {
        QVariantList values{admission};
        for (const QString &cell : row)
            values << cell;
        values << userId.trimmed();
        writes.call(QStringLiteral("STATION..Nurse_SaveDischargeMedications"), values);
        writes.add(QStringLiteral("UPDATE STATION..tbNurseDischargeMedications SET Transdate = dateadd(ms, ?, ?) "
                                  "WHERE IDNum = ? AND (Transdate IS NULL OR Transdate >= ?)"),
                   {dischargeSheet::kLineStampStepMs * (position - count), began, admission, began});
        ++position;
    }
    writes.run();
}

void saveSheet(const SheetSave &sheet)
{
    db::runSave(db::shared(), QStringLiteral("dischargeSheetV3.saveSheet"), [&] {
        dischargeSheet::saveSheet(sheet.IdNum, sheet.texts, sheet.userId, sheet.changed, sheet.loadedTransNum);
        // Within the transaction the admission's newest row is the one just
        // stored, so both texts land on the sheet saved, not on an older one.
        // Both texts go in one trip.
        const QString transNum = GetDischargeTransNum(sheet.IdNum, sheet.loadedTransNum);
        if (!transNum.isEmpty()) {
            db::Batch texts(db::shared());
            texts.add(instructionFieldUpdate(transNum, SheetField::ClinicContact, sheet.ClinicContact))
                .add(instructionFieldUpdate(transNum, SheetField::FollowUpLab, sheet.FollowUpLab));
            texts.run();
        }
        SaveDischargeMedications(sheet.IdNum, sheet.medicines, sheet.userId);

    });
}

} // namespace dischargeSheetV3
