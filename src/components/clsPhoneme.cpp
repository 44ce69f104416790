#include "components/clsPhoneme.h"

std::span<const ComponentMember> clsPhoneme::members() const
{
    return {};
}
