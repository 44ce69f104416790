#pragma once

// Post New Diet: the diet order of the patient open in the workspace. The
// workspace asks it with its patient (ask) and takes the diet posted from its
// answer; the form itself shows the diet on file as it reads it.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QMap>

#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// The nurse picks a diet from the diet code table, adds remarks (typed, or
/// from the hospital's diet remarks), marks an extra meal and, where the
/// hospital counsels patients on their diet, counselling, and saves: the
/// order and its station-log line are written in one transaction, after the
/// acting nurse is validated.
class frmPostDiet : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPostDiet(QWidget *parent = nullptr);

    /// The diet order as posted: the diet's name and code.
    struct Posted
    {
        QString diet;
        QString dietId;
    };
    /// Shows the order for the patient modally; answers the diet posted, or
    /// nothing when she closed it without posting.
    static std::optional<Posted> ask(const PatientInWork &patient);

    /// The patient whose diet is ordered; set before the form is shown.
    PatientInWork Patient;

    /// The diet on file as the form read it at its opening.
    QLineEdit *txtOldDiet = nullptr;
    /// The diet chosen; typing is upper-cased, Enter searches the diets.
    QLineEdit *txtNewDiet = nullptr;
    QPushButton *cmdSearchDiet = nullptr;
    /// The code of the diet to post (hidden): the diet on file until a new
    /// one is chosen.
    QLineEdit *txtDietCode = nullptr;
    /// The diet remarks; a remark chosen in the diet-remarks search is
    /// appended after "; ".
    QPlainTextEdit *txtRemarks = nullptr;
    QPushButton *cmdAddRemarks = nullptr;
    QCheckBox *chkExtraMeal = nullptr;
    QCheckBox *chkCounsel = nullptr;
    /// The meal-time legends: the one with the time windows (labels 1 to 3)
    /// and the second one (labels 4 to 6); label 0 heads whichever is shown.
    QFrame *fraDefaultTime = nullptr;
    QFrame *fraMealTime2 = nullptr;
    QMap<int, QLabel *> lblLegend;
    /// 0 "&Save", 1 "&Close".
    QMap<int, QPushButton *> Command1;

    void Form_Load();
    void cmdSearchDiet_Click();
    void txtNewDiet_KeyPress(int &keyAscii);
    void cmdAddRemarks_Click();
    void Command1_Click(int Index);

private:
    /// Lets the nurse pick a diet whose name begins with `text`; the pick
    /// replaces the name, the code and the remarks (typed remarks only once
    /// the nurse agrees).
    void SearchDiet(const QString &text);
    void Save();
    /// Reads the diet order on file (held for the save's check) into the
    /// boxes: the old diet, its code and remarks; no new diet chosen.
    void readDiet();

    /// The remarks as loaded, for the station log.
    QString m_oldRemarks;
    /// The diet chosen in the diets' search (its name and code); none until
    /// she chooses one, and the diet on file is posted again.
    std::optional<Posted> m_chosen;
    /// Whom the posted diet is handed to (ask's answer).
    std::function<void(const Posted &)> m_handBack;
    /// The remarks the program last put in the box (as loaded, or a diet's
    /// own): anything else there is the nurse's typing.
    QString m_filledRemarks;

    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("frmPostDiet.Save"));
};
