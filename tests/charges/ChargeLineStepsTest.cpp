// The steps that key a charge line, driven without a form: a bare grid, its
// entry box, a department list and the surgical ward's patient, under two
// column maps (Post Charges' 22 columns and a 16-column grid laid out as the
// cash assessment's). Each line is keyed as the nurse keys it (department,
// item, quantity); what the steps answer, what they told the nurse and
// which cells the line holds afterwards are read back through the map.

#include "ChargesFixture.h"

#include "charges/ChargeLineSteps.h"
#include "lookups/PatientValue.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>

namespace {

using charges::ChargeLineColumns;

ChargeLineColumns postChargesColumns()
{
    ChargeLineColumns columns;
    columns.package = 15;
    columns.dosage = 18;
    columns.fixedRate = 19;
    columns.statAnswer = 20;
    return columns;
}

/// Sixteen columns: no list price, package, dosage or stat cell, and the
/// fixed-rate flag in the last column.
ChargeLineColumns narrowColumns()
{
    ChargeLineColumns columns;
    columns.listPrice = -1;
    columns.fixedRate = 15;
    return columns;
}

struct ColumnMap
{
    const char *name;
    ChargeLineColumns columns;
    int cols;
};

/// A grid with its entry box and department list, and the steps over them.
struct BareLine
{
    BareLine(const ColumnMap &map, const PatientInWork &patient)
        : steps(entry, departments, map.columns, rules(map))
    {
        grid.setCols(map.cols);
        grid.setRows(2);
        grid.setRow(1);
        grid.setCol(map.columns.department);
        for (const char *code : {"PH", "CS", "NS", "MD"})
            departments.addItem(QString::fromLatin1(code), {QString()});
        steps.setPatient(patient);
    }
    static charges::ChargeLineRules rules(const ColumnMap &map)
    {
        charges::ChargeLineRules rules;
        rules.form = map.name;
        rules.arStation = QStringLiteral("4SW");
        return rules;
    }
    /// Types `text` over column `col` of the current row and runs its step.
    bool key(int col, const QString &text)
    {
        grid.setCol(col);
        box.setText(text);
        const ChargeLineColumns &c = steps.columns();
        if (col == c.department)
            return steps.departmentStep();
        if (col == c.item)
            return steps.itemStep();
        return steps.quantityStep();
    }
    QString at(int col) const { return col < 0 ? QStringLiteral("(none)") : grid.TextMatrix(grid.Row(), col); }

