#include "charges/frmCharge.h"

void frmCharge::RevokeCharge()
{
}

void frmCharge::RevokeSelectedCharges()
{
}
