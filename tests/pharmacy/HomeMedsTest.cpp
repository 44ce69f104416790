#include "pharmacy/PharmacyFixture.h"
#include "support/SaveAgainAfterDoubt.h"
#include "support/StoredText.h"
#include "support/QuantityRefusal.h"
#include "support/CellLeaveWays.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "pharmacy/frmHomeMeds.h"
#include "platform/db/StandIn.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QPlainTextEdit>
#include <QTableView>
#include <QPushButton>

namespace {

class HomeMedsTest : public PharmacyTest
{
protected:
    HomeMedsTest()
    {
        // The pharmacy's medicines (L01), one of them also in the ward's own
        // cupboard (L11), one out of use, one with a quote in its name.
        pharmacyItem("3001", "AMLODIPINE 5 MG TAB", "A", 12.5, 100, 0, {{"Unrestricted", 0}, {"PNF", 0}});
        pharmacyItem("3002", "CAPTOPRIL 25 MG TAB", "A", 100, 100, 8, {{"Unrestricted", 0}, {"PNF", 0}});
        pharmacyItem("3003", "RANITIDINE 150 MG TAB", "I", 9, 100, 0, {{"Unrestricted", 0}, {"PNF", 0}});
        pharmacyItem("3005", "ST. JOHN'S WORT 300 MG CAP", "A", 20, 100, 0, {{"Unrestricted", 0}, {"PNF", 0}});
        useDrugComponents();
    }
    ~HomeMedsTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::Drug.reset();
        modStart::DrugList.reset();
        modStart::IsCompanyPrice = false;
    }

    void entry(const std::function<void(frmHomeMeds &)> &act)
    {
        script.onModal(QStringLiteral("frmHomeMeds"), [&](QDialog &form) {
            act(static_cast<frmHomeMeds &>(form));
            testsupport::closeUnasked(form);
        });
        frmHomeMeds &form = ui::form<frmHomeMeds>();
        form.Patient = patient();
        ui::showModal(form);
        ui::unload<frmHomeMeds>();
    }

    static void type(frmHomeMeds &form, const QString &text)
    {
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
    }

    static QString cell(frmHomeMeds &form, int col, int row = 1) { return form.mshflexEntry->TextMatrix(row, col); }

    /// The next dosage search picks its first line (the search of "TID").
    void picksDosage()
    {
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            list.grdList->setRow(1);
            list.cmdSelect->click();
        });
    }

    /// A whole line: code, dosage (picked), quantity, remarks, STAT.
    void line(frmHomeMeds &form, const QString &code, const QString &quantity, const QString &remarks = {})
    {
        type(form, code);
        picksDosage();
        type(form, QStringLiteral("TID"));
        type(form, quantity);
        type(form, remarks);
        type(form, QStringLiteral("N"));
    }

    void doctorAndNurse()
    {
        signs();
        script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &form) {
            auto &doctor = static_cast<frmRequestingDoctor &>(form);
            typeRequestingDoctor(doctor, QStringLiteral("D0101"));
            doctor.cmdOK->click();
        });
    }

    /// The nurse moves into the list and onto a request.
    static void focusList(frmHomeMeds &form, int row)
    {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(form.mshflexList->view(), &focusIn);
        form.mshflexList->setRow(row);
    }

    int stored() { return db.count(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("IDNum = ?"), {kIdNum}); }

    void request(const char *requestNum, const char *item, const char *status, const char *station = "3MW")
    {
        db.insert(QStringLiteral("STATION..tbNurseHomeMeds"),
                  QVariantMap{{"RequestNum", requestNum}, {"HospNum", kHospNum}, {"IDNum", kIdNum}, {"RevenueID", "PH"},
                              {"ItemID", item}, {"Description", "AMLODIPINE 5 MG TAB"}, {"Quantity", "10"}, {"Amount", 125},
                              {"RequestDate", "2026-12-12 08:00:00"}, {"StationID", station}, {"RecordStatus", status}});
    }
};

