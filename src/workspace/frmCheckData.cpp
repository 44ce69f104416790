#include "workspace/frmCheckData.h"

#include "components/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "workspace/ctrMenu.h"
#include "workspace/frmFinal.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

clsAdmission &admission()
{
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("frmCheckData"));
    return modStart::PatientSearch->Admission();
}

} // namespace

frmCheckData::frmCheckData(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCheckData"));
    setWindowTitle(QStringLiteral("Please Enter Missing Information"));

    const char *titles[] = {"Admitting Diagnosis", "Chief Complaints", "Final Diagnosis"};
    for (int index = 0; index < 3; ++index) {
        fraEntry[index] = ui::make<QGroupBox>(this, QStringLiteral("fraEntry(%1)").arg(index), QLatin1String(titles[index]));
        txtEntry[index] = ui::make<QPlainTextEdit>(this, QStringLiteral("txtEntry(%1)").arg(index));
        txtEntry[index]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        txtEntry[index]->setFixedHeight(ui::twipsToPixelsY(855));
        txtEntry[index]->setMinimumWidth(ui::twipsToPixelsX(6000));
    }
    fraEntry[2]->hide();
    fraDiet = ui::make<QGroupBox>(this, "fraDiet", QStringLiteral("Diet Name"));
    fraDiet->hide();
    txtDiet[0] = ui::make<QLineEdit>(this, "txtDiet(0)");
    txtDiet[0]->setReadOnly(true);
    txtDiet[1] = ui::make<QLineEdit>(this, "txtDiet(1)");
    txtDiet[1]->hide();
    cmdDiet = ui::make<QPushButton>(this, "cmdDiet", QStringLiteral("..."));
    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", QStringLiteral("&Save"));
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", QStringLiteral("&Close"));

    using namespace ui::layout;
    Column {
        Group(fraEntry[0], Column { txtEntry[0] }),
        Group(fraEntry[1], Column { txtEntry[1] }),
        Group(fraEntry[2], Column { txtEntry[2] }),
        Group(fraDiet, Row { grow(txtDiet[0]), cmdDiet }),
        Row { txtDiet[1], st, cmdOption[0], cmdOption[1] },
    }.attachTo(this);

    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(this, &ui::Form::Load, this, &frmCheckData::Form_Load);
    // The diagnoses, the complaint and the diet typed and not saved: every
    // way out asks, Yes staying to save them.
    ui::UnsavedWork entered = ui::unsavedTyping(this);
    entered.question = QStringLiteral("Do you want to save the data entered?");
    entered.yesStays = true;
    guardUnsavedWork(std::move(entered));
    for (int index : {0, 1})
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmCheckData.cmdOption(%1)").arg(index));
    // A doubt asks at Save first. After a doubt, and after kept data as the
    // click ends (the form closed by then), the patient's admission is read
    // again: the side menu's button blinks while either value is still
    // missing.
    m_work.follow({.reread = [] {
                       frmFinal &workspace = ui::form<frmFinal>();
                       clsAdmission &current = admission();
                       current.Refresh();
                       if (current.History().admittingdiagnosis.isEmpty()
                           || current.History().chiefcomplaint.isEmpty()) {
                           workspace.Timer2->start();
                       } else {
                           workspace.ctrMenu1->cmdMenuBackColor(8, ui::vbButtonFace);
                           workspace.Timer2->stop();
                       }
                   },
                   .controls = {cmdOption[0]}});
}

void frmCheckData::Form_Load()
{
    clsAdmission &current = admission();
    current.Refresh();
    const clsHistoryRecord &history = current.History();
    txtEntry[0]->setPlainText(history.admittingdiagnosis);
    txtEntry[1]->setPlainText(history.chiefcomplaint);
    txtDiet[0]->setText(ui::form<frmFinal>().patient().Diet);
    txtDiet[1]->setText(modStart::PatientDietID);
    if (modStart::Parameters().NurseMoveFinalDiagnosisMenu()) {
        fraEntry[2]->setVisible(true);
        txtEntry[2]->setPlainText(history.FinalDiagnosis);
        adjustSize();
    }
}

void frmCheckData::cmdOption_Click(int Index)
{
    if (Index == 0) {
        Save();
        return;
    }
    leave();
}

void frmCheckData::open(const modUserChecks::Signer &nurse)
{
    frmCheckData &form = ui::form<frmCheckData>();
    form.m_nurse = nurse;
    ui::showModal(form);
}

void frmCheckData::Save()
{
    using namespace modStart;
    frmFinal &workspace = ui::form<frmFinal>();
    const QString idNum = workspace.patient().IdNum;
    const bool withFinalDiagnosis = Parameters().NurseMoveFinalDiagnosisMenu();
    {
        // A failure rolls back and reaches the error boundary, which tells
        // it; the form stays open with what the nurse typed.
        db::Connection &connection = db::shared();
        m_save.run(connection, [&] {
            connection.callProcedure(QStringLiteral("STATION..Nurse_UpdatePatientHistory"),
                                     {idNum, txtDiet[1]->text(), txtEntry[0]->toPlainText(), txtEntry[1]->toPlainText()});
            if (withFinalDiagnosis)
                connection.execute(
                    QStringLiteral("  Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis = ? Where IDNum = ?"),
                    {txtEntry[2]->toPlainText(), idNum});
        });
    }
    QString log = QStringLiteral("frmCheckData: ") + txtDiet[1]->text() + u'|' + txtEntry[0]->toPlainText() + u'|' +
                  txtEntry[1]->toPlainText();
    if (withFinalDiagnosis)
        log += u'|' + txtEntry[2]->toPlainText();
    // Best effort, after the commit: the data is saved whether or not its log line is.
    WriteStationLog(idNum, log, m_nurse.code, StationID);

    workspace.ShowAdmissionHistory(txtEntry[0]->toPlainText(), txtEntry[1]->toPlainText());
    PatientInWork patient = workspace.patient();
    patient.AdmittingDiagnosis = txtEntry[0]->toPlainText();
    workspace.ShowPatient(patient);

    // The data is saved: the form closes, and the admission is read again
    // as the click ends (its save path).
    markClean();
    ui::unload<frmCheckData>();
}
