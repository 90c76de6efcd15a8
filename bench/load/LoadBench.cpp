// How fast our loader reads a scene file into the engine, next to OGRE's own scene plug-in and
// the floor (the same engine objects made straight from pugixml, with pugixml's numbers and with
// ours). One process, one engine, the loads alternated round by round over generated scenes of
// 1,000, 10,000 and 100,000 nodes. Not a test: run it by hand or with bench/run.sh (see bench/README.md).
#include "BenchEngine.h"
#include "LoadMethods.h"
#include "MemoryProbe.h"
#include "SvgPlot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using TarnBench::LoadMethod;

struct Options
{
    std::vector<std::string> scenes;
    int rounds = 7;
    std::string resultsDirectory = TARN_BENCH_RESULTS_DIR;
    /// For a profiler: only this method ("A", "B", "F" or "F2"), no warm-up, no report.
    std::string only;
};

/// Timings and memory of one method on one scene, one entry per round.
struct Samples
{
    std::vector<double> milliseconds;
    /// CPU time of the loading thread, user and system: what a busy machine does not inflate.
    std::vector<double> cpuMilliseconds;
    std::vector<double> peakGrowthMiB;
};

struct SceneResult
{
    std::string path;
    size_t nodes = 0;
    double fileMiB = 0;
    Samples a, b, f, f2;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double FileMiB(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file ? static_cast<double>(file.tellg()) / (1024.0 * 1024.0) : 0;
}

double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Measurement
{
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    double peakGrowthMiB = 0;
    TarnBench::SceneCounts counts;
};

/// One load into a fresh scene manager. The scene manager is made before and destroyed after
/// the timed part, together with whatever the loader keeps.
Measurement MeasureOnce(TarnBench::BenchEngine& engine, const LoadMethod& method, const std::string& path)
{
    Ogre::SceneManager* sceneManager = engine.CreateSceneManager();
    TarnBench::MemoryProbe memory;
    memory.Start();
    const double cpuStart = ThreadCpuMilliseconds();
    const Clock::time_point start = Clock::now();
    std::shared_ptr<void> kept = method.load(sceneManager, engine.Window(), path);
    const Clock::time_point end = Clock::now();
    const double cpuEnd = ThreadCpuMilliseconds();
    Measurement measurement;
    measurement.cpuMilliseconds = cpuEnd - cpuStart;
    measurement.peakGrowthMiB = static_cast<double>(memory.PeakGrowth()) / (1024.0 * 1024.0);
    measurement.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    measurement.counts = TarnBench::CountScene(sceneManager);
    kept.reset();
    engine.DestroySceneManager(sceneManager);
    return measurement;
}

void Record(Samples& samples, const Measurement& measurement)
{
    samples.milliseconds.push_back(measurement.milliseconds);
    samples.cpuMilliseconds.push_back(measurement.cpuMilliseconds);
    samples.peakGrowthMiB.push_back(measurement.peakGrowthMiB);
}

std::string DescribeCounts(const TarnBench::SceneCounts& counts)
{
    std::ostringstream text;
    text << counts.nodes << " nodes, " << counts.entities << " entities, " << counts.lights << " lights, "
         << counts.animations << " animations, " << counts.animationStates << " animation states";
    return text.str();
}

/// The warm-up round, which also shows that the loaders made the same scene. OGRE 1.12's plug-in
/// does not read node animations, so only its animation counts may differ.
bool WarmUp(TarnBench::BenchEngine& engine, SceneResult& result, std::ostream& log)
{
    const Measurement a = MeasureOnce(engine, TarnBench::OurLoader(), result.path);
    const Measurement b = MeasureOnce(engine, TarnBench::OgreLoader(), result.path);
    const Measurement f = MeasureOnce(engine, TarnBench::Floor(), result.path);
    const Measurement f2 = MeasureOnce(engine, TarnBench::FastFloor(), result.path);
    result.nodes = f.counts.nodes;
    log << "  A made " << DescribeCounts(a.counts) << "\n";
    log << "  B made " << DescribeCounts(b.counts) << "\n";
    log << "  F made " << DescribeCounts(f.counts) << "\n";
    log << "  F2 made " << DescribeCounts(f2.counts) << "\n";
    const auto sameScene = [](const TarnBench::SceneCounts& one, const TarnBench::SceneCounts& other) {
        return one.nodes == other.nodes && one.entities == other.entities && one.lights == other.lights &&
               one.animations == other.animations && one.animationStates == other.animationStates;
    };
    const bool same = sameScene(a.counts, f.counts) && sameScene(f2.counts, f.counts) &&
                      b.counts.nodes == f.counts.nodes && b.counts.entities == f.counts.entities &&
                      b.counts.lights == f.counts.lights;
    if (!same)
        log << "  the loaders made different scenes: the comparison is void\n";
    return same;
}

bool RunScene(TarnBench::BenchEngine& engine, SceneResult& result, int rounds)
{
    std::cerr << "bench: " << result.path << " (" << Fixed(result.fileMiB, 1) << " MiB)\n";
    if (!WarmUp(engine, result, std::cerr))
        return false;
    for (int round = 0; round < rounds; ++round)
    {
        Record(result.a, MeasureOnce(engine, TarnBench::OurLoader(), result.path));
        Record(result.b, MeasureOnce(engine, TarnBench::OgreLoader(), result.path));
        Record(result.f, MeasureOnce(engine, TarnBench::Floor(), result.path));
        Record(result.f2, MeasureOnce(engine, TarnBench::FastFloor(), result.path));
        std::cerr << "  round " << round + 1 << "/" << rounds << ": A " << Fixed(result.a.milliseconds.back(), 1)
                  << " ms, B " << Fixed(result.b.milliseconds.back(), 1) << " ms, F "
                  << Fixed(result.f.milliseconds.back(), 1) << " ms, F2 " << Fixed(result.f2.milliseconds.back(), 1)
                  << " ms\n";
    }
    return true;
}

std::string Verdict(bool met)
{
    return met ? "met" : "NOT met";
}

/// The one-minute load average: wall times on a machine busier than its cores mean little.
double LoadAverage()
{
    double average = 0;
    return getloadavg(&average, 1) == 1 ? average : 0;
}

void WriteReport(const std::vector<SceneResult>& results, int rounds, double loadAverageAtStart, std::ostream& out)
{
    out << "Scene load benchmark: " << rounds << " rounds of A B F F2 after a warm-up, medians; "
        << std::thread::hardware_concurrency() << " cores (nproc), load average " << Fixed(loadAverageAtStart, 1)
        << " at the start and " << Fixed(LoadAverage(), 1) << " at the end; render system RenderSystem_GL\n";
    out << "  A = Tarn::TarnScene::Load, B = Ogre::DotSceneLoader::load (Plugin_DotScene 1.12),"
           " F = floor (pugixml + direct engine calls), F2 = F with our number conversion\n";
    for (const SceneResult& result : results)
    {
        const double a = Median(result.a.milliseconds);
        const double b = Median(result.b.milliseconds);
        const double f = Median(result.f.milliseconds);
        out << "N=" << result.nodes << " (" << Fixed(result.fileMiB, 1) << " MiB): A " << Fixed(a, 1) << " ms, B "
            << Fixed(b, 1) << " ms, F " << Fixed(f, 1) << " ms; A/B " << Fixed(a / b, 2) << ", A/F "
            << Fixed(a / f, 2) << "; peak memory growth A " << Fixed(Median(result.a.peakGrowthMiB), 1)
            << " MiB (B " << Fixed(Median(result.b.peakGrowthMiB), 1) << ", F "
            << Fixed(Median(result.f.peakGrowthMiB), 1) << ")\n";
        out << "    thread CPU time: A " << Fixed(Median(result.a.cpuMilliseconds), 1) << " ms, B "
            << Fixed(Median(result.b.cpuMilliseconds), 1) << " ms, F " << Fixed(Median(result.f.cpuMilliseconds), 1)
            << " ms; A/B " << Fixed(Median(result.a.cpuMilliseconds) / Median(result.b.cpuMilliseconds), 2) << ", A/F "
            << Fixed(Median(result.a.cpuMilliseconds) / Median(result.f.cpuMilliseconds), 2) << "\n";
        const double f2 = Median(result.f2.milliseconds);
        out << "    the floor with our number conversion: F2 " << Fixed(f2, 1) << " ms; F2/B " << Fixed(f2 / b, 2)
            << ", A/F2 " << Fixed(a / f2, 2) << "\n";
        out << "    A rounds (ms):";
        for (double sample : result.a.milliseconds)
            out << ' ' << Fixed(sample, 1);
        out << "\n";
    }
}

const SceneResult* FindNodes(const std::vector<SceneResult>& results, size_t nodes)
{
    for (const SceneResult& result : results)
        if (result.nodes == nodes)
            return &result;
    return nullptr;
}

void WriteTargets(const std::vector<SceneResult>& results, std::ostream& out)
{
    out << "Targets:\n";
    for (const SceneResult& result : results)
    {
        const double a = Median(result.a.milliseconds);
        const double ab = a / Median(result.b.milliseconds);
        const double af = a / Median(result.f.milliseconds);
        if (result.nodes >= 10000)
            out << "  N=" << result.nodes << ": A/B " << Fixed(ab, 2) << " <= 0.8 " << Verdict(ab <= 0.8) << "\n";
        out << "  N=" << result.nodes << ": A/F " << Fixed(af, 2) << " <= 1.3 " << Verdict(af <= 1.3) << "\n";
    }
    const SceneResult* small = FindNodes(results, 10000);
    const SceneResult* large = FindNodes(results, 100000);
    if (small && large)
    {
        const double growth = Median(large->a.milliseconds) / Median(small->a.milliseconds);
        out << "  A time(100k)/time(10k) " << Fixed(growth, 2) << " <= 11 " << Verdict(growth <= 11) << "\n";
    }
}

void WriteMachineLines(const std::vector<SceneResult>& results, std::ostream& out)
{
    for (const SceneResult& result : results)
    {
        const double a = Median(result.a.milliseconds);
        const double b = Median(result.b.milliseconds);
        const double f = Median(result.f.milliseconds);
        out << "bench N=" << result.nodes << " A_ms=" << Fixed(a, 1) << " B_ms=" << Fixed(b, 1) << " F_ms="
            << Fixed(f, 1) << " A/B=" << Fixed(a / b, 3) << " A/F=" << Fixed(a / f, 3) << "\n";
    }
    const SceneResult* small = FindNodes(results, 10000);
    const SceneResult* large = FindNodes(results, 100000);
    if (small && large)
        out << "bench growth 100k/10k="
            << Fixed(Median(large->a.milliseconds) / Median(small->a.milliseconds), 3) << "\n";
}

bool WritePlot(const std::vector<SceneResult>& results, const std::string& path)
{
    TarnBench::SvgPlot plot("Scene load time against scene size", "nodes in the scene (log)",
                            "median load time, ms (log)");
    struct Line
    {
        const char* label;
        const char* colour;
        bool dashed;
        const Samples SceneResult::*samples;
    };
    const Line lines[] = {{"A: our loader", "#1f5fbf", false, &SceneResult::a},
                          {"B: OGRE DotScene", "#d9731a", false, &SceneResult::b},
                          {"F: floor", "#555555", true, &SceneResult::f},
                          {"F2: floor, our numbers", "#2e8b57", true, &SceneResult::f2}};
    for (const Line& line : lines)
    {
        TarnBench::PlotSeries series;
        series.label = line.label;
        series.colour = line.colour;
        series.dashed = line.dashed;
        for (const SceneResult& result : results)
            series.points.emplace_back(static_cast<double>(result.nodes), Median((result.*line.samples).milliseconds));
        plot.Add(series);
    }
    return plot.Write(path);
}

const LoadMethod* FindMethod(const std::string& key)
{
    for (const LoadMethod* method :
         {&TarnBench::OurLoader(), &TarnBench::OgreLoader(), &TarnBench::Floor(), &TarnBench::FastFloor()})
        if (key == method->key)
            return method;
    return nullptr;
}

int Usage()
{
    std::cerr << "usage: tarn_load_bench [--rounds R (at least 5)] [--results DIR] [--only A|B|F|F2] [SCENE...]\n"
                 "  without scenes it reads the generated ones in " TARN_BENCH_SCENE_DIR "\n"
                 "  (cmake --build <build> --target tarn_bench_scenes writes them)\n";
    return 2;
}

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc)
            options.rounds = std::atoi(argv[++i]);
        else if (argument == "--results" && i + 1 < argc)
            options.resultsDirectory = argv[++i];
        else if (argument == "--only" && i + 1 < argc)
            options.only = argv[++i];
        else if (!argument.empty() && argument[0] == '-')
            return false;
        else
            options.scenes.push_back(argument);
    }
    if (options.scenes.empty())
        for (const char* nodes : {"1000", "10000", "100000"})
            options.scenes.push_back(std::string(TARN_BENCH_SCENE_DIR) + "/bench_" + nodes + ".scene");
    if (!options.only.empty())
        return options.rounds >= 1 && FindMethod(options.only);
    return options.rounds >= 5;
}

