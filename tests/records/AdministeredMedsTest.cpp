#include "records/RecordsFixture.h"

#include "lookups/LookupValues.h"
#include "patient_list/frmReportDate.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "records/frmAdministeredMeds.h"
#include "records/frmMedQuantity.h"
#include "records/frmNurseShift.h"
#include "support/CutText.h"
#include "support/FaultAfterCommit.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"
#include "support/ServerClock.h"
#include "startup/modStartReports.h"

#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

/// The surgical ward's patient in work with two medicines the pharmacy
/// posted: five omeprazole vials (one request) and ten paracetamol tablets.
class AdministeredMedsTest : public RecordsTest
{
protected:
    AdministeredMedsTest()
    {
        modStart::AdmMedsAdvQty = false;
        post(QStringLiteral("PH26129001"), QStringLiteral("PH-OMEP40"), 5, 9001, QStringLiteral("PH0009001"));
        post(QStringLiteral("PH26129002"), QStringLiteral("PH-PARA5"), 10, 9002, QStringLiteral("PH0009002"));
        form.Patient = patient;
        // The nurse who signed at the side menu before the form opened.
        form.Nurse = modUserChecks::Signer{QStringLiteral("10457"), {}, {}};
    }

    void post(const QString &request, const QString &item, double quantity, int sequence, const QString &refNum)
    {
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{QStringLiteral("RefNum"), refNum},
                              {QStringLiteral("ItemID"), item},
                              {QStringLiteral("LocationID"), QStringLiteral("L01")},
                              {QStringLiteral("IDNum"), patient.IdNum},
                              {QStringLiteral("Quantity"), -quantity},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-11 09:00:00")},
                              {QStringLiteral("UserID"), QStringLiteral("PHA0004")},
                              {QStringLiteral("SequenceNumber"), sequence},
                              {QStringLiteral("RequestNum"), request},
                              {QStringLiteral("DosageID"), QStringLiteral("OD")}});
    }

    /// Loads the form and chooses the list's row (1 omeprazole, 2 paracetamol).
    void choose(int row)
    {
        form.Form_Load();
        form.mshFlexList->setRow(row);
        form.mshFlexList_Click();
    }

    /// The line of a medicine as the database keeps it.
    db::Recordset line(const QString &item)
    {
        return db.rows(QStringLiteral("STATION..tbNursePatientMedicines"), QStringLiteral("IDNum = ? AND ItemID = ?"),
                       {patient.IdNum, item});
    }

    int administrations() { return db.count(QStringLiteral("STATION..tbNurse_AdministeredMedicines"), QStringLiteral("IDNum = ?"), {patient.IdNum}); }

    /// The report a button opens: its file and its values in order.
    std::pair<QString, QVariantList> printed(QPushButton *button)
    {
        QString file;
        QVariantList values;
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            file = modStart::Report->requestedPath();
            for (const auto &parameter : modStart::Report->definition().parameters)
                values << modStart::Report->parameterValue(parameter.name);
        });
        button->click();
        return {file, values};
    }

    bool omeprazoleChosen() const { return form.lblMed[5]->text() == QLatin1String(" OMEPRAZOLE 40 MG VIAL"); }

    /// Chooses the omeprazole line unless it is chosen; a list that could
    /// not be read again is read as the window opens anew.
    void chooseOmeprazole()
    {
        if (omeprazoleChosen())
            return;
        if (form.mshFlexList->TextMatrix(1, 0).isEmpty() && form.mshFlexList->TextMatrix(1, 1).isEmpty())
            form.Form_Load();
        form.mshFlexList->setRow(1);
        form.mshFlexList_Click();
    }

    frmAdministeredMeds form;
};

