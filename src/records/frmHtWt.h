#pragma once

// The height (cm) and weight (kg) of the patient in work. The side menu opens
// it with the patient and the values the workspace header shows; after a save
// the header takes the new values from it.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QMap>

class QLabel;
class QLineEdit;
class QPushButton;

class frmHtWt : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHtWt(QWidget *parent = nullptr);

    // Set before showing.
    PatientInWork Patient;
    /// The height and weight texts the header showed (the boxes show what
    /// is on file as the dialog opens).
    QString HeaderHeight;
    QString HeaderWeight;

    // Read after it closed.
    /// True once the new values were saved; then the header shows these.
    bool Saved = false;
    QString NewHeight;
    QString NewWeight;

    /// 1 the height, 0 the weight.
    QMap<int, QLineEdit *> txtHeight;
    /// 0 "&Save", 1 "&Close".
    QMap<int, QPushButton *> cmdOption;
    /// What a box being mended takes, under the boxes: the dialog is too
    /// small for the words beside a box.
    QLabel *lblMessage = nullptr;

    /// The texts as they stood when the form loaded.
    QString OldHeight;
    QString OldWeight;

    void Form_Load();
    void cmdOption_Click(int index);
    void txtHeight_KeyPress(int &keyAscii);

private:
    void Save();
    /// Reads the stored height and weight and holds them for Save.
    db::Recordset readStored();
    /// Fills the boxes from the rows readStored answered.
    void showStored(const db::Recordset &stored);

    ui::WindowWork m_work{this};
    /// Save: the height and weight with their log line.
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("frmHtWt.Save"));
};
