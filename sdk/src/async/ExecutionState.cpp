// Names of the execution states.
#include "velmora/async/ExecutionState.h"

namespace velmora {

// Turns an execution state into a name or a started flag by its numeric value, so both functions
// depend on the order of the enum.
std::string executionStateToString(ExecutionState state) {
  static const char* const names[] = {"Initial",       "Pending",  "Active",  "Paused", "InitialPaused",
                                      "Canceled",      "Removed",  "Finished", "Error"};
  const auto index = static_cast<unsigned>(state);
  // Values from 9 up give "Unknown" instead of reading past the table.
  return index < sizeof names / sizeof names[0] ? names[index] : "Unknown";
}

bool isStarted(ExecutionState state) {
  return state == ExecutionState::Active || state == ExecutionState::Paused ||
         static_cast<unsigned>(state) >= static_cast<unsigned>(ExecutionState::Canceled);
}

}  // namespace velmora
