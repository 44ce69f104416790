#pragma once

#include "platform/ui/Forms.h"

#include <optional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;

namespace ui {
class FlexGrid;
}

/// The picker of credit-memo remarks ("List of CM Remarks"): a double-click
/// or Enter on a row picks its remark and closes the picker; a click on the
/// legend image closes it without a choice.
class frmCMRemarks : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCMRemarks(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLabel *imgLegend = nullptr;
    ui::FlexGrid *mshFlexCMRemarks = nullptr;
    /// "Important Message": how a remark is chosen.
    QGroupBox *fraMessage = nullptr;
    QLabel *lblMessage = nullptr;

    /// A remark and its code that a caller may keep with the picker; the
    /// picker itself neither reads nor changes them. Empty when the form is
    /// made.
    QString CMRemarks;
    QString CMRemarksID;

    /// Shows the list once: the remark picked, or none when it was closed
    /// without a choice.
    static std::optional<QString> ask();

    /// The reason box of a validation after a remark was chosen: a remark
    /// it holds already is not added again (an empty one counts as held);
    /// otherwise it follows what was typed after ", ".
    static QString MergedReason(const QString &reason, const QString &chosen);
    /// Opens the list over a validation dialog and merges the remark chosen
    /// into its reason box.
    static void PickInto(QPlainTextEdit &reasonBox);

    void Form_Load();
    void mshFlexCMRemarks_DblClick();
    void mshFlexCMRemarks_KeyPress(int &keyAscii);
    void imgLegend_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickCurrentRow();

    std::optional<QString> m_picked;
};
