#include "rbcmdrfcwin.h"

#include "commandlistdelegate.h"
#include "commandlistmodel.h"
#include "commandprint.h"
#include "commandstore.h"
#include "database.h"
#include "editsession.h"
#include "emptylistnote.h"
#include "layoutfont.h"
#include "listquery.h"
#include "menubar1.h"
#include "onelinetextedit.h"
#include "pagecopymenu.h"
#include "pagefind.h"
#include "pagenavigation.h"
#include "pagezoom.h"
#include "person.h"
#include "rbdb.h"
#include "referencefields.h"
#include "searchstatement.h"
#include "windowfit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

using platform::Anchors;

constexpr Anchors kNone{};
constexpr Anchors kLeft{true, false, false, false};
constexpr Anchors kRight{false, false, true, false};
constexpr Anchors kBottom{false, false, false, true};
constexpr Anchors kLeftRight{true, false, true, false};
constexpr Anchors kLeftBottom{true, false, false, true};
constexpr Anchors kRightBottom{false, false, true, true};
constexpr Anchors kLeftTopBottom{true, true, false, true};
constexpr Anchors kLeftRightBottom{true, false, true, true};
constexpr Anchors kAll{true, true, true, true};

const QColor kWindowBackground(0xE8, 0xE8, 0xE8);

void setColours(QWidget* field, const QColor& text, const QColor& background) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, background);
    field->setPalette(palette);
}

QPlainTextEdit* multiLineField(QWidget* parent, bool scrollBar, bool tabTypesTab) {
    // Without a scroll bar the field is one line high and shows the first.
    QPlainTextEdit* field =
        scrollBar ? new QPlainTextEdit(parent) : new platform::OneLineTextEdit(parent);
    field->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A field one line high shows its first line whole: wrapped, a narrow
    // window would show the top of a second line under it.
    if (!scrollBar)
        field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setTabChangesFocus(!tabTypesTab);
    field->setReadOnly(true);
    setColours(field, Qt::black, Qt::white);
    return field;
}

QLineEdit* singleLineField(QWidget* parent, bool readOnly) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(readOnly);
    // QLineEdit cuts its text at 32,767 characters unless told otherwise: a
    // longer name or a pasted search text would be shortened without a word.
    field->setMaxLength(std::numeric_limits<int>::max());
    setColours(field, Qt::black, Qt::white);
    return field;
}

QLabel* label(QWidget* parent, Qt::Alignment alignment, const QString& text = {}) {
    auto* result = new QLabel(text, parent);
    result->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    result->setPalette(palette);
    return result;
}

QPushButton* pushButton(QWidget* parent, const QString& caption, bool enabled) {
    auto* button = new QPushButton(caption, parent);
    // Neither Return nor Escape presses any of the window's buttons.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setEnabled(enabled);
    return button;
}

// Two lines of a multi-line field's text, with its frame and margins.
int twoLinesHigh(const QPlainTextEdit* field) {
    const QMargins margins = field->contentsMargins();
    return 2 * field->fontMetrics().lineSpacing() + 2 * int(field->document()->documentMargin()) +
           margins.top() + margins.bottom();
}

// The smallest content area at which the edit form still works: the
// explanation, the one field whose height follows the window's, keeps two
// lines (below that the example and its label would slide over it), and the
// name, the narrowest field that follows the width, keeps room for a dozen
// characters of its bold type. Never below the window's documented minimum
// of 500 x 400, never above its size at creation, where every control has
// its drawn place.
QSize editFormMinimum(const platform::AnchorLayout& anchors, QPlainTextEdit* explanation,
                      QLineEdit* name, const QSize& creation) {
    const int explanationHeight = anchors.baseGeometry(explanation).height();
    const int nameWidth = anchors.baseGeometry(name).width();
    const QMargins nameMargins = name->contentsMargins();
    const int usableName =
        12 * name->fontMetrics().averageCharWidth() + nameMargins.left() + nameMargins.right() +
        2 * name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, name);
    const int height = creation.height() - explanationHeight + twoLinesHigh(explanation);
    const int width = creation.width() - nameWidth + usableName;
    return {std::clamp(width, 500, creation.width()), std::clamp(height, 400, creation.height())};
}

