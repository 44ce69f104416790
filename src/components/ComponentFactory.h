#pragma once

#include "components/CompanionComponent.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

/// Holds an object of a class of the suite that is not itself a
/// CompanionComponent (the current-user component, the key-press helper),
/// so that the factory creates every class of the suite the same way.
template <class T>
class ForeignComponent : public CompanionComponent
{
public:
    explicit ForeignComponent(QString classId) : m_classId(std::move(classId)), object(std::make_unique<T>()) {}
    QString className() const override { return m_classId; }
    std::span<const ComponentMember> members() const override { return {}; }

private:
    QString m_classId;

public:
    std::unique_ptr<T> object;
};

/// Creates the companion components by class identifier, as the start-up
/// asks for them. The classes an installation offers are registered here
/// (all of the suite's by default); a class that is not registered cannot be
/// created. Tests unregister a class, or register a substitute under its
/// identifier, to see how the start-up copes.
class ComponentFactory
{
public:
    using Creator = std::function<std::unique_ptr<CompanionComponent>()>;

    static ComponentFactory &instance();

    /// Registers a creator under a class identifier (compared without regard
    /// to case), replacing any earlier one.
    void registerClass(const QString &classId, Creator creator);
    template <class T>
    void registerClass(const QString &classId)
    {
        if constexpr (std::is_base_of_v<CompanionComponent, T>)
            registerClass(classId, [] { return std::make_unique<T>(); });
        else
            registerClass(classId, [classId] { return std::make_unique<ForeignComponent<T>>(classId); });
    }
    void unregisterClass(const QString &classId);
    bool isRegistered(const QString &classId) const;
    /// Back to the classes of the suite, as a fresh installation has them.
    void restoreDefaults();

    /// A new instance of the class, or null when the class is not registered
    /// or its creation failed.
    std::unique_ptr<CompanionComponent> create(const QString &classId) const;

    /// A new instance of the class as a T, or null when the class cannot be
    /// created or is not a T.
    template <class T>
    std::unique_ptr<T> createAs(const QString &classId) const
    {
        std::unique_ptr<CompanionComponent> created = create(classId);
        if constexpr (std::is_base_of_v<CompanionComponent, T>) {
            if (auto *typed = dynamic_cast<T *>(created.get())) {
                created.release();
                return std::unique_ptr<T>(typed);
            }
        } else {
            if (auto *holder = dynamic_cast<ForeignComponent<T> *>(created.get()))
                return std::move(holder->object);
        }
        return nullptr;
    }

private:
    ComponentFactory();

    QHash<QString, Creator> m_creators;
};
