// The station control panel behind the administrator gate: the switches it
// shows and stores, this computer's default station, and what a cancelled
// validation or a failed save leaves behind.

#include "support/FaultAtStatement.h"
#include "support/LeaveWays.h"
#include "support/OpeningFaults.h"
#include "support/StartupFixture.h"
#include "support/Signature.h"

#include "platform/db/StandIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowWork.h"
#include "startup/frmAccessCode.h"
#include "startup/modUserChecks.h"
#include "startup/modStartErrors.h"
#include "station/frmControlPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>

namespace {

/// One switch per frame, with where the save stores it.
struct StoredSwitch
{
    int box;
    const char *table;  ///< the table the switch is stored in ("" for tbNurseSetup)
    const char *column; ///< its column, or its tbNurseSetup field
};

const StoredSwitch oneSwitchPerFrame[] = {
    {2, "PATIENT_DATA..tbHospitalInfo", "IsXRDirectCharging"},         // Direct Charging
    {38, "PATIENT_DATA..tbHospitalInfo", "TakeHomeMeds"},              // Charging/Requests
    {17, "PATIENT_DATA..tbHospitalInfo", "IsAllowClinicalAssessmentWithoutValidation"}, // Assessment
    {56, "STATION..tbNursing_Settings", "DOrderCaseRate"},             // Discharge
    {57, "STATION..tbNursing_Settings", "NoRoomTransfer"},             // Room
    {58, "STATION..tbNursing_Settings", "RequireHtWt"},                // Miscellaneous
    {60, "", "DisableLBCancellation"},                                 // Cancellation
    {0, "PATIENT_DATA..tbHospitalInfo", "IsNursePrint"},               // Printing
    {62, "", "CheckS2LicenseForRegulatedDrugs"},                       // Charging/Requests, last box
};

class ControlPanelTest : public StartupTest
{
protected:
    ControlPanelTest()
    {
        logInDirectly(QStringLiteral("10019"), QStringLiteral("260418"));
        modStart::StationID = QStringLiteral("3MW");
        // Every switch off to start with, so a tick shows only what a test set.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsXRDirectCharging = 0, "
                               "TakeHomeMeds = 0, IsAllowClinicalAssessmentWithoutValidation = 0, "
                               "IsNursePrint = 0"));
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET DOrderCaseRate = 0, "
                               "NoRoomTransfer = 0, RequireHtWt = 0"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field IN ('ShowReprintLab', "
                               "'DisableLBCancellation', 'ORScheduleProcedureFreeTyping', "
                               "'CheckS2LicenseForRegulatedDrugs')"));
    }

    /// The stored value of a switch: "1", "0", or "" when nothing is stored.
    QString stored(const StoredSwitch &entry)
    {
        if (QByteArray(entry.table).isEmpty()) {
            const db::Recordset rows =
                db.rows(QStringLiteral("STATION..tbNurseSetup"), QStringLiteral("Field = ?"), {QString::fromLatin1(entry.column)});
            return rows.isEmpty() ? QString() : rows.text(QStringLiteral("value"));
        }
        return db.rows(QString::fromLatin1(entry.table)).text(QString::fromLatin1(entry.column));
    }

    void setStored(const StoredSwitch &entry, bool on)
    {
        const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
        if (QByteArray(entry.table).isEmpty())
            db.insert(QStringLiteral("STATION..tbNurseSetup"),
                      QVariantMap{{QStringLiteral("Field"), QString::fromLatin1(entry.column)}, {QStringLiteral("value"), value},
                                  {QStringLiteral("status"), QStringLiteral("1")}});
        else
            db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QString::fromLatin1(entry.table),
                                                               QString::fromLatin1(entry.column)),
                    {value});
    }

    int settingsLogRows()
    {
        return db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'Update Station Settings'"))
            .recordCount();
    }

    /// Opens the panel through the gate and lets `act` work on it.
    void openPanel(const std::function<void(frmControlPanel &)> &act)
    {
        script.onModal(QStringLiteral("frmAccessCode"), [](QDialog &form) {
            auto &gate = static_cast<frmAccessCode &>(form);
            gate.txtAccessCode->setText(QStringLiteral("GLIMWEP"));
            QTest::keyClick(gate.txtAccessCode, Qt::Key_Return);
        });
        script.onModal(QStringLiteral("frmControlPanel"), [&](QDialog &form) { act(static_cast<frmControlPanel &>(form)); });
        frmAccessCode::open(1);
    }

    static void pickStation(frmControlPanel &panel, const QString &name)
    {
        const int index = panel.cboStation[0]->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        panel.cboStation[0]->setCurrentIndex(index);
    }

    ui::DialogScript script;
    QString validatingNurse = QStringLiteral("10019");
    /// Answers the nurse's signature as the case's nurse (none: abandoned).
    testsupport::Signature signature{[this](bool) {
        return testsupport::Signature::signerOf(validatingNurse);
    }};
};

