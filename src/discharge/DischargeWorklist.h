#pragma once

// The station's discharge lists that the patient list opens outside the
// workspace: the patients ready for discharge and the paid patients. Both
// are one window: a list of the station's patients on the first tab; a
// double-click opens the patient on the second tab with the admission's
// date and time, the discharge date and time, the final diagnosis, the
// result and the disposition (fixed options, or the hospital's code tables
// as drop-down lists where the station offers them); the action button
// then checks the entries in order, asks, has a nurse validate and
// discharges through the discharge core, or, where the station's nurses
// only record the discharge information, saves it. Each list adds its own
// checks and writes to that one road.
//
// The patient opened is held as a value made from the admission; the save
// reads that value and the controls, never the list's cells.

#include "discharge/DischargeCore.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <array>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace discharge {
struct DischargeChoice;
}
namespace db {
class Transaction;
}
namespace ui {
class FlexGrid;
}

class DischargeWorklist : public ui::Form
{
    Q_OBJECT

public:
    /// The list tab's caption and the procedure that lists the station's
    /// patients (called with the station).
    DischargeWorklist(const QString &formName, const QString &listCaption, const QString &procedure,
                      QWidget *parent = nullptr);

    /// The patient opened from the list (empty before a pick).
    const PatientInWork &patient() const { return m_patient; }

    // ---- State of the patient opened.
    /// The final diagnosis stored when the patient was opened; put back when
    /// the nurse empties the box.
    QString SavedFinalDiagnosis;
    /// The room and the attending doctor's code of the row picked, as the
    /// list gives them; the discharge tells the patient-search component
    /// of these.
    QString SelectedRoom;
    QString SelectedDoctorCode;
    /// The codes the save works out and writes.
    QString ResultCode;
    QString DispositionCode;

    // ---- The banner.
    QLabel *lblInfo = nullptr;
    QLabel *imgPatient = nullptr;
    QLabel *lblPatient = nullptr;
    /// The close picture ("Exit").
    QPushButton *imgLegend = nullptr;

    ui::TabControl *tabDcr = nullptr;
    ui::FlexGrid *mshFlexDcrList = nullptr;

    // ---- The patient tab.
    QGroupBox *fraDcrInfo = nullptr;
    QLineEdit *txtADMDate = nullptr;
    QLineEdit *txtADMTime = nullptr;
    /// "Admission Date", "Admission Time", "Discharge Date", "Discharge Time".
    std::array<QLabel *, 4> lblDates{};
    /// 0 the discharge date and time that is read; 1 stands under
    /// "Discharge Time", shown and hidden with it.
    std::array<ui::DatePicker *, 2> dtpDCR{};
    QGroupBox *Frame4 = nullptr;
    /// "Recovered", "Improved", "Unimproved", "Died", "Diagnosis Only".
    std::array<QRadioButton *, 5> optResults{};
    QGroupBox *Frame5 = nullptr;
    /// "Discharged", "Transferred", "Absconded", "Autopsied", "DAMA/HAMA", "HPR".
    std::array<QRadioButton *, 6> optDisposition{};
    QGroupBox *frmNewDisposition = nullptr;
    QComboBox *cboDisposition = nullptr;
    QComboBox *cboResult = nullptr;
    QGroupBox *fraFinaldiagnosis = nullptr;
    QPlainTextEdit *txtFinalDiagnosis = nullptr;
    /// 0 "Close", 1 "Discharge" (or "Save"); each lies on its picture.
    std::array<QPushButton *, 2> lblExit{};
    std::array<QLabel *, 2> imgOption{};
    /// The button pictures: 4 "Blue" the normal look, 5 "Yellow" under the
    /// mouse.
    ui::ImageList ImageList1;

    // ---- Handlers.
    void Form_Load();
    void tabDcr_Click();
    void mshFlexDcrList_DblClick();
    void optResults_Click(int index);
    void optDisposition_Click(int index);
    void lblExit_Click(int index);
    void lblExit_MouseMove(int index);
    void tabDcr_MouseMove();

