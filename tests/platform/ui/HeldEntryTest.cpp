// A correction by key goes only over the entry as the list showed it; the one
// teller of a refused save says who changed it (by the name every list shows)
// and when, and what is stored now beside her own entries; and her own save
// in one window is never told to her as another station's in another window
// holding the same rows.

#include "platform/db/AsRead.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RefusalWords.h"
#include "platform/ui/WindowWork.h"
#include "support/StandInDatabase.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kShowNow = QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it.");
const QStringList kColumns{QStringLiteral("EntryNo"), QStringLiteral("Reading"), QStringLiteral("Remarks"),
                           QStringLiteral("UserID"), QStringLiteral("StampDate")};

/// The patient's blood-pressure entries, or one of them by its number.
db::HeldRows entries(const QString &where, const QVariantList &values)
{
    return {.subject = QStringLiteral("The blood pressure entry"),
            .table = QStringLiteral("STATION..tbEntry"),
            .columns = kColumns,
            .where = where,
            .values = values,
            .who = QStringLiteral("UserID"),
            .when = QStringLiteral("StampDate")};
}

/// A list of the patient's entries and a box to correct the one chosen,
/// held as the list showed it (holdRow).
class EntryList : public ui::Form
{
public:
    explicit EntryList(db::Connection &connection) : m_connection(connection)
    {
        setObjectName(QStringLiteral("EntryList"));
        txtReading = new QLineEdit(this);
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        ui::connect(cmdSave, &QPushButton::clicked, this, &EntryList::cmdSave_Click);
        m_work.follow({.reread = [this] { ListEntries(); }, .controls = {cmdSave}});
    }

    void ListEntries()
    {
        m_list = m_connection.query(entries(QStringLiteral("IDNum = ?"), {QStringLiteral("7")}).question());
        if (m_list.recordCount() > 0)
            Choose(0);
    }
    void Choose(int row)
    {
        m_row = row;
        m_work.holdRow(m_correct, entries(QStringLiteral("EntryNo = ?"), {m_list.value(row, 0)}), m_list, row);
        txtReading->setText(m_list.value(row, 1).toString());
    }

    QLineEdit *txtReading;
    QPushButton *cmdSave;
    int saved = 0;

private:
    void cmdSave_Click()
    {
        m_correct.run(m_connection, [&] {
            m_connection.execute(QStringLiteral("UPDATE STATION..tbEntry SET Reading = ?, UserID = '10232', "
                                                "StampDate = '2026-12-18 10:00:00' WHERE EntryNo = ?"),
                                 {txtReading->text(), m_list.value(m_row, 0)});
        });
        ++saved;
        ui::MsgBox(QStringLiteral("Saved."));
    }

    db::Connection &m_connection;
    db::Recordset m_list;
    int m_row = -1;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_correct = m_work.declareSave(QStringLiteral("EntryList.Correct"));
};

/// One entry in a box of its own window, held whole (readAsRead), its typing
/// guarded: two of them stand for two windows or tabs of her workspace.
class EntryWindow : public ui::Form
{
public:
    explicit EntryWindow(db::Connection &connection) : m_connection(connection)
    {
        setObjectName(QStringLiteral("EntryWindow"));
        txtRemarks = new QLineEdit(this);
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        ui::connect(cmdSave, &QPushButton::clicked, this, &EntryWindow::cmdSave_Click);
        guardUnsavedWork({[this] { return QVariant(txtRemarks->text()); }, ui::unsavedEntryQuestion()});
        m_work.follow({.controls = {cmdSave}, .clean = true, .readAgain = [this] { Load(); }});
    }

    void Load()
    {
        const db::Recordset read =
            m_work.readAsRead(m_save, db::AsRead(entries(QStringLiteral("EntryNo = ?"), {1})), m_connection);
        txtRemarks->setText(read.value(0, 2).toString());
        markClean();
    }

    QLineEdit *txtRemarks;
    QPushButton *cmdSave;

private:
    void cmdSave_Click()
    {
        m_save.run(m_connection, [&] {
            m_connection.execute(QStringLiteral("UPDATE STATION..tbEntry SET Remarks = ?, UserID = '10232', "
                                                "StampDate = '2026-12-18 10:00:00' WHERE EntryNo = 1"),
                                 {txtRemarks->text()});
        });
        ui::MsgBox(QStringLiteral("Saved."));
    }

    db::Connection &m_connection;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("EntryWindow.Save"));
};

