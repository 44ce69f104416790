// The demo hospitals as a new nurse meets them: the README's table ("What to
// try on the demo") followed top to bottom, one test per demo hospital on one
// database, so that a row which changes the demo's rows (a request saved, a
// patient moved or discharged, a switch set with sqlite3) is seen by the rows
// after it. Each row is a step of its own: it logs in with the README's codes
// through the start-up, so the station's patient list opens as it does in the
// program, reaches the feature through the window, the workspace's entry
// point or the form the workspace opens, and ends the session again.

#include "support/StartupFixture.h"
#include "support/StoredText.h"

#include "BuildInfo.h"

#include "components/clsPatientSearch.h"
#include "components/frmCodeSearch.h"
#include "charges/frmCharge.h"
#include "charges/AssessmentForm.h"
#include "charges/frmCashAssessment.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmClinicalAssessmentRemarks.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDCRInstructionMedicationSheetNew.h"
#include "discharge/frmDCRInstructionMedicationSheetPEL.h"
#include "discharge/frmDCRInstructionMedicationSheetV3.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmDischargePaidPx.h"
#include "discharge/frmEditDiagnosis.h"
#include "discharge/frmHBPSCaseRate.h"
#include "discharge/frmHCPTemplate.h"
#include "discharge/frmListOfCharges.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "patient_list/frmPatientList.h"
#include "patient_list/modOpenPatient.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmHomeMeds.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPHEntrywithDosage.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/StandInDatabase.h"
#include "patient_list/frmReportDate.h"
#include "platform/report/ReportOutput.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "lookups/LookupValues.h"
#include "records/frmAdministeredMeds.h"
#include "records/frmNurseShift.h"
#include "records/frmCBGResult.h"
#include "records/ClinicalSummaryTab.h"
#include "records/ProfileTab.h"
#include "records/frmCodeBlue.h"
#include "records/frmFluid.h"
#include "records/frmHAMA.h"
#include "records/frmHtWt.h"
#include "records/frmSurgicalTreatment.h"
#include "records/frmDailyMonitoring.h"
#include "records/frmLevelCare.h"
#include "records/frmMedicationRecord.h"
#include "records/frmNursePreopChecklist.h"
#include "requests/frmCathlabSched.h"
#include "requests/frmPTRequestEntry.h"
#include "requests/frmRemarks.h"
#include "requests/frmReprintLabForm.h"
#include "requests/frmRequestingDoctor.h"
#include "requests/frmSearchCurrent.h"
#include "discharge/frmSearchHCP.h"
#include "station/frmUpdateRoom.h"
#include "workspace/ctrMenu.h"
#include "workspace/frmFinal.h"
#include "results/frmAutoPrint.h"
#include "results/frmForLabRelease.h"
#include "results/frmPanicValues.h"
#include "station/frmAntibiotics.h"
#include "station/frmClaimBillSLip.h"
#include "station/frmConfirmedRequests.h"
#include "station/frmControlPanel.h"
#include "station/frmDebug.h"
#include "station/frmNewPatients.h"
#include "station/frmRevokedRequests.h"
#include "station/frmUserLogs.h"
#include "charges/frmCharge.h"
#include "charges/frmSearchRecievable.h"
#include "platform/ui/Convert.h"
#include "results/ResultsTab.h"
#include "results/frmDischargeViewing.h"
#include "lookups/modStartAccountChecks.h"
#include "startup/PatientInWork.h"
#include "startup/clsParameters.h"
#include "startup/frmAccessCode.h"
#include "startup/frmCustomMessage.h"
#include "startup/frmNurseMenu.h"
#include "startup/frmUser.h"
#include "startup/NurseUserSearchForm.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"
#include "station/frmListMSSReferrals.h"
#include "station/frmProcessNotification.h"
#include "station/frmRoomStatus.h"
#include "station/RoomTransferNotices.h"
#include "workspace/ItemEntries.h"

#include <QDateTime>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

namespace {

/// A demo patient as the workspace hands it over.
struct DemoPatient
{
    // Plain literals, so that a patient can be written as one brace list; inWork() turns them into
    // QStrings. Where the list gives {} for the admission time, `admitted` is an invalid QDateTime
    // and is handed on as such.
    const char *idNum, *hospNum, *lastName, *firstName, *middleName, *room, *station;
    QDateTime admitted;

    PatientInWork inWork() const
    {
        PatientInWork p;
        p.IdNum = QLatin1String(idNum);
        p.HospNum = QLatin1String(hospNum);
        p.LastName = QLatin1String(lastName);
        p.FirstName = QLatin1String(firstName);
        p.MiddleName = QLatin1String(middleName);
        p.RoomID = QLatin1String(room);
        p.StationID = QLatin1String(station);
        // The account is the same text for each patient handed over this way, whatever the demo's
        // own rows say. A step that checks a patient's account has to read it from a form instead.
        p.Account = QStringLiteral("PERSONAL");
        p.AdmissionDate = admitted;
        return p;
    }
};

// The numbers have to match rows of the demo database: openPatient() validates the admission by
// idNum, and the lists are searched for the same number. The admission time is used by inWork()
// alone.
const DemoPatient kAbernathy{"2610486", "00316427", "ABERNATHY", "LEONARD", "CHASE", "301", "3MW",
                             QDateTime(QDate(2026, 12, 1), QTime(20, 35))};
const DemoPatient kCarver{"2610554", "00260654", "CARVER", "THEODORE", "JAMES", "303", "3MW",
                          QDateTime(QDate(2026, 12, 6), QTime(23, 6))};
const DemoPatient kLindgren{"2610605", "00445531", "LINDGREN", "ASTRID", "KAY", "410", "4SW",
                            QDateTime(QDate(2026, 12, 8), QTime(14, 15))};

/// The README's logins.
struct Login
{
    // Both are text, as they are typed into boxes: by logIn() and workAtTheMedicalWard() at the
    // start-up, and by signs() in a signature.
    const char *code, *accessCode;
};
// The two ward nurses come straight to their own station's patient list after the start-up, so
// their steps begin with logIn(), which expects PatientListOpened.
constexpr Login kMedicalWardNurse{"10231", "482913"};
constexpr Login kSurgicalWardNurse{"10457", "735140"};
// The charge nurse and the supervisor get the station menu first and have to choose a ward. Their
// steps go through workAtTheMedicalWard(), which expects StationMenuOpened; logIn() would fail for
// them.
constexpr Login kChargeNurse{"10019", "260418"};
constexpr Login kSupervisor{"10005", "604592"};

// The fixture on which a demo hospital's table is walked. The rows of one test share one database,
// while each step row gets a dialog script and a start-up of its own. row() sets these up and
// takes them down, and m_stoppedAt carries a fatal failure over to the rows below.
class DemoReach : public StartupTest
{
protected:
    /// `onDisk`: the hospital's database in a file, which a second computer
    /// opens as well.
    explicit DemoReach(const QString &demoHospital = {}, bool onDisk = false) : StartupTest(true, onDisk)
    {
        // Without a client code the database stays as StartupTest prepared it; with one, its whole
        // content is replaced.
        if (!demoHospital.isEmpty())
            useDemoHospital(demoHospital);
        // Printing goes into a file of the test's directory and the queue probe answers 0, so that
        // no row needs a printer. Both hooks are set outside the fixture and would outlive it; the
        // destructor takes them back.
        report::setPrintToFileForTests(dir.filePath(QStringLiteral("printed.pdf")));
        report::setPrintQueueProbeForTests([](const QString &) { return 0; });
    }

    ~DemoReach() override
    {
        // The script goes before the forms and the forms before the hooks. Widgets released with
        // deleteLater() wait for an event loop, so the DeferredDelete events are sent by hand
        // here, while the base fixture's database still exists.
        m_script.reset();
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPrintToFileForTests({});
        report::setPrintQueueProbeForTests({});
    }

    /// The test's database becomes the client's demo hospital, built as the
    /// program builds it.
    void useDemoHospital(const QString &clientCode)
    {
        // The hospital is built in a second, in-memory database and then copied over the fixture's
        // one. The connection object that the program already uses stays the same; only what it
        // holds changes.
        db::Connection built;
        built.open(db::ConnectionSettings::sqlite(QStringLiteral(":memory:")));
        db::buildStandInDatabase(built, true, clientCode);
        db::copySqliteDatabase(built, db.connection());
    }

    /// The start-up as the nurse goes through it: the README's codes, the
    /// splash, the station's patient list.
    frmPatientList &logIn(const Login &login)
    {
        // Main() opens the login and the splash itself, so the handlers for both are queued before
        // it is called. The result is checked with EXPECT_EQ because GoogleTest's ASSERT macros
        // return without a value and do not compile in a function that returns a reference.
        scriptLogin(script(), QLatin1String(login.code), QLatin1String(login.accessCode));
        script().onModal(QStringLiteral("frmSplash"));
        EXPECT_EQ(modStart::Main(), modStart::StartResult::PatientListOpened);
        return ui::form<frmPatientList>();
    }

    /// What the workspace does when it opens the patient.
    void openPatient(const DemoPatient &patient)
    {
        // A failure here leaves only this helper, and the step runs on. It is recorded as fatal
        // for the whole test, though, so row() still stops the table once the step has returned.
        ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(QLatin1String(patient.idNum)));
    }

    /// The requesting doctor, then the nurse signs.
    void doctorAndNurse(const Login &nurse)
    {
        // The order of the calls is the order in which the entry forms ask: the doctor first, then
        // the signature. The take-home form asks the other way round, so its step queues the two
        // helpers itself.
        namesDoctor();
        signs(nurse);
    }

    void namesDoctor()
    {
        // The doctor's code is typed key by key into box 1 and closed with Return, so that the
        // form handles it as a nurse's typing before OK is clicked. Setting the text alone would
        // pass by the key handling.
        script().onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &form) {
            auto &doctor = static_cast<frmRequestingDoctor &>(form);
            QLineEdit &box = *doctor.txtRequestingDoctor[1];
            box.setFocus();
            QTest::keyClicks(&box, QStringLiteral("D0101"));
            QTest::keyClick(&box, Qt::Key_Return);
            doctor.cmdOK->click();
        });
    }

    void signs(const Login &nurse)
    {
        // `nurse` is captured by value, since the handler runs after this function has returned,
        // when the signature dialog opens. One call serves one signature; a step that signs twice
        // calls it twice.
        script().onModal(QStringLiteral("frmTransaction_UserValidation"), [nurse](QDialog &form) {
            auto &validation = static_cast<frmTransaction_UserValidation &>(form);
            validation.txtUserID->setText(QLatin1String(nurse.code));
            validation.txtAccessCode->setText(QLatin1String(nurse.accessCode));
            validation.cmdOK->click();
        });
    }

    /// Types into an entry box and presses Enter.
    static void type(QLineEdit *box, const QString &text)
    {
        // setText() replaces what the box held without any key events; only the Return that
        // follows goes through the form's key handling. With an empty string this is Return on an
        // emptied box, which the steps use to pass over a cell.
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    /// The patient's one pending request of the department, as saved.
    void expectOneRequest(const DemoPatient &patient, const QString &revenue, const QString &item, double quantity,
                          double amount)
    {
        // Pending means an empty RecordStatus. Exactly one such row is demanded for patient and
        // department, so a second pending request left by another step would fail this check as
        // well as a missing one.
        const db::Recordset saved =
            db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND RevenueID = ? AND RecordStatus = ''"),
                    {QLatin1String(patient.idNum), revenue});
        ASSERT_EQ(saved.recordCount(), 1);
        EXPECT_EQ(saved.text(QStringLiteral("ItemID")), item);
        // Comparing doubles exactly is sound here, because the quantities and amounts expected are
        // small whole numbers such as 2 and 130, which a double holds without rounding.
        EXPECT_EQ(saved.field(QStringLiteral("Quantity")).toDouble(), quantity);
        EXPECT_EQ(saved.field(QStringLiteral("Amount")).toDouble(), amount);
        EXPECT_EQ(saved.text(QStringLiteral("StationID")), QLatin1String(patient.station));
    }

    /// The charge nurse picks the medical ward in the station menu; `work` runs
    /// on its patient list, which is closed afterwards.
    void workAsChargeNurse(const std::function<void(frmPatientList &)> &work) { workAtTheMedicalWard(kChargeNurse, work); }

    /// A nurse of every station double-clicks MEDICAL WARD - 3RD FLOOR in the
    /// station menu; `work` runs on its patient list, closed afterwards.
    void workAtTheMedicalWard(const Login &login, const std::function<void(frmPatientList &)> &work)
    {
        // Login and splash are opened by Main(), the patient list by the double-click at the end.
        // Each handler is queued before the call that opens its window.
        scriptLogin(script(), QLatin1String(login.code), QLatin1String(login.accessCode));
        script().onModal(QStringLiteral("frmSplash"));
        ASSERT_EQ(modStart::Main(), modStart::StartResult::StationMenuOpened);
        frmNurseMenu *menu = ui::loadedForm<frmNurseMenu>();
        ASSERT_TRUE(menu);
        ui::FlexGrid &grid = *menu->mshStations;
        // Row 0 holds the headers, so the search begins at 1. If the ward's name is not found,
        // `ward` ends equal to Rows(), and the assertion below stops before a cell outside the
        // grid is clicked.
        int ward = 1;
        while (ward < grid.Rows() && grid.TextMatrix(ward, 2) != QLatin1String("MEDICAL WARD - 3RD FLOOR"))
            ++ward;
        ASSERT_LT(ward, grid.Rows());
        // Capturing `work` by reference holds, because the window opens and closes within the
        // double-click below. The window is closed after `work` even when an assertion inside
        // `work` failed, since that returns from `work` alone.
        script().onModal(QStringLiteral("frmPatientList"), [&](QMainWindow &window) {
            work(static_cast<frmPatientList &>(window));
            window.close();
        });
        // A click comes before the double-click at the same point, as from a real mouse, so that
        // the row is the current one when the double-click arrives.
        const QPoint point = grid.cellPoint(ward, 1);
        QTest::mousePress(grid.inputWidget(ward), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(grid.inputWidget(ward), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(grid.inputWidget(ward), Qt::LeftButton, Qt::NoModifier, point);
    }

    /// The day the demo's rows were made: five days after GARRISON's
    /// antimicrobial course began. The rows follow it; a run that passed
    /// midnight since works on a later day than the demo's "today".
    QDate demoDay()
    {
        // The first ten characters of the stored text are the ISO day. A request stored on
        // 2026-12-05 gives 2026-12-10. If the request is missing, the date is invalid and stays so
        // through addDays(), which callers can test with isValid().
        return QDate::fromString(testsupport::storedText(db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                                                                 QStringLiteral("RequestNum = 'PH26120090'"))
                                                             .field(QStringLiteral("RequestDate")))
                                     .left(10),
                                 QStringLiteral("yyyy-MM-dd"))
            .addDays(5);
    }

    /// A step that reads the day (or the hour) as it begins and checks it as
    /// it ends keeps to one day: begun in the last half minute of a day, it
    /// waits for the next one first, as the nurse of the night shift begins
    /// her round after midnight. (A slow run of the New Year clock, which
    /// starts at 23:59:20, reaches midnight somewhere in the table.)
    static void keepsToOneDay()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 left = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0)));
        // At 23:59:45 there are 15000 ms left: the step sleeps 15.5 seconds and begins half a
        // second after midnight. At 23:59:20 there are 40000 ms left and it begins at once. The
        // extra 500 ms keep the wake-up from falling just short of the new day.
        if (left <= 30000)
            QThread::msleep(static_cast<unsigned long>(left + 500));
    }

    using Step = void (DemoReach::*)();

    /// One row of the README's table, named by its feature: a session of its
    /// own on the hospital's database, with a dialog script of its own, ended
    /// as the nurse ends the program. After a row that failed outright the
    /// rows below it are not followed: they stand on what it should have left.
    void row(const char *feature, Step step)
    {
        // Each row below the failed one still reports a failure of its own, so the test's output
        // names everything that was not followed instead of passing over it in silence.
        if (!m_stoppedAt.empty()) {
            ADD_FAILURE() << "row \"" << feature << "\" not followed: the row \"" << m_stoppedAt << "\" above it failed";
            return;
        }
        {
            // The trace puts the feature's name on each failure raised while the step runs, also
            // on those from shared helpers and dialog handlers, whose own place in the code would
            // not tell which row they belong to.
            SCOPED_TRACE(std::string("the README row \"") + feature + '"');
            // A new script per row: messages() counts from 0 again, and no handler or answer
            // queued by a row above can serve a dialog of this one.
            m_script.emplace();
            (this->*step)();
            m_script.reset(); // answers the row left unused are its failure
            // HasFatalFailure() sees a failed ASSERT anywhere in the test so far, including one in
            // a handler that merely returned early. Failed EXPECTs do not stop the table.
            if (HasFatalFailure())
                m_stoppedAt = feature;
        }
        // The next row begins like a new run of the program: no forms, no pending deletions, a
        // reset start-up and the classes installed again. The database is left alone, and that is
        // how a row comes to see what the rows above it changed.
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::resetStartupForTests();
        installClasses();
    }

    /// A row whose step is a statement the nurse types into sqlite3.
    void row(const char *feature, const char *statement)
    {
        // This overload does not look at m_stoppedAt, so a statement still runs after a failed
        // row. It makes no script and no restart either: the step row that follows logs in anew
        // and meets the changed rows.
        SCOPED_TRACE(std::string("the README row \"") + feature + '"');
        sqlite3(QString::fromUtf8(statement));
    }

    /// A statement a row has the nurse type into sqlite3 on the demo database.
    /// It goes to SQLite as typed, past the program's own statements.
    void sqlite3(const QString &statements)
    {
        // IT's statements, not a save of the program's.
        const testsupport::TestsOwnRows typed;
        // The statement runs on the underlying QSqlDatabase, so tables carry the names they have
        // in SQLite, one quoted name with a dot such as "STATION.tbNurseSetup". The form with two
        // dots, STATION..tbNurseSetup, belongs to the program's own connection and to the db
        // helpers.
        QSqlDatabase file = db.connection().database();
        // Qt's SQLite driver executes one statement per call, so the text is cut at each semicolon
        // followed by a blank. A text value that holds this pair of characters would be cut too;
        // the statements given here have none.
        for (const QString &statement : statements.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
            QSqlQuery query(file);
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }

public:
    // The rows' steps, in the README's order.
    void ASupplyTheWardLacksIsRequestedByItsCode();
    // The steps are public because the tests pass them to row() as &DemoReach::Name. C++ does not
    // let a derived class, which each TEST_F is, form such a pointer to a protected member through
    // the base's name.
    void ASupplyTheWardHoldsIsRefused();
    void AMedicineTheWardLacksIsRequestedByItsCode();
    void AMedicineIsRequestedWithItsDosageAfterTheMedicineRequestRow();
    void ATakeHomeMedicineIsRequestedByItsFiveDigitCode();
    void IversonsMedicineRequestTellsOfHisZPackage();
    void ADoseOfAnIssuedMedicineIsRecorded();
    void TheMedicalWardIsToldOfAPanicValue();
    void TheMedicalWardAcknowledgesReleasedResults();
    void TheMedicalWardAcknowledgesANewPatient();
    void TheMedicalWardAcknowledgesRevokedRequests();
    void TheMedicalWardAcknowledgesAConfirmedSchedule();
    void TheSupervisorCountsTheDaysActivitiesPrintsAndResetsTheSheet();
    void TheInstallationCheckFindsNothingMissingOnTheDemo();
    void TheMedicalWardPrintsASixthDayForm();
    void ACodeBlueIsLoggedAndPrintedWithTheShippedOne();
    void ALevelOfCareIsEnteredCorrectedDeletedAndPrinted();
    void ACapillaryBloodGlucoseResultIsValidated();
    void TheSurgicalWardPrintsItsVerifiedResultsInOneBatch();
    void APatientWhoseDischargeOrderBillingPrintedIsDischarged();
    void TheChargeNurseChangesAStationSwitchOnTheControlPanel();
    void TheChargeNursePrintsHerOwnActivityOfTheDay();
    void TheWardsDischargeWorklistDischargesAPatient();
    void APaidPatientIsDischargedFromTheDollarWindow();
    void TheCaseRateOrderShowsANewAndASavedOrderWithItsSideButtons();
    void TheCaseRateOrderBringsTheRecordedOperation();
    void TheCaseRateOrderListsTheStoredCodes();
    void ICDCodesAreTypedSearchedAndTaggedOnTheCaseRateOrder();
    void TheCaseRateOrdersListTheirFeesAndChecklist();
    void ADoctorsCodeIsTypedIntoTheProfessionalFees();
    void TheDoctorsRolesAreGivenInOneList();
    void ACaseRateOrderIsSavedAnotherSentAndRevoked();
    void APatientsProblemsAreListedAndHisChargesAssignedToTheClaimableOne();
    void TheFinalDiagnosisIsCodedTaggedAndSavedFromTheDischargeMenu();
    void TheMedicalWardConfirmsARoomTransferFromTheSurgicalWard();
    void AConfirmedNotificationMovesThePatient();
    void ARoomWithoutAFreeBedReadsOccupied();
    void TheRoomStatusAndTheSocialServiceReferralsAreShown();
    void TheMedicalWardOpensBeaumontsDischargeInstructionSheet();
    void ThePelnoHospitalsSheetSavesSinclairsMedicinesOnTheirOwnTab();
    void TheMedicalWardOpensBeaumontsSheetInVersionThreeWithHisMedicinesInItsGrid();
    void TheNewSheetShowsBeaumontsMedicinesAndReturnAppointment();
    void TheMedicalWardKeepsItsHomeCarePlanTemplates();
    void AnOxygenTankContinuesFromItsLastReadingAndADoctorsFeeIsPicked();
    void ALaboratoryRequestFormIsReprintedFromThePatientList();
    void AMedicineIsRecordedOnTheMedicationRecordAndPrinted();
    void ThePreOperativeChecklistIsSavedPrintedAndDeleted();
    void AbernathysHamaConsentAndFluidBalanceAreRecordedAndPrinted();
    void ARehabilitationRequestIsSavedAndRevoked();
    void ACathlabScheduleIsRequestedForAnotherPatientEditedAndRevoked();
    void GarrisonsUnpaidAssessmentIsRevokedByTheChargeNurse();
    void MedicinesAndSuppliesAreKeyedIntoDrummondsCashAssessment();
    void DrummondsAssessmentIsSavedUnderItsNumberAndItsSlipReprinted();
    void ServicesAndProceduresArePricedByDrummondsRoomClass();
    void TheChargeNurseFindsDischargedStaysForLateChargesAndEarlierRecords();
    void TheChargeNursePostsALateChargeAndCancelsItWithTheSupervisor();
    void TheChargeNursePostsALateChargeToAnEmergencyRoomVisitAndReprintsItsSlip();
    void AnEarlierStaysHeaderPagesAndConfinementsAreShown();
    void AnEarlierStaysImagingResultsPrint();
    void AnEarlierStaysLaboratoryListAndBloodGasPrintoutAreShown();
    void DrummondsFundShowsFromTheChargeWindow();
    void PembertonsClaimSlipsPrintFromThePatientList();
    void TheSecondComputersProfileSaveIsRefusedOverTheFirstsAllergy();
    void TheShiftsSheetListsTheDoseGivenInItsHours();

    // `zorv` adds the attempt to save a time before the patient's last move, which is refused, and
    // one more OK box ahead of the final question.
    void confirmVance(bool zorv);
    /// The patient opened from the list as a double-click opens him; `work`
    /// runs on his workspace, which is closed afterwards.
    void inWorkspace(const DemoPatient &patient, const std::function<void(frmFinal &)> &work);
    /// The patient's row of the list chosen, as a click chooses it.
    static void choose(frmPatientList &window, const DemoPatient &patient);
    /// Space on the entry of a workspace list whose text starts with `name`.
    static void tick(ui::CheckListBox &list, const QString &name);
    /// DRUMMOND's cash assessment opened by the surgical ward's nurse, `work`
    /// running on it; leaving it is answered Yes.
    void inDrummondsCashAssessment(const std::function<void(AssessmentForm &)> &work);
    /// GARRISON's clinical assessment opened from his workspace by the
    /// medical ward's nurse, `work` running on it; leaving it is answered Yes.
    void inGarrisonsClinicalAssessment(const std::function<void(AssessmentForm &)> &work);
    /// The code search's row whose description starts with `text` picked.
    void picks(const QString &text);
    /// The case-rate discharge order of the patient, opened with F9 in his
    /// workspace; `work` runs on it.
    void inCaseRateOrder(const DemoPatient &patient, const std::function<void(frmHBPSCaseRate &)> &work);
    /// The requesting doctor as filled in: OK.
    void keepsDoctor();
    /// The viewer's caption, when it shows.
    void viewerCaption(QString *caption);
    /// The README's medicine-request row: ABERNATHY's furosemide, by its code.
    void requestFurosemideForAbernathy();

    // Reads the optional without a test, so it may be called only while a row runs, between the
    // emplace() and the reset() in row(). The steps that start a second session call emplace()
    // again first.
    ui::DialogScript &script() { return *m_script; }
    // Empty between rows. emplace() destroys the script that was there before it builds the new
    // one, so what the old one had queued ends with it.
    std::optional<ui::DialogScript> m_script;
    // Stays empty as long as no step has failed fatally, and then keeps the feature of the row
    // that did. Nothing clears it within a test; GoogleTest builds a new fixture for the next one.
    std::string m_stoppedAt;
};

