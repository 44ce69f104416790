#pragma once

// The station's main window on the demo hospital, with a test ward of its own
// ("TST", room T01) whose patients each test writes as it needs them.

#include "support/StartupFixture.h"

#include "patient_list/frmPatientList.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

#include <QMouseEvent>
#include <QTest>

/// One admission of the test ward and the states the patient list shows.
struct WardPatient
{
    QString idNum = {};
    QString lastName = {};
    QString billingDate = {}; ///< set: billing has closed the account
    bool billingRow = true; ///< false: billing has not yet written the admission's row
    bool cashBasis = false; ///< billing placed the pharmacy on cash basis
    QString notice = {};    ///< discharge notice status ('S', 'F', 'P'), empty for none
    bool expired = false;
    bool noBalanceBilling = false; ///< a PhilHealth member admitted as a service patient
    bool multiDiagnosis = false;   ///< a problem that may be claimed separately
    bool pendingRequest = false;
    QString hospNum = {};       ///< "H" + the admission number's digits when empty
};

class PatientListTest : public StartupTest
{
protected:
    /// `onDisk`: the database in a file, which another program can lock.
    explicit PatientListTest(bool onDisk = false) : StartupTest(true, onDisk) {}

    void SetUp() override
    {
        logInDirectly(QStringLiteral("10231"), QStringLiteral("482913"));
        db.insert(QStringLiteral("BUILD_FILE..tbCoStation"),
                  QVariantMap{{QStringLiteral("StationID"), QStringLiteral("TST")},
                              {QStringLiteral("Station"), QStringLiteral("TEST WARD")},
                              {QStringLiteral("STATUS"), QStringLiteral("A")}});
        db.insert(QStringLiteral("BUILD_FILE..tbCoRoom"), QVariantMap{{QStringLiteral("RoomID"), QStringLiteral("T01")},
                                                                       {QStringLiteral("StationID"), QStringLiteral("TST")},
                                                                       {QStringLiteral("RoomClassID"), QStringLiteral("C")},
                                                                       {QStringLiteral("Capacity"), 40}});
        useStation(QStringLiteral("TST"), QStringLiteral("TEST WARD"));
    }

    void TearDown() override { ui::Forms::unloadAll(); }

    static void useStation(const QString &id, const QString &name)
    {
        modStart::StationID = id;
        modStart::StationName = name;
        modStart::StationSelected = true;
    }

    void addPatient(const WardPatient &p)
    {
        const QString hospNum = p.hospNum.isEmpty() ? QStringLiteral("H") + p.idNum.mid(1) : p.hospNum;
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster"), QVariantMap{{QStringLiteral("HospNum"), hospNum},
                                                                         {QStringLiteral("LastName"), p.lastName},
                                                                         {QStringLiteral("FirstName"), QStringLiteral("ANN")},
                                                                         {QStringLiteral("MiddleName"), QStringLiteral("LEE")},
                                                                         {QStringLiteral("Sex"), QStringLiteral("F")}});
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"),
                  QVariantMap{{QStringLiteral("HospNum"), hospNum},
                              {QStringLiteral("Philhealth"), p.noBalanceBilling ? QStringLiteral("1") : QStringLiteral("0")}});
        QVariantMap admission{{QStringLiteral("IDNum"), p.idNum},
                              {QStringLiteral("HospNum"), hospNum},
                              {QStringLiteral("AdmDate"), QStringLiteral("2026-12-01 08:00:00")},
                              {QStringLiteral("RoomID"), QStringLiteral("T01")},
                              {QStringLiteral("AccountNum"), hospNum},
                              {QStringLiteral("AttendingDr1"), QStringLiteral("D0101")},
                              {QStringLiteral("AdmittingDr"), QStringLiteral("D0101")}};
        if (!p.billingDate.isEmpty())
            admission.insert(QStringLiteral("BillingDate"), p.billingDate);
        if (p.expired)
            admission.insert(QStringLiteral("ResultID"), QStringLiteral("4"));
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"), admission);
        if (p.billingRow) {
            db.insert(QStringLiteral("PATIENT_DATA..tbPatient2"),
                      QVariantMap{{QStringLiteral("IDNum"), p.idNum},
                                  {QStringLiteral("HospNum"), hospNum},
                                  {QStringLiteral("PatientClass"), p.noBalanceBilling ? QStringLiteral("S") : QStringLiteral("P")},
                                  {QStringLiteral("OkeyPH"), p.cashBasis ? 0 : 1},
                                  {QStringLiteral("CashBasisRemarks"),
                                   p.cashBasis ? QStringLiteral("CASH BASIS FOR PHARMACY") : QVariant()}});
        }
        if (!p.notice.isEmpty())
            db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                      QVariantMap{{QStringLiteral("IDNum"), p.idNum}, {QStringLiteral("RecordStatus"), p.notice}});
        if (p.multiDiagnosis)
            db.insert(QStringLiteral("STATION..tbPatientProblem"),
                      QVariantMap{{QStringLiteral("IDNum"), p.idNum}, {QStringLiteral("PPCODE"), QStringLiteral("PP01")}});
        if (p.pendingRequest)
            db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                      QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("LB") + p.idNum},
                                  {QStringLiteral("IDNum"), p.idNum},
                                  {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                                  {QStringLiteral("RecordStatus"), QString()}});
    }

    /// The main window as the start-up opens it, active.
    static frmPatientList &openWindow()
    {
        frmPatientList &window = frmPatientList::showForStation();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window, 1000);
        ui::activateForm(&window);
        return window;
    }

    /// The admission numbers of the grid, top to bottom.
    static QStringList admissions(const frmPatientList &window)
    {
        QStringList ids;
        for (int row = 1; row < window.mshPxList->Rows(); ++row)
            ids << window.mshPxList->TextMatrix(row, 1);
        return ids;
    }

    static QColor color(qint64 number) { return ui::colorFromNumber(number); }

    /// The pointer moved onto a cell, as the nurse's mouse does.
    static void hover(ui::FlexGrid &grid, int row, int col)
    {
        QWidget *target = grid.inputWidget(row);
        const QPoint point = grid.cellPoint(row, col);
        QMouseEvent move(QEvent::MouseMove, point, target->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }

    static void pressAndDoubleClick(ui::FlexGrid &grid, int row, int col)
    {
        QWidget *target = grid.inputWidget(row);
        const QPoint point = grid.cellPoint(row, col);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
    }

    static void rightClick(ui::FlexGrid &grid, int row, int col)
    {
        QTest::mouseClick(grid.inputWidget(row), Qt::RightButton, Qt::NoModifier, grid.cellPoint(row, col));
    }

    /// Every dialog the window shows goes through it; one nobody expected
    /// fails the test.
    ui::DialogScript script;
};
