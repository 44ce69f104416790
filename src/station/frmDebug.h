#pragma once

// "Debugger": the support staff's check of an installation. It lists what the
// program needs and cannot find: report definitions, stored procedures and
// tables of a database (against the list files beside the program), and
// charge-slip sequence tables that are empty or hold more than their row.
// It only reads.

#include "platform/ui/Forms.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmDebug : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDebug(QWidget *parent = nullptr);

    /// "SCHEDULE", "STATION", "PATIENT_DATA"; picked from the list only.
    QComboBox *cboDatabase = nullptr;
    QPushButton *cmdMissingTB = nullptr;
    QPushButton *cmdMissingSP = nullptr;
    /// " Processing...", shown while a check runs.
    QLabel *lblProgress = nullptr;
    QPushButton *cmdSlip = nullptr;
    QPushButton *cmdMissingReports = nullptr;
    QPushButton *cmdClose = nullptr;
    /// The title of the findings.
    QLabel *lblMessage = nullptr;
    /// The findings of the last check, one a line.
    QPlainTextEdit *txtResult = nullptr;

    /// The databases the lists are kept for, in the list's order.
    static const QStringList &databases();
    /// The charge-slip sequence tables of STATION, in the order checked.
    static const QStringList &sequenceTables();
    /// The report definitions printing needs, in the order checked.
    static const QStringList &reportNames();

    void cmdMissingTB_Click();
    void cmdMissingSP_Click();
    void cmdSlip_Click();
    void cmdMissingReports_Click();
    void cmdClose_Click();
    void cboDatabase_KeyDown(int &key, int shift);
    void cboDatabase_KeyPress(int &keyAscii);

    void EnableDebuggerControls(bool enabled);
    /// Notes the report when printing would not find its definition.
    void CheckReportFile(const QString &path);
    /// kind 1: a sequence table; kind 2: the station's configuration table.
    void CheckTableNotEmpty(const QString &table, int kind);
    void CheckSingleRow(const QString &table);
    void CheckDuplicateRows(const QString &table);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Catalogue { Procedures, Tables };
    void checkMissing(Catalogue catalogue);
    void addLine(const QString &line);

    bool m_running = false;
};
