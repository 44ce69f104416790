// Saving the route and dosage pharmacy entries: the guards in order, the
// dosage written where the pharmacy reads the frequency, and a failure that
// leaves nothing behind.

#include "pharmacy/PharmacyFixture.h"

#include "pharmacy/frmPHEntrywithDosage.h"
#include "pharmacy/frmPHEntrywithRouting.h"
#include "patient_list/frmReportViewer.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/MsgBox.h"

namespace pharmacyVariantSave {

/// A medicine line of the variants: code, description, frequency, route or
/// dosage, quantity, amount, remarks, generic flag, unit price, STAT.
using Line = QStringList;

// The literals follow the grid's columns from 1, so column 5 is the quantity and column 6 the
// amount. The amount has to agree with quantity times unit price: here 6 times 5.5 is 33.
const Line kParacetamol{"PH-PARA5", "PARACETAMOL 500 MG TABLET", "Q4", "1 tab q4h prn", "6", "33", "FOR FEVER", "0", "5.5", "N"};
// The one STAT line, and the one whose amount is checked after a save: 2 times 1250.5 is 2501.
const Line kCeftriaxone{"PH-CEFT1G", "CEFTRIAXONE 1 G VIAL", "Q12", "1 g iv q12h", "2", "2501", "", "0", "1250.5", "Y"};
// The apostrophe in the dosage matters: the tests compare how it stands in the grid with how it is
// written to the tables.
const Line kMorphine{"PH-MORP10", "MORPHINE SULFATE 10 MG/ML AMPULE", "PRN", "2 mg iv, pt's pain", "1", "95", "", "0", "95", "N"};

// Answers a copy of a line with one column replaced. The line is taken by value, so the shared
// constants stay as they are and calls can be nested. The column counts from 1, as in the grid,
// and must exist in the line: with(kCeftriaxone, 3, " ") blanks "Q12", which is item 2 of the
// list.
Line with(Line line, int col, const char *text)
{
    line[col - 1] = QLatin1String(text);
    return line;
}

// Runs a save through the real entry form. A test hands entry() a function that fills the grid,
// queues the answers to the dialogs it expects and clicks Save. It then judges the result by
// whether the form stayed open, by the messages the script recorded and by the rows in the tables.
class PharmacyVariantSaveTest : public PharmacyTest
{
protected:
    // These modStart values are shared by the whole program and outlive a single test, so they are
    // set here instead of being taken as the previous test left them.
    PharmacyVariantSaveTest()
    {
        modStart::IsShowAmount = true;
        modStart::CashBasisBypass.reset();
    }
    // One test saves under a supervisor's approval. Clearing it here, not at the end of that test,
    // also covers a test that leaves early at a failed ASSERT.
    ~PharmacyVariantSaveTest() override
    {
        modStart::CashBasisBypass.reset();
    }

