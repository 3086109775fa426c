/*
 * Checks when posted work runs: never inside Post, in posting order across two posters sharing a
 * queue, and not after its poster is destroyed.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"

#include "services/DelayedPoster.h"

namespace {

TEST(DelayedPoster, RunsWorkInOrderOnLaterDrainsAndDropsItWhenGone) {
  engine::MainThreadQueue queue;
  std::string log;
  auto poster = std::make_unique<services::DelayedPoster>(queue);
  auto other = std::make_unique<services::DelayedPoster>(queue);
  poster->Post(0, [&] { log += "a"; });
  other->Post(0, [&] { log += "x"; });
  poster->Post(0.5, [&] { log += "c"; });
  poster->Post(0, [&] {
    log += "b";
    poster->Post(0, [&] { log += "d"; });  // from inside work: the next drain
  });
  EXPECT_EQ(log, "") << "never inside the call";
  queue.Drain();
  EXPECT_EQ(log, "axb");
  // The nested d was posted during the first drain, while c falls due only with this tick, so d
  // comes first.
  poster->Tick(0.5);
  queue.Drain();
  EXPECT_EQ(log, "axbdc");

  poster->Post(0, [&] { log += "gone"; });
  other->Post(0, [&] { log += "y"; });
  poster.reset();  // its work still in the queue must not run
  queue.Drain();
  EXPECT_EQ(log, "axbdcy");
}

}  // namespace
