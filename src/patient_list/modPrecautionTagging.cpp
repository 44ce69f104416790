#include "patient_list/modPrecautionTagging.h"

#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPatientProblems.h"
#include "lookups/StationPatientRows.h"
#include "patient_list/PatientListFlags.h"
#include "platform/db/AsRead.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QAction>
#include <QMenu>

namespace modPrecautionTagging {

namespace {
using ui::kNotification;
/// The grid's property that keeps the colour number painted on each
/// admission's cell, by admission.
constexpr const char *kPainted = "precautionsAsPainted";
}

PatientRow rowOf(const ui::FlexGrid &grid, int row)
{
    PatientRow patient{grid.TextMatrix(row, 1), grid.TextMatrix(row, 2), grid.TextMatrix(row, 3), grid.TextMatrix(row, 4)};
    const QVariantHash painted = grid.property(kPainted).toHash();
    const auto found = painted.constFind(patientList::admissionKey(patient.IDNum));
    if (found != painted.constEnd())
        patient.shownColor = found->toLongLong();
    return patient;
}

namespace {

/// The patient's precaution, the row the tag writes back over.
db::HeldRows precautionOf(const QString &idNum)
{
    return {.subject = QStringLiteral("The patient's precaution"),
            .table = QStringLiteral("Patient_data..tbPatient"),
            .columns = {QStringLiteral("isnull(PrecautionID,'1') AS PrecautionID")},
            .where = QStringLiteral("IDNum = ?"),
            .values = {idNum}};
}

} // namespace

bool TagPrecaution(const ui::WindowWork::Save &save, const PatientRow &patient, const QString &code, bool fromCodeTable)
{
    using namespace modStart;
    // The row of an empty list holds no patient: nothing to tag.
    if (patient.IDNum.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select patient."), ui::vbInformation, kNotification);
        return false;
    }
    // The tag goes only over the precaution she saw: the list showed its
    // colour as it was read, and the one on file now is held for the save
    // from here to its end.
    const db::Recordset onFile = save.owner().readAsRead(save, db::AsRead(precautionOf(patient.IDNum)));
    if (patient.shownColor && !onFile.eof()) {
        const std::optional<qint32> color =
            PrecautionColor(onFile.text(QStringLiteral("PrecautionID")).trimmed(), fromCodeTable);
        if (color && qint64(*color) != *patient.shownColor) {
            ui::MsgBox(QStringLiteral("The patient's precaution was changed at another station since the list was read. "
                                      "Nothing was saved; the list now shows the precaution on file."),
                       ui::vbInformation, kNotification);
            return false;
        }
    }
    const auto signer = modUserChecks::sign();
    if (!signer)
        return false;

    // A code of the hospital's table also goes on the emergency-room
    // visit the admission came from, so the emergency room sees it. A
    // failure reaches the error boundary, which tells it; the list keeps
    // its colours.
    const QString erVisit = fromCodeTable ? GetAdmittingOPDNo(patient.IDNum) : QString();
    db::Connection &connection = db::shared();
    save.run(connection, [&] {
        connection.execute(QStringLiteral("UPDATE Patient_data..tbPatient SET PrecautionID = ? WHERE IDNum = ?"),
                           {code, patient.IDNum});
        if (!erVisit.isEmpty())
            connection.execute(QStringLiteral("UPDATE Patient_data..tbOutPatient SET PrecautionID = ? WHERE IDNum = ?"),
                               {code, erVisit});
    });

    ui::MsgBox(QStringLiteral("Precaution successfully updated for patient ") + patient.LastName + QStringLiteral(", ") +
                   patient.FirstName + QStringLiteral(" ") + patient.MiddleName + QStringLiteral("."),
               ui::vbInformation, kNotification);
    // Best effort: the tag is saved and told; a lost log line changes nothing.
    WriteStationLog(patient.IDNum, QStringLiteral("UPDATE PRECAUTION: ") + code, signer->code, StationID);
    return true;
}

std::optional<qint32> PrecautionColor(const QString &code, bool codeTableStyle)
{
    if (codeTableStyle)
        return modStart::GetPrecautionColor(code);
    // A code stored with trailing blanks is the same code, as the server
    // compares it.
    for (const FixedPrecaution &precaution : kFixedPrecautions) {
        if (db::sameStoredValue(code, QString::fromLatin1(precaution.code)))
            return precaution.color;
    }
    return std::nullopt;
}

void CheckCurrentPrecaution(ui::FlexGrid &grid)
{
    try {
        // The list's own read of the precautions: the station's admitted
        // patients in one statement, and any row that is none of them
        // (discharged or moved since the list was read) by its number.
        QStringList listed;
        for (int row = 1; row < grid.Rows(); ++row)
            listed << grid.TextMatrix(row, 1);
        const patientList::PrecautionColors colors =
            patientList::ReadPrecautionColors(modStart::StationID, modStart::Parameters().UseBuildPrecaution(), listed);
        PaintPrecautions(grid, colors);
    } catch (const std::exception &error) {
        // The rows keep their colours; the list is still shown.
        modStart::ShowError(error);
    }
}

void PaintPrecautions(ui::FlexGrid &grid, const patientList::PrecautionColors &colors)
{
    // The marker cells are written by address: the current cell never
    // moves, so neither the list's cell handlers nor its highlight run.
    QVariantHash painted;
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString key = patientList::admissionKey(grid.TextMatrix(row, stationPatients::colIDNum));
        const auto found = colors.constFind(key);
        if (found != colors.constEnd() && *found) {
            grid.setCellBackColor(row, 0, qint64(**found));
            painted.insert(key, qint64(**found));
        }
    }
    // What she sees is what a tag goes over (TagPrecaution).
    grid.setProperty(kPainted, painted);
}

