// The station's doctors' orders and the nurse's compliance note on each:
// the list, the dialog's states, who may change a note, and the save.

#include "records/RecordsFixture.h"

#include "components/clscurrentuser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "records/frmDocCompliance.h"
#include "records/frmDocOrders.h"
#include "startup/modStartUser.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

const QString kSure = QStringLiteral("Please verify that the text entered are true and correct. \n\r"
                                     "Do you want to proceed in saving these text?");
const QString kNotSaved = QStringLiteral("Charges were not saved. \r\nAre you sure you want to save these text?");
const QString kSaved = QStringLiteral("Nurse Notes Successfuly Saved!");
const QString kLeave = QStringLiteral("Are you sure you want to leave Doc Orders?");

class DocOrdersTest : public RecordsTest
{
protected:
    DocOrdersTest()
    {
        EXPECT_TRUE(logIn(QStringLiteral("10457"), QStringLiteral("735140")));
    }
    ~DocOrdersTest() override { modStart::SetCurrentUser(nullptr); }

    /// DRUMMOND's order of tamsulosin, which no nurse has answered.
    static inline const QString kOpenOrder = QStringLiteral("9");
    /// DRUMMOND's admission order, carried out by nurse 10231.
    static inline const QString kAnsweredOrder = QStringLiteral("8");

    QVariantList order(const QString &transNum)
    {
        const db::Recordset row = db.rows(QStringLiteral("DOCTORS..DOC_ORDERS"), QStringLiteral("TransNum = ?"), {transNum});
        return {row.field(QStringLiteral("NurseNote")), row.field(QStringLiteral("NurseID"))};
    }

    /// The compliance dialog of the order, as the order list opens it; `steps`
    /// act as the nurse.
    void openCompliance(const QString &transNum, const std::function<void(frmDocCompliance &)> &steps)
    {
        script.onModal(QStringLiteral("frmDocCompliance"),
                       [&](QDialog &dialog) { steps(static_cast<frmDocCompliance &>(dialog)); });
        frmDocCompliance &compliance = ui::form<frmDocCompliance>();
        compliance.TransNum = transNum;
        compliance.NurseID = QStringLiteral("10457"); // whatever the list says
        ui::showModal(compliance);
        ui::unload<frmDocCompliance>();
    }
};

TEST_F(DocOrdersTest, TheListShowsTheWardsUnansweredOrdersAndHandsOverTheChosenOne)
{
    script.onModal(QStringLiteral("frmDocOrders"), [this](QDialog &dialog) {
        auto &list = static_cast<frmDocOrders &>(dialog);
        const ui::FlexGrid &grid = *list.MSHOrderList;
        // Four of ZIMMER's orders and one of DRUMMOND's, oldest first; the
        // answered ones are not listed.
        ASSERT_EQ(grid.Rows(), 6);
        EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("ZIMMER, OTTO KARL"));
        EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("CEFTRIAXONE 2 G IV ONCE A DAY; ANST"));
        EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("DR. BRANDT, OLIVER"));
        EXPECT_EQ(grid.TextMatrix(4, 1), QStringLiteral("2610439"));
        EXPECT_EQ(grid.TextMatrix(4, 5), QStringLiteral("409"));
        EXPECT_EQ(grid.TextMatrix(4, 7), kOpenOrder);
        EXPECT_EQ(grid.TextMatrix(5, 4), QStringLiteral("FOR DEBRIDEMENT RIGHT FOOT UNDER SPINAL ANESTHESIA; SECURE CONSENT"));

        list.MSHOrderList->setRow(4);
        list.MSHOrderList_Click();
        EXPECT_EQ(list.Text1->text(), kOpenOrder);
        // The dialog gets the order as it was read, whatever a cell shows.
        list.MSHOrderList->setTextMatrix(4, 3, QStringLiteral("SOMEONE ELSE"));
        script.onModal(QStringLiteral("frmDocCompliance"), [](QDialog &form) {
            auto &compliance = static_cast<frmDocCompliance &>(form);
            EXPECT_EQ(compliance.txtPatientName->text(), QStringLiteral("DRUMMOND, ALASTAIR IAN"));
            EXPECT_EQ(compliance.txtAdmNum->text(), QStringLiteral("2610439"));
            EXPECT_EQ(compliance.txtHospNum->text(), QStringLiteral("00334801"));
            EXPECT_EQ(compliance.txtRoom->text(), QStringLiteral("409"));
            EXPECT_EQ(compliance.txtDoctor->text(), QStringLiteral("DR. JESSOP, ROBERT"));
            EXPECT_EQ(compliance.txtTransnum->text(), kOpenOrder);
            EXPECT_EQ(compliance.txtDocOrder->toPlainText(), QStringLiteral("TAMSULOSIN 400 MCG TAB ONCE A DAY AT BEDTIME"));
        });
        list.MSHOrderList_DblClick();
    });
    ui::showModal(ui::form<frmDocOrders>());
    ui::unload<frmDocOrders>();

    // A ward without orders: a double-click opens nothing.
    modStart::StationID = QStringLiteral("3MW");
    script.onModal(QStringLiteral("frmDocOrders"), [](QDialog &dialog) {
        auto &list = static_cast<frmDocOrders &>(dialog);
        EXPECT_EQ(list.MSHOrderList->Rows(), 2);
        list.MSHOrderList_DblClick();
    });
    ui::showModal(ui::form<frmDocOrders>());
}