TEST_F(HomeMedsTest, TheCodeStepDiffersFromThePharmacyRequest)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        const char *code;
        QStringList messages;
        QString box;         // what the entry box holds afterwards
        QString description; // the line's description afterwards
        QString unitPrice;
        QString amount;
    };
    const Case cases[] = {
        {"out of use: its own text, typing kept", {}, "3003",
         {QStringLiteral("Record is inactive. Please check build file of items.")}, QStringLiteral("3003"), QString(), QString(), QString()},
        {"still in the ward's cupboard: no ward-stock check", {}, "3002", {}, QString(), QStringLiteral("CAPTOPRIL 25 MG TAB"),
         QStringLiteral("100"), QStringLiteral("100")},
        {"not in the formulary nor for cash basis: no such checks",
         [this] {
             setting(QStringLiteral("NurseCheckPNF"), true);
             modStart::ClientName = QStringLiteral("QEV");
         },
         "3001", {}, QString(), QStringLiteral("AMLODIPINE 5 MG TAB"), QStringLiteral("12.5"), QStringLiteral("12.5")},
        {"a company price: the amount shows the selling price until a quantity",
         [this] {
             modStart::IsCompanyPrice = true;
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0042' WHERE IDNum = ?"), {kIdNum});
             db.insert(QStringLiteral("INVENTORY..tbInvCompanyPrice"), QVariantMap{{"ItemID", "3002"}, {"ClassCode", "20"}, {"CompanyPrice", 80}});
         },
         "3002", {}, QString(), QStringLiteral("CAPTOPRIL 25 MG TAB"), QStringLiteral("80"), QStringLiteral("100")},
        {"a company account without a company price keeps the selling price",
         [this] {
             modStart::IsCompanyPrice = true;
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0042' WHERE IDNum = ?"), {kIdNum});
         },
         "3001", {}, QString(), QStringLiteral("AMLODIPINE 5 MG TAB"), QStringLiteral("12.5"), QStringLiteral("12.5")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        if (c.arrange)
            c.arrange();
        entry([&](frmHomeMeds &form) {
            if (!c.messages.isEmpty())
                script.answer(ui::vbOK);
            type(form, QLatin1String(c.code));
            EXPECT_EQ(script.messages(), c.messages);
            EXPECT_EQ(cell(form, frmHomeMeds::colDescription), c.description);
            EXPECT_EQ(form.lines().line(1).unitPrice, c.unitPrice);
            EXPECT_EQ(cell(form, frmHomeMeds::colAmount), c.amount);
            if (c.description.isEmpty()) {
                EXPECT_EQ(form.txtEntry->text(), c.box);
            } else {
                EXPECT_EQ(form.lines().line(1).generic, QStringLiteral("0"));
                EXPECT_EQ(cell(form, frmHomeMeds::colStat), QStringLiteral("N"));
                EXPECT_EQ(form.mshflexEntry->Col(), int(frmHomeMeds::colFrequency));
            }
        });
        modStart::ClientName.clear();
        modStart::IsCompanyPrice = false;
        setting(QStringLiteral("NurseCheckPNF"), false);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = ? WHERE IDNum = ?"), {kHospNum, kIdNum});
        db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvCompanyPrice"));
    }
}

TEST_F(HomeMedsTest, ANameIsLookedUpAmongThePharmacysMedicines)
{
    entry([&](frmHomeMeds &form) {
        QStringList listed;
        script.onModal(QStringLiteral("frmCodeSearch"), [&listed](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            for (int row = 1; row < list.grdList->Rows(); ++row)
                listed << list.grdList->TextMatrix(row, 2);
            list.grdList->setRow(1);
            list.cmdSelect->click();
        });
        type(form, QStringLiteral("CAPT"));
        EXPECT_EQ(listed, QStringList{QStringLiteral("3002")});
        EXPECT_EQ(cell(form, frmHomeMeds::colCode), QStringLiteral("3002"));
        EXPECT_EQ(cell(form, frmHomeMeds::colDescription), QStringLiteral("CAPTOPRIL 25 MG TAB"));
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmHomeMeds::colFrequency));
    });
}

