// The main command window: construction, the command dispatcher, the
// animation clock and the File/Options workflows that open, close and save.
#include "app/Oscivistacmdw.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/Oscivista.h"
#include "app/Oscivistacnv.h"
#include "app/Oscivistamdlg.h"
#include "app/commands.h"
#include "readers/mode_list.h"
#include "readers/uff.h"
#include "readers/volume.h"
#include "scene/anime.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/config.h"
#include "view/navigation.h"

myCmdWindow* _myCmdWin = nullptr;
int LOOP = 0;

// Paths may be as long as the system allows.
static const int kPathLimit = PATH_MAX - 1;
// The program's name in the title, before the open model's file name.
static const char kProgramTitle[] = "Oscivista 1.3.1 - ";

// --- State trace (-vDebug 0x0420) ----------------------------------------------
// After each command (clock ticks included) that changed it, one line with the
// model's state: "myCmdWindow:State(<kind> image I of N, playing|stopped)",
// kind none, anim or mode. Lets a driver wait on what the program did rather
// than on how long its picture stays the same.
namespace {
// The state last reported; a new main window reports its first state afresh.
const void* lastModel = nullptr;
int lastKind = -1, lastImage = -1, lastCount = -1, lastAnime = -1;
void ForgetReportedState() { lastModel = nullptr, lastKind = lastImage = lastCount = lastAnime = -1; }

struct StateTrace {
  ~StateTrace() {
    if (!vDebugOn(0x0420)) return;
    const def_scene* model = s2 ? static_cast<def_scene*>(s2) : s3 ? static_cast<def_scene*>(s3)
                                                                  : static_cast<def_scene*>(s4);
    const int count = model ? model->GetNbrImages() : 0;
    // A mode's counter grows while it plays: the image within its period.
    const int image = model ? ImageInPeriod(model->GetCurImage(), count) : 0;
    const int kind = s2 ? 1 : model ? 2 : 0;
    if (model == lastModel && kind == lastKind && image == lastImage && count == lastCount &&
        _ANIME == lastAnime)
      return;
    lastModel = model, lastKind = kind, lastImage = image, lastCount = count, lastAnime = _ANIME;
    static const char* const kinds[] = {"none", "anim", "mode"};
    fprintf(stderr, "myCmdWindow:State(%s image %d of %d, %s)\n", kinds[kind], image, count,
            _ANIME ? "playing" : "stopped");
  }
};
}  // namespace
// ------------------------------------------------------------------------------

void myAuxTimer::TimerTick() {
  if (!cmdWindow) return;
  cmdWindow->WindowCommand(CMD_TIMER_TICK, CMD_TIMER_TICK, KIND_BUTTON);
  // Stopped, and the screen shows the last frame drawn: no tick has anything
  // to do until the user or the window system does something.
  if (_ANIME == 0 && cmdWindow->canvasPane && cmdWindow->canvasPane->FrameShown()) TimerDoze();
}

myCmdWindow::myCmdWindow(const char* name, int width, int height)
    : vCmdWindow(name, width, height) {
  if (vDebugOn(0x0500)) fprintf(stderr, "myCmdWindow::myCmdWindow(%s) Constructor\n", name);
  ForgetReportedState();

  menuBar = new vMenuPane(StandardMenu);
  AddPane(menuBar);

  canvasPane = new myOGLCanvasPane(CANVAS_RGB | CANVAS_DOUBLE | CANVAS_DEPTH, PANE_CANVAS);
  AddPane(canvasPane);

  animTimer = new myAuxTimer;
  animTimer->cmdWindow = this;
  animTimer->TimerSet(1);

  displacePane = new vCommandPane(DisplaceBar);
  AddPane(displacePane);
  rotatePane = new vCommandPane(RotateBar);
  AddPane(rotatePane);
  animPane = new vCommandPane(AnimBar);
  AddPane(animPane);

  statusPane = new vStatusPane(InfoBar);
  AddPane(statusPane);
  snprintf(statusText, sizeof statusText, "%s", InfoBar[0].label ? InfoBar[0].label : "");

  colorDialog = new myModalDialog(this, name);

  ShowWindow(true);

  WindowCommand(CMD_TIMER_TICK, CMD_TIMER_TICK, KIND_BUTTON);

  SetValue(CMD_SPEED, 100, Value);
  SetValue(CMD_PROGRESS, 0, Value);
  SetValue(CMD_MULTI_VIEW, 0, Value);
  SetValue(CMD_SHOW_MARKER, 1, Value);
  SetValue(CMD_SHOW_NODES, 0, Value);
  SetValue(CMD_SHOW_SIDES, 1, Value);
  SetValue(CMD_SHOW_EDGES, 1, Value);
  ShowModeCommands();
}

