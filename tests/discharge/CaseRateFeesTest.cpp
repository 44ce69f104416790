// The case-rate order's professional fees as the nurse sees them: the three
// lists built from the admission's doctors under each setting or shown as
// stored, codes, names and amounts typed into the boxes over the cells
// (unknown codes, duplicates, doctors without code, the case-rate minimum),
// the roles, "Reset" and the billing checklist, and what a sent order
// refuses.

#include "discharge/DischargeFixture.h"
#include "support/CellLeaveWays.h"
#include "support/CutText.h"
#include "support/FaultAtStatement.h"
#include "support/FaultSeam.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"
#include "support/StandInDatabase.h"

#include "discharge/BillingCheckList.h"
#include "discharge/DischargeOrderFrame.h"
#include "components/clsCodeSearch.h"
#include "components/frmCodeSearch.h"
#include "discharge/frmHBPSCaseRate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStartSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QStyle>
#include <QTest>

#include <functional>
#include <tuple>

namespace {

const QColor kAttendingBlue = ui::colorFromNumber(0xFF0000);
const QColor kPlainBlack = ui::colorFromNumber(0);
const QColor kSurgeonRed = ui::colorFromNumber(255);

/// Whether the box stands marked by the fee's kind.
bool isMarked(const QLineEdit *box)
{
    const ui::NumberField *field = ui::numberFieldOf(*box);
    return field && field->isMarked();
}

class CaseRateFeesTest : public DischargeTest
{
protected:
    CaseRateFeesTest()
    {
        switchOnCaseRateOrder(false);
    }

    void openOrder(const std::function<void(frmHBPSCaseRate &)> &inside) { openForPatient(inside); }

    void storeNotice(const QString &status)
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", status}, {"NoticeDate", "2026-12-11 16:20:00"},
                              {"OrderedDate", "2026-12-10 14:05:00"}, {"BillUpTo", "2026-12-13 00:00:00"},
                              {"Remarks", ""}});
    }

    void storeFee(const QString &doctor, const QString &name, const QVariant &fee, int order, const QString &caseType,
                  const QString &roleId = {})
    {
        db.insert(QStringLiteral("STATION..tbNurseProfFees"),
                  QVariantMap{{"IDNum", kIdNum}, {"DoctorID", doctor}, {"DoctorName", name}, {"PF", fee},
                              {"OrderNumber", order}, {"CaseType", caseType}, {"RoleID", roleId}});
    }

    void addAdditionalDoctor(const QString &doctor)
    {
        db.insert(QStringLiteral("STATION..tbPatientAdditionalDoctors"), QVariantMap{{"IDNum", kIdNum}, {"DoctorID", doctor}});
    }

    /// The next code-search list picks the row whose code (second column) is
    /// `code`, or closes unchosen for an empty code.
    void pickInCodeSearch(const QString &code)
    {
        script.onModal(QStringLiteral("frmCodeSearch"), [code](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            for (int r = 0; r < list.Rows().recordCount(); ++r) {
                if (list.Rows().value(r, 1).toString() == code) {
                    list.grdList->setRow(r + 1);
                    list.cmdSelect->click();
                    return;
                }
            }
            list.cmdCancel->click();
        });
    }

    /// The admission's doctors, column by column.
    void admissionDoctors(const QVariantMap &doctors)
    {
        for (auto it = doctors.begin(); it != doctors.end(); ++it)
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET %1 = ? WHERE IDNum = ?").arg(it.key()),
                    {it.value(), kIdNum});
    }

    static QStringList codes(const ui::FlexGrid &grid)
    {
        QStringList listed;
        for (int r = 1; r < grid.Rows(); ++r) {
            if (!grid.TextMatrix(r, 0).isEmpty())
                listed << grid.TextMatrix(r, 0);
        }
        return listed;
    }

    static QStringList row(const ui::FlexGrid &grid, int r)
    {
        return {grid.TextMatrix(r, 0), grid.TextMatrix(r, 1), grid.TextMatrix(r, 2)};
    }

    /// The nurse clicks a cell of a list and types into its box, ending with
    /// Enter: every key goes through the box's own key handling.
    static void type(frmHBPSCaseRate &order, ui::FlexGrid *grid, int r, int c, const QString &text)
    {
        grid->setRow(r);
        grid->setCol(c);
        if (grid == order.mshflxPF)
            order.mshflxPF_Click();
        else if (grid == order.flxCaseRate1Dr)
            order.flxCaseRate1Dr_Click();
        else
            order.flxCaseRate2Dr_Click();
        QLineEdit *box = grid == order.mshflxPF         ? order.txtEntry
                         : grid == order.flxCaseRate1Dr ? order.txtCase1Dr
                                                        : order.txtCase2Dr;
        ASSERT_TRUE(box->isVisible()) << grid->objectName().toStdString();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(CaseRateFeesTest, DoctorEntryAcrossTheThreeLists)
{
    struct Step
    {
        const char *list; // "other", "cr1", "cr2"
        int row;
        int col;
        const char *typed;
        QStringList cells; // the row afterwards
        const char *message;
        bool takenBack = false; // Escape after the refusal puts the row's code back
    };
    const Step steps[] = {
        // The admission's attending doctor stands as case rate 1 doctor.
        {"other", 1, 0, "d0102", {"D0102", "BRANDT, OLIVER KEITH", ""}, ""},
        {"other", 1, 2, "15000", {"D0102", "BRANDT, OLIVER KEITH", "15,000"}, ""},
        {"other", 2, 0, "D9999", {"", "", ""}, "You have entered an invalid doctor code."},
        {"other", 2, 0, "D0101", {"", "", ""}, "Name of doctor already exists. Please double-check the list.", true},
        {"cr2", 1, 0, "D0102", {"", "", ""}, "Name of doctor already exists. Please double-check the list."},
        // The same doctor may be both case-rate doctors.
        {"cr2", 1, 0, "D0101", {"D0101", "ASHCROFT, MIRIAM LOUISE", ""}, ""},
        // A doctor without code: "0" opens the name for typing.
        {"other", 2, 0, "0", {"0", "", ""}, ""},
        {"other", 2, 1, "dr. o'hara", {"0", "DR. OHARA", ""}, ""},
        {"other", 2, 2, "0", {"0", "DR. OHARA", "0"}, ""},
        // "0" never counts as a listed doctor.
        {"other", 3, 0, "0", {"0", "", ""}, ""},
    };
    openOrder([&](frmHBPSCaseRate &order) {
        EXPECT_EQ(row(*order.flxCaseRate1Dr, 1), (QStringList{"D0101", "ASHCROFT, MIRIAM LOUISE", ""}));
        for (const Step &step : steps) {
            const std::string label = std::string(step.list) + " " + std::to_string(step.row) + " " + step.typed;
            ui::FlexGrid *grid = QLatin1String(step.list) == QLatin1String("cr1")   ? order.flxCaseRate1Dr
                                 : QLatin1String(step.list) == QLatin1String("cr2") ? order.flxCaseRate2Dr
                                                                                      : order.mshflxPF;
            const qsizetype before = script.shown().size();
            if (*step.message)
                script.answer(ui::vbOK);
            type(order, grid, step.row, step.col, QLatin1String(step.typed));
            EXPECT_EQ(row(*grid, step.row), step.cells) << label;
            if (*step.message) {
                ASSERT_EQ(script.shown().size(), before + 1) << label;
                EXPECT_EQ(script.shown().back().text, QLatin1String(step.message)) << label;
                if (step.takenBack) {
                    QLineEdit *box = grid == order.mshflxPF ? order.txtEntry
                                     : grid == order.flxCaseRate1Dr ? order.txtCase1Dr
                                                                    : order.txtCase2Dr;
                    QTest::keyClick(box, Qt::Key_Escape);
                    EXPECT_EQ(box->text(), step.cells.first()) << label;
                }
            } else {
                EXPECT_EQ(script.shown().size(), before) << label;
            }
        }
        // Looked-up doctors: the attending doctor blue, the others black;
        // an amount ends the row and the entry goes on below.
        EXPECT_EQ(order.flxCaseRate2Dr->CellForeColor(1, 1), kAttendingBlue);
        EXPECT_EQ(order.mshflxPF->CellForeColor(1, 1), kPlainBlack);
        EXPECT_EQ(order.mshflxPF->Rows(), 4);
        EXPECT_EQ(order.mshflxPF->Row(), 3);
        // The name of a looked-up doctor takes no click; a row without a
        // name takes none on its amount.
        order.mshflxPF->setRow(1);
        order.mshflxPF->setCol(1);
        order.mshflxPF_Click();
        EXPECT_FALSE(order.txtEntry->isVisible());
        order.mshflxPF->setRow(3);
        order.mshflxPF->setCol(2);
        order.mshflxPF_Click();
        EXPECT_FALSE(order.txtEntry->isVisible());
    });
}

TEST_F(CaseRateFeesTest, AmountsShowThousandsInTheListAndStopAtTheLimit)
{
    openOrder([&](frmHBPSCaseRate &order) {
        type(order, order.mshflxPF, 1, 0, QStringLiteral("D0102"));
        QLineEdit *box = order.txtEntry;
        // The box keeps what the nurse types; the list shows the fee with
        // its separators.
        QTest::keyClicks(box, QStringLiteral("1234567"));
        EXPECT_EQ(box->text(), QStringLiteral("1234567"));
        EXPECT_EQ(order.mshflxPF->TextMatrix(1, 2), QStringLiteral("1,234,567"));
        EXPECT_FALSE(isMarked(box));
        // A digit past the hospital's limit of an amount (99,999,999) is
        // refused and marks the box; nothing typed after it joins.
        QTest::keyClicks(box, QStringLiteral("9999999999999"));
        EXPECT_EQ(box->text(), QStringLiteral("12345679"));
        EXPECT_EQ(order.mshflxPF->TextMatrix(1, 2), QStringLiteral("12,345,679"));
        EXPECT_TRUE(isMarked(box));
        // A paste past the limit is refused whole; one within it is taken
        // as written, its separators in their places.
        box->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("9876543210123"));
        box->paste();
        EXPECT_EQ(box->text(), QStringLiteral("12345679"));
        EXPECT_TRUE(isMarked(box));
        box->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("98,765,432"));
        box->paste();
        EXPECT_EQ(box->text(), QStringLiteral("98,765,432"));
        EXPECT_EQ(order.mshflxPF->TextMatrix(1, 2), QStringLiteral("98,765,432"));
        EXPECT_FALSE(isMarked(box));
        // A code typed over the row's keeps the row's doctor and fee until
        // Enter finds the doctor of the new code.
        order.mshflxPF->setCol(0);
        order.mshflxPF_Click();
        QTest::keyClick(order.txtEntry, Qt::Key_Right);
        QTest::keyClick(order.txtEntry, Qt::Key_Backspace);
        EXPECT_EQ(order.txtEntry->text(), QStringLiteral("D010"));
        EXPECT_EQ(row(*order.mshflxPF, 1), (QStringList{"D0102", "BRANDT, OLIVER KEITH", "98,765,432"}));
    });
}

