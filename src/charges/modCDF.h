#pragma once

// The patient fund (CDF): money set aside for a patient, under the hospital
// number, that pays part of the hospital bill. The charge form offers the
// figures where the hospital keeps such funds and the patient has a balance.

#include <QString>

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

/// Computes the admission's bill and the patient's fund figures and stores
/// them in the CDF Details form, without showing it. True when the fund has
/// rows for the hospital number and its balance is not zero. Raises
/// db::DbError when the database cannot be read.
bool ComputeCDF(const QString &IDNum, const QString &HospNum);

/// The figures as computed, without storing them.
CdfFigures figures(const QString &IDNum, const QString &HospNum, bool &hasFund);

} // namespace modCDF
