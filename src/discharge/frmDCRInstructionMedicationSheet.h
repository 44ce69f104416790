#pragma once

// The discharge instructions and take-home medication sheet, in the four
// versions the hospitals use, on one skeleton: the list of the station's
// patients for discharge or discharged today (tab 0), the sheet of one
// admission (tab 1) and its home care plan (tab 2).
//
// Opened from the patient list, a sheet starts from its list and the row the
// nurse opens becomes its patient; opened from a discharge order, it is handed
// that order's patient and works on it alone, its list unavailable. The sheet
// holds one admission as a value: its boxes only show it.

#include "discharge/HeldOpening.h"
#include "discharge/DischargeSheetStore.h"
#include "discharge/frmSearchHCP.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QLabel>

#include <array>
#include <optional>


class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Batch;
} // namespace db

namespace ui {
class FlexGrid;
class GridEntry;
class RichTextBox;
} // namespace ui

namespace dischargeSheet {

/// A label button of the sheets: a caption lying on a picture, shown and
/// hidden with it. The mouse clicks it; once Tab has reached it, Enter or
/// Space press it. The form swaps the picture when the pointer is over it.
class LabelButton : public QLabel
{
    Q_OBJECT

public:
    LabelButton(const QString &caption, QLabel *picture);

    QLabel *picture() const { return m_picture; }
    /// Shows or hides the caption with its picture.
    void setShown(bool shown);
    bool isShown() const { return !m_picture->isHidden(); }

signals:
    void Click();
    /// The pointer came over the button, or left it.
    void MouseMove();
    void MouseLeave();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QLabel *m_picture;
};

/// What one version of the sheet does its own way.
struct SheetVersion
{
    const char *formName;
    /// Whether the setting AllowPrintHCPDraft gives a sheet opened from a
    /// discharge order the print buttons.
    bool honoursAllowPrintHCPDraft;
    /// Where the plan's follow-up doctor comes from when a stored sheet is
    /// opened: the stored plan, or the stored sheet's "check-up with".
    bool doctorFromPlan;
    /// Whether the two texts are rich-text boxes that the spell checker
    /// marks when the hospital switches it on.
    bool spellChecks = true;
};

} // namespace dischargeSheet

/// The skeleton of the four sheets.
class frmDCRInstructionMedicationSheetBase : public ui::Form, public HomeCarePlanTarget
{
    Q_OBJECT

public:
    /// The two rows of label buttons show either "Save && Print" or the
    /// draft buttons, beside "Close".
    enum class ButtonMode { Print, Draft };

    frmDCRInstructionMedicationSheetBase(const dischargeSheet::SheetVersion &version, QWidget *parent);

    /// The discharge order's patient, before the sheet is shown: the sheet
    /// then works on that admission only. None: the sheet starts from its list.
    void setOrderPatient(const std::optional<PatientInWork> &patient) { m_orderPatient = patient; }
    bool FromDischargeOrder() const { return m_orderPatient.has_value(); }
    /// The admission open on the sheet; empty while none is.
    const PatientInWork &patient() const { return m_patient; }
    ButtonMode buttonMode() const { return m_buttonMode; }

    QLabel *lblInfo = nullptr;
    QLabel *imgPatient = nullptr;
    QLabel *lblPatient = nullptr;
    /// The exit picture is index 1, as the sheets have always named it.
    std::array<QLabel *, 2> imgLegend{};
    ui::TabControl *tabDcr = nullptr;

    // Tab 0: the list.
    ui::FlexGrid *mshFlexDcrList = nullptr;
    QPushButton *cmdRefreshList = nullptr;

