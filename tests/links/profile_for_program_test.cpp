// Which profile a started program is linked to: the path rule, and the
// model's answer over it.
#include <gtest/gtest.h>

#include "core/links/started_program.h"
#include "links/link_fixture.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

struct PathCase {
  const char* linked;
  const char* executable;
  const char* firstArgument;
  bool matches;
};

TEST(LinkedPathMatches, LinuxExactlyWindowsWithoutCase) {
  const PathCase cases[] = {
      {"/usr/games/quake", "/usr/games/quake", "quake", true},
      {"/usr/games/quake", "/usr/games/Quake", "", false},
      {"/usr/games/quake", "/usr/games/quake2", "", false},
      {"", "", "", false},
      // Run under a compatibility layer: the loader is the executable.
      {"C:\\Games\\Doom\\doom.exe", "/usr/bin/wine64-preloader", "c:/games/DOOM/Doom.EXE", true},
      {"C:\\Games\\Doom\\doom.exe", "/usr/bin/wine64-preloader", "D:\\Games\\Doom\\doom.exe",
       false},
      {"C:\\Games\\Doom\\doom.exe", "/usr/bin/wine64-preloader", "doom.exe", false},
      {"\\\\nas\\games\\doom.exe", "/usr/bin/wine-preloader", "\\\\NAS\\Games\\doom.exe", true},
      // A link to the file inside the layer's drive folder.
      {"/home/ann/.wine/drive_c/Games/Doom/doom.exe", "/usr/bin/wine64-preloader",
       "C:\\games\\doom\\DOOM.exe", true},
      {"/home/ann/.wine/drive_c/Games/Doom/doom.exe", "/usr/bin/wine64-preloader",
       "D:\\Games\\Doom\\doom.exe", false},
      {"/home/ann/.wine/drive_c/Games/Doom/doom.exe", "/usr/bin/wine64-preloader",
       "C:\\Doom\\doom.exe", false},
      {"/home/ann/games/doom.exe", "/usr/bin/wine64-preloader", "Z:\\home\\ann\\games\\doom.exe",
       true},
      {"/home/ann/games/doom.exe", "/usr/bin/wine64-preloader", "Z:\\home\\ann\\doom.exe", false},
      // A Linux program whose first argument only looks like a drive.
      {"/opt/tool", "/opt/other", "/opt/tool", false},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(LinkedPathMatches(c.linked, {c.executable, c.firstArgument}), c.matches)
        << c.linked << " vs " << c.executable << " " << c.firstArgument;
  }
}

TEST(ProfileForProgram, LinuxPathsDifferByCase) {
  test::SimRig rig;
  rig.set.Plug("Q420");
  rig.Settle();
  TClassDevice& q420 = rig.Model("Q420");
  const std::string game = test::MakeProgram(rig.dir.file("games/Quake/quake"));
  test::LinkProfile(q420, 2, game);

  EXPECT_GE(q420.ProfileForProgram(2, {game, ""}), 0);
  // Another file on this system, not the linked one.
  EXPECT_LT(q420.ProfileForProgram(2, {rig.dir.file("games/quake/quake"), ""}), 0);
  EXPECT_LT(q420.ProfileForProgram(2, {rig.dir.file("games/Quake/QUAKE"), ""}), 0);
}

TEST(ProfileForProgram, LinkNeedsAnExistingFileOrAWindowsPath) {
  test::SimRig rig;
  rig.set.Plug("Q420");
  rig.Settle();
  TClassDevice& q420 = rig.Model("Q420");
  const std::string gone = rig.dir.file("gone/quake");
  test::LinkProfile(q420, 0, gone);
  test::LinkProfile(q420, 1, "C:\\Games\\doom.exe");

  EXPECT_FALSE(q420.LinkedProgramExists(0));
  EXPECT_LT(q420.ProfileForProgram(0, {gone, ""}), 0);
  EXPECT_TRUE(q420.LinkedProgramExists(1));
  EXPECT_GE(q420.ProfileForProgram(1, {"/usr/bin/wine", "C:\\Games\\DOOM.exe"}), 0);
}

}  // namespace
}  // namespace velkor
