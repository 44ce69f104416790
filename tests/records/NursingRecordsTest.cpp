#include "records/RecordsFixture.h"

#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/WindowWork.h"
#include "records/frmFluid.h"
#include "records/frmHAMA.h"
#include "records/frmSurgicalTreatment.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "support/FaultAtStatement.h"
#include "support/OpeningFaults.h"
#include "support/ReportFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>

#include <optional>

namespace {

/// The against-medical-advice record, the surgical consent and the fluid
/// balance of DRUMMOND's admission, opened as the patient list opens them.
class NursingRecordsTest : public RecordsTest
{
protected:
    ~NursingRecordsTest() override { modStart::ClientName.clear(); }

    template <class Form>
    void open(const std::function<void(Form &)> &act, const std::function<void()> &expect = {})
    {
        Form &form = ui::form<Form>();
        script.onModal(form.objectName(), [&](QDialog &shown) {
            act(static_cast<Form &>(shown));
            closeUnasked(shown);
        });
        if (expect)
            expect();
        form.IdNum = patient.IdNum;
        if constexpr (std::is_same_v<Form, frmFluid>) {
            form.lblID->setText(patient.IdNum);
            form.lblPatient->setText(patient.DisplayName());
        } else {
            form.txtPx->setText(patient.DisplayName());
        }
        if constexpr (std::is_same_v<Form, frmSurgicalTreatment>)
            form.Sex = patient.Sex;
        ui::showModal(form);
    }

    db::Recordset stored(const QString &table) { return db.rows(table, QStringLiteral("IDNum = ?"), {patient.IdNum}); }

    /// The report the viewer shows, as text.
    std::function<void()> viewReport(const QString &caption, QString &text)
    {
        return [this, caption, &text] {
            script.onModal(QStringLiteral("frmReportViewer"), [this, caption, &text](QDialog &viewer) {
                EXPECT_EQ(viewer.windowTitle(), caption);
                const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
                report::writePdf(*modStart::Report, pdf);
                text = pdfText(pdf);
            });
        };
    }

    void birthDate(const QString &date)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = ? WHERE HospNum = ?"), {date, patient.HospNum});
    }

    QTemporaryDir dir;
};

TEST_F(NursingRecordsTest, HamaSavedReloadedAndDeletedWithItsLogLine)
{
    open<frmHAMA>([&](frmHAMA &form) {
        EXPECT_EQ(form.cmdButton[0]->text(), QStringLiteral("Save"));
        EXPECT_EQ(form.txtReasonHAMA->text(), QString());
        form.txtReasonHAMA->setText(QStringLiteral("   "));
        form.cmdButton[0]->click();
        form.txtReasonHAMA->setText(QStringLiteral("FAMILY'S DECISION"));
        form.txtReasonCantSign->setText(QStringLiteral("SEDATED"));
        form.txtRelative->setText(QStringLiteral("DRUMMOND, FIONA"));
        form.txtRelation->setText(QStringLiteral("WIFE"));
        form.txtWitness->setText(QStringLiteral("HARPER, ELLEN"));
        form.dtpDate->setValue(QDate(2026, 12, 11));
        form.dtpTime->setValue(QDateTime(form.dtpTime->Value().date(), QTime(15, 5, 0)));
        form.cmdButton[0]->click();
    }, [&] { script.answer(ui::vbOK).answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Please provide reason for HAMA."),
                                              QStringLiteral("HAMA details successfully recorded.")}));
    // Saved twice: still one row.
    open<frmHAMA>([&](frmHAMA &form) {
        EXPECT_EQ(form.txtReasonHAMA->text(), QStringLiteral("FAMILY'S DECISION"));
        EXPECT_EQ(form.txtRelative->text(), QStringLiteral("DRUMMOND, FIONA"));
        EXPECT_EQ(form.dtpDate->Value().date(), QDate(2026, 12, 11));
        EXPECT_EQ(form.dtpTime->Value().time(), QTime(15, 5, 0));
        form.cmdButton[0]->click();
    }, [&] { script.answer(ui::vbOK); });
    const db::Recordset row = stored(QStringLiteral("STATION..tbNurseHAMA"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(QStringLiteral("Date")), QStringLiteral("12/11/2026"));
    EXPECT_EQ(row.text(QStringLiteral("Time")), QStringLiteral("03:05:00 PM"));
    EXPECT_EQ(row.text(QStringLiteral("Reason")), QStringLiteral("SEDATED"));
    EXPECT_EQ(row.text(QStringLiteral("UserID")), validatingNurse);

    // Delete abandoned at the validation keeps the row; then completed.
    signAs({});
    open<frmHAMA>([&](frmHAMA &form) { form.cmdButton[2]->click(); }, [&] { script.answer(ui::vbYes); });
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNurseHAMA")).recordCount(), 1);
    EXPECT_TRUE(logLines().isEmpty());
    signAs(QStringLiteral("10457"));
    open<frmHAMA>([&](frmHAMA &form) { form.cmdButton[2]->click(); },
                  [&] { script.answer(ui::vbYes).answer(ui::vbOK); });
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNurseHAMA")).recordCount(), 0);
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("DELETE HAMA: FAMILY'S DECISION:SEDATED:DRUMMOND, FIONA:WIFE:"
                                                     "HARPER, ELLEN:12/11/2026:03:05:00 PM")});
    EXPECT_EQ(script.messages().last(), QStringLiteral("Leaving Hospital Against Medical Advice record deleted."));
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ?"), {patient.IdNum})
                  .text(QStringLiteral("UserID")),
              QStringLiteral("10457"))
        << "the nurse who signed the delete";
}

