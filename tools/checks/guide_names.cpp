/*
 * Builds an index of a source tree and checks the names and paths a Markdown guide cites against
 * it. TTree's constructor walks the tree once, recording every path, every identifier-like word of
 * the non-Markdown text files, those texts, and then the brace-delimited bodies of named classes,
 * structs, unions, enums and namespaces; after that its queries only read. CheckGuide splits the
 * guide into lines, skips fenced and indented code, and separates code spans from prose. It hands
 * each span to CheckSpan (and to CheckNameInFile when a path follows it) and each line's prose to
 * CheckProse. These turn words into HasWord, IsMember, FileHasWord and HasPath queries and collect
 * TProblem entries, returned sorted by line.
 */
#include "tools/checks/guide_names.h"

#include "tools/checks/tree.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace guidecheck {

namespace {

// The cast to unsigned char keeps isalnum defined for bytes above 127.
bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Matches word only where it ends by end and the characters just outside it are no identifier
// characters, so a search can be held to one body: "Count" is found in "x.Count;" but not in
// "SetCount".
bool HasWordIn(const std::string &text, const std::string &word, size_t begin, size_t end)
{
    for (size_t at = text.find(word, begin); at != std::string::npos && at + word.size() <= end;
         at = text.find(word, at + 1))
        if ((at == 0 || !IsWordChar(text[at - 1])) &&
            (at + word.size() == text.size() || !IsWordChar(text[at + word.size()])))
            return true;
    return false;
}

} // namespace

TTree::TTree(const fs::path &root)
{
    static const std::regex word(R"([A-Za-z_][A-Za-z0-9_]*)");
    // Folders are stored with a trailing '/', so HasPath and IsTopFolder can tell them from files
    // of the same name.
    checks::WalkTree(root, [&](const fs::path &relative, bool folder) {
        if (folder) {
            FPaths.insert(relative.generic_string() + "/");
            return;
        }
        FPaths.insert(relative.generic_string());
        // Markdown files are listed as paths but give no text, so the guide and other docs never
        // supply the words they are checked against.
        std::string s = relative.extension() == ".md" ? "" : checks::ReadFile(root / relative);
        // A NUL byte marks a binary file: its path stays known, but it gives no words and no text.
        if (s.find('\0') != std::string::npos)
            return; // a picture or another binary file
        for (auto w = std::sregex_iterator(s.begin(), s.end(), word); w != std::sregex_iterator();
             ++w)
            FWords.insert(w->str());
        if (!s.empty())
            FTexts.emplace(relative.generic_string(), std::move(s));
    });
    // Bodies are found after the walk, from the stored texts, so each TBody's File is a key of
    // FTexts, which IsMember's at() relies on.
    for (const auto &[file, text] : FTexts)
        FindBodies(file, text);
}

bool TTree::FileHasWord(const std::string &file, const std::string &word) const
{
    const auto it = FTexts.find(file);
    return it != FTexts.end() && HasWordIn(it->second, word, 0, it->second.size());
}

bool TTree::IsMember(const std::string &owner, const std::string &member,
                     const std::string &file) const
{
    // A literal Owner::Member in a text counts first; only then are the bodies stored under owner
    // searched for member as a bare word within each body's span.
    const std::string qualified = owner + "::" + member;
    for (const auto &[name, text] : FTexts)
        if ((file.empty() || name == file) && HasWordIn(text, qualified, 0, text.size()))
            return true;
    const auto bodies = FBodies.equal_range(owner);
    for (auto b = bodies.first; b != bodies.second; ++b)
        if ((file.empty() || b->second.File == file) &&
            HasWordIn(FTexts.at(b->second.File), member, b->second.Begin, b->second.End))
            return true;
    return false;
}

bool TTree::HasWord(const std::string &word, bool prefix) const
{
    // FWords is sorted, so lower_bound gives the smallest word not before word; if any word starts
    // with the prefix, this one does: with {"btnOk", "bucket"} and "btn" it lands on "btnOk".
    const auto at = FWords.lower_bound(word);
    return at != FWords.end() && (prefix ? at->rfind(word, 0) == 0 : *at == word);
}

