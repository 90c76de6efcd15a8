#include "Tarn/TarnNodeReadAhead.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnVocabulary.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <cstring>

namespace Tarn {

namespace {

/// How many pieces the readers may be ahead of the scene, whatever their number: the loading
/// thread making the scene is slower than one reader, so a few pieces ahead keep it fed, and their
/// records are still in the caches when it reaches them (at 100,000 nodes three pieces ahead took
/// 0.60 to 0.64 of OGRE's loader's time against 0.66 to 0.67 with eighteen, and 10 MiB less).
constexpr size_t READ_WINDOW = 3;

std::mutex threadStarterGuard;

NodeReadAhead::ThreadStarter& ThreadStarterStore()
{
    static NodeReadAhead::ThreadStarter starter;
    return starter;
}

std::thread StartThread(std::function<void()> work)
{
    NodeReadAhead::ThreadStarter starter;
    {
        const std::lock_guard<std::mutex> lock(threadStarterGuard);
        starter = ThreadStarterStore();
    }
    return starter ? starter(std::move(work)) : std::thread(std::move(work));
}

} // namespace

NodeReadAhead::ThreadStarter NodeReadAhead::SetThreadStarter(ThreadStarter starter)
{
    const std::lock_guard<std::mutex> lock(threadStarterGuard);
    std::swap(ThreadStarterStore(), starter);
    return starter;
}

NodeReadAhead::NodeReadAhead(XmlSource& source_, unsigned threads, bool keepGoing_, bool readRecords_)
    : source(source_), keepGoing(keepGoing_), readRecords(readRecords_), pieces(source_.PieceCount())
{
    workers.reserve(threads);
    for (unsigned worker = 0; worker < threads; ++worker)
    {
        try
        {
            workers.push_back(StartThread([this] { Work(); }));
        }
        catch (const std::system_error& error)
        {
            LogWorkersRefused(worker, threads, error);
            break;
        }
    }
}

void NodeReadAhead::LogWorkersRefused(unsigned started, unsigned wanted, const std::system_error& error)
{
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log)
        return;
    const Ogre::String reading = started == 0 ? Ogre::String("the loading thread alone")
                                              : Ogre::StringConverter::toString(started) + " of them";
    log->logWarning("Could not start read-ahead worker " + Ogre::StringConverter::toString(started + 1) + " of " +
                    Ogre::StringConverter::toString(wanted) + " (" + error.code().message() + "): reading on " +
                    reading);
}

NodeReadAhead::~NodeReadAhead()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    workersWake.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

void NodeReadAhead::Work()
{
    const XmlSource::ThreadUse use(source);
    try
    {
        size_t piece = 0;
        while (ClaimParse(piece))
            ParsePiece(piece);
        std::vector<std::unique_ptr<NodeRecord>> spent;
        while (ClaimReadOrFree(piece, spent))
        {
            if (!spent.empty())
                spent.clear();
            else
                ReadPiece(piece);
        }
    }
    catch (...)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!workerError)
            workerError = std::current_exception();
        stopping = true;
    }
    workersWake.notify_all();
    loaderWake.notify_all();
}

bool NodeReadAhead::ClaimParse(size_t& piece)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (stopping || nextParse == pieces.size())
        return false;
    piece = nextParse++;
    return true;
}

void NodeReadAhead::ParsePiece(size_t piece)
{
    PieceWork& work = pieces[piece];
    const bool parsed = source.ParsePiece(piece);
    if (parsed)
    {
        const WarningCollector collector(
            [&work](TarnSceneProblem&& warning) {
                work.nameWarnings.push_back(std::move(warning));
                work.nameWarningsKept.store(work.nameWarnings.size(), std::memory_order_relaxed);
            },
            WarningCollector::KEEPS_WHAT_A_LOAD_ISSUES);
        // The load keeps its first warnings only: once the pieces before this one hold that
        // many, whatever this one would find is left out anyway, and not worth placing.
        const std::function<bool()> othersFilledTheCap = [this, piece] {
            size_t before = 0;
            for (size_t earlier = 0; earlier < piece; ++earlier)
                before += pieces[earlier].nameWarningsKept.load(std::memory_order_relaxed);
            return before > WarningCollector::MAX_WARNINGS;
        };
        work.nodeCount = WarnUnknownNamesBelow(source.Piece(piece), othersFilledTheCap);
    }
    bool readersWait = false;
    bool allParsed = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        anyParseFailed |= !parsed;
        work.parsed = parsed;
        ++piecesParsed;
        // Reading goes in order: only the piece it stopped at lets it go on.
        readersWait = piece == nextRead && MayRead();
        allParsed = piecesParsed == pieces.size();
    }
    if (readersWait)
        workersWake.notify_all();
    if (allParsed)
        loaderWake.notify_all();
}

