#include "charges/frmMarkupSettings.h"

#include "components/KeyPress.h"
#include "lookups/LookupValues.h"
#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NumberValue.h"
#include "startup/modStartComponents.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using ui::kNotification;

void upperCaseTyping(QLineEdit *box)
{
    ui::KeyHook *keys = ui::KeyHook::on(box);
    QObject::connect(keys, &ui::KeyHook::KeyPress, box, [](int &keyAscii) {
        keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii)
                                            : KeyPress().AllUppers(keyAscii);
    });
}

/// The listed type as her edit shows it: what its Save writes back over.
db::HeldRows typeRows(const QString &code)
{
    return db::HeldRows{.subject = QStringLiteral("The mark-up type"),
                        .table = QStringLiteral("Station..tbNurseMarkUp"),
                        .columns = {QStringLiteral("MarkUp"), QStringLiteral("Description"), QStringLiteral("Status"),
                                    QStringLiteral("Operation")},
                        .where = QStringLiteral("MarkupID = ?"),
                        .values = {code}};
}

/// The column of the list that keys a type.
constexpr int kCodeColumn = 1;

} // namespace

frmMarkupSettings::frmMarkupSettings(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMarkupSettings"));
    setWindowTitle(QStringLiteral("Mark Up Settings"));
    setEscapeCloses(true);
    txtCode = ui::make<QLineEdit>(this, "txtCode");
    txtCode->setReadOnly(true);
    txtDesc = ui::make<QLineEdit>(this, "txtDesc");
    txtMarkup = ui::make<QLineEdit>(this, "txtMarkup");
    // A mark-up is a rate of the unit price ("*", 0.3 for 30 %) or an amount
    // added to it ("+"): four decimals, so that a rate such as 0.125 (12.5 %)
    // can be typed and saved again.
    ui::holdNumber(*txtMarkup, ui::kinds::rate(), QStringLiteral("mark up"), true);
    optMarkup[0] = ui::make<QRadioButton>(this, "optMarkup(0)", QStringLiteral("*"));
    optMarkup[1] = ui::make<QRadioButton>(this, "optMarkup(1)", QStringLiteral("+"));
    chkActive = ui::make<QCheckBox>(this, "chkActive", QStringLiteral("Active"));
    chkDefault = ui::make<QCheckBox>(this, "chkDefault", QStringLiteral("Default"));
    cmdSave = ui::make<QPushButton>(this, "cmdSave", QStringLiteral("&Save"));
    cmdAdd = ui::make<QPushButton>(this, "cmdAdd", QStringLiteral("&Add"));
    cmdEdit = ui::make<QPushButton>(this, "cmdEdit", QStringLiteral("&Edit"));
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
    txtSearch = ui::make<QLineEdit>(this, "txtSearch");
    tbrSearch = ui::make<QToolButton>(this, "tbrSearch");
    tbrSearch->setText(QStringLiteral("Search Patient"));
    grdListing = ui::make<ui::FlexGrid>(this, "grdListing");
    upperCaseTyping(txtDesc);
    upperCaseTyping(txtSearch);
    for (QWidget *control : std::initializer_list<QWidget *>{txtCode, txtDesc, txtMarkup, optMarkup[0], optMarkup[1],
                                                             chkActive, chkDefault})
        control->setEnabled(false);

    using namespace ui::layout;
    Column { Row { "Search", grow(txtSearch), tbrSearch },
             grow(grdListing),
             Fields { "Code", txtCode, br, "Description", txtDesc, br, "Mark up", txtMarkup },
             Row { optMarkup[0], optMarkup[1], chkActive, chkDefault, st },
             Row { cmdSave, cmdAdd, cmdEdit, st, cmdClose } }
        .attachTo(this);
    resize(560, 480);

    ui::connect(grdListing, &ui::FlexGrid::Click, this, &frmMarkupSettings::grdListing_Click);
    ui::connect(cmdAdd, &QPushButton::clicked, this, &frmMarkupSettings::cmdAdd_Click);
    ui::connect(cmdEdit, &QPushButton::clicked, this, &frmMarkupSettings::cmdEdit_Click);
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmMarkupSettings::cmdSave_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmMarkupSettings::cmdClose_Click);
    ui::connect(tbrSearch, &QToolButton::clicked, this, &frmMarkupSettings::Search);
    ui::connect(txtSearch, &QLineEdit::returnPressed, this, &frmMarkupSettings::Search);
    ui::connect(this, &ui::Form::Load, this, &frmMarkupSettings::Form_Load);
    // An edit refused because another station changed the type since she
    // opened it: Yes shows the type as stored now, still open for editing.
    m_work.follow({.readAgain = [this] {
        load_Normalvalues();
        if (showType(txtCode->text(), true))
            markClean();
    }});
    // A mark-up being added or edited and not saved: every way out asks.
    // Browsing the list holds nothing to lose.
    guardUnsavedWork({[this] {
                          // The entry's boxes are open only while adding or editing.
                          if (!txtDesc->isEnabled())
                              return QVariant();
                          return QVariant(QVariantList{txtCode->text(), txtDesc->text(), txtMarkup->text(),
                                                       chkActive->isChecked(), chkDefault->isChecked(),
                                                       optMarkup[0]->isChecked(), optMarkup[1]->isChecked()});
                      },
                      ui::unsavedEntryQuestion(), QStringLiteral("Confirmation")});
}

