// The declared user interface of the main window: menus, the three command
// bars, the status bar and the file selection filters.
#include "app/Oscivistacmdw.h"
#include "app/commands.h"
#include "icons/icons.h"

// Each entry gives a label, a command identifier, a sensitivity flag and, in the sixth field, an
// optional submenu. The all-null entry ends the list. The "-" rows are insensitive separators
// sharing CMD_SEPARATOR. Print is declared insensitive while every other real entry is sensitive.
// The two Save entries reach SaveImage and SaveAnimation in Oscivistasave.cpp through
// CMD_SAVE_IMAGE and CMD_SAVE_ANIMATION.
vMenu FileMenu[] = {
    {"&Open animation (vol-van)", CMD_OPEN_VOL_VAN, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"&Open modal analysis (vol-vmo)", CMD_OPEN_VOL_VMO, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"&Open modal analysis (universal)", CMD_OPEN_UNIVERSAL, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"&Close...", CMD_CLOSE, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"-", CMD_SEPARATOR, FLAG_INSENSITIVE, nullptr, 0, nullptr, 0},
    {"Save &Config", CMD_SAVE_CONFIG, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"Save &image...", CMD_SAVE_IMAGE, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"Save &animation...", CMD_SAVE_ANIMATION, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"-", CMD_SEPARATOR, FLAG_INSENSITIVE, nullptr, 0, nullptr, 0},
    {"&Print", CMD_PRINT, FLAG_INSENSITIVE, nullptr, 0, nullptr, 0},
    {"-", CMD_SEPARATOR, FLAG_INSENSITIVE, nullptr, 0, nullptr, 0},
    {"E&xit", CMD_EXIT, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0}};

// Background Color opens the colour dialog. Modes lists the modes of the open modal model. Like
// FileMenu, the list ends with an all-null entry.
vMenu OptionMenu[] = {
    {"&Background Color...", CMD_BACKGROUND_COLOR, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"&Load mode...", CMD_LOAD_MODE, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"&Modes...", CMD_MODES, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0}};

// The menu bar itself: its entries point at FileMenu and OptionMenu through the submenu field, so
// those arrays must be defined above it.
vMenu StandardMenu[] = {
    {"&File", CMD_FILE_MENU, FLAG_SENSITIVE, nullptr, 0, FileMenu, 0},
    {"&Options", CMD_OPTIONS_MENU, FLAG_SENSITIVE, nullptr, 0, OptionMenu, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0}};

// Row builders: every command-bar control is sensitive and placed next in line.
#define SPACER \
  { KIND_BLANK, CMD_SPACER, 0, " ", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 5, nullptr }
// The identifier fills both the command and the value field. The icon's address goes in as void*,
// and the tooltip is the last field.
#define ICON_BUTTON(id, icon, tip) \
  { KIND_ICON_BUTTON, id, id, "", (void*)&icon, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 0, tip }
// The value is passed separately from the identifier. The show toggles pass their own nonzero
// identifier, while multi-view and start/stop pass 0.
#define TOGGLE_ICON(id, val, icon, tip) \
  { KIND_TOGGLE_ICON, id, val, "", (void*)&icon, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 0, tip }
// The KIND_END row closes a bar and must stay the last element of each array.
#define END_OF_BAR \
  { KIND_END, 0, 0, nullptr, nullptr, ATTR_NONE, 0, 0, 0, 0, 0, nullptr }

// Zoom, centring, moves and multi-view come first. Then marker, edges and nodes each get a show
// toggle followed by bigger/smaller buttons, with spacers between groups, and the sides toggle
// comes last. The doubled spacer after zoom widens that gap.
CommandObject DisplaceBar[] = {
    ICON_BUTTON(CMD_ZOOM_IN, zpicon, "Zoom +"),
    ICON_BUTTON(CMD_ZOOM_OUT, zmicon, "Zoom -"),
    SPACER,
    SPACER,
    ICON_BUTTON(CMD_CENTER_VIEW, vuecentricon, "Centered View"),
    ICON_BUTTON(CMD_MOVE_UP, dephauticon, "Up Move"),
    ICON_BUTTON(CMD_MOVE_DOWN, depbasicon, "Down move"),
    ICON_BUTTON(CMD_MOVE_LEFT, depgaucheicon, "Left Move"),
    ICON_BUTTON(CMD_MOVE_RIGHT, depdroiteicon, "Right Move"),
    TOGGLE_ICON(CMD_MULTI_VIEW, 0, multiicon, "MDI"),
    SPACER,
    TOGGLE_ICON(CMD_SHOW_MARKER, CMD_SHOW_MARKER, repicon, "Show marker"),
    ICON_BUTTON(CMD_MARKER_BIGGER, reppicon, "Increase size of marker"),
    ICON_BUTTON(CMD_MARKER_SMALLER, repmicon, "Decrease size of marker"),
    SPACER,
    TOGGLE_ICON(CMD_SHOW_EDGES, CMD_SHOW_EDGES, lineicon, "Show edges"),
    ICON_BUTTON(CMD_EDGES_BIGGER, lineradpicon, "Increase radius of edges"),
    ICON_BUTTON(CMD_EDGES_SMALLER, lineradmicon, "Decrease radius of edges"),
    SPACER,
    TOGGLE_ICON(CMD_SHOW_NODES, CMD_SHOW_NODES, nodeicon, "Show nodes"),
    ICON_BUTTON(CMD_NODES_BIGGER, noderadpicon, "Increase size of nodes"),
    ICON_BUTTON(CMD_NODES_SMALLER, noderadmicon, "Decrease size of nodes"),
    SPACER,
    TOGGLE_ICON(CMD_SHOW_SIDES, CMD_SHOW_SIDES, sideicon, "Show sides"),
    END_OF_BAR};

