// How fast our loader reads a scene file into the engine, reading ahead on worker threads and on
// the loading thread alone, next to OGRE's own scene plug-in and the floor (the same engine objects made straight from pugixml, with pugixml's numbers and with
// ours). One process, one engine, the loads alternated round by round over generated scenes of
// 1,000, 10,000 and 100,000 nodes, or over export-shaped scenes (--set export: in a folder of
// 2000 other files, alone, with and without animation blocks, with and without names neither
// loader knows). Not a test: run it by hand or with bench/run.sh (see bench/README.md).
#include "BenchEngine.h"
#include "LoadMethods.h"
#include "MemoryProbe.h"
#include "SvgPlot.h"

#include "Tarn/TarnAllowedCores.h"
#include "Tarn/TarnScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using TarnBench::LoadMethod;

struct Options
{
    std::vector<std::string> scenes;
    int rounds = 7;
    /// Rounds, after the timed ones, that measure the peak memory alone: resetting the kernel's
    /// high-water mark and trimming the heap would slow the timed loads.
    int memoryRounds = 2;
    std::string resultsDirectory = TARN_BENCH_RESULTS_DIR;
    /// The report's file in the results directory, without ".txt".
    std::string resultsName = "latest";
    bool exportSet = false;
    /// For a profiler: only this method ("A", "A1", "B", "F" or "F2"), no warm-up, no report.
    std::string only;
    /// Internal: the peak memory growth of one load by this method, printed, in a process of its
    /// own (see PeakGrowthInFreshProcess).
    std::string memoryOf;
};

/// Timings and memory of one method on one scene, one entry per round.
struct Samples
{
    // Wall time of the load. The same index means the same round in every method's samples, which
    // PairedRatio relies on.
    std::vector<double> milliseconds;
    /// CPU time of the loading thread, user and system: what a busy machine does not inflate.
    std::vector<double> cpuMilliseconds;
    /// CPU time of the whole process: the loading thread and the threads reading ahead.
    std::vector<double> processCpuMilliseconds;
    // How far memory rose above its level at the start of the load, at its highest point.
    std::vector<double> peakGrowthMiB;
};

struct SceneResult
{
    std::string path;
    /// The scene's folder and file stem, such as folder/export_200.
    std::string label;
    size_t nodes = 0;
    double fileMiB = 0;
    /// By method key.
    std::map<std::string, Samples> samples;

    // Throws for a key without samples instead of inserting an empty entry, so a mistyped key
    // cannot pass as a median of 0.
    const Samples& Of(const char* key) const { return samples.at(key); }
};

// Takes a copy because it sorts. An even count gives the mean of the middle two: 9, 7, 12, 8 sorts
// to 7, 8, 9, 12 and yields 8.5. No values yield 0.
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

std::string SceneLabel(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    const std::string::size_type folderStart = slash == std::string::npos || slash == 0 ? 0 : path.find_last_of('/', slash - 1) + 1;
    std::string label = path.substr(folderStart);
    const std::string::size_type dot = label.find_last_of('.');
    return dot == std::string::npos ? label : label.substr(0, dot);
}

// The file is opened at its end, so the read position is its size. A file that cannot be opened
// counts as 0, which main takes as unreadable, just like an empty one.
double FileMiB(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file ? static_cast<double>(file.tellg()) / (1024.0 * 1024.0) : 0;
}

// Joins the two parts of the clock: 2 s and 500,000,000 ns make 2500 ms. Only the difference
// between two readings of the same clock has a meaning here.
double CpuMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Measurement
{
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    double processCpuMilliseconds = 0;
    double peakGrowthMiB = 0;
    TarnBench::SceneCounts counts;
};

