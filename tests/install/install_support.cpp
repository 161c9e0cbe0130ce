// What the install tests share: see install_support.h.
#include "install_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace install {

// Forks a child whose stdin is /dev/null and whose stdout and stderr go to two pipes, then reads
// both until each reaches end of file or the deadline passes; status stays -1 on a pipe or fork
// failure, on the deadline, or when the child ends by a signal.
Result RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd,
           int timeoutSeconds) {
  Result r;
  if (argv.empty()) return r;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) return r;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return r;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Its own process group, so that a stop takes its children along.
    setpgid(0, 0);
    // Gives the child an empty input instead of the test's own.
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    // The environment is changed in the child only, so the test process keeps its own variables.
    for (const std::string& e : env) {
      const size_t eq = e.find('=');
      if (eq == std::string::npos) unsetenv(e.c_str());
      else setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    // Exit status 126 means the folder could not be entered and 127 that the program could not be
    // started; the message for the latter reaches err through the pipe.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
    _exit(127);
  }
  // The parent closes its write ends so that end of file arrives once the child and everything it
  // started have closed theirs; the parent's own copies would otherwise keep the reads from ever
  // ending.
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return r;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  bool late = false;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      late = true;
      break;
    }
    // Each wait lasts at most one second so the deadline is checked again; a poll that times out
    // or fails simply loops.
    if (poll(fds, 2, (int)std::min<long long>(left, 1000)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[8192];
      // A read of 0 (end of file) or an error closes that pipe and lowers the count; fd -1 makes
      // later passes skip it.
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? r.out : r.err).append(buf, (size_t)n);
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  // The negative pid signals the whole process group set up in the child, grandchildren included.
  if (late) kill(-pid, SIGKILL);
  for (pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);
  int status = 0;
  // The wait is retried when a signal interrupts it, so the child is still reaped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!late && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

// mkdtemp replaces the six X's in place, which is why t's own buffer is passed; an empty string
// means the folder could not be made.
std::string TempFolder(const std::string& prefix) {
  std::string t = "/tmp/" + prefix + "-XXXXXX";
  if (!mkdtemp(&t[0])) return "";
  return t;
}

// Bytes are read unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first error stops the walk and returns what was gathered so far. is_symlink is tested first
// because is_regular_file follows links, so links to folders or to nothing are listed too, and
// linked folders are not entered; sorting makes lists comparable.
std::vector<std::string> FilesUnder(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink() || it->is_regular_file()) files.push_back(fs::relative(it->path(), dir).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// ok_ stays false when no scratch folder could be made; log_ holds cmake's stdout followed by its
// stderr.
ScratchInstall::ScratchInstall() {
  prefix_ = TempFolder("osv-prefix");
  if (prefix_.empty()) return;
  const Result r = RunProgram({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", prefix_});
  log_ = r.out + r.err;
  ok_ = r.status == 0;
}

ScratchInstall::~ScratchInstall() {
  // Inside a test, that test's own result decides whether the prefix is kept; otherwise the result
  // of the whole run does.
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  const bool failed = t ? t->result()->Failed() : ::testing::UnitTest::GetInstance()->Failed();
  if (prefix_.empty()) return;
  if (failed) {
    std::printf("scratch prefix kept: %s\n", prefix_.c_str());
    return;
  }
  std::error_code ec;
  fs::remove_all(prefix_, ec);
}

// Only keys after a "[Desktop Entry]" header count, and any other header ends the group. Keys lose
// trailing spaces, values lose leading ones, and a later duplicate key wins.
std::map<std::string, std::string> DesktopEntry(const std::string& path) {
  std::map<std::string, std::string> keys;
  std::istringstream in(ReadFile(path));
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inGroup = line == "[Desktop Entry]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inGroup || eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), raw = line.substr(eq + 1), value;
    while (!key.empty() && key.back() == ' ') key.pop_back();
    while (!raw.empty() && raw[0] == ' ') raw.erase(0, 1);
    for (size_t i = 0; i < raw.size(); ++i) {
      // A backslash as the last character is kept as is. Example: a\sb gives "a b", a\\b gives
      // a\b, and a\"b ends as a\"b because the backslash is put back before the character.
      if (raw[i] != '\\' || i + 1 == raw.size()) {
        value += raw[i];
        continue;
      }
      const char c = raw[++i];
      value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '\\' ? '\\' : c;
      // Any other escape stays as it was (the Exec rules read it next).
      if (std::strchr("sntr\\", c) == nullptr) value.insert(value.size() - 1, "\\");
    }
    keys[key] = value;
  }
  return keys;
}

std::vector<std::string> ExpandExec(const std::string& exec, const ExecFields& f) {
  // Split into arguments, as the desktop entry specification says.
  struct Arg {
    std::string text;
    bool quoted = false;
  };
  std::vector<Arg> args;
  Arg cur;
  bool inArg = false, inQuotes = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (inQuotes) {
      if (c == '"') {
        inQuotes = false;
      } else if (c == '\\') {
        if (i + 1 == exec.size() || std::strchr("\"`$\\", exec[i + 1]) == nullptr) return {};
        cur.text += exec[++i];
      } else {
        cur.text += c;
      }
    } else if (c == ' ') {
      // Runs of spaces make no empty arguments, since inArg is false after the first one; an empty
      // pair of quotes still gives an empty argument.
      if (inArg) args.push_back(cur);
      cur = Arg();
      inArg = false;
    } else if (c == '"') {
      // A quote anywhere marks the whole argument as quoted, so its text is passed on with no
      // field codes replaced; a"b c" gives the one argument ab c.
      inQuotes = inArg = cur.quoted = true;
    } else {
      // Reserved characters must be quoted outside quotes.
      if (std::strchr("\t\n'><~|&;$*?#()`\\", c) != nullptr) return {};
      cur.text += c;
      inArg = true;
    }
  }
  // An unclosed quote makes the whole value malformed.
  if (inQuotes) return {};
  if (inArg) args.push_back(cur);

  std::vector<std::string> out;
  for (const Arg& a : args) {
    if (a.quoted) {
      out.push_back(a.text);
      continue;
    }
    // A field code that stands alone becomes whole arguments; inside an
    // argument only %% and the one-value codes are replaced.
    if (a.text == "%f" || a.text == "%F") {
      if (!f.path.empty()) out.push_back(f.path);
      continue;
    }
    if (a.text == "%u" || a.text == "%U") {
      if (!f.uri.empty()) out.push_back(f.uri);
      continue;
    }
    if (a.text == "%i") {
      if (!f.icon.empty()) {
        out.push_back("--icon");
        out.push_back(f.icon);
      }
      continue;
    }
    std::string s;
    for (size_t i = 0; i < a.text.size(); ++i) {
      if (a.text[i] != '%' || i + 1 == a.text.size()) {
        s += a.text[i];
        continue;
      }
      // Besides %% %c and %k, the codes d D n N v m give nothing and any other code makes the
      // value malformed; a lone % at the end of an argument is kept.
      const char code = a.text[++i];
      if (code == '%') s += '%';
      else if (code == 'c') s += f.name;
      else if (code == 'k') s += f.entryPath;
      else if (std::strchr("dDnNvm", code) == nullptr) return {};  // a code that cannot stand here
    }
    // An argument that expands to nothing, such as %c with an empty name, is dropped.
    if (!s.empty()) out.push_back(s);
  }
  return out;
}

std::string FileUri(const std::string& absolutePath) {
  std::string uri = "file://";
  for (unsigned char c : absolutePath) {
    if (std::isalnum(c) || std::strchr("-._~/", c)) {
      uri += (char)c;
    } else {
      char hex[4];
      // hex holds the %, two upper-case digits and the terminator: four bytes.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

}  // namespace install
