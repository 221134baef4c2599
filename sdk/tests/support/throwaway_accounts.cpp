// Making and removing throwaway accounts with the system's own tools.
#include "throwaway_accounts.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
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

// userdel, then groupdel for the group of the same name where it is still there; complaints go to
// standard error, as a destructor must not throw.
void remove(const std::string& name) {
  if (accountExists(name)) {
    const Outcome removed = run({"/usr/sbin/userdel", name});
    if (removed.status != 0) std::fprintf(stderr, "userdel %s failed: %s\n", name.c_str(), removed.output.c_str());
  }
  if (groupExists(name)) {
    const Outcome removed = run({"/usr/sbin/groupdel", name});
    if (removed.status != 0) std::fprintf(stderr, "groupdel %s failed: %s\n", name.c_str(), removed.output.c_str());
  }
}

}  // namespace

std::string ThrowawayAccounts::namePrefix() { return "velmora-test-"; }

ThrowawayAccounts::ThrowawayAccounts() {
  if (::geteuid() != 0) throw std::runtime_error("throwaway accounts are made by root");
  std::lock_guard<std::mutex> lock(accountFiles);
  std::vector<std::string> stale;
  ::setpwent();
  while (const passwd* entry = ::getpwent())
    if (leftByAGoneRun(entry->pw_name)) stale.push_back(entry->pw_name);
  ::endpwent();
  ::setgrent();
  while (const group* entry = ::getgrent())
    if (leftByAGoneRun(entry->gr_name)) stale.push_back(entry->gr_name);
  ::endgrent();
  // Accounts first: a group that is still an account's primary group cannot be removed.
  for (const auto& name : stale) {
    endProcessesOf(name);
    remove(name);
  }
}

ThrowawayAccounts::~ThrowawayAccounts() {
  std::lock_guard<std::mutex> lock(accountFiles);
  for (auto account = accounts_.rbegin(); account != accounts_.rend(); ++account) remove(account->name);
}

ThrowawayAccounts::Account ThrowawayAccounts::add(const std::vector<gid_t>& alsoIn) {
  std::lock_guard<std::mutex> lock(accountFiles);
  std::string name;
  do {
    name = namePrefix() + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  } while (accountExists(name) || groupExists(name));

  const std::vector<std::string> makeGroup{"/usr/sbin/groupadd", name};
  const Outcome group = run(makeGroup);
  if (group.status != 0) throw std::runtime_error(joined(makeGroup) + " failed: " + group.output);
  std::vector<std::string> makeAccount{"/usr/sbin/useradd", "--gid", name, "--no-create-home", "--home-dir",
                                       "/nonexistent", "--shell", "/usr/sbin/nologin", "--no-log-init"};
  if (!alsoIn.empty()) {
    std::string groups;
    for (const gid_t other : alsoIn) groups += (groups.empty() ? "" : ",") + std::to_string(other);
    makeAccount.insert(makeAccount.end(), {"--groups", groups});
  }
  makeAccount.push_back(name);
  const Outcome account = run(makeAccount);
  if (account.status != 0) {
    run({"/usr/sbin/groupdel", name});
    throw std::runtime_error(joined(makeAccount) + " failed: " + account.output);
  }
  const passwd* entry = ::getpwnam(name.c_str());
  if (!entry) {
    remove(name);
    throw std::runtime_error("the account " + name + " was made but cannot be read");
  }
  accounts_.push_back({name, entry->pw_uid, entry->pw_gid});
  return accounts_.back();
}

}  // namespace velmora::test
