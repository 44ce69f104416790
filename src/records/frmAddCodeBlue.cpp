#include "records/frmAddCodeBlue.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NowBox.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "records/DialogAnswer.h"
#include "lookups/LookupValues.h"
#include "records/RecordSave.h"
#include "records/frmCodeBlue.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

frmAddCodeBlue::frmAddCodeBlue(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAddCodeBlue"));
    setWindowTitle(QStringLiteral("Add Code Blue Logs"));
    const char *const outcomes[] = {"CPR Stopped", "Revived", "Expired", "Others (Please Specify):"};
    for (int index = 0; index < 4; ++index)
        Option1[size_t(index)] = ui::make<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(index),
                                                        QLatin1String(outcomes[index]));
    txtOthers = ui::make<QLineEdit>(this, "txtOthers");
    txtOthers->hide();
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    txtRemarks->setMinimumSize(380, 90);
    lblSequence = ui::make<QLabel>(this, "Label3(1)", "Sequence #.:");
    txtSequence = ui::make<QLineEdit>(this, "txtSequence");
    txtSequence->setReadOnly(true);
    dtpDate = ui::make<ui::DatePicker>(this, "dtpDate");
    dtpDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpTime = ui::make<ui::DatePicker>(this, "dtpTime");
    dtpTime->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    nowAttended = new ui::NowBox(dtpDate, dtpTime);
    cmdSave[0] = ui::make<QPushButton>(this, "cmdSave(0)", "Save");
    cmdSave[1] = ui::make<QPushButton>(this, "cmdSave(1)", "Cancel");

    using namespace ui::layout;
    Column {
        Row { lblSequence, txtSequence, st },
        Row { "Date Attended:", dtpDate, "Time Attended:", dtpTime, st },
        Row { Option1[0], Option1[1], Option1[2], st },
        Row { Option1[3], grow(txtOthers) },
        "Remarks:",
        grow(txtRemarks),
        Row { st, cmdSave[0], cmdSave[1] },
    }.attachTo(this);
    setCancelButton(cmdSave[1]);

    ui::connect(this, &ui::Form::Load, this, &frmAddCodeBlue::InitCodeBlueEntry);
    for (int index = 0; index < 4; ++index)
        ui::connect(Option1[size_t(index)], &QRadioButton::clicked, this, [this, index] { Option1_Click(index); },
                    QStringLiteral("frmAddCodeBlue.Option1(%1)").arg(index));
    for (int index : {0, 1})
        ui::connect(cmdSave[size_t(index)], &QPushButton::clicked, this, [this, index] { cmdSave_Click(index); },
                    QStringLiteral("frmAddCodeBlue.cmdSave(%1)").arg(index));
    // Its saves are its own: a doubt asks at its Save before the signature.
    // A doubt or a kept save reads the log it was opened over again, as the
    // click ends (the dialog closed by then, not yet gone).
    m_work.follow({.reread = [this] {
                       if (m_log)
                           m_log->LoadLogs();
                   },
                   .controls = {cmdSave[0]},
                   // A correction refused over another station's change: Yes
                   // shows the event as stored now; one deleted meanwhile
                   // leaves her typing as a new entry for her next Save.
                   .readAgain = [this] {
                       if (correcting()) {
                           const db::Recordset event =
                               m_work.readAsRead(m_updateEvent, db::AsRead(frmCodeBlue::heldEvent(m_entry.sequenceNo)));
                           if (event.eof()) {
                               m_work.forgetAsRead(m_updateEvent);
                               m_entry.sequenceNo.clear();
                               cmdSave[0]->setText(QStringLiteral("Save"));
                               txtSequence->clear();
                               lblSequence->hide();
                               txtSequence->hide();
                           } else {
                               m_entry.attended = lookups::toDateTime(event.field(QStringLiteral("EventDate")));
                               m_entry.remarks = event.text(QStringLiteral("Remarks"));
                               txtRemarks->setPlainText(m_entry.remarks);
                               nowAttended->hold(m_entry.attended);
                               markClean();
                           }
                       }
                       if (m_log)
                           m_log->LoadLogs();
                   }});
    // The event as typed, asked about before Cancel, Escape or the window's
    // X drop it unsaved.
    guardUnsavedWork({[this] {
                          return QVariant(ui::typedValues({Option1[0], Option1[1], Option1[2], Option1[3],
                                                                    txtOthers, txtRemarks})
                                          << nowAttended->typedValue());
                      },
                      ui::unsavedEntryQuestion()});
}