/// One load into a fresh scene manager. The scene manager is made before and destroyed after
/// the timed part, together with whatever the loader keeps.
Measurement MeasureOnce(TarnBench::BenchEngine& engine, const LoadMethod& method, const std::string& path,
                        bool probeMemory = false)
{
    Ogre::SceneManager* sceneManager = engine.CreateSceneManager();
    TarnBench::MemoryProbe memory;
    if (probeMemory)
        memory.Start();
    const double cpuStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    const double processCpuStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    const Clock::time_point start = Clock::now();
    std::shared_ptr<void> kept = method.load(sceneManager, engine.Window(), path);
    const Clock::time_point end = Clock::now();
    const double cpuEnd = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    const double processCpuEnd = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    Measurement measurement;
    measurement.cpuMilliseconds = cpuEnd - cpuStart;
    measurement.processCpuMilliseconds = processCpuEnd - processCpuStart;
    if (probeMemory)
        measurement.peakGrowthMiB = static_cast<double>(memory.PeakGrowth()) / (1024.0 * 1024.0);
    measurement.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    measurement.counts = TarnBench::CountScene(sceneManager);
    kept.reset();
    engine.DestroySceneManager(sceneManager);
    return measurement;
}

void RecordTimes(Samples& samples, const Measurement& measurement)
{
    samples.milliseconds.push_back(measurement.milliseconds);
    samples.cpuMilliseconds.push_back(measurement.cpuMilliseconds);
    samples.processCpuMilliseconds.push_back(measurement.processCpuMilliseconds);
}

std::string DescribeCounts(const TarnBench::SceneCounts& counts)
{
    std::ostringstream text;
    text << counts.nodes << " nodes, " << counts.entities << " entities, " << counts.lights << " lights, "
         << counts.animations << " animations, " << counts.animationStates << " animation states";
    return text.str();
}

// Compares the numbers of objects only; names, transforms and keyframes are not looked at.
bool SameScene(const TarnBench::SceneCounts& one, const TarnBench::SceneCounts& other)
{
    return one.nodes == other.nodes && one.entities == other.entities && one.lights == other.lights &&
           one.animations == other.animations && one.animationStates == other.animationStates;
}

/// The warm-up round, which also shows that the loaders made the same scene. OGRE 1.12's plug-in
/// does not read node animations, so only its animation counts may differ.
bool WarmUp(TarnBench::BenchEngine& engine, SceneResult& result, std::ostream& log)
{
    std::map<std::string, TarnBench::SceneCounts> counts;
    for (const LoadMethod* method : TarnBench::AllMethods())
    {
        // Only the counts are kept. The times of this first pass, which also pays for cold file
        // caches and first-use setup, are dropped.
        counts[method->key] = MeasureOnce(engine, *method, result.path).counts;
        log << "  " << method->key << " made " << DescribeCounts(counts[method->key]) << "\n";
    }
    // The floor is the yardstick for the others. Both references stay valid during the lookups
    // below, because a map does not move its elements.
    const TarnBench::SceneCounts& floor = counts["F"];
    const TarnBench::SceneCounts& ogre = counts["B"];
    result.nodes = floor.nodes;
    // The plug-in is held to nodes, entities and lights; the three other loaders below must match
    // the floor in all five counts.
    bool same = ogre.nodes == floor.nodes && ogre.entities == floor.entities && ogre.lights == floor.lights;
    for (const char* key : {"A", "A1", "F2"})
        same = same && SameScene(counts[key], floor);
    if (!same)
        log << "  the loaders made different scenes: the comparison is void\n";
    return same;
}

/// What the measuring process prints before its figure, on a line of its own (the engine may
/// print before it).
const std::string MEMORY_LINE = "\nbench-memory ";

/// The peak memory growth of one load by the method, in a process of its own that first loads the
/// scene once on one thread (the engine's and the resource group's first-time allocations; it
/// leaves nothing in other threads' heaps). Measured in the process that timed the loads, a load
/// reading ahead grows into pages that earlier loads left in the worker threads' heaps, which
/// malloc_trim cannot give back (the top of a thread's heap), and shows a third less than it
/// takes; negative when the measuring process fails.
double PeakGrowthInFreshProcess(const std::string& key, const std::string& path)
{
    int output[2];
    if (pipe(output) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    const std::string threads = std::to_string(TarnBench::OurReadAheadThreads());
    std::vector<std::string> arguments = {"tarn_load_bench", "--memory-of", key, "--threads", threads, path};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool started = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(got));
    close(output[0]);
    int status = 0;
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const size_t line = printed.rfind(MEMORY_LINE);
    return line == std::string::npos ? -1 : std::atof(printed.c_str() + line + MEMORY_LINE.size());
}

