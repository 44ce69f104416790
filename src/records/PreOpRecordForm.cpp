/*
 * Runs a record form whose shared boxes, remarks and yes/no lines are built from a
 * `PreOpRecordKind` and a table of `PreOpLine`. The constructor makes the widgets, and
 * `headerLayout` and `linesGrid` only place them. Loading reads one row by admission number and
 * ties it to `m_saveRecord`; saving writes through that same object, so the check covers the row
 * last read. `ownValues`, `showOwnColumns` and `refusesOwnEntries` supply the part of a record
 * that differs between kinds. Printing saves first, and the form's unsaved-work baseline is reset
 * after each save, delete or fresh read.
 */
#include "records/PreOpRecordForm.h"

#include "platform/db/Batch.h"

#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NumberValue.h"
#include "records/PackedList.h"
#include "records/RecordBoxes.h"
#include "records/RecordSave.h"
#include "startup/modUserChecks.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

// The button numbers in `lines` must be below `kind.buttons`, because they index `optYesNo`
// directly. A line whose `yes` is negative gets a remarks box but no buttons.
PreOpRecordForm::PreOpRecordForm(const PreOpRecordKind &kind, const std::vector<PreOpLine> &lines, QWidget *parent)
    : ui::Form(parent), m_kind(kind), m_lines(lines)
{
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    for (int i = 0; i < int(txtPx.size()); ++i)
        txtPx[i] = ui::make<QLineEdit>(this, QStringLiteral("txtPx(%1)").arg(i));
    // The name and the room are the caller's; they are printed, not stored.
    txtPx[0]->setReadOnly(true);
    txtPx[3]->setReadOnly(true);
    // With click focus, Tab passes over the two read-only boxes, yet their text can still be
    // clicked and selected.
    txtPx[0]->setFocusPolicy(Qt::ClickFocus);
    txtPx[3]->setFocusPolicy(Qt::ClickFocus);
    txtPx[0]->setMinimumWidth(240);
    txtPx[1]->setMinimumWidth(240);
    txtPx[2]->setMinimumWidth(240);
    txtOperation = ui::make<QLineEdit>(this, QStringLiteral("txtOperation"));

    // Each line gets a remarks box, even one without buttons, so a line's index is also the index
    // of its box in `txtRemarks`. `linesGrid` and the packed remarks rely on that.
    for (std::size_t line = 0; line < lines.size(); ++line) {
        txtRemarks.push_back(ui::make<QLineEdit>(this, QStringLiteral("txtRemarks(%1)").arg(line)));
        txtRemarks.back()->setMinimumWidth(200);
    }
    // Slots that no line claims stay null; `yesNoElements` and `setChosen` both allow for that.
    optYesNo.resize(std::size_t(kind.buttons), nullptr);
    for (const PreOpLine &line : lines) {
        if (line.yes < 0)
            continue;
        // Each line needs a group of its own: radio buttons that share a parent without a group
        // exclude one another, so the whole form could hold just one answer.
        auto *pair = new QButtonGroup(this);
        for (const int button : {line.yes, line.no}) {
            QRadioButton *option = ui::make<QRadioButton>(this, QStringLiteral("optYesNo(%1)").arg(button));
            option->setAccessibleName(button == line.yes ? QStringLiteral("YES") : QStringLiteral("NO"));
            pair->addButton(option, button);
            optYesNo[std::size_t(button)] = option;
        }
        m_pairs.push_back(pair);
    }

    // The order of the captions fixes the index passed to `Command1_Click`, whose list of actions
    // follows the same order: close, save, print, delete.
    ui::createButtonArray<4>(this, Command1, QStringLiteral("Command1"),
                             {QStringLiteral("Close"), QStringLiteral("Save"), QStringLiteral("Print"),
                              QStringLiteral("Delete")},
                             [this](int index) { Command1_Click(index); });
    const QPixmap lookup = ui::standardPicture(QStyle::SP_FileDialogContentsView, 16);
    cmdReqDoc = ui::make<QPushButton>(this, QStringLiteral("cmdReqDoc"));
    cmdRedAnes = ui::make<QPushButton>(this, QStringLiteral("cmdRedAnes"));
    for (QPushButton *button : {cmdReqDoc, cmdRedAnes}) {
        button->setIcon(lookup);
        button->setToolTip(QStringLiteral("Find the doctor by code or name"));
        // In a dialog, an auto-default button can be pressed by Enter from a text box, which would
        // open the doctor lookup while someone is typing.
        button->setAutoDefault(false);
    }
    RecordBoxes::upperCaseKeys({txtOperation});
    RecordBoxes::upperCaseKeys(txtRemarks);
    setCancelButton(Command1[0]);

    ui::connect(this, &ui::Form::Load, this, &PreOpRecordForm::Form_Load);
    // Refused over another station's change, Yes shows the record as stored.
    m_work.follow({.readAgain = [this] {
        // The record just read becomes the new baseline; without `markClean` it would be compared
        // with the earlier one and count as unsaved typing.
        loadRecord();
        markClean();
    }});
    ui::connect(cmdReqDoc, &QPushButton::clicked, this, &PreOpRecordForm::cmdReqDoc_Click);
    ui::connect(cmdRedAnes, &QPushButton::clicked, this, &PreOpRecordForm::cmdRedAnes_Click);
}

