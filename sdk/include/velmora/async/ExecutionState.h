// The states an execution queue element goes through, and the record every state report carries.
#pragma once

#include <boost/any.hpp>
#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace velmora {

enum class ExecutionState : std::uint8_t {
  Initial = 0,        // added, not yet created
  Pending = 1,        // created earlier, resumed while the limit was reached
  Active = 2,         // started; the only state counted against the limit
  Paused = 3,         // created, paused
  InitialPaused = 4,  // paused before it was ever created
  Canceled = 5,
  Removed = 6,
  Finished = 7,
  Error = 8,
  Unknown = 9,  // names no state
};

std::string executionStateToString(ExecutionState state);
// Active, Paused and every final state; not Initial, Pending or InitialPaused.
bool isStarted(ExecutionState state);

struct ExecutionOperationResult {
  enum Result : std::uint8_t { Success = 0, Failure = 1 };

  explicit ExecutionOperationResult(ExecutionState s) : oldState(s), state(s) {}
  explicit ExecutionOperationResult(Result r) : result(r) {}
  ExecutionOperationResult(ExecutionState from, ExecutionState to) : oldState(from), state(to) {}
  ExecutionOperationResult(ExecutionState s, Result r) : oldState(s), state(s), result(r) {}
  ExecutionOperationResult(ExecutionState from, ExecutionState to, Result r) : oldState(from), state(to), result(r) {}

  ExecutionState oldState = ExecutionState::Unknown;
  ExecutionState state = ExecutionState::Unknown;
  Result result = Success;  // the queue treats every value other than Success as failure
  boost::any data;          // the entity's payload
  boost::optional<unsigned long long> elementId;  // filled in by the queue
};

}  // namespace velmora
