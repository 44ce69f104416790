// Posting the lines of a return under one credit memo: every row a post
// writes, the number moving past one already used, a failed post writing
// nothing, returns sent as requests, the slip, and the list of posted items
// with its totals and reprint.

#include "returns/ReturnsFixture.h"
#include "support/LeaveWays.h"
#include "support/OpenBox.h"
#include "support/SaveAgainAfterDoubt.h"
#include "support/SaveFaults.h"

#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/LeaveGuard.h"
#include "returns/frmListPosted.h"
#include "returns/frmReturn.h"
#include "startup/modStartReports.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <tuple>

namespace {

using namespace returnLines;

class PostReturnsTest : public ReturnsTest
{
protected:
    frmReturn &open(bool supplies = false)
    {
        auto &form = ui::form<frmReturn>();
        form.isCSRMode = supplies;
        form.PatientID = kIdNum;
        form.ReturnOrAdjustment = 1;
        form.show();
        return form;
    }

    /// Enters `quantity` of the item on its slip on the next line.
    void line(frmReturn &form, int row, const QString &item, const QString &slip, const QString &quantity)
    {
        picks(item, slip);
        enterItem(form, row);
        enterQuantity(form, row, quantity);
    }

    /// The slip's viewer: records its caption and values, writes it to PDF.
    void viewsSlip()
    {
        script.onModal(QStringLiteral("frmReportViewer"), [this](QDialog &viewer) {
            slipCaption = viewer.windowTitle();
            slipValues.clear();
            for (const auto &parameter : modStart::Report->definition().parameters)
                slipValues << modStart::Report->parameterValue(parameter.name).toString();
            report::writePdf(*modStart::Report, slipPdf());
        });
    }

    QString slipPdf() const { return dir.filePath(QStringLiteral("slip.pdf")); }

    int stockLines(const QString &number)
    {
        return db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum = ?"), {number});
    }

    /// The tables a post writes, with what names the row written.
    struct Watched
    {
        const char *table;
        const char *key;
    };
    static constexpr Watched kWatched[] = {
        {"INVENTORY.tbInvReturnSlipNumbers", "SlipType || ' ' || CurrentNumber"},
        {"INVENTORY.tbInvStockcard", "ItemID || ' ' || coalesce(CreditMemoNum, '') || ' ' || coalesce(Remarks, '')"},
        {"STATION.tbNurseLogBook", "ItemID || ' ' || coalesce(StationID, '')"},
        {"INVENTORY.tbPharmaCommunication", "ItemID || ' ' || coalesce(CreditMemo, '')"},
        {"STATION.tbBillAdjustInfo", "ItemID || ' ' || coalesce(RequestNum, '')"},
        {"INVENTORY.tbInvCMPrint", "coalesce(RefNum, '')"},
    };

    /// From now on every row written to the watched tables is noted in
    /// order ("insert TABLE key", "update ...", "delete ..."), in the
    /// database itself, so a rolled-back post leaves no note either. With
    /// `failAt` > 0 the database refuses the write of that rank.
    void watchWrites(int failAt = 0)
    {
        db::Connection &connection = db.connection();
        connection.runNative(QStringLiteral("CREATE TABLE watch_writes (rank INTEGER PRIMARY KEY AUTOINCREMENT, entry TEXT)"));
        if (failAt > 0)
            connection.runNative(QStringLiteral("CREATE TRIGGER watch_refuse BEFORE INSERT ON watch_writes "
                                                "WHEN (SELECT count(*) FROM watch_writes) + 1 = %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'The write was refused.'); END")
                                     .arg(failAt));
        int n = 0;
        for (const Watched &watched : kWatched) {
            const QString table = QString::fromLatin1(watched.table);
            QString key = QString::fromLatin1(watched.key);
            for (const char *event : {"insert", "update", "delete"}) {
                const QString row = QLatin1String(event) == QLatin1String("delete") ? QStringLiteral("OLD.")
                                                                                     : QStringLiteral("NEW.");
                QString rowKey = key;
                for (const char *column : {"SlipType", "CurrentNumber", "ItemID", "CreditMemoNum", "Remarks", "StationID",
                                           "CreditMemo", "RequestNum", "RefNum"})
                    rowKey.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(column))),
                                   row + QLatin1String(column));
                connection.runNative(QStringLiteral("CREATE TRIGGER watch_%1 AFTER %2 ON \"%3\" "
                                                    "BEGIN INSERT INTO watch_writes (entry) VALUES ('%4 %3 ' || %5); END")
                                         .arg(++n)
                                         .arg(QString::fromLatin1(event).toUpper(), table, QLatin1String(event), rowKey));
            }
        }
    }

    /// Takes the notes and the refusal away again.
    void unwatchWrites()
    {
        db::Connection &connection = db.connection();
        connection.runNative(QStringLiteral("DROP TRIGGER IF EXISTS watch_refuse"));
        for (int n = 1; n <= int(std::size(kWatched)) * 3; ++n)
            connection.runNative(QStringLiteral("DROP TRIGGER IF EXISTS watch_%1").arg(n));
        connection.runNative(QStringLiteral("DROP TABLE IF EXISTS watch_writes"));
    }

    QStringList writes()
    {
        const db::Recordset rows = db.connection().runNative(QStringLiteral("SELECT entry FROM watch_writes ORDER BY rank"));
        QStringList entries;
        for (int i = 0; i < rows.recordCount(); ++i)
            entries << rows.value(i, 0).toString();
        return entries;
    }

    /// Every row of the watched tables, to see that a failed post left them
    /// as they were.
    QStringList watchedRows()
    {
        QStringList all;
        for (const Watched &watched : kWatched) {
            const db::Recordset rows =
                db.connection().runNative(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QLatin1String(watched.table)));
            for (const auto &row : rows.rows()) {
                QStringList cells;
                for (const QVariant &value : row)
                    cells << value.toString();
                all << QLatin1String(watched.table) + QLatin1Char(':') + cells.join(u'|');
            }
        }
        return all;
    }

    QString slipCaption;
    QStringList slipValues;

    /// A post of one paracetamol line through the real return entry, one
    /// entry opened for each post as the menu opens it.
    testsupport::SaveSweepKind postKind(frmReturn *&form)
    {
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Returns post");
        kind.inWindow = [&](const std::function<void()> &step) {
            // The returns of the cases before are taken back, so that the slip
            // has its paracetamol to return again.
            db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum IS NOT NULL AND ItemID = 'PH-PARA5'"));
            db.exec(QStringLiteral("DELETE FROM STATION..tbBillAdjustInfo WHERE ItemID = 'PH-PARA5'"));
            db.exec(QStringLiteral("DELETE FROM INVENTORY..tbPharmaCommunication WHERE ItemID = 'PH-PARA5'"));
            form = &open();
            step();
            testsupport::unloadBetweenCases<frmReturn>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            form = nullptr;
        };
        kind.fill = [&] { line(*form, 1, QStringLiteral("PH-PARA5"), QStringLiteral("PH0020101"), QStringLiteral("1")); };
        kind.clickSave = [&] {
            // A post refused leaves the button for the grid to give back, as
            // the nurse's return to the line does.
            if (!form->cmdPrintSave->isEnabled()) {
                form->flexMSEntry->setRow(1);
                form->flexMSEntry_GotFocus();
            }
            // The signature is asked only where the click reaches it.
            signings.clear();
            signs();
            form->cmdPrintSave->click();
            signings.clear();
        };
        kind.written = [&] {
            return db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum IS NOT NULL AND ItemID = 'PH-PARA5'"))
                   + db.count(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("ItemID = 'PH-PARA5'"))
                   + db.count(QStringLiteral("INVENTORY..tbPharmaCommunication"), QStringLiteral("ItemID = 'PH-PARA5'"));
        };
        kind.typingKept = [&] {
            return form && cell(*form, 1, Code) == QLatin1String("PH-PARA5") && cell(*form, 1, QtyReturned) == QLatin1String("1");
        };
        // The credit memo's number: taken once by a post that lands.
        kind.counter = [&] {
            return db.connection()
                .query(QStringLiteral("SELECT CurrentNumber FROM INVENTORY..tbInvReturnSlipNumbers WHERE SlipType = 'CM'"))
                .value(0, 0)
                .toLongLong();
        };
        return kind;
    }
};

