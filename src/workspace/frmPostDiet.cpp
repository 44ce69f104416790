#include "workspace/frmPostDiet.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "lookups/frmSearch.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using ui::keyEnter;

// Diet remarks are kept with a backquote in place of each single quote, as
// the dietary department's programs store and print them.
QString withBackquotes(const QString &text)
{
    return QString(text).replace(u'\'', u'`');
}

} // namespace

frmPostDiet::frmPostDiet(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPostDiet"));
    setWindowTitle(QStringLiteral("Post New Diet"));

    txtOldDiet = ui::make<QLineEdit>(this, "txtOldDiet");
    txtOldDiet->setReadOnly(true);
    txtNewDiet = ui::make<QLineEdit>(this, "txtNewDiet");
    cmdSearchDiet = ui::make<QPushButton>(this, "cmdSearchDiet", QStringLiteral("..."));
    cmdSearchDiet->setToolTip(QStringLiteral("Search Diet"));
    txtDietCode = ui::make<QLineEdit>(this, "txtDietCode");
    txtDietCode->hide();
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    cmdAddRemarks = ui::make<QPushButton>(this, "cmdAddRemarks", QStringLiteral("Add Remarks"));
    chkExtraMeal = ui::make<QCheckBox>(this, "chkExtraMeal", QStringLiteral("Extra Meal"));
    chkCounsel = ui::make<QCheckBox>(this, "chkCounsel", QStringLiteral("For Counselling"));

    fraDefaultTime = ui::make<QFrame>(this, "fraDefaultTime");
    fraMealTime2 = ui::make<QFrame>(this, "fraMealTime2");
    fraMealTime2->hide();
    // The captions keep the blanks that line the times up under each other.
    const std::pair<int, const char *> legends[] = {
        {0, "LEGEND:"},
        {1, "Breakfast - 4 AM (2:01 - 3:59)"},
        {2, "Lunch      - 9 AM (4:01 - 8:59)"},
        {3, "Dinner      - 2 PM (9:01 - 1:59)"},
        {4, "Dinner      - 2 PM"},
        {5, "Lunch      - 9 AM"},
        {6, "Breakfast - 5 AM"},
    };
    for (const auto &[index, caption] : legends) {
        QLabel *label = ui::make<QLabel>(this, QStringLiteral("lblLegend(%1)").arg(index), QLatin1String(caption));
        if (index <= 3)
            label->hide();
        lblLegend.insert(index, label);
    }
    Command1.insert(0, ui::make<QPushButton>(this, "Command1(0)", QStringLiteral("&Save")));
    Command1.insert(1, ui::make<QPushButton>(this, "Command1(1)", QStringLiteral("&Close")));

    using namespace ui::layout;
    Column {
        Fields { "Old Diet", txtOldDiet, br,
                 "New Diet", Row { grow(txtNewDiet), cmdSearchDiet, txtDietCode } },
        Row { "Remarks", st, cmdAddRemarks },
        grow(txtRemarks),
        Row { chkExtraMeal, chkCounsel, st },
        lblLegend[0],
        Group(fraDefaultTime, Column { lblLegend[1], lblLegend[2], lblLegend[3] }),
        Group(fraMealTime2, Column { lblLegend[6], lblLegend[5], lblLegend[4] }),
        Row { st, Command1[0], Command1[1] },
    }.attachTo(this);

    // Typed text goes into the diet order's remarks and the station log,
    // where a quote would end the text for the dietary department's programs.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(ui::KeyHook::on(txtNewDiet), &ui::KeyHook::KeyPress, this, &frmPostDiet::txtNewDiet_KeyPress);

    ui::connect(this, &ui::Form::Load, this, &frmPostDiet::Form_Load);
    // Another station's diet order since hers was read: "Show what is
    // stored now" reads the diet on file again in place of her choice.
    m_work.follow({.readAgain = [this] {
        readDiet();
        markClean();
    }});
    // A diet chosen, remarks or ticks not yet posted: every way out asks.
    guardUnsavedWork(ui::unsavedTyping(this));
    ui::connect(cmdSearchDiet, &QPushButton::clicked, this, &frmPostDiet::cmdSearchDiet_Click);
    ui::connect(cmdAddRemarks, &QPushButton::clicked, this, &frmPostDiet::cmdAddRemarks_Click);
    for (int index : {0, 1})
        ui::connect(Command1[index], &QPushButton::clicked, this, [this, index] { Command1_Click(index); },
                    QStringLiteral("frmPostDiet.Command1(%1)").arg(index));
}

