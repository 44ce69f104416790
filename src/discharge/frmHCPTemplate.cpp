#include "discharge/frmHCPTemplate.h"

#include "components/KeyPress.h"
#include "discharge/DischargeSheet.h"
#include "discharge/HCPTemplates.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace frmHCPTemplate_detail {

enum class Boxes { Empty, Kept };

/// What each step leaves: the boxes 0 to 5 (emptied or kept, enabled), the
/// status box (enabled; unchecked when it says so), the three buttons, the
/// close button's caption (none: unchanged) and whether the cursor goes to
/// the title. A row shown fills the boxes and the status itself first.
struct StepLook
{
    frmHCPTemplate::Step step;
    Boxes boxes;
    bool boxesEnabled;
    bool statusEnabled;
    bool statusUnchecked;
    bool newEnabled;
    bool editEnabled;
    bool saveEnabled;
    const char *caption;
    bool cursorInTitle;
};

constexpr StepLook kSteps[] = {
    {frmHCPTemplate::Step::Opened, Boxes::Empty, false, false, true, true, false, false, "&Close", false},
    {frmHCPTemplate::Step::RowShown, Boxes::Kept, false, false, false, true, true, false, nullptr, false},
    {frmHCPTemplate::Step::New, Boxes::Empty, true, true, false, false, false, true, "Cancel", true},
    {frmHCPTemplate::Step::Edit, Boxes::Kept, true, true, false, false, false, true, "Cancel", false},
    {frmHCPTemplate::Step::Stored, Boxes::Empty, false, false, true, true, false, false, nullptr, false},
    {frmHCPTemplate::Step::Cancelled, Boxes::Empty, true, false, false, true, false, false, "&Close", true},
};

constexpr int kApostrophe = 39;
constexpr int kBackquote = 96;

} // namespace frmHCPTemplate_detail

using namespace frmHCPTemplate_detail;

frmHCPTemplate::frmHCPTemplate(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHCPTemplate"));
    setWindowTitle(QStringLiteral("Home Care Plan - Template Entry"));
    setEscapeCloses(true);

    MSHFlexBuild = ui::make<ui::FlexGrid>(this, "MSHFlexBuild");
    MSHFlexBuild->setRowSelection(true);
    fraDetails = ui::make<QGroupBox>(this, "fraDetails", QStringLiteral("Details"));
    for (int i : {0, 6})
        txtHCPLine[std::size_t(i)] = ui::make<QLineEdit>(this, QStringLiteral("txtHCP(%1)").arg(i));
    txtHCPLine[6]->setReadOnly(true);
    for (int i = 1; i <= 5; ++i) {
        auto *text = ui::make<QPlainTextEdit>(this, QStringLiteral("txtHCP(%1)").arg(i));
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setTabChangesFocus(true);
        txtHCPText[std::size_t(i)] = text;
    }
    chkStatus = ui::make<QCheckBox>(this, "chkStatus", QStringLiteral("Active"));
    btnAdd = ui::make<QPushButton>(this, "btnAdd", QStringLiteral("&New"));
    btnEdit = ui::make<QPushButton>(this, "btnEdit", QStringLiteral("&Edit"));
    btnSave = ui::make<QPushButton>(this, "btnSave", QStringLiteral("&Save"));
    btnExit = ui::make<QPushButton>(this, "btnExit", QStringLiteral("&Close"));

    using namespace ui::layout;
    const auto frame = [this](const char *name, const QString &caption, int index) {
        return Group(ui::make<QGroupBox>(this, QString::fromLatin1(name), caption), Column{txtHCPText[std::size_t(index)]});
    };
    // The list takes a third of the height, the template's texts the rest.
    Column{grow(MSHFlexBuild, 1),
           grow(Group(fraDetails, Column{Grid{"Title", grow(txtHCPLine[0]), "Code", txtHCPLine[6], "Status", chkStatus},
                                         grow(Grid{frame("fraActivityLevel", QStringLiteral("Activity Level"), 1),
                                                   frame("fraDietInstructions", QStringLiteral("Diet Instructions"), 2),
                                                   frame("fraTreatments", QStringLiteral("Treatments"), 5), br,
                                                   frame("fraObserve", QStringLiteral("What To Observe"), 4),
                                                   frame("fraConsideration", QStringLiteral("Other Considerations"), 3)})}),
                2),
           Row{st, btnAdd, btnEdit, btnSave, btnExit}}
        .attachTo(this);
    resize(980, 640);

    ui::connect(this, &ui::Form::Load, this, &frmHCPTemplate::Form_Load);
    ui::connect(MSHFlexBuild, &ui::FlexGrid::Click, this, &frmHCPTemplate::MSHFlexBuild_Click);
    ui::connect(btnAdd, &QPushButton::clicked, this, &frmHCPTemplate::btnAdd_Click);
    ui::connect(btnEdit, &QPushButton::clicked, this, &frmHCPTemplate::btnEdit_Click);
    ui::connect(btnSave, &QPushButton::clicked, this, &frmHCPTemplate::btnSave_Click);
    // A doubt asks at Save before the signature, and reads the templates
    // again; so does a kept template, after the boxes empty as after any
    // save, so that it is not stored twice.
    // Shown what is stored now after another station's change: the list
    // and the template being edited are read again.
    m_work.follow({.reread = [this] { LoadTemplates(); },
                   .controls = {btnSave},
                   .readAgain = [this] { readTemplateAgain(); }});
    ui::connect(btnExit, &QPushButton::clicked, this, &frmHCPTemplate::btnExit_Click);
    ui::connect(ui::KeyHook::on(txtHCPLine[0]), &ui::KeyHook::KeyPress, this, [this](int &keyAscii) { txtHCP_KeyPress(0, keyAscii); },
                QStringLiteral("frmHCPTemplate.txtHCP_KeyPress"));
    // A template being typed or edited asks before Close, Cancel, New, a
    // click on another template, Escape or the window's X drops it.
    guardUnsavedWork({[this] {
                          QVariantList values;
                          for (int i = 0; i <= 6; ++i)
                              values << txtHCP(i);
                          values << chkStatus->isChecked();
                          return QVariant(values);
                      },
                      ui::unsavedEntryQuestion()});
    enter(Step::Opened);
}