TEST_F(PostReturnsTest, APostWritesEveryLineUnderOneCreditMemoAndShowsTheSlip)
{
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"IDNum", kIdNum}, {"RevenueID", "PC"}, {"ItemID", "PH-OMEP40"}, {"ReferenceNum", "PH0020117"},
                          {"StationID", "3MW"}, {"RequestNum", "NL-1"}});
    // A slip staged earlier by this nurse for the number is rebuilt.
    db.insert(QStringLiteral("INVENTORY..tbInvCMPrint"),
              QVariantMap{{"UserID", kNurse}, {"RefNum", "CM0000413"}, {"IDNum", kIdNum}, {"Description", "OLD"}});
    frmReturn &form = open();
    line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("2"));
    line(form, 2, QStringLiteral("PH-PARA5"), QStringLiteral("PH0020101"), QStringLiteral("4"));
    line(form, 3, QStringLiteral("PH-CEFT1G"), QStringLiteral("PH0020101"), QStringLiteral("1"));
    ASSERT_TRUE(form.cmdPrintSave->isEnabled());

    signs(QStringLiteral("NOT USED"));
    viewsSlip();
    form.cmdPrintSave->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(script.messages().isEmpty());

    const db::Recordset stock = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"),
                                        QStringLiteral("CreditMemoNum = 'CM0000413' ORDER BY SequenceNumber"));
    ASSERT_EQ(stock.recordCount(), 3);
    EXPECT_EQ(stock.value(0, QStringLiteral("ItemID")).toString(), QStringLiteral("PH-OMEP40"));
    EXPECT_EQ(stock.value(0, QStringLiteral("ChargeSlip")).toString(), QStringLiteral("PH0020117"));
    EXPECT_EQ(stock.value(0, QStringLiteral("RefNum")).toString(), QStringLiteral("CM0000413"));
    EXPECT_EQ(stock.value(0, QStringLiteral("LocationID")).toString(), QStringLiteral("20"));
    EXPECT_EQ(stock.value(0, QStringLiteral("IDNum")).toString(), kIdNum);
    EXPECT_EQ(stock.value(0, QStringLiteral("HospNum")).toString(), QStringLiteral("00383957"));
    EXPECT_DOUBLE_EQ(stock.value(0, QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(stock.value(0, QStringLiteral("Amount")).toDouble(), 840);
    EXPECT_EQ(stock.value(0, QStringLiteral("TransactionType")).toString(), QStringLiteral("C"));
    EXPECT_EQ(stock.value(0, QStringLiteral("RevenueID")).toString(), QStringLiteral("PC"));
    EXPECT_EQ(stock.value(0, QStringLiteral("UserID")).toString(), kNurse);
    EXPECT_EQ(stock.value(0, QStringLiteral("RoomID")).toString(), QStringLiteral("407"));
    EXPECT_EQ(stock.value(0, QStringLiteral("Remarks")).toString(), QStringLiteral("NOT USED"));
    EXPECT_EQ(stock.value(2, QStringLiteral("Remarks")).toString(), QStringLiteral("NOT USED"));
    EXPECT_EQ(stock.value(0, QStringLiteral("TransDate")).toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(10, 0)));

    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RequestNum = 'NL-1' AND StationID = '4SW'")), 1);

    const db::Recordset requests = db.rows(QStringLiteral("INVENTORY..tbPharmaCommunication"),
                                           QStringLiteral("CreditMemo = 'CM0000413' ORDER BY ItemID"));
    ASSERT_EQ(requests.recordCount(), 3);
    EXPECT_EQ(requests.value(1, QStringLiteral("ItemID")).toString(), QStringLiteral("PH-OMEP40"));
    EXPECT_DOUBLE_EQ(requests.value(1, QStringLiteral("QtyIssued")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(requests.value(1, QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_EQ(requests.value(1, QStringLiteral("Reason")).toString(), QStringLiteral("NOT USED"));
    EXPECT_EQ(requests.value(1, QStringLiteral("StationID")).toString(), QStringLiteral("4SW"));
    EXPECT_TRUE(requests.value(1, QStringLiteral("RecordStatus")).isNull());

    const db::Recordset adjustments = db.rows(QStringLiteral("STATION..tbBillAdjustInfo"),
                                              QStringLiteral("RequestNum = 'CM0000413' ORDER BY ItemID"));
    ASSERT_EQ(adjustments.recordCount(), 3);
    EXPECT_EQ(adjustments.value(1, QStringLiteral("SupervisorID")).toString(), QString());
    EXPECT_DOUBLE_EQ(adjustments.value(1, QStringLiteral("Amount")).toDouble(), 840);
    EXPECT_EQ(adjustments.value(1, QStringLiteral("Reason")).toString(), QStringLiteral("NOT USED"));

    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvCMPrint"), QStringLiteral("RefNum = 'CM0000413'")), 0);
    // One number for the post: the next post gets the next one.
    EXPECT_EQ(form.lblPatInfo[5]->text(), QStringLiteral(" CM0000414"));
    EXPECT_TRUE(form.IsRowEmpty(1));
    EXPECT_FALSE(form.cmdPrintSave->isEnabled());

    // Its first showing is no reprint.
    EXPECT_EQ(slipCaption, QStringLiteral("Credit Memo Slip"));
    EXPECT_EQ(slipValues,
              (QStringList{"ZIMMER, OTTO KARL", "2610424", "407", "00383957", "INITIAL", slipValues.value(5), kNurse,
                           "CM0000413", "Corvella General Hospital", "1 Harbour Road", "NOT USED"}));
    const QString slip = pdfText(slipPdf());
    EXPECT_TRUE(slip.contains(QStringLiteral("CM0000413")));
    EXPECT_TRUE(slip.contains(QStringLiteral("OMEPRAZOLE")));
    EXPECT_TRUE(slip.contains(QStringLiteral("1,250.50")));
    EXPECT_TRUE(slip.contains(QStringLiteral("ZIMMER, OTTO KARL")));
    // A first print: nobody has dispensed yet, so the line stays blank
    // rather than reading the print's marker.
    EXPECT_TRUE(slip.contains(QStringLiteral("Dispensed by"))) << slip.toStdString();
    EXPECT_FALSE(slip.contains(QStringLiteral("INITIAL"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("NOT USED"))) << slip.toStdString();
}

TEST_F(PostReturnsTest, ANumberAlreadyOnTheStockCardIsPassedForTheNextFreeOne)
{
    frmReturn &form = open();
    // Another station posted the numbers shown meanwhile.
    for (const char *used : {"CM0000413", "CM0000414"})
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{"RefNum", used}, {"CreditMemoNum", used}, {"ItemID", "PH-PARA5"}, {"IDNum", "2610430"}});
    line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("1"));
    signs();
    viewsSlip();
    form.cmdPrintSave->click();
    EXPECT_EQ(stockLines(QStringLiteral("CM0000415")), 1);
    EXPECT_EQ(slipValues.value(7), QStringLiteral("CM0000415"));
    EXPECT_EQ(form.lblPatInfo[5]->text(), QStringLiteral(" CM0000416"));
}

TEST_F(PostReturnsTest, AQuantityNoEntryWouldTakeIsRefusedBeforeAnythingIsWritten)
{
    frmReturn &form = open();
    line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("1"));
    line(form, 2, QStringLiteral("PH-PARA5"), QStringLiteral("PH0020101"), QStringLiteral("4"));
    struct Case
    {
        const char *quantity;
        const char *message;
    } cases[] = {
        // Read for its start, "1/2" would return a whole tablet; "1e1" is
        // no quantity a nurse types; more than was issued is the entry's own
        // refusal.
        {"1/2", "You are only allowed to enter whole number for quantity."},
        {"1e1", "You are only allowed to enter whole number for quantity."},
        {"21", "Quantity returned is greater than quantity issued."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        // Put in the line past its typing, the nurse elsewhere: a refusal
        // before puts the box back on the cell, showing what it refused.
        form.flexMSEntry->setCol(returnLines::Code);
        setField(form, 2, &returnLines::Line::qtyReturned, QLatin1String(c.quantity));
        script.clearShown();
        signs();
        script.answer(ui::vbOK);
        form.cmdPrintSave->click();
        EXPECT_EQ(script.messages(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum = 'CM0000413'")), 0);
        EXPECT_TRUE(form.cmdPrintSave->isEnabled());
    }
    // The lines stay unposted: leaving asks.
    script.answer(ui::vbYes);
    ui::unload<frmReturn>();
}

// A quantity returned is read once, whole, as the line holds it: with ten
// issued, 1,000 or 1,500.50 is more than was issued, never the 1 before its
// comma priced at one tablet; a quantity within it is priced and posted as
// the nurse sees it. Entered with Enter, or put in the line past its typing
// and left to the post, alike.
TEST_F(PostReturnsTest, AQuantityReturnedIsCheckedPricedAndPostedAsTheLineShowsIt)
{
    struct Case
    {
        const char *quantity;
        double posted; // 0: refused as more than was issued
        const char *amount;
    };
    const Case cases[] = {
        {"1,000", 0, ""}, {"1,200", 0, ""}, {"1,500.50", 0, ""}, {"2,000.00", 0, ""}, {"2.50", 2.5, "13.75"}, {"10", 10, "55.00"},
    };
    const QString greater = QStringLiteral("Quantity returned is greater than quantity issued.");
    for (const bool pastTyping : {false, true}) {
        for (const Case &c : cases) {
            // Past its typing only a refusal is the post's own: the amount
            // is the entry's.
            if (pastTyping && c.posted)
                continue;
            SCOPED_TRACE(std::string(pastTyping ? "left to the post: " : "entered: ") + c.quantity);
            const QString quantity = QLatin1String(c.quantity);
            frmReturn &form = open();
            script.clearShown();
            if (pastTyping) {
                line(form, 1, QStringLiteral("PH-PARA5"), QStringLiteral("PH0020117"), QStringLiteral("1"));
                setField(form, 1, &returnLines::Line::qtyReturned, quantity);
            } else {
                picks(QStringLiteral("PH-PARA5"), QStringLiteral("PH0020117"));
                enterItem(form, 1);
                if (!c.posted)
                    script.answer(ui::vbOK);
                enterQuantity(form, 1, quantity);
                EXPECT_EQ(script.messages(), c.posted ? QStringList() : QStringList{greater});
                EXPECT_EQ(cell(form, 1, QtyReturned), c.posted ? quantity : QString());
                EXPECT_EQ(cell(form, 1, Amount), QLatin1String(c.amount));
                if (!c.posted) {
                    // The refused quantity stays in its box: Post reads it
                    // as Enter did and refuses it again, in its words.
                    ASSERT_TRUE(form.cmdPrintSave->isEnabled());
                    script.clearShown();
                    script.answer(ui::vbOK);
                    form.cmdPrintSave->click();
                    EXPECT_EQ(script.messages(), QStringList{greater});
                    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"),
                                       QStringLiteral("CreditMemoNum = 'CM0000413'")),
                              0);
                    script.answer(ui::vbYes);
                    ui::unload<frmReturn>();
                    continue;
                }
            }
            script.clearShown();
            signs();
            if (c.posted)
                viewsSlip();
            else
                script.answer(ui::vbOK);
            form.cmdPrintSave->click();
            const db::Recordset stock = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"),
                                                QStringLiteral("CreditMemoNum = 'CM0000413'"));
            if (!c.posted) {
                EXPECT_EQ(script.messages(), QStringList{greater});
                EXPECT_EQ(stock.recordCount(), 0);
                script.answer(ui::vbYes);
                ui::unload<frmReturn>();
                continue;
            }
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
            ASSERT_EQ(stock.recordCount(), 1);
            EXPECT_DOUBLE_EQ(stock.value(0, QStringLiteral("Quantity")).toDouble(), c.posted);
            EXPECT_DOUBLE_EQ(stock.value(0, QStringLiteral("Amount")).toDouble(), QString::fromLatin1(c.amount).toDouble());
            const db::Recordset adjustment = db.rows(QStringLiteral("STATION..tbBillAdjustInfo"),
                                                     QStringLiteral("RequestNum = 'CM0000413'"));
            ASSERT_EQ(adjustment.recordCount(), 1);
            EXPECT_DOUBLE_EQ(adjustment.value(0, QStringLiteral("Amount")).toDouble(), QString::fromLatin1(c.amount).toDouble());
            // The next case posts under the same number again.
            db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = 'CM0000413'"));
            db.exec(QStringLiteral("DELETE FROM STATION..tbBillAdjustInfo WHERE RequestNum = 'CM0000413'"));
            db.exec(QStringLiteral("DELETE FROM INVENTORY..tbPharmaCommunication WHERE CreditMemo = 'CM0000413'"));
            db.exec(QStringLiteral("UPDATE INVENTORY..tbInvReturnSlipNumbers SET CurrentNumber = 413 WHERE SlipType = 'CM'"));
            ui::unload<frmReturn>();
        }
    }
}

// Another station's return from the same issue after she picked the line
// and before her Post: the post asks what is left of the issue again under
// its lock, and a quantity beyond it is refused in the words of the check
// she passed, on her line, which shows what is left now; nothing is posted.
TEST_F(PostReturnsTest, AReturnBeyondWhatAnotherStationLeftOfTheIssueIsRefusedInsideThePost)
{
    const auto returns = [this] {
        return db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum = ? AND TransactionType = 'C'"), {kIdNum})
               + db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("IDNum = ?"), {kIdNum});
    };
    struct Case
    {
        const char *name;
        const char *quantity;
        bool refused;
    };
    const Case cases[] = {{"all that was issued, four since returned", "10", true},
                          {"what is still left", "6", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        frmReturn &form = open();
        line(form, 1, QStringLiteral("PH-PARA5"), QStringLiteral("PH0020117"), QLatin1String(c.quantity));
        ASSERT_EQ(cell(form, 1, QtyIssued), QStringLiteral("10"));
        // The other station's return of four from the same slip.
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{QStringLiteral("IDNum"), kIdNum},
                              {QStringLiteral("ItemID"), QStringLiteral("PH-PARA5")},
                              {QStringLiteral("Quantity"), 4},
                              {QStringLiteral("TransactionType"), QStringLiteral("C")},
                              {QStringLiteral("ChargeSlip"), QStringLiteral("PH0020117")},
                              {QStringLiteral("RefNum"), QStringLiteral("PH0020117")},
                              {QStringLiteral("CreditMemoNum"), QStringLiteral("CM0000999")}});
        const int before = returns();
        script.clearShown();
        signs();
        if (c.refused)
            script.answer(ui::vbOK);
        else
            viewsSlip();
        form.cmdPrintSave->click();
        if (c.refused) {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Quantity returned is greater than quantity issued.")});
            EXPECT_EQ(returns(), before);
            EXPECT_EQ(cell(form, 1, QtyIssued), QStringLiteral("6"));
            EXPECT_EQ(cell(form, 1, QtyReturned), QLatin1String(c.quantity));
            EXPECT_EQ(form.flexMSEntry->Row(), 1);
            EXPECT_EQ(form.flexMSEntry->Col(), int(QtyReturned));
            EXPECT_TRUE(form.cmdPrintSave->isEnabled());
        } else {
            EXPECT_GT(returns(), before);
        }
        testsupport::unloadBetweenCases<frmReturn>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PostReturnsTest, ARefusedQuantityStopsThePostOnItsRowAndWritesNothing)
{
    const auto written = [this] {
        return db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum = 'CM0000413'"))
               + db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ?"), {kIdNum});
    };
    const int before = written();
    struct Case
    {
        const char *quantity;
        int answer;
    } cases[] = {{"1/2", ui::vbOK}, {"1e2", ui::vbOK}, {"12abc", ui::vbOK},
                 // No quantity at all: the entry asks to have it typed now.
                 {"0", ui::vbYes}};
    for (const Case &c : cases) {
        const char *quantity = c.quantity;
        SCOPED_TRACE(quantity);
        frmReturn &form = open();
        line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("1"));
        line(form, 2, QStringLiteral("PH-PARA5"), QStringLiteral("PH0020101"), QStringLiteral("4"));
        // Put in the second line past its typing, the nurse elsewhere: the
        // post is the last to read it.
        setField(form, 2, &returnLines::Line::qtyReturned, QLatin1String(quantity));
        form.flexMSEntry->setRow(1);
        form.flexMSEntry->setCol(1);
        script.clearShown();
        signs();
        script.answer(c.answer);
        form.cmdPrintSave->click();
        ASSERT_EQ(script.messages().size(), 1);
        const QString said = script.messages().front();
        EXPECT_TRUE(said == QLatin1String("You are only allowed to enter whole number for quantity.")
                    || said == QLatin1String("Quantity returned is greater than quantity issued.")
                    || said == QLatin1String("Row  2 can't be saved. Please enter the quantity to be returned. "
                                             "Do you want to enter the quantity now?")
                    || (said.startsWith(QLatin1String("Please enter the ")) && said.contains(QLatin1String(" of row 2 as "))))
            << said.toStdString();
        EXPECT_EQ(written(), before);
        // Told or asked, the nurse is put on the quantity returned of the
        // line, and the post waits for her there.
        EXPECT_EQ(form.flexMSEntry->Row(), 2);
        EXPECT_EQ(form.flexMSEntry->Col(), int(QtyReturned));
        EXPECT_TRUE(form.cmdPrintSave->isEnabled());
        testsupport::unloadBetweenCases<frmReturn>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A quantity typed over the line's 1 and left open in its box at Post is
// the quantity posted, or the post stops on the box before the nurse signs
// and writes nothing.
TEST_F(PostReturnsTest, AQuantityLeftOpenAtPostIsPostedAsShownOrStopsThePost)
{
    for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
        SCOPED_TRACE(c.what);
        frmReturn &form = open();
        line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("1"));
        form.flexMSEntry->setRow(1);
        form.flexMSEntry->setCol(QtyReturned);
        ASSERT_TRUE(form.txtEntry->isVisible());
        ASSERT_EQ(form.txtEntry->text(), QStringLiteral("1"));
        testsupport::leaveOpen(form.txtEntry, c);
        const QString shown = form.txtEntry->text();
        script.clearShown();
        if (c.refused) {
            script.answer(ui::vbOK);
        } else {
            signs();
            viewsSlip();
        }
        form.cmdPrintSave->click();
        const db::Recordset stock =
            db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum = 'CM0000413'"));
        if (c.refused) {
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(testsupport::namesNumberCell(script.messages().front(), QStringLiteral("qty. returned"), 1))
                << script.messages().front().toStdString();
            EXPECT_EQ(stock.recordCount(), 0);
            EXPECT_EQ(db.count(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("RequestNum = 'CM0000413'")), 0);
            // The box keeps what the nurse sees, over the line's 1.
            EXPECT_TRUE(form.txtEntry->isVisible());
            EXPECT_EQ(form.txtEntry->text(), shown);
            EXPECT_EQ(cell(form, 1, QtyReturned), QStringLiteral("1"));
            testsupport::unloadBetweenCases<frmReturn>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        ASSERT_EQ(stock.recordCount(), 1);
        EXPECT_DOUBLE_EQ(stock.value(0, QStringLiteral("Quantity")).toDouble(), 3);
        EXPECT_DOUBLE_EQ(stock.value(0, QStringLiteral("Amount")).toDouble(), 1260);
        const db::Recordset request =
            db.rows(QStringLiteral("INVENTORY..tbPharmaCommunication"), QStringLiteral("CreditMemo = 'CM0000413'"));
        ASSERT_EQ(request.recordCount(), 1);
        EXPECT_DOUBLE_EQ(request.value(0, QStringLiteral("Quantity")).toDouble(), 3);
    }
}

