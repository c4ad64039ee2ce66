#pragma once

#include "Graphics/Geometry.h"

#include <memory>
#include <string>
#include <vector>

// Looks at the pixels of every label the screen shows (button titles are
// labels too) and finds texts a person cannot read as meant: a label with
// text that draws no ink inside its bounds, and one whose ink runs past its
// bounds where nothing clips it (a line taller than a short label, a word
// wider than a narrow one). Each label is drawn alone, at the screen's
// scale, into a bitmap with room around it, so what it draws outside its
// bounds is seen. A label whose text is only blanks, or whose colour is
// clear, has nothing to show and is not looked at; nor is one that lies
// wholly outside the screen or the views that clip it.
//
// The tour runs it at every stop, and screen tests can run it. Main thread
// only.
namespace kit {

class Screen;
class View;

class TextInkCheck {
public:
    // Ink up to this far past a label's bounds is antialiasing and glyphs
    // that reach into the line's gap, not text running out.
    static constexpr double kOverflowTolerancePoints = 1.5;

    struct Fault {
        std::shared_ptr<View> view;
        // What is wrong, naming the label by its text and its frame on the
        // screen.
        std::string description;
    };

    // The faults of the labels in the screen's shown windows.
    static std::vector<Fault> check(Screen& screen);
    // The faults of the labels in `root`'s tree that the screen shows.
    static std::vector<Fault> check(View& root);
};

}
