#include "workspace/frmStopMeds.h"
#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"

#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "workspace/frmFinal.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using ui::keyEnter;
const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");

/// The admission's unit-dose lines the list's Save writes back over: their
/// marks, by line. `lines` narrows them to the lines she changed; the
/// pharmacy adding or another station marking a line she left as it was
/// refuses nothing.
db::HeldRows unitDoseLines(const QString &idNum, const QVariantList &lines = {})
{
    QString where = QStringLiteral("IDNum = ?");
    QVariantList values{idNum};
    if (!lines.isEmpty()) {
        QStringList marks;
        for (qsizetype i = 0; i < lines.size(); ++i)
            marks << QStringLiteral("?");
        where += QStringLiteral(" AND UnitDoseID IN (") + marks.join(QStringLiteral(", ")) + u')';
        values << lines;
    }
    return {.subject = QStringLiteral("The list of unit-dose medicines"),
            .table = QStringLiteral("STATION..tbNurseUnitDose"),
            .columns = {QStringLiteral("UnitDoseID"), QStringLiteral("Status")},
            .where = where,
            .values = values};
}

/// The mark a line's stored status shows: continued, discontinued, or
/// none while it waits for the pharmacy.
QString markOf(const QVariant &status)
{
    const QString stored = status.toString().trimmed();
    if (stored.isEmpty())
        return kYes;
    return stored.compare(QStringLiteral("R"), Qt::CaseInsensitive) == 0 ? kNo : QString();
}

} // namespace

frmStopMeds::frmStopMeds(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmStopMeds"));
    setWindowTitle(QStringLiteral("List of Medicines for Unit Dose"));

    fraListDosage = ui::make<QGroupBox>(this, "fraListDosage");
    mshflexMeds = ui::make<ui::FlexGrid>(this, "mshflexMeds");
    // The column widths are shares of the grid's width, set as it loads.
    mshflexMeds->setFixedSize(ui::twipsToPixelsX(10200), ui::twipsToPixelsY(4500));
    mshflexMeds->setRowSelection(true);
    lblMessage = ui::make<QLabel>(this, "lblMessage",
                                  QStringLiteral("Double Click the Medicine to Continue or Discontinue"));
    optOption.insert(0, ui::make<QRadioButton>(this, "optOption(0)", QStringLiteral("Continue  All")));
    optOption.insert(1, ui::make<QRadioButton>(this, "optOption(1)", QStringLiteral("Discontinue  All")));
    cmdOption.insert(0, ui::make<QPushButton>(this, "cmdOption(0)", QStringLiteral("&Save")));
    cmdOption.insert(1, ui::make<QPushButton>(this, "cmdOption(1)", QStringLiteral("&Close")));

    using namespace ui::layout;
    Column {
        Group(fraListDosage, Column { mshflexMeds }),
        lblMessage,
        Row { optOption[0], optOption[1], st, cmdOption[0], cmdOption[1] },
    }.attachTo(this);

    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(this, &ui::Form::Load, this, &frmStopMeds::Form_Load);
    // A Save refused because another station marked the lines since the
    // list was read: Yes shows the marks as stored now.
    m_work.follow({.readAgain = [this] {
        Form_Load();
        markClean();
    }});
    // Marks changed and not saved: every way out asks.
    guardUnsavedWork({[this] {
                          QStringList marks;
                          for (int row = 1; row < mshflexMeds->Rows(); ++row)
                              marks << mshflexMeds->TextMatrix(row, ColContinue);
                          return QVariant(marks);
                      },
                      ui::unsavedEntryQuestion(), QStringLiteral("Confirmation")});
    ui::connect(this, &ui::Form::Activate, this, &frmStopMeds::Form_Activate);
    ui::connect(mshflexMeds, &ui::FlexGrid::DblClick, this, &frmStopMeds::mshflexMeds_DblClick);
    ui::connect(mshflexMeds, &ui::FlexGrid::KeyPress, this, &frmStopMeds::mshflexMeds_KeyPress);
    for (int index : {0, 1}) {
        ui::connect(optOption[index], &QRadioButton::clicked, this, [this, index] { optOption_Click(index); },
                    QStringLiteral("frmStopMeds.optOption(%1)").arg(index));
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmStopMeds.cmdOption(%1)").arg(index));
    }
}