bool RunScene(TarnBench::BenchEngine& engine, SceneResult& result, int rounds, int memoryRounds)
{
    std::cerr << "bench: " << result.path << " (" << Fixed(result.fileMiB, 1) << " MiB)\n";
    if (!WarmUp(engine, result, std::cerr))
        return false;
    for (int round = 0; round < rounds; ++round)
    {
        std::cerr << "  round " << round + 1 << "/" << rounds << ":";
        for (const LoadMethod* method : TarnBench::AllMethods())
        {
            Samples& samples = result.samples[method->key];
            RecordTimes(samples, MeasureOnce(engine, *method, result.path));
            std::cerr << " " << method->key << " " << Fixed(samples.milliseconds.back(), 1) << " ms";
        }
        std::cerr << "\n";
    }
    for (int round = 0; round < memoryRounds; ++round)
        for (const LoadMethod* method : TarnBench::AllMethods())
        {
            const double growth = PeakGrowthInFreshProcess(method->key, result.path);
            if (growth < 0)
            {
                std::cerr << "bench: the memory of " << method->key << " could not be measured\n";
                return false;
            }
            result.samples[method->key].peakGrowthMiB.push_back(growth);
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
    // getloadavg returns how many averages it filled in, so anything but 1 means there is no
    // figure, and 0 is reported.
    return getloadavg(&average, 1) == 1 ? average : 0;
}

double MedianTime(const SceneResult& result, const char* key)
{
    return Median(result.Of(key).milliseconds);
}

/// The median of the rounds' own ratios: the loads of a round run one after the other, so a machine
/// that grows busier or quieter between rounds moves both sides of a round alike.
double PairedRatio(const SceneResult& result, const char* top, const char* bottom)
{
    // For A times of 10, 20, 12 and B times of 20, 40, 20 the ratios are 0.5, 0.5 and 0.6, so the
    // result is 0.5. Dividing the medians would give 12 / 20 = 0.6, shifted by the slow second
    // round.
    const std::vector<double>& tops = result.Of(top).milliseconds;
    const std::vector<double>& bottoms = result.Of(bottom).milliseconds;
    std::vector<double> ratios;
    for (size_t round = 0; round < tops.size() && round < bottoms.size(); ++round)
        ratios.push_back(tops[round] / bottoms[round]);
    return Median(ratios);
}

double MedianCpu(const SceneResult& result, const char* key)
{
    return Median(result.Of(key).cpuMilliseconds);
}

double MedianPeak(const SceneResult& result, const char* key)
{
    return Median(result.Of(key).peakGrowthMiB);
}

void WriteReport(const std::vector<SceneResult>& results, const Options& options, double loadAverageAtStart,
                 std::ostream& out)
{
    out << "Scene load benchmark: " << options.rounds << " rounds of A A1 B F F2 after a warm-up, medians (ratios: of the rounds' own), "
        << options.memoryRounds << " rounds of memory apart; " << Tarn::AllowedCores() << " of the machine's "
        << std::thread::hardware_concurrency() << " cores allowed, load average " << Fixed(loadAverageAtStart, 1)
        << " at the start and " << Fixed(LoadAverage(), 1) << " at the end; render system RenderSystem_GL\n";
    const unsigned workers = TarnBench::OurReadAheadThreads();
    out << "  A = Tarn::TarnScene::Load (reading ahead on " << workers << (workers == 1 ? " worker thread" : " worker threads")
        << " from 512 KiB on, on one thread while the load average leaves fewer than two of the allowed cores"
           " free, of two cores less than one and a half), A1 = the same with READ_ON_ONE_THREAD,\n"
           "  B = Ogre::DotSceneLoader::load (Plugin_DotScene 1.12),"
           " F = floor (pugixml + direct engine calls), F2 = F with our number conversion\n";
    for (const SceneResult& result : results)
    {
        const double a = MedianTime(result, "A");
        const double a1 = MedianTime(result, "A1");
        const double b = MedianTime(result, "B");
        const double f = MedianTime(result, "F");
        const double f2 = MedianTime(result, "F2");
        out << result.label << " N=" << result.nodes << " (" << Fixed(result.fileMiB, 1) << " MiB): A " << Fixed(a, 1) << " ms, A1 "
            << Fixed(a1, 1) << " ms, B " << Fixed(b, 1) << " ms, F " << Fixed(f, 1) << " ms; A/B "
            << Fixed(PairedRatio(result, "A", "B"), 2) << ", A/F " << Fixed(PairedRatio(result, "A", "F"), 2)
            << "; A1/B " << Fixed(PairedRatio(result, "A1", "B"), 2) << ", A1/F "
            << Fixed(PairedRatio(result, "A1", "F"), 2) << "; A/A1 " << Fixed(PairedRatio(result, "A", "A1"), 2) << "\n";
        out << "    peak memory growth: A " << Fixed(MedianPeak(result, "A"), 1) << " MiB, A1 "
            << Fixed(MedianPeak(result, "A1"), 1) << ", B " << Fixed(MedianPeak(result, "B"), 1) << ", F "
            << Fixed(MedianPeak(result, "F"), 1) << "\n";
        out << "    loading thread CPU time: A " << Fixed(MedianCpu(result, "A"), 1) << " ms, A1 "
            << Fixed(MedianCpu(result, "A1"), 1) << ", B " << Fixed(MedianCpu(result, "B"), 1) << ", F "
            << Fixed(MedianCpu(result, "F"), 1) << "; A/B " << Fixed(MedianCpu(result, "A") / MedianCpu(result, "B"), 2)
            << "; the whole process for A " << Fixed(Median(result.Of("A").processCpuMilliseconds), 1) << " ms\n";
        out << "    the floor with our number conversion: F2 " << Fixed(f2, 1) << " ms; F2/B "
            << Fixed(PairedRatio(result, "F2", "B"), 2) << ", A/F2 " << Fixed(PairedRatio(result, "A", "F2"), 2) << "\n";
        for (const char* key : {"A", "A1"})
        {
            out << "    " << key << " rounds (ms):";
            for (double sample : result.Of(key).milliseconds)
                out << ' ' << Fixed(sample, 1);
            out << "\n";
        }
    }
}

// Matches the exact node count and returns the first hit, or null. The pointer goes into the given
// vector and holds only while that is left unchanged.
const SceneResult* FindNodes(const std::vector<SceneResult>& results, size_t nodes)
{
    for (const SceneResult& result : results)
        if (result.nodes == nodes)
            return &result;
    return nullptr;
}

const SceneResult* FindLabel(const std::vector<SceneResult>& results, const std::string& label)
{
    for (const SceneResult& result : results)
        if (result.label == label)
            return &result;
    return nullptr;
}

// The caller judges the unrounded value while the text shows two decimals: a ratio of 0.754 prints
// as 0.75 and is still NOT met against 0.75.
void WriteTarget(std::ostream& out, const std::string& what, double value, const char* bound, bool met)
{
    out << "  " << what << " " << Fixed(value, 2) << " " << bound << " " << Verdict(met) << "\n";
}

/// The goals on export-shaped scenes. On two cores or fewer reading ahead must merely not lose.
void WriteExportTargets(const std::vector<SceneResult>& results, std::ostream& out)
{
    out << "Targets:\n";
    const bool fewCores = Tarn::AllowedCores() <= 2;
    for (const SceneResult& result : results)
    {
        if (result.label.rfind("names/", 0) == 0)
            continue;
        const std::string at = result.label + ": ";
        const double a1b = PairedRatio(result, "A1", "B");
        WriteTarget(out, at + "A1/B", a1b, "<= 0.9", a1b <= 0.9);
        const double ab = PairedRatio(result, "A", "B");
        const double aa1 = PairedRatio(result, "A", "A1");
        if (fewCores)
        {
            WriteTarget(out, at + "A/B", ab, "<= 1.0", ab <= 1.0);
            // A file the loader reads on one thread anyway gives A and A1 the same path.
            if (result.fileMiB * 1024 * 1024 >= Tarn::TarnScene::DefaultReadAheadSettings().minimumFileBytes)
                WriteTarget(out, at + "A/A1", aa1, "<= 1.0", aa1 <= 1.0);
            else
                out << "  " << at << "A/A1 " << Fixed(aa1, 2) << " (read on one thread either way)\n";
        }
        else if (result.nodes >= 10000)
            WriteTarget(out, at + "A/B", ab, "<= 0.7", ab <= 0.7);
        const double peakA = MedianPeak(result, "A");
        const double peakB = MedianPeak(result, "B");
        if (peakA > 0 || peakB > 0)
            WriteTarget(out, at + "peak memory growth A (MiB)", peakA, ("<= B's " + Fixed(peakB, 1)).c_str(),
                        peakA <= peakB);
    }
    const SceneResult* small = FindLabel(results, "alone_10000/export_10000");
    const SceneResult* large = FindLabel(results, "alone_100000/export_100000");
    if (small && large)
        for (const char* key : {"A", "A1"})
        {
            const double growth = MedianTime(*large, key) / MedianTime(*small, key);
            WriteTarget(out, std::string(key) + " time(100k)/time(10k), alone", growth, "<= 10.5", growth <= 10.5);
        }
    const SceneResult* known = FindLabel(results, "names/known_3000");
    const SceneResult* unknown = FindLabel(results, "names/unknown_3000");
    if (known && unknown)
        for (const char* key : {"A", "A1"})
        {
            const double cost = MedianTime(*unknown, key) / MedianTime(*known, key);
            WriteTarget(out, std::string(key) + " time(6 unknown names a node)/time(none), 3000 nodes", cost, "<= 1.3",
                        cost <= 1.3);
        }
}

// The verdicts are text only. A missed target does not change the exit code of the program.
void WriteTargets(const std::vector<SceneResult>& results, std::ostream& out)
{
    out << "Targets:\n";
    for (const SceneResult& result : results)
    {
        const std::string at = "N=" + std::to_string(result.nodes) + ": ";
        const double ab = PairedRatio(result, "A", "B");
        const double af = PairedRatio(result, "A", "F");
        // The time ratios are judged from 10,000 nodes up. A scene of 1,000 nodes gets only the
        // memory line.
        if (result.nodes >= 10000)
        {
            WriteTarget(out, at + "A/B", ab, "<= 0.75", ab <= 0.75);
            WriteTarget(out, at + "A/F", af, "<= 1.0", af <= 1.0);
        }
        const double peakA = MedianPeak(result, "A");
        const double peakB = MedianPeak(result, "B");
        WriteTarget(out, at + "peak memory growth A (MiB)", peakA, ("<= B's " + Fixed(peakB, 1)).c_str(),
                    peakA <= peakB);
    }
    // The growth check needs scenes of exactly these two sizes in the run and is left out
    // otherwise.
    const SceneResult* small = FindNodes(results, 10000);
    const SceneResult* large = FindNodes(results, 100000);
    if (small && large)
    {
        // Ten times the nodes should cost about ten times the time; the bound leaves 5 percent on
        // top. From 200 ms at 10,000 nodes, up to 2100 ms at 100,000 still meets it.
        const double growth = MedianTime(*large, "A") / MedianTime(*small, "A");
        WriteTarget(out, "A time(100k)/time(10k)", growth, "<= 10.5", growth <= 10.5);
        // The two scenes are timed minutes apart: a machine that grew busier in between shows in
        // the others' growth too.
        out << "    in the same run: B " << Fixed(MedianTime(*large, "B") / MedianTime(*small, "B"), 2) << ", F "
            << Fixed(MedianTime(*large, "F") / MedianTime(*small, "F"), 2) << ", A1 "
            << Fixed(MedianTime(*large, "A1") / MedianTime(*small, "A1"), 2) << "\n";
    }
}

void WriteMachineLines(const std::vector<SceneResult>& results, bool exportSet, std::ostream& out)
{
    for (const SceneResult& result : results)
    {
        const double a = MedianTime(result, "A");
        const double b = MedianTime(result, "B");
        const double f = MedianTime(result, "F");
        out << "bench " << result.label << " N=" << result.nodes << " A_ms=" << Fixed(a, 1) << " A1_ms=" << Fixed(MedianTime(result, "A1"), 1)
            << " B_ms=" << Fixed(b, 1) << " F_ms=" << Fixed(f, 1) << " A/B=" << Fixed(PairedRatio(result, "A", "B"), 3)
            << " A/F=" << Fixed(PairedRatio(result, "A", "F"), 3) << " A1/B=" << Fixed(PairedRatio(result, "A1", "B"), 3)
            << " A/A1=" << Fixed(PairedRatio(result, "A", "A1"), 3) << "\n";
    }
    // The export set's growth compares the scenes alone in their folders, as its target does.
    const SceneResult* small =
        exportSet ? FindLabel(results, "alone_10000/export_10000") : FindNodes(results, 10000);
    const SceneResult* large =
        exportSet ? FindLabel(results, "alone_100000/export_100000") : FindNodes(results, 100000);
    if (small && large)
        out << "bench growth 100k/10k=" << Fixed(MedianTime(*large, "A") / MedianTime(*small, "A"), 3) << "\n";
}

bool WritePlot(const std::vector<SceneResult>& results, const std::string& path)
{
    TarnBench::SvgPlot plot("Scene load time against scene size", "nodes in the scene (log)",
                            "median load time, ms (log)");
    // Ties the look of a curve to the method key its medians are looked up by.
    struct Line
    {
        const char* label;
        const char* colour;
        bool dashed;
        const char* key;
    };
    const Line lines[] = {{"A: our loader", "#1f5fbf", false, "A"},
                          {"A1: our loader, one thread", "#7fa7e6", true, "A1"},
                          {"B: OGRE DotScene", "#d9731a", false, "B"},
                          {"F: floor", "#555555", true, "F"},
                          {"F2: floor, our numbers", "#2e8b57", true, "F2"}};
    for (const Line& line : lines)
    {
        TarnBench::PlotSeries series;
        series.label = line.label;
        series.colour = line.colour;
        series.dashed = line.dashed;
        // One point per scene in the order the scenes were given, which is the order of the
        // command line.
        for (const SceneResult& result : results)
            series.points.emplace_back(static_cast<double>(result.nodes), MedianTime(result, line.key));
        plot.Add(series);
    }
    return plot.Write(path);
}

// Returns null for an unknown key, which is how ParseArguments rejects a wrong --only.
const LoadMethod* FindMethod(const std::string& key)
{
    for (const LoadMethod* method : TarnBench::AllMethods())
        if (key == method->key)
            return method;
    return nullptr;
}

int Usage()
{
    std::cerr << "usage: tarn_load_bench [--rounds R (at least 3)] [--memory-rounds M] [--results DIR] [--name NAME]\n"
                 "                       [--set plain|export] [--only A|A1|B|F|F2] [--threads T] [SCENE...]\n"
                 "  --threads: the worker threads A reads ahead on (the loader's default otherwise)\n"
                 "  --set export: the export-shaped scenes in " TARN_BENCH_EXPORT_DIR "\n"
                 "    (cmake --build <build> --target tarn_bench_export_scenes writes them)\n"
                 "  --name: the report lands in DIR/NAME.txt (latest.txt otherwise)\n"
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
        else if (argument == "--memory-rounds" && i + 1 < argc)
            options.memoryRounds = std::atoi(argv[++i]);
        else if (argument == "--name" && i + 1 < argc)
            options.resultsName = argv[++i];
        else if (argument == "--set" && i + 1 < argc)
        {
            const std::string set = argv[++i];
            if (set != "plain" && set != "export")
                return false;
            options.exportSet = set == "export";
        }
        else if (argument == "--threads" && i + 1 < argc)
            TarnBench::SetOurReadAheadThreads(static_cast<unsigned>(std::atoi(argv[++i])));
        else if (argument == "--only" && i + 1 < argc)
            options.only = argv[++i];
        else if (argument == "--memory-of" && i + 1 < argc)
            options.memoryOf = argv[++i];
        else if (!argument.empty() && argument[0] == '-')
            return false;
        else
            options.scenes.push_back(argument);
    }
    if (options.scenes.empty() && options.exportSet)
        for (const char* scene : {"folder/export_200", "folder/export_1000", "folder/export_10000",
                                  "folder/export_100000", "folder/export_animated_10000", "alone_10000/export_10000",
                                  "alone_100000/export_100000", "names/known_3000", "names/unknown_3000"})
            options.scenes.push_back(std::string(TARN_BENCH_EXPORT_DIR) + "/" + scene + ".scene");
    if (options.scenes.empty())
        for (const char* nodes : {"1000", "10000", "100000"})
            options.scenes.push_back(std::string(TARN_BENCH_SCENE_DIR) + "/bench_" + nodes + ".scene");
    if (!options.memoryOf.empty())
        return FindMethod(options.memoryOf) && options.scenes.size() == 1;
    if (!options.only.empty())
        return options.rounds >= 1 && FindMethod(options.only);
    return options.rounds >= 3 && options.memoryRounds >= 0;
}

