#include "components/clsCodeSearch.h"

#include "components/frmCodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <stdexcept>

namespace {
constexpr ComponentMember kMembers[] = {
    {"MTS_Server", InvokePropertyGet | InvokePropertyLet},
    {"SearchMode", InvokePropertyGet | InvokePropertyLet},
    {"Initialize_Classes", InvokeMethod},
    {"Connection", InvokePropertyGet | InvokePropertySet},
    {"CompanyName", InvokePropertyGet | InvokePropertyLet},
    {"SearchListing", InvokeMethod},
    {"DietRecord", InvokePropertyGet},
};
} // namespace

std::span<const ComponentMember> clsCodeSearch::members() const
{
    return kMembers;
}

void clsCodeSearch::Initialize_Classes()
{
    m_classesInitialized = true;
}

bool clsCodeSearch::SearchListing(const QString &text, int kind)
{
    if (kind != ListDiets)
        throw std::invalid_argument("The code search has no listing of kind " + std::to_string(kind) + ".");
    db::Connection *database = connection();
    if (!database)
        throw db::DbError(QStringLiteral("The code-search component has no database connection."),
                          QStringLiteral("clsCodeSearch"));
    frmCodeSearch list(QStringLiteral("Search Diet"), [database](const QString &typed) {
        return database->query(QStringLiteral("SELECT Diet, DietID, Remarks FROM BUILD_FILE..tbCoDiet "
                                              "WHERE Status = 'A' AND Diet LIKE ? + '%' ORDER BY Diet"),
                               {typed});
    });
    list.Search(text);
    ui::showModal(list);
    if (list.Chosen() < 0)
        return false;
    const db::Recordset &rows = list.Rows();
    m_dietRecord.Diet = rows.value(list.Chosen(), 0).toString();
    m_dietRecord.ResultCode = rows.value(list.Chosen(), 1).toString();
    m_dietRecord.Remarks = rows.value(list.Chosen(), 2).toString();
    return true;
}
