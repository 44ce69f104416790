// The workspace's patient is one value: what a save changes (the diet, the
// doctors, the height and weight) stays in the header through every way the
// header is drawn again, the next diet order starts from the diet on file,
// and a discharge or room transfer made at another station reaches the
// workspace at its next banner read.

#include "workspace/WardOrdersFixture.h"

#include "components/frmCodeSearch.h"
#include "patient_list/modOpenPatient.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/LeaveGuard.h"
#include "records/ProfileTab.h"
#include "records/frmDoctors.h"
#include "records/frmHtWt.h"
#include "workspace/frmCheckData.h"
#include "workspace/frmPostDiet.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

using modOpenPatient::Outcome;

const QString kPatient = QStringLiteral("2610439");
const QString kHospNum = QStringLiteral("00334801");
const QString kDietSaved = QStringLiteral("Successfully updated patient's diet.");

class WorkspacePatientTest : public WardOrdersTest
{
protected:
    WorkspacePatientTest() { rights << QStringLiteral("6"); }

    /// Opens the admission from the list, runs `inside` in the loaded
    /// workspace, and closes it.
    void inWorkspace(std::function<void(frmFinal &)> inside)
    {
        bool ran = false;
        expectWorkspace([&](frmFinal &w) {
            ran = true;
            inside(w);
        });
        EXPECT_EQ(open(kPatient, kHospNum), Outcome::Closed);
        EXPECT_TRUE(ran) << "the workspace did not open";
    }

    /// The header as she reads it: diet, the three doctors, height, weight,
    /// room and discharge date; and whether the precautions button blinks.
    static QStringList header(const frmFinal &w)
    {
        return {w.txtAdiet->text(), w.txtDoctor1->text(), w.txtDoctor2->text(), w.txtDoctor3->text(),
                w.txtHt->text(),    w.txtWt->text(),      w.txtRoom->text(),    w.txtDateDischarged->text(),
                w.tmrBlinkPrecautions->isActive() ? QStringLiteral("precautions") : QStringLiteral("none")};
    }
    /// The header's boxes only, which show the workspace's patient.
    static QStringList boxes(const frmFinal &w) { return header(w).mid(0, 8); }
    /// The same fields of the workspace's patient.
    static QStringList patientOf(const frmFinal &w)
    {
        const PatientInWork &p = w.patient();
        return {p.Diet, p.AdmittingDoctor, p.AttendingDoctor, p.SecondAttendingDoctor,
                p.Height, p.Weight, p.RoomID, p.DischargeDateText()};
    }

    /// The workspace's minute tick, which reads the banner while she works
    /// in the workspace.
    static void minuteTick(frmFinal &w)
    {
        w.activateWindow();
        QMetaObject::invokeMethod(w.tmrRefresh, "timeout", Qt::DirectConnection);
    }

    /// A real click on one of the workspace's tabs.
    static void clickTab(frmFinal &w, int tab)
    {
        QTabBar *bar = w.tabSSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    }

    /// New Diet from the side menu: the diet whose name begins with
    /// `typed` chosen (Enter, then Enter on the top of the list) and posted.
    /// `opened` reads the order as it opens.
    void postDiet(frmFinal &w, const QString &typed, std::function<void(frmPostDiet &)> opened = {})
    {
        script.onModal(QStringLiteral("frmPostDiet"), [this, typed, opened](QDialog &form) {
            auto &diet = static_cast<frmPostDiet &>(form);
            if (opened)
                opened(diet);
            script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
                QTest::keyClick(static_cast<frmCodeSearch &>(list).txtSearch, Qt::Key_Return);
            });
            diet.txtNewDiet->setFocus();
            QTest::keyClicks(diet.txtNewDiet, typed);
            QTest::keyClick(diet.txtNewDiet, Qt::Key_Return);
            script.answer(ui::vbOK);
            diet.Command1[0]->click();
        });
        w.ctrMenu1->cmdMenu_Click(11);
    }

    /// The old and the new diet of the admission's latest station-log line
    /// (its remarks left out).
    QString logged()
    {
        const QStringList lines = stationLog(kPatient);
        const QString line = lines.value(lines.size() - 1);
        return line.section(QStringLiteral(" OLDREMARKS:"), 0, 0) + u' ' +
               QStringLiteral("NEWDIET:") + line.section(QStringLiteral(" NEWDIET:"), 1).section(QStringLiteral(" NEWREMARKS:"), 0, 0);
    }
};

