#pragma once

#include "platform/ui/Forms.h"

#include <QString>

#include <optional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

/// The remarks of the vital-sign entry in hand. A quote becomes a backtick,
/// as the stored remarks and their printouts carry it.
class frmVitalsSignsRemarks : public ui::Form
{
    Q_OBJECT

public:
    explicit frmVitalsSignsRemarks(QWidget *parent = nullptr);

    /// Shows the remarks given so far for the nurse to change: the remarks
    /// on OK, none on Cancel.
    static std::optional<QString> ask(const QString &remarks);

    QGroupBox *fraRemarks = nullptr;
    QPlainTextEdit *txtVitalRemarks = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QString m_remarks;
    std::optional<QString> *m_answer = nullptr;
};
