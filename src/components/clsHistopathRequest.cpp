#include "components/clsHistopathRequest.h"

std::span<const ComponentMember> clsHistopathRequest::members() const
{
    return {};
}
