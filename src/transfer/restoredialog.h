#pragma once

#include "restorecandidates.h"

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace store {
class Database;
class ShippedEntryRestore;
} // namespace store

// 参照データから復元: the shipped entries the user's database lacks or holds
// changed, each with a check box; for a changed entry the user's version and
// the shipped one side by side. 復元 writes the ticked ones in one
// transaction; a changed entry is replaced only after a second question that
// names it. The dialog only reads and writes
// through the restore unit; who opens it and what is refreshed afterwards
// is the caller's.
class RestoreDialog : public QDialog {
    Q_OBJECT
public:
    static QString titleText() { return tr("参照データから復元"); }
    static QString restoreCaption() { return tr("復元"); }
    static QString closeCaption() { return tr("閉じる"); }
    static QString cancelCaption() { return tr("キャンセル"); }
    static QString missingEntry() { return tr("%1（削除済み）"); }
    static QString changedEntry() { return tr("%1（変更あり）"); }
    static QString earlierEntry() { return tr("%1（以前の版）"); }
    static QString nothingText() {
        return tr("復元できる項目はありません。すべて参照データのとおりです。");
    }
    static QString replaceQuestion() { return tr("「%1」を参照データの内容に戻しますか?"); }
    static QString replaceExplanation() { return tr("この項目に加えた変更は失われます。"); }
    static QString staleText() {
        return tr("復元する前に項目が変更されたため、何も復元していません。一覧を読み直しま"
                  "したので、もう一度選んでください。");
    }

    RestoreDialog(store::Database& database, store::ShippedEntryRestore& restore,
                  QWidget* parent = nullptr);

    // Lists the candidates again; false (after reporting the database's
    // error) when the user's database cannot be read.
    bool reload();
    const QList<reference::RestoreCandidate>& candidates() const { return m_candidates; }
    // The ticked candidates, in the list's order.
    QList<reference::RestoreCandidate> chosen() const;

    // The 復元 button.
    void RestoreButton_Action();
    // The number of entries the last 復元 wrote.
    int restoredCount() const { return m_restoredCount; }

signals:
    // Entries were written: the caller refreshes what shows them.
    void restored(int count);

private:
    void showCandidate(int row);
    void updateButtons();

    store::Database& m_database;
    store::ShippedEntryRestore& m_restore;
    QList<reference::RestoreCandidate> m_candidates;
    int m_restoredCount = 0;

    QListWidget* m_list = nullptr;
    QLabel* m_userLabel = nullptr;
    QPlainTextEdit* m_userText = nullptr;
    QPlainTextEdit* m_shippedText = nullptr;
    QLabel* m_nothing = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
