/*
 * Turns class identifiers into new companion components by way of a table of creator functions.
 * Registering, removing, asking and creating all pass the identifier through keyOf, so they agree
 * on what counts as the same class. The one shared factory fills its table with the suite's
 * classes when it is constructed, and later registrations change that same table for every caller.
 */
#include "components/ComponentFactory.h"

#include "components/ICDCodeSearch.h"
#include "components/KeyPress.h"
#include "components/LabResultViewer.h"
#include "components/Patient.h"
#include "components/clsChargeSlip.h"
#include "components/clsCodeSearch.h"
#include "components/clsConfinement.h"
#include "components/clsConfinementResults.h"
#include "components/clsDrug.h"
#include "components/clsHistopathRequest.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsListDrugs.h"
#include "components/clsListGeneric.h"
#include "components/clsPatientSearch.h"
#include "components/clsPhoneme.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "components/clscurrentuser.h"

namespace {
QString keyOf(const QString &classId)
{
    // Blanks around the identifier and its letter case do not matter: " PATIENT " and "Patient"
    // both give the key "patient".
    return classId.trimmed().toLower();
}
} // namespace

ComponentFactory &ComponentFactory::instance()
{
    // Built at the first call, so the default classes are registered before any caller can look
    // one up.
    static ComponentFactory factory;
    return factory;
}

ComponentFactory::ComponentFactory()
{
    restoreDefaults();
}

void ComponentFactory::restoreDefaults()
{
    // Emptied first, so that classes added since then disappear and substitutes give way to the
    // suite's own creators.
    m_creators.clear();
    registerClass<clscurrentuser>(QStringLiteral("clscurrentuser"));
    registerClass<clsPatientSearch>(QStringLiteral("clsPatientSearch"));
    registerClass<clsDrug>(QStringLiteral("clsDrug"));
    registerClass<clsListGeneric>(QStringLiteral("clsListGeneric"));
    registerClass<clsListDrugs>(QStringLiteral("clsListDrugs"));
    registerClass<ICDCodeSearch>(QStringLiteral("ICDCodeSearch"));
    registerClass<LabResultViewer>(QStringLiteral("LabResultViewer"));
    registerClass<clsCodeSearch>(QStringLiteral("clsCodeSearch"));
    registerClass<KeyPress>(QStringLiteral("KeyPress"));
    registerClass<clsRequest>(QStringLiteral("clsRequest"));
    registerClass<clsResults>(QStringLiteral("clsResults"));
    registerClass<clsConfinementResults>(QStringLiteral("clsConfinementResults"));
    registerClass<clsConfinement>(QStringLiteral("clsConfinement"));
    registerClass<clsChargeSlip>(QStringLiteral("clsChargeSlip"));
    registerClass<clsIssuedMedicines>(QStringLiteral("clsIssuedMedicines"));
    registerClass<Patient>(QStringLiteral("Patient"));
    registerClass<clsHistopathRequest>(QStringLiteral("clsHistopathRequest"));
    registerClass<clsPhoneme>(QStringLiteral("clsPhoneme"));
}

void ComponentFactory::registerClass(const QString &classId, Creator creator)
{
    m_creators.insert(keyOf(classId), std::move(creator));
}

void ComponentFactory::unregisterClass(const QString &classId)
{
    m_creators.remove(keyOf(classId));
}

bool ComponentFactory::isRegistered(const QString &classId) const
{
    return m_creators.contains(keyOf(classId));
}

std::unique_ptr<CompanionComponent> ComponentFactory::create(const QString &classId) const
{
    const auto creator = m_creators.constFind(keyOf(classId));
    if (creator == m_creators.constEnd())
        return nullptr;
    try {
        // An empty creator throws std::bad_function_call here, so it ends as null just like a
        // constructor that throws.
        return (*creator)();
    } catch (...) {
        // A component that fails while it is created counts as one that
        // cannot be created; the caller says so.
        return nullptr;
    }
}