TEST_F(NursingRecordsTest, HamaAtZQPrintsAndStaysOpen)
{
    modStart::ClientName = QStringLiteral("ZQ");
    QString printed;
    open<frmHAMA>([&](frmHAMA &form) {
        EXPECT_EQ(form.cmdButton[0]->text(), QStringLiteral("Save/Print"));
        form.txtReasonHAMA->setText(QStringLiteral("FINANCIAL"));
        form.txtReasonCantSign->setText(QStringLiteral("UNCONSCIOUS"));
        form.txtRelative->setText(QStringLiteral("DRUMMOND, FIONA"));
        form.txtWitness->setText(QStringLiteral("HARPER, ELLEN"));
        form.cmdButton[0]->click();
        EXPECT_TRUE(ui::isLoaded<frmHAMA>());
    }, viewReport(QStringLiteral("Leaving the Hospital Against Medical Advice"), printed));
    // The paper carries the reason for leaving and the admission, and the
    // nurse who signed the record prepared it.
    for (const char *expected : {"DRUMMOND, ALASTAIR IAN", "2610439", "Reason: FINANCIAL",
                                 "unable to sign because: UNCONSCIOUS", "DRUMMOND, FIONA", "HARPER, ELLEN", "12/12/2026",
                                 "MORGAN, DAVID"})
        EXPECT_TRUE(printed.simplified().contains(QLatin1String(expected))) << expected << "\n" << printed.toStdString();
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNurseHAMA")).recordCount(), 1);

    // A patient who can sign: no clause about why she cannot.
    open<frmHAMA>([&](frmHAMA &form) {
        form.txtReasonCantSign->clear();
        form.cmdButton[0]->click();
    }, viewReport(QStringLiteral("Leaving the Hospital Against Medical Advice"), printed));
    EXPECT_TRUE(printed.contains(QLatin1String("FINANCIAL"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QLatin1String("unable to sign"))) << printed.toStdString();
}

// A save whose insert fails keeps the stored record: the delete before it
// is undone (a typed apostrophe once was enough to make it fail).
TEST_F(NursingRecordsTest, ASaveFailingAtTheInsertKeepsTheStoredRow)
{
    const auto seed = [&](const QString &table, const QVariantMap &row) {
        QVariantMap values = row;
        values.insert(QStringLiteral("IDNum"), patient.IdNum);
        db.insert(table, values);
    };
    seed(QStringLiteral("STATION..tbNurseHAMA"), {{QStringLiteral("ReasonHAMA"), QStringLiteral("OLD")}});
    seed(QStringLiteral("STATION..tbSurgicalAuthorization"), {{QStringLiteral("Surgeon"), QStringLiteral("OLD")}});
    seed(QStringLiteral("STATION..tbNurseFluid"), {{QStringLiteral("DateEntered"), QStringLiteral("12/12/2026")},
                                                  {QStringLiteral("Shift"), QStringLiteral("0")},
                                                  {QStringLiteral("Oral"), QStringLiteral("OLD")}});
    failInsertsInto(QStringLiteral("STATION..tbNurseHAMA"));
    open<frmHAMA>([&](frmHAMA &form) {
        form.txtReasonHAMA->setText(QStringLiteral("PATIENT'S OWN WISH"));
        form.cmdButton[0]->click();
    }, [&] { script.answer(ui::vbOK); });
    db.connection().runNative(QStringLiteral("DROP TRIGGER fail_insert"));
    failInsertsInto(QStringLiteral("STATION..tbSurgicalAuthorization"));
    open<frmSurgicalTreatment>([&](frmSurgicalTreatment &form) {
        form.txtSurgeon->setText(QStringLiteral("NEW"));
        form.txtOperation->setText(QStringLiteral("APPENDECTOMY"));
        form.cmdButton[0]->click();
    }, [&] { script.answer(ui::vbOK); });
    db.connection().runNative(QStringLiteral("DROP TRIGGER fail_insert"));
    failInsertsInto(QStringLiteral("STATION..tbNurseFluid"));
    open<frmFluid>([&](frmFluid &form) {
        form.txtOral[0]->setText(QStringLiteral("250"));
        form.cmdSave[0]->click();
    }, [&] { script.answer(ui::vbOK); });
    for (const QString &message : script.messages())
        EXPECT_TRUE(message.contains(QLatin1String("the disk is full"))) << message.toStdString();
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNurseHAMA")).text(QStringLiteral("ReasonHAMA")), QStringLiteral("OLD"));
    EXPECT_EQ(stored(QStringLiteral("STATION..tbSurgicalAuthorization")).text(QStringLiteral("Surgeon")), QStringLiteral("OLD"));
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNurseFluid")).text(QStringLiteral("Oral")), QStringLiteral("OLD"));
}

TEST_F(NursingRecordsTest, ConsentShowsTheAgeOfAMinor)
{
    struct Case
    {
        const char *name;
        const char *birth;
        const char *signedOn; // a stored consent's date, or null
        const char *age;
        const char *minor;
    };
    // The server's date is 12/12/2026.
    const Case cases[] = {
        {"days", "2026-12-01", nullptr, "11D", "11 days"},
        {"months", "2026-09-01", nullptr, "3M", "3 months"},
        {"years", "2010-01-01", nullptr, "16", "16 years"},
        {"17 years", "2009-12-12", nullptr, "17", "17 years"},
        {"18 years", "2008-12-12", nullptr, "18", ""},
        {"adult", "1978-05-01", nullptr, "48", ""},
        {"at the signing date", "2008-12-12", "2020-06-01", "11", "11 years"},
        {"no birth date", nullptr, nullptr, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbSurgicalAuthorization"));
        birthDate(c.birth ? QString::fromLatin1(c.birth) : QString());
        if (!c.birth)
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = NULL WHERE HospNum = ?"), {patient.HospNum});
        if (c.signedOn)
            db.insert(QStringLiteral("STATION..tbSurgicalAuthorization"),
                      QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("Surgeon"), QStringLiteral("REYES")},
                                  {QStringLiteral("DateSigned"), QString::fromLatin1(c.signedOn)}});
        open<frmSurgicalTreatment>([&](frmSurgicalTreatment &form) {
            EXPECT_EQ(form.ageText(), QLatin1String(c.age));
            EXPECT_EQ(form.txtMinor->text(), QLatin1String(c.minor));
            // The date box shows the stored signing date, else today's.
            EXPECT_EQ(form.dtpDate->Value().date(),
                      c.signedOn ? QDate::fromString(QLatin1String(c.signedOn), Qt::ISODate) : QDate(2026, 12, 12));
        });
    }
}

