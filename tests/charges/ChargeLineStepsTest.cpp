// The steps that key a charge line, driven without a form: a bare grid, its
// entry box and lines, a department list and the surgical ward's patient,
// as Post Charges keeps a line (every field, 22 columns) and as the cash
// assessment does (no list price, 16 columns). Each line is keyed as the
// nurse keys it (department, item, quantity); what the steps answer, what
// they told the nurse and which fields the line holds afterwards are read
// back.

#include "ChargesFixture.h"

#include "charges/ChargeLineSteps.h"
#include "lookups/PatientValue.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>

namespace {

using charges::ChargeLine;
using charges::ChargeField;

/// The fields a form keeps: Post Charges' all; the cash assessment's no
/// list price, package, dosage or stat answer.
struct LineMap
{
    const char *name;
    // Goes into the rules as it stands. A field listed here makes steps.keeps answer false, and
    // at() then reads "(none)" instead of the line's value.
    QList<ChargeField> notKept;
    // Counts column 0 as well, so 22 means columns 0 to 21.
    int cols;
};

/// A grid of `cols` columns showing the first six fields of a charge line.
ui::LineColumns<ChargeLine> bareTable(int cols)
{
    // Column 0 is tied to no field. The order here must match the numbers the test reads back from
    // the grid: 2 for the item and 6 for the amount.
    ui::LineColumns<ChargeLine> table{{{0}},
                                      {{1, {}, -1, false, 3}, &ChargeLine::department},
                                      {{2, {}, -1, false, 50}, &ChargeLine::item},
                                      {{3}, &ChargeLine::description},
                                      {{4}, &ChargeLine::quantity},
                                      {{5}, &ChargeLine::unitPrice},
                                      {{6}, &ChargeLine::amount}};
    // The remaining columns only give the grid its width and are tied to no field: 7 to 21 for a
    // map of 22, 7 to 15 for a map of 16. A field such as the list price is therefore read from
    // the line, not from a cell.
    for (int col = 7; col < cols; ++col)
        table.append(ui::LineColumn<ChargeLine>{{col}});
    return table;
}

/// A grid with its entry box, lines and department list, and the steps
/// over them.
struct BareLine
{
    // The members are built in the order they are declared, not in the order written here, so
    // grid, box and departments must stay declared above the members that take them. bareTable is
    // called twice with the same width so that the entry grid and the lines agree on the columns.
    BareLine(const LineMap &map, const PatientInWork &patient)
        : entry(&grid, &box, ui::entryColumns(bareTable(map.cols))), lines(ui::EntryLines<ChargeLine>::on(entry, bareTable(map.cols))),
          steps(entry, lines, departments, rules(map))
    {
        entry.layOut(1);
        // The department step is checked against these four codes. "XX" is left out on purpose by
        // the cases and must be refused.
        for (const char *code : {"PH", "CS", "NS", "MD"})
            departments.addItem(QString::fromLatin1(code), {QString()});
        steps.setPatient(patient);
    }
    static charges::ChargeLineRules rules(const LineMap &map)
    {
        // Only the form's name, its station and the fields it does not keep are set; the other
        // rules stay at their defaults.
        charges::ChargeLineRules rules;
        rules.form = map.name;
        rules.arStation = QStringLiteral("4SW");
        rules.notKept = map.notKept;
        return rules;
    }
    /// Types `text` over the field's column of the current row and runs
    /// its step.
    bool key(ChargeField field, const QString &text)
    {
        // The steps take no arguments, so the current column and the box's text have to be in
        // place before one is called. The row is left alone: a case that wants another row sets it
        // beforehand.
        grid.setCol(lines.columnOf(field));
        box.setText(text);
        if (field == &ChargeLine::department)
            return steps.departmentStep();
        if (field == &ChargeLine::item)
            return steps.itemStep();
        // Whatever field is neither department nor item ends here, so a new kind of key needs its
        // own branch above.
        return steps.quantityStep();
    }
    QString at(ChargeField field) const
    {
        // The marker keeps two results apart: a field the form does not keep reads "(none)", while
        // a kept field that holds nothing reads as an empty string.
        return steps.keeps(field) ? lines.line(grid.Row()).*field : QStringLiteral("(none)");
    }