bool NodeReadAhead::MayRead() const
{
    // A piece is read once it parsed, while later ones may still be parsing: a worker with no
    // piece left to parse has nothing better to do. Should one fail, what was read is dropped
    // with the rest of the split, unseen; no piece is read past a failed one.
    return readRecords && !anyParseFailed && nextRead < pieces.size() && pieces[nextRead].parsed;
}

bool NodeReadAhead::Readable() const
{
    return MayRead() && nextRead < piecesTaken + READ_WINDOW;
}

bool NodeReadAhead::ClaimReadOrFree(size_t& piece, std::vector<std::unique_ptr<NodeRecord>>& spent)
{
    std::unique_lock<std::mutex> lock(mutex);
    // Records given back are freed even while the work stops.
    workersWake.wait(lock, [this] { return stopping || !givenBack.empty() || Readable(); });
    if (!givenBack.empty())
    {
        spent = std::move(givenBack.back());
        givenBack.pop_back();
        return true;
    }
    if (stopping)
        return false;
    piece = nextRead++;
    return true;
}

void NodeReadAhead::ReadPiece(size_t piece)
{
    std::vector<std::unique_ptr<NodeRecord>> records;
    for (pugi::xml_node child : ChildElements(source.Piece(piece)))
    {
        if (stopping)
            return;
        if (IsNodeElement(child.name()))
            records.push_back(ReadNodeRecord(child, 1, keepGoing));
    }
    bool loaderWaits = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        pieces[piece].records = std::move(records);
        pieces[piece].read = true;
        loaderWaits = loaderWaitsFor == piece;
    }
    if (loaderWaits)
        loaderWake.notify_one();
}

bool NodeReadAhead::WaitForParse()
{
    // The loading thread has nothing else to do before every piece is parsed: it parses too.
    size_t piece = 0;
    while (ClaimParse(piece))
        ParsePiece(piece);
    std::unique_lock<std::mutex> lock(mutex);
    loaderWake.wait(lock, [this] { return workerError || piecesParsed == pieces.size(); });
    if (workerError)
        std::rethrow_exception(workerError);
    if (anyParseFailed)
        return false;
    nodeCount = 0;
    for (const PieceWork& work : pieces)
        nodeCount += work.nodeCount;
    return true;
}

void NodeReadAhead::IssueNameWarnings()
{
    // Issued once: the load takes them over.
    for (PieceWork& work : pieces)
        for (TarnSceneProblem& warning : work.nameWarnings)
            WarningCollector::Issue(std::move(warning));
}

pugi::xml_node NodeReadAhead::SplitElement() const
{
    return source.SplitElement();
}

pugi::xml_node NodeReadAhead::Piece(size_t piece) const
{
    return source.Piece(piece);
}

void NodeReadAhead::DropPiece(size_t piece)
{
    // Only the loading thread touches a piece once it was read; the records given back refer to
    // its elements but are freed without a look at them.
    source.DropPiece(piece);
}

void NodeReadAhead::GiveBack(std::vector<std::unique_ptr<NodeRecord>> records)
{
    // A reader is woken for them when the next piece is taken, for both at once.
    bool lastPiece = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        givenBack.push_back(std::move(records));
        lastPiece = piecesTaken == pieces.size();
    }
    if (lastPiece)
        workersWake.notify_one();
}

std::vector<std::unique_ptr<NodeRecord>> NodeReadAhead::TakeRecords(size_t piece)
{
    std::vector<std::unique_ptr<NodeRecord>> records;
    bool wakeReader = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        loaderWaitsFor = piece;
        loaderWake.wait(lock, [this, piece] { return workerError || pieces[piece].read; });
        loaderWaitsFor = NO_PIECE;
        if (workerError)
            std::rethrow_exception(workerError);
        records = std::move(pieces[piece].records);
        // Most pieces are taken while the readers are well ahead and busy or done: the one
        // taken lets a sleeping reader go on only when the window was full. The reader woken
        // frees the records given back first.
        const bool windowWasFull = MayRead() && !Readable();
        piecesTaken = piece + 1;
        wakeReader = (windowWasFull && Readable()) || !givenBack.empty();
    }
    if (wakeReader)
        workersWake.notify_one();
    return records;
}

} // namespace Tarn