// The entry form is worked through its single entry box: code, quantity and the cells after it are
// typed in turn, each closed with Return, and the grid shows where the form has got to. The saved
// request stays pending for the rows below.
void DemoReach::ASupplyTheWardLacksIsRequestedByItsCode()
{
    logIn(kMedicalWardNurse);
    openPatient(kAbernathy);
    // Handlers are queued ahead of the call that opens their form and run inside that call. What
    // they capture by reference is therefore still alive when they run.
    script().onModal(QStringLiteral("frmCSREntry"), [&](QDialog &dialog) {
        auto &form = static_cast<frmCSREntry &>(dialog);
        // The IV cannula is typed by its code: found and priced.
        type(form.txtEntry, QStringLiteral("210301"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("IV CANNULA GAUGE 20"));
        type(form.txtEntry, QStringLiteral("2"));
        type(form.txtEntry, QString());
        // N is typed only if the cursor has come to rest on the STAT column. Without this test the
        // letter would land in whatever cell the form has gone to instead.
        if (form.mshflexEntry->Col() == frmCSREntry::colStat)
            type(form.txtEntry, QStringLiteral("N"));
        // The doctor's and the signature dialogs open from within click(), so their handlers have
        // to be in place before the button is pressed.
        doctorAndNurse(kMedicalWardNurse);
        form.cmdMedOption[0]->click();
    });
    bool entered = false;
    // The callback has to have run by the time CSR() returns. It is checked beside the stored row,
    // as the two tell different things: that the entry was reported and that it was saved.
    itemEntries::CSR(kAbernathy.inWork(), [&] { entered = true; });
    EXPECT_TRUE(entered);
    // Two cannulas come to 130, so one is priced at 65.
    expectOneRequest(kAbernathy, QStringLiteral("CS"), QStringLiteral("210301"), 2, 130);
}

// Typing the name brings up the search list, the choice from it and then the refusal, all inside
// one type() call. The list's handler and the OK for the notice are both queued before that call.
void DemoReach::ASupplyTheWardHoldsIsRefused()
{
    logIn(kMedicalWardNurse);
    openPatient(kAbernathy);
    script().onModal(QStringLiteral("frmCSREntry"), [&](QDialog &dialog) {
        auto &form = static_cast<frmCSREntry &>(dialog);
        // Gauze, found by its name: the ward's supply cabinet still holds it.
        script().onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            // The header and a single match: row 1 can be taken without looking at its text.
            ASSERT_EQ(search.grdList->Rows(), 2);
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
        script().answer(ui::vbOK);
        type(form.txtEntry, QStringLiteral("GAUZE"));
        EXPECT_EQ(script().messages().value(0), QStringLiteral("Stock is not yet ZERO(0)."));
        // The refused item leaves no code on the line. The form is then closed with no answer
        // queued, so a question about unsaved entries would show as a failure here.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QString());
        form.close();
    });
    itemEntries::CSR(kAbernathy.inWork(), [] {});
}

// The request is made by a helper and stays pending when the row ends. The row after it, with
// another patient and the same medicine, is meant to run with this request still there.
void DemoReach::AMedicineTheWardLacksIsRequestedByItsCode()
{
    logIn(kMedicalWardNurse);
    requestFurosemideForAbernathy();
}

/// The route and dosage row right after the medicine-request row, on the
/// same database: IVERSON's furosemide goes with its dosage, ABERNATHY's
/// pending one being no obstacle.
void DemoReach::AMedicineIsRequestedWithItsDosageAfterTheMedicineRequestRow()
{
    logIn(kMedicalWardNurse);
    // The switch is set after the login, hence the settings are loaded once more right below. It
    // is not set back at the end, so the rows further down may meet the dosage variant of the
    // entry form.
    sqlite3(QStringLiteral("UPDATE \"STATION.tbNurseSetup\" SET value = '1' WHERE Field = 'NurseShowDosage'"));
    // The workspace reads the switch as it opens the next patient.
    modStart::LoadHospitalSettings();
    const DemoPatient iverson{"2610452", "00194478", "IVERSON", "GUNNAR", "ERIC", "308", "3MW", {}};
    openPatient(iverson);
    script().onModal(QStringLiteral("frmPHEntrywithDosage"), [&](QDialog &dialog) {
        auto &form = static_cast<frmPHEntrywithDosage &>(dialog);
        type(form.txtEntry, QStringLiteral("200301"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("FUROSEMIDE 20 MG/2 ML AMPULE"));
        // The frequency opens a list to choose from, and its first entry is taken. The medicine
        // typed before it is found by its code and opens no list, so this is the one handler
        // queued for frmCodeSearch.
        script().onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
        type(form.txtEntry, QStringLiteral("BID"));
        // The cursor has to be on column 4 before the dosage is typed. The text keyed in there is
        // the one read back below from the stored Frequency.
        EXPECT_EQ(form.mshflexEntry->Col(), 4);
        QTest::keyClicks(form.txtEntry, QStringLiteral("1 amp q12h"));
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        // Three Returns accept the remaining cells as the form has filled them. The quantity of 2
        // checked at the end is therefore never typed in this step; it comes from the form.
        for (int enter = 0; enter < 3; ++enter)
            QTest::keyClick(form.txtEntry, Qt::Key_Return);
        doctorAndNurse(kMedicalWardNurse);
        form.cmdMedOption[0]->click();
    });
    // Only the dosage variant has a handler queued, so the call must open that one out of the
    // entry's variants.
    EXPECT_TRUE(itemEntries::PharmacyMenuRequest(iverson.inWork(), QLatin1String(iverson.idNum), QLatin1String(iverson.hospNum)));
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(u'|').toStdString();
    const db::Recordset saved = db.rows(QStringLiteral("STATION..tbNurseLogBook"),
                                        QStringLiteral("IDNum = '2610452' AND RevenueID = 'PH' AND RecordStatus = ''"));
    ASSERT_EQ(saved.recordCount(), 1);
    EXPECT_EQ(saved.text(QStringLiteral("ItemID")), QStringLiteral("200301"));
    EXPECT_EQ(saved.text(QStringLiteral("Frequency")), QStringLiteral("1 amp q12h"));
    EXPECT_EQ(saved.field(QStringLiteral("Quantity")).toDouble(), 2);
}

// The same flow as the supply entry with one cell more: the frequency is chosen from a list before
// the quantity is typed. The patient is opened here, so a caller needs to have logged in and
// nothing else.
void DemoReach::requestFurosemideForAbernathy()
{
    openPatient(kAbernathy);
    script().onModal(QStringLiteral("frmPHEntry"), [&](QDialog &dialog) {
        auto &form = static_cast<frmPHEntry &>(dialog);
        type(form.txtEntry, QStringLiteral("200301"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("FUROSEMIDE 20 MG/2 ML AMPULE"));
        script().onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
        type(form.txtEntry, QStringLiteral("BID"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 3), QStringLiteral("BID"));
        type(form.txtEntry, QStringLiteral("2"));
        type(form.txtEntry, QString());
        if (form.mshflexEntry->Col() == frmPHEntry::colStat)
            type(form.txtEntry, QStringLiteral("N"));
        doctorAndNurse(kMedicalWardNurse);
        form.cmdMedOption[0]->click();
    });
    bool entered = false;
    itemEntries::PharmacyRequest(kAbernathy.inWork(), [&] { entered = true; });
    EXPECT_TRUE(entered);
    // Two ampoules come to 36, so one is priced at 18.
    expectOneRequest(kAbernathy, QStringLiteral("PH"), QStringLiteral("200301"), 2, 36);
}

/// IVERSON is on the dialysis package: the package's solution typed into his
/// medicine request brings the notice with his last dialysis transaction,
/// and the line is entered. Every variant of the entry says so.
void DemoReach::IversonsMedicineRequestTellsOfHisZPackage()
{
    logIn(kMedicalWardNurse);
    const DemoPatient iverson{"2610452", "00194478", "IVERSON", "GUNNAR", "ERIC", "308", "3MW", {}};
    openPatient(iverson);
    // The row above may have left a variant of the entry switched on.
    clsParameters &settings = modStart::Parameters();
    settings.LoadParameters();
    // The dosage switch is asked before the route switch, so with both on the dosage variant is
    // expected. In the standard table the dosage row above has left its switch on, and
    // frmPHEntrywithDosage is the result.
    const char *entry = settings.NurseShowDosage() ? "frmPHEntrywithDosage"
                        : settings.NurseShowRoute() ? "frmPHEntrywithRouting"
                                                    : "frmPHEntry";
    QString entered;
    script().onModal(QLatin1String(entry), [&](QDialog &dialog) {
        // The variants share the base class PharmacyEntryForm, which has the entry box, the grid
        // and the buttons used here. One handler therefore serves whichever form the settings
        // select.
        auto &form = static_cast<PharmacyEntryForm &>(dialog);
        // The solution by the first letters of its name, Enter in the list.
        script().onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
        script().answer(ui::vbOK);
        type(form.txtEntry, QStringLiteral("PERI"));
        // The description is copied while the line still exists; leaving the form throws it away,
        // and the check comes after that.
        entered = form.mshflexEntry->TextMatrix(1, 2);
        // "Close" asks before the typed line goes; Yes leaves.
        script().answer(ui::vbYes);
        form.cmdMedOption[1]->click();
    });
    // The call returns true although the form is left without saving. The result is thus no proof
    // of a stored request, which is why the log book is counted as well.
    EXPECT_TRUE(itemEntries::PharmacyMenuRequest(iverson.inWork(), QLatin1String(iverson.idNum), QLatin1String(iverson.hospNum)));
    EXPECT_EQ(script().messages(),
              (QStringList{QStringLiteral("This patient is under PD First Package Z-Package and receives 3x bags per day "
                                          "from Philhealth.\r\nNote: Patient Last Transaction: PD-2026-11-30"),
                           QStringLiteral("You have unsaved entry.  Do you wish to exit?")}));
    EXPECT_EQ(entered, QStringLiteral("PERITONEAL DIALYSIS SOLUTION 1.5% 2 L"));
    // Nothing was saved.
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = '2610452' AND ItemID = 'PH-PDS2L'"))
                  .recordCount(),
              0);
}

// Goes by way of the pharmacy menu: the menu is shown modally and its button opens the
// home-medicine form from inside the menu's handler. The result is read from tbNurseHomeMeds and
// not from the log book the other requests go to.
void DemoReach::ATakeHomeMedicineIsRequestedByItsFiveDigitCode()
{
    logIn(kMedicalWardNurse);
    openPatient(kAbernathy);
    // The pharmacy menu's "Take Home Medicines".
    script().onModal(QStringLiteral("frmPharmacyRequest"), [](QDialog &dialog) {
        auto &menu = static_cast<frmPharmacyRequest &>(dialog);
        ASSERT_TRUE(menu.cmdRequest[4]->isEnabled());
        menu.cmdRequest[4]->click();
    });
    // Queued outside the menu's handler but before the menu is shown, so it is waiting when the
    // menu's button asks for the form.
    script().onModal(QStringLiteral("frmHomeMeds"), [&](QDialog &dialog) {
        auto &form = static_cast<frmHomeMeds &>(dialog);
        type(form.txtEntry, QStringLiteral("20041"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmHomeMeds::colDescription), QStringLiteral("CETIRIZINE 10 MG TABLET"));
        script().onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
        type(form.txtEntry, QStringLiteral("OD"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmHomeMeds::colFrequency), QStringLiteral("OD"));
        type(form.txtEntry, QStringLiteral("7"));
        // Seven tablets come to 31.5, which is 4.5 each. The amount is compared as the grid's
        // text, so its format counts too.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmHomeMeds::colAmount), QStringLiteral("31.5"));
        type(form.txtEntry, QString());
        type(form.txtEntry, QStringLiteral("N"));
        // The nurse signs first, then names the requesting doctor.
        signs(kMedicalWardNurse);
        namesDoctor();
        form.cmdMedOption[0]->click();
        // Button 1 leaves the form. No answer is queued for it, so it must not ask about unsaved
        // lines after the save.
        form.cmdMedOption[1]->click();
    });
    frmPharmacyRequest &menu = ui::form<frmPharmacyRequest>();
    // Patient and department are set on the form before it is shown; the handler then works on
    // this same form.
    menu.Patient = kAbernathy.inWork();
    menu.SetRevenue(QStringLiteral("PH"));
    ui::showModal(menu);
    const db::Recordset saved = db.rows(QStringLiteral("STATION..tbNurseHomeMeds"), QStringLiteral("IDNum = ?"),
                                        {QLatin1String(kAbernathy.idNum)});
    ASSERT_EQ(saved.recordCount(), 1);
    EXPECT_EQ(saved.text(QStringLiteral("ItemID")), QStringLiteral("20041"));
    EXPECT_EQ(saved.text(QStringLiteral("Quantity")), QStringLiteral("7"));
    EXPECT_EQ(saved.text(QStringLiteral("DosageID")), QStringLiteral("OD"));
}

// Records one unit of the single issued medicine. The stored dose is more than this row's result:
// the shift-sheet row at the end of the table looks it up and works out its day and shift from the
// time saved here.
void DemoReach::ADoseOfAnIssuedMedicineIsRecorded()
{
    logIn(kMedicalWardNurse);
    openPatient(kAbernathy);
    script().onModal(QStringLiteral("frmAdministeredMeds"), [&](QDialog &dialog) {
        auto &form = static_cast<frmAdministeredMeds &>(dialog);
        ASSERT_EQ(form.mshFlexList->Rows(), 2);
        EXPECT_EQ(form.mshFlexList->TextMatrix(1, 1), QStringLiteral("PH-PIPT45"));
        form.mshFlexList->setRow(1);
        // setRow() only moves the current row. The click slot is called after it to do what a
        // nurse's click on the line does, before the quantity is filled in.
        form.mshFlexList_Click();
        form.txtQuantity->setText(QStringLiteral("1"));
        // Two boxes follow each other: the question, answered Yes, and the notice, answered OK.
        // The notice is thus message 1, counted from 0, in the check below.
        script().answer(ui::vbYes).answer(ui::vbOK);
        form.cmdOption[0]->click();
        form.close();
    });
    frmAdministeredMeds &form = ui::form<frmAdministeredMeds>();
    form.Patient = kAbernathy.inWork();
    // The nurse who signed the side menu's validation before the form opens.
    form.Nurse = modUserChecks::Signer{QLatin1String(kMedicalWardNurse.code), {}, {}};
    ui::showModal(form);
    EXPECT_EQ(script().messages().value(1), QStringLiteral("Administered medicines successfully recorded."));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_AdministeredMedicines"), QStringLiteral("IDNum = ? AND ItemID = 'PH-PIPT45'"),
                       {QLatin1String(kAbernathy.idNum)}),
              1);
}

// Works out from the stored dose which day's and which shift's sheet must list it, prints that
// sheet and searches its text. It needs the dose recorded further up in the table and the
// statement row right before it, which shows the button and inserts the shifts.
void DemoReach::TheShiftsSheetListsTheDoseGivenInItsHours()
{
    logIn(kMedicalWardNurse);
    openPatient(kAbernathy);
    // The dose the row "a dose recorded" gave, on the sheet of the shift it
    // was given in (the night's hours after midnight belong to the day the
    // night began).
    const QDateTime given = lookups::toDateTime(
        db.rows(QStringLiteral("STATION..tbNurse_AdministeredMedicines"), QStringLiteral("IDNum = ? AND ItemID = 'PH-PIPT45'"),
                {QLatin1String(kAbernathy.idNum)})
            .field(QStringLiteral("AdministeredDate")));
    // With no dose on record there is no time to derive a shift from, and the searches below would
    // only fail with less telling words.
    ASSERT_TRUE(given.isValid());
    const int hour = given.time().hour();
    // The limits are half-open: 06:00 and 13:59 belong to the first shift, 14:00 to the second,
    // 22:00 and 05:59 to the night.
    const QString shift = hour >= 6 && hour < 14    ? QStringLiteral("6AM-2PM")
                          : hour >= 14 && hour < 22 ? QStringLiteral("2PM-10PM")
                                                    : QStringLiteral("10PM-6AM");
    // A dose given at 02:15 on the 9th is looked for on the night sheet of the 8th. One given at
    // 23:00 on the 8th keeps its own day, so both stand on the same sheet.
    const QDate day = hour < 6 ? given.date().addDays(-1) : given.date();
    QString printed;
    script().onModal(QStringLiteral("frmAdministeredMeds"), [&](QDialog &dialog) {
        auto &form = static_cast<frmAdministeredMeds &>(dialog);
        EXPECT_FALSE(form.cmdSheetPerShift->isHidden()) << "the switch shows \"Sheet per Shift\"";
        // The button asks for the date, then for the shift, and then shows the report. All three
        // handlers are queued before it is clicked.
        script().onModal(QStringLiteral("frmReportDate"), [&](QDialog &asked) {
            auto &date = static_cast<frmReportDate &>(asked);
            date.dtpDate->setDate(day);
            date.cmdOption[0]->click();
        });
        script().onModal(QStringLiteral("frmNurseShift"), [&](QDialog &asked) {
            auto &chooser = static_cast<frmNurseShift &>(asked);
            // These are the three shifts which the statement row right above this one inserts.
            EXPECT_EQ(chooser.cboShifts->count(), 3);
            chooser.cboShifts->setCurrentText(shift);
            chooser.cmdOption[0]->click();
        });
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("shift.pdf"));
            report::writePdf(*modStart::Report, pdf);
            // The report is written as a PDF and turned back into text by the pdftotext program,
            // which has to be on the machine. If it cannot be started, `printed` stays empty and
            // the checks below fail. -layout keeps what is printed side by side on one line.
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            text.waitForFinished(30000);
            printed = QString::fromUtf8(text.readAllStandardOutput());
        });
        form.cmdSheetPerShift->click();
        form.close();
    });
    frmAdministeredMeds &form = ui::form<frmAdministeredMeds>();
    form.Patient = kAbernathy.inWork();
    form.Nurse = modUserChecks::Signer{QLatin1String(kMedicalWardNurse.code), {}, {}};
    ui::showModal(form);
    EXPECT_TRUE(printed.contains(QLatin1String("Medication Sheet per Shift"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Shift: ") + shift)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QLatin1String("PIPERACILLIN"))) << printed.toStdString();
}

// Adds a second entry to the log beside the one the demo ships and prints both. The report's text
// is taken out inside the viewer's handler, while modStart::Report still is the report being
// shown.
void DemoReach::ACodeBlueIsLoggedAndPrintedWithTheShippedOne()
{
    logIn(kMedicalWardNurse);
    openPatient(kAbernathy);
    EXPECT_TRUE(modStart::Parameters().ShowCodeBlue()) << "the side menu shows \"Code Blue Log\"";
    QString printed;
    script().onModal(QStringLiteral("frmCodeBlue"), [&](QDialog &dialog) {
        auto &log = static_cast<frmCodeBlue &>(dialog);
        // The header and the one entry the demo ships.
        ASSERT_EQ(log.grdCodeBlue->Rows(), 2);
        EXPECT_TRUE(log.grdCodeBlue->TextMatrix(1, 4).contains(QLatin1String("BRADYCARDIC ARREST")));
        log.cmdNew->click();
        // The remark holds an apostrophe on purpose to be of use: the printout is searched for
        // words that come after it, so a save that cut the text at the quote would be noticed.
        log.txtRemarks->setPlainText(QStringLiteral("PEA ARREST; PATIENT'S SON PRESENT"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        log.cmdSave->click();
        // One row more than before the save: the new entry stands beside the shipped one.
        EXPECT_EQ(log.grdCodeBlue->Rows(), 3);
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("codeblue.pdf"));
            report::writePdf(*modStart::Report, pdf);
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            text.waitForFinished(30000);
            printed = QString::fromUtf8(text.readAllStandardOutput());
        });
        log.cmdPrint->click();
    });
    frmCodeBlue &log = ui::form<frmCodeBlue>();
    log.setPatient(kAbernathy.inWork());
    ui::showModal(log);
    EXPECT_TRUE(printed.contains(QLatin1String("BRADYCARDIC ARREST"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QLatin1String("SON PRESENT"))) << printed.toStdString();
}

// Only looks at the list and closes it, so the panic value is still there for the rows below.
void DemoReach::TheMedicalWardIsToldOfAPanicValue()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    // isVisibleTo() asks whether the button would show if the window itself did. The check
    // therefore does not depend on the window being on screen at this moment.
    EXPECT_TRUE(window.cmdPanicLab->isVisibleTo(&window));

    script().onModal(QStringLiteral("frmPanicValues"), [](QDialog &dialog) {
        auto &panic = static_cast<frmPanicValues &>(dialog);
        // At least one entry is demanded and only the first is read, so further panic values in
        // the demo do no harm.
        ASSERT_GE(panic.mshPx->Rows(), 2);
        EXPECT_EQ(panic.mshPx->TextMatrix(1, 3), QStringLiteral("IVERSON"));
        EXPECT_EQ(panic.mshPx->TextMatrix(1, 8), QStringLiteral("POTASSIUM 6.4 MMOL/L"));
        dialog.close();
    });
    window.cmdPanicLab->click();
}

// Acknowledges one of two released results and leaves the other waiting. The signature and the
// notice come up inside the click, so both are queued before the row is chosen.
void DemoReach::TheMedicalWardAcknowledgesReleasedResults()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    EXPECT_TRUE(window.cmdLabHasResults->isVisibleTo(&window));
    // The released results: QUINLAN's is acknowledged as received.
    script().onModal(QStringLiteral("frmForLabRelease"), [&](QDialog &dialog) {
        auto &release = static_cast<frmForLabRelease &>(dialog);
        // The header and two results, whose admission numbers are checked first, so that row 2 is
        // known to be the one acknowledged below.
        ASSERT_EQ(release.grdNewPx->Rows(), 3);
        EXPECT_EQ(release.grdNewPx->TextMatrix(1, 1), QStringLiteral("2610430"));
        EXPECT_EQ(release.grdNewPx->TextMatrix(2, 1), QStringLiteral("2610471"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        release.grdNewPx->setRow(2);
        release.cmdAcknowledge->click();
        // The acknowledged line has left the list: from a header and two results to a header and
        // one.
        EXPECT_EQ(release.grdNewPx->Rows(), 2);
        dialog.close();
    });
    window.cmdLabHasResults->click();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                       QStringLiteral("NoticeType = 'LR' AND IDNum = '2610471' AND AcknowledgedBy = '10231'")),
              1);
}

// Opens a listed patient's sheet, looks at the stored texts and then takes over another home-care
// plan from a template. Nothing is saved, so the rows on the other versions of the sheet find the
// patient's data as the demo ships them.
void DemoReach::TheMedicalWardOpensBeaumontsDischargeInstructionSheet()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    ASSERT_TRUE(window.cmdDcrInstructions->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [this](QDialog &dialog) {
        // The form is cast to its base class, which declares all the members used here.
        auto &sheet = static_cast<frmDCRInstructionMedicationSheetBase &>(dialog);
        // The patient is found by the admission number in column 1, as the place in the list is
        // not certain. A patient who is not listed leaves -1, and the assertion ends the handler
        // before a wrong sheet is opened.
        int row = -1;
        for (int r = 1; r < sheet.mshFlexDcrList->Rows(); ++r)
            if (sheet.mshFlexDcrList->TextMatrix(r, 1) == QStringLiteral("2610602"))
                row = r;
        ASSERT_GT(row, 0);
        EXPECT_EQ(sheet.mshFlexDcrList->TextMatrix(row, 3), QStringLiteral("BEAUMONT, FELIX ARTHUR"));
        sheet.mshFlexDcrList->setRow(row);
        sheet.mshFlexDcrList_DblClick();
        // The double-click loads the patient and turns the sheet from the list to tab 1.
        EXPECT_EQ(sheet.tabDcr->Tab(), 1);
        EXPECT_TRUE(sheet.txtDCRInstructions->toPlainText().startsWith(QStringLiteral("Rest at home")));
        EXPECT_EQ(sheet.txtSearch->text(), QStringLiteral("HYPERTENSION"));
        // "PN" typed over the template's name, Enter, Enter on the plan found.
        script().onModal(QStringLiteral("frmSearchHCP"), [](QDialog &shown) {
            auto &search = static_cast<frmSearchHCP &>(shown);
            ASSERT_EQ(search.grdDispWindow->TextMatrix(1, 2), QStringLiteral("PNEUMONIA - ADULT"));
            search.grdDispWindow->setRow(1);
            QTest::keyClick(search.grdDispWindow->view(), Qt::Key_Return);
        });
        sheet.txtSearch->setFocus();
        // With the old name selected, the typed letters replace it. Without this they would be
        // added to it, and the search would look for the two run together.
        sheet.txtSearch->selectAll();
        QTest::keyClicks(sheet.txtSearch, QStringLiteral("PN"));
        QTest::keyClick(sheet.txtSearch, Qt::Key_Return);
        EXPECT_EQ(sheet.txtSearch->text(), QStringLiteral("PNEUMONIA - ADULT"));
        EXPECT_EQ(sheet.txtActivityLevel->toPlainText(), QStringLiteral("Walk short distances; rest often."));
        // The plan taken from the template is not saved: closing asks.
        script().answer(ui::vbYes);
        dialog.close();
    });
    window.cmdDcrInstructions->click();
}

// Checks the whole sheet of one patient and then the ways of leaving it: Escape in a cell, Close
// answered No, Close answered Yes. The checks sit in the handler, so `shown` has to prove that
// this version of the sheet was the one opened.
void DemoReach::TheNewSheetShowsBeaumontsMedicinesAndReturnAppointment()
{
    // The New sheet switched on, as the README says.
    sqlite3(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('NewDischargeMedication', '1', '1')"));
    // The version-3 switch set by the row above is still on when this step logs in. With both
    // switches stored, the same button has to open the New sheet.
    frmPatientList &window = logIn(kMedicalWardNurse);
    bool shown = false;
    script().onModal(QStringLiteral("frmDCRInstructionMedicationSheetNew"), [&](QDialog &dialog) {
        shown = true;
        auto &sheet = static_cast<frmDCRInstructionMedicationSheetNew &>(dialog);
        // The loop only moves the current row. If the patient were not listed, another sheet would
        // open, and the check of txtIDnum right after it would tell.
        for (int r = 1; r < sheet.mshFlexDcrList->Rows(); ++r)
            if (sheet.mshFlexDcrList->TextMatrix(r, 1) == QStringLiteral("2610602"))
                sheet.mshFlexDcrList->setRow(r);
        sheet.mshFlexDcrList_DblClick();
        EXPECT_EQ(sheet.txtIDnum->text(), QStringLiteral("2610602"));
        EXPECT_EQ(sheet.txtRoomNumber->text(), QStringLiteral("312"));
        EXPECT_EQ(sheet.txtDrugAllergy->text(), QStringLiteral("Aspirin"));
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(1, 1), QStringLiteral("#14 Metoprolol (Lopressor) 50 mg tablet, 1 tab twice a day"));
        // His three medicines, each time under the letter of its hour.
        EXPECT_EQ(sheet.grdDrugs->Rows(), 4);
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(0, 5).trimmed(), QStringLiteral("A"));
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(1, 5), QStringLiteral("8 AM"));
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(0, 6).trimmed(), QStringLiteral("P"));
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(1, 6), QStringLiteral("8 PM"));
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(0, 8).trimmed(), QStringLiteral("Time"));
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(2, 8), QStringLiteral("9 PM"));
        // "On/In" keeps his stored "1 week" until a day is picked.
        EXPECT_TRUE(sheet.dtpFollowUp->isBlank());
        // "1 week" is no date, so the box cannot hold it as a value. It stands as the placeholder
        // text of the line edit inside the date box, which shows as long as the box is blank.
        EXPECT_EQ(sheet.dtpFollowUp->findChild<QLineEdit *>()->placeholderText(), QStringLiteral("1 week"));
        EXPECT_EQ(sheet.grdConsultation->TextMatrix(1, 1), QStringLiteral("CASTELLANO, RUTH"));
        // Escape takes back the typing over a medicine cell; "Close" with
        // typing not yet saved asks, and No keeps the sheet.
        sheet.SSTab2->setTab(1);
        // Kept to show that Escape gives back the very text that stood in the cell before the
        // typing.
        const QString drug = sheet.grdDrugs->TextMatrix(1, 1);
        QTest::keyClicks(sheet.txtEntry, QStringLiteral("amox"));
        QTest::keyClick(sheet.txtEntry, Qt::Key_Escape);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.txtEntry->text(), drug);
        QTest::keyClicks(sheet.txtEntry, QStringLiteral("amox"));
        script().answer(ui::vbNo);
        sheet.lblExit[0]->Click();
        EXPECT_TRUE(sheet.isVisible());
        // A single message up to here: Escape in the cell neither closed the sheet nor asked
        // anything, and only Close brought up the question.
        EXPECT_EQ(script().messages(),
                  QStringList{QStringLiteral("Are you sure to close the window? Unsaved data will be lost.")});
        // Yes closes it.
        script().answer(ui::vbYes);
        sheet.lblExit[0]->Click();
        EXPECT_FALSE(sheet.isVisible());
    });
    window.cmdDcrInstructions->click();
    // Without the handler having run, none of the checks above would have been made.
    EXPECT_TRUE(shown);
}

// Works on the sheet twice: from the ward's list, where medicines are saved on their own tab, and
// from a discharge order opened with F9. The second part needs the case-rate order off, which the
// statement row right before this one sees to.
void DemoReach::ThePelnoHospitalsSheetSavesSinclairsMedicinesOnTheirOwnTab()
{
    // The demo hospital made the client PELNO, as the README says.
    sqlite3(QStringLiteral("UPDATE \"PATIENT_DATA.tbHospitalInfo\" SET Clientname = 'PELNO'"));
    // The client name is read at the start-up, so it is changed before this login. It stays
    // changed when the step ends; the version-3 step sets it back.
    frmPatientList &window = logIn(kMedicalWardNurse);
    script().onModal(QStringLiteral("frmDCRInstructionMedicationSheetPEL"), [this](QDialog &dialog) {
        auto &sheet = static_cast<frmDCRInstructionMedicationSheetPEL &>(dialog);
        int row = -1;
        for (int r = 1; r < sheet.mshFlexDcrList->Rows(); ++r)
            if (sheet.mshFlexDcrList->TextMatrix(r, 1) == QStringLiteral("2610603"))
                row = r;
        ASSERT_GT(row, 0);
        sheet.mshFlexDcrList->setRow(row);
        sheet.mshFlexDcrList_DblClick();
        sheet.tabDcr->setTab(3);
        EXPECT_EQ(sheet.tabDcr->TabCaption(3), QStringLiteral("Medications Sheet Entry"));
        // The first Save finds the medicines empty and is refused. Only an OK is queued for it and
        // no signature, so a sheet that asked the nurse to sign first would fail here.
        script().answer(ui::vbOK);
        sheet.cmdSaveMedication->click();
        EXPECT_EQ(script().messages().last(), QStringLiteral("Please enter medications."));
        sheet.txtDCRMedications->setPlainText(QStringLiteral("CEFUROXIME 500 MG TAB, TWICE A DAY FOR 7 DAYS"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        // Queued without a function: the viewer is expected to open, but nothing on it is looked
        // at.
        script().onModal(QStringLiteral("frmReportViewer"));
        sheet.cmdSaveMedication->click();
        EXPECT_EQ(sheet.tabDcr->Tab(), 0) << "printed, and back on the list";
        dialog.close();
    });
    window.cmdDcrInstructions->click();
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseDischargeInstructions"), QStringLiteral("IDNum = '2610603'"), {})
                  .text(QStringLiteral("Medications")),
              QStringLiteral("CEFUROXIME 500 MG TAB, TWICE A DAY FOR 7 DAYS"));

    // From BEAUMONT's plain discharge order (the case rates off, as the
    // case-rate row leaves them): the PELNO sheet with its medicines tab
    // and the draft buttons.
    const DemoPatient beaumont{"2610602", "00436618", "BEAUMONT", "FELIX", "ARTHUR", "312", "3MW", {}};
    // One flag for each level: `opened` for the order that F9 brings up and this one for the sheet
    // opened from it. A failure then tells which of the two did not come.
    bool sheetShown = false;
    inWorkspace(beaumont, [&](frmFinal &workspace) {
        bool opened = false;
        script().onModal(QStringLiteral("frmHBPS"), [&](QDialog &order) {
            opened = true;
            script().onModal(QStringLiteral("frmDCRInstructionMedicationSheetPEL"), [&](QDialog &dialog) {
                sheetShown = true;
                auto &sheet = static_cast<frmDCRInstructionMedicationSheetPEL &>(dialog);
                EXPECT_EQ(sheet.tabDcr->TabCaption(3), QStringLiteral("Medications Sheet Entry"));
                EXPECT_TRUE(sheet.tabDcr->isTabEnabled(3));
                EXPECT_FALSE(sheet.lblExit[2]->isHidden()) << "Save as Draft";
                sheet.lblExit_Click(0);
            });
            // The order is handled as a plain QDialog here, so its button is found by its object
            // name.
            order.findChild<QPushButton *>(QStringLiteral("btnDischargeMedication"))->click();
            order.close();
        });
        QTest::keyClick(&workspace, Qt::Key_F9);
        EXPECT_TRUE(opened) << "F9 opened no discharge order";
    });
    EXPECT_TRUE(sheetShown);
}

// Reads the stored medicines in the grid of version 3, where each intake time has a column of its
// own. Nothing is changed, and the client name has to be set back first, since the step above
// leaves it altered.
void DemoReach::TheMedicalWardOpensBeaumontsSheetInVersionThreeWithHisMedicinesInItsGrid()
{
    // Version 3 switched on, as the README says.
    // The PELNO sheet of the row above would win: the client back at DEMO.
    sqlite3(QStringLiteral("UPDATE \"PATIENT_DATA.tbHospitalInfo\" SET Clientname = 'DEMO'"));
    sqlite3(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('NewDischargeMedicationV3', '1', '1')"));
    // Both statements are in place before the login, so this start-up already works with them.
    frmPatientList &window = logIn(kMedicalWardNurse);
    script().onModal(QStringLiteral("frmDCRInstructionMedicationSheetV3"), [](QDialog &dialog) {
        auto &sheet = static_cast<frmDCRInstructionMedicationSheetV3 &>(dialog);
        for (int r = 1; r < sheet.mshFlexDcrList->Rows(); ++r)
            if (sheet.mshFlexDcrList->TextMatrix(r, 1) == QStringLiteral("2610602"))
                sheet.mshFlexDcrList->setRow(r);
        sheet.mshFlexDcrList_DblClick();
        EXPECT_EQ(sheet.txtIDnum->text(), QStringLiteral("2610602"));
        EXPECT_EQ(sheet.txtClinicContactNumber->text(), QStringLiteral("(02) 8555 0142"));
        EXPECT_EQ(sheet.txtFFLab->text(), QStringLiteral("Prothrombin time (INR) after 5 days"));
        // The header and three medicines. Asserted, since the cells of all three rows are read
        // below.
        ASSERT_EQ(sheet.MSHFlexDCRMEDS->Rows(), 4);
        EXPECT_TRUE(sheet.MSHFlexDCRMEDS->TextMatrix(2, 0).startsWith(QStringLiteral("#7 Warfarin")));
        EXPECT_EQ(sheet.MSHFlexDCRMEDS->TextMatrix(1, 2), QStringLiteral("8 AM"));
        // Columns 2, 4, 5 and 6 are read in turn: a morning time, an evening time, the bedtime one
        // and a remark. A time put under the wrong part of the day would fail on the cell's place
        // and not on its text.
        EXPECT_EQ(sheet.MSHFlexDCRMEDS->TextMatrix(1, 4), QStringLiteral("8 PM")) << "under PM";
        EXPECT_EQ(sheet.MSHFlexDCRMEDS->TextMatrix(2, 5), QStringLiteral("9 PM")) << "under Hours of Sleep";
        EXPECT_EQ(sheet.MSHFlexDCRMEDS->TextMatrix(3, 6), QStringLiteral("For fever"));
        dialog.close();
    });
    window.cmdDcrInstructions->click();
}

// Lists the ward's templates with their status. The form is opened directly, without the menu
// item, and nothing on it is changed.
void DemoReach::TheMedicalWardKeepsItsHomeCarePlanTemplates()
{
    // The charge nurse's menu item opens the form for the ward chosen; here
    // the ward is the medical nurse's own.
    logIn(kMedicalWardNurse);
    script().onModal(QStringLiteral("frmHCPTemplate"), [](QDialog &dialog) {
        auto &templates = static_cast<frmHCPTemplate &>(dialog);
        QStringList listed;
        for (int r = 1; r < templates.MSHFlexBuild->Rows(); ++r)
            listed << templates.MSHFlexBuild->TextMatrix(r, 2) + u'=' + templates.MSHFlexBuild->TextMatrix(r, 3);
        // Sorted, because the check is about which templates there are and in what state, not
        // about the order in which the grid shows them.
        listed.sort();
        EXPECT_EQ(listed, QStringList({"HYPERTENSION=ACTIVE", "PNEUMONIA - ADULT=ACTIVE", "POST-OPERATIVE CARE (OLD)=INACTIVE"}));
        dialog.close();
    });
    ui::showModal(ui::form<frmHCPTemplate>());
}

// Prints everything on the x-ray list at once and follows the result in three places: the list on
// the form, the notice in the database and the file that stands for the printer.
void DemoReach::TheSurgicalWardPrintsItsVerifiedResultsInOneBatch()
{
    frmPatientList &window = logIn(kSurgicalWardNurse);
    ASSERT_TRUE(window.cmdCommunication->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmAutoPrint"), [&](QDialog &dialog) {
        auto &batch = static_cast<frmAutoPrint &>(dialog);
        // Element 0 of the radiology grids is the list that the "print all" button for x-rays
        // works on.
        ui::FlexGrid *xrays = batch.mshflexRadiology[0];
        ASSERT_EQ(xrays->Rows(), 2);
        EXPECT_EQ(xrays->TextMatrix(1, 5), QStringLiteral("XR26110088"));
        batch.cmdXrayPrintAll->click();
        // Every x-ray printed leaves the list: its one line stays blank.
        EXPECT_EQ(xrays->Rows(), 2);
        EXPECT_EQ(xrays->TextMatrix(1, 5), QString());
        dialog.close();
    });
    window.cmdCommunication->click();
    // Printing also acknowledges: the request's notice gets a date in AcknowledgedDate.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                       QStringLiteral("NoticeType = 'AP' AND RefNum = 'XR26110088' AND AcknowledgedDate IS NOT NULL")),
              1);
    // The constructor has sent all printing to this file, so a size above 0 shows that something
    // went to the printer.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("printed.pdf"))).size() > 0);
}