    // Declaration order matters: entry is given pointers to grid and box, and steps is given
    // entry, lines and departments. Destruction runs the other way round, so steps goes before
    // what it works on.
    ui::FlexGrid grid;
    QLineEdit box;
    ui::EntryGrid entry;
    // Only a reference to what EntryLines::on returned for entry, so a change made through it is
    // seen by the steps as well.
    ui::EntryLines<ChargeLine> &lines;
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
        // Validation comes first because the next line reads the admission and the patient master
        // from the same PatientSearch object.
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
        return lookups::patientValue(modStart::PatientSearch->Admission(), &modStart::PatientSearch->PatientMaster());
    }
    void roomClass(const QString &letter)
    {
        // Changes the stored room, not a patient already read, so it has to run before patient()
        // is called. NS-DRESS shows the effect: 400 in class B, 350 in class C.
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
        // Runs before the hospital settings are loaded and the patient is read, so it is the place
        // for changes to the database.
        std::function<void()> arrange;
        // Runs on the finished grid just before the keying, so it is the place for other lines or
        // another current row.
        std::function<void(BareLine &)> before;
        // An empty item or quantity means the nurse stops before that step, and the answer
        // expected is that of the step before it.
        QString department, item, quantity;
        QString pick;     // the pick list's choice for a typed name
        bool accepted;    // the answer of the last step
        // Also sets how many OK answers are queued, one for each message expected.
        QStringList messages;
        QStringList line; // empty: the line is empty from the item on
    };
    const QString amox = QStringLiteral("AMOXICILLIN 500 MG CAPSULE");
    const QString foley = QStringLiteral("FOLEY CATHETER FR 16");
    // Amounts follow quantity times price: 3 x 12 = 36 for the medicine, 2 x 400 = 800 for the
    // dressing. Where no quantity is keyed the accepted item step leaves 1, as with 350 in class
    // C. A refused quantity, 0 or 3 of the 2 in stock, blanks the quantity but leaves price and
    // amount at 180.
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
             line.entry.appendRow(QStringLiteral("2"));
             line.lines.change(1, [](ChargeLine &first) {
                 first.department = QStringLiteral("PH");
                 first.item = QStringLiteral("PH-AMOX500");
             });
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
    // The second map leaves out four fields, of which only the list price is among those compared.
    const QList<LineMap> maps{
        {"Post Charges'", {}, 22},
        {"the cash assessment's", {&ChargeLine::listPrice, &ChargeLine::package, &ChargeLine::dosage, &ChargeLine::statAnswer}, 16}};
    for (const LineMap &map : maps) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(map.name) + " columns, " + c.name);
            // Stock lines written by an earlier case must go first. The out-of-stock case books -2
            // against the 2 catheters on hand; if that stayed, the later catheter cases would find
            // none left.
            db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE RefNum = ?"), {kTestStockSlip});
            // The usual class and shown prices are restored before arrange, so a case states only
            // what differs and leaves nothing behind for the next.
            roomClass(QStringLiteral("B"));
            hospitalInfo(QStringLiteral("IsShowAmount"), 1);
            if (c.arrange)
                c.arrange();
            // Loaded again after arrange, because a case may just have changed IsShowAmount in the
            // database.
            modStart::LoadHospitalSettings();
            // patient() is called here, after arrange, so the patient carries the room class this
            // case set.
            BareLine line(map, patient());
            if (c.before)
                c.before(line);
            const int row = line.grid.Row();
            script.clearShown();
            // The pick and the OK answers are queued before the keying, since the pick list and
            // the message boxes open inside the steps.
            if (!c.pick.isEmpty())
                choose(c.pick);
            for (int i = 0; i < c.messages.size(); ++i)
                script.answer(ui::vbOK);
            // A step runs only when the one before it was accepted, so accepted ends as the answer
            // of the last step that ran.
            bool accepted = line.key(&ChargeLine::department, c.department);
            if (accepted && !c.item.isEmpty())
                accepted = line.key(&ChargeLine::item, c.item);
            if (accepted && !c.quantity.isEmpty())
                accepted = line.key(&ChargeLine::quantity, c.quantity);

            EXPECT_EQ(accepted, c.accepted);
            EXPECT_EQ(script.messages(), c.messages);
            EXPECT_EQ(line.grid.Cols(), map.cols);
            EXPECT_EQ(line.grid.Row(), row);
            // Same order as Case::line; position 5 is the list price, which is adjusted below by
            // that number.
            const QStringList held{line.at(&ChargeLine::item),      line.at(&ChargeLine::description),
                                   line.at(&ChargeLine::quantity),  line.at(&ChargeLine::unitPrice),
                                   line.at(&ChargeLine::amount),    line.at(&ChargeLine::listPrice),
                                   line.at(&ChargeLine::fixedRate)};
            // The grid shows what the line holds.
            EXPECT_EQ(line.grid.TextMatrix(row, 2), line.lines.line(row).item);
            EXPECT_EQ(line.grid.TextMatrix(row, 6), line.lines.line(row).amount);
            // Only the first five values are compared, item to amount. The list price cannot be:
            // it reads "(none)" under the second map. The department is not among the held values,
            // so nothing is claimed about it.
            if (c.line.isEmpty()) {
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ(held[i], QString()) << i;
            } else {
                QStringList expected = c.line;
                // The cases are written once for the full map; under the narrower one the list
                // price is expected as the marker instead.
                if (!line.steps.keeps(&ChargeLine::listPrice))
                    expected[5] = QStringLiteral("(none)");
                EXPECT_EQ(held, expected);
            }
        }
    }
}

} // namespace