// Brings a window that has not been shown yet onto the screens: no larger
// than the screen it opens on and, when `placed`, moved back onto one if it
// lies off them. An unplaced window keeps the platform's default position.
void fitOnScreen(QWidget* window, bool placed) {
    // The limits a changed minimum gives the window hold from here on.
    if (QLayout* layout = window->layout())
        layout->activate();
    QVector<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    }
    const QRect frame = window->frameGeometry();
    const QSize decoration = frame.size() - window->size();
    const QRect fitted =
        reference::fitOnScreens(frame, window->minimumSize() + decoration, screens);
    if (fitted.size() != frame.size())
        window->resize(fitted.size() - decoration);
    if (placed && fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
}

} // namespace

RbCmdRfcWin* RbCmdRfcWin::instance() {
    return platform::ImplicitInstance<RbCmdRfcWin>::get();
}

RbCmdRfcWin* RbCmdRfcWin::existing() {
    return platform::ImplicitInstance<RbCmdRfcWin>::existing();
}

RbCmdRfcWin::RbCmdRfcWin() : QMainWindow(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // The documented minimum would let the edit form's fields shrink to
    // nothing and slide over each other.
    m_content->setMinimumSize(
        editFormMinimum(*m_anchors, ExplanationEF, NameEF, m_content->size()));
    fitMinimumToScreen();
    reference::addEmptyListNote(CommandLB, tr("該当するコマンドはありません"));
    AddMenuHandlers();
    // Before the first page is composed, so that it comes at the zoom the
    // user left it at.
    m_pageZoom = new reference::PageZoom(this, CmdEF);
    m_editSession = std::make_unique<reference::EditSession>([this] { return fieldsCommand(); });
    m_typedQuery = new store::ListQuery(this);
    connect(m_typedQuery, &store::ListQuery::listed, this,
            [this](std::optional<reference::CommandRows> rows) {
                if (m_firstRows) {
                    takeRestOfList(std::move(rows));
                    return;
                }
                // A failed query leaves the list as it is, as a rebuild's.
                if (rows) {
                    m_listReadAt = m_queryReadAt;
                    PopulateListBox(CommandLB, &*rows);
                }
            });
    m_pageNavigation = new reference::PageNavigation(
        this, CmdEF, CommandLB,
        [this] {
            // Every command, whatever the search lists: a link may lead to
            // one the list hides.
            store::Database* db = database();
            return db ? store::CommandStore(*db).list(reference::allCommandsStatement())
                      : std::nullopt;
        },
        [this](qint64 commandId) { return showCommandById(commandId); });
    m_pageNavigation->setTableStamper([this] {
        store::Database* db = database();
        return db ? db->contentStamp() : std::nullopt;
    });
    new reference::PageCopyMenu(CmdEF, [this]() -> std::optional<reference::Command> {
        // The page's command as stored, read afresh: the fields may hold
        // edits, and the stored text is what is copied.
        store::Database* db = database();
        const std::optional<qint64> shown = fieldsCommand().commandId;
        if (!db || !shown || m_editSession->editing())
            return std::nullopt;
        store::CommandStore::Found found = store::CommandStore(*db).find(*shown);
        if (found.outcome != store::CommandStore::Outcome::Done)
            return std::nullopt;
        return std::move(found.command);
    });
    m_menuHandlers.add(QStringLiteral("EditFindInPage"),
                       [find = new reference::PageFind(this, CmdEF)] {
                           find->open();
                           return true;
                       });
    runOpenHandlers();
    setUpKeyboard();
    rememberSearchSettings();
    restorePlace();
    // Quitting from the menu ends the program without closing the window,
    // so the menu asks here about edits not yet saved.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &RbCmdRfcWin::savePlace);
    MenuBar1::instance()->setQuitGuard([this] { return m_editSession->askToDiscardEdits(); });
}

RbCmdRfcWin::~RbCmdRfcWin() {
    platform::ImplicitInstance<RbCmdRfcWin>::release(this);
    if (MenuBar1* bar = MenuBar1::existing())
        bar->setQuitGuard(nullptr);
    // The menu bar is shared with the application and outlives the window.
    if (QMenuBar* bar = MenuBar1::existing(); bar && bar->parentWidget() == this) {
        bar->setParent(nullptr);
    }
}