TEST_F(NursingRecordsTest, ConsentSavedWithOrWithoutAStoredOnePrintsAndDeletes)
{
    birthDate(QStringLiteral("2010-01-01"));
    for (const bool storedBefore : {false, true}) {
        SCOPED_TRACE(storedBefore ? "a stored consent" : "none stored");
        db.exec(QStringLiteral("DELETE FROM STATION..tbSurgicalAuthorization"));
        if (storedBefore)
            db.insert(QStringLiteral("STATION..tbSurgicalAuthorization"),
                      QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("Surgeon"), QStringLiteral("OLD")},
                                  {QStringLiteral("Operation"), QStringLiteral("OLD")},
                                  {QStringLiteral("DateSigned"), QStringLiteral("2026-12-01")}});
        QString printed;
        open<frmSurgicalTreatment>([&](frmSurgicalTreatment &form) {
            form.txtSurgeon->clear();
            form.cmdButton[0]->click();
            form.txtSurgeon->setText(QStringLiteral("BRANDT, OLIVER"));
            form.txtOperation->clear();
            form.cmdButton[0]->click();
            form.txtOperation->setText(QStringLiteral("APPENDECTOMY, PATIENT'S CONSENT"));
            form.txtWitness->setText(QStringLiteral("HARPER, ELLEN"));
            form.cmdButton[0]->click();
            EXPECT_TRUE(ui::isLoaded<frmSurgicalTreatment>()) << "the form stays open after printing";
        }, [&] {
            script.answer(ui::vbOK).answer(ui::vbOK);
            viewReport(QStringLiteral("Authorization for Surgical Treatment"), printed)();
        });
        EXPECT_EQ(script.messages().mid(script.messages().size() - 2),
                  (QStringList{QStringLiteral("Please provide name of surgeon."), QStringLiteral("Please provide operation details.")}));
        const db::Recordset row = stored(QStringLiteral("STATION..tbSurgicalAuthorization"));
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(row.text(QStringLiteral("Surgeon")), QStringLiteral("BRANDT, OLIVER"));
        EXPECT_EQ(row.text(QStringLiteral("UserID")), validatingNurse) << "the nurse who signed";
        // A reprint keeps the day the consent was signed.
        EXPECT_EQ(lookups::toDateTime(row.field(QStringLiteral("DateSigned"))).date(),
                  storedBefore ? QDate(2026, 12, 1) : QDate(2026, 12, 12));
        for (const char *expected : {"DRUMMOND, ALASTAIR IAN", "2610439", "BRANDT, OLIVER", "APPENDECTOMY, PATIENT'S CONSENT",
                                     "HARPER, ELLEN", "MORGAN, DAVID", "the patient is a minor 16 years of age."})
            EXPECT_TRUE(printed.simplified().contains(QLatin1String(expected))) << expected << "\n" << printed.toStdString();
        // Clauses the nurse left empty are not printed as sentences.
        for (const char *left : {"with the exception of", "unable to sign", "Representative"})
            EXPECT_FALSE(printed.contains(QLatin1String(left))) << left << "\n" << printed.toStdString();
        EXPECT_TRUE(printed.simplified().contains(QLatin1String("I consent to the administration of anesthetics.")))
            << printed.toStdString();
    }

    // An adult who cannot sign, with an exception: those clauses print, the
    // minor's age does not.
    birthDate(QStringLiteral("1978-05-01"));
    QString printed;
    open<frmSurgicalTreatment>([&](frmSurgicalTreatment &form) {
        form.txtMinor->clear();
        form.txtException->setText(QStringLiteral("SPINAL"));
        form.txtReason->setText(QStringLiteral("SEDATED"));
        form.txtRepresentative->setText(QStringLiteral("DRUMMOND, FIONA"));
        form.txtRelation->clear();
        form.cmdButton[0]->click();
    }, viewReport(QStringLiteral("Authorization for Surgical Treatment"), printed));
    printed = printed.simplified();
    for (const char *expected : {"with the exception of: SPINAL.", "unable to sign because SEDATED.",
                                 "Representative: DRUMMOND, FIONA."})
        EXPECT_TRUE(printed.contains(QLatin1String(expected))) << expected << "\n" << printed.toStdString();
    for (const char *left : {"is a minor", "relationship to patient"})
        EXPECT_FALSE(printed.contains(QLatin1String(left))) << left << "\n" << printed.toStdString();

    open<frmSurgicalTreatment>([&](frmSurgicalTreatment &form) { form.cmdButton[2]->click(); },
                               [&] { script.answer(ui::vbYes).answer(ui::vbOK); });
    EXPECT_EQ(stored(QStringLiteral("STATION..tbSurgicalAuthorization")).recordCount(), 0);
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("DELETE CONSENT: BRANDT, OLIVER:APPENDECTOMY, PATIENT'S CONSENT:"
                                                     "HARPER, ELLEN:12/01/2026")});
    EXPECT_EQ(script.messages().last(), QStringLiteral("Authorization for Surgical Treatment record deleted."));
}

