// Making and removing throwaway accounts with the system's own tools.
#include "throwaway_accounts.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::test {

namespace {

// The account files are read with calls that share state, and the tools lock them: one at a time
// in this process (the tools wait for each other's locks across processes).
std::mutex accountFiles;
std::atomic<int> counter{0};

struct Outcome {
  int status = -1;  // the exit code, or -1 when the tool did not end normally
  std::string output;
};

// Runs a tool with an argument vector (no shell), its standard output and error kept.
Outcome run(const std::vector<std::string>& arguments) {
  std::vector<std::string> copy = arguments;
  std::vector<char*> argv;
  for (auto& argument : copy) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return {-1, "no pipe"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  Outcome outcome;
  if (spawned != 0) {
    ::close(pipe[0]);
    outcome.output = "can't start " + arguments[0];
    return outcome;
  }
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    outcome.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

std::string joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const auto& argument : arguments) text += (text.empty() ? "" : " ") + argument;
  return text;
}

bool accountExists(const std::string& name) { return ::getpwnam(name.c_str()) != nullptr; }
bool groupExists(const std::string& name) { return ::getgrnam(name.c_str()) != nullptr; }

// Whether the process that made a throwaway name has ended; false for a name of another shape.
bool leftByAGoneRun(const std::string& name) {
  const std::string prefix = ThrowawayAccounts::namePrefix();
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::size_t end = name.find('-', prefix.size());
  if (end == std::string::npos || end == prefix.size()) return false;
  pid_t pid = 0;
  for (std::size_t i = prefix.size(); i < end; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    pid = pid * 10 + (name[i] - '0');
  }
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The processes whose real, effective or saved user is `uid`.
std::vector<pid_t> processesOf(uid_t uid) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (const dirent* entry = ::readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status("/proc/" + name + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.compare(0, 4, "Uid:") != 0) continue;
      std::istringstream ids(line.substr(4));
      uid_t real = 0, effective = 0, saved = 0;
      ids >> real >> effective >> saved;
      if (ids && (real == uid || effective == uid || saved == uid)) found.push_back(std::stoi(name));
      break;
    }
  }
  ::closedir(proc);
  return found;
}