// A fee is a whole amount of pesos: "12,000" typed or pasted is twelve
// thousand and reaches Billing so. A point, a letter or a minus is refused
// and marks the box with the fee's words; nothing typed after it joins the
// digits before it, a paste is refused whole, and Enter and the save take
// none of it (799.99 is never sent as 799 nor as 79,999).
TEST_F(CaseRateFeesTest, AFeeIsTakenAsTypedOrRefusedWithItsWordsAndNeverCut)
{
    const QString words =
        QStringLiteral("Please enter the professional fee as an amount in whole pesos from 0 to 99,999,999.");
    struct Case
    {
        const char *text;
        const char *typedBox, *pastedBox; // the box afterwards
        bool marked;
        double stored; // the fee written; -1: the save refuses with the words
    };
    const Case cases[] = {
        {"12,000", "12,000", "12,000", false, 12000},
        {"1,500", "1,500", "1,500", false, 1500},
        {"12000", "12000", "12000", false, 12000},
        {"799.99", "799", "", true, -1},
        {"1500.5", "1500", "", true, -1},
        {"0.75", "0", "", true, -1},
        {"1e12", "1", "", true, -1},
        {"-3", "", "", true, -1},
        {"12,000.75", "12,000", "", true, -1},
        // Not yet a fee: "1,5" may still become 1,500; as it stands the save
        // refuses it.
        {"1,5", "1,5", "1,5", false, -1},
    };
    for (const bool pasted : {false, true}) {
        for (const Case &c : cases) {
            const std::string label = std::string(pasted ? "pasted " : "typed ") + c.text;
            const bool taken = c.stored >= 0;
            const QString box = QLatin1String(pasted ? c.pastedBox : c.typedBox);
            script.clearShown();
            openOrder([&](frmHBPSCaseRate &order) {
                type(order, order.mshflxPF, 1, 0, QStringLiteral("D0102"));
                QLineEdit *entry = order.txtEntry;
                ASSERT_EQ(order.mshflxPF->Col(), 2) << label;
                if (pasted) {
                    QApplication::clipboard()->setText(QLatin1String(c.text));
                    entry->paste();
                } else {
                    QTest::keyClicks(entry, QLatin1String(c.text));
                }
                EXPECT_EQ(entry->text(), box) << label;
                EXPECT_EQ(isMarked(entry), c.marked) << label;
                if (taken) {
                    QTest::keyClick(entry, Qt::Key_Return);
                    EXPECT_EQ(row(*order.mshflxPF, 1),
                              (QStringList{"D0102", "BRANDT, OLIVER KEITH", ui::formatNumber(c.stored, QStringLiteral("#,###"))}))
                        << label;
                    signAs(kNurse);
                    script.onModal(QStringLiteral("frmCustomMessage"), [](QDialog &) {});
                } else {
                    // Nothing more is taken, typed or pasted, while marked.
                    if (isMarked(entry)) {
                        QTest::keyClicks(entry, QStringLiteral("5"));
                        QApplication::clipboard()->setText(QStringLiteral("6"));
                        entry->paste();
                        EXPECT_EQ(entry->text(), box) << label;
                    }
                    script.answer(ui::vbOK);
                }
                order.Command1[0]->click();
                if (!taken) {
                    EXPECT_TRUE(order.isVisible()) << label;
                    EXPECT_TRUE(entry->isVisible()) << label;
                    EXPECT_EQ(entry->selectedText(), box) << label;
                }
            });
            const db::Recordset fees =
                db.rows(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ? AND DoctorID = 'D0102'", {kIdNum});
            if (taken) {
                ASSERT_EQ(fees.recordCount(), 1) << label;
                EXPECT_EQ(fees.value(0, "PF").toDouble(), c.stored) << label;
            } else {
                EXPECT_EQ(fees.recordCount(), 0) << label;
                ASSERT_FALSE(script.messages().isEmpty()) << label;
                EXPECT_EQ(script.messages(), QStringList{words}) << label;
            }
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfFees"));
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
            ui::Forms::unloadAll();
        }
    }
}

// A refused amount takes typing again once the nurse deletes (Backspace,
// Delete) or the box is laid over a cell anew.
TEST_F(CaseRateFeesTest, ARefusedFeeTakesTypingAgainAfterADeletionOrInTheNextCell)
{
    openOrder([&](frmHBPSCaseRate &order) {
        type(order, order.mshflxPF, 1, 0, QStringLiteral("D0102"));
        QLineEdit *box = order.txtEntry;
        // The refused point leaves the 1 unselected, the caret after it:
        // Delete there frees the box and the next digits follow the 1.
        const struct
        {
            const char *label;
            std::function<void()> freeIt;
            const char *then;
        } ways[] = {
            {"Backspace", [&] { QTest::keyClick(box, Qt::Key_Backspace); }, "25"},
            // Delete as the keyboard sends it, with the character 127.
            {"Delete", [&] {
                 QKeyEvent down(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
                 QApplication::sendEvent(box, &down);
                 QKeyEvent up(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
                 QApplication::sendEvent(box, &up);
             }, "125"},
            {"the box laid anew", [&] {
                 order.mshflxPF->setCol(0);
                 order.mshflxPF_Click();
                 order.mshflxPF->setCol(2);
                 order.mshflxPF_Click();
                 box->selectAll();
             }, "25"},
        };
        for (const auto &way : ways) {
            QTest::keyClicks(box, QStringLiteral("1.5"));
            EXPECT_EQ(box->text(), QStringLiteral("1")) << way.label;
            QTest::keyClicks(box, QStringLiteral("2"));
            EXPECT_EQ(box->text(), QStringLiteral("1")) << way.label;
            way.freeIt();
            QTest::keyClicks(box, QStringLiteral("25"));
            EXPECT_EQ(box->text(), QLatin1String(way.then)) << way.label;
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        QTest::keyClicks(box, QStringLiteral("300"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(row(*order.mshflxPF, 1), (QStringList{"D0102", "BRANDT, OLIVER KEITH", "300"}));
    });
}

TEST_F(CaseRateFeesTest, SelectingAFilledCellsTextLetsTypingReplaceIt)
{
    // The keys as the keyboard sends them: Ctrl+A brings the character 1.
    const auto press = [](QLineEdit *box, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(box, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(box, &up);
    };
    struct Way
    {
        const char *label;
        std::function<void(QLineEdit *)> select;
    };
    const Way ways[] = {
        {"Ctrl+A", [&](QLineEdit *box) { press(box, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")); }},
        {"Shift+Home", [&](QLineEdit *box) { press(box, Qt::Key_Home, Qt::ShiftModifier, QString()); }},
    };
    for (const Way &way : ways) {
        openOrder([&](frmHBPSCaseRate &order) {
            type(order, order.mshflxPF, 1, 0, QStringLiteral("D0108"));
            type(order, order.mshflxPF, 1, 2, QStringLiteral("15000"));
            // The filled code comes into the box; selected, the new code
            // takes its place.
            order.mshflxPF->setRow(1);
            order.mshflxPF->setCol(0);
            order.mshflxPF_Click();
            ASSERT_EQ(order.txtEntry->text(), QStringLiteral("D0108")) << way.label;
            way.select(order.txtEntry);
            EXPECT_EQ(order.txtEntry->selectedText(), QStringLiteral("D0108")) << way.label;
            QTest::keyClicks(order.txtEntry, QStringLiteral("d0106"));
            EXPECT_EQ(order.txtEntry->text(), QStringLiteral("D0106")) << way.label;
            QTest::keyClick(order.txtEntry, Qt::Key_Return);
            EXPECT_EQ(row(*order.mshflxPF, 1), (QStringList{"D0106", "FONTAINE, GREGORY ALAN", ""})) << way.label;
            EXPECT_TRUE(script.messages().isEmpty()) << way.label;
            // The amount the same way.
            QTest::keyClicks(order.txtEntry, QStringLiteral("15000"));
            way.select(order.txtEntry);
            EXPECT_EQ(order.txtEntry->selectedText(), QStringLiteral("15000")) << way.label;
            QTest::keyClicks(order.txtEntry, QStringLiteral("2500"));
            QTest::keyClick(order.txtEntry, Qt::Key_Return);
            EXPECT_EQ(row(*order.mshflxPF, 1), (QStringList{"D0106", "FONTAINE, GREGORY ALAN", "2,500"})) << way.label;
        });
        ui::Forms::unloadAll();
    }
}

// Enter on a doctor's amount opens the next doctor's code offered selected,
// in the list of the other doctors and, where several doctors share a case
// rate, in its list: a fee typed at once replaces the code, never joins it
// ("D0106799").
// The nurse types her fees one after another: Enter on an amount offers
// the next doctor's fee, selected, so that the next fee typed replaces it and
// never his code; only an empty row takes a code next.
TEST_F(CaseRateFeesTest, EnterOnAnAmountOffersTheNextDoctorsFeeSelected)
{
    modStart::MultipleDxNurseCaseRate = true;
    const auto listOf = [](frmHBPSCaseRate &order, int which) -> std::pair<ui::FlexGrid *, QLineEdit *> {
        if (which == 0)
            return {order.mshflxPF, order.txtEntry};
        return {order.flxCaseRate1Dr, order.txtCase1Dr};
    };
    for (int which : {0, 1}) {
        SCOPED_TRACE(which == 0 ? "other doctors" : "case rate 1");
        openOrder([&](frmHBPSCaseRate &order) {
            auto [grid, box] = listOf(order, which);
            type(order, grid, 1, 0, QStringLiteral("D0108"));
            QTest::keyClicks(box, QStringLiteral("15000"));
            QTest::keyClick(box, Qt::Key_Return);
            type(order, grid, 2, 0, QStringLiteral("D0106"));
            QTest::keyClicks(box, QStringLiteral("2000"));
            QTest::keyClick(box, Qt::Key_Return);
            // Back to the first doctor's amount: Enter goes on to the
            // second doctor's fee.
            type(order, grid, 1, 2, QStringLiteral("500"));
            ASSERT_TRUE(box->isVisible());
            EXPECT_EQ(grid->Row(), 2);
            EXPECT_EQ(grid->Col(), 2);
            EXPECT_EQ(box->selectedText(), QStringLiteral("2,000"));
            QTest::keyClicks(box, QStringLiteral("799"));
            EXPECT_EQ(box->text(), QStringLiteral("799"));
            EXPECT_EQ(row(*grid, 2), (QStringList{"D0106", "FONTAINE, GREGORY ALAN", "799"}));
            EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("500"));
            // The last doctor's fee entered: the empty row below takes a code.
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(grid->Row(), 3);
            EXPECT_EQ(grid->Col(), 0);
            EXPECT_TRUE(box->text().isEmpty());
        });
        ui::Forms::unloadAll();
    }
}

// BALDWIN's fees typed one after another, a code typed over a doctor's and
// refused: no doctor leaves the list unasked, a code left typed and not
// entered stops the save on its box, and what is saved is what the list shows.
TEST_F(CaseRateFeesTest, ARefusedCodeTypedOverADoctorKeepsHimAndItsOpenBoxStopsTheSave)
{
    admissionDoctors({{"AttendingDr2", "D0102"}, {"AdmittingDr", "D0104"}, {"ReferringDr", "D0106"}});
    const auto stored = [this] {
        QStringList rows;
        const db::Recordset fees = db.rows(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ? ORDER BY CaseType, OrderNumber",
                                           {kIdNum});
        for (int r = 0; r < fees.recordCount(); ++r)
            rows << fees.value(r, "DoctorID").toString() + u' ' + fees.value(r, "PF").toString();
        return rows;
    };
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &grid = *order.mshflxPF;
        QLineEdit *box = order.txtEntry;
        ASSERT_EQ(codes(grid), (QStringList{"D0102", "D0104", "D0106"}));
        type(order, order.mshflxPF, 1, 2, QStringLiteral("12,000"));
        QTest::keyClicks(box, QStringLiteral("800"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(row(grid, 2), (QStringList{"D0104", "DELACROIX, SIMON PAUL", "800"}));

        // The second doctor's code typed over with a fee and refused: he
        // stays, fee and all; the refused code stays in the box.
        script.answer(ui::vbOK);
        type(order, order.mshflxPF, 2, 0, QStringLiteral("800"));
        EXPECT_EQ(script.messages().last(), QStringLiteral("You have entered an invalid doctor code."));
        EXPECT_EQ(row(grid, 2), (QStringList{"D0104", "DELACROIX, SIMON PAUL", "800"}));
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("800"));
        ASSERT_EQ(grid.Row(), 2);
        ASSERT_EQ(grid.Col(), 0);

        // Saved with the code still open: the save names the box, nothing
        // is written, and the nurse is put back on it.
        script.clearShown();
        script.answer(ui::vbOK);
        order.Command1[0]->click();
        EXPECT_EQ(script.messages(),
                  QStringList{QStringLiteral("The doctor's code \"800\" typed in row 2 of Other Doctors was not "
                                             "entered. Please press Enter to look it up, or Escape to put back the "
                                             "row's code.")});
        EXPECT_TRUE(stored().isEmpty());
        EXPECT_EQ(box->selectedText(), QStringLiteral("800"));

        // Her own code typed back: the save keeps every doctor as shown.
        QTest::keyClicks(box, QStringLiteral("D0104"));
        QTest::keyClick(box, Qt::Key_Return);
        script.clearShown();
        signAs(kNurse);
        script.onModal(QStringLiteral("frmCustomMessage"), [](QDialog &) {});
        order.Command1[0]->click();
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    });
    EXPECT_EQ(stored(), (QStringList{"D0102 12000", "D0104 800", "D0106 ", "D0101 "}));
}

// A code typed and not entered is never dropped by a click: a click on
// another cell, in its list or another, is refused in the save's words and
// leaves the box on it; Enter looks it up for its own row, wherever the
// list's current cell went meanwhile; Escape puts back the row's code.
TEST_F(CaseRateFeesTest, ACodeTypedAndNotEnteredStaysOnItsRowUntilEnterOrEscape)
{
    admissionDoctors({{"AttendingDr2", "D0102"}, {"AdmittingDr", "D0104"}, {"ReferringDr", "D0106"}});
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &grid = *order.mshflxPF;
        QLineEdit *box = order.txtEntry;
        ASSERT_EQ(codes(grid), (QStringList{"D0102", "D0104", "D0106"}));
        const QString refusal = QStringLiteral("The doctor's code \"D0105\" typed in row 2 of Other Doctors was not "
                                               "entered. Please press Enter to look it up, or Escape to put back the "
                                               "row's code.");
        const auto click = [&order](ui::FlexGrid &list, int r, int c) {
            list.setRow(r);
            list.setCol(c);
            if (&list == order.mshflxPF)
                order.mshflxPF_Click();
            else
                order.flxCaseRate1Dr_Click();
        };

        click(grid, 2, 0);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("D0105"));
        for (const auto &[list, r, c] : {std::tuple{order.mshflxPF, 3, 2}, std::tuple{order.mshflxPF, 1, 0},
                                         std::tuple{order.flxCaseRate1Dr, 1, 2}}) {
            script.clearShown();
            script.answer(ui::vbOK);
            click(*list, r, c);
            EXPECT_EQ(script.messages(), QStringList{refusal}) << list->objectName().toStdString() << ' ' << r;
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->text(), QStringLiteral("D0105"));
            EXPECT_EQ(grid.Row(), 2);
            EXPECT_EQ(grid.Col(), 0);
            EXPECT_EQ(row(grid, 2).first(), QStringLiteral("D0104"));
        }

        // The list's current cell moved by its keys: Enter still enters the
        // code for the row it was typed in, and nothing else changes.
        script.clearShown();
        grid.setRow(1);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        EXPECT_EQ(codes(grid), (QStringList{"D0102", "D0105", "D0106"}));
        EXPECT_EQ(grid.Row(), 2);
        EXPECT_EQ(grid.Col(), 2);

        // Another code typed over the third doctor, then Escape: he stays,
        // and a click elsewhere goes on at once.
        click(grid, 3, 0);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("D01"));
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(box->text(), QStringLiteral("D0106"));
        EXPECT_EQ(box->selectedText(), QStringLiteral("D0106"));
        script.clearShown();
        click(grid, 1, 2);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(codes(grid), (QStringList{"D0102", "D0105", "D0106"}));
    });
}

// A stored fee entered as the nurse enters it, by a click on its cell, comes
// selected: typing replaces it, Ctrl+A then typing too, and a stored fee she
// leaves untouched never marks the box nor blocks the save.
TEST_F(CaseRateFeesTest, AStoredFeeClickedIsTypedOverAndAnUntouchedOneNeverBlocksTheSave)
{
    struct Case
    {
        const char *label;
        int row;
        bool ctrlA;
        const char *typed; // nullptr: the fee is left as stored
        double saved;
    };
    const Case cases[] = {
        {"500 over 0", 1, false, "500", 500},
        {"15000 over 12,000", 2, false, "15000", 15000},
        {"Ctrl+A, 500 over 12,000", 2, true, "500", 500},
        {"Ctrl+A, 15,000 over 0", 1, true, "15,000", 15000},
        {"12,000 untouched", 2, false, nullptr, 12000},
    };
    for (const Case &c : cases) {
        storeFee(QStringLiteral("D0101"), QStringLiteral("ASHCROFT, MIRIAM LOUISE"), 0.0, 1, QString());
        storeFee(QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON PAUL"), 12000.0, 2, QString());
        script.clearShown();
        openOrder([&](frmHBPSCaseRate &order) {
            ASSERT_EQ(order.mshflxPF->TextMatrix(2, 2), QStringLiteral("12,000")) << c.label;
            QTest::mouseClick(order.mshflxPF->inputWidget(1), Qt::LeftButton, Qt::NoModifier,
                              order.mshflxPF->cellPoint(c.row, 2));
            QLineEdit *box = order.txtEntry;
            ASSERT_TRUE(box->isVisible()) << c.label;
            EXPECT_EQ(box->selectedText(), order.mshflxPF->TextMatrix(c.row, 2)) << c.label;
            if (c.ctrlA) {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
                QApplication::sendEvent(box, &down);
                QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
                QApplication::sendEvent(box, &up);
            }
            if (c.typed) {
                QTest::keyClicks(box, QLatin1String(c.typed));
                EXPECT_EQ(box->text(), QLatin1String(c.typed)) << c.label;
            }
            EXPECT_FALSE(isMarked(box)) << c.label;
            signAs(kNurse);
            script.onModal(QStringLiteral("frmCustomMessage"), [](QDialog &) {});
            order.Command1[0]->click();
            EXPECT_TRUE(script.messages().isEmpty()) << c.label << " " << script.messages().join(u'|').toStdString();
        });
        const db::Recordset fees = db.rows(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ? AND DoctorID = ?",
                                           {kIdNum, c.row == 1 ? QStringLiteral("D0101") : QStringLiteral("D0104")});
        ASSERT_EQ(fees.recordCount(), 1) << c.label;
        EXPECT_EQ(fees.value(0, "PF").toDouble(), c.saved) << c.label;
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfFees"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
        ui::Forms::unloadAll();
    }
}

// A fee is kept as the number the list shows: a stored fee with centavos is
// shown with them and saved again unchanged, never rounded to whole pesos; a
// fee typed over it is the fee typed, thousands and all; a blank fee is none
// and stays Null, never a 0 the nurse did not type.
TEST_F(CaseRateFeesTest, AFeeIsStoredAsTheNumberShownCentavosKeptAndABlankStaysNone)
{
    struct Case
    {
        const char *label;
        QVariant stored;
        const char *shown;
        const char *typed; // nullptr: left as stored
        QVariant saved;
    };
    const Case cases[] = {
        {"centavos untouched", 12500.75, "12,500.75", nullptr, 12500.75},
        {"1,000 over centavos", 12500.75, "12,500.75", "1,000", 1000.0},
        {"1,200 over a blank", QVariant(), "", "1,200", 1200.0},
        {"1,500 over 0", 0.0, "0", "1,500", 1500.0},
        {"blank untouched", QVariant(), "", nullptr, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        storeFee(QStringLiteral("D0101"), QStringLiteral("ASHCROFT, MIRIAM LOUISE"), 2000.0, 1, QString());
        storeFee(QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON PAUL"), c.stored, 2, QString());
        script.clearShown();
        openOrder([&](frmHBPSCaseRate &order) {
            EXPECT_EQ(order.mshflxPF->TextMatrix(2, 2), QLatin1String(c.shown));
            if (c.typed) {
                type(order, order.mshflxPF, 2, 2, QLatin1String(c.typed));
                EXPECT_EQ(order.mshflxPF->TextMatrix(2, 2), QLatin1String(c.typed));
            }
            signAs(kNurse);
            script.onModal(QStringLiteral("frmCustomMessage"), [](QDialog &) {});
            order.Command1[0]->click();
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        });
        const db::Recordset fees =
            db.rows(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ? AND DoctorID = 'D0104'", {kIdNum});
        ASSERT_EQ(fees.recordCount(), 1);
        const QVariant saved = fees.value(0, "PF");
        EXPECT_EQ(saved.isNull(), c.saved.isNull());
        if (!c.saved.isNull()) {
            EXPECT_DOUBLE_EQ(saved.toDouble(), c.saved.toDouble());
        }
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfFees"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
        ui::Forms::unloadAll();
    }
}

TEST_F(CaseRateFeesTest, EnterOnTheLastAmountOfAFullListOpensAnEmptyRowInView)
{
    // Every row of the other doctors filled at the opening: the fifth
    // attending and the referring doctor, the admitting doctor being the
    // attending one, and two consultants.
    admissionDoctors({{"AttendingDr5", "D0108"}, {"AdmittingDr", "D0101"}, {"ReferringDr", "D0111"}});
    addAdditionalDoctor(QStringLiteral("D0109"));
    addAdditionalDoctor(QStringLiteral("D0107"));
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &grid = *order.mshflxPF;
        // As the order stands on a screen of 1366 by 768: the list shows
        // three and a half of its rows.
        const QRect first = grid.cellRect(1, 0);
        grid.setFixedHeight(grid.height() - grid.view()->viewport()->height() + first.height() * 7 / 2);
        QTest::qWait(0);
        ASSERT_FALSE(grid.RowIsVisible(4));
        ASSERT_EQ(codes(grid), (QStringList{"D0108", "D0111", "D0109", "D0107"}));
        ASSERT_EQ(grid.Rows(), 5);
        type(order, order.mshflxPF, 4, 2, QStringLiteral("500"));
        EXPECT_EQ(row(grid, 4), (QStringList{"D0107", "GUTHRIE, PAULA IRENE", "500"}));
        // The empty row is added and shows, the box over its Doctor's ID.
        ASSERT_EQ(grid.Rows(), 6);
        EXPECT_EQ(grid.Row(), 5);
        EXPECT_TRUE(grid.RowIsVisible(5));
        const QWidget *viewport = grid.view()->viewport();
        const QRect rows(viewport->mapTo(&order, QPoint(0, 0)), viewport->size());
        const QRect box(order.txtEntry->mapTo(&order, QPoint(0, 0)), order.txtEntry->size());
        EXPECT_TRUE(order.txtEntry->isVisible());
        EXPECT_TRUE(rows.contains(box)) << "the box lies outside the rows in view";
        EXPECT_EQ(box.top(), grid.mapTo(&order, grid.cellRect(5, 0).topLeft()).y());
        EXPECT_TRUE(order.txtEntry->text().isEmpty());
        // The new doctor is keyed there.
        QTest::keyClicks(order.txtEntry, QStringLiteral("d0106"));
        QTest::keyClick(order.txtEntry, Qt::Key_Return);
        EXPECT_EQ(row(grid, 5), (QStringList{"D0106", "FONTAINE, GREGORY ALAN", ""}));
        EXPECT_TRUE(script.messages().isEmpty());
    });
}

// A code typed and not entered stays with its row while the list scrolls:
// out of view the box has no room, back in view it lies over its cell again;
// a click elsewhere brings the row back and names it.
TEST_F(CaseRateFeesTest, ACodeTypedAndNotEnteredStaysWithItsRowAsTheListScrolls)
{
    admissionDoctors({{"AttendingDr5", "D0108"}, {"AdmittingDr", "D0101"}, {"ReferringDr", "D0111"}});
    addAdditionalDoctor(QStringLiteral("D0109"));
    addAdditionalDoctor(QStringLiteral("D0107"));
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &grid = *order.mshflxPF;
        QLineEdit *box = order.txtEntry;
        // Two and a half rows in view: scrolled to its end, the list shows
        // nothing of the first row (its columns take no side scroll bar).
        const QRect first = grid.cellRect(1, 0);
        grid.setFixedHeight(grid.height() - grid.view()->viewport()->height() + first.height() * 5 / 2);
        QTest::qWait(0);
        ASSERT_FALSE(grid.RowIsVisible(4));
        const auto overItsCell = [&] {
            const QRect cell(grid.mapTo(&order, grid.cellRect(1, 0).topLeft()), grid.cellRect(1, 0).size());
            const QRect shown(box->mapTo(&order, QPoint(0, 0)), box->size());
            // Over its row, from inside its cell's left line.
            return !shown.isEmpty() && shown.top() >= cell.top() && shown.bottom() <= cell.bottom()
                   && cell.contains(shown.topLeft());
        };

        grid.setRow(1);
        grid.setCol(0);
        order.mshflxPF_Click();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("D0106"));
        grid.setTopRow(3);
        QTest::qWait(0);
        ASSERT_FALSE(grid.RowIsVisible(1));
        EXPECT_TRUE(box->size().isEmpty()) << "the box stands over another row";
        EXPECT_EQ(box->text(), QStringLiteral("D0106"));

        script.answer(ui::vbOK);
        grid.setRow(4);
        grid.setCol(2);
        order.mshflxPF_Click();
        QTest::qWait(0);
        EXPECT_EQ(script.messages(),
                  QStringList{QStringLiteral("The doctor's code \"D0106\" typed in row 1 of Other Doctors was not entered. "
                                             "Please press Enter to look it up, or Escape to put back the row's code.")});
        EXPECT_TRUE(grid.RowIsVisible(1));
        EXPECT_TRUE(overItsCell());
        EXPECT_EQ(box->text(), QStringLiteral("D0106"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(codes(grid), (QStringList{"D0106", "D0111", "D0109", "D0107"}));
    });
}

// On the ward's 1366x768 screens the other doctors' list shows three whole
// doctors, its columns with no scroll bar under them, and the Amount's box
// shows the fee typed whole, its first digit too.
TEST_F(CaseRateFeesTest, OnALaptopTheListShowsThreeWholeDoctorsAndTheAmountBoxItsWholeFee)
{
    admissionDoctors({{"AttendingDr5", "D0108"}, {"AdmittingDr", "D0101"}, {"ReferringDr", "D0111"}});
    addAdditionalDoctor(QStringLiteral("D0109"));
    addAdditionalDoctor(QStringLiteral("D0107"));
    openOrder([&](frmHBPSCaseRate &order) {
        const QStringList cut = testsupport::cutTextsOnALaptop(order, true);
        ui::FlexGrid &grid = *order.mshflxPF;
        ASSERT_EQ(grid.Rows(), 5);
        EXPECT_GE(grid.view()->viewport()->height(), 3 * grid.cellRect(1, 0).height());
        // Squeezed to the least the layout may give it, still three.
        grid.setFixedHeight(grid.minimumHeight());
        QTest::qWait(0);
        EXPECT_GE(grid.view()->viewport()->height(), 3 * grid.cellRect(1, 0).height());
        for (const int largest : {15000000, 99999999}) {
            SCOPED_TRACE(largest);
            grid.setRow(1);
            grid.setCol(2);
            order.mshflxPF_Click();
            order.txtEntry->selectAll();
            QTest::keyClicks(order.txtEntry, QString::number(largest));
            EXPECT_TRUE(showsWholeText(*order.txtEntry)) << order.txtEntry->text().toStdString();
        }
        EXPECT_EQ(cut, QStringList{});
    });
}

// On the ward's 1366x768 screens the case-rate doctors' lists, where several
// doctors share a case rate, grow a row at a time under Enter: each row the
// nurse adds and types in stands whole in view, no scroll bar over it.
TEST_F(CaseRateFeesTest, OnALaptopEachCaseRateDoctorAddedStandsWholeAboveAnyScrollBar)
{
    modStart::MultipleDxNurseCaseRate = true;
    openOrder([&](frmHBPSCaseRate &order) {
        const QStringList cut = testsupport::cutTextsOnALaptop(order, true);
        ui::FlexGrid &grid = *order.flxCaseRate1Dr;
        QLineEdit *box = order.txtCase1Dr;
        const auto wholeInView = [&](int r) {
            const QWidget *viewport = grid.view()->viewport();
            const QRect rows(viewport->mapTo(&order, QPoint(0, 0)), viewport->size());
            const QRect cell(grid.mapTo(&order, grid.cellRect(r, 0).topLeft()), grid.cellRect(r, 0).size());
            const QRect shown(box->mapTo(&order, QPoint(0, 0)), box->size());
            return cell.top() >= rows.top() && cell.bottom() <= rows.bottom() && rows.contains(shown);
        };
        ASSERT_EQ(row(grid, 1)[0], QStringLiteral("D0101"));
        type(order, &grid, 1, 2, QStringLiteral("5000"));
        for (const auto &[code, fee] : QList<std::pair<QString, QString>>{{"D0106", "1500"}, {"D0109", "2500"}, {"D0107", "700"}}) {
            const int added = grid.Rows() - 1;
            SCOPED_TRACE(added);
            QTest::qWait(0);
            EXPECT_EQ(grid.Row(), added);
            EXPECT_TRUE(box->isVisible());
            EXPECT_TRUE(wholeInView(added)) << "the added row is not whole in view";
            QTest::keyClicks(box, code);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::qWait(0);
            EXPECT_TRUE(wholeInView(added)) << "the amount's box is not whole in view";
            QTest::keyClicks(box, fee);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(row(grid, added)[0], code);
        }
        QTest::qWait(0);
        EXPECT_TRUE(wholeInView(grid.Rows() - 1));
        EXPECT_EQ(cut, QStringList{});
    });
}

// The hospital's checklist items are read whole on the ward's screens, the
// order at its own size and filling the screen: the list takes the room of
// its longest item from the remarks beside it.
TEST_F(CaseRateFeesTest, OnALaptopTheChecklistShowsItsLongestItemWhole)
{
    modStart::IsAllowBillingCheckListEntry = true;
    const QString longest = QStringLiteral("RETURNS OF UNUSED MEDICINES AND SUPPLIES");
    int item = 0;
    for (const QString &description : {QStringLiteral("PHILHEALTH FORMS COMPLETED"), longest, QStringLiteral("ID BAND REMOVED")})
        db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
                  QVariantMap{{"ItemNo", ++item}, {"Description", description}, {"Pending", "0"}, {"Status", "A"}});
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "at its own size");
        openOrder([&](frmHBPSCaseRate &order) {
            const QStringList cut = testsupport::cutTextsOnALaptop(order, maximised);
            ui::FlexGrid &list = *order.mshFlexCheckList;
            ASSERT_EQ(list.TextMatrix(2, 2), longest);
            // Whole, its margins too (the cut texts pass over a column grown
            // to the most a column grows for its texts).
            const QTableView &view = *list.view();
            const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
            EXPECT_GE(view.columnWidth(2), QFontMetrics(view.font()).horizontalAdvance(longest) + margins);
            EXPECT_EQ(cut, QStringList{});
        });
        ui::Forms::unloadAll();
    }
}

TEST_F(CaseRateFeesTest, CaseRateDoctorsTotalMustReachTheCaseRateFeeUnlessSeveralDoctorsAreAllowed)
{
    struct Case
    {
        bool several;
        int kind; // 1 or 2
        qint32 minimum;
        const char *amount;
        bool refused;
        const char *shown;
    };
    const Case cases[] = {
        {false, 1, 5000, "4000", true, ""},       {false, 1, 5000, "5000", false, "5,000"},
        {false, 1, 5000, "6500", false, "6,500"}, {false, 2, 3000, "2999", true, ""},
        {false, 1, 0, "0", false, "0"},           {true, 1, 5000, "4000", false, "4,000"},
        {true, 2, 3000, "100", false, "100"},
    };
    for (const Case &c : cases) {
        const std::string label = std::to_string(c.kind) + " " + c.amount + (c.several ? " several" : "");
        modStart::MultipleDxNurseCaseRate = c.several;
        openOrder([&](frmHBPSCaseRate &order) {
            ui::FlexGrid *grid = c.kind == 1 ? order.flxCaseRate1Dr : order.flxCaseRate2Dr;
            QLineEdit *box = c.kind == 1 ? order.txtCase1Dr : order.txtCase2Dr;
            (c.kind == 1 ? order.state.lngCase1PF : order.state.lngCase2PF) = c.minimum;
            if (c.kind == 2)
                type(order, grid, 1, 0, QStringLiteral("D0103"));
            if (c.refused)
                script.answer(ui::vbOK);
            type(order, grid, 1, 2, QLatin1String(c.amount));
            if (c.refused) {
                ASSERT_FALSE(script.shown().isEmpty()) << label;
                EXPECT_EQ(script.shown().back().text,
                          QStringLiteral("The total amount for 'Case Rate %1 Doctor' must not be less than %2.")
                              .arg(c.kind)
                              .arg(c.kind == 1 ? QStringLiteral("5,000") : QStringLiteral("3,000")))
                    << label;
                EXPECT_EQ(grid->TextMatrix(1, 2), QString()) << label;
                EXPECT_TRUE(box->isVisible()) << label;
                // The refused amount stays to be read but is selected: what
                // the nurse types next replaces it, never adds to it.
                QTest::keyClicks(box, QStringLiteral("6000"));
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("6,000")) << label;
                return;
            }
            EXPECT_EQ(grid->TextMatrix(1, 2), QLatin1String(c.shown)) << label;
            // One doctor per case rate: the box goes; several: the next row.
            EXPECT_EQ(box->isVisible(), c.several) << label;
            EXPECT_EQ(grid->Rows(), c.several ? 3 : 2) << label;
        });
        ui::Forms::unloadAll();
    }
}

