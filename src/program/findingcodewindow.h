#pragma once

#include "findingcodes.h"

#include <QWidget>

#include <functional>

class QTextBrowser;
class QUrl;

namespace reference {

// The page of one of the checker's codes, composed for a window: its
// title, what it means, the wrong and the right example in the program
// font, and the entries it concerns as links "tamsareferences:NAME".
QString composeFindingCodePage(const FindingCodePage& page);

// One window for the pages of the checker's codes: opening another code's
// page shows it in the same window. A link to an entry is handed to the
// opener given, which shows it in the reference window.
class FindingCodeWindow : public QWidget {
    Q_OBJECT
public:
    using EntryOpener = std::function<void(const QString& name)>;

    // Shows the code's page in the program's language in the window (made
    // when there is none) and brings it to the front. Nothing, and no
    // window, for a word that is no code.
    static FindingCodeWindow* showCode(const QString& code, EntryOpener openEntry);
    // The window, while it is open.
    static FindingCodeWindow* existing();

    QString code() const { return m_code; }
    QTextBrowser* page() const { return m_page; }
    // Follows a link of the page; false for one that names no entry.
    bool followLink(const QUrl& link);

private:
    explicit FindingCodeWindow(QWidget* parent = nullptr);
    bool showPage(const QString& code);

    QTextBrowser* m_page = nullptr;
    QString m_code;
    EntryOpener m_openEntry;
};

} // namespace reference
