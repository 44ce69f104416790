// The department exam entry form, driven as the nurse drives it: codes and
// name fragments typed into the box over the grid, the refusals in their
// order, the price by the patient's rate letter, QTY, STAT and REMARKS,
// the rows kept and removed, and what Accept hands to the batch of orders.

#include "support/AppFixture.h"
#include "support/LeaveWays.h"
#include "support/OpenBox.h"
#include "support/CellLeaveWays.h"
#include "support/ServerClock.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "requests/OrderBatch.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

const QString kPatient = QStringLiteral("2610452"); // room 308, semi-private (class B)

/// A Wednesday morning on the server: the laboratory's routine run is open,
/// so no exam is preset to STAT unless a case sets the clock itself.
const QDateTime kWeekdayMorning(QDate(2026, 12, 9), QTime(10, 0));

class RequestEntryTest : protected FixedServerClock, public testsupport::AppTest
{
protected:
    RequestEntryTest()
        : FixedServerClock(kWeekdayMorning), AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::StationID = QStringLiteral("3MW");
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
        patient.IdNum = kPatient;
        patient.RoomID = QStringLiteral("308");
        profileList.setCols(5);
        profileList.setRows(2);
    }

    ~RequestEntryTest() override
    {
        ui::Forms::unloadAll();
        modStart::CodeSearch.reset();
        modStart::PatientSearch.reset();
        modStart::resetGlobalsForTests();
    }

    /// Opens the form for a department; `work` drives it while it is shown.
    void open(const QString &dept, std::function<void(frmRequest &)> work)
    {
        script.onModal(QStringLiteral("frmRequest"), [work](QDialog &form) {
            work(static_cast<frmRequest &>(form));
            testsupport::closeUnasked(form);
        });
        frmRequest &entry = ui::form<frmRequest>();
        entry.Patient = patient;
        entry.Orders = &batch;
        entry.WorkspaceProfileList = &profileList;
        entry.setWindowTitle(QStringLiteral("Laboratory Request Entry"));
        entry.txtDept->setText(dept);
        entry.Department = dept;
        ui::showModal(entry);
    }

    /// The next remarks dialog is answered with Enter (STAT and remarks).
    void remarks(bool stat = false, const QString &text = {})
    {
        script.onModal(QStringLiteral("frmRemarks"), [=](QDialog &form) {
            auto &dialog = static_cast<frmRemarks &>(form);
            // An exam taken from several specimens: the first listed.
            if (!dialog.picSpecimen->isHidden())
                QTest::mouseClick(dialog.mshflexSpecimen->inputWidget(1), Qt::LeftButton, Qt::NoModifier,
                                  dialog.mshflexSpecimen->cellPoint(1, 2));
            dialog.optStat[stat ? 1 : 0]->setChecked(true);
            dialog.txtRemarks->setPlainText(text);
            dialog.cmdEnter->click();
        });
    }

    static void type(frmRequest &entry, const QString &text, Qt::Key key = Qt::Key_Return)
    {
        entry.txtEntry->setText(text);
        QTest::keyClick(entry.txtEntry, key);
    }

    /// CODE to REMARKS of a row, joined by "|".
    static QString row(const frmRequest &entry, int r)
    {
        QStringList cells;
        for (int col = frmRequest::colCode; col <= frmRequest::colRemarks; ++col)
            cells << entry.mshflexEntry->TextMatrix(r, col);
        return cells.join(u'|');
    }

    void setting(const char *key, const char *value)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {QLatin1String(key)});
        db.exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, ?, '1')"),
                {QLatin1String(key), QLatin1String(value)});
        modStart::Parameters().LoadParameters();
    }

    PatientInWork patient;
    OrderBatch batch;
    ui::FlexGrid profileList;
    ui::DialogScript script;
};