/// Loads each scene with one method only, so that a profile shows that method alone.
int ProfileOnly(const Options& options)
{
    const LoadMethod& method = *FindMethod(options.only);
    TarnBench::BenchEngine engine;
    for (const std::string& path : options.scenes)
        for (int round = 0; round < options.rounds; ++round)
            std::cerr << "bench: " << method.label << ", " << path << ": "
                      << Fixed(MeasureOnce(engine, method, path).milliseconds, 1) << " ms\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options))
        return Usage();
    if (!std::getenv("DISPLAY"))
    {
        std::cerr << "tarn_load_bench needs a display (for example under Xvfb; bench/run.sh starts one)\n";
        return 2;
    }
    if (!TarnBench::MemoryProbe::Available())
        std::cerr << "bench: the kernel cannot reset the peak resident size; memory figures are 0\n";
    if (!options.only.empty())
        return ProfileOnly(options);

    std::vector<SceneResult> results;
    for (const std::string& path : options.scenes)
    {
        SceneResult result;
        result.path = path;
        result.fileMiB = FileMiB(path);
        if (result.fileMiB <= 0)
        {
            std::cerr << "bench: cannot read " << path << "\n";
            return Usage();
        }
        results.push_back(result);
    }

    const double loadAverageAtStart = LoadAverage();
    TarnBench::BenchEngine engine;
    for (SceneResult& result : results)
        if (!RunScene(engine, result, options.rounds))
            return 1;

    std::ostringstream report;
    WriteReport(results, options.rounds, loadAverageAtStart, report);
    WriteTargets(results, report);
    WriteMachineLines(results, report);
    std::cout << report.str();

    const std::string plotPath = options.resultsDirectory + "/load_times.svg";
    std::ofstream latest(options.resultsDirectory + "/latest.txt", std::ios::binary);
    latest << report.str();
    if (!latest || !WritePlot(results, plotPath))
    {
        std::cerr << "bench: cannot write the results into " << options.resultsDirectory << "\n";
        return 1;
    }
    std::cerr << "bench: figures in " << options.resultsDirectory << "/latest.txt, plot in " << plotPath << "\n";
    return 0;
}
