// The patient's doctors: the slots loaded from the admission and the
// hospital's loading procedure, the layouts of each hospital and mode, the
// save through each version of the hospital's update procedure with its
// station-log line, and the discharge-order notice sent to one doctor by SMS.

#include "workspace/WardOrdersFixture.h"

#include "components/frmCodeSearch.h"
#include "discharge/frmHBPSCaseRate.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "platform/ui/SaveOutcome.h"
#include "records/frmDoctors.h"
#include "startup/modStartErrors.h"
#include "support/CutText.h"
#include "support/FaultAfterCommit.h"
#include "support/FaultAtStatement.h"
#include "support/OpeningFaults.h"
#include "support/SaveFaults.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kPatient = QStringLiteral("2610424");
const QString kHospNum = QStringLiteral("00383957");
const QString kUpdate = QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors");
const QString kSaved = QStringLiteral("Successfully updated patient's doctors.");

/// Where the shipped procedure keeps each slot of the dialog.
QString admissionColumn(int slot)
{
    if (slot <= 4)
        return QStringLiteral("AttendingDr%1").arg(slot + 1);
    if (slot == 5)
        return QStringLiteral("AdmittingDr");
    if (slot == 6)
        return QStringLiteral("ReferringDr");
    return QStringLiteral("AttendingDr%1").arg(slot - 1);
}

/// An older version of the update procedure that takes `parameters`
/// arguments and writes the slots it has arguments for, keeping the others.
QString olderUpdateProcedure(int parameters)
{
    QStringList sets;
    for (int argument = 2; argument <= parameters; ++argument)
        sets << QStringLiteral("\"%1\" = coalesce(nullif(?%2, ''), \"%1\")").arg(admissionColumn(argument - 2)).arg(argument);
    return QStringLiteral("UPDATE \"PATIENT_DATA.tbPatient\" SET %1 WHERE \"IDNum\" = ?1").arg(sets.join(QStringLiteral(", ")));
}

class DoctorsTest : public WardOrdersTest
{
protected:
    DoctorsTest()
    {
        // A doctor whose code and name carry an apostrophe, as the lookup
        // lists him.
        db.insert(QStringLiteral("BUILD_FILE..tbCoDoctor"),
                  QVariantMap{{QStringLiteral("DoctorID"), QStringLiteral("D'0113")},
                              {QStringLiteral("LastName"), QStringLiteral("O'NEILL")},
                              {QStringLiteral("FirstName"), QStringLiteral("BRIDGET")},
                              {QStringLiteral("MiddleName"), QStringLiteral("ANNE")},
                              {QStringLiteral("Cellphone"), QStringLiteral("09175550113")},
                              {QStringLiteral("Status"), QStringLiteral("A")}});
        if (!modStart::PatientSearch->ValidateAdmission(kPatient))
            ADD_FAILURE() << "no admission " << kPatient.toStdString();
    }
    ~DoctorsTest() override { db::unregisterStandInProcedure(kUpdate); }

    /// Shows the dialog as the workspace (or, in SMS mode, the case-rate
    /// discharge order) does; `inside` works it while it is shown.
    void showDoctors(bool smsMode, const std::function<void(frmDoctors &)> &inside)
    {
        script.onModal(QStringLiteral("frmDoctors"), [inside](QDialog &form) { inside(static_cast<frmDoctors &>(form)); });
        frmDoctors &doctors = ui::form<frmDoctors>();
        doctors.SMSMode = smsMode;
        doctors.IdNum = kPatient;
        doctors.PName = QStringLiteral("ADLER, GRACE MAE");
        ui::showModal(doctors);
    }

    /// Picks the doctor whose last name begins with `lastName` in the
    /// lookup of a slot, by Enter in its code box.
    void pickDoctor(frmDoctors &doctors, int slot, const QString &lastName)
    {
        script.onModal(QStringLiteral("frmCodeSearch"), [lastName](QDialog &form) {
            auto &list = static_cast<frmCodeSearch &>(form);
            list.txtSearch->setText(lastName);
            list.Search(lastName);
            QTest::keyClick(list.txtSearch, Qt::Key_Return);
        });
        doctors.txtDoctor[slot]->clear();
        QTest::keyClick(doctors.txtDoctor[slot], Qt::Key_Return);
    }