    /// Opens the dosage (or route) entry, lets `act` work on it; answers
    /// whether it is still open afterwards.
    bool entry(bool dosage, const std::function<void(PharmacyEntryForm &)> &act)
    {
        // Stays false unless the modal handler below runs and finds the form still loaded.
        bool open = false;
        // The form type is a template parameter because loading, finding and unloading a form all
        // go by its concrete type, while `act` needs only the common base of the two entries.
        const auto run = [&]<typename Form>(const QString &name) {
            // Registered before the form is shown, since showModal does not return until the
            // dialog is done. That also keeps the references to `act` and `open` valid while the
            // handler uses them.
            script.onModal(name, [&](QDialog &form) {
                act(static_cast<PharmacyEntryForm &>(form));
                // Read after `act` and before the form is closed below. At this point a form that
                // is gone was unloaded by its own save, and one still loaded was kept open by a
                // refusal or a failure.
                open = ui::isLoaded<Form>();
                testsupport::closeUnasked(form);
            });
            Form &form = ui::form<Form>();
            // The patient and both numbers must be in place before the form is shown, because
            // `act` may save at once and the request is written under them.
            form.Patient = patient();
            form.setIdNum(kIdNum);
            form.setHospNum(kHospNum);
            ui::showModal(form);
            // Several tests open the same form type repeatedly in a loop; unloading it here keeps
            // one pass from handing its form to the next.
            ui::unload<Form>();
        };
        // The form type cannot be deduced from the name argument, so the lambda's call operator is
        // called by name with the type given explicitly.
        if (dosage)
            run.template operator()<frmPHEntrywithDosage>(QStringLiteral("frmPHEntrywithDosage"));
        else
            run.template operator()<frmPHEntrywithRouting>(QStringLiteral("frmPHEntrywithRouting"));
        return open;
    }

};

// Most cases put a good line before the faulty one, so the check has to go past the first row and
// name the medicine of the second.
TEST_F(PharmacyVariantSaveTest, TheSaveRefusesInOrderAndWritesNothing)
{
    struct Case
    {
        const char *name;
        bool dosage;
        QList<Line> lines;
        QString message;
        // Empty for the cases that need no setup; the loop tests it before calling, as calling an
        // empty std::function throws.
        std::function<void()> arrange = {};
    };
    // A frequency of a single space must count as missing. The last case has a complete line and
    // is refused only because its setup turns the credit limit on.
    const Case cases[] = {
        {"nothing entered", true, {}, QStringLiteral("Please enter medicines to request.")},
        {"nothing entered", false, {}, QStringLiteral("Please enter medicines to request.")},
        {"no frequency", true, {kParacetamol, with(kCeftriaxone, 3, " ")},
         QStringLiteral("Please provide dosage for CEFTRIAXONE 1 G VIAL.")},
        {"no frequency", false, {kParacetamol, with(kCeftriaxone, 3, " ")},
         QStringLiteral("Please provide dosage for CEFTRIAXONE 1 G VIAL.")},
        {"no quantity", true, {kParacetamol, with(kCeftriaxone, 5, "")},
         QStringLiteral("Please enter quantity to request for CEFTRIAXONE 1 G VIAL.")},
        {"a quantity of zero", true, {kParacetamol, with(kCeftriaxone, 5, "0")}, QStringLiteral("Item cannot be Zero(0) quantity.")},
        // The zero test comes before the dosage's on each line.
        {"no dosage and a zero quantity", true, {with(with(kParacetamol, 4, ""), 5, "0")},
         QStringLiteral("Item cannot be Zero(0) quantity.")},
        {"no dosage", true, {kParacetamol, with(kCeftriaxone, 4, "")}, QStringLiteral("Dosage cannot be empty!")},
        {"over the pharmacy credit limit", true, {kParacetamol},
         QStringLiteral("Pharmacy credit limit for this patient is not enough to accomodate your requests."),
         [this] { setting(QStringLiteral("UsePHCreditLimit"), true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.dosage ? "dosage entry: " : "route entry: ") << c.name);
        script.clearShown();
        // Turned off at the start of a pass, so a limit switched on by one case cannot refuse
        // another, whatever the order of the table.
        setting(QStringLiteral("UsePHCreditLimit"), false);
        if (c.arrange)
            c.arrange();
        // True means that the form is still open: a refused save leaves the nurse in the entry to
        // correct it.
        EXPECT_TRUE(entry(c.dosage, [&](PharmacyEntryForm &form) {
            fillLines(form, c.lines);
            // The answer is queued before the click because the message box opens inside the
            // click, which does not return until the box is answered.
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
            // Nothing of the grid is lost.
            for (int row = 1; row <= c.lines.size(); ++row)
                EXPECT_EQ(form.mshflexEntry->TextMatrix(row, 2), c.lines[row - 1][1]);
        }));
        // Comparing the whole list also proves that the save stopped at the first failing guard: a
        // second message would make the lists differ.
        EXPECT_EQ(script.messages(), QStringList{c.message});
    }
    // Counted once after the loop, so a row written by any of the cases fails the test.
    EXPECT_EQ(pharmacyRequestsLogged(), 0);
}

// A zero quantity at Save, in the cell (a frequency of 0 leaves one) or
// typed over it and left open in its box (refused as typed), is refused in
// the entry's own words, not the quantity kind's: the dosage entry's save
// check (critical), the route entry's quantity step; nothing is written.
TEST_F(PharmacyVariantSaveTest, AZeroQuantityAtSaveIsRefusedInTheEntrysOwnWords)
{
    struct Case
    {
        const char *name;
        bool dosage;
        // False puts "0" in the grid from the start. True starts from "2" and types the zero into
        // the edit box, without Enter, before Save is clicked.
        bool typedOpen;
        QString message;
        int icon;
    } cases[] = {
        {"dosage entry, the zero in its open box", true, false, QStringLiteral("Item cannot be Zero(0) quantity."),
         ui::vbCritical},
        {"dosage entry, a zero typed and left open", true, true, QStringLiteral("Item cannot be Zero(0) quantity."),
         ui::vbCritical},
        {"route entry, a zero typed and left open", false, true,
         QStringLiteral("Quantity should be greater than zero(0)."), ui::vbInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        EXPECT_TRUE(entry(c.dosage, [&](PharmacyEntryForm &form) {
            fillLines(form, {kParacetamol, with(kCeftriaxone, 5, c.typedOpen ? "2" : "0")});
            // Moves to the ceftriaxone line's quantity. The cell handler is then called directly,
            // to open the edit box over the cell.
            form.mshflexEntry->setRow(2);
            form.mshflexEntry->setCol(form.Columns.quantity);
            form.mshflexEntry_EnterCell();
            // A failed ASSERT returns only from this lambda, so entry() still goes on to close the
            // form.
            ASSERT_TRUE(form.txtEntry->isVisible());
            if (c.typedOpen) {
                form.txtEntry->setFocus();
                // With the old text selected the key replaces it; without the selection, typing 0
                // after "2" could give 20, a valid quantity.
                form.txtEntry->selectAll();
                QTest::keyClicks(form.txtEntry, QStringLiteral("0"));
            }
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
        }));
        EXPECT_EQ(script.messages(), QStringList{c.message});
        // The icon is compared only on the dialog that carries the expected text, as the script
        // may have recorded others. The comparison above has already proved that this message was
        // shown.
        for (const ui::ShownDialog &shown : script.shown()) {
            if (shown.text == c.message) {
                EXPECT_EQ(shown.icon, c.icon);
            }
        }
    }
    // Covers all three cases: neither the zero nor the good paracetamol line beside it may reach
    // the logbook.
    EXPECT_EQ(pharmacyRequestsLogged(), 0);
}

// A 0 typed over the quantity is refused as it is typed, and Enter tells it
// in the entry's own words, as its save does: the box keeps the quantity
// that stood before, the line is unchanged, and her next keys replace it.
TEST_F(PharmacyVariantSaveTest, AZeroQuantityTypedIsToldAtEnterInTheEntrysOwnWords)
{
    struct Case
    {
        const char *name;
        bool dosage;
        QString message;
        int icon;
    } cases[] = {
        {"dosage entry", true, QStringLiteral("Item cannot be Zero(0) quantity."), ui::vbCritical},
        {"route entry", false, QStringLiteral("Quantity should be greater than zero(0)."), ui::vbInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        // The form stays open because Save is never clicked here; only the edit box is under test.
        EXPECT_TRUE(entry(c.dosage, [&](PharmacyEntryForm &form) {
            fillLines(form, {kParacetamol, kCeftriaxone});
            form.mshflexEntry->setRow(2);
            form.mshflexEntry->setCol(form.Columns.quantity);
            form.mshflexEntry_EnterCell();
            ASSERT_TRUE(form.txtEntry->isVisible());
            form.txtEntry->setFocus();
            form.txtEntry->selectAll();
            QTest::keyClicks(form.txtEntry, QStringLiteral("0"));
            // Queued after the zero is typed and before Enter, since it is Enter that brings up
            // the message.
            script.answer(ui::vbOK);
            QTest::keyClick(form.txtEntry, Qt::Key_Return);
            EXPECT_EQ(script.messages(), QStringList{c.message});
            for (const ui::ShownDialog &shown : script.shown()) {
                if (shown.text == c.message) {
                    EXPECT_EQ(shown.icon, c.icon);
                }
            }
            // Checked while the form is still open: the box and its cell both hold the 2 from the
            // ceftriaxone line, so the refused zero reached neither.
            EXPECT_TRUE(form.txtEntry->isVisible());
            EXPECT_EQ(form.txtEntry->text(), QStringLiteral("2"));
            EXPECT_EQ(form.mshflexEntry->TextMatrix(2, form.Columns.quantity), QStringLiteral("2"));
            // The result must be "3" and not "23", which holds only if the restored quantity is
            // left selected after the refusal.
            QTest::keyClicks(form.txtEntry, QStringLiteral("3"));
            EXPECT_EQ(form.txtEntry->text(), QStringLiteral("3"));
        }));
    }
    EXPECT_EQ(pharmacyRequestsLogged(), 0);
}

// The variants' own guards after the doctor is named: a regulated drug is
// refused without the doctor's S2 licence, and the nurse's validation,
// abandoned, asks whether to go on (Yes shows it again, No writes nothing).
TEST_F(PharmacyVariantSaveTest, TheLicenceAndTheValidationGuardTheSave)
{
    regulatedDrug(QStringLiteral("PH-MORP10"));
    // The licence is removed from the same doctor whom both halves of the test name, so only the
    // drug decides whether the save is refused for it.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoDoctor SET S2Number = NULL WHERE DoctorID = 'D0101'"));
    const QString again = QStringLiteral("Entered request(s) will not be saved. \r\nDo you want to save and send the request(s)?");
    for (const bool dosage : {true, false}) {
        SCOPED_TRACE(dosage ? "dosage entry" : "route entry");
        script.clearShown();
        EXPECT_TRUE(entry(dosage, [&](PharmacyEntryForm &form) {
            fillLines(form, {kParacetamol, kMorphine});
            // The doctor's dialog opens during the click on Save, so its handler has to be
            // registered first.
            script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &dialog) {
                auto &doctor = static_cast<frmRequestingDoctor &>(dialog);
                typeRequestingDoctor(doctor, QStringLiteral("D0101"));
                doctor.cmdOK->click();
            });
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
        }));
        // Stops here when the count is wrong, because first() on an empty list is not allowed.
        ASSERT_EQ(script.messages().size(), 1);
        // Only the beginning is compared, up to where the doctor's name follows.
        EXPECT_TRUE(script.messages().first().startsWith(
            QLatin1String("Sorry, can't save regulated drug MORPHINE SULFATE 10 MG/ML AMPULE because S2 License Number of Dr. ")))
            << script.messages().first().toStdString();

        // Without the regulated drug: the validation abandoned twice.
        script.clearShown();
        // The doctor still has no licence, but paracetamol is not regulated, so this save gets as
        // far as the nurse's validation.
        EXPECT_TRUE(entry(dosage, [&](PharmacyEntryForm &form) {
            fillLines(form, {kParacetamol});
            script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &dialog) {
                auto &doctor = static_cast<frmRequestingDoctor &>(dialog);
                typeRequestingDoctor(doctor, QStringLiteral("D0101"));
                doctor.cmdOK->click();
            });
            // The order queued is the order met: validation abandoned, question answered Yes,
            // validation shown again and abandoned, question answered No. The question therefore
            // appears twice in the messages.
            abandons();
            script.answer(ui::vbYes);
            abandons();
            script.answer(ui::vbNo);
            form.cmdMedOption[0]->click();
        }));
        // The extra parentheses keep the macro from taking the comma inside the braces as the
        // start of another argument.
        EXPECT_EQ(script.messages(), (QStringList{again, again}));
    }
    EXPECT_EQ(pharmacyRequestsLogged(), 0);
}

