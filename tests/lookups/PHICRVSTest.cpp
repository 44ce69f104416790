// The insurer's procedure-code search: what it lists for a key, the fees of
// each procedure's package, and what the case-rate discharge order reads back.

#include "SearchFixture.h"

#include "lookups/frmPHICRVS.h"
#include "startup/modStartErrors.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class PHICRVSTest : public SearchTest
{
protected:
    /// The caller's order: set the key (which loads and searches), show.
    void open(const QString &key, const ui::DialogScript::ModalHandler &handler)
    {
        script.onModal(QStringLiteral("frmPHICRVS"), handler);
        frmPHICRVS &dialog = ui::form<frmPHICRVS>();
        dialog.SetKey(key);
        ui::showModal(dialog);
    }

    static frmPHICRVS &rvs(QDialog &form) { return static_cast<frmPHICRVS &>(form); }
    static QStringList row(const ui::FlexGrid &grid, int r)
    {
        QStringList cells;
        for (int c = 1; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }
};

TEST_F(PHICRVSTest, GridShowsUnitAndTheHospitalAndProfessionalFees)
{
    open(QString(), [](QDialog &form) {
        const ui::FlexGrid &grid = *rvs(form).mshflexEntry;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("PHIC (RVS Code)"));
        EXPECT_EQ(grid.Cols(), 6);
        EXPECT_EQ(row(grid, 0), (QStringList{QStringLiteral("PHIC Code"), QStringLiteral("Description"),
                                             QStringLiteral("Unit"), QStringLiteral("Hosp. Fee"),
                                             QStringLiteral("Prof. Fee")}));
        // Every procedure in force, and one empty row below the last.
        EXPECT_EQ(column(grid, 1),
                  (QStringList{QStringLiteral("10060"), QStringLiteral("11012"), QStringLiteral("27345"),
                               QStringLiteral("44950"), QStringLiteral("47562"), QStringLiteral("59514"),
                               QStringLiteral("90935"), QString()}));
        // Hospital fee = package amount - professional fee; descriptions in capitals.
        EXPECT_EQ(row(grid, 1), (QStringList{QStringLiteral("10060"),
                                             QStringLiteral("INCISION AND DRAINAGE OF ABSCESS; SIMPLE OR SINGLE"),
                                             QStringLiteral("10"), QStringLiteral("3500"), QStringLiteral("1500")}));
        EXPECT_EQ(row(grid, 3).mid(2), (QStringList{QStringLiteral("42.5"), QStringLiteral("8960"), QStringLiteral("3840")}));
        // No package: no fees; no RVS row: no unit.
        EXPECT_EQ(row(grid, 2).mid(2), (QStringList{QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("0")}));
        EXPECT_EQ(row(grid, 7).mid(2), (QStringList{QString(), QStringLiteral("2250"), QStringLiteral("350")}));
        EXPECT_EQ(grid.ColWidth(0), 0);
        EXPECT_EQ(grid.ColWidth(2), 6500);
    });
    EXPECT_TRUE(script.shown().size() == 1);
}

TEST_F(PHICRVSTest, KeyFindsCodesAndDescriptionsContainingIt)
{
    struct Case
    {
        QString key;
        QStringList codes;
    };
    const Case cases[] = {
        {QStringLiteral("12"), {QStringLiteral("11012")}},
        {QStringLiteral("appendectomy"), {QStringLiteral("44950")}},
        {QStringLiteral("BAKER'S"), {QStringLiteral("27345")}},
        {QStringLiteral("   "), {QStringLiteral("10060"), QStringLiteral("11012"), QStringLiteral("27345"),
                                 QStringLiteral("44950"), QStringLiteral("47562"), QStringLiteral("59514"),
                                 QStringLiteral("90935")}},
    };
    for (const Case &c : cases) {
        open(c.key, [&c](QDialog &form) {
            QStringList codes = column(*rvs(form).mshflexEntry, 1);
            codes.removeLast();
            EXPECT_EQ(codes, c.codes) << c.key.toStdString();
        });
        ui::unload<frmPHICRVS>();
    }
}

