/*
 * Lists the nurse mark-ups of status A and gives the caller the one picked, or nothing. ask() runs
 * the form modally; Form_Load clears the answer and fills the list, the check boxes open the
 * options and the list, and OK turns the current row into m_answer, which ask() reads once the
 * form has closed.
 */
#include "charges/frmMarkUp.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartUser.h"
#include "platform/ui/NumberValue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

frmMarkUp::frmMarkUp(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMarkUp"));
    setWindowTitle(QStringLiteral("Mark-Up Entry"));
    chkHoliday = ui::make<QCheckBox>(this, "chkHoliday", QStringLiteral("Is this Day a Holiday ?"));
    opt30[1] = ui::make<QRadioButton>(this, "opt30(1)", QStringLiteral("60% for STAT"));
    opt30[0] = ui::make<QRadioButton>(this, "opt30(0)", QStringLiteral("30% for Scheduled"));
    // Both options may stand cleared, which a plain exclusive pair forbids.
    auto *options = new QButtonGroup(this);
    options->setExclusive(false);
    for (QRadioButton *option : opt30) {
        options->addButton(option);
        option->setAutoExclusive(false);
        // Stands in for the exclusivity switched off above: checking one option unchecks the
        // other. The unchecking raises toggled again with false, which returns at once, so the two
        // do not chase each other.
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (!on)
                return;
            for (QRadioButton *other : opt30) {
                if (other != option)
                    other->setChecked(false);
            }
        });
    }
    chkMarkup = ui::make<QCheckBox>(this, "chkMarkup", QStringLiteral("With Additional Mark-Up?"));
    auto *lblType = ui::make<QLabel>(this, "lblMarkUpType", QStringLiteral(" Mark-up Type"));
    mshFlexMarkUp = ui::make<ui::FlexGrid>(this, "mshFlexMarkUp");
    cmdOption = ui::make<QPushButton>(this, "cmdOption", QStringLiteral("OK"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    setCancelButton(cmdCancel);

    using namespace ui::layout;
    Column { chkHoliday, Row { opt30[1], opt30[0] }, chkMarkup, lblType, grow(mshFlexMarkUp),
             Row { st, cmdOption, cmdCancel } }
        .attachTo(this);
    resize(420, 360);

    // clicked, unlike toggled, is not emitted by setChecked(). Form_Load and Cancel can therefore
    // reset the boxes without running these handlers, and have to set the dependent controls
    // themselves.
    ui::connect(chkHoliday, &QCheckBox::clicked, this, &frmMarkUp::chkHoliday_Click);
    ui::connect(chkMarkup, &QCheckBox::clicked, this, &frmMarkUp::chkMarkup_Click);
    ui::connect(cmdOption, &QPushButton::clicked, this, &frmMarkUp::cmdOption_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmMarkUp::cmdCancel_Click);
    ui::connect(this, &ui::Form::Load, this, &frmMarkUp::Form_Load);
}

void frmMarkUp::clearOptions()
{
    for (QRadioButton *option : opt30) {
        option->setChecked(false);
        option->setEnabled(false);
    }
}

std::optional<frmMarkUp::MarkUp> frmMarkUp::ask()
{
    // The form lives on the stack until the return, so m_answer can still be read after the form
    // has unloaded.
    frmMarkUp dialog;
    ui::showModal(dialog);
    return dialog.m_answer;
}

void frmMarkUp::Form_Load()
{
    m_answer.reset();
    clearOptions();
    chkHoliday->setChecked(false);
    chkMarkup->setChecked(false);
    mshFlexMarkUp->setEnabled(false);
    cmdOption->setEnabled(false);
    // Refreshes ServerDate, so it must come before the Sunday test, which goes by the server's day
    // and not the workstation's.
    modStart::GetServerDate();
    // Sunday is a holiday by itself: the nurse only says STAT or scheduled.
    if (modStart::ServerDate.date().dayOfWeek() == Qt::Sunday) {
        chkHoliday->setEnabled(false);
        for (QRadioButton *option : opt30)
            option->setEnabled(true);
    } else {
        chkHoliday->setEnabled(true);
    }

    ui::FlexGrid &list = *mshFlexMarkUp;
    list.Clear();
    list.setCols(4);
    list.setRows(2);
    // The fields land in columns 1 to 3: description, mark-up and operation. Just the description
    // is given a width; cmdOption_Click reads the hidden two, so the order of the fields matters.
    list.setDataSource(db::shared().query(QStringLiteral(
        "Select Description As [Mark-Up Type],MarkUp, Operation From StaTion..tbNurseMarkUp Where Status = 'A'")));
    list.setTextMatrix(0, 1, QStringLiteral("Mark-Up Type"));
    const int widths[] = {0, 3800, 0, 0};
    for (int col = 0; col < 4; ++col)
        list.setColWidth(col, widths[col]);
    // Makes the first mark-up current, so OK has a row to take even if the nurse clicks none.
    list.setRow(1);
    list.setCol(1);
}

void frmMarkUp::chkHoliday_Click()
{
    if (chkHoliday->isChecked()) {
        for (QRadioButton *option : opt30)
            option->setEnabled(true);
    } else {
        clearOptions();
    }
}

// OK opens together with the list, so without this tick the form can be closed but gives no
// mark-up.
void frmMarkUp::chkMarkup_Click()
{
    mshFlexMarkUp->setEnabled(chkMarkup->isChecked());
    cmdOption->setEnabled(chkMarkup->isChecked());
}

// Builds the answer from the current row. "*" becomes 1 and "+" becomes 2: a row with 1.5 and "*"
// gives MarkUp{1.5, 1}. Another operation, or a rate of zero or less, leaves the answer empty, and
// the form closes all the same.
void frmMarkUp::cmdOption_Click()
{
    m_answer.reset();
    const ui::FlexGrid &list = *mshFlexMarkUp;
    const int row = list.Row();
    if (chkMarkup->isChecked() && row > 0 && !list.TextMatrix(row, 1).isEmpty()) {
        // A mark-up that is not a number is no mark-up.
        const QString operation = list.TextMatrix(row, 3).trimmed();
        const double rate = ui::lineNumber(list.TextMatrix(row, 2)).value_or(0);
        if ((operation == QStringLiteral("*") || operation == QStringLiteral("+")) && rate > 0)
            m_answer = MarkUp{rate, operation == QStringLiteral("*") ? 1 : 2};
    }
    ui::Forms::Unload(this);
}

// Empties the answer before closing, so ask() returns none.
void frmMarkUp::cmdCancel_Click()
{
    clearOptions();
    chkHoliday->setChecked(false);
    m_answer.reset();
    ui::Forms::Unload(this);
}