// Goes through the whole path: the access code asked for on Ctrl+F10, a switch toggled, a default
// station chosen, the signed save, and then the default station cleared again so that the rows
// below find the charge nurse's start-up unchanged.
void DemoReach::TheChargeNurseChangesAStationSwitchOnTheControlPanel()
{
    // A function and not a value, since the switch is read again after the save, once against the
    // old value and once against the running program's setting.
    const auto takeHomeMeds = [this] { return db.rows(QStringLiteral("PATIENT_DATA..tbHospitalInfo")).text(QStringLiteral("TakeHomeMeds")); };
    const QString before = takeHomeMeds();
    workAsChargeNurse([&](frmPatientList &window) {
        script().onModal(QStringLiteral("frmAccessCode"), [](QDialog &form) {
            auto &gate = static_cast<frmAccessCode &>(form);
            gate.txtAccessCode->setText(QStringLiteral("GLIMWEP"));
            QTest::keyClick(gate.txtAccessCode, Qt::Key_Return);
        });
        script().onModal(QStringLiteral("frmControlPanel"), [&](QDialog &form) {
            auto &panel = static_cast<frmControlPanel &>(form);
            // The button starts out as Edit: this click opens the panel for changes, and the later
            // click on the same button saves them. After the save it reads Edit again.
            panel.cmdSave->click();
            // The box is turned over and not set to a fixed state, so the step works whatever the
            // demo ships; the check at the end only asks that the stored value differs.
            panel.box(38)->setChecked(!panel.box(38)->isChecked()); // "Take Home Meds"
            panel.SSTab1->setTab(1);
            // findText() gives -1 for a name that is not in the box, and setting that clears the
            // choice. The check of DefaultStationID below would then fail.
            panel.cboStation[0]->setCurrentIndex(panel.cboStation[0]->findText(QStringLiteral("MEDICAL WARD - 3RD FLOOR")));
            signs(kChargeNurse);
            script().answer(ui::vbOK);
            panel.cmdSave->click();
            EXPECT_EQ(script().messages().last(),
                      QStringLiteral("Some changes may take in effect only after restarting the program."));
            EXPECT_EQ(panel.cmdSave->text().remove(u'&'), QStringLiteral("Edit")) << "the stored switches shown";
            EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStationID")), QStringLiteral("3MW"));
            // "Clear" and "Save" give the charge nurse her station menu again.
            panel.cmdSave->click();
            // A stored default station would take the charge nurse past the station menu at her
            // next start-up, and workAtTheMedicalWard() expects that menu in the rows below.
            panel.cmdClear->click();
            signs(kChargeNurse);
            script().answer(ui::vbOK);
            panel.cmdSave->click();
            panel.cmdExit->click();
        });
        QTest::keyClick(&window, Qt::Key_F10, Qt::ControlModifier);
    });
    EXPECT_NE(takeHomeMeds(), before);
    // The running program has to follow what was stored without a restart: "1" in the database
    // goes with true in modStart::TakeHomeMeds.
    EXPECT_EQ(modStart::TakeHomeMeds, takeHomeMeds() == QLatin1String("1"));
    EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStationID")), QString());
}

// Three forms from the patient list's menu on one chosen patient. Each printout adds its caption
// to `printed`, so the final comparison shows both that all four appeared and in what order.
void DemoReach::AbernathysHamaConsentAndFluidBalanceAreRecordedAndPrinted()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    QStringList printed;
    // Queues one viewer. It has to be called once before each click that prints, as in the two
    // calls for the fluid sheet.
    const auto viewed = [&] {
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { printed << viewer.windowTitle(); });
    };
    choose(window, kAbernathy);
    script().onModal(QStringLiteral("frmHAMA"), [&](QDialog &dialog) {
        auto &hama = static_cast<frmHAMA &>(dialog);
        script().answer(ui::vbOK);
        // The first click comes with the form still empty and only an OK queued: the reason has to
        // be asked for before any signature.
        hama.cmdButton[0]->click();
        EXPECT_EQ(script().messages().value(0), QStringLiteral("Please provide reason for HAMA."));
        hama.txtReasonHAMA->setText(QStringLiteral("FINANCIAL"));
        hama.txtRelative->setText(QStringLiteral("ABERNATHY, ROSE"));
        hama.txtWitness->setText(QStringLiteral("HARPER, ELLEN"));
        signs(kMedicalWardNurse);
        viewed();
        hama.cmdButton[0]->click();
        EXPECT_TRUE(hama.isVisible()) << "it stays open";
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseHAMA"), QStringLiteral("IDNum = '2610486'")), 1);
        // Button 2 deletes the record just saved, after a Yes and a second signature. The count
        // for the patient goes from 1 back to 0.
        script().answer(ui::vbYes);
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        hama.cmdButton[2]->click();
    });
    window.mnuHAMA->trigger();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseHAMA"), QStringLiteral("IDNum = '2610486'")), 0);

    script().onModal(QStringLiteral("frmSurgicalTreatment"), [&](QDialog &dialog) {
        auto &consent = static_cast<frmSurgicalTreatment &>(dialog);
        // Queued before the typing: Return on the part of a name opens the doctors' list, and
        // picks() takes the row in which some cell starts with the code.
        picks(QStringLiteral("D0101"));
        QTest::keyClicks(consent.txtSurgeon, QStringLiteral("ASH"));
        QTest::keyClick(consent.txtSurgeon, Qt::Key_Return);
        EXPECT_TRUE(consent.txtSurgeon->text().startsWith(QStringLiteral("ASHCROFT, "))) << consent.txtSurgeon->text().toStdString();
        consent.txtOperation->setText(QStringLiteral("APPENDECTOMY"));
        signs(kMedicalWardNurse);
        viewed();
        consent.cmdButton[0]->click();
        consent.cmdButton[1]->click();
    });
    window.mnuAuthorization->trigger();

    script().onModal(QStringLiteral("frmFluid"), [&](QDialog &dialog) {
        auto &fluid = static_cast<frmFluid &>(dialog);
        for (int column = 0; column < 4; ++column)
            EXPECT_FALSE(fluid.lblShift[std::size_t(column)]->text().isEmpty()) << column;
        // A letter is refused where it stands, the box marked, and nothing
        // more is taken until Backspace: 6a00 is never 600.
        QTest::keyClicks(fluid.txtOral[0], QStringLiteral("6a00"));
        EXPECT_EQ(fluid.txtOral[0]->text(), QStringLiteral("6"));
        EXPECT_TRUE(ui::numberFieldOf(*fluid.txtOral[0])->isMarked());
        // Backspace takes the mark and the 6 away, so that the box is empty and the digits typed
        // next give 600.
        QTest::keyClick(fluid.txtOral[0], Qt::Key_Backspace);
        QTest::keyClicks(fluid.txtOral[0], QStringLiteral("600"));
        QTest::keyClicks(fluid.txtParenteral[0], QStringLiteral("500"));
        QTest::keyClicks(fluid.txtUrine[0], QStringLiteral("700"));
        // 600 by mouth and 500 by the other way make 1100 for the shift's intake; the output is
        // the 700 of urine alone. The totals are there before anything is saved.
        EXPECT_EQ(fluid.txtInputTotal[0]->text(), QStringLiteral("1100"));
        EXPECT_EQ(fluid.txtOutputTotal[0]->text(), QStringLiteral("700"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        fluid.cmdSave[0]->click();
        EXPECT_EQ(script().messages().last(), QStringLiteral("Record updated."));
        viewed();
        fluid.Command1[1]->click();
        // The second printing button needs its own viewer. Both printouts carry the same caption,
        // which is why it stands twice in the list below.
        viewed();
        fluid.Command1[2]->click();
        fluid.Command1[0]->click();
    });
    window.mnuFluid->trigger();
    EXPECT_EQ(printed, (QStringList{"Leaving the Hospital Against Medical Advice", "Authorization for Surgical Treatment",
                                    "Fluid Intake and Output Sheet", "Fluid Intake and Output Sheet"}));
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseFluid"), QStringLiteral("IDNum = '2610486'")).text(QStringLiteral("InputTotal")),
              QStringLiteral("1100"));
}

// No admission time is given: the steps open this patient through inCaseRateOrder(), and the
// workspace is opened with the two numbers alone.
const DemoPatient kBaldwin{"2610481", "00218185", "BALDWIN", "ROSALIND", "MAE", "302", "3MW", {}};

// Opens the patient's workspace and presses F9 there. Which order form comes up depends on the
// hospital's settings: with the case rates on it is this one, with them off it is frmHBPS.
// `opened` turns the wrong one into a failure with words of its own.
void DemoReach::inCaseRateOrder(const DemoPatient &patient, const std::function<void(frmHBPSCaseRate &)> &work)
{
    inWorkspace(patient, [&](frmFinal &workspace) {
        bool opened = false;
        script().onModal(QStringLiteral("frmHBPSCaseRate"), [&](QDialog &dialog) {
            opened = true;
            work(static_cast<frmHBPSCaseRate &>(dialog));
        });
        QTest::keyClick(&workspace, Qt::Key_F9);
        EXPECT_TRUE(opened) << "F9 opened no case-rate order";
    });
}

// Opens an order that was never saved and one that was, and compares what tells them apart: the
// new one shows the "auto" label and today's date, the saved one its stored remarks and no label.
void DemoReach::TheCaseRateOrderShowsANewAndASavedOrderWithItsSideButtons()
{
    // The order's date is compared with the current date read a moment later. Begun just before
    // midnight, the two could be different days.
    keepsToOneDay();
    logIn(kMedicalWardNurse);
    QStringList opened;
    inCaseRateOrder(kBaldwin, [&](frmHBPSCaseRate &order) {
        EXPECT_EQ(order.windowTitle(), QStringLiteral("Discharge Order"));
        EXPECT_TRUE(order.lblAuto->isVisible());
        EXPECT_EQ(order.lblAuto->text(), QStringLiteral(" Auto (Server Time)"));
        EXPECT_EQ(order.dtpOrder->Value().date(), QDate::currentDate());
        // Three buttons each open one window, and each handler notes the caption. Of the three
        // only the first is compared as text; the other two are counted.
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { opened << viewer.windowTitle(); });
        order.cmdCommon->click();
        script().onModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&](QDialog &sheet) {
            opened << sheet.windowTitle();
            sheet.close();
        });
        order.btnDischargeMedication->click();
        script().onModal(QStringLiteral("frmPatientProblemMultiple"), [&](QDialog &problems) {
            opened << problems.windowTitle();
            problems.close();
        });
        order.cmdAddPP->click();
        order.Command1[2]->click();
    });
    EXPECT_EQ(opened.size(), 3) << opened.join(u',').toStdString();
    EXPECT_EQ(opened.value(0), QStringLiteral("Most Common ICD10's per Sub-specialty"));
    QString remarks;
    // Starts as true, the opposite of what is expected, so that an order which never opened cannot
    // pass the check below.
    bool automatic = true;
    inCaseRateOrder(kCarver, [&](frmHBPSCaseRate &order) {
        remarks = order.txtRemarks->toPlainText();
        automatic = order.lblAuto->isVisible();
        order.Command1[2]->click();
    });
    EXPECT_EQ(remarks, QStringLiteral("FOR TAKE HOME MEDICINES"));
    EXPECT_FALSE(automatic) << "the stored dates show";
}

// Choosing "with operation" on a new order has to bring the operation that is already on record
// for the patient. The text is read at once, since the order is then closed without saving.
void DemoReach::TheCaseRateOrderBringsTheRecordedOperation()
{
    logIn(kSurgicalWardNurse);
    const DemoPatient sutherland{"2610561", "00274127", "SUTHERLAND", "GRAHAM", "NEIL", "401", "4SW", {}};
    QString operation;
    inCaseRateOrder(sutherland, [&](frmHBPSCaseRate &order) {
        order.optWithOperation[0]->click();
        operation = order.txtOperation->toPlainText();
        // The operation chosen is the nurse's change: Close asks before it goes.
        script().answer(ui::vbYes);
        order.Command1[2]->click();
    });
    EXPECT_EQ(operation, QStringLiteral("APPENDECTOMY"));
}

/// Every text of a grid, row by row, cells joined with "|".
static QStringList gridTexts(const ui::FlexGrid &grid)
{
    // Row 0, the headers, is left out. An empty row of four columns gives "|||" and not an empty
    // string, so blank lines stay recognisable: they begin with a bar.
    QStringList rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.Cols(); ++col)
            cells << grid.TextMatrix(row, col);
        rows << cells.join(u'|');
    }
    return rows;
}

// Reads an order that has stored codes. The grid is turned into one text, so the checks below show
// that each code and fee is in the grid, not in which row it stands.
void DemoReach::TheCaseRateOrderListsTheStoredCodes()
{
    logIn(kMedicalWardNurse);
    QString codes;
    inCaseRateOrder(kCarver, [&](frmHBPSCaseRate &order) {
        codes = gridTexts(*order.mshflxICD).join(u'/');
        order.Command1[2]->click();
    });
    // CARVER's pneumonia with its case rate and his stone without one.
    EXPECT_TRUE(codes.contains(QStringLiteral("J18.9"))) << codes.toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("N20.1"))) << codes.toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("No case rate."))) << codes.toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("10,500"))) << codes.toStdString();
}

/// A right-click on a final diagnosis' description choosing `item`.
static void rightClickDescription(ui::DialogScript &script, ui::FlexGrid &grid, int row, int description,
                                  const QString &item, const QString &opens = {},
                                  const std::function<void(QDialog &)> &dialog = {})
{
    // The choice, and the dialog that the choice may open, are queued before the mouse press,
    // because the menu runs inside the mouse event. An empty `opens` stands for an item that opens
    // no dialog.
    script.chooseMenu(item);
    if (!opens.isEmpty())
        script.onModal(opens, dialog);
    QTest::mousePress(grid.inputWidget(row), Qt::RightButton, Qt::NoModifier, grid.cellPoint(row, description));
    QTest::mouseRelease(grid.inputWidget(row), Qt::RightButton, Qt::NoModifier, grid.cellPoint(row, description));
}

/// The form's dialog is looked at and cancelled.
static std::function<void(QDialog &)> seenAndCancelled(QString &title)
{
    // The caption is written through a reference, so the QString passed in has to live until the
    // dialog has been shown. The callers pass locals of their step.
    return [&title](QDialog &form) {
        title = form.windowTitle();
        form.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    };
}

// Types, searches and tags codes on one order and reads the fee after each change, then edits a
// procedure's description on a second order under another nurse. Results are gathered in strings
// and checked after both orders are closed; neither is saved.
void DemoReach::ICDCodesAreTypedSearchedAndTaggedOnTheCaseRateOrder()
{
    logIn(kMedicalWardNurse);
    QString specific, pneumonia, prostate, prostateRate, searchTitle, taggedHF, secondHF, secondRowHF, untaggedHF, editICD,
        editRVS;
    inCaseRateOrder(kCarver, [&](frmHBPSCaseRate &order) {
        auto *grid = order.findChild<ui::FlexGrid *>(QStringLiteral("mshflxICD"));
        auto *box = order.findChild<QLineEdit *>(QStringLiteral("txtDiagEntry"));
        auto *hospitalFee = order.findChild<QLabel *>(QStringLiteral("lblHF"));
        ASSERT_TRUE(grid && box && hospitalFee);
        // Columns are found by their headers, so the order of the columns does not matter to this
        // part. A missing header gives -1, which the assertion below catches before a cell is
        // read.
        const auto column = [&](const QString &header) {
            for (int col = 0; col < grid->Cols(); ++col)
                if (grid->TextMatrix(0, col) == header)
                    return col;
            return -1;
        };
        const int icd = column(QStringLiteral("ICD"));
        const int description = column(QStringLiteral("Description/Diagnosis"));
        const int caseRate = column(QStringLiteral("Case Rate/Subgroup"));
        ASSERT_TRUE(icd >= 0 && description >= 0 && caseRate >= 0);
        // With an empty code this finds the first free row, which is how the row for the new code
        // is chosen.
        const auto rowOf = [&](const QString &code) {
            for (int row = 1; row < grid->Rows(); ++row)
                if (grid->TextMatrix(row, icd) == code)
                    return row;
            return -1;
        };
        // The click on the ICD cell brings up the entry box. What it holds is selected and deleted
        // before the typing, as the new code would otherwise be added to the old one.
        const auto typeCode = [&](int row, const QString &code) {
            grid->setRow(row);
            grid->setCol(icd);
            QMetaObject::invokeMethod(grid, "Click");
            ASSERT_TRUE(box->isVisible());
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, code);
            QTest::keyClick(box, Qt::Key_Return);
        };
        const auto rightClick = [&](int row, const QString &item, const QString &opens = {},
                                    const std::function<void(QDialog &)> &dialog = {}) {
            rightClickDescription(script(), *grid, row, description, item, opens, dialog);
        };
        const int pneumoniaRow = rowOf(QStringLiteral("J18.9"));
        ASSERT_GT(pneumoniaRow, 0);
        // J18.9 typed again: its specific descriptions to choose from.
        script().onModal(QStringLiteral("frmSpecificDiagnosis"), [&](QDialog &form) {
            auto *list = form.findChild<ui::FlexGrid *>(QStringLiteral("flxDiagnoses"));
            // The caption and the first two descriptions are kept in one text. The second
            // description is then taken with a double-click and OK.
            specific = form.windowTitle() + u'|' + list->TextMatrix(1, 0) + u'|' + list->TextMatrix(2, 0);
            list->setRow(2);
            QMetaObject::invokeMethod(list, "DblClick");
            form.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        typeCode(pneumoniaRow, QStringLiteral("J18.9"));
        pneumonia = grid->TextMatrix(pneumoniaRow, description);
        // The search button beside the first empty row; then N40.0 typed
        // there: no case rate.
        const int empty = rowOf(QString());
        ASSERT_GT(empty, 0);
        script().onModal(QStringLiteral("frmICDCodeSearch"), [&](QDialog &search) {
            searchTitle = search.windowTitle();
            search.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        });
        // The search buttons belong to the rows on screen, so their number is the grid row less
        // TopRow(): with TopRow() 1, row 3 has the button cmdICDSearch(2).
        auto *search = order.findChild<QPushButton *>(QStringLiteral("cmdICDSearch(%1)").arg(empty - grid->TopRow()));
        ASSERT_TRUE(search && search->isVisible());
        search->click();
        typeCode(empty, QStringLiteral("N40.0"));
        prostate = grid->TextMatrix(empty, description);
        prostateRate = grid->TextMatrix(empty, caseRate);
        // The tags: the totals under the grid follow them.
        rightClick(pneumoniaRow, QStringLiteral("PHIC First Case Rate"));
        // One label serves all three states, so it is copied after each menu choice: the first
        // case rate's fee, then the fee shown in the row itself, and nothing after Untag.
        taggedHF = hospitalFee->text();
        rightClick(pneumoniaRow, QStringLiteral("PHIC Second Case Rate"));
        secondHF = hospitalFee->text();
        secondRowHF = grid->TextMatrix(pneumoniaRow, column(QStringLiteral("Hosp. Fee")));
        rightClick(pneumoniaRow, QStringLiteral("Untag"));
        untaggedHF = hospitalFee->text();
        rightClick(pneumoniaRow, QStringLiteral("Edit ICD Description"), QStringLiteral("frmSpecificDiagnosis"),
                   seenAndCancelled(editICD));
        // The codes typed and tagged are not saved: Close asks first.
        script().answer(ui::vbYes);
        order.Command1[2]->click();
    });
    // The appendicitis of the surgical ward, with its posted appendectomy.
    logIn(kSurgicalWardNurse);
    // A second session within the same row. The script goes on, so what was queued for the first
    // order has to have been used up by now.
    const DemoPatient sutherland{"2610561", "00274127", "SUTHERLAND", "GRAHAM", "NEIL", "401", "4SW", {}};
    inCaseRateOrder(sutherland, [&](frmHBPSCaseRate &order) {
        auto *grid = order.findChild<ui::FlexGrid *>(QStringLiteral("mshflxICD"));
        ASSERT_TRUE(grid);
        int appendicitis = -1;
        for (int row = 1; row < grid->Rows(); ++row)
            if (grid->TextMatrix(row, 1) == QLatin1String("K35.80"))
                appendicitis = row;
        ASSERT_GT(appendicitis, 0) << gridTexts(*grid).join(u'/').toStdString();
        // The description is in column 3. Choosing the RVS item on the same cell has to open the
        // procedure's dialog and not the one for diagnoses.
        rightClickDescription(script(), *grid, appendicitis, 3, QStringLiteral("Edit RVS Description"),
                              QStringLiteral("frmSpecificProcedure"), seenAndCancelled(editRVS));
        order.Command1[2]->click();
    });
    EXPECT_EQ(editICD, QStringLiteral("Entry for ICD Description"));
    // The procedure's dialog carries the same caption as the one for diagnoses; the form's name in
    // the handler is what tells the two apart.
    EXPECT_EQ(editRVS, QStringLiteral("Entry for ICD Description"));
    EXPECT_TRUE(specific.startsWith(QStringLiteral("Entry for ICD Description|PNEUMONIA"))) << specific.toStdString();
    EXPECT_TRUE(pneumonia.startsWith(QStringLiteral("PNEUMONIA"))) << pneumonia.toStdString();
    EXPECT_TRUE(prostate.startsWith(QStringLiteral("BENIGN PROSTATIC HYPERPLASIA"))) << prostate.toStdString();
    EXPECT_EQ(prostateRate, QStringLiteral("No case rate."));
    EXPECT_EQ(searchTitle, QStringLiteral("ICD Code Search - Diagnosis"));
    EXPECT_EQ(taggedHF, QStringLiteral("10,500"));
    EXPECT_EQ(secondHF, secondRowHF) << "the second case rate's fee";
    EXPECT_TRUE(untaggedHF.isEmpty()) << untaggedHF.toStdString();
    // Left unsaved: the stored codes stay as they were.
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..TBPATIENTDIAGNOSIS"), "IDNUM = '2610554' AND DIAGNOSISID = 'N40.0'"), 0);
}

// Compares the doctors' fees of a saved and of a new order, then marks one item of the checklist.
// The order is closed without saving, so the mark does not reach the rows below.
void DemoReach::TheCaseRateOrdersListTheirFeesAndChecklist()
{
    logIn(kMedicalWardNurse);
    QString storedFees, newFees, remarksBefore, remarksAfter, markBefore, markAfter;
    inCaseRateOrder(kCarver, [&](frmHBPSCaseRate &order) {
        storedFees = (gridTexts(*order.flxCaseRate1Dr) + gridTexts(*order.mshflxPF)).join(u'/');
        order.Command1[2]->click();
    });
    inCaseRateOrder(kBaldwin, [&](frmHBPSCaseRate &order) {
        // The case-rate-1 list is put in front of the professional fees, so the startsWith() check
        // below reads that list's first row.
        newFees = (gridTexts(*order.flxCaseRate1Dr) + gridTexts(*order.mshflxPF)).join(u'/');
        // "Billing Checklist": a click marks the first item.
        ui::FlexGrid &list = *order.mshFlexCheckList;
        // The statement row that comes before this step in the table switches the checklist on.
        // Without it the list is not open to clicks.
        ASSERT_TRUE(list.isEnabled());
        remarksBefore = order.txtRemarks->toPlainText();
        markBefore = list.TextMatrix(1, 4);
        list.setRow(1);
        list.setCol(1);
        // The click is sent to the grid as its own signal, after row and column were set. Mark and
        // remarks are read before and after it, so the step need not know what they ship as.
        QMetaObject::invokeMethod(&list, "Click");
        markAfter = list.TextMatrix(1, 4);
        remarksAfter = order.txtRemarks->toPlainText();
        // The mark is not saved: Close asks first.
        script().answer(ui::vbYes);
        order.Command1[2]->click();
    });
    EXPECT_TRUE(storedFees.contains(QStringLiteral("15,000"))) << storedFees.toStdString();
    // BALDWIN's new order lists her attending doctor for case rate 1.
    EXPECT_TRUE(newFees.startsWith(QStringLiteral("D0101|"))) << newFees.toStdString();
    EXPECT_NE(markAfter, markBefore);
    EXPECT_NE(remarksAfter, remarksBefore) << "items 1 to 5 go into or out of the remarks";
}

// Follows the doctors' fee list through its edges in one go: a new row, a refused character, the
// largest amount, an unknown code, a doctor entered twice, a free name and the reset. Values are
// copied on the way, as the reset clears the list.
void DemoReach::ADoctorsCodeIsTypedIntoTheProfessionalFees()
{
    logIn(kMedicalWardNurse);
    QStringList typed, refusals;
    QString amount, longest, withoutCode, stopped;
    bool stoppedMarked = false;
    int stoppedRows = 0;
    QStringList reset, afterReset, listedBefore;
    inCaseRateOrder(kBaldwin, [&](frmHBPSCaseRate &order) {
        auto *list = order.findChild<ui::FlexGrid *>(QStringLiteral("mshflxPF"));
        auto *box = order.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        ASSERT_TRUE(list && box);
        // The nurse clicks a cell of the list and types into its box.
        const auto typeInto = [&](int row, int col, const QString &text) {
            list->setRow(row);
            list->setCol(col);
            QMetaObject::invokeMethod(list, "Click");
            ASSERT_TRUE(box->isVisible());
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, text);
        };
        // An amount on the last doctor: Enter goes on to a new row.
        listedBefore = gridTexts(*list);
        // The list's last filled row. Return on its amount adds a row, whose index is kept as
        // `free`.
        const int last = list->Rows() - 1;
        typeInto(last, 2, QStringLiteral("5000"));
        QTest::keyClick(box, Qt::Key_Return);
        const int free = last + 1;
        ASSERT_EQ(list->Rows(), free + 1) << gridTexts(*list).join(u'/').toStdString();
        ASSERT_EQ(list->Row(), free);
        QTest::keyClicks(box, QStringLiteral("D0106"));
        QTest::keyClick(box, Qt::Key_Return);
        // The code typed into column 0 brings the doctor's name into column 1.
        typed << list->TextMatrix(free, 0) << list->TextMatrix(free, 1);
        // The box moves on to the amount: a point is refused and marks the
        // box with the fee's words, nothing typed after it is taken and
        // Enter takes none of it, until Ctrl+A and new digits replace it.
        QTest::keyClicks(box, QStringLiteral("799.99"));
        // Of "799.99" the box keeps 799: the point is refused, and the two nines after it are not
        // taken while the box is marked.
        stopped = box->text();
        const ui::NumberField *fee = ui::numberFieldOf(*box);
        stoppedMarked = fee && fee->isMarked();
        const int rowsBefore = list->Rows();
        QTest::keyClick(box, Qt::Key_Return);
        // The difference in rows is 0 if Return did nothing. Had the fee been taken, the list
        // would have gone on to a new row, as it did after the amount of 5000.
        stoppedRows = list->Rows() - rowsBefore;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("12,000"));
        // The comma between the thousands may be typed and stays in the box.
        amount = box->text();
        // At most 99,999,999: a ninth digit is refused.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("150000009"));
        // The first eight digits make 15,000,000 and the ninth would pass the limit. The cell is
        // read while the box is still open, so it already follows the typing, with its commas.
        longest = list->TextMatrix(free, 2);
        // The refused ninth digit has marked the box, and Return takes nothing from a marked box.
        // Delete comes first, and the row count below then shows that Return went on.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(list->Rows(), free + 2);
        // An unknown code opens the doctors' list; closed unchosen, the code
        // is refused.
        QString listTitle;
        script().onModal(QStringLiteral("frmCodeSearch"), [&](QDialog &search) {
            listTitle = search.windowTitle();
            // Either way the list is closed without a choice, which makes the order refuse the
            // code itself with the first of the two notices.
            if (auto *cancel = search.findChild<QPushButton *>(QStringLiteral("cmdCancel")))
                cancel->click();
            else
                search.reject();
        });
        script().answer(ui::vbOK);
        typeInto(free + 1, 0, QStringLiteral("D9999"));
        QTest::keyClick(box, Qt::Key_Return);
        // The second refusal: the doctor with this code already stands in row `free`.
        script().answer(ui::vbOK);
        typeInto(free + 1, 0, QStringLiteral("D0106"));
        QTest::keyClick(box, Qt::Key_Return);
        // Copied now, because the messages are cleared before the reset is tried.
        refusals = script().messages();
        EXPECT_EQ(listTitle, QStringLiteral("Search Doctor"));
        // "0" lets a name be typed.
        typeInto(free + 1, 0, QStringLiteral("0"));
        QTest::keyClick(box, Qt::Key_Return);
        withoutCode = list->TextMatrix(free + 1, 0);
        EXPECT_EQ(list->Col(), 1) << "the name is typed next";
        // "Reset" asks, then lists the admission's doctors again.
        script().clearShown();
        // Yes answers the warning that the changes will be lost, OK the notice that follows.
        script().answer(ui::vbYes);
        script().answer(ui::vbOK);
        order.findChild<QPushButton *>(QStringLiteral("cmdResetDoctors"))->click();
        reset = script().messages();
        afterReset = gridTexts(*list);
        order.Command1[2]->click();
    });
    EXPECT_EQ(typed.value(0), QStringLiteral("D0106"));
    EXPECT_FALSE(typed.value(1).isEmpty()) << "the doctor's name fills";
    EXPECT_EQ(stopped, QStringLiteral("799"));
    EXPECT_TRUE(stoppedMarked);
    EXPECT_EQ(stoppedRows, 0) << "Enter took a marked fee";
    EXPECT_EQ(amount, QStringLiteral("12,000"));
    EXPECT_EQ(longest, QStringLiteral("15,000,000"));
    EXPECT_EQ(refusals, (QStringList{"You have entered an invalid doctor code.",
                                     "Name of doctor already exists. Please double-check the list."}));
    EXPECT_EQ(withoutCode, QStringLiteral("0"));
    EXPECT_EQ(reset, (QStringList{"Previous changes on list of professional fees will be deleted.",
                                  "Successfully reset list of professional fees."}));
    // Rows whose first cell is empty begin with a bar and are dropped. The comparison is thus
    // about the doctors listed and not about how many blank lines stand below them.
    const auto doctors = [](const QStringList &rows) {
        QStringList filled;
        for (const QString &row : rows)
            if (!row.startsWith(u'|'))
                filled << row;
        return filled;
    };
    EXPECT_EQ(doctors(afterReset), doctors(listedBefore)) << "the admission's doctors again, D0106 gone";
    // The reset is also logged, once, under the admission's number.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), "Idnum = '2610481' AND Remarks = 'Reset doctors'"), 1);
}

