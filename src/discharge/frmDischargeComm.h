#pragma once

// The station's discharge worklist: the patients ready for discharge. Over
// the shared discharge window it adds the reasons of a transfer (with the
// receiving hospital) and of a discharge against advice, the insurer's
// 24-hour stay rule with its F2 override, and the station log row of each
// save.

#include "discharge/DischargeWorklist.h"

class frmDischargeComm : public DischargeWorklist
{
    Q_OBJECT

public:
    explicit frmDischargeComm(QWidget *parent = nullptr);

    /// True from the start of a pick until a disposition handler has run:
    /// the handlers then keep the reasons just loaded and pop up no panel.
    bool LoadingPatient = false;
    /// The 24-hour rule is waived for the opened patient's save (F2,
    /// validated) until an attempt gets past every check.
    bool AllowOneDayOverride = false;

    // ---- The reasons.
    QPushButton *pctTransferred = nullptr;
    QPushButton *pctHama = nullptr;
    QPushButton *pctNewReason = nullptr;
    QGroupBox *frReason = nullptr;
    QPlainTextEdit *txtReason = nullptr;
    QLabel *lblTransferTo = nullptr;
    QLineEdit *txtTransferTo = nullptr;
    QPushButton *cmdSearchHosp = nullptr;
    QPushButton *cmdCloseHama = nullptr;

    // ---- Handlers.
    void Form_KeyDown(int &KeyCode, int Shift);
    void cboDisposition_Click();
    void pctTransferred_Click();
    void pctHama_Click();
    void pctNewReason_Click();
    void cmdCloseHama_Click();
    void cmdSearchHosp_Click();

    bool CheckReasonText(const QString &label);

    const std::vector<Check> &saveChecks() const override;
    bool CheckOneDayStay();
    bool CheckReasons();

protected:
    void dispositionChosen(int index) override;
    bool mayChooseDisposition(int index) override;
    void openingPatient() override;
    void fillChoice(discharge::DischargeChoice &choice) const override;
    void checksPassed() override;
    void afterWrites(const QString &nurse) override;
    void resetting() override;
    QVariantList ownTypedValues() const override;

private:
    void colourReasonCaption(bool required);
    void showTransferRow(bool shown);
    /// The reason and hospital as the program last put them (the stored
    /// ones of a disposition): a disposition clears those without a word.
    void rememberFilledReason();
    QString m_filledReason;
    QString m_filledTransferTo;
    /// The list's disposition chosen before the nurse's last choice.
    int m_listDisposition = -1;
};
