#pragma once

#include "components/DrugListComponent.h"

/// The drug and supply pick list. One instance lists medicines (for the
/// pharmacy requests), another supplies (`DrugsOrCSR` False, for the
/// central-supply requests).
///
/// Like the component it stands for, every instance works on the connection
/// of the last InitConnection made on any instance: the start-up connects
/// only one of its two instances when the hospital lists drugs by brand.
class clsListDrugs : public DrugListComponent
{
public:
    clsListDrugs();
    ~clsListDrugs() override;
    clsListDrugs(const clsListDrugs &) = delete;
    clsListDrugs &operator=(const clsListDrugs &) = delete;

    QString className() const override { return QStringLiteral("clsListDrugs"); }
    std::span<const ComponentMember> members() const override;
    db::Connection *connection() const override;

    bool InitConnection(db::Connection &connection) override;

    /// True (the default) lists medicines, False lists supplies.
    bool DrugsOrCSR() const { return m_drugsOrCsr; }
    void setDrugsOrCSR(bool drugsOrCsr) { m_drugsOrCsr = drugsOrCsr; }

private:
    bool m_drugsOrCsr = true;
};
