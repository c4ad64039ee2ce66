#pragma once

// Whether a change of the interface moves there over a short animation or
// jumps at once: scrolling to an offset or a row, deselecting a row.
namespace kit {

enum class Animated { No, Yes };

}
