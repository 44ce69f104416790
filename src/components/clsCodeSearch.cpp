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
    {"DoctorRecord", InvokePropertyGet},
    {"OtherRevenueRecord", InvokePropertyGet},
    {"OtherSectionID", InvokePropertyGet | InvokePropertyLet},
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
    if (kind != ListDiets && kind != ListDoctors && kind != ListOtherRevenue)
        throw std::invalid_argument("The code search has no listing of kind " + std::to_string(kind) + ".");
    db::Connection *database = connection();
    if (!database)
        throw db::DbError(QStringLiteral("The code-search component has no database connection."),
                          QStringLiteral("clsCodeSearch"));
    if (kind == ListDoctors) {
        // Doctors by their name as the forms show it, "LAST, FIRST", or by
        // the start of their code, which the doctors' code boxes hold.
        frmCodeSearch list(QStringLiteral("Search Doctor"), [database](const QString &typed) {
            return database->query(
                QStringLiteral("SELECT isnull(LastName,'') + ', ' + isnull(FirstName,'') AS Doctor, DoctorID, "
                               "LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor "
                               "WHERE Status = 'A' AND (isnull(LastName,'') + ', ' + isnull(FirstName,'') LIKE ? + '%' "
                               "OR DoctorID LIKE ? + '%') "
                               "ORDER BY LastName, FirstName"),
                {typed, typed});
        });
        list.Search(text);
        ui::showModal(list);
        if (list.Chosen() < 0)
            return false;
        const db::Recordset &rows = list.Rows();
        m_doctorRecord.ResultCode = rows.value(list.Chosen(), 1).toString();
        m_doctorRecord.LastName = rows.value(list.Chosen(), 2).toString();
        m_doctorRecord.FirstName = rows.value(list.Chosen(), 3).toString();
        m_doctorRecord.MiddleName = rows.value(list.Chosen(), 4).toString();
        return true;
    }
    if (kind == ListOtherRevenue) {
        const QString section = m_otherSectionID;
        frmCodeSearch list(QStringLiteral("Search Procedure"), [database, section](const QString &typed) {
            return database->query(QStringLiteral("SELECT OtherRevenue, OtherRevenueID FROM BUILD_FILE..tbCoOtherRevenue "
                                                  "WHERE SectionID = ? AND Status = 'A' AND OtherRevenue LIKE ? + '%' "
                                                  "ORDER BY OtherRevenue"),
                                   {section, typed});
        });
        list.Search(text);
        ui::showModal(list);
        if (list.Chosen() < 0)
            return false;
        const db::Recordset &rows = list.Rows();
        m_otherRevenueRecord.OtherRevenue = rows.value(list.Chosen(), 0).toString();
        m_otherRevenueRecord.ResultCode = rows.value(list.Chosen(), 1).toString();
        return true;
    }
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
