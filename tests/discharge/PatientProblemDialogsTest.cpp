// The patient-problem dialogs: the list of an admission's problems with Add
// (through the selection) and Delete, and the single-problem dialog of the
// discharge order's check, saving through STATION..SavePatientProblem.

#include "DischargeFixture.h"
#include "support/LeaveWays.h"

#include "discharge/DischargeOrderFrame.h"
#include "discharge/frmPatientProblem.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "discharge/frmPatientProblemSelection.h"
#include "platform/db/StandIn.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStartSettings.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PatientProblemDialogsTest : public DischargeTest
{
protected:
    PatientProblemDialogsTest()
    {
        // The test's own code table in place of the demo's.
        db.exec(QStringLiteral("DELETE FROM BUILD_FILE..tbPatientProblem"));
        // Offered by ID, which is not the order of the codes; one description
        // carries an apostrophe.
        const struct
        {
            int id;
            const char *code;
            const char *description;
            const char *claim;
        } codes[] = {
            {3, "PP01", "DIABETIC FOOT INFECTION", "1"},
            {1, "PP02", "ESSENTIAL HYPERTENSION", "0"},
            {2, "PP03", "PRESSURE INJURY, PATIENT'S HEEL", "1"},
        };
        for (const auto &c : codes)
            db.insert(QStringLiteral("BUILD_FILE..tbPatientProblem"),
                      QVariantMap{{"ID", c.id}, {"PPCODE", c.code}, {"DESCRIPTION", c.description},
                                  {"AllowSeparateClaim", c.claim}});
        db.insert(QStringLiteral("PATIENT_DATA..tbOutPatient"),
                  QVariantMap{{"IDNum", "2619001B"}, {"HospNum", "00999077"}, {"AdmDate", "2026-12-11 09:00:00"}});
    }

    void problem(const QString &idNum, const QString &code, const QString &start)
    {
        db.insert(QStringLiteral("STATION..tbPatientProblem"),
                  QVariantMap{{"IDNum", idNum}, {"PPCODE", code}, {"StartDate", start}, {"UserID", "10457"}});
    }

    QStringList codesOf(const QString &idNum)
    {
        QStringList codes;
        const db::Recordset rows =
            db.rows(QStringLiteral("STATION..tbPatientProblem"), QStringLiteral("IDNum = ? ORDER BY PPCODE"), {idNum});
        for (int row = 0; row < rows.recordCount(); ++row)
            codes << rows.value(row, QStringLiteral("PPCODE")).toString();
        return codes;
    }

    static QStringList listed(const frmPatientProblemMultiple &list)
    {
        QStringList rows;
        for (int row = 1; row < list.mshPatientProblems->Rows(); ++row)
            rows << list.mshPatientProblems->TextMatrix(row, 1) + QStringLiteral("|") +
                        list.mshPatientProblems->TextMatrix(row, 2);
        return rows;
    }

    static QStringList choices(const QComboBox &box)
    {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items;
    }
};

