#pragma once

#include "support/AppFixture.h"
#include "support/EditPatient.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"
#include "requests/ActivityTab.h"
#include "requests/RequestTab.h"
#include "workspace/frmFinal.h"

#include <QCoreApplication>
#include <QStringList>

/// The request tab of a workspace that is not shown: a stand-in database of
/// the test's own (schema only unless asked), a script that answers and
/// records every box, and no form left loaded afterwards.
class RequestTabTest : public testsupport::AppTest
{
protected:
    explicit RequestTabTest(bool withDemoRows = false)
        : AppTest(testsupport::StandInDatabase::Options{withDemoRows, false})
    {
    }

    ~RequestTabTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::ClientName.clear();
    }

    frmFinal &workspace() { return ui::form<frmFinal>(); }
    ui::FlexGrid &orders() { return *workspace().mshflexOrders; }

    /// The items of a list, in its order.
    static QStringList items(const ui::CheckListBox &list)
    {
        QStringList texts;
        for (int i = 0; i < list.ListCount(); ++i)
            texts << list.List(i);
        return texts;
    }

    /// The ticked items of a list.
    static QStringList ticked(const ui::CheckListBox &list)
    {
        QStringList texts;
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.Selected(i))
                texts << list.List(i);
        }
        return texts;
    }

    /// The cells of an order, columns 1 to 20, joined by "|".
    QString order(int row)
    {
        QStringList cells;
        for (int col = 1; col <= 20; ++col)
            cells << orders().TextMatrix(row, col);
        return cells.join(u'|');
    }

    ui::DialogScript script;
};
