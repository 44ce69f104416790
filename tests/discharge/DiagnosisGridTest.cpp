// The case-rate order's final diagnoses as the nurse sees them: the stored
// codes loaded with their descriptions, packages, fees and tags, the posted
// operations added below, the entry of a code in the box over a cell (with
// the ICD search, the duplicate check and the specific-description
// dialog), the right-click tags and their totals, and the order's edit lock.

#include "discharge/DischargeFixture.h"
#include "support/StandInDatabase.h"

#include "components/ICDCodeSearch.h"
#include "discharge/CaseRateTag.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/frmHBPSCaseRate.h"
#include "discharge/frmSpecificDiagnosis.h"
#include "lookups/frmPHICRVS.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmCustomMessage.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using caseRateTag::Tag;
using Grid = dischargeOrder::DiagnosisGrid;

constexpr qint64 kBlue = 0xFF0000;
constexpr qint64 kRed = 0x0000FF;

class DiagnosisGridTest : public DischargeTest
{
public:
    // The entry table's cases script the dialogs through these.
    using DischargeTest::script;

    DiagnosisGridTest()
    {
        modStart::DOrderCaseRate = true;
        modStart::UseICDNurseDischarge = true;
        modStart::EnableSaveButtonDischargeOrder = true;
        modStart::ClientName.clear();
        modStart::ICDSearch = std::make_shared<ICDCodeSearch>();
        modStart::ICDSearch->setActiveConnection(&db.connection());
    }
    ~DiagnosisGridTest() override { modStart::ICDSearch.reset(); }

    void openOrder(const std::function<void(frmHBPSCaseRate &)> &inside)
    {
        frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
        order.setPatient(patient());
        bool shown = false;
        script.onModal(QStringLiteral("frmHBPSCaseRate"), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            shown = true;
            inside(static_cast<frmHBPSCaseRate &>(form));
            putAway(alive);
        });
        ui::showModal(order);
        EXPECT_TRUE(shown);
    }

    void storeCodes(const QString &icd, const QString &rvs, const QString &icdDescription, const QString &rvsDescription,
                    const QString &caseType)
    {
        db.insert(QStringLiteral("STATION..tbPxICDRVS"),
                  QVariantMap{{"IDNUM", kIdNum}, {"ICD", icd}, {"RVS", rvs}, {"ICDDescription", icdDescription},
                              {"RVSDescription", rvsDescription}, {"CASETYPE", caseType}});
    }

    /// The next longer message window: its text lands in `text`.
    void expectMessage(QString &text)
    {
        script.onModal(QStringLiteral("frmCustomMessage"), [&text](QDialog &form) {
            text = static_cast<frmCustomMessage &>(form).txtMessage->toPlainText();
        });
    }

    /// Clicks a cell and enters a text in the box with Enter.
    static void enter(frmHBPSCaseRate &order, int row, int col, const QString &text)
    {
        order.mshflxICD->setRow(row);
        order.mshflxICD->setCol(col);
        order.mshflxICD_Click();
        order.txtDiagEntry->setText(text);
        int key = Qt::Key_Return;
        order.txtDiagEntry_KeyDown(key, 0);
    }

    /// A right-click on a row's description, choosing an item of the menu
    /// ("" dismisses it).
    void rightClick(frmHBPSCaseRate &order, int row, const QString &item, const std::function<void()> &then = {})
    {
        script.chooseMenu(item);
        if (then)
            then();
        QTest::mousePress(order.mshflxICD->inputWidget(row), Qt::RightButton, Qt::NoModifier,
                          order.mshflxICD->cellPoint(row, Grid::kDescription));
        QTest::mouseRelease(order.mshflxICD->inputWidget(row), Qt::RightButton, Qt::NoModifier,
                            order.mshflxICD->cellPoint(row, Grid::kDescription));
    }

    /// The ICD description the row's line keeps (shown nowhere), then the
    /// row's cells from the ICD code to the professional fee.
    static QStringList cells(const ui::FlexGrid &grid, int row)
    {
        const auto *order = qobject_cast<const frmHBPSCaseRate *>(grid.window());
        QStringList texts{order ? order->diagnoses().line(row).keptDescription : QString()};
        for (int c = Grid::kICD; c <= Grid::kProfessionalFee; ++c)
            texts << grid.TextMatrix(row, c);
        return texts;
    }

    static Tag tag(const frmHBPSCaseRate &order, int row) { return caseRateTag::tagOf(*order.mshflxICD, row); }
};