// The start view comes first, then the six axis views, then the phi, theta and gamma rotations as
// plus/minus pairs.
CommandObject RotateBar[] = {
    ICON_BUTTON(CMD_START_VIEW, vuedepicon, "Start View"),
    SPACER,
    ICON_BUTTON(CMD_VIEW_X_PLUS, vuexpicon, "X + View"),
    ICON_BUTTON(CMD_VIEW_X_MINUS, vuexmicon, "X - View"),
    ICON_BUTTON(CMD_VIEW_Y_PLUS, vueypicon, "Y + View"),
    ICON_BUTTON(CMD_VIEW_Y_MINUS, vueymicon, "Y - View"),
    ICON_BUTTON(CMD_VIEW_Z_PLUS, vuezpicon, "Z + View"),
    ICON_BUTTON(CMD_VIEW_Z_MINUS, vuezmicon, "Z - View"),
    SPACER,
    ICON_BUTTON(CMD_PHI_PLUS, phiplusicon, "Phi + Rotation"),
    ICON_BUTTON(CMD_PHI_MINUS, phimoinsicon, "Phi - Rotation"),
    ICON_BUTTON(CMD_THETA_PLUS, thetaplusicon, "Theta + Rotation"),
    ICON_BUTTON(CMD_THETA_MINUS, thetamoinsicon, "Theta - Rotation"),
    ICON_BUTTON(CMD_GAMMA_PLUS, gammaplusicon, "Gamma + Rotation"),
    ICON_BUTTON(CMD_GAMMA_MINUS, gammamoinsicon, "Gamma - Rotation"),
    END_OF_BAR};

// Labels, sliders and the LOOP toggle are written out in full because the row macros cover only
// blanks, icon buttons, icon toggles and the end row. The progress slider sits between the
// previous-frame and next-frame buttons.
CommandObject AnimBar[] = {
    SPACER,
    {KIND_LABEL, CMD_SPEED_LABEL, 0, "Speed", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 0, ""},
    {KIND_SLIDER, CMD_SPEED, 0, "", nullptr, ATTR_HORIZONTAL, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 0, ""},
    SPACER,
    {KIND_LABEL, CMD_PROGRESS_LABEL, 0, "Progress", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 0, ""},
    ICON_BUTTON(CMD_PREV_FRAME, precicon, "Previous Frame"),
    {KIND_SLIDER, CMD_PROGRESS, 0, "", nullptr, ATTR_HORIZONTAL, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 0, ""},
    ICON_BUTTON(CMD_NEXT_FRAME, suivicon, "Next Frame"),
    SPACER,
    TOGGLE_ICON(CMD_START_STOP, 0, ssicon, "Start/Stop"),
    SPACER,
    {KIND_TOGGLE, CMD_LOOP, 0, "LOOP", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 0, nullptr},
    END_OF_BAR};

#undef SPACER
#undef ICON_BUTTON
#undef TOGGLE_ICON
#undef END_OF_BAR

// There are two fields, given 500 and 180 in their last value. myCmdWindow::SetString copies text
// sent to CMD_STATUS into statusText, so SaveAnimation can put the first field's text back after
// its progress messages.
vStatus InfoBar[] = {{"No application yet", CMD_STATUS, ATTR_NONE, FLAG_SENSITIVE, 500},
                     {"", CMD_STATUS_INFO, ATTR_NONE, FLAG_SENSITIVE, 180},
                     {nullptr, 0, 0, 0, 0}};

// Both .vol filters hold the same pattern; the menu entry that uses each one decides how the
// chosen file is opened. Every filter list ends with nullptr.
const char* filterVolVan[] = {"*.vol", nullptr};
const char* filterVolVmo[] = {"*.vol", nullptr};
// The first pattern joins both universal endings with ';', and the second pattern, "*", offers
// every file.
const char* filterUniversal[] = {"*.unv;*.uff", "*", nullptr};
// ChooseOutput uses these two filters. WithEnding then adds .png or .gif to a name typed without
// an ending.
const char* filterPng[] = {"*.png", nullptr};
const char* filterGif[] = {"*.gif", nullptr};
