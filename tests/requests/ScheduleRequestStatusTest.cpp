/*
 * Drives the ward's list of operation schedule requests against a seeded table and checks what it
 * shows, which requests it lets the nurse revoke and what a revocation writes. A test hands list()
 * an action that runs inside the modal form and clicks its rows and buttons; the table is read
 * back once the form has closed. Answers and signatures are queued before the click that uses
 * them. Where a test loops, its passes share one database, so a pass that needs a waiting request
 * puts it back first.
 */
#include "pharmacy/PharmacyFixture.h"

#include "platform/ui/MsgBox.h"
#include "requests/frmScheduleRequestStatus.h"
#include "startup/modStartErrors.h"
#include "support/SaveFaults.h"

#include <QLabel>

namespace {

class ScheduleRequestStatusTest : public PharmacyTest
{
protected:
    ScheduleRequestStatusTest()
    {
        // The ward's requests: waiting, confirmed and revoked; and another
        // ward's, which this list never shows.
        const auto request = [this](const char *idNum, const char *procedure, const char *when, const char *status,
                                    const char *station) {
            // The procedure serves as its own ID and differs in each seeded row, which lets the
            // tests look a row up by ProcedureID alone. RevokedBy is left out, so even the seeded
            // revoked row has none.
            db.insert(QStringLiteral("SCHEDULE..tbORScheduleRequest"),
                      QVariantMap{{"IDNum", idNum}, {"ProcedureID", procedure}, {"ProcedureName", procedure},
                                  {"SurgeonID", "D0102"}, {"ScheduleDate", when}, {"StationID", station},
                                  {"Status", status}});
        };
        // The dates fall from 15 to 13 December and the list shows later dates first, so these are
        // grid rows 1, 2 and 3. Tests that click row 1 rely on CHOLECYSTECTOMY having the latest
        // date. The bytes made by toLatin1() live until the call ends, after the insert.
        request(kIdNum.toLatin1().constData(), "CHOLECYSTECTOMY", "2026-12-15 08:00:00", "", "3MW");
        request(kIdNum.toLatin1().constData(), "HERNIORRHAPHY", "2026-12-14 08:00:00", "C", "3MW");
        request("2619002", "APPENDECTOMY", "2026-12-13 08:00:00", "R", "3MW");
        request("2619003", "TONSILLECTOMY", "2026-12-13 09:00:00", "", "4SW");
    }

    // showModal returns once the form has closed, so the handler must be registered first, and act
    // may be held by reference because it has run by then.
    void list(const std::function<void(frmScheduleRequestStatus &)> &act)
    {
        script.onModal(QStringLiteral("frmScheduleRequestStatus"),
                       [&](QDialog &form) { act(static_cast<frmScheduleRequestStatus &>(form)); });
        ui::showModal(ui::form<frmScheduleRequestStatus>());
    }

    QString status(const char *procedure)
    {
        return db.rows(QStringLiteral("SCHEDULE..tbORScheduleRequest"), QStringLiteral("ProcedureID = ?"),
                       {QString::fromLatin1(procedure)})
            .text(QStringLiteral("Status"));
    }
};

TEST_F(ScheduleRequestStatusTest, ListsTheStationsRequestsColouredByStatus)
{
    list([&](frmScheduleRequestStatus &form) {
        ui::FlexGrid *grid = form.mshflexPending;
        ASSERT_EQ(grid->Rows(), 4);
        EXPECT_TRUE(grid->isEnabled());
        EXPECT_FALSE(form.cmdPending[1]->isEnabled());
        EXPECT_EQ(form.lblRecNum->text(), QStringLiteral("1  out of  3"));
        const struct
        {
            const char *procedure, *status;
            // An invalid QColor stands for a pending request, whose colour is compared only
            // against the blue of a confirmed one.
            QColor color;
        } rows[] = {
            {"CHOLECYSTECTOMY", "Pending", QColor()},
            {"HERNIORRHAPHY", "Confirmed", QColor(0, 0, 192)},
            {"APPENDECTOMY", "Revoked", QColor(255, 0, 0)},
        };
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(grid->TextMatrix(row, 2), QLatin1String(rows[row - 1].procedure));
            EXPECT_EQ(grid->TextMatrix(row, 8), QLatin1String(rows[row - 1].status));
            if (rows[row - 1].color.isValid())
                EXPECT_EQ(grid->CellForeColor(row, 1), rows[row - 1].color) << row;
            else
                EXPECT_NE(grid->CellForeColor(row, 1), QColor(0, 0, 192)) << row;
        }
        // Row 2 is the confirmed request, and Revoke still opens for it: the button depends on a
        // row being chosen, and the refusal comes with the click on Revoke.
        clickCell(grid, 2);
        EXPECT_TRUE(form.cmdPending[1]->isEnabled());
    });
}