// Each save changes the patient and the header; every way the header is
// drawn again afterwards (a tab clicked, a dialog opened and closed, the
// next save) draws that same patient, and a workspace opened afresh shows
// what was stored.
TEST_F(WorkspacePatientTest, EverySaveStaysInTheHeaderThroughEveryRedraw)
{
    struct Save
    {
        const char *name;
        std::function<void(frmFinal &)> act;
    };
    const Save saves[] = {
        {"New Diet, CLEAR LIQUIDS", [&](frmFinal &w) { postDiet(w, QStringLiteral("CLEAR")); }},
        {"the second attending doctor",
         [&](frmFinal &w) {
             script.onModal(QStringLiteral("frmDoctors"), [this](QDialog &form) {
                 auto &doctors = static_cast<frmDoctors &>(form);
                 doctors.txtDoctor[1]->setText(QStringLiteral("D0105"));
                 script.answer(ui::vbOK);
                 doctors.cmdOption[0]->click();
             });
             QTest::keyClick(&w, Qt::Key_F12);
         }},
        {"height and weight",
         [&](frmFinal &w) {
             script.onModal(QStringLiteral("frmHtWt"), [this](QDialog &form) {
                 auto &entry = static_cast<frmHtWt &>(form);
                 entry.txtHeight[1]->setText(QStringLiteral("156"));
                 entry.txtHeight[0]->setText(QStringLiteral("88.5"));
                 script.answer(ui::vbOK);
                 entry.cmdOption[0]->click();
             });
             w.ctrMenu1->cmdMenu_Click(7);
         }},
        {"the precautions",
         [&](frmFinal &w) {
             script.onModal(QStringLiteral("frmPrecautions"), [this](QDialog &form) {
                 auto *edit = form.findChild<QPushButton *>(QStringLiteral("cmdBtn(1)"));
                 ASSERT_NE(edit, nullptr);
                 edit->click();
                 auto *text = form.findChild<QPlainTextEdit *>(QStringLiteral("txtPrecautions"));
                 ASSERT_NE(text, nullptr);
                 text->setPlainText(QStringLiteral("CONTACT PRECAUTION: GOWN AND GLOVES"));
                 script.answer(ui::vbYes);
                 script.answer(ui::vbOK);
                 edit->click();
             });
             ASSERT_FALSE(w.cmdPrecautions->isHidden());
             w.cmdPrecautions->click();
         }},
    };
    struct Redraw
    {
        const char *name;
        std::function<void(frmFinal &)> act;
    };
    const Redraw redraws[] = {
        {"the Patient Profile tab clicked", [](frmFinal &w) { clickTab(w, frmFinal::TabProfile); }},
        {"the Send Requests tab clicked", [](frmFinal &w) { clickTab(w, frmFinal::TabSendRequests); }},
        {"the doctors' dialog closed unsaved (\"...\")",
         [&](frmFinal &w) {
             script.onModal(QStringLiteral("frmDoctors"), [](QDialog &form) { form.close(); });
             w.cmdShowdoctor->click();
         }},
        {"the weight and height closed unsaved",
         [&](frmFinal &w) {
             script.onModal(QStringLiteral("frmHtWt"), [](QDialog &form) { form.close(); });
             w.ctrMenu1->cmdMenu_Click(7);
         }},
        {"New Diet closed unposted",
         [&](frmFinal &w) {
             script.onModal(QStringLiteral("frmPostDiet"), [](QDialog &form) {
                 // It starts from the diet posted, as on file.
                 EXPECT_EQ(static_cast<frmPostDiet &>(form).txtOldDiet->text(), QStringLiteral("CLEAR LIQUIDS"));
                 form.close();
             });
             w.ctrMenu1->cmdMenu_Click(11);
         }},
        {"back to the workspace", [](frmFinal &w) { w.Form_Activate(); }},
        {"the minute's tick", [](frmFinal &w) { minuteTick(w); }},
    };

    QStringList afterSaves;
    inWorkspace([&](frmFinal &w) {
        const QStringList opened = header(w);
        ASSERT_EQ(opened.first(), QStringLiteral("REGULAR DIET"));
        QStringList expected = opened;
        for (const Save &save : saves) {
            SCOPED_TRACE(save.name);
            script.clearShown();
            save.act(w);
            ASSERT_TRUE(script.shown().size() >= 1) << "the save was not told";
            // What the save changed is in the header and in the patient.
            const QStringList now = header(w);
            EXPECT_NE(now, expected) << "the save changed nothing shown";
            EXPECT_EQ(patientOf(w), boxes(w));
            expected = now;
            for (const Redraw &redraw : redraws) {
                SCOPED_TRACE(redraw.name);
                if (QByteArray(redraw.name).startsWith("New Diet") && expected.first() != QLatin1String("CLEAR LIQUIDS"))
                    continue;
                redraw.act(w);
                EXPECT_EQ(header(w), expected);
                EXPECT_EQ(patientOf(w), boxes(w));
            }
        }
        EXPECT_EQ(expected.mid(0, 1), QStringList{QStringLiteral("CLEAR LIQUIDS")});
        EXPECT_EQ(expected.mid(4, 2), (QStringList{QStringLiteral("156"), QStringLiteral("88.5")}));
        EXPECT_NE(expected.at(3), opened.at(3));
        EXPECT_EQ(expected.at(8), QStringLiteral("precautions"));
        afterSaves = expected;
    });
    // Opened again, the workspace reads the same from the database.
    inWorkspace([&](frmFinal &w) { EXPECT_EQ(header(w), afterSaves); });
}

