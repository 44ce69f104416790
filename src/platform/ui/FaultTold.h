#pragma once

// What a form's load met, beyond the faults that escape to the error
// boundary: a fault a window's own handler caught and told. Declared apart
// from Forms.h so that the program's error box reaches it without the form
// kit.

namespace ui {

/// A fault a window's own handler caught and told (the program's common
/// error box): a Load that told one stopped part way as much as one whose
/// fault escaped to the boundary, and its form is not loaded whole
/// (Form::loadedWhole). Counted on the window's thread only.
void noteFaultTold() noexcept;

/// While one lives, a fault told is one a ReadWhole holds the window's saves
/// over itself (and gives back when read again whole): it does not leave
/// the form's load part way.
class FaultHeldByReadWhole
{
public:
    FaultHeldByReadWhole();
    ~FaultHeldByReadWhole();
    FaultHeldByReadWhole(const FaultHeldByReadWhole &) = delete;
    FaultHeldByReadWhole &operator=(const FaultHeldByReadWhole &) = delete;
};

} // namespace ui