TEST_F(HomeMedsTest, ByGenericADrugCodeGetsDefaultsAndZeroZeroLooksNothingUp)
{
    modStart::Bygeneric = true;
    entry([&](frmHomeMeds &form) {
        type(form, QStringLiteral("3001"));
        EXPECT_EQ(cell(form, frmHomeMeds::colDescription), QStringLiteral("AMLODIPINE 5 MG TAB"));
        EXPECT_EQ(cell(form, frmHomeMeds::colFrequency), QStringLiteral("PRN"));
        EXPECT_EQ(cell(form, frmHomeMeds::colQuantity), QStringLiteral("1"));
        EXPECT_TRUE(form.lines().line(1).generic.isEmpty());
    });
    modStart::Bygeneric = false;
    entry([&](frmHomeMeds &form) {
        // "00" opens the description for typing, with no look-up.
        form.lines().set(1, &pharmacyEntry::Line::code, QStringLiteral("00"));
        type(form, QStringLiteral("00"));
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmHomeMeds::colDescription));
    });
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
}

TEST_F(HomeMedsTest, QuantityAndDuplicatesAreRefusedWithTheirOwnTexts)
{
    modStart::IsCompanyPrice = true;
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0042' WHERE IDNum = ?"), {kIdNum});
    db.insert(QStringLiteral("INVENTORY..tbInvCompanyPrice"), QVariantMap{{"ItemID", "3002"}, {"ClassCode", "20"}, {"CompanyPrice", 80}});
    entry([&](frmHomeMeds &form) {
        type(form, QStringLiteral("3002"));
        picksDosage();
        type(form, QStringLiteral("TID"));
        ASSERT_EQ(form.mshflexEntry->Col(), int(frmHomeMeds::colQuantity));
        // A half would be priced as one: refused, the box only hidden.
        script.answer(ui::vbOK);
        type(form, QStringLiteral("1/2"));
        EXPECT_FALSE(form.txtEntry->isVisible());
        script.answer(ui::vbOK);
        type(form, QStringLiteral("0"));
        type(form, QStringLiteral("3"));
        // The company price times the quantity.
        EXPECT_EQ(cell(form, frmHomeMeds::colAmount), QStringLiteral("240"));
        type(form, QString());
        type(form, QStringLiteral("N"));
        ASSERT_EQ(form.mshflexEntry->Rows(), 3);
        script.answer(ui::vbOK);
        type(form, QStringLiteral("3002"));
        EXPECT_TRUE(form.txtEntry->text().isEmpty());
        EXPECT_TRUE(cell(form, frmHomeMeds::colDescription, 2).isEmpty());
    });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("You are only allowed to enter whole number for quantity."),
                                              QStringLiteral("Quantity should be greater than zero(0)."),
                                              QStringLiteral("Can't request the same medicine.")}));
}

