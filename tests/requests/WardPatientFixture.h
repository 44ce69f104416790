#pragma once

#include "workspace/WorkspaceFixture.h"

#include "platform/ui/MsgBox.h"
#include "startup/frmSupervisorAccessCode.h"

#include <QLineEdit>
#include <QPushButton>

/// One patient of the surgical ward in an open workspace, with the nurse
/// holding right 1, and the billing and chart states the requests and entry
/// points ask about, set one at a time.
class WardPatientTest : public WorkspaceTest
{
protected:
    WardPatientTest() { rights << QStringLiteral("1"); }

    static inline const QString kPatient = QStringLiteral("2610439");
    static inline const QString kHospNum = QStringLiteral("00334801");
    static inline const QString kName = QStringLiteral("DRUMMOND, ALASTAIR IAN");

    /// Opens the patient, runs `inside` in the loaded workspace and closes it.
    void inWorkspace(std::function<void(frmFinal &)> inside)
    {
        expectWorkspace(std::move(inside));
        ASSERT_EQ(open(kPatient, kHospNum), modOpenPatient::Outcome::Closed);
    }

    /// Billing's approval of a department's charges on account (a column of
    /// the admission's second record); null is "not decided".
    void approval(const QString &column, const QVariant &value)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = ? WHERE IDNum = ?").arg(column),
                {value, kPatient});
    }
    void closeAccount(bool closed = true)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = ?"),
                {closed ? QVariant(QStringLiteral("2026-12-12 08:00:00")) : QVariant(), kPatient});
    }
    void clearedBy(const QString &department)
    {
        db.insert(QStringLiteral("STATION..tbNurseClearance"),
                  QVariantMap{{QStringLiteral("IDNum"), kPatient}, {QStringLiteral("RevenueID"), department},
                              {QStringLiteral("ClearDate"), QStringLiteral("2026-12-12 08:00:00")}});
    }
    void dischargeNotice(const QString &status)
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{QStringLiteral("IDNum"), kPatient}, {QStringLiteral("RecordStatus"), status}});
    }
    /// No clearance, no discharge notice, the account open.
    void openAccount()
    {
        closeAccount(false);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseClearance WHERE IDNum = ?"), {kPatient});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kPatient});
    }

    /// Runs `action`; answers what it showed: the text of each box, "form "
    /// and the name of each form.
    QStringList shownBy(const std::function<void()> &action)
    {
        script.clearShown();
        action();
        QStringList shown;
        for (const ui::ShownDialog &dialog : script.shown())
            shown << (dialog.kind == ui::DialogKind::Modal ? QStringLiteral("form ") + dialog.formName : dialog.text);
        return shown;
    }

    /// The next supervisor log-in: the demo's nursing supervisor signs in,
    /// or the dialog is closed.
    void approveAsSupervisor(bool approve)
    {
        script.onModal(QStringLiteral("frmSupervisorAccessCode"), [approve](QDialog &form) {
            auto &supervisor = static_cast<frmSupervisorAccessCode &>(form);
            if (!approve) {
                supervisor.cmdOption[1]->click();
                return;
            }
            supervisor.txtUserID->setText(QStringLiteral("10005"));
            supervisor.txtAccessCode->setText(QStringLiteral("604592"));
            supervisor.cmdOption[0]->click();
        });
    }
};
