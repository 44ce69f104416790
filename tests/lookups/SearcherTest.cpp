// The generic searcher: a typed key answers at once when one row matches,
// says so when none does, and opens the search dialog when several do; the
// dialog's query template takes the search text as a bound value.

#include "SearchFixture.h"

#include "lookups/SearchQuery.h"
#include "lookups/clsSearcher.h"
#include "lookups/frmSearcher.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace modStart;

namespace {

// Checks the step that turns a query template and a typed key into bound SQL, then drives the
// hospital, admission type and vessel searches from key to answer. Searcher() hands back the same
// state at each call, so a test runs a search and then reads Code and Description from it, and a
// choice made earlier in a test is still there later. Message box answers and dialog handlers are
// queued on the script before the search that needs them, because the search does not return until
// its box or dialog is done.
class SearcherTest : public SearchTest
{
protected:
    // The cast is unchecked, so it holds only inside handlers registered for "frmSearcher".
    static frmSearcher &searcher(QDialog &form) { return static_cast<frmSearcher &>(form); }
};

// The typed text goes as a bound value; after LIKE its "%" is escaped so
// that it matches itself.
TEST(SearchQueryTest, PlaceholderBecomesABoundValue)
{
    // One text tries both special characters: the quote must reach the bound value undoubled, and
    // the percent sign must change only where a pattern is matched.
    const QString typed = QStringLiteral("O'NEIL%");
    // In a LIKE pattern, brackets make a set of characters, so [%] matches one real percent sign.
    const QString escaped = QStringLiteral("O'NEIL[%]");
    struct Case
    {
        QString queryTemplate;
        QString text;
        // In the order of the question marks in the text, one value for each.
        QVariantList values;
    };
    // A placeholder inside a quoted literal would be plain text to the server, so the literal is
    // split around it: '%##%' becomes '%' + ? + '%', and a literal that is only '##' becomes a
    // bare ?. The third template binds the same typed text twice, escaped after LIKE and as typed
    // after the equals sign. A doubled quote, as in 'O''BRIEN ##', does not end its literal. A
    // template without ## comes back unchanged and binds nothing.
    const Case cases[] = {
        {QStringLiteral("SELECT a,b FROM t WHERE a like '##' + '%' ORDER BY a"),
         QStringLiteral("SELECT a,b FROM t WHERE a like ? + '%' ORDER BY a"), {escaped}},
        {QStringLiteral("DB..proc '##'"), QStringLiteral("DB..proc ?"), {typed}},
        {QStringLiteral("SELECT a FROM t WHERE a LIKE '%##%' or b = '##'"),
         QStringLiteral("SELECT a FROM t WHERE a LIKE '%' + ? + '%' or b = ?"), {escaped, typed}},
        {QStringLiteral("SELECT a FROM t WHERE a = 'O''BRIEN ##'"),
         QStringLiteral("SELECT a FROM t WHERE a = 'O''BRIEN ' + ?"), {typed}},
        {QStringLiteral("SELECT a FROM t WHERE a = ##"), QStringLiteral("SELECT a FROM t WHERE a = ?"), {typed}},
        {QStringLiteral("SELECT a,b FROM t ORDER BY b"), QStringLiteral("SELECT a,b FROM t ORDER BY b"), {}},
    };
    for (const Case &c : cases) {
        // The typed text is the same for each template, so the values differ only by where ##
        // stands.
        const db::Sql sql = lookups::bindSearchText(c.queryTemplate, typed);
        EXPECT_EQ(sql.text(), c.text) << c.queryTemplate.toStdString();
        EXPECT_EQ(sql.values(), c.values) << c.queryTemplate.toStdString();
    }
}

TEST_F(SearcherTest, OneMatchAnswersAtOnceWhateverTheKeyHolds)
{
    struct Case
    {
        QString key;
        QString code;
        QString description;
    };
    // The key is the start of the name; a quote is part of the name.
    const Case cases[] = {
        {QStringLiteral("lakeside"), QStringLiteral("H002"), QStringLiteral("LAKESIDE HEART INSTITUTE")},
        {QStringLiteral("ST. BRIGID'S"), QStringLiteral("H004"), QStringLiteral("ST. BRIGID'S PROVINCIAL HOSPITAL")},
        {QStringLiteral("NORTHFIELD CHILDREN'"), QStringLiteral("H003"), QStringLiteral("NORTHFIELD CHILDREN'S HOSPITAL")},
    };
    for (const Case &c : cases) {
        // The lower-case "lakeside" finds an upper-case name, so letter case does not count in the
        // match.
        EXPECT_TRUE(Searcher().SearchHospital(c.key)) << c.key.toStdString();
        EXPECT_EQ(Searcher().Code, c.code);
        EXPECT_EQ(Searcher().Description, c.description);
    }
    // An admission type answers to the start of its name or to its code: "R" finds REGULAR, whose
    // code is 1, and "3" finds ELECTIVE SURGERY.
    EXPECT_TRUE(Searcher().SearchAdmissionType(QStringLiteral("R")));
    EXPECT_EQ(Searcher().Code, QStringLiteral("1"));
    EXPECT_EQ(Searcher().Description, QStringLiteral("REGULAR"));
    EXPECT_TRUE(Searcher().SearchAdmissionType(QStringLiteral("3")));
    EXPECT_EQ(Searcher().Description, QStringLiteral("ELECTIVE SURGERY"));
    EXPECT_TRUE(Searcher().SearchVessel(QStringLiteral("MT")));
    EXPECT_EQ(Searcher().Code, QStringLiteral("V003"));
    // Six searches have run by now, and none of them put anything on the screen.
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(SearcherTest, NoMatchSaysSoAndKeepsTheLastChoice)
{
    // Sets a known choice, H002, for the failed searches below to leave alone.
    ASSERT_TRUE(Searcher().SearchHospital(QStringLiteral("LAKESIDE")));
    const struct
    {
        // A member pointer lets one loop run the three searches, which differ here in their
        // message.
        bool (clsSearcher::*search)(const QString &);
        QString message;
    } cases[] = {
        {&clsSearcher::SearchHospital, QStringLiteral("No record found.")},
        {&clsSearcher::SearchAdmissionType, QStringLiteral("Invalid code.")},
        {&clsSearcher::SearchVessel, QStringLiteral("Invalid code.")},
    };
    for (const auto &c : cases) {
        script.answer(ui::vbOK);
        // The quote in the key must not break the query: the outcome is "no match", not a database
        // error.
        EXPECT_FALSE((Searcher().*c.search)(QStringLiteral("ZZ'Z")));
        // Stops the test here if nothing was shown, since last() needs a list that is not empty.
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().last().text, c.message);
        EXPECT_EQ(script.shown().last().icon, ui::vbCritical);
        EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
    }
    // A "%" or "_" typed is a letter of the name, not a wildcard: nothing
    // matches "%ORTHOPEDIC", though a hospital's name ends so.
    for (const QString &key : {QStringLiteral("%ORTHOPEDIC"), QStringLiteral("_AKESIDE")}) {
        script.answer(ui::vbOK);
        EXPECT_FALSE(Searcher().SearchHospital(key)) << key.toStdString();
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().last().text, QStringLiteral("No record found."));
    }
    // Five searches have failed since LAKESIDE was chosen, and its code and name still stand.
    EXPECT_EQ(Searcher().Code, QStringLiteral("H002"));
    EXPECT_EQ(Searcher().Description, QStringLiteral("LAKESIDE HEART INSTITUTE"));
}