TEST_F(CaseRateFeesTest, TheListsAreBuiltFromTheAdmissionsDoctorsAsTheSettingsSay)
{
    admissionDoctors({{"AttendingDr2", "D0102"}, {"AttendingDr3", "D0103"}, {"AttendingDr4", "D0104"},
                      {"AttendingDr5", "D0105"}, {"AttendingDr6", "D0106"}, {"AttendingDr8", "D0107"},
                      {"AdmittingDr", "d0101"}, {"ReferringDr", "D0108"}, {"ReferringDr2", "D0109"}});
    addAdditionalDoctor(QStringLiteral("D0110"));
    addAdditionalDoctor(QStringLiteral("D0102"));
    struct Case
    {
        const char *label;
        bool has3rd4th, moreThan5, singleGrid;
        const char *hospital;
        QStringList caseRate1;
        QStringList others;
    };
    const Case cases[] = {
        {"five", false, false, false, "", {"D0101"}, {"D0102", "D0105", "D0106", "D0108", "D0110"}},
        {"third and fourth", true, false, false, "", {"D0101"}, {"D0102", "D0103", "D0104", "D0105", "D0108", "D0110"}},
        {"fifteen", false, true, false, "", {"D0101"}, {"D0102", "D0105", "D0106", "D0107", "D0108", "D0110"}},
        {"fifteen TARVOD", false, true, false, "TARVOD", {"D0101"},
         {"D0102", "D0105", "D0106", "D0107", "D0108", "D0109", "D0110"}},
        {"one list", false, false, true, "", {}, {"D0101", "D0102", "D0105", "D0106", "D0108", "D0110"}},
        {"ZORV", false, false, false, "ZORV", {"D0101"}, {"D0102", "D0105", "D0106", "D0108"}},
    };
    for (const Case &c : cases) {
        setting(QStringLiteral("NurseHas3rd4thDxFields"), c.has3rd4th);
        setting(QStringLiteral("NurseHBPSMoreThan5Dr"), c.moreThan5);
        setting(QStringLiteral("HideCaseRateOptions"), c.singleGrid);
        modStart::ClientName = QLatin1String(c.hospital);
        openOrder([&](frmHBPSCaseRate &order) {
            EXPECT_EQ(codes(*order.flxCaseRate1Dr), c.caseRate1) << c.label;
            EXPECT_EQ(codes(*order.flxCaseRate2Dr), QStringList()) << c.label;
            EXPECT_EQ(codes(*order.mshflxPF), c.others) << c.label;
            // The attending doctor is blue wherever he stands; among the
            // other doctors he is the physician.
            const ui::FlexGrid &attending = c.singleGrid ? *order.mshflxPF : *order.flxCaseRate1Dr;
            EXPECT_EQ(attending.CellForeColor(1, 2), kAttendingBlue) << c.label;
            EXPECT_EQ(order.mshflxPF->TextMatrix(1, 3), c.singleGrid ? QStringLiteral("PHYSICIAN") : QString()) << c.label;
            EXPECT_EQ(order.mshflxPF->TextMatrix(1, 1), c.singleGrid ? QStringLiteral("ASHCROFT, MIRIAM LOUISE")
                                                                    : QStringLiteral("BRANDT, OLIVER KEITH"))
                << c.label;
            EXPECT_EQ(order.mshflxPF->TextMatrix(1, 2), QString()) << c.label;
        });
        ui::Forms::unloadAll();
    }
}

