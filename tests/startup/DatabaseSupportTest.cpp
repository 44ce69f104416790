// The database probes, the component property probe, the quantity filters,
// the text helpers and the wheel routines.

#include "support/StartupFixture.h"

#include "components/clsCodeSearch.h"
#include "platform/db/StandIn.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modMouseWheel.h"
#include "startup/modStartDatabase.h"

#include <QTest>

namespace {

class DatabaseSupportTest : public StartupTest
{
protected:
    DatabaseSupportTest() : StartupTest(false) {}

    void allowDecimalQuantities(bool on)
    {
        setNamedSetting(QStringLiteral("NurseAllowDecimalQty"), on ? QStringLiteral("1") : QStringLiteral("0"));
        modStart::Parameters().LoadParameters();
    }
};

/// A component as a newer release of the laboratory viewer describes itself.
class ViewerRelease : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("LabResultViewer"); }
    std::span<const ComponentMember> members() const override
    {
        static constexpr ComponentMember list[] = {
            {"PrintedByStation", InvokePropertyGet | InvokePropertyLet},
            {"DisablePrintButton", InvokePropertyLet},
            {"Version", InvokePropertyGet},
            {"sqlconnection", InvokePropertyGet | InvokePropertySet},
            {"Show_Results", InvokeMethod},
        };
        return list;
    }
};

} // namespace

TEST_F(DatabaseSupportTest, ProcedureParameterCountAndExistence)
{
    db::registerStandInProcedureSql(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                                    QStringLiteral("SELECT ?1, ?2, ?3, ?4;"));
    ui::DialogScript script;
    struct Case
    {
        const char *procedure;
        qint16 count;
        bool missing;
    };
    for (const Case &c : {Case{"sp_Nurse_Revoke_Request", 4, false}, Case{"Nurse_StationRights", 1, false},
                          Case{"Nurse_Station", 0, false}, Case{"Nurse_NoSuchProcedure", 0, true}}) {
        SCOPED_TRACE(c.procedure);
        EXPECT_EQ(modStart::GetProcParamCount(QStringLiteral("STATION"), QString::fromLatin1(c.procedure)), c.count);
        EXPECT_EQ(modStart::IsProcedureMissing(QStringLiteral("STATION"), QString::fromLatin1(c.procedure)), c.missing);
    }
    EXPECT_TRUE(script.shown().isEmpty());
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Request"));
}

TEST_F(DatabaseSupportTest, FailingProbeIsReportedAndAnswersTheOlderForm)
{
    ui::DialogScript script;
    script.answer(ui::vbOK).answer(ui::vbOK);
    // Only a plain database name reaches the statement text.
    EXPECT_EQ(modStart::GetProcParamCount(QStringLiteral("STATION; DROP TABLE x"), QStringLiteral("Nurse_Station")), 0);
    EXPECT_TRUE(modStart::IsProcedureMissing(QStringLiteral("STATION; DROP TABLE x"), QStringLiteral("Nurse_Station")));
    ASSERT_EQ(script.messages().size(), 2);
    for (const QString &message : script.messages())
        EXPECT_TRUE(message.endsWith(QStringLiteral("Please notify your IT department.")));
}

TEST_F(DatabaseSupportTest, FieldExistsIgnoresLetterCase)
{
    const db::Recordset rs = db.connection().query(QStringLiteral("SELECT 'Soft' AS Diet, 'None' AS DrugAllergy"));
    EXPECT_TRUE(modStart::FieldExists(rs, QStringLiteral("diet")));
    EXPECT_TRUE(modStart::FieldExists(rs, QStringLiteral("DRUGALLERGY")));
    EXPECT_FALSE(modStart::FieldExists(rs, QStringLiteral("FoodAllergy")));
}

TEST_F(DatabaseSupportTest, HasPropertyFindsPropertiesButNotMethods)
{
    const ViewerRelease viewer;
    struct Case
    {
        const char *name;
        bool expected;
    };
    for (const Case &c : {Case{"printedbystation", true}, Case{"DisablePrintButton", true}, Case{"VERSION", true},
                          Case{"sqlconnection", true}, Case{"Show_Results", false}, Case{"ShowResults", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modStart::HasProperty(&viewer, QString::fromLatin1(c.name)), c.expected);
    }
    EXPECT_FALSE(modStart::HasProperty(nullptr, QStringLiteral("Version")));
    const clsCodeSearch codeSearch;
    EXPECT_TRUE(modStart::HasProperty(&codeSearch, QStringLiteral("SearchMode")));
    EXPECT_FALSE(modStart::HasProperty(&codeSearch, QStringLiteral("Initialize_Classes")));
}

TEST_F(DatabaseSupportTest, SqlQuoteDoublesEveryQuote)
{
    EXPECT_EQ(modStart::SqlQuote(QStringLiteral("O'Brien's 'note'")), QStringLiteral("O''Brien''s ''note''"));
    EXPECT_EQ(modStart::SqlQuote(QString()), QString());
}

TEST_F(DatabaseSupportTest, QuantityTextIsDigitsOnlyUnlessDecimalsAreAllowed)
{
    struct Case
    {
        const char *text;
        bool withoutDecimals;
    };
    const Case cases[] = {{"12", true},  {"", true},    {"1.5", false}, {"1/2", false},
                          {"1 2", false}, {"-3", false}, {"abc", false}, {"\xD9\xA3", false}};
    for (const bool decimals : {false, true}) {
        allowDecimalQuantities(decimals);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + (decimals ? " decimals allowed" : ""));
            EXPECT_EQ(modStart::IsValidQuantity(QString::fromUtf8(c.text)), decimals || c.withoutDecimals);
        }
    }
}