// A save of five lines takes the same round trips to the server as one of
// three, with the regulated-drug and antibiotic checks on: the checks are
// asked with one question each, the doctor's licence once for all the
// regulated lines, and the lines, their dosages and the antibiotics'
// courses go as batches.
TEST_F(PharmacyVariantSaveTest, ASaveTakesTheSameTripsForMoreLines)
{
    regulatedDrug(QStringLiteral("PH-MORP10"));
    setting(QStringLiteral("NurseAntimicrobialNotice"), true);
    QList<quint64> trips;
    // The longer list repeats morphine and ceftriaxone, so the regulated and the antibiotic lines
    // both go from one to two. A check or a write done line by line would cost more trips in the
    // second save.
    for (const QList<Line> &lines : {QList<Line>{kParacetamol, kMorphine, kCeftriaxone},
                                     QList<Line>{kParacetamol, kMorphine, kMorphine, kCeftriaxone, kCeftriaxone}}) {
        requestsServed();
        // The first save's requests are still counted during the second, so the test compares the
        // growth: 3, then 5. Repeated medicines are thus saved as separate requests, not merged.
        const int before = pharmacyRequestsLogged();
        EXPECT_FALSE(entry(true, [&](PharmacyEntryForm &form) {
            fillLines(form, lines);
            doctorAndNurse();
            // Taken after the grid is filled and the dialogs are prepared, and read again right
            // after the click, so that only the trips of the save itself are counted.
            const quint64 start = db.connection().roundTrips();
            form.cmdMedOption[0]->click();
            trips << db.connection().roundTrips() - start;
        }));
        EXPECT_EQ(pharmacyRequestsLogged() - before, lines.size());
    }
    // The settings are put back before the ASSERT below, which would leave the test early if it
    // failed.
    setting(QStringLiteral("CheckS2LicenseForRegulatedDrugs"), false);
    setting(QStringLiteral("NurseAntimicrobialNotice"), false);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    // A pass that never reached the click would add no count, and the comparison of the two items
    // relies on both being there.
    ASSERT_EQ(trips.size(), 2);
    // Only equality is required, not a fixed number, so a change in how many trips a save takes is
    // allowed as long as it does not depend on the lines.
    EXPECT_EQ(trips[0], trips[1]);
}

