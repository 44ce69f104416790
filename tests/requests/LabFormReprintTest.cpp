// The reprint of a printed laboratory request form from the patient list:
// the admission's laboratory requests at the station, and the whole printed
// batch of the chosen request staged again under the validated nurse, with
// the chosen admission's own particulars whatever the patient-search
// component held before.

#include "pharmacy/PharmacyFixture.h"

#include "platform/ui/MsgBox.h"
#include "requests/frmReprintLabForm.h"
#include "startup/modStartDialogs.h"
#include "support/StoredText.h"
#include "startup/modStartErrors.h"

namespace {

class LabFormReprintTest : public PharmacyTest
{
protected:
    LabFormReprintTest()
    {
        // A batch of two requests (G1, the requesting doctor BRANDT), a
        // request of another batch, a revoked one, one sent from another
        // ward, and another admission's request.
        request("R0101", "L003", "CHEM", "G1", "N", "1", "2", "D0102");
        request("R0102", "L001", "HEM", "G1", "Y", "0", "0", "D0102");
        request("R0103", "L005", "CM", "G2", "N", "0", "1", "D0101");
        request("R0104", "L004", "CHEM", "G1", "N", "0", "0", "D0102", "R");
        request("R0105", "L004", "CHEM", "G1", "N", "0", "0", "D0102", "", "4SW");
        request("R0106", "L004", "CHEM", "G1", "N", "0", "0", "D0102", "", "3MW", "2610439");
        // The component holds another patient's admission, as the last
        // workspace left it.
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(QStringLiteral("2610439")));
        modStart::PhoneNum = QStringLiteral("(075) 522-0101");
    }

    void request(const char *requestNum, const char *exam, const char *section, const char *group, const char *stat,
                 const char *transplant, const char *dialysis, const char *doctor, const char *status = "",
                 const char *station = "3MW", const char *idNum = nullptr)
    {
        const QString admission = idNum ? QString::fromLatin1(idNum) : kIdNum;
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{"RequestNum", requestNum}, {"IDNum", admission}, {"RevenueID", "LB"}, {"ItemID", exam},
                              {"RequestDate", "2026-12-11 14:15:00"}, {"StationID", station}, {"UserID", kNurse},
                              {"RecordStatus", status}, {"DoctorID", doctor}, {"ProcessBy", "MT01"},
                              {"ReferenceNum", QStringLiteral("CS-") + QLatin1String(group)}});
        db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
                  QVariantMap{{"RequestNum", requestNum}, {"IDNum", admission}, {"RevenueID", "LB"}, {"ItemID", exam},
                              {"Stat", stat}, {"SpecimenID", "S03"}, {"SectionID", section}, {"PrintGroup", group},
                              {"TransplantID", transplant}, {"DialysisID", dialysis}, {"Remarks", "FASTING"}});
    }

    /// The nurse's staged lines as exam/priority/section/request/account/doctor/processed by.
    QStringList lines()
    {
        const db::Recordset rows =
            db.rows(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("Owner = ?"), {kNurse});
        QStringList out;
        for (const auto &row : rows.rows()) {
            QStringList cells;
            for (const char *field :
                 {"ExamID", "Priority", "SectionID", "RequestNum", "AccountNum", "DoctorID", "RequestedBy", "RequestDate"})
                cells << testsupport::storedText(row.value(rows.fieldIndex(QLatin1String(field))));
            out << cells.join(u'/');
        }
        return out;
    }

    frmReprintLabForm &open(const QString &idNum = kIdNum)
    {
        frmReprintLabForm &form = ui::form<frmReprintLabForm>();
        form.PxName = QStringLiteral("REYES, ANA CRUZ");
        form.SetIDNum = idNum;
        form.load();
        return form;
    }
};

