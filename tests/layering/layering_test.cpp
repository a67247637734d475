// The dependency rules the folders' READMEs state ("Depends on: ...") against
// every include of the tree and the build's link graph, and the checker
// against includes and links that break them.
#include "tools/checks/layering.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace layering;

namespace {

// The project's source folder, fixed when the tests are built through NIVORA_SOURCE_DIR; the
// tree-wide tests and TreeRules read READMEs and sources below it.
const fs::path kRoot = NIVORA_SOURCE_DIR;

// Joins each violation's Describe() text, one per line, so a test compares a whole report against
// "" or an expected string and a failure prints every violation at once; an empty list gives "".
std::string Report(const std::vector<TViolation> &found)
{
    std::string text;
    for (const TViolation &v : found)
        text += v.Describe() + "\n";
    return text;
}

// The real tree's rules, read on the first call and shared by every later caller; a README problem
// found while reading fails the test that asked first, as an EXPECT rather than an abort, so the
// rules are still returned.
const TRules &TreeRules()
{
    // A function-local static set by a lambda: the lambda runs once, on the first call, and later
    // calls return the same object.
    static const TRules rules = [] {
        std::vector<TViolation> problems;
        TRules r = TRules::Read(kRoot, problems);
        EXPECT_EQ(Report(problems), "");
        return r;
    }();
    return rules;
}

std::string IncludeOf(const std::string &header)
{
    return "// a file\n#include <vector>\n#include \"" + header + "\"\n";
}

// Creates the missing parent folders first, so one call can write "a/README.md" into an empty
// temporary folder; binary mode keeps "\n" endings as written.
void Write(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

// Reads the real tree's rules, checks every source against them, then requires a rule for each
// listed area and for each folder directly under tests/.
TEST(Layering, TheTreeKeepsItsRules)
{
    std::vector<TViolation> problems;
    const TRules rules = TRules::Read(kRoot, problems);
    EXPECT_EQ(Report(problems), "");
    EXPECT_EQ(Report(CheckSources(rules)), "");
    // Every area of the system and of the platform has a rule of its own.
    for (const char *folder : {"platform/rtl", "platform/ui", "platform/usb", "platform/usb/sim",
                               "platform/chartlib", "app", "meter", "meter/windows", "chart",
                               "controls", "views", "i18n", "resources", "tests"})
        EXPECT_EQ(rules.Rules().count(folder), 1u) << folder;
    // So has every test folder: none falls back on the rule of tests/.
    int testFolders = 0;
    // Only direct subfolders are counted; files in tests/ are skipped by is_directory.
    for (const auto &entry : fs::directory_iterator(kRoot / "tests"))
        if (entry.is_directory()) {
            ++testFolders;
            EXPECT_EQ(rules.Rules().count("tests/" + entry.path().filename().string()), 1u)
                << entry.path();
        }
    // A floor on the count, so the loop above cannot pass by finding no folders at all.
    EXPECT_GE(testFolders, 18);
}

TEST(Layering, TheBuildLinksOnlyWhatItsFoldersMayUse)
{
    std::ifstream in(NIVORA_LINK_GRAPH, std::ios::binary);
    std::ostringstream graph;
    graph << in.rdbuf();
    // A line that starts with the meter target and a tab shows the file holds the real graph; a
    // missing or empty file would otherwise leave nothing to check and pass.
    ASSERT_NE(graph.str().find("nivora_meter\t"), std::string::npos) << NIVORA_LINK_GRAPH;
    EXPECT_EQ(Report(CheckLinkGraph(TreeRules(), graph.str())), "");
    // A test folder's line names what its tests include or link, and no more.
    EXPECT_EQ(Report(CheckNamedFoldersUsed(TreeRules(), graph.str(), "tests")), "");
}

TEST(Layering, PlatformIncludesNothingOfTheSystem)
{
    for (const char *header :
         {"app/main_form.h", "meter/link.h", "meter/windows/panel.h", "chart/gxsgraph_types.h",
          "controls/lang_form.h", "views/about_box.h", "i18n/lx_comp.h"})
        for (const char *file :
             {"platform/ui/probe.cpp", "platform/rtl/probe.h", "platform/chartlib/render/probe.cpp",
              "platform/usb/sim/probe.cpp"}) {
            const std::vector<TViolation> found = CheckSource(TreeRules(), file, IncludeOf(header));
            ASSERT_EQ(found.size(), 1u) << file << " including " << header << "\n" << Report(found);
            EXPECT_EQ(found[0].File, file);
            EXPECT_EQ(found[0].Line, 3);
            EXPECT_NE(found[0].Message.find(header), std::string::npos) << found[0].Message;
        }
    // The project folder is on every target's include path, so angle brackets
    // reach the system's headers just as well.
    const std::vector<TViolation> angled = CheckSource(
        TreeRules(), "platform/rtl/probe.cpp", "#include <vector>\n#include <meter/link.h>\n");
    ASSERT_EQ(angled.size(), 1u) << Report(angled);
    EXPECT_EQ(angled[0].Line, 2);
    EXPECT_NE(angled[0].Message.find("<meter/link.h> of meter"), std::string::npos)
        << angled[0].Message;
    // The platform's own layers stay usable, in either form.
    EXPECT_EQ(Report(CheckSource(TreeRules(), "platform/chartlib/render/probe.cpp",
                                 IncludeOf("platform/ui/printer.h"))),
              "");
    // A system header in angle brackets beside a platform one stays allowed: <sys/stat.h> gives no
    // violation here.
    EXPECT_EQ(Report(CheckSource(TreeRules(), "platform/chartlib/render/probe.cpp",
                                 "#include <platform/ui/printer.h>\n#include <sys/stat.h>\n")),
              "");
}

TEST(Layering, QtStaysOutOfTheQtFreeFolders)
{
    const std::string text = "#include <vector>\n#include <QString>\n#include <QtCore/qglobal.h>\n";
    for (const char *file : {"platform/rtl/probe.cpp", "platform/usb/probe.h", "i18n/probe.cpp",
                             "meter/probe.cpp", "platform/chartlib/probe.cpp", "chart/probe.cpp"}) {
        const std::vector<TViolation> found = CheckSource(TreeRules(), file, text);
        ASSERT_EQ(found.size(), 2u) << file << "\n" << Report(found);
        EXPECT_EQ(found[0].Line, 2);
        EXPECT_EQ(found[1].Line, 3);
    }
    for (const char *file : {"platform/ui/probe.cpp", "meter/windows/probe.cpp", "views/probe.cpp"})
        EXPECT_EQ(Report(CheckSource(TreeRules(), file, text)), "") << file;
}

// Choosing a backend means including the simulator or the backend header, or linking the
// simulator; meter may include usb_device.h but neither of those, while app and a meter test may.
TEST(Layering, OnlyTheProgramAndTheTestsChooseAMeterBackend)
{
    const TRules &rules = TreeRules();
    // Each row: a file, the header it includes, and how many violations that include must give.
    const struct {
        const char *File, *Header;
        std::size_t Violations;
    } uses[] = {{"meter/probe.cpp", "platform/usb/sim/simulated_meter.h", 1},
                {"meter/probe.cpp", "platform/usb/backend/backend.h", 1},
                {"meter/probe.cpp", "platform/usb/usb_device.h", 0},
                {"app/probe.cpp", "platform/usb/backend/backend.h", 0},
                {"tests/meter/probe_test.cpp", "platform/usb/sim/simulated_meter.h", 0}};
    for (const auto &u : uses) {
        const std::vector<TViolation> found = CheckSource(rules, u.File, IncludeOf(u.Header));
        EXPECT_EQ(found.size(), u.Violations) << u.File << " " << u.Header << "\n" << Report(found);
    }

    // A hand-made graph in the build's line form: target, tab, its folder, tab, its links joined
    // by semicolons; links wrapped in $<LINK_ONLY:...> must still be read.
    const std::string root = kRoot.string();
    const std::string graph = "nivora_meter\t" + root + "/meter\tnivora_rtl;nivora_usb;" +
                              "$<LINK_ONLY:nivora_usb_sim>;$<LINK_ONLY:Qt6::Widgets>\n" +
                              "nivora_usb_sim\t" + root + "/platform/usb/sim\tnivora_usb\n" +
                              "nivora_usb\t" + root + "/platform/usb\t\n" + "nivora_rtl\t" + root +
                              "/platform/rtl\t\n";
    // Two violations, the first charged to meter's CMakeLists.txt: the link to nivora_usb_sim and
    // the link to Qt6::Widgets, while nivora_rtl and nivora_usb pass.
    const std::vector<TViolation> found = CheckLinkGraph(rules, graph);
    ASSERT_EQ(found.size(), 2u) << Report(found);
    EXPECT_EQ(found[0].File, "meter/CMakeLists.txt");
    EXPECT_NE(found[0].Message.find("nivora_usb_sim"), std::string::npos) << found[0].Message;
    EXPECT_NE(found[1].Message.find("Qt6::Widgets"), std::string::npos) << found[1].Message;
}

// A small tree of READMEs, each holding one form of rule line or a mistake in it; the expected
// report lists the problems in folder order, and the rules are read all the same.
TEST(Layering, ReadmesStateTheirRulesInOneForm)
{
    testsupport::TTempDir dir("nivora-layering");
    ASSERT_FALSE(dir.Path().empty());
    // The top README has no rule line yet gives no problem, and top.cpp gets no rule: the top
    // folder is not a rule folder.
    Write(dir.Path() / "README.md", "# the project\n");
    // libfoo with its remark and "Qt 6" are not folders: Qt 6 sets Qt, so a's Folders holds only
    // b.
    Write(dir.Path() / "a/README.md", "# a\n\nDepends on: b, libfoo (Debian libfoo-dev), Qt 6.\n");
    Write(dir.Path() / "b/README.md", "# b\n\nMay depend on: a.\n");
    Write(dir.Path() / "c/README.md", "# c\n\nNothing else.\n");
    Write(dir.Path() / "d/README.md", "Depends on: a/missing.\n");
    Write(dir.Path() / "e/README.md", "Depends on: nothing.\nDepends on: a.\n");
    // A folder named build is never read, so its README without a rule line gives no problem and
    // RuleOf under it is null.
    Write(dir.Path() / "build/README.md", "# a build folder, never read\n");
    // A remark in parentheses after a folder name keeps the folder allowed but, as f's Qt shows,
    // does not allow Qt.
    Write(dir.Path() / "f/README.md", "Depends on: b (its Qt-free part).\n");

    std::vector<TViolation> problems;
    const TRules rules = TRules::Read(dir.Path(), problems);
    EXPECT_EQ(Report(problems), "b/README.md: no \"Depends on: ...\" line\n"
                                "b/README.md:3: write the dependencies as one line \"Depends on: "
                                "...\"\n"
                                "c/README.md: no \"Depends on: ...\" line\n"
                                "d/README.md:1: names a/missing, which is no folder with a README\n"
                                "e/README.md:2: a second Depends on line\n");
    const TRule *a = rules.RuleOf("a/x/file.cpp");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Folder, "a");
    EXPECT_EQ(a->Folders, (std::set<std::string>{"b"}));
    EXPECT_TRUE(a->Qt);
    const TRule *f = rules.RuleOf("f/file.cpp");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Folders, (std::set<std::string>{"b"}));
    EXPECT_FALSE(f->Qt) << "a remark on a folder allows no Qt";
    EXPECT_EQ(rules.RuleOf("build/x.cpp"), nullptr);
    EXPECT_EQ(rules.RuleOf("top.cpp"), nullptr);
}

