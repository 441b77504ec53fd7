#include "platform/services/analytics_client.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace fb {

AnalyticsClient::AnalyticsClient(std::filesystem::path dataDir) {
  if (!dataDir.empty()) file_ = dataDir / "analytics.jsonl";
}

AnalyticsClient::~AnalyticsClient() {
  if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path AnalyticsClient::PreviousFilePath() const {
  return file_.empty() ? file_ : file_.parent_path() / "analytics.1.jsonl";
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
  if (onSent) onSent(Event{name, fields});
  if (file_.empty()) sent_.push_back({name, fields});
  // ordered_json keeps the fields in the order the game adds them.
  nlohmann::ordered_json j;
  j["t"] = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  j["session"] = session_;
  j["event"] = name;
  if (!fields.empty()) {
    nlohmann::ordered_json f = nlohmann::ordered_json::object();
    for (auto& [k, v] : fields) f[k] = v;
    j["fields"] = f;
  }
  Append(j.dump());
}

void AnalyticsClient::WriteError(const char* what) {
  if (writeErrorLogged_) return;
  writeErrorLogged_ = true;
  Log("analytics: cannot %s '%s' (%s); events are dropped", what, file_.string().c_str(), std::strerror(errno));
}

bool AnalyticsClient::OpenFile() {
  // O_NOFOLLOW: a link planted in the data directory must not lead our writes elsewhere.
  // O_NONBLOCK: a FIFO in its place must not hang the game (it is refused just below).
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    WriteError("open");
    return false;
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    WriteError("use");
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void AnalyticsClient::Append(std::string line) {
#ifdef __EMSCRIPTEN__
  // In a browser the lines go to its console (the page's storage is for progress), where a
  // test or a curious player reads them as the desktop's file would show them.
  if (!file_.empty()) emscripten_console_log(line.c_str());
  return;
#endif
  if (file_.empty()) return;
  line += '\n';
  if (fd_ < 0 && !OpenFile()) return;
  if (size_ > 0 && size_ + line.size() > MAX_FILE_BYTES) {
    // The previous file is replaced; rename moves a link itself, never what it points to.
    ::close(fd_);
    fd_ = -1;
    if (::rename(file_.c_str(), PreviousFilePath().c_str()) != 0) {
      WriteError("rotate");
      return;
    }
    if (!OpenFile()) return;
  }
  // One write per line, appended: a line is never split, even with a second game running.
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      WriteError("write");
      return;
    }
    done += static_cast<size_t>(n);
  }
  size_ += line.size();
}

}  // namespace fb
