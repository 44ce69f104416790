// Late charges to discharged patients: the search of discharged patients with
// its two roads (Post Charges in receivable mode, the result viewing of a
// previous admission) and the stand-alone receivable update form.

#include "ChargesFixture.h"

#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "charges/PostedChargeList.h"
#include "charges/frmRecievable.h"
#include "charges/frmSearchRecievable.h"
#include "platform/db/Connection.h"
#include "platform/db/StandIn.h"
#include "components/clsResults.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Convert.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/report/ReportOutput.h"
#include "startup/modStartReports.h"
#include "support/ReportFixture.h"
#include "support/OpenBox.h"
#include "support/QuantityRefusal.h"
#include "support/SaveFaults.h"
#include "results/frmDischargeViewing.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

namespace {

/// Puts texts into a late-charge line, in the order its fields once stood
/// as columns from 1 on: department, item, description, quantity, unit
/// price, amount, location, AR code, list price, one unused, PSI flag,
/// first and last reading, tank. A null text leaves its field.
void putLine(frmRecievable &form, int row, const QStringList &cells)
{
    using L = frmRecievable::Line;
    // A cell's place in the list picks the member it is written to, so the order here is a
    // contract with every list of cells in these tests. The tenth place has no member and is
    // passed over, which is why oxygenLine puts an empty pair of braces there before its PSI flag.
    static const charges::ChargeField fields[] = {
        &L::department, &L::item,   &L::description, &L::quantity, &L::unitPrice,    &L::amount,      &L::location,
        &L::arCode,     &L::listPrice, nullptr,      &L::psiFlag,  &L::firstReading, &L::lastReading, &L::tank};
    // A list shorter than the table leaves the later fields of the line as they were, and cells
    // beyond the table are ignored. {"NS"} alone therefore sets just the department.
    for (int col = 0; col < cells.size() && col < int(std::size(fields)); ++col) {
        // Null and empty differ here: a null QString leaves the field, while an empty one is
        // written and blanks it. The test of a line without quantity depends on that and passes
        // QString("").
        if (fields[col] && !cells[col].isNull())
            form.lines().set(row, fields[col], cells[col]);
    }
}

// The base of the late-charge tests. It works as station 3MW and drives the search of discharged
// patients; the fixtures derived from it add the receivable form, then saving, then database
// faults.
class ReceivableTest : public ChargesTest
{
protected:
    ReceivableTest()
    {
        // The medical ward, whose earlier patients the demo discharged.
        modStart::StationID = QStringLiteral("3MW");
    }
    // The chosen stay reaches the form through these four globals. Left set, they would hand the
    // next test a patient it never chose.
    ~ReceivableTest() override
    {
        charges::ReceivableHospNum.clear();
        charges::ReceivableIDNum.clear();
        charges::ReceivableMembership.clear();
        charges::ReceivableADMType.clear();
    }

    /// The search as the patient list opens it, loaded (its opening search run).
    frmSearchRecievable &openSearch(bool dischargeMode)
    {
        // The mode has to be set before the window is shown, because the opening search runs as it
        // shows and the caption, the legend and the row colours follow the mode. Processing the
        // events lets that opening search finish before a test looks at the list.
        frmSearchRecievable &search = ui::form<frmSearchRecievable>();
        search.DischargeMode = dischargeMode;
        search.resize(1000, 560);
        search.show();
        QCoreApplication::processEvents();
        return search;
    }
    static int rowOf(const frmSearchRecievable &search, const QString &idNum)
    {
        // Row 0 holds the headings, so the scan starts at 1 and compares column 2, the admission
        // number, exactly as text. The -1 for a stay not listed is no usable row: callers first
        // assert that the result is at least 1 where a missing stay is possible.
        for (int row = 1; row < search.mshflexList->Rows(); ++row) {
            if (search.mshflexList->TextMatrix(row, 2) == idNum)
                return row;
        }
        return -1;
    }
    static void focus(QWidget *box)
    {
        // The event is sent straight to the box, so its handler runs whether or not the test's
        // window is the active one. The handler is what empties the other criteria.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &in);
    }
    void cashBasis(const QString &idNum)
    {
        // One cash-basis mark for the laboratory-type question the list asks. The stay is stored
        // as given, with or without the final "B" of a visit, and the colour test depends on the
        // two being told apart.
        db.insert(QStringLiteral("PATIENT_DATA..tbPatientCashBasis"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("RevenueID"), QStringLiteral("XR")},
                              {QStringLiteral("CashBasis"), 1}});
    }
};

TEST_F(ReceivableTest, OneCriterionAtATimeTypedAsTheBoxesTakeIt)
{
    frmSearchRecievable &search = openSearch(false);
    EXPECT_FALSE(search.cmdSearch->isEnabled()); // yet the opening search has listed the ward's stays
    EXPECT_GE(rowOf(search, QStringLiteral("2610411")), 1);

    struct Case
    {
        // An index into txtSearch: 0 takes the name, 1 the hospital number, 2 the admission
        // number. The kinds filter differently, so "ab3c" in box 0 arrives as "ABC" while "26b'"
        // in box 2 keeps its small letter and its digits.
        int box;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {0, QStringLiteral("ab3c"), QStringLiteral("ABC")},         // names: capitals, no digits
        {0, QStringLiteral("o'neil"), QStringLiteral("ONEIL")},     // the apostrophe never arrives
        {1, QStringLiteral("00316427"), QStringLiteral("00316427")},
        {2, QStringLiteral("26b'"), QStringLiteral("26b")},         // numbers as typed, less the apostrophe
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // All three boxes are filled first, so that the emptiness checked below can come only from
        // the focus handler and not from boxes that were blank to begin with.
        for (QLineEdit *box : search.txtSearch)
            box->setText(QStringLiteral("X"));
        focus(search.txtSearch[c.box]);
        for (int other = 0; other < 3; ++other) {
            if (other != c.box) {
                EXPECT_TRUE(search.txtSearch[other]->text().isEmpty()) << other;
            }
        }
        // The focused box keeps its "X", so it is emptied by hand before the typing. With no
        // criterion left the Search button must be off, and the first accepted character must turn
        // it on.
        search.txtSearch[c.box]->clear();
        EXPECT_FALSE(search.cmdSearch->isEnabled());
        // Real key events are needed here: setText would put the digits and the apostrophe into
        // the box without passing through the filter that the case is about.
        QTest::keyClicks(search.txtSearch[c.box], c.typed);
        EXPECT_EQ(search.txtSearch[c.box]->text(), c.shown);
        EXPECT_TRUE(search.cmdSearch->isEnabled());
    }

    // Enter searches by the one criterion; Enter in an empty box lists all.
    search.txtSearch[1]->setText(QStringLiteral("00316427"));
    focus(search.txtSearch[1]);
    QTest::keyClick(search.txtSearch[1], Qt::Key_Return);
    // The size of listed() is checked as well as the grid, because a grid with nothing found still
    // has a blank row and its row count alone cannot tell one stay from none.
    ASSERT_EQ(search.listed().size(), 1u);
    EXPECT_EQ(search.mshflexList->TextMatrix(1, 2), QStringLiteral("2610411"));
    EXPECT_EQ(search.mshflexList->TextMatrix(1, 3), QStringLiteral("ABERNATHY, LEONARD CHASE"));
    search.txtSearch[1]->clear();
    // The box is empty and the button off, yet Enter still searches, now without a criterion. More
    // than three rows show that the earlier hospital number was not kept as a hidden filter.
    QTest::keyClick(search.txtSearch[1], Qt::Key_Return);
    EXPECT_GT(search.listed().size(), 3u);

    // Nothing found: one blank row in a grid that opens nothing.
    search.txtSearch[2]->setText(QStringLiteral("9999999"));
    QTest::keyClick(search.txtSearch[2], Qt::Key_Return);
    // Two rows are the heading and one blank line, the smallest grid these lists show. The double
    // click below is called directly, past the disabled grid, to show that the handler itself
    // opens nothing from a blank row.
    EXPECT_EQ(search.mshflexList->Rows(), 2);
    EXPECT_FALSE(search.mshflexList->isEnabled());
    EXPECT_FALSE(search.ProgressBar1->isVisible());
    search.mshflexList_DblClick();
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ReceivableTest, NumbersThatReadAsDatesAreListedAsStored)
{
    // An admission and a hospital number of six digits read as dates
    // (2000-01-23, 2001-12-25) to a guess; the list shows them as stored.
    db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
              QVariantMap{{QStringLiteral("HospNum"), QStringLiteral("011225")}, {QStringLiteral("LastName"), QStringLiteral("DATELIKE")},
                          {QStringLiteral("FirstName"), QStringLiteral("ANA")}});
    // The stay has a leave date but no bill, so it belongs in both modes of the search. Its
    // morning and afternoon times let the listing show both halves of the twelve-hour clock:
    // 14:30:00 must come out as 02:30:00 PM.
    db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("000123")}, {QStringLiteral("HospNum"), QStringLiteral("011225")},
                          {QStringLiteral("RoomID"), QStringLiteral("309")}, {QStringLiteral("AdmDate"), QStringLiteral("2026-12-01 09:15:00")},
                          {QStringLiteral("DcrDate"), QStringLiteral("2026-12-05 14:30:00")}});
    // Both modes are tried because the number must survive in each: a value guessed to be a date
    // or a number would lose its leading zeros, turning 000123 into something rowOf cannot find.
    for (bool previous : {false, true}) {
        SCOPED_TRACE(previous ? "previous records" : "receivable entry");
        frmSearchRecievable &search = openSearch(previous);
        const int row = rowOf(search, QStringLiteral("000123"));
        ASSERT_GE(row, 1);
        EXPECT_EQ(search.mshflexList->TextMatrix(row, 1), QStringLiteral("011225"));
        EXPECT_EQ(search.mshflexList->TextMatrix(row, 4), QStringLiteral("12/01/2026 09:15:00 AM"));
        EXPECT_EQ(search.mshflexList->TextMatrix(row, 5), QStringLiteral("12/05/2026 02:30:00 PM"));
        // Column 6 is filled for a billed stay. It must stay empty here and not be filled from
        // another date of the row.
        EXPECT_TRUE(search.mshflexList->TextMatrix(row, 6).isEmpty());
        // The window is unloaded so that the next pass builds it again and runs its opening search
        // in the other mode.
        ui::unload<frmSearchRecievable>();
    }
}

// A name typed with "_" or "%" finds the names holding them, not every
// discharged patient of the ward.
TEST_F(ReceivableTest, WildcardsTypedInANameMatchOnlyThemselves)
{
    frmSearchRecievable &search = openSearch(true);
    // More than three stays must be listed before the wildcards are tried; otherwise the zeros
    // below could come from an empty ward instead of from names that hold no such character.
    ASSERT_GT(search.listed().size(), 3u);
    // In a SQL Server LIKE pattern "_" stands for one character, "%" for any run of them and "[A]"
    // for a set. Passed on unescaped, each of these would match names that do not contain the
    // typed text.
    for (const QString &typed : {QStringLiteral("_"), QStringLiteral("%"), QStringLiteral("A%"), QStringLiteral("[A]")}) {
        SCOPED_TRACE(typed.toStdString());
        search.txtSearch[0]->setText(typed);
        QTest::keyClick(search.txtSearch[0], Qt::Key_Return);
        EXPECT_EQ(search.listed().size(), 0u);
        EXPECT_EQ(search.mshflexList->Rows(), 2);
    }
    // The plain letter must still find somebody. It shows that the search by name works and that
    // the four empty answers were due to the characters typed.
    search.txtSearch[0]->setText(QStringLiteral("A"));
    QTest::keyClick(search.txtSearch[0], Qt::Key_Return);
    EXPECT_GE(search.listed().size(), 1u);
}

TEST_F(ReceivableTest, BilledRowsAreBlueAndUnbilledCashBasisRowsRed)
{
    // The billed stay on cash basis stays blue; an admission numbered as the
    // out-patient visit without its "B" must not colour the visit.
    cashBasis(QStringLiteral("2610420"));
    // The mark goes to 2600869 while the visit is 2600869B. A comparison by leading digits or by
    // number would take them for one stay and turn the visit red.
    cashBasis(QStringLiteral("2600869"));
    struct Case
    {
        const char *idNum;
        // Kept as a number and passed through colorFromNumber at the comparison, the same way for
        // the plain window text as for blue and red.
        qint64 color;
    };
    const Case cases[] = {
        {"2610420", ui::vbBlue},       // billed, cash basis all the same
        {"2610402", ui::vbBlue},       // billed and invoiced
        {"2610411", ui::vbRed},        // unbilled, on cash basis for the laboratory
        {"2610416", ui::vbWindowText}, // unbilled, on account
        {"2600869B", ui::vbWindowText} // the emergency-room visit, on account
    };
    frmSearchRecievable &search = openSearch(false);
    EXPECT_EQ(search.windowTitle(), QStringLiteral("Search Patient"));
    EXPECT_TRUE(search.Label1[2]->isVisible());
    EXPECT_TRUE(search.Shape2->isVisible());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        const int row = rowOf(search, QLatin1String(c.idNum));
        ASSERT_GE(row, 1);
        // The whole row takes the colour, so columns 1 to 6 are checked one by one; a colour set
        // on the first cell alone would pass a single check.
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(search.mshflexList->CellForeColor(row, col), ui::colorFromNumber(c.color)) << col;
    }
    // The visit on cash basis under its own number turns red. Billing is
    // asked once for each stay it has not billed, and only for those, the
    // questions sent to the server together: the list and one batch.
    cashBasis(QStringLiteral("2600869B"));
    // Both counters are read just before the click, so the window's own opening search is not in
    // the difference.
    const quint64 before = db.connection().statementCount();
    const quint64 tripsBefore = db.connection().roundTrips();
    search.cmdSearch_Click();
    quint64 unbilled = 0;
    // A blank column 6 marks a stay billing has not billed. With 3 such rows the search may send 1
    // + 3 = 4 statements, and still in 2 trips: the list, then all the questions in one batch.
    for (int row = 1; row < search.mshflexList->Rows(); ++row)
        unbilled += search.mshflexList->TextMatrix(row, 6).trimmed().isEmpty() ? 1 : 0;
    EXPECT_EQ(db.connection().statementCount() - before, 1 + unbilled);
    EXPECT_EQ(db.connection().roundTrips() - tripsBefore, 2u);
    // The row is looked up again because the search rebuilt the list; a row number from before the
    // click need not point at the same stay.
    EXPECT_EQ(search.mshflexList->CellForeColor(rowOf(search, QStringLiteral("2600869B")), 1),
              ui::colorFromNumber(ui::vbRed));

    // Previous records: no legend, no colours, its own caption.
    ui::unload<frmSearchRecievable>();
    frmSearchRecievable &previous = openSearch(true);
    EXPECT_EQ(previous.windowTitle(), QStringLiteral("Search Patient - Previous Records"));
    EXPECT_FALSE(previous.Label1[2]->isVisible());
    EXPECT_FALSE(previous.Shape1->isVisible());
    // One of these stays was red and the other blue in receivable mode. Equal colours here show
    // that neither the cash-basis answer nor the bill reaches the list of previous records.
    EXPECT_EQ(previous.mshflexList->CellForeColor(rowOf(previous, QStringLiteral("2610411")), 1),
              previous.mshflexList->CellForeColor(rowOf(previous, QStringLiteral("2610420")), 1));

    // The option's click empties and disables the list until the next search.
    previous.optPatientType[0]->click();
    EXPECT_EQ(previous.mshflexList->Rows(), 2);
    EXPECT_FALSE(previous.mshflexList->isEnabled());
    EXPECT_TRUE(previous.listed().empty());
}

// The hospital's server answers the cash-basis question through its
// procedure; where billing keeps the answer is its own affair. Here it keeps
// it in a table of its own, and the list reads no table behind the
// procedure's back.
TEST_F(ReceivableTest, CashBasisStaysAreColouredByTheHospitalsProcedureAlone)
{
    const QString procedure = QStringLiteral("STATION..sp_Nurse_Check_Patient_If_CashBasis");
    // The table has a shape of its own, with the stay as an integer and a class beside it, so a
    // list that looked for the answer in a table it knows could not read it.
    db.connection().runNative(QStringLiteral("CREATE TABLE \"BILLING.tbOwnCashBasis\" (\"Stay\" INTEGER, \"Class\" TEXT)"));
    {
        const testsupport::TestsOwnRows own;
        db.connection().runNative(QStringLiteral("INSERT INTO \"BILLING.tbOwnCashBasis\" VALUES (2610411, 'I'), (2610420, 'I'), "
                                                 "(2600869, 'O')"));
    }
    // SQLite's CAST takes the leading digits of a text, so '2600869B' becomes 2600869 and meets
    // the row of class 'O'. The class is the second argument, so the visit is found only if the
    // list asks for it as an out-patient.
    db::registerStandInProcedureSql(procedure, QStringLiteral("SELECT 1 AS CashBasis FROM \"BILLING.tbOwnCashBasis\" "
                                                              "WHERE \"Stay\" = CAST(?1 AS INTEGER) AND \"Class\" = ?2"));
    // The registration lives outside the database and would serve later tests too. A destructor
    // takes it back on each way out, also when an ASSERT below returns early.
    struct Unregister
    {
        QString name;
        ~Unregister() { db::unregisterStandInProcedure(name); }
    } unregister{procedure};
    // With the usual table gone, a direct read of it would fail and raise a message. The check
    // that no message was shown, after the window opens, therefore proves that the procedure alone
    // was asked.
    db.connection().runNative(QStringLiteral("DROP TABLE \"PATIENT_DATA.tbPatientCashBasis\""));

    const struct
    {
        const char *idNum;
        qint64 color;
    } cases[] = {
        {"2610411", ui::vbRed},        // unbilled, on cash basis
        {"2610420", ui::vbBlue},       // billed: blue, whatever billing answers
        {"2610416", ui::vbWindowText}, // unbilled, on account
        {"2600869B", ui::vbRed},       // the emergency-room visit, asked as an out-patient
    };
    frmSearchRecievable &search = openSearch(false);
    // Checked before the colours: an error while the list loads would otherwise look like a wrong
    // colour and hide its cause.
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idNum);
        const int row = rowOf(search, QLatin1String(c.idNum));
        ASSERT_GE(row, 1);
        EXPECT_EQ(search.mshflexList->CellForeColor(row, 1), ui::colorFromNumber(c.color));
    }
}

