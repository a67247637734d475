// The names and paths a guide in Markdown cites, checked against the tree
// (tools/checks/tree.h); the guide test runs it over docs/developing.md.
//
// What counts, and what must be true of it:
// - Code blocks (fenced with ``` or indented by four spaces after an empty
//   line) are left out: they hold commands to type and the layer diagram.
// - In a code span (`...`), texts in quotes ("IDS_0", 'K') and options
//   (words that start with '-') are left out, and so is what follows a '='
//   (`NIVORA_QUICK=1`).
// - A word of a span that holds a '/' or ends in a file extension is a path:
//   it must name a file or folder of the tree, relative to the project folder
//   (a trailing '/' asks for a folder). '*' stands for any characters of one
//   name and "<...>" for one name (`resources/lang/<FormClass>.txt`); a path
//   without '/' is a file name somewhere in the tree (`*_test.cpp`). Paths
//   that start with '/', '$' or '~', and paths into a build folder (build/,
//   build-asan/, build-fuzz/), lie outside the tree and are left out.
// - Every other word of a span is a name: each part of a qualified name
//   (`meter::TMeterLink::PressKey`) must be a whole word of the tree's text
//   files other than Markdown files (sources, CMake files, scripts,
//   translation sources, data); a name that ends in '*' is a prefix of one
//   (`btn*`). One-letter words (the prefixes `T`, `g`, `F`) and numbers are
//   left out. Each part of a qualified name after the first must be a member
//   of the part before it: the sources hold "Owner::Member", or the body of a
//   class, struct, union, enum or namespace Owner holds the word Member.
// - A name given with a file, "`Name` (path ...)" or "(`Name`, path)", must be
//   found in that file: the word there, and for a qualified name every part a
//   member of the one before it in that file.
// - Outside code, a word that holds a '/' and begins with a top-level folder of
//   the tree (app/main_form.cpp) is a path as above.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace guidecheck {

// One citation that names nothing of the tree.
struct TProblem {
    int Line = 0;
    std::string Cited;
    std::string Why;
    std::string Describe() const { return std::to_string(Line) + ": " + Cited + ": " + Why; }
};

// The tree's paths (a folder's with a trailing '/') and the words of its text files.
class TTree {
public:
    explicit TTree(const std::filesystem::path &root);

    bool IsFile(const std::string &path) const { return FPaths.count(path) != 0; }
    // Whether a file's text holds word as a whole word.
    bool FileHasWord(const std::string &file, const std::string &word) const;
    // Whether member is a member of owner (see the head of this file), in the
    // whole tree or, given a file, in that file.
    bool IsMember(const std::string &owner, const std::string &member,
                  const std::string &file = std::string()) const;
    // A word of the tree's text files; with prefix, the beginning of one.
    bool HasWord(const std::string &word, bool prefix = false) const;
    bool IsTopFolder(const std::string &name) const { return FPaths.count(name + "/") != 0; }
    // A path as the guide writes it (see the head of this file).
    bool HasPath(std::string path) const;

private:
    // The bodies ({...}) of the classes, structs, unions, enums and namespaces
    // a text defines, by name.
    void FindBodies(const std::string &file, const std::string &text);

    struct TBody {
        std::string File;
        std::size_t Begin = 0, End = 0;
    };
    std::set<std::string> FPaths, FWords;
    std::map<std::string, std::string> FTexts; // text files other than Markdown, by path
    std::multimap<std::string, TBody> FBodies; // by the name of what they belong to
};

// Every citation of the guide text that names nothing of the tree, in line order.
std::vector<TProblem> CheckGuide(const TTree &tree, const std::string &guide);

} // namespace guidecheck
