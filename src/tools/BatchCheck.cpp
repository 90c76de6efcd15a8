/*
 * Checks many scene files in parallel by handing them one at a time to worker processes and
 * collecting what these report. RunBatchCheck gathers the files, and BatchRun loops over three
 * steps: idle slots get a file, output that has arrived is read, and files past their deadline are
 * ended. A file leaves its slot through Finish, which prints its lines and stores its outcome, so
 * the loop is done when there are as many outcomes as files. The slots are handled on one thread
 * that waits in poll, so they need no locking. Outcomes come in the order the files finished, not
 * the order given.
 */
#include "BatchCheck.h"

#include "BatchReport.h"
#include "ProgressBar.h"
#include "SceneFiles.h"
#include "WorkerProcess.h"
#include "WorkerRecord.h"

#include "Tarn/TarnAllowedCores.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace TarnTools {

namespace {

typedef std::chrono::steady_clock Clock;

const int BAR_WIDTH = 30;

/// The worker's own command line: the load's options, without the files.
std::vector<std::string> WorkerArguments(const ToolArguments& arguments)
{
    // The files are left out because they go to the worker later, one name a line on its standard
    // input.
    std::vector<std::string> worker{"check", "--worker"};
    for (const std::string& folder : arguments.groupDirectories)
        worker.push_back("--group-dir=" + folder);
    for (const std::string& option : LoadOptionNames(arguments.loadOptions))
        worker.push_back("--option=" + option);
    return worker;
}

/// The bar on a terminal, redrawn after every file; nothing when standard error is not one.
class BatchProgress
{
public:
    explicit BatchProgress(size_t total) : total(total), shown(isatty(STDERR_FILENO)) {}

    /// The file's lines, above the bar.
    void Print(const FileOutcome& outcome)
    {
        Clear();
        for (const Diagnostic& diagnostic : outcome.diagnostics)
            std::cerr << FormatDiagnostic(diagnostic, outcome.sceneFile) << '\n';
        ++done;
        Draw();
    }

    void Clear()
    {
        // Goes back to the start of the line and erases it, so a file's lines do not land on the
        // remains of the bar, which Draw leaves without a newline.
        if (shown)
            std::cerr << "\r\033[K" << std::flush;
    }

private:
    void Draw()
    {
        // No bar is drawn after the last file, so none is left for the summary to run into. After
        // 5 of 20 files the bar stands at 0.25, followed by "5/20 files".
        if (shown && done < total)
            std::cerr << ProgressBar::Render(Ogre::Real(done) / Ogre::Real(total), BAR_WIDTH) << ' ' << done << '/'
                      << total << " files" << std::flush;
    }

    size_t total;
    size_t done = 0;
    bool shown;
};

/// A worker and the file it has in hand, if any.
struct Slot
{
    std::unique_ptr<WorkerProcess> process;
    /// Index of the file in hand, -1 while idle.
    long file = -1;
    Clock::time_point deadline;
    FileOutcome outcome;
};

/// The worker cannot check anything (no display, say): no file would fare better.
class FatalWorkerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class BatchRun
{
public:
    // Sizes are read through this->files because the parameter of the same name has been moved
    // from by then; files must stay declared before progress and slots. There are never more slots
    // than files: 8 jobs for 3 files make 3 slots, and 0 jobs stands for the number of allowed
    // cores.
    BatchRun(const ToolArguments& arguments, std::vector<std::string> files)
        : workerArguments(WorkerArguments(arguments)), files(std::move(files)),
          timeout(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(arguments.batch.timeoutSeconds))),
          seconds(arguments.batch.timeoutSeconds), progress(this->files.size()),
          slots(std::min<size_t>(arguments.batch.jobs ? arguments.batch.jobs : Tarn::AllowedCores(), this->files.size()))
    {
    }

    std::vector<FileOutcome> Run()
    {
        while (outcomes.size() < files.size())
        {
            HandOutFiles();
            WaitForWorkers();
            EndLateFiles();
        }
        progress.Clear();
        return outcomes;
    }

private:
    void HandOutFiles()
    {
        for (Slot& slot : slots)
        {
            if (slot.file >= 0 || next == files.size())
                continue;
            // A worker is started when there is a file for it, at first and again after the slot's
            // last one ended or was late. Otherwise it is reused, which saves starting an engine
            // for each file.
            if (!slot.process)
                slot.process = std::make_unique<WorkerProcess>(workerArguments);
            slot.file = static_cast<long>(next);
            slot.outcome = FileOutcome{files[next++], {}, false};
            slot.deadline = Clock::now() + timeout;
            // A worker that no longer reads shows as the end of its output.
            slot.process->Send(slot.outcome.sceneFile);
        }
    }

    void WaitForWorkers()
    {
        std::vector<pollfd> polled;
        // busy[i] is the slot behind polled[i]; idle slots are skipped, so positions in slots
        // would not match.
        std::vector<Slot*> busy;
        Clock::time_point soonest = Clock::time_point::max();
        for (Slot& slot : slots)
        {
            if (slot.file < 0)
                continue;
            polled.push_back(pollfd{slot.process->OutputDescriptor(), POLLIN, 0});
            busy.push_back(&slot);
            soonest = std::min(soonest, slot.deadline);
        }
        // The cast cuts off part milliseconds, so 2.7 ms left would wait 2 and wake too early; the
        // added one makes it 3. A deadline already past is raised to 0 below, as poll takes a
        // negative time to mean no limit.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - Clock::now()).count() + 1;
        // A wait that failed, for instance cut short by a signal, says nothing about the
        // descriptors; Run still looks at the deadlines and comes round again.
        if (poll(polled.data(), polled.size(), static_cast<int>(std::max<long long>(wait, 0))) < 0)
            return;
        // Tests for any event, not just POLLIN, as a closed pipe may report POLLHUP alone.
        for (size_t index = 0; index < polled.size(); ++index)
            if (polled[index].revents != 0)
                ReadFrom(*busy[index]);
    }