void frmMarkupSettings::Form_Load()
{
    load_Normalvalues();
}

void frmMarkupSettings::load_Normalvalues()
{
    ui::FlexGrid &list = *grdListing;
    // Read again after a save, the list keeps the type she chose by its
    // code, wherever it now stands.
    ui::KeptChoice kept(list, ui::FlexGrid::keyColumns({kCodeColumn}));
    list.Clear();
    list.setCols(4);
    list.setRows(2);
    const db::Recordset rows = db::shared().query(QStringLiteral("Select * from Station..tbNurseMarkUp order by MarkupID"));
    if (!rows.isEmpty())
        list.setDataSource(rows);
    const QString headers[] = {QString(), QStringLiteral("Code"), QStringLiteral("MarkUp"), QStringLiteral("Description")};
    const int widths[] = {200, 800, 1000, 3000};
    for (int col = 0; col < 4; ++col) {
        list.setTextMatrix(0, col, headers[col]);
        list.setColWidth(col, widths[col]);
    }
    list.setColAlignment(1, ui::flexAlignCenterCenter);
}

void frmMarkupSettings::Search()
{
    // The text is bound, so an apostrophe in it is only a character.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("select * from Station..tbNurseMarkUp where Description like ? + '%' order by MarkupID"),
        {db::likeText(txtSearch->text())});
    if (rows.isEmpty())
        return;
    // The types her search asked for: the row the paint chooses stands.
    ui::KeptChoice kept(*grdListing, ui::FlexGrid::keyColumns({kCodeColumn}));
    kept.anew();
    grdListing->Clear();
    grdListing->setRows(2);
    grdListing->setDataSource(rows);
    grdListing->setTextMatrix(0, 1, QStringLiteral("Code"));
    grdListing->setTextMatrix(0, 2, QStringLiteral("MarkUp"));
    grdListing->setTextMatrix(0, 3, QStringLiteral("Description"));
}

bool frmMarkupSettings::showType(const QString &code, bool forEdit)
{
    db::Recordset type;
    if (forEdit) {
        // The type as shown and as held for her Save, in one trip.
        const db::HeldRows rows = typeRows(code);
        db::Batch batch(db::shared());
        batch.call(QStringLiteral("Station..SearchNurseMarkup"), {code});
        batch.add(rows.question());
        const QList<db::Recordset> answers =
            batch.answerEach({"mark-up type", "questions", QStringLiteral("Station..SearchNurseMarkup")});
        type = answers.at(0);
        m_work.holdAsRead(m_store, db::AsRead(rows, answers.at(1)));
    } else {
        type = db::shared().callProcedure(QStringLiteral("Station..SearchNurseMarkup"), {code});
    }
    if (type.eof()) {
        ui::MsgBox(QStringLiteral("No data found."), ui::vbOKOnly, QStringLiteral("Message"));
        return false;
    }
    txtCode->setText(type.field(QStringLiteral("MarkupID")).toString());
    ui::numberFieldOf(*txtMarkup)->setStored(type.field(QStringLiteral("Markup")).toString());
    txtDesc->setText(type.field(QStringLiteral("Description")).toString());
    // Matched as the server compares the stored codes ("a " is "A"): a type
    // read otherwise would be saved back inactive or with the other
    // operation unseen.
    chkActive->setChecked(lookups::codeKey(type.field(QStringLiteral("Status")).toString()) == QStringLiteral("A"));
    const QString operation = lookups::codeKey(type.field(QStringLiteral("Operation")).toString());
    if (operation == QStringLiteral("*"))
        optMarkup[0]->setChecked(true);
    else if (operation == QStringLiteral("+"))
        optMarkup[1]->setChecked(true);
    return true;
}

