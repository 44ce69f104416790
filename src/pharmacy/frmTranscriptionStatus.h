#pragma once

// "Transcription Status": the patient's transcription lines with their
// status, and the revocation of a line the pharmacy has not processed.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QMap>

class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmTranscriptionStatus : public ui::Form
{
    Q_OBJECT

public:
    explicit frmTranscriptionStatus(QWidget *parent = nullptr);

    /// Set before showing: the admission whose lines are listed.
    QString IdNum;

    ui::FlexGrid *MSHFlexAssess = nullptr;
    /// 0 "&Revoke", 1 "&Close".
    QMap<int, QPushButton *> cmdOption;
    QLabel *lblMessage = nullptr;

    void Form_Load();
    void cmdOption_Click(int index);
    void MSHFlexAssess_DblClick();

private:
    void LoadList();
    void Revoke();
    /// The status of the line of item `code` under `assessment` as the
    /// list's procedure reads it now (on the revoke's own transaction).
    QString statusNow(const QString &code, const QString &assessment) const;

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_revoke = m_work.declareSave(QStringLiteral("frmTranscriptionStatus.Revoke"));
};
