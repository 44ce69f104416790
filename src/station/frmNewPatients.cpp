#include "station/frmNewPatients.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

frmNewPatients::frmNewPatients(QWidget *parent)
    : AcknowledgementList(QStringLiteral("frmNewPatients"), QStringLiteral("Acknowledge New Patients"),
                          QStringLiteral("grdNewPx"),
                          {QStringLiteral("List of New Patients"),
                           QStringLiteral("Note: Acknowledged patients will appear on the patient list."),
                           QStringLiteral("&Acknowledge"), QString(), QColor(), 9500},
                          parent)
{
    grdNewPx = grdList;
    // A patient is his admission, acknowledged or not.
    setKeyColumns({2});
    grdNewPx->setRowNameColumns({3});
    setClosesWhenEmpty(QStringLiteral("There are no new patients as of this moment. ") + ui::kCrLf + ui::kCrLf +
                       QStringLiteral("This window will be closed."));
}

void frmNewPatients::FormatGrid()
{
    layOutGrid(2, 6,
               {QString(), QStringLiteral("Hosp. No."), QStringLiteral("Adm. No."), QStringLiteral("Patient Name"),
                QStringLiteral("Date/Time Admitted"), QStringLiteral("Room No.")},
               {0, 1500, 1500, 3000, 2000, 1300});
}

int frmNewPatients::LoadList()
{
    FormatGrid();
    return readRows(QStringLiteral("STATION..LoadNewPatients"), {modStart::StationID});
}

std::optional<frmNewPatients::NewPatient> frmNewPatients::patientAt(int gridRow) const
{
    const int row = loadedRow(gridRow);
    if (row < 0)
        return std::nullopt;
    return NewPatient{loadedValue(row, 1).toString().trimmed(), loadedValue(row, 2).toString().trimmed(),
                      loadedValue(row, 3).toString()};
}

void frmNewPatients::cmdRefresh_Click()
{
    // Refresh is also how the list ends: with none left it tells the nurse
    // and closes.
    if (LoadList() == 0)
        closeWhenEmpty();
}

void frmNewPatients::cmdAcknowledge_Click()
{
    const std::optional<NewPatient> chosen = patientAt(grdNewPx->chosenRow());
    if (!chosen || chosen->IDNum.isEmpty()) {
        ui::tell(QStringLiteral("Please select patient to acknowledge."));
        return;
    }
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    const QString opdNo = modStart::GetERAdmittingOPDNo(chosen->IDNum);
    if (Acknowledge(m_acknowledge, *chosen, opdNo, signer->code, modStart::Parameters().ERFeeOnDischarge()))
        ui::tell(QStringLiteral("You have successfully acknowledged patient ") + chosen->Patient +
                 QStringLiteral(" to the station."));
    else
        ui::tell(QStringLiteral("Patient ") + chosen->Patient +
                 QStringLiteral(" was already acknowledged to the station. Nothing was written."));
    cmdRefresh_Click();
}

bool frmNewPatients::Acknowledge(const ui::WindowWork::Save &save, const NewPatient &patient, const QString &opdNo,
                                 const QString &userID, bool erFee)
{
    // One transaction: a failing step leaves the patient listed with
    // nothing charged, so acknowledging again never charges the fee twice.
    db::Connection &connection = db::shared();
    return save.run(connection, [&](db::Transaction &transaction) {
        // A patient acknowledged since the list was read (at another
        // workstation, or by this one while its list could not be read
        // again) is no longer new: nothing is charged or consolidated twice.
        if (!stillNew(connection, patient.IDNum)) {
            transaction.rollback();
            return false;
        }
        // The fee and the acknowledgement go in one trip, the bill read
        // after them in the same trip (with the fee on it); its
        // consolidation and the log line go in a second, the last of the
        // save. The acknowledgement stands only with its log line, inside
        // the transaction.
        db::Batch writes(connection);
        if (erFee && !opdNo.isEmpty())
            writes.call(QStringLiteral("STATION..AddAdditionalERFee"), {opdNo});
        writes.call(QStringLiteral("Station..SaveAcknowledgement"), {patient.IDNum, userID});
        if (!opdNo.isEmpty()) {
            writes.call(QStringLiteral("Billing..sp_PARS_LoadConfinementBill_OutPatient"), {opdNo});
            const db::Recordset bill = writes.run();
            ConsolidateERBill(bill, patient.IDNum, opdNo, userID, patient.HospNum, writes);
        }
        writes.add(modStart::StationLogRow(patient.IDNum, QStringLiteral("PX ACKNOWLEDGED"), userID, modStart::StationID));
        writes.run();
        return true;
    });
}

bool frmNewPatients::stillNew(db::Connection &connection, const QString &idNum)
{
    // The station's own list of new patients, read inside the save.
    const db::Recordset waiting = connection.callProcedure(QStringLiteral("STATION..LoadNewPatients"), {modStart::StationID});
    for (int row = 0; row < waiting.recordCount(); ++row) {
        if (waiting.value(row, 1).toString().trimmed() == idNum)
            return true;
    }
    return false;
}

void frmNewPatients::ConsolidateERBill(const db::Recordset &bill, const QString &IDNum, const QString &OPDNo,
                                       const QString &UserID, const QString &HospNum, db::Batch &writes)
{
    ui::Hourglass hourglass;
    // A total with nothing behind it is nothing owed or paid: the bill is
    // consolidated all the same.
    const double hospitalBill = bill.eof() ? 0.0 : bill.field(QStringLiteral("HospitalBill")).toDouble();
    const double totalPayment = bill.eof() ? 0.0 : bill.field(QStringLiteral("TotalPayment")).toDouble();
    // The balance travels as the plain text of the number: no grouping,
    // decimals only where there is a fraction, "0" when nothing is owed.
    const double balance = hospitalBill - totalPayment;
    const QString balanceText = lookups::numberText(balance);
    // Inside the acknowledgement's transaction, which holds the
    // procedure's statements together.
    writes.call(QStringLiteral("Billing..sp_BILLING_Consolidate"), {IDNum, OPDNo, HospNum, balanceText, UserID});
}
