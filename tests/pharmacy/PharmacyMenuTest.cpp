/*
 * Exercises the pharmacy menu dialog by scripting what a user would do in it. A test hands menu()
 * a revenue code and an action; menu() registers the action for the modal dialog, fills the form,
 * shows it, and reports whether the form was still loaded once the action ended. That answer tells
 * a choice that closes the menu from one that leaves it up. The tests share settings in modStart,
 * so flags and components have to be in place before the menu is shown, and what would disturb a
 * later test is put back.
 */
#include "pharmacy/PharmacyFixture.h"
#include "components/Patient.h"

#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy/frmRequestReprint.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "returns/frmReturn.h"

#include <QLabel>
#include <QLayout>

namespace {

class PharmacyMenuTest : public PharmacyTest
{
protected:
    /// Shows the menu of `revenue`, lets `act` work on it; answers whether it
    /// is still open afterwards.
    bool menu(const QString &revenue, const std::function<void(frmPharmacyRequest &)> &act,
              std::function<bool(const QString &)> openEntry = {})
    {
        // Stays false if the scripted action does not run, so a menu that was not shown reads as
        // closed.
        bool open = false;
        // Registered before showModal because that call blocks until the dialog ends; the captured
        // locals are still alive while it runs.
        script.onModal(QStringLiteral("frmPharmacyRequest"), [&](QDialog &form) {
            act(static_cast<frmPharmacyRequest &>(form));
            // Read here, inside the modal run, because the unload below removes the form whatever
            // the action did.
            open = ui::isLoaded<frmPharmacyRequest>();
        });
        frmPharmacyRequest &form = ui::form<frmPharmacyRequest>();
        form.IdNum = kIdNum;
        form.HospNum = kHospNum;
        form.Patient = patient();
        form.SetRevenue(revenue);
        form.OpenRequestEntry = std::move(openEntry);
        ui::showModal(form);
        // Tests call menu() several times, and each call should begin with a newly loaded form.
        ui::unload<frmPharmacyRequest>();
        return open;
    }

    /// The buttons in sight, top to bottom, by index.
    static QList<int> shownButtons(frmPharmacyRequest &form)
    {
        // Filled in layout order, not index order: {1, 3, 4, 2} means button 2 stands last.
        QList<int> shown;
        for (int i = 0; i < form.layout()->count(); ++i) {
            QWidget *widget = form.layout()->itemAt(i)->widget();
            for (int index = 0; index < 6; ++index) {
                if (widget == form.cmdRequest[index] && !widget->isHidden())
                    shown << index;
            }
        }
        return shown;
    }
};

TEST_F(PharmacyMenuTest, ButtonsArePlacedAndEnabledByTheSettings)
{
    struct Case
    {
        const char *revenue;
        bool printed, returns, takeHome, noSupplyReturns;
        QString title;
        QList<int> shown;
        bool returnsOn, takeHomeOn;
    };
    // The last two rows show what overrides a setting: supplies get no take-home button although
    // takeHome is true, and noSupplyReturns disables returns although returns is true.
    const Case cases[] = {
        {"PH", false, false, false, false, "Pharmacy Menu", {1, 3, 4, 2}, false, false},
        {"PH", true, true, true, false, "Pharmacy Menu", {1, 3, 4, 5, 2}, true, true},
        {"CS", false, true, true, false, "Supplies Menu", {1, 3, 2}, true, false},
        {"CS", true, true, false, true, "Supplies Menu", {1, 3, 5, 2}, false, false},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message, since the checks below are the same for each row.
        SCOPED_TRACE(std::string(c.revenue) + (c.printed ? " printed" : ""));
        modStart::PrintPHCSRequest = c.printed;
        modStart::IsAllowPostReturnMedicinesInNurseStations = c.returns;
        modStart::TakeHomeMeds = c.takeHome;
        setting(QStringLiteral("NurseDisableReturnCS"), c.noSupplyReturns);
        EXPECT_TRUE(menu(QLatin1String(c.revenue), [&](frmPharmacyRequest &form) {
            EXPECT_EQ(form.lblPharmacy->text(), c.title);
            EXPECT_EQ(shownButtons(form), c.shown);
            EXPECT_TRUE(form.cmdRequest[0]->isHidden());
            EXPECT_FALSE(form.cmdRequest[0]->isEnabled());
            EXPECT_EQ(form.cmdRequest[3]->isEnabled(), c.returnsOn);
            EXPECT_EQ(form.cmdRequest[4]->isEnabled(), c.takeHomeOn);
            EXPECT_EQ(form.cmdRequest[3]->text(), QLatin1String(c.revenue) == QLatin1String("PH")
                                                      ? QStringLiteral("Post Returned Medicines")
                                                      : QStringLiteral("Post Returned Supplies"));
        }));
    }
    // The last row leaves this flag true, and it outlives the test.
    modStart::PrintPHCSRequest = false;
}

TEST_F(PharmacyMenuTest, RequestEntryClosesTheMenuOnlyWhenAnEntryWasShown)
{
    QStringList asked;
    // Builds an entry opener that records the revenue it was asked for and gives back the chosen
    // result.
    const auto opener = [&asked](bool shown) {
        return [&asked, shown](const QString &revenue) {
            asked << revenue;
            return shown;
        };
    };
    EXPECT_TRUE(menu(QStringLiteral("PH"), [](frmPharmacyRequest &form) { form.cmdRequest[1]->click(); }, opener(false)));
    EXPECT_FALSE(menu(QStringLiteral("PH"), [](frmPharmacyRequest &form) { form.cmdRequest[1]->click(); }, opener(true)));
    // The supplies menu closes whatever central supply's entry point decided.
    EXPECT_FALSE(menu(QStringLiteral("CS"), [](frmPharmacyRequest &form) { form.cmdRequest[1]->click(); }, opener(false)));
    // The supplies click did reach the opener, so that menu closed despite the false it got back.
    EXPECT_EQ(asked, (QStringList{"PH", "PH", "CS"}));

    // A failure is told and the menu stays for another choice.
    EXPECT_TRUE(menu(QStringLiteral("PH"),
                     [this](frmPharmacyRequest &form) {
                         // Queued before the click, because the message box appears while the
                         // click is still being handled.
                         script.answer(ui::vbOK);
                         form.cmdRequest[1]->click();
                     },
                     [](const QString &) -> bool { throw db::DbError(QStringLiteral("The server went away.")); }));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QLatin1String("The server went away."))) << script.messages()[0].toStdString();
}