TEST_F(ControlPanelTest, EachSwitchShowsWhatIsStoredAndTheSaveStoresEveryBoxInPlace)
{
    // Half the switches stored on: each ticks its own box and no other.
    for (size_t i = 0; i < std::size(oneSwitchPerFrame); i += 2)
        setStored(oneSwitchPerFrame[i], true);
    openPanel([&](frmControlPanel &panel) {
        EXPECT_EQ(panel.windowTitle(), QStringLiteral("Station - Control Panel"));
        EXPECT_EQ(panel.cmdSave->text(), QStringLiteral("Edit"));
        EXPECT_EQ(panel.cmdExit->text(), QStringLiteral("Close"));
        for (const QGroupBox *frame : panel.Frame)
            EXPECT_FALSE(frame->isEnabled()) << frame->objectName().toStdString();
        for (size_t i = 0; i < std::size(oneSwitchPerFrame); ++i)
            EXPECT_EQ(panel.box(oneSwitchPerFrame[i].box)->isChecked(), i % 2 == 0) << oneSwitchPerFrame[i].column;
        EXPECT_EQ(panel.box(2)->text(), QStringLiteral("XRAY - Direct Charging"));
        EXPECT_EQ(panel.box(19)->text(), QStringLiteral("Allow Nurse Post Charges If Cash Basis "));
        EXPECT_EQ(panel.box(62)->text(), QStringLiteral("Validate S2 License (Regulated Drugs)"));

        // Edit, turn every switch of the table over, save.
        panel.cmdSave->click();
        EXPECT_EQ(panel.cmdSave->text(), QStringLiteral("Save"));
        EXPECT_EQ(panel.cmdExit->text(), QStringLiteral("Cancel"));
        for (const StoredSwitch &entry : oneSwitchPerFrame)
            panel.box(entry.box)->setChecked(!panel.box(entry.box)->isChecked());
        const QStringList sent = panel.BoxValues();
        ASSERT_EQ(sent.size(), frmControlPanel::kBoxes);
        script.answer(ui::vbOK);
        panel.cmdSave->click();
        EXPECT_EQ(panel.cmdSave->text(), QStringLiteral("Edit"));
        EXPECT_EQ(panel.cmdExit->text(), QStringLiteral("Close"));
        // The reload shows what was stored: the boxes as they were sent.
        EXPECT_EQ(panel.BoxValues(), sent);
        panel.cmdExit->click();
    });
    for (size_t i = 0; i < std::size(oneSwitchPerFrame); ++i)
        EXPECT_EQ(stored(oneSwitchPerFrame[i]), i % 2 == 0 ? QStringLiteral("0") : QStringLiteral("1"))
            << oneSwitchPerFrame[i].column;
    EXPECT_EQ(settingsLogRows(), 1);
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'Update Station Settings'"))
                  .text(QStringLiteral("UserID")),
              QStringLiteral("10019"));
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown().last().text, QStringLiteral("Some changes may take in effect only after restarting the program."));
    // The globals were reloaded at once.
    EXPECT_TRUE(modStart::TakeHomeMeds);
    EXPECT_FALSE(modStart::IsXRDirectCharging);
}

TEST_F(ControlPanelTest, TheHospitalsCodeTicksEditVitalSignsDateTime)
{
    for (const auto &clientTicked : {std::pair{"HALCRET", true}, std::pair{"ZORV", false}}) {
        const char *client = clientTicked.first;
        const bool ticked = clientTicked.second;
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = ?"),
                {QString::fromLatin1(client)});
        openPanel([&](frmControlPanel &panel) {
            EXPECT_EQ(panel.box(40)->text(), QStringLiteral("Edit Vital Signs Date/Time"));
            EXPECT_EQ(panel.box(40)->isChecked(), ticked) << client;
            panel.cmdExit->click();
        });
    }
}

