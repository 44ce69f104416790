// The exam lists of the request tab and of the department pickers, rebuilt
// from the catalogues for every new batch of requests: when the workspace
// loads and after every send.

#include "requests/RequestTab.h"
#include "lookups/LookupValues.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SaveOutcome.h"
#include "requests/frmAudio.h"
#include "requests/frmCTfile.h"
#include "requests/frmHeart.h"
#include "requests/frmNeuRoExams.h"
#include "requests/frmNuclear.h"
#include "requests/frmPTFile.h"
#include "requests/frmRTfile.h"
#include "requests/modExamLists.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"

#include <QItemSelectionModel>
#include <QLoggingCategory>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

Q_LOGGING_CATEGORY(lcRequests, "station.requests")

namespace {

/// The form that holds a department's picker list, loaded (hidden) when its
/// list is first reached, as the workspace fills it.
template <class Picker>
ui::CheckListBox *pickerList(ui::CheckListBox *Picker::*list)
{
    Picker &picker = ui::form<Picker>();
    picker.load();
    return picker.*list;
}

/// One catalogue of the shared database and the list it fills. The request
/// tab's laboratory, x-ray and ultrasound lists hold the common exams only;
/// a picker holds every active exam of its department (the others are
/// reached through the department entry buttons).
struct Catalogue
{
    const char *source;
    /// "LB" for the laboratory (whose items carry the section), "" for the
    /// other-departments list, else the department field ("XR ", ...).
    const char *department;
    bool commonOnly;
    std::function<ui::CheckListBox *(RequestTab &)> list;
};

const Catalogue kCatalogues[] = {
    {"STATION..LaboratoryExams", "LB", true, [](RequestTab &f) { return f.lstListLaboratory; }},
    {"STATION..XrayExams", "XR ", true, [](RequestTab &f) { return f.lstListXray; }},
    {"STATION..UltraExams", "US ", true, [](RequestTab &f) { return f.lstListUltra; }},
    {"STATION..OtherExams", "", false, [](RequestTab &f) { return f.lstListOthers; }},
    {"STATION..PTExams", "PT ", false, [](RequestTab &) { return pickerList(&frmPTFile::lstListPT); }},
    {"STATION..CTExams", "CT ", false, [](RequestTab &) { return pickerList(&frmCTfile::lstListCT); }},
    {"STATION..RTSExams", "PA ", false, [](RequestTab &) { return pickerList(&frmRTfile::lstListRTS); }},
    {"STATION..AudioExams", "AU ", false, [](RequestTab &) { return pickerList(&frmAudio::lstListAudio); }},
    {"STATION..HSExams", "HS ", false, [](RequestTab &) { return pickerList(&frmHeart::lstListHS); }},
    {"STATION..NuclearExams", "NU ", false, [](RequestTab &) { return pickerList(&frmNuclear::lstListNuclear); }},
    {"STATION..NeuroExams", "NE ", false, [](RequestTab &) { return pickerList(&frmNeuRoExams::lstListNeuro); }},
};

/// What one log-on read of the catalogues and the report list: they change
/// with the hospital's price list, not between two patients, and reading
/// them at every opening cost twelve round trips to the server.
struct LoginCatalogues
{
    quint64 session = 0;
    std::array<std::optional<QStringList>, std::size(kCatalogues)> items;
    std::optional<db::Recordset> reports;
};

LoginCatalogues &loginCatalogues()
{
    static LoginCatalogues kept;
    const quint64 session = db::shared().session();
    if (kept.session != session)
        kept = LoginCatalogues{session, {}, {}};
    return kept;
}

QStringList readCatalogueItems(const Catalogue &catalogue);

/// The catalogue's items; a catalogue that cannot be read is not kept, so
/// the next batch tries it again.
QStringList catalogueItems(const Catalogue &catalogue)
{
    std::optional<QStringList> &kept = loginCatalogues().items[std::size_t(&catalogue - kCatalogues)];
    if (!kept)
        kept = readCatalogueItems(catalogue);
    return *kept;
}

/// The catalogue's items, in the order its rows come. The tests compare
/// exactly: only "A" is an active exam and only "Y" a common one.
QString catalogueQuestion(const Catalogue &catalogue)
{
    return QStringLiteral("SELECT * FROM ") + QLatin1String(catalogue.source);
}

QStringList catalogueItemsOf(const Catalogue &catalogue, db::Recordset rows);

QStringList readCatalogueItems(const Catalogue &catalogue)
{
    return catalogueItemsOf(catalogue, db::shared().query(catalogueQuestion(catalogue)));
}

QStringList catalogueItemsOf(const Catalogue &catalogue, db::Recordset rows)
{
    QStringList items;
    const QString department = QString::fromLatin1(catalogue.department);
    for (; !rows.eof(); rows.moveNext()) {
        if (department.isEmpty()) {
            // Every department is listed, whatever its status; one without a
            // name has no item.
            if (!rows.field(QStringLiteral("ItemName")).isNull())
                items << modExamLists::OtherDepartmentItem(rows[QStringLiteral("ItemName")], rows[QStringLiteral("RevenueID")]);
            continue;
        }
        if (lookups::codeKey(rows.field(QStringLiteral("Status")).toString()) != QLatin1String("A"))
            continue;
        if (catalogue.commonOnly && lookups::codeKey(rows.field(QStringLiteral("Common")).toString()) != QLatin1String("Y"))
            continue;
        if (department == QLatin1String("LB"))
            items << modExamLists::LabExamItem(rows[QStringLiteral("Description")], rows[QStringLiteral("sectioncode")],
                                               rows[QStringLiteral("Code")]);
        else
            items << modExamLists::ExamItem(rows[QStringLiteral("Description")], department, rows[QStringLiteral("Code")]);
    }
    return items;
}

/// Runs one step of the lists' rebuilding; a step that fails is left out
/// and the next one runs, so a catalogue the database cannot give leaves
/// its list empty without keeping the workspace from loading. The failure
/// goes to the program log for IT.
void tolerate(const char *step, const std::function<void()> &run)
{
    try {
        run();
    } catch (const std::exception &error) {
        // That list stays empty; the next step still runs.
        qCWarning(lcRequests) << "Exam lists:" << step << "was skipped:" << error.what();
    }
}

} // namespace

