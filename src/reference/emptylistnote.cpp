/*
 * Lays a word-wrapped label over a list's viewport, refits it when the viewport resizes and shows
 * or hides it as the model's row count changes.
 */
#include "emptylistnote.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>

namespace reference {

namespace {

// Follows the viewport's width, a little inside its edges.
class EmptyListNote : public QLabel {
public:
    EmptyListNote(const QString& text, QWidget* viewport) : QLabel(text, viewport) {
        setObjectName(QStringLiteral("EmptyListNote"));
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setWordWrap(true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setForegroundRole(QPalette::PlaceholderText);
        // A child is not told of its parent's resize, so the label watches the viewport's events.
        viewport->installEventFilter(this);
        place();
    }

    void place() {
        const int margin = fontMetrics().height() / 2;
        // Kept positive for a tiny viewport: 10 wide with a margin of 8 would give -6.
        const int width = std::max(parentWidget()->width() - 2 * margin, 1);
        setGeometry(margin, margin, width, heightForWidth(width));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize)
            place();
        return QLabel::eventFilter(watched, event);
    }
};

} // namespace

void addEmptyListNote(QAbstractItemView* list, const QString& text) {
    auto* note = new EmptyListNote(text, list->viewport());
    // The list must have its model by now; one set later is not followed.
    QAbstractItemModel* model = list->model();
    auto follow = [note, model] { note->setVisible(model->rowCount() == 0); };
    // With the note as context, the connections end when it is destroyed.
    QObject::connect(model, &QAbstractItemModel::modelReset, note, follow);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, note, follow);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, note, follow);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, note, follow);
    // The signals report only later changes, so the present state is applied here.
    follow();
}

} // namespace reference