// Each name in a test folder's README must be used by an include or a link of that folder; an
// unused name is reported at the README line that gives it.
TEST(Layering, AFolderNamedButNeitherIncludedNorLinkedIsReported)
{
    testsupport::TTempDir dir("nivora-layering");
    ASSERT_FALSE(dir.Path().empty());
    const fs::path root = dir.Path();
    Write(root / "lib/README.md", "Depends on: nothing.\n");
    Write(root / "lib/lib.h", "// a header\n");
    Write(root / "other/README.md", "Depends on: nothing.\n");
    Write(root / "more/README.md", "Depends on: nothing.\n");
    Write(root / "tests/README.md", "Depends on: nothing.\n");
    Write(root / "tests/a/README.md", "# tests/a\n\nDepends on: lib, other, more, GoogleTest.\n");
    Write(root / "tests/a/a_test.cpp", "#include <lib/lib.h>\n");
    Write(root / "tests/b/README.md", "Depends on: lib.\n");
    Write(root / "tests/b/b_test.cpp", "#include \"lib/lib.h\"\n");

    std::vector<TViolation> problems;
    const TRules rules = TRules::Read(root, problems);
    ASSERT_EQ(Report(problems), "");
    const std::string r = root.string();
    // a_test of tests/a links lib_lib, of lib, and GTest::gtest; other_lib is in the graph but no
    // target of tests/a links it, so other counts as unused, as does more.
    const std::string graph = "a_test\t" + r + "/tests/a\tlib_lib;GTest::gtest\n" + "lib_lib\t" +
                              r + "/lib\t\n" + "other_lib\t" + r + "/other\t\n";
    // tests/a uses lib (through an include in angle brackets and a link) and
    // neither of the others; tests/b uses what it names.
    EXPECT_EQ(Report(CheckNamedFoldersUsed(rules, graph, "tests")),
              "tests/a/README.md:3: names more, which no include or link of tests/a uses\n"
              "tests/a/README.md:3: names other, which no include or link of tests/a uses\n");
    // A link is a use too.
    const std::string linked =
        graph + "a2_test\t" + r + "/tests/a\tother_lib;more_lib\n" + "more_lib\t" + r + "/more\t\n";
    // A second target of tests/a linking other_lib and more_lib makes all three names used:
    // FoldersUsed joins the includes and links of every target of a folder.
    EXPECT_EQ(Report(CheckNamedFoldersUsed(rules, linked, "tests")), "");
    EXPECT_EQ(FoldersUsed(rules, linked).at("tests/a"),
              (std::set<std::string>{"lib", "other", "more"}));
}