TEST_F(PharmacyMenuTest, ReprintOpensOnTheMenusDepartmentAndPatient)
{
    modStart::PrintPHCSRequest = true;
    for (const char *revenue : {"PH", "CS"}) {
        SCOPED_TRACE(revenue);
        QString given;
        EXPECT_FALSE(menu(QLatin1String(revenue), [&](frmPharmacyRequest &form) {
            // Nested in the menu's own action, since the reprint dialog opens during the click
            // below.
            script.onModal(QStringLiteral("frmRequestReprint"), [&given](QDialog &dialog) {
                auto &reprint = static_cast<frmRequestReprint &>(dialog);
                given = reprint.RevenueID + u'|' + reprint.Patient.IdNum;
            });
            form.cmdRequest[5]->click();
        }));
        EXPECT_EQ(given, QLatin1String(revenue) + u'|' + kIdNum);
    }
    modStart::PrintPHCSRequest = false;
}


TEST_F(PharmacyMenuTest, PostReturnsOpensTheReturnFormOfTheMenusItemsForThePatientAndCloses)
{
    modStart::IsAllowPostReturnMedicinesInNurseStations = true;
    // The return form reads the patient's header and its next credit memo
    // through the patient and drug components as it loads.
    modStart::PatientObject = std::make_shared<Patient>();
    modStart::PatientObject->InitConnect(db.connection());
    modStart::Drug = std::make_shared<clsDrug>();
    modStart::Drug->InitConnect(db.connection());
    for (const auto &[revenue, supplies] : {std::pair{"PH", false}, std::pair{"CS", true}}) {
        SCOPED_TRACE(revenue);
        QString given;
        EXPECT_FALSE(menu(QLatin1String(revenue), [&](frmPharmacyRequest &form) {
            script.onModal(QStringLiteral("frmReturn"), [&given](QDialog &dialog) {
                auto &returns = static_cast<frmReturn &>(dialog);
                given = returns.PatientID + u'|' + (returns.isCSRMode ? u'S' : u'M') + u'|' +
                        QString::number(returns.ReturnOrAdjustment);
            });
            // A failed ASSERT leaves just this lambda; `given` then stays empty and the comparison
            // below fails too.
            ASSERT_TRUE(form.cmdRequest[3]->isEnabled());
            form.cmdRequest[3]->click();
        }));
        // S or M is the supplies mode, and 1 is the form's ReturnOrAdjustment, so medicines give
        // the patient's number followed by |M|1.
        EXPECT_EQ(given, kIdNum + (supplies ? QStringLiteral("|S|1") : QStringLiteral("|M|1")));
    }
    modStart::IsAllowPostReturnMedicinesInNurseStations = false;
    // Both components were connected to this test's database, so they are let go with it.
    modStart::PatientObject.reset();
    modStart::Drug.reset();
}

} // namespace
