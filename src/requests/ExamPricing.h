#pragma once

// The price of an exam being added to the orders: the department's price in
// the room class of the patient's room (STATION..Nurse_GetExamAmount), with
// the surcharge of international patients where the hospital charges it.
// Every way of adding an exam of the laboratory, x-ray or ultrasound prices
// it here.

#include <QString>

namespace examPricing {

/// The exam's price as the orders grid keeps it (a number as text with a
/// point and no grouping: "110", "1485.5"); empty when the department has
/// no price for the exam in the room class (RequestRoomClassID). With the
/// setting NurseAllowInternationalRate on, an international patient's price
/// is 1.1 times the price. Raises db::DbError when the price cannot be read.
QString GetExamAmount(const QString &deptCode, const QString &examCode, const QString &IDNum);

/// True for an amount that cannot be charged: none, or zero.
bool IsZeroAmount(const QString &amount);

} // namespace examPricing