myCmdWindow::~myCmdWindow() {
  if (vDebugOn(0x0600)) fprintf(stderr, "myCmdWindow::~myCmdWindow() destructor\n");
  delete menuBar;
  delete canvasPane;
  delete displacePane;
  delete rotatePane;
  delete animPane;
  delete statusPane;
  delete colorDialog;
  if (animTimer) {
    animTimer->TimerStop();
    delete animTimer;
  }
  if (_myCmdWin == this) _myCmdWin = nullptr;
}

int myCmdWindow::Lecture(const char* path) { return Lecture_Config(path); }

void myCmdWindow::Notice(const char* msg) {
  vNoticeDialog note(this, "Notice");
  note.Notice(msg);
}

// The last component of a path.
static std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs the file selector, starting in the folder of the last file chosen;
// false when cancelled or empty. The universal modal file starts on `start`.
bool myCmdWindow::ChooseFile(const char* caption, std::string& path, const char* const* filter,
                             int& filterIndex) {
  std::vector<char> buf((size_t)kPathLimit + 1, '\0');
  std::string from = path.empty() ? lastFolder : path;
  if (path.empty() && !from.empty() && from.back() != '/') from += '/';
  memcpy(buf.data(), from.data(), std::min(from.size(), (size_t)kPathLimit));
  vFileSelect fsel(this, "File Select");
  if (!fsel.FileSelect(caption, buf.data(), kPathLimit, filter, filterIndex, 1)) return false;
  buf[(size_t)kPathLimit] = '\0';
  path = buf.data();
  if (path.empty()) return false;
  std::string full = path;
  if (full[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) full = std::string(cwd) + "/" + full;
  }
  size_t slash = full.find_last_of('/');
  if (slash != std::string::npos) lastFolder = slash == 0 ? "/" : full.substr(0, slash);
  return true;
}

// What the second status field shows for the open model: the image shown
// and the image count of an animation, the mode and the mode count of a
// modal model.
void myCmdWindow::ShowInfo(bool force) {
  const std::string text = openModel.InfoText();
  if (!force && shownInfo == text) return;
  shownInfo = text;
  SetString(CMD_STATUS_INFO, text.c_str());
}

// After a model was opened, closed or kept: the title names the model's
// file, the second field tells what is shown, and with no model the first
// field says so.
void myCmdWindow::AfterModelChange() {
  if (openModel.IsOpen()) {
    SetTitle((kProgramTitle + BaseName(openModel.Path())).c_str());
  } else {
    SetTitle(OSCIVISTA_DEFAULT_TITLE);
    SetString(CMD_STATUS, "No application yet");
  }
  ShowInfo(true);
  ShowModeCommands();
}

// "Load mode..." and "Modes..." choose among the modes of the open modal
// model: greyed while there is none to choose.
void myCmdWindow::ShowModeCommands() {
  const int modes = openModel.HasModes() ? 1 : 0;
  SetValue(CMD_LOAD_MODE, modes, Sensitive);
  SetValue(CMD_MODES, modes, Sensitive);
}

void myCmdWindow::OpenCommand(ModelKind kind) {
  const bool universal = kind == ModelKind::Universal;
  const char* const* filter = universal                        ? filterUniversal
                              : kind == ModelKind::Animation ? filterVolVan
                                                             : filterVolVmo;
  ModelFiles files;
  files.kind = kind;
  int filterIndex = 0;
  if (!ChooseFile(universal ? "Open geometry file" : "Open file", files.geometry, filter, filterIndex) ||
      !GeometryAccepted(files))
    return;
  // The modal file's selection starts on the geometry file and on the
  // filter chosen for it. Cancel there is a change of mind: nothing opens.
  if (universal) {
    Notice("Now choose the uff modal file");
    files.modal = files.geometry;
    if (!ChooseFile("Open modal file", files.modal, filterUniversal, filterIndex)) return;
  }
  OpenFiles(files);
}

