#pragma once
// The analytics client: design events with optional integer fields. This local client
// appends one JSON object per line to `analytics.jsonl` in the data directory:
//   {"t": <unix seconds>, "session": <launch count>, "event": "<name>", "fields": {...}}
// with the fields in the order given ("fields" left out for an event without any).
// Sent and forgotten: a write error logs once and never stops the game. It is an engine
// module, so it lives as long as the program and survives scene loads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine_module.h"

namespace fb {

class AnalyticsClient : public EngineModule {
 public:
  using Fields = std::vector<std::pair<std::string, int32_t>>;

  // An empty directory keeps events in memory only (tests read Sent()).
  explicit AnalyticsClient(std::filesystem::path dataDir);

  // Once per launch, before the first event.
  void Initialize(const std::string& gameKey, const std::string& secretKey);
  bool Initialized() const { return initialized_; }
  // The launch count written into every line.
  void SetSession(int session) { session_ = session; }
  void SendDesignEvent(const std::string& name);
  void SendDesignEvent(const std::string& name, const Fields& fields);

  struct Event {
    std::string name;
    Fields fields;
  };
  // Everything sent in this run, in order.
  const std::vector<Event>& Sent() const { return sent_; }
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Append(const std::string& line);
  std::filesystem::path file_;
  bool initialized_ = false;
  bool writeErrorLogged_ = false;
  int session_ = 0;
  std::vector<Event> sent_;
};

}  // namespace fb
