// The station's verified results printed in one batch: which tabs the nurse
// can choose, what an imaging print stages and marks, what the laboratory
// viewer is given, and how failures and missing details leave a result
// listed.

#include "ResultsFixture.h"

#include "components/LabResultViewer.h"
#include "components/clscurrentuser.h"
#include "platform/db/StandIn.h"
#include "platform/db/CallPolicy.h"
#include "platform/report/ReportOutput.h"
#include "support/FaultSeam.h"
#include "platform/ui/Controls.h"
#include "results/frmAutoPrint.h"
#include "support/SaveFaults.h"

#include <QTest>
#include <QTableView>
#include <QItemSelectionModel>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

/// The viewer as the dialog leaves it when it calls Show_Results.
class BatchViewer : public LabResultViewer
{
public:
    void Show_Results() override
    {
        seen << QStringList{RequestNum,     CSNumber,    IDNumber,   AutoPrint ? "1" : "0", QString::number(ViewMode),
                            HospitalNumber, PatientName, RoomNumber, StationID.toString(),  ERPanicValuePrint ? "1" : "0"};
        if (failOn == RequestNum)
            throw std::runtime_error("The result could not be printed.");
    }
    QList<QStringList> seen;
    QString failOn;
};

class AutoPrintTest : public ResultsTest
{
protected:
    explicit AutoPrintTest(bool onDisk = false) : ResultsTest(onDisk)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
    }

    /// A verified result the section left for the ward.
    void verified(const QString &refNum, const QString &idNum, const QString &when = QStringLiteral("2026-12-12 08:00:00"))
    {
        db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
                  QVariantMap{{QStringLiteral("NoticeType"), QStringLiteral("AP")},
                              {QStringLiteral("StationID"), QStringLiteral("4SW")},
                              {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("RefNum"), refNum},
                              {QStringLiteral("Description"), QStringLiteral("VERIFIED RESULT")},
                              {QStringLiteral("NoticeDate"), when}});
    }
    void xray(const QString &number, const QString &idNum, const QVariant &radCode = QStringLiteral("R-01"))
    {
        db.insert(QStringLiteral("RADIOLOGY..tbXRResult"),
                  QVariantMap{{QStringLiteral("Requestnum"), number},
                              {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("ExamName"), QStringLiteral("CHEST PA")},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-11 15:05:09")},
                              {QStringLiteral("RadiologistID"), QStringLiteral("D0120")},
                              {QStringLiteral("Interpretation"), QStringLiteral("NO ACTIVE LUNG LESION.")},
                              {QStringLiteral("XrayNum"), QStringLiteral("F-") + number},
                              {QStringLiteral("RadCode"), radCode}});
    }
    bool marked(const QString &refNum)
    {
        return db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                        QStringLiteral("RefNum = ? AND AcknowledgedDate IS NOT NULL"), {refNum}) == 1;
    }
    /// Opens the dialog as the patient list does and runs `check` on it.
    /// `boxes` message boxes are expected while it is open.
    void inDialog(const std::function<void(frmAutoPrint &)> &check, int boxes = 0)
    {
        script.onModal(QStringLiteral("frmAutoPrint"), [&](QDialog &form) { check(static_cast<frmAutoPrint &>(form)); });
        for (int i = 0; i < boxes; ++i)
            script.answer(ui::vbOK);
        ui::showModal(ui::form<frmAutoPrint>());
    }
    static void click(ui::FlexGrid *grid, int row)
    {
        grid->setRow(row);
        QMetaObject::invokeMethod(grid, "Click");
    }
    QString printed() const { return dir.filePath(QStringLiteral("printed.pdf")); }
};

