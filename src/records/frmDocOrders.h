#pragma once

// "Doc Orders": the doctors' orders of the station in use that no nurse has
// answered yet. A double-click opens "Doc Orders Compliance" for the order,
// with its patient, where the nurse writes the compliance note.

#include "platform/ui/Forms.h"

#include <QVector>

class QLineEdit;

namespace ui {
class FlexGrid;
}

class frmDocOrders : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDocOrders(QWidget *parent = nullptr);

    /// One order of the list, as it came from the database.
    struct DoctorOrder
    {
        QString AdmNum, HospNum, PatientName, DocOrder, Room, Doctor, TransNum, NurseID;
    };

    /// The orders: admission, hospital number, patient, order, room,
    /// doctor, transaction number and (hidden) nurse in columns 1 to 8.
    ui::FlexGrid *MSHOrderList = nullptr;
    /// The transaction number of the order last clicked.
    QLineEdit *Text1 = nullptr;

    void Form_Load();
    void MSHOrderList_Click();
    void MSHOrderList_DblClick();

    /// The order of the list's current row, as kept when the list loaded;
    /// empty values while the list has none.
    DoctorOrder ReadSelectedOrder();

private:
    void LoadDoctorOrders();

    QVector<DoctorOrder> m_orders;
    DoctorOrder m_selected;
};
