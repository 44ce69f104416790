#pragma once

// "Edit Final Diagnosis": the nurse corrects an admission's coded final
// diagnosis after the discharge order. The ICD codes are entered in the
// case-rate order's diagnosis grid (DiagnosisGrid, in its editor's use),
// the admission's posted operations are listed and added as rows, the
// insurer's first and second case rates are tagged with their fee totals,
// and "&Save" stores the coded diagnoses, the ICD/RVS pairs with their
// tags and the final-diagnosis text in one transaction.

#include "discharge/CaseRateOrderStore.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace dischargeOrder {
class DiagnosisGrid;
}

class frmEditDiagnosis : public ui::Form
{
    Q_OBJECT

public:
    explicit frmEditDiagnosis(QWidget *parent = nullptr);
    ~frmEditDiagnosis() override;

    /// The admission whose final diagnosis is edited; the loaders and the
    /// save all work on it.
    void setPatient(const PatientInWork &patient);
    QString IdNum() const { return m_patient.IdNum; }

    dischargeOrder::DiagnosisGrid &diagnoses() const { return *m_diagnoses; }

    // ---- Final Diagnosis (ICD).
    QGroupBox *fraICD = nullptr;
    ui::FlexGrid *mshflxICD = nullptr;
    QLineEdit *txtDiagEntry = nullptr;
    std::vector<QPushButton *> cmdICDSearch;
    QLabel *lblNote = nullptr;
    std::array<QLabel *, 3> lblLegend{};
    QLabel *lblTotal = nullptr;
    QLabel *lblHF = nullptr;
    QLabel *lblPF = nullptr;
    std::array<QPushButton *, 2> Command1{};

    // ---- Operation Information.
    QGroupBox *frmNewOR = nullptr;
    ui::FlexGrid *flxRVS = nullptr;
    QLineEdit *txtOREntry = nullptr;
    QPushButton *cmdEdit = nullptr;
    QLabel *lblWithOperation = nullptr;

    /// Stores the grid's lines as they stand, after the save's checks and
    /// questions: the coded diagnoses, the ICD/RVS pairs with their tags and
    /// the final-diagnosis text, in one transaction. Raises db::DbError.
    void writeDiagnoses();
    void writeDiagnoses(const std::vector<dischargeOrder::DiagnosisLine> &lines);

    // ---- Handlers.
    void Form_Load();
    void Command1_Click(int Index);
    void cmdICDSearch_Click(int Index);
    void mshflxICD_Click();
    void mshflxICD_MouseDown(int Button, int Shift, int x, int y);
    void mshflxICD_Scroll();
    void txtDiagEntry_KeyDown(int &KeyCode, int Shift);
    void txtDiagEntry_KeyPress(int &KeyAscii);
    void txtDiagEntry_KeyUp(int &KeyCode, int Shift);

protected:
    /// The search buttons follow the grid as it widens for a long
    /// description.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Dx = dischargeOrder::DiagnosisGrid;

    void buildControls();
    void layOut();
    void connectHandlers();
    void LoadPostedProcedures();
    /// The search buttons beside the first nine data rows, made at the load
    /// and placed again wherever the grid moves.
    void PositionSearchButtons();
    void saveDiagnoses();
    /// The save's question and the signature; none when the nurse stopped.
    std::optional<modUserChecks::Signer> confirmAndSign();
    /// The text of the coded lines' descriptions, in grid order.
    static QString finalDiagnosisText(const std::vector<dischargeOrder::DiagnosisLine> &lines);

    PatientInWork m_patient;
    /// The admission's posted operations, as the list shows them.
    std::vector<dischargeOrder::PostedOperation> m_postedOperations;
    std::unique_ptr<dischargeOrder::DiagnosisGrid> m_diagnoses;
    bool m_searchButtonsDue = false;
    /// The ICD/RVS pairs as the opening read and holds them (their settled
    /// descriptions); none until an opening read them.
    std::optional<db::Recordset> m_pairsRead;
    /// The window's save, and the stored diagnoses and operations as the
    /// editor opened on them: Save deletes them and writes the grid, so it
    /// stays shut over a grid not read whole.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_writeDiagnoses = m_work.declareSave(QStringLiteral("frmEditDiagnosis.writeDiagnoses"));
};