// Runs with the two switches inserted right before it in the table. The separate case-rate-1 grid
// is then hidden, and the attending doctor is expected in the first row of the remaining list.
void DemoReach::TheDoctorsRolesAreGivenInOneList()
{
    logIn(kMedicalWardNurse);
    QString doctor, role;
    bool oneList = false;
    QColor colour;
    inCaseRateOrder(kBaldwin, [&](frmHBPSCaseRate &order) {
        auto *list = order.findChild<ui::FlexGrid *>(QStringLiteral("mshflxPF"));
        auto *caseRate1 = order.findChild<ui::FlexGrid *>(QStringLiteral("flxCaseRate1Dr"));
        ASSERT_TRUE(list && caseRate1);
        oneList = !caseRate1->isVisible();
        doctor = list->TextMatrix(1, 0);
        // A right-click on a doctor gives him a role and its colour.
        script().chooseMenu(QStringLiteral("SURGEON"));
        QTest::mousePress(list->inputWidget(1), Qt::RightButton, Qt::NoModifier, list->cellPoint(1, 1));
        QTest::mouseRelease(list->inputWidget(1), Qt::RightButton, Qt::NoModifier, list->cellPoint(1, 1));
        // The role is put into column 3 of the doctor's row, and the text colour of the row
        // changes with it.
        role = list->TextMatrix(1, 3);
        colour = list->CellForeColor(1, 1);
        // The role given is not saved: Close asks first.
        script().answer(ui::vbYes);
        order.Command1[2]->click();
    });
    EXPECT_TRUE(oneList);
    EXPECT_EQ(doctor, QStringLiteral("D0101")) << "the attending doctor joins the one list";
    EXPECT_EQ(role, QStringLiteral("SURGEON"));
    EXPECT_EQ(colour, ui::colorFromNumber(255));
}

// Follows an order through its states with a new opening for each: saved for one patient, then
// sent and revoked for another. The stored letter is read after each part.
void DemoReach::ACaseRateOrderIsSavedAnotherSentAndRevoked()
{
    logIn(kMedicalWardNurse);
    QString told;
    inCaseRateOrder(kBaldwin, [&](frmHBPSCaseRate &order) {
        signs(kMedicalWardNurse);
        // The success notice is a form and not a message box, so its text is read from the form's
        // field and does not show up in messages().
        script().onModal(QStringLiteral("frmCustomMessage"), [&](QDialog &message) {
            told = static_cast<frmCustomMessage &>(message).txtMessage->toPlainText();
            message.close();
        });
        order.Command1[0]->click(); // "&Save"
    });
    EXPECT_TRUE(told.startsWith(QStringLiteral("Discharge order information successfully updated."))) << told.toStdString();
    // The letter of the order's state: S after saving here, then F after sending and R after
    // revoking, as the two later checks read it.
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseDischargeNotice"), QStringLiteral("IDNum = '2610481'")).text(QStringLiteral("RecordStatus")),
              QStringLiteral("S"));

    inCaseRateOrder(kCarver, [&](frmHBPSCaseRate &order) {
        // The problem check the patient-problem row switched on asks first.
        script().answer(ui::vbYes);
        script().answer(ui::vbYes);
        signs(kMedicalWardNurse);
        order.Command1[1]->click(); // "Send Final Discharge Order to Billing"
        EXPECT_EQ(script().messages(),
                  (QStringList{"No patient problem tagged for this patient. Do you wish to continue?",
                               "Are you sure you want to send final discharge order to the Billing department?"}));
        // Sending is final: No stays the question's default.
        for (const ui::ShownDialog &shown : script().shown()) {
            if (shown.text.startsWith(QLatin1String("Are you sure you want to send"))) {
                EXPECT_EQ(shown.defaultButton, 2);
            }
        }
    });
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseDischargeNotice"), QStringLiteral("IDNum = '2610554'")).text(QStringLiteral("RecordStatus")),
              QStringLiteral("F"));
    // Read on a new opening of the order: the sent state has to be taken from the database, and
    // the send button has to be shut because of it.
    bool sendShut = false;
    inCaseRateOrder(kCarver, [&](frmHBPSCaseRate &order) {
        sendShut = !order.Command1[1]->isEnabled();
        script().answer(ui::vbYes);
        // signs() fills in no remarks. This signature gives a reason for the revocation, so it is
        // scripted in full.
        script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &signature) {
            auto &validation = static_cast<frmTransaction_UserValidation &>(signature);
            validation.txtUserID->setText(QLatin1String(kMedicalWardNurse.code));
            validation.txtAccessCode->setText(QLatin1String(kMedicalWardNurse.accessCode));
            validation.txtRemarks->setPlainText(QStringLiteral("PATIENT STAYS ANOTHER DAY"));
            validation.cmdOK->click();
        });
        script().answer(ui::vbOK);
        order.cmdRevoke->click();
        EXPECT_EQ(script().messages().last(), QStringLiteral("Discharge order was successfully revoked."));
    });
    EXPECT_TRUE(sendShut);
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseDischargeNotice"), QStringLiteral("IDNum = '2610554'")).text(QStringLiteral("RecordStatus")),
              QStringLiteral("R"));
}

// The first and middle names are left empty. The steps open this patient through the workspace,
// which needs only the two numbers, and none of them reads the names from here.
const DemoPatient kGarrison{"2610462", "00405836", "GARRISON", "", "", "307", "3MW", {}};

/// The list of assessments as "number|status" per line.
static QStringList assessmentsListed(const AssessmentForm &form)
{
    // One entry for each line of the grid, so an assessment of two items appears twice under its
    // number. Entry i of the result is row i + 1 of the grid, as the header is left out.
    QStringList listed;
    for (int row = 1; row < form.mshflexList->Rows(); ++row)
        listed << form.mshflexList->TextMatrix(row, AssessmentForm::lcAssessment) + u'|'
                      + form.mshflexList->TextMatrix(row, AssessmentForm::lcStatus).trimmed();
    return listed;
}

// Charts height and weight first, then tries the same revocation twice: signed by the ward's nurse
// it is refused, signed by the charge nurse it goes through. The clinical form has to list the
// same assessments afterwards.
void DemoReach::GarrisonsUnpaidAssessmentIsRevokedByTheChargeNurse()
{
    logIn(kMedicalWardNurse);
    // No height and weight charted: the side menu's "Weight/Height" first.
    inWorkspace(kGarrison, [&](frmFinal &workspace) {
        script().onModal(QStringLiteral("frmHtWt"), [&](QDialog &dialog) {
            auto &chart = static_cast<frmHtWt &>(dialog);
            // In this form box 1 takes the height and box 0 the weight, though both are called
            // txtHeight. The patient read below has 172 as Height and 70 as Weight.
            chart.txtHeight[1]->setText(QStringLiteral("172"));
            chart.txtHeight[0]->setText(QStringLiteral("70"));
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            chart.cmdOption[0]->click();
        });
        workspace.ctrMenu1->cmdMenu_Click(7); // "Weight/Height"
        // The same opening goes on with the charted measures: a request
        // asked next is not refused for want of them.
        EXPECT_EQ(workspace.patient().Height, QStringLiteral("172"));
        // The workspace and its request tab are asked for the patient separately. Both have to
        // carry the new measures, or a request made in the same opening would still go by the old
        // ones.
        EXPECT_EQ(workspace.requestTab->patient().Weight, QStringLiteral("70"));
        EXPECT_TRUE(modStart::CheckTransactionPrerequisites(workspace.requestTab->patient()));
        EXPECT_EQ(workspace.txtHt->text(), QStringLiteral("172"));
    });
    QStringList before, after, refused;
    inWorkspace(kGarrison, [&](frmFinal &workspace) {
        script().onModal(QStringLiteral("frmCashAssessment"), [&](QDialog &dialog) {
            auto &form = static_cast<AssessmentForm &>(dialog);
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 0), QStringLiteral("1"));
            before = assessmentsListed(form);
            // indexOf() counts from 0 and the grid has a header, hence the 1 added. An entry that
            // is missing gives -1 + 1 = 0, which the assertion refuses.
            const int line = int(before.indexOf(QStringLiteral("NS000034|UNPAID"))) + 1;
            ASSERT_GT(line, 0) << before.join(u',').toStdString();
            // Signed by the ward's nurse, who lacks the right.
            form.mshflexList->setRow(line);
            QMetaObject::invokeMethod(form.mshflexList, "Click");
            script().answer(ui::vbYes);
            // This signature needs a reason as well, so the remarks are filled in here instead of
            // calling signs(). The right is judged by the signer and not by the nurse who logged
            // in.
            script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &signature) {
                auto &validation = static_cast<frmTransaction_UserValidation &>(signature);
                validation.txtUserID->setText(QLatin1String(kMedicalWardNurse.code));
                validation.txtAccessCode->setText(QLatin1String(kMedicalWardNurse.accessCode));
                validation.txtRemarks->setPlainText(QStringLiteral("CHARGED TWICE"));
                validation.cmdOK->click();
            });
            script().answer(ui::vbOK);
            form.cmdOption[1]->click();
            // Taken before the second try, so that the refusal is known to belong to the first.
            refused = script().messages();
            // The charge nurse holds it.
            form.mshflexList->setRow(line);
            QMetaObject::invokeMethod(form.mshflexList, "Click");
            script().answer(ui::vbYes);
            script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &signature) {
                auto &validation = static_cast<frmTransaction_UserValidation &>(signature);
                validation.txtUserID->setText(QLatin1String(kChargeNurse.code));
                validation.txtAccessCode->setText(QLatin1String(kChargeNurse.accessCode));
                validation.txtRemarks->setPlainText(QStringLiteral("CHARGED TWICE"));
                validation.cmdOK->click();
            });
            script().answer(ui::vbOK);
            form.cmdOption[1]->click();
            // Read before the form closes; the two lines have to have changed their status on the
            // list that is still open.
            after = assessmentsListed(form);
            script().answer(ui::vbYes);
            form.cmdClose->click();
        });
        workspace.ctrMenu1->cmdMenu_Click(1); // "Cash Assessment"
        QString clinical;
        QStringList listed;
        // The clinical form is opened in the same workspace, after the cash form has closed, and
        // lists the assessments anew.
        script().onModal(QStringLiteral("frmAssessmentClinical"), [&](QDialog &dialog) {
            auto &form = static_cast<AssessmentForm &>(dialog);
            clinical = form.windowTitle();
            listed = assessmentsListed(form);
            script().answer(ui::vbYes);
            form.cmdClose->click();
        });
        workspace.ctrMenu1->cmdMenu_Click(10); // "Clinical Assessment"
        EXPECT_EQ(clinical, QStringLiteral("Assessment Entry For Clinical Department"));
        EXPECT_EQ(listed, after);
    });
    // The assessment has two lines. Only one of them was chosen, yet both are revoked, since the
    // revocation goes by the number.
    EXPECT_EQ(before.count(QStringLiteral("NS000034|UNPAID")), 2);
    EXPECT_TRUE(before.join(u',').contains(QStringLiteral("|REVOKED"))) << before.join(u',').toStdString();
    EXPECT_TRUE(before.join(u',').contains(QStringLiteral("|OR-771204"))) << before.join(u',').toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("Sorry, you don't have access right to revoke assessments.")));
    EXPECT_TRUE(script().messages().contains(QStringLiteral("Assessment successfully revoked.")));
    EXPECT_EQ(after.count(QStringLiteral("NS000034|REVOKED")), 2);
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = 'NS000034' AND RecordStatus = 'R'")), 2);
}

// Logs the nurse in itself, so a step can use it for a second session after a restart. A failed
// assertion in `work` returns from `work` alone; the form is still closed here, and the call that
// opened it can end.
void DemoReach::inGarrisonsClinicalAssessment(const std::function<void(AssessmentForm &)> &work)
{
    logIn(kMedicalWardNurse);
    inWorkspace(kGarrison, [&](frmFinal &workspace) {
        script().onModal(QStringLiteral("frmAssessmentClinical"), [&](QDialog &dialog) {
            auto &form = static_cast<AssessmentForm &>(dialog);
            work(form);
            script().answer(ui::vbYes);
            form.cmdClose->click();
        });
        workspace.ctrMenu1->cmdMenu_Click(10); // "Clinical Assessment"
    });
}

// The admission time is filled in for this patient, because the steps hand the patient over with
// inWork() and do not open a workspace, where it would be loaded.
const DemoPatient kDrummond{"2610439", "00334801", "DRUMMOND", "ALASTAIR", "IAN", "409", "4SW",
                            QDateTime(QDate(2026, 11, 23), QTime(12, 36))};

// Uses the entry point for assessments without opening the workspace; openPatient() does the part
// the workspace would have done. The Yes is queued after `work`, so answers that `work` queues are
// used first.
void DemoReach::inDrummondsCashAssessment(const std::function<void(AssessmentForm &)> &work)
{
    logIn(kSurgicalWardNurse);
    openPatient(kDrummond);
    script().onModal(QStringLiteral("frmCashAssessment"), [&](QDialog &dialog) {
        auto &form = static_cast<AssessmentForm &>(dialog);
        work(form);
        script().answer(ui::vbYes);
        form.cmdClose->click();
    });
    itemEntries::Post_Assessment(kDrummond.inWork());
}

void DemoReach::picks(const QString &text)
{
    // `text` is captured by value, as the list opens only after this function has returned.
    script().onModal(QStringLiteral("frmCodeSearch"), [text](QDialog &list) {
        auto &search = static_cast<frmCodeSearch &>(list);
        for (int row = 1; row < search.grdList->Rows(); ++row) {
            for (int col = 0; col < search.grdList->Cols(); ++col) {
                // Each cell of a row is tried, and the first match from the top wins. A doctor's
                // code therefore finds its row just as the beginning of a medicine's name does.
                if (search.grdList->TextMatrix(row, col).startsWith(text)) {
                    search.grdList->setRow(row);
                    search.cmdSelect->click();
                    return;
                }
            }
        }
        ADD_FAILURE() << text.toStdString() << " is not in the list";
        // The list is closed also when nothing matched. Otherwise the call that opened it would
        // wait on an open dialog after the failure.
        search.close();
    });
}

// Keys lines as department, item and quantity, where Return on the quantity opens the next line.
// The third line meets the two refusals, for an item already on the list and for an inactive one.
// The form is left without saving.
void DemoReach::MedicinesAndSuppliesAreKeyedIntoDrummondsCashAssessment()
{
    inDrummondsCashAssessment([&](AssessmentForm &form) {
        ui::FlexGrid &grid = *form.mshflexEntry;
        type(form.txtEntry, QStringLiteral("PH"));
        picks(QStringLiteral("AMOXICILLIN"));
        type(form.txtEntry, QStringLiteral("AMOX"));
        // The amount is there as soon as the item is found, before a quantity has been typed.
        EXPECT_EQ(grid.TextMatrix(1, 6).trimmed(), QStringLiteral("12"));
        type(form.txtEntry, QStringLiteral("3"));
        EXPECT_EQ(grid.Row(), 2) << "the next line waits";
        type(form.txtEntry, QStringLiteral("PH"));
        type(form.txtEntry, QStringLiteral("200302"));
        EXPECT_EQ(grid.TextMatrix(2, 5).trimmed(), QStringLiteral("95"));
        type(form.txtEntry, QStringLiteral("2"));
        EXPECT_EQ(grid.Row(), 3);

        type(form.txtEntry, QStringLiteral("PH"));
        script().answer(ui::vbOK);
        type(form.txtEntry, QStringLiteral("200302"));
        EXPECT_EQ(script().messages().value(0), QStringLiteral("Can't charge the same Medicine/Supply."));
        // The refused code stays in the box and is selected, so that the next typing replaces it.
        EXPECT_EQ(form.txtEntry->selectedText(), QStringLiteral("200302"));
        picks(QStringLiteral("RANITIDINE"));
        script().answer(ui::vbOK);
        type(form.txtEntry, QStringLiteral("RANI"));
        EXPECT_EQ(script().messages().value(1), QStringLiteral("Record is inactive. Please enter an active item."));
        // Up and Down move between the lines.
        QTest::keyClick(form.txtEntry, Qt::Key_Up);
        EXPECT_EQ(grid.Row(), 2);
        QTest::keyClick(form.txtEntry, Qt::Key_Down);
        EXPECT_EQ(grid.Row(), 3);
    });
}

// Saves a cash assessment for one patient and a clinical one for another, each as its ward's own
// nurse, and prints the first one's slip twice. The second part needs a new session, since another
// nurse has to log in.
void DemoReach::DrummondsAssessmentIsSavedUnderItsNumberAndItsSlipReprinted()
{
    QStringList slips;
    // The slip's title, copy and lines as the viewer shows them.
    const auto slip = [this](QDialog &viewer) {
        const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
        report::writePdf(*modStart::Report, pdf);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished(30000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QStringList seen{viewer.windowTitle()};
        // Phrases are added in this fixed order and only if they are in the printout, so one
        // comparison shows which are present and which are not. The words "ORIGINAL COPY" and
        // "REPRINTED COPY" tell the two prints apart.
        for (const char *part : {"ORIGINAL COPY", "REPRINTED COPY", "NS1001", "WOUND DRESSING, SIMPLE", "PIPE-IN OXYGEN",
                                 "NS1002", "FOR OR: NPO AFTER MIDNIGHT"})
            if (printed.contains(QLatin1String(part)))
                seen << QLatin1String(part);
        return seen.join(u'|');
    };
    inDrummondsCashAssessment([&](AssessmentForm &form) {
        ui::FlexGrid &grid = *form.mshflexEntry;
        type(form.txtEntry, QStringLiteral("NS"));
        picks(QStringLiteral("WOUND DRESSING"));
        type(form.txtEntry, QStringLiteral("WOUND"));
        type(form.txtEntry, QStringLiteral("2"));
        type(form.txtEntry, QStringLiteral("OX"));
        picks(QStringLiteral("PIPE-IN OXYGEN"));
        type(form.txtEntry, QStringLiteral("OX-PIPE"));
        script().answer(ui::vbYes);
        // The Yes and this handler serve the Return on the quantity below: the question comes
        // first, then the readings.
        script().onModal(QStringLiteral("frmPSIReading"), [](QDialog &reading) {
            auto &psi = static_cast<frmPSIReading &>(reading);
            type(psi.txtTank, QStringLiteral("1004"));
            type(psi.txtLastReading, QStringLiteral("700"));
            psi.lblExit[1]->click();
        });
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        EXPECT_EQ(script().messages().value(0), QStringLiteral("Is this a PSI Oxygen?"));
        // No stays the question's default: Enter keeps the typed quantity.
        for (const ui::ShownDialog &shown : script().shown()) {
            // The question is found among the shown boxes by its words. Default button 2 is No,
            // although the script itself answers Yes.
            if (shown.text == QLatin1String("Is this a PSI Oxygen?")) {
                EXPECT_EQ(shown.defaultButton, 2);
            }
        }
        // 200 PSI of pipe-in oxygen, priced per 100 PSI.
        EXPECT_EQ(grid.TextMatrix(2, 4).trimmed(), QStringLiteral("200"));
        // 200 PSI count as two units of 100, so 500 makes 250 for each 100 PSI.
        EXPECT_EQ(grid.TextMatrix(2, 6).trimmed(), QStringLiteral("500"));

        script().answer(ui::vbYes);
        signs(kSurgicalWardNurse);
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { slips << slip(viewer); });
        form.Command1[0]->click(); // "&Save"
        EXPECT_EQ(grid.Rows(), 2) << "one blank line";
        QStringList listed;
        for (int row = 1; row < form.mshflexList->Rows(); ++row)
            listed << form.mshflexList->TextMatrix(row, 1);
        // Two items were saved, so the new number stands on two lines of the list.
        EXPECT_EQ(listed.count(QStringLiteral("NS1001")), 2);
        const int line = int(listed.indexOf(QStringLiteral("NS1001"))) + 1;
        form.mshflexList->setRow(line);
        QMetaObject::invokeMethod(form.mshflexList, "Click");
        signs(kSurgicalWardNurse);
        // The reprint asks for a signature of its own and opens a viewer of its own, as the first
        // print did.
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { slips << slip(viewer); });
        form.cmdOption[0]->click();
    });
    EXPECT_EQ(slips, (QStringList{"Print Assessment Slip|ORIGINAL COPY|NS1001|WOUND DRESSING, SIMPLE|PIPE-IN OXYGEN",
                                  "Reprint Assessment Slip|REPRINTED COPY|NS1001|WOUND DRESSING, SIMPLE|PIPE-IN OXYGEN"}));
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = 'NS1001'")), 2);
    EXPECT_EQ(db.rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = 'NS1001' AND ItemID = 'OX-PIPE'"))
                  .field(QStringLiteral("Amount"))
                  .toDouble(),
              500);

    // As 10231, GARRISON's clinical assessment takes the next number.
    m_script.emplace();
    // Ends the first nurse's session as row() does between rows: forms unloaded, start-up reset,
    // classes installed. The new script made above counts its messages from 0.
    ui::Forms::unloadAll();
    modStart::resetStartupForTests();
    installClasses();
    QString remarks;
    inGarrisonsClinicalAssessment([&](AssessmentForm &form) {
        type(form.txtEntry, QStringLiteral("OR"));
        picks(QStringLiteral("THYROIDECTOMY"));
        // The procedure asks for remarks before it goes on the line. Return on the item first
        // opens the search list, then this form, and both handlers are waiting by then.
        script().onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [](QDialog &dialog) {
            auto &asked = static_cast<frmClinicalAssessmentRemarks &>(dialog);
            asked.txtRemarks->setPlainText(QStringLiteral("NPO AFTER MIDNIGHT"));
            asked.cmdOption->click();
        });
        type(form.txtEntry, QStringLiteral("THY"));
        signs(kMedicalWardNurse);
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { remarks = slip(viewer); });
        form.Command1[0]->click(); // "&Save"
        QStringList listed = assessmentsListed(form);
        // The row for a revoked assessment, again index + 1, with 0 for not found. Its reprint has
        // to be refused before a signature is asked for, so only an OK is queued.
        const int revoked = int(listed.indexOf(QStringLiteral("NS000031|REVOKED"))) + 1;
        ASSERT_GT(revoked, 0) << listed.join(u',').toStdString();
        form.mshflexList->setRow(revoked);
        QMetaObject::invokeMethod(form.mshflexList, "Click");
        script().answer(ui::vbOK);
        form.cmdOption[0]->click();
        EXPECT_EQ(script().messages().last(), QStringLiteral("Can't reprint this asssessment because it is already revoked."));
    });
    // Both kinds of assessment take their numbers from one sequence: the cash one above got NS1001
    // and this one NS1002.
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = 'NS1002' AND IDNum = '2610462'")), 1);
    EXPECT_TRUE(remarks.contains(QStringLiteral("NS1002"))) << remarks.toStdString();
}

// Prices the same kinds of entry in two sessions: services and an operation on the cash form, then
// a procedure with remarks on the clinical form. Neither is saved, so the demo's number sequence
// is not touched.
void DemoReach::ServicesAndProceduresArePricedByDrummondsRoomClass()
{
    inDrummondsCashAssessment([&](AssessmentForm &form) {
        ui::FlexGrid &grid = *form.mshflexEntry;
        type(form.txtEntry, QStringLiteral("NS"));
        picks(QStringLiteral("WOUND DRESSING"));
        type(form.txtEntry, QStringLiteral("WOUND"));
        EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("WOUND DRESSING, SIMPLE"));
        EXPECT_EQ(grid.TextMatrix(1, 5).trimmed(), QStringLiteral("400"));
        type(form.txtEntry, QStringLiteral("2"));
        // Column 5 is the price of one and column 6 the amount of the line: 400 times 2 gives 800.
        EXPECT_EQ(grid.TextMatrix(1, 6).trimmed(), QStringLiteral("800"));
        type(form.txtEntry, QStringLiteral("OR"));
        picks(QStringLiteral("APPENDECTOMY"));
        type(form.txtEntry, QStringLiteral("APP"));
        EXPECT_EQ(grid.TextMatrix(2, 5).trimmed(), QStringLiteral("16500"));
    });
    // The new script comes first in this restart. value(0) below then is the first message of the
    // second session and not one of the cash form's.
    m_script.emplace();
    ui::Forms::unloadAll();
    modStart::resetStartupForTests();
    installClasses();
    inGarrisonsClinicalAssessment([&](AssessmentForm &form) {
        ui::FlexGrid &grid = *form.mshflexEntry;
        QStringList departments;
        for (int i = 0; i < form.lvwDepartments->topLevelItemCount(); ++i)
            departments << form.lvwDepartments->topLevelItem(i)->text(0);
        EXPECT_TRUE(departments.contains(QStringLiteral("OR"))) << departments.join(u',').toStdString();
        type(form.txtEntry, QStringLiteral("OR"));
        picks(QStringLiteral("THYROIDECTOMY"));
        // The remarks typed, Escape: the question, whose Enter keeps them
        // for Ok to put on the line.
        script().onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [this](QDialog &dialog) {
            auto &asked = static_cast<frmClinicalAssessmentRemarks &>(dialog);
            asked.txtRemarks->setFocus();
            QTest::keyClicks(asked.txtRemarks, QStringLiteral("NPO AFTER MIDNIGHT"));
            // pressOnBox() answers the coming question with a key, so the question's default
            // button decides. answer() would name the button and prove nothing about the default.
            script().pressOnBox(Qt::Key_Return);
            QTest::keyClick(asked.txtRemarks, Qt::Key_Escape);
            EXPECT_TRUE(asked.isVisible());
            asked.cmdOption->click();
        });
        type(form.txtEntry, QStringLiteral("THY"));
        EXPECT_EQ(script().messages().value(0), QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
        // The remarks are read from the form's line data, beside the price in the grid.
        EXPECT_EQ(form.lines().line(1).remarks, QStringLiteral("NPO AFTER MIDNIGHT"));
        EXPECT_EQ(grid.TextMatrix(1, 5).trimmed(), QStringLiteral("18000"));
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1")) << "its quantity";
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        type(form.txtEntry, QStringLiteral("OR"));
        picks(QStringLiteral("THYROIDECTOMY"));
        // The same procedure typed a second time is refused at once; no handler is queued for the
        // remarks, so they must not be asked for.
        script().answer(ui::vbOK);
        type(form.txtEntry, QStringLiteral("THY"));
        EXPECT_EQ(script().messages().last(), QStringLiteral("Can't charge the same item."));
    });
}

