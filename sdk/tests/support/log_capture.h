// Test helper: collects the log records written while it lives, so tests can check what the code
// under test logged (and wait for a record without sleeping).
#pragma once

#include "velmora/core/Log2.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

struct CapturedRecord {
  severity_level level;
  std::string channel;
  std::string className;
  std::string message;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<CapturedRecord> records() const;
  // Records whose message starts with `prefix` (and, when given, of that class).
  std::vector<CapturedRecord> withPrefix(const std::string& prefix, const std::string& className = {}) const;
  std::size_t count(const std::string& prefix, const std::string& className = {}) const {
    return withPrefix(prefix, className).size();
  }
  // Messages of the records at warning level or above, in order.
  std::vector<std::string> warnings() const;
  // Called with each record as it is written, on the writing thread, right after it is kept: a
  // test can act at the moment the code under test reports something.
  void onRecord(std::function<void(const CapturedRecord&)> callback);
  // Waits until a record matching the predicate has arrived; false on time-out.
  bool waitFor(const std::function<bool(const CapturedRecord&)>& match,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace velmora::test
