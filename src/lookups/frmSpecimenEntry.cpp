#include "lookups/frmSpecimenEntry.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kCodeCol = 0;
constexpr int kNameCol = 1;
constexpr int kNameWidth = 3975; // twips

} // namespace

frmSpecimenEntry::frmSpecimenEntry(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSpecimenEntry"));
    // No caption and no close box: "&Enter" is the one way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setEscapeCloses(false);

    cmdEnter = ui::make<QPushButton>(this, "cmdEnter", QStringLiteral("&Enter"));
    Picture1 = ui::make<QFrame>(this, "Picture1");
    Picture1->setAutoFillBackground(true);
    Picture1->setStyleSheet(QStringLiteral("#Picture1 { background-color: #1f3f7f; }"));
    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("Specimen Entry"));
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    Label1->setFont(titleFont);
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    txtSpecimen = ui::make<QLineEdit>(this, "txtSpecimen");
    cmdSearch = ui::make<QPushButton>(this, "cmdSearch", QStringLiteral("..."));
    cmdSearch->setFixedWidth(cmdSearch->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    grdSpecimen = ui::make<ui::FlexGrid>(this, "grdSpecimen");
    grdSpecimen->setRowSelection(true);
    grdSpecimen->setMinimumSize(ui::twipsToPixelsX(kNameWidth) + 24, ui::twipsToPixelsY(2400));
    Grid_Init();
    setDefaultButton(cmdEnter);

    using namespace ui::layout;
    Column {
        Group(Picture1, Row { Label1, st }),
        Row { grow(txtSpecimen), cmdSearch },
        grow(grdSpecimen),
        Row { st, cmdEnter },
    }.attachTo(this);
    setTabOrder(cmdEnter, txtSpecimen);
    setTabOrder(txtSpecimen, cmdSearch);
    setTabOrder(cmdSearch, grdSpecimen);

    ui::connect(this, &ui::Form::Load, this, &frmSpecimenEntry::Form_Load);
    ui::connect(grdSpecimen, &ui::FlexGrid::DblClick, this, &frmSpecimenEntry::grdSpecimen_DblClick);
    ui::connect(txtSpecimen, &QLineEdit::textChanged, this, &frmSpecimenEntry::txtSpecimen_Change);
    ui::connect(cmdSearch, &QPushButton::clicked, this, &frmSpecimenEntry::cmdSearch_Click);
    ui::connect(cmdEnter, &QPushButton::clicked, this, &frmSpecimenEntry::cmdEnter_Click);
}

QString frmSpecimenEntry::ask(const QString &itemId)
{
    frmSpecimenEntry &dialog = ui::form<frmSpecimenEntry>();
    dialog.setItemID(itemId);
    dialog.LoadData();
    if (!dialog.Morethan1())
        return dialog.m_specimen;
    // "&Enter" unloads the dialog: its answer is taken as it closes.
    QString answer;
    const QMetaObject::Connection taken =
        connect(&dialog, &QDialog::finished, &dialog, [&answer, &dialog] { answer = dialog.m_specimen; });
    ui::showModal(dialog);
    QObject::disconnect(taken);
    return answer;
}

void frmSpecimenEntry::Form_Load()
{
    LoadData();
}

void frmSpecimenEntry::LoadData()
{
    m_moreThanOne = false;
    m_specimen.clear();
    // A read that fails raises to the caller: a laboratory line never goes
    // on without the specimen its exam asks for because nobody could read it.
    const db::Recordset specimens = db::shared().query(
        QStringLiteral("Select isnull(A.SpecimenID,'47')SpecimenID, isnull(B.Specimen,'NONE')Specimen "
                       "from Build_File..tbcoLabSpecimenExam A "
                       "Left Outer Join Build_File..tbcoLabSpecimen B on A.SpecimenID = B.SpecimenID "
                       "where A.LabExamID = ? order by Specimen"),
        {m_itemId});
    const int count = specimens.recordCount();
    if (count == 1) {
        txtSpecimen->setText(specimens.text(QStringLiteral("Specimen")));
        m_specimen = specimens.text(QStringLiteral("SpecimenID"));
        txtSpecimen->setReadOnly(true);
        grdSpecimen->setVisible(false);
    } else if (count > 1) {
        grdSpecimen->setEnabled(true);
        grdSpecimen->setVisible(true);
        txtSpecimen->setReadOnly(false);
        grdSpecimen->setRedraw(false);
        grdSpecimen->setRows(count + 1);
        int row = 1;
        for (db::Recordset rows = specimens; !rows.eof(); rows.moveNext(), ++row) {
            grdSpecimen->setTextMatrix(row, kCodeCol, rows.text(QStringLiteral("SpecimenID")));
            grdSpecimen->setTextMatrix(row, kNameCol, rows.text(QStringLiteral("Specimen")));
        }
        grdSpecimen->setRedraw(true);
        Grid_Init();
        m_moreThanOne = true;
    } else {
        txtSpecimen->clear();
        m_specimen.clear();
        grdSpecimen->setVisible(false);
    }
}

void frmSpecimenEntry::Grid_Init()
{
    grdSpecimen->setCols(2);
    // A plain list: the header row takes no room.
    grdSpecimen->setRowHeight(0, 0);
    grdSpecimen->setColWidth(kCodeCol, 0);
    grdSpecimen->setColWidth(kNameCol, kNameWidth);
}

void frmSpecimenEntry::grdSpecimen_DblClick()
{
    const int row = grdSpecimen->Row();
    if (row < 1)
        return;
    m_specimen = grdSpecimen->TextMatrix(row, kCodeCol);
    txtSpecimen->setText(grdSpecimen->TextMatrix(row, kNameCol));
    grdSpecimen->setVisible(false);
}

void frmSpecimenEntry::offerListAgain()
{
    if (!txtSpecimen->text().trimmed().isEmpty() || !m_moreThanOne)
        return;
    grdSpecimen->setVisible(true);
    grdSpecimen->setRow(1);
}

void frmSpecimenEntry::txtSpecimen_Change()
{
    offerListAgain();
}

void frmSpecimenEntry::cmdSearch_Click()
{
    offerListAgain();
}

void frmSpecimenEntry::cmdEnter_Click()
{
    ui::unload<frmSpecimenEntry>();
}