TEST_F(RequestEntryTest, ACodeTypedAndEnteredBecomesARowThatAcceptHandsToTheOrders)
{
    // An x-ray already ordered stays first in the batch.
    Order xray;
    xray.Department = QStringLiteral("XR");
    xray.Code = QStringLiteral("X001");
    batch.add(xray);
    open(QStringLiteral("LB"), [this](frmRequest &entry) {
        remarks(false, QStringLiteral("FASTING\nSINCE 10 PM"));
        remarks(true);
        EXPECT_EQ(entry.lblMessage->text(), QStringLiteral("Type the Examination Code or first few Letter(s) of the "
                                                           "Examination name then press the <Enter> Key."));
        type(entry, QStringLiteral("l001"));
        EXPECT_EQ(row(entry, 1), QStringLiteral("L001|COMPLETE BLOOD COUNT|1|385|HEM|N|FASTING SINCE 10 PM"));
        // One allowed: QTY is passed over, the cursor waits on STAT, and the
        // complete row has its successor.
        EXPECT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colStat));
        EXPECT_EQ(entry.mshflexEntry->Rows(), 3);
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(2, 0), QStringLiteral("2"));
        type(entry, QStringLiteral("y"));
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(1, frmRequest::colStat), QStringLiteral("Y"));
        EXPECT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colRemarks));
        type(entry, QStringLiteral("FASTING"));
        EXPECT_EQ(entry.mshflexEntry->Row(), 2);
        EXPECT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colCode));

        // A name fragment finds the one exam it begins.
        type(entry, QStringLiteral("SERUM ELEC"));
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(2, frmRequest::colCode), QStringLiteral("L008"));
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(2, frmRequest::colStat), QStringLiteral("Y"));
        entry.cmdOption[0]->click();
    });
    ASSERT_EQ(batch.size(), 3);
    EXPECT_EQ(batch.at(0).Code, QStringLiteral("X001"));
    const Order &first = batch.at(1);
    EXPECT_EQ(first.Department, QStringLiteral("LB"));
    EXPECT_EQ(first.Code, QStringLiteral("L001"));
    EXPECT_EQ(first.Amount, QStringLiteral("385"));
    EXPECT_EQ(first.Stat, QStringLiteral("Y"));
    EXPECT_EQ(first.Remarks, QStringLiteral("FASTING"));
    EXPECT_EQ(first.Section, QStringLiteral("HEM"));
    EXPECT_EQ(first.MorningPickUp, QStringLiteral("0"));
    EXPECT_EQ(batch.at(2).Amount, QStringLiteral("792"));
    EXPECT_TRUE(script.messages().isEmpty());
}

// Exams typed and not accepted go only when the nurse agrees, however she
// leaves; an untouched entry leaves without a word, and Accept hands the
// exams over with nothing left to lose.
TEST_F(RequestEntryTest, EveryWayOutAsksOnceBeforeTypedExamsGo)
{
    const testsupport::LeaveCase<frmRequest> entry{
        .open = [&](const std::function<void(frmRequest &)> &step) { open(QStringLiteral("LB"), step); },
        .type =
            [&](frmRequest &form) {
                remarks();
                type(form, QStringLiteral("L001"));
            },
        .typingKept = [](frmRequest &form) { return form.mshflexEntry->TextMatrix(1, frmRequest::colCode) == QLatin1String("L001"); },
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmRequest>(
        script, entry,
        {testsupport::closeButton<frmRequest>([](frmRequest &form) { return form.cmdOption[1]; }),
         testsupport::escapeIn<frmRequest>([](frmRequest &form) { return static_cast<QWidget *>(form.txtEntry); }),
         testsupport::windowX<frmRequest>()});
    EXPECT_EQ(batch.size(), 0);

    script.clearShown();
    open(QStringLiteral("LB"), [&](frmRequest &form) {
        remarks();
        type(form, QStringLiteral("L001"));
        form.cmdOption[0]->click();
    });
    EXPECT_EQ(batch.size(), 1);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
}

TEST_F(RequestEntryTest, RefusedExamsLeaveAnEmptyRow)
{
    // An ordered exam, and a price of nothing for L007.
    Order ordered;
    ordered.Department = QStringLiteral("LB");
    ordered.Code = QStringLiteral("L004");
    batch.add(ordered);
    struct Case
    {
        const char *name;
        const char *typed;
        const char *message; // "" none
        const char *boxAfter;
        bool escapeRemarks = false;
    } cases[] = {
        {"same exam twice", "L001", "Can't request the same examination.", ""},
        {"already ordered", "L004", "Examination is already in the Orders List.", ""},
        {"no price", "L007", "Cannot charge examination with Zero(0) amount.", ""},
        {"remarks left with Escape", "L005", "", "L005", true},
    };
    open(QStringLiteral("LB"), [&](frmRequest &entry) {
        remarks();
        type(entry, QStringLiteral("L001"));
        type(entry, QStringLiteral("N")); // STAT
        type(entry, QString());           // REMARKS: on to row 2
        ASSERT_EQ(entry.mshflexEntry->Row(), 2);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            script.clearShown();
            if (*c.message)
                script.answer(ui::vbOK);
            if (c.escapeRemarks)
                script.onModal(QStringLiteral("frmRemarks"), ui::DialogScript::ModalHandler{}); // closed without Enter
            else if (!*c.message)
                remarks();
            type(entry, QLatin1String(c.typed));
            EXPECT_EQ(script.messages(), *c.message ? QStringList{QLatin1String(c.message)} : QStringList{});
            EXPECT_EQ(row(entry, 2), QStringLiteral("||||||"));
            EXPECT_EQ(entry.mshflexEntry->TextMatrix(2, 0), QString());
            EXPECT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colCode));
            EXPECT_EQ(entry.txtEntry->text(), QLatin1String(c.boxAfter));
        }
        // Nothing found: the code search says so, the row stays empty and
        // the typing stays to be corrected.
        script.clearShown();
        script.answer(ui::vbOK);
        type(entry, QStringLiteral("NOSUCHEXAM"));
        ASSERT_EQ(script.messages(), QStringList{QStringLiteral("No examination matches the code or name \"NOSUCHEXAM\".")});
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
        EXPECT_EQ(row(entry, 2), QStringLiteral("||||||"));
        EXPECT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colCode));
        EXPECT_EQ(entry.txtEntry->text(), QStringLiteral("NOSUCHEXAM"));
        // Close asks before the typed line goes; Yes leaves.
        script.answer(ui::vbYes);
        entry.cmdOption[1]->click();
    });
    EXPECT_EQ(batch.size(), 1); // Close hands nothing over
}

