// The execution queue: one table of (state, operation) -> (new state, notifications), then the
// active limit, forcing, checks, a creator that throws, a queue without limit, and stop.
#include "velmora/async/ExecutionQueue.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using velmora::ExecutionController;
using velmora::ExecutionOperationResult;
using velmora::ExecutionState;
using velmora::KeyValueMap;
using S = ExecutionState;
using Id = unsigned long long;

// The entity the queue creates and runs. It keeps what the creator received, so a test can inspect
// the parameters and report progress through the notifier in the job's place. cancel() only
// counts: a cancelled job does not end by itself, which is why the table below can still find it
// in the list as Canceled.
struct Job {
  KeyValueMap parameters;
  std::function<void(ExecutionOperationResult)> notifier;
  std::atomic<int> cancels{0};
  void cancel() { ++cancels; }
};

struct Note {
  Id id;
  S from, to;
  ExecutionOperationResult::Result result;
  bool operator==(const Note&) const = default;
};
// Used by the test framework to print a mismatch. Any nonzero result prints as a failure.
std::ostream& operator<<(std::ostream& out, const Note& n) {
  return out << n.id << ":" << velmora::executionStateToString(n.from) << "->" << velmora::executionStateToString(n.to)
             << (n.result ? "(failure)" : "");
}

// A queue that lets the test look at its list from the queue thread.
class ProbeQueue : public velmora::ExecutionQueue<Job> {
 public:
  explicit ProbeQueue(std::int64_t maximum) : ExecutionQueue("test", "ProbeQueue", maximum) {}

  // Waits until every event dispatched so far, and the events those dispatch in turn, have run.
  void settle() {
    // One round covers only the events queued before it; an event dispatched by one of those lands
    // behind the probe and needs another round. Twelve rounds therefore cover a chain of up to
    // twelve such generations. On a stopped queue each round returns at once.
    for (int round = 0; round < 12; ++round) onQueueThread([] {});
  }
  // Element ids and states in queue order.
  std::vector<std::pair<Id, S>> snapshot() {
    settle();
    std::vector<std::pair<Id, S>> out;
    // The list belongs to the queue thread, so it is copied there; the caller reads the copy after
    // the event has finished.
    onQueueThread([&] {
      for (auto& entry : elements_) out.emplace_back(entry.key, entry.value.state);
    });
    return out;
  }
  // Only once stopped: the list read from the calling thread.
  std::size_t sizeAfterStop() const { return elements_.size(); }
  // nullopt means the element has left the list, the same convention as Row::to, so the two can be
  // compared directly.
  std::optional<S> stateOf(Id id) {
    for (auto& [key, state] : snapshot())
      if (key == id) return state;
    return std::nullopt;
  }

 private:
  // Runs f on the queue thread and blocks until it is done, which is what lets the event capture
  // locals by reference. It must not be called from the queue thread, which would wait for itself,
  // nor compete with stop(), since a dropped event never fulfils the promise.
  void onQueueThread(std::function<void()> f) {
    if (!executor_.running()) return;  // stopped: nothing runs there any more
    std::promise<void> done;
    executor_.dispatch([&] {
      f();
      done.set_value();
    });
    done.get_future().get();
  }
};

class ExecutionQueueTest : public ::testing::Test {
 protected:
  void make(std::int64_t maximum) { queue = std::make_shared<ProbeQueue>(maximum); }

  enum class Creator { Normal, Throws, Empty };
  std::shared_ptr<ExecutionController> add(Creator kind = Creator::Normal,
                                           std::vector<std::function<ExecutionOperationResult()>> preChecks = {}) {
    velmora::ExecutionEntityFunctors<Job> functors;
    // The queue numbers its elements from 1 in the order of the add() calls, so the id is known
    // beforehand and the creator can file its job under it, even if it runs before add() returns.
    // The expectation after add() checks the prediction.
    const Id expected = ++added;
    // Called when the element starts, not when it is added, so an entry in jobs means that the
    // element was started.
    functors.creator = [this, kind, expected](auto notifier, KeyValueMap&& parameters) -> std::shared_ptr<Job> {
      if (kind == Creator::Throws) throw std::runtime_error("creator failed on purpose");
      if (kind == Creator::Empty) return nullptr;
      auto job = std::make_shared<Job>();
      job->parameters = std::move(parameters);
      job->notifier = std::move(notifier);
      std::lock_guard lock(mutex);
      jobs[expected] = job;
      return job;
    };
    functors.notifier = [this](ExecutionOperationResult r) {
      std::lock_guard lock(mutex);
      EXPECT_TRUE(r.elementId.has_value());
      // The fixture predicts ids from 1, so a result without an id is kept as 0 and matches no
      // element.
      notes.push_back({r.elementId.value_or(0), r.oldState, r.state, r.result});
    };
    functors.preChecks = std::move(preChecks);
    auto controller = queue->add(std::move(functors));
    EXPECT_EQ(controller->id(), expected);
    return controller;
  }

