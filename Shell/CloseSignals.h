#pragma once

#include <csignal>

// The signals that ask the program to end, SIGTERM (as a desktop ends a
// window's program) and SIGINT (Ctrl-C): while a CloseSignals lives, each
// notes at once that the application has been asked to end
// (kit::Application::requestTermination), and is then handled as it was
// before: by the handler it replaced (SDL's, which turns it into the
// window's quit event at the loop's next pass) or by its default action when
// there was none. Noting it at once matters because the loop may still
// finish the pass it is in, firing the timers that are due, before it sees
// the quit event, and nothing the user could have seen only after the close
// may count as seen.
//
// SDL's handler puts itself back when it runs, so after the first of these
// signals the next go to SDL directly; the first has noted the request,
// which lasts. One at a time, made and destroyed on the main thread;
// destroying it puts the replaced handlers back where this one still stands.
class CloseSignals {
public:
    CloseSignals();
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

private:
    static void handle(int signal, siginfo_t* info, void* context);
};