TEST_F(ScheduleRequestStatusTest, OnlyARequestNeitherConfirmedNorRevokedCanBeRevoked)
{
    // The status as the operating room may write it, in any case.
    struct Case
    {
        const char *status;
        const char *refusal;
    };
    const Case cases[] = {
        {"Revoked", "Can't revoke this request. It is already been REVOKED."},
        {"REVOKED", "Can't revoke this request. It is already been REVOKED."},
        {"Confirmed", "Can't revoke this request. It is already been CONFIRMED."},
        {"CONFIRMED ", "Can't revoke this request. It is already been CONFIRMED."},
        {"confirmed", "Can't revoke this request. It is already been CONFIRMED."},
        {"Pending", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        script.clearShown();
        list([&](frmScheduleRequestStatus &form) {
            // Changes the text in the grid alone; the table keeps its empty status. The refusal
            // therefore comes from the status shown, compared without regard to case or a trailing
            // blank, as with CONFIRMED followed by a space.
            form.mshflexPending->setTextMatrix(1, 8, QLatin1String(c.status));
            clickCell(form.mshflexPending, 1);
            // A refusal is answered with OK and the question with No, so no pass writes to the
            // table and the same row serves the next one.
            script.answer(c.refusal ? ui::vbOK : ui::vbNo);
            form.cmdPending[1]->click();
        });
        ASSERT_EQ(script.messages().size(), 1);
        if (c.refusal) {
            EXPECT_EQ(script.messages()[0], QLatin1String(c.refusal));
            // Entry 0 of shown() is the list itself, a modal form; the message box is entry 1.
            // messages() holds the box texts alone, which is why it is indexed from 0.
            EXPECT_EQ(script.shown()[1].icon, ui::vbExclamation);
        } else {
            EXPECT_EQ(script.messages()[0], QStringLiteral("Are you sure to revoke  this request?"));
        }
    }
    EXPECT_EQ(status("CHOLECYSTECTOMY"), QString());
}

TEST_F(ScheduleRequestStatusTest, ARevokedRequestIsMarkedForItsAdmissionCodeAndNumberAndTheListReread)
{
    list([&](frmScheduleRequestStatus &form) {
        clickCell(form.mshflexPending, 1);
        // The queue follows the order of Revoke: the question, the nurse's signature, then the box
        // that reports success.
        script.answer(ui::vbYes);
        signs();
        script.answer(ui::vbOK);
        form.cmdPending[1]->click();
        EXPECT_EQ(form.mshflexPending->TextMatrix(1, 8), QStringLiteral("Revoked"));
        EXPECT_EQ(form.mshflexPending->CellForeColor(1, 1), QColor(255, 0, 0));
        EXPECT_FALSE(form.cmdPending[1]->isEnabled());
    });
    EXPECT_EQ(script.messages().last(), QStringLiteral("OR Schedule request successfully revoked."));
    const db::Recordset revoked = db.rows(QStringLiteral("SCHEDULE..tbORScheduleRequest"), QStringLiteral("Status = 'R'"));
    // The APPENDECTOMY seeded as revoked and the request revoked here. HERNIORRHAPHY has the same
    // admission number and stays confirmed, so the update must match more than that number.
    ASSERT_EQ(revoked.recordCount(), 2);
    EXPECT_EQ(db.rows(QStringLiteral("SCHEDULE..tbORScheduleRequest"), QStringLiteral("ProcedureID = 'CHOLECYSTECTOMY'"))
                  .text(QStringLiteral("RevokedBy")),
              kNurse);
    EXPECT_EQ(status("HERNIORRHAPHY"), QStringLiteral("C"));
    EXPECT_EQ(status("TONSILLECTOMY"), QString());
}

TEST_F(ScheduleRequestStatusTest, AStationWithoutRequestsShowsOneEmptyDisabledRow)
{
    modStart::StationID = QStringLiteral("5N");
    list([&](frmScheduleRequestStatus &form) {
        EXPECT_EQ(form.mshflexPending->Rows(), 2);
        EXPECT_FALSE(form.mshflexPending->isEnabled());
        EXPECT_FALSE(form.cmdPending[1]->isEnabled());
    });
}

// The request confirmed by the operating room after the list was read, or
// revoked by a revocation whose list could not be read again: refused in
// the list's words, nothing written, and the list read again.
TEST_F(ScheduleRequestStatusTest, ARequestSettledSinceTheListWasReadIsNotRevoked)
{
    for (const auto &settled : {std::pair{"C", "Can't revoke this request. It is already been CONFIRMED."},
                                std::pair{"R", "Can't revoke this request. It is already been REVOKED."}}) {
        const char *stored = settled.first;
        const char *refusal = settled.second;
        SCOPED_TRACE(stored);
        db.exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = '' WHERE ProcedureID = 'CHOLECYSTECTOMY'"));
        script.clearShown();
        list([&](frmScheduleRequestStatus &form) {
            clickCell(form.mshflexPending, 1);
            // Changes the table behind the open list, whose row still says Pending. The question
            // is therefore asked and the signature taken before the stored status stops the
            // revocation. RevokedBy is set to null so that the count after the form can show that
            // nobody was entered.
            db.exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = ?, RevokedBy = NULL "
                                   "WHERE ProcedureID = 'CHOLECYSTECTOMY'"),
                    {QLatin1String(stored)});
            script.answer(ui::vbYes);
            signs();
            script.answer(ui::vbOK);
            form.cmdPending[1]->click();
            EXPECT_NE(form.mshflexPending->TextMatrix(1, 8), QStringLiteral("Pending"));
        });
        EXPECT_EQ(script.messages(), (QStringList{"Are you sure to revoke  this request?", QLatin1String(refusal)}));
        EXPECT_EQ(status("CHOLECYSTECTOMY"), QLatin1String(stored));
        EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbORScheduleRequest"), QStringLiteral("RevokedBy IS NOT NULL")), 0);
    }
}