TEST_F(NursingRecordsTest, FluidColumnSavedAloneAndPrinted)
{
    const auto seed = [&](const QString &date, const QString &shift, const QString &oral) {
        db.insert(QStringLiteral("STATION..tbNurseFluid"),
                  QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("DateEntered"), date},
                              {QStringLiteral("Shift"), shift}, {QStringLiteral("Oral"), oral},
                              {QStringLiteral("InputTotal"), oral}, {QStringLiteral("NurseID"), QStringLiteral("10231")}});
    };
    seed(QStringLiteral("12/12/2026"), QStringLiteral("0"), QStringLiteral("300"));
    seed(QStringLiteral("12/12/2026"), QStringLiteral("3"), QStringLiteral("1500"));
    seed(QStringLiteral("12/11/2026"), QStringLiteral("2"), QStringLiteral("450"));
    QString day;
    QString all;
    open<frmFluid>([&](frmFluid &form) {
        EXPECT_EQ(form.txtOral[0]->text(), QStringLiteral("300"));
        EXPECT_EQ(form.txtInputTotal[3]->text(), QStringLiteral("1500"));
        EXPECT_EQ(form.txtOral[2]->text(), QString());
        form.txtOral[1]->setText(QStringLiteral("250"));
        form.txtUrine[1]->setText(QStringLiteral("400"));
        form.txtOral[0]->setText(QStringLiteral("999"));
        form.cmdSave[1]->click();
        form.Command1[1]->click();
        form.Command1[2]->click();
        // Another date shows its own rows, once the 999 typed over the
        // first shift and never saved may go.
        form.dtpDate->setValue(QDate(2026, 12, 11));
        EXPECT_EQ(form.txtOral[2]->text(), QStringLiteral("450"));
        EXPECT_EQ(form.txtOral[1]->text(), QString());
    }, [&] {
        script.answer(ui::vbOK);
        viewReport(QStringLiteral("Fluid Intake and Output Sheet"), day)();
        viewReport(QStringLiteral("Fluid Intake and Output Sheet"), all)();
        script.answer(ui::vbYes);
    });
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("Record updated."), QStringLiteral("You have unsaved entry.  Do you wish to exit?")}));
    QMap<QString, QString> rows;
    const db::Recordset stored = db.rows(QStringLiteral("STATION..tbNurseFluid"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    for (int r = 0; r < stored.recordCount(); ++r)
        rows.insert(stored.value(r, QStringLiteral("DateEntered")).toString() + u'/' + stored.value(r, QStringLiteral("Shift")).toString(),
                    stored.value(r, QStringLiteral("Oral")).toString() + u'|' + stored.value(r, QStringLiteral("Urine")).toString());
    EXPECT_EQ(rows, (QMap<QString, QString>{{QStringLiteral("12/12/2026/0"), QStringLiteral("300|")},
                                             {QStringLiteral("12/12/2026/1"), QStringLiteral("250|400")},
                                             {QStringLiteral("12/12/2026/3"), QStringLiteral("1500|")},
                                             {QStringLiteral("12/11/2026/2"), QStringLiteral("450|")}}));
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseFluid"), QStringLiteral("IDNum = ? AND Shift = '1'"), {patient.IdNum})
                  .text(QStringLiteral("NurseID")),
              validatingNurse)
        << "the nurse who signed";
    for (const char *expected : {"DRUMMOND, ALASTAIR IAN", "400", "24 Hrs. TOTAL", "1500"})
        EXPECT_TRUE(day.contains(QLatin1String(expected))) << expected << "\n" << day.toStdString();
    EXPECT_FALSE(day.contains(QLatin1String("450"))) << "another date";
    EXPECT_TRUE(all.contains(QLatin1String("450"))) << all.toStdString();
}