// A hospital's procedure that answers nothing at all (no result) for a stay
// on account cannot be read call by call from one batch: each stay is then
// asked on its own, and the colours are billing's all the same.
TEST_F(ReceivableTest, AProcedureAnsweringNoResultForSomeStaysIsAskedStayByStay)
{
    const QString procedure = QStringLiteral("STATION..sp_Nurse_Check_Patient_If_CashBasis");
    db::registerStandInProcedure(
        procedure,
        [](db::StandInSession &, const QVariantList &arguments) {
            if (arguments.value(0).toString() == QStringLiteral("2610411"))
                return db::Recordset({QStringLiteral("CashBasis")}, {{QVariant(1)}});
            return db::Recordset();
        },
        2);
    struct Unregister
    {
        QString name;
        ~Unregister() { db::unregisterStandInProcedure(name); }
    } unregister{procedure};
    frmSearchRecievable &search = openSearch(false);
    EXPECT_TRUE(script.shown().isEmpty()) << script.shown().first().text.toStdString();
    // One stay for which the procedure answers, one for which it gives no result, and one already
    // billed. The second must end in the plain colour and must not take the answer of a neighbour.
    const struct
    {
        const char *idNum;
        qint64 color;
    } cases[] = {{"2610411", ui::vbRed}, {"2610416", ui::vbWindowText}, {"2610402", ui::vbBlue}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idNum);
        const int row = rowOf(search, QLatin1String(c.idNum));
        ASSERT_GE(row, 1);
        EXPECT_EQ(search.mshflexList->CellForeColor(row, 1), ui::colorFromNumber(c.color));
    }
}

TEST_F(ReceivableTest, AChosenOpenAccountOpensPostChargesForIt)
{
    // The setting is written first and then loaded: modStart works from the values
    // LoadHospitalSettings read, not from the table. With it on, the HMO patient below is priced
    // at class H.
    setting(QStringLiteral("EnableNurseHMORate"), 1);
    modStart::LoadHospitalSettings();
    // The charge form is gone by the time the expectations run, so the handler copies what they
    // need while the dialog is open.
    struct Seen
    {
        QString caption, id, pno, patient, room, doctors, diet, dept;
        bool receivable = false;
        int departments = 0;
    };
    struct Case
    {
        const char *idNum;
        // Null for the visit, where neither the room class nor the admitting doctor is checked.
        // For the other two stays it is the class left in modStart::RoomClassID, by which their
        // items are priced.
        const char *roomClass;
        const char *account;
    };
    const Case cases[] = {
        {"2610411", "B", "PERSONAL"},       // the room's class
        {"2610416", "H", "HARBORLINE HMO"}, // an HMO patient where the hospital prices HMO rates
        {"2600869B", nullptr, "PERSONAL"},  // an emergency-room visit billing opened for late charges
    };
    frmSearchRecievable &search = openSearch(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        Seen seen;
        // Registered before the key is pressed, because the key handler opens the charge form as a
        // modal dialog and does not return until it has closed.
        script.onModal(QStringLiteral("frmCharge"), [&seen](QDialog &dialog) {
            auto &charges = static_cast<frmCharge &>(dialog);
            seen = {charges.windowTitle(), charges.txtId->text(), charges.txtPno->text(), charges.txtPatient->text(),
                    charges.txtRoom->text(),
                    charges.txtDoctor1->text() + QLatin1Char('|') + charges.txtDoctor2->text(),
                    charges.txtAdiet->text(), charges.deptCode(), charges.receivableMode(),
                    charges.lvwDepartments->itemCount()};
        });
        // The key handler takes the stay from the grid's current row, so the row is set first.
        // Enter on a row goes the same road as a double click does elsewhere in these tests.
        search.mshflexList->setRow(rowOf(search, QLatin1String(c.idNum)));
        int enter = Qt::Key_Return;
        search.mshflexList_KeyDown(enter, 0);
        EXPECT_EQ(seen.caption, QStringLiteral("RECEIVABLE UPDATE"));
        EXPECT_TRUE(seen.receivable);
        EXPECT_EQ(seen.id, QLatin1String(c.idNum));
        EXPECT_EQ(seen.dept, QStringLiteral("3MW"));
        EXPECT_GT(seen.departments, 0);
        EXPECT_FALSE(seen.patient.isEmpty());
        // The two doctors were joined with a bar, so a text that starts with the bar means that
        // the first doctor is missing, whatever the second box holds.
        if (c.roomClass) { // an admission, with its admitting doctor and room class
            EXPECT_FALSE(seen.doctors.startsWith(u'|'));
            EXPECT_EQ(modStart::RoomClassID, QLatin1String(c.roomClass));
        }
        EXPECT_EQ(modStart::PatientAccountName, QLatin1String(c.account));
        EXPECT_TRUE(modStart::AllowReportPrint);
        // The charge form must be unloaded after each stay. Left loaded, it could meet the next
        // stay with the header of this one.
        EXPECT_FALSE(ui::isLoaded<frmCharge>());
    }
    // Rows() counts the heading, hence the minus one. Three charge forms came and went, and the
    // grid still matches the stays held in listed().
    EXPECT_EQ(search.listed().size(), size_t(search.mshflexList->Rows() - 1)); // the list stays
}

TEST_F(ReceivableTest, AnInvoicedAccountOrAFailureHalfWayOpensNothing)
{
    // The search is built but never shown, so no opening search runs; OpenReceivableUpdate is
    // called directly with the two numbers and its checks are tested without a list.
    frmSearchRecievable search;
    // Invoiced: the two-line refusal, and no charge form.
    script.answer(ui::vbOK);
    search.OpenReceivableUpdate(QStringLiteral("2610402"), QStringLiteral("00260654"));
    // The shown messages add up through this test, 1, then 2, then 3. The exact count each time
    // also proves that no further question was asked along the way.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Record indicates that the Patient's Account was already been "
                                                     "invoiced. \r\n Please contact Accounts Receivable Section."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
    EXPECT_FALSE(ui::isLoaded<frmCharge>());

    // Billing opened an admission that the patient-search component cannot
    // read (numbered as an out-patient visit): refused before Post Charges
    // loads, for it would post to an empty header.
    db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("2610419B")},
                          {QStringLiteral("HospNum"), QStringLiteral("00316427")},
                          {QStringLiteral("LateCharges"), 1}});
    script.answer(ui::vbOK);
    // This stay has LateCharges set, so the check for an invoiced account lets it pass. What stops
    // it is the component's failure to read the admission.
    search.OpenReceivableUpdate(QStringLiteral("2610419B"), QStringLiteral("00316427"));
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].text,
              QStringLiteral("Admission number 2610419B cannot be found. No charges can be posted to it."));
    EXPECT_FALSE(ui::isLoaded<frmCharge>());

    // The departments cannot be read once the charge form is loaded: the
    // error is told and the half-prepared form does not stay behind.
    db.exec(QStringLiteral("DROP TABLE \"STATION.tbNurseChargingCodes\""));
    script.answer(ui::vbOK);
    // This stay passes both earlier checks, so the missing table is met after the charge form is
    // loaded. The form has to be unloaded on this road too, which the last line of the test
    // checks.
    search.OpenReceivableUpdate(QStringLiteral("2610411"), QStringLiteral("00316427"));
    ASSERT_EQ(script.shown().size(), 3);
    // The start of the text is the database's own error and may vary; the closing sentence is the
    // part that the program adds.
    EXPECT_TRUE(script.shown()[2].text.endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_FALSE(ui::isLoaded<frmCharge>());
}

TEST_F(ReceivableTest, PreviousRecordsOpenTheViewerWithTheChosenAdmission)
{
    struct Case
    {
        const char *idNum;
        const char *hospNum;
        const char *room;
        const char *account;
    };
    const Case cases[] = {
        {"2610411", "00316427", "309", "PERSONAL"},
        {"2610416", "00253645", "302", "HARBORLINE HMO"},
        {"2600869B", "00390432", "", "PERSONAL"},
    };
    // The viewer lists the stay's x-ray results as it shows.
    modStart::ResultsActivity = std::make_shared<clsResults>();
    // The viewer needs an admission of its own. The number held by the shared PatientSearch is
    // noted here and compared at the end, since the rest of the workspace goes on working with
    // that patient.
    const QString workspaceAdmission = modStart::PatientSearch->Admission().IDNumber();
    frmSearchRecievable &search = openSearch(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        QStringList seen;
        // The date is cut to three characters, month and slash, so the case depends on a date
        // being shown in that form and not on which day the demo data holds.
        script.onModal(QStringLiteral("frmDischargeViewing"), [&seen](QDialog &dialog) {
            auto &viewer = static_cast<frmDischargeViewing &>(dialog);
            seen = {viewer.windowTitle(), viewer.txtId->text(), viewer.txtPno->text(), viewer.txtRoom->text(),
                    viewer.txtPxAccount->text(), viewer.txtDateAdmitted->text().left(3)};
        });
        search.mshflexList->setRow(rowOf(search, QLatin1String(c.idNum)));
        search.mshflexList_DblClick();
        // The sixth text is compared with itself, which leaves the other five to be checked here;
        // the line after tests that it ends in a slash. The value(5) call gives an empty text if
        // the viewer never opened, so a missing viewer fails instead of crashing.
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Discharged Patients - Result Viewing and History"),
                                     QLatin1String(c.idNum), QLatin1String(c.hospNum), QLatin1String(c.room),
                                     QLatin1String(c.account), seen.value(5)}));
        EXPECT_TRUE(seen.value(5).endsWith(u'/'));
    }
    // The workspace's patient-search admission is not the viewer's.
    EXPECT_EQ(modStart::PatientSearch->Admission().IDNumber(), workspaceAdmission);
    // The results component is a shared pointer in modStart; it is dropped so that later tests do
    // not find one they did not set.
    modStart::ResultsActivity.reset();
}

// ---- The receivable update form.

class ReceivableFormTest : public ReceivableTest
{
protected:
    frmRecievable &openForm(const QString &idNum, const QString &hospNum)
    {
        // The form takes its patient from these two globals as it opens, so they are set before
        // ui::form builds it. An empty hospital number is allowed and gives the form without a
        // header.
        charges::ReceivableIDNum = idNum;
        charges::ReceivableHospNum = hospNum;
        frmRecievable &form = ui::form<frmRecievable>();
        form.show();
        QCoreApplication::processEvents();
        return form;
    }
    /// The discharged medical-ward patient of room 309 (class B).
    frmRecievable &openDischarged() { return openForm(QStringLiteral("2610411"), QStringLiteral("00316427")); }
    static void closeForm()
    {
        // Unloading alone may leave the widget waiting for its deferred deletion. Sending those
        // events now destroys it, so the next openForm starts with a new form and no old lines.
        testsupport::unloadBetweenCases<frmRecievable>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void enter(frmRecievable &form, const QString &text)
    {
        // setText replaces what the box holds and bypasses the filter for typed characters. Tests
        // about the filter use keyClicks instead; this helper is for the step that Enter starts.
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
    }
    /// The department, then the item: picked from the list where it does
    /// not start with a digit, typed where it does.
    void typeItem(frmRecievable &form, const QString &department, const QString &item, const QList<int> &answers = {},
                  const std::function<void()> &thenDialogs = {})
    {
        // The department goes first: Enter on it moves the cursor on to the item, and the lookup
        // of the item depends on the department of its line.
        enter(form, department);
        // An item that starts with a digit is typed as a code; one that starts with a letter is
        // picked from the list, opened by Enter on an empty box. "9999" is typed, "NS-DRESS" is
        // picked.
        const bool typed = !item.isEmpty() && item.at(0).isDigit();
        if (!typed)
            choose(item);
        // Dialogs that follow the pick list are scripted after it, and the answers to message
        // boxes after those, so the script stands in the order in which the step meets them.
        if (thenDialogs)
            thenDialogs();
        for (int button : answers)
            script.answer(button);
        enter(form, typed ? item : QString());
    }
    /// The cells a line shows (number to amount), then its location, AR
    /// code, list price and PSI flag.
    static QStringList cells(const frmRecievable &form, int row)
    {
        // Seven texts come from the grid, number to amount, and four from the line itself, eleven
        // in all. The location, AR code, list price and PSI flag are read from lines() because the
        // line keeps them beside the shown cells.
        QStringList texts;
        for (int col = frmRecievable::colNumber; col <= frmRecievable::colAmount; ++col)
            texts << form.mshflexEntry->TextMatrix(row, col);
        const frmRecievable::Line &line = form.lines().line(row);
        return texts << line.location << line.arCode << line.listPrice << line.psiFlag;
    }
    /// A line as the item step leaves it, the cursor on its column `col`.
    static void lineAt(frmRecievable &form, int row, const QStringList &cells, int col)
    {
        // The order matters: the line is filled, then the cursor placed, then EnterCell loads the
        // entry box from the cell beneath it. Without the last call the box could keep the text of
        // the cell it was on before.
        putLine(form, row, cells);
        form.mshflexEntry->setRow(row);
        form.mshflexEntry->setCol(col);
        form.mshflexEntry_EnterCell();
    }
};

// A nebulization is charged whole: the quantity box refuses the point of
// "1.5" where it is typed, red and in words, and Enter takes none of it;
// oxygen, charged by its readings, takes it.
TEST_F(ReceivableFormTest, AWholeUnitLineRefusesADecimalWhereItIsTyped)
{
    frmRecievable &form = openDischarged();
    // The two lines differ in department and price but start from the same quantity of 1, so the
    // different outcome of "1.5" comes from how each item is charged.
    const struct
    {
        QStringList line;
        const char *shown;
        bool marked;
    } cases[] = {
        {{"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160"}, "1", true},
        {{"OX", "OX-PIPE", "PIPE-IN OXYGEN PER PSI", "1", "2.5", "2.5"}, "1.5", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line[0].toStdString());
        lineAt(form, 1, c.line, frmRecievable::colQuantity);
        // The box has to be out on the quantity cell before keys are sent to it; hidden, it would
        // show nothing about what the nurse can type.
        ASSERT_TRUE(form.txtEntry->isVisibleTo(&form));
        QTest::keyClicks(form.txtEntry, QStringLiteral("1.5"));
        EXPECT_EQ(form.txtEntry->text(), QLatin1String(c.shown));
        // The field attached to the box holds the red mark and the message in words. Reading both
        // shows that the refusal is told beside the box and needs no message window.
        const ui::NumberField &typed = *ui::numberFieldOf(*form.txtEntry);
        EXPECT_EQ(typed.isMarked(), c.marked);
        if (c.marked) {
            EXPECT_EQ(typed.words(), QStringLiteral("Please enter the quantity as a whole number from 1 to 9,999."));
            // Enter on a marked box must neither open a message nor move the line: the quantity
            // cell still reads 1, the value from before the typing.
            QTest::keyClick(form.txtEntry, Qt::Key_Return);
            EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmRecievable::colQuantity), QStringLiteral("1"));
        }
        form.txtEntry->clear();
    }
    // The line goes back to an empty one through change(), the same store the form reads, before
    // the form is closed and the next test begins.
    form.lines().change(1, [](frmRecievable::Line &line) { line = {}; });
    closeForm();
}

