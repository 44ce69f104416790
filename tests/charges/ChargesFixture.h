#pragma once

#include "support/AppFixture.h"
#include "support/LeaveWays.h"
#include "support/ServerClock.h"

#include "charges/frmCharge.h"
#include "charges/frmMarkUp.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "components/frmCodeSearch.h"
#include "lookups/modStartBillingChecks.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "support/ReportFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMap>

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

class ChargesClock
{
protected:
    ServerClock clock;
};

/// The demo hospital on a database of the test's own, the surgical ward's
/// nurse at work with the server's clock on a fixed Saturday morning, the
/// patient-search component on the test's database, the program's error
/// reporter, a script answering every message box, and no form left loaded
/// afterwards.
class ChargesTest : protected ChargesClock, public testsupport::AppTest
{
protected:
    /// `onDisk`: the database in a file, for a second station's connection.
    explicit ChargesTest(bool onDisk = false) : AppTest(testsupport::StandInDatabase::Options{true, onDisk})
    {
        clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        modStart::StationID = QStringLiteral("4SW");
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(db.connection());
        modStart::DrugListCSR = std::make_shared<clsListDrugs>();
        modStart::DrugListCSR->InitConnection(db.connection());
        modStart::DrugListCSR->setDrugsOrCSR(false);
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        // A failing step is reported through the program's error boundary,
        // as the running program reports it.
        modStart::InstallErrorReporter();
    }
    ~ChargesTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::PatientSearch.reset();
        modStart::Drug.reset();
        modStart::DrugListCSR.reset();
        modStart::CodeSearch.reset();
    }

    static inline const QString kPatient = QStringLiteral("2610439");
    static inline const QString kHospNum = QStringLiteral("00334801");

    /// A named setting, in force from the next load of the settings.
    void setting(const QString &key, const QVariant &value)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
        db.insert(QStringLiteral("STATION..tbNurseSetup"), QVariantMap{{QStringLiteral("Field"), key},
                                                                       {QStringLiteral("value"), value},
                                                                       {QStringLiteral("status"), QStringLiteral("1")}});
    }
    /// A hospital flag or value of tbHospitalInfo, read at the next load.
    void hospitalInfo(const QString &column, const QVariant &value)
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET %1 = ?").arg(column), {value});
    }
    void nursingSetting(const QString &column, const QVariant &value)
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET %1 = ?").arg(column), {value});
    }
    void inventorySwitch89(bool on)
    {
        db.exec(QStringLiteral("UPDATE INVENTORY..tbInvSwitch SET KeyValue = ? WHERE IDKey = '89'"), {on ? 1 : 0});
    }

    /// A stock-card line of `quantity` of the item at the location (issued
    /// stock is negative), under one slip number the tests may remove.
    void stockCardLine(const QString &item, const QString &location, double quantity)
    {
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{QStringLiteral("RefNum"), kTestStockSlip},
                              {QStringLiteral("ItemID"), item},
                              {QStringLiteral("LocationID"), location},
                              {QStringLiteral("Quantity"), quantity}});
    }
    static inline const QString kTestStockSlip = QStringLiteral("C0000001N");

    /// The admitted surgical-ward patient in a loaded charge form, as the
    /// workspace opens it (departments, station, patient).
    frmCharge &openCharges(const QString &idNum = kPatient)
    {
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(idNum));
        frmCharge &form = ui::form<frmCharge>();
        form.setReceivableMode(false);
        form.LoadDepartments(modStart::StationID);
        form.setDeptCode(modStart::StationID);
        form.setPatient(frmCharge::patientFrom(*modStart::PatientSearch));
        form.setWindowTitle(QStringLiteral("POST CHARGES"));
        form.resize(1300, 740);
        form.show();
        QCoreApplication::processEvents();
        return form;
    }

    /// Fills a row of the entry grid as the item steps leave it.
    /// Puts texts into a line of Post Charges, in the order the line's
    /// fields once stood as columns from 1 on: department, item,
    /// description, quantity, unit price, amount, location, AR code, list
    /// price, package price, PSI flag or approver, first and last reading,
    /// tank, package, remarks, specimen, dosage, fixed rate, stat answer. A
    /// null text leaves its field.
    static void fillRow(frmCharge &form, int row, const QStringList &cells)
    {
        using L = charges::ChargeLine;
        static const charges::ChargeField fields[] = {
            &L::department, &L::item,     &L::description,  &L::quantity,    &L::unitPrice,   &L::amount,
            &L::location,   &L::arCode,   &L::listPrice,    &L::packagePrice, &L::psiFlag,    &L::firstReading,
            &L::lastReading, &L::tank,    &L::package,      &L::remarks,     &L::specimen,    &L::dosage,
            &L::fixedRate,  &L::statAnswer};
        for (int col = 0; col < cells.size() && col < int(std::size(fields)); ++col) {
            if (!cells[col].isNull())
                form.lines().set(row, fields[col], cells[col]);
        }
    }
    static QStringList column(const ui::FlexGrid &grid, int col)
    {
        QStringList cells;
        for (int row = 1; row < grid.Rows(); ++row)
            cells << grid.TextMatrix(row, col);
        return cells;
    }

    /// The next pick list (items, dosages, services) chooses the row whose
    /// code is `code`, or closes unchosen for an empty code.
    void choose(const QString &code)
    {
        script.onModal(QStringLiteral("frmCodeSearch"), [code](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            for (int row = 0; row < list.Rows().recordCount(); ++row) {
                if (list.Rows().value(row, 1).toString() == code) {
                    list.grdList->setRow(row + 1);
                    list.cmdSelect->click();
                    return;
                }
            }
            list.cmdCancel->click();
        });
    }

    /// The next mark-up dialog chooses the listed type of `row` (0: OK is
    /// never pressed, the dialog is cancelled).
    void markUp(int row)
    {
        script.onModal(QStringLiteral("frmMarkUp"), [row](QDialog &dialog) {
            auto &form = static_cast<frmMarkUp &>(dialog);
            if (row == 0) {
                form.cmdCancel->click();
                return;
            }
            form.chkMarkup->click();
            form.mshFlexMarkUp->setRow(row);
            form.cmdOption->click();
        });
    }
    /// The next re-validation signs a demo nurse in with her access code
    /// (10457 of the surgical ward unless said); an empty code cancels it.
    /// `meanwhile` runs as the dialog shows, before she signs: another
    /// station's work between her checks and her Save.
    void validateAs(const QString &userID, const QString &reason = {}, const std::function<void()> &meanwhile = {})
    {
        static const QMap<QString, QString> accessCodes{{QStringLiteral("10457"), QStringLiteral("735140")},
                                                        {QStringLiteral("10678"), QStringLiteral("554201")},
                                                        {QStringLiteral("10019"), QStringLiteral("260418")},
                                                        {QStringLiteral("10231"), QStringLiteral("482913")}};
        script.onModal(QStringLiteral("frmTransaction_UserValidation"), [userID, reason, meanwhile](QDialog &dialog) {
            if (meanwhile)
                meanwhile();
            auto &validation = static_cast<frmTransaction_UserValidation &>(dialog);
            if (userID.isEmpty()) {
                validation.close();
                return;
            }
            validation.txtUserID->setText(userID);
            validation.txtAccessCode->setText(accessCodes.value(userID));
            if (!reason.isEmpty())
                validation.txtRemarks->setPlainText(reason);
            validation.cmdOK->click();
        });
    }
    // ---- Another station's charges, played between her checks and her Save.
    /// `quantity` of `item` taken from the stock of `location` by another
    /// station's charge to another patient.
    void stockTakenElsewhere(const QString &location, const QString &item, int quantity)
    {
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C310077N")},
                              {QStringLiteral("ItemID"), item},
                              {QStringLiteral("LocationID"), location},
                              {QStringLiteral("IDNum"), QStringLiteral("2610424")},
                              {QStringLiteral("Quantity"), -quantity},
                              {QStringLiteral("Kind"), QStringLiteral("PH")}});
    }
    /// The hospital checks credit lines, and `idNum`'s leaves exactly
    /// `amount` over the bill and the pending requests.
    void creditLeaving(const QString &idNum, double amount)
    {
        setting(QStringLiteral("CheckCredLim"), 1);
        const modStart::CreditLineCheck now = modStart::CheckCreditLine(idNum, {});
        const double used = 0 - now.remaining + modStart::GetCreditLine(idNum);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET CreditLine = ? WHERE IDNum = ?"), {used + amount, idNum});
    }
    /// Another station's charge of 100 on `idNum`'s bill.
    void billedElsewhere(const QString &idNum)
    {
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("RefNum"), QStringLiteral("C310078N")},
                              {QStringLiteral("RevenueID"), QStringLiteral("NS")}, {QStringLiteral("ItemID"), QStringLiteral("NS-NEB")},
                              {QStringLiteral("Quantity"), 1}, {QStringLiteral("Amount"), 100}});
    }

    /// A sweep's kind.form for a revoke: the validation signed by the charge
    /// nurse 10019 with her reason; any other form is closed.
    static ui::DialogScript::ModalHandler signsRevoke(const QString &reason)
    {
        return [reason](QDialog &dialog) {
            auto *validation = qobject_cast<frmTransaction_UserValidation *>(&dialog);
            if (!validation)
                return;
            validation->txtUserID->setText(QStringLiteral("10019"));
            validation->txtAccessCode->setText(QStringLiteral("260418"));
            validation->txtRemarks->setPlainText(reason);
            validation->cmdOK->click();
        };
    }
    /// The next supervisor's approval is signed by the demo supervisor
    /// 10005 with her access code and `reason` (none typed: "Allowed ").
    void approveAsSupervisor(const QString &reason = {})
    {
        script.onModal(QStringLiteral("frmSupervisorAccessCode"), [reason](QDialog &dialog) {
            auto &approval = static_cast<frmSupervisorAccessCode &>(dialog);
            approval.txtUserID->setText(QStringLiteral("10005"));
            approval.txtAccessCode->setText(QStringLiteral("604592"));
            approval.txtRemarks->setPlainText(reason);
            approval.cmdOption[0]->click();
        });
    }
    /// Makes every insert into a table fail from now on, as a full disk
    /// or a lost connection would; `when` narrows it to some rows.
    void failInsertsInto(const QString &table, const QString &when = {})
    {
        const QString name = QString(table).replace(QStringLiteral(".."), QStringLiteral("."));
        db.connection().runNative(QStringLiteral("CREATE TRIGGER fail_insert BEFORE INSERT ON \"%1\" %2 BEGIN "
                                                 "SELECT RAISE(ABORT, 'the disk is full'); END")
                                      .arg(name, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when));
    }

    /// The surgical-ward patient in a loaded assessment form, as the
    /// workspace opens it, with `departments` to choose from; `lastName`
    /// stands in for the patient's own.
    template <class Form>
    Form &openAssessment(const QStringList &departments, const QString &lastName = {})
    {
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
        Form &form = ui::form<Form>();
        for (const QString &code : departments)
            form.lvwDepartments->addItem(code, {QStringLiteral("DEPARTMENT ") + code});
        PatientInWork patient = frmCharge::patientFrom(*modStart::PatientSearch);
        if (!lastName.isEmpty())
            patient.LastName = lastName;
        form.setPatient(patient);
        form.resize(1300, 740);
        form.show();
        QCoreApplication::processEvents();
        return form;
    }

    /// Slips printed, for a patient whose workspace set the account,
    /// membership and admission type the slips show.
    void printSlips()
    {
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 1);
        modStart::PHICMembership = QStringLiteral("MEMBER");
        modStart::PatientAccountName = QStringLiteral("CITY TRANSIT AUTHORITY");
        modStart::AdmissionType = QStringLiteral("REGULAR");
    }
    /// The next report viewer writes its report to a PDF in `dir` and
    /// gives its text, as a reader copies it, and its caption.
    /// The next report viewer's caption and text; `atShow` runs as it shows.
    void viewSlip(const QTemporaryDir &dir, QString *text, QString *caption, std::function<void()> atShow = {})
    {
        script.onModal(QStringLiteral("frmReportViewer"), [&dir, text, caption, atShow](QDialog &dialog) {
            if (atShow)
                atShow();
            *caption = dialog.windowTitle();
            const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
            report::writePdf(*modStart::Report, pdf);
            *text = pdfText(pdf);
            dialog.close();
        });
    }

    ui::DialogScript script;
};