TEST_F(CaseRateFeesTest, StoredListsAreShownAsStoredWithoutTheAdmissionsDoctors)
{
    admissionDoctors({{"AttendingDr2", "D0102"}});
    addAdditionalDoctor(QStringLiteral("D0110"));
    storeFee(QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON PAUL"), 1500.0, 2, QString(), QStringLiteral("2"));
    storeFee(QStringLiteral("D0101"), QStringLiteral("ASHCROFT, MIRIAM LOUISE"), 0.0, 1, QString(), QStringLiteral("1"));
    storeFee(QStringLiteral("D0103"), QStringLiteral("CASTELLANO, RUTH ELENA"), 12500.75, 1, QStringLiteral("1"));
    openOrder([&](frmHBPSCaseRate &order) {
        EXPECT_EQ(row(*order.mshflxPF, 1), (QStringList{"D0101", "ASHCROFT, MIRIAM LOUISE", "0"}));
        EXPECT_EQ(row(*order.mshflxPF, 2), (QStringList{"D0104", "DELACROIX, SIMON PAUL", "1,500"}));
        EXPECT_EQ(order.mshflxPF->Rows(), 3);
        EXPECT_EQ(order.mshflxPF->TextMatrix(0, 0), QStringLiteral("Doctor's ID"));
        EXPECT_EQ(order.mshflxPF->TextMatrix(0, 1), QStringLiteral("Doctor's Name"));
        EXPECT_EQ(order.mshflxPF->CellForeColor(1, 1), kAttendingBlue);
        EXPECT_NE(order.mshflxPF->CellForeColor(2, 1), kAttendingBlue);
        EXPECT_EQ(row(*order.flxCaseRate1Dr, 1), (QStringList{"D0103", "CASTELLANO, RUTH ELENA", "12,500.75"}));
        EXPECT_EQ(codes(*order.flxCaseRate2Dr), QStringList());
    });
    ui::Forms::unloadAll();

    // One list for all: every case type in its stored order; the roles
    // colour the rows where the hospital shows them.
    setting(QStringLiteral("HideCaseRateOptions"), true);
    setting(QStringLiteral("NurseShowDoctorRoles"), true);
    modStart::ClientName = QStringLiteral("ZORV");
    openOrder([&](frmHBPSCaseRate &order) {
        EXPECT_EQ(codes(*order.mshflxPF), (QStringList{"D0101", "D0103", "D0104"}));
        EXPECT_EQ(order.mshflxPF->TextMatrix(3, 3), QStringLiteral("SURGEON"));
        EXPECT_EQ(order.mshflxPF->CellForeColor(3, 0), kSurgeonRed);
        EXPECT_EQ(order.mshflxPF->CellForeColor(2, 0), kPlainBlack);
        // The role menu carries the active roles, the legend the first five.
        EXPECT_EQ(order.mnuRoles->item(0)->text(), QStringLiteral("ANESTHESIOLOGIST"));
        EXPECT_EQ(order.mnuRoles->count(), 5);
        EXPECT_EQ(order.lblRoles[4]->text(), QStringLiteral("SURGEON"));
        order.mshflxPF->setRow(2);
        order.mnuRoles_Click(4);
        EXPECT_EQ(order.mshflxPF->TextMatrix(2, 3), QStringLiteral("SURGEON"));
        EXPECT_EQ(order.mshflxPF->CellForeColor(2, 1), kSurgeonRed);
        // At ZORV a doctor brings his own role.
        order.mshflxPF->setRows(5);
        type(order, order.mshflxPF, 4, 0, QStringLiteral("D0109"));
        EXPECT_EQ(order.mshflxPF->TextMatrix(4, 3), QStringLiteral("ANESTHESIOLOGIST"));
        EXPECT_EQ(order.mshflxPF->CellForeColor(4, 1), ui::colorFromNumber(32768));
    });
}

// The legend's colours are asked together: a role whose colour is not on
// record shows in black and is told once, the roles beside it keep their
// colours and the menu holds every active role.
TEST_F(CaseRateFeesTest, ALegendRoleWithoutItsColourShowsInBlackBesideTheOthersInTheirs)
{
    setting(QStringLiteral("HideCaseRateOptions"), true);
    setting(QStringLiteral("NurseShowDoctorRoles"), true);
    db.insert(QStringLiteral("STATION..tbPHICDxRole"),
              QVariantMap{{"RoleID", "7"}, {"Role", "OBSTETRICIAN"}, {"RoleColor", QVariant()}, {"Status", "Y"}});
    script.answerAsNurse({});
    openOrder([&](frmHBPSCaseRate &order) {
        EXPECT_EQ(order.mnuRoles->count(), 6);
        const auto legend = [&](int i) { return order.lblRoles[std::size_t(i)]->text(); };
        const auto colour = [&](qint64 number) {
            return QStringLiteral("color: %1;").arg(dischargeOrder::orderColor(number).name());
        };
        EXPECT_EQ((QStringList{legend(0), legend(1), legend(2), legend(3), legend(4)}),
                  (QStringList{"ANESTHESIOLOGIST", "CARDIOLOGIST", "OBSTETRICIAN", "PHYSICIAN", "REFERRAL"}));
        EXPECT_EQ(order.lblRoles[0]->styleSheet(), colour(32768));
        EXPECT_EQ(order.lblRoles[1]->styleSheet(), colour(8388736));
        EXPECT_EQ(order.lblRoles[2]->styleSheet(), colour(0));
        EXPECT_EQ(order.lblRoles[4]->styleSheet(), colour(33023));
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("Invalid use of Null"))) << script.messages()[0].toStdString();
        EXPECT_TRUE(order.readWhole());
    });
}

