// A window read whole, or its Save shut: the controls its owner holds while
// a read failed (WindowWork::readsWhole) stay shut over a failed opening
// whatever the window's own steps enable, come back as the window last
// wanted them once it is read whole, and the saves that write back over
// what it read are refused by every path; a form whose Load raised is
// refused its saves by the kit itself.

#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FaultTold.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "support/StandInDatabase.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

/// A form whose Save stores one note; its opening reads through its owner
/// when told to, and its Load raises when told to.
class ListForm : public ui::Form
{
public:
    explicit ListForm(db::Connection &connection) : m_connection(connection)
    {
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        ui::connect(cmdSave, &QPushButton::clicked, this, &ListForm::cmdSave_Click);
        ui::connect(this, &ui::Form::Load, this, [this] {
            if (loadFails)
                throw std::runtime_error("the list could not be read");
            // A load that catches its fault and tells it itself, as the
            // program's common error box does.
            if (loadTellsAFault)
                ui::noteFaultTold();
            if (readsThroughItsOwner)
                work.read([] { throw std::runtime_error("a read of the window"); },
                          [](const std::exception &) { ui::noteFaultTold(); });
        }, QStringLiteral("ListForm.Form_Load"));
    }

    QPushButton *cmdSave;
    bool loadFails = false;
    bool loadTellsAFault = false;
    bool readsThroughItsOwner = false;
    ui::WindowWork work{this};
    const ui::WindowWork::Save save = work.declareSave(QStringLiteral("ListForm.cmdSave"));
    /// A save of the window's that writes nothing its opening read.
    const ui::WindowWork::Save other = work.declareSave(QStringLiteral("ListForm.other"), ui::WindowWork::Doubt::ReadsAgain,
                                                        ui::WindowWork::WritesBack::Apart);

    void cmdSave_Click()
    {
        save.run(m_connection, [&] {
            m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {QStringLiteral("N1")});
        });
    }

private:
    db::Connection &m_connection;
};

class ReadWholeTest : public ::testing::Test
{
protected:
    ReadWholeTest()
    {
        database.connection().execute(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT)"));
        ui::setErrorReporter([this](const QString &, std::exception_ptr) { ++reported; });
    }
    ~ReadWholeTest() override { ui::setErrorReporter(nullptr); }

    int notes()
    {
        return database.connection().query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt();
    }

    testsupport::StandInDatabase database;
    ui::DialogScript script;
    int reported = 0;
};

TEST_F(ReadWholeTest, AFailedReadShutsWhatItHoldsUntilTheWindowIsReadWholeAgain)
{
    ListForm form(database.connection());
    ui::WindowWork *whole = &form.work;
    whole->readsWhole({form.cmdSave});
    QStringList toldFaults;
    const auto tell = [&](const std::exception &error) { toldFaults << QString::fromUtf8(error.what()); };

    whole->opening();
    EXPECT_TRUE(whole->read([] {}, tell));
    EXPECT_TRUE(form.cmdSave->isEnabled());

    // The window shut Save of its own before the failed opening.
    form.cmdSave->setEnabled(false);
    whole->opening();
    script.answer(ui::vbOK);
    EXPECT_FALSE(whole->read([] { throw std::runtime_error("busy"); }, tell));
    // A second failed read of the same opening tells the fault, not the
    // window's words again.
    EXPECT_FALSE(whole->read([] { throw std::runtime_error("busy again"); }, tell));
    EXPECT_EQ(toldFaults, (QStringList{QStringLiteral("busy"), QStringLiteral("busy again")}));
    EXPECT_EQ(script.messages(), QStringList{ui::notReadWholeText()});
    EXPECT_FALSE(whole->readWhole());
    // Whatever the window enables meanwhile stays shut, and is remembered.
    form.cmdSave->setEnabled(true);
    EXPECT_FALSE(form.cmdSave->isEnabled());
    script.answer(ui::vbOK);
    EXPECT_FALSE(whole->allowsSave());

    // Read whole again: Save comes back as the window last asked.
    whole->opening();
    EXPECT_TRUE(whole->read([] {}, tell));
    EXPECT_TRUE(form.cmdSave->isEnabled());
    EXPECT_TRUE(whole->allowsSave());
    EXPECT_EQ(script.messages().size(), 2);
}

TEST_F(ReadWholeTest, TheSaveWatcherRefusesTheSavesOfAWindowNotReadWholeByAnyPath)
{
    ListForm form(database.connection());
    ui::WindowWork *whole = &form.work;
    whole->opening();
    whole->read([] { throw std::runtime_error("busy"); }, {});
    // No control held: nothing is said until a save is asked.
    EXPECT_TRUE(script.messages().isEmpty());
    script.answer(ui::vbOK);
    {
        const ui::ClickUnderWay click(&form);
        EXPECT_THROW(form.cmdSave_Click(), ui::ClickDeclined);
    }
    EXPECT_EQ(script.messages(), QStringList{ui::notReadWholeText()});
    EXPECT_EQ(notes(), 0);

    // A save that writes nothing the opening read goes on.
    {
        const ui::ClickUnderWay click(&form);
        form.other.run(database.connection(), [&] {
            database.connection().execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('N2')"));
        });
    }
    EXPECT_EQ(notes(), 1);
}

TEST_F(ReadWholeTest, AFormWhoseLoadRaisedIsRefusedItsSavesUntilItIsOpenedAgain)
{
    ListForm form(database.connection());
    form.loadFails = true;
    form.load();
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(form.loadedWhole());
    script.answer(ui::vbOK);
    form.cmdSave->click();
    EXPECT_EQ(script.messages(), QStringList{ui::notReadWholeText()});
    EXPECT_EQ(notes(), 0);

    // Closed and loaded again, its Load running through: it saves.
    form.close();
    form.loadFails = false;
    form.load();
    EXPECT_TRUE(form.loadedWhole());
    form.cmdSave->click();
    EXPECT_EQ(notes(), 1);
}

// A Load that catches a fault and tells it itself stopped part way as much
// as one whose fault escaped: its form is refused every save until it is
// opened again. A fault a read through the form's owner told is the
// owner's, which holds its own saves and gives them back when read again.
TEST_F(ReadWholeTest, AFormWhoseLoadToldAFaultItselfIsNotLoadedWhole)
{
    ListForm form(database.connection());
    form.loadTellsAFault = true;
    form.load();
    EXPECT_EQ(reported, 0);
    EXPECT_FALSE(form.loadedWhole());
    script.answer(ui::vbOK);
    form.cmdSave->click();
    EXPECT_EQ(script.messages(), QStringList{ui::notReadWholeText()});
    EXPECT_EQ(notes(), 0);
    form.close();

    ListForm held(database.connection());
    held.readsThroughItsOwner = true;
    held.load();
    EXPECT_TRUE(held.loadedWhole());
    EXPECT_FALSE(held.work.readWhole());
}

} // namespace
