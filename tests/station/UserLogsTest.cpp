// The nurses' activity log: the criteria it hands the log report, its two
// refusals, and the report reading the logs by kind and by user.

#include "support/ReportFixture.h"
#include "support/ServerClock.h"
#include "support/StartupFixture.h"

#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "startup/frmUser.h"
#include "station/frmUserLogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

/// Picks a user in the user picker as the nurse does: her code searched,
/// the row found double-clicked.
std::function<void(QDialog &)> pickUser(const QString &code)
{
    return [code](QDialog &form) {
        auto &picker = static_cast<frmUser &>(form);
        modStart::StationID = QStringLiteral("3MW"); // the nurses of the demo's 3rd floor
        picker.txtEmployeeID->setText(code);
        picker.cmdSearch->click();
        ASSERT_EQ(picker.grdUsers->TextMatrix(1, 1), code);
        picker.grdUsers->setRow(1);
        emit picker.grdUsers->DblClick();
    };
}

const QDate kServerDay(2026, 12, 9);

class UserLogsTest : protected FixedServerClock, public StartupTest
{
protected:
    UserLogsTest() : FixedServerClock(QDateTime(kServerDay, QTime(14, 5)))
    {
        modStart::CompanyName = QStringLiteral("San Rafael General Hospital");
        modStart::CompanyAddress = QStringLiteral("12 Mabini Street, Dagupan City");
    }

    /// The report's seven values as the log screen gave them, or the text
    /// of its printout when `pdf` is set.
    struct Printed
    {
        QStringList values;
        QString text;
    };

    /// Opens the screen, lets `act` fill it, presses the View button of the
    /// mode chosen and answers the report viewer.
    Printed print(const std::function<void(frmUserLogs &)> &act, bool pdf = false)
    {
        Printed printed;
        script.onModal(QStringLiteral("frmUserLogs"), [&](QDialog &form) {
            auto &logs = static_cast<frmUserLogs &>(form);
            act(logs);
            script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
                EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Nurse Log"));
                for (const char *name : {"HospitalName", "HospitalAddress", "Code", "DateFrom", "DateTo", "EmployeeID", "Unused"}) {
                    const QVariant value = modStart::Report->parameterValue(QString::fromLatin1(name));
                    printed.values << (value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                                          : value.toString());
                }
                if (pdf) {
                    const QString file = dir.filePath(QStringLiteral("logs.pdf"));
                    report::writePdf(*modStart::Report, file);
                    printed.text = pdfText(file);
                }
                viewer.reject();
            });
            (logs.Option1[1]->isChecked() ? logs.lblViewUser : logs.lblSearch)->click();
            logs.lblClose->click();
        });
        ui::showModal(ui::form<frmUserLogs>());
        return printed;
    }

    void log(const QString &remarks, const QString &user, const QDateTime &when,
             const QString &key = QStringLiteral("2610439"))
    {
        db.insert(QStringLiteral("STATION..tbStationLogs"),
                  QVariantMap{{QStringLiteral("Idnum"), key}, {QStringLiteral("Transdate"), when},
                              {QStringLiteral("Remarks"), remarks}, {QStringLiteral("UserID"), user},
                              {QStringLiteral("StationID"), QStringLiteral("4SW")}});
    }

    ui::DialogScript script;
};