// Rows 0 to 2 come from the grid builder and use five columns: label, box, lookup button, label,
// box. Row 3 is added by hand: the operation box spans columns 1 to 4, or just 1 and 2 when
// `besideOperation` needs columns 3 and 4.
QLayout *PreOpRecordForm::headerLayout(const QString &surgeonLabel, const QString &besideLabel,
                                       QWidget *besideOperation)
{
    using namespace ui::layout;
    QLayout *header = Grid { "Patient's Name:", txtPx[0], st, "Room/Bed No.:", txtPx[3], br,
                             surgeonLabel, txtPx[1], cmdReqDoc, "Time Scheduled:", txtPx[4], br,
                             "Anesthesiologist:", txtPx[2], cmdRedAnes, "Date Scheduled:", txtPx[5] }
                          .build();
    // The cast is unchecked and relies on the builder returning a `QGridLayout`.
    auto *grid = static_cast<QGridLayout *>(header);
    grid->addWidget(new QLabel(QStringLiteral("Operation to be performed")), 3, 0);
    if (!besideOperation) {
        grid->addWidget(txtOperation, 3, 1, 1, 4);
        return header;
    }
    grid->addWidget(txtOperation, 3, 1, 1, 2);
    grid->addWidget(new QLabel(besideLabel), 3, 3);
    grid->addWidget(besideOperation, 3, 4);
    return header;
}

// Lays out the lines from `first` up to but not including `last`, so a form can spread its lines
// over several grids. The rows recorded in `m_gridRows` count within the grid returned here.
QGridLayout *PreOpRecordForm::linesGrid(const QString &heading, int first, int last)
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(8);
    int row = 0;
    const QStringList captions{heading, QStringLiteral("YES"), QStringLiteral("NO"), QStringLiteral("REMARKS")};
    for (int column = 0; column < captions.size(); ++column) {
        auto *caption = new QLabel(captions.at(column));
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        grid->addWidget(caption, row, column, column == 1 || column == 2 ? Qt::AlignHCenter : Qt::Alignment());
    }
    ++row;
    // Lines not yet placed hold -1. A later call finds the size already right and keeps the rows
    // recorded before.
    m_gridRows.resize(m_lines.size(), -1);
    for (int line = first; line < last; ++line) {
        const PreOpLine &entry = m_lines.at(std::size_t(line));
        if (entry.group) {
            auto *group = new QLabel(QString::fromUtf8(entry.group));
            QFont bold = group->font();
            bold.setBold(true);
            group->setFont(bold);
            grid->addWidget(group, row++, 0, 1, 4);
        }
        auto *label = new QLabel;
        // A label shows "&" as itself, not as an access key.
        label->setTextFormat(Qt::PlainText);
        label->setText(QString::fromUtf8(entry.label));
        // Short labels stay on one line; the long questions wrap.
        label->setWordWrap(true);
        // The text's width plus 4 is the minimum, capped at 330: a text 200 wide asks for 204 and
        // is not squeezed into wrapping, while one 500 wide asks for 330 and may wrap.
        label->setMinimumWidth(std::min(label->fontMetrics().horizontalAdvance(label->text()) + 4, 330));
        grid->addWidget(label, row, 0);
        if (entry.yes >= 0) {
            grid->addWidget(optYesNo[std::size_t(entry.yes)], row, 1, Qt::AlignHCenter);
            grid->addWidget(optYesNo[std::size_t(entry.no)], row, 2, Qt::AlignHCenter);
        }
        grid->addWidget(txtRemarks[std::size_t(line)], row, 3);
        // For example, a first line with a group heading has the captions in row 0, the heading in
        // row 1 and itself in row 2, so 2 is recorded. With `roomBelow`, row 3 stays empty and the
        // next line starts at row 4.
        m_gridRows[std::size_t(line)] = row++;
        if (entry.roomBelow)
            ++row;
    }
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(3, 2);
    return grid;
}