// Uses the search of discharged stays from two menus. From the late-charge menu a double-click
// opens the charges of the stay; from the menu for earlier results, which this step switches on,
// the same double-click opens the viewer.
void DemoReach::TheChargeNurseFindsDischargedStaysForLateChargesAndEarlierRecords()
{
    sqlite3(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('ShowDischargedResultHistory', '1', '1')"));
    QString charged;
    QStringList viewed;
    // The switch was inserted before this login. It is not taken back: the steps on earlier stays
    // further down use the same menu and rely on it.
    workAsChargeNurse([&](frmPatientList &window) {
        script().onModal(QStringLiteral("frmSearchRecievable"), [&](QDialog &form) {
            auto &search = static_cast<frmSearchRecievable &>(form);
            // Part of the name in small letters is enough; the found stay is checked by its number
            // before it is opened.
            QTest::keyClicks(search.txtSearch[0], QStringLiteral("aber"));
            QTest::keyClick(search.txtSearch[0], Qt::Key_Return);
            ASSERT_EQ(search.mshflexList->TextMatrix(1, 2), QStringLiteral("2610411"));
            EXPECT_EQ(search.mshflexList->CellForeColor(1, 1), ui::colorFromNumber(ui::vbRed));
            script().onModal(QStringLiteral("frmCharge"), [&](QDialog &dialog) {
                auto &charges = static_cast<frmCharge &>(dialog);
                // Caption, number and name are joined into one text, so that a single comparison
                // at the end covers all three.
                charged = charges.windowTitle() + u'|' + charges.txtId->text() + u'|' + charges.txtPatient->text();
            });
            search.mshflexList->setRow(1);
            search.mshflexList_DblClick();
            search.cmdClose->click();
        });
        window.mnuReceivable->trigger();
        script().onModal(QStringLiteral("frmSearchRecievable"), [&](QDialog &form) {
            auto &search = static_cast<frmSearchRecievable &>(form);
            script().onModal(QStringLiteral("frmDischargeViewing"), [&](QDialog &dialog) {
                auto &viewer = static_cast<frmDischargeViewing &>(dialog);
                viewed = {viewer.txtId->text(), viewer.txtRoom->text(), viewer.txtPxAccount->text()};
                viewer.cmdExit->click();
            });
            // No name is typed this time. The stay is looked for by its number in the list as it
            // opens.
            for (int row = 1; row < search.mshflexList->Rows(); ++row) {
                if (search.mshflexList->TextMatrix(row, 2) == QLatin1String("2610416"))
                    search.mshflexList->setRow(row);
            }
            search.mshflexList_DblClick();
            search.cmdClose->click();
        });
        ASSERT_TRUE(window.mnuDischargedResultsHistory->isVisible());
        window.mnuDischargedResultsHistory->trigger();
    });
    EXPECT_EQ(charged, QStringLiteral("RECEIVABLE UPDATE|2610411|ABERNATHY, LEONARD CHASE"));
    EXPECT_EQ(viewed, (QStringList{QStringLiteral("2610416"), QStringLiteral("302"), QStringLiteral("HARBORLINE HMO")}));
}

/// The charge nurse's search of discharged stays opened on the menu that
/// reaches the earlier records, `work` running on the viewer of 2610416.
static void viewPembertonsStay(frmPatientList &window, ui::DialogScript &script,
                               const std::function<void(frmDischargeViewing &)> &work,
                               const QString &stay = QStringLiteral("2610416"))
{
    // The captures by reference hold because trigger() at the end runs the search and the viewer
    // before this function returns. The caller's `work` runs on the viewer, which is closed after
    // it.
    script.onModal(QStringLiteral("frmSearchRecievable"), [&](QDialog &form) {
        auto &search = static_cast<frmSearchRecievable &>(form);
        script.onModal(QStringLiteral("frmDischargeViewing"), [&](QDialog &dialog) {
            auto &viewer = static_cast<frmDischargeViewing &>(dialog);
            work(viewer);
            viewer.cmdExit->click();
        });
        for (int row = 1; row < search.mshflexList->Rows(); ++row) {
            if (search.mshflexList->TextMatrix(row, 2) == stay)
                search.mshflexList->setRow(row);
        }
        search.mshflexList_DblClick();
        search.cmdClose->click();
    });
    window.mnuDischargedResultsHistory->trigger();
}

// Reads one past stay in full: header, visible result tabs, profile and confinements. Then it
// opens another stay of the same patient, one without a history row, where header and pages must
// still come up.
void DemoReach::AnEarlierStaysHeaderPagesAndConfinementsAreShown()
{
    QStringList header, departments, confinements, reports;
    QColor account;
    bool profileForReading = false;
    workAsChargeNurse([&](frmPatientList &window) {
        viewPembertonsStay(window, script(), [&](frmDischargeViewing &v) {
            header = QStringList{v.txtPatient->text(), v.txtSex->text(),     v.txtPxAccount->text(),
                                 v.txtDoctor2->text(), v.txtWt->text(),      v.txtHt->text(),
                                 v.txtBloodType->text(), v.txtDiagnosis->text(), v.txtRoom->text()};
            // These fields are only checked to be filled and are not compared with a text.
            EXPECT_FALSE(v.txtDob->text().isEmpty() || v.txtAge->text().isEmpty() || v.txtStatus->text().isEmpty()
                         || v.txtDateAdmitted->text().isEmpty());
            account = v.txtPxAccount->palette().color(QPalette::Text);
            // Tabs() counts the hidden tabs too, so each one is asked whether it is visible before
            // its caption is listed.
            for (int tab = 0; tab < v.resultsTab->tabSSTab2->Tabs(); ++tab)
                if (v.resultsTab->tabSSTab2->isTabVisible(tab))
                    departments << v.resultsTab->tabSSTab2->TabCaption(tab);
            v.tabSSTab1->setTab(frmDischargeViewing::PageProfile);
            // isHidden() tells whether the button itself was hidden, whatever the page around it
            // is doing. A past stay's profile can be read but not edited or saved.
            profileForReading = v.profileTab->cmdSaveprofile->isHidden() && v.profileTab->cmdUpdate->isHidden();
            script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { reports << viewer.windowTitle(); });
            v.profileTab->cmdViewSummary->click();
            v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
            ClinicalSummaryTab &summary = *v.clinicalSummaryTab;
            for (int row = 1; row < summary.mshflexClin->Rows(); ++row)
                confinements << summary.mshflexClin->TextMatrix(row, 1);
            // The confinement is chosen by its number. Entry i of the list stands in row i + 1 of
            // the grid, since the header was not collected.
            summary.mshflexClin->setRow(int(confinements.indexOf(QStringLiteral("2507318"))) + 1);
            summary.mshflexClin_Click();
            summary.cmdClinical[0]->click();
            EXPECT_TRUE(summary.rtbClinical->toPlainText().contains(QStringLiteral("Medications :")));
            // The summary is printed once from the profile page and once from here, which gives
            // the same caption twice.
            script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { reports << viewer.windowTitle(); });
            summary.cmdClinicalPrint->click();
        });
    });
    EXPECT_EQ(header, (QStringList{"PEMBERTON, LYDIA CLAIRE", "F", "HARBORLINE HMO", "ASHCROFT, MIRIAM LOUISE", "74.2", "171",
                                   "B+", "URINARY TRACT INFECTION", "302"}));
    EXPECT_EQ(account, ui::colorFromNumber(ui::vbRed));
    EXPECT_EQ(departments, (QStringList{"&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station", "Pulmonary", "MRI"}));
    EXPECT_TRUE(profileForReading);
    EXPECT_EQ(confinements, (QStringList{"2610416", "2507318", "2504112B", "2412207"}));
    EXPECT_EQ(reports, (QStringList{"Clinical Summary", "Clinical Summary"}));

    // Her stay 2412207 has no history row: found in the search, its header
    // and both pages still show it.
    QString patient, room, brief;
    QStringList only;
    bool opened = false;
    workAsChargeNurse([&](frmPatientList &window) {
        // The helper's last argument asks for the other stay. `opened` tells a stay that could not
        // be opened from one whose fields are empty.
        viewPembertonsStay(
            window, script(),
            [&](frmDischargeViewing &v) {
                opened = true;
                patient = v.txtPatient->text();
                room = v.txtRoom->text();
                v.tabSSTab1->setTab(frmDischargeViewing::PageProfile);
                brief = v.profileTab->txtBriefHistory->toPlainText();
                v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
                for (int row = 1; row < v.clinicalSummaryTab->mshflexClin->Rows(); ++row)
                    only << v.clinicalSummaryTab->mshflexClin->TextMatrix(row, 1);
            },
            QStringLiteral("2412207"));
    });
    EXPECT_TRUE(opened) << "the search lists 2412207";
    EXPECT_EQ(patient, QStringLiteral("PEMBERTON, LYDIA CLAIRE"));
    EXPECT_EQ(room, QStringLiteral("303"));
    EXPECT_TRUE(brief.isEmpty());
    // Opened from the stay without a history row, the page lists this one stay and not the four
    // shown before.
    EXPECT_EQ(only, QStringList{QStringLiteral("2412207")});
}

// Views the results of the imaging tabs and then the heart-station list. For the latter, the
// number of viewers each request opens is told beforehand, and two tables show which readings were
// staged.
void DemoReach::AnEarlierStaysImagingResultsPrint()
{
    QStringList printed;
    workAsChargeNurse([&](frmPatientList &window) {
        viewPembertonsStay(window, script(), [&](frmDischargeViewing &v) {
            ResultsTab &tab = *v.resultsTab;
            // What differs between the imaging tabs: the page, the grid and the map of its
            // buttons. The four tabs then go through one loop with the same checks.
            struct Imaging
            {
                ResultsTab::SubTab subTab;
                ui::FlexGrid *grid;
                QMap<int, QPushButton *> *buttons;
            };
            for (const Imaging &imaging : {Imaging{ResultsTab::SubXray, tab.mshflexXray, &tab.cmdResultX},
                                           Imaging{ResultsTab::SubUltrasound, tab.mshflexUltra, &tab.cmdResultU},
                                           Imaging{ResultsTab::SubCT, tab.mshflexCT, &tab.cmdCTexit},
                                           Imaging{ResultsTab::SubMRI, tab.MSHFlexMRI, &tab.cmdMRIResult}}) {
                tab.tabSSTab2->setTab(imaging.subTab);
                // View is the button under key 2 in each of these maps. QMap's operator[] adds an
                // empty entry for a key it lacks, so the key has to be there.
                QPushButton *view = (*imaging.buttons)[2];
                // View is shut until a result has been clicked, open after the click and shut
                // again once the viewer has been opened.
                EXPECT_FALSE(view->isEnabled());
                imaging.grid->setRow(1);
                QMetaObject::invokeMethod(imaging.grid, "Click");
                EXPECT_TRUE(view->isEnabled());
                script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { printed << viewer.windowTitle(); });
                view->click();
                EXPECT_FALSE(view->isEnabled()) << "View waits for the next click";
            }
        });
    });
    EXPECT_EQ(printed, (QStringList{"Xray Result", "ULTRASOUND Result", "CTSCAN Result", "MRI Result"}));

    // "Heart Station": each result clicked and viewed; the package prints
    // its two members in turn; a double-click on the ECG or the spirometry
    // stages its readings for the heart station's printouts.
    QMap<QString, QStringList> viewers;
    // The results viewed, with the viewers each opens: the ECG, an arterial
    // scan and the package; every other row is clicked for its View.
    const QMap<QString, int> viewed{{QStringLiteral("HS26100102"), 1},
                                    {QStringLiteral("HS26100105"), 2},
                                    {QStringLiteral("HS26100120"), 2}};
    // Noted in a flag and checked after the loop, so that one dead row does not keep the other
    // rows from being tried.
    bool everyViewEnabled = true;
    // Both tables are emptied first, so the single rows counted at the end can only come from this
    // step's double-clicks.
    sqlite3(QStringLiteral("DELETE FROM \"STATION.tbNurseECGRep\"; DELETE FROM \"STATION.tbNursePulmoRep\""));
    workAsChargeNurse([&](frmPatientList &window) {
        viewPembertonsStay(window, script(), [&](frmDischargeViewing &v) {
            ResultsTab &tab = *v.resultsTab;
            tab.tabSSTab2->setTab(ResultsTab::SubHeart);
            ui::FlexGrid &list = *tab.mshflexHeart;
            for (int row = 1; row < list.Rows(); ++row) {
                const QString request = list.TextMatrix(row, 1).trimmed();
                list.setRow(row);
                QMetaObject::invokeMethod(&list, "Click");
                QPushButton *view = tab.cmdExitResultE[1];
                if (!view->isEnabled()) {
                    everyViewEnabled = false;
                    continue;
                }
                // value() gives 0 for a request that is not in the map. For such a row no viewer
                // is queued and View is not pressed.
                const int shown = viewed.value(request);
                // One handler is queued for each viewer, since a handler serves one dialog: the
                // package HS26100120 opens two in turn.
                for (int i = 0; i < shown; ++i)
                    script().onModal(QStringLiteral("frmReportViewer"),
                                     [&, request](QDialog &viewer) { viewers[request] << viewer.windowTitle(); });
                if (shown > 0)
                    view->click();
                // Column 8 tells the kind of result. Only rows of kind E and R are double-clicked,
                // and these double-clicks fill the two tables counted below.
                const QString kind = list.TextMatrix(row, 8).trimmed();
                if (kind == QLatin1String("E") || kind == QLatin1String("R"))
                    QMetaObject::invokeMethod(&list, "DblClick");
            }
        });
    });
    EXPECT_TRUE(everyViewEnabled) << "a click on any result enables View";
    EXPECT_EQ(viewers.value(QStringLiteral("HS26100120")),
              (QStringList{"Carotid Examination", "Transcranial Ultrasonography"}));
    EXPECT_EQ(viewers.value(QStringLiteral("HS26100105")).size(), 2) << "the arterial scan opens two viewers";
    EXPECT_EQ(viewers.value(QStringLiteral("HS26100102")).size(), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseECGRep"), "IDNum = '2610416'"), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePulmoRep"), "IDNum = '2610416'"), 1);
}

// Reads the exams of a past stay and prints one pulmonary result. It needs the menu that an
// earlier row switched on and the print switch it inserts itself before logging in.
void DemoReach::AnEarlierStaysLaboratoryListAndBloodGasPrintoutAreShown()
{
    // The menu is on since the rows above.
    sqlite3(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('EnablePulmoResultPrint', '1', '1')"));
    QStringList laboratory;
    QString printed;
    workAsChargeNurse([&](frmPatientList &window) {
        script().onModal(QStringLiteral("frmSearchRecievable"), [&](QDialog &form) {
            auto &search = static_cast<frmSearchRecievable &>(form);
            script().onModal(QStringLiteral("frmDischargeViewing"), [&](QDialog &dialog) {
                ResultsTab &results = *static_cast<frmDischargeViewing &>(dialog).resultsTab;
                results.tabSSTab2->setTab(ResultsTab::SubLaboratory);
                for (int row = 1; row < results.mshflexLab->Rows(); ++row)
                    laboratory << results.mshflexLab->TextMatrix(row, 4);
                results.tabSSTab2->setTab(ResultsTab::SubPulmonary);
                results.mshflexPulmo->setRow(1);
                // The print button follows the clicked result, so the click slot is called after
                // the row has been set.
                results.mshflexPulmo_Click();
                script().onModal(QStringLiteral("frmReportViewer"),
                               [&](QDialog &viewer) { printed = viewer.windowTitle(); });
                results.cmdPulmo.value(1)->click();
                static_cast<frmDischargeViewing &>(dialog).cmdExit->click();
            });
            for (int row = 1; row < search.mshflexList->Rows(); ++row) {
                if (search.mshflexList->TextMatrix(row, 2) == QLatin1String("2610416"))
                    search.mshflexList->setRow(row);
            }
            search.mshflexList_DblClick();
            search.cmdClose->click();
        });
        window.mnuDischargedResultsHistory->trigger();
    });
    // One exam stands twice in the list, as the stay had it done twice: the list shows requests
    // and not kinds of exam.
    EXPECT_EQ(laboratory, (QStringList{QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("URINALYSIS"),
                                       QStringLiteral("CREATININE"), QStringLiteral("URINE CULTURE AND SENSITIVITY"),
                                       QStringLiteral("COMPLETE BLOOD COUNT")}));
    EXPECT_EQ(printed, QStringLiteral("ABG RESULT"));
}

// Posts one charge to a discharged stay and cancels it again. The cancellation takes two
// signatures, the charge nurse's with a reason and the supervisor's.
void DemoReach::TheChargeNursePostsALateChargeAndCancelsItWithTheSupervisor()
{
    QStringList listed, cancelled;
    workAsChargeNurse([&](frmPatientList &window) {
        script().onModal(QStringLiteral("frmSearchRecievable"), [&](QDialog &form) {
            auto &search = static_cast<frmSearchRecievable &>(form);
            QTest::keyClicks(search.txtSearch[0], QStringLiteral("aber"));
            QTest::keyClick(search.txtSearch[0], Qt::Key_Return);
            script().onModal(QStringLiteral("frmCharge"), [&](QDialog &dialog) {
                auto &charges = static_cast<frmCharge &>(dialog);
                // The line is put straight into the form's data and not typed, so price and
                // account code are taken as given here. With a quantity of 1, unit price and
                // amount are both 160.
                charges.lines().change(1, [](frmCharge::Line &line) {
                    line.department = QStringLiteral("NS");
                    line.item = QStringLiteral("NS-NEB");
                    line.description = QStringLiteral("NEBULIZATION");
                    line.quantity = QStringLiteral("1");
                    line.unitPrice = line.amount = line.listPrice = QStringLiteral("160");
                    line.arCode = QStringLiteral("1150-NS");
                });
                script().answer(ui::vbYes);
                signs(kChargeNurse);
                script().answer(ui::vbNo); // the slip on blank paper
                script().onModal(QStringLiteral("frmReportViewer"));
                charges.Command1[0]->click();
                listed = {charges.mshflexList->TextMatrix(1, 2), charges.mshflexList->TextMatrix(1, 6)};

                // The posted line is cancelled by a double-click. The question comes first, then
                // the signature with its reason, then the supervisor's approval, and all three are
                // queued in advance.
                script().answer(ui::vbYes);
                script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &form) {
                    auto &validation = static_cast<frmTransaction_UserValidation &>(form);
                    validation.txtUserID->setText(QLatin1String(kChargeNurse.code));
                    validation.txtAccessCode->setText(QLatin1String(kChargeNurse.accessCode));
                    validation.txtRemarks->setPlainText(QStringLiteral("CHARGED TO THE WRONG PATIENT"));
                    validation.cmdOK->click();
                });
                script().onModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog &form) {
                    auto &approval = static_cast<frmSupervisorAccessCode &>(form);
                    approval.txtUserID->setText(QStringLiteral("10005"));
                    approval.txtAccessCode->setText(QStringLiteral("604592"));
                    approval.cmdOption[0]->click();
                });
                charges.mshflexList->setRow(1);
                emit charges.mshflexList->DblClick();
                // Cancelling adds a line with quantity -1 and amount -160 under the number of the
                // posted slip. It stands in row 2.
                cancelled = {charges.mshflexList->TextMatrix(2, 4), charges.mshflexList->TextMatrix(2, 5),
                             charges.mshflexList->TextMatrix(2, 6)};
                dialog.close();
            });
            search.mshflexList->setRow(1);
            search.mshflexList_DblClick();
            search.cmdClose->click();
        });
        window.mnuReceivable->trigger();
    });
    // The ward's slips share one sequence: the oxygen row's charges took C310001N.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("NS-NEB"), QStringLiteral("C310002N")}));
    EXPECT_EQ(cancelled, (QStringList{QStringLiteral("-1"), QStringLiteral("-160"), QStringLiteral("C310002N")}));
}

// Posts a charge to an emergency-room visit and prints its slip again. The reprint button has to
// stay shut until a posted line has been clicked.
void DemoReach::TheChargeNursePostsALateChargeToAnEmergencyRoomVisitAndReprintsItsSlip()
{
    QStringList listed;
    // Both flags start as the opposite of what is expected, so a handler that never ran fails the
    // checks.
    bool reprintBeforeClick = true, reprintAfterClick = false;
    QString reprinted;
    workAsChargeNurse([&](frmPatientList &window) {
        script().onModal(QStringLiteral("frmSearchRecievable"), [&](QDialog &form) {
            auto &search = static_cast<frmSearchRecievable &>(form);
            script().onModal(QStringLiteral("frmCharge"), [&](QDialog &dialog) {
                auto &charges = static_cast<frmCharge &>(dialog);
                charges.lines().change(1, [](frmCharge::Line &line) {
                    line.department = QStringLiteral("NS");
                    line.item = QStringLiteral("NS-NEB");
                    line.description = QStringLiteral("NEBULIZATION");
                    line.quantity = QStringLiteral("1");
                    // The same treatment as in the row before, with the price of this visit: 180
                    // instead of 160.
                    line.unitPrice = line.amount = line.listPrice = QStringLiteral("180");
                    line.arCode = QStringLiteral("1150-NS");
                });
                script().answer(ui::vbYes);
                signs(kChargeNurse);
                script().answer(ui::vbNo); // the slip on blank paper
                script().onModal(QStringLiteral("frmReportViewer"));
                charges.Command1[0]->click();
                listed = {charges.txtId->text(), charges.mshflexList->TextMatrix(1, 2),
                          charges.mshflexList->TextMatrix(1, 6)};
                // Read before and after the click on the posted line, as only the click may open
                // the button.
                reprintBeforeClick = charges.cmdOption[0]->isEnabled();
                charges.mshflexList->setRow(1);
                emit charges.mshflexList->Click();
                reprintAfterClick = charges.cmdOption[0]->isEnabled();
                script().answer(ui::vbNo); // blank paper again
                script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { reprinted = viewer.windowTitle(); });
                charges.cmdOption[0]->click();
                dialog.close();
            });
            for (int row = 1; row < search.mshflexList->Rows(); ++row) {
                // The visit's number ends in a letter, so it is compared as text with the whole
                // cell.
                if (search.mshflexList->TextMatrix(row, 2) == QLatin1String("2600869B"))
                    search.mshflexList->setRow(row);
            }
            search.mshflexList_DblClick();
            search.cmdClose->click();
        });
        window.mnuReceivable->trigger();
    });
    // The slips share one sequence: the rows above took C310001N and C310002N.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("2600869B"), QStringLiteral("NS-NEB"), QStringLiteral("C310003N")}));
    EXPECT_FALSE(reprintBeforeClick);
    EXPECT_TRUE(reprintAfterClick);
    EXPECT_EQ(reprinted, QStringLiteral("Reprint ChargeSlip"));
}

// Prints the log of one user, whose name is found through a search form. The text is read out of
// the PDF, and the session's own login is the entry that must be in it.
void DemoReach::TheChargeNursePrintsHerOwnActivityOfTheDay()
{
    QString printed;
    workAsChargeNurse([&](frmPatientList &window) {
        script().onModal(QStringLiteral("frmUserLogs"), [&](QDialog &form) {
            auto &logs = static_cast<frmUserLogs &>(form);
            logs.Option1[1]->click();
            // Queued before the search button of the log is clicked: the user is chosen in a form
            // of its own.
            script().onModal(QStringLiteral("frmUser"), [](QDialog &dialog) {
                auto &users = static_cast<frmUser &>(dialog);
                users.txtEmployeeID->setText(QStringLiteral("10019"));
                QTest::keyClick(users.txtEmployeeID, Qt::Key_Return);
                for (int r = 1; r < users.grdUsers->Rows(); ++r) {
                    if (users.grdUsers->TextMatrix(r, 1).contains(QLatin1String("10019"))
                        || users.grdUsers->TextMatrix(r, 2).contains(QLatin1String("BENNETT"))) {
                        users.grdUsers->setRow(r);
                        users.grdUsers_DblClick();
                        // Leaves the handler once the user is taken. The failure below is thus
                        // reached only if no row matched, and it closes the form so that the
                        // search can end.
                        return;
                    }
                }
                ADD_FAILURE() << "the charge nurse is not listed";
                dialog.close();
            });
            logs.cmdSearch->click();
            // Her login may have been yesterday, shortly before midnight.
            logs.dtpStartUser->setValue(logs.dtpStartUser->Value().date().addDays(-1));
            script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
                const QString pdf = dir.filePath(QStringLiteral("logs.pdf"));
                report::writePdf(*modStart::Report, pdf);
                QProcess text;
                text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
                text.waitForFinished(30000);
                printed = QString::fromUtf8(text.readAllStandardOutput());
            });
            logs.lblViewUser->click();
            logs.lblClose->click();
        });
        window.mnuLogs->trigger();
    });
    // The login that began this step is itself an activity, so an entry of this kind has to be
    // there whatever the rows above did.
    EXPECT_TRUE(printed.contains(QLatin1String("Log In: Version:"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QLatin1String("BENNETT"))) << printed.toStdString();
}

// Lists the problems of one patient and then assigns a charge to a problem on a second form. That
// form is worked without being shown: it is loaded and its slots are called directly.
void DemoReach::APatientsProblemsAreListedAndHisChargesAssignedToTheClaimableOne()
{
    sqlite3(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" VALUES ('ShowPatientProblemMenu', '1', '', '1')"));
    // The insert names no columns, so its four values have to follow the table's own column order.
    // The switch stays on, and the step that sends a discharge order further down counts on its
    // question.
    frmPatientList &window = logIn(kMedicalWardNurse);
    window.LoadPatientList();
    ui::FlexGrid &list = *window.mshPxList;
    int row = 1;
    while (row < list.Rows() && list.TextMatrix(row, 1) != QLatin1String("2610514"))
        ++row;
    // `row` equals Rows() if the patient is not on the list; the assertion keeps the menu from
    // being used on another patient.
    ASSERT_LT(row, list.Rows());
    list.setRow(row);
    QStringList problems;
    script().onModal(QStringLiteral("frmPatientProblemMultiple"), [&](QDialog &dialog) {
        auto &shown = static_cast<frmPatientProblemMultiple &>(dialog);
        EXPECT_EQ(shown.Text1[0]->text(), QStringLiteral("MERRIWEATHER, AUGUST LEE"));
        for (int r = 1; r < shown.mshPatientProblems->Rows(); ++r)
            problems << shown.mshPatientProblems->TextMatrix(r, 1);
        dialog.close();
    });
    window.mnuPatientProblem->trigger();
    EXPECT_EQ(problems, (QStringList{QStringLiteral("ESSENTIAL HYPERTENSION"), QStringLiteral("COVID-19, CONFIRMED")}));

    // What the discharge order opens before it is sent.
    PatientInWork patient;
    // Only the two numbers are set, which is what the form needs to load the charges and problems.
    patient.IdNum = QStringLiteral("2610514");
    patient.HospNum = QStringLiteral("00259495");
    frmListOfCharges &charges = ui::form<frmListOfCharges>();
    charges.setPatient(patient);
    charges.load();
    // Two problems are on record, but only one may take charges, so the box offers a single entry.
    ASSERT_EQ(charges.cboPatientProblem->count(), 1);
    EXPECT_EQ(charges.mshCharges->TextMatrix(2, frmListOfCharges::Description), QStringLiteral("COMPLETE BLOOD COUNT"));
    charges.cboPatientProblem->setCurrentIndex(0);
    charges.cboPatientProblem_Click();
    // Row 2 is the charge whose description was checked above. The double-click assigns it to the
    // problem chosen in the box, and the save stores the pair.
    charges.mshCharges->setRow(2);
    charges.mshCharges_DblClick();
    signs(kMedicalWardNurse);
    script().answer(ui::vbOK);
    charges.cmdSave[0]->click();
    EXPECT_EQ(script().messages().back(), QStringLiteral("Successffuly Saved"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePatientProblemCharge"),
                       QStringLiteral("RefNum = 'CS0001010' AND PPCode = 'PP05'")),
              1);
}

// Discharges through the menu form: result, disposition, a question, a signature and a notice. It
// runs in the demo hospital whose client name is checked first.
void DemoReach::APatientWhoseDischargeOrderBillingPrintedIsDischarged()
{
    frmPatientList &window = logIn(kSurgicalWardNurse);
    // Shows that the client's demo really replaced the fixture's database before the step relies
    // on what that hospital switches on.
    EXPECT_EQ(modStart::ClientName, QStringLiteral("JEQ"));
    EXPECT_TRUE(window.cmdDischarge->isVisibleTo(&window));
    openPatient(kLindgren);
    frmDischargeMenu &menu = ui::form<frmDischargeMenu>();
    // The patient is set on the form first. The handler queued after it runs when showModal()
    // opens this same form.
    menu.setPatient(kLindgren.inWork());
    script().onModal(QStringLiteral("frmDischargeMenu"), [&](QDialog &dialog) {
        auto &form = static_cast<frmDischargeMenu &>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Discharge Patient / Room Transfer"));
        form.optResults[1]->click();
        form.optDisposition[0]->click();
        signs(kSurgicalWardNurse);
        // Two boxes with the signature between or around them; answers and dialogs are queued
        // separately, so only the order among the answers matters here.
        script().answer(ui::vbYes).answer(ui::vbOK);
        form.cmdOptions[0]->click();
    });
    ui::showModal(menu);
    EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("Patient successfully discharged."));
    const db::Recordset stay = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"),
                                       {QLatin1String(kLindgren.idNum)});
    EXPECT_FALSE(stay.field(QStringLiteral("DcrDate")).isNull());
    // The discharge is stored under the code of the nurse who signed.
    EXPECT_EQ(stay.text(QStringLiteral("DischargedBy")), QLatin1String(kSurgicalWardNurse.code));
}

// Reaches the diagnosis editor through the discharge menu, adds a code, tags another as the first
// case rate and saves. The checks read both tables: the pair with its case type and the list of
// diagnoses.
void DemoReach::TheFinalDiagnosisIsCodedTaggedAndSavedFromTheDischargeMenu()
{
    // The case-rate order switched on, as the README says.
    sqlite3(QStringLiteral("UPDATE \"STATION.tbNursing_Settings\" SET DOrderCaseRate = 1; UPDATE \"PATIENT_DATA.tbHospitalInfo\" SET UseICDNurseDischarge = 1"));
    logIn(kMedicalWardNurse);
    openPatient(kCarver);
    frmDischargeMenu &menu = ui::form<frmDischargeMenu>();
    menu.setPatient(kCarver.inWork());
    script().onModal(QStringLiteral("frmDischargeMenu"), [&](QDialog &dialog) {
        script().onModal(QStringLiteral("frmEditDiagnosis"), [&](QDialog &form) {
            auto &editor = static_cast<frmEditDiagnosis &>(form);
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Final Diagnosis - CARVER, THEODORE JAMES"));
            ui::FlexGrid &grid = *editor.mshflxICD;
            EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("J18.9"));
            EXPECT_EQ(grid.TextMatrix(2, 5), QStringLiteral("No case rate."));
            // Rows 1 and 2 hold the codes already stored, so row 3 is the first free one.
            grid.setRow(3);
            grid.setCol(1);
            editor.mshflxICD_Click();
            type(editor.txtDiagEntry, QStringLiteral("N40.0"));
            EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("N40.0"));
            // The menu item is named by its object name here, where the case-rate order's steps
            // give its caption.
            script().chooseMenu(QStringLiteral("mnuCase1"));
            const QPoint at = grid.cellPoint(1, 3);
            QTest::mousePress(grid.inputWidget(1), Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(grid.inputWidget(1), Qt::RightButton, Qt::NoModifier, at);
            EXPECT_EQ(editor.lblHF->text(), QStringLiteral("10,500"));
            script().answer(ui::vbYes);
            signs(kMedicalWardNurse);
            editor.Command1[0]->click();
        });
        static_cast<frmDischargeMenu &>(dialog).cmdOptions[2]->click();
    });
    ui::showModal(menu);
    const db::Recordset pairs = db.rows(QStringLiteral("STATION..tbPxICDRVS"), QStringLiteral("IDNUM = ? AND ICD = 'J18.9'"),
                                        {QLatin1String(kCarver.idNum)});
    EXPECT_EQ(pairs.text(QStringLiteral("CASETYPE")), QStringLiteral("1"));
    // The two stored diagnoses and the one typed in this step.
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..TBPATIENTDIAGNOSIS"), QStringLiteral("IDNUM = ?"),
                       {QLatin1String(kCarver.idNum)}),
              3);
}

/// Double-clicks the listed patient of a station's discharge list.
void pickListed(DischargeWorklist &list, const QString &idNum)
{
    // Works on DischargeWorklist, the base of both the ward's discharge list and the list of paid
    // patients, so one helper serves both steps.
    ui::FlexGrid &grid = *list.mshFlexDcrList;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, 1) == idNum) {
            grid.setRow(r);
            list.mshFlexDcrList_DblClick();
            return;
        }
    }
    ADD_FAILURE() << idNum.toStdString() << " is not listed";
}