TEST_F(NursingRecordsTest, FluidVolumesAreWholeMillilitresAndTheTotalsAddUp)
{
    QString day;
    open<frmFluid>([&](frmFluid &form) {
        // Every column is headed, the day's shifts by their place in the day.
        for (int column = 0; column < 4; ++column)
            EXPECT_FALSE(form.lblShift[std::size_t(column)]->text().isEmpty()) << column;
        EXPECT_EQ(form.lblShift[1]->text(), QStringLiteral("2nd shift"));

        // A letter is refused, and nothing typed after it joins (never 15
        // out of "1e5", nor 1 out of "-1"); "1,500" is fifteen hundred.
        QTest::keyClicks(form.txtDrainage[0], QStringLiteral("abc"));
        EXPECT_EQ(form.txtDrainage[0]->text(), QString());
        QTest::keyClicks(form.txtDrainage[0], QStringLiteral("-1234567"));
        EXPECT_EQ(form.txtDrainage[0]->text(), QString());
        form.txtDrainage[0]->selectAll();
        QTest::keyClick(form.txtDrainage[0], Qt::Key_Delete);
        QTest::keyClicks(form.txtDrainage[0], QStringLiteral("1e5"));
        EXPECT_EQ(form.txtDrainage[0]->text(), QStringLiteral("1"));
        form.txtDrainage[0]->selectAll();
        QTest::keyClick(form.txtDrainage[0], Qt::Key_Delete);
        QTest::keyClicks(form.txtDrainage[0], QStringLiteral("1,500"));
        EXPECT_EQ(form.txtInputTotal[0]->text(), QString());
        EXPECT_EQ(form.txtOutputTotal[0]->text(), QStringLiteral("1500"));
        // A refused key leaves only the part before it in the box: the total
        // holds none of it, and is back once the nurse mends the box.
        QTest::keyClicks(form.txtDrainage[0], QStringLiteral(".50"));
        EXPECT_EQ(form.txtDrainage[0]->text(), QStringLiteral("1,500"));
        EXPECT_EQ(form.txtOutputTotal[0]->text(), QString());
        QTest::keyClicks(form.txtUrine[0], QStringLiteral("12abc"));
        QTest::keyClick(form.txtDrainage[0], Qt::Key_Delete);
        EXPECT_EQ(form.txtOutputTotal[0]->text(), QString()) << "the urine box still refused";
        QTest::keyClick(form.txtUrine[0], Qt::Key_Delete);
        EXPECT_EQ(form.txtOutputTotal[0]->text(), QStringLiteral("1512"));
        form.txtUrine[0]->clear();
        form.txtDrainage[0]->setText(QStringLiteral("1,500"));

        // What does reach a box (pasted, or stored before) is refused at the
        // save, before the signature, and nothing is written.
        struct Refused
        {
            const char *text;
        };
        for (const Refused &c : {Refused{"abc"}, Refused{"-5"}, Refused{"12.5"}, Refused{"30001"}, Refused{"99999"},
                                 Refused{"1,5"}, Refused{"1/2"}, Refused{"1e5"}}) {
            SCOPED_TRACE(c.text);
            form.txtDrainage[0]->setText(QString::fromLatin1(c.text));
            form.cmdSave[0]->click();
            EXPECT_EQ(script.messages().last(),
                      QStringLiteral("Please enter the drainage volume as a whole number of ml from 0 to 30,000."));
        }
        EXPECT_EQ(validations(), 0);

        // The totals are the sums of their column, as the nurse types.
        form.txtDrainage[0]->clear();
        EXPECT_EQ(form.txtInputTotal[0]->text(), QString());
        QTest::keyClicks(form.txtOral[0], QStringLiteral("600"));
        QTest::keyClicks(form.txtParenteral[0], QStringLiteral("500"));
        QTest::keyClicks(form.txtUrine[0], QStringLiteral("700"));
        QTest::keyClicks(form.txtDrainage[0], QStringLiteral("20"));
        EXPECT_EQ(form.txtInputTotal[0]->text(), QStringLiteral("1100"));
        EXPECT_EQ(form.txtOutputTotal[0]->text(), QStringLiteral("720"));
        EXPECT_TRUE(form.txtInputTotal[0]->isReadOnly());
        form.txtOthers[0]->setText(QStringLiteral("30000"));
        EXPECT_EQ(form.txtOutputTotal[0]->text(), QStringLiteral("30720"));
        form.txtOthers[0]->clear();
        form.cmdSave[0]->click();
        form.Command1[1]->click();
    }, [&] {
        for (int i = 0; i < 9; ++i)
            script.answer(ui::vbOK);
        viewReport(QStringLiteral("Fluid Intake and Output Sheet"), day)();
    });
    EXPECT_EQ(script.messages().last(), QStringLiteral("Record updated."));
    const db::Recordset row = stored(QStringLiteral("STATION..tbNurseFluid"));
    ASSERT_EQ(row.recordCount(), 1);
    QStringList values;
    for (const char *column : {"Shift", "Oral", "Parenteral", "InputTotal", "Urine", "Drainage", "Others", "OutputTotal"})
        values << row.text(QLatin1String(column));
    EXPECT_EQ(values.join(u'|'), QStringLiteral("0|600|500|1100|700|20||720"));
    for (const char *expected : {"1100", "720"})
        EXPECT_TRUE(day.contains(QLatin1String(expected))) << expected << "\n" << day.toStdString();
}

