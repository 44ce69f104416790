#include "lookups/StationPatientRows.h"

#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/ui/FlexGrid.h"

#include <stdexcept>

namespace stationPatients {

QString listFormat()
{
    return QStringLiteral(
        "  |<ADM. #|<LastName          |<FirstName          |<MiddleName          |<Admission Date     "
        "|<Discharged Date    |<Billing Date       |<Room ID|<Birth Date       |<Sex|<Hosp. #|<Attending Doctor");
}

db::Recordset readStationPatients(const QString &stationID, const QString &lastName, const QString &hospNum,
                                  const QString &idNum)
{
    QVariantList arguments{stationID, QString(), QString(), QString(), QString()};
    // Each is the start of a LIKE pattern: what the nurse typed matches
    // itself, "_" and "%" included.
    if (!lastName.isEmpty())
        arguments[1] = db::likeText(lastName.trimmed());
    else if (!hospNum.isEmpty())
        arguments[2] = db::likeText(hospNum.trimmed());
    else
        arguments[3] = db::likeText(idNum.trimmed());
    return db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_PatientList_New"), arguments);
}

double cashBasisFlag(const QString &text)
{
    // A blank flag is a patient whose billing row is not written yet, not a
    // cash-basis one; text that is no number is a fault of the list's rows.
    const QString flag = text.trimmed();
    if (flag.isEmpty())
        return 0;
    bool ok = false;
    const double value = flag.toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("Type mismatch: the cash-basis flag of the patient list is no number");
    return value;
}

Account accountOf(ui::FlexGrid &grid, int row)
{
    if (!grid.TextMatrix(row, colBillingDate).trimmed().isEmpty()) {
        grid.setTextMatrix(row, colCashBasis, QStringLiteral("0"));
        return Account::Billed;
    }
    return cashBasisFlag(grid.TextMatrix(row, colCashBasis)) == 1 ? Account::CashBasis : Account::Plain;
}

void hideColumns(ui::FlexGrid &grid, const QString &setting)
{
    for (int position = 1; position <= setting.size(); ++position) {
        if (setting.at(position - 1) == QLatin1Char('1'))
            grid.setColWidth(position, 1);
    }
}

QString recordCounter(int row, int rows)
{
    return QString::number(row) + QStringLiteral("  out of  ") + QString::number(rows - 1);
}

} // namespace stationPatients
