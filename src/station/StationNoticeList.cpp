/*
 * Shows the rows one stored procedure answers in a grid and keeps them as loaded, so that a grid
 * row leads back to its record. On Load the virtual LoadList runs: it notes the nurse's chosen
 * row, empties the grid, and has readRows fetch, keep and show the new rows. The choice has to be
 * noted while m_rows still matches the grid, since its key is built from those values. readRows
 * lets the note go once the new rows are in place.
 */
#include "station/StationNoticeList.h"

#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartDialogs.h"
#include "startup/modUserChecks.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <exception>

// Connects Load instead of reading the list here, so that a derived list's own LoadList is the one
// that runs and `arguments` is asked only at that time.
StationNoticeList::StationNoticeList(const QString &formName, const QString &caption, const QString &procedure,
                                     std::function<QVariantList()> arguments, QWidget *parent)
    : ui::Form(parent), m_procedure(procedure), m_arguments(std::move(arguments))
{
    setObjectName(formName);
    setWindowTitle(caption);
    grdList = ui::make<ui::FlexGrid>(this, "grdList");
    grdList->setRowSelection(true);
    lblCount = ui::make<QLabel>(this, "lblCount");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    setCancelButton(cmdClose);
    resize(ui::twipsToPixelsX(9000), ui::twipsToPixelsY(5000));

    using namespace ui::layout;
    Column { grow(grdList), Row { lblCount, st, cmdClose } }.attachTo(this);

    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { close(); }, objectName() + QStringLiteral(".cmdClose"));
    ui::connect(this, &ui::Form::Load, this, &StationNoticeList::Form_Load);
}

// Leaves lblCount null and the procedure unset: a list built this way has to call setProcedure
// before Load if it relies on this class's LoadList.
StationNoticeList::StationNoticeList(const QString &formName, const QString &caption, OwnLayout, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    grdList = ui::make<ui::FlexGrid>(this, "grdList");
    grdList->setRowSelection(true);
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    setCancelButton(cmdClose);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { close(); }, objectName() + QStringLiteral(".cmdClose"));
    ui::connect(this, &ui::Form::Load, this, &StationNoticeList::Form_Load);
}

void StationNoticeList::setProcedure(const QString &procedure, std::function<QVariantList()> arguments)
{
    m_procedure = procedure;
    m_arguments = std::move(arguments);
}

// Defined here because the header only forward-declares ui::KeptChoice, and the unique_ptr needs
// the complete type to delete it.
StationNoticeList::~StationNoticeList() = default;

void StationNoticeList::keepChoice()
{
    if (m_kept)
        return; // noted already, before the list was cleared
    // A row is the record it shows, every field of it as read.
    m_kept = std::make_unique<ui::KeptChoice>(*grdList, [this](const ui::FlexGrid &, int gridRow) {
        const int row = loadedRow(gridRow);
        if (row < 0)
            return QString();
        QString key;
        // Each value ends in a tab so that neighbours cannot run together: "12" and "3" make
        // another key than "1" and "23".
        if (!m_keyColumns.isEmpty()) {
            for (const int column : m_keyColumns)
                key += loadedValue(row, column).toString().trimmed() + u'\t';
            return key;
        }
        for (int field = 0; field < m_rows.fieldCount(); ++field)
            key += m_rows.value(row, field).toString().trimmed() + u'\t';
        return key;
    });
    // A request counts for one reading: it is handed to this note and then cleared, so a later
    // reading nobody asked for does not inherit it.
    if (m_readingAsked)
        m_kept->asked();
    m_readingAsked = false;
}

int StationNoticeList::LoadList()
{
    // Does nothing when layOutGrid has noted the choice already.
    keepChoice();
    grdList->Clear();
    grdList->setRows(2);
    const int rows = std::max(0, readRows(m_procedure, m_arguments ? m_arguments() : QVariantList{}));
    if (lblCount)
        lblCount->setText(QStringLiteral("Records: %1").arg(rows));
    return rows;
}

int StationNoticeList::readRows(const QString &procedure, const QVariantList &arguments)
{
    m_rows = db::Recordset();
    try {
        m_rows = db::shared().callProcedure(procedure, arguments);
    } catch (const std::exception &error) {
        // Answers -1 (not read), with the list left empty.
        m_rows = db::Recordset();
        m_kept.reset();
        modStart::ShowError(error, objectName(), QString());
        return -1;
    }
    grdList->setDataSource(m_rows);
    // Let go only after m_rows and the grid hold the new rows, because the key function reads
    // m_rows through loadedRow.
    m_kept.reset();
    return m_rows.recordCount();
}

// With 3 records, grid rows 1 to 3 give 0 to 2, while the header (0) and grid row 4 give -1. The
// blank row of an empty list gives -1 too.
int StationNoticeList::loadedRow(int gridRow) const
{
    const int row = gridRow - 1;
    return row >= 0 && row < m_rows.recordCount() ? row : -1;
}

void StationNoticeList::Form_Load()
{
    if (LoadList() == 0)
        closeWhenEmpty();
}

void StationNoticeList::closeWhenEmpty()
{
    // A list given no message stays open when empty.
    if (m_emptyMessage.isEmpty())
        return;
    ui::MsgBox(m_emptyMessage, ui::vbInformation, QStringLiteral("Notification"));
    // Closed once the showing has begun, so the caller's modal show returns.
    QTimer::singleShot(0, this, [this] { close(); });
}

void StationNoticeList::layOutGrid(int rows, int cols, const QStringList &captions, const QList<int> &widths)
{
    keepChoice();
    grdList->Clear();
    grdList->setRows(rows);
    if (cols > 0)
        grdList->setCols(cols);
    // Runs over the grid's own column count, since `cols` may be 0. Columns past the end of
    // `captions` or `widths` get only the alignment.
    for (int col = 0; col < grdList->Cols(); ++col) {
        if (col < captions.size())
            grdList->setTextMatrix(0, col, captions[col]);
        if (col < widths.size())
            grdList->setColWidth(col, widths[col]);
        grdList->setColAlignment(col, ui::flexAlignLeftCenter);
    }
}

void StationNoticeList::paintRow(int row, const QColor &colour)
{
    // Starts after the fixed columns, which keep their own colour.
    for (int col = grdList->FixedCols(); col < grdList->Cols(); ++col)
        grdList->setCellBackColor(row, col, colour);
}

QLabel *StationNoticeList::legendLabel(const char *name, const QString &text, const QColor &colour)
{
    QLabel *label = ui::make<QLabel>(this, name, text);
    // Without this the label would not fill itself with the Window colour set below.
    label->setAutoFillBackground(true);
    label->setMargin(3);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    return label;
}

