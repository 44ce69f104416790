#pragma once

// A patient of the demo hospital's 3rd-floor medical ward on a fixed morning,
// for the discharge order and the discharge: admitted on 12/08/2026 08:30 to
// room 306, with a history row the test fills; the patient-search component
// on the test's database; nurse HARPER (10231) logged in, and the signatures
// a test answers with signAs or signInTurn.

#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clscurrentuser.h"
#include "discharge/DischargeWorklist.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/PatientInWork.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "support/AppFixture.h"
#include "support/ServerClock.h"
#include "support/Signature.h"

#include <QPointer>
#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <optional>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

/// While it lives, the updates of a table that meet a condition fail as a
/// full disk would fail them: a save's statement k failing in its turn.
class FailingUpdate
{
public:
    FailingUpdate(db::Connection &connection, const char *table, const char *when) : m_connection(connection)
    {
        m_connection.runNative(QStringLiteral("CREATE TRIGGER \"fail\" BEFORE UPDATE ON \"%1\" WHEN %2 "
                                              "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                                   .arg(QLatin1String(table), QLatin1String(when)));
    }
    ~FailingUpdate() { m_connection.runNative(QStringLiteral("DROP TRIGGER \"fail\"")); }
    FailingUpdate(const FailingUpdate &) = delete;
    FailingUpdate &operator=(const FailingUpdate &) = delete;

private:
    db::Connection &m_connection;
};

/// While it lives, the rows added to a table are kept in the reverse of the
/// order they came in, as a server may keep rows whatever order it likes:
/// each new row takes a row number below every row added before it. Only
/// what the rows themselves hold can then give their order back.
class RowsKeptInReverse
{
public:
    RowsKeptInReverse(db::Connection &connection, const char *table)
        : m_connection(connection), m_table(QLatin1String(table))
    {
        m_connection.runNative(QStringLiteral("CREATE TRIGGER \"reverse %1\" AFTER INSERT ON \"%1\" "
                                              "BEGIN UPDATE \"%1\" SET rowid = -(SELECT count(*) FROM \"%1\") "
                                              "WHERE rowid = NEW.rowid; END")
                                   .arg(QLatin1String(table)));
    }
    ~RowsKeptInReverse()
    {
        m_connection.runNative(QStringLiteral("DROP TRIGGER \"reverse %1\"").arg(m_table));
    }
    RowsKeptInReverse(const RowsKeptInReverse &) = delete;
    RowsKeptInReverse &operator=(const RowsKeptInReverse &) = delete;

private:
    db::Connection &m_connection;
    QString m_table;
};

/// Puts away a window the test is done with (the dialog script closes it
/// after its step): what the case left typed there is not at stake, so its
/// leave question is not asked. The cases that leave a window ask it
/// themselves.
inline void putAway(QWidget &window)
{
    const ui::LeaveGuard::Unasked quiet;
    if (window.isVisible())
        window.close();
}

/// The same for a window its step may have closed and destroyed itself (an
/// order that closes after its message).
inline void putAway(const QPointer<QDialog> &window)
{
    if (window)
        putAway(*window);
}

/// Whether a shown one-line box shows its whole text, as the nurse reads it
/// with the caret at its end: a box too narrow scrolls its first characters
/// out of view, and the caret then stands less far from the text's start
/// than the text is wide.
inline bool showsWholeText(QLineEdit &box)
{
    const auto caretX = [&box] {
        box.repaint();
        return box.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int cursor = box.cursorPosition();
    box.end(false);
    const int atEnd = caretX();
    box.home(false);
    const int atStart = caretX();
    box.setCursorPosition(cursor);
    return atEnd - atStart >= box.fontMetrics().horizontalAdvance(box.text()) - 1;
}

/// Installs the server's clock before the test's database opens.
struct DischargeClockFirst
{
    DischargeClockFirst() { serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    ServerClock serverClock;
};

class DischargeTest : protected DischargeClockFirst, public testsupport::AppTest
{
protected:
    static inline const QString kIdNum = QStringLiteral("2619001");
    static inline const QString kHospNum = QStringLiteral("00999001");
    static inline const QString kNurse = QStringLiteral("10231");

    /// `onDisk`: the database is a file, so that a second connection (another
    /// station) can open it too.
    explicit DischargeTest(bool onDisk = false) : AppTest(testsupport::StandInDatabase::Options{true, onDisk})
    {
        // A failing step is reported through the program's error boundary,
        // as the running program reports it.
        modStart::InstallErrorReporter();
        auto user = std::make_unique<clscurrentuser>();
        user->adoptConnection(db.connection());
        user->PasswordDeptCode = QStringLiteral("16");
        EXPECT_TRUE(user->login(kNurse, QStringLiteral("482913")));
        modStart::SetCurrentUser(std::move(user));
        modStart::StationID = QStringLiteral("3MW");
        modStart::StationName = QStringLiteral("MEDICAL WARD - 3RD FLOOR ");
        modStart::LoadHospitalSettings();
        modStart::GetServerDate();
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                  QVariantMap{{"HospNum", kHospNum}, {"LastName", "REYES"}, {"FirstName", "ANA"}, {"MiddleName", "CRUZ"},
                              {"Sex", "F"}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"AdmDate", "2026-12-08 08:30:00"},
                              {"RoomID", "306"}, {"AccountNum", kHospNum}, {"AttendingDr1", "D0101"}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient2"), QVariantMap{{"IDNum", kIdNum}, {"HospNum", kHospNum}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatientHistory"),
                  QVariantMap{{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"FinalDiagnosis", "COMMUNITY ACQUIRED PNEUMONIA"}});
        // Each test offers the checklist items it needs.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurse_BillingCheckListItems"));
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kIdNum));
        // The transfer and the discharge order ask the request lists.
        modStart::RequestActivity = std::make_shared<clsRequest>();
    }