TEST_F(AdministeredMedsTest, TheListIsBroughtUpToDateAndAChoiceShowsItsPostings)
{
    form.Form_Load();
    const ui::FlexGrid &list = *form.mshFlexList;
    ASSERT_EQ(list.Rows(), 3);
    EXPECT_EQ(list.TextMatrix(1, 1), QStringLiteral("PH-OMEP40"));
    EXPECT_EQ(list.TextMatrix(1, 2), QStringLiteral("OMEPRAZOLE 40 MG VIAL"));
    EXPECT_EQ(list.TextMatrix(1, 3), QStringLiteral("OD"));
    EXPECT_EQ(list.TextMatrix(1, 4), QStringLiteral("5"));
    EXPECT_EQ(list.TextMatrix(1, 5), QStringLiteral("0"));
    EXPECT_EQ(list.TextMatrix(1, 6), QStringLiteral("PH26129001"));
    EXPECT_EQ(list.TextMatrix(1, 10), QStringLiteral("9001"));
    EXPECT_EQ(list.TextMatrix(1, 11), QStringLiteral("PH0009001"));
    EXPECT_TRUE(form.cmdOption[0]->isEnabled());
    EXPECT_FALSE(form.fraEntry->isEnabled());
    EXPECT_EQ(form.tabAdministered->TabCaption(0), QStringLiteral("Details of Medicine")) << "no medicine chosen yet";

    // A new posting of the same request raises the line's quantity.
    post(QStringLiteral("PH26129001"), QStringLiteral("PH-OMEP40"), 2, 9003, QStringLiteral("PH0009003"));
    choose(1);
    EXPECT_EQ(line(QStringLiteral("PH-OMEP40")).field(QStringLiteral("Quantity")).toDouble(), 7.0);
    EXPECT_EQ(form.lblMed[5]->text(), QStringLiteral(" OMEPRAZOLE 40 MG VIAL"));
    EXPECT_EQ(form.lblMed[6]->text(), QStringLiteral(" 7"));
    EXPECT_EQ(form.lblMed[7]->text(), QStringLiteral(" 0"));
    EXPECT_EQ(form.tabAdministered->TabCaption(0), QStringLiteral("Detailed Transaction of ( OMEPRAZOLE 40 MG VIAL )"));
    EXPECT_TRUE(form.fraEntry->isEnabled());
    EXPECT_EQ(form.mshFlexList->CellForeColor(1, 2), QColor(Qt::red));
    const ui::FlexGrid &postings = *form.mshflexMeds;
    EXPECT_EQ(postings.TextMatrix(1, 1), QStringLiteral("12/11/2026 09:00:00 AM"));
    EXPECT_EQ(postings.TextMatrix(1, 6), QStringLiteral("PH26129001"));
    const ui::FlexGrid &movements = *form.mshFlexTrans;
    ASSERT_EQ(movements.Rows(), 3);
    EXPECT_EQ(movements.TextMatrix(1, 6), QStringLiteral("ISSUE"));
    EXPECT_EQ(movements.TextMatrix(1, 7), QStringLiteral("5"));
    EXPECT_EQ(movements.TextMatrix(0, 7), QStringLiteral("Qty"));
    EXPECT_TRUE(form.mshflexDetails->TextMatrix(1, 1).isEmpty());

    // A patient without medicine lines: nothing to save or print.
    frmAdministeredMeds other;
    other.Patient = patient;
    other.Patient.IdNum = QStringLiteral("2699999");
    other.Form_Load();
    EXPECT_EQ(other.mshFlexList->Rows(), 2);
    for (QWidget *control : std::initializer_list<QWidget *>{other.cmdOption[0], other.mshflexMeds, other.chkOrder,
                                                             other.chkFromPx, other.cmdPrintMedsSheet})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(AdministeredMedsTest, TheDemoPatientsIssuedMedicineIsListed)
{
    // ABERNATHY of the medical ward: ten piperacillin vials issued on slip
    // PH0002214 for the ward's request, none given yet.
    frmAdministeredMeds abernathy;
    abernathy.Patient = patient;
    abernathy.Patient.IdNum = QStringLiteral("2610486");
    abernathy.Patient.HospNum = QStringLiteral("00316427");
    abernathy.Form_Load();
    const ui::FlexGrid &list = *abernathy.mshFlexList;
    ASSERT_EQ(list.Rows(), 2);
    EXPECT_EQ(list.TextMatrix(1, 1), QStringLiteral("PH-PIPT45"));
    EXPECT_EQ(list.TextMatrix(1, 4), QStringLiteral("10"));
    EXPECT_EQ(list.TextMatrix(1, 5), QStringLiteral("0"));
    EXPECT_EQ(list.TextMatrix(1, 11), QStringLiteral("PH0002214"));
    EXPECT_TRUE(abernathy.cmdOption[0]->isEnabled());
    abernathy.mshFlexList->setRow(1);
    abernathy.mshFlexList_Click();
    EXPECT_EQ(abernathy.mshFlexTrans->TextMatrix(1, 6), QStringLiteral("ISSUE"));
    EXPECT_EQ(abernathy.mshFlexTrans->TextMatrix(1, 7), QStringLiteral("10"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(AdministeredMedsTest, QuantitiesThatAreNoDoseAreRefused)
{
    struct Case
    {
        const char *typed;
        const char *message; // "" when accepted
    };
    // Five vials posted, none given. A quantity that is no dose is named
    // with the dose's words; none, or more than is left, is the form's own
    // "invalid quantity".
    const char *const noDose = "Please enter the quantity as a dose from 0.0001 to 100,000,000 with at most four decimals.";
    const char *const invalid =
        "You have entered an invalid quantity. Please enter a quantity above 0 and not more than the 5 left.";
    const Case cases[] = {{"", invalid},   {"0", noDose}, {"1/2", noDose},   {".", noDose},
                          {"6", invalid},  {"1e0", noDose}, {"1.00001", noDose}, {"5", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        script.clearShown();
        choose(1);
        form.txtQuantity->setText(QLatin1String(c.typed));
        const bool accepted = !*c.message;
        if (accepted)
            script.answer(ui::vbYes).answer(ui::vbOK);
        else
            script.answer(ui::vbOK);
        form.cmdOption[0]->click();
        if (accepted) {
            EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Save administered medicine?"),
                                                      QStringLiteral("Administered medicines successfully recorded.")}));
            EXPECT_EQ(administrations(), 1);
        } else {
            EXPECT_EQ(script.messages(), QStringList{QLatin1String(c.message)});
            EXPECT_EQ(administrations(), 0);
            EXPECT_EQ(form.txtQuantity->text(), QLatin1String(c.typed)) << "the typed quantity stays to be mended";
        }
    }
    EXPECT_EQ(line(QStringLiteral("PH-OMEP40")).field(QStringLiteral("Administered")).toDouble(), 5.0);

    // Nothing left: entering the quantity and the advance entry say so.
    choose(1);
    script.answer(ui::vbOK).answer(ui::vbOK);
    form.txtQuantity_GotFocus();
    modStart::AdmMedsAdvQty = true;
    form.cmdAdvQty_Click();
    const QString notice = QStringLiteral("No more available  OMEPRAZOLE 40 MG VIAL to administer. Please request from Pharmacy department.");
    EXPECT_EQ(script.messages().mid(script.messages().size() - 2), (QStringList{notice, notice}));
}

// Another nurse's record between her choice of the line and her Save,
// played on the database as she answers the save's question: the save asks
// what is left again under the line's lock, and a dose beyond it is refused
// in the words of the check she passed, with what is left now; nothing is
// recorded, the panel shows the line as stored and her quantity stays.
TEST_F(AdministeredMedsTest, ADoseBeyondWhatAnotherNurseLeftIsRefusedInsideTheSave)
{
    struct Case
    {
        const char *name;
        int row;              // 1 omeprazole (5 posted), 2 paracetamol (10 posted)
        double givenBefore;   // recorded before she chose the line
        const char *typed;
        QString otherStation; // the other station's write, on the line
        const char *refusal;  // "" when her dose is recorded
        double administered;  // the line's administered quantity after her Save
    };
    const Case cases[] = {
        {"the last dose given by two nurses", 2, 9, "1",
         QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET Administered = Administered + 1"),
         "Since you chose PARACETAMOL 500 MG TABLET, another nurse recorded 1 of it as given. 0 left to give now."
         " Nothing was saved; your entries are still on the screen.", 10},
        {"a dose given meanwhile, hers beyond what is left", 1, 0, "5",
         QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET Administered = Administered + 2"),
         "Since you chose OMEPRAZOLE 40 MG VIAL, another nurse recorded 2 of it as given. 3 left to give now."
         " Nothing was saved; your entries are still on the screen.", 2},
        {"the patient's own vials entered meanwhile", 1, 0, "5",
         QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET QtyFromPatient = 1"),
         "Since you chose OMEPRAZOLE 40 MG VIAL, its quantity posted less what the patient brought became 4 (it was 5). "
         "4 left to give now. Nothing was saved; your entries are still on the screen.", 0},
        {"a dose given meanwhile, hers within what is left", 1, 0, "3",
         QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET Administered = Administered + 2"), "", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the lines as posted: the save's refusal is told
        // once its own transaction has ended, so no case runs inside one.
        db.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET Administered = 0, QtyFromPatient = 0 WHERE IDNum = ?"),
                {patient.IdNum});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurse_AdministeredMedicines WHERE IDNum = ?"), {patient.IdNum});
        const QString item = c.row == 1 ? QStringLiteral("PH-OMEP40") : QStringLiteral("PH-PARA5");
        choose(c.row);
        if (c.givenBefore > 0) {
            db.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET Administered = ? WHERE IDNum = ? AND ItemID = ?"),
                    {c.givenBefore, patient.IdNum, item});
            choose(c.row);
        }
        const int before = administrations();
        form.txtQuantity->setText(QLatin1String(c.typed));
        form.txtRemarks->setPlainText(QStringLiteral("after breakfast"));
        script.clearShown();
        {
            ui::DialogScript nurse;
            nurse.answerAsNurse({[&](const ui::ShownDialog &box) {
                if (box.text == QLatin1String("Save administered medicine?")) {
                    db.exec(c.otherStation + QStringLiteral(" WHERE IDNum = ? AND ItemID = ?"), {patient.IdNum, item});
                    return int(ui::vbYes);
                }
                return int(ui::vbOK);
            }});
            form.cmdOption[0]->click();
            const bool refused = *c.refusal != '\0';
            EXPECT_EQ(nurse.messages(),
                      (QStringList{QStringLiteral("Save administered medicine?"),
                                   refused ? QString::fromLatin1(c.refusal)
                                           : QStringLiteral("Administered medicines successfully recorded.")}));
            EXPECT_EQ(administrations(), before + (refused ? 0 : 1));
            if (refused) {
                EXPECT_EQ(form.txtQuantity->text(), QLatin1String(c.typed)) << "her quantity stays to be mended";
                EXPECT_EQ(form.txtRemarks->toPlainText(), QStringLiteral("after breakfast")) << "and her remarks";
            }
        }
        EXPECT_EQ(line(item).field(QStringLiteral("Administered")).toDouble(), c.administered);
    }
}

// Another nurse's dose between her unused quantity typed and its Update:
// the save asks what is left of the line again under its lock, and an unused
// quantity beyond it is refused in words that name the other nurse's dose
// and what may be unused now; nothing is stored and her quantity stays.
TEST_F(AdministeredMedsTest, AnUnusedQuantityBeyondWhatAnotherNurseLeftIsRefusedInsideItsSave)
{
    struct Case
    {
        const char *typed;
        const char *message;
        double stored;
    };
    // Five vials posted; another nurse gives two meanwhile.
    const Case cases[] = {
        {"5", "Since you chose OMEPRAZOLE 40 MG VIAL, another nurse recorded 2 of it as given. The unused quantity "
              "should now be <=3. Nothing was saved; your entries are still on the screen.", 0},
        {"3", "Unused medicine(s) successfully saved.", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        db.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET Administered = 0 WHERE IDNum = ?"), {patient.IdNum});
        db.exec(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET QuantityRec = 0 WHERE SequenceNumber = 9001"));
        choose(1);
        script.clearShown();
        form.chkUnusedEntry->setChecked(true);
        form.txtUnused->setText(QLatin1String(c.typed));
        db.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET Administered = Administered + 2 "
                               "WHERE IDNum = ? AND ItemID = 'PH-OMEP40'"),
                {patient.IdNum});
        script.answer(ui::vbOK);
        form.cmdUpdateUnusedMeds->click();
        EXPECT_EQ(script.messages(), QStringList{QLatin1String(c.message)});
        const db::Recordset card = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("SequenceNumber = 9001"));
        EXPECT_EQ(card.field(QStringLiteral("QuantityRec")).toDouble(), c.stored);
        if (c.stored == 0)
            EXPECT_EQ(form.txtUnused->text(), QLatin1String(c.typed)) << "what she typed stays";
    }
}

