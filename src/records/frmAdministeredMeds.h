#pragma once

// "Entry for Administered Medicines": the medicines posted to the patient in
// work, what the pharmacy posted of each and what the nurses gave, and the
// record of one more administration (quantity, date and time, remarks; a part
// of a dose through the advanced quantity entry). The doctor's order date,
// the quantity the patient brought and the unused or going-home quantity of a
// line are corrected here too, and the medication sheets print from it.
// The side menu opens it after a user validation, with the patient and the
// nurse who signed as values; she signs every administration.

#include "platform/db/AsRead.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "records/MedicineListUpdate.h"
#include "records/frmMedQuantity.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QMap>

#include <optional>

class QCheckBox;
class QDateTime;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Connection;
class Recordset;
}
namespace ui {
class DatePicker;
class NowBox;
class FlexGrid;
class TabControl;
} // namespace ui


class frmAdministeredMeds : public ui::Form
{
    Q_OBJECT

public:
    explicit frmAdministeredMeds(QWidget *parent = nullptr);

    /// Set before showing.
    PatientInWork Patient;
    /// The nurse who signed at the side menu before the form opened; she
    /// signs every administration recorded here.
    modUserChecks::Signer Nurse;

    /// The partial dose the advanced quantity entry measured; recorded with
    /// the next administration. Emptied by every load, choice of a medicine
    /// and Reset.
    std::optional<AdvanceQuantity> AdvanceQty;
    /// The quantity the advanced entry worked out, as it worked it out.
    double m_advanceQuantity = 0;

    /// The medicine list ("List Of Medicines"), the postings of the chosen
    /// medicine ("List of Transactions"), the stock-card movements of the
    /// chosen posting ("Details of Transaction") and the administrations of
    /// the chosen line ("Administered Medicine Details").
    ui::FlexGrid *mshFlexList = nullptr;
    ui::FlexGrid *mshflexMeds = nullptr;
    ui::FlexGrid *mshFlexTrans = nullptr;
    ui::FlexGrid *mshflexDetails = nullptr;
    ui::TabControl *tabAdministered = nullptr;
    /// Captions 0 "Drug Name:", 1 "Qty. Posted", 2 "Qty. Administered:";
    /// values 4 (hidden, the request number), 5 drug name, 6 posted less
    /// received from the patient, 7 administered.
    QMap<int, QLabel *> lblMed;

    QGroupBox *fraEntry = nullptr;
    QLineEdit *txtQuantity = nullptr;
    ui::DatePicker *dtpADM = nullptr;
    /// Keeps dtpADM on the server's now until she sets it.
    ui::NowBox *m_now = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;
    QLabel *lblEquivalent = nullptr;
    QPushButton *cmdAdvQty = nullptr;
    QPushButton *cmdReset = nullptr;
    /// 0 "&Save", 1 "&Close".
    QMap<int, QPushButton *> cmdOption;

    QCheckBox *chkOrder = nullptr;
    ui::DatePicker *dtpOrder = nullptr;
    QCheckBox *chkFromPx = nullptr;
    QLineEdit *txtRecievedFromPx = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QGroupBox *fraUnusedMeds = nullptr;
    QCheckBox *chkUnusedEntry = nullptr;
    QLineEdit *txtUnused = nullptr;
    QPushButton *cmdUpdateUnusedMeds = nullptr;
    QPushButton *cmdPrintMedsSheet = nullptr;
    QPushButton *cmdSheetPerShift = nullptr;

    /// What is left to give of the chosen line: posted (less what the patient
    /// brought) less administered, as the panel shows them.
    double RemainingQuantity() const;

