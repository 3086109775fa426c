/*
 * Checks the text format of input scripts and recordings: events written out line by line must
 * parse back unchanged, hand-written steps must keep their order, and bad lines must be refused
 * with a message that names the fault. Everything goes through ParseInputScript, which fills an
 * InputScript or returns false with an error text. Steps and frame lengths end up in separate
 * places: events and actions in steps, "dt" lines in frameTimes, read through FrameTime with a
 * fallback. The error tables look for a fragment of the message, so its wording around that
 * fragment may change.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/replay/InputScript.h"

namespace engine {
namespace {

TEST(InputScript, EveryRecordedEventReadsBackAsWritten) {
  // Leaves the other fields at their defaults, so the loop below can compare all fields for every
  // type of event.
  const auto make = [](InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
  };
  InputEvent pointer = make(InputEvent::Type::Pointer);
  pointer.action = PointerAction::Move;
  pointer.fingerId = 2;
  // 270.125 is exact in binary but 572.4 is not, so the text needs enough digits to lead back to
  // the same float.
  pointer.position = {270.125f, 572.4f};
  InputEvent key = make(InputEvent::Type::Key);
  key.key = Key::Backspace;
  key.down = true;
  InputEvent text = make(InputEvent::Type::Text);
  // One character of two UTF-8 bytes. copy writes no terminator, so the string comparison below
  // counts on the bytes after them being zero.
  std::string("\xC3\xA9").copy(text.text.data(), 2);
  InputEvent stick = make(InputEvent::Type::Stick);
  stick.position = {0.25f, -1};
  InputEvent pause = make(InputEvent::Type::Pause);
  pause.down = true;
  InputEvent resize = make(InputEvent::Type::Resize);
  resize.position = {720, 1280};
  const InputEvent events[] = {pointer, key, text, stick, pause, make(InputEvent::Type::Quit), resize};

  RecordingHeader header{.present = true,
                         .version = "abc",
                         .seed = 77,
                         .width = 300,
                         .height = 600,
                         .fixedDt = 0.02,
                         .interactive = false};
  std::string file = FormatRecordingHeader(header) + "\n";
  uint64_t frame = 3;
  // The seven events take frames 3 to 9, which leaves frame at 10 for the end line.
  for (const InputEvent& e : events) file += FormatRecordedEvent(frame++, e) + "\n";
  // This line names frame 4 although events up to frame 9 come before it: the rule that frames
  // must not go back applies to steps, not to frame lengths.
  file += "{\"f\":4,\"dt\":0.016999999999999999}\n" + FormatRecordingEnd(frame) + "\n";

  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript(file, script, error)) << error;
  EXPECT_TRUE(script.header.present);
  EXPECT_EQ(script.header.seed, 77u);
  EXPECT_EQ(script.header.width, 300);
  EXPECT_FALSE(script.header.interactive);
  EXPECT_DOUBLE_EQ(script.FrameTime(4, 1), 0.016999999999999999);
  // Frame 5 has no recorded length, so the caller's fallback comes back.
  EXPECT_DOUBLE_EQ(script.FrameTime(5, 0.5), 0.5);
  // The extra step is the end line. The "dt" line adds none.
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
  // The empty second line is part of the test: it yields no step but moves the line numbers on, so
  // six lines give five steps.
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
  // -1 marks a step that names no frame. Such steps may also follow one that does, as the drag
  // after frame 90 shows.
  EXPECT_EQ(script.steps[0].frame, -1);
  EXPECT_EQ(script.steps[1].frame, 90);
  EXPECT_EQ(script.steps[1].line, 3) << "blank lines still count";
  EXPECT_EQ(script.steps[2].points.size(), 2u);
  // A drag's "hold" is kept in seconds.
  EXPECT_DOUBLE_EQ(script.steps[2].seconds, 1.5);
  EXPECT_EQ(script.steps[3].event.key, Key::Up);
  EXPECT_EQ(script.steps[4].kind, ReplayStep::Kind::After);
}

TEST(InputScript, ABadLineIsAnErrorNamingItsLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Some cases pin down which check comes first. 1e400 is too large even for a double and so fails
  // as JSON, before any range is looked at. The header with format 2 lacks all its other fields,
  // yet the format is what gets reported.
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
      {"{\"f\":2,\"key\":\"Up\",\"down\":true}\n{\"f\":1,\"key\":\"Up\",\"down\":false}",
       "line 2: frames must not go back"},
      {"{\"tap\":\"A\"}\n{\"kelvora_input\":1,\"seed\":1,\"width\":5,\"height\":5,\"fixed_dt\":0.1}",
       "line 2: a recording's header"},
      {"{\"kelvora_input\":2}", "unknown recording format"},
      {"{\"kelvora_input\":1,\"seed\":1,\"width\":0,\"height\":5,\"fixed_dt\":0.1}", "\"width\" and \"height\""},
      {"{\"jump\":true}", "not a step"},
      {"{\"tap\":[[[[[[[[[[[[\"deep\"]]]]]]]]]]]]}", "nested deeper than"},
  };
  for (const Case& c : cases) {
    InputScript script;
    // The placeholder must survive the failed read: a parser that emptied the script before
    // checking would leave 0 steps for a one-line case.
    script.steps.resize(1);  // a failed read leaves what was there
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, script, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    EXPECT_EQ(script.steps.size(), 1u);
  }
}

// A recording is outside input: a header gets the command line's limits, and no frame number,
// length or position that no run can hold gets in, whatever it would do to the run.
TEST(InputScript, HostileRecordingsAreRefusedNamingTheLine) {
  // Left without its closing brace so that a case can add fields or close it. Cutting after the
  // last colon drops the 0.02, so adding "2}" gives a header that ends in "fixed_dt":2}.
  const std::string header = "{\"kelvora_input\":1,\"seed\":1,\"width\":540,\"height\":960,\"fixed_dt\":0.02";
  // Several values sit just past a limit: 253402300800 is one second after the end of year 9999,
  // and 2147483648 is one more than the largest 32-bit signed integer. 1e300 and -1e39 are valid
  // doubles, so they pass as JSON and must be caught by the range check, before they are narrowed
  // to float.
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      // A frame that short never lets game time reach the end of a wait.
      {header.substr(0, header.rfind(':') + 1) + "1e-300}", "line 1: \"fixed_dt\" must be 0.0001 to 1"},
      {header.substr(0, header.rfind(':') + 1) + "0.00005}", "\"fixed_dt\" must be 0.0001 to 1"},
      {header.substr(0, header.rfind(':') + 1) + "2}", "\"fixed_dt\" must be 0.0001 to 1"},
      {"{\"kelvora_input\":1,\"seed\":1,\"width\":100,\"height\":960,\"fixed_dt\":0.02}", "120 to 8192"},
      {"{\"kelvora_input\":1,\"seed\":1,\"width\":540,\"height\":9000,\"fixed_dt\":0.02}", "120 to 8192"},
      {"{\"kelvora_input\":1,\"seed\":1,\"width\":540.5,\"height\":960,\"fixed_dt\":0.02}", "whole pixels"},
      {header + ",\"clock\":253402300800}", "9999-12-31T23:59:59"},
      {header + ",\"clock\":18446744073709551615}", "9999-12-31T23:59:59"},
      {header + "}\n{\"f\":2147483648,\"end\":true}", "line 2: \"f\" must be a frame number, 0 to 2147483647"},
      // Positions past any window, which in float become infinite and make the stick NaN.
      {header + "}\n{\"f\":3,\"pointer\":\"move\",\"x\":1e300,\"y\":5}", "line 2: \"x\" must be -32768 to 32768"},
      {header + "}\n{\"f\":3,\"pointer\":\"down\",\"x\":5,\"y\":-1e39}", "\"y\" must be -32768 to 32768"},
      {"{\"drag\":[[270,700],[1e300,600]]}", "line 1: \"drag\" must be -32768 to 32768"},
      {header + "}\n\n{\"f\":3,\"stick\":[1e300,0]}", "line 3: \"stick\" must be -1 to 1"},
      {header + "}\n{\"f\":3,\"resize\":[0,960]}", "\"resize\" must be 1 to 8192"},
      {header + "}\n{\"f\":3,\"dt\":11}", "\"dt\" must be 0 to 10 seconds"},
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, script, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
  }
}

// What a recording costs is bounded by its size: a 26-byte line naming frame 200,000,000 is one
// entry, not a table up to that frame.
TEST(InputScript, FrameLengthsCostMemoryByLinesNotByFrameNumbers) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("{\"f\":200000000,\"dt\":0.01}", script, error)) << error;
  // Looks at capacity rather than size, so space reserved up to the named frame would be noticed
  // even if it held no entries.
  EXPECT_LE(script.frameTimes.capacity(), 1u);
  EXPECT_DOUBLE_EQ(script.FrameTime(200000000, 1.0 / 60), 0.01);
  // The frame just before the recorded one gets the fallback: a length counts for its own frame
  // only and doesn't spread to its neighbours.
  EXPECT_DOUBLE_EQ(script.FrameTime(199999999, 1.0 / 60), 1.0 / 60);

  // Written out of order by hand, and a frame named twice: each frame gets its last length.
  ASSERT_TRUE(ParseInputScript("{\"f\":9,\"dt\":0.09}\n{\"f\":2,\"dt\":0.02}\n{\"f\":9,\"dt\":0.5}", script, error));
  // Three lines give two entries, because the second length for frame 9 replaces 0.09 with 0.5.
  // The same script object was used above, so this also shows that a successful read replaces the
  // old contents: the entry for frame 200,000,000 is gone.
  EXPECT_EQ(script.frameTimes.size(), 2u);
  EXPECT_DOUBLE_EQ(script.FrameTime(2, 1), 0.02);
  EXPECT_DOUBLE_EQ(script.FrameTime(9, 1), 0.5);
  // Frame 5 lies between the two entries and still gets the fallback, so a lookup must match the
  // frame exactly and not take the nearest one.
  EXPECT_DOUBLE_EQ(script.FrameTime(5, 1), 1);
}

}  // namespace
}  // namespace engine