TEST_F(AdministeredMedsTest, APartOfADoseIsRecordedWithTheAdministrationsNumber)
{
    modStart::AdmMedsAdvQty = true;
    // Another patient's administration first: the number is the database's,
    // whatever the table held before.
    db.insert(QStringLiteral("STATION..tbNurse_AdministeredMedicines"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("2610424")}, {QStringLiteral("ItemID"), QStringLiteral("PH-PARA5")},
                          {QStringLiteral("Quantity"), 1}});
    choose(2);
    script.onModal(QStringLiteral("frmMedQuantity"), [](QDialog &dialog) {
        auto &entry = static_cast<frmMedQuantity &>(dialog);
        EXPECT_EQ(entry.lblPosted->text(), QStringLiteral("10"));
        entry.txtUnit->setText(QStringLiteral("tab"));
        entry.txtAmtPosted->setText(QStringLiteral("10"));
        entry.txtCurrentAmt->setText(QStringLiteral("8"));
        entry.txtAmtAdministered->setText(QStringLiteral("2"));
        entry.cmdSave->click();
    });
    form.cmdAdvQty->click();
    EXPECT_EQ(form.txtQuantity->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(form.txtQuantity->isReadOnly());
    EXPECT_EQ(form.lblEquivalent->text(), QStringLiteral("= 2 tab"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbAdvMedicineQty")), 0);

    form.dtpADM->setValue(QDateTime(QDate(2026, 12, 12), QTime(8, 30)));
    form.txtRemarks->setPlainText(QStringLiteral("Half tablet crushed"));
    script.answer(ui::vbYes).answer(ui::vbOK);
    form.cmdOption[0]->click();
    const db::Recordset given = db.rows(QStringLiteral("STATION..tbNurse_AdministeredMedicines"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    ASSERT_EQ(given.recordCount(), 1);
    EXPECT_EQ(given.field(QStringLiteral("Quantity")).toDouble(), 2.5);
    EXPECT_EQ(given.text(QStringLiteral("RequestNum")), QStringLiteral("PH26129002"));
    EXPECT_EQ(given.text(QStringLiteral("TransRequestNum")), QStringLiteral("PH26129002"));
    EXPECT_EQ(given.text(QStringLiteral("UserID")), QStringLiteral("10457"));
    EXPECT_EQ(lookups::toDateTime(given.field(QStringLiteral("AdministeredDate"))), QDateTime(QDate(2026, 12, 12), QTime(8, 30)));
    EXPECT_EQ(given.text(QStringLiteral("Remarks")), QStringLiteral("Half tablet crushed"));
    const db::Recordset part = db.rows(QStringLiteral("STATION..tbAdvMedicineQty"));
    ASSERT_EQ(part.recordCount(), 1);
    EXPECT_EQ(part.text(QStringLiteral("TransNo")), given.text(QStringLiteral("TransNum")));
    EXPECT_EQ(part.text(QStringLiteral("NurseID")), QStringLiteral("10457"));
    EXPECT_EQ(part.text(QStringLiteral("DrugName")), QStringLiteral(" PARACETAMOL 500 MG TABLET"));
    EXPECT_EQ((QStringList{part.text(QStringLiteral("Unit")), part.text(QStringLiteral("PostedAmount")),
                           part.text(QStringLiteral("CurrentAmount")), part.text(QStringLiteral("AmountAdministered"))}),
              (QStringList{QStringLiteral("tab"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("2")}));
    EXPECT_EQ(line(QStringLiteral("PH-PARA5")).field(QStringLiteral("Administered")).toDouble(), 2.5);
    EXPECT_EQ(form.mshFlexList->TextMatrix(2, 5), QStringLiteral("2.5"));
    EXPECT_FALSE(form.AdvanceQty.has_value());

    // The next part of the same medicine starts from what the last one left.
    choose(2);
    script.onModal(QStringLiteral("frmMedQuantity"), [](QDialog &dialog) {
        auto &entry = static_cast<frmMedQuantity &>(dialog);
        EXPECT_EQ(entry.txtCurrentAmt->text(), QStringLiteral("6"));
        EXPECT_TRUE(entry.txtCurrentAmt->isReadOnly());
        EXPECT_TRUE(entry.txtUnit->isReadOnly());
        entry.cmdClose->click();
    });
    form.cmdAdvQty->click();
    EXPECT_FALSE(form.txtQuantity->isReadOnly());
}

TEST_F(AdministeredMedsTest, AFailedSaveLeavesNeitherTheAdministrationNorItsPart)
{
    modStart::AdmMedsAdvQty = true;
    failInsertsInto(QStringLiteral("STATION..tbAdvMedicineQty"));
    choose(1);
    script.onModal(QStringLiteral("frmMedQuantity"), [](QDialog &dialog) {
        auto &entry = static_cast<frmMedQuantity &>(dialog);
        entry.txtUnit->setText(QStringLiteral("ml"));
        entry.txtCurrentAmt->setText(QStringLiteral("10"));
        entry.txtAmtAdministered->setText(QStringLiteral("5"));
        entry.cmdSave->click();
    });
    form.cmdAdvQty->click();
    EXPECT_EQ(form.txtQuantity->text(), QStringLiteral("2.5"));
    script.answer(ui::vbYes).answer(ui::vbOK);
    form.cmdOption[0]->click();
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_TRUE(script.messages()[1].contains(QStringLiteral("the disk is full"))) << script.messages()[1].toStdString();
    EXPECT_EQ(administrations(), 0);
    EXPECT_EQ(line(QStringLiteral("PH-OMEP40")).field(QStringLiteral("Administered")).toDouble(), 0.0);
    EXPECT_TRUE(form.AdvanceQty.has_value());
}

TEST_F(AdministeredMedsTest, TheAdvancedEntryTurnsAPartIntoTheLinesQuantity)
{
    struct Share
    {
        double administered, current, remaining, quantity;
    };
    const Share shares[] = {{2.5, 10, 4, 1}, {2, 8, 10, 2.5}, {1, 3, 3, 1}, {5, 5, 2, 2}};
    for (const Share &s : shares)
        EXPECT_DOUBLE_EQ(frmMedQuantity::equivalentQuantity(s.administered, s.current, s.remaining), s.quantity);

    struct Refusal
    {
        const char *unit, *current, *administered, *message;
    };
    const Refusal refusals[] = {
        {"", "", "", "Please enter unit."},
        {"ml", "", "", "Please enter current amount."},
        {"ml", "10", "", "Please enter amount administered."},
        {"ml", "0", "0", "Current amount cannot be zero(0)."},
        {"ml", "10", "1/2", "Please enter the amount administered as a dose from 0.0001 to 100,000,000 with at most four decimals."},
        {"ml", "10", ".", "Please enter the amount administered as a dose from 0.0001 to 100,000,000 with at most four decimals."},
        {"ml", "10", "-5", "Please enter the amount administered as a dose from 0.0001 to 100,000,000 with at most four decimals."},
        {"ml", "10", "2.55555", "Please enter the amount administered as a dose from 0.0001 to 100,000,000 with at most four decimals."},
        {"ml", "100000001", "5", "Please enter the current amount as a dose from 0 to 100,000,000 with at most four decimals."},
        {"ml", "10", "abc", "Please enter the amount administered as a dose from 0.0001 to 100,000,000 with at most four decimals."},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.message);
        frmMedQuantity entry;
        entry.RemainingQuantity = 4;
        entry.Form_Load();
        entry.txtUnit->setText(QLatin1String(r.unit));
        entry.txtCurrentAmt->setText(QLatin1String(r.current));
        entry.txtAmtAdministered->setText(QLatin1String(r.administered));
        script.clearShown();
        script.answer(ui::vbOK);
        entry.cmdSave->click();
        EXPECT_EQ(script.messages(), QStringList{QLatin1String(r.message)});
        EXPECT_FALSE(entry.Saved);
    }

    // More than there is now is refused at once; a new current amount
    // empties the amount administered.
    frmMedQuantity entry;
    entry.Form_Load();
    entry.txtCurrentAmt->setText(QStringLiteral("10"));
    script.clearShown();
    script.answer(ui::vbOK);
    entry.txtAmtAdministered->setText(QStringLiteral("12"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Amount administered must not be greater than current amount.")});
    EXPECT_TRUE(entry.txtAmtAdministered->text().isEmpty());
    entry.txtAmtAdministered->setText(QStringLiteral("10"));
    entry.txtCurrentAmt->setText(QStringLiteral("20"));
    EXPECT_TRUE(entry.txtAmtAdministered->text().isEmpty());
}

// The advanced entry's amounts take a dose of the medicine in its unit,
// four decimals (0.125 mg), typed or pasted alike: a key that is no part of
// one is refused where it stands and nothing typed after it joins; a paste
// that is no dose is refused whole.
TEST_F(AdministeredMedsTest, TheAdvancedEntrysAmountsTakeOnlyBoundedNumbers)
{
    const BoxEntry cases[] = {
        {false, "-2.505", ""},     {false, "1e5", "1"},     {false, "1/2", "1"},      {false, "123456789", "12345678"},
        {false, "2.50505", "2.5050"}, {false, "0.125", "0.125"}, {false, "799.99", "799.99"}, {false, "12,500", "12,500"},
        {true, "-5", ""},          {true, "1e5", ""},       {true, "2.5", "2.5"},     {true, "1,000,000", "1,000,000"}, {true, "100000001", ""},
        {true, "0.25", "0.25"},    {true, "abc", ""},       {true, "12abc", ""},
    };
    frmMedQuantity entry;
    entry.Form_Load();
    for (QLineEdit *box : {entry.txtAmtPosted, entry.txtCurrentAmt})
        for (const BoxEntry &c : cases)
            expectBoxTakes(box, c);

    // A dose of 0.125 of 0.25 is half of what is left, read as typed.
    entry.txtUnit->setText(QStringLiteral("mg"));
    entry.RemainingQuantity = 4;
    testsupport::enterNumber(entry.txtAmtPosted, QString(), false);
    testsupport::enterNumber(entry.txtCurrentAmt, QStringLiteral("0.25"), false);
    testsupport::enterNumber(entry.txtAmtAdministered, QStringLiteral("0.125"), false);
    entry.cmdSave->click();
    EXPECT_TRUE(entry.Saved);
    EXPECT_DOUBLE_EQ(entry.Quantity, 2);
    EXPECT_EQ(entry.Advance.AmountAdministered.toDouble(), 0.125);
}

// The advanced entry is a small dialog: the words of a refused key read
// whole inside it, wherever its boxes lie.
TEST_F(AdministeredMedsTest, TheAdvancedEntrysWordsReadWholeInsideTheDialog)
{
    frmMedQuantity entry;
    entry.Form_Load();
    entry.show();
    for (QLineEdit *box : {entry.txtAmtPosted, entry.txtCurrentAmt, entry.txtAmtAdministered}) {
        if (!box->isEnabled() || box->isReadOnly())
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        // What is given is held to what there is: there is ten.
        if (box == entry.txtAmtAdministered)
            testsupport::enterNumber(entry.txtCurrentAmt, QStringLiteral("10"), false);
        box->setFocus();
        EXPECT_EQ(testsupport::enterNumber(box, QStringLiteral("1e"), false), QStringLiteral("1"));
        EXPECT_TRUE(std::ranges::any_of(entry.findChildren<QLabel *>(QStringLiteral("numberWords")),
                                        [](const QLabel *words) { return words->isVisible(); }));
        EXPECT_EQ(testsupport::cutTextsOnALaptop(entry), QStringList{});
        testsupport::enterNumber(box, QString(), false);
    }
}

// A part stored earlier with more decimals than a dose is typed with fills
// the read-only boxes as it was stored and never blocks the next part.
TEST_F(AdministeredMedsTest, AnEarlierPartStoredWithMoreDecimalsStillLetsTheNextBeSaved)
{
    db.insert(QStringLiteral("STATION..tbAdvMedicineQty"),
              QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("DrugID"), QStringLiteral("PH-OMEP40")},
                          {QStringLiteral("Unit"), QStringLiteral("mg")}, {QStringLiteral("PostedAmount"), QStringLiteral("40.00001")},
                          {QStringLiteral("CurrentAmount"), QStringLiteral("40")}, {QStringLiteral("AmountAdministered"), QStringLiteral("20")},
                          {QStringLiteral("Transdate"), QDateTime(QDate(2026, 12, 11), QTime(8, 0))}});
    frmMedQuantity entry;
    entry.IdNum = patient.IdNum;
    entry.DrugID = QStringLiteral("PH-OMEP40");
    entry.RemainingQuantity = 4;
    entry.Form_Load();
    EXPECT_EQ(entry.txtAmtPosted->text(), QStringLiteral("40.00001"));
    EXPECT_TRUE(entry.txtAmtPosted->isReadOnly());
    EXPECT_EQ(entry.txtCurrentAmt->text(), QStringLiteral("20"));
    testsupport::enterNumber(entry.txtAmtAdministered, QStringLiteral("5"), false);
    entry.cmdSave->click();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(entry.Saved);
    EXPECT_EQ(entry.Advance.PostedAmount.toString(), QStringLiteral("40.00001"));
    EXPECT_DOUBLE_EQ(entry.Quantity, 1);
}

TEST_F(AdministeredMedsTest, TheOrderDateAndThePatientsQuantityUpdateTheLine)
{
    struct Case
    {
        bool order, fromPatient;
        const char *received;
        double storedReceived;
        bool dated;
    };
    const Case cases[] = {
        {false, true, "2", 2, false},
        {true, false, "0", 0, true},
        {true, true, "1", 1, true},
    };
    const QDateTime ordered(QDate(2026, 12, 10), QTime(7, 45));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.received);
        db.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET QtyFromPatient = 0, OrderDate = NULL"));
        choose(1);
        script.clearShown();
        form.chkOrder->setChecked(c.order);
        form.chkFromPx->setChecked(c.fromPatient);
        EXPECT_TRUE(form.cmdUpdate->isEnabled());
        if (c.order)
            form.dtpOrder->setValue(ordered);
        form.txtRecievedFromPx->setText(QLatin1String(c.received));
        if (c.order)
            script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        form.cmdUpdate->click();
        EXPECT_EQ(script.messages().last(), QStringLiteral("Medicine : OMEPRAZOLE 40 MG VIAL Successfully Updated."));
        const db::Recordset stored = line(QStringLiteral("PH-OMEP40"));
        EXPECT_EQ(stored.field(QStringLiteral("QtyFromPatient")).toDouble(), c.storedReceived);
        EXPECT_EQ(stored.field(QStringLiteral("OrderDate")).isNull(), !c.dated);
        if (c.dated) {
            EXPECT_EQ(lookups::toDateTime(stored.field(QStringLiteral("OrderDate"))), ordered);
        }
        EXPECT_EQ(stored.text(QStringLiteral("UpdatedBy")), QStringLiteral("10457"));
        EXPECT_FALSE(form.cmdUpdate->isEnabled());
    }
    // The list shows what the patient brought less.
    choose(1);
    EXPECT_EQ(form.lblMed[6]->text(), QStringLiteral(" 4"));
    EXPECT_TRUE(form.chkOrder->isChecked());
    EXPECT_EQ(form.dtpOrder->Value(), ordered);

    // No to the order-date question: no validation, nothing written.
    const int before = validations();
    script.clearShown();
    script.answer(ui::vbNo);
    form.cmdUpdate->click();
    EXPECT_EQ(validations(), before);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?")});
}

// Another station's correction of the line between her choice and her
// Update: the order date and the quantity from the patient are held as her
// boxes were filled from them, so hers is refused, told who changed them,
// and her entries stay; another nurse's dose of the line is no change to
// them and lets her Update through.
TEST_F(AdministeredMedsTest, AnUpdateOverAnotherStationsCorrectionIsRefusedAndKeepsHerEntries)
{
    struct Case
    {
        const char *name;
        const char *otherStation;
        bool refused;
    };
    const Case cases[] = {
        {"the quantity from the patient corrected meanwhile",
         "UPDATE STATION..tbNursePatientMedicines SET QtyFromPatient = 1, UpdatedBy = '10232'", true},
        {"the order date set meanwhile",
         "UPDATE STATION..tbNursePatientMedicines SET OrderDate = '2026-12-11 08:00:00', UpdatedBy = '10232'", true},
        {"a dose given meanwhile", "UPDATE STATION..tbNursePatientMedicines SET Administered = 1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET QtyFromPatient = 0, OrderDate = NULL, "
                               "Administered = 0, UpdatedBy = NULL WHERE IDNum = ?"),
                {patient.IdNum});
        choose(1);
        script.clearShown();
        form.chkFromPx->setChecked(true);
        form.txtRecievedFromPx->setText(QStringLiteral("2"));
        db.exec(QLatin1String(c.otherStation) + QStringLiteral(" WHERE IDNum = ? AND ItemID = 'PH-OMEP40'"), {patient.IdNum});
        if (c.refused)
            script.pressOnBox(Qt::Key_Return); // No, the default: her entries stay
        else
            script.answer(ui::vbOK);
        form.cmdUpdate->click();
        EXPECT_FALSE(db.connection().inTransaction());
        const db::Recordset stored = line(QStringLiteral("PH-OMEP40"));
        if (c.refused) {
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(script.messages().first().startsWith(
                QStringLiteral("The order date and quantity from the patient of OMEPRAZOLE 40 MG VIAL was changed at "
                               "another station since this window read it (by 10232")))
                << script.messages().first().toStdString();
            EXPECT_EQ(form.txtRecievedFromPx->text(), QStringLiteral("2")) << "her quantity stays";
            EXPECT_TRUE(form.chkFromPx->isChecked());
            EXPECT_EQ(stored.text(QStringLiteral("UpdatedBy")), QStringLiteral("10232")) << "the other station's stands";
        } else {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Medicine : OMEPRAZOLE 40 MG VIAL Successfully Updated.")});
            EXPECT_EQ(stored.field(QStringLiteral("QtyFromPatient")).toDouble(), 2.0);
        }
    }
}

// A dose recorded in a window opened before midnight and saved after it:
// the moment stored is the server's as she saves, on the new day, unless she
// set it herself; a moment she set is never one still to come.
TEST_F(AdministeredMedsTest, ADoseSavedAfterMidnightIsStoredAtTheSavesMomentOrHers)
{
    struct Case
    {
        const char *name;
        QDateTime set;           // set by hand (invalid: untouched)
        qint64 wait;             // seconds between her typing and her Save
        const char *stored;      // "" when refused
    };
    const Case cases[] = {
        {"untouched, the save's moment", {}, 60, "2026-12-19 00:00:30"},
        {"set by hand before midnight", QDateTime(QDate(2026, 12, 18), QTime(23, 45)), 60, "2026-12-18 23:45:00"},
        {"set by hand later than now", QDateTime(QDate(2026, 12, 18), QTime(23, 59, 45)), 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        serverClock.set(QDateTime(QDate(2026, 12, 18), QTime(23, 59, 30)));
        choose(1);
        EXPECT_EQ(form.dtpADM->Value(), QDateTime(QDate(2026, 12, 18), QTime(23, 59, 30)));
        form.txtQuantity->setText(QStringLiteral("1"));
        serverClock.jump(c.wait);
        if (c.set.isValid())
            form.dtpADM->setValue(c.set);
        script.clearShown();
        if (*c.stored)
            script.answer(ui::vbYes);
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
        const db::Recordset given = db.rows(QStringLiteral("STATION..tbNurse_AdministeredMedicines"), QStringLiteral("IDNum = ?"),
                                            {patient.IdNum});
        if (*c.stored) {
            EXPECT_EQ(script.messages().last(), QStringLiteral("Administered medicines successfully recorded."));
            ASSERT_EQ(given.recordCount(), 1);
            EXPECT_EQ(lookups::toDateTime(given.field(QStringLiteral("AdministeredDate"))),
                      QDateTime::fromString(QLatin1String(c.stored), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            // The next entry starts at the server's now again.
            EXPECT_EQ(form.dtpADM->Value(), QDateTime(QDate(2026, 12, 19), QTime(0, 0, 30)));
        } else {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral(
                                             "The date and time administered cannot be later than now (12/18/2026 11:59:30 PM).")});
            EXPECT_EQ(given.recordCount(), 0);
            EXPECT_EQ(form.txtQuantity->text(), QStringLiteral("1"));
        }
    }
}

// The sheet of one shift lists the doses given and the notes written in
// that shift's hours on the day chosen, the night shift from 10 PM into the
// next morning: a dose at 00:00 or 05:59 is the night's of the day before,
// one at 06:00 the next day shift's.
TEST_F(AdministeredMedsTest, TheSheetPerShiftListsExactlyThatShiftsHours)
{
    setting(QStringLiteral("ShowMedSheetByShift"), QStringLiteral("1"));
    for (const char *shift : {"6AM-2PM", "2PM-10PM", "10PM-6AM"})
        db.insert(QStringLiteral("STATION..tbNurseShifts"),
                  QVariantMap{{QStringLiteral("Shift"), QLatin1String(shift)}, {QStringLiteral("Status"), QStringLiteral("1")}});
    const auto dose = [&](const char *at, const char *mark) {
        db.insert(QStringLiteral("STATION..tbNurse_AdministeredMedicines"),
                  QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("ItemID"), QStringLiteral("PH-OMEP40")},
                              {QStringLiteral("RequestNum"), QStringLiteral("PH26129001")}, {QStringLiteral("Quantity"), 1},
                              {QStringLiteral("AdministeredDate"), QLatin1String(at)},
                              {QStringLiteral("UserID"), QStringLiteral("10457")}, {QStringLiteral("Remarks"), QLatin1String(mark)}});
    };
    const auto note = [&](const char *at, const char *mark) {
        db.insert(QStringLiteral("STATION..tbNurseNotes"),
                  QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("Transdate"), QLatin1String(at)},
                              {QStringLiteral("Dayshift"), QStringLiteral("10PM-6AM")}, {QStringLiteral("Notes"), QLatin1String(mark)},
                              {QStringLiteral("UserID"), QStringLiteral("10457")}});
    };
    dose("2026-12-19 21:59:00", "DOSE2159");
    dose("2026-12-19 22:00:00", "DOSE2200");
    dose("2026-12-20 00:00:00", "DOSE0000");
    dose("2026-12-20 05:59:00", "DOSE0559");
    dose("2026-12-20 06:00:00", "DOSE0600");
    note("2026-12-19 21:00:00", "NOTE2100");
    note("2026-12-19 23:30:00", "NOTE2330");
    struct Case
    {
        const char *shift;
        QDate day;
        QStringList listed;
        QStringList left;
    };
    const Case cases[] = {
        {"10PM-6AM", QDate(2026, 12, 19), {"DOSE2200", "DOSE0000", "DOSE0559", "NOTE2330"}, {"DOSE2159", "DOSE0600", "NOTE2100"}},
        {"6AM-2PM", QDate(2026, 12, 20), {"DOSE0600", "No notes written in this shift."}, {"DOSE0559", "DOSE0000", "NOTE2330"}},
        {"2PM-10PM", QDate(2026, 12, 19), {"DOSE2159", "NOTE2100"}, {"DOSE2200", "DOSE0000", "NOTE2330"}},
        {"6AM-2PM", QDate(2026, 12, 19), {"No medicine administered in this shift."}, {"DOSE", "NOTE"}},
    };
    form.Form_Load();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.shift) + " " + c.day.toString().toStdString());
        script.onModal(QStringLiteral("frmReportDate"), [&c](QDialog &dialog) {
            auto &date = static_cast<frmReportDate &>(dialog);
            date.dtpDate->setDate(c.day);
            date.cmdOption[0]->click();
        });
        script.onModal(QStringLiteral("frmNurseShift"), [&c](QDialog &dialog) {
            auto &chooser = static_cast<frmNurseShift &>(dialog);
            chooser.cboShifts->setCurrentText(QLatin1String(c.shift));
            chooser.cmdOption[0]->click();
        });
        QString text;
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            QImage device(8, 8, QImage::Format_RGB32);
            report::ReportDocument document(modStart::Report->content(), QDateTime(), &device, QPageSize(QPageSize::A4),
                                            QPageLayout::Landscape);
            text = document.plainText();
        });
        form.cmdSheetPerShift->click();
        for (const QString &listed : c.listed)
            EXPECT_TRUE(text.contains(listed)) << listed.toStdString() << "\n" << text.toStdString();
        for (const QString &left : c.left)
            EXPECT_FALSE(text.contains(left)) << left.toStdString() << "\n" << text.toStdString();
    }
}