TEST_F(UserLogsTest, OpensOnTheServersDayByTransactionWithTheUserFrameGreyed)
{
    script.onModal(QStringLiteral("frmUserLogs"), [&](QDialog &form) {
        auto &logs = static_cast<frmUserLogs &>(form);
        EXPECT_EQ(logs.Label1->text(), QStringLiteral("NURSE Logs -  Search Options"));
        for (const ui::DatePicker *picker : {logs.dtpStartDate, logs.dtpEndDate, logs.dtpStartUser, logs.dtpEndUser})
            EXPECT_EQ(picker->Value().date(), kServerDay) << picker->objectName().toStdString();
        EXPECT_TRUE(logs.Option1[0]->isChecked());
        EXPECT_TRUE(logs.fTransactions->isVisible());
        EXPECT_FALSE(logs.fUser->isEnabled());
        EXPECT_LT(logs.fTransactions->x(), logs.fUser->x());
        logs.Option1[1]->click();
        EXPECT_FALSE(logs.fTransactions->isVisible());
        EXPECT_TRUE(logs.fUser->isEnabled());
        logs.lblClose->click();
    });
    ui::showModal(ui::form<frmUserLogs>());
    EXPECT_FALSE(ui::isLoaded<frmUserLogs>());
}

TEST_F(UserLogsTest, TheReportGetsTheKindOrTheUserAndThePeriod)
{
    struct Case
    {
        const char *what;
        std::function<void(frmUserLogs &)> fill;
        QStringList values;
    };
    const QString name = modStart::CompanyName, address = modStart::CompanyAddress;
    const Case cases[] = {
        {"a kind picked, a month",
         [](frmUserLogs &logs) {
             logs.cboTransactions->setCurrentIndex(logs.cboTransactions->findText(QStringLiteral("Change Diet")));
             logs.dtpStartDate->setValue(QDate(2026, 10, 1));
             logs.dtpEndDate->setValue(QDate(2026, 10, 31));
         },
         {name, address, QStringLiteral("B"), QStringLiteral("2026-10-01"), QStringLiteral("2026-10-31"), QString(), QString()}},
        {"a kind typed in small letters",
         [](frmUserLogs &logs) {
             logs.cboTransactions->setEditText(QStringLiteral("send request"));
         },
         {name, address, QStringLiteral("F"), QStringLiteral("2026-12-09"), QStringLiteral("2026-12-09"), QString(), QString()}},
        {"a user picked",
         [this](frmUserLogs &logs) {
             logs.Option1[1]->click();
             script.onModal(QStringLiteral("frmUser"), pickUser(QStringLiteral("10231")));
             logs.cmdSearch->click();
             EXPECT_EQ(logs.txtEmployee->text(), QStringLiteral("HARPER, ELLEN GRACE"));
             logs.dtpStartUser->setValue(QDate(2026, 12, 1));
         },
         {name, address, QStringLiteral("V"), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-09"),
          QStringLiteral("10231"), QString()}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(print(c.fill).values, c.values) << c.what;
}

TEST_F(UserLogsTest, MissingCriteriaAreRefusedAndNothingPrints)
{
    struct Case
    {
        const char *what;
        std::function<void(frmUserLogs &)> fill;
        QString message;
    };
    const Case cases[] = {
        {"no kind", [](frmUserLogs &) {}, QStringLiteral("Please select transaction type.")},
        {"a kind that is none of the list",
         [](frmUserLogs &logs) {
             logs.cboTransactions->setEditText(QStringLiteral("Discharge"));
         },
         QStringLiteral("Please select transaction type.")},
        {"the user picker closed without a choice",
         [this](frmUserLogs &logs) {
             logs.Option1[1]->click();
             logs.txtEmployee->setText(QStringLiteral("ABAD, MARIA"));
             script.onModal(QStringLiteral("frmUser"), [](QDialog &picker) { picker.reject(); });
             logs.cmdSearch->click();
         },
         QStringLiteral("Please select employee.")},
    };
    for (const Case &c : cases) {
        script.clearShown();
        script.onModal(QStringLiteral("frmUserLogs"), [&](QDialog &form) {
            auto &logs = static_cast<frmUserLogs &>(form);
            c.fill(logs);
            script.answer(ui::vbOK);
            (logs.Option1[1]->isChecked() ? logs.lblViewUser : logs.lblSearch)->click();
            logs.lblClose->click();
        });
        ui::showModal(ui::form<frmUserLogs>());
        QStringList texts;
        for (const ui::ShownDialog &shown : script.shown())
            texts << (shown.kind == ui::DialogKind::Message ? shown.text : shown.formName);
        EXPECT_TRUE(texts.contains(c.message)) << c.what << ": " << texts.join(u'|').toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("frmReportViewer"))) << c.what;
    }
}