TEST_F(DiagnosisGridTest, TheStoredDiagnosesLoadWithTheirDescriptionsPackagesFeesAndTags)
{
    postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), QStringLiteral("2026-12-09 07:45:00"));
    postOperation(QStringLiteral("OR0009002"), QStringLiteral("OR002"), QStringLiteral("2026-12-09 09:00:00"));
    storeDiagnoses({"J18.9", "N20.1", "K35.80", "E11.9"});
    // Pneumonia as the nurse settled it, first case rate; the appendicitis
    // with its posted appendectomy, second; diabetes once tagged with a
    // delivery that is not posted, which leaves it untagged.
    storeCodes("J18.9", "", "pneumonia, high risk", "", "1");
    storeCodes("K35.80", "44950", "ACUTE APPENDICITIS", "Appendectomy", "2");
    storeCodes("E11.9", "59514", "", "", "1");
    openOrder([](frmHBPSCaseRate &order) {
        const ui::FlexGrid &grid = *order.mshflxICD;
        EXPECT_EQ(grid.Rows(), 10);
        EXPECT_EQ(cells(grid, 1), (QStringList{"PNEUMONIA, HIGH RISK", "J18.9", "", "PNEUMONIA, HIGH RISK", "",
                                               "PNEUMONIA, MODERATE RISK", "10,500", "4,500"}));
        EXPECT_EQ(tag(order, 1), Tag::First);
        EXPECT_EQ(ui::colorToNumber(grid.CellForeColor(1, Grid::kCaseRate)), kBlue);

        EXPECT_EQ(cells(grid, 2), (QStringList{"CALCULUS OF URETER", "N20.1", "", "CALCULUS OF URETER", "",
                                               "No case rate.", "", ""}));
        EXPECT_EQ(ui::colorToNumber(grid.CellForeColor(2, Grid::kCaseRate)), kRed);
        EXPECT_EQ(tag(order, 2), Tag::None);

        // The posted appendectomy shows on its diagnosis, at the second
        // case rate's discounted shares.
        EXPECT_EQ(cells(grid, 3), (QStringList{"ACUTE APPENDICITIS", "K35.80", "44950", "APPENDECTOMY", "90",
                                               "APPENDECTOMY", "8,400", "3,600"}));
        EXPECT_EQ(tag(order, 3), Tag::Second);
        EXPECT_TRUE(order.flxCaseRate2Dr->isEnabled());

        EXPECT_EQ(cells(grid, 4), (QStringList{"TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS", "E11.9", "",
                                               "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS", "",
                                               "TYPE 2 DIABETES MELLITUS", "6,300", "2,700"}));
        EXPECT_EQ(tag(order, 4), Tag::None);

        // The cholecystectomy is added below, with the amounts posted.
        EXPECT_EQ(cells(grid, 5), (QStringList{"", "", "47562", "", "LAPAROSCOPIC CHOLECYSTECTOMY",
                                               "LAPAROSCOPIC CHOLECYSTECTOMY", "21,400", "9,600"}));
        EXPECT_TRUE(grid.TextMatrix(6, Grid::kRVS).isEmpty());

        EXPECT_EQ(order.lblCase1->text(), QStringLiteral("Case Rate 1 Doctor:"));
        EXPECT_EQ(order.lblHF->text(), QStringLiteral("18,900"));
        EXPECT_EQ(order.lblPF->text(), QStringLiteral("8,100"));
        EXPECT_EQ(order.state.lngCase1PF, 4500);
        EXPECT_EQ(order.state.lngCase2PF, 3600);
        // A fixed number of statements, however many rows (the packages
        // asked apart of the case rates and of the procedures).
        EXPECT_LE(order.diagnoses().loadStatements(), 8);
    });
}