// A dose or an unused quantity the database kept is told as kept when the
// list after it (the medicines brought up to date, then read) meets a busy
// database: never "Nothing was written" over what is stored.
TEST_F(AdministeredMedsTest, AKeptDoseOrUnusedQuantityWhoseListCannotBeReadAgainIsToldAsSaved)
{
    struct Case
    {
        const char *name;
        std::function<void()> save;
        QString told;
        std::function<bool()> stored;
    };
    const Case cases[] = {
        {"a dose",
         [&] {
             form.txtQuantity->setText(QStringLiteral("1"));
             script.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK);
             form.cmdOption[0]->click();
         },
         QStringLiteral("Administered medicines successfully recorded."), [&] { return administrations() == 1; }},
        {"an unused quantity",
         [&] {
             form.chkUnusedEntry->setChecked(true);
             form.txtUnused->setText(QStringLiteral("2"));
             script.answer(ui::vbOK).answer(ui::vbOK);
             form.cmdUpdateUnusedMeds->click();
         },
         QStringLiteral("Unused medicine(s) successfully saved."),
         [&] {
             return db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("SequenceNumber = 9001"))
                        .field(QStringLiteral("QuantityRec"))
                        .toDouble() == 2;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        choose(1);
        script.clearShown();
        {
            testsupport::FaultAfterCommit fault(db.connection(), db::FaultKind::LockTimeout);
            c.save();
            EXPECT_FALSE(fault.faulted().isEmpty());
        }
        QStringList told = script.messages();
        told.removeAll(QStringLiteral("Save administered medicine?"));
        EXPECT_EQ(told, (QStringList{c.told, ui::savedButNotReadText()}));
        EXPECT_TRUE(c.stored());
        EXPECT_FALSE(db::shared().inTransaction());
    }
}

