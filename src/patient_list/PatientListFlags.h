#pragma once

// Facts about many admissions at once, for the colours of the patient list:
// one statement for all the rows of a station instead of one per row, since
// the list is read again at every activation of the main window.

#include "platform/db/Recordset.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace patientList {

/// The admission number as the sets below hold it: trimmed, in capitals (the
/// server compares admission numbers without regard to case).
QString admissionKey(const QString &idNum);

/// The admissions of a list that carry a colour of their own.
struct RowFlags
{
    /// No-balance-billing patients, as the server's own test
    /// (Station.dbo.fn_NBBPatientFilter) answers for each.
    QSet<QString> noBalanceBilling;
    /// Admissions with a patient problem whose charges may be claimed
    /// separately (asked only when wanted).
    QSet<QString> separateClaim;
};

/// Both flags of every patient admitted to `stationID` (the rows of its
/// patient list, whatever the list's search) in one statement.
/// Raises db::DbError when the server cannot be asked.
RowFlags ReadRowFlags(const QString &stationID, bool withSeparateClaim);

/// The colour of each admission's precaution, by admissionKey: none for a
/// code that has no colour of its own (the cell keeps the list's colour).
using PrecautionColors = QHash<QString, std::optional<qint32>>;

/// The precautions of the patients admitted to `stationID`, in one
/// statement, and of any of `listed` (the list's admission numbers) that is
/// none of them (discharged or moved since the list was read), asked for by
/// number. In the code-table style a code takes the table's colour.
/// Raises db::DbError when the server cannot be asked.
PrecautionColors ReadPrecautionColors(const QString &stationID, bool codeTableStyle, const QStringList &listed);

/// What the list's read asks for: the search as the boxes stand, and what
/// the settings have it show.
struct ListQuery
{
    QString stationID;
    QString lastName;
    QString hospNum;
    QString idNum;
    bool separateClaim = false;
    bool precautions = false;
    bool codeTableStyle = false;
    /// The New Admissions panel is read with the rows: its last 24 hours
    /// move with the clock at every reading of the list.
    bool newAdmissions = false;
};

/// Everything the patient list paints, read in one go: its rows, the flags
/// that colour them and the precautions that mark them. Plain values, so
/// that the read runs on the background thread and the window only paints.
struct ListRead
{
    db::Recordset patients;
    RowFlags flags;
    /// The flags could not be read: the rows keep the colours their own
    /// columns give, and the window reports it.
    std::exception_ptr flagsNotRead;
    /// Read when the list shows precautions and has rows.
    std::optional<PrecautionColors> precautions;
    std::exception_ptr precautionsNotRead;
    /// The station's admissions of the last 24 hours, when asked.
    std::optional<db::Recordset> newAdmissions;
    std::exception_ptr newAdmissionsNotRead;
};

/// Reads the list's rows, then its flags and precautions for those rows.
/// A failure of the rows raises; one of the flags or the precautions is
/// kept in the answer for the window to report.
ListRead ReadList(const ListQuery &query);

} // namespace patientList
