// A plain-text log file held open for a component that keeps its own log beside the process log.
// The file is opened for appending (created with its folders when missing); a file that cannot be
// opened leaves the object without one, and nothing is reported.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include <cstdio>
#include <string>

namespace velmora {

class Log {
 public:
  // An empty path opens nothing.
  explicit Log(const std::wstring& path);
  // Opens the file and drops the one held before.
  void setLogPath(const std::wstring& path);

 private:
  boost::shared_ptr<FILE> file_;
  boost::mutex mutex_;
};

}  // namespace velmora
