#include "frmSample.h"

#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QHash>
#include <QVBoxLayout>

frmSampleRemarks::frmSampleRemarks()
{
    setObjectName(QStringLiteral("frmSampleRemarks"));
    setWindowTitle(QStringLiteral("Remarks"));
    txtRemarks = new QLineEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtStat = new QLineEdit(this);
    txtStat->setObjectName(QStringLiteral("txtStat"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtRemarks);
    layout->addWidget(txtStat);
    layout->addWidget(cmdOK);
    layout->addWidget(cmdCancel);
    setCancelButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmSampleRemarks::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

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

    mshflexEntry = new ui::FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    txtEntry = new QLineEdit(this);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtNote = new QLineEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdRemarks = new QPushButton(QStringLiteral("&Remarks"), this);
    cmdRemarks->setObjectName(QStringLiteral("cmdRemarks"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(mshflexEntry, 0, 0, 1, 3);
    layout->addWidget(txtNote, 1, 0, 1, 3);
    layout->addWidget(cmdDelete, 2, 0);
    layout->addWidget(cmdRemarks, 2, 1);
    layout->addWidget(cmdClose, 2, 2);

    mnuPopup = new QMenu(QStringLiteral("Entry"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuCopyCode = mnuPopup->addAction(QStringLiteral("&Copy Code"));
    mnuCopyCode->setObjectName(QStringLiteral("mnuCopyCode"));
    mnuClearRow = mnuPopup->addAction(QStringLiteral("C&lear Row"));
    mnuClearRow->setObjectName(QStringLiteral("mnuClearRow"));
    connect(mnuCopyCode, &QAction::triggered, this,
            [this] { CopiedCode = mshflexEntry->TextMatrix(mshflexEntry->Row(), colCode); });
    connect(mnuClearRow, &QAction::triggered, this,
            [this] { mshflexEntry->blankRow(mshflexEntry->Row(), colCode); });

    mshflexEntry->setRows(2);
    mshflexEntry->setCols(5);
    mshflexEntry->setFormatString(QStringLiteral(" |<CODE      |<DESCRIPTION                |<QTY|<REMARKS            "));
    mshflexEntry->setColWidth(colNo, 300);
    mshflexEntry->setTextMatrix(1, colNo, QStringLiteral("1"));

    entry = new ui::GridEntry(mshflexEntry, txtEntry, ui::GridEntry::Automatic, this);
    entry->setMaxLength(colCode, 10);
    entry->setMaxLength(colQty, 2);
    entry->setNumeric(colQty, true);
    entry->setLocked(colDescription, true);
    // A row without an exam takes input only in its code.
    entry->setCanPlace([this](int row, int col) {
        return col == colCode || !mshflexEntry->TextMatrix(row, colDescription).isEmpty();
    });
    entry->setRowComplete([this](int row) {
        return !mshflexEntry->TextMatrix(row, colCode).isEmpty() && !mshflexEntry->TextMatrix(row, colQty).isEmpty();
    });
    connect(entry, &ui::GridEntry::Validate, this, &frmSample::txtEntry_Validate);

    ui::KeyHook *preview = ui::KeyHook::preview(this);
    connect(preview, &ui::KeyHook::KeyDown, this, &frmSample::Form_KeyDown);
    connect(preview, &ui::KeyHook::KeyPress, this, &frmSample::Form_KeyPress);
    connect(mshflexEntry, &ui::FlexGrid::MouseDown, this, &frmSample::mshflexEntry_MouseDown);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSample::cmdDelete_Click);
    connect(cmdRemarks, &QPushButton::clicked, this, &frmSample::cmdRemarks_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // The entry box starts on the first code cell once the form is up.
    connect(this, &ui::Form::Activate, this, [this] {
        if (!txtEntry->isVisible())
            entry->place(mshflexEntry->Row(), mshflexEntry->Col());
    });
}

void frmSample::Form_KeyDown(int &key, int)
{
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
        ui::MsgBox(QStringLiteral("Quantity should be > 0."), ui::vbInformation, QStringLiteral("Notification"));
        cancel = true;
    }
}

void frmSample::mshflexEntry_MouseDown(int button, int, int, int)
{
    if (button != ui::vbRightButton || mshflexEntry->MouseRow() < 1)
        return;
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

void frmSample::cmdRemarks_Click()
{
    frmSampleRemarks remarks;
    remarks.txtRemarks->setText(mshflexEntry->TextMatrix(mshflexEntry->Row(), colRemarks));
    ui::showModal(remarks);
    if (!remarks.Cancelled)
        mshflexEntry->setTextMatrix(mshflexEntry->Row(), colRemarks, remarks.Remarks);
}
