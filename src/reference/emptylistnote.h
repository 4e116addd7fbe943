#pragma once

#include <QString>

class QAbstractItemView;

namespace reference {

// A short note where the rows of `list` would be, shown exactly while its
// model has no rows, so that an empty result reads as such and not as a
// list that failed to draw. The note is a label named "EmptyListNote" on
// the list's viewport; it takes no clicks, which go to the list as before.
void addEmptyListNote(QAbstractItemView* list, const QString& text);

} // namespace reference