TEST_F(AdministeredMedsTest, TheUnusedQuantityIsCappedAndMarksGoingHomeMedicines)
{
    form.Form_Load();
    db.exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET Administered = 1, QtyFromPatient = 3 WHERE ItemID = 'PH-OMEP40'"));
    struct Case
    {
        const char *typed;
        const char *message;
        double stored;
        int homeMeds;
    };
    // Five posted, one given: at most four, whatever the patient brought.
    const Case cases[] = {
        {"4", "Unused medicine(s) successfully saved.", 4, 1},
        {"0", "Unused medicine(s) successfully saved.", 0, 0},
        {" ", "Please enter quantity of unused medicine(s).", 0, 0},
        // Words or a fraction are never stored as what they begin with: the
        // box is named with its words.
        {"2", "Unused medicine(s) successfully saved.", 2, 1},
        {"abc", "Please enter the quantity of unused medicine(s) as a dose from 0 to 100,000,000 with at most four decimals.", 2, 1},
        {"1/2", "Please enter the quantity of unused medicine(s) as a dose from 0 to 100,000,000 with at most four decimals.", 2, 1},
        {"5", "Invalid quantity entered. It should be <=4", 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        choose(1);
        script.clearShown();
        form.chkUnusedEntry->setChecked(true);
        EXPECT_TRUE(form.txtUnused->isEnabled());
        form.txtUnused->setText(QLatin1String(c.typed));
        script.answer(ui::vbOK);
        form.cmdUpdateUnusedMeds->click();
        EXPECT_EQ(script.messages(), QStringList{QLatin1String(c.message)});
        const db::Recordset card = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("SequenceNumber = 9001"));
        EXPECT_EQ(card.field(QStringLiteral("QuantityRec")).toDouble(), c.stored);
        EXPECT_EQ(card.field(QStringLiteral("HomeMeds")).toInt(), c.homeMeds);
    }
    // A refused quantity puts the stored one back.
    EXPECT_EQ(form.mshFlexList->TextMatrix(1, 9), QStringLiteral("2"));
    EXPECT_EQ(form.txtUnused->text(), QStringLiteral("2"));
}