    QString admissionValue(const QString &column)
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {kPatient})
            .value(0, column)
            .toString();
    }

    static QStringList visibleColumns(const frmDoctors &doctors, int slot)
    {
        QStringList shown;
        const std::pair<const char *, QWidget *> columns[] = {
            {"role", doctors.lblDoctors[slot]},      {"code", doctors.txtDoctor[slot]},
            {"lookup", doctors.cmdDoc[slot]},        {"name", doctors.lblDoctorName[slot]},
            {"date", doctors.lblDateEncoded[slot]},  {"cellphone", doctors.txtCPNo[slot]},
            {"send", doctors.cmdSend[slot]},
        };
        for (const auto &[name, widget] : columns) {
            if (widget->isVisible())
                shown << QString::fromLatin1(name);
        }
        return shown;
    }
};

TEST_F(DoctorsTest, SlotsComeFromTheAdmissionAndTheLoadingProcedure)
{
    showDoctors(false, [this](frmDoctors &doctors) {
        EXPECT_EQ(doctors.lblPatient->text(), QStringLiteral(" Patient : ADLER, GRACE MAE"));
        const std::tuple<int, const char *, const char *> expected[] = {
            {0, "D0102", "BRANDT, OLIVER KEITH"},
            {1, "D0101", "ASHCROFT, MIRIAM LOUISE"},
            {2, "D0103", " CASTELLANO, RUTH ELENA"},
            {3, "", " "},
            {5, "D0101", "ASHCROFT, MIRIAM LOUISE"},
            {6, "D0111", "KOVAC, DANA LYNN"},
            {7, "D0104", "DELACROIX, SIMON PAUL"},
            {8, "", ""},
            {26, "", ""},
        };
        for (const auto &[slot, code, name] : expected) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(doctors.txtDoctor[slot]->text(), QString::fromLatin1(code));
            EXPECT_EQ(doctors.lblDoctorName[slot]->text(), QString::fromLatin1(name));
        }
        // The first attending doctor is shown, not changed here.
        EXPECT_TRUE(doctors.txtDoctor[0]->isReadOnly());
        EXPECT_FALSE(doctors.cmdDoc[0]->isEnabled());
        // A typed apostrophe never reaches a code box.
        doctors.txtDoctor[8]->setFocus();
        QTest::keyClicks(doctors.txtDoctor[8], QStringLiteral("D01'05"));
        EXPECT_EQ(doctors.txtDoctor[8]->text(), QStringLiteral("D0105"));
        EXPECT_EQ(doctors.lblDoctorName[8]->text(), QString());
        // The code typed is not saved: the dialog's closing asks.
        script.answer(ui::vbYes);
    });
}

