#pragma once

// The workspace's "Patient Pro&file" tab: the nursing admission record of the
// patient in work (admitting information with the past, personal and social
// and family history and the allergies, the physical examination, the course
// in the ward and the review of systems), read-only until the nurse edits it,
// saved whole behind a user validation.

#include "platform/db/AsRead.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class clsPatientSearch;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class LeaveGuard;
class TabControl;
}

/// The patient-profile tab. The workspace fills the admitting boxes when the
/// patient loads, hands the tab the patient value and calls
/// `LoadPatientProfile` each time the tab is chosen behind its right.
class ProfileTab : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileTab(QWidget *parent = nullptr);

    void setPatient(const PatientInWork &patient) { m_patient = patient; }
    /// The patient search the admitting information is read through: the
    /// workspace's own when none is given, a search of its own where another
    /// admission is shown (a discharged patient's), so the workspace's
    /// current admission stays as it is.
    clsPatientSearch *patientSearch = nullptr;
    const PatientInWork &patient() const { return m_patient; }

    /// Fills the whole profile from the stored records; nothing is kept from
    /// an earlier load. A record that cannot be read is reported; the page
    /// keeps what was read before it and stays usable.
    void LoadPatientProfile();
    /// The profile of a past admission: shown for reading only, with no
    /// button that edits, saves or reloads it, its clinical summary printed
    /// for the admission in view.
    void ShowForReading();
    /// The course in the ward is read from the hospital's course-in-the-ward
    /// table where the setting keeps it there (the workspace); a past
    /// admission's profile shows the course its profile row holds.
    bool ReadCourseWardTable = true;
    /// True: read-only (the state when the workspace opens).
    void SetProfileEditMode(bool readOnly);
    /// Shows page 0 or 2 laid out to the tab (the other pages keep theirs)
    /// when NurseResolutionAutoResize is on; nothing with the setting off.
    void LayoutProfileTab(qint16 page);
    /// The profile's page switch: a page with a layout of its own (0 to 2)
    /// is laid out as it comes up.
    void tabPatientProfile_Click(int previousTab);

    // The codes as the records keep them.
    /// The allergy codes of the twelve boxes, in box order.
    static const QStringList &allergyCodes();
    /// The box of an allergy code; -1 for a code the hospital does not list.
    static int allergyBox(const QString &code);
    /// The box of a history code ("1" is box 0) in a group of `boxes`; -1
    /// for anything else.
    static int historyBox(const QString &code, int boxes);
    /// A findings section's text after its box with `caption` was checked or
    /// unchecked: the caption joins the list at its end or leaves it.
    static QString toggledFindingText(const QString &text, const QString &caption, bool checked);

    /// The profile as typed after Edit and not saved: the workspace asks it
    /// before it lets the patient go, and the tab before it reloads.
    ui::LeaveGuard *leaveGuard = nullptr;
    /// Whether the profile was last read whole: Save writes every field of
    /// it back, so it stays shut over a profile not read whole, and Edit
    /// reads it again.
    bool readWhole() const { return m_work.readWhole(); }

    /// 0 "Admitting Information", 1 "Physical Examination", 2 "Course in the
    /// Ward", 3 "Review of Systems".
    ui::TabControl *tabPatientProfile = nullptr;

    // Page 0.
    QLineEdit *txtMannerOfAdmission = nullptr;
    QLineEdit *txtADMDiagnosis = nullptr;
    QLineEdit *txtChiefComplaints = nullptr;
    QLineEdit *txtImpression = nullptr;
    QPlainTextEdit *txtBriefHistory = nullptr;
    QGroupBox *fraPastHistory = nullptr;
    std::array<QCheckBox *, 18> chkPH{};
    QPlainTextEdit *txtPastHistory = nullptr;
    QGroupBox *fraSocialHistory = nullptr;
    std::array<QCheckBox *, 3> chkPSH{};
    QGroupBox *fraFamilyHistory = nullptr;
    std::array<QCheckBox *, 8> chkFH{};
    QPlainTextEdit *txtFMOthers = nullptr;
    QGroupBox *fraAllergies = nullptr;
    std::array<QCheckBox *, 12> chkAllergy{};
    QPlainTextEdit *txtAllergyOthers = nullptr;

    // Page 1.
    QPlainTextEdit *txtSurvey = nullptr;
    QPlainTextEdit *txtSkin = nullptr;
    QPlainTextEdit *txtHeadNeck = nullptr;
    QPlainTextEdit *txtThorax = nullptr;
    QPlainTextEdit *txtAbdomen = nullptr;
    QPlainTextEdit *txtExtremeties = nullptr;
    QPlainTextEdit *txtLympNodes = nullptr;
    QPlainTextEdit *txtGenitalia = nullptr;
    QPlainTextEdit *txtRectal = nullptr;
    QPlainTextEdit *txtNeurological = nullptr;
    QPlainTextEdit *txtOtherPE = nullptr;

    // Page 2.
    QPlainTextEdit *txtCourseWard = nullptr;

    // Page 3.
    QPlainTextEdit *txtConsti = nullptr;
    QPlainTextEdit *txtEyes = nullptr;
    QPlainTextEdit *txtENT = nullptr;
    QPlainTextEdit *txtCardio = nullptr;
    QPlainTextEdit *txtRespiratory = nullptr;
    QPlainTextEdit *txtGastro = nullptr;
    QPlainTextEdit *txtGenitourinary = nullptr;
    QPlainTextEdit *txtMuscu = nullptr;
    QPlainTextEdit *txtHead = nullptr;
    QPlainTextEdit *txtOtherReview = nullptr;

    /// The findings boxes of pages 1 and 3 by array name ("chkSkin", ...).
    QMap<QString, QList<QCheckBox *>> findings;

    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdSaveprofile = nullptr;
    QPushButton *cmdProfileRefresh = nullptr;
    QPushButton *cmdPrintPhysicalExam = nullptr;
    /// The clinical summary of the current admission, printed from here.
    QPushButton *cmdViewSummary = nullptr;

    // Handlers.
    void cmdUpdate_Click();
    void cmdSaveprofile_Click();
    void cmdProfileRefresh_Click();
    void cmdPrintPhysicalExam_Click();
    void ToggleFindingText(int index, QPlainTextEdit *section, const QList<QCheckBox *> &boxes);
    void chkPH_Click(int index);
    void chkFH_Click(int index);
    void txtLympNodes_KeyPress(int &keyAscii);

