/*
 * Builds a sample entry form, a grid whose cells are typed into through one shared text box, and
 * the small remarks dialog it opens. The entry object moves the box and calls back into the form,
 * which decides where input may go, when a row is complete and whether a value stands. Key
 * handlers swallow a key by setting it to 0. Deleting, the pop-up menu and the remarks dialog work
 * on the grid's current row, so that row has to be right before they run.
 */
#include "frmSample.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QHash>

frmSampleRemarks::frmSampleRemarks()
{
    setObjectName(QStringLiteral("frmSampleRemarks"));
    setWindowTitle(QStringLiteral("Remarks"));
    txtRemarks = ui::make<QLineEdit>(this, "txtRemarks");
    txtStat = ui::make<QLineEdit>(this, "txtStat");
    cmdOK = ui::make<QPushButton>(this, "cmdOK", "&OK");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "&Cancel");

    using namespace ui::layout;
    Column { txtRemarks, txtStat, cmdOK, cmdCancel }.attachTo(this);
    setCancelButton(cmdCancel);

    ui::connect(cmdOK, &QPushButton::clicked, this, &frmSampleRemarks::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only an exact Y asks, and No returns before anything is set, so the dialog stays open with its
// text. The results are written before accept() because the caller reads them once showModal
// returns.
void frmSampleRemarks::cmdOK_Click()
{
    if (txtStat->text() == QLatin1String("Y") &&
        ui::MsgBox(QStringLiteral("Send this request as STAT?"), ui::vbYesNo + ui::vbQuestion,
                   QStringLiteral("Confirmation")) == ui::vbNo)
        return;
    Remarks = txtRemarks->text();
    Cancelled = false;
    accept();
}

frmSample::frmSample()
{
    setObjectName(QStringLiteral("frmSample"));
    setWindowTitle(QStringLiteral("Sample Entry"));
    resize(700, 400);

    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    txtEntry = ui::make<QLineEdit>(this, "txtEntry");
    txtNote = ui::make<QLineEdit>(this, "txtNote");
    cmdDelete = ui::make<QPushButton>(this, "cmdDelete", "&Delete");
    cmdRemarks = ui::make<QPushButton>(this, "cmdRemarks", "&Remarks");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    using namespace ui::layout;
    // txtEntry is left out of the layout, since entry places it on the cell being edited.
    Grid {
        span(3, mshflexEntry), br,
        span(3, txtNote), br,
        cmdDelete, cmdRemarks, cmdClose,
    }.attachTo(this);

    mnuPopup = ui::make<QMenu>(this, "mnuPopup", "Entry");
    mnuCopyCode = ui::make<QAction>(mnuPopup, "mnuCopyCode", "&Copy Code");
    mnuClearRow = ui::make<QAction>(mnuPopup, "mnuClearRow", "C&lear Row");
    mnuPopup->addActions({mnuCopyCode, mnuClearRow});
    ui::connect(mnuCopyCode, &QAction::triggered, this,
                [this] { CopiedCode = mshflexEntry->TextMatrix(mshflexEntry->Row(), colCode); }, "frmSample.mnuCopyCode_Click");
    ui::connect(mnuClearRow, &QAction::triggered, this,
                [this] { mshflexEntry->blankRow(mshflexEntry->Row(), colCode); }, "frmSample.mnuClearRow_Click");

    mshflexEntry->setRows(2);
    mshflexEntry->setCols(5);
    // Five fields for the five columns, in the order of the Column enum. They caption row 0, so
    // entry starts in row 1.
    mshflexEntry->setFormatString(QStringLiteral(" |<CODE      |<DESCRIPTION                |<QTY|<REMARKS            "));
    mshflexEntry->setColWidth(colNo, 300);
    mshflexEntry->setTextMatrix(1, colNo, QStringLiteral("1"));

    entry = new ui::GridEntry(mshflexEntry, txtEntry, ui::GridEntry::Automatic, this);
    entry->setMaxLength(colCode, 10);
    entry->setMaxLength(colQty, 2);
    entry->setNumberKind(colQty, &ui::kinds::quantity(), QStringLiteral("quantity"));
    entry->setLocked(colDescription, true);
    // A row without an exam takes input only in its code.
    entry->setCanPlace([this](int row, int col) {
        // An accepted code is what fills the description, so in an empty row only CODE opens; once
        // CBC is accepted, QTY can take input too.
        return col == colCode || !mshflexEntry->TextMatrix(row, colDescription).isEmpty();
    });
    entry->setRowComplete([this](int row) {
        return !mshflexEntry->TextMatrix(row, colCode).isEmpty() && !mshflexEntry->TextMatrix(row, colQty).isEmpty();
    });
    ui::connect(entry, &ui::GridEntry::Validate, this, &frmSample::txtEntry_Validate);

    ui::KeyHook *preview = ui::KeyHook::preview(this);
    ui::connect(preview, &ui::KeyHook::KeyDown, this, &frmSample::Form_KeyDown);
    ui::connect(preview, &ui::KeyHook::KeyPress, this, &frmSample::Form_KeyPress);
    ui::connect(mshflexEntry, &ui::FlexGrid::MouseDown, this, &frmSample::mshflexEntry_MouseDown);
    ui::connect(cmdDelete, &QPushButton::clicked, this, &frmSample::cmdDelete_Click);
    ui::connect(cmdRemarks, &QPushButton::clicked, this, &frmSample::cmdRemarks_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // The entry box starts on the first code cell once the form is up.
    ui::connect(this, &ui::Form::Activate, this, [this] {
        // An entry box already showing stays where it is if Activate comes again.
        if (!txtEntry->isVisible())
            entry->place(mshflexEntry->Row(), mshflexEntry->Col());
    }, "frmSample.Form_Activate");
}

void frmSample::Form_KeyDown(int &key, int)
{
    // F3 removes the row without the question that cmdDelete_Click asks.
    if (key == Qt::Key_F3) {
        key = 0;
        entry->removeRow(mshflexEntry->Row());
    }
}

void frmSample::Form_KeyPress(int &keyAscii)
{
    // Typed text ends up between quotes in the statements of the database.
    if (keyAscii == '\'')
        keyAscii = 0;
}

// text and cancel are references that carry the answer back. " CBC " is trimmed and found, its
// name goes into the description and "CBC" is handed back; "XYZ" sets cancel and leaves the
// description as it was.
void frmSample::txtEntry_Validate(int row, int col, QString &text, bool &cancel)
{
    static const QHash<QString, QString> exams = {{QStringLiteral("CBC"), QStringLiteral("COMPLETE BLOOD COUNT")},
                                                  {QStringLiteral("FBS"), QStringLiteral("FASTING BLOOD SUGAR")}};
    if (col == colCode) {
        const QString code = text.trimmed();
        if (!exams.contains(code)) {
            ui::MsgBox(QStringLiteral("Examination not found."), ui::vbExclamation, QStringLiteral("Notification"));
            cancel = true;
            return;
        }
        mshflexEntry->setTextMatrix(row, colDescription, exams.value(code));
        text = code;
    } else if (col == colQty && text.toInt() <= 0) {
        // toInt() gives 0 for text that is no whole number, so an empty quantity is refused just
        // as "0" is.
        ui::MsgBox(QStringLiteral("Quantity should be > 0."), ui::vbInformation, QStringLiteral("Notification"));
        cancel = true;
    }
}

void frmSample::mshflexEntry_MouseDown(int button, int, int, int)
{
    // Row 0 holds the captions, so the menu opens only over entry rows.
    if (button != ui::vbRightButton || mshflexEntry->MouseRow() < 1)
        return;
    // Has to come before the menu: both actions read Row() when triggered and would otherwise work
    // on the row chosen earlier.
    mshflexEntry->setRow(mshflexEntry->MouseRow());
    ui::PopupMenu(*mnuPopup);
}

void frmSample::cmdDelete_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbYesNo + ui::vbQuestion,
                   QStringLiteral("Confirmation")) == ui::vbNo)
        return;
    entry->removeRow(mshflexEntry->Row());
}

// The dialog is a local object, so its public results can still be read after it closes. Cancelled
// starts as true and only OK clears it, so leaving any other way keeps the row's remarks.
void frmSample::cmdRemarks_Click()
{
    frmSampleRemarks remarks;
    remarks.txtRemarks->setText(mshflexEntry->TextMatrix(mshflexEntry->Row(), colRemarks));
    ui::showModal(remarks);
    if (!remarks.Cancelled)
        mshflexEntry->setTextMatrix(mshflexEntry->Row(), colRemarks, remarks.Remarks);
}