  // The wait has to come before the lock: the functors take the same mutex on the queue thread,
  // and holding it while waiting for them would deadlock.
  std::vector<Note> notesFor(Id id) {
    queue->settle();
    std::lock_guard lock(mutex);
    std::vector<Note> out;
    for (auto& n : notes)
      if (n.id == id) out.push_back(n);
    return out;
  }
  // Drops what the setup of a test produced. Settling first keeps a late setup notification from
  // being counted for the operation under test.
  void clearNotes() {
    queue->settle();
    std::lock_guard lock(mutex);
    notes.clear();
  }
  // Null for an element whose creator has not run or gave no job.
  std::shared_ptr<Job> job(Id id) {
    queue->settle();
    std::lock_guard lock(mutex);
    auto found = jobs.find(id);
    return found == jobs.end() ? nullptr : found->second;
  }
  // Ids of the jobs ever created, including those that have ended since, because the fixture keeps
  // them. The map yields them in ascending order, not in the order of their start.
  std::vector<Id> created() {
    queue->settle();
    std::lock_guard lock(mutex);
    std::vector<Id> out;
    for (auto& [id, j] : jobs) out.push_back(id);
    return out;
  }

  std::shared_ptr<ProbeQueue> queue;
  // Guards jobs and notes, which the functors fill while the test thread reads them.
  std::mutex mutex;
  std::map<Id, std::shared_ptr<Job>> jobs;
  std::vector<Note> notes;
  // Number of add() calls on the current queue. It has to return to 0 with each new queue, whose
  // ids start again at 1.
  Id added = 0;
};

// Situations the table test builds, not states of the queue. Initial is an element waiting behind
// another; PausedAtLimit is a paused one whose slot has been taken.
enum class From { Initial, InitialPaused, Active, Paused, PausedAtLimit, Pending };
enum class Op { Pause, Resume, Force, Cancel, Remove };

struct Row {
  From from;
  Op op;
  std::optional<S> to;  // nullopt: the element is gone
  // Old and new state of each notification the operation itself causes for the target, in order.
  std::vector<std::pair<S, S>> notifications;
  int cancels;
  bool forced;  // created by this operation with "__force__" = "1"
};

// Indexed by the enumerator's value, so the strings must stay in the order of the enum; the same
// holds for the operations below.
const char* name(From f) {
  static const char* names[] = {"Initial", "InitialPaused", "Active", "Paused", "PausedAtLimit", "Pending"};
  return names[static_cast<int>(f)];
}
const char* name(Op o) {
  static const char* names[] = {"pause", "resume", "force", "cancel", "remove"};
  return names[static_cast<int>(o)];
}