// A volume typed with zeros in front ("00" off a chart, "0250") is the
// volume it shows: never a refused key that leaves a valid-looking 0 marked
// red, and the save stores its value.
TEST_F(NursingRecordsTest, FluidVolumesTypedWithLeadingZerosAreTheirValue)
{
    open<frmFluid>([&](frmFluid &form) {
        QTest::keyClicks(form.txtOral[0], QStringLiteral("00"));
        QTest::keyClicks(form.txtUrine[0], QStringLiteral("0250"));
        for (QLineEdit *box : {form.txtOral[0], form.txtUrine[0]})
            EXPECT_FALSE(ui::numberFieldOf(*box)->isMarked()) << box->objectName().toStdString();
        EXPECT_EQ(form.txtOral[0]->text(), QStringLiteral("00"));
        EXPECT_EQ(form.txtUrine[0]->text(), QStringLiteral("0250"));
        EXPECT_EQ(form.txtInputTotal[0]->text(), QStringLiteral("0"));
        EXPECT_EQ(form.txtOutputTotal[0]->text(), QStringLiteral("250"));
        form.cmdSave[0]->click();
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Record updated.")});
    const db::Recordset row = stored(QStringLiteral("STATION..tbNurseFluid"));
    ASSERT_EQ(row.recordCount(), 1);
    QStringList values;
    for (const char *column : {"Oral", "InputTotal", "Urine", "OutputTotal"})
        values << row.text(QLatin1String(column));
    EXPECT_EQ(values.join(u'|'), QStringLiteral("0|0|250|250"));
}

TEST_F(NursingRecordsTest, FluidTabGoesDownAShiftThenOnToTheNext)
{
    QStringList path;
    open<frmFluid>([&](frmFluid &form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.txtOral[0]->setFocus();
        for (int i = 0; i < 7; ++i) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            path << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        form.Command1[0]->click();
    });
    EXPECT_EQ(path, (QStringList{"txtOral(0)", "txtParenteral(0)", "txtUrine(0)", "txtDrainage(0)", "txtOthers(0)",
                                 "cmdSave(0)", "txtOral(1)"}));
}

// The fluid balance is read whole or it does not save: a shift's Save
// replaces its stored row for the date. A date whose entries the database
// did not give keeps every shift's Save shut and says so, and the stored
// volumes stay; every statement of the opening is swept the same way.
TEST_F(NursingRecordsTest, AFluidDateNotReadKeepsItsShiftsSavesShutAndItsVolumesStored)
{
    db.insert(QStringLiteral("STATION..tbNurseFluid"),
              QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("DateEntered"), QStringLiteral("12/11/2026")},
                          {QStringLiteral("Shift"), QStringLiteral("0")}, {QStringLiteral("Oral"), QStringLiteral("300")},
                          {QStringLiteral("InputTotal"), QStringLiteral("300")}, {QStringLiteral("NurseID"), QStringLiteral("10231")}});
    const auto storedOral = [&] {
        return db.rows(QStringLiteral("STATION..tbNurseFluid"), QStringLiteral("IDNum = ? AND DateEntered = '12/11/2026'"),
                       {patient.IdNum})
            .text(QStringLiteral("Oral"));
    };
    script.answerAsNurse({});
    open<frmFluid>([&](frmFluid &form) {
        {
            testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("tbNurseFluid"), db::FaultKind::LockTimeout);
            form.dtpDate->setValue(QDate(2026, 12, 11));
            EXPECT_EQ(fault.met(), 1);
        }
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The database is busy"))) << told[0].toStdString();
        EXPECT_EQ(told[1], ui::notReadWholeText());
        for (QPushButton *save : form.cmdSave)
            EXPECT_FALSE(save->isEnabled());
        form.cmdSave_Click(0);
        EXPECT_EQ(script.messages().last(), ui::notReadWholeText());
    });
    EXPECT_EQ(storedOral(), QStringLiteral("300"));
}

