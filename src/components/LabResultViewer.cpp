#include "components/LabResultViewer.h"

#include "components/Patient.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QPushButton>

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

void LabResultViewer::readAhead(const QList<std::pair<QString, QString>> &requests)
{
    db::Connection *connection = sqlconnection();
    if (!connection)
        throw db::DbError(QStringLiteral("The laboratory result viewer has no connection."));
    m_readAhead.clear();
    db::Batch batch(*connection);
    QStringList keys;
    for (const auto &[idNum, requestNum] : requests) {
        if (keys.contains(readAheadKey(idNum, requestNum)))
            continue;
        keys << readAheadKey(idNum, requestNum);
        batch.add(resultsQuery(idNum, requestNum));
    }
    if (keys.isEmpty())
        return;
    const QList<db::Recordset> answers = batch.runResults();
    // Answers that cannot be told to their requests are not guessed at.
    if (answers.size() != keys.size())
        return;
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_readAhead.insert(keys[i], answers[i]);
}

void LabResultViewer::Show_Results()
{
    db::Connection *connection = sqlconnection();
    if (!connection)
        throw db::DbError(QStringLiteral("The laboratory result viewer has no connection."));
    const QString key = readAheadKey(IDNumber, RequestNum);
    const db::Recordset rows = m_readAhead.contains(key) ? m_readAhead.take(key)
                                                         : connection->query(resultsQuery(IDNumber, RequestNum));
    if (ERPanicValuePrint && !RequestNum.isEmpty())
        connection->execute(db::Sql(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedBy = ?, "
                                                   "AcknowledgedDate = getdate() WHERE NoticeType = 'PV' AND RefNum = ? "
                                                   "AND AcknowledgedDate IS NULL"),
                                    {UserID, RequestNum}));

    // A caller that names no patient (the verified-results list) leaves the
    // viewer to find the admission's, so the window says whose results
    // these are.
    QString name = PatientName;
    if (name.trimmed().isEmpty()) {
        Patient patient;
        if (patient.InitConnect(*connection) && patient.LoadInfo(IDNumber))
            name = patient.PatientName().trimmed();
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
