#pragma once
// The engine's one log sink: info, warning and error lines. Tests read it through LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Replaces where lines go besides any capture (default: stderr). Null restores the default.
  static void SetSink(std::function<void(const LogLine&)> sink);
  /// Lines written to stderr only from this level up (the app's --quiet uses Warning).
  static void SetEchoLevel(LogLevel level);
};

/// Collects every log line written while it lives (nested captures all see every line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;  // any level
  int Count(std::string_view text) const;
  int CountLevel(LogLevel level) const;
  void Clear() { lines_.clear(); }
  /// While quiet (the default), captured lines are not echoed to stderr.
  bool quiet = true;

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace engine
