/*
 * Drives the vital-signs tab the way a nurse uses it and checks both ends of each step: what the
 * boxes, the list and the messages show, and what the database then holds. The fixture writes the
 * hospital's settings, shows the tab for one patient and loads it. A test then enters values by
 * key or directly, or stores an entry behind the tab's back and reloads the list with
 * Get_VitalSigns. Messages and dialogs open inside the click or key that causes them, so their
 * answers are queued on the script beforehand. Tables of cases run through one and the same tab
 * and database, so what a case leaves behind must not reach the next.
 */
#include "records/RecordsFixture.h"
#include "support/LeaveWays.h"
#include "support/StoredText.h"

#include "components/clscurrentuser.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "records/VitalSignsTab.h"
#include "records/frmVitalsSignsRemarks.h"
#include "startup/modStartReports.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The tab, the patient's rows and the message script are shared by the helpers below, which leave
// a test two ways in for a value: type sends keys and meets the box's own refusals, fill sets the
// text and leaves the judging to Save.
class VitalSignsTest : public RecordsTest
{
protected:
    // The order matters: settings first, then the patient, then the shown window, and the first
    // load last, so that the list and the boxes are filled under the settings written here. A test
    // that changes a setting afterwards has to load the settings again itself.
    VitalSignsTest()
    {
        // The demo hospital corrects by author; each test says what it uses.
        nursingFlag("AllowEditDeleteVitalSigns", false);
        nursingFlag("EditVSByAuthor", false);
        // These three set the outer bounds of the pressures and the respiratory rate: both
        // pressures run from DiastolicMin to SystolicMax, here 0 to 300, and the respiratory rate
        // from 0 to 200. The cases that refuse 301 or 201 at the key rest on these numbers.
        setting(QStringLiteral("SystolicMax"), QStringLiteral("300"));
        setting(QStringLiteral("DiastolicMin"), QStringLiteral("0"));
        setting(QStringLiteral("MaxRespiratoryRate"), QStringLiteral("200"));
        // nursingFlag reloads the settings itself, but the three written since its last call would
        // not be seen without this load.
        modStart::LoadHospitalSettings();
        tab.setPatient(patient);
        tab.show();
        tab.activateWindow();
        // QApplication::focusWidget() gives a widget only while one of the program's windows is
        // active, so the focus checks would fail on an inactive tab. The check is an EXPECT
        // because a fatal assertion cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tab));
        tab.Get_VitalSigns();
    }

    // Switches one nursing setting and reloads the settings, so the new value holds from the next
    // step on. The reload also picks up values written with setting() just before, but it does not
    // refresh the list: column 13 changes only at the next Get_VitalSigns.
    void nursingFlag(const char *column, bool on)
    {
        // A column name cannot be bound as a parameter, so it is put into the text of the
        // statement; callers pass a literal name. There is no WHERE, so each row of the settings
        // table takes the value.
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET %1 = ?").arg(QLatin1String(column)), {on ? 1 : 0});
        modStart::LoadHospitalSettings();
    }

    // Replaces the box's text key by key, so that each key passes the box's own range check and a
    // refused one never gets in. An empty text sends no key and leaves the box cleared, which is
    // how the empty cases are made.
    void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    }

    // Sets the boxes with setText, past the check of single keys. That is how values such as 350
    // or abc, which typing would not let in, reach the tests of Save. The protocol is an index
    // into the combo box, where -1 chooses none and 3 is "Every 4 hours". No box gets the focus.
    void fill(const QString &systolic, const QString &diastolic, const QString &temperature, const QString &pulse,
              const QString &respiration, const QString &oxygen, int protocol)
    {
        tab.txtBloodPressure[0]->setText(systolic);
        tab.txtBloodPressure[1]->setText(diastolic);
        tab.txtTemperature->setText(temperature);
        tab.txtPulserate->setText(pulse);
        tab.txtRespiratoryrate->setText(respiration);
        tab.txtO2Sat->setText(oxygen);
        tab.cmbProfile->setCurrentIndex(protocol);
    }

    /// An entry of the admission as another station would have stored it.
    int storedEntry(const QString &nurse, const QString &bp = QStringLiteral("120/80"))
    {
        // The row goes straight into the table, so the tab knows nothing of it until
        // Get_VitalSigns is called. TRANSDATE is fixed, so two entries made here share the same
        // time and their order in the list should not be counted on.
        db.insert(QStringLiteral("STATION..tbNurseVitalSigns"),
                  QVariantMap{{QStringLiteral("IDNUM"), patient.IdNum},
                              {QStringLiteral("TRANSDATE"), QStringLiteral("2026-12-12 08:30:00")},
                              {QStringLiteral("BP"), bp},
                              {QStringLiteral("TEMPERATURE"), QStringLiteral("37.2")},
                              {QStringLiteral("PULSERATE"), QStringLiteral("88")},
                              {QStringLiteral("RESPRATE"), QStringLiteral("18")},
                              {QStringLiteral("O2Sat"), QStringLiteral("97")},
                              {QStringLiteral("NInitial"), nurse},
                              {QStringLiteral("Protocol"), QStringLiteral("Every 2 hours")},
                              {QStringLiteral("ProcItemID"), QStringLiteral("3")},
                              {QStringLiteral("Remarks3"), QStringLiteral("after ambulation")}});
        // The new key is read back as the patient's highest TransNum, which holds as long as the
        // numbers rise with each insert and no other insert comes between.
        return db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ? ORDER BY TransNum DESC"),
                       {patient.IdNum})
            .value(0, QStringLiteral("TransNum"))
            .toInt();
    }

    int entries() { return db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum}); }

    // A member is built before the constructor's body runs, so the tab already exists when the
    // settings are written there; it takes them up through the load and the calls that follow.
    VitalSignsTab tab;
};

