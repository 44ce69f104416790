// Every window whose Save writes back what it read (a list it replaces, a
// record it rewrites) and holds that read through its owner (ui::WindowWork::readsWhole),
// one row a window: the file that makes it, and the opening sweep of
// support/OpeningFaults.h that plants each fault at every statement of its
// opening and then saves. The table is read against the source tree, so a
// new window of that shape shows here as a row to fill, and a row names a
// sweep that really runs.

#include "BuildInfo.h"
#include "support/TestsInTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QStringList>

#include <cstdio>

namespace readWholeTable {

const QString kTree = QStringLiteral(STATION_SOURCE_DIR);

struct WindowRow
{
    const char *file;  ///< under src/, the file that makes the window's ReadWhole
    const char *sweep; ///< "Suite.Case" of its opening sweep
    const char *note = "";
};

const WindowRow kWindows[] = {
    {"discharge/frmHBPSCaseRate.cpp", "CaseRateReadWholeTest.EachFaultAtEachStatementOfTheOpeningLosesNoStoredFee",
     "the fee lists, the diagnoses and the checklist, which Save and Send write back whole"},
    {"discharge/frmDCRInstructionMedicationSheet.cpp",
     "SheetFaultsTest.EachFaultAtEachStatementOfTheOpeningLosesNoStoredSheetOrPlan",
     "the sheet and its home care plan; the version-3, New and PEL sheets read and refuse through the same base, the "
     "version-3 sheet's medicines swept in DischargeSheetV3Test.EachFaultAtEachStatementOfTheOpeningLosesNoStoredMedicine, "
     "the New sheet's drugs and appointments in "
     "DischargeSheetNewTest.EachFaultAtEachStatementOfTheOpeningLosesNoStoredDrugOrAppointment"},
    {"discharge/frmEditDiagnosis.cpp", "FinalDiagnosisEditorTest.EachFaultAtEachStatementOfTheOpeningLosesNoStoredDiagnosis",
     "the stored diagnoses and their pairs, which Save deletes and writes from the grid"},
    {"records/frmFluid.cpp", "NursingRecordsTest.EachFaultAtEachStatementOfTheFluidOpeningLosesNoStoredVolume",
     "a date's entries, as the window opens and as another date is picked; each shift's Save replaces its row of the date"},
    {"records/frmDailyMonitoring.cpp", "DailyMonitoringReadWholeTest.EachFaultAtEachStatementOfTheOpeningLosesNoStoredSheet",
     "a date's sheet, as the window opens, another date is picked or the date is reset; Save replaces the date's record"},
    {"records/ProfileTab.cpp", "ProfileReadWholeTest.EachFaultAtEachStatementOfTheReadingLosesNoStoredField",
     "Edit reads a profile not read whole again before it is edited"},
    {"records/frmDoctors.cpp", "DoctorsReadingFaults.EachFaultAtEachStatementOfTheReadingLosesNoStoredDoctor"},
    {"station/frmControlPanel.cpp", "ControlPanelTest.EachFaultAtEachStatementOfTheOpeningLosesNoStoredSwitch",
     "the hospital's switches, as the panel opens and as Cancel reads them again; Save writes every switch back"},
};

/// The files under src/ (the form kit's own excepted) that make a ReadWhole.
QSet<QString> windowsInSource()
{
    QSet<QString> files;
    const QString src = kTree + QStringLiteral("/src");
    QDirIterator it(src, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(src).relativeFilePath(full);
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        // A window's owner reads what its saves write back over (WindowWork::readsWhole).
        if (const QString text = testsupport::treeFileText(full);
            text.contains(QLatin1String("m_work.readsWhole(")))
            files.insert(path);
    }
    return files;
}

/// "Suite.Case" of each test of the tree whose body runs the opening sweep.
QSet<QString> sweepsInTests()
{
    return testsupport::testsWhoseBodyHolds(kTree + QStringLiteral("/tests"), {QStringLiteral("runOpeningSweep(")});
}

} // namespace readWholeTable

TEST(ReadWholeTable, ListsEveryWindowReadWholeOnceWithASweepThatRuns)
{
    const QSet<QString> inSource = readWholeTable::windowsInSource();
    ASSERT_FALSE(inSource.isEmpty()) << readWholeTable::kTree.toStdString();
    const QSet<QString> sweeps = readWholeTable::sweepsInTests();
    QSet<QString> listed;
    QStringList wrong;
    for (const readWholeTable::WindowRow &row : readWholeTable::kWindows) {
        const QString file = QString::fromLatin1(row.file);
        if (listed.contains(file))
            wrong << file + QStringLiteral(": listed twice");
        listed.insert(file);
        if (!inSource.contains(file))
            wrong << file + QStringLiteral(": listed, and makes no ReadWhole");
        if (!sweeps.contains(QString::fromLatin1(row.sweep)))
            wrong << file + QStringLiteral(": ") + QString::fromLatin1(row.sweep) + QStringLiteral(" is no test that runs the opening sweep");
    }
    for (const QString &file : inSource) {
        if (!listed.contains(file))
            wrong << file + QStringLiteral(": a window read whole without a row");
    }
    wrong.sort();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    std::printf("[ opening  ] %d windows read whole or not saved, each swept at every statement of its opening\n",
                int(std::size(readWholeTable::kWindows)));
}
