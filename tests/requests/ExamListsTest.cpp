// The exam lists of the request tab and the department pickers: the item
// text whose fields the list clicks read back at fixed places, the filling
// of every list from its catalogue, the station report list, and what the
// settings change when the lists are built.

#include "RequestTabFixture.h"

#include "platform/db/DbError.h"
#include "requests/RequestTab.h"
#include "requests/frmAudio.h"
#include "requests/frmCTfile.h"
#include "requests/frmHeart.h"
#include "requests/frmNeuRoExams.h"
#include "requests/frmNuclear.h"
#include "requests/frmPTFile.h"
#include "requests/frmRTfile.h"
#include "requests/modExamLists.h"
#include "startup/modStartDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using modExamLists::ExamItem;
using modExamLists::LabExamItem;
using modExamLists::OtherDepartmentItem;

namespace {

// Writes the padding of an expected item as a number of blanks, so that the sums can be checked:
// "Complete blood count" has 20 characters, and 30 blanks bring the department to place 51.
QString sp(int count)
{
    return QString(count, u' ');
}

// Places count from 1 and both ends are included, as the list clicks read them. In a laboratory
// item 1 to 45 is the description, 51 to 52 the department, 53 to 55 the section and 56 to 59 the
// code.
QString field(const QString &text, int first, int last)
{
    return ui::CheckListBox::field(text, first, last);
}

struct ItemCase
{
    const char *name;
    // Already built by the function under test when the table of cases is set up; expected is the
    // same text spelled out by hand.
    QString item;
    QString expected;
    /// For codes of one to four characters: where the readers find the
    /// description, department and code ("" = not read back here).
    QString description;
    // Empty for the other-departments items, which skips every read at fixed places. An empty code
    // skips only the reads of the code.
    const char *department;
    const char *code;
};

// The readers cut the item at fixed places, so a change of a single blank in the builders would
// make them read a wrong code. The cases cover short, long, padded and null parts and show which
// of them still read back.
TEST(ExamListItemTest, FieldsStandAtTheirPlaces)
{
    const QVariant null;
    // Sections are filled up to three places, so "CH" and code 123 give "CH 123". A longer section
    // pushes the code: with CHEM, places 56 to 59 hold "ML00" and not L004. A code over four
    // characters gets a blank for each extra one, so L0012 stands after one blank and ABCDEF after
    // two, and neither reads back whole.
    const QList<ItemCase> cases{
        {"laboratory", LabExamItem("COMPLETE BLOOD COUNT", "HEM", "0012"),
         "Complete blood count" + sp(30) + "LBHEM0012", "Complete blood count", "LB", "0012"},
        {"short section and code", LabExamItem("CBC", "CH", "123"), "Cbc" + sp(47) + "LBCH 123", "Cbc", "LB", "123"},
        {"one-letter section", LabExamItem("BLOOD TYPING", "B", "L002"), "Blood typing" + sp(38) + "LBB  L002",
         "Blood typing", "LB", "L002"},
        {"no section", LabExamItem("GRAM STAIN", null, "L047"), "Gram stain" + sp(40) + "LB   L047", "Gram stain",
         "LB", "L047"},
        {"four-letter section pushes the code", LabExamItem("FBS", "CHEM", "L004"), "Fbs" + sp(47) + "LBCHEML004",
         "Fbs", "LB", ""},
        {"a padded section of three letters is kept as stored", LabExamItem("FBS", " HEM ", "L004"),
         "Fbs" + sp(47) + "LB HEM L004", "Fbs", "LB", ""},
        {"null description", LabExamItem(null, "HEM", "L001"), sp(50) + "LBHEML001", "", "LB", "L001"},
        {"null code", LabExamItem("CBC", "HEM", null), "Cbc" + sp(47) + "LBHEM", "Cbc", "LB", ""},
        {"five-character code", LabExamItem("CBC", "HEM", "L0012"), "Cbc" + sp(47) + "LBHEM L0012", "Cbc", "LB", ""},
        {"six-character code", LabExamItem("CBC", "HEM", "ABCDEF"), "Cbc" + sp(47) + "LBHEM  ABCDEF", "Cbc", "LB", ""},
        {"long description is cut", LabExamItem("ANTINUCLEAR ANTIBODY BY INDIRECT IMMUNOFLUORESCENCE ASSAY", "IMM", "L055"),
         "Antinuclear antibody by indirect immunofluore" + sp(5) + "LBIMML055",
         "Antinuclear antibody by indirect immunofluore", "LB", "L055"},
        {"leading blank: lost, the first letter stays low", ExamItem(" CHEST PA", "XR ", "0101"),
         "chest pa" + sp(42) + "XR 0101", "chest pa", "XR", "0101"},
        {"x-ray", ExamItem("CHEST PA", "XR ", "0101"), "Chest pa" + sp(42) + "XR 0101", "Chest pa", "XR", "0101"},
        {"ultrasound", ExamItem("ULTRASOUND OF THE WHOLE ABDOMEN", "US ", "U1"),
         "Ultrasound of the whole abdomen" + sp(19) + "US U1", "Ultrasound of the whole abdomen", "US", "U1"},
        {"forty-five characters", ExamItem(QString(45, u'A'), "US ", "U002"),
         "A" + QString(44, u'a') + sp(5) + "US U002", "A" + QString(44, u'a'), "US", "U002"},
        {"rehabilitation, long code", ExamItem("GAIT TRAINING", "PT ", "12345"), "Gait training" + sp(37) + "PT  12345",
         "Gait training", "PT", ""},
        {"CT", ExamItem("CT OF THE HEAD", "CT ", "C001"), "Ct of the head" + sp(36) + "CT C001", "Ct of the head",
         "CT", "C001"},
        {"pulmonary", ExamItem("NEBULIZATION", "PA ", "R1"), "Nebulization" + sp(38) + "PA R1", "Nebulization", "PA",
         "R1"},
        {"audiometry", ExamItem("TYMPANOMETRY", "AU ", "A003"), "Tympanometry" + sp(38) + "AU A003", "Tympanometry",
         "AU", "A003"},
        {"heart station", ExamItem("ECG", "HS ", "H001"), "Ecg" + sp(47) + "HS H001", "Ecg", "HS", "H001"},
        {"nuclear medicine", ExamItem("BONE SCAN", "NU ", "N001"), "Bone scan" + sp(41) + "NU N001", "Bone scan", "NU",
         "N001"},
        {"neurology, null description", ExamItem(null, "NE ", "E001"), sp(50) + "NE E001", "", "NE", "E001"},
        {"other department", OtherDepartmentItem("ECG", "HS"), "ECG" + sp(100) + "HS", "", "", ""},
        {"other department, padded", OtherDepartmentItem("  CT-SCAN ", " CT "), "CT-SCAN" + sp(100) + "CT", "", "", ""},
        {"other department without code", OtherDepartmentItem("AUDIOMETRY", null), "AUDIOMETRY" + sp(100), "", "", ""},
    };
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item, c.expected);
        if (QLatin1String(c.department).isEmpty())
            continue;
        EXPECT_EQ(field(c.item, 1, 45).trimmed(), c.description);
        EXPECT_EQ(field(c.item, 51, 52), QLatin1String(c.department));
        if (QLatin1String(c.code).isEmpty())
            continue;
        // A laboratory item has a section of three places between department and code. The others
        // have only the blank after the department, so their code starts at 54 instead of 56.
        const bool laboratory = QLatin1String(c.department) == QLatin1String("LB");
        EXPECT_EQ(field(c.item, laboratory ? 56 : 54, laboratory ? 59 : 57).trimmed(), QLatin1String(c.code));
        // The last four characters are the code only when it is four long. For "US U1" they would
        // be "S U1".
        if (QLatin1String(c.code).size() == 4) {
            EXPECT_EQ(c.item.right(4), QLatin1String(c.code));
        }
    }
}

