// The code blue correction, the glucose result and the pre-operative
// checklist saved while the database fails under them: the fault sweep of
// support/SaveFaults.h through each real window, opened as its button opens
// it, the nurse signing in the real signature dialog.

#include "records/RecordSweepFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmCBGResult.h"
#include "records/frmCodeBlue.h"
#include "records/frmNursePreopChecklist.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace record_forms_faults {

const QString kSlip = QStringLiteral("CBG-009001");

class RecordFormsFaultsTest : public RecordSweepTest
{
protected:
    int logLinesLike(const QString &start)
    {
        return db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ? AND Remarks LIKE ?"),
                        {patient.IdNum, start + u'%'});
    }

    /// DRUMMOND's glucose charge with a result stored for it.
    void storeGlucoseResult()
    {
        db.insert(QStringLiteral("STATION..tbGlucoseResult"),
                  QVariantMap{{QStringLiteral("IDNo"), patient.IdNum}, {QStringLiteral("RefNo"), kSlip},
                              {QStringLiteral("Result"), QStringLiteral("7.1")}, {QStringLiteral("Unit"), QStringLiteral("mmol/L")},
                              {QStringLiteral("ResultStatus"), QStringLiteral("S")}});
    }

    /// kind.inWindow for the glucose result: `before` sets the charge up,
    /// then each step opens its window as the charge's Edit Result does.
    std::function<void(const std::function<void()> &)> opensCharge(frmCBGResult *&entry, std::function<void()> before)
    {
        return [this, &entry, before = std::move(before)](const std::function<void()> &step) {
            before();
            testsupport::opensEachTime<frmCBGResult>(script, entry,
                                                     [this](frmCBGResult &form) { form.setCharge(patient, kSlip); })(step);
        };
    }

    /// Whether the glucose result's window is open and shows `result`.
    static bool shows(const frmCBGResult *entry, const char *result)
    {
        return entry && ui::isLoaded<frmCBGResult>() && entry->txtResult->text() == QLatin1String(result);
    }

    int glucoseResults()
    {
        return db.count(QStringLiteral("STATION..tbGlucoseResult"), QStringLiteral("IDNo = ? AND RefNo = ?"), {patient.IdNum, kSlip});
    }
};

// A code blue event corrected in the log's panel: Edit on the one event,
// remarks typed anew, Save, the nurse signing. The correction and its log
// line are one save.
TEST_F(RecordFormsFaultsTest, ACodeBlueCorrectionIsToldAsItsSaveEndedAndStoredOnce)
{
    db.insert(QStringLiteral("STATION..tbNurseCodeBlue"),
              QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("StationID"), QStringLiteral("4SW")},
                          {QStringLiteral("RoomID"), QStringLiteral("409")},
                          {QStringLiteral("EventDate"), QDateTime(QDate(2026, 12, 1), QTime(8, 0))},
                          {QStringLiteral("Remarks"), QStringLiteral("FIRST")}, {QStringLiteral("UserID"), QStringLiteral("10231")},
                          {QStringLiteral("DateLogged"), QDateTime(QDate(2026, 12, 1), QTime(8, 10))}});
    frmCodeBlue *log = nullptr;
    // Each correction says something new, so that a stored one shows.
    int corrections = 0;
    QString remarks;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Code blue correction");
    kind.inWindow = opensCodeBlueLog(log);
    kind.fill = [&] {
        if (!log->pctEntry->isVisible()) {
            log->grdCodeBlue->setRow(1);
            log->cmdEdit->click();
        }
        remarks = QStringLiteral("FIRST, CORRECTED %1").arg(++corrections);
        log->txtRemarks->setPlainText(remarks);
    };
    kind.clickSave = [&] { log->cmdSave->click(); };
    // Each correction's log line, and the event as the newest line says it
    // was corrected: a correction without its line, or a line without the
    // correction, counts as a part of a save.
    kind.written = [&] {
        const int lines = logLinesLike(QStringLiteral("UPDATE CODE BLUE:"));
        const QString stored =
            db.rows(QStringLiteral("STATION..tbNurseCodeBlue"), QStringLiteral("IDNum = ?"), {patient.IdNum}).text(QStringLiteral("Remarks"));
        const QStringList logged = logLines().filter(QStringLiteral("UPDATE CODE BLUE:"));
        const bool asLogged = logged.isEmpty() ? stored == QLatin1String("FIRST") : logged.last().endsWith(u':' + stored);
        return 2 * lines - (asLogged ? 0 : 1);
    };
    kind.typingKept = [&] { return log && log->pctEntry->isVisible() && log->txtRemarks->toPlainText() == remarks; };
    sweep(db.connection(), kind);
}