    void ReadFrom(Slot& slot)
    {
        std::vector<std::string> lines;
        // Lines that came together with the end of the output are taken first, so a file whose end
        // record got through keeps its result. That record sets slot.file to -1, and lines after
        // it are dropped.
        const bool open = slot.process->Read(lines);
        for (const std::string& line : lines)
            if (slot.file >= 0)
                TakeRecord(slot, ParseWorkerRecord(line));
        if (!open && slot.file >= 0)
            Fail(slot, "the check of this file " + slot.process->WaitForEnd());
        // Comes after WaitForEnd, which needs the process; the empty pointer makes HandOutFiles
        // start a new worker.
        if (!open)
            slot.process.reset();
    }

    void TakeRecord(Slot& slot, const WorkerRecord& record)
    {
        // Leaves Run altogether: RunBatchCheck prints the error and returns 1, without a summary
        // or report.
        if (record.kind == RecordKind::Fatal)
            throw FatalWorkerError(record.description);
        if (record.kind == RecordKind::Diagnostic)
        {
            slot.outcome.diagnostics.push_back(record.diagnostic);
            return;
        }
        slot.outcome.failed = record.failed;
        Finish(slot);
    }

    void EndLateFiles()
    {
        // WaitForWorkers has just run, so a file whose end record it read has left its slot and
        // counts as checked even if its deadline has passed since.
        const Clock::time_point now = Clock::now();
        for (Slot& slot : slots)
        {
            if (slot.file < 0 || now < slot.deadline)
                continue;
            slot.process.reset();
            char limit[32];
            // %g drops needless zeros: 60 gives "60" and 2.5 gives "2.5".
            std::snprintf(limit, sizeof limit, "%g", seconds);
            Fail(slot, std::string("the check of this file did not end within ") + limit + " seconds (--timeout)");
        }
    }

    void Fail(Slot& slot, const std::string& description)
    {
        // Added behind whatever the worker had already sent for this file, so those lines are
        // kept.
        slot.outcome.diagnostics.push_back(Diagnostic{Severity::Error, description, Tarn::TarnSceneLocation()});
        slot.outcome.failed = true;
        Finish(slot);
    }

    void Finish(Slot& slot)
    {
        // Printed before the move, which empties slot.outcome until HandOutFiles fills it anew.
        progress.Print(slot.outcome);
        outcomes.push_back(std::move(slot.outcome));
        slot.file = -1;
    }

    const std::vector<std::string> workerArguments;
    const std::vector<std::string> files;
    const Clock::duration timeout;
    const double seconds;
    BatchProgress progress;
    std::vector<Slot> slots;
    size_t next = 0;
    std::vector<FileOutcome> outcomes;
};

size_t CountWarnings(const std::vector<FileOutcome>& outcomes)
{
    size_t warnings = 0;
    for (const FileOutcome& outcome : outcomes)
        warnings += std::count_if(outcome.diagnostics.begin(), outcome.diagnostics.end(),
                                  [](const Diagnostic& diagnostic) { return diagnostic.severity == Severity::Warning; });
    return warnings;
}

} // namespace

std::string FormatBatchSummary(const std::vector<FileOutcome>& outcomes)
{
    // Goes by the failed flag, so a file with warnings alone counts as ok. Warnings are counted
    // singly, not per file: one good file with two of them gives "checked 1 file: 1 ok, 0 with
    // errors, 2 warnings".
    const size_t failed = std::count_if(outcomes.begin(), outcomes.end(),
                                        [](const FileOutcome& outcome) { return outcome.failed; });
    return "checked " + std::to_string(outcomes.size()) + (outcomes.size() == 1 ? " file: " : " files: ") +
           std::to_string(outcomes.size() - failed) + " ok, " + std::to_string(failed) + " with errors, " +
           std::to_string(CountWarnings(outcomes)) + " warnings";
}

int RunBatchCheck(const ToolArguments& arguments)
{
    const std::vector<std::string> files = CollectSceneFiles(arguments.batch.inputs, arguments.batch.globs);
    if (files.empty())
    {
        std::cerr << "tarnscene: error: no scene file in the folders given\n";
        return 1;
    }
    // A worker that died is seen at the end of its output, not by a signal to this process.
    signal(SIGPIPE, SIG_IGN);
    std::vector<FileOutcome> outcomes;
    try
    {
        outcomes = BatchRun(arguments, files).Run();
        // Printed before the report is written, so the summary is there even when WriteReport
        // throws and the exit status becomes 1.
        std::cout << FormatBatchSummary(outcomes) << '\n';
        if (!arguments.batch.reportFile.empty())
            WriteReport(arguments.batch.reportFile, outcomes);
    }
    catch (const std::runtime_error& error)
    {
        std::cerr << FormatDiagnostic(Diagnostic{Severity::Error, error.what(), Tarn::TarnSceneLocation()}, "") << '\n';
        return 1;
    }
    const bool anyFailed = std::any_of(outcomes.begin(), outcomes.end(), [](const FileOutcome& outcome) { return outcome.failed; });
    return anyFailed ? 1 : 0;
}

} // namespace TarnTools
