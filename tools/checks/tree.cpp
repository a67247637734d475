/*
 * Walks the project tree for the checkers, skipping hidden folders, the scripts' top-level build
 * folders and any folder holding a CMakeCache.txt, together with everything below them, and reads
 * files whole as bytes.
 */
#include "tools/checks/tree.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace checks {

bool IsScriptsBuildFolder(const std::string &name)
{
    return name == "build" || name == "build-asan" || name == "build-fuzz";
}

bool IsLeftOut(const fs::path &root, const fs::path &relativeDir)
{
    const std::string name = relativeDir.filename().string();
    if (!name.empty() && name[0] == '.')
        return true;
    // Only a top-level folder is left out by name; a deeper folder called build is kept unless it
    // holds a CMakeCache.txt.
    if (relativeDir.parent_path().empty() && IsScriptsBuildFolder(name))
        return true;
    std::error_code ec;
    return fs::exists(root / relativeDir / "CMakeCache.txt", ec);
}

void WalkTree(const fs::path &root, const std::function<void(const fs::path &, bool)> &visit)
{
    std::error_code ec;
    // An iterator error ends the walk quietly, and what was already visited stands.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), root);
        std::error_code kind;
        const bool folder = it->is_directory(kind);
        if (folder && IsLeftOut(root, relative)) {
            // Skips the folder's contents but keeps walking its siblings.
            it.disable_recursion_pending();
            continue;
        }
        visit(relative, folder);
    }
}

std::string ReadFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace checks