TEST_F(ReceivableFormTest, TheHeaderShowsTheAdmissionOrTheVisit)
{
    struct Case
    {
        const char *idNum;
        const char *hospNum;
        bool saveEnabled;
        // Admitting, attending and second attending doctor; room; diagnosis.
        bool doctor1, doctor2, doctor3;
        const char *room;
        bool diagnosis;
        const char *roomClass;
    };
    // The first two rows are an admission of class B and a visit of class A. The third leaves the
    // hospital number empty, which turns Save off and loads no room class, so nothing can be
    // posted without a patient.
    const Case cases[] = {
        {"2610411", "00316427", true, true, true, true, "309", true, "B"},
        {"2600869B", "00390432", true, true, true, true, "ER/OPD", false, "A"},
        {"2610411", "", false, false, false, false, "", false, ""},     // one string missing: no header
        // A lower-case "b" takes the admission's road: no "ER/OPD", the
        // doctors and diagnosis as an admission shows them.
        {"2600869b", "00390432", true, false, true, true, "", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.idNum) + "/" + c.hospNum);
        // RoomClassID is global and would still hold the class of the pass before. Cleared here,
        // the empty class expected without a header proves that none was loaded.
        modStart::RoomClassID.clear();
        frmRecievable &form = openForm(QLatin1String(c.idNum), QLatin1String(c.hospNum));
        EXPECT_EQ(form.Command1[0]->isEnabled(), c.saveEnabled);
        EXPECT_EQ(!form.txtDoctor1->text().isEmpty(), c.doctor1);
        EXPECT_EQ(!form.txtDoctor2->text().isEmpty(), c.doctor2);
        EXPECT_EQ(!form.txtDoctor3->text().isEmpty(), c.doctor3);
        EXPECT_EQ(form.txtRoom->text(), QLatin1String(c.room));
        EXPECT_EQ(!form.txtDiagnosis->text().isEmpty(), c.diagnosis);
        EXPECT_EQ(modStart::RoomClassID, QLatin1String(c.roomClass));
        // Checked for the two cases with an admitting doctor; the case without a header has no
        // admission number to compare.
        if (c.doctor1) {
            EXPECT_EQ(form.patient().IdNum, QString::fromLatin1(c.idNum));
        }
        testsupport::unloadBetweenCases<frmRecievable>();
    }
    // The visit's first attending box names the doctor who saw him first.
    frmRecievable &visit = openForm(QStringLiteral("2600869B"), QStringLiteral("00390432"));
    // For a visit the first attending box repeats the admitting one, and the second attending box
    // names somebody else, so the three boxes are not all filled from one column.
    EXPECT_EQ(visit.txtDoctor2->text(), visit.txtDoctor1->text());
    EXPECT_NE(visit.txtDoctor3->text(), visit.txtDoctor1->text());
    EXPECT_TRUE(visit.txtBloodType->text().isEmpty());
    EXPECT_FALSE(visit.txtDateDischarged->text().isEmpty());
}

TEST_F(ReceivableFormTest, AWardsOwnFiveCharacterDepartmentIsTypedWhole)
{
    frmRecievable &form = openDischarged();
    // Six characters are typed and five arrive, in capitals. A limit of two, enough for codes such
    // as "NS", would cut a ward's own code short and find another department or none.
    QTest::keyClicks(form.txtEntry, QStringLiteral("em3mwx"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("EM3MW"));
    closeForm();
}

TEST_F(ReceivableFormTest, LinesAreAddedAndDeletedNumberedWithoutGaps)
{
    // The setting is written before the form opens, since the form goes by the hospital's settings
    // as it finds them then.
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    frmRecievable &form = openForm(QStringLiteral("2610411"), QStringLiteral("00316427"));
    ui::FlexGrid &grid = *form.mshflexEntry;
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(form.lblMessage->text(), QStringLiteral("Type the Charging Code..(See Department Codes for the list)"));
    EXPECT_EQ(form.txtEntry->maxLength(), charges::kDepartmentCodeLength);
    // Noted now to be compared after Ignore All, which resets the form: departments appended a
    // second time would double this count.
    const int departments = form.lvwDepartments->itemCount();
    EXPECT_GT(departments, 0);

    // The smallest line AddRow takes as complete in this test: department, item, description,
    // quantity, price and amount. The location and the later fields are left out and are not
    // needed for it.
    const auto fill = [&form](int row, const QString &description) {
        putLine(form, row, {QStringLiteral("LB"), QStringLiteral("L001"), description, QStringLiteral("1"),
                            QStringLiteral("420"), QStringLiteral("420")});
    };
    // An incomplete line adds nothing; a complete only line appends "2".
    putLine(form, 1, {QStringLiteral("LB")});
    form.AddRow(1);
    EXPECT_EQ(grid.Rows(), 2);
    fill(1, QStringLiteral("CBC"));
    form.AddRow(1);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("2"));
    // A complete line while the last is incomplete adds nothing.
    form.AddRow(1);
    EXPECT_EQ(grid.Rows(), 3);
    fill(2, QStringLiteral("FBS"));
    form.AddRow(2);
    fill(3, QStringLiteral("LIPID"));
    form.AddRow(3);
    // The heading, three filled lines and the blank fourth. The deletions below start from this
    // grid.
    ASSERT_EQ(grid.Rows(), 5);

    // A blank line cannot be deleted; a middle one goes after Yes, the rest renumbered.
    script.answer(ui::vbOK);
    form.DeleteRow(4);
    EXPECT_EQ(script.shown().last().text, QStringLiteral("Row cannot be deleted because there are no entries yet."));
    script.answer(ui::vbNo);
    // The row number is the line's own, counted from 1 below the heading. The question names the
    // line by its description, so the nurse sees which one would go.
    form.DeleteRow(2);
    EXPECT_EQ(script.shown().last().text, QStringLiteral("Are you sure to delete FBS?"));
    EXPECT_EQ(grid.Rows(), 5);
    script.answer(ui::vbYes);
    form.DeleteRow(2);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("LIPID"));
    for (int row = 1; row < grid.Rows(); ++row)
        EXPECT_EQ(grid.TextMatrix(row, 0), QString::number(row));

    // Ignore All, after its question: one empty line "1", the departments
    // listed once.
    script.answer(ui::vbYes);
    // Command1 is an array of buttons by index: 0 saves, 1 is Ignore All, 2 closes and 5 refreshes
    // the posted list in these tests.
    form.Command1[1]->click();
    EXPECT_EQ(script.shown().last().text, QStringLiteral("Entered items will be removed. Continue?"));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_TRUE(grid.TextMatrix(1, 3).isEmpty());
    // The reset must leave the list of departments at its first length; a reset that loaded them
    // again without clearing would show each one twice.
    EXPECT_EQ(form.lvwDepartments->itemCount(), departments);

    // The only line is emptied, keeping its number.
    fill(1, QStringLiteral("CBC"));
    script.answer(ui::vbYes);
    form.DeleteRow(1);
    // The grid is never without a line: deleting the last remaining one clears its cells and keeps
    // the row, since the entry box needs a cell to stand on.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_TRUE(grid.TextMatrix(1, 1).isEmpty());
}