// The only line's quantity typed and not entered: Post is open as soon as
// it is typed, and posts the quantity the box shows.
TEST_F(PostReturnsTest, AFirstQuantityTypedWithoutEnterOpensPostAndIsPosted)
{
    frmReturn &form = open();
    picks(QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"));
    enterItem(form, 1);
    form.flexMSEntry->setRow(1);
    form.flexMSEntry->setCol(QtyReturned);
    ASSERT_TRUE(form.txtEntry->isVisible());
    EXPECT_FALSE(form.cmdPrintSave->isEnabled()) << "nothing to post yet";
    form.txtEntry->selectAll();
    QTest::keyClicks(form.txtEntry, QStringLiteral("3"));
    EXPECT_TRUE(cell(form, 1, QtyReturned).isEmpty()) << "not entered";
    ASSERT_TRUE(form.cmdPrintSave->isEnabled());
    script.clearShown();
    signs();
    viewsSlip();
    form.cmdPrintSave->click();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    const db::Recordset stock =
        db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum = 'CM0000413'"));
    ASSERT_EQ(stock.recordCount(), 1);
    EXPECT_DOUBLE_EQ(stock.value(0, QStringLiteral("Quantity")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(stock.value(0, QStringLiteral("Amount")).toDouble(), 1260);
}

TEST_F(PostReturnsTest, APostThatFailsWritesNothingAndKeepsTheLines)
{
    frmReturn &form = open();
    line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("1"));
    line(form, 2, QStringLiteral("PH-PARA5"), QStringLiteral("PH0020117"), QStringLiteral("2"));
    // The bill adjustment of the first line fails, after its stock-card
    // line, logbook and communication-file writes.
    db::registerStandInProcedure(
        QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
        [](db::StandInSession &, const QVariantList &) -> db::Recordset {
            throw db::DbError(QStringLiteral("Invalid object name 'STATION..tbBillAdjustInfo'."));
        },
        8);
    auto restore = qScopeGuard([] { db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo")); });
    signs();
    script.answer(ui::vbOK);
    form.cmdPrintSave->click();
    restore.dismiss();
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"));

    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_EQ(stockLines(QStringLiteral("CM0000413")), 0);
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbPharmaCommunication"), QStringLiteral("CreditMemo = 'CM0000413'")), 0);
    EXPECT_EQ(returnsDrug().ChargeSlip().CurrentCreditMemo(), QStringLiteral("CM0000413"));
    EXPECT_EQ(cell(form, 1, Code), QStringLiteral("PH-OMEP40"));
    EXPECT_EQ(cell(form, 2, QtyReturned), QStringLiteral("2"));
    EXPECT_FALSE(form.ReturnsSaved);

    // Posted again once the fault is gone: the same lines, the same number.
    signs();
    viewsSlip();
    form.flexMSEntry->setRow(1);
    form.flexMSEntry_GotFocus();
    form.cmdPrintSave->click();
    EXPECT_EQ(stockLines(QStringLiteral("CM0000413")), 2);
}

TEST_F(PostReturnsTest, ReturnsSentAsRequestsWriteOnlyTheRequestAndNoSlip)
{
    setting(QStringLiteral("NoDirectReturnSupplies"), true);
    frmReturn &form = open(true);
    line(form, 1, QStringLiteral("CS-GAUZE"), QStringLiteral("CS0021044"), QStringLiteral("5"));
    signs(QStringLiteral("WRONG SIZE"));
    form.cmdPrintSave->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(stockLines(QStringLiteral("CM0000413")), 0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("RequestNum = 'CM0000413'")), 0);
    const db::Recordset requests =
        db.rows(QStringLiteral("INVENTORY..tbPharmaCommunication"), QStringLiteral("CreditMemo = 'CM0000413'"));
    ASSERT_EQ(requests.recordCount(), 1);
    EXPECT_EQ(requests.value(0, QStringLiteral("RevenueID")).toString(), QStringLiteral("CC"));
    EXPECT_EQ(requests.value(0, QStringLiteral("ChargeSlip")).toString(), QStringLiteral("CS0021044"));
    EXPECT_TRUE(form.IsRowEmpty(1));
}

TEST_F(PostReturnsTest, TheReasonGoesToTheRequestOnlyWhereTheProcedureTakesIt)
{
    // A hospital whose procedure has the twelve parameters of old.
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"),
        QStringLiteral("INSERT INTO \"INVENTORY.tbPharmaCommunication\" (\"RequestNum\", \"IDNum\", \"ItemID\", \"ChargeSlip\", "
                       "\"CreditMemo\", \"QtyIssued\", \"Reason\") VALUES (?9, ?2, ?4, ?8, ?9, ?5, '(none)' || ?12);"));
    auto restore = qScopeGuard(
        [] { db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile")); });
    frmReturn &form = open();
    line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("1"));
    // A line without its issued quantity is not complete, so the rest post.
    setField(form, 3, &returnLines::Line::chargeSlip, QStringLiteral("PH0020101"));
    setField(form, 3, &returnLines::Line::code, QStringLiteral("PH-PARA5"));
    setField(form, 3, &returnLines::Line::description, QStringLiteral("PARACETAMOL"));
    setField(form, 3, &returnLines::Line::qtyIssued, QStringLiteral("20"));
    signs(QStringLiteral("EXPIRED"));
    script.answer(ui::vbNo);
    viewsSlip();
    form.cmdPrintSave->click();
    restore.dismiss();
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"));

    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Row  3 can't be saved. Please enter the quantity to be returned. "
                                         "Do you want to enter the quantity now?")});
    const db::Recordset requests =
        db.rows(QStringLiteral("INVENTORY..tbPharmaCommunication"), QStringLiteral("CreditMemo = 'CM0000413'"));
    ASSERT_EQ(requests.recordCount(), 1);
    EXPECT_EQ(requests.value(0, QStringLiteral("Reason")).toString(), QStringLiteral("(none)4SW"));
    EXPECT_DOUBLE_EQ(requests.value(0, QStringLiteral("QtyIssued")).toDouble(), 3);
}

