// What a save relies on (the patient still on the ward, no final order sent,
// the doses left) is declared once beside the save and asked at the head of
// every run of it, inside its transaction, under the rows' lock, before any
// write: another station that crossed it since the window opened refuses her
// save in the window's words, nothing written, her typing kept, by whichever
// form the save is sent (a body of statements, one batch, a batch with reads
// at its end, a procedure called as a save).

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Relied.h"
#include "platform/db/StandIn.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "support/FaultAtStatement.h"
#include "support/SaveFaults.h"
#include "support/StandInDatabase.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kPatient = QStringLiteral("4411");
const QString kDischarged = QStringLiteral("This patient was discharged meanwhile.");
const QString kFinalOrder = QStringLiteral("A final discharge order was sent for this patient.");

/// How the form sends its save.
enum class Sent { Body, Batch, ThenRead, Procedure };

const char *nameOf(Sent sent)
{
    switch (sent) {
    case Sent::Body:
        return "Body";
    case Sent::Batch:
        return "Batch";
    case Sent::ThenRead:
        return "ThenRead";
    case Sent::Procedure:
        return "Procedure";
    }
    return "?";
}

/// A dose given from a box: its save writes the dose given and takes it off
/// the doses left, relying on the patient still on the ward, no final
/// discharge order sent, and enough doses left.
class DoseForm : public ui::Form
{
public:
    DoseForm(db::Connection &connection, Sent sent, bool relies = true) : m_connection(connection), m_sent(sent)
    {
        setObjectName(QStringLiteral("DoseForm"));
        txtQuantity = new QLineEdit(this);
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        ui::connect(cmdSave, &QPushButton::clicked, this, &DoseForm::cmdSave_Click);
        guardUnsavedWork({[this] { return QVariant(txtQuantity->text()); }, ui::unsavedEntryQuestion()});
        m_work.follow({.controls = {cmdSave}, .clear = [this] { txtQuantity->clear(); markClean(); }});
        if (relies)
            m_work.relyOn(m_give, [this] { return conditions(); });
    }

    QList<db::Relied> conditions() const
    {
        return {db::Relied::unlessFound({.subject = QStringLiteral("The admission"),
                                         .table = QStringLiteral("STATION..tbWard"),
                                         .columns = {QStringLiteral("IDNum")},
                                         .where = QStringLiteral("IDNum = ? AND DcrDate IS NULL"),
                                         .values = {kPatient}},
                                        kDischarged),
                db::Relied::ifFound({.subject = QStringLiteral("The final discharge order"),
                                     .table = QStringLiteral("STATION..tbFinalOrder"),
                                     .columns = {QStringLiteral("IDNum"), QStringLiteral("SentBy"), QStringLiteral("SentOn")},
                                     .where = QStringLiteral("IDNum = ?"),
                                     .values = {kPatient},
                                     .who = QStringLiteral("SentBy"),
                                     .when = QStringLiteral("SentOn")},
                                    kFinalOrder),
                db::Relied::limit({.subject = QStringLiteral("The doses left"),
                                   .table = QStringLiteral("STATION..tbDose"),
                                   .columns = {QStringLiteral("DosesLeft"), QStringLiteral("UserID"), QStringLiteral("StampDate")},
                                   .where = QStringLiteral("IDNum = ?"),
                                   .values = {kPatient},
                                   .who = QStringLiteral("UserID"),
                                   .when = QStringLiteral("StampDate")},
                                  [need = txtQuantity->text().toInt()](const db::Recordset &now) -> std::optional<QString> {
                                      const int left = now.eof() ? 0 : now.value(0, 0).toInt();
                                      if (left >= need)
                                          return std::nullopt;
                                      return QStringLiteral("Only %1 doses are left; %2 cannot be given.").arg(left).arg(need);
                                  })};
    }

    QLineEdit *txtQuantity;
    QPushButton *cmdSave;
    int saved = 0;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_give = m_work.declareSave(QStringLiteral("STATION..Test_GiveDose"));

