// Headless backend, inside: the records behind vPlatWindow, vPlatPane and
// vPlatTimer, and the state the test-side functions of headless.h read.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/platform.h"
#include "headless/headless.h"

class OffscreenGL;

// What the user sees of one control.
struct vShownControl {
  int value = 0;
  int sensitive = 1;
  std::string text;
};

struct vPlatWindow {
  vBaseWindow* owner = nullptr;
  vWindow* window = nullptr;  // null for dialogs
  vDialog* dialog = nullptr;
  std::string title;
  bool shown = false;
  bool realized = false;
  // Display state by identifier, built from the control store at realisation.
  std::map<int, vShownControl> controls;
};

struct vPlatPane {
  vCanvasPane* canvas = nullptr;
  vBaseGLCanvasPane* gl = nullptr;
  vWindow* window = nullptr;
  int width = 0, height = 0;
  bool realized = false;
  std::unique_ptr<OffscreenGL> context;
  std::vector<unsigned char> screen;  // RGB rows from the top
  int screenWidth = 0, screenHeight = 0;
  vheadless::GLCounts counts;
  ~vPlatPane();
};

struct vPlatTimer {
  vTimer* timer = nullptr;
  unsigned long serial = 0;
  long interval = 0;
  bool pending = false;
};

namespace vheadless {
namespace detail {

struct ScriptItem {
  enum Kind { FileSelect, Reply, Modal };
  explicit ScriptItem(Kind k) : kind(k) {}
  Kind kind;
  bool cancel = false;
  std::string text;
  int filterIndexOut = -1;
  int ticks = 0;
  std::vector<int> steps;
  int button = 0;
  bool pressReturn = false;
  int row = -1;  // list dialogs: the line chosen
  std::function<void(vDialog*)> action;
};

struct State {
  bool failInit = false;
  bool exitRequested = false;
  int exitStatus = 0;
  int quitCount = 0;

  std::vector<vWindow*> windows;  // created, not destroyed
  int destroyCount = 0;

  int canvasWidth = 640, canvasHeight = 400;
  bool deferRealize = false;
  bool failGL = false;
  int contextCount = 0;
  std::vector<std::unique_ptr<vPlatPane>> canvases;

  std::vector<std::unique_ptr<vPlatTimer>> timers;
  unsigned long timerSerial = 0;
  int scheduleCount = 0;

  std::deque<ScriptItem> fileQueue, replyQueue, modalQueue;
  std::deque<ScriptItem> listQueue;
  std::vector<ListSelectCall> listLog;
  int noticeTicks = 0;
  std::vector<vDialog*> openDialogs;
  int dialogDepth = 0;
  std::vector<FileSelectCall> fileLog;
  std::vector<ReplyCall> replyLog;
  std::vector<ModalCall> modalLog;
  std::vector<NoticeCall> noticeLog;
  std::vector<std::string> dialogLog;
  int unscripted = 0;
};

State& state();

// Builds the display state of a window or dialog from its control store.
void buildShownControls(vBaseWindow* owner);
// Creates the canvas records of w's canvas panes (size from the current default).
void attachCanvases(vWindow* w);
// Gives w's canvases their context and runs graphicsInit, Resize, Redraw.
void realizeCanvases(vWindow* w);
void dropCanvases(vWindow* w);

}  // namespace detail
}  // namespace vheadless