// An include no one could follow is a violation by itself: its header named
// through a macro, split across a line continuation or behind a comment.
// (The comments' ends stand apart from the '#' here, so that this file
// keeps the rule itself.)
TEST(Layering, AnIncludeNamesItsHeaderInQuotesOrAngleBracketsOnItsLine)
{
    // Each case: a source text and the line its one violation must be on, or 0 for none.
    const struct {
        const char *Text;
        int Line; // of the violation; 0: none
    } cases[] = {
        {"#define HEADER \"meter/link.h\"\n#include HEADER\n", 2},
        {"#include MAKE_NAME(link)\n", 1},
        {"#include\n", 1},
        {"#include \\\n    \"platform/rtl/strings.h\"\n", 1},
        {"#inc\\\nlude \"platform/rtl/strings.h\"\n", 1},
        {"/* the strings */"
         " #include \"platform/rtl/strings.h\"\n",
         1},
        {"#include /* the strings */ \"platform/rtl/strings.h\"\n", 1},
        {"# /**/ include <vector>\n", 1},
        {"/* a comment\n   of two lines */"
         " #include \"platform/rtl/strings.h\"\n",
         2},
        {"#include \"platform/rtl/strings.h\" /* the string lists */\n", 1},
        // Plain includes, and lines that only mention one, pass.
        {"#include \"platform/rtl/strings.h\" // the string lists\n", 0},
        {"  #  include <vector>\r\n", 0},
        {"// #include HEADER\n#define INCLUDED 1\n#endif // include guard\n", 0},
    };
    // Every text is checked as a meter file; the reported line is where the directive begins, so
    // one after a two-line comment is on 2 and one continued over two lines is on 1.
    for (const auto &c : cases) {
        const std::vector<TViolation> found = CheckSource(TreeRules(), "meter/probe.cpp", c.Text);
        if (c.Line == 0) {
            EXPECT_EQ(Report(found), "") << c.Text;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.Text << "\n" << Report(found);
        EXPECT_EQ(found[0].Line, c.Line) << c.Text;
        EXPECT_NE(found[0].Message.find("another form than #include \"header\" or #include "
                                        "<header> on one line"),
                  std::string::npos)
            << found[0].Message;
    }
}

// Files ending in .inc, .hpp and .cc are read like .cpp, and a .txt only when a read file includes
// it; build, build-asan and any folder holding a CMakeCache.txt, at the top or below, are skipped,
// but buildkit is not.
TEST(Layering, EveryFileTheCompilerMayIncludeIsReadAndOnlyBuildFoldersAreLeftOut)
{
    testsupport::TTempDir dir("nivora-layering");
    ASSERT_FALSE(dir.Path().empty());
    const fs::path root = dir.Path();
    Write(root / "low/README.md", "Depends on: nothing.\n");
    Write(root / "low/low.h", "// a header\n");
    Write(root / "high/README.md", "Depends on: nothing.\n");
    const std::string uses = "#include \"low/low.h\"\n";
    Write(root / "high/table.inc", uses);
    Write(root / "high/api.hpp", uses);
    Write(root / "high/old.cc", uses);
    Write(root / "high/a.cpp", "#include \"high/rows.txt\"\n");
    Write(root / "high/rows.txt", uses);  // read because a.cpp includes it
    Write(root / "high/notes.txt", uses); // included by nothing: not read
    // Only build folders are left out: a folder that merely starts with "build" is read.
    Write(root / "buildkit/README.md", "Depends on: nothing.\n");
    Write(root / "buildkit/kit.h", uses);
    Write(root / "build/README.md", "# never read\n");
    Write(root / "build/x.h", uses);
    Write(root / "build-asan/x.h", uses);
    Write(root / "out/CMakeCache.txt", "# a build folder by another name\n");
    Write(root / "out/x.h", uses);
    Write(root / "high/sub/CMakeCache.txt", "# a build folder below the top\n");
    Write(root / "high/sub/x.h", uses);

    std::vector<TViolation> problems;
    const TRules rules = TRules::Read(root, problems);
    ASSERT_EQ(Report(problems), "");
    // buildkit gets a rule from its README; build gets none although it has one.
    EXPECT_EQ(rules.Rules().count("buildkit"), 1u);
    EXPECT_EQ(rules.Rules().count("build"), 0u);
    // Each expected line fills both %s with the file's top folder, e.g. for high/old.cc:
    // "high/old.cc:1: includes "low/low.h" of low, which high may not use (high/README.md does not
    // name low)".
    const std::string refused = ":1: includes \"low/low.h\" of low, which %s may not use "
                                "(%s/README.md does not name low)\n";
    std::string expected;
    for (const char *file :
         {"buildkit/kit.h", "high/api.hpp", "high/old.cc", "high/rows.txt", "high/table.inc"}) {
        // The first element of the relative path is its top folder, buildkit or high.
        const std::string folder = fs::path(file).begin()->string();
        std::string line = file + refused;
        for (size_t at; (at = line.find("%s")) != std::string::npos;)
            line.replace(at, 2, folder);
        expected += line;
    }
    // The report lists the files in path order, as above; notes.txt and the x.h files of build,
    // build-asan, out and high/sub do not appear.
    EXPECT_EQ(Report(CheckSources(rules)), expected);
}

// The link graph as the build writes it (cmake/NivoraLayering.cmake), of a
// small project: links handed on or inside generator expressions and a
// source borrowed from another folder are all read.
TEST(Layering, InterfaceLinksGeneratorExpressionsAndBorrowedSourcesAreChecked)
{
    // A real CMake configure of a small project whose link graph the project's own module writes,
    // checked against READMEs of the same tree.
    testsupport::TTempDir dir("nivora-layering");
    ASSERT_FALSE(dir.Path().empty());
    // The sources go in src, so the build folder and the log beside it lie outside the tree the
    // rules are read from.
    const fs::path root = dir.Path() / "src";
    Write(root / "CMakeLists.txt",
          "cmake_minimum_required(VERSION 3.25)\n"
          "project(Probe LANGUAGES CXX)\n"
          "include(" NIVORA_SOURCE_DIR "/cmake/NivoraLayering.cmake)\n"
          "foreach(d other low high ok)\n  add_subdirectory(${d})\nendforeach()\n"
          "nivora_write_link_graph(${PROJECT_BINARY_DIR}/graph.txt)\n");
    Write(root / "other/README.md", "Depends on: nothing.\n");
    Write(root / "other/other.h", "// other\n");
    Write(root / "other/CMakeLists.txt",
          "add_library(other STATIC other.h)\n"
          "set_target_properties(other PROPERTIES LINKER_LANGUAGE CXX)\n");
    Write(root / "low/README.md", "Depends on: other.\n");
    Write(root / "low/low.cpp", "#include \"other/other.h\"\n");
    Write(root / "low/CMakeLists.txt", "add_library(low STATIC low.cpp)\n");
    Write(root / "high/README.md", "Depends on: nothing.\n");
    Write(root / "high/high.cpp", "// high\n");
    // Three ways high reaches low: an INTERFACE link handed on to its users, a link inside
    // $<BUILD_INTERFACE:...>, and compiling low.cpp directly through ../low.
    Write(root / "high/CMakeLists.txt",
          "add_library(high_handed INTERFACE)\n"
          "target_link_libraries(high_handed INTERFACE low)\n"
          "add_library(high_built STATIC high.cpp)\n"
          "target_link_libraries(high_built PRIVATE $<BUILD_INTERFACE:low>)\n"
          "add_library(high_borrows STATIC high.cpp ../low/low.cpp)\n");
    // A folder allowed all of it passes.
    Write(root / "ok/README.md", "Depends on: low, other.\n");
    Write(root / "ok/CMakeLists.txt",
          "add_library(ok INTERFACE)\n"
          "target_link_libraries(ok INTERFACE $<BUILD_INTERFACE:low>)\n"
          "target_sources(ok INTERFACE ${PROJECT_SOURCE_DIR}/low/low.cpp)\n");
    const fs::path build = dir.Path() / "build";
    // Paths are quoted and CMake's output goes to cmake.log; the test asserts a zero return from
    // std::system.
    const std::string command = std::string("\"" NIVORA_CMAKE "\" -S \"") + root.string() +
                                "\" -B \"" + build.string() +
                                "\" -DCMAKE_CXX_COMPILER=" NIVORA_CXX " >\"" +
                                (dir.Path() / "cmake.log").string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Only configuring ran, so graph.txt must already exist after configuration; nothing is
    // compiled.
    std::ifstream in(build / "graph.txt", std::ios::binary);
    std::ostringstream graph;
    graph << in.rdbuf();

    std::vector<TViolation> problems;
    const TRules rules = TRules::Read(root, problems);
    ASSERT_EQ(Report(problems), "");
    EXPECT_EQ(Report(CheckLinkGraph(rules, graph.str())),
              "high/CMakeLists.txt: high_handed links low of low, which high may not use "
              "(high/README.md does not name low)\n"
              "high/CMakeLists.txt: high_built links low of low, which high may not use "
              "(high/README.md does not name low)\n"
              "high/CMakeLists.txt: high_borrows compiles low/low.cpp of low, which high may not "
              "use (high/README.md does not name low)\n"
              "low/low.cpp:1: includes \"other/other.h\" of other (compiled into high_borrows of "
              "high), which high may not use (high/README.md does not name other)\n")
        << graph.str();
    // The borrowing folder uses what the borrowed source includes.
    EXPECT_EQ(FoldersUsed(rules, graph.str()).at("ok"), (std::set<std::string>{"low", "other"}));
}