bool myCmdWindow::GeometryAccepted(const ModelFiles& files) {
  const char* refusal = OpenModel::GeometryRefusal(files);
  if (refusal) Notice(refusal);
  return refusal == nullptr;
}

void myCmdWindow::OpenFiles(const ModelFiles& files) {
  const OpenResult r = openModel.Open(files);
  if (r.outcome == OpenResult::NotAllocated) {
    for (const char* text : r.notices) Notice(text);
    return;
  }
  if (r.outcome == OpenResult::Opened) {
    GLRenderScene();
    SetValue(CMD_PROGRESS, 0, Value);
    SetValue(CMD_SHOW_NODES, GetShowNodes(), Value);
    SetValue(CMD_SHOW_EDGES, GetShowEdges(), Value);
    SetValue(CMD_SHOW_SIDES, GetShowSides(), Value);
    SetString(CMD_STATUS, openModel.StatusText().c_str());
  }
  AfterModelChange();
  for (const char* text : r.notices) Notice(text);
}

// Loads mode n of the open modal model, as "Load mode..." does after its question.
void myCmdWindow::LoadModeNumber(long n) {
  const ModeResult r = openModel.LoadMode(n);
  for (const std::string& text : r.notices) Notice(text.c_str());
  if (r.loaded()) {
    GLRenderScene();
    // The new mode starts at its first image.
    SetValue(CMD_PROGRESS, 0, Value);
  }
  SetString(CMD_STATUS, openModel.ModeText().c_str());
  ShowInfo();
}

void myCmdWindow::LoadMode() {
  char answer[200] = {0};
  vReplyDialog reply(this, "Reply");
  if (reply.Reply("Enter mode number", answer, 9, "") != CMD_OK) return;
  answer[9] = '\0';
  LoadModeNumber(strtol(answer, nullptr, 10));  // at most 9 characters: fits an int
}

// Lists the modes of the open modal model without loading them; the one
// chosen is loaded as "Load mode..." would.
void myCmdWindow::ModesCommand() {
  const def_modal* modal = openModel.Modal();
  if (!modal) {
    Notice("Open a modal analysis to see its modes");
    return;
  }
  const std::vector<ModeSummary> modes = modal->ListModes();
  if (modes.empty()) {
    Notice("The modal file holds no mode");
    return;
  }
  std::vector<std::string> rows;
  int selected = -1;
  for (size_t i = 0; i < modes.size(); ++i) {
    const ModeSummary& m = modes[i];
    char row[128];
    snprintf(row, sizeof row, "%4d  %12.4f Hz  %8.4f %%  %s", m.number, (double)m.frequency,
             (double)(m.damping * 100.0f), m.complex ? "complex" : "real");
    rows.push_back(row);
    if (m.number == openModel.ModeShown()) selected = (int)i;
  }
  std::vector<const char*> items;
  for (const std::string& r : rows) items.push_back(r.c_str());
  items.push_back(nullptr);
  vListDialog list(this, "Modes");
  if (list.ListSelect("Mode     Frequency        Damping    Kind", items.data(), selected) != CMD_OK)
    return;
  if (selected < 0 || selected >= (int)modes.size()) return;
  LoadModeNumber(modes[(size_t)selected].number);
}

// The second status field names the file the view went to; a long name
// is cut in its middle so that the field shows its start and its end.
static std::string SavedText(const std::string& file) {
  static const size_t kFieldChars = 24;  // what the field shows whole
  const std::string lead = "saved to ";
  std::string name = BaseName(file);
  const size_t room = kFieldChars - lead.size();
  if (name.size() > room) name = name.substr(0, room - 10) + "..." + name.substr(name.size() - 7);
  return lead + name;
}

void myCmdWindow::SaveConfig() {
  if (openModel.Path().empty()) {
    Notice("You must have opened an animation");
    return;
  }
  // A path too short to carry an extension, or one whose view file would
  // be the model file itself (a model named *.cfg), is never written.
  const std::string name = openModel.ViewFile();
  if (name.empty() || Sauve_Config(name.c_str()) != CONFIG_SAVED) {
    Notice("Was not able to save configuration file");
    return;
  }
  SetString(CMD_STATUS_INFO, SavedText(name).c_str());
}