TEST_F(DiagnosisGridTest, AnOrderWithoutStoredDiagnosesHasNineEmptyRowsAndTheAttendingDoctor)
{
    openOrder([](frmHBPSCaseRate &order) {
        EXPECT_EQ(order.mshflxICD->Rows(), 10);
        EXPECT_EQ(order.lblCase1->text(), QStringLiteral("Attending Doctor:"));
        EXPECT_TRUE(order.lblHF->text().isEmpty());
        EXPECT_EQ(order.cmdICDSearch.size(), 10u);
        EXPECT_TRUE(order.cmdICDSearch[0]->isVisible());
        EXPECT_FALSE(order.cmdICDSearch[9]->isVisible());
    });
}

TEST_F(DiagnosisGridTest, EachRowInViewHasItsSearchButtonAsTheGridScrollsAndResizes)
{
    // Where the buttons stand: the rows each shown button is beside, and
    // the rows the grid shows by at least half their height.
    struct Placing
    {
        std::vector<int> besideButtons;
        std::vector<int> inView;
    };
    const auto placing = [](frmHBPSCaseRate &order) {
        ui::FlexGrid &grid = *order.mshflxICD;
        const QWidget *viewport = grid.view()->viewport();
        const QRect shown(viewport->mapTo(&grid, QPoint(0, 0)), viewport->size());
        Placing now;
        for (int row = 1; row < grid.Rows(); ++row) {
            const QRect cell = grid.cellRect(row, Grid::kICD);
            const int part = qMin(cell.bottom(), shown.bottom()) - qMax(cell.top(), shown.top()) + 1;
            if (part * 2 >= cell.height())
                now.inView.push_back(row);
        }
        for (QPushButton *button : order.cmdICDSearch) {
            if (!button->isVisible())
                continue;
            // The buttons stand on the frame beside the grid.
            const QRect at(grid.mapFrom(&order, button->mapTo(&order, QPoint(0, 0))), button->size());
            EXPECT_TRUE(shown.top() <= at.top() && at.bottom() <= shown.bottom()) << "a button outside the rows";
            int beside = 0;
            for (int row = 1; row < grid.Rows() && !beside; ++row) {
                if (grid.cellRect(row, Grid::kICD).contains(QPoint(grid.cellRect(row, Grid::kICD).left(), at.center().y())))
                    beside = row;
            }
            now.besideButtons.push_back(beside);
        }
        std::sort(now.besideButtons.begin(), now.besideButtons.end());
        return now;
    };
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &grid = *order.mshflxICD;
        const std::function<void()> moves[] = {
            [&] { grid.setTopRow(3); },
            // The last page: its top row shows in part.
            [&] { grid.setTopRow(grid.Rows() - 1); },
            [&] { order.resize(order.width(), order.height() + 120); },
            [&] { order.resize(order.width(), order.height() - 170); },
            [&] { grid.setTopRow(1); },
        };
        for (std::size_t m = 0; m < std::size(moves); ++m) {
            moves[m]();
            QTest::qWait(0);
            const Placing now = placing(order);
            ASSERT_FALSE(now.inView.empty()) << m;
            EXPECT_EQ(now.besideButtons, now.inView) << "move " << m;
        }
        // The button beside the last row searches that row.
        grid.setTopRow(grid.Rows() - 1);
        QTest::qWait(0);
        const int last = grid.Rows() - 1;
        QPushButton *besideLast = nullptr;
        for (QPushButton *button : order.cmdICDSearch) {
            if (button->isVisible() && grid.cellRect(last, Grid::kICD).contains(QPoint(grid.cellRect(last, Grid::kICD).left(), grid.mapFrom(&order, button->mapTo(&order, button->rect().center())).y())))
                besideLast = button;
        }
        ASSERT_NE(besideLast, nullptr);
        script.onModal(QStringLiteral("frmICDCodeSearch"));
        besideLast->click();
        EXPECT_EQ(grid.Row(), last);
    });
}