TEST_F(SearcherTest, SeveralMatchesOpenTheDialogForTheNurseToChoose)
{
    // The dialog takes its hospital label from this setting, so it is set before the search opens
    // it.
    CompanyName = QStringLiteral("ST. AGATHA HOSPITAL");
    script.onModal(QStringLiteral("frmSearcher"), [](QDialog &form) {
        frmSearcher &dialog = searcher(form);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Hospitals"));
        EXPECT_EQ(dialog.lblTitle->text(), QStringLiteral("Hospitals"));
        EXPECT_EQ(dialog.lblSTitle->text(), QStringLiteral("Hospitals"));
        EXPECT_EQ(dialog.lblHospital->text(), QStringLiteral("ST. AGATHA HOSPITAL"));
        // Description first, code second, by name.
        EXPECT_EQ(column(*dialog.grdDispWindow, 1),
                  (QStringList{QStringLiteral("NORTHFIELD CHILDREN'S HOSPITAL"),
                               QStringLiteral("NORTHFIELD REGIONAL MEDICAL CENTER")}));
        // H003 stands before H001, which shows that the rows follow the name and not the code.
        EXPECT_EQ(column(*dialog.grdDispWindow, 2), (QStringList{QStringLiteral("H003"), QStringLiteral("H001")}));
        EXPECT_EQ(dialog.grdDispWindow->ColWidth(1), 4150);
        EXPECT_EQ(dialog.grdDispWindow->ColWidth(2), 2000);
        // The first row is current and its name stands in the search box.
        EXPECT_EQ(dialog.grdDispWindow->Row(), 1);
        EXPECT_EQ(dialog.txtSearchStr->text(), QStringLiteral("NORTHFIELD CHILDREN'S HOSPITAL"));
        EXPECT_TRUE(dialog.cmdSelect->isEnabled());
        // Picks the second row, not the current one, so the H001 expected below can come only from
        // the double-click.
        doubleClick(*dialog.grdDispWindow, 2, 1);
    });
    EXPECT_TRUE(Searcher().SearchHospital(QStringLiteral("NORTHFIELD")));
    EXPECT_EQ(Searcher().Code, QStringLiteral("H001"));
    EXPECT_EQ(Searcher().Description, QStringLiteral("NORTHFIELD REGIONAL MEDICAL CENTER"));
    // Static, so it can still be asked once the dialog has closed.
    EXPECT_TRUE(frmSearcher::Valid());

    // An empty key lists every hospital at once.
    script.onModal(QStringLiteral("frmSearcher"), [](QDialog &form) {
        frmSearcher &dialog = searcher(form);
        // Rows() counts the heading too, hence the one taken off to get six hospitals.
        EXPECT_EQ(dialog.grdDispWindow->Rows() - 1, 6);
        dialog.grdDispWindow->setRow(6);
        // Enter on the grid chooses its current row; row 6, the last by name, is H004.
        QTest::keyClick(dialog.grdDispWindow->view(), Qt::Key_Return);
    });
    EXPECT_TRUE(Searcher().SearchHospital(QString()));
    EXPECT_EQ(Searcher().Code, QStringLiteral("H004"));

    // Admission types come back from their procedure with the name first.
    script.onModal(QStringLiteral("frmSearcher"), [](QDialog &form) {
        frmSearcher &dialog = searcher(form);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Admission Types"));
        EXPECT_EQ(column(*dialog.grdDispWindow, 1),
                  (QStringList{QStringLiteral("ELECTIVE SURGERY"), QStringLiteral("EMERGENCY")}));
        // The first row is current from the start, so Select with no other move takes ELECTIVE
        // SURGERY.
        dialog.cmdSelect->click();
    });
    EXPECT_TRUE(Searcher().SearchAdmissionType(QStringLiteral("E")));
    EXPECT_EQ(Searcher().Code, QStringLiteral("3"));
    EXPECT_EQ(Searcher().Description, QStringLiteral("ELECTIVE SURGERY"));
}