    // Tab 1: the sheet.
    QGroupBox *fraPatientInfo = nullptr;
    QLineEdit *txtFinalDiagnosis = nullptr;
    QLineEdit *txtDoctors = nullptr;
    QLineEdit *txtCS = nullptr;
    QLineEdit *txtAge = nullptr;
    QLineEdit *txtSex = nullptr;
    QLineEdit *txtIDnum = nullptr;
    QLineEdit *txtADMDate = nullptr;
    QLineEdit *txtADMTime = nullptr;
    QLineEdit *txtDcrDate = nullptr;
    QLineEdit *txtDcrTime = nullptr;
    QGroupBox *fraInstructions = nullptr;
    ui::RichTextBox *txtDCRInstructions = nullptr;
    QGroupBox *fraMedications = nullptr;
    ui::RichTextBox *txtDCRMedications = nullptr;
    QLineEdit *txtCheckUp = nullptr;
    QLineEdit *txtCheckInOn = nullptr;
    QLabel *lblCheckUp = nullptr;
    QLabel *lblCheckInOn = nullptr;
    /// "Close", "Save && Print", "Save as Draft".
    std::array<dischargeSheet::LabelButton *, 3> lblExit{};

    // Tab 2: the home care plan.
    QGroupBox *fraHomeCare = nullptr;
    QLineEdit *txtSearch = nullptr;
    QLineEdit *txtDescID = nullptr;
    QGroupBox *fraPatientInfo2 = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtPhysician = nullptr;
    QLineEdit *txtAge2 = nullptr;
    QLineEdit *txtAdmNum = nullptr;
    ui::DatePicker *dtpOrder = nullptr;
    ui::TabControl *SSTab1 = nullptr;
    QPlainTextEdit *txtActivityLevel = nullptr;
    QPlainTextEdit *txtDietInstructions = nullptr;
    QPlainTextEdit *txtObserve = nullptr;
    QPlainTextEdit *txtConsideration = nullptr;
    QPlainTextEdit *txtTreatments = nullptr;
    QGroupBox *fraFollowUp = nullptr;
    QLineEdit *txtDoc = nullptr;
    QPushButton *cmdShowdoctor = nullptr;
    ui::DatePicker *dtDocDate = nullptr;
    QLineEdit *txtReceivedBy = nullptr;
    ui::DatePicker *dtReceivedDate = nullptr;
    QLineEdit *txtGuardian = nullptr;
    QLineEdit *txtDiscNurse = nullptr;
    /// "Close", "Save && Print", "Save As Draft".
    std::array<dischargeSheet::LabelButton *, 3> lblHomeCare{};

    /// The label buttons' pictures: "Close", "Save && Print" of tab 1; "Save
    /// && Print", "Close" of tab 2; "Save as Draft" of tab 1, of tab 2.
    std::array<QLabel *, 6> imgOption{};
    /// Pictures 4 (a label button) and 5 (the one under the pointer).
    ui::ImageList ImageList1;

    // What the sheet loaded of the admission's stored sheet.
    QString LoadedInstructions;
    QString LoadedMedications;
    QString LoadedCheckUpTo;
    QString LoadedCheckUpInOn;
    qint64 LoadedTransNum = 0;
    /// The plan's texts as the program last put them in their boxes (as
    /// loaded, or a template's), in planTexts() order: anything else
    /// there is the nurse's typing.
    QStringList FilledPlanTexts;
    /// The plan's texts a template fills, as the boxes hold them now.
    QStringList planTexts() const;

    void Form_Initialize();
    void Form_Load();
    void LoadDischargeList();
    /// Reads the open admission into the sheet: its boxes, the server's
    /// dates, the stored sheet and plan, all as one read of its opening.
    void LoadDischargeInstructions();
    /// Whether the sheet and plan stored for the admission were read whole
    /// when it opened; if not, says so: a save would replace what she never
    /// saw.
    bool storedSheetRead();
    /// Tells her that the stored sheet was not read, so it is not saved over.
    void refuseUnreadSheet();
    void ShowPrintButtons();
    void mshFlexDcrList_DblClick();
    void mshFlexDcrList_EnterCell();
    void cmdRefreshList_Click();
    virtual void tabDcr_Click(int previousTab);
    void tabDcr_MouseMove();
    void imgLegend_Click(int index);
    virtual void lblExit_Click(int index);
    void lblExit_MouseMove(int index);
    void lblHomeCare_Click(int index);
    void lblHomeCare_MouseMove(int index);
    void txtDCRInstructions_Click();
    void txtDCRInstructions_KeyPress(int &keyAscii);
    void txtDCRMedications_Click();
    void txtDCRMedications_KeyPress(int &keyAscii);
    void txtDCRMedications_MouseDown(int button);
    virtual void cmdShowdoctor_Click();
    void txtDoc_KeyPress(int &keyAscii);
    void txtSearch_KeyPress(int &keyAscii);

