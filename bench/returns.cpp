// Returns to the pharmacy on the 2,000-admission stand-in: a post of twenty
// lines under one credit memo (stock card, logbook, request, bill adjustment
// and remarks of each line, in one transaction), on hospitals of 2,000 and
// 200,000 admissions (a million stock-card lines), and the list of an account
// with 250, 500 or 1,000 postings read and totalled (twice the postings must
// cost at most 2.2 times as much). Reports the time per step and the
// statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/Patient.h"
#include "components/clsDrug.h"
#include "components/clsPatientSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "returns/frmListPosted.h"
#include "returns/frmReturn.h"
#include "startup/modStart.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 20;

/// Twenty medicines issued to the patient on ten charge slips at the
/// pharmacy's dispensing location, and `postings` issue lines in all, each
/// of forty: enough for every repetition of a post to return two of each
/// line again, as a post checks what is left of each issue.
void prepareIssues(db::Connection &connection, const QString &idNum, int postings)
{
    db::Transaction fill(connection);
    for (int item = 0; item < Lines; ++item) {
        const QString code = QStringLiteral("RB%1").arg(item, 4, 10, QLatin1Char('0'));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, Description, Status, "
                                                  "ItemClassCode) VALUES (?, ?, 'A', '20')"),
                                   {code, QStringLiteral("BENCH MEDICINE %1").arg(item)}));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO INVENTORY..tbinvent (LocationID, ItemID, SellingPrice) "
                                                  "VALUES ('20', ?, 12.5)"),
                                   {code}));
    }
    for (int line = 0; line < postings; ++line) {
        const QString code = QStringLiteral("RB%1").arg(line % Lines, 4, 10, QLatin1Char('0'));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (SequenceNumber, RefNum, ItemID, "
                                                  "LocationID, IDNum, Quantity, Amount, TransDate, UserID) "
                                                  "VALUES (?, ?, ?, '20', ?, -40, 50, '2026-12-10 08:00:00', 'PHA0004')"),
                                   {line + 1, QStringLiteral("PH%1").arg(line / 2 % 10, 7, 10, QLatin1Char('0')), code, idNum}));
    }
    fill.commit();
}

struct Components
{
    explicit Components(BenchHospital &hospital, const QString &idNum)
    {
        modStart::StationID = hospital.stationID();
        modStart::LoadHospitalSettings();
        modStart::IsAllowSupervisorCodeForCancellationOfCharges = false;
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(hospital.connection(), QString());
        modStart::PatientSearch->ValidateAdmission(idNum);
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(hospital.connection());
        modStart::PatientObject = std::make_shared<Patient>();
        modStart::PatientObject->InitConnect(hospital.connection());
    }
    ~Components()
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::PatientSearch.reset();
        modStart::Drug.reset();
        modStart::PatientObject.reset();
    }
};

void BM_PostReturns(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const QString idNum = hospital.stationPatients().front().idNum;
    prepareIssues(connection, idNum, 2 * Lines);
    Components components(hospital, idNum);
    auto &form = ui::form<frmReturn>();
    form.PatientID = idNum;
    form.load();
    int written = 0;
    QString number;
    bench::timeStatements(
        state, connection, [&] { form.SaveReturns({{QStringLiteral("10457"), {}, {}}, {}, QStringLiteral("NOT USED")}); },
        bench::Settle::Events,
        {.before =
             [&] {
                 form.Form_Load();
                 for (int row = 1; row <= Lines; ++row) {
                     const QString code = QStringLiteral("RB%1").arg(row - 1, 4, 10, QLatin1Char('0'));
                     form.setLine(row, {QStringLiteral("PH%1").arg((row - 1) / 2 % 10, 7, 10, QLatin1Char('0')), code,
                                        QStringLiteral("BENCH MEDICINE"), QStringLiteral("4"), QStringLiteral("2"),
                                        QStringLiteral("100"), QStringLiteral("25.00"), {}, {}, {}, {}, {}, {}, {}});
                 }
                 form.EraseCreditMemoFirst = true;
                 number = form.slipNumber();
             },
         .after =
             [&] {
                 written = connection
                               .query(db::Sql(QStringLiteral("SELECT count(*) AS Lines FROM INVENTORY..tbInvStockcard "
                                                             "WHERE CreditMemoNum = ?"),
                                              {number}))
                               .field(QStringLiteral("Lines"))
                               .toInt();
             }});
    if (written != Lines)
        state.SkipWithError("the post did not write its twenty lines");
    bench::tripsAtMost(state, 6);
}
BENCHMARK(BM_PostReturns)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ListPosted(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const QString idNum = hospital.stationPatients().front().idNum;
    const int postings = int(state.range(0));
    prepareIssues(connection, idNum, postings);
    Components components(hospital, idNum);
    auto &list = ui::form<frmListPosted>();
    list.IdNum = idNum;
    list.load();
    bench::timeStatements(state, connection, [&] { list.cmdFind_Click(); }, bench::Settle::Events);
    if (list.flexMSHList->Rows() != postings + 1
        || list.lblTotalPosted->text() != QLocale(QLocale::English).toString(postings * 50.0, 'f', 2))
        state.SkipWithError("the postings were not all listed and totalled");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_ListPosted)->ArgName("postings")->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_returns");
}