// At ZORV a doctor entered brings his role onto his fee line, which Save
// stores: a database that does not answer the doctor's role or its name
// ends the entry where the fault is told, the line taking neither the
// doctor nor an empty role; entered again, he comes with his role.
TEST_F(CaseRateFeesTest, ADoctorsRoleNotReadLeavesTheLineWithoutHimAndNoEmptyRole)
{
    setting(QStringLiteral("HideCaseRateOptions"), true);
    setting(QStringLiteral("NurseShowDoctorRoles"), true);
    modStart::ClientName = QStringLiteral("ZORV");
    script.answerAsNurse({});
    for (const char *read : {"PHICRole", "Where RoleID = ?"}) {
        SCOPED_TRACE(read);
        script.clearShown();
        openOrder([&](frmHBPSCaseRate &order) {
            const int r = int(codes(*order.mshflxPF).size()) + 1;
            if (order.mshflxPF->Rows() <= r)
                order.mshflxPF->setRows(r + 1);
            {
                testsupport::FaultAtStatement fault(db.connection(), QLatin1String(read), db::FaultKind::LockTimeout);
                type(order, order.mshflxPF, r, 0, QStringLiteral("D0109"));
                EXPECT_EQ(fault.met(), 1);
            }
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The database is busy")))
                << script.messages()[0].toStdString();
            EXPECT_EQ(row(*order.mshflxPF, r), (QStringList{QString(), QString(), QString()}));
            EXPECT_EQ(order.mshflxPF->TextMatrix(r, 3), QString());
            type(order, order.mshflxPF, r, 0, QStringLiteral("D0109"));
            EXPECT_EQ(order.mshflxPF->TextMatrix(r, 0), QStringLiteral("D0109"));
            EXPECT_EQ(order.mshflxPF->TextMatrix(r, 3), QStringLiteral("ANESTHESIOLOGIST"));
        });
        ui::Forms::unloadAll();
    }
}