// Ends what a run killed before its destructor left running as one of its accounts (userdel
// refuses an account that still runs something), waiting a few seconds for them to go.
void endProcessesOf(const std::string& account) {
  const passwd* entry = ::getpwnam(account.c_str());
  if (!entry) return;
  const uid_t uid = entry->pw_uid;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (auto left = processesOf(uid); !left.empty() && std::chrono::steady_clock::now() < until; left = processesOf(uid)) {
    for (const pid_t pid : left) ::kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// userdel and groupdel; false when the tool failed. Complaints go to standard error, as a
// destructor must not throw.
bool removeWith(const char* tool, const std::string& name) {
  const Outcome removed = run({tool, name});
  if (removed.status == 0) return true;
  std::fprintf(stderr, "%s %s failed: %s\n", tool, name.c_str(), removed.output.c_str());
  return false;
}

// What a run wrote down about an account it made: its name (the record's), and its ids once it
// was made. A run killed between the two leaves a record without ids.
struct Record {
  std::string name;
  bool made = false;
  uid_t uid = 0;
  gid_t group = 0;
};

std::string recordPath(const std::string& name) { return ThrowawayAccounts::recordFolder() + "/" + name; }

// Makes the record folder when it is missing; throws when it is anything but a folder only root
// may write, as the records decide which accounts are removed.
void checkRecordFolder() {
  const std::string folder = ThrowawayAccounts::recordFolder();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("can't make " + folder + ": " + std::strerror(errno));
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != 0 ||
      (status.st_mode & 022) != 0)
    throw std::runtime_error(folder + " is not a folder that only root may write");
}

// The record of a name not taken before; false when there is one already.
bool startRecord(const std::string& name) {
  const int out = ::open(recordPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0 && errno == EEXIST) return false;
  if (out < 0) throw std::runtime_error("can't record " + name + ": " + std::strerror(errno));
  ::close(out);
  return true;
}

// The account's ids, as one whole line: a line cut off by a kill reads as no ids.
bool completeRecord(const ThrowawayAccounts::Account& account) {
  const std::string line = std::to_string(account.uid) + " " + std::to_string(account.group) + "\n";
  const int out = ::open(recordPath(account.name).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  if (out < 0) return false;
  const bool written = ::write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return ::close(out) == 0 && written;
}

Record readRecord(const std::string& name) {
  Record record;
  record.name = name;
  std::ifstream in(recordPath(name));
  std::string line;
  if (!std::getline(in, line) || in.eof()) return record;  // no ids, or a line without its end
  std::istringstream ids(line);
  unsigned long uid = 0, group = 0;
  if (ids >> uid >> group) {
    record.made = true;
    record.uid = static_cast<uid_t>(uid);
    record.group = static_cast<gid_t>(group);
  }
  return record;
}

// Removes the recorded account and its group where they are the ones recorded (any of that name
// when the run was killed before it wrote their ids), then the record once nothing of it is left.
void removeRecorded(const Record& record) {
  bool left = false;
  if (const passwd* account = ::getpwnam(record.name.c_str())) {
    if (!record.made || account->pw_uid == record.uid) {
      endProcessesOf(record.name);
      left = !removeWith("/usr/sbin/userdel", record.name) || left;
    }
  }
  if (const group* entry = ::getgrnam(record.name.c_str())) {
    if (!record.made || entry->gr_gid == record.group) left = !removeWith("/usr/sbin/groupdel", record.name) || left;
  }
  if (!left) ::unlink(recordPath(record.name).c_str());
}

}  // namespace

std::string ThrowawayAccounts::namePrefix() { return "velmora-test-"; }

std::string ThrowawayAccounts::recordFolder() { return "/var/lib/velmora-test-accounts"; }

ThrowawayAccounts::ThrowawayAccounts() {
  if (::geteuid() != 0) throw std::runtime_error("throwaway accounts are made by root");
  std::lock_guard<std::mutex> lock(accountFiles);
  checkRecordFolder();
  std::vector<std::string> stale;
  if (DIR* folder = ::opendir(recordFolder().c_str())) {
    while (const dirent* entry = ::readdir(folder))
      if (leftByAGoneRun(entry->d_name)) stale.emplace_back(entry->d_name);
    ::closedir(folder);
  }
  for (const auto& name : stale) removeRecorded(readRecord(name));
}

ThrowawayAccounts::~ThrowawayAccounts() {
  std::lock_guard<std::mutex> lock(accountFiles);
  for (auto account = accounts_.rbegin(); account != accounts_.rend(); ++account)
    removeRecorded({account->name, true, account->uid, account->group});
}

ThrowawayAccounts::Account ThrowawayAccounts::add(const std::vector<gid_t>& alsoIn) {
  std::lock_guard<std::mutex> lock(accountFiles);
  std::string name;
  do {
    name = namePrefix() + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  } while (accountExists(name) || groupExists(name) || !startRecord(name));
  // From here on the record names the account, so that a kill at any moment leaves nothing unrecorded.
  const auto failed = [&name](const std::string& why) {
    removeRecorded(readRecord(name));
    return std::runtime_error(why);
  };

  const std::vector<std::string> makeGroup{"/usr/sbin/groupadd", name};
  const Outcome group = run(makeGroup);
  if (group.status != 0) throw failed(joined(makeGroup) + " failed: " + group.output);
  std::vector<std::string> makeAccount{"/usr/sbin/useradd", "--gid", name, "--no-create-home", "--home-dir",
                                       "/nonexistent", "--shell", "/usr/sbin/nologin", "--no-log-init"};
  if (!alsoIn.empty()) {
    std::string groups;
    for (const gid_t other : alsoIn) groups += (groups.empty() ? "" : ",") + std::to_string(other);
    makeAccount.insert(makeAccount.end(), {"--groups", groups});
  }
  makeAccount.push_back(name);
  const Outcome account = run(makeAccount);
  if (account.status != 0) throw failed(joined(makeAccount) + " failed: " + account.output);
  const passwd* entry = ::getpwnam(name.c_str());
  if (!entry) throw failed("the account " + name + " was made but cannot be read");
  const Account made{name, entry->pw_uid, entry->pw_gid};
  if (!completeRecord(made)) throw failed("can't record the ids of " + name);
  accounts_.push_back(made);
  return accounts_.back();
}

}  // namespace velmora::test