// A stewardship form closed without printing: the station log says it was
// put before the nurse, the request carries no print stamp.
TEST_F(PharmacyVariantSaveTest, AStewardshipFormLeftUnprintedIsLoggedButNotStamped)
{
    setting(QStringLiteral("NurseAntimicrobialNotice"), true);
    // An earlier ceftriaxone request for the same patient, so the new one continues a course
    // already begun.
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"RequestNum", "PH-OLD-CEFT"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "PH-CEFT1G"},
                          {"RequestDate", "2026-12-07 09:15:00"}, {"RecordStatus", "X"}});
    QList<ShownReport> shown;
    EXPECT_FALSE(entry(false, [&](PharmacyEntryForm &form) {
        fillLines(form, {kCeftriaxone});
        doctorAndNurse();
        // The viewer opens within the click on Save, so it must be expected beforehand; what it
        // showed is collected in `shown`.
        expectViewer(shown);
        form.cmdMedOption[0]->click();
    }));
    setting(QStringLiteral("NurseAntimicrobialNotice"), false);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].file, QStringLiteral("AntimicrobialStewardship.RPT"));
    // Counts the whole logbook, so neither the new request nor the earlier one may carry a stamp.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ABPrintedBy IS NOT NULL")), 0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'PRINT ANTIBIOTIC:%'")), 1);
}

