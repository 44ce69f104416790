// Two stations, one patient: what a window read is the condition of what
// its Save writes back. Another station's change between her opening and
// her Save refuses the save inside its transaction, tells her what changed
// and by whom, keeps her typing and offers to show what is stored now; a
// save of hers that went through is what her next Save checks.

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "support/StandInDatabase.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const db::HeldRows kProfile{.subject = QStringLiteral("The patient's profile"),
                            .table = QStringLiteral("STATION..tbProfile"),
                            .columns = {QStringLiteral("Allergy"), QStringLiteral("UserID"), QStringLiteral("StampDate")},
                            .where = QStringLiteral("IDNum = ?"),
                            .values = {QStringLiteral("7")},
                            .who = QStringLiteral("UserID"),
                            .when = QStringLiteral("StampDate")};

/// A profile of one box: its opening reads the allergy, its Save writes it
/// back, as one batch or as a body of statements.
class ProfileForm : public ui::Form
{
public:
    ProfileForm(db::Connection &connection, bool asBatch) : m_connection(connection), m_asBatch(asBatch)
    {
        txtAllergy = new QLineEdit(this);
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        ui::connect(cmdSave, &QPushButton::clicked, this, &ProfileForm::cmdSave_Click);
        m_work.follow({.readAgain = [this] { Load(); }});
    }

    void Load()
    {
        const db::Recordset read = m_work.readAsRead(m_save, db::AsRead(kProfile), m_connection);
        txtAllergy->setText(read.value(0, 0).toString());
    }

    QLineEdit *txtAllergy;
    QPushButton *cmdSave;
    int saved = 0;

    /// The form's save, run inside a caller's save.
    void saveInside(const db::Batch &save)
    {
        if (m_asBatch)
            m_save.run(m_connection, save);
        else
            m_save.run(m_connection, [&] { db::Batch again = save; again.run(); });
    }

private:
    void cmdSave_Click()
    {
        const QString update = QStringLiteral("UPDATE STATION..tbProfile SET Allergy = ?, UserID = '10231', "
                                              "StampDate = '2026-12-18 10:00:00' WHERE IDNum = ?");
        const QVariantList values{txtAllergy->text(), QStringLiteral("7")};
        if (m_asBatch) {
            db::Batch save(m_connection);
            save.add(update, values);
            m_save.run(m_connection, save);
        } else {
            m_save.run(m_connection, [&] { m_connection.execute(update, values); });
        }
        ++saved;
        ui::MsgBox(QStringLiteral("Saved."));
    }

    db::Connection &m_connection;
    bool m_asBatch;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("ProfileForm.cmdSave"));
};

class AsReadTest : public ::testing::TestWithParam<bool>
{
public:
    AsReadTest()
    {
        db::Connection &connection = database.connection();
        connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbProfile\" (IDNum TEXT, Allergy TEXT, UserID TEXT, StampDate TEXT)"));
        {
            const testsupport::TestsOwnRows own;
            connection.execute(QStringLiteral("INSERT INTO STATION..tbProfile VALUES ('7', 'EGGS', '10231', '2026-12-18 08:00:00')"));
        }
        other.open(db::ConnectionSettings::sqlite(database.filePath()));
    }

    QString stored()
    {
        return database.connection()
            .query(QStringLiteral("SELECT Allergy FROM STATION..tbProfile WHERE IDNum = '7'"))
            .value(0, 0)
            .toString();
    }

    /// The other station's nurse stores her own allergy, on her own connection.
    void otherStationStores(const QString &allergy)
    {
        other.execute(QStringLiteral("UPDATE STATION..tbProfile SET Allergy = ?, UserID = '10232', "
                                     "StampDate = '2026-12-18 09:15:00' WHERE IDNum = '7'"),
                      {allergy});
    }

    testsupport::StandInDatabase database{{.onDisk = true}};
    db::Connection other;
};

