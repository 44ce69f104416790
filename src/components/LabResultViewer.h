#pragma once

#include "components/CompanionComponent.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/WindowWork.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

/// The laboratory result viewer component: shows and prints a patient's
/// laboratory results. A caller sets the properties of the one viewer of the
/// program, then calls Show_Results, which returns when the nurse closes it.
///
/// Releases of the viewer differ: the older one has neither
/// DisablePrintButton nor PrintedByStation, and callers ask (HasProperty)
/// before they set them.
class LabResultViewer : public CompanionComponent
{
public:
    enum class Release { Current, WithoutPrintControls };
    explicit LabResultViewer(Release release = Release::Current) : m_release(release) {}

    QString className() const override { return QStringLiteral("LabResultViewer"); }
    std::span<const ComponentMember> members() const override;

    /// The connection the viewer reads results on (assigned by the start-up).
    db::Connection *sqlconnection() const { return connection(); }
    void setSqlconnection(db::Connection *connection) { setConnection(connection); }

    /// The charge slip whose results are shown when no request is named.
    QString CSNumber;
    /// The one request to show; empty for the whole charge slip.
    QString RequestNum;
    /// Print the result as soon as it is shown.
    bool AutoPrint = false;
    int ViewMode = 0;
    QString HospitalNumber;
    QString IDNumber;
    QString RoomNumber;
    QString PatientName;
    QString Age;
    QString Sex;
    QString Status;
    /// Who views (and prints) the result.
    QString UserID;
    QVariant StationID;
    /// A nurse views: the viewer's print is the nurse's, not the laboratory's.
    bool isNurse = false;
    bool DisablePrintButton = false;
    /// What the station prints is tagged in the laboratory logbook as
    /// printed by a station.
    bool PrintedByStation = false;
    /// The emergency room views a panic value: the viewing is recorded, so
    /// the result leaves the stations' panic-value lists.
    bool ERPanicValuePrint = false;
    /// The save of the window that asks for its viewing to be recorded
    /// (ERPanicValuePrint): the record is that window's, declared by its
    /// owner. nullptr: none handed.
    void recordViewsThrough(const ui::WindowWork::Save *save) { m_recordView = save; }

    /// Shows the results modally (the form "frmLabResultViewer"); with
    /// AutoPrint in the printing mode (ViewMode 1) prints them on the
    /// default printer instead and returns without waiting for the nurse.
    /// A result that could not be printed (no printer, a printer refusing
    /// the job) raises db::DbError: it must not count as printed.
    virtual void Show_Results();

    /// A request a batch is about to print, with its patient as the batch
    /// names her.
    struct Request
    {
        QString idNum;
        QString requestNum;
        QString patientName;
    };
    /// Reads the results of several requests in one trip to the server, for
    /// a batch that prints them one after another on behalf of UserID:
    /// Show_Results then reads nothing for a request read here. Each answer
    /// serves one Show_Results. Raises db::DbError.
    void readAhead(const QList<Request> &requests);

private:
    const ui::WindowWork::Save *m_recordView = nullptr;
    static db::Sql resultsQuery(const QString &idNum, const QString &requestNum);
    static QString readAheadKey(const QString &idNum, const QString &requestNum);
    /// The printout of a request's results, not yet read.
    std::shared_ptr<report::Report> printout(const QString &idNum, const QString &requestNum,
                                             const QString &patientName) const;
    void printResults();

    Release m_release;
    QHash<QString, std::shared_ptr<report::Report>> m_printoutsAhead;
};