TEST_F(AutoPrintTest, TabsFollowTheListsWithRows)
{
    const struct
    {
        const char *name;
        QStringList refNums;
        std::array<bool, 4> on;
        int selected;
    } cases[] = {
        {"nothing to print", {}, {false, false, false, false}, -1},
        {"only CT", {"CT26120004"}, {false, false, true, false}, 2},
        {"laboratory and ultrasound", {"US26120009", "LB26110102"}, {true, false, false, true}, 0},
        {"all four", {"XR26110088", "CT26120004", "US26120009", "LB26110102"}, {true, true, true, true}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
        for (const QString &refNum : c.refNums)
            verified(refNum, refNum.startsWith(u'L') ? QStringLiteral("2610424") : QStringLiteral("2610439"));
        std::array<bool, 4> on{};
        int selected = -2;
        bool stillOpen = false;
        script.clearShown();
        inDialog([&](frmAutoPrint &w) {
            for (int tab = 0; tab < 4; ++tab)
                on[tab] = w.tabViewResults->isTabEnabled(tab);
            selected = w.tabViewResults->Tab();
            QCoreApplication::processEvents();
            stillOpen = ui::Forms::isLoaded(&w);
        }, c.selected < 0 ? 1 : 0);
        EXPECT_EQ(on, c.on);
        if (c.selected < 0) {
            EXPECT_FALSE(stillOpen);
            ASSERT_GE(script.shown().size(), 1);
            ui::ShownDialog box;
            for (const ui::ShownDialog &shown : script.shown())
                if (shown.kind == ui::DialogKind::Message)
                    box = shown;
            EXPECT_EQ(box.text, QStringLiteral("No results are available for printing."));
            EXPECT_EQ(box.title, QStringLiteral("Notification"));
            EXPECT_EQ(box.icon, ui::vbInformation);
        } else {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(selected, c.selected);
        }
        ui::Forms::unloadAll();
    }
}

TEST_F(AutoPrintTest, AnXrayPrintStagesTheRowsPatientPrintsAndMarksIt)
{
    verified(QStringLiteral("XR26110088"), QStringLiteral("2610439"));
    verified(QStringLiteral("CT26120004"), QStringLiteral("2610439"));
    inDialog([&](frmAutoPrint &w) {
        ui::FlexGrid *grid = w.mshflexRadiology[0];
        ASSERT_EQ(grid->Rows(), 2);
        EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("11/23/2026 02:10:00 PM"));
        EXPECT_FALSE(w.cmdPrintTag->isEnabled());
        click(grid, 1);
        ASSERT_TRUE(w.cmdPrintTag->isEnabled());
        w.cmdPrintTag->click();

        const db::Recordset staged = db.rows(QStringLiteral("RADIOLOGY..tbRadioResult"));
        ASSERT_EQ(staged.recordCount(), 1);
        EXPECT_EQ(staged.text(QStringLiteral("AdmNum")), QStringLiteral("2610439"));
        EXPECT_EQ(staged.text(QStringLiteral("HospNum")), QStringLiteral("00334801"));
        EXPECT_EQ(staged.text(QStringLiteral("ExamName")), QStringLiteral("KUB (PLAIN ABDOMEN)"));
        EXPECT_EQ(staged.text(QStringLiteral("TransDate")), QStringLiteral("11/23/2026 02:10:00 PM"));
        EXPECT_EQ(staged.text(QStringLiteral("RoomID")), QStringLiteral("409"));
        EXPECT_EQ(staged.text(QStringLiteral("Reserved")), QString());
        EXPECT_FALSE(staged.text(QStringLiteral("PatientName")).isEmpty());
        EXPECT_EQ(staged.text(QStringLiteral("UserID")), modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString());
        EXPECT_TRUE(QFileInfo(printed()).size() > 0) << "printed at once, without a viewer";
        EXPECT_TRUE(marked(QStringLiteral("XR26110088")));
        EXPECT_FALSE(marked(QStringLiteral("CT26120004")));
        // Only the x-ray list reloads: its tab goes off, the dialog stays.
        EXPECT_FALSE(w.tabViewResults->isTabEnabled(frmAutoPrint::TabXray));
        EXPECT_TRUE(w.tabViewResults->isTabEnabled(frmAutoPrint::TabCT));
        EXPECT_FALSE(w.cmdPrintTag->isEnabled());
        EXPECT_TRUE(ui::Forms::isLoaded(&w));
    });
    // The patient list's notice stops with it.
    EXPECT_EQ(db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_ResultsAutoPrint"), {QStringLiteral("4SW")})
                  .recordCount(),
              1);
}

