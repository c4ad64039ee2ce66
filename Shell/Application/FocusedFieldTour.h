#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The tour's stop of a field being typed in: the profile's nickname field,
// as the account tab's head row opens it, focused and a name typed, with its
// caret at the end of the name and the keyboard's area under the page
// (focused-field). It leaves the field and the profile as it found them: the
// name cleared, the keyboard down and the profile popped.
class FocusedFieldTour {
public:
    static constexpr const char* kTypedName = "晨跑的豆豆";

    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
};