/// The child of PeakGrowthInFreshProcess.
int MeasureMemoryOnly(const Options& options)
{
    const LoadMethod* method = FindMethod(options.memoryOf);
    const LoadMethod* warmUp = FindMethod("A1");
    TarnBench::BenchEngine engine;
    MeasureOnce(engine, *warmUp, options.scenes.front());
    std::cout << MEMORY_LINE << Fixed(MeasureOnce(engine, *method, options.scenes.front(), true).peakGrowthMiB, 3)
              << "\n";
    return 0;
}

/// Loads each scene with one method only, so that a profile shows that method alone.
int ProfileOnly(const Options& options)
{
    // Cannot be null here, since ParseArguments accepts only keys that FindMethod knows.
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
    if (!options.memoryOf.empty())
        return MeasureMemoryOnly(options);
    if (!options.only.empty())
        return ProfileOnly(options);

    std::vector<SceneResult> results;
    for (const std::string& path : options.scenes)
    {
        SceneResult result;
        result.path = path;
        result.label = SceneLabel(path);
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
        if (!RunScene(engine, result, options.rounds, options.memoryRounds))
            return 1;

    std::ostringstream report;
    WriteReport(results, options, loadAverageAtStart, report);
    if (options.exportSet)
        WriteExportTargets(results, report);
    else
        WriteTargets(results, report);
    WriteMachineLines(results, options.exportSet, report);
    std::cout << report.str();

    // The export set has several scenes of one size (in the folder, alone, animated): no plot.
    const std::string plotPath = options.resultsDirectory + "/load_times.svg";
    std::ofstream latest(options.resultsDirectory + "/" + options.resultsName + ".txt", std::ios::binary);
    latest << report.str();
    if (!latest || (!options.exportSet && !WritePlot(results, plotPath)))
    {
        std::cerr << "bench: cannot write the results into " << options.resultsDirectory << "\n";
        return 1;
    }
    std::cerr << "bench: figures in " << options.resultsDirectory << "/" << options.resultsName << ".txt"
              << (options.exportSet ? "" : ", plot in " + plotPath) << "\n";
    return 0;
}