// A shift is filed under the date the sheet shows, which opens on the
// server's day: a server date that could not be read holds every shift's
// Save, rather than file the shift under the workstation's day; the nurse
// who picks the day herself has it read and may save.
TEST_F(NursingRecordsTest, AServerDateNotReadHoldsEveryShiftsSaveAndFilesNothing)
{
    script.answerAsNurse({});
    std::optional<testsupport::FaultAtStatement> fault;
    open<frmFluid>([&](frmFluid &form) {
        EXPECT_EQ(fault->met(), 1);
        fault.reset();
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The database is busy"))) << told[0].toStdString();
        EXPECT_EQ(told[1], ui::notReadWholeText());
        for (QPushButton *save : form.cmdSave)
            EXPECT_FALSE(save->isEnabled());
        QTest::keyClicks(form.txtOral[0], QStringLiteral("250"));
        form.cmdSave_Click(0);
        EXPECT_EQ(script.messages().last(), ui::notReadWholeText());
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseFluid"), QStringLiteral("IDNum = ?"), {patient.IdNum}), 0);
        // The day she picks is read, and her shift goes under it.
        form.txtOral[0]->clear();
        form.dtpDate->setValue(QDate(2026, 12, 11));
        EXPECT_TRUE(form.cmdSave[0]->isEnabled());
    }, [&] { fault.emplace(db.connection(), QStringLiteral("Tdate"), db::FaultKind::LockTimeout); });
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseFluid"), QStringLiteral("IDNum = ?"), {patient.IdNum}), 0);
}

