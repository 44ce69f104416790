// The cath-lab schedule entry and its picker of the station's current
// patients: the picker's one criterion, colours and counter and the patient
// it hands back; the requests saved, taken into edit and updated, revoked
// (never one the cath lab confirmed meanwhile), the confirmed schedules
// filtered and printed.

#include "pharmacy/PharmacyFixture.h"
#include "support/SaveFaults.h"
#include "support/Signature.h"

#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmCathlabSched.h"
#include "requests/frmSearchCurrent.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

// The picker's two marking colours. A patient with neither mark is checked against both constants,
// as the window's own text colour is not fixed.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// Tests the schedule form against the cath lab's table itself: request() puts rows in behind the
// form, and stored() reads back what the form wrote. That also lets a test play the cath lab or
// another station changing a request in the meantime.
class CathlabScheduleTest : public PharmacyTest
{
protected:
    // Gives one patient a cash-basis remark, which the picker shows in red. It is stored with a
    // full stop, while the picker's label is expected to show it without one.
    CathlabScheduleTest()
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET CashBasisRemarks = 'SEE BILLING FIRST.' "
                               "WHERE IDNum = '2610462'"));
    }

    /// A request of the station as the cath lab's table holds it.
    int request(const char *idNum, const char *procedure, const char *status, const char *day = "2026-12-15")
    {
        // The day and the status are what the tests vary; the start is 09:30 each time.
        // ConfirmedBy is filled only for status "C", so that a confirmed row names who confirmed
        // it and a waiting one does not.
        db.insert(QStringLiteral("SCHEDULE..tbCLSchedule"),
                  QVariantMap{{"idNum", idNum}, {"ScheduleDate", day}, {"StartTime", "09:30:00"},
                              {"ProcedureName", procedure}, {"Remarks", "NPO"}, {"RecordStatus", status},
                              {"StationID", "3MW"}, {"RequestedBy", kNurse}, {"RequestDate", "2026-12-11 08:00:00"},
                              {"ConfirmedBy", status == QLatin1String("C") ? "CATHLAB" : ""}});
        // Reads the key of the row just inserted by taking the highest ScheduleID, which relies on
        // the table giving out rising keys.
        return db.rows(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("1 = 1 ORDER BY ScheduleID DESC"))
            .field(QStringLiteral("ScheduleID"))
            .toInt();
    }

    // Reads the row by its key straight from the table, so a check does not depend on the form
    // having refreshed its lists. A field that a test wants to compare must be in the list below.
    QVariantMap stored(int key)
    {
        const db::Recordset row =
            db.rows(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("ScheduleID = ?"), {key});
        QVariantMap out;
        for (const char *field : {"idNum", "ScheduleDate", "StartTime", "ProcedureName", "Remarks", "RecordStatus",
                                  "RequestedBy", "RevokedBy", "RevokeReason", "ProcedureID"})
            out[QLatin1String(field)] = row.field(QLatin1String(field));
        return out;
    }

    // The patient is handed in before load(), which fills the boxes from these fields. The form is
    // not shown, so a test that needs focus or a real close calls show() itself, and visibility is
    // asked with isVisibleTo().
    frmCathlabSched &open()
    {
        frmCathlabSched &form = ui::form<frmCathlabSched>();
        form.PxName = QStringLiteral("REYES, ANA CRUZ");
        form.IDNo = kIdNum;
        form.HospNo = kHospNum;
        form.load();
        return form;
    }

    // A void member, so that a failed ASSERT can return from it. It runs while the picker is open
    // as a modal dialog.
    void pickerShown(frmSearchCurrent &picker);

    // Starts below the heading in row 0 and gives -1 when no row has the text. Callers check the
    // result before using it as a row.
    static int rowOf(ui::FlexGrid *grid, int col, const QString &text)
    {
        for (int row = 1; row < grid->Rows(); ++row) {
            if (grid->TextMatrix(row, col) == text)
                return row;
        }
        return -1;
    }
};

TEST_F(CathlabScheduleTest, ThePickerListsTheStationsPatientsByOneCriterionInTheirColours)
{
    // The handler has to be in place first, because showModal() returns only after the picker has
    // closed; all the checks run inside it.
    script.onModal(QStringLiteral("frmSearchCurrent"), [this](QDialog &dialog) { pickerShown(static_cast<frmSearchCurrent &>(dialog)); });
    ui::showModal(ui::form<frmSearchCurrent>());
}

