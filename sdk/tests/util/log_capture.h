// Collects the messages the process log receives while a LogCapture is alive, so tests can check
// what was reported and how often.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Messages of records at warning level or above, in order.
  std::vector<std::string> warnings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::test
