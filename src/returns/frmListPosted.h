#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The list of everything posted to a patient's account for medicines (or
/// central-supply items): issues, returns and adjustments, one transaction
/// a line, with the totals of each kind. "&Reprint CM" on a returned line
/// prints its credit memo slip again.
class frmListPosted : public ui::Form
{
    Q_OBJECT

public:
    explicit frmListPosted(QWidget *parent = nullptr);

    bool isCSRMode = false;
    /// The account listed: the admission (the emergency-room visit on the
    /// emergency-room list).
    QString IdNum;

    std::array<QLabel *, 8> lblPatInfo{};
    std::array<QLabel *, 8> Label1{};
    QGroupBox *fraPatInfo = nullptr;
    QGroupBox *fraList = nullptr;
    ui::FlexGrid *flexMSHList = nullptr;
    QLabel *lblTotalPosted = nullptr;
    QLabel *lblTotalReturn = nullptr;
    QLabel *lblAdjusted = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;
    /// The account in use (hidden, disabled).
    QLineEdit *txtFind = nullptr;
    QPushButton *cmdFind = nullptr;

    /// The grid column of a field of the posted list (column 0 is the
    /// grid's marker column).
    static constexpr int column(int field) { return field + 1; }

    void Form_Load();
    void cmdFind_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void flexMSHList_Click();
    void flexMSHList_MouseMove(int button, int shift, int x, int y);

    void InitPostedGrid();
    void ClearPatientHeader();
    void ComputePostedTotals();
    static void HighlightCurrentCell(ui::FlexGrid &grid, bool on);
    /// Stages the lines of credit memo `RefNum` of account `IdNum` and
    /// prints its slip.
    void GetChargeRecords(const QString &IdNum, const QString &RefNum);

protected:
    explicit frmListPosted(const QString &name, QWidget *parent);
    /// The account's postings.
    virtual db::Recordset postedList(const QString &account);
    virtual QString errorSource() const { return m_stageMemo.name(); }
    /// Where the reprint looks the memo's items up.
    virtual QString reprintLocation() const;

private:
    void build();
    db::Recordset m_posted;
    /// The window's saves.
    ui::WindowWork m_work{this};
    /// Reprint CM: the memo's lines erased and staged again together for
    /// its slip. The emergency room's list sends it under the same name.
    const ui::WindowWork::Save m_stageMemo = m_work.declareSave(QStringLiteral("frmListPosted.GetChargeRecords"));
};

/// The same list for the emergency-room account, at the location its
/// return form works at.
class frmListPostedER : public frmListPosted
{
    Q_OBJECT

public:
    explicit frmListPostedER(QWidget *parent = nullptr);

    QString LocationID;

protected:
    db::Recordset postedList(const QString &account) override;
    QString errorSource() const override { return QStringLiteral("frmListPostedER.GetChargeRecords"); }
    /// The emergency room's items are looked up where they were issued.
    QString reprintLocation() const override { return LocationID; }
};
