#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridEntry.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

/// Remarks for one row, handed back through its public properties; its OK
/// asks for confirmation when the request is marked STAT.
class frmSampleRemarks : public ui::Form
{
    Q_OBJECT

public:
    frmSampleRemarks();

    QLineEdit *txtRemarks;
    QLineEdit *txtStat;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    QString Remarks;
    bool Cancelled = true;

private:
    void cmdOK_Click();
};

/// A small entry form written the way the station's entry forms are: an
/// entry grid with its entry box, a delete that asks, a remarks dialog, a
/// pop-up menu on the grid and a key preview that swallows the apostrophe.
class frmSample : public ui::Form
{
    Q_OBJECT

public:
    frmSample();

    ui::FlexGrid *mshflexEntry;
    QLineEdit *txtEntry;
    QLineEdit *txtNote;
    QPushButton *cmdDelete;
    QPushButton *cmdRemarks;
    QPushButton *cmdClose;
    QMenu *mnuPopup;
    QAction *mnuClearRow;
    QAction *mnuCopyCode;

    ui::GridEntry *entry;
    QString CopiedCode;

    enum Column { colNo = 0, colCode = 1, colDescription = 2, colQty = 3, colRemarks = 4 };

private:
    void Form_KeyDown(int &key, int shift);
    void Form_KeyPress(int &keyAscii);
    void txtEntry_Validate(int row, int col, QString &text, bool &cancel);
    void mshflexEntry_MouseDown(int button, int shift, int x, int y);
    void cmdDelete_Click();
    void cmdRemarks_Click();
};
