// Reading the settings at start (app::ReadStartSettings) from the settings
// file: one of the size the program writes, and one of 57 MB with a million
// keys, which is set aside unread. Milliseconds per read, the set-aside
// included. Goal: well under a second for any file; the large one no slower
// than a few milliseconds.
#include "app/settings.h"
#include "bench/bench_main.h"
#include "platform/rtl/registry.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string SettingsText(bool oversized)
{
    std::string text = "; Nivora registry\n[HKEY_CURRENT_USER\\SOFTWARE\\Nivora]\n"
                       "\"LxLangIndex\"=dword:00000003\n"
                       "\"RealTimeRate\"=hex:00,00,00,00,00,00,04,40\n";
    char key[64];
    for (int n = 0; oversized && n < 1000000; ++n) {
        std::snprintf(key, sizeof key, "[HKEY_CURRENT_USER\\SOFTWARE\\k%07d]\n\"v\"=dword:%08x\n",
                      n, n);
        text += key;
    }
    return text;
}

void BM_ReadStartSettings(benchmark::State &state)
{
    const bool oversized = state.range(0) != 0;
    QTemporaryDir dir;
    rtl::TRegistryBackendScope registry(rtl::TRegistryBackend::File);
    ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
    const std::filesystem::path file = rtl::RegistryFileName();
    std::filesystem::create_directories(file.parent_path());
    const std::string text = SettingsText(oversized);
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto &entry : std::filesystem::directory_iterator(file.parent_path()))
            std::filesystem::remove(entry.path());
        std::ofstream(file, std::ios::binary) << text;
        state.ResumeTiming();
        const app::TSettingsRead read = app::ReadStartSettings();
        benchmark::DoNotOptimize(read.Values.gLanguageIndex);
        if (read.SetAside.Oversized != oversized)
            state.SkipWithError("the file was not taken as it should be");
    }
    state.counters["file MB"] = static_cast<double>(text.size()) / 1e6;
    ::unsetenv("XDG_CONFIG_HOME");
}
BENCHMARK(BM_ReadStartSettings)
    ->ArgName("oversized")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