// Each case types into one box, presses Enter and checks three things: the message, what stays in
// the box, and where the focus goes. The three possible outcomes are a pass that moves on to the
// next box, a message that keeps the typing selected, and a key refused while typing, after which
// Enter says nothing and stays.
TEST_F(VitalSignsTest, EnterTestsOfTheBoxes)
{
    struct Case
    {
        const char *name;
        // A pointer to member names the box without tying the table to one tab; it is resolved
        // with tab.* in the loop. The pressure boxes are elements of an array, which a pointer to
        // member of this type cannot reach, so they go by bpIndex instead.
        QLineEdit *VitalSignsTab::*single; // the box typed in, or null for a blood-pressure box
        // Read only when single is null; the 0 in the other rows has no effect.
        int bpIndex;
        const char *otherDiastolic; // the diastolic box's text before Enter in the systolic box
        const char *typed;
        const char *message; // "" when the value passes; a refusal keeps the typing, selected
        const char *focus; // the box that has the focus afterwards
    };
    // The box refuses a key when no number in the range can grow from the text. For 301 it takes 3
    // and 30, then refuses the 1, since 301 is over 300. For 27.9 it takes 2, which may become 28,
    // and refuses the 7, since 27 with whatever decimal stays below 28. A lone 3 may still become
    // 35, so it is taken and refused at Enter with a message.
    const Case cases[] = {
        // A digit past the measure's range is refused where it stands:
        // the box keeps what it held, marked, and Enter goes nowhere.
        {"systolic above the limit", nullptr, 0, "", "301", "", "txtBloodPressure(0)"},
        {"systolic with an empty diastolic", nullptr, 0, "", "120", "", "txtBloodPressure(1)"},
        {"equal pressures pass", nullptr, 0, "120", "120", "", "txtBloodPressure(1)"},
        {"diastolic above the systolic", nullptr, 0, "121", "120",
         "Please verify blood pressure. Systolic must always be higher than diastolic.", "txtBloodPressure(0)"},
        {"diastolic above the limit", nullptr, 1, "", "301", "", "txtBloodPressure(1)"},
        {"temperature 42 passes", &VitalSignsTab::txtTemperature, 0, "", "42", "", "txtPulserate"},
        {"temperature 42.1", &VitalSignsTab::txtTemperature, 0, "", "42.1", "", "txtTemperature"},
        {"hypothermia 28 passes", &VitalSignsTab::txtTemperature, 0, "", "28", "", "txtPulserate"},
        {"temperature 27.9", &VitalSignsTab::txtTemperature, 0, "", "27.9", "", "txtTemperature"},
        {"temperature 3, short of 28", &VitalSignsTab::txtTemperature, 0, "", "3", "Please enter valid Temperature Range 35 - 42.", "txtTemperature"},
        {"empty temperature", &VitalSignsTab::txtTemperature, 0, "", "", "Please enter valid Temperature Range 35 - 42.", "txtTemperature"},
        {"empty pulse passes", &VitalSignsTab::txtPulserate, 0, "", "", "", "txtRespiratoryrate"},
        {"pulse 200 passes", &VitalSignsTab::txtPulserate, 0, "", "200", "", "txtRespiratoryrate"},
        {"pulse 201", &VitalSignsTab::txtPulserate, 0, "", "201", "", "txtPulserate"},
        {"respiration 101 passes", &VitalSignsTab::txtRespiratoryrate, 0, "", "101", "", "txtO2Sat"},
        {"respiration 201", &VitalSignsTab::txtRespiratoryrate, 0, "", "201", "", "txtRespiratoryrate"},
        {"empty saturation", &VitalSignsTab::txtO2Sat, 0, "", "", "Please enter valid Oxygen Saturation Value Range 20 - 100.", "txtO2Sat"},
        {"saturation 100 passes", &VitalSignsTab::txtO2Sat, 0, "", "100", "", "cmbProfile"},
        {"saturation 20 passes", &VitalSignsTab::txtO2Sat, 0, "", "20", "", "cmbProfile"},
        {"saturation 1, short of 20", &VitalSignsTab::txtO2Sat, 0, "", "1", "Please enter valid Oxygen Saturation Value Range 20 - 100.", "txtO2Sat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading first keeps the text and the red mark of the last case out of this one.
        tab.Get_VitalSigns();
        QLineEdit *box = c.single ? tab.*(c.single) : tab.txtBloodPressure[size_t(c.bpIndex)];
        // Enter in the systolic box compares the pair, so the other half must stand before the key
        // is pressed: 121 against a typed 120 is refused, 120 against 120 passes. For the
        // diastolic cases this would write into the very box being typed in, hence the condition.
        if (!c.single && c.bpIndex == 0)
            tab.txtBloodPressure[1]->setText(QLatin1String(c.otherDiastolic));
        type(box, QLatin1String(c.typed));
        if (*c.message)
            script.answer(ui::vbOK);
        // Cleared right before the key, so that the record holds just what this Enter asked. The
        // answer queued above has to survive the clearing.
        script.clearShown();
        QTest::keyClick(box, Qt::Key_Return);
        if (*c.message) {
            // Fatal on purpose: the next line reads the first shown message, which exists only if
            // this holds.
            ASSERT_EQ(script.messages(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
        } else {
            EXPECT_TRUE(script.messages().isEmpty());
        }
        // Nothing typed is emptied by a refusal: the nurse's next keys
        // replace it, and a save cannot go on without the measure.
        EXPECT_EQ(box->text().isEmpty(), QLatin1String(c.typed).isEmpty());
        // The text is compared with the typing only where the box took it whole. A case stopped at
        // the key holds less than was typed, as 301 leaves 30, so for those the check above
        // settles for whether the box is empty.
        if (*c.message) {
            EXPECT_EQ(box->text(), QLatin1String(c.typed));
            // The whole text is selected, so the next key replaces it without the nurse clearing
            // the box first.
            EXPECT_EQ(box->selectedText(), QLatin1String(c.typed));
        }
        // Without a focused widget the next line would dereference null and end the whole run
        // instead of failing this test.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
    }
    // A refused key is never put in and nothing typed after it joins what
    // stood before (12a0 is never 120, 1.5 breaths never 15, -80 never 80);
    // the box is marked with its measure's words.
    const struct
    {
        QLineEdit *box;
        const char *typed, *held, *words;
    } refused[] = {
        {tab.txtBloodPressure[0], "12a0", "12", "Please enter the systolic as a whole number of mmHg from 0 to 300."},
        {tab.txtRespiratoryrate, "1.5", "1", "Please enter the respiratory rate as a whole number of breaths a minute from 0 to 200."},
        {tab.txtBloodPressure[1], "-80", "", "Please enter the diastolic as a whole number of mmHg from 0 to 300."},
        {tab.txtPulserate, "8a.8", "8", "Please enter the pulse rate as a whole number of beats a minute from 0 to 200."},
        {tab.txtTemperature, "37.5x", "37.5",
         "Please enter the temperature as a number of °C from 28 to 42 with at most one decimal."},
        {tab.txtO2Sat, "15", "1", "Please enter the O2 saturation as a percentage from 20 to 100 with at most one decimal."},
    };
    // Once a key is refused the rest of the typing is dropped too, so the held text is a prefix of
    // the typed one. For 15 in the saturation box, 1 may become 100 and is taken, while 15 can
    // neither reach 20 nor grow within 100, so the 5 is refused. In -80 the minus comes first, so
    // nothing at all is held.
    for (const auto &r : refused) {
        SCOPED_TRACE(r.typed);
        type(r.box, QLatin1String(r.typed));
        EXPECT_EQ(r.box->text(), QLatin1String(r.held));
        EXPECT_TRUE(ui::numberFieldOf(*r.box)->isMarked());
        // The words carry a degree sign, which takes two bytes in UTF-8. They are therefore
        // decoded with fromUtf8, while the plain ASCII texts can go through QLatin1String.
        EXPECT_EQ(ui::numberFieldOf(*r.box)->refusal(), QString::fromUtf8(r.words));
    }
}

// Only the first box is given the focus by hand. The digits then go to whichever widget has the
// focus, so a Tab that went astray would show as a wrong focus at once and not as digits quietly
// landing in the right box.
TEST_F(VitalSignsTest, TabMovesFromBoxToBoxAndKeepsWhatIsTypedThere)
{
    // The nurse goes through the boxes with Tab, without Enter's tests.
    const std::pair<QLineEdit *, QString> boxes[] = {
        {tab.txtBloodPressure[0], QStringLiteral("120")}, {tab.txtBloodPressure[1], QStringLiteral("80")},
        {tab.txtTemperature, QStringLiteral("37.5")},     {tab.txtPulserate, QStringLiteral("88")},
        {tab.txtRespiratoryrate, QStringLiteral("18")},   {tab.txtO2Sat, QStringLiteral("97")},
    };
    boxes[0].first->setFocus();
    for (const auto &[box, digits] : boxes) {
        ASSERT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), digits);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Checked in a second pass, after the last Tab, so that a value changed or emptied while
    // leaving a box, or by a later step, is caught as well.
    for (const auto &[box, digits] : boxes)
        EXPECT_EQ(box->text(), digits) << box->objectName().toStdString();
    EXPECT_TRUE(script.messages().isEmpty());
    // Shift+Tab goes back a box.
    tab.txtPulserate->setFocus();
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so sending Key_Tab with Shift
    // would not be the key a keyboard produces.
    QTest::keyClick(tab.txtPulserate, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), tab.txtTemperature);
}

// A saturation short of 20 refused at Enter stays in its box: the save
// refuses it in the same words, and the set is never stored without it.
TEST_F(VitalSignsTest, ARefusedSaturationStaysUntilCorrected)
{
    // The rest of the set is valid, so the saturation is the one thing the save can refuse.
    fill(QStringLiteral("130"), QStringLiteral("85"), QStringLiteral("37.8"), QStringLiteral("92"), QStringLiteral("20"),
         QString(), 0);
    const QString words = QStringLiteral("Please enter valid Oxygen Saturation Value Range 20 - 100.");
    type(tab.txtO2Sat, QStringLiteral("1"));
    script.answer(ui::vbOK);
    QTest::keyClick(tab.txtO2Sat, Qt::Key_Return);
    EXPECT_EQ(script.messages(), QStringList{words});
    EXPECT_EQ(tab.txtO2Sat->text(), QStringLiteral("1"));
    script.clearShown();
    // The refusal at Enter used up the first answer; the save asks again and needs one of its own.
    script.answer(ui::vbOK);
    tab.cmdSaveVitalSign->click();
    EXPECT_EQ(script.messages(), QStringList{words});
    EXPECT_EQ(entries(), 0);
    // Her next keys replace the refused value.
    QTest::keyClicks(tab.txtO2Sat, QStringLiteral("97"));
    script.clearShown();
    // This save goes through only if the 9 and 7 replaced the selected 1. Added behind it, the 9
    // would have made 19, which is below 20 and cannot grow into the range, and the box would
    // still hold 1.
    tab.cmdSaveVitalSign->click();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum})
                  .text(QStringLiteral("O2Sat")),
              QStringLiteral("97"));
}

