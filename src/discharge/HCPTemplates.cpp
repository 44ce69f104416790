/*
 * Reads, searches, stores and displays the rows of STATION..tbHCPInterpretation. The list and the
 * search share one SELECT, and the grid layout depends on the order of its columns. For a row that
 * is to be written back, templateRows() describes what to read and hold, templateTextsOf() turns
 * the answer into texts, and storeTemplate() hands the edited values to the caller's declared
 * save. Nothing is remembered between calls, so each read asks the database again.
 */
#include "discharge/HCPTemplates.h"

#include "discharge/DischargeSheetStore.h"

#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace hcpTemplates {

namespace hcpTemplates_detail {

// Ends inside its Where clause so that a search can append further conditions. A Status other than
// 1, null included, reads as INACTIVE. showTemplates() sizes and titles columns by position, so a
// column added or moved here must be matched there.
const QString kList = QStringLiteral(
    "Select Code,Description,Case when Status = 1 then 'ACTIVE' else 'INACTIVE' end as Status,ActivityLevel,"
    "DietInstruction,Treatment,WhatToObserve,Consideration From STATION..tbHCPInterpretation Where StationID = ?");

} // namespace hcpTemplates_detail

using namespace hcpTemplates_detail;

db::Recordset listTemplates(const QString &stationId)
{
    return db::shared().query(kList, {stationId});
}

db::Recordset searchTemplates(const QString &stationId, const QString &start)
{
    // Status in the added condition is the table's own column, not the ACTIVE/INACTIVE text
    // selected under the same name, hence the comparison with 1. The values follow the order of
    // the placeholders: station first, then the search text.
    return db::shared().query(kList + QStringLiteral(" and Description like ? + '%' and Status =1"), {stationId, db::likeText(start)});
}

TemplateTexts templateTexts(const QString &code)
{
    // The code is trimmed here and in templateRows() alike, so both find the same row for a padded
    // code.
    const db::Recordset row = db::shared().query(
        QStringLiteral("Select ActivityLevel,DietInstruction,Treatment,WhatToObserve,Consideration From "
                       "STATION..tbHCPInterpretation Where code = ?"),
        {code.trimmed()});
    if (row.eof())
        return {};
    return {row.text(QStringLiteral("ActivityLevel")), row.text(QStringLiteral("DietInstruction")),
            row.text(QStringLiteral("Treatment")), row.text(QStringLiteral("WhatToObserve")),
            row.text(QStringLiteral("Consideration"))};
}

db::HeldRows templateRows(const QString &code)
{
    // The five text columns must stay in this list because templateTextsOf() reads them from the
    // answer by name.
    return {.subject = QStringLiteral("The home care plan template"),
            .table = QStringLiteral("STATION..tbHCPInterpretation"),
            .columns = {QStringLiteral("Description"), QStringLiteral("ActivityLevel"), QStringLiteral("DietInstruction"),
                        QStringLiteral("Treatment"), QStringLiteral("WhatToObserve"), QStringLiteral("Consideration"),
                        QStringLiteral("Status"), QStringLiteral("UserID"), QStringLiteral("TransDate")},
            .where = QStringLiteral("code = ?"),
            .values = {code.trimmed()},
            .who = QStringLiteral("UserID"),
            .when = QStringLiteral("TransDate")};
}

TemplateTexts templateTextsOf(const db::Recordset &row)
{
    if (row.eof())
        return {};
    return {row.text(QStringLiteral("ActivityLevel")), row.text(QStringLiteral("DietInstruction")),
            row.text(QStringLiteral("Treatment")), row.text(QStringLiteral("WhatToObserve")),
            row.text(QStringLiteral("Consideration"))};
}

void storeTemplate(const ui::WindowWork::Save &save, const TemplateTexts &texts, const QString &title, bool active,
                   const QString &userId, const QString &code, const QString &stationId)
{
    // The values carry no names, so their order is what gives them meaning: five texts, title,
    // status as "1" or "0", user, code, station.
    dischargeSheet::callAsOneBatch(save, {texts.ActivityLevel, texts.DietInstruction, texts.Treatment, texts.WhatToObserve,
                        texts.Consideration, title, active ? QStringLiteral("1") : QStringLiteral("0"), userId, code,
                        stationId});
}

void showTemplates(ui::FlexGrid &grid, const db::Recordset &templates, int codeWidth, int titleWidth, int statusWidth)
{
    grid.setRedraw(false);
    grid.Clear();
    grid.setFixedCols(1);
    grid.setDataSource(templates);
    // Nine widths: the fixed column, then the eight columns of kList. The loop stops at the
    // shorter of grid and array.
    const int widths[] = {80, codeWidth, titleWidth, statusWidth, 0, 0, 0, 0, 0};
    for (int c = 0; c < grid.Cols() && c < int(std::size(widths)); ++c)
        grid.setColWidth(c, widths[c]);
    // Headings are written after the data source is set, and start at 1 because column 0 is the
    // fixed one.
    grid.setTextMatrix(0, 1, QStringLiteral("Code"));
    grid.setTextMatrix(0, 2, QStringLiteral("Description"));
    grid.setTextMatrix(0, 3, QStringLiteral("Status"));
    grid.setEnabled(!templates.isEmpty());
    grid.setRedraw(true);
}

} // namespace hcpTemplates