void myCmdWindow::CloseCommand() {
  Change_Couleur_Fond(0);
  openModel.Close();
  MarkerToUnitSize();
  vue_depart();
  vue_centre();
  AfterModelChange();
}

void myCmdWindow::ExitCommand() {
  // Nothing may draw a destroyed scene: stop the animation and empty the
  // scene list before destroying the scenes.
  stop_anime();
  while (n_scene > 0) Remove_Scene();
  delete s1;
  s1 = nullptr;
  openModel.Close();
  theApp->Exit();
}

void myCmdWindow::ClockTick() {
  canvasPane->TimerAnimate();
  if (def_scene* s = openModel.Scene()) {
    const int n = s->GetNbrImages();
    // A mode's counter goes on past its last image while the motion
    // repeats: the slider and the end of the play follow the image within
    // the period, as an animation's own counter does.
    const int image = ImageInPeriod(s->GetCurImage(), n);
    if (n > 1 && image >= 1) SetValue(CMD_PROGRESS, (int)((image * 100LL - 100) / (n - 1)), Value);
    // Without images nothing moves: the play ends at once, loop or not.
    if ((LOOP == 0 && image == n) || n == 0) {
      stop_anime();
      SetValue(CMD_START_STOP, 0, Value);
    }
  }
  if (openModel.IsAnimation()) ShowInfo();
}

void myCmdWindow::KeyIn(unsigned int key, unsigned int shift) {
  int id = 0;
  switch (key) {
    case KEY_LEFT_ARROW: id = CMD_THETA_PLUS; break;   // the model turns left
    case KEY_RIGHT_ARROW: id = CMD_THETA_MINUS; break;
    case KEY_UP_ARROW: id = CMD_PHI_MINUS; break;      // its top tilts away
    case KEY_DOWN_ARROW: id = CMD_PHI_PLUS; break;
    case '+': case '=': case KEY_PAD_PLUS: id = CMD_ZOOM_IN; break;
    case '-': case KEY_PAD_MINUS: id = CMD_ZOOM_OUT; break;
    default: break;
  }
  if (id != 0 && (shift & KEYMOD_CTRL) == 0) {
    if (canvasPane) canvasPane->vglMakeCurrent();
    WindowCommand(id, id, KIND_ICON_BUTTON);
    return;
  }
  vCmdWindow::KeyIn(key, shift);
}