// Each measure's box takes what its Enter and Save tests take, no more. A
// key past the range is refused where it is typed: the box keeps what stood
// before, red, with its words, Enter asks nothing and Save names the box in
// those words. A value the box took and the range refuses is told in the
// measure's own words, alike at Enter and at Save, and stays in the box.
// Nothing is stored until the nurse corrects it; then what she typed is.
TEST_F(VitalSignsTest, EachBoxTakesWhatItsTestsTake)
{
    struct Case
    {
        // The Qt object name, by which findChild looks the box up; the pressure boxes carry their
        // index in it, as in txtBloodPressure(0).
        const char *box; // the box's name
        const char *typed;
        const char *held; // what stays in the box
        bool marked;      // refused at the key: the words stand beside the box, Enter asks nothing
        const char *words;
        int icon;            // the icon of the message at Enter (none when marked) and at Save
        // Must lie within the box's range, since it is typed key by key and then saved. 35.5 and
        // 97.5 also show that one decimal is taken and stored.
        const char *correct; // typed over it afterwards
        const char *column;  // where it is stored
        const char *stored;
    };
    // In the first case 42. is still good for 42.0, so the point is taken, and the 1 that would
    // make 42.1 is refused: the box holds "42." and is marked. The cases with marked false hold
    // what was typed, because 3 and 1 are good beginnings of a temperature and a saturation.
    const Case cases[] = {
        {"txtTemperature", "42.1", "42.", true,
         "Please enter the temperature as a number of °C from 28 to 42 with at most one decimal.", ui::vbInformation,
         "42", "TEMPERATURE", "42"},
        {"txtTemperature", "27.9", "2", true,
         "Please enter the temperature as a number of °C from 28 to 42 with at most one decimal.", ui::vbInformation,
         "28", "TEMPERATURE", "28"},
        {"txtTemperature", "3", "3", false, "Please enter valid Temperature Range 35 - 42.", ui::vbInformation, "35.5",
         "TEMPERATURE", "35.5"},
        {"txtPulserate", "201", "20", true, "Please enter the pulse rate as a whole number of beats a minute from 0 to 200.",
         ui::vbInformation, "120", "PULSERATE", "120"},
        {"txtO2Sat", "15", "1", true, "Please enter the O2 saturation as a percentage from 20 to 100 with at most one decimal.",
         ui::vbInformation, "97.5", "O2Sat", "97.5"},
        {"txtO2Sat", "1", "1", false, "Please enter valid Oxygen Saturation Value Range 20 - 100.", ui::vbCritical, "97",
         "O2Sat", "97"},
        {"txtBloodPressure(0)", "301", "30", true, "Please enter the systolic as a whole number of mmHg from 0 to 300.",
         ui::vbInformation, "130", "BP", "130/85"},
        {"txtRespiratoryrate", "201", "20", true,
         "Please enter the respiratory rate as a whole number of breaths a minute from 0 to 200.", ui::vbInformation, "18",
         "RESPRATE", "18"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        // A complete valid set is put in first, so that the box under test is the sole reason for
        // a refusal and the later save has nothing else to complain about.
        fill(QStringLiteral("130"), QStringLiteral("85"), QStringLiteral("37.8"), QStringLiteral("92"), QStringLiteral("20"),
             QStringLiteral("96"), 0);
        auto *box = tab.findChild<QLineEdit *>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        const QString words = QString::fromUtf8(c.words);
        type(box, QLatin1String(c.typed));
        EXPECT_EQ(box->text(), QLatin1String(c.held));
        EXPECT_EQ(ui::numberFieldOf(*box)->isMarked(), c.marked);

        script.clearShown();
        // An answer is queued only when Enter is going to ask. One left unused in the marked cases
        // would be taken by the next message and hide a missing answer there.
        if (!c.marked)
            script.answer(ui::vbOK);
        QTest::keyClick(box, Qt::Key_Return);
        if (c.marked) {
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
            EXPECT_EQ(ui::numberFieldOf(*box)->refusal(), words);
        } else {
            ASSERT_EQ(script.messages(), QStringList{words});
            EXPECT_EQ(script.shown()[0].icon, c.icon);
        }
        EXPECT_EQ(box->text(), QLatin1String(c.held));
        EXPECT_EQ(QApplication::focusWidget(), box);

        script.clearShown();
        // Save shows a message in both kinds of case: for a marked box it is the field's own
        // words, for the others the same words Enter used.
        script.answer(ui::vbOK);
        tab.cmdSaveVitalSign->click();
        ASSERT_EQ(script.messages(), QStringList{words});
        EXPECT_EQ(script.shown()[0].icon, c.icon);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
        // The save must not tidy the box up either: the refused text stays and the focus is on it,
        // so the nurse sees which measure is meant.
        EXPECT_EQ(box->text(), QLatin1String(c.held));
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(entries(), 0);

        // Her own selection and her next keys replace it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // The first key replaces the selected text, and the correction has to lift the mark as
        // well; the save below would otherwise name the box again.
        QTest::keyClicks(box, QLatin1String(c.correct));
        EXPECT_EQ(box->text(), QLatin1String(c.correct));
        script.clearShown();
        tab.cmdSaveVitalSign->click();
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        // For the systolic the column holds both pressures joined with a slash, so a corrected 130
        // is looked for as 130/85.
        EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum})
                      .text(QLatin1String(c.column)),
                  QLatin1String(c.stored));
        // The next case expects no entry after its refused save, so the one just stored has to go.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
    }
}

