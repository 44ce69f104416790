#pragma once

#include "components/CompanionComponent.h"

/// The patient-search component: finds admissions, patients and rooms for the
/// forms that need a patient or a room picked.
class clsPatientSearch : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsPatientSearch"); }
    std::span<const ComponentMember> members() const override;

    /// First link of the start-up's connection chain: takes the shared
    /// connection and the server of the nurse-activity services.
    virtual bool InitConnection(db::Connection &connection, const QString &mtsServerName);

    QString mtsServerName() const { return m_mtsServerName; }

private:
    QString m_mtsServerName;
};