// Discharges from the ward's worklist. Closing is tried first with unsaved entries, answered No,
// to show that nothing typed is lost; only then is the discharge saved and signed.
void DemoReach::TheWardsDischargeWorklistDischargesAPatient()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    EXPECT_TRUE(window.cmdDischarge->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmDischargeComm"), [&](QDialog &dialog) {
        auto &list = static_cast<frmDischargeComm &>(dialog);
        // The header and three patients; after the discharge a header and two are left.
        EXPECT_EQ(list.mshFlexDcrList->Rows(), 4);
        pickListed(list, QStringLiteral("2610462"));
        EXPECT_EQ(list.lblPatient->text(), QStringLiteral("GARRISON, CALEB JOHN"));
        EXPECT_EQ(list.txtReason->toPlainText(), QStringLiteral("FOR CARDIAC CATHETERIZATION"));
        list.optDisposition[0]->click();
        list.txtFinalDiagnosis->setPlainText(QStringLiteral("DENGUE FEVER WITHOUT WARNING SIGNS"));
        // "Close" over the typed discharge asks first; No keeps it.
        script().answer(ui::vbNo);
        list.lblExit[0]->click();
        EXPECT_EQ(script().messages().value(script().messages().size() - 1),
                  QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(list.txtFinalDiagnosis->toPlainText(), QStringLiteral("DENGUE FEVER WITHOUT WARNING SIGNS"));
        script().answer(ui::vbYes);
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        // Button 1 saves and button 0 closes. The question, the signature and the notice for the
        // save are queued just above.
        list.lblExit[1]->click();
        EXPECT_EQ(list.mshFlexDcrList->Rows(), 3);
    });
    window.cmdDischarge->click();
    EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("Patient successfully discharged."));
    const db::Recordset stay = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = '2610462'"));
    EXPECT_FALSE(stay.field(QStringLiteral("DcrDate")).isNull());
    // The first choice, index 0 of the disposition buttons, is stored as 1.
    EXPECT_EQ(stay.text(QStringLiteral("DispositionID")), QStringLiteral("1"));
}

// The same discharge from the list of paid patients, with Escape in place of Close as the way to
// leave. It has to run after the worklist row only in the table's order; it uses another patient.
void DemoReach::APaidPatientIsDischargedFromTheDollarWindow()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    EXPECT_TRUE(window.cmdOverStay->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmDischargePaidPx"), [&](QDialog &dialog) {
        auto &list = static_cast<frmDischargePaidPx &>(dialog);
        pickListed(list, QStringLiteral("2610452"));
        EXPECT_EQ(list.lblPatient->text(), QStringLiteral("IVERSON, GUNNAR ERIC"));
        list.optResults[1]->click();
        list.optDisposition[0]->click();
        list.txtFinalDiagnosis->setPlainText(QStringLiteral("ACUTE CORONARY SYNDROME"));
        // Escape over the typed discharge asks first; No keeps it.
        script().answer(ui::vbNo);
        // The focus is put on the text box first, since the nurse presses Escape while still
        // typing there.
        list.txtFinalDiagnosis->setFocus();
        QTest::keyClick(list.txtFinalDiagnosis, Qt::Key_Escape);
        EXPECT_EQ(script().messages().value(script().messages().size() - 1),
                  QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
        EXPECT_TRUE(list.isVisible());
        EXPECT_TRUE(list.optResults[1]->isChecked());
        EXPECT_EQ(list.txtFinalDiagnosis->toPlainText(), QStringLiteral("ACUTE CORONARY SYNDROME"));
        script().answer(ui::vbYes);
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        list.lblExit[1]->click();
        EXPECT_FALSE(list.mshFlexDcrList->isEnabled());
    });
    window.cmdOverStay->click();
    EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("Patient successfully discharged."));
    // The diagnosis goes into the history row of the admission, while the discharge date goes into
    // the patient row read after it.
    const db::Recordset history =
        db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), QStringLiteral("IDNum = '2610452'"));
    EXPECT_EQ(history.text(QStringLiteral("FinalDiagnosis")), QStringLiteral("ACUTE CORONARY SYNDROME"));
    EXPECT_FALSE(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = '2610452'"))
                     .field(QStringLiteral("DcrDate"))
                     .isNull());
}

/// The medical ward confirms VANCE's move from the surgical ward from its
/// blinking room-transfer button: the confirmation moves her to 312.
void DemoReach::confirmVance(bool zorv)
{
    // Shared by two hospitals' steps. It opens the notice from the button on the patient list,
    // confirms it and saves, then checks the message, the button and the stored room.
    frmPatientList &window = logIn(kMedicalWardNurse);
    ASSERT_TRUE(window.cmdRoomTransferNotification->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmProcessNotification"), [&](QDialog &dialog) {
        auto &list = static_cast<frmProcessNotification &>(dialog);
        ui::FlexGrid &grid = *list.mshflexnotification;
        ASSERT_EQ(grid.TextMatrix(1, 1), QStringLiteral("VANCE, ADELINE FAYE"));
        QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 1));
        list.cmdConfirm->click();
        // ZORV refuses a time before her last move (an hour ago; on the day
        // of the move, so not in the first hour of a day).
        const QDateTime lastMove = roomTransferNotices::LastRoomTransfer(QStringLiteral("2610548"));
        if (zorv && lastMove.date() == QDate::currentDate()) {
            // The form's own time is kept, to be put back after the refused attempt; the second
            // save would otherwise be refused like the first.
            const QDateTime now = list.dtpTime->Value();
            list.dtpTime->setValue(QDateTime(now.date(), lastMove.time().addSecs(-60)));
            signs(kMedicalWardNurse);
            // The refused attempt meets three boxes, OK, Yes and OK, and the last of them is the
            // refusal that is read below.
            script().answer(ui::vbOK).answer(ui::vbYes).answer(ui::vbOK);
            list.cmdSave[0]->click();
            EXPECT_TRUE(script().messages().value(script().messages().size() - 1).startsWith(QStringLiteral("Invalid transfer time.")))
                << script().messages().join(u'|').toStdString();
            list.dtpTime->setValue(now);
        }
        signs(kMedicalWardNurse);
        // The hospital with `zorv` set shows one more box before the question, also when the time
        // is right.
        if (zorv)
            script().answer(ui::vbOK);
        script().answer(ui::vbYes).answer(ui::vbOK);
        list.cmdSave[0]->click();
    });
    window.cmdRoomTransferNotification->click();
    // The last message is read, since the number of messages before it depends on `zorv` and on
    // whether the early time was tried.
    EXPECT_EQ(script().messages().value(script().messages().size() - 1),
              QStringLiteral("Patient successfully transfered to 312"));
    EXPECT_FALSE(window.cmdRoomTransferNotification->isVisibleTo(&window)) << "nothing else waits at 3MW";
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = '2610548'")).text(QStringLiteral("RoomID")),
              QStringLiteral("312"));
}

// Three sessions in one row: a transfer refused because the room is full, the same transfer
// confirmed once a bed is free, and another patient's transfer revoked. The start-up is reset
// between them, while the script goes on.
void DemoReach::TheMedicalWardConfirmsARoomTransferFromTheSurgicalWard()
{
    // Every move waiting to be confirmed or revoked starts from the room the
    // patient lies in (KENDRICK's from 311, VANCE's from 404).
    const db::Recordset pending = db.connection().query(
        QStringLiteral("SELECT N.IDNum, N.OriginalRoomID, P.RoomID FROM PATIENT_DATA..tbRoom_Transfer_Communication N "
                       "JOIN PATIENT_DATA..tbPatient P ON P.IDNum = N.IDNum "
                       "WHERE N.RecordStatus IS NULL OR N.RecordStatus = ''"));
    // Asserted before the loop: with no pending moves the loop would compare nothing and pass.
    ASSERT_EQ(pending.recordCount(), 2);
    for (int r = 0; r < pending.recordCount(); ++r)
        EXPECT_EQ(pending.value(r, 2).toString(), pending.value(r, 1).toString()) << pending.value(r, 0).toString().toStdString();

    // 312 filled first, as the README fills it: the same steps are refused
    // in words naming the room, she stays in 404 and her notice is still
    // listed; its bed given back, the confirmation moves her.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = 3 WHERE RoomID = '312'"));
    {
        // With the capacity cut to 3 the room has no bed left, and the steps that succeed later
        // are refused here.
        frmPatientList &window = logIn(kMedicalWardNurse);
        ASSERT_TRUE(window.cmdRoomTransferNotification->isVisibleTo(&window));
        script().onModal(QStringLiteral("frmProcessNotification"), [&](QDialog &dialog) {
            auto &list = static_cast<frmProcessNotification &>(dialog);
            ui::FlexGrid &grid = *list.mshflexnotification;
            QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 1));
            list.cmdConfirm->click();
            signs(kMedicalWardNurse);
            script().answer(ui::vbYes).answer(ui::vbOK);
            list.cmdSave[0]->click();
            // The notice is still the first on the list, so the refusal has not used it up.
            EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("VANCE, ADELINE FAYE"));
            list.cmdOption[1]->click();
        });
        window.cmdRoomTransferNotification->click();
        EXPECT_TRUE(script().messages().value(script().messages().size() - 1).startsWith(
            QStringLiteral("Room 312 has no vacant bed left.")))
            << script().messages().join(u'|').toStdString();
        EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = '2610548'")).text(QStringLiteral("RoomID")),
                  QStringLiteral("404"));
    }
    // The forms go and the start-up is reset, but the script is kept. Its messages add up over the
    // sessions, which is why the checks read the last one.
    ui::Forms::unloadAll();
    modStart::resetStartupForTests();
    installClasses();
    // Capacity 4 gives the room its free bed back, so that the same steps go through now.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = 4 WHERE RoomID = '312'"));
    confirmVance(false);
    ui::Forms::unloadAll();
    modStart::resetStartupForTests();
    installClasses();

    // KENDRICK's move, sent from 3MW, revoked from another patient's
    // "Room Transfer" (one without pending requests: the rows above left
    // ABERNATHY's): he stays in 311.
    logIn(kMedicalWardNurse);
    const DemoPatient baldwin{"2610481", "00218185", "BALDWIN", "ROSALIND", "MAE", "302", "3MW", {}};
    inWorkspace(baldwin, [&](frmFinal &workspace) {
        // The list of moves is reached from another patient's "Room Transfer" menu. The handlers
        // are nested as the forms are: the menu, then the list opened from it.
        script().onModal(QStringLiteral("frmDischargeMenu"), [&](QDialog &dialog) {
            auto &menu = static_cast<frmDischargeMenu &>(dialog);
            script().onModal(QStringLiteral("frmProcessNotification"), [&](QDialog &shown) {
                auto &list = static_cast<frmProcessNotification &>(shown);
                ui::FlexGrid &grid = *list.mshflexnotification;
                ASSERT_EQ(grid.TextMatrix(1, 1), QStringLiteral("KENDRICK, SYLVIA NORA"));
                QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 1));
                signs(kMedicalWardNurse);
                script().answer(ui::vbYes).answer(ui::vbOK);
                list.cmdOption[0]->click();
                EXPECT_EQ(script().messages().value(script().messages().size() - 1),
                          QStringLiteral("Successfully revoked the room transfer of KENDRICK, SYLVIA NORA"));
                list.cmdOption[1]->click();
            });
            menu.cmdRoomRequest->click();
            menu.cmdTransfer[1]->click();
        });
        workspace.ctrMenu1->cmdMenu_Click(9); // "Room Transfer"
    });
    // A revoked move leaves the stored room as it was.
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = '2610541'")).text(QStringLiteral("RoomID")),
              QStringLiteral("311"));
}

// Runs the shared confirmation with the part that tries a time before the last move.
void DemoReach::AConfirmedNotificationMovesThePatient()
{
    confirmVance(true);
}

/// The demo's room status board reads true: a room without a free bed is
/// occupied, never available.
void DemoReach::ARoomWithoutAFreeBedReadsOccupied()
{
    // Reads the board, then opens two rooms from it: one that is full and has to open locked, and
    // one with a free bed, whose status is changed. The board has to show the new status
    // afterwards.
    frmPatientList &window = logIn(kMedicalWardNurse);
    QStringList full;
    bool lockedShut = false;
    QString updated;
    script().onModal(QStringLiteral("frmRoomStatus"), [&](QDialog &dialog) {
        ui::FlexGrid &grid = *static_cast<frmRoomStatus &>(dialog).mshFlexRooms;
        // Return on a row opens the room's form, so the handler for that form has to be queued
        // before each call of this function.
        const auto open = [&grid](const QString &room) {
            for (int row = 1; row < grid.Rows(); ++row) {
                if (grid.TextMatrix(row, 2).trimmed() == room) {
                    grid.setRow(row);
                    QTest::keyClick(grid.view(), Qt::Key_Return);
                    return;
                }
            }
            ADD_FAILURE() << "room " << room.toStdString() << " is not listed";
        };
        // Column 5 holds the number of free beds and column 7 the status. A full room gives an
        // entry such as "309 OCCUPIED".
        for (int row = 1; row < grid.Rows(); ++row) {
            if (grid.TextMatrix(row, 5).trimmed() == QLatin1String("0"))
                full << grid.TextMatrix(row, 2) + u' ' + grid.TextMatrix(row, 7);
        }
        // 301 has no free bed: it opens locked.
        script().onModal(QStringLiteral("frmUpdateRoom"), [&](QDialog &shown) {
            auto &room = static_cast<frmUpdateRoom &>(shown);
            lockedShut = !room.cboStatus->isEnabled() && !room.cmdOption->isEnabled();
            room.cmdClose->click();
        });
        open(QStringLiteral("301"));
        // 310 has one: a status chosen and signed for.
        script().onModal(QStringLiteral("frmUpdateRoom"), [&](QDialog &shown) {
            auto &room = static_cast<frmUpdateRoom &>(shown);
            // The last status in the box is taken and its words are kept, so the step does not
            // depend on how the statuses are named.
            room.cboStatus->setCurrentIndex(room.cboStatus->count() - 1);
            updated = room.cboStatus->currentText();
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            room.cmdOption->click();
        });
        open(QStringLiteral("310"));
        EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("Room status successfully updated."));
        // The room is looked up again by its number, so the check does not rely on the row it
        // stood in before the save.
        for (int row = 1; row < grid.Rows(); ++row) {
            if (grid.TextMatrix(row, 2).trimmed() == QLatin1String("310")) {
                EXPECT_EQ(grid.TextMatrix(row, 7), updated);
            }
        }
    });
    window.mnuRoomStatus->trigger();
    EXPECT_TRUE(lockedShut);
    EXPECT_TRUE(full.contains(QStringLiteral("309 OCCUPIED"))) << full.join(u',').toStdString();
    // On the list itself contains() would ask for a whole entry; on the joined text it finds the
    // word in any of them.
    EXPECT_FALSE(full.join(u',').contains(QLatin1String("AVAILABLE"))) << full.join(u',').toStdString();
}

/// The ZORV demo's room status board shows the housekeeping status, and its
/// referrals to the social service are listed with their statuses.
void DemoReach::TheRoomStatusAndTheSocialServiceReferralsAreShown()
{
    // Here the board has the room in column 1 and its status in column 2, unlike the standard
    // demo's board, where they are read from columns 2 and 7.
    frmPatientList &window = logIn(kMedicalWardNurse);
    EXPECT_TRUE(window.mnuListMSSReferrals->isVisible());
    QStringList rooms;
    script().onModal(QStringLiteral("frmRoomStatus"), [&](QDialog &dialog) {
        // Both boards and lists are only read in this step, so nothing is queued besides the two
        // forms.
        const ui::FlexGrid &grid = *static_cast<frmRoomStatus &>(dialog).mshFlexRooms;
        for (int row = 1; row < grid.Rows(); ++row)
            rooms << grid.TextMatrix(row, 1) + u' ' + grid.TextMatrix(row, 2);
    });
    window.mnuRoomStatus->trigger();
    EXPECT_TRUE(rooms.contains(QStringLiteral("309 Closed"))) << rooms.join(u',').toStdString();
    QStringList statuses;
    script().onModal(QStringLiteral("frmListMSSReferrals"), [&](QDialog &dialog) {
        const ui::FlexGrid &grid = *static_cast<frmListMSSReferrals &>(dialog).mshReferrals;
        for (int row = 1; row < grid.Rows(); ++row)
            statuses << grid.TextMatrix(row, 6);
    });
    window.mnuListMSSReferrals->trigger();
    // Compared in the order of the list, one status for each referral.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("PENDING"), QStringLiteral("DISAPPROVED"), QStringLiteral("CASH-BASIS")}));
}

/// The standard demo stays a hospital that switches nothing; the client's
/// demo is its own file, built on demand under its own name.
TEST(DemoHospitals, EachClientsDemoHasItsOwnFileAndAnUnknownOneIsNamed)
{
    // Uses no fixture: the test works on the settings and on files, with a temporary directory for
    // both. The last statement goes back to the usual settings, which the other tests in the same
    // program read.
    EXPECT_EQ(db::demoHospitals(), (QStringList{QStringLiteral("JEQ"), QStringLiteral("ZORV"), QStringLiteral("ZQ")}));
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("settings.ini"));
    sys::useSettingsFileForTests(store);
    // With no demo hospital in the settings the standard demo's file is the default.
    EXPECT_EQ(QFileInfo(sys::defaultSqliteFile()).fileName(), QStringLiteral("station-demo.sqlite"));
    // Given in small letters on purpose; the code comes back in capitals and goes into the file's
    // name that way.
    sys::SaveSetting(QStringLiteral("DemoHospital"), QStringLiteral("jeq"));
    EXPECT_EQ(sys::demoHospital(), QStringLiteral("JEQ"));
    EXPECT_EQ(QFileInfo(sys::defaultSqliteFile()).fileName(), QStringLiteral("station-demo-JEQ.sqlite"));
    EXPECT_EQ(QFileInfo(sys::connectionSettings().sqliteFile).fileName(), QStringLiteral("station-demo-JEQ.sqlite"));

    const db::ConnectionSettings settings = sys::connectionSettings();
    // Builds the database file for the client under the name worked out above.
    db::prepareDatabaseFile(settings, sys::defaultSqliteFile(), sys::demoHospital());
    {
        // The block closes the connection before the test goes on to look at files and to change
        // the settings.
        db::Connection jeq;
        jeq.open(settings);
        EXPECT_EQ(jeq.query(QStringLiteral("SELECT Clientname FROM PATIENT_DATA..tbHospitalInfo")).value(0, 0).toString(),
                  QStringLiteral("JEQ"));
    }
    // Only the client's file was asked for, so the standard demo must not have been built on the
    // way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("station-demo.sqlite"))));

    // A start with --demo names it for the run, whatever the settings say.
    sys::SaveSetting(QStringLiteral("DemoHospital"), QString());
    // Both settings now point away from the client's demo: no hospital is named and another
    // database file is. The choice made for the run has to win over the two of them.
    sys::SaveSetting(QStringLiteral("DatabaseFile"), dir.filePath(QStringLiteral("hospital.sqlite")));
    sys::useDemoHospitalForRun(QStringLiteral("JEQ"));
    EXPECT_EQ(QFileInfo(sys::connectionSettings().sqliteFile).fileName(), QStringLiteral("station-demo-JEQ.sqlite"));
    // The choice for the run is kept outside the settings file, so it has to be taken back by
    // hand.
    sys::useDemoHospitalForRun({});

    // The call has to throw. ADD_FAILURE() is reached only if it returned.
    try {
        db::ensureDemoDatabase(dir.filePath(QStringLiteral("other.sqlite")), QStringLiteral("../XYZ"));
        ADD_FAILURE() << "an unknown demo hospital was built";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("There is no demo hospital \"../XYZ\".")))
            << error.description().toStdString();
    }
    // The name is refused before a file is made, so no empty database is left behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("other.sqlite"))));
    sys::useSettingsFileForTests({});
}

// The medical ward's acknowledgement lists, as the README walks them.
void DemoReach::TheMedicalWardAcknowledgesRevokedRequests()
{
    // Acknowledges the revoked requests as the list opens. The signer's code is then read from the
    // list itself, while the form is still open.
    frmPatientList &window = logIn(kMedicalWardNurse);
    EXPECT_TRUE(window.cmdRevokedRequests->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmRevokedRequests"), [&](QDialog &dialog) {
        auto &list = static_cast<frmRevokedRequests &>(dialog);
        // The header and two revoked requests.
        ASSERT_EQ(list.grdRevoked->Rows(), 3);
        EXPECT_EQ(list.grdRevoked->TextMatrix(1, 2), QStringLiteral("IVERSON"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        list.cmdAcknowledge->click();
        // The line stays on the list and shows the code of the nurse who signed.
        EXPECT_EQ(list.grdRevoked->TextMatrix(1, 11), QStringLiteral("10231"));
    });
    window.cmdRevokedRequests->click();
}

// Acknowledges the new patient on the list. The result is read from the billing side, where the
// balance is checked once the form has closed.
void DemoReach::TheMedicalWardAcknowledgesANewPatient()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    EXPECT_TRUE(window.cmdNewPatients->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmNewPatients"), [&](QDialog &dialog) {
        auto &list = static_cast<frmNewPatients &>(dialog);
        EXPECT_EQ(list.grdNewPx->TextMatrix(1, 3), QStringLiteral("WREN, CLARA JANE"));
        signs(kMedicalWardNurse);
        // Two notices follow the signature, so two answers are queued; one left over would count
        // as a failure of the row.
        script().answer(ui::vbOK).answer(ui::vbOK);
        list.cmdAcknowledge->click();
        // Lets events that the acknowledgement may have posted be handled while the dialog and its
        // handler still exist.
        QCoreApplication::processEvents();
    });
    window.cmdNewPatients->click();
    EXPECT_EQ(db.rows(QStringLiteral("BILLING..tbBillConsolidation")).text(QStringLiteral("Balance")), QStringLiteral("850"));
}

// Both buttons have to show before the step, one for each kind of schedule. Only the cath-lab one
// is acknowledged, and its button has to disappear.
void DemoReach::TheMedicalWardAcknowledgesAConfirmedSchedule()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    EXPECT_TRUE(window.cmdCLNotification->isVisibleTo(&window));
    EXPECT_TRUE(window.CmdORNotification->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmConfirmedRequests"), [&](QDialog &dialog) {
        auto &list = static_cast<frmConfirmedRequests &>(dialog);
        EXPECT_EQ(list.Label1->text(), QStringLiteral("CATHLAB CONFIRMED REQUEST"));
        EXPECT_EQ(list.mshConfirmedList->TextMatrix(1, 1), QStringLiteral("2610462"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        list.cmdAcknowledge[0]->click();
    });
    window.cmdCLNotification->click();
    // The button shows only while something waits. With the one request acknowledged it is gone as
    // soon as the list has closed.
    EXPECT_FALSE(window.cmdCLNotification->isVisibleTo(&window));
}

// Fills in the day's counts, prints the sheet, which also stores it, and resets it. A function
// that counts the stored rows is called after the print and after the reset.
void DemoReach::TheSupervisorCountsTheDaysActivitiesPrintsAndResetsTheSheet()
{
    // The sheet's day is compared with the current one, and the stored rows are counted by the
    // current day each time. Over midnight the two would no longer match.
    keepsToOneDay();
    // The rows are kept under their day at 00:00. The day is read anew at each call.
    const auto stored = [this] {
        return db.count(QStringLiteral("STATION..tbSupervisorActivities"), QStringLiteral("Date = ?"),
                        {QDateTime(QDate::currentDate(), QTime(0, 0))});
    };
    QString printed;
    workAtTheMedicalWard(kSupervisor, [&](frmPatientList &window) {
        script().onModal(QStringLiteral("frmDailyMonitoring"), [&](QDialog &form) {
            auto &sheet = static_cast<frmDailyMonitoring &>(form);
            EXPECT_EQ(sheet.dtpDate->Value().date(), QDate::currentDate());
            ASSERT_EQ(sheet.grdActivities->TextMatrix(1, 1), QStringLiteral("WARD ROUNDS"));
            sheet.grdActivities->setRow(1);
            sheet.grdActivities->setCol(2);
            // Setting row and column does not bring up the entry box here, so the slot that does
            // is called directly. The typing then goes into the cell.
            sheet.grdActivities_EnterCell();
            QTest::keyClicks(sheet.txtEntry, QStringLiteral("2"));
            QTest::keyClick(sheet.txtEntry, Qt::Key_Return);
            EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 2), QStringLiteral("2"));
            // A count is a number up to 9,999 with one decimal; a key that is
            // no part of one is refused where it stands, the box marked, and
            // nothing more, Enter included, is taken until Backspace.
            QTest::keyClicks(sheet.txtEntry, QStringLiteral("1.2.3"));
            EXPECT_EQ(sheet.txtEntry->text(), QStringLiteral("1.2"));
            EXPECT_TRUE(ui::numberFieldOf(*sheet.txtEntry)->isMarked());
            QTest::keyClick(sheet.txtEntry, Qt::Key_Return);
            // Return on the marked box was not taken, so the second count is still empty.
            EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 3), QString());
            QTest::keyClick(sheet.txtEntry, Qt::Key_Backspace);
            // Backspace has taken the 2 from "1.2", and the 5 makes it 1.5.
            QTest::keyClicks(sheet.txtEntry, QStringLiteral("5"));
            QTest::keyClick(sheet.txtEntry, Qt::Key_Return);
            EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 3), QStringLiteral("1.5"));
            // Column 5 is the sum of the row: 2 and 1.5 give 3.5.
            EXPECT_EQ(sheet.grdActivities->TextMatrix(1, 5), QStringLiteral("3.5"));
            sheet.txtSupervisor[0]->setText(QStringLiteral("PRESCOTT"));
            signs(kSupervisor);
            script().answer(ui::vbOK);
            script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { printed = viewer.windowTitle(); });
            sheet.cmdPrint->click();
            // Printing has stored the day's sheet as one row. The reset below has to take it away
            // again.
            EXPECT_EQ(stored(), 1);
            script().answer(ui::vbYes);
            signs(kSupervisor);
            script().answer(ui::vbOK);
            sheet.cmdReset->click();
            sheet.close();
        });
        window.mnuSupervisorMonitoring->trigger();
    });
    EXPECT_EQ(printed, QStringLiteral("Nurse Supervisor Daily Monitoring Sheet"));
    EXPECT_EQ(stored(), 0) << "the reset empties the date again";
}

// Runs the checks of the support form in turn and notes the heading and the result of each. It is
// opened with Ctrl+F9 behind an access code and reads the lists from the program's folder.
void DemoReach::TheInstallationCheckFindsNothingMissingOnTheDemo()
{
    // The lists sit beside the program.
    const QString program = qEnvironmentVariable("STATION_PROGRAM");
    // STATION_PROGRAM gives the path of the program, whose folder is then used. If it is not set,
    // the folder above the test's own directory is taken.
    sys::useProgramFolderForTests(program.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..")
                                                    : QFileInfo(program).path());
    QStringList titles;
    QString missing;
    frmPatientList &window = logIn(kMedicalWardNurse);
    script().onModal(QStringLiteral("frmAccessCode"), [](QDialog &form) {
        auto &gate = static_cast<frmAccessCode &>(form);
        gate.txtAccessCode->setText(QStringLiteral("GLIMWEP"));
        QTest::keyClick(gate.txtAccessCode, Qt::Key_Return);
    });
    script().onModal(QStringLiteral("frmDebug"), [&](QDialog &form) {
        auto &debug = static_cast<frmDebug &>(form);
        debug.cboDatabase->setCurrentIndex(debug.cboDatabase->findText(QStringLiteral("STATION")));
        // Each button writes into the same label and the same text box, so both are copied after
        // each click.
        for (QPushButton *check : {debug.cmdMissingSP, debug.cmdMissingTB, debug.cmdSlip}) {
            check->click();
            titles << debug.lblMessage->text() + u'|' + debug.txtResult->toPlainText().trimmed();
        }
        // Of the missing reports only the heading is checked, and their number may be any.
        debug.cmdMissingReports->click();
        missing = debug.lblMessage->text();
        debug.cmdClose->click();
    });
    QTest::keyClick(&window, Qt::Key_F9, Qt::ControlModifier);
    // The folder is set back before the results are compared, as it would otherwise stay set for
    // the rows below.
    sys::useProgramFolderForTests({});
    // Nothing after the bar means that the check listed no missing item.
    EXPECT_EQ(titles, (QStringList{"MISSING STORED PROCEDURES (0 Items)|", "MISSING TABLES (0 Items)|",
                                   "SEQUENCE NUMBERS|No problem found."}));
    EXPECT_TRUE(missing.startsWith(QLatin1String("MISSING REPORTS ("))) << missing.toStdString();
}

// Depends on the calendar. On the day for which the demo was made the patient's course is on its
// sixth day and the form is printed; on another day the step can only check that the button is
// hidden.
void DemoReach::TheMedicalWardPrintsASixthDayForm()
{
    // GARRISON's course began five days before the demo was made: on a later
    // day (a demo file kept from an earlier day, or a clock that passed
    // midnight since) it is past its sixth day and the button stays hidden.
    const QDate made = demoDay();
    ASSERT_TRUE(made.isValid());
    keepsToOneDay();
    frmPatientList &window = logIn(kMedicalWardNurse);
    // The step ends here as passed. It is not a fatal failure, so the rows below are followed as
    // usual.
    if (QDate::currentDate() != made) {
        EXPECT_FALSE(window.cmdAntibiotic->isVisibleTo(&window));
        return;
    }
    EXPECT_TRUE(window.cmdAntibiotic->isVisibleTo(&window));
    script().onModal(QStringLiteral("frmAntibiotics"), [&](QDialog &dialog) {
        auto &list = static_cast<frmAntibiotics &>(dialog);
        // Other courses of the demo may reach their sixth day on the same
        // day (ABERNATHY's began on a fixed date): his is found by name.
        int garrison = 0;
        QStringList listed;
        for (int row = 1; row < list.grdAntibiotics->Rows(); ++row) {
            listed << list.grdAntibiotics->TextMatrix(row, 2);
            if (garrison == 0 && list.grdAntibiotics->TextMatrix(row, 2) == QLatin1String("GARRISON"))
                garrison = row;
        }
        // Row 0 is the header, so 0 can stand for not found.
        ASSERT_GT(garrison, 0) << "GARRISON is on the list";
        EXPECT_TRUE(listed.contains(QStringLiteral("LANGFORD"))) << listed.join(u',').toStdString();
        // Two yes-or-no values are compared: the patient has to be on the list on 15 December 2026
        // and must not be on it on any other day.
        EXPECT_EQ(listed.contains(QStringLiteral("ABERNATHY")), QDate::currentDate() == QDate(2026, 12, 15))
            << listed.join(u',').toStdString();
        list.grdAntibiotics->setRow(garrison);
        signs(kMedicalWardNurse);
        script().onModal(QStringLiteral("frmReportViewer"));
        list.cmdAcknowledge->click();
        // The row has not moved, so its column 7 can be read by the same index after the print.
        EXPECT_FALSE(list.grdAntibiotics->TextMatrix(garrison, 7).isEmpty()) << "logged as put before the nurse";
    });
    window.cmdAntibiotic->click();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tb6thDayABPrintLog"), QStringLiteral("IDNum = '2610462'")), 1);
}