    /// The save's statements, as a batch.
    db::Batch writes() const
    {
        db::Batch batch(m_connection);
        batch.add(QStringLiteral("INSERT INTO STATION..tbGiven (IDNum, Quantity) VALUES (?, ?)"), {kPatient, quantity()});
        batch.add(QStringLiteral("UPDATE STATION..tbDose SET DosesLeft = DosesLeft - ? WHERE IDNum = ?"), {quantity(), kPatient});
        return batch;
    }

private:
    int quantity() const { return txtQuantity->text().toInt(); }

    void cmdSave_Click()
    {
        switch (m_sent) {
        case Sent::Body:
            m_give.run(m_connection, [&] { db::Batch batch = writes(); batch.run(); });
            break;
        case Sent::Batch:
            m_give.run(m_connection, writes());
            break;
        case Sent::ThenRead:
            m_give.runThenRead(m_connection, writes(), [](db::Batch &reads) {
                reads.add(QStringLiteral("SELECT count(*) FROM STATION..tbGiven"));
                return qsizetype(1);
            });
            break;
        case Sent::Procedure:
            m_give.callProcedure(m_connection, {kPatient, quantity()});
            break;
        }
        ++saved;
        ui::MsgBox(QStringLiteral("Saved."));
    }

    db::Connection &m_connection;
    Sent m_sent;
};

/// The ward's rows: one patient on the ward, five doses left, a nurse in
/// the employee master.
class Ward
{
public:
    Ward()
    {
        db::registerStandInProcedureSql(
            QStringLiteral("STATION..Test_GiveDose"),
            QStringLiteral("INSERT INTO \"STATION.tbGiven\" (IDNum, Quantity) VALUES (?1, ?2); "
                           "UPDATE \"STATION.tbDose\" SET DosesLeft = DosesLeft - ?2 WHERE IDNum = ?1"));
        db::Connection &connection = database.connection();
        connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbWard\" (IDNum TEXT, DcrDate TEXT)"));
        connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbFinalOrder\" (IDNum TEXT, SentBy TEXT, SentOn TEXT)"));
        connection.execute(
            QStringLiteral("CREATE TABLE \"STATION.tbDose\" (IDNum TEXT, DosesLeft INTEGER, UserID TEXT, StampDate TEXT)"));
        connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbGiven\" (IDNum TEXT, Quantity INTEGER)"));
        other(QStringLiteral("INSERT INTO STATION..tbWard VALUES ('4411', NULL)"));
        other(QStringLiteral("INSERT INTO STATION..tbDose VALUES ('4411', 5, '10232', '2026-12-18 08:00:00')"));
        other(QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) "
                             "VALUES ('10231', 'HARPER', 'ELLEN')"));
        // What escapes a click is shown to her, as the program's boundary
        // shows it.
        ui::setErrorReporter([](const QString &, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const db::DbError &escaped) {
                ui::tell(escaped.description(), ui::vbCritical);
            } catch (const std::exception &escaped) {
                ui::tell(QString::fromUtf8(escaped.what()), ui::vbCritical);
            }
        });
    }
    ~Ward()
    {
        ui::setErrorReporter(nullptr); db::unregisterStandInProcedure(QStringLiteral("STATION..Test_GiveDose")); }

    /// Another station's write (the test's own rows).
    void other(const QString &statement)
    {
        const testsupport::TestsOwnRows own;
        database.connection().execute(statement);
    }

    int given() { return database.connection().query(QStringLiteral("SELECT count(*) FROM STATION..tbGiven")).value(0, 0).toInt(); }
    int left()
    {
        return database.connection()
            .query(QStringLiteral("SELECT DosesLeft FROM STATION..tbDose WHERE IDNum = '4411'"))
            .value(0, 0)
            .toInt();
    }

    testsupport::StandInDatabase database;
};

