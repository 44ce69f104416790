// The charging windows' entry grids (Post Charges, the late charges, the
// cash and the clinical assessments): a quantity typed over a line's cell
// and left without Enter, by whatever moves the cell, and Post Charges' Tab
// and Return.

#include "ChargesFixture.h"

#include "charges/frmAssessmentClinical.h"
#include "charges/frmCashAssessment.h"
#include "charges/frmRecievable.h"
#include "platform/ui/Controls.h"
#include "support/CellLeaveWays.h"
#include "support/LeaveWays.h"

#include <QLineEdit>
#include <QTest>

namespace {

class EntryGridLeaveTest : public ChargesTest
{
protected:
    EntryGridLeaveTest() { hospitalInfo(QStringLiteral("IsShowAmount"), 1); }

    /// Puts a line's texts (department, item, description, quantity, unit
    /// price, amount, location) into rows 1 and 2 of the form's grid, the
    /// cursor on the quantity of row 1, runs the step and closes the form
    /// unasked.
    template <class Form>
    static void onQuantity(Form &form, const QStringList &cells,
                           const std::function<void(ui::FlexGrid &, QLineEdit &)> &step)
    {
        using L = charges::ChargeLine;
        static const charges::ChargeField fields[] = {&L::department, &L::item,   &L::description, &L::quantity,
                                                      &L::unitPrice,  &L::amount, &L::location};
        // Two lines, so that Down has a line to go to.
        form.mshflexEntry->setRows(4);
        for (const int row : {1, 2}) {
            for (int col = 0; col < cells.size(); ++col)
                form.lines().set(row, fields[col], cells[col]);
        }
        form.mshflexEntry->setRow(1);
        form.mshflexEntry->setCol(1);
        form.mshflexEntry->setCol(4);
        step(*form.mshflexEntry, *form.txtEntry);
        testsupport::closeUnasked(form);
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(EntryGridLeaveTest, AQuantityLeftOpenIsTakenWhateverLeavesItsCell)
{
    const QStringList service{"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160"};
    const QStringList bloodCount{"LB", "L001", "COMPLETE BLOOD COUNT", "1", "420", "420"};
    std::vector<testsupport::NumberCellCase> table;
    table.push_back({"Post Charges",
                     [&](const auto &step) { onQuantity(openCharges(), service, step); },
                     1, 4, 3, QStringLiteral("3"), QStringLiteral("3")});
    table.push_back({"the late charges",
                     [&](const auto &step) {
                         // A patient the medical ward discharged.
                         const QString station = modStart::StationID;
                         modStart::StationID = QStringLiteral("3MW");
                         charges::ReceivableIDNum = QStringLiteral("2610411");
                         charges::ReceivableHospNum = QStringLiteral("00316427");
                         frmRecievable &form = ui::form<frmRecievable>();
                         form.show();
                         QCoreApplication::processEvents();
                         onQuantity(form, service, step);
                         modStart::StationID = station;
                     },
                     1, 4, 3, QStringLiteral("3"), QStringLiteral("3")});
    table.push_back({"the cash assessment",
                     [&](const auto &step) {
                         onQuantity(openAssessment<frmCashAssessment>({"NS", "PH", "LB"}), service, step);
                     },
                     1, 4, 3, QStringLiteral("3"), QStringLiteral("3")});
    table.push_back({"the clinical assessment",
                     [&](const auto &step) {
                         onQuantity(openAssessment<frmAssessmentClinical>({"NS", "PH", "LB"}), bloodCount, step);
                     },
                     1, 4, 3, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"),
                     QStringLiteral("Quantity should be > 0 and <=  1.")});
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, table);
    charges::ReceivableIDNum.clear();
    charges::ReceivableHospNum.clear();
}

} // namespace

namespace {

// Post Charges' buttons that put the entry box away (Refresh, Expand List)
// take a quantity typed there and not entered into its line first, as Enter
// takes it: the line shows it and its amount, nothing is said.
TEST_F(EntryGridLeaveTest, PostChargesButtonsThatPutTheBoxAwayTakeTheQuantityFirst)
{
    const QStringList service{"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160"};
    for (const char *button : {"Refresh", "Expand List"}) {
        SCOPED_TRACE(button);
        script.clearShown();
        QStringList line;
        frmCharge &charges = openCharges();
        onQuantity(charges, service, [&](ui::FlexGrid &grid, QLineEdit &box) {
            testsupport::typeOver(box, QStringLiteral("3"));
            QTest::mouseClick(QLatin1String(button) == QLatin1String("Refresh") ? charges.Command1[3] : charges.cmdExpand,
                              Qt::LeftButton);
            line = QStringList{grid.TextMatrix(1, 4), grid.TextMatrix(1, 6)};
        });
        EXPECT_EQ(line, (QStringList{"3", "480"}));
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    }
}

} // namespace
