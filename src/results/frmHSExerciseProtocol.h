#pragma once

// The exercise-test report of one heart-station request, for a protocol the
// nurse picks: the same five reports that a stress test's stored protocol
// chooses on the results tab.

#include "platform/ui/Forms.h"

#include <QMap>
#include <QString>

#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace exercise_tests {

/// One exercise-testing protocol and its report.
struct Protocol
{
    /// The code stored with the stress-test result.
    const char *stored;
    /// The code the protocol dialog keeps for its option.
    const char *code;
    /// The option's caption in the dialog.
    const char *option;
    const char *file;
    const char *caption;
};

/// The five protocols, in the order of the dialog's options.
extern const std::array<Protocol, 5> kProtocols;

} // namespace exercise_tests

/// "Exercise Testing Protocols": the caller sets the request with
/// SetRequestNo and shows the dialog modally; "View" prints the chosen
/// protocol's report and closes the dialog.
class frmHSExerciseProtocol : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHSExerciseProtocol(QWidget *parent = nullptr);

    /// The request whose exercise test is printed.
    void SetRequestNo(const QString &requestNo) { m_requestNo = requestNo; }

    QGroupBox *Frame1 = nullptr;
    /// 0 "Bruce", 1 "Kattus", 2 "Modified Bruce", 3 "Naugton", 4 "Neptet".
    QMap<int, QRadioButton *> optProtocol;
    QPushButton *cmdView = nullptr;
    QPushButton *cmdCancel = nullptr;

    void optProtocol_Click(int Index);
    void cmdView_Click();
    void cmdCancel_Click();

private:
    QButtonGroup *m_options = nullptr;
    QString m_requestNo;
    /// The code of the chosen protocol; empty until an option is chosen.
    QString m_protocol;
};