// The next order's old diet, and its log line's OLDDIET, are the diet on
// file: the one she posted, or another station's posted since her opening.
TEST_F(WorkspacePatientTest, TheNextOrderStartsFromTheDietOnFile)
{
    inWorkspace([&](frmFinal &w) {
        postDiet(w, QStringLiteral("CLEAR"));
        EXPECT_EQ(logged(), QStringLiteral("OLDDIET:REGULAR DIET NEWDIET:CLEAR LIQUIDS"));
        clickTab(w, frmFinal::TabProfile);
        clickTab(w, frmFinal::TabSendRequests);

        QString oldShown;
        postDiet(w, QStringLiteral("SOFT"), [&](frmPostDiet &diet) { oldShown = diet.txtOldDiet->text(); });
        EXPECT_EQ(oldShown, QStringLiteral("CLEAR LIQUIDS"));
        EXPECT_EQ(logged(), QStringLiteral("OLDDIET:CLEAR LIQUIDS NEWDIET:SOFT DIET"));
        EXPECT_EQ(w.txtAdiet->text(), QStringLiteral("SOFT DIET"));

        // Another station puts the patient on NPO while her workspace shows
        // SOFT DIET: her order starts from NPO, and so does its log line.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'D06' WHERE IDNum = ?"), {kPatient});
        postDiet(w, QStringLiteral("HIGH"), [&](frmPostDiet &diet) { oldShown = diet.txtOldDiet->text(); });
        EXPECT_EQ(oldShown, QStringLiteral("NOTHING PER ORAL (NPO)"));
        EXPECT_EQ(logged(), QStringLiteral("OLDDIET:NOTHING PER ORAL (NPO) NEWDIET:HIGH PROTEIN DIET"));
        EXPECT_EQ(w.txtAdiet->text(), QStringLiteral("HIGH PROTEIN DIET"));
        EXPECT_EQ(modStart::PatientDietID, QStringLiteral("D08"));
    });
}