// Each case spoils one thing in an otherwise valid set and expects exactly one message, in the
// words of the measure concerned. Nothing is cleared between the cases, as fill writes all six
// boxes and the protocol anew.
TEST_F(VitalSignsTest, SaveRefusesWithNothingWritten)
{
    struct Case
    {
        const char *name;
        const char *sys, *dia, *temp, *pulse, *resp, *o2;
        // Index in the protocol list; -1 leaves it without a choice.
        int protocol;
        const char *message;
    };
    // Several texts only look like numbers: "12O" ends in the letter O, and "3.7e1" would be 37 to
    // a parser that takes exponents. Both must be refused instead of being read as a nearby value.
    // Text of blanks gets the message of an empty box, not the one about the range.
    const Case cases[] = {
        {"no protocol", "120", "80", "37", "80", "18", "98", -1, "Please select Monitoring Protocol"},
        {"no diastolic", "120", "", "37", "80", "18", "98", 0, "Please enter blood pressure."},
        {"no temperature", "120", "80", "", "80", "18", "98", 0, "Please enter body temperature."},
        {"no respiration", "120", "80", "37", "80", "", "98", 0, "Please enter respiratory rate."},
        {"systolic above the limit", "350", "80", "37", "80", "18", "98", 0,
         "Please verify the Systolic. It must be equal or lesser than 300."},
        // The tests of Enter hold for values typed without it.
        {"pulse typed without Enter", "120", "80", "37", "250", "18", "98", 0, "Please enter valid Pulse Rate Range 0 - 200."},
        {"diastolic above systolic without Enter", "110", "120", "37", "80", "18", "98", 0,
         "Please verify blood pressure. Systolic must always be higher than diastolic."},
        {"saturation typed without Enter", "120", "80", "37", "80", "18", "15", 0,
         "Please enter valid Oxygen Saturation Value Range 20 - 100."},
        // A box holding anything holds a number in its measure's range,
        // named by the measure's own test; words never read as 0, and
        // blanks are a blank box.
        {"pulse of words", "120", "80", "37", "abc", "18", "98", 0, "Please enter valid Pulse Rate Range 0 - 200."},
        {"respiration of words", "120", "80", "37", "80", "x", "98", 0,
         "Please enter valid Respiratory Rate Range 0 - 200."},
        {"temperature in another notation", "120", "80", "3.7e1", "80", "18", "98", 0,
         "Please enter valid Temperature Range 35 - 42."},
        {"systolic of words", "12O", "80", "37", "80", "18", "98", 0,
         "Please validate systolic. Range is from 0-300 mmHg."},
        {"diastolic of blanks", "120", " ", "37", "80", "18", "98", 0, "Please enter blood pressure."},
        {"respiration of blanks", "120", "80", "37", "80", "  ", "98", 0, "Please enter respiratory rate."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(QLatin1String(c.sys), QLatin1String(c.dia), QLatin1String(c.temp), QLatin1String(c.pulse),
             QLatin1String(c.resp), QLatin1String(c.o2), c.protocol);
        script.clearShown();
        script.answer(ui::vbOK);
        tab.cmdSaveVitalSign->click();
        EXPECT_EQ(script.messages(), QStringList{QString::fromUtf8(c.message)});
    }
    // The checks come before the nurse is asked to sign, so none of these saves reached the
    // validation.
    EXPECT_EQ(validations(), 0);
    EXPECT_EQ(entries(), 0);
}

// Follows one save through everything it touches: the entry's row, the monitoring marker, the
// emptied panel and the reloaded list.
TEST_F(VitalSignsTest, NewEntryWritesTheEntryAndTheMonitoringMarker)
{
    setting(QStringLiteral("EnableVitalRemarks3"), QStringLiteral("1"));
    tab.EntryRemarks = QStringLiteral("after `meds`");
    // Protocol index 3 must come out as both its text, "Every 4 hours", and its ProcItemID, 4. A
    // mix-up of the list position with the id would be seen here, because the two differ by one.
    fill(QStringLiteral("130"), QStringLiteral("85"), QStringLiteral("37.8"), QStringLiteral("92"), QStringLiteral("20"),
         QStringLiteral("96"), 3);
    // Only the time is replaced; the date is the one the picker already shows, so the stored
    // TRANSDATE is that day at 09:45:00.
    tab.dtpVitalSigns[1]->setValue(QDateTime(tab.dtpVitalSigns[1]->Value().date(), QTime(9, 45, 0)));
    tab.cmdSaveVitalSign->click();

    EXPECT_TRUE(script.messages().isEmpty());
    const db::Recordset row = db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(QStringLiteral("BP")), QStringLiteral("130/85"));
    EXPECT_EQ(row.text(QStringLiteral("TEMPERATURE")), QStringLiteral("37.8"));
    EXPECT_EQ(row.text(QStringLiteral("PULSERATE")), QStringLiteral("92"));
    EXPECT_EQ(row.text(QStringLiteral("RESPRATE")), QStringLiteral("20"));
    EXPECT_EQ(row.text(QStringLiteral("O2Sat")), QStringLiteral("96"));
    EXPECT_EQ(row.text(QStringLiteral("NInitial")), QStringLiteral("10457"));
    EXPECT_EQ(row.text(QStringLiteral("Protocol")), QStringLiteral("Every 4 hours"));
    EXPECT_EQ(row.text(QStringLiteral("ProcItemID")), QStringLiteral("4"));
    EXPECT_EQ(row.text(QStringLiteral("Remarks3")), QStringLiteral("after `meds`"));
    // The column is read through storedText, which gives it in year-first form; the list shows the
    // same moment as 12/12/2026 09:45:00 AM.
    EXPECT_EQ(testsupport::storedText(row.field(QStringLiteral("TRANSDATE"))), QStringLiteral("2026-12-12 09:45:00"));
    const db::Recordset marker = db.rows(QStringLiteral("STATION..tbNurseMonitorMarker"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    // The entry and its marker belong together: the marker is DONE and carries the ProcItemID of
    // the protocol chosen for the entry.
    ASSERT_EQ(marker.recordCount(), 1);
    EXPECT_EQ(marker.text(QStringLiteral("Status")), QStringLiteral("DONE"));
    EXPECT_EQ(marker.text(QStringLiteral("ProcItemID")), QStringLiteral("4"));

    // The panel is ready for the next entry and the list shows this one.
    EXPECT_TRUE(tab.txtBloodPressure[0]->text().isEmpty());
    EXPECT_EQ(tab.cmbProfile->currentIndex(), -1);
    EXPECT_TRUE(tab.EntryRemarks.isEmpty());
    EXPECT_EQ(tab.lblRemarks->text(), QStringLiteral(" Enter Remarks"));
    // Three rows are the heading, this entry and an empty last row. With no entry the count is 2.
    EXPECT_EQ(tab.mshflexProcessed->Rows(), 3);
    EXPECT_EQ(tab.mshflexProcessed->TextMatrix(1, 1), QStringLiteral("12/12/2026 09:45:00 AM"));
    EXPECT_EQ(tab.mshflexProcessed->TextMatrix(1, 2), QStringLiteral("130/85"));
    // The row stores the nurse's number, the list shows the name that belongs to it.
    EXPECT_EQ(tab.mshflexProcessed->TextMatrix(1, 7), QStringLiteral("MORGAN, DAVID"));
    // Column 13 holds the TransNum by which Edit and Delete find an entry. It stays empty while
    // AllowEditDeleteVitalSigns is off, as in this test.
    EXPECT_EQ(tab.mshflexProcessed->TextMatrix(1, 13), QString()); // not correctable here
}

TEST_F(VitalSignsTest, AFailedSaveLeavesNothingAndKeepsTheBoxes)
{
    // The failure is put on the marker, not on the entry. That no entry is left afterwards shows
    // that the two writes stand or fall together; an entry kept without its marker would be
    // counted below.
    failInsertsInto(QStringLiteral("STATION..tbNurseMonitorMarker"));
    fill(QStringLiteral("130"), QStringLiteral("85"), QStringLiteral("37.8"), QStringLiteral("92"), QStringLiteral("20"),
         QStringLiteral("96"), 0);
    script.answer(ui::vbOK);
    tab.cmdSaveVitalSign->click();

    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].contains(QStringLiteral("the disk is full")));
    EXPECT_EQ(entries(), 0);
    // The values stay in the panel, so the nurse can save again without retyping; a successful
    // save would have emptied them.
    EXPECT_EQ(tab.txtBloodPressure[0]->text(), QStringLiteral("130"));
    EXPECT_EQ(tab.cmbProfile->currentIndex(), 0);
}

// A pulse of blanks is no pulse: it is saved as nothing, never as the
// blanks; a set stored by another program with a value the measures would
// not take is corrected without retyping it.
TEST_F(VitalSignsTest, BlanksAreSavedAsNothingAndAStoredValueStands)
{
    fill(QStringLiteral("130"), QStringLiteral("85"), QStringLiteral("37.8"), QStringLiteral("  "), QStringLiteral("20"),
         QStringLiteral("96"), 0);
    tab.cmdSaveVitalSign->click();
    EXPECT_TRUE(script.messages().isEmpty());
    const db::Recordset row = db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum});
    ASSERT_EQ(row.recordCount(), 1);
    // QString compares a null and an empty string as equal, so this holds whether the column is
    // NULL or empty; what it rules out is the two blanks.
    EXPECT_EQ(row.text(QStringLiteral("PULSERATE")), QString());

    nursingFlag("AllowEditDeleteVitalSigns", true);
    // The diastolic ends in the letter O, so it is no number and the box would never take it from
    // the keyboard.
    const int transNum = storedEntry(QStringLiteral("10457"), QStringLiteral("120/8O"));
    tab.Get_VitalSigns();
    // Two entries are listed by now and their order is not the point here, so the row is found by
    // its TransNum. The search starts at 1 to pass over the headings.
    for (int r = 1; r < tab.mshflexProcessed->Rows(); ++r) {
        if (tab.mshflexProcessed->TextMatrix(r, 13) == QString::number(transNum))
            tab.mshflexProcessed->setRow(r);
    }
    tab.cmdEditVitalSigns->click();
    EXPECT_EQ(tab.txtBloodPressure[1]->text(), QStringLiteral("8O"));
    // The temperature alone is changed. The save must let the untouched diastolic through as it
    // was stored, although the same text typed anew would be refused.
    tab.txtTemperature->setText(QStringLiteral("38.1"));
    tab.cmdSaveVitalSign->click();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    const db::Recordset edited = db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("TransNum = ?"), {transNum});
    EXPECT_EQ(edited.text(QStringLiteral("BP")), QStringLiteral("120/8O"));
    EXPECT_EQ(edited.text(QStringLiteral("TEMPERATURE")), QStringLiteral("38.1"));
}

