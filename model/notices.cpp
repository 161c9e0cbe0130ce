// The texts of every reader status and LoadMode result: see notices.h.
#include "model/notices.h"

#include "readers/status.h"

namespace {

const char kNoMemory[] = "Memory allocation problems";
const char kNoConfig[] = "Configuration (cfg) file not found or not conform";
const char kBadGeometry[] = "Image (vol) file not found or corrupted";
const char kInconsistentFlags[] = "Inconsistency between real\n and complex mode flags";
const char kInvalidModeNumber[] = "Invalid mode number";

// A geometry file (.vol) with its companion: each notice with the statuses
// that give it, in the order the notices are shown. The last one given that
// is a problem is the opening's problem.
struct VolNotice {
  int status1, status2;
  const char* animation;  // ModelKind::Animation
  const char* modes;      // ModelKind::ModeFile
  bool problem;
};
const VolNotice kVolNotices[] = {
    {VOL_NO_CONFIG, VOL_NO_CONFIG_NO_COMPANION, kNoConfig, kNoConfig, false},
    {VOL_NO_COMPANION, VOL_NO_CONFIG_NO_COMPANION, "Animation (van) file not found or corrupted",
     "Mode (vmo) file not found or corrupted", true},
    {VOL_GEOMETRY_MALFORMED, VOL_GEOMETRY_UNREADABLE, kBadGeometry, kBadGeometry, true},
    {VOL_NO_MEMORY, VOL_NO_MEMORY, kNoMemory, kNoMemory, true},
};

// Universal files: one notice per status.
const char* const kUniversalNotices[] = {nullptr,
                                         "Cannot open modal file",
                                         "Error in modal file",
                                         "Uff block 82 corrupted",
                                         "Uff block 82 not found",
                                         kNoMemory,
                                         "Cannot open geometry file",
                                         "Uff block 15 corrupted",
                                         "Uff block 15 not found",
                                         kInconsistentFlags};
constexpr int kUniversalCount = sizeof kUniversalNotices / sizeof kUniversalNotices[0];

// Functions: the geometry's as for universal files, the function file's own.
const char* const kFunctionNotices[] = {nullptr,
                                        "Cannot open function file",
                                        "No function in function file",
                                        "Uff block 82 corrupted",
                                        "Uff block 82 not found",
                                        kNoMemory,
                                        "Cannot open geometry file",
                                        "Uff block 15 corrupted",
                                        "Uff block 15 not found",
                                        "No function matches the geometry"};
constexpr int kFunctionCount = sizeof kFunctionNotices / sizeof kFunctionNotices[0];

// The table of a universal kind and its size.
const char* const* UniversalTable(ModelKind kind, int& count) {
  if (kind == ModelKind::Functions) {
    count = kFunctionCount;
    return kFunctionNotices;
  }
  count = kUniversalCount;
  return kUniversalNotices;
}

bool IsUniversal(ModelKind kind) { return kind == ModelKind::Universal || kind == ModelKind::Functions; }

// LoadMode: the window tells the first two; an inconsistent mode is told
// only when the model is opened (its first mode), never by Load mode.
struct ModeText {
  int result;
  const char* text;
  bool notice;
};
const ModeText kModeTexts[] = {
    {MODE_NOT_FOUND, kInvalidModeNumber, true},
    {MODE_UNREADABLE, "Problem in vmo file", true},
    {MODE_INCONSISTENT, kInconsistentFlags, false},
};
const char kModeNotLoaded[] = "Cannot load the mode";

const char* VolText(const VolNotice& n, ModelKind kind) {
  return kind == ModelKind::Animation ? n.animation : n.modes;
}

}  // namespace

std::vector<const char*> OpeningNotices(ModelKind kind, int status) {
  std::vector<const char*> out;
  if (IsUniversal(kind)) {
    int count = 0;
    const char* const* table = UniversalTable(kind, count);
    if (status > UFF_OK && status < count) out.push_back(table[status]);
    return out;
  }
  for (const VolNotice& n : kVolNotices)
    if (status == n.status1 || status == n.status2) out.push_back(VolText(n, kind));
  return out;
}

const char* OpeningProblem(ModelKind kind, int status) {
  if (IsUniversal(kind)) {
    if (status == UFF_OK) return nullptr;
    int count = 0;
    const char* const* table = UniversalTable(kind, count);
    // A status no reader gives: the geometry could not be read.
    return status > UFF_OK && status < count ? table[status] : table[UFF_GEOMETRY_UNREADABLE];
  }
  const char* problem = nullptr;
  for (const VolNotice& n : kVolNotices)
    if (n.problem && (status == n.status1 || status == n.status2)) problem = VolText(n, kind);
  return problem;
}

bool ProblemInModalFile(ModelKind kind, int status) {
  if (kind == ModelKind::Functions)
    return status == FUN_FILE_UNREADABLE || status == FUN_NOTHING_TO_SHOW || status == FUN_NO_MATCH;
  return kind == ModelKind::Universal && (status == UFF_MODAL_UNREADABLE || status == UFF_MODAL_ERROR);
}

const char* AllocationNotice(ModelKind kind) {
  switch (kind) {
    case ModelKind::Animation: return "Impossible d'allouer s2";
    case ModelKind::ModeFile: return "Impossible d'allouer s3";
    case ModelKind::Functions: return "Impossible d'allouer s5";
    case ModelKind::Universal: break;
  }
  return "Impossible d'allouer s4";
}

std::vector<const char*> LoadModeNotices(int result) {
  for (const ModeText& m : kModeTexts)
    if (m.result == result && m.notice) return {m.text};
  return {};
}

const char* LoadModeProblem(int result) {
  if (result == MODE_LOADED) return nullptr;
  for (const ModeText& m : kModeTexts)
    if (m.result == result) return m.text;
  return kModeNotLoaded;
}

std::string ModeRangeText(int count) {
  const std::string text = kInvalidModeNumber;
  if (count < 1) return text + ": the file holds no mode";
  if (count == 1) return text + ": the file holds mode 1 only";
  return text + ": choose 1 to " + std::to_string(count);
}

const char* ViewFileNotice() { return kNoConfig; }

const char* NoMemoryText() { return kNoMemory; }