TEST_F(PatientProblemDialogsTest, AddingThroughTheSelectionSavesPerValidationAndRefreshesTheList)
{
    problem(kIdNum, QStringLiteral("PP02"), QStringLiteral("2026-12-09 10:00:00"));
    const struct
    {
        const char *name;
        bool signs;
        QStringList codesAfter;
    } cases[] = {
        {"an abandoned validation writes nothing and keeps the selection open", false, {"PP02"}},
        {"a signed save records the problem", true, {"PP02", "PP03"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        QStringList offered;
        QStringList listedAfterSave;
        bool selectionStayed = false;
        script.onModal(QStringLiteral("frmPatientProblemMultiple"), [&](QDialog &form) {
            auto &list = static_cast<frmPatientProblemMultiple &>(form);
            EXPECT_EQ(listed(list), QStringList{QStringLiteral("ESSENTIAL HYPERTENSION|PP02")});
            list.cmdButton[2]->click();
            list.cmdButton[1]->click();
        });
        script.onModal(QStringLiteral("frmPatientProblemSelection"), [&](QDialog &form) {
            auto &selection = static_cast<frmPatientProblemSelection &>(form);
            offered = choices(*selection.cboPatientProblem);
            EXPECT_TRUE(selection.cboPatientProblem->currentText().isEmpty());
            selection.cboPatientProblem->setCurrentIndex(1);
            selection.cmdClick[2]->click();
            listedAfterSave = listed(*ui::loadedForm<frmPatientProblemMultiple>());
            selectionStayed = !ui::Forms::isUnloading(&selection);
            if (selectionStayed) {
                // The problem she chose is asked about before Cancel drops it.
                script.answer(ui::vbYes);
                selection.cmdClick[0]->click();
            }
        });
        if (c.signs) {
            signAs(kNurse);
            script.answer(ui::vbOK);
        } else {
            signAs({});
        }
        dischargeOrder::ShowPatientProblems(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ"));

        EXPECT_EQ(offered, (QStringList{QStringLiteral("ESSENTIAL HYPERTENSION"), QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL"),
                                        QStringLiteral("DIABETIC FOOT INFECTION")}));
        EXPECT_EQ(codesOf(kIdNum), c.codesAfter);
        EXPECT_EQ(selectionStayed, !c.signs);
        EXPECT_EQ(script.pending(), 0);
        if (c.signs) {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Successfully updated patient's problem.")});
            EXPECT_EQ(script.shown().back().title, QStringLiteral("Notification"));
            EXPECT_EQ(listedAfterSave, (QStringList{QStringLiteral("ESSENTIAL HYPERTENSION|PP02"),
                                                    QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL|PP03")}));
            const db::Recordset saved = db.rows(QStringLiteral("STATION..tbPatientProblem"),
                                              QStringLiteral("IDNum = ? AND PPCODE = 'PP03'"), {kIdNum});
            EXPECT_EQ(saved.text(QStringLiteral("UserID")), kNurse);
            EXPECT_EQ(saved.text(QStringLiteral("AllowSeparateClaim")), QStringLiteral("1"));
        } else {
            EXPECT_EQ(script.messages(), QStringList{ui::unsavedEntryQuestion()});
        }
    }
}

// A problem chosen in the selection and not saved is asked about at Cancel,
// Escape and the window's X: No keeps the selection and the choice, Yes
// leaves; a selection left as it opened asks nothing.
TEST_F(PatientProblemDialogsTest, AChosenProblemIsAskedAboutEveryWayOut)
{
    using W = frmPatientProblemSelection;
    const testsupport::LeaveCase<W> window{
        [&](const std::function<void(W &)> &step) {
            script.onModal(QStringLiteral("frmPatientProblemMultiple"), [&](QDialog &form) {
                auto &list = static_cast<frmPatientProblemMultiple &>(form);
                list.cmdButton[2]->click();
                list.cmdButton[1]->click();
            });
            script.onModal(QStringLiteral("frmPatientProblemSelection"), [&](QDialog &form) {
                auto &selection = static_cast<W &>(form);
                step(selection);
                if (selection.isVisible())
                    testsupport::closeUnasked(selection);
            });
            dischargeOrder::ShowPatientProblems(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ"));
        },
        [](W &selection) { selection.cboPatientProblem->setCurrentIndex(1); },
        [](W &selection) { return selection.cboPatientProblem->currentIndex() == 1; },
        ui::unsavedEntryQuestion()};
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<W>(
        script, window,
        {testsupport::closeButton<W>([](W &selection) { return selection.cmdClick[0]; }),
         testsupport::escapeIn<W>([](W &selection) { return selection.cboPatientProblem; }), testsupport::windowX<W>()});
    EXPECT_TRUE(codesOf(kIdNum).isEmpty()) << "nothing saved";
}

TEST_F(PatientProblemDialogsTest, DeletePerAnswerAndValidation)
{
    const struct
    {
        const char *name;
        int answer;
        int validation; ///< 0 not shown, 1 abandoned, 2 signed
        QStringList codesAfter;
        QStringList messages;
    } cases[] = {
        {"No keeps the problem", ui::vbNo, 0, {"PP01", "PP01", "PP02"}, {"Do you really want to delete this patient problem?"}},
        {"an abandoned validation keeps it", ui::vbYes, 1, {"PP01", "PP01", "PP02"},
         {"Do you really want to delete this patient problem?"}},
        {"a signed delete removes every row of the code", ui::vbYes, 2, {"PP02"},
         {"Do you really want to delete this patient problem?", "Successfully Deleted"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbPatientProblem"));
        problem(kIdNum, QStringLiteral("PP01"), QStringLiteral("2026-12-09 10:00:00"));
        problem(kIdNum, QStringLiteral("PP02"), QStringLiteral("2026-12-10 10:00:00"));
        problem(kIdNum, QStringLiteral("PP01"), QStringLiteral("2026-12-11 10:00:00"));
        problem(QStringLiteral("2619002"), QStringLiteral("PP01"), QStringLiteral("2026-12-11 10:00:00"));
        script.clearShown();
        frmPatientProblemMultiple &list = ui::form<frmPatientProblemMultiple>();
        list.setPatient(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ"));
        list.load();
        ASSERT_EQ(list.mshPatientProblems->TextMatrix(1, 2), QStringLiteral("PP01"));
        list.mshPatientProblems->setRow(1);
        script.answer(c.answer);
        if (c.validation == 1)
            signAs({});
        if (c.validation == 2) {
            signAs(kNurse);
            script.answer(ui::vbOK);
        }
        list.cmdButton[0]->click();
        EXPECT_EQ(codesOf(kIdNum), c.codesAfter);
        EXPECT_EQ(codesOf(QStringLiteral("2619002")), QStringList{QStringLiteral("PP01")});
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(list.mshPatientProblems->Rows() - 1, c.codesAfter.size());
        if (c.validation == 2) {
            EXPECT_EQ(script.shown().back().title, QStringLiteral("Information"));
        }
        EXPECT_EQ(script.pending(), 0);
        ui::unload<frmPatientProblemMultiple>();
    }
}

// Delete acts only on the problem she chose: opened anew, the list has none
// chosen (nothing asked, nothing deleted); the question keeps the problem on
// Enter; Yes deletes the problem she clicked, not the first one shown.
TEST_F(PatientProblemDialogsTest, DeleteActsOnlyOnTheProblemSheClickedAndEnterKeepsIt)
{
    const QString question = QStringLiteral("Do you really want to delete this patient problem?");
    problem(kIdNum, QStringLiteral("PP01"), QStringLiteral("2026-12-09 10:00:00"));
    problem(kIdNum, QStringLiteral("PP02"), QStringLiteral("2026-12-10 10:00:00"));
    frmPatientProblemMultiple &list = ui::form<frmPatientProblemMultiple>();
    list.setPatient(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ"));
    list.load();
    ui::FlexGrid &grid = *list.mshPatientProblems;
    ASSERT_EQ(grid.Rows() - 1, 2);
    EXPECT_EQ(grid.chosenRow(), -1) << "no problem is chosen for her";
    list.cmdButton[0]->click();
    EXPECT_EQ(script.messages(), QStringList{});

    int second = 0;
    for (int row = 1; row < grid.Rows(); ++row)
        second = grid.TextMatrix(row, 2) == QLatin1String("PP02") ? row : second;
    ASSERT_GT(second, 0);
    grid.show();
    QTest::mouseClick(grid.inputWidget(second), Qt::LeftButton, {}, grid.cellPoint(second, 1));
    ASSERT_EQ(grid.chosenRow(), second);
    script.pressOnBox(Qt::Key_Return);
    list.cmdButton[0]->click();
    EXPECT_EQ(script.messages(), QStringList{question});
    EXPECT_EQ(codesOf(kIdNum), (QStringList{QStringLiteral("PP01"), QStringLiteral("PP02")})) << "Enter keeps it";

    script.clearShown();
    script.answer(ui::vbYes);
    signAs(kNurse);
    script.answer(ui::vbOK);
    list.cmdButton[0]->click();
    EXPECT_EQ(codesOf(kIdNum), QStringList{QStringLiteral("PP01")});
    EXPECT_EQ(script.pending(), 0);
    ui::unload<frmPatientProblemMultiple>();
}

// The list read again (after her own deletion, or a problem added) while
// she has a problem chosen: Delete acts on the problem she chose wherever it
// now stands, and on nothing when it is gone from the list (nothing asked,
// nothing deleted), never on the problem that took its place.
TEST_F(PatientProblemDialogsTest, TheListReadAgainKeepsTheProblemSheChoseOrChoosesNone)
{
    const QString question = QStringLiteral("Do you really want to delete this patient problem?");
    const struct
    {
        const char *name;
        const char *chosen;
        std::function<void(frmPatientProblemMultiple &)> change;
        bool hersListed; ///< her problem still listed after the reread
        QStringList codesAfter;
    } cases[] = {
        {"her problem deleted here", "PP01",
         [this, question](frmPatientProblemMultiple &list) {
             script.answer(ui::vbYes);
             signAs(kNurse);
             script.answer(ui::vbOK);
             list.cmdButton[0]->click();
             ASSERT_EQ(script.messages(), (QStringList{question, QStringLiteral("Successfully Deleted")}));
         },
         false, {"PP02", "PP03"}},
        {"a problem above hers deleted at another station", "PP03",
         [this](frmPatientProblemMultiple &list) {
             db.exec(QStringLiteral("DELETE FROM STATION..tbPatientProblem WHERE PPCODE = 'PP01'"));
             list.Form_Load(); // read again, as after a problem added
         },
         true, {"PP02"}},
        {"her problem deleted at another station", "PP02",
         [this](frmPatientProblemMultiple &list) {
             db.exec(QStringLiteral("DELETE FROM STATION..tbPatientProblem WHERE PPCODE = 'PP02'"));
             list.Form_Load(); // read again, as after a problem added
         },
         false, {"PP01", "PP03"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbPatientProblem"));
        problem(kIdNum, QStringLiteral("PP01"), QStringLiteral("2026-12-09 10:00:00"));
        problem(kIdNum, QStringLiteral("PP02"), QStringLiteral("2026-12-10 10:00:00"));
        problem(kIdNum, QStringLiteral("PP03"), QStringLiteral("2026-12-11 10:00:00"));
        script.clearShown();
        frmPatientProblemMultiple &list = ui::form<frmPatientProblemMultiple>();
        list.setPatient(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ"));
        list.load();
        ui::FlexGrid &grid = *list.mshPatientProblems;
        int hers = 0;
        for (int row = 1; row < grid.Rows(); ++row)
            hers = grid.TextMatrix(row, 2) == QLatin1String(c.chosen) ? row : hers;
        ASSERT_GT(hers, 0);
        grid.setRow(hers);
        c.change(list);
        script.clearShown();
        if (c.hersListed) {
            ASSERT_GT(grid.chosenRow(), 0);
            EXPECT_EQ(grid.TextMatrix(grid.chosenRow(), 2), QLatin1String(c.chosen));
            script.answer(ui::vbYes);
            signAs(kNurse);
            script.answer(ui::vbOK);
            list.cmdButton[0]->click();
            EXPECT_EQ(script.messages(), (QStringList{question, QStringLiteral("Successfully Deleted")}));
        } else {
            EXPECT_EQ(grid.chosenRow(), -1);
            list.cmdButton[0]->click();
            EXPECT_EQ(script.messages(), QStringList{});
        }
        EXPECT_EQ(codesOf(kIdNum), c.codesAfter);
        EXPECT_EQ(script.pending(), 0);
        ui::unload<frmPatientProblemMultiple>();
    }
}

TEST_F(PatientProblemDialogsTest, SingleProblemSavesTheAdmissionsOwnHospitalNumber)
{
    // The procedure's arguments, as the hospital's server would get them,
    // and the transactions open around it: the stand-in opens one of its own
    // around a procedure called outside any, so only a second level is the
    // save's. The hospital's procedure writes two statements and may not
    // hold them together itself.
    QVariantList sent;
    int depth = -1;
    db::registerStandInProcedure(
        QStringLiteral("STATION..SavePatientProblem"),
        [&sent, &depth](db::StandInSession &connection, const QVariantList &arguments) {
            sent = arguments;
            depth = connection.transactionDepth();
            return db::Recordset();
        },
        4);
    const struct
    {
        const char *idNum;
        const char *hospNum;
    } cases[] = {
        {"2619001", "00999001"},  // an admission
        {"2619001B", "00999077"}, // an out-patient visit
        {"2619999", ""},          // neither: saved without one
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idNum);
        sent.clear();
        script.clearShown();
        frmPatientProblem &dialog = ui::form<frmPatientProblem>();
        // The caller's hospital number is not the one saved.
        dialog.setPatient(QLatin1String(c.idNum), QStringLiteral("CALLER"), QStringLiteral("REYES, ANA CRUZ"));
        dialog.presetProblem(QStringLiteral("DIABETIC FOOT INFECTION"));
        EXPECT_EQ(dialog.Text1[1]->text(), QLatin1String(c.idNum));
        EXPECT_EQ(dialog.cboPatientProblem->count(), 3);
        signAs(kNurse);
        script.answer(ui::vbOK);
        dialog.cmdClick[2]->click();
        EXPECT_EQ(sent, (QVariantList{QLatin1String(c.idNum), QLatin1String(c.hospNum), QStringLiteral("PP01"), kNurse}));
        EXPECT_EQ(depth, 2) << "the procedure runs inside the save's own transaction";
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Successfully updated patient's problem.")});
        EXPECT_FALSE(ui::isLoaded<frmPatientProblem>());
    }
    db::unregisterStandInProcedure(QStringLiteral("STATION..SavePatientProblem"));
}

TEST_F(PatientProblemDialogsTest, AnInvalidDescriptionStopsTheSave)
{
    for (const QString &text : {QString(), QStringLiteral("HYPERTENSION")}) {
        SCOPED_TRACE(text.toStdString());
        script.clearShown();
        frmPatientProblem &dialog = ui::form<frmPatientProblem>();
        dialog.setPatient(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ"));
        dialog.presetProblem(text);
        script.answer(ui::vbOK);
        dialog.cmdClick[2]->click();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("Invalid selection for Patient Problem."));
        EXPECT_EQ(script.shown()[0].icon, ui::vbCritical);
        EXPECT_TRUE(codesOf(kIdNum).isEmpty());
        EXPECT_TRUE(ui::isLoaded<frmPatientProblem>());
        ui::unload<frmPatientProblem>();
    }
}

// A problem the admission already has is not added again: the selection says
// so before the signature and stays open for another choice; the stored
// problem keeps its start, so it does not become the latest either.
TEST_F(PatientProblemDialogsTest, AProblemAlreadyListedIsRefusedBeforeTheSignature)
{
    problem(kIdNum, QStringLiteral("PP02"), QStringLiteral("2026-12-09 10:00:00"));
    problem(kIdNum, QStringLiteral("PP03"), QStringLiteral("2026-12-10 10:00:00"));
    problem(QStringLiteral("2619002"), QStringLiteral("PP01"), QStringLiteral("2026-12-11 10:00:00"));
    signAs(kNurse);
    QStringList listedAfter;
    bool selectionStayed = false;
    script.onModal(QStringLiteral("frmPatientProblemMultiple"), [&](QDialog &form) {
        auto &list = static_cast<frmPatientProblemMultiple &>(form);
        list.cmdButton[2]->click();
        listedAfter = listed(list);
        list.cmdButton[1]->click();
    });
    script.onModal(QStringLiteral("frmPatientProblemSelection"), [&](QDialog &form) {
        auto &selection = static_cast<frmPatientProblemSelection &>(form);
        // Typed over in another case, as the code table does not hold it.
        selection.cboPatientProblem->setEditText(QStringLiteral("essential hypertension"));
        selection.cmdClick[2]->click();
        selectionStayed = !ui::Forms::isUnloading(&selection);
        EXPECT_EQ(signings(), 0);
        // Another admission's problem is this one's to add.
        selection.cboPatientProblem->setCurrentIndex(2);
        selection.cmdClick[2]->click();
    });
    script.answer(ui::vbOK).answer(ui::vbOK);
    dischargeOrder::ShowPatientProblems(kIdNum, kHospNum, QStringLiteral("REYES, ANA CRUZ"));

    EXPECT_TRUE(selectionStayed);
    EXPECT_EQ(signings(), 1);
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("ESSENTIAL HYPERTENSION is already listed for this patient."),
                                              QStringLiteral("Successfully updated patient's problem.")}));
    for (const auto &box : script.shown())
        if (box.text.startsWith(QLatin1String("ESSENTIAL"))) {
            EXPECT_EQ(box.title, QStringLiteral("Notification"));
            EXPECT_EQ(box.icon, ui::vbInformation);
        }
    EXPECT_EQ(codesOf(kIdNum), (QStringList{QStringLiteral("PP01"), QStringLiteral("PP02"), QStringLiteral("PP03")}));
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbPatientProblem"), QStringLiteral("IDNum = ? AND PPCODE = 'PP02'"), {kIdNum})
                  .text(QStringLiteral("UserID")),
              QStringLiteral("10457"));
    EXPECT_EQ(listedAfter.size(), 3);
    EXPECT_EQ(script.pending(), 0);
}

} // namespace
