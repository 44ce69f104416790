#pragma once

// "Patient List": a modal picker of one of the station's current patients,
// by last name, hospital number or admission number (one at a time), billed
// patients blue and cash-basis ones red. Enter or a double-click on a row
// chooses it and closes; "&Close" chooses nobody. ask() hands the choice
// back.

#include "platform/ui/Forms.h"

#include <QMap>

#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmSearchCurrent : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSearchCurrent(QWidget *parent = nullptr);

    /// The chosen patient: all empty when nobody was chosen.
    struct Choice
    {
        QString hospNum;
        QString idNum;
        /// "LAST, FIRST MIDDLE" from the patient master record; empty when
        /// the hospital number has none.
        QString name;
    };
    /// Shows the picker modally: the patient chosen, or none.
    static std::optional<Choice> ask();
    /// The choice so far (the highlighted row's patient).
    const Choice &Chosen() const { return Answer; }

    /// Light blue of the even rows (0xBBGGRR).
    static constexpr qint64 kEvenRowColor = 0xFEE2C5;

    QGroupBox *Frame1 = nullptr;
    /// 0 last name, 1 hospital number, 2 admission number.
    QMap<int, QLineEdit *> txtSearch;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdClose = nullptr;
    ui::FlexGrid *mshflexList = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lblRecNum = nullptr;
    /// 0 "LEGEND:", 1 the highlighted cash-basis patient's remark.
    QMap<int, QLabel *> lblLegend;

    void Form_Load();
    void cmdSearch_Click();
    void cmdClose_Click();
    void mshflexList_Click();
    void mshflexList_DblClick();
    void mshflexList_EnterCell();

protected:
    /// Entering a search box empties the two others.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Choice Answer;
    void LoadCurrentPatients();
    void ColorCurrentPatients();
    void HideSearchListColumns();
    void choose();

    bool m_loading = false;
};
