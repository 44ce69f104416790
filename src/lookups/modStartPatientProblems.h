#pragma once

// A patient's precautions and problems as the patient list, the workspace
// and the discharge-order forms read them: the free-text precautions of an
// admission, the colour and name of a coded precaution, the latest patient
// problem, the code of a problem description, and whether the patient has a
// problem whose charges may be claimed separately. None writes.
//
// Failures: every lookup raises to the caller; none answers "no
// precautions" or "no problem" for a question the database did not answer.

#include <QString>

class clsAdmission;

namespace modStart {

/// The colour of a precaution without a colour on file (red 0, green 128,
/// blue 128), as a colour number.
inline constexpr qint32 DefaultPrecautionColor = 8421376;

/// The precautions written for an admission (an out-patient visit when the
/// number, as passed, ends in "B"); shorter than three characters counts as
/// none (empty).
QString GetPatientPrecautions(const QString &IDNum);
/// The same, from the admission the patient load has just read (null: read
/// them); an out-patient visit's are read.
QString GetPatientPrecautions(const QString &IDNum, const clsAdmission *admission);

/// The colour number of a coded precaution (its colour text read as a
/// decimal or &H hexadecimal number); DefaultPrecautionColor when unknown.
qint32 GetPrecautionColor(const QString &precautionID);
/// The colour number of a precaution's colour text as the code table holds
/// it (null: DefaultPrecautionColor), for reads that fetch it themselves.
qint32 PrecautionColorFromText(const QVariant &colorText);

/// The name of a coded precaution; empty when unknown.
QString GetPrecautionText(const QString &precautionID);

/// The description of the patient's problem with the latest start date;
/// empty when none.
QString GetLatestPatientProblem(const QString &IDNum);
/// The same description as a sub-select for another statement's column
/// list, of the admission named by `admission`: a column such as "A.IDNum"
/// or the placeholder "?" of a bound value, never a value itself.
QString LatestPatientProblemSelect(const QString &admission);

/// The code of a problem description; "Invalid selection for Patient
/// Problem." and empty text when the code table has no such description.
QString GetPatientProblemCode(const QString &description);

/// True when one of the patient's problems allows a separate claim.
bool HasSeparateClaimProblem(const QString &IDNum);

} // namespace modStart