void frmStopMeds::Form_Load()
{
    const int width = ui::pixelsToTwipsX(mshflexMeds->width());
    mshflexMeds->setCols(6);
    const int widths[] = {3000, width / 13, width / 13, 2000, width / 11, width / 11};
    for (int col = 0; col < 6; ++col)
        mshflexMeds->setColWidth(col, widths[col]);

    // The procedure's columns fill the grid from column 0: the medicine's
    // name stands in the first, its key in column 1, the mark in column 5.
    // The lines and their marks as the Save holds them, in one trip.
    const QString idNum = ui::form<frmFinal>().patient().IdNum;
    db::Batch batch(db::shared());
    batch.call(QStringLiteral("STATION..Nurse_GetUnitDose"), {idNum});
    batch.add(unitDoseLines(idNum).question());
    const QList<db::Recordset> answers =
        batch.answerEach({"unit-dose list", "questions", QStringLiteral("STATION..Nurse_GetUnitDose")});
    const db::Recordset &lines = answers.at(0);
    // Save holds the lines she changed as this read answered them, when she
    // saves; nothing is held before.
    m_work.forgetAsRead(m_save);
    m_onFile = answers.at(1);
    m_heldRowByLine.clear();
    for (int row = 0; row < m_onFile.recordCount(); ++row)
        m_heldRowByLine.insert(m_onFile.value(row, 0).toString().trimmed(), row);
    mshflexMeds->setRedraw(false);
    mshflexMeds->Clear();
    mshflexMeds->setCols(qMax(6, lines.fieldCount()));
    mshflexMeds->setRows(qMax(1, lines.recordCount()) + 1);
    for (int col = 0; col < lines.fieldCount(); ++col)
        mshflexMeds->setTextMatrix(0, col, lines.fieldName(col));
    for (int row = 0; row < lines.recordCount(); ++row) {
        for (int col = 0; col < lines.fieldCount(); ++col)
            mshflexMeds->setTextMatrix(row + 1, col, ui::displayText(lines.value(row, col)));
        // The mark shown is the one of the rows Save holds, asked in the
        // same trip: another station's mark landing between the two reads
        // is shown, never saved over unseen.
        if (const int held = heldRowOf(lines.value(row, ColKey)); held >= 0)
            mshflexMeds->setTextMatrix(row + 1, ColContinue, markOf(m_onFile.value(held, QStringLiteral("Status"))));
    }
    mshflexMeds->setRedraw(true);

    m_loadedMarks.clear();
    for (int row = 0; row < mshflexMeds->Rows(); ++row)
        m_loadedMarks << mshflexMeds->TextMatrix(row, ColContinue);
}

int frmStopMeds::heldRowOf(const QVariant &line) const
{
    return m_heldRowByLine.value(line.toString().trimmed(), -1);
}

void frmStopMeds::Form_Activate()
{
    // Only the blank line of an empty list: nothing to continue or stop.
    if (mshflexMeds->Rows() <= 2 && mshflexMeds->TextMatrix(mshflexMeds->Row(), ColKey).trimmed().isEmpty()) {
        mshflexMeds->setEnabled(false);
        cmdOption[0]->setEnabled(false);
    }
}

void frmStopMeds::ToggleLine(int row)
{
    if (row < 1 || row >= mshflexMeds->Rows())
        return;
    mshflexMeds->setTextMatrix(row, ColContinue, mshflexMeds->TextMatrix(row, ColContinue) == kNo ? kYes : kNo);
}

void frmStopMeds::mshflexMeds_DblClick()
{
    ToggleLine(mshflexMeds->Row());
}

void frmStopMeds::mshflexMeds_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter)
        ToggleLine(mshflexMeds->Row());
}

void frmStopMeds::optOption_Click(int Index)
{
    const QString mark = Index == 0 ? kYes : kNo;
    for (int row = 1; row < mshflexMeds->Rows(); ++row)
        mshflexMeds->setTextMatrix(row, ColContinue, mark);
}

void frmStopMeds::cmdOption_Click(int Index)
{
    if (Index == 0)
        Save();
    else
        leave();
}

void frmStopMeds::Save()
{
    using namespace modStart;
    const auto signer = modUserChecks::sign({.retryQuestion = QStringLiteral(
                                                 "Transaction data will not be saved. \r\nAre you sure you want to "
                                                 "save this transaction?")});
    if (!signer)
        return;

    const QString idNum = ui::form<frmFinal>().patient().IdNum;
    db::Connection &connection = db::shared();
    // A failure rolls the whole list back; the marks stay for the nurse to
    // try again. One batch: the check of the lines as the list read them
    // rides at its head, and the lines as stored are read at its end, in the
    // save's one trip.
    db::Batch save(connection);
    // Only the lines whose mark the nurse changed: a line she left as it
    // was (also one waiting for the pharmacy, without a mark) keeps its
    // state, and the list is written as a whole or not at all.
    for (int row = 1; row < mshflexMeds->Rows(); ++row) {
        const QString mark = mshflexMeds->TextMatrix(row, ColContinue);
        if (mark == m_loadedMarks.value(row))
            continue;
        save.call(QStringLiteral("STATION..Nurse_UpdateUnitDose"),
                  {idNum, mshflexMeds->TextMatrix(row, ColKey), mark == kYes ? QStringLiteral(" ") : QStringLiteral("R"),
                   signer->code});
    }
    // The lines she changed, held as the list's read answered them.
    QVariantList changed;
    QVector<QVector<QVariant>> asRead;
    for (int row = 1; row < mshflexMeds->Rows(); ++row) {
        if (mshflexMeds->TextMatrix(row, ColContinue) == m_loadedMarks.value(row))
            continue;
        if (const int held = heldRowOf(mshflexMeds->TextMatrix(row, ColKey)); held >= 0) {
            changed << m_onFile.value(held, 0);
            asRead << m_onFile.rows().at(held);
        }
    }
    if (!changed.isEmpty())
        m_work.holdAsRead(m_save, db::AsRead(unitDoseLines(idNum, changed), db::Recordset(m_onFile.fieldNames(), asRead)));
    m_save.run(connection, save);
    markClean();
    ui::unload<frmStopMeds>();
}