// The pressures and the respiratory rate are bounded by the hospital's own
// settings of them, typed key by key: a value the settings take is saved as
// typed, one they do not is refused by the box and named at the save with
// the settings' range, nothing written. A stored set whose diastolic lies
// below the lowest the hospital now takes is corrected without retyping it.
TEST_F(VitalSignsTest, ThePressuresAndTheRespiratoryRateFollowTheHospitalsSettings)
{
    struct Case
    {
        const char *name;
        const char *systolicMax, *diastolicMin, *respiratoryMax;
        const char *sys, *dia, *resp, *o2;
        // A case with a message expects that single message and no new row; without one, the row
        // must hold the pressures, the rate and the saturation exactly as typed.
        const char *message; // "" when saved as typed
    };
    // The systolic's highest bounds the diastolic too, so 200 passes where the hospital takes 250.
    // A rate of 150 against a highest of 60 is stopped in the box, at the latest when the third
    // digit would make it 150. In 97.55 the second 5 is refused, as one decimal is the most the
    // saturation takes.
    const Case cases[] = {
        {"a respiratory rate of 150 where the hospital takes 200", "300", "0", "200", "120", "80", "150", "97", ""},
        {"a saturation in tenths", "300", "0", "200", "120", "80", "18", "97.5", ""},
        {"a respiratory rate of 150 where the hospital takes 60", "300", "0", "60", "120", "80", "150", "97",
         "Please enter the respiratory rate as a whole number of breaths a minute from 0 to 60."},
        {"a diastolic of 200 where the hospital takes 250", "250", "0", "200", "240", "200", "18", "97", ""},
        {"a systolic above the hospital's highest", "200", "40", "200", "250", "80", "18", "97",
         "Please enter the systolic as a whole number of mmHg from 40 to 200."},
        // 30 may still become 300: the box takes it, and the save's own
        // limit names it.
        {"a diastolic below the hospital's lowest", "300", "40", "200", "120", "30", "18", "97",
         "Please verify the Diastolic. It must be equal or greater than 40."},
        {"a saturation with two decimals", "300", "0", "200", "120", "80", "18", "97.55",
         "Please enter the O2 saturation as a percentage from 20 to 100 with at most one decimal."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setting(QStringLiteral("SystolicMax"), QLatin1String(c.systolicMax));
        setting(QStringLiteral("DiastolicMin"), QLatin1String(c.diastolicMin));
        setting(QStringLiteral("MaxRespiratoryRate"), QLatin1String(c.respiratoryMax));
        // The tab is not reloaded after this, so the boxes have to follow the new bounds by
        // themselves.
        modStart::LoadHospitalSettings();
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
        // A refused case leaves its typing and its mark in the boxes. All six are emptied through
        // their number fields, the pulse too; it is not typed again below, as a save takes an
        // empty pulse.
        for (QLineEdit *box : {tab.txtBloodPressure[0], tab.txtBloodPressure[1], tab.txtTemperature, tab.txtPulserate,
                               tab.txtRespiratoryrate, tab.txtO2Sat})
            ui::numberFieldOf(*box)->setStored(QString());
        type(tab.txtBloodPressure[0], QLatin1String(c.sys));
        type(tab.txtBloodPressure[1], QLatin1String(c.dia));
        type(tab.txtTemperature, QStringLiteral("37.2"));
        type(tab.txtRespiratoryrate, QLatin1String(c.resp));
        type(tab.txtO2Sat, QLatin1String(c.o2));
        tab.cmbProfile->setCurrentIndex(0);
        script.clearShown();
        // The count of validations runs on through the whole test, and each stored case adds to
        // it, so a refused case is measured against the count before it.
        const int signedBefore = validations();
        if (*c.message)
            script.answer(ui::vbOK);
        tab.cmdSaveVitalSign->click();
        if (*c.message) {
            EXPECT_EQ(script.messages(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(validations(), signedBefore);
            EXPECT_EQ(entries(), 0);
            continue;
        }
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        const db::Recordset row = db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum});
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(row.text(QStringLiteral("BP")), QLatin1String(c.sys) + u'/' + QLatin1String(c.dia));
        EXPECT_EQ(row.text(QStringLiteral("RESPRATE")), QLatin1String(c.resp));
        EXPECT_EQ(row.text(QStringLiteral("O2Sat")), QLatin1String(c.o2));
    }

    // Stored as another station charted it, before the hospital raised its
    // lowest diastolic to 60: the set stands as stored and is corrected.
    setting(QStringLiteral("SystolicMax"), QStringLiteral("300"));
    // Unlike the cases above, no explicit load follows these three: nursingFlag reloads the
    // settings after its own change and takes them along.
    setting(QStringLiteral("DiastolicMin"), QStringLiteral("60"));
    setting(QStringLiteral("MaxRespiratoryRate"), QStringLiteral("200"));
    nursingFlag("AllowEditDeleteVitalSigns", true);
    // The first diastolic is no number at all, the second is a number below the new lowest of 60.
    // Both must survive a correction of the temperature unchanged.
    for (const char *stored : {"120/8O", "120/50"}) {
        SCOPED_TRACE(stored);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
        const int transNum = storedEntry(QStringLiteral("10457"), QLatin1String(stored));
        tab.Get_VitalSigns();
        for (int r = 1; r < tab.mshflexProcessed->Rows(); ++r) {
            if (tab.mshflexProcessed->TextMatrix(r, 13) == QString::number(transNum))
                tab.mshflexProcessed->setRow(r);
        }
        tab.cmdEditVitalSigns->click();
        // The pressures are deliberately not touched, since it is only as stored values that they
        // may stand.
        tab.txtTemperature->setText(QStringLiteral("38.1"));
        script.clearShown();
        tab.cmdSaveVitalSign->click();
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        const db::Recordset edited = db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("TransNum = ?"), {transNum});
        EXPECT_EQ(edited.text(QStringLiteral("BP")), QLatin1String(stored));
        EXPECT_EQ(edited.text(QStringLiteral("TEMPERATURE")), QStringLiteral("38.1"));
    }
}

// Each box's tip states the range the box takes, the hospital's bounds of
// the day included: what the tip names at either end is taken, a step past
// it is not.
TEST_F(VitalSignsTest, EachTipStatesTheRangeItsBoxTakes)
{
    setting(QStringLiteral("SystolicMax"), QStringLiteral("250"));
    setting(QStringLiteral("DiastolicMin"), QStringLiteral("30"));
    setting(QStringLiteral("MaxRespiratoryRate"), QStringLiteral("60"));
    modStart::LoadHospitalSettings();
    struct Case
    {
        QLineEdit *box;
        // The steps past the ends are as small as the measure allows: 0.1 for temperature and
        // saturation, 1 for the whole-number measures. A bound that is off by the smallest amount
        // is therefore noticed.
        const char *tip, *lowest, *belowLowest, *highest, *aboveHighest;
    };
    const Case cases[] = {
        {tab.txtBloodPressure[0], "NORMAL VALUE: 30-250", "30", "29", "250", "251"},
        {tab.txtBloodPressure[1], "NORMAL VALUE: 30-250", "30", "29", "250", "251"},
        {tab.txtTemperature, "NORMAL VALUE: 28-42", "28", "27.9", "42", "42.1"},
        {tab.txtPulserate, "NORMAL VALUE: 0-200", "0", "-1", "200", "201"},
        {tab.txtRespiratoryrate, "NORMAL VALUE: 0-60", "0", "-1", "60", "61"},
        {tab.txtO2Sat, "NORMAL VALUE: 20-100", "20", "19.9", "100", "100.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        // The tip is read after the event that asks for it, so a text made at that moment is the
        // one compared. A help event takes the position twice, within the box and on the screen.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), c.box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(c.box, &help);
        EXPECT_EQ(c.box->toolTip(), QLatin1String(c.tip));
        // The range is checked by reading whole texts against the field's kind, not by typing:
        // typed keys are judged as beginnings, so 29 could be taken as the start of a longer
        // number.
        const ui::NumberKind &kind = ui::numberFieldOf(*c.box)->kind();
        EXPECT_TRUE(ui::numberOf(QLatin1String(c.lowest), kind).has_value());
        EXPECT_TRUE(ui::numberOf(QLatin1String(c.highest), kind).has_value());
        EXPECT_FALSE(ui::numberOf(QLatin1String(c.belowLowest), kind).has_value());
        EXPECT_FALSE(ui::numberOf(QLatin1String(c.aboveHighest), kind).has_value());
    }
}

// A temperature pasted whole and refused leaves the box empty and red: the
// save tells what the box takes, never that no temperature was entered.
TEST_F(VitalSignsTest, AnEmptyRedBoxIsToldWhatItTakes)
{
    fill(QStringLiteral("130"), QStringLiteral("85"), QString(), QString(), QStringLiteral("20"), QString(), 0);
    // The refused paste puts nothing in, so the text alone cannot tell this box from one never
    // filled. The mark is the difference, and the save has to look at it before it speaks of a
    // missing temperature.
    EXPECT_EQ(testsupport::enterNumber(tab.txtTemperature, QStringLiteral("thirty-seven"), true), QString());
    EXPECT_TRUE(ui::numberFieldOf(*tab.txtTemperature)->isMarked());
    script.answer(ui::vbOK);
    tab.cmdSaveVitalSign->click();
    EXPECT_EQ(script.messages(),
              QStringList{QString::fromUtf8("Please enter the temperature as a number of °C from 28 to 42 with at most one decimal.")});
    EXPECT_EQ(entries(), 0);
}

// Nobody signs, so the validation is given up each time. Yes to the question leads back to a
// second validation, No ends the save; that makes two validations and no row.
TEST_F(VitalSignsTest, AbandonedValidationAsksAgainOrWritesNothing)
{
    signAs({});
    // Pulse and saturation are empty, yet the save gets as far as the validation: both may be
    // missing there, though Enter in the saturation box refuses an empty one.
    fill(QStringLiteral("130"), QStringLiteral("85"), QStringLiteral("37.8"), QStringLiteral(""), QStringLiteral("20"),
         QStringLiteral(""), 0);
    script.answer(ui::vbYes).answer(ui::vbNo);
    tab.cmdSaveVitalSign->click();
    EXPECT_EQ(validations(), 2);
    EXPECT_EQ(script.messages().value(0),
              QStringLiteral("Unable to continue this transaction. \r\nAre you sure you want to SAVE VITAL SIGNS?"));
    EXPECT_EQ(entries(), 0);
}

// Goes through a correction from the list to the log. It checks that the panel is filled from the
// stored row, that the save changes that row instead of adding one, and that the tab then leaves
// the editing state.
TEST_F(VitalSignsTest, EditCorrectsTheEntryAndLogsIt)
{
    nursingFlag("AllowEditDeleteVitalSigns", true);
    setting(QStringLiteral("EnableVitalRemarks3"), QStringLiteral("1"));
    const int transNum = storedEntry(QStringLiteral("10457"));
    tab.Get_VitalSigns();
    // The list has to show the entry with its TransNum before a row is chosen; without it Edit
    // would have nothing to open and the later checks would fail for a misleading reason.
    ASSERT_EQ(tab.mshflexProcessed->TextMatrix(1, 13), QString::number(transNum));
    tab.mshflexProcessed->setRow(1);
    tab.cmdEditVitalSigns->click();

    // This is the tab's editing state: while it holds a TransNum, Save writes into that entry, and
    // when it is empty, Save adds a new one.
    EXPECT_EQ(tab.EditVitalSignTransNum, QString::number(transNum));
    // isHidden tells whether the button itself was hidden, whatever the state of the widgets
    // around it, so the two buttons can be seen to have changed places.
    EXPECT_FALSE(tab.cmdCancelEditVitalSigns->isHidden());
    EXPECT_TRUE(tab.cmdEditVitalSigns->isHidden());
    EXPECT_EQ(tab.cmbProfile->currentText(), QStringLiteral("Every 2 hours"));
    EXPECT_EQ(tab.txtBloodPressure[0]->text(), QStringLiteral("120"));
    EXPECT_EQ(tab.txtBloodPressure[1]->text(), QStringLiteral("80"));
    EXPECT_EQ(tab.txtO2Sat->text(), QStringLiteral("97"));
    EXPECT_EQ(tab.dtpVitalSigns[1]->Value().time(), QTime(8, 30));
    EXPECT_EQ(tab.EntryRemarks, QStringLiteral("after ambulation"));
    EXPECT_EQ(tab.lblRemarks->text(), QStringLiteral(" View Remarks"));

    // The minute tick leaves the corrected entry's time alone.
    tab.tmrRefresh_Timer();
    EXPECT_EQ(tab.dtpVitalSigns[1]->Value().time(), QTime(8, 30));

    tab.txtTemperature->setText(QStringLiteral("38.1"));
    tab.cmdSaveVitalSign->click();
    EXPECT_TRUE(script.messages().isEmpty());
    // Still one row: the correction replaced the values in place.
    EXPECT_EQ(entries(), 1);
    const db::Recordset row = db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("TransNum = ?"), {transNum});
    EXPECT_EQ(row.text(QStringLiteral("TEMPERATURE")), QStringLiteral("38.1"));
    EXPECT_EQ(testsupport::storedText(row.field(QStringLiteral("TRANSDATE"))), QStringLiteral("2026-12-12 08:30:00"));
    // The log line lists the entry after the correction, in a fixed order: number, time,
    // pressures, temperature, pulse, respiration, saturation, protocol, its id and the remarks.
    // The pulse 88 stands before the respiration 18, and the temperature is the new 38.1.
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("UPDATE VITAL SIGNS: %1;12/12/2026 08:30:00 AM;120/80;38.1;88;18;97;"
                                                     "Every 2 hours;3;after ambulation")
                                          .arg(transNum)});
    EXPECT_TRUE(tab.EditVitalSignTransNum.isEmpty());
    EXPECT_TRUE(tab.cmdCancelEditVitalSigns->isHidden());
}