// Each kind of condition, crossed by another station since she opened the
// window, refuses the save at every form it is sent by: told in its words
// (who and when where its rows record it), nothing written, her typing kept,
// the click ended before its "Saved."; none crossed, the save goes through.
TEST(ReliedTest, EachConditionRefusesOrPassesAtEverySaveForm)
{
    const struct Case
    {
        const char *name;
        const char *otherStation; ///< "" when nobody crossed anything
        const char *quantity;
        QString told;             ///< "" when the save goes through
    } cases[] = {
        {"nothing crossed", "", "2", {}},
        {"discharged meanwhile", "UPDATE STATION..tbWard SET DcrDate = '2026-12-18 09:00:00'", "2",
         kDischarged + QStringLiteral(" Nothing was saved; your entries are still on the screen.")},
        {"a final order sent meanwhile",
         "INSERT INTO STATION..tbFinalOrder VALUES ('4411', '10231', '2026-12-18 09:15:00')", "2",
         kFinalOrder + QStringLiteral(" Stored by HARPER, ELLEN, 12/18/2026 9:15 AM. Nothing was saved; your entries "
                                      "are still on the screen.")},
        {"doses given meanwhile",
         "UPDATE STATION..tbDose SET DosesLeft = 1, UserID = '10231', StampDate = '2026-12-18 09:15:00'", "2",
         QStringLiteral("Only 1 doses are left; 2 cannot be given. Stored by HARPER, ELLEN, 12/18/2026 9:15 AM. "
                        "Nothing was saved; your entries are still on the screen.")},
        {"exactly the doses left", "UPDATE STATION..tbDose SET DosesLeft = 2", "2", {}},
    };
    for (const Sent sent : {Sent::Body, Sent::Batch, Sent::ThenRead, Sent::Procedure}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(nameOf(sent)) + ": " + c.name);
            Ward fixture;
            DoseForm form(fixture.database.connection(), sent);
            form.txtQuantity->setText(QString::fromLatin1(c.quantity));
            if (*c.otherStation)
                fixture.other(QString::fromLatin1(c.otherStation));
            const int leftBefore = fixture.left();
            ui::DialogScript script;
            script.pressOnBox(Qt::Key_Return);
            form.cmdSave->click();
            if (c.told.isEmpty()) {
                EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Saved.")});
                EXPECT_EQ(fixture.given(), 1);
                EXPECT_EQ(fixture.left(), leftBefore - 2);
                EXPECT_EQ(form.txtQuantity->text(), QString()) << "a kept save clears";
            } else {
                EXPECT_EQ(script.messages(), QStringList{c.told});
                EXPECT_EQ(form.saved, 0) << "the click ended at the refusal";
                EXPECT_EQ(fixture.given(), 0);
                EXPECT_EQ(fixture.left(), leftBefore);
                EXPECT_EQ(form.txtQuantity->text(), QString::fromLatin1(c.quantity));
            }
            EXPECT_FALSE(fixture.database.connection().inTransaction());
        }
    }
}

