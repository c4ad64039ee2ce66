/*
 * Checks ChildProcess, which starts a program with its arguments and optional extra environment
 * variables. It reads the child's output line by line, each read bounded by a timeout in seconds,
 * and writes lines to the child's input. It also covers a child that closes its input and a
 * program that cannot start.
 */
#include "Testing/ChildProcess.h"

#include <gtest/gtest.h>

namespace {

// An upper bound for each read; a read that finds its line returns sooner.
constexpr double kLineWaitSeconds = 10;

TEST(ChildProcessTest, ReadsTheChildsOutputLineByLineUntilItEnds)
{
    // The last piece of output has no trailing newline.
    kit::ChildProcess child({"/bin/sh", "-c", "printf 'one\\ntwo\\nlast'"});
    ASSERT_TRUE(child.isRunning());

    EXPECT_EQ(child.readLine(kLineWaitSeconds), "one");
    EXPECT_EQ(child.readLine(kLineWaitSeconds), "two");
    // Output that ends without an end of line is not a line.
    EXPECT_EQ(child.readLine(kLineWaitSeconds), std::nullopt);
    // A child that ran to its end gives 0 from terminate.
    EXPECT_EQ(child.terminate(), 0);
}

TEST(ChildProcessTest, PassesExtraEnvironmentAndFindsTheLineWithAPrefix)
{
    // The value, shell symbols included, must come back verbatim in env's output.
    kit::ChildProcess child({"/usr/bin/env"}, {{"ZOMARVIK_CHILD_TEST", "a value; with $(symbols)"}});

    EXPECT_EQ(child.readLineStartingWith("ZOMARVIK_CHILD_TEST=", kLineWaitSeconds),
              "ZOMARVIK_CHILD_TEST=a value; with $(symbols)");
}

TEST(ChildProcessTest, WritesLinesToTheChildsInputUntilTheChildClosesIt)
{
    // After two reads the script closes its own input with exec 0<&- and then prints closed.
    kit::ChildProcess child({"/bin/sh", "-c",
                             "read first; echo \"got $first\"; read second; echo \"got $second\"; "
                             "exec 0<&-; echo closed"});

    ASSERT_TRUE(child.writeLine("one"));
    EXPECT_EQ(child.readLine(kLineWaitSeconds), "got one");
    ASSERT_TRUE(child.writeLine("two words"));
    EXPECT_EQ(child.readLine(kLineWaitSeconds), "got two words");
    ASSERT_EQ(child.readLine(kLineWaitSeconds), "closed");
    // Once the child has closed its input, a write fails.
    EXPECT_FALSE(child.writeLine("three")) << "input the child can no longer read was taken";
    child.terminate();
    EXPECT_FALSE(child.writeLine("four")) << "a child that has gone takes input";
}

TEST(ChildProcessTest, AProgramThatCannotRunIsNotRunningAndHasNoOutput)
{
    kit::ChildProcess child({"/nonexistent/program"});

    EXPECT_FALSE(child.isRunning());
    EXPECT_EQ(child.readLine(kLineWaitSeconds), std::nullopt);
    // A program that never started gives -1 from terminate.
    EXPECT_EQ(child.terminate(), -1);
}

}
