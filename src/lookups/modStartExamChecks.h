#pragma once

// The questions every form asks before it adds an exam or a chargeable item
// to a patient's requests (is it still pending, was it processed today, has
// the department cleared the patient), how a laboratory request is preset
// (specimen, STAT), how many of an exam one request may carry, whether a
// request may still be revoked, and which heart-station form and stress-test
// protocol a request used. None of them writes to the database.
//
// Failures: every check, preset and lookup raises db::DbError to the
// calling form, whose action ends where the fault is told.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class QRadioButton;
namespace db {
class Batch;
class Recordset;
}
namespace ui {
class FlexGrid;
}

namespace modStart {

/// True (refuse the pick) when the same exam of the same department is
/// still pending for the admission; the nurse is told when it was requested
/// (one OK button). All arguments are trimmed.
bool CheckExamPending(const QString &IDNum, const QString &examCode, const QString &deptCode);

/// Asks whether to repeat an exam processed today; true when the nurse
/// chose not to (No). No question and false when none was processed today.
bool CheckExamPostedToday(const QString &IDNum, const QString &examCode, const QString &deptCode);

/// The same for an item being charged: true when the nurse chose not to post
/// it again.
bool CheckChargePostedToday(const QString &IDNum, const QString &itemCode, const QString &deptCode);

/// True when the department has cleared the patient for discharge (callers
/// then refuse with their own message).
bool CheckClearedDepartment(const QString &IDNum, const QString &deptCode);
/// CheckClearedDepartment asked in a caller's batch: the question, and the
/// answer from its result.
void AskClearedDepartment(db::Batch &batch, const QString &IDNum, const QString &deptCode);
bool ClearedDepartmentFrom(const db::Recordset &rows);

/// True (with the reason shown) when the request may not be revoked: it was
/// revoked or processed already, or it belongs to another station while the
/// hospital does not allow that. A pending request of this station: false.
bool CheckRevokeRequest(const QString &requestNum);

/// True when the laboratory request is tagged "TO INCLUDE" (a previous
/// sample).
bool IsCommunicationToInclude(const QString &requestNum);
/// IsCommunicationToInclude for the requests of a save, read at once: the
/// requests tagged, each by its codeKey() (lookups/LookupValues.h).
QSet<QString> CommunicationsToInclude(const QStringList &requestNums);
/// The request numbers of a read of tagged requests (their first column),
/// each by its codeKey(), as CommunicationsToInclude answers them.
QSet<QString> CommunicationsToIncludeFrom(const db::Recordset &rows);

/// The specimen of a laboratory exam: its description, with its code in
/// `specimenCode`. No specimen: "None" and code "0"; several: empty text
/// and code, so that the remarks dialog offers the list.
QString GetLabExamSpecimen(const QString &examCode, QString &specimenCode);
/// The specimens a laboratory exam may be taken from (columns Code and
/// Description), as GetLabExamSpecimen reads them.
db::Recordset LabExamSpecimens(const QString &examCode);
/// GetLabExamSpecimen from specimens already read with LabExamSpecimens,
/// for a form that also lists them.
QString LabExamSpecimenFrom(const db::Recordset &specimens, QString &specimenCode);
/// The specimen list of the remarks dialogs: the grid emptied to its
/// heading "List of Specimens" (code in hidden column 1, description in
/// column 2), then, when the exam has several specimens, one row per
/// specimen in the order given. True when the list has rows to
/// choose from, so that the dialog shows it.
bool ListLabExamSpecimens(ui::FlexGrid &list, const db::Recordset &specimens);

/// Presets the routine and STAT options of a laboratory request: an exam
/// that is always STAT or always routine gets that option selected and
/// enabled; for any other exam both are enabled and STAT is selected on a
/// Saturday or after 17:00:00 by the server's clock, routine otherwise. An
/// unknown exam changes nothing.
void SetLabStatOption(const QString &examCode, QRadioButton *routine, QRadioButton *stat);
/// The same for a remarks form whose option array optStat has routine at
/// index 0 and STAT at index 1.
template <class RemarksForm>
void SetLabStatOption(const QString &examCode, RemarksForm &form)
{
    SetLabStatOption(examCode, form.optStat[0], form.optStat[1]);
}

/// How many of an exam one request may carry: MaxQty for a procedure with an
/// open quantity (1 when it has none), 1 for every other or unknown exam.
double GetLabExamMaxQty(const QString &examCode);
/// GetLabExamMaxQty for several exams in one question: each exam's most by
/// its codeKey() (lookups/LookupValues.h); an exam not on file is absent
/// (its most is 1).
QHash<QString, double> GetLabExamMaxQtys(const QStringList &examCodes);
double GetXrayExamMaxQty(const QString &examCode);
double GetUltrasoundExamMaxQty(const QString &examCode);

/// The laboratory section of an exam, trimmed; empty for an unknown exam.
QString GetLabSectionID(const QString &examCode);

/// The report-form letter of a heart-station request; empty when none.
QString GetHeartFormType(const QString &requestNum);

/// The stress-test protocol code of a heart-station request; empty when none.
QString GetStressProtocol(const QString &requestNum);

} // namespace modStart
