#include "patient_list/StationWindowsWiring.h"

#include "discharge/DischargeOrderFrame.h"
#include "lookups/RoomStatusStandIn.h"
#include "patient_list/frmPatientList.h"
#include "patient_list/frmReport.h"
#include "patient_list/frmReportDate.h"
#include "patient_list/frmReportViewer.h"
#include "pharmacy/PharmacyStandIns.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/StationWindows.h"
#include "startup/frmStandBy.h"
#include "station/frmControlPanel.h"
#include "station/frmDebug.h"
#include "workspace/frmFinal.h"

#include <QTimer>

void wireStationWindows()
{
    StationWindows &windows = stationWindows();
    // The suite's patient-problem screen is the station's own list.
    dischargeOrder::InstallSuiteScreens();
    // The stand-in's procedures written in C++ are there from the start, as
    // the server's are: its catalogue (the installation check's "Missing
    // SP") lists them before their window first calls them.
    roomStatus::registerStandInProcedures();
    pharmacy::registerStandInProcedures();
    windows.ShowPatientList = [] { frmPatientList::showForStation(); };
    windows.ShowPatientListFromMenu = [] { frmPatientList::showModalFromMenu(); };
    windows.IdleTimer = [](bool on) {
        frmPatientList *list = frmPatientList::loaded();
        if (!list)
            return;
        if (on)
            list->tmrIdle->start();
        else
            list->tmrIdle->stop();
    };
    windows.CloseStation = [] {
        // Newest first: what was opened over the patient list (the stand-by
        // screen asking stays), the workspace kept for the station's
        // patients, then the list. Each window asks about typing it holds;
        // one kept stops the leaving, so no window stays behind without
        // its station.
        frmPatientList *list = frmPatientList::loaded();
        if (!list)
            return true;
        const QList<QWidget *> forms = ui::Forms::loaded();
        for (qsizetype index = forms.size() - 1; index > forms.indexOf(list); --index) {
            if (qobject_cast<frmStandBy *>(forms[index]))
                continue;
            if (!ui::Forms::Unload(forms[index]))
                return false;
        }
        return ui::discard<frmFinal>() && ui::unload<frmPatientList>();
    };
    windows.ShowReportViewer = [](const QString &caption, bool showGroupTree, bool disablePrintExport) {
        frmReportViewer viewer;
        viewer.ShowGroupTree = showGroupTree;
        viewer.DirectPrint = false;
        viewer.DisablePrintExport = disablePrintExport;
        viewer.setCaption(caption);
        ui::showModal(viewer);
    };
    windows.ShowStampedReportViewer = [](const QString &caption, bool showGroupTree, bool disablePrintExport,
                                         const QString &requestNo, const QString &userID) {
        frmReportViewer viewer;
        viewer.ShowGroupTree = showGroupTree;
        viewer.DirectPrint = false;
        viewer.DisablePrintExport = disablePrintExport;
        viewer.ABPrinting = true;
        viewer.RequestNo = requestNo;
        viewer.UserID = userID;
        viewer.setCaption(caption);
        ui::showModal(viewer);
    };
    windows.AskReportPeriod = [](const QString &caption) { return frmReport::ask(caption); };
    windows.AskReportDate = [](int mode) { return frmReportDate::ask(mode); };
    windows.ShowControlPanel = [] { ui::showModal(ui::form<frmControlPanel>()); };
    windows.ShowDebug = [] { ui::showModal(ui::form<frmDebug>()); };
}