TEST_F(AdministeredMedsTest, TheMedicationSheetsPrintWithTheirValues)
{
    modStart::CompanyName = QStringLiteral("SAINT ANSELM HOSPITAL");
    modStart::CompanyAddress = QStringLiteral("12 Mabini Street");
    setting(QStringLiteral("ShowMedSheetByShift"), QStringLiteral("1"));
    db.insert(QStringLiteral("STATION..tbNurseShifts"),
              QList<QVariantMap>{{{QStringLiteral("Shift"), QStringLiteral("7AM-3PM  ")}, {QStringLiteral("Status"), QStringLiteral("1")}},
                                 {{QStringLiteral("Shift"), QStringLiteral("OLD SHIFT")}, {QStringLiteral("Status"), QStringLiteral("0")}}});
    form.Form_Load();
    EXPECT_FALSE(form.cmdSheetPerShift->isHidden());

    const auto whole = printed(form.cmdPrintMedsSheet);
    EXPECT_TRUE(whole.first.endsWith(QStringLiteral("\\Reports\\Medication_Sheet.rpt")));
    EXPECT_EQ(whole.second, (QVariantList{QStringLiteral("2610439"), QStringLiteral("SAINT ANSELM HOSPITAL"),
                                          QStringLiteral("12 Mabini Street")}));

    const auto pickDay = [this](bool ok) {
        script.onModal(QStringLiteral("frmReportDate"), [ok](QDialog &dialog) {
            auto &date = static_cast<frmReportDate &>(dialog);
            date.dtpDate->setDate(QDate(2026, 12, 11));
            date.cmdOption[ok ? 0 : 1]->click();
        });
    };
    const auto pickShift = [this](bool ok) {
        script.onModal(QStringLiteral("frmNurseShift"), [ok](QDialog &dialog) {
            auto &chooser = static_cast<frmNurseShift &>(dialog);
            EXPECT_EQ(chooser.cboShifts->count(), 1);
            chooser.cmdOption[ok ? 0 : 1]->click();
        });
    };
    // The day cancelled: no shift is asked, nothing prints.
    script.clearShown();
    pickDay(false);
    form.cmdSheetPerShift->click();
    // The shift cancelled: nothing prints.
    pickDay(true);
    pickShift(false);
    form.cmdSheetPerShift->click();
    EXPECT_EQ(script.shown().size(), 3u);

    pickDay(true);
    pickShift(true);
    const auto shift = printed(form.cmdSheetPerShift);
    EXPECT_TRUE(shift.first.endsWith(QStringLiteral("\\Reports\\Medication_SheetShift.rpt")));
    ASSERT_EQ(shift.second.size(), 7);
    EXPECT_EQ(shift.second[3], QVariant(QStringLiteral("7AM-3PM  ")));
    EXPECT_EQ(shift.second[4].toDate(), QDate(2026, 12, 11));
    // The shift's hours on that day, for the sheet to list.
    EXPECT_EQ(shift.second[5].toDateTime(), QDateTime(QDate(2026, 12, 11), QTime(7, 0)));
    EXPECT_EQ(shift.second[6].toDateTime(), QDateTime(QDate(2026, 12, 11), QTime(15, 0)));

    // No shift in use: the chooser says so and nothing prints.
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseShifts"));
    script.clearShown();
    pickDay(true);
    script.onModal(QStringLiteral("frmNurseShift"), [](QDialog &dialog) {
        static_cast<frmNurseShift &>(dialog).cmdOption[0]->click();
    });
    script.answer(ui::vbOK);
    form.cmdSheetPerShift->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select nurse shift to generate report.")});
}

} // namespace

