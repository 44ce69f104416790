#include "pharmacy/PharmacyFixture.h"

#include "components/clsCodeSearch.h"
#include "components/frmCodeSearch.h"
#include "pharmacy/frmEyeCare.h"
#include "platform/db/StandIn.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "support/FaultAtStatement.h"
#include "support/OpenBox.h"
#include "support/CellLeaveWays.h"
#include "support/QuantityRefusal.h"
#include "support/SaveFaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class EyeCareTest : public PharmacyTest
{
protected:
    EyeCareTest()
    {
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
    }

    bool entry(const std::function<void(frmEyeCare &)> &act)
    {
        bool open = false;
        script.onModal(QStringLiteral("frmEyeCare"), [&](QDialog &form) {
            act(static_cast<frmEyeCare &>(form));
            open = ui::isLoaded<frmEyeCare>();
            testsupport::closeUnasked(form);
        });
        frmEyeCare &form = ui::form<frmEyeCare>();
        form.Patient = patient();
        ui::showModal(form);
        ui::unload<frmEyeCare>();
        return open;
    }

    static void type(frmEyeCare &form, const QString &text)
    {
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
    }

    /// The next code search picks its first line (or none).
    void picks(bool pick = true)
    {
        script.onModal(QStringLiteral("frmCodeSearch"), [pick](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            if (!pick) {
                list.cmdCancel->click();
                return;
            }
            list.grdList->setRow(1);
            list.cmdSelect->click();
        });
    }

    /// A line: department, item (picked), quantity, remarks.
    void line(frmEyeCare &form, const QString &dept, const QString &item, const QString &quantity, const QString &remarks)
    {
        type(form, dept);
        picks();
        type(form, item);
        type(form, quantity);
        type(form, remarks);
    }

    int logged() { return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ?"), {kIdNum}); }
};

TEST_F(EyeCareTest, TheGridStaysWhereItIsWhateverThePromptAbove)
{
    entry([&](frmEyeCare &form) {
        form.resize(860, 460);
        QCoreApplication::processEvents();
        // The department's prompt takes two lines, the item's one.
        ASSERT_TRUE(form.lblMessage->text().contains(QLatin1Char('\n')));
        const QRect twoLines = form.mshflexEntry->geometry();
        form.mshflexEntry->setTextMatrix(1, frmEyeCare::colDept, QStringLiteral("EC"));
        form.mshflexEntry->setCol(frmEyeCare::colCode);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.lblMessage->text(), QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>."));
        EXPECT_EQ(form.mshflexEntry->geometry(), twoLines);
    });
}

TEST_F(EyeCareTest, DepartmentAndCodeAreRefusedInOrder)
{
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"RequestNum", "EC0001"}, {"IDNum", kIdNum}, {"RevenueID", "EC"}, {"ItemID", "EC002"},
                          {"RequestDate", "2026-12-12 07:00:00"}, {"RecordStatus", ""}});
    db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
              QVariantMap{{"RequestNum", "EC0001"}, {"IDNum", kIdNum}, {"RevenueID", "EC"}, {"ItemID", "EC002"},
                          {"RequestDate", "2026-12-12 07:00:00"}, {"RecordStatus", ""}});
    entry([&](frmEyeCare &form) {
        // Only the two centres.
        type(form, QStringLiteral("XR"));
        EXPECT_TRUE(form.txtEntry->text().isEmpty());
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmEyeCare::colDept));
        type(form, QStringLiteral("HC"));
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmEyeCare::colCode));
        // Nothing picked: nothing happens.
        picks(false);
        type(form, QStringLiteral("EAR"));
        EXPECT_TRUE(form.mshflexEntry->TextMatrix(1, 3).isEmpty());
        picks();
        type(form, QStringLiteral("EAR D"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("HC002"));
        type(form, QStringLiteral("1"));
        type(form, QString());
        // The same item twice, and one already pending.
        type(form, QStringLiteral("HC"));
        picks();
        script.answer(ui::vbOK);
        type(form, QStringLiteral("EAR D"));
        EXPECT_TRUE(form.mshflexEntry->TextMatrix(2, 2).isEmpty());
        form.mshflexEntry->setCol(frmEyeCare::colDept);
        type(form, QStringLiteral("EC"));
        picks();
        script.answer(ui::vbOK);
        type(form, QStringLiteral("EYE D"));
        EXPECT_TRUE(form.mshflexEntry->TextMatrix(2, 2).isEmpty());
    });
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_EQ(script.messages()[0], QStringLiteral("Can't request the same exam."));
    EXPECT_TRUE(script.messages()[1].startsWith(QLatin1String("The same exam had been requested at"))) << script.messages()[1].toStdString();
}

