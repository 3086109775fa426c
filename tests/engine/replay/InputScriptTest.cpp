/*
 * Checks the text form of input, one JSON object per line, both as recorded and as written by
 * hand. The first test sends a recording through the Format functions and ParseInputScript and
 * compares each event with the one it started from. The second reads hand-written steps and checks
 * their kinds, frames and line numbers, and the last feeds in bad text and checks the message.
 * Each parse gets a script and an error string of its own, so the checks share no state.
 */
#include "engine/replay/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(InputScript, EveryRecordedEventReadsBackAsWritten) {
  const auto make = [](InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
  };
  InputEvent pointer = make(InputEvent::Type::Pointer);
  pointer.action = PointerAction::Move;
  pointer.fingerId = 2;
  // 270.125 is exact in binary and 572.4 is not, so the second value fails the exact comparison
  // below if the writer drops digits.
  pointer.position = {270.125f, 572.4f};
  InputEvent key = make(InputEvent::Type::Key);
  key.key = Key::Backspace;
  key.down = true;
  InputEvent text = make(InputEvent::Type::Text);
  // One character of two UTF-8 bytes. std::string::copy adds no terminator, so the string
  // comparison below relies on a zero already following them in the array.
  std::string("\xC3\xA9").copy(text.text.data(), 2);
  InputEvent stick = make(InputEvent::Type::Stick);
  stick.position = {0.25f, -1};
  InputEvent pause = make(InputEvent::Type::Pause);
  pause.down = true;
  InputEvent resize = make(InputEvent::Type::Resize);
  resize.position = {720, 1280};
  const InputEvent events[] = {pointer, key, text, stick, pause, make(InputEvent::Type::Quit), resize};

  RecordingHeader header{.present = true, .version = "abc", .seed = 77, .width = 300, .height = 600, .fixedDt = 0.02,
                         .interactive = false};
  std::string file = FormatRecordingHeader(header) + "\n";
  uint64_t frame = 3;
  for (const InputEvent& e : events) file += FormatRecordedEvent(frame++, e) + "\n";
  // The seven events took frames 3 to 9, which leaves 10 for the end line. The dt line for frame 4
  // comes after frame 9 and must still parse: the rule that frames never go back holds for steps,
  // not for dt lines.
  file += "{\"f\":4,\"dt\":0.016999999999999999}\n" + FormatRecordingEnd(frame) + "\n";

  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript(file, script, error)) << error;
  EXPECT_TRUE(script.header.present);
  EXPECT_EQ(script.header.seed, 77u);
  EXPECT_EQ(script.header.width, 300);
  EXPECT_FALSE(script.header.interactive);
  EXPECT_DOUBLE_EQ(script.FrameTime(4, 1), 0.016999999999999999);
  // Frame 5 has no dt line, so the caller's fallback of 0.5 comes back, not the header's 0.02.
  EXPECT_DOUBLE_EQ(script.FrameTime(5, 0.5), 0.5);
  // The end line becomes a step, while the header and the dt line do not: 7 events make 8 steps.
  ASSERT_EQ(script.steps.size(), std::size(events) + 1);
  for (size_t i = 0; i < std::size(events); ++i) {
    const InputEvent& want = events[i];
    const ReplayStep& got = script.steps[i];
    EXPECT_EQ(got.frame, int64_t(3 + i));
    EXPECT_EQ(got.event.type, want.type) << i;
    EXPECT_EQ(got.event.action, want.action) << i;
    EXPECT_EQ(got.event.key, want.key) << i;
    EXPECT_EQ(got.event.down, want.down) << i;
    EXPECT_EQ(got.event.fingerId, want.fingerId) << i;
    EXPECT_EQ(got.event.position, want.position) << i << ": positions read back to the same float";
    EXPECT_STREQ(got.event.text.data(), want.text.data()) << i;
  }
  EXPECT_EQ(script.steps.back().kind, ReplayStep::Kind::End);
}

TEST(InputScript, ScriptStepsReadInOrder) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript(R"({"tap":"BtnStart"}

{"f":90,"tap":"BtnShop"}
{"drag":[[1,2],[3,4]],"hold":1.5}
{"key":"Up","down":true}
{"after":2})",
                               script, error))
      << error;
  EXPECT_FALSE(script.header.present);
  ASSERT_EQ(script.steps.size(), 5u);
  EXPECT_EQ(script.steps[0].kind, ReplayStep::Kind::Tap);
  // -1 marks a step without "f". Such steps may also follow one with a frame, as the drag does
  // after frame 90.
  EXPECT_EQ(script.steps[0].frame, -1);
  EXPECT_EQ(script.steps[1].frame, 90);
  EXPECT_EQ(script.steps[1].line, 3) << "blank lines still count";
  EXPECT_EQ(script.steps[2].points.size(), 2u);
  EXPECT_DOUBLE_EQ(script.steps[2].seconds, 1.5);
  EXPECT_EQ(script.steps[3].event.key, Key::Up);
  EXPECT_EQ(script.steps[4].kind, ReplayStep::Kind::After);
}

TEST(InputScript, ABadLineIsAnErrorNamingItsLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Texts of two lines test what depends on an earlier line: the line count, the order of frames
  // and a header that is not first. A written "f" of -1 is refused, so it cannot pass for the
  // stored mark of a step without a frame.
  const Case cases[] = {
      {"{\"tap\":\"A\"}\nnot json", "line 2: not JSON"},
      {"[1,2]", "line 1: a line must be one JSON object"},
      {"{\"tap\":\"\"}", "\"tap\" must name a control"},
      {"{\"f\":-1,\"tap\":\"A\"}", "\"f\" must be a frame number"},
      {"{\"f\":2.5,\"key\":\"Up\",\"down\":true}", "\"f\" must be a frame number"},
      {"{\"key\":\"Hyper\",\"down\":true}", "\"key\" must name a key"},
      {"{\"key\":\"Up\"}", "missing \"down\""},
      {"{\"f\":1,\"pointer\":\"press\",\"x\":1,\"y\":1}", "\"pointer\" must be down, move, up or cancel"},
      {"{\"f\":1,\"pointer\":\"down\",\"x\":1e400,\"y\":1}", "not JSON"},
      {"{\"drag\":[]}", "\"drag\" must be a list"},
      {"{\"drag\":[[1]]}", "\"drag\" must be [x, y]"},
      {"{\"after\":-1}", "\"after\" must be 0 to 86400"},
      {"{\"dt\":0.1}", "\"dt\" needs the frame"},
      {"{\"f\":2,\"key\":\"Up\",\"down\":true}\n{\"f\":1,\"key\":\"Up\",\"down\":false}", "line 2: frames must not go back"},
      {"{\"tap\":\"A\"}\n{\"kelvora_input\":1,\"seed\":1,\"width\":5,\"height\":5,\"fixed_dt\":0.1}", "line 2: a recording's header"},
      {"{\"kelvora_input\":2}", "unknown recording format"},
      {"{\"kelvora_input\":1,\"seed\":1,\"width\":0,\"height\":5,\"fixed_dt\":0.1}", "\"width\" and \"height\""},
      {"{\"jump\":true}", "not a step"},
      {"{\"tap\":[[[[[[[[[[[[\"deep\"]]]]]]]]]]]]}", "nested deeper than"},
  };
  for (const Case& c : cases) {
    InputScript script;
    script.steps.resize(1);  // a failed read leaves what was there
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, script, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    EXPECT_EQ(script.steps.size(), 1u);
  }
}

}  // namespace
}  // namespace engine