TEST_F(VitalSignsTest, TheRemarksLinkTurnsToViewingAndStaysWhenTheRemarksAreCleared)
{
    // Registers what is to happen in the remarks form and then opens it. The handler has to be in
    // place first, because lblBp_Click returns only after the form has been closed by one of its
    // buttons.
    const auto remarks = [this](const QString &text, bool ok) {
        script.onModal(QStringLiteral("frmVitalsSignsRemarks"), [this, text, ok](QDialog &dialog) {
            auto &box = static_cast<frmVitalsSignsRemarks &>(dialog);
            EXPECT_EQ(box.txtVitalRemarks->toPlainText(), tab.EntryRemarks) << "opens with the remarks given so far";
            box.txtVitalRemarks->setPlainText(text);
            (ok ? box.cmdOK : box.cmdCancel)->click();
        });
        tab.lblBp_Click();
    };
    tab.EntryRemarks.clear();
    remarks(QStringLiteral("after the patient's walk"), true);
    // The apostrophe comes back as a backtick, so the remarks kept in the tab can differ from
    // those typed in the form.
    EXPECT_EQ(tab.EntryRemarks, QStringLiteral("after the patient`s walk"));
    EXPECT_EQ(tab.lblRemarks->text(), QStringLiteral(" View Remarks"));

    // Cancel over a changed remark asks; Yes keeps the remarks as they were.
    script.clearShown();
    script.onModal(QStringLiteral("frmVitalsSignsRemarks"), [](QDialog &dialog) {
        auto &box = static_cast<frmVitalsSignsRemarks &>(dialog);
        box.txtVitalRemarks->setPlainText(QStringLiteral("something else"));
        box.cmdCancel->click();
    });
    // The question is whether to leave in spite of the change, so Yes drops what was typed and the
    // earlier remarks remain.
    script.answer(ui::vbYes);
    tab.lblBp_Click();
    EXPECT_EQ(tab.EntryRemarks, QStringLiteral("after the patient`s walk"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You have unsaved entry.  Do you wish to exit?")});

    // Cleared: no remarks, and the link keeps its caption.
    remarks(QString(), true);
    EXPECT_TRUE(tab.EntryRemarks.isEmpty());
    // Only the text is gone. This differs from a successful save, after which the link reads "
    // Enter Remarks" again.
    EXPECT_EQ(tab.lblRemarks->text(), QStringLiteral(" View Remarks"));
}

// The time box has two states: it follows the server's clock at each tick until a time is set in
// it, then it stands still until the list is reloaded.
TEST_F(VitalSignsTest, TheTickFollowsTheServerUntilTheNurseSetsTheTime)
{
    serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 7)));
    // Kept before the tick, to show that the new server time goes into the box alone and not into
    // the date the rest of the program reads.
    const QDateTime readByTheNurse = modStart::ServerDate;
    tab.tmrRefresh_Timer();
    EXPECT_EQ(tab.dtpVitalSigns[1]->Value().time(), QTime(10, 7));
    // The tick's answer shows in the box and moves no clock of the program.
    EXPECT_EQ(modStart::ServerDate, readByTheNurse);
    tab.dtpVitalSigns[1]->setValue(QDateTime(tab.dtpVitalSigns[1]->Value().date(), QTime(9, 0)));
    // The clock moves on after the nurse's 9:00, so a tick that still followed the server would
    // show 10:08 here.
    serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 8)));
    tab.tmrRefresh_Timer();
    EXPECT_EQ(tab.dtpVitalSigns[1]->Value().time(), QTime(9, 0));
    // A reload gives the time back to the server.
    tab.Get_VitalSigns();
    EXPECT_EQ(tab.dtpVitalSigns[1]->Value().time(), QTime(10, 8));
}

// Three attempts on one entry: declined, failed while logging, and carried out. The first two must
// leave the entry and write no log line.
TEST_F(VitalSignsTest, DeleteConfirmsValidatesAndLogsTogether)
{
    nursingFlag("AllowEditDeleteVitalSigns", true);
    const int transNum = storedEntry(QStringLiteral("10457"));
    tab.Get_VitalSigns();
    tab.mshflexProcessed->setRow(1);

    script.answer(ui::vbNo);
    tab.cmdDeleteVitalSign->click();
    EXPECT_EQ(script.messages().value(0),
              QStringLiteral("Are you sure to delete this patient's vital signs? Click Yes to  permanently delete this record."
                             "\r\n\r\nDetails of the vital signs you are about to delete: \r\n\r\n"
                             "Date/Time Entered: 12/12/2026 08:30:00 AM\r\nBlood Pressure: 120/80\r\nTemperature: 37.2\r\n"
                             "Respiratory Rate: 18\r\nPulse Rate: 88\r\nOxygen Saturation: 97\r\n"
                             "Monitoring Protocol: Every 2 hours\r\n"));
    EXPECT_EQ(entries(), 1);

    // The log line cannot be written: the entry stays.
    failInsertsInto(QStringLiteral("STATION..tbStationLogs"));
    // Yes goes to the deletion's question, OK to the message about the failed write.
    script.answer(ui::vbYes).answer(ui::vbOK);
    tab.cmdDeleteVitalSign->click();
    // The entry is still there although the nurse agreed and only the log failed, so deletion and
    // log line are written together or not at all.
    EXPECT_EQ(entries(), 1);
    // failInsertsInto works through a trigger of this name; it must be dropped or the next attempt
    // would fail in the same way.
    db.connection().runNative(QStringLiteral("DROP TRIGGER fail_insert"));

    script.answer(ui::vbYes);
    tab.cmdDeleteVitalSign->click();
    EXPECT_EQ(entries(), 0);
    // A single line: the failed attempt left nothing in the log.
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("DELETE VITAL SIGNS: %1").arg(transNum)});
    EXPECT_EQ(tab.mshflexProcessed->Rows(), 2);

    // The empty last row is no entry.
    const int shown = int(script.shown().size());
    // With the entry gone, row 1 is the empty last row, which carries no TransNum. The count of
    // messages was taken before, as earlier ones are still in the record.
    tab.mshflexProcessed->setRow(1);
    tab.cmdDeleteVitalSign->click();
    EXPECT_EQ(script.shown().size(), shown);
}