    ~DischargeTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::PatientSearch.reset();
        modStart::RequestActivity.reset();
        modStart::SetCurrentUser(nullptr);
    }

    /// The patient as the workspace hands it over.
    PatientInWork patient() const
    {
        PatientInWork p;
        p.IdNum = kIdNum;
        p.HospNum = kHospNum;
        p.LastName = QStringLiteral("REYES");
        p.FirstName = QStringLiteral("ANA");
        p.MiddleName = QStringLiteral("CRUZ");
        p.RoomID = QStringLiteral("306");
        p.StationID = QStringLiteral("3MW");
        p.AdmissionDate = QDateTime(QDate(2026, 12, 8), QTime(8, 30));
        return p;
    }

    /// Opens an order form (frmHBPS, frmHBPSCaseRate) modally for the
    /// fixture's patient; `inside` looks at it while it is shown.
    template <class Order>
    void openForPatient(const std::function<void(Order &)> &inside)
    {
        Order &order = ui::form<Order>();
        order.setPatient(patient());
        bool shown = false;
        script.onModal(order.objectName(), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            shown = true;
            inside(static_cast<Order &>(form));
            putAway(alive);
        });
        ui::showModal(order);
        EXPECT_TRUE(shown);
        // What the closed order left posted (its deletion among them) is
        // delivered, as the program's event loop does between clicks: a
        // test that opens it many times would otherwise leave each
        // window's events queued for every later one to walk past.
        QCoreApplication::sendPostedEvents();
    }

    /// The hospital bills by case rate: the order keeps fee lists, with
    /// `withCodes` the coded final diagnoses too, and shows its Save.
    static void switchOnCaseRateOrder(bool withCodes)
    {
        modStart::DOrderCaseRate = true;
        modStart::UseICDNurseDischarge = withCodes;
        modStart::EnableSaveButtonDischargeOrder = true;
        modStart::MultipleDxNurseCaseRate = false;
        modStart::ClientName.clear();
        modStart::AttendingDoctorCode = QStringLiteral("D0101");
    }

    /// Turns a named setting on or off.
    void setting(const QString &key, bool on)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
        db.insert(QStringLiteral("STATION..tbNurseSetup"),
                  QVariantMap{{"Field", key}, {"value", on ? "1" : "0"}, {"status", "1"}});
        modStart::Parameters().LoadParameters();
    }

    /// The nurse double-clicks the test patient's row of a discharge list.
    static void pickListed(DischargeWorklist &list)
    {
        ui::FlexGrid &grid = *list.mshFlexDcrList;
        for (int r = 1; r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, 1) == kIdNum) {
                grid.setRow(r);
                list.mshFlexDcrList_DblClick();
                return;
            }
        }
        ADD_FAILURE() << "the patient is not listed";
    }

    /// The nurse clicks a result and a disposition option (-1: none).
    static void choose(DischargeWorklist &list, int result, int disposition)
    {
        if (result >= 0)
            list.optResults[result]->click();
        if (disposition >= 0)
            list.optDisposition[disposition]->click();
    }

    /// The station offers the hospital's result and disposition tables as
    /// lists, or the fixed options.
    void useLists(bool on)
    {
        db.exec(QStringLiteral("UPDATE STATION..TBNURSING_SETTINGS SET isAllowShowNewResult = ?"), {on ? 1 : 0});
    }

    /// The admission's coded diagnoses, in order.
    void storeDiagnoses(const QStringList &codes)
    {
        for (int i = 0; i < codes.size(); ++i)
            db.insert(QStringLiteral("PATIENT_DATA..TBPATIENTDIAGNOSIS"),
                      QVariantMap{{"IDNUM", kIdNum}, {"DIAGNOSISID", codes[i]}, {"ORDERNUMBER", i + 1},
                                  {"PRIMARYDIAGNOSIS", i == 0 ? "Y" : "N"}});
    }

    /// An operation posted by the operating room (OR001 appendectomy 44950,
    /// OR002 laparoscopic cholecystectomy 47562).
    void postOperation(const QString &refNum, const QString &item, const QString &when)
    {
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QVariantMap{{"RefNum", refNum}, {"IDNum", kIdNum}, {"RevenueID", "OR"}, {"ItemID", item},
                              {"Quantity", 1}, {"Amount", 18000.0}, {"TransDate", when}});
    }

    /// From now on every signature is given by `code` (empty: abandoned),
    /// with `reason` where a cancellation asks one; the showings are counted
    /// afresh.
    void signAs(const QString &code, const QString &reason = {}) { signInTurn({code}, reason); }

    /// From now on each signature is given by the next of `codes` (empty:
    /// abandoned), the last one repeating.
    void signInTurn(const QStringList &codes, const QString &reason = {})
    {
        signature.reset();
        signedAfter.clear();
        signature.emplace([this, codes, reason, turn = qsizetype(0)](bool) mutable -> testsupport::Signature::Answer {
            signedAfter << script.shown().size();
            const QString code = codes[std::min(turn++, codes.size() - 1)];
            if (code.isEmpty())
                return std::nullopt;
            return modUserChecks::Signer{code, {}, reason};
        });
    }

    /// The showings of the signature since the last signAs.
    int signings() const { return signature ? signature->showings() : 0; }

    ui::DialogScript script;
    std::optional<testsupport::Signature> signature;
    /// For each showing of the signature since the last signAs, how many
    /// dialogs the script had recorded before it: where it stood among them.
    QList<qsizetype> signedAfter;
};