// Ignore All, and a department changed under a keyed item, ask only over
// typed lines, Enter and No keeping them, Yes letting the step go on.
TEST_F(ReceivableFormTest, IgnoreAllAndAChangedDepartmentAskOverTypedLinesAndEnterKeepsThem)
{
    // The case tells the shared helper how to open the form, how to put in work and how to see
    // that it is still there. The helper then tries each step listed below, with and without typed
    // lines.
    const testsupport::LeaveCase<frmRecievable> lines{
        .open =
            [&](const std::function<void(frmRecievable &)> &step) {
                // The form is closed after each step inside the opener, so each try starts from a
                // new form and a line kept by one answer cannot reach the next.
                step(openDischarged());
                closeForm();
            },
        .type =
            [](frmRecievable &form) {
                putLine(form, 1, {QStringLiteral("NS"), QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING, SIMPLE"),
                                  QStringLiteral("1"), QStringLiteral("400"), QStringLiteral("400")});
            },
        .typingKept = [](frmRecievable &form) { return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("NS-DRESS"); },
        .question = frmRecievable_leaveQuestion(),
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmRecievable>(
        script, lines,
        {{"Ignore All", [](frmRecievable &form) { form.Command1[1]->click(); },
          QStringLiteral("Entered items will be removed. Continue?")},
         {"the department changed",
          [](frmRecievable &form) {
              form.mshflexEntry->setRow(1);
              form.mshflexEntry->setCol(1);
              form.mshflexEntry_EnterCell();
              enter(form, QStringLiteral("OX"));
          },
          QStringLiteral("This will remove WOUND DRESSING, SIMPLE.\r\n\r\nAre you sure you want to continue?")}});
    // No scripted answer may be left over: one that remains means that a question the case counted
    // on was never asked.
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(ReceivableFormTest, EnterKeysTheLineWithTheSharedChargeLineSteps)
{
    frmRecievable &form = openForm(QStringLiteral("2610411"), QStringLiteral("00316427"));
    ui::FlexGrid &grid = *form.mshflexEntry;
    // An unlisted department is refused and the cursor stays.
    script.answer(ui::vbOK);
    form.txtEntry->setText(QStringLiteral("XX"));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    // The refused text is in the cell, not thrown away, and the cursor is still on column 1. The
    // nurse can mend the code where she typed it.
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("XX"));
    EXPECT_EQ(grid.Col(), 1);
    ASSERT_FALSE(script.shown().isEmpty());
    // A listed one is taken and the cursor moves on to the item.
    form.txtEntry->setText(QStringLiteral("NS"));
    // Taking the department moves the cursor to column 2 and changes the prompt to the one for
    // services, so the message shows that the form knows which kind of item comes next.
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("NS"));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(form.lblMessage->text(),
              QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key"));
}

TEST_F(ReceivableFormTest, TheDepartmentSetsTheColumnsTheLineSkips)
{
    struct Case
    {
        const char *department;
        bool editAmount;
        // The columns that Enter, Home, End and the arrows pass over: 3 is the description, 5 the
        // unit price and 6 the amount. The description is in each list, since it comes with the
        // item.
        QList<int> skipped; // of columns 3, 5 and 6
    };
    const Case cases[] = {
        {"MD", false, {3, 6}},    // a doctor's fee keeps its unit price open
        {"MD", true, {3, 5}},
        {"NS", false, {3, 5, 6}}, // the price comes with the item
        {"NS", true, {3, 5}},     // the nurse types the amount
    };
    // Each case opens a form of its own after setting IsAllowEditAmount, as the setting is taken
    // when the form opens. Which of price and amount stays open depends on both the department and
    // this setting.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.department) + (c.editAmount ? " editing amounts" : ""));
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        hospitalInfo(QStringLiteral("IsAllowEditAmount"), c.editAmount ? 1 : 0);
        frmRecievable &form = openDischarged();
        enter(form, QLatin1String(c.department));
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(form.mshflexEntry->Col(), 2);
        QList<int> skipped;
        // Only these three columns are probed because they are the ones that can change; the
        // cursor checked above already shows that the item, column 2, is open.
        for (int col : {3, 5, 6}) {
            if (form.ExcemptCol(col))
                skipped << col;
        }
        EXPECT_EQ(skipped, c.skipped);
        closeForm();
    }

    // An unlisted code is refused and stays in its cell for the nurse to mend.
    frmRecievable &form = openDischarged();
    ui::FlexGrid &grid = *form.mshflexEntry;
    script.answer(ui::vbOK);
    enter(form, QStringLiteral("ZZ"));
    // Exactly one message, and it is checked by its words: the refusal must come before the lookup
    // of an item or a price could add another.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Department code does not exist.")});
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("ZZ"));
    EXPECT_EQ(grid.Col(), 1);

    // Changing the department of a started line asks first; No keeps it.
    lineAt(form, 1, {QStringLiteral("NS"), QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING, SIMPLE"),
                     QStringLiteral("1"), QStringLiteral("400"), QStringLiteral("400")},
           1);
    script.clearShown();
    // No is the first answer, so the line must be whole afterwards: the department is "NS" again
    // although "OX" was in the box when Enter was pressed.
    script.answer(ui::vbNo);
    enter(form, QStringLiteral("OX"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral(
                                     "This will remove WOUND DRESSING, SIMPLE.\r\n\r\nAre you sure you want to continue?")});
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("NS"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("NS-DRESS"));
    script.answer(ui::vbYes);
    // After No the box is loaded again from its cell, and then the same step is taken with Yes
    // waiting, so one line goes through both answers.
    form.mshflexEntry_EnterCell();
    enter(form, QStringLiteral("OX"));
    // With Yes the new department keeps only the line's number. Item, description, quantity,
    // prices, location, AR code and PSI flag are blank, so nothing of the removed service can be
    // charged under the new department.
    EXPECT_EQ(cells(form, 1), (QStringList{QStringLiteral("1"), QStringLiteral("OX"), {}, {}, {}, {}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(ReceivableFormTest, AnItemIsLookedUpByItsDepartmentAndPricedForThePatient)
{
    struct Case
    {
        const char *name;
        // Runs inside the case's own transaction and before the form opens, so a changed account,
        // nationality or setting is what the form reads for its patient.
        std::function<void()> arrange;
        bool showAmount;
        QString department, item;
        QList<int> answers;
        // Eleven texts in the order cells() gives them. The list price at the tenth place equals
        // the unit price in these cases; it is the floor for a price typed later.
        QStringList expected; // columns 0 to 9, PSI flag
        QStringList messages;
        int col; // the cursor's column afterwards
        std::function<void()> dialogs = {}; // after the pick list
    };
    // With a quantity of 1 the price stands three times: as unit price, as amount and as list
    // price. A service has no stock location, so that text is empty, while the AR code is filled.
    const auto service = [](const char *price) {
        return QStringList{QStringLiteral("1"), QStringLiteral("NS"), QStringLiteral("NS-DRESS"),
                           QStringLiteral("WOUND DRESSING, SIMPLE"), QStringLiteral("1"), QLatin1String(price),
                           QLatin1String(price), {}, QStringLiteral("1140-LATE-NS"), QLatin1String(price), {}};
    };
    // A doctor's line has neither a location nor an AR code. The fee takes the same three places
    // as the price of a service.
    const auto doctor = [](const char *code, const char *name, const char *fee) {
        return QStringList{QStringLiteral("1"), QStringLiteral("MD"), QLatin1String(code), QLatin1String(name),
                           QStringLiteral("1"), QLatin1String(fee), QLatin1String(fee), {}, {}, QLatin1String(fee), {}};
    };
    // Eleven blanks, the line's number among them: where prices are hidden and none can be found,
    // the whole line is emptied and the cursor goes back to column 1. An unknown code, by
    // contrast, keeps number and department and stays on column 2.
    const QStringList emptied(11);
    // The pharmacy's stock, charged late from the medical ward.
    const auto pharmacy = [this] {
        // Without this row the ward could not choose the pharmacy: the departments offered are
        // those listed for its station, 3MW here.
        db.insert(QStringLiteral("STATION..tbNurseChargingCodes"),
                  QVariantMap{{QStringLiteral("StationID"), QStringLiteral("3MW")},
                              {QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("SortOrder"), 9}});
    };
    // The message for an item without a price. It belongs to the hidden-price case alone; where
    // prices are shown the same item is accepted at 0 for the nurse to fill in.
    const QString zero = QStringLiteral("Record(s) indicate that the amount of the item is zero. \r\n"
                                        "Please contact EDP for further assistance.");
    // The service NS-DRESS costs 400 at class B and 420 at the HMO rate H; the international
    // patient pays 400 + 10% = 440. One item through three arrangements shows that the price
    // follows the patient and not the item alone.
    const QList<Case> cases{
        {"a service at the room's class B", {}, true, QStringLiteral("NS"), QStringLiteral("NS-DRESS"), {},
         service("400"), {}, 4},
        {"an HMO patient at rate H",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0001' WHERE IDNum = '2610411'"));
             setting(QStringLiteral("EnableNurseHMORate"), 1);
         },
         true, QStringLiteral("NS"), QStringLiteral("NS-DRESS"), {}, service("420"), {}, 4},
        {"an international patient pays a tenth more",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET Nationality = 'JAPANESE' WHERE HospNum = '00316427'"));
             setting(QStringLiteral("NurseAllowInternationalRate"), 1);
         },
         true, QStringLiteral("NS"), QStringLiteral("NS-DRESS"), {}, service("440"), {}, 4},
        {"a medicine of the pharmacy", pharmacy, true, QStringLiteral("PH"), QStringLiteral("PH-CEFT1G"), {},
         {QStringLiteral("1"), QStringLiteral("PH"), QStringLiteral("PH-CEFT1G"), QStringLiteral("CEFTRIAXONE 1 G VIAL"),
          QStringLiteral("1"), QStringLiteral("1250.5"), QStringLiteral("1250.5"), QStringLiteral("L01"),
          QStringLiteral("1140-LATE"), QStringLiteral("1250.5"), {}},
         {}, 4},
        {"an unknown code", pharmacy, true, QStringLiteral("PH"), QStringLiteral("9999"), {ui::vbOK},
         {QStringLiteral("1"), QStringLiteral("PH"), {}, {}, {}, {}, {}, {}, {}, {}, {}},
         {QStringLiteral("Code does not exist.")}, 2},
        {"a doctor without fees, by the room's class", {}, true, QStringLiteral("MD"), QStringLiteral("D0104"), {},
         doctor("D0104", "DELACROIX, SIMON", "1100"), {}, 4},
        {"a doctor's fee chosen from his fees", {}, true, QStringLiteral("MD"), QStringLiteral("D0101"), {},
         doctor("D0101", "ASHCROFT, MIRIAM", "2500"), {}, 4,
         [this] {
             // The second row of the doctor's fees is taken, not the one the picker may start on,
             // so the 2500 expected proves that the chosen fee reaches the line.
             script.onModal(QStringLiteral("frmDoctorsFee"), [](QDialog &dialog) {
                 auto &picker = static_cast<frmDoctorsFee &>(dialog);
                 picker.mshFlexDoctorsFee->setRow(2);
                 QTest::keyClick(picker.mshFlexDoctorsFee->view(), Qt::Key_Return);
             });
         }},
        {"a doctor without a fee where prices are hidden", {}, false, QStringLiteral("MD"), QStringLiteral("D0103"),
         {ui::vbOK}, emptied,
         {QStringLiteral("No Record(s) found in the Doctor's Fee table. \r\nPlease contact EDP for further assistance.")},
         1},
        {"a zero price where prices are hidden", {}, false, QStringLiteral("NS"), QStringLiteral("NS-SPEC"), {ui::vbOK},
         emptied, {zero}, 1},
        {"a zero price where prices are shown waits for one", {}, true, QStringLiteral("NS"), QStringLiteral("NS-SPEC"),
         {},
         {QStringLiteral("1"), QStringLiteral("NS"), QStringLiteral("NS-SPEC"), QStringLiteral("SPECIAL NURSING CARE"),
          QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), {}, QStringLiteral("1140-LATE-NS"),
          QStringLiteral("0"), {}},
         {}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // What a case arranges is taken back before the next. Without it the pharmacy would be
        // inserted twice, and the HMO account of one patient would still set the price in the case
        // after.
        testsupport::UndoTransaction undo(db.connection());
        hospitalInfo(QStringLiteral("IsShowAmount"), c.showAmount ? 1 : 0);
        if (c.arrange)
            c.arrange();
        frmRecievable &form = openDischarged();
        // Messages from opening the form are dropped here, so the comparison below covers the item
        // step alone.
        script.clearShown();
        typeItem(form, c.department, c.item, c.answers, c.dialogs);
        EXPECT_EQ(cells(form, 1), c.expected);
        EXPECT_EQ(script.messages(), c.messages);
        // The cursor tells how the step ended: 4, the quantity, after an accepted item, 2 after a
        // wrong code and 1 after an emptied line.
        EXPECT_EQ(form.mshflexEntry->Col(), c.col);
        closeForm();
    }
}

TEST_F(ReceivableFormTest, OxygenByPsiReadingsIsPricedByTheReadings)
{
    struct Case
    {
        const char *name;
        int computationType;
        int answer;
        // The PSI used up, which is the first reading less the last. The readings start at 2000,
        // so 150 is entered as a last reading of 1850.
        int consumed; // -1: no readings dialog; 0: closed unsaved
        const char *typed, *quantity, *amount, *flag;
    };
    // At a price of 1450: per PSI 150 x 1450 = 217500; per hundred 150 / 100 x 1450 = 2175. Forty
    // PSI would give 580 but are charged as one unit, 1450, while the quantity still says 40.
    const Case cases[] = {
        {"priced per PSI", 1, ui::vbYes, 150, "1", "150", "217500", "1"},
        {"per hundred PSI", 0, ui::vbYes, 150, "1", "150", "2175", "1"},
        {"under a hundred: one unit", 0, ui::vbYes, 40, "1", "40", "1450", "1"},
        {"no reading saved", 0, ui::vbYes, 0, "1", "1", "1450", "0"},
        {"not by PSI", 0, ui::vbNo, -1, "3", "3", "4350", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        hospitalInfo(QStringLiteral("PSIOxygenComputationType"), c.computationType);
        frmRecievable &form = openDischarged();
        // The line has its item and price and the cursor on column 4, the quantity, because it is
        // Enter on the quantity of an oxygen tank that asks about the PSI.
        lineAt(form, 1, {QStringLiteral("OX"), QStringLiteral("OX-TANK"), QStringLiteral("OXYGEN TANK"),
                         QStringLiteral("1"), QStringLiteral("1450"), QStringLiteral("1450"), {},
                         QStringLiteral("1140-LATE-OX"), QStringLiteral("1450")},
               4);
        script.clearShown();
        script.answer(c.answer);
        // The readings dialog is scripted only where one should open. After No none is expected,
        // and the typed 3 is charged as it stands: 3 x 1450 = 4350.
        if (c.consumed >= 0)
            script.onModal(QStringLiteral("frmPSIReading"), [c](QDialog &dialog) {
                auto &reading = static_cast<frmPSIReading &>(dialog);
                if (c.consumed == 0) {
                    // Closed without saving, the dialog leaves the typed quantity of 1 and sets
                    // the flag to "0", so the line is charged as plain oxygen.
                    reading.lblExit[0]->click();
                    return;
                }
                // The tank is given and validated before the readings, the order in which the
                // dialog is filled; the button at index 1 then saves.
                reading.txtTank->setText(QStringLiteral("707"));
                reading.ValidateTank();
                reading.txtInitialReading->setText(QStringLiteral("2000"));
                reading.txtLastReading->setText(QString::number(2000 - c.consumed));
                reading.lblExit[1]->click();
            });
        enter(form, QLatin1String(c.typed));
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Is this a PSI Oxygen?")});
        // The typed 1 is replaced by the PSI consumed when readings were saved, so the quantity on
        // the line is what the tank gave and not what was keyed.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QLatin1String(c.quantity));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 6), QLatin1String(c.amount));
        EXPECT_EQ(form.lines().line(1).psiFlag, QLatin1String(c.flag));
        closeForm();
    }
}

TEST_F(ReceivableFormTest, PricesAndAmountsAreHeldAtTheirFloors)
{
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    frmRecievable &form = openDischarged();
    ui::FlexGrid &grid = *form.mshflexEntry;
    // A line charged by PSI readings before it: its flag is its own, so the
    // doctor's line below still takes its typed price.
    lineAt(form, 1, {QStringLiteral("OX"), QStringLiteral("OX-TANK"), QStringLiteral("OXYGEN TANK"),
                     QStringLiteral("150"), QStringLiteral("1450"), QStringLiteral("2175"), {},
                     QStringLiteral("1140-LATE-OX"), QStringLiteral("1450"), {}, QStringLiteral("1")},
           1);
    // The oxygen line is complete, so AddRow gives it a successor, and the doctor's fee is keyed
    // on that second line with the flagged one above it.
    form.AddRow(1);
    ASSERT_EQ(grid.Rows(), 3);
    grid.setRow(2);
    typeItem(form, QStringLiteral("MD"), QStringLiteral("D0104"));
    ASSERT_EQ(grid.TextMatrix(2, 5), QStringLiteral("1100"));
    script.clearShown();
    grid.setCol(5);
    form.mshflexEntry_EnterCell();
    script.answer(ui::vbOK);
    // 1000 is below the fee of 1100 that came with the doctor. The price is refused, and both the
    // cell and the entry box show 1100 again with the cursor still on it.
    enter(form, QStringLiteral("1000"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Unit Price should be greater >= 1100")});
    EXPECT_EQ(grid.TextMatrix(2, 5), QStringLiteral("1100"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1100"));
    EXPECT_EQ(grid.Col(), 5);
    // A price above the floor is taken, and the amount follows at once: 1 x 1300 = 1300.
    enter(form, QStringLiteral("1300"));
    EXPECT_EQ(grid.TextMatrix(2, 5), QStringLiteral("1300"));
    EXPECT_EQ(grid.TextMatrix(2, 6), QStringLiteral("1300"));

    // The amount: above zero, and not below quantity times price once
    // rounded to the cent; a line without a price takes it from the amount.
    struct Case
    {
        const char *name;
        const char *price;
        const char *typed;
        QStringList messages;
        const char *amount, *unitPrice;
    };
    // Where the nurse types amounts, a service line skips its price for
    // its amount.
    modStart::IsAllowEditAmount = true;
    // The department is entered again because the skipped columns are worked out when a department
    // is taken. The flag was changed while the form was open, so the earlier choice for this line
    // would not know of it.
    lineAt(form, 2, {QStringLiteral("NS")}, 1);
    enter(form, QStringLiteral("NS"));
    EXPECT_TRUE(form.ExcemptCol(5));
    EXPECT_FALSE(form.ExcemptCol(6));
    // With quantity 2 and price 400 the floor is 800, so 799.99 is refused and 900 taken with the
    // price left at 400. Without a price the amount sets it: 500 / 2 = 250. The 800.001 is above
    // the floor and fails on its decimals.
    const Case cases[] = {
        {"zero", "400", "0", {QStringLiteral("Amount should be greater than zero(0).")}, "800", "400"},
        {"below quantity times price", "400", "799.99",
         {QStringLiteral("Total Amount should be greater than or equal to QTY * Unit Price.")}, "800", "400"},
        {"more than two decimals", "400", "800.001", {QStringLiteral("Please enter a valid amount.")}, "800", "400"},
        {"above it", "400", "900", {}, "900", "400"},
        {"no price: the amount sets it", "0", "500", {}, "500", "250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The line is put back to 2 x price and 800 before each case, so a refused amount must
        // show 800 again and an accepted one cannot change the next case.
        lineAt(form, 2, {QStringLiteral("NS"), QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING, SIMPLE"),
                         QStringLiteral("2"), QLatin1String(c.price), QStringLiteral("800"), {},
                         QStringLiteral("1140-LATE-NS"), QLatin1String(c.price)},
               6);
        script.clearShown();
        // One OK is scripted only where a message is expected; a case that should pass in silence
        // would otherwise leave an answer waiting for a later box.
        if (!c.messages.isEmpty())
            script.answer(ui::vbOK);
        enter(form, QLatin1String(c.typed));
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(grid.TextMatrix(2, 6), QLatin1String(c.amount));
        EXPECT_EQ(grid.TextMatrix(2, 5), QLatin1String(c.unitPrice));
    }
    // The flag is global and no transaction covers it, so it is set back by hand.
    modStart::IsAllowEditAmount = false;
}

TEST_F(ReceivableFormTest, TheSameItemOnTheLastLineIsFoundAndAFailedLookupLeavesTheLine)
{
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    frmRecievable &form = openDischarged();
    ui::FlexGrid &grid = *form.mshflexEntry;
    // The grid is widened by hand to two lines, so the last can be filled while the first is still
    // empty. The search for a repeated item must look at lines below the cursor as well as above
    // it.
    grid.setRows(3);
    lineAt(form, 2, {QStringLiteral("NS"), QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING, SIMPLE"),
                     QStringLiteral("1"), QStringLiteral("400"), QStringLiteral("400")},
           1);
    grid.setRow(1);
    form.mshflexEntry_EnterCell();
    typeItem(form, QStringLiteral("NS"), QStringLiteral("NS-DRESS"), {ui::vbOK});
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Can't charge the same Service.")});
    EXPECT_TRUE(grid.TextMatrix(1, 3).isEmpty());
    // The two calls ask the check directly: an item that is on a line is found, and one that is on
    // none is not.
    EXPECT_TRUE(form.Check_Code(QStringLiteral("NS-DRESS")));
    EXPECT_FALSE(form.Check_Code(QStringLiteral("NS-NEB")));

    // A lookup that fails mid-step is reported, the line as before Enter.
    db.connection().runNative(QStringLiteral("ALTER TABLE \"BUILD_FILE.tbCoARCode\" RENAME TO \"tbCoARCode_gone\""));
    script.clearShown();
    // The item is a valid one that no line holds, so neither the wrong-code check nor the
    // duplicate check can stop it. The step gets as far as the AR code, whose table has been
    // renamed.
    choose(QStringLiteral("NS-NEB"));
    script.answer(ui::vbOK);
    enter(form, QString());
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().first().endsWith(QStringLiteral("Please notify your IT department.")))
        << script.messages().first().toStdString();
    // Only number and department remain, as before Enter. Price and description had been looked up
    // by then but must not stay on the line without the rest.
    EXPECT_EQ(cells(form, 1), (QStringList{QStringLiteral("1"), QStringLiteral("NS"), {}, {}, {}, {}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(grid.Col(), 2);
    db.connection().runNative(QStringLiteral("ALTER TABLE \"tbCoARCode_gone\" RENAME TO \"BUILD_FILE.tbCoARCode\""));
}

TEST_F(ReceivableFormTest, AMedicineKeyedTwiceLosesOnlyItsDescriptionAndAPickedOneMeetsTheFormularyFirst)
{
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    // The ward has to list the pharmacy among its departments before a medicine can be keyed from
    // it.
    db.insert(QStringLiteral("STATION..tbNurseChargingCodes"),
              QVariantMap{{QStringLiteral("StationID"), QStringLiteral("3MW")},
                          {QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("SortOrder"), 9}});
    const QString same = QStringLiteral("Can't charge the same Medicine/Supply.");
    const QString offFormulary = QStringLiteral("Item is not under PNF list. Would you like to continue?");
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QList<int> answers;
        QStringList messages;
    };
    // The cases are not undone between passes and their order matters: the third arranges nothing
    // and relies on the settings and the patient's membership that the second put in place. Moved
    // to the front, it would meet no formulary question.
    const QList<Case> cases{
        {"the duplicate", {}, {ui::vbOK}, {same}},
        // A PhilHealth member's medicine off the formulary: the question
        // comes first for a picked item, and the duplicate is told after it.
        {"the formulary question first",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster2 SET Philhealth = '1' WHERE HospNum = '00316427'"));
             // CheckPNF on and NoPNFByPass at 0 give the form that asks and lets the nurse go on.
             // The item's own PNF of 0 is what takes it off the list.
             setting(QStringLiteral("CheckPNF"), 1);
             setting(QStringLiteral("NoPNFByPass"), 0);
             db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET PNF = 0 WHERE ItemID = 'PH-CEFT1G'"));
         },
         {ui::vbYes, ui::vbOK}, {offFormulary, same}},
        {"the formulary declined", {},  {ui::vbNo}, {offFormulary}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange)
            c.arrange();
        frmRecievable &form = openDischarged();
        ui::FlexGrid &grid = *form.mshflexEntry;
        grid.setRows(3);
        lineAt(form, 1, {"PH", "PH-CEFT1G", "CEFTRIAXONE 1 G VIAL", "1", "1250.5", "1250.5", "L01", "1140-LATE", "1250.5"}, 1);
        // The nurse goes back to the second line's item and keys the first's.
        lineAt(form, 2, {"PH", "PH-PARA5", "PARACETAMOL 500 MG TABLET", "3", "5.5", "16.5", "L01", "1140-LATE", "5.5"}, 2);
        script.clearShown();
        // The item is scripted as a pick from the list, and Enter goes to an empty box. The
        // answers follow in the order of the questions: the formulary, then the duplicate.
        choose(QStringLiteral("PH-CEFT1G"));
        for (int answer : c.answers)
            script.answer(answer);
        enter(form, QString());
        EXPECT_EQ(script.messages(), c.messages);
        // The last message decides what is expected: a duplicate blanks the description, while
        // declining the formulary question leaves the line whole.
        const bool duplicate = c.messages.last() == same;
        // The seven texts from department to location, without the number. Item, quantity, prices
        // and location of the old medicine stay in both outcomes; with its description blank the
        // line must be keyed again before it counts.
        EXPECT_EQ(cells(form, 2).mid(1, 7),
                  (QStringList{"PH", "PH-PARA5", duplicate ? QString() : QStringLiteral("PARACETAMOL 500 MG TABLET"), "3",
                               "5.5", "16.5", "L01"}));
        // The box still shows the code that was picked and the cursor has not moved, so the nurse
        // can replace the code and press Enter once more.
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("PH-CEFT1G"));
        EXPECT_EQ(grid.Row(), 2);
        EXPECT_EQ(grid.Col(), 2);
        closeForm();
    }
}

TEST_F(ReceivableFormTest, HomeEndAndTheArrowsPassOverTheSkippedColumns)
{
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    frmRecievable &form = openDischarged();
    ui::FlexGrid &grid = *form.mshflexEntry;
    lineAt(form, 1, {QStringLiteral("NS")}, 1);
    // Enter on the department is what fixes the skipped columns. The full line is put in after it,
    // with the cursor on the quantity where the keys begin.
    enter(form, QStringLiteral("NS")); // skips 3, 5 and 6
    lineAt(form, 1, {QStringLiteral("NS"), QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING, SIMPLE"),
                     QStringLiteral("1"), QStringLiteral("400"), QStringLiteral("400"), {},
                     QStringLiteral("1140-LATE-NS"), QStringLiteral("400")},
           4);
    struct Step
    {
        Qt::Key key;
        int row, col;
    };
    const Step steps[] = {
        {Qt::Key_Home, 1, 2}, {Qt::Key_Home, 1, 1}, {Qt::Key_Home, 1, 1}, // no column before the department
        {Qt::Key_End, 1, 2},  {Qt::Key_End, 1, 4},  {Qt::Key_End, 1, 4},  // the price and amount are skipped
        // Leaving the complete line gave it its successor.
        {Qt::Key_Up, 1, 4},   {Qt::Key_Down, 2, 4}, {Qt::Key_Down, 2, 4}, {Qt::Key_Up, 1, 4},
    };
    // The steps form one chain: each starts where the one before ended, so they cannot be
    // reordered or tried singly. After each, the box must show the text of the cell under the
    // cursor, or the next Enter would write a stale value.
    for (const Step &step : steps) {
        SCOPED_TRACE(int(step.key));
        QTest::keyClick(form.txtEntry, step.key);
        EXPECT_EQ(grid.Row(), step.row);
        EXPECT_EQ(grid.Col(), step.col);
        EXPECT_EQ(form.txtEntry->text(), grid.Text());
    }
    // The third row came from the arrow keys and not from Enter, and it has its number. The
    // quantity taken below must not add another.
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("2"));
    // The quantity ends the line: the cursor goes to the next line's
    // department.
    enter(form, QStringLiteral("2"));
    // 2 x 400 = 800: the amount is worked out again from the quantity just entered, before the
    // cursor leaves the line.
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("800"));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ReceivableFormTest, AnOutPatientVisitIsPricedByItsOwnClass)
{
    // LANGFORD's emergency visit is of class A: a doctor without fees is
    // charged at the visit's class, a service at its rate A.
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    frmRecievable &form = openForm(QStringLiteral("2600869B"), QStringLiteral("00390432"));
    ui::FlexGrid &grid = *form.mshflexEntry;
    typeItem(form, QStringLiteral("MD"), QStringLiteral("D0104"));
    // The same doctor is charged 1100 for the class B stay in the tests above, so 1400 shows that
    // the class of the visit was used.
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("1400"));
    grid.setCol(1);
    // The cursor goes back to the department and the box is loaded from it, since the line already
    // holds a doctor and taking a new department must first ask.
    form.mshflexEntry_EnterCell();
    script.answer(ui::vbYes);
    enter(form, QStringLiteral("NS")); // the doctor's line becomes a service's
    // The item is scripted after the department has been taken, because the list offered for the
    // pick is that of the new department.
    choose(QStringLiteral("NS-DRESS"));
    enter(form, QString());
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("This will remove DELACROIX, SIMON.\r\n\r\nAre you sure you want to continue?")});
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("NS-DRESS"));
    // 450 is the service's rate for class A; the class B stay pays 400 for the same dressing.
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("450"));
    EXPECT_EQ(form.lines().line(1).arCode, QStringLiteral("1140-LATE-NS"));
}