PrecautionMenus::PrecautionMenus(QMenu *perPatientMenu, ui::FlexGrid *patientGrid, const ui::WindowWork::Save &tag,
                                 QObject *parent)
    : QObject(parent), m_grid(patientGrid), m_tag(tag)
{
    mnuNewPrecaution = new QMenu(QStringLiteral("Precautions"), perPatientMenu);
    mnuNewPrecaution->setObjectName(QStringLiteral("mnuNewPrecaution"));
    perPatientMenu->addMenu(mnuNewPrecaution)->setVisible(false);
    QAction **items[] = {&mnuStdPrecaution, &mnuDropPrecaution, &mnuContactPrecaution, &mnuAirBornePrecaution,
                         &mnuProtectivePrecaution};
    for (int index = 0; index < 5; ++index) {
        const FixedPrecaution &precaution = kFixedPrecautions[index];
        QAction *item = mnuNewPrecaution->addAction(QLatin1String(precaution.caption));
        item->setObjectName(QLatin1String(precaution.menuItem));
        *items[index] = item;
    }
    ui::connect(mnuStdPrecaution, &QAction::triggered, this, &PrecautionMenus::mnuStdPrecaution_Click);
    ui::connect(mnuDropPrecaution, &QAction::triggered, this, &PrecautionMenus::mnuDropPrecaution_Click);
    ui::connect(mnuContactPrecaution, &QAction::triggered, this, &PrecautionMenus::mnuContactPrecaution_Click);
    ui::connect(mnuAirBornePrecaution, &QAction::triggered, this, &PrecautionMenus::mnuAirBornePrecaution_Click);
    ui::connect(mnuProtectivePrecaution, &QAction::triggered, this, &PrecautionMenus::mnuProtectivePrecaution_Click);

    mnuBuildFilePrecaution = new QMenu(QStringLiteral("Precautions"), perPatientMenu);
    mnuBuildFilePrecaution->setObjectName(QStringLiteral("mnuBuildFilePrecaution"));
    perPatientMenu->addMenu(mnuBuildFilePrecaution)->setEnabled(false);
    addPrecautionItem()->setText(QStringLiteral("PrecautionItems"));
}

