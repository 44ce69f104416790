#pragma once

#include "records/RecordsFixture.h"
#include "records/frmCodeBlue.h"
#include "support/SaveFaults.h"

/// A record window's save swept (support/SaveFaults.h) as the nurse saves
/// it: the real signature dialog, with its own reads, signed by MORGAN of
/// the surgical ward unless the kind signs otherwise.
class RecordSweepTest : public RecordsTest
{
protected:
    RecordSweepTest()
    {
        signature.reset();
        modUserChecks::setSigning({});
    }

    static void sweep(db::Connection &connection, testsupport::SaveSweepKind &kind)
    {
        if (!kind.form)
            kind.form = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(connection, kind))
            EXPECT_TRUE(counts.clean());
    }

    /// kind.inWindow for the code blue log: each step opens it for the
    /// patient in work as the side menu does, `log` pointing at it
    /// meanwhile, and closes it unasked.
    std::function<void(const std::function<void()> &)> opensCodeBlueLog(frmCodeBlue *&log)
    {
        return [this, &log](const std::function<void()> &step) {
            script.onModal(QStringLiteral("frmCodeBlue"), [&](QDialog &form) {
                log = &static_cast<frmCodeBlue &>(form);
                step();
                closeUnasked(form);
            });
            frmCodeBlue &form = ui::form<frmCodeBlue>();
            form.setPatient(patient);
            ui::showModal(form);
            ui::unload<frmCodeBlue>();
            log = nullptr;
        };
    }
};
