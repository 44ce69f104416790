#include "support/LoginFixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

using namespace modStart;

namespace {

const QString notify = QStringLiteral("\r\n\r\nPlease notify your IT department.");

class ErrorLogTest : public LoginTest
{
protected:
    ErrorLogTest()
    {
        addNurse(QStringLiteral("N1001"), QStringLiteral("ROSE"), QStringLiteral("2F"));
        user.adoptConnection(db.connection());
        user.PasswordDeptCode = QStringLiteral("16");
        EXPECT_TRUE(user.login(QStringLiteral("N1001"), QStringLiteral("ROSE")));
        CurrentUser = &user;
    }

    void saveErrLog(bool on)
    {
        db.exec(QStringLiteral("delete from STATION..tbNurseSetup"));
        setting(QStringLiteral("NurseSaveErrLog"), on ? QStringLiteral("1") : QStringLiteral("0"));
        Parameters().LoadParameters();
    }

    clscurrentuser user;
};

TEST_F(ErrorLogTest, ShowsTheCommonBoxAndLogsOnlyWhenAsked)
{
    saveErrLog(false);
    ui::DialogScript script;
    script.answer(ui::vbOK);
    ShowError(QStringLiteral("Invalid column name 'RoomID'."));

    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("Invalid column name 'RoomID'.\r\n\r\nPlease notify your IT department."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog")), 0);
}

TEST_F(ErrorLogTest, LogRowCarriesTheTextUserAndSource)
{
    saveErrLog(true);
    ui::DialogScript script;
    script.answer(ui::vbOK).answer(ui::vbOK);
    ShowError(QStringLiteral("Patient's room isn't free."), QStringLiteral("\\Reports\\KARDEX.rpt"), QStringLiteral("  "));
    ShowError(db::DbError(QStringLiteral("Timeout expired")), {}, QStringLiteral("N2002"));
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Patient's room isn't free.") + notify,
                                              QStringLiteral("Timeout expired") + notify}));

    db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseErrLog"));
    ASSERT_EQ(rows.recordCount(), 2);
    rows.moveFirst();
    EXPECT_EQ(rows.text(QStringLiteral("ModuleName")), QStringLiteral("Corvella"));
    EXPECT_EQ(rows.text(QStringLiteral("UserID")), QStringLiteral("N1001")); // blank: the logged-in nurse
    EXPECT_EQ(rows.text(QStringLiteral("ErrMessage")), QStringLiteral("Patient's room isn't free."));
    EXPECT_EQ(rows.text(QStringLiteral("ErrSource")), QStringLiteral("\\Reports\\KARDEX.rpt"));
    EXPECT_FALSE(rows.text(QStringLiteral("HostName")).isEmpty());
    EXPECT_FALSE(rows.field(QStringLiteral("Transdate")).isNull());
    rows.moveNext();
    EXPECT_EQ(rows.text(QStringLiteral("UserID")), QStringLiteral("N2002"));
    EXPECT_EQ(rows.text(QStringLiteral("ErrMessage")), QStringLiteral("Timeout expired"));
    EXPECT_EQ(rows.text(QStringLiteral("ErrSource")), QString());
}

TEST_F(ErrorLogTest, LogRowWrittenAfterARolledBackSaveSurvives)
{
    saveErrLog(true);
    ui::DialogScript script;
    script.answer(ui::vbOK);
    {
        db::Transaction save(db.connection());
        WriteStationLogWithSave(QStringLiteral("0001234"), QStringLiteral("Reset doctors"), QStringLiteral("N1001"),
                        QStringLiteral("2F"));
        save.rollback();
        ShowError(QStringLiteral("Save failed."));
    }
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Save failed.") + notify});
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs")), 0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog"), QStringLiteral("ErrMessage = ?"),
                       {QStringLiteral("Save failed.")}),
              1);
}

TEST_F(ErrorLogTest, LostLogRowDoesNotRaiseASecondError)
{
    saveErrLog(true);
    db.exec(QStringLiteral("drop table STATION..tbNurseErrLog"));
    ui::DialogScript script;
    script.answer(ui::vbOK);
    EXPECT_NO_THROW(ShowError(QStringLiteral("Connection lost.")));
    // The nurse sees the one error she met, not one about the log.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Connection lost.") + notify});
}

TEST_F(ErrorLogTest, StationLogKeepsQuotesAndNeverComplains)
{
    ui::DialogScript script; // no box may appear
    WriteStationLog(QStringLiteral("0001234"), QStringLiteral("UPDATE PRECAUTION: 4 (patient's request)"),
                    QStringLiteral("N1001"), QStringLiteral("2F"));
    db::Recordset rows = db.rows(QStringLiteral("STATION..tbStationLogs"));
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text(QStringLiteral("Idnum")), QStringLiteral("0001234"));
    EXPECT_EQ(rows.text(QStringLiteral("Remarks")), QStringLiteral("UPDATE PRECAUTION: 4 (patient's request)"));
    EXPECT_EQ(rows.text(QStringLiteral("UserID")), QStringLiteral("N1001"));
    EXPECT_EQ(rows.text(QStringLiteral("StationID")), QStringLiteral("2F"));
    EXPECT_FALSE(rows.text(QStringLiteral("Hostname")).isEmpty());
    EXPECT_FALSE(rows.field(QStringLiteral("Transdate")).isNull());

    db.exec(QStringLiteral("drop table STATION..tbStationLogs"));
    EXPECT_NO_THROW(WriteStationLog(QStringLiteral("0001234"), QStringLiteral("PX ACKNOWLEDGED"),
                                    QStringLiteral("N1001"), QStringLiteral("2F")));
    EXPECT_TRUE(script.shown().isEmpty());
    // The kind that belongs to a save says so, for its transaction to take the change back.
    EXPECT_THROW(WriteStationLogWithSave(QStringLiteral("0001234"), QStringLiteral("PX ACKNOWLEDGED"),
                                         QStringLiteral("N1001"), QStringLiteral("2F")),
                 db::DbError);
}

} // namespace