// The list read again (Refresh here; a save or a deletion the same) while
// she has an entry chosen: Edit and Delete act on the entry she chose
// wherever it now stands, and on nothing when it is gone from the list
// (nothing asked, nothing opened), never on the entry that took its place.
TEST_F(VitalSignsTest, TheListReadAgainKeepsTheEntrySheChoseOrChoosesNone)
{
    nursingFlag("AllowEditDeleteVitalSigns", true);
    // Both runs choose her entry and then change the table from outside: once it moves down a row,
    // once it disappears.
    for (const bool hersGone : {false, true}) {
        SCOPED_TRACE(hersGone ? "hers deleted at another station" : "an earlier entry listed above hers");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
        storedEntry(QStringLiteral("10019"));
        // Pressures of 150/95 occur in no other entry here, so the later messages and boxes show
        // beyond doubt which one was taken.
        const int hers = storedEntry(QStringLiteral("10457"), QStringLiteral("150/95"));
        tab.Get_VitalSigns();
        ui::FlexGrid &list = *tab.mshflexProcessed;
        // Both entries have the same time, so hers may stand in row 1 or row 2; the expectations
        // below are relative to the row found.
        const int row = list.TextMatrix(1, 13) == QString::number(hers) ? 1 : 2;
        // A real click is used because what matters is the row she chose, which chosenRow reports,
        // and the point has to lie in a cell of that row.
        QTest::mouseClick(list.inputWidget(row), Qt::LeftButton, Qt::NoModifier, list.cellPoint(row, 2));
        ASSERT_EQ(list.chosenRow(), row);
        if (hersGone) {
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns WHERE TransNum = ?"), {hers});
        } else {
            db.insert(QStringLiteral("STATION..tbNurseVitalSigns"),
                      QVariantMap{{QStringLiteral("IDNUM"), patient.IdNum},
                                  {QStringLiteral("TRANSDATE"), QStringLiteral("2026-12-12 06:00:00")},
                                  {QStringLiteral("BP"), QStringLiteral("110/70")},
                                  {QStringLiteral("NInitial"), QStringLiteral("10019")},
                                  {QStringLiteral("Protocol"), QStringLiteral("Every 2 hours")},
                                  {QStringLiteral("ProcItemID"), QStringLiteral("3")}});
        }
        tab.cmdVitalExit[1]->click(); // Refresh
        script.clearShown();
        if (hersGone) {
            // -1 means no row is chosen. Keeping the old row number would point at another nurse's
            // entry or at the empty last row.
            EXPECT_EQ(list.chosenRow(), -1);
            tab.cmdEditVitalSigns->click();
            tab.cmdDeleteVitalSign->click();
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
            EXPECT_TRUE(tab.EditVitalSignTransNum.isEmpty());
            EXPECT_EQ(entries(), 1);
        } else {
            // The 06:00 entry is listed before those of 08:30, so hers moves down by one: from 1
            // to 2, or from 2 to 3.
            ASSERT_EQ(list.chosenRow(), row + 1);
            EXPECT_EQ(list.TextMatrix(list.chosenRow(), 13), QString::number(hers));
            // Delete asks about her entry; No keeps it.
            script.answer(ui::vbNo);
            tab.cmdDeleteVitalSign->click();
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(script.messages()[0].contains(QLatin1String("Blood Pressure: 150/95"))) << script.messages()[0].toStdString();
            // Edit opens her entry.
            tab.cmdEditVitalSigns->click();
            EXPECT_EQ(tab.EditVitalSignTransNum, QString::number(hers));
            EXPECT_EQ(tab.txtBloodPressure[0]->text(), QStringLiteral("150"));
            // Nothing was changed in the opened entry, so leaving the correction needs no answer.
            tab.cmdCancelEditVitalSigns->click();
            EXPECT_EQ(entries(), 3);
        }
        EXPECT_TRUE(logLines().isEmpty());
    }
}

// Edit and Delete judge different people: Edit goes by who is logged in, Delete by who signs the
// validation. The entry belongs to a third number, so both are refused until its author signs.
TEST_F(VitalSignsTest, OnlyTheAuthorCorrectsOrDeletes)
{
    nursingFlag("AllowEditDeleteVitalSigns", true);
    nursingFlag("EditVSByAuthor", true);
    storedEntry(QStringLiteral("10005"));
    // A user has to be logged in before Edit is tried, since that is whom Edit compares with the
    // entry's author.
    ASSERT_TRUE(logIn(QStringLiteral("10457"), QStringLiteral("735140")));
    tab.Get_VitalSigns();
    tab.mshflexProcessed->setRow(1);
    const QString author = tab.mshflexProcessed->TextMatrix(1, 7);
    // Built from the name in column 7 of the list. Edit uses the same sentence with "may edit" in
    // place of "may delete".
    const QString refusal = QStringLiteral("Sorry, only Mr./Ms. ") + author + QStringLiteral(" may delete this patient's vital signs.");

    // Edit asks for the logged-in nurse, in the words of a correction.
    script.answer(ui::vbOK);
    tab.cmdEditVitalSigns->click();
    EXPECT_EQ(script.messages(), QStringList{QString(refusal).replace(QLatin1String("may delete"), QLatin1String("may edit"))});
    EXPECT_TRUE(tab.EditVitalSignTransNum.isEmpty());

    // Delete asks for the nurse who confirmed it.
    script.clearShown();
    // Yes goes to the deletion's question and OK to the refusal, which is therefore the second
    // message; the validation takes place between the two.
    script.answer(ui::vbYes).answer(ui::vbOK);
    tab.cmdDeleteVitalSign->click();
    EXPECT_EQ(script.messages().value(1), refusal);
    EXPECT_EQ(entries(), 1);
    // The login is unchanged; the author's signature alone makes the deletion go through.
    signAs(QStringLiteral("10005"));
    script.answer(ui::vbYes);
    tab.cmdDeleteVitalSign->click();
    EXPECT_EQ(entries(), 0);
    // The current user is held by the program, not by the fixture, and would otherwise stay logged
    // in after this test.
    modStart::SetCurrentUser(nullptr);
}

TEST_F(VitalSignsTest, PrintHandsTheReportThePatientsEightValues)
{
    QString file;
    QVariantList values;
    // The report is inspected while its viewer is open. The handler writes into file and values by
    // reference, which is sound because the viewer opens and closes within the click below.
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
        file = modStart::Report->requestedPath();
        for (const auto &parameter : modStart::Report->definition().parameters)
            values << modStart::Report->parameterValue(parameter.name);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Vital Signs"));
    });
    tab.cmdPrintVitalSigns->click();
    EXPECT_TRUE(file.endsWith(QStringLiteral("\\Reports\\Vital Signs.rpt")));
    // The values stand in the order of the report definition's parameters, so the comparison
    // covers both the content and the place of each; the same number is expected in two of them.
    EXPECT_EQ(values, (QVariantList{QStringLiteral("2610439"), QStringLiteral("DRUMMOND, ALASTAIR IAN"),
                                    QStringLiteral("11/23/2026 12:36:00 PM"), QStringLiteral("2610439"),
                                    QStringLiteral("00334801"), QStringLiteral("409"), QStringLiteral("M"),
                                    QStringLiteral("48 Y")}));
}

} // namespace

// Measures the drawn widths, not the text of the cells: in a window 1000 wide each visible column
// must have room for its heading and for the first entry's value.
TEST_F(VitalSignsTest, TheListReadsWholeOnALaptopScreen)
{
    storedEntry(QStringLiteral("10231"));
    tab.resize(1000, 520);
    tab.Get_VitalSigns();
    // Resizing and filling leave layout events in the queue; they are delivered here so that the
    // widths read below are the final ones.
    QCoreApplication::sendPostedEvents();
    const ui::FlexGrid &grid = *tab.mshflexProcessed;
    // If row 1 were empty, its texts would have no width and the comparison below would pass
    // without showing anything.
    ASSERT_EQ(grid.TextMatrix(1, 1), QStringLiteral("12/12/2026 08:30:00 AM"));
    const QTableView &view = *grid.view();
    // Cells and headings may use different fonts, so each is measured with its own.
    const QFontMetrics cells(view.font());
    const QFontMetrics headers(view.horizontalHeader()->font());
    for (int col = 1; col < grid.Cols(); ++col) {
        // A hidden column or one of no width is not meant to be read and would fail the comparison
        // for certain.
        if (view.isColumnHidden(col) || view.columnWidth(col) == 0)
            continue;
        // The heading is trimmed, as blanks around it need no room. For the cell the column must
        // be wider than the text, not just as wide.
        EXPECT_GE(view.columnWidth(col), headers.horizontalAdvance(grid.TextMatrix(0, col).trimmed())) << "header of column " << col;
        EXPECT_GT(view.columnWidth(col), cells.horizontalAdvance(grid.TextMatrix(1, col)))
            << "column " << col << ": " << grid.TextMatrix(1, col).toStdString();
    }
}

