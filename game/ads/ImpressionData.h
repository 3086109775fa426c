#pragma once
#include <string>

namespace kelvora {

// One advertisement revenue record.
struct ImpressionData {
  std::string CountryCode;
  std::string NetworkName;
  std::string AdUnitIdentifier;
  std::string Placement;
  double Revenue = 0;  // US dollars
  std::string AdFormat;
};

}  // namespace kelvora