QWidget *frmHCPTemplate::box(int index) const
{
    return txtHCPLine[std::size_t(index)] ? static_cast<QWidget *>(txtHCPLine[std::size_t(index)])
                                          : static_cast<QWidget *>(txtHCPText[std::size_t(index)]);
}

QString frmHCPTemplate::txtHCP(int index) const
{
    return txtHCPLine[std::size_t(index)] ? txtHCPLine[std::size_t(index)]->text()
                                          : txtHCPText[std::size_t(index)]->toPlainText();
}

void frmHCPTemplate::setTxtHCP(int index, const QString &text)
{
    if (txtHCPLine[std::size_t(index)])
        txtHCPLine[std::size_t(index)]->setText(text);
    else
        txtHCPText[std::size_t(index)]->setPlainText(text);
}

void frmHCPTemplate::enter(Step step)
{
    const StepLook &look = *std::find_if(std::begin(kSteps), std::end(kSteps), [step](const StepLook &s) { return s.step == step; });
    if (look.boxes == Boxes::Empty)
        for (int i = 0; i <= 6; ++i)
            setTxtHCP(i, QString());
    for (int i = 0; i <= 5; ++i)
        box(i)->setEnabled(look.boxesEnabled);
    txtHCPLine[6]->setEnabled(false);
    if (look.statusUnchecked)
        chkStatus->setChecked(false);
    chkStatus->setEnabled(look.statusEnabled);
    btnAdd->setEnabled(look.newEnabled);
    btnEdit->setEnabled(look.editEnabled);
    btnSave->setEnabled(look.saveEnabled);
    if (look.caption)
        btnExit->setText(QString::fromLatin1(look.caption));
    if (look.cursorInTitle)
        txtHCPLine[0]->setFocus();
    // Each step shows a template as stored, or none: the nurse's typing
    // starts from here.
    markClean();
}

void frmHCPTemplate::Form_Load()
{
    LoadTemplates();
}