    void Form_Load();
    void mshFlexList_Click();
    void mshflexMeds_Click();
    void txtQuantity_GotFocus();
    void cmdAdvQty_Click();
    void cmdReset_Click();
    void cmdOption_Click(int index);
    void chkOrder_Click();
    void chkFromPx_Click();
    void cmdUpdate_Click();
    void chkUnusedEntry_Click();
    void cmdUpdateUnusedMeds_Click();
    void cmdPrintMedsSheet_Click();
    void cmdSheetPerShift_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// How the medicine list is read: brought up to date with the
    /// pharmacy's postings first (a write of its own, as the window opens
    /// or its panel is clicked), or as it stands (after a save of the
    /// nurse's, which keeps the list's quantities itself).
    enum class ListRead { UpToDate, AsStored };
    void LoadSequence(ListRead read = ListRead::UpToDate);
    void ClearMedicineDetails();
    /// Fills the list; answers the server's clock, read with it (invalid
    /// when the server gave none).
    QDateTime LoadMedicineList(ListRead read);
    void LoadPostedTransactions(const db::Recordset &postings);
    void ChoosePostedTransaction();
    void LoadAdministrationDetails(const db::Recordset &details);
    void Save();
    /// Tells that the quantity typed is beyond what is left of the line,
    /// and puts the nurse back on it.
    void TellInvalidQuantity();
    /// Shows what is posted (less what the patient brought) and given of
    /// the list's row in the panel.
    void ShowQuantitiesOf(int row);
    void NoMoreAvailable();
    void UnlockQuantity();

    // The chosen medicine line and posting.
    QString m_idNum;
    QString m_code;
    QString m_requestNum;
    QString m_drugName;
    /// The line's last Update was told in doubt: its held corrections may
    /// be older than what it stored.
    bool m_correctionsInDoubt = false;
    QString m_transRequestNum;
    /// The row of the medicine list the entry belongs to (0: none chosen).
    int m_listRow = 0;
    /// What the panel showed of the chosen line when she chose it: posted
    /// (less what the patient brought) and given. A refusal inside a save
    /// tells her what changed since, against these.
    double m_sawAvailable = 0;
    double m_sawGiven = 0;
    /// The line's order date and quantity from the patient as stored: what
    /// its Update writes over, read with the line's choice.
    db::HeldRows lineCorrections(const QString &drugName) const;
    /// The chosen line's quantities: a dose's and an unused quantity's save
    /// rely on what is left of it, asked under the line's lock.
    db::HeldRows chosenLine() const;
    /// The refusal of a dose (or an unused quantity) of `quantity` beyond
    /// what the line `now` leaves; nothing when it fits.
    std::optional<QString> beyondWhatIsLeft(const db::Recordset &now, double quantity, bool unused) const;
    /// The quantity of the dose or unused quantity being saved.
    double m_saving = 0;
    /// Holds the line's corrections as `stored` answered them for its
    /// Update, and shows the quantity from the patient from that answer.
    void holdCorrections(const db::HeldRows &corrections, const db::Recordset &stored);
    /// The words of a save refused inside its transaction because another
    /// station gave a dose of the line (or changed what the patient
    /// brought) since she chose it, from the line as it stands now: what is
    /// posted less what the patient brought, and what is given.
    QString changedMeanwhileWords(double available, double given) const;

    /// The window's saves. A kept dose, update or unused quantity reads the
    /// list again as the dose left it, after its words; a doubt leaves the
    /// entry as she typed it (the list's read empties it). The list's own
    /// update as it is read is apart from them.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_administer =
        m_work.declareSave(QStringLiteral("frmAdministeredMeds.Save"), ui::WindowWork::Doubt::LeavesTheRow);
    const ui::WindowWork::Save m_updateMedicine =
        m_work.declareSave(QStringLiteral("STATION..sp_Nurse_Update_PatientMedicines"), ui::WindowWork::Doubt::LeavesTheRow);
    const ui::WindowWork::Save m_updateUnused =
        m_work.declareSave(QStringLiteral("frmAdministeredMeds.cmdUpdateUnusedMeds"), ui::WindowWork::Doubt::LeavesTheRow);
    const ui::WindowWork::Save m_listUpdate =
        m_work.declareSave(records::kMedicineListUpdate, ui::WindowWork::Doubt::Apart);
};