std::optional<frmPostDiet::Posted> frmPostDiet::ask(const PatientInWork &patient)
{
    std::optional<Posted> answer;
    QPointer<frmPostDiet> form = &ui::form<frmPostDiet>();
    form->Patient = patient;
    form->m_handBack = [&answer](const Posted &posted) { answer = posted; };
    ui::showModal(*form);
    // The form may stay loaded after this answer: it hands no later one here.
    if (form)
        form->m_handBack = nullptr;
    return answer;
}

void frmPostDiet::Form_Load()
{
    clsParameters &settings = modStart::Parameters();
    if (modStart::ClientName == QLatin1String("MORVA")) {
        fraDefaultTime->setVisible(true);
        for (int index : {0, 1, 2, 3})
            lblLegend[index]->setVisible(true);
    }
    cmdAddRemarks->setVisible(settings.SearchDietRemarks());
    chkCounsel->setVisible(settings.showDietCounsel());
    // The second legend comes last: at a hospital with both, it wins.
    if (settings.NurseDietMealTime2()) {
        lblLegend[0]->setVisible(true);
        fraMealTime2->setVisible(true);
        fraDefaultTime->setVisible(false);
    }

    // The order writes back over the diet on file and, where the hospital
    // counsels, the counselling mark as the box shows it: a read that fails
    // is told by the boundary and leaves the form not read whole, so that
    // nothing goes over a diet or a mark she never saw (its Save is refused
    // until the order is opened again).
    txtOldDiet->setText(Patient.Diet);
    readDiet();
}

void frmPostDiet::readDiet()
{
    // The old diet is the one on file as the form reads it (the station log
    // records it), not the one the workspace showed: another station may
    // have ordered since. The save finds it still on file inside its
    // transaction, or writes nothing and tells her.
    // The counselling mark goes back with the order where the hospital
    // counsels: it is read in the same rows, so that the tick shown is the
    // one held.
    const bool counsel = modStart::Parameters().showDietCounsel();
    QStringList columns{QStringLiteral("A.DietID"), QStringLiteral("A.DietRemarks"), QStringLiteral("D.Diet")};
    if (counsel)
        columns << QStringLiteral("A.isDietCounseling");
    const db::Recordset diet = m_work.readAsRead(
        m_save, db::AsRead(db::HeldRows{.subject = QStringLiteral("The patient's diet"),
                                        .table = QStringLiteral("PATIENT_DATA..tbPatient2"),
                                        .columns = columns,
                                        .where = QStringLiteral("A.IDNum = ?"),
                                        .values = {Patient.IdNum.trimmed()},
                                        .alias = QStringLiteral("A"),
                                        .joins = QStringLiteral("LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS D "
                                                                "ON A.DietID = D.DietID")}));
    if (counsel)
        chkCounsel->setChecked(!diet.eof() && diet.text(QStringLiteral("isDietCounseling")).trimmed() == u'1');
    m_chosen.reset();
    txtNewDiet->clear();
    txtOldDiet->setText(diet.eof() ? QString() : diet.text(QStringLiteral("Diet")));
    txtDietCode->setText(diet.eof() ? QString() : diet.text(QStringLiteral("DietID")));
    txtRemarks->setPlainText(diet.eof() ? QString() : diet.text(QStringLiteral("DietRemarks")));
    m_oldRemarks = txtRemarks->toPlainText();
    m_filledRemarks = m_oldRemarks;
}

