#pragma once

// "Specimen Entry": the specimen of one laboratory item of a package, asked
// with ask(item). An item with one specimen answers that specimen without a
// showing; an item with none answers empty text; an item with several shows
// the dialog and answers the one double-clicked, empty when none was. The
// dialog reads the specimen tables and writes nothing; "&Enter" is its only
// way out and unloads it.

#include "platform/ui/Forms.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class FlexGrid;
}

class frmSpecimenEntry : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSpecimenEntry(QWidget *parent = nullptr);

    /// The specimen code of the laboratory exam `itemId`, shown for a choice
    /// only when it has several; empty for none.
    static QString ask(const QString &itemId);

    /// The laboratory exam whose specimens are wanted, used exactly as set.
    QVariant ItemID() const { return m_itemId; }
    void setItemID(const QVariant &itemId) { m_itemId = itemId.toString(); }

    /// Reads the exam's specimens: one is chosen at once, several are listed.
    void LoadData();
    /// Lays the list out: the code hidden, the name 3975 twips wide.
    void Grid_Init();
    /// Never set by the dialog, so always empty; the choice is what ask()
    /// answers.
    QString SpecimenID() const { return m_specimenId; }
    /// True when the last LoadData found more than one specimen.
    bool Morethan1() const { return m_moreThanOne; }

    QWidget *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtSpecimen = nullptr;
    QPushButton *cmdSearch = nullptr;
    /// Column 0 the specimen's code, column 1 its name; no header row.
    ui::FlexGrid *grdSpecimen = nullptr;
    QPushButton *cmdEnter = nullptr;

    void Form_Load();
    void grdSpecimen_DblClick();
    void txtSpecimen_Change();
    void cmdSearch_Click();
    void cmdEnter_Click();

private:
    /// Lists the specimens again when the name box is empty and the exam has
    /// several to choose from.
    void offerListAgain();

    QString m_itemId;
    QString m_specimenId;
    /// The specimen chosen: by LoadData for one, by a double-click of several.
    QString m_specimen;
    bool m_moreThanOne = false;
};
