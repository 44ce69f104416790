#include "support/ReportFixture.h"
#include "support/ServerClock.h"

#include "patient_list/frmReport.h"
#include "patient_list/frmReportDate.h"
#include "platform/ui/Forms.h"

#include <QCoreApplication>

#include <QDateEdit>
#include <QPushButton>

/// The server's clock reads a day the real clock never shows in a run.
class ReportDateTest : protected FixedServerClock, public ReportTest
{
protected:
    ReportDateTest() : FixedServerClock(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30))) {}
};

TEST_F(ReportDateTest, OneDateDialogAnswersTheServersTodayAsBothEnds)
{
    struct Case
    {
        int mode;
        QString format;
    };
    for (const Case &c : {Case{0, QStringLiteral("MM/dd/yyyy")}, Case{1, QStringLiteral("MM/yyyy")},
                          Case{2, QStringLiteral("yyyy")}, Case{3, QStringLiteral("yyyy-MM")}}) {
        modStart::ServerDate = {};
        QString shownFormat;
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmReportDate"), [&](QDialog &form) {
            auto &dialog = static_cast<frmReportDate &>(form);
            EXPECT_FALSE(dialog.answer()) << "loading empties the answer";
            shownFormat = dialog.dtpDate->displayFormat();
            dialog.cmdOption[0]->click();
        });
        const std::optional<ReportPeriod> answer = frmReportDate::ask(c.mode);
        EXPECT_EQ(shownFormat, c.format);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->from, QStringLiteral("02/29/2024")) << "a month or year still answers the whole date";
        EXPECT_EQ(answer->to, QStringLiteral("02/29/2024"));
        EXPECT_EQ(modStart::ServerDate.date(), QDate(2024, 2, 29)) << "the dialog read the server's clock";
    }
}

TEST_F(ReportDateTest, OneDateDialogCancelledOrClosedAnswersNothing)
{
    for (bool useCancel : {true, false}) {
        frmReportDate dialog;
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmReportDate"), [&](QDialog &) {
            dialog.dtpDate->setDate(QDate(2023, 7, 4));
            if (useCancel)
                dialog.cmdOption[1]->click();
        });
        ui::showModal(dialog);
        EXPECT_FALSE(dialog.answer());
    }
}

TEST_F(ReportDateTest, PeriodDialogRefusesAStartAfterTheEndAndKeepsAskingUntilCorrected)
{
    modStart::ServerDate = QDateTime(QDate(2024, 3, 10), QTime(9, 15));
    frmReport dialog;
    dialog.setCaption(QStringLiteral("Enter Report Date for Income Report"));
    EXPECT_EQ(dialog.dtpTo->maximumDate(), QDate(2024, 3, 10)) << "no date after the server date last read";
    EXPECT_EQ(dialog.dtpFrom->minimumDate(), QDate(1998, 1, 1));

    ui::DialogScript script;
    script.onModal(QStringLiteral("frmReport"), [&](QDialog &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Enter Report Date for Income Report"));
        dialog.dtpFrom->setDate(QDate(2024, 3, 5));
        dialog.dtpTo->setDate(QDate(2024, 3, 4));
        dialog.cmdOption[0]->click();
        EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
        EXPECT_FALSE(dialog.answer());
        dialog.dtpTo->setDate(QDate(2024, 3, 5));
        dialog.cmdOption[0]->click();
    });
    script.answer(ui::vbOK);
    ui::showModal(dialog);
    ASSERT_EQ(script.messages(), QStringList{QStringLiteral("Invalid dates.")});
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Notification"));
    EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
    ASSERT_TRUE(dialog.answer());
    EXPECT_EQ(dialog.answer()->from, QStringLiteral("03/05/2024")) << "start and end on the same day";
    EXPECT_EQ(dialog.answer()->to, QStringLiteral("03/05/2024"));
}

TEST_F(ReportDateTest, PeriodDialogOffersTheServerDateAndClosesWithoutAnAnswer)
{
    modStart::ServerDate = QDateTime(QDate(2024, 3, 10), QTime(23, 59));
    frmReport dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ENTER Report Date"));
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmReport"), [&](QDialog &) {
        EXPECT_EQ(dialog.dtpFrom->date(), QDate(2024, 3, 10));
        EXPECT_EQ(dialog.dtpTo->date(), QDate(2024, 3, 10));
        dialog.cmdOption[1]->click();
    });
    ui::showModal(dialog);
    EXPECT_FALSE(dialog.answer());
}

TEST_F(ReportDateTest, DefaultInstancesStartAfreshAtEveryUse)
{
    // The report menus reach both dialogs by name. A second use must not
    // hand back the first answer when the nurse closes the window, and the
    // period dialog must offer the server date as now last read.
    modStart::ServerDate = QDateTime(QDate(2024, 3, 10), QTime(8, 0));
    {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmReport"), [](QDialog &) {
            auto &dialog = ui::form<frmReport>();
            dialog.dtpFrom->setDate(QDate(2024, 3, 1));
            dialog.cmdOption[0]->click();
        });
        const std::optional<ReportPeriod> first = frmReport::ask(QStringLiteral("Enter Report Date for Income Report"));
        ASSERT_TRUE(first);
        ASSERT_EQ(first->from, QStringLiteral("03/01/2024"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    modStart::ServerDate = QDateTime(QDate(2024, 3, 11), QTime(0, 5));
    ui::form<frmReport>().setCaption(QStringLiteral("Enter Report Date for Room Transfer"));
    EXPECT_EQ(ui::form<frmReport>().dtpTo->maximumDate(), QDate(2024, 3, 11));
    EXPECT_EQ(ui::form<frmReport>().dtpFrom->date(), QDate(2024, 3, 11));
    {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmReport")); // closed by its window
        EXPECT_FALSE(frmReport::ask(QStringLiteral("Enter Report Date for Room Transfer")));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (bool pressOk : {true, false}) {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmReportDate"), [pressOk](QDialog &) {
            if (pressOk)
                ui::form<frmReportDate>().cmdOption[0]->click();
        });
        EXPECT_EQ(frmReportDate::ask(1).has_value(), pressOk);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ui::unload<frmReport>();
    ui::unload<frmReportDate>();
}
