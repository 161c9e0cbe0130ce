// The declared menus, command bars, status bar, colour dialog and file
// filters of the main window, row by row against the expected tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Oscivistacmdw.h"
#include "app/Oscivistamdlg.h"
#include "app/commands.h"
#include "icons/icons.h"

namespace {

// Checks the main window's static tables against literal expectations. ExpectMenu walks a vMenu
// array up to its null-label terminator, and ExpectBar walks a CommandObject array up to KIND_END.
// Each compares row i with element i of an expected vector, and each fails if either side has
// extra rows. The Row helpers kSpacer, Icon and Toggle build the expected command-bar rows
// compactly by fixing the kind codes and fields those rows share. Separate tests pin the status
// bar, the colour dialog and its name list, the file filters, the absence of the skip and print
// ids on enabled controls, and the numeric value of every command identifier.
std::string Str(const char* s) { return s ? std::string(s) : std::string("<null>"); }

// Expected fields of one vMenu row; the key label, accelerator and accelerator shift are not
// listed because ExpectMenu requires them to be null or zero on every row.
struct MenuRow {
  const char* label;
  int id;
  int flags;
  // Compared by pointer identity with the row's subMenu, so it must name the very table, such as
  // FileMenu, or be null.
  const vMenu* sub;
};

// Stops at the first row whose label is null. ASSERT_LT aborts before expected is indexed past its
// end when the table is longer, and the final check catches a table that is shorter.
void ExpectMenu(const vMenu* table, const std::vector<MenuRow>& expected) {
  size_t i = 0;
  for (; table[i].label; ++i) {
    // Puts the row index and label into every failure message from this row.
    SCOPED_TRACE("menu row " + std::to_string(i) + " " + table[i].label);
    ASSERT_LT(i, expected.size());
    EXPECT_STREQ(table[i].label, expected[i].label);
    EXPECT_EQ(table[i].id, expected[i].id);
    EXPECT_EQ(table[i].flags, expected[i].flags);
    EXPECT_EQ(table[i].keyLabel, nullptr);
    EXPECT_EQ(table[i].accel, 0u);
    EXPECT_EQ(table[i].subMenu, expected[i].sub);
    EXPECT_EQ(table[i].accelShift, 0u);
  }
  // After the loop, i is the number of rows before the terminator: 12 for FileMenu, 2 for
  // StandardMenu.
  EXPECT_EQ(i, expected.size());
}

TEST(Tables, MenuBarAndMenus) {
  ExpectMenu(StandardMenu, {{"&File", 32000, FLAG_SENSITIVE, FileMenu},
                            {"&Options", 32005, FLAG_SENSITIVE, OptionMenu}});
  // The three separators share id 32090 and are insensitive, and Print (32105) is also declared
  // insensitive; the open entries mix 32101 with 102 and 103.
  ExpectMenu(FileMenu, {{"&Open animation (vol-van)", 32101, FLAG_SENSITIVE, nullptr},
                        {"&Open modal analysis (vol-vmo)", 102, FLAG_SENSITIVE, nullptr},
                        {"&Open modal analysis (universal)", 103, FLAG_SENSITIVE, nullptr},
                        {"&Close...", 32109, FLAG_SENSITIVE, nullptr},
                        {"-", 32090, FLAG_INSENSITIVE, nullptr},
                        {"Save &Config", 32103, FLAG_SENSITIVE, nullptr},
                        {"Save &image...", 160, FLAG_SENSITIVE, nullptr},
                        {"Save &animation...", 161, FLAG_SENSITIVE, nullptr},
                        {"-", 32090, FLAG_INSENSITIVE, nullptr},
                        {"&Print", 32105, FLAG_INSENSITIVE, nullptr},
                        {"-", 32090, FLAG_INSENSITIVE, nullptr},
                        {"E&xit", 32108, FLAG_SENSITIVE, nullptr}});
  ExpectMenu(OptionMenu, {{"&Background Color...", 144, FLAG_SENSITIVE, nullptr},
                          {"&Load mode...", 145, FLAG_SENSITIVE, nullptr},
                          {"&Modes...", 153, FLAG_SENSITIVE, nullptr}});
}

// kind, id, value, title, item, attrs, size, tooltip
struct Row {
  // Held as int, so ExpectBar casts the table's kind before comparing.
  int kind;
  int id;
  int value;
  const char* title;
  // Compared by address: the icon object for Icon and Toggle rows, or null.
  const void* item;
  unsigned attrs;
  int size;
  const char* tip;
};

// A null tip is kept apart from an empty tip: Str turns null into "<null>", so the two never
// compare equal.
const char* const kNoTip = nullptr;
// Kind 2 with id 101 (CMD_SPACER), a one-space title and size 5. ExpectBar checks size only on
// rows whose expected kind equals KIND_BLANK.
const Row kSpacer = {2, 101, 0, " ", nullptr, 0, 5, kNoTip};
// Kind 12 with its value equal to its id, an empty title and the icon's address as item.
Row Icon(int id, const vIcon& icon, const char* tip) { return {12, id, id, "", &icon, 0, 0, tip}; }
// Kind 25 with an explicit starting value. In DisplaceBar the value is 0 for 143, and each show
// toggle's value equals its own id.
Row Toggle(int id, int value, const vIcon& icon, const char* tip) {
  return {25, id, value, "", &icon, 0, 0, tip};
}

// Besides the listed fields, every control must be sensitive, have frame 0, and be placed by
// neither rightOf nor below.
void ExpectBar(const CommandObject* table, const std::vector<Row>& expected) {
  size_t i = 0;
  for (; table[i].kind != KIND_END; ++i) {
    // Controls are numbered from 1 in the trace, unlike menu rows.
    SCOPED_TRACE("control " + std::to_string(i + 1) + " id " + std::to_string(table[i].id));
    ASSERT_LT(i, expected.size());
    const Row& e = expected[i];
    EXPECT_EQ(static_cast<int>(table[i].kind), e.kind);
    EXPECT_EQ(table[i].id, e.id);
    EXPECT_EQ(table[i].value, e.value);
    // Str is applied to both sides so a null title on either side gives "<null>" instead of a
    // null-pointer comparison.
    EXPECT_EQ(Str(table[i].title), Str(e.title));
    EXPECT_EQ(table[i].items, e.item);
    EXPECT_EQ(table[i].attrs, e.attrs);
    EXPECT_EQ(table[i].sensitive, 1);
    EXPECT_EQ(table[i].frame, 0);
    EXPECT_EQ(table[i].rightOf, 0);
    EXPECT_EQ(table[i].below, 0);
    // Size is checked only here; the sizes of other kinds go unchecked.
    if (e.kind == KIND_BLANK) {
      EXPECT_EQ(table[i].size, 5);
    }
    EXPECT_EQ(Str(table[i].tip), Str(e.tip));
  }
  EXPECT_EQ(i, expected.size());
}

// Twenty-four controls: zoom, centring and move icons, the MDI toggle, then marker, edge, node and
// side groups, each set off by spacers.
TEST(Tables, DisplaceBar) {
  ExpectBar(DisplaceBar, {Icon(105, zpicon, "Zoom +"),
                          Icon(106, zmicon, "Zoom -"),
                          kSpacer,
                          kSpacer,
                          Icon(128, vuecentricon, "Centered View"),
                          Icon(139, dephauticon, "Up Move"),
                          Icon(140, depbasicon, "Down move"),
                          Icon(141, depgaucheicon, "Left Move"),
                          Icon(142, depdroiteicon, "Right Move"),
                          Toggle(143, 0, multiicon, "MDI"),
                          kSpacer,
                          Toggle(115, 115, repicon, "Show marker"),
                          Icon(116, reppicon, "Increase size of marker"),
                          Icon(117, repmicon, "Decrease size of marker"),
                          kSpacer,
                          Toggle(113, 113, lineicon, "Show edges"),
                          Icon(120, lineradpicon, "Increase radius of edges"),
                          Icon(121, lineradmicon, "Decrease radius of edges"),
                          kSpacer,
                          Toggle(112, 112, nodeicon, "Show nodes"),
                          Icon(118, noderadpicon, "Increase size of nodes"),
                          Icon(119, noderadmicon, "Decrease size of nodes"),
                          kSpacer,
                          Toggle(114, 114, sideicon, "Show sides")});
}

TEST(Tables, RotateBar) {
  ExpectBar(RotateBar, {Icon(104, vuedepicon, "Start View"),
                        kSpacer,
                        Icon(122, vuexpicon, "X + View"),
                        Icon(123, vuexmicon, "X - View"),
                        Icon(124, vueypicon, "Y + View"),
                        Icon(125, vueymicon, "Y - View"),
                        Icon(126, vuezpicon, "Z + View"),
                        Icon(127, vuezmicon, "Z - View"),
                        kSpacer,
                        Icon(129, phiplusicon, "Phi + Rotation"),
                        Icon(130, phimoinsicon, "Phi - Rotation"),
                        Icon(131, thetaplusicon, "Theta + Rotation"),
                        Icon(132, thetamoinsicon, "Theta - Rotation"),
                        Icon(133, gammaplusicon, "Gamma + Rotation"),
                        Icon(134, gammamoinsicon, "Gamma - Rotation")});
}

// The label rows (kind 13) and the kind-18 rows carrying CMD_SPEED and CMD_PROGRESS have empty
// tips, while the LOOP row (kind 23) has a null tip; Str keeps these apart.
TEST(Tables, AnimBar) {
  ExpectBar(AnimBar, {kSpacer,
                      {13, 147, 0, "Speed", nullptr, 0, 0, ""},
                      {18, 148, 0, "", nullptr, 0x20, 0, ""},
                      kSpacer,
                      {13, 149, 0, "Progress", nullptr, 0, 0, ""},
                      Icon(109, precicon, "Previous Frame"),
                      {18, 150, 0, "", nullptr, 0x20, 0, ""},
                      Icon(108, suivicon, "Next Frame"),
                      kSpacer,
                      Toggle(107, 0, ssicon, "Start/Stop"),
                      kSpacer,
                      {23, 151, 0, "LOOP", nullptr, 0, 0, kNoTip}});
}

// Two fields, then a null label ends the list. The first is 500 wide, has no ATTR_NO_BORDER bit
// and has the low sensitive bit set.
TEST(Tables, StatusBar) {
  EXPECT_STREQ(InfoBar[0].label, "No application yet");
  EXPECT_EQ(InfoBar[0].id, 152);
  EXPECT_EQ(InfoBar[0].attrs & ATTR_NO_BORDER, 0u);
  EXPECT_EQ(InfoBar[0].sensitive & 1, 1);
  EXPECT_EQ(InfoBar[0].width, 500);
  // A second, smaller field at its right: the image or mode shown.
  EXPECT_STREQ(InfoBar[1].label, "");
  EXPECT_EQ(InfoBar[1].id, 154);
  EXPECT_EQ(InfoBar[1].width, 180);
  EXPECT_EQ(InfoBar[2].label, nullptr);
}

// Ids 110 and 111 (CMD_SKIP_MORE, CMD_SKIP_LESS) and any id from 135 to 138 must appear on no bar
// control. The menus must not carry 110 or 111 either, and the Print entry must lack
// FLAG_SENSITIVE.
TEST(Tables, NoControlSendsSkipOrPrint) {
  for (const CommandObject* bar : {DisplaceBar, RotateBar, AnimBar})
    for (int i = 0; bar[i].kind != KIND_END; ++i) {
      EXPECT_NE(bar[i].id, 110);
      EXPECT_NE(bar[i].id, 111);
      EXPECT_FALSE(bar[i].id >= 135 && bar[i].id <= 138);
    }
  for (const vMenu* m : {FileMenu, OptionMenu})
    for (int i = 0; m[i].label; ++i) {
      EXPECT_NE(m[i].id, 110);
      EXPECT_NE(m[i].id, 111);
      // 32105 is CMD_PRINT; any other flag bits on it are left unchecked.
      if (m[i].id == 32105) {
        EXPECT_EQ(m[i].flags & FLAG_SENSITIVE, 0);
      }
    }
}

// Sixteen colour names followed by a null end. The dialog lays the label at top left, the spinner
// to the right of the label (1000), Cancel below the label, and OK to the right of Cancel and also
// below the label.
TEST(Tables, ColourDialog) {
  const char* names[] = {"Black",      "Blue",       "Green",       "Cyan",
                         "Red",        "Magenta",    "Brown",       "Light Gray",
                         "Dark Gray",  "Light Blue", "Light Green", "Light Cyan",
                         "Light Red",  "Light Magenta", "Yellow",   "White"};
  // Streaming i adds the failing index to the message.
  for (int i = 0; i < 16; ++i) EXPECT_STREQ(comboList[i], names[i]) << i;
  EXPECT_EQ(comboList[16], nullptr);

  const CommandObject* d = DefaultCmds;
  EXPECT_EQ(d[0].kind, KIND_LABEL);
  EXPECT_EQ(d[0].id, 1000);
  EXPECT_STREQ(d[0].title, "Change background color");
  EXPECT_EQ(d[0].rightOf, 0);
  EXPECT_EQ(d[0].below, 0);

  EXPECT_EQ(d[1].kind, KIND_SPINNER);
  EXPECT_EQ(d[1].id, 0);
  EXPECT_EQ(d[1].value, 0);
  // The spinner's items are the very comboList array, compared by address.
  EXPECT_EQ(d[1].items, static_cast<void*>(comboList));
  EXPECT_EQ(d[1].attrs, 0x200u);
  EXPECT_EQ(d[1].rightOf, 1000);
  EXPECT_EQ(d[1].below, 0);
  EXPECT_EQ(d[1].size, 100);

  EXPECT_EQ(d[2].kind, KIND_BUTTON);
  EXPECT_EQ(d[2].id, 32150);
  EXPECT_STREQ(d[2].title, " Cancel ");
  EXPECT_EQ(d[2].attrs, 0u);
  EXPECT_EQ(d[2].rightOf, 0);
  EXPECT_EQ(d[2].below, 1000);

  EXPECT_EQ(d[3].kind, KIND_BUTTON);
  EXPECT_EQ(d[3].id, 32152);
  EXPECT_STREQ(d[3].title, " OK ");
  EXPECT_EQ(d[3].attrs, 0x02u);
  EXPECT_EQ(d[3].rightOf, 32150);
  EXPECT_EQ(d[3].below, 1000);

  // KIND_END follows after four controls; a fifth control would fail here.
  EXPECT_EQ(d[4].kind, KIND_END);
  // No control in the dialog carries the ATTR_MESSAGE bit.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d[i].attrs & ATTR_MESSAGE, 0u);
}

// Each filter list is null-terminated. The universal list holds a second pattern, "*", which the
// workflow tests select with filter index 1.
TEST(Tables, FileFilters) {
  EXPECT_STREQ(filterVolVan[0], "*.vol");
  EXPECT_EQ(filterVolVan[1], nullptr);
  EXPECT_STREQ(filterVolVmo[0], "*.vol");
  EXPECT_EQ(filterVolVmo[1], nullptr);
  EXPECT_STREQ(filterUniversal[0], "*.unv;*.uff");
  EXPECT_STREQ(filterUniversal[1], "*");
  EXPECT_EQ(filterUniversal[2], nullptr);
}

// Pins the numeric value of every named command, since the tables above are checked against
// literal numbers; a renumbered constant fails here by name.
TEST(Tables, CommandIdentifiers) {
  const std::pair<int, int> ids[] = {
      {CMD_COLOR_LIST, 0},        {CMD_SPACER, 101},         {CMD_OPEN_VOL_VMO, 102},
      {CMD_OPEN_UNIVERSAL, 103},  {CMD_START_VIEW, 104},     {CMD_ZOOM_IN, 105},
      {CMD_ZOOM_OUT, 106},        {CMD_START_STOP, 107},     {CMD_NEXT_FRAME, 108},
      {CMD_PREV_FRAME, 109},      {CMD_SKIP_MORE, 110},      {CMD_SKIP_LESS, 111},
      {CMD_SHOW_NODES, 112},      {CMD_SHOW_EDGES, 113},     {CMD_SHOW_SIDES, 114},
      {CMD_SHOW_MARKER, 115},     {CMD_MARKER_BIGGER, 116},  {CMD_MARKER_SMALLER, 117},
      {CMD_NODES_BIGGER, 118},    {CMD_NODES_SMALLER, 119},  {CMD_EDGES_BIGGER, 120},
      {CMD_EDGES_SMALLER, 121},   {CMD_VIEW_X_PLUS, 122},    {CMD_VIEW_X_MINUS, 123},
      {CMD_VIEW_Y_PLUS, 124},     {CMD_VIEW_Y_MINUS, 125},   {CMD_VIEW_Z_PLUS, 126},
      {CMD_VIEW_Z_MINUS, 127},    {CMD_CENTER_VIEW, 128},    {CMD_PHI_PLUS, 129},
      {CMD_PHI_MINUS, 130},       {CMD_THETA_PLUS, 131},     {CMD_THETA_MINUS, 132},
      {CMD_GAMMA_PLUS, 133},      {CMD_GAMMA_MINUS, 134},    {CMD_MOVE_UP, 139},
      {CMD_MOVE_DOWN, 140},       {CMD_MOVE_LEFT, 141},      {CMD_MOVE_RIGHT, 142},
      {CMD_MULTI_VIEW, 143},      {CMD_BACKGROUND_COLOR, 144}, {CMD_LOAD_MODE, 145},
      {CMD_TIMER_TICK, 146},      {CMD_SPEED_LABEL, 147},    {CMD_SPEED, 148},
      {CMD_PROGRESS_LABEL, 149},  {CMD_PROGRESS, 150},       {CMD_LOOP, 151},
      {CMD_STATUS, 152},          {CMD_COLOR_LABEL, 1000},   {CMD_FILE_MENU, 32000},
      {CMD_OPTIONS_MENU, 32005},  {CMD_SEPARATOR, 32090},    {CMD_OPEN_VOL_VAN, 32101},
      {CMD_SAVE_CONFIG, 32103},   {CMD_PRINT, 32105},        {CMD_EXIT, 32108},
      {CMD_CLOSE, 32109},         {CMD_CANCEL, 32150},       {CMD_OK, 32152}};
  // first is the named constant and second the literal it must equal.
  for (const auto& p : ids) EXPECT_EQ(p.first, p.second);
}

}  // namespace