TEST_F(CaseRateFeesTest, ResetRebuildsTheListsAfterItsQuestionAndNeverOnASentOrder)
{
    storeFee(QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON PAUL"), 1500.0, 1, QString());
    storeFee(QStringLiteral("D0101"), QStringLiteral("ASHCROFT, MIRIAM LOUISE"), 2000.0, 1, QStringLiteral("1"));
    admissionDoctors({{"AttendingDr2", "D0102"}});
    const auto storedRows = [this] { return db.count(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ?", {kIdNum}); };
    const auto resetLogs = [this] {
        return db.count(QStringLiteral("STATION..tbStationLogs"), "Idnum = ? AND Remarks = 'Reset doctors'", {kIdNum});
    };
    openOrder([&](frmHBPSCaseRate &order) {
        script.answer(ui::vbNo);
        order.cmdResetDoctors_Click();
        EXPECT_EQ(storedRows(), 2);
        EXPECT_EQ(codes(*order.mshflxPF), QStringList{"D0104"});

        script.answer(ui::vbYes).answer(ui::vbOK);
        order.cmdResetDoctors_Click();
        EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Previous changes on list of professional fees will be deleted."),
                                                  QStringLiteral("Previous changes on list of professional fees will be deleted."),
                                                  QStringLiteral("Successfully reset list of professional fees.")}));
        EXPECT_EQ(storedRows(), 0);
        EXPECT_EQ(resetLogs(), 1);
        EXPECT_EQ(codes(*order.mshflxPF), QStringList{"D0102"});
        EXPECT_EQ(order.mshflxPF->TextMatrix(1, 2), QString());
        // The case-rate list stays as it was.
        EXPECT_EQ(row(*order.flxCaseRate1Dr, 1), (QStringList{"D0101", "ASHCROFT, MIRIAM LOUISE", "2,000"}));
        EXPECT_FALSE(order.txtEntry->isVisible());
    });
    ui::Forms::unloadAll();

    // A sent order keeps its fees: no reset, no entry in any list.
    storeFee(QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON PAUL"), 1500.0, 1, QString());
    storeNotice(QStringLiteral("F"));
    openOrder([&](frmHBPSCaseRate &order) {
        ASSERT_FALSE(order.Command1[1]->isEnabled());
        const qsizetype before = script.shown().size();
        script.answer(ui::vbOK);
        order.cmdResetDoctors_Click();
        ASSERT_EQ(script.shown().size(), before + 1);
        EXPECT_EQ(script.shown().back().text,
                  QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."));
        EXPECT_EQ(script.shown().back().icon, ui::vbCritical);
        EXPECT_EQ(storedRows(), 1);
        EXPECT_EQ(resetLogs(), 1);
        for (ui::FlexGrid *grid : {order.mshflxPF, order.flxCaseRate1Dr, order.flxCaseRate2Dr}) {
            grid->setRow(1);
            grid->setCol(0);
        }
        // The other doctors' list takes no click; the case-rate doctors'
        // lists do, as the tags they follow.
        order.mshflxPF_Click();
        EXPECT_FALSE(order.txtEntry->isVisible());
        QTest::mouseClick(order.flxCaseRate1Dr->inputWidget(1), Qt::LeftButton, Qt::NoModifier,
                          order.flxCaseRate1Dr->cellPoint(1, 0));
        EXPECT_TRUE(order.txtCase1Dr->isVisible());
        EXPECT_FALSE(order.txtEntry->isVisible());
        // Nor do the remarks take a key.
        order.txtRemarks->setFocus();
        QTest::keyClicks(order.txtRemarks, QStringLiteral("abc"));
        EXPECT_EQ(order.txtRemarks->toPlainText(), QString());
    });
}

// Reset reads the doctors it lists again before it deletes: a fault at any
// statement it sends (the reads of the admission's and the additional
// doctors among them) leaves the stored lists and the screen as they were,
// told, or resets both; no message waits on the nurse inside its
// transaction, and nothing it depends on is read there.
TEST_F(CaseRateFeesTest, AResetMetByAFaultAnywhereResetsWholeOrNotAtAllAndTellsWhich)
{
    admissionDoctors({{"AttendingDr2", "D0102"}});
    addAdditionalDoctor(QStringLiteral("D0107"));
    const QString done = QStringLiteral("Successfully reset list of professional fees.");
    const auto storedRows = [this] { return db.count(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ?", {kIdNum}); };
    const auto resetLogs = [this] {
        return db.count(QStringLiteral("STATION..tbStationLogs"), "Idnum = ? AND Remarks = 'Reset doctors'", {kIdNum});
    };
    // One Reset over the stored lists; `arm` runs right before the click.
    const auto reset = [&](const std::function<void()> &arm) {
        storeFee(QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON PAUL"), 1500.0, 1, QString());
        storeFee(QStringLiteral("D0101"), QStringLiteral("ASHCROFT, MIRIAM LOUISE"), 2000.0, 1, QStringLiteral("1"));
        QStringList listed;
        openOrder([&](frmHBPSCaseRate &order) {
            script.clearShown();
            arm();
            order.cmdResetDoctors->click();
            db::clearPlannedFault(db.connection());
            listed = codes(*order.mshflxPF);
        });
        ui::Forms::unloadAll();
        return listed;
    };
    const auto cleanUp = [this] {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfFees"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
    };

    // Yes to the question; every other box (the outcome, an error met
    // before it) answered as the nurse answers it.
    script.answerAsNurse({[](const ui::ShownDialog &box) {
                              return box.text.startsWith(QLatin1String("Previous changes")) ? int(ui::vbYes) : 0;
                          },
                          {}});
    QStringList texts;
    QStringList listed;
    {
        db::SentStatements sent(db.connection());
        listed = reset([&] { sent.clear(); });
        texts = sent.texts();
    }
    ASSERT_EQ(listed, (QStringList{"D0102", "D0107"}));
    ASSERT_EQ(script.messages().last(), done);
    qsizetype begin = 0;
    while (begin < texts.size() && !texts[begin].startsWith(QLatin1String("BEGIN")))
        ++begin;
    ASSERT_LT(begin, texts.size()) << texts.join(u'\n').toStdString();
    for (qsizetype at = 0; at < begin; ++at)
        EXPECT_FALSE(texts[at].contains(QLatin1String("DELETE"), Qt::CaseInsensitive)) << texts[at].toStdString();
    EXPECT_TRUE(texts.mid(0, begin).join(u'\n').contains(QLatin1String("tbPatientAdditionalDoctors")))
        << "the additional doctors are read before the deletion";
    cleanUp();

    for (const db::FaultKind fault : {db::FaultKind::DropConnection, db::FaultKind::Deadlock}) {
        for (int n = 1; n <= int(texts.size()); ++n) {
            SCOPED_TRACE(testing::Message() << (fault == db::FaultKind::Deadlock ? "deadlock" : "dropped") << " at "
                                            << n << ": " << texts.value(n - 1).left(80).toStdString());
            const QStringList shown = reset([&] { db::planFault(db.connection(), fault, n); });
            const QStringList told = script.messages();
            ASSERT_FALSE(told.isEmpty());
            if (storedRows() == 0) {
                EXPECT_EQ(resetLogs(), 1);
                EXPECT_EQ(shown, (QStringList{"D0102", "D0107"}));
                EXPECT_EQ(told.last(), done);
            } else {
                EXPECT_EQ(storedRows(), 2);
                EXPECT_EQ(resetLogs(), 0);
                EXPECT_EQ(shown, QStringList{"D0104"}) << "the screen keeps the stored lists";
                EXPECT_NE(told.last(), done);
            }
            cleanUp();
        }
    }
}

// Reset over the stored lists while the database fails under it: the fault
// sweep of support/SaveFaults.h through the real order, opened afresh over
// the stored lists each time. A reset not kept leaves the stored list on the
// screen for another Reset.
TEST_F(CaseRateFeesTest, AResetIsToldAsItEndedAndStoredOnce)
{
    admissionDoctors({{"AttendingDr2", "D0102"}});
    frmHBPSCaseRate *open = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Reset of the professional fees");
    kind.inWindow = [&](const std::function<void()> &step) {
        if (db.count(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ?", {kIdNum}) == 0)
            storeFee(QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON PAUL"), 1500.0, 1, QString());
        openOrder([&](frmHBPSCaseRate &order) {
            open = &order;
            step();
        });
        open = nullptr;
        // The order closed goes at once, and what it left posted: events
        // waiting for windows gone slow every event after them.
        QCoreApplication::sendPostedEvents();
    };
    kind.fill = [] {};
    kind.clickSave = [&] { open->cmdResetDoctors->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Previous changes")) ? int(ui::vbYes) : 0;
    };
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbStationLogs"), "Idnum = ? AND Remarks = 'Reset doctors'", {kIdNum});
    };
    kind.typingKept = [&] { return open && codes(*open->mshflxPF) == QStringList{"D0104"}; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

TEST_F(CaseRateFeesTest, TotalsAndDoctorsWithoutAFee)
{
    openOrder([&](frmHBPSCaseRate &order) {
        using dischargeOrder::FeeLine;
        dischargeOrder::FeeList &fees = order.fees(order.mshflxPF);
        EXPECT_FALSE(order.HasDoctorWithoutFee());
        order.mshflxPF->setRows(5);
        const char *const amounts[] = {"1,500", "", "0", "2,000"};
        for (int r = 1; r <= 4; ++r)
            fees.set(r, &FeeLine::amount, QLatin1String(amounts[r - 1]));
        EXPECT_EQ(dischargeOrder::ComputeTotalPF(fees.lines()), 3500);
        EXPECT_EQ(order.mshflxPF->TextMatrix(4, 2), QStringLiteral("2,000"));
        fees.set(1, &FeeLine::doctorId, QStringLiteral("D0102"));
        fees.set(3, &FeeLine::doctorId, QStringLiteral("0"));
        EXPECT_FALSE(order.HasDoctorWithoutFee());
        fees.set(2, &FeeLine::doctorId, QStringLiteral("D0104"));
        fees.set(2, &FeeLine::amount, QStringLiteral("  "));
        script.answer(ui::vbOK);
        EXPECT_TRUE(order.HasDoctorWithoutFee());
        EXPECT_EQ(script.shown().back().text, QStringLiteral("Please provide professional fees for all doctors."));
    });
}

TEST_F(CaseRateFeesTest, ChecklistClicksMarkItemsAndCarryItemsOneToFiveIntoTheRemarks)
{
    modStart::IsAllowBillingCheckListEntry = true;
    const char *const items[][3] = {
        {"2", "PHILHEALTH FORMS", "0"},
        {"4", "PENDING LAB", "1"},
        {"5", "DIET COUNSELING", "1"},
        {"7", "ID BAND REMOVED", "0"},
    };
    for (const auto &item : items)
        db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
                  QVariantMap{{"ItemNo", QString::fromLatin1(item[0]).toInt()}, {"Description", item[1]},
                              {"Pending", item[2]}, {"Status", "A"}});
    struct Click
    {
        int row;
        const char *status;
        const char *remarks;
    };
    const Click clicks[] = {
        {1, "1", "PENDING LAB PHILHEALTH FORMS"},
        {2, "2", "PHILHEALTH FORMS"},
        {4, "1", "PHILHEALTH FORMS"},
        {1, "2", ""},
        {2, "1", "PENDING LAB"},
        {4, "2", "PENDING LAB"},
    };
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &list = *order.mshFlexCheckList;
        ASSERT_TRUE(list.isEnabled());
        // The first pending item 4 or 5 fills empty remarks.
        EXPECT_EQ(order.txtRemarks->toPlainText(), QStringLiteral("PENDING LAB"));
        const dischargeOrder::BillingCheckList &checkList = order.checkList();
        EXPECT_EQ(list.CellPicture(1, 1).toImage(), checkList.pictures().ListImage(1).toImage());
        EXPECT_EQ(list.CellPicture(2, 1).toImage(), checkList.pictures().ListImage(3).toImage());
        for (const Click &click : clicks) {
            list.setRow(click.row);
            order.mshFlexCheckList_Click();
            EXPECT_EQ(list.TextMatrix(click.row, 4), QLatin1String(click.status)) << click.row;
            EXPECT_EQ(order.txtRemarks->toPlainText(), QLatin1String(click.remarks)) << click.row;
            EXPECT_EQ(list.CellPicture(click.row, 1).toImage(),
                      checkList.pictures().ListImage(QLatin1String(click.status) == QLatin1String("1") ? 3 : 2).toImage());
        }
    });
    ui::Forms::unloadAll();

    // A sent order's checklist takes no click.
    storeNotice(QStringLiteral("F"));
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &list = *order.mshFlexCheckList;
        list.setRow(1);
        script.answer(ui::vbOK);
        order.mshFlexCheckList_Click();
        EXPECT_EQ(script.shown().back().text,
                  QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."));
        EXPECT_EQ(list.TextMatrix(1, 4), QStringLiteral("0"));
    });
}

TEST_F(CaseRateFeesTest, ChecklistLaysOutTenColumnsBeforeItsListAndAFailedReadLeavesTheLayout)
{
    modStart::IsAllowBillingCheckListEntry = true;
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
              QVariantMap{{"ItemNo", 4}, {"Description", "PENDING LAB"}, {"Pending", "1"}, {"Status", "A"}});
    db.connection().runNative(QStringLiteral("ALTER TABLE \"STATION.tbNurse_BillingCheckListItems\" RENAME TO tbGone"));
    frmHBPSCaseRate &failing = ui::form<frmHBPSCaseRate>();
    failing.setPatient(patient());
    script.onModal(QStringLiteral("frmHBPSCaseRate"), [&](QDialog &form) {
        auto &order = static_cast<frmHBPSCaseRate &>(form);
        ui::FlexGrid &list = *order.mshFlexCheckList;
        EXPECT_EQ(list.Cols(), 10);
        EXPECT_EQ(list.Rows(), 2);
        const int widths[] = {0, 300, 3400, 0, 0};
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(list.ColWidth(col), widths[col]) << col;
        EXPECT_TRUE(list.Redraw());
    });
    script.answer(ui::vbOK).answer(ui::vbOK);
    ui::showModal(failing);
    // The send writes the checklist back: the order says it cannot be saved.
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_EQ(script.messages()[1], ui::notReadWholeText());
    ui::Forms::unloadAll();
    db.connection().runNative(QStringLiteral("ALTER TABLE tbGone RENAME TO \"STATION.tbNurse_BillingCheckListItems\""));

    // Read, the list's own columns decide: the item number and its state
    // stay hidden where the send reads them.
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &list = *order.mshFlexCheckList;
        EXPECT_EQ(list.TextMatrix(1, 2), QStringLiteral("PENDING LAB"));
        EXPECT_EQ(list.TextMatrix(1, 3), QStringLiteral("4"));
        EXPECT_EQ(list.TextMatrix(1, 4), QStringLiteral("1"));
        EXPECT_EQ(list.ColWidth(3), 0);
        EXPECT_EQ(list.ColWidth(4), 0);
    });
}

TEST_F(CaseRateFeesTest, NamesFindDoctorsThroughTheCodeSearchAndTheFreeTextBoxesTypeCapitals)
{
    modStart::CodeSearch = std::make_shared<clsCodeSearch>();
    modStart::CodeSearch->setConnection(&db.connection());
    openOrder([&](frmHBPSCaseRate &order) {
        // A name instead of a code: the nurse picks the doctor in the list.
        pickInCodeSearch(QStringLiteral("D0106"));
        type(order, order.mshflxPF, 1, 0, QStringLiteral("fon"));
        EXPECT_EQ(row(*order.mshflxPF, 1), (QStringList{"D0106", "FONTAINE, GREGORY ALAN", ""}));
        // Closing the list unchosen is an invalid code.
        pickInCodeSearch(QString());
        script.answer(ui::vbOK);
        type(order, order.mshflxPF, 2, 0, QStringLiteral("zz"));
        EXPECT_EQ(script.messages().back(), QStringLiteral("You have entered an invalid doctor code."));

        order.txtRemarks->setFocus();
        QTest::keyClicks(order.txtRemarks, QStringLiteral("for meds"));
        EXPECT_EQ(order.txtRemarks->toPlainText(), QStringLiteral("FOR MEDS"));

        // The operation box: Enter takes an operating-room procedure into
        // the current posted-operation row, any other key empties the row.
        const std::vector<dischargeOrder::PostedOperation> &operations = order.postedOperations();
        order.txtOREntry->setText(QStringLiteral("APP"));
        pickInCodeSearch(QStringLiteral("OR001"));
        int key = Qt::Key_Return;
        order.txtOREntry_KeyDown(key, 0);
        ASSERT_EQ(operations.size(), 2u);
        EXPECT_EQ(operations[0].rvs, QStringLiteral("OR001"));
        EXPECT_EQ(operations[0].description, QStringLiteral("APPENDECTOMY"));
        EXPECT_EQ(operations[1], dischargeOrder::PostedOperation{});
        key = Qt::Key_A;
        order.txtOREntry_KeyDown(key, 0);
        EXPECT_EQ(operations[0], dischargeOrder::PostedOperation{});
    });
    modStart::CodeSearch.reset();
}


TEST_F(CaseRateFeesTest, ResetAsksOverTypedOrStoredFeesAndEnterKeepsThem)
{
    const QString question = QStringLiteral("Previous changes on list of professional fees will be deleted.");
    const QString done = QStringLiteral("Successfully reset list of professional fees.");
    admissionDoctors({{"AttendingDr2", "D0102"}});
    const auto storedRows = [this] { return db.count(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ?", {kIdNum}); };
    openOrder([&](frmHBPSCaseRate &order) {
        // Nothing typed, nothing stored: nothing to lose, nothing asked.
        script.answer(ui::vbOK);
        order.cmdResetDoctors_Click();
        EXPECT_EQ(script.messages(), QStringList{done});

        // A fee of 1,200 typed: Enter and No keep it, Yes lets it go.
        type(order, order.mshflxPF, 1, 2, QStringLiteral("1200"));
        ASSERT_EQ(order.mshflxPF->TextMatrix(1, 2), QStringLiteral("1,200"));
        for (const bool byEnter : {true, false}) {
            script.clearShown();
            if (byEnter)
                script.pressOnBox(Qt::Key_Return);
            else
                script.answer(ui::vbNo);
            order.cmdResetDoctors_Click();
            EXPECT_EQ(testsupport::keepingQuestionsAsked(script, question), 1) << byEnter;
            EXPECT_EQ(script.messages(), QStringList{question}) << byEnter;
            EXPECT_EQ(order.mshflxPF->TextMatrix(1, 2), QStringLiteral("1,200")) << byEnter;
        }
        script.clearShown();
        script.answer(ui::vbYes).answer(ui::vbOK);
        order.cmdResetDoctors_Click();
        EXPECT_EQ(script.messages(), (QStringList{question, done}));
        EXPECT_EQ(order.mshflxPF->TextMatrix(1, 2), QString());
    });
    ui::Forms::unloadAll();

    // Stored changes are what the question names: asked though nothing is
    // typed, and Enter keeps the stored rows.
    storeFee(QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON PAUL"), 1500.0, 1, QString());
    script.clearShown();
    openOrder([&](frmHBPSCaseRate &order) {
        script.pressOnBox(Qt::Key_Return);
        order.cmdResetDoctors_Click();
        EXPECT_EQ(testsupport::keepingQuestionsAsked(script, question), 1);
        EXPECT_EQ(storedRows(), 1);
        EXPECT_EQ(codes(*order.mshflxPF), QStringList{"D0104"});
    });
}

TEST_F(CaseRateFeesTest, AFeeTypedInItsBoxAndNotYetEnteredIsUnsavedWork)
{
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    admissionDoctors({{"AttendingDr2", "D0102"}});
    struct Case
    {
        const char *list;
        ui::FlexGrid *frmHBPSCaseRate::*grid;
        QLineEdit *frmHBPSCaseRate::*box;
    };
    const Case cases[] = {{"other doctors", &frmHBPSCaseRate::mshflxPF, &frmHBPSCaseRate::txtEntry},
                          {"case rate 1", &frmHBPSCaseRate::flxCaseRate1Dr, &frmHBPSCaseRate::txtCase1Dr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        // The box opened over a cell holds the cell: nothing typed yet.
        script.clearShown();
        bool closed = false;
        openOrder([&](frmHBPSCaseRate &order) {
            ui::FlexGrid *grid = order.*c.grid;
            grid->setRow(1);
            grid->setCol(0);
            (grid == order.mshflxPF ? order.mshflxPF_Click() : order.flxCaseRate1Dr_Click());
            ASSERT_TRUE((order.*c.box)->isVisible());
            order.close();
            closed = !order.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();

        // A doctor's code typed in the box, Enter not yet pressed: the X asks.
        script.clearShown();
        bool keptAfterNo = false;
        openOrder([&](frmHBPSCaseRate &order) {
            ui::FlexGrid *grid = order.*c.grid;
            grid->setRow(1);
            grid->setCol(0);
            (grid == order.mshflxPF ? order.mshflxPF_Click() : order.flxCaseRate1Dr_Click());
            QLineEdit *box = order.*c.box;
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("d0106"));
            script.answer(ui::vbNo);
            order.close();
            keptAfterNo = order.isVisible() && box->text().compare(QLatin1String("D0106"), Qt::CaseInsensitive) == 0;
            script.answer(ui::vbYes);
            order.close();
            closed = !order.isVisible();
        });
        EXPECT_TRUE(keptAfterNo);
        EXPECT_TRUE(closed);
        EXPECT_EQ(script.messages(), (QStringList{question, question}));
    }
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ?", {kIdNum}), 0);
}

} // namespace

namespace {

// The professional fee's box over its Amount cell: the keys with nowhere to
// go (the arrows, Home, End) leave the fee she typed in the box, never the
// cell's old value.
TEST_F(CaseRateFeesTest, KeysWithNowhereToGoKeepTheTypedFee)
{
    testsupport::NumberCellCase fee{
        "the professional fees' list",
        [&](const auto &step) {
            openOrder([&](frmHBPSCaseRate &order) {
                type(order, order.mshflxPF, 1, 0, QStringLiteral("D0102"));
                step(*order.mshflxPF, *order.txtEntry);
            });
        },
        1, 2, 0, QStringLiteral("1500"), QStringLiteral("1,500")};
    // The fee's box puts a digit typed after Left at the end of the fee.
    fee.mendsWithLeft = false;
    testsupport::expectKeysThatMoveNothingKeepTheNumber(script, fee);
}

} // namespace
