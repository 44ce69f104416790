// The administrator's windows whose Save writes back over what they read
// (the station control panel's switches, a nurse's user rights) against
// another station's change between her opening and her Save: she is told,
// what she ticked stays on the screen, nothing of hers is written and nothing
// is logged; nobody else writing, her Save goes through.

#include "support/FaultSeam.h"
#include "support/Signature.h"
#include "support/StartupFixture.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "startup/frmAccessCode.h"
#include "startup/frmUserRights.h"
#include "station/frmControlPanel.h"

#include <QCheckBox>
#include <QTest>

namespace {

const QString kShowNow = QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it.");

class StationTwoStationsTest : public StartupTest
{
protected:
    StationTwoStationsTest() : StartupTest(true, true)
    {
        logInDirectly(QStringLiteral("10019"), QStringLiteral("260418"));
        modStart::StationID = QStringLiteral("3MW");
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsXRDirectCharging = 0, TakeHomeMeds = 0"));
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RequireHtWt = 0"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'DisableLBCancellation'"));
        other.open(db::ConnectionSettings::sqlite(db.filePath()));
    }

    /// Opens the panel through the gate, in Edit, and lets `act` work on it.
    void openPanel(const std::function<void(frmControlPanel &)> &act)
    {
        script.onModal(QStringLiteral("frmAccessCode"), [](QDialog &form) {
            auto &gate = static_cast<frmAccessCode &>(form);
            gate.txtAccessCode->setText(QStringLiteral("GLIMWEP"));
            QTest::keyClick(gate.txtAccessCode, Qt::Key_Return);
        });
        script.onModal(QStringLiteral("frmControlPanel"), [&](QDialog &form) {
            auto &panel = static_cast<frmControlPanel &>(form);
            panel.cmdSave->click(); // Edit
            act(panel);
            ui::Forms::Unload(&panel);
        });
        frmAccessCode::open(1);
    }

    /// Opens the rights editor on nurse 10562's rights.
    frmUserRights &openRights()
    {
        frmUserRights &editor = ui::form<frmUserRights>();
        editor.show();
        editor.txtEmployeeID->setText(QStringLiteral("10562"));
        QTest::keyClick(editor.txtEmployeeID, Qt::Key_Return);
        editor.grdUsers->setRow(1);
        QTest::keyClick(editor.grdUsers->view(), Qt::Key_Return);
        return editor;
    }

    static int itemOf(const frmUserRights &editor, const QString &code)
    {
        for (int i = 0; i < editor.lstRights->ListCount(); ++i) {
            if (frmUserRights::rightCode(editor.lstRights->List(i)) == code)
                return i;
        }
        return -1;
    }

    QString stored(const QString &question)
    {
        const db::Recordset rows = db.connection().query(question);
        return rows.eof() ? QString() : rows.field(0).toString();
    }

    int logLines(const QString &remarks)
    {
        return db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = ?"), {remarks});
    }

    ui::DialogScript script;
    testsupport::Signature signature{[](bool) { return testsupport::Signature::signerOf(QStringLiteral("10019")); }};
    db::Connection other;
};

// The panel's three kinds of rows: a hospital switch, a nursing switch and a
// named setting, each changed at another station while she edits, and a row
// where nobody else wrote.
TEST_F(StationTwoStationsTest, ASaveOverWhatAnotherStationChangedIsRefusedAndHerEntriesKept)
{
    const QString hospital = QStringLiteral("SELECT TakeHomeMeds FROM PATIENT_DATA..tbHospitalInfo");
    const QString xray = QStringLiteral("SELECT IsXRDirectCharging FROM PATIENT_DATA..tbHospitalInfo");
    struct Case
    {
        const char *name;
        const char *otherWrites; ///< "" when nobody else writes
        const char *told;        ///< the subject she is told changed, "" when saved
        const char *storedNow;   ///< what she is told is stored now of what changed
        QString storedAfter;     ///< TakeHomeMeds as stored after her Save
    };
    const Case cases[] = {
        {"a hospital switch", "UPDATE PATIENT_DATA..tbHospitalInfo SET TakeHomeMeds = 1", "The control panel's hospital section",
         "TakeHomeMeds: 1", QStringLiteral("1")},
        {"a nursing switch", "UPDATE STATION..tbNursing_Settings SET RequireHtWt = 1", "The control panel's nursing section",
         "RequireHtWt: 1", QStringLiteral("0")},
        {"a named setting",
         "INSERT INTO STATION..tbNurseSetup (Field, value, Description, status) VALUES ('DisableLBCancellation', '1', '', '1')",
         "The control panel's section of named settings", "Added: Field: DisableLBCancellation; value: 1; status: 1",
         QStringLiteral("0")},
        {"nobody else wrote", "", "", "", QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsXRDirectCharging = 0, TakeHomeMeds = 0"));
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RequireHtWt = 0"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'DisableLBCancellation'"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        script.clearShown();
        const bool refused = *c.told != 0;
        openPanel([&](frmControlPanel &panel) {
            // Her change: X-ray charged directly.
            panel.box(2)->setChecked(true);
            if (refused)
                other.execute(QString::fromLatin1(c.otherWrites));
            script.answer(refused ? ui::vbNo : ui::vbOK);
            panel.cmdSave->click();
            EXPECT_TRUE(panel.box(2)->isChecked()) << "her tick stays on the screen";
            EXPECT_EQ(panel.cmdSave->text(), refused ? QStringLiteral("Save") : QStringLiteral("Edit"));
            panel.markClean();
        });
        if (refused) {
            ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
            EXPECT_EQ(script.messages().first(),
                      QLatin1String(c.told)
                          + QStringLiteral(" was changed at another station since this window read it. Nothing was saved; "
                                           "your entries are still on the screen.\r\n\r\nStored now:\r\n")
                          + QLatin1String(c.storedNow) + kShowNow);
        } else {
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("Some changes may take in effect only after restarting the program.")});
        }
        EXPECT_EQ(stored(xray), refused ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(stored(hospital), c.storedAfter) << "the other station's switch kept";
        EXPECT_EQ(logLines(QStringLiteral("Update Station Settings")), refused ? 0 : 1);
    }
}

