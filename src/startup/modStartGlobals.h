#pragma once

// How the start-up module declares its globals. Each group header lists its
// globals once, as X(type, name, start value); the declarations and the
// reset of the whole module (resetGlobalsForTests) are both generated from
// that list, so a global cannot be declared and then forgotten by the reset.
//
// Comments inside a list are /* ... */: a // comment would swallow the next
// line of the macro.

/// inline type name = start; in namespace modStart.
#define MODSTART_DECLARE_GLOBAL(type, name, start) inline type name = start;
/// name = start;
#define MODSTART_RESET_GLOBAL(type, name, start) name = start;