namespace {

// The tab chosen again and Refresh empty the entry panel: measures typed
// and not saved are asked about first; No keeps them, Yes reloads. The
// workspace asks the same guard before the patient goes.
TEST_F(VitalSignsTest, AReloadAsksBeforeATypedEntryGoes)
{
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    // Shown stands for the tab being chosen again. With empty boxes it must pass without a
    // question, as no answer is queued for one.
    tab.Shown();
    EXPECT_TRUE(script.messages().isEmpty()) << "nothing typed, nothing asked";
    tab.txtTemperature->setText(QStringLiteral("37.8"));
    EXPECT_TRUE(tab.leaveGuard->hasUnsavedWork());

    // Two answers for two ways of reloading, Shown and Refresh; the same question is expected once
    // from each.
    script.answer(ui::vbNo).answer(ui::vbNo);
    tab.Shown();
    tab.cmdVitalExit[1]->click();
    EXPECT_EQ(tab.txtTemperature->text(), QStringLiteral("37.8"));
    EXPECT_EQ(script.messages(), (QStringList{question, question}));

    script.answer(ui::vbYes);
    tab.cmdVitalExit[1]->click();
    EXPECT_TRUE(tab.txtTemperature->text().isEmpty());
    // Emptying the boxes also has to settle the guard; otherwise it would ask again about work
    // that no longer exists.
    EXPECT_FALSE(tab.leaveGuard->hasUnsavedWork());
}

// Edit and Delete of a listed entry would replace or empty new vital signs
// typed and not saved; Cancel of an edit drops the correction. Each asks
// over typing only, Enter and No keep it, Yes lets the step go on.
TEST_F(VitalSignsTest, EditDeleteAndCancelAskBeforeTypedVitalsGo)
{
    nursingFlag("AllowEditDeleteVitalSigns", true);
    const QString replaced = QStringLiteral("The vital signs entered and not saved will be replaced by the chosen entry. "
                                            "Do you want to continue?");
    const QString cleared = QStringLiteral("The vital signs entered and not saved will be cleared. Do you want to continue?");
    const QString cancelEdit = QStringLiteral("Are you sure you want to cancel editing this patient's vital signs?");
    // Brings the tab into the state a step starts from: one listed entry, chosen, and opened for
    // correction if asked. The entry is stored again when missing, because the Delete step really
    // removes it.
    const auto onListedEntry = [this](const std::function<void(VitalSignsTab &)> &step, bool editing) {
        if (entries() == 0)
            storedEntry(QStringLiteral("10457"));
        tab.Get_VitalSigns();
        tab.mshflexProcessed->setRow(1);
        if (editing)
            tab.cmdEditVitalSigns->click();
        step(tab);
        // Lives until the lambda ends and so covers the reload below, which empties the panel for
        // the next step over whatever the last one left typed.
        const ui::LeaveGuard::Unasked unasked;
        tab.Get_VitalSigns();
    };

    // Describes new vital signs to the shared check: how to reach the state, how to type, and how
    // to tell that the typing is still there. 37.8 differs from the stored 37.2, so a replaced
    // temperature cannot pass for a kept one.
    const testsupport::LeaveCase<VitalSignsTab> newVitals{
        .open = [&](const std::function<void(VitalSignsTab &)> &step) { onListedEntry(step, false); },
        .type =
            [&](VitalSignsTab &) {
                fill(QStringLiteral("130"), QStringLiteral("85"), QStringLiteral("37.8"), QStringLiteral("92"),
                     QStringLiteral("20"), QStringLiteral("96"), 3);
            },
        .typingKept = [](VitalSignsTab &form) { return form.txtTemperature->text() == QLatin1String("37.8"); },
        .question = ui::unsavedEntryQuestion(),
    };
    // Delete has two questions over typed vitals: first whether they may be cleared, then its own
    // about the entry. The last function queues Yes for that second one. With nothing typed only
    // the second comes up, and it is answered No.
    testsupport::expectEveryStepAsksOverTypedWork<VitalSignsTab>(
        script, newVitals,
        {{"Edit", [](VitalSignsTab &form) { form.cmdEditVitalSigns->click(); }, replaced},
         {"Delete",
          [this](VitalSignsTab &form) {
              // Untouched, the deletion's own question is the only one: it
              // is refused.
              if (!form.leaveGuard->hasUnsavedWork())
                  script.answer(ui::vbNo);
              form.cmdDeleteVitalSign->click();
          },
          cleared, {}, [this](VitalSignsTab &) { script.answer(ui::vbYes); }}});

    // The same check for an opened entry. Its boxes are already filled from the stored row, so
    // only the change to 38.4 counts as typing.
    const testsupport::LeaveCase<VitalSignsTab> correction{
        .open = [&](const std::function<void(VitalSignsTab &)> &step) { onListedEntry(step, true); },
        .type = [](VitalSignsTab &form) { form.txtTemperature->setText(QStringLiteral("38.4")); },
        .typingKept = [](VitalSignsTab &form) { return form.txtTemperature->text() == QLatin1String("38.4"); },
        .question = ui::unsavedEntryQuestion(),
    };
    testsupport::expectEveryStepAsksOverTypedWork<VitalSignsTab>(
        script, correction,
        {{"Cancel", [](VitalSignsTab &form) { form.cmdCancelEditVitalSigns->click(); }, cancelEdit}});
    // No answer is left over, so each question that was prepared for was really asked.
    EXPECT_EQ(script.pending(), 0);
}

// What No keeps is what Save writes: new vital signs kept over Edit go in
// as a new entry beside the listed one; a correction kept over Cancel goes
// into the entry being corrected.
TEST_F(VitalSignsTest, TypingKeptAtEditOrCancelIsWhatSaveWrites)
{
    nursingFlag("AllowEditDeleteVitalSigns", true);
    const int listed = storedEntry(QStringLiteral("10457"));
    tab.Get_VitalSigns();
    tab.mshflexProcessed->setRow(1);
    fill(QStringLiteral("130"), QStringLiteral("85"), QStringLiteral("37.8"), QStringLiteral("92"), QStringLiteral("20"),
         QStringLiteral("96"), 3);
    // Enter is pressed on the message instead of naming an answer, so this also shows that its
    // default button is No.
    script.pressOnBox(Qt::Key_Return);
    tab.cmdEditVitalSigns->click();
    // Edit was not carried out, so no entry is being corrected and the save below has to add one.
    EXPECT_TRUE(tab.EditVitalSignTransNum.isEmpty());
    tab.cmdSaveVitalSign->click();
    EXPECT_EQ(entries(), 2);
    // The listed entry is excluded by its number, which leaves the new one whatever number it was
    // given.
    const db::Recordset added =
        db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ? AND TransNum <> ?"),
                {patient.IdNum, listed});
    ASSERT_EQ(added.recordCount(), 1);
    EXPECT_EQ(added.text(QStringLiteral("BP")), QStringLiteral("130/85"));
    EXPECT_EQ(added.text(QStringLiteral("TEMPERATURE")), QStringLiteral("37.8"));
    // Reads the row afresh at each call, so the same line can be used before and after the
    // correction.
    const auto listedRow = [&] {
        return db.rows(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("TransNum = ?"), {listed});
    };
    EXPECT_EQ(listedRow().text(QStringLiteral("TEMPERATURE")), QStringLiteral("37.2"));

    // The listed entry corrected, Cancel refused by Enter, then saved.
    const int row = tab.mshflexProcessed->TextMatrix(1, 13) == QString::number(listed) ? 1 : 2;
    tab.mshflexProcessed->setRow(row);
    tab.cmdEditVitalSigns->click();
    ASSERT_EQ(tab.EditVitalSignTransNum, QString::number(listed));
    tab.txtTemperature->setText(QStringLiteral("38.4"));
    script.pressOnBox(Qt::Key_Return);
    tab.cmdCancelEditVitalSigns->click();
    // The entry is still open after the refused Cancel; had the number been lost, the save would
    // have added a third entry instead of changing this one.
    EXPECT_EQ(tab.EditVitalSignTransNum, QString::number(listed));
    tab.cmdSaveVitalSign->click();
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(listedRow().text(QStringLiteral("TEMPERATURE")), QStringLiteral("38.4"));
    EXPECT_EQ(script.pending(), 0);
}

} // namespace
