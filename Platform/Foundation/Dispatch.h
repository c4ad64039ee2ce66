#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Queues in the platform's style. main() runs a block on the main run loop's
// next turn, in every mode; global() on a pool of worker threads; a
// SerialQueue runs its blocks one after another, in order, on a worker.
// Inside a TestEnvironment nothing runs on another thread: background blocks
// are kept in one queue and run on the test thread, in the order they were
// submitted, whenever the test pumps the loop.
namespace kit::dispatch {

void main(std::function<void()> block);
void global(std::function<void()> block);

// Blocks still queued keep the queue's state alive, so they run even when the
// last owner of the queue lets go of it before they are done.
class SerialQueue {
public:
    static std::shared_ptr<SerialQueue> create(std::string label);
    void async(std::function<void()> block);
    const std::string& label() const;
    ~SerialQueue();

private:
    struct State;
    struct Token {
        explicit Token() = default;
    };

public:
    SerialQueue(Token, std::string label);

private:
    std::shared_ptr<State> state_;
};

// Runs `block` exactly once per flag, also when several threads race.
void once(std::once_flag& flag, const std::function<void()>& block);

// True on the thread that runs the main run loop.
bool isMainThread();

// For TestEnvironment. While background work is held, global() and serial
// queues use no thread: their blocks wait in one queue, in submission order,
// and each submission wakes the main loop. Releasing drops what still waits.
void holdBackgroundWork();
void releaseBackgroundWork();
// Runs, on the calling thread, the held blocks that were waiting when it was
// called (blocks they submit wait for the next call); returns how many ran.
std::size_t runHeldBackgroundWork();

}
