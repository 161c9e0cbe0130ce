// The main command window: its panes, timer and dialog, the command
// dispatcher, the animation clock and the model opening workflows.
#pragma once

#include <string>

#include "v/vgui.h"

class myOGLCanvasPane;
class myModalDialog;
class myCmdWindow;
class def_scene;
class def_volvan;
class def_volvmo;
class def_uff;
struct CommandLine;

// The animation timer: each expiry is command 146 on its window.
class myAuxTimer : public vTimer {
 public:
  ~myAuxTimer() override {}
  void TimerTick() override;
  myCmdWindow* cmdWindow = nullptr;  // not owned
};

class myCmdWindow : public vCmdWindow {
 public:
  myCmdWindow(const char* name, int width, int height);
  ~myCmdWindow() override;

  void WindowCommand(int id, int val, CmdType cType) override;
  // Arrow keys rotate and +/- zoom, as the buttons do; other keys go on.
  void KeyIn(unsigned int key, unsigned int shift) override;
  // Reads a view configuration file; uses no state of the window.
  int Lecture(const char* path);
  // Opens the model named on the command line as the File menu would (with
  // its notices), then loads the mode asked for.
  void OpenFromCommandLine(const CommandLine& cl);
  // Remembers the status bar's text (see statusText).
  void SetString(int id, const char* str) override;

  vMenuPane* menuBar = nullptr;
  myOGLCanvasPane* canvasPane = nullptr;
  vCommandPane* displacePane = nullptr;
  vCommandPane* rotatePane = nullptr;
  vCommandPane* animPane = nullptr;
  vStatusPane* statusPane = nullptr;
  myAuxTimer* animTimer = nullptr;
  myModalDialog* colorDialog = nullptr;
  // The status bar's text as last set.
  char statusText[256] = "";
  // True while Save animation draws its frames: commands wait.
  bool exporting = false;

 private:
  // What the title and the second status field show, as last set.
  std::string shownInfo;   // computed from the model (image or mode)
  int modeShown = 0;       // mode number of the modal model, 0: none loaded
  int modeCount = 0;       // modes its file holds
  std::string lastFolder;  // folder of the last file chosen: the selector starts there

  bool ChooseFile(const char* caption, std::string& path, const char* const* filter,
                  int& filterIndex);
  void AfterModelChange();
  void TellVolStatus(int status, const char* companionMissing);
  void ShowInfo(bool force = false);
  void LoadModeNumber(long n);
  void ModesCommand();
  void Notice(const char* msg);
  void CloseModel();
  void InstallScene(def_scene* s, bool configApplied);
  void ShowModeText(float frequency, float damping);
  void ClockTick();
  // A path given (the command line) stands for the file selector's answer;
  // null asks the user.
  void OpenVolVan(const char* given = nullptr);
  void OpenVolVmo(const char* given = nullptr);
  void OpenUniversal(const char* given = nullptr, const char* givenModal = nullptr);
  void LoadMode();
  void SaveImage();
  void SaveAnimation();
  void SaveConfig();
  void CloseCommand();
  void ExitCommand();
};

extern myCmdWindow* _myCmdWin;

// The open model: at most one is non-null, and it is then scene slot 1.
extern def_volvan* s2;
extern def_volvmo* s3;
extern def_uff* s4;

// 1 while the LOOP toggle is pressed.
extern int LOOP;
// Geometry file of the open model; Save Config derives its name from it.
// nomfichiervol holds its first 199 characters, nomfichiervolFull all of it.
extern char nomfichiervol[200];
extern std::string nomfichiervolFull;

extern vMenu StandardMenu[];
extern vMenu FileMenu[];
extern vMenu OptionMenu[];
extern CommandObject DisplaceBar[];
extern CommandObject RotateBar[];
extern CommandObject AnimBar[];
extern vStatus InfoBar[];
extern const char* filterVolVan[];
extern const char* filterVolVmo[];
extern const char* filterUniversal[];
extern const char* filterPng[];
extern const char* filterGif[];