TEST_F(ExecutionQueueTest, StateOperationTable) {
  // An element that has not started is erased at once by cancel or remove, and the client is told.
  // A started one stays listed as Canceled or Removed until its job reports, without a
  // notification from the queue; cancel reaches the job, remove does not. Pausing or resuming a
  // started element is silent except where it enters or leaves Pending.
  const Row rows[] = {
      {From::Initial, Op::Pause, S::InitialPaused, {{S::Initial, S::InitialPaused}}, 0, false},
      {From::Initial, Op::Resume, S::Initial, {}, 0, false},
      {From::Initial, Op::Force, S::Active, {}, 0, true},
      {From::Initial, Op::Cancel, std::nullopt, {{S::Initial, S::Canceled}}, 0, false},
      {From::Initial, Op::Remove, std::nullopt, {{S::Initial, S::Removed}}, 0, false},
      {From::InitialPaused, Op::Pause, S::InitialPaused, {}, 0, false},
      {From::InitialPaused, Op::Resume, S::Initial, {{S::InitialPaused, S::Initial}}, 0, false},
      {From::InitialPaused, Op::Force, S::Active, {}, 0, true},
      {From::InitialPaused, Op::Cancel, std::nullopt, {{S::InitialPaused, S::Canceled}}, 0, false},
      {From::Active, Op::Pause, S::Paused, {}, 0, false},
      {From::Active, Op::Resume, S::Active, {}, 0, false},
      {From::Active, Op::Force, S::Active, {}, 0, false},
      {From::Active, Op::Cancel, S::Canceled, {}, 1, false},
      {From::Active, Op::Remove, S::Removed, {}, 0, false},
      {From::Paused, Op::Resume, S::Active, {}, 0, false},
      {From::Paused, Op::Cancel, S::Canceled, {}, 1, false},
      {From::PausedAtLimit, Op::Resume, S::Pending, {{S::Paused, S::Pending}}, 0, false},
      {From::Pending, Op::Pause, S::Paused, {{S::Pending, S::Paused}}, 0, false},
      {From::Pending, Op::Resume, S::Pending, {}, 0, false},
      {From::Pending, Op::Force, S::Active, {}, 0, false},
      {From::Pending, Op::Cancel, S::Canceled, {}, 1, false},
      {From::Pending, Op::Remove, S::Removed, {}, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(name(row.from)) + " " + name(row.op));
    make(1);
    jobs.clear();
    notes.clear();
    added = 0;
    std::shared_ptr<ExecutionController> target;
    // With a limit of one, the target is element 2 behind an active 1 in the first two situations,
    // and element 1 in the others. For Pending, element 1 starts and is paused, element 2 takes
    // the slot, and resuming 1 then finds the limit reached.
    switch (row.from) {
      case From::Initial:
      case From::InitialPaused:
        add();  // takes the only slot
        target = add();
        if (row.from == From::InitialPaused) target->pause();
        break;
      case From::Active:
      case From::Paused:
      case From::PausedAtLimit:
      case From::Pending:
        target = add();
        if (row.from != From::Active) target->pause();
        if (row.from == From::PausedAtLimit || row.from == From::Pending) add();  // the freed slot is taken
        if (row.from == From::Pending) target->resume();
        break;
    }
    clearNotes();
    const auto id = target->id();
    switch (row.op) {
      case Op::Pause: target->pause(); break;
      case Op::Resume: target->resume(); break;
      case Op::Force: target->force(); break;
      case Op::Cancel: target->cancel(); break;
      case Op::Remove: target->remove(); break;
    }
    EXPECT_EQ(queue->stateOf(id), row.to);
    std::vector<Note> expected;
    for (auto [a, b] : row.notifications) expected.push_back({id, a, b, ExecutionOperationResult::Success});
    EXPECT_EQ(notesFor(id), expected);
    auto targetJob = job(id);
    // An element that never started has no job, which counts as no cancel.
    EXPECT_EQ(targetJob ? targetJob->cancels.load() : 0, row.cancels);
    // The mark travels in the parameters given to the creator, so only an element started by force
    // carries it. Forcing a Pending element finds its job already created, and its parameters stay
    // as they were.
    if (row.forced) {
      ASSERT_TRUE(targetJob);
      EXPECT_EQ(targetJob->parameters.get(velmora::ExecutionQueueParametersKeys::FORCE), "1");
    } else if (targetJob) {
      EXPECT_FALSE(targetJob->parameters.exist(velmora::ExecutionQueueParametersKeys::FORCE));
    }
    // Element 1 was added before 2, so the order after resuming is 2, 1.
    if (row.from == From::PausedAtLimit) {
      EXPECT_EQ(queue->snapshot().back().first, id) << "moved to the end";
    }
    queue.reset();
  }
}

