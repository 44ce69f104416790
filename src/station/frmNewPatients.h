#pragma once

// The patients newly admitted to the station. Acknowledging one, in the name
// of the validated nurse, lets the patient appear on the patient list; for a
// patient admitted through the emergency room it also charges the additional
// emergency-room fee (where the hospital sets it) and consolidates the
// emergency-room bill into the admission. The list closes itself, after
// telling the nurse, when none is left.

#include "platform/ui/WindowWork.h"
#include "station/AcknowledgementList.h"

#include <optional>

namespace db {
class Batch;
class Recordset;
class Connection;
}

class frmNewPatients : public AcknowledgementList
{
    Q_OBJECT

public:
    explicit frmNewPatients(QWidget *parent = nullptr);

    /// One listed patient, as loaded.
    struct NewPatient
    {
        QString HospNum;
        QString IDNum;
        QString Patient;
    };

    /// Columns: hospital number, admission number, patient, admitted, room.
    ui::FlexGrid *grdNewPx = nullptr;

    int LoadList() override;
    void cmdRefresh_Click() override;
    void cmdAcknowledge_Click() override;

    /// The acknowledgement's writes, as the list's `save`, in one
    /// transaction on the shared connection: the fee (when `erFee` and there is an emergency-room
    /// record `opdNo`), the acknowledgement, the consolidation and the
    /// station log. Answers false, having written nothing, when the patient
    /// is no longer among the station's new patients (acknowledged since the
    /// list was read). Raises the database's error, having written nothing.
    static bool Acknowledge(const ui::WindowWork::Save &save, const NewPatient &patient, const QString &opdNo,
                            const QString &userID, bool erFee);
    /// Moves the unpaid balance of the emergency-room account `OPDNo` into
    /// the admission: adds the consolidation of `bill` (the account's bill
    /// as the caller's save read it) to `writes`, a batch of that save.
    static void ConsolidateERBill(const db::Recordset &bill, const QString &IDNum, const QString &OPDNo,
                                  const QString &UserID, const QString &HospNum, db::Batch &writes);

private:
    /// Whether the admission still waits among the station's new patients.
    static bool stillNew(db::Connection &connection, const QString &idNum);
    void FormatGrid();
    std::optional<NewPatient> patientAt(int gridRow) const;

    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_acknowledge = m_work.declareSave(QStringLiteral("frmNewPatients.Acknowledge"));
};