TEST_F(PostReturnsTest, GivingUpTheValidationWritesNothingAndASupervisorApprovalKeepsTheNursesReason)
{
    frmReturn &form = open();
    line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("1"));
    abandons();
    script.answer(ui::vbNo);
    form.cmdPrintSave->click();
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Selected transaction(s) will not be saved. \r\n"
                                         "Are you sure you want to return this medicine(s)?")});
    EXPECT_EQ(stockLines(QStringLiteral("CM0000413")), 0);
    EXPECT_TRUE(form.cmdPrintSave->isEnabled());

    modStart::IsAllowSupervisorCodeForCancellationOfCharges = true;
    signs(QStringLiteral("DAMAGED"));
    script.onModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog &dialog) {
        auto &supervisor = static_cast<frmSupervisorAccessCode &>(dialog);
        supervisor.txtUserID->setText(QStringLiteral("10005"));
        supervisor.txtAccessCode->setText(QStringLiteral("604592"));
        supervisor.cmdOption[0]->click();
    });
    viewsSlip();
    form.cmdPrintSave->click();
    const db::Recordset adjustment =
        db.rows(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("RequestNum = 'CM0000413'"));
    ASSERT_EQ(adjustment.recordCount(), 1);
    EXPECT_EQ(adjustment.value(0, QStringLiteral("SupervisorID")).toString(), QStringLiteral("10005"));
    // The reason the nurse typed, not the approval, goes on the memo and
    // its slip.
    EXPECT_EQ(adjustment.value(0, QStringLiteral("Reason")).toString(), QStringLiteral("DAMAGED"));
    EXPECT_EQ(slipValues.value(10), QStringLiteral("DAMAGED"));
    // The nurse who encoded the return is named, not the supervisor who
    // approved it.
    EXPECT_TRUE(slipValues.value(5).startsWith(QStringLiteral("MORGAN, DAVID"))) << slipValues.value(5).toStdString();
    EXPECT_EQ(slipCaption, QStringLiteral("Credit Memo Slip"));
    const QString slip = pdfText(slipPdf());
    EXPECT_TRUE(slip.contains(QStringLiteral("DAMAGED"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("MORGAN"))) << slip.toStdString();
    EXPECT_FALSE(slip.contains(QStringLiteral("PRESCOTT"))) << slip.toStdString();
    EXPECT_FALSE(slip.contains(QStringLiteral("Allowed"))) << slip.toStdString();
    modStart::IsAllowSupervisorCodeForCancellationOfCharges = false;
}