bool TTree::HasPath(std::string path) const
{
    // A trailing '/' asks for a folder; the slashes are stripped so the pattern can add its own
    // ending.
    const bool folder = path.back() == '/';
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    const bool anywhere = path.find('/') == std::string::npos;
    // Regex characters are escaped first, leaving '*' and '<...>' to be rewritten as wildcards for
    // one path name.
    path = std::regex_replace(path, std::regex(R"([.+()\[\]{}^$|\\?])"), "\\$&");
    path = std::regex_replace(path, std::regex(R"(\*)"), "[^/]*");
    path = std::regex_replace(path, std::regex("<[^>]*>"), "[^/]+");
    const std::regex pattern((anywhere ? "(.*/)?" : "") + path + (folder ? "/" : "/?"));
    return std::any_of(FPaths.begin(), FPaths.end(),
                       [&](const std::string &p) { return std::regex_match(p, pattern); });
}

void TTree::FindBodies(const std::string &file, const std::string &text)
{
    // A text scan, not a parse: each keyword must stand as a word followed by whitespace, so
    // "classes" or "class<" are passed over.
    for (const char *keyword : {"class", "struct", "union", "enum", "namespace"}) {
        const std::string k = keyword;
        for (size_t at = text.find(k); at != std::string::npos; at = text.find(k, at + 1)) {
            if ((at > 0 && IsWordChar(text[at - 1])) || at + k.size() >= text.size() ||
                !std::isspace(static_cast<unsigned char>(text[at + k.size()])))
                continue;
            size_t i = at + k.size();
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            // In "enum class Color" the scan jumps past the second word so that the name read is
            // Color.
            if (k == "enum" &&
                (text.compare(i, 6, "class ") == 0 || text.compare(i, 7, "struct ") == 0))
                i = text.find(' ', i) + 1;
            const size_t nameBegin = i;
            while (i < text.size() && (IsWordChar(text[i]) || text[i] == ':'))
                ++i;
            std::string name = text.substr(nameBegin, i - nameBegin);
            if (const size_t last = name.rfind("::"); last != std::string::npos)
                name = name.substr(last + 2); // namespace a::b, class Outer::Inner
            // The first of these characters decides: only '{' opens a body, while ';' (a
            // declaration) or '(' coming first means none.
            const size_t open = text.find_first_of("{;()}", i);
            if (name.empty() || open == std::string::npos || text[open] != '{')
                continue;
            // Counts braces from the opening one until they balance; if they never do, the body
            // runs to the end of the text.
            int depth = 0;
            size_t close = open;
            for (; close < text.size(); ++close) {
                depth += text[close] == '{' ? 1 : text[close] == '}' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            // A multimap, because one name may have bodies in several files, such as a namespace
            // reopened in each source.
            FBodies.emplace(name, TBody{file, open, close});
        }
    }
}

namespace {

// The parts of a qualified name (`meter::TMeterLink::PressKey`) when every
// part is a word of the tree; empty otherwise (a missing word is reported as
// such).
std::vector<std::string> KnownParts(const TTree &tree, const std::string &name)
{
    static const std::regex identifier(R"([A-Za-z_][A-Za-z0-9_]*)");
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t to = name.find("::", from);
        parts.push_back(name.substr(from, to == std::string::npos ? to : to - from));
        // One unknown or malformed part empties the result, so the member checks stay silent and
        // CheckSpan reports the unknown word itself.
        if (!std::regex_match(parts.back(), identifier) || !tree.HasWord(parts.back()))
            return {};
        if (to == std::string::npos)
            return parts;
        from = to + 2;
    }
}

// Each part of a qualified name a member of the one before it.
void CheckMembers(const TTree &tree, int line, const std::string &name,
                  std::vector<TProblem> &found)
{
    const std::vector<std::string> parts = KnownParts(tree, name);
    for (size_t i = 1; i < parts.size(); ++i)
        if (!tree.IsMember(parts[i - 1], parts[i])) {
            found.push_back({line, name, parts[i] + " is no member of " + parts[i - 1]});
            return;
        }
}

// A name given with a file: the first name of the span, found in that file.
void CheckNameInFile(const TTree &tree, int line, const std::string &span, const std::string &file,
                     std::vector<TProblem> &found)
{
    static const std::regex first(R"(^\s*([A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*))");
    std::smatch m;
    // IsFile needs an exact stored path, and folders carry a '/', so a folder given beside a span
    // is not checked.
    if (!tree.IsFile(file) || !std::regex_search(span, m, first))
        return;
    const std::string name = m[1].str();
    const std::vector<std::string> parts = KnownParts(tree, name);
    // The last part must be a word of that file, and each pair a member relation found there.
    bool there = !parts.empty() && tree.FileHasWord(file, parts.back());
    for (size_t i = 1; i < parts.size() && there; ++i)
        there = tree.IsMember(parts[i - 1], parts[i], file);
    if (!parts.empty() && !there)
        found.push_back({line, name, "not found in " + file});
}

void CheckPath(const TTree &tree, int line, const std::string &path, std::vector<TProblem> &found)
{
    // Callers never pass an empty path: CheckSpan skips empty words and CheckProse's matches hold
    // a '/'.
    const bool outside = std::string_view("/$~").find(path[0]) != std::string_view::npos ||
                         checks::IsScriptsBuildFolder(path.substr(0, path.find('/')));
    if (!outside && !tree.HasPath(path))
        found.push_back({line, path, "no such file or folder in the tree"});
}

// The words of one code span.
void CheckSpan(const TTree &tree, int line, std::string span, std::vector<TProblem> &found)
{
    static const std::regex quoted(R"("[^"]*"|'[^']*')"), assigned(R"(=\S*)");
    static const std::regex token(R"([^\s(),;&!|{}\[\]]+)");
    static const std::regex name(R"([A-Za-z_][A-Za-z0-9_]*\*?)");
    // A file extension is lower case ("gDataSets.SetCount" is a member).
    static const std::regex extension(R"([A-Za-z0-9_*>-]\.[a-z][a-z0-9]*$)");
    // Quotes are blanked before the '=' rule, so an '=' inside a quoted text cannot cut into it
    // and leave a lone quote behind.
    span = std::regex_replace(std::regex_replace(span, quoted, " "), assigned, " ");
    for (auto t = std::sregex_iterator(span.begin(), span.end(), token);
         t != std::sregex_iterator(); ++t) {
        std::string word = t->str();
        // Sentence punctuation and a trailing "::" go, so "TTree::" becomes "TTree".
        while (!word.empty() && (word.back() == '.' || word.back() == ':'))
            word.pop_back();
        if (word.empty() || word[0] == '-')
            continue; // an option
        // Without "::", a dot and a lower-case ending make a path: "main_form.cpp" is one,
        // "gDataSets.SetCount" is not.
        if (word.find('/') != std::string::npos ||
            (word.find("::") == std::string::npos && std::regex_search(word, extension))) {
            CheckPath(tree, line, word, found);
            continue;
        }
        for (auto n = std::sregex_iterator(word.begin(), word.end(), name);
             n != std::sregex_iterator(); ++n) {
            const size_t at = size_t(n->position());
            // The name regex can start inside a token: in "0x04D9" it matches "x04D9" after the
            // '0', and in "100ms" it matches "ms".
            if (at > 0 && std::isalnum(static_cast<unsigned char>(word[at - 1])))
                continue; // part of a number (0x04D9, 100ms)
            std::string part = n->str();
            const bool prefix = part.back() == '*';
            if (prefix)
                part.pop_back();
            // A trailing '*' makes the lookup a prefix search; the report still quotes the name
            // with its '*'.
            if (part.size() >= 2 && !tree.HasWord(part, prefix))
                found.push_back({line, n->str(), "no word of the tree's sources"});
        }
        if (word.find("::") != std::string::npos)
            CheckMembers(tree, line, word, found);
    }
}

// Paths in running text: words with a '/' that begin with a top-level folder.
void CheckProse(const TTree &tree, int line, const std::string &text, std::vector<TProblem> &found)
{
    // A match holds at least one '/' and cannot begin with one, so in "/usr/lib" it starts after
    // the slash and the check below drops it.
    static const std::regex word(R"([A-Za-z0-9_.*<>-]+(/[A-Za-z0-9_.*<>-]*)+)");
    for (auto w = std::sregex_iterator(text.begin(), text.end(), word); w != std::sregex_iterator();
         ++w) {
        std::string path = w->str();
        while (!path.empty() && (path.back() == '.' || path.back() == '-'))
            path.pop_back();
        const bool inAbsolutePath = w->position() > 0 && text[size_t(w->position()) - 1] == '/';
        // Only words whose first name is a top-level folder count, so "and/or" passes unless a
        // folder "and" exists.
        if (!inAbsolutePath && tree.IsTopFolder(path.substr(0, path.find('/'))))
            CheckPath(tree, line, path, found);
    }
}

} // namespace

std::vector<TProblem> CheckGuide(const TTree &tree, const std::string &guide)
{
    // A file given beside a span: "`Name` (path" or "(`Name`, path)".
    static const std::regex fileAfter(R"(^\s*\(([A-Za-z0-9_./-]+/[A-Za-z0-9_.-]+))");
    static const std::regex fileInside(R"(^,\s*([A-Za-z0-9_./-]+/[A-Za-z0-9_.-]+)\))");
    std::vector<std::string> lines;
    {
        std::istringstream in(guide);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    std::vector<TProblem> found;
    // previousBlank starts true, so four-space indentation on the first line already begins a code
    // block.
    bool fenced = false, indented = false, previousBlank = true;
    std::string span;  // a code span still open at the end of a line
    int spanLine = 0;  // the line it began on, 0 outside a span
    char before = ' '; // the character before the span's opening backtick
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string &line = lines[index];
        const int number = int(index) + 1;
        const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
        // A fence line counts as non-blank, so indentation right after a fence does not begin a
        // block.
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            previousBlank = false;
            continue;
        }
        if (!blank) // four spaces after an empty line, outside a span, begin a code block
            indented = line.rfind("    ", 0) == 0 && (indented || (previousBlank && spanLine == 0));
        // Blank lines leave indented as it was, so an indented block runs on across empty lines
        // inside it.
        previousBlank = blank;
        if (fenced || indented)
            continue;
        std::string prose;
        for (size_t k = 0; k < line.size(); ++k) {
            const char c = line[k];
            if (c != '`') {
                (spanLine != 0 ? span : prose) += c;
                continue;
            }
            // Each backtick adds a blank to prose, so the words on either side of a span never
            // join into one path.
            prose += ' ';
            if (spanLine == 0) {
                spanLine = number;
                before = k > 0 ? line[k - 1] : ' ';
                continue;
            }
            // When the span closes at the end of its line, the next line is appended so that a
            // "(path" written there still counts.
            std::string after = line.substr(k + 1);
            if (after.find_first_not_of(" \t\r") == std::string::npos && index + 1 < lines.size())
                after += " " + lines[index + 1];
            std::smatch m;
            std::string file;
            if (std::regex_search(after, m, fileAfter) ||
                (before == '(' && std::regex_search(after, m, fileInside)))
                file = m[1].str();
            // A path ending a sentence, as in "`X` (app/main_form.cpp.", loses its final dot.
            while (!file.empty() && file.back() == '.')
                file.pop_back();
            if (!file.empty())
                CheckNameInFile(tree, spanLine, span, file, found);
            // Problems of a span carry the line it began on; exchange leaves span empty for the
            // next one.
            CheckSpan(tree, spanLine, std::exchange(span, {}), found);
            spanLine = 0;
        }
        // A span running on to the next line gets a blank for the line break, so the words at the
        // break stay apart.
        if (spanLine != 0)
            span += ' ';
        CheckProse(tree, number, prose, found);
    }
    // Span problems are pushed when the span closes, possibly after later lines' prose problems;
    // the stable sort orders by line and keeps each line's own order.
    std::stable_sort(found.begin(), found.end(),
                     [](const TProblem &a, const TProblem &b) { return a.Line < b.Line; });
    return found;
}

} // namespace guidecheck