class ExamListsTest : public RequestTabTest
{
protected:
    // Replaces the hospital's single row, so no flag of an earlier call remains. The flags are
    // merged into the row last and win over the company name if they hold the same column.
    void hospital(const QVariantMap &flags)
    {
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbHospitalInfo"));
        QVariantMap row{{QStringLiteral("Company"), QStringLiteral("DEMO HOSPITAL")}};
        row.insert(flags);
        db.insert(QStringLiteral("PATIENT_DATA..tbHospitalInfo"), row);
    }

    // An exam reaches the laboratory list only if it is active and also on the ward's common list,
    // and common adds that second row. Description and status are QVariants so that null can be
    // stored.
    void labExam(const QString &code, const QVariant &description, const QString &section, const QVariant &status,
                 bool common)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoLabExam"),
                  QVariantMap{{QStringLiteral("LabExamID"), code}, {QStringLiteral("Description"), description},
                              {QStringLiteral("LabSectionID"), section}, {QStringLiteral("Status"), status}});
        if (common)
            commonExam(QStringLiteral("LB"), code);
    }

    void commonExam(const QString &department, const QString &code)
    {
        db.insert(QStringLiteral("STATION..tbNurseCommonExams"),
                  QVariantMap{{QStringLiteral("RevenueID"), department}, {QStringLiteral("ExamID"), code}});
    }

    // The exam tables share the columns Description and Status, but each has its own name for the
    // code column, which is why that name is passed in.
    void exam(const QString &table, const QString &idColumn, const QString &code, const QString &description,
              const QString &status)
    {
        db.insert(table, QVariantMap{{idColumn, code},
                                     {QStringLiteral("Description"), description},
                                     {QStringLiteral("Status"), status}});
    }

    void fillCatalogues()
    {
        labExam(QStringLiteral("L100"), QStringLiteral("URINALYSIS"), QStringLiteral("CM"), QStringLiteral("A"), true);
        labExam(QStringLiteral("L101"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("HEM"),
                QStringLiteral("A"), true);
        // Active but not on the common list, so it must stay out. Of the seven laboratory exams
        // four are listed: L100, L101, L103 and L105.
        labExam(QStringLiteral("L102"), QStringLiteral("BLOOD UREA NITROGEN"), QStringLiteral("CHE"),
                QStringLiteral("A"), false);
        // Stored in small letters: active, as the server compares it.
        labExam(QStringLiteral("L103"), QStringLiteral("SERUM SODIUM"), QStringLiteral("CHE"), QStringLiteral("a"), true);
        // On the common list but inactive, and so left out. L106 below, whose status is null, is
        // left out as well.
        labExam(QStringLiteral("L104"), QStringLiteral("BLEEDING TIME"), QStringLiteral("HEM"), QStringLiteral("I"), true);
        // Without a description the item starts with fifty blanks, which sorts it ahead of every
        // named exam.
        labExam(QStringLiteral("L105"), QVariant(), QStringLiteral("HEM"), QStringLiteral("A"), true);
        labExam(QStringLiteral("L106"), QStringLiteral("CLOTTING TIME"), QStringLiteral("HEM"), QVariant(), true);
        const QString xray = QStringLiteral("BUILD_FILE..tbCoXrayExam");
        const QString xrayId = QStringLiteral("XrayExamID");
        exam(xray, xrayId, QStringLiteral("X100"), QStringLiteral("SKULL AP AND LATERAL"), QStringLiteral("A"));
        exam(xray, xrayId, QStringLiteral("X101"), QStringLiteral("CHEST PA"), QStringLiteral("A"));
        // Common but inactive, while X103 is active but not common. Each lacks one of the two
        // conditions, so the x-ray list ends up with X100 and X101.
        exam(xray, xrayId, QStringLiteral("X102"), QStringLiteral("KNEE AP AND LATERAL"), QStringLiteral("I"));
        exam(xray, xrayId, QStringLiteral("X103"), QStringLiteral("PELVIS AP"), QStringLiteral("A"));
        commonExam(QStringLiteral("XR"), QStringLiteral("X100"));
        commonExam(QStringLiteral("XR"), QStringLiteral("X101"));
        commonExam(QStringLiteral("XR"), QStringLiteral("X102"));
        exam(QStringLiteral("BUILD_FILE..tbCoUltraExam"), QStringLiteral("UltraExamID"), QStringLiteral("U100"),
             QStringLiteral("WHOLE ABDOMEN ULTRASOUND"), QStringLiteral("A"));
        commonExam(QStringLiteral("US"), QStringLiteral("U100"));
        // The pickers take every active exam; there is no common list of theirs.
        const QString ct = QStringLiteral("BUILD_FILE..tbCoCTExam");
        exam(ct, QStringLiteral("CTExamID"), QStringLiteral("C100"), QStringLiteral("CT OF THE HEAD"), QStringLiteral("A"));
        exam(ct, QStringLiteral("CTExamID"), QStringLiteral("C101"), QStringLiteral("CT OF THE CHEST"), QStringLiteral("I"));
        // Six characters, so two extra blanks go before the code and the item ends in "CT
        // C10023". The exam is listed all the same.
        exam(ct, QStringLiteral("CTExamID"), QStringLiteral("C10023"), QStringLiteral("CT ANGIOGRAPHY"),
             QStringLiteral("A"));
        exam(QStringLiteral("BUILD_FILE..tbCoNeuroExam"), QStringLiteral("NeuroExamID"), QStringLiteral("E1"),
             QStringLiteral("EEG"), QStringLiteral("A"));
        // Every department of the other-departments list shows, closed or not.
        for (const auto &[code, name, status] :
             {std::tuple{"CT", "CT-SCAN", "I"}, std::tuple{"HS", "HEART STATION", "A"}, std::tuple{"LB", "LABORATORY", "A"}})
            db.insert(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
                      QVariantMap{{QStringLiteral("RevenueID"), QLatin1String(code)},
                                  {QStringLiteral("ItemName"), QLatin1String(name)},
                                  {QStringLiteral("Status"), QLatin1String(status)}});
    }
};