// Goes through the picker in the order a nurse would: the list as it opens, the colours and remark
// of three known patients, then the three search boxes. It has to end by closing the picker, or
// the modal call in the test would not return.
void CathlabScheduleTest::pickerShown(frmSearchCurrent &picker)
{
    // The focus moves further down work only in an active window, and the emptying of the other
    // search box depends on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    ui::FlexGrid *list = picker.mshflexList;
    const int patients = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("1 = 1")).recordCount();
    ASSERT_GT(list->Rows(), 3);
    // The heading is taken off before the comparison, so 12 grid rows would stand for 11 patients,
    // and that has to be fewer than the whole table holds.
    EXPECT_LT(list->Rows() - 1, patients) << "other wards' patients are not listed";
    // The first patient is current as soon as the list opens, and the total leaves out the heading
    // row.
    EXPECT_EQ(picker.lblRecNum->text(), QStringLiteral("1  out of  ") + QString::number(list->Rows() - 1));
    // Nothing to search by yet; the button is enabled once a criterion has been typed.
    EXPECT_FALSE(picker.cmdSearch->isEnabled());

    struct Row
    {
        const char *idNum;
        QColor fore;        // invalid: the window's text colour
        const char *flag;   // column 13 after the colouring
        const char *remark; // lblLegend(1) when highlighted; nullptr: hidden
    };
    const Row rows[] = {
        {"2610554", kBlue, "0", nullptr},                 // CARVER, billed
        {"2610462", kRed, "1", "SEE BILLING FIRST"},       // GARRISON, cash basis
        {"2619001", QColor(), "0", nullptr},              // REYES
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.idNum);
        const int row = rowOf(list, 1, QLatin1String(r.idNum));
        ASSERT_GT(row, 0);
        EXPECT_EQ(list->TextMatrix(row, 13).trimmed(), QLatin1String(r.flag));
        // An invalid colour marks the patient who should have no mark. The exact text colour is
        // the window's affair, so only blue and red are ruled out.
        if (r.fore.isValid()) {
            EXPECT_EQ(list->CellForeColor(row, 2), r.fore);
        } else {
            EXPECT_NE(list->CellForeColor(row, 2), kBlue);
            EXPECT_NE(list->CellForeColor(row, 2), kRed);
        }
        // Rows are striped by their number, even ones light blue and odd ones white, independently
        // of the patient's own colour.
        EXPECT_EQ(list->CellBackColor(row, 2), row % 2 == 0 ? QColor(197, 226, 254) : QColor(Qt::white));
        // Moving the current row is what brings the remark and the counter up to date, so both are
        // checked after it.
        list->setRow(row);
        EXPECT_EQ(picker.lblLegend[1]->isVisibleTo(&picker), r.remark != nullptr);
        if (r.remark) {
            EXPECT_EQ(picker.lblLegend[1]->text(), QLatin1String(r.remark));
        }
        // The counter follows the highlighted row: with ten rows in the grid, row 5 reads "5  out
        // of  9".
        EXPECT_EQ(picker.lblRecNum->text(), QString::number(row) + QStringLiteral("  out of  ") +
                                                QString::number(list->Rows() - 1));
    }

    // One criterion: the last-name box takes capitals and no digits, and
    // moving to the hospital-number box empties it.
    picker.txtSearch[0]->setFocus();
    // Typed key by key, since the box filters as it is typed into: the letters become capitals and
    // the digit is dropped, so "gar1" gives "GAR".
    QTest::keyClicks(picker.txtSearch[0], QStringLiteral("gar1"));
    EXPECT_EQ(picker.txtSearch[0]->text(), QStringLiteral("GAR"));
    EXPECT_TRUE(picker.cmdSearch->isEnabled());
    picker.txtSearch[1]->setFocus();
    EXPECT_EQ(picker.txtSearch[0]->text(), QString());
    QTest::keyClicks(picker.txtSearch[1], kHospNum);
    // Return in the box starts the search, as the button does further down. One patient with the
    // hospital number leaves the heading and a single row.
    QTest::keyClick(picker.txtSearch[1], Qt::Key_Return);
    ASSERT_EQ(list->Rows(), 2);
    EXPECT_EQ(list->TextMatrix(1, 1), kIdNum);

    // A search that finds nobody: the cleared list, no counter, no remark.
    picker.txtSearch[2]->setFocus();
    QTest::keyClicks(picker.txtSearch[2], QStringLiteral("NOBODY"));
    picker.cmdSearch->click();
    // Still two rows, as a cleared list keeps one blank row. The row count cannot tell one patient
    // from nobody, so the empty cell is what decides.
    EXPECT_EQ(list->Rows(), 2);
    EXPECT_EQ(list->TextMatrix(1, 1), QString());
    EXPECT_EQ(picker.lblRecNum->text(), QString());
    // With nobody in the list there is nobody to hand back either, although the blank row is
    // there.
    EXPECT_EQ(picker.Chosen().idNum, QString());
    picker.cmdClose->click();
}

