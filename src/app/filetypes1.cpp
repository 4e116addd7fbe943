/*
 * Builds one shared list on first use; any() reads its front, so it must never be empty.
 */
#include "filetypes1.h"

const FileTypes1& FileTypes1::instance() {
    static const FileTypes1 types;
    return types;
}

FileTypes1::FileTypes1() {
    FileType any;
    any.name = QStringLiteral("any");
    any.extensions = QString();
    any.macType = QString();
    any.macCreator = QString();
    m_types.push_back(any);
}
