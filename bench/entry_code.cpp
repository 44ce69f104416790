// One exam typed into the department entry form as the nurse types it: the
// code of a laboratory exam and Enter in the CODE cell, through the search of
// the catalogue, the checks against the form, the orders, the pending and
// processed requests and the profiles, the price and the request details
// (the remarks dialog answered at once, the categories as the workspace read
// them). Reports the time per Enter and the statements each gives the
// database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/OrderBatch.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void BM_EntryCodeEnter(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    modStart::StationName = hospital.stationName();
    modStart::LoadHospitalSettings();
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(connection, QString());
    modStart::CodeSearch = std::make_shared<clsCodeSearch>();
    modStart::CodeSearch->setConnection(&connection);

    const auto &patients = hospital.stationPatients();
    std::size_t next = 0;
    quint64 statements = 0;
    bool entered = true;
    for (auto _ : state) {
        state.PauseTiming();
        const BenchHospital::Admission &admission = patients[next++ % patients.size()];
        modStart::PatientSearch->ValidateAdmission(admission.idNum);
        // The patient is open in the workspace, which read the banner (and
        // with it the admission's categories) as it loaded him.
        modStart::GetPatientBannerInfo(admission.idNum);
        PatientInWork patient;
        patient.IdNum = admission.idNum;
        patient.HospNum = admission.hospNum;
        patient.RoomID = modStart::PatientSearch->Admission().Room().RoomID;
        OrderBatch batch;
        ui::FlexGrid profiles;
        profiles.setCols(5);
        profiles.setRows(2);
        quint64 before = 0;
        bool placed = false;
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmRequest"), [&](QDialog &form) {
            auto &entry = static_cast<frmRequest &>(form);
            script.onModal(QStringLiteral("frmRemarks"), [](QDialog &form) {
                auto &remarks = static_cast<frmRemarks &>(form);
                // An exam taken from several specimens: the first listed.
                if (!remarks.picSpecimen->isHidden()) {
                    remarks.mshflexSpecimen->setRow(1);
                    remarks.mshflexSpecimen_Click();
                }
                remarks.cmdEnter->click();
            });
            entry.txtEntry->setText(QStringLiteral("L008"));
            before = connection.counters().statements;
            state.ResumeTiming();

            QTest::keyClick(entry.txtEntry, Qt::Key_Return);

            state.PauseTiming();
            statements += connection.counters().statements - before;
            placed = entry.mshflexEntry->TextMatrix(1, frmRequest::colCode) == QLatin1String("L008");
            // The placed exam is an unsaved entry: the form asks before it
            // closes, and the nurse leaves it unsent.
            script.answer(ui::vbYes);
            entry.cmdOption[1]->click();
        });
        frmRequest &entry = ui::form<frmRequest>();
        entry.Patient = patient;
        entry.Orders = &batch;
        entry.WorkspaceProfileList = &profiles;
        entry.txtDept->setText(QStringLiteral("LB"));
        entry.Department = QStringLiteral("LB");
        ui::showModal(entry);
        entered = entered && placed;
        settleEvents();
        state.ResumeTiming();
    }
    if (!entered)
        state.SkipWithError("an exam was not placed in its row");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);

    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modStart::CodeSearch.reset();
    modStart::PatientSearch.reset();
}
BENCHMARK(BM_EntryCodeEnter)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

} // namespace
