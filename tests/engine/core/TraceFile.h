#pragma once
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Trace.h"

#include "tests/engine/store/TempFolder.h"

namespace engine::test {

// The run's trace written to a temporary file while this lives; Records() closes it and reads
// back the records of one kind.
class TraceFile {
 public:
  TraceFile() { EXPECT_TRUE(Trace::Open(_folder.path("trace.jsonl"))); }
  ~TraceFile() { Trace::Close(); }

  std::vector<nlohmann::json> Records(const std::string& ev) {
    Trace::Close();
    std::vector<nlohmann::json> out;
    std::ifstream in(_folder.path("trace.jsonl"));
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("ev", "") == ev) out.push_back(std::move(j));
    }
    return out;
  }

 private:
  TempFolder _folder;
};

}  // namespace engine::test
