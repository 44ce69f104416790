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
    // The items as the order's opening read them, in the trip that read
    // the checklist the send holds.
    if (!m_checkListItems) {
        m_checkList->load(m_patient.IdNum);
        return;
    }
    if (m_checkList->layOut())
        m_checkList->fill(*m_checkListItems);
}

void frmHBPS::mshFlexCheckList_Click()
{
    m_checkList->click();
}

void frmHBPS::SaveBillingCheckList(const modUserChecks::Signer &nurse)
{
    m_checkList->save(m_patient.IdNum, nurse.code);
}

void frmHBPS::addBillingCheckList(db::Batch &writes, const modUserChecks::Signer &nurse) const
{
    dischargeOrder::addBillingCheckList(writes, m_patient.IdNum, m_checkList->checkedItems(), nurse.code);
}
