#pragma once

// The hospital database's scalar functions that the lookups and the forms
// call (BILLING.dbo.FN_GETBALANCE, PATIENT_DATA.dbo.fn_GetOldHospNum,
// Station.dbo.fn_NBBPatientFilter, Build_File.dbo.fn_GetDoctorsName), for the
// embedded stand-in database. On the hospital's server the functions are the
// server's own and these are never called.

namespace lookups {

/// Registers the stand-in functions once; later calls do nothing. The
/// lookups that use a function call it first, so that the stand-in has the
/// function wherever the lookup runs.
void registerStandInFunctions();

} // namespace lookups