TEST_F(HomeMedsTest, SaveSendsTheCompleteLinesAndTakesThemOffTheGrid)
{
    entry([&](frmHomeMeds &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Take Home Meds Request Entry"));
        EXPECT_EQ(form.mshflexEntry->Cols(), 10);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(0, frmHomeMeds::colStat), QStringLiteral("STAT"));
        line(form, QStringLiteral("3001"), QStringLiteral("30"), QStringLiteral("AFTER BREAKFAST"));
        line(form, QStringLiteral("3005"), QStringLiteral("2"));
        // A third line without its dosage is not sent.
        type(form, QStringLiteral("3002"));
        doctorAndNurse();
        form.cmdMedOption[0]->click();
        // The lines that went leave the grid, so a second Save sends nothing
        // again; the unfinished line stays.
        EXPECT_EQ(form.mshflexEntry->Rows(), 2);
        EXPECT_EQ(cell(form, frmHomeMeds::colCode), QStringLiteral("3002"));
        EXPECT_EQ(cell(form, frmHomeMeds::colNumber), QStringLiteral("1"));
        // The list shows what went.
        EXPECT_TRUE(form.mshflexList->isEnabled());
        ASSERT_EQ(form.mshflexList->Rows(), 3);
        const int cols = form.mshflexList->Cols();
        EXPECT_EQ(form.mshflexList->TextMatrix(1, cols - 2), QStringLiteral("PENDING"));
        EXPECT_FALSE(form.mshflexList->TextMatrix(1, cols - 1).isEmpty());
        // Headed by the list's own columns: the status is no charge slip.
        EXPECT_EQ(form.mshflexList->TextMatrix(0, cols - 2), QStringLiteral("Status"));
        EXPECT_EQ(form.mshflexList->TextMatrix(0, cols - 1), QStringLiteral("Request #"));
        doctorAndNurse();
        form.cmdMedOption[0]->click();
    });
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    const db::Recordset rows = db.connection().query(QStringLiteral(
        "SELECT RequestNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount, DosageID, DoctorID, UserID, Remarks, "
        "StationID, Stat, IsGeneric, RecordStatus, RequestDate FROM STATION..tbNurseHomeMeds WHERE IDNum = ? ORDER BY ItemID"),
        {kIdNum});
    ASSERT_EQ(rows.recordCount(), 2);
    const auto value = [&](int row, const char *field) { return testsupport::storedText(rows.rows()[row][rows.fieldIndex(QLatin1String(field))]); };
    EXPECT_EQ(value(0, "ItemID"), QStringLiteral("3001"));
    EXPECT_EQ(value(0, "HospNum"), kHospNum);
    EXPECT_EQ(value(0, "RevenueID"), QStringLiteral("PH"));
    EXPECT_EQ(value(0, "Quantity"), QStringLiteral("30"));
    EXPECT_EQ(value(0, "Amount").toDouble(), 375.0);
    EXPECT_EQ(value(0, "DosageID"), QStringLiteral("TID"));
    EXPECT_EQ(value(0, "DoctorID"), QStringLiteral("D0101"));
    EXPECT_EQ(value(0, "UserID"), kNurse);
    EXPECT_EQ(value(0, "Remarks"), QStringLiteral("AFTER BREAKFAST"));
    EXPECT_EQ(value(0, "StationID"), QStringLiteral("3MW"));
    EXPECT_EQ(value(0, "Stat"), QStringLiteral("N"));
    EXPECT_EQ(value(0, "IsGeneric"), QStringLiteral("0"));
    EXPECT_EQ(value(0, "RecordStatus"), QString());
    EXPECT_TRUE(value(0, "RequestDate").startsWith(QLatin1String("2026-12-12 10:00"))) << value(0, "RequestDate").toStdString();
    // A name with a quote goes as it stands.
    EXPECT_EQ(value(1, "Description"), QStringLiteral("ST. JOHN'S WORT 300 MG CAP"));
    EXPECT_NE(value(0, "RequestNum"), value(1, "RequestNum"));
}

// A save of three lines takes the same round trips to the server as one of
// two: the items are checked with one question and the lines go as one
// batch.
TEST_F(HomeMedsTest, ASaveTakesTheSameTripsForMoreLines)
{
    QList<quint64> trips;
    for (const QStringList &codes : {QStringList{"3001", "3005"}, QStringList{"3001", "3005", "3002"}}) {
        const int before = stored();
        entry([&](frmHomeMeds &form) {
            for (const QString &code : codes)
                line(form, code, QStringLiteral("2"));
            doctorAndNurse();
            const quint64 start = db.connection().roundTrips();
            form.cmdMedOption[0]->click();
            trips << db.connection().roundTrips() - start;
            EXPECT_EQ(form.mshflexEntry->Rows(), 2);
        });
        EXPECT_EQ(stored() - before, codes.size());
    }
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(trips[0], trips[1]);
}

TEST_F(HomeMedsTest, ALineNoEntryWouldTakeIsRefusedBeforeTheNurseSigns)
{
    const int before = db.count(QStringLiteral("STATION..tbNurseLogBook"));
    entry([&](frmHomeMeds &form) {
        line(form, QStringLiteral("3001"), QStringLiteral("30"));
        line(form, QStringLiteral("3005"), QStringLiteral("2"));
        form.lines().set(2, &pharmacyEntry::Line::quantity, QStringLiteral("2 boxes"));
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You are only allowed to enter whole number for quantity.")});
        EXPECT_EQ(form.mshflexEntry->TextMatrix(2, frmHomeMeds::colCode), QStringLiteral("3005"));
    });
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook")), before);
}

