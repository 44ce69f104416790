#include "components/LabResultViewer.h"

#include "components/Patient.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>
#include <QPushButton>
#include <QScopeGuard>

#include <stdexcept>

namespace {
#define LABVIEWER_COMMON_MEMBERS \
    {"sqlconnection", InvokePropertyGet | InvokePropertySet}, {"CSNumber", InvokePropertyGet | InvokePropertyLet}, \
        {"RequestNum", InvokePropertyGet | InvokePropertyLet}, {"AutoPrint", InvokePropertyGet | InvokePropertyLet}, \
        {"ViewMode", InvokePropertyGet | InvokePropertyLet}, {"HospitalNumber", InvokePropertyGet | InvokePropertyLet}, \
        {"IDNumber", InvokePropertyGet | InvokePropertyLet}, {"RoomNumber", InvokePropertyGet | InvokePropertyLet}, \
        {"PatientName", InvokePropertyGet | InvokePropertyLet}, {"Age", InvokePropertyGet | InvokePropertyLet}, \
        {"Sex", InvokePropertyGet | InvokePropertyLet}, {"Status", InvokePropertyGet | InvokePropertyLet}, \
        {"UserID", InvokePropertyGet | InvokePropertyLet}, {"StationID", InvokePropertyGet | InvokePropertyLet}, \
        {"isNurse", InvokePropertyGet | InvokePropertyLet}, {"Show_Results", InvokeMethod}

constexpr ComponentMember kLabResultViewerMembers[] = {
    LABVIEWER_COMMON_MEMBERS,
    {"DisablePrintButton", InvokePropertyGet | InvokePropertyLet},
    {"PrintedByStation", InvokePropertyGet | InvokePropertyLet},
    {"ERPanicValuePrint", InvokePropertyGet | InvokePropertyLet},
};
constexpr ComponentMember kOlderMembers[] = {LABVIEWER_COMMON_MEMBERS};
#undef LABVIEWER_COMMON_MEMBERS

/// The viewer's window: the results of the request (or of the charge slip,
/// or of the whole admission) in one list.
class frmLabResultViewer : public ui::Form
{
public:
    explicit frmLabResultViewer(const LabResultViewer &viewer)
    {
        setObjectName(QStringLiteral("frmLabResultViewer"));
        setWindowTitle(QStringLiteral("Laboratory Result - ") + viewer.PatientName);
        setEscapeCloses(true);
        grdResults = ui::make<ui::FlexGrid>(this, QStringLiteral("grdResults"));
        cmdClose = ui::make<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
        using namespace ui::layout;
        Column { grow(grdResults), Row { st, cmdClose } }.attachTo(this);
        QObject::connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
        resize(900, 520);
    }

    ui::FlexGrid *grdResults = nullptr;
    QPushButton *cmdClose = nullptr;
};
} // namespace

std::span<const ComponentMember> LabResultViewer::members() const
{
    if (m_release == Release::WithoutPrintControls)
        return kOlderMembers;
    return kLabResultViewerMembers;
}

db::Sql LabResultViewer::resultsQuery(const QString &idNum, const QString &requestNum)
{
    db::Sql sql(QStringLiteral("SELECT RequestNum, ExamName, TestName, Result, Unit, NormalValues, Flag, ResultDate "
                               "FROM LABORATORY..tbLabResults WHERE IDNum = ?"),
                {idNum});
    if (!requestNum.isEmpty())
        sql.add(QStringLiteral(" AND RequestNum = ?"), {requestNum});
    sql.add(QStringLiteral(" ORDER BY ResultDate, ExamName, ResultID"));
    return sql;
}

QString LabResultViewer::readAheadKey(const QString &idNum, const QString &requestNum)
{
    return idNum + u'\n' + requestNum;
}

