// The project's tree as its checkers read it: every file and folder below the
// project folder, but for hidden folders and build folders, which are left
// out with all they hold. The layering check and the guide check walk it
// alike.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace checks {

// The folders the scripts build in, at the top of the tree: build,
// build-asan, build-fuzz.
bool IsScriptsBuildFolder(const std::string &name);

// Whether a folder (relative to the project folder) is left out of the tree:
// a hidden one, a build folder of the scripts at the top, or any folder that
// CMake configured (it holds a CMakeCache.txt).
bool IsLeftOut(const std::filesystem::path &root, const std::filesystem::path &relativeDir);

// Calls visit(relative path, whether it is a folder) for every file and
// folder of the tree below root, a folder before what it holds. The order is
// the file system's.
void WalkTree(const std::filesystem::path &root,
              const std::function<void(const std::filesystem::path &relative, bool folder)> &visit);

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path &file);

} // namespace checks
