#include "components/ICDCodeSearch.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr ComponentMember kICDCodeSearchMembers[] = {
    {"ActiveConnection", InvokePropertyGet | InvokePropertySet},
    {"ValidateICDCode", InvokeMethod},
    {"ICDCode", InvokePropertyGet},
};

/// The component's dialog: the hospital's ICD-10 codes whose code or
/// description begins with the typed text; a double-click or OK settles on
/// the current one.
class frmICDCodeSearch : public ui::Form
{
public:
    frmICDCodeSearch(db::Connection &connection, const QString &kind) : m_connection(connection)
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

        ui::connect(txtSearch, &QLineEdit::returnPressed, this, [this] { search(); }, "frmICDCodeSearch.txtSearch");
        ui::connect(lstCodes, &QListWidget::itemDoubleClicked, this, [this] { settle(); }, "frmICDCodeSearch.lstCodes");
        ui::connect(cmdOK, &QPushButton::clicked, this, [this] { settle(); }, "frmICDCodeSearch.cmdOK");
        ui::connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); }, "frmICDCodeSearch.cmdCancel");
    }

    void search()
    {
        lstCodes->clear();
        const QString typed = txtSearch->text().trimmed();
        const db::Recordset rows = m_connection.query(
            QStringLiteral("SELECT Code, Description FROM BUILD_FILE..tbICDDiagMain "
                           "WHERE Code LIKE ? + '%' OR Description LIKE ? + '%' ORDER BY Code"),
            {typed, typed});
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QString code = rows.value(r, QStringLiteral("Code")).toString().trimmed();
            auto *item = new QListWidgetItem(code + QStringLiteral("  ") +
                                             rows.value(r, QStringLiteral("Description")).toString().trimmed());
            item->setData(Qt::UserRole, code);
            lstCodes->addItem(item);
        }
        if (lstCodes->count() > 0)
            lstCodes->setCurrentRow(0);
    }

    void settle()
    {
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
};
} // namespace

std::span<const ComponentMember> ICDCodeSearch::members() const
{
    return kICDCodeSearchMembers;
}

bool ICDCodeSearch::ValidateICDCode(const QString &text, const QString &kind)
{
    m_icdCode.clear();
    db::Connection *active = connection();
    if (!active)
        throw db::DbError(QStringLiteral("The ICD code search has no database connection."), QStringLiteral("ICDCodeSearch"));
    frmICDCodeSearch dialog(*active, kind);
    dialog.txtSearch->setText(text);
    dialog.search();
    if (ui::showModal(dialog) != QDialog::Accepted)
        return false;
    m_icdCode = dialog.code;
    return !m_icdCode.isEmpty();
}