// Another station's switch landing between any two statements of the
// panel's opening is never saved over: the panel's boxes and the rows its
// Save holds are one reading, so her Save carries the switch as she saw it,
// or is refused and tells her.
TEST_F(StationTwoStationsTest, ASwitchSetAnywhereInThePanelsOpeningIsNeverSavedOver)
{
    const QString hospital = QStringLiteral("SELECT TakeHomeMeds FROM PATIENT_DATA..tbHospitalInfo");
    const auto reset = [&] {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsXRDirectCharging = 0, TakeHomeMeds = 0"));
        modStart::LoadHospitalSettings();
    };
    reset();
    int statements = 0;
    {
        db::SentStatements sent(db.connection());
        openPanel([&](frmControlPanel &panel) { panel.markClean(); });
        statements = int(sent.texts().size());
    }
    ASSERT_GT(statements, 0);
    script.answerAsNurse({});
    for (int k = 1; k <= statements; ++k) {
        SCOPED_TRACE(k);
        reset();
        int seen = 0;
        db::setStatementTap(db.connection(), [&](const QString &) {
            if (++seen == k)
                other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET TakeHomeMeds = 1"));
        });
        openPanel([&](frmControlPanel &panel) {
            panel.box(2)->setChecked(true);
            panel.cmdSave->click();
            panel.markClean();
        });
        db::setStatementTap(db.connection(), nullptr);
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(stored(hospital), QStringLiteral("1")) << "the other station's switch kept";
    }
}

// A nurse's rights changed by another administrator while this one ticks:
// refused, her ticks kept, the other's rights stored; Yes to seeing what is
// stored shows them, and her Save then goes over what she now sees.
TEST_F(StationTwoStationsTest, RightsChangedAtAnotherStationAreNotSavedOverUnseen)
{
    struct Case
    {
        const char *name;
        const char *otherWrites;
        QString storedAfter;
    };
    const Case cases[] = {
        {"rights changed", "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1', UpdatedBy = '10231', "
                           "DateUpdated = '2026-12-18 09:15:00' WHERE EmployeeID = '10562'",
         QStringLiteral("|1")},
        {"nobody else wrote", "", QStringLiteral("|1|2|3|6|8|9|10|11|12|16|17|29")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|2|3|6|8|9|10|11|12|16|17' "
                               "WHERE EmployeeID = '10562'"));
        script.clearShown();
        frmUserRights &editor = openRights();
        const int supervisory = itemOf(editor, QStringLiteral("29"));
        ASSERT_GE(supervisory, 0);
        editor.lstRights->setSelected(supervisory, true);
        const bool refused = *c.otherWrites != 0;
        if (refused)
            other.execute(QString::fromLatin1(c.otherWrites));
        script.answer(refused ? ui::vbNo : ui::vbOK);
        editor.cmdSave->click();
        EXPECT_TRUE(editor.lstRights->Selected(supervisory)) << "her tick stays on the screen";
        const QString rights = QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = '10562'");
        EXPECT_EQ(stored(rights), c.storedAfter);
        if (refused) {
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("The nurse's list of user rights was changed at another station since this "
                                                 "window read it (by HARPER, ELLEN, 12/18/2026 9:15 AM). Nothing was saved; "
                                                 "your entries are still on the screen.\r\n\r\nStored now:\r\n"
                                                 "EmployeeRights: |1")
                                  + kShowNow});
            // Yes shows the rights as stored; her Save then goes over them.
            script.clearShown();
            script.answer(ui::vbYes);
            editor.cmdSave->click();
            EXPECT_FALSE(editor.lstRights->Selected(supervisory)) << "the rights as stored now";
            EXPECT_TRUE(editor.lstRights->Selected(itemOf(editor, QStringLiteral("1"))));
            editor.lstRights->setSelected(supervisory, true);
            script.clearShown();
            script.answer(ui::vbOK);
            editor.cmdSave->click();
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("User rights updated.")});
            EXPECT_EQ(stored(rights), QStringLiteral("|1|29"));
        } else {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("User rights updated.")});
        }
        editor.markClean();
        ui::unload<frmUserRights>();
    }
}

// Rights stored with trailing blanks (another program's) are the same
// rights, as the server compares them: they tick their lines, and one
// administrator alone saves them as they were, with no refusal.
TEST_F(StationTwoStationsTest, RightsStoredLooselyTickTheirLinesAndAreSavedOnce)
{
    db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1 |29 ' WHERE EmployeeID = '10562'"));
    script.clearShown();
    frmUserRights &editor = openRights();
    EXPECT_TRUE(editor.lstRights->Selected(itemOf(editor, QStringLiteral("1"))));
    EXPECT_TRUE(editor.lstRights->Selected(itemOf(editor, QStringLiteral("29"))));
    script.answer(ui::vbOK);
    editor.cmdSave->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("User rights updated.")});
    EXPECT_EQ(stored(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = '10562'")),
              QStringLiteral("|1|29"));
    editor.markClean();
    ui::unload<frmUserRights>();
}

} // namespace
