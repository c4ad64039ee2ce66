#pragma once

#include "Foundation/Value.h"

#include <memory>
#include <string>

class GameGroup;

// One row of an app-task section of the task hall. A closed task is its head
// row alone; an open task is followed by one row per step, then its
// description (when it has one) and its install row. A row is one of:
//
//   Group        the task's head row (the GameGroup itself, shared with the
//                screen's task lists, so that a step replaced after an upload
//                shows everywhere);
//   Step         one step dictionary of the task, as the reply gave it;
//   Description  the task's description text;
//   Install      the marker of the install row, which carries nothing.
class TaskHallRow {
public:
    enum class Kind { Group, Step, Description, Install };

    static TaskHallRow group(std::shared_ptr<GameGroup> group);
    static TaskHallRow step(kit::Value step);
    static TaskHallRow description(std::string text);
    static TaskHallRow install();

    Kind kind() const { return kind_; }
    // The task of a Group row; nullptr for any other kind.
    const std::shared_ptr<GameGroup>& gameGroup() const { return group_; }
    // The dictionary of a Step row; nothing for any other kind.
    const kit::Value& stepDictionary() const { return step_; }
    // The text of a Description row; empty for any other kind.
    const std::string& descriptionText() const { return text_; }

private:
    explicit TaskHallRow(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::shared_ptr<GameGroup> group_;
    kit::Value step_;
    std::string text_;
};