TEST_F(DoctorsTest, OlderLoadingProceduresLeaveEverySlotAsTheAdmissionHoldsIt)
{
    // The slots show the doctors of the rows her Save writes back, read from
    // the admission itself: what she sees is what the save holds. An older
    // loading procedure that returns fewer slots, or no row, blanks none of
    // them (a blank slot saved would remove the admission's doctor).
    const QString load = QStringLiteral("STATION..Nurse_LoadPxDoctors");
    struct Case
    {
        const char *name;
        QString procedure;
    };
    const Case cases[] = {
        {"only the third to fifth attending doctors",
         QStringLiteral("SELECT 'D0105' AS ADr3Code, 'EASTWOOD, JUNE MARGARET' AS ADr3Name, '' AS ADr4Code, '' AS ADr4Name, "
                        "'' AS ADr5Code, '' AS ADr5Name WHERE ?1 = ?1")},
        {"no row for the admission", QStringLiteral("SELECT 'D0105' AS ADr3Code WHERE ?1 = ?1 AND 1 = 0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::registerStandInProcedureSql(load, c.procedure);
        showDoctors(false, [&](frmDoctors &doctors) {
            EXPECT_EQ(doctors.txtDoctor[2]->text(), QStringLiteral("D0103"));
            EXPECT_EQ(doctors.txtDoctor[7]->text(), QStringLiteral("D0104"));
            EXPECT_EQ(doctors.txtDoctor[0]->text(), QStringLiteral("D0102"));
            EXPECT_EQ(doctors.txtDoctor[6]->text(), QStringLiteral("D0111"));
        });
    }
    db::unregisterStandInProcedure(load);
}

TEST_F(DoctorsTest, EachHospitalAndModeShowsItsColumnsCaptionsAndSlots)
{
    struct Case
    {
        const char *name;
        QString client;
        bool addAttending;
        bool smsMode;
        QStringList columns;   // of slot 1
        bool referringShown;   // slot 6
        bool lastSlotsShown;   // slots 17 to 26
        QString caption1, caption12, caption22;
        QString date1;
    };
    const QStringList names{"role", "code", "lookup", "name"};
    const QStringList dates = names + QStringList{"date"};
    const QStringList all = dates + QStringList{"cellphone", "send"};
    const Case cases[] = {
        {"maintenance", QStringLiteral("SRGH"), false, false, names, true, false, "Attending Dr.2", "Attending Dr.11",
         "Attending Dr.16", "Date Encoded"},
        {"referral dates at BELQ", QStringLiteral("BELQ"), false, false, dates, true, false, "Attending Dr.2",
         "Attending Dr.11", "Attending Dr.16", "11/21/2026"},
        {"referrals at ZORV", QStringLiteral("ZORV"), false, false, dates, false, false, "Referral 1", "Referral 10",
         "Attending Dr.16", "11/21/2026"},
        {"referring doctors at TARVOD", QStringLiteral("TARVOD"), false, false, dates, false, false, "Attending Dr.2",
         "Referring Dr1", "Attending Dr.16", "11/21/2026"},
        {"ten referring doctors, tall", QStringLiteral("SRGH"), true, false, names, false, true, "Attending Dr.2",
         "Referring Dr1", "Referring Dr6", "Date Encoded"},
        {"ten referring doctors with referral dates, tall", QStringLiteral("BELQ"), true, false, dates, false, true,
         "Attending Dr.2", "Referring Dr1", "Referring Dr6", "11/21/2026"},
        {"SMS notice", QStringLiteral("SRGH"), false, true, all, true, false, "Attending Dr.2", "Attending Dr.11",
         "Attending Dr.16", "Date Encoded"},
        {"SMS notice with ten referring doctors keeps the standard height", QStringLiteral("SRGH"), true, true, all, false,
         false, "Attending Dr.2", "Referring Dr1", "Referring Dr6", "Date Encoded"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::ClientName = c.client;
        setting(QStringLiteral("NurseAddAttDr"), c.addAttending ? QStringLiteral("1") : QStringLiteral("0"));
        showDoctors(c.smsMode, [&](frmDoctors &doctors) {
            EXPECT_EQ(visibleColumns(doctors, 1), c.columns);
            EXPECT_EQ(doctors.lblDoctors[6]->isVisible(), c.referringShown);
            EXPECT_EQ(doctors.txtDoctor[6]->text(), QStringLiteral("D0111"));
            EXPECT_EQ(doctors.txtDoctor[17]->isVisible(), c.lastSlotsShown);
            EXPECT_EQ(doctors.txtDoctor[26]->isVisible(), c.lastSlotsShown);
            EXPECT_TRUE(doctors.txtDoctor[16]->isVisible());
            EXPECT_EQ(doctors.lblDoctors[1]->text(), c.caption1);
            EXPECT_EQ(doctors.lblDoctors[12]->text(), c.caption12);
            EXPECT_EQ(doctors.lblDoctors[22]->text(), c.caption22);
            EXPECT_EQ(doctors.lblDateEncoded[1]->text(), c.date1);
            EXPECT_EQ(doctors.cmdOption[2]->isVisible(), c.smsMode);

            // Every slot, caption and button on a laptop's screen, under the
            // title bar the window manager adds.
            EXPECT_EQ(testsupport::cutTextsOnALaptop(doctors), QStringList{});
            const int titleBar = 30;
            EXPECT_LE(doctors.width(), testsupport::laptopScreen.width());
            EXPECT_LE(doctors.height() + titleBar, testsupport::laptopScreen.height());
            for (const QPushButton *button : doctors.cmdOption) {
                if (button->isVisible()) {
                    EXPECT_TRUE(doctors.rect().contains(QRect(button->mapTo(&doctors, QPoint(0, 0)), button->size())))
                        << button->text().toStdString();
                }
            }
        });
    }
}

TEST_F(DoctorsTest, SaveSendsTheSlotsEachProcedureVersionTakesAndLogsThemAll)
{
    struct Case
    {
        const char *name;
        int parameters; // 0: the procedure the hospital ships, with all 28
        QStringList written;
        QStringList kept;
    };
    const Case cases[] = {
        {"older procedure of 11", 11, {"AttendingDr4"}, {"AttendingDr9", "AttendingDr15", "AttendingDr25"}},
        {"17 parameters still take 11", 17, {"AttendingDr4"}, {"AttendingDr9", "AttendingDr15", "AttendingDr25"}},
        {"18 parameters take the first seventeen slots", 18, {"AttendingDr4", "AttendingDr9", "AttendingDr15"},
         {"AttendingDr25"}},
        {"28 parameters take every slot", 0, {"AttendingDr4", "AttendingDr9", "AttendingDr15", "AttendingDr25"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr4 = NULL, AttendingDr9 = NULL, "
                               "AttendingDr15 = NULL, AttendingDr25 = NULL WHERE IDNum = ?"),
                {kPatient});
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        db::unregisterStandInProcedure(kUpdate);
        if (c.parameters > 0)
            db::registerStandInProcedureSql(kUpdate, olderUpdateProcedure(c.parameters));
        setting(QStringLiteral("NurseAddAttDr"), QStringLiteral("1"));

        showDoctors(false, [&](frmDoctors &doctors) {
            // Slot 3 (attending doctor 4) by the lookup: the doctor with the
            // apostrophe; the others typed.
            pickDoctor(doctors, 3, QStringLiteral("O'NE"));
            EXPECT_EQ(doctors.txtDoctor[3]->text(), QStringLiteral("D'0113"));
            EXPECT_EQ(doctors.lblDoctorName[3]->text(), QStringLiteral("O'NEILL, BRIDGET ANNE"));
            doctors.txtDoctor[10]->setText(QStringLiteral("D0105"));
            doctors.txtDoctor[16]->setText(QStringLiteral("D0106"));
            doctors.txtDoctor[26]->setText(QStringLiteral("D0107"));
            script.answer(ui::vbOK);
            doctors.cmdOption[0]->click();
            EXPECT_FALSE(doctors.isVisible());
        });
        EXPECT_EQ(script.shown().last().text, kSaved);
        const QMap<QString, QString> typed{{QStringLiteral("AttendingDr4"), QStringLiteral("D'0113")},
                                           {QStringLiteral("AttendingDr9"), QStringLiteral("D0105")},
                                           {QStringLiteral("AttendingDr15"), QStringLiteral("D0106")},
                                           {QStringLiteral("AttendingDr25"), QStringLiteral("D0107")}};
        for (const QString &column : c.written)
            EXPECT_EQ(admissionValue(column), typed[column]) << column.toStdString();
        for (const QString &column : c.kept)
            EXPECT_EQ(admissionValue(column), QString()) << column.toStdString();
        EXPECT_EQ(admissionValue(QStringLiteral("AttendingDr1")), QStringLiteral("D0102"));
        EXPECT_EQ(admissionValue(QStringLiteral("ReferringDr")), QStringLiteral("D0111"));
        // The log names all 27 slots, whatever the procedure took.
        EXPECT_EQ(stationLog(kPatient),
                  QStringList{QStringLiteral("D0102,D0101,D0103,D'0113,,D0101,D0111,D0104,,,D0105,,,,,,D0106,,,,,,,,,,D0107 - DOCTORS")});
        const db::Recordset log = db.rows(QStringLiteral("STATION..tbStationLogs"));
        EXPECT_EQ(log.value(0, QStringLiteral("UserID")).toString(), QStringLiteral("10457"));
        EXPECT_EQ(log.value(0, QStringLiteral("StationID")).toString(), QStringLiteral("4SW"));
    }
    // The shipped procedure dates a doctor newly placed in a slot.
    EXPECT_FALSE(db.rows(QStringLiteral("STATION..TBUPDATEDRLOGS"), QStringLiteral("IDNUM = ?"), {kPatient})
                     .value(0, QStringLiteral("DR4"))
                     .isNull());
}

TEST_F(DoctorsTest, AbandonedValidationWritesNothingAndKeepsTheNursesEdits)
{
    validatingNurse.clear();
    showDoctors(false, [&](frmDoctors &doctors) {
        doctors.txtDoctor[8]->setText(QStringLiteral("D0105"));
        doctors.cmdOption[0]->click();
        EXPECT_TRUE(doctors.isVisible());
        EXPECT_EQ(doctors.txtDoctor[8]->text(), QStringLiteral("D0105"));

        // Once a nurse is validated, what she typed is saved.
        validatingNurse = QStringLiteral("10457");
        script.answer(ui::vbOK);
        doctors.cmdOption[0]->click();
    });
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(script.messages(), QStringList{kSaved}); // the abandoned save says nothing
    EXPECT_EQ(admissionValue(QStringLiteral("AttendingDr7")), QStringLiteral("D0105"));
    EXPECT_EQ(stationLog(kPatient).size(), 1);
}

TEST_F(DoctorsTest, FailingLogWritesNoDoctorAndKeepsTheDialogOpen)
{
    // The failure reaches the program's error boundary, which shows it.
    modStart::InstallErrorReporter();
    db::registerStandInProcedure(
        QStringLiteral("STATION..sp_Save_Station_Logs"),
        [](db::StandInSession &, const QVariantList &) -> db::Recordset { throw db::DbError(QStringLiteral("Log is full")); }, 4);
    showDoctors(false, [&](frmDoctors &doctors) {
        doctors.txtDoctor[8]->setText(QStringLiteral("D0105"));
        script.answer(ui::vbOK);
        doctors.cmdOption[0]->click();
        EXPECT_TRUE(doctors.isVisible());
        EXPECT_TRUE(script.messages().last().startsWith(QStringLiteral("Log is full")));
        // The nurse's codes are still hers, not saved: closing asks.
        script.answer(ui::vbYes);
    });
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Save_Station_Logs"));
    EXPECT_EQ(script.messages().last(), QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
    EXPECT_FALSE(script.messages().contains(kSaved));
    EXPECT_EQ(admissionValue(QStringLiteral("AttendingDr7")), QString());
}

// The doctors saved while the database fails under them: each case opens the
// dialog as the workspace does, types a doctor into a slot and saves; the
// slots and their log line are stored once, or nothing is and the dialog
// stays open with the code typed.
TEST_F(DoctorsTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    // Faults reach the program's error boundary, which tells them.
    modStart::InstallErrorReporter();
    frmDoctors *form = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Doctors");
    kind.inWindow = testsupport::opensEachTime<frmDoctors>(script, form, [](frmDoctors &doctors) {
        doctors.SMSMode = false;
        doctors.IdNum = kPatient;
        doctors.PName = QStringLiteral("ADLER, GRACE MAE");
    });
    const auto open = [&] { return form && ui::isLoaded<frmDoctors>(); };
    kind.fill = [&] {
        if (open())
            form->txtDoctor[8]->setText(QStringLiteral("D0105"));
    };
    kind.clickSave = [&] {
        if (open())
            form->cmdOption[0]->click();
    };
    kind.written = [&] { return int(stationLog(kPatient).size()); };
    kind.typingKept = [&] { return open() && form->txtDoctor[8]->text() == QLatin1String("D0105"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The doctors kept and the admission not read again after them: told saved
// in the error boundary's words, and the dialog closes with the doctors
// stored once.
TEST_F(DoctorsTest, AKeptSaveWhoseAdmissionCannotBeReadAgainIsToldAsSaved)
{
    modStart::InstallErrorReporter();
    showDoctors(false, [&](frmDoctors &doctors) {
        doctors.txtDoctor[8]->setText(QStringLiteral("D0105"));
        script.answer(ui::vbOK).answer(ui::vbOK);
        testsupport::FaultAfterCommit fault(db.connection(), db::FaultKind::LockTimeout);
        doctors.cmdOption[0]->click();
        EXPECT_FALSE(fault.faulted().isEmpty());
    });
    EXPECT_EQ(script.messages(), (QStringList{kSaved, ui::savedButNotReadText()}));
    EXPECT_FALSE(ui::isLoaded<frmDoctors>());
    EXPECT_EQ(admissionValue(QStringLiteral("AttendingDr7")), QStringLiteral("D0105"));
    EXPECT_EQ(stationLog(kPatient).size(), 1);
}

// The doctors' list is read whole or it does not save: Save sends every
// slot back. A list whose loading procedure did not answer tells the fault
// and that it cannot be saved, and keeps Save shut; the admission's doctors
// stay as stored. Shown again once the database answers, it saves.
TEST_F(DoctorsTest, AListNotReadWholeKeepsSaveShutAndItsDoctorsStored)
{
    modStart::InstallErrorReporter();
    // The boxes the fault brings are answered as Enter answers them.
    script.answerAsNurse({});
    ASSERT_EQ(admissionValue(QStringLiteral("AttendingDr6")), QStringLiteral("D0104"));
    {
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("AS \"ADr3Code\""), db::FaultKind::LockTimeout);
        showDoctors(false, [&](frmDoctors &doctors) {
            EXPECT_EQ(fault.met(), 1);
            EXPECT_TRUE(doctors.txtDoctor[7]->text().isEmpty());
            EXPECT_FALSE(doctors.cmdOption[0]->isEnabled());
            doctors.cmdOption[0]->click();
            // Save reached without its button refuses before the signature,
            // and the list stays open.
            doctors.cmdOption_Click(0);
            EXPECT_TRUE(doctors.isVisible());
        });
    }
    const QStringList told = script.messages();
    ASSERT_EQ(told.size(), 3);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The database is busy"))) << told[0].toStdString();
    EXPECT_EQ(told[1], ui::notReadWholeText());
    EXPECT_EQ(told[2], ui::notReadWholeText());
    EXPECT_EQ(admissionValue(QStringLiteral("AttendingDr6")), QStringLiteral("D0104"));
    EXPECT_TRUE(stationLog(kPatient).isEmpty());

    script.clearShown();
    showDoctors(false, [&](frmDoctors &doctors) {
        EXPECT_TRUE(doctors.cmdOption[0]->isEnabled());
        EXPECT_EQ(doctors.txtDoctor[7]->text(), QStringLiteral("D0104"));
        doctors.txtDoctor[8]->setText(QStringLiteral("D0105"));
        script.answer(ui::vbOK);
        doctors.cmdOption[0]->click();
    });
    EXPECT_EQ(script.messages(), QStringList{kSaved});
    EXPECT_EQ(admissionValue(QStringLiteral("AttendingDr6")), QStringLiteral("D0104"));
    EXPECT_EQ(admissionValue(QStringLiteral("AttendingDr7")), QStringLiteral("D0105"));
}

// Every statement of the list's reading, each fault in turn, then her Save:
// no stored doctor is lost. The reading is long (a look-up per doctor): each
// kind of fault is a case of its own, so that the cases run side by side.
class DoctorsReadingFaults : public DoctorsTest, public ::testing::WithParamInterface<testsupport::SweepFault>
{
};

TEST_P(DoctorsReadingFaults, EachFaultAtEachStatementOfTheReadingLosesNoStoredDoctor)
{
    modStart::InstallErrorReporter();
    frmDoctors *open = nullptr;
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("Doctors' list");
    kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
        nurse.onModal(QStringLiteral("frmDoctors"), [&](QDialog &form) {
            open = &static_cast<frmDoctors &>(form);
            inside();
            if (ui::isLoaded<frmDoctors>()) {
                const ui::LeaveGuard::Unasked unasked;
                form.close();
            }
        });
        frmDoctors &doctors = ui::form<frmDoctors>();
        doctors.SMSMode = false;
        doctors.IdNum = kPatient;
        doctors.PName = QStringLiteral("ADLER, GRACE MAE");
        ui::showModal(doctors);
        ui::unload<frmDoctors>();
        open = nullptr;
    };
    kind.saveOpen = [&] { return open->cmdOption[0]->isEnabled(); };
    kind.clickSave = [&] { open->cmdOption[0]->click(); };
    kind.stored = [&] {
        QStringList doctors;
        for (const char *column : {"AttendingDr1", "AttendingDr2", "AttendingDr3", "AdmittingDr", "ReferringDr", "AttendingDr6"})
            doctors << QStringLiteral("%1=%2").arg(QLatin1String(column), admissionValue(QLatin1String(column)));
        return doctors;
    };
    kind.written = [&] { return int(stationLog(kPatient).size()); };
    kind.faults = {GetParam()};
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

INSTANTIATE_TEST_SUITE_P(EachKind, DoctorsReadingFaults,
                         ::testing::Values(testsupport::SweepFault::DropConnection, testsupport::SweepFault::Deadlock,
                                           testsupport::SweepFault::LockTimeout, testsupport::SweepFault::Timeout,
                                           testsupport::SweepFault::AnswerLost),
                         [](const ::testing::TestParamInfo<testsupport::SweepFault> &info) {
                             return std::string(testsupport::saveFaults_detail::faultName(info.param));
                         });

class SMSNoticeTest : public DoctorsTest
{
protected:
    db::Recordset outbox() { return db.rows(QStringLiteral("STATION..tbNurseSMSOutbox"), QStringLiteral("1 = 1 ORDER BY SMSID")); }
};

TEST_F(SMSNoticeTest, RefusalsAndAnswersThatSendNothing)
{
    struct Case
    {
        const char *name;
        int slot;
        QString cellphone; // null: as loaded
        QStringList shown;
    };
    const Case cases[] = {
        {"no doctor", 8, QStringLiteral("09175550101"), {QStringLiteral("Please enter doctor name.")}},
        {"no cellphone on file", 2, {}, {QStringLiteral("Please provide cellphone number of Dr.  CASTELLANO, RUTH ELENA.")}},
        {"ten digits", 1, QStringLiteral("0917555010"), {QStringLiteral("Invalid cellphone number for Dr. ASHCROFT, MIRIAM LOUISE.")}},
        {"twelve digits", 1, QStringLiteral("091755501011"),
         {QStringLiteral("Invalid cellphone number for Dr. ASHCROFT, MIRIAM LOUISE.")}},
        {"eleven digits and a blank", 1, QStringLiteral("09175550101 "),
         {QStringLiteral("Invalid cellphone number for Dr. ASHCROFT, MIRIAM LOUISE.")}},
        {"the nurse says no", 1, QStringLiteral("09175550101"),
         {QStringLiteral("You are about to notify Dr. ASHCROFT, MIRIAM LOUISE. Proceed? ")}},
    };
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoDoctor SET Cellphone = NULL WHERE DoctorID = 'D0103'"));
    showDoctors(true, [&](frmDoctors &doctors) {
        EXPECT_EQ(doctors.txtCPNo[0]->text(), QStringLiteral("09175550102"));
        EXPECT_EQ(doctors.txtCPNo[2]->text(), QString());
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            script.clearShown();
            if (!c.cellphone.isNull())
                doctors.txtCPNo[c.slot]->setText(c.cellphone);
            script.answer(c.shown.first().startsWith(QStringLiteral("You are")) ? ui::vbNo : ui::vbOK);
            doctors.cmdSend[c.slot]->click();
            EXPECT_EQ(script.messages(), c.shown);
        }
    });
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(outbox().recordCount(), 0);
}

TEST_F(SMSNoticeTest, NoticeIsQueuedOnlyForTheNurseValidatedForIt)
{
    validatingNurse.clear();
    showDoctors(true, [&](frmDoctors &doctors) {
        pickDoctor(doctors, 8, QStringLiteral("O'NE"));
        doctors.txtCPNo[8]->setText(QStringLiteral("0917555011 "));
        script.answer(ui::vbYes);
        doctors.cmdSend[8]->click();
        EXPECT_EQ(outbox().recordCount(), 0);

        validatingNurse = QStringLiteral("10457");
        script.answer(ui::vbYes).answer(ui::vbOK);
        doctors.cmdSend[8]->click();
        // The number typed stays for this notice: the validation's closing
        // does not load the dialog again.
        EXPECT_EQ(doctors.txtCPNo[8]->text(), QStringLiteral("0917555011 "));
        // The doctor picked into the slot is not saved: closing asks.
        script.answer(ui::vbYes);
    });
    EXPECT_EQ(validations, 2);
    const QString ask = QStringLiteral("You are about to notify Dr. O'NEILL, BRIDGET ANNE. Proceed? ");
    EXPECT_EQ(script.messages(),
              (QStringList{ask, ask, QStringLiteral("SMS notification sent to Dr. O'NEILL, BRIDGET ANNE."),
                           QStringLiteral("You have unsaved entry.  Do you wish to exit?")}));
    const db::Recordset sent = outbox();
    ASSERT_EQ(sent.recordCount(), 1);
    EXPECT_EQ(sent.value(0, QStringLiteral("DoctorName")).toString(), QStringLiteral("O'NEILL, BRIDGET ANNE"));
    EXPECT_EQ(sent.value(0, QStringLiteral("Patient")).toString(), QStringLiteral(" Patient : ADLER, GRACE MAE"));
    EXPECT_EQ(sent.value(0, QStringLiteral("IDNum")).toString(), kPatient);
    EXPECT_EQ(sent.value(0, QStringLiteral("CellphoneNo")).toString(), QStringLiteral("0917555011"));
    EXPECT_EQ(sent.value(0, QStringLiteral("UserID")).toString(), QStringLiteral("10457"));
    EXPECT_EQ(sent.value(0, QStringLiteral("Status")).toString(), QStringLiteral("P"));
    EXPECT_TRUE(sent.value(0, QStringLiteral("Message")).toString().contains(QStringLiteral("ADLER, GRACE MAE (Adm. # 2610424)")));
}

// The discharge-order notice queued while the database fails under it: one
// notice queued, or none and the nurse told so with the notice still in the
// dialog for another Send.
TEST_F(SMSNoticeTest, EachFaultAtEachStatementIsToldAsItEndedAndQueuedOnce)
{
    modStart::InstallErrorReporter();
    showDoctors(true, [&](frmDoctors &doctors) {
        const QString cellphone = doctors.txtCPNo[0]->text();
        ASSERT_EQ(cellphone.size(), 11);
        // What the nurse was last told of the notice: until it says sent,
        // the notice is hers to send again.
        QString told;
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Discharge-order notice");
        kind.fill = [&] { doctors.txtCPNo[0]->setText(cellphone); };
        kind.clickSave = [&] {
            told.clear();
            doctors.cmdSend[0]->click();
        };
        kind.answer = [&](const ui::ShownDialog &box) {
            if (box.text.startsWith(QLatin1String("You are about to notify")))
                return int(ui::vbYes);
            told = box.text;
            return 0;
        };
        kind.written = [&] { return outbox().recordCount(); };
        kind.typingKept = [&] {
            return doctors.txtCPNo[0]->text() == cellphone && !told.startsWith(QLatin1String("SMS notification sent"));
        };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    });
}

TEST_F(SMSNoticeTest, CaseRateDischargeOrderOpensTheDoctorsForTheNotice)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        setting(QStringLiteral("NurseSMSDischargeOrder"), on ? QStringLiteral("1") : QStringLiteral("0"));
        bool smsMode = false;
        QString idNum;
        script.onModal(QStringLiteral("frmHBPSCaseRate"), [&](QDialog &form) {
            auto &order = static_cast<frmHBPSCaseRate &>(form);
            EXPECT_EQ(order.cmdSMSDoctor->isVisible(), on);
            if (!on)
                return;
            script.onModal(QStringLiteral("frmDoctors"), [&](QDialog &doctors) {
                smsMode = static_cast<frmDoctors &>(doctors).SMSMode;
                idNum = static_cast<frmDoctors &>(doctors).IdNum;
                EXPECT_EQ(static_cast<frmDoctors &>(doctors).txtCPNo[1]->text(), QStringLiteral("09175550101"));
            });
            order.cmdSMSDoctor->click();
        });
        frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
        PatientInWork patient;
        patient.IdNum = kPatient + QStringLiteral(" ");
        patient.LastName = QStringLiteral("ZIMMER");
        patient.FirstName = QStringLiteral("OTTO");
        patient.MiddleName = QStringLiteral("KARL");
        order.setPatient(patient);
        ui::showModal(order);
        EXPECT_EQ(smsMode, on);
        EXPECT_EQ(idNum, on ? kPatient : QString());
    }
}

} // namespace

namespace {

// A code typed without Enter is looked up at Save as Enter would: a doctor's
// own code takes his name and is stored; a code no doctor has opens the
// list from what it begins, and with none chosen Save is refused naming
// the box, nothing stored.
TEST_F(DoctorsTest, ACodeTypedWithoutEnterIsLookedUpAtSaveAndAnUnknownOneRefused)
{
    QString nameShown, refusedBox;
    showDoctors(false, [&](frmDoctors &doctors) {
        doctors.txtDoctor[8]->setFocus();
        QTest::keyClicks(doctors.txtDoctor[8], QStringLiteral("D9999"));
        refusedBox = doctors.lblDoctors[8]->text().trimmed();
        script.onModal(QStringLiteral("frmCodeSearch")); // the list shows nobody: she closes it
        script.answer(ui::vbOK);
        doctors.cmdOption[0]->click();
        EXPECT_TRUE(doctors.isVisible());
        EXPECT_EQ(doctors.txtDoctor[8]->text(), QStringLiteral("D9999"));

        doctors.txtDoctor[8]->selectAll();
        QTest::keyClicks(doctors.txtDoctor[8], QStringLiteral("D0105"));
        script.answer(ui::vbOK);
        doctors.cmdOption[0]->click();
        nameShown = doctors.lblDoctorName[8]->text();
    });
    ASSERT_FALSE(refusedBox.isEmpty());
    ASSERT_EQ(script.messages().size(), 2) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(script.messages().at(0), QStringLiteral("No doctor has the code D9999 typed in %1. Please choose the "
                                                      "doctor with Enter or the search button.")
                                           .arg(refusedBox));
    EXPECT_EQ(script.messages().at(1), kSaved);
    EXPECT_EQ(nameShown, QStringLiteral("EASTWOOD, JUNE MARGARET"));
    EXPECT_EQ(admissionValue(QStringLiteral("AttendingDr7")), QStringLiteral("D0105"));
    EXPECT_EQ(validations, 1) << "the refused save asks no signature";
}

} // namespace
