#pragma once

// "Notification for Hemodialysis": asks the hemodialysis unit for a dialysis
// treatment of the patient in work (date and time, duration, access,
// dialyzer, doctors, diagnosis, dialyzate, heparin, flow rates, treatment
// and priority), sent behind the nurse's validation while no earlier
// notification of the admission is still pending; and the station's
// notifications, listed below the entry when the nurse asks, each revoked by
// a double-click. The side menu sets IdNum and HospNum and shows it modally.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QMap>

struct clsDoctorRecord;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DatePicker;
class FlexGrid;
}

class frmNotificationforHemodialysis : public ui::Form
{
    Q_OBJECT

public:
    explicit frmNotificationforHemodialysis(QWidget *parent = nullptr);

    /// Fills the access-type list with the access types in use.
    void Get_AccessType();
    QString IdNum;
    QString HospNum;

    // The patient box: captions and values 0 last name .. 8 classification.
    QGroupBox *fraHemodialysis = nullptr;
    QMap<int, QLabel *> lblInfo;
    QMap<int, QLabel *> lblData;

    /// 0 the date, 1 the time of the treatment.
    QMap<int, ui::DatePicker *> dtpHemo;
    QComboBox *cboDuration = nullptr;
    QComboBox *cboAccessType = nullptr;
    /// 0 the dialyzer's description, 1 (hidden) its code.
    QMap<int, QLineEdit *> txtDialyzer;
    QPushButton *cmdDialyzer = nullptr;
    /// The drop-down list of dialyzers.
    QFrame *Picture6 = nullptr;
    ui::FlexGrid *mshflexDialyzer = nullptr;
    /// 0 the doctor's name, 1 (hidden) the doctor's code.
    QMap<int, QLineEdit *> txtConsultant;
    QPushButton *cmdConsultant = nullptr;
    QMap<int, QLineEdit *> txtResident;
    QPushButton *cmdResident = nullptr;
    QPlainTextEdit *txtDiagnosis = nullptr;
    QComboBox *cboDialyzate = nullptr;
    QComboBox *cboHeparin = nullptr;
    QLineEdit *txtPS = nullptr;
    QPlainTextEdit *txtOthers = nullptr;
    /// 0 "Cash", 1 "Charge".
    QMap<int, QRadioButton *> optTransaction;
    /// 0 "HD", 1 "HDF", 2 "SLED", 3 "CRRT".
    QMap<int, QRadioButton *> optTreatment;
    /// 0 "A", 1 "B", 2 "C".
    QMap<int, QRadioButton *> optLevel;
    QComboBox *cboDFR = nullptr;
    QComboBox *cboBFR = nullptr;
    /// 0 "&Save && Send Notification to Hemo", 1 "&Exit".
    QMap<int, QPushButton *> cmdOption;
    QPushButton *cmdList = nullptr;
    /// The station's notifications, shown while the form is tall.
    QGroupBox *fraList = nullptr;
    ui::FlexGrid *mshflexLsitHemodialysis = nullptr;

    /// Whether the list of notifications is shown below the entry.
    bool ShowsList() const;

    void Form_Load();
    void cmdOption_Click(int index);
    void cmdList_Click();
    void cmdDialyzer_Click();
    void txtDialyzer_KeyPress(int index, int &keyAscii);
    void mshflexDialyzer_Click();
    void cmdConsultant_Click();
    void cmdResident_Click();
    void mshflexLsitHemodialysis_DblClick();

private:
    void SearchDialyzers();
    void LoadHemodialysisPatient(const QString &idNum);
    /// True when a notification of the admission is still pending (the
    /// nurse is told when it was sent). Raises db::DbError when it cannot
    /// be read.
    bool CheckPendingNotification(const QString &idNum);
    void LoadHemodialysisRequests();
    void SearchDoctor(QMap<int, QLineEdit *> &boxes);
    void showDoctor(QMap<int, QLineEdit *> &boxes, const clsDoctorRecord &doctor);
    /// A doctor typed in boxes[0] and not searched, looked up at Save.
    bool takeOpenDoctor(QMap<int, QLineEdit *> &boxes, const QString &boxName);
    void Save();
    void RevokeNotification();

    QButtonGroup *m_transactionGroup = nullptr;
    QButtonGroup *m_treatmentGroup = nullptr;
    QButtonGroup *m_levelGroup = nullptr;

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_saveRequest =
        m_work.declareSave(QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"));
    const ui::WindowWork::Save m_revoke =
        m_work.declareSave(QStringLiteral("frmNotificationforHemodialysis.RevokeNotification"));
};
