// Driving the window from the keyboard: the search field takes the typing
// from the start and on Ctrl+F, the arrows lead from it into the list and
// back, and a selection made with the keys leaves the focus in the list so
// that it can be walked row by row while the page follows.
#include "rbcmdrfcwin.h"

#include "editsession.h"
#include "referencefields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QTreeView>

void RbCmdRfcWin::setUpKeyboard() {
    // Reading only, but reachable with Tab and scrolled with the keys, with
    // a caret that shows where the focus is.
    CmdEF->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // Left to right and top to bottom: the search row, the list, the page
    // (or the reference fields in its place while editing), the buttons.
    const QList<QWidget*> order{SearchBy,    SearchOption,  CommandSearchFor, CommandLB, CmdEF,
                                NameEF,      ClassifyEF,    Mrc3000CB,        Mrc2000CB, AbstractEF,
                                StructureEF, ExplanationEF, ExsampleEF,       NewCmd,    EditCmd,
                                PushButton1, DeleteCmd,     SaveCmd};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setObjectName(QStringLiteral("FindShortcut"));
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        CommandSearchFor->setFocus(Qt::ShortcutFocusReason);
        CommandSearchFor->selectAll();
    });

    // The long fields take Tab as every field does, so the keyboard can
    // leave them; Ctrl+Tab types a tab.
    for (QPlainTextEdit* field : {StructureEF, ExplanationEF, ExsampleEF})
        reference::tabMovesOn(field);

    // Escape gives up editing: with changes, after the question before they
    // are thrown away; then the command shows as it is stored. In the search
    // field it empties the search, as it always has.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("EscapeShortcut"));
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (CommandSearchFor->hasFocus()) {
            BevelButton1_Action();
            return;
        }
        if (m_editSession->editing() && m_editSession->askToDiscardEdits())
            CommandLB_Change();
    });

    CommandSearchFor->installEventFilter(this);
    CommandLB->installEventFilter(this);
    CommandLB->viewport()->installEventFilter(this);

    // The first thing typed is a search.
    CommandSearchFor->setFocus(Qt::OtherFocusReason);
}

bool RbCmdRfcWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CommandLB->viewport()) {
        // A row clicked is chosen in the list as a row reached with the keys
        // is: the focus stays in the list. The click is handed on from here,
        // so the mark is taken off again as soon as the list has handled it,
        // whatever question it asked meanwhile.
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            !m_keyboardSelection) {
            m_keyboardSelection = true;
            QCoreApplication::sendEvent(watched, event);
            m_keyboardSelection = false;
            m_editsKept = false;
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == CommandSearchFor)
            return searchFieldKey(key);
        if (watched == CommandLB)
            return listKey(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool RbCmdRfcWin::searchFieldKey(QKeyEvent* key) {
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
        key->accept();
        BevelButton1_Action();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key->accept();
        // Into the list of what was typed, not of a keystroke before.
        settleTypedSearch();
        CommandLB->setFocus(Qt::OtherFocusReason);
        if (selectedRow() < 0 && rowCount() > 0) {
            m_keyboardSelection = true;
            selectRow(0);
            m_keyboardSelection = false;
            m_editsKept = false;
        }
        return true;
    default:
        return false;
    }
}

bool RbCmdRfcWin::listKey(QKeyEvent* key) {
    // End, Page Down and the first letters of a name move through the
    // whole list, not only the rows listed so far.
    settleTypedSearch();
    const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        key->accept();
        if (CmdEF->isVisibleTo(this))
            CmdEF->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (plain && key->key() == Qt::Key_Up && selectedRow() == 0) {
        key->accept();
        CommandSearchFor->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The list's own handling of the key (arrows, pages, Home and End, the
    // first letters of a name), marked as the keyboard's, so that the
    // selection handler leaves the focus where it is.
    m_keyboardSelection = true;
    if (plain && key->key() == Qt::Key_Down && selectedRow() < 0 && rowCount() > 0) {
        // With nothing selected the list's current row may still be the
        // first one, and Down would skip it.
        key->accept();
        selectRow(0);
    } else {
        static_cast<QObject*>(CommandLB)->event(key);
    }
    m_keyboardSelection = false;
    m_editsKept = false;
    // A key the list did not take goes on to the window, as it would have.
    return true;
}