TEST_F(LabFormReprintTest, ListsTheStationsRequestsAndReprintsTheChosenBatchForTheChosenAdmission)
{
    db.insert(QStringLiteral("LABORATORY..tbLabRequestForm"), QVariantMap{{"Owner", kNurse}, {"ExamID", "L099"}});
    frmReprintLabForm &form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("List of Requested Laboratory Exams - REYES, ANA CRUZ"));
    ui::FlexGrid *list = form.mshflexLabList;
    ASSERT_EQ(list->Rows(), 5);
    EXPECT_EQ(list->Cols(), 12);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->TextMatrix(0, 2), QStringLiteral("Description"));
    EXPECT_EQ(list->TextMatrix(0, 11), QStringLiteral("Remarks"));
    const QStringList requests{"R0101", "R0102", "R0103"};
    const QStringList types{"ROUTINE", "STAT", "ROUTINE"};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(list->TextMatrix(row, 8), requests[row - 1]);
        EXPECT_EQ(list->TextMatrix(row, 6), types[row - 1]);
        EXPECT_EQ(list->TextMatrix(row, 11), QStringLiteral("FASTING"));
    }
    EXPECT_EQ(list->TextMatrix(1, 5), QStringLiteral("CHEM"));
    EXPECT_EQ(list->TextMatrix(1, 9), QStringLiteral("G1"));
    EXPECT_EQ(list->TextMatrix(1, 10), QStringLiteral("CS-G1"));
    EXPECT_EQ(list->TextMatrix(4, 1), QString());
    EXPECT_EQ(list->Row(), 4);

    // "&Reprint" before a choice: the empty last row holds no exam.
    script.answer(ui::vbOK);
    form.cmdOption[0]->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("No laboratory exams was selected.")});

    // A validation left unsigned stages nothing.
    clickCell(list, 2);
    abandons();
    form.cmdOption[0]->click();
    EXPECT_EQ(lines().size(), 1);

    // The second request of batch G1 reprints the whole batch, each request
    // with its own priority under a STAT header, with the chosen
    // admission's account and doctor.
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("reprint.pdf"));
    signs();
    expectViewer(shown, pdf);
    form.cmdOption[0]->click();
    EXPECT_EQ(lines(), (QStringList{"L003/ROUTINE/CHEM/R0101/" + kHospNum + "/D0101/MT01/2026-12-11 14:15:00",
                                    "L001/STAT/HEM/R0102/" + kHospNum + "/D0101/MT01/2026-12-11 14:15:00"}));
    EXPECT_EQ(modStart::LabFormTransplantText, QStringLiteral("Transplant"));
    EXPECT_EQ(modStart::LabFormDialysisText, QStringLiteral("Post-Dialysis"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].file, QStringLiteral("LabRequestForm.RPT"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("REPRINT LABORATORY REQUEST FORM"));
    QStringList values;
    for (const QVariant &value : shown[0].values)
        values << value.toString();
    EXPECT_EQ(values, (QStringList{modStart::CompanyAddress, modStart::PhoneNum, kHospNum, kIdNum, "REYES, ANA CRUZ",
                                   modStart::PatientSearch->Admission().Age(), "F", "306", "PRIVATE ROOM", "CS-G1", "",
                                   "STAT", "Transplant", "Post-Dialysis", "BRANDT, OLIVER", "In-Patient", kNurse, "HEM",
                                   "D"}));
    const QString text = pdfText(pdf);
    for (const char *seen : {"REYES, ANA CRUZ", "PRIVATE ROOM", "BRANDT, OLIVER", "R0101", "R0102"})
        EXPECT_TRUE(text.contains(QLatin1String(seen))) << seen << text.toStdString();
    for (const char *unseen : {"DRUMMOND", "SOMEONE", "R0103", "R0104", "R0105", "R0106"})
        EXPECT_FALSE(text.contains(QLatin1String(unseen))) << unseen << text.toStdString();

    // Another batch replaces the nurse's lines; its unknown transplant code
    // leaves that text as it was.
    clickCell(list, 3);
    signs();
    expectViewer(shown);
    form.cmdOption[0]->click();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0].startsWith(QStringLiteral("L005/ROUTINE/CM/R0103/"))) << lines()[0].toStdString();
    EXPECT_EQ(modStart::LabFormTransplantText, QStringLiteral("Non_Transplant"));
    EXPECT_EQ(modStart::LabFormDialysisText, QStringLiteral("Pre-Dialysis"));
    EXPECT_EQ(shown.size(), 2);

    form.cmdOption[1]->click();
    EXPECT_TRUE(ui::Forms::isUnloading(&form));
}

// A batch of two requests is staged in as many trips to the server as a
// batch of one: the nurse's lines are replaced as one save, whatever the
// batch holds, and each reprint leaves its own batch's lines.
TEST_F(LabFormReprintTest, ABatchIsStagedInTheSameTripsWhateverItsRequests)
{
    frmReprintLabForm &form = open();
    ui::FlexGrid *list = form.mshflexLabList;
    ASSERT_EQ(list->Rows(), 5);
    QList<quint64> trips;
    QList<ShownReport> shown;
    // Row 2 (R0102) is of batch G1, two requests; row 3 (R0103) is G2 alone.
    for (const auto &[row, staged] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{1, 2}}) {
        SCOPED_TRACE(row);
        clickCell(list, row);
        signs();
        expectViewer(shown);
        const quint64 before = db.connection().roundTrips();
        form.cmdOption[0]->click();
        trips << db.connection().roundTrips() - before;
        EXPECT_EQ(lines().size(), staged);
    }
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(trips[0], trips[1]);
    EXPECT_EQ(trips[1], trips[2]);
}

TEST_F(LabFormReprintTest, AnAdmissionWithoutRequestsListsNothingToReprint)
{
    frmReprintLabForm &form = open(QStringLiteral("2619002"));
    EXPECT_FALSE(form.mshflexLabList->isEnabled());
    EXPECT_EQ(form.mshflexLabList->Rows(), 2);
    script.answer(ui::vbOK);
    form.cmdOption[0]->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("No laboratory exams was selected.")});
}

TEST_F(LabFormReprintTest, ABatchThatCannotBeStagedIsReportedAndLeavesTheNursesLines)
{
    // The program's error boundary tells the nurse.
    modStart::InstallErrorReporter();
    db.insert(QStringLiteral("LABORATORY..tbLabRequestForm"), QVariantMap{{"Owner", kNurse}, {"ExamID", "L099"}});
    // The batch's second request lost its section (an exam the catalogue
    // no longer holds): the first is not staged without it.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET SectionID = NULL, ItemID = 'GONE' "
                           "WHERE RequestNum = 'R0102'"));
    db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET ItemID = 'GONE' WHERE RequestNum = 'R0102'"));
    frmReprintLabForm &form = open();
    clickCell(form.mshflexLabList, 1);
    signs();
    script.answer(ui::vbOK);
    form.cmdOption[0]->click();
    EXPECT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0].startsWith(QStringLiteral("L099/"))) << lines()[0].toStdString();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(modStart::Report, nullptr);
}

} // namespace
