#pragma once

// The billing department's statement-of-account components, which a
// hospital that prints its statements through billing's own program (ZORV)
// registers with the component factory. The statement of account creates
// both for one statement and releases them afterwards.

#include "components/CompanionComponent.h"

#include <QString>

/// Connects billing's statement to the hospital's database.
class clsOpenConnection : public CompanionComponent
{
public:
    /// True when the statement can reach the database. The password is
    /// empty where the connection is already open (it is never kept).
    virtual bool EstablishedConnection(const QString &serverName, const QString &database, const QString &password) = 0;
};

/// Billing's statement of account of one admission.
class clsSOA : public CompanionComponent
{
public:
    QString AdmissionNumber;
    QString HospitalNumber;
    /// The nurse who asks for it: employee code and name.
    QString UserID;
    QString UserName;

    /// Shows the statement of the admission (modal, the component's own).
    virtual void ShowSOA(const QString &admissionNumber) = 0;
};
