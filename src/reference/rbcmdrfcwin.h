#pragma once

#include "anchorlayout.h"
#include "command.h"
#include "commandlookup.h"
#include "implicitinstance.h"
#include "menucommands.h"
#include "searchstatement.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QItemSelection;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRect;
class QScrollArea;
class QTextEdit;
class QToolButton;
class QTreeView;

namespace store {
class Database;
class ListQuery;
} // namespace store

namespace reference {
class CommandListModel;
class CommandLookup;
class EditSession;
class PageNavigation;
class PageZoom;
} // namespace reference

// The reference window: the command list down the left edge, the search row
// along the top, the command page (browse mode) or the editable reference
// fields (edit mode) in the large area at the right, and the editor buttons
// along the bottom. Every control is a private member that carries its name
// as its objectName, so that tests and tools find it by that name; handlers
// and helpers are named after the controls they serve.
class RbCmdRfcWin : public QMainWindow, public platform::MenuCommandTarget {
    Q_OBJECT
public:
    // The window's size at creation; all control places are given for it.
    static constexpr QSize kContentSize{619, 570};
    // The settings key under which the window's size and place last across
    // runs.
    static constexpr const char* kPlaceSettingsKey = "ReferenceWindow/geometry";
    // Up to how many commands the list is filled at once when the window
    // opens. A larger table shows this many first (more than any screen
    // holds, and read in a few milliseconds) and the rest follows.
    static constexpr int kListAtOnceUpTo = 5000;

    // The open window, or a new hidden one when none is open.
    static RbCmdRfcWin* instance();
    // The open window, if any, without creating one.
    static RbCmdRfcWin* existing();

    ~RbCmdRfcWin() override;

    // When true, closing the window quits the application.
    bool mCloseAndQuit = false;

    // The content area, whose coordinates the control places are given in.
    QWidget* content() const { return m_content; }
    // Resizes the window so that its content area gets this size.
    void resizeContent(const QSize& size);
    // The parts of the window that hold state of their own: the page's zoom,
    // its cross-references with the way back and forward, and edit mode.
    reference::PageZoom* pageZoom() const { return m_pageZoom; }
    reference::PageNavigation* pageNavigation() const { return m_pageNavigation; }
    reference::EditSession& editSession() const { return *m_editSession; }
    const platform::MenuHandlerTable& menuHandlers() const override { return m_menuHandlers; }

    // Shows the command with this CommandID: selected in the list, the
    // search emptied first when the list does not hold it. False when the
    // table has no such command.
    bool showCommandById(qint64 commandId);
    // Shows what a word brought from outside (the command line, a link, a
    // second start) names: one command shown, several listed with the first
    // selected, or none, said on the page. Unsaved edits are asked about
    // first; keeping them leaves the window as it was.
    reference::CommandLookup::Outcome showWord(const QString& word);

    // The list's rows: how many, the selected one (-1 for none) and
    // selecting one (-1 or an index past the end clears the selection).
    // Selecting raises CommandLB_Change whenever the selection actually
    // changes.
    int rowCount() const;
    int selectedRow() const;
    void selectRow(int row);
    QString rowText(int row) const;
    // Whether the rows of a typed search, or the rest of the list the
    // window opened with, are still to come. rowCount(), rowText() and
    // selectRow() wait for them.
    bool searchPending() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Keys of the search field and the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Window events.
    void Event_Open();
    void Event_Close();
    bool FileClose_Action();

    // Search and command list.
    void CommandLB_Open();
    void SearchBy_Change();
    void SearchOption_Change();
    void CommandSearchFor_TextChange();
    void BevelButton1_Action();
    void UpdateCommandList();

    // Command page.
    void CommandLB_Change();

    // Editor.
    void NewCmd_Action();
    void EditCmd_Action();
    void SaveCmd_Action();
    void DeleteCmd_Action();

    // Import: the Load button and the File menu's import and export.
    void PushButton1_Action();
    bool FileImport_Action();
    bool FileExport_Action();

private:
    RbCmdRfcWin();
    friend class platform::ImplicitInstance<RbCmdRfcWin>;

    void AddMenuHandlers();
    // Mode helpers.
    void ClearReferenceFields();
    void EditableReferenceFields(bool editable);
    // Open handlers of the controls that do more than take a caption.
    void PushButton1_Open();
    void CmdEF_Open();
    // Every caption in the user's language.
    void retranslate();
    // Paints the stripe of even rows; returns true when it painted the whole
    // cell (it never does: the list still draws text and selection).
    bool CommandLB_CellBackgroundPaint(QPainter* graphics, const QRect& cell, int row, int column);
    // Replaces the list's rows by the result's (taking them); no result
    // empties the list.
    void PopulateListBox(QTreeView* list, reference::CommandRows* result);
    // Writes the reference fields as a new command or over the one they
    // hold, and refills the list; the command's CommandID once written.
    std::optional<qint64> AddRecord();
    void DeleteRecord();
    bool ConfirmDelete(const QString& objectName);
    // What the search row's popups stand for.
    reference::SearchField searchField() const;
    reference::MatchMode matchMode() const;
    // Reads the list again when the database says its commands changed in
    // bulk (a reference update, a restore).
    void followDatabase();
    // Tells the other parts (the program windows) that this window changed
    // the commands; the list, refilled by the window itself, ignores it.
    void announceChange();