TEST_F(PostReturnsTest, TheListOfPostedItemsTotalsEachKindAndReprintsACreditMemo)
{
    frmReturn &form = open();
    line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("2"));
    signs(QStringLiteral("NOT USED"));
    viewsSlip();
    form.cmdPrintSave->click();
    // An adjustment slip of the account too.
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{"RefNum", "AJ0000021"}, {"CreditMemoNum", "AJ0000021"}, {"ChargeSlip", "PH0020101"},
                          {"ItemID", "PH-PARA5"}, {"LocationID", "20"}, {"IDNum", kIdNum}, {"Quantity", 2}, {"Amount", 11},
                          {"TransactionType", "C"}, {"TransDate", "2026-12-12 09:00:00"}, {"SequenceNumber", 9000}});

    auto &list = ui::form<frmListPosted>();
    list.isCSRMode = false;
    list.IdNum = kIdNum;
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("List of Posted Medicines"));
    EXPECT_EQ(list.lblPatInfo[7]->text(), QStringLiteral(" 2610424"));
    // Issued: 5,002.00 + 110.00 + 55.00 + 1,260.00, the ward's earlier 20
    // PARACETAMOL at 5.50 (110.00) and the older 6 PARACETAMOL without an
    // amount; returned 840.00; adjusted 11.00.
    EXPECT_EQ(list.lblTotalPosted->text(), QStringLiteral("6,537.00"));
    EXPECT_EQ(list.lblTotalReturn->text(), QStringLiteral("840.00"));
    EXPECT_EQ(list.lblAdjusted->text(), QStringLiteral("11.00"));
    EXPECT_EQ(list.lblTotal->text(), QStringLiteral("5,686.00"));

    int returned = 0;
    for (int row = 1; row < list.flexMSHList->Rows(); ++row) {
        if (list.flexMSHList->TextMatrix(row, frmListPosted::column(5)) == QStringLiteral("Returned"))
            returned = row;
    }
    ASSERT_GT(returned, 0);
    EXPECT_EQ(list.flexMSHList->TextMatrix(returned, frmListPosted::column(1)), QStringLiteral("CM0000413"));
    list.flexMSHList->setRow(1);
    list.flexMSHList_Click();
    EXPECT_FALSE(list.cmdPrint->isEnabled());
    list.flexMSHList->setRow(returned);
    list.flexMSHList_Click();
    ASSERT_TRUE(list.cmdPrint->isEnabled());

    viewsSlip();
    list.cmdPrint->click();
    EXPECT_EQ(slipCaption, QStringLiteral("Reprint Credit Memo Slip"));
    EXPECT_EQ(slipValues.value(6), kNurse);
    EXPECT_EQ(slipValues.value(7), QStringLiteral("CM0000413"));
    EXPECT_EQ(slipValues.value(10), QStringLiteral("NOT USED"));
    const db::Recordset staged = db.rows(QStringLiteral("INVENTORY..tbInvCMPrint"), QStringLiteral("RefNum = 'CM0000413'"));
    ASSERT_EQ(staged.recordCount(), 1);
    EXPECT_EQ(staged.value(0, QStringLiteral("UserID")).toString(), kNurse);
    EXPECT_EQ(staged.value(0, QStringLiteral("ChargeSlip")).toString(), QStringLiteral("PH0020117"));
    EXPECT_DOUBLE_EQ(staged.value(0, QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_TRUE(staged.value(0, QStringLiteral("Description")).toString().startsWith(QStringLiteral("OMEPRAZOLE")));
    EXPECT_TRUE(pdfText(slipPdf()).contains(QStringLiteral("CM0000413")));
}

TEST_F(PostReturnsTest, AReprintKeepsAnItemTheDrugComponentDoesNotFindAtTheLocation)
{
    // A supply on a credit memo reprinted from the medicines list: the drug
    // component does not find it among the pharmacy's items.
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{"RefNum", "CM0000500"}, {"CreditMemoNum", "CM0000500"}, {"ChargeSlip", "CS0021044"},
                          {"ItemID", "CS-GAUZE"}, {"LocationID", "21"}, {"IDNum", kIdNum}, {"Quantity", -2}, {"Amount", 17},
                          {"TransactionType", "C"}, {"UserID", kNurse}, {"TransDate", "2026-12-12 09:00:00"}});
    auto &list = ui::form<frmListPosted>();
    list.isCSRMode = false;
    list.IdNum = kIdNum;
    list.show();
    viewsSlip();
    list.GetChargeRecords(kIdNum, QStringLiteral("CM0000500"));
    const db::Recordset staged = db.rows(QStringLiteral("INVENTORY..tbInvCMPrint"), QStringLiteral("RefNum = 'CM0000500'"));
    ASSERT_EQ(staged.recordCount(), 1);
    EXPECT_EQ(staged.value(0, QStringLiteral("Description")).toString(), QStringLiteral("GAUZE PAD 4 X 4, STERILE"));
    EXPECT_DOUBLE_EQ(staged.value(0, QStringLiteral("Quantity")).toDouble(), 2); // the absolute quantity
    EXPECT_EQ(slipValues.value(7), QStringLiteral("CM0000500"));

    // A memo without lines prints nothing and says nothing.
    list.GetChargeRecords(kIdNum, QStringLiteral("CM0000999"));
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvCMPrint"), QStringLiteral("RefNum = 'CM0000999'")), 0);
}

