#pragma once

#include <QString>

#include <span>

namespace db {
class Connection;
}

/// How a member of a component's interface is reached: a method, or the
/// accessors of a property (read, assign a value, assign an object). A
/// property's accessors combine into one member, so a read/write property
/// has the kind PropertyGet | PropertyLet.
enum ComponentInvokeKind : int {
    InvokeMethod = 1,
    InvokePropertyGet = 2,
    InvokePropertyLet = 4,
    InvokePropertySet = 8,
};

/// One member of a component's interface, as callers may ask for it by name.
struct ComponentMember
{
    const char *name;
    int invokeKind;
};

/// A companion component of the hospital suite: created by class name
/// through the component factory at start-up and held for the whole run.
/// Each component lists the members of its interface, so that a caller can
/// ask whether the installed version offers a property before using it
/// (components of different releases differ).
class CompanionComponent
{
public:
    virtual ~CompanionComponent();

    /// The class identifier under which the factory creates it.
    virtual QString className() const = 0;
    /// The members of its interface, in declaration order.
    virtual std::span<const ComponentMember> members() const = 0;

    /// The shared connection handed to the component at start-up, or null
    /// while it has none (a link of the connection chain before it failed).
    virtual db::Connection *connection() const { return m_connection; }

protected:
    /// Takes the shared connection for the component's own queries; answers
    /// whether it can work with it (the connection is open).
    bool adoptConnection(db::Connection &connection);
    void setConnection(db::Connection *connection) { m_connection = connection; }

private:
    db::Connection *m_connection = nullptr;
};
