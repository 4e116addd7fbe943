/*
 * Compares entries of the user's database with the shipped ones and writes back the ones the user
 * ticks. The restore unit supplies the candidates; the list shows one row for each, and a row's
 * number is also its index in the candidate list, which is how ticks and the two text panes find
 * their entry. Pressing the restore button gathers the ticked rows, asks about the changed ones,
 * and passes the rest of the work to the restore unit in one call. After a successful or stale
 * outcome the list is read again, which drops all ticks.
 */
#include "restoredialog.h"

#include "beldbutil.h"
#include "commandpage.h"
#include "person.h"
#include "shippedentryrestore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An entry as its page reads, without the page's styling.
QString pageText(const reference::Command& command) {
    QString text = reference::composeCommandPage(command).text;
    // Each carriage return becomes one line feed, so the pane breaks lines where the page does.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QPlainTextEdit* readOnlyText(const QString& objectName, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

RestoreDialog::RestoreDialog(store::Database& database, store::ShippedEntryRestore& restore,
                             QWidget* parent)
    : QDialog(parent), m_database(database), m_restore(restore) {
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(titleText());

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("RestoreList"));
    m_nothing = new QLabel(nothingText(), this);
    m_nothing->setObjectName(QStringLiteral("RestoreNothing"));
    m_userLabel = new QLabel(tr("現在の内容"), this);
    m_userText = readOnlyText(QStringLiteral("RestoreUserText"), this);
    m_shippedText = readOnlyText(QStringLiteral("RestoreShippedText"), this);
    m_restoreButton = new QPushButton(restoreCaption(), this);
    m_restoreButton->setObjectName(QStringLiteral("RestoreButton"));
    m_restoreButton->setDefault(true);
    m_closeButton = new QPushButton(closeCaption(), this);
    m_closeButton->setObjectName(QStringLiteral("RestoreCloseButton"));

    auto* userColumn = new QVBoxLayout;
    userColumn->addWidget(m_userLabel);
    userColumn->addWidget(m_userText);
    auto* shippedColumn = new QVBoxLayout;
    shippedColumn->addWidget(new QLabel(tr("参照データの内容"), this));
    shippedColumn->addWidget(m_shippedText);
    auto* sideBySide = new QHBoxLayout;
    sideBySide->addLayout(userColumn);
    sideBySide->addLayout(shippedColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_restoreButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_nothing);
    layout->addLayout(sideBySide, 2);
    layout->addLayout(buttons);
    resize(820, 560);

    // Connected before the first fill, but reload() blocks the list's signals, so it calls these
    // handlers itself. It must come last here because it uses the labels, panes and button created
    // above.
    connect(m_list, &QListWidget::currentRowChanged, this, &RestoreDialog::showCandidate);
    connect(m_list, &QListWidget::itemChanged, this, &RestoreDialog::updateButtons);
    connect(m_restoreButton, &QPushButton::clicked, this, &RestoreDialog::RestoreButton_Action);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    reload();
}

bool RestoreDialog::reload() {
    const std::optional<QList<reference::RestoreCandidate>> listed = m_restore.candidates();
    // A failed read leaves an empty list, just like a successful read with no candidates; `listed`
    // keeps the two apart below.
    m_candidates = listed.value_or(QList<reference::RestoreCandidate>());
    // Clearing the list and setting check states would otherwise run the slots while rows and
    // candidates don't yet match. The block lasts until the function returns, hence the direct
    // calls to showCandidate() and updateButtons().
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const reference::RestoreCandidate& candidate : std::as_const(m_candidates)) {
        const QString& label =
            candidate.kind == reference::RestoreCandidate::Kind::Missing
                ? missingEntry()
                : (candidate.userHasEarlierShipped ? earlierEntry() : changedEntry());
        auto* item = new QListWidgetItem(label.arg(candidate.name()), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Shown only after a successful read, so a database error is never presented as "nothing to
    // restore".
    m_nothing->setVisible(listed && m_candidates.isEmpty());
    if (!m_candidates.isEmpty())
        m_list->setCurrentRow(0);
    // With no rows the current row is -1, which empties both panes.
    showCandidate(m_list->currentRow());
    updateButtons();
    if (!listed) {
        BelDbUtil::DisplayDatabaseError(false, m_database);
        return false;
    }
    return true;
}

QList<reference::RestoreCandidate> RestoreDialog::chosen() const {
    QList<reference::RestoreCandidate> ticked;
    // Returns copies, so a later reload() can replace the candidates without affecting the
    // caller's list.
    for (int row = 0; row < m_list->count() && row < m_candidates.size(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            ticked << m_candidates.at(row);
    }
    return ticked;
}

void RestoreDialog::showCandidate(int row) {
    if (row < 0 || row >= m_candidates.size()) {
        m_userText->clear();
        m_shippedText->clear();
        return;
    }
    const reference::RestoreCandidate& candidate = m_candidates.at(row);
    // `user` is empty for an entry the database lacks, so it is dereferenced only when set.
    m_userText->setPlainText(candidate.user ? pageText(*candidate.user)
                                            : tr("（データベースにありません）"));
    m_shippedText->setPlainText(pageText(candidate.shipped));
}

void RestoreDialog::updateButtons() {
    m_restoreButton->setEnabled(!chosen().isEmpty());
}

void RestoreDialog::RestoreButton_Action() {
    // Reset first, so declining every question, a stale list or a failure all leave the count at
    // 0.
    m_restoredCount = 0;
    QList<reference::RestoreCandidate> confirmed;
    for (const reference::RestoreCandidate& candidate : chosen()) {
        // What the database holds of an entry is replaced only when the
        // user says so for that entry, by name.
        if (candidate.kind == reference::RestoreCandidate::Kind::Changed) {
            platform::ConfirmRequest request;
            request.message = replaceQuestion().arg(candidate.name());
            request.explanation = replaceExplanation();
            request.actionCaption = restoreCaption();
            request.cancelCaption = cancelCaption();
            // Declining skips this entry alone: with one missing and two changed entries ticked,
            // one refusal still leaves two to restore.
            if (platform::person().confirm(request) != platform::Answer::Action)
                continue;
        }
        confirmed << candidate;
    }
    if (confirmed.isEmpty())
        return;
    switch (m_restore.restore(confirmed)) {
    case store::ShippedEntryRestore::Outcome::Done:
        m_restoredCount = int(confirmed.size());
        // The list is current before the signal goes out, and the signal is sent even if this read
        // fails, since the entries are already written.
        reload();
        emit restored(m_restoredCount);
        break;
    case store::ShippedEntryRestore::Outcome::Stale:
        platform::person().message(staleText());
        reload();
        break;
    // No reload here: the rows and their ticks stay, so the same selection can be tried again.
    case store::ShippedEntryRestore::Outcome::Failed:
        // Everything was rolled back; the report tells why.
        BelDbUtil::DisplayDatabaseError(false, m_database);
        break;
    }
}