TEST_F(EyeCareTest, LinesArePricedByTheRoomsClass)
{
    // Room 306 is of class A; the test moves the patient through the classes.
    struct Case
    {
        const char *roomClass;
        QString rate;
    };
    const Case cases[] = {{"A", "650"}, {"C", "550"}, {"H", "620"}, {"I", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.roomClass);
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomClassID = ? WHERE RoomID = '306'"), {QLatin1String(c.roomClass)});
        entry([&](frmEyeCare &form) {
            type(form, QStringLiteral("HC"));
            picks();
            type(form, QStringLiteral("EAR I"));
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 3), QStringLiteral("EAR IRRIGATION"));
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 5), QStringLiteral("1"));
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 6), c.rate);
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 8), c.rate);
        });
    }
}

// The amount is priced with the quantity the box shows: "1,200" is twelve
// hundred, never the 1 in front of its comma.
TEST_F(EyeCareTest, AQuantityWithAThousandsSeparatorIsPricedAsItReads)
{
    EXPECT_TRUE(entry([&](frmEyeCare &form) {
        line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QString());
        form.mshflexEntry->setRow(1);
        form.mshflexEntry->setCol(frmEyeCare::colQuantity);
        ASSERT_TRUE(form.txtEntry->isVisible());
        form.txtEntry->selectAll();
        QTest::keyClicks(form.txtEntry, QStringLiteral("1,200"));
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmEyeCare::colQuantity), QStringLiteral("1,200"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmEyeCare::colAmount), QStringLiteral("780000"));
    }));
}

TEST_F(EyeCareTest, ASaveWritesOneLineAPerCompleteRowAndNeverAnUnresolvedCode)
{
    EXPECT_FALSE(entry([&](frmEyeCare &form) {
        line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QStringLiteral("LEFT EAR"));
        line(form, QStringLiteral("EC"), QStringLiteral("EYE I"), QStringLiteral("1"), QString());
        // A code the search never resolved, given a quantity by hand.
        form.mshflexEntry->setTextMatrix(3, 1, QStringLiteral("EC"));
        form.mshflexEntry->setTextMatrix(3, 2, QStringLiteral("EC999"));
        form.mshflexEntry->setTextMatrix(3, 5, QStringLiteral("1"));
        form.mshflexEntry->setTextMatrix(3, 6, QStringLiteral("0"));
        script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &dialog) {
            auto &doctor = static_cast<frmRequestingDoctor &>(dialog);
            typeRequestingDoctor(doctor, QStringLiteral("D0101"));
            doctor.cmdOK->click();
        });
        form.cmdMedOption[0]->click();
    }));
    const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? ORDER BY RevenueID DESC"), {kIdNum});
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.value(0, QStringLiteral("ItemID")).toString(), QStringLiteral("HC001"));
    EXPECT_EQ(rows.value(0, QStringLiteral("RevenueID")).toString(), QStringLiteral("HC"));
    EXPECT_EQ(rows.value(0, QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_EQ(rows.value(0, QStringLiteral("Amount")).toDouble(), 1300);
    EXPECT_EQ(rows.value(0, QStringLiteral("UserID")).toString(), kNurse);
    EXPECT_EQ(rows.value(0, QStringLiteral("DoctorID")).toString(), QStringLiteral("D0101"));
    EXPECT_EQ(rows.value(1, QStringLiteral("ItemID")).toString(), QStringLiteral("EC001"));
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("ItemID = 'HC001'")).text(QStringLiteral("Remarks")),
              QStringLiteral("LEFT EAR"));
}

