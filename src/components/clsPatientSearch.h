#pragma once

#include "components/CompanionComponent.h"

#include <QString>
#include <QVariant>

/// One admission (or out-patient visit, whose number ends in "B") as the
/// patient-search component holds it: the values the forms read, as they
/// stood at the last validation or refresh.
class clsAdmission
{
public:
    QString IDNumber() const { return m_idNumber; }
    /// The date on which billing closed the account; null while it is open.
    QVariant BillingDate() const { return m_billingDate; }

    /// Reads the admission again, so that what billing changed since the
    /// patient was opened is seen. Does nothing before an admission was
    /// validated. Raises db::DbError when the database cannot be read.
    void Refresh();

private:
    friend class clsPatientSearch;
    /// Reads `idNum`; answers false (keeping nothing of it) when there is no
    /// such admission.
    bool load(db::Connection *connection, const QString &idNum);

    db::Connection *m_connection = nullptr;
    QString m_idNumber;
    QVariant m_billingDate;
};

/// The patient-search component: finds admissions, patients and rooms for the
/// forms that need a patient or a room picked, and holds the current admission
/// of the workspace's patient.
class clsPatientSearch : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsPatientSearch"); }
    std::span<const ComponentMember> members() const override;

    /// First link of the start-up's connection chain: takes the shared
    /// connection and the server of the nurse-activity services.
    virtual bool InitConnection(db::Connection &connection, const QString &mtsServerName);

    QString mtsServerName() const { return m_mtsServerName; }

    /// True when the admission exists; it then becomes the current Admission.
    /// False leaves the current admission as it was. Raises db::DbError when
    /// the database cannot be read.
    bool ValidateAdmission(const QString &idNum);
    /// The current admission (empty before the first validation).
    clsAdmission &Admission() { return m_admission; }

private:
    QString m_mtsServerName;
    clsAdmission m_admission;
};