void frmPostDiet::SearchDiet(const QString &text)
{
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmPostDiet");
    if (!search.SearchListing(text, clsCodeSearch::ListDiets))
        return;
    txtNewDiet->setText(search.DietRecord().Diet);
    txtDietCode->setText(search.DietRecord().ResultCode);
    m_chosen = Posted{search.DietRecord().Diet, search.DietRecord().ResultCode};
    // The diet's standard remarks take the box; remarks the nurse typed
    // there go only once she agrees, and the diet stays chosen either way.
    const QString standard = search.DietRecord().Remarks;
    const QString shown = txtRemarks->toPlainText();
    if (shown == standard
        || !ui::mayReplaceTyping({shown}, {m_filledRemarks},
                                 QStringLiteral("The remarks typed will be replaced by the remarks of the diet chosen. "
                                                "Do you want to replace them?"),
                                 QStringLiteral("Confirmation")))
        return;
    txtRemarks->setPlainText(standard);
    m_filledRemarks = standard;
}

void frmPostDiet::cmdSearchDiet_Click()
{
    SearchDiet(QString());
}

void frmPostDiet::txtNewDiet_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter) {
        keyAscii = 0;
        SearchDiet(txtNewDiet->text());
        return;
    }
    keyAscii = KeyPress().AllUppers(keyAscii);
}

void frmPostDiet::cmdAddRemarks_Click()
{
    frmSearch::setblnSearchRemarks(true);
    frmSearch &search = ui::form<frmSearch>();
    // Setting the titles loads the dialog, which lists the remarks first.
    search.load();
    search.lblTitle->setText(QStringLiteral("DIET REMARKS"));
    search.lblSTitle->setText(QStringLiteral("DIET REMARKS"));
    search.setWindowTitle(QStringLiteral("Search Diet Remarks"));
    search.RemarkChosen = [this](const QString &remark) {
        txtRemarks->setPlainText(txtRemarks->toPlainText() + QStringLiteral("; ") + remark);
    };
    ui::showModal(search);
}

void frmPostDiet::Command1_Click(int Index)
{
    if (Index == 0)
        Save();
    else
        leave();
}

void frmPostDiet::Save()
{
    using namespace modStart;
    if (txtDietCode->text().isEmpty()) {
        // Nothing to post yet: the nurse picks a diet and saves again.
        cmdSearchDiet_Click();
        return;
    }
    const QString extraMeal = chkExtraMeal->isChecked() ? QStringLiteral("Y") : QString();
    const QString counsel = chkCounsel->isChecked() ? QStringLiteral("1") : QStringLiteral("0");

    const auto signer = modUserChecks::sign();
    if (!signer)
        return;

    const PatientInWork &patient = Patient;
    GetServerDate();
    db::Connection &connection = db::shared();
    QVariantList order{patient.IdNum,
                       patient.HospNum,
                       txtDietCode->text(),
                       QLocale::c().toString(ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")),
                       withBackquotes(txtRemarks->toPlainText()),
                       signer->name,
                       extraMeal};
    // Hospitals that counsel patients on their diet run the procedure
    // that takes the counselling mark as well.
    if (Parameters().showDietCounsel())
        order << counsel;
    const QString log = QStringLiteral("OLDDIET:") + txtOldDiet->text() + QStringLiteral(" OLDREMARKS:") +
                        withBackquotes(m_oldRemarks) + QStringLiteral(" NEWDIET:") + txtNewDiet->text() +
                        QStringLiteral(" NEWREMARKS:") + withBackquotes(txtRemarks->toPlainText());
    // The order and its log line in one batch, after the check that the
    // diet read is still on file: a failure or another station's order
    // since writes neither; the nurse's entries stay.
    db::Batch save(connection);
    save.call(QStringLiteral("STATION..Nurse_AppendDiet"), order);
    save.call(QStringLiteral("STATION..sp_Save_Station_Logs"), {patient.IdNum.trimmed(), log, signer->code, StationID});
    m_save.run(connection, save);
    // Posted without a new diet chosen, the diet on file stands.
    const Posted posted = m_chosen.value_or(Posted{txtOldDiet->text(), txtDietCode->text()});
    ui::MsgBox(QStringLiteral("Successfully updated patient's diet."), ui::vbInformation, QStringLiteral("Notification"));
    markClean();
    if (m_handBack)
        m_handBack(posted);
    ui::unload<frmPostDiet>();
}