std::optional<QString> frmAddCodeBlue::ask(frmCodeBlue &log, const Entry &entry)
{
    return records::askDialog(&frmAddCodeBlue::m_answer, [&](frmAddCodeBlue &dialog) {
        dialog.m_log = &log;
        dialog.m_entry = entry;
    });
}

void frmAddCodeBlue::InitCodeBlueEntry()
{
    // Every opening starts from what the log handed over: no outcome, no
    // Others text.
    m_outcome.clear();
    for (QRadioButton *option : Option1) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    txtOthers->clear();
    txtOthers->hide();
    // A correction starts at the row's own date and time; a new entry at
    // the server's now, moving on with it until the nurse sets it.
    const bool editing = correcting();
    if (editing) {
        // The correction goes only over the event as read here, and the
        // dialog shows that very answer.
        const db::Recordset event =
            m_work.readAsRead(m_updateEvent, db::AsRead(frmCodeBlue::heldEvent(m_entry.sequenceNo)));
        if (!event.eof()) {
            m_entry.attended = lookups::toDateTime(event.field(QStringLiteral("EventDate")));
            m_entry.remarks = event.text(QStringLiteral("Remarks"));
        }
        nowAttended->hold(m_entry.attended);
    } else
        nowAttended->restart(m_entry.attended.isValid() ? m_entry.attended : modStart::ServerDate);
    cmdSave[0]->setText(editing ? QStringLiteral("Edit") : QStringLiteral("Save"));
    txtSequence->setText(m_entry.sequenceNo);
    lblSequence->setVisible(editing);
    txtSequence->setVisible(editing);
    txtRemarks->setPlainText(m_entry.remarks);
    markClean();
}

void frmAddCodeBlue::Option1_Click(int index)
{
    txtOthers->setVisible(index == 3);
    static const char *const outcomes[] = {"CPR Stopped", "Revived", "Expired"};
    if (index < 3)
        m_outcome = QLatin1String(outcomes[index]);
    else
        txtOthers->setFocus();
}

QString frmAddCodeBlue::composedRemarks() const
{
    // Text in the Others box decides, even when another outcome was chosen
    // after it and the box was hidden.
    if (!txtOthers->text().isEmpty())
        return u' ' + txtOthers->text() + QStringLiteral("  Remarks: ") + txtRemarks->toPlainText();
    return m_outcome + QStringLiteral(" , Remarks: ") + txtRemarks->toPlainText();
}

void frmAddCodeBlue::cmdSave_Click(int index)
{
    if (index == 1) {
        if (!mayLeave())
            return;
        m_answer = nullptr;
        markClean();
        ui::Forms::Unload(this);
        return;
    }
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    // A moment she never set is the server's at the save, shown first.
    const QDateTime attended = nowAttended->momentAtSave();
    const QString remarks = composedRemarks();
    if (signer) {
        // A failing write is rolled back and leaves the dialog open with what
        // was typed; one lost on its way back may have been kept: the log is
        // read again at once, and the next Save asks first.
        // A new entry from this dialog leaves no station-log line; the
        // log's own panel logs its new entries.
        if (!correcting()) {
            m_log->addEvent(m_addEvent, attended, remarks, false, *signer);
        } else if (!m_log->updateEvent(m_updateEvent, m_entry.sequenceNo, attended, remarks, *signer)) {
            // The event she corrected was deleted at another station:
            // nothing was written, and the dialog stays open with what she
            // typed, as a new entry for her next Save.
            ui::MsgBox(RecordSave::correctedEntryGoneText(), ui::vbInformation, ui::kNotification);
            m_entry.sequenceNo.clear();
            cmdSave[0]->setText(QStringLiteral("Save"));
            txtSequence->clear();
            lblSequence->hide();
            txtSequence->hide();
            m_log->LoadLogs();
            return;
        }
        if (m_answer)
            *m_answer = remarks;
        ui::tell(correcting() ? QStringLiteral("Successfully updated record.")
                              : QStringLiteral("Successfully added new record."));
    }
    // Also after an abandoned validation: the log shows what is stored, and
    // the dialog ends.
    m_answer = nullptr;
    frmCodeBlue *log = m_log;
    // Saved, or the signature abandoned: the dialog ends as its steps say,
    // without a second question.
    markClean();
    ui::Forms::Unload(this);
    // A kept save's log is read again as the click ends (the save path).
    if (!signer)
        log->LoadLogs();
}
