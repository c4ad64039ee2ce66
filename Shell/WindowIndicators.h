#pragma once

#include "Graphics/BitmapContext.h"

#include <optional>
#include <string>
#include <vector>

// What the window shows of the desktop phone's own state, over the
// application's picture, so that a person sees it: a badge while airplane
// mode is on (kAirplaneModeText, with the key that turns it off), a hint of
// the shake key while a screen waits for a shake (the accelerometer is
// read: kShakeText), and while
// the application is in the background the picture dimmed with
// kBackgroundText (with the key that brings it back) over it. The badges
// stand at the very top of the picture, in the room above whatever it shows
// there first (topRoom(): the status bar and the top bar's margin above its
// title), so that they hide no screen's title; the shake key's hint stands at
// its bottom, over the empty foot of the shake screen, so that it hides
// neither the screen's title nor what the shake reveals. The window draws the
// badges in its own pixels, in window units of kFontSize, so they read the
// same at every window size, except that the top badges shrink where their
// room is lower than they are; the application's screen knows nothing of
// them.
class WindowIndicators {
public:
    static constexpr const char* kAirplaneModeText = "飞行模式 · 按 F4 关闭";
    static constexpr const char* kBackgroundText = "后台 · 按 F1 返回";
    static constexpr const char* kShakeText = "摇一摇 · 按 F2";
    static constexpr double kFontSize = 13;
    static constexpr double kPaddingUnits = 6;
    static constexpr double kLineGapUnits = 4;
    // The phone's status bar, in screen points: the top badges' room where
    // the picture shows something from its first rows on.
    static constexpr double kStatusBarPoints = 20;
    // The least room above what the picture shows that the top badges are
    // fitted into, and the most they take, in screen points.
    static constexpr double kLeastTopRoomPoints = 10;
    static constexpr double kMostTopRoomPoints = 32;
    // How dark the picture is while the application is in the background.
    static constexpr double kBackgroundDimming = 0.55;

    enum class Dimming { None, Dimmed };

    struct Shown {
        // At the top of the picture (at its middle while it is dimmed).
        std::vector<std::string> badges;
        Dimming dimming = Dimming::None;
        // At the bottom of the picture.
        std::vector<std::string> bottomBadges = {};

        bool operator==(const Shown&) const = default;
        bool isEmpty() const { return badges.empty() && bottomBadges.empty() && dimming == Dimming::None; }
    };

    // What the phone's state asks to show now.
    static Shown current();

    // The badges, one a line, centred on a dark plate, at `pixelDensity`
    // pixels per window unit; nothing when there are none.
    static std::optional<kit::BitmapContext> drawBadges(const std::vector<std::string>& badges, double pixelDensity);
    // The room of the top badges, in screen points from the top of
    // `picture` (the screen drawn at its scale): its first rows as long as
    // each shows one colour alone, up to kMostTopRoomPoints; the status bar
    // where fewer than kLeastTopRoomPoints do.
    static double topRoom(const kit::BitmapContext& picture);
    // The pixels per window unit at which the badges' plate is no more than
    // `maxPixelHeight` high: `pixelDensity`, or less where it would be.
    static double densityFitting(const std::vector<std::string>& badges, double pixelDensity, double maxPixelHeight);
};