TEST_F(RequestEntryTest, QuantityIsCheckedAgainstTheExamsMaximumAndMultipliesItsPrice)
{
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET RateB = 500 WHERE LabExamID = 'L006'"));
    open(QStringLiteral("LB"), [&](frmRequest &entry) {
        remarks();
        type(entry, QStringLiteral("L006"));
        ASSERT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colQuantity)); // up to 3 allowed
        struct Case
        {
            const char *typed;
            const char *quantity;
            const char *amount;
            bool refused;
        } cases[] = {
            {"4", "1", "500", true}, {"0", "1", "500", true}, {"", "1", "500", true},
            {"3", "3", "1500", false}, {".5", "3", "1500", true}, {"2", "2", "1000", false},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            script.clearShown();
            entry.mshflexEntry->setCol(frmRequest::colQuantity);
            if (c.refused)
                script.answer(ui::vbOK);
            type(entry, QLatin1String(c.typed));
            EXPECT_EQ(script.messages(),
                      c.refused ? QStringList{QStringLiteral("Quantity should be > 0 and <=  3.")} : QStringList{});
            EXPECT_EQ(entry.mshflexEntry->TextMatrix(1, frmRequest::colQuantity), QLatin1String(c.quantity));
            EXPECT_EQ(entry.mshflexEntry->TextMatrix(1, frmRequest::colAmount), QLatin1String(c.amount));
            EXPECT_EQ(entry.mshflexEntry->Col(), c.refused ? int(frmRequest::colQuantity) : int(frmRequest::colStat));
        }
        // STAT takes Y or N; anything else is refused, and the cursor moves on.
        script.clearShown();
        script.answer(ui::vbOK);
        type(entry, QStringLiteral("X"));
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please enter Y for STAT or N for ROUTINE.")});
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(1, frmRequest::colStat), QStringLiteral("N"));
        EXPECT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colRemarks));
    });
}

