// The workspace's result tab ("&View  Results"): its sub-tabs by department
// and the members the workspace shell calls. The results themselves are
// listed here as that work is added.

#include "workspace/frmFinal.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char *const kResultTabs[] = {"&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station",
                                   "Rehabilitation Medicine", "Nuclear", "Pulmonary", "Neurology", "MRI",
                                   "Center for Women", "CBG"};
} // namespace

QWidget *frmFinal::makeResultsPage()
{
    auto *page = new QWidget(this);
    tabSSTab2 = ui::make<ui::TabControl>(page, "tabSSTab2");
    QList<QWidget *> subTabs;
    for (const char *caption : kResultTabs) {
        auto *subTab = new QWidget(tabSSTab2);
        tabSSTab2->addTab(subTab, QString::fromLatin1(caption));
        subTabs << subTab;
    }
    using namespace ui::layout;
    cmdResultX[2] = ui::make<QPushButton>(subTabs[0], "cmdResultX(2)", "View");
    cmdResultU[2] = ui::make<QPushButton>(subTabs[1], "cmdResultU(2)", "View");
    cmdCTexit[2] = ui::make<QPushButton>(subTabs[2], "cmdCTexit(2)", "View");
    Column { Row { st, cmdResultX[2] }, st }.attachTo(subTabs[0]);
    Column { Row { st, cmdResultU[2] }, st }.attachTo(subTabs[1]);
    Column { Row { st, cmdCTexit[2] }, st }.attachTo(subTabs[2]);

    imgRequest[12] = ui::make<QLabel>(subTabs[7], "imgRequest(12)");
    imgRequest[13] = ui::make<QLabel>(subTabs[7], "imgRequest(13)");
    txtPulmoInterpretation = ui::make<QLineEdit>(subTabs[7], "txtPulmoInterpretation");
    mshflexPulmo = ui::make<ui::FlexGrid>(subTabs[7], "mshflexPulmo");
    cmdPulmo[1] = ui::make<QPushButton>(subTabs[7], "cmdPulmo(1)", "View");
    cmdPulmo[1]->hide();
    Column { Row { imgRequest[12], txtPulmoInterpretation, imgRequest[13], st, cmdPulmo[1] }, grow(mshflexPulmo) }
        .attachTo(subTabs[7]);

    fraResults = ui::make<QGroupBox>(page, "fraResults", "Examination Results");
    mshResults = ui::make<ui::FlexGrid>(page, "mshResults");
    fraResults->hide();
    Column { grow(tabSSTab2), grow(Group(fraResults, Column { grow(mshResults) })) }.attachTo(page);
    return page;
}

void frmFinal::LoadXrayResults() {}

void frmFinal::Get_HeartResults() {}

void frmFinal::Get_PTResults() {}

void frmFinal::Get_NuclearResults() {}
