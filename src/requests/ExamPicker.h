#pragma once

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

#include <functional>

struct PickerRules;
class OrderBatch;
class QLineEdit;
class QPushButton;

namespace ui {
class CheckListBox;
}

/// What the seven department catalogue pickers share: a sorted check list
/// of every active exam of the department, which the workspace fills when
/// it loads its exam lists, and the department box that holds the item of
/// the workspace's other-departments list the picker was opened for. The
/// items carry the description, the department code and the exam code at
/// fixed character places, so the list shows them in a fixed-pitch font,
/// where they line up as columns.
///
/// Ticking a line checks the exam for the patient (pending, processed
/// today, the cash-basis restriction where the hospital restricts per exam,
/// already ordered), asks the request details, prices it and adds it to the
/// batch of orders; unticking takes that order out again. "&Close" gives
/// the department's line back, unticked, to the other-departments list and
/// hides the picker, which keeps its ticks. The opener sets the patient, the
/// batch, the other-departments list and the count refresh before it shows
/// the picker.
///
/// A picker is loaded (hidden) as soon as the workspace fills its list and
/// stays loaded until the workspace unloads it; unloading discards its list.
class ExamPicker : public ui::Form
{
    Q_OBJECT

public:
    /// The patient the exams are checked and priced for.
    PatientInWork Patient;
    /// The batch a pick adds to.
    OrderBatch *Orders = nullptr;
    /// The workspace's list of other departments, whose line Close unticks.
    ui::CheckListBox *DepartmentList = nullptr;
    /// Refreshes the workspace's count of orders.
    std::function<void()> CountRequests;

    /// The department's two-letter code ("PT", "CT", ...).
    QString DepartmentCode() const;

    /// True when an order of the batch came from the picked line.
    bool IsPickedInOrders() const;
    /// Takes the picked line's order out of the batch.
    void RemovePickedOrder();
    /// A click on a line of the list: the pick.
    void List_Click();
    /// "&Close".
    void Exit_Click();

protected:
    ExamPicker(const QString &formName, const QString &caption, const QString &listName, const QString &boxName,
               QWidget *parent);

    ui::CheckListBox *m_list = nullptr;
    QLineEdit *m_departmentBox = nullptr;
    QPushButton *m_exit = nullptr;

private:
    /// Removes the current line and adds its text again: the sorted list
    /// puts it back at its place, unticked.
    void Untick();
    /// The price of the picked exam, as the orders keep it.
    QString Price(const QString &examCode);
    void refreshCount();

    const PickerRules *m_rules = nullptr;
    /// The line clicked last.
    QString m_picked;
};