// A QTY that reached its cell past the typing (".5" would bill half an exam)
// stops Accept, naming the cell, with the nurse put on it; no order is
// handed over.
TEST_F(RequestEntryTest, AcceptRefusesAQuantityThatIsNoWholeNumberAndHandsNothingOver)
{
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET RateB = 500 WHERE LabExamID = 'L006'"));
    const QString words = QStringLiteral("Please enter the QTY of row 1 as a whole number from 1 to 9,999.");
    for (const char *quantity : {".5", "1/2", "1.5", "0", "10000", "12abc"}) {
        SCOPED_TRACE(quantity);
        script.clearShown();
        open(QStringLiteral("LB"), [&](frmRequest &entry) {
            remarks();
            type(entry, QStringLiteral("L006"));
            type(entry, QStringLiteral("2"));
            // Put there past the typing, as a stale row or a paste might.
            entry.mshflexEntry->setTextMatrix(1, frmRequest::colQuantity, QLatin1String(quantity));
            entry.mshflexEntry->setCol(frmRequest::colCode);
            script.answer(ui::vbOK);
            entry.cmdOption[0]->click();
            EXPECT_TRUE(entry.isVisible());
            EXPECT_EQ(entry.mshflexEntry->Row(), 1);
            EXPECT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colQuantity));
            testsupport::closeUnasked(entry);
        });
        EXPECT_EQ(script.messages(), QStringList{words});
        EXPECT_EQ(batch.size(), 0);
    }
}

// The price of one exam stays the one its lookup found, whatever rows go
// before it: after F3 takes away the row above, a second QTY multiplies the
// exam's own 500, never the price of the row that stood there.
TEST_F(RequestEntryTest, AQuantityIsPricedByTheExamsOwnPriceAfterARowAboveIsDeleted)
{
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET RateB = 500 WHERE LabExamID = 'L006'"));
    open(QStringLiteral("LB"), [&](frmRequest &entry) {
        ui::FlexGrid &grid = *entry.mshflexEntry;
        const auto codeIn = [&](int row, const QString &code) {
            remarks();
            grid.setRow(row);
            grid.setCol(frmRequest::colCode);
            type(entry, code);
        };
        codeIn(1, QStringLiteral("L001"));
        codeIn(2, QStringLiteral("L008"));
        codeIn(3, QStringLiteral("L006"));
        ASSERT_EQ(grid.Col(), int(frmRequest::colQuantity));
        type(entry, QStringLiteral("3"));
        EXPECT_EQ(grid.TextMatrix(3, frmRequest::colAmount), QStringLiteral("1500"));
        grid.setRow(2);
        grid.setCol(frmRequest::colCode);
        QTest::keyClick(entry.txtEntry, Qt::Key_F3);
        ASSERT_EQ(grid.TextMatrix(2, frmRequest::colCode), QStringLiteral("L006"));
        grid.setRow(2);
        grid.setCol(frmRequest::colQuantity);
        type(entry, QStringLiteral("2"));
        EXPECT_EQ(grid.TextMatrix(2, frmRequest::colQuantity), QStringLiteral("2"));
        EXPECT_EQ(grid.TextMatrix(2, frmRequest::colAmount), QStringLiteral("1000"));
        testsupport::closeUnasked(entry);
    });
    EXPECT_TRUE(script.messages().isEmpty());
}

// A QTY left open in its box at Accept is the quantity the nurse sees: the
// row takes it as Enter would (priced by it), or Accept stops on the box and
// hands nothing over; the offered 1 never goes in its place, and the box
// keeps every character typed (no cut at two).
TEST_F(RequestEntryTest, AQuantityLeftOpenAtAcceptIsHandedOverAsShownOrStopsAccept)
{
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET RateB = 500 WHERE LabExamID = 'L006'"));
    for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
        SCOPED_TRACE(c.what);
        script.clearShown();
        open(QStringLiteral("LB"), [&](frmRequest &entry) {
            remarks();
            type(entry, QStringLiteral("L006"));
            ASSERT_EQ(entry.mshflexEntry->Col(), int(frmRequest::colQuantity));
            ASSERT_TRUE(entry.txtEntry->isVisible());
            testsupport::leaveOpen(entry.txtEntry, c);
            const QString shown = entry.txtEntry->text();
            if (c.refused)
                script.answer(ui::vbOK);
            entry.cmdOption[0]->click();
            if (c.refused) {
                EXPECT_TRUE(entry.txtEntry->isVisible());
                EXPECT_EQ(entry.txtEntry->text(), shown);
                testsupport::closeUnasked(entry);
            }
        });
        if (c.refused) {
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(testsupport::namesNumberCell(script.messages().front(), QStringLiteral("QTY"), 1))
                << script.messages().front().toStdString();
            EXPECT_EQ(batch.size(), 0);
            continue;
        }
        EXPECT_TRUE(script.messages().isEmpty());
        ASSERT_EQ(batch.size(), 1);
        EXPECT_EQ(batch.at(0).Quantity, QStringLiteral("3"));
        EXPECT_EQ(batch.at(0).Amount, QStringLiteral("1500"));
        batch.clear();
    }
}