// Charges oxygen by the tank's readings and a doctor's fee on a second line, then saves both. The
// slip number given here is the first of the ward's sequence, on which two later rows build.
void DemoReach::AnOxygenTankContinuesFromItsLastReadingAndADoctorsFeeIsPicked()
{
    logIn(kMedicalWardNurse);
    openPatient(kAbernathy);
    // Takes the first entry of the next search list. It has to be called before each Return that
    // opens one, here once for each line's department.
    const auto pickFirst = [this] {
        script().onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
    };
    script().onModal(QStringLiteral("frmCharge"), [&](QDialog &dialog) {
        auto &form = static_cast<frmCharge &>(dialog);
        type(form.txtEntry, QStringLiteral("OX"));
        pickFirst();
        type(form.txtEntry, QStringLiteral("OX-TANK"));
        script().answer(ui::vbYes);
        script().onModal(QStringLiteral("frmPSIReading"), [this](QDialog &reading) {
            auto &psi = static_cast<frmPSIReading &>(reading);
            type(psi.txtTank, QStringLiteral("1002"));
            // The number of the tank is enough to bring up its last reading as the new initial
            // one.
            EXPECT_EQ(psi.txtInitialReading->text(), QStringLiteral("1500"));
            type(psi.txtLastReading, QStringLiteral("1200"));
            // Escape over the readings asks; Enter keeps them for Save.
            script().pressOnBox(Qt::Key_Return);
            QTest::keyClick(psi.txtLastReading, Qt::Key_Escape);
            EXPECT_TRUE(psi.isVisible());
            EXPECT_EQ(psi.txtLastReading->text(), QStringLiteral("1200"));
            psi.lblExit[1]->click();
        });
        type(form.txtEntry, QStringLiteral("1"));
        // The quantity is what was used and not the 1 that was typed: 1500 less 1200 gives 300.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("300"));

        // The cursor is put on the second line's first entry cell by hand, so the fee gets a line
        // of its own.
        form.mshflexEntry->setRow(2);
        form.mshflexEntry->setCol(1);
        type(form.txtEntry, QStringLiteral("MD"));
        pickFirst();
        script().onModal(QStringLiteral("frmDoctorsFee"), [](QDialog &picker) {
            auto &fees = static_cast<frmDoctorsFee &>(picker);
            // The header and two fees. The second is taken with a double-click, and its 2500 has
            // to appear as the price of the line.
            ASSERT_EQ(fees.mshFlexDoctorsFee->Rows(), 3);
            EXPECT_EQ(fees.mshFlexDoctorsFee->TextMatrix(2, 1), QStringLiteral("PROFESSIONAL FEE, ICU VISIT"));
            fees.mshFlexDoctorsFee->setRow(2);
            fees.mshFlexDoctorsFee_DblClick();
        });
        type(form.txtEntry, QStringLiteral("D0101"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(2, 5), QStringLiteral("2500"));
        // Its quantity of 1 taken with Enter; the charges saved: Yes, the
        // signature, the slip on blank paper.
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        script().answer(ui::vbYes);
        signs(kMedicalWardNurse);
        script().answer(ui::vbNo);
        script().onModal(QStringLiteral("frmReportViewer"));
        form.Command1[0]->click();
        // The two late-charge rows further down expect C310002N and C310003N, so an additional
        // charge saved ahead of them would change their numbers.
        EXPECT_EQ(form.mshflexList->TextMatrix(1, 6), QStringLiteral("C310001N"));
        form.close();
    });
    itemEntries::PostCharges(kAbernathy.inWork());
    // The tank's next reading starts where this one ended.
    const db::Recordset tank = db.connection().query(QStringLiteral("SELECT top 1 LastR FROM INVENTORY..tbCSROxygen WHERE TankNum = '1002' "
                                                       "ORDER BY TransDate DESC"));
    EXPECT_EQ(tank.field(QStringLiteral("LastR")).toDouble(), 1200);
}

// Opens the workspace through the same function as the patient list and waits until the patient is
// loaded. The workspace is closed after `work`, also if an assertion inside `work` failed.
void DemoReach::inWorkspace(const DemoPatient &patient, const std::function<void(frmFinal &)> &work)
{
    bool shown = false;
    script().onModal(QStringLiteral("frmFinal"), [&](QDialog &dialog) {
        shown = true;
        auto &workspace = static_cast<frmFinal &>(dialog);
        // The patient loads after the workspace shows; the nurse waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(workspace.PatientLoaded, 10000);
        // QTRY_VERIFY_WITH_TIMEOUT returns from the handler if the ten seconds pass, so `work` is
        // not run on a workspace without its patient.
        work(workspace);
        dialog.close();
    });
    // Opened as the patient list's double-click opens her, for its window.
    QWidget list;
    // Opening a patient is tied to a window that carries the work. No patient list is at hand
    // here, so a plain widget takes its place.
    ui::WindowWork listWork(&list);
    modOpenPatient::OpenPatient(listWork.declareSave(modStart::kSettleRoomTransfer), QLatin1String(patient.idNum),
                                QLatin1String(patient.hospNum), false, {});
    // Reported with the patient's name, as a workspace that did not open would leave all checks of
    // the step unmade.
    EXPECT_TRUE(shown) << "the workspace of " << patient.lastName << " did not open";
}

// Loads the list anew, so that rows changed by earlier steps are in it, and clicks the patient's
// row with the mouse. The menus of the window then work on this patient.
void DemoReach::choose(frmPatientList &window, const DemoPatient &patient)
{
    window.LoadPatientList();
    ui::FlexGrid &list = *window.mshPxList;
    for (int row = 1; row < list.Rows(); ++row) {
        if (list.TextMatrix(row, 1) == QLatin1String(patient.idNum)) {
            // cellPoint() gives the place of the row that was found, so the click lands on that
            // row and goes through the list's own handling.
            QTest::mouseClick(list.inputWidget(1), Qt::LeftButton, Qt::NoModifier, list.cellPoint(row, 2));
            return;
        }
    }
    ADD_FAILURE() << patient.lastName << " is not listed";
}

// Only the beginning of the entry has to match, and capitals do not matter. The first match is
// toggled with the space bar, as a nurse at the keyboard would do it.
void DemoReach::tick(ui::CheckListBox &list, const QString &name)
{
    for (int i = 0; i < list.ListCount(); ++i) {
        if (list.List(i).startsWith(name, Qt::CaseInsensitive)) {
            list.setCurrentRow(i);
            QTest::keyClick(&list, Qt::Key_Space);
            return;
        }
    }
    ADD_FAILURE() << "no entry " << name.toStdString();
}

// Types no doctor, in contrast to namesDoctor(). It suits a patient for whom a doctor was already
// named.
void DemoReach::keepsDoctor()
{
    script().onModal(QStringLiteral("frmRequestingDoctor"),
                     [](QDialog &form) { static_cast<frmRequestingDoctor &>(form).cmdOK->click(); });
}

void DemoReach::viewerCaption(QString *caption)
{
    // The caption is written when the viewer opens, so `caption` has to point to a variable that
    // still exists then.
    script().onModal(QStringLiteral("frmReportViewer"), [caption](QDialog &viewer) { *caption = viewer.windowTitle(); });
}

// Saves two laboratory exams, one routine and one STAT, then prints their request form again from
// the patient list. What the list must show depends on the day and the hour, so the expected text
// is worked out at the end.
void DemoReach::ALaboratoryRequestFormIsReprintedFromThePatientList()
{
    // The laboratory's hour rule below is read as the step ends.
    keepsToOneDay();
    frmPatientList &window = logIn(kMedicalWardNurse);
    QString printed;
    inWorkspace(kAbernathy, [&](frmFinal &workspace) {
        // Ticking an exam opens the remarks form, so this is called ahead of each tick. `stat`
        // chooses the second of the two options.
        const auto remarks = [this](bool stat) {
            script().onModal(QStringLiteral("frmRemarks"), [stat](QDialog &form) {
                auto &entry = static_cast<frmRemarks &>(form);
                if (stat)
                    entry.optStat[1]->click();
                entry.cmdEnter->click();
            });
        };
        remarks(false);
        tick(*workspace.lstListLaboratory, QStringLiteral("Complete blood count"));
        remarks(true);
        tick(*workspace.lstListLaboratory, QStringLiteral("Creatinine"));
        keepsDoctor();
        signs(kMedicalWardNurse);
        viewerCaption(&printed);
        workspace.cmdSave->click();
    });
    EXPECT_EQ(printed, QStringLiteral("LABORATORY REQUEST FORM"));

    choose(window, kAbernathy);
    QStringList listed;
    QString reprinted;
    script().onModal(QStringLiteral("frmReprintLabForm"), [&](QDialog &dialog) {
        auto &list = static_cast<frmReprintLabForm &>(dialog);
        EXPECT_TRUE(list.windowTitle().startsWith(QStringLiteral("List of Requested Laboratory Exams - ABERNATHY, ")))
            << list.windowTitle().toStdString();
        ui::FlexGrid &grid = *list.mshflexLabList;
        // The grid's last, blank row is collected as well and gives the "/" at the end of the
        // expected list.
        for (int row = 1; row < grid.Rows(); ++row)
            listed << grid.TextMatrix(row, 2) + u'/' + grid.TextMatrix(row, 6);
        // "Reprint" on the empty row.
        script().answer(ui::vbOK);
        list.cmdOption[0]->click();
        EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("No laboratory exams was selected."));
        // Now the first exam is clicked, and the same button goes on to ask for the signature.
        QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 2));
        signs(kMedicalWardNurse);
        viewerCaption(&reprinted);
        list.cmdOption[0]->click();
        dialog.close();
    });
    window.mnuReprintLab->trigger();
    // The laboratory's rule makes every exam STAT on Saturdays and after
    // 17:00 by the server's clock, the demo's being this computer's.
    const QDateTime now = QDateTime::currentDateTime();
    // At exactly 17:00 on a weekday the exam still is routine; at 17:01, or at any hour on a
    // Saturday, it is STAT. The second exam was asked for as STAT and does not depend on this.
    const bool routineRuns = now.date().dayOfWeek() != Qt::Saturday && now.time() <= QTime(17, 0);
    EXPECT_EQ(listed, (QStringList{routineRuns ? QStringLiteral("COMPLETE BLOOD COUNT/ROUTINE")
                                               : QStringLiteral("COMPLETE BLOOD COUNT/STAT"),
                                   QStringLiteral("CREATININE/STAT"), QStringLiteral("/")}));
    EXPECT_EQ(reprinted, QStringLiteral("REPRINT LABORATORY REQUEST FORM"));
}

// Saves a request, tries a doctor's code that needs a name, and cancels the saved request, all on
// one opening of the form. The status is copied before the form closes.
void DemoReach::ARehabilitationRequestIsSavedAndRevoked()
{
    logIn(kMedicalWardNurse);
    QString status;
    inWorkspace(kAbernathy, [&](frmFinal &workspace) {
        script().onModal(QStringLiteral("frmPTRequestEntry"), [&](QDialog &dialog) {
            auto &entry = static_cast<frmPTRequestEntry &>(dialog);
            EXPECT_EQ(entry.windowTitle(), QStringLiteral("Rehabilitation Medicine - Request Entry"));
            QLineEdit *code = entry.txtRequestingDoctor[1];
            code->setFocus();
            QTest::keyClicks(code, QStringLiteral("d0101"));
            QTest::keyClick(code, Qt::Key_Return);
            // The code was typed in small letters and still finds the doctor.
            EXPECT_EQ(entry.txtRequestingDoctor[0]->text(), QStringLiteral("ASHCROFT, MIRIAM"));
            QTest::keyClicks(entry.txtRemarks, QStringLiteral("GAIT TRAINING, TWICE DAILY"));
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            entry.Command1[0]->click();
            EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("PT request successfully saved."));
            EXPECT_EQ(entry.mshflexList->TextMatrix(1, 5), QStringLiteral("PENDING"));
            // Code 0: the doctor's name is asked for.
            code->selectAll();
            // The old code is selected and gets replaced. Code 0 stands for a doctor without a
            // code, so the name is asked for instead of looked up.
            QTest::keyClicks(code, QStringLiteral("0"));
            script().answer(ui::vbOK);
            QTest::keyClick(code, Qt::Key_Return);
            EXPECT_EQ(script().messages().value(script().messages().size() - 1),
                      QStringLiteral("Please enter the name of the requesting doctor."));
            ui::FlexGrid &grid = *entry.mshflexList;
            // The saved request has to be clicked before it can be revoked.
            QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 1));
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            entry.cmdRevoke->click();
            EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("Item was successfully canceled."));
            status = grid.TextMatrix(1, 5);
            script().answer(ui::vbYes);
            entry.Command1[2]->click();
        });
        // The request form opens while the entry is being ticked, so its handler is queued above
        // this call.
        tick(*workspace.lstListOthers, QStringLiteral("PHYSICAL THERAPY"));
    });
    EXPECT_EQ(status, QStringLiteral("CANCELED"));
}

// Changes the patient on the form, saves a schedule request, edits it, revokes it and finally
// prints the confirmed schedules. The request is followed on the pending list, first row each
// time.
void DemoReach::ACathlabScheduleIsRequestedForAnotherPatientEditedAndRevoked()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    choose(window, kAbernathy);
    QString printed;
    QStringList confirmed;
    script().onModal(QStringLiteral("frmCathlabSched"), [&](QDialog &dialog) {
        auto &form = static_cast<frmCathlabSched &>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Catheterization Laboratory - Schedule Entry"));
        EXPECT_EQ(form.txtPxName->text(), QStringLiteral("ABERNATHY, LEONARD CHASE"));
        // The form opens with the patient chosen on the list. The picker then replaces him, and
        // Return on the row takes the new patient.
        script().onModal(QStringLiteral("frmSearchCurrent"), [](QDialog &shown) {
            auto &picker = static_cast<frmSearchCurrent &>(shown);
            ui::FlexGrid &grid = *picker.mshflexList;
            for (int row = 1; row < grid.Rows(); ++row) {
                if (grid.TextMatrix(row, 1) == QLatin1String("2610462")) {
                    grid.setRow(row);
                    QTest::keyClick(grid.view(), Qt::Key_Return);
                    return;
                }
            }
            ADD_FAILURE() << "GARRISON is not listed";
        });
        form.cmdSearchPatient->click();
        EXPECT_EQ(form.txtPxName->text(), QStringLiteral("GARRISON, CALEB JOHN"));
        form.txtOperation[1]->setText(QStringLiteral("LEFT HEART CATHETERIZATION"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        form.cmdSaveReq->click();
        EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("Successfully saved schedule request."));
        ui::FlexGrid &pending = *form.grdPending;
        EXPECT_EQ(pending.TextMatrix(1, 7), QStringLiteral("LEFT HEART CATHETERIZATION"));
        // The click on the pending line loads it, and Edit opens it for changes. The second save
        // thus changes this request and adds no other.
        QTest::mouseClick(pending.inputWidget(1), Qt::LeftButton, Qt::NoModifier, pending.cellPoint(1, 4));
        form.cmdEdit->click();
        form.txtRemarks->setPlainText(QStringLiteral("NPO AFTER MIDNIGHT"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        form.cmdSaveReq->click();
        EXPECT_EQ(pending.TextMatrix(1, 8), QStringLiteral("NPO AFTER MIDNIGHT"));
        // The line is clicked again after the save, as the revocation also works on the chosen
        // line.
        QTest::mouseClick(pending.inputWidget(1), Qt::LeftButton, Qt::NoModifier, pending.cellPoint(1, 4));
        script().answer(ui::vbYes);
        script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &shown) {
            auto &validation = static_cast<frmTransaction_UserValidation &>(shown);
            validation.txtUserID->setText(QLatin1String(kMedicalWardNurse.code));
            validation.txtAccessCode->setText(QLatin1String(kMedicalWardNurse.accessCode));
            validation.txtRemarks->setPlainText(QStringLiteral("PATIENT REFUSED"));
            validation.cmdOK->click();
        });
        script().answer(ui::vbOK);
        form.cmdRevoke->click();
        EXPECT_EQ(script().messages().value(script().messages().size() - 1), QStringLiteral("Request successfully revoked."));
        // The revoked request has left the pending list, whose first row is empty again.
        EXPECT_EQ(pending.TextMatrix(1, 7), QString());
        // His angiography is on the day after the demo was made.
        form.optConfirmed[1]->click();
        // The day is worked out from the demo's own rows and not from today's date, so the
        // schedule is found also when the demo was made on an earlier day.
        form.dtpDateConfirmed->setValue(demoDay().addDays(1));
        for (int row = 1; row < form.grdConfirmed->Rows(); ++row)
            confirmed << form.grdConfirmed->TextMatrix(row, 4) + u'/' + form.grdConfirmed->TextMatrix(row, 7);
        viewerCaption(&printed);
        form.cmdPrint->click();
        script().answer(ui::vbYes);
        form.cmdClose->click();
    });
    window.mnuCLSched->trigger();
    EXPECT_EQ(confirmed, QStringList{QStringLiteral("GARRISON, CALEB JOHN/CORONARY ANGIOGRAPHY")});
    EXPECT_EQ(printed, QStringLiteral("Confirmed Cathlab Schedules"));
}

// Saves a medicine in each of the two sections of the record, found once with the search button
// and once with Return. Both notices are collected in `saved` and compared after the form has
// closed.
void DemoReach::AMedicineIsRecordedOnTheMedicationRecordAndPrinted()
{
    logIn(kMedicalWardNurse);
    QString printed;
    QStringList saved;
    inWorkspace(kAbernathy, [&](frmFinal &workspace) {
        script().onModal(QStringLiteral("frmMedicationRecord"), [&](QDialog &dialog) {
            auto &record = static_cast<frmMedicationRecord &>(dialog);
            // The name is looked for in two columns of the list. If it is missing, the list is
            // cancelled, so that the form does not wait on it.
            const auto pickFurosemide = [this] {
                script().onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
                    auto &search = static_cast<frmCodeSearch &>(list);
                    for (int row = 1; row < search.grdList->Rows(); ++row) {
                        if (search.grdList->TextMatrix(row, 1).contains(QLatin1String("FUROSEMIDE"))
                            || search.grdList->TextMatrix(row, 2).contains(QLatin1String("FUROSEMIDE"))) {
                            search.grdList->setRow(row);
                            search.cmdSelect->click();
                            return;
                        }
                    }
                    ADD_FAILURE() << "furosemide is not listed";
                    search.cmdCancel->click();
                });
            };
            // The parenteral section: "Search", a site.
            QTest::keyClicks(record.txtParDrugsDetails[0], QStringLiteral("FURO"));
            pickFurosemide();
            record.cmdSearchDrugs[0]->click();
            record.txtParDrugsDetails[1]->setText(QStringLiteral("20 MG IV"));
            // Takes the last site of the list, whatever it is called.
            record.cmbListSite->setCurrentIndex(record.cmbListSite->count() - 1);
            // The syringe boxes take a measure with its decimals, kept as typed; a
            // letter after it is refused where it stands, the box marked,
            // and nothing more is taken until Backspace.
            QTest::keyClicks(record.txtParDrugs5CC, QStringLiteral("1.5x2"));
            EXPECT_EQ(record.txtParDrugs5CC->text(), QStringLiteral("1.5"));
            EXPECT_TRUE(ui::numberFieldOf(*record.txtParDrugs5CC)->isMarked());
            // Backspace clears the mark and takes the last digit as well: "1.5" becomes "1.", and
            // the 5 typed next makes it 1.5 again.
            QTest::keyClick(record.txtParDrugs5CC, Qt::Key_Backspace);
            QTest::keyClicks(record.txtParDrugs5CC, QStringLiteral("5"));
            EXPECT_EQ(record.txtParDrugs5CC->text(), QStringLiteral("1.5"));
            EXPECT_FALSE(ui::numberFieldOf(*record.txtParDrugs5CC)->isMarked());
            script().answer(ui::vbYes);
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            record.cmdSaveParDrugs->click();
            saved << script().messages().value(script().messages().size() - 1);
            // The oral section: Enter searches; no site.
            QTest::keyClicks(record.txtOralDrugsDetails[0], QStringLiteral("FURO"));
            pickFurosemide();
            // Return in the box does here what the search button did in the other section.
            QTest::keyClick(record.txtOralDrugsDetails[0], Qt::Key_Return);
            record.txtOralDrugsDetails[1]->setText(QStringLiteral("1 AMP"));
            script().answer(ui::vbYes);
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            record.cmdSaveOralDrugs->click();
            saved << script().messages().value(script().messages().size() - 1);
            viewerCaption(&printed);
            record.cmdPrint->click();
            record.cmdClose->click();
        });
        workspace.ctrMenu1->cmdMenu_Click(20); // "Medication Record"
    });
    EXPECT_EQ(saved, (QStringList{QStringLiteral("Record updated."), QStringLiteral("Record updated.")}));
    EXPECT_FALSE(printed.isEmpty()) << "the sheet was not shown";
    // One row for each of the two sections.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseMedicationRecord"), QStringLiteral("IDNum = ?"),
                       {QLatin1String(kAbernathy.idNum)}),
              2);
    // The measure is stored as the text that was typed, "1.5", and only the row of the first
    // section has it.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseMedicationRecord"), QStringLiteral("IDNum = ? AND FiveCC = '1.5'"),
                       {QLatin1String(kAbernathy.idNum)}),
              1);
}

// Opens the form twice. The first time it changes the begun checklist and saves; the second time
// it finds those entries, prints them and deletes the record.
void DemoReach::ThePreOperativeChecklistIsSavedPrintedAndDeleted()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    choose(window, kAbernathy);
    script().onModal(QStringLiteral("frmNursePreopChecklist"), [&](QDialog &dialog) {
        auto &form = static_cast<frmNursePreopChecklist &>(dialog);
        // The begun checklist: consent and operative area YES, nothing by mouth since midnight.
        EXPECT_TRUE(form.optYesNo[0]->isChecked());
        EXPECT_TRUE(form.optYesNo[2]->isChecked());
        QStringList remarks;
        // All remark boxes are searched, so the step does not have to know on which item the
        // shipped remark stands.
        for (const QLineEdit *box : form.txtRemarks)
            remarks << box->text();
        EXPECT_TRUE(remarks.contains(QStringLiteral("NPO SINCE MIDNIGHT"))) << remarks.join(u'|').toStdString();
        form.optYesNo[4]->click();
        form.txtRemarks[2]->setText(QStringLiteral("ID BAND CHECKED"));
        form.txtMeds[0]->setText(QStringLiteral("CEFAZOLIN"));
        form.txtSigns[0]->setText(QStringLiteral("HARPER, ELLEN"));
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        form.Command1[1]->click();
    });
    window.mnuPreOP->trigger();
    EXPECT_EQ(script().messages().value(script().messages().size() - 1),
              QStringLiteral("Nurse Pre-Operative Checklist successfully saved."));
    QString printed;
    script().onModal(QStringLiteral("frmNursePreopChecklist"), [&](QDialog &dialog) {
        auto &form = static_cast<frmNursePreopChecklist &>(dialog);
        // Read on a new opening, so this text has come back from the database.
        EXPECT_EQ(form.txtRemarks[2]->text(), QStringLiteral("ID BAND CHECKED"));
        signs(kMedicalWardNurse);
        viewerCaption(&printed);
        form.Command1[2]->click();
        script().answer(ui::vbYes);
        signs(kMedicalWardNurse);
        script().answer(ui::vbOK);
        form.Command1[3]->click();
        // The form may have closed itself after the deletion, so the closing button is pressed
        // only if it is still open.
        if (dialog.isVisible())
            form.Command1[0]->click();
    });
    window.mnuPreOP->trigger();
    EXPECT_EQ(printed, QStringLiteral("Physician's Order Sheet"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePreOp"), QStringLiteral("IDNum = ?"), {QLatin1String(kAbernathy.idNum)}), 0);
}

// Enters a level, changes it, deletes it and prints the history, following the number of rows in
// the grid. The levels that the demo ships are read before anything is added.
void DemoReach::ALevelOfCareIsEnteredCorrectedDeletedAndPrinted()
{
    logIn(kMedicalWardNurse);
    QStringList shipped, messages;
    int afterSave = 0, afterDelete = 0;
    QString printed;
    inWorkspace(kAbernathy, [&](frmFinal &workspace) {
        script().onModal(QStringLiteral("frmLevelCare"), [&](QDialog &dialog) {
            auto &care = static_cast<frmLevelCare &>(dialog);
            ui::FlexGrid &grid = *care.grdLOC;
            for (int r = 1; r < grid.Rows(); ++r) {
                // The blank line of the grid is passed over, so only real entries are listed.
                if (!grid.TextMatrix(r, 1).isEmpty())
                    shipped << grid.TextMatrix(r, 1) + u' ' + grid.TextMatrix(r, 3);
            }
            // A shift, a level, "&Save", sign.
            care.cboShift->setCurrentIndex(care.cboShift->count() - 1);
            care.optLevel[1]->click();
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            care.cmdSave->click();
            // Only the first save's message is kept; the later ones are answered but not compared.
            messages << script().messages().value(script().messages().size() - 1);
            afterSave = grid.Rows();
            // A row chosen, "&Edit", another level, "&Save", sign.
            QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 1));
            care.cmdEdit->click();
            care.optLevel[3]->click();
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            care.cmdSave->click();
            // "&Delete", Yes, sign.
            QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 1));
            script().answer(ui::vbYes);
            signs(kMedicalWardNurse);
            script().answer(ui::vbOK);
            care.cmdDelete->click();
            // The two counts are compared with each other and not with a fixed number: the
            // deletion takes exactly one row away.
            afterDelete = grid.Rows();
            viewerCaption(&printed);
            care.cmdPrint->click();
            dialog.close();
        });
        workspace.ctrMenu1->cmdMenu_Click(16); // "Level of Care"
    });
    EXPECT_EQ(shipped, (QStringList{QStringLiteral("12/11/2026 2"), QStringLiteral("12/10/2026 3")}));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Level of care of updated.")});
    EXPECT_EQ(afterDelete, afterSave - 1);
    EXPECT_FALSE(printed.isEmpty()) << "his history was not shown";
}

// Validates a stored result, prints it, changes its value and shows that the validation is gone
// until it is given anew. The test is looked up by its number each time, since its place may
// change when the list is loaded again.
void DemoReach::ACapillaryBloodGlucoseResultIsValidated()
{
    const DemoPatient zimmer{"2610424", "00383957", "ZIMMER", "OTTO", "KARL", "407", "4SW", {}};
    logIn(kSurgicalWardNurse);
    QStringList messages;
    QString performedBy, validatedBy, printed, tabular;
    inWorkspace(zimmer, [&](frmFinal &workspace) {
        workspace.tabSSTab1->setTab(frmFinal::TabResults);
        ResultsTab &results = *workspace.resultsTab;
        results.tabSSTab2->setTab(ResultsTab::SubCBG);
        ui::FlexGrid &grid = *results.mshCBG;
        int row = 1;
        while (row < grid.Rows() && grid.TextMatrix(row, 1) != QLatin1String("CBG-000826"))
            ++row;
        ASSERT_LT(row, grid.Rows()) << "the 12/12 test is not listed";
        QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 2));
        // Kept to show that validating a result does not replace the name of the one who performed
        // the test.
        performedBy = grid.TextMatrix(row, 7);
        script().onModal(QStringLiteral("frmCBGResult"), [&](QDialog &dialog) {
            auto &entry = static_cast<frmCBGResult &>(dialog);
            EXPECT_FALSE(entry.txtResult->text().isEmpty()) << "its stored result";
            // No validator is chosen, so the first click has to be refused with an OK box and
            // without a signature.
            entry.cboValidatedBy->setCurrentIndex(-1);
            script().answer(ui::vbOK);
            entry.cmdValidate->click();
            entry.cboValidatedBy->setCurrentIndex(entry.cboValidatedBy->count() - 1);
            // The last name in the box is taken and remembered, so the step does not depend on who
            // is listed.
            validatedBy = entry.cboValidatedBy->currentText();
            signs(kSurgicalWardNurse);
            script().answer(ui::vbOK);
            entry.cmdValidate->click();
            messages = script().messages();
            if (dialog.isVisible())
                entry.cmdClose->click();
        });
        results.cmdCBG[3]->click(); // "Edit Result"
        // The search is repeated after the form has closed. The loop has no body: its condition
        // does the whole work and leaves `row` on the test or at the end of the grid.
        for (row = 1; row < grid.Rows() && grid.TextMatrix(row, 1) != QLatin1String("CBG-000826"); ++row) {
        }
        ASSERT_LT(row, grid.Rows());
        EXPECT_EQ(grid.TextMatrix(row, 7), performedBy) << "\"Performed By\" is kept";
        EXPECT_EQ(grid.TextMatrix(row, 10), validatedBy);

        // The printout per charge slip names who performed and validated it.
        QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 2));
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            const QString pdf = dir.filePath(QStringLiteral("cbg.pdf"));
            report::writePdf(*modStart::Report, pdf);
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            text.waitForFinished(30000);
            // The caption is put in front of the text, so that the checks below can look for it in
            // the same string.
            printed = viewer.windowTitle() + u'\n' + QString::fromUtf8(text.readAllStandardOutput());
        });
        results.cmdPrint->click(); // "Print(Per Chargeslip)"

        // A changed value saved again prints only after a new validation.
        script().onModal(QStringLiteral("frmCBGResult"), [&](QDialog &dialog) {
            auto &entry = static_cast<frmCBGResult &>(dialog);
            // A new value, saved and not validated. It has to clear the validator and the date of
            // the validation.
            entry.txtResult->setText(QStringLiteral("8.9"));
            signs(kSurgicalWardNurse);
            script().answer(ui::vbOK);
            entry.cmdSave->click();
            if (dialog.isVisible())
                entry.cmdClose->click();
        });
        results.cmdCBG[3]->click();
        for (row = 1; row < grid.Rows() && grid.TextMatrix(row, 1) != QLatin1String("CBG-000826"); ++row) {
        }
        ASSERT_LT(row, grid.Rows());
        EXPECT_EQ(grid.TextMatrix(row, 10), QString()) << "no one under \"Validated By\"";
        EXPECT_EQ(grid.TextMatrix(row, 11), QString()) << "no \"Date Validated\"";
        QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 2));
        script().answer(ui::vbOK);
        results.cmdPrint->click();
        // The script's messages add up, so this copy replaces the earlier one and holds all four
        // of the step.
        messages = script().messages();

        // "Print Tabular": every test with its normal values, performer and validator as listed.
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("cbg-tabular.pdf"));
            report::writePdf(*modStart::Report, pdf);
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            text.waitForFinished(30000);
            tabular = QString::fromUtf8(text.readAllStandardOutput());
        });
        results.cmdPrintTabular->click();
        // For each listed test the printed line with its number is found, and simplified() folds
        // the blanks of the layout to single ones. A cell that is empty, like the validator just
        // cleared, is contained in any line.
        for (int r = 1; r < grid.Rows(); ++r) {
            QString line;
            for (const QString &printed : tabular.split(u'\n'))
                if (printed.contains(grid.TextMatrix(r, 1)))
                    line = printed.simplified();
            for (const int col : {6, 7, 10})
                EXPECT_TRUE(line.contains(grid.TextMatrix(r, col))) << grid.TextMatrix(r, 1).toStdString() << ": "
                                                                    << line.toStdString();
        }
    });
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Please provide validator"), QStringLiteral("Result successfully validated."),
                                     QStringLiteral("Result successfully saved."), QStringLiteral("Result is not yet validated")}));
    for (const QString &seen : {QStringLiteral("CBG Report"), QStringLiteral("CBG-000826"), performedBy, validatedBy,
                                QStringLiteral("3.9 - 6.1")})
        EXPECT_TRUE(printed.contains(seen)) << seen.toStdString() << "\n" << printed.toStdString();
}