// ---- Saving late charges, the posted list, its reprint and cancellation.

const QString kVerify = QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the "
                                       "Department Code and the Item Code of the Procedure/Item.\n\r"
                                       "Do you want to proceed in saving this charge(s)?");
const QString kBlank = QStringLiteral("Can't save a blank data. Please enter charges first.");

class ReceivableSaveTest : public ReceivableFormTest
{
protected:
    ReceivableSaveTest()
    {
        // Amounts are shown, no slip is printed and no supervisor is asked unless a test turns
        // that on. Each of the last two would open a further dialog during a save or a
        // cancellation, and a test that did not script it would stop there.
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 0);
        hospitalInfo(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 0);
    }
    static inline const QString kStay = QStringLiteral("2610411");

    // A medicine has a stock location, L01, so a save writes it to the stock card; the service
    // line leaves the location empty and goes to the daily bill. 2 x 12 = 24 keeps the amount at
    // its floor.
    static QStringList stockLine() { return {"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "2", "12", "24", "L01", "1150-PH", "12"}; }
    static QStringList serviceLine() { return {"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160", "", "1150-NS", "160"}; }
    static QStringList oxygenLine()
    {
        // The readings agree with the quantity: 2000 - 1750 = 250 PSI at 2.5 is 625. The null
        // before the flag fills the unused tenth place.
        return {"OX", "OX-PIPE", "PIPE-IN OXYGEN PER PSI", "250", "2.5", "625", "", "1150-OX", "2.5", {}, "1", "2000", "1750", "T-09"};
    }
    /// The grid holding `lines`, and one blank line after them.
    static void fill(frmRecievable &form, const QList<QStringList> &lines)
    {
        // Two rows more than the lines: the heading and a blank line at the end, which is how the
        // grid stands after AddRow. An empty list gives a grid with one blank line.
        form.mshflexEntry->setRows(lines.size() + 2);
        for (int i = 0; i < lines.size(); ++i)
            putLine(form, i + 1, lines[i]);
    }
    /// Save, confirmed and signed by the charge nurse 10019; `more`
    /// answers what follows.
    void save(frmRecievable &form, const QList<int> &more = {})
    {
        // The answers stand in the order a save asks for them: Yes to the question, the nurse's
        // signature, then whatever the caller adds. They must be in place before the click, which
        // runs the whole save.
        script.answer(ui::vbYes);
        validateAs(QStringLiteral("10019"));
        for (int button : more)
            script.answer(button);
        form.Command1[0]->click();
    }
    /// Every row a save or a cancellation writes for the stay.
    int written()
    {
        // One sum over seven tables, so that a single comparison shows a write in any of them. The
        // last term counts the stay once its LateCharges is 0; a change of that mark is an update
        // and would show in no count of added rows.
        return db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ?"), {kStay})
               + db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum = ?"), {kStay})
               + db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND ReferenceNum IS NOT NULL"), {kStay})
               + db.count(QStringLiteral("STATION..tbOxygenMonitoring"), QStringLiteral("IDNum = ?"), {kStay})
               + db.count(QStringLiteral("STATION..tbNurseChargePrint"))
               + db.count(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("IDNum = ?"), {kStay})
               + db.count(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ? AND LateCharges = 0"), {kStay});
    }
    QVariant counter()
    {
        // Late charges are numbered from the hospital's counter.
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseChargeSlip"));
        // A null when the counter row is gone, so that the case without a counter can compare
        // before and after like the rest.
        return rows.eof() ? QVariant() : rows.field(QStringLiteral("ChargeSlip"));
    }
    /// The stay with the three lines posted under C50001N, the form open
    /// with its list loaded.
    frmRecievable &posted()
    {
        // The list is loaded by the save itself. The messages of that save are dropped, so a test
        // starts with an empty record.
        frmRecievable &form = openDischarged();
        fill(form, {stockLine(), serviceLine(), oxygenLine()});
        save(form);
        script.clearShown();
        return form;
    }
    // Finds the charge itself and not its cancellation: a counter-line holds the same item with a
    // quantity that starts with a minus. The column is read from the first line below the heading,
    // so index i stands for row i + 1; -1 means not listed.
    static int listed(const frmRecievable &form, const QString &item)
    {
        const QStringList items = column(*form.mshflexList, 2);
        for (int i = 0; i < items.size(); ++i) {
            if (items[i] == item && !form.mshflexList->TextMatrix(i + 1, 4).startsWith(u'-'))
                return i + 1;
        }
        return -1;
    }
    /// The next report viewer writes its report to a PDF and gives its text.
    void viewer(QString *text, QString *caption)
    {
        // The report is written out while the dialog is still open, since modStart::Report is what
        // the viewer shows. The two pointers are filled when the dialog appears, so the caller's
        // texts must live until then.
        script.onModal(QStringLiteral("frmReportViewer"), [this, text, caption](QDialog &dialog) {
            *caption = dialog.windowTitle();
            const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
            report::writePdf(*modStart::Report, pdf);
            *text = pdfText(pdf);
            dialog.close();
        });
    }
    QTemporaryDir dir;
};

// Charges typed and not saved go only when the nurse agrees: Close confirms
// even an untouched entry, Escape and the window's X ask only when charges
// would be lost, and a saved entry leaves nothing to lose.
TEST_F(ReceivableSaveTest, EveryWayOutAsksOnceBeforeTypedChargesGo)
{
    const QString question = QStringLiteral("Are you sure you want to leave Receivable Entry?");
    // The confirmation is the same sentence as the question: Close says it also over an untouched
    // form, while Escape and the window's X say it when typed lines would be lost.
    const testsupport::LeaveCase<frmRecievable> entry{
        .open =
            [&](const std::function<void(frmRecievable &)> &step) {
                step(openDischarged());
                closeForm();
            },
        .type = [](frmRecievable &form) { fill(form, {serviceLine()}); },
        .typingKept = [](frmRecievable &form) { return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("NS-NEB"); },
        .question = question,
        .confirmation = question,
    };
    // Three ways out share one case. Escape is sent to the grid, where the nurse's cursor is, and
    // not to the window.
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmRecievable>(
        script, entry,
        {testsupport::closeButton<frmRecievable>([](frmRecievable &form) { return form.Command1[2]; }),
         testsupport::escapeIn<frmRecievable>([](frmRecievable &form) { return static_cast<QWidget *>(form.mshflexEntry); }),
         testsupport::windowX<frmRecievable>()});
    // Leaving, with either answer, must not save: no table that a save touches has a row for the
    // stay.
    EXPECT_EQ(written(), 0);
}

TEST_F(ReceivableSaveTest, TheChecksRefuseInOrderAndWriteNothing)
{
    const QString unsigned_ = QStringLiteral("Selected charge(s) will not be saved. \r\nAre you sure you want to save this Charge(s)?");
    struct Case
    {
        const char *name;
        QList<QStringList> lines;
        std::function<void()> arrange;
        std::function<void()> answers;
        QStringList messages;
        QString lastTitle;
    };
    // An empty text and not a null one, because putLine leaves a field alone for a null; the
    // quantity has to be blanked in a line that is otherwise complete.
    QStringList noQuantity = stockLine();
    noQuantity[3] = QString(""); // described, no quantity
    // The cases follow the order of the checks: what the lines hold, the question, the credit line
    // or the signature, the account, and last the counter. The messages of a case therefore list
    // each step it passed before the one that refused.
    const QList<Case> cases{
        {"a blank grid", {}, {}, [this] { script.answer(ui::vbOK); }, {kBlank}, QStringLiteral("Notification")},
        {"a described line without quantity", {serviceLine(), noQuantity}, {}, [this] { script.answer(ui::vbOK); },
         {QStringLiteral("Please enter quantity to request for AMOXICILLIN 500 MG CAPSULE.")}, QStringLiteral("Notification")},
        {"lines without descriptions", {{"NS"}, {"PH"}}, {}, [this] { script.answer(ui::vbOK); }, {kBlank},
         QStringLiteral("Notification")},
        {"a line without its amount", {{"NS", "NS-NEB", "NEBULIZATION", "1", "0", "0"}}, {}, [this] { script.answer(ui::vbOK); },
         {QStringLiteral("Please enter the amount of row 1 as an amount from 0 to 99,999,999.99 with at most two decimals.")},
         QStringLiteral("Notification")},
        {"No to the question", {serviceLine()}, {}, [this] { script.answer(ui::vbNo); }, {kVerify},
         QStringLiteral("Important Message")},
        {"the signature abandoned", {serviceLine()}, {},
         [this] {
             script.answer(ui::vbYes);
             validateAs(QString());
             script.answer(ui::vbNo);
         },
         {kVerify, unsigned_}, QStringLiteral("Confirmation")},
        {"beyond the credit line where the hospital checks it", {serviceLine()},
         [this] {
             // The service costs 160 against a remaining credit of 100. The parameters are loaded
             // again because the credit limit is taken from them and not from the table at each
             // save.
             creditLeaving(kStay, 100);
             modStart::Parameters().LoadParameters();
         },
         [this] {
             script.answer(ui::vbYes);
             script.answer(ui::vbOK);
         },
         {kVerify, QStringLiteral("Credit amount not enough. Remaining credit balance is 100.")}, QStringLiteral("Notification")},
        {"the account invoiced meanwhile", {serviceLine()},
         [this] { db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 0 WHERE IDNum = ?"), {kStay}); },
         [this] {
             script.answer(ui::vbYes);
             validateAs(QStringLiteral("10019"));
             script.answer(ui::vbOK);
         },
         {kVerify, QStringLiteral("Record indicates that the Patient's Account was already been invoiced. \r\n Please "
                                  "contact Accounts Receivable Section.")},
         QStringLiteral("Notification")},
        {"no counter row", {serviceLine()},
         [this] { db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargeSlip")); },
         [this] {
             script.answer(ui::vbYes);
             validateAs(QStringLiteral("10019"));
             script.answer(ui::vbOK);
         },
         {kVerify, QStringLiteral("No chargeslip sequence number set for Station 3MW.")}, QStringLiteral("Notification")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        frmRecievable &form = openDischarged();
        fill(form, c.lines);
        if (c.lines.isEmpty())
            form.mshflexEntry->setRows(2);
        // Arranged after the form is open and filled: an account invoiced or a counter removed
        // meanwhile is met by the save, not by the opening.
        if (c.arrange)
            c.arrange();
        // Counted after the arrangement, which can itself change the sum: the invoiced case sets
        // LateCharges to 0 and so adds one before the save begins.
        const int before = written();
        const QVariant number = counter();
        const QStringList descriptions = column(*form.mshflexEntry, 3);
        c.answers();
        form.Command1[0]->click();
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(script.shown().last().title, c.lastTitle);
        EXPECT_EQ(written(), before);
        EXPECT_EQ(counter(), number);
        // The descriptions must be as they were before the click, so a refused save leaves the
        // nurse her lines to correct.
        EXPECT_EQ(column(*form.mshflexEntry, 3), descriptions);
        closeForm();
        script.clearShown();
    }
}

// A number that reached its cell without the entry's checks is refused at
// the save with the entry's own message, before anything is written.
TEST_F(ReceivableSaveTest, EveryNumberIsCheckedAgainBeforeTheFirstWrite)
{
    // Twenty digits are more than a 64-bit integer holds, so a check that converted first and
    // compared later could overflow; the value must be refused as too large.
    const QString twenty = QStringLiteral("99999999999999999999");
    const QStringList bad{QStringLiteral("abc"), QStringLiteral("1e12"), twenty, QStringLiteral("-3")};
    // The message depends on the cell as well as the value. In the quantity "1e12" is told to be a
    // whole number, while "abc" and "-3" are told to be above zero; in a price or amount those
    // three are all "not valid".
    const auto expected = [&](int col, const QString &value) -> QString {
        if (col == frmRecievable::colQuantity) {
            if (value == twenty)
                return QStringLiteral("Quantity should not be more than 9,999.");
            return value == QLatin1String("1e12") ? QStringLiteral("You are only allowed to enter whole number for quantity.")
                                                  : QStringLiteral("Quantity should be greater than zero(0).");
        }
        // A price or amount that is no number is named by its box, never
        // taken for a blank grid.
        const QString what = col == frmRecievable::colUnitPrice ? QStringLiteral("unit price") : QStringLiteral("amount");
        return value == twenty ? QStringLiteral("The ") + what + QStringLiteral(" should not be more than 99,999,999.99.")
                               : QStringLiteral("Please enter a valid ") + what + u'.';
    };
    for (const int col : {int(frmRecievable::colQuantity), int(frmRecievable::colUnitPrice), int(frmRecievable::colAmount)}) {
        for (const QString &value : bad) {
            SCOPED_TRACE(testing::Message() << "col " << col << " " << value.toStdString());
            frmRecievable &form = openDischarged();
            QStringList line = serviceLine();
            // The grid's columns count from the line number at 0, the list of cells from the
            // department at 0, hence the minus one: column 4, the quantity, is index 3.
            line[col - 1] = value;
            fill(form, {line});
            const int before = written();
            const QVariant number = counter();
            // A single OK is scripted and one message expected, so the refusal comes before the
            // question whether to save.
            script.answer(ui::vbOK);
            form.Command1[0]->click();
            EXPECT_EQ(script.messages(), QStringList{expected(col, value)});
            EXPECT_EQ(written(), before);
            EXPECT_EQ(counter(), number);
            closeForm();
            script.clearShown();
        }
    }
}

TEST_F(ReceivableSaveTest, ARefusedQuantityStopsTheSaveAndWritesNothing)
{
    // The quantity put in the second line past its typing, the nurse
    // elsewhere: the save is the last to read it.
    for (const char *quantity : {"1/2", "1e2", "12abc", "0"}) {
        SCOPED_TRACE(quantity);
        frmRecievable &form = openDischarged();
        QStringList bad = serviceLine();
        bad[3] = QLatin1String(quantity);
        fill(form, {stockLine(), bad});
        form.mshflexEntry->setRow(1);
        form.mshflexEntry->setCol(1);
        const int before = written();
        const QVariant number = counter();
        script.answer(ui::vbOK);
        form.Command1[0]->click();
        ASSERT_EQ(script.messages().size(), 1);
        const QString said = script.messages().front();
        EXPECT_TRUE(testsupport::refusesQuantityOfRow(said, 2))
            << said.toStdString();
        // The nurse is put on the line refused.
        EXPECT_EQ(form.mshflexEntry->Row(), 2);
        EXPECT_EQ(written(), before);
        EXPECT_EQ(counter(), number);
        closeForm();
        script.clearShown();
    }
}

// Another station's charge between her checks and her Save, played on the
// database as she signs, after her lines passed their checks: the save
// reads each limit again under its lock and refuses in the words of the
// check Post Charges says, the number as it now stands; nothing is written,
// no number taken, her lines stay for Save. Nobody else charging, the same
// limits let her save through.
TEST_F(ReceivableSaveTest, ALimitCrossedByAnotherStationSinceHerChecksRefusesTheSave)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QList<QStringList> lines;
        // Runs while the nurse signs, after the first checks of the save have passed and before
        // its writing starts. Run earlier, the first checks would catch the change and the second
        // reading would go untested.
        std::function<void()> otherStation;
        QString refusal; // empty: saved
        int othersRows;  // what the other station wrote of the stay's
    };
    // The stock is read from the data, so the case holds for other demo quantities. It must be
    // above 2 so that taking all but one is a real change.
    const int onHand = modStart::GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-AMOX500"));
    ASSERT_GT(onHand, 2);
    // The amount moves with the quantity at 12 each, or the line would be refused for an amount
    // below quantity times price and never reach the stock check.
    const auto stockLineOf = [](int quantity) {
        QStringList line = stockLine();
        line[3] = QString::number(quantity);
        line[5] = QString::number(quantity * 12);
        return line;
    };
    const auto stockTaken = [this](int quantity) {
        stockTakenElsewhere(QStringLiteral("L01"), QStringLiteral("PH-AMOX500"), quantity);
    };
    const auto creditFor = [this](double amount) { creditLeaving(kStay, amount); };
    const auto stockRule = [this] { setting(QStringLiteral("NurseAllowZeroOnHand"), 1); };
    // Stock: all but one is taken, so 1 remains. Credit: 160 was left and the other station's
    // charge uses 100, so 60 remains. In the last case the credit equals the charges to the cent,
    // 160 + 12 for each capsule, and must be enough.
    const QList<Case> cases{
        {"the last of the stock charged by another station", stockRule, {serviceLine(), stockLineOf(onHand)},
         [&] { stockTaken(onHand - 1); }, QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 1"),
         0},
        {"the credit line used by another station's charge", [&] { creditFor(160); }, {serviceLine()}, [this] { billedElsewhere(kStay); },
         QStringLiteral("Credit amount not enough. Remaining credit balance is 60."), 1},
        {"nobody else charged: the stock and the credit line let her save",
         [&] {
             stockRule();
             creditFor(160 + 12.0 * onHand);
         },
         {serviceLine(), stockLineOf(onHand)}, [] {}, QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        if (c.arrange)
            c.arrange();
        // Loaded after the arrangement and before the form opens, so that the first checks already
        // see the credit line of this case and pass.
        modStart::Parameters().LoadParameters();
        frmRecievable &form = openDischarged();
        fill(form, c.lines);
        const int before = written();
        const QVariant number = counter();
        script.clearShown();
        script.answer(ui::vbYes);
        // The third argument is the other station's charge, carried out with the signature.
        validateAs(QStringLiteral("10019"), {}, c.otherStation);
        if (!c.refusal.isEmpty())
            script.answer(ui::vbOK);
        form.Command1[0]->click();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(script.messages(), QStringList{kVerify});
            EXPECT_GT(written(), before);
            EXPECT_NE(counter(), number);
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmRecievable::colItem), QString());
        } else {
            EXPECT_EQ(script.messages(), (QStringList{kVerify, c.refusal}));
            // The other station's own row is no writing of this save, so it is added to the count
            // expected: 1 for the bill in the credit case, 0 for the stock case.
            EXPECT_EQ(written(), before + c.othersRows);
            EXPECT_EQ(counter(), number);
            QStringList items;
            // The refused save must leave each item in its place and the Save button on, so the
            // nurse can lower a quantity and save again without keying the lines anew.
            for (const QStringList &line : c.lines)
                items << line[1];
            EXPECT_EQ(column(*form.mshflexEntry, frmRecievable::colItem).mid(0, c.lines.size()), items);
            EXPECT_TRUE(form.Command1[0]->isEnabled());
        }
        closeForm();
    }
}

TEST_F(ReceivableSaveTest, OneSaveWritesEveryCompleteLineUnderOneNewSlip)
{
    // Another station's and this nurse's earlier printout lines.
    for (const char *station : {"4SW", "3MW"})
        db.insert(QStringLiteral("STATION..tbNurseChargePrint"),
                  QVariantMap{{QStringLiteral("ChargeSlip"), QStringLiteral("C000001N")}, {QStringLiteral("StationID"), QLatin1String(station)},
                              {QStringLiteral("UserID"), QStringLiteral("10019")}, {QStringLiteral("ItemID"), QStringLiteral("PH-OLD")}});
    // A number already on a posted slip is passed over.
    db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C50001N")}, {QStringLiteral("IDNum"), QStringLiteral("2610402")},
                          {QStringLiteral("ItemID"), QStringLiteral("NS-NEB")}, {QStringLiteral("Amount"), 1}});
    // The form opens after the earlier rows were put in, so the save meets a slip number in use
    // and old printout lines both of its own station and of another.
    frmRecievable &form = openDischarged();
    // A line left without a price is not written.
    fill(form, {stockLine(), serviceLine(), oxygenLine(), {"NS", "NS-DRESS", "DRESSING", "1", "0", "0"}});
    save(form);
    EXPECT_EQ(script.messages(), QStringList{kVerify});
    const QString slip = QStringLiteral("C50002N");
    // The counter stood at 50001, whose number is already on a posted slip. The save takes 50002
    // and leaves the counter one past it, not one past where it started.
    EXPECT_EQ(counter(), QVariant(50003));

    const db::Recordset stock = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum = ?"), {kStay});
    ASSERT_EQ(stock.recordCount(), 1);
    EXPECT_EQ(stock.text(QStringLiteral("RefNum")), slip);
    EXPECT_EQ(stock.text(QStringLiteral("ItemID")), QStringLiteral("PH-AMOX500"));
    // Stock leaves the shelf with a minus while the patient is charged with a plus: -2 capsules,
    // 24 to pay.
    EXPECT_DOUBLE_EQ(stock.field(QStringLiteral("Quantity")).toDouble(), -2);
    EXPECT_DOUBLE_EQ(stock.field(QStringLiteral("Amount")).toDouble(), 24);
    EXPECT_EQ(stock.text(QStringLiteral("PatientType")), QStringLiteral("I"));
    EXPECT_EQ(stock.text(QStringLiteral("RoomID")), QStringLiteral("309"));
    EXPECT_EQ(stock.text(QStringLiteral("UserID")), QStringLiteral("10019"));

    // The printout line of the stocked item only; the other station's stays.
    const db::Recordset print = db.rows(QStringLiteral("STATION..tbNurseChargePrint"), QStringLiteral("StationID = '3MW'"));
    // One row for the nurse's station, so the old line PH-OLD was removed before the new one was
    // written; the station is the limit of that removal.
    ASSERT_EQ(print.recordCount(), 1);
    EXPECT_EQ((QStringList{print.text(QStringLiteral("ChargeSlip")), print.text(QStringLiteral("UserID")),
                           print.text(QStringLiteral("ItemID")), print.text(QStringLiteral("RevenueID")),
                           print.text(QStringLiteral("Description"))}),
              (QStringList{slip, "10019", "PH-AMOX500", "PH", "AMOXICILLIN 500 MG CAPSULE"}));
    EXPECT_DOUBLE_EQ(print.field(QStringLiteral("Amount")).toDouble(), 24);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseChargePrint"), QStringLiteral("StationID = '4SW'")), 1);

    // The service and the oxygen are charged, with their AR codes.
    const db::Recordset bill = db.connection().query(
        QStringLiteral("SELECT ItemID, Quantity, Amount, ARCode, RefNum FROM BILLING..tbBillDailyBill WHERE IDNum = ? ORDER BY ItemID"),
        {kStay});
    // Two rows from four lines: the medicine went to the stock card, and the dressing without a
    // price was not written. Ordered by item, the nebulization is row 0 and the oxygen row 1.
    ASSERT_EQ(bill.recordCount(), 2);
    EXPECT_EQ(bill.value(0, 0).toString(), QStringLiteral("NS-NEB"));
    EXPECT_EQ(bill.value(0, 3).toString(), QStringLiteral("1150-NS"));
    EXPECT_EQ(bill.value(1, 0).toString(), QStringLiteral("OX-PIPE"));
    EXPECT_DOUBLE_EQ(bill.value(1, 1).toDouble(), 250);
    EXPECT_DOUBLE_EQ(bill.value(1, 2).toDouble(), 625);
    EXPECT_EQ(bill.value(1, 4).toString(), slip);
    // The log book has a line for the service and one for the oxygen, under the ward and the new
    // slip. The medicine adds none.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND StationID = '3MW' AND ReferenceNum = ?"),
                       {kStay, slip}),
              2);
    const db::Recordset oxygen = db.rows(QStringLiteral("STATION..tbOxygenMonitoring"), QStringLiteral("IDNum = ?"), {kStay});
    // Only the line with the PSI flag leaves a reading, and its two values differ by the 250 that
    // was charged.
    ASSERT_EQ(oxygen.recordCount(), 1);
    EXPECT_EQ(oxygen.text(QStringLiteral("RefNum")), slip);
    EXPECT_DOUBLE_EQ(oxygen.field(QStringLiteral("InitialReading")).toDouble(), 2000);
    EXPECT_DOUBLE_EQ(oxygen.field(QStringLiteral("LastReading")).toDouble(), 1750);
    EXPECT_EQ(oxygen.text(QStringLiteral("TankNo")), QStringLiteral("T-09"));
    // The save closes the account for late charges, so another slip needs billing to open it
    // again.
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {kStay}).field(QStringLiteral("LateCharges")).toInt(), 0);

    // The form is reset for the next slip and lists the posted lines.
    EXPECT_EQ(form.mshflexEntry->Rows(), 2);
    EXPECT_TRUE(form.mshflexEntry->TextMatrix(1, 3).isEmpty());
    EXPECT_TRUE(form.mshflexList->isEnabled());
    EXPECT_TRUE(form.txtMessage->isHidden());
    // The three written lines share one slip in the list, although they come from two tables.
    EXPECT_EQ(column(*form.mshflexList, 6).count(slip), 3);
    EXPECT_EQ(form.mshflexList->TextMatrix(listed(form, QStringLiteral("PH-AMOX500")), 9), QStringLiteral("L01"));
}

