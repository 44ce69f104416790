#include "requests/frmOthers.h"

#include "components/clsCodeSearch.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

/// A clearance as chosen in its pair: 1 positive, 2 negative, `kept` when
/// neither is chosen.
qint16 chosen(const std::array<QRadioButton *, 2> &pair, qint16 kept)
{
    if (pair[0]->isChecked())
        return 1;
    if (pair[1]->isChecked())
        return 2;
    return kept;
}

void makePair(QWidget *form, std::array<QRadioButton *, 2> &pair, const char *name, const QString &what)
{
    pair[0] = ui::make<QRadioButton>(form, QStringLiteral("%1(0)").arg(QLatin1String(name)), what + QStringLiteral(" ( + )"));
    pair[1] = ui::make<QRadioButton>(form, QStringLiteral("%1(1)").arg(QLatin1String(name)), what + QStringLiteral(" ( - )"));
}

/// The clearances of the showing in progress, from ask() to its answer:
/// the window is gone by then.
frmOthers::Clearances &showing()
{
    static frmOthers::Clearances clearances;
    return clearances;
}

} // namespace

frmOthers::frmOthers(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmOthers"));
    setWindowTitle(QStringLiteral("CLEARANCE DETAILS"));
    // No title bar: the heading carries the title.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    lblTitle = ui::make<QLabel>(this, "lblTitle", "CLEARANCE DETAILS");
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    fraCON = ui::make<QGroupBox>(this, "fraCON", "CON Clearance");
    fraCPP = ui::make<QGroupBox>(this, "fraCPP", "CP/P Clearance");
    fraBO = ui::make<QGroupBox>(this, "fraBO", "B.O Clearance");
    fraBlood = ui::make<QGroupBox>(this, "fraBlood", "Blood Clearance");
    fraSurgeon = ui::make<QGroupBox>(this, "fraSurgeon", "Surgeon");
    makePair(this, opt1, "opt1", QStringLiteral("CON"));
    makePair(this, opt2, "opt2", QStringLiteral("BO"));
    makePair(this, opt3, "opt3", QStringLiteral("BLOOD"));
    makePair(this, opt4, "opt4", QStringLiteral("CP/P"));
    txtBO = ui::make<QPlainTextEdit>(this, "txtBO");
    txtBlood = ui::make<QPlainTextEdit>(this, "txtBlood");
    for (QPlainTextEdit *box : {txtBO, txtBlood}) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    }
    txtSurgeonClr[0] = ui::make<QLineEdit>(this, "txtSurgeonClr(0)");
    txtSurgeonClr[1] = ui::make<QLineEdit>(this, "txtSurgeonClr(1)");
    txtSurgeonClr[1]->hide();
    cmdSurgeon = ui::make<QPushButton>(this, "cmdSurgeon", "...");
    cmdExit = ui::make<QPushButton>(this, "cmdExit", "&Accept");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "Cancel");
    fraSurgeon->hide();

    using namespace ui::layout;
    Column {
        lblTitle,
        Row { Group(fraCON, Row { opt1[0], opt1[1] }), Group(fraCPP, Row { opt4[0], opt4[1] }) },
        Group(fraBO, Row { Column { opt2[0], opt2[1], st }, grow(txtBO) }),
        Group(fraBlood, Row { Column { opt3[0], opt3[1], st }, grow(txtBlood) }),
        Group(fraSurgeon, Row { grow(txtSurgeonClr[0]), txtSurgeonClr[1], cmdSurgeon }),
        answerButtonRow(cmdExit, cmdCancel),
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmOthers::Form_Load);
    // Cancel, Escape and the window's X leave the remarks and the surgeon
    // unsent: what was typed goes only once the nurse agrees.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtBO, txtBlood, txtSurgeonClr[0]})); },
                      ui::unsavedEntryQuestion(), QStringLiteral("Confirmation")});
    for (int index : {0, 1}) {
        ui::connect(opt2[index], &QRadioButton::clicked, this, [this, index] { opt2_Click(index); },
                    QStringLiteral("frmOthers.opt2"));
        ui::connect(opt3[index], &QRadioButton::clicked, this, [this, index] { opt3_Click(index); },
                    QStringLiteral("frmOthers.opt3"));
    }
    ui::connect(cmdSurgeon, &QPushButton::clicked, this, &frmOthers::cmdSurgeon_Click);
    // Typing over the chosen surgeon lets go of his code: what she typed is
    // looked up at Accept, never sent under the code of the one before.
    ui::connect(txtSurgeonClr[0], &QLineEdit::textEdited, this, [this] { txtSurgeonClr[1]->clear(); },
                QStringLiteral("frmOthers.txtSurgeonClr_Change"));
    ui::connect(cmdExit, &QPushButton::clicked, this, &frmOthers::cmdExit_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmOthers::cmdCancel_Click);
}

frmOthers::Clearances frmOthers::ask(const Clearances &given)
{
    showing() = given;
    ui::showModal(ui::form<frmOthers>());
    return std::exchange(showing(), Clearances{});
}

void frmOthers::Form_Load()
{
    move(ui::twipsToPixelsX(180), ui::twipsToPixelsY(4000));
    // The hospitals that name a clearance surgeon ask for it instead of the
    // blood clearance, in its place.
    if (modStart::Parameters().NurseSchedClrSurgeon()) {
        fraBlood->hide();
        fraSurgeon->show();
    }
}

// A B.O or blood clearance counts as soon as it is clicked, even when the
// nurse then cancels; the CON and CP/P clearances count only on Accept.
void frmOthers::opt2_Click(int index)
{
    Q_UNUSED(index);
    showing().bo = opt2[0]->isChecked() ? 1 : 2;
}

void frmOthers::opt3_Click(int index)
{
    Q_UNUSED(index);
    showing().blood = opt3[0]->isChecked() ? 1 : 2;
}

void frmOthers::cmdSurgeon_Click()
{
    if (!modStart::CodeSearch)
        throw db::DbError(QStringLiteral("The code-search component is not available."), QStringLiteral("frmOthers"));
    clsCodeSearch &search = *modStart::CodeSearch;
    if (search.SearchListing(txtSurgeonClr[0]->text(), clsCodeSearch::ListDoctors))
        showSurgeon(search.DoctorRecord());
}

void frmOthers::showSurgeon(const clsDoctorRecord &doctor)
{
    txtSurgeonClr[1]->setText(doctor.ResultCode);
    txtSurgeonClr[0]->setText(doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
}

void frmOthers::cmdExit_Click()
{
    // A surgeon typed and not searched is looked up as the search would;
    // one no doctor answers to keeps the dialog open.
    if (!txtSurgeonClr[0]->text().trimmed().isEmpty() && txtSurgeonClr[1]->text().trimmed().isEmpty()) {
        clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmOthers");
        if (!search.TakeOpenDoctorCode(txtSurgeonClr[0], fraSurgeon->title()))
            return;
        showSurgeon(search.DoctorRecord());
    }
    Clearances &clearances = showing();
    clearances.con = chosen(opt1, clearances.con);
    clearances.bo = chosen(opt2, clearances.bo);
    clearances.blood = chosen(opt3, clearances.blood);
    clearances.cpp = chosen(opt4, clearances.cpp);
    clearances.bloodRemarks = txtBlood->toPlainText();
    clearances.boRemarks = txtBO->toPlainText();
    clearances.surgeon = txtSurgeonClr[1]->text();
    // Taken with the request: nothing typed is lost as the dialog closes.
    markClean();
    ui::unload<frmOthers>();
}

void frmOthers::cmdCancel_Click()
{
    ui::unload<frmOthers>();
}
