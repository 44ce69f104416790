#pragma once

#include "components/CompanionComponent.h"

#include <QString>

/// How the next searches of the ICD code search run.
struct ICDSearchOptions
{
    /// The insurer's search: the codes it pays by case rate (in force) are
    /// listed with the hospital's own.
    bool isphilhealth = false;
    /// No sound-alike matches: the text is matched as typed, which is the
    /// only way this component searches.
    bool SetNoSimilarSound = false;
};

/// The ICD code search component: finds and validates diagnosis codes.
class ICDCodeSearch : public CompanionComponent
{
public:
    /// The options the next ValidateICDCode runs with; they stay as set.
    ICDSearchOptions &clsICD() { return m_options; }

    QString className() const override { return QStringLiteral("ICDCodeSearch"); }
    std::span<const ComponentMember> members() const override;

    /// The connection its searches run on (assigned by the start-up).
    db::Connection *ActiveConnection() const { return connection(); }
    void setActiveConnection(db::Connection *connection) { setConnection(connection); }

    /// Runs the component's own ICD code dialog, starting from `text` (a code
    /// or the beginning of a description; empty lists every code) for the
    /// kind of entry named (shown in the dialog's caption). A text that is
    /// exactly one listed code (in any letter case) settles on it without the
    /// dialog. Answers true when the nurse settled on one code, which
    /// ICDCode() then holds. Raises
    /// db::DbError when the code table cannot be read.
    virtual bool ValidateICDCode(const QString &text = {}, const QString &kind = {});
    /// The code settled on by the last ValidateICDCode; empty after a cancel.
    QString ICDCode() const { return m_icdCode; }

private:
    QString m_icdCode;
    ICDSearchOptions m_options;
};