TEST_F(ExecutionQueueTest, UnknownIdsChangeNothingAndAreLogged) {
  velmora::test::LogCapture log;
  make(1);
  add();
  // Goes through the queue's own id-based methods, because a controller exists only for an added
  // element and 99 was not handed out.
  for (auto op : {&ProbeQueue::pause, &ProbeQueue::resume, &ProbeQueue::force, &ProbeQueue::cancel, &ProbeQueue::remove})
    ((*queue).*op)(99);
  EXPECT_EQ(queue->snapshot(), (std::vector<std::pair<Id, S>>{{1, S::Active}}));
  // The texts are compared as prefixes of the logged messages, so their spelling, "was't"
  // included, has to match what the queue logs.
  const std::pair<const char*, velmora::log::severity_level> lines[] = {
      {"pause: element:99 is not found", velmora::log::warning},
      {"resume: element:99 is not found", velmora::log::error},
      {"force: element:99 was't put to front, it is not found", velmora::log::warning},
      {"cancel: element:99 is not found", velmora::log::error},
      {"remove: element:99 is not found", velmora::log::error},
  };
  for (const auto& [text, level] : lines) {
    const auto found = log.withPrefix(text, "ProbeQueue");
    ASSERT_EQ(found.size(), 1u) << text;
    EXPECT_EQ(found[0].level, level) << text;
  }
}

TEST_F(ExecutionQueueTest, ActiveLimitAndForce) {
  make(2);
  add();
  add();
  add();
  EXPECT_EQ(created(), (std::vector<Id>{1, 2}));
  EXPECT_EQ(queue->stateOf(3), S::Initial);

  // Elements 1 and 2 fill the limit of two, yet 3 starts at once and moves to the front of the
  // list.
  queue->force(3);
  EXPECT_EQ(created(), (std::vector<Id>{1, 2, 3}));
  EXPECT_EQ(job(3)->parameters.get("__force__"), "1");
  EXPECT_EQ(queue->snapshot().front(), std::make_pair(Id{3}, S::Active));

  add();  // three active over a limit of two: the new one waits
  // The job reports its end through the notifier the queue gave it. Active elements go from three
  // to two, still the limit; the next report leaves one, and element 4 starts.
  job(1)->notifier(ExecutionOperationResult(S::Finished, S::Finished));
  EXPECT_EQ(queue->stateOf(4), S::Initial) << "two still active";
  job(2)->notifier(ExecutionOperationResult(S::Finished, S::Finished));
  EXPECT_EQ(queue->stateOf(4), S::Active);
  EXPECT_FALSE(queue->stateOf(1));
  // The job's states are passed on as reported. The result was built without an id, so the one in
  // the note was filled in on the way.
  EXPECT_EQ(notesFor(1), (std::vector<Note>{{1, S::Finished, S::Finished, ExecutionOperationResult::Success}}));
}

TEST_F(ExecutionQueueTest, RemovedElementKeepsReportingUntilItEnds) {
  make(1);
  add();
  add();
  queue->remove(1);
  EXPECT_EQ(queue->stateOf(2), S::Initial) << "a removed element is not counted but no check ran yet";
  ExecutionOperationResult progress(S::Active, S::Active);
  job(1)->notifier(progress);
  // Both reports reach the client although the element was removed before them, and after this one
  // the waiting element has the slot.
  job(1)->notifier(ExecutionOperationResult(S::Active, S::Removed));
  EXPECT_EQ(queue->stateOf(2), S::Active);
  EXPECT_EQ(notesFor(1).size(), 2u);
  EXPECT_EQ(job(1)->cancels.load(), 0);
}

TEST_F(ExecutionQueueTest, FailingStartsAreReportedAndTheWalkGoesOn) {
  velmora::test::LogCapture log;
  make(1);
  auto failing = [] { return ExecutionOperationResult(S::Finished, S::Finished, ExecutionOperationResult::Failure); };
  add(Creator::Normal, {nullptr, failing});  // an empty check is skipped, the second fails
  add(Creator::Throws);
  add(Creator::Empty);
  add();
  // The three failures leave the list and do not use up the only slot, so element 4 starts.
  EXPECT_EQ(queue->snapshot(), (std::vector<std::pair<Id, S>>{{4, S::Active}}));
  // A failed check is reported as Initial to Initial, not with the Finished states the check
  // returned; a creator that throws or gives nothing is reported as a change to Error.
  EXPECT_EQ(notesFor(1), (std::vector<Note>{{1, S::Initial, S::Initial, ExecutionOperationResult::Failure}}));
  EXPECT_EQ(notesFor(2), (std::vector<Note>{{2, S::Initial, S::Error, ExecutionOperationResult::Failure}}));
  EXPECT_EQ(notesFor(3), (std::vector<Note>{{3, S::Initial, S::Error, ExecutionOperationResult::Failure}}));
  EXPECT_EQ(log.count("Queue element:1 failed pre-check function"), 1u);
  EXPECT_EQ(log.count("Queue element:2 failed to start: "), 1u);
  // One empty creator leaves two records with this text, while the throwing one leaves a single
  // record.
  EXPECT_EQ(log.count("Queue element:3 was NOT created"), 2u);
}

