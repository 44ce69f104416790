#pragma once

#include "components/clsRequest.h"
#include "components/clsPatientSearch.h"
#include "components/clsResults.h"
#include "patient_list/modOpenPatient.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStart.h"
#include "support/AppFixture.h"
#include "support/EditPatient.h"
#include "support/ServerClock.h"
#include "support/Signature.h"
#include "workspace/ctrMenu.h"
#include "requests/ActivityTab.h"
#include "requests/RequestTab.h"
#include "requests/ScheduleTab.h"
#include "workspace/frmFinal.h"
#include "startup/modUserChecks.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>

/// The demo hospital at the surgical ward (4SW) on a fixed morning, with the
/// patient-search component on the test's database, a nurse holding the
/// rights the test grants, a user validation that answers with the nurse the
/// test names (empty: abandoned), and a script that answers every box.
/// The server's clock on the fixture's morning, set before the database
/// opens: the workspace reads the server's time as it loads a patient.
struct WorkspaceMorning
{
    WorkspaceMorning() { morningClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    ServerClock morningClock;
};

class WorkspaceTest : protected WorkspaceMorning, public testsupport::AppTest
{
protected:
    /// `onDisk`: the demo database in a file, which a second connection
    /// (the background thread's) and another program's lock can reach.
    explicit WorkspaceTest(bool onDisk = false) : AppTest(testsupport::StandInDatabase::Options{true, onDisk})
    {
        modStart::StationID = QStringLiteral("4SW");
        modStart::StationName = QStringLiteral("SURGICAL WARD - 4TH FLOOR");
        modStart::ServerDate = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
        modStart::LoadHospitalSettings();
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        modStart::ResultsActivity = std::make_shared<clsResults>();
        modStart::RequestActivity = std::make_shared<clsRequest>();
        modOpenPatient::CLICKEDExit = false;
        modWorkspace::WheelHookInstalled = false;
        frmFinal::ActivatedOnce = false;
        modUserChecks::setRightCheck([this](const QString &right, const QString &employee) {
            Q_UNUSED(employee);
            return rights.contains(right);
        });
    }

    ~WorkspaceTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modUserChecks::setRightCheck({});
        modStart::PatientSearch.reset();
        modStart::ResultsActivity.reset();
    }

    /// Turns a named setting on or off (the workspace reads them at its load).
    void setting(const QString &key, const QString &value)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
        db.insert(QStringLiteral("STATION..tbNurseSetup"), QVariantMap{{QStringLiteral("Field"), key},
                                                                       {QStringLiteral("value"), value},
                                                                       {QStringLiteral("status"), QStringLiteral("1")}});
        modStart::Parameters().LoadParameters();
    }

    /// Waits inside the shown workspace until its patient has loaded (or
    /// the load gave up, leaving the way out open).
    static void waitForPatient(frmFinal &workspace)
    {
        if (!QTest::qWaitFor([&] { return workspace.PatientLoaded || workspace.ctrMenu1->cmdMenu(13)->isEnabled(); }, 5000))
            ADD_FAILURE() << "The workspace did not load its patient";
    }

    /// The next modal form is the workspace: `inside` runs once the patient
    /// has loaded; the workspace then closes.
    void expectWorkspace(std::function<void(frmFinal &)> inside = {})
    {
        script.onModal(QStringLiteral("frmFinal"), [inside](QDialog &form) {
            auto &workspace = static_cast<frmFinal &>(form);
            waitForPatient(workspace);
            if (inside)
                inside(workspace);
        });
    }

    /// Opens a patient as the patient list's double-click does.
    modOpenPatient::Outcome open(const QString &idNum, const QString &hospNum)
    {
        return modOpenPatient::OpenPatient(settle, idNum, hospNum, false,
                                           {[this] { ++listReloads; }, [this] { ++transferTimerTicks; }});
    }

    /// The patient list's window, whose save settles a transfer its opening
    /// finds unsettled.
    QWidget patientListWindow;
    ui::WindowWork patientListWork{&patientListWindow};
    const ui::WindowWork::Save settle = patientListWork.declareSave(modStart::kSettleRoomTransfer);

    QSet<QString> rights{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("16")};
    QString validatingNurse = QStringLiteral("10457");
    int validations = 0;
    /// The nurse's signature answers as `validatingNurse` (empty: abandoned).
    testsupport::Signature signature{[this](bool) -> testsupport::Signature::Answer {
        ++validations;
        if (validatingNurse.trimmed().isEmpty())
            return std::nullopt;
        // Her name as the dialog reads it from the hospital's logins.
        const db::Recordset login = db.rows(QStringLiteral("PASSWORD..tbPasswordMaster"), QStringLiteral("EmployeeID = ?"),
                                            {validatingNurse.trimmed()});
        const QString name = login.eof() ? QString()
                                         : login.text(QStringLiteral("LastName")) + QStringLiteral(", ")
                                               + login.text(QStringLiteral("FirstName")) + QLatin1Char(' ')
                                               + login.text(QStringLiteral("MiddleName"));
        return modUserChecks::Signer{validatingNurse.trimmed(), name, {}};
    }};
    int listReloads = 0;
    int transferTimerTicks = 0;
    ui::DialogScript script;
};