TEST_F(HomeMedsTest, ARefusedQuantityStopsTheSaveOnItsCellAndWritesNothing)
{
    const auto written = [this] { return stored() + db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ?"), {kIdNum}); };
    const int before = written();
    for (const char *quantity : {"1/2", "1e2", "12abc", "0"}) {
        SCOPED_TRACE(quantity);
        script.clearShown();
        entry([&](frmHomeMeds &form) {
            line(form, QStringLiteral("3001"), QStringLiteral("30"));
            line(form, QStringLiteral("3005"), QStringLiteral("2"));
            // Put there past the quantity step: the save is the last to read it.
            form.lines().set(2, &pharmacyEntry::Line::quantity, QLatin1String(quantity));
            form.mshflexEntry->setRow(1);
            form.mshflexEntry->setCol(1);
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
            EXPECT_EQ(form.mshflexEntry->Row(), 2);
            EXPECT_EQ(form.lines().fieldOf(form.mshflexEntry->Col()), &pharmacyEntry::Line::quantity);
        });
        ASSERT_EQ(script.messages().size(), 1);
        const QString said = script.messages().front();
        EXPECT_TRUE(testsupport::refusesQuantityOfRow(said, 2))
            << said.toStdString();
        EXPECT_EQ(written(), before);
    }
}

TEST_F(HomeMedsTest, ASaveFailingAtALineWritesNothing)
{
    // The third of three lines fails in the database.
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..Nurse_AppendHomeMeds"),
        QStringLiteral("INSERT INTO \"STATION.tbNurseHomeMeds\" (\"RequestNum\", \"IDNum\", \"ItemID\") VALUES ('X' || ?4, ?2, ?4);\n"
                       "SELECT CASE WHEN ?4 = '3005' THEN abs(-9223372036854775807 - 1) ELSE 'X' || ?4 END AS RequestNum "
                       "WHERE ?23 IS NULL OR ?23 IS NOT NULL;"));
    entry([&](frmHomeMeds &form) {
        line(form, QStringLiteral("3001"), QStringLiteral("30"));
        line(form, QStringLiteral("3002"), QStringLiteral("10"));
        line(form, QStringLiteral("3005"), QStringLiteral("2"));
        doctorAndNurse();
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        // The lines stay for another try.
        EXPECT_EQ(cell(form, frmHomeMeds::colCode, 3), QStringLiteral("3005"));
        EXPECT_FALSE(form.mshflexList->isEnabled());
    });
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_AppendHomeMeds"));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().first().startsWith(QLatin1String("Error While Saving Pharmacy Requests  ")))
        << script.messages().first().toStdString();
    EXPECT_EQ(stored(), 0);
}

// A request whose save was in doubt stays in the grid: Save again asks
// before it goes a second time.
TEST_F(HomeMedsTest, SaveAgainAfterASaveInDoubtAsksFirst)
{
    frmHomeMeds *form = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Take home meds");
    kind.inWindow = [&](const std::function<void()> &step) {
        entry([&](frmHomeMeds &opened) {
            form = &opened;
            step();
        });
        form = nullptr;
    };
    kind.fill = [&] { line(*form, QStringLiteral("3001"), QStringLiteral("30")); };
    kind.clickSave = [&] { form->cmdMedOption[0]->click(); };
    modUserChecks::setSigning({});
    kind.form = doctorOrSigns(testsupport::signsAs(kNurse, QStringLiteral("482913")));
    kind.written = [&] { return stored(); };
    kind.typingKept = [&] { return cell(*form, frmHomeMeds::colCode) == QLatin1String("3001"); };
    testsupport::expectSaveAgainAfterDoubtAsks(db.connection(), kind);
}

// Nothing of a typed line outlives the form: every way out asks first, No
// keeps the line, and a form with nothing typed closes without a word.
TEST_F(HomeMedsTest, LeavingAsksBeforeTypedLinesAreDropped)
{
    expectLeavingAsksBeforeTypedLinesAreDropped<frmHomeMeds>(
        script, [&](const std::function<void(frmHomeMeds &)> &act) { entry(act); },
        [&](frmHomeMeds &form) { line(form, QStringLiteral("3001"), QStringLiteral("30")); },
        [](frmHomeMeds &form) { return cell(form, frmHomeMeds::colQuantity) == QLatin1String("30"); });
    EXPECT_EQ(stored(), 0);
}

