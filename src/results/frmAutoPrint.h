#pragma once

// The station's verified results that wait to be printed, one tab per
// department (laboratory, x-ray, CT, ultrasound): the nurse prints one
// result or a whole tab, and a printed result leaves the lists and the
// patient list's notice.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "results/modImagingPrint.h"

#include <array>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace db {
class Batch;
} // namespace db

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class FlexGrid;
class TabControl;
} // namespace ui

class frmAutoPrint : public ui::Form
{
    Q_OBJECT

public:
    explicit frmAutoPrint(QWidget *parent = nullptr);

    enum TabIndex { TabLab = 0, TabXray = 1, TabCT = 2, TabUltrasound = 3 };

    ui::TabControl *tabViewResults = nullptr;
    /// Laboratory: 1 patient, 2 exam, 3 date, 4 charge slip, 5 request,
    /// 6 admission.
    ui::FlexGrid *grdResults = nullptr;
    /// X-ray, CT, ultrasound: 1 patient, 2 exam, 3 date, 5 transaction,
    /// 6 admission, 7 hospital no., 8 room, 9 sex, 10 age, 11 address,
    /// 12 status, 13 attending doctor, 14 reading doctor.
    std::array<ui::FlexGrid *, 3> mshflexRadiology{};
    QProgressBar *pbarPrint = nullptr;
    QProgressBar *pbarXray = nullptr;
    QProgressBar *pbarCT = nullptr;
    QProgressBar *pbarUltra = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblXray = nullptr;
    QLabel *lblCT = nullptr;
    QLabel *lblUltra = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdAll = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdPrintTag = nullptr;
    QPushButton *cmdXrayPrintAll = nullptr;
    QPushButton *cmdXrayExit = nullptr;
    QPushButton *cmdPrintCT = nullptr;
    QPushButton *cmdPrintAllCT = nullptr;
    QPushButton *cmdCTExit = nullptr;
    QPushButton *cmdPrintUltra = nullptr;
    QPushButton *cmdPrintAllUltra = nullptr;
    QPushButton *cmdUltraExit = nullptr;

    void cmdPrint_Click();
    void cmdPrintTag_Click();
    void cmdPrintCT_Click();
    void cmdPrintUltra_Click();
    void cmdAll_Click();
    void cmdXrayPrintAll_Click();
    void cmdPrintAllCT_Click();
    void cmdPrintAllUltra_Click();

private:
    void Form_Load();
    void LoadAllLists();
    /// Shows the four lists read together (none: each reads alone and
    /// tells its own failure) and the tabs that have rows.
    void showAllLists(const std::optional<QList<db::Recordset>> &lists);
    void LoadLabList();
    void LoadXrayList();
    void LoadCTList();
    void LoadUltrasoundList();
    void SetListColumnWidths();
    void ShowAvailableTabs();
    /// Each answers whether the result was printed and marked.
    bool PrintLabResult();
    bool PrintXrayResults();
    bool PrintCTResults();
    bool PrintUltrasoundResults();

    /// Shows (prints) the laboratory grid's row through the viewer; answers
    /// whether the viewer returned without an error, which is reported.
    bool showLabResult(int row);
    /// Print All of the laboratory tab: every listed result printed in the
    /// list's order, `showProgress` told of each row as it comes.
    void printAllLab(const std::function<void(int row)> &showProgress);
    /// The procedure call that reads a tab's list.
    struct ListRead
    {
        QString procedure;
        QVariantList arguments;
    };
    static ListRead listRead(int tab);
    /// The four lists, one per tab, in the tabs' order.
    static constexpr int kLists = TabUltrasound - TabLab + 1;
    static void addListReads(db::Batch &batch);
    /// Reads a tab's list alone and shows it; a failure is reported.
    void loadList(int tab);
    /// Shows the rows read for a tab's list; a failure is reported.
    void showList(int tab, const db::Recordset &rows);
    modImagingPrint::ImagingPrint imagingPrintOf(int index, int row) const;
    bool printImaging(int index);
    /// Print All of an imaging tab: every listed result printed in the
    /// list's order, `showProgress` told of each row as it comes.
    void printAllImaging(int index, const std::function<void(int row)> &showProgress);
    void printSelection(int tab);
    void printAll(int tab);
    bool markPrinted(const QString &number, const QString &department);
    /// Marks the results printed in one transaction, the four lists read
    /// again at its end (m_listsAfterMarks); raises db::DbError.
    void markAllPrinted(const QStringList &numbers, const QString &department);
    ui::FlexGrid *gridOf(int tab) const;
    void closeDialog();

    std::array<bool, 4> m_hasRows{};
    bool m_printAll = false;
    /// Results without detail rows met by the running print action, said
    /// once when it ends.
    QStringList m_noDetails;
    /// The lists as the marks of the running Print All left them, read in
    /// the marks' own trip.
    std::optional<QList<db::Recordset>> m_listsAfterMarks;

    /// The window's saves: a single result's Print marks it printed; Print
    /// All marks its results in one save; the x-ray, CT and ultrasound
    /// printouts are staged as the results tab stages them.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_markPrinted = m_work.declareSave(QStringLiteral("STATION..sp_Comm_UpdateMasterFile"));
    const ui::WindowWork::Save m_markAllPrinted = m_work.declareSave(QStringLiteral("frmAutoPrint.markAllPrinted"));
    const ui::WindowWork::Save m_stageRadiology = m_work.declareSave(modImagingPrint::kStageRadiologyResults);
};