    /// Fills the list with the station's patients.
    void LoadPatientsForDischarge();
    /// The discharge moment lies between the admission and the server's
    /// time, both ends allowed, compared to the second.
    bool IsValidDischargeDate(const QDateTime &date) const;

    /// One check of the action button, in its place in the order: true lets
    /// the save go on; a refusal has told the nurse why.
    struct Check
    {
        const char *name;
        bool (DischargeWorklist::*passes)();
    };
    /// The checks of this list, in order.
    virtual const std::vector<Check> &saveChecks() const = 0;
    // The checks both lists make, worded alike.
    bool CheckDischargeDate();
    bool CheckFinalDiagnosis();
    bool CheckCodes();
    /// As CheckCodes, but with the lists both names are looked up before the
    /// save refuses the first unknown one with a word of its own.
    bool CheckBothCodes();

protected:
    /// What a list puts beside the shared controls: a widget right of each
    /// disposition option, right of the disposition list, and beside the
    /// result and disposition frames.
    struct Extras
    {
        std::array<QWidget *, 6> besideDisposition{};
        QWidget *besideDispositionList = nullptr;
        QWidget *besideChoices = nullptr;
    };
    /// Lays the window out; each list calls it once from its constructor.
    void layOut(const Extras &extras);

    /// Hooks of the lists. A disposition chosen by option, after the result
    /// was kept in step with it.
    virtual void dispositionChosen(int index) { Q_UNUSED(index); }
    /// The nurse's click on a disposition may go on: a form that clears
    /// typing for it asks first (false: the disposition before comes back).
    virtual bool mayChooseDisposition(int index) { Q_UNUSED(index); return true; }
    /// A patient is being opened from the list.
    virtual void openingPatient() {}
    /// The choice of the controls as the core writes it (the save adds the
    /// nurse who signed).
    virtual void fillChoice(discharge::DischargeChoice &choice) const;
    /// Every save check passed: the save goes on to its questions.
    virtual void checksPassed() {}
    /// Inside the save's transaction, after the writes of the save: a list's
    /// own rows (its log), in the name of the nurse who signed.
    virtual void afterWrites(const QString &nurse) { Q_UNUSED(nurse); }
    /// The reset's own part of a list.
    virtual void resetting() {}
    /// What a list's own controls hold that the nurse types or picks (its
    /// reason and hospital), for the question before that goes unsaved.
    virtual QVariantList ownTypedValues() const { return {}; }

    /// Both codes of the controls without telling the nurse anything: the
    /// options, or the names of the lists. Empty where none is chosen.
    QString optionResult() const;
    QString optionDisposition() const;
    /// Turns one option off (the options stay exclusive).
    static void clearOption(QRadioButton *option);
    /// Whether the drop-down lists replace the options.
    bool showsLists() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    PatientInWork m_patient;

private:
    void buildControls(const QString &listCaption);
    void applyMode();
    void fillCodeLists();
    void save();
    void write(bool dischargeToo, const modUserChecks::Signer &nurse);

    QString m_procedure;
    db::Recordset m_list;
    QButtonGroup *m_results = nullptr;
    QButtonGroup *m_dispositions = nullptr;
    /// The disposition chosen when the nurse pressed another (-1: none).
    int m_dispositionBefore = -1;
    bool m_resetting = false;

    /// The window's save: the discharge, or its information alone, with a
    /// list's own rows, in one transaction; the discharge core's saves are
    /// sent inside it.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_write = m_work.declareSave(QStringLiteral("DischargeWorklist.write"));
    const ui::WindowWork::Save m_recordDischarge = m_work.declareSave(discharge::kRecordDischarge);
    const ui::WindowWork::Save m_recordInformation = m_work.declareSave(discharge::kRecordDischargeInformation);
};