TEST_F(HomeMedsTest, AbandonedValidationAsksAndNoClosesTheForm)
{
    bool open = true;
    entry([&](frmHomeMeds &form) {
        line(form, QStringLiteral("3001"), QStringLiteral("30"));
        abandons();
        script.answer(ui::vbNo);
        form.cmdMedOption[0]->click();
        open = ui::isLoaded<frmHomeMeds>();
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Entered request(s) will not be save. \r\nDo you want to save and send the request(s)?")});
    EXPECT_EQ(stored(), 0);
}

TEST_F(HomeMedsTest, OnlyAPendingRequestIsRevoked)
{
    struct Case
    {
        const char *name;
        const char *status;
        const char *station;
        QString message;
    };
    const Case cases[] = {
        {"revoked already", "R", "3MW", QStringLiteral("You can only revoke pending requests.")},
        {"processed by the pharmacy", "X", "3MW", QStringLiteral("Revoke transaction can not proceed. Items requested has been processed by: ")},
        {"of another station", "", "5SW", QStringLiteral("You can't revoke items requested from station: 5SW")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseHomeMeds"));
        request("PH26120001", "3001", c.status, c.station);
        entry([&](frmHomeMeds &form) {
            EXPECT_FALSE(form.cmdOption->isEnabled());
            focusList(form, 1);
            EXPECT_TRUE(form.cmdOption->isEnabled());
            script.answer(ui::vbOK);
            form.cmdOption->click();
        });
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages().first().startsWith(c.message)) << script.messages().first().toStdString();
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("Revoke_UserID IS NOT NULL")), 0);
    }
}

TEST_F(HomeMedsTest, RevokingAPendingRequestMarksItsRow)
{
    request("PH26120001", "3001", "");
    request("PH26120002", "3002", "");
    entry([&](frmHomeMeds &form) {
        ASSERT_EQ(form.mshflexList->Rows(), 3);
        focusList(form, 2);
        // Enter first, on the question that names no line: it takes No, and
        // nothing changes.
        script.pressOnBox(Qt::Key_Return);
        form.cmdOption->click();
        script.answer(ui::vbYes);
        signs(QStringLiteral("PATIENT STAYS"));
        focusList(form, 2);
        doubleClickCell(form.mshflexList, 2);
        // The list is read again.
        EXPECT_EQ(form.mshflexList->TextMatrix(2, form.mshflexList->Cols() - 2), QStringLiteral("REVOKED"));
        EXPECT_EQ(form.mshflexList->TextMatrix(1, form.mshflexList->Cols() - 2), QStringLiteral("PENDING"));
    });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are you sure you want to revoke this request?"),
                                              QStringLiteral("Are you sure you want to revoke this request?")}));
    const db::Recordset row = db.connection().query(QStringLiteral(
        "SELECT RecordStatus, Revoke_UserID, Revoke_StationID, Revoke_Date FROM STATION..tbNurseHomeMeds WHERE RequestNum = 'PH26120002'"));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text(QStringLiteral("RecordStatus")), QStringLiteral("R"));
    EXPECT_EQ(row.text(QStringLiteral("Revoke_UserID")), kNurse);
    // The nurse signed a cancellation: the dialog asked her reason.
    EXPECT_EQ(signature.cancellations(), QList<bool>{true});
    EXPECT_EQ(row.text(QStringLiteral("Revoke_StationID")), QStringLiteral("3MW"));
    EXPECT_FALSE(row.text(QStringLiteral("Revoke_Date")).isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("RecordStatus = 'R'")), 1);
}