// Three patients in turn: the one handed in when the form opened, one chosen in the picker, and
// nobody. Each time the three boxes must change together, so that a number does not stay beside
// another patient's name.
TEST_F(CathlabScheduleTest, ThePickerHandsBackTheChosenPatientOrNobody)
{
    frmCathlabSched &form = open();
    EXPECT_EQ(form.txtPxName->text(), QStringLiteral("REYES, ANA CRUZ"));
    EXPECT_EQ(form.txtID->text(), kIdNum);
    EXPECT_EQ(form.txtHosp->text(), kHospNum);

    script.onModal(QStringLiteral("frmSearchCurrent"), [&](QDialog &dialog) {
        auto &picker = static_cast<frmSearchCurrent &>(dialog);
        const int row = rowOf(picker.mshflexList, 1, QStringLiteral("2610462"));
        ASSERT_GT(row, 0);
        picker.mshflexList->setRow(row);
        // Return is sent to the view inside the grid, which takes the keys; it chooses the
        // highlighted patient and closes the picker.
        QTest::keyClick(picker.mshflexList->view(), Qt::Key_Return);
    });
    form.cmdSearchPatient->click();
    EXPECT_EQ(form.txtPxName->text(), QStringLiteral("GARRISON, CALEB JOHN"));
    EXPECT_EQ(form.txtID->text(), QStringLiteral("2610462"));
    EXPECT_EQ(form.txtHosp->text(), QStringLiteral("00405836"));
    // The patient handed in at the start is forgotten once another has been chosen, so the two
    // cannot be mixed up later.
    EXPECT_EQ(form.IDNo, QString());

    script.onModal(QStringLiteral("frmSearchCurrent"), [&](QDialog &dialog) {
        auto &picker = static_cast<frmSearchCurrent &>(dialog);
        // A row is highlighted but the picker is closed without choosing. That hands back nobody,
        // and the boxes are emptied instead of keeping the earlier choice.
        clickCell(picker.mshflexList, 1);
        picker.cmdClose->click();
    });
    form.cmdSearchPatient->click();
    EXPECT_EQ(form.txtPxName->text(), QString());
    EXPECT_EQ(form.txtID->text(), QString());
    EXPECT_EQ(form.txtHosp->text(), QString());
}

