#pragma once

// "Nurse Monitoring Protocol": the station's patients under a monitoring
// protocol as at the server's time, read again whenever the list comes to
// the front. A pick hands back the admission of the chosen row as the list
// loaded it; the caller reads it from the form once the form has closed.

#include "platform/ui/Forms.h"

class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
}

class frmNurseMonitorProtocol : public ui::Form
{
    Q_OBJECT

public:
    explicit frmNurseMonitorProtocol(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    /// Column 1 the patient and protocol, column 2 (hidden) the value a pick
    /// hands back, columns 8 and 9 shown, the rest hidden.
    ui::FlexGrid *mshflexList = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lblRecNum = nullptr;
    QPushButton *cmdOK = nullptr;

    /// Results: false until a row is picked (every load starts afresh), and
    /// column 2 of the picked row.
    bool ProtocolPatientChosen = false;
    QString ChosenProtocolPatient;

    void Form_Load();
    void Form_Activate();
    void LoadProtocolPatients();
    void mshflexList_DblClick();
    void mshflexList_KeyDown(int &key, int shift);
    void cmdOK_Click();

private:
    void pick();
};