// Ear and eye care requested while the database fails under the save: told
// as it ended, sent once, the line kept whenever it was not.
TEST_F(EyeCareTest, EachFaultAtEachStatementIsToldAsItEndedAndSentOnce)
{
    frmEyeCare *form = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Ear and eye care request");
    // The entry closes after a save that went through: each step opens it
    // as the pharmacy menu does.
    kind.inWindow = [&](const std::function<void()> &step) {
        entry([&](frmEyeCare &opened) {
            form = &opened;
            step();
        });
        form = nullptr;
    };
    kind.fill = [&] {
        // The requests before were processed meanwhile: the item may be
        // requested again.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R'"));
        db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R'"));
        line(*form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QStringLiteral("LEFT EAR"));
    };
    kind.clickSave = [&] { form->cmdMedOption[0]->click(); };
    kind.form = doctorOrSigns([](QDialog &) {});
    kind.written = [&] { return logged(); };
    kind.typingKept = [&] {
        return ui::isLoaded<frmEyeCare>() && form->mshflexEntry->TextMatrix(1, 2) == QLatin1String("HC001");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// Nothing of a typed line outlives the form: every way out asks first, No
// keeps the line, and a form with nothing typed closes without a word.
TEST_F(EyeCareTest, LeavingAsksBeforeTypedLinesAreDropped)
{
    expectLeavingAsksBeforeTypedLinesAreDropped<frmEyeCare>(
        script, [&](const std::function<void(frmEyeCare &)> &act) { entry(act); },
        [&](frmEyeCare &form) {
            line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QStringLiteral("LEFT EAR"));
        },
        [](frmEyeCare &form) { return form.mshflexEntry->TextMatrix(1, frmEyeCare::colQuantity) == QLatin1String("2"); });
    EXPECT_EQ(logged(), 0);
}

TEST_F(EyeCareTest, AFailureAtTheSecondLineWritesNothingAndKeepsTheForm)
{
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
        QStringLiteral("INSERT INTO \"STATION.tbNurseLogBook\" (\"RequestNum\", \"IDNum\", \"RevenueID\", \"ItemID\") "
                       "VALUES ('X' || ?4, ?2, ?10, ?4);\n"
                       "SELECT CASE WHEN ?4 = 'EC001' THEN abs(-9223372036854775807 - 1) ELSE 'X' || ?4 END AS RequestNum "
                       "WHERE ?23 IS NULL OR ?23 IS NOT NULL;"));
    EXPECT_TRUE(entry([&](frmEyeCare &form) {
        line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QString());
        line(form, QStringLiteral("EC"), QStringLiteral("EYE I"), QStringLiteral("1"), QString());
        // A half is no quantity.
        form.mshflexEntry->setRow(1);
        form.mshflexEntry->setCol(frmEyeCare::colQuantity);
        script.answer(ui::vbOK);
        type(form, QStringLiteral("1/2"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 5), QStringLiteral("2"));
        // The refused half is typed over before the save, which would
        // otherwise stop on it.
        type(form, QStringLiteral("2"));
        script.onModal(QStringLiteral("frmRequestingDoctor"));
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        EXPECT_EQ(form.mshflexEntry->TextMatrix(2, 2), QStringLiteral("EC001"));
    }));
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"));
    EXPECT_EQ(script.messages().first(), QStringLiteral("You are only allowed to enter whole number for quantity."));
    EXPECT_TRUE(script.messages().last().startsWith(QLatin1String("Error While Saving Pharmacy Requests  "))) << script.messages().last().toStdString();
    EXPECT_EQ(logged(), 0);
}

