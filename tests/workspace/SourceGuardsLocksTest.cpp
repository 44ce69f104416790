// No window writes the lock of the rows its save holds, nor ends its save's
// transaction itself: a save declares what it writes back over (db::HeldRows,
// ui::WindowWork::holdAsRead/holdRow) and what it relies on
// (ui::WindowWork::relyOn), and the kit writes the question, its lock, the
// check inside the transaction and the refusal. A lock hint typed by hand is
// a question held in a read of its own, and a `rollback()` in a window's body
// is a refusal told in a shape of its own, inside the transaction.
//
// The files that still hold them are listed with the engineer converting
// them; the list only shrinks.

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <iostream>

namespace source_guards_locks {

const QString kSource = QStringLiteral(STATION_SOURCE_DIR "/src");

/// What a window may not write: the kit writes it.
const QStringList kKitsOwn{QStringLiteral("UPDLOCK"), QStringLiteral("HOLDLOCK"), QStringLiteral("rollback()")};

/// The files of the area folders that still write them, each with the
/// engineer converting it to the kit's declared conditions.
const QMap<QString, const char *> kBeingConverted{
    {QStringLiteral("charges/AssessmentSave.cpp"), "areas1"},
    {QStringLiteral("charges/ChargeSaveChecks.cpp"), "areas1"},
    {QStringLiteral("charges/SlipNumbers.cpp"), "areas1"},
    {QStringLiteral("charges/frmChargeList.cpp"), "areas1"},
    {QStringLiteral("charges/frmChargeSave.cpp"), "areas1"},
    {QStringLiteral("charges/frmMarkupSettings.cpp"), "areas1"},
    {QStringLiteral("charges/frmRecievableSave.cpp"), "areas1"},
    {QStringLiteral("lookups/modStartBillingChecks.cpp"), "areas1"},
    {QStringLiteral("requests/frmCathlabSched.cpp"), "areas1"},
    {QStringLiteral("returns/ReturnEntryForm.cpp"), "areas1"},
    {QStringLiteral("components/clsDrug.cpp"), "areas3"},
    {QStringLiteral("lookups/RoomTransfers.cpp"), "areas3"},
    {QStringLiteral("records/ProfileTab.cpp"), "areas3"},
    {QStringLiteral("records/RecordSave.cpp"), "areas3"},
    {QStringLiteral("records/RecordSave.h"), "areas3"},
    {QStringLiteral("records/frmCBGResult.cpp"), "areas3"},
    {QStringLiteral("records/frmDailyMonitoring.cpp"), "areas3"},
    {QStringLiteral("records/frmDocCompliance.cpp"), "areas3"},
    {QStringLiteral("records/frmDoctors.cpp"), "areas3"},
    {QStringLiteral("records/frmHAMA.cpp"), "areas3"},
    {QStringLiteral("records/frmPrecautions.cpp"), "areas3"},
    {QStringLiteral("records/frmSurgicalTreatment.cpp"), "areas3"},
    {QStringLiteral("startup/frmUserRights.cpp"), "areas3"},
    {QStringLiteral("station/RoomTransferNotices.cpp"), "areas3"},
    {QStringLiteral("station/frmControlPanel.cpp"), "areas3"},
    {QStringLiteral("workspace/frmCheckData.cpp"), "areas3"},
    {QStringLiteral("workspace/frmPostDiet.cpp"), "areas3"},
    {QStringLiteral("workspace/frmStopMeds.cpp"), "areas3"},
    {QStringLiteral("records/NotesTab.cpp"), "time"},
    {QStringLiteral("records/VitalSignsTab.cpp"), "time"},
    {QStringLiteral("records/frmLevelCare.cpp"), "time"},
    {QStringLiteral("results/LabResultList.cpp"), "lists"},
    {QStringLiteral("station/frmNewPatients.cpp"), "lists"},
};

/// "path:line: text" of every line of the area folders' sources that writes
/// what the kit writes, by file (relative to src/).
QMap<QString, QStringList> kitsOwnWrittenByHand()
{
    QMap<QString, QStringList> found;
    QDirIterator it(kSource, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(kSource).relativeFilePath(full);
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            for (const QString &text : kKitsOwn) {
                if (lines.at(i).contains(text)) {
                    found[path] << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines.at(i).trimmed());
                    break;
                }
            }
        }
    }
    return found;
}

TEST(SourceGuards, NoWindowWritesALockHintOrEndsItsSavesTransactionItself)
{
    const QMap<QString, QStringList> found = kitsOwnWrittenByHand();
    for (auto at = found.cbegin(); at != found.cend(); ++at) {
        EXPECT_TRUE(kBeingConverted.contains(at.key()))
            << at.value().join(u'\n').toStdString()
            << "\n: declare the rows the save holds (db::HeldRows with holdAsRead or holdRow) and what it relies on "
               "(WindowWork::relyOn); the kit writes the question, its lock and the refusal";
    }
    // A file converted since leaves the list: the lead takes it out as the
    // branch merges.
    for (auto at = kBeingConverted.cbegin(); at != kBeingConverted.cend(); ++at) {
        if (!found.contains(at.key()))
            std::cout << "converted, to leave the list: " << at.key().toStdString() << " (" << at.value() << ")\n";
    }
}

} // namespace source_guards_locks