TEST_F(ExamListsTest, EveryListHoldsItsCataloguesSortedItems)
{
    fillCatalogues();
    frmFinal &w = workspace();
    // The second pass calls LoadExams() on lists that are already full, and has to end with the
    // same items.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass); // built again, nothing doubles
        w.LoadExams();
        EXPECT_EQ(items(*w.lstListLaboratory),
                  (QStringList{sp(50) + "LBHEML105", "Complete blood count" + sp(30) + "LBHEML101",
                               "Serum sodium" + sp(38) + "LBCHEL103", "Urinalysis" + sp(40) + "LBCM L100"}));
        EXPECT_EQ(items(*w.lstListXray),
                  (QStringList{"Chest pa" + sp(42) + "XR X101", "Skull ap and lateral" + sp(30) + "XR X100"}));
        EXPECT_EQ(items(*w.lstListUltra), QStringList{"Whole abdomen ultrasound" + sp(26) + "US U100"});
        // CT-SCAN is inactive and still listed. LABORATORY is stored as active and is not in this
        // list.
        EXPECT_EQ(items(*w.lstListOthers), (QStringList{"CT-SCAN" + sp(100) + "CT", "HEART STATION" + sp(100) + "HS"}));

        // The pickers are loaded with their lists, and stay hidden.
        ASSERT_TRUE(ui::isLoaded<frmCTfile>());
        frmCTfile &ct = ui::form<frmCTfile>();
        EXPECT_FALSE(ct.isVisible());
        EXPECT_TRUE(ct.isFormLoaded());
        EXPECT_EQ(items(*ct.lstListCT),
                  (QStringList{"Ct angiography" + sp(36) + "CT   C10023", "Ct of the head" + sp(36) + "CT C100"}));
        EXPECT_EQ(items(*ui::form<frmNeuRoExams>().lstListNeuro), QStringList{"Eeg" + sp(47) + "NE E1"});
        // fillCatalogues() stores nothing for these five, so their pickers load with empty lists
        // and without any message, as the last check of the test confirms.
        for (ui::CheckListBox *empty : {ui::form<frmPTFile>().lstListPT, ui::form<frmRTfile>().lstListRTS,
                                        ui::form<frmAudio>().lstListAudio, ui::form<frmHeart>().lstListHS,
                                        ui::form<frmNuclear>().lstListNuclear})
            EXPECT_EQ(empty->ListCount(), 0) << empty->objectName().toStdString();
    }
    EXPECT_TRUE(ticked(*w.lstListLaboratory).isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());
}

