#pragma once

// The stand-in of the pharmacy and supply procedures whose answer changes
// shape with an argument, which a stand-in file of SQL cannot do: registered
// by name once, before the first call (on the hospital's server the real
// procedures answer instead).

namespace pharmacy {

/// Registers the C++ stand-ins of this area; safe to call again.
void registerStandInProcedures();

} // namespace pharmacy
