#include "records/frmPrecautions.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

frmPrecautions::frmPrecautions(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrecautions"));
    setWindowTitle(QStringLiteral("Precautions Entry"));
    lblInstruction = ui::make<QLabel>(this, "lblInstruction",
                                      "Please review the precautions that should be taken for the patient.");
    lblInstruction->setWordWrap(true);
    imgInstruction = ui::make<QLabel>(this, "imgInstruction");
    imgInstruction->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    txtPrecautions = ui::make<QPlainTextEdit>(this, "txtPrecautions");
    txtPrecautions->setMinimumSize(420, 160);
    cmdBtn[1] = ui::make<QPushButton>(this, "cmdBtn(1)", "Edit");
    cmdBtn[0] = ui::make<QPushButton>(this, "cmdBtn(0)", "Close");
    using namespace ui::layout;
    Column { Row { imgInstruction, grow(lblInstruction) }, "Precaution details:", grow(txtPrecautions),
             Row { st, cmdBtn[1], cmdBtn[0] } }
        .attachTo(this);
    setCancelButton(cmdBtn[0]);
    // Refused over another station's change, Yes shows the precautions as
    // stored, still open for editing.
    m_work.follow({.readAgain = [this] {
        txtPrecautions->setPlainText(readPrecautions());
        markClean();
    }});

    ui::connect(this, &ui::Form::Load, this, &frmPrecautions::Form_Load);
    // Precautions typed and not saved are asked about before Close, Escape
    // or the window's X drop them.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtPrecautions})); },
                      ui::unsavedEntryQuestion()});
    for (int index : {0, 1})
        ui::connect(cmdBtn[index], &QPushButton::clicked, this, [this, index] { cmdBtn_Click(index); },
                    QStringLiteral("frmPrecautions.cmdBtn(%1)").arg(index));
}

void frmPrecautions::Form_Load()
{
    // Edit opens only on precautions read whole: a read that fails is told
    // and leaves nothing to type over what is on file.
    txtPrecautions->setReadOnly(true);
    txtPrecautions->clear();
    cmdBtn[1]->setText(QStringLiteral("Edit"));
    cmdBtn[1]->setEnabled(false);
    markClean();
    txtPrecautions->setPlainText(readPrecautions());
    cmdBtn[1]->setEnabled(true);
    markClean();
}

QString frmPrecautions::historyTable() const
{
    // An out-patient visit (its number ends in an upper-case "B") keeps
    // its own history.
    return Patient.IdNum.endsWith(u'B') ? QStringLiteral("PATIENT_DATA..tbOutPatientHistory")
                                        : QStringLiteral("PATIENT_DATA..tbPatientHistory");
}

QString frmPrecautions::readPrecautions()
{
    // Save goes only over the precautions read here.
    const db::Recordset stored = m_work.readAsRead(
        m_save, db::AsRead(db::HeldRows{.subject = QStringLiteral("The patient's list of precautions"),
                                        .table = historyTable(),
                                        .columns = {QStringLiteral("Precautions")},
                                        .where = QStringLiteral("IDNum = ?"),
                                        .values = {Patient.IdNum}}));
    // Under three characters, not counting trailing blanks, is no precaution.
    QString precautions = stored.eof() ? QString() : stored.text(QStringLiteral("Precautions"));
    QString withoutTrailing = precautions;
    while (!withoutTrailing.isEmpty() && withoutTrailing.back() == u' ')
        withoutTrailing.chop(1);
    return withoutTrailing.size() < 3 ? QString() : precautions;
}

void frmPrecautions::cmdBtn_Click(int index)
{
    if (index == 0) {
        // Text typed but not saved goes only once the nurse agrees.
        leave();
        return;
    }
    if (cmdBtn[1]->text() == QLatin1String("Edit")) {
        txtPrecautions->setReadOnly(false);
        txtPrecautions->setFocus();
        cmdBtn[1]->setText(QStringLiteral("Save"));
        return;
    }
    Save();
}

void frmPrecautions::Save()
{
    if (ui::MsgBox(QStringLiteral("You are about to save the changes made. Do you want to continue?"),
                   ui::vbInformation | ui::vbYesNo, QStringLiteral("Confirmation")) == ui::vbNo)
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    const QString idNum = Patient.IdNum;
    const QString text = txtPrecautions->toPlainText();
    // A failing write leaves the editing open with the typed text.
    const QString table = historyTable();
    db::Batch save(db::shared());
    save.add(QStringLiteral("UPDATE %1 SET Precautions = ? WHERE IDNum = ?").arg(table), {text, idNum});
    m_save.run(db::shared(), save);
    // Best effort: the precautions are saved; a lost log line does not stop the nurse.
    modStart::WriteStationLog(idNum, QStringLiteral("UPDATE PRECAUTIONS: ") + text, signer->code, modStart::StationID);
    ui::MsgBox(QStringLiteral("Successfully updated precautions for the patient."), ui::vbInformation,
               QStringLiteral("Notification"));
    markClean();
    ui::Forms::Unload(this);
}
