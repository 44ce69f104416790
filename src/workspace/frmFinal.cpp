#include "workspace/frmFinal.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit *headerBox(QWidget *form, const char *name)
{
    auto *box = new QLineEdit(form);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

} // namespace

frmFinal::frmFinal(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmFinal"));
    setWindowTitle(QStringLiteral("Nursing Services"));

    txtId = headerBox(this, "txtId");
    txtADMDiagnosis = headerBox(this, "txtADMDiagnosis");
    txtHt = headerBox(this, "txtHt");
    txtWt = headerBox(this, "txtWt");

    tabSSTab1 = new ui::TabControl(this);
    tabSSTab1->setObjectName(QStringLiteral("tabSSTab1"));
    auto *requests = new QWidget(tabSSTab1);
    mshflexOrders = new ui::FlexGrid(requests);
    mshflexOrders->setObjectName(QStringLiteral("mshflexOrders"));
    mshflexOrders->setCols(21);
    mshflexOrders->setFormatString(QStringLiteral(
        " |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS"
        "|LIST|STRING|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS"));
    mshflexOrders->setRows(2);
    lstListLaboratory = new ui::CheckListBox(requests);
    lstListLaboratory->setObjectName(QStringLiteral("lstListLaboratory"));
    lstListLaboratory->setSorted(true);
    lstListLaboratory->setFixedPitch(true);
    // Bookkeeping of the orders grid, never shown to the nurse.
    mshflexProfileList = new ui::FlexGrid(requests);
    mshflexProfileList->setObjectName(QStringLiteral("mshflexProfileList"));
    mshflexProfileList->setFormatString(QStringLiteral(
        " |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      "));
    mshflexProfileList->setRows(2);
    mshflexProfileList->hide();
    auto *requestsLayout = new QVBoxLayout(requests);
    requestsLayout->addWidget(lstListLaboratory);
    requestsLayout->addWidget(mshflexOrders);
    tabSSTab1->addTab(requests, QStringLiteral("&Send Requests"));

    // The label is placed by hand: the banner puts it right under the tabs
    // when the outstanding balance is shown, and leaves it hidden otherwise.
    lblOutstanding = new QLabel(QStringLiteral("Outstanding Balance: "), this);
    lblOutstanding->setObjectName(QStringLiteral("lblOutstanding"));
    lblOutstanding->hide();

    auto *header = new QFormLayout;
    header->addRow(QStringLiteral("Admission No.:"), txtId);
    header->addRow(QStringLiteral("Admitting Diagnosis:"), txtADMDiagnosis);
    auto *measures = new QHBoxLayout;
    measures->addWidget(new QLabel(QStringLiteral("Ht:"), this));
    measures->addWidget(txtHt);
    measures->addWidget(new QLabel(QStringLiteral("Wt:"), this));
    measures->addWidget(txtWt);
    header->addRow(measures);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(tabSSTab1, 1);
    // Room under the tabs for the outstanding balance.
    layout->addSpacing(lblOutstanding->sizeHint().height());
}