// Takes one request through its whole life in the form: saved as "P", edited and cancelled,
// updated as "U", then confirmed by the cath lab while it is being edited again. Each stage uses
// the row the one before it left in the list.
TEST_F(CathlabScheduleTest, RequestsAreSavedEditedUpdatedAndRevokedWhileWaiting)
{
    // A confirmed request of another patient, stored before the form opens. It must stay out of
    // the waiting list and be untouched at the end.
    const int confirmed = request("2610462", "CORONARY ANGIOGRAPHY", "C");
    frmCathlabSched &form = open();
    // The heading and a blank row: the confirmed request is not counted among the waiting ones.
    EXPECT_EQ(form.grdPending->Rows(), 2);
    EXPECT_EQ(form.cmdSaveReq->text(), QStringLiteral("&Save"));
    EXPECT_FALSE(form.cmdCancel->isVisibleTo(&form));
    EXPECT_EQ(form.dtpSchedule[0]->Value().date(), QDate(2026, 12, 12));
    EXPECT_EQ(form.dtpSchedule[1]->Value().time(), QTime(10, 0));

    // No procedure; then a save of the handed-in patient, its text bound as typed.
    script.answer(ui::vbOK);
    // No signature is prepared, because the missing procedure has to stop the save before the
    // nurse is asked to sign.
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please enter procedure to schedule.")});
    form.dtpSchedule[0]->setValue(QDate(2026, 12, 16));
    form.dtpSchedule[1]->setTime(QTime(14, 30));
    form.txtOperation[1]->setText(QStringLiteral("PCI, LAD's STENT"));
    form.txtRemarks->setPlainText(QStringLiteral("O'NEIL CONSENT"));
    // The signature has to be ready before the click, as the save asks for it on the way.
    signs();
    script.answer(ui::vbOK);
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Successfully saved schedule request."));
    ASSERT_EQ(form.grdPending->Rows(), 2);
    // Column 11 holds the request's key, blank when the list is empty. The rest of the test
    // follows the row in the table by this key.
    const int key = form.grdPending->TextMatrix(1, 11).toInt();
    QVariantMap row = stored(key);
    EXPECT_EQ(row["idNum"].toString(), kIdNum);
    EXPECT_EQ(row["RecordStatus"].toString(), QStringLiteral("P"));
    EXPECT_EQ(row["ProcedureName"].toString(), QStringLiteral("PCI, LAD's STENT"));
    EXPECT_EQ(row["Remarks"].toString(), QStringLiteral("O'NEIL CONSENT"));
    EXPECT_EQ(row["ProcedureID"].toString(), QString());
    EXPECT_EQ(form.grdPending->TextMatrix(1, 5), QStringLiteral("12/16/2026"));
    // The list shows a twelve-hour clock: 14:30 in the entry is 02:30 PM here.
    EXPECT_EQ(form.grdPending->TextMatrix(1, 6), QStringLiteral("02:30:00 PM"));
    EXPECT_EQ(form.grdPending->TextMatrix(1, 12), kHospNum);
    // The entry is cleared and shows the handed-in patient again.
    EXPECT_EQ(form.txtOperation[1]->text(), QString());
    EXPECT_EQ(form.txtID->text(), kIdNum);

    // Edit: the row comes into the entry; the list and patient search are shut.
    clickCell(form.grdPending, 1);
    form.cmdEdit->click();
    EXPECT_EQ(form.cmdSaveReq->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(form.cmdCancel->isVisibleTo(&form));
    // While a request is in the entry, neither another row nor another patient may be chosen, or
    // the update could be stored against the wrong one.
    for (QWidget *shut : std::initializer_list<QWidget *>{form.cmdEdit, form.cmdRevoke, form.grdPending, form.cmdSearchPatient})
        EXPECT_FALSE(shut->isEnabled()) << shut->objectName().toStdString();
    EXPECT_EQ(form.txtOperation[1]->text(), QStringLiteral("PCI, LAD's STENT"));
    EXPECT_EQ(form.dtpSchedule[0]->Value().date(), QDate(2026, 12, 16));
    EXPECT_EQ(form.dtpSchedule[1]->Value().time(), QTime(14, 30));
    // This key is what makes the next save an update of that row; it is empty while a new request
    // is being entered.
    EXPECT_EQ(form.EditRequestID, QString::number(key));

    // Cancel: back to entry, with the patient boxes empty.
    form.cmdCancel->click();
    EXPECT_EQ(form.cmdSaveReq->text(), QStringLiteral("&Save"));
    // Cancel does not bring back the patient handed in at the start, so the next save has to ask
    // for one.
    EXPECT_EQ(form.txtID->text(), QString());
    script.clearShown();
    script.answer(ui::vbOK);
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select patient to schedule.")});

    // Edit and Update: "U" with the row's key.
    clickCell(form.grdPending, 1);
    form.cmdEdit->click();
    form.txtOperation[1]->setText(QStringLiteral("PCI"));
    signs();
    script.answer(ui::vbOK);
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Successfully updated schedule request."));
    row = stored(key);
    // A request with status "U" is still waiting: it stays in the list, and the next step takes it
    // into edit again.
    EXPECT_EQ(row["RecordStatus"].toString(), QStringLiteral("U"));
    EXPECT_EQ(row["ProcedureName"].toString(), QStringLiteral("PCI"));
    EXPECT_EQ(form.cmdSaveReq->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(form.cmdSearchPatient->isEnabled());
    EXPECT_EQ(form.txtID->text(), QString());

    // An update of a request the cath lab confirmed meanwhile changes nothing.
    clickCell(form.grdPending, 1);
    form.cmdEdit->click();
    // Changed in the table while the form has the request in edit, so the form cannot know of it
    // until it tries to store the update.
    db.exec(QStringLiteral("UPDATE SCHEDULE..tbCLSchedule SET RecordStatus = 'C' WHERE ScheduleID = ?"), {key});
    form.txtOperation[1]->setText(QStringLiteral("SOMETHING ELSE"));
    signs();
    script.answer(ui::vbOK);
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages().last(), QStringLiteral("This request is no longer pending."));
    // The procedure is still the one from the earlier update and the confirmation stands, so the
    // late update has written nothing at all.
    EXPECT_EQ(stored(key)["ProcedureName"].toString(), QStringLiteral("PCI"));
    EXPECT_EQ(stored(key)["RecordStatus"].toString(), QStringLiteral("C"));
    EXPECT_EQ(form.grdPending->Rows(), 2);
    // The list has been read again after the refusal: the confirmed request is gone and only the
    // blank row is left.
    EXPECT_EQ(form.grdPending->TextMatrix(1, 11), QString());
    EXPECT_EQ(form.cmdSaveReq->text(), QStringLiteral("&Save"));
    EXPECT_EQ(stored(confirmed)["RecordStatus"].toString(), QStringLiteral("C"));
}

// A schedule typed and not saved goes only when the nurse agrees: at Close
// (which confirms even an untouched entry), at the window's X, and when
// Edit would put a waiting request in its place; a saved one leaves nothing
// to lose.
TEST_F(CathlabScheduleTest, LeavingOrEditingAsksOnceBeforeATypedScheduleGoes)
{
    // One text for both uses: the question over typed work, and the confirmation that Close asks
    // for even when nothing has been typed.
    const QString question = QStringLiteral("Are you sure you want to leave Cathlab schedule entry?");
    // Describes the entry to the shared checks: how to open it, type into it, tell whether the
    // typing is still there, and save it. The forms are unloaded after each step so that the next
    // one starts from a fresh entry.
    const testsupport::LeaveCase<frmCathlabSched> entry{
        .open =
            [&](const std::function<void(frmCathlabSched &)> &step) {
                frmCathlabSched &form = open();
                form.show();
                step(form);
                ui::Forms::unloadAll();
            },
        .type =
            [](frmCathlabSched &form) {
                form.txtOperation[1]->setFocus();
                QTest::keyClicks(form.txtOperation[1], QStringLiteral("PCI"));
            },
        .typingKept = [](frmCathlabSched &form) { return form.txtOperation[1]->text() == QLatin1String("PCI"); },
        .question = question,
        .save =
            [&](frmCathlabSched &form) {
                // The signature and the OK for the success box are queued before the save, as a
                // save inside the shared checks gets no other answers.
                signs();
                script.answer(ui::vbOK);
                form.cmdSaveReq->click();
            },
        .confirmation = question,
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmCathlabSched>(
        script, entry,
        {testsupport::closeButton<frmCathlabSched>([](frmCathlabSched &form) { return form.cmdClose; }),
         testsupport::windowX<frmCathlabSched>()});

    // Edit over a typed schedule: No keeps it, Yes brings the request in.
    frmCathlabSched &form = open();
    form.show();
    // The shared checks have saved a schedule on the way, and that is the waiting request used
    // here; its procedure is "PCI".
    ASSERT_GE(form.grdPending->Rows(), 2);
    clickCell(form.grdPending, 1);
    form.txtOperation[1]->setText(QStringLiteral("TYPED"));
    script.clearShown();
    // After No, the typed text stays and no request is in edit; after Yes, the same click replaces
    // the text with the stored procedure. Each click asks once, which gives two questions in all.
    script.answer(ui::vbNo);
    form.cmdEdit->click();
    EXPECT_EQ(form.txtOperation[1]->text(), QStringLiteral("TYPED"));
    EXPECT_TRUE(form.EditRequestID.isEmpty());
    script.answer(ui::vbYes);
    form.cmdEdit->click();
    EXPECT_EQ(form.txtOperation[1]->text(), QStringLiteral("PCI"));
    EXPECT_EQ(script.messages(), (QStringList{question, question}));
    // The request as loaded: nothing typed yet.
    script.clearShown();
    // A loaded request counts as the starting point and not as typing, so the window closes
    // without a question, and none is scripted.
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(CathlabScheduleTest, OnlyAWaitingRequestIsRevokedWithItsReason)
{
    // The temporary byte array lives until the end of the full statement, so the pointer is good
    // for the duration of the call.
    const int waiting = request(kIdNum.toLatin1().constData(), "PCI", "P");
    frmCathlabSched &form = open();
    ASSERT_EQ(form.grdPending->Rows(), 2);

    // Nothing selected, then a question answered No: nothing is sent.
    form.grdPending->setRow(1);
    script.answer(ui::vbNo);
    // No is the only answer queued: the question comes before the signature, so a nurse who
    // declines is not asked to sign.
    form.cmdRevoke->click();
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Are you sure you want to revoke schedule request for patient REYES, ANA CRUZ?")});
    EXPECT_EQ(stored(waiting)["RecordStatus"].toString(), QStringLiteral("P"));

    // Yes and signed with a reason: "R" with the nurse and the reason.
    script.answer(ui::vbYes);
    // Supplies both the signer and the reason. The reason comes with the signature and not from a
    // box on the form, and the row must show it unchanged.
    testsupport::Signature signature{modUserChecks::Signer{kNurse, {}, QStringLiteral("PATIENT REFUSED")}};
    script.answer(ui::vbOK);
    form.cmdRevoke->click();
    // Signing was asked for exactly once, and as a cancellation.
    EXPECT_EQ(signature.cancellations(), QList<bool>{true});
    EXPECT_EQ(script.messages().last(), QStringLiteral("Request successfully revoked."));
    const QVariantMap row = stored(waiting);
    EXPECT_EQ(row["RecordStatus"].toString(), QStringLiteral("R"));
    EXPECT_EQ(row["RevokedBy"].toString(), kNurse);
    EXPECT_EQ(row["RevokeReason"].toString(), QStringLiteral("PATIENT REFUSED"));
    // The revoked request keeps its row in the table with status "R" but leaves the waiting list,
    // which is blank again.
    EXPECT_EQ(form.grdPending->TextMatrix(1, 11), QString());
}

// The waiting list read again by her own save while she has a request
// chosen: Revoke and Edit act on the request she chose wherever it now
// stands, and on nothing when it left the list meanwhile (revoked at
// another station), never on the request that took its place.
TEST_F(CathlabScheduleTest, TheListReadAgainKeepsTheRequestSheChoseOrChoosesNone)
{
    // The first pass only moves her request down the list; the second takes it out of the list as
    // well. The form and the table start afresh in each pass.
    for (const bool hersRevokedMeanwhile : {false, true}) {
        SCOPED_TRACE(hersRevokedMeanwhile ? "hers revoked at another station" : "a new request saved above hers");
        // The row numbers below count on knowing each request in the table, so anything already
        // there is removed.
        db.exec(QStringLiteral("DELETE FROM SCHEDULE..tbCLSchedule"));
        request(kIdNum.toLatin1().constData(), "PCI", "P", "2026-12-15");
        const int hers = request("2610462", "CORONARY ANGIOGRAPHY", "P", "2026-12-16");
        frmCathlabSched &form = open();
        ui::FlexGrid *list = form.grdPending;
        const int row = rowOf(list, 11, QString::number(hers));
        // The list is ordered by day, which puts the 15th in row 1 and hers, the 16th, in row 2.
        ASSERT_EQ(row, 2);
        const QString name = list->TextMatrix(row, 4);
        clickCell(list, row);
        ASSERT_EQ(list->chosenRow(), row);
        // Done in the table only. The open list still shows her request as chosen until the save
        // below reads it again.
        if (hersRevokedMeanwhile)
            db.exec(QStringLiteral("UPDATE SCHEDULE..tbCLSchedule SET RecordStatus = 'R' WHERE ScheduleID = ?"), {hers});
        // Her own new request, on the day before both: listed first.
        form.txtOperation[1]->setText(QStringLiteral("TEMPORARY PACEMAKER"));
        signs();
        script.answer(ui::vbOK);
        form.cmdSaveReq->click();
        ASSERT_EQ(script.messages().last(), QStringLiteral("Successfully saved schedule request."));
        script.clearShown();
        if (hersRevokedMeanwhile) {
            // With her request gone there is no choice at all. Keeping the old row number would
            // have pointed at a different patient's request.
            EXPECT_EQ(list->chosenRow(), -1);
            script.answer(ui::vbOK).answer(ui::vbOK);
            form.cmdRevoke->click();
            form.cmdEdit->click();
            EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Please select request to revoke."),
                                                      QStringLiteral("Please select request to edit.")}));
            EXPECT_TRUE(form.EditRequestID.isEmpty());
        } else {
            // Her request has moved from row 2 to row 3, because the new one is listed first; the
            // choice followed the key and not the position.
            ASSERT_EQ(list->chosenRow(), 3);
            EXPECT_EQ(list->TextMatrix(3, 11), QString::number(hers));
            // Answered No, so that the request is still waiting and can be taken into edit next.
            script.answer(ui::vbNo);
            form.cmdRevoke->click();
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("Are you sure you want to revoke schedule request for patient ") + name + u'?'});
            form.cmdEdit->click();
            EXPECT_EQ(form.EditRequestID, QString::number(hers));
            EXPECT_EQ(form.txtOperation[1]->text(), QStringLiteral("CORONARY ANGIOGRAPHY"));
        }
        // In the first pass the new request joins the two that were waiting, making three. In the
        // second, hers is already "R", which leaves two; neither button has revoked anything
        // further.
        EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("RecordStatus = 'P'")),
                  hersRevokedMeanwhile ? 2 : 3);
        // The first pass ends with a request in edit, so the form is closed without going through
        // its question.
        testsupport::closeUnasked(form);
        ui::unload<frmCathlabSched>();
        // Deletes that have been put off are carried out now, so that the next pass opens a new
        // form and not the remains of this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }
}