// Reads the fund's figures from the charge window and then the net bill from the cash assessment,
// where the same button has to lead to the same result.
void DemoReach::DrummondsFundShowsFromTheChargeWindow()
{
    const DemoPatient drummond{"2610439", "00334801", "DRUMMOND", "ALASTAIR", "IAN", "409", "4SW",
                               QDateTime(QDate(2026, 11, 23), QTime(12, 36))};
    logIn(kSurgicalWardNurse);
    openPatient(drummond);
    QStringList figures;
    script().onModal(QStringLiteral("frmCharge"), [&](QDialog &dialog) {
        auto &form = static_cast<frmCharge &>(dialog);
        EXPECT_TRUE(form.cmdCDF->isVisible());
        script().onModal(QStringLiteral("frmCdfViewing"), [&](QDialog &shown) {
            auto &cdf = static_cast<frmCdfViewing &>(shown);
            figures = {cdf.txtHospBill->text(), cdf.txtTotalCDF->text(), cdf.txtPaidCDF->text(),
                       cdf.txtCDFBalance->text(), cdf.txtNetHospBill->text()};
            cdf.cmdClose->click();
        });
        form.cmdCDF->click();
        form.close();
    });
    itemEntries::PostCharges(drummond.inWork());
    // The figures fit together: 5,000.00 less the 1,500.00 paid leaves 3,500.00, and 34,902.00
    // less 5,000.00 and 1,500.00 gives 28,402.00.
    EXPECT_EQ(figures, (QStringList{QStringLiteral("34,902.00"), QStringLiteral("5,000.00"), QStringLiteral("1,500.00"),
                                    QStringLiteral("3,500.00"), QStringLiteral("28,402.00")}));
    // The cash assessment shows the same button, and under it no stray
    // caption of the station's code.
    figures.clear();
    // `figures` has just been emptied, so the second check cannot pass on what the charge window
    // showed.
    script().onModal(QStringLiteral("frmCashAssessment"), [&](QDialog &dialog) {
        auto &form = static_cast<frmCashAssessment &>(dialog);
        EXPECT_TRUE(form.cmdCDF->isVisible());
        EXPECT_FALSE(form.lblDeptCode->isVisible());
        script().onModal(QStringLiteral("frmCdfViewing"), [&](QDialog &shown) {
            figures = {static_cast<frmCdfViewing &>(shown).txtNetHospBill->text()};
            static_cast<frmCdfViewing &>(shown).cmdClose->click();
        });
        form.cmdCDF->click();
        script().answer(ui::vbYes);
        form.cmdClose->click();
    });
    itemEntries::Post_Assessment(drummond.inWork());
    EXPECT_EQ(figures, QStringList{QStringLiteral("28,402.00")});
}

// Prints the slips of one patient from the list and checks that they are marked as printed, while
// the button stays for the patient still waiting.
void DemoReach::PembertonsClaimSlipsPrintFromThePatientList()
{
    frmPatientList &window = logIn(kMedicalWardNurse);
    ASSERT_TRUE(window.cmdClaimSlip->isVisibleTo(&window));
    QString printed;
    script().onModal(QStringLiteral("frmClaimBillSLip"), [&](QDialog &dialog) {
        auto &list = static_cast<frmClaimBillSLip &>(dialog);
        // The header and one line for each of two patients.
        ASSERT_EQ(list.mshflexClaimBillSlip->Rows(), 3);
        EXPECT_EQ(list.mshflexClaimBillSlip->TextMatrix(1, 1), QStringLiteral("2610430"));
        signs(kMedicalWardNurse);
        script().onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            printed = viewer.windowTitle();
            // The viewer is closed from the handler, so that the double-click that opened it can
            // return.
            viewer.reject();
        });
        list.mshflexClaimBillSlip->setRow(1);
        emit list.mshflexClaimBillSlip->DblClick();
        list.lblExit[0]->click();
    });
    window.cmdClaimSlip->click();
    EXPECT_EQ(printed, QStringLiteral("Print Bill Claim Slip"));
    // One line on the list stands for two stored slips. Both are marked P and carry the number of
    // the nurse who signed.
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillClaimSlip"), QStringLiteral("IDNum = '2610430' AND status = 'P' AND NurseID = '10231'")), 2);
    EXPECT_TRUE(window.cmdClaimSlip->isVisibleTo(&window)) << "ABERNATHY's slip still waits";
}

// Declared ahead of its definition further down, as the step below compares the program's message
// with the README's words.
QString readmeRow(const QString &feature);

/// Two computers on ABERNATHY's profile: both open it for editing, the first
/// stores Eggs and a family history; the second's Shrimps is refused over it
/// until she has seen what is stored, and then stands beside it.
void DemoReach::TheSecondComputersProfileSaveIsRefusedOverTheFirstsAllergy()
{
    // The first computer: the medical ward's nurse at a second copy of the
    // program, on a connection of its own to the same demo file.
    ASSERT_FALSE(db.filePath().isEmpty()) << "the demo is not on a file a second computer can open";
    db::Connection first;
    first.open(db::ConnectionSettings::sqlite(db.filePath()));
    // setShared() changes the connection that the program's code works on. The guard puts the
    // second computer's connection back however `work` ends, so the rest of the step cannot go on
    // over the wrong one.
    const auto atTheFirstComputer = [&](const std::function<void()> &work) {
        db::setShared(&first);
        const auto back = qScopeGuard([&] { db::setShared(&db.connection()); });
        work();
    };
    // Puts the stored state into one text: the allergy codes in the order of their slots, the
    // other allergies, the other family history and the user, such as "F2 1|PENICILLIN|MOTHER
    // DIABETIC|10231".
    const auto stored = [&] {
        const db::Recordset allergies = db.rows(QStringLiteral("PATIENT_DATA..tbMasterAllergies"), QStringLiteral("HospNum = ?"),
                                                {QLatin1String(kAbernathy.hospNum)});
        QStringList codes;
        for (int slot = 1; slot <= 12 && !allergies.eof(); ++slot)
            if (const QString code = allergies.text(QStringLiteral("AllergyID%1").arg(slot)); !code.isEmpty())
                codes << code;
        const db::Recordset profile = db.rows(QStringLiteral("STATION..tbNurseProfile"), QStringLiteral("IDNum = ?"),
                                              {QLatin1String(kAbernathy.idNum)});
        // A missing row reads "(no row)" and so differs from a row whose column is empty.
        const auto text = [](const db::Recordset &rows, const char *column) {
            return rows.eof() ? QStringLiteral("(no row)") : rows.text(QLatin1String(column));
        };
        return codes.join(u' ') + u'|' + text(allergies, "Others") + u'|' + text(profile, "Others") + u'|'
               + text(profile, "UserID");
    };
    // The same idea for the screen: the names of the ticked boxes, then the family history, with a
    // bar between.
    const auto ticked = [](const ProfileTab &tab) {
        QStringList names;
        for (QCheckBox *box : tab.chkAllergy)
            if (box->isChecked())
                names << box->text();
        return names.join(u' ') + u'|' + tab.txtFMOthers->toPlainText();
    };
    const QString shipped = stored();

    QStringList firstSaid, boxes, answers, screens, storedAfter;
    int defaultButton = 0;
    // The charge nurse's window is the second computer and stays open through the whole step. The
    // first computer's work is done in between, on a tab of its own.
    workAsChargeNurse([&](frmPatientList &) {
        inWorkspace(kAbernathy, [&](frmFinal &workspace) {
            // Both read the profile before either saves: her Edit first.
            QTabBar *tabs = workspace.tabSSTab1->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(frmFinal::TabProfile).center());
            ProfileTab &profile = *workspace.profileTab;
            // She scrolls down to the allergies, as laid out on the screen, and
            // clicks the box where she sees it.
            const auto tickAllergy = [&](int box) {
                QCheckBox *tick = profile.chkAllergy[std::size_t(box)];
                // The layout has to be finished before the place of the box is worked out;
                // otherwise the scrolling would go by old positions.
                QCoreApplication::processEvents();
                for (QWidget *outer = tick->parentWidget(); outer; outer = outer->parentWidget())
                    if (auto *area = qobject_cast<QScrollArea *>(outer))
                        area->ensureWidgetVisible(tick);
                // An empty visible region means that the box is hidden or scrolled away, and a
                // click there would prove nothing.
                ASSERT_FALSE(tick->visibleRegion().isEmpty()) << tick->text().toStdString() << " is out of sight";
                // On the box itself: the row is wider than its word.
                QStyleOptionButton option;
                option.initFrom(tick);
                QTest::mouseClick(tick, Qt::LeftButton, Qt::NoModifier,
                                  tick->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, tick).center());
            };
            profile.cmdUpdate->click();
            // She has the profile open for editing from here on, with the data as they were before
            // the other nurse saves.
            ASSERT_TRUE(profile.cmdSaveprofile->isEnabled());

            atTheFirstComputer([&] {
                // A profile tab without a workspace around it. It is destroyed at the end of this
                // block, while the first computer's connection still is the shared one.
                ProfileTab tab;
                tab.setPatient(kAbernathy.inWork());
                tab.LoadPatientProfile();
                tab.cmdUpdate->click();
                tab.chkAllergy[1]->click(); // Eggs
                QTest::keyClicks(tab.txtFMOthers, QStringLiteral("MOTHER DIABETIC"));
                signs(kMedicalWardNurse);
                script().answer(ui::vbOK);
                tab.cmdSaveprofile->click();
                // Copied now, as the script is cleared before the second computer's attempt.
                firstSaid = script().messages();
            });
            storedAfter << stored();

            // She ticks Shrimps and saves over what she read: Enter on the box.
            tickAllergy(2); // Shrimps
            script().clearShown();
            signs(kChargeNurse);
            script().pressOnBox(Qt::Key_Return);
            profile.cmdSaveprofile->click();
            boxes << script().messages();
            // last() must not be called on an empty list. If no box was shown, defaultButton stays
            // 0 and `answers` empty, and the checks below report it.
            if (!script().shown().isEmpty()) {
                defaultButton = script().shown().last().defaultButton;
                answers << script().shown().last().answer.toString();
            }
            // After each of her three attempts the screen and the database are noted, which gives
            // the two lists compared at the end.
            screens << ticked(profile);
            storedAfter << stored();

            // Save again: refused again; Yes shows what is stored.
            script().clearShown();
            signs(kChargeNurse);
            script().answer(ui::vbYes);
            profile.cmdSaveprofile->click();
            boxes << script().messages();
            screens << ticked(profile);
            storedAfter << stored();

            // Shrimps ticked over the first's entries, saved and signed.
            tickAllergy(2);
            // Clears the messages of the refusal, so that the next copy holds those of this save
            // alone.
            script().clearShown();
            signs(kChargeNurse);
            script().answer(ui::vbOK);
            profile.cmdSaveprofile->click();
            boxes << script().messages();
            screens << ticked(profile);
            storedAfter << stored();
        });
    });

    const QString changed = QStringLiteral("The patient's allergy record was changed at another station since this window "
                                           "read it. Nothing was saved; your entries are still on the screen.");
    const QString question = QStringLiteral("Show what is stored now? Your entries on the screen will be replaced by it.");
    // What the first stored (Eggs, F2) stands beside her own ticks.
    const QString refused = changed + QStringLiteral("\r\n\r\nStored now:\r\nAllergyID1: F2; AllergyID2: 1\r\n\r\n") + question;
    // The box in the README's words.
    const QString readme = readmeRow(QStringLiteral("two computers on one ward"));
    // Each part of the box has to stand in the README between quotation marks, so a change of the
    // wording has to be made in both places.
    for (const QString &said : {changed, QStringLiteral("Stored now:"), question})
        EXPECT_TRUE(readme.contains(u'"' + said + u'"')) << said.toStdString();

    const QString saved = QStringLiteral("Patient profile successfully updated.");
    EXPECT_EQ(firstSaid, QStringList{saved});
    // Refused twice with the same text: the second attempt still goes by what she first read,
    // since the first was answered No.
    EXPECT_EQ(boxes, (QStringList{refused, refused, saved}));
    EXPECT_EQ(defaultButton, 2) << "Enter answers No";
    EXPECT_EQ(answers, QStringList{QString::number(ui::vbNo)});
    // The shipped PENICILLIN, kept by code and by name through both saves.
    const QString penicillin = QStringLiteral("1|PENICILLIN|");
    // Only the first two fields are compared, the codes and the other allergies. The profile's
    // fields may ship with any content.
    EXPECT_EQ(shipped.section(u'|', 0, 1) + u'|', penicillin);
    // Her tick kept on No; Yes replaced it by what the first stored.
    EXPECT_EQ(screens, (QStringList{QStringLiteral("Shrimps|"), QStringLiteral("Eggs|MOTHER DIABETIC"),
                                    QStringLiteral("Eggs Shrimps|MOTHER DIABETIC")}));
    // Nothing of hers stored until her Save over what she was shown.
    const QString firsts = QStringLiteral("F2 1|PENICILLIN|MOTHER DIABETIC|10231");
    // The first three states are the same: after the other nurse's save, after the refusal
    // answered No and after the one answered Yes. Only the fourth has F3 among the codes and her
    // own number as the user.
    EXPECT_EQ(storedAfter, (QStringList{firsts, firsts, firsts, QStringLiteral("F2 F3 1|PENICILLIN|MOTHER DIABETIC|10019")}));
}

// The standard hospital, without a client code and with its database in a file.
class StandardDemo : public DemoReach
{
protected:
    // On a file: its last row has a second computer work on the same demo.
    StandardDemo() : DemoReach({}, true) {}
};

// Each client's hospital has a fixture class of its own. GoogleTest names a test after its class,
// so the walks share the same test name and still stay apart.
class JeqDemo : public DemoReach
{
protected:
    JeqDemo() : DemoReach(QStringLiteral("JEQ")) {}
};

// The hospital on which the medication record, the pre-operative checklist and the consent forms
// are walked.
class ZqDemo : public DemoReach
{
protected:
    ZqDemo() : DemoReach(QStringLiteral("ZQ")) {}
};

// The hospital with the refusal of early transfer times, the fund's figures and the claim slips.
// Its room board also has other columns than the standard one.
class ZorvDemo : public DemoReach
{
protected:
    ZorvDemo() : DemoReach(QStringLiteral("ZORV")) {}
};

// The case-rate order's switches as its row gives them, and "off again with
// 0": the same switches back at 0, nothing the demo ships on.
constexpr const char *kCaseRateOrderOn =
    "UPDATE \"STATION.tbNursing_Settings\" SET DOrderCaseRate = 1; "
    "UPDATE \"PATIENT_DATA.tbHospitalInfo\" SET UseICDNurseDischarge = 1";
constexpr const char *kCaseRateOrderOff =
    "UPDATE \"STATION.tbNursing_Settings\" SET DOrderCaseRate = 0; "
    "UPDATE \"PATIENT_DATA.tbHospitalInfo\" SET UseICDNurseDischarge = 0";

/// The README's row of `feature` as written, its cells between bars.
QString readmeRow(const QString &feature)
{
    // STATION_SOURCE_DIR is a string given by the build and joined to the file name when the test
    // is compiled. If the file cannot be opened the result is empty, and the callers' checks on
    // the text fail.
    QFile readme(QStringLiteral(STATION_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The feature has to fill the first cell exactly, with one blank on each side. The first such
    // row is returned; without a match the result is empty.
    const QString start = QStringLiteral("| ") + feature + QStringLiteral(" |");
    for (const QString &line : QString::fromUtf8(readme.readAll()).split(u'\n'))
        if (line.startsWith(start))
            return line;
    return {};
}

/// The first statement a README row has the nurse give sqlite3 on the demo
/// database, as she types it.
QString readmeStatement(const QString &feature)
{
    const QString row = readmeRow(feature);
    const QString command = QStringLiteral("station-demo.sqlite '");
    const qsizetype begin = row.indexOf(command);
    // No command in the row, or no such row at all: both give an empty text here.
    if (begin < 0)
        return {};
    const qsizetype from = begin + command.size();
    // The statement runs from behind the opening quotation mark to the next one, so it cannot hold
    // a single quote itself. The case-rate statements have none.
    return row.mid(from, row.indexOf(u'\'', from) - from);
}

// Switched off again "with 0" as the row says, the case-rate order gives
// back the demo's settings as shipped: the discharge instructions, which the
// demo ships on and the sheet rows further down need, stay on.
TEST(DemoReadme, TheCaseRateSwitchesOffAgainGiveBackTheDemoAsShipped)
{
    const QString on = readmeStatement(QStringLiteral("case-rate discharge order"));
    // Without a statement to run, the comparisons below would say nothing about the README.
    ASSERT_FALSE(on.isEmpty());
    // The walk below switches as the README does.
    EXPECT_EQ(on, QLatin1String(kCaseRateOrderOn));
    // Only values written as " = 1" are turned to 0, which here are the two switches and nothing
    // else.
    EXPECT_EQ(QString(on).replace(QStringLiteral(" = 1"), QStringLiteral(" = 0")), QLatin1String(kCaseRateOrderOff));

    // Works on a demo of its own in memory, since this test has no fixture and must see the
    // settings as they ship.
    db::Connection demo;
    demo.open(db::ConnectionSettings::sqlite(QStringLiteral(":memory:")));
    db::buildStandInDatabase(demo, true, QString());
    const auto sqlite3 = [&](const QString &statements) {
        for (const QString &statement : statements.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
            QSqlQuery query(demo.database());
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        }
    };
    // Each column of each row goes in as "name=value", so a setting changed by mistake would show,
    // whichever it is.
    const auto settings = [&] {
        QStringList values;
        for (const char *table : {"STATION.tbNursing_Settings", "PATIENT_DATA.tbHospitalInfo"}) {
            QSqlQuery query(demo.database());
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(QLatin1String(table))));
            while (query.next())
                for (int field = 0; field < query.record().count(); ++field)
                    values << query.record().fieldName(field) + u'=' + query.value(field).toString();
        }
        return values;
    };
    const QStringList shipped = settings();
    // Shows that the setting which must survive is on to begin with.
    ASSERT_TRUE(shipped.contains(QStringLiteral("ShowDischargeInstructions=1")));
    sqlite3(on);
    // The switching on has to change something, or the equality at the end would hold for
    // statements that do nothing.
    EXPECT_NE(settings(), shipped);
    sqlite3(QString(on).replace(QStringLiteral(" = 1"), QStringLiteral(" = 0")));
    EXPECT_EQ(settings(), shipped);
}

// The order of the rows is part of the test. Requests, stays, switches and number sequences left
// by one row are what the later ones start from, so a row cannot be moved or dropped without
// looking at those below it.
TEST_F(StandardDemo, TheTableIsFollowedTopToBottom)
{
    row("supply request, item typed by its code", &DemoReach::ASupplyTheWardLacksIsRequestedByItsCode);
    row("an item the ward still holds is refused", &DemoReach::ASupplyTheWardHoldsIsRefused);
    row("medicine request, item typed by its code", &DemoReach::AMedicineTheWardLacksIsRequestedByItsCode);
    // Comes right after the medicine request and leaves the dosage switch on, which the package
    // patient's row below allows for by reading the settings.
    row("medicine request with the route or the dosage",
        &DemoReach::AMedicineIsRequestedWithItsDosageAfterTheMedicineRequestRow);
    row("take-home medicine, typed by its five-digit code", &DemoReach::ATakeHomeMedicineIsRequestedByItsFiveDigitCode);
    row("a Z-package patient's medicine request", &DemoReach::IversonsMedicineRequestTellsOfHisZPackage);
    // The dose given here is the one the last row of the table prints on a shift's sheet.
    row("a dose recorded", &DemoReach::ADoseOfAnIssuedMedicineIsRecorded);
    row("a panic value", &DemoReach::TheMedicalWardIsToldOfAPanicValue);
    row("laboratory results to acknowledge", &DemoReach::TheMedicalWardAcknowledgesReleasedResults);
    row("new patients to acknowledge", &DemoReach::TheMedicalWardAcknowledgesANewPatient);
    row("revoked requests to acknowledge", &DemoReach::TheMedicalWardAcknowledgesRevokedRequests);
    row("confirmed cath-lab and operating-room schedules", &DemoReach::TheMedicalWardAcknowledgesAConfirmedSchedule);
    row("antimicrobial orders on their sixth day", &DemoReach::TheMedicalWardPrintsASixthDayForm);
    row("code blue log", &DemoReach::ACodeBlueIsLoggedAndPrintedWithTheShippedOne);
    row("level of care", &DemoReach::ALevelOfCareIsEnteredCorrectedDeletedAndPrinted);
    row("supervisor's daily monitoring sheet", &DemoReach::TheSupervisorCountsTheDaysActivitiesPrintsAndResetsTheSheet);
    row("capillary blood glucose result", &DemoReach::ACapillaryBloodGlucoseResultIsValidated);
    row("verified results printed in one batch", &DemoReach::TheSurgicalWardPrintsItsVerifiedResultsInOneBatch);
    row("station control panel", &DemoReach::TheChargeNurseChangesAStationSwitchOnTheControlPanel);
    row("installation check (\"Debugger\")", &DemoReach::TheInstallationCheckFindsNothingMissingOnTheDemo);
    row("nurses' activity log", &DemoReach::TheChargeNursePrintsHerOwnActivityOfTheDay);
    // A statement row carries the same feature name as the step it prepares, since both belong to
    // one row of the README. The two steps after it need the case-rate order on.
    row("case-rate discharge order", kCaseRateOrderOn);
    row("case-rate discharge order", &DemoReach::TheCaseRateOrderShowsANewAndASavedOrderWithItsSideButtons);
    row("case-rate discharge order", &DemoReach::TheCaseRateOrderBringsTheRecordedOperation);
    // The case rates are switched off for the patient-problem step and on again right after it.
    row("patient problems and charges by problem", kCaseRateOrderOff);
    row("patient problems and charges by problem",
        &DemoReach::APatientsProblemsAreListedAndHisChargesAssignedToTheClaimableOne);
    row("case-rate final diagnoses (ICD/RVS, case-rate tags)", kCaseRateOrderOn);
    row("case-rate final diagnoses (ICD/RVS, case-rate tags)", &DemoReach::TheCaseRateOrderListsTheStoredCodes);
    row("case-rate final diagnoses (ICD/RVS, case-rate tags)",
        &DemoReach::ICDCodesAreTypedSearchedAndTaggedOnTheCaseRateOrder);
    row("case-rate professional fees and billing checklist",
        "UPDATE \"PATIENT_DATA.tbHospitalInfo\" SET IsAllowBillingCheckListEntry = 1");
    row("case-rate professional fees and billing checklist", &DemoReach::TheCaseRateOrdersListTheirFeesAndChecklist);
    row("case-rate professional fees and billing checklist", &DemoReach::ADoctorsCodeIsTypedIntoTheProfessionalFees);
    // One INSERT with two rows. Both switches are needed by the next step: one list for the
    // doctors, and the menu with their roles.
    row("case-rate professional fees and billing checklist",
        "INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('HideCaseRateOptions','1','1'), "
        "('NurseShowDoctorRoles','1','1')");
    row("case-rate professional fees and billing checklist", &DemoReach::TheDoctorsRolesAreGivenInOneList);
    // Needs the rows above: the case rates are on, and the problem menu switched on earlier makes
    // the sending ask one more question first.
    row("case-rate order saved, sent to billing and revoked", &DemoReach::ACaseRateOrderIsSavedAnotherSentAndRevoked);
    row("room transfers between wards", &DemoReach::TheMedicalWardConfirmsARoomTransferFromTheSurgicalWard);
    row("room status; referrals to the social service", &DemoReach::ARoomWithoutAFreeBedReadsOccupied);
    row("discharge-instruction sheet", &DemoReach::TheMedicalWardOpensBeaumontsDischargeInstructionSheet);
    // The case rates go off again, because the step below presses F9 and expects the plain
    // discharge order.
    row("the PELNO hospital's sheet, medicines on a tab of their own",
        "UPDATE \"STATION.tbNursing_Settings\" SET DOrderCaseRate = 0");
    row("the PELNO hospital's sheet, medicines on a tab of their own",
        &DemoReach::ThePelnoHospitalsSheetSavesSinclairsMedicinesOnTheirOwnTab);
    // Has to stand between the rows of the PELNO sheet and the New sheet: it sets the client name
    // back and adds its own switch, over which the New sheet's switch then wins.
    row("discharge-instruction sheet, version 3",
        &DemoReach::TheMedicalWardOpensBeaumontsSheetInVersionThreeWithHisMedicinesInItsGrid);
    row("New discharge sheet (diet, allergies, take-home medicines, return appointments)",
        &DemoReach::TheNewSheetShowsBeaumontsMedicinesAndReturnAppointment);
    row("home-care-plan templates", &DemoReach::TheMedicalWardKeepsItsHomeCarePlanTemplates);
    // The first charge saved at the ward in this table. It takes slip C310001N, and the two
    // late-charge rows below take the two numbers after it.
    row("oxygen tank readings; a doctor's professional fee",
        &DemoReach::AnOxygenTankContinuesFromItsLastReadingAndADoctorsFeeIsPicked);
    row("laboratory request form reprinted", &DemoReach::ALaboratoryRequestFormIsReprintedFromThePatientList);
    row("rehabilitation request typed as free text", &DemoReach::ARehabilitationRequestIsSavedAndRevoked);
    row("cath-lab schedule requests", &DemoReach::ACathlabScheduleIsRequestedForAnotherPatientEditedAndRevoked);
    row("cash and clinical assessments: the earlier assessments, revoking an unpaid one",
        &DemoReach::GarrisonsUnpaidAssessmentIsRevokedByTheChargeNurse);
    row("medicines and supplies keyed into a cash assessment",
        &DemoReach::MedicinesAndSuppliesAreKeyedIntoDrummondsCashAssessment);
    // Takes the numbers NS1001 and NS1002, so no row above it may save a new assessment.
    row("saving an assessment under its number, its slip printed and reprinted",
        &DemoReach::DrummondsAssessmentIsSavedUnderItsNumberAndItsSlipReprinted);
    row("services and procedures keyed into an assessment, priced by class",
        &DemoReach::ServicesAndProceduresArePricedByDrummondsRoomClass);
    // Switches on the menu for earlier results, which the three rows on past stays use without
    // setting it themselves.
    row("late charges to a discharged patient; an earlier stay's header",
        &DemoReach::TheChargeNurseFindsDischargedStaysForLateChargesAndEarlierRecords);
    row("late charges saved under one slip, their posted list and a cancellation",
        &DemoReach::TheChargeNursePostsALateChargeAndCancelsItWithTheSupervisor);
    row("late charges to an emergency-room visit, the slip reprinted",
        &DemoReach::TheChargeNursePostsALateChargeToAnEmergencyRoomVisitAndReprintsItsSlip);
    row("a discharged patient's earlier stay: header, results, profile, clinical summary",
        &DemoReach::AnEarlierStaysHeaderPagesAndConfinementsAreShown);
    row("printing a past admission's imaging and heart-station results", &DemoReach::AnEarlierStaysImagingResultsPrint);
    row("a past stay's laboratory and pulmonary results (its neurology, rehabilitation and nuclear tabs stay hidden)",
        &DemoReach::AnEarlierStaysLaboratoryListAndBloodGasPrintoutAreShown);
    // The only row that needs the database in a file, as a second connection opens it.
    row("two computers on one ward", &DemoReach::TheSecondComputersProfileSaveIsRefusedOverTheFirstsAllergy);
    // Two statements in one row: the switch that shows the button and the three shifts offered by
    // the chooser.
    row("a shift's medication sheet",
        "INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('ShowMedSheetByShift', '1', '1'); "
        "INSERT INTO \"STATION.tbNurseShifts\" (Shift, Status) VALUES ('6AM-2PM', '1'), ('2PM-10PM', '1'), ('10PM-6AM', '1')");
    row("a shift's medication sheet", &DemoReach::TheShiftsSheetListsTheDoseGivenInItsHours);
}

// Three discharges of three different patients, so that none of them uses up what another needs.
// The diagnosis editor comes last, since its step switches the case-rate order on and leaves it
// on.
TEST_F(JeqDemo, TheTableIsFollowedTopToBottom)
{
    row("discharge after billing printed the discharge order",
        &DemoReach::APatientWhoseDischargeOrderBillingPrintedIsDischarged);
    row("discharge worklist of the ward", &DemoReach::TheWardsDischargeWorklistDischargesAPatient);
    row("paid patients discharged from the \"$\" window", &DemoReach::APaidPatientIsDischargedFromTheDollarWindow);
    row("final-diagnosis editor (ICD codes, case-rate tags)",
        &DemoReach::TheFinalDiagnosisIsCodedTaggedAndSavedFromTheDischargeMenu);
}

// All three steps work on the same patient, each on records of its own kind, and none of them
// needs a statement before it.
TEST_F(ZqDemo, TheTableIsFollowedTopToBottom)
{
    row("medication record", &DemoReach::AMedicineIsRecordedOnTheMedicationRecordAndPrinted);
    row("nurse's pre-operative checklist", &DemoReach::ThePreOperativeChecklistIsSavedPrintedAndDeleted);
    row("against-medical-advice record, surgical consent, fluid balance",
        &DemoReach::AbernathysHamaConsentAndFluidBalanceAreRecordedAndPrinted);
}

// The transfer is confirmed first, while its notice is still waiting. The other three steps read
// or print and do not depend on one another.
TEST_F(ZorvDemo, TheTableIsFollowedTopToBottom)
{
    row("room transfers between wards", &DemoReach::AConfirmedNotificationMovesThePatient);
    row("room status; referrals to the social service", &DemoReach::TheRoomStatusAndTheSocialServiceReferralsAreShown);
    row("patient fund (CDF) figures", &DemoReach::DrummondsFundShowsFromTheChargeWindow);
    row("bill claim slips", &DemoReach::PembertonsClaimSlipsPrintFromThePatientList);
}

} // namespace
