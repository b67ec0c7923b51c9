#include "quillbrook/core/folder_stores.h"

#include <utility>
#include <vector>

namespace qb {

namespace {

std::vector<std::pair<QString, FolderStoreForgetter>>& forgetters() {
    static std::vector<std::pair<QString, FolderStoreForgetter>> all;
    return all;
}

} // namespace

void setFolderStoreForgetter(const QString& store, FolderStoreForgetter forget) {
    auto& all = forgetters();
    std::erase_if(all, [&](const auto& entry) { return entry.first == store; });
    if (forget) all.emplace_back(store, std::move(forget));
}

bool hasFolderStoreForgetters() { return !forgetters().empty(); }

void forgetFolderStores(const QString& accountFolder) {
    for (const auto& [store, forget] : forgetters()) forget(accountFolder);
}

} // namespace qb
