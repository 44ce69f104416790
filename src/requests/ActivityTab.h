#pragma once

// The workspace's "Nurses Activity Request" tab: the patient's cancelled,
// pending and processed requests, the assessments entered, the cancellation
// of a pending request, the printouts of pending requests and the station's
// report list.

#include "startup/PatientInWork.h"
#include "platform/ui/WindowWork.h"
#include "station/StationReport.h"

#include <QMap>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class FlexGrid;
class ImageList;
} // namespace ui

/// True when the patient still has requests no department has acted on,
/// as the hospital's database lists them (the rows the activity tab's
/// pending grid shows). The one check that the discharge, the room transfer
/// and the discharge orders ask. A read that fails raises db::DbError: the
/// step that asked stops and its handler reports the failure, never telling
/// of pending requests it could not read nor letting the patient go.
bool HasPendingRequests(const PatientInWork &patient);

/// The activity tab. The workspace hands it the patient in work after each
/// patient load; every statement takes the admission from that value.
class ActivityTab : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityTab(QWidget *parent = nullptr);

    void setPatient(const PatientInWork &patient) { m_patient = patient; }
    const PatientInWork &patient() const { return m_patient; }

    /// The hospital's settings for the tab, put in force at each load of the
    /// workspace (print-requested mode and its link).
    void ApplySettings();
    /// Reads the patient's cancelled, pending and processed requests and the
    /// assessments into their grids, then puts an enlarged grid back. While
    /// the tab is hidden the reading waits until it is next shown.
    void Get_CanPenProc();
    /// Reads only the pending requests.
    void Reload_PendingRequests();
    /// Empties the request grids and the assessments of the patient before,
    /// as the workspace is handed the next one; the lists are read for him
    /// when the tab is next shown.
    void ForgetPatient();
    /// Puts an enlarged request grid back in its place.
    void ArrangeRequestGrids();
    /// Shows (true) or hides the request grids, their icons, the assessments
    /// and the report list; the pending-request printouts stay.
    void ToggleRequestGrid(bool visible);
    /// Prints the patient's pending requests sent from the station.
    void PrintPendingRequests(const QString &stationId);
    /// Reads the station report list into mshflexReports, with its pictures.
    /// A failure of the list's read reaches the caller; a picture that
    /// cannot be drawn is left out.
    void LoadReportList();
    /// The two columns of request grids share the tab's width (with the
    /// hospital's resolution setting on).
    void LayoutActivityTab();

    // Handlers.
    /// 0 "Refresh".
    void cmdView_Click(int index);
    /// 1 to 3: enlarge request grid 0 to 2, or put it back.
    void imgRequest_Click(int index);
    /// 0 the station's pending requests, 1 every station's (or the
    /// patient's, in print-requested mode).
    void imgPendingRequest_Click(int index);
    void lblPendingRequest_Click(int index);
    /// 1: the cancellation of the pending request double-clicked.
    void mshflexProcessed_DblClick(int index);
    /// Prints the station report of the current row of the report list,
    /// asking the period, right and staging its type needs; returns once
    /// the report viewer closed. A type the list does not print does
    /// nothing.
    void mshflexReports_DblClick();
    void mshflexReports_MouseMove();
    /// "View SOP": the hospital's standard operating procedures.
    void cmdViewSOP_Click();

    /// The request grids by kind: 0 cancelled, 1 pending, 2 processed.
    QMap<int, ui::FlexGrid *> mshflexProcessed;
    /// 1 to 3 enlarge grid 0 to 2; 0 stands with them and does nothing.
    QMap<int, QLabel *> imgRequest;
    QMap<int, QLabel *> imgPendingRequest;
    QMap<int, QLabel *> lblPendingRequest;
    /// "List of Assessment Entered": the assessments with their status, or
    /// "No Assessment Entered".
    QGroupBox *fraList = nullptr;
    ui::FlexGrid *mshflexList = nullptr;
    QLabel *txtMessage = nullptr;
    /// 0 "Refresh".
    QMap<int, QPushButton *> cmdView;
    /// The station's reports: column 1 the report type (hidden), 2 its
    /// picture, 3 its name.
    ui::FlexGrid *mshflexReports = nullptr;
    /// The pictures of the report list, in order: Census, Diet, Home, Run,
    /// Cash, Document, Medicine, Orders, Supplies, Notice, View.
    std::unique_ptr<ui::ImageList> imgListReports;
    QPushButton *cmdViewSOP = nullptr;
    /// Advances while the cancelled and processed requests fill their grids.
    QProgressBar *ProgressBarMeter = nullptr;

    /// The workspace holds its header still while the lists are read
    /// (false), and gives the header and its tabs back afterwards (true).
    std::function<void(bool enabled)> EnableWorkspace;

    /// NurseEnablePrintRequested was on at the last load: pending requests
    /// print after a send, or from the pending link.
    bool PrintPendingEnabled = false;
    /// One request grid is shown enlarged.
    bool RequestGridMaximised = false;
    /// The enlarged grid (0 to 2), -1 for none.
    int EnlargedGrid = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class MeterPace;

    void loadLists();
    void layOutRequestGrid(int kind);
    void fillRequests(int kind, MeterPace &meter);
    void loadAssessments();
    void restoreGrid();

    PatientInWork m_patient;
    QGridLayout *m_grids = nullptr;
    /// Where each request grid's cell stands in m_grids: x the column, y the
    /// row, and the columns and rows it spans.
    QMap<int, QRect> m_cells;
    QMap<int, QWidget *> m_cellWidgets;
    /// The lists were asked for while the tab was hidden.
    bool m_listsWaiting = false;

    /// The tab's saves: its own, not the workspace's.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_revoke = m_work.declareSave(QStringLiteral("ActivityTab.revoke"));
    /// The station reports' stagings, printed from the tab's list of reports.
    const stationReport::Stagings m_reportStagings{m_work};
};
