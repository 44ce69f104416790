#pragma once

#include "returns/ReturnEntryForm.h"

struct PatientInWork;

/// The ward's return of medicines (or central-supply items) issued to the
/// admitted patient: the lines are picked through the issued-medicines
/// component from what was issued to the admission and posted under the
/// current credit memo (or adjustment slip) number. With the hospital's
/// NoDirectReturnSupplies the post only sends return requests to the
/// pharmacy ("&Send"), which the nurse sees under "&Pending Requests".
class frmReturn : public ReturnEntryForm
{
    Q_OBJECT

public:
    explicit frmReturn(QWidget *parent = nullptr);

    /// "Return Medicines(from ER)": the emergency-room account's returns.
    QPushButton *cmdReturnER = nullptr;
    /// "&Pending Requests": the return requests not yet processed.
    QPushButton *cmdRevoke = nullptr;

    void cmdPosted_Click() override;
    /// Posts the complete lines under the slip number of the header, as
    /// "&Post" does after its checks.
    void SaveReturns(const ReturnPost &post) { postLines(returnLines::linesToPost(lines()), post); }
    void cmdReturnER_Click();
    void cmdRevoke_Click();

    /// True when a return request of the item on the charge slip is still
    /// waiting for the pharmacy (a failure is reported and answers false).
    bool HasPendingReturn(const QString &IDNum, const QString &ChargeSlip, const QString &ItemID);

protected:
    QString loadCaption() const override;
    void loadExtras() override;
    QString locationID() const override;
    bool writesCommunicationFile() const override { return true; }
    bool emptiesTotalAfterPost() const override { return true; }
    IssuedPick pickIssuedItem(const QString &lineSlip) override;
    bool refusesItem(const QString &chargeSlip, const QString &code) override;
};

/// Opens the return form for the patient open in the workspace: medicines,
/// or central-supply items with `isCSRMode`; `returnOrAdjustment` 1 a
/// return, 2 an adjustment of posted items. Modal; returns when the nurse
/// closes it.
void ShowReturnForm(const PatientInWork &patient, bool isCSRMode, qint16 returnOrAdjustment = 1);
