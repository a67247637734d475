// Every list of the program's languages against the language count: the
// lists agree with each other, and a count one higher than the lists fails
// to compile with a message that names each list.
#include "platform/ui/qt_language.h"
#include "tools/lang_compile/lang_source.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct TRun {
    int Code = -1;
    QString Output;
};

TRun RunCMake(const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(NIVORA_CMAKE), arguments);
    if (!p.waitForFinished(240000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

bool Write(const QString &fileName, const QByteArray &bytes)
{
    QFile f(fileName);
    return QDir().mkpath(QFileInfo(fileName).path()) && f.open(QIODevice::WriteOnly) &&
           f.write(bytes) == bytes.size();
}

} // namespace

// Qt's dialog texts are chosen by the language index, so its codes are the
// translation sources' columns, in the same order.
TEST(LanguageLists, QtsCodesAreTheTranslationSourcesColumns)
{
    ASSERT_EQ(ui::kQtLanguageCodes.size(), langsrc::kLanguageCodes.size());
    for (std::size_t i = 0; i < langsrc::kLanguageCodes.size(); ++i)
        EXPECT_EQ(std::string(ui::kQtLanguageCodes[i]), langsrc::kLanguageCodes[i]) << i;
}

// A language added to the count but not to a list stops the build there:
// the translation compiler's codes and the main window's lists (menu items,
// captions, handlers, and Qt's codes) are compiled against a copy of the
// count header one higher, each fails naming its list, and the compiler's
// list compiles at the count as it is.
TEST(LanguageLists, ACountTheListsDoNotMatchFailsToCompileNamingEachList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile header(QStringLiteral(NIVORA_SOURCE_DIR "/i18n/base/lx_languages.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(header.readAll());
    const QRegularExpression count(QStringLiteral(R"(kLanguageCount = (\d+);)"));
    const QRegularExpressionMatch m = count.match(text);
    ASSERT_TRUE(m.hasMatch());
    text.replace(m.capturedStart(1), m.capturedLength(1),
                 QString::number(m.captured(1).toInt() + 1));
    ASSERT_TRUE(Write(dir.filePath("higher/i18n/base/lx_languages.h"), text.toUtf8()));
    ASSERT_TRUE(Write(dir.filePath("CMakeLists.txt"),
                      "cmake_minimum_required(VERSION 3.25)\n"
                      "project(Probe LANGUAGES CXX)\n"
                      "set(CMAKE_CXX_STANDARD 20)\n"
                      "find_package(Qt6 REQUIRED COMPONENTS Widgets)\n"
                      "set(src " NIVORA_SOURCE_DIR ")\n"
                      "add_library(codes OBJECT ${src}/tools/lang_compile/lang_source.cpp)\n"
                      "add_library(codes_as_is OBJECT ${src}/tools/lang_compile/lang_source.cpp)\n"
                      "add_library(menu OBJECT ${src}/app/main_form.cpp)\n"
                      "target_link_libraries(menu PRIVATE Qt6::Widgets)\n"
                      "target_include_directories(codes PRIVATE higher ${src})\n"
                      "target_include_directories(menu PRIVATE higher ${src})\n"
                      "target_include_directories(codes_as_is PRIVATE ${src})\n"));
    const QString build = dir.filePath("build");
    const TRun configured =
        RunCMake({"-S", dir.path(), "-B", build, "-DCMAKE_CXX_COMPILER=" NIVORA_CXX});
    ASSERT_EQ(configured.Code, 0) << configured.Output.toStdString();

    const TRun asIs = RunCMake({"--build", build, "--target", "codes_as_is"});
    EXPECT_EQ(asIs.Code, 0) << asIs.Output.toStdString();
    const struct {
        const char *Target;
        QStringList Lists;
    } probes[] = {
        {"codes", {"langsrc::kLanguageCodes (tools/lang_compile/lang_source.cpp)"}},
        {"menu",
         {"kLanguageItems (app/main_form.cpp)", "ui::kQtLanguageCodes (platform/ui/qt_language.h)",
          "the Language menu's captions (TfrmMain::BuildMenus)",
          "the Language menu's handlers (TfrmMain::BuildMenus, English1Click ..)"}},
    };
    for (const auto &probe : probes) {
        const TRun built = RunCMake({"--build", build, "--target", probe.Target});
        EXPECT_NE(built.Code, 0) << probe.Target;
        for (const QString &list : probe.Lists)
            EXPECT_TRUE(built.Output.contains(QRegularExpression(
                "static assertion failed.*: " + QRegularExpression::escape(list) + " needs? one")))
                << probe.Target << ": " << list.toStdString() << "\n"
                << built.Output.toStdString();
    }
}
