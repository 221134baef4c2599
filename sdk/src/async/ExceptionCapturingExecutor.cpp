// The logging half of the exception-capturing executor, kept out of the template header.
#include "velmora/async/ExceptionCapturingExecutor.h"

#include <boost/exception/diagnostic_information.hpp>

namespace velmora::detail {

logger_t<true>& getExceptionCapturingExecutorLogger() {
  static logger_t<true> logger("async", "ExceptionCapturingExecutor");
  return logger;
}

void reportCapturedException(const std::shared_ptr<OnExceptionHandler>& handler) noexcept {
  const boost::exception_ptr exception = boost::current_exception();
  try {
    getExceptionCapturingExecutorLogger().write(log::error, "exception at asynchronous task: ",
                                                boost::diagnostic_information(exception, true));
  } catch (...) {
    // Logging is best effort; the handler must still hear of the failure.
  }
  if (handler) (*handler)(exception);
}

}  // namespace velmora::detail
