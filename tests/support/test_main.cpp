// The main of every test program: GoogleTest's, with the test session bound to the
// thread that runs the tests.
#include <gtest/gtest.h>

#include "support/test_session.h"

namespace bandscope::testing {

Session& TestSession() {
  static Session session;
  return session;
}

}  // namespace bandscope::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const bandscope::MachineBinding bound(bandscope::testing::TestSession().machine);
  return RUN_ALL_TESTS();
}
