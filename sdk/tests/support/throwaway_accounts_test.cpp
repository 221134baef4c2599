// The throwaway-accounts helper removes only what runs recorded as their own: the account of a run
// killed before its destructor goes when the next owner is made; an account of the helper's name
// form that no run recorded, and the accounts of a run still going, stay.
#include "throwaway_accounts.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace {

using velmora::test::ThrowawayAccounts;

bool accountExists(const std::string& name) { return ::getpwnam(name.c_str()) != nullptr; }
bool groupExists(const std::string& name) { return ::getgrnam(name.c_str()) != nullptr; }

// A tool's exit code (-1 when it did not end normally).
int runTool(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The pid of a process that has ended.
pid_t endedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// An account made by hand, removed at the end of the test whatever happens.
struct AccountByHand {
  explicit AccountByHand(std::string accountName) : name(std::move(accountName)) {
    made = runTool({"/usr/sbin/useradd", "--user-group", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                    "/usr/sbin/nologin", "--no-log-init", name}) == 0;
  }
  ~AccountByHand() {
    if (accountExists(name)) runTool({"/usr/sbin/userdel", name});
    if (groupExists(name)) runTool({"/usr/sbin/groupdel", name});
  }
  std::string name;
  bool made = false;
};

TEST(ThrowawayAccounts, OnlyTheAccountsOfGoneRunsThatRecordedThemAreRemoved) {
  if (::geteuid() != 0) GTEST_SKIP() << "accounts are made by root: run the test as root";
  // A run still going: this one.
  ThrowawayAccounts mine;
  const auto own = mine.add();

  // A run killed before its destructor, its account made and recorded.
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t killedRun = ::fork();
  ASSERT_GE(killedRun, 0);
  if (killedRun == 0) {
    ::close(channel[0]);
    try {
      auto* accounts = new ThrowawayAccounts;  // never destroyed: the run ends first
      const std::string name = accounts->add().name;
      if (::write(channel[1], name.data(), name.size()) != static_cast<ssize_t>(name.size())) ::_exit(1);
    } catch (...) {
      ::_exit(1);
    }
    ::kill(::getpid(), SIGKILL);
  }
  ::close(channel[1]);
  std::string killed;
  char buffer[256];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) killed.append(buffer, static_cast<std::size_t>(got));
  ::close(channel[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(killedRun, &status, 0), killedRun);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_TRUE(accountExists(killed)) << killed;

  // An account of the helper's name form, of a run that has ended, that no run recorded.
  AccountByHand unrecorded(ThrowawayAccounts::namePrefix() + std::to_string(endedProcess()) + "-1");
  ASSERT_TRUE(unrecorded.made);

  {
    ThrowawayAccounts next;
    EXPECT_FALSE(accountExists(killed));
    EXPECT_FALSE(groupExists(killed));
    EXPECT_TRUE(accountExists(unrecorded.name));
    EXPECT_TRUE(groupExists(unrecorded.name));
    EXPECT_TRUE(accountExists(own.name));
  }
  // The record of what was removed goes with it; the going run's stays.
  struct stat record {};
  EXPECT_NE(::lstat((ThrowawayAccounts::recordFolder() + "/" + killed).c_str(), &record), 0);
  EXPECT_EQ(::lstat((ThrowawayAccounts::recordFolder() + "/" + own.name).c_str(), &record), 0);
}

}  // namespace
