#pragma once

// The result viewing of a discharged patient's earlier admission, opened from
// the search of discharged patients with the chosen stay as a value. Its
// header names the patient and the admission; its pages are the workspace's
// results, profile and clinical-summary tabs given that admission, the
// results reading each list afresh at every choice of its department.

#include "components/clsPatientSearch.h"
#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

#include <QMap>

class ClinicalSummaryTab;
class ProfileTab;
class QLabel;
class QLineEdit;
class QPushButton;
class ResultsTab;

namespace ui {
class TabControl;
} // namespace ui

class frmDischargeViewing : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDischargeViewing(QWidget *parent = nullptr);

    /// The admission chosen in the search, as the opener knows it: the two
    /// numbers always; the room, admission date and account when the
    /// admission was found.
    void setPatient(const PatientInWork &patient);
    /// The admission in view, as the last header load read it.
    const PatientInWork &patient() const { return m_patient; }

    // The main pages, by their place on tabSSTab1.
    enum Page { PageResults = 2, PageProfile = 5, PageClinicalSummary = 6, PageCount = 8 };

    // The header, row by row.
    QLineEdit *txtPatient = nullptr;
    QLineEdit *txtId = nullptr;
    QLineEdit *txtDob = nullptr;
    QLineEdit *txtAge = nullptr;
    QLineEdit *txtSex = nullptr;
    /// "PERSONAL" or the company the account bills, in red.
    QLineEdit *txtPxAccount = nullptr;
    QLineEdit *txtDoctor2 = nullptr;
    QLineEdit *txtPno = nullptr;
    QLineEdit *txtStatus = nullptr;
    QLineEdit *txtWt = nullptr;
    QLineEdit *txtBloodType = nullptr;
    QLineEdit *txtDiagnosis = nullptr;
    QLineEdit *txtDateAdmitted = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtAdiet = nullptr;
    QLineEdit *txtHt = nullptr;
    QMap<int, QLabel *> lblPhilhealth;

    ui::TabControl *tabSSTab1 = nullptr;
    ResultsTab *resultsTab = nullptr;
    ProfileTab *profileTab = nullptr;
    ClinicalSummaryTab *clinicalSummaryTab = nullptr;
    QPushButton *cmdExit = nullptr;

    void Form_Load();
    /// At every activation (also when a report opened from the form
    /// closes): the header and the x-ray results afresh.
    void Form_Activate();
    /// Fills the header from the admission in view; an admission that
    /// cannot be read leaves what the opener wrote.
    void LoadPatientHeader();
    void tabSSTab1_Click(int previousTab);

private:
    /// Hands the admission to the pages.
    void givePages();

    PatientInWork m_patient;
    /// The viewer's own search: the workspace's current admission stays the
    /// one in work while a past admission is read.
    clsPatientSearch m_search;
    bool m_searchConnected = false;
};
