#pragma once

#include "components/clsPatientSearch.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LeaveGuard.h"
#include "startup/PatientInWork.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "support/AppFixture.h"
#include "support/ServerClock.h"
#include "support/NumberEntry.h"
#include "support/Signature.h"
#include "startup/modUserChecks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

/// Installs the server's clock before the test's database opens.
/// Ends a record's window at the end of a case that is not about leaving
/// it: what the case typed and left goes without the leave question, as it
/// does between cases.
inline void closeUnasked(QWidget &form)
{
    const ui::LeaveGuard::Unasked quiet;
    if (form.isVisible() && !ui::Forms::isUnloading(&form))
        ui::Forms::Unload(&form);
}

struct RecordsClockFirst
{
    RecordsClockFirst() { serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    ServerClock serverClock;
};

/// The demo hospital at the surgical ward (4SW) at 10:00 on 12/12/2026, the
/// demo patient DRUMMOND (admission 2610439) in work, a signature that
/// answers with the nurse the test names (signAs; empty: abandoned), and a
/// script that answers every box.
class RecordsTest : protected RecordsClockFirst, public testsupport::AppTest
{
protected:
    /// `onDisk`: the database in a file, which another program can lock.
    explicit RecordsTest(bool onDisk = false) : AppTest(testsupport::StandInDatabase::Options{true, onDisk})
    {
        modStart::StationID = QStringLiteral("4SW");
        modStart::ServerDate = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
        modStart::LoadHospitalSettings();
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        // A failing step is reported through the program's error boundary,
        // as the running program reports it.
        modStart::InstallErrorReporter();
        signAs(QStringLiteral("10457"));
        patient.IdNum = QStringLiteral("2610439");
        patient.HospNum = QStringLiteral("00334801");
        patient.LastName = QStringLiteral("DRUMMOND");
        patient.FirstName = QStringLiteral("ALASTAIR");
        patient.MiddleName = QStringLiteral("IAN");
        patient.Sex = QStringLiteral("M");
        patient.Age = QStringLiteral("48 Y");
        patient.RoomID = QStringLiteral("409");
        patient.StationID = QStringLiteral("4SW");
        patient.AdmissionDate = QDateTime(QDate(2026, 11, 23), QTime(12, 36));
    }

    ~RecordsTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::PatientSearch.reset();
    }

    /// Turns a named setting on or off.
    void setting(const QString &key, const QString &value)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
        db.insert(QStringLiteral("STATION..tbNurseSetup"), QVariantMap{{QStringLiteral("Field"), key},
                                                                       {QStringLiteral("value"), value},
                                                                       {QStringLiteral("status"), QStringLiteral("1")}});
        modStart::Parameters().LoadParameters();
    }

    /// The station log lines of the patient, oldest first.
    QStringList logLines()
    {
        QStringList lines;
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ?"), {patient.IdNum});
        for (int r = 0; r < rows.recordCount(); ++r)
            lines << rows.value(r, QStringLiteral("Remarks")).toString();
        return lines;
    }

    /// A statement that fails inside the stand-in whenever a row goes into
    /// `table`, so a save can be made to fail at that step.
    void failInsertsInto(const QString &table)
    {
        const QString name = QString(table).replace(QStringLiteral(".."), QStringLiteral("."));
        db.connection().runNative(QStringLiteral("CREATE TRIGGER fail_insert BEFORE INSERT ON \"%1\" BEGIN "
                                               "SELECT RAISE(ABORT, 'the disk is full'); END")
                                    .arg(name));
    }

    /// From now on every showing of the signature is signed by `code`
    /// (empty: abandoned), giving `reason` where the dialog asks one; the
    /// showings are counted afresh.
    void signAs(const QString &code, const QString &reason = {})
    {
        validatingNurse = code;
        if (code.isEmpty())
            signature.emplace(testsupport::Signature::Answer{});
        else
            signature.emplace(modUserChecks::Signer{code, {}, reason});
    }

    /// A number box's case: the text typed (or pasted) and what the box
    /// holds after it.
    struct BoxEntry
    {
        bool pasted;
        const char *input;
        const char *box;
    };
    /// Empties `box`, types or pastes the case's text into it and checks
    /// what the box then holds.
    static void expectBoxTakes(QLineEdit *box, const BoxEntry &entry)
    {
        SCOPED_TRACE(box->objectName().toStdString() + (entry.pasted ? " pasted " : " typed ") + entry.input);
        EXPECT_EQ(testsupport::enterNumber(box, QLatin1String(entry.input), entry.pasted), QLatin1String(entry.box));
    }

    /// The showings of the signature since the last signAs.
    int validations() const { return signature->showings(); }

    PatientInWork patient;
    /// The nurse who signs (empty: the signature is abandoned).
    QString validatingNurse;
    std::optional<testsupport::Signature> signature;
    ui::DialogScript script;
};