TEST_F(RequestEntryTest, ThePriceFollowsTheRateLetterHmoStationPriceAndInternationalSurcharge)
{
    // L001's HMO list price, apart from every class rate.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET RateH = 333 WHERE LabExamID = 'L001'"));
    struct Case
    {
        const char *name;
        const char *room;
        bool hmoSetting;
        bool hmoPatient;
        bool hmoByRoomClass;
        bool international;
        const char *amount;
    } cases[] = {
        {"semi-private room", "308", false, false, false, false, "385"},
        {"private room", "302", false, false, false, false, "420"},
        {"station price", "308", true, false, false, false, " 385"},
        {"HMO list price", "308", true, true, false, false, "333"},
        {"HMO price of the room's class", "308", true, true, true, false, "350"},
        {"HMO account, HMO prices off", "308", false, true, false, false, "385"},
        {"international", "308", false, false, false, true, "423.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setting("EnableNurseHMORate", c.hmoSetting ? "1" : "0");
        setting("NurseHMORateByRoomClass", c.hmoByRoomClass ? "1" : "0");
        setting("NurseAllowInternationalRate", "1");
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET Nationality = ? WHERE HospNum = '00194478'"),
                {c.international ? QStringLiteral("CANADIAN") : QStringLiteral("LOCAL")});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = ? WHERE IDNum = ?"),
                {c.hmoPatient ? QStringLiteral("C0001") : QStringLiteral("00194478"), kPatient});
        patient.RoomID = QLatin1String(c.room);
        open(QStringLiteral("LB"), [&](frmRequest &entry) {
            remarks();
            type(entry, QStringLiteral("L001"));
            EXPECT_EQ(entry.mshflexEntry->TextMatrix(1, frmRequest::colAmount), QLatin1String(c.amount));
        });
    }
}

TEST_F(RequestEntryTest, OneCodeEnterAsksTheDatabaseOnlyWhatItNeeds)
{
    // The workspace read the admission's banner, and with it its categories
    // (non-transplant, post-dialysis), as it loaded the patient.
    modStart::GetPatientBannerInfo(kPatient);
    struct Case
    {
        const char *code;
        int specimensListed;
        quint64 statements;
    } cases[] = {
        // The search, the rate letter and the room's class, pending,
        // processed today, the profile, the specimens, the STAT rule, the
        // most one request may carry, and the admission's categories stored
        // and read back.
        {"L008", 2, 11},
        {"L001", 0, 11},
    };
    open(QStringLiteral("LB"), [&](frmRequest &entry) {
        int row = 1;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.code);
            int listed = -1;
            script.onModal(QStringLiteral("frmRemarks"), [&](QDialog &form) {
                auto &dialog = static_cast<frmRemarks &>(form);
                listed = dialog.picSpecimen->isHidden() ? 0 : dialog.mshflexSpecimen->Rows() - 1;
                if (listed > 0) {
                    const int withList = dialog.height();
                    dialog.mshflexSpecimen->setRow(1);
                    dialog.mshflexSpecimen_Click();
                    // The dialog closes up over the list it no longer shows.
                    EXPECT_LT(dialog.height(), withList);
                }
                dialog.cmdEnter->click();
            });
            entry.mshflexEntry->setRow(row);
            entry.mshflexEntry->setCol(frmRequest::colCode);
            entry.txtEntry->setText(QLatin1String(c.code));
            const quint64 before = db.connection().statementCount();
            QTest::keyClick(entry.txtEntry, Qt::Key_Return);
            EXPECT_EQ(db.connection().statementCount() - before, c.statements);
            EXPECT_EQ(listed, c.specimensListed);
            EXPECT_EQ(entry.mshflexEntry->TextMatrix(row, frmRequest::colCode), QLatin1String(c.code));
            EXPECT_EQ(entry.mshflexEntry->TextMatrix(row, frmRequest::colTransplant) + u'/'
                          + entry.mshflexEntry->TextMatrix(row, frmRequest::colDialysis),
                      QStringLiteral("0/2"));
            ++row;
        }
    });
    EXPECT_TRUE(script.messages().isEmpty());
    const db::Recordset stored =
        db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {kPatient});
    EXPECT_EQ(stored.text(QStringLiteral("TransplantID")) + u'/' + stored.text(QStringLiteral("DialysisID")),
              QStringLiteral("0/2"));
}