void myCmdWindow::WindowCommand(int id, int val, CmdType cType) {
  if (vDebugOn(0x0402)) fprintf(stderr, "myCmdWindow:WindowCommand(%d)\n", id);
  // While Save animation draws, nothing may step, move or close the model.
  if (exporting) return;
  StateTrace stateTrace;  // reports when the command is done

  // View, display and marker commands redraw unless the animation runs:
  // then the next tick draws.
  bool redraw = true;
  switch (id) {
    case CMD_START_VIEW: vue_depart(); break;
    case CMD_ZOOM_IN: zoom_moins(); break;
    case CMD_ZOOM_OUT: zoom_plus(); break;
    case CMD_MARKER_BIGGER: if (s1) repere_plus(); break;
    case CMD_MARKER_SMALLER: if (s1) repere_moins(); break;
    case CMD_NODES_BIGGER: MultNodeRadius(1.25); break;
    case CMD_NODES_SMALLER: MultNodeRadius(0.8); break;
    case CMD_EDGES_BIGGER: MultEdgeRadius(1.25); break;
    case CMD_EDGES_SMALLER: MultEdgeRadius(0.8); break;
    case CMD_VIEW_X_PLUS: vue_selon_x_plus(); break;
    case CMD_VIEW_X_MINUS: vue_selon_x_moins(); break;
    case CMD_VIEW_Y_PLUS: vue_selon_y_plus(); break;
    case CMD_VIEW_Y_MINUS: vue_selon_y_moins(); break;
    case CMD_VIEW_Z_PLUS: vue_selon_z_plus(); break;
    case CMD_VIEW_Z_MINUS: vue_selon_z_moins(); break;
    case CMD_CENTER_VIEW: vue_centre(); break;
    case CMD_PHI_PLUS: phi_plus(); break;
    case CMD_PHI_MINUS: phi_moins(); break;
    case CMD_THETA_PLUS: theta_plus(); break;
    case CMD_THETA_MINUS: theta_moins(); break;
    case CMD_GAMMA_PLUS: gamma_plus(); break;
    case CMD_GAMMA_MINUS: gamma_moins(); break;
    case CMD_MOVE_UP: depl_haut(); break;
    case CMD_MOVE_DOWN: depl_bas(); break;
    case CMD_MOVE_LEFT: depl_gauche(); break;
    case CMD_MOVE_RIGHT: depl_droite(); break;
    case CMD_SHOW_NODES:
      if (GetValue(CMD_SHOW_NODES)) SetShowNodesOn(); else SetShowNodesOff();
      break;
    case CMD_SHOW_EDGES:
      if (GetValue(CMD_SHOW_EDGES)) SetShowEdgesOn(); else SetShowEdgesOff();
      break;
    case CMD_SHOW_SIDES:
      if (GetValue(CMD_SHOW_SIDES)) SetShowSidesOn(); else SetShowSidesOff();
      break;
    case CMD_SHOW_MARKER:
      if (s1) {
        if (GetValue(CMD_SHOW_MARKER)) s1->Show(); else s1->Hide();
      }
      break;
    case CMD_MULTI_VIEW:
      if (GetValue(CMD_MULTI_VIEW)) SetMultiView(); else SetOneView();
      break;
    default:
      redraw = false;
      break;
  }
  if (redraw) {
    if (GetValue(CMD_START_STOP) == 0) GLRenderScene();
    return;
  }

  switch (id) {
    // Image stepping: the stepping operations draw themselves.
    case CMD_START_STOP:
      if (GetValue(CMD_START_STOP)) start_anime(); else stop_anime();
      break;
    case CMD_NEXT_FRAME:
      image_suivante();
      SetValue(CMD_START_STOP, 0, Value);
      if (openModel.IsAnimation()) ShowInfo();
      break;
    case CMD_PREV_FRAME:
      stop_anime();
      image_precedente();
      SetValue(CMD_START_STOP, 0, Value);
      if (openModel.IsAnimation()) ShowInfo();
      break;
    case CMD_SKIP_MORE: skip_image_plus(); break;
    case CMD_SKIP_LESS: skip_image_moins(); break;

    case CMD_BACKGROUND_COLOR:
      // The new background shows from the next redraw on.
      if (colorDialog && colorDialog->myAction("") == 1) Change_Couleur_Fond(retval);
      break;

    // Animation clock.
    case CMD_TIMER_TICK: ClockTick(); break;
    case CMD_SPEED:
      animTimer->TimerStop();
      animTimer->TimerSet(201 - 2 * val);
      break;
    case CMD_PROGRESS: {
      stop_anime();
      if (def_scene* s = openModel.Scene()) {
        const long long n = s->GetNbrImages();
        // A mode keeps the image asked for as its counter (its LoadImage
        // would count the last image as image 0), so that the slider stays.
        if (n > 2) ReturnToImage(*s, (int)((long long)val * (n - 1) / 100 + 1), !openModel.IsAnimation());
      }
      GLRenderScene();
      SetValue(CMD_START_STOP, 0, Value);
      if (openModel.IsAnimation()) ShowInfo();
      break;
    }
    case CMD_LOOP: LOOP = GetValue(CMD_LOOP) ? 1 : 0; break;

    // File and Options workflows.
    case CMD_OPEN_VOL_VAN: OpenCommand(ModelKind::Animation); break;
    case CMD_OPEN_VOL_VMO: OpenCommand(ModelKind::ModeFile); break;
    case CMD_OPEN_UNIVERSAL: OpenCommand(ModelKind::Universal); break;
    case CMD_LOAD_MODE: LoadMode(); break;
    case CMD_MODES: ModesCommand(); break;
    case CMD_SAVE_CONFIG: SaveConfig(); break;
    case CMD_SAVE_IMAGE: SaveImage(); break;
    case CMD_SAVE_ANIMATION: SaveAnimation(); break;
    case CMD_CLOSE: CloseCommand(); break;
    case CMD_EXIT:
      // The application may delete this window on the way out: touch
      // nothing of it afterwards.
      ExitCommand();
      return;

    default:
      vCmdWindow::WindowCommand(id, val, cType);
      break;
  }
}