// Refilling is seen through the model's signals and the result through the items. The steps build
// on each other: first only the state left by a patient, then damaged entries, then a catalogue
// that has really changed.
TEST_F(ExamListsTest, ListsAreRefilledOnlyWhereTheirItemsChanged)
{
    fillCatalogues();
    frmFinal &w = workspace();
    w.LoadExams();
    ui::CheckListBox &lab = *w.lstListLaboratory;
    ui::CheckListBox &xray = *w.lstListXray;
    ui::CheckListBox &ct = *ui::form<frmCTfile>().lstListCT;
    const QStringList labItems = items(lab);
    const QStringList xrayItems = items(xray);
    const QStringList ctItems = items(ct);
    // Rows made or dropped in a list's model are a refill.
    const auto watch = [](ui::CheckListBox &list) {
        // A QSignalSpy cannot be copied, so it is held by pointer. Assigning a new one later drops
        // the old count and starts again from zero for the next step.
        return std::make_unique<QSignalSpy>(list.model(), &QAbstractItemModel::rowsInserted);
    };

    // The last patient's ticks, current entries and an entry given back
    // at the end of its list.
    lab.setSelected(2, true);
    lab.setListIndex(2);
    ct.setSelected(0, true);
    // Takes the first entry out and puts it back, which leaves the right items in the wrong order.
    // The spies are made only afterwards, so this insertion is not counted as a refill.
    xray.RemoveItem(0);
    xray.AddItem(xrayItems.at(0));
    auto labRefills = watch(lab), xrayRefills = watch(xray), ctRefills = watch(ct);
    w.LoadExams();
    // The items of these two lists are the same as before, so clearing ticks must not insert a
    // row. The x-ray count is not checked here, as its order had to be put right; only its final
    // order matters.
    EXPECT_EQ(labRefills->count(), 0);
    EXPECT_EQ(ctRefills->count(), 0);
    EXPECT_EQ(items(lab), labItems);
    EXPECT_EQ(items(xray), xrayItems);
    EXPECT_EQ(items(ct), ctItems);
    // A tick, the current entry and the highlighted selection are separate states of the list, so
    // each is checked. Any of them left over would carry the last patient's choice into the next
    // request.
    for (ui::CheckListBox *list : {&lab, &xray, &ct}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_TRUE(ticked(*list).isEmpty());
        EXPECT_EQ(list->ListIndex(), -1);
        EXPECT_TRUE(list->selectedItems().isEmpty());
    }

    // A hidden or locked entry, or one that is not the catalogue's, is made
    // afresh.
    lab.setRowHidden(0, true);
    // Leaving out ItemIsEnabled is what locks the entry. Its text is unchanged, so comparing texts
    // alone would miss it.
    xray.item(1)->setFlags(Qt::ItemIsSelectable);
    ct.AddItem(QStringLiteral("stray"));
    labRefills = watch(lab), xrayRefills = watch(xray), ctRefills = watch(ct);
    w.LoadExams();
    EXPECT_GT(labRefills->count(), 0);
    EXPECT_GT(xrayRefills->count(), 0);
    // Only the content is checked for this list, because removing the stray entry does not require
    // inserting any row.
    EXPECT_EQ(items(ct), ctItems);
    EXPECT_FALSE(lab.isRowHidden(0));
    EXPECT_EQ(xray.item(1)->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);

    // A new common exam of the laboratory, read at the next log-on: only the
    // laboratory's list is filled again.
    labExam(QStringLiteral("L107"), QStringLiteral("ALBUMIN"), QStringLiteral("CHE"), QStringLiteral("A"), true);
    // The catalogues are kept in memory after the first reading. Without this call LoadExams()
    // would go on using the old ones and L107 would not appear.
    requestTab::ForgetCatalogues();
    labRefills = watch(lab), xrayRefills = watch(xray), ctRefills = watch(ct);
    w.LoadExams();
    EXPECT_GT(labRefills->count(), 0);
    EXPECT_EQ(xrayRefills->count(), 0);
    EXPECT_EQ(ctRefills->count(), 0);
    // "Albumin" takes its sorted place between the blank description and "Complete blood count";
    // it is not added at the end.
    EXPECT_EQ(items(lab), (QStringList{sp(50) + "LBHEML105", "Albumin" + sp(43) + "LBCHEL107",
                                       "Complete blood count" + sp(30) + "LBHEML101",
                                       "Serum sodium" + sp(38) + "LBCHEL103", "Urinalysis" + sp(40) + "LBCM L100"}));
    EXPECT_EQ(items(xray), xrayItems);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ExamListsTest, ACatalogueThatCannotBeReadLeavesOnlyItsListEmpty)
{
    fillCatalogues();
    frmFinal &w = workspace();
    w.LoadExams();
    // Makes sure the list was full before, or finding it empty later would prove nothing.
    ASSERT_EQ(w.lstListXray->ListCount(), 2);
    // The statement goes to the database as it is written, so it uses the stored name
    // "STATION.XrayExams", quoted because of the dot. The program's own queries and the log say
    // STATION..XrayExams.
    db.connection().runNative(QStringLiteral("DROP VIEW \"STATION.XrayExams\""));
    db.connection().runNative(QStringLiteral("DROP VIEW \"STATION.CTExams\""));

    // Read once per log-on: the next log-on finds the catalogues gone.
    requestTab::ForgetCatalogues();
    w.LoadExams();
    EXPECT_EQ(w.lstListXray->ListCount(), 0);
    EXPECT_EQ(ui::form<frmCTfile>().lstListCT->ListCount(), 0);
    // The lists read from other catalogues keep their full counts. One failing catalogue must not
    // stop the loading of the next.
    EXPECT_EQ(w.lstListLaboratory->ListCount(), 4);
    EXPECT_EQ(w.lstListUltra->ListCount(), 1);
    EXPECT_EQ(ui::form<frmNeuRoExams>().lstListNeuro->ListCount(), 1);
    EXPECT_TRUE(script.shown().isEmpty());
    // IT finds each skipped catalogue in the program log.
    EXPECT_TRUE(programLog().contains(QStringLiteral("STATION..XrayExams")));
    EXPECT_TRUE(programLog().contains(QStringLiteral("STATION..CTExams")));
}

