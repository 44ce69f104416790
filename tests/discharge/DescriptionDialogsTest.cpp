// The case-rate order's "Entry for ICD Description" dialogs on their own,
// answering through a small stand-in of the order's current row: the list of
// specific descriptions, the final description closed while empty, OK and
// Cancel on a diagnosis row and an operation row at ZORV and elsewhere, the
// messages for a blank description, and the upper-casing setting.

#include "discharge/DischargeFixture.h"
#include "support/StandInDatabase.h"

#include "discharge/frmSpecificDiagnosis.h"
#include "discharge/frmSpecificProcedure.h"
#include "lookups/CaseRateLookups.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"
#include "support/LeaveWays.h"

#include <QLineEdit>
#include <QTableView>
#include <QMap>
#include <QTest>

#include <functional>
#include <typeinfo>

namespace {

/// The order's current row: its cells and its cancel flag.
struct RowTarget : dischargeOrder::DescriptionTarget
{
    QMap<int, QString> cells;
    bool canceled = false;
    QString rowText(int col) const override { return cells.value(col); }
    void setRowText(int col, const QString &text) override { cells[col] = text; }
    void cancelEntry() override { canceled = true; }
};

class DescriptionDialogsTest : public DischargeTest
{
protected:
    ~DescriptionDialogsTest() override { modStart::ClientName.clear(); }