void LabResultViewer::readAhead(const QList<Request> &requests)
{
    if (!sqlconnection())
        throw db::DbError(QStringLiteral("The laboratory result viewer has no connection."));
    m_printoutsAhead.clear();
    std::vector<report::Report *> printouts;
    for (const Request &request : requests) {
        const QString key = readAheadKey(request.idNum, request.requestNum);
        if (m_printoutsAhead.contains(key))
            continue;
        std::shared_ptr<report::Report> opened = printout(request.idNum, request.requestNum, request.patientName);
        printouts.push_back(opened.get());
        m_printoutsAhead.insert(key, std::move(opened));
    }
    // One trip for every printout's rows; a printout whose rows were not
    // read here reads (and tells a failure) as it prints.
    report::readTogether(printouts);
}

std::shared_ptr<report::Report> LabResultViewer::printout(const QString &idNum, const QString &requestNum,
                                                          const QString &patientName) const
{
    std::shared_ptr<report::Report> opened = report::Report::open(QStringLiteral("LabResultViewer.rpt"));
    opened->setParameterValues({idNum, requestNum, patientName, UserID});
    return opened;
}

void LabResultViewer::printResults()
{
    const QString key = readAheadKey(IDNumber, RequestNum);
    std::shared_ptr<report::Report> printing = m_printoutsAhead.take(key);
    // A printout read ahead for another patient's name or another nurse is
    // opened afresh: it prints what this call names.
    if (!printing || printing->parameterValue(QStringLiteral("PatientName")).toString() != PatientName
        || printing->parameterValue(QStringLiteral("PrintedBy")).toString() != UserID)
        printing = printout(IDNumber, RequestNum, PatientName);
    // Raises when no printer takes it (none installed, the job refused):
    // the caller must not count the result as printed.
    report::printOnDefaultPrinter(*printing);
}

namespace {

/// Whether the hospital keeps the laboratory's view history: BDN's log
/// alone. Raises when its record cannot be read.
bool keepsViewHistory(db::Connection &connection)
{
    const db::Recordset hospital = connection.query(QStringLiteral("SELECT Clientname FROM PATIENT_DATA..tbHospitalInfo"));
    return !hospital.eof() && hospital.text(QStringLiteral("Clientname")).trimmed().toUpper() == QLatin1String("BDN");
}

} // namespace

void LabResultViewer::Show_Results()
{
    db::Connection *connection = sqlconnection();
    if (!connection)
        throw db::DbError(QStringLiteral("The laboratory result viewer has no connection."));
    // A caller that names no patient (the verified-results list) leaves the
    // viewer to find the admission's, so the window says whose results
    // these are.
    QString name = PatientName;
    if (name.trimmed().isEmpty()) {
        Patient patient;
        if (patient.InitConnect(*connection) && patient.LoadInfo(IDNumber))
            name = patient.PatientName().trimmed();
    }
    if (AutoPrint && ViewMode == 1) {
        // A batch goes on with its next result: printed, not shown.
        const QString given = PatientName;
        PatientName = name;
        const auto restore = qScopeGuard([&] { PatientName = given; });
        printResults();
        return;
    }
    const db::Recordset rows = connection->query(resultsQuery(IDNumber, RequestNum));
    // A panic value seen is recorded in the laboratory's view history where
    // the hospital keeps that log of who looked at which result when (BDN
    // alone); there the stations' panic-value list leaves out a result seen
    // so. Recorded once its results were read, as the window shows them.
    if (ERPanicValuePrint && !RequestNum.isEmpty() && keepsViewHistory(*connection)) {
        if (!m_recordView)
            throw std::logic_error("A panic value's viewing is to be recorded, and no window's save was handed to record it");
        m_recordView->run(*connection, [&] {
            connection->execute(db::Sql(QStringLiteral("INSERT INTO STATION..TBVIEWRESULTHISTORY "
                                                       "VALUES(?,?,'Panic value',?,?,host_name(),?)"),
                                        {CSNumber, RequestNum, UserID, QDateTime::currentDateTime(), IDNumber}));
        });
    }
    frmLabResultViewer form(*this);
    form.setWindowTitle(QStringLiteral("Laboratory Result - ") + name);
    form.grdResults->setCols(9);
    form.grdResults->setFormatString(QStringLiteral(
        " |<Request No.|<Exam|<Test|<Result|<Unit|<Normal Values|^Flag|<Result Date"));
    if (!rows.isEmpty())
        form.grdResults->setDataSource(rows);
    ui::showModal(form);
}