TEST_F(DiagnosisGridTest, EnteringACode)
{
    struct Case
    {
        const char *name;
        QStringList stored;
        int row;
        QString typed;
        /// The row's code is typed away first.
        bool cleared;
        /// Answers the dialogs the entry opens; checks them.
        std::function<void(DiagnosisGridTest &, QString &message)> dialogs;
        std::function<void(frmHBPSCaseRate &, const QString &message)> check;
    };
    const Case cases[] = {
        {"two characters", {}, 1, "J1", false,
         [](DiagnosisGridTest &t, QString &message) { t.expectMessage(message); },
         [](frmHBPSCaseRate &order, const QString &message) {
             EXPECT_EQ(message, QStringLiteral("Please enter at least three characters for the search keyword."));
             EXPECT_TRUE(order.mshflxICD->TextMatrix(1, Grid::kICD).isEmpty());
         }},
        {"a text the search does not settle", {}, 1, "ZZZ99", false,
         [](DiagnosisGridTest &t, QString &) { t.script.onModal(QStringLiteral("frmICDCodeSearch")); },
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_TRUE(order.mshflxICD->TextMatrix(1, Grid::kICD).isEmpty());
             EXPECT_EQ(order.txtDiagEntry->text(), QStringLiteral("ZZZ99"));
             EXPECT_TRUE(order.mshflxICD->isEnabled());
         }},
        {"a code another row holds, in other letters", {"E11.9", "N20.1"}, 4, "e11.9", false,
         [](DiagnosisGridTest &t, QString &message) { t.expectMessage(message); },
         [](frmHBPSCaseRate &order, const QString &message) {
             EXPECT_EQ(message, QStringLiteral("E11.9 is already selected. Please double-check the code."));
             EXPECT_TRUE(order.mshflxICD->TextMatrix(4, Grid::kICD).isEmpty());
         }},
        {"a code with a case rate", {}, 1, "e11.9", false, {},
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_EQ(cells(*order.mshflxICD, 1),
                       (QStringList{"", "E11.9", "", "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS", "",
                                    "TYPE 2 DIABETES MELLITUS", "6,300", "2,700"}));
             EXPECT_EQ(ui::colorToNumber(order.mshflxICD->CellForeColor(1, Grid::kCaseRate)), kBlue);
             EXPECT_FALSE(order.txtDiagEntry->isVisible());
             EXPECT_EQ(order.mshflxICD->Col(), Grid::kDescription);
         }},
        {"a code without case rate: the master's description", {}, 1, "N40.0", false, {},
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_EQ(cells(*order.mshflxICD, 1),
                       (QStringList{"", "N40.0", "", "BENIGN PROSTATIC HYPERPLASIA WITHOUT LOWER URINARY TRACT SYMPTOMS",
                                    "", "No case rate.", "", ""}));
             EXPECT_EQ(ui::colorToNumber(order.mshflxICD->CellForeColor(1, Grid::kCaseRate)), kRed);
         }},
        {"a code with specific descriptions", {}, 2, "J18.9", false,
         [](DiagnosisGridTest &t, QString &message) {
             t.script.onModal(QStringLiteral("frmSpecificDiagnosis"), [&message](QDialog &form) {
                 auto &dialog = static_cast<frmSpecificDiagnosis &>(form);
                 message = dialog.txtICD->text() + QLatin1Char('|') + dialog.flxDiagnoses->TextMatrix(1, 0) +
                           QLatin1Char('|') + dialog.flxDiagnoses->TextMatrix(2, 0);
                 dialog.flxDiagnoses->setRow(2);
                 dialog.flxDiagnoses_DblClick();
                 dialog.cmdOK->click();
             });
         },
         [](frmHBPSCaseRate &order, const QString &message) {
             EXPECT_EQ(message, QStringLiteral("J18.9|PNEUMONIA, MODERATE RISK|PNEUMONIA, HIGH RISK"));
             EXPECT_EQ(cells(*order.mshflxICD, 2),
                       (QStringList{"PNEUMONIA, HIGH RISK", "J18.9", "", "PNEUMONIA, HIGH RISK", "",
                                    "PNEUMONIA, MODERATE RISK", "10,500", "4,500"}));
         }},
        {"the specific description cancelled", {}, 2, "J18.9", false,
         [](DiagnosisGridTest &t, QString &) {
             t.script.onModal(QStringLiteral("frmSpecificDiagnosis"), [](QDialog &form) {
                 static_cast<frmSpecificDiagnosis &>(form).cmdCancel->click();
             });
         },
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_TRUE(order.state.blnCanceled);
             EXPECT_TRUE(order.mshflxICD->TextMatrix(2, Grid::kICD).isEmpty());
             EXPECT_TRUE(order.mshflxICD->TextMatrix(2, Grid::kCaseRate).isEmpty());
         }},
        {"the last row gets an empty row below", {}, 9, "N20.1", false, {},
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_EQ(order.mshflxICD->TextMatrix(9, Grid::kICD), QStringLiteral("N20.1"));
             EXPECT_EQ(order.mshflxICD->Rows(), 11);
             EXPECT_EQ(order.cmdICDSearch.size(), 10u);
         }},
        // Eleven stored codes: row 10 is past the ninth and not the last.
        {"a row past the ninth stays", {"T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08", "T09", "T10", "T11"},
         10, "N20.1", true, {},
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_EQ(order.mshflxICD->Rows(), 12);
             EXPECT_EQ(order.mshflxICD->TextMatrix(11, Grid::kICD), QStringLiteral("T11"));
             EXPECT_EQ(order.mshflxICD->TextMatrix(10, Grid::kICD), QStringLiteral("N20.1"));
             EXPECT_EQ(order.mshflxICD->TextMatrix(10, Grid::kDescription), QStringLiteral("CALCULUS OF URETER"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..TBPATIENTDIAGNOSIS"));
        storeDiagnoses(c.stored);
        QString message;
        openOrder([&](frmHBPSCaseRate &order) {
            if (c.cleared) {
                order.mshflxICD->setRow(c.row);
                order.mshflxICD->setCol(Grid::kICD);
                order.mshflxICD_Click();
                QTest::keyClick(order.txtDiagEntry, Qt::Key_Backspace);
                ASSERT_TRUE(order.mshflxICD->TextMatrix(c.row, Grid::kICD).isEmpty());
            }
            if (c.dialogs)
                c.dialogs(*this, message);
            enter(order, c.row, Grid::kICD, c.typed);
            c.check(order, message);
        });
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(DiagnosisGridTest, RVSCodesAreEnteredWithTheSettingAndZORVKeepsItsCaseRateColumns)
{
    setting(QStringLiteral("HBPSSearchRVS"), true);
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &grid = *order.mshflxICD;
        // A code the RVS tables know.
        enter(order, 1, Grid::kRVS, QStringLiteral("44950"));
        EXPECT_EQ(grid.TextMatrix(1, Grid::kRVS), QStringLiteral("44950"));
        EXPECT_EQ(grid.TextMatrix(1, Grid::kRUV), QStringLiteral("APPENDECTOMY"));
        EXPECT_FALSE(order.txtDiagEntry->isVisible());
        EXPECT_EQ(grid.Rows(), 10);

        // The same code on another row is refused and emptied.
        QString message;
        expectMessage(message);
        enter(order, 2, Grid::kRVS, QStringLiteral("44950"));
        EXPECT_EQ(message, QStringLiteral("44950 already exists. Please double-check the code."));
        EXPECT_TRUE(grid.TextMatrix(2, Grid::kRVS).isEmpty());
        EXPECT_TRUE(grid.TextMatrix(2, Grid::kRUV).isEmpty());

        // A text the tables do not know opens the insurer's search with it;
        // closing it without a choice leaves the row empty.
        QString key;
        script.onModal(QStringLiteral("frmPHICRVS"), [&key](QDialog &form) {
            auto &search = static_cast<frmPHICRVS &>(form);
            key = search.txtKey->text();
            search.cmdClose->click();
        });
        enter(order, 3, Grid::kRVS, QStringLiteral("cyst"));
        EXPECT_EQ(key, QStringLiteral("cyst"));
        EXPECT_TRUE(grid.TextMatrix(3, Grid::kRVS).isEmpty());
        script.onModal(QStringLiteral("frmPHICRVS"), [](QDialog &form) {
            auto &search = static_cast<frmPHICRVS &>(form);
            search.mshflexEntry->setRow(1);
            search.cmdSelect->click();
        });
        enter(order, 3, Grid::kRVS, QStringLiteral("cyst"));
        EXPECT_EQ(grid.TextMatrix(3, Grid::kRVS), QStringLiteral("27345"));
        EXPECT_FALSE(grid.TextMatrix(3, Grid::kRUV).isEmpty());
    });

    // At ZORV a code fills no case-rate column and the description of a
    // row with an operation goes into column 3.
    modStart::ClientName = QStringLiteral("ZORV");
    openOrder([&](frmHBPSCaseRate &order) {
        ui::FlexGrid &grid = *order.mshflxICD;
        enter(order, 1, Grid::kICD, QStringLiteral("E11.9"));
        EXPECT_EQ(cells(grid, 1), (QStringList{"", "E11.9", "", "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS", "",
                                               "", "", ""}));
        enter(order, 2, Grid::kRVS, QStringLiteral("44950"));
        enter(order, 2, Grid::kICD, QStringLiteral("N20.1"));
        EXPECT_EQ(cells(grid, 2), (QStringList{"", "N20.1", "44950", "CALCULUS OF URETER", "APPENDECTOMY", "", "", ""}));
        EXPECT_TRUE(order.lblHF->text().isEmpty());
    });
    modStart::ClientName.clear();
}

TEST_F(DiagnosisGridTest, TypingOverACodeClearsTheRowAndItsTagAtOnce)
{
    storeDiagnoses({"J18.9", "K35.80"});
    storeCodes("J18.9", "", "", "", "1");
    postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), QStringLiteral("2026-12-09 07:45:00"));
    storeCodes("K35.80", "44950", "", "", "");
    openOrder([&](frmHBPSCaseRate &order) {
        order.fees(order.flxCaseRate1Dr).set(1, &dischargeOrder::FeeLine::amount, QStringLiteral("4,500"));
        EXPECT_EQ(order.lblHF->text(), QStringLiteral("10,500"));
        order.mshflxICD->setRow(1);
        order.mshflxICD->setCol(Grid::kICD);
        order.mshflxICD_Click();
        ASSERT_TRUE(order.txtDiagEntry->isVisible());
        QTest::keyClick(order.txtDiagEntry, Qt::Key_J);
        EXPECT_EQ(order.txtDiagEntry->text(), QStringLiteral("J18.9J"));
        EXPECT_EQ(cells(*order.mshflxICD, 1), (QStringList{"", "", "", "", "", "", "", ""}));
        EXPECT_EQ(tag(order, 1), Tag::None);
        EXPECT_EQ(order.lblCase1->text(), QStringLiteral("Attending Doctor:"));
        EXPECT_TRUE(order.flxCaseRate1Dr->TextMatrix(1, 2).isEmpty());
        EXPECT_TRUE(order.lblHF->text().isEmpty());

        // A row with an operation loses only its diagnosis.
        order.mshflxICD->setRow(2);
        order.mshflxICD_Click();
        QTest::keyClick(order.txtDiagEntry, Qt::Key_Backspace);
        EXPECT_EQ(cells(*order.mshflxICD, 2),
                  (QStringList{"", "", "44950", "APPENDECTOMY", "90", "APPENDECTOMY", "16,800", "7,200"}));

        // The box upper-cases what is typed.
        order.mshflxICD->setRow(3);
        order.mshflxICD_Click();
        QTest::keyClicks(order.txtDiagEntry, QStringLiteral("n20"));
        EXPECT_EQ(order.txtDiagEntry->text(), QStringLiteral("N20"));
    });
}