// A request revoked while the database fails under it: the fault sweep of
// support/SaveFaults.h through the list's Revoke. Revoked once and told, or
// still waiting in the list and told that nothing was written. Each opening
// starts with the request waiting.
TEST_F(ScheduleRequestStatusTest, EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce)
{
    modStart::InstallErrorReporter();
    frmScheduleRequestStatus *shown = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("OR schedule request revoked");
    // Runs one step of the sweep in a list of its own, with the request set back to waiting before
    // the list reads it. shown is valid only while that list is open, which is why it is set
    // inside and cleared after.
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = '', RevokedBy = NULL "
                               "WHERE ProcedureID = 'CHOLECYSTECTOMY'"));
        list([&](frmScheduleRequestStatus &form) {
            shown = &form;
            step();
            if (ui::isLoaded<frmScheduleRequestStatus>())
                form.close();
        });
        shown = nullptr;
    };
    kind.fill = [&] { clickCell(shown->mshflexPending, 1); };
    // A fault can end the click before the signature is asked for. Clearing signings afterwards
    // keeps an unused one from answering a later step.
    kind.clickSave = [&] {
        signs();
        shown->cmdPending[1]->click();
        signings.clear();
    };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Are you sure to revoke")) ? int(ui::vbYes) : 0;
    };
    // Counts RevokedBy and not the status R, because the seeded APPENDECTOMY already has R without
    // a RevokedBy and would be counted as a revocation.
    kind.written = [&] { return db.count(QStringLiteral("SCHEDULE..tbORScheduleRequest"), QStringLiteral("RevokedBy IS NOT NULL")); };
    // The waiting request chosen, Revoke usable.
    kind.typingKept = [&] {
        return shown && shown->cmdPending[1]->isEnabled() && shown->mshflexPending->TextMatrix(1, 8) == QLatin1String("Pending");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace

// Another station's change to the ward's requests between her choosing a
// request and her Revoke, the list read again in between: Revoke acts on
// the request she chose, wherever it now stands, or on nothing once it is
// gone (no question, nothing written).
TEST_F(ScheduleRequestStatusTest, RevokeActsOnHerRequestThroughARereadOrOnNothing)
{
    struct Case
    {
        const char *name;
        const char *meanwhile;
        int herRowAfter; ///< -1: nothing chosen
        bool asked;
        QStringList revoked;
    };
    const Case cases[] = {
        {"a request added above hers",
         "INSERT INTO SCHEDULE..tbORScheduleRequest (IDNum, ProcedureID, ProcedureName, SurgeonID, ScheduleDate, StationID, "
         "Status) VALUES ('2619004', 'MASTECTOMY', 'MASTECTOMY', 'D0102', '2026-12-16 08:00:00', '3MW', '')",
         2, true, {QStringLiteral("APPENDECTOMY"), QStringLiteral("CHOLECYSTECTOMY")}},
        {"her request deleted", "DELETE FROM SCHEDULE..tbORScheduleRequest WHERE ProcedureID = 'CHOLECYSTECTOMY'", -1, false,
         {QStringLiteral("APPENDECTOMY")}},
        {"nobody else wrote", "", 1, true, {QStringLiteral("APPENDECTOMY"), QStringLiteral("CHOLECYSTECTOMY")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the passes before: MASTECTOMY would keep her request in row 2, and a deleted
        // CHOLECYSTECTOMY has to be there again for the click on row 1.
        db.exec(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleRequest WHERE ProcedureID = 'MASTECTOMY'"));
        if (db.count(QStringLiteral("SCHEDULE..tbORScheduleRequest"), QStringLiteral("ProcedureID = 'CHOLECYSTECTOMY'")) == 0)
            db.insert(QStringLiteral("SCHEDULE..tbORScheduleRequest"),
                      QVariantMap{{"IDNum", kIdNum}, {"ProcedureID", "CHOLECYSTECTOMY"}, {"ProcedureName", "CHOLECYSTECTOMY"},
                                  {"SurgeonID", "D0102"}, {"ScheduleDate", "2026-12-15 08:00:00"}, {"StationID", "3MW"},
                                  {"Status", ""}});
        db.exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = '', RevokedBy = NULL "
                               "WHERE ProcedureID = 'CHOLECYSTECTOMY'"));
        script.clearShown();
        list([&](frmScheduleRequestStatus &form) {
            clickCell(form.mshflexPending, 1);
            if (*c.meanwhile)
                db.exec(QString::fromLatin1(c.meanwhile));
            // Calling the load handler reads the list again with the form still open. The added
            // request is dated 16 December, a day after hers, so it takes row 1 and her choice has
            // to move to row 2.
            form.Form_Load();
            EXPECT_EQ(form.mshflexPending->chosenRow(), c.herRowAfter);
            if (c.asked) {
                script.answer(ui::vbYes);
                signs();
                script.answer(ui::vbOK);
            }
            // The handler itself: the button is shut after a reread until
            // her click, which would choose again.
            form.cmdPending_Click(1);
        });
        if (c.asked)
            EXPECT_EQ(script.messages().last(), QStringLiteral("OR Schedule request successfully revoked."));
        else
            EXPECT_EQ(script.messages(), QStringList{});
        QStringList revoked;
        for (db::Recordset rows = db.rows(QStringLiteral("SCHEDULE..tbORScheduleRequest"), QStringLiteral("Status = 'R'"));
             !rows.eof(); rows.moveNext())
            revoked << rows.text(QStringLiteral("ProcedureID"));
        // The rows are read without asking for an order, so the names are sorted to match the
        // expected lists. APPENDECTOMY is in each of them because it was seeded as revoked.
        revoked.sort();
        EXPECT_EQ(revoked, c.revoked);
        db.exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleRequest SET Status = '' WHERE ProcedureID = 'CHOLECYSTECTOMY'"));
    }
}