TEST_F(ControlPanelTest, TheDefaultStationIsWrittenOnlyAsAPairFromTheList)
{
    struct Case
    {
        const char *what;
        std::function<void(frmControlPanel &)> choose;
        QString id, name;
    };
    const Case cases[] = {
        {"not visited: the stored pair stays", [](frmControlPanel &) {}, QStringLiteral("4SW"), QStringLiteral("SURGICAL WARD - 4TH FLOOR")},
        {"visited, nothing picked", [](frmControlPanel &panel) { panel.SSTab1->setTab(1); }, QStringLiteral("4SW"),
         QStringLiteral("SURGICAL WARD - 4TH FLOOR")},
        {"picked from the list",
         [](frmControlPanel &panel) {
             panel.SSTab1->setTab(1);
             pickStation(panel, QStringLiteral("MEDICAL WARD - 3RD FLOOR"));
         },
         QStringLiteral("3MW"), QStringLiteral("MEDICAL WARD - 3RD FLOOR")},
        {"cleared", [](frmControlPanel &panel) { panel.cmdClear->click(); }, QString(), QString()},
        {"picked, then the tab left and shown again",
         [](frmControlPanel &panel) {
             panel.SSTab1->setTab(1);
             pickStation(panel, QStringLiteral("MEDICAL WARD - 3RD FLOOR"));
             panel.SSTab1->setTab(0);
             panel.SSTab1->setTab(1);
         },
         QStringLiteral("4SW"), QStringLiteral("SURGICAL WARD - 4TH FLOOR")},
    };
    for (const Case &c : cases) {
        sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("4SW"));
        sys::SaveSetting(QStringLiteral("DefaultStation"), QStringLiteral("SURGICAL WARD - 4TH FLOOR"));
        openPanel([&](frmControlPanel &panel) {
            EXPECT_EQ(panel.cboStation[0]->currentText(), QStringLiteral("SURGICAL WARD - 4TH FLOOR")) << c.what;
            panel.cmdSave->click();
            c.choose(panel);
            script.answer(ui::vbOK);
            panel.cmdSave->click();
            panel.cmdExit->click();
        });
        EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStationID")), c.id) << c.what;
        EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStation")), c.name) << c.what;
    }
}

TEST_F(ControlPanelTest, TheStationCanOnlyBePickedNotTypedAndOnlyWhileEditing)
{
    sys::SaveSetting(QStringLiteral("DefaultStation"), QStringLiteral("SURGICAL WARD - 4TH FLOOR"));
    openPanel([&](frmControlPanel &panel) {
        panel.SSTab1->setTab(1);
        EXPECT_FALSE(panel.cboStation[0]->isEnabled());
        EXPECT_FALSE(panel.cmdClear->isEnabled());
        panel.cmdSave->click();
        EXPECT_TRUE(panel.cboStation[0]->isEnabled());
        EXPECT_GT(panel.cboStation[0]->count(), 1);
        EXPECT_EQ(panel.cboStation[0]->count(), panel.cboStation[1]->count());
        QTest::keyClicks(panel.cboStation[0], QStringLiteral("XYZ"));
        QTest::keyClick(panel.cboStation[0], Qt::Key_Down);
        EXPECT_EQ(panel.cboStation[0]->currentText(), QStringLiteral("SURGICAL WARD - 4TH FLOOR"));
        EXPECT_EQ(panel.cboStation[0]->currentIndex(), -1);
        // Nothing changed: Cancel asks nothing.
        panel.cmdExit->click();
        EXPECT_EQ(panel.cmdExit->text(), QStringLiteral("Close"));
        panel.cmdExit->click();
    });
}

TEST_F(ControlPanelTest, ACancelledValidationOrCancelWritesNothing)
{
    validatingNurse.clear();
    sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("4SW"));
    sys::SaveSetting(QStringLiteral("DefaultStation"), QStringLiteral("SURGICAL WARD - 4TH FLOOR"));
    openPanel([&](frmControlPanel &panel) {
        panel.cmdSave->click();
        panel.box(38)->setChecked(true);
        panel.cmdClear->click();
        panel.cmdSave->click(); // the validation is abandoned
        EXPECT_EQ(panel.cmdSave->text(), QStringLiteral("Edit"));
        // The tick stays on screen until the settings are read again.
        EXPECT_TRUE(panel.box(38)->isChecked());

        // Cancel answered No keeps the ticks; Yes reads them again.
        panel.cmdSave->click();
        panel.box(58)->setChecked(true);
        script.answer(ui::vbNo);
        panel.cmdExit->click();
        EXPECT_TRUE(panel.box(58)->isChecked());
        EXPECT_EQ(panel.cmdExit->text(), QStringLiteral("Cancel"));
        script.answer(ui::vbYes);
        panel.cmdExit->click();
        EXPECT_FALSE(panel.box(58)->isChecked());
        EXPECT_FALSE(panel.box(38)->isChecked());
        EXPECT_EQ(panel.cmdExit->text(), QStringLiteral("Close"));
        panel.cmdExit->click();
    });
    ASSERT_GE(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[script.shown().size() - 2].text,
              QStringLiteral("Changes made will not be saved.\r\n\r\nAre you sure to cancel changes?"));
    EXPECT_EQ(settingsLogRows(), 0);
    EXPECT_EQ(stored({38, "PATIENT_DATA..tbHospitalInfo", "TakeHomeMeds"}), QStringLiteral("0"));
    EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStationID")), QStringLiteral("4SW"));
}

