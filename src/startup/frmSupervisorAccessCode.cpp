/*
 * Lets a second person sign for an exception and hands the caller either an approval or nothing.
 * ask() shows the dialog modally and reads m_approval once it has closed. OK and the base form's
 * signIn() both lead to check(), which fills m_approval only after the station check and the
 * supervisory right have both passed. Close and abandon() leave it empty. Every one of these paths
 * unloads the form, so another attempt needs another call of ask().
 */
#include "startup/frmSupervisorAccessCode.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/frmCMRemarks.h"
#include "startup/modRights.h"
#include "startup/modStart.h"
#include "startup/modValidation.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

frmSupervisorAccessCode::frmSupervisorAccessCode(QWidget *parent)
    : SignInForm(QStringLiteral("frmSupervisorAccessCode"),
                 {QStringLiteral("Supervisor Access"), QStringLiteral("Please sign in to validate user."),
                  QStringLiteral("User ID/Code"), QStringLiteral("User Password")},
                 parent)
{
    // The position in this list is the index the click handler gets: 0 runs the check, and
    // abandon() passes 1 to close. Reordering the captions would swap what the buttons do.
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("OK"), QStringLiteral("Close")},
                          [this](int index) { cmdOption_Click(index); });
    fraRemarks = ui::make<QGroupBox>(this, "fraRemarks", "Reason");
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    txtRemarks->setMinimumHeight(60);
    // Tab moves on to the buttons, as everywhere in the sign-in.
    txtRemarks->setTabChangesFocus(true);
    Command1 = ui::make<QPushButton>(this, "Command1", "...");
    Command1->setToolTip(QStringLiteral("Search CM Remarks"));

    using namespace ui::layout;
    Column {
        lblHeading[0],
        lblHeading[1],
        Fields { lblHeading[2], txtUserID, br, lblHeading[3], txtAccessCode },
        Group(fraRemarks, Row { grow(txtRemarks), Column { Command1, st } }),
        Row { st, cmdOption[0], cmdOption[1] },
    }.attachTo(this);
    // The window is held to the size its layout asks for, so the user can't resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Tab goes down the dialog as it reads: the codes, the reason, its
    // picker, then the buttons.
    setTabOrder(txtAccessCode, txtRemarks);
    setTabOrder(txtRemarks, Command1);
    setTabOrder(Command1, cmdOption[0]);
    setTabOrder(cmdOption[0], cmdOption[1]);

    ui::connect(this, &ui::Form::Load, this, &frmSupervisorAccessCode::Form_Load);
    ui::connect(Command1, &QPushButton::clicked, this, &frmSupervisorAccessCode::Command1_Click);
}

std::optional<frmSupervisorAccessCode::Approval> frmSupervisorAccessCode::ask()
{
    // A new dialog for each call, so no code, reason or approval carries over from an earlier
    // showing. The approval is copied out before the dialog is destroyed.
    frmSupervisorAccessCode dialog;
    ui::showModal(dialog);
    return dialog.m_approval;
}

void frmSupervisorAccessCode::Command1_Click()
{
    frmCMRemarks::PickInto(*txtRemarks);
}

void frmSupervisorAccessCode::Form_Load()
{
    m_approval.reset();
    txtUserID->setFocus();
}

void frmSupervisorAccessCode::cmdOption_Click(int Index)
{
    // Index 0 alone checks; any other index drops the approval and closes.
    if (Index == 0) {
        check();
        return;
    }
    m_approval.reset();
    ui::Forms::Unload(this);
}

void frmSupervisorAccessCode::check()
{
    using namespace modStart;
    // Emptied before anything can throw, so a failure further down leaves ask() with no approval.
    m_approval.reset();
    try {
        QString name;
        const QString user = txtUserID->text();
        // The access code's check and the supervisor's rights in one trip.
        // A batch refused rather than unanswered (a table an older database
        // lacks) asks each alone, so that each tells as it would alone.
        const std::optional<QList<db::Recordset>> together = ui::exceptDatabaseFaults(
            [&]() -> std::optional<QList<db::Recordset>> {
                // The order of these two questions fixes the order of the answers read below: 0 is
                // the access code's, 1 the rights'. A change here must be made there too.
                db::Batch reads(db::shared());
                AskUserForStation(reads, user, txtAccessCode->text());
                reads.add(NurseRightsQuestion(user));
                return reads.answerEach({"supervisor's checks", "questions", QStringLiteral("frmSupervisorAccessCode")});
            },
            [](const std::exception &) -> std::optional<QList<db::Recordset>> { return std::nullopt; });
        // Without a batch answer the access code is checked by its own call. Either way the name
        // is filled in here, for use in the approval.
        const bool valid = together ? UserForStationFrom(together->at(0), name)
                                    : ValidateUserForStation(user, txtAccessCode->text(), name);
        // Runs only when called, which happens after the access code has proved valid. When each
        // is asked alone, a refused user therefore costs no rights query.
        const auto supervises = [&] {
            return together ? HasNurseRightFrom(together->at(1), SupervisoryRight) : HasNurseRight(SupervisoryRight, user);
        };
        if (!valid) {
            ui::MsgBox(QStringLiteral("Unauthorized user for this department(") + StationID + QLatin1Char('-')
                           + StationName.trimmed() + QLatin1Char(')'),
                       ui::vbInformation, QStringLiteral("Notification"));
        } else if (!supervises()) {
            ui::MsgBox(QStringLiteral("Sorry, you don't have supervisory rights."), ui::vbInformation,
                       QStringLiteral("Notification"));
        } else {
            // The reason the supervisor gave is the one recorded; without
            // one the approval itself is.
            const QString reason = ReasonAsRecorded(txtRemarks->toPlainText());
            // The code is stored without surrounding blanks, so " 123 " becomes "123". An empty
            // reason is replaced by "Allowed ", trailing blank included.
            m_approval = Approval{txtUserID->text().trimmed(), name,
                                  reason.isEmpty() ? QStringLiteral("Allowed ") : reason};
        }
    } catch (const std::exception &error) {
        // The check itself failed: reported, and no approval.
        ShowError(error);
    }
    // Reached after approval, refusal and reported failure alike; m_approval alone tells ask()
    // which it was.
    ui::Forms::Unload(this);
}
