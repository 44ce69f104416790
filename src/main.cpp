#include "startup/modStartMain.h"

#include "platform/ui/Forms.h"

#include "BuildInfo.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nursing Station"));
    QApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));

    const modStart::StartResult result = modStart::Main();
    switch (result) {
    case modStart::StartResult::PatientListOpened:
    case modStart::StartResult::StationMenuOpened:
        break;
    case modStart::StartResult::StationRefused:
    case modStart::StartResult::LoginFailed:
    case modStart::StartResult::UnderMaintenance:
        return 0;
    case modStart::StartResult::ComponentMissing:
    case modStart::StartResult::Failed:
        return 1;
    }
    // From here the program lives on its windows' events; it ends when the
    // last one closes.
    if (ui::Forms::loaded().isEmpty())
        return 0;
    return QApplication::exec();
}