// The report list differs from the exam catalogues: failing to read it ends the whole build with
// an exception instead of leaving one list empty.
TEST_F(ExamListsTest, WithoutTheReportListTheListsAreNotBuiltAndTheCallerIsTold)
{
    fillCatalogues();
    frmFinal &w = workspace();
    // Set so that the test can see it cleared although LoadExams() throws. The approval therefore
    // has to be dropped before the report list is read.
    modStart::CashBasisBypass = modStart::SupervisorApproval{QStringLiteral("10005"), {}, QStringLiteral("Allowed ")};
    // A marker that no catalogue contains. If it is still there after the exception, the list was
    // neither emptied nor filled.
    w.lstListXray->AddItem(QStringLiteral("kept"));
    db.connection().runNative(QStringLiteral("DROP TABLE \"STATION.tbNurse_ReportList\""));
    EXPECT_THROW(w.LoadExams(), db::DbError);
    EXPECT_FALSE(modStart::CashBasisBypass.has_value());
    EXPECT_EQ(items(*w.lstListXray), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(w.lstListLaboratory->ListCount(), 0);
}

TEST_F(ExamListsTest, ReportListShowsTheActiveReportsByNameWithTheirPictures)
{
    // Twelve listed reports, stored out of order, and one that is not listed.
    for (int n : {7, 3, 12, 1, 9, 4, 11, 2, 6, 10, 5, 8})
        db.insert(QStringLiteral("STATION..tbNurse_ReportList"),
                  QVariantMap{{QStringLiteral("ReportType"), 20 + n},
                              {QStringLiteral("ReportName"), QStringLiteral("REPORT %1").arg(n, 2, 10, QLatin1Char('0'))},
                              {QStringLiteral("RecordStatus"), 1}});
    // By name this report would come first and push all the others down a row. Its record status
    // of 0 has to keep it out.
    db.insert(QStringLiteral("STATION..tbNurse_ReportList"),
              QVariantMap{{QStringLiteral("ReportType"), 99}, {QStringLiteral("ReportName"), QStringLiteral("REPORT 00")},
                          {QStringLiteral("RecordStatus"), 0}});
    frmFinal &w = workspace();
    w.LoadExams();
    ui::FlexGrid &grid = *w.mshflexReports;
    // The heading row and twelve reports.
    ASSERT_EQ(grid.Rows(), 13);
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("ReportType"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("Report Name"));
    for (int row = 1; row <= 12; ++row) {
        SCOPED_TRACE(row);
        // REPORT 01 was stored with type 21, REPORT 02 with 22 and so on, so the type in row n
        // must be 20 + n. This shows that type and name stay together when the shuffled rows are
        // sorted by name.
        EXPECT_EQ(grid.TextMatrix(row, 1), QString::number(20 + row));
        EXPECT_EQ(grid.TextMatrix(row, 2), QString());
        EXPECT_EQ(grid.TextMatrix(row, 3), QStringLiteral("REPORT %1").arg(row, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(grid.RowHeight(row), 280);
        // Eleven pictures: the last two rows have none.
        EXPECT_EQ(grid.CellPicture(row, 2).isNull(), row > 10);
    }
    const ui::ImageList &pictures = *w.activityTab->imgListReports;
    ASSERT_EQ(pictures.count(), 11);
    // Compared as images because a QPixmap has no comparison of contents. The reports here have
    // made-up types and names, so the picture follows from the row: Census in 1, Medicine in 6,
    // View in 10.
    EXPECT_EQ(grid.CellPicture(1, 2).toImage(), pictures.ListImage(QStringLiteral("Census")).toImage());
    EXPECT_EQ(grid.CellPicture(6, 2).toImage(), pictures.ListImage(QStringLiteral("Medicine")).toImage());
    EXPECT_EQ(grid.CellPicture(10, 2).toImage(), pictures.ListImage(QStringLiteral("View")).toImage());
    // A width of 0 hides the report type from the nurse while the cell can still be read, as the
    // loop above does.
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.ColWidth(2), 350);
    EXPECT_EQ(grid.ColWidth(3), 4800);

    // No report listed: the grid is left empty and disabled.
    db.exec(QStringLiteral("UPDATE STATION..tbNurse_ReportList SET RecordStatus = 0"));
    requestTab::ForgetCatalogues();
    w.LoadExams();
    // The grid keeps one blank row under its heading even without reports. In this state the
    // caption "Report Name" is in column 2, not 3 as in the filled grid.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_FALSE(grid.isEnabled());
    EXPECT_EQ(grid.TextMatrix(1, 3), QString());
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Report Name"));
    EXPECT_FALSE(grid.CellPicture(1, 2).isNull());
}

TEST_F(ExamListsTest, EachBuildStartsANewBatch)
{
    frmFinal &w = workspace();
    // From here to the call the test leaves behind what an earlier batch could: an approval, two
    // request flags, orders and a profile. LoadExams() has to clear them all, but not the insurer
    // line.
    modStart::CashBasisBypass = modStart::SupervisorApproval{QStringLiteral("10005"), {}, QStringLiteral("Allowed ")};
    modStart::RequestTransplant = QStringLiteral("1");
    modStart::RequestDialysis = QStringLiteral("2");
    w.lblPhilhealth[1]->setText(QStringLiteral(" EMPLOYED - PRIVATE"));
    for (const char *code : {"", "", "L001"}) {
        Order order;
        order.Code = QLatin1String(code);
        w.Orders.add(order);
    }
    w.mshflexProfileList->setRows(3);
    w.mshflexProfileList->setTextMatrix(2, 1, QStringLiteral("L004"));

    w.LoadExams();
    EXPECT_FALSE(modStart::CashBasisBypass.has_value());
    EXPECT_EQ(modStart::RequestTransplant, QStringLiteral("0"));
    EXPECT_EQ(modStart::RequestDialysis, QStringLiteral("0"));
    // The header is the patient load's: a new batch keeps its insurer line.
    EXPECT_EQ(w.lblPhilhealth[1]->text(), QStringLiteral(" EMPLOYED - PRIVATE"));
    // An empty order grid is the heading and one blank row. Nineteen bars with nothing between
    // them mean that no field of that row holds a value.
    EXPECT_EQ(w.mshflexOrders->Rows(), 2);
    EXPECT_EQ(order(1), QString(19, u'|'));
    EXPECT_FALSE(w.mshflexOrders->isHidden());
    ui::FlexGrid &profiles = *w.mshflexProfileList;
    EXPECT_EQ(profiles.Rows(), 2);
    EXPECT_EQ(profiles.Cols(), 5);
    EXPECT_EQ(profiles.TextMatrix(1, 1), QString());
    EXPECT_EQ(profiles.TextMatrix(0, 2), QStringLiteral("ExamName                         "));
    EXPECT_EQ(profiles.ColWidth(2), 2000);
    EXPECT_TRUE(profiles.isHidden());
}

struct HospitalCase
{
    const char *client;
    bool showSOP;
    bool showAmount;
    const char *profileTab;
    bool courseInTheWard;
};

// The two hospitals differ in every setting checked, so a tab that ignored its setting would be
// wrong for one of them.
TEST_F(ExamListsTest, HospitalSettingsShapeTheTabs)
{
    const QList<HospitalCase> cases{
        {"PELNO", true, true, "Patient Assessment", false},
        {"QEV", false, false, "Patient Pro&file", true},
    };
    for (const HospitalCase &c : cases) {
        SCOPED_TRACE(c.client);
        // Written before the workspace is opened, so that the window and its lists are built under
        // this hospital's settings.
        hospital({{QStringLiteral("Clientname"), QLatin1String(c.client)},
                  {QStringLiteral("isshowSOP"), int(c.showSOP)},
                  {QStringLiteral("IsShowAmount"), int(c.showAmount)}});
        frmFinal &w = workspace();
        w.LoadExams();
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // for a button on a tab or window that is not on screen.
        EXPECT_EQ(!w.cmdViewSOP->isHidden(), c.showSOP);
        EXPECT_EQ(w.tabSSTab1->TabCaption(frmFinal::TabProfile), QLatin1String(c.profileTab));
        EXPECT_EQ(w.profileTab->tabPatientProfile->isTabVisible(2), c.courseInTheWard);
        // AMOUNT shows where the hospital shows prices.
        EXPECT_EQ(w.mshflexOrders->ColWidth(5), c.showAmount ? w.mshflexOrders->ColWidth(1) : 0);
        // Discards the window so that the next hospital starts with a new one and not with tabs
        // already shaped by this one.
        ui::unload<frmFinal>();
    }
}

TEST_F(ExamListsTest, PickersAreDiscardedAndComeBackWithTheNextLists)
{
    fillCatalogues();
    frmFinal &w = workspace();
    w.requestTab->UnloadRequestForms(); // none loaded: nothing happens
    EXPECT_FALSE(ui::isLoaded<frmCTfile>());

    w.LoadExams();
    // The tick should be lost with the picker. The end of the test looks for it again in the
    // picker that replaces this one.
    ui::form<frmCTfile>().lstListCT->setSelected(0, true);
    w.requestTab->UnloadRequestForms();
    for (bool loaded : {ui::isLoaded<frmPTFile>(), ui::isLoaded<frmCTfile>(), ui::isLoaded<frmRTfile>(),
                        ui::isLoaded<frmAudio>(), ui::isLoaded<frmHeart>(), ui::isLoaded<frmNuclear>(),
                        ui::isLoaded<frmNeuRoExams>()})
        EXPECT_FALSE(loaded);
    // Qt carries out deleteLater() only when control returns to the event loop, which does not
    // happen inside this test. Sending the events here removes the old pickers before the next
    // LoadExams() makes new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w.LoadExams();
    ASSERT_TRUE(ui::isLoaded<frmCTfile>());
    EXPECT_EQ(ui::form<frmCTfile>().lstListCT->ListCount(), 2);
    EXPECT_TRUE(ticked(*ui::form<frmCTfile>().lstListCT).isEmpty());
}

class DemoExamListsTest : public RequestTabTest
{
protected:
    // Passing true to the base is what sets these tests apart from ExamListsTest, which stores its
    // own small catalogues: here the lists are filled from the demo hospital's data.
    DemoExamListsTest() : RequestTabTest(true) {}
};

TEST_F(DemoExamListsTest, TheDemoHospitalsCataloguesFillEveryList)
{
    frmFinal &w = workspace();
    w.LoadExams();
    // The counts follow the demo data, so adding or retiring an exam there means changing the
    // number here. The table is built after LoadExams(), when the pickers have been loaded with
    // their lists.
    const QList<QPair<ui::CheckListBox *, int>> counts{
        {w.lstListLaboratory, 21},
        {w.lstListXray, 9},
        {w.lstListUltra, 8},
        {w.lstListOthers, 9},
        {ui::form<frmCTfile>().lstListCT, 19},
        {ui::form<frmHeart>().lstListHS, 12},
        {ui::form<frmNuclear>().lstListNuclear, 11},
        {ui::form<frmPTFile>().lstListPT, 13},
        {ui::form<frmRTfile>().lstListRTS, 11},
        {ui::form<frmAudio>().lstListAudio, 7},
        {ui::form<frmNeuRoExams>().lstListNeuro, 8},
    };
    for (const auto &[list, count] : counts)
        EXPECT_EQ(list->ListCount(), count) << list->objectName().toStdString();
    // Every common laboratory exam reads back with its code, profiles too.
    static const QRegularExpression labCode(QStringLiteral("^L\\d{3}$"));
    // Places 56 to 59 must hold L and three digits. A section of four letters or a code of five
    // characters in the demo data would shift the code and fail here, naming the item.
    for (const QString &item : items(*w.lstListLaboratory))
        EXPECT_TRUE(labCode.match(field(item, 56, 59).trimmed()).hasMatch()) << item.toStdString();
    EXPECT_TRUE(items(*w.lstListLaboratory).contains("Chemistry panel" + sp(35) + "LBCHEL009"));
    // The heading and nine reports.
    EXPECT_EQ(w.mshflexReports->Rows(), 10);
    EXPECT_EQ(w.mshflexReports->TextMatrix(1, 3), QStringLiteral("24 HOUR CENSUS REPORT"));
}

} // namespace
