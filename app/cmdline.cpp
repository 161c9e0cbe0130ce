// Reading the command line: see cmdline.h.
#include "app/cmdline.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

// The version is the build's (the project's version), never written here.
#ifndef OSCIVISTA_VERSION
#error "OSCIVISTA_VERSION is defined by the build"
#endif

namespace {

// Only the characters of s are lowered, so `end` must be written in lower case. s must be strictly
// longer than `end`: ".vol" alone is not a model, while "Bridge.VOL" is.
bool EndsWithNoCase(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  if (s.size() <= n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != end[i]) return false;
  return true;
}

// A whole decimal number from min to max, nothing else.
bool ReadInt(const std::string& text, long min, long max, int& out) {
  // A leading digit is required because strtol would accept a sign or leading space. "+3", " 3"
  // and "-1" are all refused here.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // errno catches values out of range for long, and the end check refuses trailing text. For
  // example, "12abc" stops at 'a' and fails.
  if (errno != 0 || end == nullptr || *end != '\0' || v < min || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

// The text is split at the first x or X. "700x409" gives 700 and 409. "700x" fails because its
// second part is empty, and each side must lie in 1..kMaxExportSide.
bool ReadSize(const std::string& text, int& w, int& h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ReadInt(text.substr(0, x), 1, kMaxExportSide, w) &&
         ReadInt(text.substr(x + 1), 1, kMaxExportSide, h);
}

// A lone number is a one-image range: "5" gives 5 to 5. "3-7" passes and "7-3" is refused. "-3"
// fails because the part before the dash is empty.
bool ReadRange(const std::string& text, int& a, int& b) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    if (!ReadInt(text, 1, INT_MAX, a)) return false;
    b = a;
    return true;
  }
  return ReadInt(text.substr(0, dash), 1, INT_MAX, a) && ReadInt(text.substr(dash + 1), 1, INT_MAX, b) &&
         a <= b;
}

// These values must match the --view error message and the usage text.
const char* const kViews[] = {"x+", "x-", "y+", "y-", "z+", "z-", "start", "four"};

bool KnownView(const std::string& v) {
  for (const char* k : kViews)
    if (v == k) return true;
  return false;
}

// As with EndsWithNoCase, `start` must be lower case. Unlike it, a string exactly as long as
// `start` matches.
bool StartsWithNoCase(const std::string& s, const char* start) {
  const size_t n = std::strlen(start);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != start[i]) return false;
  return true;
}

// Any other character gives -1, which LocalPathOf treats as a malformed escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A file named on the command line (the model, the view file, --modal) as
// the local path it names: a file:// URI decoded.
bool ToLocalPath(std::string& file, std::string& error) {
  // On failure, `file` is left as it was and `error` holds LocalPathOf's message.
  std::string path;
  if (!LocalPathOf(file, path, error)) return false;
  file = path;
  return true;
}

}  // namespace

bool LocalPathOf(const std::string& argument, std::string& path, std::string& error) {
  // Only "file:" followed by a slash is a URI: anything else is a path, even
  // one that holds a colon.
  if (!StartsWithNoCase(argument, "file:/")) {
    path = argument;
    return true;
  }
  const std::string bad = "'" + argument + "' is not a well-formed file URI";
  // Dropping only the five characters of "file:" keeps the leading slash, which then begins the
  // path or the "//" of an authority.
  std::string rest = argument.substr(5);  // from the first slash
  if (rest.compare(0, 2, "//") == 0) {
    // An authority: empty or localhost, else the file is on another machine.
    const size_t slash = rest.find('/', 2);
    // The host is the text between "//" and the next slash, or the rest of the string when no
    // slash follows.
    const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    // A length of 9 together with the prefix test amounts to a case-insensitive comparison with
    // localhost.
    if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost"))) {
      error = "'" + argument + "' names a file on another machine";
      return false;
    }
    if (slash == std::string::npos) {
      error = bad;
      return false;
    }
    rest = rest.substr(slash);
  }
  // A query or a fragment has no meaning for a file (a name holding '?' or
  // '#' has them percent-encoded).
  if (rest.find_first_of("?#") != std::string::npos) {
    error = bad;
    return false;
  }
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      out += rest[i];
      continue;
    }
    // An escape cut short at the end, such as a trailing "%4", reads a missing digit as -1 and is
    // refused.
    const int hi = i + 1 < rest.size() ? HexDigit(rest[i + 1]) : -1;
    const int lo = i + 2 < rest.size() ? HexDigit(rest[i + 2]) : -1;
    // Two hexadecimal digits, and never a null byte (no path holds one).
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
      error = bad;
      return false;
    }
    // "%20" gives 2*16+0 = 32, a space.
    out += static_cast<char>(hi * 16 + lo);
    // Together with the loop's increment, this moves past the '%' and its two digits.
    i += 2;
  }
  path = out;
  return true;
}