TEST_F(NursingRecordsTest, EachFaultAtEachStatementOfTheFluidOpeningLosesNoStoredVolume)
{
    db.insert(QStringLiteral("STATION..tbNurseFluid"),
              QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("DateEntered"), QStringLiteral("12/12/2026")},
                          {QStringLiteral("Shift"), QStringLiteral("0")}, {QStringLiteral("Oral"), QStringLiteral("300")},
                          {QStringLiteral("InputTotal"), QStringLiteral("300")}, {QStringLiteral("NurseID"), QStringLiteral("10231")}});
    db.connection().runNative(QStringLiteral("CREATE TABLE \"fluids_written\" (\"what\" TEXT)"));
    db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fluid_written\" AFTER INSERT ON \"STATION.tbNurseFluid\" "
                                             "BEGIN INSERT INTO \"fluids_written\" VALUES ('fluid'); END"));
    frmFluid *shown = nullptr;
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("Fluid balance");
    kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
        frmFluid &form = ui::form<frmFluid>();
        nurse.onModal(form.objectName(), [&](QDialog &opened) {
            shown = &static_cast<frmFluid &>(opened);
            inside();
            closeUnasked(opened);
        });
        form.IdNum = patient.IdNum;
        form.lblID->setText(patient.IdNum);
        form.lblPatient->setText(patient.DisplayName());
        ui::showModal(form);
        shown = nullptr;
    };
    kind.saveOpen = [&] { return shown->cmdSave[0]->isEnabled(); };
    kind.clickSave = [&] { shown->cmdSave[0]->click(); };
    kind.stored = [&] {
        QStringList rows;
        const db::Recordset stored = db.rows(QStringLiteral("STATION..tbNurseFluid"), QStringLiteral("IDNum = ?"), {patient.IdNum});
        for (int r = 0; r < stored.recordCount(); ++r)
            rows << QStringLiteral("%1 shift %2 oral %3")
                        .arg(stored.value(r, QStringLiteral("DateEntered")).toString(), stored.value(r, QStringLiteral("Shift")).toString(),
                             stored.value(r, QStringLiteral("Oral")).toString());
        return rows;
    };
    kind.written = [&] {
        return db.connection().query(QStringLiteral("SELECT count(*) FROM fluids_written")).value(0, 0).toInt();
    };
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace
