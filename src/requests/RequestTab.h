#pragma once

// The workspace's "&Send Requests" tab: the common exam lists of the
// laboratory, x-ray and ultrasound, the other departments that take
// requests, the orders picked for the patient and not yet sent, and "&Save",
// which sends them.

#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"
#include "requests/OrderBatch.h"
#include "requests/SendRequests.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QFont>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace db {
class Batch;
}

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
struct DoctorFound;
class QLabel;
class QPushButton;

namespace patientNotices {
struct CashBasis;
} // namespace patientNotices

namespace ui {
class CheckListBox;
class FlexGrid;
} // namespace ui

namespace requestTab {
/// A list's names and the width of the widest, as last measured in its font.
struct NamesWidth
{
    QStringList names;
    QFont font;
    int dpi = 0;
    int widest = 0;
};
} // namespace requestTab

/// The request tab. It works on the workspace's batch of unsent orders,
/// given at construction, and on the patient the workspace hands it after
/// each patient load; it never reads the workspace's header.
class RequestTab : public QWidget
{
    Q_OBJECT

public:
    RequestTab(OrderBatch &orders, QWidget *parent = nullptr);

    void setPatient(const PatientInWork &patient) { m_patient = patient; }
    const PatientInWork &patient() const { return m_patient; }

    // What the workspace does for the tab.
    /// The patient's requests changed (a send, an item entry): the activity
    /// tab reads them again.
    std::function<void()> RequestsChanged;
    /// The exam lists are stale (a send, a moved patient): the workspace
    /// builds them again with the settings and the report list. The
    /// settings are given when Save's checks read them in their trip (the
    /// answers to modStart::AskHospitalSettings), else they are read anew.
    std::function<void(const std::optional<QList<db::Recordset>> &settings)> ReloadExamLists;
    /// Whether pending requests print after a send (the activity tab's
    /// setting).
    std::function<bool()> PrintPendingEnabled;

    /// Rebuilds the exam lists and empties the orders for a new batch.
    void LoadExams();
    /// Discards the department pickers and the schedule-request list before
    /// the exam lists are built again or the workspace closes.
    void UnloadRequestForms();
    /// A new batch on fresh exam lists, after a send was kept.
    void StartNewBatch();
    void CountRequests();
    /// Drops the orders not sent and the profile list of the patient before,
    /// as the workspace is handed the next one.
    void ForgetPatient();

    QGroupBox *fraCommonExams = nullptr;
    /// The common exams of the laboratory, x-ray and ultrasound, which can be
    /// ticked as orders, and the other departments that take requests. The
    /// item layout is modExamLists': the laboratory entries carry the exam
    /// code at characters 56 to 59. An order picked from a list keeps the
    /// list's name, the entry's text and its index.
    ui::CheckListBox *lstListLaboratory = nullptr;
    ui::CheckListBox *lstListXray = nullptr;
    ui::CheckListBox *lstListUltra = nullptr;
    ui::CheckListBox *lstListOthers = nullptr;
    QPushButton *cmdLabMore = nullptr;
    QPushButton *cmdXrayMore = nullptr;
    QPushButton *cmdUltraMore = nullptr;
    /// 11 "Laboratory", 12 "Xray", 13 "Ultrasound", 0 "Other Departments",
    /// 14 "Orders:".
    QMap<int, QLabel *> lblInfo;
    /// 33 "Total Requests:", 36 the count.
    QMap<int, QLabel *> lblLabel8;
    /// The requests waiting to be sent (the workspace's). Every change shows
    /// it again in mshflexOrders.
    OrderBatch &Orders;
    /// Shows Orders, one a row from row 1, in the columns of ordersGrid
    /// (the bookkeeping columns from LIST on hidden). It always keeps one
    /// data row: a blank row 1 with no other row means no orders.
    ui::FlexGrid *mshflexOrders = nullptr;
    /// The member exams of the laboratory profiles among the orders:
    /// ExamID, ExamName, ProfileID, ProfileName in columns 1 to 4.
    ui::FlexGrid *mshflexProfileList = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdDelete = nullptr;
    /// The exam code of the list entry a click of a common list is working
    /// on, and that entry's whole text, to give it back.
    QString CurrentExamCode;
    QString CurrentItemText;

    // The orders grid's rules, which every way of picking an exam follows.
    /// True when an order of the department has CurrentExamCode.
    bool IsInOrders(const QString &deptCode) const;
    /// Removes the first order of the department with CurrentExamCode (the
    /// only order is blanked instead). The list entry and the profile
    /// members are the caller's.
    void RemoveOrderRow(const QString &deptCode);
    void cmdDelete_Click();
    /// Removes the current order after the nurse confirms, giving its entry
    /// back, unticked, to the list it was ticked in.
    void mshflexOrders_DblClick();
    void mshflexOrders_MouseMove(int button, int shift, int x, int y);

    // Adding exams from the common lists and the department entry buttons.
    /// A tick or an untick in a common list: the department gate, then the
    /// exam is added to the orders or its order removed; an exam refused is
    /// given back unticked.
    void lstListLaboratory_Click();
    void lstListXray_Click();
    void lstListUltra_Click();
    void lstListLaboratory_MouseMove(int button, int shift, int x, int y);
    void lstListXray_MouseMove(int button, int shift, int x, int y);
    void lstListUltra_MouseMove(int button, int shift, int x, int y);
    /// "Search ... Exams": the department gate (with the supervisor's STAT
    /// approval for a cash-basis account), then the department entry form.
    void cmdLabMore_Click();
    void cmdUltraMore_Click();
    void cmdXrayMore_Click();
    /// A click on the other-departments list: the department's checks, then
    /// its request entry (a catalogue picker, the department exam entry or
    /// the rehabilitation entry), or the cash-basis warning and the
    /// supervisor's STAT bypass.
    void lstListOthers_Click();

    // Sending the requests.
    /// "&Save": the checks of the patient's state, the requesting doctor and
    /// the nurse's re-validation, then the send.
    void cmdSave_Click();
    /// Sends Orders for the patient, asked for by the doctor, under the nurse
    /// who signed them (requestSend::SaveRequests). Answers true when the transaction committed; a failure is rolled back before
    /// it is reported, and the orders stay in the batch. The requests are
    /// dated by `clock`, the server's clock read with the checks.
    bool SaveRequests(const DoctorFound &doctor, const modUserChecks::Signer &signer,
                      const requestSend::ServerClock &clock);
    /// Sets PatientRoomChanged: the patient has left the room the header
    /// shows (the nurse is told where to).
    void CheckPatientRoom();
    /// CheckPatientRoom asked in a caller's batch: the question, and
    /// PatientRoomChanged set (the nurse told) from its answer.
    void AskPatientRoom(db::Batch &batch) const;
    void PatientRoomFrom(const db::Recordset &moved);
    bool PatientRoomChanged = false;
    /// Whether the last "&Save" sent the orders: true once its transaction
    /// committed; false after a refusal, an abandoned validation, a moved
    /// patient or a rollback. Callers that leave the patient read it.
    bool RequestsSent = false;

    // The tab's layout at the window's size.
    /// Puts the orders grid, its caption and the totals under "Other
    /// Departments" (as designed) or beside the four lists; `roomBeside` is
    /// the width (twips) left right of the lists. The grid goes beside only
    /// where the lists keep the room for their names.
    void PlaceOrders(bool beside, int roomBeside);
    /// The width (twips) that the frame of the common exams leaves right of
    /// "Other Departments" narrowed to the x-ray list's width, in a tab
    /// control `tabWidth` pixels wide.
    static int RoomBesideLists(int tabWidth);
    /// The tab control laid out to the window, `tabWidth` pixels wide: the
    /// grid goes beside the lists when the frame holds it there at its
    /// designed width; at exactly that width it stays under them.
    void FollowTabWidth(int tabWidth);
    /// Opens or closes the common lists of the laboratory, x-ray and
    /// ultrasound (with their search buttons) as billing's cash basis says.
    void ApplyCashBasis(const patientNotices::CashBasis &open);
    /// Whether the orders grid stands beside the four exam lists.
    bool OrdersBesideLists() const { return m_besideLists; }
    /// Shares the tab's width among the exam lists in proportion to their
    /// longest exam name, so that each name shows whole where the window
    /// has the room; the last column (the orders grid, or "Other
    /// Departments" with the grid under it) takes the rest.
    void FitListColumns();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// The hospital's settings read with the last Save's checks, until the
    /// new batch they were read for takes them.
    std::optional<QList<db::Recordset>> m_settingsAskedWithChecks;
    /// The widths (pixels) the lists need for their longest names, and the
    /// orders grid's designed width.
    struct ListWidths
    {
        int lab, xray, ultra, others, orders;
    };
    void layoutPage();
    /// Places the orders grid as the workspace wishes and the room allows,
    /// then shares the width among the columns.
    void ArrangeLists();
    ListWidths NeededWidths() const;
    /// The frame's width for `columns` columns, without margins and gaps.
    int roomForColumns(int columns) const;

    PatientInWork m_patient;
    QGridLayout *m_exams = nullptr;
    QHBoxLayout *m_totals = nullptr;
    bool m_besideLists = false;
    /// The workspace's wish: the grid beside the lists.
    bool m_besideWanted = false;
    /// The widest names of the laboratory, x-ray, ultrasound and
    /// other-departments lists, kept until their names change.
    mutable std::array<requestTab::NamesWidth, 4> m_namesWidth;
    /// The orders grid has been given its place once.
    bool m_placed = false;

    /// The tab's saves are its own: a doubt asks at its Save before the
    /// doctor and the signature. After a send in doubt, and after a kept
    /// send as the click ends, the patient's requests are read again; the
    /// orders in the batch stay until a send is kept, which starts a new
    /// batch on fresh exam lists.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_send = m_work.declareSave(QStringLiteral("requestSend.SaveRequests"));
};

// What the files of the request tab share among themselves.
namespace requestTab {

/// Empties the orders grid: the header and one blank row, 22 columns.
void ResetOrders(RequestTab &tab);
/// Sizes the orders grid's columns to the grid's width.
void SizeOrderColumns(RequestTab &tab);
/// Keeps the orders grid's columns in proportion when the grid is resized.
void WatchOrdersWidth(RequestTab &tab);
/// Empties the laboratory profile grid: the header and one blank row.
void ResetProfileList(RequestTab &tab);
/// True, after a warning naming the first one, when an order of the batch
/// is a member of a profile in the profile list.
bool IsOrderInProfile(RequestTab &tab);
/// Removes every order that a profile in the profile list covers; an order
/// ticked in a list gives its entry back, unticked. No message.
void RemoveOrdersInProfile(RequestTab &tab);
/// Connects the common lists' ticks and the department entry buttons to
/// the tab's handlers.
void ConnectExamAdding(RequestTab &tab);
/// True when `list` holds exactly what filling it afresh with `items` gives
/// (the same entries in the same places, none hidden or locked); the list
/// is then set back as a fresh one: nothing ticked, current or selected,
/// and at its top. False leaves the list as it is.
bool HoldsFreshItems(ui::CheckListBox &list, const QStringList &items);
/// The exam catalogues and the station report list are read once per
/// log-on and kept for every later opening and batch; this reads them
/// afresh at the next LoadExams (a catalogue changed meanwhile).
void ForgetCatalogues();
/// The station report list of the activity tab, read once per log-on.
db::Recordset StationReportList();

} // namespace requestTab
