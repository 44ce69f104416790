#include "workspace/frmCheckData.h"

#include "records/RecordSave.h"

#include "components/clsPatientSearch.h"
#include "platform/db/Batch.h"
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
                   .controls = {cmdOption[0]},
                   // Another station's diagnoses or diet since she opened
                   // the form: "Show what is stored now" puts them in the
                   // boxes in place of hers.
                   .readAgain = [this] {
                       readEntries(modStart::Parameters().NurseMoveFinalDiagnosisMenu());
                       markClean();
                   }});
}

void frmCheckData::Form_Load()
{
    const bool withFinalDiagnosis = modStart::Parameters().NurseMoveFinalDiagnosisMenu();
    readEntries(withFinalDiagnosis);
    if (withFinalDiagnosis) {
        fraEntry[2]->setVisible(true);
        adjustSize();
    }
}

void frmCheckData::readEntries(bool withFinalDiagnosis)
{
    // The save writes the diagnoses, the complaint and the diet code back
    // as the boxes hold them: what it writes over is read here with the
    // admission, in the same trip, and held for the save, which finds it
    // still on file inside its transaction or writes nothing and tells her
    // (another station's diet order or diagnosis since stays).
    clsAdmission &current = admission();
    const QString idNum = ui::form<frmFinal>().patient().IdNum.trimmed();
    // The final diagnosis goes to an in-patient's history only; the
    // profile tab holds the same rows.
    const bool outPatient = idNum.endsWith(u'B', Qt::CaseInsensitive);
    const db::HeldRows history = RecordSave::admissionHistory(idNum);
    const db::HeldRows diet{.subject = QStringLiteral("The patient's diet"),
                            .table = QStringLiteral("PATIENT_DATA..tbPatient2"),
                            .columns = {QStringLiteral("A.DietID"), QStringLiteral("D.Diet")},
                            .where = QStringLiteral("A.IDNum = ?"),
                            .values = {idNum},
                            .alias = QStringLiteral("A"),
                            .joins = QStringLiteral("LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS D ON A.DietID = D.DietID")};
    db::Batch reads(db::shared());
    const bool admissionAsked = current.AskRefresh(reads);
    reads.add(history.question());
    reads.add(diet.question());
    const QList<db::Recordset> answers =
        reads.answerEach({"reads of the missing information", "questions", QStringLiteral("frmCheckData")});
    const qsizetype at = admissionAsked ? 1 : 0;
    if (admissionAsked)
        current.RefreshFrom(answers.at(0));
    m_work.holdAsRead(m_save, db::AsRead(history, answers.at(at)));
    m_work.holdAsRead(m_save, db::AsRead(diet, answers.at(at + 1)));

    // The boxes show the very rows the save goes over; an admission without
    // its history row shows what the admission's component has.
    const db::Recordset &historyOnFile = answers.at(at);
    const clsHistoryRecord &read = current.History();
    txtEntry[0]->setPlainText(historyOnFile.eof() ? read.admittingdiagnosis
                                                  : historyOnFile.text(QStringLiteral("ADMDiagnosis")));
    txtEntry[1]->setPlainText(historyOnFile.eof() ? read.chiefcomplaint
                                                  : historyOnFile.text(QStringLiteral("ChiefComplaint")));
    if (withFinalDiagnosis)
        txtEntry[2]->setPlainText(historyOnFile.eof() || outPatient ? read.FinalDiagnosis
                                                                    : historyOnFile.text(QStringLiteral("FinalDiagnosis")));
    // The diet goes back as it stands on file; an admission without its
    // ward row keeps the workspace's (the procedure writes no diet then).
    const db::Recordset &onFile = answers.at(at + 1);
    txtDiet[0]->setText(onFile.eof() ? ui::form<frmFinal>().patient().Diet : onFile.text(QStringLiteral("Diet")));
    txtDiet[1]->setText(onFile.eof() ? modStart::PatientDietID : onFile.text(QStringLiteral("DietID")));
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
        // The history and the final diagnosis go as one batch, behind the
        // check that what the form read is still on file: another
        // station's diet order or diagnosis since writes neither.
        db::Connection &connection = db::shared();
        db::Batch save(connection);
        save.call(QStringLiteral("STATION..Nurse_UpdatePatientHistory"),
                  {idNum, txtDiet[1]->text(), txtEntry[0]->toPlainText(), txtEntry[1]->toPlainText()});
        if (withFinalDiagnosis)
            save.add(QStringLiteral("  Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis = ? Where IDNum = ?"),
                     {txtEntry[2]->toPlainText(), idNum});
        m_save.run(connection, save);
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
