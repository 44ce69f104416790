#pragma once

// The list screens that reprint a laboratory request form: a list of the
// patient's laboratory exams, "&Reprint" for the clicked row and "&Close".
// Each screen fills its list as it loads and says what a reprint stages.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "requests/modLabRequestForm.h"

#include <QMap>

class QPushButton;

namespace ui {
class FlexGrid;
}

class LabReprintList : public ui::Form
{
    Q_OBJECT

public:
    ui::FlexGrid *mshflexLabList = nullptr;
    /// 0 "&Reprint", 1 "&Close".
    QMap<int, QPushButton *> cmdOption;

    /// 0 reprints the current row's form, 1 unloads the screen.
    void cmdOption_Click(int Index);
    /// A click on the list offers the reprint.
    void mshflexLabList_Click();
    virtual void Form_Load() = 0;

protected:
    LabReprintList(const char *name, const QString &caption, QWidget *parent);

    /// The reprint of the current row's form.
    virtual void Reprint() = 0;

    /// The window's saves: the reprint stages the nurse's form lines again.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_replaceLines = m_work.declareSave(modLabRequestForm::kReplaceRequestFormLines);
};