TEST_F(DiagnosisGridTest, TaggingFromTheRowMenu)
{
    struct Case
    {
        const char *name;
        int row;
        const char *item;
        std::function<void(frmHBPSCaseRate &, const QString &message)> check;
    };
    // Row 1 pneumonia tagged first, row 2 the appendectomy tagged second,
    // row 3 diabetes (no second case rate), row 4 a ureteral stone (none).
    const Case cases[] = {
        {"first moves the tag", 3, "mnuCase1",
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_EQ(tag(order, 3), Tag::First);
             EXPECT_EQ(tag(order, 1), Tag::None);
             EXPECT_EQ(tag(order, 2), Tag::Second);
             EXPECT_EQ(order.mshflxICD->TextMatrix(1, Grid::kHospitalFee), QStringLiteral("10,500"));
             EXPECT_TRUE(order.flxCaseRate1Dr->TextMatrix(1, 2).isEmpty());
             EXPECT_EQ(order.flxCaseRate2Dr->TextMatrix(1, 2), QStringLiteral("3,600"));
             EXPECT_EQ(order.lblHF->text(), QStringLiteral("14,700"));
             EXPECT_EQ(order.lblPF->text(), QStringLiteral("6,300"));
             EXPECT_EQ(order.state.lngCase1PF, 2700);
         }},
        {"a refused second keeps the tags", 3, "mnuCase2",
         [](frmHBPSCaseRate &order, const QString &message) {
             EXPECT_EQ(message,
                       QStringLiteral("Case rate TYPE 2 DIABETES MELLITUS is not allowed for PHIC Second Case Rate."));
             EXPECT_EQ(tag(order, 1), Tag::First);
             EXPECT_EQ(tag(order, 2), Tag::Second);
             EXPECT_EQ(order.mshflxICD->TextMatrix(2, Grid::kHospitalFee), QStringLiteral("8,400"));
             EXPECT_EQ(order.flxCaseRate2Dr->TextMatrix(1, 2), QStringLiteral("3,600"));
         }},
        {"second moves to the first row, at its discounted shares", 1, "mnuCase2",
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_EQ(tag(order, 1), Tag::Second);
             EXPECT_EQ(tag(order, 2), Tag::None);
             EXPECT_EQ(order.mshflxICD->TextMatrix(1, Grid::kHospitalFee), QStringLiteral("15,000"));
             EXPECT_EQ(order.mshflxICD->TextMatrix(1, Grid::kProfessionalFee), QStringLiteral("15,000"));
             EXPECT_EQ(order.mshflxICD->TextMatrix(2, Grid::kHospitalFee), QStringLiteral("16,800"));
             EXPECT_EQ(order.lblCase1->text(), QStringLiteral("Attending Doctor:"));
             EXPECT_TRUE(order.flxCaseRate1Dr->TextMatrix(1, 2).isEmpty());
             EXPECT_TRUE(order.flxCaseRate2Dr->TextMatrix(1, 2).isEmpty());
             EXPECT_TRUE(order.flxCaseRate2Dr->isEnabled());
             EXPECT_EQ(order.state.lngCase1PF, 0);
             EXPECT_EQ(order.state.lngCase2PF, 15000);
         }},
        {"untag", 1, "mnuUntag",
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_EQ(tag(order, 1), Tag::None);
             EXPECT_TRUE(caseRateTag::isWhite(*order.mshflxICD, 1));
             EXPECT_EQ(order.lblCase1->text(), QStringLiteral("Attending Doctor:"));
             EXPECT_TRUE(order.flxCaseRate1Dr->TextMatrix(1, 2).isEmpty());
             EXPECT_EQ(order.flxCaseRate1Dr->TextMatrix(2, 2), QStringLiteral("900"));
             EXPECT_EQ(order.lblHF->text(), QStringLiteral("8,400"));
         }},
        {"nothing picked", 1, "",
         [](frmHBPSCaseRate &order, const QString &) {
             EXPECT_EQ(tag(order, 1), Tag::First);
             EXPECT_EQ(order.lblHF->text(), QStringLiteral("18,900"));
         }},
    };
    postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), QStringLiteral("2026-12-09 07:45:00"));
    storeDiagnoses({"J18.9", "K35.80", "E11.9", "N20.1"});
    storeCodes("J18.9", "", "", "", "1");
    storeCodes("K35.80", "44950", "", "", "2");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString message;
        openOrder([&](frmHBPSCaseRate &order) {
            order.flxCaseRate1Dr->setRows(3);
            order.fees(order.flxCaseRate1Dr).set(1, &dischargeOrder::FeeLine::amount, QStringLiteral("4,500"));
            order.fees(order.flxCaseRate1Dr).set(2, &dischargeOrder::FeeLine::amount, QStringLiteral("900"));
            order.fees(order.flxCaseRate2Dr).set(1, &dischargeOrder::FeeLine::amount, QStringLiteral("3,600"));
            const bool refused = QLatin1String(c.item) == QLatin1String("mnuCase2") && c.row == 3;
            rightClick(order, c.row, QLatin1String(c.item), [&] {
                if (refused)
                    expectMessage(message);
            });
            c.check(order, message);
        });
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(DiagnosisGridTest, TheMenuOffersWhatTheRowAllows)
{
    storeDiagnoses({"J18.9", "N20.1"});
    storeCodes("J18.9", "", "", "", "1");
    openOrder([&](frmHBPSCaseRate &order) {
        QMenu *menu = order.diagnoses().mnuPop();
        const auto offered = [menu] {
            QStringList items;
            for (QAction *action : menu->actions()) {
                if (action->isVisible())
                    items << action->objectName();
            }
            return items;
        };
        rightClick(order, 1, QString());
        EXPECT_EQ(offered(), (QStringList{"mnuCase1", "mnuCase2", "mnuUntag", "mnuEdit"}));
        rightClick(order, 2, QString());
        EXPECT_EQ(offered(), (QStringList{"mnuEdit"}));
        // An empty row opens no menu.
        const int shown = int(script.shown().size());
        QTest::mousePress(order.mshflxICD->inputWidget(5), Qt::RightButton, Qt::NoModifier,
                          order.mshflxICD->cellPoint(5, Grid::kDescription));
        EXPECT_EQ(int(script.shown().size()), shown);
    });
}