// The confirmed list has two modes: current patients on any day, or one chosen day. The three
// requests are laid out so that each mode shows a different one, and the waiting one shows whether
// the other list was disturbed.
TEST_F(CathlabScheduleTest, TheConfirmedFilterSwitchesOnlyTheConfirmedListAndPrints)
{
    request(kIdNum.toLatin1().constData(), "PCI", "P");
    request(kIdNum.toLatin1().constData(), "CORONARY ANGIOGRAPHY", "C", "2026-12-14");
    request("2610462", "PACEMAKER INSERTION", "C", "2026-12-20");
    // A discharged patient's confirmed schedule.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-11 10:00:00' WHERE IDNum = '2610462'"));
    frmCathlabSched &form = open();
    EXPECT_FALSE(form.dtpDateConfirmed->isEnabled());
    // Only one of the two confirmed schedules is listed: the other belongs to the discharged
    // patient.
    ASSERT_EQ(form.grdConfirmed->Rows(), 2);
    EXPECT_EQ(form.grdConfirmed->TextMatrix(1, 7), QStringLiteral("CORONARY ANGIOGRAPHY"));
    EXPECT_EQ(form.grdConfirmed->TextMatrix(1, 12), QStringLiteral("CATHLAB"));

    // Switches to the single day and enables its date box. The list is read at once, for the day
    // already in the box, and finds nothing.
    form.optConfirmed[1]->click();
    EXPECT_TRUE(form.dtpDateConfirmed->isEnabled());
    EXPECT_EQ(form.grdConfirmed->TextMatrix(1, 7), QString()) << "nothing on the server's day";
    form.dtpDateConfirmed->setValue(QDate(2026, 12, 20));
    // By day, the discharged patient's schedule does appear, and the one on the 14th does not.
    EXPECT_EQ(form.grdConfirmed->TextMatrix(1, 7), QStringLiteral("PACEMAKER INSERTION"));
    EXPECT_EQ(form.grdPending->TextMatrix(1, 7), QStringLiteral("PCI")) << "the pending list keeps its rows";

    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("cathlab.pdf"));
    // The viewer has to be expected before the click, which opens it; it records the report's
    // values and leaves the PDF to be read below.
    expectViewer(shown, pdf);
    form.cmdPrint->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Confirmed Cathlab Schedules"));
    QStringList values;
    for (const QVariant &value : shown[0].values)
        values << value.toString();
    // Compared whole and in order. The status, the station and the chosen day must be those of the
    // list on the screen, or the printout would show other schedules.
    EXPECT_EQ(values, (QStringList{"C", "3MW", "12/20/2026", "1", "12/20/2026"}));
    // The values only show what was asked for; the text of the PDF shows which schedules were
    // printed, with the one on the other day left out.
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("PACEMAKER"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("GARRISON, CALEB JOHN"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("CORONARY ANGIOGRAPHY"))) << text.toStdString();

    // Back in the first mode the day no longer counts, although the date box still has one.
    form.optConfirmed[0]->click();
    EXPECT_FALSE(form.dtpDateConfirmed->isEnabled());
    EXPECT_EQ(form.grdConfirmed->TextMatrix(1, 7), QStringLiteral("CORONARY ANGIOGRAPHY"));
}

