// "Enter Requesting Doctor": the attending doctor offered, codes checked
// through the doctor list, a doctor outside the list as code "0" with a
// typed name, and OK only with both.

#include "support/AppFixture.h"

#include "components/clsCodeSearch.h"
#include "platform/db/Batch.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartPatient.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

namespace {

// Drives the requesting-doctor dialog through scripted key presses and clicks, then checks the
// doctor it hands back, the messages it raised and the database trips it took to open. The fixture
// sets global state that the dialog depends on, namely the code search, the attending doctor's
// code and the setup parameters, and clears it afterwards. Since the dialog is modal, a test must
// queue its handlers and box answers before calling ask(), and those handlers run while ask() is
// still waiting. One table of cases runs twice, with the offered doctor looked up by the dialog
// and with that look-up done ahead in a batch.
class RequestingDoctorTest : public testsupport::AppTest
{
protected:
    // The demo rows are asked for because the cases expect real entries of the doctor list, such
    // as D0110 and D0102. The code search works on this test's own connection.
    RequestingDoctorTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        modStart::AttendingDoctorCode = QStringLiteral("D0110");
    }

    // These globals outlive a test, so they are put back here. The body runs before the base class
    // is destroyed, so the code search is released while the connection it was given still exists.
    ~RequestingDoctorTest() override
    {
        ui::Forms::unloadAll();
        modStart::CodeSearch.reset();
        modStart::resetGlobalsForTests();
    }

    // Deleting first leaves a single row for the field however often the cases switch it. The
    // parameters are loaded again so that the new value replaces the one read before.
    void noDefault(bool on)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'NoDefaultRequestingDR'"));
        db.exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) "
                               "VALUES ('NoDefaultRequestingDR', ?, '1')"),
                {on ? QStringLiteral("1") : QStringLiteral("0")});
        modStart::Parameters().LoadParameters();
    }

    // The control array holds the name at index 0 and the code at index 1.
    static QLineEdit &code(frmRequestingDoctor &form) { return *form.txtRequestingDoctor[1]; }
    static QLineEdit &name(frmRequestingDoctor &form) { return *form.txtRequestingDoctor[0]; }

    ui::DialogScript script;
};

TEST_F(RequestingDoctorTest, WhatTheDialogHandsBack)
{
    struct Case
    {
        const char *name;
        bool noDefault;
        const char *offeredCode;
        const char *offeredName;
        std::function<void(frmRequestingDoctor &)> nurse;
        int boxes; // message boxes the nurse meets, each answered OK
        // An empty code means the dialog is expected to hand back no doctor at all, rather than a
        // doctor with blank fields.
        const char *code;
        const char *doctor;
        QStringList messages;
    };
    // Types the code as key presses and ends with Enter, which must move the focus to OK without
    // closing the dialog. In the case below, "d0102" typed in lower case comes back as "D0102".
    const auto typeCode = [](const char *text) {
        return [text](frmRequestingDoctor &form) {
            code(form).clear();
            code(form).setFocus();
            QTest::keyClicks(&code(form), QLatin1String(text));
            QTest::keyClick(&code(form), Qt::Key_Return);
            // The doctor found, the next Enter confirms him.
            EXPECT_EQ(form.focusWidget(), form.cmdOK);
        };
    };
    const Case cases[] = {
        {"the attending doctor, confirmed", false, "D0110", "JESSOP, ROBERT", {}, 0, "D0110", "JESSOP, ROBERT", {}},
        {"another doctor by code and Enter", false, "D0110", "JESSOP, ROBERT", typeCode("d0102"), 0, "D0102",
         "BRANDT, OLIVER", {}},
        {"none offered where the hospital wants it typed", true, "", "", {}, 1, "", "",
         {"Please provide requesting doctor."}},
        {"a code that is no doctor's", false, "D0110", "JESSOP, ROBERT",
         [this](frmRequestingDoctor &form) {
             code(form).setFocus();
             code(form).selectAll();
             QTest::keyClicks(&code(form), QStringLiteral("XX99"));
             // The search and both answers are queued before the click, because the click opens
             // the search at once. The first answer meets the unknown code message, the second the
             // refusal when OK is clicked afterwards with no doctor.
             script.onModal(QStringLiteral("frmCodeSearch")); // the doctor search offers nothing to choose
             script.answer(ui::vbOK);
             script.answer(ui::vbOK);
             form.cmdReqDoc->click();
         },
         0, "", "", {"Doctor code does not exist.", "Please provide requesting doctor."}},
        {"a doctor outside the list", false, "D0110", "JESSOP, ROBERT",
         [](frmRequestingDoctor &form) {
             code(form).setFocus();
             code(form).selectAll();
             QTest::keyClicks(&code(form), QStringLiteral("0"));
             EXPECT_EQ(name(form).text(), QString()) << "a code typed anew drops the name";
             QTest::keyClick(&code(form), Qt::Key_Return);
             EXPECT_TRUE(name(form).isEnabled());
             // The name comes back in capitals and without its apostrophe, so "dr. o'hara" is
             // expected as "DR. OHARA".
             QTest::keyClicks(&name(form), QStringLiteral("dr. o'hara"));
         },
         1, "0", "DR. OHARA", {"Please provide the name of the requesting doctor."}},
    };
    // Each case as the dialog looks the offered doctor up itself, and as a
    // save asks that look-up ahead with its checks: the same dialog, opened
    // without a trip of its own.
    for (const bool ahead : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (ahead ? ", looked up ahead" : ""));
            noDefault(c.noDefault);
            // The script serves every pass of both loops, so messages from the previous case would
            // otherwise be compared with this one's.
            script.clearShown();
            std::optional<OfferedDoctor> offer;
            if (ahead) {
                db::Batch checks(db.connection());
                const QString offered = frmRequestingDoctor::AskOfferedDoctor(checks);
                EXPECT_EQ(offered, QLatin1String(c.offeredCode));
                // With no doctor to offer, nothing may be added to the batch. The offer then stays
                // unset and the dialog is opened by the plain ask().
                EXPECT_EQ(checks.isEmpty(), offered.isEmpty());
                // The look-up is the batch's sole query here, so its rows are result 0.
                if (!offered.isEmpty())
                    offer = OfferedDoctor{offered, checks.runResults().value(0)};
            }
            // Counted after the batch has run, so that the trip made ahead is not charged to the
            // dialog.
            const quint64 before = db.connection().roundTrips();
            quint64 openingTrips = 0;
            script.onModal(QStringLiteral("frmRequestingDoctor"), [&](QDialog &dialog) {
                // Read before the form is touched, since look-ups caused by typing would add to
                // the count.
                openingTrips = db.connection().roundTrips() - before;
                auto &form = static_cast<frmRequestingDoctor &>(dialog);
                EXPECT_EQ(code(form).text(), QLatin1String(c.offeredCode));
                EXPECT_EQ(name(form).text(), QLatin1String(c.offeredName));
                EXPECT_FALSE(name(form).isEnabled());
                // Answers are queued before the nurse's steps, which may raise the boxes. The
                // unknown code case has 0 here because it queues its own two.
                for (int i = 0; i < c.boxes; ++i)
                    script.answer(ui::vbOK);
                if (c.nurse)
                    c.nurse(form);
                form.cmdOK->click();
            });
            const std::optional<DoctorFound> doctor = offer ? frmRequestingDoctor::ask(*offer) : frmRequestingDoctor::ask();
            EXPECT_EQ(doctor.has_value(), *c.code != '\0');
            EXPECT_EQ(doctor.value_or(DoctorFound{}).code, QLatin1String(c.code));
            EXPECT_EQ(doctor.value_or(DoctorFound{}).name, QLatin1String(c.doctor));
            EXPECT_EQ(script.messages(), c.messages);
            // One trip is allowed only when the dialog must look up an offered code itself. D0110
            // costs 1 on the first pass and 0 when looked up ahead, while the case with no default
            // costs 0 both times.
            EXPECT_EQ(openingTrips, ahead || !*c.offeredCode ? 0u : 1u);
        }
    }
}

