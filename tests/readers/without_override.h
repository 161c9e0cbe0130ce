// Runs a function with the calling thread's file-permission overrides
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) turned off, so that a
// test running as root meets the folder and file permissions a user meets.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

namespace ovtest {

// Capabilities are per thread on Linux: only the calling thread loses its
// overrides, and only while `f` runs. False when the capabilities could not
// be read or set (then `f` has not run).
inline bool WithoutPermissionOverride(const std::function<void()>& f) {
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &head, saved) != 0) return false;
  __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
  for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) reduced[i] = saved[i];
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    reduced[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
  if (syscall(SYS_capset, &head, reduced) != 0) return false;
  f();
  return syscall(SYS_capset, &head, saved) == 0;
}

}  // namespace ovtest