TEST_F(PharmacyVariantSaveTest, TheDosageIsWrittenWhereThePharmacyReadsTheFrequency)
{
    // One line under a supervisor's approval is noted with its own request.
    modStart::CashBasisBypass = modStart::SupervisorApproval{QStringLiteral("S456"), {}, QStringLiteral("Allowed ")};
    // False here means that the save went through and unloaded the form.
    EXPECT_FALSE(entry(true, [&](PharmacyEntryForm &form) {
        fillLines(form, {kParacetamol, kCeftriaxone, kMorphine});
        doctorAndNurse();
        form.cmdMedOption[0]->click();
    }));
    // All three tables are read in the order of RequestNum, so the same index means the same line
    // in each. The lists below rely on the numbers rising in the order of the grid.
    const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                                       QStringLiteral("RevenueID = 'PH' AND IDNum = ? ORDER BY RequestNum"), {kIdNum});
    ASSERT_EQ(rows.recordCount(), 3);
    const db::Recordset details = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"),
                                          QStringLiteral("RevenueID = 'PH' AND IDNum = ? ORDER BY RequestNum"), {kIdNum});
    ASSERT_EQ(details.recordCount(), 3);
    const db::Recordset bypass =
        db.rows(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("IDNum = ? ORDER BY RequestNum"), {kIdNum});
    ASSERT_EQ(bypass.recordCount(), 3);
    // The apostrophe is kept as a grave accent.
    const QStringList dosages{"1 tab q4h prn", "1 g iv q12h", "2 mg iv, pt`s pain"};
    const QStringList codes{"PH-PARA5", "PH-CEFT1G", "PH-MORP10"};
    const QStringList frequencies{"Q4", "Q12", "PRN"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(codes[i].toStdString());
        EXPECT_EQ(rows.value(i, QStringLiteral("ItemID")).toString(), codes[i]);
        // The two columns hold the reverse of what their names suggest: for paracetamol Frequency
        // gets "1 tab q4h prn" and DosageID gets "Q4".
        EXPECT_EQ(rows.value(i, QStringLiteral("Frequency")).toString(), dosages[i]);
        EXPECT_EQ(rows.value(i, QStringLiteral("DosageID")).toString(), frequencies[i]);
        EXPECT_EQ(details.value(i, QStringLiteral("RequestNum")).toString(), rows.value(i, QStringLiteral("RequestNum")).toString());
        EXPECT_EQ(details.value(i, QStringLiteral("Frequency")).toString(), dosages[i]);
        // The approval is noted once for each line, under that line's own request number, not once
        // for the whole save.
        EXPECT_EQ(bypass.value(i, QStringLiteral("RequestNum")).toString(), rows.value(i, QStringLiteral("RequestNum")).toString());
    }
    // Row 1 is the ceftriaxone line, whose quantity of 2 and amount of 2501 differ from the other
    // lines, so a mix-up between rows would show.
    EXPECT_EQ(rows.value(1, QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_EQ(rows.value(1, QStringLiteral("Amount")).toDouble(), 2501);
    EXPECT_EQ(details.value(1, QStringLiteral("Stat")).toString(), QStringLiteral("Y"));
}

// In the route entry column 4 holds the route. Unlike the dosage entry, the save must not put that
// column's text into Frequency: the row has to read "Q4" and not "PO".
TEST_F(PharmacyVariantSaveTest, ARouteEntryKeepsTheFrequencyAndSavesNoRoute)
{
    EXPECT_FALSE(entry(false, [&](PharmacyEntryForm &form) {
        fillLines(form, {with(kParacetamol, 4, "PO")});
        doctorAndNurse();
        form.cmdMedOption[0]->click();
    }));
    const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ?"), {kIdNum});
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("Frequency")).toString(), QStringLiteral("Q4"));
}

