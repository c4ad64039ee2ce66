#pragma once

#include "Application/AppTour.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The service's operator, played for the program's headless tour: runs the
// operator's commands (`PROGRAM admin --db FILE COMMAND...`) against the
// database of the service the tour talks to, as a person would from a
// second terminal, and waits for each to end. scripts/run names the service
// program and the tour's database in the environment; a tour run without
// them has no operator.
//
// What it does for the tour (acts()): before the games it gives the tour's
// new user kScratchCards scratch cards, so that the card the tour sweeps
// has a prize under it. A command that cannot start or is refused tells so
// on standard error (the operator's own complaint first), and the tour goes
// on without what it would have given.
class TourOperator {
public:
    static constexpr const char* kProgramVariable = "ZOMARVIK_OPERATOR_PROGRAM";
    static constexpr const char* kDatabaseVariable = "ZOMARVIK_OPERATOR_DB";
    static constexpr int kScratchCards = 2;

    TourOperator(std::filesystem::path program, std::filesystem::path database);

    // The operator the environment names; nothing when either variable is
    // unset or empty.
    static std::optional<TourOperator> fromEnvironment();
    // What the operator the environment names does for the tour; nothing
    // when it names none.
    static AppTour::Operator actsFromEnvironment();

    // Runs one command and waits for it; false when it could not start or
    // did not succeed. What it prints on standard output is dropped.
    bool run(const std::vector<std::string>& command) const;
    // Gives the signed-in user `cards` scratch cards.
    bool giveScratchCards(int cards) const;
    AppTour::Operator acts() const;

private:
    std::filesystem::path program_;
    std::filesystem::path database_;
};
