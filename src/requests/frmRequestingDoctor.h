#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"

#include <QString>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Batch;
}

/// A doctor of the doctor list as the doctor boxes show him.
struct DoctorFound
{
    QString code;
    /// "LAST, FIRST".
    QString name;
};

/// The doctor of a code: a code of the doctor list is taken as it stands;
/// anything else goes to the doctor search (CodeSearch, doctors), where the
/// nurse may choose. Nothing when neither knows him.
std::optional<DoctorFound> lookUpDoctor(const QString &code);

/// The look-up of the doctor the dialog offers as it opens, answered with
/// the checks of a save before the dialog shows (frmRequestingDoctor::
/// AskOfferedDoctor): the code asked and the doctor list's answer.
struct OfferedDoctor
{
    QString code;
    db::Recordset rows;
};

/// "Enter Requesting Doctor": asked just before the items are saved. The
/// patient's first attending doctor is offered unless the hospital wants the
/// doctor typed each time (NoDefaultRequestingDR). A doctor of the doctor
/// list is found by code (the doctor search lets the nurse choose when the
/// code is not one); the code "0" stands for a doctor outside the list,
/// whose name the nurse types. OK, with a code and a name, hands the doctor
/// back and unloads the dialog; leaving otherwise hands back none.
class frmRequestingDoctor : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRequestingDoctor(QWidget *parent = nullptr);

    /// Shows the dialog modally: the doctor confirmed with OK, or none. A
    /// look-up of the doctor that failed ends the dialog and is raised here,
    /// so that no order goes out without the doctor the nurse meant.
    static std::optional<DoctorFound> ask();
    /// As ask(), the offered doctor's look-up answered already: the dialog
    /// opens on that answer instead of asking the doctor list again. A code
    /// the nurse then types is looked up as ever.
    static std::optional<DoctorFound> ask(const OfferedDoctor &offered);
    /// Adds to `batch` the look-up the dialog makes as it opens, of the
    /// doctor it offers (the patient's first attending doctor, unless the
    /// hospital offers none): his code, empty when the dialog opens on no
    /// look-up, and then nothing is added.
    static QString AskOfferedDoctor(db::Batch &batch);

    QLabel *lblRequestingDoc = nullptr;
    /// 1 the doctor's code, 0 the doctor's name (typed only for code "0").
    std::array<QLineEdit *, 2> txtRequestingDoctor{};
    QLabel *Label2 = nullptr;
    /// Looks the code up in the doctor search.
    QPushButton *cmdReqDoc = nullptr;
    QPushButton *cmdOK = nullptr;

    void Form_Load();
    void txtRequestingDoctor_KeyPress(int Index, int &KeyAscii);
    /// The doctor check when a box is left (or Enter pressed in the code
    /// box); false keeps the focus in the box.
    bool txtRequestingDoctor_Validate(int Index);
    void cmdReqDoc_Click();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Fills the code and name boxes with the doctor of the code; false
    /// after "Doctor code does not exist.".
    bool LookUpDoctor(const QString &code);

    QLineEdit *codeBox() const { return txtRequestingDoctor[1]; }
    QLineEdit *nameBox() const { return txtRequestingDoctor[0]; }

    /// A box's check failed as the focus left it: the click that took the
    /// focus away is not carried out.
    bool m_vetoed = false;
};
