/*
 * Each line goes to the live captures first, then to the installed sink or, without one, to
 * stderr. Write is the single path for this, and the level shortcuts only choose its level. One
 * process-wide state holds the sink, the captures and the echo level, and its mutex is held while
 * lines are written, settings change or captures come and go.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::function<void(const LogLine&)> sink;
  std::vector<LogCapture*> captures;
  LogLevel echoLevel = LogLevel::Info;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view t) { Write(LogLevel::Info, t); }
void Log::Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Log::Error(std::string_view t) { Write(LogLevel::Error, t); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // The lock is still held while the sink runs, and std::mutex is not recursive, so a sink must
  // not log or change log settings itself.
  std::lock_guard lock(s.mutex);
  LogLine line{level, std::string(text)};
  bool quietCapture = false;
  for (LogCapture* c : s.captures) {
    c->lines_.push_back(line);
    // One quiet capture is enough to keep a line off stderr, even when other captures are not
    // quiet.
    quietCapture = quietCapture || c->quiet;
  }
  // A sink receives lines of every level: the echo level and quiet captures hold back stderr only.
  if (s.sink) {
    s.sink(line);
  } else if (!quietCapture && level >= s.echoLevel) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::SetSink(std::function<void(const LogLine&)> sink) {
  std::lock_guard lock(State().mutex);
  State().sink = std::move(sink);
}

void Log::SetEchoLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().echoLevel = level;
}

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(State().mutex);
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}
int LogCapture::CountLevel(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