TEST_F(ExecutionQueueTest, QueueWithoutLimitStartsEverythingAndResumesDirectly) {
  make(-1);
  for (int i = 0; i < 5; ++i) add();
  EXPECT_EQ(created().size(), 5u);
  queue->pause(3);
  queue->resume(3);
  EXPECT_EQ(queue->stateOf(3), S::Active);
  // Without a limit, resume goes straight from Paused to Active and never passes through Pending,
  // the step that would be notified.
  EXPECT_TRUE(notesFor(3).empty());
}

TEST_F(ExecutionQueueTest, AfterStopNothingStartsAndNothingIsReported) {
  make(1);
  add();
  auto second = add();
  auto keep = job(1);
  queue->stop(velmora::DispatchThread::ProcessPending);
  // Adding to a stopped queue still returns a controller with the next id, but the creator is not
  // called.
  auto third = add();
  EXPECT_EQ(third->id(), 3u);
  third->cancel();
  second->pause();
  // A job may outlive the stop and still report; the report must not reach the client.
  keep->notifier(ExecutionOperationResult(S::Finished, S::Finished));
  EXPECT_EQ(created(), (std::vector<Id>{1}));
  std::weak_ptr<ProbeQueue> weak = queue;
  queue.reset();
  // The controllers and the job's notifier still exist here, so this also shows that none of them
  // keeps the queue alive.
  EXPECT_TRUE(weak.expired());
  second->resume();  // a controller outliving its queue does nothing
  std::lock_guard lock(mutex);
  EXPECT_TRUE(notes.empty());
}

// Forcing one of several paused elements starts that one; the others stay paused even where
// slots are free.
TEST_F(ExecutionQueueTest, ForcingOnePausedElementStartsOnlyThatOne) {
  make(3);
  add();
  add();
  add();
  std::vector<std::shared_ptr<ExecutionController>> paused;
  for (int i = 0; i < 3; ++i) {
    paused.push_back(add());
    paused.back()->pause();
  }
  // Ending all three frees every slot, so the limit is not what holds back elements 4 to 6.
  for (Id id : {1, 2, 3}) job(id)->notifier(ExecutionOperationResult(S::Finished, S::Finished));
  ASSERT_EQ(queue->snapshot(), (std::vector<std::pair<Id, S>>{{4, S::InitialPaused}, {5, S::InitialPaused}, {6, S::InitialPaused}}));
  paused[1]->force();
  // Index 1 is element 5: it moves ahead of 4 and starts, while 4 and 6 keep their order and stay
  // paused with two slots free.
  EXPECT_EQ(queue->snapshot(), (std::vector<std::pair<Id, S>>{{5, S::Active}, {4, S::InitialPaused}, {6, S::InitialPaused}}));
  EXPECT_EQ(created(), (std::vector<Id>{1, 2, 3, 5}));
}

// stop() from several threads at once (the owner's and a shutdown path's, say) clears the list
// once and safely.
TEST_F(ExecutionQueueTest, ConcurrentStopsAreSafe) {
  // Repeated because the overlap of the stops depends on thread timing.
  for (int round = 0; round < 30; ++round) {
    make(5);
    // With a limit of five, 195 elements are still waiting, which gives the competing stops a long
    // list to clear.
    for (int i = 0; i < 200; ++i) add();
    queue->settle();
    std::promise<void> go;
    // A shared future lets all four threads wait for the same signal, so that they call stop() as
    // close together as possible.
    std::shared_future<void> start = go.get_future().share();
    std::vector<std::thread> stoppers;
    for (int i = 0; i < 4; ++i)
      stoppers.emplace_back([this, start] {
        start.wait();
        queue->stop(velmora::DispatchThread::DropPending);
      });
    go.set_value();
    for (auto& thread : stoppers) thread.join();
    EXPECT_EQ(queue->sizeAfterStop(), 0u);
    queue.reset();
    jobs.clear();
    added = 0;
  }
}

}  // namespace
