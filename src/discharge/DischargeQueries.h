#pragma once

// What both the discharge order and the room transfer ask of the database
// before a patient leaves a room.

#include <QString>
#include <QStringList>

namespace discharge {

/// True while an oxygen tank opened for the admission is still open. Raises
/// db::DbError when it cannot be read.
bool HasOpenOxygenTank(const QString &idNum);
/// The refusal an open oxygen tank gives, on the order as on a transfer.
QString OpenOxygenTankMessage();

/// The admission's attending-doctor columns of PATIENT_DATA..tbPatient that
/// the discharge orders list, in order: the first two, then three more
/// (fifteen with HBPSMoreThan5Dr); where the hospital keeps no third and
/// fourth attending doctor (Has3rd4thDxFields off) those two columns hold
/// other doctors of the stay and are passed over.
QStringList attendingDoctorColumns();

} // namespace discharge
