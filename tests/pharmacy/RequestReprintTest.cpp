/*
 * Exercises the window that lists a patient's earlier pharmacy or central-supply requests and
 * prints one of them again as a duplicate copy. The constructor files the requests, and the tests
 * open the window through reprint(), which hands the form to a callback while the dialog is up.
 * Inside that callback a row of the transaction list is clicked, its items appear in the second
 * grid, and the print button leads through the nurse's signature to the report viewer. What the
 * viewer received is collected in a list and checked after the window has closed, along with the
 * text of the PDF.
 */
#include "pharmacy/PharmacyFixture.h"

#include "pharmacy/frmRequestReprint.h"
#include "platform/ui/MsgBox.h"

namespace {

class RequestReprintTest : public PharmacyTest
{
protected:
    RequestReprintTest()
    {
        // Two pharmacy saves of the patient (the older one of two medicines)
        // and one central-supply save, as the request entries file them.
        const auto request = [this](const char *number, const char *revenue, const char *item, const char *description,
                                    const char *dosage, double quantity, const char *when, const char *remarks) {
            db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                      QVariantMap{{"RequestNum", number}, {"IDNum", kIdNum}, {"HospNum", kHospNum}, {"RevenueID", revenue},
                                  {"ItemID", item}, {"Description", description}, {"DosageID", dosage},
                                  {"Quantity", quantity}, {"Amount", 10.0}, {"RequestDate", when}, {"StationID", "3MW"},
                                  {"UserID", kNurse}, {"RecordStatus", ""}});
            // The remarks are stored here and not in the log book, so the FOR FEVER expected in
            // the detail grid has to come from this row, which shares the request number and item.
            db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
                      QVariantMap{{"RequestNum", number}, {"IDNum", kIdNum}, {"RevenueID", revenue}, {"ItemID", item},
                                  {"Remarks", remarks}, {"Stat", "N"}, {"RequestDate", when}});
        };
        // PH26121001 and PH26121002 carry the same time, 08:00 on 11 December, and are expected as
        // one transaction of two items; the capsule filed a day later is a transaction of its own.
        // Changing one of these times changes the row counts the tests rely on.
        request("PH26121001", "PH", "M0101", "PARACETAMOL 500MG TAB", "Q4", 12, "2026-12-11 08:00:00", "FOR FEVER");
        request("PH26121002", "PH", "M0202", "CEFUROXIME 750MG VIAL", "Q8", 3, "2026-12-11 08:00:00", "");
        request("PH26121003", "PH", "M0303", "OMEPRAZOLE 40MG CAP", "OD", 2, "2026-12-12 09:00:00", "");
        request("CS26121004", "CS", "S0404", "IV CANNULA G22", "", 1, "2026-12-12 09:05:00", "LEFT ARM");
    }

    /// Opens the reprint as the pharmacy or supplies menu does and lets
    /// `act` work on it.
    void reprint(const QString &revenue, const std::function<void(frmRequestReprint &)> &act)
    {
        // The handler is registered before showModal(), which does not return until the dialog
        // closes; act runs inside that call, so capturing it by reference is enough.
        script.onModal(QStringLiteral("frmRequestReprint"), [&](QDialog &form) { act(static_cast<frmRequestReprint &>(form)); });
        frmRequestReprint &form = ui::form<frmRequestReprint>();
        form.RevenueID = revenue;
        form.Patient = patient();
        ui::showModal(form);
    }

    QString pdf() const { return dir.filePath(QStringLiteral("reprint.pdf")); }
};

