#pragma once

// The workspace's "&View  Results" tab: one sub-tab per department that
// reports results (x-ray to blood glucose), or, at hospitals that keep every
// result in one place, the combined list. The tab works on the patient the
// workspace hands it and never reads the workspace's header back.

#include "platform/ui/WindowWork.h"
#include "results/modImagingPrint.h"
#include "startup/PatientInWork.h"
#include "startup/StationWindows.h"

#include <QMap>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class LabResultViewer;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class FlexGrid;
class RichTextBox;
class TabControl;
} // namespace ui

class ResultsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ResultsTab(QWidget *parent = nullptr);

    /// The patient whose results the tab lists and prints. A tab keeping its
    /// own load-once flags raises them all when the admission changes.
    void setPatient(const PatientInWork &patient);
    const PatientInWork &patient() const { return m_patient; }

    /// The main window's idle lock, paused while the laboratory viewer is
    /// open (the nurse reads results, the station must not lock under her).
    std::function<void(bool running)> setIdleLockRunning;
    /// Whether the nurse holds a numbered right.
    std::function<bool(const QString &right)> hasNurseRight;
    /// Asks the nurse for a report period under `caption`; none when she
    /// left the dialog.
    std::function<std::optional<ReportPeriod>(const QString &caption)> askReportPeriod;

    /// Every choice of a sub-tab reads its list again, as the viewer of a
    /// discharged patient's admission does; off in the workspace, whose
    /// sub-tabs load once per opened patient.
    bool ReloadOnEachSelection = false;
    /// The tab keeps load-once flags of its own instead of the workspace's
    /// (which opening a patient and the workspace's Refresh raise), so a
    /// second results tab never clears or raises the workspace's.
    void KeepOwnReloadFlags();

    // How the imaging and heart-station results print. The workspace keeps
    // the defaults; the viewer of a discharged patient's admission sets the
    // past admission's rules.
    /// The hospital's lock on printing results (DisablePrintAllResults)
    /// switches the report viewer's print and export off: imaging,
    /// heart-station, tabular laboratory, pulmonary and neurology printouts.
    bool PrintLockFollowsSetting = true;
    /// The CT Refresh reads the nurse's print right as the other imaging
    /// Refreshes do.
    bool CTRefreshAsksPrintRight = false;
    /// An ultrasound reading shows only for an exam of the ultrasound
    /// catalogue; off, every reading of the request shows.
    bool UltrasoundReadingByCatalogue = true;
    /// A result without a radiologist's (or, for MRI, an encoder's) code
    /// prints with the code empty; off, such a result is not printed.
    bool PrintWithoutReaderCode = false;
    /// The MRI printout is handed the caption "MRI #" where the workspace
    /// hands it the admission number.
    bool MRIPrintGivesNumberCaption = false;
    /// Which heart-station report lines choose a result's report.
    enum class HeartRules {
        /// The workspace's: the heart viewer at ZORV, the GAX layout also by
        /// the CardioUseGAXFormat setting, TIRSO's and VOTA's own reports.
        Workspace,
        /// A past admission's: by the hospital code alone (GAX and VOTA),
        /// VOTA's renal report by the reading cardiologist of the result.
        PastAdmission
    };
    HeartRules HeartReportRules = HeartRules::Workspace;

    /// The hospital's choices for the tab, read at each opening of the
    /// workspace: the department sub-tabs it does not use are hidden, and
    /// the print buttons of the imaging results show where nurses print.
    void ApplySettings();
    /// Where the hospital prints pulmonary results, the tab offers the
    /// printout in place of the interpretation box.
    void ApplyPulmoPrint();
    /// The tab brought to the front: the combined list at a hospital that
    /// keeps every result in one place, else the x-ray results once a
    /// patient is opened.
    void Shown();
    /// The combined list of every result of the patient.
    void ShowCombinedResults();

    // The sub-tabs, in the order the department tabs stand.
    enum SubTab {
        SubXray = 0,
        SubUltrasound,
        SubCT,
        SubLaboratory,
        SubHeart,
        SubRehabilitation,
        SubNuclear,
        SubPulmonary,
        SubNeurology,
        SubMRI,
        SubWomen,
        SubCBG,
        SubCount
    };
    ui::TabControl *tabSSTab2 = nullptr;
    /// The combined results list, used instead of the result sub-tabs when
    /// the hospital keeps all results in one place.
    QGroupBox *fraResults = nullptr;
    ui::FlexGrid *mshResults = nullptr;
    QPushButton *cmdViewRes = nullptr;

    // The imaging sub-tabs: x-ray, ultrasound, CT, MRI, women's center and
    // nuclear medicine. Each grid: 1 trans. no. (the request), 2 exam,
    // 3 transaction date, 4 result date, 5-7 the reading doctor's last,
    // first and middle name, 8 the interpretation.
    ui::FlexGrid *mshflexXray = nullptr;
    ui::FlexGrid *mshflexUltra = nullptr;
    ui::FlexGrid *mshflexCT = nullptr;
    ui::FlexGrid *MSHFlexMRI = nullptr;
    ui::FlexGrid *mshWCResults = nullptr;
    ui::FlexGrid *mshflexNuclear = nullptr;
    ui::RichTextBox *txtXrayInterp = nullptr;
    ui::RichTextBox *txtUltraInterp = nullptr;
    ui::RichTextBox *txtCTInterp = nullptr;
    ui::RichTextBox *txtMRIInterp = nullptr;
    ui::RichTextBox *txtWCInterpretation = nullptr;
    ui::RichTextBox *txtNucInterp = nullptr;
    /// Caption and value labels: x-ray 0-11, ultrasound 12-23, CT 24-35,
    /// women's center 36-47.
    QMap<int, QLabel *> lblXrayInfo;
    QMap<int, QLabel *> lblMRIInfo;
    QMap<int, QLabel *> lblNuclearInfo;
    /// 0 "Refresh", 2 "View" (x-ray, ultrasound, CT, MRI).
    QMap<int, QPushButton *> cmdResultX;
    QMap<int, QPushButton *> cmdResultU;
    QMap<int, QPushButton *> cmdCTexit;
    QMap<int, QPushButton *> cmdMRIResult;
    /// 1 "View", 3 "Refresh".
    QMap<int, QPushButton *> cmdResultWC;
    /// 0 "Refresh".
    QMap<int, QPushButton *> cmdNuclear;

    // Heart station: 1 request no., 2 exam, 3 transaction date, 4 result
    // date, 5 form, 6 attending doctor, 7 cardiologist, 8 reader, 9 the
    // nurse form-type letter (empty for a package), 10 echo classification.
    ui::FlexGrid *mshflexHeart = nullptr;
    /// "Exam Details": the captions 0-5 and, beside them, the row last
    /// clicked: 6 request no., 7 exam (transaction) date, 8 result date,
    /// 9 exam, 10 attending doctor, 11 cardiologist.
    QGroupBox *fraHeart = nullptr;
    QMap<int, QLabel *> lblHEart;
    /// 1 "View", 2 "Refresh".
    QMap<int, QPushButton *> cmdExitResultE;

    // Laboratory: 1 request no., 2 result date/time, 3 exam code, 4 exam,
    // 5 section, 6 reference (the charge slip), 7 remarks, 8 status.
    ui::FlexGrid *mshflexLab = nullptr;
    /// The same results as a table of exams against days, in the list's
    /// place while cmdTabular shows it.
    ui::FlexGrid *mshflexLabTabular = nullptr;
    /// "View Tabular Format" / "View Complete List".
    QPushButton *cmdTabular = nullptr;
    /// 0 "View Result Per Exam", 1 "View Result Per ChargeSlip".
    QMap<int, QPushButton *> cmdLabView;
    QPushButton *cmdPrintTab = nullptr;
    /// 1 "Refresh List".
    QMap<int, QPushButton *> cmdExitResultL;
    /// The reference (charge slip) of the laboratory row last clicked; a
    /// reload keeps it.
    QString SelectedLabReference;

    // How the laboratory sub-tab differs where a discharged patient's earlier
    // admission is read (the viewer clears these; the workspace keeps them).
    /// The list's "Remarks" and "Status" columns; without them it ends at
    /// the reference.
    bool LabRemarksAndStatus = true;
    /// "CLINICAL CHEMISTRY" and "MICROBIOLOGY" rows take the tints of the
    /// sections' older names.
    bool LabTintsNewerSectionNames = true;
    /// "View Tabular Format" is offered once the table has a first day;
    /// without, only once it has an exam row.
    bool TabularOfferedByFirstDay = true;
    /// A row click offers the view per charge slip as well as per exam.
    bool LabClickOffersPerChargeSlip = true;
    /// The hospital's print controls of the laboratory viewer (print lock,
    /// tagging, one-time printing).
    bool LabViewerPrintControls = true;
    /// "Print Tabular Format" asks for a historical period where the
    /// hospital prints one.
    bool TabularAsksHistoricalPeriod = true;
    QString TabularPrintCaption = QStringLiteral("LABORATORY Tabular Result");
    /// A click on the table offers the graph of the exam's values.
    bool TabularClickOffersGraph = true;

    // Rehabilitation: 1 ref. no., 2 req. no., 3 exam, 4 result date,
    // 5 result, 6 initial evaluation, 7 endorsement.
    ui::FlexGrid *mshflexPT = nullptr;
    QPushButton *cmdPT = nullptr;
    /// "Result", "Initial Evaluation", "Endorsement" of the clicked row.
    QMap<int, QGroupBox *> fraPT;
    QMap<int, QPlainTextEdit *> txtPT;

    // Pulmonary: 1 trans. no. ... 9 the result's form type (filled only
    // where pulmonary results print).
    ui::FlexGrid *mshflexPulmo = nullptr;
    /// 0 "Refresh", 1 "View".
    QMap<int, QPushButton *> cmdPulmo;
    QMap<int, QLabel *> imgRequest;
    /// The interpretation's frame, which gives its place to the list where
    /// pulmonary results print.
    QGroupBox *fraPulmo = nullptr;
    ui::RichTextBox *txtPulmoInterpretation = nullptr;
    /// Captions 0-4, values 5-9 (trans. no., trans. date, result date,
    /// exam, doctor) of the clicked row.
    QMap<int, QLabel *> lblPulmoInfo;

    // Neurology: 1 exam no. ... 6 section, 7 file number.
    ui::FlexGrid *mshflexNeuro = nullptr;
    /// 0 "Refresh", 1 "View".
    QMap<int, QPushButton *> cmdNeuro;

    // How the pulmonary and neurology printouts differ where a discharged
    // patient's earlier admission is read (the viewer clears these).
    /// Pulmonary View prints hospital ZORV's own pulmonary report.
    bool PulmoViewZorvReport = true;

    // Blood glucose: 1 reference no.
    ui::FlexGrid *mshCBG = nullptr;
    /// 0, 1 the view buttons (hidden), 2 "Refresh List", 3 "Edit Result".
    QMap<int, QPushButton *> cmdCBG;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdPrintTabular = nullptr;

    /// Loads the newly selected sub-tab the first time it is shown for the
    /// opened patient.
    void tabSSTab2_Click(int previousTab);

    // Loaders of the sub-tabs' lists.
    void LoadXrayResults();
    void LoadUltrasoundResults();
    void LoadCTResults();
    void LoadMRIResults();
    void LoadWCResults();
    void Get_HeartResults();
    void Get_PTResults();
    void Get_NuclearResults();
    void LoadLabResults();
    void LoadPulmoResults();
    void LoadNeuroResults();
    void LoadCBGResults();

    /// True when the laboratory logbook has the request printed by a station.
    bool IsLabResultPrinted(const QString &requestNum);

    // Handlers.
    void mshflexXray_Click();
    void mshflexUltra_Click();
    void mshflexCT_Click();
    void MSHFlexMRI_Click();
    void mshWCResults_Click();
    void mshflexNuclear_Click();
    void cmdNuclear_Click(int Index);
    void cmdResultX_Click(int Index);
    void cmdResultU_Click(int Index);
    void cmdCTexit_Click(int Index);
    void cmdMRIResult_Click(int Index);
    void cmdResultWC_Click(int Index);
    void mshflexHeart_Click();
    /// Stages an electrocardiogram ("E" in column 8) or pulmonary ("R")
    /// result's measurements for the heart station's printouts.
    void mshflexHeart_DblClick();
    void mshflexLab_Click();
    void cmdTabular_Click();
    void mshflexLabTabular_Click();
    void mshflexNeuro_Click();
    void mshflexPT_Click();
    void mshflexPulmo_Click();
    void mshCBG_Click();
    void cmdExitResultE_Click(int Index);
    void cmdExitResultL_Click(int Index);
    void cmdLabView_Click(int Index);
    void cmdPrintTab_Click();
    void cmdCBG_Click(int Index);
    void cmdPrint_Click();
    void cmdPrintTabular_Click();
    void cmdNeuro_Click(int Index);
    void cmdPT_Click();
    void cmdPulmo_Click(int Index);
    void cmdViewRes_Click();
    void mshResults_DblClick();

