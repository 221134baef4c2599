// Test helper: accounts of the machine made for one test, for tests that run something as another
// user or give files to one. Each account is made with the system's tools (groupadd, useradd; the
// test must run as root) with a group of its own that no other account has, no home folder and no
// login shell, and is named "velmora-test-<pid>-<n>". Before it is made, a record naming it is
// written into a folder only root may write (recordFolder()), and its ids once it exists. The
// owner's destructor removes its accounts and their groups (userdel, groupdel) and their records,
// also when the test fails; what a run killed before its destructor left (and what that run's
// children still run as its accounts) is removed when the next owner is made, once the process
// named in it is gone. Only recorded accounts are ever removed: an account of the same name that no
// run recorded, or one whose ids are not the recorded ones, is left as it is.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace velmora::test {

class ThrowawayAccounts {
 public:
  struct Account {
    std::string name;
    uid_t uid;
    gid_t group;  // its own group: its primary group, of which no other account is a member
  };

  // Removes the accounts of earlier runs that are gone. Throws std::runtime_error when the
  // process does not run as root.
  ThrowawayAccounts();
  ~ThrowawayAccounts();
  ThrowawayAccounts(const ThrowawayAccounts&) = delete;
  ThrowawayAccounts& operator=(const ThrowawayAccounts&) = delete;

  // A new account with a new group of its own, also a member of the groups `alsoIn` (another
  // account's group, for a group the two share). Throws std::runtime_error when a tool fails.
  Account add(const std::vector<gid_t>& alsoIn = {});

  // The start of every throwaway account's and group's name.
  static std::string namePrefix();
  // The folder of the records of the accounts the runs made.
  static std::string recordFolder();

 private:
  std::vector<Account> accounts_;
};

}  // namespace velmora::test
