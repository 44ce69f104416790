#pragma once

// The hospital's settings asked together with a window's own reads: a window
// that reads the settings afresh at each opening asks them in the same trip
// to the server as the rows it shows (modStart::LoadHospitalSettings asks
// them alone).

#include "platform/db/Batch.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

namespace modStart {

/// The answers AskHospitalSettings adds to a batch: the batch's results in
/// that order, before the caller's own.
constexpr int kHospitalSettingsAnswers = 3;

/// Adds the settings' questions to `batch`: the hospital's row with the
/// server's clock, the nursing settings and the named settings.
void AskHospitalSettings(db::Batch &batch);

/// Takes the settings from the answers to AskHospitalSettings's questions,
/// in their order, as LoadHospitalSettings takes them from its own reads.
void ApplyHospitalSettings(const db::Recordset &hospital, const db::Recordset &nursing, const db::Recordset &named);

/// The named settings' question (clsParameters::ReadParameterRows asks it
/// alone).
db::Sql ParameterRowsQuestion();

} // namespace modStart
