#include "components/clsCodeSearch.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"MTS_Server", InvokePropertyGet | InvokePropertyLet},
    {"SearchMode", InvokePropertyGet | InvokePropertyLet},
    {"Initialize_Classes", InvokeMethod},
    {"Connection", InvokePropertyGet | InvokePropertySet},
    {"CompanyName", InvokePropertyGet | InvokePropertyLet},
};
} // namespace

std::span<const ComponentMember> clsCodeSearch::members() const
{
    return kMembers;
}

void clsCodeSearch::Initialize_Classes()
{
    m_classesInitialized = true;
}
