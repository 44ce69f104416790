#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class frmFinal;

/// The workspace's side menu: a column of picture buttons (`cmdMenu`,
/// indexes 0 to 21) through which the nurse opens the other
/// per-patient forms and goes back to the patient list or out of the
/// station. The indexes are the menu's vocabulary: the workspace shows,
/// hides, enables, colours and renames buttons by index only. An index that
/// names no button raises std::out_of_range and changes nothing.
///
/// Every opening of the workspace makes a new menu in its design state:
/// "Patient List" and "Exit Station" stay disabled until the patient has
/// loaded, so the workspace cannot be left half-loaded through the menu.
class ctrMenu : public QWidget
{
    Q_OBJECT

public:
    explicit ctrMenu(QWidget *parent = nullptr);

    /// Shows or hides a button. Hiding "Code Blue Log" (17) or "Level of
    /// Care" (16) moves the button of the last row below it up into its
    /// place ("Hemo Notice" and "Reprint Lab Request Form" at hospital ZORV,
    /// else "Patient List" and "Exit Station"); showing "Medication Record"
    /// (20) or "Parenteral Record" (21) moves it up under the pathology
    /// button, so that both fit in the menu. Nothing moves back. "Ear Care
    /// and Eye Care" (15) then takes the first full-width row left free.
    void SetButtonVisible(int index, bool value);
    void cmdMenuEnable(int index, bool value);
    /// The hospital's choices for the menu, read at each opening of the
    /// workspace: the buttons it shows or hides, and the captions it names
    /// differently.
    void ApplySettings();
    /// A colour number as a 32-bit value: 0x00BBGGRR, or a system colour
    /// 0x800000nn (either as the unsigned number or its signed 32-bit form).
    /// A value that is no number raises std::invalid_argument, one beyond 32
    /// bits std::overflow_error.
    void cmdMenuBackColor(int index, const QVariant &value);
    void cmdMenuCaption(int index, const QString &value);
    /// The command of a button; other forms call it too (12, back to the
    /// patient list).
    void cmdMenu_Click(int index);
    /// The pointer moved over a button: counts as the nurse's activity for
    /// the idle lock. `x` and `y` are twips within the button.
    void cmdMenu_MouseMove(int index, int button, int shift, int x, int y);

    /// The button of an index (std::out_of_range for one that does not exist).
    QPushButton *cmdMenu(int index) const;
    /// The caption of a button as it was set (blanks included); the button
    /// shows it wrapped in its width.
    QString Caption(int index) const;
    /// The indexes of the buttons, in ascending order.
    QList<int> indexes() const { return m_buttons.keys(); }

    /// "Adm. Diagnosis" (8) blinks while the admission lacks its admitting
    /// diagnosis or chief complaint, so the nurse fills them in before the
    /// requests that need them; it stops, in its plain colour, once both
    /// are there.
    void BlinkDiagnosis(bool missing);
    /// Back to the buttons' state as the menu was built, for the next
    /// patient of a workspace kept for the station: each button enabled as
    /// designed (the way out waits for the patient's load), no blink.
    void ForgetPatient();
    /// One step of the diagnosis button's blink.
    void tmrDiagnosis_Timer();

    /// The frame that holds every button but 20 and 21.
    QFrame *frmMenu = nullptr;
    /// The diagnosis button's blink, every half second.
    QTimer *tmrDiagnosis = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Puts "Ear Care and Eye Care" in the first full-width row that the
    /// hospital's own buttons leave free.
    void placeCareButton();
    /// Moves down every shown button that would lie over another.
    void keepButtonsApart();
    /// Fits the button's caption to the button's size again.
    void fitCaption(int index);
    /// The commands of the buttons, one row a button.
    struct Command;
    static const std::vector<Command> &commands();
    /// Pharmacy (true) or central supplies: the account, the department's
    /// clearance, the discharge notice, the patient's own medicines and the
    /// chart, then the sub-menu.
    static void requestSupplies(frmFinal &workspace, bool pharmacy);
    /// The room transfer's rights and pending requests, then the menu.
    static void transferRoom(frmFinal &workspace);
    /// A guard's refusal: one information box titled "Notification".
    static void refuse(const QString &message);
    /// Reloads the workspace's pending requests; true when there are some.
    static bool hasPendingRequests(frmFinal &workspace);
    /// The pathology department's request, behind billing's own checks.
    static void requestPathology(const frmFinal &header);
    /// The six patient details of the medication and parenteral records.
    static void fillPatientDetails(const std::array<QLineEdit *, 6> &boxes, const frmFinal &header);

    QMap<int, QPushButton *> m_buttons;
    QMap<int, QLabel *> m_captionLabels;
    QMap<int, QString> m_captions;
    /// The diagnosis button's blink is in its light phase.
    bool m_diagnosisBlinkOn = false;
};