namespace {

// A quantity typed and not recorded is asked about before another
// medicine, the panel's reload or Close drop it: No keeps it with its
// medicine; a recorded administration leaves nothing to ask about.
TEST_F(AdministeredMedsTest, AQuantityNotRecordedIsAskedAboutBeforeItGoes)
{
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    choose(1);
    EXPECT_FALSE(form.hasUnsavedWork()) << "a medicine chosen is nothing typed";
    form.txtQuantity->setText(QStringLiteral("2"));

    script.answer(ui::vbNo);
    form.mshFlexList->setRow(2);
    form.mshFlexList_Click();
    EXPECT_EQ(form.mshFlexList->Row(), 1) << "No keeps the medicine it was typed for";
    EXPECT_EQ(form.txtQuantity->text(), QStringLiteral("2"));
    script.answer(ui::vbNo);
    form.cmdOption[1]->click();
    EXPECT_EQ(form.txtQuantity->text(), QStringLiteral("2"));
    EXPECT_EQ(script.messages(), (QStringList{question, question}));

    script.answer(ui::vbYes);
    form.mshFlexList->setRow(2);
    form.mshFlexList_Click();
    EXPECT_EQ(form.mshFlexList->Row(), 2);
    EXPECT_TRUE(form.txtQuantity->text().isEmpty());
    EXPECT_FALSE(form.hasUnsavedWork());

    // Recorded: nothing is asked.
    form.txtQuantity->setText(QStringLiteral("1"));
    script.answer(ui::vbYes).answer(ui::vbOK);
    form.cmdOption[0]->click();
    EXPECT_EQ(administrations(), 1);
    EXPECT_FALSE(form.hasUnsavedWork());
}

// Reset clears the administration in hand: over a typed quantity and
// remarks it asks, Enter and No keep them (and the save then records
// them), Yes clears them; over nothing typed it asks nothing.
TEST_F(AdministeredMedsTest, ResetAsksBeforeTheTypedQuantityAndRemarksGo)
{
    modStart::AdmMedsAdvQty = true;
    const QString question =
        QStringLiteral("The quantity and remarks entered will be cleared. Do you want to reset the entry?");
    const testsupport::LeaveCase<frmAdministeredMeds> entry{
        .open =
            [this](const std::function<void(frmAdministeredMeds &)> &step) {
                choose(2);
                step(form);
            },
        .type =
            [](frmAdministeredMeds &meds) {
                QTest::keyClicks(meds.txtQuantity, QStringLiteral("2"));
                meds.txtRemarks->setPlainText(QStringLiteral("Given after meals"));
            },
        .typingKept =
            [](frmAdministeredMeds &meds) {
                return meds.txtQuantity->text() == QLatin1String("2")
                       && meds.txtRemarks->toPlainText() == QLatin1String("Given after meals");
            },
        .question = question,
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmAdministeredMeds>(
        script, entry, {{"Reset", [](frmAdministeredMeds &meds) { meds.cmdReset->click(); }, question}});

    script.clearShown();
    choose(2);
    entry.type(form);
    script.answer(ui::vbNo);
    form.cmdReset->click();
    script.answer(ui::vbYes).answer(ui::vbOK);
    form.cmdOption[0]->click();
    const db::Recordset given =
        db.rows(QStringLiteral("STATION..tbNurse_AdministeredMedicines"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    ASSERT_EQ(given.recordCount(), 1);
    EXPECT_EQ(given.field(QStringLiteral("Quantity")).toDouble(), 2.0);
    EXPECT_EQ(given.text(QStringLiteral("Remarks")), QStringLiteral("Given after meals"));
    EXPECT_EQ(script.messages().first(), question);
}

/// The form with the server's clock in the test's hand.
class AdministeredMedsClockTest : protected FixedServerClock, public AdministeredMedsTest
{
protected:
    AdministeredMedsClockTest() : FixedServerClock(QDateTime(QDate(2026, 12, 12), QTime(10, 0))) {}
};

// Reset moves the moment administered to the server's now: over nothing
// typed that is no work of the nurse's, and leaving asks nothing; work Reset
// does not clear (the quantity received from the patient) still asks.
TEST_F(AdministeredMedsClockTest, AResetOverNothingLeavesNoUnsavedEntry)
{
    modStart::AdmMedsAdvQty = true;
    choose(2);
    ASSERT_FALSE(form.hasUnsavedWork());
    fixedClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 3)));
    script.clearShown();
    form.cmdReset->click();
    EXPECT_EQ(form.dtpADM->Value(), QDateTime(QDate(2026, 12, 12), QTime(10, 3)));
    EXPECT_FALSE(form.hasUnsavedWork());
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();

    form.chkFromPx->click();
    form.txtRecievedFromPx->setText(QStringLiteral("1"));
    fixedClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 5)));
    form.cmdReset->click();
    EXPECT_TRUE(form.hasUnsavedWork()) << "the quantity from the patient is still hers";
}