QAction *PrecautionMenus::addPrecautionItem()
{
    const int index = int(mnuPrecautionItems.size());
    QAction *item = mnuBuildFilePrecaution->addAction(QString());
    item->setObjectName(QStringLiteral("mnuPrecautionItems(%1)").arg(index));
    item->setData(0);
    mnuPrecautionItems << item;
    ui::connect(item, &QAction::triggered, this, [this, index] { mnuPrecautionItems_Click(index); },
                QStringLiteral("frmPatientList.mnuPrecautionItems(%1)").arg(index));
    return item;
}

void PrecautionMenus::ApplyMenuStyle()
{
    clsParameters &settings = modStart::Parameters();
    if (settings.EnableNewPrecaution()) {
        const bool codeTable = settings.UseBuildPrecaution();
        mnuNewPrecaution->menuAction()->setVisible(!codeTable);
        mnuBuildFilePrecaution->menuAction()->setVisible(codeTable);
        mnuBuildFilePrecaution->menuAction()->setEnabled(codeTable);
        if (codeTable)
            LoadPrecautionMenu();
        if (m_grid)
            CheckCurrentPrecaution(*m_grid);
    } else {
        // The code-table menu keeps its state: a greyed "Precautions".
        mnuNewPrecaution->menuAction()->setVisible(false);
    }
    if (modStart::ClientName == QLatin1String("QEL")) {
        mnuDropPrecaution->setText(QLatin1String(kFixedPrecautions[1].captionQEL));
        mnuProtectivePrecaution->setText(QLatin1String(kFixedPrecautions[4].captionQEL));
    }
}

void PrecautionMenus::LoadPrecautionMenu()
{
    try {
        const db::Recordset codes = db::shared().query(QStringLiteral(
            "Select PrecautionID,Precaution From Build_File..tbCoPrecautions Where Status = 'A' Order By PrecautionID"));
        for (int k = 0; k < codes.recordCount(); ++k) {
            QAction *item = k < mnuPrecautionItems.size() ? mnuPrecautionItems[k] : addPrecautionItem();
            item->setText(codes.value(k, QStringLiteral("Precaution")).toString());
            item->setData(codes.value(k, QStringLiteral("PrecautionID")).toInt());
        }
        // An item without a code (the first one of an empty table, or one
        // left from a longer table) would write a code the table lacks.
        for (int k = 0; k < mnuPrecautionItems.size(); ++k)
            mnuPrecautionItems[k]->setVisible(k < codes.recordCount());
    } catch (const std::exception &error) {
        // The menu keeps the items it had.
        modStart::ShowError(error);
    }
}

void PrecautionMenus::tag(const QString &code, bool fromCodeTable)
{
    // The row is read now: the list rebuilds its grid, current row and all,
    // when it becomes active again after the validation dialog.
    const PatientRow patient = m_grid ? rowOf(*m_grid, m_grid->chosenRow()) : PatientRow{};
    // After a tag, or a refusal over another station's tag since the list
    // was read, the list shows the precautions on file.
    TagPrecaution(m_tag, patient, code, fromCodeTable);
    if (modStart::Parameters().EnableNewPrecaution() && m_grid)
        CheckCurrentPrecaution(*m_grid);
}

void PrecautionMenus::mnuStdPrecaution_Click()
{
    tag(QStringLiteral("1"), false);
}

void PrecautionMenus::mnuDropPrecaution_Click()
{
    tag(QStringLiteral("2"), false);
}

void PrecautionMenus::mnuContactPrecaution_Click()
{
    tag(QStringLiteral("3"), false);
}

void PrecautionMenus::mnuAirBornePrecaution_Click()
{
    tag(QStringLiteral("4"), false);
}

void PrecautionMenus::mnuProtectivePrecaution_Click()
{
    tag(QStringLiteral("5"), false);
}

void PrecautionMenus::mnuPrecautionItems_Click(int Index)
{
    if (Index < 0 || Index >= mnuPrecautionItems.size())
        return;
    tag(QString::number(mnuPrecautionItems[Index]->data().toInt()), true);
}

} // namespace modPrecautionTagging