TEST_F(SearcherTest, TypedSearchAndWaysOutWithoutAChoice)
{
    ASSERT_TRUE(Searcher().SearchHospital(QStringLiteral("LAKESIDE")));

    // The nurse's typing is upper-cased and keeps no apostrophe; Enter
    // searches it. No row leaves nothing to select.
    script.onModal(QStringLiteral("frmSearcher"), [](QDialog &form) {
        frmSearcher &dialog = searcher(form);
        // The box opens holding the first row's name, which would otherwise stand before the typed
        // letters.
        dialog.txtSearchStr->clear();
        QTest::keyClicks(dialog.txtSearchStr, QStringLiteral("northfield c'h"));
        EXPECT_EQ(dialog.txtSearchStr->text(), QStringLiteral("NORTHFIELD CH"));
        QTest::keyClick(dialog.txtSearchStr, Qt::Key_Return);
        // "NORTHFIELD CH" fits only the children's hospital; the regional center drops out.
        EXPECT_EQ(column(*dialog.grdDispWindow, 2), QStringList{QStringLiteral("H003")});
        dialog.txtSearchStr->setText(QStringLiteral("ZZZ"));
        QTest::keyClick(dialog.txtSearchStr, Qt::Key_Return);
        EXPECT_FALSE(dialog.cmdSelect->isEnabled());
        // With no rows listed, neither a double-click nor Enter counts as a choice, and the dialog
        // stays open until Cancel.
        doubleClick(*dialog.grdDispWindow, 1, 1);
        QTest::keyClick(dialog.grdDispWindow->view(), Qt::Key_Return);
        EXPECT_FALSE(frmSearcher::Valid());
        dialog.cmdCancel->click();
    });
    EXPECT_FALSE(Searcher().SearchHospital(QStringLiteral("NORTH")));

    // A choice, then Escape and the close box at the next showings: each
    // answers false, not the earlier choice.
    script.onModal(QStringLiteral("frmSearcher"), [](QDialog &form) { searcher(form).cmdSelect->click(); });
    // Leaves a valid choice behind, so the next two showings would answer true if the dialog kept
    // its earlier result.
    ASSERT_TRUE(Searcher().SearchHospital(QStringLiteral("NORTH")));
    EXPECT_EQ(Searcher().Code, QStringLiteral("H003"));
    script.onModal(QStringLiteral("frmSearcher"),
                   [](QDialog &form) { QTest::keyClick(searcher(form).txtSearchStr, Qt::Key_Escape); });
    EXPECT_FALSE(Searcher().SearchHospital(QStringLiteral("NORTH")));
    script.onModal(QStringLiteral("frmSearcher"), [](QDialog &form) { form.close(); });
    EXPECT_FALSE(Searcher().SearchHospital(QStringLiteral("NORTH")));
    // Escape and the close box answered false without clearing the code chosen before them.
    EXPECT_EQ(Searcher().Code, QStringLiteral("H003"));
}

