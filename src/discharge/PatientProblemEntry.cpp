#include "discharge/PatientProblemEntry.h"

#include "lookups/modStartPatientProblems.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modUserChecks.h"
#include "startup/modStart.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

PatientProblemEntry::PatientProblemEntry(const char *objectName, const QString &heading, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(heading);
    lblTitle = makeHeading(this, heading);
    cboPatientProblem = ui::make<QComboBox>(this, "cboPatientProblem");
    // The nurse may keep the text the caller preset (the admission's latest
    // problem); Save looks the text up in the code table either way.
    cboPatientProblem->setEditable(true);
    cboPatientProblem->setInsertPolicy(QComboBox::NoInsert);
    cboPatientProblem->setMinimumContentsLength(40);
    cmdClick[0] = ui::make<QPushButton>(this, "cmdClick(0)", QStringLiteral("Cancel"));
    cmdClick[2] = ui::make<QPushButton>(this, "cmdClick(2)", QStringLiteral("Save"));
    setCancelButton(cmdClick[0]);
    for (int i : {0, 2})
        ui::connect(cmdClick[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdClick_Click(i); },
                    QStringLiteral("%1.cmdClick").arg(QLatin1String(objectName)));
    ui::connect(this, &ui::Form::Load, this, &PatientProblemEntry::Form_Load);
    // A problem chosen or typed and not saved is asked about before Cancel,
    // Escape or the window's X drop it; what the caller preset is not hers.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({cboPatientProblem})); }, ui::unsavedEntryQuestion()});
}

QLabel *PatientProblemEntry::makeHeading(QWidget *form, const QString &text)
{
    auto *label = ui::make<QLabel>(form, "lblTitle", text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    return label;
}

void PatientProblemEntry::setPatient(const QString &idNum, const QString &hospNum, const QString &name)
{
    // The hospital number saved is the one the admission's own record holds
    // (GetPatientHospNum), as the problems' procedure expects it.
    Q_UNUSED(hospNum)
    m_idNum = idNum;
    showPatient(idNum, name);
}

void PatientProblemEntry::showPatient(const QString &, const QString &) {}

void PatientProblemEntry::Form_Load()
{
    LoadProblemDescriptions();
}

void PatientProblemEntry::cmdClick_Click(int index)
{
    if (index == 0)
        leave();
    else if (index == 2)
        SavePatientProblemEntry();
}

void PatientProblemEntry::LoadProblemDescriptions()
{
    const db::Recordset rows =
        db::shared().query(QStringLiteral("SELECT Description FROM BUILD_FILE..TBPATIENTPROBLEM ORDER BY ID ASC"));
    // An empty code table leaves the choices as they are.
    if (rows.eof())
        return;
    const QString preset = cboPatientProblem->currentText();
    cboPatientProblem->clear();
    for (int row = 0; row < rows.recordCount(); ++row)
        cboPatientProblem->addItem(rows.value(row, 0).toString());
    cboPatientProblem->setCurrentIndex(-1);
    cboPatientProblem->setEditText(preset);
}

QString PatientProblemEntry::GetProblemCode()
{
    return modStart::GetPatientProblemCode(cboPatientProblem->currentText());
}

std::optional<QString> PatientProblemEntry::ListedProblem(const QString &idNum, const QString &problemCode)
{
    const db::Recordset rows = db::shared().query(QStringLiteral("SELECT B.Description "
                                                                 "FROM STATION..tbpatientProblem A "
                                                                 "LEFT OUTER JOIN BUILD_FILE..tbpatientProblem B "
                                                                 "ON A.PPCODE = B.PPCODE "
                                                                 "WHERE A.idnum = ? AND A.PPCode = ?"),
                                                  {idNum, problemCode});
    if (rows.eof())
        return std::nullopt;
    return rows.text(QStringLiteral("Description")).trimmed();
}

QString PatientProblemEntry::GetPatientHospNum(const QString &idNum)
{
    // An out-patient visit's number ends in "B" and lives in its own table;
    // the table comes from this fixed pair, never from input.
    const QString table = idNum.endsWith(u'B') ? QStringLiteral("PATIENT_DATA..tbOutPatient")
                                               : QStringLiteral("PATIENT_DATA..tbpatient");
    // The save depends on it: a read that fails stops the save before it
    // writes, and is told.
    const db::Recordset row = db::shared().query(QStringLiteral("SELECT HOSPNUM FROM %1 WHERE idnum = ?").arg(table), {idNum});
    return row.eof() ? QString() : row.text(QStringLiteral("HospNum"));
}

void PatientProblemEntry::SavePatientProblemEntry()
{
    const QString admission = m_idNum;
    const QString problemCode = GetProblemCode();
    // A description that is not in the code table has been refused already;
    // recording an empty code would only tell the nurse of a success.
    if (problemCode.isEmpty())
        return;
    if (m_refusesListed) {
        if (const std::optional<QString> listed = ListedProblem(admission, problemCode)) {
            // Saved again it would only start anew and tell of a success the
            // list does not show; the nurse picks another or cancels.
            ui::tell((listed->isEmpty() ? cboPatientProblem->currentText().trimmed() : *listed) +
                     QStringLiteral(" is already listed for this patient."));
            return;
        }
    }
    const QString hospNum = GetPatientHospNum(admission);
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // The procedure starts a problem the admission has anew or adds it: two
    // writes that the hospital's server keeps together only inside a
    // transaction of the save's own.
    m_saveProblem.callProcedure({admission, hospNum, problemCode, signer->code});
    ui::tell(QStringLiteral("Successfully updated patient's problem."), ui::vbInformation);
    markClean();
    emit ProblemSaved();
    ui::Forms::Unload(this);
}
