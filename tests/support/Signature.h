#pragma once

#include "startup/modUserChecks.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace testsupport {

/// Answers the nurse's signature in place of the dialog while it lives:
/// each showing takes the next queued answer, the last one repeating, and
/// records whether it was a cancellation.
///
///     testsupport::Signature signature{{"10231", "DELA ROSA, MARIA"}};
///     form.cmdSave->click();
///     EXPECT_EQ(signature.showings(), 1);
///
///     testsupport::Signature refused{std::nullopt};      // abandoned
///     testsupport::Signature retried{std::nullopt, {{"10231"}}};
///
/// A fixture whose nurse changes from case to case answers each showing
/// from a function instead:
///
///     testsupport::Signature signature{[this](bool) { return signerOf(nurse); }};
class Signature
{
public:
    using Answer = std::optional<modUserChecks::Signer>;
    using Answering = std::function<Answer(bool cancellation)>;

    /// The signer `code` (no name), or none for an empty code: the nurse
    /// abandoned the dialog.
    static Answer signerOf(const QString &code)
    {
        if (code.trimmed().isEmpty())
            return std::nullopt;
        return modUserChecks::Signer{code.trimmed(), {}, {}};
    }

    explicit Signature(Answering answering)
    {
        modUserChecks::setSigning([this, answering = std::move(answering)](bool cancellation) {
            m_cancellations << cancellation;
            return answering(cancellation);
        });
    }

    Signature(std::initializer_list<Answer> answers) : m_answers(answers)
    {
        modUserChecks::setSigning([this](bool cancellation) {
            m_cancellations << cancellation;
            Answer answer = m_answers.front();
            if (m_answers.size() > 1)
                m_answers.pop_front();
            return answer;
        });
    }
    explicit Signature(Answer answer) : Signature({std::move(answer)}) {}
    /// The nurse of the demo's 3rd floor.
    Signature() : Signature(modUserChecks::Signer{QStringLiteral("10231"), QStringLiteral("DELA ROSA, MARIA"), {}}) {}
    ~Signature() { modUserChecks::setSigning({}); }

    Signature(const Signature &) = delete;
    Signature &operator=(const Signature &) = delete;

    int showings() const { return int(m_cancellations.size()); }
    /// For each showing, whether the dialog asked a cancellation's reason.
    const QList<bool> &cancellations() const { return m_cancellations; }

private:
    std::deque<Answer> m_answers;
    QList<bool> m_cancellations;
};

} // namespace testsupport