// A request revoked at another station while the nurse answers: the revoke
// marks only a request not revoked yet, tells her in words and writes
// nothing over the other station's revoke.
TEST_F(HomeMedsTest, ARequestRevokedMeanwhileIsToldInWordsAndKeepsItsRevoke)
{
    request("PH26120001", "3001", "");
    QStringList told;
    entry([&](frmHomeMeds &form) {
        focusList(form, 1);
        signs(QStringLiteral("PATIENT STAYS"));
        ui::DialogScript nurse;
        nurse.answerAsNurse({[&](const ui::ShownDialog &box) {
                                 if (box.text != QLatin1String("Are you sure you want to revoke this request?"))
                                     return 0;
                                 db.exec(QStringLiteral("UPDATE STATION..tbNurseHomeMeds SET RecordStatus = 'R', Revoke_UserID = '10019', "
                                                        "Revoke_StationID = '5SW' WHERE RequestNum = 'PH26120001'"));
                                 return int(ui::vbYes);
                             },
                             {}});
        form.cmdOption->click();
        told = nurse.messages();
    });
    EXPECT_EQ(told, (QStringList{QStringLiteral("Are you sure you want to revoke this request?"),
                                              QStringLiteral("You can only revoke pending requests.")}));
    const db::Recordset row = db.connection().query(
        QStringLiteral("SELECT Revoke_UserID, Revoke_StationID FROM STATION..tbNurseHomeMeds WHERE RequestNum = 'PH26120001'"));
    EXPECT_EQ(row.text(QStringLiteral("Revoke_UserID")), QStringLiteral("10019"));
    EXPECT_EQ(row.text(QStringLiteral("Revoke_StationID")), QStringLiteral("5SW"));
}

// The list read again (Refresh here; a save or a revoke the same) while she
// has a request chosen: Revoke acts on the request she chose wherever it
// now stands, and on nothing when it is gone from the list (nothing asked,
// nothing revoked), never on the line that took its place.
TEST_F(HomeMedsTest, TheListReadAgainKeepsTheRequestSheChoseOrChoosesNone)
{
    enum class Change { Same, OlderRequestAbove, HersGone };
    const struct
    {
        const char *name;
        Change change;
    } cases[] = {{"the same requests", Change::Same},
                 {"an older request listed above hers", Change::OlderRequestAbove},
                 {"her request gone", Change::HersGone}};
    const auto revoked = [this](const char *requestNum) {
        return db.count(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("RequestNum = ? AND RecordStatus = 'R'"),
                        {QString::fromLatin1(requestNum)});
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseHomeMeds"));
        request("PH26120001", "3001", "");
        request("PH26120002", "3002", "");
        QStringList told;
        int chosenAfter = 0;
        QString chosenRequest;
        entry([&](frmHomeMeds &form) {
            ui::FlexGrid &list = *form.mshflexList;
            focusList(form, 2);
            ASSERT_EQ(list.chosenRow(), 2);
            if (c.change == Change::OlderRequestAbove)
                db.insert(QStringLiteral("STATION..tbNurseHomeMeds"),
                          QVariantMap{{"RequestNum", "PH26110009"}, {"HospNum", kHospNum}, {"IDNum", kIdNum}, {"RevenueID", "PH"},
                                      {"ItemID", "3005"}, {"Description", "ST. JOHN'S WORT 300 MG CAP"}, {"Quantity", "4"},
                                      {"Amount", 80}, {"RequestDate", "2026-12-11 08:00:00"}, {"StationID", "3MW"},
                                      {"RecordStatus", ""}});
            if (c.change == Change::HersGone)
                db.exec(QStringLiteral("DELETE FROM STATION..tbNurseHomeMeds WHERE RequestNum = 'PH26120002'"));
            form.Command1->click(); // Refresh
            chosenAfter = list.chosenRow();
            chosenRequest = list.TextMatrix(chosenAfter, list.Cols() - 1);
            if (c.change != Change::HersGone) {
                script.answer(ui::vbYes);
                signs(QStringLiteral("PATIENT STAYS"));
            }
            form.cmdOption->click();
            told = script.messages();
        });
        if (c.change == Change::HersGone) {
            EXPECT_EQ(chosenAfter, -1);
            EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
            EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("RecordStatus = 'R'")), 0);
        } else {
            EXPECT_EQ(chosenAfter, c.change == Change::Same ? 2 : 3);
            EXPECT_EQ(chosenRequest, QStringLiteral("PH26120002"));
            EXPECT_EQ(told, QStringList{QStringLiteral("Are you sure you want to revoke this request?")});
            EXPECT_EQ(revoked("PH26120002"), 1);
            EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("RecordStatus = 'R'")), 1);
        }
    }
}