// Another station posts a diet order between her opening of New Diet and
// her Save: hers is refused inside its transaction, nothing stored or
// logged, she is told, her choice stays on the screen; Save again without
// looking is refused again; "Show what is stored now" brings the other
// station's diet as the old one, and her next choice is posted over it.
TEST_F(WorkspacePatientTest, AnotherStationsDietOrderSinceHerOpeningRefusesHerSave)
{
    const auto orders = [this] {
        return db.rows(QStringLiteral("STATION..tbNurseDietOrder"), QStringLiteral("IDNum = ?"), {kPatient}).recordCount();
    };
    const auto dietOnFile = [this] {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {kPatient})
            .text(QStringLiteral("DietID"));
    };
    const QString changed = QStringLiteral("The patient's diet was changed at another station since this window read it");
    inWorkspace([&](frmFinal &w) {
        const int ordersBefore = orders();
        script.onModal(QStringLiteral("frmPostDiet"), [&](QDialog &form) {
            auto &diet = static_cast<frmPostDiet &>(form);
            EXPECT_EQ(diet.txtOldDiet->text(), QStringLiteral("REGULAR DIET"));
            script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
                QTest::keyClick(static_cast<frmCodeSearch &>(list).txtSearch, Qt::Key_Return);
            });
            diet.txtNewDiet->setFocus();
            QTest::keyClicks(diet.txtNewDiet, QStringLiteral("CLEAR"));
            QTest::keyClick(diet.txtNewDiet, Qt::Key_Return);
            diet.chkExtraMeal->setChecked(true);

            // The other station puts the patient on NPO.
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'D06', DietRemarks = 'FOR SURGERY' "
                                   "WHERE IDNum = ?"),
                    {kPatient});
            script.clearShown();
            script.answer(ui::vbNo);
            diet.Command1[0]->click();
            ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
            EXPECT_TRUE(script.messages().first().startsWith(changed)) << script.messages().first().toStdString();
            EXPECT_TRUE(script.messages().first().contains(QLatin1String("Nothing was saved")));
            EXPECT_TRUE(ui::isLoaded<frmPostDiet>());
            EXPECT_EQ(diet.txtNewDiet->text(), QStringLiteral("CLEAR LIQUIDS"));
            EXPECT_EQ(diet.txtDietCode->text(), QStringLiteral("D05"));
            EXPECT_TRUE(diet.chkExtraMeal->isChecked());
            EXPECT_EQ(orders(), ordersBefore);
            EXPECT_EQ(dietOnFile(), QStringLiteral("D06"));
            EXPECT_EQ(stationLog(kPatient), QStringList());

            // Again without looking: refused again; Yes shows what is stored.
            script.clearShown();
            script.answer(ui::vbYes);
            diet.Command1[0]->click();
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(script.messages().first().startsWith(changed));
            EXPECT_EQ(orders(), ordersBefore);
            EXPECT_EQ(diet.txtOldDiet->text(), QStringLiteral("NOTHING PER ORAL (NPO)"));
            EXPECT_EQ(diet.txtRemarks->toPlainText(), QStringLiteral("FOR SURGERY"));
            EXPECT_EQ(diet.txtNewDiet->text(), QString());

            // Her choice again, over the diet she now sees: posted.
            script.clearShown();
            script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
                QTest::keyClick(static_cast<frmCodeSearch &>(list).txtSearch, Qt::Key_Return);
            });
            diet.txtNewDiet->setFocus();
            QTest::keyClicks(diet.txtNewDiet, QStringLiteral("SOFT"));
            QTest::keyClick(diet.txtNewDiet, Qt::Key_Return);
            script.answer(ui::vbOK);
            diet.Command1[0]->click();
            EXPECT_EQ(script.messages().last(), kDietSaved);
        });
        w.ctrMenu1->cmdMenu_Click(11);
        EXPECT_EQ(orders(), ordersBefore + 1);
        EXPECT_EQ(dietOnFile(), QStringLiteral("D02"));
        EXPECT_EQ(logged(), QStringLiteral("OLDDIET:NOTHING PER ORAL (NPO) NEWDIET:SOFT DIET"));
        EXPECT_EQ(w.txtAdiet->text(), QStringLiteral("SOFT DIET"));
        EXPECT_EQ(w.patient().Diet, QStringLiteral("SOFT DIET"));
    });
}

