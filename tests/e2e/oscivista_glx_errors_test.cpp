// A GL context the X server refuses: each program (Athena, Motif) under
// Xvfb with indirect rendering forced, which this server answers with an X
// error on context creation. The program must not end on that error: it
// reports the failure, shows its window with an empty canvas, and still obeys
// its menus.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "e2e_driver.h"
#include "e2e_toolkit.h"

using namespace e2e;

namespace {

class GLXErrors : public ::testing::TestWithParam<Program> {
 protected:
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }
  std::unique_ptr<Session> s;
};

TEST_P(GLXErrors, ARefusedContextLeavesTheProgramRunningWithoutGL) {
  // Inherited by the program started below; this process never uses GL.
  setenv("LIBGL_ALWAYS_INDIRECT", "1", 1);
  s = std::make_unique<Session>(GetParam().exe, std::vector<std::string>{"-vDebug", "0x0402"});
  unsetenv("LIBGL_ALWAYS_INDIRECT");
  ASSERT_TRUE(s->ok()) << "could not start Xvfb or the program";
  ASSERT_GE(s->waitItem("ready", "window"), 0) << "the window never reported its layout";
  EXPECT_GE(s->waitLine("GLX: cannot create a context for the canvas"), 0);
  ASSERT_NE(s->find("canvas"), nullptr);
  // Still alive and obeying: a command, then File / Exit ends it normally.
  EXPECT_GE(command(*s, 105), 0) << "the program stopped answering";  // Zoom +
  ASSERT_NO_FATAL_FAILURE(chooseMenu(*s, 32000, 32108));                // File / Exit
  EXPECT_EQ(s->waitExit(), 0) << "the program did not end normally";
  for (const std::string& line : s->lines())
    EXPECT_EQ(line.find("X Error of failed request"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Programs, GLXErrors, ::testing::ValuesIn(programs()), ProgramName());

}  // namespace
