#pragma once

// The companion components of the hospital suite, created by the start-up
// and held for the run (the station menu releases most of them when it
// closes). They work on the current user's connection, so they are released
// before it.

#include "platform/db/DbError.h"
#include "startup/modStartGlobals.h"

#include <memory>

class clsHeartViewer;
class clsLaboratoryTabularFormat;
class clsPatientSearch;
class clsDrug;
class DrugListComponent;
class clsListDrugs;
class ICDCodeSearch;
class LabResultViewer;
class clsCodeSearch;
class KeyPress;
class clsRequest;
class clsResults;
class clsConfinementResults;
class clsConfinement;
class clsChargeSlip;
class clsIssuedMedicines;
class Patient;
class clsCF4;
class clsHistopathRequest;
class clsPhoneme;

#define MODSTART_COMPONENT_GLOBALS(X) \
    X(std::shared_ptr<clsPatientSearch>, PatientSearch, nullptr) \
    X(std::shared_ptr<clsDrug>, Drug, nullptr) \
    /* By generic name (clsListGeneric) when Bygeneric is on, else clsListDrugs. */ \
    X(std::shared_ptr<DrugListComponent>, DrugList, nullptr) \
    /* The supplies list. */ \
    X(std::shared_ptr<clsListDrugs>, DrugListCSR, nullptr) \
    X(std::shared_ptr<ICDCodeSearch>, ICDSearch, nullptr) \
    X(std::shared_ptr<LabResultViewer>, LabResultViewerObject, nullptr) \
    X(std::shared_ptr<clsCodeSearch>, CodeSearch, nullptr) \
    X(std::shared_ptr<KeyPress>, KeyPressHelper, nullptr) \
    X(std::shared_ptr<clsRequest>, RequestActivity, nullptr) \
    X(std::shared_ptr<clsResults>, ResultsActivity, nullptr) \
    X(std::shared_ptr<clsConfinementResults>, ConfinementResultsActivity, nullptr) \
    X(std::shared_ptr<clsConfinement>, ConfinementActivity, nullptr) \
    X(std::shared_ptr<clsChargeSlip>, ChargeSlipList, nullptr) \
    X(std::shared_ptr<clsIssuedMedicines>, IssuedMedicines, nullptr) \
    X(std::shared_ptr<Patient>, PatientObject, nullptr) \
    /* The claim-form class of CurrentUser's container, held when ShowCF4 is on. */ \
    X(std::shared_ptr<clsCF4>, CF4Object, nullptr) \
    X(std::shared_ptr<clsHistopathRequest>, HistopathologyRequest, nullptr) \
    X(std::shared_ptr<clsPhoneme>, SpellChecker, nullptr) \
    /* The heart-station report chooser, created on first use by the workspace. */ \
    X(std::shared_ptr<clsHeartViewer>, HeartViewer, nullptr) \
    X(std::shared_ptr<clsLaboratoryTabularFormat>, LabTabularFormat, nullptr)

namespace modStart {

MODSTART_COMPONENT_GLOBALS(MODSTART_DECLARE_GLOBAL)

/// The component held, for a step that cannot go on without it; a
/// db::DbError of `where` ("The drug component is not available.") when
/// the start-up did not make it.
template <class Component>
Component &requiredComponent(const std::shared_ptr<Component> &held, const char *name, const char *where)
{
    if (!held)
        throw db::DbError(QStringLiteral("The %1 component is not available.").arg(QLatin1String(name)),
                          QLatin1String(where));
    return *held;
}

} // namespace modStart
