#pragma once

// The station's paid patients: those whose bill is paid and who wait to be
// discharged. The shared discharge window as it is: the date, the final
// diagnosis, the result and the disposition are checked, and the discharge
// (or, where nurses only record the information, the save) records the
// final diagnosis and, where the hospital closes the account at discharge,
// the billing date. It asks for no reasons and writes no station log.

#include "discharge/DischargeWorklist.h"

class frmDischargePaidPx : public DischargeWorklist
{
    Q_OBJECT

public:
    explicit frmDischargePaidPx(QWidget *parent = nullptr);

    const std::vector<Check> &saveChecks() const override;
};