// A credit memo's reprint stages its lines for the slip as one save, each
// fault at each statement: the old lines erased and the memo's added
// together, or nothing; the reprint the nurse asked for is done once the slip
// is shown, until then she asks for it again.
TEST_F(PostReturnsTest, EachFaultAtEachStatementOfACreditMemosReprintIsToldAsItEndedAndStagedOnce)
{
    for (const auto &[item, location, slip] : {std::tuple{"CS-GAUZE", "21", "CS0021044"}, std::tuple{"PH-PARA5", "20", "PH0020101"}})
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{"RefNum", "CM0000500"}, {"CreditMemoNum", "CM0000500"}, {"ChargeSlip", slip}, {"ItemID", item},
                              {"LocationID", location}, {"IDNum", kIdNum}, {"Quantity", -2}, {"Amount", 17},
                              {"TransactionType", "C"}, {"UserID", kNurse}, {"TransDate", "2026-12-12 09:00:00"}});
    auto &list = ui::form<frmListPosted>();
    list.isCSRMode = false;
    list.IdNum = kIdNum;
    list.show();
    int memo = 0;
    for (int row = 1; row < list.flexMSHList->Rows(); ++row) {
        if (list.flexMSHList->TextMatrix(row, frmListPosted::column(1)) == QStringLiteral("CM0000500"))
            memo = row;
    }
    ASSERT_GT(memo, 0);
    bool slipShown = false;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Credit memo staged for its reprint");
    // A reprint stages the memo anew: each step starts from none staged.
    kind.inWindow = [this](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvCMPrint"));
        step();
    };
    kind.form = [&](QDialog &form) {
        slipShown = slipShown || form.objectName() == QLatin1String("frmReportViewer");
        const ui::LeaveGuard::Unasked unasked;
        form.close();
    };
    kind.fill = [&] {
        list.flexMSHList->setRow(memo);
        list.flexMSHList_Click();
    };
    kind.clickSave = [&] {
        slipShown = false;
        list.cmdPrint->click();
    };
    kind.written = [this] { return db.count(QStringLiteral("INVENTORY..tbInvCMPrint"), QStringLiteral("RefNum = 'CM0000500'")); };
    kind.typingKept = [&] { return !slipShown && list.cmdPrint->isEnabled(); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

TEST_F(PostReturnsTest, TheTotalsCountEachKindByItsName)
{
    auto &list = ui::form<frmListPosted>();
    list.IdNum.clear();
    list.show();
    EXPECT_TRUE(list.lblTotal->text().isEmpty());
    struct Row
    {
        const char *kind;
        const char *amount;
    };
    const Row rows[] = {{"Issued", "1,000.00"}, {"ISSUED", "1,234.50"}, {"issued", "5"},  {"Returned", "150.00"},
                        {"", "10"},             {"Adjusted", "50.00"},  {"Revoked", "x"}};
    list.flexMSHList->setRows(int(std::size(rows)) + 1);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        list.flexMSHList->setTextMatrix(i + 1, frmListPosted::column(5), QString::fromLatin1(rows[i].kind));
        list.flexMSHList->setTextMatrix(i + 1, frmListPosted::column(7), QString::fromLatin1(rows[i].amount));
    }
    list.ComputePostedTotals();
    EXPECT_EQ(list.lblTotalPosted->text(), QStringLiteral("2,239.50"));
    EXPECT_EQ(list.lblTotalReturn->text(), QStringLiteral("160.00"));
    EXPECT_EQ(list.lblAdjusted->text(), QStringLiteral("50.00"));
    EXPECT_EQ(list.lblTotal->text(), QStringLiteral("2,029.50"));
}

