/*
 * Runs blocks on the main run loop, on a fixed pool of worker threads, or one after another per
 * serial queue; while background work is held for tests, it parks them in one shared queue
 * instead. global() and SerialQueue::async() both try the held queue first. Otherwise global()
 * hands the block straight to the pool, while a serial queue keeps its own list and keeps at most
 * one drain job in the pool at a time. Every background block, pooled or held, goes through
 * runCounted, so Progress sees it end.
 */
#include "Foundation/Dispatch.h"

#include "Foundation/Progress.h"
#include "Foundation/RunLoop.h"

#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

namespace kit::dispatch {

namespace {

// Shared by global() and every serial queue: a draining serial queue occupies one of these threads
// until its list is empty.
constexpr std::size_t kWorkerThreads = 4;

using Block = std::function<void()>;

// A background block that ended is a movement of the process (Progress).
void runCounted(const Block& block)
{
    block();
    Progress::note();
}

// The threads behind global() and the serial queues. Started on first use;
// at exit the workers finish the block in hand and the rest is dropped.
class WorkerPool {
public:
    WorkerPool()
    {
        for (std::size_t index = 0; index < kWorkerThreads; ++index)
            workers_.emplace_back([this] { work(); });
    }

    ~WorkerPool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        condition_.notify_all();
        for (auto& worker : workers_)
            worker.join();
    }

    void submit(Block block)
    {
        {
            std::lock_guard lock(mutex_);
            blocks_.push_back(std::move(block));
        }
        condition_.notify_one();
    }

private:
    void work()
    {
        while (true) {
            Block block;
            {
                std::unique_lock lock(mutex_);
                // The predicate guards against spurious wakeups. stopping_ is checked before the
                // queue, so blocks still in blocks_ at exit never run.
                condition_.wait(lock, [this] { return stopping_ || !blocks_.empty(); });
                if (stopping_)
                    return;
                block = std::move(blocks_.front());
                blocks_.pop_front();
            }
            runCounted(block);
        }
    }

    std::mutex mutex_;
    std::condition_variable condition_;
    std::deque<Block> blocks_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

WorkerPool& workerPool()
{
    // A function-local static: the threads start on the first submission, and the destructor joins
    // them during static destruction.
    static WorkerPool pool;
    return pool;
}

// Background work held for a TestEnvironment.
struct HeldWork {
    std::mutex mutex;
    bool holding = false;
    std::deque<Block> blocks;
};

HeldWork& heldWork()
{
    static HeldWork held;
    return held;
}

// Keeps `block` for the test thread when work is held; false otherwise.
bool holdIfTesting(Block& block)
{
    auto& held = heldWork();
    {
        std::lock_guard lock(held.mutex);
        if (!held.holding)
            return false;
        held.blocks.push_back(std::move(block));
    }
    // Wakes the main loop so a test pumping it notices the new held block.
    RunLoop::main().wakeUp();
    return true;
}

}

struct SerialQueue::State {
    explicit State(std::string name)
        : label(std::move(name))
    {
    }

    const std::string label;
    std::mutex mutex;
    std::deque<Block> blocks;
    // True from the moment a drain job is submitted until drain finds the list empty. async()
    // relies on it so that only one drain job for this queue is ever in the pool, which keeps the
    // blocks in order.
    bool draining = false;

    static void drain(const std::shared_ptr<State>& state)
    {
        while (true) {
            Block block;
            {
                // The lock is held only while taking the next block, so async() can append while a
                // block runs. The empty check and the clearing of draining happen under the same
                // lock, so a block appended right after is not missed.
                std::lock_guard lock(state->mutex);
                if (state->blocks.empty()) {
                    state->draining = false;
                    return;
                }
                block = std::move(state->blocks.front());
                state->blocks.pop_front();
            }
            runCounted(block);
        }
    }
};

void main(std::function<void()> block)
{
    RunLoop::main().perform(std::move(block), 0, Mode::Common);
}

void global(std::function<void()> block)
{
    if (!block || holdIfTesting(block))
        return;
    workerPool().submit(std::move(block));
}

std::shared_ptr<SerialQueue> SerialQueue::create(std::string label)
{
    return std::make_shared<SerialQueue>(Token{}, std::move(label));
}

SerialQueue::SerialQueue(Token, std::string label)
    : state_(std::make_shared<State>(std::move(label)))
{
}

SerialQueue::~SerialQueue() = default;

const std::string& SerialQueue::label() const
{
    return state_->label;
}

void SerialQueue::async(std::function<void()> block)
{
    // Held work is one queue in submission order, which keeps this queue's
    // order as well.
    if (!block || holdIfTesting(block))
        return;
    bool startDraining = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->blocks.push_back(std::move(block));
        startDraining = !state_->draining;
        state_->draining = true;
    }
    if (startDraining)
        workerPool().submit([state = state_] { State::drain(state); });
}

void once(std::once_flag& flag, const std::function<void()>& block)
{
    std::call_once(flag, block);
}

bool isMainThread()
{
    return RunLoop::main().isLoopThread();
}

void holdBackgroundWork()
{
    // Declared before the lock guard, so the discarded blocks, and what they captured, are
    // destroyed after the mutex is released; their destructors may submit work and lock it again.
    std::deque<Block> dropped;
    auto& held = heldWork();
    std::lock_guard lock(held.mutex);
    held.holding = true;
    dropped.swap(held.blocks);
}

void releaseBackgroundWork()
{
    std::deque<Block> dropped;
    auto& held = heldWork();
    std::lock_guard lock(held.mutex);
    held.holding = false;
    dropped.swap(held.blocks);
}

std::size_t runHeldBackgroundWork()
{
    auto& held = heldWork();
    std::size_t waiting;
    {
        std::lock_guard lock(held.mutex);
        // The count is taken once. A block that submits work while it runs appends behind these:
        // with 3 waiting and the first submitting 2, this call runs 3 and returns 3, and the 2
        // wait for the next call.
        waiting = held.blocks.size();
    }
    std::size_t ran = 0;
    for (; ran < waiting; ++ran) {
        Block block;
        {
            std::lock_guard lock(held.mutex);
            if (held.blocks.empty())
                break;
            block = std::move(held.blocks.front());
            held.blocks.pop_front();
        }
        runCounted(block);
    }
    return ran;
}

}
