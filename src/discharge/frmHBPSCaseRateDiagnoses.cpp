// The case-rate discharge order's final diagnoses: the grid, its entry box,
// its search buttons and its tag menu, handed to the order's DiagnosisGrid,
// which keeps the order's cancel flag and case-rate fees up to date.

#include "discharge/frmHBPSCaseRate.h"

#include "components/KeyPress.h"
#include "discharge/DiagnosisGrid.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Builds the DiagnosisGrid over the form's own widgets and passes their clicks, keys and scrolling
// on to it, so the handlers here hold almost no logic. The form and the grid share the doctors'
// lists, the posted operations and three fields of the order's state through pointers.
// makeDiagnosisGrid() has to run before any load or event, since the forwarding methods use
// m_diagnoses without a null check.
frmHBPSCaseRate::~frmHBPSCaseRate() = default;

void frmHBPSCaseRate::makeDiagnosisGrid()
{
    dischargeOrder::DiagnosisGrid::Parts parts;
    parts.grid = mshflxICD;
    parts.entry = txtDiagEntry;
    parts.lblCase1 = lblCase1;
    // Plain pointers: the form keeps ownership of both lists, which must already exist when this
    // runs.
    parts.case1Doctors = m_case1Fees.get();
    parts.case2Doctors = m_case2Fees.get();
    // The address of the container itself stays valid when txtOREntry_KeyDown appends a line to
    // it.
    parts.postedOperations = &m_postedOperations;
    parts.lblHF = lblHF;
    parts.lblPF = lblPF;
    // The same button whose enabled state orderEditable() reads.
    parts.editLock = Command1[1];
    parts.feeBoxes = {txtEntry, txtCase1Dr, txtCase2Dr};
    // The two fee fields are the minimums EnterDoctorCode() holds the case-rate doctors to, so
    // what is written through these pointers changes that check.
    m_diagnoses = std::make_unique<dischargeOrder::DiagnosisGrid>(
        parts, dischargeOrder::DiagnosisGrid::State{&state.blnCanceled, &state.lngCase1PF, &state.lngCase2PF});

    ui::connect(mshflxICD, &ui::FlexGrid::Click, this, &frmHBPSCaseRate::mshflxICD_Click);
    ui::connect(mshflxICD, &ui::FlexGrid::MouseDown, this, &frmHBPSCaseRate::mshflxICD_MouseDown);
    ui::connect(mshflxICD, &ui::FlexGrid::Scroll, this, &frmHBPSCaseRate::mshflxICD_Scroll);
    ui::KeyHook *entry = ui::KeyHook::on(txtDiagEntry);
    ui::connect(entry, &ui::KeyHook::KeyDown, this, &frmHBPSCaseRate::txtDiagEntry_KeyDown);
    ui::connect(entry, &ui::KeyHook::KeyPress, this, &frmHBPSCaseRate::txtDiagEntry_KeyPress);
    ui::connect(entry, &ui::KeyHook::KeyUp, this, &frmHBPSCaseRate::txtDiagEntry_KeyUp);
    ui::connect(ui::KeyHook::on(txtMedDiagnosis), &ui::KeyHook::KeyPress, this,
                &frmHBPSCaseRate::txtMedDiagnosis_KeyPress);
    // A row added below the entries gets its search button.
    ui::connect(m_diagnoses.get(), &dischargeOrder::DiagnosisGrid::rowsChanged, this,
                &frmHBPSCaseRate::PlaceICDSearchButtons);
    for (std::size_t k = 0; k < cmdICDSearch.size(); ++k)
        connectSearchButton(k);
}

void frmHBPSCaseRate::connectSearchButton(std::size_t index)
{
    const int k = int(index);
    // The lambda keeps its own copy of the number, which is the button's position in the array and
    // not a grid row.
    ui::connect(cmdICDSearch[index], &QPushButton::clicked, this, [this, k] { cmdICDSearch_Click(k); },
                QStringLiteral("frmHBPSCaseRate.cmdICDSearch_Click"));
}

void frmHBPSCaseRate::LoadICDDiagnoses()
{
    // The admission number is handed over before the load, so the grid reads for the order's
    // current admission.
    m_diagnoses->setIdNum(IdNum());
    m_diagnoses->LoadICDDiagnoses();
}

void frmHBPSCaseRate::AddPostedProcedures()
{
    m_diagnoses->setIdNum(IdNum());
    m_diagnoses->AddPostedProcedures();
}

void frmHBPSCaseRate::ShowCaseRateTotals()
{
    m_diagnoses->ShowCaseRateTotals();
}

void frmHBPSCaseRate::mshflxICD_Click()
{
    m_diagnoses->mshflxICD_Click();
}

void frmHBPSCaseRate::cmdICDSearch_Click(int Index)
{
    const std::size_t k = std::size_t(Index);
    // A button without a recorded row counts down from the first visible row: button 2 with top
    // row 5 searches row 7.
    m_diagnoses->searchRow(k < m_searchButtonRows.size() ? m_searchButtonRows[k] : mshflxICD->TopRow() + Index);
}

void frmHBPSCaseRate::txtDiagEntry_KeyDown(int &KeyCode, int Shift)
{
    m_diagnoses->txtDiagEntry_KeyDown(KeyCode, Shift);
}

void frmHBPSCaseRate::txtDiagEntry_KeyPress(int &KeyAscii)
{
    m_diagnoses->txtDiagEntry_KeyPress(KeyAscii);
}

void frmHBPSCaseRate::txtDiagEntry_KeyUp(int &KeyCode, int Shift)
{
    m_diagnoses->txtDiagEntry_KeyUp(KeyCode, Shift);
}

void frmHBPSCaseRate::txtMedDiagnosis_KeyPress(int &KeyAscii)
{
    // Without the helper the key passes unchanged, whereas upperKey() in the fee code falls back
    // on a KeyPress of its own.
    if (modStart::KeyPressHelper)
        KeyAscii = modStart::KeyPressHelper->AllUppers(KeyAscii);
}

void frmHBPSCaseRate::mshflxICD_MouseDown(int Button, int Shift, int x, int y)
{
    // Passed on without asking orderEditable(), as the tag menu also opens on a sent order.
    m_diagnoses->mshflxICD_MouseDown(Button, Shift, x, y);
}

void frmHBPSCaseRate::mshflxICD_Scroll()
{
    m_diagnoses->mshflxICD_Scroll();
}