TEST_F(DiagnosisGridTest, TotalsRoundTheCaseRateFeesHalfToEven)
{
    storeDiagnoses({"J18.9", "K35.80"});
    openOrder([](frmHBPSCaseRate &order) {
        dischargeOrder::DiagnosisGrid &grid = order.diagnoses();
        grid.setTag(1, Tag::First);
        grid.setTag(2, Tag::Second);
        struct Case
        {
            const char *first;
            const char *second;
            qint32 case1;
            qint32 case2;
            const char *pf;
        };
        const Case cases[] = {
            {"2,500.5", "1,351.5", 2500, 1352, "3,852"},
            {"12,600", "3,150", 12600, 3150, "15,750"},
            {"", "abc", 0, 0, ""},
        };
        for (const Case &c : cases) {
            grid.set(1, &dischargeOrder::DiagnosisLine::professionalFee, QLatin1String(c.first));
            grid.set(2, &dischargeOrder::DiagnosisLine::professionalFee, QLatin1String(c.second));
            order.ShowCaseRateTotals();
            EXPECT_EQ(order.state.lngCase1PF, c.case1) << c.first;
            EXPECT_EQ(order.state.lngCase2PF, c.case2) << c.first;
            EXPECT_EQ(order.lblPF->text(), QLatin1String(c.pf)) << c.first;
        }
    });
}