// A new request saved while the database fails under it: the fault sweep of
// support/SaveFaults.h through the entry's Save. Stored once and the entry
// cleared, or nothing stored, the nurse told so and the procedure she typed
// still in the entry.
TEST_F(CathlabScheduleTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    // Installed before the form is used, so that a failing statement is reported to the nurse as
    // it would be in the program.
    modStart::InstallErrorReporter();
    frmCathlabSched &form = open();
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Cath-lab schedule request");
    // Fills the entry again for each run, as a save that succeeded has cleared it.
    kind.fill = [&] {
        form.dtpSchedule[0]->setValue(QDate(2026, 12, 16));
        form.dtpSchedule[1]->setTime(QTime(14, 30));
        form.txtOperation[1]->setText(QStringLiteral("CORONARY ANGIOGRAPHY"));
    };
    // A fault may end the save before it gets to the signature. What was prepared for it is
    // cleared, so that it is not left for the next run to use.
    kind.clickSave = [&] {
        signs();
        form.cmdSaveReq->click();
        signings.clear();
    };
    // Counts the patient's rows in the table itself, which shows a request stored twice as well as
    // one not stored.
    kind.written = [&] { return db.count(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("idNum = ?"), {kIdNum}); };
    kind.typingKept = [&] { return form.txtOperation[1]->text() == QLatin1String("CORONARY ANGIOGRAPHY"); };
    // Each kind of fault gives its own counts, and each is checked, so that one failing kind does
    // not hide the others.
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace

// Cancel of an update puts the changes to the request away: over a changed
// request it asks, Enter and No keep the changes (and Update then stores
// them), Yes drops them; an unchanged one is cancelled unasked.
TEST_F(CathlabScheduleTest, CancelAsksBeforeTheChangesToARequestGo)
{
    // The request is waiting before the form opens, and its key is kept to see at the end what was
    // stored.
    const int key = request("2610462", "CORONARY ANGIOGRAPHY", "P");
    const QString question =
        QStringLiteral("The changes made to this schedule request will not be saved. Do you want to cancel the update?");
    // Here the work at risk is a change to a stored request, so typing begins by taking row 1 into
    // edit. Because Cancel stores nothing, the same request is there for each opening.
    const testsupport::LeaveCase<frmCathlabSched> editing{
        .open =
            [&](const std::function<void(frmCathlabSched &)> &step) {
                frmCathlabSched &form = open();
                form.show();
                step(form);
                ui::Forms::unloadAll();
            },
        .type =
            [](frmCathlabSched &form) {
                clickCell(form.grdPending, 1);
                form.cmdEdit->click();
                form.txtOperation[1]->setFocus();
                // The loaded procedure is selected first, so that the keys replace it; otherwise
                // "PCI" would be added to the old text and the comparison would fail.
                form.txtOperation[1]->selectAll();
                QTest::keyClicks(form.txtOperation[1], QStringLiteral("PCI"));
            },
        .typingKept =
            [](frmCathlabSched &form) {
                // The text alone is not enough: if the key had been lost, the kept text would be
                // saved as a new request and not as the update.
                return form.txtOperation[1]->text() == QLatin1String("PCI") && !form.EditRequestID.isEmpty();
            },
        .question = question,
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmCathlabSched>(
        script, editing, {{"Cancel", [](frmCathlabSched &form) { form.cmdCancel->click(); }, question}});

    // Kept after No, the change is what Update stores.
    frmCathlabSched &form = open();
    form.show();
    // Uses the same typing step as the shared check, so this form is in edit with the procedure
    // changed to "PCI".
    editing.type(form);
    script.clearShown();
    // One answer for Cancel's question; the signature and the OK queued after it belong to the
    // update that follows.
    script.answer(ui::vbNo);
    form.cmdCancel->click();
    signs();
    script.answer(ui::vbOK);
    form.cmdSaveReq->click();
    EXPECT_EQ(script.messages(), (QStringList{question, QStringLiteral("Successfully updated schedule request.")}));
    // The request stored at the start now has the new procedure, so Update wrote to that row under
    // the same key.
    EXPECT_EQ(stored(key)["ProcedureName"].toString(), QStringLiteral("PCI"));
    ui::Forms::unloadAll();
}
