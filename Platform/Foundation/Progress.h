#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the process has under way, and a count of its movements, so that a
// wait can tell a machine that is merely slow from one on which nothing
// happens any more (ProgressWait). The platform reports into it: a
// connection going out, its reply's bytes or its failure arriving, its end;
// a background block ending; a picture read going out and ending.
//
// A piece of work under way is a Progress::Work, described when it is made
// and under way until it is destroyed; its making and its end each count as
// a movement. Only changes of count() mean anything.
//
// Safe from any thread.
namespace kit {

class Progress {
public:
    // Counts one movement.
    static void note();
    static std::uint64_t count();

    class Work {
    public:
        explicit Work(std::string description);
        ~Work();
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;

    private:
        std::uint64_t id_;
    };

    // The work under way, the longest under way first, each described with
    // how long it has been under way in real time ("GET http://… for 12 s").
    static std::vector<std::string> underWay();
};

}
