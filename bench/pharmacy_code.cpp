// One medicine typed into the pharmacy request entry as the nurse types it:
// its code and Enter in the Code cell, through the look-up of the item, the
// checks (restriction, ward stock, activity, duplicates, pending and
// processed requests, administration, formulary, stock on hand) and the
// pricing of the line. Reports the time per Enter and the statements each
// gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "pharmacy/frmPHEntry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

/// A medicine with a numeric code, as the pharmacy's codes are typed: in
/// stock at the pharmacy (L01), none left in the ward's cupboard (L11).
void prepareMedicine(db::Connection &connection)
{
    // The description is compared with the entry grid's cell after each Enter, so a change to this
    // text or to the code 4101 has to be made in the benchmark below as well.
    connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, Description, Status, ItemClassCode, "
                                      "Unrestricted, PNF, HighAlert, Refrigerated) "
                                      "VALUES ('4101', 'PARACETAMOL 500 MG TABLET', 'A', '20', 1, 1, 0, 0)"));
    connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (RefNum, ItemID, LocationID, Quantity, TransDate) "
                                      "VALUES ('RC-BENCH', '4101', 'L01', 5000, '2026-12-01 08:00:00')"));
    // Both locations get a price row of 5.5, but the stock card row above names only L01, which is
    // how the ward's cupboard has the item priced with no quantity.
    for (const char *location : {"L01", "L11"})
        connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbinvent (LocationID, ItemID, SellingPrice, AverageCost) "
                                          "VALUES (?, '4101', 5.5, 2.1)"),
                           {QString::fromLatin1(location)});
}

// Each iteration opens the entry form for one patient, and a handler registered beforehand types
// the code while the form is modal. The clock and the statement count cover only the Enter key;
// choosing the patient, opening the form and closing it stay outside both.
void BM_PharmacyCodeEnter(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    prepareMedicine(connection);
    modStart::StationID = hospital.stationID();
    modStart::StationName = hospital.stationName();
    modStart::LoadHospitalSettings();
    modStart::IsShowAmount = true;
    // These shared objects work on the hospital's connection and are set up once, before the loop,
    // so their cost is not in the time per Enter.
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(connection, QString());
    modStart::CodeSearch = std::make_shared<clsCodeSearch>();
    modStart::CodeSearch->setConnection(&connection);
    modStart::Drug = std::make_shared<clsDrug>();
    modStart::Drug->InitConnect(connection);
    modStart::DrugList = std::make_shared<clsListDrugs>();
    modStart::DrugList->InitConnection(connection);

    const auto &patients = hospital.stationPatients();
    std::size_t next = 0;
    quint64 statements = 0;
    bool entered = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the patients in turn and wraps round: with three of them the indexes run 0, 1, 2,
        // 0. The list must not be empty, as its size is the divisor.
        const BenchHospital::Admission &admission = patients[next++ % patients.size()];
        // Has to come before the room is read from Admission() below, which is how the patient
        // handed to the form gets this admission's room.
        modStart::PatientSearch->ValidateAdmission(admission.idNum);
        PatientInWork patient;
        patient.IdNum = admission.idNum;
        patient.HospNum = admission.hospNum;
        patient.RoomID = modStart::PatientSearch->Admission().Room().RoomID;
        patient.StationID = hospital.stationID();
        quint64 before = 0;
        // Starts false in each iteration, so a form whose handler never ran counts as a failure
        // too.
        bool placed = false;
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmPHEntry"), [&](QDialog &form) {
            auto &entry = static_cast<frmPHEntry &>(form);
            entry.txtEntry->setText(QStringLiteral("4101"));
            // Read after the code is set in the cell, so statements sent while opening the form
            // are left out.
            before = connection.counters().statements;
            state.ResumeTiming();

            QTest::keyClick(entry.txtEntry, Qt::Key_Return);

            state.PauseTiming();
            statements += connection.counters().statements - before;
            placed = entry.mshflexEntry->TextMatrix(1, frmPHEntry::colDescription) ==
                     QLatin1String("PARACETAMOL 500 MG TABLET");
            // Ends the modal form, letting showModal below return.
            entry.reject();
        });
        frmPHEntry &entry = ui::form<frmPHEntry>();
        entry.Patient = patient;
        entry.setIdNum(admission.idNum);
        entry.setHospNum(admission.hospNum);
        entry.lvwDepartments->addItem(QStringLiteral("EM3MW"), {QStringLiteral("MEDICAL WARD MEDICINES")});
        ui::showModal(entry);
        ui::unload<frmPHEntry>();
        entered = entered && placed;
        // Pending events are handled while the clock is stopped, so they do not spill into the
        // next timed Enter.
        settleEvents();
        state.ResumeTiming();
    }
    if (!entered)
        state.SkipWithError("a medicine was not placed in its row");
    // The total is divided by the iterations: 1,200 statements over 100 iterations are reported as
    // 12.
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);

    // Forms go first, then the shared objects, and the local hospital last, when the function
    // returns. The posted deletions are delivered by hand because no event loop is running here to
    // do it.
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modStart::DrugList.reset();
    modStart::Drug.reset();
    modStart::CodeSearch.reset();
    modStart::PatientSearch.reset();
}
BENCHMARK(BM_PharmacyCodeEnter)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

} // namespace
