#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DatePicker;
}

/// The nurses' activity log ("NURSE Logs -  Search Options"): prints the
/// log report for a period, by kind of transaction or by one user. It
/// keeps no data; the report reads the logs.
class frmUserLogs : public ui::Form
{
    Q_OBJECT

public:
    explicit frmUserLogs(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    /// Transaction (0) or user (1).
    std::array<QRadioButton *, 2> Option1{};
    QGroupBox *fTransactions = nullptr;
    QComboBox *cboTransactions = nullptr;
    ui::DatePicker *dtpStartDate = nullptr;
    ui::DatePicker *dtpEndDate = nullptr;
    QPushButton *lblSearch = nullptr;
    QGroupBox *fUser = nullptr;
    QLineEdit *txtEmployee = nullptr;
    QPushButton *cmdSearch = nullptr;
    /// The chosen user's employee code (not shown).
    QLineEdit *txtCode = nullptr;
    ui::DatePicker *dtpStartUser = nullptr;
    ui::DatePicker *dtpEndUser = nullptr;
    QPushButton *lblViewUser = nullptr;
    QPushButton *lblClose = nullptr;

    void Form_Load();
    void Option1_Click(int index);
    void cmdSearch_Click();
    void lblSearch_Click();
    void lblViewUser_Click();
    void lblClose_Click();

    /// The code the report selects a kind of transaction by; empty for a
    /// text that is no kind (compared without regard to case).
    static QString TransactionCode(const QString &text);

private:
    void PrintTransactionLogs(const QString &code);
    void PrintUserLogs(const QString &code);
    void printLogs(const QVariantList &values);
};