TEST_F(EyeCareTest, AQuantityTypedOrPastedIsAWholeNumberWithinTheLimit)
{
    const auto check = [&](const QuantityEntry &c, const char *kept) {
        SCOPED_TRACE(std::string(c.pasted ? "pasted " : "typed ") + c.input);
        script.clearShown();
        EXPECT_TRUE(entry([&](frmEyeCare &form) {
            line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QString::fromLatin1(kept), QString());
            form.mshflexEntry->setRow(1);
            form.mshflexEntry->setCol(frmEyeCare::colQuantity);
            ASSERT_TRUE(form.txtEntry->isVisible());
            form.txtEntry->selectAll();
            typeOrPaste(form.txtEntry, c);
            EXPECT_EQ(form.txtEntry->text(), QLatin1String(c.box));
            EXPECT_EQ(isMarked(form.txtEntry), c.marked);
            if (*c.message)
                script.answer(ui::vbOK);
            QTest::keyClick(form.txtEntry, Qt::Key_Return);
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmEyeCare::colQuantity), QLatin1String(c.cell));
        }));
        EXPECT_EQ(script.messages(), *c.message ? QStringList{QLatin1String(c.message)} : QStringList{});
    };
    for (const QuantityEntry &c : quantityEntries("2"))
        check(c, "2");
    // The hospital's limit bounds the typing: a digit past it is refused.
    ui::setHospitalLimits({50, ui::hospitalLimits().amount, false});
    check({false, "99999999", "9", "2", "", true}, "2");
    check({true, "99999999", "2", "2", "", true}, "2");
    check({false, "50", "50", "50", ""}, "2");
    ui::setHospitalLimits({});
    EXPECT_EQ(logged(), 0);
}

TEST_F(EyeCareTest, ASaveRefusesAQuantityTheStepWouldRefuseAndWritesNothing)
{
    for (const char *quantity : {"1/2", "12abc", "-3", "1e12", "0", "99999999"}) {
        SCOPED_TRACE(quantity);
        script.clearShown();
        EXPECT_TRUE(entry([&](frmEyeCare &form) {
            line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QString());
            // Put there by code, past the quantity step.
            form.mshflexEntry->setTextMatrix(1, frmEyeCare::colQuantity, QLatin1String(quantity));
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
            EXPECT_EQ(form.mshflexEntry->Row(), 1);
            EXPECT_EQ(form.mshflexEntry->Col(), frmEyeCare::colQuantity);
        }));
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith(QLatin1String("Quantity should")) ||
                    script.messages()[0] == QLatin1String("You are only allowed to enter whole number for quantity."))
            << script.messages()[0].toStdString();
    }
    EXPECT_EQ(logged(), 0);
}

TEST_F(EyeCareTest, ARefusedQuantityOnALaterLineStopsTheSaveOnItsCellAndWritesNothing)
{
    for (const char *quantity : {"1/2", "1e2", "12abc", "0"}) {
        SCOPED_TRACE(quantity);
        script.clearShown();
        EXPECT_TRUE(entry([&](frmEyeCare &form) {
            line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QString());
            line(form, QStringLiteral("EC"), QStringLiteral("EYE I"), QStringLiteral("1"), QString());
            // Put in the second line past the quantity step, the nurse
            // elsewhere: the save is the last to read it.
            form.mshflexEntry->setTextMatrix(2, frmEyeCare::colQuantity, QLatin1String(quantity));
            form.mshflexEntry->setRow(1);
            form.mshflexEntry->setCol(1);
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
            EXPECT_EQ(form.mshflexEntry->Row(), 2);
            EXPECT_EQ(form.mshflexEntry->Col(), frmEyeCare::colQuantity);
        }));
        ASSERT_EQ(script.messages().size(), 1);
        const QString said = script.messages().front();
        EXPECT_TRUE(testsupport::refusesQuantityOfRow(said, 2))
            << said.toStdString();
    }
    EXPECT_EQ(logged(), 0);
}