void frmHCPTemplate::LoadTemplates()
{
    hcpTemplates::showTemplates(*MSHFlexBuild, hcpTemplates::listTemplates(modStart::StationID), 1000, 5200, 2000);
}

void frmHCPTemplate::MSHFlexBuild_Click()
{
    const int r = MSHFlexBuild->Row();
    if (!MSHFlexBuild->isEnabled() || r < 1 || r >= MSHFlexBuild->Rows())
        return;
    // The template clicked replaces one being typed only once the nurse
    // lets it go.
    if (!mayLeave())
        return;
    const QString code = MSHFlexBuild->TextMatrix(r, 1);
    // The template as read is what its Save writes back over, and what the
    // boxes show: its title and status too, not the list's older copy.
    const db::Recordset stored = m_work.readAsRead(m_store, db::AsRead(hcpTemplates::templateRows(code)));
    if (stored.eof()) {
        showTemplate(code, MSHFlexBuild->TextMatrix(r, 2), MSHFlexBuild->TextMatrix(r, 3) == QLatin1String("ACTIVE"),
                     hcpTemplates::templateTextsOf(stored));
        return;
    }
    showTemplate(code, stored.text(QStringLiteral("Description")), stored.field(QStringLiteral("Status")).toInt() == 1,
                 hcpTemplates::templateTextsOf(stored));
}

void frmHCPTemplate::showTemplate(const QString &code, const QString &title, bool active,
                                  const hcpTemplates::TemplateTexts &texts)
{
    chkStatus->setChecked(active);
    setTxtHCP(6, code);
    setTxtHCP(0, title);
    setTxtHCP(1, texts.ActivityLevel);
    setTxtHCP(2, texts.DietInstruction);
    setTxtHCP(3, texts.Consideration);
    setTxtHCP(4, texts.WhatToObserve);
    setTxtHCP(5, texts.Treatment);
    enter(Step::RowShown);
}

void frmHCPTemplate::readTemplateAgain()
{
    LoadTemplates();
    const QString code = txtHCP(6).trimmed();
    if (code.isEmpty())
        return;
    const db::Recordset stored = m_work.readAsRead(m_store, db::AsRead(hcpTemplates::templateRows(code)));
    if (stored.eof()) {
        m_work.forgetAsRead(m_store);
        enter(Step::Cancelled);
        return;
    }
    showTemplate(code, stored.text(QStringLiteral("Description")), stored.field(QStringLiteral("Status")).toInt() == 1,
                 hcpTemplates::templateTextsOf(stored));
}

void frmHCPTemplate::btnAdd_Click()
{
    // A new template starts from empty boxes.
    if (!mayLeave())
        return;
    m_work.forgetAsRead(m_store);
    enter(Step::New);
}

void frmHCPTemplate::btnEdit_Click()
{
    enter(Step::Edit);
}

void frmHCPTemplate::btnSave_Click()
{
    if (txtHCP(0).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please provide template title."), ui::vbInformation, ui::kNotification);
        return;
    }
    const auto signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Template was not saved. ") + ui::kCrLf + QStringLiteral("Do you want to save the template?")});
    if (!signer)
        return;
    hcpTemplates::storeTemplate(m_store, {txtHCP(1), txtHCP(2), txtHCP(5), txtHCP(4), txtHCP(3)}, txtHCP(0),
                                chkStatus->isChecked(), signer->code, txtHCP(6), modStart::StationID);
    enter(Step::Stored);
}

void frmHCPTemplate::btnExit_Click()
{
    if (btnExit->text() != QLatin1String("&Close")) {
        // Cancel empties the template being typed: it asks as Close does.
        if (mayLeave())
            enter(Step::Cancelled);
        return;
    }
    leave();
}

void frmHCPTemplate::txtHCP_KeyPress(int index, int &keyAscii)
{
    // Stored titles hold a backquote where the nurse typed an apostrophe.
    if (index != 0)
        return;
    if (keyAscii == kApostrophe)
        keyAscii = kBackquote;
    else if (modStart::KeyPressHelper)
        keyAscii = modStart::KeyPressHelper->AllUppers(keyAscii);
}
