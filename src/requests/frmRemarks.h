#pragma once

// The details of one exam request: STAT or routine, remarks, specimen and
// the department's own questions. The caller sets ExamID and DeptID and shows
// it modally; on Enter it fills the request-detail globals of modStart
// (RequestStat, RequestRemarks, ...) and closes, otherwise it sets
// modStart::RemarksCancelled.

#include "platform/ui/Forms.h"

#include <QMap>

class QLabel;
class QPushButton;

class frmRemarks : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRemarks(QWidget *parent = nullptr);

    /// The exam's code.
    QString ExamID;
    /// The two-letter department code; it decides the fields shown.
    QString DeptID;

    /// 1 is the specimen caption, which a caller may disable with cmdSpecimen.
    QMap<int, QLabel *> lblSpecimen;
    QPushButton *cmdSpecimen = nullptr;
};
