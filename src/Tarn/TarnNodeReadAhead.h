// Reading a split scene text on worker threads while the loading thread makes the scene: every
// piece is parsed, its names checked and its nodes counted first (the loading thread parsing
// too); the node elements of each parsed piece are read into records a few pieces ahead of the
// piece the scene is being made from.
// Nothing here touches the engine: the records are made into engine objects on the loading
// thread only, in document order.
#pragma once

#include "Tarn/TarnWarningCollector.h"
#include "Tarn/TarnNodeRecords.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Tarn {

class XmlSource;

class NodeReadAhead
{
public:
    /// Starts one worker thread; throws std::system_error when the system has none to give.
    typedef std::function<std::thread(std::function<void()> work)> ThreadStarter;
    /// Puts in the way workers are started (the tests make it fail); an empty one starts them
    /// plainly. Gives back the one it replaces.
    static ThreadStarter SetThreadStarter(ThreadStarter starter);

    /// Starts the workers on a source whose pieces are not parsed yet. With readRecords false
    /// (the nodes are not to be loaded) only the parse and its checks run.
    NodeReadAhead(XmlSource& source, unsigned threads, bool keepGoing, bool readRecords);
    /// Stops the workers, even in the middle of the work.
    ~NodeReadAhead();
    NodeReadAhead(const NodeReadAhead&) = delete;
    NodeReadAhead& operator=(const NodeReadAhead&) = delete;

    /// False when not one worker could be started: the text is then to be read on the loading
    /// thread.
    bool HasWorkers() const { return !workers.empty(); }
    /// Parses pieces on the calling thread too until every piece is parsed; false when one of
    /// them failed.
    bool WaitForParse();
    /// The pieces' warnings about unknown names, in document order, once parsed.
    void IssueNameWarnings();
    /// The "node" elements of all pieces, once parsed.
    size_t NodeCount() const { return nodeCount; }
    pugi::xml_node SplitElement() const;
    size_t PieceCount() const { return pieces.size(); }
    pugi::xml_node Piece(size_t piece) const;
    /// The records of the piece's "node" and "modelInstance" children in document order, waiting
    /// until they are read. Each piece is taken once, in order.
    std::vector<std::unique_ptr<NodeRecord>> TakeRecords(size_t piece);
    /// Hands made records back, to be freed on a worker: they were made there, and freeing a
    /// hundred thousand of them would cost the loading thread a fifth of its time.
    void GiveBack(std::vector<std::unique_ptr<NodeRecord>> records);
    /// Frees the document of a piece whose records were made into the scene and given back.
    void DropPiece(size_t piece);

private:
    struct PieceWork
    {
        /// Parsed, and parsed well; under the mutex.
        bool parsed = false;
        bool read = false;
        std::vector<TarnSceneProblem> nameWarnings;
        /// The size of nameWarnings, for the walks of the pieces after it.
        std::atomic<size_t> nameWarningsKept{0};
        size_t nodeCount = 0;
        std::vector<std::unique_ptr<NodeRecord>> records;
    };

    /// The system gave fewer threads than were asked for: the load goes on with those it gave.
    static void LogWorkersRefused(unsigned started, unsigned wanted, const std::system_error& error);
    void Work();
    void ParsePiece(size_t piece);
    void ReadPiece(size_t piece);
    /// The next piece to parse, or to read; false when there is none (or the work stops).
    bool ClaimParse(size_t& piece);
    /// Waits for records to free or a piece to read: false when there is nothing more to do.
    bool ClaimReadOrFree(size_t& piece, std::vector<std::unique_ptr<NodeRecord>>& spent);
    bool MayRead() const;
    /// A piece may be read and is inside the window the scene leaves the readers; under the mutex.
    bool Readable() const;

    XmlSource& source;
    const bool keepGoing;
    const bool readRecords;
    std::vector<PieceWork> pieces;
    size_t nodeCount = 0;

    std::mutex mutex;
    /// Each side is woken only for what it waits for: a wake-up of a sleeping thread is a system
    /// call, dear on the loading thread once per piece, and every worker woken for nothing then
    /// contends for the mutex the loading thread needs next.
    std::condition_variable workersWake;
    std::condition_variable loaderWake;
    static constexpr size_t NO_PIECE = ~size_t(0);
    /// The piece the loading thread sleeps for, or none.
    size_t loaderWaitsFor = NO_PIECE;
    size_t nextParse = 0;
    size_t piecesParsed = 0;
    bool anyParseFailed = false;
    size_t nextRead = 0;
    size_t piecesTaken = 0;
    std::atomic<bool> stopping{false};
    std::vector<std::vector<std::unique_ptr<NodeRecord>>> givenBack;
    std::exception_ptr workerError;
    std::vector<std::thread> workers;
};

} // namespace Tarn
