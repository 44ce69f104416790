#include "platform/ui/DatabaseFault.h"

#include "platform/db/DbError.h"

namespace ui {

bool isDatabaseFault(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    return dbError && dbError->fault() != db::DbError::Fault::None;
}

bool isSaveInDoubt(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    return dbError && dbError->fault() == db::DbError::Fault::CommitInDoubt;
}

} // namespace ui