// The x-ray list read again (with the others, after the CT's Print All) while she
// has KUB (XR26110088, row 2) chosen by a click: her result stays chosen and
// highlighted wherever it now stands, and Print prints and marks hers; gone
// from the list, nothing is chosen or highlighted and Print is off.
TEST_F(AutoPrintTest, AListReadAgainKeepsHerResultOrChoosesNone)
{
    const QString hers = QStringLiteral("XR26110088");
    struct Case
    {
        const char *name;
        const char *added;        // a result left for the ward before hers, or ""
        const char *acknowledged; // a result printed elsewhere meanwhile, or ""
        int row;
    };
    const Case cases[] = {{"same rows", "", "", 2},
                          {"a result added above hers", "XR26120003", "", 3},
                          {"the result above hers gone", "", "XR26120001", 1},
                          {"hers gone", "", "XR26110088", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
        db.exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult"));
        for (const char *number : {"XR26120001", "XR26120002", "XR26120003"}) {
            if (db.count(QStringLiteral("RADIOLOGY..tbXRResult"), QStringLiteral("Requestnum = ?"), {QString::fromLatin1(number)}) == 0)
                xray(QString::fromLatin1(number), QStringLiteral("2610439"));
        }
        verified(QStringLiteral("XR26120001"), QStringLiteral("2610439"), QStringLiteral("2026-12-12 07:00:00"));
        verified(hers, QStringLiteral("2610439"), QStringLiteral("2026-12-12 08:00:00"));
        verified(QStringLiteral("XR26120002"), QStringLiteral("2610439"), QStringLiteral("2026-12-12 09:00:00"));
        verified(QStringLiteral("CT26120004"), QStringLiteral("2610439"));
        inDialog([&](frmAutoPrint &w) {
            ui::FlexGrid &grid = *w.mshflexRadiology[0];
            w.tabViewResults->setTab(frmAutoPrint::TabXray);
            ASSERT_EQ(grid.TextMatrix(2, 5), hers);
            QTest::mouseClick(grid.inputWidget(2), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(2, 1));
            ASSERT_TRUE(w.cmdPrintTag->isEnabled());
            if (*c.added)
                verified(QString::fromLatin1(c.added), QStringLiteral("2610439"), QStringLiteral("2026-12-12 06:00:00"));
            if (*c.acknowledged)
                db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = '2026-12-12 10:00:00' "
                                       "WHERE RefNum = ?"),
                        {QString::fromLatin1(c.acknowledged)});
            w.cmdPrintAllCT->click();
            ASSERT_TRUE(marked(QStringLiteral("CT26120004")));
            EXPECT_EQ(grid.chosenRow(), c.row);
            QList<int> highlighted;
            for (const QModelIndex &index : grid.view()->selectionModel()->selectedRows(1))
                highlighted << index.row() + 1; // the view holds no header row
            EXPECT_EQ(highlighted, c.row < 0 ? QList<int>{} : QList<int>{c.row});
            if (c.row > 0)
                EXPECT_EQ(grid.TextMatrix(c.row, 5), hers);
            EXPECT_EQ(w.cmdPrintTag->isEnabled(), c.row > 0);
            w.cmdPrintTag->click();
        });
        EXPECT_EQ(db.count(QStringLiteral("RADIOLOGY..tbRadioResult"), QStringLiteral("ExamName = 'KUB (PLAIN ABDOMEN)'")),
                  c.row > 0 ? 1 : 0);
        EXPECT_TRUE(marked(hers)) << "printed here, or elsewhere when gone";
        for (const char *other : {"XR26120001", "XR26120002", "XR26120003"})
            EXPECT_EQ(marked(QString::fromLatin1(other)), *c.acknowledged && QLatin1String(c.acknowledged) == QLatin1String(other))
                << other;
        ui::Forms::unloadAll();
    }
}

