/*
 * Keeps each event twice: first in the in-memory list, then as one JSON line appended to the file,
 * so a failed write leaves the list complete.
 */
#include "platform/services/analytics_client.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace fb {

AnalyticsClient::AnalyticsClient(std::filesystem::path dataDir) {
  if (!dataDir.empty()) file_ = dataDir / "analytics.jsonl";
}

void AnalyticsClient::Initialize(const std::string&, const std::string&) {
  if (initialized_) return;
  initialized_ = true;
}

void AnalyticsClient::SendDesignEvent(const std::string& name) { SendDesignEvent(name, {}); }

void AnalyticsClient::SendDesignEvent(const std::string& name, const Fields& fields) {
  if (!initialized_) {
    Log("analytics: event '%s' sent before the client was initialised; sending anyway", name.c_str());
    initialized_ = true;
  }
  sent_.push_back({name, fields});
  // ordered_json keeps the fields in the order the game adds them.
  nlohmann::ordered_json j;
  j["t"] = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  j["session"] = session_;
  j["event"] = name;
  if (!fields.empty()) {
    nlohmann::ordered_json f = nlohmann::ordered_json::object();
    // A name given twice keeps its first place but takes the last value: a=1, b=2, a=3 is written
    // as a=3, b=2.
    for (auto& [k, v] : fields) f[k] = v;
    j["fields"] = f;
  }
  Append(j.dump());
}

void AnalyticsClient::Append(const std::string& line) {
  if (file_.empty()) return;
  // Binary mode keeps the line ending a single byte on Windows too.
  std::ofstream f(file_, std::ios::app | std::ios::binary);
  if (f) f << line << '\n';
  // Only the message is limited to once; later events still try the file.
  if (!f && !writeErrorLogged_) {
    writeErrorLogged_ = true;
    Log("analytics: cannot write '%s'; events are dropped", file_.string().c_str());
  }
}

}  // namespace fb