void frmMarkupSettings::grdListing_Click()
{
    const int row = grdListing->chosenRow();
    if (row < 1)
        return;
    showType(grdListing->TextMatrix(row, kCodeColumn));
}

void frmMarkupSettings::openEntry()
{
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    for (QWidget *control : std::initializer_list<QWidget *>{txtDesc, txtMarkup, chkActive, optMarkup[0], optMarkup[1],
                                                             chkDefault})
        control->setEnabled(true);
    cmdSave->setEnabled(true);
    grdListing->setEnabled(false);
}

void frmMarkupSettings::cmdAdd_Click()
{
    txtCode->setText(QStringLiteral("NEW"));
    // A new type writes back over nothing read.
    m_work.forgetAsRead(m_store);
    openEntry();
    txtDesc->clear();
    markClean();
    txtMarkup->setFocus();
}

void frmMarkupSettings::cmdEdit_Click()
{
    const int row = grdListing->chosenRow();
    const QString code = row < 1 ? QString() : grdListing->TextMatrix(row, kCodeColumn);
    if (code.isEmpty()) {
        ui::MsgBox(QStringLiteral("Sorry, no code to edit."), ui::vbCritical, kNotification);
        return;
    }
    if (!showType(code, true))
        return;
    openEntry();
    // The mark-up as stored: nothing changed yet.
    markClean();
}

void frmMarkupSettings::cmdSave_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to save this entry?"), ui::vbQuestion | ui::vbYesNo, kNotification)
        == ui::vbNo) {
        load_Normalvalues();
        markClean();
        return;
    }
    if (txtDesc->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Can't save blank description."), ui::vbExclamation, kNotification);
        return;
    }
    // The mark-up dialog multiplies or adds it: a rate still being mended
    // is named, and none at all (the form's own message) would price every
    // marked-up line at nothing.
    ui::NumberField &markup = *ui::numberFieldOf(*txtMarkup);
    if (ui::refusesAtSave({&markup}))
        return;
    if (txtMarkup->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Mark up must be %1.").arg(ui::describe(markup.kind())), ui::vbExclamation, kNotification);
        txtMarkup->setFocus();
        return;
    }
    const QString status = chkActive->isChecked() ? QStringLiteral("A") : QStringLiteral("I");
    if (chkDefault->isChecked() && status == QStringLiteral("I")) {
        ui::MsgBox(QStringLiteral("Can't set as default value if item is inactive."), ui::vbExclamation, kNotification);
        return;
    }
    const QString operation = optMarkup[0]->isChecked() ? QStringLiteral("*") : QStringLiteral("+");
    // One batch: the check of the type as her Edit read it rides at its
    // head, and the type as stored is read at its end, in the save's one trip.
    db::Batch save(db::shared());
    save.call(m_store.name(), {txtCode->text(), ui::savedValue(markup), txtDesc->text(), status, operation});
    m_store.run(db::shared(), save);
    ui::MsgBox(QStringLiteral("Mark up successfully saved."), ui::vbInformation, kNotification);

    txtCode->clear();
    txtDesc->clear();
    markup.setStored(QString());
    for (QRadioButton *option : optMarkup) {
        // An exclusive pair cannot be cleared one button at a time.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
        option->setEnabled(false);
    }
    cmdAdd->setEnabled(true);
    cmdEdit->setEnabled(true);
    for (QWidget *control : std::initializer_list<QWidget *>{txtDesc, txtMarkup, chkActive, chkDefault})
        control->setEnabled(false);
    grdListing->setEnabled(true);
    load_Normalvalues();
    markClean();
}

void frmMarkupSettings::LockMarkupEntry()
{
    cmdSave->setEnabled(false);
    for (QWidget *control : std::initializer_list<QWidget *>{txtCode, txtDesc, txtMarkup, optMarkup[0], optMarkup[1]})
        control->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdEdit->setEnabled(true);
}

void frmMarkupSettings::cmdClose_Click()
{
    if (!mayLeave())
        return;
    LockMarkupEntry();
    markClean();
    ui::Forms::Unload(this);
}