TEST_F(AutoPrintTest, LaboratoryViewerGetsTheRowAndNothingOfAnEarlierPatient)
{
    auto viewer = std::make_shared<BatchViewer>();
    modStart::LabResultViewerObject = viewer;
    const struct
    {
        const char *name;
        const char *client;
        bool all;
        const char *autoPrint;
        const char *viewMode;
    } cases[] = {
        {"BDN single", "BDN", false, "0", "0"},
        {"BDN all", "BDN", true, "1", "1"},
        {"other single", "VOTA", false, "1", "1"},
        {"other all", "", true, "1", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
        db.exec(QStringLiteral("UPDATE LABORATORY..TBLABLOGBOOK SET PrintedByStation = NULL WHERE RequestNum = 'LB26110102'"));
        verified(QStringLiteral("LB26110102"), QStringLiteral("2610424"));
        verified(QStringLiteral("XR26110088"), QStringLiteral("2610439"));
        modStart::ClientName = QLatin1String(c.client);
        // What the panic-value window left on the shared viewer.
        viewer->seen.clear();
        viewer->HospitalNumber = QStringLiteral("00194478");
        viewer->PatientName = QStringLiteral("IVERSON, GUNNAR ERIC");
        viewer->RoomNumber = QStringLiteral("305");
        viewer->StationID = QStringLiteral("ER");
        viewer->ERPanicValuePrint = true;
        inDialog([&](frmAutoPrint &w) {
            click(w.grdResults, 1);
            if (c.all)
                w.cmdAll->click();
            else
                w.cmdPrint->click();
            EXPECT_FALSE(w.lblStatus->isVisible());
        });
        ASSERT_EQ(viewer->seen.size(), 1);
        // The patient is the row's, named as the list names her.
        EXPECT_EQ(viewer->seen[0], (QStringList{QStringLiteral("LB26110102"), QStringLiteral("CS2611-0451"),
                                                QStringLiteral("2610424"), QLatin1String(c.autoPrint),
                                                QLatin1String(c.viewMode), QString(), QStringLiteral("ZIMMER, OTTO KARL"),
                                                QString(), QStringLiteral("4SW"), QStringLiteral("0")}));
        EXPECT_TRUE(marked(QStringLiteral("LB26110102")));
        EXPECT_EQ(db.count(QStringLiteral("LABORATORY..TBLABLOGBOOK"),
                           QStringLiteral("RequestNum = 'LB26110102' AND PrintedByStation = 'Y'")),
                  1);
        ui::Forms::unloadAll();
    }
}

TEST_F(AutoPrintTest, LaboratoryPrintAllPrintsInListOrderAndMarksWhatPrinted)
{
    // Three results of two patients; the viewer fails on the second, or the
    // marks fail once every result has printed.
    // A fault of the marks reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    auto viewer = std::make_shared<BatchViewer>();
    modStart::LabResultViewerObject = viewer;
    const QStringList requests{QStringLiteral("LB26120301"), QStringLiteral("LB26120302"), QStringLiteral("LB26120303")};
    const QStringList admissions{QStringLiteral("2610424"), QStringLiteral("2610439"), QStringLiteral("2610424")};
    const struct
    {
        const char *name;
        const char *failOn;
        bool marksFail;
        QStringList marked;
    } cases[] = {
        {"every result printed", "", false, requests},
        {"the second print fails", "LB26120302", false, {requests[0], requests[2]}},
        {"the marks fail", "", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
        db.exec(QStringLiteral("DELETE FROM LABORATORY..TBLABLOGBOOK WHERE RequestNum LIKE 'LB261203%'"));
        for (int i = 0; i < 3; ++i) {
            db.insert(QStringLiteral("LABORATORY..TBLABLOGBOOK"),
                      QVariantMap{{QStringLiteral("RequestNum"), requests[i]},
                                  {QStringLiteral("IDNum"), admissions[i]},
                                  {QStringLiteral("ChargeSlip"), QStringLiteral("CS-") + requests[i]}});
            verified(requests[i], admissions[i], QStringLiteral("2026-12-12 0%1:00:00").arg(7 + i));
        }
        // An x-ray left unprinted keeps the dialog open.
        verified(QStringLiteral("XR26110088"), QStringLiteral("2610439"), QStringLiteral("2026-12-12 11:00:00"));
        viewer->seen.clear();
        viewer->failOn = QLatin1String(c.failOn);
        script.clearShown();
        QStringList left;
        inDialog([&](frmAutoPrint &w) {
            ASSERT_EQ(w.grdResults->Rows(), 4);
            if (c.marksFail) {
                // The last viewer call plans another program's lock for the
                // marks' one transaction (a deadlock's victim would run again).
                QObject::connect(w.pbarPrint, &QProgressBar::valueChanged, &w, [&](int value) {
                    if (value == 3)
                        db::planFault(db::shared(), db::FaultKind::LockTimeout, 2);
                });
            }
            w.cmdAll->click();
            for (int row = 1; row < w.grdResults->Rows(); ++row) {
                if (!w.grdResults->TextMatrix(row, 5).trimmed().isEmpty())
                    left << w.grdResults->TextMatrix(row, 5).trimmed();
            }
        }, QLatin1String(c.failOn).isEmpty() && !c.marksFail ? 0 : 1);
        db::clearPlannedFault(db::shared());
        ASSERT_EQ(viewer->seen.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(viewer->seen[i][0], requests[i]) << "printed in the list's order";
        QStringList expectLeft;
        for (const QString &request : requests) {
            const bool isMarked = c.marked.contains(request);
            EXPECT_EQ(marked(request), isMarked) << request.toStdString();
            EXPECT_EQ(db.count(QStringLiteral("LABORATORY..TBLABLOGBOOK"),
                               QStringLiteral("RequestNum = ? AND PrintedByStation = 'Y'"), {request}),
                      isMarked ? 1 : 0)
                << request.toStdString();
            if (!isMarked)
                expectLeft << request;
        }
        EXPECT_EQ(left, expectLeft) << "what did not print or was not marked is listed to print again";
        ui::Forms::unloadAll();
    }
}

// The laboratory viewer prints a batch's results on the printer, as the
// imaging tabs do: what printed is on paper and marked.
TEST_F(AutoPrintTest, TheLaboratoryViewerPrintsTheBatchAndMarksIt)
{
    modStart::LabResultViewerObject = std::make_shared<LabResultViewer>();
    verified(QStringLiteral("LB26110102"), QStringLiteral("2610424"));
    // An x-ray left unprinted keeps the dialog open.
    verified(QStringLiteral("XR26110088"), QStringLiteral("2610439"), QStringLiteral("2026-12-12 11:00:00"));
    inDialog([&](frmAutoPrint &w) {
        w.cmdAll->click();
        EXPECT_EQ(w.grdResults->TextMatrix(1, 5).trimmed(), QString()) << "printed, off the list";
    });
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(marked(QStringLiteral("LB26110102")));
    const QString text = pdfText(printed());
    for (const char *seen : {"LABORATORY RESULT", "LB26110102", "HEMOGLOBIN", "118", "140 - 170"})
        EXPECT_TRUE(text.contains(QLatin1String(seen))) << seen;
}

// A computer without a printer: every tab's print says so in the same
// words, and nothing that did not print is marked or leaves the list.
TEST_F(AutoPrintTest, WithoutAPrinterNothingIsMarkedAndEveryTabSaysSo)
{
    if (!report::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    report::setPrintToFileForTests({});
    modStart::LabResultViewerObject = std::make_shared<LabResultViewer>();
    xray(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    const struct
    {
        const char *name;
        QPushButton *frmAutoPrint::*button;
        int tab;
        const char *refNum;
    } cases[] = {
        {"laboratory, Print All", &frmAutoPrint::cmdAll, frmAutoPrint::TabLab, "LB26110102"},
        {"laboratory, Print Selection", &frmAutoPrint::cmdPrint, frmAutoPrint::TabLab, "LB26110102"},
        {"x-ray, Print All", &frmAutoPrint::cmdXrayPrintAll, frmAutoPrint::TabXray, "XR26120101"},
        {"x-ray, Print Selection", &frmAutoPrint::cmdPrintTag, frmAutoPrint::TabXray, "XR26120101"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
        verified(QStringLiteral("LB26110102"), QStringLiteral("2610424"));
        verified(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
        script.clearShown();
        QStringList listed;
        inDialog([&](frmAutoPrint &w) {
            ui::FlexGrid *grid = c.tab == frmAutoPrint::TabLab ? w.grdResults : w.mshflexRadiology[c.tab - 1];
            click(grid, 1);
            (w.*c.button)->click();
            for (int row = 1; row < grid->Rows(); ++row)
                listed << grid->TextMatrix(row, 5).trimmed();
        }, 1);
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("No default printer is installed on this computer.")))
            << script.messages()[0].toStdString();
        EXPECT_FALSE(marked(QLatin1String(c.refNum)));
        EXPECT_EQ(listed, QStringList{QLatin1String(c.refNum)}) << "still listed to print";
        ui::Forms::unloadAll();
    }
}

TEST_F(AutoPrintTest, PrintAllGoesOnPastAFailedRowWhichStaysListed)
{
    xray(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    // The radiologist's code is missing: the printout cannot be made.
    xray(QStringLiteral("XR26120102"), QStringLiteral("2610525"), QVariant());
    verified(QStringLiteral("XR26110088"), QStringLiteral("2610439"), QStringLiteral("2026-12-12 07:00:00"));
    verified(QStringLiteral("XR26120102"), QStringLiteral("2610525"), QStringLiteral("2026-12-12 08:00:00"));
    verified(QStringLiteral("XR26120101"), QStringLiteral("2610424"), QStringLiteral("2026-12-12 09:00:00"));
    inDialog([&](frmAutoPrint &w) {
        ui::FlexGrid *grid = w.mshflexRadiology[0];
        ASSERT_EQ(grid->Rows(), 4);
        QStringList labels;
        QObject::connect(w.pbarXray, &QProgressBar::valueChanged, &w, [&](int value) {
            if (value > 0)
                labels << w.lblXray->text();
        });
        w.cmdXrayPrintAll->click();
        ASSERT_EQ(labels.size(), 3);
        EXPECT_TRUE(labels[1].startsWith(QStringLiteral("Printing :  ")));
        EXPECT_TRUE(labels[1].endsWith(QStringLiteral("'s CHEST PA result.")));
        EXPECT_EQ(w.pbarXray->maximum(), 3);
        EXPECT_FALSE(w.pbarXray->isVisible());
        // The failed row is the one left.
        ASSERT_EQ(grid->Rows(), 2);
        EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("XR26120102"));
    }, 1);
    EXPECT_TRUE(marked(QStringLiteral("XR26110088")));
    EXPECT_TRUE(marked(QStringLiteral("XR26120101")));
    EXPECT_FALSE(marked(QStringLiteral("XR26120102")));
    int errors = 0;
    for (const ui::ShownDialog &shown : script.shown())
        errors += shown.text.contains(QStringLiteral("Please notify your IT department.")) ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

TEST_F(AutoPrintTest, PrintAllPrintsEachResultWithItsOwnDetailsWhenAnAdmissionHasSeveral)
{
    // Two results of one admission with another patient's between them: the
    // staging holds one printout per nurse and admission, yet each printout
    // carries its own result.
    xray(QStringLiteral("XR26120201"), QStringLiteral("2610424"));
    xray(QStringLiteral("XR26120202"), QStringLiteral("2610525"));
    xray(QStringLiteral("XR26120203"), QStringLiteral("2610424"));
    verified(QStringLiteral("XR26120201"), QStringLiteral("2610424"), QStringLiteral("2026-12-12 07:00:00"));
    verified(QStringLiteral("XR26120202"), QStringLiteral("2610525"), QStringLiteral("2026-12-12 08:00:00"));
    verified(QStringLiteral("XR26120203"), QStringLiteral("2610424"), QStringLiteral("2026-12-12 09:00:00"));
    QStringList listed;
    inDialog([&](frmAutoPrint &w) {
        ui::FlexGrid *grid = w.mshflexRadiology[0];
        ASSERT_EQ(grid->Rows(), 4);
        for (int row = 1; row < grid->Rows(); ++row)
            listed << grid->TextMatrix(row, 5).trimmed();
        w.cmdXrayPrintAll->click();
        EXPECT_FALSE(w.tabViewResults->isTabEnabled(frmAutoPrint::TabXray)) << "every result printed";
    }, 1);
    // One print job: the printouts one after the other in the list's order,
    // each a page of its own with its own page count.
    ASSERT_EQ(pdfPageCount(printed()), 3);
    QStringList printouts;
    for (int page = 1; page <= 3; ++page) {
        printouts << pdfText(printed(), page);
        EXPECT_TRUE(printouts.last().contains(QStringLiteral("Page 1 of 1"))) << printouts.last().toStdString();
    }
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(printouts[k].contains(QStringLiteral("F-") + listed[j]), k == j)
                << "printout " << k + 1 << " and result " << listed[j].toStdString();
    }
    for (const QString &number : listed)
        EXPECT_TRUE(marked(number)) << number.toStdString();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("No results are available for printing.")})
        << "no error, only the empty lists' notice";
}

TEST_F(AutoPrintTest, OpeningAndPrintAllTakeTheSameTripsWhateverTheResults)
{
    // Every trip to the server is a wait across the hospital's network: the
    // four lists come in one, and Print All of the x-rays (details, staging
    // with the printouts' rows, the marks with the lists read again) takes
    // as many trips for three results as for one.
    const QStringList admissions{QStringLiteral("2610424"), QStringLiteral("2610525"), QStringLiteral("2610439")};
    QList<quint64> printing;
    for (const int results : {1, 3}) {
        SCOPED_TRACE(results);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
        QStringList numbers;
        for (int i = 0; i < results; ++i) {
            numbers << QStringLiteral("XR2612030%1").arg(results * 10 + i);
            xray(numbers.last(), admissions[i]);
            verified(numbers.last(), admissions[i], QStringLiteral("2026-12-12 0%1:00:00").arg(7 + i));
        }
        const quint64 before = db::shared().roundTrips();
        quint64 opening = 0;
        quint64 printed = 0;
        inDialog([&](frmAutoPrint &w) {
            opening = db::shared().roundTrips() - before;
            ASSERT_EQ(w.mshflexRadiology[0]->Rows(), results + 1);
            const quint64 start = db::shared().roundTrips();
            w.cmdXrayPrintAll->click();
            printed = db::shared().roundTrips() - start;
            EXPECT_FALSE(w.tabViewResults->isTabEnabled(frmAutoPrint::TabXray)) << "every result printed";
        }, 1);
        EXPECT_EQ(opening, 1u) << "the four lists in one trip";
        printing << printed;
        for (const QString &number : std::as_const(numbers))
            EXPECT_TRUE(marked(number)) << number.toStdString();
        EXPECT_EQ(script.messages().last(), QStringLiteral("No results are available for printing."));
        ui::Forms::unloadAll();
    }
    EXPECT_EQ(printing[0], printing[1]);
    EXPECT_LE(printing[1], 3u);
}

TEST_F(AutoPrintTest, AListTheDatabaseRefusesAfterTheMarksKeepsNoResultFromBeingMarked)
{
    xray(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    verified(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    verified(QStringLiteral("LB26110102"), QStringLiteral("2610424"));
    inDialog([&](frmAutoPrint &w) {
        ASSERT_EQ(w.mshflexRadiology[0]->Rows(), 2);
        // The laboratory's list, read again with the marks, is refused.
        db::registerStandInProcedure(QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint"),
                                     [](db::StandInSession &, const QVariantList &) -> db::Recordset {
                                         throw db::DbError(QStringLiteral("Invalid column name 'PrintedByStation'."));
                                     });
        const auto restore = qScopeGuard(
            [] { db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint")); });
        w.cmdXrayPrintAll->click();
        EXPECT_FALSE(w.tabViewResults->isTabEnabled(frmAutoPrint::TabXray)) << "the x-rays' list read again";
    }, 1);
    EXPECT_TRUE(marked(QStringLiteral("XR26120101"))) << "marked alone";
    int refused = 0;
    for (const ui::ShownDialog &shown : script.shown())
        refused += shown.text.contains(QStringLiteral("PrintedByStation")) ? 1 : 0;
    EXPECT_EQ(refused, 1) << "the laboratory's list tells its own failure, once";
}

TEST_F(AutoPrintTest, APrintoutTheDatabaseRefusesToReadWithTheStagingKeepsTheOthersStaged)
{
    // The printout reads the women's center's staging too, and that table is
    // gone: its rows, read with the staging, are refused.
    xray(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    verified(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    verified(QStringLiteral("LB26110102"), QStringLiteral("2610424"));
    db.exec(QStringLiteral("DROP TABLE RADIOLOGY..tbMRIWCResultPrint"));
    inDialog([&](frmAutoPrint &w) {
        ASSERT_EQ(w.mshflexRadiology[0]->Rows(), 2);
        w.cmdXrayPrintAll->click();
        EXPECT_TRUE(w.tabViewResults->isTabEnabled(frmAutoPrint::TabXray)) << "not printed: still listed";
    }, 1);
    EXPECT_EQ(db.count(QStringLiteral("RADIOLOGY..tbRadioResult"), QStringLiteral("AdmNum = '2610424'")), 1)
        << "the staging saved alone";
    EXPECT_FALSE(marked(QStringLiteral("XR26120101")));
    EXPECT_FALSE(QFileInfo::exists(printed()) && QFileInfo(printed()).size() > 0) << "nothing printed";
    int refused = 0;
    for (const ui::ShownDialog &shown : script.shown())
        refused += shown.text.contains(QStringLiteral("tbMRIWCResultPrint"), Qt::CaseInsensitive) ? 1 : 0;
    EXPECT_EQ(refused, 1) << "the printout tells its own failure, once";
}

TEST_F(AutoPrintTest, AResultWithoutDetailsIsNamedAndStaysListed)
{
    verified(QStringLiteral("US26120009"), QStringLiteral("2610439"));
    inDialog([&](frmAutoPrint &w) {
        ui::FlexGrid *grid = w.mshflexRadiology[2];
        ASSERT_EQ(grid->Rows(), 2);
        // The section withdraws the result's details after the list loaded.
        db.exec(QStringLiteral("UPDATE RADIOLOGY..tbUlResult SET Requestnum = 'US26120009-X' WHERE Requestnum = 'US26120009'"));
        click(grid, 1);
        w.cmdPrintUltra->click();
        EXPECT_EQ(db.count(QStringLiteral("RADIOLOGY..tbRadioResult")), 0);
    }, 1);
    EXPECT_FALSE(marked(QStringLiteral("US26120009")));
    ASSERT_FALSE(script.shown().isEmpty());
    bool named = false;
    for (const ui::ShownDialog &shown : script.shown())
        named = named || shown.text == QStringLiteral("No result details were found for: US26120009");
    EXPECT_TRUE(named);
}

TEST_F(AutoPrintTest, TheLaboratoryViewerNamesThePatientItWasNotGiven)
{
    // The list hands the viewer only the admission; its window still says
    // whose results these are.
    LabResultViewer viewer;
    viewer.setSqlconnection(&db::shared());
    viewer.IDNumber = QStringLiteral("2610424");
    viewer.RequestNum = QStringLiteral("LB26110102");
    QString title;
    script.onModal(QStringLiteral("frmLabResultViewer"), [&](QDialog &form) { title = form.windowTitle(); });
    viewer.Show_Results();
    EXPECT_EQ(title, QStringLiteral("Laboratory Result - ZIMMER, OTTO KARL"));
    viewer.PatientName = QStringLiteral("GIVEN, NAME");
    script.onModal(QStringLiteral("frmLabResultViewer"), [&](QDialog &form) { title = form.windowTitle(); });
    viewer.Show_Results();
    EXPECT_EQ(title, QStringLiteral("Laboratory Result - GIVEN, NAME"));
}

// A verified x-ray printed, alone or with Print All, while the database
// fails under its staging (Print All's with the printouts' rows read at its
// end) or under its mark: printed and marked once and gone from the list, or
// still listed to print again, and the nurse told which. The staging is the
// printout's: a fault at the mark is told as the mark not saved, never as a
// first save kept.
TEST_F(AutoPrintTest, EachFaultAtEachStatementOfAnXrayPrintIsToldAsItEndedAndMarkedOnce)
{
    modStart::InstallErrorReporter();
    xray(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Print All" : "Print");
        frmAutoPrint *dialog = nullptr;
        testsupport::SaveSweepKind kind;
        kind.name = all ? QStringLiteral("Verified x-rays printed all") : QStringLiteral("Verified x-ray printed");
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
            db.exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult"));
            verified(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
            // A laboratory result left unprinted keeps the dialog open.
            verified(QStringLiteral("LB26110102"), QStringLiteral("2610424"));
            inDialog([&](frmAutoPrint &w) {
                dialog = &w;
                step();
                dialog = nullptr;
            });
            ui::Forms::unloadAll();
        };
        kind.fill = [] {};
        kind.clickSave = [&] {
            if (all) {
                dialog->cmdXrayPrintAll->click();
                return;
            }
            click(dialog->mshflexRadiology[0], 1);
            dialog->cmdPrintTag->click();
        };
        kind.written = [&] {
            return db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                            QStringLiteral("RefNum = 'XR26120101' AND AcknowledgedDate IS NOT NULL"));
        };
        kind.typingKept = [&] {
            ui::FlexGrid *grid = dialog ? dialog->mshflexRadiology[0] : nullptr;
            return grid && grid->Rows() > 1 && grid->TextMatrix(1, 5).trimmed() == QLatin1String("XR26120101");
        };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }
}

/// The dialog on the demo hospital in a file, which another program holds.
class AutoPrintHeldTest : public AutoPrintTest
{
protected:
    AutoPrintHeldTest() : AutoPrintTest(true) {}
};

// Another program holds the database past the command timeout as the nurse
// prints all the x-rays: the details' read gives up, and so at once does
// every read after it in her click (the four lists read again, together and
// then each alone). She is told once, and nothing is staged or marked.
TEST_F(AutoPrintHeldTest, AReadThatGaveUpIsToldOnceHoweverManyReadsOfTheClickItEnds)
{
    modStart::InstallErrorReporter();
    xray(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    verified(QStringLiteral("XR26120101"), QStringLiteral("2610424"));
    db.connection().setCommandTimeout(1);
    inDialog([&](frmAutoPrint &w) {
        ASSERT_EQ(w.mshflexRadiology[0]->Rows(), 2);
        db::LockHolder lock(db.filePath(), 30000);
        ASSERT_TRUE(lock.holds());
        // Clicked from an event loop, as the nurse's mouse is: the click's
        // turn of the loop is what a read that gave up ends.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            w.cmdXrayPrintAll->click();
            loop.quit();
        });
        loop.exec();
        lock.release();
        EXPECT_TRUE(w.tabViewResults->isTabEnabled(frmAutoPrint::TabXray)) << "still listed";
    }, 1);
    ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(script.messages().first().startsWith(db::policy::busyWords()));
    // The click's turn ends as its loop waits for more.
    QEventLoop after;
    QTimer::singleShot(20, &after, &QEventLoop::quit);
    after.exec();
    EXPECT_FALSE(marked(QStringLiteral("XR26120101")));
    EXPECT_EQ(db.count(QStringLiteral("RADIOLOGY..tbRadioResult")), 0);
}

// A verified laboratory result printed, alone or with Print All, while the
// database fails under its mark: marked once (the ward's notice and the
// laboratory's log book together) and gone from the list, or still listed to
// print again, and told which.
TEST_F(AutoPrintTest, EachFaultAtEachStatementOfTheMarkIsToldAsItEndedAndMarkedOnce)
{
    modStart::InstallErrorReporter();
    auto viewer = std::make_shared<BatchViewer>();
    modStart::LabResultViewerObject = viewer;
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Print All" : "Print");
        frmAutoPrint *dialog = nullptr;
        testsupport::SaveSweepKind kind;
        kind.name = all ? QStringLiteral("Verified results printed all") : QStringLiteral("Verified result printed");
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseStationNotice WHERE NoticeType = 'AP'"));
            db.exec(QStringLiteral("UPDATE LABORATORY..TBLABLOGBOOK SET PrintedByStation = NULL WHERE RequestNum = 'LB26110102'"));
            verified(QStringLiteral("LB26110102"), QStringLiteral("2610424"));
            // An x-ray left unprinted keeps the dialog open.
            verified(QStringLiteral("XR26110088"), QStringLiteral("2610439"));
            inDialog([&](frmAutoPrint &w) {
                dialog = &w;
                step();
                dialog = nullptr;
            });
            ui::Forms::unloadAll();
        };
        kind.fill = [] {};
        // The dialog opens afresh each time: the nurse chooses the result, then prints.
        kind.clickSave = [&] {
            click(dialog->grdResults, 1);
            (all ? dialog->cmdAll : dialog->cmdPrint)->click();
        };
        kind.written = [&] {
            return db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                            QStringLiteral("RefNum = 'LB26110102' AND AcknowledgedDate IS NOT NULL"))
                   + db.count(QStringLiteral("LABORATORY..TBLABLOGBOOK"),
                              QStringLiteral("RequestNum = 'LB26110102' AND PrintedByStation = 'Y'"));
        };
        kind.typingKept = [&] {
            return dialog && dialog->grdResults->Rows() > 1 && dialog->grdResults->TextMatrix(1, 5).trimmed() == QLatin1String("LB26110102");
        };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }
}

} // namespace