// Stops at the shorter of the two lists: boxes without an element keep their content, and surplus
// elements are ignored.
void PreOpRecordForm::showElements(const std::vector<QLineEdit *> &boxes, const QStringList &elements)
{
    // A number box shows its stored value as stored: it stands until the
    // nurse changes it.
    for (int i = 0; i < elements.size() && i < int(boxes.size()); ++i) {
        if (ui::NumberField *number = ui::numberFieldOf(*boxes[std::size_t(i)]))
            number->setStored(elements.at(i));
        else
            boxes[std::size_t(i)]->setText(elements.at(i));
    }
}

// Gives one element for each box, empty ones included, so that positions still match when
// `showElements` reads the list back. A number field contributes its saved value, not the text on
// show.
QStringList PreOpRecordForm::texts(const std::vector<QLineEdit *> &boxes)
{
    QStringList list;
    for (const QLineEdit *box : boxes) {
        const ui::NumberField *number = ui::numberFieldOf(*box);
        list << (number ? ui::savedValue(*number).toString() : box->text());
    }
    return list;
}

// The list has one element for each button, not for each line. With buttons 0 and 1 as a pair, Yes
// gives Y, N and an unanswered line gives N, N, which loads again as blank.
QStringList PreOpRecordForm::yesNoElements() const
{
    QStringList list;
    for (const QRadioButton *option : optYesNo)
        list << (option && option->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    return list;
}

// Changes one button and leaves its partner alone. If button 1 is chosen and Y, N is loaded,
// setting button 0 leaves both chosen until the call for button 1 clears it, so the caller has to
// go through both.
void PreOpRecordForm::setChosen(int button, bool chosen)
{
    QRadioButton *option = optYesNo.at(std::size_t(button));
    if (!option || option->isChecked() == chosen)
        return;
    // An exclusive pair keeps its chosen button; a blank line needs neither.
    QButtonGroup *pair = option->group();
    pair->setExclusive(false);
    option->setChecked(chosen);
    pair->setExclusive(true);
}

void PreOpRecordForm::Form_Load()
{
    RecordSave::loadOrUnload(this, [this] { loadRecord(); });
    // What a save would write: the record as typed, asked about before
    // Close, Escape or the window's X drop it unsaved. Declared as the record
    // loads, once its own boxes (of the checklist or the evaluation) exist;
    // the record as loaded is the baseline.
    guardUnsavedWork({[this] {
                          // These are the values `saveRecord` sends, without the admission and the
                          // signer. Remarks and yes/no answers are not listed, so a change in them
                          // is noticed only if `ownValues` reports it.
                          QVariantList values{txtPx[1]->text(), txtPx[2]->text(), txtPx[4]->text(), txtPx[5]->text(),
                                              txtOperation->text()};
                          return QVariant(values + ownValues());
                      },
                      ui::unsavedEntryQuestion()});
}

// `m_kind.ownColumns` is appended after a comma, so it cannot be empty, and it must name `Remarks`
// and `YesNo`, which are read below.
void PreOpRecordForm::loadRecord()
{
    // Save replaces the record whole: it goes only over the record read here.
    const db::Recordset row = RecordSave::readHeld(
        m_saveRecord, m_kind.record, m_kind.table,
        QStringLiteral("Surgeon, Anesthesiologist, TimeSched, DateSched, Operation, ") + m_kind.ownColumns,
        QStringLiteral("IDNum = ?"), {admission()});
    // With no stored record, the boxes stay as they are and the form serves for a new one.
    if (row.eof())
        return;
    txtPx[1]->setText(row.text(QStringLiteral("Surgeon")));
    txtPx[2]->setText(row.text(QStringLiteral("Anesthesiologist")));
    txtPx[4]->setText(row.text(QStringLiteral("TimeSched")));
    txtPx[5]->setText(row.text(QStringLiteral("DateSched")));
    txtOperation->setText(row.text(QStringLiteral("Operation")));
    showElements(txtRemarks, PackedList::unpack(row.text(QStringLiteral("Remarks")), int(txtRemarks.size())));
    showOwnColumns(row);
    // The count passed to `unpack` keeps each index within `optYesNo`. A null or empty column
    // yields no answers, and the buttons are then left untouched.
    const QStringList answers = PackedList::unpack(row.text(QStringLiteral("YesNo")), int(optYesNo.size()));
    for (int button = 0; button < answers.size(); ++button)
        setChosen(button, answers.at(button) == QLatin1String("Y"));
}

void PreOpRecordForm::Command1_Click(int Index)
{
    RecordSave::command(Index, {[this] { leave(); },
                                [this] {
                                    // A refused entry or a missing signature leaves the form open
                                    // with everything typed.
                                    if (!saveRecord())
                                        return;
                                    ui::MsgBox(m_kind.savedMessage, ui::vbInformation, QStringLiteral("Notificatioin"));
                                    // `saveRecord` has already marked the form clean, so closing
                                    // finds no unsaved work to ask about.
                                    ui::Forms::Unload(this);
                                },
                                [this] { printRecord(); }, [this] { deleteRecord(); }});
}

// Returns false, with nothing written, when the form's own check refuses the entries or nobody
// signs.
bool PreOpRecordForm::saveRecord()
{
    if (refusesOwnEntries())
        return false;
    // The procedure takes its arguments by position: admission, surgeon, anesthesiologist, time,
    // date, operation, then the kind's own values and finally the signer's code. A new value has
    // to be placed to match the procedure.
    QVariantList values{admission(), txtPx[1]->text(), txtPx[2]->text(), txtPx[4]->text(), txtPx[5]->text(),
                        txtOperation->text()};
    values += ownValues();
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Entered data will not be saved. \r\n") + m_kind.saveQuestion});
    if (!signer)
        return false;
    values << signer->code;
    // The procedure replaces the stored record (a delete, then an insert):
    // written whole or not at all, in one batch with the check of the record
    // read.
    db::Batch save(db::shared());
    save.call(m_kind.procedure, values);
    m_saveRecord.run(db::shared(), save);
    // Reached only once `run` has returned; if it throws, the entries still count as unsaved.
    markClean();
    return true;
}

// The report is handed just the admission, name and room, so the rest of the record is saved
// beforehand. Each print therefore goes through the entry check and the signature too.
void PreOpRecordForm::printRecord()
{
    if (!saveRecord())
        return;
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\") + m_kind.reportFile,
                         {admission(), txtPx[0]->text(), txtPx[3]->text()});
    // The record stays open after its printout: the nurse goes on with it
    // (a Delete, another Print) without opening it again.
    modStart::ShowReport(false, m_kind.reportCaption, false, false);
}