ModelFileType ModelTypeOf(const std::string& path) {
  if (EndsWithNoCase(path, ".vol")) return VolModel;
  if (EndsWithNoCase(path, ".unv") || EndsWithNoCase(path, ".uff")) return UniversalModel;
  return NotAModel;
}

// This is a quick scan made before any parsing. Nothing after "--" counts, so a file named
// "--export" there is not an option. "--exportx" does not match.
bool WantsExport(int argc, char** argv) {
  for (int i = 1; i < argc && argv[i]; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--export") == 0 || std::strncmp(argv[i], "--export=", 9) == 0) return true;
  }
  return false;
}

// "/usr/bin/oscivista" gives "oscivista"; a null or empty argv0 gives the default name.
const char* ProgramName(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') return "oscivista";
  const char* slash = std::strrchr(argv0, '/');
  return slash ? slash + 1 : argv0;
}

// `out` is reset first so nothing from an earlier call survives. Options are read in one pass;
// positional arguments are judged only after all options are known. A repeated option keeps its
// last value.
bool ParseCommandLine(int argc, char** argv, ParseStage stage, CommandLine& out, std::string& error) {
  out = CommandLine();
  std::vector<std::string> positional;
  bool sizeGiven = false, imagesGiven = false, viewGiven = false, animation = false, modes = false,
       modeGiven = false, modalGiven = false, endOfOptions = false;

  for (int i = 1; i < argc && argv[i]; ++i) {
    std::string a = argv[i];
    // Non-dash arguments, empty ones, a lone "-" and everything after "--" are positional.
    if (endOfOptions || a.empty() || a[0] != '-' || a == "-") {
      positional.push_back(a);
      continue;
    }
    if (a == "--") {
      endOfOptions = true;
      continue;
    }
    if (a.compare(0, 2, "--") != 0) {
      // A single dash: the toolkit's or the framework's.
      if (stage == BeforeToolkit) continue;
      // -vDebug consumes its mask. If -vDebug is the last argument, it falls through and is
      // reported as unknown.
      if (stage == ExportOnly && a == "-vDebug" && i + 1 < argc) {
        ++i;
        continue;
      }
      if (stage == ExportOnly && a == "-vReportLayout") continue;
      error = "unknown option '" + a + "'";
      return false;
    }
    // --name or --name=value
    std::string name = a, value;
    bool inlineValue = false;
    // The split is at the first '=', so a value may hold more of them. "--modal=" gives an empty
    // inline value, which --modal then refuses.
    const size_t eq = a.find('=');
    if (eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    const bool takesValue = name == "--modal" || name == "--mode" || name == "--export" || name == "--size" ||
                            name == "--view" || name == "--images";
    const bool flag = name == "--help" || name == "--version" || name == "--animation" || name == "--modes" ||
                      name == "--verbose";
    if (!takesValue && !flag) {
      error = "unknown option '" + name + "'";
      return false;
    }
    if (flag && inlineValue) {
      error = "option '" + name + "' takes no value";
      return false;
    }
    // The next argument is taken as the value even when it starts with "-": "--mode --help" reads
    // "--help" as the mode and fails ReadInt.
    if (takesValue && !inlineValue) {
      if (i + 1 >= argc || argv[i + 1] == nullptr) {
        error = "option '" + name + "' needs a value";
        return false;
      }
      value = argv[++i];
    }
    if (name == "--help") {
      out.help = true;
    } else if (name == "--version") {
      out.version = true;
    } else if (name == "--animation") {
      animation = true;
    } else if (name == "--modes") {
      modes = true;
    } else if (name == "--verbose") {
      out.verbose = true;
    } else if (name == "--modal") {
      if (value.empty()) {
        error = "option '--modal' needs a file name";
        return false;
      }
      out.modal = value;
      modalGiven = true;
    } else if (name == "--mode") {
      // The upper bound keeps the result well within int.
      if (!ReadInt(value, 1, 999999999, out.mode)) {
        error = "option '--mode' needs a mode number from 1 up, not '" + value + "'";
        return false;
      }
      modeGiven = true;
    } else if (name == "--export") {
      if (value.empty()) {
        error = "option '--export' needs a file name";
        return false;
      }
      out.exportPath = value;
    } else if (name == "--size") {
      if (!ReadSize(value, out.width, out.height)) {
        error = "option '--size' needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxExportSide) +
                ", not '" + value + "'";
        return false;
      }
      sizeGiven = true;
    } else if (name == "--view") {
      if (!KnownView(value)) {
        error = "option '--view' takes x+, x-, y+, y-, z+, z-, start or four, not '" + value + "'";
        return false;
      }
      out.view = value;
      viewGiven = true;
    } else if (name == "--images") {
      if (!ReadRange(value, out.firstImage, out.lastImage)) {
        error = "option '--images' needs A-B with 1 <= A <= B, not '" + value + "'";
        return false;
      }
      imagesGiven = true;
    }
  }
  // Help and version skip every cross-check, so "--help --animation --modes" still succeeds.
  if (out.help || out.version) return true;

  if (animation && modes) {
    error = "--animation and --modes exclude each other";
    return false;
  }
  out.kind = animation ? CommandLine::AnimationKind : (modes ? CommandLine::ModesKind : CommandLine::DefaultKind);
  const bool exporting = !out.exportPath.empty();
  // Export-only options need --export. The message names the first one found, in the order size,
  // view, images, verbose.
  if (!exporting && (sizeGiven || viewGiven || imagesGiven || out.verbose)) {
    error = std::string(sizeGiven ? "--size" : viewGiven ? "--view" : imagesGiven ? "--images" : "--verbose") +
            " goes with --export";
    return false;
  }
  if (exporting) {
    const std::string& p = out.exportPath;
    if (!EndsWithNoCase(p, ".png") && !EndsWithNoCase(p, ".gif")) {
      error = "the export file's name must end in .png or .gif: '" + p + "'";
      return false;
    }
  }
  // Before the toolkit has taken its options, positional arguments cannot
  // be told from the values of those options.
  if (stage == BeforeToolkit) return true;

  // A file manager may name the files as URIs: they open as their paths do.
  for (std::string& p : positional)
    if (!ToLocalPath(p, error)) return false;
  // A --modal value may be a URI too, and is decoded like the positional arguments.
  if (modalGiven && !ToLocalPath(out.modal, error)) return false;

  std::vector<std::string> models, others;
  // Arguments are sorted by their ending. The ones that are not models are candidates for the view
  // configuration file.
  for (const std::string& p : positional) (ModelTypeOf(p) != NotAModel ? models : others).push_back(p);
  if (models.size() > 1) {
    error = "more than one model: '" + models[0] + "' and '" + models[1] + "'";
    return false;
  }
  const bool modelOptions = animation || modes || modeGiven || modalGiven;
  // Model options and --export need a model. Without them, exactly one argument becomes the
  // configuration, and two or more are ignored without error.
  if (models.empty()) {
    if (exporting || modelOptions) {
      error = exporting ? "no model to export (a .vol, .unv or .uff file)"
                        : "no model (a .vol, .unv or .uff file) for the model options";
      return false;
    }
    // As always: one argument is a view configuration file, more are not read.
    if (others.size() == 1) out.config = others[0];
    return true;
  }
  // With a model, at most one other argument is allowed, and it becomes the configuration.
  if (others.size() > 1) {
    error = "too many arguments: '" + others[1] + "'";
    return false;
  }
  if (!others.empty()) out.config = others[0];
  out.model = models[0];

  // A .vol refuses --modal. --mode with --animation is refused, while --mode alone switches the
  // kind to ModesKind.
  if (ModelTypeOf(out.model) == VolModel) {
    if (modalGiven) {
      error = "--modal goes with a universal file; a .vol takes its modes from its .vmo (--modes)";
      return false;
    }
    if (animation && modeGiven) {
      error = "--mode goes with modes, not with --animation";
      return false;
    }
    // A mode number asks for the modes.
    if (modeGiven && !animation) out.kind = CommandLine::ModesKind;
  } else {
    // A universal file always opens its modes, and it is its own modal file unless --modal names
    // another.
    if (animation) {
      error = "a universal file holds modes, not a recorded animation (--animation)";
      return false;
    }
    out.kind = CommandLine::ModesKind;
    if (!modalGiven) out.modal = out.model;
  }
  return true;
}

// `pad` is as wide as the program's name, so the continuation line of the second form lines up
// under that form's options.
std::string UsageText(const char* program) {
  const std::string p = program ? program : "oscivista";
  const std::string pad(p.size(), ' ');
  return "Usage: " + p + " [toolkit options] [view.cfg] [MODEL [--modal FILE] [--mode N] [--animation | --modes]]\n"
         "       " + p + " --export OUT.png|OUT.gif [--size WxH] [--view VIEW] [--images A-B] [--verbose]\n"
         "       " + pad + "          [view.cfg] MODEL [--modal FILE] [--mode N] [--animation | --modes]\n"
         "       " + p + " --help | --version\n"
         "\n"
         "MODEL is a geometry file (.vol), opened with its recorded animation (.van), or\n"
         "with its mode shapes (.vmo) under --modes; or a universal file (.unv, .uff)\n"
         "holding the geometry and, unless --modal names another file, the modes.\n"
         "Options may come in any order, before or after the model.\n"
         "\n"
         "  --animation      open the .vol with its recorded animation (the default)\n"
         "  --modes          open the .vol with its mode shapes\n"
         "  --modal FILE     universal file holding the modes\n"
         "  --mode N         show mode N (default 1)\n"
         "  --export OUT     draw without a display into OUT and exit: a .png holds one\n"
         "                   picture, a .gif one period of the mode or the recorded\n"
         "                   animation from its first image to its last\n"
         "  --size WxH       picture size in pixels (default 700x409, the window's canvas)\n"
         "  --view VIEW      x+, x-, y+, y-, z+, z-: along an axis; start: the start view;\n"
         "                   four: the four-view layout (default: the model's own view\n"
         "                   file, else the view centred on the model)\n"
         "  --images A-B     images A to B (a .png shows image A), each one the\n"
         "                   recorded animation holds\n"
         "  --verbose        print the readers' progress lines as the window does (an\n"
         "                   export prints nothing but what went wrong otherwise)\n"
         "  --help           print this help and exit\n"
         "  --version        print the program's name and version and exit\n"
         "\n"
         "Example: " + p + " --export mode2.gif --mode 2 examples/building.vol --modes\n";
}

// The macro is pasted between adjacent string literals, so it must expand to a string literal.
std::string VersionText(const char* program) {
  return std::string(program ? program : "oscivista") + " " OSCIVISTA_VERSION "\n";
}

// For a universal model, an empty modal falls back to the model itself here too. A .vol opens its
// modes only for ModesKind; DefaultKind and AnimationKind both give Animation.
ModelFiles ModelFilesOf(const CommandLine& cl) {
  ModelFiles files;
  files.geometry = cl.model;
  if (ModelTypeOf(cl.model) == UniversalModel) {
    files.kind = ModelKind::Universal;
    files.modal = cl.modal.empty() ? cl.model : cl.modal;
  } else {
    files.kind = cl.kind == CommandLine::ModesKind ? ModelKind::ModeFile : ModelKind::Animation;
  }
  return files;
}

// Fields are copied as they stand, so zero for the size or the images still means "not given".
ExportRequest ExportRequestOf(const CommandLine& cl) {
  ExportRequest r;
  r.config = cl.config;
  r.model = ModelFilesOf(cl);
  r.mode = cl.mode;
  r.path = cl.exportPath;
  r.width = cl.width;
  r.height = cl.height;
  r.view = cl.view;
  r.firstImage = cl.firstImage;
  r.lastImage = cl.lastImage;
  r.verbose = cl.verbose;
  return r;
}