    /// Stores the plan of the sheet's admission in the name of the nurse who
    /// signed; raises when it cannot, having written nothing.
    void SaveHomeCarePlan(const modUserChecks::Signer &nurse);
    /// The plan as the nurse has it now.
    dischargeSheet::HomeCarePlan typedPlan() const;
    /// The template's texts take the plan's boxes; texts the nurse typed
    /// there go only once she agrees.
    void TakeTemplate(const QString &code, const QString &title, const hcpTemplates::TemplateTexts &texts) override;

    /// The sheet's texts as the nurse has them now.
    dischargeSheet::SheetTexts typedTexts() const;
    /// The texts as the stored sheet had them when it was loaded.
    dischargeSheet::SheetTexts loadedTexts() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    /// The sheet's saves, and the admission's stored sheet and plan as they
    /// were read when it opened: every save of the sheet writes back over
    /// them, so each version's saves keep its Save open and refuse there. A
    /// version declares its own save of the sheet beside the plan's.
    ui::WindowWork m_work{this};

    /// What the nurse has typed on the sheet that its save stores, as
    /// values compared with what was loaded or last saved; a version adds
    /// its own boxes and grids.
    virtual QVariantList typedSheetValues() const;
    /// What the nurse has typed on the home care plan, which has a save of
    /// its own.
    QVariantList typedPlanValues() const;
    /// Declares the sheet's saves and the controls that send them, with a
    /// version's own (the medicines tab's Save) added to the sheet's.
    void declareSaves(const QList<QWidget *> &versionControls = {});
    /// The sheet, or the plan, as it now stands counts as saved.
    void markSheetSaved() { markPartClean(0); }
    void markPlanSaved() { markPartClean(1); }

    /// What follows a save of the sheet's texts: the sheet closes, or the
    /// stored sheet is printed and the sheet loaded afresh.
    enum class AfterSave { Close, PrintAndReload };
    /// Saves the sheet's texts as the nurse has them, once she has signed
    /// (`question` asks whether to sign again when she did not), and tells
    /// her with `saved`. A failed save or print raises and leaves the sheet
    /// open; a print that fails leaves the save standing.
    void saveTypedSheet(const QString &question, const QString &saved, AfterSave after);
    /// Prints the report `reportFile` of the reports folder with `values`
    /// as the sheet's printouts are shown (under `caption`), its rows read
    /// in one trip.
    void printStored(const QString &reportFile, const QVariantList &values, const QString &caption);
    /// After the sheet is saved and printed: the sheet is read again, or,
    /// where the nurse keeps a plan she typed and has not saved, the
    /// admission is opened again with her plan kept.
    void reloadAfterPrint();
    /// A kept sheet was printed: as the click ends its save path reads it
    /// back as stored (reloadAfterPrint), in place of the list alone.
    void reloadWhenSaveEnds() { m_reloadAfterSave = true; }
    /// What the sheet's save path reads again: after a kept sheet that was
    /// printed, the sheet as stored (reloadAfterPrint); else, from the
    /// patients' list, the list alone.
    void readAfterSheetSave();
    /// The patients' list, without the plan's dates the server sets.
    void ReadDischargeList();
    /// The code search's doctors narrowed by `filter` (all with none); the
    /// one chosen takes the follow-up doctor's box. False: none was chosen.
    bool chooseDoctor(const QString &filter);