    ui::FlexGrid grid;
    QLineEdit box;
    ui::GridEntry entry{&grid, &box, ui::GridEntry::Manual};
    ui::ListView departments;
    charges::ChargeLineSteps steps;
};

class ChargeLineStepsTest : public ChargesTest
{
protected:
    ChargeLineStepsTest()
    {
        setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    }
    PatientInWork patient()
    {
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
        return lookups::patientValue(modStart::PatientSearch->Admission(), &modStart::PatientSearch->PatientMaster());
    }
    void roomClass(const QString &letter)
    {
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomClassID = ? WHERE RoomID = '409'"), {letter});
    }
};

TEST_F(ChargeLineStepsTest, ALineIsKeyedThroughTheStepsUnderEitherColumnMap)
{
    // What the line holds after its last key: item, description, quantity,
    // unit price, amount, list price, fixed-rate flag (by the map's
    // columns; "(none)" where the map keeps no such cell).
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        std::function<void(BareLine &)> before;
        QString department, item, quantity;
        QString pick;     // the pick list's choice for a typed name
        bool accepted;    // the answer of the last step
        QStringList messages;
        QStringList line; // empty: the line is empty from the item on
    };
    const QString amox = QStringLiteral("AMOXICILLIN 500 MG CAPSULE");
    const QString foley = QStringLiteral("FOLEY CATHETER FR 16");
    const QList<Case> cases{
        {"a listed department", {}, {}, QStringLiteral("PH"), {}, {}, {}, true, {}, {}},
        {"a department not listed", {}, {}, QStringLiteral("XX"), {}, {}, {}, false,
         {QStringLiteral("Department code does not exist. Please refer to the list of department codes.")}, {}},
        {"an unknown item", {}, {}, QStringLiteral("PH"), QStringLiteral("12345"), {}, {}, false,
         {QStringLiteral("Item code does not exist.")}, {}},
        {"an item out of stock",
         [this] { stockCardLine(QStringLiteral("CS-FOLEY16"), QStringLiteral("L02"), -2); },
         {}, QStringLiteral("CS"), QStringLiteral("FOLEY"), {}, QStringLiteral("CS-FOLEY16"), false,
         {QStringLiteral("There is no stock left for FOLEY CATHETER FR 16. The system can't process the specified item.")},
         {}},
        {"an item already on another line", {},
         [](BareLine &line) {
             line.grid.setRows(3);
             line.grid.setTextMatrix(1, 1, QStringLiteral("PH"));
             line.grid.setTextMatrix(1, 2, QStringLiteral("PH-AMOX500"));
             line.grid.setRow(2);
         },
         QStringLiteral("PH"), QStringLiteral("AMOX"), {}, QStringLiteral("PH-AMOX500"), false,
         {QStringLiteral("Can't charge the same Medicine/Supply.")}, {}},
        {"a medicine", {}, {}, QStringLiteral("PH"), QStringLiteral("AMOX"), QStringLiteral("3"),
         QStringLiteral("PH-AMOX500"), true, {},
         {QStringLiteral("PH-AMOX500"), amox, QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("36"),
          QStringLiteral("12"), QString()}},
        {"a quantity of none", {}, {}, QStringLiteral("CS"), QStringLiteral("FOLEY"), QStringLiteral("0"),
         QStringLiteral("CS-FOLEY16"), false, {QStringLiteral("Quantity should be greater than zero(0).")},
         {QStringLiteral("CS-FOLEY16"), foley, QString(), QStringLiteral("180"), QStringLiteral("180"),
          QStringLiteral("180"), QString()}},
        {"a quantity beyond the line's own stock", {}, {}, QStringLiteral("CS"), QStringLiteral("FOLEY"),
         QStringLiteral("3"), QStringLiteral("CS-FOLEY16"), false,
         {QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 2")},
         {QStringLiteral("CS-FOLEY16"), foley, QString(), QStringLiteral("180"), QStringLiteral("180"),
          QStringLiteral("180"), QString()}},
        {"a service priced by the room's class B", {}, {}, QStringLiteral("NS"), QStringLiteral("NS-DRESS"),
         QStringLiteral("2"), QStringLiteral("NS-DRESS"), true, {},
         {QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING, SIMPLE"), QStringLiteral("2"), QStringLiteral("400"),
          QStringLiteral("800"), QStringLiteral("400"), QStringLiteral("Y")}},
        {"a service priced by class C", [this] { roomClass(QStringLiteral("C")); }, {}, QStringLiteral("NS"),
         QStringLiteral("NS-DRESS"), {}, QStringLiteral("NS-DRESS"), true, {},
         {QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING, SIMPLE"), QStringLiteral("1"), QStringLiteral("350"),
          QStringLiteral("350"), QStringLiteral("350"), QStringLiteral("Y")}},
        {"a zero price where prices are hidden",
         [this] {
             roomClass(QStringLiteral("S"));
             hospitalInfo(QStringLiteral("IsShowAmount"), 0);
         },
         {}, QStringLiteral("NS"), QStringLiteral("NS-DRESS"), {}, QStringLiteral("NS-DRESS"), false,
         {QStringLiteral("Records indicate that the price amount of the item is zero(0). \r\n"
                         "Please contact your IT department for further assistance.")},
         {}},
        {"a doctor's fee at the class rate", {}, {}, QStringLiteral("MD"), QStringLiteral("D0104"), {},
         QStringLiteral("D0104"), true, {},
         {QStringLiteral("D0104"), QStringLiteral("DELACROIX, SIMON"), QStringLiteral("1"), QStringLiteral("1100"),
          QStringLiteral("1100"), QStringLiteral("1100"), QString()}},
        {"a doctor without a fee where prices are hidden",
         [this] { hospitalInfo(QStringLiteral("IsShowAmount"), 0); }, {}, QStringLiteral("MD"),
         QStringLiteral("D0104"), {}, QStringLiteral("D0104"), false,
         {QStringLiteral("No record(s) found in the Doctor's Fee table. \r\n"
                         "Please contact your IT department for further assistance.")},
         {}},
    };
    const QList<ColumnMap> maps{{"Post Charges'", postChargesColumns(), 22}, {"the cash assessment's", narrowColumns(), 16}};
    for (const ColumnMap &map : maps) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(map.name) + " columns, " + c.name);
            db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE RefNum = ?"), {kTestStockSlip});
            roomClass(QStringLiteral("B"));
            hospitalInfo(QStringLiteral("IsShowAmount"), 1);
            if (c.arrange)
                c.arrange();
            modStart::LoadHospitalSettings();
            BareLine line(map, patient());
            if (c.before)
                c.before(line);
            const ChargeLineColumns &col = line.steps.columns();
            const int row = line.grid.Row();
            script.clearShown();
            if (!c.pick.isEmpty())
                choose(c.pick);
            for (int i = 0; i < c.messages.size(); ++i)
                script.answer(ui::vbOK);
            bool accepted = line.key(col.department, c.department);
            if (accepted && !c.item.isEmpty())
                accepted = line.key(col.item, c.item);
            if (accepted && !c.quantity.isEmpty())
                accepted = line.key(col.quantity, c.quantity);

            EXPECT_EQ(accepted, c.accepted);
            EXPECT_EQ(script.messages(), c.messages);
            EXPECT_EQ(line.grid.Cols(), map.cols);
            EXPECT_EQ(line.grid.Row(), row);
            const QStringList held{line.at(col.item),      line.at(col.description), line.at(col.quantity),
                                   line.at(col.unitPrice), line.at(col.amount),      line.at(col.listPrice),
                                   line.at(col.fixedRate)};
            if (c.line.isEmpty()) {
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ(held[i], QString()) << i;
            } else {
                QStringList expected = c.line;
                if (col.listPrice < 0)
                    expected[5] = QStringLiteral("(none)");
                EXPECT_EQ(held, expected);
            }
        }
    }
}

} // namespace
