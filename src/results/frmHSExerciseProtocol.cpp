/*
 * Lets the nurse choose one of five exercise-test protocols and shows that protocol's report for a
 * request set beforehand. One table drives it: a row's position is its button id, a click turns
 * the id into the row's code, and View searches the table for that code to get the report file and
 * caption. SetRequestNo has to run before View, because the request number is the only value
 * handed to the report.
 */
#include "results/frmHSExerciseProtocol.h"

#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace exercise_tests {

// Row order matters: the position becomes the button id, so moving a row moves its option on
// screen. The codes must stay distinct, since View matches on them.
const std::array<Protocol, 5> kProtocols{{
    {"3", "B", "Bruce", "ExerciseTestingBruce.rpt", "Exercise Testing (Bruce)"},
    {"1", "K", "Kattus", "ExerciseTestingKattus.rpt", "Exercise Testing (Kattus)"},
    {"4", "MB", "Modified Bruce", "ExerciseTestingModeBruce.rpt", "Exercise Testing (Modified Bruce)"},
    {"2", "NA", "Naugton", "ExerciseTestingNaughton.rpt", "Exercise Testing (Naughton)"},
    {"0", "NE", "Neptet", "ExerciseTestingNeptet.rpt", "Exercise Testing (Neptet)"},
}};

} // namespace exercise_tests

frmHSExerciseProtocol::frmHSExerciseProtocol(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHSExerciseProtocol"));
    setWindowTitle(QStringLiteral("Exercise Testing Protocols"));
    Frame1 = ui::make<QGroupBox>(this, "Frame1", "Choose Protocol");
    m_options = new QButtonGroup(this);
    for (int i = 0; i < int(exercise_tests::kProtocols.size()); ++i) {
        optProtocol[i] = ui::make<QRadioButton>(Frame1, QStringLiteral("optProtocol(%1)").arg(i),
                                                QLatin1String(exercise_tests::kProtocols[size_t(i)].option));
        m_options->addButton(optProtocol[i], i);
    }
    cmdView = ui::make<QPushButton>(this, "cmdView", "View");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "Cancel");
    using namespace ui::layout;
    // The options are placed one by one here, so a sixth table row would get a button but no place
    // in the layout.
    Column { Group(Frame1, Column { optProtocol[0], optProtocol[1], optProtocol[2], optProtocol[3], optProtocol[4] }),
             Row { st, cmdView, cmdCancel } }
        .attachTo(this);
    setDefaultButton(cmdView);
    setCancelButton(cmdCancel);

    ui::connect(m_options, &QButtonGroup::idClicked, this, &frmHSExerciseProtocol::optProtocol_Click);
    ui::connect(cmdView, &QPushButton::clicked, this, &frmHSExerciseProtocol::cmdView_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmHSExerciseProtocol::cmdCancel_Click);
}

void frmHSExerciseProtocol::optProtocol_Click(int Index)
{
    // An id outside the table leaves the earlier choice standing. Id 2, for example, keeps "MB",
    // which View later matches to the Modified Bruce row.
    if (Index >= 0 && Index < int(exercise_tests::kProtocols.size()))
        m_protocol = QLatin1String(exercise_tests::kProtocols[size_t(Index)].code);
}

void frmHSExerciseProtocol::cmdView_Click()
{
    // No option is checked at first, so View can be pressed while m_protocol is still empty.
    if (!m_options->checkedButton()) {
        ui::MsgBox(QStringLiteral("Please select protocol to use."), ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    try {
        const exercise_tests::Protocol *chosen = nullptr;
        for (const exercise_tests::Protocol &protocol : exercise_tests::kProtocols) {
            if (m_protocol == QLatin1String(protocol.code))
                chosen = &protocol;
        }
        if (!chosen) {
            ui::MsgBox(QStringLiteral("Protocol not found."), ui::vbInformation, QStringLiteral("Notification"));
        } else {
            modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\") + QLatin1String(chosen->file),
                                 {m_requestNo});
            // Takes no report argument: it shows the one OpenReport has just opened, so the two
            // calls must stay in this order.
            modStart::ShowReport(false, QLatin1String(chosen->caption), false, false);
        }
    } catch (const std::exception &error) {
        // The nurse may choose again or cancel.
        modStart::ShowError(error);
        return;
    }
    ui::Forms::Unload(this);
}

void frmHSExerciseProtocol::cmdCancel_Click()
{
    ui::Forms::Unload(this);
}