    static QStringList listed(const ui::FlexGrid &list)
    {
        QStringList texts;
        for (int r = 1; r < list.Rows(); ++r)
            texts << list.TextMatrix(r, 0);
        return texts;
    }
};

TEST_F(DescriptionDialogsTest, TheChoicesOfADiagnosis)
{
    db.insert(QStringLiteral("STATION..TBPHICSUBDESC"), QVariantMap{{"CODE", "A09"}, {"SubDesc", "SECOND"}, {"Order", 2}});
    db.insert(QStringLiteral("STATION..TBPHICSUBDESC"), QVariantMap{{"CODE", "A09"}, {"SubDesc", "FIRST"}, {"Order", 1}});
    struct Case
    {
        const char *name;
        const char *description;
        const char *code;
        int mode;
        bool answer;
        QStringList list;
    };
    const Case cases[] = {
        {"sub-descriptions in their order", "ANYTHING; ELSE", " A09 ", 0, true, {"FIRST", "SECOND"}},
        {"sub-descriptions, probed", "ANYTHING", "A09", 34, true, {"FIRST", "SECOND"}},
        {"two parts", "PNEUMONIA ; MODERATE RISK", "X01", 0, true, {"PNEUMONIA", "MODERATE RISK"}},
        {"two parts, probed", "PNEUMONIA;MODERATE RISK", "X01", 34, true, {"PNEUMONIA", "MODERATE RISK"}},
        {"one part and blanks", " PNEUMONIA ;; ", "X01", 0, false, {"PNEUMONIA"}},
        {"one part, probed: nothing listed", "PNEUMONIA", "X01", 34, false, {""}},
        {"no ';': the description itself", "PNEUMONIA", "X01", 0, false, {"PNEUMONIA"}},
        {"blank parts only: an empty row", " ; ", "X01", 0, false, {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::FlexGrid list;
        EXPECT_EQ(modStart::FillDiagnosisChoices(QLatin1String(c.description), QLatin1String(c.code), c.mode, list),
                  c.answer);
        EXPECT_EQ(list.TextMatrix(0, 0), QStringLiteral("Description"));
        EXPECT_EQ(listed(list), c.list);
    }
}

TEST_F(DescriptionDialogsTest, OkAndCancelWriteTheRowByTheColumnRule)
{
    struct Case
    {
        const char *name;
        bool procedure;
        const char *hospital;
        bool withRVS;
        bool ok;
        QMap<int, QString> written;
    };
    const QString text = QStringLiteral(" PNEUMONIA, HIGH RISK ");
    const Case cases[] = {
        {"diagnosis row", false, "", false, true, {{0, text}, {3, text}}},
        {"operation row: the kept description only", false, "", true, true, {{0, text}, {2, "44950"}}},
        {"operation row at ZORV", false, "ZORV", true, true, {{0, text}, {2, "44950"}, {3, text}}},
        {"procedure", true, "", true, true, {{2, "44950"}, {3, text}}},
        {"procedure at ZORV", true, "ZORV", true, true, {{2, "44950"}, {4, text}}},
        {"diagnosis cancelled", false, "", false, false, {}},
        {"procedure cancelled", true, "ZORV", true, false, {{2, "44950"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::ClientName = QLatin1String(c.hospital);
        RowTarget row;
        if (c.withRVS)
            row.cells[2] = QStringLiteral("44950");
        const auto answer = [&](QLineEdit *box, QPushButton *ok, QPushButton *cancel) {
            box->setText(text);
            // The description typed goes with Cancel once the nurse agrees.
            if (!c.ok)
                script.answer(ui::vbYes);
            (c.ok ? ok : cancel)->click();
        };
        if (c.procedure) {
            frmSpecificProcedure dialog(row);
            script.onModal(QStringLiteral("frmSpecificProcedure"), [&](QDialog &) {
                answer(dialog.txtProcedure, dialog.cmdOK, dialog.cmdCancel);
            });
            EXPECT_EQ(ui::showModal(dialog), c.ok ? QDialog::Accepted : QDialog::Rejected);
        } else {
            frmSpecificDiagnosis dialog(row);
            script.onModal(QStringLiteral("frmSpecificDiagnosis"), [&](QDialog &) {
                answer(dialog.txtFinal, dialog.cmdOK, dialog.cmdCancel);
            });
            EXPECT_EQ(ui::showModal(dialog), c.ok ? QDialog::Accepted : QDialog::Rejected);
        }
        EXPECT_EQ(row.cells, c.written);
        EXPECT_EQ(row.canceled, !c.ok);
    }
}

TEST_F(DescriptionDialogsTest, ABlankDescriptionIsRefusedAndTheDialogStays)
{
    RowTarget row;
    {
        frmSpecificDiagnosis dialog(row);
        script.onModal(QStringLiteral("frmSpecificDiagnosis"), [&](QDialog &) {
            dialog.txtFinal->setText(QStringLiteral("   "));
            script.answer(ui::vbOK);
            dialog.cmdOK->click();
            EXPECT_TRUE(dialog.isVisible());
            script.answer(ui::vbYes);
            dialog.cmdCancel->click();
        });
        ui::showModal(dialog);
    }
    {
        frmSpecificProcedure dialog(row);
        script.onModal(QStringLiteral("frmSpecificProcedure"), [&](QDialog &) {
            script.answer(ui::vbOK);
            dialog.cmdOK->click();
            EXPECT_TRUE(dialog.isVisible());
            dialog.cmdCancel->click();
        });
        ui::showModal(dialog);
    }
    EXPECT_EQ(script.messages(), (QStringList{"Please provide description of final diagnosis.",
                                              ui::unsavedEntryQuestion(), "Please enter the Final RVS Description."}));
    EXPECT_TRUE(row.cells.isEmpty());
}

TEST_F(DescriptionDialogsTest, TheFinalDescriptionOpensWithAChoiceAndTypesInCapitalsUnlessTheHospitalKeepsCase)
{
    for (const bool keepCase : {false, true}) {
        SCOPED_TRACE(keepCase ? "DisableAutoUCaseHBPS on" : "off");
        setting(QStringLiteral("DisableAutoUCaseHBPS"), keepCase);
        RowTarget row;
        frmSpecificDiagnosis dialog(row);
        dialog.txtICD->setText(QStringLiteral("J18.9"));
        dialog.SplitDiagnosis(QStringLiteral("PNEUMONIA"), QStringLiteral("J18.9"));
        script.onModal(QStringLiteral("frmSpecificDiagnosis"), [&](QDialog &) {
            EXPECT_EQ(listed(*dialog.flxDiagnoses), (QStringList{"PNEUMONIA, MODERATE RISK", "PNEUMONIA, HIGH RISK"}));
            EXPECT_FALSE(dialog.txtFinal->isEnabled());
            dialog.flxDiagnoses->setRow(1);
            dialog.flxDiagnoses_DblClick();
            EXPECT_TRUE(dialog.txtFinal->isEnabled());
            dialog.txtFinal->setFocus();
            dialog.txtFinal->end(false);
            QTest::keyClicks(dialog.txtFinal, QStringLiteral(" with effusion"));
            dialog.cmdOK->click();
        });
        ui::showModal(dialog);
        EXPECT_EQ(row.cells.value(3), keepCase ? QStringLiteral("PNEUMONIA, MODERATE RISK with effusion")
                                               : QStringLiteral("PNEUMONIA, MODERATE RISK WITH EFFUSION"));

        frmSpecificProcedure procedure(row);
        procedure.txtProcedure->setText(QStringLiteral("APPENDECTOMY"));
        script.onModal(QStringLiteral("frmSpecificProcedure"), [&](QDialog &) {
            // The nurse types at once into the final description.
            EXPECT_NE(procedure.txtRVS->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            procedure.txtProcedure->setFocus();
            procedure.txtProcedure->end(false);
            QTest::keyClicks(procedure.txtProcedure, QStringLiteral(", open"));
            procedure.cmdOK->click();
        });
        ui::showModal(procedure);
        EXPECT_EQ(row.cells.value(3), keepCase ? QStringLiteral("APPENDECTOMY, open") : QStringLiteral("APPENDECTOMY, OPEN"));
    }
}

TEST_F(DescriptionDialogsTest, EnterOnADescriptionPicksItAndGoesOnInTheFinalOne)
{
    RowTarget row;
    frmSpecificDiagnosis dialog(row);
    dialog.SplitDiagnosis(QStringLiteral("PNEUMONIA"), QStringLiteral("J18.9"));
    script.onModal(QStringLiteral("frmSpecificDiagnosis"), [&](QDialog &) {
        dialog.flxDiagnoses->setFocus();
        dialog.flxDiagnoses->setRow(2);
        QTest::keyClick(dialog.flxDiagnoses->view(), Qt::Key_Return);
        EXPECT_TRUE(dialog.txtFinal->isEnabled());
        EXPECT_EQ(dialog.txtFinal->text(), QStringLiteral("PNEUMONIA, HIGH RISK"));
        EXPECT_EQ(dialog.focusWidget(), static_cast<QWidget *>(dialog.txtFinal));
        EXPECT_TRUE(dialog.isVisible()) << "Enter picks; OK still closes";
        dialog.cmdOK->click();
    });
    ui::showModal(dialog);
    EXPECT_EQ(row.cells.value(0), QStringLiteral("PNEUMONIA, HIGH RISK"));
}

// A description typed or chosen goes only once the nurse agrees, whether
// she leaves by Cancel, Escape or the window's X; Enter and No keep it for
// OK to write; untouched, nothing asks.
TEST_F(DescriptionDialogsTest, EveryWayOutButOkAsksBeforeATypedDescriptionGoes)
{
    RowTarget row;
    const auto check = [&]<class W>(std::function<QLineEdit *(W &)> box, std::function<QAbstractButton *(W &)> cancel,
                                    std::function<QAbstractButton *(W &)> ok) {
        SCOPED_TRACE(typeid(W).name());
        const testsupport::LeaveCase<W> dialog{
            .open =
                [&](const std::function<void(W &)> &step) {
                    W shown(row);
                    script.onModal(shown.objectName(), [&](QDialog &) { step(shown); });
                    ui::showModal(shown);
                },
            .type =
                [box](W &form) {
                    QLineEdit *typed = box(form);
                    typed->setEnabled(true);
                    typed->setFocus();
                    QTest::keyClicks(typed, QStringLiteral("PNEUMONIA"));
                },
            .typingKept = [box](W &form) { return box(form)->text() == QLatin1String("PNEUMONIA"); },
            .question = ui::unsavedEntryQuestion(),
        };
        testsupport::expectEveryWayOutAsksOnlyForTypedWork<W>(
            script, dialog,
            {testsupport::closeButton<W>(cancel),
             // Where the nurse is when she presses it, even in the dialog left
             // untouched, whose closed description box takes no key.
             testsupport::escapeIn<W>([ok](W &form) { return static_cast<QWidget *>(ok(form)); }),
             testsupport::windowX<W>()});

        script.clearShown();
        row.cells.clear();
        row.canceled = false;
        W shown(row);
        script.onModal(shown.objectName(), [&](QDialog &) {
            dialog.type(shown);
            script.pressOnBox(Qt::Key_Return);
            QTest::keyClick(box(shown), Qt::Key_Escape);
            EXPECT_TRUE(shown.isVisible());
            ok(shown)->click();
        });
        EXPECT_EQ(ui::showModal(shown), QDialog::Accepted);
        EXPECT_EQ(testsupport::keepingQuestionsAsked(script, ui::unsavedEntryQuestion()), 1);
        EXPECT_TRUE(row.cells.values().contains(QStringLiteral("PNEUMONIA")));
        EXPECT_FALSE(row.canceled);
    };
    check.operator()<frmSpecificDiagnosis>([](frmSpecificDiagnosis &d) { return d.txtFinal; },
                                           [](frmSpecificDiagnosis &d) { return d.cmdCancel; },
                                           [](frmSpecificDiagnosis &d) { return d.cmdOK; });
    check.operator()<frmSpecificProcedure>([](frmSpecificProcedure &d) { return d.txtProcedure; },
                                           [](frmSpecificProcedure &d) { return d.cmdCancel; },
                                           [](frmSpecificProcedure &d) { return d.cmdOK; });
}

} // namespace
