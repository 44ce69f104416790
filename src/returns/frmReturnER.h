#pragma once

#include "returns/ReturnEntryForm.h"

/// The return of what was issued to the emergency-room visit an admission
/// came from, at the inventory location its opener chose ("20" or "21" the
/// main dispensing, "114" or "22" the emergency room's own stock). Items
/// are picked through the issued-item pickers; the post is the ward form's,
/// and the pharmacy hears of it only at the main dispensing locations.
class frmReturnER : public ReturnEntryForm
{
    Q_OBJECT

public:
    explicit frmReturnER(QWidget *parent = nullptr);

    /// Where the items go back to.
    QString LocationID;

    void cmdPosted_Click() override;
    /// The post of the complete lines, at the form's location.
    void PostReturns(const ReturnPost &post) { postLines(returnLines::linesToPost(lines()), post); }

protected:
    QString loadCaption() const override;
    void loadExtras() override;
    QString locationID() const override { return LocationID; }
    bool writesCommunicationFile() const override;
    bool emptiesTotalAfterPost() const override { return false; }
    IssuedPick pickIssuedItem(const QString &lineSlip) override;
};
