#pragma once

// The doctors of an admission: the attending doctors, the admitting and the
// referring doctor and the further doctors some hospitals keep as referrals,
// each a code of the doctor master shown with the doctor's name. The
// workspace opens it to change them; the case-rate discharge order opens it
// in SMS mode to tell a doctor of the discharge order by text message.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/modUserChecks.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct clsDoctorRecord;
class QBoxLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// Shows and saves the 27 doctor places ("slots") of the admission IdNum.
/// A slot's number is its role: it fixes where its code is read from, which
/// argument of the save carries it and which column dates its referral.
/// Callers set SMSMode, PName and IdNum and show the dialog modally.
class frmDoctors : public ui::Form
{
    Q_OBJECT

public:
    static constexpr int SlotCount = 27;

    explicit frmDoctors(QWidget *parent = nullptr);

    /// True: opened to notify doctors of the discharge order by SMS.
    bool SMSMode = false;
    /// The patient's name for the header.
    QString PName;
    /// The admission whose doctors are loaded and saved.
    QString IdNum;

    /// " Patient : " and the patient's name (index 0 of the original array).
    QLabel *lblPatient = nullptr;
    QGroupBox *fraDoctors = nullptr;
    /// 0: the admitting and referring doctors; 1: slots 12 to 16 and 22 to 26.
    std::array<QFrame *, 2> fraDoctorsExtra{};
    QFrame *fraButtons = nullptr;

    // The seven controls of each slot.
    std::array<QLabel *, SlotCount> lblDoctors{};
    std::array<QLineEdit *, SlotCount> txtDoctor{};
    std::array<QPushButton *, SlotCount> cmdDoc{};
    std::array<QLabel *, SlotCount> lblDoctorName{};
    std::array<QLabel *, SlotCount> lblDateEncoded{};
    std::array<QLineEdit *, SlotCount> txtCPNo{};
    std::array<QPushButton *, SlotCount> cmdSend{};
    /// 0 "&Save", 1 "&Close", 2 "SMS &Logs".
    std::array<QPushButton *, 3> cmdOption{};

    void Form_Load();
    void Form_Activate();
    void txtDoctor_Change(int Index);
    void txtDoctor_KeyDown(int Index, int &KeyCode, int Shift);
    void cmdDoc_Click(int Index);
    void cmdOption_Click(int Index);
    void cmdSend_Click(int Index);

private:
    enum class Columns { Names, WithDates, All };

    void layoutFor(Columns columns, bool tall);
    void applyHospitalCaptions();
    void LoadDoctors();
    void LoadDateReferred();
    void LoadDoctorCellphones();
    QString GetDoctorCellphone(const QString &doctorCode);
    void Lookup(int slot, const QString &text);
    /// The validation and the two writes; answers true once saved.
    bool SaveDoctors();
    /// The acting nurse signs; none when she abandons it.
    std::optional<modUserChecks::Signer> signNurse();
    /// The trimmed codes of every slot, as shown.
    QStringList slotCodes() const;
    /// Save's look-up of every code typed and not looked up with Enter
    /// (its name empty), as Enter looks it up; a code no doctor answers to
    /// is refused naming its box. True when every code is known.
    bool lookUpOpenCodes();
    /// The doctor's code and name in the slot.
    void showDoctor(int slot, const clsDoctorRecord &doctor);

    /// Reloading on activation waits while the dialog's own lookup or
    /// validation is up: what the nurse typed or picked must stay.
    int m_holdReload = 0;
    /// The slots the hospital's save procedure takes.
    static int slotsSaved();
    /// The admission's column of a slot.
    static QString slotColumn(int slot);
    /// Reads the admission's doctors of those slots and holds them for Save.
    db::Recordset holdDoctors();
    /// Shows in the slots Save sends the codes `held` answered.
    void showHeldDoctors(const db::Recordset &held);
    /// Reads the doctors as stored, as a new opening, and holds them for the save.
    void readDoctorsAfresh();
    /// The slots as last read through it: Save sends every slot back, so it
    /// stays shut over a list not read whole until a later reading runs
    /// through.
    ui::WindowWork m_work{this};
    /// Save: every slot sent back, with its log line.
    const ui::WindowWork::Save m_saveDoctors = m_work.declareSave(QStringLiteral("frmDoctors.SaveDoctors"));
    /// A doctor's text-message notice of the discharge order: queued apart
    /// from the slots, which it neither writes nor reads again.
    const ui::WindowWork::Save m_smsNotice =
        m_work.declareSave(QStringLiteral("STATION..NurseSendSMSDischargeOrderNotice"), ui::WindowWork::Doubt::Apart,
                           ui::WindowWork::WritesBack::Apart);
    /// The main frame and the further doctors' frame, one under the other or
    /// side by side.
    QBoxLayout *m_doctorFrames = nullptr;
    /// Slots the hospital's captions hide (the referring doctor at some).
    std::array<bool, SlotCount> m_hidden{};
    /// The codes as last read: one that came so stays even without a name
    /// (a doctor the hospital has since retired).
    QStringList m_loadedCodes;
};