TEST_F(DatabaseSupportTest, TextHelpers)
{
    struct Pad
    {
        const char *text;
        qint16 width;
        qint16 mode;
        const char *expected;
    };
    for (const Pad &p : {Pad{"  7", 5, 1, "    7"}, Pad{"123456", 5, 1, "123456"}, Pad{" 12345 ", 5, 1, " 12345 "},
                         Pad{"7", 5, 2, ""}, Pad{"98.6", 15, 1, "           98.6"}}) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(modStart::PadLeft(QString::fromLatin1(p.text), p.width, p.mode), QString::fromLatin1(p.expected));
    }

    QVariant value;
    EXPECT_EQ(modStart::NullToSpace(value), QStringLiteral(" "));
    EXPECT_EQ(value, QVariant(QStringLiteral(" ")));
    value = 42;
    EXPECT_EQ(modStart::NullToSpace(value), QStringLiteral("42"));

    EXPECT_TRUE(modStart::IsBlank(QStringLiteral("   ")));
    EXPECT_TRUE(modStart::IsBlank(QVariant()));
    EXPECT_FALSE(modStart::IsBlank(QStringLiteral(" x ")));
    EXPECT_TRUE(modStart::IsNotBlank(QStringLiteral(" x ")));
    EXPECT_FALSE(modStart::IsNotBlank(QString()));
}

TEST_F(DatabaseSupportTest, WheelScrollsOneRowAndStaysWithinTheGrid)
{
    QWidget window;
    ui::FlexGrid grid(&window);
    grid.setGeometry(0, 0, 300, 120);
    grid.setRows(40);
    grid.setCols(3);
    window.resize(300, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_EQ(grid.TopRow(), 1);
    modMouseWheel::ScrollGridByWheel(&grid, 0, 120, 0, 0);
    EXPECT_EQ(grid.TopRow(), 1);
    modMouseWheel::ScrollGridByWheel(&grid, 0, -120, 0, 0);
    EXPECT_EQ(grid.TopRow(), 2);
    modMouseWheel::ScrollGridByWheel(&grid, 0, 120, 0, 0);
    EXPECT_EQ(grid.TopRow(), 1);
    for (int step = 0; step < 60; ++step) {
        modMouseWheel::ScrollGridByWheel(&grid, 0, -120, 0, 0);
        ASSERT_LE(grid.TopRow(), grid.Rows() - 1);
    }
    EXPECT_TRUE(grid.RowIsVisible(grid.Rows() - 1));
}

TEST_F(DatabaseSupportTest, PointInWindowIncludesTheEdges)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint topLeft = window.mapToGlobal(QPoint(0, 0));
    const int left = topLeft.x();
    const int top = topLeft.y();
    EXPECT_TRUE(modMouseWheel::IsPointInWindow(&window, left, top));
    EXPECT_TRUE(modMouseWheel::IsPointInWindow(&window, left + 200, top + 80));
    EXPECT_FALSE(modMouseWheel::IsPointInWindow(&window, left - 1, top));
    EXPECT_FALSE(modMouseWheel::IsPointInWindow(&window, left + 201, top + 40));
    EXPECT_FALSE(modMouseWheel::IsPointInWindow(&window, left + 10, top + 81));
}

TEST_F(DatabaseSupportTest, RemovingAWheelHookTouchesOnlyAHookedWindow)
{
    QWidget plain;
    modMouseWheel::InstallWheelHook(&plain);
    EXPECT_FALSE(plain.property("PrevWndProc").isValid());
    modMouseWheel::RemoveWheelHook(&plain);
    EXPECT_TRUE(plain.dynamicPropertyNames().isEmpty());

    QWidget hooked;
    hooked.setProperty("PrevWndProc", 1234);
    modMouseWheel::RemoveWheelHook(&hooked);
    EXPECT_FALSE(hooked.property("PrevWndProc").isValid());
}