// The attending code is checked during loading, so the search and the message come without any key
// pressed. The name stays empty, and a dialog left unconfirmed hands back nothing.
TEST_F(RequestingDoctorTest, AnAttendingCodeTheListLacksIsReportedAsTheDialogOpens)
{
    modStart::AttendingDoctorCode = QStringLiteral("ZZ01");
    noDefault(false);
    script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &dialog) {
        auto &form = static_cast<frmRequestingDoctor &>(dialog);
        EXPECT_EQ(name(form).text(), QString());
    });
    // As it loads: the doctor search finds nothing to choose.
    script.onModal(QStringLiteral("frmCodeSearch"));
    script.answer(ui::vbOK);
    EXPECT_FALSE(frmRequestingDoctor::ask().has_value());
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Doctor code does not exist.")});
}

TEST_F(RequestingDoctorTest, EnterConfirmsTheDoctorShown)
{
    struct Case
    {
        const char *name;
        const char *typed; // a code typed and entered first, or ""
        const char *code;
        const char *doctor;
    };
    const Case cases[] = {
        {"the attending doctor offered", "", "D0110", "JESSOP, ROBERT"},
        {"another doctor found by his code", "d0102", "D0102", "BRANDT, OLIVER"},
    };
    noDefault(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.onModal(QStringLiteral("frmRequestingDoctor"), [&](QDialog &dialog) {
            auto &form = static_cast<frmRequestingDoctor &>(dialog);
            form.activateWindow();
            // QApplication::focusWidget() gives a widget only while one of the application's
            // windows is active, so the key presses below depend on this wait.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            if (*c.typed) {
                code(form).setFocus();
                code(form).selectAll();
                QTest::keyClicks(&code(form), QLatin1String(c.typed));
                QTest::keyClick(&code(form), Qt::Key_Return);
                EXPECT_TRUE(form.isVisible()) << "the Enter that finds the doctor does not confirm him";
            }
            ASSERT_EQ(QApplication::focusWidget(), form.cmdOK);
            // Enter goes to whichever widget holds the focus, as from a real keyboard, instead of
            // clicking OK directly. For "d0102" this is the second Enter: the first finds the
            // doctor, this one closes the dialog.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(form.isVisible());
        });
        const std::optional<DoctorFound> doctor = frmRequestingDoctor::ask();
        ASSERT_TRUE(doctor.has_value());
        EXPECT_EQ(doctor->code, QLatin1String(c.code));
        EXPECT_EQ(doctor->name, QLatin1String(c.doctor));
        EXPECT_TRUE(script.messages().isEmpty());
    }
}

} // namespace