class Entries
{
public:
    Entries()
    {
        db::Connection &connection = database.connection();
        connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbEntry\" (EntryNo INTEGER, IDNum TEXT, Reading TEXT, "
                                          "Remarks TEXT, UserID TEXT, StampDate TEXT)"));
        other(QStringLiteral("INSERT INTO STATION..tbEntry VALUES (1, '7', '120/80', 'AT REST', '10232', '2026-12-18 08:00:00'), "
                             "(2, '7', '130/85', 'AFTER WALK', '10232', '2026-12-18 08:30:00')"));
        other(QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) "
                             "VALUES ('10231', 'HARPER', 'ELLEN')"));
    }
    void other(const QString &statement)
    {
        const testsupport::TestsOwnRows own;
        database.connection().execute(statement);
    }
    QString stored(const QString &column, int entry)
    {
        return database.connection()
            .query(QStringLiteral("SELECT %1 FROM STATION..tbEntry WHERE EntryNo = ?").arg(column), {entry})
            .value(0, 0)
            .toString();
    }

    testsupport::StandInDatabase database;
};

// The entry she corrects is held as the list showed it: unchanged, her
// correction goes; corrected at another station since, she is told by whom
// (by name) and when and what is stored now, her typing kept; deleted since,
// she is told it was deleted. A correction of another entry is not held by it.
TEST(HeldEntryTest, ACorrectionByKeyGoesOnlyOverTheEntryAsTheListShowedIt)
{
    const struct
    {
        const char *name;
        int chosen;
        const char *otherStation;
        QString told; ///< "" when her correction goes through
    } cases[] = {
        {"unchanged", 0, "", {}},
        {"another entry corrected", 0,
         "UPDATE STATION..tbEntry SET Reading = '90/60', UserID = '10231', StampDate = '2026-12-18 09:15:00' WHERE EntryNo = 2",
         {}},
        {"corrected meanwhile", 0,
         "UPDATE STATION..tbEntry SET Reading = '150/95', Remarks = 'AFTER MEDS', UserID = '10231', "
         "StampDate = '2026-12-18 09:15:00' WHERE EntryNo = 1",
         QStringLiteral("The blood pressure entry was changed at another station since this window read it (by HARPER, "
                        "ELLEN, 12/18/2026 9:15 AM). Nothing was saved; your entries are still on the screen.\r\n\r\n"
                        "Stored now:\r\nReading: 150/95; Remarks: AFTER MEDS")
             + kShowNow},
        {"stamped by a code the master does not know", 1,
         "UPDATE STATION..tbEntry SET Remarks = NULL, UserID = '99999', StampDate = '2026-12-18 09:20:00' WHERE EntryNo = 2",
         QStringLiteral("The blood pressure entry was changed at another station since this window read it (by 99999, "
                        "12/18/2026 9:20 AM). Nothing was saved; your entries are still on the screen.\r\n\r\n"
                        "Stored now:\r\nRemarks: (blank)")
             + kShowNow},
        {"deleted meanwhile", 0, "DELETE FROM STATION..tbEntry WHERE EntryNo = 1",
         QStringLiteral("The blood pressure entry was deleted at another station since this window read it. Nothing was "
                        "saved; your entries are still on the screen.")
             + kShowNow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Entries ward;
        EntryList list(ward.database.connection());
        list.ListEntries();
        list.Choose(c.chosen);
        const int entry = c.chosen + 1;
        list.txtReading->setText(QStringLiteral("118/76"));
        if (*c.otherStation)
            ward.other(QString::fromLatin1(c.otherStation));
        ui::DialogScript script;
        script.pressOnBox(Qt::Key_Return);
        list.cmdSave->click();
        if (c.told.isEmpty()) {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Saved.")});
            EXPECT_EQ(ward.stored(QStringLiteral("Reading"), entry), QStringLiteral("118/76"));
        } else {
            EXPECT_EQ(script.messages(), QStringList{c.told});
            EXPECT_EQ(list.saved, 0);
            EXPECT_EQ(list.txtReading->text(), QStringLiteral("118/76")) << "Enter took No: her typing stays";
            EXPECT_NE(ward.stored(QStringLiteral("Reading"), entry), QStringLiteral("118/76")) << "nothing was saved";
        }
    }
}

// What is stored now is listed for the held columns that differ, row by row,
// and a long list is cut to what a box holds with the count of the rest.
TEST(HeldEntryTest, StoredNowListsTheHeldColumnsThatDiffer)
{
    const QStringList columns{QStringLiteral("Code"), QStringLiteral("Quantity"), QStringLiteral("UserID"), db::kRowDigestColumn};
    // Each row as the database answers it, with its digest (here a stand-in
    // text that differs wherever the row does).
    const auto rows = [&](const QList<QVariantList> &values) {
        QVector<QVector<QVariant>> all;
        for (const QVariantList &row : values) {
            QVector<QVariant> answered(row.cbegin(), row.cend());
            answered << QVariant(QStringLiteral("%1|%2|%3").arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString()));
            all << answered;
        }
        return db::Recordset(columns, all);
    };
    const db::HeldRows medicines{.subject = QStringLiteral("The medicines"),
                                 .table = QStringLiteral("STATION..tbMedicines"),
                                 .columns = {QStringLiteral("Code"), QStringLiteral("Quantity"), QStringLiteral("UserID")},
                                 .where = QStringLiteral("IDNum = ?"),
                                 .values = {QStringLiteral("7")},
                                 .who = QStringLiteral("UserID")};
    const db::AsRead held(medicines, rows({{QStringLiteral("PARA"), 2, QStringLiteral("10232")},
                                           {QStringLiteral("AMOX"), 1, QStringLiteral("10232")}}));
    const struct
    {
        const char *name;
        db::Recordset now;
        QString listed;
    } cases[] = {
        {"nothing she held differs (only who stored it)",
         rows({{QStringLiteral("PARA"), 2, QStringLiteral("10231")}, {QStringLiteral("AMOX"), 1.0, QStringLiteral("10232")}}), {}},
        {"one quantity changed",
         rows({{QStringLiteral("PARA"), 2, QStringLiteral("10232")}, {QStringLiteral("AMOX"), 3, QStringLiteral("10231")}}),
         QStringLiteral("Stored now:\r\nCode: AMOX; Quantity: 3")},
        {"a line added", rows({{QStringLiteral("PARA"), 2, QStringLiteral("10232")}, {QStringLiteral("AMOX"), 1, QStringLiteral("10232")},
                               {QStringLiteral("CEFU"), 4, QStringLiteral("10231")}}),
         QStringLiteral("Stored now:\r\nAdded: Code: CEFU; Quantity: 4")},
        {"a line no longer stored", rows({{QStringLiteral("PARA"), 2, QStringLiteral("10232")}}),
         QStringLiteral("Stored now:\r\nNo longer stored: Code: AMOX; Quantity: 1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::storedNowText(held, c.now), c.listed);
    }
    QList<QVariantList> many;
    for (int i = 0; i < 14; ++i)
        many << QVariantList{QStringLiteral("ITEM%1").arg(i), i, QStringLiteral("10231")};
    const QStringList lines = ui::storedNowText(held, rows(many)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.constLast(), QStringLiteral("and 4 more rows."));
}

// Two windows of hers hold the same entry; she saves in one: the other takes
// what she stored (and shows it, holding no typing of hers), and her next
// save there is not refused as another station's. Typing she left in the
// other window stays; another station's change after hers still refuses.
TEST(HeldEntryTest, HerOwnSaveInOneWindowIsNeverRefusedInAnotherHoldingTheSameRows)
{
    for (const bool typedInSecond : {false, true}) {
        SCOPED_TRACE(typedInSecond ? "typing left in the second window" : "the second window untouched");
        Entries ward;
        db::Connection &connection = ward.database.connection();
        EntryWindow first(connection);
        EntryWindow second(connection);
        first.show();
        second.show();
        first.Load();
        second.Load();
        if (typedInSecond)
            second.txtRemarks->setText(QStringLiteral("DIZZY"));
        {
            ui::DialogScript script;
            script.answer(ui::vbOK);
            first.txtRemarks->setText(QStringLiteral("SEATED"));
            first.cmdSave->click();
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Saved.")});
        }
        EXPECT_EQ(second.txtRemarks->text(), typedInSecond ? QStringLiteral("DIZZY") : QStringLiteral("SEATED"))
            << "an untouched window shows what she stored; typing stays hers";
        {
            ui::DialogScript script;
            script.answer(ui::vbOK);
            second.txtRemarks->setText(QStringLiteral("SEATED, CALM"));
            second.cmdSave->click();
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Saved.")});
        }
        EXPECT_EQ(ward.stored(QStringLiteral("Remarks"), 1), QStringLiteral("SEATED, CALM"));
        // Another station's change after hers is still told in the first.
        ward.other(QStringLiteral("UPDATE STATION..tbEntry SET Remarks = 'LYING' WHERE EntryNo = 1"));
        {
            ui::DialogScript script;
            script.answer(ui::vbNo);
            first.txtRemarks->setText(QStringLiteral("STANDING"));
            first.cmdSave->click();
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(script.messages().first().startsWith(QStringLiteral("The blood pressure entry was changed")));
        }
        EXPECT_EQ(ward.stored(QStringLiteral("Remarks"), 1), QStringLiteral("LYING"));
    }
}

} // namespace