signals:
    /// "Print Clinical Summary (Current Admission)".
    void viewSummaryRequested();
    /// The load read the admitting diagnosis afresh (the header shows it too).
    void admittingDiagnosisLoaded(const QString &diagnosis);

private:
    void readProfile();
    /// Reads the profile afresh, unasked (the nurse has agreed, or saved).
    void ReloadProfile();
    /// The rows the profile is read from and Save writes back over, each
    /// the very answer its boxes are filled from: the allergies, the
    /// profile, the admission's history, the course in the ward where the
    /// hospital keeps it apart, and the review of systems (asked with them,
    /// alone where an older database refuses its columns).
    struct ProfileParts
    {
        db::HeldRows allergies, profile, history, historyMore;
        std::optional<db::HeldRows> courseWard;
        db::HeldRows review;
    };
    ProfileParts profileParts() const;
    void showAllergies(const db::Recordset &allergies);
    void showProfile(const db::Recordset &profile);
    void showHistory(const db::Recordset &history);
    void showHistoryMore(const db::Recordset &more);
    /// The review asked alone; none from a database without its columns.
    std::optional<db::Recordset> readReviewOfSystems();
    /// Fills the general survey and the ten review boxes, the last step of
    /// the profile's read: from the review that came with the profile's
    /// rows, or asked alone where their one trip was refused.
    void LoadReviewOfSystems();
    /// The review's answer of the profile's one trip, until
    /// LoadReviewOfSystems shows it.
    std::optional<db::Recordset> m_reviewRead;
    void showReviewOfSystems(const db::Recordset &review);
    /// The four-item limit of a history group.
    void limitToFour(QCheckBox *clicked, const QList<QCheckBox *> &group);
    /// The codes of the checked boxes in box order, padded with empty ones.
    static QStringList checkedCodes(const QList<QCheckBox *> &boxes, int kept, const QStringList &codes = {});
    /// The codes of each coded group (allergies, past, family and social
    /// history), in the order their slots are stored.
    struct Codes
    {
        QStringList allergies, past, family, social;
    };
    /// The codes a group stores: its ticked boxes' codes and after them the
    /// stored codes no box shows, padded to its slots; nullopt when they
    /// would take more than its slots.
    static std::optional<QStringList> codesToStore(const QStringList &ticked, const QStringList &unshown, int places);
    /// Every group's codes as Save stores them; tells her and answers
    /// nullopt when a group would hold more than its slots.
    std::optional<Codes> codesToSave() const;
    void writeProfile(const modUserChecks::Signer &signer, const Codes &codes);
    QList<QPlainTextEdit *> lockedTexts() const;

    /// The codes read from the stored profile that no box shows (a code the
    /// hospital's table does not list ticks nothing): Save writes them back
    /// as they were, never erases what the nurse could not see.
    Codes m_unshown;

    PatientInWork m_patient;

    /// The tab's save is its own, not the workspace's, and it reads the
    /// profile its save writes back through it.
    ui::WindowWork m_work{this};
    /// Save: every field of the profile written back.
    const ui::WindowWork::Save m_writeProfile = m_work.declareSave(QStringLiteral("ProfileTab.writeProfile"));
};