TEST_F(PHICRVSTest, NoMatchIsSaidBeforeTheWindowShowsAndAfterEachSearch)
{
    script.answer(ui::vbOK);
    script.onModal(QStringLiteral("frmPHICRVS"), [this](QDialog &form) {
        frmPHICRVS &dialog = rvs(form);
        EXPECT_EQ(dialog.mshflexEntry->Rows(), 2);
        EXPECT_EQ(dialog.txtKey->text(), QStringLiteral("ZZZ"));
        // Typed letters become capitals; Enter searches the box's text.
        script.answer(ui::vbOK);
        dialog.txtKey->clear();
        QTest::keyClicks(dialog.txtKey, QStringLiteral("xyz"));
        EXPECT_EQ(dialog.txtKey->text(), QStringLiteral("XYZ"));
        QTest::keyClick(dialog.txtKey, Qt::Key_Return);
        dialog.txtKey->clear();
        QTest::keyClicks(dialog.txtKey, QStringLiteral("chole"));
        dialog.cmdSearch->click();
        EXPECT_EQ(dialog.mshflexEntry->TextMatrix(1, 1), QStringLiteral("47562"));
        dialog.cmdClose->click();
    });
    frmPHICRVS &dialog = ui::form<frmPHICRVS>();
    dialog.SetKey(QStringLiteral("ZZZ"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Sorry, no match for code or description was found."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
    ui::showModal(dialog);
    QStringList messages = script.messages();
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(PHICRVSTest, ChoiceIsReadAfterTheWindowAndNoWayOutKeepsAnEarlierOne)
{
    // Select without clicking a row takes the first row.
    open(QStringLiteral("APPENDECTOMY"), [](QDialog &form) { rvs(form).cmdSelect->click(); });
    EXPECT_EQ(frmPHICRVS::PHICCode(), QStringLiteral("44950"));
    EXPECT_EQ(frmPHICRVS::PHICDescription(), QStringLiteral("APPENDECTOMY"));
    EXPECT_EQ(frmPHICRVS::Unit(), QStringLiteral("90"));
    ui::unload<frmPHICRVS>();

    // A double-click on a row; then the close box, which chooses nothing.
    open(QStringLiteral("C"), [](QDialog &form) { doubleClick(*rvs(form).mshflexEntry, 2, 2); });
    EXPECT_EQ(frmPHICRVS::PHICDescription(), QStringLiteral("DEBRIDEMENT INCLUDING REMOVAL OF FOREIGN MATERIAL"));
    ui::unload<frmPHICRVS>();
    open(QStringLiteral("C"), [](QDialog &form) { form.close(); });
    EXPECT_EQ(frmPHICRVS::PHICCode(), QString());
    EXPECT_EQ(frmPHICRVS::PHICDescription(), QString());
    EXPECT_EQ(frmPHICRVS::Unit(), QString());
    ui::unload<frmPHICRVS>();

    // The empty row below the last procedure, and Close, give empty texts.
    open(QStringLiteral("CHOLE"), [](QDialog &form) {
        rvs(form).mshflexEntry->setRow(2);
        rvs(form).cmdSelect->click();
    });
    EXPECT_EQ(frmPHICRVS::PHICCode(), QString());
    ui::unload<frmPHICRVS>();
    open(QStringLiteral("CHOLE"), [](QDialog &form) { rvs(form).cmdSelect->click(); });
    EXPECT_EQ(frmPHICRVS::PHICCode(), QStringLiteral("47562"));
    ui::unload<frmPHICRVS>();
    open(QStringLiteral("CHOLE"), [](QDialog &form) { rvs(form).cmdClose->click(); });
    EXPECT_EQ(frmPHICRVS::PHICCode(), QString());
    EXPECT_EQ(frmPHICRVS::PHICDescription(), QString());

    // A window shown again before the caller unloaded it starts without a
    // choice too.
    frmPHICRVS &dialog = ui::form<frmPHICRVS>();
    dialog.SetKey(QStringLiteral("CHOLE"));
    script.onModal(QStringLiteral("frmPHICRVS"), [](QDialog &form) { rvs(form).cmdSelect->click(); });
    ui::showModal(dialog);
    EXPECT_EQ(frmPHICRVS::PHICCode(), QStringLiteral("47562"));
    script.onModal(QStringLiteral("frmPHICRVS"), [](QDialog &form) { form.close(); });
    ui::showModal(dialog);
    EXPECT_EQ(frmPHICRVS::PHICCode(), QString());
}

TEST_F(PHICRVSTest, FailureIsReportedAndTheDialogStays)
{
    // The failure reaches the program's error boundary, which shows it.
    modStart::InstallErrorReporter();
    breakTable(QStringLiteral("MEDICARE.tbMedPackage"));
    script.answer(ui::vbOK);
    open(QStringLiteral("12"), [](QDialog &form) { EXPECT_EQ(rvs(form).mshflexEntry->Rows(), 2); });
    EXPECT_TRUE(script.messages().value(0).endsWith(QStringLiteral("Please notify your IT department.")));
}

} // namespace
