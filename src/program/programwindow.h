#pragma once

#include "boundedfile.h"
#include "programcheck.h"
#include "programreference.h"
#include "programtext.h"
#include "programtextview.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace reference {

// A RoboBASIC program, read only, beside the reference window: the text in
// the page's colours, every word that names a reference entry a link to it
// (its summary on hover), and the checker's findings below the text. The
// view follows the file as the user's editor saves it.
class ProgramWindow : public QMainWindow {
    Q_OBJECT
public:
    // Shows the entry with this CommandID in the reference window; false
    // when there is none.
    using EntryShower = std::function<bool(qint64 commandId)>;

    ProgramWindow(std::shared_ptr<const ProgramReference> reference, EntryShower showEntry,
                  QWidget* parent = nullptr);

    // Reads the file, in the encoding its bytes say or the one named. False,
    // told to the person, when it cannot be read or no encoding reads it;
    // the window then keeps what it showed.
    // With `failure`, what would have been told is put there instead (empty
    // when the person chose not to open a large file).
    bool openFile(const QString& path, std::optional<ProgramEncoding> encoding = std::nullopt,
                  QString* failure = nullptr);
    // Reads the file again in the encoding shown, keeping the place in it.
    // No box: a file the editor is still writing is read at its next
    // change; meanwhile the window says why it was not read. False when it
    // could not be read. ファイル ▸ 再読み込み (F5) does the same and tells
    // the person when it fails.
    bool reload();
    // Says what became of the file (gone, not readable); hidden when empty.
    QLabel* fileNotice() const { return m_fileNotice; }

    // Links, colours and findings by this reference from now on: the
    // reference changed while the window was open (entries added, deleted,
    // restored under new CommandIDs).
    void setReference(std::shared_ptr<const ProgramReference> reference);
    const ProgramReference& programReference() const { return *m_reference; }

    QString filePath() const { return m_path; }
    ProgramEncoding encoding() const { return m_encoding; }

    ProgramTextView* textView() const { return m_text; }
    QTreeWidget* findingsView() const { return m_findingsView; }
    QLabel* findingsCount() const { return m_count; }
    QMenu* encodingMenu() const { return m_encodingMenu; }
    const QVector<ProgramFinding>& findings() const { return m_findings; }
    // Whether the check of the text on show is still running (off the
    // window's thread): the text shows at once, its findings follow.
    bool checking() const { return m_checking; }

    // A word of the text that leads to a reference entry.
    struct Link {
        int start = 0; // in the document
        int length = 0;
        qint64 commandId = 0;
    };
    // The link at (or just after) this document position.
    std::optional<Link> linkAt(int position) const;
    // The link drawn under this point of the text's viewport.
    std::optional<Link> linkAtPoint(const QPoint& viewportPoint) const;
    // Shows the link's entry and brings the reference window forward.
    bool followLink(const Link& link);

    // Puts the cursor on the finding's line and column, in view.
    void goToFinding(int index);
    // The entry a finding's reference column leads to, if any.
    std::optional<qint64> findingEntry(int index) const;

    // Opens the page of the finding's code (a click in the コード column).
    bool openCodePage(int index);
    // Puts the comment that silences the finding on the clipboard, to be
    // pasted before its line: the window reads the file and never writes
    // it. Says in the status bar where the comment goes.
    bool copyDisableComment(int index);

    // The findings view's columns.
    enum FindingColumn { PlaceColumn, MessageColumn, EntryColumn, CodeColumn };

signals:
    // The text was read again after the file changed.
    void reloaded();
    // The findings of the text on show are listed.
    void checked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    bool load(const QString& path, std::optional<ProgramEncoding> encoding, bool tellPerson,
              QString* failure);
    bool reloadKeepingPlace(bool tellPerson);
    void watch();
    void changeSettled();
    void showFileNotice(const QString& text);
    // The file's bytes, read aside; nothing when the person, asked about a
    // large file, chose not to open it.
    std::optional<FileRead> readProgramFile(const QString& path, bool tellPerson);
    static QString readFault(const FileRead& read, qint64 limit);
    void showProgram(const DecodedProgram& program);
    void startCheck(const QString& text);
    void showFindings();
    void updateTitle();
    void fileChanged(const QString& path);
    void findingClicked(QTreeWidgetItem* item, int column);
    void findingMenu(const QPoint& position);

    std::shared_ptr<const ProgramReference> m_reference;
    EntryShower m_showEntry;
    ProgramTextView* m_text = nullptr;
    QTreeWidget* m_findingsView = nullptr;
    QLabel* m_count = nullptr;
    QMenu* m_encodingMenu = nullptr;
    QFileSystemWatcher m_watcher;
    QString m_path;
    ProgramEncoding m_encoding = ProgramEncoding::Utf8;
    // Named by the person: kept when the file is read again.
    bool m_encodingForced = false;
    bool m_clean = true;
    QVector<ProgramFinding> m_findings;
    bool m_checking = false;
    // Counts the checks started: a check's findings are shown only while
    // its text is.
    quint64 m_checkGeneration = 0;
    std::optional<Link> m_pressed;
    QTimer m_changeTimer;
    QTimer m_goneTimer;
    QLabel* m_fileNotice = nullptr;
    bool m_gone = false;
    bool m_fileSignalled = false;
    QDateTime m_lastModified;
    qint64 m_size = -1;
    bool m_loading = false;
    bool m_reloadPending = false;
    // A file larger than a program should be, opened because the person
    // said so: read again without asking.
    QString m_largeAllowedPath;
};

} // namespace reference