TEST_F(RequestReprintTest, PharmacyReprintsTheTransactionClickedAsADuplicate)
{
    QList<ShownReport> shown;
    reprint(QStringLiteral("PH"), [&](frmRequestReprint &form) {
        ui::FlexGrid *list = form.mshPerTransaction;
        // Three rows are the header and two transactions, newest first: row 1 is the save of 12
        // December, row 2 the older one, with its two items counted in column 3.
        ASSERT_EQ(list->Rows(), 3);
        EXPECT_TRUE(list->TextMatrix(1, 1).startsWith(QLatin1String("12/12/2026"))) << list->TextMatrix(1, 1).toStdString();
        EXPECT_EQ(list->TextMatrix(2, 3), QStringLiteral("2"));
        EXPECT_TRUE(list->TextMatrix(2, 2).contains(QLatin1String("HARPER")));
        EXPECT_EQ(list->ColWidth(4), 0);
        EXPECT_FALSE(form.cmdPrint->isEnabled());

        clickCell(list, 2);
        ui::FlexGrid *items = form.mshDetailed;
        ASSERT_EQ(items->Rows(), 3);
        EXPECT_EQ(items->TextMatrix(1, 1), QStringLiteral("M0101"));
        EXPECT_EQ(items->TextMatrix(1, 3), QStringLiteral("Q4"));
        EXPECT_EQ(items->TextMatrix(1, 5), QStringLiteral("FOR FEVER"));
        EXPECT_EQ(items->TextMatrix(2, 2), QStringLiteral("CEFUROXIME 750MG VIAL"));
        EXPECT_EQ(items->ColWidth(3), 1300);
        EXPECT_TRUE(form.cmdPrint->isEnabled());

        // The signature and the viewer are arranged before the click, because click() runs both
        // dialogs before it returns.
        signs();
        expectViewer(shown, pdf());
        form.cmdPrint->click();
        // The list is read again after the reprint.
        EXPECT_EQ(form.mshPerTransaction->Rows(), 3);
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].file, QStringLiteral("PHCSRequest.RPT"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("PHARMACY REQUEST FORM"));
    // The report takes its values by position, so the count is asserted before the indexed reads
    // that follow.
    ASSERT_EQ(shown[0].values.size(), 13);
    const QVariantList &v = shown[0].values;
    EXPECT_EQ(v[0].toString(), QStringLiteral("DUPLICATE COPY"));
    EXPECT_EQ(v[1].toString(), QStringLiteral("REYES, ANA CRUZ"));
    EXPECT_EQ(v[2].toString(), kHospNum);
    EXPECT_EQ(v[3].toString(), QStringLiteral("65/F"));
    EXPECT_EQ(v[4].toString(), QString());
    EXPECT_EQ(v[5].toString(), QStringLiteral("PERSONAL"));
    EXPECT_EQ(v[6].toString(), QStringLiteral("306"));
    EXPECT_EQ(v[7].toString(), kNurseName);
    EXPECT_EQ(v[8].toString(), QStringLiteral("PH"));
    EXPECT_EQ(v[9].toString(), kIdNum);
    EXPECT_EQ(v[10].toString(), kNurse);
    // A duplicate passes 1 here; the original copy printed by the supplies entry passes 0 in the
    // same position.
    EXPECT_EQ(v[11].toInt(), 1);
    // The transaction covers two request numbers, and the report is given the first of them.
    EXPECT_EQ(v[12].toString(), QStringLiteral("PH26121001"));

    const QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains(QLatin1String("PHARMACY REQUEST FORM - DUPLICATE COPY"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("PARACETAMOL 500MG TAB")));
    EXPECT_TRUE(text.contains(QLatin1String("CEFUROXIME 750MG VIAL")));
    EXPECT_FALSE(text.contains(QLatin1String("OMEPRAZOLE")));
    EXPECT_FALSE(text.contains(QLatin1String("IV CANNULA")));
}

TEST_F(RequestReprintTest, SuppliesHideTheFrequencyAndPrintUnderTheirOwnCaption)
{
    QList<ShownReport> shown;
    reprint(QStringLiteral("CS"), [&](frmRequestReprint &form) {
        ASSERT_EQ(form.mshPerTransaction->Rows(), 2);
        clickCell(form.mshPerTransaction, 1);
        EXPECT_EQ(form.mshDetailed->TextMatrix(1, 2), QStringLiteral("IV CANNULA G22"));
        EXPECT_EQ(form.mshDetailed->ColWidth(3), 0);
        signs();
        expectViewer(shown, pdf());
        form.cmdPrint->click();
    });
    ASSERT_EQ(shown.size(), 1);
    // The viewer's caption and the heading printed on the page are separate texts: SUPPLIES in the
    // one, SUPPLY in the other.
    EXPECT_EQ(shown[0].caption, QStringLiteral("CENTRAL SUPPLIES REQUEST FORM"));
    EXPECT_EQ(shown[0].values.value(8).toString(), QStringLiteral("CS"));
    const QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains(QLatin1String("CENTRAL SUPPLY REQUEST FORM - DUPLICATE COPY"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("IV CANNULA G22")));
    EXPECT_FALSE(text.contains(QLatin1String("PARACETAMOL")));
}

TEST_F(RequestReprintTest, NothingPrintsWithoutATransactionOrAValidation)
{
    // A patient without pharmacy requests: empty lists, and Reprint refuses.
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RevenueID = 'PH'"));
    reprint(QStringLiteral("PH"), [&](frmRequestReprint &form) {
        // An empty list keeps the header and one blank row, the same count as a list with one
        // transaction, so the blank cell is what shows that nothing was found.
        EXPECT_EQ(form.mshPerTransaction->Rows(), 2);
        EXPECT_TRUE(form.mshPerTransaction->TextMatrix(1, 1).isEmpty());
        EXPECT_FALSE(form.cmdPrint->isEnabled());
        script.answer(ui::vbOK);
        // The handler is called directly because click() does nothing on a disabled button, and
        // the handler's own refusal is what is checked here.
        form.cmdPrint_Click();
    });
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("Please select request transaction to reprint."));
    EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Notification"));

    // An abandoned validation prints nothing.
    script.clearShown();
    // The DELETE above took the PH rows and left the CS row, so there is a transaction to click
    // and the missing signature alone stops the print.
    reprint(QStringLiteral("CS"), [&](frmRequestReprint &form) {
        clickCell(form.mshPerTransaction, 1);
        abandons();
        form.cmdPrint->click();
    });
    for (const ui::ShownDialog &dialog : script.shown())
        EXPECT_NE(dialog.formName, QStringLiteral("frmReportViewer"));
}

} // namespace