namespace requestTab {

void ResetProfileList(RequestTab &form)
{
    ui::FlexGrid &grid = *form.mshflexProfileList;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(5);
    grid.setFormatString(
        QStringLiteral(" |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      "));
    const int widths[] = {1, 700, 2000, 700, 2000};
    for (int col = 0; col < 5; ++col)
        grid.setColWidth(col, widths[col]);
}

bool HoldsFreshItems(ui::CheckListBox &list, const QStringList &items)
{
    if (list.ListCount() != items.size())
        return false;
    // Where a fresh list would put each item: a sorted list files an item
    // after those equal to it, as a stable sort does.
    QStringList order = items;
    if (list.Sorted())
        std::stable_sort(order.begin(), order.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    constexpr Qt::ItemFlags kFresh = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (int row = 0; row < list.ListCount(); ++row) {
        const QListWidgetItem *entry = list.item(row);
        if (entry->text() != order.at(row) || entry->flags() != kFresh || list.isRowHidden(row))
            return false;
    }
    for (int row = 0; row < list.ListCount(); ++row) {
        QListWidgetItem *entry = list.item(row);
        if (entry->checkState() != Qt::Unchecked)
            entry->setCheckState(Qt::Unchecked);
    }
    // As a list filled afresh: no entry current or selected, at its top.
    list.selectionModel()->clear();
    list.scrollToTop();
    list.horizontalScrollBar()->setValue(0);
    return true;
}

void ForgetCatalogues()
{
    loginCatalogues() = LoginCatalogues{db::shared().session(), {}, {}};
}

db::Recordset StationReportList()
{
    static const QString question =
        QStringLiteral("Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList "
                       "Where RecordStatus=1 Order By ReportName");
    LoginCatalogues &login = loginCatalogues();
    std::optional<db::Recordset> &kept = login.reports;
    if (!kept) {
        // The report list and the catalogues the lists are built from next
        // come in one round trip: read one by one they cost twelve.
        db::Batch batch(db::shared());
        batch.add(question);
        for (const Catalogue &catalogue : kCatalogues)
            batch.add(catalogueQuestion(catalogue));
        try {
            const QList<db::Recordset> answers =
                batch.answerEach({"report list and exam catalogues", "questions", QStringLiteral("STATION..tbNurse_ReportList")});
            for (std::size_t at = 0; at < std::size(kCatalogues); ++at)
                login.items[at] = catalogueItemsOf(kCatalogues[at], answers.at(qsizetype(at) + 1));
            kept = answers.at(0);
        } catch (const std::exception &error) {
            // A database that does not answer goes on to the caller. Else
            // one of them cannot be read: the report list is asked alone,
            // whose failure stops the lists' rebuilding, and each catalogue
            // alone as its list is filled, a failure costing only its list.
            if (ui::isDatabaseFault(error))
                throw;
            login.items = {};
        }
    }
    if (!kept)
        kept = db::shared().query(question);
    db::Recordset reports = *kept;
    reports.moveFirst();
    return reports;
}

} // namespace requestTab

void RequestTab::LoadExams()
{
    modStart::RequestTransplant = QStringLiteral("0");
    modStart::RequestDialysis = QStringLiteral("0");
    tolerate("the orders grid", [this] { requestTab::ResetOrders(*this); });
    tolerate("the profile list", [this] { requestTab::ResetProfileList(*this); });

    // The pickers' forms are loaded in this order (audiometry, heart
    // station, nuclear medicine, rehabilitation, pulmonary, CT, neurology)
    // before any list is filled.
    tolerate("reaching the lists", [this] {
        for (int catalogue : {7, 8, 9, 4, 6, 5, 10})
            kCatalogues[catalogue].list(*this);
    });
    for (const Catalogue &catalogue : kCatalogues) {
        tolerate(catalogue.source, [&] {
            ui::CheckListBox *list = catalogue.list(*this);
            QStringList items;
            try {
                items = catalogueItems(catalogue);
            } catch (...) {
                // A list half filled is emptied before the error goes on.
                list->Clear();
                throw;
            }
            // The catalogues seldom change between two patients: a list that
            // already holds exactly these items only loses the last
            // patient's ticks, which spares making and measuring every
            // entry again at each opening.
            if (!requestTab::HoldsFreshItems(*list, items)) {
                list->Clear();
                for (const QString &item : items)
                    list->AddItem(item);
            }
        });
    }
    // The lists share the tab's width by their longest names.
    ArrangeLists();
}

void RequestTab::UnloadRequestForms()
{
    // By name: the schedule-request list is a form of its own area, and a
    // form that is not loaded is left so.
    for (const char *name : {"frmPTFile", "frmCTfile", "frmRTfile", "frmAudio", "frmHeart", "frmNuclear",
                             "frmScheduleRequestStatus", "frmNeuRoExams"}) {
        for (QWidget *form : ui::Forms::loaded()) {
            if (form->objectName() == QLatin1String(name) && !ui::Forms::isUnloading(form))
                ui::Forms::Unload(form);
        }
    }
}