// Another station discharges the patient, moves her to another room, orders
// her diet, measures her or changes her doctors while her workspace is open
// (a long shift): the next minute's tick puts it in the patient and the
// header and tells her once, in one box; the windows opened after take the
// patient as it stands on file.
TEST_F(WorkspacePatientTest, ChangesMadeElsewhereAreToldOnceAtTheNextMinutesTick)
{
    struct Change
    {
        int field; // the header's field that changes
        QString shown;
    };
    struct Case
    {
        const char *name;
        QStringList updates; // another station's statements, each of the admission
        QStringList told;    // what she is told, "%1" her name, one line each
        QList<Change> changes;
        QString roomClass = {}; // the class charges are priced at after, where the room changed
    };
    const Case cases[] = {
        {"discharged", {QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-12 09:30:00' WHERE IDNum = ?")},
         {QStringLiteral("%1 was discharged at another station on 12/12/2026 09:30:00 AM.")},
         {{7, QStringLiteral("12/12/2026 09:30:00 AM")}}},
        {"moved", {QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '410' WHERE IDNum = ?")},
         {QStringLiteral("%1 was moved to room 410 at another station.")}, {{6, QStringLiteral("410")}}, QStringLiteral("C")},
        {"diet ordered", {QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'D02' WHERE IDNum = ?")},
         {QStringLiteral("%1's diet was changed to SOFT DIET at another station.")}, {{0, QStringLiteral("SOFT DIET")}}},
        {"measured", {QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = 171, Weight = 70.5 WHERE IDNum = ?")},
         {QStringLiteral("%1's height and weight were changed to 171 cm. and 70.5 kg. at another station.")},
         {{4, QStringLiteral("171")}, {5, QStringLiteral("70.5")}}},
        {"doctor changed", {QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr1 = 'D0102' WHERE IDNum = ?")},
         {QStringLiteral("%1's doctors were changed at another station.")}, {{2, QStringLiteral("BRANDT, OLIVER KEITH")}}},
        {"moved and diet ordered",
         {QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '410' WHERE IDNum = ?"),
          QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'D02' WHERE IDNum = ?")},
         {QStringLiteral("%1 was moved to room 410 at another station."),
          QStringLiteral("%1's diet was changed to SOFT DIET at another station.")},
         {{0, QStringLiteral("SOFT DIET")}, {6, QStringLiteral("410")}}},
    };
    const db::Recordset admission = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {kPatient});
    const db::Recordset ward = db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {kPatient});
    const db::Recordset history =
        db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), QStringLiteral("IDNum = ?"), {kPatient});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, RoomID = '409', AttendingDr1 = ? WHERE IDNum = ?"),
                {admission.field(QStringLiteral("AttendingDr1")), kPatient});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = ? WHERE IDNum = ?"),
                {ward.field(QStringLiteral("DietID")), kPatient});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = ?, Weight = ? WHERE IDNum = ?"),
                {history.field(QStringLiteral("Height")), history.field(QStringLiteral("Weight")), kPatient});
        inWorkspace([&](frmFinal &w) {
            const QStringList opened = header(w);
            script.clearShown();
            minuteTick(w);
            EXPECT_TRUE(script.messages().isEmpty()) << "told with nothing new";

            for (const QString &update : c.updates)
                db.exec(update, {kPatient});
            script.answer(ui::vbOK);
            minuteTick(w);
            QStringList told;
            for (const QString &line : c.told)
                told << line.arg(w.patient().DisplayName());
            EXPECT_EQ(script.messages(), QStringList{told.join(QStringLiteral("\r\n"))});
            QStringList expected = opened;
            for (const Change &change : c.changes)
                expected[change.field] = change.shown;
            EXPECT_EQ(header(w), expected);
            EXPECT_EQ(patientOf(w), boxes(w));
            if (!c.roomClass.isEmpty())
                EXPECT_EQ(w.patient().RoomClassID, c.roomClass);

            // Told once; the tabs drawn again keep it.
            script.clearShown();
            minuteTick(w);
            clickTab(w, frmFinal::TabProfile);
            clickTab(w, frmFinal::TabSendRequests);
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
            EXPECT_EQ(header(w), expected);
        });
    }
}

