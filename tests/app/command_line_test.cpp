// The program's command line, run as its user runs it: the questions it
// answers without a display, an option it does not know, and a start where
// no display can be opened.
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

namespace {

// Outcome of one run. ExitCode stays -1 when the program timed out or did not exit normally, so a
// crash never passes for an expected exit code.
struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TRun RunProgram(const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(NIVORA_PROGRAM), arguments);
    TRun run;
    // A run longer than 20 s is killed and returned with -1 and empty output, which fails every
    // check on its exit code.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // Only a normal exit sets the code, so an abort inside Qt shows as -1 rather than as the 1 the
    // first test expects.
    if (process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// No display at all: no X server, no Wayland compositor, Qt's default platform.
QProcessEnvironment NoDisplay(const testsupport::TProgramRun &program)
{
    // Starts from the helper's environment and removes the three variables, so Qt falls back to
    // its default platform and finds no display to open.
    QProcessEnvironment env = program.Environment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

} // namespace

TEST(CommandLine, WithoutADisplayAStartSaysSoInOneLineAndExitsWithOne)
{
    testsupport::TProgramRun program(QStringLiteral(NIVORA_PROGRAM));
    TRun run = RunProgram({QStringLiteral("--simulate")}, NoDisplay(program));
    EXPECT_EQ(run.ExitCode, 1) << "not Qt's abort";
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("nivora: no display could be opened")))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("nivora --help")));
    // Exactly one newline in stderr means the message is a single line.
    EXPECT_EQ(run.Err.count(QLatin1Char('\n')), 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());

    // A display named that is not there.
    QProcessEnvironment gone = NoDisplay(program);
    // A display number that no server answers; the expected message below names it back as
    // DISPLAY=:4711.
    gone.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    run = RunProgram({}, gone);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, QStringLiteral("nivora: no display could be opened (DISPLAY=:4711); nivora "
                                      "--help lists the options\n"));

    // The questions need none.
    run = RunProgram({QStringLiteral("--version")}, NoDisplay(program));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral("nivora "))) << run.Out.toStdString();
}

TEST(CommandLine, AnUnknownOptionOrArgumentPrintsTheUsageAndExitsWithTwo)
{
    testsupport::TProgramRun program(QStringLiteral(NIVORA_PROGRAM));
    const QProcessEnvironment env = program.Environment(); // offscreen: it would start
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--bogus")},
          QStringList{QStringLiteral("--simulate"), QStringLiteral("file.ghf")},
          QStringList{QStringLiteral("--simulate"), QStringLiteral("-platform")},
          QStringList{QStringLiteral("--version"), QStringLiteral("x")},
          QStringList{QStringLiteral("x"), QStringLiteral("--version")},
          QStringList{QStringLiteral("-h"), QStringLiteral("--bogus")},
          QStringList{QStringLiteral("-vx")}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TRun run = RunProgram(arguments, env);
        // Every one of these argument lists must give exit code 2, the usage on stderr and nothing
        // on stdout. This includes an argument placed before or after --version and the unknown
        // cluster -vx.
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("nivora: "))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("\nUsage: nivora [--simulate]\n")));
        EXPECT_TRUE(run.Out.isEmpty());
    }
    const TRun run = RunProgram({QStringLiteral("--bogus")}, env);
    // The first line names the rejected option in quotes.
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("nivora: unknown option '--bogus'\n")));

    // Qt's own options are the application object's.
    auto nivora = program.Start({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                 QStringLiteral("--simulate"), QStringLiteral("-style=fusion")});
    // The run must reach the running state, which none of the refused cases above do; the
    // program's stderr is printed when it does not.
    EXPECT_TRUE(program.WaitUntilRunning(*nivora)) << nivora->readAllStandardError().toStdString();
    nivora->kill();
    nivora->waitForFinished(10000);
}

TEST(CommandLine, ShortHAndVAreHelpAndVersionAndTheFirstQuestionDecides)
{
    testsupport::TProgramRun program(QStringLiteral(NIVORA_PROGRAM));
    const QProcessEnvironment env = NoDisplay(program);
    const TRun help = RunProgram({QStringLiteral("--help")}, env);
    ASSERT_EQ(help.ExitCode, 0);
    ASSERT_TRUE(help.Out.startsWith(QStringLiteral("Usage: nivora"))) << help.Out.toStdString();
    const TRun version = RunProgram({QStringLiteral("--version")}, env);
    ASSERT_EQ(version.ExitCode, 0);
    ASSERT_TRUE(version.Out.startsWith(QStringLiteral("nivora "))) << version.Out.toStdString();

    // Each short or mixed form must print exactly what the matching long form printed. Whichever
    // of help or version comes first wins, so "-v -h" prints the version.
    const std::pair<QStringList, const TRun *> cases[] = {
        {{QStringLiteral("-h")}, &help},
        {{QStringLiteral("-v")}, &version},
        {{QStringLiteral("--simulate"), QStringLiteral("-v")}, &version},
        {{QStringLiteral("-h"), QStringLiteral("--version")}, &help},
        {{QStringLiteral("-v"), QStringLiteral("-h")}, &version},
    };
    for (const auto &[arguments, expected] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TRun run = RunProgram(arguments, env);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Out, expected->Out);
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    }
}
