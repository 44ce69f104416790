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

/// While one lives, a fault told is one a window's owner holds the window's
/// saves over itself (WindowWork::read; it gives them back when read again
/// whole): it does not leave the form's load part way.
class FaultHeldByItsOwner
{
public:
    FaultHeldByItsOwner();
    ~FaultHeldByItsOwner();
    FaultHeldByItsOwner(const FaultHeldByItsOwner &) = delete;
    FaultHeldByItsOwner &operator=(const FaultHeldByItsOwner &) = delete;
};

} // namespace ui