TEST_F(UserLogsTest, TheReportListsTheKindAskedOrEverythingOfTheUser)
{
    const QDateTime morning(kServerDay, QTime(9, 0));
    log(QStringLiteral("OLDDIET:REGULAR OLDREMARKS: NEWDIET:SOFT NEWREMARKS:"), QStringLiteral("10231"), morning);
    log(QStringLiteral("UPDATE PRECAUTION: 4"), QStringLiteral("10231"), morning.addSecs(60));
    log(QStringLiteral("OLDDIET:SOFT OLDREMARKS: NEWDIET:NPO NEWREMARKS:"), QStringLiteral("10457"), morning.addSecs(120));
    log(QStringLiteral("OLDDIET:NPO OLDREMARKS: NEWDIET:CLEAR NEWREMARKS:"), QStringLiteral("10231"), morning.addDays(-3));

    const Printed diet = print(
        [](frmUserLogs &logs) {
            logs.cboTransactions->setCurrentIndex(logs.cboTransactions->findText(QStringLiteral("Change Diet")));
        },
        true);
    EXPECT_TRUE(diet.text.contains(QStringLiteral("NEWDIET:SOFT"))) << diet.text.toStdString();
    EXPECT_TRUE(diet.text.contains(QStringLiteral("NEWDIET:NPO")));
    EXPECT_FALSE(diet.text.contains(QStringLiteral("NEWDIET:CLEAR"))) << "a log of another day";
    EXPECT_FALSE(diet.text.contains(QStringLiteral("UPDATE PRECAUTION")));

    const Printed user = print(
        [this](frmUserLogs &logs) {
            logs.Option1[1]->click();
            script.onModal(QStringLiteral("frmUser"), pickUser(QStringLiteral("10231")));
            logs.cmdSearch->click();
        },
        true);
    EXPECT_TRUE(user.text.contains(QStringLiteral("NEWDIET:SOFT"))) << user.text.toStdString();
    EXPECT_TRUE(user.text.contains(QStringLiteral("UPDATE PRECAUTION: 4")));
    EXPECT_FALSE(user.text.contains(QStringLiteral("NEWDIET:NPO"))) << "another nurse's change";
}

// Lines kept under a key that is no admission (a log-in under the nurse's
// own code, the station's settings) leave the admission column empty.
TEST_F(UserLogsTest, TheAdmissionColumnHoldsOnlyAdmissions)
{
    const QDateTime morning(kServerDay, QTime(9, 0));
    log(QStringLiteral("Log In: Version: 3.1"), QStringLiteral("10231"), morning, QStringLiteral("10231"));
    log(QStringLiteral("Update Station Settings"), QStringLiteral("10231"), morning.addSecs(60), QStringLiteral("System"));
    log(QStringLiteral("UPDATE PRECAUTION: 4"), QStringLiteral("10231"), morning.addSecs(120));
    const Printed user = print(
        [this](frmUserLogs &logs) {
            logs.Option1[1]->click();
            script.onModal(QStringLiteral("frmUser"), pickUser(QStringLiteral("10231")));
            logs.cmdSearch->click();
        },
        true);
    EXPECT_TRUE(user.text.contains(QStringLiteral("Log In: Version: 3.1"))) << user.text.toStdString();
    EXPECT_TRUE(user.text.contains(QStringLiteral("Update Station Settings (System)"))) << user.text.toStdString();
    EXPECT_TRUE(user.text.contains(QStringLiteral("2610439")));
    EXPECT_FALSE(user.text.contains(QStringLiteral("10231"))) << user.text.toStdString();
}

} // namespace
