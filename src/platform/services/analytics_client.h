#pragma once
// The analytics client: design events with optional integer fields. This local client
// appends one JSON object per line to `analytics.jsonl` in the data directory:
//   {"t": <unix seconds>, "session": <launch count>, "event": "<name>", "fields": {...}}
// with the fields in the order given ("fields" left out for an event without any).
// Sent and forgotten: a write error logs once and never stops the game, and nothing is kept in
// memory once written. The file is bounded: when a line would take it past MAX_FILE_BYTES, it
// becomes `analytics.1.jsonl` (replacing the one before) and a new file starts. It is opened
// without following a symbolic link, so the game never writes through one. It is an engine
// module, so it lives as long as the program and survives scene loads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine_module.h"

namespace fb {

class AnalyticsClient : public EngineModule {
 public:
  using Fields = std::vector<std::pair<std::string, int32_t>>;
  static constexpr uint64_t MAX_FILE_BYTES = 4u << 20;

  // An empty directory keeps events in memory only (tests read Sent()).
  explicit AnalyticsClient(std::filesystem::path dataDir);
  ~AnalyticsClient() override;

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
  // Without a directory: everything sent in this run, in order (empty when writing a file).
  const std::vector<Event>& Sent() const { return sent_; }
  // Called with every event as it is sent, for tools and tests that watch a run.
  std::function<void(const Event&)> onSent;
  const std::filesystem::path& FilePath() const { return file_; }
  // Where the file goes when it is full.
  std::filesystem::path PreviousFilePath() const;

 private:
  void Append(std::string line);
  bool OpenFile();
  void WriteError(const char* what);
  std::filesystem::path file_;
  int fd_ = -1;
  uint64_t size_ = 0;
  bool initialized_ = false;
  bool writeErrorLogged_ = false;
  int session_ = 0;
  std::vector<Event> sent_;
};

}  // namespace fb
