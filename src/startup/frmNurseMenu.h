#pragma once

#include "platform/ui/Forms.h"

class QFrame;
class QLabel;

namespace ui {
class FlexGrid;
}

/// The station menu, for nurses who may work at several stations: lists the
/// stations the nurse may choose (every station for a nurse of all
/// stations), and opens the chosen station's patient list modally above
/// itself, so that closing the list brings the nurse back to pick another.
/// Closing the menu ends the program.
class frmNurseMenu : public ui::Form
{
    Q_OBJECT

public:
    explicit frmNurseMenu(QWidget *parent = nullptr);
    ~frmNurseMenu() override;

    QLabel *lblCaption = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Shape5 = nullptr;
    QLabel *Label2 = nullptr;
    ui::FlexGrid *mshStations = nullptr;

    /// Whether the last mouse press on the grid fell within its header row.
    bool HeaderRowClicked = false;

    void Form_Load();
    void Form_Unload();
    void Form_MouseMove();
    void Label2_Click();
    void Label2_MouseMove();
    void mshStations_MouseMove(int button, int shift, int x, int y);
    void mshStations_MouseDown(int button, int shift, int x, int y);
    void mshStations_DblClick();
    void mshStations_KeyPress(int &keyAscii);

    /// "Quorbis Corvella " and the program's major, minor and revision numbers.
    static QString versionCaption();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openChosenStation();
    void paintCloseMark(const QColor &color);

    bool m_unloading = false;
};