TEST_F(HomeMedsTest, F3AndDeleteRemoveLines)
{
    entry([&](frmHomeMeds &form) {
        line(form, QStringLiteral("3001"), QStringLiteral("30"));
        line(form, QStringLiteral("3002"), QStringLiteral("10"));
        ASSERT_EQ(form.mshflexEntry->Rows(), 4);
        // F3 on line 1 empties it, even with lines after it.
        form.mshflexEntry->setRow(1);
        QTest::keyClick(form.txtEntry, Qt::Key_F3);
        EXPECT_EQ(form.mshflexEntry->Rows(), 4);
        EXPECT_TRUE(cell(form, frmHomeMeds::colCode, 1).isEmpty());
        // F3 on line 2 removes it.
        form.mshflexEntry->setRow(2);
        QTest::keyClick(form.txtEntry, Qt::Key_F3);
        EXPECT_EQ(form.mshflexEntry->Rows(), 3);
        // The button asks first, and refuses an empty line.
        form.mshflexEntry->setRow(1);
        script.answer(ui::vbOK);
        form.cmdMedOption[2]->click();
        EXPECT_EQ(script.messages().last(), QStringLiteral("Row cannot be deleted because there are no entries yet."));
    });
}

} // namespace

namespace {

// A quantity typed over the frequency's and left without Enter, by a click,
// an arrow key or a scroll of the grid, goes into its line as Enter takes
// it. Tab keeps the keyboard in the entry.
TEST_F(HomeMedsTest, AQuantityLeftOpenIsTakenWhateverLeavesItsCell)
{
    std::vector<testsupport::NumberCellCase> table;
    table.push_back({"the take-home medicines",
                     [&](const auto &step) {
                         entry([&](frmHomeMeds &form) {
                             type(form, QStringLiteral("3001"));
                             picksDosage();
                             type(form, QStringLiteral("TID"));
                             step(*form.mshflexEntry, *form.txtEntry);
                         });
                     },
                     1, frmHomeMeds::colQuantity, frmHomeMeds::colDescription, QStringLiteral("5"), QStringLiteral("5")});
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, table);
}

// A quantity left open in its box at Save is sent as shown; the fresh line
// after the save holds nothing of it: Close leaves without a question, and
// the next medicine has no quantity before its frequency gives one.
TEST_F(HomeMedsTest, AQuantityLeftOpenAtSaveIsSentAndTheFreshLineIsClean)
{
    for (const bool nextCode : {false, true}) {
        SCOPED_TRACE(nextCode ? "the next code" : "Close");
        script.clearShown();
        bool closed = false;
        QStringList fresh;
        entry([&](frmHomeMeds &form) {
            type(form, nextCode ? QStringLiteral("3005") : QStringLiteral("3001"));
            picksDosage();
            type(form, QStringLiteral("TID"));
            ASSERT_EQ(form.mshflexEntry->Col(), int(frmHomeMeds::colQuantity));
            testsupport::typeOver(*form.txtEntry, QStringLiteral("5"));
            doctorAndNurse();
            form.cmdMedOption[0]->click();
            for (const int col : {frmHomeMeds::colCode, frmHomeMeds::colDescription, frmHomeMeds::colQuantity,
                                  frmHomeMeds::colAmount})
                fresh << cell(form, col);
            fresh << form.lines().line(1).quantity;
            if (nextCode) {
                type(form, QStringLiteral("3002"));
                EXPECT_EQ(form.mshflexEntry->Col(), int(frmHomeMeds::colFrequency));
                EXPECT_EQ(cell(form, frmHomeMeds::colQuantity), QString());
                return;
            }
            QPointer<frmHomeMeds> shown(&form);
            form.cmdMedOption[1]->click();
            closed = !shown || !shown->isVisible();
        });
        EXPECT_EQ(fresh, (QStringList{"", "", "", "", ""}));
        EXPECT_TRUE(closed || nextCode);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    }
    const db::Recordset rows = db.connection().query(
        QStringLiteral("SELECT ItemID, Quantity, Amount FROM STATION..tbNurseHomeMeds WHERE IDNum = ? ORDER BY ItemID"), {kIdNum});
    ASSERT_EQ(rows.recordCount(), 2);
    const double amounts[] = {62.5, 100};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(testsupport::storedText(rows.value(row, 0)), row == 0 ? QStringLiteral("3001") : QStringLiteral("3005"));
        EXPECT_EQ(testsupport::storedText(rows.value(row, 1)), QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(rows.value(row, 2).toDouble(), amounts[row]);
    }
}

} // namespace
