// Mark Up Settings: the nurses' mark-up types listed, found, added and
// edited, with every refusal of the save and what lands in the table.

#include "ChargesFixture.h"

#include "charges/frmMarkupSettings.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "support/NumberEntry.h"
#include "support/SaveFaults.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

class MarkupSettingsTest : public ChargesTest
{
protected:
    frmMarkupSettings &open()
    {
        frmMarkupSettings &form = ui::form<frmMarkupSettings>();
        form.show();
        QCoreApplication::processEvents();
        return form;
    }
    QStringList stored(const QString &code)
    {
        const db::Recordset row = db.connection().query(
            QStringLiteral("SELECT MarkUp, Description, Status, Operation FROM STATION..tbNurseMarkUp WHERE MarkupID = ?"),
            {code});
        if (row.eof())
            return {};
        return {QString::number(row.field(QStringLiteral("MarkUp")).toDouble()), row.text(QStringLiteral("Description")),
                row.text(QStringLiteral("Status")), row.text(QStringLiteral("Operation"))};
    }
    static QStringList codes(const frmMarkupSettings &form)
    {
        return column(*form.grdListing, 1);
    }
};

TEST_F(MarkupSettingsTest, ANewTypeAndAnEditAreSaved)
{
    frmMarkupSettings &form = open();
    EXPECT_EQ(codes(form), (QStringList{"001", "002", "003", "004"}));
    EXPECT_EQ(form.grdListing->TextMatrix(0, 3), QStringLiteral("Description"));

    // Add keeps the viewed type's mark-up and operation; only the code and
    // the description change.
    form.grdListing->setRow(3);
    form.grdListing->Click();
    EXPECT_EQ(form.txtMarkup->text(), QStringLiteral("50"));
    form.cmdAdd->click();
    EXPECT_EQ(form.txtCode->text(), QStringLiteral("NEW"));
    EXPECT_EQ(form.txtMarkup->text(), QStringLiteral("50"));
    EXPECT_TRUE(form.optMarkup[1]->isChecked());
    EXPECT_FALSE(form.cmdAdd->isEnabled() || form.cmdEdit->isEnabled() || form.grdListing->isEnabled());
    form.txtDesc->setText(QStringLiteral("NURSE'S NIGHT DIFFERENTIAL"));
    form.txtMarkup->setText(QStringLiteral("0.15"));
    form.optMarkup[0]->setChecked(true);
    form.chkActive->setChecked(true);
    script.answer(ui::vbYes).answer(ui::vbOK);
    form.cmdSave->click();
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are you sure you want to save this entry?"),
                                              QStringLiteral("Mark up successfully saved.")}));
    // The apostrophe is stored as typed.
    EXPECT_EQ(stored(QStringLiteral("005")),
              (QStringList{QStringLiteral("0.15"), QStringLiteral("NURSE'S NIGHT DIFFERENTIAL"), QStringLiteral("A"),
                           QStringLiteral("*")}));
    EXPECT_EQ(codes(form).last(), QStringLiteral("005"));
    EXPECT_TRUE(form.cmdAdd->isEnabled() && form.grdListing->isEnabled());
    EXPECT_FALSE(form.txtDesc->isEnabled());
    EXPECT_TRUE(form.txtCode->text().isEmpty());

    // An edit with no operation chosen stores "+"; cleared "Active" is "I".
    form.grdListing->setRow(1);
    form.cmdEdit->click();
    EXPECT_EQ(form.txtDesc->text(), QStringLiteral("SCHEDULED HOLIDAY SERVICE"));
    form.optMarkup[0]->setAutoExclusive(false);
    form.optMarkup[0]->setChecked(false);
    form.chkActive->setChecked(false);
    form.txtMarkup->setText(QStringLiteral("0.35"));
    script.clearShown();
    script.answer(ui::vbYes).answer(ui::vbOK);
    form.cmdSave->click();
    EXPECT_EQ(stored(QStringLiteral("001")), (QStringList{QStringLiteral("0.35"), QStringLiteral("SCHEDULED HOLIDAY SERVICE"),
                                                          QStringLiteral("I"), QStringLiteral("+")}));
}