// The conditions are asked inside the save's transaction, before its first
// write, and cost at most one round trip more than the save alone: none in a
// batch save whose checks ride in its batch, one where a limit is judged.
TEST(ReliedTest, TheConditionsAreAskedInsideTheSaveBeforeItsWritesForOneTripAtMost)
{
    for (const Sent sent : {Sent::Body, Sent::Batch, Sent::ThenRead, Sent::Procedure}) {
        SCOPED_TRACE(nameOf(sent));
        const auto tripsOf = [&](bool relies, bool limits, bool *askedInside = nullptr) {
            Ward fixture;
            db::Connection &connection = fixture.database.connection();
            DoseForm form(connection, sent, false);
            if (relies) {
                form.m_work.relyOn(form.m_give, [&form, limits] {
                    QList<db::Relied> conditions = form.conditions();
                    if (!limits)
                        conditions.removeLast();
                    return conditions;
                });
            }
            form.txtQuantity->setText(QStringLiteral("1"));
            bool inside = false;
            bool beforeWrites = true;
            bool written = false;
            db::setStatementTap(connection, [&](const QString &text) {
                if (text.contains(QLatin1String("tbGiven")) && text.contains(QLatin1String("INSERT"), Qt::CaseInsensitive))
                    written = true;
                if (text.contains(QLatin1String("tbWard"))) {
                    inside = connection.inTransaction();
                    beforeWrites = beforeWrites && !written;
                }
            });
            ui::DialogScript script;
            script.answer(ui::vbOK);
            const quint64 before = connection.counters().roundTrips;
            form.cmdSave->click();
            const quint64 trips = connection.counters().roundTrips - before;
            db::setStatementTap(connection, nullptr);
            EXPECT_EQ(fixture.given(), 1);
            if (askedInside)
                *askedInside = inside && beforeWrites;
            return trips;
        };
        const quint64 alone = tripsOf(false, false);
        bool inside = false;
        EXPECT_LE(tripsOf(true, true, &inside), alone + 1);
        EXPECT_TRUE(inside) << "asked inside the transaction, before the first write";
        if (sent == Sent::Batch || sent == Sent::ThenRead)
            EXPECT_EQ(tripsOf(true, false), alone) << "the found/not found checks ride in the save's own batch";
    }
}

// Run inside a caller's transaction, a refused condition shows no box over
// it: the refusal goes to the caller as the database's answer, and nothing of
// either save stays.
TEST(ReliedTest, InsideACallersTransactionARefusalGoesToTheCallerWithNoBox)
{
    for (const Sent sent : {Sent::Body, Sent::Batch}) {
        SCOPED_TRACE(nameOf(sent));
        Ward fixture;
        db::Connection &connection = fixture.database.connection();
        DoseForm form(connection, sent);
        form.txtQuantity->setText(QStringLiteral("9"));
        const ui::WindowWork::Save outer = form.m_work.declareSave(QStringLiteral("DoseForm.outer"));
        ui::DialogScript script;
        try {
            outer.run(connection, [&] {
                connection.execute(QStringLiteral("INSERT INTO STATION..tbGiven (IDNum, Quantity) VALUES ('outer', 1)"));
                if (sent == Sent::Body)
                    form.m_give.run(connection, [&] { db::Batch batch = form.writes(); batch.run(); });
                else
                    form.m_give.run(connection, form.writes());
            });
            ADD_FAILURE() << "the caller's save went on";
        } catch (const db::DbError &error) {
            EXPECT_TRUE(error.description().contains(QLatin1String("Only 5 doses are left")))
                << error.description().toStdString();
        }
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(fixture.given(), 0);
        EXPECT_FALSE(connection.inTransaction());
    }
}

// A fault planted at each statement of a save with conditions: told as not
// saved (or in doubt) with nothing or all of it stored, never half, her
// typing kept, and the same entries saved once in the end.
TEST(ReliedTest, AFaultAtEachStatementOfASaveWithConditionsStoresAllOrNothing)
{
    for (const Sent sent : {Sent::Body, Sent::Batch}) {
        SCOPED_TRACE(nameOf(sent));
        Ward fixture;
        fixture.other(QStringLiteral("UPDATE STATION..tbDose SET DosesLeft = 100000"));
        DoseForm form(fixture.database.connection(), sent);
        testsupport::SaveSweepKind kind;
        kind.name = QString::fromLatin1(nameOf(sent));
        kind.fill = [&] { form.txtQuantity->setText(QStringLiteral("2")); };
        kind.clickSave = [&] { form.cmdSave->click(); };
        kind.written = [&] { return fixture.given(); };
        kind.typingKept = [&] { return form.txtQuantity->text() == QLatin1String("2"); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(fixture.database.connection(), kind))
            EXPECT_TRUE(counts.clean());
        EXPECT_EQ(fixture.left() + 2 * fixture.given(), 100000) << "every dose given was taken off the doses left";
    }
}

} // namespace