TEST_F(RequestEntryTest, ColumnsTheBoxTakesByDepartment)
{
    struct Case
    {
        const char *dept;
        bool bypass;
        bool quantityOpen;
        bool statOpen;
    } cases[] = {
        {"LB", false, true, true},
        {"US", false, true, true},
        // CT, MRI and nuclear exams are billed once: QTY is passed over.
        {"CT", false, false, true},
        {"MR", false, false, true},
        {"MI", false, false, true},
        {"PT", false, false, true},
        {"XR", true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dept);
        modStart::CashBasisBypass.reset();
        if (c.bypass)
            modStart::CashBasisBypass = modStart::SupervisorApproval{QStringLiteral("10005"), {}, QStringLiteral("Allowed ")};
        open(QLatin1String(c.dept), [&](frmRequest &entry) {
            EXPECT_EQ(!entry.ExcemptCol(frmRequest::colQuantity), c.quantityOpen);
            EXPECT_EQ(!entry.ExcemptCol(frmRequest::colStat), c.statOpen);
            for (int col : {int(frmRequest::colDescription), int(frmRequest::colAmount), int(frmRequest::colSection)})
                EXPECT_TRUE(entry.ExcemptCol(col));
            // A row without an exam takes input in CODE only.
            entry.mshflexEntry->setCol(frmRequest::colRemarks);
            EXPECT_TRUE(entry.txtEntry->isHidden());
            entry.mshflexEntry->setCol(frmRequest::colCode);
            EXPECT_FALSE(entry.txtEntry->isHidden());
            // Typing: capitals in CODE, no apostrophe anywhere.
            entry.txtEntry->clear();
            QTest::keyClicks(entry.txtEntry, QStringLiteral("ab'c"));
            EXPECT_EQ(entry.txtEntry->text(), QStringLiteral("ABC"));
        });
    }
    modStart::CashBasisBypass.reset();
    EXPECT_EQ(modStart::PatientClass, QStringLiteral("I"));
}

TEST_F(RequestEntryTest, AProfileTakesItsMembersAlongToAcceptDeleteAndF3)
{
    // The chemistry panel stands for L004, L008, L010, L011.
    open(QStringLiteral("LB"), [&](frmRequest &entry) {
        remarks();
        type(entry, QStringLiteral("L008"));
        type(entry, QStringLiteral("N"));
        type(entry, QString());
        // The profile replaces the member typed before it.
        script.answer(ui::vbOK);
        remarks();
        type(entry, QStringLiteral("L009"));
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(1, frmRequest::colCode), QStringLiteral("L009"));
        EXPECT_EQ(entry.mshflexProfileList->Rows() - 1, 4);
        type(entry, QStringLiteral("N"));
        type(entry, QString());
        // A member is refused while its profile stands.
        script.answer(ui::vbOK);
        type(entry, QStringLiteral("L010"));
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(2, frmRequest::colCode), QString());

        // F3 on the profile's row blanks it (the first row stays) and its
        // members leave with it.
        entry.mshflexEntry->setRow(1);
        QTest::keyClick(entry.txtEntry, Qt::Key_F3);
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(1, frmRequest::colCode), QString());
        EXPECT_EQ(entry.mshflexProfileList->TextMatrix(1, 1), QString());

        // The profile again, in row 2 now; Delete asks, No keeps it.
        entry.mshflexEntry->setRow(2);
        entry.mshflexEntry->setCol(frmRequest::colCode);
        remarks();
        type(entry, QStringLiteral("L009"));
        type(entry, QStringLiteral("N"));
        type(entry, QString());
        entry.mshflexEntry->setRow(3);
        script.answer(ui::vbOK);
        entry.cmdOption[2]->click();
        script.answer(ui::vbNo);
        entry.mshflexEntry->setRow(2);
        entry.cmdOption[2]->click();
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(2, frmRequest::colCode), QStringLiteral("L009"));
        entry.cmdOption[0]->click();
    });
    const QStringList shown = script.messages();
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown[shown.size() - 2], QStringLiteral("Row cannot be deleted because there are no entries yet."));
    EXPECT_EQ(shown.last(), QStringLiteral("Are you sure to delete the request?"));
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch.at(0).Code, QStringLiteral("L009"));
    QStringList members;
    for (int r = 1; r < profileList.Rows(); ++r)
        members << profileList.TextMatrix(r, 1) + QLatin1Char('/') + profileList.TextMatrix(r, 3);
    EXPECT_EQ(members, (QStringList{"L004/L009", "L008/L009", "L010/L009", "L011/L009"}));
}