// The window's X while editing asks before changed settings go, as Cancel
// does: No keeps the panel and the ticks, Yes closes it; unchanged, or
// only viewing, it closes without a word.
TEST_F(ControlPanelTest, TheWindowsXAsksOnlyWhileChangedSettingsWouldBeLost)
{
    const QString question = QStringLiteral("Changes made will not be saved.\r\n\r\nAre you sure to cancel changes?");
    bool keptAfterNo = false, closedAfterYes = false;
    openPanel([&](frmControlPanel &panel) {
        panel.cmdSave->click();
        panel.box(58)->setChecked(!panel.box(58)->isChecked());
        const bool ticked = panel.box(58)->isChecked();
        script.answer(ui::vbNo);
        panel.close();
        keptAfterNo = panel.isVisible() && panel.box(58)->isChecked() == ticked;
        script.answer(ui::vbYes);
        panel.close();
        closedAfterYes = !panel.isVisible();
    });
    EXPECT_TRUE(keptAfterNo);
    EXPECT_TRUE(closedAfterYes);
    EXPECT_EQ(script.messages().mid(script.messages().size() - 2), (QStringList{question, question}));
    EXPECT_EQ(settingsLogRows(), 0);

    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        script.clearShown();
        bool closed = false;
        openPanel([&](frmControlPanel &panel) {
            if (editing)
                panel.cmdSave->click();
            panel.close();
            closed = !panel.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(script.messages().contains(question));
    }
}

// Cancel while editing, and Escape, its key, ask the panel's question only
// over changed settings, Enter and No keeping them; what Enter kept is
// what Save stores.
TEST_F(ControlPanelTest, CancelAsksOverChangedSettingsAndEnterKeepsThem)
{
    const StoredSwitch requireHtWt{58, "STATION..tbNursing_Settings", "RequireHtWt"};
    const testsupport::LeaveCase<frmControlPanel> editing{
        .open =
            [&](const std::function<void(frmControlPanel &)> &step) {
                openPanel([&](frmControlPanel &panel) {
                    panel.cmdSave->click();
                    step(panel);
                    testsupport::closeUnasked(panel);
                });
            },
        .type = [](frmControlPanel &panel) { panel.box(58)->setChecked(true); },
        .typingKept =
            [](frmControlPanel &panel) {
                return panel.box(58)->isChecked() && panel.cmdExit->text() == QLatin1String("Cancel");
            },
        .question = QStringLiteral("Changes made will not be saved.\r\n\r\nAre you sure to cancel changes?"),
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmControlPanel>(
        script, editing,
        {{"Cancel", [](frmControlPanel &panel) { panel.cmdExit->click(); }, editing.question},
         {"Escape", [](frmControlPanel &panel) { QTest::keyClick(&panel, Qt::Key_Escape); }, editing.question}});

    openPanel([&](frmControlPanel &panel) {
        panel.cmdSave->click();
        panel.box(58)->setChecked(true);
        script.pressOnBox(Qt::Key_Return);
        panel.cmdExit->click();
        script.answer(ui::vbOK);
        panel.cmdSave->click();
        EXPECT_EQ(panel.cmdExit->text(), QStringLiteral("Close"));
        panel.cmdExit->click();
    });
    EXPECT_EQ(stored(requireHtWt), QStringLiteral("1"));
    EXPECT_EQ(settingsLogRows(), 1);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(ControlPanelTest, AFailedSaveLeavesNoLogOfItAndClosesThePanel)
{
    db::registerStandInProcedureSql(QStringLiteral("PATIENT_DATA..UpdateHospitalInfo"),
                                 QStringLiteral("SELECT * FROM \"PATIENT_DATA.tbNoSuchTable\""));
    openPanel([&](frmControlPanel &panel) {
        panel.cmdSave->click();
        panel.box(38)->setChecked(true);
        script.answer(ui::vbOK);
        panel.cmdSave->click();
    });
    db::unregisterStandInProcedure(QStringLiteral("PATIENT_DATA..UpdateHospitalInfo"));
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_TRUE(script.shown().last().text.endsWith(QStringLiteral("Please notify your IT department.")))
        << script.shown().last().text.toStdString();
    EXPECT_EQ(settingsLogRows(), 0);
    EXPECT_FALSE(ui::isLoaded<frmControlPanel>());
}

// The panel's Save writes every switch of the hospital back. A read of them
// the database does not answer, at the opening or at Cancel's read again,
// leaves Edit and Save shut: never every switch stored as off.
TEST_F(ControlPanelTest, SwitchesTheDatabaseDidNotGiveAreNeverSavedBack)
{
    const StoredSwitch takeHome{38, "PATIENT_DATA..tbHospitalInfo", "TakeHomeMeds"};
    setStored(takeHome, true);
    script.answerAsNurse({}); // the faults' words and the window's, with Enter
    {
        testsupport::FaultAtStatement busy(db.connection(), QStringLiteral("tbHospitalInfo"), db::FaultKind::LockTimeout, 100);
        openPanel([&](frmControlPanel &panel) {
            EXPECT_FALSE(panel.cmdSave->isEnabled());
            panel.cmdSave->click();
            EXPECT_EQ(panel.cmdSave->text(), QStringLiteral("Edit"));
            panel.cmdExit->click();
        });
    }
    ASSERT_GE(script.messages().size(), 2);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The database is busy"))) << script.messages()[0].toStdString();
    EXPECT_EQ(script.messages()[1], ui::notReadWholeText());

    openPanel([&](frmControlPanel &panel) {
        ASSERT_TRUE(panel.cmdSave->isEnabled());
        EXPECT_TRUE(panel.box(38)->isChecked());
        panel.cmdSave->click();
        panel.box(58)->setChecked(true);
        {
            testsupport::FaultAtStatement busy(db.connection(), QStringLiteral("tbHospitalInfo"), db::FaultKind::LockTimeout,
                                               100);
            script.answer(ui::vbYes);
            panel.cmdExit->click();
        }
        // The ticks stay as they stood; nothing of them can be saved.
        EXPECT_TRUE(panel.box(38)->isChecked());
        EXPECT_FALSE(panel.cmdSave->isEnabled());
        panel.cmdExit->click();
    });
    EXPECT_EQ(settingsLogRows(), 0);
    EXPECT_EQ(stored(takeHome), QStringLiteral("1"));
    EXPECT_EQ(stored({58, "STATION..tbNursing_Settings", "RequireHtWt"}), QStringLiteral("0"));
}

// Every fault at every statement of the panel's opening, then her Edit and
// Save: no stored switch is ever written back as off.
TEST_F(ControlPanelTest, EachFaultAtEachStatementOfTheOpeningLosesNoStoredSwitch)
{
    modStart::InstallErrorReporter();
    for (const StoredSwitch &entry : oneSwitchPerFrame)
        setStored(entry, true);
    frmControlPanel *open = nullptr;
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("Station control panel");
    kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
        nurse.onModal(QStringLiteral("frmControlPanel"), [&](QDialog &form) {
            open = &static_cast<frmControlPanel &>(form);
            inside();
            if (ui::isLoaded<frmControlPanel>()) {
                const ui::LeaveGuard::Unasked unasked;
                form.close();
            }
        });
        ui::showModal(ui::form<frmControlPanel>());
        ui::unload<frmControlPanel>();
        open = nullptr;
    };
    kind.saveOpen = [&] { return open->cmdSave->isEnabled(); };
    kind.clickSave = [&] {
        open->cmdSave->click(); // Edit
        if (open->cmdSave->text() == QStringLiteral("Save"))
            open->cmdSave->click();
    };
    kind.stored = [&] {
        QStringList switches;
        for (const StoredSwitch &entry : oneSwitchPerFrame)
            switches << QStringLiteral("%1=%2").arg(QLatin1String(entry.column), stored(entry));
        return switches;
    };
    kind.written = [&] { return settingsLogRows(); };
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace
