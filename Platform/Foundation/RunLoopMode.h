#pragma once

namespace kit {

// The mode a run loop runs in. Tracking is entered while a scroll view is
// dragged; Common is not a mode the loop runs in but a way of scheduling work
// in both Default and Tracking.
enum class Mode { Default, Tracking, Common };

}