TEST_F(RequestEntryTest, AcceptAsksTheReasonWhereTheHospitalRequiresIt)
{
    modStart::ClientName = QStringLiteral("JEQ");
    open(QStringLiteral("XR"), [&](frmRequest &entry) {
        remarks();
        type(entry, QStringLiteral("X001"));
        script.answer(ui::vbOK);
        entry.cmdOption[0]->click();
        EXPECT_EQ(script.messages().last(), QStringLiteral("Please enter reason of procedure: CHEST PA  ."));
        EXPECT_TRUE(batch.isEmpty());
        entry.mshflexEntry->setTextMatrix(1, frmRequest::colReason, QStringLiteral("COUGH"));
        entry.cmdOption[0]->click();
    });
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch.at(0).Reason, QStringLiteral("COUGH"));
}

TEST_F(RequestEntryTest, TheRemarksDialogRefusesEnterUntilItsDetailsAreComplete)
{
    struct Case
    {
        const char *name;
        const char *client;
        bool reasonRequired;
        const char *dept;
        const char *exam;
        std::function<void(frmRemarks &)> fill;
        const char *message;
    };
    const Case cases[] = {
        {"reason required for x-ray", "", true, "XR", "", {}, "Please enter reason of procedure."},
        {"TO INCLUDE typed at ZORV", "ZORV", false, "LB", "L001",
         [](frmRemarks &d) { d.txtRemarks->setPlainText(QStringLiteral("to include with am sample")); },
         "Please use the checkbox below to tag exam as TO INCLUDE."},
        {"a specimen not chosen", "", false, "LB", "L008", {}, "Please select specimen."},
    };
    std::optional<frmRemarks::Answer> details;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::ClientName = QLatin1String(c.client);
        modStart::blnRequireRadioReason = c.reasonRequired;
        script.clearShown();
        script.onModal(QStringLiteral("frmRemarks"), [&](QDialog &form) {
            auto &dialog = static_cast<frmRemarks &>(form);
            if (c.fill)
                c.fill(dialog);
            script.answer(ui::vbOK);
            dialog.cmdEnter->click();
            EXPECT_TRUE(dialog.isVisible()) << "refused Enter keeps the dialog open";
            // Mended, Enter passes.
            dialog.txtRemarks->clear();
            dialog.txtReason->setPlainText(QStringLiteral("COUGH"));
            if (!dialog.picSpecimen->isHidden())
                QTest::mouseClick(dialog.mshflexSpecimen->inputWidget(2), Qt::LeftButton, Qt::NoModifier,
                                  dialog.mshflexSpecimen->cellPoint(2, 2));
            dialog.cmdEnter->click();
        });
        details = frmRemarks::ask({.deptId = QLatin1String(c.dept), .examId = QLatin1String(c.exam)});
        EXPECT_EQ(script.messages(), QStringList{QLatin1String(c.message)});
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(details->reason, QStringLiteral("COUGH"));
    }
    // The second specimen of L008 in name order is SERUM (S03).
    EXPECT_EQ(details->specimen, QStringLiteral("S03"));
}