// A quantity left open in its box at Save is the request the nurse sees:
// the line takes it as Enter would (priced by it), or the save stops on the
// box and writes nothing; the offered 2 is never sent in its place.
TEST_F(EyeCareTest, AQuantityLeftOpenAtSaveIsSentAsShownOrStopsTheSave)
{
    for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
        SCOPED_TRACE(c.what);
        script.clearShown();
        QString shown;
        entry([&](frmEyeCare &form) {
            line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QString());
            form.mshflexEntry->setRow(1);
            form.mshflexEntry->setCol(frmEyeCare::colQuantity);
            ASSERT_TRUE(form.txtEntry->isVisible());
            testsupport::leaveOpen(form.txtEntry, c);
            shown = form.txtEntry->text();
            if (c.refused) {
                script.answer(ui::vbOK);
            } else {
                script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &dialog) {
                    auto &doctor = static_cast<frmRequestingDoctor &>(dialog);
                    typeRequestingDoctor(doctor, QStringLiteral("D0101"));
                    doctor.cmdOK->click();
                });
            }
            form.cmdMedOption[0]->click();
            if (c.refused) {
                EXPECT_TRUE(form.txtEntry->isVisible());
                EXPECT_EQ(form.txtEntry->text(), shown);
            }
        });
        if (c.refused) {
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(testsupport::namesNumberCell(script.messages().front(), QStringLiteral("qty"), 1))
                << script.messages().front().toStdString();
            EXPECT_EQ(logged(), 0);
            continue;
        }
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ?"), {kIdNum});
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.value(0, QStringLiteral("Quantity")).toDouble(), 3);
        EXPECT_EQ(rows.value(0, QStringLiteral("Amount")).toDouble(), 1950);
    }
}

// An item's check the database does not answer: told in the words and title
// every window gives a busy database, not the entry's own "Error While
// Selecting Ear Care and Eye Care"; the line takes no item, and Enter again
// takes it.
TEST_F(EyeCareTest, AnItemCheckTheDatabaseDoesNotAnswerIsToldInItsOwnWords)
{
    entry([&](frmEyeCare &form) {
        type(form, QStringLiteral("HC"));
        picks();
        script.answer(ui::vbOK);
        {
            testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("tbNurseLogBook"), db::FaultKind::LockTimeout);
            type(form, QStringLiteral("EAR D"));
            EXPECT_EQ(fault.met(), 1) << fault.texts().join(u'\n').toStdString();
        }
        ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
        EXPECT_TRUE(script.messages()[0].startsWith(QLatin1String("The database is busy"))) << script.messages()[0].toStdString();
        EXPECT_TRUE(script.messages()[0].endsWith(QLatin1String("Please notify your IT department."))) << "not the boundary's words";
        EXPECT_TRUE(form.mshflexEntry->TextMatrix(1, 3).isEmpty());

        script.clearShown();
        form.mshflexEntry->setCol(frmEyeCare::colCode);
        picks();
        type(form, QStringLiteral("EAR D"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("HC002"));
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    });
}

} // namespace

namespace {

// A quantity typed over a line's and left without Enter, by a click, an
// arrow key or a scroll of the grid, goes into the line as Enter takes it.
// Tab keeps the keyboard in the entry.
TEST_F(EyeCareTest, AQuantityLeftOpenIsTakenWhateverLeavesItsCell)
{
    std::vector<testsupport::NumberCellCase> table;
    table.push_back({"the ear and eye care request",
                     [&](const auto &step) {
                         entry([&](frmEyeCare &form) {
                             line(form, QStringLiteral("HC"), QStringLiteral("EAR I"), QStringLiteral("2"), QString());
                             form.mshflexEntry->setRow(1);
                             form.mshflexEntry->setCol(frmEyeCare::colQuantity);
                             step(*form.mshflexEntry, *form.txtEntry);
                         });
                     },
                     1, frmEyeCare::colQuantity, frmEyeCare::colDescription, QStringLiteral("3"), QStringLiteral("3")});
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, table);
}

} // namespace
