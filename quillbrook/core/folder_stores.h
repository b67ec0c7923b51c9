#pragma once

#include <QString>

#include <functional>

namespace qb {

// What a student's folder holds outside its databases and files that the
// session itself knows (the video player's web profile: its cookies,
// history, local storage and cache). When another student signs in on the
// folder, the session forgets each of them in the same step as the first
// student's data. A forgetter closes what it keeps open of the folder first,
// then deletes it; it throws a QbException with the sentence for the user
// when it could not.
using FolderStoreForgetter = std::function<void(const QString& accountFolder)>;

// Sets the forgetter of the store named `store` (the program sets its own at
// start); setting it again replaces it, and an empty one removes it.
void setFolderStoreForgetter(const QString& store, FolderStoreForgetter forget);
// Whether any was added: the program's wiring checks its own.
bool hasFolderStoreForgetters();
// Runs every forgetter on the folder, in the order they were added.
void forgetFolderStores(const QString& accountFolder);

} // namespace qb