TEST_F(RequestEntryTest, TheRemarksDialogsOptionsAndTagsWriteTheRemarks)
{
    script.onModal(QStringLiteral("frmRemarks"), [this](QDialog &form) {
        auto &dialog = static_cast<frmRemarks &>(form);
        // Over typed remarks the choice asks first (Yes here); over its own
        // words it does not.
        dialog.txtRemarks->setPlainText(QStringLiteral("TYPED"));
        script.answer(ui::vbYes);
        dialog.optStat[1]->setChecked(true);
        EXPECT_EQ(dialog.txtRemarks->toPlainText(), QStringLiteral("STAT"));
        dialog.optStat[0]->setChecked(true);
        EXPECT_EQ(dialog.txtRemarks->toPlainText(), QString());
        // The morning pick-up is a routine request and hides "to include";
        // from STAT the switch to routine empties the remarks again.
        dialog.optStat[1]->setChecked(true);
        dialog.chkAMPickUp->click();
        EXPECT_TRUE(dialog.optStat[0]->isChecked());
        EXPECT_FALSE(dialog.optStat[1]->isEnabled());
        EXPECT_EQ(dialog.txtRemarks->toPlainText(), QString());
        EXPECT_TRUE(dialog.chkToInclude->isHidden());
        dialog.chkAMPickUp->click();
        EXPECT_TRUE(dialog.optStat[1]->isEnabled());
        EXPECT_FALSE(dialog.chkToInclude->isHidden());
        dialog.chkAMPickUp->click();
        EXPECT_EQ(dialog.txtRemarks->toPlainText(), QStringLiteral("In AM PICK UP"));
        dialog.chkAMPickUp->click();
        dialog.cmdEnter->click();
    });
    const auto details = frmRemarks::ask({.deptId = QStringLiteral("LB"), .examId = QStringLiteral("L001")});
    ASSERT_TRUE(details.has_value());
    EXPECT_FALSE(details->morningPickUp);
    EXPECT_EQ(details->specimen, QStringLiteral("S01"));
}

// After 17:00 and on Saturdays the routine run is closed, so the server's
// clock presets STAT; an exam fixed to one kind keeps it at any hour.
TEST_F(RequestEntryTest, TheServersClockPresetsStatAfterFiveAndOnSaturdays)
{
    struct Case
    {
        const char *name;
        QDateTime serverNow;
        bool stat;
    };
    const Case cases[] = {
        {"weekday morning", kWeekdayMorning, false},
        {"weekday at 17:00 sharp", QDateTime(QDate(2026, 12, 9), QTime(17, 0)), false},
        {"weekday evening", QDateTime(QDate(2026, 12, 9), QTime(17, 0, 1)), true},
        {"Saturday morning", QDateTime(QDate(2026, 12, 12), QTime(8, 0)), true},
        {"Sunday morning", QDateTime(QDate(2026, 12, 13), QTime(8, 0)), false},
        {"New Year's Eve, a minute to midnight", QDateTime(QDate(2026, 12, 31), QTime(23, 59)), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixedClock.set(c.serverNow);
        bool statChecked = !c.stat;
        script.onModal(QStringLiteral("frmRemarks"), [&](QDialog &form) {
            auto &dialog = static_cast<frmRemarks &>(form);
            statChecked = dialog.optStat[1]->isChecked();
            EXPECT_NE(dialog.optStat[0]->isChecked(), statChecked);
            dialog.cmdEnter->click();
        });
        frmRemarks &remarks = ui::form<frmRemarks>();
        remarks.DeptID = QStringLiteral("LB");
        remarks.ExamID = QStringLiteral("L001");
        ui::showModal(remarks);
        EXPECT_EQ(statChecked, c.stat);
        ui::unload<frmRemarks>();
    }
}

} // namespace

namespace {

// A QTY typed and left without Enter, by a click, a key that moves the
// cursor or a scroll of the grid (which hides the box), goes into its row
// as Enter takes it; more than the exam allows is told in Enter's words and
// the row keeps its 1. Tab keeps the keyboard in the entry.
TEST_F(RequestEntryTest, AQuantityLeftOpenIsTakenWhateverLeavesItsCell)
{
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET RateB = 500 WHERE LabExamID = 'L006'"));
    std::vector<testsupport::NumberCellCase> table;
    testsupport::NumberCellCase exams{"the laboratory request",
                                      [&](const auto &step) {
                                          open(QStringLiteral("LB"), [&](frmRequest &entry) {
                                              remarks();
                                              type(entry, QStringLiteral("L006"));
                                              step(*entry.mshflexEntry, *entry.txtEntry);
                                          });
                                      },
                                      1, frmRequest::colQuantity, frmRequest::colDescription, QStringLiteral("2"),
                                      QStringLiteral("2"), QStringLiteral("4"),
                                      QStringLiteral("Quantity should be > 0 and <=  3.")};
    // One row only: Up and Down have nowhere to go; Home walks to its CODE.
    exams.moveKey = Qt::Key_Home;
    table.push_back(exams);
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, table);
}

} // namespace
