#pragma once

#include <functional>
#include <memory>
#include <mutex>

// Queues in the platform's style. main() runs a block on the main run loop's
// next turn, in every mode; global() on a pool of worker threads; a
// SerialQueue runs its blocks one after another, in order, on a worker.
// Inside a TestEnvironment nothing runs on another thread: background blocks
// are kept in one queue and run on the test thread, in the order they were
// submitted, whenever the test pumps the loop.
namespace kit::dispatch {

void main(std::function<void()> block);
void global(std::function<void()> block);

class SerialQueue {
public:
    static std::shared_ptr<SerialQueue> create(std::string label);
    void async(std::function<void()> block);
    const std::string& label() const;
    ~SerialQueue();

private:
    explicit SerialQueue(std::string label);
    struct State;
    std::shared_ptr<State> state_;
};

// Runs `block` exactly once per flag, also when several threads race.
void once(std::once_flag& flag, const std::function<void()>& block);

bool isMainThread();

}
