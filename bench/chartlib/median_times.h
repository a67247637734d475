// A console reporter that also keeps each run's time for a table printed at the
// end: the median of the repetitions when --benchmark_repetitions asks for
// several, otherwise the median of the runs seen. Runs are found by their
// function name and their arguments as Google Benchmark names them
// ("points:2000", "points:2000/manual:1").
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class TMedianTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (!r.error_message.empty())
                continue;
            const Key key{r.run_name.function_name, r.run_name.args};
            if (r.run_type == Run::RT_Iteration)
                FTimes[key].push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median")
                FMedians[key] = r.GetAdjustedRealTime();
        }
    }

    // The time of function's run with args, in the benchmark's unit; 0 when
    // it did not run.
    double Time(const std::string &function, const std::string &args) const
    {
        const Key key{function, args};
        if (auto m = FMedians.find(key); m != FMedians.end())
            return m->second;
        auto t = FTimes.find(key);
        if (t == FTimes.end() || t->second.empty())
            return 0;
        std::vector<double> times = t->second;
        std::sort(times.begin(), times.end());
        const std::size_t k = times.size() / 2;
        return times.size() % 2 ? times[k] : (times[k - 1] + times[k]) / 2.0;
    }
    // The same for a run with the one argument "points".
    double Time(const std::string &function, int points) const
    {
        return Time(function, "points:" + std::to_string(points));
    }

private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, std::vector<double>> FTimes;
    std::map<Key, double> FMedians;
};

} // namespace bench