TEST_F(PostReturnsTest, APostWritesItsRowsInOrderForOneLineAndForThree)
{
    struct Line
    {
        const char *item;
        const char *slip;
        const char *quantity;
    };
    struct Case
    {
        const char *name;
        QList<Line> lines;
        QStringList writes;
    };
    const Case cases[] = {
        {"one line",
         {{"PH-OMEP40", "PH0020117", "2"}},
         {"update INVENTORY.tbInvReturnSlipNumbers CM 413",
          "insert INVENTORY.tbInvStockcard PH-OMEP40 CM0000413 ",
          "update STATION.tbNurseLogBook PH-OMEP40 4SW",
          "insert INVENTORY.tbPharmaCommunication PH-OMEP40 CM0000413",
          "insert STATION.tbBillAdjustInfo PH-OMEP40 CM0000413",
          "update INVENTORY.tbInvStockcard PH-OMEP40 CM0000413 NOT USED",
          "update INVENTORY.tbInvReturnSlipNumbers CM 414"}},
        {"three lines",
         {{"PH-OMEP40", "PH0020117", "2"}, {"PH-PARA5", "PH0020101", "4"}, {"PH-CEFT1G", "PH0020101", "1"}},
         {"update INVENTORY.tbInvReturnSlipNumbers CM 413",
          "insert INVENTORY.tbInvStockcard PH-OMEP40 CM0000413 ",
          "update STATION.tbNurseLogBook PH-OMEP40 4SW",
          "insert INVENTORY.tbPharmaCommunication PH-OMEP40 CM0000413",
          "insert STATION.tbBillAdjustInfo PH-OMEP40 CM0000413",
          "update INVENTORY.tbInvStockcard PH-OMEP40 CM0000413 NOT USED",
          "update INVENTORY.tbInvReturnSlipNumbers CM 414",
          "insert INVENTORY.tbInvStockcard PH-PARA5 CM0000413 ",
          "insert INVENTORY.tbPharmaCommunication PH-PARA5 CM0000413",
          "insert STATION.tbBillAdjustInfo PH-PARA5 CM0000413",
          "update INVENTORY.tbInvStockcard PH-OMEP40 CM0000413 NOT USED",
          "update INVENTORY.tbInvStockcard PH-PARA5 CM0000413 NOT USED",
          "insert INVENTORY.tbInvStockcard PH-CEFT1G CM0000413 ",
          "insert INVENTORY.tbPharmaCommunication PH-CEFT1G CM0000413",
          "insert STATION.tbBillAdjustInfo PH-CEFT1G CM0000413",
          "update INVENTORY.tbInvStockcard PH-OMEP40 CM0000413 NOT USED",
          "update INVENTORY.tbInvStockcard PH-PARA5 CM0000413 NOT USED",
          "update INVENTORY.tbInvStockcard PH-CEFT1G CM0000413 NOT USED"}},
    };
    // The ward's request that the pharmacy issued on the slip.
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"IDNum", kIdNum}, {"RevenueID", "PC"}, {"ItemID", "PH-OMEP40"}, {"ReferenceNum", "PH0020117"},
                          {"StationID", "3MW"}, {"RequestNum", "NL-1"}});
    // The round trips to the server a post takes, the same for three lines
    // as for one: the lines go as one batch.
    QList<quint64> trips;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmReturn &form = open();
        for (int i = 0; i < c.lines.size(); ++i)
            line(form, i + 1, QLatin1String(c.lines[i].item), QLatin1String(c.lines[i].slip),
                 QLatin1String(c.lines[i].quantity));
        watchWrites();
        signs(QStringLiteral("NOT USED"));
        viewsSlip();
        const quint64 before = db.connection().roundTrips();
        form.cmdPrintSave->click();
        trips << db.connection().roundTrips() - before;
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(writes(), c.writes);
        // The next case posts from a fresh form at the same number.
        ui::unload<frmReturn>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        unwatchWrites();
        db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = 'CM0000413'"));
        db.exec(QStringLiteral("DELETE FROM INVENTORY..tbPharmaCommunication WHERE CreditMemo = 'CM0000413'"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbBillAdjustInfo WHERE RequestNum = 'CM0000413'"));
        db.exec(QStringLiteral("UPDATE INVENTORY..tbInvReturnSlipNumbers SET CurrentNumber = 413 WHERE SlipType = 'CM'"));
    }
    ASSERT_EQ(trips.size(), 2);
    EXPECT_EQ(trips[0], trips[1]);
}