void PreOpRecordForm::deleteRecord()
{
    // The log text is taken from the boxes, not from the stored row, with the date before the
    // time. An empty box keeps its place: without an anesthesiologist, two colons follow the
    // surgeon.
    const QString shown = QStringList{txtOperation->text(), txtPx[1]->text(), txtPx[2]->text(), txtPx[5]->text(),
                                      txtPx[4]->text()}
                              .join(u':');
    if (RecordSave::deleteLogged(m_deleteRecord, m_kind.deleteQuestion,
                                  QStringLiteral("DELETE %1 WHERE IDNum = ?").arg(m_kind.table), {admission()}, admission(),
                                  m_kind.logPrefix + shown)
        != RecordSave::DeleteOutcome::Deleted)
        return;
    ui::tell(m_kind.deletedMessage);
    // The record is gone: what the boxes still show is not to be kept.
    markClean();
    ui::Forms::Unload(this);
}

// Works on the box that is loaded from and saved as `Surgeon`.
void PreOpRecordForm::cmdReqDoc_Click()
{
    RecordBoxes::lookupDoctor(txtPx[1]);
}

// Works on the box that is loaded from and saved as `Anesthesiologist`.
void PreOpRecordForm::cmdRedAnes_Click()
{
    RecordBoxes::lookupDoctor(txtPx[2]);
}
