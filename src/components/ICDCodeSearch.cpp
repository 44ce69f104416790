/*
 * Finds diagnosis codes for a typed text and settles on one of them. ValidateICDCode builds the
 * dialog and fills its list before deciding whether to show it: a text equal to a listed code is
 * answered at once, otherwise the window opens and the user searches again or picks a row. The
 * filled list is what exactCode() and settle() work from, so search() has to run before either.
 * The chosen code is then kept in the component for ICDCode().
 */
#include "components/ICDCodeSearch.h"

#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>

namespace {
constexpr ComponentMember kICDCodeSearchMembers[] = {
    {"ActiveConnection", InvokePropertyGet | InvokePropertySet},
    {"ValidateICDCode", InvokeMethod},
    {"ICDCode", InvokePropertyGet},
    {"clsICD", InvokePropertyGet},
};

/// The component's dialog: the hospital's ICD-10 codes whose code or
/// description begins with the typed text; a double-click or OK settles on
/// the current one.
class frmICDCodeSearch : public ui::Form
{
public:
    // The options are copied, so the dialog keeps the ones it was opened with; the connection is
    // only referenced and must outlive the dialog.
    frmICDCodeSearch(db::Connection &connection, const QString &kind, const ICDSearchOptions &options)
        : m_connection(connection), m_options(options)
    {
        setObjectName(QStringLiteral("frmICDCodeSearch"));
        setWindowTitle(kind.trimmed().isEmpty() ? QStringLiteral("ICD Code Search")
                                                : QStringLiteral("ICD Code Search - ") + kind.trimmed());
        txtSearch = ui::make<QLineEdit>(this, "txtSearch");
        lstCodes = ui::make<QListWidget>(this, "lstCodes");
        lstCodes->setMinimumSize(520, 300);
        cmdOK = ui::make<QPushButton>(this, "cmdOK", "OK");
        cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "Cancel");
        using namespace ui::layout;
        Column { Fields { "Code or description", txtSearch }, lstCodes, Row { st, cmdOK, cmdCancel } }.attachTo(this);
        setCancelButton(cmdCancel);

        // The list is read again on Enter only; typing alone leaves the earlier rows in place.
        ui::connect(txtSearch, &QLineEdit::returnPressed, this, [this] { search(); }, "frmICDCodeSearch.txtSearch");
        ui::connect(lstCodes, &QListWidget::itemDoubleClicked, this, [this] { settle(); }, "frmICDCodeSearch.lstCodes");
        ui::connect(cmdOK, &QPushButton::clicked, this, [this] { settle(); }, "frmICDCodeSearch.cmdOK");
        ui::connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); }, "frmICDCodeSearch.cmdCancel");
    }

    void search()
    {
        // Cleared before the query, so a failed read leaves an empty list rather than the codes of
        // an earlier text.
        lstCodes->clear();
        const QString typed = db::likeText(txtSearch->text().trimmed());
        const db::Recordset rows = m_connection.query(
            QStringLiteral("SELECT Code, Description FROM BUILD_FILE..tbICDDiagMain "
                           "WHERE Code LIKE ? + '%' OR Description LIKE ? + '%' ORDER BY Code"),
            {typed, typed});
        // Keyed by code, the map holds one entry per code, and a repeated code keeps the
        // description read last. Its key order, not the query's, decides the order of the list.
        QMap<QString, QString> listed;
        for (int r = 0; r < rows.recordCount(); ++r)
            listed.insert(rows.value(r, 0).toString().trimmed(), rows.value(r, 1).toString().trimmed());
        if (m_options.isphilhealth) {
            // The insurer's own codes in force that the hospital's list lacks.
            const db::Recordset insured = m_connection.query(
                QStringLiteral("SELECT ICDCode, Description FROM Medicare..tbMed_MedicalCaseRates "
                               "WHERE Status = '1' AND (ICDCode LIKE ? + '%' OR Description LIKE ? + '%')"),
                {typed, typed});
            for (int r = 0; r < insured.recordCount(); ++r) {
                const QString code = insured.value(r, 0).toString().trimmed();
                // The keys are compared one by one because a QMap lookup heeds letter case. If the
                // hospital's row is "A09", an insurer's "a09" is skipped and the hospital's
                // description stays.
                bool known = false;
                for (auto it = listed.cbegin(); it != listed.cend() && !known; ++it)
                    known = it.key().compare(code, Qt::CaseInsensitive) == 0;
                if (!known)
                    listed.insert(code, insured.value(r, 1).toString().trimmed().toUpper());
            }
        }
        for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
            auto *item = new QListWidgetItem(it.key() + QStringLiteral("  ") + it.value());
            // The bare code travels with the row, so it never has to be cut out of the displayed
            // text.
            item->setData(Qt::UserRole, it.key());
            lstCodes->addItem(item);
        }
        // With the first row current, OK works without a click; an empty list leaves no current
        // row, which settle() checks for.
        if (lstCodes->count() > 0)
            lstCodes->setCurrentRow(0);
    }

    /// The listed code the typed text names exactly, in any letter case.
    QString exactCode() const
    {
        const QString typed = db::likeText(txtSearch->text().trimmed());
        // An empty text matches nothing, so it leads to the dialog. With "A09" listed, "a09"
        // returns "A09" as listed, while "A0" returns nothing unless it is a listed code itself.
        for (int i = 0; i < lstCodes->count() && !typed.isEmpty(); ++i) {
            const QString code = lstCodes->item(i)->data(Qt::UserRole).toString();
            if (code.compare(typed, Qt::CaseInsensitive) == 0)
                return code;
        }
        return {};
    }

    void settle()
    {
        // Without a current row the dialog stays open, so the user can search again or cancel.
        if (!lstCodes->currentItem()) {
            ui::MsgBox(QStringLiteral("Please choose an ICD code."), ui::vbInformation, QStringLiteral("Notification"));
            return;
        }
        code = lstCodes->currentItem()->data(Qt::UserRole).toString();
        accept();
    }

    QLineEdit *txtSearch = nullptr;
    QListWidget *lstCodes = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QString code;

private:
    db::Connection &m_connection;
    ICDSearchOptions m_options;
};
} // namespace

std::span<const ComponentMember> ICDCodeSearch::members() const
{
    return kICDCodeSearchMembers;
}

bool ICDCodeSearch::ValidateICDCode(const QString &text, const QString &kind)
{
    // Forgotten first, so that a missing connection, a failed query or a cancel cannot leave the
    // previous search's code in ICDCode().
    m_icdCode.clear();
    db::Connection *active = connection();
    if (!active)
        throw db::DbError(QStringLiteral("The ICD code search has no database connection."), QStringLiteral("ICDCodeSearch"));
    frmICDCodeSearch dialog(*active, kind, m_options);
    // search() reads the box, so the text goes in first; setting it does not trigger the Enter
    // handler, hence the explicit call.
    dialog.txtSearch->setText(text);
    dialog.search();
    m_icdCode = dialog.exactCode();
    if (!m_icdCode.isEmpty())
        return true;
    if (ui::showModal(dialog) != QDialog::Accepted)
        return false;
    m_icdCode = dialog.code;
    // An accepted row whose code is blank still answers false.
    return !m_icdCode.isEmpty();
}
