#pragma once

#include <gtest/gtest.h>

#include <string>

class WindowRun;

// A task's application as a person meets it from the task hall, played at
// the window: installed from the store sheet that the task's install row
// opens, and, on a later day, opened from that row for the day's sign-in,
// stayed in for the counting seconds and left with the home key until the
// row reads "已签到". Each step waits for what shows and says which part did
// not happen.
class TaskAppVisit {
public:
    struct Task {
        int id = 0;
        // The application's URL scheme, installed by the store sheet.
        std::string scheme;
        // The name the store sheet shows.
        std::string storeName;
    };

    // From the loaded task hall: opens the task in the list of tasks not
    // joined, installs its application from the store sheet and closes the
    // sheet.
    static ::testing::AssertionResult installFromStoreSheet(WindowRun& run, const Task& task);

    // From the loaded task hall, the install confirmed and a day gone by:
    // opens the task in the joined list, whose button reads `signInTitle`,
    // opens the application, stays `countingSeconds` on the clock and comes
    // back with the home key, until the task's row reads "已签到".
    static ::testing::AssertionResult signInFromInstallRow(WindowRun& run, const Task& task,
                                                           const std::string& signInTitle, double countingSeconds);
};