// A glucose result typed for a charge and saved; the window closes after a
// save that went through and is opened from the charge again. Validate
// saves through the same step.
TEST_F(RecordFormsFaultsTest, AGlucoseResultIsToldAsItsSaveEndedAndStoredOnce)
{
    frmCBGResult *entry = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Glucose result");
    // The charge without a result each time, so that one save shows.
    kind.inWindow = opensCharge(entry, [&] {
        db.exec(QStringLiteral("DELETE FROM STATION..tbGlucoseResult WHERE IDNo = ?"), {patient.IdNum});
    });
    kind.fill = [&] {
        entry->txtResult->setText(QStringLiteral("6.4"));
        entry->txtUnit->setText(QStringLiteral("mmol/L"));
        entry->txtPerformedBy->setText(QStringLiteral("MORGAN, DAVID"));
    };
    kind.clickSave = [&] { entry->cmdSave->click(); };
    kind.written = [&] { return glucoseResults(); };
    kind.typingKept = [&] { return shows(entry, "6.4"); };
    sweep(db.connection(), kind);
}

// A stored glucose result deleted, the nurse signing with her reason: the
// result goes and the station log says who and why, once.
TEST_F(RecordFormsFaultsTest, AGlucoseResultsDeletionIsToldAsItEndedAndMadeOnce)
{
    frmCBGResult *entry = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Glucose result deletion");
    kind.inWindow = opensCharge(entry, [&] {
        if (glucoseResults() == 0)
            storeGlucoseResult();
    });
    kind.fill = [] {};
    kind.clickSave = [&] { entry->cmdDelete->click(); };
    const auto signs = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
    kind.form = [signs](QDialog &dialog) {
        if (auto *validation = qobject_cast<frmTransaction_UserValidation *>(&dialog))
            validation->txtRemarks->setPlainText(QStringLiteral("WRONG PATIENT'S STRIP"));
        signs(dialog);
    };
    // The deletion's log line, and the result gone.
    kind.written = [&] { return logLinesLike(QStringLiteral("DELETE RESULT:")) + (glucoseResults() == 0 ? 1 : 0); };
    // Not deleted, the result is still shown in its window.
    kind.typingKept = [&] { return shows(entry, "7.1"); };
    sweep(db.connection(), kind);
}

// The pre-operative checklist saved whole (the procedure replaces the
// stored one); the evaluation saves through the same step of the same kit.
TEST_F(RecordFormsFaultsTest, APreOperativeChecklistIsToldAsItsSaveEndedAndStoredOnce)
{
    frmNursePreopChecklist *checklist = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Pre-operative checklist");
    kind.inWindow = [&](const std::function<void()> &step) {
        // No checklist stored each time, so that one save shows.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePreOp WHERE IDNum = ?"), {patient.IdNum});
        testsupport::opensEachTime<frmNursePreopChecklist>(script, checklist, [&](frmNursePreopChecklist &form) {
            form.pstrIDNum = patient.IdNum;
            form.txtPx[0]->setText(patient.DisplayName());
            form.txtPx[3]->setText(patient.RoomID);
        })(step);
    };
    kind.fill = [&] {
        checklist->txtPx[1]->setText(QStringLiteral("REYES, JOSE"));
        checklist->txtOperation->setText(QStringLiteral("APPENDECTOMY"));
    };
    kind.clickSave = [&] { checklist->Command1[1]->click(); };
    kind.written = [&] { return db.count(QStringLiteral("STATION..tbNursePreOp"), QStringLiteral("IDNum = ?"), {patient.IdNum}); };
    kind.typingKept = [&] {
        return checklist && ui::isLoaded<frmNursePreopChecklist>() && checklist->txtOperation->text() == QLatin1String("APPENDECTOMY");
    };
    sweep(db.connection(), kind);
}

} // namespace record_forms_faults