// A kept save resets the entry for the next slip and reads only the posted
// list again: what it wrote (the charges and the account's late-charge mark)
// is nowhere else on the form, so the header, the hospital's settings and
// the departments stand as read, and the next lines are priced for this
// patient's room class whichever window priced lines meanwhile.
TEST_F(ReceivableSaveTest, AKeptSaveResetsTheEntryAndReadsOnlyTheListAgain)
{
    frmRecievable &form = openDischarged();
    // Six boxes filled from the patient's admission, noted as texts before the save. They are
    // compared afterwards to show that a header no longer read again was not emptied either.
    const QList<QLineEdit *> header{form.txtPatient, form.txtId, form.txtRoom, form.txtAdiet, form.txtDoctor2, form.txtDateDischarged};
    QStringList shown;
    for (const QLineEdit *box : header)
        shown << box->text();
    const int departments = form.lvwDepartments->itemCount();
    ASSERT_GT(departments, 0);
    const QString roomClass = modStart::RoomClassID;
    ASSERT_FALSE(roomClass.isEmpty());
    // Plays another window that priced lines for a class A patient meanwhile. The save has to put
    // the class of this form's patient back, or the next item would be priced at A.
    modStart::RoomClassID = QStringLiteral("A");
    fill(form, {stockLine(), serviceLine()});
    QStringList afterCommit;
    {
        // The recorder is limited to this block, so it holds the statements of the save and none
        // of the checks that follow.
        db::SentStatements sent(db.connection());
        save(form);
        // What stands after the COMMIT is the reload. The index must be found first; with -1 the
        // slice would be the whole save.
        const qsizetype commit = sent.texts().indexOf(QStringLiteral("COMMIT"));
        ASSERT_GE(commit, 0);
        afterCommit = sent.texts().mid(commit + 1);
    }
    EXPECT_EQ(script.messages(), QStringList{kVerify});
    // The list's one read, nothing of the patient's or the station's.
    EXPECT_EQ(afterCommit.size(), 1) << afterCommit.join(u'\n').toStdString();
    QStringList after;
    for (const QLineEdit *box : header)
        after << box->text();
    EXPECT_EQ(after, shown);
    EXPECT_EQ(form.lvwDepartments->itemCount(), departments);
    EXPECT_EQ(modStart::RoomClassID, roomClass);
    EXPECT_EQ(form.mshflexEntry->Rows(), 2);
    // The entry stands as on a new form: one blank line, the cursor on its department and the box
    // empty.
    EXPECT_EQ(form.mshflexEntry->Row(), 1);
    EXPECT_EQ(form.mshflexEntry->Col(), int(frmRecievable::colDept));
    EXPECT_TRUE(form.txtEntry->text().isEmpty());
    EXPECT_EQ(column(*form.mshflexList, 6).count(QStringLiteral("C50001N")), 2);
    EXPECT_TRUE(form.Command1[0]->isEnabled());
}

TEST_F(ReceivableSaveTest, TheSlipIsNumberedFromTheHospitalCounterWhateverTheStationUses)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString slip;
        // One more than the number on the slip, passed-over numbers included: C10235N leaves
        // 10236.
        QVariant hospital; // the hospital's counter afterwards
    };
    // The pattern of seven zeros pads 10234 to 0010234 between the "C" and the "N". The third case
    // turns on the station's numbering setting and must change nothing, as late charges keep to
    // the hospital's row.
    const QList<Case> cases{
        {"the plain number", {}, QStringLiteral("C10234N"), 10235},
        {"the CSlipFormat pattern", [this] { setting(QStringLiteral("CSlipFormat"), QStringLiteral("0000000")); },
         QStringLiteral("C0010234N"), 10235},
        {"the station numbering from the hospital row too",
         [this] { setting(QStringLiteral("NurseUsetbNurseChargeSlip"), 1); }, QStringLiteral("C10234N"), 10235},
        {"a number on a posted slip passed over",
         [this] {
             db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C10234N")}, {QStringLiteral("IDNum"), QStringLiteral("2610402")}});
         },
         QStringLiteral("C10235N"), 10236},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        // A counter value of the test's own, set inside the transaction, so each case starts at
        // 10234 whatever the case before used.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseChargeSlip SET ChargeSlip = 10234"));
        if (c.arrange)
            c.arrange();
        frmRecievable &form = openDischarged();
        fill(form, {serviceLine()});
        save(form);
        EXPECT_EQ(db.rows(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ?"), {kStay}).text(QStringLiteral("RefNum")),
                  c.slip);
        EXPECT_EQ(counter(), c.hospital);
        // The station's own counter is Post Charges', and stays.
        EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseChargeSlipTerminal"), QStringLiteral("StationID = '3MW'"))
                      .field(QStringLiteral("ChargeSlip")),
                  QVariant(310001));
        closeForm();
        script.clearShown();
    }
}

TEST_F(ReceivableSaveTest, ASaveFailingAtAnyStatementWritesNothingAndKeepsTheLines)
{
    struct Case
    {
        const char *name;
        // The table whose insert is to fail, and an optional condition on the new row. The
        // condition lets the service and the oxygen, which go to the same bill table, be told
        // apart.
        QString table, when;
    };
    // The statements of a save in order: the stock card and the printout
    // line of the medicine, the service's bill, the oxygen's bill and
    // readings, then the account's mark.
    const QList<Case> cases{
        {"at the stock card", QStringLiteral("INVENTORY..tbInvStockcard"), {}},
        {"at the printout line", QStringLiteral("STATION..tbNurseChargePrint"), {}},
        {"at the service's bill", QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("NEW.ItemID = 'NS-NEB'")},
        {"at the oxygen readings", QStringLiteral("STATION..tbOxygenMonitoring"), {}},
        {"at the account's mark", QStringLiteral("PATIENT_DATA..tbPatient"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        // The account's mark is the last write and an update, so a fault on inserts would never
        // meet it. The trigger fires on LateCharges alone and aborts with the same words as the
        // other cases.
        if (c.table.startsWith(QStringLiteral("PATIENT_DATA")))
            db.connection().runNative(QStringLiteral("CREATE TRIGGER fail_insert BEFORE UPDATE OF LateCharges ON "
                                                     "\"PATIENT_DATA.tbPatient\" BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
        else
            failInsertsInto(c.table, c.when);
        frmRecievable &form = openDischarged();
        fill(form, {stockLine(), serviceLine(), oxygenLine()});
        const int before = written();
        // The extra OK answers the error message. Two messages in all: the question, then the
        // error.
        save(form, {ui::vbOK});
        ASSERT_EQ(script.messages().size(), 2);
        EXPECT_TRUE(script.messages()[1].contains(QStringLiteral("the disk is full"))) << script.messages()[1].toStdString();
        EXPECT_EQ(written(), before);
        // The counter is back at 50001: the number was taken in the same transaction as the lines
        // and is given back with them, so the failed save leaves no gap.
        EXPECT_EQ(counter(), QVariant(50001));
        EXPECT_EQ(column(*form.mshflexEntry, 2), (QStringList{"PH-AMOX500", "NS-NEB", "OX-PIPE", ""}));
        // The fault is removed but the form stays open with its lines, and the second save runs on
        // exactly what the first one failed to write.
        db.connection().runNative(QStringLiteral("DROP TRIGGER fail_insert"));
        // Saved again once the fault is gone, every line is charged once.
        script.clearShown();
        save(form);
        // Two lines in the bill and one on the stock card, under the number the failed save would
        // have had. Higher counts would mean that part of the first try had stayed.
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("RefNum = 'C50001N'")), 2);
        EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("RefNum = 'C50001N'")), 1);
        closeForm();
        script.clearShown();
    }
}