private:
    /// An imaging result of `grid`'s row for the radiology printout, with the
    /// open patient's values.
    modImagingPrint::ImagingPrint imagingPrint(const ui::FlexGrid *grid, int row) const;
    /// Hands the open patient, the user and the station to the laboratory
    /// viewer, and switches off what an earlier viewing switched on.
    void handPatientToViewer(LabResultViewer &viewer, const QString &userId) const;
    /// Connects each button of a control array to its handler with its index.
    void connectArray(QMap<int, QPushButton *> &array, void (ResultsTab::*handler)(int), const char *where);

    struct ImagingFamily;
    ImagingFamily imagingFamily(SubTab subTab);
    void loadImaging(SubTab subTab);
    void showImagingRow(SubTab subTab);
    void makeImagingTabs(const QList<QWidget *> &pages);
    /// The heart-station, rehabilitation, pulmonary, neurology and
    /// blood-glucose sub-tabs.
    void makeClinicalTabs(const QList<QWidget *> &pages);
    void imagingButton_Click(SubTab subTab, int Index);

    /// Clears the laboratory list to its header and one empty row.
    void layOutLabList();

    void ShowHeartPackageResult(const QString &idNum, const QString &requestNum);
    /// The one list of values a heart-station report file takes, wherever it
    /// is opened from; the doctors are those of the result (or package).
    QVariantList heartReportValues(const QString &file, const QString &req, const QString &attending,
                                   const QString &cardiologist) const;
    void showHeartReport(const QString &file, const QString &req, const QString &caption, bool lock);
    void showHeartReport(const QString &file, const QString &req, const QString &caption, bool lock,
                         const QString &attending, const QString &cardiologist);

    PatientInWork m_patient;
    /// The load-once flag of each sub-tab: the workspace's, or m_ownNeedLoad.
    std::array<bool *, SubCount> m_needLoad {};
    std::array<bool, SubCount> m_ownNeedLoad {};

    /// The tab's saves: the printouts' staging, each the print the nurse
    /// asked for. The heart list's row double-clicked stages its
    /// electrocardiogram or spirometry; an imaging sub-tab's View its
    /// result, x-ray, CT and ultrasound as the auto print does.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_stageEcg = m_work.declareSave(QStringLiteral("STATION..Nurse_addecg_rep"));
    const ui::WindowWork::Save m_stageSpirometry = m_work.declareSave(QStringLiteral("STATION..Nurse_addpulmo_rep"));
    const ui::WindowWork::Save m_stageRadiology = m_work.declareSave(modImagingPrint::kStageRadiologyResults);
    const ui::WindowWork::Save m_stageMri = m_work.declareSave(QStringLiteral("RADIOLOGY..spMRI_ResultPrint"));
    const ui::WindowWork::Save m_stageWomensCenter = m_work.declareSave(QStringLiteral("RADIOLOGY..spWC_ResultPrint"));
};