TEST_F(DocOrdersTest, ANoteIsReadOnlyUntilItsOwnNurseAtTheKeyboardEditsIt)
{
    // A note of the logged-in nurse beside one of another nurse.
    db.exec(QStringLiteral("UPDATE DOCTORS..DOC_ORDERS SET NurseNote = 'GIVEN AT 9 PM', NurseID = '10457' WHERE TransNum = 3"));
    struct Case
    {
        const char *name;
        QString transNum;
        QString note;                         // shown at load
        bool boxOpen, saveOn, editOn;         // at load
        QStringList editMessages;             // Edit pressed
        bool boxOpenAfterEdit, saveOnAfterEdit;
    };
    const QList<Case> cases{
        {"no note", kOpenOrder, {}, true, true, false, {}, true, true},
        {"a note of mine", QStringLiteral("3"), "GIVEN AT 9 PM", false, false, true, {}, true, true},
        {"a note of another nurse", kAnsweredOrder, "CARRIED OUT", false, false, true,
         {"Only User '10231' can edit this text"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        openCompliance(c.transNum, [&](frmDocCompliance &form) {
            EXPECT_EQ(form.txtNurseCompliance->toPlainText(), c.note);
            EXPECT_EQ(form.txtNurseCompliance->isEnabled(), c.boxOpen);
            EXPECT_EQ(form.cmdInput[1]->isEnabled(), c.saveOn);
            EXPECT_EQ(form.cmdInput[2]->isEnabled(), c.editOn);
            if (c.editOn) {
                for (int i = 0; i < c.editMessages.size(); ++i)
                    script.answer(ui::vbOK);
                form.cmdInput[2]->click();
                EXPECT_EQ(script.messages(), c.editMessages);
                EXPECT_EQ(form.txtNurseCompliance->isEnabled(), c.boxOpenAfterEdit);
                EXPECT_EQ(form.cmdInput[1]->isEnabled(), c.saveOnAfterEdit);
            }
            script.answer(ui::vbYes);
            form.cmdInput[0]->click(); // "Are you sure you want to leave Doc Orders?"
        });
    }
}

TEST_F(DocOrdersTest, SaveAsksValidatesAndWritesTheNoteWithItsNurse)
{
    // A blank note is refused before anything is asked.
    openCompliance(kOpenOrder, [this](frmDocCompliance &form) {
        form.txtNurseCompliance->setPlainText(QStringLiteral("   "));
        script.answer(ui::vbOK);
        form.cmdInput[1]->click();
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Can't save blank data. Please enter nurse compliance first")});
        EXPECT_EQ(script.shown().last().icon, ui::vbExclamation);
        // The window's X over a typed note asks, in the dialog's words.
        script.answer(ui::vbYes);
        form.close();
    });
    EXPECT_EQ(validations(), 0);

    // The validation abandoned once, then given: the note goes in with its
    // apostrophe as a grave accent, under the validated nurse.
    script.clearShown();
    using Answer = testsupport::Signature::Answer;
    signature.emplace({Answer{}, Answer{modUserChecks::Signer{QStringLiteral("10457"), {}, {}}}});
    openCompliance(kOpenOrder, [this](frmDocCompliance &form) {
        form.txtNurseCompliance->setPlainText(QStringLiteral("GIVEN AT 9 PM, PATIENT'S OWN SUPPLY"));
        script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
        form.cmdInput[1]->click();
    });
    EXPECT_EQ(script.messages(), (QStringList{kSure, kNotSaved, kSaved}));
    EXPECT_EQ(validations(), 2);
    EXPECT_EQ(order(kOpenOrder), (QVariantList{QStringLiteral("GIVEN AT 9 PM, PATIENT`S OWN SUPPLY"), QStringLiteral("10457")}));

    // Abandoned and not tried again: nothing is written, the dialog stays.
    script.clearShown();
    signAs({});
    db.exec(QStringLiteral("UPDATE DOCTORS..DOC_ORDERS SET NurseNote = NULL, NurseID = NULL WHERE TransNum = 4"));
    openCompliance(QStringLiteral("4"), [this](frmDocCompliance &form) {
        form.txtNurseCompliance->setPlainText(QStringLiteral("CBG 180 MG/DL"));
        script.answer(ui::vbYes).answer(ui::vbNo);
        form.cmdInput[1]->click();
        EXPECT_TRUE(form.cmdInput[1]->isEnabled());
        script.answer(ui::vbYes);
        form.close();
    });
    EXPECT_EQ(script.messages(), (QStringList{kSure, kNotSaved, kLeave}));
    const QVariantList untouched = order(QStringLiteral("4"));
    EXPECT_TRUE(untouched[0].isNull() && untouched[1].isNull());
}

TEST_F(DocOrdersTest, AnEditedNoteIsSavedOnlyByItsOwnNurse)
{
    // Nurse 10457 opens her own note for editing, but nurse 10231 signs the
    // save: the note stays 10457's.
    db.exec(QStringLiteral("UPDATE DOCTORS..DOC_ORDERS SET NurseNote = 'GIVEN AT 9 PM', NurseID = '10457' WHERE TransNum = 3"));
    signAs(QStringLiteral("10231"));
    openCompliance(QStringLiteral("3"), [this](frmDocCompliance &form) {
        form.cmdInput[2]->click();
        form.txtNurseCompliance->setPlainText(QStringLiteral("NOT GIVEN"));
        script.answer(ui::vbYes).answer(ui::vbOK);
        form.cmdInput[1]->click();
        script.answer(ui::vbYes);
        form.close();
    });
    EXPECT_EQ(script.messages(), (QStringList{kSure, QStringLiteral("Only User '10457' can edit this text"), kLeave}));
    EXPECT_EQ(order(QStringLiteral("3")), (QVariantList{QStringLiteral("GIVEN AT 9 PM"), QStringLiteral("10457")}));

    // Signed by herself, the change goes in.
    script.clearShown();
    signAs(QStringLiteral("10457"));
    openCompliance(QStringLiteral("3"), [this](frmDocCompliance &form) {
        form.cmdInput[2]->click();
        form.txtNurseCompliance->setPlainText(QStringLiteral("GIVEN AT 10 PM"));
        script.answer(ui::vbYes).answer(ui::vbOK);
        form.cmdInput[1]->click();
    });
    EXPECT_EQ(script.messages(), (QStringList{kSure, kSaved}));
    EXPECT_EQ(order(QStringLiteral("3")), (QVariantList{QStringLiteral("GIVEN AT 10 PM"), QStringLiteral("10457")}));
}

} // namespace
