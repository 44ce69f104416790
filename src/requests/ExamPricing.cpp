#include "requests/ExamPricing.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/ui/NumberValue.h"
#include "platform/db/Connection.h"
#include "startup/clsParameters.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

namespace examPricing {

namespace {

/// The surcharge on an international patient's exams.
constexpr double kInternationalRate = 1.1;

QString amountText(const QVariant &value)
{
    if (value.isNull())
        return {};
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    return isNumber ? lookups::numberText(number) : value.toString();
}

} // namespace

QString GetExamAmount(const QString &deptCode, const QString &examCode, const QString &IDNum)
{
    using namespace modStart;
    QString amount;
    const db::Recordset price = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                                           {deptCode, RequestRoomClassID, examCode});
    if (!price.eof())
        amount = amountText(price.field(QStringLiteral("Amount")));

    // Only a price can carry the surcharge: an exam without one stays so.
    bool isNumber = false;
    const double number = amount.toDouble(&isNumber);
    if (isNumber && Parameters().AllowInternationalRate() && IsInternationalPatient(IDNum))
        amount = lookups::numberText(number * kInternationalRate);
    return amount;
}

bool IsZeroAmount(const QString &amount)
{
    // The amount the lookup wrote, or a stored one as stored: "1,500.00" is
    // a price, never the 1 before its comma.
    return ui::lineNumber(amount).value_or(0) == 0;
}

} // namespace examPricing