TEST_F(PharmacyVariantSaveTest, AFailedDosageWriteUndoesTheWholeSaveAndKeepsTheGrid)
{
    // The logbook refuses the third line's dosage.
    db.connection().runNative(QStringLiteral(
        "CREATE TRIGGER refuse_dosage BEFORE UPDATE OF \"Frequency\" ON \"STATION.tbNurseLogBook\" "
        "WHEN NEW.\"ItemID\" = 'PH-MORP10' BEGIN SELECT RAISE(ABORT, 'logbook locked'); END"));
    // The trigger fires on an update of Frequency, not on an insert, and only for morphine. The
    // failure therefore comes from the step that writes the dosages, on the last of three lines,
    // and the form must stay open.
    EXPECT_TRUE(entry(true, [&](PharmacyEntryForm &form) {
        fillLines(form, {kParacetamol, kCeftriaxone, kMorphine});
        doctorAndNurse();
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        EXPECT_EQ(form.mshflexEntry->TextMatrix(3, 1), QStringLiteral("PH-MORP10"));
        // The grid still has the plain apostrophe: the grave accent belongs to what is written to
        // the tables, not to what the nurse sees.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(3, 4), QStringLiteral("2 mg iv, pt's pain"));
    }));
    ASSERT_EQ(script.messages().size(), 1);
    // Only the fixed beginning is compared, including its two trailing spaces; the error's own
    // text may follow.
    EXPECT_TRUE(script.messages().last().startsWith(QLatin1String("Error While Saving Pharmacy Requests  ")))
        << script.messages().last().toStdString();
    // None of the three lines may remain in either table, though the trigger objects to just one:
    // the requests stand or fall together.
    EXPECT_EQ(pharmacyRequestsLogged(), 0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("IDNum = ?"), {kIdNum}), 0);
}

