#pragma once

// The station's home-care-plan templates, with no window: the list the
// template form keeps, the search a sheet starts a plan from, one template's
// texts and its store.

#include "platform/db/AsRead.h"
#include "platform/ui/WindowWork.h"

#include <QString>

namespace db {
class Recordset;
}
namespace ui {
class FlexGrid;
}

namespace hcpTemplates {

/// The five texts of a template, and of a plan started from one.
struct TemplateTexts
{
    QString ActivityLevel;
    QString DietInstruction;
    QString Treatment;
    QString WhatToObserve;
    QString Consideration;
};

/// Every template of the station, active and inactive: code, title, status
/// ("ACTIVE" or "INACTIVE") and the five texts, in this order.
db::Recordset listTemplates(const QString &stationId);
/// The station's active templates whose title starts with `start`; "%" and
/// "_" in it match as the server's patterns do.
db::Recordset searchTemplates(const QString &stationId, const QString &start);
/// The texts of the template with `code`; all empty when there is none.
TemplateTexts templateTexts(const QString &code);
/// The template with `code` as its Save writes it back: title, texts and
/// status, with who stored it and when.
db::HeldRows templateRows(const QString &code);
/// The texts of a template as templateRows() answers it; all empty when
/// there is none.
TemplateTexts templateTextsOf(const db::Recordset &row);
/// Stores a template of the station: a new one with a new code when `code`
/// is empty, else that template's title, texts and status. `save`: the
/// template form's declaration of STATION..BuildHCP.
void storeTemplate(const ui::WindowWork::Save &save, const TemplateTexts &texts, const QString &title, bool active,
                   const QString &userId, const QString &code, const QString &stationId);

/// Lays a template list into a grid: the fixed column, then code, title and
/// status with the widths given (in twips) and the five texts hidden.
void showTemplates(ui::FlexGrid &grid, const db::Recordset &templates, int codeWidth, int titleWidth, int statusWidth);

} // namespace hcpTemplates