// A new mark-up type saved while the database fails under it: told as the
// save ended, stored once, the typing kept whenever it was not.
TEST_F(MarkupSettingsTest, EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce)
{
    frmMarkupSettings &form = open();
    const QString description = QStringLiteral("NIGHT DIFFERENTIAL");
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Mark-up type");
    kind.fill = [&] {
        if (form.cmdAdd->isEnabled())
            form.cmdAdd->click();
        form.txtDesc->setText(description);
        form.txtMarkup->setText(QStringLiteral("0.15"));
        form.optMarkup[0]->setChecked(true);
        form.chkActive->setChecked(true);
    };
    kind.clickSave = [&] { form.cmdSave->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text == QLatin1String("Are you sure you want to save this entry?") ? int(ui::vbYes) : 0;
    };
    kind.written = [this] { return db.count(QStringLiteral("STATION..tbNurseMarkUp")); };
    kind.typingKept = [&] { return form.txtCode->text() == QLatin1String("NEW") && form.txtDesc->text() == description; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A mark-up added or edited and not saved goes only when the nurse agrees,
// however she leaves; browsing the list, an entry opened and left as it
// was, or one just saved leaves without a word.
TEST_F(MarkupSettingsTest, EveryWayOutAsksOnceBeforeATypedMarkUpGoes)
{
    const testsupport::LeaveCase<frmMarkupSettings> entry{
        .open =
            [&](const std::function<void(frmMarkupSettings &)> &step) {
                frmMarkupSettings &form = open();
                form.grdListing->setRow(1);
                form.cmdEdit->click();
                step(form);
                testsupport::unloadBetweenCases<frmMarkupSettings>();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            },
        .type =
            [](frmMarkupSettings &form) {
                form.txtDesc->setFocus();
                form.txtDesc->end(false);
                QTest::keyClicks(form.txtDesc, QStringLiteral(" AT NIGHT"));
            },
        .typingKept = [](frmMarkupSettings &form) { return form.txtDesc->text().endsWith(QLatin1String(" AT NIGHT")); },
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
        .save =
            [&](frmMarkupSettings &form) {
                script.answer(ui::vbYes).answer(ui::vbOK);
                form.cmdSave->click();
            },
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmMarkupSettings>(
        script, entry,
        {testsupport::closeButton<frmMarkupSettings>([](frmMarkupSettings &form) { return form.cmdClose; }),
         testsupport::escapeIn<frmMarkupSettings>([](frmMarkupSettings &form) { return static_cast<QWidget *>(form.txtDesc); }),
         testsupport::windowX<frmMarkupSettings>()});

    // Browsing the list: nothing to lose.
    script.clearShown();
    frmMarkupSettings &form = open();
    form.grdListing->setRow(2);
    form.grdListing->Click();
    form.cmdClose->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(MarkupSettingsTest, ASaveIsRefusedInOrderAndNothingIsStored)
{
    struct Case
    {
        const char *name;
        QString description, markUp;
        bool active, isDefault;
        int firstAnswer;
        QStringList messages;
        int icon; // of the last box
    };
    const QString ask = QStringLiteral("Are you sure you want to save this entry?");
    const QString markUpAs = QStringLiteral("Please enter the mark up as a rate from 0 to 99,999,999.99 with at most four decimals.");
    const QList<Case> cases{
        {"No to the question", QStringLiteral("X"), QStringLiteral("1"), true, false, ui::vbNo, {ask}, ui::vbQuestion},
        {"a blank description", {}, QStringLiteral("1"), true, false, ui::vbYes,
         {ask, QStringLiteral("Can't save blank description.")}, ui::vbExclamation},
        {"a mark-up that is no number", QStringLiteral("X"), QStringLiteral("1O"), true, false, ui::vbYes,
         {ask, markUpAs}, ui::vbInformation},
        {"a negative mark-up", QStringLiteral("X"), QStringLiteral("-5"), true, false, ui::vbYes, {ask, markUpAs},
         ui::vbInformation},
        {"a mark-up past the largest amount", QStringLiteral("X"), QStringLiteral("1e300"), true, false, ui::vbYes,
         {ask, markUpAs}, ui::vbInformation},
        {"a mark-up with five decimals", QStringLiteral("X"), QStringLiteral("0.12505"), true, false, ui::vbYes,
         {ask, markUpAs}, ui::vbInformation},
        {"a blank mark-up", QStringLiteral("X"), QStringLiteral(" "), true, false, ui::vbYes,
         {ask, QStringLiteral("Mark up must be a rate from 0 to 99,999,999.99 with at most four decimals.")}, ui::vbExclamation},
        {"an inactive default", QStringLiteral("X"), QStringLiteral("1"), false, true, ui::vbYes,
         {ask, QStringLiteral("Can't set as default value if item is inactive.")}, ui::vbExclamation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmMarkupSettings &form = open();
        form.cmdAdd->click();
        form.txtDesc->setText(c.description);
        form.txtMarkup->setText(c.markUp);
        form.chkActive->setChecked(c.active);
        form.chkDefault->setChecked(c.isDefault);
        script.clearShown();
        script.answer(c.firstAnswer);
        if (c.messages.size() > 1)
            script.answer(ui::vbOK);
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(script.shown().last().icon, c.icon);
        EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
        EXPECT_EQ(codes(form).size(), 4);
        EXPECT_TRUE(stored(QStringLiteral("005")).isEmpty());
        // Still editing.
        EXPECT_TRUE(form.txtDesc->isEnabled());
        testsupport::unloadBetweenCases<frmMarkupSettings>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The mark-up is typed, or pasted, as a rate of four decimals: a key that is
// no part of one is refused where it stands and nothing typed after it
// joins; a paste that is none is refused whole, never cut.
TEST_F(MarkupSettingsTest, TheMarkUpTakesAnAmountTypedOrPasted)
{
    struct Case
    {
        const char *input, *typed, *pasted;
    };
    const Case cases[] = {{"0.3", "0.3", "0.3"},          {"-5", "", ""},           {"1e300", "1", ""},
                          {"12,000.75", "12", ""},        {"0.125", "0.125", "0.125"}, {"0.12505", "0.1250", ""},
                          {"1.2.3", "1.2", ""},           {"30%", "30", ""},        {"123456789", "12345678", ""}};
    frmMarkupSettings &form = open();
    form.cmdAdd->click();
    for (const Case &c : cases) {
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(std::string(c.input) + (pasted ? " pasted" : " typed"));
            EXPECT_EQ(testsupport::enterNumber(form.txtMarkup, QLatin1String(c.input), pasted),
                      QLatin1String(pasted ? c.pasted : c.typed));
        }
    }
}

TEST_F(MarkupSettingsTest, ASearchListsTheTypesItBeginsAndKeepsTheListOtherwise)
{
    frmMarkupSettings &form = open();
    form.txtSearch->setText(QStringLiteral("STAT"));
    form.tbrSearch->click();
    EXPECT_EQ(codes(form), QStringList{QStringLiteral("002")});
    // An apostrophe is only a character of the search.
    form.txtSearch->setText(QStringLiteral("NURSE'S"));
    QTest::keyClick(form.txtSearch, Qt::Key_Return);
    EXPECT_EQ(codes(form), QStringList{QStringLiteral("002")});

    script.answer(ui::vbOK);
    form.grdListing->Clear();
    form.grdListing->setRows(2);
    form.cmdEdit->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, no code to edit.")});
}

} // namespace
