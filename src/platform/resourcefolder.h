#pragma once

#include <QString>

namespace platform {

// The folder of resources shipped with the application (the template
// database and the pictures): Contents/Resources inside a macOS bundle,
// share/tamsareferences under the install prefix, or the "resources" folder
// that the build writes beside the program in the build tree.
QString BundleResourceFolderMBS();

// Tests point the program at a resource folder of their own; an empty text
// goes back to the folder found beside the program.
void setResourceFolderOverride(const QString& folder);

// The user's Documents folder.
QString documentsFolder();

} // namespace platform
