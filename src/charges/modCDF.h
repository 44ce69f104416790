#pragma once

// The patient fund (CDF): money set aside for a patient, under the hospital
// number, that pays part of the hospital bill. Where the hospital keeps such
// funds, the forms that charge a patient compute the bill against the fund
// as they load and offer the figures when the patient has a balance.

#include <QString>
#include <QVariant>

namespace modCDF {

/// The patient's hospital bill and fund figures.
struct CdfFigures
{
    double HospBill = 0;
    double TotalCDF = 0;
    double PaidCDF = 0;
    double CDFBalance = 0;
    double NetHospBill = 0;
};

/// Where a bill row's amount goes: one of the summary buckets of the bill,
/// or nowhere (a pay-slip row of no known kind).
enum class Bucket {
    None,
    CP,
    X1, X2, X3, X4, X5, X6, X7, X8, X9,
    Y1, Y2, Y3, Y4, Y5, Y6,
    Z1, Z2, Z3, Z4, Z5, Z6, Z7, Z8,
    MD,
    Other,
};

/// The columns of one bill row the summary reads.
struct BillRow
{
    QVariant RevenueID;
    QVariant LocationID;
    QVariant ItemID;
    QVariant DrCr;
    QVariant LGRP;
    QVariant hemorequest;
};

/// The bucket of one bill row.
Bucket BucketOf(const BillRow &row);

/// True for the buckets that lower the bill (the deductions and the fund
/// already applied, CP).
bool IsDeduction(Bucket bucket);

/// A bill value as the summary compares it: upper case, without blanks
/// around it.
QString FieldText(const QVariant &value);

/// The bill of admission `IDNum` against the fund of hospital number
/// `HospNum`. `hasFund` tells whether the patient has any fund entry.
/// Raises db::DbError when the database cannot be read, the used-fund
/// procedure answers no row, or a counted amount is null.
CdfFigures figures(const QString &IDNum, const QString &HospNum, bool &hasFund);

/// Computes the figures and stores them for the CDF form, without showing
/// it. True when the patient has a fund entry and the balance is not zero.
/// On a failure it raises, and the figures stored before are kept.
bool ComputeCDF(const QString &IDNum, const QString &HospNum);

/// The figures of the last computation, which the CDF form shows each
/// time it opens.
inline CdfFigures LastFigures;

/// Forgets the last figures (tests only).
inline void resetForTests() { LastFigures = {}; }

} // namespace modCDF