TEST_F(ReceivableSaveTest, TheListShowsThePostedLinesOrSaysThereAreNone)
{
    frmRecievable &form = openDischarged();
    EXPECT_FALSE(form.mshflexList->isEnabled());
    // Pressing Refresh on a stay without charges must not enable the list; the two rows are the
    // heading and a blank line, and the note says why.
    form.Command1[5]->click(); // "Refresh"
    EXPECT_FALSE(form.mshflexList->isEnabled());
    EXPECT_EQ(form.mshflexList->Rows(), 2);
    EXPECT_FALSE(form.txtMessage->isHidden());
    EXPECT_EQ(form.txtMessage->text(), QStringLiteral("No Charges Entered"));
    // Nothing to cancel on an empty list.
    form.mshflexList->setRow(1);
    // The signal is emitted directly, because a disabled grid takes no mouse. The handler itself
    // has to see that the chosen line is blank.
    emit form.mshflexList->DblClick();
    EXPECT_TRUE(script.shown().isEmpty());
    closeForm();

    frmRecievable &saved = posted();
    saved.mshflexList->setRow(1);
    emit saved.mshflexList->Click();
    // The fixture set IsPrintChargeSlip to 0, so Reprint stays off on a chosen line while the
    // cancellation beside it comes on.
    EXPECT_FALSE(saved.cmdOption[0]->isEnabled()); // slips are not printed here
    EXPECT_TRUE(saved.cmdOption[1]->isEnabled());
    saved.cmdOption[0]->click();
    EXPECT_TRUE(script.shown().isEmpty());
    // Enter on the list cancels nothing.
    QTest::keyClick(saved.mshflexList, Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ReceivableSaveTest, ACancellationTakesItsRoadAndWritesWholeOrNothing)
{
    const QString question = QStringLiteral("Are you sure you want to cancel this charge?");
    const QString kReason = QStringLiteral("CHARGED TO THE WRONG PATIENT");
    struct Case
    {
        const char *name;
        QString item;
        std::function<void()> arrange;
        std::function<void()> answers;
        QStringList messages;
        // Rows added to the tables that written() counts. A cancelled service adds 1, its
        // counter-line in the bill, as its log book line is changed in place; a medicine adds 2,
        // the stock card line and the adjustment.
        int written; // rows the cancellation adds
        std::function<void()> check;
    };
    // The Yes and the signature that most roads begin with. The reason is given along with the
    // signature and ends up in the adjustment of a medicine.
    const auto signs = [this, kReason](const QString &nurse) {
        script.answer(ui::vbYes);
        validateAs(nurse, kReason);
    };
    // The roads from the earliest stop to the latest. The counter-line of -160 in the first case
    // makes the total 160 - 160 = 0, so it is refused before the question; the failing adjustment
    // is met after the stock card line has been written.
    const QList<Case> cases{
        {"a total already zero", QStringLiteral("NS-NEB"),
         [this] {
             db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C50001N")}, {QStringLiteral("IDNum"), kStay},
                                   {QStringLiteral("RevenueID"), QStringLiteral("NS")}, {QStringLiteral("ItemID"), QStringLiteral("NS-NEB")},
                                   {QStringLiteral("Quantity"), -1}, {QStringLiteral("Amount"), -160.0}});
         },
         [this] { script.answer(ui::vbOK); }, {QStringLiteral("Can't cancel these Charges. The Total Amount is already zero.")}, 0, {}},
        {"No to the question", QStringLiteral("NS-NEB"), {}, [this] { script.answer(ui::vbNo); }, {question}, 0, {}},
        {"the signature abandoned", QStringLiteral("NS-NEB"), {},
         [this] {
             script.answer(ui::vbYes);
             validateAs(QString());
             script.answer(ui::vbNo);
         },
         {question, QStringLiteral("Selected charge(s) will not be canceled. \r\nAre you sure you want to cancel this Charge(s)?")}, 0, {}},
        {"a signing nurse without right 22", QStringLiteral("NS-NEB"), {},
         [this, signs] {
             signs(QStringLiteral("10231"));
             script.answer(ui::vbOK);
         },
         {question, QStringLiteral("Sorry, you don't have access right to Cancel Charge(s).")}, 0, {}},
        {"no supervisor's approval", QStringLiteral("NS-NEB"),
         [this] { hospitalInfo(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1); },
         [this, signs] {
             signs(QStringLiteral("10019"));
             // The supervisor's window is closed without a code, which is no approval; the
             // following No gives up the cancellation.
             script.onModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog &dialog) { dialog.close(); });
             script.answer(ui::vbNo);
         },
         {question, QStringLiteral("Selected charges were not revoked. \r\nAre you sure you want to revoke these charges?")}, 0, {}},
        {"a service, the supervisor approving", QStringLiteral("NS-NEB"),
         [this] { hospitalInfo(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1); },
         [this, signs] {
             signs(QStringLiteral("10019"));
             approveAsSupervisor();
         },
         {question}, 1,
         [this] {
             const db::Recordset counterLine = db.rows(QStringLiteral("BILLING..tbBillDailyBill"),
                                                       QStringLiteral("IDNum = ? AND ItemID = 'NS-NEB' AND Amount < 0"), {kStay});
             // The counter-line mirrors the charge with -1 under the same slip, so the two sum to
             // nothing and the posted line itself stays as it was.
             ASSERT_EQ(counterLine.recordCount(), 1);
             EXPECT_DOUBLE_EQ(counterLine.field(QStringLiteral("Quantity")).toDouble(), -1);
             EXPECT_EQ(counterLine.text(QStringLiteral("RefNum")), QStringLiteral("C50001N"));
             EXPECT_EQ(counterLine.text(QStringLiteral("UserID")), QStringLiteral("10019"));
             const db::Recordset logged = db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                                                  QStringLiteral("ReferenceNum = 'C50001N' AND ItemID = 'NS-NEB'"));
             // The log book line is marked "R" with the approving supervisor. Its reason reads
             // "Allowed" where a supervisor approved, and not the nurse's own words.
             EXPECT_EQ(logged.text(QStringLiteral("RecordStatus")), QStringLiteral("R"));
             EXPECT_EQ(logged.text(QStringLiteral("RevokeSupervisorID")), QStringLiteral("10005"));
             EXPECT_EQ(logged.text(QStringLiteral("RevokeReason")), QStringLiteral("Allowed"));
         }},
        {"a medicine of a package, back on the shelf", QStringLiteral("PH-AMOX500"),
         [this] { db.exec(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET PackageID = 'PKG-APPY' WHERE IDNum = ?"), {kStay}); },
         [signs] { signs(QStringLiteral("10019")); }, {question}, 2,
         [this, kReason] {
             const db::Recordset back = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"),
                                                QStringLiteral("IDNum = ? AND TransactionType = 'D'"), {kStay});
             ASSERT_EQ(back.recordCount(), 1);
             // The signs are the reverse of the charge: +2 puts the capsules back on the shelf and
             // -24 takes the amount off the account. The adjustment below carries a minus on both.
             EXPECT_DOUBLE_EQ(back.field(QStringLiteral("Quantity")).toDouble(), 2);
             EXPECT_DOUBLE_EQ(back.field(QStringLiteral("Amount")).toDouble(), -24);
             EXPECT_EQ(back.text(QStringLiteral("PatientType")), QStringLiteral("I"));
             EXPECT_EQ(back.text(QStringLiteral("RoomID")), QStringLiteral("309"));
             EXPECT_EQ(back.text(QStringLiteral("PackageID")), QStringLiteral("PKG-APPY"));
             const db::Recordset adjusted = db.rows(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("IDNum = ?"), {kStay});
             ASSERT_EQ(adjusted.recordCount(), 1);
             EXPECT_DOUBLE_EQ(adjusted.field(QStringLiteral("Amount")).toDouble(), -24);
             EXPECT_DOUBLE_EQ(adjusted.field(QStringLiteral("Quantity")).toDouble(), -2);
             EXPECT_EQ(adjusted.text(QStringLiteral("RequestNum")), QStringLiteral("C50001N"));
             EXPECT_EQ(adjusted.text(QStringLiteral("Reason")), kReason);
         }},
        {"a medicine whose adjustment fails", QStringLiteral("PH-AMOX500"),
         [this] { failInsertsInto(QStringLiteral("STATION..tbBillAdjustInfo")); },
         [this, signs] {
             signs(QStringLiteral("10019"));
             script.answer(ui::vbOK);
         },
         {question}, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        // The charges are posted before the arrangement, because several cases change the posted
        // rows themselves, and a trigger set earlier could meddle with the posting.
        frmRecievable &form = posted();
        if (c.arrange)
            c.arrange();
        // Settings that a case wrote take effect once loaded again, and the list is then read anew
        // so that the inserted counter-line counts in the total.
        modStart::LoadHospitalSettings();
        form.Get_Charges();
        // Taken after the posting and the arrangement, so the difference is the cancellation
        // alone.
        const int before = written();
        c.answers();
        form.mshflexList->setRow(listed(form, c.item));
        emit form.mshflexList->DblClick();
        QStringList messages = script.messages();
        // The error text of the failing case depends on the database, so it is checked by a part
        // of it and taken off; what remains is compared with the table like the others.
        if (QLatin1String(c.name) == QLatin1String("a medicine whose adjustment fails")) {
            ASSERT_EQ(messages.size(), 2);
            EXPECT_TRUE(messages.takeLast().contains(QStringLiteral("the disk is full")));
        }
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(written(), before + c.written);
        EXPECT_FALSE(form.cmdOption[0]->isEnabled());
        EXPECT_TRUE(form.cmdOption[1]->isEnabled());
        // The list shows the charges as the cancellation left them (read
        // with its counter-entries, or after them): as a fresh read shows them.
        const auto cells = [&form] {
            // The whole grid, heading included, as one list of texts. Comparing two such lists
            // finds a row missing, added or out of order as well as a changed cell.
            QStringList texts;
            for (int row = 0; row < form.mshflexList->Rows(); ++row) {
                for (int col = 0; col < form.mshflexList->Cols(); ++col)
                    texts << form.mshflexList->TextMatrix(row, col);
            }
            return texts;
        };
        const QStringList shown = cells();
        // Read again from the database and compared with what the cancellation left on screen. A
        // difference would let the nurse act on lines that are no longer so.
        form.Get_Charges();
        EXPECT_EQ(shown, cells());
        if (c.check)
            c.check();
        closeForm();
        script.clearShown();
    }
}

TEST_F(ReceivableSaveTest, AVisitsMedicineIsCancelledAsAnOutPatients)
{
    // The visit's medicine as the search's option would never tell: the
    // class comes from the visit's number.
    frmRecievable &form = openForm(QStringLiteral("2600869B"), QStringLiteral("00390432"));
    QString dosage, kind = QStringLiteral("PH"), revenue = QStringLiteral("PH");
    {
        // The visit's medicine as the pharmacy posted it.
        const testsupport::TestsOwnRows posting;
        // Posted directly, 2 capsules for 24 with the patient type "O", since the save of this
        // form is not the subject. The slip number is that of a pharmacy posting and not of a late
        // charge.
        modStart::Drug->AppendStockCard(QStringLiteral("00390432"), QStringLiteral("2600869B"), QStringLiteral("PH-AMOX500"),
                                        QStringLiteral("10/31/2026 01:00:00 AM"), QStringLiteral("C300001N"), 2, 0, 24,
                                        QStringLiteral("10019"), dosage, QString(), QStringLiteral("L01"), QString(),
                                        QStringLiteral("ER/OPD"), 1, kind, revenue, {}, {}, {}, {}, QStringLiteral("O"));
    }
    // The medicine was posted while the form was open, so Refresh brings it into the list before
    // row 1 is chosen.
    form.Command1[5]->click();
    script.answer(ui::vbYes);
    validateAs(QStringLiteral("10019"), QStringLiteral("CHARGED TO THE WRONG VISIT"));
    form.mshflexList->setRow(1);
    emit form.mshflexList->DblClick();
    const db::Recordset back = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"),
                                       QStringLiteral("IDNum = '2600869B' AND TransactionType = 'D'"));
    ASSERT_EQ(back.recordCount(), 1);
    // The line put back must carry the same class as the one it reverses. The number's final "B"
    // decides it, and the room is the visit's "ER/OPD".
    EXPECT_EQ(back.text(QStringLiteral("PatientType")), QStringLiteral("O"));
    EXPECT_EQ(back.text(QStringLiteral("RoomID")), QStringLiteral("ER/OPD"));
}