TEST_F(PharmacyVariantSaveTest, TheRequestFormAndTheStewardshipFormFollowTheSave)
{
    // Set before the form is opened, because the caption of the Save button, checked first below,
    // depends on it.
    modStart::PrintPHCSRequest = true;
    setting(QStringLiteral("NurseAntimicrobialNotice"), true);
    // The ceftriaxone course began on 12/07: today is its sixth day.
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"RequestNum", "PH-OLD-CEFT"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "PH-CEFT1G"},
                          {"RequestDate", "2026-12-07 09:15:00"}, {"RecordStatus", "X"}});
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("request.pdf"));
    EXPECT_FALSE(entry(true, [&](PharmacyEntryForm &form) {
        EXPECT_EQ(form.cmdMedOption[0]->text(), QStringLiteral("Save/&Print"));
        fillLines(form, {kParacetamol, kCeftriaxone});
        doctorAndNurse();
        // Two viewers are expected, in this order: the request form, printed to the PDF, then the
        // stewardship form.
        expectViewer(shown, pdf);
        // The second viewer gets its own handler because the test must press Print in it, and that
        // printing is what stamps the request. What it shows is recorded before the click.
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            recordViewer(viewer, shown);
            static_cast<frmReportViewer &>(viewer).CRViewer1->btnPrint->click();
        });
        form.cmdMedOption[0]->click();
    }));
    modStart::PrintPHCSRequest = false;
    setting(QStringLiteral("NurseAntimicrobialNotice"), false);

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].file, QStringLiteral("PHCSRequest.RPT"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("PHARMACY REQUEST FORM"));
    // An ASSERT, since the items read below would be out of range in a shorter list.
    ASSERT_EQ(shown[0].values.size(), 13);
    EXPECT_EQ(shown[0].values[8].toString(), QStringLiteral("PH"));
    EXPECT_EQ(shown[0].values[9].toString(), kIdNum);
    EXPECT_TRUE(pdfText(pdf).contains(QLatin1String("CEFTRIAXONE 1 G VIAL")));
    EXPECT_EQ(shown[1].file, QStringLiteral("AntimicrobialStewardship.RPT"));
    ASSERT_EQ(shown[1].values.size(), 6); // the sixth names the nurse who signed
    EXPECT_EQ(shown[1].values[3].toString(), QStringLiteral("CEFTRIAXONE (CEFTRIAXONE)"));
    // The start of the course comes from the earlier request inserted above, not from the time of
    // this save.
    EXPECT_EQ(shown[1].values[4].toDateTime(), QDateTime(QDate(2026, 12, 7), QTime(9, 15)));
    // The printed form stamps the ceftriaxone line's own request.
    const db::Recordset stamped =
        db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ABPrintedBy IS NOT NULL"), {});
    // Exactly one row: the paracetamol line and the earlier ceftriaxone request stay unstamped.
    // The item alone could not tell the two ceftriaxone requests apart, so the number is compared
    // as well.
    ASSERT_EQ(stamped.recordCount(), 1);
    EXPECT_EQ(stamped.text(QStringLiteral("ItemID")), QStringLiteral("PH-CEFT1G"));
    EXPECT_NE(stamped.text(QStringLiteral("RequestNum")), QStringLiteral("PH-OLD-CEFT"));
}

} // namespace pharmacyVariantSave
