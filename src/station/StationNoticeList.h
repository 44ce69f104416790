#pragma once

// What the station's lists behind the patient list's notification buttons
// share: the rows one station procedure answers for the station in use, read
// when the list loads, in a grid with a Close button. Each list names its
// procedure and caption; the work done from a list (acknowledging,
// printing, discharging) belongs to that list.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "startup/modUserChecks.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace ui {
class KeptChoice;
}

class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

class StationNoticeList : public ui::Form
{
    Q_OBJECT

public:
    /// `arguments` is asked when the list loads, so it reads the station
    /// in use then.
    StationNoticeList(const QString &formName, const QString &caption, const QString &procedure,
                      std::function<QVariantList()> arguments, QWidget *parent = nullptr);
    ~StationNoticeList() override;

    ui::FlexGrid *grdList = nullptr;
    QLabel *lblCount = nullptr;
    QPushButton *cmdClose = nullptr;

    /// Re-reads the rows; answers how many there are.
    virtual int LoadList();

protected:
    /// For a list that lays out its own window around the grid and Close
    /// (no count label): the list's own constructor attaches the layout.
    struct OwnLayout
    {
    };
    StationNoticeList(const QString &formName, const QString &caption, OwnLayout, QWidget *parent);

    /// Clears the grid and lays it out: `rows` rows (the header and empty
    /// ones), `cols` columns (0 keeps the count), the captions given from
    /// column 0, all left-aligned, and the widths given (twips) from column 0.
    void layOutGrid(int rows, int cols, const QStringList &captions, const QList<int> &widths);
    /// Reads the rows `procedure` answers and shows them in the grid as laid
    /// out, keeping them as loaded. Answers how many there are, or -1 (after
    /// telling the nurse) when they could not be read.
    int readRows(const QString &procedure, const QVariantList &arguments);
    /// The loaded row shown on grid row `gridRow`; -1 for the header or a
    /// row beyond those loaded.
    int loadedRow(int gridRow) const;
    /// Grid column `column` of loaded row `row`, as the database gave it.
    QVariant loadedValue(int row, int column) const { return m_rows.value(row, column - 1); }
    /// The grid columns whose values make a line the line it is (the
    /// request, the admission): a line read again with another state of
    /// its own (acknowledged) is still hers, kept chosen and in its place.
    /// Without them, every value of the line is its key.
    void setKeyColumns(QList<int> columns) { m_keyColumns = std::move(columns); }
    /// The next reading is one she asked for (Refresh): it lands in its
    /// order at once, her hand on the list or not.
    void askedReading() { m_readingAsked = true; }
    /// Paints every cell of grid row `row` with `colour`.
    void paintRow(int row, const QColor &colour);
    /// A label that shows a row colour of the list beside the grid.
    QLabel *legendLabel(const char *name, const QString &text, const QColor &colour);
    void setProcedure(const QString &procedure, std::function<QVariantList()> arguments);
    /// The list closes itself, after telling the nurse, when it finds
    /// nothing left to do.
    void setClosesWhenEmpty(const QString &message) { m_emptyMessage = message; }
    /// Tells the nurse and closes, when the list closes itself once empty.
    void closeWhenEmpty();

private:
    void Form_Load();

    QString m_procedure;
    std::function<QVariantList()> m_arguments;
    QString m_emptyMessage;
    /// The rows the grid shows, as loaded (grid row r is row r - 1).
    db::Recordset m_rows;
    /// The nurse's row, noted as a list is laid out again and given back
    /// by its key once its rows are read (a refresh, a reading after an
    /// acknowledgement): her row wherever it now stands, or none.
    std::unique_ptr<ui::KeptChoice> m_kept;
    QList<int> m_keyColumns;
    bool m_readingAsked = false;
    void keepChoice();
};
