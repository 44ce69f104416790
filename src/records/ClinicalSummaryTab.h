#pragma once

// The workspace's "&Clinical Summary" tab: the patient's personal information,
// the list of the patient's confinements and the written summary of one of
// them (admission, medicines, x-ray, ultrasound and CT-scan examinations),
// with the printed clinical summary.

#include "startup/PatientInWork.h"

#include <QMap>
#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

class SummaryPage;

namespace ui {
class FlexGrid;
class RichTextBox;
} // namespace ui

/// The clinical-summary tab. The workspace hands it the patient value and
/// calls `LoadConfinements` at the first choice of the tab after a patient
/// was opened. A summary reads its confinement through a patient search of
/// its own, so the workspace's admission stays the one in work.
class ClinicalSummaryTab : public QWidget
{
    Q_OBJECT

public:
    explicit ClinicalSummaryTab(QWidget *parent = nullptr);

    /// The patient whose confinements the tab lists. A tab keeping its own
    /// load-once flag raises it when the admission changes.
    void setPatient(const PatientInWork &patient);
    /// The tab keeps its load-once flag itself instead of the workspace's,
    /// so a second summary tab never clears or raises the workspace's.
    void KeepOwnReloadFlag();
    const PatientInWork &patient() const { return m_patient; }

    /// The tab brought to the front: the confinements, at its first showing
    /// after a patient was opened.
    void Shown();
    /// Fills the personal information and the list of confinements.
    void LoadConfinements();

    /// The spaces that centre a heading of `length` characters on the
    /// summary's 80 columns: 40 - length / 2, a half to the even neighbour.
    static int centringSpaces(int length);
    /// A value trimmed and padded with spaces to `width`; one of `width`
    /// characters or more is written whole, as it stands.
    static QString padded(const QString &value, int width);
    /// The face of the summary's title: the script face the hospital's
    /// summaries are written in where this computer has it, else another
    /// installed script face, else the body face in italics.
    struct TitleFace
    {
        QString family;
        bool italic = false;
    };
    static TitleFace titleFace();
    /// Prints the clinical summary of an admission.
    void PrintSummary(const QString &idNum) const;

    // How the summary of a past admission differs from the workspace's; the
    // discharged patient's viewer turns these on.
    /// The hospital's address, trimmed, centred on a line of its own above
    /// the title (the workspace runs the title on after the address).
    bool AddressOnItsOwnLine = false;

    QGroupBox *fraPersonalInfo = nullptr;
    /// Captions 0 to 8, values 9 and 12 to 18.
    QMap<int, QLabel *> lblClinHEad;
    ui::FlexGrid *mshflexClin = nullptr;
    /// 0 "&View", 2 "Refresh".
    QMap<int, QPushButton *> cmdClinical;
    QPushButton *cmdClinicalPrint = nullptr;
    ui::RichTextBox *rtbClinical = nullptr;
    /// Advances while the list and the summary load (0 to 100).
    QProgressBar *ProgressBarMeter = nullptr;
    /// The admission of the list row last clicked.
    QString SelectedConfinementID;

    void AppendClinicalText(const QString &text, qint16 size, const QString &fontName, qint32 color, bool bold);
    void cmdClinical_Click(qint16 index);
    void mshflexClin_Click();
    void mshflexClin_DblClick();
    void cmdClinicalPrint_Click();
    /// "Print Clinical Summary (Current Admission)" of the profile tab.
    void cmdViewSummary_Click();

private:
    void WriteSummary();
    void showProgress(int percent);

    PatientInWork m_patient;
    /// The page a summary is being written into, while it is.
    SummaryPage *m_writing = nullptr;
    bool *m_needLoad;
    bool m_ownNeedLoad = false;
};