TEST_F(ReceivableSaveTest, TheSlipPrintsAfterASaveAndOnAReprint)
{
    // The base fixture turned printing off, so it is turned on before the form opens.
    hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 1);
    frmRecievable &form = openDischarged();
    charges::ReceivableMembership = QStringLiteral("MEMBER");
    charges::ReceivableADMType = QStringLiteral("REGULAR");
    fill(form, {stockLine(), serviceLine()});
    QString text, caption;
    script.answer(ui::vbYes);
    validateAs(QStringLiteral("10019"));
    // The viewer comes last in a save: after the question and the signature, once the charges are
    // posted.
    viewer(&text, &caption);
    form.Command1[0]->click();
    EXPECT_EQ(script.messages(), QStringList{kVerify}); // no paper question
    EXPECT_EQ(caption, QStringLiteral("Print ChargeSlip"));
    // 184.00 is the total of both lines, 24 + 160, so the slip has the medicine from the stock
    // card and the service from the bill.
    for (const char *expected : {"CHARGE SLIP", "ORIGINAL COPY", "C50001N", "NEBULIZATION", "AMOXICILLIN 500 MG CAPSULE",
                                 "184.00", "ABERNATHY", "309", "2610411", "St. Catherine Demo Hospital"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(10019) "))) << text.toStdString();

    struct Case
    {
        const char *name;
        bool noPreprinted;
        QList<int> answers;
        // Whether the hospital's name is printed. Yes to the question means the pre-printed form,
        // which leaves it out; No and the station without such forms print it.
        bool letterhead;
    };
    const QList<Case> cases{{"blank paper", false, {ui::vbNo}, true},
                            {"the pre-printed form", false, {ui::vbYes}, false},
                            {"no pre-printed forms at the station", true, {}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nursingSetting(QStringLiteral("NurseNoPreprinted"), c.noPreprinted ? 1 : 0);
        modStart::LoadHospitalSettings();
        script.clearShown();
        // Another slip printed at the station since: the reprint stages the
        // chosen slip's own lines for the station again.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargePrintTerminal"));
        form.mshflexList->setRow(listed(form, QStringLiteral("NS-NEB")));
        // The click on the chosen line is what enables Reprint, and it has to come after the row
        // is set, since the slip to print is that of the current row.
        emit form.mshflexList->Click();
        ASSERT_TRUE(form.cmdOption[0]->isEnabled());
        for (int button : c.answers)
            script.answer(button);
        viewer(&text, &caption);
        form.cmdOption[0]->click();
        EXPECT_EQ(caption, QStringLiteral("Reprint ChargeSlip"));
        // A station without pre-printed forms has nothing to choose, so no question may be shown
        // there.
        EXPECT_EQ(script.messages(), c.answers.isEmpty() ? QStringList{}
                                                         : QStringList{QStringLiteral("Reprint Charge Slip. [YES] Preprinted Form [NO] Blank Paper")});
        for (const char *expected : {"REPRINTED COPY", "C50001N", "NEBULIZATION", "AMOXICILLIN 500 MG CAPSULE", "184.00"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("St. Catherine Demo Hospital")), c.letterhead);
        EXPECT_FALSE(text.contains(QStringLiteral("ORIGINAL COPY")));
        // The poster by name, as on the original, not by the code the list shows.
        EXPECT_TRUE(text.simplified().contains(QStringLiteral("Posted by: (10019) BENNETT, CLAIRE ANN"))) << text.toStdString();
        EXPECT_TRUE(text.simplified().contains(QStringLiteral("Received by: BENNETT, CLAIRE ANN"))) << text.toStdString();
        // Called with the slip alone, the procedure stages the slip's own
        // lines under no station; the station's staging is Post Charges'.
        EXPECT_GT(db.count(QStringLiteral("STATION..tbNurseChargePrintTerminal"),
                           QStringLiteral("StationID IS NULL AND IDNum = ?"), {QStringLiteral("2610411")}),
                  0)
            << "the slip is staged again";
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseChargePrintTerminal"), QStringLiteral("StationID = ?"),
                           {modStart::StationID}),
                  0);
    }

    // What the hospital's procedure receives: the slip's number alone.
    QList<QVariantList> calls;
    db::registerStandInProcedure(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip"),
                                 [&calls](db::StandInSession &, const QVariantList &arguments) {
                                     calls << arguments;
                                     return db::Recordset();
                                 },
                                 3);
    // Declared after the list of calls and so destroyed before it: the procedure, which holds a
    // reference to that list, is gone by the time the list is.
    const auto unregister = qScopeGuard([] { db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip")); });
    const int row = listed(form, QStringLiteral("NS-NEB"));
    form.mshflexList->setRow(row);
    emit form.mshflexList->Click();
    viewer(&text, &caption);
    form.cmdOption[0]->click();
    ASSERT_EQ(calls.size(), 1);
    // One argument, the slip of the chosen row without its blanks. A station or a user sent along
    // would make the list longer and fail the comparison.
    EXPECT_EQ(calls.front(), (QVariantList{form.mshflexList->TextMatrix(row, postedChargeList::lcSlip).trimmed()}));
}

// A late charge slip's reprint stages the slip for the station's printout
// as a save of its own: each fault at each of its statements is told as it
// ended, and the slip is staged once or not at all.
TEST_F(ReceivableSaveTest, EachFaultAtEachStatementOfAReprintsStagingIsToldAsItEndedAndStagedOnce)
{
    // The faults below are told through the program's error reporter, so it has to be installed
    // first. The station without pre-printed forms spares the reprint its question about paper.
    modStart::InstallErrorReporter();
    hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 1);
    nursingSetting(QStringLiteral("NurseNoPreprinted"), 1);
    modStart::LoadHospitalSettings();
    frmRecievable &form = openDischarged();
    charges::ReceivableMembership = QStringLiteral("MEMBER");
    charges::ReceivableADMType = QStringLiteral("REGULAR");
    fill(form, {stockLine(), serviceLine()});
    QString ignored, ignoredCaption;
    script.answer(ui::vbYes);
    validateAs(QStringLiteral("10019"));
    viewer(&ignored, &ignoredCaption);
    form.Command1[0]->click();
    // The posted line is found once, before the sweep; a reprint adds nothing to the list, so the
    // row stays good for each step.
    const int line = listed(form, QStringLiteral("NS-NEB"));
    ASSERT_GT(line, 0);
    bool slipShown = false;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Late charge slip staged for its reprint");
    // Each reprint stages the slip anew: each step starts from none staged.
    kind.inWindow = [this](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargePrintTerminal"));
        step();
    };
    // Notes that the viewer opened and closes the dialog. The guard object holds back the question
    // that closing might ask, so the sweep sees only the messages of the reprint.
    kind.form = [&](QDialog &shown) {
        slipShown = slipShown || shown.objectName() == QLatin1String("frmReportViewer");
        const ui::LeaveGuard::Unasked unasked;
        shown.close();
    };
    // The row and the click are set again for each step, as Reprint works on the chosen line and
    // is enabled by the click.
    kind.fill = [&] {
        form.mshflexList->setRow(line);
        emit form.mshflexList->Click();
    };
    kind.clickSave = [&] {
        // Cleared before each click, so that typingKept speaks of this reprint alone.
        slipShown = false;
        form.cmdOption[0]->click();
    };
    kind.written = [this] {
        return db.count(QStringLiteral("STATION..tbNurseChargePrintTerminal"), QStringLiteral("IDNum = ?"),
                        {QStringLiteral("2610411")});
    };
    // The reprint has no typed work, so the sweep's question is answered by the viewer: no slip
    // shown stands for nothing done, a slip shown for a step that went through.
    kind.typingKept = [&] { return !slipShown; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A quantity left open in its box at Save is the late charge the nurse
// sees: the line takes it as Enter would, or the save stops on the box and
// writes nothing; the line's earlier 2 is never charged in its place.
TEST_F(ReceivableSaveTest, AQuantityLeftOpenAtSaveIsChargedAsShownOrStopsTheSave)
{
    // The shared cases either leave a quantity of 3 in the box or something that cannot be taken.
    // Each starts from a new form with the line's 2.
    for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
        SCOPED_TRACE(c.what);
        frmRecievable &form = openDischarged();
        fill(form, {stockLine()});
        form.mshflexEntry->setRow(1);
        form.mshflexEntry->setCol(frmRecievable::colQuantity);
        ASSERT_TRUE(form.txtEntry->isVisible());
        // EnterCell has loaded the line's 2 into the box; the case then changes the box without
        // pressing Enter, so line and box differ when Save is clicked.
        ASSERT_EQ(form.txtEntry->text(), QStringLiteral("2"));
        testsupport::leaveOpen(form.txtEntry, c);
        const QString shown = form.txtEntry->text();
        const int before = written();
        if (c.refused) {
            script.answer(ui::vbOK);
            form.Command1[0]->click();
            // One message, naming the quantity of row 1, and no question: the save stops before it
            // asks whether the charges are right.
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(testsupport::namesNumberCell(script.messages().front(), QStringLiteral("quantity"), 1))
                << script.messages().front().toStdString();
            EXPECT_EQ(form.txtEntry->text(), shown);
            EXPECT_EQ(written(), before);
        } else {
            save(form);
            EXPECT_EQ(script.messages(), QStringList{kVerify});
            const db::Recordset stock = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum = ?"), {kStay});
            ASSERT_EQ(stock.recordCount(), 1);
            // The box's 3 was charged: -3 on the stock card and 3 x 12 = 36. Had the line's old
            // value been used, it would read -2 and 24.
            EXPECT_DOUBLE_EQ(stock.field(QStringLiteral("Quantity")).toDouble(), -3);
            EXPECT_DOUBLE_EQ(stock.field(QStringLiteral("Amount")).toDouble(), 36);
        }
        closeForm();
        script.clearShown();
    }
}

// ---- Late charges saved while the database fails under them.

class ReceivableFaultsTest : public ReceivableSaveTest
{
protected:
    /// Billing opens the account for late charges (a save closes it).
    void openAccount() { db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IDNum = ?"), {kStay}); }
    /// The sweep's late charges: a medicine of the ward's stock and a
    /// nebulisation, signed by the charge nurse.
    testsupport::SaveSweepKind lateCharges(frmRecievable &form)
    {
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Late charges");
        // A save that lands sets LateCharges to 0, and the next step of the sweep would be refused
        // as invoiced. The account is therefore opened before each one.
        kind.inWindow = [this](const std::function<void()> &step) {
            openAccount();
            step();
        };
        // These functions keep a reference to the form, so the form must stay open for as long as
        // the sweep uses them.
        kind.fill = [&form] { fill(form, {stockLine(), serviceLine()}); };
        kind.clickSave = [&form] { form.Command1[0]->click(); };
        // Yes goes to the save question alone. Another box gets 0 from here, so an unexpected
        // question is not agreed to by accident.
        kind.answer = [](const ui::ShownDialog &box) { return box.text == kVerify ? int(ui::vbYes) : 0; };
        kind.form = testsupport::signsAs(QStringLiteral("10019"), QStringLiteral("260418"));
        kind.written = [this] { return written(); };
        // Both items must still be in the grid. A save that was told as failed has to leave the
        // two lines, and one that was kept has to clear them.
        kind.typingKept = [&form] {
            return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("PH-AMOX500") && form.mshflexEntry->TextMatrix(2, 2) == QLatin1String("NS-NEB");
        };
        // The slip number: taken once by a save that lands.
        kind.counter = [this] { return counter().toLongLong(); };
        return kind;
    }
};

TEST_F(ReceivableFaultsTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    frmRecievable &form = openDischarged();
    testsupport::SaveSweepKind kind = lateCharges(form);
    // The slip printed after the save, where the hospital prints its charge
    // slips: its reads come after the COMMIT, and the printout is closed.
    kind.form = [sign = kind.form](QDialog &shown) {
        if (shown.objectName() != QLatin1String("frmReportViewer"))
            return sign(shown);
        const ui::LeaveGuard::Unasked unasked;
        shown.close();
    };
    // Printing is turned on in the database and then loaded, as modStart goes by the loaded
    // values. It adds the reads of the slip to the statements at which a fault can strike.
    kind.extraChecksOn = [this] {
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 1);
        modStart::LoadHospitalSettings();
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A posted charge cancelled from the list while the database fails under
// the cancellation: told as it ended, cancelled once; a second click on the
// line a failed list still shows writes nothing more.
TEST_F(ReceivableFaultsTest, EachFaultAtEachStatementIsToldAsItEndedAndCancelledOnce)
{
    frmRecievable &form = openDischarged();
    fill(form, {serviceLine()});
    save(form);
    script.clearShown();
    // Counts the counter-lines of the stay under any slip, so it keeps growing through the sweep;
    // what matters is the difference that one step makes.
    const auto cancelled = [this] {
        return db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ? AND Amount < 0"), {kStay});
    };
    int rows = 0;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Late charge cancelled");
    kind.fill = [&] {
        // The charge posted again: the cancellations before stand apart
        // under a slip of their own.
        db.exec(QStringLiteral("UPDATE BILLING..tbBillDailyBill SET RefNum = 'CANCELLED' WHERE IDNum = ? AND Amount < 0"), {kStay});
        // The log book line gets a status other than the "R" of a cancellation, so the next step
        // finds none of the earlier marks on the charge.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE IDNum = ?"), {kStay});
        form.Get_Charges();
        form.mshflexList->setRow(listed(form, QStringLiteral("NS-NEB")));
        // The number of rows is kept for typingKept: a cancellation that was written and read back
        // makes the list one row longer.
        rows = form.mshflexList->Rows();
    };
    kind.clickSave = [&] { emit form.mshflexList->DblClick(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text == QLatin1String("Are you sure you want to cancel this charge?") ? int(ui::vbYes) : 0;
    };
    kind.form = signsRevoke(QStringLiteral("CHARGED TO THE WRONG PATIENT"));
    kind.written = cancelled;
    kind.typingKept = [&] {
        const int row = form.mshflexList->Row();
        // A cancellation read back adds its counter-line to the list.
        return row >= 1 && row == listed(form, QStringLiteral("NS-NEB")) && form.mshflexList->Rows() == rows;
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The first read after a posted save (the list), met by a dropped
// connection: the save is told as kept, the lines leave the grid, and once
// billing opens the account again the same window posts the next late
// charges for its patient, not refused as invoiced.
TEST_F(ReceivableFaultsTest, AReloadThatFailsAfterTheSaveLeavesTheWindowPostingForItsPatient)
{
    frmRecievable &form = openDischarged();
    testsupport::SaveSweepKind kind = lateCharges(form);
    // One save with a script of its own, so that the messages returned are those of this save.
    // beforeClick runs after the account is opened and the lines are filled, which keeps their
    // statements out of the count.
    const auto saveOnce = [&](const std::function<void()> &beforeClick) {
        ui::DialogScript nurse;
        nurse.answerAsNurse({kind.answer, kind.form});
        openAccount();
        kind.fill();
        beforeClick();
        kind.clickSave();
        return nurse.messages();
    };
    const auto billed = [this] { return db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ?"), {kStay}); };
    // The click's statements, counted from the click as the fault is: the
    // first one after its COMMIT.
    int afterCommit = 0;
    {
        // A first save without a fault measures where the COMMIT falls. The record is cleared
        // right before the click, because the planned fault counts its statements from there too.
        db::SentStatements sent(db.connection());
        saveOnce([&sent] { sent.clear(); });
        // The index counts from 0 and the fault from 1, so the COMMIT at index i is statement i +
        // 1 and the one after it i + 2. A COMMIT not found gives -1 + 2 = 1, which the assertion
        // below catches.
        afterCommit = int(sent.texts().indexOf(QStringLiteral("COMMIT"))) + 2;
        EXPECT_GE(sent.texts().size(), afterCommit) << "no statement after the COMMIT";
    }
    ASSERT_GT(afterCommit, 1);
    const int before = billed();
    const QStringList told = saveOnce([&] { db::planFault(db.connection(), db::FaultKind::DropConnection, afterCommit); });
    // The plan is cleared even though it should have struck, so the next save cannot run into it.
    db::clearPlannedFault(db.connection());
    ASSERT_FALSE(told.isEmpty());
    // The message must say both things: that the charges are saved and that the list could not be
    // read. Told as a plain failure, the nurse would save the same charges again.
    EXPECT_TRUE(told.constLast().startsWith(QLatin1String("Saved.")) && told.constLast().contains(QLatin1String("could not be read again")))
        << told.join(u'\n').toStdString();
    EXPECT_GT(billed(), before);
    // The lines have left the grid although the reload failed, so a second click on Save has
    // nothing to charge twice.
    EXPECT_FALSE(kind.typingKept());

    const int second = billed();
    const QStringList next = saveOnce([] {});
    EXPECT_FALSE(next.join(u'\n').contains(QLatin1String("invoiced"))) << next.join(u'\n').toStdString();
    // The next save adds as many bill lines as the one before. That shows the window still knows
    // its patient and that the lines of the failed reload were not posted along with the new ones.
    EXPECT_EQ(billed() - second, second - before);
}

// The list of charges entered is read again (Refresh here; a save or a
// cancellation the same) while she has a line chosen: Reprint and the
// cancellation act on the line she chose wherever it now stands, and on
// nothing when her line is gone from the answer, never on the line that
// took its place.
TEST_F(ReceivableSaveTest, TheListReadAgainKeepsTheLineSheChoseOrChoosesNone)
{
    // The three answers a new read can give: the same lines, her line one row lower, or her line
    // no longer there.
    enum class Change { Same, OlderLineAbove, HersGone };
    const struct
    {
        const char *name;
        Change change;
    } cases[] = {{"the same lines", Change::Same},
                 {"an older line listed above hers", Change::OlderLineAbove},
                 {"her line gone", Change::HersGone}};
    QList<QVariantList> staged;
    // Each reprint leaves its arguments here, which shows the slip that would be printed without a
    // report being made from it.
    db::registerStandInProcedure(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip"),
                                 [&staged](db::StandInSession &, const QVariantList &arguments) {
                                     staged << arguments;
                                     return db::Recordset();
                                 },
                                 3);
    const auto unregister = qScopeGuard([] { db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip")); });
    const auto counterLines = [this] {
        return db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ? AND Amount < 0"), {kStay});
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        staged.clear();
        frmRecievable &form = posted();
        ui::FlexGrid &list = *form.mshflexList;
        // The row before the refresh. The later checks are made against it: the same row, one
        // lower, or none.
        const int neb = listed(form, QStringLiteral("NS-NEB"));
        ASSERT_GT(neb, 0);
        // A real mouse click, because it is the choice made by the nurse that has to survive the
        // refresh; setRow would only move the grid's current row.
        QTest::mouseClick(list.inputWidget(neb), Qt::LeftButton, Qt::NoModifier, list.cellPoint(neb, 2));
        ASSERT_EQ(list.chosenRow(), neb);
        if (c.change == Change::OlderLineAbove)
            db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                      QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C40007N")}, {QStringLiteral("IDNum"), kStay},
                                  {QStringLiteral("RevenueID"), QStringLiteral("NS")}, {QStringLiteral("ItemID"), QStringLiteral("NS-DRESS")},
                                  {QStringLiteral("Quantity"), 1}, {QStringLiteral("Amount"), 450},
                                  {QStringLiteral("TransDate"), QStringLiteral("2026-01-02 07:00:00")},
                                  {QStringLiteral("UserID"), QStringLiteral("10457")}});
        // Only the service's line is deleted, so other lines move into the place it had, and a
        // refresh that kept the row number would point at one of them.
        if (c.change == Change::HersGone)
            db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ItemID = 'NS-NEB'"), {kStay});
        form.Command1[5]->click(); // Refresh
        // More than the heading and one line must remain, also when hers is gone; with an empty
        // list the test would prove nothing about a wrong line being taken.
        ASSERT_GT(list.Rows(), 2);
        const int before = written();
        QString text, caption;
        // The station prints slips, on blank paper.
        const bool printsSlips = std::exchange(modStart::IsPrintChargeSlip, true);
        const bool blankPaper = std::exchange(modStart::NurseNoPreprinted, true);
        const auto restore = qScopeGuard([&] {
            modStart::IsPrintChargeSlip = printsSlips;
            modStart::NurseNoPreprinted = blankPaper;
        });
        if (c.change == Change::HersGone) {
            EXPECT_EQ(list.chosenRow(), -1);
            // Called directly, past buttons that may be off, so that the handlers themselves must
            // find no chosen line and do nothing: no message, no staging, no row written.
            form.cmdOption_Click(0); // Reprint
            form.cmdOption_Click(1); // the cancellation
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
            EXPECT_TRUE(staged.isEmpty());
            EXPECT_EQ(written(), before);
        } else {
            ASSERT_GT(list.chosenRow(), 0);
            EXPECT_EQ(list.TextMatrix(list.chosenRow(), postedChargeList::lcItem), QStringLiteral("NS-NEB"));
            // The line put in is dated before the late charges and so stands above them, which
            // moves hers down by exactly one.
            EXPECT_EQ(list.chosenRow(), c.change == Change::Same ? neb : neb + 1);
            // Reprint stages her slip, not the older line's.
            viewer(&text, &caption);
            form.cmdOption_Click(0);
            ASSERT_EQ(staged.size(), 1);
            // The older line has slip C40007N. Her own number here shows that Reprint followed the
            // line and not the row.
            EXPECT_EQ(staged.front(), QVariantList{QStringLiteral("C50001N")});
            // The cancellation reverses her line.
            script.clearShown();
            script.answer(ui::vbYes);
            validateAs(QStringLiteral("10019"), QStringLiteral("CHARGED TO THE WRONG PATIENT"));
            form.cmdOption_Click(1);
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure you want to cancel this charge?")});
            EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"),
                               QStringLiteral("IDNum = ? AND ItemID = 'NS-NEB' AND RefNum = 'C50001N' AND Amount < 0"), {kStay}),
                      1);
            // One counter-line in all for the stay, counted over every item, so no other line was
            // reversed beside hers.
            EXPECT_EQ(counterLines(), 1);
        }
        closeForm();
        script.clearShown();
    }
}

} // namespace