TEST_F(SearcherTest, VesselDialogListsEveryVesselWhateverIsTyped)
{
    script.onModal(QStringLiteral("frmSearcher"), [](QDialog &form) {
        frmSearcher &dialog = searcher(form);
        const QStringList everyVessel{QStringLiteral("V001"), QStringLiteral("V002"), QStringLiteral("V003"),
                                      QStringLiteral("V004")};
        EXPECT_EQ(column(*dialog.grdDispWindow, 2), everyVessel);
        dialog.txtSearchStr->setText(QStringLiteral("CORAL"));
        QTest::keyClick(dialog.txtSearchStr, Qt::Key_Return);
        // Searching for "CORAL" does not narrow the list, though one vessel is named MV CORAL BAY.
        EXPECT_EQ(column(*dialog.grdDispWindow, 2), everyVessel);
        dialog.grdDispWindow->setRow(4);
        dialog.cmdSelect->click();
    });
    // The vessel chosen need not fit the key: "MV OCEAN" opened the dialog, and row 4 gives MV
    // CORAL BAY.
    EXPECT_TRUE(Searcher().SearchVessel(QStringLiteral("MV OCEAN")));
    EXPECT_EQ(Searcher().Code, QStringLiteral("V004"));
    EXPECT_EQ(Searcher().Description, QStringLiteral("MV CORAL BAY"));
}

TEST_F(SearcherTest, FailureIsReportedAndAnswersFalse)
{
    breakTable(QStringLiteral("BUILD_FILE.tbCoHospital"));
    // A failed query ends in a message box, which needs its answer queued like the others.
    script.answer(ui::vbOK);
    EXPECT_FALSE(Searcher().SearchHospital(QStringLiteral("NORTH")));
    // The failure is told once, and the check also guards the index below.
    ASSERT_EQ(script.shown().size(), 1);
    // Only the closing sentence is compared, so the words before it may vary with the error.
    EXPECT_TRUE(script.shown()[0].text.endsWith(QStringLiteral("Please notify your IT department.")));
}

} // namespace
