#pragma once
#include <functional>
#include <string>

#include "engine/core/LineAppender.h"

#include "services/attribution/IAttributionService.h"

namespace services {

// The desktop attribution platform: one line per event or revenue report appended to
// attribution.jsonl in the data folder, each line one append (engine::LineAppender):
//   {"time":T,"event":NAME,"values":{...}}
//   {"time":T,"revenue":R,"currency":C,"monetizationNetwork":M,"mediationNetwork":N,"values":{...}}
// The device id is made once and kept in the file device_id of the same folder. With no data
// folder nothing is written and the id lasts one run.
class LocalAttributionService final : public IAttributionService {
 public:
  using Clock = std::function<double()>;  // Unix seconds
  explicit LocalAttributionService(std::string dataDir, Clock clock = {});
  ~LocalAttributionService() override;

  void SetHostName(std::string_view host) override { _host = host; }
  std::string deviceId() override;
  void SendEvent(std::string_view name, const AttributionValues& values) override;
  void LogAdRevenue(const AdRevenueReport& report) override;

  const std::string& hostName() const { return _host; }
  std::string path() const;

 private:
  void Append(const std::string& line);
  std::string _dataDir;
  Clock _clock;
  std::string _host;
  std::string _deviceId;
  engine::LineAppender _file;
  bool _failed = false;
  bool _writeFailing = false;  // the last write failed: said once, until one succeeds
};

}  // namespace services