void RbCmdRfcWin::Layout() {
    MenuBar1* bar = MenuBar1::instance();
    setMenuBar(bar);
    // A bar handed back by an earlier window was hidden when it left it.
    bar->setVisible(true);
    setWindowTitle(QStringLiteral("ROBOBASIC_COMMAND"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("RbCmdRfcWinScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The controls take the focus, not the area around them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("RbCmdRfcWinContent"));
    m_content->setMinimumSize(500, 400);
    m_content->setMaximumSize(32000, 32000);
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, kWindowBackground);
    m_content->setPalette(palette);
    m_content->resize(kContentSize);
    m_anchors = new platform::AnchorLayout(m_content, kContentSize);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_scroll->viewport()->setPalette(palette);
    m_scroll->setWidget(m_content);
    m_scroll->setMinimumSize(m_content->minimumSize());
    setCentralWidget(m_scroll);
    resizeContent(kContentSize);
}

void RbCmdRfcWin::resizeContent(const QSize& size) {
    // The window's limits follow the content's (up to 32000 x 32000)
    // plus whatever the menu bar takes inside the window.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    layout()->activate();
    int barHeight = 0;
    if (auto* bar = qobject_cast<QMenuBar*>(menuWidget()); bar && !bar->isNativeMenuBar())
        barHeight = bar->sizeHint().height();
    // The main window's layout passes the content's minimum on to the
    // window but not its maximum, which the window gets here.
    setMaximumSize(m_content->maximumSize() + QSize(0, barHeight));
    resize(size.width(), size.height() + barHeight);
    // A hidden window lays out its children only when shown; place them now
    // so the controls have their places from the start.
    layout()->invalidate();
    layout()->activate();
    layOutScroll();
    m_anchors->relayout();
}

void RbCmdRfcWin::layOutScroll() {
    // The scroll area sizes the content in its resize event, which a hidden
    // window gets only when shown: the content takes the area's size now,
    // never less than its minimum, and the area looks again once shown.
    if (!m_scroll->isVisible())
        m_content->resize(m_scroll->size().expandedTo(m_content->minimumSize()));
}

void RbCmdRfcWin::fitMinimumToScreen() {
    QSize minimum = m_content->minimumSize();
    if (const QScreen* shown = screen()) {
        // What the screen leaves for the content: its available area less
        // the window's frame (known once shown) and the menu bar.
        int barHeight = 0;
        if (auto* bar = qobject_cast<QMenuBar*>(menuWidget()); bar && !bar->isNativeMenuBar())
            barHeight = bar->sizeHint().height();
        const QSize decoration = isVisible() ? frameGeometry().size() - size() : QSize();
        const QSize room = shown->availableGeometry().size() - decoration - QSize(0, barHeight);
        const QSize bounded = room.expandedTo(QSize(1, 1));
        // Where one side must scroll, its scroll bar takes room from the
        // other, which gets it back while the screen has it.
        const int bar =
            m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        if (minimum.height() > bounded.height())
            minimum.rwidth() += bar;
        if (minimum.width() > bounded.width())
            minimum.rheight() += bar;
        minimum = minimum.boundedTo(bounded);
    }
    if (m_scroll->minimumSize() == minimum)
        return;
    m_scroll->setMinimumSize(minimum);
    if (QLayout* windowLayout = layout())
        windowLayout->activate();
}

template <class T>
T* RbCmdRfcWin::place(T* control, const char* name, const QRect& rect, Anchors anchors,
                      int pointSize, bool bold) {
    control->setObjectName(QLatin1String(name));
    control->setFont(platform::layoutFont(control->font(), pointSize, bold));
    m_anchors->add(control, rect, anchors);
    return control;
}

void RbCmdRfcWin::CreateControls() {
    CreateControls0();
}

void RbCmdRfcWin::CreateControls0() {
    QWidget* window = m_content;

    ReferenceGroupBox =
        place(new QGroupBox(window), "ReferenceGroupBox", {172, 42, 439, 477}, kAll);
    ReferenceGroupBox->setTitle(QString());
    QWidget* group = ReferenceGroupBox;

    NameEF =
        place(singleLineField(group, true), "NameEF", {260, 54, 210, 22}, kLeftRight, 14, true);
    ClassifyEF =
        place(singleLineField(group, true), "ClassifyEF", {260, 82, 210, 22}, kLeftRight, 12, true);
    AbstractEF = place(multiLineField(group, false, false), "AbstractEF", {260, 111, 340, 22},
                       kLeftRight, 12, true);
    StructureEF = place(multiLineField(group, true, true), "StructureEF", {180, 155, 420, 70},
                        kLeftRight, 10);
    ExplanationEF =
        place(multiLineField(group, true, true), "ExplanationEF", {180, 248, 420, 120}, kAll, 10);
    ExsampleEF = place(multiLineField(group, true, true), "ExsampleEF", {180, 395, 420, 110},
                       kLeftRightBottom, 11);
    // Code is edited in the fixed-width type the page shows it in, so that
    // the columns of an example's comments stay aligned while it is edited.
    for (QPlainTextEdit* code : {StructureEF, ExsampleEF}) {
        QFont font = code->font();
        font.setFamilies(platform::codeFontFamilies());
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        code->setFont(font);
    }
    Mrc3000CB = place(new QCheckBox(group), "Mrc3000CB", {480, 55, 120, 20}, kRight, 11);
    Mrc3000CB->setChecked(true);
    Mrc2000CB = place(new QCheckBox(group), "Mrc2000CB", {480, 82, 120, 20}, kRight, 11);
    Mrc2000CB->setChecked(true);
    StaticText1 = place(label(group, Qt::AlignRight), "StaticText1", {180, 58, 75, 20}, kLeft, 11);
    StaticText2 = place(label(group, Qt::AlignLeft), "StaticText2", {186, 139, 75, 20}, kLeft, 11);
    StaticText3 = place(label(group, Qt::AlignLeft), "StaticText3", {186, 231, 89, 20}, kLeft, 11);
    StaticText4 =
        place(label(group, Qt::AlignLeft), "StaticText4", {186, 375, 89, 20}, kLeftBottom, 11);
    StaticText5 = place(label(window, Qt::AlignRight, tr("Number: ")), "StaticText5",
                        {186, -58, 75, 20}, kLeft, 11);
    StatCommandNumber = place(label(window, Qt::AlignLeft), "StatCommandNumber",
                              {265, -58, 208, 20}, kLeftRight, 11);

    m_commandModel = new reference::CommandListModel(this);
    CommandLB = place(new QTreeView(window), "CommandLB", {0, 0, 160, 524}, kLeftTopBottom, 12);
    CommandLB->setModel(m_commandModel);
    CommandLB->setItemDelegate(new reference::CommandListDelegate(
        [this](QPainter* graphics, const QRect& cell, int row, int column) {
            return CommandLB_CellBackgroundPaint(graphics, cell, row, column);
        },
        CommandLB));
    CommandLB->setRootIsDecorated(false);
    CommandLB->setItemsExpandable(false);
    CommandLB->setUniformRowHeights(true);
    CommandLB->setSelectionMode(QAbstractItemView::SingleSelection);
    CommandLB->setSelectionBehavior(QAbstractItemView::SelectRows);
    CommandLB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CommandLB->setDragEnabled(false);
    CommandLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommandLB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CommandLB->setAttribute(Qt::WA_MacShowFocusRect, false);
    CommandLB->header()->setSectionResizeMode(QHeaderView::Stretch);
    CommandLB->header()->setSectionsMovable(false);
    CommandLB->header()->setStretchLastSection(true);
    // Unsorted until the user clicks the heading: rows come as the database
    // returns them.
    CommandLB->header()->setSortIndicator(-1, Qt::AscendingOrder);
    CommandLB->setSortingEnabled(true);
    // After a sort the selected row is wherever the sort put it: keep it in
    // view. The list sorts on the same signal, connected before this.
    connect(CommandLB->header(), &QHeaderView::sortIndicatorChanged, this, [this] {
        const QModelIndexList rows = CommandLB->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            CommandLB->scrollTo(rows.first());
    });
    connect(CommandLB->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection&, const QItemSelection& deselected) {
                listSelectionChanged(deselected);
            });

    DeleteCmd = place(pushButton(window, tr("削除"), false), "DeleteCmd", {440, 536, 74, 20},
                      kRightBottom, 12);
    connect(DeleteCmd, &QPushButton::clicked, this, [this] {
        settleTypedSearch();
        DeleteCmd_Action();
    });
    SaveCmd = place(pushButton(window, tr("保存"), false), "SaveCmd", {526, 536, 74, 20},
                    kRightBottom, 12);
    connect(SaveCmd, &QPushButton::clicked, this, [this] {
        settleTypedSearch();
        SaveCmd_Action();
    });
    NewCmd = place(pushButton(window, tr("新規"), true), "NewCmd", {20, 536, 69, 20}, kBottom, 12);
    connect(NewCmd, &QPushButton::clicked, this, [this] {
        settleTypedSearch();
        NewCmd_Action();
    });

    SearchOption = place(new QComboBox(window), "SearchOption", {287, 10, 106, 20}, kNone, 11);
    // Each item shows in the user's language and carries the item the search
    // statement is built from.
    for (const QString& item : reference::matchModeItems())
        SearchOption->addItem(
            reference::searchItemCaption(item),
            int(reference::matchModeOf(item).value_or(reference::MatchMode::Contains)));
    SearchOption->setCurrentIndex(0);
    connect(SearchOption, &QComboBox::currentIndexChanged, this, [this] { SearchOption_Change(); });
    SearchBy = place(new QComboBox(window), "SearchBy", {172, 10, 103, 20}, kNone, 11);
    for (const QString& item : reference::searchFieldItems())
        SearchBy->addItem(
            reference::searchItemCaption(item),
            int(reference::searchFieldOf(item).value_or(reference::SearchField::All)));
    SearchBy->setCurrentIndex(0);
    connect(SearchBy, &QComboBox::currentIndexChanged, this, [this] { SearchBy_Change(); });

    CommandSearchFor = place(singleLineField(window, false), "CommandSearchFor", {405, 9, 170, 22},
                             kLeftRight, 11);
    // A typed change is told before the text change itself.
    connect(CommandSearchFor, &QLineEdit::textEdited, this, [this] { m_searchTyped = true; });
    connect(CommandSearchFor, &QLineEdit::textChanged, this,
            [this] { CommandSearchFor_TextChange(); });

    BevelButton1 = place(new QToolButton(window), "BevelButton1", {585, 11, 18, 18}, kRight);
    BevelButton1->setText(QStringLiteral("X"));
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    BevelButton1->setCheckable(false);
    connect(BevelButton1, &QToolButton::clicked, this, [this] { BevelButton1_Action(); });

    StaticText6 = place(label(group, Qt::AlignRight), "StaticText6", {180, 86, 75, 20}, kLeft, 11);
    EditCmd =
        place(pushButton(window, tr("編集"), false), "EditCmd", {180, 536, 69, 20}, kBottom, 12);
    connect(EditCmd, &QPushButton::clicked, this, [this] {
        settleTypedSearch();
        EditCmd_Action();
    });
    StaticText7 = place(label(group, Qt::AlignRight), "StaticText7", {180, 113, 75, 20}, kLeft, 11);
    PushButton1 =
        place(pushButton(window, tr("Load"), true), "PushButton1", {273, 536, 60, 20}, kBottom);
    connect(PushButton1, &QPushButton::clicked, this, [this] {
        settleTypedSearch();
        PushButton1_Action();
    });

    CmdEF = place(new QTextEdit(window), "CmdEF", {9, -61, 80, 22}, kAll);
    // The page is a document that scrolls and zooms, not a box of the fixed
    // layout: it keeps the desktop's text size, in points.
    CmdEF->setFont(QApplication::font());
    CmdEF->setReadOnly(true);
    CmdEF->setAcceptRichText(false);
    CmdEF->setUndoRedoEnabled(false);
    CmdEF->setFrameShape(QFrame::NoFrame);
    CmdEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CmdEF->setTabChangesFocus(false);
    CmdEF->setAttribute(Qt::WA_MacShowFocusRect, false);
    setColours(CmdEF, Qt::black, kWindowBackground);
}

void RbCmdRfcWin::runOpenHandlers() {
    // The window's own open handler runs first, so that the list's open
    // handler, which selects the first command, leaves that command in the
    // reference fields as well as on the page.
    Event_Open();
    retranslate();
    CommandLB_Open();
    PushButton1_Open();
    CmdEF_Open();
}

void RbCmdRfcWin::retranslate() {
    Mrc3000CB->setText(tr("MR-C3000 系"));
    Mrc2000CB->setText(tr("MR-C2000 系"));
    StaticText1->setText(tr("Name: "));
    StaticText2->setText(tr("Structure: "));
    StaticText3->setText(tr("Explanation: "));
    StaticText4->setText(tr("Exsample: "));
    StaticText6->setText(tr("Classify: "));
    StaticText7->setText(tr("Abstract: "));
}

void RbCmdRfcWin::PushButton1_Open() {
    PushButton1->setVisible(false);
}

void RbCmdRfcWin::CmdEF_Open() {
    const QRect group = m_anchors->baseGeometry(ReferenceGroupBox);
    QRect bounds = m_anchors->baseGeometry(CmdEF);
    bounds.moveLeft(group.left());
    bounds.moveTop(group.top());
    bounds.setWidth(group.width());
    bounds.setHeight(group.height());
    m_anchors->setBaseGeometry(CmdEF, bounds);
}

void RbCmdRfcWin::Event_Open() {
    ClearReferenceFields();
    followDatabase();
}

void RbCmdRfcWin::followDatabase() {
    store::Database* db = database();
    if (db == m_followed)
        return;
    disconnect(m_databaseChanges);
    m_followed = db;
    if (db) {
        m_databaseChanges =
            connect(&db->events(), &store::DatabaseEvents::commandsChanged, this, [this] {
                // Whoever changed the commands, the page's links look their
                // names up afresh.
                m_pageNavigation->commandsChanged();
                if (!m_announcing)
                    UpdateCommandList();
            });
    }
}

void RbCmdRfcWin::announceChange() {
    store::Database* db = database();
    if (!db)
        return;
    m_announcing = true;
    emit db->events().commandsChanged();
    m_announcing = false;
}

void RbCmdRfcWin::ClearReferenceFields() {
    StatCommandNumber->setText(QString());
    reference::setLineText(NameEF, QString());
    reference::setLineText(ClassifyEF, QString());
    reference::setFieldText(AbstractEF, QString());
    reference::setFieldText(StructureEF, QString());
    reference::setFieldText(ExplanationEF, QString());
    reference::setFieldText(ExsampleEF, QString());
    Mrc3000CB->setChecked(true);
    Mrc2000CB->setChecked(true);
}

void RbCmdRfcWin::EditableReferenceFields(bool editable) {
    NameEF->setReadOnly(!editable);
    ClassifyEF->setReadOnly(!editable);
    AbstractEF->setReadOnly(!editable);
    StructureEF->setReadOnly(!editable);
    ExplanationEF->setReadOnly(!editable);
    ExsampleEF->setReadOnly(!editable);
    CmdEF->setVisible(!editable);
    ReferenceGroupBox->setVisible(editable);
}

void RbCmdRfcWin::AddMenuHandlers() {
    m_menuHandlers.add(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    m_menuHandlers.add(QStringLiteral("FileImport"), [this] {
        settleTypedSearch();
        return FileImport_Action();
    });
    m_menuHandlers.add(QStringLiteral("FileExport"), [this] { return FileExport_Action(); });
    // What the File menu's printing and PDF may print: the command on show,
    // the listed ones in list order, or all.
    auto printSelection = [this] {
        reference::CommandPrint::Selection selection;
        // The page on show, whether or not the list still holds it (a search
        // may have hidden it); else the selected row's.
        selection.shown = m_pageNavigation->shownCommand();
        if (!selection.shown)
            selection.shown = commandIdAt(selectedRow());
        for (int row = 0; row < rowCount(); ++row)
            if (const std::optional<qint64> id = commandIdAt(row))
                selection.listed << *id;
        selection.searching = !CommandSearchFor->text().isEmpty();
        return selection;
    };
    m_menuHandlers.add(QStringLiteral("FilePrint"), [this, printSelection] {
        if (store::Database* db = database())
            reference::CommandPrint(*db).print(printSelection());
        return true;
    });
    m_menuHandlers.add(QStringLiteral("FileExportPdf"), [this, printSelection] {
        if (store::Database* db = database())
            reference::CommandPrint(*db).savePdf(printSelection());
        return true;
    });
}

bool RbCmdRfcWin::FileClose_Action() {
    close();
    return true;
}

void RbCmdRfcWin::showEvent(QShowEvent* event) {
    const bool first = !std::exchange(m_shown, true);
    QMainWindow::showEvent(event);
    // Its frame is known now, and the screen it moves to may be smaller.
    fitMinimumToScreen();
    // The frame may take the window past the screen's edge it was cut to.
    if (first)
        fitOnScreen(this, false);
    if (QWindow* shown = windowHandle()) {
        connect(shown, &QWindow::screenChanged, this, &RbCmdRfcWin::fitMinimumToScreen,
                Qt::UniqueConnection);
    }
}

void RbCmdRfcWin::restorePlace() {
    const QByteArray place = QSettings().value(QLatin1String(kPlaceSettingsKey)).toByteArray();
    // Nothing remembered, or nothing usable: the size the layout was drawn
    // for, at the platform's default position.
    const bool restored = !place.isEmpty() && restoreGeometry(place);
    if (!restored)
        resizeContent(kContentSize);
    // Both the first size and a remembered one fit the screen the window
    // opens on, before it is shown: a remembered size far beyond any screen
    // would otherwise be built, drawn and remembered again at every start.
    fitOnScreen(this, restored);
}

void RbCmdRfcWin::savePlace() {
    // A window that was never on screen has no place of the user's.
    if (m_shown)
        QSettings().setValue(QLatin1String(kPlaceSettingsKey), saveGeometry());
}

void RbCmdRfcWin::closeEvent(QCloseEvent* event) {
    if (!m_closed && !m_editSession->askToDiscardEdits()) {
        event->ignore();
        return;
    }
    savePlace();
    if (!m_closed) {
        m_closed = true;
        Event_Close();
    }
    event->accept();
    platform::ImplicitInstance<RbCmdRfcWin>::release(this);
}

void RbCmdRfcWin::Event_Close() {
    // The rows of a search still running would come to a closed window.
    m_typedQuery->cancel();
    if (RbDB::gRbDB)
        RbDB::gRbDB->close();
    RbDB::gRbDB.reset();
    if (mCloseAndQuit)
        platform::person().quit(0);
}

reference::Command RbCmdRfcWin::fieldsCommand() const {
    reference::Command command;
    bool numbered = false;
    const qint64 id = StatCommandNumber->text().toLongLong(&numbered);
    if (numbered)
        command.commandId = id;
    command.name = NameEF->text();
    command.classify = ClassifyEF->text();
    command.abstract = reference::fieldText(AbstractEF);
    command.mrc3000 = Mrc3000CB->isChecked();
    command.mrc2000 = Mrc2000CB->isChecked();
    command.structure = reference::fieldText(StructureEF);
    command.explanation = reference::fieldText(ExplanationEF);
    command.exsample = reference::fieldText(ExsampleEF);
    return command;
}

void RbCmdRfcWin::setFieldsCommand(const reference::Command& command) {
    StatCommandNumber->setText(command.commandId ? QString::number(*command.commandId) : QString());
    reference::setLineText(NameEF, command.name);
    reference::setLineText(ClassifyEF, command.classify);
    reference::setFieldText(AbstractEF, command.abstract);
    Mrc3000CB->setChecked(command.mrc3000);
    Mrc2000CB->setChecked(command.mrc2000);
    reference::setFieldText(StructureEF, command.structure);
    reference::setFieldText(ExplanationEF, command.explanation);
    reference::setFieldText(ExsampleEF, command.exsample);
}

int RbCmdRfcWin::rowCount() const {
    settleTypedSearch();
    return m_commandModel->rowCount();
}

int RbCmdRfcWin::selectedRow() const {
    const QModelIndexList rows = CommandLB->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void RbCmdRfcWin::selectRow(int row) {
    settleTypedSearch();
    selectListRow(row);
}

void RbCmdRfcWin::selectListRow(int row) {
    QItemSelectionModel* selection = CommandLB->selectionModel();
    if (row < 0 || row >= m_commandModel->rowCount()) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = m_commandModel->index(row, 0);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    CommandLB->scrollTo(index);
}

std::optional<qint64> RbCmdRfcWin::commandIdAt(int row) const {
    if (row < 0 || row >= m_commandModel->rowCount())
        return std::nullopt;
    return m_commandModel->row(row).commandId;
}

int RbCmdRfcWin::rowOfCommand(qint64 commandId) const {
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (m_commandModel->row(row).commandId == commandId)
            return row;
    }
    return -1;
}

store::Database* RbCmdRfcWin::database() const {
    return RbDB::gRbDB.get();
}

reference::SearchField RbCmdRfcWin::searchField() const {
    return reference::SearchField(SearchBy->currentData().toInt());
}

reference::MatchMode RbCmdRfcWin::matchMode() const {
    return reference::MatchMode(SearchOption->currentData().toInt());
}

QString RbCmdRfcWin::rowText(int row) const {
    settleTypedSearch();
    if (row < 0 || row >= m_commandModel->rowCount())
        return {};
    return m_commandModel->row(row).text;
}
