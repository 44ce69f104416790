#pragma once

#include "components/CompanionComponent.h"

/// The code search component: searches the hospital's code tables (doctors,
/// revenue codes, sections, diets, dosages) for the entry forms.
class clsCodeSearch : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsCodeSearch"); }
    std::span<const ComponentMember> members() const override;

    QString MTS_Server() const { return m_mtsServer; }
    void setMTS_Server(const QString &serverName) { m_mtsServer = serverName; }
    bool SearchMode() const { return m_searchMode; }
    void setSearchMode(bool searchMode) { m_searchMode = searchMode; }
    /// Prepares the component's inner search classes; called once before the
    /// connection is assigned.
    virtual void Initialize_Classes();
    bool classesInitialized() const { return m_classesInitialized; }
    db::Connection *Connection() const { return connection(); }
    void setConnection(db::Connection *connection) { CompanionComponent::setConnection(connection); }
    /// The hospital's name, printed on the search lists.
    QString CompanyName() const { return m_companyName; }
    void setCompanyName(const QString &companyName) { m_companyName = companyName; }

private:
    QString m_mtsServer;
    bool m_searchMode = false;
    bool m_classesInitialized = false;
    QString m_companyName;
};
