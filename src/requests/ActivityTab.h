#pragma once

// The workspace's "Nurses Activity Request" tab: the patient's requests by
// their state and the station's report list.

#include "startup/PatientInWork.h"

#include <QMap>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
class ImageList;
} // namespace ui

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
    /// workspace (the pending requests' printout link).
    void ApplySettings();
    /// Reads the patient's requests into the grids.
    void Get_CanPenProc();
    void Reload_PendingRequests();
    void ArrangeRequestGrids();
    /// Reads the station report list into mshflexReports, with its pictures.
    /// A failure of the list's read reaches the caller; a picture that
    /// cannot be drawn is left out.
    void LoadReportList();
    /// The two columns of request grids share the tab's width (with the
    /// hospital's resolution setting on).
    void LayoutActivityTab();

    /// The request-status grids by kind (0 processed, 1 pending,
    /// 2 cancelled).
    QMap<int, ui::FlexGrid *> mshflexProcessed;
    QMap<int, QLabel *> lblPendingRequest;
    /// The station's reports: column 1 the report type (hidden), 2 its
    /// picture, 3 its name.
    ui::FlexGrid *mshflexReports = nullptr;
    /// The pictures of the report list, in order: Census, Diet, Home, Run,
    /// Cash, Document, Medicine, Orders, Supplies, Notice, View.
    std::unique_ptr<ui::ImageList> imgListReports;
    QPushButton *cmdViewSOP = nullptr;

    /// NurseEnablePrintRequested was on at the last load: pending requests
    /// print after a save or on a click.
    bool PrintPendingEnabled = false;
    /// One request grid is shown maximised.
    bool RequestGridMaximised = false;

private:
    PatientInWork m_patient;
};