TEST_F(DiagnosisGridTest, ASentOrderRefusesNewCodesButItsTagMenuStillWorks)
{
    storeDiagnoses({"J18.9"});
    storeCodes("J18.9", "", "", "", "1");
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"NoticeDate", "2026-12-11 16:20:00"},
                          {"OrderedDate", "2026-12-10 14:05:00"}, {"BillUpTo", "2026-12-13 00:00:00"}});
    const QString refusal = QStringLiteral("Sorry, you're no longer allowed to alter this information.");
    openOrder([&](frmHBPSCaseRate &order) {
        ASSERT_FALSE(order.Command1[1]->isEnabled());
        // Save stays open over a sent order, so the tags it stores stay
        // open too: only new codes are refused.
        ASSERT_TRUE(order.Command1[0]->isEnabled());
        script.answer(ui::vbOK);
        order.mshflxICD->setRow(1);
        order.mshflxICD->setCol(Grid::kICD);
        order.mshflxICD_Click();
        EXPECT_FALSE(order.txtDiagEntry->isVisible());
        script.answer(ui::vbOK);
        order.cmdICDSearch[0]->click();
        EXPECT_EQ(script.messages(), (QStringList{refusal, refusal}));

        rightClick(order, 1, QStringLiteral("mnuUntag"));
        EXPECT_EQ(tag(order, 1), Tag::None);
        EXPECT_EQ(order.lblCase1->text(), QStringLiteral("Attending Doctor:"));
        rightClick(order, 1, QStringLiteral("mnuCase1"));
        EXPECT_EQ(tag(order, 1), Tag::First);
        EXPECT_EQ(script.messages().size(), 2);
        EXPECT_EQ(script.pending(), 0);
    });
}

} // namespace
