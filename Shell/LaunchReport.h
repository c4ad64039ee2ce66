#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// What `zomarvik --report-launch` tells whoever started it: one line,
// "launch <name>", the first time a frame shown on the screen has reached
// each milestone of the launch (the tab bar drawn, the first task list
// drawn, ...), in the order given, flushed at once so that a program reading
// the output can time it. The program brings its milestones; without them
// the only one is "first-frame".
//
// Main thread only.
class LaunchReport {
public:
    struct Milestone {
        std::string name;
        // Whether the screen as just drawn shows what the milestone waits for.
        std::function<bool()> reached;
    };
    using Milestones = std::vector<Milestone>;

    LaunchReport(Milestones milestones, std::ostream& out);

    // After a frame has been shown: reports the milestones it reaches, in
    // order, and returns whether every milestone has now been reached.
    bool frameShown();
    bool isComplete() const { return next_ == milestones_.size(); }
    // The first milestone not reached yet, empty once complete.
    std::string pendingName() const;

    static Milestones firstFrameOnly();

private:
    Milestones milestones_;
    std::ostream& out_;
    std::size_t next_ = 0;
};