// An administration saved while the database fails under it: the nurse
// chooses the medicine, types one vial, says Yes and is told; it is stored
// once, or nothing is and her quantity stays for Save. The list read after
// the kept dose writes nothing, so no fault after the dose's COMMIT is told
// as a save in doubt.
TEST_F(AdministeredMedsTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    // Enough vials that every save of the sweep has one left to give.
    post(QStringLiteral("PH26129001"), QStringLiteral("PH-OMEP40"), 500, 9003, QStringLiteral("PH0009003"));
    form.Form_Load();
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Administered medicines");
    kind.fill = [&] {
        chooseOmeprazole();
        form.txtQuantity->setText(QStringLiteral("1"));
    };
    kind.clickSave = [&] { form.cmdOption[0]->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text == QLatin1String("Save administered medicine?") ? int(ui::vbYes) : 0;
    };
    kind.written = [&] { return administrations(); };
    kind.typingKept = [&] { return omeprazoleChosen() && form.txtQuantity->text() == QLatin1String("1"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The quantity the patient brought, corrected with Update and signed for,
// and the unused quantity, each saved while the database fails under it.
// Each entry differs from the one before; the test's own trigger counts the
// rows each save changed (a change that was rolled back takes its count
// with it).
TEST_F(AdministeredMedsTest, EachFaultAtEachStatementOfAnUpdateIsToldAsItEndedAndSavedOnce)
{
    db.connection().runNative(QStringLiteral("CREATE TABLE sweep_changes (what TEXT)"));
    db.connection().runNative(QStringLiteral(
        "CREATE TRIGGER count_from_patient AFTER UPDATE OF \"QtyFromPatient\" ON \"STATION.tbNursePatientMedicines\" "
        "BEGIN INSERT INTO sweep_changes VALUES ('from patient'); END"));
    db.connection().runNative(QStringLiteral(
        "CREATE TRIGGER count_unused AFTER UPDATE OF \"QuantityRec\" ON \"INVENTORY.tbInvStockcard\" "
        "BEGIN INSERT INTO sweep_changes VALUES ('unused'); END"));
    const auto changes = [&](const char *what) {
        return db.connection()
            .runNative(QStringLiteral("SELECT COUNT(*) AS N FROM sweep_changes WHERE what = ?"), {QLatin1String(what)})
            .field(QStringLiteral("N"))
            .toInt();
    };
    form.Form_Load();
    int entries = 0;
    QString typed;
    const auto next = [&] { typed = QString::number(++entries % 4 + 1); };
    struct Case
    {
        const char *name;
        std::function<void()> fill;
        QPushButton *button;
        const char *changes;
        std::function<bool()> kept;
    };
    const Case cases[] = {
        {"Quantity from the patient",
         [&] {
             chooseOmeprazole();
             form.chkFromPx->setChecked(true);
             next();
             form.txtRecievedFromPx->setText(typed);
         },
         form.cmdUpdate, "from patient",
         [&] { return form.chkFromPx->isChecked() && form.txtRecievedFromPx->text() == typed; }},
        {"Unused medicines",
         [&] {
             chooseOmeprazole();
             form.chkUnusedEntry->setChecked(true);
             next();
             form.txtUnused->setText(typed);
         },
         form.cmdUpdateUnusedMeds, "unused",
         [&] { return form.chkUnusedEntry->isChecked() && form.txtUnused->text() == typed; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SaveSweepKind kind;
        kind.name = QLatin1String(c.name);
        kind.fill = c.fill;
        kind.clickSave = [&] { c.button->click(); };
        kind.written = [&] { return changes(c.changes); };
        kind.typingKept = [&] { return omeprazoleChosen() && c.kept(); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }
}

} // namespace

namespace {

// The list brought up to date with the pharmacy's postings as the nurse
// clicks the panel, each fault at each statement: the postings are listed
// once whatever the database did, and a list not brought up is told so and
// brought up by the next click.
TEST_F(AdministeredMedsTest, EachFaultAtEachStatementOfTheListsUpdateIsToldAsItEndedAndListedOnce)
{
    const auto listed = [&] {
        return db.count(QStringLiteral("STATION..tbNursePatientMedicines"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    };
    const auto shown = [&] {
        int rows = 0;
        for (int row = 1; row < form.mshFlexList->Rows(); ++row)
            rows += form.mshFlexList->TextMatrix(row, 1).trimmed().isEmpty() ? 0 : 1;
        return rows;
    };
    form.Form_Load();
    ASSERT_EQ(shown(), 2);
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Administered medicines' list brought up to date");
    // Each step starts from postings the list does not hold yet.
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePatientMedicines WHERE IDNum = ?"), {patient.IdNum});
        step();
    };
    kind.fill = [] {};
    kind.clickSave = [&] { emit form.tabAdministered->tabBar()->tabBarClicked(0); };
    kind.written = listed;
    kind.typingKept = [&] { return shown() == 0; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace

namespace {

// Unticking the unused entry over a quantity the nurse typed asks first:
// Enter keeps the tick and her quantity, Yes clears it. The stored quantity
// the tick showed goes unasked.
TEST_F(AdministeredMedsTest, UntickingTheUnusedEntryAsksBeforeItClearsATypedQuantity)
{
    form.Form_Load();
    const QString question = QStringLiteral("The unused quantity typed will be cleared. Do you want to clear it?");
    choose(1);
    form.chkUnusedEntry->click();
    ASSERT_TRUE(form.txtUnused->isEnabled());
    form.chkUnusedEntry->click();
    EXPECT_FALSE(form.chkUnusedEntry->isChecked()) << "the stored quantity goes unasked";
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();

    // The row chosen again opens the entry again.
    choose(1);
    form.chkUnusedEntry->click();
    ASSERT_TRUE(form.chkUnusedEntry->isChecked());
    form.txtUnused->setText(QStringLiteral("3"));
    script.pressOnBox(Qt::Key_Return);
    form.chkUnusedEntry->click();
    EXPECT_TRUE(form.chkUnusedEntry->isChecked());
    EXPECT_EQ(form.txtUnused->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.txtUnused->isEnabled());
    script.answer(ui::vbYes);
    form.chkUnusedEntry->click();
    EXPECT_FALSE(form.chkUnusedEntry->isChecked());
    EXPECT_TRUE(form.txtUnused->text().isEmpty());
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, question), 2);
}

} // namespace
// A dose saved, the list is read again with her medicine where the answer
// puts it (the pharmacy may have posted another above it meanwhile): her
// medicine stays the chosen line, and the unused quantity's entry reads
// her line.
TEST_F(AdministeredMedsTest, TheListReadAgainAfterASaveKeepsHerMedicineChosen)
{
    for (const bool postedAbove : {false, true}) {
        SCOPED_TRACE(postedAbove ? "a medicine posted above hers" : "the same medicines");
        choose(2);
        ASSERT_EQ(form.mshFlexList->TextMatrix(form.mshFlexList->chosenRow(), 1), QStringLiteral("PH-PARA5"));
        if (postedAbove)
            post(QStringLiteral("PH26129003"), QStringLiteral("PH-AMOX500"), 4, 9003, QStringLiteral("PH0009003"));
        form.txtQuantity->setText(QStringLiteral("1"));
        script.answer(ui::vbYes).answer(ui::vbOK);
        form.cmdOption[0]->click();
        const int chosen = form.mshFlexList->chosenRow();
        ASSERT_GT(chosen, 0);
        EXPECT_EQ(form.mshFlexList->TextMatrix(chosen, 1), QStringLiteral("PH-PARA5"));
        EXPECT_EQ(form.mshFlexList->Row(), chosen);
        form.chkUnusedEntry->setChecked(true);
        form.chkUnusedEntry_Click();
        EXPECT_EQ(form.txtUnused->text(), form.mshFlexList->TextMatrix(chosen, 9));
        form.chkUnusedEntry->setChecked(false);
        form.chkUnusedEntry_Click();
    }
}
