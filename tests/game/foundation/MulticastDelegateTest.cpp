/*
 * Pins down how MulticastDelegate behaves, first with plain adding, calling and removing, then
 * with callbacks that change the delegate while it is being invoked. Each callback leaves a mark
 * in a list or counter, so the checks see both which ran and in what order.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/foundation/MulticastDelegate.h"

namespace kelvora::test {
namespace {

TEST(FoundationMulticastDelegate, CallsSubscribersInOrderAndRemovesByToken) {
  MulticastDelegate<int> d;
  EXPECT_FALSE(d.HasSubscribers());
  std::vector<std::string> calls;
  auto a = d.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  auto b = d.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  auto c = d.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  EXPECT_TRUE(d.HasSubscribers());
  // An empty callable gets token 0, which Remove refuses below, so 0 can stand for no
  // subscription.
  EXPECT_EQ(d.Add(nullptr), 0u);

  d.Invoke(1);
  EXPECT_TRUE(d.Remove(b));
  EXPECT_FALSE(d.Remove(b));
  EXPECT_FALSE(d.Remove(0));
  d.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));

  d.Remove(a);
  d.Remove(c);
  EXPECT_FALSE(d.HasSubscribers());
}

TEST(FoundationMulticastDelegate, ChangesDuringInvokeApplyToTheNextInvoke) {
  MulticastDelegate<> d;
  std::vector<std::string> calls;
  // Declared ahead of the callbacks, which capture them by reference and read them during Invoke,
  // when both have been assigned.
  MulticastDelegate<>::Token self = 0, later = 0;
  self = d.Add([&] {
    calls.push_back("self");
    d.Remove(self);   // removing the running callback must not destroy it mid-call
    d.Remove(later);  // a removed one is not called, even later in this Invoke
    d.Add([&] { calls.push_back("added"); });
    calls.push_back("self-after");
  });
  d.Add([&] { calls.push_back("middle"); });
  later = d.Add([&] { calls.push_back("later"); });

  d.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "self-after", "middle"}));
  calls.clear();
  d.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "added"}));
}

TEST(FoundationMulticastDelegate, ClearDuringInvokeStopsTheRest) {
  MulticastDelegate<> d;
  int calls = 0;
  d.Add([&] {
    ++calls;
    d.Clear();
  });
  // Runs in neither Invoke: the first callback clears the list before its turn comes.
  d.Add([&] { ++calls; });
  d.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d.HasSubscribers());
  d.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kelvora::test
