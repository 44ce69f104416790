#pragma once

// "Rehabilitation Medicine - Request Entry": a free-text request to the
// rehabilitation department for the patient in work (the requesting doctor,
// by code or, with code "0", by name, and his remarks), the admission's
// earlier requests with their status, and the cancellation of one still
// pending. Nothing is charged here; the department processes the rows. The
// workspace's other-departments list sets the patient and shows it modally.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"
#include "platform/ui/WindowWork.h"

#include <QMap>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ui {
class FlexGrid;
}

class frmPTRequestEntry : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPTRequestEntry(QWidget *parent = nullptr);

    /// The patient the requests are for; set before showing.
    void setPatient(const PatientInWork &patient) { Patient = patient; }
    const PatientInWork &patient() const { return Patient; }

    /// The colours of a cancelled and of a processed request's text.
    static constexpr qint64 kCanceledColor = 0x0000FF;
    static constexpr qint64 kProcessedColor = 0x00FF00;

    // The header: the patient's particulars, read-only.
    QLineEdit *txtPatient = nullptr;
    QLineEdit *txtDoctor1 = nullptr;
    QLineEdit *txtDoctor2 = nullptr;
    QLineEdit *txtId = nullptr;
    QLineEdit *txtPno = nullptr;
    QLineEdit *txtDateAdmitted = nullptr;
    QLineEdit *txtDob = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtAge = nullptr;
    QLineEdit *txtSex = nullptr;

    QGroupBox *fraNewRequest = nullptr;
    /// 1 the requesting doctor's code ("0": a doctor typed by name), 0 his
    /// name (typed only with code "0").
    QMap<int, QLineEdit *> txtRequestingDoctor;
    QToolButton *cmdReqDoc = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;

    QGroupBox *fraList = nullptr;
    /// 1 remarks, 2 requesting doctor, 3 date requested, 4 requested by,
    /// 5 status, 6 process date, 7 processed by, 8 revoke date, 9 revoked
    /// by, 10 request number.
    ui::FlexGrid *mshflexList = nullptr;
    /// 0 "&Save", 2 "&Close", 6 "&Refresh ".
    QMap<int, QPushButton *> Command1;
    QPushButton *cmdRevoke = nullptr;

    void Form_Load();
    void Command1_Click(int Index);
    void cmdRevoke_Click();
    void cmdReqDoc_Click();
    void mshflexList_Click();
    /// The check of the doctor line as either box is left (or Enter in the
    /// code box): true lets the focus go. Judged on the code box.
    bool txtRequestingDoctor_Validate(int Index);

private:
    void InitRequestGrid();
    void LoadRequestList();
    void ColorRequestRows();
    void RefreshList();
    void SavePTRequest();
    void RevokePTRequest(const QString &requestNum);
    void focusLater(QWidget *control);

    PatientInWork Patient;
    /// The code the last successful lookup put in the code box: a save
    /// with another code looks it up again.
    QString m_foundCode;
    /// Set while a check runs, so that the focus moves and boxes it causes
    /// start no second one.
    bool m_validating = false;

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_saveRequest = m_work.declareSave(QStringLiteral("frmPTRequestEntry.SavePTRequest"));
    const ui::WindowWork::Save m_cancel = m_work.declareSave(QStringLiteral("frmPTRequestEntry.CancelRequest"));
};