    void Layout();
    void CreateControls();
    void CreateControls0();
    void runOpenHandlers();
    void setUpKeyboard();
    bool searchFieldKey(QKeyEvent* key);
    bool listKey(QKeyEvent* key);
    void listSelectionChanged(const QItemSelection& deselected);
    // False, with the search settings put back, when the user keeps the
    // edits that a rebuild of the list would discard.
    bool acceptSearchChange();
    // Hands the rows of a typed search over now, when they are still to
    // come: for what reads or writes the list next.
    // Const: the list is the same list, only sooner.
    void settleTypedSearch() const;
    // The list the window opened with, now whole: the rest joins the first
    // rows, or replaces them when the table changed between the two reads.
    void takeRestOfList(std::optional<reference::CommandRows> rows);
    // Selects a row as selectRow() does, with the list as it is now.
    void selectListRow(int row);
    void rememberSearchSettings();
    // The window's size and place as the user left them in an earlier run.
    void restorePlace();
    // The window's minimum: the content's, but never more than the screen
    // the window is on has room for.
    void fitMinimumToScreen();
    // Lays the content out in the scroll area now, shown or not.
    void layOutScroll();
    void savePlace();
    template <class T>
    T* place(T* control, const char* name, const QRect& rect, platform::Anchors anchors,
             int pointSize = 0, bool bold = false);
    // The CommandID of a row, and the row of a CommandID (-1 for none).
    std::optional<qint64> commandIdAt(int row) const;
    int rowOfCommand(qint64 commandId) const;
    // The command as the reference fields and StatCommandNumber hold it (no
    // CommandID while a new command is entered), and putting one into them.
    reference::Command fieldsCommand() const;
    void setFieldsCommand(const reference::Command& command);
    // The database's store, if a database is open.
    store::Database* database() const;

    // The 28 controls, in creation order.
    QGroupBox* ReferenceGroupBox = nullptr;
    QLineEdit* NameEF = nullptr;
    QLineEdit* ClassifyEF = nullptr;
    QPlainTextEdit* AbstractEF = nullptr;
    QPlainTextEdit* StructureEF = nullptr;
    QPlainTextEdit* ExplanationEF = nullptr;
    QPlainTextEdit* ExsampleEF = nullptr;
    QCheckBox* Mrc3000CB = nullptr;
    QCheckBox* Mrc2000CB = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* StatCommandNumber = nullptr;
    QTreeView* CommandLB = nullptr;
    QPushButton* DeleteCmd = nullptr;
    QPushButton* SaveCmd = nullptr;
    QPushButton* NewCmd = nullptr;
    QComboBox* SearchOption = nullptr;
    QComboBox* SearchBy = nullptr;
    QLineEdit* CommandSearchFor = nullptr;
    QToolButton* BevelButton1 = nullptr;
    QLabel* StaticText6 = nullptr;
    QPushButton* EditCmd = nullptr;
    QLabel* StaticText7 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QTextEdit* CmdEF = nullptr;

    QWidget* m_content = nullptr;
    // Holds the content area: on a screen too small for the edit form the
    // window gets smaller than the content's minimum, and the form scrolls.
    QScrollArea* m_scroll = nullptr;
    platform::AnchorLayout* m_anchors = nullptr;
    platform::MenuHandlerTable m_menuHandlers;
    reference::CommandListModel* m_commandModel = nullptr;
    bool m_closed = false;
    bool m_shown = false;
    reference::PageZoom* m_pageZoom = nullptr;
    reference::PageNavigation* m_pageNavigation = nullptr;
    std::unique_ptr<reference::EditSession> m_editSession;
    // True while the list handles a key or a click: a selection made in the
    // list keeps the focus there.
    bool m_keyboardSelection = false;
    // Set while a key in the list runs, once the user chose to keep the
    // edits: the rest of that key is put back unasked.
    bool m_editsKept = false;
    bool m_revertingSelection = false;
    // The database whose bulk changes the list follows.
    QMetaObject::Connection m_databaseChanges;
    const store::Database* m_followed = nullptr;
    bool m_announcing = false;
    // The list's query for what is typed into the search text, away from
    // the window's thread; set when the text change at hand was typed.
    store::ListQuery* m_typedQuery = nullptr;
    bool m_searchTyped = false;
    // Set while the list is filled for the first time; then, while the rest
    // of a large table is read by the same query, the first rows listed.
    bool m_listOpening = false;
    std::optional<reference::CommandRows> m_firstRows;
    // The table's stamp taken before the rows being listed now were read
    // on this thread; none for rows read elsewhere.
    std::optional<std::array<qint64, 3>> m_listReadAt;
    // The same for the query running away from this thread: taken as it
    // starts, before it reads.
    std::optional<std::array<qint64, 3>> m_queryReadAt;
    // The search settings the list was last built with.
    int m_searchByIndex = 0;
    int m_searchOptionIndex = 0;
    QString m_searchText;
};
