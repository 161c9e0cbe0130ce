// The main command window: its panes, timer and dialog, the command
// dispatcher, the animation clock and the model opening workflows.
#pragma once

#include <string>

#include "model/open_model.h"
#include "v/vgui.h"

class myOGLCanvasPane;
class myModalDialog;
class myCmdWindow;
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
  // The model shown (the globals s2, s3, s4 and nomfichiervol are its own).
  OpenModel openModel;
  std::string shownInfo;   // what the second status field shows, as last set
  std::string lastFolder;  // folder of the last file chosen: the selector starts there

  bool ChooseFile(const char* caption, std::string& path, const char* const* filter,
                  int& filterIndex);
  void AfterModelChange();
  void ShowModeCommands();
  void ShowInfo(bool force = false);
  void LoadModeNumber(long n);
  void ModesCommand();
  void Notice(const char* msg);
  void ClockTick();
  // The File menu's openings: the files chosen, then opened.
  void OpenCommand(ModelKind kind);
  // False (and told) when the geometry file is refused before anything else is asked.
  bool GeometryAccepted(const ModelFiles& files);
  void OpenFiles(const ModelFiles& files);
  void LoadMode();
  void SaveImage();
  void SaveAnimation();
  void SaveConfig();
  void CloseCommand();
  void ExitCommand();
};

extern myCmdWindow* _myCmdWin;

// 1 while the LOOP toggle is pressed.
extern int LOOP;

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