TEST_F(PostReturnsTest, APostRefusedAtAnyOfItsWritesWritesNothingAndKeepsTheLines)
{
    // The three-line post writes eighteen rows; each is refused in turn.
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"IDNum", kIdNum}, {"RevenueID", "PC"}, {"ItemID", "PH-OMEP40"}, {"ReferenceNum", "PH0020117"},
                          {"StationID", "3MW"}, {"RequestNum", "NL-1"}});
    for (int failAt = 1; failAt <= 18; ++failAt) {
        SCOPED_TRACE(failAt);
        frmReturn &form = open();
        line(form, 1, QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), QStringLiteral("2"));
        line(form, 2, QStringLiteral("PH-PARA5"), QStringLiteral("PH0020101"), QStringLiteral("4"));
        line(form, 3, QStringLiteral("PH-CEFT1G"), QStringLiteral("PH0020101"), QStringLiteral("1"));
        const QStringList before = watchedRows();
        watchWrites(failAt);
        script.clearShown();
        signs();
        script.answer(ui::vbOK);
        form.cmdPrintSave->click();

        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].contains(QStringLiteral("The write was refused."))) << script.messages()[0].toStdString();
        EXPECT_EQ(watchedRows(), before);
        EXPECT_EQ(cell(form, 1, Code), QStringLiteral("PH-OMEP40"));
        EXPECT_EQ(cell(form, 3, Code), QStringLiteral("PH-CEFT1G"));
        EXPECT_EQ(cell(form, 2, QtyReturned), QStringLiteral("4"));
        EXPECT_FALSE(form.ReturnsSaved);
        EXPECT_EQ(form.lblPatInfo[5]->text(), QStringLiteral(" CM0000413"));

        script.answer(ui::vbYes); // "You have unsaved entry.  Do you wish to exit?"
        ui::unload<frmReturn>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        unwatchWrites();
    }
}

} // namespace

// In supplies mode the list asks the inventory's list of posted supplies,
// not of medicines: the account's supply shows with its slip and amount.
TEST_F(PostReturnsTest, TheListOfPostedSuppliesShowsTheAccountsSupplies)
{
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{"RefNum", "CS0021077"}, {"ChargeSlip", "CS0021077"}, {"ItemID", "CS-GAUZE"}, {"LocationID", "21"},
                          {"IDNum", kIdNum}, {"Quantity", -3}, {"Amount", 25.5}, {"UserID", kNurse},
                          {"TransDate", "2026-12-12 10:00:00"}});
    auto &list = ui::form<frmListPosted>();
    list.isCSRMode = true;
    list.IdNum = kIdNum;
    list.show();
    EXPECT_TRUE(list.windowTitle().startsWith(QStringLiteral("List of Posted Supplies"))) << list.windowTitle().toStdString();
    QStringList rows;
    for (int row = 1; row < list.flexMSHList->Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < list.flexMSHList->Cols(); ++col)
            cells << list.flexMSHList->TextMatrix(row, col);
        rows << cells.join(u'|');
    }
    const QString all = rows.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("GAUZE PAD 4 X 4, STERILE")) && all.contains(QStringLiteral("CS0021077"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("OMEPRAZOLE"))) << all.toStdString();
}

// A post while the database fails under it: the fault sweep of
// support/SaveFaults.h through the real return entry, one entry opened for
// each post as the menu opens it.
TEST_F(PostReturnsTest, EachFaultAtEachStatementIsToldAsItEndedAndPostedOnce)
{
    frmReturn *form = nullptr;
    testsupport::SaveSweepKind kind = postKind(form);
    // Where returns go to the pharmacy as requests, the post sends the
    // request alone: no stock card, no adjustment, no slip.
    kind.extraChecksOn = [this] { setting(QStringLiteral("NoDirectReturnSupplies"), true); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A post in doubt reads the credit memo's current number again at once (a
// post kept has taken it), the lines kept for the nurse to send or not.
TEST_F(PostReturnsTest, APostInDoubtReadsTheMemoNumberAgain)
{
    frmReturn *form = nullptr;
    testsupport::SaveSweepKind kind = postKind(form);
    testsupport::expectDoubtReadsListAgain(db.connection(), kind, QStringLiteral("INVENTORY.tbInvReturnSlipNumbers"));
}