TEST_P(AsReadTest, AnotherStationsChangeSinceHerOpeningRefusesHerSaveAndKeepsHerTyping)
{
    ProfileForm form(database.connection(), GetParam());
    form.Load();
    form.txtAllergy->setText(QStringLiteral("EGGS, SHRIMPS"));
    otherStationStores(QStringLiteral("PEANUTS"));
    {
        // Enter takes No, the default: her typing stays.
        ui::DialogScript script;
        script.pressOnBox(Qt::Key_Return);
        form.cmdSave->click();
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_EQ(script.messages().first(),
                  QStringLiteral("The patient's profile was changed at another station since this window read it (by 10232, "
                                 "12/18/2026 9:15 AM). Nothing was saved; your entries are still on the screen.\r\n\r\n"
                                 "Stored now:\r\nAllergy: PEANUTS\r\n\r\n"
                                 "Show what is stored now? Your entries on the screen will be replaced by it."));
    }
    EXPECT_EQ(form.saved, 0) << "the click ended at the refusal";
    EXPECT_EQ(stored(), QStringLiteral("PEANUTS"));
    EXPECT_EQ(form.txtAllergy->text(), QStringLiteral("EGGS, SHRIMPS"));
    EXPECT_FALSE(database.connection().inTransaction());
    {
        // Saving again without looking is refused again: nothing goes over
        // the other station's change unasked.
        ui::DialogScript script;
        script.answer(ui::vbYes);
        form.cmdSave->click();
        EXPECT_EQ(script.messages().size(), 1);
    }
    EXPECT_EQ(stored(), QStringLiteral("PEANUTS"));
    EXPECT_EQ(form.txtAllergy->text(), QStringLiteral("PEANUTS")) << "Yes showed what is stored now";
    {
        // Read again, her Save goes; her next Save checks what she stored,
        // not what she first read.
        ui::DialogScript script;
        script.answer(ui::vbOK).answer(ui::vbOK);
        form.txtAllergy->setText(QStringLiteral("PEANUTS, SHRIMPS"));
        form.cmdSave->click();
        form.txtAllergy->setText(QStringLiteral("PEANUTS, SHRIMPS, EGGS"));
        form.cmdSave->click();
        EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Saved."), QStringLiteral("Saved.")}));
    }
    EXPECT_EQ(stored(), QStringLiteral("PEANUTS, SHRIMPS, EGGS"));
    EXPECT_EQ(form.saved, 2);
}

// The check rides in the save's own batch with the read of what it stored:
// a save of one batch is still one round trip.
class AsReadTrips : public AsReadTest
{
    void TestBody() override {}
};

TEST(AsReadTrips, ASaveOfOneBatchThatChecksWhatItsWindowReadIsStillOneTrip)
{
    AsReadTrips fixture;
    db::Connection &connection = fixture.database.connection();
    ProfileForm form(connection, true);
    form.Load();
    form.txtAllergy->setText(QStringLiteral("SHRIMPS"));
    ui::DialogScript script;
    script.answer(ui::vbOK);
    const quint64 before = connection.counters().roundTrips;
    form.cmdSave->click();
    EXPECT_EQ(connection.counters().roundTrips - before, 1u);
    EXPECT_EQ(fixture.stored(), QStringLiteral("SHRIMPS"));
}

// Inside a caller's transaction no box is shown over it: the refusal goes to
// the caller as the database's answer, and nothing of either save stays.
TEST_P(AsReadTest, InsideACallersTransactionTheRefusalGoesToTheCallerWithNoBox)
{
    db::Connection &connection = database.connection();
    ProfileForm form(connection, GetParam());
    form.Load();
    otherStationStores(QStringLiteral("PEANUTS"));
    ui::DialogScript script;
    const ui::WindowWork::Save outer = ui::WindowWork::of(&form)->declareSave(QStringLiteral("ProfileForm.outer"));
    EXPECT_THROW(outer.run(connection,
                           [&] {
                               connection.execute(QStringLiteral("UPDATE STATION..tbProfile SET UserID = 'outer' WHERE IDNum = '7'"));
                               db::Batch save(connection);
                               save.add(QStringLiteral("UPDATE STATION..tbProfile SET Allergy = 'SHRIMPS' WHERE IDNum = '7'"));
                               form.saveInside(save);
                           }),
                 db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(stored(), QStringLiteral("PEANUTS"));
    EXPECT_FALSE(connection.inTransaction());
}

INSTANTIATE_TEST_SUITE_P(BatchOrBody, AsReadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Batch" : "Body"; });

} // namespace