// After the discharge order Clinical Assessment is refused: while the
// patient is in the ward the refusal names the order; once the banner read
// found her discharged elsewhere, it names the discharge.
TEST_F(WorkspacePatientTest, ARefusalAfterTheDischargeNamesTheDischarge)
{
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{QStringLiteral("IDNum"), kPatient}, {QStringLiteral("RecordStatus"), QStringLiteral("F")},
                          {QStringLiteral("NoticeDate"), QStringLiteral("2026-12-12 09:30:00")}});
    setting(QStringLiteral("NoChargesAfterDOrder"), QStringLiteral("1"));
    inWorkspace([&](frmFinal &w) {
        script.clearShown();
        script.answer(ui::vbOK);
        w.ctrMenu1->cmdMenu_Click(10);
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, discharge order was already sent for this patient.")});

        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-12 09:45:00' WHERE IDNum = ?"),
                {kPatient});
        script.answer(ui::vbOK);
        minuteTick(w);
        script.clearShown();
        script.answer(ui::vbOK);
        w.ctrMenu1->cmdMenu_Click(10);
        EXPECT_EQ(script.messages(),
                  QStringList{w.patient().DisplayName() + QStringLiteral(" was discharged on 12/12/2026 09:45:00 AM.")});
        EXPECT_EQ(script.shown().last().icon, ui::vbCritical);
    });
}

// One nurse alone at one computer: the Patient Profile tab read, she
// corrects the admitting diagnosis from the side menu ("Adm. Diagnosis"),
// then ticks an allergy on the profile read before. Her own correction is
// no other station's: the profile saves, and both stand.
TEST_F(WorkspacePatientTest, HerOwnDiagnosisCorrectionDoesNotRefuseTheProfileReadBefore)
{
    const QString corrected = QStringLiteral("RENAL CALCULUS, LEFT URETER");
    inWorkspace([&](frmFinal &w) {
        clickTab(w, frmFinal::TabProfile);
        w.profileTab->cmdUpdate->click();
        script.onModal(QStringLiteral("frmCheckData"), [&](QDialog &form) {
            auto &data = static_cast<frmCheckData &>(form);
            data.txtEntry[0]->setPlainText(corrected);
            data.cmdOption[0]->click();
        });
        // As the side menu's "Adm. Diagnosis" opens it for her.
        frmCheckData::open({QStringLiteral("10457"), {}, {}});
        ui::unload<frmCheckData>();
        w.profileTab->chkAllergy[1]->click(); // Eggs
        script.clearShown();
        script.answer(ui::vbOK);
        w.profileTab->cmdSaveprofile->click();
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Patient profile successfully updated.")});
        w.profileTab->leaveGuard->markClean();
    });
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), QStringLiteral("IDNum = ?"), {kPatient})
                  .text(QStringLiteral("ADMDiagnosis")),
              corrected);
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbMasterAllergies"), QStringLiteral("HospNum = ?"), {kHospNum})
                  .text(QStringLiteral("AllergyID1")),
              QStringLiteral("F2"));
}

} // namespace
