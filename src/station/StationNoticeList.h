#pragma once

// What the station's lists behind the patient list's notification buttons
// share: the rows one station procedure answers for the station in use, read
// when the list loads, in a grid with a Close button. Each list names its
// procedure and caption; the work done from a list (acknowledging,
// printing, discharging) belongs to that list.

#include "platform/ui/Forms.h"

#include <QVariantList>

#include <functional>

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

    ui::FlexGrid *grdList = nullptr;
    QLabel *lblCount = nullptr;
    QPushButton *cmdClose = nullptr;

    /// Re-reads the rows; answers how many there are.
    int LoadList();

protected:
    void setProcedure(const QString &procedure, std::function<QVariantList()> arguments);
    /// The list closes itself, after telling the nurse, when it finds
    /// nothing left to do.
    void setClosesWhenEmpty(const QString &message) { m_emptyMessage = message; }
    /// A list whose title is longer than it is wide widens to show it whole.
    void changeEvent(QEvent *event) override;

private:
    void Form_Load();

    QString m_procedure;
    std::function<QVariantList()> m_arguments;
    QString m_emptyMessage;
};