    // What a version of the sheet does its own way; an override calls the
    // skeleton's step first where it adds to it. The reset runs from the
    // skeleton's constructor too, before a version is built: a version
    // repeats its part of it once it is.
    /// Empties every box that shows the admission and what was loaded of
    /// it, so nothing of the last patient stays for the next one.
    virtual void clearPatientFields();
    /// Adds the questions of what is stored of the open admission (the
    /// sheet and plan, and a version's own) to the opening's one batch.
    virtual void askStored(db::Batch &batch);
    /// Shows their answers, taken in the order askStored() asked them;
    /// raises when an answer cannot be shown (the caller reports it).
    virtual void showStored(dischargeSheet::Answers &answers);
    virtual void showStoredSheet(const dischargeSheet::StoredSheet &stored);
    /// What the sheet's saves write back over, as the opening reads it in
    /// its one batch and holds it for them (discharge::readOpening).
    using WrittenBack = discharge::WrittenBack;
    /// What the saves of this version write back over (the sheet's row and
    /// the plan; a version adds its grids' lines).
    virtual QList<WrittenBack> writtenBack() const;
    /// Whether the sheet as typed may be saved; says why not.
    virtual bool sheetReadyToSave();
    /// Stores the sheet in the name of the nurse who signed for it (her
    /// code); raises when it cannot, having written nothing.
    virtual void storeSheet(const dischargeSheet::SheetTexts &typed, bool changed, const QString &nurse);
    /// What the printed sheet is handed: the admission, the hospital, the
    /// patient's name; a version that shows other parts of the stored
    /// sheet names itself after them, so the paper shows what its form does.
    virtual QVariantList sheetPrintValues() const;
    /// The end of the reset (Form_Initialize).
    virtual void resetVersion() {}
    /// The end of showing the opened admission's header.
    virtual void showVersionPatient() {}
    /// The end of setting the date pickers to the server's date.
    virtual void setVersionServerDates() {}

private:
    void buildControls();
    void layOut();
    void connectHandlers();
    /// Opens the admission on tab 1: its header, its stored sheet and plan.
    void openAdmission(const PatientInWork &admission);
    void showPatient(const QString &finalDiagnosis);
    /// Shows the station's patients in the list.
    void showDischargeList(std::vector<dischargeSheet::ListRow> list);
    void showPlan(const dischargeSheet::HomeCarePlan &plan, bool withDoctor);
    void showListColours();
    /// Tabs available and the one selected.
    void setTabs(bool list, bool sheet, int selected);
    void setButtonMode(ButtonMode mode);
    /// The button mode of the way the sheet was opened and the settings.
    void applyButtonMode();
    /// The server's clock `now` becomes the program's and the plan's
    /// pickers start from its day.
    void showServerDates(const QDateTime &now);
    /// The nurse signs for the save; `question` asks whether to sign again
    /// when she did not. None: she gave up.
    std::optional<modUserChecks::Signer> validateNurse(const QString &question);
    /// Sheet and plan as loaded or reset: nothing to lose.
    void markAllSaved();
    /// Whether this sheet spell-checks its texts now.
    bool spellChecking() const;
    void spellCheck(ui::RichTextBox *box);

    /// The words of a sheet whose stored sheet was not read.
    static QString unreadSheetText();

    /// The sheet's texts, as the plain and PEL sheets store them. A doubt
    /// reads the patients' list again (its colours tell a stored sheet),
    /// the typing kept.
    const ui::WindowWork::Save m_saveSheet = m_work.declareSave(dischargeSheet::kSheetSave);
    /// The home care plan, saved apart from the sheet: the list does not
    /// follow it.
    const ui::WindowWork::Save m_savePlan =
        m_work.declareSave(QStringLiteral("STATION..Save_Nurse_HomeCarePlan"), ui::WindowWork::Doubt::Apart);
    dischargeSheet::SheetVersion m_version;
    std::optional<PatientInWork> m_orderPatient;
    PatientInWork m_patient;
    std::vector<dischargeSheet::ListRow> m_list;
    ButtonMode m_buttonMode = ButtonMode::Print;
    bool m_resetting = false;
    /// A kept sheet was printed: the save path reads it back as stored.
    bool m_reloadAfterSave = false;
};

class frmDCRInstructionMedicationSheet : public frmDCRInstructionMedicationSheetBase
{
    Q_OBJECT

public:
    explicit frmDCRInstructionMedicationSheet(QWidget *parent = nullptr);
};

// The New sheet, with its added fields and grids: frmDCRInstructionMedicationSheetNew.h.
// Version 3, with its medicine grid: frmDCRInstructionMedicationSheetV3.h.
// The hospital PEL's sheet: frmDCRInstructionMedicationSheetPEL.h.
