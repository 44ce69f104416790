#include "records/frmVitalsSignsRemarks.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "records/DialogAnswer.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

frmVitalsSignsRemarks::frmVitalsSignsRemarks(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmVitalsSignsRemarks"));
    setWindowTitle(QStringLiteral("Remarks"));
    fraRemarks = ui::make<QGroupBox>(this, "fraRemarks", "Enter Remarks");
    txtVitalRemarks = ui::make<QPlainTextEdit>(fraRemarks, "txtVitalRemarks");
    cmdOK = ui::make<QPushButton>(this, "cmdOK", "OK");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "Cancel");
    setCancelButton(cmdCancel);
    using namespace ui::layout;
    Column { Group(fraRemarks, Column { txtVitalRemarks }), Row { st, cmdOK, cmdCancel } }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmVitalsSignsRemarks::Form_Load);
    ui::connect(cmdOK, &QPushButton::clicked, this, &frmVitalsSignsRemarks::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmVitalsSignsRemarks::cmdCancel_Click);
    // A remark typed over the one handed in is asked about before Cancel,
    // Escape or the window's X drop it; the baseline is the remark handed in.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtVitalRemarks})); },
                      ui::unsavedEntryQuestion()});
}

std::optional<QString> frmVitalsSignsRemarks::ask(const QString &remarks)
{
    return records::askDialog(&frmVitalsSignsRemarks::m_answer,
                              [&remarks](frmVitalsSignsRemarks &dialog) { dialog.m_remarks = remarks; });
}

void frmVitalsSignsRemarks::Form_Load()
{
    txtVitalRemarks->setPlainText(m_remarks);
}

void frmVitalsSignsRemarks::cmdOK_Click()
{
    if (m_answer)
        *m_answer = txtVitalRemarks->toPlainText().replace(u'\'', u'`');
    m_answer = nullptr;
    // Handed back: nothing of it is lost as the dialog goes.
    markClean();
    ui::Forms::Unload(this);
}

void frmVitalsSignsRemarks::cmdCancel_Click()
{
    // No answer is written: the caller's stays empty once the dialog goes,
    // and No keeps the dialog open with its remark.
    leave();
}
