// The portable semaphores behind the virtual mouse and the tests.

#include <gtest/gtest.h>

#include "core/platform/portable/portable_semaphores.h"

// The included contract tests use this `semaphores` member.
class SemaphoreContract : public ::testing::Test {
 protected:
  tarn::PortableSemaphores semaphores;
};

#include "shared/semaphore_contract.inc"

TEST_F(SemaphoreContract, AGoneSemaphoreIsNotFoundAgain) {
  std::uint32_t value;
  {
    auto semaphore = semaphores.Create(0, 1);
    value = semaphore->HandleValue();
  }
  // Once the semaphore object is destroyed, its old handle value releases nothing.
  EXPECT_FALSE(semaphores.ReleaseByHandleValue(value));
  semaphores.FailNextCreate();
  // FailNextCreate affects a single creation: this one fails and the next succeeds.
  EXPECT_FALSE(semaphores.Create(0, 1));
  EXPECT_TRUE(semaphores.Create(0, 1));
  EXPECT_FALSE(semaphores.Create(2, 1));
}
