// The plain discharge order's billing checklist: the order's own
// BillingCheckList does the work, without an edit lock of its own (a sent
// order's clicks are not refused here).

#include "discharge/frmHBPS.h"

void frmHBPS::setCheckListPicture(int row, int picture)
{
    m_checkList->setPicture(row, picture);
}

void frmHBPS::LoadBillingCheckList()
{
    m_checkList->load(m_patient.IdNum);
}

void frmHBPS::mshFlexCheckList_Click()
{
    m_checkList->click();
}

void frmHBPS::SaveBillingCheckList(const modUserChecks::Signer &nurse)
{
    m_checkList->save(m_patient.IdNum, nurse.code);
}
